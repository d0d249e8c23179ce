// toolkit/items/input_field.cpp
//
// The typed single-value field (InputField): validation with its exact messages,
// help and expected-input texts, line-mode input, the value exchange with the value
// store and the value taken over from a graphic pick.
#include <cmath>

#include "toolkit/core/output.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/items/lists.hpp"

namespace toolkit::items {

namespace {

// The validation code of a real typed as a number beyond single precision.
constexpr std::int32_t kBeyondSingle = -4;

// One bit for each attribute code the field takes. The mask is 64 bits wide, so a code must lie
// below 64. An attribute missing here is refused by accepts, even if set_own has a case for it.
constexpr Mask kFieldMask =
    mask(kAttrActTxt, kAttrAppDef, kAttrCbkAcc, kAttrCbkEch, kAttrCbkHlp, kAttrCbkPck, kAttrCbkUpd,
         kAttrDefault, kAttrHelpKey, kAttrIdent, kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInit,
         kAttrJnlNewline, kAttrLastAsDef, kAttrPosLab, kAttrPrompt, kAttrSelect, kAttrUpdateList,
         kAttrValidate, kAttrValidateState, kAttrBounds, kAttrLength, kAttrNotFromList, kAttrPosInp,
         kAttrTopLabel, kAttrType, kAttrUpperCase, kAttrValueText, kAttrWidth);

// A range test, so it holds only while the integer, real and double type codes stay next to each
// other in that order.
bool numeric(std::int32_t vt) { return vt >= kValueInteger && vt <= kValueDouble; }

// Prints up to 14 significant digits and drops trailing zeros, so a limit of 1.0 reads "1" and
// 0.50 reads "0.5".
std::string limit_text(double v) { return toolkit::format_text("%.14g", v); }

// The typed text as a message shows it: whole, with a NUL or another control
// character written visibly ("<NUL>", "<0x1B>") instead of cutting or hiding the rest.
std::string visible(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Without the cast, bytes above 0x7F would be negative where char is signed and would pass
        // the test for control characters. With it they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) out += "<NUL>";
        else if (u < 0x20 || u == 0x7f) out += toolkit::format_text("<0x%02X>", static_cast<unsigned>(u));
        else out += c;
    }
    return out;
}

// Kinds 1 and 2 are a lower limit without and with the limit itself, kinds 3 and 4 the same for
// the upper limit; another kind leaves that side open. With lower 0, a value of 0 gives -1 under
// kind 1 and passes under kind 2. The answer is 1 inside, -1 too small, -2 too large.
std::int32_t bounds_check(const std::optional<UxBounds>& b, double v) {
    if (!b) return 1;
    if ((b->lower_kind == 1 && v <= b->lower) || (b->lower_kind == 2 && v < b->lower)) return -1;
    if ((b->upper_kind == 3 && v >= b->upper) || (b->upper_kind == 4 && v > b->upper)) return -2;
    return 1;
}

// Works on its own copy, so the caller's text keeps its case.
std::string upper(std::string text) {
    UxStrCase(text, 'U');
    return text;
}

}  // namespace

// The text starts with a space so that callers can append it straight to a phrase: a lone lower
// limit 0 of kind 1 gives " > 0". With neither side limited the text is empty.
std::string bounds_text(const UxBounds& b) {
    std::string out;
    if (b.lower_kind == 1 || b.lower_kind == 2) {
        out += b.lower_kind == 1 ? " > " : " >= ";
        out += limit_text(b.lower);
        // Only "and" without a following space, since the upper part brings its own.
        if (b.upper_kind == 3 || b.upper_kind == 4) out += " and";
    }
    if (b.upper_kind == 3 || b.upper_kind == 4) {
        out += b.upper_kind == 3 ? " < " : " <= ";
        out += limit_text(b.upper);
    }
    return out;
}

