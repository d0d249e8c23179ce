// graphics/drivers/svg/svg_format.cpp
//
// The characters of an SVG document: the line buffer and its conditional breaks,
// the number and colour formats, character references, and the document's opening
// and closing.
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/drivers/svg/svg_state.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// Turns pieces of a document into characters. The writers end in put, which appends to the buffer
// in svg::state(); SVGFLU hands that buffer to ZGWRIT when it is full, after the document's
// opening and after its closing. The length of the current line is counted apart from the buffer,
// so conditional breaks still work across a flush. The opening reads paper size, title and
// background from the same state, which must therefore be set before it runs.
constexpr std::string_view kSystemIdentifier = "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd";
constexpr std::string_view kNamespace = "http://www.w3.org/2000/svg";

// Hands the buffer over at 280 characters, wherever that falls in a line. In silent mode nothing
// is stored and the line length stands still.
void put(std::int32_t c) {
    SvgDriverState& d = svg::state();
    if (d.silent) return;
    d.line.push_back(c & 255);
    d.line_length = c == '\n' ? 0 : d.line_length + 1;
    if (static_cast<std::int32_t>(d.line.size()) >= kSvgLineBuffer) SVGFLU();
}

void put_text(std::string_view text) {
    for (char c : text) put(static_cast<unsigned char>(c));
}

}  // namespace

// A "^" at the start of a line writes nothing, so "^^" gives one line feed and no blank line. Text
// that must keep a real "^" goes through put_text or text_character.
void SVGSTR(std::string_view literal) {
    for (char c : literal) {
        if (c == '^') {
            if (svg::state().line_length > 0) put('\n');
        } else {
            put(static_cast<unsigned char>(c));
        }
    }
}

void SVGINT(std::int64_t value, bool blank) {
    put_text(std::to_string(value));
    if (blank) put(' ');
}

void SVGREA(double value, std::int32_t decimals) { put_text(svg::real_text(value, decimals)); }

void SVGCOL(std::int32_t index) {
    svg::colour_value(index);
    put('"');
}

void SVGCHR(std::int32_t code) {
    put_text("&#");
    SVGINT(code, false);
    put(';');
}

void SVGFLU() {
    SvgDriverState& d = svg::state();
    if (d.line.empty()) return;
    // ZGWRIT answers the count; a failed write is latched in the handle's entry and
    // reported when the file is closed.
    if (!d.silent) ZGWRIT(d.handle, d.line, static_cast<std::int32_t>(d.line.size()));
    // The line length is left as it is, because a hand-over is not a line break.
    d.line.clear();
}

namespace svg {

// An index outside 0 to 255 takes colour 1. The masks keep two hexadecimal digits a part, so the
// text has 8 characters and fits.
void colour_value(std::int32_t index) {
    const SvgDriverState& d = svg::state();
    const auto& c = d.colours[static_cast<std::size_t>(index >= 0 && index <= 255 ? index : 1)];
    char text[16];
    std::snprintf(text, sizeof text, "\"#%02x%02x%02x", c[0] & 255, c[1] & 255, c[2] & 255);
    put_text(text);
}

// Adds half a unit of the last decimal, then cuts digits off: 2.96 with one decimal becomes 3.01,
// whole part 3, digit 0 dropped, text "3". The whole part must fit 64 bits.
std::string real_text(double value, std::int32_t decimals) {
    decimals = decimals < 1 ? 1 : decimals > 3 ? 3 : decimals;
    std::string out;
    if (value < 0.0) out.push_back('-');
    const double half = decimals == 1 ? 0.05 : decimals == 2 ? 0.005 : 0.0005;
    double magnitude = std::fabs(value) + half;
    const double whole = std::floor(magnitude);
    out += std::to_string(static_cast<std::int64_t>(whole));
    double rest = magnitude - whole;
    std::string digits;
    for (std::int32_t i = 0; i < decimals; ++i) {
        rest *= 10.0;
        const double digit = std::floor(rest);
        digits.push_back(static_cast<char>('0' + static_cast<int>(digit)));
        rest -= digit;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) out += "." + digits;
    return out;
}

void text_character(std::int32_t code) {
    if (code < 32) put(' ');
    else if (code > 126 || code == '"' || code == '&' || code == '<' || code == '>') SVGCHR(code);
    else put(code);
}

void soft_break(std::int32_t limit) {
    if (svg::state().line_length > limit) put('\n');
}

void document_opening() {
    SvgDriverState& d = svg::state();
    SVGSTR("<?xml version=\"1.0\" standalone=\"no\"?>^");
    SVGSTR("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"^  \"");
    put_text(kSystemIdentifier);
    SVGSTR("\">^");
    SVGSTR("<svg width=\"");
    SVGINT(d.paper_width, false);
    SVGSTR("mm\" height=\"");
    SVGINT(d.paper_height, false);
    SVGSTR("mm\" version=\"1.1\"^");
    // A width ratio of 1.5 gives 12286.5 and so 12287 units.
    const std::int64_t width = std::llround(std::floor(d.width_ratio * kSvgUnits + 0.5));
    SVGSTR("     viewBox=\"0 0 ");
    SVGINT(width, true);
    SVGINT(d.device_height, false);
    SVGSTR("\" preserveAspectRatio=\"none\"^");
    SVGSTR("     xmlns=\"");
    put_text(kNamespace);
    SVGSTR("\">^");
    SVGSTR("<title>");
    for (char c : services::trim_trailing(d.title)) {
        if (c == '^') SVGSTR("^");
        else text_character(static_cast<unsigned char>(c));
    }
    SVGSTR("</title>^");
    if (d.background >= 0) {
        SVGSTR("<rect x=\"0\" y=\"0\" width=\"");
        SVGINT(width, false);
        SVGSTR("\" height=\"");
        SVGINT(d.device_height, false);
        SVGSTR("\" fill=");
        SVGCOL(d.background);
        SVGSTR(" />^");
    }
    SVGSTR("^");
    SVGFLU();
}

void document_closing() {
    SVGSTR("^");
    SVGSTR("</svg>^");
    SVGFLU();
}

}  // namespace svg
