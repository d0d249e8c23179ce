// toolkit/items/item_types.cpp
//
// The generic entry points of the item types (create, copy, set and get attributes,
// the line-mode operations), the shared setter and getter of the common attributes,
// the output and journal sinks of the item types, and the named dialog boxes.
#include "toolkit/items/item_types.hpp"

#include <algorithm>

#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/items/lists.hpp"

namespace toolkit::items {

// The one store behind all item types: registered dialogs, flag names, list bookkeeping, queued
// text and the bound output, journal and service hooks. The function-local static is built on
// first use, so a call made during start-up of another source still finds it ready.
// reset_item_types empties the data but keeps the hooks.
ItemTypesState& state() {
    static ItemTypesState s;
    return s;
}

// Points into the list itself, so the result holds only as long as that list is neither changed
// nor destroyed. An empty list gives null rather than an empty string, which lets a caller tell
// the two apart.
const std::string* first(const TextList& list) { return list.empty() ? nullptr : &list.front(); }
std::string first_or_empty(const TextList& list) { return list.empty() ? std::string() : list.front(); }
// Uses only the first line of the label; an item without a label yields an empty string.
std::string label_of(const Item& item) { return first_or_empty(item.label); }

namespace {

bool kind_is(const UxAttrValue& v, UxAttrValue::Kind k) { return v.kind == k; }

// Checks the kind before writing, so a refused value leaves the field as it was. A text value that
// holds no string is refused too. The result of text_value for an unset field therefore cannot be
// written back to clear another field.
bool set_text(std::optional<std::string>& field, const UxAttrValue& v) {
    if (!kind_is(v, UxAttrValue::kText) || !v.text) return false;
    field = *v.text;
    return true;
}
// Works like set_text but insists on the routine kind: a plain text naming a routine is refused,
// although both kinds carry their string in the same member.
bool set_routine(std::optional<std::string>& field, const UxAttrValue& v) {
    if (!kind_is(v, UxAttrValue::kRoutine) || !v.text) return false;
    field = *v.text;
    return true;
}
// Replaces the whole list. An empty list is valid input and is the way to clear the field.
bool set_list(TextList& field, const UxAttrValue& v) {
    if (!kind_is(v, UxAttrValue::kList)) return false;
    field = v.list;
    return true;
}
// Only the switch kind passes, so an integer value of 1 is refused. Within a switch, every
// non-zero integer counts as on.
bool set_switch(bool& field, const UxAttrValue& v) {
    if (!kind_is(v, UxAttrValue::kSwitch)) return false;
    field = v.integer != 0;
    return true;
}

// Keeps the text kind even when the field is unset; the reader has to look at the optional text to
// see whether there is a value.
UxAttrValue text_value(const std::optional<std::string>& t) {
    UxAttrValue v;
    v.kind = UxAttrValue::kText;
    v.text = t;
    return v;
}
UxAttrValue routine_value(const std::optional<std::string>& t) {
    UxAttrValue v;
    v.kind = UxAttrValue::kRoutine;
    v.text = t;
    return v;
}

// Moves every line of the text into the queue; the column layout of Part lists.
std::string dashes(std::size_t n) { return std::string(n, '-'); }

}  // namespace

// Writes the fields that live in Item itself and answers 1 when stored, 0 for a wrong value kind
// or a code not handled here. It does not ask whether the item type accepts the code; that is
// decided by accepts() before set_own is called, so a direct caller bypasses that check.
std::int32_t set_common(Item& item, std::int32_t code, const UxAttrValue& v) {
    switch (code) {
        case kAttrActTxt: return set_text(item.act_txt, v);
        case kAttrAppDef: return set_switch(item.app_def, v);
        case kAttrBitmap: return set_list(item.bitmap, v);
        case kAttrCbkAcc: return set_routine(item.cbk_acc, v);
        case kAttrCbkEch: return set_routine(item.cbk_ech, v);
        case kAttrCbkFil: return set_routine(item.cbk_fil, v);
        case kAttrCbkHlp: return set_routine(item.cbk_hlp, v);
        case kAttrCbkPck: return set_routine(item.cbk_pck, v);
        case kAttrCbkUpd: return set_routine(item.cbk_upd, v);
        case kAttrDefault: return set_list(item.default_values, v);
        case kAttrGraphics: return set_switch(item.graphics, v);
        case kAttrHelpKey: return set_list(item.help_key, v);
        case kAttrIdent: return set_list(item.ident, v);
        case kAttrIfAppState: return set_list(item.if_app_state, v);
        // The item's own list is replaced, while the names are also gathered in the shared
        // flag_names. Names dropped from the item later stay in the shared list until
        // reset_item_types, because other items may use the same flag. The count in added is
        // required by the call but not needed here.
        case kAttrIfFlag: {
            if (!set_list(item.if_flag, v)) return 0;
            int added = 0;
            for (const auto& n : v.list) UxListAddUnique(state().flag_names, n, 1, added);
            return 1;
        }
        case kAttrIfState: return set_list(item.if_state, v);
        case kAttrInit: return set_switch(item.init, v);
        case kAttrInterrupt: return set_text(item.interrupt, v);
        case kAttrJnlNewline: return set_switch(item.jnl_newline, v);
        case kAttrJnlReplace: return set_list(item.jnl_replace, v);
        case kAttrLastAsDef: return set_switch(item.last_as_def, v);
        case kAttrLine: return set_switch(item.line, v);
        case kAttrLoop: return set_text(item.loop, v);
        case kAttrNoLog: return set_switch(item.nolog, v);
        case kAttrObsolete: return set_switch(item.obsolete, v);
        case kAttrPosLab:
            if (!kind_is(v, UxAttrValue::kPosition)) return 0;
            item.pos_lab = v.position;
            return 1;
        case kAttrPrompt: return set_list(item.prompt, v);
        case kAttrSelect: return set_switch(item.select, v);
        case kAttrSetState: return set_text(item.set_state, v);
        case kAttrTip: return set_text(item.tip, v);
        case kAttrUpdateList: return set_list(item.update_list, v);
        // Setting the switch, on or off, puts validate_state back to -1. A caller that wants both
        // must therefore set Validate first and ValidateState second; in the other order the state
        // is lost.
        case kAttrValidate:
            if (!set_switch(item.validate, v)) return 0;
            item.validate_state = -1;
            return 1;
        case kAttrValidateState:
            if (!kind_is(v, UxAttrValue::kInteger)) return 0;
            item.validate_state = v.integer;
            return 1;
        default:
            return 0;
    }
}

// The counterpart of set_common. True means that the code is known, not that the attribute was
// ever set: an unset text comes back as a text value without a string. For an unknown code the
// result is left untouched.
bool get_common(const Item& item, std::int32_t code, UxAttrValue& r) {
    switch (code) {
        case kAttrActTxt: r = text_value(item.act_txt); return true;
        case kAttrAppDef: r = UxAttrValue::Switch(item.app_def); return true;
        case kAttrBitmap: r = UxAttrValue::List(item.bitmap); return true;
        case kAttrCbkAcc: r = routine_value(item.cbk_acc); return true;
        case kAttrCbkEch: r = routine_value(item.cbk_ech); return true;
        case kAttrCbkFil: r = routine_value(item.cbk_fil); return true;
        case kAttrCbkHlp: r = routine_value(item.cbk_hlp); return true;
        case kAttrCbkPck: r = routine_value(item.cbk_pck); return true;
        case kAttrCbkUpd: r = routine_value(item.cbk_upd); return true;
        case kAttrDefault: r = UxAttrValue::List(item.default_values); return true;
        case kAttrGraphics: r = UxAttrValue::Switch(item.graphics); return true;
        case kAttrHelpKey: r = UxAttrValue::List(item.help_key); return true;
        case kAttrIdent: r = UxAttrValue::List(item.ident); return true;
        case kAttrIfAppState: r = UxAttrValue::List(item.if_app_state); return true;
        case kAttrIfFlag: r = UxAttrValue::List(item.if_flag); return true;
        case kAttrIfState: r = UxAttrValue::List(item.if_state); return true;
        case kAttrInit: r = UxAttrValue::Switch(item.init); return true;
        case kAttrInterrupt: r = text_value(item.interrupt); return true;
        case kAttrJnlNewline: r = UxAttrValue::Switch(item.jnl_newline); return true;
        case kAttrJnlReplace: r = UxAttrValue::List(item.jnl_replace); return true;
        case kAttrLastAsDef: r = UxAttrValue::Switch(item.last_as_def); return true;
        case kAttrLine: r = UxAttrValue::Switch(item.line); return true;
        case kAttrLoop: r = text_value(item.loop); return true;
        case kAttrNoLog: r = UxAttrValue::Switch(item.nolog); return true;
        case kAttrObsolete: r = UxAttrValue::Switch(item.obsolete); return true;
        // The label position is optional. When it is unset the answer is still true, but with a
        // default-made value, so callers must check the kind before they use the coordinates.
        case kAttrPosLab:
            if (item.pos_lab) r = UxAttrValue::Position((*item.pos_lab)[0], (*item.pos_lab)[1]);
            else r = UxAttrValue{};
            return true;
        case kAttrPrompt: r = UxAttrValue::List(item.prompt); return true;
        case kAttrSelect: r = UxAttrValue::Switch(item.select); return true;
        case kAttrSetState: r = text_value(item.set_state); return true;
        case kAttrTip: r = text_value(item.tip); return true;
        case kAttrUpdateList: r = UxAttrValue::List(item.update_list); return true;
        case kAttrValidate: r = UxAttrValue::Switch(item.validate); return true;
        case kAttrValidateState: r = UxAttrValue::Integer(item.validate_state); return true;
        default: return false;
    }
}

// ---- Dialog boxes -----------------------------------------------------------------------------

namespace {
// The masks name the attribute codes a dialog type lets through. A code missing from its mask is
// refused by UxMenuItemSetAttrib before set_own runs, so a new case in set_own has no effect on
// that route until its code is added here as well.
constexpr Mask kDialogCommon =
    mask(kAttrActTxt, kAttrCbkHlp, kAttrCbkUpd, kAttrDefault, kAttrHelpKey, kAttrIdent, kAttrInit,
         kAttrJnlNewline, kAttrJnlReplace, kAttrLastAsDef, kAttrLoop, kAttrNoLog, kAttrPrompt,
         kAttrSelect, kAttrUpdateList);
constexpr Mask kDialogOwn = mask(kAttrAccel, kAttrPosGlob, kAttrTopLabel, kAttrTransient,
                                 kAttrCurrentChild);
// These are the codes that DialogItem::set_own may hand on to the parent item. Keep this mask and
// the two groups of cases there in step.
constexpr Mask kDialogPassed = mask(kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrValidate,
                                    kAttrValidateState, kAttrGraphics, kAttrLine, kAttrObsolete);
// An attached dialog box takes only attributes that set_common handles, which is why its set_own
// and get_own can skip the dialog cases altogether.
constexpr Mask kAttDialog =
    mask(kAttrActTxt, kAttrCbkHlp, kAttrCbkUpd, kAttrDefault, kAttrIfAppState, kAttrIfFlag,
         kAttrIfState, kAttrInit, kAttrJnlNewline, kAttrLoop, kAttrPrompt, kAttrSelect);
}  // namespace

// Turns the code into a bit without a range check. The generic entry points test the range from 0
// to kAttrCount first, and other callers must do the same.
bool DialogItem::accepts(std::int32_t code) const {
    const Mask m = type == kAttDialogBox ? kAttDialog : (kDialogCommon | kDialogOwn | kDialogPassed);
    return (m & bit(code)) != 0;
}

// Three routes are possible: attached boxes go straight to the common fields, dialog fields are
// stored here, and a group of shared attributes is stored here and then repeated on the parent.
std::int32_t DialogItem::set_own(std::int32_t code, const UxAttrValue& v) {
    if (type == kAttDialogBox) return set_common(*this, code, v);
    switch (code) {
        case kAttrAccel: return set_text(accel, v);
        case kAttrTopLabel: return set_text(top_label, v);
        case kAttrPosGlob:
            if (!kind_is(v, UxAttrValue::kPosition)) return 0;
            pos_glob = v.position;
            return 1;
        case kAttrTransient: return set_switch(transient, v);
        case kAttrCurrentChild:
            if (!kind_is(v, UxAttrValue::kItem)) return 0;
            current_child = v.item;
            return 1;
        // The dialog takes the value first, so a value of the wrong kind returns before the parent
        // is touched. The copy for the parent goes through set_common, which bypasses the parent's
        // own mask and set_own; it therefore climbs one level only and replaces the parent's
        // lists. Its result is ignored, since the dialog itself has already accepted the value.
        case kAttrIfAppState: case kAttrIfFlag: case kAttrIfState: case kAttrValidate:
        case kAttrValidateState:
            if (!set_common(*this, code, v)) return 0;
            if (parent) (void)set_common(*parent, code, v);
            return 1;
        // These three reach the parent only when UxItemDialog finds no dialog for it. For a parent
        // that belongs to a dialog, the setting stays with this box.
        case kAttrGraphics: case kAttrLine: case kAttrObsolete:
            if (!set_common(*this, code, v)) return 0;
            if (parent && !UxItemDialog(parent)) (void)set_common(*parent, code, v);
            return 1;
        default:
            return set_common(*this, code, v);
    }
}

// Reads the dialog's own values only; attributes that set_own also wrote to the parent are
// answered from the copy kept here.
bool DialogItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (type == kAttDialogBox) return get_common(*this, code, r);
    switch (code) {
        case kAttrAccel: r = text_value(accel); return true;
        case kAttrTopLabel: r = text_value(top_label); return true;
        case kAttrPosGlob: r = UxAttrValue::Position(pos_glob[0], pos_glob[1]); return true;
        case kAttrTransient: r = UxAttrValue::Switch(transient); return true;
        case kAttrCurrentChild: r = UxAttrValue::ItemRef(current_child); return true;
        default: return get_common(*this, code, r);
    }
}

