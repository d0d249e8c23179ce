// fatigue/reports/runs_table.hpp
//
// TVPRRN prints the runs table "PRIRUN" (PRINT RUN): one block per run of the model
// database with its name, text, kind of check, whether part results were saved and
// how many elements or hot spots were checked and failed.
#pragma once
#include <cstdint>

// Status 0; 1 when the model is not present or holds no superelement.
void TVPRRN(std::int32_t& status);
