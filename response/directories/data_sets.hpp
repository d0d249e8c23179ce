// response/directories/data_sets.hpp
//
// Data sets of the model database: the table SUP of the root directory, one record
// per data set (the COMMON area of the root directory, each superelement of the
// fatigue program, each floating body of the response-statistics part), each naming
// the directory that holds the data set's tables. Here are its definition, the
// creation of a record, the count of records by type, the list of data-set names
// without the COMMON area and with the pair names of coupled bodies, and the
// response-statistics module's version routine.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/schema/table_definitions.hpp"

// Defines table SUP and its eight fields in the current directory; STATUS 0, or the
// definer's failure status.
void RSDSUP(std::int32_t& STATUS);
// Creates a SUP record in the current directory and stores its eight fields (the
// texts without their trailing blanks). STATUS: the kernel's status of the field
// lookup or of the record creation; on a failure nothing is stored.
void RSCSUP(std::string_view NAME, std::int32_t TYP, std::int32_t IDX, std::string_view TEXT, std::int32_t HIE,
            std::int32_t DDS, std::string_view DATE, std::int32_t RIF, std::int32_t& STATUS);
// COUNT := number of records of the table of FIELD (such as "TRC.NAM") whose type
// field (the same table's TYP) begins with TYPE without its trailing blanks; a
// blank TYPE counts every record.
void RSNTYP(std::string_view FIELD, std::string_view TYPE, std::int32_t& COUNT);
// Removes the first entry "COMMON" from the N names and, when the setting
// "MULTIPLE BODY" is 1, appends "A-B" for every ordered pair of different names
// while the list holds fewer than CAPACITY names, counting the others in OVERFLOW.
// Each name of NAMES is a text of its string's size.
void RSRCOM(std::int32_t CAPACITY, std::span<std::string> NAMES, std::int32_t& N, std::int32_t& OVERFLOW);
// Version texts of the response-statistics module.
void VERSION_5(std::span<char> NAME, std::span<char> SUBTITLE, std::span<char> VERSION, std::span<char> UPDATE,
               std::span<char> TEXT, std::span<char> DATE);

namespace response {

// The schema of table SUP.
const storage::TableSchema& sup_table();

// The name of the COMMON area as the lists hold it.
inline constexpr std::string_view kCommonArea = "COMMON";

// Opens the directories of the bodies' data sets (SUP records of type -1) of a model
// that is opened again, so that they can be made current; the current directory is
// current again afterwards. A directory that cannot be opened is reported and passed
// over; the answer is the number of such directories.
std::int32_t open_body_directories();
// Makes the data set named by the setting "BODY NAME" current when it is a body of
// the model; false when it is not (the current directory stays).
bool enter_current_body();

}  // namespace response
