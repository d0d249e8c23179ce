// toolkit/tests/list_session_test.cpp
//
// A dialog of lists filled in the window interface journals the same command as line
// mode: a list box, a multiple list and a matrix are filled once from typed lines and
// once through the recording window system (rows chosen, the matrix's rows included
// with its button and with Return), and the command lines of the two journals and the
// values the accepting routine finds are compared; the window run's journal read back
// in line mode gives the routine the same values.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "linemode_harness.hpp"
#include "window_session_support.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/window/item_windows.hpp"
#include "toolkit/window/list_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using window_session::commands;
using window_session::find_labelled;

const std::vector<std::string> kDefinition{
    "L:",
    "DefineList \"Sets\" Ident \"SetList\" Type \"Name\" CbkFil Fill",
    "MenuBar \"L> \" SetState \"All\" {",
    "  PullDownMenu \"Define\" ActTxt \"Def\" {",
    "    PushButton \"Lists...\" ActTxt \"+Lst\" { DialogBox \"Lists\" {",
    "      ListBox \"Set\" Ident \"Set\" List \"SetList\"",
    "      MListBox \"Elements\" Ident \"Elements\" List \"SetList\"",
    "      Matrix (\"Periods\", \"Period\") Ident \"Per\" Type \"Real\"",
    "      FinalButtons CbkAcc Values Action (\"OK\", \"Cancel\")",
    "    } }",
    "    PushButton \"Texts...\" ActTxt \"+Txt\" { DialogBox \"Texts\" {",
    "      PFListBox \"Parameters\" Ident \"Pars\" Type \"Real\" CbkFil FillPars",
    "      TextEdit \"Comment\" Ident \"Comment\"",
    "      FinalButtons CbkAcc Values Action (\"OK\", \"Cancel\")",
    "    } }",
    "  }",
    "}"};

std::vector<std::string>& given() {
    static std::vector<std::string> g;
    return g;
}
void cbk_values(std::string_view action, std::int32_t& status) {
    std::string line(action);
    for (const auto& [key, type] : {std::pair{"Set", kValueName}, {"Elements", kValueName}, {"Per", kValueReal},
                                    {"Pars", kValueReal}, {"Comment", kValueText}}) {
        std::int32_t count = 0, s = 0;
        const auto v = UxAiGetVecAsText(key, type, count, s);
        line += " " + std::string(key) + "=";
        if (s != 0 || !v) line += "<none>";
        else
            for (const auto& t : *v) line += "[" + t + "]";
    }
    given().push_back(line);
    status = 0;
}
void cbk_fill(std::string_view, std::int32_t& status) {
    status = UxAiPutTexts("SetList", {"A1", "A12", "A2", "B7", "C1"});
}

void cbk_fill_pars(std::string_view, std::int32_t& status) {
    status = UxAiPutTexts("Pars", {"Alpha", "Beta", "Gamma"});
}

void prepare_definition() {
    (void)UxCbkInstall(cbk_values, "Values");
    (void)UxCbkInstall(cbk_fill_pars, "FillPars");
    (void)UxCbkInstall(cbk_fill, "Fill");
    (void)UxCbkInstall(lmtest::cbk_start, "StartApplication");
    (void)UxCbkInstall(lmtest::cbk_startup_info, "STARTUPINFO");
    linemode::bind_line_mode();
    toolkit::hooks().read_definition = [](Item& main_window) {
        toolkit::set_definition_text(kDefinition);
        return UxDefRead(main_window);
    };
}


// The words of the commands, whatever their lines: a text edit journals one line of
// its text per journal line, where a typed command had them on one.
std::vector<std::string> words(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        for (std::string word; in >> word;) out.push_back(word);
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}


// Drives the dialog through the window system.
struct Driver {
    window_test::RecordingWindowSystem& fake;
    Item* dialog;
    window_layer::Handle h;

    Item* item(std::int32_t type, const std::string& label) const {
        Item* i = find_labelled(dialog, type, label);
        EXPECT_NE(i, nullptr) << label;
        return i;
    }
    void notify(std::int32_t control, std::int32_t code) const {
        window_layer::Notice n;
        n.kind = window_layer::NoticeKind::Control;
        n.window = h;
        n.control = control;
        n.code = code;
        (void)toolkit::dispatch_dialog_notice(n);
    }
    void choose(Item* list, std::vector<std::int32_t> rows) const {
        const auto id = static_cast<std::int32_t>(list->control);
        fake.set_selection(h, id, rows);
        notify(id, window_layer::kListSelectionChange);
    }
    void type_return(std::int32_t field, const std::string& text) const {
        fake.set_text(h, field, text);
        fake.focus_control(h, field);
        window_layer::Notice ret;
        ret.kind = window_layer::NoticeKind::KeyUp;
        ret.window = h;
        ret.control = field;
        ret.key = window_layer::kKeyReturn;
        (void)toolkit::dispatch_dialog_notice(ret);
    }
};

