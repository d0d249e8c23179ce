// environment/commands/environment_prints.cpp
//
// The prints of constant damping functions (QVPEQD), wave spectra by type (QVPWSP)
// and wave spreading functions (QVPWSF).
#include "environment/commands/environment_prints.hpp"

#include <algorithm>
#include <cmath>

#include "environment/commands/command_support.hpp"
#include "environment/commands/print_support.hpp"
#include "environment/library/function_table.hpp"
#include "environment/library/spreading.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"

namespace {

using namespace envcmd;

// Trimming comes before the cut, so blanks it takes off do not use up the 44 characters. A shorter
// description comes back whole, a blank one as an empty string.
std::string first_44(std::string_view description) {
    const std::string d = trimmed(description);
    return d.substr(0, std::min<std::size_t>(d.size(), 44));
}

// The number of the table "WSPFUN" that mode 1 opened.
std::int32_t& open_table() {
    // Zero until mode 1 of QVPWSP has run; each later mode 1 overwrites it, so mode 2 adds its
    // rows to the table opened last.
    static std::int32_t t = 0;
    return t;
}

}  // namespace

void QVPEQD(std::int32_t DESTINATION, std::string_view NAME, std::string_view DESCRIPTION,
            std::span<const float> PARAMETERS, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string name = trimmed(NAME);
    // The table title carries the description cut to 44 characters, while the line printed for
    // destination 1 below carries it in full.
    std::vector<std::string> titles = {"Print of constant damping: " + name};
    if (!trimmed(DESCRIPTION).empty()) titles.push_back(first_44(DESCRIPTION));
    PrintTable t("EQUDAM", titles, {{"Freq", "Dummy text string", "E", 10, 3}});
    // The printing sits in a lambda so that a stopped line leaves just the lambda: the table is
    // removed below whether or not the output ran to its end.
    [&] {
        if (DESTINATION == 1) {
            if (t.line(" ")) return;
            if (t.line("Print of constant damping function: " + name)) return;
            if (!trimmed(DESCRIPTION).empty() && t.line(trimmed(DESCRIPTION))) return;
        }
        if (t.line(" ") || t.line(" ")) return;
        TextLine l(72);
        // The label takes columns 1 to 40 and the value is placed at 43, clear of it. An empty
        // parameter list prints as 0.
        l.at(1, "Damping as fraction of critical damping:").pretty(43, PARAMETERS.empty() ? 0.0f : PARAMETERS[0], 3, 10);
        if (t.line(trimmed(l.str()))) return;
        (void)t.line(" ");
    }();
    t.remove();
}

void QVPWSP(std::int32_t MODE, std::string_view NAME, std::int32_t& STATUS) {
    STATUS = 0;
    FunctionData f;
    // The lookup comes before the mode is tested, so a name that is not found ends the call in any
    // mode with status 0 and the caller goes on.
    if (!get_function(NAME, f, 9)) return;
    // Nine values are the most a row needs: the Ochi-Hubble row reads up to p[8]. A record with
    // fewer parameters prints zeros for the rest instead of reading past the end.
    f.parameters.resize(9, 0.0f);
    const std::string type = trimmed(f.type);
    if (MODE == 1) {
        std::vector<PrintColumn> cols = {{"Name", "Name of the wave spectrum", "A", 8, 0},
                                         {"Hs", "Significant wave height", "E", 9, 3}};
        // Both headings stand over the same value, p[2]; the spectrum type decides which period it
        // is.
        if (type == "WAV-SPC-ISSC") cols.push_back({"T1", "Mean period", "F", 7, 3});
        else cols.push_back({"Tz", "Zero upcrossing period", "F", 7, 3});
        std::string title;
        // The type's own columns start at number 4, after name, height and period. Their order and
        // count must match the column range mode 2 picks for the same type, so change both
        // together.
        if (type == "WAV-SPC-OCHIHUBB") {
            title = "Ochi-Hubble Wave Spectra";
            cols.insert(cols.end(), {{"HsS", "Significant wave height of swell-part", "F", 6, 3},
                                     {"TpS", "Peak period of swell-part", "F", 6, 3},
                                     {"GammS", "Shape parameter of swell-part", "E", 9, 3},
                                     {"HsW", "Significant wave height of wind-part", "F", 6, 3},
                                     {"TpW", "Peak period of wind-part", "F", 6, 3},
                                     {"GammW", "Shape parameter of wind-part", "E", 9, 3}});
        } else if (type == "WAV-SPC-JONSWAP") {
            title = "Jonswap Wave Spectra";
            cols.insert(cols.end(), {{"OmgP", "Angular peak frequency", "F", 6, 3},
                                     {"Alhpa", "Slope parameter", "E", 9, 3},
                                     {"Gamma", "Peak enhancement factor", "F", 7, 3},
                                     {"SigmaA", "Left width", "F", 7, 3},
                                     {"SigmaB", "Right width", "F", 7, 3}});
        } else if (type == "WAV-SPC-PM" || type == "WAV-SPC-ISSC") {
            title = type == "WAV-SPC-PM" ? "Pierson-Moskowitz Wave Spectra" : "ISSC Wave Spectra";
            cols.push_back({"OmgP", "Angular peak frequency", "F", 6, 3});
        } else if (type == "WAV-SPC-GAMMA") {
            title = "General Gamma Wave Spectra";
            cols.insert(cols.end(), {{"L-para", "L-parameter", "F", 6, 3}, {"N-para", "N-parameter", "F", 6, 3}});
        } else if (type == "WAV-SPC-TH") {
            title = "Thorsethaugen Wave Spectra";
            cols.insert(cols.end(), {{"OmgP", "Angular peak frequency", "F", 6, 3}, {"Tp", "Peak period", "F", 6, 3}});
        } else {
            title = "User-Specified Wave Spectra";
        }
        PrintTable t("WSPFUN", {title}, cols);
        // The table object ends with this call; its number is what lets mode 2 attach to the same
        // table. The columns suit the type of the name given here, so the following mode 2 calls
        // need names of that type.
        open_table() = t.number();
        // The calls run from left to right and the first nonzero answer skips the rest.
        if (t.nomenclature() || t.line(" ") || t.line(" ") || t.headings()) STATUS = -1;
        return;
    }
    if (MODE == 2) {
        PrintTable t("WSPFUN", open_table());
        const auto& p = f.parameters;
        t.text(1, trimmed(NAME));
        t.real(2, p[1]);
        t.real(3, p[2]);
        // With last below first the loop is empty, so a type not listed below prints just the
        // three common columns.
        std::int32_t first = 0, last = -1, offset = 0;
        // Column c normally takes p[c - 1], so the Jonswap columns 4 to 8 show p[3] to p[7]. The
        // gamma type has offset 1: its columns 4 and 5 show p[4] and p[5], and p[3] is passed
        // over.
        if (type == "WAV-SPC-GAMMA") first = 4, last = 5, offset = 1;
        else if (type == "WAV-SPC-PM" || type == "WAV-SPC-ISSC") first = 4, last = 4;
        else if (type == "WAV-SPC-JONSWAP") first = 4, last = 8;
        else if (type == "WAV-SPC-OCHIHUBB") first = 4, last = 9;
        else if (type == "WAV-SPC-TH") first = 4, last = 5;
        for (std::int32_t c = first; c <= last; ++c) t.real(c, p[static_cast<std::size_t>(c + offset - 1)]);
        if (t.row()) STATUS = -1;
        return;
    }
    if (MODE == 3) {
        std::int32_t st = 0;
        PTDELN("WSPFUN", st);
        return;
    }
    STATUS = -1;
}

