// toolkit/items/mlist_box.cpp
//
// The multiple-selection list box: any number of values chosen from the lists it
// shows, travelling as one vector under its Ident. In line mode the user types a
// small selection language: actions (INCLUDE, EXCLUDE, ONLY), values, wildcards,
// abbreviations and numeric groups (GROUP from to step), as one operation or as
// several between "(" and ")".
#include <algorithm>
#include <cmath>

#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/items/lists.hpp"

namespace toolkit::items {

namespace {

// The attribute codes this box takes, as one bit each. accepts() tests this mask directly and
// answers() starts from it, so a new attribute has to be added here before either of them lets it
// through.
constexpr Mask kMListMask =
    mask(kAttrAction, kAttrActTxt, kAttrAppDef, kAttrCbkAcc, kAttrCbkFil, kAttrCbkHlp, kAttrCbkUpd,
         kAttrDefault, kAttrHelpKey, kAttrIdent, kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInit,
         kAttrJnlNewline, kAttrPosLab, kAttrPrompt, kAttrValidate, kAttrValidateState, kAttrFilter,
         kAttrHeight, kAttrList, kAttrNoLabel, kAttrPosInp, kAttrType, kAttrWidth);

// kInitial means that no action has been chosen yet. The first four codes are indexes into the
// names of action_name(), so their order is fixed. kIntersect and kList have no word in line mode
// and are set only through take_selection_action().
constexpr std::int32_t kInitial = 0, kInclude = 1, kExclude = 2, kOnly = 3, kIntersect = 4, kList = 5;

const char* action_name(std::int32_t code) {
    static constexpr const char* kNames[] = {"INITIAL", "INCLUDE", "EXCLUDE", "ONLY"};
    return code >= 0 && code <= 3 ? kNames[code] : "???????";
}

// Integer lists are left out on purpose: match_value() compares those as text, while these two
// types go through UxListNumberHits.
bool is_number_list(std::int32_t vt) { return vt == kValueReal || vt == kValueDouble; }

}  // namespace

bool MListBoxItem::accepts(std::int32_t code) const { return (kMListMask & bit(code)) != 0; }
// Action, CbkUpd and Init can be set but not asked for; the other codes follow the mask.
bool MListBoxItem::answers(std::int32_t code) const {
    return accepts(code) && code != kAttrAction && code != kAttrCbkUpd && code != kAttrInit;
}

// Content codes are tried first, then the common ones, so only Action is handled here. Returns 1
// when the attribute was taken and 0 for an Action value that is not a list.
std::int32_t MListBoxItem::set_own(std::int32_t code, const UxAttrValue& v) {
    if (is_content_code(code)) return set_content(*this, content, code, v);
    if (code != kAttrAction) return set_common(*this, code, v);
    if (v.kind != UxAttrValue::kList) return 0;
    static const TextList kWords = {"ONLY", "INCLUDE", "EXCLUDE", "REQUIRED", "NONE"};
    // The words act in turn and a later one can override an earlier one. {"INCLUDE", "REQUIRED"}
    // makes the user choose an action but leaves INCLUDE to be taken by a default token; "NONE"
    // requires a choice and offers no default.
    for (const auto& word : v.list) {
        switch (UxListAbbrevChoose(kWords, word)) {
            case 0: default_action = kOnly; break;
            case 1: default_action = kInclude; break;
            case 2: default_action = kExclude; break;
            case 3: action_required = true; break;
            case 4: default_action = kInitial; action_required = true; break;
            default: return 0;
        }
    }
    return 1;
}

bool MListBoxItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (get_content(content, code, r)) return true;
    return get_common(*this, code, r);
}

// The copy starts outside any operation: no action, no parentheses, no group entry. Its marks are
// blank but have the length of the value list; tty_input() derives them from the selection when an
// operation starts.
TypedItem* MListBoxItem::clone(Item* new_parent) const {
    MListBoxItem* c = clone_as(*this, new_parent);
    c->group_state = 0;
    c->single = true;
    c->action = kInitial;
    c->begun = false;
    c->marks.assign(content.values.size(), 0);
    if (content.filter_field) {
        // The filter field is an item in its own right, so the copy gets its own one, whose parent
        // must be the copy and not the original box.
        c->content.filter_field = static_cast<InputFieldItem*>(UxMenuItemCopy(content.filter_field, nullptr));
        c->content.filter_field->parent = c;
    }
    // The copy uses the same named lists as the original, and is registered for them under its own
    // pointer.
    if (!content.list_names.empty()) UxListRegisterDependant(c, content.list_names);
    return c;
}

