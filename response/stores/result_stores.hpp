// response/stores/result_stores.hpp
//
// The result and body-data stores of the response-statistics part: long-term
// response (LTC/LTD), long-term fatigue (FAC/FAD), workability (WAC/WAD),
// speed-reduction curves (SPD, with their assignment to wave directions in SPC),
// specific and relative-motion points (SPP/RMP), global matrices (MAC/MAD) and the
// frequency-domain wave-direction records (FWD of the root directory).
//
// They follow the transfer-function store: control records found by their 8-
// character name, entries per direction and Froude number matched within the
// tolerances, directions stored in radians and handed over in degrees, STATUS 0 on
// success and -1 (with the routine's message, star level 2) when the named object
// or the entry is missing. Every routine works in the current directory unless its
// comment says otherwise, with its field handles resolved for that directory.
//
// Global matrices of a body are named by their kind ("ADDMASS", "POTENTIA",
// "DAMPING", "VISCOUS", "BODYMASS", "RESTORIN", "ANCHORIN"); a coupling matrix of two
// bodies is named by the kind's first three letters and the pair code of RSBLST
// (" 1. 2") and lives in the COMMON area (directory 1); a body code whose third
// character is a point selects that form. A matrix holds at most 201 frequencies.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// ---- Long-term response -----------------------------------------------------------
// "PUT" stores TYPE (16) and TEXT (3 x 72), creating the record; other operations fetch.
void RSLTCA(std::string_view OPERATION, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT,
            std::int32_t& STATUS);
// The distinct directions (degrees) and Froude numbers of a long-term response.
void RSLTIX(std::string_view NAME, std::int32_t& NDIR, std::span<float> DIRS, std::int32_t& NFR,
            std::span<float> FROUDES, std::int32_t& STATUS);
// Stores NPAR parameters and NPROB probability levels and values of one entry.
void RSLTDS(std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& NPROB, std::span<const float> QJF,
            std::span<const float> XDM, std::int32_t& NPAR, std::span<const float> PAR, std::int32_t& STATUS);
// Fetches at most NPAR parameters (NPAR := count) and at most 10 levels and values.
void RSLTDF(std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& NPROB, std::span<float> QJF,
            std::span<float> XDM, std::int32_t& NPAR, std::span<float> PAR, std::int32_t& STATUS);
// The response value at the probability level within 0.0001 of PROB; STATUS -2
// without a message when the entry has no such level.
void RSLTPV(std::string_view NAME, float DIRECTION, float FROUDE, float PROB, float& VALUE, std::int32_t& STATUS);

// ---- Long-term fatigue -------------------------------------------------------------
// "GET" fetches TEXT (72), SNC (16) and at most N total damages (N := count); "TDM"
// writes only the N total damages; any other operation writes TEXT and SNC. The
// record is created unless the operation is "GET".
void RSFACA(std::string_view OPERATION, std::string_view NAME, std::span<char> TEXT, std::span<char> SNC,
            std::int32_t& N, std::span<float> TDM, std::int32_t& STATUS);
// Stores the N sea states of one entry; a new entry also keeps the scatter-diagram
// name, the direction's probability and its damage.
void RSFADS(std::string_view NAME, float DIRECTION, float FROUDE, std::string_view SCATTER, float PROBABILITY,
            float DAMAGE, std::int32_t N, std::span<const float> HSV, std::span<const float> TZV,
            std::span<const float> OCC, std::span<const float> PDM, std::int32_t& STATUS);

// ---- Workability -------------------------------------------------------------------
// "PUT" stores TEXT (72), the N directions (degrees; DIRS is left as given), the N
// scatter-diagram names (8) and occurrences; other operations fetch them, N := the
// number of occurrences stored.
void RSWACA(std::string_view OPERATION, std::string_view NAME, std::span<char> TEXT, std::int32_t& N,
            std::span<float> DIRS, std::span<std::string> SCATTERS, std::span<float> OCC, std::int32_t& STATUS);
// At most N response-variable names of the analysis; N := the number returned.
void RSWARV(std::string_view NAME, std::int32_t& N, std::span<std::string> RVNAMES, std::int32_t& STATUS);
// Stores the N values of one response variable with its allowable level.
void RSWADS(std::string_view NAME, std::string_view RVNAME, float LEVEL, std::int32_t N,
            std::span<const float> VALUES, std::int32_t& STATUS);
