// services/print/print_headings.cpp
//
// Heading blocks of the printed pages and the identification block of PRIDNT. See
// print_headings.hpp.
#include "services/print/print_headings.hpp"

#include <algorithm>
#include <string>

#include "services/print/print_module.hpp"
#include "services/print/print_table_state.hpp"
#include "services/utility/text_trim.hpp"

namespace {

constexpr std::string_view kBadUnit = "IMPERMISSIBLE FORTRAN UNIT NO.";
constexpr std::string_view kPageTooSmall = "PAGE SIZE LESS THAN HEADING SIZE";
constexpr std::int32_t kNarrowWidth = 79;

PrintState& st() { return services::print_state(); }

std::int32_t heading_width() { return st().width_class == 3 ? 131 : st().line_width; }

// Columns count from 1, so a text of 9 characters at column 19 fills indexes 18 to 26. A column
// below 1 writes nothing, and text past the end of the line is dropped.
void put_at(std::span<char> line, std::int32_t col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t pos = static_cast<std::size_t>(col - 1) + i;
        if (col < 1 || pos >= line.size()) break;
        line[pos] = text[i];
    }
}

// A count larger than the lines supplied is allowed: each missing line reads as empty and becomes
// a blank heading line.
std::string_view line_of(std::span<const std::string_view> lines, std::int32_t i) {
    return static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)]
                                                      : std::string_view{};
}

// Replaces the count of one heading block in the heading size; stops when the page
// could no longer hold the headings.
void change_heading_size(std::string_view routine, std::int32_t old_count, std::int32_t n) {
    PrintState& s = st();
    // With heading size 7, an old count of 2 and 4 new lines give 9, which needs a page length of
    // at least 10 because an equal size is refused too.
    s.heading_size = s.heading_size - old_count + n;
    if (s.heading_size >= s.page_length) PRTUSE(routine, kPageTooSmall, s.heading_size);
}

// The routine that sets a heading block and its two misuse texts.
struct HeadingKind {
    std::string_view routine;
    std::string_view too_many;
    std::string_view too_long;
};

// Sets a heading block afresh from the lines: checks the unit and the count, clears the
// block, counts it in the heading size and places each line (at most room characters)
// at the column. A layout without room (a destination narrower than the heading's
// column) takes empty lines only. Answers the count of lines now in the block.
template <typename Block>
std::int32_t place_heading(const HeadingKind& kind, Block& block, std::int32_t& count,
                           std::span<const std::string_view> lines, std::int32_t n, std::int32_t room,
                           std::int32_t column) {
    PrintState& s = st();
    if (s.print_unit == 0) PRTUSE(kind.routine, kBadUnit, s.print_unit);
    // The whole block is cleared, not just n lines, so no text, date or page number of an earlier
    // heading survives.
    for (auto& line : block) line.fill(' ');
    if (n > static_cast<std::int32_t>(block.size())) PRTUSE(kind.routine, kind.too_many, n);
    n = std::max(n, 0);
    // A line width of 40 makes w - 50 negative; raised to 0, it still lets blank lines through,
    // since their trimmed length is 0.
    room = std::max(room, 0);
    // This must run before count changes, as it takes the old count out of the heading size.
    change_heading_size(kind.routine, count, n);
    count = n;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string_view text = services::trim_trailing(line_of(lines, i));
        const auto length = static_cast<std::int32_t>(text.size());
        if (length > room) PRTUSE(kind.routine, kind.too_long, length);
        put_at(block[static_cast<std::size_t>(i)], column, text);
    }
    return n;
}

}  // namespace

void MAIHDG(std::span<const std::string_view> lines, std::int32_t n, bool reset) {
    PrintState& s = st();
    const std::int32_t w = heading_width();
    const bool narrow = w == kNarrowWidth;
    // At w = 131 the room is 81 characters, columns 36 to 116, which leaves the columns before for
    // date and time and those after for the page number.
    n = place_heading({"MAIHDG", "TOO MANY LINES IN MAIN HEADING", "MAIN HEADING LINE TOO LONG"},
                      s.main_lines, s.main_count, lines, n, narrow ? 48 : w - 50, narrow ? 19 : 36);
    if (n > 0) {
        auto& first = s.main_lines[0];
        // The label goes in columns 120 to 125 at w = 131; the page change later writes a
        // six-column number from 125, over the label's final blank.
        put_at(first, w - 11, "PAGE: ");
        if (!narrow) {
            put_at(first, 1, "DATE: ");
            put_at(first, 19, "TIME: ");
        }
    }
    // A page change adds 1 before printing, so the next page with a main heading is number 1.
    if (reset) s.page_number = 0;
}

void SUBHDG(std::span<const std::string_view> lines, std::int32_t n, bool reset) {
    PrintState& s = st();
    const std::int32_t w = heading_width();
    const bool narrow = w == kNarrowWidth;
    n = place_heading({"SUBHDG", "TOO MANY LINES IN SUB HEADING", "SUB HEADING LINE IS TOO LONG"},
                      s.sub_lines, s.sub_count, lines, n, narrow ? 44 : w - 54, narrow ? 19 : 36);
    // The label belongs on the last line of the block because the page change writes the sub-page
    // number there.
    if (n > 0) put_at(s.sub_lines[static_cast<std::size_t>(n - 1)], w - 15, "SUB PAGE: ");
    if (reset) s.sub_page_number = 0;
}

void TABHDG(std::span<const std::string_view> lines, std::int32_t n) {
    PrintState& s = st();
    place_heading({"TABHDG", "TOO MANY LINES IN TABLE HEADING", "TABLE HEADING LINE TOO LONG"}, s.table_lines,
                  s.table_count, lines, n, s.line_width, 1);
}

void PRIDNT(std::string_view system_name, std::string_view program_name,
            std::string_view subtitle, std::string_view version, std::string_view impl_update,
            std::string_view further_text, std::string_view version_date,
            std::int32_t extra_count, std::span<const std::string_view> extra_lines,
            std::int32_t& status) {
    if (extra_count >= 5) {
        status = 3;
        return;
    }
    status = 0;
    auto fixed = [](std::string_view text, std::size_t width) {
        std::string field(width, ' ');
        services::copy_padded(field, text);
        return field;
    };
    auto& id = services::print_detail::table_state().identification;
    std::string line = fixed("PROGRAM: SSSSSSSS PPPPPPPPP VV.V-VV DD-MMM-YYYY", 60);
    // Each value is padded to the width of its placeholder, so a short name also overwrites the
    // leftover letters: the system name covers columns 10 to 17, the program name 19 to 27.
    put_at(line, 10, fixed(system_name, 8));
    put_at(line, 19, fixed(program_name, 9));
    put_at(line, 29, fixed(version, 7));
    put_at(line, 37, fixed(version_date, 11));
    id.lines[0] = line;
    id.lines[1] = std::string(60, ' ');
    // A negative count is taken as 0. The extras follow the program line and a blank line, so 3
    // extras give a count of 5.
    const std::int32_t extra = std::clamp(extra_count, 0, 4);
    for (std::int32_t i = 0; i < extra; ++i)
        id.lines[static_cast<std::size_t>(i + 2)] = fixed(line_of(extra_lines, i), 60);
    id.count = extra + 2;
    id.program_name = fixed(program_name, 9);
    id.subtitle = fixed(subtitle, 256);
    id.version = fixed(version, 8);
    id.impl_update = fixed(impl_update, 8);
    id.further_text = fixed(further_text, 131);
    id.version_date = fixed(version_date, 11);
}