// marks runs parallel to content.values, and this rebuilds it from the selection by comparing
// values. With values A, B, C and selection C, X the marks become 0, 0, 1; X has no position to
// mark, so a later build_selection() leaves it out.
void MListBoxItem::recompute_marks() {
    marks.assign(content.values.size(), 0);
    for (std::size_t i = 0; i < content.values.size(); ++i)
        if (std::find(selection.begin(), selection.end(), content.values[i]) != selection.end()) marks[i] = 1;
}

// The reverse of recompute_marks(). The selection comes out in list order, not in the order typed:
// entering C and then A from a list A, B, C gives A, C.
void MListBoxItem::build_selection() {
    selection.clear();
    for (std::size_t i = 0; i < content.values.size() && i < marks.size(); ++i)
        if (marks[i]) selection.push_back(content.values[i]);
}

// The box gives the objects of the Selection item before it: the action of the
// operation is the Selection's, typed there and journalled by it.
static bool objects_of_a_selection(MListBoxItem& box) {
    if (box.parent == nullptr) return false;
    Item* before = nullptr;
    // Inactive items and separators are passed over, so one of them between the Selection and the
    // box does not break the link. The last remaining sibling ahead of the box decides.
    for (Item* c = box.parent->first_child; c != nullptr && c != &box; c = c->next)
        if (UxItemActive(*c) && c->type != kSeparator) before = c;
    return before != nullptr && before->type == kSelection;
}

void MListBoxItem::choose_default_if_none() {
    // Inside parentheses the action stays set from one value to the next, so the default is taken,
    // and journalled, once and not for each value.
    if (action != kInitial) return;
    action = default_action;
    // The box's own action taken by default is journalled so that a replay takes the
    // same one; under a Selection it would be read back as a second action of the
    // Selection's.
    if (!objects_of_a_selection(*this)) toolkit::journal_element(action_name(action));
}

// Used when a Selection item supplies the action. The operation number tells a new operation from
// further objects of the current one; codes without a case of their own mean INCLUDE.
void MListBoxItem::take_selection_action(std::int32_t operation, std::int32_t code) {
    std::int32_t taken = kInclude;
    switch (code) {
        case 3: taken = kExclude; break;
        case 5: taken = kIntersect; break;
        case 6: taken = kList; break;
        case 7: taken = kOnly; break;
        default: break;
    }
    if (operation == selection_operation) {
        // The same operation goes on (ONLY has become INCLUDE after its first object).
        if (action == kInitial) action = taken == kOnly ? kInclude : taken;
        return;
    }
    selection_operation = operation;
    action = taken;
    intersect_base.clear();
    // The copy must be taken before the marks are cleared, and marks must already reflect the
    // current selection, since mark() later looks up in the copy what was selected.
    if (taken == kIntersect) {
        // The objects of an intersection keep their marks; all others lose theirs.
        intersect_base = marks;
        std::fill(marks.begin(), marks.end(), 0);
    }
}

// Applies the current action to one list position. The action is settled before the index is
// checked, so the default is taken even if the position is out of range.
void MListBoxItem::mark(std::size_t index) {
    choose_default_if_none();
    if (index >= marks.size()) return;
    switch (action) {
        case kExclude: marks[index] = 0; break;
        // With marks 1, 1, 0 before the operation and objects 1 and 2 named, position 1 gets its
        // mark back, position 2 stays 0 and position 0, not named, stays cleared: 0, 1, 0.
        case kIntersect: marks[index] = index < intersect_base.size() ? intersect_base[index] : 0; break;
        case kList: break;  // listed, the selection unchanged
        // Only the first object clears the old selection. The switch to INCLUDE lets the following
        // ones add to it, so ONLY A B leaves both A and B marked.
        case kOnly:
            std::fill(marks.begin(), marks.end(), 0);
            marks[index] = 1;
            action = kInclude;
            break;
        default: marks[index] = 1; break;
    }
}

