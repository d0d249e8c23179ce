// response/commands/spectrum_prints.cpp
//
// RSPSPC and RSPTRF.
#include "response/commands/spectrum_prints.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "environment/library/text_helpers.hpp"
#include "response/commands/print_table.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using services::trim_trailing;

// Prints spectrum statistics and second-order transfer functions as table rows, over separate
// calls that share state. Phase 1 builds the column list, opens and keeps the table and stores its
// number in a function-local static. Phase 2 takes the table up again by that number, fetches one
// object from the store and fills the columns by position. Phase 3 deletes the definition by name
// and sets the number back to 0. Phase 2 therefore needs an earlier phase 1 made with the same
// print settings, since the column layout is worked out anew in each call.
constexpr std::string_view kSpectra = "RSPFUN";
constexpr std::string_view kSecondOrder = "RESVAR";

// The open tables of the phased prints.
struct SpectrumPrints {
    // Table numbers as phase 1 got them, one for each print, so that neither print overwrites the
    // other's; 0 stands for no table.
    std::int32_t spectra = 0, second_order = 0;
};
// One instance for the whole process: a second phase 1 of the same print replaces the number
// stored by the first.
SpectrumPrints& prints() {
    static SpectrumPrints p;
    return p;
}

// The variable starts as the fallback, so the fallback comes back when the lookup leaves it
// unchanged.
std::int32_t setting(std::string_view key, std::int32_t fallback) {
    std::int32_t v = fallback;
    HXGEIC(key, v);
    return v;
}

// The head of a print: the nomenclature, two blank lines and the current body when
// the model has several.
bool print_head(response::PrintTable& table) {
    // The chain stops at the first line that is not accepted, and the false result becomes STATUS
    // -1 in the caller.
    bool going = table.nomenclature() && table.line(" ") && table.line(" ");
    if (going && setting("MULTIPLE BODY", 0) >= 1) {
        std::array<char, 16> body{};
        body.fill(' ');
        HXGETC("BODY NAME", body);
        going = table.line("Current body: " + std::string(trim_trailing(std::string_view(body.data(), body.size())))) &&
                table.line(" ");
    }
    return going;
}

// The abscissa pairs of the second-order print: frequency, period, wave length.
struct Pair {
    std::string_view first, second, first_heading, second_heading;
    std::int32_t kind;  // of QVCABS: 1 frequency, 2 period, 3 wave length
};
constexpr Pair kFrequencies{"Freq 1", "Freq 2", "Angular frequency along first direction, in radians",
                            "Angular frequency along second direction, in radians", 1};
constexpr Pair kPeriods{"Period 1", "Period 2", "Wave period along first direction, in seconds",
                        "Wave period along second direction, in seconds", 2};
constexpr Pair kLengths{"WavLen 1", "WavLen 2", "Wave length along first direction",
                        "Wave length along second direction", 3};

// The chosen pair first, then the two others in the order frequency, period, wave length.
std::array<Pair, 3> pairs(std::int32_t axis) {
    // Axis 2, for example, puts the periods in columns 1 and 2, the frequencies in 8 and 9 and the
    // wave lengths in 10 and 11. A value other than 1 or 2 is taken as wave length.
    if (axis == 1) return {kFrequencies, kPeriods, kLengths};
    if (axis == 2) return {kPeriods, kFrequencies, kLengths};
    return {kLengths, kFrequencies, kPeriods};
}

// The stores give angular frequencies, so kind 1 passes through unchanged and only periods and
// wave lengths are converted, with the water depth.
float abscissa(const Pair& p, float omega, float depth) { return p.kind == 1 ? omega : QVCABS(p.kind, omega, depth); }

std::string number_text(float v, const char* format) {
    char t[32];
    std::snprintf(t, sizeof t, format, double(v));
    return t;
}

}  // namespace

