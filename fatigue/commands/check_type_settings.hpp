// fatigue/commands/check_type_settings.hpp
//
// Three command routines that only a menu definition file offers: TVCLCOM chooses
// a deterministic fatigue check type and method, TVSBMDefPar sets the stress-block
// defaults (Weibull shape, number of cycles, number of stress blocks), and TVDTRF
// accepts the deterministic load dialogs without effect.
#pragma once
#include <cstdint>
#include <string_view>

void TVCLCOM(std::string_view ACTION, std::int32_t& STATUS);
void TVSBMDefPar(std::string_view ACTION, std::int32_t& STATUS);
void TVDTRF(std::string_view ACTION, std::int32_t& STATUS);
