// services/messages/message_templates.cpp
//
// "$" fields of the message buffer and the routines that fill them, the free-format
// appenders, MSGGET and MSGOPR.
//
// The field search runs through the lines in use only: positions of lines beyond
// the line count still hold the text of earlier messages, and a stale field there
// would swallow a value that belongs appended to the current message.
#include "services/messages/message_templates.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/edits/fortran_edits.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_internal.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// Character at buffer position p (1-based, line after line).
char& at(MsgBuffer& b, std::int32_t p) {
    return b.lines[static_cast<std::size_t>((p - 1) / MsgBuffer::kLineWidth)]
                  [static_cast<std::size_t>((p - 1) % MsgBuffer::kLineWidth)];
}

bool is_format_char(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

struct Field {
    std::int32_t start = 0;  // buffer position of the first character
    std::int32_t width = 0;
    std::int32_t decimals = 0;
    char letter = ' ';       // ' ' when no field was found
};

Field next_field() {
    Field f;
    std::int32_t line = 0, column = 0;
    FINDLC(line, column, f.width, f.decimals, f.letter);
    if (f.letter != ' ') f.start = (line - 1) * MsgBuffer::kLineWidth + column;
    return f;
}

// Writes the characters into the field's positions (the text has the field's width).
void put_field(const Field& f, std::string_view text) {
    MsgBuffer& b = services::msg_buffer();
    for (std::int32_t i = 0; i < f.width; ++i) {
        at(b, f.start + i) = i < static_cast<std::int32_t>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
    }
}

void star_field(const Field& f) { put_field(f, std::string(static_cast<std::size_t>(f.width), '*')); }

// Writes a real value with the field's edit; stars when it does not fit or fails.
void put_real(const Field& f, double value) {
    if (f.letter == 'I' || f.width > 99 || f.decimals > 99) {
        star_field(f);
        return;
    }
    std::string text(static_cast<std::size_t>(f.width), ' ');
    bool ok = false;
    switch (f.letter) {
        case 'E': ok = platform::edit_e(text, value, f.decimals, 1); break;
        case 'F': ok = platform::edit_f(text, value, f.decimals); break;
        case 'G': ok = platform::edit_g(text, value, f.decimals); break;
        default: break;
    }
    if (!ok) {
        star_field(f);
        return;
    }
    put_field(f, text);
}

}  // namespace

void FINDLC(std::int32_t& line, std::int32_t& column, std::int32_t& width, std::int32_t& decimals,
            char& letter) {
    MsgBuffer& b = services::msg_buffer();
    if (b.search_position == 0) b.search_position = 1;
    const std::int32_t limit = std::min(b.line_count * MsgBuffer::kLineWidth, MsgBuffer::kBufferSize);
    letter = ' ';
    for (std::int32_t p = std::max(b.search_position, 1); p <= limit; ++p) {
        const char c = at(b, p);
        std::int32_t start = p;
        std::int32_t q = p;  // the format character, when there is one
        if (c == '$') {
            while (q <= limit && at(b, q) == '$') ++q;
            if (q > limit || !is_format_char(at(b, q))) {
                line = (start - 1) / MsgBuffer::kLineWidth + 1;
                column = (start - 1) % MsgBuffer::kLineWidth + 1;
                width = q - start;
                decimals = 0;
                letter = 'I';
                b.search_position = q;
                return;
            }
        } else if (!is_format_char(c) || p >= limit || at(b, p + 1) != '$') {
            if (is_format_char(c) && p >= limit) break;
            continue;
        }
        // A format character followed by a run of "$".
        const char format = at(b, q);
        std::int32_t r = q + 1;
        while (r <= limit && at(b, r) == '$') ++r;
        line = (start - 1) / MsgBuffer::kLineWidth + 1;
        column = (start - 1) % MsgBuffer::kLineWidth + 1;
        width = r - start;
        decimals = r - (q + 1);
        letter = format == '.' ? 'F' : format;
        b.search_position = r;
        if (r <= limit && is_format_char(at(b, r))) {
            MSGERR("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
        }
        return;
    }
    services::report_nonfatal("FINDLC", "$$ FIELD NOT FOUND, J=", b.search_position);
    letter = ' ';
}

void MSITXT(std::string_view text) {
    const Field f = next_field();
    const std::string_view t = services::trim_trailing(text);
    if (f.letter == ' ') {
        MSGADD(1, t);
    } else if (static_cast<std::int32_t>(t.size()) <= f.width) {
        put_field(f, t);
    } else {
        star_field(f);
    }
}

void MSIINT(std::int32_t value) {
    const Field f = next_field();
    if (f.letter == ' ') {
        MSGINT(1, value);
        return;
    }
    put_field(f, platform::edit_i(value, f.width));
}

void MSIREA(float value) {
    const Field f = next_field();
    if (f.letter == ' ') {
        MSILFT(1, value, "Pretty", 0);
        return;
    }
    put_real(f, static_cast<double>(value));
}

void MSIDBL(double value) {
    const Field f = next_field();
    if (f.letter == ' ') {
        MSIDLF(1, value, "Pretty", 0);
        return;
    }
    put_real(f, value);
}

namespace {

// Adds a number, left-justified in at most 30 characters by the converter, to the
// current message line after nblanks blanks.
template <typename Convert>
void add_left_justified(std::int32_t nblanks, Convert&& convert) {
    MSGICK(1);
    std::string text(30, ' ');
    std::int32_t length = 0;
    convert(text, length);
    MSGADD(nblanks, std::string_view(text).substr(0, static_cast<std::size_t>(std::clamp(length, 0, 30))));
}

}  // namespace

void MSILFT(std::int32_t nblanks, float value, std::string_view format, std::int32_t digits) {
    add_left_justified(nblanks, [&](std::string& text, std::int32_t& length) {
        REATXT(value, "Left", format, digits, text, 30, length);
    });
}

void MSIDLF(std::int32_t nblanks, double value, std::string_view format, std::int32_t digits) {
    add_left_justified(nblanks, [&](std::string& text, std::int32_t& length) {
        DBLTXT(value, "Left", format, digits, text, 30, length);
    });
}

void MSGGET(std::span<char> text, std::int32_t& length) {
    MsgBuffer& b = services::msg_buffer();
    if (b.line_count == 0) {
        services::blank(text);
        length = -1;
        return;
    }
    const std::string_view first(b.lines[0].data(), b.lines[0].size());
    services::copy_padded(text, first);
    length = services::trimmed_length(first);
    for (std::int32_t i = 1; i < b.line_count; ++i) {
        b.lines[static_cast<std::size_t>(i - 1)] = b.lines[static_cast<std::size_t>(i)];
    }
    --b.line_count;
    b.search_position = std::max(b.search_position - MsgBuffer::kLineWidth, 1);
}

void MSGOPR(std::int32_t error_number) {
    MsgBuffer& b = services::msg_buffer();
    if (b.line_count >= MsgBuffer::kMaxLines) {
        services::report_nonfatal("MSGOPR", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", b.line_count);
        services::empty_buffer();
    }
    std::string text(80, ' ');
    FIOERR(error_number, text);
    MSGPUT(text);
}
