// fatigue/reports/tests/hotspot_print_test.cpp
//
// PRINT FATIGUE-CHECK-RESULTS of a hot-spot run through the print command, on hot
// spots and usage records written straight into the tables: the rows by priority
// and sort target, the range on the hot spot or on any of its points, " PASS" and
// "*FAIL" with the counts of failed hot spots and interpolation points, a hot spot
// whose interpolation point has no record, records of another run, the fatigue life
// of a zero usage factor, and coordinates that cannot be transformed into the
// highest superelement's system. The cell texts shared with the table are checked
// as tables of cases.
#include <gtest/gtest.h>

#include <sstream>

#include "fatigue/reports/hotspot_results.hpp"
#include "fatigue/reports/print_command.hpp"
#include "fatigue/reports/table_cells.hpp"
#include "reports_fixture.hpp"
#include "storage/kernel/records.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using reports_test::ReportsDatabase;
using reports_test::UseRow;

class HotspotPrint : public ReportsDatabase {
protected:
    void SetUp() override {
        ReportsDatabase::SetUp();
        HXCHIC("PRINT ORIENT", 3);
        add_member("11", 24, 8);
        add_member("12", 24, 8);
        run_ = add_run("HOTS", "HOTSPOTS");
        other_ = add_run("OTHER", "HOTSPOTS");
    }

    // A hot spot: its three points one unit apart along x from (x0, 0, 0).
    std::int32_t add_hot(const std::string& name, const std::string& reference, double x0) {
        const std::int32_t t = table_of("HOT.NME");
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 0, {}, {}, rec, ierr);
        EXPECT_EQ(ierr, 0);
        put_text("HOT.NME", rec, name, 15);
        put_text("HOT.TXT", rec, "hot spot " + name, 72);
        put_text("HOT.STA", rec, "ACTIVE", 15);
        put_text("HOT.REF", rec, reference, 72);
        const char* letters[3] = {"H", "I", "J"};
        for (int p = 0; p < 3; ++p) {
            put_text(std::string("HOT.EL") + letters[p], rec, p < 2 ? "11" : "12", 15);
            put_int(std::string("HOT.ND") + letters[p], rec, 100 + p);
            put_int(std::string("HOT.SU") + letters[p], rec, 2);
            std::vector<double> xyz = {x0 + p, 0.0, 0.0};
            std::int32_t n = 3;
            RQXDA1(storage::JPUT, t, rec, field_of(std::string("HOT.CO") + letters[p]), xyz, 3, n);
        }
        return rec;
    }
    // The usage record of point (1 to 3) of hot spot number h (record hot).
    std::int32_t add_point(std::int32_t hot, std::int32_t h, std::int32_t point, float usage, std::int32_t run) {
        UseRow r;
        r.member = point < 3 ? "11" : "12";
        r.usage = usage;
        r.key = static_cast<std::int32_t>(usage * 1000.0f);
        r.run = run;
        r.points = "HOTSPOTS";
        r.sea_usage = usage;
        r.sea_key = r.key;
        const std::int32_t rec = add_use(r);
        put_int("USE.HOT", rec, hot);
        put_int("USE.HTP", rec, point * 10000 + h);
        return rec;
    }
    static void dialog(const std::string& priority, const std::string& sort, const std::string& range, float lo,
                       float hi) {
        std::int32_t st = 0;
        XSPTXT("RunNam", "HOTS", st);
        XSPALT("Print", "Hotspot", st);
        XSPALT("HotPriority", priority, st);
        XSPALT("SortUF", sort, st);
        XSPALT("Format", "Full", st);
        XSPALT("Range", range, st);
        XSPREA("Above", lo, st);
        XSPREA("Below", lo, st);
        XSPREA("Minimum", lo, st);
        XSPREA("Maximum", hi, st);
    }
    // The printed rows as "name label status usage life".
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const std::string& l : screen()) {
            std::istringstream in(l);
            std::string name, label, status, usage, life;
            in >> name >> label;
            if (label != "HotS" && label != "t1/2" && label != "t3/2") continue;
            in >> status >> usage >> life;
            out.push_back(name + " " + label + " " + status + " " + usage + " " + life);
        }
        return out;
    }
    std::int32_t print(const std::string& priority, const std::string& sort, const std::string& range,
                       float lo = 0.0f, float hi = 0.0f) {
        screen_.clear();
        dialog(priority, sort, range, lo, hi);
        std::int32_t st = -1;
        TVPRIU("Pri+Fcf+Acc", st);
        return st;
    }
    std::int32_t run_ = 0, other_ = 0;
};

