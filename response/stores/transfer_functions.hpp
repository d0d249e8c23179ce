// response/stores/transfer_functions.hpp
//
// The transfer-function store: the response variables of a data set, per wave
// direction and Froude number. A transfer function of first order is one control
// record in TRC (type, three text lines, complex flag, water depth and the parallel
// lists of direction, Froude number and data-record address) with one TRD record
// of values against frequency per entry; second order is the same in 2TC / 2TD with
// two directions and two frequencies. Directions are stored in radians and handed
// over in degrees; an entry matches when both its direction(s) and its Froude
// number lie within "TOLER DIR DEG" and "TOLER FROUDE", the first match winning.
// Every routine works in the current directory with its field handles resolved
// for that directory.
//
// Statuses: 0 done; -1 the transfer function or the entry is missing (with the
// message of the routine, star level 2) or a 361st entry was refused; RSTRSF -2 when
// no stored frequency lies within "TOLERANCE FR" (no message).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Control record of a first-order transfer function. OPERATION "PUT" creates the
// record when absent and writes TYPE (16), TEXT (3 lines of 72), CPX and DEPTH; any
// other operation reads them.
void RSTRCA(std::string_view OPERATION, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT,
            std::int32_t& CPX, float& DEPTH, std::int32_t& STATUS);
// The same on 2TC.
void RS2TCA(std::string_view OPERATION, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT,
            std::int32_t& CPX, float& DEPTH, std::int32_t& STATUS);
// Stores N frequencies with their real and imaginary parts for DIRECTION (degrees)
// and FROUDE: a matching entry is rewritten, else a new entry is appended.
void RSTRDS(std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& N, std::span<const float> FRQ,
            std::span<const float> REA, std::span<const float> IMA, std::int32_t& STATUS);
// Fetches the values of the matching entry, at most 201 (and at most what the
// arrays hold); N the count.
void RSTRDF(std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& N, std::span<float> FRQ,
            std::span<float> REA, std::span<float> IMA, std::int32_t& STATUS);
// Stores N second-order values; the four arrays are ordered in place first:
// ascending by FR2, then within runs of FR2 closer than "TOLERANCE FR" by FR1.
void RS2TDS(std::string_view NAME, float DIRECTION1, float DIRECTION2, float FROUDE, std::int32_t& N,
            std::span<float> FR1, std::span<float> FR2, std::span<float> REA, std::span<float> IMA,
            std::int32_t& STATUS);
// Fetches the second-order entry of both directions and the Froude number, at most
// 2500 values.
void RS2TDF(std::string_view NAME, float DIRECTION1, float DIRECTION2, float FROUDE, std::int32_t& N,
            std::span<float> FR1, std::span<float> FR2, std::span<float> REA, std::span<float> IMA,
            std::int32_t& STATUS);
// The distinct directions (degrees) and Froude numbers of the transfer function in
// order of first appearance (values within the tolerances count once).
void RSTRIX(std::string_view NAME, std::int32_t& NDIR, std::span<float> DIRS, std::int32_t& NFR,
            std::span<float> FROUDES, std::int32_t& STATUS);
// The real and imaginary value at FREQUENCY of the matching entry.
void RSTRSF(std::string_view NAME, float DIRECTION, float FROUDE, float FREQUENCY, float& REA, float& IMA,
            std::int32_t& STATUS);
// Turns N wave frequencies into encounter frequencies in place for the Froude
// number and the heading in radians: w + (U/g) w^2 cos(heading), U = Fn sqrt(g L)
// with L the current data set's "CHAR LENGTH".
void RSENCF(std::int32_t N, float FROUDE, float HEADING, std::span<float> W);

namespace response {
// One entry of a first-order transfer function for store_transfer_entries: its wave
// direction (degrees), Froude number and values against frequency (as many as the
// shortest of the three lists).
struct TransferEntry {
    float direction = 0.0f, froude = 0.0f;
    std::span<const float> frq, rea, ima;
};
// Stores the entries of NAME as RSTRDS stores them one after the other: an entry that
// matches a stored one, or one earlier in the list, rewrites its values; the others
// are appended in order. The control record's lists are read once and grow by one
// write each, so that a variable of many entries costs a few kernel calls per entry.
// STATUS as RSTRDS's: -1 when NAME has no control record, or when an entry would be
// the 361st (the entries before it are stored, with RSTRDS's message).
void store_transfer_entries(std::string_view name, std::span<const TransferEntry> entries, std::int32_t& status);
// Most values a first-order / second-order fetch returns.
inline constexpr std::int32_t kFirstOrderValues = 201;
inline constexpr std::int32_t kSecondOrderValues = 2500;
// The Froude numbers of the second-order entries of NAME for the pair of directions
// (degrees) within the tolerances, in the order stored; empty when there is none.
std::vector<float> second_order_froudes(std::string_view name, float first, float second);
// Deletes the first-order transfer function NAME of the current directory with its
// data records; false when there is none.
bool delete_transfer_function(std::string_view name);
}  // namespace response
