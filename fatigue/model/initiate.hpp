// fatigue/model/initiate.hpp
//
// The start and the end of work on a model database. TVINIT answers the start
// dialog: it starts the data-storage kernel and the interface-file toolkit
// (TVSINI), creates a new model database or re-enters an old one, restores the
// state of the last run of an old model, and sets up the print module and the
// graphics. TVEXIT stores the run state and closes everything through TVCLOS, which
// every failing step of the start also calls, so that a failed start leaves
// nothing open.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Start dialog: "Initiate+Upd" and "Initiate+Acc". STATUS 0 done; -1 failed and
// closed; 1 an unknown action text; a callee's status for the steps that hand it on.
void TVINIT(std::string_view ACTION, std::int32_t& STATUS);
// EXIT: acts when the action text contains "Exit+Acc"; STATUS 0.
void TVEXIT(std::string_view ACTION, std::int32_t& STATUS);
// Closes the print file, the VTF file, the drawing library, every database file and
// the MD-files of the interface-file layer; safe whatever is open.
void TVCLOS();
// The fixed units and the start of the kernel and the interface-file toolkit; STEP
// (6 characters) records RQINIT, then BXFTOL; STATUS the toolkit's start status.
void TVSINI(std::int32_t& SCREEN, std::int32_t& DATABASE, std::int32_t& GRAPHICS, std::int32_t& RESPONSE,
            std::span<char> STEP, std::int32_t& STATUS);

namespace fatigue {

// The longest prefix and the longest model name of a model file (each is kept in the
// model as the default of its other files' names); the whole path has no limit.
inline constexpr std::size_t kModelFileNameLength = 72;

// True between an accepted start and the close.
bool model_is_open();
// Whether a start (TVINIT) is opening or setting up the model now.
bool model_start_in_progress();
// The model was left without its close (its database files abandoned at a stop).
void leave_model();
// The application flags that the last start set ("BxnOpen" or "Model"), for tests.
std::span<const std::string> start_flags();
// Sets the start's module state afresh (tests).
void reset_initiate();

}  // namespace fatigue
