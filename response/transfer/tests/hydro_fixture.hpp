// response/transfer/tests/hydro_fixture.hpp
//
// The model database of the store tests and a scratch result file in memory selected as the input and output of the
// result-file library with the hydrodynamic data groups declared, into which a test
// writes the records it reads back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/library/environment_tables.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "femdb/tests/memory_md_store.hpp"
#include "femdb/text_records.hpp"
#include "response/stores/tests/stores_fixture.hpp"
#include "response/transfer/hydro_records.hpp"

namespace hydro_test {

inline constexpr std::int32_t kFile = 1;

class HydroTest : public stores_test::StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        std::int32_t st = 0;
        femdb::reset_result_interface();
        femdb::bind_md_access(&store_);
        std::string status = "NEW";
        store_.open(kFile, "hydro.BXN", status);
        std::int32_t in = kFile, out = kFile;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, st);
        ASSERT_GE(st, 0);
        if (declare()) {
            RSWTAB(st);
            ASSERT_EQ(st, 0);
        }
    }
    void TearDown() override {
        femdb::bind_md_access(nullptr);
        femdb::reset_result_interface();
        StoresTest::TearDown();
    }
    // Whether the hydrodynamic data groups are declared at the start.
    virtual bool declare() const { return true; }

    // Writes a record: words from word 1 (its length is set here).
    void put(std::string_view card, std::vector<double> words) {
        words.insert(words.begin(), static_cast<double>(words.size() + 1));
        std::vector<femdb::Word32> w;
        for (const double v : words) w.push_back(femdb::word_of(static_cast<float>(v)));
        std::int32_t st = 0;
        PRES73(card, static_cast<std::int32_t>(w.size()), w, static_cast<std::int32_t>(w.size()), st);
        ASSERT_GE(st, 0) << card;
    }
    // A first-order result reference.
    void reference(std::int32_t n, std::int32_t di, double direction, std::int32_t fi, double omega) {
        put("WDRESREF", {double(n), 1, 2, 1, double(di), direction, 2, double(fi), omega});
    }
    // A second-order result reference.
    void pair_reference(std::int32_t n, double d1, double d2, double w1, double w2) {
        put("WDRESREF", {double(n), 2, 2, 1, 1, d1, 2, d2, 2, 1, w1, 2, w2});
    }
    // A text record of one reference: a name line and a text line.
    void text(std::string_view card, std::int32_t key, std::string name, std::string line, std::size_t name_length) {
        name.resize(name_length, ' ');
        line.resize(72, ' ');
        const std::vector<std::string> names{name}, texts{line};
        const std::int32_t ref[1] = {key};
        std::int32_t st = 0;
        PTXT73(card, ref, 1, names, 1, texts, 1, st);
        ASSERT_EQ(st, 0) << card;
    }
    // Reads a record back; empty when it is not there.
    std::vector<float> get(std::string_view card, std::vector<std::int32_t> refs) {
        response::HydroRecord rec;
        if (rec.read(card, refs) != 0) return {};
        std::vector<float> v;
        for (std::int32_t w = 1; w <= rec.size(); ++w) v.push_back(rec.real(w));
        return v;
    }
    femdb_test::MemoryMdStore store_;
};

}  // namespace hydro_test
