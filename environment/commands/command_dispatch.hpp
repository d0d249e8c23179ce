// environment/commands/command_dispatch.hpp
//
// The six command routines of the environment module, which the toolkit's callback
// registry binds by name: ASSIGN (and the rainflow-counting Define dialog), CREATE
// and CHANGE, DELETE, DISPLAY, PRINT, and the fill of the module's named lists. Each
// works inside the module's database directory and hands its action text to the
// handler of the object named in characters 5 to 7 (assign, create, delete) or by
// the exact text (display, print, lists). Beside them four small routines of the
// module: the names of one S-N curve library group, the deterministic wave
// directions, the stochastic S-N switch and the position of a name in a list.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Command routines: status 0 done (the command is journalled), 1 refused.
void QVCASS(std::string_view ACTION, std::int32_t& STATUS);
void QVCCRE(std::string_view ACTION, std::int32_t& STATUS);
void QVCDEL(std::string_view ACTION, std::int32_t& STATUS);
void QVCDIS(std::string_view ACTION, std::int32_t& STATUS);
void QVCPRI(std::string_view ACTION, std::int32_t& STATUS);
void QVCLST(std::string_view ACTION, std::int32_t& STATUS);

// The S-N curve names of the library group chosen by the list name (at most CAPACITY,
// 16 characters each).
void QVSNGL(std::string_view LIST, std::int32_t CAPACITY, std::int32_t& COUNT, std::vector<std::string>& NAMES);
// The deterministic wave directions in degrees, in key order; LEFT the number that
// did not fit.
void QVDWDA(std::int32_t CAPACITY, std::int32_t& COUNT, std::span<float> DIRS, std::int32_t& LEFT);
// "GET": FLAG 1 when stochastic S-N data are used, else 0; any other action switches
// it on for a non-zero FLAG and off otherwise.
void QVSTOC(std::string_view ACTION, std::int32_t& FLAG);
// Position 1..COUNT of the first of NAMES equal to NAME (blank-padded comparison), -1.
std::int32_t QVFNDN(std::string_view NAME, std::span<const std::string> NAMES, std::int32_t COUNT);

namespace envcmd {

// The graph routines of the environment displays. They belong to the graph layer;
// until it is bound, a display prepares nothing and draws nothing (result -1).
struct DisplayHooks {
    // Prepares the graph of a display; false when that failed.
    std::function<bool(std::string_view action)> prepare;
    // Closes the display (end display, end drawing).
    std::function<void()> finish;
    // Draws the named spectra (earthquake when true), a spreading function with its
    // spacing, or S-N curves; the result 0 or a positive count of names skipped, -1
    // when nothing could be drawn.
    std::function<std::int32_t(bool earthquake, const std::vector<std::string>& names)> spectra;
    std::function<std::int32_t(std::string_view name, float spacing)> spreading;
    std::function<std::int32_t(const std::vector<std::string>& names)> sn_curves;
};
DisplayHooks& display_hooks();

// The check of the model's wave data that an assignment to a frequency-domain wave
// direction needs: whether a wave environment can be built on the model's stored wave
// frequencies. It belongs to the run engine's layer, which binds it at start-up; it
// issues the refusal itself and answers false. Unbound, the data are taken as usable.
void bind_wave_data_check(std::function<bool()> check);
// The bound check's answer (true when none is bound).
bool wave_data_usable();

// Puts the module's switches back to their start (tests).
void reset_environment_commands();

}  // namespace envcmd
