// The walk over the read-out points of the active hot spots.
#include "fatigue/engine/hotspot_points.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

// Tests write member and hot spot records by field name into superelement 2, then drive the walk
// with next() and compare each returned Step.
class HotspotPoints : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        create_common_directory(false);
        create_superelement_directory(2);
        enter(2);
    }
    // One lookup gives both the field, as the return value, and its table, through the reference.
    // Callers that need only one of them ignore the other.
    static std::int32_t fid(const char* name, std::int32_t& table) {
        std::int32_t f = 0, kdyn = 0, st = 0;
        RQFNAM(name, table, f, kdyn, st);
        return f;
    }
    // Text is blank-padded, or cut, to exactly len characters: "HS-A" with len 15 is stored as
    // four letters and eleven blanks.
    static void put_text(std::int32_t t, std::int32_t rec, const char* field, std::string text, std::int32_t len) {
        std::int32_t tt = 0;
        const std::int32_t f = fid(field, tt);
        text.resize(static_cast<std::size_t>(len), ' ');
        std::int32_t n = len;
        RQXC1(storage::JPUT, t, rec, f, text, n);
    }
    // Names are eight wide with the number at the right, so member 1 is seven blanks and a 1. The
    // record is requested with size 1 for each of three other fields, which the tests leave unset.
    std::int32_t member(const std::string& name) {
        std::int32_t t = 0;
        fid("MEM.NAM", t);
        std::int32_t t2 = 0;
        const std::array<std::int32_t, 3> sizes{1, 1, 1},
            fields{fid("MEM.CON", t2), fid("MEM.LEN", t2), fid("MEM.MAT", t2)};
        std::int32_t rec = storage::JNOADR, ierr = 0;
        RQRECV(t, 3, sizes, fields, rec, ierr);
        EXPECT_EQ(ierr, 0);
        put_text(t, rec, "MEM.NAM", name, 8);
        return rec;
    }
    // h, i and j name the members of the points of kind 1, 2 and 3 respectively. They are stored
    // 15 wide against 8 in the member record, so a match has to hold despite the extra trailing
    // blanks.
    std::int32_t hotspot(const std::string& name, const std::string& status, const std::string& h,
                         const std::string& i, const std::string& j) {
        std::int32_t t = 0;
        fid("HOT.NME", t);
        std::int32_t rec = 0, ierr = 0;
        RQRECN(t, rec, ierr);
        EXPECT_EQ(ierr, 0);
        put_text(t, rec, "HOT.NME", name, 15);
        put_text(t, rec, "HOT.STA", status, 15);
        put_text(t, rec, "HOT.ELH", h, 15);
        put_text(t, rec, "HOT.ELI", i, 15);
        put_text(t, rec, "HOT.ELJ", j, 15);
        return rec;
    }
    // What one call left behind; kind comes from the run state, not from an argument of the walk.
    struct Step {
        std::int32_t mem, hot, count, status, kind;
        std::string name;
    };
    // The next point, with the walk's records kept in walk when given.
    Step next(std::int32_t& mem, std::int32_t& hot, std::int32_t& count, engine::HotspotWalk* walk = nullptr) {
        std::string name(15, ' ');
        // No test expects -9, so a status the walk fails to set shows up as a mismatch.
        std::int32_t st = -9;
        // mem, hot and count are the caller's own variables and carry the position from call to
        // call; mem = -1 asks for a new pass.
        TVNXHP(mem, name, hot, count, st, walk);
        return {mem, hot, count, st, fatigue::run_state().RDOKND, name};
    }
};

