// hydro/scaling.cpp
//
// RWDIMI, RWDIMF and RWMTDF.
#include "hydro/scaling.hpp"

#include <cmath>

#include "numerics/table_lookup.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace hydro {

// One unit serves the whole program, built at the first call. RWDIMI writes it and RWDIMF reads
// it, so a new RWDIMI changes the factors of every later request but not those already handed out.
ScalingUnit& scaling_unit() {
    static ScalingUnit unit;
    return unit;
}

// Assigning a fresh object brings back all member defaults, among them a WAMIT length of 1 and
// initialised false.
void reset_scaling_unit() { scaling_unit() = ScalingUnit{}; }

bool same_direction(float a, float b, float tolerance_degrees) {
    // The factor of ANGCNV("R2D"), taken once: the difference in degrees is the one
    // ANGCNV gives, without its text compare on every line of a file.
    static const float degrees_per_radian = ANGCNV("R2D", 1.0f);
    // The angles are compared as plain numbers, without wrapping: 0 and 2 pi count as 360 degrees
    // apart. A difference equal to the tolerance still matches.
    return std::fabs(a - b) * degrees_per_radian <= tolerance_degrees;
}

}  // namespace hydro

void RWDIMI(float DENSITY, float LENGTH, float AMPLITUDE, float GRAVITY, float SCALE, float WAMIT_LENGTH) {
    hydro::ScalingUnit& u = hydro::scaling_unit();
    u.density = DENSITY;
    u.length = LENGTH;
    u.amplitude = AMPLITUDE;
    u.gravity = GRAVITY;
    u.scale = SCALE;
    u.wamit_length = WAMIT_LENGTH;
    u.initialised = true;
}

// Slot 1 gets its preset before anything can fail, so callers test that slot alone to learn
// whether factors were given. An unknown conversion or quantity gives no message, only the preset.
void RWDIMF(std::string_view CONVERSION, std::string_view QUANTITY, float VALUE, std::span<float> FACTORS) {
    if (FACTORS.empty()) return;
    FACTORS[0] = hydro::kNoFactor;
    const hydro::ScalingUnit& u = hydro::scaling_unit();
    if (!u.initialised) {
        MSGPUT("The TUREM-WAMIT scaling sub-system");
        MSGPUT("has not been properly initialised.");
        MSGPUT("Include the entry RWDIMI prior to ");
        MSGPUT("this entry point (RWDIMF)");
        MSGUSE(2);
        return;
    }
    // Texts are cut to 16 characters and lose their trailing blanks, so a padded fixed-width name
    // compares equal to the plain one.
    const std::string_view conversion = services::trim_trailing(CONVERSION.substr(0, 16));
    const std::string_view quantity = services::trim_trailing(QUANTITY.substr(0, 16));
    const double rho = u.density, g = u.gravity, a = u.amplitude, lw = u.wamit_length, w = VALUE;
    const std::size_t slots = FACTORS.size() < 3 ? FACTORS.size() : 3;
    // Writes no more than n factors and no more than the caller has room for. Slots beyond n keep
    // what the caller had there: FORCE leaves slot 3 alone.
    auto put = [&](double s1, double s2, double s3, std::size_t n) {
        const double s[3] = {s1, s2, s3};
        for (std::size_t k = 0; k < n && k < slots; ++k) FACTORS[k] = static_cast<float>(s[k]);
    };
    const double lw2 = lw * lw, lw3 = lw2 * lw;
    if (conversion == "WAMIT-TO-DIM") {
        if (quantity == "ADDED-MASS") {
            put(rho * lw3, rho * lw3 * lw, rho * lw3 * lw2, 3);
        } else if (quantity == "ADDED-DAMP") {
            put(rho * w * lw3, rho * w * lw3 * lw, rho * w * lw3 * lw2, 3);
        } else if (quantity == "FORCE") {
            put(rho * g * a * lw2, rho * g * a * lw3, 0, 2);
        } else if (quantity == "PRESSURE") {
            put(rho * g * a, 0, 0, 1);
        } else if (quantity == "MOTION") {
            // A rotation is scaled by amplitude over length, where the rotational slots of forces
            // and drift gain a length instead.
            put(a, a / lw, 0, 2);
        } else if (quantity == "VELOCITY") {
            // No factor at frequency 0: the caller finds slot 1 at its preset.
            if (w != 0.0) put(g * a / (lw * w), 0, 0, 1);
        } else if (quantity == "DRIFT") {
            // The two slots differ by one reference length: with Lw = 2, a first factor of 20110.5
            // gives a second of 40221.0.
            put(rho * g * a * a * lw, rho * g * a * a * lw2, 0, 2);
        }
    } else if (conversion == "WAMIT-TO-TUREM") {
        // The ratio of the two lengths carries each rotational mode from one length scale to the
        // other. With Lw = 2, L = 4 and X = 8, the added-mass slots are 1, 0.5 and 0.25.
        const double r = lw / double(u.length);
        if (quantity == "ADDED-MASS") {
            const double s1 = lw3 / double(u.scale);
            put(s1, s1 * r, s1 * r * r, 3);
        } else if (quantity == "ADDED-DAMP") {
            // The root of L / g is a time, so its product with the frequency w has no dimension.
            const double s1 = std::sqrt(double(u.length) / g) * w * lw3 / double(u.scale);
            put(s1, s1 * r, s1 * r * r, 3);
        }
    }
}

// A linear search in list order: where several references lie within the tolerances, the first one
// wins, not the nearest. The order of the list is therefore part of the result.
void RWMTDF(std::int32_t KIND, float DIRECTION, float FREQUENCY, std::span<const hydro::ResultReference> REFERENCES,
            std::int32_t& REFERENCE, float DIRECTION_TOLERANCE, float FREQUENCY_TOLERANCE, std::int32_t& STATUS) {
    STATUS = 0;
    REFERENCE = 0;
    for (std::size_t n = 0; n < REFERENCES.size(); ++n) {
        const hydro::ResultReference& r = REFERENCES[n];
        // Both tests are lambdas, so only those that KIND asks for are run; for KIND 0 the
        // direction is compared only once the frequency fits.
        auto frequency = [&] { return std::fabs(r.frequency - FREQUENCY) <= FREQUENCY_TOLERANCE; };
        auto direction = [&] { return hydro::same_direction(r.direction, DIRECTION, DIRECTION_TOLERANCE); };
        const bool match = KIND == 0 ? frequency() && direction() : KIND == 1 ? direction() : frequency();
        if (match) {
            // References are numbered from 1, which leaves 0 free to mean none.
            REFERENCE = static_cast<std::int32_t>(n) + 1;
            return;
        }
    }
    // Reached when no reference fits, which includes an empty list.
    STATUS = -1;
    if (KIND == 0) {
        MSGPUT("Error detected when matching directions and");
        MSGPUT("frequencies. No match found for direction:");
        MSGPUT("$$$$$$G$$$ and frequency: $$$$$$G$$$");
        // The values fill the number fields of the text in order, so direction must come before
        // frequency here.
        MSIREA(DIRECTION);
        MSIREA(FREQUENCY);
    } else if (KIND == 1) {
        MSGPUT("Error detected when matching wave directions");
        MSGPUT("No match found for direction: $$$$$$G$$$");
        MSIREA(DIRECTION);
    } else {
        MSGPUT("Error detected when matching frequencies. No");
        MSGPUT("match found for wave frequency: $$$$$$G$$$");
        MSIREA(FREQUENCY);
    }
    MSGUSE(2);
}
