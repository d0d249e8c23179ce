// interface/bxf_conversion.hpp
//
// Conversion of a formatted interface file (".BXF") into a direct-access result
// file (".BXN") with the toolkit's own copy: the store is started when it is not
// yet, the ".BXN" is opened as output, the ".BXF" is selected as formatted input,
// copied with MRES73, saved as a superelement with PSEL73, and both are closed.
// The ".BXN" is written under a temporary name in its folder and renamed over the
// target only when all of this succeeded: a failed conversion leaves an existing
// ".BXN" untouched and no partial file behind.
#pragma once
#include <cstdint>
#include <string>

namespace interface {

// Converts bxf into bxn (replaced when it exists) through MD-file md_file, saving
// the data as superelement reference superelement (1 for a model of one level, the
// first-level superelement's number in a hierarchy). 0 on success; otherwise the
// failing step's status (-1 where the step has none), with the reason in report.
std::int32_t convert_bxf_to_bxn(const std::string& bxf, const std::string& bxn, std::string& report,
                                std::int32_t md_file = 1, std::int32_t superelement = 1);

// Starts the toolkit and the file store as the program does (four MD-files on
// units 12 to 15, CD-files on units 10 and 11) unless they are started already.
std::int32_t ensure_toolkit_started(std::int32_t message_unit = 6);

}  // namespace interface
