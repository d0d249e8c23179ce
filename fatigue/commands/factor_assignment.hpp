// fatigue/commands/factor_assignment.hpp
//
// ASSIGN K-FACTORS and ASSIGN STRESS-TYPE-K-FACTORS (TVMSCF: the three K-factors of
// MEM.KFC) and ASSIGN SN-CURVE and ASSIGN SN-CURVE-SORTED (TVMSNC: the S-N curve of
// every check position, POS.SNC of a copied position record) for the elements that
// the element name field selects.
#pragma once
#include <cstdint>
#include <string_view>

void TVMSCF(std::string_view ACTION, std::int32_t& STATUS);
void TVMSNC(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_commands {
// Puts the routines' remembered names and first-opening flags back to their start.
void reset_factor_assignment();
}  // namespace fatigue_commands
