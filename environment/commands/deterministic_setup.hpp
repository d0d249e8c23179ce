// environment/commands/deterministic_setup.hpp
//
// The record of a named model object with a fall-back to the common directory
// (FGCADR), and the deterministic wave tables of a run read from the deterministic
// wave directions (QVDETF): per direction its angle, load cases and number of
// individual waves, and per wave its height, occurrences, steps and dynamic
// amplification.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// KIND "MEM", "SEC", "JNT", "MAT" or "SNC": ADDR the record of NAME, DIR the directory
// it was found in. STATUS 0 in the current directory, 1 in directory 1 (the fall-back
// of sections, materials and S-N curves), -1 found but hidden (sections and
// materials), -2 not found. Any other kind is a programming error that stops the
// program. The current directory is the caller's again on return.
void FGCADR(std::string_view KIND, std::string_view NAME, std::int32_t& ADDR, std::int32_t& DIR,
            std::int32_t& STATUS);

// Reads the deterministic wave directions into the tables; NWDIR of the run state
// becomes their number. STATUS 0, or -1 (with a message) when there are no usable
// deterministic waves. The caller's directory is current again on return.
void QVDETF(std::int32_t& NWDIR, std::int32_t& STATUS);

namespace envcmd {

inline constexpr std::size_t kMaxWaves = 100;
inline constexpr std::size_t kMaxLoadCases = 3600;

// The deterministic wave tables: one column per direction.
struct DeterministicWaveTables {
    std::vector<float> DetDirAngle;                                  // radians
    std::vector<std::array<std::int32_t, kMaxLoadCases>> DetDirLoadCases;
    std::vector<float> DetDirOccurrence;                             // first DWD.OCC, 0 below 0.1
    std::vector<std::int32_t> DetDirWaveCount;
    std::vector<std::array<float, kMaxWaves>> DetWaveHeight;
    std::vector<std::array<float, kMaxWaves>> DetWaveOccurrence;
    std::vector<std::array<std::int32_t, kMaxWaves>> DetWaveSteps;
    std::vector<std::array<float, kMaxWaves>> DetWaveDaf;
};
DeterministicWaveTables& deterministic_wave_tables();

}  // namespace envcmd
