// femdb/card_files.cpp
//
// Reading and writing the cards of formatted and unformatted interface files.
#include "femdb/card_files.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_reading.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/io_status.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/file_helpers.hpp"

namespace femdb {
namespace {

std::int32_t unit_of(const ResultFileSlot& s) { return static_cast<std::int32_t>(s.file); }
bool formatted(const ResultFileSlot& s) { return s.is(kKindFormatted); }
// Number width of the file: 24 means 8-byte values or 24-column fields, and any other value, an
// unset precision included, is handled as 4-byte values or 16-column fields. The width can change
// in the middle of a file, so it is asked for anew at each line or record.
bool wide(const ResultFileSlot& s) { return s.precision == 24; }

// One line (formatted) or first record (unformatted) of a card.
struct CardLine {
    // Kept at exactly eight characters, padded with blanks: the readers compare it with padded
    // literals such as "IEND    ", and an all-blank name marks a continuation line. The values
    // stand in both widths, so that the caller's buffer type picks one while the decisions on the
    // card's content are taken from the 64-bit words.
    std::string name = std::string(8, ' ');
    std::array<Word32, 4> w32{};
    std::array<Word64, 4> w64{};
    std::int32_t count = 0;  // values present
};

// Picks the copy of value i that matches the caller's word type, so the templates above it need no
// conversion. The index must be 0 to 3; it is not checked here.
template <typename W>
W line_word(const CardLine& l, int i) {
    if constexpr (sizeof(W) == 4) {
        return l.w32[static_cast<std::size_t>(i)];
    } else {
        return l.w64[static_cast<std::size_t>(i)];
    }
}

// ---- Low-level reading ------------------------------------------------------------------

std::int32_t parse_fields(std::string_view text, std::size_t start, int width, int decimals, int n, CardLine& line) {
    // Fields lie side by side from column start: with start 8 and width 16 they begin at offsets
    // 8, 24, 40 and 56, with width 24 at 8, 32, 56 and 80.
    for (int i = 0; i < n; ++i) {
        const std::size_t at = start + static_cast<std::size_t>(i * width);
        // A line may end before its fourth field. The length is tested first because substr throws
        // when its start lies beyond the end; a missing field is passed on as empty text.
        const std::string_view field = at < text.size() ? text.substr(at, static_cast<std::size_t>(width)) : std::string_view();
        float f = 0.0f;
        double d = 0.0;
        // One conversion yields the single and the double value from the same text, so the 64-bit
        // copy does not inherit the rounding of the 32-bit one. A field that cannot be converted
        // ends the line, with the fields before it already stored.
        if (platform::read_real_pair(field, decimals, f, d) != 0) return platform::kEditInputConversion;
        line.w32[static_cast<std::size_t>(i)] = word_of(f);
        line.w64[static_cast<std::size_t>(i)] = word_of(d);
    }
    line.count = n;
    return 0;
}

// Reads a first or continuation line. precision 0: the file's own.
std::int32_t read_line(ResultFileSlot& s, CardLine& line) {
    // Clears what an earlier line left, so that values absent from a short unformatted record read
    // as zero.
    line = CardLine{};
    if (formatted(s)) {
        // The text of the line, in a buffer kept from line to line (a file holds
        // millions of them).
        thread_local std::string text;
        const std::int32_t st = platform::read_line(unit_of(s), text);
        if (st != 0) return st;
        const std::string_view view = text;
        // A line shorter than eight characters makes the name shrink here, and the resize after it
        // restores the width: the line "IEND" becomes "IEND" with four blanks, which the control
        // test below needs.
        line.name.replace(0, 8, view.substr(0, std::min<std::size_t>(8, view.size())));
        line.name.resize(8, ' ');
        // Control cards keep their 16-column fields at either precision.
        const std::string_view name = line.name;
        // The test must stand before the fields are cut: a FORMAT card announces the width, so its
        // own fields cannot depend on it.
        const bool control = name == "IEND    " || name.starts_with("FORMAT");
        return wide(s) && !control ? parse_fields(view, 8, 24, 16, 4, line) : parse_fields(view, 8, 16, 8, 4, line);
    }
    std::vector<std::byte> rec;
    const std::int32_t st = platform::read_record(unit_of(s), rec);
    if (st != 0) return st;
    // The first eight bytes are the name; a record without room for them cannot be a card, and the
    // subtraction below would wrap around.
    if (rec.size() < 8) return platform::kIoBadUnformatted;
    line.name.assign(reinterpret_cast<const char*>(rec.data()), 8);
    const std::size_t vs = wide(s) ? 8 : 4;
    // A wide record of 40 bytes gives (40 - 8) / 8 = 4 values, a narrow one of 16 bytes gives (16
    // - 8) / 4 = 2. Bytes after the fourth value, or of an incomplete one, are ignored.
    const std::size_t n = std::min<std::size_t>(4, (rec.size() - 8) / vs);
    for (std::size_t i = 0; i < n; ++i) {
        if (vs == 4) {
            Word32 w = 0;
            // Copied byte by byte because the byte buffer is not an array of words; the other
            // width is then derived from the one the file holds.
            std::memcpy(&w, rec.data() + 8 + 4 * i, 4);
            line.w32[i] = w;
            line.w64[i] = convert_word<Word64>(w);
        } else {
            Word64 w = 0;
            std::memcpy(&w, rec.data() + 8 + 8 * i, 8);
            line.w64[i] = w;
            line.w32[i] = convert_word<Word32>(w);
        }
    }
    line.count = static_cast<std::int32_t>(n);
    return 0;
}

// Reads one unformatted record of values (no name) into the slot's piece buffer.
std::int32_t read_piece(ResultFileSlot& s, std::vector<Word32>& w32, std::vector<Word64>& w64) {
    std::vector<std::byte> rec;
    const std::int32_t st = platform::read_record(unit_of(s), rec);
    if (st != 0) return st;
    const std::size_t vs = wide(s) ? 8 : 4;
    // The record's size alone tells how many values the piece has. An empty record gives empty
    // vectors with status 0, so a caller that loops until a count is reached must refuse an empty
    // piece, or it may not advance.
    const std::size_t n = rec.size() / vs;
    w32.resize(n);
    w64.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (vs == 4) {
            std::memcpy(&w32[i], rec.data() + 4 * i, 4);
            w64[i] = convert_word<Word64>(w32[i]);
        } else {
            std::memcpy(&w64[i], rec.data() + 8 * i, 8);
            w32[i] = convert_word<Word32>(w64[i]);
        }
    }
    return 0;
}

std::int32_t read_text(ResultFileSlot& s, std::string& text) {
    // A formatted line comes back whole, with any name field still in front; an unformatted text
    // record has no such field. That is why read_text_lines is told whether to drop the first
    // eight characters.
    if (formatted(s)) return platform::read_line(unit_of(s), text);
    std::vector<std::byte> rec;
    const std::int32_t st = platform::read_record(unit_of(s), rec);
    if (st != 0) return st;
    text.assign(reinterpret_cast<const char*>(rec.data()), rec.size());
    return 0;
}

// Reads count further words of a long record (type digit 0 or 1) into out.
template <typename W>
std::int32_t read_long_words(ResultFileSlot& s, std::span<W> out) {
    std::size_t got = 0;
    if (formatted(s)) {
        while (got < out.size()) {
            CardLine l;
            const std::int32_t st = read_line(s, l);
            if (st != 0) return st;
            // A line is consumed whole even if only part of it is wanted: for six words two lines
            // are read, and the last two values of the second are dropped.
            for (int i = 0; i < 4 && got < out.size(); ++i) out[got++] = line_word<W>(l, i);
        }
        return 0;
    }
    std::vector<Word32> w32;
    std::vector<Word64> w64;
    while (got < out.size()) {
        const std::int32_t st = read_piece(s, w32, w64);
        if (st != 0) return st;
        // An empty piece would leave got where it is and keep the loop reading.
        if (w32.empty()) return platform::kIoBadUnformatted;
        if (got + w32.size() > out.size()) return platform::kIoBadUnformatted;  // pieces must end with the record
        for (std::size_t i = 0; i < w32.size(); ++i) {
            if constexpr (sizeof(W) == 4) {
                out[got + i] = w32[i];
            } else {
                out[got + i] = w64[i];
            }
        }
        got += w32.size();
    }
    return 0;
}

// Skips count words of a long record left on the file.
std::int32_t skip_long_words(ResultFileSlot& s, std::int64_t count) {
    if (count <= 0) return 0;
    if (formatted(s)) {
        // Lines hold four words, so the count is rounded up: five words left are two lines, (5 +
        // 3) / 4.
        for (std::int64_t k = 0; k < (count + 3) / 4; ++k) {
            std::string text;
            const std::int32_t st = platform::read_line(unit_of(s), text);
            if (st != 0) return st;
        }
        return 0;
    }
    std::vector<Word32> w32;
    std::vector<Word64> w64;
    // Only the number of words matters here, so a last piece larger than the count simply ends the
    // skipping, where read_long_words would refuse it.
    while (count > 0) {
        const std::int32_t st = read_piece(s, w32, w64);
        if (st != 0) return st;
        if (w32.empty()) return platform::kIoBadUnformatted;
        count -= static_cast<std::int64_t>(w32.size());
    }
    return 0;
}

// ---- Low-level writing ------------------------------------------------------------------

template <typename W>
double value_of(W w) {
    return static_cast<double>(real_of(w));
}

template <typename W>
void append_value_bytes(std::vector<std::byte>& rec, W w, bool is_wide) {
    // The file's width decides the bytes, not the caller's word type: a 32-bit buffer can be
    // written to a wide file and a 64-bit one to a narrow file.
    if (is_wide) {
        const Word64 v = convert_word<Word64>(w);
        const auto* b = reinterpret_cast<const std::byte*>(&v);
        rec.insert(rec.end(), b, b + 8);
    } else {
        const Word32 v = convert_word<Word32>(w);
        const auto* b = reinterpret_cast<const std::byte*>(&v);
        rec.insert(rec.end(), b, b + 4);
    }
}

std::string e_field(double v, bool is_wide) {
    return is_wide ? platform::edit_e(v, 24, 16, 1) : platform::edit_e(v, 16, 8, 1);
}

// A first line (or continuation line when name is blank) of up to four values.
template <typename W>
std::int32_t write_line(ResultFileSlot& s, std::string_view name, std::span<const W> values, bool control = false,
                        bool pad_unformatted = true) {
    if (formatted(s)) {
        std::string text = name8(name);
        // Control cards use 16 columns at either precision, which is the width in which read_line
        // reads IEND and FORMAT cards back. Other values take the width of the file.
        for (const W w : values) text += control ? platform::edit_f(value_of(w), 16, 2) : e_field(value_of(w), wide(s));
        return platform::write_line(unit_of(s), text);
    }
    std::vector<std::byte> rec;
    const std::string nm = name8(name);
    const auto* b = reinterpret_cast<const std::byte*>(nm.data());
    rec.insert(rec.end(), b, b + 8);
    for (const W w : values) append_value_bytes(rec, w, wide(s));
    if (pad_unformatted) {
        // The record is filled up to four values, so that a first record has one size: 8 + 4 * 4 =
        // 24 bytes on a narrow file, 8 + 4 * 8 = 40 on a wide one.
        for (std::size_t i = values.size(); i < 4; ++i) append_value_bytes(rec, W{0}, wide(s));
    }
    return platform::write_record(unit_of(s), rec);
}

// Continuation lines of four values (a card of lines); unformatted: blank-named
// records, the last completed with zeros.
template <typename W>
std::int32_t write_lines(ResultFileSlot& s, std::span<const W> values) {
    // Six values make two lines, of four and two. No values write nothing, so callers need not
    // test for an empty rest.
    for (std::size_t i = 0; i < values.size(); i += 4) {
        const std::size_t n = std::min<std::size_t>(4, values.size() - i);
        const std::int32_t st = write_line<W>(s, "", values.subspan(i, n));
        if (st != 0) return st;
    }
    return 0;
}

// The rest of a long record: continuation lines, or unformatted pieces of at most
// the file's record size.
template <typename W>
std::int32_t write_long_rest(ResultFileSlot& s, std::span<const W> values) {
    if (formatted(s)) return write_lines<W>(s, values);
    // Without a record size the rest goes out as one piece. The piece is then 0 for an empty list,
    // but the loop does not start in that case. With a record size of 100, 250 values become
    // pieces of 100, 100 and 50; these carry no name, so the reader finds their end only by the
    // length word of the card.
    const std::size_t piece = s.record_size > 0 ? static_cast<std::size_t>(s.record_size) : values.size();
    for (std::size_t i = 0; i < values.size(); i += piece) {
        const std::size_t n = std::min(piece, values.size() - i);
        std::vector<std::byte> rec;
        for (std::size_t k = 0; k < n; ++k) append_value_bytes(rec, values[i + k], wide(s));
        const std::int32_t st = platform::write_record(unit_of(s), rec);
        if (st != 0) return st;
    }
    return 0;
}

// Holds for FORMAT with whatever follows it; the callers tell FORMAT16 and FORMAT24 from the other
// forms themselves.
bool starts_with_format(std::string_view name) { return name.substr(0, std::min<std::size_t>(6, name.size())) == "FORMAT"; }

// A data group of text type cannot travel in a double-precision record, and IRECSIZE
// has no place on an unformatted file.
std::int32_t impossible_type(std::string_view idgr, std::string_view routine) {
    print_line("     Impossible data group type. IDGR: " + name8(idgr));
    error_return(routine, -7339);
    return -7339;
}

// Reports the failure and hands back the status, so that a caller can return the call itself. The
// number printed is the I/O status, the one returned depends on the kind of file.
std::int32_t write_error(ResultFileSlot& s, std::int32_t io, std::string_view routine) {
    const std::int32_t status = formatted(s) ? -7316 : -7317;
    print_line(formatted(s) ? "     Error writing to formatted results file." : "     Error writing to unformatted results file.");
    print_line("     Fortran I/O Status value:" + fi(io, 6));
    error_return(routine, status);
    return status;
}

// A card whose content the file cannot really have (a reference or a table size
// beyond what it can hold, a card that memory cannot hold): the damaged-file status
// of the reader, with the reason on the second line.
std::int32_t damaged_card(ResultFileSlot& s, std::string_view reason) {
    // Prints the reason but does not call error_return: GREC73 does so for the negative status
    // that it receives.
    print_line(formatted(s) ? "     Error reading formatted results file." : "     Error reading unformatted results file.");
    print_line(reason);
    return formatted(s) ? -7326 : -7327;
}

std::int32_t read_error(ResultFileSlot& s, std::int32_t io, std::string_view routine) {
    // The end of the file is told apart from damage, because GREC73 passes -7301 on without
    // calling error_return.
    if (io == platform::kIoEnd) {
        print_line("     End of result file data.");
        return -7301;
    }
    std::string text(72, ' ');
    FIOERR(io, text);
    if (formatted(s)) {
        print_line("     Error reading formatted results file.");
        print_line("     Fortran I/O Status value:" + fi(io, 6) + " Unit" + fi(s.file, 4));
        print_line("     " + text);
        (void)routine;
        return -7326;
    }
    print_line("     Error reading unformatted results file.");
    print_line("     Status" + fi(io, 8) + " Unit" + fi(s.file, 4) + " Record length" + fi(s.record_size, 8));
    print_line("     " + text);
    return -7327;
}

// Text lines of a text record packed into words from position at (0-based).
template <typename W>
std::int64_t pack_line(std::string_view line, std::int64_t nchar, std::span<W> buf, std::int64_t at) {
    // The line is first cut to nchar characters and then padded with blanks to that number, at
    // most 80. A text line whose trailing blanks were lost thus still takes the words that its
    // card declares.
    std::string text(line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(std::max<std::int64_t>(nchar, 0)))));
    text.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(nchar, 0, 80)), ' ');
    // Room for the longest line: 80 characters at four to a word are 20 words, and one more word
    // goes with them, as the word count in read_text_lines allows.
    std::array<Word32, 21> piece{};
    const std::int64_t nw = pack_text(text, piece);
    for (std::int64_t i = 0; i < nw; ++i) {
        const std::size_t k = static_cast<std::size_t>(at + i);
        // Words past the buffer are dropped, but the full count is returned, so the caller's
        // position could move beyond the buffer. The readers therefore check the room before they
        // read the line.
        if (k >= buf.size()) break;
        if constexpr (sizeof(W) == 4) {
            buf[k] = piece[static_cast<std::size_t>(i)];
        } else {
            // Packed characters are a bit pattern, not a number: they are widened as an integer
            // and kept in the low half, because a conversion of the real value would change them.
            buf[k] = static_cast<Word64>(piece[static_cast<std::size_t>(i)]);
        }
    }
    return nw;
}

