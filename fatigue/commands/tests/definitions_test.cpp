// fatigue/commands/tests/definitions_test.cpp
//
// The definition commands called as the toolkit calls them, with their dialog values
// put directly, on a transferred generated model: what the shell constants, the
// long-term, static-load-case, time-history-time and dump definitions store in the
// settings and the run state, and that every refusal leaves both as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "fatigue/commands/check_type_settings.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/deletion_commands.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/long_term_distributions.hpp"
#include "fatigue/model/stress_block_tables.hpp"
#include "fatigue/commands/dump_definition.hpp"
#include "fatigue/commands/load_case_definitions.hpp"
#include "fatigue/commands/long_term_definitions.hpp"
#include "fatigue/commands/shell_constants.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Runs the definition commands against a fresh transferred model for each test. The helpers put
// dialog values, call a command by its action code and read the stored settings back. An ASSERT
// inside a helper leaves that helper alone: the failure is recorded, but the calling test goes on.
class Definitions : public fatigue_test::TransferredModel {
protected:
    // The run state, the kept shell and dump values and the time series live outside the fixture
    // object, so they are reset here; otherwise a value kept by one test would reach the next. The
    // base class goes first, and the model is loaded after the resets.
    void SetUp() override {
        TransferredModel::SetUp();
        fatigue::reset_run_state();
        fatigue_commands::reset_shell_constants();
        fatigue_commands::reset_dump_definition();
        fatigue::wave_direction_data().time_series.release();
        load(default_options());
        enter(2);
    }
    // Released here as well, because a failed ASSERT can end a test before it reaches its own
    // release.
    void TearDown() override {
        fatigue::wave_direction_data().time_series.release();
        TransferredModel::TearDown();
    }
    // The item is cleared before the text goes in. Tests also use this to put a text where a
    // command reads a number, such as "x" under Prob, to make the read fail.
    static void put_text(std::string_view key, std::string_view value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPTXT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void put_alt(std::string_view key, std::string_view value) {
        std::int32_t st = 0;
        XSPALT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void put_real(std::string_view key, float value) {
        std::int32_t st = 0;
        XSPREA(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void put_int(std::string_view key, std::int32_t value) {
        std::int32_t st = 0;
        XSPINT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void put_ints(std::string_view key, std::vector<std::int32_t> values) {
        std::int32_t st = 0, nout = 0;
        XSPIVC(key, values, static_cast<std::int32_t>(values.size()), nout, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void put_reals(std::string_view key, std::vector<float> values) {
        std::int32_t st = 0, nout = 0;
        XSPRVC(key, values, static_cast<std::int32_t>(values.size()), nout, st);
        ASSERT_EQ(st, 0) << key;
    }
    // Reads at most 24 values, the full length of SHELL SCF (4 groups of 6). The count is clamped
    // because it serves as an iterator offset: a negative or larger one would leave the array.
    static std::vector<float> reals(std::string_view key) {
        std::array<float, 24> v{};
        std::int32_t n = 0, more = 0;
        HXGERA(key, 24, 1, n, v, more);
        return std::vector<float>(v.begin(), v.begin() + std::clamp(n, 0, 24));
    }
    // The buffer is 72 blanks wide and trimmed afterwards, so tests compare with plain names and
    // need not know the stored width.
    static std::string text(std::string_view key) {
        std::string v(72, ' ');
        HXGETC(key, v);
        return fatigue_commands::trimmed(v);
    }
    static float real(std::string_view key) {
        float v = 0;
        HXGERC(key, v);
        return v;
    }
    // The status starts at -9, a value no test expects, so a routine that returns without setting
    // it fails the comparison with 0 or 1.
    static std::int32_t call(void (*routine)(std::string_view, std::int32_t&), std::string_view action) {
        std::int32_t st = -9;
        routine(action, st);
        return st;
    }
    // The shell dialog as its update leaves it, with new factors.
    void shell_dialog(std::string_view curve, float factor) {
        // The update comes first and fills the dialog; the values below are then put over it.
        // Items not put here, such as SFailCr and SFatAcc, stay as the update left them, so a test
        // that wants another value puts it after this call.
        EXPECT_EQ(call(TVSDEF, "Def+Shl+Fat+Upd"), 0);
        put_real("SFat", 40.0f);
        put_text("SDSN", curve);
        for (const char* k : {"Kg", "Kw", "Kte", "Kta", "Kn"}) put_real(k, factor);
        put_real("UniLF", 2.5f);
        put_real("StrFac", 3.0f);
    }
};

// Each group of six holds the product first and then the five factors, with Kn last. Four factors
// of 2 and a Kn raised from 0 to 1 give 2 * 2 * 2 * 2 * 1 = 16, so a group reads 16, 2, 2, 2, 2,
// 1, and four equal groups fill the 24 values.
TEST_F(Definitions, ShellFactorsAreStoredFourTimesWithTheirProduct) {
    shell_dialog("ZRVC-III", 2.0f);
    put_real("Kn", 0.0f);  // 0 or less becomes 1.0
    EXPECT_EQ(call(TVSDEF, "Def+Shl+Fat+Acc"), 0);
    const auto scf = reals("SHELL SCF");
    ASSERT_EQ(scf.size(), 24u);
    for (std::size_t g = 0; g < 4; ++g) {
        const std::vector<float> group(scf.begin() + 6 * g, scf.begin() + 6 * g + 6);
        EXPECT_EQ(group, (std::vector<float>{16, 2, 2, 2, 2, 1})) << g;
    }
    EXPECT_EQ(text("DEFAULT SN CURVE"), "ZRVC-III");
    EXPECT_TRUE(shown("Default SN curve set to: ZRVC-III"));
    EXPECT_FLOAT_EQ(real("UNIT LEN FACTOR"), 2.5f);
    EXPECT_FLOAT_EQ(real("FATIGUE LIFE"), 40.0f);
}

// Three refusals with different grounds: a run that does not exist, a run of another kind, and an
// unknown S-N curve. The dialog carries new factors, life and unit length in each case, so a
// setting written before the refused check would show up as a difference.
TEST_F(Definitions, RefusedShellConstantsWriteNoSetting) {
    struct Case {
        const char* run;
        const char* curve;
        const char* message;
    };
    // A run record that is not a fatigue run.
    std::int32_t rt = 0;
    // The first call also hands back the RUN table's number in rt, which the record calls below
    // need.
    const std::int32_t fnam = fatigue_test::field_id("RUN.NAM", &rt), ftyp = fatigue_test::field_id("RUN.TYP");
    ASSERT_GT(fnam, 0);
    const std::array<std::int32_t, 1> sizes{1}, fields{fatigue_test::field_id("RUN.IRS")};
    std::int32_t rec = storage::JNOADR, st = 0;
    RQRECV(rt, 1, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    // The name is right-adjusted in 8 characters, as the run lookup expects it: three blanks and
    // the five letters of CHECK. The kind fills its 16 characters with blanks on the right.
    std::string name = "   CHECK", kind = "YIELD           ";
    std::int32_t n = 8;
    RQXC1(storage::JPUT, rt, rec, fnam, name, n);
    // The length is passed through a variable and has to change from 8 to 16 here, since the kind
    // is twice as wide as the name.
    n = 16;
    RQXC1(storage::JPUT, rt, rec, ftyp, kind, n);
    // The third case names the run NONE, which is accepted as no accumulate run, so the refusal
    // can come from the curve alone.
    for (const Case& c : {Case{"GHOST", "ZRVC-III", "exist. Accumulate fatigue run is"},
                          Case{"CHECK", "ZRVC-III", "run, not a FATIGUE run. Accumulate"},
                          Case{"NONE", "NOSUCH", "SN curve NOSUCH does not exist."}}) {
        SCOPED_TRACE(c.run);
        // Read before the dialog is updated, so the comparison covers the update as well as the
        // refused accept.
        const auto before = std::vector<std::string>{text("DEFAULT SN CURVE"), text("ACCUMULATE FATIGUE RUN")};
        const auto scf_before = reals("SHELL SCF");
        const float life = real("FATIGUE LIFE"), unit = real("UNIT LEN FACTOR");
        shell_dialog(c.curve, 3.0f);
        put_text("SFatAcc", c.run);
        // Messages gather in shown_; without clearing it, a text from an earlier case could
        // satisfy the check below.
        shown_.clear();
        EXPECT_EQ(call(TVSDEF, "Def+Shl+Fat+Acc"), 1);
        EXPECT_TRUE(shown(c.message));
        EXPECT_EQ((std::vector<std::string>{text("DEFAULT SN CURVE"), text("ACCUMULATE FATIGUE RUN")}), before);
        EXPECT_EQ(reals("SHELL SCF"), scf_before);
        EXPECT_EQ(real("FATIGUE LIFE"), life);
        EXPECT_EQ(real("UNIT LEN FACTOR"), unit);
    }
}

// The design life, the failure level and the stress scaling factor are greater than
// 0: 0, -0 and a value too small for a real are refused alike and nothing is written.
TEST_F(Definitions, ShellConstantsThatMustBePositiveRefuseZeroAndBelow) {
    struct Case {
        const char* item;
        float value;
        const char* message;
    };
    // Negative zero equals 0 in a comparison but prints its sign, hence the "-0.0" texts. "1e-999"
    // is too small for a float and is read as 0. NaN fails every ordered comparison, so a test for
    // "0 or less" would let it through while a test that the value is greater than 0 refuses it;
    // its message is matched without the printed number, whose form varies.
    for (const Case& c : {Case{"SFat", 0.0f, "Target Fatigue Life 0.0 must be greater than 0."},
                          Case{"SFat", -0.0f, "Target Fatigue Life -0.0 must be greater than 0."},
                          Case{"SFat", -20.0f, "Target Fatigue Life -20.0 must be greater than 0."},
                          Case{"SFailCr", -0.0f, "Failure Level -0.0 must be greater than 0."},
                          Case{"SFailCr", std::strtof("1e-999", nullptr), "Failure Level 0.0 must be greater than 0."},
                          Case{"StrFac", -0.0f, "Stress scaling factor -0.0 must be greater than 0."},
                          Case{"StrFac", std::nanf(""), "Stress scaling factor"}}) {
        SCOPED_TRACE(std::string(c.item) + " " + c.message);
        // Taken anew for each case, before the dialog is filled with a life of 40, a scaling of 3
        // and factors of 3.
        const float life = real("FATIGUE LIFE"), level = real("DAMAGE FAILURE CRITERION"),
                    scaling = real("STRESS SCALING FACTOR");
        const auto scf_before = reals("SHELL SCF");
        shell_dialog("ZRVC-III", 3.0f);
        // Put after shell_dialog, which itself sets SFat and StrFac and would overwrite the bad
        // value.
        put_real(c.item, c.value);
        shown_.clear();
        EXPECT_EQ(call(TVSDEF, "Def+Shl+Fat+Acc"), 1);
        EXPECT_TRUE(shown(c.message));
        EXPECT_TRUE(shown("The shell fatigue constants are not changed."));
        EXPECT_EQ(real("FATIGUE LIFE"), life);
        EXPECT_EQ(real("DAMAGE FAILURE CRITERION"), level);
        EXPECT_EQ(real("STRESS SCALING FACTOR"), scaling);
        EXPECT_EQ(reals("SHELL SCF"), scf_before);
    }
}

// The four angles are given in degrees and out of order. Sorted they are 0, 10, 10.005 and 20;
// 10.005 lies too close to 10 and is dropped, which leaves three.
TEST_F(Definitions, PhaseAnglesAreSortedThinnedAndKeptWhenNoneIsGiven) {
    EXPECT_EQ(call(TVSDEF, "Def+Def+Upd"), 0);
    put_reals("Phi", {10.0f, 0.0f, 10.005f, 20.0f});
    EXPECT_EQ(call(TVSDEF, "Def+Def+Acc"), 0);
    const auto angles = reals("PHASE ANGLES");
    ASSERT_EQ(angles.size(), 3u);
    // The setting is stored in radians: 0.017453292 per degree gives about 0, 0.1745 and 0.3491.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(angles[k], 0.017453292 * 10.0 * k, 1e-6);
    // An empty read keeps the stored angles.
    std::int32_t st = 0;
    XSPTVL("Phi", st);
    EXPECT_EQ(call(TVSDEF, "Def+Def+Acc"), 0);
    EXPECT_EQ(reals("PHASE ANGLES"), angles);
    // An action code outside the known ones gives status 1 and is quoted in the message.
    EXPECT_EQ(call(TVSDEF, "Def+Xyz"), 1);
    EXPECT_TRUE(shown("Callback to S/R TVSDEF is illegal. Action code : Def+Xyz"));
}

// Covers sorting, duplicates and too long a list, then a failed read and the switch to Off. These
// steps share one run state and build on each other: the count of 5 checked after the failed read
// is the one the last list left.
TEST_F(Definitions, ProbabilityListsAreValidatedBeforeTheDefinitionChanges) {
    auto& lt = fatigue::run_state().long_term;
    struct Case {
        std::vector<std::int32_t> given;
        std::int32_t status, count;
        std::vector<std::int32_t> stored;
    };
    // Each result starts from the previous one, so the zeros show that unused places are cleared:
    // {3, 3} after {2, 4, 6} leaves 3 and four zeros. The seven values are cut before they are
    // sorted: the first five given, 7 to 3, are kept and stored as 3 to 7, while sorting first
    // would have kept 1 to 5. The cut is told in a message but the status stays 0.
    for (const Case& c : {Case{{6, 2, 4}, 0, 3, {2, 4, 6, 0, 0}}, Case{{3, 3}, 0, 1, {3, 0, 0, 0, 0}},
                          Case{{9}, 0, 1, {9, 0, 0, 0, 0}}, Case{{7, 6, 5, 4, 3, 2, 1}, 0, 5, {3, 4, 5, 6, 7}}}) {
        put_alt("LTPPar", "On");
        put_alt("LTPFitMtd", "Numerical fit");
        put_int("DefLtrExcLev", 12);
        put_ints("Prob", c.given);
        EXPECT_EQ(call(TVDFPA, "Def+LTP+Par+Acc"), c.status);
        EXPECT_EQ(lt.ProbabilityCount, c.count);
        EXPECT_EQ(std::vector<std::int32_t>(lt.ProbabilityExponents.begin(), lt.ProbabilityExponents.end()), c.stored);
        EXPECT_TRUE(fatigue::is_on(lt.ProbabilityOn));
        EXPECT_FALSE(fatigue::is_on(lt.ProbabilityWeibullFit));
        EXPECT_EQ(lt.ExceedanceLevels, 12);
    }
    EXPECT_TRUE(shown("Long Term Probabilities: Too many values specified. 5 values allowed."));
    // A failed read changes nothing: the switch, the fit and the count stay.
    put_alt("LTPFitMtd", "Weibull fit");
    // The fit is changed to Weibull in the dialog together with the unreadable list, so a fit
    // stored before the list had been read would be seen below.
    put_text("Prob", "x");
    EXPECT_EQ(call(TVDFPA, "Def+LTP+Par+Acc"), 1);
    EXPECT_EQ(lt.ProbabilityCount, 5);
    EXPECT_FALSE(fatigue::is_on(lt.ProbabilityWeibullFit));
    // Off keeps long-term response on while return periods are on.
    lt.ReturnPeriodOn = fatigue::kTrueWord;
    // The return-period switch is set by hand above. Long-term response serves both lists, so
    // turning the probabilities off must not clear it while the other one is on.
    put_alt("LTPPar", "Off");
    EXPECT_EQ(call(TVDFPA, "Def+LTP+Par+Acc"), 0);
    EXPECT_FALSE(fatigue::is_on(lt.ProbabilityOn));
    EXPECT_TRUE(fatigue::is_on(lt.LongTermOn));
}

// 1.0 and 1.0005 differ by 0.0005 and count as one period, so 50 moves up to the second place and
// the count is 2.
TEST_F(Definitions, ReturnPeriodsWithinAThousandthAreEqual) {
    auto& lt = fatigue::run_state().long_term;
    put_alt("LTRPar", "On");
    put_alt("LTRFitMtd", "Weibull fit");
    put_reals("RetPrd", {1.0f, 1.0005f, 50.0f});
    EXPECT_EQ(call(TVDFPA, "Def+LTR+Par+Acc"), 0);
    EXPECT_EQ(lt.ReturnPeriodCount, 2);
    EXPECT_FLOAT_EQ(lt.ReturnPeriods[1], 50.0f);
    EXPECT_TRUE(fatigue::is_on(lt.LongTermOn));
    // A first value of 0 or less gives count 0.
    put_reals("RetPrd", {0.0f, 5.0f});
    // The 5 after the leading 0 is not kept either, and the accept still succeeds with status 0.
    EXPECT_EQ(call(TVDFPA, "Def+LTR+Par+Acc"), 0);
    EXPECT_EQ(lt.ReturnPeriodCount, 0);
}

// Names are matched whatever their letter case, and with the parts of a name in another order:
// "s1p" becomes "Sp1" and "SYX" becomes "Sxy".
TEST_F(Definitions, StressComponentsTakeTheirCanonicalNames) {
    auto& rs = fatigue::run_state();
    put_alt("LTSPar", "On");
    put_alt("DefLngTrmStrScf", "Scf Yes");
    put_alt("DefLngTrmStrSys", "Global");
    put_alt("DefLngTrmStrSta", "Static Yes");
    std::vector<std::string> names{"s1p", "SYX", "Szz"};
    std::int32_t st = 0, nout = 0;
    XSAPST("DefLngTrmStrInp", names, 3, nout, st);
    EXPECT_EQ(call(TVDFPA, "Def+LTS+Par+Acc"), 0);
    EXPECT_TRUE(rs.LTSON);
    EXPECT_EQ(rs.long_term.LongTermComponentCount, 3);
    EXPECT_EQ(rs.long_term.LongTermComponents.view(0), "Sp1");
    EXPECT_EQ(rs.long_term.LongTermComponents.view(1), "Sxy");
    EXPECT_EQ(rs.long_term.LongTermComponents.view(2), "Szz");
    // The index follows the component and not its place in the list: Sxy, given second, has 6, and
    // Szz, given third, has 5.
    EXPECT_EQ(rs.long_term.LongTermComponentIndex[1], 6);
    EXPECT_EQ(rs.long_term.LongTermComponentIndex[2], 5);
    // Without a static load case "Static Yes" is stored false.
    EXPECT_FALSE(fatigue::is_on(rs.long_term.IncludeStatic));
    EXPECT_TRUE(fatigue::is_on(rs.long_term.ApplyScf));
    // No component chosen: Sp1.
    XSPTVL("DefLngTrmStrInp", st);
    // An empty choice is no refusal: the status is 0, the three earlier components give way to the
    // default, and a message tells of it.
    EXPECT_EQ(call(TVDFPA, "Def+LTS+Par+Acc"), 0);
    EXPECT_EQ(rs.long_term.LongTermComponentCount, 1);
    EXPECT_TRUE(shown("No stress component is selected."));
}

// The bound hook receives the action code of the accept. It sets its own status to 7, yet the
// command returns 0, so a failing hook cannot turn a good definition into a refused one.
TEST_F(Definitions, VtfHookSetsItsFlagsAndUnknownTextsAreRefused) {
    std::vector<std::string> seen;
    fatigue_commands::bind_vtf_export([&](std::string_view action, std::int32_t& st) {
        seen.emplace_back(action);
        st = 7;
    });
    put_alt("LTPPar", "Off");
    EXPECT_EQ(call(TVDFPA, "Def+LTP+Par+Acc"), 0);  // the hook's status stays its own
    EXPECT_EQ(seen, std::vector<std::string>{"Def+LTP+Par+Acc"});
    // The hook holds a reference to the local list seen, so it has to be unbound before this test
    // ends; a later call would otherwise write to a list that no longer exists.
    fatigue_commands::bind_vtf_export({});
    EXPECT_EQ(call(TVDFPA, "Def+Xyz+Acc"), 1);
    EXPECT_TRUE(shown("Callback to TVDFPA is illegal. Action code:"));
    // This dialog is refused at its update already, not first at its accept.
    EXPECT_EQ(call(TVDFPA, "Def+THD+Upd"), 1);
    EXPECT_TRUE(shown("DEFINE FATIGUE-DAMAGE-TO-FILE is not available in this version."));
}

// Instants are numbered from 1, so the time t has the number t / 0.5 + 1. The start moves up and
// the end down to a saved instant, which keeps the window inside the one asked for.
TEST_F(Definitions, TimeWindowLandsOnTheSavedInstants) {
    // One series from 0 to 100 s with dT = 0.5 s.
    ASSERT_TRUE(fatigue::wave_direction_data().time_series.allocate({fatigue::upto(15), fatigue::upto(1)}));
    const auto t = fatigue_commands::time_history_cases();
    // The places not set below start at 0, so what is found in places 6 to 10 afterwards comes
    // from the accept.
    std::fill(t.begin(), t.end(), 0.0f);
    t[0] = 0.0f;
    t[1] = 100.0f;
    t[2] = 0.5f;
    struct Case {
        float start, end;
        std::int32_t interval;
        float first_time, last_time;
        std::int32_t first, last, applied;
    };
    // The start 10.2 goes up to 10.5, number 22. The start 10.004 is close enough to 10.0 to be
    // taken as number 21 instead of moving on to 10.5, and the end 50.4 goes down to 50.0, number
    // 101. An interval of 0 becomes 1. The window 10 to 11 spans numbers 21 to 23, so an interval
    // of 9 is cut to 23 - 21 = 2.
    for (const Case& c : {Case{10.2f, 50.0f, 1, 10.5f, 50.0f, 22, 101, 1}, Case{10.004f, 50.4f, 0, 10.0f, 50.0f, 21, 101, 1},
                          Case{10.0f, 11.0f, 9, 10.0f, 11.0f, 21, 23, 2}}) {
        SCOPED_TRACE(c.start);
        put_alt("FatExpTim", "User Time");
        put_real("UsrTim", 2.0f);
        put_real("TRS", c.start);
        put_real("TRE", c.end);
        put_int("TSI", c.interval);
        EXPECT_EQ(call(TVDFPA, "Def+FET+Acc"), 0);
        // Places 6 and 7 hold the adjusted times, 8 and 9 their numbers, and 10 the interval
        // applied.
        EXPECT_FLOAT_EQ(t[6], c.first_time);
        EXPECT_FLOAT_EQ(t[7], c.last_time);
        EXPECT_EQ(t[8], c.first);
        EXPECT_EQ(t[9], c.last);
        EXPECT_EQ(t[10], c.applied);
    }
    // Starts at -1 so that a setting that is not found cannot pass for an option.
    std::int32_t option = -1;
    HXGEIC("FATIGUE TIME OPTION", option);
    EXPECT_EQ(option, 4);
    EXPECT_FLOAT_EQ(real("DURATION TIME FATIGUE DAMAGE"), 2.0f);
    // Without time-history data nothing is done.
    fatigue::wave_direction_data().time_series.release();
    // Another choice is put on purpose: the option still being 4 shows that the accept stored
    // nothing, though it returns 0. The view t is not used after the release.
    put_alt("FatExpTim", "Unit Year");
    EXPECT_EQ(call(TVDFPA, "Def+FET+Acc"), 0);
    HXGEIC("FATIGUE TIME OPTION", option);
    EXPECT_EQ(option, 4);
}

// A blank name gives the default file names "Dmp" and "Pex". The two level counts share one
// setting and one word in the run state: 20 and 30 give 30.
TEST_F(Definitions, DumpNamesItsFilesAndAFailingReadChangesNothing) {
    auto& rs = fatigue::run_state();
    put_text("DefDumpNam", " ");
    put_alt("DefDmpFil", "Old");
    put_alt("DefProExc", "On");
    put_int("DefExcLev", 20);
    put_alt("DefStrRan", "On");
    put_int("DefStrLev", 30);
    EXPECT_EQ(call(TVDUMP, "Def+Dmp+Acc"), 0);
    EXPECT_EQ(text("DMP FIL NAME"), "Dmp");
    EXPECT_EQ(text("PEX FIL NAME"), "Pex");
    std::int32_t levels = 0;
    HXGEIC("EXCEEDENCE LEVELS", levels);
    EXPECT_EQ(levels, 30);
    EXPECT_EQ(rs.dump.LevelCount, 30);
    EXPECT_TRUE(fatigue::is_on(rs.dump.AnyPrint));
    EXPECT_TRUE(rs.DumpRequested);
    EXPECT_FALSE(rs.DumpFileNew);
    // A copy of the print options as the good accept left them, compared as a whole after the
    // refusal.
    const fatigue::DumpPrintOptions before = rs.dump;
    // A level count of the wrong type: refused, settings and words as they were.
    put_text("DefDumpNam", "OTHER");
    // The new name is readable and only the count is not, so a name stored before the count had
    // been read would change the first file name.
    put_text("DefExcLev", "many");
    EXPECT_EQ(call(TVDUMP, "Def+Dmp+Acc"), 1);
    EXPECT_TRUE(shown("TVDUMP Error from WenLox  STATUS:"));
    EXPECT_EQ(text("DMP FIL NAME"), "Dmp");
    EXPECT_EQ(memcmp(&before, &rs.dump, sizeof before), 0);
    // All off: no print, a pending dump stays requested.
    put_text("DefDumpNam", "RES");
    // With both outputs off the print switch goes off, but the request made by the first accept
    // stays.
    put_alt("DefProExc", "Off");
    put_alt("DefStrRan", "Off");
    EXPECT_EQ(call(TVDUMP, "Def+Dmp+Acc"), 0);
    EXPECT_FALSE(fatigue::is_on(rs.dump.AnyPrint));
    EXPECT_TRUE(rs.DumpRequested);
    EXPECT_EQ(call(TVDUMP, "Def+Dmp+Xyz"), 1);
}

}  // namespace

namespace {

// The first accept sets the check type and method. The refusals that follow are measured against
// it, so each must leave "SBM_DETERMINISTIC" in place.
TEST_F(Definitions, CheckTypeButtonsAndStressBlockDefaults) {
    EXPECT_EQ(call(TVCLCOM, "Sel+Fat+Det+Max+Acc"), 0);
    EXPECT_EQ(text("FATIGUE CHECK"), "SBM_DETERMINISTIC");
    EXPECT_EQ(text("FATIGUE CHK METH"), "Stress Block Max Stress");
    EXPECT_TRUE(shown("Fatigue check method is set to ...... : Stress Block Max Stress"));
    struct Refusal {
        const char* action;
        const char* message;
    };
    for (const Refusal& r : {Refusal{"Sel+Fat+Sto+Acc", "WARNING - This functionality is not implemented"},
                             Refusal{"Sel+Fat+Non+Acc", "WARNING - The database containing the BXN file"},
                             Refusal{"Sel+Fat+STm+Acc", "Callback to S/R SetDetMethod_Int is illegal. Action code:"}}) {
        SCOPED_TRACE(r.action);
        shown_.clear();
        EXPECT_EQ(call(TVCLCOM, r.action), 1);
        EXPECT_TRUE(shown(r.message));
        EXPECT_EQ(text("FATIGUE CHECK"), "SBM_DETERMINISTIC");
    }
    // The stress-block defaults of a new model.
    EXPECT_FLOAT_EQ(real("WEIBULL SHAPE PA"), 1.0f);
    EXPECT_FLOAT_EQ(real("WEIBULL NUM CYCLE"), 8.0f);
    EXPECT_EQ(call(TVSBMDefPar, "Def+NSB+Upd"), 0);
    // The update puts the default number of blocks, 20, into the dialog, so it is read from there
    // and not from the settings.
    std::int32_t blocks = 0, st = 0;
    XSGINT("DefineNSB", blocks, st);
    EXPECT_EQ(blocks, 20);
    // An empty number of cycles refuses the accept with nothing stored.
    put_real("DefWbShaPar", 1.5f);
    // The shape 1.5 is valid and waits in the dialog while the cycles are missing; the shape
    // setting still being 1.0 shows that the two are stored together or not at all.
    XSPTVL("DefWbNCyc", st);
    EXPECT_EQ(call(TVSBMDefPar, "Def+SDP+Acc"), 1);
    EXPECT_FLOAT_EQ(real("WEIBULL SHAPE PA"), 1.0f);
    // The shape is not put again: the refused accept left 1.5 in the dialog, and this one stores
    // it.
    put_real("DefWbNCyc", 7.0f);
    EXPECT_EQ(call(TVSBMDefPar, "Def+SDP+Acc"), 0);
    EXPECT_FLOAT_EQ(real("WEIBULL SHAPE PA"), 1.5f);
    EXPECT_FLOAT_EQ(real("WEIBULL NUM CYCLE"), 7.0f);
    // Returns 0 for these actions, even for a text that is no action code.
    for (const char* action : {"Cre+Loa+Acc", "Ass+LoF+Acc", "anything"}) EXPECT_EQ(call(TVDTRF, action), 0);
}

// The second create changes the type to a histogram but leaves DstName at "D1". It succeeds, and
// the count stays 1, so a name in use is taken over instead of being added twice.
TEST_F(Definitions, DistributionsAreStoredOnceByNameAndListed) {
    put_text("DstName", "D1");
    put_text("DstDescr", "first");
    put_alt("DstType", "Weibull");
    put_real("WeibH", 0.9f);
    EXPECT_EQ(call(TVLTDCreate, "Cre+Lng+Wei+Acc"), 0);
    put_alt("DstType", "Histogram");
    put_reals("Xhist", {1, 2, 3, 4, 5});
    put_reals("Yhist", {5, 4, 3, 2, 1});
    EXPECT_EQ(call(TVLTDCreate, "Cre+Lng+His+Acc"), 0);
    std::int32_t count = 0;
    TVLTDCount(count);
    EXPECT_EQ(count, 1);
    std::int32_t st = 0;
    // Cleared first, so that the one name read back below must come from the list fill.
    XSPTVL("LngTrmDst", st);
    TVCLST("LngTrmDst+Fil", st);
    EXPECT_EQ(st, 0);
    // The receiving text is sized to 15 blanks beforehand and trimmed for the comparison.
    std::vector<std::string> names(1, std::string(15, ' '));
    std::int32_t n = 0;
    XSGTVC("LngTrmDst", names, 1, n, st);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(fatigue_commands::trimmed(names[0]), "D1");
    // No external load is known without a transfer of this program run.
    TVCLST("ExtLoa+Fil", st);
    EXPECT_EQ(st, 1);
    // The external load is not known and the distribution "NOSUCH" does not exist. The status
    // alone is checked, so the test does not fix which of the two is met first.
    put_int("DstExtLoa", 101);
    put_text("DstFatLoa", "A_X");
    put_text("DstLngTrm", "NOSUCH");
    put_real("N0", 8.0f);
    EXPECT_EQ(call(TVLTDAssign, "Ass+Lng+Acc"), 1);
}

}  // namespace

namespace {

// Goes from refusals on empty lists to a deletion that succeeds. The model starts with no hot
// spot; one is added midway because the answer to an assignment deletion depends on it.
TEST_F(Definitions, DeletionRefusalsAndTheRemovalOfEveryAssignment) {
    struct Case {
        const char* action;
        std::int32_t status;
        const char* message;
    };
    // No names have been put, so the first two actions meet empty lists; the third is an action
    // code the command does not know.
    for (const Case& c : {Case{"Del+Hot+Acc", 1, "Delete Hotspot: Hotspot name list is empty"},
                          Case{"Del+Run+Acc", 1, "Delete executed Run: Run name list is empty"},
                          Case{"Del+Cnf+Acc", 1, "Callback to TVDELU is illegal. Action code:"}}) {
        SCOPED_TRACE(c.action);
        shown_.clear();
        EXPECT_EQ(call(TVDELU, c.action), c.status);
        EXPECT_TRUE(shown(c.message));
    }
    // An assignment of no hot spot deletes nothing: refused.
    put_alt("DelWnlAlt", "Delete Assignment");
    put_alt("DelAssEleHot", "Hotspot");
    shown_.clear();
    EXPECT_EQ(call(TVDELU, "Del+Wld+Acc"), 1);
    EXPECT_TRUE(shown("No hotspot is created. Input ignored."));
    std::int32_t ht = 0;
    const std::int32_t fnme = fatigue_test::field_id("HOT.NME", &ht);
    ASSERT_GT(fnme, 0);
    std::int32_t hot = storage::JNOADR, ierr = 0;
    RQRECN(ht, hot, ierr);
    ASSERT_EQ(ierr, 0);
    std::string h1 = "H1";
    // The name is padded to the 15 characters that are written, the length handed over with it.
    h1.resize(15, ' ');
    std::int32_t n15 = 15;
    RQXC1(storage::JPUT, ht, hot, fnme, h1, n15);
    std::int32_t put = 0;
    XSPTVL("HotNam", put);
    shown_.clear();
    EXPECT_EQ(call(TVDELU, "Del+Wld+Acc"), 1);
    EXPECT_TRUE(shown("Delete Weld Normal Line: Empty list"));
    // "All" clears every assignment and switches the lines off, with no line at all.
    fatigue::run_state().WNLON = true;
    std::int32_t mt = 0;
    const std::int32_t fwnl = fatigue_test::field_id("MEM.WNL", &mt);
    const auto members = fatigue_commands::records_of(fatigue_commands::field("MEM.WNL"));
    ASSERT_FALSE(members.empty());
    std::int32_t seven = 7;
    // A nonzero number stands as an assignment on the first member, so that the deletion has
    // something to clear.
    RQXI1(storage::JPUT, mt, members.front(), fwnl, seven);
    put_alt("DelWnlAlt", "Delete Assignment");
    put_alt("DelAssEleHot", "All");
    EXPECT_EQ(call(TVDELU, "Del+Wld+Acc"), 0);
    EXPECT_FALSE(fatigue::run_state().WNLON);
    // Starts at -1, so a read that delivers nothing cannot pass for the 0 of a cleared assignment.
    std::int32_t v = -1;
    RQXI1(storage::JGET, mt, members.front(), fwnl, v);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(shown("All assigments of Weld Normal Line to elements and hotspots are deleted."));
}

}  // namespace
