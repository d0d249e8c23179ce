// platform/edits/format_interpreter.cpp
//
// The run-time format interpreter of the Fortran edit library: parses a format text
// such as "(1X,A,I5,1PE12.5,F8.2,2X,'text')" into a flat list of items (groups hold the
// index past their last item) and runs it over a list of output values or input
// targets, with the Fortran rules for repeat counts, nested groups, termination at a
// data edit without a value or at ':', and reversion to the group that closes last.
// A bad format gives a status; nothing here throws.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/edits/edit_core.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace platform {
namespace {

using edits_core::OutSign;
using edits_core::PutResult;

// One flat entry of the parsed format. Only the fields that belong to the type carry meaning; the
// others keep their defaults. A Group stands before its contents, so the contents of a group at
// index i are the items from i + 1 up to, not including, end. The outermost parentheses make no
// Group: "(2(I3,X),A)" gives Group(repeat 2, end 3), Data I, Skip, Data A at indices 0 to 3.
struct Item {
    enum class Type : std::uint8_t {
        Data,      // a data edit (code below)
        Literal,   // a quoted or Hollerith text
        Skip,      // nX, TRn
        Tab,       // Tn
        TabLeft,   // TLn
        Scale,     // kP
        SignPlus,  // SP
        SignNone,  // SS, S
        BlankNull, // BN
        BlankZero, // BZ
        Slash,     // /
        Colon,     // :
        Group,     // ( ... ) with its repeat count
    };
    Type type = Type::Data;
    char code = 0;        // Data: I F E D S (ES) G L A
    // Used by Data, Slash and Group. The parser refuses a count of 0 for these, so it is at least
    // 1.
    int repeat = 1;
    int w = -1;           // field width; -1: not given
    int d = -1;           // decimals (I: minimum digits m); -1: not given
    int e = 0;            // exponent digits; 0: not given
    // Only Scale can be negative. Tab is at least 1, which the walk relies on when it subtracts
    // one.
    int n = 0;            // Skip/Tab/TabLeft count, Scale factor
    // A position and not a pointer, because the pool grows while later literals are parsed and may
    // move.
    std::uint32_t text_begin = 0;  // Literal: position in the text pool
    std::uint32_t text_len = 0;
    std::uint32_t end = 0;         // Group: index past its last item
};

// The result of a parse. The walkers keep a reference to it, so it must outlive them and stay
// unchanged during a run.
struct Format {
    std::vector<Item> items;
    std::string texts;  // literal texts, quotes undone
};

// The limit itself is still accepted. It also keeps every number well inside the range of int.
constexpr int kMaxNumber = 1000000;  // widths, counts and repeats above this are refused
// Bounds the recursion of the parser and, through it, of the walk. The outer parentheses are depth
// 0, so 32 groups may be nested inside them.
constexpr int kMaxDepth = 32;
// A record longer than this, a walk of more steps than this (every item taken and
// every repetition of a group or a '/' counts, so an empty group repeated a million
// times is a runaway too), or more records than kMaxRecords means a runaway format;
// the run stops with a status instead of hanging or filling memory.
constexpr std::size_t kMaxRecord = std::size_t{1} << 20;
// Counted over the whole run, across reversions, and not per record.
constexpr long long kMaxSteps = 1LL << 22;
constexpr std::size_t kMaxRecords = std::size_t{1} << 16;

// A recursive descent over the text with one cursor: list() calls item(), which calls list() again
// for a nested group. Each method returns false at the first error, and the items stored up to
// then stay in the output, so the caller must not use them after a failure.
class Parser {
public:
    Parser(std::string_view text, Format& out) : s_(text), out_(out) {}

