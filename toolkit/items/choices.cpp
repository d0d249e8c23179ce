// toolkit/items/choices.cpp
//
// Choices that are not typed values: option menus and radio boxes with their
// alternatives (the value is the chosen alternative's first label) and toggle
// buttons (the value is 1 on or 0 off), with their value exchange and the toggle
// button's line-mode input.
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"

namespace toolkit::items {

namespace {
// Keeps the state of option menus, radio boxes and toggle buttons and moves it to and from stored
// application values. A choice is held as a pointer to one of its child alternatives, and texts
// are turned into that pointer by find_alternative; a toggle holds 0 or 1, read from text by
// read_on_off. The AiToItem functions load a stored value into an item and the ItemtoAi functions
// write it back under the item's first ident. An item without an ident has no stored value, and
// these functions then return 0.
constexpr Mask kChoiceMask =
    mask(kAttrActTxt, kAttrAppDef, kAttrCbkHlp, kAttrDefault, kAttrHelpKey, kAttrIdent,
         kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrJnlNewline, kAttrLastAsDef, kAttrLoop,
         kAttrPosLab, kAttrPrompt, kAttrValidate, kAttrValidateState, kAttrPosInp, kAttrCurrentChild,
         kAttrValueText);
constexpr Mask kAlternativeCommon =
    mask(kAttrCurrentChild, kAttrRefJump, kAttrTransparent, kAttrActTxt, kAttrCbkAcc, kAttrCbkHlp,
         kAttrCbkUpd, kAttrDefault, kAttrHelpKey, kAttrIdent, kAttrIfAppState, kAttrIfFlag,
         kAttrIfState, kAttrInit, kAttrJnlNewline, kAttrLoop, kAttrSelect, kAttrUpdateList,
         kAttrValidate, kAttrValidateState);
// Option buttons and radio buttons share the common set; Delete and Interrupt belong to option
// buttons, Prompt to radio buttons.
constexpr Mask kOptionButtonMask = kAlternativeCommon | mask(kAttrDelete, kAttrInterrupt);
constexpr Mask kRadioButtonMask = kAlternativeCommon | mask(kAttrPrompt);
constexpr Mask kToggleMask =
    mask(kAttrActTxt, kAttrAppDef, kAttrCbkAcc, kAttrCbkHlp, kAttrCbkUpd, kAttrDefault, kAttrHelpKey,
         kAttrIdent, kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInit, kAttrJnlNewline,
         kAttrPosLab, kAttrPrompt, kAttrUpdateList, kAttrValidate, kAttrValidateState, kAttrValueText);

// Supplies the fallback when a value fits no alternative. Other kinds of children are passed over,
// and null is returned when no alternative is available.
Item* first_available(Item& choice) {
    for (Item* c = choice.first_child; c; c = c->next)
        if ((c->type == kOptionButton || c->type == kRadioButton) && UxItemAvailable(*c)) return c;
    return nullptr;
}

// The kind is text even when there is none, so a choice with nothing chosen still answers with a
// text value, just an empty one.
UxAttrValue optional_text(const std::optional<std::string>& t) {
    UxAttrValue v;
    v.kind = UxAttrValue::kText;
    v.text = t;
    return v;
}
}  // namespace

// Both sides go through command_form, so the label is compared in the same form as the wanted
// text. Unavailable and unlabelled alternatives cannot be found, and if two labels have the same
// form the first child wins. Null means no match.
Item* find_alternative(Item& choice, std::string_view text) {
    const std::string wanted = toolkit::command_form(text);
    for (Item* c = choice.first_child; c; c = c->next) {
        if (c->type != kOptionButton && c->type != kRadioButton) continue;
        if (!UxItemAvailable(*c) || c->label.empty()) continue;
        if (toolkit::command_form(c->label.front()) == wanted) return c;
    }
    return nullptr;
}

// ---- Option menus and radio boxes ------------------------------------------------------------

bool ChoiceItem::accepts(std::int32_t code) const { return (kChoiceMask & bit(code)) != 0; }

std::int32_t ChoiceItem::set_own(std::int32_t code, const UxAttrValue& v) {
    switch (code) {
        case kAttrPosInp:
            return take_position(v, pos_inp);
        case kAttrCurrentChild:
            return take_item(v, current_child);
        // The text must name an available alternative. Otherwise 0 is returned and the earlier
        // choice stays as it was.
        case kAttrValueText: {
            if (v.kind != UxAttrValue::kText || !v.text) return 0;
            Item* alt = find_alternative(*this, *v.text);
            if (!alt) return 0;
            current_child = alt;
            return 1;
        }
        default:
            return set_common(*this, code, v);
    }
}

bool ChoiceItem::get_own(std::int32_t code, UxAttrValue& r) {
    switch (code) {
        case kAttrPosInp:
            r = pos_inp ? UxAttrValue::Position((*pos_inp)[0], (*pos_inp)[1]) : UxAttrValue{};
            return true;
        case kAttrCurrentChild: r = UxAttrValue::ItemRef(current_child); return true;
        // Reads back the label as written in the chosen alternative, which can differ from the
        // text that was used to select it.
        case kAttrValueText:
            r = optional_text(current_child && !current_child->label.empty()
                                  ? std::optional<std::string>(current_child->label.front())
                                  : std::nullopt);
            return true;
        default: return get_common(*this, code, r);
    }
}

TypedItem* ChoiceItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }

