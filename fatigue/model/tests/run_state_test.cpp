// fatigue/model/tests/run_state_test.cpp
//
// The run state's saved form: the slots of the fields that the saved format fixes,
// the logical convention (0 true, 1 false, anything but 1 restores true), the slots
// of fixed content, and a state saved into the fields of a RUN record and read back
// unchanged.
#include <gtest/gtest.h>

#include <string>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"

namespace {

using namespace fatigue;

// A run state with a value in every kind of saved field.
RunStateCommon sample_state() {
    // The counts differ from one another (12 elements, 3 hot spots, 1 block), so a value packed
    // into a neighbour's slot shows up in the comparisons.
    RunStateCommon s;
    s.RUNNAM.assign("   RUN01");
    s.CHKKND.assign("HOTSPOT ");
    s.CHKSID.assign("BOTH");
    s.CURREC = 4711;
    s.NRUNEL = 12;
    s.NRUNHS = 3;
    s.NRUNBK = 1;
    s.WBLOPT = 1;
    s.SAVRES = true;
    s.LTSON = true;
    s.SPEXON = true;
    // This switch is off while SAVRES, LTSON and SPEXON are on, so both values of the logical
    // convention pass through packing and restoring.
    s.SPEXOK = false;
    s.NSPEXP = 2;
    s.stress_range_exponents = {4, 6, 0, 0, 0};
    s.NELTYP = 2;
    s.ELTYPE = {24, 28};
    s.ELTCNT = {100, 20};
    s.ELTBLK.assign("Shell block", 0);
    s.ELTBLK.assign("Thick shell block", 1);
    // Index 252 is the last of the 253 census words. The block starts at integer slot 44, so this
    // value lands in slot 44 + 252 = 296, directly before ELTCNT at 297, and a block that is one
    // word short would lose it.
    s.census_data[252] = 77;
    s.NCOMP = 2;
    // The kept components are saved twice: once from integer slot 406, and once more behind a
    // count, which the packing test finds at slots 418 to 420.
    s.KeptComponents = {1, 9};
    for (std::size_t i = 0; i < 10; ++i) s.LTCNAM.assign(kStressComponentNames[i], i);
    s.RUNCPU = 12.5f;
    s.long_term.ReturnPeriods = {0.5f, 1.0f, 5.0f, 20.0f, 50.0f};
    s.long_term.ProbabilityExponents = {2, 4, 6, 7, 8};
    s.long_term.ProbabilityOn = kTrueWord;
    s.dump.ExceedanceProbabilities = kTrueWord;
    s.dump.LevelCount = 11;
    s.dump_units = {31, 89, 32};
    s.DumpFileName.assign("TARVIKDmp.lis");
    s.vtf.vtfOn = kTrueWord;
    s.vtf.fileName.assign("Tarvik.vtf");
    s.vtf.longTermParameters.assign("MAX STRESS", 0);
    s.results_directories = {3, 4, 5, 6, 7, 8, 9, 10, 11, 11};
    s.program_name.assign("TARVIK");
    s.program_title.assign("Postprocessor for stochastic fatigue ");
    return s;
}

// Adds nothing to ModelDatabase; the derived name gives the test that needs a real database a
// suite of its own.
class RunStateSave : public fatigue_test::ModelDatabase {};

}  // namespace

TEST(RunStateSlots, FieldsLieAtTheSlotsOfTheSavedFormat) {
    // The first slot is counted from 1, as in the saved format, while the arrays of SavedRunState
    // are indexed from 0. The text slots are counted in whole texts, not in characters.
    struct Case {
        const char* field;
        SlotBlock block;
        std::int32_t first;
        std::int32_t count;
    };
    // Several ranges abut, so a wrong count would make two fields overlap: ELTYPE fills 34 to 43,
    // census_data 44 to 296 and ELTCNT 297 to 306.
    const Case cases[] = {
        {"WBLOPT", SlotBlock::Integer, 1, 1},         {"NCOMP", SlotBlock::Integer, 3, 1},
        {"NSPEXP", SlotBlock::Integer, 26, 1},        {"stress_range_exponents", SlotBlock::Integer, 28, 5},
        {"NELTYP", SlotBlock::Integer, 33, 1},        {"ELTYPE", SlotBlock::Integer, 34, 10},
        {"census_data", SlotBlock::Integer, 44, 253}, {"ELTCNT", SlotBlock::Integer, 297, 10},
        {"results_directories.PCS", SlotBlock::Integer, 328, 1},
        {"results_directories.STA", SlotBlock::Integer, 336, 1},
        {"CURREC", SlotBlock::Integer, 382, 1},       {"NRUNEL", SlotBlock::Integer, 383, 1},
        {"NRUNHS", SlotBlock::Integer, 384, 1},       {"KeptComponents", SlotBlock::Integer, 406, 10},
        {"RUNCPU", SlotBlock::Real, 13, 1},           {"SAVRES", SlotBlock::Logical, 10, 1},
        {"SPEXOK", SlotBlock::Logical, 40, 1},        {"SPEXON", SlotBlock::Logical, 85, 1},
        {"LTSON", SlotBlock::Logical, 91, 1},         {"ELTBLK", SlotBlock::Text, 7, 10},
        {"LTCNAM", SlotBlock::Text, 69, 10},
    };
    for (const Case& c : cases) {
        const SaveSlot* s = find_save_slot(c.field);
        // This must be an assertion that stops the test, because the next lines read through the
        // pointer.
        ASSERT_NE(s, nullptr) << c.field;
        EXPECT_EQ(s->block, c.block) << c.field;
        EXPECT_EQ(s->first, c.first) << c.field;
        EXPECT_EQ(s->count, c.count) << c.field;
    }
    // A block name takes 20 characters although a text slot is 72 wide.
    EXPECT_EQ(find_save_slot("ELTBLK")->text_length, 20);
    EXPECT_EQ(find_save_slot("no such field"), nullptr);
}