// Finds the values that a word stands for, applies the action to them and returns the number of
// hits. The count is of matches, not of changes: excluding a value that was not selected still
// counts as 1.
std::int32_t MListBoxItem::match_value(std::string_view text) {
    const TextList& values = content.values;
    std::vector<std::size_t> hits;
    if (UxStrHasWildcard(text)) {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (UxStrMatch(text, values[i], 0) == 1) hits.push_back(i);
    } else if (content.value_type == kValueInteger) {
        // Integers must match in full and are not abbreviated, so 1 does not select 10.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (toolkit::equal_no_case(values[i], text)) hits.push_back(i);
    } else if (is_number_list(content.value_type)) {
        hits = UxListNumberHits(values, text);
    } else {
        const int k = UxListAbbrevChoose(values, text);
        if (k >= 0) hits.push_back(static_cast<std::size_t>(k));
        // The flag outlives this call so that after_value() can tell an ambiguous word from one
        // that matches nothing; both give no hits.
        if (k == -1) {
            toolkit::issue_message(toolkit::kChannelWarning, "Ambiguous input: " + std::string(text) + "\n");
            ambiguous = true;
        }
    }
    for (std::size_t i : hits) mark(i);
    if (hits.empty() && !single && !ambiguous) {
        // ONLY sets the selection to its objects: when a word of it matches nothing,
        // the word is left out and the selection still holds only the objects that
        // match (none, when none does), never the selection from before.
        if (action == kInitial && default_action == kOnly) choose_default_if_none();
        // In "( ONLY X B )" with no value X, the marks are cleared here and the action becomes
        // INCLUDE, so B is then added to an empty selection. A lone operation does not come here,
        // and its marks stay as they were.
        if (action == kOnly) {
            std::fill(marks.begin(), marks.end(), 0);
            action = kInclude;
        }
    }
    // The message is only queued. after_value() shows it when the input goes on, and a group drops
    // it, because numbers missing from the list are normal there.
    if (hits.empty()) {
        const std::string who = !prompt.empty() ? prompt.front() : label_of(*this);
        toolkit::item_queue(who + ": Cannot match: " + std::string(text) + "\n");
    }
    return static_cast<std::int32_t>(hits.size());
}

// Turns a hit count into the answer for the input loop. Outside parentheses one value ends the
// operation; inside, the selection stays in the marks until the operation is closed.
std::int32_t MListBoxItem::after_value(std::int32_t marked) {
    std::int32_t result = kTtyWait;
    // A word that abbreviates several values is refused inside parentheses as it is
    // alone: a mistake in the words, which ends a command-file run. (A word that
    // matches no value only says so there, and the selection goes on.)
    const bool refused = !single && ambiguous && marked == 0;
    // Cleared before any return, so that an ambiguous word does not affect the next one.
    ambiguous = false;
    if (refused) return kTtyRejected;
    if (single) {
        build_selection();
        // A value without hits is rejected, except in a box whose default action is EXCLUDE, where
        // it completes with the marks unchanged.
        result = (marked > 0 || default_action == kExclude) ? kTtyComplete : kTtyRejected;
        action = kInitial;
        begun = false;
    } else {
        journal_pending = true;
    }
    // On a rejection the queued text is left in the queue instead of being flushed here.
    if (marked == 0 && result != kTtyRejected) (void)toolkit::item_flush(toolkit::kChannelInformation);
    return result;
}

// Puts the box back to the state in which the next tty_input() starts a new operation. It does not
// touch the selection, so a caller that wants the marks kept must call build_selection() first.
std::int32_t MListBoxItem::end_input() {
    action = kInitial;
    begun = false;
    group_state = 0;
    single = true;
    return kTtyComplete;
}

