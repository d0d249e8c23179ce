// fatigue/model/tests/wave_direction_grouping_test.cpp
//
// The grouping of load cases into wave directions on RES records made by hand: the
// deterministic check from wave heights (heights largest first, the cases of each
// height together, the steps per height), the limit of ten heights, the direction
// tolerance, and a check type of "NONE" that groups nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "fatigue/model/wave_direction_grouping.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

// One attribute of a hand-made case. add_case spreads its three members over the parallel fields
// RES.ATR, RES.IDR and RES.REF, which the grouping joins again by position.
struct Attribute {
    std::int32_t code, id;
    float value;
};

class Grouping : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        // The wave-direction data is one static object for the whole process, so counts and arrays
        // of an earlier test would otherwise still be there.
        fatigue::reset_wave_direction_data();
        create_common_directory(true);
        enter(1);
    }
    // Returns the field number and, as a side effect, leaves the field's table in table_. The
    // helpers that pass table_ to a kernel call depend on a field() call for the same table having
    // come first.
    std::int32_t field(std::string_view name) {
        std::int32_t t = 0, f = 0, k = 0, s = 0;
        RQFNAM(name, t, f, k, s);
        table_ = t;
        return f;
    }
    // A result case of type 2 with its attributes and the extra entry.
    void add_case(std::int32_t irs, std::int32_t cpx, std::vector<Attribute> attributes) {
        const std::int32_t atr = field("RES.ATR"), idr = field("RES.IDR"), ref = field("RES.REF");
        const std::int32_t t = table_;
        // One entry more than the attributes, for the extra entry that closes the three lists.
        const std::int32_t n = static_cast<std::int32_t>(attributes.size()) + 1;
        const std::int32_t sizes[3] = {n, n, n}, fields[3] = {atr, idr, ref};
        std::int32_t rec = storage::JNOADR, st = 0;
        DEVREC(t, 3, sizes, fields, rec, st);
        ASSERT_EQ(st, 0);
        // A cal other than 0 sends the case to the wave directions; with 0 the grouping would look
        // for a static load component instead.
        std::int32_t i = irs, c = cpx, cal = 2, ers = irs;
        RQXI1(storage::JPUT, t, rec, field("RES.IRS"), i);
        RQXI1(storage::JPUT, t, rec, field("RES.ERS"), ers);
        RQXI1(storage::JPUT, t, rec, field("RES.CPX"), c);
        RQXI1(storage::JPUT, t, rec, field("RES.CAL"), cal);
        std::vector<std::int32_t> codes, ids;
        std::vector<float> values;
        for (const auto& a : attributes) {
            codes.push_back(a.code);
            ids.push_back(a.id);
            values.push_back(a.value);
        }
        // The grouping takes the last entry off each list before it reads attributes. Without this
        // filler the last real attribute of the case would be lost.
        codes.push_back(4);
        ids.push_back(0);
        values.push_back(0);
        std::int32_t n1 = n, n2 = n, n3 = n;
        RQXIA1(storage::JPUT, t, rec, atr, codes, n, n1);
        RQXIA1(storage::JPUT, t, rec, idr, ids, n, n2);
        RQXRA1(storage::JPUT, t, rec, ref, values, n, n3);
        records_.push_back(rec);
    }
    std::string check() {
        std::string v(16, ' ');
        HXGETC("FATIGUE CHECK", v);
        return std::string(services::trim_trailing(v));
    }
    std::vector<std::int32_t> direction_records() {
        // Called for its effect on table_, which the walk below needs; the field number itself is
        // not used.
        const std::int32_t f = field("DWD.DIR");
        (void)f;
        std::vector<std::int32_t> out;
        // rec is both the start mark and the position of the walk: JNOADR begins it, and an
        // address of 0 or less ends it.
        std::int32_t rec = storage::JNOADR;
        for (;;) {
            RQADAD(table_, storage::JALLNX, rec);
            if (rec <= 0) break;
            out.push_back(rec);
        }
        return out;
    }
    template <class T>
    std::vector<T> array(std::string_view name, std::int32_t rec) {
        const std::int32_t f = field(name);
        // Reads into a buffer of 64 entries and cuts it to the length the kernel reports, so the
        // result can be compared with a whole expected vector.
        std::vector<T> v(64);
        std::int32_t n = 0;
        if constexpr (std::is_same_v<T, float>) RQXRA1(storage::JGET, table_, rec, f, v, 64, n);
        else RQXIA1(storage::JGET, table_, rec, f, v, 64, n);
        v.resize(static_cast<std::size_t>(n));
        return v;
    }
    std::int32_t table_ = 0;
    std::vector<std::int32_t> records_;
};

constexpr float kEast = 0.0f;
const float kNorth = static_cast<float>(std::numbers::pi / 2);

