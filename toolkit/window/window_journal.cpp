// toolkit/window/window_journal.cpp
//
// The journal of the window interface: a command completed in a dialog or a menu is
// written as the line-mode command that does the same, so that the journal read back
// as a command file repeats the work. The path from the menu bar to the dialog gives
// the command's words, then the dialog's items up to the fired one give their values
// in line-mode order.
#include <set>
#include <vector>

#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/picked_points.hpp"
#include "toolkit/window/control_windows.hpp"
#include "toolkit/window/item_windows.hpp"

namespace toolkit {

namespace {


// A button's name in the command: its label without trailing dots, else the name of
// the dialog it opens.
std::string button_name(const Item& button) {
    std::string label = first_label(button);
    while (!label.empty() && (label.back() == '.' || label.back() == ' ')) label.pop_back();
    if (label.empty() && button.first_child != nullptr) label = first_label(*button.first_child);
    if (label.empty() && button.ref_jump != nullptr) label = first_label(*button.ref_jump);
    return command_form(label);
}

void log_name(Item& item, const std::string& name) {
    if (!name.empty()) UxJnlAdd(kJnlWord, name, &item);
    for (const auto& text : item.jnl_replace) UxJnlAdd(kJnlWord, text, &item);
}

// The words of the path from the menu bar down to the item (a dialog's items are
// reached through the button that opens the dialog).
void log_path(Item& item) {
    Item* end = UxItemDialog(&item);
    if (end == nullptr) end = &item;
    std::vector<Item*> path;
    for (Item* p = end; p != nullptr && p->type != kMainWindow && p->type != kRoot; p = p->parent)
        path.insert(path.begin(), p);
    for (Item* p : path) {
        if (p->type == kMenuBar) {
            UxJnlAdd(kJnlInsert, "#", p);
        } else if (p->type == kPushButton || p->type == kMenuButton) {
            log_name(*p, button_name(*p));
        } else if (is_dialog_level(p)) {
            // A dialog that is its menu's alternative is named; one opened by a button is not.
            if (p->parent != nullptr && p->parent->type != kPushButton && p->parent->type != kMenuButton &&
                p->parent->type != kOptionButton && p->parent->type != kRadioButton)
                log_name(*p, command_form(first_label(*p)));
        } else {
            log_name(*p, command_form(first_label(*p)));
        }
    }
}

struct Walk {
    Item* fired;
    std::set<const Item*> met;
    bool reached = false;
    bool broken = false;
};

void log_items(Item& parent, Walk& walk);

// One item of the dialog (the walk ends at the fired item).
void log_item(Item& c, Walk& walk) {
    if (walk.reached || walk.broken) return;
    if (&c == walk.fired) {
        walk.reached = true;
        return;
    }
    if (!walk.met.insert(&c).second || walk.met.size() > 400) {
        walk.broken = true;
        return;
    }
    if (is_dialog_level(&c)) return;
    if (UxItemAvailable(c) == 0) return;
    if (c.jnl_newline) UxJnlAdd(kJnlNewline, "", &c);
    if (c.parent != nullptr && c.parent->select && c.type != kPushButton) log_name(c, command_form(first_label(c)));
    switch (c.type) {
        case kInputField:
            // A field left empty keeps its place as ' ' (the empty value quoted), which
            // line mode takes as the field left empty: the values after it stay theirs.
            if (auto* f = dynamic_cast<items::InputFieldItem*>(&c))
                UxJnlValue(f->value.value_or(std::string()), &c);
            return;
        case kListBox:
            if (auto* l = dynamic_cast<items::ListBoxItem*>(&c); l != nullptr && l->value) UxJnlValue(*l->value, &c);
            return;
        case kOptionMenu:
        case kRadioBox:
        case kFixedmenu:
            UxJnlAdd(kJnlItemStart, "", &c);
            if (c.current_child != nullptr) log_item(*c.current_child, walk);
            return;
        case kOptionButton:
        case kRadioButton:
            if (!c.transparent) UxJnlAdd(kJnlWord, command_form(first_label(c)), &c);
            log_items(c, walk);
            return;
        case kToggleButton:
            if (auto* t = dynamic_cast<items::ToggleItem*>(&c)) UxJnlAdd(kJnlName, t->state == 1 ? "ON" : "OFF", &c);
            return;
        case kMatrix:
        case kMListBox:
        case kPFListBox:
        case kSelection:
        case kTextEdit:
            if (auto* t = dynamic_cast<TypedItem*>(&c)) (void)t->journal_text();
            return;
        case kPushButton:
            if (c.line) UxJnlAdd(kJnlWord, command_form(first_label(c)), &c);
            return;
        default:
            log_items(c, walk);
            return;
    }
}

void log_items(Item& parent, Walk& walk) {
    for (Item* c = parent.first_child; c != nullptr && !walk.reached && !walk.broken; c = c->next) log_item(*c, walk);
}

}  // namespace

void log_window_action(Item& item) {
    if (item.graphics || item.nolog) return;
    // The messages the command gave while it ran follow its line, as line mode writes
    // them (they were queued before the command's words).
    std::vector<linemode::JournalElement>& elements = linemode::journal_state().elements;
    std::size_t said = elements.size();
    while (said > 0 && elements[said - 1].kind == kJnlComment && !elements[said - 1].written) --said;
    const std::vector<linemode::JournalElement> messages(elements.begin() + static_cast<std::ptrdiff_t>(said),
                                                         elements.end());
    elements.resize(said);
    log_path(item);
    if (Item* dialog = UxItemDialog(&item)) {
        Walk walk{&item, {}, false, false};
        log_items(*dialog, walk);
        if (walk.broken) {
            issue_message(kChannelWarning,
                          "This command does not comply with the rules for line mode syntax.\n"
                          "It has not been logged. A Nolog attribute should be used.\n");
            elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(said), messages.begin(), messages.end());
            UxJnlDiscard(-2);
            return;
        }
    }
    // The points picked for the command end its line, as line mode takes them.
    linemode::journal_picked_points(&item);
    elements.insert(elements.end(), messages.begin(), messages.end());
    UxJnlWrite(0, 1);
}

}  // namespace toolkit
