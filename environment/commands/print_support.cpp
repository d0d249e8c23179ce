// environment/commands/print_support.cpp
//
// The print-table pattern of the environment prints.
#include "environment/commands/print_support.hpp"

#include <algorithm>

#include "services/print/print_destinations.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"
#include "services/utility/text_routines.hpp"

namespace envcmd {

// The table calls run in a fixed order: begin the definition, titles, columns, end the definition,
// open. Each call gets the same status_ and none is tested in between, so last_status() after
// construction can't tell which step set it.
PrintTable::PrintTable(std::string_view name, const std::vector<std::string>& titles,
                       const std::vector<PrintColumn>& columns)
    : name_(name) {
    PTRSET();
    bool existed = false;
    PTDEFB(name, 3, table_, existed, status_);
    // PTDEFB reports through existed that the name was already taken. The table of that name is
    // then deleted and the definition tried again, until one reports a new table.
    while (existed) {
        PTDELN(name, status_);
        PTDEFB(name, 3, table_, existed, status_);
    }
    for (const auto& t : titles) PTTITL(table_, t, status_);
    PTCOLB(table_, status_);
    std::int32_t k = 0;
    for (const auto& c : columns) {
        // Columns are numbered from 1 in the order given; text(), real(), integer() and placed()
        // address them by these numbers.
        ++k;
        std::string long_heading(c.long_heading);
        // Pads the long heading with blanks to at least 72 characters and never cuts it: 20
        // characters gain 52 blanks, 80 stay 80.
        long_heading.resize(std::max<std::size_t>(long_heading.size(), 72), ' ');
        PTCOLD(table_, 1, k, c.short_heading, long_heading, c.format, status_);
        PTCOLX(table_, 1, k, c.width, c.decimals, status_);
    }
    PTCOLE(table_, status_);
    PTDEFE(table_, status_);
    PTOPEN(name, table_, status_);
}

bool PrintTable::stopped() { return PTPEND(); }

bool PrintTable::line(std::string_view text) {
    PTLINE(table_, text, status_);
    return stopped();
}

bool PrintTable::headings() {
    std::int32_t mode = 2;
    PTROWE(table_, mode, status_);
    return stopped();
}

bool PrintTable::nomenclature() {
    PTNOMC(table_, status_);
    return stopped();
}

bool PrintTable::keep(std::int32_t lines) {
    PTROWT(table_, lines, 1, status_);
    return stopped();
}

// The cell setters answer nothing; the user's stop is learned from row(), once the cells of the
// row are set.
void PrintTable::text(std::int32_t column, std::string_view value) { PTPCVA(table_, 1, column, value, status_); }
void PrintTable::real(std::int32_t column, float value) { PTPRVA(table_, 1, column, value, status_); }
void PrintTable::integer(std::int32_t column, std::int32_t value) { PTPIVA(table_, 1, column, value, status_); }
void PrintTable::placed(std::int32_t column, std::string_view value, std::int32_t extent) {
    PTPUTR(table_, 1, column, value, extent, status_);
}

bool PrintTable::row() {
    PTROWB(table_, status_);
    return stopped();
}

// Deletes by name, not by number, so an object made on an already open table must carry that
// table's own name.
void PrintTable::remove() { PTDELN(name_, status_); }

TextLine& TextLine::at(std::size_t column, std::string_view text) {
    // Columns count from 1; for column 0 the unsigned subtraction below would wrap to a huge
    // offset, so the call leaves the line as it is.
    if (column < 1) return *this;
    const std::size_t p = column - 1;
    // The line grows instead of cutting the text: four characters at column 79 of an 80-wide line
    // make it 82 wide. Text already in those columns is overwritten.
    if (p + text.size() > text_.size()) text_.resize(p + text.size(), ' ');
    text_.replace(p, text.size(), text);
    return *this;
}

TextLine& TextLine::edit(std::size_t first, std::size_t last, std::string_view format, float value) {
    // Both ends count, so 11 to 18 gives 8 characters. The width is unsigned, so last must not lie
    // before first.
    const std::size_t width = last - first + 1;
    std::string t(width, ' ');
    std::int32_t len = 0;
    REATXT(value, "Right", format, 0, t, static_cast<std::int32_t>(width), len);
    return at(first, t);
}

TextLine& TextLine::centred(std::size_t first, std::size_t last, std::int32_t value) {
    const std::size_t width = last - first + 1;
    std::string t(width, ' ');
    std::int32_t len = 0;
    INTXT2(value, "C", t, static_cast<std::int32_t>(width), len);
    return at(first, t);
}

TextLine& TextLine::pretty(std::size_t column, float value, std::int32_t digits, std::int32_t width) {
    std::string t(static_cast<std::size_t>(width), ' ');
    std::int32_t len = 0;
    REATXT(value, "Left", "Pretty", digits, t, width, len);
    return at(column, t);
}

}  // namespace envcmd
