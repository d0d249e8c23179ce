// response/commands/print_table.hpp
//
// The print tables of the response-statistics prints: a table of kind 3 defined under
// its name (a definition of that name left from an earlier print deleted first), its
// title and columns, opened on the destination of PRINT DESTIN; then free lines and
// rows, with the user's stop asked after each. A table that cannot be defined or
// opened (a print file that cannot be written) is reported and the print fails; the
// definition is deleted when the table goes out of scope.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace response {

// One column: short name, heading text, format letter, width and decimals.
struct PrintColumn {
    std::string_view name, heading, format;
    std::int32_t width = 0, decimals = 0;
};

class PrintTable {
public:
    PrintTable(std::string_view name, std::string_view title, const std::vector<PrintColumn>& columns);
    // The table that an earlier phase of a print defined and opened under the number;
    // its definition stays when this goes out of scope.
    PrintTable(std::string_view name, std::int32_t table) : name_(name), table_(table), open_(table > 0), keep_(true) {}
    ~PrintTable();
    PrintTable(const PrintTable&) = delete;
    PrintTable& operator=(const PrintTable&) = delete;

    // True when the table is open; false after a failure (reported).
    bool open() const { return open_; }
    // True when the user stopped the output.
    bool stopped() const;
    // A free line; false when the output stopped.
    bool line(std::string_view text);
    // The row-end request with the mode (2: the heading block); false when stopped.
    bool headings(std::int32_t mode = 2);
    // The nomenclature block (each column's name and heading); false when stopped.
    bool nomenclature();
    // Cells of the current row.
    void text(std::int32_t column, std::string_view value);
    // A text cut to the column.
    void cut(std::int32_t column, std::string_view value);
    void integer(std::int32_t column, std::int32_t value);
    void real(std::int32_t column, float value);
    // Prints the current row; false when stopped.
    bool row();
    // Keeps the definition after the table goes out of scope (a phased print).
    void keep() { keep_ = true; }
    std::int32_t number() const { return table_; }

private:
    std::string name_;
    std::int32_t table_ = 0;
    std::int32_t status_ = 0;
    bool open_ = false;
    bool keep_ = false;
};

// Deletes the table definition of that name.
void delete_print_table(std::string_view name);

}  // namespace response