// The parent takes ownership through make_item, so the returned pointer must not be deleted. The
// two slots tie the field to the value store: FieldItemtoAi writes its value there and
// FieldAiToItem reads it back.
InputFieldItem* new_input_field(Item* parent, std::int32_t value_type) {
    InputFieldItem* f = make_item<InputFieldItem>(kInputField, parent);
    f->value_type = value_type;
    f->slots[kSlotItemToAi] = FieldItemtoAi;
    f->slots[kSlotAiToItem] = FieldAiToItem;
    return f;
}

// Bounds are in the mask for the whole class but make sense only for numbers, so they are refused
// here by value type. The class's answers method calls this too, so reading an attribute follows
// the same rule.
bool InputFieldItem::accepts(std::int32_t code) const {
    if (code == kAttrBounds && !numeric(value_type)) return false;
    return (kFieldMask & bit(code)) != 0;
}

// Answers 1 when the attribute was taken and 0 when the value is of the wrong kind, in which case
// the field stays as it was. Codes that are not the field's own go on to set_common.
std::int32_t InputFieldItem::set_own(std::int32_t code, const UxAttrValue& v) {
    switch (code) {
        case kAttrBounds:
            if (v.kind != UxAttrValue::kBounds) return 0;
            // An empty chain removes the limits. Of a longer chain only the first entry counts,
            // since the field holds a single value.
            if (v.bounds.empty()) bounds.reset();
            else bounds = v.bounds.front();
            return 1;
        case kAttrLength:
            return take_integer(v, length);
        case kAttrWidth:
            return take_integer(v, width);
        case kAttrNotFromList:
            if (v.kind != UxAttrValue::kList) return 0;
            // Names are added, not replaced: setting {A} and then {B} forbids the values of both
            // lists. The order matters, because validate puts a list's position into its refusal
            // code.
            not_from_list.insert(not_from_list.end(), v.list.begin(), v.list.end());
            list_reference = true;
            return 1;
        case kAttrPosInp:
            return take_position(v, pos_inp);
        case kAttrTopLabel:
            return take_text(v, top_label);
        case kAttrType:
            if (v.kind == UxAttrValue::kList) {
                file_types = v.list;
                return 1;
            }
            return v.kind == UxAttrValue::kTypes ? 1 : 0;
        case kAttrUpperCase:
            return take_switch(v, upper_case);
        case kAttrValueText:
            // The text is stored as given; validate and the upper-case switch play no part on this
            // path.
            return take_text(v, value);
        default:
            return set_common(*this, code, v);
    }
}

bool InputFieldItem::get_own(std::int32_t code, UxAttrValue& r) {
    switch (code) {
        // Missing limits are answered as an empty chain, which set_own reads as "no limits", so
        // the answer can be set again unchanged.
        case kAttrBounds: r = UxAttrValue::Bounds(bounds ? UxBoundsChain{*bounds} : UxBoundsChain{}); return true;
        case kAttrLength: r = UxAttrValue::Integer(length); return true;
        case kAttrWidth: r = UxAttrValue::Integer(width); return true;
        case kAttrNotFromList: r = UxAttrValue::List(not_from_list); return true;
        case kAttrPosInp:
            r = pos_inp ? UxAttrValue::Position((*pos_inp)[0], (*pos_inp)[1]) : UxAttrValue{};
            return true;
        // The kind is set to kText even when there is no label, since take_text refuses a value of
        // another kind when the answer is set again.
        case kAttrTopLabel: r = UxAttrValue{}; r.kind = UxAttrValue::kText; r.text = top_label; return true;
        case kAttrType: r = UxAttrValue::List(file_types); return true;
        case kAttrUpperCase: r = UxAttrValue::Switch(upper_case); return true;
        case kAttrValueText: r = UxAttrValue{}; r.kind = UxAttrValue::kText; r.text = value; return true;
        default: return get_common(*this, code, r);
    }
}

TypedItem* InputFieldItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }

