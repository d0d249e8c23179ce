// toolkit/linemode/command_handling.cpp
//
// The command path, the handling of input lines and tokens, menu-like input with
// abbreviations and defaults, the prompt, the "?" listing and the firing of a
// completed command.
#include "toolkit/linemode/command_handling.hpp"

#include <algorithm>

#include "platform/stop/program_stop.hpp"
#include "platform/sys/stop_signals.hpp"
#include "resources/menu_file_commands.hpp"
#include "services/utility/seven_bit_text.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/command_status.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/linemode/command_files.hpp"
#include "toolkit/linemode/help.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/linemode/picked_points.hpp"
#include "toolkit/linemode/programming.hpp"
#include "toolkit/linemode/start_dialog.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/items/item_types.hpp"

namespace linemode {

LineState& line_state() {
    static LineState s;
    return s;
}

void reset_line_state() { line_state() = LineState{}; }

bool commands_from_batch_input() {
    const LineState& s = line_state();
    // A line typed in the window interface's command line is a person's input, whatever
    // the program's standard input is; the lines of a command file it reads are not.
    if (s.window_command_line && !s.reading_file && !s.startup_command_file) return false;
    return s.startup_command_file || !input_is_terminal();
}

bool count_command_failure() {
    toolkit::mark_command_failure();
    return commands_from_batch_input();
}

void set_base_item(Item* item) {
    auto& s = line_state();
    s.main_item = item;
    s.path.clear();
    if (item) s.path.push_back(PathEntry{item, std::nullopt});
}

namespace {

bool is_dialog(const Item* i) { return i && (i->type == kDialogBox || i->type == kAttDialogBox); }
bool is_button(const Item* i) { return i && (i->type == kPushButton || i->type == kMenuButton); }
bool is_choice(const Item* i) { return i && (i->type == kOptionMenu || i->type == kRadioBox); }
bool is_input_type(std::int32_t t) {
    return t == kInputField || t == kListBox || t == kMatrix || t == kMListBox || t == kPFListBox ||
           t == kSelection || t == kTextEdit || t == kToggleButton;
}

std::string label_of(const Item* i) {
    return (i && !i->label.empty()) ? i->label.front() : std::string();
}

// Whether the application's states and flags allow the item (its IfAppState and IfFlag
// conditions, which the application sets as the model's state changes).
bool application_allows(Item& c) { return UxAppStateAllows(c) && UxFlagAllows(c); }

// Whether the toolkit's own conditions allow the item in line mode: its states
// (IfState), validation and Obsolete.
bool toolkit_allows(Item& c) {
    if (c.obsolete && !line_state().reading_file) return false;
    return UxStateAllows(c) && !(c.validate && c.validate_state != -1);
}

// Whether states, flags, validation and Obsolete allow the item in line mode.
bool allowed(Item& c) { return toolkit_allows(c) && application_allows(c); }

Item* opened_dialog(Item* button) {
    if (!button) return nullptr;
    if (button->first_child && button->first_child->type == kDialogBox) return button->first_child;
    if (button->ref_jump && button->ref_jump->type == kDialogBox) return button->ref_jump;
    return nullptr;
}

Item* current() {
    auto& s = line_state();
    if (s.path.empty() && s.main_item) s.path.push_back(PathEntry{s.main_item, std::nullopt});
    return s.path.empty() ? nullptr : s.path.back().item;
}

// The index of the base of the present command level (an inserted command's base).
std::size_t base_index() {
    auto& s = line_state();
    for (std::size_t k = s.path.size(); k > 1; --k)
        if (s.path[k - 1].insert_base) return k - 1;
    return 0;
}

bool at_base() {
    auto& s = line_state();
    return !s.path.empty() && s.path.size() - 1 == base_index();
}

// Cuts the path back to the innermost loop item of the level or to its base; a
// completed inserted command returns to the waiting command.
void cut_to_loop_or_base(bool command_done) {
    auto& s = line_state();
    const std::size_t base = base_index();
    for (std::size_t k = s.path.size(); k > base + 1; --k)
        if (s.path[k - 1].loop) {
            s.path.resize(k);
            return;
        }
    if (base > 0 && command_done) {
        s.path.resize(base);
        return;
    }
    s.path.resize(base + 1);
}

void cut_to_base() {
    auto& s = line_state();
    const std::size_t base = base_index();
    if (base > 0) s.path.resize(base);
    else s.path.resize(std::min<std::size_t>(s.path.size(), 1));
    if (s.path.empty() && s.main_item) s.path.push_back(PathEntry{s.main_item, std::nullopt});
}

void push(Item* item) { line_state().path.push_back(PathEntry{item, std::nullopt}); }

// Drops the command being entered (after an error or a refusal).
void drop_command() {
    auto& s = line_state();
    ++s.dropped;
    s.tokens.clear();
    cut_to_base();
    UxJnlDiscard(0);
    s.error_count = 0;
}

std::int32_t journal_kind(const UxTtyToken& t) {
    switch (t.kind) {
        case kTokInteger: return kJnlInteger;
        case kTokReal: return kJnlReal;
        case kTokQuoted: return kJnlQuoted;
        case kTokName: return kJnlName;
        case kTokOpen: return kJnlOpenGroup;
        case kTokClose: return kJnlCloseGroup;
        case kTokDefaultOne:
        case kTokDefaults: return kJnlDefault;
        default: return kJnlWord;
    }
}

// Journals an accepted token: line mode owns the journal text of every token it hands
// to an item (the item may have put its own form of the token there); a token the item
// marked unlogged leaves no text.
void log_token(const UxTtyToken& t, Item* item) {
    if (t.unlogged) return;
    const std::string& text = t.journal.empty() ? t.typed : t.journal;
    if ((t.kind == kTokDefaultOne || t.kind == kTokDefaults) && text != ":" && text != ";") {
        // An accepted default is journalled as the value it took; a default that ends or
        // opens a group is journalled as that group mark.
        UxJnlAdd(text == "(" || text == ")" ? kJnlDefault : kJnlQuoted, text, item);
        return;
    }
    UxJnlAdd(journal_kind(t), text, item);
}

void log_item_elements(Item* item) {
    if (!item) return;
    if (item->jnl_newline) UxJnlAdd(kJnlNewline, "", item);
    if (!item->jnl_replace.empty()) {
        UxJnlAdd(kJnlReplaceMark, "", item);
        for (const auto& t : item->jnl_replace) UxJnlAdd(kJnlWord, t, item);
    }
}

// Whether line mode prompts for the item inside a dialog.
bool prompted(Item& c) {
    if (!allowed(c) || c.graphics) return false;
    if (is_input_type(c.type) || is_choice(&c)) return true;
    if (c.type == kLabel) return c.line;
    if (c.type == kPushButton) return c.line;
    if (c.type == kAttDialogBox) return true;
    return false;
}

Item* first_prompted_below(Item& parent) {
    for (Item* c = parent.first_child; c; c = c->next) {
        if (c->type == kDialogBox) continue;
        if (prompted(*c)) return c;
        if (!is_choice(c) && !is_button(c) && c->type != kFinalButtons && allowed(*c))
            if (Item* below = first_prompted_below(*c)) return below;
    }
    return nullptr;
}

// The next item to prompt for after the item reached.
Item* next_prompt_item(Item* from) {
    if (!from) return nullptr;
    Item* dialog = UxItemDialog(from);
    if (from->type != kSelection && !is_choice(from) && !is_button(from)) {
        if (from->select && (is_dialog(from) || from->type == kOptionButton || from->type == kRadioButton) &&
            from != current())
            return from;
        if (Item* c = first_prompted_below(*from)) return c;
    }
    if (!dialog) return nullptr;
    Item* start = from;
    if (start->parent && is_choice(start->parent)) start = start->parent;
    for (Item* p = start; p && p != dialog && p->type != kSelection; p = p->parent) {
        // The other alternatives of a choice are not asked for after the chosen one's
        // items: the walk goes on after the choice itself.
        if (p->parent && is_choice(p->parent)) continue;
        for (Item* n = p->next; n; n = n->next) {
            if (n->type == kDialogBox) continue;
            if (prompted(*n)) return n;
            if (!is_choice(n) && !is_button(n) && n->type != kFinalButtons && allowed(*n))
                if (Item* below = first_prompted_below(*n)) return below;
        }
    }
    // The push buttons of the dialog.
    std::vector<Item*> buttons;
    auto collect = [&](auto&& self, Item& parent) -> void {
        for (Item* c = parent.first_child; c; c = c->next) {
            if (is_dialog(c)) continue;
            if (c->type == kPushButton) buttons.push_back(c);
            self(self, *c);
        }
    };
    collect(collect, *dialog);
    for (Item* b : buttons)
        if (!b->line && allowed(*b) && opened_dialog(b) && !UxTtyOnPath(opened_dialog(b))) return b;
    for (Item* b : buttons)
        if (UxMenuItemGetReturn(b) == 1 && allowed(*b) && !UxItemInsideSelection(b)) return b;
    Item* best = nullptr;
    std::size_t best_length = 0;
    for (Item* b : buttons) {
        if (!b->cbk_acc || b->line || b->graphics || UxItemInsideSelection(b) || !allowed(*b)) continue;
        const std::size_t length = UxCbkActionTxt(*b, kFireAccept).size();
        if (!best || length < best_length) {
            best = b;
            best_length = length;
        }
    }
    return best;
}

const char kRecursive[] = "Recursive command entrance is not allowed. Command aborted.\n";

// Fires the item; a refusal cuts the path back and drops the command's elements.
std::int32_t tty_fire(Item* item) {
    auto& s = line_state();
    toolkit::firing_state().journal_pending = false;
    const std::int32_t answer = UxItemActivate(1, item);
    if (answer == 0) return 0;
    // A refused accept is a failed command; in batch input the reading goes on with
    // the next command. A dialog that refused to open is a failed command too (its
    // tokens are dropped as before): in batch input it must not end as a success.
    const bool refused_accept = toolkit::firing_state().accept_refused;
    // A field that the command needs and that was left without input (by ' ' or ';')
    // is a mistake in the words: batch input ends at it as at any other.
    if (refused_accept && toolkit::firing_state().empty_field_refused && !s.window_command_line &&
        commands_from_batch_input())
        input_error_exit();
    const bool goes_on = refused_accept && count_command_failure();
    if (!refused_accept) toolkit::mark_command_failure();
    s.tokens.clear();
    // A retry inside the dialog waits for corrected values, which batch input cannot
    // give: its next lines are commands, so a command of batch input is dropped whole.
    const std::int32_t retry = UxNewTryGet();
    if (retry > 0 && !goes_on) {
        const std::size_t keep = s.path.size() > static_cast<std::size_t>(retry)
                                     ? s.path.size() - static_cast<std::size_t>(retry)
                                     : 1;
        s.path.resize(std::max<std::size_t>(keep, base_index() + 1));
        UxJnlDiscard(retry);
        // A dialog takes no words itself: the question asked again is its first one.
        Item* at = current();
        if (is_dialog(at) && !is_menu_like(*at))
            if (Item* first = next_prompt_item(at)) push(first);
    } else if (retry < 0) {
        cut_to_base();
        UxJnlDiscard(-1);
    } else {
        cut_to_loop_or_base(false);
        UxJnlDiscard(0);
    }
    s.error_count = 0;
    s.abort = !goes_on;
    return answer;
}

// The command is complete: back to the loop or the base, and journalled.
void command_complete(Item* last) {
    cut_to_loop_or_base(true);
    if (last && last->nolog) {
        toolkit::firing_state().picked_points.clear();
        UxJnlDiscard(0);
        return;
    }
    // The points the command took (typed or picked) end its line.
    journal_picked_points(last);
    UxJnlWrite(0, 1);
}

}  // namespace

bool is_menu_like(const Item& item) {
    if (item.type == kMenuBar || item.type == kPullDown || item.type == kFixedmenu || item.type == kOptionMenu ||
        item.type == kRadioBox)
        return true;
    // Select makes dialogs, option and radio buttons and labels offer their children.
    return item.select && (item.type == kDialogBox || item.type == kAttDialogBox || item.type == kOptionButton ||
                           item.type == kRadioButton || item.type == kLabel);
}

std::optional<std::string> loop_marker_of(Item* item) {
    auto& s = line_state();
    for (auto it = s.path.rbegin(); it != s.path.rend(); ++it)
        if (it->item == item) return it->loop;
    return std::nullopt;
}

namespace {

// The alternatives of a menu-like item that are offered (not_valid_now false), or
// those that would be offered but for the application's present states and flags
// (not_valid_now true). An item that the toolkit's own states hide (IfState) is not
// one of those: the definition offers it in another task or not at all.
std::vector<Alternative> alternatives(Item& item, bool not_valid_now) {
    std::vector<Alternative> out;
    const bool menu_like = is_menu_like(item);
    for (Item* c = item.first_child; c; c = c->next) {
        if (c->type == kSeparator || c->type == kFinalButtons) continue;
        if (not_valid_now ? !toolkit_allows(*c) || application_allows(*c) : !allowed(*c)) continue;
        Alternative a;
        a.child = c;
        a.item = c;
        std::string label = label_of(c);
        if (is_dialog(c)) {
            if (c->graphics) continue;
        } else if (c->type == kLabel) {
            if (!c->line || (!c->select && !menu_like)) continue;
        } else if (is_button(c)) {
            if (c->graphics || !menu_like) continue;
            if (c->type == kPushButton && UxItemDialog(c) && (label == "OK" || label == "Apply")) continue;
            Item* dialog = opened_dialog(c);
            if (dialog && !c->line) {
                a.item = dialog;
                if (label.empty()) label = label_of(dialog);
            }
        } else if ((c->type == kOptionButton || c->type == kRadioButton) && c->transparent) {
            continue;
        }
        // Trailing dots of a button that opens a dialog are not typed.
        while (!label.empty() && (label.back() == '.' || label.back() == ' ')) label.pop_back();
        a.name = alternative_name(label);
        if (a.name.empty()) continue;
        out.push_back(a);
    }
    return out;
}

}  // namespace

std::vector<Alternative> offered_alternatives(Item& item) { return alternatives(item, false); }

std::vector<Alternative> alternatives_not_valid_now(Item& item) { return alternatives(item, true); }

namespace {
// The words of the command typed so far, each followed by a space: the labels of the
// items on the path below the main menu.
std::string command_words_so_far() {
    std::string words;
    for (const auto& e : line_state().path)
        if (e.item && e.item != line_state().main_item && !label_of(e.item).empty())
            words += alternative_name(label_of(e.item)) + " ";
    return words;
}
}  // namespace

// Without a menu file, a typed word that names a command which only the shipped
// menu file defines at the item (a menu of its own at the menu bar, or a built-in
// dialog that only it offers): the command's words so far and the word.
std::optional<std::string> menu_file_command(Item& item, const std::string& typed) {
    if (typed.empty() || UxArgGiven("MENUFILE")) return std::nullopt;
    std::optional<std::string> word;
    auto matches = [&](const std::string& name) { return !name.empty() && UxAbbrevMatch(name, typed) != 0; };
    if (item.type == kMenuBar) {
        for (const auto label : resources::menu_file_menus())
            if (matches(alternative_name(label))) {
                word = alternative_name(label);
                break;
            }
    } else {
        for (const auto name : resources::menu_file_dialogs()) {
            Item* dialog = UxDialogFind(name);
            for (Item* c = item.first_child; dialog && c && !word; c = c->next) {
                if (c != dialog && c->first_child != dialog) continue;
                const std::string command = alternative_name(label_of(c).empty() ? label_of(dialog) : label_of(c));
                if (matches(command)) word = command;
            }
            if (word) break;
        }
    }
    if (!word) return std::nullopt;
    return command_words_so_far() + *word;
}

// A typed word that names an alternative the item has but does not offer in the
// present states (FILE TRANSFER before FILE OPEN): the command's words so far and the
// alternative's name.
std::optional<std::string> command_not_valid_now(Item& item, const std::string& typed) {
    if (typed.empty()) return std::nullopt;
    std::optional<std::string> word;
    for (const auto& a : alternatives_not_valid_now(item))
        if (UxAbbrevMatch(a.name, typed) != 0) {
            word = a.name;
            break;
        }
    if (!word) return std::nullopt;
    return command_words_so_far() + *word;
}

// The refusal of a word that the item does not offer.
std::string unknown_word_message(Item& item, const std::string& typed, const std::string& shown) {
    if (const auto command = menu_file_command(item, typed))
        return *command + " is a command of the menu definition file: start with /MENUFILE=tarvik.mnu (the file " +
               "beside the program)\n";
    return toolkit::format_text("Input: %s does not match alternative list\n", shown.c_str());
}

void queue_token(UxTtyToken token) { line_state().tokens.push_back(std::move(token)); }

void queue_text_tokens(std::string_view text) {
    std::size_t rest = 0;
    for (;;) {
        UxTtyToken t = UxTtyTokenize(text, rest);
        if (t.kind == kTokEndOfLine) break;
        queue_token(std::move(t));
    }
}

void exit_program(std::int32_t status) {
    // From here the program closes its files: a stop signal no longer cuts that short.
    platform::begin_orderly_end();
    // The Exit item's routine runs first; the status given is the one the run ends with.
    Item* exit = toolkit::startup_state().exit_item;
    if (exit && exit->cbk_acc && !toolkit::startup_state().exiting_via_item) {
        toolkit::startup_state().exiting_via_item = true;
        (void)UxCallByName(*exit->cbk_acc, UxCbkActionTxt(*exit, kFireAccept));
    }
    (void)UxExit(status);
    platform::stop_program(status, "line mode");
}

void input_error_exit() {
    // The hint of a forgotten FILE EXIT belongs to the end of the input (end_of_input),
    // not to a mistake in the words.
    linemode::issue(toolkit::kChannelError,
                    std::string("Input file error. Please correct command.\n") + "\n" +
                        " ***************************************************\n" +
                        " *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n" +
                        " ***************************************************\n");
    exit_program(1);
}

}  // namespace linemode

