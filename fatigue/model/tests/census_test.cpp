// fatigue/model/tests/census_test.cpp
//
// The element-type census of a run's selection (all members, none selected before)
// with a recording stand-in for the run's member list.
#include <gtest/gtest.h>

#include <vector>

#include "fatigue/model/census.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using fatigue_test::field_id;

// Each test runs with superelement directory 2 current, cleared selections and a recording
// callback in place of the run's member list. Tests create MEM records through member(), run
// TVElementTypeCensus, then compare the run state, the recorded appends and the "ELEMENTS SO FAR"
// setting.
class Census : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        create_common_directory(true);
        create_superelement_directory(2);
        enter(2);
        framecheck::reset_selections();
        // Every call of the callback becomes one entry of appends_, so a test can check the batch
        // sizes as well as the joined records. Status 0 tells the census that the append
        // succeeded.
        fatigue::bind_census_member_list([this](std::span<const std::int32_t> records, std::int32_t& status) {
            appends_.emplace_back(records.begin(), records.end());
            status = 0;
        });
    }
    void TearDown() override {
        // The bound lambda captures this, so it must be replaced before the fixture object is
        // destroyed.
        fatigue::bind_census_member_list({});
        framecheck::reset_selections();
        ModelDatabase::TearDown();
    }
    // A member of the type; one not selected has a negative session index, which
    // a walk over all members skips.
    std::int32_t member(std::int32_t type, bool selected = true) {
        std::int32_t t = 0;
        const std::int32_t ftyp = field_id("MEM.TYP", &t), fkey = field_id("MEM.KEY");
        const std::array<std::int32_t, 1> sizes{1}, fields{field_id("MEM.CON")};
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, 1, sizes, fields, rec, ierr);
        EXPECT_EQ(ierr, 0);
        RQXI1(JPUT, t, rec, ftyp, type);
        // Key 0 makes the member part of the walk and -1 takes it out. selection_ gets only the
        // former, in creation order.
        std::int32_t key = selected ? 0 : -1;
        RQXI1(JPUT, t, rec, fkey, key);
        if (selected) selection_.push_back(rec);
        return rec;
    }
    std::vector<std::int32_t> all_appended() const {
        std::vector<std::int32_t> all;
        for (const auto& a : appends_) all.insert(all.end(), a.begin(), a.end());
        return all;
    }
    std::int32_t elements_so_far() {
        std::int32_t v = -1;
        HXGEIC("ELEMENTS SO FAR", v);
        return v;
    }

    std::vector<std::int32_t> selection_;
    std::vector<std::vector<std::int32_t>> appends_;
};

// Tetrahedra (33) and hexahedra (20) are created alternately, yet type 20 must come first in the
// blocks and in the appended records. Eight members exist but the total is 6: type 15 has no block
// and the second extra member is not selected.
TEST_F(Census, BlocksInCensusOrderAndMembersGroupedByType) {
    std::vector<std::int32_t> tets, bricks;
    for (int i = 0; i < 3; ++i) {
        tets.push_back(member(33));
        bricks.push_back(member(20));
    }
    (void)member(15);              // not a fatigue type
    (void)member(24, false);       // not selected
    std::int32_t st = -1;
    TVElementTypeCensus(st);
    EXPECT_EQ(st, 0);
    const auto& rs = fatigue::run_state();
    ASSERT_EQ(rs.NELTYP, 2);
    EXPECT_EQ(rs.ELTYPE[0], 20);
    EXPECT_EQ(rs.ELTYPE[1], 33);
    EXPECT_EQ(rs.ELTBLK.view(0), "%HEXAHEDRONS_20     ");
    EXPECT_EQ(rs.ELTBLK.view(1), "%TETRAHEDRONS       ");
    EXPECT_EQ(rs.ELTCNT[0], 3);
    EXPECT_EQ(rs.ELTCNT[1], 3);
    EXPECT_EQ(rs.census_data[fatigue::kCensusTableNumbers], 1);
    EXPECT_EQ(rs.census_data[fatigue::kCensusTableNumbers + 1], 10);
    // Families: solid hexahedra and linear prisms and tetrahedra; no shell.
    EXPECT_EQ(rs.census_data[fatigue::kCensusFamilyFlags + 0], -1);
    // A family flag is -1 when the selection holds such a type and 0 when it does not, so tests
    // must not look for 1.
    EXPECT_EQ(rs.census_data[fatigue::kCensusFamilyFlags + 1], 0);
    EXPECT_EQ(rs.census_data[fatigue::kCensusFamilyFlags + 4], -1);
    EXPECT_EQ(rs.census_data[fatigue::kCensusShellFlag], 0);
    std::vector<std::int32_t> want = bricks;
    want.insert(want.end(), tets.begin(), tets.end());
    EXPECT_EQ(all_appended(), want);
    EXPECT_EQ(rs.census_data[fatigue::kCensusTotal], 6);
    EXPECT_EQ(elements_so_far(), 6);
}