// The copy must not share the armed pointer: it refers to something armed in the original, and the
// new dialog starts with nothing armed.
TypedItem* DialogItem::clone(Item* new_parent) const {
    DialogItem* c = clone_as(*this, new_parent);
    c->armed = nullptr;
    return c;
}

// ---- Menu bar, tool bar, pull-down menus and separators ----------------------------------------

namespace {
// One mask per type, since the four types share a class but accept very different attributes.
// SetState, for example, passes only for the menu bar, and CurrentChild only for the pull-down
// menu.
constexpr Mask kMenuBarMask = mask(kAttrActTxt, kAttrCbkUpd, kAttrHelpKey, kAttrPrompt, kAttrSetState);
constexpr Mask kToolBarMask = mask(kAttrIdent, kAttrIfAppState, kAttrIfFlag, kAttrIfState);
constexpr Mask kPullDownMask =
    mask(kAttrActTxt, kAttrCbkUpd, kAttrDefault, kAttrGraphics, kAttrHelpKey, kAttrIdent,
         kAttrJnlNewline, kAttrJnlReplace, kAttrLastAsDef, kAttrLine, kAttrLoop, kAttrObsolete,
         kAttrPrompt, kAttrValidate, kAttrValidateState, kAttrCurrentChild, kAttrIfAppState,
         kAttrIfFlag, kAttrIfState);
constexpr Mask kSeparatorMask = mask(kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrPosLab,
                                     kAttrValidate, kAttrValidateState);
}  // namespace

