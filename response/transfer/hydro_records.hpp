// response/transfer/hydro_records.hpp
//
// The hydrodynamic records of a result interface file as the response-statistics
// part reads them: the declaration of their data groups in the current output file
// (RSWTAB), the queries of the first-order result references (WDRESREF: the distinct
// directions RSRFLS, their ascending order RSSRTA, the references of one direction
// RSRFSL), the name of a general response variable (RSGRVN) and the ordering of
// sampled values within groups of nearly equal keys (RSGSRT). Also the record read
// that the transfers share, with its one rule for statuses: "absent" (a reference
// outside the pointer table, a record not established, a data group without a
// pointer table) is a missing record; every other non-zero status of the result-file
// library is a damaged file.
//
// Result reference record WDRESREF: word 2 the reference number, word 3 the order (1
// or 2), word 4 the number of parameter groups, then the groups from word 5: three
// words (kind, index, value) in a first-order record, five words (kind, index and
// value of the first, index and value of the second) in a second-order one. Kind 1
// holds wave directions in radians, kind 2 angular frequencies in rad/s.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "femdb/record_words.hpp"

// Declares the hydrodynamic data groups in the current output result file with their
// numbers of reference values (the 23 of the interface, then W2MOTDIF and W2MOTSUM).
// A negative status of the library stops and is returned; a positive one (a table
// that exists) is passed over.
void RSWTAB(std::int32_t& STATUS);
// The distinct direction ("HEAD") or frequency ("FREQ") indexes of the first-order
// result references with the value of the first reference of each, at most
// CAPACITY (STATUS 1 when full). STATUS 0; the library's status of a missing data
// group or of a damaged record.
void RSRFLS(std::string_view KIND, std::int32_t CAPACITY, std::int32_t& COUNT, std::span<std::int32_t> INDEXES,
            std::span<float> VALUES, std::int32_t& STATUS);
// PERMUTATION[k] = the position (1-based) of the k-th smallest of the COUNT values.
void RSSRTA(std::span<const float> VALUES, std::int32_t COUNT, std::span<std::int32_t> PERMUTATION);
// The references of the direction ("HEAD") or frequency ("FREQ") of index WANTED
// with the other quantity's value of each, at most CAPACITY (STATUS 1 when full);
// STATUS -1 for a reference whose other group is not of the other kind.
void RSRFSL(std::string_view KIND, std::int32_t WANTED, std::int32_t CAPACITY, std::int32_t& COUNT,
            std::span<std::int32_t> REFERENCES, std::span<float> VALUES, std::int32_t& STATUS);
// The name of a general response variable from its result type, component, element
// or node and point or section (a text of NAME's size).
void RSGRVN(std::int32_t TYPE, std::int32_t COMPONENT, std::int32_t OBJECT, std::int32_t POINT, std::span<char> NAME);
// Orders the second keys within each group of consecutive first keys that differ
// from their predecessors by at most TOLERANCE (ascending for ORDER 1, else
// descending), carrying the permutation; the first keys are not moved.
void RSGSRT(std::int32_t ORDER, float TOLERANCE, std::int32_t COUNT, std::span<const float> FIRST,
            std::span<float> SECOND, std::span<std::int32_t> PERMUTATION);

namespace response {

// The hydrodynamic data groups with their numbers of reference values, in the order
// of their declaration.
struct HydroGroup {
    std::string_view card;
    std::int32_t references;
};
std::span<const HydroGroup> hydro_groups();

// The words of one read record (word 1 at index 0, as the library delivers them).
class HydroRecord {
public:
    HydroRecord();
    // Reads the record of the card with the reference values into the buffer of
    // 10000 words; the library's status, or kNotFiniteWord (no word delivered).
    std::int32_t read(std::string_view card, std::span<const std::int32_t> references);
    // Words delivered.
    std::int32_t size() const { return count_; }
    // Word w (1-based) as a real; 0 beyond the delivered words.
    float real(std::int32_t w) const;
    // Word w rounded to the nearest integer.
    std::int32_t integer(std::int32_t w) const;

private:
    std::vector<femdb::Word32> words_;
    std::int32_t count_ = 0;
};

// Figures of the transfer since their last reset, for the benchmark of FILE READ:
// the time spent opening the file (for a sequential file its copy), in reading the
// bodies' transfer functions (the keyed reads of their records and the gathering of
// their values), in storing them, and in the whole command; the records read and
// the frequency entries of transfer functions stored (first and second order).
struct TransferFigures {
    double open_s = 0.0, read_s = 0.0, store_s = 0.0, total_s = 0.0;
    std::int64_t records = 0, entries = 0;
};
TransferFigures& transfer_figures();

// The status of a read whose record holds a word that is not a finite single-
// precision number (NaN, +Inf or -Inf, which a value beyond the single-precision
// range of a file becomes): the file is damaged. The word is kept for the message.
inline constexpr std::int32_t kNotFiniteWord = -7400;
struct NotFiniteWord {
    std::int32_t word = 0;  // 1-based
    float value = 0.0f;
};
NotFiniteWord& not_finite_word();
// kNotFiniteWord (the word noted) when one of the words is not finite, else 0.
std::int32_t check_finite(std::span<const femdb::Word32> words);

// True for the statuses that mean the record is not there.
bool is_absent(std::int32_t status);
// The number of records of the data group and the highest reference value per
// reference; status as GNRC73 gives it.
struct GroupSize {
    std::int32_t records = 0;
    std::array<std::int32_t, 3> highest{};
    std::int32_t status = 0;
};
GroupSize group_size(std::string_view card);
// An upper bound of the values of reference `which` (1 to 3) of the data group's
// records, for a loop over them: the extent the group's pointer table is allocated
// with, which holds every record's value, read from the table's header without a
// walk of its entries; GNRC73's highest value when the table has no allocated
// extents (a temporary table); 0 for a data group the file does not hold.
std::int32_t reference_bound(std::string_view card, std::int32_t which);
// Reports a damaged record: the card, its reference values and the library's status
// (for kNotFiniteWord the word and its value).
void report_damaged(std::string_view routine, std::string_view card, std::span<const std::int32_t> references,
                    std::int32_t status);

// Size of the record buffer of the transfer.
inline constexpr std::int32_t kRecordBufferWords = 10000;

}  // namespace response
