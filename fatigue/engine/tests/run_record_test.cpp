// fatigue/engine/tests/run_record_test.cpp
//
// The RUN record of a fatigue run and the saved copy of the run state in it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/tests/engine_fixture.hpp"
#include "fatigue/model/census.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/records.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using engine_test::EngineDatabase;
using fatigue::RunStateCommon;
using fatigue::SaveSlot;
using fatigue::SlotBlock;

// Shared ground for the tests below: each starts on the database the base fixture opens, with the
// run table looked up once into t_. Tests write a run with put_run, change the shared run state
// through fatigue::run_state(), save or restore it with TVRESV or TVRUNR, and read the raw record
// back with integers.
class RunRecord : public EngineDatabase {
protected:
    void SetUp() override {
        EngineDatabase::SetUp();
        enter(2);
        t_ = table_of("RUN.NAM");
    }
    // The census test binds callbacks that hold references to its own local variables. Both hooks
    // are emptied here so that no later run record is written through references to variables that
    // are gone.
    void TearDown() override {
        fatigue::bind_census_member_walk({});
        fatigue::bind_census_member_list({});
        EngineDatabase::TearDown();
    }
    // A run record written by TVRUNR "PUT" with fixed arguments.
    std::int32_t put_run(const std::string& name, std::int32_t& status) {
        // The arguments are fixed-width text, each padded to its own length: 8 for the name, 72
        // for the description. The GET calls below pass buffers of the same widths.
        std::string nm = storage::padded_text(name, 8), text = storage::padded_text("First run", 72);
        std::string points = storage::padded_text("ELEMENTS", 15), check = storage::padded_text("STOCHASTIC", 20);
        std::string type = storage::padded_text("FATIGUE", 16), lsn(16, ' '), method = storage::padded_text("CLOSED", 20);
        // Four names of 20 characters in one 80-character string: PM at offset 0, JONSWAP at
        // offset 20, and the last two blank.
        std::string spectra = storage::padded_text("PM", 20) + storage::padded_text("JONSWAP", 20) + std::string(40, ' ');
        std::string crs = storage::padded_text("GLOBAL", 72);
        float threshold = 0.25f, life = 20.0f, dfc = 1.0f;
        // The settings come from two places: these arguments and the current run state, such as
        // CHKKND or WBLOPT. A test that wants its own state values in the record must set them
        // before calling put_run.
        TVRUNR("PUT", nm, text, points, check, type, lsn, threshold, method, spectra, life, crs, dfc, status);
        return fatigue::run_state().CURREC;
    }
    // Reads the first n integers of one array field straight from the record, so a test sees what
    // is stored and not what the run state holds. It enters 2 again itself and can follow a TV
    // routine directly.
    std::vector<std::int32_t> integers(const std::string& f, std::int32_t rec, std::int32_t n) {
        enter(2);
        std::vector<std::int32_t> v(static_cast<std::size_t>(n));
        std::int32_t nval = 0;
        RQXIA1(storage::JGET, t_, rec, field_of(f), v, n, nval);
        return v;
    }
    std::int32_t t_ = 0;
};

// Gives every saved field a value of its own, slot by slot.
void fill_distinct(RunStateCommon& s) {
    for (const SaveSlot& slot : fatigue::save_slots()) {
        for (std::int32_t k = 0; k < slot.count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            // Within a block the value is unique as long as a slot has at most 1000 elements,
            // because first moves it by 1000. For example first 10 and k 1 give 10002, plus 100000
            // times the block number.
            const std::int32_t code = 1000 * slot.first + k + 1 + 100000 * static_cast<std::int32_t>(slot.block);
            switch (slot.block) {
                case SlotBlock::Integer: slot.words(s)[i] = code; break;
                // The added half keeps the value from being whole, so a real that passed through
                // an integer on the way would not compare equal.
                case SlotBlock::Real: slot.reals(s)[i] = 0.5f + static_cast<float>(code); break;
                case SlotBlock::Logical:
                    // A logical has only two values, so they alternate with position and a shift
                    // by one slot shows up. Slots without a flags accessor are kept as integer
                    // words and need logical_word to encode the truth value.
                    if (slot.flags) slot.flags(s)[i] = (slot.first + k) % 2 == 0;
                    else slot.words(s)[i] = fatigue::logical_word((slot.first + k) % 2 == 0);
                    break;
                // The elements lie end to end, element i starting at i * n. Each begins one letter
                // later than the one before: with first 3, element 0 reads DEF... and element 1
                // reads EFG...
                case SlotBlock::Text: {
                    auto t = slot.texts(s);
                    const auto n = static_cast<std::size_t>(slot.text_length);
                    for (std::size_t c = 0; c < n; ++c)
                        t[i * n + c] = static_cast<char>('A' + (slot.first + k + static_cast<std::int32_t>(c)) % 26);
                    break;
                }
            }
        }
    }
}