// Judges a text without touching the field's value. The answer is 1 for accepted, 0 for the wrong
// form, -1 or -2 for outside the bounds, -3 for too long, -4 for beyond single precision, -9 for
// blank, and -101 or lower for a match with a NotFromList list. The callers turn the code into a
// message with report.
std::int32_t InputFieldItem::validate(std::string_view text) {
    // Must come before the comparison at the end, which reads the entries of these lists.
    fill_not_from_lists(*this);
    // Tested before any number is read, so a blank reports missing input and not a wrong form.
    if (text.empty() || UxStrBlank(text)) return -9;
    std::int32_t code = 1;
    double number = 0;
    switch (value_type) {
        case kValueInteger:
            // The text is read as a double, so 2.1e3 passes as 2100 while 1.5 fails the floor
            // test. The range is the same on both sides, which makes -2147483648 a refusal. A NaN
            // differs from its own floor and is refused too.
            if (!UxReadDouble(text, number) || number != std::floor(number) || number < -2147483647.0 ||
                number > 2147483647.0)
                return 0;
            code = bounds_check(bounds, number);
            break;
        case kValueReal:
            // The range test that follows is written as a negated "less or equal", so a NaN, for
            // which each such comparison is false, is refused along with the values that are too
            // large.
            if (!UxReadDouble(text, number)) return 0;
            // A number, but one that single precision cannot hold: its own refusal.
            if (!(std::fabs(number) <= 3.4028234663852886e38)) return kBeyondSingle;
            code = bounds_check(bounds, number);
            break;
        case kValueDouble:
            if (!UxReadDouble(text, number)) return 0;
            code = bounds_check(bounds, number);
            break;
        case kValueName:
            if (UxNameValid(text) == 0) return 0;
            // The form is checked first, so a badly formed name gets 0 even when it is also too
            // long. The length is counted in bytes.
            if (static_cast<std::int32_t>(text.size()) > length) code = -3;
            break;
        case kValueFilename: case kValueDirname: case kValueText:
            // For these types only the length is checked here, not the characters.
            if (static_cast<std::int32_t>(text.size()) > length) code = -3;
            break;
        default:
            return -9;
    }
    // The lists are searched only for a value that passed the checks above, so form, length and
    // bounds win over a list match as the reason given.
    if (code != 1) return code;
    for (std::size_t k = 0; k < not_from_list.size(); ++k) {
        const TextList values = UxDefListValues(UxDefListFind(not_from_list[k]));
        for (const auto& v : values) {
            bool same = false;
            // How two values count as equal depends on the type: whole numbers and names go
            // through UxStrMatch, reals are compared as numbers, and the rest as text without
            // regard to case.
            if (value_type == kValueInteger || value_type == kValueName) {
                same = UxStrMatch(text, v, 0) == 1;
            } else if (value_type == kValueReal || value_type == kValueDouble) {
                double a = 0, b = 0;
                // Comparing the numbers lets a typed 1e3 match an entry 1000. An entry that cannot
                // be read as a number matches nothing.
                same = UxReadDouble(text, a) && UxReadDouble(v, b) && a == b;
            } else {
                same = toolkit::equal_no_case(text, v);
            }
            // The list's position is packed into the code: the first list gives -101, the third
            // -103. Report unpacks it with the same formula, so the two must change together.
            if (same) return -101 - static_cast<std::int32_t>(k);
        }
    }
    return 1;
}

