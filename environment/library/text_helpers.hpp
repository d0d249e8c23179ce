// environment/library/text_helpers.hpp
//
// Small text and number helpers of the environment module, shared by the command,
// print and run routines of the whole program: dialog text read right-justified,
// left adjustment, joined names, numbered response-object names, tolerance search,
// an exchange sort carrying the permutation and right-justified integers. Texts that
// a routine fills are blank-padded spans whose size is the declared length.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Reads the text of dialog field KEY from the toolkit's data buffer into TEXT,
// right-justified; IERR is the toolkit's status.
void QVGTXR(std::string_view KEY, std::span<char> TEXT, std::int32_t& IERR);
// Left-adjusts TEXT; keeps at most 132 significant characters; a blank text stays.
void QVLADJ(std::span<char> TEXT);
// Joins the blank-separated words of NAMES with "-" into BUF; when NAMES is shorter
// than BUF, appends "-" and VALUE in the format (F6.4).
void QVJNVL(std::string_view NAMES, float VALUE, std::span<char> BUF);
// Reads the integer written after the first three characters of NAME; IERR -1 when
// none can be read.
void QVNAFP(std::string_view NAME, std::int32_t& NUM, std::int32_t& IERR);
// Name of a numbered response object: prefix by OPT (0 the NAME's own first three
// characters, 4 "IRC", 5 "IRS", 6 "ISR") and NUM right-justified in 5 characters;
// "*****" and IERR -1 when NUM is outside 1..99999.
void RGENAM(std::int32_t OPT, std::int32_t NUM, std::span<char> NAME, std::int32_t& IERR);
// Index (from 1) of the first of the N values of ARR within TOL of VAL; -1 when none.
std::int32_t QVFTOL(float VAL, std::span<const float> ARR, std::int32_t N, float TOL);
// Exchange sort of A(1..N), ascending for IOPT 1, else descending; IDX returns the
// position each sorted value had before sorting.
void QVSRTP(std::int32_t IOPT, std::int32_t N, std::span<float> A, std::span<std::int32_t> IDX);
// Writes IVAL right-justified into the first WIDTH characters of TEXT, the rest blank.
void QVRADJ(std::int32_t IVAL, std::span<char> TEXT, std::int32_t WIDTH);