// Order, range and verdicts by priority and sort target: A's hot spot is the
// mildest of its points, B's hot spot the worst of its points; C exists only in
// another run.
TEST_F(HotspotPrint, RowsByPriorityAndSortTargetWithTheRangeAndTheCounts) {
    const std::int32_t a = add_hot("A", "CURRENT-SUPERELEMENT", 0.0);
    const std::int32_t b = add_hot("B", "CURRENT-SUPERELEMENT", 10.0);
    const std::int32_t c = add_hot("C", "CURRENT-SUPERELEMENT", 20.0);
    add_point(a, 1, 1, 0.2f, run_);
    add_point(a, 1, 2, 1.5f, run_);
    add_point(a, 1, 3, 0.3f, run_);
    add_point(b, 2, 1, 1.0f, run_);
    add_point(b, 2, 2, 0.1f, run_);
    add_point(b, 2, 3, 1.0001f, run_);
    add_point(c, 3, 1, 0.9f, other_);
    struct Case {
        const char* priority;
        const char* sort;
        const char* range;
        float lo, hi;
        std::vector<std::string> rows;
        const char* counts;  // printed, failed hot spots, failed interpolation points
    };
    const std::vector<std::string> a_rows = {"A HotS PASS 2.00000E-01 1.00000E+02", "A t1/2 *FAIL 1.50000E+00 1.33333E+01",
                                             "A t3/2 PASS 3.00000E-01 6.66667E+01"};
    const std::vector<std::string> b_rows = {"B HotS PASS 1.00000E+00 2.00000E+01", "B t1/2 PASS 1.00000E-01 2.00000E+02",
                                             "B t3/2 *FAIL 1.00010E+00 1.99980E+01"};
    auto join = [](std::vector<std::string> x, const std::vector<std::string>& y) {
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    const Case cases[] = {
        // Sort target 1: placed by the hot spot's own usage factor.
        {"Worst usage factor", "Hotspots", "All", 0, 0, join(b_rows, a_rows), "2 0 2"},
        // Sort target 2: placed by the worst of its points, listed once.
        {"Worst usage factor", "Hotspots and interpolation points", "All", 0, 0, join(a_rows, b_rows), "2 0 2"},
        // Stored order.
        {"Selected hotspots", "Hotspots", "All", 0, 0, join(a_rows, b_rows), "2 0 2"},
        // "Between" is strict: A's hot spot (0.2) is out; with sort target 2 its t3/2
        // (0.3 < 0.5 < ...) keeps no one in, its t1/2 is above.
        {"Worst usage factor", "Hotspots", "Between", 0.2f, 1.0f, {}, ""},
        {"Worst usage factor", "Hotspots and interpolation points", "Between", 0.2f, 1.0f, a_rows, "1 0 1"},
        {"Worst usage factor", "Hotspots", "Above", 0.5f, 0, b_rows, "1 0 1"},
        {"Worst usage factor", "Hotspots", "Below", 0.5f, 0, a_rows, "1 0 1"},
        {"Worst sea state", "Hotspots", "Above", 0.5f, 0, b_rows, "1 0 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.priority) + " / " + k.sort + " / " + k.range);
        EXPECT_EQ(print(k.priority, k.sort, k.range, k.lo, k.hi), 0);
        std::vector<std::string> got = rows();
        // The sea-state layout has other columns after the point label.
        if (std::string(k.priority) == "Worst sea state")
            for (std::string& r : got) r = r.substr(0, r.find(' ', r.find(' ') + 1));
        std::vector<std::string> want = k.rows;
        if (std::string(k.priority) == "Worst sea state")
            for (std::string& r : want) r = r.substr(0, r.find(' ', r.find(' ') + 1));
        EXPECT_EQ(got, want);
        if (k.rows.empty()) {
            EXPECT_TRUE(on_screen("No hotspots have usage factor within defined range for print-out"));
            EXPECT_FALSE(on_screen("Number of hotspots printed"));
            continue;
        }
        std::istringstream counts(k.counts);
        std::string printed, failed, points;
        counts >> printed >> failed >> points;
        EXPECT_TRUE(on_screen("Number of hotspots printed           : " + printed));
        EXPECT_TRUE(on_screen("Number of hotspots failed            : " + failed));
        EXPECT_TRUE(on_screen("Number of interpolation points failed: " + points));
    }
}

// A hot spot whose t1/2 record is missing prints its other two points; a zero usage
// factor gives the life of the 0.001 floor.
TEST_F(HotspotPrint, MissingInterpolationPointIsSkippedAndZeroUsageHasTheFloorLife) {
    const std::int32_t a = add_hot("A", "CURRENT-SUPERELEMENT", 0.0);
    add_point(a, 1, 1, 0.0f, run_);
    add_point(a, 1, 3, 0.4f, run_);
    EXPECT_EQ(print("Worst usage factor", "Hotspots", "All"), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A HotS PASS 0.00000E+00 2.00000E+04",
                                                 "A t3/2 PASS 4.00000E-01 5.00000E+01"}));
    EXPECT_TRUE(on_screen("Number of hotspots printed           : 1"));
}

