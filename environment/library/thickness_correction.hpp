// environment/library/thickness_correction.hpp
//
// The thickness correction factor of an S-N curve at a plate thickness, and the
// switching off of the key sorting of the usage-factor table during a run.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// FACTOR = (max(T, tmin) / tref)^k for THI = (tref, tmin, k); 1 without correction
// (tref not above eps) and, with IWARN 1 and a message, when T is missing.
void QVTHCF(std::span<const float> THI, float T, float& FACTOR, std::int32_t& IWARN);
