// toolkit/core/items.cpp
//
// The item arena and tree, navigation, the action text, the value exchange before
// and after a call, and the firing steps (accept, update, fill, help, start).
#include "toolkit/core/items.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"

namespace toolkit {
namespace {
struct ItemArena {
    std::vector<std::unique_ptr<Item>> items;
    FiringState firing;
};
ItemArena& arena() {
    static ItemArena a;
    return a;
}

bool is_dialog(const Item* item) {
    return item && (item->type == kDialogBox || item->type == kAttDialogBox);
}
bool is_menu(const Item* item) {
    return item && (item->type == kMenuBar || item->type == kFixedmenu || item->type == kPullDown ||
                    item->type == kMenuButton);
}
}  // namespace

FiringState& firing_state() { return arena().firing; }
void reset_items() { arena() = ItemArena{}; }

}  // namespace toolkit

using toolkit::firing_state;
using toolkit::hooks;

std::string_view UxItemTypeName(std::int32_t type) {
    static constexpr std::string_view kNames[] = {
        "AttDialogBox", "DefineList", "DialogBox", "FinalButtons", "Fixedmenu", "GraphicsType",
        "InputField", "Label", "ListBox", "MainWindow", "Matrix", "MenuBar", "MenuButton",
        "MListBox", "OptionButton", "OptionMenu", "PFListBox", "PullDown", "PushButton",
        "RadioBox", "RadioButton", "Root", "Selection", "Separator", "BrexoDbs", "BrexoJnl",
        "Slider", "TextEdit", "ToggleButton", "ToolBar"};
    return (type >= 0 && type <= 29) ? kNames[type] : "??????";
}

// ---- Tree -----------------------------------------------------------------------------

Item* UxItemAdopt(std::unique_ptr<Item> item, Item* parent) {
    Item* raw = item.get();
    toolkit::arena().items.push_back(std::move(item));
    if (parent) UxItemAppendChild(parent, raw);
    if (const auto& made = hooks().item_made) made(*raw);
    return raw;
}

Item* UxItemCreate(std::int32_t type, Item* parent) {
    auto item = std::make_unique<Item>();
    item->type = type;
    return UxItemAdopt(std::move(item), parent);
}

void UxItemAppendChild(Item* parent, Item* child) {
    if (!parent || !child) return;
    UxItemUnlink(child);
    child->parent = parent;
    child->next = nullptr;
    if (!parent->first_child) {
        parent->first_child = child;
        return;
    }
    Item* last = parent->first_child;
    while (last->next) last = last->next;
    last->next = child;
}

void UxItemUnlink(Item* item) {
    if (!item || !item->parent) return;
    Item* p = item->parent;
    if (p->first_child == item) {
        p->first_child = item->next;
    } else {
        for (Item* c = p->first_child; c; c = c->next)
            if (c->next == item) {
                c->next = item->next;
                break;
            }
    }
    item->parent = nullptr;
    item->next = nullptr;
}

void UxItemCopyCommon(const Item& from, Item& to) {
    Item* parent = to.parent;
    Item* next = to.next;
    Item* first = to.first_child;
    to = from;
    to.parent = parent;
    to.next = next;
    to.first_child = first;
    to.control = 0;
    to.control2 = 0;
    to.current_child = nullptr;
    to.ref_jump = nullptr;
}

// ---- Navigation --------------------------------------------------------------------------

namespace {
Item* upwards(Item* item, bool (*test)(const Item*)) {
    for (Item* p = item; p; p = p->parent)
        if (test(p)) return p;
    return nullptr;
}
}  // namespace

Item* UxItemDialog(Item* item) { return upwards(item, toolkit::is_dialog); }
Item* UxItemDialogBox(Item* item) {
    return upwards(item, [](const Item* i) { return i->type == kDialogBox; });
}
Item* UxItemSelection(Item* item) {
    return upwards(item, [](const Item* i) { return i->type == kSelection; });
}

Item* UxItemTopmost(Item* item) {
    while (item && item->parent) item = item->parent;
    return item;
}

