// toolkit/items/buttons.cpp
//
// Items that make push buttons from their Action attribute: the row of final
// buttons of a dialog (Apply, Cancel, Close, OK, Update, Reset, Help) and the
// Selection item with its set operations (Clear, Complement, Exclude, Include,
// Intersect, Only, List, Undo), including the Selection's line-mode input.
#include <algorithm>
#include <array>

#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/items/item_classes.hpp"

namespace toolkit::items {

// ---- Final buttons ----------------------------------------------------------------------------

namespace {

// Turns the names in an Action list into push button children, for the final button row and for
// the Selection, and runs the Selection's typed input. Both set_own methods look the names up in a
// constant table and create the children; later methods find them again by first label, so labels
// and table must agree. In line mode tty_input reads an action word or hands objects to the item
// after the Selection, and fire presses the matching button. Members such as in_parens and
// default_action carry the state between tokens until reset_transient clears them; journal_action
// outlives that for journal_text.
struct FinalButton {
    const char* name;
    const char* label;
    const char* tip;
    // These flags decide which of the row's own values set_own copies to the button and which
    // switches it turns on. The table fills them by position, so a new flag has to be added at the
    // same place in all the rows. OK, for example, has accept, del, ret and update_list set.
    bool accept, init, update, del, ret, help, act_txt, update_list;
};

// The labels carry padding blanks and are compared exactly by child_labelled, while users name a
// button by the unpadded first column. The order of the rows is also the order in which get_own
// reports the buttons.
constexpr std::array<FinalButton, 7> kFinalButtons{{
    {"Apply", " Apply ", "Accept input data and leave dialog open", true, false, false, false, true, false, false, true},
    {"Cancel", " Cancel ", "Cancel input data and close dialog", false, false, false, true, false, false, false, false},
    {"Close", " Close ", "Close the dialog", false, false, false, true, false, false, false, false},
    {"OK", "  OK  ", "Accept input data and close dialog", true, false, false, true, true, false, false, true},
    {"Update", " Update ", "Update the data in the dialog", false, true, true, false, false, false, true, false},
    {"Reset", " Reset ", "Reset data in the dialog to default values", false, true, true, false, false, false, true, false},
    {"Help", " Help ", "Provide a help message", false, false, false, false, false, true, false, false},
}};

constexpr Mask kFinalButtonsMask =
    mask(kAttrAction, kAttrActTxt, kAttrCbkAcc, kAttrCbkHlp, kAttrCbkUpd, kAttrHelpKey, kAttrIdent,
         kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInit, kAttrInterrupt, kAttrPosLab,
         kAttrUpdateList, kAttrValidate, kAttrValidateState, kAttrPosInp);

// "+" followed by the name (an action text written into the inner items).
std::string plus(const char* name) {
    std::string text(1, '+');
    text += name;
    return text;
}

// Compares the first label exactly, blanks and case included, and returns the first match or null.
// Callers pass the padded label from the table, so "  OK  " is found where "OK" would not be.
Item* child_labelled(Item& parent, std::string_view label) {
    for (Item* c = parent.first_child; c; c = c->next)
        if (!c->label.empty() && c->label.front() == label) return c;
    return nullptr;
}

// A position that was never set comes back as a default-constructed value, so the caller can tell
// it from a position at 0, 0.
UxAttrValue position_of(const Position& p) {
    return p ? UxAttrValue::Position((*p)[0], (*p)[1]) : UxAttrValue{};
}

}  // namespace

bool FinalButtonsItem::accepts(std::int32_t code) const { return (kFinalButtonsMask & bit(code)) != 0; }

// An Action list adds buttons to those already there and removes none. The buttons copy the row's
// values as they stand at this moment, so callbacks, conditions and init have to be set before
// Action to reach them here. An unknown name is reported and makes the result 0, but the rest of
// the list is still worked through: OK, Foo, Help creates two buttons and returns 0.
std::int32_t FinalButtonsItem::set_own(std::int32_t code, const UxAttrValue& v) {
    if (code == kAttrPosInp) return take_position(v, pos_inp);
    if (code != kAttrAction) return set_common(*this, code, v);
    if (v.kind != UxAttrValue::kList) return 0;
    std::int32_t result = 1;
    for (const auto& name : v.list) {
        const FinalButton* entry = nullptr;
        // The match ignores case, so "ok" finds OK. The table names differ from one another, so
        // running on after a match cannot change the entry.
        for (const auto& b : kFinalButtons)
            if (toolkit::equal_no_case(name, b.name)) entry = &b;
        if (!entry) {
            toolkit::issue_message(toolkit::kChannelError,
                                   "Illegal Action label: " + name + "   in FinalBtns item\n");
            result = 0;
            continue;
        }
        // A name repeated in the list, or given again in a later call, is skipped quietly and does
        // not lower the result.
        if (child_labelled(*this, entry->label)) continue;
        // At most one button made here gets ret. The children are scanned before the new button
        // exists, so it does not count itself. With Apply, OK the Apply button takes it; with OK,
        // Apply it goes to OK.
        bool return_taken = false;
        for (Item* c = first_child; c; c = c->next)
            if (auto* b = dynamic_cast<ButtonItem*>(c); b && b->ret) return_taken = true;
        // The cast is unchecked and relies on kPushButton producing a ButtonItem. Passing this as
        // the parent matters, because the duplicate test and get_own look for the button among the
        // children.
        auto* button = static_cast<ButtonItem*>(UxMenuItemNew(this, kPushButton));
        button->if_flag = if_flag;
        button->if_state = if_state;
        button->if_app_state = if_app_state;
        button->nolog = nolog;
        button->label = {entry->label};
        button->tip = entry->tip;
        // The accept callback and interrupt go to Apply and OK alone; Cancel and Close get
        // neither, as their rows do not accept the input.
        if (entry->accept) {
            button->cbk_acc = cbk_acc;
            button->interrupt = interrupt;
        }
        if (entry->update) button->cbk_upd = cbk_upd;
        if (entry->help) {
            button->cbk_hlp = cbk_hlp;
            button->help_key = help_key;
        }
        if (entry->update_list) button->update_list = update_list;
        // Update and Reset get init from their table rows. Apply and OK get it when the row item
        // itself has init set, and the remaining buttons do not get it here.
        if (entry->init || (init && entry->accept)) button->init = true;
        if (entry->del) button->del = true;
        // Update and Reset receive an action text built from the table name, for example
        // "+Update", without the padding of the label.
        if (entry->act_txt) button->act_txt = plus(entry->name);
        if (entry->ret && !return_taken) button->ret = true;
    }
    return result;
}

bool FinalButtonsItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (code == kAttrPosInp) {
        r = position_of(pos_inp);
        return true;
    }
    if (code == kAttrAction) {
        TextList names;
        // The Action list is rebuilt from the children that exist, not from a stored copy of the
        // input. It therefore comes back in table order: OK, Apply reads back as Apply, OK.
        for (const auto& b : kFinalButtons)
            if (child_labelled(*this, b.label)) names.push_back(b.name);
        r = UxAttrValue::List(names);
        return true;
    }
    return get_common(*this, code, r);
}