// The inactive HS-B is passed over without being counted, so HS-C comes out as number 2.
TEST_F(HotspotPoints, EachActiveHotspotYieldsThreePointsInOrder) {
    const std::int32_t m1 = member("       1"), m2 = member("       2"), m3 = member("       3");
    const std::int32_t h1 = hotspot("HS-A", "ACTIVE", "       1", "       2", "       3");
    hotspot("HS-B", "INACTIVE", "       1", "       1", "       1");
    const std::int32_t h3 = hotspot("HS-C", "ACTIVE", "       3", "       3", "       2");
    // Within a hot spot the kinds come in the order 2, 3, 1, hence HS-A visits members 2, 3, 1.
    // The last row is the end of the walk: no member, no hot spot, count 0, yet status 0.
    const Step expected[] = {{m2, h1, 1, 0, 2, "HS-A"}, {m3, h1, 1, 0, 3, "HS-A"}, {m1, h1, 1, 0, 1, "HS-A"},
                             {m3, h3, 2, 0, 2, "HS-C"}, {m2, h3, 2, 0, 3, "HS-C"}, {m3, h3, 2, 0, 1, "HS-C"},
                             {-1, -1, 0, 0, 1, ""}};
    // Taking the records afresh at each point, and keeping them for the pass (twice, so
    // that a second pass starts from its own records).
    engine::HotspotWalk walk;
    // The cast gives the braced list a single element type; a bare nullptr beside &walk would not
    // compile.
    for (engine::HotspotWalk* kept : {static_cast<engine::HotspotWalk*>(nullptr), &walk, &walk}) {
        SCOPED_TRACE(kept == nullptr ? "afresh" : "kept");
        std::int32_t mem = -1, hot = 0, count = 0;
        for (const Step& e : expected) {
            const Step s = next(mem, hot, count, kept);
            EXPECT_EQ(s.mem, e.mem);
            EXPECT_EQ(s.hot, e.hot);
            EXPECT_EQ(s.count, e.count);
            EXPECT_EQ(s.status, e.status);
            EXPECT_EQ(s.kind, e.kind);
            // The end row has no name to compare; the others are compared without their trailing
            // blanks.
            if (!e.name.empty()) {
                EXPECT_EQ(s.name.substr(0, e.name.size()), e.name);
            }
        }
    }
}

// All three points lie on one member, so only the kind tells them apart. The run state still holds
// kind 2 when the pass is restarted; simply going on would give 3.
TEST_F(HotspotPoints, InterruptedPassStartsAgainAtTheHalfThicknessPoint) {
    member("       1");
    const std::int32_t h1 = hotspot("HS-A", "ACTIVE", "       1", "       1", "       1");
    std::int32_t mem = -1, hot = 0, count = 0;
    next(mem, hot, count);  // t/2
    mem = -1;               // a new pass
    const Step s = next(mem, hot, count);
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.hot, h1);
    EXPECT_EQ(s.count, 1);
}

// Member 99 does not exist and is named for kind 2, the first point visited, so the first call
// meets it. mem is -1 as at the end, but status 1 and the hot spot's record mark the difference.
TEST_F(HotspotPoints, PointOutsideTheMembersIsToldApartFromTheEnd) {
    member("       1");
    const std::int32_t h1 = hotspot("HS-A", "ACTIVE", "       1", "      99", "       1");
    std::int32_t mem = -1, hot = 0, count = 0;
    const Step s = next(mem, hot, count);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.mem, -1);
    EXPECT_EQ(s.hot, h1);
    EXPECT_EQ(s.count, 1);
}

// Both refusals return -1, so only the message separates an empty table from one whose hot spots
// are all inactive.
TEST_F(HotspotPoints, NoHotspotsOrNoneActiveAreRefusedWithTheirMessage) {
    std::int32_t mem = -1, hot = 0, count = 0;
    EXPECT_EQ(next(mem, hot, count).status, -1);
    EXPECT_TRUE(shown("Cannot Execute Hotspot Fatigue Check. NO Hotpots are present!!!"));
    hotspot("HS-A", "INACTIVE", "       1", "       1", "       1");
    // Makes the second call a new pass, whatever the refused one left in mem.
    mem = -1;
    EXPECT_EQ(next(mem, hot, count).status, -1);
    EXPECT_TRUE(shown("Cannot Execute Hotspot Fatigue Check. NO Hotpots are active!!!"));
}

}  // namespace
