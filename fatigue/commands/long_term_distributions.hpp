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

// One external load: its number and, per slot, whether the component is present,
// its reference value and the result case (internal number) that gave it.
struct ExternalLoad {
    std::int32_t number = 0;
    std::array<bool, 6> present{};
    std::array<float, 6> reference{};
    std::array<std::int32_t, 6> load_case{};
};
// The external loads of the last FILE TRANSFER of this program run, in the order the
// transfer found them: the static component list of the wave-direction grouping
// (only loads whose slots 1, 2 and 3 are present). Empty when this program run made
// no transfer (a model opened again), so nothing can be assigned then.
std::vector<ExternalLoad> external_loads();

}  // namespace fatigue_commands
