// fatigue/commands/long_term_distributions.hpp
//
// The long-term distributions of the fatigue loads of external loads, the input of
// the stress-block method: TVLTDCreate stores a Weibull or histogram distribution
// (table LTD) and fills the list "LngTrmDst"; TVLTDAssign gives one fatigue load of
// an external load a distribution and the logarithm of its number of cycles (tables
// FLO and LC_SBM). The external loads are those the transfer found.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

void TVLTDCreate(std::string_view ACTION, std::int32_t& STATUS);
void TVLTDAssign(std::string_view ACTION, std::int32_t& STATUS);
// List fills of "ExtLoa" and "FatLoa"; STATUS 0 filled, else the failing step's.
void TVExtLoadListFill(std::int32_t& STATUS);
void TVFatLoadListFill(std::int32_t& STATUS);

namespace fatigue_commands {

// The six fatigue loads of an external load, by slot.
inline constexpr std::array<std::string_view, 6> kFatigueLoadNames{"A_X", "A_Y", "A_Z", "A_MBX", "A_MBY", "A_MBZ"};

// One external load: its number and, per slot, whether the component is present and
// its reference value.
struct ExternalLoad {
    std::int32_t number = 0;
    std::array<bool, 6> present{};
    std::array<float, 6> reference{};
};
// The external loads in the order the transfer found them; empty until a transfer of
// this program run fills it.
std::vector<ExternalLoad>& external_loads();

}  // namespace fatigue_commands
