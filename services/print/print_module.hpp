// services/print/print_module.hpp
//
// The low-level print module (KELPAS): paged print output. Every line goes through
// one routine that counts lines, starts a new page with the page-change record and
// the heading lines when the page is full, and keeps each printed line within the
// print width. The numeric code writes plain lines with WRLINE; the print-table
// module drives the same state for its destinations: NEWPAG and WRLINE for file
// destinations, NEWSCR, WRSCR and CHGSCR for the screen, whose lines go to the
// toolkit through print_bridge.hpp. The heading blocks are laid out by
// print_headings.hpp.
//
// A record written to a print unit is a blank in column 1 followed by the text, so a
// print file read with carriage control shows single spacing; a page starts with a
// record holding the page-change character alone. Misuse (no print unit, impossible
// page geometry) is not returned: PRTUSE reports it and stops the program.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// State of the low-level print module; one instance, owned by print_module.cpp.
struct PrintState {
    static constexpr std::int32_t kMaxMainLines = 5;
    static constexpr std::int32_t kMaxSubLines = 5;
    static constexpr std::int32_t kMaxTableLines = 15;
    static constexpr std::int32_t kHeadingWidth = 132;   // main and sub heading lines
    static constexpr std::int32_t kTableLineWidth = 1310;  // table heading lines

    std::int32_t print_unit = 6;        // record-output unit of the print file; 0: not set
    std::int32_t page_length = 60;      // lines per page
    std::int32_t line_width = 132;      // characters per line
    std::int32_t line_feeds = 1;        // records written per printed line (1 = single spacing)
    std::int32_t line_counter = 100000; // lines written on the current page
    std::int32_t page_number = 0;       // number of the current page
    std::int32_t sub_page_number = 0;   // page number within the current sub heading
    std::int32_t main_count = 0;        // main heading lines in use, 0..5
    std::int32_t sub_count = 0;         // sub heading lines in use, 0..5
    std::int32_t table_count = 0;       // table heading lines in use, 0..15
    std::int32_t heading_size = 0;      // main + sub + table heading lines
    std::int32_t width_class = 0;       // 1 normal (81..132), 2 narrow (<= 80), 3 wide (> 132); 0 until set
    bool clear_after_write = true;      // blank the caller's text after it is written
    char page_change = '\f';            // record that starts a page: form feed, or '1'
    std::array<std::array<char, kHeadingWidth>, kMaxMainLines> main_lines{};   // main heading
    std::array<std::array<char, kHeadingWidth>, kMaxSubLines> sub_lines{};     // sub heading
    std::array<std::array<char, kTableLineWidth>, kMaxTableLines> table_lines{};  // table heading
};

namespace services {

// The print module's state.
PrintState& print_state();

// Puts the state back to its program-start values (blank headings, unit 6) without
// reading the command-line arguments; for tests. PRTSET is the start-up routine.
void reset_print_module();

}  // namespace services

// Sets the start-up defaults and reads PRINT-PAGESIZE and PRINT-FORMFEED.
void PRTSET();
// Sets the print unit (1..99).
void INIUNI(std::int32_t unit);
// Sets the page geometry: page length, line width, line feeds, clear-after-write.
void INIPAG(std::int32_t lines, std::int32_t width, std::int32_t line_feeds, bool clear);
// Writes one line to the print file with paging; the text is blanked afterwards when
// clear-after-write is set.
void WRLINE(std::span<char> text);
// Page change for WRLINE when the next n lines do not fit, or always when n is 0.
void CHGPAG(std::int32_t n);
// Page change for the file destinations of the print-table module; heading mode 0 no
// table heading, 1 table heading after a page change, 2 also when none is needed.
void NEWPAG(std::int32_t n, std::int32_t mode);
// Page change for the screen destination (no page-change record, no main or sub
// heading); heading mode as for NEWPAG.
void NEWSCR(std::int32_t n, std::int32_t mode);
// Writes one line to the screen with paging.
void WRSCR(std::span<char> text);
// Page change for WRSCR.
void CHGSCR(std::int32_t n);
// The current page length.
std::int32_t PAGLEN();
// The current line counter.
std::int32_t LINCNT();
// Usage-error stop: writes the misuse report, runs the wind-up and walk-back and
// stops the program with exit status 1.
[[noreturn]] void PRTUSE(std::string_view routine, std::string_view message, std::int32_t value);
