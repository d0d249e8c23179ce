// fatigue/commands/long_term_definitions.hpp
//
// TVDFPA: the DEFINE dialogs of the long-term response (Weibull parameters,
// probability levels, return periods, long-term stress components and amplitudes)
// and, through load_case_definitions, the wide-band correction, the static load case,
// the time-history fatigue time and the damage-to-file texts. The definitions live
// in the run state (LongTermResponseParameters and its neighbours).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

void TVDFPA(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_commands {

// The VTF export command called by the probability and return-period accepts with
// the action text and a status word of the accept's own. Until the export command is
// bound, the stand-in sets the flags "DefVtfLtr" and "PriVtfLtr" when long-term
// response is on, clears them otherwise, and answers 0.
using VtfExportCommand = std::function<void(std::string_view action, std::int32_t& status)>;
void bind_vtf_export(VtfExportCommand command);
void call_vtf_export(std::string_view action);

// The ten stress components: canonical name and accepted alternative.
struct ComponentName {
    std::string_view canonical, alternative;
};
inline constexpr ComponentName kComponentTable[10] = {
    {"Sp1", "S1p"}, {"Seq", "Sqe"}, {"Sxx", "Sxx"}, {"Syy", "Syy"}, {"Szz", "Szz"},
    {"Sxy", "Syx"}, {"Szx", "Szx"}, {"Syz", "Syz"}, {"Sp2", "S2p"}, {"Sp3", "S3p"}};

// Sets or clears application flags.
void set_flags(std::initializer_list<std::string_view> flags, bool on);

}  // namespace fatigue_commands