// Puts the message in the output queue and leaves sending it to the caller. For code -3 it also
// shortens the caller's text, which is why the text is passed by reference.
void InputFieldItem::report(std::string& text, std::int32_t code) {
    // Every refusal says why, for text fields too: a blank value (code -9, also when
    // typed as a quoted blank) has no input, the other codes their own line.
    const std::string* name = first(label);
    if (code == -9 || text.empty() || UxStrBlank(text)) {
        if (name) toolkit::item_queue(toolkit::format_text("No input to: %s.\n", name->c_str()));
        else toolkit::item_queue("No input. " + expected_line() + "\n");
        return;
    }
    std::string out;
    if (name) out += toolkit::format_text("%s: ", name->c_str());
    // Taken before the -3 case cuts the text, so that message can show both the whole text and
    // what is left of it.
    const std::string shown = visible(text);
    switch (code) {
        case 0: {
            // Indexed by value_type, so the order must follow the type codes 1 to 7; entry 0 only
            // fills the gap. A new type needs a word here and a wider range in the test below.
            static constexpr const char* kWords[] = {"", "whole number.\n", "numerical value.\n",
                                                     "numerical value.\n", "name.\n", "file name.\n",
                                                     "directory name.\n", "text.\n"};
            out += toolkit::format_text("%s is not a ", shown.c_str());
            if (value_type >= 1 && value_type <= 7) out += kWords[value_type];
            break;
        }
        case -3:
            out += toolkit::format_text("%s has been truncated to ", shown.c_str());
            // With length 3, ABCDE becomes ABC in the caller's variable and the message ends in
            // "ABC (3 characters)". The max turns a negative length into 0, as the conversion to
            // an unsigned size would otherwise make it huge.
            text.resize(static_cast<std::size_t>(std::max(length, 0)));
            out += toolkit::format_text("%s (%d characters)\n", visible(text).c_str(), length);
            break;
        case kBeyondSingle:
            out += toolkit::format_text("%s is beyond single precision, whose largest size is 3.40282E+38.\n",
                                        shown.c_str());
            break;
        case -1: case -2:
            // For an unlabelled field with bounds from 0 to 1, both included, a typed 2 gives "2
            // is too large. It must be >= 0 and <= 1."
            out += toolkit::format_text(code == -2 ? "%s is too large." : "%s is too small.", shown.c_str());
            if (bounds) out += " It must be" + bounds_text(*bounds);
            out += ".\n";
            break;
        default:
            if (code <= -101) {
                // Undoes the packing in validate: -103 gives 2, the third list. The position is
                // checked against the list count before use, and the label stays empty if it does
                // not fit.
                const std::size_t k = static_cast<std::size_t>(-101 - code);
                std::string list_label;
                if (k < not_from_list.size())
                    if (Item* list = UxDefListFind(not_from_list[k])) list_label = label_of(*list);
                out += toolkit::format_text("%s matches ", shown.c_str());
                if (value_type == kValueName) out += "the name of ";
                out += toolkit::format_text("an existing %s.\n", list_label.c_str());
            } else {
                // Any other code, 1 among them, queues nothing; the label prefix already built is
                // dropped.
                return;
            }
    }
    toolkit::item_queue(out);
}

// Serves both the expected-input text and the message for missing input in a field without a
// label. A name field of length 80 gives "<NAME> not longer than 80 characters."
std::string InputFieldItem::expected_line() const {
    std::string out;
    switch (value_type) {
        case kValueInteger: out = std::string("<WHOLE NUMBER>"); break;
        case kValueReal: case kValueDouble: out = std::string("<NUMERICAL VALUE>"); break;
        case kValueName: out = "<NAME> not longer than " + toolkit::format_text("%d characters", length); break;
        case kValueFilename:
            out = "<FILE NAME> not longer than " + toolkit::format_text("%d characters", length);
            break;
        case kValueDirname:
            out = "<DIRECTORY NAME> not longer than" + toolkit::format_text(" %d characters", length);
            break;
        default: out = "<TEXT> not longer than " + toolkit::format_text("%d characters", length); break;
    }
    // No space is added, because the bounds text begins with one: "<WHOLE NUMBER> >= 0 and <= 1."
    if (bounds) out += bounds_text(*bounds);
    return out + ".";
}

