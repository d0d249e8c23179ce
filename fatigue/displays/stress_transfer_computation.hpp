// fatigue/displays/stress_transfer_computation.hpp
//
// TVDSTF computes one stress transfer function: the value of one stress component at
// one point of the model, for one wave direction, at every wave frequency of the wave
// environment. The point is a stress point of an element as the interface file holds
// it (kind 0), a fatigue check point of an element (kind 1, in the element's own
// stress frame or in global axes) or a hot spot or one of its two read-out points
// (kind 2). Per frequency the result case of the frequency and direction is read from
// the results file and its stresses taken to the point by the stress extraction that
// the fatigue check itself uses (every status examined); the value is a real or an
// imaginary part, or, for principal and equivalent stresses and phase angles, the
// result of a five-level search over the phase angle of the harmonic stress
// (72, 24, 8, 2 and 2 degrees).
//
// A hot spot is computed in the order t/2, 3t/2, then the hot spot itself: the first
// two calls leave the twelve values of their read-out point per frequency in the
// caller's rows, from which the third extrapolates linearly.
//
// Failures are told with the heading "Display Stress Transfer Functions:" (severity
// 2) and end the call: the ordinates of the frequencies already done stay.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// KIND 0 stress point, 1 check point, 2 hot-spot point. FRAME (kind 1): 0 the
// element's own stress frame, other values global axes. POSITION (kind 1): 0 to 8,
// "STRS-PNT", "SURF-PNT", "CORN-PNT", "MID-PLAN", "MEMBRANE", "CENT-STRS", "CENT-SURF",
// "CENT-MIDP", "CENT-MEMB". ELEMENT external element number; HOTSPOT the HOT record
// (kind 2); ORDINAL the number of the point in the caller's selection (from 1); POINT
// the stress or check point (from 1), or for kind 2 the hot-spot point code 1 hot spot,
// 2 t/2, 3 3t/2. COMPONENT (in and out) any name of one of the 24 components, in any
// case; replaced by its display name. DIRECTION degrees. ORDINATES: one value per
// frequency. HALF_T and THREE_HALF_T: 12 values per frequency of the read-out points.
// STATUS 0, 1 failure, 2 allocation failure. The setting "FATIGUE CHECK POINTS" keeps
// the check-point kind of the call.
void TVDSTF(std::int32_t KIND, std::int32_t FRAME, std::int32_t POSITION, std::int32_t ELEMENT, std::int32_t HOTSPOT,
            std::int32_t ORDINAL, std::int32_t POINT, std::span<char> COMPONENT, float DIRECTION,
            std::span<float> ORDINATES, std::span<float> HALF_T, std::span<float> THREE_HALF_T, std::int32_t& STATUS);

namespace fatigue_displays {

// The check-point kind of a position code 0 to 8 ("STRS-PNT" for another code).
std::string_view position_kind(std::int32_t code);

// The value of the component index 1 to 24 from the real and imaginary parts of the
// six stress components: 5 to 16 a part, the others through the phase search (1 to
// 3 the principal stresses at the phase of the largest first principal stress, 4 the
// largest equivalent stress, 17 to 24 the phase in degrees in [0, 360) at which the
// principal stress, the equivalent stress or the component is largest in magnitude).
float stress_transfer_value(std::int32_t index, std::span<const float, 6> re, std::span<const float, 6> im);

}  // namespace fatigue_displays
