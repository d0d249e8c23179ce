// response/statistics/equations_of_motion.hpp
//
// RSSEQM: the linear frequency-domain equations of motion of one rigid body or of up
// to three coupled bodies, solved for chosen wave directions at chosen frequencies
// or at the frequencies of the excitation forces, and stored as the six motion
// transfer functions ("SURGE" ... "YAW", Froude number 0) of each body's data set.
// For the blocks (b, j) of the bodies, at the angular frequency w:
//   [K - w^2 (M + A(w)) + i w (B(w) + V)] xi = F,
// K = RESTORIN + ANCHORIN, M = BODYMASS, V = VISCOUS (at frequency 0), A = ADDMASS,
// B = POTENTIA (at w, interpolated linearly between the force frequencies), F the
// six excitation forces of each body (the "EXCITATION-FORCE" transfer functions in
// the order of their names). A body's own BODYMASS, RESTORIN, ADDMASS and POTENTIA
// must be stored; its VISCOUS and ANCHORIN and the coupling blocks of frequency 0
// count as zero when absent; with several bodies the ADDMASS and POTENTIA coupling
// blocks (under the pair code of the two names) must be stored. The system is
// factored and solved in single-precision complex arithmetic.
#pragma once
#include <cstdint>
#include <span>

// Most bodies of one system.
namespace response {
inline constexpr std::int32_t kMaxCoupledBodies = 3;
}  // namespace response

// OPTION 1: solve at the NFREQ frequencies FREQS (within the forces' range); 2: at
// the frequencies of the excitation forces. NDIR directions DIRS (degrees). STATUS
// 0; 1 when the solution ended on a failure (reported): more than three bodies,
// not six excitation forces, a missing matrix, a singular system, a frequency
// outside the forces' range (that direction's solution ends), a failed fetch or
// store. The directions stored before a failure stay; STORED, when given, returns
// how many directions were stored. The current directory is current again on return.
void RSSEQM(std::int32_t OPTION, std::span<const float> FREQS, std::int32_t NFREQ, std::span<const float> DIRS,
            std::int32_t NDIR, std::int32_t& STATUS, std::int32_t* STORED = nullptr);