TypedItem* FinalButtonsItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }

// ---- Selection -------------------------------------------------------------------------------------

namespace {

// One operation of the Selection. objects tells whether the action needs a set of objects after
// it; if not, tty_input fires it at once. The code is the number kept in current_action,
// default_action and journal_action, where 0 stands for no action.
struct SelectionAction {
    const char* name;
    bool objects;
    std::int32_t code;
    const char* tip;
};

// Rows are found by name or by code, not by index: Only has code 7 but stands before List with
// code 6. The names are the canonical spelling used as button labels, so they must stay in step
// with the comparisons in button_of.
constexpr std::array<SelectionAction, 8> kActions{{
    {"Clear", false, 1, "Clear the selection"},
    {"Complement", false, 2, "Turn selection into complement"},
    {"Exclude", true, 3, "Exclude the specified objects"},
    {"Include", true, 4, "Include the specified objects"},
    {"Intersect", true, 5, "Intersect with the specified objects"},
    {"Only", true, 7, "Select only the specified objects"},
    {"List", true, 6, "List the specified objects"},
    {"Undo", false, 8, "Undo the last modification"},
}};

// Ignores case and returns a pointer into the constant table, which stays valid for the whole run,
// or null for an unknown name. Going through it turns "include" into the table's spelling Include.
const SelectionAction* action_named(std::string_view name) {
    for (const auto& a : kActions)
        if (toolkit::equal_no_case(name, a.name)) return &a;
    return nullptr;
}
// Returns null for code 0 and for codes outside the table, so callers that may hold "no action"
// have to check or substitute a default first.
const SelectionAction* action_coded(std::int32_t code) {
    for (const auto& a : kActions)
        if (a.code == code) return &a;
    return nullptr;
}
std::string upper_name(std::int32_t code) {
    const auto* a = action_coded(code);
    return a ? UxStrUpper(a->name) : std::string();
}

constexpr Mask kSelectionMask =
    mask(kAttrAction, kAttrActTxt, kAttrCbkAcc, kAttrCbkHlp, kAttrCbkUpd, kAttrHelpKey, kAttrIdent,
         kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInit, kAttrJnlNewline, kAttrNoLog,
         kAttrPosLab, kAttrPrompt, kAttrValidate, kAttrValidateState, kAttrLine, kAttrPosInp);

// The help lines of an action, in upper (line mode) case, and its "<objects>" line.
struct ActionHelp {
    std::int32_t code;
    std::vector<const char*> lines;
    // The extra line that explains objects typed without an action word. It is null for the
    // actions that take no objects, and help shows it for the current default action.
    const char* objects_line;
};
// The list is built on the first call and then shared, so the returned reference stays valid. Its
// entries are matched by code, which must agree with kActions.
const std::vector<ActionHelp>& action_help() {
    static const std::vector<ActionHelp> help = {
        {1, {"CLEAR                Clear the current selection."}, nullptr},
        {2,
         {"COMPLEMENT           Change the current selection to the complementary",
          "                     set. This does not change the default action."},
         nullptr},
        {3, {"EXCLUDE   <objects>  Exclude <objects> from the current selection."},
         "<objects>            Exclude <objects> from the current selection."},
        {4, {"INCLUDE   <objects>  Include <objects> in the current selection."},
         "<objects>            Include <objects> in the current selection."},
        {5, {"INTERSECT <objects>  Intersect the current selection with <objects>."},
         "<objects>            Intersect the current selection with <objects>."},
        {6, {"LIST      <objects>  List the status of <objects>."},
         "<objects>            List the status of <objects>."},
        {7, {"ONLY      <objects>  Set the current selection to <objects>."},
         "<objects>            Set the current selection to <objects>."},
        {8,
         {"UNDO                 Undo the last modification of the selection.",
          "                     This does not change the default action."},
         nullptr},
    };
    return help;
}

}  // namespace

