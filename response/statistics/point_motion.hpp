// response/statistics/point_motion.hpp
//
// The motion of a point of a rigid body from the body's six motion transfer
// functions (surge, sway, heave, roll, pitch, yaw): RSMPNT combines the six complex
// motions of each frequency for the point, u = xi + theta x r with r the point taken
// from the data set's motion reference point "MRP", relative to the incident wave
// when asked, as a displacement, a velocity (times i we) or an acceleration (times
// -we^2), we the encounter frequency; CREPMV stores the result for every wave
// direction and Froude number of the motions as a new response variable of the
// current data set.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Motion kinds and references of a point's response.
namespace response {
inline constexpr std::int32_t kAcceleration = 1, kDisplacement = 2, kVelocity = 3;
inline constexpr std::int32_t kAbsolute = 1, kRelative = 2;

// What CREPMV creates.
struct PointMotionRequest {
    std::string_view name, text;            // the new variable (8, 72 characters)
    std::string_view point;                 // the specific point of directory 1
    std::span<const std::string> motions;   // the motion variables (8 characters each)
    std::int32_t kind = kDisplacement;      // 1 acceleration, 2 displacement, 3 velocity
    std::int32_t reference = kAbsolute;     // 1 absolute, 2 relative, 3 X, 4 Y, 5 Z
    std::int32_t component = 3;             // 1 X, 2 Y, 3 Z
    std::int32_t centre_line = 0;           // lowest bit set: the point (x, 0, 0)
};
}  // namespace response

// OUT (2 NFREQ: real and imaginary part per frequency) of the point POINT (3) from
// MOTIONS (12 per frequency: the real parts of the six modes, then their imaginary
// parts) at the NFREQ wave frequencies FREQS, for gravity G, water depth DEPTH (0 or
// less: deep water), the direction DIRDEG (degrees) and the Froude number.
void RSMPNT(std::int32_t NFREQ, std::span<const float> POINT, std::span<const float> MOTIONS,
            std::span<const float> FREQS, float G, float DEPTH, float DIRDEG, float FROUDE, std::int32_t KIND,
            std::int32_t RELATIVE, std::int32_t COMPONENT, std::span<float> OUT);

// Creates the point's response variable; Z returns the point's third coordinate
// when the centre-line bit is set. STATUS 0; -1 when a motion variable, the point, a
// fetch or a store failed (reported; what was stored before stays). A motion
// variable whose frequency count differs from the first one's is reported and left
// out for that direction and Froude number.
void CREPMV(const response::PointMotionRequest& REQUEST, float& Z, std::int32_t& STATUS);