// A type outside the four keeps the empty mask and so accepts nothing.
bool MenuItem::accepts(std::int32_t code) const {
    Mask m = 0;
    switch (type) {
        case kMenuBar: m = kMenuBarMask; break;
        case kToolBar: m = kToolBarMask; break;
        case kPullDown: m = kPullDownMask; break;
        case kSeparator: m = kSeparatorMask; break;
        default: break;
    }
    return (m & bit(code)) != 0;
}

// Handles the cases where a menu differs from the common behaviour: a menu bar applies its state
// at once, and a pull-down menu collects condition names instead of replacing them. Everything
// else falls through to set_common.
std::int32_t MenuItem::set_own(std::int32_t code, const UxAttrValue& v) {
    if (type == kMenuBar && code == kAttrSetState) {
        // Success here guarantees that set_state holds a string, because set_text refuses a value
        // without one. The dereference in the next call depends on this order.
        if (!set_common(*this, code, v)) return 0;
        UxSetState(*set_state, 1);
        return 1;
    }
    if (type == kPullDown) {
        if (code == kAttrCurrentChild) {
            if (!kind_is(v, UxAttrValue::kItem)) return 0;
            current_child = v.item;
            return 1;
        }
        // Names are added to those already present. With B and C in the field, setting A and B
        // leaves A, B and C, where set_common would leave just A and B. An empty list is thus
        // accepted but changes nothing, and it cannot be used to clear the conditions of a
        // pull-down menu.
        if (code == kAttrIfAppState || code == kAttrIfFlag || code == kAttrIfState) {
            if (!kind_is(v, UxAttrValue::kList)) return 0;
            TextList& names = code == kAttrIfAppState ? if_app_state
                              : code == kAttrIfFlag   ? if_flag
                                                      : if_state;
            int added = 0;
            for (const auto& n : v.list) {
                UxListAddUnique(names, n, 1, added);
                // Flag names must reach the shared list here as well, because this path does not
                // pass through the IfFlag case of set_common that normally does it.
                if (code == kAttrIfFlag) UxListAddUnique(state().flag_names, n, 1, added);
            }
            return 1;
        }
    }
    return set_common(*this, code, v);
}

