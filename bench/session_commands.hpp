// bench/session_commands.hpp
//
// The generated plate models of the benchmarks' sessions and their command lines:
// the wave data of every direction and the hot spots along the rows of a plate.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"

namespace bench_support {

// The side of the square plate of that many shells.
inline int plate_side(int shells) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::abs(shells))))); }

// Writes bxn, the ".BXN" file of the square plate of that many shells in the wave
// directions and frequencies given (two_level: the two-level superelement model with
// level coordinates, as the hot-spot sessions take; named_sets: with the named sets of
// modelgen --sets), by way of a ".BXF" file beside it that is removed after; false when
// either file could not be made.
inline bool write_plate_model(const std::filesystem::path& bxn, int shells, int directions, int frequencies,
                              bool two_level, bool named_sets = false) {
    interface::ModelOptions o;
    o.nx = plate_side(shells);
    o.ny = (std::abs(shells) + o.nx - 1) / o.nx;
    o.directions = directions;
    o.frequencies = frequencies;
    o.two_level = two_level;
    o.level_coordinates = two_level;
    o.named_sets = named_sets;
    const std::string bxf = std::filesystem::path(bxn).replace_extension(".BXF").string();
    std::string report;
    const bool ok = interface::write_bxf(o, bxf) == 0 &&
                    interface::convert_bxf_to_bxn(bxf, bxn.string(), report, 1, interface::superelement_reference(o)) == 0;
    std::filesystem::remove(bxf);
    return ok;
}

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
