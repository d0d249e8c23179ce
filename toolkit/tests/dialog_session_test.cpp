// toolkit/tests/dialog_session_test.cpp
//
// A dialog filled in the window interface journals the same command as line mode:
// the same small definition is run once in line mode from typed lines and once with
// its dialog driven through the recording window system, and the command lines of
// the two journals are compared; the journal of the window run, read back in line
// mode, gives the accepting routine the same values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "linemode_harness.hpp"
#include "window_session_support.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/window/item_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using window_session::commands;
using window_session::find_labelled;

const std::vector<std::string> kDefinition{
    "T:",
    "MenuBar \"T> \" SetState \"All\" {",
    "  PullDownMenu \"Define\" ActTxt \"Def\" {",
    "    PushButton \"Fields...\" ActTxt \"+Fld\" { DialogBox \"Fields\" {",
    "      Integer \"Count\" Ident \"Count\"",
    "      Name \"Model\" Ident \"Model\" UpperCase",
    "      RadioBox \"Status\" Ident \"Status\" Default \"Old\" { RadioButton \"New\" RadioButton \"Old\" }",
    "      ToggleButton \"Plot\" Ident \"Plot\"",
    "      FinalButtons CbkAcc Values Action (\"OK\", \"Cancel\")",
    "    } }",
    "    PushButton \"Refused...\" ActTxt \"+Ref\" { DialogBox \"Refused\" {",
    "      Integer \"Count\" Ident \"Count\"",
    "      FinalButtons CbkAcc Refuses Action (\"OK\", \"Cancel\")",
    "    } }",
    "    PushButton \"Typed...\" ActTxt \"+Typ\" { DialogBox \"Typed\" {",
    "      Integer \"Count\" Ident \"Count\"",
    "      Real \"Tolerance\" Ident \"Tol\"",
    "      Double \"Factor\" Ident \"Factor\"",
    "      Name \"Model\" Ident \"Model\"",
    "      Text \"Title\" Ident \"Title\"",
    "      Filename \"File\" Ident \"File\"",
    "      FinalButtons CbkAcc Typed Action (\"OK\", \"Cancel\")",
    "    } }",
    "  }",
    "}"};

// What the accepting routine was given, one line per call.
std::vector<std::string>& given() {
    static std::vector<std::string> g;
    return g;
}
void cbk_values(std::string_view action, std::int32_t& status) {
    std::string line(action);
    for (const auto& [key, type] : {std::pair{"Count", kValueInteger}, {"Model", kValueName}, {"Status", kValueName},
                                    {"Plot", kValueInteger}}) {
        std::int32_t s = 0;
        const auto v = UxAiGetValAsText(key, type, s);
        line += " " + std::string(key) + "=" + (s == 0 && v ? *v : std::string("<none>"));
    }
    given().push_back(line);
    status = 0;
}

// The typed fields of the dialog Typed: label, value key and value type.
struct TypedField {
    const char* label;
    const char* key;
    std::int32_t type;
};
constexpr TypedField kTypedFields[] = {{"Count", "Count", kValueInteger}, {"Tolerance", "Tol", kValueReal},
                                       {"Factor", "Factor", kValueDouble}, {"Model", "Model", kValueName},
                                       {"Title", "Title", kValueText},     {"File", "File", kValueFilename}};
void cbk_typed(std::string_view action, std::int32_t& status) {
    std::string line(action);
    for (const TypedField& f : kTypedFields) {
        std::int32_t s = 0;
        const auto v = UxAiGetValAsText(f.key, f.type, s);
        line += " " + std::string(f.key) + "=" + (s == 0 && v ? "[" + *v + "]" : std::string("<none>"));
    }
    given().push_back(line);
    status = 0;
}

// An accepting routine that says something and fails, as a pick cancelled by Escape does.
void cbk_refuses(std::string_view, std::int32_t& status) {
    MSGPUT("Member 5031 selected.");
    MSGUSE(0);
    MSGPUT("Command cancelled within pick sequence.");
    MSGUSE(1);
    status = 1;
}

void prepare_definition() {
    (void)UxCbkInstall(cbk_values, "Values");
    (void)UxCbkInstall(cbk_refuses, "Refuses");
    (void)UxCbkInstall(cbk_typed, "Typed");
    (void)UxCbkInstall(lmtest::cbk_start, "StartApplication");
    (void)UxCbkInstall(lmtest::cbk_startup_info, "STARTUPINFO");
    linemode::bind_line_mode();
    toolkit::hooks().read_definition = [](Item& main_window) {
        toolkit::set_definition_text(kDefinition);
        return UxDefRead(main_window);
    };
}



