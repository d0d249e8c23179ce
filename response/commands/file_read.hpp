// response/commands/file_read.hpp
//
// FILE READ: the hydrodynamic results of one analysis read from a result interface
// file (".BXN", ".BXF", ".BXU") into the model database. Every body of the file
// becomes a data set of its own (a new directory with the response tables, registered
// in SUP) with its body data, transfer functions and matrices; the coupling matrices
// of several bodies go to the COMMON area under the pair codes of RSBLST; the file's
// scatter diagrams become wave statistics. The last body's data set is current
// afterwards and "BODY NAME" names it.
//
// Before anything is stored the command counts the bodies of the file and refuses
// (nothing transferred) a file whose bodies would take the model past 50 data sets,
// a file of more than 50 bodies, a body with more than 10 forward-speed conditions
// and a body whose name a data set of the model (or another body of the file) has.
// A body whose transfer fails is dropped with its directory; the bodies transferred
// before it stay.
//
// A "Format" that does not begin with "BXF", "BXN" or "BXU" takes the WAMIT path,
// a transfer bound at start-up that turns WAMIT output files into an open result
// file; until it is bound the path answers that it is not available.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

// The command routine: "Upd" in positions 9-11 fills the dialog ("Prefix" from
// "FIL RIF PRFX", "Name" "G1"), "Acc" reads the file. STATUS 0 done; 1 refused, or
// failed before a body was kept (what the command changed in the root is taken back);
// 0 with the command marked failed (toolkit::mark_command_failure) when bodies were
// kept before a failure, so that the journal replays the same part.
void PCREAD(std::string_view ACTION, std::int32_t& STATUS);

namespace response {

// The WAMIT transfer: prefix and name of the WAMIT files, the number of the result
// file it leaves open and selected (out), its status (0 when the file is ready).
using WamitTransfer =
    std::function<void(std::string_view prefix, std::string_view name, std::int32_t& file, std::int32_t& status)>;
// Binds the WAMIT transfer (an empty function unbinds it).
void bind_wamit_transfer(WamitTransfer transfer);

// Most bodies of one file and conditions of one body.
inline constexpr std::int32_t kMaxFileBodies = 50;
inline constexpr std::int32_t kMaxBodyConditions = 10;

}  // namespace response
