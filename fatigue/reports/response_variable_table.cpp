// fatigue/reports/response_variable_table.cpp
//
// TVPRVR.
#include "fatigue/reports/response_variable_table.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/sorting_and_waves.hpp"
#include "numerics/machine_constants.hpp"
#include "response/commands/print_table.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

// The key that ties the phases together: phase 1 opens the table under it, phase 2 attaches to it
// and phase 3 deletes it.
constexpr std::string_view kTable = "RESVAR";

// The phased print's state: the open table.
struct ResponseVariableTable {
    // Number of the open table, carried from phase 1 to the later calls; 0 when none is open.
    // There is one such slot, so only one of these prints can be under way at a time.
    std::int32_t table = 0;
};
ResponseVariableTable& state() {
    static ResponseVariableTable t;
    return t;
}

// An abscissa quantity: 1 angular frequency, 2 wave period, 3 wave length.
struct Abscissa {
    std::string_view key, heading;
    std::int32_t kind;
};
// The two frequency entries differ in their heading only. The change to encounter frequency is
// made in phase 2 when the axis setting is 4.
constexpr Abscissa kFrequency{"Frequency", "Angular frequency, in radians", 1};
constexpr Abscissa kEncounter{"Frequency", "Angular frequency of encounter, in radians", 1};
constexpr Abscissa kPeriod{"Period", "Wave period, in seconds", 2};
constexpr Abscissa kLength{"WaveLen", "Wave length", 3};

std::int32_t setting(std::string_view key, std::int32_t fallback) {
    // Preset with the fallback, which is returned when the read leaves v alone.
    std::int32_t v = fallback;
    HXGEIC(key, v);
    return v;
}

// The column 4 quantity and the two of the wide layout, by ABSCISSA AXIS.
std::array<Abscissa, 3> abscissae(std::int32_t axis) {
    switch (axis) {
    // The first entry fills column 4, the other two columns 9 and 10 of the wide layout. The
    // default takes 3 and every value not named here.
    case 1:
        return {kFrequency, kPeriod, kLength};
    case 4:
        return {kEncounter, kPeriod, kLength};
    case 2:
        return {kPeriod, kLength, kFrequency};
    default:
        return {kLength, kFrequency, kPeriod};
    }
}

float quantity(const Abscissa& a, float omega, float depth) {
    // Kind 1 is the stored frequency itself; the others are worked out from it and the water
    // depth.
    return a.kind == 1 ? omega : QVCABS(a.kind, omega, depth);
}

}  // namespace