    bool parse() {
        skip();
        if (!take('(')) return false;
        if (!list(0)) return false;
        // Text after the closing parenthesis has no effect.
        return true;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
    Format& out_;

    // Quoted and Hollerith text must not pass through here, as blanks count in them.
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    // Moves the cursor past blanks and then shows the next character in upper case without
    // consuming it. After a call i_ stands on that very character, so a plain ++i_ consumes it.
    // The end of the text shows as '\0'. The cast to unsigned char is needed because toupper is
    // undefined for negative values.
    char peek() {
        skip();
        return i_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])))
                              : '\0';
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    bool digit_next() {
        char c = peek();
        return c >= '0' && c <= '9';
    }
    // Reads an unsigned number (blanks inside are ignored, as everywhere in a format).
    bool number(int& v) {
        // On failure v keeps its old value, which lets callers use -1 for "not given". Since
        // blanks are skipped between digits, "(I3 2X)" reads as I32 followed by X; a comma is
        // needed there to keep the two edits apart.
        if (!digit_next()) return false;
        long long x = 0;
        while (digit_next()) {
            // digit_next() has already moved the cursor past blanks, so the raw character here is
            // the digit.
            x = x * 10 + (s_[i_++] - '0');
            // Tested after each digit, so a long run of digits is refused before x can overflow.
            if (x > kMaxNumber) return false;
        }
        v = static_cast<int>(x);
        return true;
    }

    // The items of a group up to and including its ')'.
    // Commas are optional separators; "(I3,)" is accepted, as the comma does no harm.
    bool list(int depth) {
        // Tested on entry, before anything of the group is read, so deep nesting ends in a status
        // and not in an exhausted stack.
        if (depth > kMaxDepth) return false;
        while (true) {
            char c = peek();
            // The text ended before the closing parenthesis.
            if (c == '\0') return false;
            if (c == ')') {
                ++i_;
                return true;
            }
            if (c == ',') {
                ++i_;
                continue;
            }
            if (!item(depth)) return false;
        }
    }

    // Works on raw characters, not through peek(), because case and blanks belong to the text. A
    // doubled quote stands for one: 'don''t' is stored as the five characters don't, and '' alone
    // gives an empty literal.
    bool literal(char quote) {
        ++i_;  // opening quote, raw position
        Item it;
        it.type = Item::Type::Literal;
        it.text_begin = static_cast<std::uint32_t>(out_.texts.size());
        while (true) {
            // No closing quote was found.
            if (i_ >= s_.size()) return false;
            char c = s_[i_++];
            if (c == quote) {
                // The second quote must follow at once; a blank between them ends the literal.
                if (i_ < s_.size() && s_[i_] == quote) {
                    out_.texts += quote;
                    ++i_;
                    continue;
                }
                break;
            }
            out_.texts += c;
        }
        it.text_len = static_cast<std::uint32_t>(out_.texts.size()) - it.text_begin;
        out_.items.push_back(it);
        return true;
    }

    // Reads one item in the order optional sign, optional number, letter. What the number means
    // depends on the letter: a scale factor before P, a distance before X, a length before H,
    // otherwise a repeat count. It is therefore read first and judged in the branches below.
    bool item(int depth) {
        skip();
        if (i_ >= s_.size()) return false;
        char raw = s_[i_];
        // Tested before peek() is used, so that the literal starts at its raw opening quote.
        if (raw == '\'' || raw == '"') return literal(raw);
        char c = peek();
        int sign = 0;
        if (c == '+' || c == '-') {
            sign = c == '-' ? -1 : 1;
            ++i_;
            if (!digit_next()) return false;
        }
        // -1 means no number was written, which must stay distinct from 0: 0P and 0X are valid,
        // while 0I5 is refused further down.
        int count = -1;
        if (digit_next() && !number(count)) return false;
        c = peek();
        // A sign belongs only to a scale factor, so "-1P" passes and "+2X" does not.
        if (sign != 0 && c != 'P') return false;
        Item it;
        // The edit after a P is a separate item. In "1PE12.5" this stores a scale of 1 and
        // returns, and list() then reads E12.5 without needing a comma.
        if (c == 'P') {
            if (count < 0) return false;
            ++i_;
            it.type = Item::Type::Scale;
            it.n = sign < 0 ? -count : count;
            out_.items.push_back(it);
            return true;
        }
        if (c == 'X') {
            ++i_;
            it.type = Item::Type::Skip;
            // A plain X means 1X.
            it.n = count < 0 ? 1 : count;
            out_.items.push_back(it);
            return true;
        }
        if (c == 'H') {
            if (count <= 0) return false;
            ++i_;  // the text follows the H directly, blanks included
            // The count must fit in the rest of the text. The H has just been consumed, so i_ is
            // at most s_.size() and the subtraction cannot wrap.
            if (s_.size() - i_ < static_cast<std::size_t>(count)) return false;
            it.type = Item::Type::Literal;
            it.text_begin = static_cast<std::uint32_t>(out_.texts.size());
            it.text_len = static_cast<std::uint32_t>(count);
            out_.texts.append(s_.substr(i_, static_cast<std::size_t>(count)));
            i_ += static_cast<std::size_t>(count);
            out_.items.push_back(it);
            return true;
        }
        // Placed after P and X, which accept a zero; from here on the number is a repeat count.
        if (count == 0) return false;
        int repeat = count < 0 ? 1 : count;
        if (c == '(') {
            ++i_;
            // The group is remembered by index, since parsing its contents appends to the vector
            // and may move the items.
            std::size_t at = out_.items.size();
            it.type = Item::Type::Group;
            it.repeat = repeat;
            out_.items.push_back(it);
            if (!list(depth + 1)) return false;
            // Known only once the contents are parsed. An empty group gets end == at + 1, so a
            // jump to end still moves forward.
            out_.items[at].end = static_cast<std::uint32_t>(out_.items.size());
            return true;
        }
        if (c == '/') {
            ++i_;
            it.type = Item::Type::Slash;
            it.repeat = repeat;
            out_.items.push_back(it);
            return true;
        }
        // A colon with a count is not taken here; it falls through to data_edit(), which refuses
        // it. The counted forms of the T and B edits end the same way.
        if (c == ':' && count < 0) {
            ++i_;
            it.type = Item::Type::Colon;
            out_.items.push_back(it);
            return true;
        }
        if (count < 0) {
            // Control edits without a count.
            if (c == 'T') {
                ++i_;
                char c2 = peek();
                it.type = Item::Type::Tab;
                // TRn becomes the same item as nX, as both only move the position to the right.
                if (c2 == 'L' || c2 == 'R') {
                    ++i_;
                    it.type = c2 == 'L' ? Item::Type::TabLeft : Item::Type::Skip;
                }
                if (!number(it.n)) return false;
                // Columns count from 1, so T0 is refused, while TL0 and TR0 are harmless moves by
                // nothing.
                if (it.type == Item::Type::Tab && it.n == 0) return false;
                out_.items.push_back(it);
                return true;
            }
            if (c == 'S') {
                std::size_t save = i_;
                ++i_;
                char c2 = peek();
                if (c2 == 'P' || c2 == 'S') {
                    ++i_;
                    it.type = c2 == 'P' ? Item::Type::SignPlus : Item::Type::SignNone;
                    out_.items.push_back(it);
                    return true;
                }
                if (c2 != 'E') {
                    it.type = Item::Type::SignNone;
                    out_.items.push_back(it);
                    return true;
                }
                i_ = save;  // ES edit
            }
            if (c == 'B') {
                ++i_;
                char c2 = peek();
                if (c2 != 'N' && c2 != 'Z') return false;
                ++i_;
                it.type = c2 == 'N' ? Item::Type::BlankNull : Item::Type::BlankZero;
                out_.items.push_back(it);
                return true;
            }
        }
        return data_edit(repeat);
    }

    // Reads the letter, the width w, then ".d" and the exponent part where the letter allows them.
    // Any letter that item() did not recognize ends up here and is refused by the default branch.
    bool data_edit(int repeat) {
        char c = peek();
        Item it;
        it.type = Item::Type::Data;
        it.repeat = repeat;
        ++i_;
        switch (c) {
            case 'I':
            case 'F':
            case 'D':
            case 'G':
            case 'L':
            case 'A':
                it.code = c;
                break;
            case 'E':
                it.code = 'E';
                if (peek() == 'S') {
                    ++i_;
                    // ES is kept as the single code 'S', so that later code can switch on one
                    // character.
                    it.code = 'S';
                } else if (peek() == 'N') {
                    return false;  // EN is not supported
                }
                break;
            default:
                return false;
        }
        // Only A may go without a width; w then stays -1 and the length of the value or target
        // decides.
        if (digit_next()) {
            if (!number(it.w)) return false;
        } else if (it.code != 'A') {
            return false;
        }
        // A and L take no decimals. In "A5.2" the ".2" is left for list(), which fails on it.
        if (it.code == 'A' || it.code == 'L') {
            out_.items.push_back(it);
            return true;
        }
        if (take('.')) {
            if (!number(it.d)) return false;
        } else if (it.code != 'I' && it.code != 'G') {
            return false;
        }
        // An E right after the decimals is taken as the exponent width, so "E12.5E3" is one edit.
        // It also means that "(E12.5E12.5)" is refused: the second E gives e = 12 and the ".5" is
        // left over. A comma between the two edits is needed. D has no exponent part here.
        if ((it.code == 'E' || it.code == 'S' || it.code == 'G') && it.d >= 0 && peek() == 'E') {
            ++i_;
            if (!number(it.e) || it.e == 0) return false;
        }
        if (it.w == 0 && it.code != 'I' && it.code != 'F') return false;
        out_.items.push_back(it);
        return true;
    }
};

