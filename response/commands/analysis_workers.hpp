// response/commands/analysis_workers.hpp
//
// The create workers that CREATE's accept hands its analysis dialogs to: response
// and cross spectra (CRERSP), derived response variables (CRERVA), short-term
// responses (CRESTR) and user-specified speed-reduction curves (CRESPR). Each reads
// its dialog values, checks them with fixed messages and calls the analysis.
//
// Answers: 0 done; 1 refused or failed with nothing kept (a derived variable that
// failed part-way is removed again). A worker that kept results of earlier calls
// before a failure answers 0 and marks the command failed, so that its journal
// replays the same work.
#pragma once
#include <cstdint>
#include <string_view>

void CRERSP(std::string_view ACTION, std::int32_t& STATUS);
void CRERVA(std::string_view ACTION, std::int32_t& STATUS);
void CRESTR(std::string_view ACTION, std::int32_t& STATUS);
// NAME and TEXT are the curve's, read by the CREATE command.
void CRESPR(std::string_view NAME, std::string_view TEXT, std::int32_t& STATUS);
