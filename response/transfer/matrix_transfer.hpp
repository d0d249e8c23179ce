// response/transfer/matrix_transfer.hpp
//
// The global matrices of one body, or the coupling matrices of an ordered pair of
// bodies, from the W1MATRIX records of the open result interface file into the
// matrix store: body mass (kind code 11), added mass (12), potential damping (21),
// viscous damping (22), hydrostatic restoring (31) and anchoring restoring (32), and
// the total damping (potential plus viscous at each frequency of the potential
// damping) when both dampings were stored.
//
// W1MATRIX record: word 3 the WBODCON record number of the column body (the body of
// the matrix columns), word 4 that of the row body, word 5 the WDRESREF reference of the frequency (added mass and
// potential damping), word 6 the kind code, words 7 to 42 the 36 values column by
// column. The frequency of a reference is the value of its last group of kind 2.
#pragma once
#include <cstdint>
#include <string_view>

// Transfers the matrices whose row and column bodies have the first WBODCON record
// numbers ROW and COLUMN, under the body code BODY of the matrix store (blank: the
// body's own matrices in the current data set; a pair code of RSBLST: the coupling
// matrices in the COMMON area). LENGTH is the parameter of the added mass, the
// potential, viscous and total damping and the anchoring (0 for the body mass and
// the restoring). STATUS 0; -1 (reported) when a record is damaged or a store fails.
void RSTMAT(std::string_view BODY, std::int32_t ROW, std::int32_t COLUMN, float LENGTH, std::int32_t& STATUS);
