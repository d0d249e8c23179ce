// fatigue/commands/data_set_selection.hpp
//
// TVSELF: SELECT DATA-SET, the choice of the current data set (body or
// superelement) of the model database.
#pragma once
#include <cstdint>
#include <string_view>

// Action texts ending in "Upd" (the current name into "Name"), "Fil" (the list of
// data sets) and "Acc" (the change). STATUS 0 done, 1 refused.
void TVSELF(std::string_view ACTION, std::int32_t& STATUS);
