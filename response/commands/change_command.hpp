// response/commands/change_command.hpp
//
// PCCHAF, the CHANGE command of the response-statistics part: response variables
// (the description and the values of one direction and Froude number, or their
// mirroring onto the other side), the elements of the body-mass and restoring
// matrices of a body, specific points and wave spectra. It fills the dialogs' lists,
// shows the values of the object chosen and stores the change on accept. The
// variable, direction and Froude number shown last, and the spectrum, survive
// between calls and steer the following fills and updates of the same dialog.
//
// Answers 0 (done) or 1 (refused; nothing changed). A mirroring that stored values
// before a store failed answers 0 and marks the command failed.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void PCCHAF(std::string_view ACTION, std::int32_t& STATUS);
// Mirrors the NAMES (their first 8 characters) onto the other side of the body:
// direction h onto 360 - h (not 0 or 180), the values of an antisymmetric variable
// negated. STATUS 0; -1 when any store failed (the others are made). MIRRORED, when
// given, returns the number of directions stored.
void RSMIRR(std::int32_t COUNT, std::span<const std::string> NAMES, std::int32_t& STATUS,
            std::int32_t* MIRRORED = nullptr);
// Changes the description of NAME and the values of the dialog's direction and
// Froude number. STATUS 0; 1 when refused (nothing stored).
void RSCHRV(std::string_view NAME, std::string_view DESCRIPTION, std::int32_t& STATUS);
// Creates (MODE 1) or changes (MODE 2) the specific point NAME of the current
// directory. STATUS 0; 1 when refused (nothing stored).
void RSSPPC(std::int32_t MODE, std::string_view NAME, std::string_view DESCRIPTION, std::span<const float> XYZ,
            std::int32_t& STATUS);

namespace response {
// Forgets what the CHANGE command showed last (a new program, a test).
void reset_change_command();
// The symmetry of a response variable under mirroring: 1 symmetric, -1
// antisymmetric, 0 not mirrored.
std::int32_t mirror_class(std::string_view name);
}  // namespace response
