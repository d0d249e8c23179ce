// toolkit/tests/dialogs_test.cpp
//
// The dialogs of the window interface against the recording window system: placing
// and pulling onto the screen, sizing to the controls, the open-dialog list, the
// default push button (set, clear, restore, press), the dispatch of control notices
// by event kind and binding order, key forwarding, and the start dialog's run.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/window/dialogs.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace toolkit {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of WindowRect. With it a failed comparison prints position and size in readable form.
inline void PrintTo(const WindowRect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace toolkit

namespace {

using namespace toolkit;
using window_layer::Notice;
using window_layer::NoticeKind;

const window_layer::ScreenInfo kScreen{1024, 768, 320, 32};

TEST(DialogPlacement, GlobalPositionIsTruncatedAndPulledOntoTheScreen) {
    struct Case {
        double x, y;
        WindowRect expected;
    };
    // Only the width and height matter here. The position comes from the two doubles, so the zeros
    // in x and y are replaced.
    const WindowRect size{0, 0, 200, 100};
    // The far edges follow from the screen less the window: 1024 - 200 = 824 and 768 - 100 = 668.
    // The row with 1e30 also demands that the range is limited before the conversion, because
    // casting a double that does not fit into an integer is undefined in C++.
    const Case cases[] = {
        {-50.0, 20.0, {0, 20, 200, 100}},     // left of the screen: at its left edge
        {120.9, 40.7, {120, 40, 200, 100}},   // truncated, not rounded
        {900.0, 700.0, {824, 668, 200, 100}}, // past the right and bottom: pulled back
        {-1e30, 1e30, {0, 668, 200, 100}},    // absurd values still land on the screen
    };
    for (const Case& c : cases) EXPECT_EQ(place_at_global(size, c.x, c.y, kScreen), c.expected) << c.x << "," << c.y;
    // Larger than the screen: the top-left corner stays on it.
    EXPECT_EQ(pull_onto_screen({300, 300, 2000, 900}, kScreen), (WindowRect{0, 0, 2000, 900}));
}

TEST(DialogPlacement, SizeFollowsTheShownControlsWithTheMargins) {
    SizeTracker tracker;
    const LayoutUnits units;  // character width 7, row height 21
    // With nothing tracked there is nothing to fit to, so the rectangle comes back unchanged,
    // without margins.
    EXPECT_EQ(fit_to_contents({50, 60, 86, 33}, tracker, units, kScreen), (WindowRect{50, 60, 86, 33}));
    // The two controls each supply one extreme: this one reaches furthest right, the next one
    // furthest down. The fit must therefore keep the largest right edge and the largest bottom
    // edge separately, not the last or the widest control.
    tracker.track({100, 100, 300, 21});  // ends at x = 400
    tracker.track({100, 130, 50, 21});   // ends at y = 151
    const WindowRect fitted = fit_to_contents({50, 60, 86, 33}, tracker, units, kScreen);
    // The right edge lands at 413 and the bottom at 178. As the left edge stays at 50, the width
    // grows from 86 to 363; the controls' positions are thus read in the same coordinates as the
    // dialog's.
    EXPECT_EQ(fitted.x + fitted.width, 400 + 10 + 3);
    EXPECT_EQ(fitted.y + fitted.height, 151 + 24 + 3);
    EXPECT_EQ(fitted.x, 50);
    // Growing past the screen's bottom pulls the dialog up.
    tracker.track({100, 700, 50, 60});
    // The tracker still holds the earlier controls and now has a lowest edge of 760. With the same
    // 27 below it the dialog would end at 787, which is 19 past the screen, so it has to move up
    // until its bottom is at 768.
    const WindowRect pulled = fit_to_contents({50, 60, 86, 33}, tracker, units, kScreen);
    EXPECT_EQ(pulled.y + pulled.height, 768);
    tracker.reset();
    EXPECT_FALSE(tracker.any());
    // Half of the leftover space goes on each side: 200 + (600 - 100) / 2 = 450 across and (350 -
    // 50) / 2 = 150 down. The position passed in the first rectangle has no influence.
    EXPECT_EQ(centre_on({0, 0, 100, 50}, {200, 0, 600, 350}), (WindowRect{450, 150, 100, 50}));
}

TEST(OpenDialogList, AddsOnceAndRemovesQuietly) {
    OpenDialogs open;
    open.add(3);
    open.add(5);
    // A second add of the same handle neither repeats it nor moves it to the end, so the order
    // stays that of the first add: 3, 5 and not 5, 3.
    open.add(3);
    EXPECT_EQ(open.in_order(), (std::vector<window_layer::Handle>{3, 5}));
    // 9 was never added; removing an unknown handle leaves the list as it is.
    open.remove(9);
    open.remove(3);
    EXPECT_EQ(open.in_order(), (std::vector<window_layer::Handle>{5}));
    EXPECT_FALSE(open.contains(3));
}

TEST(DefaultButton, SetClearRestoreAndPress) {
    window_test::RecordingWindowSystem ws;
    const auto dialog = ws.create_dialog("General", {86, 33});
    DefaultButtons defaults(ws);
    // The levels are told apart by address, not by value: both hold 0, yet each keeps a default of
    // its own. Whatever serves as a level must therefore stay at the same address while its
    // default is in use.
    const int dialog_level = 0, attached_level = 0;
    EXPECT_FALSE(defaults.press(dialog).has_value());

    defaults.make_default(dialog, &dialog_level, 10005);
    EXPECT_EQ(ws.default_buttons[dialog], 10005);
    // A matrix field takes the focus: Return there must not press the button.
    defaults.restore_or_clear(dialog, &dialog_level, false);
    // Clearing writes 0 to the window and leaves nothing to press, but the number recorded for the
    // level survives. That is what lets the later call with true bring 10005 back without being
    // told it again.
    EXPECT_EQ(ws.default_buttons[dialog], 0);
    EXPECT_FALSE(defaults.press(dialog).has_value());
    // The field loses the focus: the recorded default is back.
    defaults.restore_or_clear(dialog, &dialog_level, true);
    EXPECT_EQ(ws.default_buttons[dialog], 10005);
    // Pressing yields a notice with the same kind and code that a click on the button is matched
    // by, so the caller can hand it to the normal dispatch. The ASSERT stops the test before an
    // empty optional would be dereferenced.
    const auto pressed = defaults.press(dialog);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->kind, NoticeKind::Control);
    EXPECT_EQ(pressed->control, 10005);
    EXPECT_EQ(pressed->code, window_layer::kButtonClicked);

    // An attached box's own default replaces the dialog's, which is restored later,
    // while the dialog's recorded default is kept.
    defaults.make_default(dialog, &attached_level, 10009);
    // Two records are kept: the current default belongs to the window, the recorded one to a
    // level. Setting 10009 for the attached level changes the first for this dialog but not what
    // dialog_level remembers.
    EXPECT_EQ(defaults.current(dialog), 10009);
    EXPECT_EQ(defaults.recorded(&dialog_level), 10005);
    defaults.restore_or_clear(dialog, &dialog_level, true);
    EXPECT_EQ(ws.default_buttons[dialog], 10005);
}

TEST(DialogDispatch, EventKindsFollowTheControlClass) {
    using R = ControlRole;
    using K = EventKind;
    struct Case {
        K kind;
        R role;
        NoticeKind notice;
        std::int32_t code_or_key;
        bool fits;
    };
    // The same event kind expects a different code for each role: FocusGained accepts
    // kListSetFocus for a list but refuses it for an option menu. An option menu also reports its
    // selection only with kComboSelectionEnd, not with each kComboSelectionChange. In the last row
    // the control matches, yet a notice of the wrong kind is still refused.
    const Case cases[] = {
        {K::Click, R::PushButton, NoticeKind::Control, window_layer::kButtonClicked, true},
        {K::DoubleClick, R::List, NoticeKind::Control, window_layer::kListDoubleClick, true},
        {K::Selection, R::List, NoticeKind::Control, window_layer::kListSelectionChange, true},
        {K::Selection, R::OptionMenu, NoticeKind::Control, window_layer::kComboSelectionChange, false},
        {K::Selection, R::OptionMenu, NoticeKind::Control, window_layer::kComboSelectionEnd, true},
        {K::Change, R::Field, NoticeKind::Control, window_layer::kEditChange, true},
        {K::Change, R::OptionMenu, NoticeKind::Control, window_layer::kComboEditChange, true},
        {K::Change, R::List, NoticeKind::Control, window_layer::kListKillFocus, false},
        {K::FocusGained, R::Field, NoticeKind::Control, window_layer::kEditSetFocus, true},
        {K::FocusGained, R::List, NoticeKind::Control, window_layer::kListSetFocus, true},
        {K::FocusGained, R::OptionMenu, NoticeKind::Control, window_layer::kComboSetFocus, true},
        {K::FocusGained, R::OptionMenu, NoticeKind::Control, window_layer::kListSetFocus, false},
        {K::FocusLost, R::Field, NoticeKind::Control, window_layer::kEditKillFocus, true},
        {K::FocusLost, R::List, NoticeKind::Control, window_layer::kListKillFocus, true},
        {K::FocusLost, R::OptionMenu, NoticeKind::Control, window_layer::kComboKillFocus, true},
        {K::FocusLost, R::OptionMenu, NoticeKind::Control, window_layer::kComboEditChange, false},
        {K::HelpKey, R::PushButton, NoticeKind::KeyUp, window_layer::kKeyF1, true},
        {K::HelpKey, R::PushButton, NoticeKind::KeyUp, window_layer::kKeyReturn, false},
        {K::ReturnKey, R::Field, NoticeKind::KeyUp, window_layer::kKeyReturn, true},
        {K::Draw, R::PushButton, NoticeKind::User, kOwnerDrawCode, true},
        {K::Click, R::PushButton, NoticeKind::CloseRequest, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh notice for each row keeps the member that is not set, key or code, at its
        // default, so no value from the previous row can cause a match.
        Notice n;
        n.kind = c.notice;
        n.window = 2;
        n.control = 10001;
        (c.notice == NoticeKind::KeyUp ? n.key : n.code) = c.code_or_key;
        // The last argument is the control that has the focus. It equals n.control here, so the
        // focus never decides the outcome of a row.
        EXPECT_EQ(notice_fits(c.kind, c.role, n, 10001), c.fits)
            << int(c.kind) << " role " << int(c.role) << " value " << c.code_or_key;
    }
    // A key-up counts only while the control has the focus.
    Notice key;
    key.kind = NoticeKind::KeyUp;
    key.control = 10001;
    key.key = window_layer::kKeyF1;
    // Kind, key and control all match here; the result is false only because 10002 has the focus
    // instead of 10001.
    EXPECT_FALSE(notice_fits(K::HelpKey, R::PushButton, key, 10002));
    EXPECT_EQ(forwarded_keys(R::Field), (std::vector<std::int32_t>{13, 112}));
    EXPECT_EQ(forwarded_keys(R::Toggle), (std::vector<std::int32_t>{112}));
}

TEST(DialogDispatch, FirstMatchingBindingRunsAndItsResultIsReturned) {
    Bindings bindings;
    // Only the addresses serve as identity: together with the window and the event kind they name
    // a binding, which is how a later bind or unbind finds it again.
    const int item_a = 0, item_b = 0;
    std::vector<std::string> ran;
    // The handler gets the record by reference and answers through it. The result starts at 1, so
    // a handler that leaves it alone reports 1, as the one for item_b does below, while this one
    // makes dispatch return 7.
    bindings.bind(4, &item_a, 10001, ControlRole::PushButton, EventKind::Click, [&](EventRecord& r) {
        ran.push_back("a");
        EXPECT_EQ(bindings.current(), &r);
        EXPECT_EQ(r.result, 1);
        r.result = 7;
    });
    bindings.bind(4, &item_b, 10002, ControlRole::List, EventKind::Selection, [&](EventRecord&) { ran.push_back("b"); });
    Notice click;
    click.kind = NoticeKind::Control;
    click.window = 4;
    click.control = 10001;
    click.code = window_layer::kButtonClicked;
    EXPECT_EQ(bindings.dispatch(click, 0), 7);
    EXPECT_EQ(bindings.current(), nullptr);

    // Another window, another control, an unbound kind: nothing matches.
    Notice other = click;
    other.window = 5;
    EXPECT_EQ(bindings.dispatch(other, 0), 0);
    // Starting again from click undoes the changed window, so that only the control differs. 10002
    // is bound, but for Selection, and a click code does not reach it until the code is changed as
    // well.
    other = click;
    other.control = 10002;
    EXPECT_EQ(bindings.dispatch(other, 0), 0);
    other.code = window_layer::kListSelectionChange;
    EXPECT_EQ(bindings.dispatch(other, 0), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

    // Binding again replaces the handler in its place; no handler removes it.
    bindings.bind(4, &item_a, 10001, ControlRole::PushButton, EventKind::Click, [&](EventRecord&) { ran.push_back("a2"); });
    // Window, item and kind are the same as in the first bind, so the entry is overwritten. An
    // added entry would make the size 3 and, with the first match winning, the old handler would
    // still run.
    EXPECT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings.dispatch(click, 0), 1);
    EXPECT_EQ(ran.back(), "a2");
    bindings.unbind(4, &item_a, EventKind::Click);
    EXPECT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings.dispatch(click, 0), 0);
}

TEST(DialogDispatch, OnlyForwardedKeysReachTheHandlers) {
    Bindings bindings;
    const int field = 0, button = 0;
    int returns = 0, helps = 0;
    bindings.bind(4, &field, 10001, ControlRole::Field, EventKind::ReturnKey, [&](EventRecord&) { ++returns; });
    // This handler is bound correctly but must never run: for key events a binding alone is not
    // enough, the key also has to be among those forwarded for the control.
    bindings.bind(4, &button, 10002, ControlRole::PushButton, EventKind::ReturnKey, [&](EventRecord&) { ++returns; });
    bindings.bind(4, &button, 10002, ControlRole::PushButton, EventKind::HelpKey, [&](EventRecord&) { ++helps; });
    bindings.forward_keys(4, 10001, forwarded_keys(ControlRole::Field));
    bindings.forward_keys(4, 10002, forwarded_keys(ControlRole::PushButton));
    Notice key;
    key.kind = NoticeKind::KeyUp;
    key.window = 4;
    key.control = 10001;
    key.key = window_layer::kKeyReturn;
    EXPECT_EQ(bindings.dispatch(key, 10001), 1);
    key.control = 10002;
    EXPECT_EQ(bindings.dispatch(key, 10002), 0);  // a push button does not forward Return
    key.key = window_layer::kKeyF1;
    EXPECT_EQ(bindings.dispatch(key, 10002), 1);
    EXPECT_EQ(bindings.dispatch(key, 10001), 0);  // F1 while another control has the focus
    // Two Return key-ups were dispatched and both controls have a handler for it, but just the
    // field's ran.
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(helps, 1);
}

TEST(DialogDispatch, AProgramStopInAHandlerLeavesNoStaleRecord) {
    Bindings bindings;
    const int item = 0;
    bindings.bind(4, &item, 10001, ControlRole::PushButton, EventKind::Click,
                  [](EventRecord&) { throw std::runtime_error("stop"); });
    Notice click;
    click.kind = NoticeKind::Control;
    click.window = 4;
    click.control = 10001;
    // The exception passes through dispatch to the caller with its type intact. The current record
    // must be reset on that way out too, or current() would go on pointing to the record of a
    // dispatch that has ended.
    EXPECT_THROW(bindings.dispatch(click, 0), std::runtime_error);
    EXPECT_EQ(bindings.current(), nullptr);
}

TEST(AttachedDialogBox, DisablesTheControlsBeforeItUpToADialogLevel) {
    // Dialog: field 1, radio box 2 (buttons 3, 4), attached box A, button 5.
    const ControlNode b3{3, false, {}}, b4{4, false, {}};
    // Nodes refer to their children by pointer, so the leaves are declared first and must outlive
    // their parents. The same b4 can for that reason stand under two different trees below. The
    // true flag marks a dialog level.
    const ControlNode field{1, false, {}}, radio{2, false, {&b3, &b4}}, after{5, false, {}};
    const ControlNode attached{0, true, {}};
    const ControlNode dialog{0, true, {&field, &radio, &attached, &after}};
    // The walk is depth first: a box's own number comes before those of its buttons. Control 5
    // stands after the attached box and is left out, and the box itself adds no number.
    EXPECT_EQ(controls_before_attached(dialog, &attached), (std::vector<std::int32_t>{1, 2, 3, 4}));
    // A nested dialog level before the box ends the walk there.
    const ControlNode inner{0, true, {&b4}};
    const ControlNode with_inner{0, true, {&field, &inner, &radio, &attached}};
    // The walk ends at inner instead of skipping it, so the radio box and its buttons are missing
    // although they too stand before the attached box.
    EXPECT_EQ(controls_before_attached(with_inner, &attached), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(controls_before_attached(dialog, &field).empty());
}

// Counts what the start dialog calls. The hooks capture this object's address, so it must outlive
// them and must not be moved or copied in the meantime.
struct StartRun {
    std::vector<std::string> errors;
    int modal_runs = 0, ok_clicks = 0, accepts = 0;
    bool aborted = false;
    StartDialogHooks hooks(bool ok_button, bool exit_button, std::int32_t accept, bool skip, bool ok_answer) {
        StartDialogHooks h;
        h.exists = true;
        h.has_ok = ok_button;
        h.has_exit = exit_button;
        h.skip_dialog = skip;
        // The answers are captured by value because they are parameters of hooks(), which has
        // returned by the time the lambdas run.
        h.fire_accept = [this, accept] { ++accepts; return accept; };
        h.run_modal = [this, ok_answer] { ++modal_runs; return ok_answer; };
        h.click_ok = [this, ok_answer] { ++ok_clicks; return ok_answer; };
        h.issue_error = [this](const std::string& text) { errors.push_back(text); };
        h.abort_program = [this] { aborted = true; };
        return h;
    }
};

TEST(StartDialog, RunsOrFailsWithItsMessages) {
    const std::string fatal = "FATAL ERROR found in UxCreateJnlDbs\nBrexoJnl/Dbs dialog box has not been initialized\n";
    const std::string aborted = "Program aborted\n";
    struct Case {
        const char* what;
        bool ok_button, exit_button;
        std::int32_t accept;
        bool skip, ok_answer;
        int modal_runs, ok_clicks;
        std::vector<std::string> errors;
    };
    // Any accept answer other than 0 stops the run with the abort message alone. A missing button
    // gives the fatal text first and then the abort message, in that order, and neither the modal
    // run nor the OK click takes place, even with skip set.
    const Case cases[] = {
        {"shown and accepted", true, true, 0, false, true, 1, 0, {}},
        {"started without the dialog", true, true, 0, true, true, 0, 1, {}},
        {"OK refused when started without the dialog", true, true, 0, true, false, 0, 1, {aborted}},
        {"callbacks refused", true, true, 3, false, true, 0, 0, {aborted}},
        {"no OK button", false, true, 0, false, true, 0, 0, {fatal, aborted}},
        {"no exit button", true, false, 0, true, true, 0, 0, {fatal, aborted}},
    };
    for (const Case& c : cases) {
        StartRun run;
        // The result is 1 even for the aborted rows, so it does not tell success from failure. The
        // accept callbacks run exactly once in each row, including those that lack a button.
        EXPECT_EQ(run_start_dialog(run.hooks(c.ok_button, c.exit_button, c.accept, c.skip, c.ok_answer)), 1) << c.what;
        EXPECT_EQ(run.accepts, 1) << c.what;
        EXPECT_EQ(run.modal_runs, c.modal_runs) << c.what;
        EXPECT_EQ(run.ok_clicks, c.ok_clicks) << c.what;
        EXPECT_EQ(run.errors, c.errors) << c.what;
        EXPECT_EQ(run.aborted, !c.errors.empty()) << c.what;
    }
    StartDialogHooks none;
    EXPECT_EQ(run_start_dialog(none), 0);
}

TEST(DialogHelp, ListAndMatrixTexts) {
    const auto single = list_help(false, false);
    EXPECT_EQ(single.front(), "Single selection in list of items - Point and Click");
    EXPECT_EQ(single.back(), "Click on an item to select it and deselect all other items.");
    const auto multiple = list_help(true, true);
    EXPECT_EQ(multiple.front(), "Multiple selection in list of items - Point and Click");
    EXPECT_EQ(multiple.back(), "selection is made.");
    EXPECT_NE(std::find(multiple.begin(), multiple.end(), "Masking out values"), multiple.end());
    EXPECT_EQ(matrix_help_heading(1), "Matrix with 1 column");
    EXPECT_EQ(matrix_help_heading(3), "Matrix with 3 columns");
    const auto matrix = matrix_help(2);
    // An ASSERT, because the lines below index into the vector and would read past its end if it
    // were shorter.
    ASSERT_EQ(matrix.size(), 36u);
    EXPECT_EQ(matrix[0], "Matrix with 2 columns");
    EXPECT_EQ(matrix[5], "   Exclude        Exclude the selected row(s). NOTE: You cannot get");
    EXPECT_EQ(matrix.back(), "the last row. All rows between the two are added to the selection.");
    const auto prompts = prompt_list_help();
    // The trailing space is part of the expected text; the comparison is exact, so trimming it
    // would fail the test.
    EXPECT_EQ(prompts.back(), "be activated from this input field. ");
    // Only a field of its own promises that Return presses the default button.
    EXPECT_EQ(field_window_help(false, false).back(), "If you type <Return>, you will activate the default pushbutton.");
    EXPECT_EQ(field_window_help(false, true).back(), "edit the field using the keyboard and/or the mouse. ");
    EXPECT_EQ(field_window_help(true, false).back(), "");
}

}  // namespace
