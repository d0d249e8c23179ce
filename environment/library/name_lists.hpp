// environment/library/name_lists.hpp
//
// The list of names stored in a key field of the current directory (QVFLNA), as the
// dialogs, lists, prints and body lists of the whole program show them: the keys of
// the table's records in key order, those whose type field (the same table's TYP)
// begins with a given text, into a fixed array of names or into the shared growable
// name list.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Lists the names of key field FLD ("FUN.NAM", "SUP.NAM", ...) whose TYP begins
// with TYPE without its trailing blanks (all when TYPE is blank). MODE with its
// lowest bit clear: into NAMES, at most MTXT (and never more than NAMES holds),
// each name blank-padded to its string's size; with it set: into the shared name
// list (VECRST), which grows as needed. NTXT: the number listed. A full list stops
// the walk with a three-line message (severity 2); a field that does not exist
// gives "Names in field ... do not exist!" and no names. Spectra of "FUN.NAM" with
// type "WAV-SPC" come in name order, trailing numbers compared by value.
void QVFLNA(std::string_view FLD, std::string_view TYPE, std::int32_t MTXT, std::int32_t& NTXT,
            std::span<std::string> NAMES, std::int32_t MODE);