bool MenuItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (type == kPullDown && code == kAttrCurrentChild) {
        r = UxAttrValue::ItemRef(current_child);
        return true;
    }
    return get_common(*this, code, r);
}

TypedItem* MenuItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }

// ---- Menu entries and push buttons ----------------------------------------------------------------

namespace {
// Menu entries lack Delete, Return and RefJump, so those cases of ButtonItem::set_own are reached
// through the generic entry point by push buttons only.
constexpr Mask kMenuButtonMask =
    mask(kAttrAccel, kAttrExit, kAttrActTxt, kAttrBitmap, kAttrCbkAcc, kAttrCbkHlp, kAttrGraphics,
         kAttrHelpKey, kAttrIdent, kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInterrupt,
         kAttrJnlNewline, kAttrJnlReplace, kAttrLine, kAttrNoLog, kAttrObsolete, kAttrSetState,
         kAttrUpdateList, kAttrValidate, kAttrValidateState);
constexpr Mask kPushButtonMask =
    mask(kAttrAccel, kAttrDelete, kAttrExit, kAttrReturn, kAttrRefJump, kAttrActTxt, kAttrBitmap,
         kAttrCbkAcc, kAttrCbkHlp, kAttrCbkUpd, kAttrGraphics, kAttrHelpKey, kAttrIdent,
         kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInit, kAttrInterrupt, kAttrJnlNewline,
         kAttrJnlReplace, kAttrLine, kAttrNoLog, kAttrObsolete, kAttrPosLab, kAttrPrompt,
         kAttrSelect, kAttrSetState, kAttrTip, kAttrUpdateList, kAttrValidate, kAttrValidateState);
}  // namespace

// Every type other than kMenuButton is treated as a push button, so a further type made with this
// class would silently get the push-button mask.
bool ButtonItem::accepts(std::int32_t code) const {
    return ((type == kMenuButton ? kMenuButtonMask : kPushButtonMask) & bit(code)) != 0;
}

std::int32_t ButtonItem::set_own(std::int32_t code, const UxAttrValue& v) {
    switch (code) {
        case kAttrAccel: return set_text(accel, v);
        // The switch is stored before it is tested, so the test sees the new value. Only turning
        // it on passes this item to UxSetExitItem.
        case kAttrExit:
            if (!set_switch(exit, v)) return 0;
            if (exit) UxSetExitItem(this);
            return 1;
        case kAttrDelete: return set_switch(del, v);
        case kAttrReturn: return set_switch(ret, v);
        // Any item reference is stored as it comes, a null one included; the kind is the only
        // thing checked.
        case kAttrRefJump:
            if (!kind_is(v, UxAttrValue::kItem)) return 0;
            ref_jump = v.item;
            return 1;
        default: return set_common(*this, code, v);
    }
}

bool ButtonItem::get_own(std::int32_t code, UxAttrValue& r) {
    switch (code) {
        case kAttrAccel: r = text_value(accel); return true;
        case kAttrExit: r = UxAttrValue::Switch(exit); return true;
        case kAttrDelete: r = UxAttrValue::Switch(del); return true;
        case kAttrReturn: r = UxAttrValue::Switch(ret); return true;
        case kAttrRefJump: r = UxAttrValue::ItemRef(ref_jump); return true;
        default: return get_common(*this, code, r);
    }
}

TypedItem* ButtonItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }

// Connects an item with the pair of routines that carry its value between the item and the
// application interface. UxMenuItemNew calls it after creation. Only the three list box types also
// get a vector routine, and types not named here keep the slots they were created with.
void install_value_slots(Item& item) {
    auto& s = item.slots;
    switch (item.type) {
        case kInputField: s[kSlotItemToAi] = FieldItemtoAi; s[kSlotAiToItem] = FieldAiToItem; break;
        case kLabel: s[kSlotItemToAi] = LabelItemtoAi; s[kSlotAiToItem] = LabelAiToItem; break;
        case kListBox:
            s[kSlotItemToAi] = ListBoxItemToAi;
            s[kSlotAiToItem] = ListBoxAiToItem;
            s[kSlotVecAiToItem] = ListBoxVecAiToItem;
            break;
        case kMListBox:
            s[kSlotItemToAi] = MListBoxItemToAi;
            s[kSlotAiToItem] = MListBoxAiToItem;
            s[kSlotVecAiToItem] = MListBoxVecAiToItem;
            break;
        case kMatrix: s[kSlotItemToAi] = MatrixItemToAi; s[kSlotAiToItem] = MatrixAiToItem; break;
        case kOptionMenu: s[kSlotItemToAi] = OptionMenuItemtoAi; s[kSlotAiToItem] = OptionMenuAiToItem; break;
        case kPFListBox:
            s[kSlotItemToAi] = PFListBoxItemToAi;
            s[kSlotAiToItem] = PFListBoxAiToItem;
            s[kSlotVecAiToItem] = PFListBoxVecAiToItem;
            break;
        case kRadioBox: s[kSlotItemToAi] = RadioBoxItemtoAi; s[kSlotAiToItem] = RadioBoxAiToItem; break;
        case kTextEdit: s[kSlotItemToAi] = TextEditItemtoAi; s[kSlotAiToItem] = TextEditAiToItem; break;
        case kToggleButton: s[kSlotItemToAi] = ToggleBtnItemtoAi; s[kSlotAiToItem] = ToggleBtnAiToItem; break;
        default: break;
    }
}

}  // namespace toolkit::items

using namespace toolkit::items;

// ---- Attribute names and values -----------------------------------------------------------------

