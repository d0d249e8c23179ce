// fatigue/reports/tests/falling_key_order_test.cpp
//
// The order of the usage rows in falling key order, which the worst-usage and
// worst-sea-state prints, the run table and the check-point lookup walk: records of
// equal keys come in the reverse of their storage order, whatever order the key tree
// held before (kept in the model from one session to the next, moved by every sort).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "fatigue/reports/print_command.hpp"
#include "fatigue/reports/report_support.hpp"
#include "reports_fixture.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using reports_test::ReportsDatabase;

class FallingKeyOrder : public ReportsDatabase {
protected:
    // Rows enough that the kernel's sort of the tree does not keep the order of
    // equal keys: forty elements with three usage keys, and three sea keys in
    // another turn.
    static constexpr std::int32_t kRows = 40;
    static std::int32_t usage_key(std::int32_t i) { return 10 * (1 + i % 3); }
    static std::int32_t sea_key(std::int32_t i) { return 100 * (1 + (i / 2) % 3); }

    void SetUp() override {
        ReportsDatabase::SetUp();
        run_ = add_run("ALPHA", "STRS-PNT");
        for (std::int32_t i = 0; i < kRows; ++i) add_row(i);
    }
    void add_row(std::int32_t i) {
        const std::string name = std::to_string(101 + i);
        add_member(name, 21, 8);
        const std::int32_t k = usage_key(i), s = sea_key(i);
        const std::int32_t rec = add_use({.member = name, .usage = 0.01f * static_cast<float>(k), .key = k,
                                          .run = run_, .sea_usage = 0.001f * static_cast<float>(s), .sea_key = s});
        keys_["USE.INT"][rec] = k;
        keys_["USE.SSI"][rec] = s;
    }
    // The rows by falling key, equal keys in the reverse of the storage order.
    std::vector<std::int32_t> expected(const std::string& key) {
        std::vector<std::int32_t> stored = fatigue_reports::records_of(fatigue_reports::field(key));
        std::reverse(stored.begin(), stored.end());
        std::map<std::int32_t, std::int32_t>& k = keys_[key];
        std::stable_sort(stored.begin(), stored.end(), [&](std::int32_t a, std::int32_t b) { return k[a] > k[b]; });
        return stored;
    }
    // The names of the printed rows of a results print of the priority, in order.
    std::vector<std::string> printed(const std::string& priority) {
        screen_.clear();
        std::int32_t st = 0;
        XSPTXT("RunNam", "ALPHA", st);
        XSPALT("Print", "Element", st);
        XSPALT("ElmPriority", priority, st);
        XSPALT("Format", "Full", st);
        XSPALT("Range", "All", st);
        st = -1;
        TVPRIU("Pri+Fcf+Acc", st);
        EXPECT_EQ(st, 0);
        std::vector<std::string> names;
        for (const std::string& l : screen())
            if (l.size() > 13 && l[0] == '1' && l.substr(3, 5) == "     ") names.push_back(l.substr(0, 3));
        return names;
    }
    std::vector<std::string> names_of(const std::vector<std::int32_t>& records) {
        std::vector<std::string> names;
        for (const std::int32_t rec : records)
            names.push_back(fatigue_reports::trim(fatigue_reports::text_of(fatigue_reports::field("USE.MEM"), rec, 8)));
        return names;
    }
    std::int32_t run_ = 0;
    std::map<std::string, std::map<std::int32_t, std::int32_t>> keys_;
};

// Each key field: the order is the same after the tree was sorted from the order of
// the stores, after its sort was switched off and on again (as a walk in stored order
// and every later session do), and after rows were added to the sorted tree.
TEST_F(FallingKeyOrder, EqualKeysComeInTheReverseOfTheirStorageOrderAfterEverySort) {
    for (const std::string key : {"USE.INT", "USE.SSI"}) {
        SCOPED_TRACE(key);
        const fatigue_reports::Field f = fatigue_reports::field(key);
        ASSERT_TRUE(f.exists());
        EXPECT_EQ(fatigue_reports::records_by_falling_key(f), expected(key));
        for (int again = 0; again < 3; ++again) {
            RQSORT(f.table, f.id, storage::JNONE, storage::JSTOFF);
            EXPECT_EQ(fatigue_reports::records_by_falling_key(f), expected(key)) << "sort " << again + 2;
        }
    }
    // Rows stored into the sorted trees, with keys equal to those stored before.
    for (std::int32_t i = kRows; i < kRows + 6; ++i) add_row(i);
    for (const std::string key : {"USE.INT", "USE.SSI"}) {
        SCOPED_TRACE(key);
        const fatigue_reports::Field f = fatigue_reports::field(key);
        EXPECT_EQ(fatigue_reports::records_by_falling_key(f), expected(key));
        RQSORT(f.table, f.id, storage::JNONE, storage::JSTOFF);
        EXPECT_EQ(fatigue_reports::records_by_falling_key(f), expected(key));
    }
}

// The worst-usage and worst-sea-state prints show the rows in that order, and the same
// rows again when printed after a print in stored order (which switches the sort off).
TEST_F(FallingKeyOrder, WorstUsageAndWorstSeaStatePrintsRepeatTheirOrder) {
    const auto worst_usage = names_of(expected("USE.INT")), worst_sea = names_of(expected("USE.SSI"));
    ASSERT_EQ(worst_usage.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(printed("Worst usage factor"), worst_usage);
    EXPECT_EQ(printed("Worst sea state"), worst_sea);
    EXPECT_EQ(printed("Selected elements").size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(printed("Worst usage factor"), worst_usage);
    EXPECT_EQ(printed("Worst sea state"), worst_sea);
}

}  // namespace