TEST(RunStateSlots, PackingKeepsTheLogicalConventionAndTheFixedSlots) {
    RunStateCommon s = sample_state();
    SavedRunState saved;
    pack_run_state(s, 25.0f, saved);
    // The four sizes are the integers, reals, logicals and texts, in that order; the restoring
    // step below relies on the third being the logicals.
    EXPECT_EQ(saved.irz, (std::array<std::int32_t, 4>{440, 44, 108, 100}));
    EXPECT_EQ(saved.lrs[10 - 1], 0);   // SAVRES true
    EXPECT_EQ(saved.lrs[40 - 1], 1);   // SPEXOK false
    EXPECT_EQ(saved.lrs[8 - 1], 1);    // always false
    EXPECT_EQ(saved.lrs[16 - 1], 1);   // a slot no switch fills
    EXPECT_EQ(saved.lrs[65 - 1], 0);   // the exceedance-probability word of the dump options
    EXPECT_EQ(saved.irs[2 - 1], 3);    // a hot-spot run saves its hot-spot count
    EXPECT_EQ(saved.irs[4 - 1], 418);
    EXPECT_EQ(saved.irs[5 - 1], 1);    // logical 16 is false
    EXPECT_EQ(saved.irs[25 - 1], 1);   // WBLOPT again
    // The second copy starts with the number of components, 2, at slot 418, the number that slot 4
    // holds. The components follow, so the second one, 9, is at slot 420.
    EXPECT_EQ(saved.irs[418 - 1], 2);  // the second copy of the kept components
    EXPECT_EQ(saved.irs[420 - 1], 9);
    EXPECT_EQ(saved.rrs[43 - 1], 25.0f);
    // Text slot n starts at character (n - 1) * 72. LTCNAM begins at slot 69, so its first name is
    // at 68 * 72 and its tenth, in slot 78, at 77 * 72.
    EXPECT_EQ(std::string(saved.trs.data() + 68 * 72, 3), "Sp1");
    EXPECT_EQ(std::string(saved.trs.data() + 77 * 72, 3), "Sp3");
    EXPECT_EQ(std::string(saved.trs.data() + 7 * 72, 20), "Thick shell block   ");
    s.CHKKND.assign("ELEMENT ");
    // Packing into the same buffer again must overwrite slot 2: an element run stores NRUNEL, 12,
    // where the hot-spot run stored 3.
    pack_run_state(s, 25.0f, saved);
    EXPECT_EQ(saved.irs[2 - 1], 12);

    // Restoring: 1 is false, any other value true; slots past the saved sizes stay.
    saved.lrs[10 - 1] = 2;
    saved.lrs[85 - 1] = 1;
    RunStateCommon restored;
    // Set to true beforehand so that an ignored slot can be told from a restored one: slot 91 will
    // hold 1, which would turn the switch off if it were read.
    restored.LTSON = true;
    saved.irz[2] = 90;  // logical 91 was not saved
    saved.lrs[91 - 1] = 1;
    unpack_run_state(saved, restored);
    EXPECT_TRUE(restored.SAVRES);
    EXPECT_FALSE(restored.SPEXON);
    EXPECT_TRUE(restored.LTSON);
    EXPECT_EQ(restored.CURREC, 4711);
    EXPECT_EQ(restored.saved_sizes[2], 90);
}