template <typename W>
Word32 as_piece_word(W w) {
    // The counterpart of the widening in pack_line: takes the low half back, with the characters
    // unchanged.
    if constexpr (sizeof(W) == 4) {
        return w;
    } else {
        return static_cast<Word32>(w);
    }
}

// Reads the lines of a text record and packs them into buf from word at (1-based) on,
// moving at past them. nchar_of(k) gives the characters of line k; skip_name drops the
// card-name field in front of a formatted line. A line that no longer fits stops the
// reading with 7304, leaving the rest to be skipped; a failed read is answered in io.
template <typename W, typename NcharOf>
std::int32_t read_text_lines(ResultFileSlot& s, std::span<W> buf, std::int64_t lines, NcharOf nchar_of, bool skip_name,
                             std::int64_t& at, std::int32_t& io) {
    const auto cap = static_cast<std::int64_t>(buf.size());
    io = 0;
    for (std::int64_t k = 1; k <= lines; ++k) {
        const std::int64_t nchar = nchar_of(k);
        // Words that the packed line will take: 72 characters need 71 / 4 + 2 = 19, 80 need 21,
        // and an empty line still counts 2.
        const std::int64_t need = nchar <= 0 ? 2 : (nchar - 1) / 4 + 2;
        // The position at is 1-based, so the line would end at word at + need - 1: from word 6 a
        // line of 19 words ends at 24. Tested before the read, so that a line without room stays
        // on the file.
        if (at + need - 1 > cap) {
            // The slot remembers the first unread line and the last one of the record, from which
            // continue_interface_read goes on or skip_text_lines discards.
            s.next_line = k;
            s.last_line = lines;
            return 7304;
        }
        std::string text;
        io = read_text(s, text);
        // The return value is 0 here too, so a caller has to look at io before it takes the result
        // for success.
        if (io != 0) return 0;
        if (skip_name) text = text.size() > 8 ? text.substr(8) : std::string();
        at += pack_line<W>(text, nchar, buf, at - 1);
    }
    return 0;
}