bool SelectionItem::accepts(std::int32_t code) const { return (kSelectionMask & bit(code)) != 0; }

// Creates one button per new action and keeps the names in actions in the order given. As in the
// final button row, the item's values are copied when Action is set, an unknown name gives result
// 0, and the valid names beside it still take effect.
std::int32_t SelectionItem::set_own(std::int32_t code, const UxAttrValue& v) {
    if (code == kAttrPosInp) return take_position(v, pos_inp);
    if (code != kAttrAction) return set_common(*this, code, v);
    if (v.kind != UxAttrValue::kList) return 0;
    std::int32_t result = 1;
    for (const auto& name : v.list) {
        const SelectionAction* a = action_named(name);
        if (!a) {
            toolkit::issue_message(toolkit::kChannelError,
                                   "Illegal Action label: " + name + "   in Selection item\n");
            result = 0;
            continue;
        }
        // The test uses the table's spelling, so "include" followed by "INCLUDE" makes a single
        // button.
        if (std::find(actions.begin(), actions.end(), a->name) != actions.end()) continue;
        actions.push_back(a->name);
        Item* button = UxMenuItemNew(this, kPushButton);
        button->if_flag = if_flag;
        button->if_state = if_state;
        button->if_app_state = if_app_state;
        button->act_txt = plus(a->name);
        button->ident = {a->name};
        // The label must be exactly the table name: collect_actions stops at a label it cannot
        // look up, and button_of compares with the table name directly.
        button->label = {a->name};
        button->tip = a->tip;
        // Code 6 is List, whose button gets nolog whatever the Selection says; the others take the
        // Selection's own setting.
        button->nolog = a->code == 6 ? true : nolog;
        button->validate = validate;
        button->validate_state = validate_state;
        button->cbk_acc = cbk_acc;
        button->cbk_upd = cbk_upd;
        button->init = init;
    }
    return result;
}

