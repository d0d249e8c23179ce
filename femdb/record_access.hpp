// femdb/record_access.hpp
//
// Word-level access to the records and pointer tables of a direct-access result
// file, shared by the readers, writers and deleters of the result-file interface.
// A record is a run of words in its data group's precision (single: half-word
// addresses; double: word addresses) whose word 1 holds its length. Records of
// data groups of type digit 5 carry a link to the next record of the same
// reference values in front of them, at address - 2 (two single words holding one
// 64-bit address, or the first of two double words).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "femdb/record_words.hpp"

namespace femdb {

// True when the group at IND stores its records in double precision.
bool group_is_double(std::int64_t ind);
// The entry at table position pos (scratch array of a temporary table, or file).
std::int64_t read_entry(std::int64_t ind, std::int64_t pos);
void write_entry(std::int64_t ind, std::int64_t pos, std::int64_t value);
// The link in front of the record at addr; 0 for none.
std::int64_t read_link(std::int64_t file, bool dbl, std::int64_t addr);
void write_link(std::int64_t file, bool dbl, std::int64_t addr, std::int64_t value);
// Words of a record from addr on, converted to the caller's precision.
template <typename W>
void read_record_words(std::int64_t file, bool dbl, std::int64_t addr, std::span<W> out);
template <typename W>
void write_record_words(std::int64_t file, bool dbl, std::int64_t addr, std::span<const W> in);
// Word 1 of the record at addr, rounded.
std::int64_t read_record_length(std::int64_t file, bool dbl, std::int64_t addr);
// Allocation and release of n record words in the group's precision.
std::int64_t allocate_record(std::int64_t file, bool dbl, std::int64_t n);
void release_record(std::int64_t file, bool dbl, std::int64_t addr, std::int64_t n);

// Reference values of a record: words 2, 3, 4; for type digit 3 from word 3; for
// type digit 5 the second value is word 6.
void reference_values(std::span<const Word32> rec, std::int32_t irec, std::int32_t nref,
                      std::int64_t iref[3]);

// Whether the records of data group name (type digit irec) hold the reference values
// they are filed under, so that a read compares them: every type digit but 0, 1 and 4,
// and the stress records RVSTRESS of any type digit (words 2 and 3: the result case
// and the element), whose every reader must not take one element's stresses for
// another's.
bool holds_reference_values(std::string_view name, std::int32_t irec);
// The name of the stress records.
inline constexpr std::string_view kStressRecords = "RVSTRESS";

}  // namespace femdb