using linemode::line_state;

Item* UxTtyCurrentItem() { return linemode::current(); }
std::int32_t UxTtyFileOpen() { return linemode::command_file_state().stack.empty() ? 0 : 1; }
std::int32_t UxTtyOnPath(Item* item) {
    if (!item) return 0;
    for (const auto& e : line_state().path)
        if (e.item == item) return 1;
    return 0;
}

std::optional<std::string> UxTtyDefault(Item& item) {
    using namespace linemode;
    if (is_menu_like(item)) {
        auto alts = offered_alternatives(item);
        auto name_of = [&](Item* child) -> std::optional<std::string> {
            for (const auto& a : alts)
                if (a.child == child || a.item == child) return a.name;
            return std::nullopt;
        };
        if (item.app_def || item.last_as_def) {
            if (item.current_child)
                if (auto n = name_of(item.current_child)) return n;
            if (item.app_def) return std::nullopt;
            if (!alts.empty()) return alts.front().name;
            return std::nullopt;
        }
        if (item.default_values.empty()) return std::nullopt;
        const std::string& d = item.default_values.front();
        // A default of the definition is a label ("Both sides"), or the start of one,
        // as written there: compared in the form of the alternatives' names.
        const std::string as_name = alternative_name(d);
        for (const auto& a : alts)
            if (UxStrMatchAny(d, a.name) || UxStrMatchAny(as_name, a.name)) return a.name;
        if (loop_marker_of(&item) && toolkit::equal_no_case(d, *loop_marker_of(&item))) return UxStrUpper(d);
        return std::nullopt;
    }
    const bool own_text = item.type == kMatrix || item.type == kMListBox || item.type == kPFListBox ||
                          item.type == kTextEdit;
    if (own_text || item.app_def || item.last_as_def) {
        if (auto t = UxItemCurrentText(&item)) return t;
        if (!own_text)
            if (auto v = UxMenuItemGetValueText(&item)) return v;
        if (own_text) return std::nullopt;
    }
    if (item.type == kSelection && item.default_values.empty())
        for (Item* c = item.first_child; c; c = c->next)
            if (allowed(*c)) return UxTtyDefault(*c);
    if (!item.default_values.empty()) return item.default_values.front();
    return std::nullopt;
}

