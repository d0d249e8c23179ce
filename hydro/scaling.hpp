// hydro/scaling.hpp
//
// The two services every reader of the WAMIT transfer uses: the scaling unit, which
// gives the factors that turn WAMIT's non-dimensional values into dimensional ones
// (or into the non-dimensional form of the wave-load program), and the matching of
// a file line's wave direction and frequency against the list of result references.
//
// Factors (conversion "WAMIT-TO-DIM"; rho water density, g gravity, A wave
// amplitude, Lw the WAMIT reference length, w the angular frequency):
//   ADDED-MASS  rho Lw^3, rho Lw^4, rho Lw^5      (translation-translation,
//   ADDED-DAMP  rho w Lw^3, rho w Lw^4, rho w Lw^5  translation-rotation, rotation-rotation)
//   FORCE       rho g A Lw^2, rho g A Lw^3        (translation, rotation)
//   PRESSURE    rho g A
//   MOTION      A, A / Lw
//   VELOCITY    g A / (Lw w); at w = 0 nothing (slot 1 keeps its preset)
//   DRIFT       rho g A^2 Lw, rho g A^2 Lw^2
// and conversion "WAMIT-TO-TUREM" (L the characteristic length, X the body scale
// value, r = Lw / L):
//   ADDED-MASS  Lw^3 / X, then each slot the one before times r
//   ADDED-DAMP  sqrt(L / g) w Lw^3 / X, then each slot the one before times r
// Slot 1 is -999999.0 at the start of every request; a request the table does not
// hold changes nothing else. Factors are worked in double and given in single
// precision.
//
// Lw is the characteristic length of the WAMIT geometry file when the transfer read
// one (the file's lengths are in its units), else 1.0.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace hydro {

// One result reference: its wave direction (radians) and angular frequency (rad/s).
struct ResultReference {
    float direction = 0;
    float frequency = 0;
};

// State of the scaling unit, set by RWDIMI and kept until the next RWDIMI.
struct ScalingUnit {
    float density = 0;        // rho
    float length = 0;         // L, the characteristic length
    float amplitude = 0;      // A, the wave amplitude
    float gravity = 0;        // g
    float scale = 0;          // X, the body scale value
    float wamit_length = 1;   // Lw, the WAMIT reference length
    bool initialised = false; // set by the first RWDIMI
};
ScalingUnit& scaling_unit();
// The unit as a program start leaves it (not initialised).
void reset_scaling_unit();

// The preset of slot 1 of every request, which a request that gives no factor keeps.
inline constexpr float kNoFactor = -999999.0f;

}  // namespace hydro

// Initialises the scaling unit with rho, L, A, g, X and the WAMIT reference length.
void RWDIMI(float DENSITY, float LENGTH, float AMPLITUDE, float GRAVITY, float SCALE, float WAMIT_LENGTH);
// The three factors of a conversion and quantity (16-character texts) at the angular
// frequency VALUE, into FACTORS (three reals). Before any RWDIMI: a message
// (severity 2) and slot 1 at -999999.0.
void RWDIMF(std::string_view CONVERSION, std::string_view QUANTITY, float VALUE, std::span<float> FACTORS);
// The number of the first reference that matches: KIND 0 direction and frequency, 1
// the direction alone, any other the frequency alone. Directions are radians; their
// difference is compared, in degrees, with DIRECTION_TOLERANCE (degrees), the
// frequencies' with FREQUENCY_TOLERANCE (rad/s). STATUS 0; -1 and REFERENCE 0, with a
// message (severity 2), when none matches.
void RWMTDF(std::int32_t KIND, float DIRECTION, float FREQUENCY, std::span<const hydro::ResultReference> REFERENCES,
            std::int32_t& REFERENCE, float DIRECTION_TOLERANCE, float FREQUENCY_TOLERANCE, std::int32_t& STATUS);

namespace hydro {
// True when the two directions (radians) lie within the tolerance given in degrees.
bool same_direction(float a, float b, float tolerance_degrees);
}  // namespace hydro