void RSPSPC(std::int32_t PHASE, std::int32_t KIND, std::int32_t NUMBER, std::int32_t& STATUS) {
    STATUS = 0;
    // Decides whether the description column exists. Phase 2 reads it again and writes column 6 or
    // 8 on the strength of it, so the setting must not change between the phases.
    const bool wide = setting("PRINT ORIENT", 1) == 1;
    if (PHASE == 1) {
        std::vector<response::PrintColumn> columns;
        if (KIND == 2) {
            columns = {{"Number", "Response Cross spectrum number", "I", 6, 0},
                       {"CoVariance", "Covariance of the response variables", "E", 10, 3},
                       {"CorCoeff", "Correlation coeffient", "E", 10, 3},
                       {"Moment01", "Zero spectrum moment for the first variable", "E", 10, 3},
                       {"Moment02", "Zero spectrum moment for the second variable", "E", 10, 3}};
            if (wide) columns.push_back({"Description", "Description of the cross spectrum", "A", 50, 0});
        } else {
            columns = {{"Number", "Response spectrum number", "I", 6, 0},
                       {"Response", "Significant response", "E", 10, 3},
                       {"RespTz", "Zero upcrossing period for the response spectrum", "F", 7, 3},
                       {"Moment0", "Zero spectrum moment", "E", 10, 3},
                       {"Moment1", "First spectrum moment", "E", 10, 3},
                       {"Moment2", "Second spectrum moment", "E", 10, 3},
                       {"Moment4", "Fourth spectrum moment", "E", 10, 3}};
            if (wide) columns.push_back({"Description", "Description of the response spectrum", "A", 50, 0});
        }
        response::PrintTable table(kSpectra, KIND == 2 ? "Response Cross Spectra" : "Response Spectra", columns);
        if (!table.open()) {
            STATUS = -1;
            return;
        }
        table.keep();
        // Stored before the head is printed, so the number is known even when the head is stopped
        // and STATUS becomes -1.
        prints().spectra = table.number();
        if (!print_head(table) || !table.headings(2)) STATUS = -1;
        return;
    }
    if (PHASE == 3) {
        response::delete_print_table(kSpectra);
        prints().spectra = 0;
        return;
    }
    if (PHASE != 2) {
        STATUS = -1;
        return;
    }
    std::array<char, 8> name{};
    // Turns the record number into the record name; the third argument of the fetch below is this
    // name. A status other than 0 goes back to the caller as it is, before a row is begun.
    RGENAM(KIND == 2 ? 4 : 5, NUMBER, name, STATUS);
    if (STATUS != 0) return;
    std::string type(16, ' '), text(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{};
    std::array<float, 10> p{};
    std::int32_t npar = 10;
    QVFUNC("GET", std::string_view(name.data(), name.size()), type, text, scales, npar, p, STATUS);
    if (STATUS != 0) return;
    response::PrintTable table(kSpectra, prints().spectra);
    table.integer(1, NUMBER);
    if (KIND == 2) {
        // Parameters 1 to 4 go to columns 2 to 5: covariance, correlation coefficient and the two
        // zero moments.
        for (std::int32_t k = 0; k < 4; ++k) table.real(2 + k, p[static_cast<std::size_t>(1 + k)]);
        if (wide) table.cut(6, trim_trailing(std::string_view(text).substr(0, 72)));
    } else {
        const float m0 = p[1];
        // Significant response is 4 sqrt(m0): m0 = 0.25 gives 2.0. The limit prints 0 for a
        // vanishing moment and also keeps a negative one away from the square root.
        table.real(2, m0 > 1.0e-30f ? 4.0f * std::sqrt(m0) : 0.0f);
        table.real(3, p[6]);
        // Parameters 1 to 4 are the moments of order 0, 1, 2 and 4 and go to columns 4 to 7; the
        // order of the headings in phase 1 must follow this.
        for (std::int32_t k = 0; k < 4; ++k) table.real(4 + k, p[static_cast<std::size_t>(1 + k)]);
        if (wide) table.cut(8, trim_trailing(std::string_view(text).substr(0, 72)));
    }
    if (!table.row()) STATUS = -1;
}

void RSPTRF(std::int32_t PHASE, std::string_view NAME, float FIRST, float SECOND, float FROUDE,
            std::int32_t& STATUS) {
    STATUS = 0;
    const std::int32_t axis = setting("ABSCISSA AXIS", 1);
    const bool wide = setting("PRINT ORIENT", 1) == 1;
    const std::array<Pair, 3> ab = pairs(axis);
    if (PHASE == 1) {
        std::vector<response::PrintColumn> columns = {
            {ab[0].first, ab[0].first_heading, "F", 8, 3},
            {ab[0].second, ab[0].second_heading, "F", 8, 3},
            {"Sum/Diff", "Sum or Difference frequency, in radians", "F", 8, 3},
            {"RealVal", "Real value of the response variable", "E", 10, 3},
            {"ImagVal", "Imaginary value of the response variable", "E", 10, 3},
            {"Amplitude", "Absolute amplitude of the response variable", "E", 10, 3},
            {"Phase", "Phase angle in degrees", "F", 8, 3}};
        // Columns 8 to 11 hold the two pairs not chosen as abscissa, in the order given by the
        // pair array; phase 2 fills them in that same order.
        if (wide)
            for (std::size_t k = 1; k < 3; ++k) {
                columns.push_back({ab[k].first, ab[k].first_heading, "F", 8, 3});
                columns.push_back({ab[k].second, ab[k].second_heading, "F", 8, 3});
            }
        response::PrintTable table(kSecondOrder, "Response Variable", columns);
        if (!table.open()) {
            STATUS = -1;
            return;
        }
        table.keep();
        prints().second_order = table.number();
        // Only the nomenclature is printed here. The headings follow in phase 2, because each
        // function gets its own title and directions above them.
        if (!table.nomenclature()) STATUS = -1;
        return;
    }
    if (PHASE == 3) {
        response::delete_print_table(kSecondOrder);
        prints().second_order = 0;
        return;
    }
    if (PHASE != 2) {
        STATUS = -1;
        return;
    }
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0;
    float depth = 0.0f;
    RS2TCA("GET", NAME, type, text, cpx, depth, STATUS);
    if (STATUS != 0) return;
    // The vectors have the full capacity of a second-order function; the fetch sets n, and only
    // the first n entries are printed.
    std::vector<float> w1(response::kSecondOrderValues), w2(w1.size()), re(w1.size()), im(w1.size());
    std::int32_t n = 0;
    RS2TDF(NAME, FIRST, SECOND, FROUDE, n, w1, w2, re, im, STATUS);
    if (STATUS != 0) return;
    response::PrintTable table(kSecondOrder, prints().second_order);
    const std::string name(trim_trailing(NAME.substr(0, std::min<std::size_t>(NAME.size(), 8))));
    const std::string_view description = trim_trailing(std::string_view(text).substr(0, 72));
    std::string title = "Response variable: " + name;
    if (!description.empty()) title.append("  ").append(description);
    // Each step runs only if the one before succeeded, so a stopped output ends the head at once
    // and the row loop below is not entered.
    bool going = table.line(" ") && table.line(" ") && table.line(title) &&
                 table.line("Directions       : " + number_text(FIRST, "%.2f") + "  " + number_text(SECOND, "%.2f"));
    if (going && response::has_forward_speed()) going = table.line("Froude number  : " + number_text(FROUDE, "%.4f"));
    going = going && table.line(" ") && table.headings(2);
    // The type is blank-padded to 16 characters, so it must be trimmed before its ending can tell
    // a sum from a difference function.
    const bool sum = trim_trailing(type).ends_with("SUM");
    for (std::int32_t k = 0; going && k < n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        table.real(1, abscissa(ab[0], w1[i], depth));
        table.real(2, abscissa(ab[0], w2[i], depth));
        // For frequencies 0.5 and 0.8 a sum function shows 1.3 and a difference function 0.3; the
        // absolute value makes the order of the two irrelevant.
        table.real(3, sum ? w1[i] + w2[i] : std::fabs(w1[i] - w2[i]));
        table.real(4, re[i]);
        table.real(5, im[i]);
        // Squared in double precision, since the square of a large or tiny float can leave the
        // single-precision range.
        const double power = double(re[i]) * re[i] + double(im[i]) * im[i];
        table.real(6, power < 1.0e-15 ? 0.0f : static_cast<float>(std::sqrt(power)));
        // Below a power of 1e-15, an amplitude of about 3.2e-8, the angle would be mere rounding
        // noise, so amplitude and phase both print as 0. Real part -1 and imaginary part 1 give
        // 135 degrees.
        table.real(7, power < 1.0e-15 ? 0.0f : static_cast<float>(std::atan2(double(im[i]), double(re[i])) * 180.0 / 3.14159265358979));
        if (wide) {
            table.real(8, abscissa(ab[1], w1[i], depth));
            table.real(9, abscissa(ab[1], w2[i], depth));
            table.real(10, abscissa(ab[2], w1[i], depth));
            table.real(11, abscissa(ab[2], w2[i], depth));
        }
        going = table.row();
    }
    // With n = 0 the title and headings stand alone and STATUS stays 0; only a refused line or row
    // gives -1.
    if (!going) STATUS = -1;
}
