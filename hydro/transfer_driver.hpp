// hydro/transfer_driver.hpp
//
// RWTRAN: the WAMIT output files of one analysis read file kind after file kind,
// each kind turned into hydrodynamic result records of the current output result
// file by its reader. It runs after the caller has written the header records and
// the result references (the first-order file's (direction, frequency) pairs).
//
// Every file is the prefix, the name and the kind's extension, each without trailing
// blanks, joined; it is opened "OLD", "FORMATTED" on a unit of the caller. A file
// that cannot be opened skips its step without a message. Steps, in order:
//   2  ".3" or ".2" (the caller's choice; none for a transfer of motions only):
//      excitation forces, W1EXFORC
//   3  ".1": added mass and damping, W1MATRIX; then the coupled-body matrices
//   4  ".4": motions, W1MOTION
//   5  ".5p": panel pressures, matched only; then the tank pressures
//   6  ".fpt" (second unit): field points, WFKPOINT; then ".6": fluid pressures,
//      WFLUIDKN (an earlier WFLUIDKN group is deleted first)
//   7  ".7x", ".7y", ".7z" (the three units), all three or none: fluid velocities
//      into the WFLUIDKN records
//   8  ".8": mean horizontal drift, W2HDRIFT
//   9  ".9": mean drift in six degrees of freedom, W2MDRIFT
// A failure of step 2 or 3 ends the transfer with status -10, and so does damage in
// any step (a line that is not the numbers of its record, a value that scaling makes
// not finite: hydro::WamitDamage): a damaged set is not transferred in part. Any
// other failure of a later step (a line that matches no result reference, say)
// leaves what it wrote and the transfer goes on; it is counted in the result, so that
// the caller can tell the user that the transfer is not whole. Every unit opened is
// closed again on every way out.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "hydro/worker_support.hpp"

namespace hydro {

// What the driver reads and how it scales.
struct TransferFiles {
    std::string_view prefix, name;            // the files' prefix (with any folder) and name
    std::array<std::int32_t, 3> units{};      // the first, second and third input unit
    std::string_view excitation;              // ".3", ".2", or blank: no excitation forces
    Matching match;                           // the result references and tolerances
    float density = 0, gravity = 0;           // rho, g
    float length = 0;                         // the characteristic length L
    float wamit_length = 1;                   // the WAMIT reference length Lw
    float scale = 1;                          // the body scale value X
};

// What the driver found.
struct TransferCounts {
    std::int32_t panels = 0;        // the largest first panel index of ".5p"
    std::int32_t field_points = 0;  // in: the field-point counter; out: the points of the last step
    std::int32_t bodies = 0;        // the most bodies any reader saw
    std::int32_t failed_steps = 0;  // steps 4 to 9 that aborted
};

// Figures of the WAMIT transfer for its benchmark, since the command worker's last
// start: the seconds of the result references and of each step of the driver by the
// file kind it reads, and the records the readers wrote.
enum class TransferStep { kReferences, kForces, kMatrices, kMotions, kPanels, kPoints, kPressures, kVelocities,
                          kHorizontalDrift, kDrift, kCount };
struct TransferFigures {
    std::array<double, static_cast<std::size_t>(TransferStep::kCount)> seconds{};
    std::int64_t records = 0;
};
TransferFigures& transfer_figures();

}  // namespace hydro

// Runs the transfer. STATUS 0, or -10 when step 2 or 3 failed or a step met damage
// (the reader reported).
void RWTRAN(const hydro::TransferFiles& IN, hydro::TransferCounts& COUNTS, std::int32_t& STATUS);