std::string_view UxAttrName(std::int32_t code) {
    // Indexed directly by attribute code, so the order must match the code constants exactly. A
    // new attribute needs its name at the same place, or every later name shifts by one.
    static constexpr std::string_view kNames[kAttrCount] = {
        "Accel", "Action", "ActTxt", "AppDef", "Bitmap", "Bounds", "CbkAcc", "CbkEch", "CbkFil",
        "CbkHlp", "CbkPck", "CbkUpd", "Default", "Delete", "Exit", "Filter", "Graphics", "Height",
        "HelpKey", "Ident", "IfAppState", "IfFlag", "IfState", "Init", "Interrupt", "JnlNewline",
        "JnlReplace", "RefJump", "LastAsDef", "Length", "List", "Line", "Loop", "NoLabel", "NoLog",
        "NotFromList", "Obsolete", "PosGlob", "PosInp", "PosLab", "Prompt", "Return", "Select",
        "SetState", "CurrentChild", "Tip", "TopLabel", "Transient", "Transparent", "Type",
        "UpdateList", "UpperCase", "Validate", "ValidateState", "ValueText", "Width"};
    // Negative codes and codes from kAttrCount upwards give a placeholder, so the name can be used
    // in messages without a check beforehand.
    return (code >= 0 && code < kAttrCount) ? kNames[code] : "??????";
}

// The factories below set the kind together with the one member that belongs to it. The setters
// compare that kind first, so a value filled by hand must set it too. The string is copied here,
// and the view may end after the call.
UxAttrValue UxAttrValue::Text(std::string_view t) {
    UxAttrValue v;
    v.kind = kText;
    v.text = std::string(t);
    return v;
}
// Takes the list by value and moves it in: a temporary costs no copy, and a caller passing a named
// list keeps its own.
UxAttrValue UxAttrValue::List(TextList l) {
    UxAttrValue v;
    v.kind = kList;
    v.list = std::move(l);
    return v;
}
UxAttrValue UxAttrValue::Integer(std::int32_t i) {
    UxAttrValue v;
    v.kind = kInteger;
    v.integer = i;
    return v;
}
UxAttrValue UxAttrValue::Position(float x, float y) {
    UxAttrValue v;
    v.kind = kPosition;
    v.position = {x, y};
    return v;
}
UxAttrValue UxAttrValue::Bounds(UxBoundsChain b) {
    UxAttrValue v;
    v.kind = kBounds;
    v.bounds = std::move(b);
    return v;
}
UxAttrValue UxAttrValue::Routine(std::string_view name) {
    UxAttrValue v;
    v.kind = kRoutine;
    v.text = std::string(name);
    return v;
}
// Stores exactly 0 or 1, so getters that return the integer of a switch give a normalised answer.
UxAttrValue UxAttrValue::Switch(bool on) {
    UxAttrValue v;
    v.kind = kSwitch;
    v.integer = on ? 1 : 0;
    return v;
}
// Holds the plain pointer without taking ownership; the item must live as long as the value is
// used.
UxAttrValue UxAttrValue::ItemRef(Item* i) {
    UxAttrValue v;
    v.kind = kItem;
    v.item = i;
    return v;
}
// The value has room for ten types, and further ones are dropped without notice. Given twelve, it
// keeps the first ten and sets type_count to 10, so the count always matches the filled entries.
UxAttrValue UxAttrValue::Types(const std::vector<std::int32_t>& t) {
    UxAttrValue v;
    v.kind = kTypes;
    for (std::size_t k = 0; k < t.size() && k < 10; ++k) v.types[k] = t[k];
    v.type_count = static_cast<std::int32_t>(std::min<std::size_t>(t.size(), 10));
    return v;
}

// Builds a token as if it had been typed. The text first goes unchanged into value, typed and
// journal, and then the kind decides what is added or replaced.
UxTtyToken UxTtyTokenOf(std::int32_t kind, std::string_view text) {
    UxTtyToken t;
    t.kind = kind;
    t.value = std::string(text);
    t.typed = std::string(text);
    t.journal = std::string(text);
    // The number is read as a real and cut towards zero for the integer part: the text 3.7 gives
    // int_value 3 and real_value 3.7. When it cannot be read, int_value keeps its default, and no
    // error is reported from here.
    if (kind == kTokInteger) {
        double d = 0;
        if (UxReadDouble(text, d)) t.int_value = static_cast<std::int32_t>(d);
        t.real_value = d;
    } else if (kind == kTokReal) {
        (void)UxReadDouble(text, t.real_value);
    } else if (kind == kTokQuoted) {
        // The value stays bare while the typed form gets its apostrophes back: abc gives the value
        // abc and the typed form 'abc'. The journal has its own quoting routine, so its form is
        // not derived from the typed one.
        t.typed = "'" + std::string(text) + "'";
        t.journal = journal_quoted(text);
    }
    return t;
}

bool UxTokenIsDefault(const UxTtyToken& t) { return t.kind == kTokDefaultOne || t.kind == kTokDefaults; }
bool UxTokenIsEnd(const UxTtyToken& t) { return t.kind == kTokAbort || t.kind == kTokAbortLoop; }

// ---- TypedItem defaults ---------------------------------------------------------------------------

std::int32_t TypedItem::set_own(std::int32_t code, const UxAttrValue& value) {
    return set_common(*this, code, value);
}
bool TypedItem::get_own(std::int32_t code, UxAttrValue& result) { return get_common(*this, code, result); }
// Types without line-mode input reject the token and leave it unchanged.
std::int32_t TypedItem::tty_input(UxTtyToken&) { return kTtyRejected; }

// ---- Generic entry points -------------------------------------------------------------------------

namespace {
// Describes an item for messages as its type name, followed by the first label line if there is
// one.
std::string named(const Item& item) {
    std::string s(UxItemTypeName(item.type));
    if (!item.label.empty()) s += ": " + item.label.front();
    return s;
}
// Gives null both for a null item and for an item that is not a TypedItem. Callers can thus cover
// the two cases with one test, and those that must tell them apart check the item first.
TypedItem* typed(Item* item) { return dynamic_cast<TypedItem*>(item); }
}  // namespace