bool SelectionItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (code == kAttrPosInp) {
        r = position_of(pos_inp);
        return true;
    }
    if (code == kAttrAction) {
        // Unlike the final buttons, the stored list is returned, so the names keep the order in
        // which they were set.
        r = UxAttrValue::List(actions);
        return true;
    }
    return get_common(*this, code, r);
}

// The copy must not start in the middle of a typed selection. Clearing collected also makes it
// gather the available actions from its own children at its first input.
TypedItem* SelectionItem::clone(Item* new_parent) const {
    SelectionItem* c = clone_as(*this, new_parent);
    c->journal_action = 0;
    c->collected = false;
    c->begun = false;
    c->default_text.reset();
    return c;
}

// Refreshes actions_available from the buttons that are active now. The callers run it while
// collected is false, so the list stays fixed during one selection and is gathered again after
// reset_transient.
void SelectionItem::collect_actions() {
    collected = true;
    TextList available;
    for (Item* c = first_child; c; c = c->next) {
        // The action buttons must be the first children. The first child that is not a push
        // button, or whose label is not an action, ends the search, and action buttons behind it
        // are not offered.
        if (c->type != kPushButton || c->label.empty() || !action_named(c->label.front())) break;
        if (UxItemActive(*c)) available.push_back(action_named(c->label.front())->name);
    }
    actions_available = available;
}

// Finds the item that supplies the objects: the next active sibling that is not a separator. It is
// searched afresh at each call, so a change in which items are active takes effect at once. Null
// means that nothing follows to take objects.
Item* SelectionItem::following_item() {
    for (Item* n = next; n; n = n->next)
        if (UxItemActive(*n) && n->type != kSeparator) return n;
    return nullptr;
}

// Returns null for an unknown code and for an action that was not listed in Action. It does not
// test whether the button is active; typed words are already limited to actions_available.
Item* SelectionItem::button_of(std::int32_t code) {
    const auto* a = action_coded(code);
    if (!a) return nullptr;
    for (Item* c = first_child; c; c = c->next)
        if (c->type == kPushButton && !c->label.empty() && c->label.front() == a->name) return c;
    return nullptr;
}

// Ends a typed selection and prepares for a new one. journal_action is left alone because
// journal_text may still need it, and operation keeps counting so that the next operation gets a
// new number.
void SelectionItem::reset_transient() {
    default_text.reset();
    in_parens = false;
    current_action = 0;
    default_action = 0;
    collected = false;
    begun = false;
}

