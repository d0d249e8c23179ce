// framecheck/commands/tests/code_check_parameters_test.cpp
//
// FCSDEF called with its action texts on a model database whose common directory
// holds a section table: the alternatives of the groups mapped both ways, the codes
// outside their lists included; the phase angles' sort and near-duplicate rule; the
// candidate sections; factor arrays that the model lacks; the accumulate run of
// another check type; the memory-only flags and the texts that do nothing or are
// illegal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "framecheck/commands/code_check_parameters.hpp"
#include "services/tests/message_capture.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Drives FCSDEF the way a dialog would: an action ending in +Upd moves stored settings into the
// dialog values, the test types over some of them, and +Acc checks them and stores them again.
// SetUp builds a model with settings and sections in directory 1 and leaves directory 2 current.
// The helpers work on two sides, the settings store (integer, text_setting, reals) and the dialog
// values (field, put). The command keeps state between calls, so it is reset before and after a
// test, and the order of update, typing and accept matters.
class CodeCheckParameters : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        // What the command holds outlives a call, so without this reset a test would start with
        // the flags and values left by the one before it.
        framecheck_commands::reset_parameter_command();
        create_directory(1, "Directory 1 for Common Data", true, [](std::int32_t& st) {
            HXDADM(st);
            HXDCTB(st);
            TVINTB(st);
            if (st != 0) return;
            // SEC.NAM is 8 characters wide; SEC.VIS is 0 for a section that may be used and 1 for
            // a hidden one, which the accept refuses.
            static constexpr storage::FieldSchema sec[] = {
                {"SEC.NAM", storage::JCKEY, 0, 8, "Section name (JCKEY)"},
                {"SEC.VIS", storage::JIVAR, 0, 0, "Section visibility (JIVAR)"}};
            storage::define_table({"SEC", "Section table", sec}, st);
        });
        std::string app = "TARVIK", ver = "4.0-03", title = "NONE";
        std::int32_t dbv = 1, st = 0;
        HXCADM("INIT", app, ver, dbv, title, st);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
        HXINCD("", "model", "TARVIK", "4.0-03", "31-OCT-2018", "", kUnit, st);
        TVINCO(st);
        // The SEC table was defined in directory 1, so that directory has to be current while
        // add_section creates its records.
        enter(1);
        add_section(" HE200A", 0);
        add_section("    P508", 0);
        add_section("  HIDDEN", 1);
        create_directory(2, "Superelement directory", true, [](std::int32_t& s) { TVIUST(s); });
        // Directory 2 stays current from here on, so the tests call FCSDEF from a superelement's
        // directory and not from the common one.
        enter(2);
        // Bound last, so that the captured lines come from the test and not from building the
        // model.
        services_test::bind_message_capture(shown_, pending_);
    }
    void TearDown() override {
        // The capture works on shown_ and pending_, which end with the fixture, so it is unbound
        // while both still exist.
        services::unbind_message_bridge();
        framecheck_commands::reset_parameter_command();
        ModelDatabase::TearDown();
    }
    // One lookup gives two results: the field id is returned and the table number is put in table.
    // The record writers call it for the name field first, because DEVREC needs that table number.
    static std::int32_t id_of(std::string_view name, std::int32_t& table) {
        std::int32_t f = 0, k = 0, st = 0;
        RQFNAM(name, table, f, k, st);
        return f;
    }
    // Creates a record and stores the name right-adjusted: "P508" would become four blanks and
    // P508. The name may have at most 8 characters, since the number of blanks to insert is an
    // unsigned difference.
    static void add_section(std::string name, std::int32_t hidden) {
        std::int32_t t = 0;
        const std::int32_t nam = id_of("SEC.NAM", t);
        std::int32_t rec = 0, ierr = 0, n = 8;
        DEVREC(t, 0, {}, {}, rec, ierr);
        name.insert(0, 8 - name.size(), ' ');
        RQXC1(storage::JPUT, t, rec, nam, name, n);
        RQXI1(storage::JPUT, t, rec, id_of("SEC.VIS", t), hidden);
    }
    // The name is right-adjusted to 8 characters but the type is left-adjusted to 16. "F1" is
    // therefore stored as six blanks and F1, the form the accumulate test expects back from the
    // settings.
    static void add_run(std::string name, std::string type) {
        std::int32_t t = 0;
        const std::int32_t nam = id_of("RUN.NAM", t);
        std::int32_t rec = 0, ierr = 0, n = 8;
        DEVREC(t, 0, {}, {}, rec, ierr);
        name.insert(0, 8 - name.size(), ' ');
        RQXC1(storage::JPUT, t, rec, nam, name, n);
        type.resize(16, ' ');
        n = 16;
        RQXC1(storage::JPUT, t, rec, id_of("RUN.TYP", t), type, n);
    }
    // Returns the status of the command: 0 for an action carried out or one that does nothing, 1
    // for a refused accept or an illegal text.
    static std::int32_t call(std::string_view action) {
        std::int32_t st = 0;
        FCSDEF(action, st);
        return st;
    }
    // Changing and creating a setting are separate calls, so the existence check decides between
    // them and a test may set a code the model does not hold yet.
    static void set_integer(std::string_view key, std::int32_t v) {
        std::int32_t st = 0;
        if (HXEXIS("IC", key)) HXCHIC(key, v);
        else HXCRIC(key, v, "     ", st);
    }
    // A missing setting gives -99, a value that no test expects, so it cannot pass for a stored
    // code.
    static std::int32_t integer(std::string_view key) {
        std::int32_t v = -99;
        if (HXEXIS("IC", key)) HXGEIC(key, v);
        return v;
    }
    // Returns all n characters with their trailing blanks, so expected texts are written at full
    // width, such as "NONE" with four blanks. A missing setting gives n blanks.
    static std::string text_setting(std::string_view key, std::size_t n) {
        std::string v(n, ' ');
        if (HXEXIS("TC", key)) HXGETC(key, v);
        return v;
    }
    // Cuts the trailing blanks. For an all-blank value find_last_not_of gives npos, and npos + 1
    // wraps to 0, so the result is an empty string.
    static std::string field(std::string_view id, std::size_t n = 30) {
        std::string v(n, ' ');
        std::int32_t st = 0;
        XSGTXT(id, v, st);
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
    static void put(std::string_view id, std::string_view text) {
        std::int32_t st = 0;
        XSPTXT(id, text, st);
    }
    // Reads at most 60 values and shortens the vector to the count that comes back in n. A
    // negative count is taken as 0, so the result is then empty.
    static std::vector<float> reals(std::string_view key) {
        std::vector<float> v(60, 0.0f);
        std::int32_t n = 60, more = 0;
        HXGERA(key, 60, 1, n, v, more);
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
    // Searches for a part of a line in everything captured since SetUp. The fixture does not clear
    // the lines between calls, so a message from an earlier call in the same test also counts.
    bool said(std::string_view text) const {
        for (const auto& l : services_test::captured_lines(shown_, pending_))
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<services_test::Shown> shown_;
    std::vector<std::string> pending_;
};

// For each row the code is set directly in the store, the update has to show the matching
// alternative, and the accept has to turn the typed alternative into its code.
TEST_F(CodeCheckParameters, AlternativesAreMappedBothWaysCodesOutsideTheListIncluded) {
    struct Case {
        const char* group;    // action without the firing point
        const char* field;
        const char* key;
        std::int32_t stored;  // code set before the update
        const char* shown;    // what update puts for it
        const char* typed;    // the alternative accepted next
        std::int32_t taken;   // the code it stores
    };
    // Code 7 of FABOPT is outside the list and shows 0.15ts, the alternative of code 2; typing
    // 0.30ts then stores 3. ForCom 0 shows MZ, and accepting MZ stores 6, so an unlisted code is
    // replaced even when the shown text is left as it is. Codes do not always follow On and Off as
    // 1 and 0: for AssSec, On is 0 and Off is 1. The rows with ON and SPLIT show that capitals are
    // accepted where the update shows On and Split.
    const Case cases[] = {
        {"Def+Fat", "FABOPT", "GLOBAL FAB TOL OPT", 0, "0.15ts", "Manual", 4},
        {"Def+Fat", "FABOPT", "GLOBAL FAB TOL OPT", 2, "0.15ts", "0.10ts", 1},
        {"Def+Fat", "FABOPT", "GLOBAL FAB TOL OPT", 7, "0.15ts", "0.30ts", 3},
        {"Def+Fat", "FABOPT", "GLOBAL FAB TOL OPT", 3, "0.30ts", "0.15ts", 2},
        {"Def+Fat", "BCSEqn", "BUTTWELD CONE SCF EQN", 0, "ZRVKT-RPK518-2014", "Global Axial SCF", 3},
        {"Def+Fat", "BCSEqn", "BUTTWELD CONE SCF EQN", 1, "ZRVKT-RPK518-2014", "NORSOK-N004-1998", 2},
        {"Def+Fat", "BCSEqn", "BUTTWELD CONE SCF EQN", 2, "NORSOK-N004-1998", "ZRVKT-RPK518-2014", 1},
        {"Def+Fat", "Scfo", "SHORT CHORD FIXITY OPTION", 0, "Global", "Local", 1},
        {"Def+Pre+For", "ForCom", "RESULT FORCE COMP", 0, "MZ", "MZ", 6},
        {"Def+Pre+For", "ForCom", "RESULT FORCE COMP", 5, "MY", "PX", 1},
        {"Def+MRe+Opt", "AssSec", "MEMBER RED RESTORE", 1, "Off", "On", 0},
        {"Def+MRe+Opt", "AssSec", "MEMBER RED RESTORE", 0, "On", "Off", 1},
        {"Def+JPm", "JGrout", "GROUTED JOINT", 1, "FULLY GROUTED", "DOUBLE SKIN", 2},
        {"Def+JPm", "JGrout", "GROUTED JOINT", 2, "DOUBLE SKIN", "NOT GROUTED", 0},
        {"Def+JPm", "JCrit", "CRITICAL JOINT", 3, "CRITICAL", "NON CRITICAL", 0},
        {"Def+Pre+CCP", "Lc_Nam", "LOADCASE NAME", 2, "Split", "ON", 1},
        {"Def+Pre+CCP", "Lc_Nam", "LOADCASE NAME", 1, "On", "SPLIT", 2},
        {"Def+Pre+Res", "SupRea", "SUPPORT REACTION PRINT", 0, "Loadcasewise", "Jointwise", 1},
        {"Def+Pre+Rea", "RSeaOpt", "REACTION FORCE SEARCH", 3, "Maximum", "Minimum", 2},
        {"Def+STDVER", "AISCopt", "AISC VERSION", 0, "1999", "2010", 1},
        {"Def+AIS", "F12_1", "AISC USE F12_1", 1, "NO", "YES", 0},
        {"Def+ISO", "ISOQU", "ISO XJOINT OMAE", 1, "OMAE", "ISO", 0},
        {"Def+MPm", "SectCC", "SECT CAPA CHECK", 9, "COMBINED", "SHEAR", 2},
        {"Def+PSl", "LimBraFrcRat", "LIMIT FORCE AND MOMENT RATIOS", 1, "Limits", "Actual", 0},
        {"Def+Pre+Str", "PhaAng", "STRESS TABLE PHA", 1, "All", "Max", 0},
    };
    for (const Case& c : cases) {
        // Several rows share a group and field, so the stored code is needed in the trace to tell
        // which row failed.
        SCOPED_TRACE(std::string(c.group) + " " + c.field + " " + std::to_string(c.stored));
        set_integer(c.key, c.stored);
        ASSERT_EQ(call(std::string(c.group) + "+Upd"), 0);
        EXPECT_EQ(field(c.field), c.shown);
        put(c.field, c.typed);
        ASSERT_EQ(call(std::string(c.group) + "+Acc"), 0);
        EXPECT_EQ(integer(c.key), c.taken);
    }
}

// The ratio 0.7 is typed once and stays in the dialog through both accepts; the choice in
// LimBraFrcRat alone decides whether it reaches the store.
TEST_F(CodeCheckParameters, LimitsOfTheForceRatiosAreTakenOnlyWhenTheRatiosAreLimited) {
    ASSERT_EQ(call("Def+PSl+Upd"), 0);
    std::int32_t st = 0;
    XSPREA("FxbFxa", 0.7f, st);
    put("LimBraFrcRat", "Actual");
    ASSERT_EQ(call("Def+PSl+Acc"), 0);
    // With Actual the setting is not even created, which is a stronger demand than finding some
    // default value in it.
    EXPECT_FALSE(HXEXIS("RC", "FORCE RATIO LIMIT"));
    put("LimBraFrcRat", "Limits");
    ASSERT_EQ(call("Def+PSl+Acc"), 0);
    float v = 0;
    HXGERC("FORCE RATIO LIMIT", v);
    EXPECT_FLOAT_EQ(v, 0.7f);
}

// Angles are typed in degrees and stored in radians, so 345 is kept as about 6.0214. In the second
// case 0.012 is dropped because it lies 0.006 from its sorted neighbour 0.006, although that
// neighbour is dropped as well.
TEST_F(CodeCheckParameters, PhaseAnglesAreSortedNearDuplicatesDroppedAndAnEmptyVectorRemovesThem) {
    struct Case {
        std::vector<float> typed;
        std::vector<float> kept;  // degrees
    };
    const Case cases[] = {
        {{30, 0, 15, 15.005f, 345}, {0, 15, 30, 345}},
        {{0, 0.006f, 0.012f}, {0}},  // each against its sorted neighbour
        {{}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(call("Def+Def+Upd"), 0);
        std::int32_t nout = 0, st = 0;
        XSPRVC("Phi", c.typed, static_cast<std::int32_t>(c.typed.size()), nout, st);
        ASSERT_EQ(call("Def+Def+Acc"), 0);
        const auto stored = reals("PHASE ANGLES");
        // The sizes must agree before the loop, which indexes the expected angles by the stored
        // count.
        ASSERT_EQ(stored.size(), c.kept.size());
        for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_NEAR(stored[i], c.kept[i] * 0.017453292f, 1e-6f);
        ASSERT_EQ(call("Def+Def+Upd"), 0);
        std::vector<float> shown(60, 0.0f);
        // Starts at -1 so that the empty case, which expects 0, passes only if the count was
        // really written.
        std::int32_t n = -1;
        XSGRVC("Phi", shown, 60, n, st);
        EXPECT_EQ(n, static_cast<std::int32_t>(c.kept.size()));
    }
}

// The typed "he200a" finds the section stored as two blanks and HE200A, so the accept raises the
// case and adjusts the name before it looks it up. The update adjusts it back to the left for the
// dialog.
TEST_F(CodeCheckParameters, CandidateSectionsAreStoredUpperCaseRightAdjustedAndShownLeftAdjusted) {
    const std::vector<std::string> typed{"he200a", "P508"};
    std::int32_t nout = 0, st = 0;
    XSAPST("MSecTab", typed, 2, nout, st);
    ASSERT_EQ(call("Def+MRe+Sec+Acc"), 0);
    EXPECT_EQ(integer("MEMBER RED ANTSEC"), 2);
    ASSERT_EQ(call("Def+MRe+Sec+Upd"), 0);
    std::vector<std::string> shown(5, std::string(8, ' '));
    std::int32_t n = 0;
    XSGTVC("MSecTab", shown, 5, n, st);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(shown[0], "HE200A  ");
    EXPECT_EQ(shown[1], "P508    ");
    // A missing and a hidden section keep the list; the first is named.
    for (const char* bad : {"NOSUCH", "HIDDEN"}) {
        // The valid P508 comes first, so the refusal has to come from the second name, and one
        // good entry is not enough to have the list taken.
        const std::vector<std::string> with_bad{"P508", bad};
        XSAPST("MSecTab", with_bad, 2, nout, st);
        EXPECT_EQ(call("Def+MRe+Sec+Acc"), 1);
        EXPECT_EQ(integer("MEMBER RED ANTSEC"), 2);
    }
    // The two causes have their own messages: NOSUCH has no record at all, while HIDDEN has one
    // with visibility 1.
    EXPECT_TRUE(said("does not exist."));
    EXPECT_TRUE(said("has been deleted."));
}

TEST_F(CodeCheckParameters, FactorArraysThatTheModelLacksShowZerosAndAcceptWritesThemWhole) {
    ASSERT_EQ(call("Def+ISO+Upd"), 0);
    std::int32_t st = 0;
    XSPREA("ISOMT", 1.3f, st);
    XSPREA("ISOMC2", 1.7f, st);
    ASSERT_EQ(call("Def+ISO+Acc"), 0);
    auto stored = reals("ISO RES FACTORS");
    // The size is asserted first because the checks below read the first and the last of the 16
    // factors.
    ASSERT_EQ(stored.size(), 16u);
    EXPECT_FLOAT_EQ(stored[0], 1.3f);
    EXPECT_FLOAT_EQ(stored[15], 1.7f);
    // The array gone (another model): the update shows zeros, not the values held.
    HXDERA("ISO RES FACTORS");
    ASSERT_EQ(call("Def+ISO+Upd"), 0);
    // Starting at -1 makes the expected 0 a value that the update has put there.
    float v = -1;
    XSGREA("ISOMT", v, st);
    EXPECT_EQ(v, 0.0f);
}

// The steps build on each other: the 44 typed before the refused accept stays in the dialog and is
// stored by the later ones without being typed again.
TEST_F(CodeCheckParameters, TheAccumulateRunMustBeAFatigueRunAndARefusalStoresNothing) {
    add_run("Y1", "YIELD");
    add_run("F1", "FATIGUE");
    ASSERT_EQ(call("Def+Fat+Upd"), 0);
    std::int32_t st = 0;
    XSPREA("Fat", 44.0f, st);
    put("FatAcc", "Y1");
    EXPECT_EQ(call("Def+Fat+Acc"), 1);
    EXPECT_TRUE(said("total accumulated fatigue, is a YIELD"));
    float life = 0;
    // The life is still 20, so the bad run name has held back the whole group and not just its own
    // field.
    HXGERC("FATIGUE LIFE", life);
    EXPECT_FLOAT_EQ(life, 20.0f);
    EXPECT_EQ(text_setting("ACCUMULATE FATIGUE RUN", 8), "NONE    ");
    // Blank, left-adjusted and right-adjusted NONE all mean no run and end up in the same stored
    // form.
    for (const char* t : {"", "NONE", "    NONE"}) {
        put("FatAcc", t);
        ASSERT_EQ(call("Def+Fat+Acc"), 0) << t;
        EXPECT_EQ(text_setting("ACCUMULATE FATIGUE RUN", 8), "NONE    ") << t;
    }
    // Userspec is accepted although no run of that name was added, and it keeps its mixed case.
    put("FatAcc", "Userspec");
    ASSERT_EQ(call("Def+Fat+Acc"), 0);
    EXPECT_EQ(text_setting("ACCUMULATE FATIGUE RUN", 8), "Userspec");
    put("FatAcc", "F1");
    ASSERT_EQ(call("Def+Fat+Acc"), 0);
    EXPECT_EQ(text_setting("ACCUMULATE FATIGUE RUN", 8), "      F1");
    HXGERC("FATIGUE LIFE", life);
    EXPECT_FLOAT_EQ(life, 44.0f);
    // A blank curve is stored as $NONE with its warning.
    put("SNCHelp", "");
    // Unlike a wrong run, a missing curve does not stop the accept: the status is 0 and the
    // warning appears along with the closing message.
    ASSERT_EQ(call("Def+Fat+Acc"), 0);
    EXPECT_EQ(text_setting("DEFAULT SN CURVE", 16), "$NONE           ");
    EXPECT_TRUE(said("Warning: Default SN curve is missing!"));
    EXPECT_TRUE(said("FATIGUE CONSTANTS DEFINED."));
}

TEST_F(CodeCheckParameters, TheWideBandCorrectionKeepsWhatTheUpdateReadForAnotherText) {
    ASSERT_EQ(call("Def+Wid+Ban+Upd"), 0);
    EXPECT_EQ(field("WidBanCor"), "Off");
    put("WidBanCor", "On");
    ASSERT_EQ(call("Def+Wid+Ban+Acc"), 0);
    EXPECT_EQ(text_setting("WIDE BAND CORRECTION FACTOR", 16), "ON              ");
    // This update reads ON back into the command, and that is the value the accept of the unknown
    // text Maybe then keeps.
    ASSERT_EQ(call("Def+Wid+Ban+Upd"), 0);
    EXPECT_EQ(field("WidBanCor"), "On");
    put("WidBanCor", "Maybe");
    ASSERT_EQ(call("Def+Wid+Ban+Acc"), 0);
    EXPECT_EQ(text_setting("WIDE BAND CORRECTION FACTOR", 16), "ON              ");
}

TEST_F(CodeCheckParameters, FlagsTextsThatDoNothingAndIllegalTexts) {
    std::int32_t st = 0, on = 0;
    XSPLOG("Pfi", 1, st);
    ASSERT_EQ(call("Def+Pfi+Acc"), 0);
    // Clearing the dialog value first means that a nonzero flag after the update can only have
    // come from the command's own memory.
    XSPLOG("Pfi", 0, st);
    ASSERT_EQ(call("Def+Pfi+Upd"), 0);
    XSGLOG("Pfi", on, st);
    EXPECT_NE(on, 0);
    // The reset clears the flag although the database is unchanged, which shows that the accept
    // did not store it there.
    framecheck_commands::reset_parameter_command();
    ASSERT_EQ(call("Def+Pfi+Upd"), 0);
    XSGLOG("Pfi", on, st);
    EXPECT_EQ(on, 0);
    for (const char* nothing : {"Def+FET+Upd", "Def+FETxyz", "TimRng+Fil"}) EXPECT_EQ(call(nothing), 0) << nothing;
    // An action without its last part, one with an unknown last part and one in lower case are
    // refused. "Def+Fat" is tried first because its message text is also the beginning of the one
    // for "Def+Fat+Xyz".
    for (const char* illegal : {"Def+Fat", "Def+Fat+Xyz", "def+fat+upd"}) {
        EXPECT_EQ(call(illegal), 1) << illegal;
        EXPECT_TRUE(said(std::string("Callback to S/R FCSDEF is illegal. Action code : ") + illegal)) << illegal;
    }
}

}  // namespace
