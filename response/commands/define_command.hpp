// response/commands/define_command.hpp
//
// PCDEFF, the DEFINE command of the response-statistics part. Every DEFINE object is
// a group of settings of the model database: the update copies the current values
// into the dialog, the accept copies the dialog's values back. The objects: the
// constants (gravity, water density, the tolerances of Hs, Tz and frequency), the
// frequency range of the current data set, the probability levels and the return
// periods of the long-term prints (at most five each), the presentation options of
// the graphs, the speed-reduction switch and the structure orientation.
//
// The accepts of the constants and of the frequency range check their values before
// anything is stored: a gravity, water density or tolerance at or below zero, and a
// lower frequency at or above the upper one, are refused with a message and the
// settings stay as they were (values also come from replayed journals and menu
// files, past the dialogs' bounds).
//
// Answers 0 (done; also when more than five levels or periods were given: the first
// five are stored after the message) or 1 (refused: an accept without one of the
// values of its dialog, a toolkit exchange or a setting that failed, a refused value,
// an unknown action text). An update fills its fields whether or not the dialog's
// walk gave them values before.
#pragma once
#include <cstdint>
#include <string_view>

void PCDEFF(std::string_view ACTION, std::int32_t& STATUS);