// On false, out may hold a partial list and must not be run.
bool parse_format(std::string_view text, Format& out) {
    Parser p(text, out);
    return p.parse();
}

// Index of the item the format reverts to: the last group at the outer level, else 0.
std::size_t reversion_point(const Format& f) {
    // Jumping from a group to its end keeps the search at the outer level. For "(A,2(I3),F5.1)"
    // the result is 1, the Group item itself, so a reverted pass applies its repeat count again
    // and then goes on to F5.1.
    std::size_t rev = 0;
    for (std::size_t i = 0; i < f.items.size();) {
        const Item& it = f.items[i];
        if (it.type == Item::Type::Group) {
            rev = i;
            i = it.end;
        } else {
            ++i;
        }
    }
    return rev;
}

// The list is flat, so this also finds edits inside nested groups. It looks from the reversion
// point to the end, which is exactly what each further pass would walk.
bool has_data_edit(const Format& f, std::size_t from) {
    for (std::size_t i = from; i < f.items.size(); ++i) {
        if (f.items[i].type == Item::Type::Data) return true;
    }
    return false;
}

// Shared walk over the items: repeat counts, groups, termination and reversion. The
// Derived class provides data(item), literal(item), position and record handling.
template <typename Derived>
class Walker {
public:
    explicit Walker(const Format& f) : f_(f) {}

