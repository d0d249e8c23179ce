// services/print/print_destinations.hpp
//
// Destinations of the print-table module (KELPAX), called logical devices in its
// messages: a paged print file (kind 0), the screen (kind 1) or a semicolon-separated
// file (kind 2), at most 5, each with its name, print unit, width, page length and
// print file (prefix + name + extension: ".LIS", or ".csv" for kind 2; default name
// "KELPAX"; the default prefix "[]" stands for the current folder). A file is opened,
// with the header page, by the first table sent to its destination.
//
// Every routine answers a status word: 0 done, else one of the module's numbered
// messages (PTPFTX, print_table_output.hpp).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Clears all table, destination and buffer state; unit becomes the dump unit.
void PTINIT(std::int32_t unit, std::int32_t& status);
// Defines a destination: kind 0 file, 1 screen, 2 semicolon-separated file.
void PRDDST(std::string_view name, std::int32_t unit, std::int32_t kind, std::int32_t& index,
            std::int32_t& status);
// Selects a destination by name.
void PRSDST(std::string_view name, std::int32_t& index, std::int32_t& status);
// Applies the selected destination to the page state (width class, screen counter) and
// asks for a sub-page reset at the next table opened.
void PTRSET();
// The print unit of a destination.
void PTFIND(std::string_view name, std::int32_t& unit, std::int32_t& status);
// Changes a destination's page length and width (values above 0 only; width at most 1310).
void PTTXTL(std::int32_t index, std::int32_t lines, std::int32_t width, std::int32_t& status);
// Mode 0 closes the print file of destination index; any other mode closes every
// started file destination.
void PTPAGE(std::int32_t mode, std::int32_t index, std::int32_t& status);
// Sets the print file of a file destination; the next table opened on it opens a new file.
void PTCSVN(std::string_view name, std::string_view prefix, std::string_view file_name,
            std::int32_t& status);

namespace services {
// The full name of a print file: prefix (the default "[]" the current folder), name and
// the extension of its kind (".csv" for the semicolon-separated file, else ".LIS").
std::string print_file_name(std::string_view prefix, std::string_view name, bool semicolon);
// Why the print file cannot be created ("the folder ... does not exist", "the folder ...
// cannot be written", "the file cannot be written"); empty when it can.
std::string print_file_problem(const std::string& file);
// The number of prints the module refused since it was started (a print file that
// could not be created, a page too short for a table's headings), each said in its
// message: a print command that sees it grow has failed.
std::int32_t print_file_failures();
// Writes the open print files out of the program's buffers. A file that cannot be
// written is said, by its name and the reason ("The print file F could not be
// written:"), once until new_print_command(); answers the first failing record-I/O
// status, 0 when every file is written.
std::int32_t write_out_print_files();
// Starts the accounting of a new command: a print file that still cannot be written is
// said again at the next write_out_print_files().
void new_print_command();

// The account of one print command, kept from its start: the prints the module refused
// since then and the print files it cannot write, each said by the module. A command
// asks done() before it says its success, so that a print that is not in its file
// fails its command (which is then not journalled) with that message alone.
class PrintCommandCheck {
public:
    PrintCommandCheck() : refused_(print_file_failures()) {}
    // The module refused a print since the start (a print file that could not be made,
    // a page too short for a table's headings).
    bool refused() const { return print_file_failures() != refused_; }
    // Nothing refused, and every print file written out.
    bool done() const { return !refused() && write_out_print_files() == 0; }

private:
    std::int32_t refused_;
};
}  // namespace services