// The dialog of the label opened in a window session on the fake (journal at the path),
// the texts typed into its fields (label, text), then the controls (type, label)
// clicked in turn. Answers the journal.
std::string fill_in_window(const std::string& journal, const std::string& label,
                           const std::vector<std::pair<std::string, std::string>>& texts,
                           const std::vector<std::pair<std::int32_t, std::string>>& clicks) {
    window_test::RecordingWindowSystem fake;
    Item* root = window_session::start_window_session(fake, prepare_definition, journal);
    Item* dialog = root == nullptr ? nullptr : find_labelled(root, kDialogBox, label);
    EXPECT_NE(dialog, nullptr) << label;
    if (dialog == nullptr) return window_session::end_window_session(journal);
    toolkit::open_dialog_window(*dialog);
    const auto h = static_cast<window_layer::Handle>(dialog->control);
    auto send = [&](Item* item, std::int32_t code) {
        window_layer::Notice n;
        n.kind = window_layer::NoticeKind::Control;
        n.window = h;
        n.control = static_cast<std::int32_t>(item->control);
        n.code = code;
        (void)toolkit::dispatch_dialog_notice(n);
    };
    for (const auto& [field_label, text] : texts) {
        Item* field = find_labelled(dialog, kInputField, field_label);
        EXPECT_NE(field, nullptr) << field_label;
        if (field == nullptr) continue;
        fake.set_text(h, static_cast<std::int32_t>(field->control), text);
        send(field, window_layer::kEditChange);
    }
    for (const auto& [type, control_label] : clicks) {
        Item* control = find_labelled(dialog, type, control_label);
        EXPECT_NE(control, nullptr) << control_label;
        if (control != nullptr) send(control, window_layer::kButtonClicked);
    }
    return window_session::end_window_session(journal);
}

TEST(DialogSession, ADialogFilledInTheWindowJournalsTheCommandLineModeJournals) {
    lmtest::with_start_dialog() = false;
    // Line mode: the dialog's values typed after the command's words.
    const auto line_folder = lmtest::fresh_folder("dialog_line");
    lmtest::write_file(line_folder / "input.txt", "DEFINE FIELDS 42 hull NEW ON\n");
    given().clear();
    std::string output;
    (void)lmtest::run_toolkit(line_folder, {"tarvik"}, prepare_definition, output);
    const std::string line_journal = lmtest::read_file(line_folder / "SESSION.jnl");
    ASSERT_EQ(given().size(), 1u) << output << line_journal;
    const std::string line_values = given()[0];

    // The window interface: the same definition, the dialog opened and filled through
    // the fake, OK clicked; the journal opened as the start-up does.
    const auto window_folder = lmtest::fresh_folder("dialog_window");
    const auto journal_path = window_folder / "WINDOW.jnl";
    given().clear();
    const std::string window_journal =
        fill_in_window(journal_path.string(), "Fields", {{"Count", "42"}, {"Model", "hull"}},
                       {{kRadioButton, "New"}, {kToggleButton, "Plot"}, {kPushButton, "OK"}});
    ASSERT_EQ(given().size(), 1u) << window_journal;
    EXPECT_EQ(given()[0], line_values);
    EXPECT_EQ(commands(window_journal), commands(line_journal)) << window_journal << "\n---\n" << line_journal;

    // The window run's journal read back in line mode repeats the command.
    lmtest::write_file(window_folder / "input.txt", commands(window_journal).at(0) + "\n");
    given().clear();
    (void)lmtest::run_toolkit(window_folder, {"tarvik"}, prepare_definition, output);
    ASSERT_EQ(given().size(), 1u) << output;
    EXPECT_EQ(given()[0], line_values);
}