// ---- Alternatives --------------------------------------------------------------------------------

bool AlternativeItem::accepts(std::int32_t code) const {
    return ((type == kOptionButton ? kOptionButtonMask : kRadioButtonMask) & bit(code)) != 0;
}
// An option button answers questions about Prompt although it does not accept a setting for it.
bool AlternativeItem::answers(std::int32_t code) const {
    return accepts(code) || (type == kOptionButton && code == kAttrPrompt);
}

std::int32_t AlternativeItem::set_own(std::int32_t code, const UxAttrValue& v) {
    switch (code) {
        case kAttrDelete:
            return take_switch(v, del);
        case kAttrTransparent:
            return take_switch(v, transparent);
        case kAttrCurrentChild:
            return take_item(v, current_child);
        case kAttrRefJump:
            return take_item(v, ref_jump);
        default:
            return set_common(*this, code, v);
    }
}

bool AlternativeItem::get_own(std::int32_t code, UxAttrValue& r) {
    switch (code) {
        case kAttrDelete: r = UxAttrValue::Switch(del); return true;
        case kAttrTransparent: r = UxAttrValue::Switch(transparent); return true;
        case kAttrCurrentChild: r = UxAttrValue::ItemRef(current_child); return true;
        case kAttrRefJump: r = UxAttrValue::ItemRef(ref_jump); return true;
        default: return get_common(*this, code, r);
    }
}

TypedItem* AlternativeItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }

// ---- Toggle buttons ----------------------------------------------------------------------------

std::int32_t read_on_off(std::string_view text) {
    // Returns 1 for on, 0 for off, -1 for ambiguous and -2 for no match; callers treat negative
    // results as refused. The full words are tested before abbreviations.
    if (toolkit::equal_no_case(text, "ON")) return 1;
    if (toolkit::equal_no_case(text, "OFF")) return 0;
    // Empty text is kept away from the abbreviation test and ends as -2. "O" fits both words and
    // gives -1, while "OF" fits OFF alone and gives 0.
    const bool on = !text.empty() && UxAbbrevMatch("ON", text) > 0;
    const bool off = !text.empty() && UxAbbrevMatch("OFF", text) > 0;
    if (on && off) return -1;
    if (on) return 1;
    if (off) return 0;
    return -2;
}

bool ToggleItem::accepts(std::int32_t code) const { return (kToggleMask & bit(code)) != 0; }

std::int32_t ToggleItem::set_own(std::int32_t code, const UxAttrValue& v) {
    if (code == kAttrValueText) {
        if (v.kind != UxAttrValue::kText || !v.text) return 0;
        const std::int32_t r = read_on_off(*v.text);
        // Ambiguous and unknown texts are both refused, and the state keeps its value.
        if (r < 0) return 0;
        state = r;
        return 1;
    }
    return set_common(*this, code, v);
}

bool ToggleItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (code == kAttrValueText) {
        // The text reads On or Off in mixed case, while the journal and the stored defaults use ON
        // and OFF; read_on_off accepts both forms.
        r = UxAttrValue::Text(state == 1 ? "On" : "Off");
        return true;
    }
    return get_common(*this, code, r);
}

TypedItem* ToggleItem::clone(Item* new_parent) const {
    ToggleItem* c = clone_as(*this, new_parent);
    c->state = 0;  // the shared copy takes the common part only
    return c;
}

// Settles the toggle with a single token: a valid word or default sets the state and completes the
// input.
std::int32_t ToggleItem::tty_input(UxTtyToken& token) {
    // Both refusals name the rejected input. An ambiguous one, result -1, adds a second message
    // with the text as typed.
    auto refuse = [&](const std::string& text, std::int32_t r) {
        toolkit::item_queue(toolkit::format_text("Input: %s does not match: On or Off.\n", text.c_str()));
        if (r == -1) toolkit::item_queue("Ambiguous input: " + token.typed + "\n");
        return kTtyRejected;
    };
    switch (token.kind) {
        case kTokName: case kTokWord: {
            const std::int32_t r = read_on_off(token.value);
            if (r < 0) return refuse(token.value, r);
            state = r;
            break;
        }
        case kTokDefaultOne: case kTokDefaults: {
            // Without a default there is nothing to take, so the toggle keeps waiting. With
            // several defaults the first one counts.
            if (default_values.empty()) return kTtyWait;
            const std::int32_t r = read_on_off(default_values.front());
            if (r < 0) {
                toolkit::item_queue(toolkit::format_text("Default value: %s does not match: ON or OFF.\n",
                                                         default_values.front().c_str()));
                if (r == -1) toolkit::item_queue("Ambiguous input: " + token.typed + "\n");
                return kTtyRejected;
            }
            state = r;
            break;
        }
        case kTokAbort: case kTokAbortLoop:
            token.journal = std::string("OFF");
            return kTtyComplete;
        default:
            return refuse(token.typed, -2);
    }
    // Journals the full word even if an abbreviation was typed: "OF" is written as OFF, which
    // read_on_off takes without ambiguity.
    token.journal = state == 1 ? "ON" : "OFF";
    return kTtyComplete;
}

