// response/statistics/derived_variables.hpp
//
// New response variables of the current data set made from others or from values
// typed by the user, stored like every transfer function (a control record and one
// value set per wave direction and Froude number):
//  - CREURV: the user's values, with or without forward speed ("RES-VAR-USER-FWS",
//    "RES-VAR-USER"), read from the dialog;
//  - CREFDV, CRESDV: the first and the second time derivative of a variable
//    ("RES-VAR-FIR-DER": (re, im) -> (-we im, we re); "RES-VAR-SEC-DER": times -we^2,
//    we the encounter frequency);
//  - CREGCV: a linear combination of variables ("RES-VAR-GENERAL").
// Each answers STATUS 0 when the variable is complete and 1 on a failure (a missing
// source, a fetch or store that failed, values that cannot be stored, a frequency
// given twice for one direction and Froude number), reported; the caller removes
// what a failed creation stored.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The user's values from the dialog: with forward speed (SPEEDOPTION the second of
// "Zero-speed", "Speed-included") "SFronu", "SUDir", "SUFreq", "SReal", "SImag",
// without "UDir", "UFreq", "Real", "Imag". DEPTH is the water depth of the variable.
void CREURV(std::string_view NAME, std::string_view TEXT, float DEPTH, std::string_view SPEEDOPTION,
            std::int32_t& STATUS);
void CREFDV(std::string_view NAME, std::string_view TEXT, std::string_view SOURCE, std::int32_t& STATUS);
void CRESDV(std::string_view NAME, std::string_view TEXT, std::string_view SOURCE, std::int32_t& STATUS);
// NMEMBERS members with their coefficients; the members whose numbers of directions,
// of Froude numbers or of frequencies differ from the first member's are left out
// with a warning.
void CREGCV(std::string_view NAME, std::string_view TEXT, std::span<const std::string> MEMBERS,
            std::span<const float> COEFFICIENTS, std::int32_t NMEMBERS, std::int32_t& STATUS);

namespace response {
// A response variable holds one value at a frequency of a wave direction and Froude
// number: true when the ascending frequencies hold each value once; otherwise false
// after the refusal at severity 2, which names the first frequency given twice, the
// direction, the Froude number when FROUDE_NAMED, and ends with the closing line.
bool frequencies_once(std::span<const float> ascending, float direction, float froude, bool froude_named,
                      std::string_view closing);
}  // namespace response
