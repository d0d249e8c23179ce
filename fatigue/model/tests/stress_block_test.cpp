// fatigue/model/tests/stress_block_test.cpp
//
// The stress-block input: fatigue loads of external loads in their slots, fatigue
// load records, long-term distributions stored from their dialog (Weibull and
// histogram, the 200-point limit and lists of different lengths), the directory
// guard of the dialogs, the two setting getters, the warnings of the command
// routines and the named-entry list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatigue/model/named_list.hpp"
#include "fatigue/model/stress_block_tables.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/kernel/field_names.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Fixture of the tests that need a database: each starts in directory 2, the superelement's, with
// no message text left from the setup. The helpers read records back through the storage kernel or
// fill the dialog values that the create routine reads.
class StressBlock : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        create_common_directory(true);
        create_superelement_directory(2);
        // Directory 3 holds stress results instead of a model; the guard test starts from it to
        // see a real switch to directory 2 and back.
        create_directory(3, "Stress results data I", false, [](std::int32_t& st) { TVDFS1(st); });
        enter(2);
        shown_.clear();
    }
    // Returns "name/type" with the padding blanks cut off: "NORTH SEA" in its 15 characters ends
    // at index 8, so 9 characters are kept. For an all-blank text the search gives npos, and npos
    // + 1 wraps to 0, which leaves an empty part.
    std::string name_of(std::int32_t record) {
        std::string name(15, ' '), type(15, ' ');
        TVLTDGetHeader(record, name, type);
        return name.substr(0, name.find_last_not_of(' ') + 1) + "/" + type.substr(0, type.find_last_not_of(' ') + 1);
    }
    std::int32_t current() {
        std::int32_t d = 0;
        RSGDIR(d);
        return d;
    }
    // A failed assertion here returns from the helper only; the calling test is marked as failed
    // but runs on.
    void put_text(const char* key, const char* value) {
        std::int32_t st = 0;
        XSPTXT(key, value, st);
        ASSERT_EQ(st, 0);
    }
    // Stores n consecutive values from first upward, so ("Yhist", 3, 100) gives 100, 101, 102.
    void put_reals(const char* key, std::int32_t n, float first) {
        std::vector<float> v(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = first + static_cast<float>(i);
        std::int32_t out = 0, st = 0;
        XSPRVC(key, v, n, out, st);
        ASSERT_EQ(st, 0);
    }
    // Reads a stored list of a distribution record; an unknown field name gives an empty list.
    std::vector<float> histogram(std::int32_t record, const char* field) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM(field, t, f, k, st);
        std::vector<float> v(300, 0.0f);
        // Goes in as the room in v and comes back as the number of values read. The room of 300
        // exceeds both the 200-point limit and the 250 points of the longest input, so a list
        // stored uncut would show its true length.
        std::int32_t n = 300;
        DEDYAR(storage::JGET, t, record, f, 1, n, v);
        v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
        return v;
    }
};

}  // namespace