// A hot spot without a usage record of the run gives the note of a run without
// rows; an empty usage table its own line.
TEST_F(HotspotPrint, RunWithoutHotspotRowsGetsTheNotes) {
    const std::int32_t a = add_hot("A", "CURRENT-SUPERELEMENT", 0.0);
    add_point(a, 1, 1, 0.5f, other_);
    EXPECT_EQ(print("Worst usage factor", "Hotspots", "All"), 0);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(said("Run HOTS: No results exist since no hotspots are available."));
    EXPECT_FALSE(on_screen("Number of hotspots printed"));
}

// Coordinates asked for in the highest superelement's system when no transformation
// can be made are printed as stored, with a note in the table and the messages.
TEST_F(HotspotPrint, UntransformableCoordinatesArePrintedAsStoredWithANote) {
    const std::int32_t a = add_hot("A", "HIGHEST-SUPERELEMENT", 5.0);
    add_point(a, 1, 1, 0.5f, run_);
    add_point(a, 1, 2, 0.4f, run_);
    add_point(a, 1, 3, 0.3f, run_);
    HXCHIC("PRINT ORIENT", 2);
    EXPECT_EQ(print("Worst usage factor", "Hotspots", "All"), 0);
    EXPECT_TRUE(on_screen("Coordinate reference system  : Highest superelement"));
    EXPECT_TRUE(on_screen("Note: the transformation to the highest superelement could not be made;"));
    EXPECT_TRUE(said("coordinates are printed in the current superelement's system."));
    // The narrow layout: the coordinates on the second line of a point, the reference
    // system on the fourth.
    const auto lines = screen();
    bool found = false;
    for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
        if (lines[i].rfind(" A        t1/2", 0) != 0 && lines[i].rfind("A        t1/2", 0) != 0) continue;
        found = true;
        EXPECT_NE(lines[i + 1].find("6.00E+00  0.00E+00"), std::string::npos) << lines[i + 1];
        EXPECT_NE(lines[i + 3].find("TopLevSu"), std::string::npos) << lines[i + 3];
    }
    EXPECT_TRUE(found);
}

// PRINT ORIENT 0 and 5 print as 1; a print after another one lists the same rows in
// the same order.
TEST_F(HotspotPrint, OtherOrientationsPrintAsTheWideLayoutAndRepeatsAreEqual) {
    const std::int32_t a = add_hot("A", "CURRENT-SUPERELEMENT", 0.0);
    const std::int32_t b = add_hot("B", "CURRENT-SUPERELEMENT", 10.0);
    add_point(a, 1, 1, 0.2f, run_);
    add_point(a, 1, 2, 1.5f, run_);
    add_point(a, 1, 3, 0.3f, run_);
    add_point(b, 2, 1, 1.0f, run_);
    add_point(b, 2, 2, 0.1f, run_);
    add_point(b, 2, 3, 1.0001f, run_);
    HXCHIC("PRINT ORIENT", 1);
    EXPECT_EQ(print("Selected hotspots", "Hotspots", "All"), 0);
    const auto wide = screen();
    EXPECT_TRUE(on_screen("HotName  FatP     Status UsageFac  Element"));
    for (const std::int32_t orientation : {0, 5}) {
        HXCHIC("PRINT ORIENT", orientation);
        EXPECT_EQ(print("Selected hotspots", "Hotspots", "All"), 0);
        EXPECT_EQ(screen(), wide) << orientation;
    }
    HXCHIC("PRINT ORIENT", 1);
    EXPECT_EQ(print("Worst usage factor", "Hotspots", "All"), 0);
    EXPECT_NE(screen(), wide);
    EXPECT_EQ(print("Selected hotspots", "Hotspots", "All"), 0);
    EXPECT_EQ(screen(), wide);
}

