// environment/commands/environment_handlers.hpp
//
// The handlers behind the environment command routines. Each takes the action text
// and sets the status (0 done, 1 refused), testing the whole text; the command
// routines (command_dispatch.hpp) hand them their texts inside the module's
// database directory.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// ASSIGN: earthquake damping and spectrum of a global direction, probability and
// wave statistics of a frequency-domain wave direction, spectrum shapes and
// spreading of the cells of a scatter diagram, individual waves of a deterministic
// direction and the thickness correction of an S-N curve.
void QVAEQD(std::string_view ACTION, std::int32_t& STATUS);
void QVAEQS(std::string_view ACTION, std::int32_t& STATUS);
void QVAWDP(std::string_view ACTION, std::int32_t& STATUS);
void QVAWSS(std::string_view ACTION, std::int32_t& STATUS);
void QVAWSF(std::string_view ACTION, std::int32_t& STATUS);
void QVAWST(std::string_view ACTION, std::int32_t& STATUS);
void QVAINW(std::string_view ACTION, std::int32_t& STATUS);
void QVASNT(std::string_view ACTION, std::int32_t& STATUS);
// The thickness-correction triple of an S-N curve: "GET" or "PUT". STATUS left as
// given on success; -1 no such curve; -2 another action.
void QVTSNC(std::string_view ACTION, std::string_view NAME, std::span<float> TRIPLE, std::int32_t& STATUS);

// CREATE and CHANGE: earthquake damping functions and spectra, spreading functions,
// wave statistics and S-N curves.
void QVCEQD(std::string_view ACTION, std::int32_t& STATUS);
void QVCEQS(std::string_view ACTION, std::int32_t& STATUS);
void QVCWSF(std::string_view ACTION, std::int32_t& STATUS);
void QVCWST(std::string_view ACTION, std::int32_t& STATUS);
void QVCSNC(std::string_view ACTION, std::int32_t& STATUS);

// DELETE of earthquake damping functions and spectra, spreading functions, wave
// statistics and S-N curves.
void QVDLQD(std::string_view ACTION, std::int32_t& STATUS);
void QVDLQS(std::string_view ACTION, std::int32_t& STATUS);
void QVDLSP(std::string_view ACTION, std::int32_t& STATUS);
void QVDLWS(std::string_view ACTION, std::int32_t& STATUS);
void QVDLSN(std::string_view ACTION, std::int32_t& STATUS);

namespace envcmd {
// Forget what the handlers keep between calls (tests).
void reset_assign_handlers();
void reset_function_handlers();
void reset_delete_handlers();
void reset_wave_statistics_handler();
void reset_sn_curve_handler();
}  // namespace envcmd
