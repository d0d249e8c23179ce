// graphics/kernel/error_reports.cpp
//
// G1ERRS, the seven-line report and the report line writer.
#include "graphics/kernel/error_reports.hpp"

#include <array>
#include <string>

#include "graphics/kernel/orders.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/messages/fatal_stops.hpp"

void G1ERRS(std::int32_t code, std::int32_t value) {
    ZelgPackageState& s = graphics::zelg_state();
    ZelgErrorRecord& e = s.errorRecord;
    e.errorValue = value;
    // Code 133 splits into error 13 and severity 3. The routine and argument numbers are not set
    // here: the record keeps what the caller stored, so argumentNumber must be set before a check
    // is made.
    e.errorNumber = code / 10;
    e.errorSeverity = code % 10;
    if (s.openSegment > 0) {
        // Show what was drawn so far before the report; not through G1CTRL, so the
        // picture buffer does not see this request.
        s.controlWord = 71;
        G1DRVR(4);
    }
    G1ERTX(e);
    if (e.errorSeverity == 3 || e.errorSeverity == 4) {
        // The report is already written at this point, so it appears even though the shutdown ends
        // the program.
        G1STOP();
        platform::stop_program(1, "graphics error " + std::to_string(e.errorNumber));
    }
}

void G1ERTX(const ZelgErrorRecord& record) {
    G1WLIN("**ZELG ERROR   ", record.errorNumber);
    G1WLIN("* SEVERITY     ", record.errorSeverity);
    G1WLIN("* CALL NO.     ", record.callCounter);
    G1WLIN("* ROUTINE NO.  ", record.routineNumber);
    G1WLIN("* ARGUMENT NO. ", record.argumentNumber);
    G1WLIN("* VALUE        ", record.errorValue);
    G1WLIN("**ZELG VERSION ", record.packageVersion);
}

void G1WLIN(std::string_view text, std::int32_t value) {
    // The number field has a fixed width of 10, which keeps the values of the seven lines in one
    // column.
    std::array<char, 10> number{};
    platform::edit_i(number, value);
    std::string line;
    line.reserve(text.size() + number.size() + 2);
    line.push_back(' ');
    line.append(text);
    line.push_back(' ');
    line.append(number.data(), number.size());
    // The units are asked for on every line, so a unit changed by the program takes effect at
    // once.
    std::int32_t first = 0, second = 0;
    STDUNT(2, first, second);
    platform::write_line(second, line);
}