// Presses the button of an action as if it had been chosen in the dialog. It returns 1 when the
// action has no button, 0 when done, and otherwise the answer of the activation.
std::int32_t SelectionItem::fire(std::int32_t code) {
    Item* button = button_of(code);
    if (!button) return 1;
    // Recorded before the activation, so that journal_text can already name this action while the
    // activation runs.
    selection_button_pressed(*button);
    const std::int32_t answer = UxItemActivate(1, button);
    if (answer != 0) {
        // After Only (7) or Clear (1) the default becomes Include (4). Objects typed next without
        // an action word are then added; keeping Only would replace the selection again.
        if (default_action == 7 || default_action == 1) default_action = 4;
        // Answer 1 inside parentheses takes back just this operation in the journal and returns 0,
        // so the surrounding selection can go on.
        if (answer == 1 && in_parens) {
            toolkit::journal_undo_operation();
            return 0;
        }
        return answer;
    }
    // List changes nothing and shows the values instead. The other actions hand their button's
    // nolog setting to the Selection.
    if (code != 6) {
        nolog = button->nolog;
    } else {
        issue_available_values();
    }
    if (default_action == 7 || default_action == 1) default_action = 4;
    // Inside parentheses the state must survive for the next operation; outside them a single
    // operation ends the selection.
    if (!in_parens) reset_transient();
    return 0;
}

