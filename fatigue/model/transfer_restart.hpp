// fatigue/model/transfer_restart.hpp
//
// A model whose transfer did not complete is no dead end. FILE TRANSFER can stop in
// the model part (no joints, no elements, a damaged record, an unknown material),
// in the load cases (a damaged or oversized file) or in the grouping into wave
// directions (too many directions or frequencies, unequal frequency counts): the
// superelement's directory is then left without a recorded superelement, or a
// superelement without wave data. Such a model is entered again with what it holds;
// FILE OPEN connects a results file to it again and FILE TRANSFER first removes what
// the failed transfer left (the superelement's block of 30 directories, and the
// superelement, load-case, load-set and wave-direction records of directory 1), so
// that the new transfer finds the model as a new model has it. A model whose
// transfer completed keeps its one superelement and its one results file.
#pragma once
#include <cstdint>

namespace fatigue {

// True when the model holds a recorded superelement with wave-direction records.
bool transfer_complete();
// True when a transfer left the superelement directory of the file on unit but did
// not complete.
bool transfer_incomplete(std::int32_t unit);
// Removes what an incomplete transfer left (see above) and gives the settings the
// transfer changed ("SUPERELEMENT", "LOADSET", "FATIGUE CHECK") the values of a new
// model; the modules that kept records of the removed superelement forget them.
// Directory 1 is current afterwards. status 0, or the kernel's status of a
// directory that could not be removed (reported).
void discard_incomplete_transfer(std::int32_t unit, std::int32_t& status);

// The first and the last directory of a superelement's block (its own directory 2
// and the 29 results directories after it).
inline constexpr std::int32_t kSuperelementDirectory = 2;
inline constexpr std::int32_t kLastBlockDirectory = 31;

}  // namespace fatigue