// Skips text lines left over from a text record that did not fit.
std::int32_t skip_text_lines(ResultFileSlot& s) {
    // A next_line of 0 means that nothing is left over. It moves on after each line read, so that
    // a failure leaves it at the line that could not be read.
    while (s.next_line > 0 && s.next_line <= s.last_line) {
        std::string text;
        const std::int32_t st = read_text(s, text);
        if (st != 0) return st;
        ++s.next_line;
    }
    s.next_line = 0;
    s.last_line = 0;
    return 0;
}

}  // namespace

std::int32_t write_text_line(ResultFileSlot& s, std::string_view line, bool wide_line) {
    // Two layouts: a wide line fills 72 columns from the first, another line stands behind eight
    // blanks in the place of the card name, which read_text_lines drops again. An unformatted
    // record has no name field in either case.
    if (formatted(s)) {
        std::string text = wide_line ? std::string(line.substr(0, std::min<std::size_t>(72, line.size())))
                                     : std::string(8, ' ') + std::string(line);
        if (wide_line) text.resize(72, ' ');
        return platform::write_line(unit_of(s), text);
    }
    std::string text(line);
    if (wide_line) text.resize(72, ' ');
    return platform::write_record(unit_of(s), std::span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), text.size()));
}

std::int32_t write_pointer_card(ResultFileSlot& s, const std::string& name, const std::vector<double>& values) {
    std::vector<Word64> w;
    for (const double v : values) w.push_back(word_of(v));
    // The first four values share the line with the name. A shorter list is allowed, and the rest
    // is written only when there is one.
    const std::size_t first = std::min<std::size_t>(4, w.size());
    if (formatted(s)) {
        // Pointer-table cards always use the 16-column form.
        auto line = [&](std::string_view nm, std::size_t from, std::size_t n) {
            std::string text = name8(nm);
            for (std::size_t i = 0; i < n; ++i) text += platform::edit_e(values[from + i], 16, 8, 1);
            return platform::write_line(unit_of(s), text);
        };
        std::int32_t st = line(name, 0, first);
        // The test of st in the loop condition stops at the first line that fails, and its status
        // is the one returned.
        for (std::size_t i = first; st == 0 && i < w.size(); i += 4) st = line("", i, std::min<std::size_t>(4, w.size() - i));
        return st;
    }
    // The values are 64-bit words, but write_line and write_long_rest convert them to the file's
    // width. The rest follows in nameless pieces, not in blank-named records.
    std::int32_t st = write_line<Word64>(s, name, std::span<const Word64>(w.data(), first));
    if (st == 0 && w.size() > first) st = write_long_rest<Word64>(s, std::span<const Word64>(w.data() + first, w.size() - first));
    return st;
}

std::int32_t write_format24_card(ResultFileSlot& s) {
    const std::array<Word64, 4> v = {word_of(2.0), word_of(24.16), word_of(0.0), word_of(0.0)};
    std::int32_t st = 0;
    if (formatted(s)) {
        std::string text = "FORMAT24";
        // Eight blanks and an 8-column number make a field of 16 columns, the width in which
        // read_line takes a FORMAT card at either precision.
        for (const Word64 w : v) text += std::string(8, ' ') + platform::edit_f(real_of(w), 8, 2);
        st = platform::write_line(unit_of(s), text);
    } else {
        st = write_line<Word64>(s, "FORMAT24", v);
    }
    // Set only after the card is on the file: the card itself still goes out in the old width, and
    // a failed write leaves the precision as it was.
    if (st == 0) s.precision = 24;
    return st;
}

