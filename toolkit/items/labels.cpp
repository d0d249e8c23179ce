// toolkit/items/labels.cpp
//
// Labels (a text shown in a dialog, optionally a value of the application) and text
// edits (a text of several lines that travels as a vector of texts, typed in line
// mode as one token or as several between "(" and ")").
#include "toolkit/core/output.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"

namespace toolkit::items {

namespace {
// One bit per attribute code, tested by accepts. TypedItem::answers falls back to accepts, so
// unless the class overrides it, a code missing here can be neither set nor read. Codes run up to
// 55, so the mask needs more than 32 bits.
constexpr Mask kLabelMask =
    mask(kAttrActTxt, kAttrAppDef, kAttrBitmap, kAttrCbkHlp, kAttrDefault, kAttrHelpKey, kAttrIdent,
         kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrJnlNewline, kAttrLastAsDef, kAttrPosLab,
         kAttrSelect, kAttrValidate, kAttrValidateState, kAttrLine, kAttrCurrentChild);
// Height, Length, PosInp, UpperCase and Width are handled by TextEditItem itself, and the other
// codes go on to set_common and get_common. A new code needs its bit here as well as a branch that
// stores it.
constexpr Mask kTextEditMask =
    mask(kAttrActTxt, kAttrAppDef, kAttrCbkHlp, kAttrDefault, kAttrHelpKey, kAttrIdent,
         kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInit, kAttrJnlNewline, kAttrLastAsDef,
         kAttrPosLab, kAttrPrompt, kAttrValidate, kAttrValidateState, kAttrHeight, kAttrLength,
         kAttrPosInp, kAttrUpperCase, kAttrWidth);
}  // namespace

// Gives a text the form in which it is journalled as one token. An empty text becomes a quoted
// single blank so that a token is still there. A text without blanks stays as it is, and one with
// blanks is quoted with inner quotes doubled: don't go becomes 'don''t go'.
std::string journal_quoted(std::string_view text) {
    if (text.empty()) return "' '";
    if (text.find(' ') == std::string_view::npos) return std::string(text);
    std::string out = std::string("'");
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// ---- Labels -------------------------------------------------------------------------------

bool LabelItem::accepts(std::int32_t code) const { return (kLabelMask & bit(code)) != 0; }

std::int32_t LabelItem::set_own(std::int32_t code, const UxAttrValue& v) {
    if (code == kAttrCurrentChild) {
        if (v.kind != UxAttrValue::kItem) return 0;
        // The pointer is stored as given, so an item value holding null clears the current child.
        current_child = v.item;
        return 1;
    }
    return set_common(*this, code, v);
}

bool LabelItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (code == kAttrCurrentChild) {
        r = UxAttrValue::ItemRef(current_child);
        return true;
    }
    return get_common(*this, code, r);
}

TypedItem* LabelItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }

// ---- Text edits -------------------------------------------------------------------------------

bool TextEditItem::accepts(std::int32_t code) const { return (kTextEditMask & bit(code)) != 0; }

std::int32_t TextEditItem::set_own(std::int32_t code, const UxAttrValue& v) {
    switch (code) {
        case kAttrHeight: case kAttrLength: case kAttrWidth: {
            if (v.kind != UxAttrValue::kInteger) return 0;
            if (code == kAttrHeight) height = v.integer;
            else if (code == kAttrLength) length = v.integer;
            else width = static_cast<std::int16_t>(v.integer);
            return 1;
        }
        case kAttrPosInp:
            return take_position(v, pos_inp);
        case kAttrUpperCase:
            return take_switch(v, upper_case);
        default:
            return set_common(*this, code, v);
    }
}