// A dialog command that fails journals nothing, the messages it gave included; the
// next command is journalled as it is, with its own messages.
TEST(DialogSession, ADialogCommandThatFailsLeavesNoneOfItsMessagesInTheJournal) {
    lmtest::with_start_dialog() = false;
    const auto folder = lmtest::fresh_folder("dialog_refused");
    const auto journal_path = (folder / "WINDOW.jnl").string();
    window_test::RecordingWindowSystem fake;
    Item* root = window_session::start_window_session(fake, prepare_definition, journal_path);
    ASSERT_NE(root, nullptr);
    // The messages reach the journal as the program's start binds them.
    toolkit::hooks().message_output_setup();
    toolkit::hooks().journal_comment_hook_setup();
    auto click = [&](Item* dialog, const char* label) {
        Item* button = find_labelled(dialog, kPushButton, label);
        ASSERT_NE(button, nullptr) << label;
        window_layer::Notice n;
        n.kind = window_layer::NoticeKind::Control;
        n.window = static_cast<window_layer::Handle>(dialog->control);
        n.control = static_cast<std::int32_t>(button->control);
        n.code = window_layer::kButtonClicked;
        (void)toolkit::dispatch_dialog_notice(n);
    };
    Item* refused = find_labelled(root, kDialogBox, "Refused");
    Item* fields = find_labelled(root, kDialogBox, "Fields");
    ASSERT_NE(refused, nullptr);
    ASSERT_NE(fields, nullptr);
    toolkit::open_dialog_window(*refused);
    click(refused, "OK");
    toolkit::open_dialog_window(*fields);
    click(fields, "OK");
    const std::string journal = window_session::end_window_session(journal_path);
    EXPECT_EQ(journal.find("5031"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("cancelled"), std::string::npos) << journal;
    ASSERT_EQ(commands(journal).size(), 1u) << journal;
    EXPECT_EQ(commands(journal)[0].rfind("DEFINE FIELDS", 0), 0u) << journal;
}

// A field left empty in the dialog keeps its place in the journal line, so that the
// line replayed in line mode gives every field the value it had: the empty one none
// (an empty text), the others theirs, whichever of the typed kinds is left empty and
// wherever it stands (first, last, between two given ones, all of them). The line is
// the one line mode writes when the same values are typed there.
TEST(DialogSession, AFieldLeftEmptyKeepsItsPlaceInTheJournalLine) {
    lmtest::with_start_dialog() = false;
    const std::vector<std::string> typed{"42", "0.25", "1.5e3", "hull", "two words", "plate.dat"};
    // What the accepting routine finds in the store: the value as the store writes it;
    // for a field left empty the empty text (the text), a blank (the file name) or none.
    const std::vector<std::string> stored{"[42]", "[0.25]", "[1500.0]", "[hull]", "[two words]", "[plate.dat]"};
    const std::vector<std::string> stored_empty{"<none>", "<none>", "<none>", "<none>", "[]", "[ ]"};
    std::vector<std::vector<bool>> cases;  // per case: which fields are left empty
    cases.emplace_back(typed.size(), false);
    for (std::size_t k = 0; k < typed.size(); ++k) {
        cases.emplace_back(typed.size(), false);
        cases.back()[k] = true;
    }
    cases.emplace_back(typed.size(), true);
    for (const auto& empty : cases) {
        std::string which;
        for (std::size_t k = 0; k < typed.size(); ++k)
            if (empty[k]) which += std::string(" ") + kTypedFields[k].label;
        SCOPED_TRACE("left empty:" + which);

        const auto window_folder = lmtest::fresh_folder("empty_window");
        const auto journal_path = window_folder / "WINDOW.jnl";
        given().clear();
        std::vector<std::pair<std::string, std::string>> texts;
        for (std::size_t k = 0; k < typed.size(); ++k)
            if (!empty[k]) texts.emplace_back(kTypedFields[k].label, typed[k]);
        const std::string window_journal = fill_in_window(journal_path.string(), "Typed", texts, {{kPushButton, "OK"}});
        ASSERT_EQ(given().size(), 1u) << window_journal;
        const std::string window_values = given()[0];
        // The window gave the accepting routine the typed values and nothing for the
        // fields left empty.
        for (std::size_t k = 0; k < typed.size(); ++k) {
            const std::string key = std::string(" ") + kTypedFields[k].key + "=";
            EXPECT_NE(window_values.find(key + (empty[k] ? stored_empty[k] : stored[k])), std::string::npos)
                << window_values;
        }
        const std::vector<std::string> window_lines = commands(window_journal);
        ASSERT_EQ(window_lines.size(), 1u) << window_journal;

        // The journal line replayed in line mode: the same values, the same line.
        lmtest::write_file(window_folder / "input.txt", window_lines[0] + "\n");
        given().clear();
        std::string output;
        (void)lmtest::run_toolkit(window_folder, {"tarvik"}, prepare_definition, output);
        ASSERT_EQ(given().size(), 1u) << window_lines[0] << "\n" << output;
        EXPECT_EQ(given()[0], window_values) << window_lines[0];
        EXPECT_EQ(commands(lmtest::read_file(window_folder / "SESSION.jnl")), window_lines) << output;
    }
}

}  // namespace
