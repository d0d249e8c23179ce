// fatigue/engine/run_record.hpp
//
// The run record: every fatigue run is one record of the RUN table (directory 2 of
// the model database) holding the run's settings and, in the fields RUN.IRZ,
// RUN.IRS, RUN.RRS, RUN.LRS and RUN.TRS, a copy of the run state RunStateCommon
// laid out by the save-slot table of the run state. TVRUNR writes the record of a
// new run or reads a named one back; TVRESV saves or restores the run state;
// TVIntArrayLength counts a dynamic integer array field; TVRUNT appends record
// addresses to the run's lists of checked objects.
#pragma once
#include <cstdint>
#include <span>
#include <vector>
#include <string_view>

// OPER "PUT" writes a new RUN record (the census of the selection and the run state
// with it); anything else reads the record named NAME back into the arguments. Each
// text is a blank-padded buffer of its declared length; SPECTRA holds four texts of
// SPECTRA.size()/4 characters. STATUS 0 done; 1 no run of that name (a read leaves
// the arguments as they were); -1 the record could not be created; -6 the run state
// could not be saved (no work array).
void TVRUNR(std::string_view OPER, std::span<char> NAME, std::span<char> TEXT, std::span<char> CHKPNT,
            std::span<char> FATCHK, std::span<char> CHKTYP, std::span<char> LSNAME, float& THRESH,
            std::span<char> METHOD, std::span<char> SPECTRA, float& FLIFE, std::span<char> CRS, float& DFC,
            std::int32_t& STATUS);

// OPER "PUT"/"Put" saves the run state into the RUN record IAREC, "GET"/"Get"
// restores it from there. STATUS 0, or -6 when the work array cannot be allocated
// (the record is left unchanged).
void TVRESV(std::string_view OPER, std::int32_t IAREC, std::int32_t& STATUS);

// Number of entries of the dynamic integer array field IDFLD of record IAREC of table
// IDTAB; 0 when nothing is stored.
std::int32_t TVIntArrayLength(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD);

namespace fatigue {
struct SavedRunState;
}

namespace engine {
// The MEM record addresses of the current run's member list (RUN.MEM of CURREC);
// empty without a current run. Works in the current directory.
std::vector<std::int32_t> current_run_members();

// The field ids of the saved run state in a RUN record; lrs 0: the logicals are
// not read.
struct SavedStateFields {
    std::int32_t irz = 0, irs = 0, lrs = 0, trs = 0;
};
// Reads the saved integers, logicals and texts of record RUN of the RUN table TABLE
// into SAVED, each only as far as the record holds it, and sets its sizes to what
// was read (no reals), ready for fatigue::unpack_run_state. Works in the current
// directory.
void read_saved_run_state(std::int32_t table, std::int32_t run, const SavedStateFields& fields,
                          fatigue::SavedRunState& saved);
}  // namespace engine

// Appends the N values of VALUES to the list of the RUN record IAREC chosen by KIND:
// "RES" RUN.RES, "MEM" RUN.MEM, "HOT" RUN.HOT, "LCS" RUN.LCS; any other kind does
// nothing. Works in directory 2.
void TVRUNT(std::string_view KIND, std::int32_t IAREC, std::int32_t N, std::span<const std::int32_t> VALUES);

namespace fatigue {
// Appends MEM record addresses to the member list of the current run (CURREC): the
// census's member-list append as the program binds it. status 0.
void append_run_members(std::span<const std::int32_t> records, std::int32_t& status);
// Binds the crossings of the fatigue model to the run engine: the run-state save
// and restore of the initiate and exit steps (TVRESV), the rebuild of the current
// run's wave environment at the initiate step (TVGENV, report flag 0), the member
// append of the model hooks and the census's member-list append (TVRUNT "MEM" to
// the current run). Called once at start-up by the registration routine.
void bind_run_engine_hooks();
// Number of entries of a list of checked objects per block.
inline constexpr std::int32_t kRunBlockEntries = 5000;
// Blocks of 5000 entries for n entries: (n - 1) / 5000 + 1, 0 for none.
constexpr std::int32_t run_blocks(std::int32_t n) { return n > 0 ? (n - 1) / kRunBlockEntries + 1 : 0; }
}  // namespace fatigue