template <typename W>
std::int32_t write_interface_record(ResultFileSlot& s, std::string_view idgr, std::int32_t nw, std::span<const W> data,
                                    std::int32_t lbuf, std::string_view routine) {
    std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
    LDGR73(idgr, ind, nref, irec, status);
    std::int32_t result = 0;
    std::int64_t n = nw;
    // The caller's buffer holds only lbuf of the nw words: that part is written as the start of
    // the record, and 7304 says so unless the write fails.
    if (lbuf < nw) {
        n = lbuf;
        result = 7304;
    }
    // Bounds the count by the words really passed and by zero, since the span below may not reach
    // beyond the data.
    n = std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(data.size()));
    const std::span<const W> rec = data.first(static_cast<std::size_t>(n));
    const std::string name = name8(idgr);
    // Up to four words from index from on, and an empty span when the record is shorter. From 0
    // gives words 1 to 4, from 1 gives words 2 to 5 for the cards that leave the length word out.
    auto first = [&](std::size_t from) { return rec.subspan(std::min(from, rec.size()), std::min<std::size_t>(4, rec.size() > from ? rec.size() - from : 0)); };
    std::int32_t io = 0;
    if (same_name(idgr, "IEND") || starts_with_format(name)) {
        io = write_line<W>(s, name, first(0), true);
        // The precision changes after the card is written, so that this card still has the old
        // width and the next one the new. FORMAT16 and FORMAT24 are known by name; another FORMAT
        // card sets the precision by its first word, if that is 16 or 24.
        if (io == 0 && starts_with_format(name)) {
            if (name == "FORMAT16") {
                s.precision = 16;
            } else if (name == "FORMAT24") {
                s.precision = 24;
            } else if (!rec.empty()) {
                const std::int64_t p = int_of(rec[0]);
                if (p == 16 || p == 24) s.precision = p;
            }
        }
    } else if (irec == 4 && (same_name(idgr, "TEXT") || same_name(idgr, "DATE") || nref == 0)) {
        // Words 2 to 5 stand on the card. Word 4 is the number of lines, and the packed lines
        // start at word 6, index 5; read_card puts them back in the same places.
        io = write_line<W>(s, name, first(1));
        const std::int64_t lines = rec.size() >= 4 ? int_of(rec[3]) : 0;
        std::size_t at = 5;
        std::vector<Word32> piece;
        for (std::int64_t k = 0; io == 0 && k < lines && at < rec.size(); ++k) {
            piece.clear();
            // No packed line is longer than 21 words, so this window is enough; unpack_text
            // answers how many of them the line took, and the position moves on by that.
            for (std::size_t i = at; i < rec.size() && i < at + 21; ++i) piece.push_back(as_piece_word(rec[i]));
            std::string text;
            std::int64_t nchar = 0;
            const std::int64_t pw = unpack_text(piece, text, nchar);
            // Nothing could be unpacked, so the position would not move; the lines still due are
            // left out.
            if (pw == 0) break;
            io = write_text_line(s, text.substr(0, static_cast<std::size_t>(nchar)), true);
            at += static_cast<std::size_t>(pw);
        }
    } else if (irec == 4) {
        io = write_line<W>(s, name, first(0));
        const std::int64_t ncode = rec.size() >= 3 ? int_of(rec[2]) : 0;
        const std::int64_t tcode = rec.size() >= 4 ? int_of(rec[3]) : 0;
        // Each code holds the number of lines in its hundreds and the characters per line below
        // them: 232 and 140 mean two lines of 32 characters and then one of 40, three lines in
        // all.
        const std::int64_t lines = ncode / 100 + tcode / 100;
        std::size_t at = 4;
        std::vector<Word32> piece;
        for (std::int64_t k = 0; io == 0 && k < lines && at < rec.size(); ++k) {
            const std::int64_t nchar = k < ncode / 100 ? ncode % 100 : tcode % 100;
            piece.clear();
            for (std::size_t i = at; i < rec.size() && i < at + 21; ++i) piece.push_back(as_piece_word(rec[i]));
            std::string text;
            std::int64_t nc = 0;
            const std::int64_t pw = unpack_text(piece, text, nc);
            if (pw == 0) break;
            // Brings the line to the width that its code declares, because the reader takes the
            // width from the code and not from the line.
            text.resize(static_cast<std::size_t>(std::max<std::int64_t>(nchar, 0)), ' ');
            io = write_text_line(s, text, false);
            at += static_cast<std::size_t>(pw);
        }
    } else if (irec >= 2) {
        // The length word is not written for this type. The reader counts the lines instead, so a
        // length comes back as 5 plus a multiple of 4: a record of 7 words is read as 9.
        io = write_line<W>(s, name, first(1));
        if (io == 0 && rec.size() > 5) io = write_lines<W>(s, rec.subspan(5));
    } else {
        // The size takes effect before this card is written and sets the pieces in which
        // write_long_rest cuts the long records from here on. It concerns unformatted files only.
        if (!formatted(s) && same_name(idgr, "IRECSIZE") && rec.size() >= 2) s.record_size = int_of(rec[1]);
        io = write_line<W>(s, name, first(0));
        // Here word 1, the length, does go onto the card: the reader needs it to know how many
        // words follow.
        if (io == 0 && rec.size() > 4) io = write_long_rest<W>(s, rec.subspan(4));
    }
    // A failed write takes precedence over the 7304 of a shortened record.
    if (io != 0) return write_error(s, io, routine);
    return result;
}

