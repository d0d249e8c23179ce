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

void put_at(std::span<char> line, std::int32_t col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t pos = static_cast<std::size_t>(col - 1) + i;
        if (col < 1 || pos >= line.size()) break;
        line[pos] = text[i];
    }
}

std::string_view line_of(std::span<const std::string_view> lines, std::int32_t i) {
    return static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)]
                                                      : std::string_view{};
}

// Replaces the count of one heading block in the heading size; stops when the page
// could no longer hold the headings.
void change_heading_size(std::string_view routine, std::int32_t old_count, std::int32_t n) {
    PrintState& s = st();
    s.heading_size = s.heading_size - old_count + n;
    if (s.heading_size >= s.page_length) PRTUSE(routine, kPageTooSmall, s.heading_size);
}

}  // namespace

void MAIHDG(std::span<const std::string_view> lines, std::int32_t n, bool reset) {
    PrintState& s = st();
    if (s.print_unit == 0) PRTUSE("MAIHDG", kBadUnit, s.print_unit);
    for (auto& line : s.main_lines) line.fill(' ');
    if (n > PrintState::kMaxMainLines) PRTUSE("MAIHDG", "TOO MANY LINES IN MAIN HEADING", n);
    n = std::max(n, 0);
    change_heading_size("MAIHDG", s.main_count, n);
    s.main_count = n;
    const std::int32_t w = heading_width();
    const bool narrow = w == kNarrowWidth;
    const std::int32_t room = narrow ? 48 : w - 50;
    const std::int32_t column = narrow ? 19 : 36;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string_view text = services::trim_trailing(line_of(lines, i));
        const auto length = static_cast<std::int32_t>(text.size());
        if (length > room) PRTUSE("MAIHDG", "MAIN HEADING LINE TOO LONG", length);
        put_at(s.main_lines[static_cast<std::size_t>(i)], column, text);
    }
    if (n > 0) {
        auto& first = s.main_lines[0];
        put_at(first, w - 11, "PAGE: ");
        if (!narrow) {
            put_at(first, 1, "DATE: ");
            put_at(first, 19, "TIME: ");
        }
    }
    if (reset) s.page_number = 0;
}

void SUBHDG(std::span<const std::string_view> lines, std::int32_t n, bool reset) {
    PrintState& s = st();
    if (s.print_unit == 0) PRTUSE("SUBHDG", kBadUnit, s.print_unit);
    for (auto& line : s.sub_lines) line.fill(' ');
    if (n > PrintState::kMaxSubLines) PRTUSE("SUBHDG", "TOO MANY LINES IN SUB HEADING", n);
    n = std::max(n, 0);
    change_heading_size("SUBHDG", s.sub_count, n);
    s.sub_count = n;
    const std::int32_t w = heading_width();
    const bool narrow = w == kNarrowWidth;
    const std::int32_t room = narrow ? 44 : w - 54;
    const std::int32_t column = narrow ? 19 : 36;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string_view text = services::trim_trailing(line_of(lines, i));
        const auto length = static_cast<std::int32_t>(text.size());
        if (length > room) PRTUSE("SUBHDG", "SUB HEADING LINE IS TOO LONG", length);
        put_at(s.sub_lines[static_cast<std::size_t>(i)], column, text);
    }
    if (n > 0) put_at(s.sub_lines[static_cast<std::size_t>(n - 1)], w - 15, "SUB PAGE: ");
    if (reset) s.sub_page_number = 0;
}

void TABHDG(std::span<const std::string_view> lines, std::int32_t n) {
    PrintState& s = st();
    if (s.print_unit == 0) PRTUSE("TABHDG", kBadUnit, s.print_unit);
    for (auto& line : s.table_lines) line.fill(' ');
    if (n > PrintState::kMaxTableLines) PRTUSE("TABHDG", "TOO MANY LINES IN TABLE HEADING", n);
    n = std::max(n, 0);
    change_heading_size("TABHDG", s.table_count, n);
    s.table_count = n;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string_view text = services::trim_trailing(line_of(lines, i));
        const auto length = static_cast<std::int32_t>(text.size());
        if (length > s.line_width) PRTUSE("TABHDG", "TABLE HEADING LINE TOO LONG", length);
        put_at(s.table_lines[static_cast<std::size_t>(i)], 1, text);
    }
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
    put_at(line, 10, fixed(system_name, 8));
    put_at(line, 19, fixed(program_name, 9));
    put_at(line, 29, fixed(version, 7));
    put_at(line, 37, fixed(version_date, 11));
    id.lines[0] = line;
    id.lines[1] = std::string(60, ' ');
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
