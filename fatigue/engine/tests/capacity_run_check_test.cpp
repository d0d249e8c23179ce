// The capacity check of a run while it goes on ("run"), on a model database whose
// part-cycles directory is a few pages: after the safe count of the estimate every
// element's growth of the directories is compared with their free words, and the
// element that would not fit stops the run with the report of the database use.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/engine/tests/engine_fixture.hpp"
#include "fatigue/model/results_tables.hpp"
#include "fatigue/model/run_state.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

class CapacityRunCheck : public engine_test::EngineDatabase {
protected:
    static constexpr std::int32_t kSmall = 4 * 4096;
    void SetUp() override {
        EngineDatabase::SetUp();
        create_directory(3, "Stress results data I", false, TVDFS1);
        create_directory(4, "Stress results data II", false, TVDFS2);
        // The part-cycles directory with room for a few pages only.
        std::string title = "Part Cycles of Sea states";
        title.resize(80, ' ');
        std::int32_t mxtab = kTables, mxfld = kFields, msdir = kSmall, ierr = 0, st = 0;
        RQDIRO(kUnit, 5, storage::JNEWRW, 0, storage::JCOMON, title, mxtab, mxfld, msdir, ierr);
        ASSERT_EQ(ierr, 0);
        DEDIDT(st);
        TVDPCS(st);
        ASSERT_EQ(st, 0);
        RQDIRU(kUnit, 5, 0, " ", ierr);
        ASSERT_EQ(ierr, 0);
        DEDCID(st);
        ASSERT_EQ(st, 0);
        fatigue::RunStateCommon& s = fatigue::run_state();
        s.results_directories = {3, 4, 5, 6, 7, 8, 9, 10, 11, 11};
        s.CHKKND.assign("ELEMENT ");
        s.NPOS = 1;
        enter(1);
        HXCHTC("RUN NAME", "      R1");
        HXCHIC("ELEMENTS SO FAR", 10);
        enter(2);
        engine::reset_capacity_check();
    }
    // One record of the part-cycles table of n words of data.
    void store_part_cycles(std::int32_t n) {
        enter(5);
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM("PCS.PCS", t, f, k, st);
        ASSERT_EQ(st, 0);
        const std::array<std::int32_t, 1> sizes{n}, fields{f};
        std::int32_t rec = 0, ierr = 0;
        RQRECV(t, 1, sizes, fields, rec, ierr);
        ASSERT_EQ(ierr, 0);
        enter(2);
    }
};

TEST_F(CapacityRunCheck, TheElementThatWouldNotFitStopsTheRunWithTheReport) {
    std::int32_t status = -1;
    // No elements in the run record: the estimate fits nothing and the safe count is 1.
    TVCAPC("pre", status);
    ASSERT_EQ(status, 0) << said();
    ASSERT_EQ(engine::safe_element_count(), 1);
    // At the safe count the use of the directories is taken; every later element is
    // checked against the growth of the one before it.
    engine::processed_count() = 1;
    TVCAPC("run", status);
    EXPECT_EQ(status, 0) << said();
    std::int32_t stopped_at = 0;
    for (std::int32_t element = 2; element <= 10 && stopped_at == 0; ++element) {
        store_part_cycles(3000);
        engine::processed_count() = element;
        shown_.clear();
        TVCAPC("run", status);
        if (status != 0) stopped_at = element;
    }
    ASSERT_GT(stopped_at, 2) << "the first grown element fits";
    EXPECT_EQ(status, 1);
    for (const char* text :
         {"STOP OF EXECUTION !!!!   Run: R1", "Capacity of the data base is too small for saving results of next",
          "element to be analysed.", "Utilization of database. Required saving space for Next Element:",
          "Number of elements completed:"})
        EXPECT_TRUE(said(text)) << text << "\n" << said();
    // The row of the full directory: capacity, use, free words and the growth of one
    // element, which is at least the free words.
    std::string row;
    for (const std::string& l : shown_)
        if (l.find("5-10:") != std::string::npos) row = l.substr(l.find("5-10:") + 5);
    ASSERT_FALSE(row.empty()) << said();
    std::istringstream in(row);
    std::int64_t capacity = 0, used = 0, free_words = 0, growth = 0;
    ASSERT_TRUE(in >> capacity >> used >> free_words >> growth) << row;
    EXPECT_EQ(capacity, kSmall);
    EXPECT_EQ(free_words, capacity - used);
    EXPECT_GE(growth, free_words);
    EXPECT_GE(growth, 3000);
}

}  // namespace
