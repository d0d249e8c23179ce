// fatigue/timehistory/damage_records.hpp
//
// TVTimeDamageRecords: the result of the time-history check of one element and one
// load case, written into the run's damage file (file slot 4 of the result-file
// library, made by the element driver) as the real record "RVFATDAM" and the text
// record "TDFATDAM". Every word of RVFATDAM is a real:
//   1 the number of words d = 9 + 2H + 7 Npt, 2 the load case's result-case number,
//   3 the element number, 4 the load case's reference number, 5 the result-file flag
//   of the run, 6 the value 3, 7 the element type, 8 Npt, 9 H, then the H header
//   pairs (code, value) and per result point its code (the point's list code, 0
//   past the eighth), two zero words, the count 1, the point number, the damage over
//   the exposure time and the cycles over it.
// TDFATDAM is keyed by the element number, with the element name as its heading and
// Npt lines "joint": one record for all load cases of the element, written with its
// first. The writer selects slot 1 again on every way out.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace timehistory {

// One header pair of the damage record: a code and its value.
struct DamageRecordHeader {
    std::int32_t code = 0;
    float value = 0.0f;
};

// The entry of one result point.
struct PointDamageEntry {
    std::int32_t code = 0;              // the point's code in the check-point list
    std::int32_t word2 = 0, word3 = 0;  // not set by the check: 0
    std::int32_t count = 1;
    std::int32_t point = 0;             // point number
    float damage = 0.0f;                // damage over the exposure time
    std::int64_t cycles = 0;            // cycles over the exposure time
};

}  // namespace timehistory

// Writes the records of one load case (the text record with load case 1). STATUS 0,
// or the status of the first
// library call that failed (an allocation failure gives -6 and writes nothing).
void TVTimeDamageRecords(std::int32_t RESULT_CASE, std::int32_t REFERENCE, std::int32_t ELEMENT,
                         std::int32_t WORD5, std::int32_t WORD6, std::int32_t TYPE, std::string_view NAME,
                         std::int32_t NPT, std::int32_t LOAD_CASE, std::span<const timehistory::DamageRecordHeader> HEADER,
                         std::span<const timehistory::PointDamageEntry> POINTS, std::int32_t& STATUS);