TEST_F(RunRecord, EverySavedSlotComesBackFromTheRecord) {
    std::int32_t st = 0;
    const std::int32_t rec = put_run("R1", st);
    ASSERT_EQ(st, 0);
    ASSERT_GT(rec, 0);
    auto expected = std::make_unique<RunStateCommon>(fatigue::run_state());
    // Kept from before the fill, since the fields that the record supplies itself must be compared
    // with what put_run wrote.
    const RunStateCommon as_written = *expected;
    fill_distinct(*expected);
    fatigue::run_state() = *expected;
    // The run's address, name, check kind and shell side are saved as the record has
    // them, whatever run the state selected last (its distinct values here).
    expected->CURREC = rec;
    // The run state holds the name right-justified in eight characters, unlike the left-justified
    // argument of TVRUNR.
    expected->RUNNAM.assign("      R1");
    expected->CHKKND = as_written.CHKKND;
    expected->CHKSID = as_written.CHKSID;
    TVRESV("PUT", rec, st);
    ASSERT_EQ(st, 0);
    // Without the reset, a restore that did nothing would still find the expected values in place.
    // The mixed-case option in the next call also shows that case does not matter.
    fatigue::reset_run_state();
    TVRESV("Get", rec, st);
    ASSERT_EQ(st, 0);
    auto& got = fatigue::run_state();
    for (const SaveSlot& slot : fatigue::save_slots()) {
        SCOPED_TRACE(std::string(slot.field));
        for (std::int32_t k = 0; k < slot.count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            switch (slot.block) {
                case SlotBlock::Integer: EXPECT_EQ(slot.words(got)[i], slot.words(*expected)[i]); break;
                case SlotBlock::Real: EXPECT_EQ(slot.reals(got)[i], slot.reals(*expected)[i]); break;
                case SlotBlock::Logical:
                    if (slot.flags) EXPECT_EQ(slot.flags(got)[i], slot.flags(*expected)[i]);
                    else EXPECT_EQ(slot.words(got)[i], slot.words(*expected)[i]);
                    break;
                case SlotBlock::Text: {
                    const auto n = static_cast<std::size_t>(slot.text_length);
                    // The text slots are one flat character array, so each element is cut out by
                    // its offset and compared whole.
                    const std::string a(slot.texts(got).data() + i * n, n), b(slot.texts(*expected).data() + i * n, n);
                    EXPECT_EQ(a, b);
                    break;
                }
            }
        }
    }
    // RUN.IRZ holds the block sizes. The first three are the lengths the other tests use for
    // RUN.IRS (440), RUN.RRS (44) and RUN.LRS (108).
    const std::vector<std::int32_t> irz = integers("RUN.IRZ", rec, 4);
    EXPECT_EQ(irz, (std::vector<std::int32_t>{440, 44, 108, 100}));
}