// The allowable level and at most N values of one response variable.
void RSWADF(std::string_view NAME, std::string_view RVNAME, float& LEVEL, std::int32_t& N, std::span<float> VALUES,
            std::int32_t& STATUS);

// ---- Speed-reduction curves --------------------------------------------------------
// Always in directory 1. "GET" fetches TEXT (3 x 72) and all stored points (N := count);
// other operations store TEXT and N points.
void RSSPDA(std::string_view OPERATION, std::string_view NAME, std::span<char> TEXT, std::int32_t& N,
            std::span<float> HS, std::span<float> FRO, std::int32_t& STATUS);
// "GET": at most N directions (degrees) of the curve's assignment, N := count, STATUS
// -1 without a message when there is none. Any other operation assigns DIRS(N) to
// the curve: another curve that holds the direction loses it (its assignment record
// goes when no direction is left), and the curve gains it unless it holds it.
void RSSPCF(std::string_view OPERATION, std::string_view NAME, std::int32_t& N, std::span<float> DIRS,
            std::int32_t& STATUS);

// ---- Specific and relative-motion points -------------------------------------------
void RSSPPF(std::string_view NAME, std::span<char> TEXT, std::span<float> COORDINATES, std::int32_t& STATUS);
void RSRMPF(std::string_view NAME, std::span<char> TEXT, std::span<float> COORDINATES, std::int32_t& STATUS);

// ---- Global matrices ---------------------------------------------------------------
// "PUT" stores TEXT (2 x 72) and NPAR parameters (at most 8), creating the record;
// other operations fetch them (NPAR := count).
void RSMACA(std::string_view OPERATION, std::string_view BODY, std::string_view KIND, std::span<char> TEXT,
            std::span<float> PAR, std::int32_t& NPAR, std::int32_t& STATUS);
// At most N frequencies of the matrix; N := count.
void RSMACK(std::string_view BODY, std::string_view KIND, std::int32_t& N, std::span<float> FREQUENCIES,
            std::int32_t& STATUS);
// Stores the NROW x NCOL matrix (column by column) at FREQUENCY. STATUS -1 no control
// record; -3 the frequency is stored with other dimensions (nothing written); -4 a
// 202nd frequency (nothing written).
void RSMADS(std::string_view BODY, std::string_view KIND, float FREQUENCY, std::int32_t NROW, std::int32_t NCOL,
            std::span<const float> MATRIX, std::int32_t& STATUS);
// Fetches the matrix at FREQUENCY. STATUS -1 no control record; -2 no frequency within
// "TOLERANCE FR"; -3 dimensions other than NROW x NCOL (NROW, NCOL return the stored ones).
void RSMADF(std::string_view BODY, std::string_view KIND, float FREQUENCY, std::int32_t& NROW, std::int32_t& NCOL,
            std::span<float> MATRIX, std::int32_t& STATUS);

// ---- Wave directions ---------------------------------------------------------------
// In directory 1. "GET" returns PRB, TEXT (72) and NAME (8) of the direction (degrees),
// STATUS -1 without a message when absent; any other operation stores them, creating
// the record.
void RSFWDA(std::string_view OPERATION, float DIRECTION, std::span<char> TEXT, float& PRB, std::span<char> NAME,
            std::int32_t& STATUS);

namespace response {

// The matrix kinds as the store names them.
inline constexpr std::string_view kAddedMass = "ADDMASS";
inline constexpr std::string_view kPotentialDamping = "POTENTIA";
inline constexpr std::string_view kTotalDamping = "DAMPING";
inline constexpr std::string_view kViscousDamping = "VISCOUS";
inline constexpr std::string_view kBodyMass = "BODYMASS";
inline constexpr std::string_view kRestoring = "RESTORIN";  // "RESTORING" cut to 8
inline constexpr std::string_view kAnchoring = "ANCHORIN";
// Most frequencies of one matrix.
inline constexpr std::int32_t kMaxMatrixFrequencies = 201;

// The name under which the store keeps the matrix of the body code and kind.
std::string matrix_name(std::string_view body, std::string_view kind);
// Creates the point NAME (8) with TEXT and three coordinates in SPP or RMP ("SPP",
// "RMP") of the current directory unless it exists; false when the kernel refused it.
bool store_point(std::string_view table, std::string_view name, std::string_view text,
                 std::span<const float> coordinates);
// The wave-direction key of a direction in degrees: nint((360 + direction) x 100).
std::int32_t direction_key(float degrees);

}  // namespace response
