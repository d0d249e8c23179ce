// fuzz/linemode_fuzzer.cpp
//
// The line-mode tokenizer and command handling, with programming-mode expressions,
// command files and the journal: the input is a command file that the toolkit runs in
// line mode (/COMMAND-FILE with /FORCED-EXIT) on a compact menu definition that holds
// every kind of item (menus, push buttons, dialogs nested by reference, every field
// type with bounds and defaults, lists filled by a routine, multiple-choice lists,
// option menus, radio boxes, toggles, matrices, a selection, loops) and routines that
// accept, refuse, ask for a new try and fill the lists. The toolkit is started afresh
// in the process for every input, in one work folder that is reused; the program's
// own definition and model are left out, since reading them for every input would
// leave time for little else. The run ends as the program ends, through a program
// stop with its exit status; anything else (a crash, a sanitizer report, an
// exception, a hang, memory blown up) is a finding. Operating-system commands ("!"
// lines) are refused, never run.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/print/print_bridge.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/linemode/line_mode.hpp"
#include "toolkit/linemode/picked_points.hpp"
#include "toolkit/linemode/start_dialog.hpp"

namespace {

// The definition: one menu of every kind of entry and one dialog of every kind of
// item, the lists filled by FzFill, the accepts answered by FzAcc (done), FzRef
// (refused), FzTry (refused with a new try) and FzPts (two picked points read from
// the command input).
const std::vector<std::string>& definition() {
    static const std::vector<std::string> lines = {
        "FUZZ:",
        "DefineList \"Sets\" Ident \"SetList\" Type \"Name\" ActTxt \"Set\" CbkFil FzFill",
        "DefineList \"Numbers\" Ident \"NumList\" Type \"Integer\" ActTxt \"Num\" CbkFil FzFill",
        "DefineList \"Levels\" Ident \"LevList\" Type \"Real\" ActTxt \"Lev\" CbkFil FzFill",
        "MenuBar \"# \" SetState \"All\" {",
        "  PullDownMenu \"Define\" ActTxt \"Def\" CbkUpd FzUpd LastAsDef {",
        "    RefCopy DialogBox Fields ActTxt \"+Fld\"",
        "    RefCopy DialogBox Lists ActTxt \"+Lst\"",
        "    RefCopy DialogBox Choices ActTxt \"+Cho\"",
        "    RefCopy DialogBox Table ActTxt \"+Tab\"",
        "    RefCopy DialogBox Picking ActTxt \"+Pck\"",
        "    PullDownMenu \"More\" ActTxt \"+Mor\" {",
        "      PushButton \"Refuse\" ActTxt \"+Ref\" CbkAcc FzRef",
        "      PushButton \"Points\" ActTxt \"+Pts\" CbkAcc FzPts",
        "      PushButton \"Again\" ActTxt \"+Try\" CbkAcc FzTry",
        "      PushButton \"Flagged\" ActTxt \"+Flg\" IfFlag \"FzFlag\" CbkAcc FzAcc",
        "      PushButton \"Hidden\" IfState \"NotUsed\" CbkAcc FzAcc",
        "    }",
        "  }",
        "  PullDownMenu \"Run\" ActTxt \"Run\" {",
        "    PushButton \"Quick\" ActTxt \"+Qck\" CbkAcc FzAcc",
        "    PushButton \"Other\" ActTxt \"+Oth\" CbkAcc FzAcc SetState \"Other\"",
        "    RefCopy DialogBox Fields ActTxt \"+Fld\" IfState \"Other\"",
        "  }",
        "  MenuButton \"Exit\" ActTxt \"Exi\" CbkAcc FzAcc Exit",
        "}",
        "Fields: {",
        "  DialogBox \"Fields\" CbkUpd FzUpd UpdateList (\"SetList\", \"NumList\") {",
        "    Integer \"Count\" Ident \"Count\" Bounds [1:* Default \"3\"",
        "    Real \"Factor\" Ident \"Factor\" Bounds [0:1] AppDef",
        "    Double \"Scale\" Ident \"Scale\" Bounds <0:*",
        "    Name \"Model\" Ident \"Model\" Length 8 UpperCase NotFromList \"SetList\"",
        "    Filename \"File\" Ident \"File\" Default \" \"",
        "    Dirname \"Folder\" Ident \"Folder\"",
        "    Text \"Title\" Ident \"Title\" Width 20 LastAsDef",
        "    Integer \"Plain\"",
        "    FinalButtons CbkAcc FzAcc UpdateList \"LevList\" Action (\"OK\", \"Apply\", \"Cancel\")",
        "  }",
        "}",
        "Lists: {",
        "  DialogBox \"Lists\" CbkUpd FzUpd {",
        "    ListBox \"Set\" Ident \"Set\" List \"SetList\" ActTxt \"+Set\" CbkUpd FzUpd Init",
        "    ListBox \"Last\" Ident \"Last\" List \"SetList\" LastAsDef",
        "    ListBox \"Level\" Ident \"Level\" Type \"Real\" List \"LevList\" AppDef",
        "    MListBox \"Elements\" Ident \"Elements\" List \"SetList\" Prompt \"Elements\"",
        "    MListBox \"Numbers\" Ident \"Numbers\" List \"NumList\"",
        "    MListBox \"Required\" Ident \"Required\" List \"SetList\" Action \"REQUIRED\"",
        "    PFListBox \"Parameters\" Ident \"Pars\" Type \"Real\" ActTxt \"+Par\" CbkFil FzFill",
        "    FinalButtons CbkAcc FzAcc Action (\"OK\", \"Cancel\")",
        "  }",
        "}",
        "Choices: {",
        "  DialogBox \"Choices\" CbkUpd FzUpd {",
        "    OptionMenu \"Kind\" Ident \"Kind\" AppDef {",
        "      OptionButton \"Linear\" { Real \"Slope\" Ident \"Slope\" }",
        "      OptionButton \"Bi Linear\" { Real \"Knee\" Ident \"Knee\" Integer \"Steps\" Ident \"Steps\" Bounds [1:* }",
        "    }",
        "    RadioBox \"Status\" Ident \"Status\" Default \"Old\" { RadioButton \"New\" RadioButton \"Old\" }",
        "    ToggleButton \"Plot\" Ident \"Plot\"",
        "    Label \"Current model\" Ident \"CurModel\"",
        "    TextEdit \"Comment\" Ident \"Comment\"",
        "    FinalButtons CbkAcc FzRef Action (\"OK\", \"Apply\", \"Cancel\")",
        "  }",
        "}",
        "Table: {",
        "  DialogBox \"Table\" {",
        "    Matrix (\"Periods\", \"Period\") Ident \"Per\" Type \"Real\" Bounds <0:*",
        "    Matrix (\"Names\", \"Name\") Ident \"Nam\" Type \"Text\"",
        "    Matrix (\"Curve\", \"Stress\", \"Cycles\") Ident (\"Str\", \"Cyc\") Type (\"Real\", \"Integer\") AppDef "
        "Bounds (<0:*,[0:*)",
        "    FinalButtons CbkAcc FzAcc Action \"OK\"",
        "  }",
        "}",
        "Picking: {",
        "  DialogBox \"Select\" {",
        "    Selection \"Elements\" CbkAcc FzAcc Action (\"Clear\", \"Include\", \"Exclude\", \"List\")",
        "    MListBox \"Element\" Ident \"ElemSel\" List \"SetList\"",
        "  }",
        "}",
    };
    return lines;
}

void say(std::string_view text) {
    MSGPUT(text);
    MSGUSE(0);
}

void fz_acc(std::string_view action, std::int32_t& status) {
    say(action);
    status = 0;
}
void fz_ref(std::string_view, std::int32_t& status) { status = 1; }
void fz_try(std::string_view, std::int32_t& status) {
    (void)XSNEWT(1);
    status = 1;
}
// Dialog updates: a value for some fields, a flag, the value of the list box shown.
void fz_upd(std::string_view, std::int32_t& status) {
    std::int32_t st = 0;
    XSPREA("Factor", 0.5f, st);
    XSPTXT("CurModel", "M1", st);
    XSPREA("Level", 2.5f, st);
    const std::vector<std::string> flag = {"FzFlag"};
    std::int32_t nout = 0;
    XSAPST("SetAppFlag", flag, 1, nout, st);
    status = 0;
}
// The lists: a few names, numbers and levels under the list's key.
void fz_fill(std::string_view action, std::int32_t& status) {
    std::int32_t st = 0, nout = 0;
    if (action.starts_with("Set")) {
        const std::vector<std::string> names = {"A1", "B7", "C1", "LONGNAME"};
        XSAPST("SetList", names, static_cast<std::int32_t>(names.size()), nout, st);
    } else if (action.starts_with("Num")) {
        const std::vector<std::int32_t> numbers = {1, 5, 12, 100};
        XSPIVC("NumList", numbers, static_cast<std::int32_t>(numbers.size()), nout, st);
    } else if (action.starts_with("Lev")) {
        const std::vector<float> levels = {0.5f, 1.0f, 2.5f};
        XSPRVC("LevList", levels, static_cast<std::int32_t>(levels.size()), nout, st);
    } else {
        const std::vector<std::string> pars = {"1.0", "2.5"};
        XSAPST("Pars", pars, static_cast<std::int32_t>(pars.size()), nout, st);
    }
    status = st == 0 ? 0 : 1;
}
// Two points picked in the graphics window, read from the command input as the pick
// request of a command reads them in line mode; the points given are kept for the
// journal as a device's would be.
void fz_pts(std::string_view, std::int32_t& status) {
    std::array<float, 4> xy{};
    status = linemode::read_picked_points(2, xy, false) == linemode::kPointsGiven ? 0 : 1;
    if (status == 0) linemode::record_picked_points(xy);
}
// The journal of the run in the work folder.
void fz_start(std::string_view, std::int32_t& status) {
    (void)UxAiPutText("JnlFilename", "FUZZ.jnl");
    (void)UxAiPutInt("JnlOverwrite", 1);
    status = 0;
}
void fz_startup_info(std::optional<std::string_view>, std::int32_t& status) {
    (void)UxAiPutText("Module", "FUZZ");
    (void)UxAiPutText("Version ID", "1.0-01");
    (void)UxAiPutText("Version Date", "01-JAN-2026");
    status = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    // A "!" line runs an operating-system command: here none is ever run.
    platform::set_command_runner([](std::string_view, bool) {
        platform::CommandResult refused;
        refused.error = EPERM;
        return refused;
    });
    for (const char* v : {"BREXO_WRK", "BREXO_MAIN", "BREXO_OFF"}) platform::set_env(v, fuzz::scratch().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The work folder is reused: the command file and the journal are written over.
    const auto commands = fuzz::write_input("commands.jnl", data, size);
    const std::string folder = fuzz::scratch().string();
    if (::chdir(folder.c_str()) != 0) return 0;
    platform::close_all_units();
    toolkit::reset_toolkit();
    toolkit::hooks() = toolkit::ToolkitHooks{};
    linemode::reset_line_mode();
    services::reset_message_module();
    services::unbind_message_bridge();
    services::unbind_print_bridge();
    // The message module as the program's registration sets it up.
    TALVUN(6, 5, 2);
    MSGDSU(2);
    (void)UxCbkInstall(fz_acc, "FzAcc");
    (void)UxCbkInstall(fz_ref, "FzRef");
    (void)UxCbkInstall(fz_pts, "FzPts");
    (void)UxCbkInstall(fz_try, "FzTry");
    (void)UxCbkInstall(fz_upd, "FzUpd");
    (void)UxCbkInstall(fz_fill, "FzFill");
    (void)UxCbkInstall(fz_start, "StartApplication");
    (void)UxCbkInstall(fz_startup_info, "STARTUPINFO");
    linemode::bind_line_mode();
    toolkit::hooks().read_definition = [](Item& main_window) {
        toolkit::set_definition_text(definition());
        return UxDefRead(main_window);
    };
    std::FILE* none = std::fopen("/dev/null", "r");
    linemode::set_terminal_input(none);
    // The command file by its name in the work folder, which is the current folder.
    std::vector<std::string> args = {"tarvik", "-L", "/COMMAND-FILE=" + commands.filename().string(),
                                     "/FORCED-EXIT=ON"};
    try {
        (void)UxArgParse(std::nullopt, args);
        UxInit(args);
        UxStart(args);
    } catch (const platform::ProgramStop&) {
        // The program's own end, whatever its status.
    }
    linemode::set_terminal_input(nullptr);
    if (none) std::fclose(none);
    linemode::reset_line_mode();
    toolkit::set_definition_text(std::nullopt);
    toolkit::reset_toolkit();
    services::unbind_message_bridge();
    services::unbind_print_bridge();
    platform::close_all_units();
    return 0;
}