    // Walks the whole format once, then from the reversion point for as long as values remain. The
    // first pass runs even without values, so "('abc')" still writes its text. Scale, sign and
    // blank modes are not reset on reversion and stay in force in the next pass.
    int run() {
        std::size_t start = 0;
        const std::size_t rev = reversion_point(f_);
        while (true) {
            walk(start, f_.items.size());
            if (stop_) break;
            // Tested before the record is ended, so values that come out even with the format
            // leave no empty record behind.
            if (!self().has_more()) break;
            // Without a data edit in the repeated part no pass would use up a value. "(I3,('x'))"
            // with two values reverts to the group, which only writes text, and so ends here.
            if (!has_data_edit(f_, rev)) {
                status_ = kEditInfiniteLoop;
                break;
            }
            if (!self().next_record()) break;
            start = rev;
        }
        return status_;
    }

protected:
    const Format& f_;
    bool stop_ = false;
    int status_ = kEditOk;
    int scale_ = 0;
    bool plus_ = false;
    Blanks blanks_ = Blanks::Null;
    // Zero-based position in the current record. It may lie past the end of the record, because
    // skips and tabs move it without touching any characters.
    std::size_t pos_ = 0;

    // Only marks the run as stopped; callers must return by themselves, and the loops of walk()
    // end when they next look at stop_.
    void fail(int status) {
        status_ = status;
        stop_ = true;
    }

private:
    // The cast is valid only because each walker passes itself as Derived.
    Derived& self() { return static_cast<Derived&>(*this); }