namespace {

template <typename W>
std::int32_t read_card(ResultFileSlot& s, std::span<char> dgname, std::int32_t& nw, std::span<W> buf,
                       std::int32_t maxbuf) {
    // The usable room is the smaller of the declared and the real buffer size, and never negative.
    // All the limits below are measured against it.
    const std::int32_t cap = std::max<std::int32_t>(0, std::min<std::int32_t>(maxbuf, static_cast<std::int32_t>(buf.size())));
    // Stores word k, counted from 1, and drops it when it lies outside the buffer. The branches
    // can thus place the words of the first line without testing for a small buffer.
    auto put = [&](std::int64_t k, W w) {
        if (k >= 1 && k <= cap) buf[static_cast<std::size_t>(k - 1)] = w;
    };
    auto set_name = [&](std::string_view name) {
        std::fill(dgname.begin(), dgname.end(), ' ');
        std::copy_n(name.begin(), std::min(name.size(), dgname.size()), dgname.begin());
    };
    nw = 0;
    // Cards that are no records (IRECSIZE, FORMAT16, pointer tables, stray continuation lines) are
    // dealt with inside the loop, and the next card is read. The guard limits how many of them one
    // call takes.
    for (int guard = 0; guard < 1000000; ++guard) {
        // Leftovers of a record that did not fit the caller's buffer.
        if (s.remaining > 0) {
            // What the last call left of a long record or a text must be passed over first, or its
            // words would be read as the next card.
            const std::int32_t st = skip_long_words(s, s.remaining);
            s.remaining = 0;
            if (st != 0) return read_error(s, st, "GREC73");
        }
        if (s.next_line > 0) {
            const std::int32_t st = skip_text_lines(s);
            if (st != 0) return read_error(s, st, "GREC73");
        }
        CardLine line;
        if (trimmed(s.pending_name).empty()) {
            const std::int32_t st = read_line(s, line);
            if (st != 0) return read_error(s, st, "GREC73");
            // Continuation lines of a card that was cut short are passed over up to the next line
            // with a name.
            if (trimmed(line.name).empty() && s.skip_continuation) continue;
        } else {
            // The end of a card of lines shows only when the next card's first line has been read.
            // That line was kept in the slot and is used here in place of a read; the name is
            // blanked so that it is used once.
            line.name = s.pending_name;
            line.w32 = s.pending;
            line.w64 = s.pending_double;
            line.count = 4;
            s.pending_name = std::string(8, ' ');
        }
        s.skip_continuation = false;
        const std::string name = line.name;
        set_name(name);
        // Places the four values as words 1 to 4. The types whose card starts at word 2 store them
        // again one place further on and set word 1 to the length.
        for (int i = 0; i < 4; ++i) put(i + 1, line_word<W>(line, i));
        if (trace_level() >= 1) {
            std::string t = "     GREC73, IDGR: " + name;
            for (int i = 0; i < 4; ++i) t += fi(int_of(line.w64[static_cast<std::size_t>(i)]), 8);
            print_line(t);
        }
        // Word 1 decides the kind of card: zero or more is a data or control card, below zero a
        // pointer-table declaration. The bounds let the value fit nw and be negated without
        // overflow.
        const std::int64_t n = std::clamp<std::int64_t>(int_of(line.w64[0]), -2147483647, 2147483647);
        nw = static_cast<std::int32_t>(n);
        if (n >= 0) {
            if (same_name(name, "IEND")) {
                // End codes: 0, 2 and 4 are answered with 7301, 1 with 7302. Another code goes to
                // the caller as a record with status 0, if its length passes the limit below.
                if (n == 0 || n == 2 || n == 4) return 7301;
                if (n == 1) return 7302;
                // Another end code is handed on as a record of that length: one that
                // the file cannot hold is damage, refused before a copy sizes a record
                // by it (as the length word of every other card is).
                if (n > interface_record_limit(s))
                    return damaged_card(s, "     Record length beyond what the file can hold. IDGR: " + name +
                                               " NW:" + fi(n, 12));
                return 0;
            }
            if (same_name(name, "ENDFILE")) {
                print_line("     End of result file data.");
                return -7301;
            }
            if (same_name(name, "IRECSIZE")) {
                // Gives the piece size of the long records that follow; the card itself is not
                // handed to the caller.
                s.record_size = int_of(line.w64[1]);
                continue;
            }
            if (same_name(name, "TEXT") || same_name(name, "DATE")) {
                const std::int64_t lines = std::clamp<std::int64_t>(int_of(line.w64[2]), 0, 2147483647);
                // The limit of 80 is that of pack_line, so that the words counted for a line and
                // the words packed agree.
                const std::int64_t nchar = std::clamp<std::int64_t>(int_of(line.w64[3]), 0, 80);
                for (int i = 0; i < 4; ++i) put(i + 2, line_word<W>(line, i));
                std::int64_t at = 6;
                std::int32_t io = 0;
                const std::int32_t result = read_text_lines<W>(
                    s, buf.first(static_cast<std::size_t>(cap)), lines, [&](std::int64_t) { return nchar; }, false, at, io);
                if (io != 0) return read_error(s, io, "GREC73");
                // The length is that of the words stored, not the card's own word 1: two lines of
                // 72 characters move at from 6 by 19 each to 44, which gives 43. If the text was
                // cut, it covers the lines that fitted.
                nw = static_cast<std::int32_t>(at - 1);
                put(1, word_from_real<W>(static_cast<double>(nw)));
                return result;
            }
            if (same_name(name, "BNWALO") || same_name(name, "BEWALO1")) {
                // Counts beyond any real card are cut (the reading then meets the file's end).
                const std::int64_t n3 = std::clamp<std::int64_t>(int_of(line.w64[2]), 0, 1000000);
                const std::int64_t n4 = std::clamp<std::int64_t>(int_of(line.w64[3]), 0, 1000000);
                // The length follows from the two counts on the card. With n3 = 3 and n4 = 2,
                // BNWALO has 5 + 2 * 4 = 13 words and BEWALO1 has 6 + 2 * 13 = 32.
                const std::int64_t len = same_name(name, "BNWALO") ? 5 + n4 * (n3 + 1) : 6 + n4 * (3 * n3 + 4);
                for (int i = 0; i < 4; ++i) put(i + 2, line_word<W>(line, i));
                put(1, word_from_real<W>(static_cast<double>(len)));
                std::int32_t result = 0;
                std::int64_t take = std::max<std::int64_t>(len, 5);
                if (take > cap) {
                    take = cap;
                    result = 7304;
                }
                nw = static_cast<std::int32_t>(take);
                // Continuation lines of four values from word 6 on.
                std::int64_t k = 6;
                // The lines are read to the full length even when the buffer is full, with put
                // dropping the surplus. The file then stands at the next card and no leftover has
                // to be noted. For 13 words, words 6 to 13 are two lines.
                while (k <= len) {
                    CardLine c;
                    const std::int32_t st = read_line(s, c);
                    if (st != 0) return read_error(s, st, "GREC73");
                    for (int i = 0; i < 4 && k <= len; ++i, ++k) put(k, line_word<W>(c, i));
                }
                return result;
            }
            if (starts_with_format(name) && !(name == "FORMAT16" || name == "FORMAT24")) {
                const std::int64_t test = int_of(line.w64[1]);
                // A FORMAT card without the width in its name is judged by its second word, while
                // the precision comes from its first. Up to 16 the reading goes on with the next
                // card; 24 is answered with 7354 and no words, as for FORMAT24.
                if (test <= 16) {
                    s.precision = int_of(line.w64[0]);
                    continue;
                }
                if (test == 24) {
                    s.precision = int_of(line.w64[0]);
                    nw = 0;
                    return 7354;
                }
            } else if (name == "FORMAT16") {
                s.precision = 16;
                continue;
            } else if (name == "FORMAT24") {
                s.precision = 24;
                nw = 0;
                return 7354;
            }
            if (trimmed(name).empty()) {
                // A blank name at this point is a continuation line that belongs to no card being
                // read or skipped; it is reported and passed over.
                print_line("     Unsupported data type ignored." + name + fi(int_of(line.w64[0]), 8) +
                           fi(int_of(line.w64[1]), 8) + fi(int_of(line.w64[2]), 8) + fi(int_of(line.w64[3]), 8));
                continue;
            }
            // A data record.
            std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
            LDGR73(name, ind, nref, irec, status);
            // For a group answered with 7331 the type digit is taken as 0: the card is read as a
            // long record by its length word, and the caller gets the words together with that
            // status.
            std::int32_t result = status == 7331 ? 7331 : 0;
            if (status == 7331) irec = 0;
            // The references on the first line: one that no table of this file could
            // hold is damage, refused before a copy sizes a table by it.
            if (status != 7331 && nref >= 1) {
                const int shift = irec >= 2 ? 2 : 1;  // words 2-5 or 1-4 are on the first line
                auto word = [&](int w) -> std::int64_t {
                    const int i = w - shift;
                    return i >= 0 && i < 4 ? int_of(line.w64[static_cast<std::size_t>(i)]) : 0;
                };
                // With type digit 3 the references start at word 3. Word 2 is the first value on
                // such a line, so word(3) takes index 3 - 2 = 1; for a long record, whose line
                // starts at word 1, word(2) takes index 1 as well.
                const int first = irec == 3 ? 3 : 2;
                const std::int64_t refs[3] = {word(first), nref >= 2 && irec != 5 ? word(first + 1) : 0,
                                              nref >= 3 ? word(first + 2) : 0};
                const std::int64_t limit = interface_table_limit(s);
                if (refs[0] > limit || refs[1] > limit || refs[2] > limit) {
                    return damaged_card(s, "     Reference beyond what the file can hold. IDGR: " + name + " IREF:" +
                                               fi(refs[0], 12) + fi(refs[1], 12) + fi(refs[2], 12));
                }
            }
            if (irec == 4) {
                const std::int64_t ncode = std::clamp<std::int64_t>(int_of(line.w64[2]), 0, 2147483647);
                const std::int64_t tcode = std::clamp<std::int64_t>(int_of(line.w64[3]), 0, 2147483647);
                const std::int64_t lines = std::max<std::int64_t>(ncode / 100, 0) + std::max<std::int64_t>(tcode / 100, 0);
                // The line holds words 1 to 4 of this type, so the text starts at word 5 and the
                // values are not moved as for TEXT and DATE.
                std::int64_t at = 5;
                std::int32_t io = 0;
                const std::int32_t cut = read_text_lines<W>(
                    s, buf.first(static_cast<std::size_t>(cap)), lines,
                    [&](std::int64_t k) {
                        return std::clamp<std::int64_t>(k <= ncode / 100 ? ncode % 100 : tcode % 100, 0, 80);
                    },
                    formatted(s), at, io);
                if (io != 0) return read_error(s, io, "GREC73");
                if (cut != 0) result = cut;
                nw = static_cast<std::int32_t>(at - 1);
                put(1, word_from_real<W>(static_cast<double>(nw)));
                return result;
            }
            if (irec >= 2) {
                for (int i = 0; i < 4; ++i) put(i + 2, line_word<W>(line, i));
                std::int64_t count = 5;
                // The card does not say how many lines it has. It ends at the next line with a
                // name, which cannot be put back and is kept as pending, or at the end of the
                // file, which is no error once the first line is there.
                for (;;) {
                    CardLine c;
                    const std::int32_t st = read_line(s, c);
                    if (st == platform::kIoEnd) break;  // the file's last card
                    if (st != 0) return read_error(s, st, "GREC73");
                    if (!trimmed(c.name).empty()) {
                        s.pending_name = c.name;
                        s.pending = c.w32;
                        s.pending_double = c.w64;
                        break;
                    }
                    // Only whole lines are stored: with room for 10 words the count goes from 5 to
                    // 9, and the next line would need 13. The flag makes the next card read pass
                    // over the lines still to come.
                    if (count + 4 > cap) {
                        result = 7304;
                        s.skip_continuation = true;
                        break;
                    }
                    for (int i = 0; i < 4; ++i) put(count + 1 + i, line_word<W>(c, i));
                    count += 4;
                }
                nw = static_cast<std::int32_t>(count);
                put(1, word_from_real<W>(static_cast<double>(count)));
                return result;
            }
            // Long record: word 1 is its length, which sizes the copy of the record: one
            // that the file cannot hold is damage.
            if (n > interface_record_limit(s)) {
                return damaged_card(s, "     Record length beyond what the file can hold. IDGR: " + name + " NW:" + fi(n, 12));
            }
            std::int64_t take = n;
            if (n > cap) {
                // On a formatted file the cut must fall between two lines, since the next read
                // starts at a new line: room for 10 words takes 8.
                take = formatted(s) ? (cap / 4) * 4 : cap;
                result = 7304;
            }
            if (!formatted(s) && n > 4) {
                // Whole pieces only: a piece that does not fit stays on the file.
                std::vector<Word32> w32;
                std::vector<Word64> w64;
                // The first record has given four words; the pieces follow from word 5 on.
                std::int64_t got = 4;
                while (got < n) {
                    const std::int32_t st = read_piece(s, w32, w64);
                    if (st != 0) return read_error(s, st, "GREC73");
                    const std::int64_t size = static_cast<std::int64_t>(w32.size());
                    // The pieces have to end exactly with the record. An empty one would keep the
                    // loop going, and one that runs past the length shows that length and pieces
                    // do not belong together.
                    if (size == 0 || got + size > n) return read_error(s, platform::kIoBadUnformatted, "GREC73");
                    if (got + size > cap) {
                        // The piece has already been read, so the file is set back by one record:
                        // the next read, whether it continues the record or skips the rest, starts
                        // with the same piece. With 250 words in pieces of 100, 100 and 46 and
                        // room for 150, the call ends with 104 words and 146 remaining.
                        platform::backspace_unit(unit_of(s));
                        break;
                    }
                    for (std::size_t i = 0; i < w32.size(); ++i) {
                        if constexpr (sizeof(W) == 4) {
                            put(got + 1 + static_cast<std::int64_t>(i), w32[i]);
                        } else {
                            put(got + 1 + static_cast<std::int64_t>(i), w64[i]);
                        }
                    }
                    got += size;
                }
                nw = static_cast<std::int32_t>(std::min(got, n));
                s.remaining = n - got;
                if (s.remaining > 0) result = 7304;
                return result;
            }
            nw = static_cast<std::int32_t>(std::max<std::int64_t>(take, 0));
            // Pieces of an unformatted file were dealt with above, so the words read here are
            // those of a formatted file's lines.
            if (take > 4) {
                std::vector<W> rest(static_cast<std::size_t>(take - 4));
                const std::int32_t st = read_long_words<W>(s, std::span<W>(rest));
                if (st != 0) return read_error(s, st, "GREC73");
                for (std::size_t i = 0; i < rest.size(); ++i) put(5 + static_cast<std::int64_t>(i), rest[i]);
            }
            // The first line has been consumed whole whatever the length, so both sides count at
            // least four. A record of 20 words with room for 10 takes 8 and leaves 12, which are
            // three full lines.
            s.remaining = std::max<std::int64_t>(n, 4) - std::max<std::int64_t>(take, 4);
            return result;
        }
        // A pointer-table card. Its length is checked before anything is sized by it:
        // a damaged length word must not make the reader ask for gigabytes.
        if (-n > 64) return read_error(s, platform::kIoBadUnformatted, "GREC73");
        // At least four places, because the first line carries four values even when the declared
        // length is shorter.
        std::vector<double> v(static_cast<std::size_t>(std::max<std::int64_t>(-n, 4)), 0.0);
        for (int i = 0; i < 4; ++i) v[static_cast<std::size_t>(i)] = real_of(line.w64[static_cast<std::size_t>(i)]);
        if (n < -4) {
            std::vector<Word64> rest(static_cast<std::size_t>(-n - 4));
            const std::int32_t st = read_long_words<Word64>(s, std::span<Word64>(rest));
            if (st != 0) return read_error(s, st, "GREC73");
            for (std::size_t i = 0; i < rest.size(); ++i) v[4 + i] = real_of(rest[i]);
        }
        std::int64_t code = 0;
        std::array<std::int32_t, 3> itab{};
        // The short form has no code of its own: lengths -1, -2 and -3 stand for codes 0, 1 and 2,
        // and the table sizes are words 2 and 3. In the long form word 2 is the code, its last
        // digit the number of references, and the sizes start at word 3.
        if (n >= -3) {
            code = -1 - n;
            itab = {round_half_away32(v[1]), round_half_away32(v[2]), 0};
        } else {
            code = round_half_away(v[1]);
            const std::int64_t nref = code % 10;
            itab = {round_half_away32(v[2]), round_half_away32(v[3]), v.size() > 4 ? round_half_away32(v[4]) : 0};
            // The declared precision goes to a direct-access output, where the copy
            // takes it as the group's precision. An interface-file output keeps the
            // number width of what is on it: that width changes only with the FORMAT
            // cards written to the file (PTAB73 writes the FORMAT24 that follows a
            // double-precision declaration), or its reader would meet the declaration
            // and the records in a width it is not at.
            ResultFileSlot* out = current_output_slot();
            const bool direct_output = out != nullptr && out->is(kKindVeblan);
            // A damaged (negative) code gives no precision word: the index stays in the card.
            if (nref >= 0 && static_cast<std::int64_t>(v.size()) > nref + 2) {
                // The precision follows the sizes: with two references it is index 4, the fifth
                // word. At 24 the hundreds of the code are replaced by 2, so that code 12 becomes
                // 212.
                const std::int64_t prec = round_half_away(v[static_cast<std::size_t>(nref + 2)]);
                if (direct_output) out->precision = prec;
                if (prec == 24) code = code % 100 + 200;
            } else if (direct_output && out != &s) {
                out->precision = s.precision;
            }
        }
        // A table larger than the file can hold records for is a damaged declaration.
        std::int64_t entries = 1;
        // Sizes of zero or below count as one. The product is cut back after each factor, so that
        // a large value does not grow with the next one; one entry above the maximum is kept to
        // show that it was exceeded.
        for (const std::int32_t d : itab) entries = std::min<std::int64_t>(entries * std::max(d, 1), kMaxTableEntries + 1);
        if (entries > interface_table_limit(s)) {
            return damaged_card(s, "     Pointer table beyond what the file can hold. IDGR: " + name + " ITAB:" +
                                       fi(itab[0], 12) + fi(itab[1], 12) + fi(itab[2], 12));
        }
        std::int32_t ierr = 0;
        // With no output file the declaration is only consumed.
        if (current_output_slot() != nullptr) PTAB73(name, itab, static_cast<std::int32_t>(code), ierr);
        // Only a negative status ends the read. After any other the loop goes on to the next card:
        // a declaration is not handed to the caller as a record.
        if (ierr < 0) {
            error_return("GREC73", ierr);
            return ierr;
        }
    }
    return -7301;
}

}  // namespace

