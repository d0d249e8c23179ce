// toolkit/buffers/data_buffer.hpp
//
// Keyed data buffers: named buffers of typed, keyed entries through which dialog
// values, flag and state lists, item markers and the messages of a parent program
// travel. One store of buffers; "DEFAULT" exists from the first use and every entry
// operation works on the current buffer. Failures are reported through the status
// record of the numeric code (module "DATABUF") with message lines left in the
// message buffer for whoever reads the status.
#pragma once
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Value types of an entry.
enum : std::int32_t {
    kBfInt = 1, kBfIvc = 2, kBfRea = 3, kBfRvc = 4, kBfDbl = 5, kBfDvc = 6, kBfTxt = 7, kBfTvc = 8
};

// One entry: key, type, count and values (a scalar is a vector of one).
struct DataEntry {
    std::optional<std::string> key;             // the key as given when the entry was made
    std::int32_t type = 0;                      // 1..8, never changes
    std::int32_t count = 0;                     // values held; 0 for an empty entry
    std::vector<std::int32_t> ints;             // INT, IVC
    std::vector<float> reals;                   // REA, RVC
    std::vector<double> doubles;                // DBL, DVC
    std::vector<std::optional<std::string>> texts;  // TXT, TVC (each may be absent)
};

// A named buffer of entries in insertion order.
struct DataBuffer {
    std::string name;
    std::list<DataEntry> entries;                 // stable: entries keep their address
    std::list<DataEntry>::iterator cursor = entries.end();  // iteration cursor of BfFirst / BfNext
    bool exact_keys = false;     // false: keys compared case-insensitively
};

// ---- Buffers ----------------------------------------------------------------------
DataBuffer* BfAppendBuffer(std::string_view name);
// Creates "DEFAULT" on first use (and makes it current when none is); answers it
// when this call created it, else none.
DataBuffer* BfInit();
void BfBufSelect(std::string_view name);
DataBuffer* BfBufFind(std::string_view name);
void BfBufSetExactKeys(std::int32_t flag);
void BfBufClear();
// Readable listing of the current buffer to the file (appended or truncated) or, with
// no path, to standard output.
void BfBufDump(std::optional<std::string_view> path, std::int32_t append);
// The current buffer in its text form, to the file (truncated) or standard output.
void BfBufWrite(std::optional<std::string_view> path);

// ---- Entries of the current buffer ----------------------------------------------------
DataEntry* BfAppendEntry(std::optional<std::string_view> key, std::int32_t type);
DataEntry* BfFindEntry(std::optional<std::string_view> key);
void BfDelete(std::string_view key);
std::int32_t BfGetNval(std::string_view key);
std::int32_t BfGetTxtLen(std::string_view key);
std::optional<std::string> BfGetType(std::string_view key);
std::optional<std::string> BfTypeName(std::int32_t type);
// Iteration; key is set to null at the end (it points at the entry's own key).
void BfFirst(const std::string*& key, std::int32_t& type);
void BfNext(const std::string*& key, std::int32_t& type);

// ---- Gets: outputs cleared first; answer 0 or the failure code (also reported) ---------
std::int32_t BfGetInt(std::string_view key, std::int32_t& value);
std::int32_t BfGetRea(std::string_view key, float& value);
std::int32_t BfGetDbl(std::string_view key, double& value);
std::int32_t BfGetTxt(std::string_view key, std::optional<std::string>& value);
// Vector gets from first (counted from 0), at most maximum values when maximum > 0.
std::int32_t BfGetIvc(std::string_view key, std::int32_t maximum, std::int32_t first,
                      std::int32_t& count, std::vector<std::int32_t>& values);
std::int32_t BfGetRvc(std::string_view key, std::int32_t maximum, std::int32_t first,
                      std::int32_t& count, std::vector<float>& values);
std::int32_t BfGetDvc(std::string_view key, std::int32_t maximum, std::int32_t first,
                      std::int32_t& count, std::vector<double>& values);
std::int32_t BfGetTvc(std::string_view key, std::int32_t maximum, std::int32_t first,
                      std::int32_t& count, std::vector<std::optional<std::string>>& values);
std::int32_t BfGetTv1(std::string_view key, std::int32_t index, std::optional<std::string>& value);

// ---- Puts: answer 0 or the failure code -------------------------------------------------
std::int32_t BfPutInt(std::optional<std::string_view> key, std::int32_t value);
std::int32_t BfPutRea(std::optional<std::string_view> key, double value);
std::int32_t BfPutDbl(std::optional<std::string_view> key, double value);
std::int32_t BfPutTxt(std::optional<std::string_view> key, std::optional<std::string_view> value);
std::int32_t BfPutIvc(std::optional<std::string_view> key, std::int32_t count,
                      const std::int32_t* values);
std::int32_t BfPutRvc(std::optional<std::string_view> key, std::int32_t count, const float* values);
std::int32_t BfPutDvc(std::optional<std::string_view> key, std::int32_t count, const double* values);
std::int32_t BfPutTvc(std::optional<std::string_view> key, std::int32_t count,
                      const std::optional<std::string>* values);

// ---- Errors ----------------------------------------------------------------------------
// Reports a failure with the error context of the last operation: message lines to
// the message buffer and the status record set (module "DATABUF", severity 2).
void BfError(std::string_view routine, std::int32_t code);
// Writes a status trace line.
void BfErrorText(std::string_view routine, std::string_view text);

namespace toolkit {
// The error context of the last operation (recorded by every get and put).
struct BfErrorContext {
    std::optional<std::string> key;
    std::optional<std::string> second;  // the text being put, or the truncated text
    std::int32_t index_or_width = 0;
    std::string wanted_type;            // "INT", "IVC or INT", ...
    std::int32_t truncated = 0;         // number of truncated texts
};
BfErrorContext& bf_error_context();
// Empties the store (tests): no buffers, no current buffer.
void reset_data_buffers();
// The current buffer (after BfInit), never null.
DataBuffer& current_buffer();
}  // namespace toolkit
