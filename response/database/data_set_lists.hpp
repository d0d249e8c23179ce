// response/database/data_set_lists.hpp
//
// Name lists of the response-statistics part for its dialogs, lists and prints:
// the names of a key field of the current directory, transfer functions grouped by
// response type in a fixed order (RSLNAM), and the split of a name chosen from a
// body list into its one or two bodies (RSBLST).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Lists the names of key field FIELD of the current directory whose type begins
// with TYPE (all when blank) into NAMES, COUNT of them, at most CAPACITY. For
// "TRC.NAM" a blank TYPE lists the ten response types group by group and "BASIC"
// the three basic ones; a blank TYPE sorts the names after the first two groups by
// name, trailing numbers by value, when every group was listed. "SPP.NAM" is sorted
// the same way.
void RSLNAM(std::string_view FIELD, std::string_view TYPE, std::int32_t CAPACITY, std::int32_t& COUNT,
            std::span<std::string> NAMES);
// Splits NAME, chosen from a body list, into its first body FIRST and, for a pair
// "A-B", its second body SECOND. CODE: NAME for one body; for a pair the two list
// positions, each right-aligned in two characters, joined by a point (" 1. 2").
// STATUS 0, or -1 when NAME begins with no body (CODE, FIRST, SECOND blank). The
// current directory is left as it was.
void RSBLST(std::string_view NAME, std::span<char> CODE, std::span<char> FIRST, std::span<char> SECOND,
            std::int32_t& STATUS);

namespace response {

// Response types of transfer functions in the order RSLNAM groups them.
inline constexpr std::array<std::string_view, 10> kResponseTypes = {
    "RIGID-MOTION",     "EXCITATION-FORCE", "MEAN-DRIFT-FORCE", "DRIFT-FORCE",    "SECTIONAL-FORCE",
    "SEA-SURFACE-ELEV", "GENERAL-RESPONSE", "RES-VAR",          "PANEL-PRESSURE", "RELATIVE-MOTION"};
// The basic response types.
inline constexpr std::array<std::string_view, 3> kBasicResponseTypes = {"RIGID-MOTION", "EXCITATION-FORCE",
                                                                        "SECTIONAL-FORCE"};
// Most data sets a model holds, the COMMON area included.
inline constexpr std::int32_t kMaxDataSets = 50;

}  // namespace response