// The text runs from the general rules of the type to this field's own limits and then to the
// forbidden values. The lists are filled at the start because their entries are printed at the
// end.
void InputFieldItem::help_text(bool heading, bool trailer) {
    fill_not_from_lists(*this);
    toolkit::item_queue("\n");
    auto title = [&](const char* t) {
        if (heading) toolkit::item_title_line(t);
    };
    auto line = [](const char* t) { toolkit::item_indented(t); };
    switch (value_type) {
        case kValueInteger:
            title("Input of a whole number");
            line("A whole number can be entered in any format, as long as it transforms");
            line("to a whole number. Programming expressions can also be used.");
            toolkit::item_queue("     Examples:    1000    1.0    2.1e3    $ 2.0**15 $\n\n");
            break;
        case kValueReal:
            title("Single precision numerical input");
            line("A single precision numerical value can be entered in free format.");
            line("Programming expressions can also be used.");
            toolkit::item_queue("     Examples:     1000    1.055    2.1e-3    $ exp(3.2)*4.2 $\n\n");
            break;
        case kValueDouble:
            title("Double precision numerical input");
            line("A double precision numerical value can be entered in free format.");
            line("Programming expressions can also be used.");
            toolkit::item_queue("     Examples:     1000    1.055    2.1e-3    $ exp(3.2)*4.2 $\n\n");
            break;
        case kValueName:
            title("Input of a name");
            line("A name must start with a letter or digit (a-zA-Z0-9) and other");
            line("characters must be letters (a-zA-Z), underscores (_), hyphens (-)");
            line("or digits (0-9).");
            break;
        case kValueFilename:
            title("Input of a file name");
            line("A file name cannot contain any embedded blank space or tab character");
            break;
        case kValueDirname:
            title("Input of a directory name");
            line("A file name cannot contain any embedded blank space or tab character");
            break;
        default:
            title("Text input");
            line("A text must be enclosed in '' if it contains blank(s) or special");
            line("characters.");
            break;
    }
    if (numeric(value_type)) {
        if (bounds) toolkit::item_indented("The number must be" + bounds_text(*bounds) + ".");
        // The type's own extreme is printed just for a side the bounds leave open. A whole number
        // with only a lower limit of 0 gets "The number must be >= 0." and the largest acceptable
        // number, but no smallest one.
        const bool no_lower = !bounds || !(bounds->lower_kind == 1 || bounds->lower_kind == 2);
        const bool no_upper = !bounds || !(bounds->upper_kind == 3 || bounds->upper_kind == 4);
        if (no_lower) {
            // These extremes repeat the limits tested in validate for whole numbers and single
            // precision; change both places together or the help will contradict the check.
            if (value_type == kValueInteger)
                toolkit::item_indented(toolkit::format_text("The smallest acceptable whole number is: %d", -2147483647));
            else if (value_type == kValueReal)
                toolkit::item_indented(toolkit::format_text(
                    "The smallest acceptable single precision value is: %g", -3.4028234663852886e38));
            else
                toolkit::item_indented(toolkit::format_text(
                    "The smallest acceptable double precision value is: %g", -1.7976931348623157e308));
        }
        if (no_upper) {
            if (value_type == kValueInteger)
                toolkit::item_indented(toolkit::format_text("The largest acceptable whole number is:   %d", 2147483647));
            else if (value_type == kValueReal)
                toolkit::item_indented(toolkit::format_text(
                    "The largest acceptable single precision value is:   %g", 3.4028234663852886e38));
            else
                toolkit::item_indented(toolkit::format_text(
                    "The largest acceptable double precision value is:   %g", 1.7976931348623157e308));
        }
    }
    // Makes the heading appear once, before the first list that has entries, and not at all when
    // each list is empty.
    bool said = false;
    for (const auto& name : not_from_list) {
        const TextList values = UxDefListValues(UxDefListFind(name));
        if (values.empty()) continue;
        if (!said) {
            toolkit::item_queue("\n");
            toolkit::item_indented("It cannot be any of:");
            said = true;
        }
        toolkit::item_columns(values);
    }
    if (trailer) toolkit::item_title_line(std::nullopt);
}