TEST_F(Grouping, WaveHeightsGiveTheDeterministicCheckLargestHeightFirst) {
    // Two directions; heights 2 and 5 m in the first, 3 m in the second (a second
    // angle within the tolerance of the first is the same direction).
    add_case(1, 0, {{5, 1, kEast}, {6, 1, 2.0f}, {21, 1, 8.0f}});
    // The largest height comes second in the file, so a grouping that merely kept file order would
    // fail the expectations below.
    add_case(2, 0, {{5, 1, kEast}, {6, 1, 5.0f}, {21, 1, 11.0f}});
    add_case(3, 0, {{5, 1, kEast + 0.0001f}, {6, 1, 2.0f}, {21, 1, 8.0f}});
    add_case(4, 0, {{5, 2, kNorth}, {6, 1, 3.0f}, {21, 1, 9.0f}});
    // A period counts as a frequency under "AUTO": the check is chosen by the user.
    HXCHTC("FATIGUE CHECK", "DETERMINISTIC");
    // Starts at -1 so that the expected 0 proves that TVDIRL set the status.
    std::int32_t st = -1;
    TVDIRL(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(check(), "DETERMINISTIC");
    const auto dwd = direction_records();
    ASSERT_EQ(dwd.size(), 2u);
    EXPECT_EQ(array<float>("DWD.HGT", dwd[0]), (std::vector<float>{5.0f, 2.0f}));
    EXPECT_EQ(array<float>("DWD.PER", dwd[0]), (std::vector<float>{11.0f, 8.0f}));
    // One case at 5 m and two at 2 m. These counts cut DWD.RES into its heights: the first address
    // belongs to 5 m, the next two to 2 m.
    EXPECT_EQ(array<std::int32_t>("DWD.NST", dwd[0]), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(array<std::int32_t>("DWD.RES", dwd[0]), (std::vector<std::int32_t>{records_[1], records_[0], records_[2]}));
    EXPECT_EQ(array<float>("DWD.HGT", dwd[1]), (std::vector<float>{3.0f}));
    std::int32_t key = 0;
    // table_ already holds the DWD table from the array call above, so the order in which the
    // arguments are evaluated does not matter here.
    RQXI1(storage::JGET, table_, dwd[1], field("DWD.DIR"), key);
    // 90 degrees is 9000 hundredths, plus the offset of 36000.
    EXPECT_EQ(key, 45000);
    EXPECT_TRUE(shown("Fatigue check type is set to ........ : DETERMINISTIC"));
}

TEST_F(Grouping, AnEleventhWaveHeightRefusesTheGrouping) {
    // Heights without periods: "AUTO" becomes "DETERMINISTIC".
    for (std::int32_t k = 1; k <= 11; ++k) add_case(k, 0, {{5, 1, kEast}, {6, 1, float(k)}});
    std::int32_t st = 0;
    TVDIRL(st);
    // The heights 1 to 11 m lie far more than 0.1 % apart, so none merge, and the eleventh finds
    // the list full.
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown("Max number of of waves exceeded for"));
    // A refused grouping also overwrites the stored check type, not just the status.
    EXPECT_EQ(check(), "NONE");
    EXPECT_TRUE(shown("You may NOT perform a fatigue analysis"));
}

TEST_F(Grouping, CheckTypeNoneGroupsNothing) {
    // This case has a direction and a frequency and would be grouped under "AUTO"; the setting
    // alone keeps it out.
    add_case(1, 1, {{5, 1, kEast}, {7, 1, 0.5f}});
    HXCHTC("FATIGUE CHECK", "NONE");
    std::int32_t st = 0;
    TVDIRL(st);
    EXPECT_EQ(check(), "NONE");
    EXPECT_TRUE(direction_records().empty());
    EXPECT_TRUE(shown("Fatigue check type is set to ........ : NONE"));
}

TEST_F(Grouping, AnglesFiveThousandthsOfADegreeApartAreOneDirection) {
    const float degree = static_cast<float>(std::numbers::pi / 180);
    add_case(1, 1, {{5, 1, 0.0f}, {7, 1, 0.5f}});
    // 0.005 degrees from the first angle joins direction 1, while the 0.02 degrees of the next two
    // cases must open direction 2. The tolerance therefore has to lie between these two values.
    add_case(2, 1, {{5, 1, 0.005f * degree}, {7, 1, 0.8f}});
    add_case(3, 1, {{5, 2, 0.02f * degree}, {7, 1, 0.5f}});
    add_case(4, 1, {{5, 2, 0.02f * degree}, {7, 1, 0.8f}});
    std::int32_t st = -1;
    TVDIRL(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(check(), "STOCHASTIC");
    EXPECT_EQ(fatigue::run_state().NWDIR, 2);
    // Each direction holds the frequencies 0.5 and 0.8. The count is per direction, not the total
    // of four cases, and the stochastic check demands that it be equal in all directions.
    EXPECT_EQ(fatigue::run_state().NFREQ, 2);
}

}  // namespace