TEST_F(RunStateSave, StateSavedInARunRecordReadsBackUnchanged) {
    create_common_directory(false);
    create_superelement_directory(2);
    enter(2);
    std::int32_t t = 0, irs = 0, rrs = 0, lrs = 0, trs = 0, irz = 0, k = 0, st = 0;
    RQFNAM("RUN.IRS", t, irs, k, st);
    RQFNAM("RUN.RRS", t, rrs, k, st);
    RQFNAM("RUN.LRS", t, lrs, k, st);
    RQFNAM("RUN.TRS", t, trs, k, st);
    RQFNAM("RUN.IRZ", t, irz, k, st);
    ASSERT_EQ(st, 0);
    // The integer field has a variable length, so its room is fixed here when the record is
    // created.
    const std::int32_t sizes[1] = {kSavedIntegerRoom}, fields[1] = {irs};
    std::int32_t record = 0;
    DEVREC(t, 1, sizes, fields, record, st);
    ASSERT_EQ(st, 0);

    SavedRunState saved;
    pack_run_state(sample_state(), 20.0f, saved);
    // Every logical and text slot of the fields carries a value of its own.
    for (std::size_t i = 108; i < saved.lrs.size(); ++i) saved.lrs[i] = static_cast<std::int32_t>(i);
    // Marks the last character of each 72-character slot, so that a text cut short or shifted in
    // storage is noticed. The letters repeat after 26 slots.
    for (std::size_t i = 0; i < 100; ++i) saved.trs[i * 72 + 71] = static_cast<char>('A' + i % 26);
    std::int32_t n = 4;
    RQXIA1(storage::JPUT, t, record, irz, saved.irz, 4, n);
    // The count is passed through a variable that the reading calls change, so it is set afresh
    // before each write.
    n = kSavedIntegers;
    RQXIA1(storage::JPUT, t, record, irs, std::span(saved.irs).first(kSavedIntegers), kSavedIntegers, n);
    n = kRealCapacity;
    RQXRA1(storage::JPUT, t, record, rrs, saved.rrs, kRealCapacity, n);
    n = kLogicalCapacity;
    RQXIA1(storage::JPUT, t, record, lrs, saved.lrs, kLogicalCapacity, n);
    std::int32_t ntexts = kTextCapacity, length = kTextLength;
    RQXCA1(storage::JPUT, t, record, trs, storage::TextArray{saved.trs, kTextLength}, kTextCapacity, ntexts, length);

    SavedRunState read;
    // The fill differs from what was written, so integers that the read fails to deliver cannot
    // pass as equal by chance.
    read.irs.fill(-1);
    n = 0;
    RQXIA1(storage::JGET, t, record, irz, read.irz, 4, n);
    // The room offered is the larger work size, yet the count that comes back must be the number
    // of integers written.
    RQXIA1(storage::JGET, t, record, irs, read.irs, kSavedIntegerWork, n);
    EXPECT_EQ(n, kSavedIntegers);
    RQXRA1(storage::JGET, t, record, rrs, read.rrs, kRealCapacity, n);
    RQXIA1(storage::JGET, t, record, lrs, read.lrs, kLogicalCapacity, n);
    EXPECT_EQ(n, kLogicalCapacity);
    RQXCA1(storage::JGET, t, record, trs, storage::TextArray{read.trs, kTextLength}, kTextCapacity, ntexts, length);
    EXPECT_EQ(ntexts, kTextCapacity);
    EXPECT_EQ(read.irz, saved.irz);
    // Compares just the stored part, since the array is longer than what was written and its tail
    // still holds the fill.
    EXPECT_TRUE(std::equal(saved.irs.begin(), saved.irs.begin() + kSavedIntegers, read.irs.begin()));
    EXPECT_EQ(read.rrs, saved.rrs);
    EXPECT_EQ(read.lrs, saved.lrs);
    EXPECT_EQ(read.trs, saved.trs);

    RunStateCommon restored;
    unpack_run_state(read, restored);
    SavedRunState again;
    // Packing the restored state again checks the fields without listing them: a field lost in
    // unpacking changes its slot. The separate real argument must be 20 again, or the real arrays
    // would differ.
    pack_run_state(restored, 20.0f, again);
    // The marks have no field in the run state, so they do not survive unpacking and are put back
    // before the arrays are compared.
    for (std::size_t i = 108; i < again.lrs.size(); ++i) again.lrs[i] = static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < 100; ++i) again.trs[i * 72 + 71] = static_cast<char>('A' + i % 26);
    EXPECT_EQ(again.irs, saved.irs);
    EXPECT_EQ(again.rrs, saved.rrs);
    EXPECT_EQ(again.lrs, saved.lrs);
    EXPECT_EQ(again.trs, saved.trs);
    EXPECT_EQ(restored.RUNNAM.view(), "   RUN01");
    // The view includes the padding of the fixed-length text, so the comparison is limited to the
    // 17 characters of the name.
    EXPECT_EQ(restored.ELTBLK.view(1).substr(0, 17), "Thick shell block");
    EXPECT_EQ(restored.census_data[252], 77);
    EXPECT_EQ(restored.long_term.ReturnPeriods[4], 50.0f);
    EXPECT_TRUE(is_on(restored.vtf.vtfOn));
    EXPECT_EQ(restored.dump_units.exceedance, 89);
}