template <typename W>
std::int32_t read_interface_record(ResultFileSlot& s, std::span<char> dgname, std::int32_t& nw, std::span<W> buf,
                                   std::int32_t maxbuf) {
    // The reader's boundary: whatever the file holds, memory running out ends the read
    // with the damaged-file status, not the program.
    try {
        return read_card<W>(s, dgname, nw, buf, maxbuf);
    } catch (const std::bad_alloc&) {
        // The card may have set the length before the memory ran out; no words are to be taken
        // from a failed read.
        nw = 0;
        return damaged_card(s, "     Not enough memory for a card of the file.");
    }
}

template <typename W>
std::int32_t continue_interface_read(ResultFileSlot& s, std::string_view idgr, std::int32_t& nw, std::int32_t ipos,
                                     std::span<W> rec, std::int32_t& nwr, std::int32_t irec, std::int32_t status,
                                     std::string_view routine) {
    std::int32_t ierr = status;
    // On entry nwr is the room in rec, and the smaller of it and the span counts. When text or a
    // card of lines is cut for want of room, nwr goes back as the number of words stored.
    const std::int32_t cap = std::max<std::int32_t>(0, std::min<std::int32_t>(nwr, static_cast<std::int32_t>(rec.size())));
    if (irec == 4) {
        if constexpr (sizeof(W) == 8) {
            return impossible_type(idgr, routine);
        } else {
            std::int64_t i = 1;
            for (std::int64_t j = s.next_line; j > 0 && j <= s.last_line; ++j) {
                // Lines are packed here at 72 characters, which take 19 words, so i + 18 is the
                // last word needed. The test comes before the read, and the line stays on the file
                // for the next call.
                if (i + 18 > cap) {
                    nwr = static_cast<std::int32_t>(i - 1);
                    s.next_line = j;
                    return 7304;
                }
                std::string text;
                const std::int32_t st = read_text(s, text);
                if (st != 0) return read_error(s, st, routine);
                if (trace_level() >= 1) print_line("     " + text);
                const std::int64_t used = pack_line<W>(text, 72, rec, i - 1);
                // Added to the caller's count, so nw must hold the words of the record read so
                // far.
                nw += static_cast<std::int32_t>(used);
                i += used;
                s.next_line = j + 1;
            }
            s.next_line = 0;
            s.last_line = 0;
            return ierr;
        }
    }
    if (irec >= 2) {
        std::int64_t i = 1;
        for (;;) {
            const std::int64_t last = i + 3;
            // The room is tested before the line is read, so no line is taken from the file
            // without a place for it.
            if (last > cap) {
                nwr = static_cast<std::int32_t>(i - 1);
                s.skip_continuation = true;
                return 7304;
            }
            CardLine c;
            const std::int32_t st = read_line(s, c);
            if (st == platform::kIoEnd && i > 1) return ierr;
            if (st != 0) return read_error(s, st, routine);
            // The values are stored before the name is looked at. When the line turns out to be
            // the next card, its values lie in rec behind the record, and nw, which was not
            // raised, tells where the record ends.
            for (int k = 0; k < 4; ++k) rec[static_cast<std::size_t>(i - 1 + k)] = line_word<W>(c, k);
            if (trimmed(c.name).empty()) {
                // The position of the last word within the whole record, not within rec: with ipos
                // 6, the first line gives 6 + 4 - 1 = 9.
                nw = static_cast<std::int32_t>(ipos + last - 1);
                i += 4;
                continue;
            }
            s.pending_name = c.name;
            s.pending = c.w32;
            s.pending_double = c.w64;
            s.skip_continuation = false;
            // The first line read was already another card, so the record had no more lines; 7332
            // says so. The card itself is kept as pending and is not lost.
            return i == 1 ? 7332 : ierr;
        }
    }
    // Long records.
    const std::int64_t lenrec = s.remaining;
    if (formatted(s)) {
        // A part of the record can only be taken in whole lines of four, so less room than that is
        // refused, unless all that remains fits: three words left fit into room for three.
        if (lenrec > cap && cap < 4) {
            if (trace_level() >= 1) {
                print_line("     Record is too long to fit in record array.");
                print_line("     IDGR: " + name8(idgr) + " NWR: " + fi(lenrec, 6) + " NREC:" + fi(cap, 6) + " LENREC:" +
                           fi(s.record_size, 6));
            }
            error_return(routine, -7304);
            return -7304;
        }
        std::int64_t n = lenrec;
        if (lenrec > cap) {
            ierr = 7304;
            n = (cap / 4) * 4;
        }
        const std::int32_t st = read_long_words<W>(s, rec.first(static_cast<std::size_t>(n)));
        if (st != 0) return read_error(s, st, routine);
        // What is still on the file after this call; at 0 the record is complete. Unlike the text
        // branch, nw is here the number of words of this call alone.
        s.remaining = lenrec - n;
        nw = static_cast<std::int32_t>(n);
        return ierr;
    }
    std::int64_t i = 0;
    std::int64_t left = lenrec;
    std::vector<Word32> w32;
    std::vector<Word64> w64;
    while (left > 0) {
        const std::int32_t st = read_piece(s, w32, w64);
        if (st != 0) return read_error(s, st, routine);
        const std::int64_t got = static_cast<std::int64_t>(w32.size());
        if (got == 0 || got > left) return read_error(s, platform::kIoBadUnformatted, routine);
        if (i + got > cap) {
            // The piece does not fit: step back over it for the next call.
            platform::backspace_unit(unit_of(s));
            // Not even one piece fits. The file stands before it again and the remaining count is
            // unchanged, so the record can still be read with more room.
            if (i == 0) {
                error_return(routine, -7304);
                return -7304;
            }
            s.remaining = left;
            nw = static_cast<std::int32_t>(i);
            return 7304;
        }
        for (std::int64_t k = 0; k < got; ++k) {
            if constexpr (sizeof(W) == 4) {
                rec[static_cast<std::size_t>(i + k)] = w32[static_cast<std::size_t>(k)];
            } else {
                rec[static_cast<std::size_t>(i + k)] = w64[static_cast<std::size_t>(k)];
            }
        }
        i += got;
        left -= got;
    }
    s.remaining = 0;
    nw = static_cast<std::int32_t>(i);
    return ierr;
}

