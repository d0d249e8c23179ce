// services/print/print_module.cpp
//
// The low-level print module (KELPAS): page state, line writing with paging and the
// page changes of the print file and of the screen. See print_module.hpp.
#include "services/print/print_module.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/print/print_bridge.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"

namespace services {

// One state serves this module and the heading routines; it is made at the first call and lives
// until the program ends, so references to it stay valid even when reset_print_module or PRTSET
// assigns a new value.
PrintState& print_state() {
    static PrintState state;
    return state;
}

void reset_print_module() { print_state() = PrintState{}; }

}  // namespace services

namespace {

constexpr std::string_view kBadUnit = "IMPERMISSIBLE FORTRAN UNIT NO.";
constexpr std::string_view kPageTooSmall = "PAGE SIZE LESS THAN HEADING SIZE";
constexpr std::string_view kLineTooWide = "TOO MANY CHARACTERS PER LINE";
constexpr std::string_view kBadLineFeeds = "IMPERMISSIBLE NO. OF LINFEEDS";
constexpr std::int32_t kMaxNormalWidth = 132;
constexpr std::int32_t kMaxRecordText = 131;  // visible text of a record outside the wide class
constexpr std::int32_t kNarrowHeadingWidth = 79;

PrintState& st() { return services::print_state(); }

// Writes one record to the print unit.
void put_record(std::string_view record) { platform::write_line(st().print_unit, record); }

// Writes a record made of a blank in column 1 and the text.
void put_text_record(std::string_view text) {
    // Column 1 is kept for paging: a page change record holds its character there, so text starts
    // in column 2 and 131 characters of text make a record of 132.
    std::string record;
    record.reserve(text.size() + 1);
    record.push_back(' ');
    record.append(text);
    put_record(record);
}

std::string_view view(const auto& line) { return std::string_view(line.data(), line.size()); }

// The heading width H: 131 in the wide class, else the line width.
std::int32_t heading_width() { return st().width_class == 3 ? kMaxRecordText : st().line_width; }

// Copies text into the line at 1-based column col (cut at the end of the line).
void put_at(std::span<char> line, std::int32_t col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t pos = static_cast<std::size_t>(col - 1) + i;
        if (col < 1 || pos >= line.size()) break;
        line[pos] = text[i];
    }
}

// Writes the page number right-aligned in the six columns h-6 .. h-1.
void put_page_number(std::span<char> line, std::int32_t h, std::int32_t number) {
    put_at(line, h - 6, platform::edit_i(number, 6));
}

// The current date (DD-MON-YYYY) and time (HH:MM:SS).
std::string current_date() {
    std::string date(11, ' ');
    DATSTR(date);
    return date;
}

std::string current_time() {
    std::string time(8, ' ');
    TIMSTR(time);
    return time;
}

// A heading line without its trailing blanks, at least one character, at most limit.
std::string_view trimmed_heading(std::string_view line, std::int32_t limit) {
    std::string_view text = services::trim_trailing(line.substr(0, static_cast<std::size_t>(
                                                                      std::max(limit, 1))));
    // An all-blank line is answered as its first character, so a blank heading line is still shown
    // as a blank.
    if (text.empty()) text = line.substr(0, 1);
    return text;
}

void require_unit(std::string_view routine) {
    if (st().print_unit == 0) PRTUSE(routine, kBadUnit, st().print_unit);
}

bool lines_fit(std::int32_t n) {
    // Zero asks for a new page whatever the counter. Otherwise each line counts with its line
    // feeds: at page length 60, counter 50 and 2 line feeds, 4 lines reach 58 and fit, while 5
    // reach 60 and do not.
    return n != 0 && n * st().line_feeds + st().line_counter < st().page_length;
}

// Table heading lines written trimmed to the page, one record each.
void write_table_heading_records() {
    const std::int32_t limit =
        st().width_class == 3 ? st().line_width : std::min(st().line_width, kMaxRecordText);
    for (std::int32_t i = 0; i < st().table_count; ++i) {
        put_text_record(trimmed_heading(view(st().table_lines[static_cast<std::size_t>(i)]), limit));
        ++st().line_counter;
    }
}

// Table heading lines sent to the screen, cut to limit and without trailing blanks.
void send_table_heading_lines(std::int32_t limit) {
    for (std::int32_t i = 0; i < st().table_count; ++i) {
        services::send_screen_line(
            trimmed_heading(view(st().table_lines[static_cast<std::size_t>(i)]), limit));
        ++st().line_counter;
    }
}

// The shared text of the line writers: the caller's text and its length L.
struct LineText {
    std::string_view text;
    std::int32_t length;
};

LineText line_text(std::span<const char> text) {
    return {std::string_view(text.data(), text.size()), static_cast<std::int32_t>(text.size())};
}

}  // namespace