    long long steps_ = 0;

    // Counts one step of the walk; false (with the runaway status set) past the limits.
    bool step() {
        // The position is tested here because skips and tabs do not check it. One skip adds at
        // most kMaxNumber, so the position passes the limit by a bounded amount before the next
        // step notices.
        if (++steps_ > kMaxSteps || pos_ > kMaxRecord) {
            fail(kEditRecordOverflow);
            return false;
        }
        return true;
    }

    // Runs the items in [begin, end) and calls itself for groups. Since stop_ is shared, one
    // failure or normal end inside a group ends all enclosing loops too.
    void walk(std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end && !stop_;) {
            const Item& it = f_.items[i];
            if (!step()) return;
            switch (it.type) {
                case Item::Type::Group:
                    // Each repetition costs a step of its own, besides those of its contents, so
                    // that empty groups run into the limit as well.
                    for (int r = 0; r < it.repeat && !stop_ && step(); ++r) walk(i + 1, it.end);
                    i = it.end;
                    continue;
                case Item::Type::Data:
                    for (int r = 0; r < it.repeat && !stop_; ++r) {
                        if (!step()) break;
                        // The test comes before every single repetition, so 3I2 with two values
                        // writes two fields and then ends the run with the status unchanged. Text
                        // before this edit has been written by then. It also guarantees data() a
                        // value or target to take.
                        if (!self().has_more()) {
                            stop_ = true;
                            break;
                        }
                        self().data(it);
                    }
                    break;
                case Item::Type::Literal:
                    self().literal(it);
                    break;
                case Item::Type::Skip:
                    pos_ += static_cast<std::size_t>(it.n);
                    break;
                case Item::Type::Tab:
                    pos_ = static_cast<std::size_t>(it.n - 1);
                    break;
                case Item::Type::TabLeft:
                    // Stops at the first column: TL5 at position 3 gives 0. The plain unsigned
                    // subtraction would wrap to a huge position.
                    pos_ = pos_ >= static_cast<std::size_t>(it.n) ? pos_ - static_cast<std::size_t>(it.n) : 0;
                    break;
                case Item::Type::Scale:
                    scale_ = it.n;
                    break;
                case Item::Type::SignPlus:
                    plus_ = true;
                    break;
                case Item::Type::SignNone:
                    plus_ = false;
                    break;
                case Item::Type::BlankNull:
                    blanks_ = Blanks::Null;
                    break;
                case Item::Type::BlankZero:
                    blanks_ = Blanks::Zero;
                    break;
                case Item::Type::Slash:
                    for (int r = 0; r < it.repeat && !stop_ && step(); ++r) {
                        if (!self().next_record()) stop_ = true;
                    }
                    break;
                case Item::Type::Colon:
                    // Ends the run without an error when nothing is left. "(3(I2,:,','))" with the
                    // values 1 and 2 gives " 1, 2"; without the colon a comma would follow the 2.
                    if (!self().has_more()) stop_ = true;
                    break;
            }
            ++i;
        }
    }
};

// ---- Output --------------------------------------------------------------------------

class Writer : public Walker<Writer> {
public:
    // The record is the caller's string and is filled in place. A null records pointer means that
    // only one record is allowed.
    Writer(const Format& f, std::span<const EditValue> values, std::string& record,
           std::vector<std::string>* records)
        : Walker(f), values_(values), rec_(record), records_(records) {
        rec_.clear();
    }

    bool has_more() const { return next_ < values_.size(); }