// Called once with phase 1, then with phase 2 for each name, direction and Froude number, then
// with phase 3. Status -1 means that the table failed or the phase is unknown; codes of the
// transfer-function reads are passed on as they come.
void TVPRVR(std::int32_t PHASE, std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& STATUS) {
    STATUS = 0;
    // Both settings are read afresh on each call and must not change between the phases: phase 1
    // lays out 8 or 11 columns by them, and phase 2 fills columns by the same test.
    const std::int32_t axis = setting("ABSCISSA AXIS", 1);
    const bool wide = setting("PRINT ORIENT", 1) == 1;
    const std::array<Abscissa, 3> ab = abscissae(axis);
    if (PHASE == 1) {
        std::vector<response::PrintColumn> columns = {
            {"Name", "Name of the response variable", "A", 8, 0},
            {"WaveDir", "Global wave direction, in degrees", "F", 7, 2},
            {"Froude", "Froude number", "F", 7, 3},
            {ab[0].key, ab[0].heading, "F", 8, 3},
            {"RealVal", "Real value of the response variable", "E", 10, 3},
            {"ImagVal", "Imaginary value of the response variable", "E", 10, 3},
            {"Amplitude", "Absolute amplitude of the response variable", "E", 10, 3},
            {"Phase", "Phase angle in degrees", "F", 8, 3}};
        if (wide) {
            columns.push_back({ab[1].key, ab[1].heading, "F", 8, 3});
            columns.push_back({ab[2].key, ab[2].heading, "F", 8, 3});
            columns.push_back({"Description", "Descriptive text of the variable (first 35 characters)", "A", 35, 0});
        }
        response::PrintTable table(kTable, "Response Variable", columns);
        if (!table.open()) {
            STATUS = -1;
            return;
        }
        table.keep();
        // The table object ends with this call, so its number is what phase 2 builds a new object
        // from.
        state().table = table.number();
        // The chain stops at the first line that cannot be written, and the steps below are then
        // skipped.
        bool going = table.nomenclature() && table.line(" ") && table.line(" ");
        if (going && setting("MULTIPLE BODY", 0) > 0) {
            std::array<char, 8> body{};
            body.fill(' ');
            HXGETC("BODY NAME", body);
            going = table.line("Current body: " +
                               std::string(services::trim_trailing(std::string_view(body.data(), body.size())))) &&
                    table.line(" ");
        }
        if (going) going = table.headings(2);
        if (!going) STATUS = -1;
        return;
    }
    if (PHASE == 3) {
        response::delete_print_table(kTable);
        state().table = 0;
        return;
    }
    if (PHASE != 2) {
        STATUS = -1;
        return;
    }
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0;
    float depth = 0.0f;
    // Must come before the rows: it delivers the type, the text, the complex flag and the depth
    // that decide how each row is filled.
    RSTRCA("GET", NAME, type, text, cpx, depth, STATUS);
    if (STATUS != 0) return;
    std::vector<float> frq(response::kFirstOrderValues), rea(response::kFirstOrderValues),
        ima(response::kFirstOrderValues);
    std::int32_t n = 0;
    RSTRDF(NAME, DIRECTION, FROUDE, n, frq, rea, ima, STATUS);
    if (STATUS != 0) return;
    response::PrintTable table(kTable, state().table);
    const bool general = services::trim_trailing(type) == "GENERAL-RESPONSE";
    const float threshold = R1MACH(1);
    // Name, direction and Froude number are set once ahead of the loop, not again for each
    // frequency.
    table.text(1, NAME.substr(0, std::min<std::size_t>(NAME.size(), 8)));
    table.real(2, DIRECTION);
    table.real(3, FROUDE);
    for (std::int32_t k = 0; k < n; ++k) {
        const float omega = frq[static_cast<std::size_t>(k)];
        float x = omega;
        // For a general response the stored abscissa is printed unconverted, and columns 9 and 10
        // stay unset, since period and length are not derived for it.
        if (!general) {
            x = quantity(ab[0], omega, depth);
            // RSENCF replaces the one value in place and takes the direction in radians.
            if (axis == 4) {
                float w[1] = {omega};
                RSENCF(1, FROUDE, DIRECTION * response::kDegreesToRadians, w);
                x = w[0];
            }
        }
        table.real(4, x);
        const float re = rea[static_cast<std::size_t>(k)], im = ima[static_cast<std::size_t>(k)];
        if (cpx == 1) {
            // Squared in double, as the square of a large float could overflow. For 3 and 4 the
            // amplitude is 5 and the phase 53.130 degrees; an amplitude not above the smallest
            // normal float gets phase 0.
            const float amplitude = static_cast<float>(std::sqrt(double(re) * re + double(im) * im));
            table.real(5, re);
            table.real(6, im);
            table.real(7, amplitude);
            table.real(8, amplitude > threshold
                              ? static_cast<float>(std::atan2(double(im), double(re)) * 180.0 / 3.1415927)
                              : 0.0f);
        } else {
            // A variable that is not complex has its value, sign included, in the amplitude
            // column; columns 5, 6 and 8 are not set.
            table.real(7, re);
        }
        if (wide) {
            if (!general) {
                // Derived from the stored frequency, not from the encounter frequency in column 4.
                table.real(9, quantity(ab[1], omega, depth));
                table.real(10, quantity(ab[2], omega, depth));
            }
            if (k == 0) table.cut(11, services::trim_trailing(std::string_view(text).substr(0, 35)));
        }
        // The -1 tells print_variables to stop the whole print, not just this curve.
        if (!table.row()) {
            STATUS = -1;
            return;
        }
    }
    if (!table.line(" ")) STATUS = -1;
}