template <typename W>
std::int32_t continue_interface_write(ResultFileSlot& s, std::string_view idgr, std::int32_t nw, std::span<const W> rec,
                                      std::int32_t& nwr, std::string_view routine) {
    std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
    if (!formatted(s) && same_name(idgr, "IRECSIZE")) {
        return impossible_type(idgr, routine);
    }
    LDGR73(idgr, ind, nref, irec, status);
    // For a continued write 7309 and 7331 are no errors. A group answered with 7331 is treated as
    // type 0 here too, as in read_card.
    std::int32_t ierr = (status == 7309 || status == 7331) ? 0 : status;
    if (status == 7331) irec = 0;
    const std::int64_t cap = std::min<std::int64_t>(nwr, static_cast<std::int64_t>(rec.size()));
    if (irec == 4) {
        if constexpr (sizeof(W) == 8) {
            return impossible_type(idgr, routine);
        } else {
            std::int64_t i = 1;
            for (std::int64_t j = s.next_line; j > 0 && j <= s.last_line; ++j) {
                // The window runs from word i over at most 21 words, the longest packed line, and
                // ends with the buffer: with room for 25 words and i = 20 it has 6.
                const std::int64_t count = std::max<std::int64_t>(0, std::min<std::int64_t>(cap, i + 20) - (i - 1));
                const std::span<const Word32> piece = rec.subspan(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(count));
                std::string text;
                std::int64_t nchar = 0;
                const std::int64_t used = unpack_text(piece, text, nchar);
                if (used == 0) break;
                const std::int32_t io = write_text_line(s, text, true);
                if (io != 0) return write_error(s, io, routine);
                i += used;
                // The size of the next line is not known yet, so that of the line just written
                // stands for it. If it would run past the buffer, the call ends with the words
                // used in nwr and the next line noted in the slot.
                if (j < s.last_line && i + used - 1 > cap) {
                    nwr = static_cast<std::int32_t>(i - 1);
                    s.next_line = j + 1;
                    return 7304;
                }
            }
            s.next_line = 0;
            s.last_line = 0;
            return ierr;
        }
    }
    std::int64_t n = std::min<std::int64_t>(nw, static_cast<std::int64_t>(rec.size()));
    if (formatted(s)) {
        if (nw >= nwr) {
            ierr = 7304;
            // Cut to whole lines, so that the next call starts on a new line without a gap: room
            // for 10 words writes 8, and nwr tells the caller so.
            n = (nwr / 4) * 4;
            nwr = static_cast<std::int32_t>(n);
        }
        const std::int32_t io = write_lines<W>(s, rec.first(static_cast<std::size_t>(std::max<std::int64_t>(n, 0))));
        if (io != 0) return write_error(s, io, routine);
        return ierr;
    }
    if (irec >= 2) {
        if (nw > nwr) {
            ierr = 7304;
            n = (nwr / 4) * 4;
            nwr = static_cast<std::int32_t>(n);
        }
        const std::int32_t io = write_lines<W>(s, rec.first(static_cast<std::size_t>(std::max<std::int64_t>(n, 0))));
        if (io != 0) return write_error(s, io, routine);
        return ierr;
    }
    if (nw > nwr) {
        ierr = 7304;
        const std::int64_t size = s.record_size > 0 ? s.record_size : nwr;
        // Cut to whole pieces of the record size, so that a short piece does not come in the
        // middle of the record: 250 words at a size of 100 write 200. If the buffer is smaller
        // than one piece, nothing is written and nwr is 0.
        n = (nwr / size) * size;
        nwr = static_cast<std::int32_t>(n);
    }
    const std::int32_t io = write_long_rest<W>(s, rec.first(static_cast<std::size_t>(std::max<std::int64_t>(n, 0))));
    if (io != 0) return write_error(s, io, routine);
    return ierr;
}