// Handles one token of the selection language. What came before is held between calls in action,
// begun, single (false inside parentheses) and group_state (0 outside a group, 1 to 3 while from,
// to and step are awaited).
std::int32_t MListBoxItem::tty_input(UxTtyToken& token) {
    fill_content_lists(*this, content);
    journal_pending = false;
    // Marks are derived from the selection only at the start of an operation. Later they hold
    // choices not yet stored in the selection, which this would overwrite.
    if (action == kInitial && !begun && single && group_state == 0) recompute_marks();
    const bool must_choose = action == kInitial && action_required;
    const bool name_list = content.value_type == kValueName;
    const bool whole_list = content.value_type == kValueInteger || name_list;
    // Rejects the token without changing the state, so the user can go on from the same point, for
    // example with the number a group still lacks.
    auto cannot = [&](const char* tail) -> std::int32_t {
        toolkit::item_queue(toolkit::format_text("Cannot understand: %s.", token.typed.c_str()) + tail);
        return kTtyRejected;
    };
    // Journals the full action name even when an abbreviation was typed: EXCL is written as
    // EXCLUDE. Returns false and changes nothing if the word is no action.
    auto choose_action_word = [&](std::string_view word) -> bool {
        std::int32_t chosen = -1;
        if (UxAbbrevMatch("ONLY", word) != 0) chosen = kOnly;
        if (UxAbbrevMatch("INCLUDE", word) != 0) chosen = kInclude;
        if (UxAbbrevMatch("EXCLUDE", word) != 0) chosen = kExclude;
        if (chosen < 0) return false;
        action = chosen;
        begun = true;
        token.journal = action_name(chosen);
        return true;
    };
    auto group_number = [&](double v) -> std::int32_t {
        if (group_state == 1) from = v;
        else if (group_state == 2) to = v;
        else step = v;
        ++group_state;
        if (group_state < 4) return kTtyWait;
        // Reset before the step is checked, so a zero step abandons the whole group entry; the
        // action chosen for it remains. A zero step would also keep the loop below from ending.
        group_state = 0;
        if (step == 0) {
            toolkit::item_queue("The step cannot be 0\n");
            return kTtyRejected;
        }
        // Direction does not matter: from 10 to 1 with step -3 gives lo 1, hi 10, s 3 and the
        // values 1, 4, 7, 10.
        const double lo = std::min(from, to), hi = std::max(from, to), s = std::fabs(step);
        std::int32_t marked = 0;
        for (long k = 0;; ++k) {
            // Each value is computed from lo and not by repeated addition, so rounding errors do
            // not build up along the group.
            const double v = lo + static_cast<double>(k) * s;
            if (v > hi) break;
            // The number has to be written the way the list writes it, since match_value() works
            // on text; integer and name lists get whole numbers. Values not in the list add
            // nothing to the count.
            const std::string text = whole_list ? UxIntText(static_cast<std::int32_t>(std::lround(v))) : UxDoubleText(v);
            marked += match_value(text);
        }
        toolkit::item_queue_clear();
        ambiguous = false;  // a generated value that abbreviates several is passed over
        return after_value(marked);
    };
    switch (token.kind) {
        case kTokInteger: case kTokReal: {
            const bool real = token.kind == kTokReal;
            if (must_choose) return cannot(" Please select an action.\n");
            // A name list refuses a real number only within a group, where whole numbers are
            // needed to form the names; outside one, the check for a valid name below deals with
            // it.
            if (real && (content.value_type == kValueInteger || (name_list && group_state > 0)))
                return cannot(" Please give a whole number.\n");
            if (group_state > 0) return group_number(real ? token.real_value : token.int_value);
            if (name_list && (real || !UxNameValid(token.typed))) return cannot(" Please give a name.\n");
            begun = true;
            // The text as typed is matched, not the converted number.
            return after_value(match_value(token.typed));
        }
        // Once no action has to be chosen, a quoted word is taken as a value and not tested as a
        // keyword. This is how a value spelled ONLY or GROUP can be selected. Wildcards in it
        // still work as wildcards.
        case kTokQuoted:
            if (must_choose) {
                if (!choose_action_word(token.value)) return cannot(" Please select an action.\n");
                return kTtyWait;
            }
            if (group_state > 0) return cannot(" Please finish the group entry.\n");
            if (name_list && !UxNameValid(token.value)) return cannot(" Please give a name.\n");
            begun = true;
            return after_value(match_value(token.value));
        case kTokName: {
            if (must_choose) {
                if (!choose_action_word(token.value)) return cannot(" Please select an action.\n");
                return kTtyWait;
            }
            if (group_state > 0) return cannot(" Please finish the group entry.\n");
            const std::string& word = token.value;
            const bool keyword = UxAbbrevMatch("ONLY", word) != 0 || UxAbbrevMatch("INCLUDE", word) != 0 ||
                                 UxAbbrevMatch("EXCLUDE", word) != 0 || UxAbbrevMatch("GROUP", word) != 0;
            if (keyword) {
                // A keyword that also abbreviates a list value is refused: GRO could mean GROUP or
                // a value GROUND. If the word gives a value in full, the keyword wins, and the
                // value itself can be entered in quotes.
                const int k = UxListAbbrevChoose(content.values, word);
                const bool full = k >= 0 && UxAbbrevMatch(content.values[static_cast<std::size_t>(k)], word) == -1;
                if (k == -1 || (k >= 0 && !full)) {
                    toolkit::item_queue("Ambiguous input: " + word + "\n");
                    return kTtyRejected;
                }
                if (UxAbbrevMatch("GROUP", word) != 0) {
                    // Settled before the numbers arrive, so that a default action is journalled
                    // ahead of the GROUP it applies to.
                    choose_default_if_none();
                    group_state = 1;
                    begun = true;
                    token.journal = std::string("GROUP");
                    return kTtyWait;
                }
                // Here an action word was already given with no value after it. The new word
                // replaces it and starts a new line in the journal.
                if (single && begun) toolkit::journal_line_break();
                (void)choose_action_word(word);
                return kTtyWait;
            }
            if (!(name_list || content.value_type == kValueText)) return cannot(" Please give a name.\n");
            begun = true;
            return after_value(match_value(word));
        }
        // Words that are not names, such as B*. A wildcard is accepted for lists of any type, a
        // plain word of this kind only for text lists.
        case kTokWord:
            if (must_choose) return cannot(" Please select an action.\n");
            if (group_state > 0) return cannot(" Please finish the group entry.\n");
            if (UxStrHasWildcard(token.value) || content.value_type == kValueText) {
                begun = true;
                return after_value(match_value(token.value));
            }
            return cannot("\n");
        // Neither a repeated nor a late parenthesis is an error: a message is issued, the token is
        // ignored and the operation goes on.
        case kTokOpen:
            if (group_state > 0) return cannot(" Please finish the group entry.\n");
            if (!single) {
                toolkit::issue_message(toolkit::kChannelInformation, "Repeated use of selection start ignored: (\n");
                return kTtyWait;
            }
            if (begun) {
                toolkit::issue_message(toolkit::kChannelInformation,
                                       std::string("A start paranthesis cannot be entered after ") +
                                           "the selection has begun.\n");
                return kTtyWait;
            }
            single = false;
            token.journal = std::string("(");
            return kTtyWait;
        // This is where the choices made inside the parentheses reach the selection, in one step.
        case kTokClose:
            if (group_state > 0) return cannot(" Please finish the group entry.\n");
            build_selection();
            return end_input();
        case kTokDefaultOne: case kTokDefaults: {
            // When an action is required and a default exists, the first default token only takes
            // that action. With INCLUDE as default, a second one is needed to end the operation.
            if (action == kInitial && action_required && default_action != kInitial) {
                action = default_action;
                token.journal = action_name(action);
                return kTtyWait;
            }
            const bool any = std::any_of(marks.begin(), marks.end(), [](int m) { return m != 0; });
            // Outside parentheses, taking the default means keeping what is selected, so something
            // must be marked. Inside, an empty result is accepted.
            if (single && !any) {
                toolkit::item_queue("There is no default.\n");
                return kTtyRejected;
            }
            build_selection();
            // An action word is already in the journal at this point, and "(" is not accepted once
            // a selection has begun, so the "( )" needs a line of its own.
            if (single && begun) toolkit::journal_line_break();
            // On replay "( )" opens and closes without naming anything, which keeps the values
            // selected at that time.
            token.journal = single ? std::string("( )") : std::string(")");
            return end_input();
        }
        case kTokAbort:
            // No build_selection() here: the selection stays as it was before the operation, and
            // the marks are derived from it again at the next start.
            return end_input();
        case kTokAbortLoop:
            // The first abort inside parentheses drops the pending action and group but stays
            // inside. A second one straight after it finds begun false and ends the input.
            if (!single && begun) {
                toolkit::journal_undo_operation();
                group_state = 0;
                action = kInitial;
                begun = false;
                return kTtyWait;
            }
            return end_input();
        default:
            return cannot("\n");
    }
}