    bool next_record() {
        // With a single record, a '/' or a reversion ends the run here. Otherwise at most
        // kMaxRecords - 1 records are ended this way, which leaves room for the last one that
        // format_records() adds.
        if (records_ == nullptr || ++written_ >= kMaxRecords) {
            fail(kEditRecordOverflow);
            return false;
        }
        records_->push_back(rec_);
        rec_.clear();
        pos_ = 0;
        return true;
    }

    void literal(const Item& it) {
        std::string_view text(f_.texts.data() + it.text_begin, it.text_len);
        append(text);
    }

    // Relies on walk() having checked has_more(). The value is used up even when its type does not
    // match the edit.
    void data(const Item& it) {
        const EditValue& v = values_[next_++];
        // A field that would take the record past its limit is a runaway, before any
        // edit is given a field to fill.
        if (it.w > 0 && pos_ + static_cast<std::size_t>(it.w) > kMaxRecord) return fail(kEditRecordOverflow);
        using K = EditValue::Kind;
        OutSign sign{plus_};
        PutResult r = PutResult::Fit;
        bool real = v.kind == K::Real || v.kind == K::Double;
        switch (it.code) {
            case 'I':
                if (v.kind != K::Integer) return fail(kEditTypeMismatch);
                // Width 0 has no field to fill, so the text is built first and then appended at
                // its own length.
                if (it.w == 0) return append(edit0_i(v.integer, it.d, sign));
                r = edits_core::put_i(field_at(it.w), v.integer, it.d, sign);
                break;
            case 'F':
                if (!real) return fail(kEditTypeMismatch);
                if (it.w == 0) return append(edit0_f(v.real, it.d, sign));
                r = edits_core::put_f(field_at(it.w), v.real, it.d, scale_, sign);
                break;
            case 'E':
            case 'D':
            case 'S':
                if (!real) return fail(kEditTypeMismatch);
                r = edits_core::put_e(field_at(it.w), v.real, it.d, scale_, it.e,
                                      it.code == 'D' ? 'D' : 'E', it.code == 'S', sign);
                break;
            case 'G':
                if (real) {
                    r = edits_core::put_g(field_at(it.w), v.real, it.d, scale_, it.e, sign,
                                         v.kind == K::Real);
                } else if (v.kind == K::Integer) {
                    r = edits_core::put_i(field_at(it.w), v.integer, -1, sign);
                } else if (v.kind == K::Logical) {
                    r = edits_core::put_l(field_at(it.w), v.logical);
                } else {
                    edits_core::put_a(field_at(it.w), v.text);
                }
                break;
            case 'L':
                if (v.kind != K::Logical) return fail(kEditTypeMismatch);
                if (it.w == 0) return append(v.logical ? "T" : "F");
                r = edits_core::put_l(field_at(it.w), v.logical);
                break;
            case 'A':
                if (v.kind != K::Text) return fail(kEditTypeMismatch);
                // Without a width the field is as long as the text itself.
                if (it.w < 0) return append(v.text);
                edits_core::put_a(field_at(it.w), v.text);
                break;
            default:
                return fail(kEditFormatSyntax);
        }
        // Only Bad stops the run; any other result lets the walk go on with the next item.
        if (r == PutResult::Bad) fail(kEditFormatSyntax);
    }

private:
    std::span<const EditValue> values_;
    std::size_t next_ = 0;
    std::string& rec_;
    std::vector<std::string>* records_;
    std::size_t written_ = 0;  // records ended by this run