// Maps the type number to its class and then fits the value routines. value_type matters only for
// input fields. An unknown type is reported on the error channel, with the parent named to help
// locate it, and gives null.
Item* UxMenuItemNew(Item* parent, std::int32_t type, std::int32_t value_type) {
    Item* made = nullptr;
    switch (type) {
        case kAttDialogBox: case kDialogBox: made = make_item<DialogItem>(type, parent); break;
        case kDefineList: made = ListNew(parent); break;
        case kFinalButtons: made = make_item<FinalButtonsItem>(type, parent); break;
        case kInputField: made = new_input_field(parent, value_type); break;
        case kLabel: made = make_item<LabelItem>(type, parent); break;
        case kListBox: made = make_item<ListBoxItem>(type, parent); break;
        case kMatrix: made = make_item<MatrixItem>(type, parent); break;
        case kMenuBar: case kToolBar:
            made = make_item<MenuItem>(type, parent);
            // Written straight into the field because the tool bar mask has no Prompt; going
            // through UxMenuItemSetAttrib would be refused for tool bars.
            made->prompt = {"# "};
            break;
        case kPullDown: case kSeparator: made = make_item<MenuItem>(type, parent); break;
        case kMenuButton: case kPushButton: made = make_item<ButtonItem>(type, parent); break;
        case kMListBox: made = make_item<MListBoxItem>(type, parent); break;
        case kOptionButton: case kRadioButton: made = make_item<AlternativeItem>(type, parent); break;
        case kOptionMenu: case kRadioBox:
            made = make_item<ChoiceItem>(type, parent);
            // Only the option menu starts with a label position; a radio box shares the class but
            // leaves it unset.
            if (type == kOptionMenu) made->pos_lab = std::array<float, 2>{1, 1};
            break;
        case kPFListBox: made = make_item<PFListBoxItem>(type, parent); break;
        case kSelection: made = make_item<SelectionItem>(type, parent); break;
        case kTextEdit: made = make_item<TextEditItem>(type, parent); break;
        case kToggleButton: made = make_item<ToggleItem>(type, parent); break;
        default: {
            std::string text = "UxMenuItemNew called with illegal menuitem type: " +
                               std::string(UxItemTypeName(type)) + "\n" + "Parent is: ";
            text += parent ? named(*parent) : std::string("??????");
            text += "\n";
            toolkit::issue_message(toolkit::kChannelError, text);
            return nullptr;
        }
    }
    // The check is needed because list and input field creation go through functions of their own
    // that return a pointer, unlike the direct make_item calls.
    if (made) install_value_slots(*made);
    return made;
}

// Copies a single item without its children. A null item returns quietly, while a define list or
// an item that is not a TypedItem is reported on the error channel.
Item* UxMenuItemCopy(Item* item, Item* new_parent) {
    if (!item) return nullptr;
    TypedItem* t = typed(item);
    if (!t || item->type == kDefineList) {
        toolkit::issue_message(toolkit::kChannelError,
                               "UxMenuItemCopy called with illegal menuitem: " + named(*item) + "\n");
        return nullptr;
    }
    return t->clone(new_parent);
}

// Copies the item first, since its copy is the parent for the children, and then descends depth
// first, keeping the sibling order. A child that cannot be copied is left out along with
// everything below it, but its siblings still follow; a non-null result does not prove that the
// tree is complete.
Item* UxMenuItemCopyTree(Item* item, Item* new_parent) {
    Item* copy = UxMenuItemCopy(item, new_parent);
    if (!copy) return nullptr;
    for (Item* c = item->first_child; c; c = c->next) (void)UxMenuItemCopyTree(c, copy);
    return copy;
}

// The common gate for setting attributes: it sorts out special types, checks the code against the
// type and only then calls set_own. The answer is 1 when stored and 0 otherwise. A refused
// attribute causes no message; only an item of an unsuitable class does.
std::int32_t UxMenuItemSetAttrib(Item* item, std::int32_t code, const UxAttrValue& value) {
    if (!item) return 0;
    // These two types must be handled before the TypedItem test below, which could otherwise
    // report them as illegal. A bound service takes over completely, and its result is returned
    // unchanged.
    if (item->type == kBrexoDbs || item->type == kBrexoJnl) {
        auto& s = toolkit::item_services();
        if (s.brexo_set_attrib) return s.brexo_set_attrib(*item, code, value);
        // Until the start dialog is built, its item keeps what the dialog takes over.
        switch (code) {
            case kAttrActTxt: case kAttrCbkUpd: case kAttrCbkAcc: return set_common(*item, code, value);
            case kAttrUpperCase: return value.kind == UxAttrValue::kSwitch ? 1 : 0;
            default: return 0;
        }
    }
    TypedItem* t = typed(item);
    if (!t) {
        toolkit::issue_message(toolkit::kChannelError,
                               "UxMenuItemSetAttrib called with illegal menuitem: " + named(*item) + "\n");
        return 0;
    }
    // The range test has to stay in front, because accepts() turns the code into a bit and relies
    // on it being valid.
    if (code < 0 || code >= kAttrCount || !t->accepts(code)) return 0;
    return t->set_own(code, value) ? 1 : 0;
}

// Mirrors the setter but asks answers() instead of accepts(), so the readable attributes of a type
// may differ from the settable ones. When the request is refused at one of these checks, result is
// not written.
std::int32_t UxMenuItemGetAttrib(Item* item, std::int32_t code, UxAttrValue& result) {
    if (!item) return 0;
    TypedItem* t = typed(item);
    if (!t) {
        toolkit::issue_message(toolkit::kChannelError,
                               "UxMenuItemGetAttrib called with illegal menuitem: " + named(*item) + "\n");
        return 0;
    }
    if (code < 0 || code >= kAttrCount || !t->answers(code)) return 0;
    return t->get_own(code, result) ? 1 : 0;
}

