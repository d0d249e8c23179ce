// interface/result_copy.hpp
//
// Copying result data between the forms of result file: MRES73 copies the data of
// the current input file into the current output file (direct-access "VEBLAN",
// "FORMATTED" or "UNFORMATTED", in any pairing but a file onto itself), each record
// through a record array of the precision its data asks for. RSEL73 releases the
// data groups of the two selected files from memory; MODE73 keeps the result
// combination mode that RSEL73 consults.
#pragma once
#include <cstdint>
#include <string_view>

// The result combination mode: 0 none, 1 SPLIT, 2 SPLIT+SUPER, 3 MATRIX,
// 4 SPLIT+MATRIX, 5 SPLIT+SUPER+MATRIX.
struct CombinationMode {
    std::int64_t mode = 0;
};

// Copies the input file's data into the output file. IOPT mod 10: 1 all but
// HIERARCH and HSUPTRAN, 2 only those, else all (direct-access input); IOPT
// below 10 releases the data groups in memory before a copy into a direct-access
// file.
void MRES73(std::int32_t IOPT, std::int32_t& IERR);
// Releases the data groups of the current input and output files.
void RSEL73(std::int32_t& IERR);
// "PUT" stores IMODE; "GET" answers whether the stored mode holds every component
// of MODE (and returns the stored mode in IMODE).
bool MODE73(std::string_view ACTION, std::string_view MODE, std::int64_t& IMODE);

namespace interface {
// Sets the copy state and the combination mode afresh (for tests).
void reset_result_copy();
}  // namespace interface