// Lists what can be typed next, following the state kept by tty_input(). Opening a parenthesis is
// offered only before anything is begun, and GROUP only when no action has to be chosen first,
// since it would be refused there.
std::optional<TextList> MListBoxItem::alternatives() {
    fill_content_lists(*this, content);
    TextList out;
    const bool must_choose = action == kInitial && action_required;
    if (single && !begun && group_state == 0) {
        out.push_back(loop ? "END" : "LOOP");
        out.push_back("(");
    }
    if (!single) out.push_back(")");
    for (const char* k : {"EXCLUDE", "INCLUDE", "ONLY"}) out.push_back(k);
    if (!must_choose) out.push_back("GROUP");
    out.insert(out.end(), content.values.begin(), content.values.end());
    return out;
}

// The text that a default token stands for at this point: the default action while one has to be
// chosen, otherwise the closing parenthesis. Empty when there is no default, or in the middle of a
// group.
std::optional<std::string> MListBoxItem::current_text() {
    if (action == kInitial && action_required) {
        if (default_action == kInitial) return std::nullopt;
        return std::string(action_name(default_action));
    }
    // Before the first token the marks may not have been derived yet, so the selection itself is
    // also looked at.
    const bool any = std::any_of(marks.begin(), marks.end(), [](int m) { return m != 0; }) ||
                     (single && !begun && !selection.empty());
    if ((single && !any) || group_state > 0) return std::nullopt;
    return std::string(")");
}