bool TextEditItem::get_own(std::int32_t code, UxAttrValue& r) {
    switch (code) {
        case kAttrHeight: r = UxAttrValue::Integer(height); return true;
        case kAttrLength: r = UxAttrValue::Integer(length); return true;
        case kAttrWidth: r = UxAttrValue::Integer(width); return true;
        case kAttrPosInp:
            // An unset position still answers true but with kind kNone, so callers must check the
            // kind before reading the coordinates.
            r = pos_inp ? UxAttrValue::Position((*pos_inp)[0], (*pos_inp)[1]) : UxAttrValue{};
            return true;
        case kAttrUpperCase: r = UxAttrValue::Switch(upper_case); return true;
        default: return get_common(*this, code, r);
    }
}

TypedItem* TextEditItem::clone(Item* new_parent) const {
    TextEditItem* c = clone_as(*this, new_parent);
    // A copy starts outside any "(" ... ")" input, even when the source is in the middle of one.
    c->single = true;
    c->position = 0;
    return c;
}

// Takes one token per call and keeps its state between calls: single is true outside parentheses,
// and position is the index of the next line inside them. With lines a, b, c, the input ( x )
// stores x at index 0, moves position to 1 and cuts the vector to just x at the closing
// parenthesis.
std::int32_t TextEditItem::tty_input(UxTtyToken& token) {
    auto open = [&]() {
        single = false;
        position = 0;
        // Journals the parenthesis even when a default token opened the input, so the journal
        // shows the explicit form.
        token.journal = std::string("(");
        return kTtyWait;
    };
    switch (token.kind) {
        case kTokInteger: case kTokReal: case kTokQuoted: case kTokName: case kTokWord: {
            std::string text = token.value;
            if (upper_case) {
                UxStrCase(text, 'U');
                // The journal text is converted along with the value so that both show the same
                // text.
                UxStrCase(token.journal, 'U');
            }
            // Overwrites an existing line or appends a new one. Outside parentheses position is 0,
            // so a single text replaces the first line and leaves later ones in place.
            if (position < lines.size()) lines[position] = text;
            else lines.push_back(text);
            if (single) {
                position = 0;
                return kTtyComplete;
            }
            ++position;
            return kTtyWait;
        }
        case kTokOpen:
            if (single) return open();
            toolkit::issue_message(toolkit::kChannelInformation, "Repeated use of text input start ignored: (\n");
            return kTtyWait;
        // Defaults step through the present value: the first opens the input, the following ones
        // confirm one line each, and the one after the last line closes it. With two lines, that
        // takes four default tokens.
        case kTokDefaultOne: case kTokDefaults:
            if (single) return open();
            if (position < lines.size()) {
                token.journal = journal_quoted(lines[position]);
                ++position;
                return kTtyWait;
            }
            single = true;
            position = 0;
            token.journal = std::string(")");
            return kTtyComplete;
        case kTokClose:
            // Closing without an opening leaves the lines unchanged and journals an empty pair.
            // Otherwise lines from position on are dropped, so closing right after opening empties
            // the text.
            if (single) token.journal = std::string("( )");
            else if (position < lines.size()) lines.resize(position);
            single = true;
            position = 0;
            return kTtyComplete;
        // Ends the input without cutting the vector: with a, b, c and x typed before the abort,
        // the lines are x, b, c.
        case kTokAbort: case kTokAbortLoop:
            single = true;
            position = 0;
            return kTtyComplete;
        default:
            // The text is only queued; line mode issues it as an error on the rejected result.
            // State is unchanged, so the same line can be entered again.
            toolkit::item_queue(token.typed + " is not a proper text value\n");
            return kTtyRejected;
    }
}

// Offers what fits the current state, with stored lines unquoted, unlike current_text.
std::optional<TextList> TextEditItem::alternatives() {
    TextList out;
    if (single) {
        out.push_back("(");
        if (!lines.empty()) out.push_back(lines.front());
    } else {
        if (position < lines.size()) out.push_back(lines[position]);
        out.push_back(")");
    }
    return out;
}

// Must match what a default token does in tty_input: open, confirm the line at position, or close.
std::optional<std::string> TextEditItem::current_text() {
    if (single) return std::string("(");
    if (position < lines.size()) return journal_quoted(lines[position]);
    return std::string(")");
}