// A state saved again unchanged writes nothing into its record (a session that only
// reads runs leaves them as they were); a changed definition is written; a record of
// a deleted run is not written; and each save or restore names the record the state
// belongs to, which FILE EXIT saves into.
TEST_F(RunRecord, ASavedStateIsWrittenOnlyWhenItChangedAndOnlyIntoItsOwnRecord) {
    std::int32_t st = 0;
    const std::int32_t first = put_run("R1", st);
    const std::int32_t second = put_run("R2", st);
    ASSERT_GT(first, 0);
    auto& s = fatigue::run_state();
    // Writing a run already saves its state, so the state belongs to the run written last.
    EXPECT_EQ(s.saved_record, second);
    enter(2);
    // The change stamp is the baseline: it stays equal when nothing in the table is written and
    // grows when something is.
    const std::uint64_t stamp = storage::table_change_stamp(t_);
    TVRESV("PUT", second, st);
    enter(2);
    EXPECT_EQ(storage::table_change_stamp(t_), stamp) << "an unchanged state writes nothing";
    s.WBLOPT = 1;
    TVRESV("PUT", second, st);
    enter(2);
    EXPECT_GT(storage::table_change_stamp(t_), stamp) << "a changed definition is written";
    // WBLOPT is the first saved integer, so the new value appears at index 0 of RUN.IRS.
    EXPECT_EQ(integers("RUN.IRS", second, 1)[0], 1);
    // The first run's record keeps its own name, whatever run the state names.
    s.RUNNAM.assign("      R2");
    TVRESV("PUT", first, st);
    EXPECT_EQ(s.saved_record, first);
    TVRESV("GET", first, st);
    EXPECT_EQ(std::string(s.RUNNAM.view()), "      R1");
    EXPECT_EQ(s.CURREC, first);
    // A record no longer there is not written.
    enter(2);
    DEDELV(t_, second);
    // Taken after the delete, so that only a write by the save that follows could move it.
    const std::uint64_t after_delete = storage::table_change_stamp(t_);
    TVRESV("PUT", second, st);
    enter(2);
    EXPECT_EQ(storage::table_change_stamp(t_), after_delete);
}

TEST_F(RunRecord, SavesLogicalsInvertedAndRestoresAnyOtherValueAsTrue) {
    std::int32_t st = 0;
    const std::int32_t rec = put_run("R1", st);
    auto& s = fatigue::run_state();
    // Slots count from 1 and the vector from 0, so slot 10 is lrs[9]. True is stored as 0 and
    // false as 1, which gives lrs[9] = 0 and lrs[10] = 1 below.
    s.SAVRES = true;  // logical slot 10
    s.WNLON = false;  // logical slot 11
    // This value is not a field set through s, yet it is saved with the state, as real slot 43
    // (rrs[42]).
    HXCHRC("FATIGUE LIFE", 25.0f);
    TVRESV("PUT", rec, st);
    std::vector<std::int32_t> lrs = integers("RUN.LRS", rec, 108);
    EXPECT_EQ(lrs[9], 0);
    EXPECT_EQ(lrs[10], 1);
    EXPECT_EQ(lrs[7], 1);  // always false
    enter(2);
    std::vector<float> rrs(44);
    std::int32_t nval = 0;
    RQXRA1(storage::JGET, t_, rec, field_of("RUN.RRS"), rrs, 44, nval);
    EXPECT_EQ(rrs[42], 25.0f);
    const std::vector<std::int32_t> irs = integers("RUN.IRS", rec, 5);
    EXPECT_EQ(irs[3], 418);
    // A slot holding 2 (not written by this program) restores true.
    lrs[10] = 2;
    std::int32_t n = 108;
    RQXIA1(storage::JPUT, t_, rec, field_of("RUN.LRS"), lrs, 108, n);
    // Both are made false first, so a true afterwards can only come from the record: SAVRES from
    // its stored 0, WNLON from the 2.
    s.WNLON = false;
    s.SAVRES = false;
    TVRESV("GET", rec, st);
    EXPECT_TRUE(s.WNLON);
    EXPECT_TRUE(s.SAVRES);
}

