// environment/commands/tests/dispatch_and_delete_test.cpp
//
// The command routines' dispatch and their module-directory bracket, the named
// lists, the display recording, the spreading and earthquake functions, and the
// deletions with their notifications.
#include <gtest/gtest.h>

#include "environment/commands/tests/env_commands_fixture.hpp"
#include "environment/library/function_table.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/environment/system_services.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/strings.hpp"

namespace {

using envcmd_test::EnvironmentCommands;

// Runs the command routines with action strings such as "Cre+SNC+Acc" on a new model database and
// judges them by their status, the messages shown, the dialog values and the stored records. The
// helpers put dialog values first and call the create routine after, since the routine takes its
// input from those values. Values stay in the dialog between calls, so a later command in the same
// test still sees what an earlier one left unless it is set again. A list has to be filled by
// QVCLST before it is read back.
class Dispatch : public EnvironmentCommands {
protected:
    // Reads a named list with room for 1100 entries of 16 characters and cuts it to the count
    // returned. A failed read gives an empty vector, the same as an empty list. Trailing blanks
    // go, and an entry of blanks becomes an empty string because npos + 1 wraps to 0.
    std::vector<std::string> list(const std::string& key) {
        std::vector<std::string> v(1100, std::string(16, ' '));
        std::int32_t n = 0, st = 0;
        XSGTVC(key, v, 1100, n, st);
        v.resize(st == 0 ? static_cast<std::size_t>(n) : 0);
        for (auto& s : v) s = s.substr(0, s.find_last_not_of(' ') + 1);
        return v;
    }
    // Fills the S-N dialog and accepts it. The dialog keeps separate keys for the three kinds,
    // told apart by a prefix: sn("ALOGA", "LogA") sets ADir2segm, AM0, AlogA0 and AlogN0, while a
    // "User" curve uses the bare names and gives the stress S0 = 100 in place of an intercept of
    // 12.
    void sn(const std::string& name, const std::string& kind) {
        const std::string p = kind == "LogA" ? "A" : kind == "Stochastic" ? "S" : "";
        text("Name", name);
        alt("Curvtype", kind);
        alt(p + "Dir2segm", "Default tail");
        alt(p + "Dir3segm", "Aligned with second");
        real(p + "M0", 3);
        real(kind == "LogA" ? "AlogA0" : kind == "Stochastic" ? "SlogK0" : "S0", kind == "User" ? 100.0f : 12.0f);
        real(p + "logN0", 7);
        if (!p.empty() && p == "S") real("SSdlK0", 0.1f);
        ASSERT_EQ(call(QVCCRE, "Cre+SNC+Acc"), 0) << name;
    }
    // Creates a cosine-power spreading function; the exponent is the one value that differs
    // between the functions made here.
    void cosine(const std::string& name, std::int32_t power) {
        text("Name", name);
        text("Descr", "cos");
        alt("Type", "Cosine Power");
        integer("Power", power);
        ASSERT_EQ(call(QVCCRE, "Cre+WSF+Acc"), 0);
    }
};

// The caller stands in directory 2 while the wave statistics lie in directory 1, so a routine has
// to change directory to do its work. The current directory must be 2 again after a refused action
// as well as after a successful one.
TEST_F(Dispatch, EveryCommandRunsInTheModuleDirectoryAndReturnsToTheCaller) {
    create_superelement_directory(2);
    enter(2);
    struct Case {
        void (*routine)(std::string_view, std::int32_t&);
        const char* action;
        std::int32_t status;
    };
    // QVCLST appears with a known and an unknown list; the other routines get the unknown object
    // XYZ, which must be refused with status 1.
    const Case cases[] = {{QVCLST, "WaveStat+Fil", 0}, {QVCASS, "Ass+XYZ+Acc", 1}, {QVCCRE, "Cre+XYZ+Acc", 1},
                          {QVCDEL, "Del+XYZ+Acc", 1},  {QVCPRI, "Pri+XYZ+Acc", 1}, {QVCDIS, "Dis+XYZ+Acc", 1},
                          {QVCLST, "NoSuchList", 1}};
    for (const auto& c : cases) {
        // Cleared for each case, otherwise the refusal message of an earlier case would satisfy
        // the check.
        shown_.clear();
        EXPECT_EQ(call(c.routine, c.action), c.status) << c.action;
        std::int32_t current = 0;
        RSGDIR(current);
        EXPECT_EQ(current, 2) << c.action;
        if (c.status == 1) EXPECT_TRUE(shown("is illegal. Action code:")) << c.action;
    }
    // The wave statistics of directory 1 were listed from directory 2.
    EXPECT_EQ(list("WaveStat"), (std::vector<std::string>{"ZRV-NA", "ZRV-WW"}));
}

// A list shows the database as it was at its last filling, so QVCLST is called again after a curve
// or function is added.
TEST_F(Dispatch, NamedLists) {
    ASSERT_EQ(call(QVCLST, "WaveSprN+Fil"), 0);
    // The entry NONE leads the list even when no spreading function exists, and stays in front
    // once COS4 is there.
    EXPECT_EQ(list("WaveSprN"), std::vector<std::string>{"NONE"});
    cosine("COS4", 4);
    ASSERT_EQ(call(QVCLST, "WaveSprN+Fil"), 0);
    EXPECT_EQ(list("WaveSprN"), (std::vector<std::string>{"NONE", "COS4"}));
    sn("ZUSER", "User");
    sn("ALOGA", "LogA");
    ASSERT_EQ(call(QVCLST, "SNCuser+Fil"), 0);
    EXPECT_EQ(list("SNCuser"), (std::vector<std::string>{"ZUSER", "ALOGA"}));  // user first, then LogA
    // A stochastic curve changes the order of the whole list: ZUSER, ALOGA becomes ALOGA, MSTOCH,
    // ZUSER.
    sn("MSTOCH", "Stochastic");
    ASSERT_EQ(call(QVCLST, "SNCuser+Fil"), 0);
    EXPECT_EQ(list("SNCuser"), (std::vector<std::string>{"ALOGA", "MSTOCH", "ZUSER"}));  // sorted
    ASSERT_EQ(call(QVCLST, "SNCrvAll+Fil"), 0);
    EXPECT_EQ(list("SNCrvAll").size(), 204u);
    ASSERT_EQ(call(QVCLST, "SNCrvZRVOld+Fil"), 0);
    EXPECT_FALSE(list("SNCrvZRVOld").empty());
    ASSERT_EQ(call(QVCLST, "SNCurveNew+Fil"), 0);  // the society ZRV, group Older by default
    EXPECT_EQ(list("SNCurveNew"), list("SNCrvZRVOld"));
    ASSERT_EQ(call(QVCLST, "WaveScat+Fil"), 0);
    EXPECT_EQ(list("WaveScat").size(), 2u);
}

// Three displays in a row: a success that is recorded, a refusal that must leave the record alone,
// and a success that also stores the curve names.
TEST_F(Dispatch, DisplaysRecordTheLastSuccessfulOne) {
    // The routine answers 0 although it draws nothing, so this action counts as successful and is
    // recorded.
    ASSERT_EQ(call(QVCDIS, "Dis+WST+Acc"), 0);
    EXPECT_TRUE(shown("Sorry, display of wave statistics not programmed"));
    std::string action(20, ' '), origin(20, ' ');
    HXGETC("DISPLAY ACTION", action);
    HXGETC("DISPLAY ORIGIN", origin);
    EXPECT_EQ(action.substr(0, 11), "Dis+WST+Acc");
    EXPECT_EQ(origin.substr(0, 5), "OKLAV");
    // An empty selection is refused after the graph was prepared and closed.
    int prepared = 0, finished = 0;
    // The hook counts its calls and returns true, which lets the display go on. Both hooks refer
    // to locals of this test and must not be called after its body has ended.
    envcmd::display_hooks().prepare = [&](std::string_view) { return ++prepared > 0; };
    envcmd::display_hooks().finish = [&] { ++finished; };
    // MName has not been set, so the selection is empty. The counts of 1 and 1 show that a
    // prepared graph is finished even when the command is refused.
    EXPECT_EQ(call(QVCDIS, "Dis+SNC+Acc"), 1);
    EXPECT_TRUE(shown("No SN curves are selected"));
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(finished, 1);
    HXGETC("DISPLAY ACTION", action);
    EXPECT_EQ(action.substr(0, 11), "Dis+WST+Acc");
    // A drawn S-N display records its names.
    envcmd::display_hooks().sn_curves = [](const std::vector<std::string>& names) {
        // Answers 0 for exactly one name, so the status 0 below also proves that the one selected
        // name arrived.
        return names.size() == 1 ? 0 : -1;
    };
    names("MName", {"ZRVC-I          "});
    EXPECT_EQ(call(QVCDIS, "Dis+SNC+Acc"), 0);
    std::vector<std::string> kept(3, std::string(16, ' '));
    std::int32_t n = 0, more = 0;
    HXGETA("DISPLAY ID Mname", 3, 1, n, kept, more);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(kept[0].substr(0, 6), "ZRVC-I");
}

// Directions are typed in degrees in any order and stored in radians, ascending, with their
// weights moved along: 30, -30, 0 becomes -0.5236, 0, 0.5236 with weights 0.25, 0.5, 0.25.
TEST_F(Dispatch, UserSpreadingFunctionsAreSortedAndShownInDegrees) {
    text("Name", "USR");
    text("Descr", "three points");
    alt("Type", "User Defined");
    reals("Dir", {30, -30, 0});
    reals("Weight", {0.25f, 0.25f, 0.5f});
    ASSERT_EQ(call(QVCCRE, "Cre+WSF+Acc"), 0);
    std::vector<float> d(201), w(201);
    std::int32_t n = 0, st = 0;
    QVFUNF("USR", n, d, w, st);
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(d[0], -0.5235988f, 1e-6);
    EXPECT_EQ(w[2], 0.25f);
    EXPECT_EQ(w[1], 0.5f);
    text("Name", "USR");
    // This action loads the stored function into the dialog, where the first direction must be
    // back in degrees as -30.
    ASSERT_EQ(call(QVCCRE, "Cha+WSF+Nam+Upd"), 0);
    EXPECT_EQ(get_alt("Type"), "User Defined");
    std::vector<float> back(10);
    XSGRVC("Dir", back, 10, n, st);
    EXPECT_NEAR(back[0], -30.0f, 1e-4);
    // An emptied matrix is refused and the function keeps its points.
    reals("Dir", {});
    reals("Weight", {});
    EXPECT_EQ(call(QVCCRE, "Cha+WSF+Acc"), 1);
    EXPECT_TRUE(shown("No wave directions specified"));
    QVFUNF("USR", n, d, w, st);
    EXPECT_EQ(n, 3);
    // Typing an existing name gives the message at once; OK refuses silently.
    text("Name", "USR");
    EXPECT_EQ(call(QVCCRE, "Cre+WSF+Nam+Acc"), 1);
    EXPECT_TRUE(shown("Function USR"));
    EXPECT_TRUE(shown("as function type: WAV-SPR-USER"));
    cosine("COS2", 2);
    text("Name", "COS2");
    ASSERT_EQ(call(QVCCRE, "Cha+WSF+Nam+Upd"), 0);
    std::int32_t power = 0;
    XSGINT("Power", power, st);
    EXPECT_EQ(power, 2);
}

// The pairs (2, 20), (0.5, 5), (1, 10) must come back as (0.5, 5), (1, 10), (2, 20); checking both
// ends shows that the values move with their frequencies.
TEST_F(Dispatch, EarthquakeFunctionsAreSortedByFrequency) {
    text("Name", "EQS1");
    text("Descr", "spectrum");
    alt("Type", "Acceleration");
    reals("Freq", {2.0f, 0.5f, 1.0f});
    reals("Value", {20, 5, 10});
    ASSERT_EQ(call(QVCCRE, "Cre+EqS+Acc"), 0);
    std::vector<float> f(201), v(201);
    std::int32_t n = 0, st = 0;
    QVFUNF("EQS1", n, f, v, st);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(v[0], 5.0f);
    EXPECT_EQ(f[2], 2.0f);
    EXPECT_EQ(v[2], 20.0f);
    EXPECT_TRUE(shown("Earthquake spectrum function EQS1 is created."));
    reals("Freq", {});
    reals("Value", {});
    text("Name", "EQS2");
    EXPECT_EQ(call(QVCCRE, "Cre+EqS+Acc"), 1);
    EXPECT_TRUE(shown("earthquake spectrum is not stored"));
    EXPECT_FALSE(envcmd::function_exists("EQS2"));
}

TEST_F(Dispatch, DeletionsAndTheirNotifications) {
    // Static, so the callbacks below can use it without a capture and it outlives the test body.
    // It is cleared because it would keep its content if the test ran twice in one process.
    static std::vector<std::string> notified;
    notified.clear();
    // The notification is called by name as the program's start binds the registry.
    services::ToolkitServices services_of_the_toolkit;
    services_of_the_toolkit.find_routine = [](std::string_view name) -> services::InstalledRoutine {
        // The address serves as a non-null handle for the one known name; call_text ignores the
        // handle it is given.
        return name == "SNMDSN" ? &notified : nullptr;
    };
    services_of_the_toolkit.call_text = [](services::InstalledRoutine, std::span<char> text, std::int32_t*) {
        notified.emplace_back(text.data(), text.size());
        return 0;
    };
    services_of_the_toolkit.str_match = [](std::string_view text, std::string_view pattern, std::int32_t mode) {
        // The service receives the text first, whereas UxStrMatch takes the pattern first.
        return UxStrMatch(pattern, text, mode);
    };
    services::bind_toolkit_services(std::move(services_of_the_toolkit));
    sn("ONE", "User");
    sn("TWO", "User");
    // NOSUCH stands in the middle on purpose: an unknown name must neither stop the deletion of
    // TWO, nor fail the command, nor cause a notification.
    names("Name", {"ONE             ", "NOSUCH          ", "TWO             "});
    const auto changes = storage::model_change_count();
    ASSERT_EQ(call(QVCDEL, "Del+SNC+Acc"), 0);
    EXPECT_GT(storage::model_change_count(), changes);
    EXPECT_TRUE(shown("SN-curve ONE deleted"));
    EXPECT_TRUE(shown("SN-curve TWO deleted"));
    EXPECT_LT(find("SNC.NAM", "ONE", 16), 0);
    EXPECT_EQ(notified, (std::vector<std::string>{"ONE             ", "TWO             "}));
    // Wave statistics: the deletion switch suppresses the empty-list message once.
    names("Name", {"ZRV-NA", "ZRV-WW"});
    ASSERT_EQ(call(QVCDEL, "Del+WaS+Acc"), 0);
    // The list is already empty here, yet this first filling answers 0 without a message; the next
    // one answers 1 with it.
    ASSERT_EQ(call(QVCDEL, "Del+WaS+Nam+Fil"), 0);
    EXPECT_FALSE(shown("No wave statistics exist,"));
    EXPECT_EQ(call(QVCDEL, "Del+WaS+Nam+Fil"), 1);
    EXPECT_TRUE(shown("No wave statistics exist, thus none can be deleted."));
    EXPECT_EQ(call(QVCDEL, "Del+Spr+Nam+Fil"), 1);
    EXPECT_TRUE(shown("No wave spreading function exist, thus none can be deleted."));
    cosine("COS2", 2);
    names("Name", {"COS2"});
    ASSERT_EQ(call(QVCDEL, "Del+Spr+Acc"), 0);
    EXPECT_FALSE(envcmd::function_exists("COS2"));
    // The object is known and the action is not, so the message names the routine for spreading
    // functions, QVDLSP.
    EXPECT_EQ(call(QVCDEL, "Del+Spr+Xyz"), 1);
    EXPECT_TRUE(shown("Callback to S/R QVDLSP is illegal. Action code:"));
}

}  // namespace