// Takes one token at a time. kTtyWait asks for more, kTtyComplete ends the Selection, and
// kTtyRejected refuses the token. Words are tried as actions first and passed to the following
// item when no action matches.
std::int32_t SelectionItem::tty_input(UxTtyToken& token) {
    if (!collected) collect_actions();
    if (UxTokenIsDefault(token)) {
        // A stored default replaces the token and then runs through the same steps as typed text.
        // Without one, the default request goes to the following item; with no such item the
        // Selection keeps waiting.
        if (!default_values.empty()) {
            token = UxTtyTokenOf(UxNameValid(default_values.front()) ? kTokName : kTokWord,
                                 default_values.front());
        } else if (Item* f = following_item()) {
            return UxItemTtyInput(f, token);
        } else {
            return kTtyWait;
        }
    }
    switch (token.kind) {
        case kTokAbort:
            // The opening parenthesis is already in the journal, so it must be closed there even
            // when the input is abandoned. An operation under way first gets its line ended.
            if (in_parens) {
                if (current_action) toolkit::journal_line_break();
                toolkit::journal_element(")");
                toolkit::journal_line_break();
            }
            reset_transient();
            return kTtyComplete;
        case kTokAbortLoop:
            // Each loop abort steps back one level. After "( INCLUDE" the first drops the action,
            // the second closes the parenthesis, and the third ends the Selection.
            if (in_parens && current_action) {
                toolkit::journal_undo_operation();
                current_action = 0;
                return kTtyWait;
            }
            if (in_parens) {
                toolkit::journal_element(")");
                in_parens = false;
                return kTtyWait;
            }
            reset_transient();
            return kTtyComplete;
        case kTokOpen:
            // This test has to come before the one on begun, since begun is also true after the
            // first operation inside parentheses, where a second "(" is merely ignored.
            if (in_parens) {
                toolkit::issue_message(toolkit::kChannelInformation,
                                       "Repeated use of selection start: ( ignored.\n");
                return kTtyWait;
            }
            if (begun) {
                toolkit::issue_message(toolkit::kChannelWarning,
                                       "Selection start: ( cannot be set after first input.\n");
                return kTtyRejected;
            }
            in_parens = true;
            // From here on the default text offered is the closing parenthesis, which ends the
            // group.
            default_text = std::string(")");
            token.journal = std::string("(");
            return kTtyWait;
        case kTokClose:
            token.journal = std::string(")");
            reset_transient();
            return kTtyComplete;
        default:
            break;
    }
    if (token.kind == kTokName || token.kind == kTokWord) {
        const std::string& word = token.value;
        // Holds an index into actions_available, or -1 for an ambiguous word and -2 for no match.
        // A wildcard pattern must fit exactly one action: one that fits both Include and Exclude
        // gives -1.
        int chosen = -2;
        if (UxStrHasWildcard(word)) {
            int count = 0;
            for (std::size_t k = 0; k < actions_available.size(); ++k)
                if (UxStrMatch(word, actions_available[k], 0) == 1) {
                    if (count++ == 0) chosen = static_cast<int>(k);
                }
            if (count > 1) chosen = -1;
            if (count == 0) chosen = -2;
        } else {
            chosen = UxListAbbrevChoose(actions_available, word);
        }
        if (chosen == -1) {
            toolkit::item_queue("Ambiguous input: " + word + "\n");
            return kTtyRejected;
        }
        if (chosen >= 0) {
            const SelectionAction* a = action_named(actions_available[static_cast<std::size_t>(chosen)]);
            // An action word opens a new operation. The objects that follow find current_action
            // set and keep this number, so the list box can see that they belong together.
            ++operation;
            current_action = a->code;
            begun = true;
            token.journal = UxStrUpper(a->name);
            // Actions with objects become the new default and wait for them. The others are fired
            // right away and leave the default action to fire.
            if (a->objects) {
                default_action = a->code;
                return kTtyWait;
            }
            (void)fire(a->code);
            if (in_parens) {
                if (default_action == 0) default_action = 4;
                return kTtyWait;
            }
            return kTtyComplete;
        }
    }
    Item* f = following_item();
    if (!f) return kTtyRejected;
    // The objects are the operation's: the list box after the Selection applies them
    // with the Selection's action (Include when none was typed).
    if (auto* box = dynamic_cast<MListBoxItem*>(f)) {
        // Objects typed without an action start an operation of their own. After "INCLUDE" the
        // number was already raised, so with a first number of 1 the list box receives 1 and 4,
        // not 2 and 4.
        if (!begun || current_action == 0) ++operation;
        box->take_selection_action(operation, default_action == 0 ? 4 : default_action);
    }
    const std::int32_t r = UxItemTtyInput(f, token);
    // Returning here leaves begun, current_action and default_action as they were, so a refused
    // word does not count as the first input.
    if (r == kTtyRejected) return r;
    begun = true;
    if (default_action == 0) default_action = 4;
    current_action = default_action;
    // Inside parentheses the Selection stays current for the next operation; a single
    // operation ends the Selection's input, so the next one starts afresh.
    if (r == kTtyComplete) {
        if (in_parens) return kTtyWait;
        reset_transient();
        return kTtyComplete;
    }
    // The following item has not finished its input, so the state is kept for its next token.
    return kTtyOther;
}

// Offers the parenthesis that is legal now, then the active actions in upper case, then whatever
// the following item offers, in the order in which tty_input considers them.
std::optional<TextList> SelectionItem::alternatives() {
    if (!collected) collect_actions();
    TextList out{in_parens ? ")" : "("};
    for (const auto& a : actions_available) out.push_back(UxStrUpper(a));
    if (Item* f = following_item())
        if (auto more = UxItemAlternatives(f)) out.insert(out.end(), more->begin(), more->end());
    return out;
}

// Shows the action that applies if only objects are typed. A label Volumes gives "Volumes
// (Include)" at the start and "Volumes (Exclude)" after EXCLUDE was used. Replacing 0 by 4 keeps
// the table lookup from returning null.
std::optional<std::string> SelectionItem::prompt_suffix() {
    std::string text = !prompt.empty() ? prompt.front() : label_of(*this);
    const auto* a = action_coded(default_action == 0 ? 4 : default_action);
    return text + " (" + a->name + ")";
}

bool SelectionItem::expected_input(std::optional<std::string_view> pattern) {
    if (!collected) collect_actions();
    TextList names;
    for (const auto& a : actions_available) names.push_back(UxStrUpper(a));
    toolkit::item_columns(matching_values(pattern, names));
    if (Item* f = following_item()) (void)UxItemExpectedInput(f, pattern);
    return true;
}