std::optional<std::string> MListBoxItem::prompt_suffix() {
    std::string text = !prompt.empty() ? prompt.front() : label_of(*this);
    if (action == kInitial && action_required) text += " (Select Action";
    else text += std::string(" (") + action_name(action != kInitial ? action : default_action);
    // Each entry closes the parenthesis opened above as well as its own. With action INCLUDE and
    // group_state 2 the prompt ends in " (INCLUDE (Group To))".
    static constexpr const char* kGroup[] = {")", " (Group From))", " (Group To))", " (Group Step))"};
    text += kGroup[std::clamp(group_state, 0, 3)];
    return text;
}

bool MListBoxItem::expected_input(std::optional<std::string_view> pattern) {
    fill_content_lists(*this, content);
    if (action == kInitial && action_required) {
        toolkit::item_indented(single ? "Please type ( or select between the actions:"
                                      : "Please select between the actions:");
        toolkit::item_queue("     INCLUDE  EXCLUDE  ONLY\n");
        return true;
    }
    // A pattern asks for matching values even in the middle of a group; without one, the number
    // awaited next is explained.
    if ((!pattern || pattern->empty()) && group_state > 0) {
        const bool whole = content.value_type == kValueInteger || content.value_type == kValueName;
        if (group_state == 1)
            toolkit::item_indented(std::string("Please specify the starting ") +
                                   (whole ? "whole number " : "numerical value ") + "in the group (<FROM> <to> <step>).");
        else if (group_state == 2)
            toolkit::item_indented(std::string("Please specify the last ") + (whole ? "whole number " : "numerical value ") +
                                   "in the group (<from> <TO> <step>).");
        else
            toolkit::item_indented(std::string("Please specify the ") + (whole ? "whole number " : "numerical ") +
                                   "step in the group (<from> <to> <STEP>).");
        return true;
    }
    if (action == kInitial && !begun && single) recompute_marks();
    if (queue_if_empty(*this, content.values, pattern)) return true;
    TextList shown;
    for (std::size_t i = 0; i < content.values.size(); ++i) {
        // Values are tested one at a time because filtering the whole list would lose the index
        // that leads to the mark. A selected B is shown as (B).
        if (!matching_values(pattern, {content.values[i]}).empty())
            shown.push_back(i < marks.size() && marks[i] ? "(" + content.values[i] + ")" : content.values[i]);
    }
    toolkit::item_indented("Available values (selected values are shown in parentheses):");
    toolkit::item_columns(shown);
    return true;
}