std::int32_t UxTtyMenuItemInput(Item& item, UxTtyToken& token, Item*& chosen) {
    using namespace linemode;
    auto& s = line_state();
    chosen = nullptr;
    const bool menu_like = is_menu_like(item) || item.type == kOptionButton || item.type == kRadioButton;
    if (!menu_like) {
        if (token_is_value(token)) {
            // Every value typed for a field is bound for the model, whose texts keep 7
            // bits a character: a text that the packing would change is refused here,
            // before any field or routine takes it, and the command with it.
            const std::string typed = token.kind == kTokQuoted ? token.value : token.typed;
            if (!services::unkept_characters(typed).empty()) {
                if (s.nested_try == 0) {
                    UxMsgQueueClear();
                    (void)services::text_is_kept(label_of(&item) + ":", typed);
                    s.unkept_text = true;
                }
                return 3;
            }
        }
        if (UxItemHasTtyInput(&item)) {
            const std::int32_t answer = UxItemTtyInput(&item, token);
            // A list that has nothing to choose from in the model's present state
            // refuses its command as a state does, not as a mistake in the words.
            if (answer == 3 && s.nested_try == 0 && item.type == kListBox &&
                (token_is_value(token) || token.kind == kTokDefaultOne || token.kind == kTokDefaults))
                if (const auto* box = dynamic_cast<const toolkit::items::ListBoxItem*>(&item);
                    box && box->content.values.empty()) {
                    s.state_refused = true;
                    UxMsgQueueClear();
                    UxMsgQueueAdd(label_of(&item) + ": There is nothing to select. The command is refused.\n");
                }
            if (answer != 3) UxMsgQueueClear();
            else if (s.nested_try == 0) (void)UxMsgQueueFlush(toolkit::kChannelError, toolkit::firing_state().owner);
            return answer;
        }
        UxMsgQueueAdd(toolkit::format_text("Illegal MenuItem type: %d ", static_cast<int>(item.type)));
        UxMsgQueueAdd("used in UxTtyMenuItemInput\n");
        if (s.nested_try == 0) (void)UxMsgQueueFlush(toolkit::kChannelError, toolkit::firing_state().owner);
        return 3;
    }
    std::int32_t answer = 3;
    const auto marker = loop_marker_of(&item);
    const auto alts = offered_alternatives(item);
    auto choose = [&](const Alternative& a) -> std::int32_t {
        if (is_dialog(a.item) && UxTtyOnPath(a.item)) {
            UxMsgQueueAdd(kRecursive);
            s.recursive_choice = true;
            return 3;
        }
        if (is_choice(&item) || item.type == kMenuBar || item.type == kPullDown) item.current_child = a.child;
        chosen = a.item;
        return 2;
    };
    if (token.kind == kTokAbort || token.kind == kTokAbortLoop) {
        answer = 4;
    } else if (token.kind == kTokDefaultOne || token.kind == kTokDefaults) {
        const auto d = UxTtyDefault(item);
        if (d && marker && toolkit::equal_no_case(*d, *marker)) {
            answer = 1;
        } else if (d) {
            answer = -1;
            for (const auto& a : alts)
                if (a.name == *d) {
                    token.value = a.name;
                    token.journal = a.name;
                    answer = choose(a);
                    break;
                }
            if (answer == -1) {
                UxMsgQueueAdd(toolkit::format_text("Default value: %s is not valid at: %s\n", d->c_str(),
                                                   label_of(&item).c_str()));
                answer = 3;
            }
        } else if (item.default_values.empty()) {
            answer = 4;
        } else {
            UxMsgQueueAdd(toolkit::format_text("There is no default value at: %s\n", label_of(&item).c_str()));
            answer = 3;
        }
    } else if (token_is_value(token)) {
        const std::string typed = token.kind == kTokQuoted ? token.value : token.typed;
        TextList names;
        for (const auto& a : alts) names.push_back(a.name);
        if (marker) names.push_back("END");
        int index = -2;
        if (UxStrHasWildcard(typed)) {
            std::vector<int> hits;
            for (std::size_t k = 0; k < names.size(); ++k)
                if (UxStrMatch(typed, names[k], 0)) hits.push_back(static_cast<int>(k));
            index = hits.empty() ? -2 : (hits.size() == 1 ? hits.front() : -1);
        } else {
            index = UxAbbrevChoose(names, typed);
        }
        if (index >= 0 && static_cast<std::size_t>(index) == alts.size()) {
            answer = 1;  // END of the loop
        } else if (index >= 0) {
            token.value = names[static_cast<std::size_t>(index)];
            answer = choose(alts[static_cast<std::size_t>(index)]);
        } else if (index == -1) {
            UxMsgQueueAdd("Ambiguous input: " + typed + "\n");
            answer = 3;
        } else {
            answer = 3;
            if (is_choice(&item)) {
                // The alternatives behind transparent children are tried in turn.
                ++s.nested_try;
                for (Item* c = item.first_child; c && answer == 3; c = c->next) {
                    if (!c->transparent || !allowed(*c)) continue;
                    for (Item* inner = c->first_child; inner && answer == 3; inner = inner->next) {
                        if (!allowed(*inner)) continue;
                        Item* got = nullptr;
                        UxTtyToken copy = token;
                        const std::int32_t a = UxTtyMenuItemInput(*inner, copy, got);
                        if (a != 3) {
                            item.current_child = c;
                            token = copy;
                            chosen = got ? got : inner;
                            answer = a;
                        }
                    }
                }
                --s.nested_try;
            }
            if (answer == 3) {
                UxMsgQueueClear();
                // A command that exists but that the present state does not allow is
                // refused as such (the command is dropped and counted as failed, and a
                // command-file run goes on), never taken for a mistake in the words.
                const auto command = s.nested_try == 0 && !menu_file_command(item, typed)
                                         ? command_not_valid_now(item, typed)
                                         : std::nullopt;
                if (command) {
                    UxMsgQueueAdd(std::string("The following command is presently not valid and is ") +
                                  "therefore aborted:\n " + *command + "\n");
                    s.state_refused = true;
                } else {
                    UxMsgQueueAdd(unknown_word_message(item, typed, token.typed));
                }
            }
        }
    } else {
        UxMsgQueueAdd(toolkit::format_text("Input: %s does not match alternative list\n", token.typed.c_str()));
        answer = 3;
    }
    if (answer != 3) UxMsgQueueClear();
    else if (s.nested_try == 0) (void)UxMsgQueueFlush(toolkit::kChannelError, toolkit::firing_state().owner);
    return answer;
}

