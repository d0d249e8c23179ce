// fatigue/stress/stress_point_grid.hpp
//
// The stress-point grid of an element: up to 3 x 3 x 3 positions along three
// directions, slow to fast, each holding a stress-point number or -1. The slow
// direction is the first packed count of the stress-point definition (word 7 div
// 10000; through the thickness for shells), the middle one the second, the fast one
// the third; the definition lists its entries slow-major, fast fastest. The
// extrapolation names the directions K, J, I (slow to fast); the check-point
// builder and the coordinate routines name the same slow direction "I".
#pragma once
#include <array>
#include <cstdint>

namespace fatigue {

inline constexpr std::int32_t kGridLevels = 3;
inline constexpr std::int32_t kGridPositions = kGridLevels * kGridLevels * kGridLevels;

struct StressPointGrid {
    std::int32_t slow = 0, middle = 0, fast = 0;  // levels in use per direction
    // Numbers at (s, m, f), stored at (s - 1) + 3 (m - 1) + 9 (f - 1): the table
    // layout that BXFDPT fills with dimensions 3 x 3.
    std::array<std::int32_t, kGridPositions> numbers{};

    static constexpr std::size_t index(std::int32_t s, std::int32_t m, std::int32_t f) {
        return static_cast<std::size_t>((s - 1) + kGridLevels * (m - 1) + kGridLevels * kGridLevels * (f - 1));
    }
    std::int32_t at(std::int32_t s, std::int32_t m, std::int32_t f) const { return numbers[index(s, m, f)]; }
    std::int32_t& at(std::int32_t s, std::int32_t m, std::int32_t f) { return numbers[index(s, m, f)]; }
    bool operator==(const StressPointGrid&) const = default;
};

// Reads the grid of element `element`, alternative `alternative` with BXFDPT.
// status: BXFDPT's (negative on a failed read or counts that do not fit).
void read_stress_point_grid(std::int32_t element, std::int32_t alternative, StressPointGrid& grid,
                            std::int32_t& status);

}  // namespace fatigue