TEST_F(RunRecord, WritesAndReadsTheRunSettings) {
    auto& s = fatigue::run_state();
    // These fields are not arguments of TVRUNR. PUT takes them from the run state and GET puts
    // them back there.
    s.CHKKND.assign("ELEMENT");
    s.CHKSID.assign("TOP");
    s.WBLOPT = 2;
    s.NSPEXP = 3;
    s.stress_range_exponents = {2, 4, 0, 0, 0};
    std::int32_t st = 0;
    const std::int32_t rec = put_run("R7", st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(s.NRUNS, 1);
    fatigue::reset_run_state();
    std::string nm = storage::padded_text("R7", 8), text(72, ' '), points(15, ' '), check(20, ' '), type(16, ' ');
    // The x characters make sure that a blank result was written by GET and not left over from the
    // call.
    std::string lsn(16, 'x'), method(20, ' '), spectra(80, ' '), crs(72, ' ');
    float threshold = 0, life = 0, dfc = 0;
    // Stale values that GET has to replace: the count must come from the record, not from this 5.
    s.SPEXON = true;
    s.NSPEXP = 5;
    TVRUNR("GET", nm, text, points, check, type, lsn, threshold, method, spectra, life, crs, dfc, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(s.CURREC, rec);
    EXPECT_EQ(trim(text), "First run");
    EXPECT_EQ(trim(points), "ELEMENTS");
    EXPECT_EQ(trim(check), "STOCHASTIC");
    EXPECT_EQ(trim(type), "FATIGUE");
    EXPECT_EQ(trim(lsn), "");
    EXPECT_EQ(trim(method), "CLOSED");
    EXPECT_EQ(trim(spectra.substr(20, 20)), "JONSWAP");
    EXPECT_EQ(trim(crs), "GLOBAL");
    EXPECT_EQ(threshold, 0.25f);
    EXPECT_EQ(life, 20.0f);
    EXPECT_EQ(dfc, 1.0f);
    EXPECT_EQ(s.WBLOPT, 2);
    EXPECT_EQ(trim(s.CHKKND.view()), "ELEMENT");
    EXPECT_EQ(trim(s.CHKSID.view()), "TOP");
    // The exponents: cut to the leading positive ones.
    EXPECT_TRUE(s.SPEXOK);
    // The run was written with a count of 3 and exponents 2, 4, 0. The third is not positive, so
    // the count becomes 2.
    EXPECT_EQ(s.NSPEXP, 2);
    // A name without a record leaves the arguments alone.
    nm = storage::padded_text("NOSUCH", 8);
    TVRUNR("GET", nm, text, points, check, type, lsn, threshold, method, spectra, life, crs, dfc, st);
    // Status 1 reports the unknown name, and text still holds what the earlier GET returned.
    EXPECT_EQ(st, 1);
    EXPECT_EQ(trim(text), "First run");
}

TEST_F(RunRecord, CountsBlocksOfTheCheckedObjects) {
    struct Case {
        const char* kind;
        std::int32_t n, blocks;
    };
    // A block holds up to 5000 objects and a started block counts as one: 5000 gives 1, 5001 gives
    // 2, 10001 gives 3, and an empty list gives 0.
    const Case cases[] = {{"ELEMENT", 0, 0}, {"ELEMENT", 1, 1}, {"HOTSPOT", 5000, 1}, {"HOTSPOT", 5001, 2},
                          {"ELEMENT", 10001, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n));
        fatigue::reset_run_state();
        auto& s = fatigue::run_state();
        // The kind must be set before put_run, which saves it. On GET it decides whether the count
        // lands in NRUNHS or NRUNEL.
        s.CHKKND.assign(c.kind);
        std::int32_t st = 0;
        char key[12];
        std::snprintf(key, sizeof key, "B%d", c.n);
        const std::string name = key;
        const std::int32_t rec = put_run(name, st);
        std::vector<std::int32_t> values(static_cast<std::size_t>(c.n), 7);
        TVRUNT(std::string(c.kind) == "HOTSPOT" ? "HOT" : "MEM", rec, c.n, values);
        TVRUNT("XYZ", rec, c.n, values);  // any other kind does nothing
        std::string nm = storage::padded_text(name, 8), text(72, ' '), points(15, ' '), check(20, ' '), type(16, ' ');
        std::string lsn(16, ' '), method(20, ' '), spectra(80, ' '), crs(72, ' ');
        float threshold = 0, life = 0, dfc = 0;
        TVRUNR("GET", nm, text, points, check, type, lsn, threshold, method, spectra, life, crs, dfc, st);
        EXPECT_EQ(s.NRUNBK, c.blocks);
        EXPECT_EQ(std::string(c.kind) == "HOTSPOT" ? s.NRUNHS : s.NRUNEL, c.n);
        enter(2);
        // The list with the unknown kind must not end up in another array of the record, so
        // RUN.LCS stays empty.
        EXPECT_EQ(TVIntArrayLength(t_, rec, field_of("RUN.LCS")), 0);
    }
}

TEST_F(RunRecord, ReportsAWorkArrayThatCannotBeAllocated) {
    std::int32_t st = 0;
    const std::int32_t rec = put_run("R1", st);
    const std::vector<std::int32_t> before = integers("RUN.IRS", rec, 440);
    // A changed value, so the save has something to write; had any of it reached the record, the
    // comparison at the end would fail.
    fatigue::run_state().WBLOPT = 99;
    // With 0 the next work array allocation fails. The -1 after the save lifts this again before
    // the record is read back.
    fatigue::fail_work_array_allocation_after(0);
    TVRESV("PUT", rec, st);
    fatigue::fail_work_array_allocation_after(-1);
    EXPECT_EQ(st, -6);
    EXPECT_TRUE(said("/TVRESV/ ERROR IN MEMORY ALLOCATION"));
    EXPECT_EQ(integers("RUN.IRS", rec, 440), before);
}

TEST_F(RunRecord, TheCensusAppendsTheSelectedMembersToTheNewRun) {
    enter(2);
    std::int32_t t = table_of("MEM.TYP");
    std::vector<std::int32_t> members;
    // Two members of type 24, one of 28 and one of 15. The census takes the first three and leaves
    // out type 15, hence 2 types and 3 members below.
    for (std::int32_t type : {24, 24, 28, 15}) {
        const std::int32_t sizes[1] = {1}, ids[1] = {field_of("MEM.CON")};
        std::int32_t rec = 0, ierr = 0;
        RQRECV(t, 1, sizes, ids, rec, ierr);
        ASSERT_EQ(ierr, 0);
        RQXI1(storage::JPUT, t, rec, field_of("MEM.TYP"), type);
        members.push_back(rec);
    }
    std::size_t cursor = 0;
    // The walk has three callbacks: start rewinds the cursor, next hands out one record at a time
    // and then -1 for the end, and finish has nothing to do. They use cursor and members by
    // reference.
    fatigue::bind_census_member_walk(fatigue::MemberWalk{
        [&](std::string_view, std::int32_t& first) {
            cursor = 0;
            first = 0;
        },
        [&](std::int32_t& record) { record = cursor < members.size() ? members[cursor++] : -1; }, [] {}});
    // Walk and list must both be bound before put_run, because the census runs while the new run
    // is written. The list callback stores the selected members in RUN.MEM.
    fatigue::bind_census_member_list(fatigue::append_run_members);
    std::int32_t st = 0;
    const std::int32_t rec = put_run("R1", st);
    ASSERT_EQ(st, 0);
    auto& s = fatigue::run_state();
    EXPECT_EQ(s.NELTYP, 2);
    enter(2);
    EXPECT_EQ(TVIntArrayLength(t_, rec, field_of("RUN.MEM")), 3);
    // The census is saved with the run state and read back by TVRUNR "GET".
    fatigue::reset_run_state();
    std::string nm = storage::padded_text("R1", 8), text(72, ' '), points(15, ' '), check(20, ' '), type(16, ' ');
    std::string lsn(16, ' '), method(20, ' '), spectra(80, ' '), crs(72, ' ');
    float threshold = 0, life = 0, dfc = 0;
    TVRUNR("GET", nm, text, points, check, type, lsn, threshold, method, spectra, life, crs, dfc, st);
    EXPECT_EQ(s.NELTYP, 2);
    EXPECT_EQ(s.ELTYPE[0], 24);
    // Types and counts share an index: entry 0 is type 24 with 2 members, entry 1 the single
    // member of type 28. Together they make NRUNEL 3, which fits in one block.
    EXPECT_EQ(s.ELTCNT[0], 2);
    EXPECT_EQ(s.ELTCNT[1], 1);
    EXPECT_EQ(s.NRUNEL, 3);
    EXPECT_EQ(s.NRUNBK, 1);
    EXPECT_NE(trim(s.ELTBLK.view(0)), "");
}

}  // namespace