    // The next w characters of the record at the current position (blank-filled up to
    // there), overwritten by the caller.
    std::span<char> field_at(std::size_t w) {
        // The empty span tells the caller that nothing may be written; the status is already set.
        if (pos_ + w > kMaxRecord) {
            fail(kEditRecordOverflow);
            return {};
        }
        // Gaps left by skips and tabs become blanks only now, when something is written behind
        // them. A trailing skip therefore adds nothing: "('abc',5X)" gives a record of three
        // characters.
        if (rec_.size() < pos_ + w) rec_.resize(pos_ + w, ' ');
        // Points into the record and is valid only until the next resize, so it must be filled
        // before another field is requested.
        std::span<char> field(rec_.data() + pos_, w);
        pos_ += w;
        return field;
    }
    std::span<char> field_at(int w) { return field_at(static_cast<std::size_t>(w)); }
    void append(std::string_view text) {
        std::span<char> field = field_at(text.size());
        // The sizes differ when field_at() refused the field, and then nothing is copied.
        if (field.size() == text.size()) std::copy(text.begin(), text.end(), field.begin());
    }
    static std::string edit0_i(std::int64_t v, int m, OutSign sign) {
        std::string s;
        edits_core::append_i0(s, v, m, sign);
        return s;
    }
    // Not static like edit0_i, because the scale factor in force applies to F0.d too.
    std::string edit0_f(double v, int d, OutSign sign) const {
        std::string s;
        edits_core::append_f0(s, v, d, scale_, sign);
        return s;
    }
};

// ---- Input -----------------------------------------------------------------------------

class Reader : public Walker<Reader> {
public:
    Reader(const Format& f, std::string_view record, std::span<const ReadTarget> targets,
           Blanks blanks)
        : Walker(f), rec_(record), targets_(targets) {
        // The caller's mode holds until a BN or BZ in the format changes it.
        blanks_ = blanks;
    }

    bool has_more() const { return next_ < targets_.size(); }

    bool next_record() {
        // There is only one record to read, so a '/' or a reversion with targets left ends with
        // this status.
        fail(kEditEnd);
        return false;
    }

    // Literals are refused on input, even after the last data edit: "(I3,'x')" with one target
    // stores the number and still returns the error, as the walk runs on to the text. A ':' before
    // the text would stop it first.
    void literal(const Item&) { fail(kEditFormatSyntax); }

    void data(const Item& it) {
        const ReadTarget& t = targets_[next_++];
        using K = ReadTarget::Kind;
        bool real = t.kind == K::Real || t.kind == K::Double;
        bool integer = t.kind == K::Int32 || t.kind == K::Int64;
        char code = it.code;
        // G takes the meaning that fits the target. E, D and ES read just like F, so one branch
        // serves all real input.
        if (code == 'G') {
            code = real ? 'F' : integer ? 'I' : t.kind == K::Logical ? 'L' : 'A';
        } else if (code == 'E' || code == 'D' || code == 'S') {
            code = 'F';
        }
        int status = kEditOk;
        switch (code) {
            case 'I': {
                if (!integer) return fail(kEditTypeMismatch);
                std::string_view field = take(it.w);
                // The kind must match the object behind ptr, since it alone decides the type, and
                // so the size, that is written.
                if (t.kind == K::Int32) {
                    status = read_int(field, *static_cast<std::int32_t*>(t.ptr), blanks_);
                } else {
                    status = read_int(field, *static_cast<std::int64_t*>(t.ptr), blanks_);
                }
                break;
            }
            case 'F': {
                if (!real) return fail(kEditTypeMismatch);
                std::string_view field = take(it.w);
                // G may come without decimals, as d = -1, and counts as 0 here.
                int d = std::max(it.d, 0);
                if (t.kind == K::Real) {
                    status = read_real(field, d, *static_cast<float*>(t.ptr), scale_, blanks_);
                } else {
                    status = read_real(field, d, *static_cast<double*>(t.ptr), scale_, blanks_);
                }
                break;
            }
            case 'L':
                if (t.kind != K::Logical) return fail(kEditTypeMismatch);
                status = read_logical(take(it.w), *static_cast<bool*>(t.ptr));
                break;
            case 'A': {
                if (t.kind != K::Text) return fail(kEditTypeMismatch);
                std::size_t len = t.text.size();
                // Without a width the length of the target is used.
                std::size_t w = it.w < 0 ? len : static_cast<std::size_t>(it.w);
                std::string_view field = take(static_cast<int>(w));
                // Characters past the end of the record read as blanks.
                std::string padded(field);
                // Must come before the rightmost part is chosen. With the record "AB", A5 into
                // three characters pads to "AB" and three blanks, and the target gets the three
                // blanks.
                padded.resize(w, ' ');
                std::string_view src = padded;
                // A field wider than the target gives its rightmost characters: "ABCDE" read with
                // A5 into three characters stores "CDE". A narrower one goes to the left and is
                // filled up with blanks below.
                if (w >= len) src = src.substr(w - len);
                std::size_t n = std::min(src.size(), len);
                std::copy_n(src.begin(), n, t.text.begin());
                std::fill(t.text.begin() + static_cast<std::ptrdiff_t>(n), t.text.end(), ' ');
                break;
            }
            default:
                return fail(kEditFormatSyntax);
        }
        if (status != kEditOk) fail(status);
    }

private:
    std::string_view rec_;
    std::span<const ReadTarget> targets_;
    std::size_t next_ = 0;