// Runs the typed line in line mode and the driven dialog in the window interface:
// the same values reach the routine, the journals hold the same command lines (with
// `same_lines`; otherwise the same words), and the window run's journal read back
// in line mode gives the same values again.
void expect_same_journal(const std::string& name, const std::string& dialog_label, const std::string& line,
                         bool same_lines, const std::function<void(const Driver&)>& drive) {
    lmtest::with_start_dialog() = false;
    const auto line_folder = lmtest::fresh_folder(name + "_line");
    lmtest::write_file(line_folder / "input.txt", line + "\n");
    given().clear();
    std::string output;
    (void)lmtest::run_toolkit(line_folder, {"tarvik"}, prepare_definition, output);
    const std::string line_journal = lmtest::read_file(line_folder / "SESSION.jnl");
    ASSERT_EQ(given().size(), 1u) << output << line_journal;
    const std::string line_values = given()[0];

    const auto window_folder = lmtest::fresh_folder(name + "_window");
    const auto journal_path = window_folder / "WINDOW.jnl";
    given().clear();
    window_test::RecordingWindowSystem fake;
    Item* root = window_session::start_window_session(fake, prepare_definition, journal_path.string());
    ASSERT_NE(root, nullptr);
    Item* dialog = find_labelled(root, kDialogBox, dialog_label);
    ASSERT_NE(dialog, nullptr);
    toolkit::open_dialog_window(*dialog);
    const Driver driver{fake, dialog, static_cast<window_layer::Handle>(dialog->control)};
    drive(driver);
    driver.notify(static_cast<std::int32_t>(driver.item(kPushButton, "OK")->control), window_layer::kButtonClicked);
    const std::string window_journal = window_session::end_window_session(journal_path.string());
    ASSERT_EQ(given().size(), 1u) << window_journal;
    EXPECT_EQ(given()[0], line_values);
    if (same_lines)
        EXPECT_EQ(commands(window_journal), commands(line_journal)) << window_journal << "\n---\n" << line_journal;
    else
        EXPECT_EQ(words(commands(window_journal)), words(commands(line_journal)))
            << window_journal << "\n---\n" << line_journal;

    lmtest::write_file(window_folder / "input.txt", joined(commands(window_journal)));
    given().clear();
    (void)lmtest::run_toolkit(window_folder, {"tarvik"}, prepare_definition, output);
    ASSERT_EQ(given().size(), 1u) << output;
    EXPECT_EQ(given()[0], line_values);
}

TEST(ListSession, AListDialogFilledInTheWindowJournalsTheCommandLineModeJournals) {
    expect_same_journal("list_dialog", "Lists", "DEFINE LISTS B7 ( ONLY A1 A12 ) ( ONLY 1.5 22.5 )", true, [](const Driver& d) {
        d.choose(d.item(kListBox, "Set"), {3});
        d.choose(d.item(kMListBox, "Elements"), {0, 2});
        Item* matrix = d.item(kMatrix, "Periods");
        const toolkit::ListControls* lc = toolkit::list_controls(*matrix);
        ASSERT_NE(lc, nullptr);
        ASSERT_EQ(lc->fields.size(), 1u);
        // One row by the Include button, the next by Return in the (last) column.
        d.fake.set_text(d.h, lc->fields[0], "1.5");
        d.notify(lc->buttons[toolkit::kMatrixInclude], window_layer::kButtonClicked);
        d.type_return(lc->fields[0], "22.5");
    });
}

TEST(ListSession, APromptListAndATextEditFilledInTheWindowJournalAsInLineMode) {
    expect_same_journal("text_dialog", "Texts", "DEFINE TEXTS 1.5 2 3 ( first 'second line' )", false, [](const Driver& d) {
        Item* pars = d.item(kPFListBox, "Parameters");
        const toolkit::ListControls* lc = toolkit::list_controls(*pars);
        ASSERT_NE(lc, nullptr);
        ASSERT_EQ(lc->fields.size(), 1u);
        for (const char* value : {"1.5", "2", "3"}) d.type_return(lc->fields[0], value);
        Item* comment = d.item(kTextEdit, "Comment");
        d.fake.set_text(d.h, static_cast<std::int32_t>(comment->control), "first\r\nsecond line\r\n");
    });
}

}  // namespace
