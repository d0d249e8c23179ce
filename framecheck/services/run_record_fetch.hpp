// framecheck/services/run_record_fetch.hpp
//
// QVRUNR: the header of one record of the run table RUN, fatigue runs and code-check
// runs alike, found by its name in the current directory. The fetch also hands on
// the run's session index (RUN.KEY) to the session index it keeps.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// OPER "GET". NAM: the 8-character name to look for, rewritten with the stored name;
// TXT, COD, TYP, LSN: filled at the caller's lengths (cut or blank-padded); STR the
// minimum usage factor of stored results; IREC the record, -1 when no run has that
// name (then nothing else changes).
void QVRUNR(std::string_view OPER, std::span<char> NAM, std::span<char> TXT, std::span<char> COD,
            std::span<char> TYP, std::span<char> LSN, float& STR, std::int32_t& IREC);

namespace framecheck {
// The session index of the run fetched last (0 before any fetch).
std::int32_t& fetched_session_index();
}  // namespace framecheck