TEST(HotspotCells, SpectrumAliasesByTheirFirstFourCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"PDPM", "PM"},          {"PDPM2", "PM"},        {"PDJONSWP", "Jonswap"}, {"PDJO", "Jonswap"},
        {"PDGMX", "GenGamma"},   {"PDIS", "ISSC"},       {"PDOH1", "OchiHubb"},   {"PIERSON ", "PIERSON"},
        {"PDP", "PDP"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(fatigue_reports::spectrum_alias_hotspot(name), shown) << name;
}

TEST(HotspotCells, SideTextsAndPointLabelsAndRanges) {
    using fatigue_reports::hotspot_side_text;
    EXPECT_EQ(hotspot_side_text(0, true), "MidPlane");
    EXPECT_EQ(hotspot_side_text(1, true), "-zSide");
    EXPECT_EQ(hotspot_side_text(2, true), "+zSide");
    EXPECT_EQ(hotspot_side_text(3, true), "");
    EXPECT_EQ(hotspot_side_text(-1, true), "");
    EXPECT_EQ(hotspot_side_text(0, false), "");
    EXPECT_EQ(hotspot_side_text(4, false), "4");
    EXPECT_EQ(fatigue_reports::hotspot_point_label(1), "HotS");
    EXPECT_EQ(fatigue_reports::hotspot_point_label(2), "t1/2");
    EXPECT_EQ(fatigue_reports::hotspot_point_label(3), "t3/2");
    struct Range {
        const char* range;
        float lo, hi, u;
        bool in;
    };
    const Range ranges[] = {{"ABOVE  ", 0.5f, 0, 0.5f, false}, {"ABOVE  ", 0.5f, 0, 0.51f, true},
                            {"BELOW  ", 0.5f, 0, 0.5f, false}, {"BELOW  ", 0.5f, 0, 0.49f, true},
                            {"BETWEEN", 0.3f, 0.9f, 0.3f, false}, {"BETWEEN", 0.3f, 0.9f, 0.9f, false},
                            {"BETWEEN", 0.3f, 0.9f, 0.5f, true}, {"       ", 0.3f, 0.9f, 7.0f, true}};
    for (const Range& r : ranges)
        EXPECT_EQ(fatigue_reports::usage_in_range(r.range, r.lo, r.hi, r.u), r.in) << r.range << " " << r.u;
}

// Hot spots of equal usage factors, more of them than the kernel's sort keeps in
// order: for both sort targets and both falling priorities they come in the reverse
// of the order their rows were stored in, and again so after a print in stored order
// (which switches the sort off, so that the next print sorts the tree afresh).
TEST_F(HotspotPrint, EqualUsageFactorsComeInOneOrderInEveryPrint) {
    constexpr int kHotspots = 24;
    std::vector<std::string> expected;
    for (int h = 1; h <= kHotspots; ++h) {
        std::string name = "H";
        name += std::to_string(h);
        const std::int32_t hot = add_hot(name, "CURRENT-SUPERELEMENT", 10.0 * h);
        add_point(hot, h, 1, 0.5f, run_);
        add_point(hot, h, 2, 0.25f, run_);
        add_point(hot, h, 3, 0.125f, run_);
        expected.insert(expected.begin(), name);
    }
    const auto hot_rows = [this] {
        std::vector<std::string> names;
        for (const std::string& r : rows())
            if (r.find(" HotS ") != std::string::npos) names.push_back(r.substr(0, r.find(' ')));
        return names;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const char* priority : {"Worst usage factor", "Worst sea state"})
            for (const char* sort : {"Hotspots", "Hotspots and interpolation points"}) {
                SCOPED_TRACE(std::string(priority) + " / " + sort);
                ASSERT_EQ(print(priority, sort, "All"), 0);
                EXPECT_EQ(hot_rows(), expected);
            }
        ASSERT_EQ(print("Selected hotspots", "Hotspots", "All"), 0);
        EXPECT_EQ(hot_rows().size(), static_cast<std::size_t>(kHotspots));
    }
}

}  // namespace