void PRTSET() {
    PrintState& s = st();
    // Headings, counters and widths go back to their defaults here, so anything set before this
    // call is lost.
    s = PrintState{};
    const auto& args = services::print_arguments();
    if (args.page_size) {
        std::int32_t value = 0;
        // A text that cannot be read as a number leaves the default page length. A value below 1
        // becomes 100000 lines, which in practice switches paging off.
        if (platform::read_int(*args.page_size, value) == platform::kEditOk)
            s.page_length = value < 1 ? 100000 : value;
    }
    s.page_change = '\f';
    if (args.form_feed) {
        std::string word(80, ' ');
        services::copy_padded(word, *args.form_feed);
        UPCASE(word);
        const std::string_view value = services::trim_trailing(word);
        if (value == "FORTRAN") s.page_change = '1';
    }
    s.clear_after_write = true;
}

void INIUNI(std::int32_t unit) {
    if (st().print_unit == 0) PRTUSE("INIUNI", kBadUnit, st().print_unit);
    if (unit < 1 || unit > 99) PRTUSE("INIUNI", kBadUnit, unit);
    st().print_unit = unit;
}

void INIPAG(std::int32_t lines, std::int32_t width, std::int32_t line_feeds, bool clear) {
    PrintState& s = st();
    // The width class is settled first because the width test below depends on it: widths above
    // 132 pass in class 3 only.
    if (s.width_class < 1 || s.width_class > 3) s.width_class = 2;
    require_unit("INIPAG");
    if (lines <= s.heading_size) PRTUSE("INIPAG", kPageTooSmall, s.heading_size);
    s.page_length = lines;
    if (width > kMaxNormalWidth && s.width_class < 3) PRTUSE("INIPAG", kLineTooWide, width);
    s.line_width = width;
    // The test uses the page length just stored: 60 lines with a heading size of 10 allow 1 to 49
    // line feeds.
    if (line_feeds < 1 || line_feeds >= s.page_length - s.heading_size)
        PRTUSE("INIPAG", kBadLineFeeds, line_feeds);
    s.line_feeds = line_feeds;
    s.clear_after_write = clear;
}

void WRLINE(std::span<char> text) {
    PrintState& s = st();
    require_unit("WRLINE");
    const LineText line = line_text(text);
    const std::int32_t w = s.line_width;
    if (line.length > w) {
        // The warning takes five records. CHGPAG(5) starts a new page unless they fit, and the
        // counter is raised by hand because put_record does not count.
        CHGPAG(5);
        s.line_counter += 5;
        put_record("");
        put_record("");
        put_record("");
        put_record("  ***WARNING*** FROM PRINT MODULE. ");
        put_record(" NEXT LINE HAS " + platform::edit_i(line.length, 4) +
                   " CHARACTERS - TRUNCATED TO" + platform::edit_i(w, 4));
    }
    // The check comes before the line is written, so a full page is changed only when another line
    // arrives; CHGPAG(0) changes it without testing for space.
    if (s.line_counter >= s.page_length) CHGPAG(0);
    ++s.line_counter;
    std::int32_t shown = std::min(line.length, w);
    if (s.width_class != 3) shown = std::min(shown, kMaxRecordText);
    put_text_record(line.text.substr(0, static_cast<std::size_t>(std::max(shown, 0))));
    // Blanking waits until the record is written, as line.text views the caller's own characters.
    if (s.clear_after_write) services::blank(text);
    // With 3 line feeds, two blank records follow the line and the counter rises by 3 in all.
    for (std::int32_t i = 1; i < s.line_feeds; ++i) {
        ++s.line_counter;
        put_record(" ");
    }
}

// Does nothing while n more lines fit. Otherwise it writes the page change record and the main,
// sub and table headings, keeping their trailing blanks up to the shown width, and leaves the
// counter at the number of heading lines, so the next line follows directly.
void CHGPAG(std::int32_t n) {
    PrintState& s = st();
    require_unit("CHGPAG");
    if (lines_fit(n)) return;
    s.line_counter = 0;
    put_record(std::string(1, s.page_change));
    const std::int32_t h = heading_width();
    const auto shown = static_cast<std::size_t>(std::min(s.line_width, kMaxRecordText));
    if (s.main_count > 0) {
        ++s.page_number;
        auto& first = s.main_lines[0];
        put_at(first, 7, current_date());
        put_at(first, 25, current_time());
        // The six-column number and a blank cover columns h - 6 to h of the stored first line,
        // replacing the previous page's number.
        put_at(first, h - 6, platform::edit_i(s.page_number, 6) + " ");
        for (std::int32_t i = 0; i < s.main_count; ++i) {
            put_text_record(view(s.main_lines[static_cast<std::size_t>(i)]).substr(0, shown));
            ++s.line_counter;
        }
    }
    if (s.sub_count > 0) {
        ++s.sub_page_number;
        auto& last = s.sub_lines[static_cast<std::size_t>(s.sub_count - 1)];
        put_at(last, h - 6, platform::edit_i(s.sub_page_number, 6) + " ");
        for (std::int32_t i = 0; i < s.sub_count; ++i) {
            put_text_record(view(s.sub_lines[static_cast<std::size_t>(i)]).substr(0, shown));
            ++s.line_counter;
        }
    }
    for (std::int32_t i = 0; i < s.table_count; ++i) {
        put_text_record(view(s.table_lines[static_cast<std::size_t>(i)]).substr(0, shown));
        ++s.line_counter;
    }
}

