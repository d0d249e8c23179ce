// services/print/print_headings.hpp
//
// Heading lines of the printed pages: the main heading (up to 5 lines, completed with
// date, time and page number at each page change), the sub heading (up to 5 lines,
// with a sub-page number) and the table heading (up to 15 lines of column captions),
// laid into PrintState (print_module.hpp). PRIDNT builds the identification block
// that the print-table module uses as main heading on file destinations, and keeps the
// program's identity texts for the header page of each print file.
//
// The normal layout puts a caller's main line in columns 36 to W-15 and a sub line in
// 36 to W-19 (W: the heading width, 131 in the wide class, else the line width); the
// narrow layout (W = 79) uses columns 19 to 66 and 19 to 62. Misuse stops the program
// through PRTUSE.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Replaces the main heading with the first n lines; reset sets the page number to 0.
void MAIHDG(std::span<const std::string_view> lines, std::int32_t n, bool reset);
// Replaces the sub heading with the first n lines; reset sets the sub-page number to 0.
void SUBHDG(std::span<const std::string_view> lines, std::int32_t n, bool reset);
// Replaces the table heading with the first n lines (stored whole, up to 1310 characters).
void TABHDG(std::span<const std::string_view> lines, std::int32_t n);
// Builds the identification block "PROGRAM: system program version date" with up to 4
// extra lines; status 3 (and nothing changes) for 5 or more extra lines.
void PRIDNT(std::string_view system_name, std::string_view program_name,
            std::string_view subtitle, std::string_view version, std::string_view impl_update,
            std::string_view further_text, std::string_view version_date,
            std::int32_t extra_count, std::span<const std::string_view> extra_lines,
            std::int32_t& status);
