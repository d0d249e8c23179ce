// response/graphs/tests/graphs_fixture.hpp
//
// The database of the graph tests: directory 1 the COMMON area, directory 2 the body
// SHIP (current at the start) and directory 3 the body BARGE, with a recording fake
// behind the graph routines and writers of the stored results they draw.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "response/graphs/tests/recording_graph.hpp"
#include "response/statistics/tests/statistics_fixture.hpp"
#include "response/stores/result_stores.hpp"

namespace response_graphs_test {

class GraphsTest : public statistics_test::StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        go(1);
        std::int32_t st = 0;
        RSCSUP("BARGE", -1, -1, "The barge of the tests", -1, 3, "31-DEC-2026", 0, st);
        ASSERT_EQ(st, 0);
        body_directory(3, true);
        go(3);
        set_real("CHAR LENGTH", 3, 50.0f);
        go(2);
        graph = std::make_unique<RecordingGraph>();
        shown_.clear();
    }
    void TearDown() override {
        graph.reset();
        StatisticsTest::TearDown();
    }
    // A long-term response of the current data set with one entry per direction
    // (degrees) and Froude number: levels and values as given, parameter 5 as given.
    static void long_term(const std::string& name, const std::string& type, float direction, float froude,
                          const std::vector<float>& levels, const std::vector<float>& values, float par5 = 1.0f) {
        std::string t = type, text = stores_test::lines3("Long term " + name);
        t.resize(16, ' ');
        std::int32_t st = 0;
        RSLTCA("PUT", name, t, text, st);
        ASSERT_EQ(st, 0);
        std::vector<float> par(9, 0.5f);
        par[4] = par5;
        std::int32_t np = static_cast<std::int32_t>(levels.size()), npar = 9;
        RSLTDS(name, direction, froude, np, levels, values, npar, par, st);
        ASSERT_EQ(st, 0);
    }
    std::unique_ptr<RecordingGraph> graph;
};

}  // namespace response_graphs_test