bool InputFieldItem::help(std::optional<std::string_view>) {
    // A matrix column's field is helped without heading and closing line; a field on its own gets
    // both.
    help_text(!in_matrix, !in_matrix);
    return true;
}

bool InputFieldItem::expected_input(std::optional<std::string_view>) {
    toolkit::item_indented(expected_line());
    return true;
}

bool InputFieldItem::take_default() {
    // Under AppDef the current value stands even when there is none, and the answer is still true.
    // LastAsDef needs a value to be present; without one the first Default is used.
    if (app_def || (last_as_def && value)) return true;
    if (default_values.empty()) return false;
    // Stored as it stands, without validate or upper-casing.
    value = default_values.front();
    return true;
}

// Foretells what take_default would give without changing the field, so its conditions must follow
// the same order. Under AppDef a missing value counts as blank.
bool InputFieldItem::default_is_blank() const {
    if (app_def || (last_as_def && value)) return !value || UxStrBlank(*value);
    return !default_values.empty() && UxStrBlank(default_values.front());
}

// Reads the current value, so it gives the right text only after take_default has run.
std::string InputFieldItem::default_journal() const {
    const std::string v = value ? *value : std::string();
    if (value_type == kValueText) return journal_quoted(v);
    if (value_type == kValueFilename || value_type == kValueDirname) return UxStrBlank(v) ? "' '" : v;
    // An empty value of the other types journals the default mark itself.
    return !v.empty() && UxStrBlank(v) ? std::string("' '") : v;
}

void InputFieldItem::leave_empty() {
    // The difference shows in FieldItemtoAi: an empty text is written to the value store, while no
    // value removes the entry.
    if (value_type == kValueText || value_type == kValueFilename || value_type == kValueDirname) value = std::string();
    else value.reset();
}

// The field's value changes only on the way to kTtyComplete; a rejected or waiting token leaves it
// as it was. The token's journal text is set where the line to record may differ from what was
// typed.
std::int32_t InputFieldItem::tty_input(UxTtyToken& token) {
    switch (token.kind) {
        case kTokInteger: case kTokReal: case kTokQuoted: case kTokName: case kTokWord: {
            std::string text = token.value;
            const std::int32_t code = validate(text);
            // Has to come before the general quoted-blank case below, which would empty the field
            // instead of taking the default. An unquoted blank fits neither case and is refused as
            // missing input.
            if (code == -9 && token.kind == kTokQuoted && default_is_blank()) {
                // A quoted blank (' ' or '') is the journal's form of a blank default:
                // the field takes its default as ":" does and journals it the same way.
                (void)take_default();
                token.journal = default_journal();
                return kTtyComplete;
            }
            if (code == -9 && token.kind == kTokQuoted) {
                // A quoted blank is the journal's form of a dialog's field left empty
                // (a title line left out, a tolerance not given): the field is left so,
                // and the items after it take the values that follow.
                leave_empty();
                token.journal = journal_quoted(std::string());
                return kTtyComplete;
            }
            // Too long a text is the one failure that does not end the input: it is cut and used.
            // The message is made from a copy, since report may alter the text it is given.
            if (code != 1 && code != -3) {
                std::string typed = token.typed;
                report(typed, code);
                return kTtyRejected;
            }
            if (code == -3) {
                // The truncation message is issued at once; the cut text is taken.
                const std::string pending = toolkit::item_queued();
                // The queue is emptied so that the flush sends the truncation line alone as a
                // warning; text that was waiting before is put back afterwards.
                toolkit::item_queue_clear();
                report(text, -3);
                (void)toolkit::item_flush(toolkit::kChannelWarning);
                if (!pending.empty()) toolkit::item_queue(pending);
                // By now report has shortened the text, so the journal records the cut form and a
                // replay is not cut a second time.
                token.journal = value_type == kValueText ? journal_quoted(text) : text;
            }
            if (upper_case) {
                // The value and its journal text are both raised, so abc is stored and recorded as
                // ABC. When no journal text has been set yet, it is built from the typed form.
                text = upper(text);
                token.journal = upper(token.journal.empty() ? token.typed : token.journal);
            }
            value = text;
            return kTtyComplete;
        }
        // Both default marks act alike on a single field. With no default to take, the field goes
        // on waiting and no message is queued.
        case kTokDefaultOne: case kTokDefaults:
            if (!take_default()) return kTtyWait;
            token.journal = default_journal();
            return kTtyComplete;
        // An abort ends the field's input with its value untouched.
        case kTokAbort: case kTokAbortLoop:
            return kTtyComplete;
        default: {
            std::string typed = token.typed;
            report(typed, 0);
            return kTtyRejected;
        }
    }
}