// This and the following setters only wrap their argument in the right kind of value. Type and
// range checks happen in UxMenuItemSetAttrib, so each returns 0 for an item whose type does not
// take the attribute.
std::int32_t UxMenuItemSetAction(Item* item, const TextList& names) {
    return UxMenuItemSetAttrib(item, kAttrAction, UxAttrValue::List(names));
}
std::int32_t UxMenuItemSetBounds(Item* item, const UxBoundsChain& bounds) {
    return UxMenuItemSetAttrib(item, kAttrBounds, UxAttrValue::Bounds(bounds));
}
std::int32_t UxMenuItemSetDelete(Item* item, bool on) {
    return UxMenuItemSetAttrib(item, kAttrDelete, UxAttrValue::Switch(on));
}
std::int32_t UxMenuItemSetRefJump(Item* item, Item* dialog) {
    return UxMenuItemSetAttrib(item, kAttrRefJump, UxAttrValue::ItemRef(dialog));
}
std::int32_t UxMenuItemSetLength(Item* item, std::int32_t length) {
    return UxMenuItemSetAttrib(item, kAttrLength, UxAttrValue::Integer(length));
}
std::int32_t UxMenuItemSetReturn(Item* item, bool on) {
    return UxMenuItemSetAttrib(item, kAttrReturn, UxAttrValue::Switch(on));
}
std::int32_t UxMenuItemSetCurrentChild(Item* item, Item* child) {
    return UxMenuItemSetAttrib(item, kAttrCurrentChild, UxAttrValue::ItemRef(child));
}
std::int32_t UxMenuItemSetValueText(Item* item, std::string_view text) {
    return UxMenuItemSetAttrib(item, kAttrValueText, UxAttrValue::Text(text));
}
std::int32_t UxMenuItemSetWidth(Item* item, std::int32_t width) {
    return UxMenuItemSetAttrib(item, kAttrWidth, UxAttrValue::Integer(width));
}

namespace {
// Turns a refused request into a default-made value, so the getters below need no error path. They
// cannot tell an attribute that the type lacks from one that is simply unset; use
// UxMenuItemGetAttrib where that matters.
UxAttrValue got(Item* item, std::int32_t code) {
    UxAttrValue v;
    if (UxMenuItemGetAttrib(item, code, v) != 1) return UxAttrValue{};
    return v;
}
}  // namespace

std::int32_t UxMenuItemGetExit(Item* item) { return got(item, kAttrExit).integer; }
std::int32_t UxMenuItemGetGraphics(Item* item) { return got(item, kAttrGraphics).integer; }
Item* UxMenuItemGetRefJump(Item* item) { return got(item, kAttrRefJump).item; }
std::int32_t UxMenuItemGetLine(Item* item) { return got(item, kAttrLine).integer; }
TextList UxMenuItemGetList(Item* item) { return got(item, kAttrList).list; }
TextList UxMenuItemGetNotFromList(Item* item) { return got(item, kAttrNotFromList).list; }
std::int32_t UxMenuItemGetReturn(Item* item) { return got(item, kAttrReturn).integer; }
Item* UxMenuItemGetCurrentChild(Item* item) { return got(item, kAttrCurrentChild).item; }
std::optional<std::string> UxMenuItemGetValueText(Item* item) { return got(item, kAttrValueText).text; }
std::int32_t UxMenuItemGetTransparent(Item* item) { return got(item, kAttrTransparent).integer; }

// ---- Line-mode operations --------------------------------------------------------------------------

bool UxItemHasTtyInput(Item* item) {
    TypedItem* t = typed(item);
    return t && t->has_tty_input();
}

// Asks has_tty_input before passing the token on, so unsuitable items are named in a message
// instead of being rejected without a word. That message goes to the queue and appears with the
// next flush, unlike the immediate errors of the create and copy functions.
std::int32_t UxItemTtyInput(Item* item, UxTtyToken& token) {
    TypedItem* t = typed(item);
    if (!t || !t->has_tty_input()) {
        // The item may be null here, since typed() answers null for that too; type -1 then stands
        // in for the missing type.
        toolkit::item_queue("Illegal MenuItem type: " + std::string(UxItemTypeName(item ? item->type : -1)) +
                            " used for line-mode input\n");
        return kTtyRejected;
    }
    return t->tty_input(token);
}

// No value means that the item is not a TypedItem or has no alternatives to offer; an empty list
// is a different answer.
std::optional<TextList> UxItemAlternatives(Item* item) {
    TypedItem* t = typed(item);
    return t ? t->alternatives() : std::nullopt;
}
std::optional<std::string> UxItemCurrentText(Item* item) {
    TypedItem* t = typed(item);
    return t ? t->current_text() : std::nullopt;
}
bool UxItemHelp(Item* item, std::optional<std::string_view> pattern) {
    TypedItem* t = typed(item);
    return t && t->help(pattern);
}
std::optional<std::string> UxItemPromptSuffix(Item* item) {
    TypedItem* t = typed(item);
    return t ? t->prompt_suffix() : std::nullopt;
}
bool UxItemExpectedInput(Item* item, std::optional<std::string_view> pattern) {
    TypedItem* t = typed(item);
    return t && t->expected_input(pattern);
}
bool UxItemJournalText(Item* item) {
    TypedItem* t = typed(item);
    return t && t->journal_text();
}
// Only state 1 counts as on. Any other state, a null item and an item of another class all give
// false.
bool UxItemToggleIsOn(Item* item) {
    auto* t = dynamic_cast<ToggleItem*>(item);
    return t && t->state == 1;
}

// ---- Named dialog boxes -------------------------------------------------------------------------------

void UxDialogRegister(std::string_view name, Item* dialog) {
    if (!dialog || dialog->type != kDialogBox) return;
    auto& list = state().named_dialogs;
    for (auto& entry : list)
        if (entry.second == dialog) {
            entry.first = std::string(name);
            return;
        }
    list.emplace_back(std::string(name), dialog);
}

// Compares the full name with upper and lower case kept apart, and gives null when nothing
// matches.
Item* UxDialogFind(std::string_view name) {
    for (const auto& entry : state().named_dialogs)
        if (entry.first == name) return entry.second;
    return nullptr;
}

std::size_t UxDialogCount() { return state().named_dialogs.size(); }

// ---- Output, journal and services of the item types -----------------------------------------------------

