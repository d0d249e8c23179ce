// framecheck/commands/parameter_groups.hpp
//
// The action groups of the code-check parameter command FCSDEF: each group is one
// dialog, shown by its update ("...+Upd") and stored by its accept ("...+Acc").
// The plain groups are tables of rows (parameter_groups.cpp); the fatigue constants
// with the accumulate run and the default S-N curve and the wide-band correction
// (fatigue_constants.cpp), the colour coding with its levels (colour_coding.cpp)
// and the candidate sections of the member redesign (candidate_sections.cpp) take
// their special fields themselves.
//
// The command's memory: what lives only while the program runs.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "framecheck/commands/parameter_settings.hpp"
#include "response/directories/directory_bracket.hpp"

namespace framecheck_commands {

// The values the command keeps in memory, from program start to its end.
struct ParameterCommandState {
    bool pfi = false, bdu = false, mcd = false;  // the flags of "Def+Pfi", "Def+Bdu", "Def+MCd"
    std::string phase = std::string(8, ' ');     // "Def+Pri+Acc": the phase alternative
    float max = 0.0f, min = 0.0f;                //   and its maximum and minimum
    bool saw_phase_angles = false;               // the last update or accept of "Def+Def" saw angles
    std::int32_t stress_phase_read = 0;          // "STRESS TABLE PHA" as the last update read it
    std::string wide_band_read = std::string(16, ' ');  // "WIDE BAND CORRECTION FACTOR" likewise
};
ParameterCommandState& parameter_state();

// One group: its action text without the firing point ("Def+JPm"), its update
// (puts its fields; a failing put is recorded in the exchanges) and its accept
// (answers the command's status).
struct ParameterGroup {
    std::string_view action;
    void (*update)(Exchanges& exchanges);
    std::int32_t (*accept)();
};
// Every group, in the order the command tests them.
std::span<const ParameterGroup> parameter_groups();

// The groups with fields of their own.
void fatigue_constants_update(Exchanges& exchanges);
std::int32_t fatigue_constants_accept();
void wide_band_update(Exchanges& exchanges);
std::int32_t wide_band_accept();
void colour_coding_update(Exchanges& exchanges);
std::int32_t colour_coding_accept();
void candidate_sections_update(Exchanges& exchanges);
std::int32_t candidate_sections_accept();

// The drawing library's label mode, set by the colour-coding accept with the
// stored "LABEL ALIGNMENT". Until the drawing displays bind it, the accept stores
// the setting and says that it takes effect when they are available.
using LabelModeSetter = std::function<void(std::int32_t mode)>;
void bind_label_mode_setter(LabelModeSetter setter);
const LabelModeSetter& label_mode_setter();

// Makes the directory of the transferred model current for the lookups of runs and
// sections, when it is open (else the current directory stays); the bracket puts
// the caller's directory back.
void enter_model_directory(response::DirectoryBracket& bracket);

}  // namespace framecheck_commands