// Stricter than typed input: a picked text that is too long is refused, not cut, because only code
// 1 is taken. The shortening done by report then affects the local copy alone.
bool InputFieldItem::pick(std::string_view text) {
    std::string t(text);
    const std::int32_t code = validate(t);
    if (code == 1) {
        value = upper_case ? upper(t) : t;
        // Under AppDef the value in force is also the default, so the two are kept equal here just
        // as FieldAiToItem does.
        if (app_def) default_values = {*value};
        // The slot may be empty, and its answer has no effect on the pick.
        if (ItemSlot s = slots[kSlotShowValue]) (void)s(*this);
        return true;
    }
    report(t, code);
    (void)toolkit::item_flush(toolkit::kChannelWarning);
    return false;
}

}  // namespace toolkit::items

using namespace toolkit::items;

// Loads the field from the value store under its first Ident. Status 0 brings a value and 1 means
// there is none; another status is reported and leaves the field unchanged. An item that is no
// input field, or has no Ident, answers 0 with nothing done.
std::int32_t FieldAiToItem(Item& item) {
    auto* f = dynamic_cast<InputFieldItem*>(&item);
    if (!f || item.ident.empty()) return 0;
    std::int32_t status = 0;
    auto text = UxAiGetValAsText(item.ident.front(), f->value_type, status);
    if (status == 0) {
        // Status 0 without a text counts as an empty text, not as a missing value.
        std::optional<std::string> v = text ? *text : std::string();
        // Texts, file names and directory names are kept as read, since blanks can belong to them;
        // the other types are trimmed.
        if (f->value_type != kValueText && f->value_type != kValueFilename && f->value_type != kValueDirname)
            v = UxStrTrim(*v);
        if (v && f->upper_case) UxStrCase(*v, 'U');
        f->value = v;
        if (item.app_def) {
            if (v) item.default_values = {*v};
            else item.default_values.clear();
        }
    } else if (status == 1) {
        // The default goes together with the value, or ":" under AppDef would differ from what
        // Default answers.
        f->value.reset();
        if (item.app_def) item.default_values.clear();
    } else {
        toolkit::report_error_from("FieldAiToItem");
    }
    return status;
}

// Writes the field's value to the store under its first Ident, the reverse of FieldAiToItem, and
// hands back the store's status.
std::int32_t FieldItemtoAi(Item& item) {
    auto* f = dynamic_cast<InputFieldItem*>(&item);
    if (!f || item.ident.empty()) return 0;
    // A field without a value removes the entry, so that no earlier value stays behind under the
    // Ident.
    if (!f->value) {
        UxValueRemove(item.ident.front());
        return 0;
    }
    const std::int32_t status = UxAiPutTextAsVal(item.ident.front(), f->value_type, *f->value);
    // For these two answers the entry is removed as well, and the failure is still reported and
    // returned.
    if (status == -10 || status == -11) UxValueRemove(item.ident.front());
    if (status != 0) toolkit::report_error_from("FieldItemtoAi");
    return status;
}