bool TextEditItem::help(std::optional<std::string_view>) {
    toolkit::item_queue("\n");
    toolkit::item_title_line("Text input");
    toolkit::item_indented("A text must be enclosed in '' if it contains blank(s) or special");
    toolkit::item_indented("characters.");
    toolkit::item_queue("\n");
    toolkit::item_indented("If more than one line is input, the text input must be opened with");
    toolkit::item_indented("a left paranthesis: ( and closed with a right paranthesis: )");
    toolkit::item_title_line(std::nullopt);
    return true;
}

bool TextEditItem::expected_input(std::optional<std::string_view>) {
    std::string line = std::string("<TEXT>");
    // A length of 0 or less means no limit is shown; 20 gives "<TEXT> not longer than 20
    // characters."
    if (length > 0) line += toolkit::format_text(" not longer than %d characters", length);
    toolkit::item_indented(line + ".");
    return true;
}

// Writes the whole value in the parenthesised form that tty_input reads, one line per text.
// Without lines, just the two parentheses are written.
bool TextEditItem::journal_text() {
    toolkit::journal_element("(");
    for (const auto& l : lines) {
        toolkit::journal_line_break();
        toolkit::journal_element(journal_quoted(l));
    }
    toolkit::journal_line_break();
    toolkit::journal_element(")");
    return true;
}

}  // namespace toolkit::items

using namespace toolkit::items;

// Status 0 means a value was read, and it replaces the label only when app_def is set. Status 1
// sets the label to one blank regardless of app_def. Other statuses keep the label and are
// reported.
std::int32_t LabelAiToItem(Item& item) {
    if (item.ident.empty()) return 0;
    std::int32_t status = 0;
    auto text = UxAiGetValAsText(item.ident.front(), kValueText, status);
    if (status == 0) {
        if (item.app_def) {
            if (item.label.empty()) item.label.push_back(text ? *text : std::string());
            else item.label.front() = text ? *text : std::string();
        }
    } else if (status == 1) {
        if (item.label.empty()) item.label.push_back(" ");
        else item.label.front() = std::string(" ");
    } else {
        toolkit::report_error_from("LabelAiToItem");
    }
    return status;
}

std::int32_t LabelItemtoAi(Item& item) {
    if (item.ident.empty()) return 0;
    // No label at all removes the application value, whereas a label holding an empty text is
    // still put.
    if (item.label.empty()) {
        UxValueRemove(item.ident.front());
        return 0;
    }
    const std::int32_t status = UxAiPutText(item.ident.front(), item.label.front());
    if (status != 0) toolkit::report_error_from("LabelItemtoAi");
    return status;
}

std::int32_t TextEditAiToItem(Item& item) {
    auto* e = dynamic_cast<TextEditItem*>(&item);
    if (!e || item.ident.empty()) return 0;
    // Read into a local list so that the item keeps its lines when the call fails.
    TextList lines;
    const std::int32_t status = UxAiGetTextVec(item.ident.front(), lines);
    if (status == 0) {
        e->lines = lines;
    } else if (status == 1) {
        e->lines.clear();
        if (item.app_def) item.default_values.clear();
    } else {
        // Issued directly, so unlike the label routines this warning does not depend on the value
        // print switch.
        toolkit::issue_message(toolkit::kChannelWarning, "Error from TextEditAiToItem\n");
    }
    return status;
}

std::int32_t TextEditItemtoAi(Item& item) {
    auto* e = dynamic_cast<TextEditItem*>(&item);
    if (!e || item.ident.empty()) return 0;
    // A text edit without lines removes the value instead of storing an empty vector.
    if (e->lines.empty()) {
        UxValueRemove(item.ident.front());
        return 0;
    }
    const std::int32_t status = UxAiPutTexts(item.ident.front(), e->lines);
    if (status != 0) toolkit::issue_message(toolkit::kChannelWarning, "Error from TextEditItemtoAi\n");
    return status;
}