namespace toolkit {

// Each hook is tested separately when used. A sink that binds add should therefore also bind flush
// and clear; otherwise text goes to the sink while item_flush looks at the local queue.
void bind_item_output(ItemOutput output) { items::state().output = std::move(output); }

// Without a bound sink the text collects in one string until item_flush issues it as a single
// message. No line break is added, so callers supply their own.
void item_queue(std::string_view text) {
    auto& s = items::state();
    if (s.output.add) s.output.add(text);
    else s.queued += std::string(text);
}

// A bound sink decides the result. Otherwise the answer is 1, and an empty queue issues no message
// at all.
std::int32_t item_flush(std::int32_t channel) {
    auto& s = items::state();
    if (s.output.flush) return s.output.flush(channel);
    if (s.queued.empty()) return 1;
    // The text is taken out before the message is issued, so anything queued while it is being
    // output starts a fresh queue and is neither lost nor repeated. The explicit clear is needed
    // because a moved-from string may still have content.
    const std::string text = std::move(s.queued);
    s.queued.clear();
    issue_message(channel, text);
    return 1;
}

// Clears the local queue even when a sink is bound, since text may have collected there before the
// binding.
void item_queue_clear() {
    auto& s = items::state();
    if (s.output.clear) s.output.clear();
    s.queued.clear();
}

// Shows only the locally queued text, not what a bound sink holds. The reference follows later
// changes to the queue, so copy it if the text is to be kept.
const std::string& item_queued() { return items::state().queued; }

void item_indented(std::string_view text) { item_queue("     " + std::string(text) + "\n"); }

// Centres the text in a rule of 70 characters behind an indent of five; without a text, the rule
// is all dashes.
void item_title_line(std::optional<std::string_view> text) {
    if (!text) {
        item_queue("\n     " + items::dashes(70) + "\n");
        return;
    }
    // Of the 70 characters two are blanks around the text, hence 68. A text of 10 gets 29 dashes
    // on each side; one of 11 gets 28 in front and 29 behind, as the division rounds down. The
    // signed cast matters: a text longer than 68 gives a negative or zero lead, which becomes no
    // dashes instead of a huge unsigned count.
    const int lead = (68 - static_cast<int>(text->size())) / 2;
    std::string line = items::dashes(lead > 0 ? static_cast<std::size_t>(lead) : 0) + " " +
                       std::string(*text) + " ";
    // The test also protects the unsigned subtraction for titles that already fill the line.
    if (line.size() < 70) line += items::dashes(70 - line.size());
    item_queue("     " + line + "\n\n");
}

void item_sub_heading(std::string_view text) {
    item_queue("\n     ----  " + std::string(text) + "\n\n");
}

// Lays the texts out row by row in columns as wide as the longest one, and queues the whole block
// in one call. An empty list queues nothing.
void item_columns(const TextList& texts) {
    if (texts.empty()) return;
    const std::size_t width = UxStrArrayMaxLen(texts);
    // Leaves 71 characters for columns that each need their width plus a gap of three. A longest
    // text of 10 gives 71 / 13 = 5 per line. From a width of 69 on the division gives 0, so the
    // next line raises it to 1; without that, the modulo below would divide by zero.
    std::size_t per_line = (79 - 3 - 5) / (width + 3);
    if (per_line < 1) per_line = 1;
    std::string out;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (k % per_line == 0) out += "     ";
        std::string t = texts[k];
        // The last text of a row is not padded, which avoids trailing blanks. The second condition
        // ends a row that is only partly filled: 11 texts at 5 per line give rows of 5, 5 and 1,
        // each closed by a line break.
        const bool last_in_line = (k % per_line == per_line - 1) || k + 1 == texts.size();
        if (!last_in_line) {
            t.resize(width, ' ');
            t += "   ";
        }
        out += t;
        if (last_in_line) out += "\n";
    }
    item_queue(out);
}

void bind_item_journal(ItemJournal journal) { items::state().journal = std::move(journal); }
// Journal calls do nothing while their hook is unbound, so item types can write to the journal
// without asking whether there is one.
void journal_element(std::string_view text) {
    if (items::state().journal.element) items::state().journal.element(text);
}
void journal_line_break() {
    if (items::state().journal.line_break) items::state().journal.line_break();
}
void journal_undo_operation() {
    if (items::state().journal.undo_operation) items::state().journal.undo_operation();
}

void bind_item_services(ItemServices services) { items::state().services = std::move(services); }
// Returns the live services and not a copy, so a caller can also fill in a single hook; each has
// to be tested before it is called.
ItemServices& item_services() { return items::state().services; }

// A bound service decides the form alone. The fallback trims the label, turns it to upper case and
// joins the words with hyphens, so Part lists becomes PART-LISTS. Two blanks between words give
// two hyphens, and a label for which trimming yields nothing gives an empty string.
std::string command_form(std::string_view label) {
    auto& s = items::state().services;
    if (s.command_form) return s.command_form(label);
    auto trimmed = UxStrTrim(label);
    std::string out = trimmed ? UxStrUpper(*trimmed) : std::string();
    for (char& c : out)
        if (c == ' ') c = '-';
    return out;
}

bool value_reports_on() { return UxXsPrintSwitch() != 0; }

// Silent unless the print switch is on. It is only a report, so the calling routine still has to
// return its own error status.
void report_error_from(std::string_view routine) {
    if (value_reports_on()) issue_message(kChannelWarning, "Error from " + std::string(routine) + "\n");
}

// Drops the collected data but leaves the output, journal and service bindings in place, so they
// need not be bound again. Dialogs and lists are only forgotten here, not deleted; pointers to
// them held elsewhere are unaffected.
void reset_item_types() {
    auto& s = items::state();
    s.named_dialogs.clear();
    s.list_root = nullptr;
    s.flag_names.clear();
    s.non_empty_lists.clear();
    s.empty_lists.clear();
    s.queued.clear();
}

}  // namespace toolkit