TEST_F(StressBlock, ExternalLoadsKeepTheirFatigueLoadsSlotBySlot) {
    std::int32_t fl1 = 0, fl2 = 0, st = 0;
    TVFLOPut("WAVE LOAD", 1.5f, 0, fl1, st);
    ASSERT_EQ(st, 0);
    TVFLOPut("SWELL LOAD", 0.5f, 0, fl2, st);
    std::string name(15, ' ');
    float acf = 0.0f;
    // Starts at a value other than the expected 0, so that the check proves the call has set it.
    std::int32_t ltd = -1;
    TVFLOGet(fl1, name, acf, ltd);
    EXPECT_EQ(name, storage::padded_text("WAVE LOAD", 15));
    EXPECT_EQ(acf, 1.5f);
    EXPECT_EQ(ltd, 0);

    std::int32_t record = 0;
    bool found = true;
    TVLCSBMFind(101, record, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(record, -1);
    // The first load for 101 also creates its record, which the search above did not find.
    TVLCSBMAddLoad(101, fl1, 1, 6.0f, st);
    EXPECT_EQ(st, 0);
    // The second load goes into the same record: slot 1 keeps fl1, while the cycles 7 replace the
    // 6 given before.
    TVLCSBMAddLoad(101, fl2, 3, 7.0f, st);
    EXPECT_EQ(st, 0);
    TVLCSBMFind(101, record, found);
    ASSERT_TRUE(found);
    std::int32_t id = 0;
    std::array<std::int32_t, 6> loads{};
    float cycles = 0.0f;
    TVLCSBMGet(record, id, loads, cycles);
    EXPECT_EQ(id, 101);
    // Slots count from 1 and the array from 0: slot 3 is loads[2], and an unused slot reads 0.
    EXPECT_EQ(loads, (std::array<std::int32_t, 6>{fl1, 0, fl2, 0, 0, 0}));
    EXPECT_EQ(cycles, 7.0f);

    // A slot outside 1 to 6 is refused and changes nothing.
    for (std::int32_t slot : {0, 7, -1}) {
        // Without this the message of the previous slot would satisfy the check for the next one.
        shown_.clear();
        TVLCSBMAddLoad(202, fl1, slot, 6.0f, st);
        EXPECT_EQ(st, 1) << slot;
        EXPECT_TRUE(shown("is outside 1 to 6")) << slot;
        // 202 has no record before the loop, so finding none shows that a refused slot does not
        // leave an empty record behind.
        TVLCSBMFind(202, record, found);
        EXPECT_FALSE(found) << slot;
    }
}

TEST_F(StressBlock, LongTermDistributionsAreFoundByNameOrCreated) {
    std::int32_t count = -1, record = 0, st = 0;
    TVLTDCount(count);
    EXPECT_EQ(count, 0);
    TVLTDFindOrCreate("NORTH SEA", record, st);  // an empty table: created without a search
    ASSERT_EQ(st, 0);
    ASSERT_GT(record, 0);
    // Fills the record together with its name; the next call with that name must return this
    // record and not make a second one.
    TVLTDPutWeibull(record, "NORTH SEA", "Weibull of the north", 0.9f);
    std::int32_t again = 0;
    TVLTDFindOrCreate("NORTH SEA", again, st);
    EXPECT_EQ(again, record);
    std::int32_t other = 0;
    TVLTDFindOrCreate("GULF", other, st);
    EXPECT_NE(other, record);
    const std::vector<float> cycles = {1e3f, 1e4f, 1e5f}, values = {3e7f, 2e7f, 1e7f};
    TVLTDPutHistogram(other, "GULF", "Histogram", 3, cycles, values);
    TVLTDCount(count);
    EXPECT_EQ(count, 2);
    // The question marks make sure that the trailing blanks compared below were written by the
    // call.
    std::vector<std::string> names(2, std::string(15, '?'));
    TVLTDNames(2, names);
    // GULF is listed first although it was created second, so the list does not follow the order
    // of creation.
    EXPECT_EQ(names[0], storage::padded_text("GULF", 15));
    EXPECT_EQ(names[1], storage::padded_text("NORTH SEA", 15));
    EXPECT_EQ(name_of(record), "NORTH SEA/Weibull");
    EXPECT_EQ(name_of(other), "GULF/Histogram");
    EXPECT_EQ(histogram(other, "LTD.HCY"), cycles);
    EXPECT_EQ(histogram(other, "LTD.HHV"), values);
    std::int32_t found = 0;
    TVLTDFind("GULF", found);
    EXPECT_EQ(found, other);
    // Unlike the find-or-create call, a plain search adds nothing and reports an unknown name as
    // -1.
    TVLTDFind("BALTIC", found);
    EXPECT_EQ(found, -1);
}

TEST_F(StressBlock, DialogStoresAtMostTwoHundredPointsAndTheShorterList) {
    struct Case {
        const char* name;
        std::int32_t x;
        std::int32_t y;
        std::size_t stored;
        bool warned;
    };
    // LONG has lists of equal length, so it is cut from 250 to 200 points without the warning
    // about pairs. UNEVEN has 5 x values and 3 y values: 3 pairs are stored and the warning
    // appears. EVEN is stored whole.
    const Case cases[] = {{"LONG", 250, 250, 200, false}, {"UNEVEN", 5, 3, 3, true}, {"EVEN", 4, 4, 4, false}};
    for (const Case& c : cases) {
        shown_.clear();
        put_text("DstName", c.name);
        put_text("DstDescr", "from the dialog");
        put_text("DstType", "Histogram");
        put_reals("Xhist", c.x, 1.0f);
        put_reals("Yhist", c.y, 100.0f);
        std::int32_t st = -1;
        TVLTDCreateFromDialog(st);
        EXPECT_EQ(st, 0) << c.name;
        std::int32_t record = 0;
        TVLTDFind(c.name, record);
        ASSERT_GT(record, 0) << c.name;
        EXPECT_EQ(histogram(record, "LTD.HCY").size(), c.stored) << c.name;
        EXPECT_EQ(histogram(record, "LTD.HHV").size(), c.stored) << c.name;
        // The run of blanks before the 3 belongs to the message text and has to match exactly.
        EXPECT_EQ(shown("the first      3 pairs are stored"), c.warned) << c.name;
        // The create routine leaves 1 in this dialog value to ask for the list of distributions to
        // be filled again.
        std::int32_t refill = 0;
        XSGINT("LngTrmDst", refill, st);
        EXPECT_EQ(refill, 1);
    }
    // The point lists are not put again here; the type alone decides that a Weibull distribution
    // is stored.
    put_text("DstName", "WB");
    put_text("DstType", "Weibull");
    std::int32_t st = 0;
    XSPREA("WeibH", 1.1f, st);
    TVLTDCreateFromDialog(st);
    EXPECT_EQ(st, 0);
    std::int32_t record = 0;
    TVLTDFind("WB", record);
    // Set back to 0 so that the 1 read at the end can only come from the call with the unknown
    // type.
    EXPECT_EQ(name_of(record), "WB/Weibull");
    // Another type stores nothing but still asks for the list.
    XSPINT("LngTrmDst", 0, st);
    put_text("DstName", "OTHER");
    put_text("DstType", "Rayleigh");
    TVLTDCreateFromDialog(st);
    EXPECT_EQ(st, 0);
    TVLTDFind("OTHER", record);
    EXPECT_EQ(record, -1);
    std::int32_t refill = 0;
    XSGINT("LngTrmDst", refill, st);
    EXPECT_EQ(refill, 1);
}

TEST_F(StressBlock, DialogGuardSwitchesToTheModelDirectoryAndBack) {
    std::int32_t saved = 0, st = -1;
    // Enter hands back the directory that was current, and leave takes that number to return to
    // it; the two calls belong together around the work of a dialog.
    TVLTDDialogEnter(saved, st);  // already in directory 2: nothing to do
    EXPECT_EQ(st, 0);
    EXPECT_EQ(saved, 2);
    TVLTDDialogLeave(saved, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(current(), 2);
    // From directory 3 the guard has to move: enter makes 2 current and leave restores 3.
    enter(3);
    TVLTDDialogEnter(saved, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(current(), 2);
    TVLTDDialogLeave(saved, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(current(), 3);
    enter(1);  // no superelement yet: the check's refusal
    TVLTDDialogEnter(saved, st);
    // A refused enter leaves the current directory as it was, so no leave follows it.
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown("does not contain any superelements"));
    EXPECT_EQ(current(), 1);
}

TEST_F(StressBlock, SettingGettersAndWarnings) {
    float shape = 0.0f, cycles = 0.0f;
    // Nothing has been stored before, so both getters return default settings: 1 for the shape and
    // 8 for the cycles.
    TVSBMWeibullShape(shape);
    TVSBMWeibullCycles(cycles);
    EXPECT_EQ(shape, 1.0f);
    EXPECT_EQ(cycles, 8.0f);

    TVCallbackWarning(1, "Def+SBM+Acc   ", "TVSBMDefPar");
    EXPECT_TRUE(shown("WARNING - This functionality is not implemented"));
    EXPECT_TRUE(shown("ACTION=Def+SBM+Acc"));
    shown_.clear();
    TVCallbackWarning(2, "x", "y");
    EXPECT_TRUE(shown("WARNING - The database containing the BXN file"));
    EXPECT_TRUE(shown("OPEN and FILE TRANSFER to read .BXN file."));
    shown_.clear();
    // The routine name is passed with two trailing blanks, but the expected message has a single
    // one before "is", so the padding is trimmed.
    TVCallbackWarning(3, "Run+Sbm+Acc ", "TVCLCOM  ");
    EXPECT_TRUE(shown("Callback to S/R TVCLCOM is illegal. Action code:"));
    EXPECT_TRUE(shown("Run+Sbm+Acc"));
    shown_.clear();
    // Codes 1 to 3 each have their own text; 4 shows nothing, which the empty text after the clear
    // proves.
    TVCallbackWarning(4, "x", "y");
    EXPECT_TRUE(shown_.empty());
}

// Uses no fixture: the list must answer without a database, as empty and with 0 for its last
// value.
TEST(NamedList, StaysEmptyForTheProgramRun) {
    EXPECT_FALSE(TVNamedListNotEmpty());
    EXPECT_EQ(TVNamedListLastValue(), 0);
}
