// environment/library/function_print.cpp
//
// QVPRFN: the print of a function as a table of abscissa-ordinate pairs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/text_helpers.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_headings.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// Prints one stored function by fetching its control data and points, building a print table and
// writing the rows. The layout chooses between three pairs a row with the title as plain lines,
// and one pair a row with the title in the table heading. The table name is the same for all
// calls, so a leftover table is deleted before a new one is defined, and each exit after the
// control data are fetched deletes it again. The columns must be declared and the table opened
// before lines or rows go out.
constexpr std::string_view kTable = "DMPSPC";

bool blank_text(std::string_view t) { return services::trimmed_length(t) == 0; }

}  // namespace

void QVPRFN(std::int32_t KIND, std::int32_t LAYOUT, std::string_view NAM, std::int32_t& IERR) {
    IERR = 0;
    // This also fixes the number of columns: 3 pairs fill columns 1 to 6, 1 pair fills columns 1
    // and 2.
    const std::int32_t pairs = LAYOUT == 1 ? 3 : 1;
    std::int32_t number = 0;
    if (KIND >= 4) {
        // The title of these kinds shows a number taken from the name, so a name without one ends
        // the call before a print table is touched.
        QVNAFP(NAM, number, IERR);
        if (IERR != 0) return;
    }
    std::string typ(16, ' '), txt(3 * 72, ' ');
    std::vector<std::int32_t> scl(2);
    std::vector<float> par(10);
    // npar goes in as the capacity of par and comes back as the number of parameters fetched.
    std::int32_t npar = 10, ierr = 0;
    QVFUNC("GET", NAM, typ, txt, scl, npar, par, ierr);
    std::int32_t st = 0;
    if (ierr != 0) {
        // QVFUNC has already reported the missing function. IERR stays 0, as it only tells of a
        // bad object number.
        PTDELN(kTable, st);
        return;
    }
    const std::string name(services::trim_trailing(NAM.substr(0, std::min<std::size_t>(NAM.size(), 8))));
    const std::string first_line(services::trim_trailing(std::string_view(txt).substr(0, 72)));
    std::string subject;
    std::string screen_title;
    switch (KIND) {
        case 1: subject = "Print of wave spectrum: " + name; screen_title = "   " + subject; break;
        case 2:
        case 3: subject = "Print of response spectrum/function: " + name; screen_title = "    " + subject; break;
        default: {
            const std::string num = std::to_string(number);
            if (KIND == 4) subject = "Print of cross response spectrum: " + num;
            else if (KIND == 5) subject = "Print of auto response spectrum: " + num;
            else subject = "Print of response spectrum: " + num;
            screen_title = "   " + subject;
        }
    }
    PTRSET();
    std::int32_t table = 0;
    bool existed = false;
    PTDEFB(kTable, 3, table, existed, st);
    if (existed) {
        PTDELN(kTable, st);
        PTDEFB(kTable, 3, table, existed, st);
    }
    if (LAYOUT >= 2) {
        PTTITL(table, subject, st);
        if (!blank_text(first_line)) PTTITL(table, first_line.substr(0, 44), st);
    }
    PTCOLB(table, st);
    for (std::int32_t j = 1; j <= pairs; ++j) {
        PTCOLD(table, 1, 2 * j - 1, "Freq", "Angular frequency", "E", st);
        PTCOLX(table, 1, 2 * j - 1, 10, 3, st);
        PTCOLD(table, 1, 2 * j, "Ordinate", "Spectrum/function ordinate", "E", st);
        PTCOLX(table, 1, 2 * j, 10, 3, st);
    }
    PTCOLE(table, st);
    PTDEFE(table, st);
    PTOPEN(kTable, table, st);
    if (LAYOUT == 1) {
        PTLINE(table, " ", st);
        PTLINE(table, " ", st);
        PTLINE(table, screen_title, st);
        // Three blanks and 69 characters keep the line within 72.
        if (!blank_text(first_line)) PTLINE(table, "   " + first_line.substr(0, 69), st);
    }
    PTLINE(table, " ", st);
    std::vector<float> frq(201), amp(201);
    std::int32_t fetched = 0, fst = 0;
    // The status goes to fst and not to IERR, so a failed fetch prints the titles without rows.
    QVFUNF(NAM, fetched, frq, amp, fst);
    if (fst == 0) {
        // The points to print: FUN.PAR(1), never more than the values held.
        const std::int32_t n = std::clamp(static_cast<std::int32_t>(std::lround(npar > 0 ? par[0] : 0.0f)), 0, fetched);
        if (services::trim_trailing(typ) == "WAV-SPC-GAMMA") {
            PTLINE(table, "No spectrum ordinates exist for a general gamma spectrum", st);
        } else {
            MAIHDG({}, 0, false);
            SUBHDG({}, 0, false);
            // The table heading keeps the column headings of the pairs, printed above
            // the rows (and again on each new page).
            std::int32_t mode = 2;
            PTROWE(table, mode, st);
            // Rounded up so that a short last row is printed too: 7 points at 3 pairs a row give
            // (7 + 2) / 3 = 3 rows, the last with one pair.
            const std::int32_t rows = (n + pairs - 1) / pairs;
            for (std::int32_t r = 0; r < rows; ++r) {
                for (std::int32_t j = 0; j < pairs; ++j) {
                    // Points run across a row before they go down: at 3 pairs, r = 1 and j = 2
                    // give point 5, counted from 0, in columns 5 and 6.
                    const std::int32_t k = r * pairs + j;
                    if (k >= n) break;
                    PTPRVA(table, 1, 2 * j + 1, frq[static_cast<std::size_t>(k)], st);
                    PTPRVA(table, 1, 2 * j + 2, amp[static_cast<std::size_t>(k)], st);
                }
                PTROWB(table, st);
                if (PTPEND()) {
                    // This return bypasses the clean-up at the end, so the table is deleted here.
                    PTDELN(kTable, st);
                    return;
                }
            }
        }
        PTLINE(table, " ", st);
    }
    PTDELN(kTable, st);
}