TextList UxTtyListMatching(std::optional<std::string_view> pattern, const TextList& texts,
                           const std::vector<int>& marks, bool as_typed) {
    TextList out;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::string name = as_typed ? texts[k] : linemode::alternative_name(texts[k]);
        if (pattern && !pattern->empty()) {
            const bool hit = UxStrHasWildcard(*pattern) ? UxStrMatch(*pattern, name, 0) == 1
                                                        : UxAbbrevMatch(name, *pattern) != 0;
            if (!hit) continue;
        }
        const bool marked = k < marks.size() && marks[k] != 0;
        out.push_back(marked ? "(" + name + ")" : name);
    }
    return out;
}

std::string UxTtyPrompt() {
    using namespace linemode;
    Item* item = current();
    if (!item) return "";
    std::string text;
    if (auto p = UxItemPromptSuffix(item)) {
        text = *p;
    } else if (!item->prompt.empty()) {
        text = item->prompt.front();
    } else {
        text = label_of(item);
    }
    const auto d = UxTtyDefault(*item);
    if (d) {
        double v = 0;
        if (UxReadDouble(*d, v)) (void)UxTtySymSetVar("default", "Default value", v);
    }
    if (at_base()) return d ? text + "/" + *d + "/" : text;
    return d ? text + "? /" + *d + "/" : text + "? ";
}