void QVPWSF(std::string_view NAME, std::int32_t ORIENTATION, float SPACING) {
    PrintTable t("WSFUNC", {"Wave Spreading Functions"},
                 {{"Name", "Name of the wave spreading function", "A", 8, 0},
                  {"Direction", "Relative wave direction", "F", 9, 3},
                  {"Weight", "Weight of the wave direction", "E", 10, 3},
                  {"Description", "Description of the wave spreading function", "A", ORIENTATION == 1 ? 70 : 40, 0}});
    if (t.line(" ") || t.line(" ") || t.headings()) return;
    FunctionData f;
    if (!get_function(NAME, f, 3)) return;
    std::vector<float> dirs, weights;
    if (trimmed(f.type) == "WAV-SPR-COS") {
        const std::int32_t power = f.parameters.empty() ? 0 : nearest(f.parameters[0]);
        // A spacing of 30 degrees gives 180 / 30 + 1 = 7 points from -90 to 90. The cap of 360
        // bounds the arrays; kSmallestSpreadingSpacing gives 359 points and stays below it.
        const std::int32_t m = std::min(nearest(180.0 / SPACING) + 1, 360);
        dirs.assign(static_cast<std::size_t>(m), 0.0f);
        weights.assign(static_cast<std::size_t>(m), 0.0f);
        const float pi = 3.1415927f;
        dirs[0] = -pi / 2.0f;
        for (std::int32_t i = 1; i + 1 < m; ++i)
            dirs[static_cast<std::size_t>(i)] = dirs[static_cast<std::size_t>(i - 1)] + pi * SPACING / 180.0f;
        // The last point is set to +90 degrees, not accumulated, so the range closes exactly.
        // Spacing 50 gives nearest(3.6) + 1 = 5 points: -90, -40, 10, 60 and 90, the last step
        // being shorter.
        dirs[static_cast<std::size_t>(m - 1)] = pi / 2.0f;
        float sum = 0.0f;
        QVSPRW(power, dirs, m, weights, sum);
    } else {
        dirs.assign(201, 0.0f);
        weights.assign(201, 0.0f);
        std::int32_t n = 0, st = 0;
        QVFUNF(NAME, n, dirs, weights, st);
        if (st != 0) return;
        // The count read back is held to the 201 values the arrays were sized for, and both arrays
        // are cut to it, so the loop below can run over dirs alone.
        dirs.resize(static_cast<std::size_t>(std::clamp(n, 0, 201)));
        weights.resize(dirs.size());
    }
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        // Name and description stand on the first row only; the rows after it carry a direction
        // and its weight.
        if (i == 0) t.text(1, trimmed(NAME));
        // Directions are held in radians and printed in degrees.
        t.real(2, 180.0f * dirs[i] / 3.1415927f);
        t.real(3, weights[i]);
        if (i == 0) t.text(4, trimmed(f.text(0)));
        if (t.row()) return;
    }
}