// Differs from CHGPAG in that headings lose their trailing blanks, a blank record follows the main
// and the sub heading, and mode decides on the table heading: above 0 prints it on a new page, 2
// also prints it when the page is kept.
void NEWPAG(std::int32_t n, std::int32_t mode) {
    PrintState& s = st();
    require_unit("NEWPAG");
    if (lines_fit(n)) {
        // lines_fit tested n alone, so room for the caption lines is assured only if the caller
        // counted them in n.
        if (mode == 2) write_table_heading_records();
        return;
    }
    s.line_counter = 0;
    put_record(std::string(1, s.page_change));
    const std::int32_t h = heading_width();
    const std::int32_t limit = std::min(h, kMaxRecordText);
    if (s.main_count > 0) {
        ++s.page_number;
        const std::string date = current_date();
        const std::string time = current_time();
        auto& first = s.main_lines[0];
        // The narrow layout has no labels and its text starts in column 19: the date takes columns
        // 1 to 11 and the time, cut to HH:MM, 13 to 17.
        if (h == kNarrowHeadingWidth) {
            put_at(first, 1, date);
            put_at(first, 13, std::string_view(time).substr(0, 5));
        } else {
            put_at(first, 7, date);
            put_at(first, 25, time);
        }
        put_page_number(first, h, s.page_number);
        for (std::int32_t i = 0; i < s.main_count; ++i) {
            put_text_record(trimmed_heading(view(s.main_lines[static_cast<std::size_t>(i)]), limit));
            ++s.line_counter;
        }
        put_record(" ");
        ++s.line_counter;
    }
    if (s.sub_count > 0) {
        ++s.sub_page_number;
        put_page_number(s.sub_lines[static_cast<std::size_t>(s.sub_count - 1)], h, s.sub_page_number);
        for (std::int32_t i = 0; i < s.sub_count; ++i) {
            put_text_record(trimmed_heading(view(s.sub_lines[static_cast<std::size_t>(i)]), limit));
            ++s.line_counter;
        }
        put_record(" ");
        ++s.line_counter;
    }
    if (s.table_count > 0 && mode > 0) write_table_heading_records();
}

// The screen gets no page change record and no main or sub heading: a new page sets the counter to
// 0 and sends the captions when mode is above 0, leaving both page numbers as they are.
void NEWSCR(std::int32_t n, std::int32_t mode) {
    PrintState& s = st();
    require_unit("NEWSCR");
    if (lines_fit(n)) {
        if (mode == 2) send_table_heading_lines(s.line_width);
        return;
    }
    s.line_counter = 0;
    if (s.table_count > 0 && mode > 0) send_table_heading_lines(s.line_width);
}

void WRSCR(std::span<char> text) {
    PrintState& s = st();
    require_unit("WRSCR");
    const LineText line = line_text(text);
    if (line.length > s.line_width) {
        CHGSCR(5);
        s.line_counter += 5;
        services::send_screen_line("** Print WARNING: Next line truncated");
    }
    if (s.line_counter >= s.page_length) CHGSCR(0);
    ++s.line_counter;
    const auto shown = static_cast<std::size_t>(std::max(std::min(line.length, s.line_width), 0));
    services::send_screen_line(trimmed_heading(line.text.substr(0, shown), s.line_width));
    if (s.clear_after_write) services::blank(text);
    for (std::int32_t i = 1; i < s.line_feeds; ++i) {
        ++s.line_counter;
        services::send_screen_line(" ");
    }
}

void CHGSCR(std::int32_t n) {
    PrintState& s = st();
    require_unit("CHGSCR");
    if (lines_fit(n)) return;
    s.line_counter = 0;
    // Captions are cut at 132 characters here even in the wide class, where NEWSCR sends the whole
    // line width.
    send_table_heading_lines(std::min(s.line_width, kMaxNormalWidth));
}

std::int32_t PAGLEN() { return st().page_length; }

std::int32_t LINCNT() { return st().line_counter; }

// Writes the misuse to the second unit STDUNT gives, then ends the program. Callers have no return
// after it and rely on the stop: place_heading, for one, would otherwise index past its block with
// too large an n.
void PRTUSE(std::string_view routine, std::string_view message, std::int32_t value) {
    std::int32_t first = 0;
    std::int32_t second = 0;
    STDUNT(2, first, second);
    // List-directed lines: each begins with a blank.
    platform::write_line(second, " ***** ILLEGAL USE OF \"KELPAS\" MODULE *****");
    std::string line = "       SUBROUTINE: ";
    line.append(routine);
    line.append("     ");
    line.append(message);
    line.push_back(' ');
    line.append(std::to_string(value));
    platform::write_line(second, line);
    // The unit is flushed before the closing calls so that the message is out when the program
    // stops.
    platform::flush_unit(second);
    WINDUP();
    WALK();
    STOPRG(1);
}
