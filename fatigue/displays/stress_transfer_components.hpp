// fatigue/displays/stress_transfer_components.hpp
//
// The 24 stress-transfer components shared by the computation, the VTF writer and the
// display command: three principal stresses, the equivalent stress, the real and
// imaginary parts of the six stress components (xx, yy, zz, xy, zx, yz) and eight
// phase angles. Each has a display name ("SxxRe"), its upper-case form ("SXXRE") and
// a stress name ("SIGRXX").
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fatigue_displays {

inline constexpr std::array<std::string_view, 24> kComponentDisplayNames{
    "Sp1",   "Sp2",   "Sp3",   "Seq",   "SxxRe", "SxxIm",  "SyyRe",  "SyyIm",  "SzzRe",  "SzzIm",  "SxyRe",  "SxyIm",
    "SzxRe", "SzxIm", "SyzRe", "SyzIm", "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSzz", "PhaSxy", "PhaSzx", "PhaSyz"};
inline constexpr std::array<std::string_view, 24> kComponentStressNames{
    "SIGP1",  "SIGP2",  "SIGP3",  "SIGEQ",  "SIGRXX",   "SIGCXX",   "SIGRYY",   "SIGCYY",
    "SIGRZZ", "SIGCZZ", "SIGRXY", "SIGCXY", "SIGRXZ",   "SIGCXZ",   "SIGRYZ",   "SIGCYZ",
    "PHASE",  "PHASE-EQ", "PHASE-XX", "PHASE-YY", "PHASE-ZZ", "PHASE-XY", "PHASE-XZ", "PHASE-YZ"};

// The entry (1 to 24) whose display name, in upper case, or stress name equals the
// name in upper case, its leading and trailing blanks ignored; 0 when none does.
std::int32_t stress_component_index(std::string_view name);

}  // namespace fatigue_displays