namespace linemode {
namespace {

// "?": lists what may be typed at the item.
void list_alternatives(Item& item, const std::string& pattern, bool nested) {
    auto& s = line_state();
    ++s.listing_depth;
    if (nested) UxMsgQueueAdd("  or\n");
    else UxMsgQueueNewline(1);
    if (is_menu_like(item)) {
        TextList names;
        for (const auto& a : offered_alternatives(item))
            if (pattern.empty() || UxStrMatchAny(pattern, a.name)) names.push_back(a.name);
        if (!pattern.empty() && names.empty())
            UxMsgQueueAdd(toolkit::format_text("There is no item matching or starting with: %s", pattern.c_str()) +
                          std::string("\n"));
        UxMsgColumns(names);
        if (is_choice(&item))
            for (Item* c = item.first_child; c; c = c->next)
                if (c->transparent && allowed(*c))
                    for (Item* inner = c->first_child; inner; inner = inner->next)
                        if (allowed(*inner)) list_alternatives(*inner, pattern, true);
    } else {
        (void)UxItemExpectedInput(&item, pattern.empty() ? std::nullopt : std::optional<std::string_view>(pattern));
    }
    if (loop_marker_of(&item)) {
        UxMsgQueueAdd("  or\n");
        UxMsgIndented("END");
    }
    --s.listing_depth;
    if (!nested) {
        UxMsgQueueNewline(1);
        (void)UxMsgQueueFlush(toolkit::kChannelInformation, toolkit::firing_state().owner);
    }
}

// "??": the help of the matching alternatives, or of the item itself.
void specific_help(Item& item, const std::string& pattern) {
    bool selection_help_shown = false;
    auto help_one = [&](Item& target) {
        const std::int32_t shown = UxHelpItem(&target);
        if (shown == -1) return;
        if (is_menu_like(target) && !offered_alternatives(target).empty()) {
            if (!selection_help_shown) UxHelpSelectionText(false);
            selection_help_shown = true;
        } else {
            (void)UxItemExpectedInput(&target, std::nullopt);
        }
    };
    if (!pattern.empty() && is_menu_like(item)) {
        for (const auto& a : offered_alternatives(item))
            if (UxStrMatchAny(pattern, a.name)) help_one(*a.item);
    } else if (!pattern.empty() && UxItemHelp(&item, std::string_view(pattern))) {
        // List items match the text against their own entries.
    } else {
        help_one(item);
    }
    (void)UxMsgQueueFlush(toolkit::kChannelInformation, toolkit::firing_state().owner);
}

void handle_token(UxTtyToken token, std::int32_t depth);

// Moves on after an accepted token to the item reached.
void move_on(Item* reached, std::int32_t answer, const UxTtyToken& token, std::int32_t depth) {
    Item* cur = current();
    if (tty_fire(reached) != 0) return;
    const bool goes_on = is_button(reached) || (is_dialog(reached) && !reached->select) ||
                         ((reached->type == kOptionButton || reached->type == kRadioButton) && !reached->select) ||
                         (reached->type == kLabel && reached->line && !reached->select);
    if (!goes_on && answer != 5) {
        log_item_elements(reached);
        if (reached != cur) push(reached);
        return;
    }
    if (answer != 5) log_item_elements(reached);
    const bool in_dialog = UxItemDialog(cur) != nullptr && !is_dialog(cur);
    if (reached != cur && !(in_dialog && !(reached->type == kPushButton && reached->line)) &&
        !(cur && is_choice(cur) && reached->parent == cur))
        push(reached);
    Item* next = next_prompt_item(reached);
    for (std::int32_t guard = 0; guard < 100; ++guard) {
        if (!next) {
            command_complete(reached);
            return;
        }
        if (next->type == kPushButton && !next->line) {
            log_item_elements(next);
            if (tty_fire(next) != 0) return;
            Item* dialog = opened_dialog(next);
            if (!dialog) {
                push(next);
                command_complete(next);
                return;
            }
            next = dialog;
            continue;
        }
        if (is_dialog(next) && next != UxItemDialog(reached)) {
            if (UxTtyOnPath(next)) {
                linemode::issue(toolkit::kChannelError, kRecursive);
                (void)count_command_failure();
                drop_command();
                return;
            }
            if (tty_fire(next) != 0) return;
            if (!next->select) {
                log_item_elements(next);
                push(next);
                reached = next;
                next = next_prompt_item(next);
                continue;
            }
        }
        break;
    }
    if (next->jnl_newline) UxJnlAdd(kJnlNewline, "", next);
    push(next);
    if (token.kind == kTokDefaults && depth < 1000) {
        // ";" goes on at the next item with nothing of this item's journal text, to the
        // end of the command: it never leaves the command waiting for the next line.
        UxTtyToken again = token;
        again.journal = again.typed;
        again.unlogged = false;
        handle_token(again, depth + 1);
    }
}

// After an erroneous token: batch input (the command file given at start, input that
// is not a terminal) ends the program. A person's input goes on: at a terminal, as in
// the window interface's command line, the mistake has been said, the tokens after it
// are dropped and the question is asked again; a command file read from there stops
// being read (its next lines would be taken as the input the erroneous item still
// waits for).
void erroneous_token() {
    auto& s = line_state();
    if (!s.window_command_line && commands_from_batch_input()) input_error_exit();
    if (s.reading_file) s.abort = true;
}

// ":" or ";" at an item that has no default and cannot be left empty: the command is
// not done. Batch input ends here; a person's next line is the next command.
void refuse_without_default(Item& item) {
    linemode::issue(toolkit::kChannelError,
                    toolkit::format_text("There is no default value at: %s\n", label_of(&item).c_str()));
    erroneous_token();
    drop_command();
}

void handle_token(UxTtyToken token, std::int32_t depth) {
    auto& s = line_state();
    Item* item = current();
    std::optional<UxTtyToken> defaults;  // the ";" that left a field empty, to go on after it
    s.last_token_kind = token.kind;
    // Comments, expressions and command files need no menu; everything else does.
    const bool needs_item = !(token.kind == kTokComment || token.kind == kTokExpression ||
                              token.kind == kTokShowFiles || token.kind == kTokCommandFile ||
                              token.kind == kTokCloseFile || token.kind == kTokPrevious);
    if (!item && needs_item) {
        if (token.kind == kTokHelp || token.kind == kTokSpecificHelp || token.kind == kTokDefaultOne ||
            token.kind == kTokDefaults)
            return;
        linemode::issue(toolkit::kChannelError,
                        toolkit::format_text("Input: %s does not match alternative list\n", token.typed.c_str()));
        erroneous_token();
        return;
    }
    switch (token.kind) {
        case kTokDefaultOne:
        case kTokDefaults:
            // An empty line typed at the prompt of an answer without a default asks for
            // it again; nothing begun, ":" and ";" do nothing.
            if (UxTtyDefault(*item) || token.empty_line) break;
            if (at_base()) {
                if (token.kind == kTokDefaults) return;
                break;
            }
            if (item->type != kInputField) {
                refuse_without_default(*item);
                return;
            }
            // A field without a default is left empty, as '' leaves it (an empty text;
            // a number or a name without a value, which the command refuses if it needs
            // it); ";" goes on after it.
            if (token.kind == kTokDefaults) defaults = token;
            token.kind = kTokQuoted;
            token.value = " ";
            token.typed = "''";
            token.journal = token.typed;
            break;
        case kTokAbort: {
            Item* got = nullptr;
            UxTtyToken copy = token;
            (void)UxTtyMenuItemInput(*item, copy, got);
            bool loops = false;
            for (const auto& e : s.path)
                if (e.loop) {
                    UxJnlAdd(kJnlEnd, "END", e.item);
                    loops = true;
                }
            if (loops) UxJnlWrite(0, 0);
            cut_to_base();
            UxJnlDiscard(-1);
            return;
        }
        case kTokAbortLoop: {
            Item* got = nullptr;
            UxTtyToken copy = token;
            (void)UxTtyMenuItemInput(*item, copy, got);
            cut_to_loop_or_base(false);
            UxJnlDiscard(0);
            return;
        }
        case kTokHelp:
            list_alternatives(*item, token.value, false);
            return;
        case kTokSpecificHelp:
            specific_help(*item, token.value);
            return;
        case kTokPrevious:
            UxJnlShowCurrent();
            return;
        case kTokInsert:
            s.error_count = 0;
            s.path.push_back(PathEntry{s.main_item, std::nullopt, true});
            UxJnlAdd(kJnlInsert, "#", nullptr);
            UxTtyExpression(token.value);
            return;
        case kTokComment:
            s.error_count = 0;
            if (token.typed.rfind("%%", 0) != 0) {
                UxJnlComment(token.typed);
                if (!item || at_base()) UxJnlWrite(0, 1);
            }
            return;
        case kTokExpression:
            s.error_count = 0;
            return;
        case kTokShowFiles:
            show_command_files();
            return;
        case kTokCommandFile: {
            const std::int32_t r = UxCmdFileRead(token);
            s.reading_file = false;
            // A command file that cannot be read (missing, already being read, a line
            // count that is none) ends batch input as every mistake in the words does.
            if (r == 3) {
                erroneous_token();
                s.abort = true;
            }
            return;
        }
        case kTokCloseFile:
            close_innermost_file();
            return;
        case kTokLoop: {
            s.error_count = 0;
            std::string message;
            if (at_base()) message = "It is not possible to start a LOOP at the top command level\n";
            else if (s.path.back().loop) message = "Repeated use of LOOP ignored\n";
            else if (UxItemInsideSelection(item)) message = "LOOP cannot be used inside a selection.\n";
            if (!message.empty()) {
                linemode::issue(toolkit::kChannelError, message);
                erroneous_token();
                s.abort = true;
                return;
            }
            s.path.back().loop = "End";
            UxJnlAdd(kJnlLoop, "LOOP", item);
            return;
        }
        case kTokEnd: {
            s.error_count = 0;
            if (s.path.back().loop && !at_base()) {
                UxJnlAdd(kJnlEnd, "END", item);
                UxJnlWrite(0, 0);
                UxJnlDiscard(0);
                // The LOOP element itself goes with the marker.
                auto& els = journal_state().elements;
                if (!els.empty() && els.back().kind == kJnlLoop) els.pop_back();
                UxJnlDiscard(0);
                s.path.back().loop.reset();
                s.path.pop_back();
                cut_to_loop_or_base(false);
                return;
            }
            std::string message = "No loop is in effect";
            if (!label_of(item).empty()) message += " at: " + label_of(item);
            linemode::issue(toolkit::kChannelError, message + "\n");
            erroneous_token();
            s.abort = true;
            return;
        }
        default:
            break;
    }
    Item* chosen = nullptr;
    const std::int32_t answer = UxTtyMenuItemInput(*item, token, chosen);
    if (answer == 3) {
        s.tokens.clear();
        if (s.recursive_choice || s.unkept_text || s.state_refused) {
            // A dialog that is already on the path, a text that the model cannot keep,
            // or a command that the present state does not allow: the command is
            // dropped and counts as refused.
            s.recursive_choice = false;
            s.unkept_text = false;
            s.state_refused = false;
            (void)count_command_failure();
            drop_command();
            return;
        }
        erroneous_token();
        ++s.error_count;
        if (s.error_count > 1) {
            std::string hint = "You may use ? or ?? or HELP to get more help";
            if (s.error_count > 2) hint += ", or .. to abort the command";
            linemode::issue(toolkit::kChannelInformation, hint + ".\n");
        }
        if (s.error_count > 1000) {
            linemode::issue(toolkit::kChannelError,
                            std::string("More than 1000 consecutive errors. Aborts execution.") + "\n\n" +
                                " ***************************************************\n" +
                                " *     TO MANY ERRORS  --  FORCED EXIT OF PROGRAM  *\n" +
                                " ***************************************************\n");
            exit_program(1);
        }
        return;
    }
    s.error_count = 0;
    if (answer == 1) {
        UxJnlDiscard(0);
        cut_to_loop_or_base(false);
        if (token.kind == kTokDefaults && depth < 1000) {
            Item* now = current();
            const auto d = now ? UxTtyDefault(*now) : std::nullopt;
            const auto marker = loop_marker_of(now);
            if (d && marker && toolkit::equal_no_case(*d, *marker)) handle_token(token, depth + 1);
        }
        return;
    }
    log_token(token, item);
    if (answer == 4) return;
    Item* reached = answer == 2 ? chosen : item;
    if (answer == 6) {
        Item* next = next_prompt_item(item);
        if (!next) {
            linemode::issue(toolkit::kChannelError,
                            "Error in " + std::string(UxItemTypeName(item->type)) + " item with label: " +
                                label_of(item) + "\nCannot find a valid alternative." + " The command is aborted.\n");
            (void)count_command_failure();
            drop_command();
            return;
        }
        reached = next;
    }
    if (!reached) return;
    move_on(reached, answer, defaults ? *defaults : token, depth);
}

// Whether every item of the path is still available.
void check_path() {
    auto& s = line_state();
    for (auto& e : s.path) {
        if (!e.item || e.item == s.main_item) continue;
        if (!UxStateAllows(*e.item) || !UxAppStateAllows(*e.item) || !UxFlagAllows(*e.item)) {
            std::string text = std::string("The following command is presently not ") +
                               "valid and is therefore aborted:\n";
            linemode::issue(toolkit::kChannelWarning, text);
            UxJnlShowCurrent();
            s.tokens.clear();
            s.path.resize(1);
            UxJnlDiscard(-2);
            journal_state().elements.clear();
            s.error_count = 0;
            s.abort = !count_command_failure();
            return;
        }
    }
}

}  // namespace
}  // namespace linemode