TEST_F(Census, NodeOrderTablesAreGathersOfTheFileOrder) {
    (void)member(28);
    std::int32_t st = -1;
    TVElementTypeCensus(st);
    const auto& rs = fatigue::run_state();
    ASSERT_EQ(rs.NELTYP, 1);
    EXPECT_EQ(rs.ELTBLK.view(0), "%QUADS_8            ");
    EXPECT_EQ(rs.census_data[fatigue::kCensusTableNumbers], 6);
    EXPECT_EQ(rs.census_data[fatigue::kCensusShellFlag], -1);
    // Table numbers count from 1, so table 6 starts five rows after the first.
    const std::size_t row = fatigue::kCensusTables + 5 * fatigue::kCensusTableWords;
    const std::vector<std::int32_t> quads8(rs.census_data.begin() + row, rs.census_data.begin() + row + 9);
    // Entry i names the file position to read for node i: positions 1, 3, 5, 7 come first, then 2,
    // 4, 6, 8. The ninth word is 0 because the type has eight nodes.
    EXPECT_EQ(quads8, (std::vector<std::int32_t>{1, 3, 5, 7, 2, 4, 6, 8, 0}));
    // The table of type 20 is number 1, hence no row offset. It is filled although only a type 28
    // member is selected.
    const std::size_t hex20 = fatigue::kCensusTables;
    EXPECT_EQ(rs.census_data[hex20 + 4], 13);
    EXPECT_EQ(rs.census_data[hex20 + 19], 12);
}

// With 5000 records to a batch, 12000 members give 5000, 5000 and a last partial batch of 2000.
// The joined batches must keep the creation order.
TEST_F(Census, LargeSelectionReachesTheListInBatches) {
    for (int i = 0; i < 12000; ++i) (void)member(21);
    std::int32_t st = -1;
    TVElementTypeCensus(st);
    ASSERT_EQ(appends_.size(), 3u);
    EXPECT_EQ(appends_[0].size(), 5000u);
    EXPECT_EQ(appends_[1].size(), 5000u);
    EXPECT_EQ(appends_[2].size(), 2000u);
    EXPECT_EQ(all_appended(), selection_);
    EXPECT_EQ(elements_so_far(), 12000);
}

TEST_F(Census, EmptyTableOrUnknownTypesLeaveTheCountUnchanged) {
    // The nonzero 41 here and 4 below make an unwanted reset visible. An empty table leaves both
    // alone, while members of types without a block set NELTYP to 0 but still append nothing and
    // keep the count.
    HXCHIC("ELEMENTS SO FAR", 41);
    auto& rs = fatigue::run_state();
    rs.NELTYP = 4;
    std::int32_t st = -1;
    TVElementTypeCensus(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(rs.NELTYP, 4) << "an empty MEM table leaves the run state";
    EXPECT_EQ(elements_so_far(), 41);
    (void)member(15);
    (void)member(27);
    TVElementTypeCensus(st);
    EXPECT_EQ(rs.NELTYP, 0);
    EXPECT_TRUE(appends_.empty());
    EXPECT_EQ(elements_so_far(), 41);
}

}  // namespace