bool MListBoxItem::help(std::optional<std::string_view> pattern) {
    fill_content_lists(*this, content);
    // Help on a pattern is left to the value_help service; if none is installed nothing is
    // printed, but the request still counts as handled.
    if (pattern && !pattern->empty()) {
        auto& s = toolkit::item_services();
        if (s.value_help) s.value_help(*this, *pattern, matching_values(pattern, content.values));
        return true;
    }
    auto line = [](const char* t) { toolkit::item_indented(t); };
    toolkit::item_queue("\n");
    toolkit::item_title_line("Multiple selection in list of items - Line mode");
    line("A selection in line mode is composed of one or more operations. If");
    line("more than one operation is required, the selection must be enclosed");
    line("in parantheses: ( )");
    toolkit::item_queue("\n");
    line("A single operation consists of an action, usually followed by a");
    line("list of objects.");
    if (!action_required) {
        line("The action need not be given. The default action is the previous");
        toolkit::item_indented(std::string("action used, and is initially set to: ") + action_name(default_action));
    }
    line("The legal operations are:");
    toolkit::item_queue("\n");
    // The form without an action word is shown next to the action it stands for, so only the line
    // for this box's default appears.
    if (default_action == kOnly) line("<objects>            Set the current selection to <objects>.");
    line("ONLY      <objects>  Set the current selection to <objects>.");
    line("                     This sets the default action to: INCLUDE");
    if (default_action == kInclude) line("<objects>            Include <objects> in the current selection.");
    line("INCLUDE   <objects>  Include <objects> in the current selection.");
    line("EXCLUDE   <objects>  Exclude <objects> from the current selection.");
    if (default_action == kExclude) line("<objects>            Exclude <objects> in the current selection.");
    toolkit::item_queue("\n");
    line("The list of <objects> may include a wildcard pattern");
    line("or an abbreviation, but not both. The input case is not significant.");
    line("It may also be an interval of numerical values, specified as:");
    line("GROUP <from> <to> <step> .");
    toolkit::item_queue("\n");
    toolkit::item_sub_heading("Help");
    line("A single question mark will produce a list of all available items with");
    line("selected items shown in paranthesis. If the question mark is prefixed");
    line("with a text, only those items matching the text are listed.");
    line("Thus, typing:  *?  is equivalent to typing:  ?");
    toolkit::item_queue("\n");
    line("A double question mark:  ??  produces this text and some more specific");
    line("help if this is available. The ?? may be prefixed by a text to get");
    line("information on only those items matching the text. Such information");
    line("may not always be available.");
    toolkit::item_sub_heading("Examples");
    line("SELECT OBJECT *                     % Select all objects");
    line("SELECT OBJECT ONLY A*1              % Disregard previous selection");
    line("SELECT OBJECT ( B* A123 C45 )       % Note the necessary ( )");
    line("SELECT OBJECT ( AB* EXCL AB&C* )    % INCLUDE is the default");
    toolkit::item_title_line(std::nullopt);
    return true;
}

bool MListBoxItem::journal_text() {
    // The parentheses are needed because an operation without them ends at its first value. ONLY
    // makes the replay replace whatever is selected at that time.
    toolkit::journal_element("(");
    toolkit::journal_element("ONLY");
    // Quoting keeps a value that looks like a keyword from being read as one.
    for (const auto& v : selection) toolkit::journal_element(journal_quoted(v));
    toolkit::journal_element(")");
    return true;
}

}  // namespace toolkit::items

using namespace toolkit::items;

// Loads the lists of the box. Its default values become the selection unless app_def is set. The
// marks are only sized to the new list here; tty_input() fills them from the selection.
std::int32_t MListBoxVecAiToItem(Item& item) {
    auto* box = dynamic_cast<MListBoxItem*>(&item);
    if (!box) return 0;
    if (!item.default_values.empty() && !item.app_def) box->selection = item.default_values;
    const std::int32_t status = refresh_content(item, box->content);
    box->marks.assign(box->content.values.size(), 0);
    if (status != 0) toolkit::report_error_from("MListBoxVecAiToItem");
    return status;
}

std::int32_t MListBoxAiToItem(Item& item) {
    auto* box = dynamic_cast<MListBoxItem*>(&item);
    if (!box || item.ident.empty()) return 0;
    // Cleared first, so that nothing from an earlier use remains when there is no stored value to
    // read.
    box->selection.clear();
    if (!item.app_def) return 0;
    std::int32_t count = 0, status = 0;
    auto values = UxAiGetVecAsText(item.ident.front(), box->content.value_type, count, status);
    // Status 1 leaves the selection empty and is returned without an error report.
    if (status == 0 && values) box->selection = *values;
    else if (status != 1) toolkit::report_error_from("MListBoxAiToItem");
    return status;
}

std::int32_t MListBoxItemToAi(Item& item) {
    auto* box = dynamic_cast<MListBoxItem*>(&item);
    if (!box || item.ident.empty()) return 0;
    // The selection stored is the one the current entries leave (a refill may take
    // the box back to its Default).
    refill_stale_content_lists(item, box->content);
    // An empty selection is stored as no value at all: the old one is removed, so that it cannot
    // be read back later.
    if (box->selection.empty()) {
        UxValueRemove(item.ident.front());
        return 0;
    }
    const std::int32_t status = UxAiPutTextsAsVec(item.ident.front(), box->content.value_type, box->selection);
    if (status != 0) toolkit::report_error_from("MListBoxItemToAi");
    return status;
}
