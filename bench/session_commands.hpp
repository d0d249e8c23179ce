// bench/session_commands.hpp
//
// Command lines of the benchmarks' sessions on generated plate models: the wave data
// of every direction and the hot spots along the rows of a plate.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench_support {

// The side of the square plate of that many shells.
inline int plate_side(int shells) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::abs(shells))))); }

// ASSIGN WAVE-DIRECTION-PROBABILITY and ASSIGN WAVE-STATISTICS "ZRV-NA" for each of the
// directions 0, 10, 20, ... degrees, all equally probable.
inline std::string wave_data_assignments(int directions) {
    std::string c;
    for (int d = 0; d < directions; ++d) {
        char angle[32], probability[32];
        std::snprintf(angle, sizeof angle, "%.1f", 10.0 * d);
        std::snprintf(probability, sizeof probability, "%.6f", 1.0 / directions);
        c += std::string("ASSIGN WAVE-DIRECTION-PROBABILITY ") + angle + " " + probability + "\n";
        c += std::string("ASSIGN WAVE-STATISTICS ") + angle + " ZRV-NA\n";
    }
    return c;
}

// CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK of `count` hot spots "H1", "H2", ... on
// the plate of that many shells: on each row, node i and i + 1 in shell e and node
// i + 2 in shell e + 1, over and over along the rows.
inline std::string hotspot_creations(int shells, int count) {
    const int nx = plate_side(shells), per_row = nx - 1, rows = (shells + nx - 1) / nx;
    std::string c;
    for (int n = 0; n < count; ++n) {
        const int place = n % (per_row * rows), row = place / per_row, x = place % per_row;
        const int node = 1001 + (nx + 1) * row + x, element = 5001 + nx * row + x;
        c += "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H" + std::to_string(n + 1) + "' 'bench' NODE " +
             std::to_string(node) + " " + std::to_string(element) + " NODE " + std::to_string(node + 1) + " " +
             std::to_string(element) + " NODE " + std::to_string(node + 2) + " " + std::to_string(element + 1) +
             " SKIP CURRENT-SUPERELEMENT\n";
    }
    return c;
}

}  // namespace bench_support
