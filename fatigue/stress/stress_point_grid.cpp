// fatigue/stress/stress_point_grid.cpp
//
// The stress-point grid read through the interface-file toolkit.
#include "fatigue/stress/stress_point_grid.hpp"

#include "interface/element_data.hpp"

namespace fatigue {

void read_stress_point_grid(std::int32_t element, std::int32_t alternative, StressPointGrid& grid,
                            std::int32_t& status) {
    std::array<std::int32_t, 4> out{};
    std::array<float, 3 * kGridPositions> coordinates{};
    grid = StressPointGrid{};
    // Positions that the definition leaves out must read as -1, so the fill comes before the read.
    grid.numbers.fill(-1);
    // The counts go in as the table dimensions and come back as the levels in use.
    std::int32_t n1 = kGridLevels, n2 = kGridLevels, n3 = kGridLevels;
    BXFDPT(element, alternative, out, n1, n2, n3, grid.numbers, coordinates, status);
    if (status < 0) return;
    if (n1 > kGridLevels || n2 > kGridLevels || n3 > kGridLevels || n1 < 0 || n2 < 0 || n3 < 0) {
        status = kDptBadCounts;
        return;
    }
    // Set only after both checks, so a failed read leaves all three level counts at 0.
    grid.slow = n1;
    grid.middle = n2;
    grid.fast = n3;
}

}  // namespace fatigue