// The template bodies stand in this source file, so other sources can link only the word types
// instantiated here; a further type needs its own lines.
template std::int32_t write_interface_record<Word32>(ResultFileSlot&, std::string_view, std::int32_t, std::span<const Word32>, std::int32_t, std::string_view);
template std::int32_t write_interface_record<Word64>(ResultFileSlot&, std::string_view, std::int32_t, std::span<const Word64>, std::int32_t, std::string_view);
template std::int32_t read_interface_record<Word32>(ResultFileSlot&, std::span<char>, std::int32_t&, std::span<Word32>, std::int32_t);
template std::int32_t read_interface_record<Word64>(ResultFileSlot&, std::span<char>, std::int32_t&, std::span<Word64>, std::int32_t);
template std::int32_t continue_interface_read<Word32>(ResultFileSlot&, std::string_view, std::int32_t&, std::int32_t, std::span<Word32>, std::int32_t&, std::int32_t, std::int32_t, std::string_view);
template std::int32_t continue_interface_read<Word64>(ResultFileSlot&, std::string_view, std::int32_t&, std::int32_t, std::span<Word64>, std::int32_t&, std::int32_t, std::int32_t, std::string_view);
template std::int32_t continue_interface_write<Word32>(ResultFileSlot&, std::string_view, std::int32_t, std::span<const Word32>, std::int32_t&, std::string_view);
template std::int32_t continue_interface_write<Word64>(ResultFileSlot&, std::string_view, std::int32_t, std::span<const Word64>, std::int32_t&, std::string_view);

}  // namespace femdb

using namespace femdb;

// Reads the next record of the current input file, whatever its kind: cards through
// read_interface_record, a direct-access file through its sequential read. For any other kind, or
// without an input file, only the status -7308 is set, and the name, length and buffer stay as
// they were.
void GREC73(std::span<char> DGNAME, std::int32_t& NW, std::span<Word32> BUF, std::int32_t MAXBUF, std::int32_t& IERR) {
    IERR = 0;
    ResultFileSlot* in = current_input_slot();
    if (in != nullptr && (in->is(kKindFormatted) || in->is(kKindUnformatted))) {
        IERR = read_interface_record<Word32>(*in, DGNAME, NW, BUF, MAXBUF);
        // The end of the data is an expected answer and is not reported as an error; other
        // negative statuses are. Positive ones, such as 7304 for a record that was cut, go to the
        // caller as they are.
        if (IERR < 0 && IERR != -7301) error_return("GREC73", IERR);
        return;
    }
    if (in != nullptr && in->is(kKindVeblan)) {
        read_result_file_sequential(std::string_view(DGNAME.data(), DGNAME.size()), NW, BUF, MAXBUF, IERR);
        return;
    }
    IERR = -7308;
    // Without an input file eleven blanks take the place of the kind, as there is no slot to ask
    // for it.
    print_line("     Impossible file type for operation. " + (in != nullptr ? in->kind : std::string(11, ' ')));
    error_return("GREC73", IERR);
}
