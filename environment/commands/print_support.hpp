// environment/commands/print_support.hpp
//
// The print-table pattern that every environment print follows: a table of kind 3
// defined under a fixed name (an older table of that name removed first), its title
// lines and columns, opened on the selected destination; text lines and rows after
// it, with the user's stop asked after each.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace envcmd {

struct PrintColumn {
    std::string_view short_heading, long_heading, format;
    std::int32_t width, decimals;
};

class PrintTable {
public:
    // Defines the table with its titles and columns and opens it.
    PrintTable(std::string_view name, const std::vector<std::string>& titles, const std::vector<PrintColumn>& columns);
    // Works on a table that an earlier call defined and opened.
    PrintTable(std::string_view name, std::int32_t table) : name_(name), table_(table) {}
    std::int32_t number() const { return table_; }
    // The last status word of a print-module call.
    std::int32_t last_status() const { return status_; }
    // Output; each answers true when the user stopped the output.
    bool line(std::string_view text);
    bool headings();      // the column heading block
    bool nomenclature();  // the short and long headings
    bool keep(std::int32_t lines);
    void text(std::int32_t column, std::string_view value);
    void real(std::int32_t column, float value);
    void integer(std::int32_t column, std::int32_t value);
    void placed(std::int32_t column, std::string_view value, std::int32_t extent);
    bool row();
    // Removes the table.
    void remove();

private:
    bool stopped();
    std::string name_;
    std::int32_t table_ = 0;
    std::int32_t status_ = 0;
};

// A line of blanks with each text placed from its (1-based) column.
class TextLine {
public:
    explicit TextLine(std::size_t width = 80) : text_(width, ' ') {}
    TextLine& at(std::size_t column, std::string_view text);
    // A number in the Fortran edit format, right-justified in characters first..last.
    TextLine& edit(std::size_t first, std::size_t last, std::string_view format, float value);
    // An integer centred in characters first..last.
    TextLine& centred(std::size_t first, std::size_t last, std::int32_t value);
    // A real written left-justified in the "Pretty" format from the column.
    TextLine& pretty(std::size_t column, float value, std::int32_t digits, std::int32_t width);
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

}  // namespace envcmd
