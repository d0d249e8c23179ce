// femdb/superelements.hpp
//
// Superelements of a direct-access result file and the file key table. Every
// superelement's data groups have their stored header records on the file; a
// "RESULTS" control record per superelement (together: the file key table) holds
// the superelement's reference and the address of its "PTAB" record, the list of
// its header records. CSEL73 selects a superelement of the current input file
// (drops the file's headers in memory and restores the selected ones); PSEL73
// saves the headers of the current output file as a superelement and registers it
// in the key table. Both do nothing on interface files.
//
// "PTAB" record (single-precision units): the name "PTAB    " as a text piece,
// the count n of list words, the n list words (the last: the number m of header
// addresses), then the m addresses; counts and addresses are 64-bit values in two
// units, low half first. "RESULTS": the name, a count of 4, the reference, and the
// "PTAB" address in two units.
#pragma once
#include <cstdint>

void CSEL73(std::int32_t& IREF, std::int32_t& IERR);
void PSEL73(std::int32_t IREF, std::int32_t& IERR);