bool UxItemIsDescendant(const Item* item, const Item* ancestor) {
    for (const Item* p = item ? item->parent : nullptr; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

namespace {
Item* walk_next(Item* item, bool menus) {
    if (!item) return nullptr;
    if (item->first_child && !toolkit::is_dialog(item->first_child)) return item->first_child;
    for (Item* p = item; p; p = p->parent) {
        // The walk stays inside the enclosing dialog (and, for menus, the menu bar).
        if (toolkit::is_dialog(p) || (menus && p->type == kMenuBar)) return nullptr;
        for (Item* n = p->next; n; n = n->next)
            if (!toolkit::is_dialog(n)) return n;
    }
    return nullptr;
}
}  // namespace

Item* UxItemWalkNext(Item* item) { return walk_next(item, false); }
Item* UxItemWalkNextInMenus(Item* item) { return walk_next(item, true); }

Item* UxItemNextActive(Item* item) {
    for (Item* n = UxItemWalkNext(item); n; n = UxItemWalkNext(n)) {
        if (n->obsolete && !toolkit::app_states().show_obsolete) continue;
        if (UxItemActive(*n)) return n;
    }
    return nullptr;
}

Item* UxItemFirstActiveChild(Item* item) {
    if (!item) return nullptr;
    if (item->type == kOptionMenu || item->type == kRadioBox) return item->current_child;
    for (Item* c = item->first_child; c; c = c->next)
        if (UxItemActive(*c)) return c;
    return nullptr;
}

Item* UxItemFindByIdent(Item* item, std::string_view ident) {
    if (!item) return nullptr;
    for (Item* c = item->first_child; c; c = c->next) {
        if (c->type == kInputField) {
            if (!c->ident.empty() && c->ident.front() == ident) return c;
        } else {
            for (const auto& id : c->ident)
                if (id.find(ident) != std::string::npos) return c;
        }
        if (Item* below = UxItemFindByIdent(c, ident)) return below;
    }
    return nullptr;
}

bool UxItemOnCurrentChoice(Item* item) {
    if (!item) return false;
    Item* child = item;
    for (Item* p = item->parent; p && !toolkit::is_dialog(p); child = p, p = p->parent) {
        if ((p->type == kOptionMenu || p->type == kRadioBox) && p->current_child != child) return false;
    }
    return UxItemAvailable(*item) == 1;
}

Item* UxItemTransparentRadio(Item* item) {
    for (Item* p = item ? item->parent : nullptr; p && !toolkit::is_dialog(p); p = p->parent)
        if (p->type == kRadioButton && p->transparent) return p;
    return nullptr;
}

bool UxItemInsideSelection(Item* item) { return item && UxItemSelection(item->parent) != nullptr; }

Item* UxItemFindByLabel(Item* item, std::string_view text, bool include_transparent) {
    if (!item) return nullptr;
    auto& h = hooks();
    for (Item* c = item->first_child; c; c = c->next) {
        if (c->type == kRadioButton && c->transparent && !include_transparent) continue;
        const std::string label =
            h.typed_label ? h.typed_label(*c) : (c->label.empty() ? std::string() : c->label.front());
        if (!label.empty() && label == text) return c;
    }
    if (toolkit::is_menu(item) || item->type == kMenuBar) {
        for (Item* c = item->first_child; c; c = c->next) {
            if ((c->type == kPushButton || c->type == kMenuButton) && c->first_child &&
                c->first_child->type == kDialogBox)
                if (Item* found = UxItemFindByLabel(c->first_child, text, include_transparent))
                    return found;
        }
    }
    return nullptr;
}

Item* UxItemFirstSatisfying(Item* start, bool (*test)(Item&), Item* (*walk)(Item*)) {
    for (Item* i = start; i; i = walk(i))
        if (test(*i)) return i;
    return nullptr;
}

Item* UxItemNextPickable(Item* item) {
    if (!item) return nullptr;
    for (Item* n = UxItemWalkNext(item); n; n = UxItemWalkNext(n))
        if (UxItemPickable(*n)) return n;
    Item* dialog = UxItemDialog(item);
    for (Item* n = dialog ? UxItemWalkNext(dialog) : nullptr; n && n != item; n = UxItemWalkNext(n))
        if (UxItemPickable(*n)) return n;
    return nullptr;
}

Item* UxItemCreateDetached(std::int32_t type, const Item& parent) {
    Item* item = UxItemCreate(type, nullptr);
    item->if_state = parent.if_state;
    item->if_app_state = parent.if_app_state;
    item->if_flag = parent.if_flag;
    return item;
}

void UxItemCopyValidation(const Item& from, Item& to) {
    to.validate = from.validate;
    to.validate_state = from.validate_state;
    to.insensitive = from.insensitive;
    if (ItemSlot s = to.slots[kSlotSensitivity]) (void)s(to);
}

void UxItemChildrenSlot(Item& item, std::size_t slot) {
    if (slot >= item.slots.size()) return;
    for (Item* c = item.first_child; c; c = c->next)
        if (!toolkit::is_dialog(c))
            if (ItemSlot s = c->slots[slot]) (void)s(*c);
}

std::string UxItemShownLabel(const Item& item) {
    const bool opens = (item.first_child && item.first_child->type == kDialogBox) || item.ref_jump;
    std::string label = item.label.empty() ? std::string() : item.label.front();
    if (label.empty() && item.first_child && item.first_child->type == kDialogBox &&
        !item.first_child->label.empty())
        label = item.first_child->label.front();
    if (!opens || label.find("...") != std::string::npos) return label;
    std::size_t end = label.size();
    while (end > 0 && label[end - 1] == ' ') --end;
    const std::size_t length = label.size();
    label.insert(end, "...");
    label.resize(length + 3, ' ');
    return label;
}

// ---- Action text --------------------------------------------------------------------------

std::string UxCbkActionTxt(const Item& item, std::int32_t firing_point) {
    static constexpr const char* kPoints[] = {"+Hlp", "+Acc", "+Upd", "+Fil", "+Pck"};
    std::vector<const std::string*> parts;
    for (const Item* p = &item; p; p = p->parent)
        if (p->act_txt) parts.push_back(&*p->act_txt);
    std::string text;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) text += **it;
    if (firing_point < 0 || firing_point > 4) {
        toolkit::issue_message(toolkit::kChannelError,
                               std::string("UxCbkActionTxt called with unknown ") + "callback type\n");
        return text;
    }
    return text + kPoints[firing_point];
}

// ---- Values before and after a call ----------------------------------------------------------

namespace {
void put_list_or_remove(std::string_view key, const TextList& list) {
    if (list.empty()) UxValueRemove(key);
    else (void)UxAiPutTexts(key, list);
}
}  // namespace

void UxValuesPut(Item* item) {
    auto& f = firing_state();
    toolkit::select_wenlox();
    BfBufClear();
    put_list_or_remove("CurAppState", toolkit::app_states().app_states);
    put_list_or_remove("CurAppFlag", toolkit::app_states().flags);
    if (f.help_list_pending) {
        (void)UxAiPutTexts("HelpItemList", f.help_list);
    } else {
        UxValueRemove("HelpItemList");
    }
    const bool selection = item && item->type == kSelection;
    if (selection) {
        UxValueRemove("ShowThese");
        UxValueRemove("ShowSelect");
    }
    (void)UxAiPutInt("FirstSelectn", selection && f.show_these.empty() ? 1 : 0);
    for (const char* key : {"SetAppState", "ClrAppState", "NextCallback", "NextAction", "OpenDialog",
                            "UpdateDialog", "MainTitle", "JnlFilename", "JnlOverwrite",
                            "JnlTextReplace"})
        UxValueRemove(key);
    f.next_callback.reset();
    f.next_action.reset();
    f.open_dialog.reset();
    f.update_dialogs.clear();
    f.title.reset();
    f.journal_file.reset();
}

void UxValuesTake(Item* item) {
    auto& f = firing_state();
    auto& h = hooks();
    UxAppStateSet(UxAiGetTexts("SetAppState"), 1);
    UxAppStateClear(UxAiGetTexts("ClrAppState"), 1);
    UxAppFlagSet(UxAiGetTexts("SetAppFlag"), 1);
    UxAppFlagClear(UxAiGetTexts("ClrAppFlag"), 1);
    if (item && item->type == kSelection) {
        TextList these;
        std::vector<std::int32_t> select;
        const bool a = UxValueGiven("ShowThese") && UxAiGetTextVec("ShowThese", these) == 0;
        const bool b = UxValueGiven("ShowSelect") && UxAiGetIntVec("ShowSelect", select) == 0;
        if (a && b && these.size() == select.size()) {
            f.show_these = these;
            f.show_select = select;
        } else if (a || b) {
            f.show_these.clear();
            f.show_select.clear();
        }
    }
    auto text_of = [](std::string_view key) -> std::optional<std::string> {
        if (!UxValueGiven(key)) return std::nullopt;
        std::optional<std::string> v;
        if (UxAiGetText(key, v) != 0) return std::nullopt;
        return v;
    };
    f.next_callback = text_of("NextCallback");
    f.next_action = text_of("NextAction");
    f.open_dialog = text_of("OpenDialog");
    f.update_dialogs = UxAiGetTexts("UpdateDialog");
    if (auto title = text_of("MainTitle")) {
        toolkit::startup_state().title = *title;
    }
    if (h.set_title) h.set_title(toolkit::startup_state().title);
    if (auto jnl = text_of("JnlFilename")) {
        std::int32_t overwrite = 0;
        if (UxValueGiven("JnlOverwrite")) (void)UxAiGetInt("JnlOverwrite", overwrite);
        f.journal_file = *jnl;
        f.journal_overwrite = overwrite;
        if (h.journal_open_path) h.journal_open_path(*jnl, overwrite);
    }
    if (auto replace = text_of("JnlTextReplace")) {
        if (h.journal_replace) h.journal_replace(*replace);
        f.journal_replaced = true;
    } else {
        f.journal_replaced = false;
    }
}

void UxDialogWalk(std::int32_t walk, Item* item) {
    if (!item) return;
    std::vector<Item*> roots;
    if (Item* d = UxItemDialog(item)) {
        while (d) {
            roots.push_back(d);
            if (d->type == kDialogBox) break;
            d = UxItemDialog(d->parent);
        }
    } else {
        roots.push_back(item);
    }
    auto& h = hooks();
    auto visit_one = [&](Item& c) {
        ItemSlot slot = nullptr;
        switch (walk) {
            case 0:
                if ((slot = c.slots[kSlotReadControl])) (void)slot(c);
                else if (!c.ident.empty()) UxValueRemove(c.ident.front());
                break;
            case 1:
                if (c.ident.empty()) break;
                if ((slot = c.slots[kSlotItemToAi])) (void)slot(c);
                else UxValueRemove(c.ident.front());
                UxValidateStore(c);
                break;
            case 2:
                if ((slot = c.slots[kSlotAiToItem]) && UxItemValid(c)) {
                    (void)slot(c);
                    if (h.app_default_refresh) h.app_default_refresh(c);
                }
                break;
            case 3:
                if ((slot = c.slots[kSlotShowValue]) && (c.ident.empty() || UxItemAvailable(c)))
                    (void)slot(c);
                break;
            default:
                break;
        }
    };
    // Below a menu the walk runs over the items of several dialogs, which may use one
    // identifier each for a value of their own (the Print and the Plot dialog both have
    // a "Page"). The buffer holds one value per identifier, so a value read back there
    // belongs to no one of them: such items keep their own values.
    std::vector<std::pair<std::string, const Item*>> owners;  // identifier and its dialog
    std::vector<std::string> shared;
    auto descend = [&](auto&& self, Item& parent, const Item* dialog, bool collect) -> void {
        for (Item* c = parent.first_child; c; c = c->next) {
            if (toolkit::is_dialog(c)) continue;
            if (c->type == kPushButton && toolkit::is_menu(&parent)) {
                if (c->first_child && c->first_child->type == kDialogBox)
                    self(self, *c->first_child, c->first_child, collect);
                continue;
            }
            if (collect) {
                if (!c->ident.empty()) owners.emplace_back(c->ident.front(), dialog);
            } else if (walk != 2 || c->ident.empty() ||
                       std::find(shared.begin(), shared.end(), c->ident.front()) == shared.end()) {
                visit_one(*c);
            }
            self(self, *c, dialog, collect);
        }
    };
    const bool below_menu = walk == 2 && roots.size() == 1 && roots.front() == item && !toolkit::is_dialog(item);
    if (below_menu) {
        descend(descend, *item, nullptr, true);
        for (const auto& [ident, dialog] : owners)
            for (const auto& [other, other_dialog] : owners)
                if (other == ident && other_dialog != dialog &&
                    std::find(shared.begin(), shared.end(), ident) == shared.end())
                    shared.push_back(ident);
    }
    for (Item* r : roots) descend(descend, *r, toolkit::is_dialog(r) ? r : nullptr, false);
    const std::int32_t dump = UxBufferDumpSwitch();
    if ((walk == 1 && (dump == 1 || dump == 3)) || (walk == 2 && (dump == 2 || dump == 3))) {
        toolkit::select_wenlox();
        BfBufWrite(std::nullopt);
    }
}

// ---- Firing ------------------------------------------------------------------------------

namespace {

void refill(Item& item) {
    if (hooks().refill_lists) hooks().refill_lists(item);
}

void update_named_dialogs() {
    auto& f = firing_state();
    const TextList names = f.update_dialogs;
    f.update_dialogs.clear();
    if (hooks().update_dialog)
        for (const auto& n : names) hooks().update_dialog(n);
}

void open_pending_dialog() {
    auto& f = firing_state();
    if (!f.open_dialog) return;
    const std::string name = *f.open_dialog;
    f.open_dialog.reset();
    if (hooks().open_dialog) hooks().open_dialog(name);
}

// Steps 1 to 4 of an accept: values out, and the refusals before the call.
// Answers 1 when the firing is refused, 0 to go on.
std::int32_t before_call(std::int32_t line_firing, Item* item) {
    auto& f = firing_state();
    UxValuesPut(item);
    if (!line_firing) UxDialogWalk(0, item);
    UxDialogWalk(1, item);
    if (f.abort) {
        f.abort = false;
        return 1;
    }
    if (f.journal_pending && !f.journal_replaced) {
        if (item->exit) (void)UxExitViaItem();
        if (hooks().line_command_unfinished && hooks().line_command_unfinished()) {
            toolkit::issue_message(toolkit::kChannelError, "Complete linemode command first.\n");
            f.refused = true;
            return 1;
        }
    }
    return 0;
}

void write_journal(Item& item) {
    auto& f = firing_state();
    if (f.journal_pending && !f.journal_replaced) {
        if (hooks().journal_write_command) hooks().journal_write_command(item);
        f.journal_pending = false;
    }
}

// Runs the chained routines while one is pending and the answer is 0.
std::int32_t run_chain(Item& item, std::int32_t answer, const std::string& accept_text) {
    auto& f = firing_state();
    while (answer == 0 && f.next_callback) {
        const std::string routine = *f.next_callback;
        const std::string action = f.next_action ? *f.next_action : accept_text;
        UxValuesPut(&item);
        answer = UxCallByName(routine, action);
        UxValuesTake(&item);
        if (answer == 1) return 1;
        if (answer == -1) (void)UxExit(1);
        if (answer == 0) {
            refill(item);
            update_named_dialogs();
        }
    }
    return answer;
}

}  // namespace

namespace {
std::int32_t accept_firing(std::int32_t line_firing, Item* item) {
    auto& f = firing_state();
    if (!item || !item->cbk_acc) return 0;
    // The points of an earlier command are not this one's.
    f.picked_points.clear();
    if (before_call(line_firing, item) == 1) return 1;
    const std::string text = UxCbkActionTxt(*item, kFireAccept);
    std::int32_t answer = 0;
    if (!UxCbkFind(*item->cbk_acc)) {
        // An accept whose routine is not installed is refused: the warning names the
        // routine, and nothing is journalled.
        (void)UxCallByName(*item->cbk_acc, text);
        f.refused = true;
        f.journal_pending = false;
        return 1;
    }
    answer = UxCallByName(*item->cbk_acc, text);
    UxValuesTake(item);
    if (answer == 1) return 1;
    if (answer == -1) (void)UxExit(1);
    if (item->exit) (void)UxExit(toolkit::startup_state().exit_status);
    if (answer != 0) {
        f.next_callback.reset();
        f.next_action.reset();
    }
    if (line_firing) f.open_dialog.reset();
    write_journal(*item);
    if (answer == 0) refill(*item);
    update_named_dialogs();
    answer = run_chain(*item, answer, text);
    if (answer == 1) return 1;
    open_pending_dialog();
    return answer;
}
}  // namespace

namespace {
// After a refused accept: the fields and lists of the item's dialog whose values the
// routine asked for and did not get are named ("No input to: Hs."), as a field that
// line mode finds empty names itself. Answers whether any was.
bool name_fields_without_input(Item* item) {
    auto& f = firing_state();
    if (f.missing_values.empty()) return false;
    Item* dialog = toolkit::is_dialog(item) ? item : UxItemDialog(item);
    if (!dialog) return false;
    std::string said;
    auto walk = [&](auto&& self, Item& parent) -> void {
        for (Item* c = parent.first_child; c; c = c->next) {
            if (toolkit::is_dialog(c)) continue;
            const bool value_item = c->type == kInputField || c->type == kListBox;
            if (value_item && !c->ident.empty() && UxItemActive(*c) &&
                std::find(f.missing_values.begin(), f.missing_values.end(), c->ident.front()) !=
                    f.missing_values.end()) {
                const std::string label = c->label.empty() ? c->ident.front() : c->label.front();
                const std::string line = toolkit::format_text("No input to: %s.\n", label.c_str());
                if (said.find(line) == std::string::npos) said += line;
            }
            self(self, *c);
        }
    };
    walk(walk, *dialog);
    if (said.empty()) return false;
    toolkit::issue_message(toolkit::kChannelError, said);
    return true;
}
}  // namespace

std::int32_t UxCbkAccept(std::int32_t line_firing, Item* item) {
    auto& f = firing_state();
    f.missing_values.clear();
    f.refusals_said = 0;
    f.empty_field_refused = false;
    const bool noting = std::exchange(f.noting_missing, true);
    const std::int32_t answer = accept_firing(line_firing, item);
    f.noting_missing = noting;
    if (answer == 1) {
        f.accept_refused = true;
        // A routine that said why it refused is not second-guessed: a value it did
        // without may be missing too.
        if (f.refusals_said == 0) f.empty_field_refused = name_fields_without_input(item);
    }
    f.missing_values.clear();
    return answer;
}

std::int32_t UxCbkUpdate(std::int32_t line_firing, Item* item) {
    auto& f = firing_state();
    if (!item) return 0;
    const Item* owner = item;
    std::optional<std::string> routine = item->cbk_upd;
    if (!routine) {
        if (Item* d = UxItemDialog(item)) {
            routine = d->cbk_upd;
            owner = d;
        }
    }
    if (!routine) return 0;
    if (before_call(line_firing, item) == 1) return 1;
    const std::int32_t answer = UxCallByName(*routine, UxCbkActionTxt(*owner, kFireUpdate));
    if (answer == -1) (void)UxExit(1);
    UxValuesTake(item);
    if (answer == 1) return 1;
    UxDialogWalk(2, item);
    if (!line_firing) UxDialogWalk(3, item);
    if (item->exit) (void)UxExit(toolkit::startup_state().exit_status);
    if (answer != 0 || line_firing) f.open_dialog.reset();
    write_journal(*item);
    if (answer == 0) refill(*item);
    update_named_dialogs();
    open_pending_dialog();
    return answer;
}

std::int32_t UxCbkFill(std::int32_t line_firing, Item* item) {
    (void)line_firing;
    if (!item || !item->cbk_fil) return 0;
    const bool list = item->type == kListBox || item->type == kPFListBox;
    if (list && !item->ident.empty()) UxValueUndefine(item->ident.front());
    const std::int32_t answer = UxCallByName(*item->cbk_fil, UxCbkActionTxt(*item, kFireFill));
    if (answer != 0) {
        const std::string label = item->label.empty() ? std::string() : item->label.front();
        toolkit::issue_message(
            toolkit::kChannelError,
            toolkit::format_text(
                "        UxCbkFill: Error returned from application call back : %s\n",
                label.c_str()));
        if (answer == -1) (void)UxExit(1);
        if (answer == 1) return 1;
    }
    if (ItemSlot s = item->slots[kSlotVecAiToItem]) (void)s(*item);
    if (ItemSlot s = item->slots[kSlotListChanged]) (void)s(*item);
    if (list && !item->ident.empty()) {
        UxValueUndefine(item->ident.front());
        if (ItemSlot s = item->slots[kSlotItemToAi]) (void)s(*item);
    }
    return answer;
}

std::int32_t UxCbkFillDialog(std::int32_t line_firing, Item* item) {
    std::int32_t answer = UxCbkUpdate(line_firing, item);
    if (answer == 1) return 1;
    Item* dialog = UxItemDialog(item);
    if (!dialog) return answer;
    auto fill_all = [&](auto&& self, Item& parent) -> std::int32_t {
        for (Item* c = parent.first_child; c; c = c->next) {
            if (toolkit::is_dialog(c)) continue;
            if (UxItemActive(*c) && (c->cbk_fil || (dialog->type == kDialogBox && c->list_reference))) {
                if (c->cbk_fil) {
                    answer = UxCbkFill(line_firing, c);
                    if (answer == 1) return 1;
                } else if (ItemSlot s = c->slots[kSlotListChanged]) {
                    (void)s(*c);
                }
            }
            if (self(self, *c) == 1) return 1;
        }
        return 0;
    };
    if (fill_all(fill_all, *dialog) == 1) return 1;
    return answer;
}

std::int32_t UxItemActivate(std::int32_t line_firing, Item* item) {
    auto& f = firing_state();
    auto& h = hooks();
    if (!item) return 0;
    if (toolkit::is_dialog(item)) {
        auto notify = [&](auto&& self, Item& parent) -> void {
            for (Item* c = parent.first_child; c; c = c->next) {
                if (c->list_reference)
                    if (ItemSlot s = c->slots[kSlotListChanged]) (void)s(*c);
                self(self, *c);
            }
        };
        notify(notify, *item);
    }
    f.refused = false;
    f.accept_refused = false;
    const bool completes = item->cbk_acc.has_value() || (item->init && item->line);
    if (!line_firing) {
        Item* dialog = UxItemDialog(item);
        if (dialog && h.dialog_on_command_path && h.dialog_on_command_path(*dialog)) {
            toolkit::issue_message(toolkit::kChannelError,
                                   std::string("This dialogbox is active in linemode.\n") +
                                       "Please go back to linemode and complete the command.\n");
            f.refused = true;
            return 1;
        }
        bool set = false;
        // In a dialog, only a button completes the command: the accept routine of a
        // field, a list or a radio button checks or follows that control's value
        // (on Return, on focus loss, on a choice), and the dialog's OK or Apply
        // journals the command later.
        const bool dialog_control = dialog != nullptr && dialog != item && item->type != kPushButton;
        if (completes && !dialog_control) {
            if (item->type == kPushButton)
                set = !(h.first_child_offered && h.first_child_offered(*item));
            else
                set = h.line_no_further_input ? h.line_no_further_input(*item) : true;
        }
        f.journal_pending = set;
        f.completing = set;
    } else {
        f.completing = f.journal_pending;
    }
    if (item->type == kSelection) return 0;
    if (item->set_state) UxSetState(*item->set_state, 1);
    if (h.pager_reset) h.pager_reset();
    std::int32_t answer = 0;
    if (item->cbk_acc) {
        if (h.interrupt_begin) h.interrupt_begin(item->interrupt ? *item->interrupt : std::string());
        answer = UxCbkAccept(line_firing, item);
        if (h.interrupt_end) h.interrupt_end();
        if (answer != 0) {
            f.completing = false;
            return answer;
        }
    }
    if (!(item->init && item->line)) f.completing = false;
    if (h.interrupt_begin) h.interrupt_begin(item->interrupt ? *item->interrupt : std::string());
    if (UxItemDialog(item) && (toolkit::is_dialog(item) || item->init)) {
        answer = UxCbkFillDialog(line_firing, item);
        f.completing = false;
        if (answer == 0 && !line_firing)
            if (Item* box = UxItemDialogBox(item))
                if (ItemSlot s = box->slots[kSlotSensitivity]) (void)s(*box);
    } else if (!UxItemDialog(item)) {
        f.completing = false;
        if (item->cbk_upd) answer = UxCbkUpdate(line_firing, item);
    }
    if (h.interrupt_end) h.interrupt_end();
    return answer;
}

std::int32_t UxCbkHelp(std::int32_t line_firing, Item* item) {
    if (!item) return 0;
    const std::int32_t shown = hooks().help_show_key ? hooks().help_show_key(*item) : 0;
    if (item->cbk_hlp) {
        UxValuesPut(item);
        if (!line_firing) UxDialogWalk(0, item);
        UxDialogWalk(1, item);
        const std::int32_t answer = UxCallByName(*item->cbk_hlp, UxCbkActionTxt(*item, kFireHelp));
        if (answer == -1) {
            (void)UxExit(1);
            return -1;
        }
        if (answer != 0) return answer;
    }
    return shown == -1 ? -1 : 0;
}

std::int32_t UxCbkHelpList(Item* item, std::string_view pattern, std::int32_t kind,
                           const TextList& list, std::int32_t value_type) {
    (void)pattern;
    (void)kind;
    auto& f = firing_state();
    f.help_list_pending = true;
    f.help_list = list;
    f.help_list_type = value_type;
    std::int32_t answer = 0;
    try {
        answer = UxCbkHelp(1, item);
    } catch (...) {
        f.help_list_pending = false;
        throw;
    }
    f.help_list_pending = false;
    f.help_list.clear();
    return answer;
}

std::int32_t UxStartApplication() {
    if (!UxCbkFind("StartApplication")) return 0;
    Item* menu_bar = toolkit::startup_state().menu_bar;
    UxValuesPut(menu_bar);
    const std::int32_t answer = UxCallByName("StartApplication", " ");
    if (answer != 0) return answer;
    UxValuesTake(menu_bar);
    open_pending_dialog();
    return 0;
}

// ---- Message routines -------------------------------------------------------------------

void CBKMsgErr(std::optional<std::string_view> action_text, std::int32_t& status) {
    toolkit::issue_message(toolkit::kChannelWarning,
                           "Action text: " + std::string(action_text ? *action_text : "") + "\n");
    status = 1;
}

void CBKMsgOK(std::optional<std::string_view> action_text, std::int32_t& status) {
    toolkit::issue_message(toolkit::kChannelInformation,
                           "Action text: " + std::string(action_text ? *action_text : "") + "\n");
    status = 0;
}

void CBKDumErr(std::optional<std::string_view>, std::int32_t& status) { status = 1; }
void CBKDumOK(std::optional<std::string_view>, std::int32_t& status) { status = 0; }
