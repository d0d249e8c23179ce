// response/commands/print_table.cpp
//
// The print-table pattern of the response prints.
#include "response/commands/print_table.hpp"

#include <array>

#include "services/messages/message_module.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"
#include "services/utility/text_trim.hpp"

namespace response {

// Defines, fills and deletes one print table through the PT routines, which know it by the number
// that the definition returns. The constructor builds the title and columns and then opens the
// table, so a caller asks open() before it prints. Cells are put by column number and belong to
// the current row, which row() ends. The printing methods answer the user's stop alone, asked
// through PTPEND after the call.
PrintTable::PrintTable(std::string_view name, std::string_view title, const std::vector<PrintColumn>& columns)
    : name_(name) {
    PTRSET();
    bool existed = false;
    PTDEFB(name, 3, table_, existed, status_);
    // The count ends the loop after eight rounds, so a definition that cannot be deleted does not
    // hold the command forever.
    for (int guard = 0; existed && guard < 8; ++guard) {
        PTDELN(name, status_);
        PTDEFB(name, 3, table_, existed, status_);
    }
    // worst keeps the first failure, not the largest code: a status is taken over only while worst
    // is 0, so the message names the step that failed first.
    std::int32_t worst = status_;
    PTTITL(table_, title, status_);
    if (worst == 0) worst = status_;
    PTCOLB(table_, status_);
    if (worst == 0) worst = status_;
    std::int32_t k = 0;
    for (const PrintColumn& c : columns) {
        ++k;
        std::string heading(c.heading);
        // Padded to 72 characters but never cut: a heading of 20 gets 52 blanks, one of 80 stays
        // whole.
        heading.resize(std::max<std::size_t>(heading.size(), 72), ' ');
        PTCOLD(table_, 1, k, c.name, heading, c.format, status_);
        if (worst == 0) worst = status_;
        PTCOLX(table_, 1, k, c.width, c.decimals, status_);
        if (worst == 0) worst = status_;
    }
    PTCOLE(table_, status_);
    if (worst == 0) worst = status_;
    PTDEFE(table_, status_);
    if (worst == 0) worst = status_;
    if (worst == 0) PTOPEN(name, table_, worst);
    open_ = worst == 0;
    if (!open_) {
        std::array<char, 80> text{};
        PTPFTX(worst, text);
        MSGPUT("The print table");
        MSGADD(1, name);
        MSGADD(1, "cannot be printed:");
        MSGPUT(services::trim_trailing(std::string_view(text.data(), text.size())));
        MSGUSE(2);
    }
}

PrintTable::~PrintTable() {
    // A kept definition outlives this object, so that a later phase can go on under the same
    // number.
    if (!keep_) delete_print_table(name_);
}

bool PrintTable::stopped() const { return PTPEND(); }

bool PrintTable::line(std::string_view text) {
    PTLINE(table_, text, status_);
    return !stopped();
}

bool PrintTable::headings(std::int32_t mode) {
    PTROWE(table_, mode, status_);
    return !stopped();
}

bool PrintTable::nomenclature() {
    PTNOMC(table_, status_);
    return !stopped();
}

void PrintTable::text(std::int32_t column, std::string_view value) { PTPCVA(table_, 1, column, value, status_); }

void PrintTable::cut(std::int32_t column, std::string_view value) {
    std::int32_t extent = 1;
    PTPUTR(table_, 1, column, value, extent, status_);
}

void PrintTable::integer(std::int32_t column, std::int32_t value) { PTPIVA(table_, 1, column, value, status_); }

void PrintTable::real(std::int32_t column, float value) { PTPRVA(table_, 1, column, value, status_); }

bool PrintTable::row() {
    PTROWB(table_, status_);
    return !stopped();
}

void delete_print_table(std::string_view name) {
    std::int32_t status = 0;
    PTDELN(name, status);
}

}  // namespace response