void UxTtyExpression(std::string_view line) {
    using namespace linemode;
    auto& s = line_state();
    std::size_t rest = 0;
    bool any = false;
    for (;;) {
        UxTtyToken t = UxTtyTokenize(line, rest);
        if (t.kind == kTokEndOfLine) break;
        any = true;
        if (t.kind == kTokExpression) {
            UxJnlAdd(kJnlExpression, "% " + t.value, nullptr);
            queue_token(t);  // resets the error count when handled
            if (UxTtyEvaluate(t.value) == 0) break;
            continue;
        }
        if (t.kind == kTokOsCommand) continue;
        queue_token(std::move(t));
    }
    if (!any && !s.reading_file) {
        UxTtyToken t;
        t.kind = kTokDefaultOne;
        t.value = ":";
        t.typed = ":";
        t.empty_line = true;
        queue_token(t);
    }
}

std::string UxTtyReadLine(std::optional<std::string_view> line_in) {
    using namespace linemode;
    auto& s = line_state();
    std::string line = line_in && !line_in->empty() ? std::string(*line_in) : std::string(" ");
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (s.continuation) {
        line = *s.continuation + line;
        s.continuation.reset();
    }
    if (!line.empty() && line.back() == '\\') {
        line.pop_back();
        s.continuation = line;
        return ">> ";
    }
    if (!s.reading_file) s.abort = false;
    (void)current();
    UxTtyExpression(line);
    while (!s.tokens.empty()) {
        UxTtyToken t = std::move(s.tokens.front());
        s.tokens.pop_front();
        if (s.startup_args && (t.kind == kTokInsert || t.kind == kTokCommandFile)) {
            linemode::issue(toolkit::kChannelError, t.typed + " cannot be used at this stage\n");
            s.tokens.clear();
            break;
        }
        const bool at_base_before = at_base();
        handle_token(std::move(t), 0);
        // A message comment of a command that was done at the base level is written.
        if (at_base_before && at_base() && !journal_state().elements.empty()) {
            bool only_comments = true;
            for (const auto& e : journal_state().elements)
                if (e.kind != kJnlComment && e.kind != kJnlExpression) only_comments = false;
            if (only_comments) UxJnlWrite(0, 1);
        }
        check_path();
    }
    return UxTtyPrompt();
}

TextList UxTtyCurrentAlternatives(std::int32_t& default_index) {
    using namespace linemode;
    default_index = -1;
    TextList out;
    Item* item = current();
    if (!item) return out;
    const auto d = UxTtyDefault(*item);
    if (is_menu_like(*item)) {
        for (const auto& a : offered_alternatives(*item)) {
            if (d && a.name == *d) default_index = static_cast<std::int32_t>(out.size());
            out.push_back(a.name.find(' ') != std::string::npos ? "'" + a.name + "'" : a.name);
        }
    } else if (auto alts = UxItemAlternatives(item)) {
        out = *alts;
    }
    std::string extra;
    if (loop_marker_of(item) && item->type != kMListBox) extra = "END";
    else if (item->type != kMenuBar && item->type != kMListBox && !(item->type == kPushButton && opened_dialog(item)))
        extra = "LOOP";
    if (!extra.empty() && std::find(out.begin(), out.end(), extra) == out.end()) out.push_back(extra);
    return out;
}