bool SelectionItem::help(std::optional<std::string_view> pattern) {
    if (!collected) collect_actions();
    const std::int32_t def = default_action == 0 ? 4 : default_action;
    auto lines_of = [&](std::int32_t code, bool with_objects) {
        for (const auto& h : action_help())
            if (h.code == code) {
                for (const char* l : h.lines) toolkit::item_indented(l);
                if (with_objects && h.objects_line) toolkit::item_indented(h.objects_line);
            }
    };
    // With a pattern, just the matching actions are explained, without the line for bare objects,
    // and the following item adds its own help. Without one, the full description is written.
    if (pattern && !pattern->empty()) {
        for (const auto& a : actions_available)
            if (!matching_values(pattern, {a}).empty()) lines_of(action_named(a)->code, false);
        if (Item* f = following_item()) (void)UxItemHelp(f, pattern);
        return true;
    }
    toolkit::item_queue("\n");
    toolkit::item_title_line(label_of(*this));
    for (const char* l : {"A selection in line mode is composed of one or more operations. If",
                          "more than one operation is required, the selection must be enclosed",
                          "in parantheses: ( )"})
        toolkit::item_indented(l);
    toolkit::item_queue("\n");
    for (const char* l : {"A single operation consists of an action, usually followed by a set",
                          "of objects. The action need not be specified. The default action is",
                          "the previous action used, and is initially set to: Include",
                          "The legal operations are:"})
        toolkit::item_indented(l);
    toolkit::item_queue("\n");
    for (const auto& a : actions_available) {
        const auto* act = action_named(a);
        // The line for objects without an action word is added at the default action alone, since
        // that is the one such input would use.
        lines_of(act->code, act->code == def);
    }
    toolkit::item_title_line(std::nullopt);
    return true;
}

// Writes the last pressed action, with the following item's text if it takes objects. The action
// is used up by this: a second call without another press writes the empty selection "( )".
bool SelectionItem::journal_text() {
    if (journal_action == 0) {
        toolkit::journal_element("( )");
        return true;
    }
    toolkit::journal_element(upper_name(journal_action));
    const auto* a = action_coded(journal_action);
    if (a && a->objects)
        if (Item* f = following_item()) (void)UxItemJournalText(f);
    journal_action = 0;
    return true;
}

void issue_available_values() {
    const auto& f = toolkit::firing_state();
    std::string text = std::string("Available values (selected values are shown ") + "in parentheses):\n";
    TextList shown;
    // show_select runs parallel to show_these but may be shorter; a missing flag counts as not
    // selected. Values A, B, C with flags true, false are shown as (A), B, C.
    for (std::size_t k = 0; k < f.show_these.size(); ++k)
        shown.push_back(k < f.show_select.size() && f.show_select[k] ? "(" + f.show_these[k] + ")"
                                                                     : f.show_these[k]);
    // Emptied first, so that text queued earlier does not appear in front of the list.
    toolkit::item_queue_clear();
    toolkit::item_queue(text);
    toolkit::item_columns(shown);
    (void)toolkit::item_flush(toolkit::kChannelInformation);
}

// Decides by the button's first label alone, without looking at the parent, and answers false for
// a button without a label.
bool selection_action_lists(const Item& button) {
    const auto* a = button.label.empty() ? nullptr : action_named(button.label.front());
    return a != nullptr && a->code == 6;
}

// Does nothing unless the parent is a Selection and the label names an action, so it can be called
// for other push buttons too.
void selection_button_pressed(Item& button) {
    auto* s = dynamic_cast<SelectionItem*>(button.parent);
    if (!s || button.label.empty()) return;
    if (const auto* a = action_named(button.label.front())) s->journal_action = a->code;
}

}  // namespace toolkit::items