    // The next w characters of the record; a field that runs past the end is shortened.
    std::string_view take(int w) {
        // The position may lie past the record after a skip or tab, and substr would throw for
        // such a start.
        std::size_t from = std::min(pos_, rec_.size());
        std::string_view field = rec_.substr(from, static_cast<std::size_t>(std::max(w, 0)));
        // Moves by the full width even when the field was cut short, so that later relative tabs
        // count from the right column.
        pos_ += static_cast<std::size_t>(std::max(w, 0));
        return field;
    }
};

}  // namespace

// Writes a single record. A bad format leaves out empty; an error during the run leaves what was
// written before it.
int format_record(std::string_view format, std::span<const EditValue> values, std::string& out) {
    Format f;
    if (!parse_format(format, f)) {
        out.clear();
        return kEditFormatSyntax;
    }
    Writer w(f, values, out, nullptr);
    return w.run();
}

int format_record(std::string_view format, std::initializer_list<EditValue> values,
                  std::string& out) {
    return format_record(format, std::span<const EditValue>(values.begin(), values.size()), out);
}

// Fits the record into a fixed buffer. "('abc')" into five characters gives "abc" and two blanks;
// into two characters it gives "ab" and kEditRecordOverflow.
int format_record(std::string_view format, std::span<const EditValue> values,
                  std::span<char> record) {
    std::string text;
    int status = format_record(format, values, text);
    std::size_t n = std::min(text.size(), record.size());
    std::copy_n(text.begin(), n, record.begin());
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(n), record.end(), ' ');
    // An earlier error is kept and not replaced by the overflow.
    if (status == kEditOk && text.size() > record.size()) status = kEditRecordOverflow;
    return status;
}

int format_record(std::string_view format, std::initializer_list<EditValue> values,
                  std::span<char> record) {
    return format_record(format, std::span<const EditValue>(values.begin(), values.size()),
                         record);
}

// Appends to records without clearing it, and adds nothing when the format is bad.
int format_records(std::string_view format, std::span<const EditValue> values,
                   std::vector<std::string>& records) {
    Format f;
    if (!parse_format(format, f)) return kEditFormatSyntax;
    std::string rec;
    Writer w(f, values, rec, &records);
    int status = w.run();
    // The walk stores a record only when a '/' or a reversion ends it, so the last one is added
    // here, also after an error and also when empty: "(A/)" with one value gives two records, the
    // second one empty.
    records.push_back(rec);
    return status;
}

// Returns kEditOk when the walk ends without an error; parts of the record that no edit reached
// are ignored.
int read_record(std::string_view format, std::string_view record,
                std::span<const ReadTarget> targets, Blanks blanks) {
    Format f;
    if (!parse_format(format, f)) return kEditFormatSyntax;
    Reader r(f, record, targets, blanks);
    return r.run();
}

// The span only refers to the elements of the list, which live until the call is over.
int read_record(std::string_view format, std::string_view record,
                std::initializer_list<ReadTarget> targets, Blanks blanks) {
    return read_record(format, record, std::span<const ReadTarget>(targets.begin(), targets.size()),
                       blanks);
}

}  // namespace platform