std::optional<TextList> ToggleItem::alternatives() { return TextList{"ON", "OFF"}; }

bool ToggleItem::expected_input(std::optional<std::string_view>) {
    toolkit::item_indented("Please select:  ON   or:  OFF");
    return true;
}

}  // namespace toolkit::items

using namespace toolkit::items;

namespace {

// Loads the stored value as a text and selects the alternative with that label. The radio flag
// changes the message, its channel and the routine name in error reports, not the selection
// itself.
std::int32_t choice_ai_to_item(Item& item, bool radio) {
    if (item.ident.empty()) return 0;
    std::int32_t status = 0;
    auto text = UxAiGetValAsText(item.ident.front(), kValueText, status);
    // Status 1 is passed on without an error report and leaves the item with no choice. Other
    // nonzero statuses are reported and keep the earlier choice.
    if (status == 1) {
        item.current_child = nullptr;
        return status;
    }
    if (status != 0) {
        toolkit::report_error_from(radio ? "RadioBoxAiToItem" : "OptionMenuAiToItem");
        return status;
    }
    const std::string value = text ? *text : std::string();
    Item* alt = find_alternative(item, value);
    // A stored value that fits no available alternative is reported, as an error for a radio box
    // and as a warning for an option menu. The first available alternative is then taken, and the
    // function still returns 0.
    if (!alt) {
        toolkit::issue_message(
            radio ? toolkit::kChannelError : toolkit::kChannelWarning,
            toolkit::format_text(radio ? "%s isn't a legal alternative in RadioBox: %s\n"
                                       : "%s isn't a legal alternative in OptionMenu: %s\n",
                                 value.c_str(), label_of(item).c_str()));
        alt = first_available(item);
    }
    item.current_child = alt;
    // The default becomes the text as it was read, not the label of an alternative chosen as
    // fallback.
    if (item.app_def) item.default_values = {value};
    return status;
}

// Writes the first label of the chosen alternative. With no choice, or a choice without a label,
// the stored value is removed so that an old one does not remain.
std::int32_t choice_item_to_ai(Item& item, const char* routine) {
    if (item.ident.empty()) return 0;
    if (!item.current_child || item.current_child->label.empty()) {
        UxValueRemove(item.ident.front());
        return 0;
    }
    const std::int32_t status = UxAiPutText(item.ident.front(), item.current_child->label.front());
    if (status != 0) toolkit::report_error_from(routine);
    return status;
}

}  // namespace

std::int32_t OptionMenuAiToItem(Item& item) { return choice_ai_to_item(item, false); }
std::int32_t RadioBoxAiToItem(Item& item) { return choice_ai_to_item(item, true); }
std::int32_t OptionMenuItemtoAi(Item& item) { return choice_item_to_ai(item, "OptionMenuItemtoAi"); }

std::int32_t RadioBoxItemtoAi(Item& item) {
    // A radio box settles on an alternative before it is stored: the one named by the first
    // default if it is available, else the first available one. An option menu skips this step, so
    // with no choice its stored value is removed.
    if (!item.current_child) {
        Item* alt = item.default_values.empty() ? nullptr : find_alternative(item, item.default_values.front());
        item.current_child = alt ? alt : first_available(item);
    }
    return choice_item_to_ai(item, "RadioBoxItemtoAi");
}

// Loads the stored integer. Items that are not toggles are ignored with status 0, and on a nonzero
// status the state stays unchanged.
std::int32_t ToggleBtnAiToItem(Item& item) {
    auto* t = dynamic_cast<ToggleItem*>(&item);
    if (!t || item.ident.empty()) return 0;
    std::int32_t v = 0;
    const std::int32_t status = UxAiGetInt(item.ident.front(), v);
    if (status == 0) {
        // Any nonzero number counts as on, so a stored 5 becomes state 1 and is written back as 1.
        t->state = v != 0 ? 1 : 0;
        if (item.app_def) item.default_values = {t->state ? "ON" : "OFF"};
    } else if (status != 1) {
        // Status 1 is returned without a report, as in choice_ai_to_item; the other failures are
        // reported.
        toolkit::report_error_from("ToggleBtnAiToItem");
    }
    return status;
}

// Stores the state as the integer 0 or 1, not as ON or OFF, which matches what ToggleBtnAiToItem
// reads.
std::int32_t ToggleBtnItemtoAi(Item& item) {
    auto* t = dynamic_cast<ToggleItem*>(&item);
    if (!t || item.ident.empty()) return 0;
    const std::int32_t status = UxAiPutInt(item.ident.front(), t->state);
    if (status != 0) toolkit::report_error_from("ToggleBtnItemtoAi");
    return status;
}
