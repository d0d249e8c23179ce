// response/stores/store_support.hpp
//
// What the store and fetch routines of the response-statistics part share: the
// access to the dynamic-array fields of a record (the count stored, a read of at
// most a capacity, a write that replaces stored values or makes the first ones, an
// append of one value), the matching tolerances of the settings, the angle
// conversions of the stores, and the entry lists of a control record: its
// direction lists (one, or two for second order), its Froude-number list and its
// list of data-record addresses, parallel to one another, with the tolerant search
// of an entry and the append of a new one.
//
// A control record holds at most 360 entries: the direction lists are read with 360
// places, so a 361st entry could never be found again; the append refuses it and the
// store names the record in its message.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace response {

// Degrees to radians and back, in single precision as the stores keep directions.
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;
// Most (direction, Froude number) entries of one control record.
inline constexpr std::int32_t kMaxEntries = 360;
// Operation code of the dynamic arrays: release the stored values and write anew.
inline constexpr std::int32_t kReplaceValues = 5;

// Number of values stored in a dynamic-array field of the record (0 when none).
std::int32_t stored_count(std::int32_t table, std::int32_t record, std::int32_t field);
// At most capacity values of a dynamic real / integer array field, from the first.
std::vector<float> read_reals(std::int32_t table, std::int32_t record, std::int32_t field, std::int32_t capacity);
std::vector<std::int32_t> read_integers(std::int32_t table, std::int32_t record, std::int32_t field,
                                        std::int32_t capacity);
// At most capacity entries of a dynamic text array field, each of its length.
std::vector<std::string> read_texts(std::int32_t table, std::int32_t record, std::int32_t field,
                                    std::int32_t capacity, std::int32_t length);
// Writes the values from position 1: the stored values are replaced when there are
// any, else the first ones are made. An empty list releases what is stored.
void write_reals(std::int32_t table, std::int32_t record, std::int32_t field, std::span<const float> values);
void write_integers(std::int32_t table, std::int32_t record, std::int32_t field,
                    std::span<const std::int32_t> values);
// Appends one value (one text of the field's length) after the stored ones.
void append_real(std::int32_t table, std::int32_t record, std::int32_t field, float value);
void append_integer(std::int32_t table, std::int32_t record, std::int32_t field, std::int32_t value);
// Appends the values after the stored ones in one write (nothing for none).
void append_reals(std::int32_t table, std::int32_t record, std::int32_t field, std::span<const float> values);
void append_integers(std::int32_t table, std::int32_t record, std::int32_t field,
                     std::span<const std::int32_t> values);
void append_text(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view text,
                 std::int32_t length);

// The record whose character key (cut or padded to length) is name; 0 when none.
std::int32_t find_by_name(std::int32_t table, std::int32_t key_field, std::string_view name,
                          std::int32_t length = 8);
// A new record of the table with its dynamic fields initialised and its key stored
// (length characters); 0 when the kernel refuses it.
std::int32_t create_named(std::int32_t table, std::int32_t key_field, std::string_view name,
                          std::int32_t length = 8);

// Text fields: a text (JCVAF) and a fixed array of lines (JCAFF), both ways. A get
// fills the caller's buffer blank-padded; a put stores the buffer's text.
void put_text(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view text,
              std::int32_t length);
void get_text(std::int32_t table, std::int32_t record, std::int32_t field, std::span<char> text);
// lines: count lines of length characters each, one after the other.
void put_lines(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view lines,
               std::int32_t count, std::int32_t length);
void get_lines(std::int32_t table, std::int32_t record, std::int32_t field, std::span<char> lines,
               std::int32_t count, std::int32_t length);

// The matching tolerances of the settings.
struct MatchTolerances {
    float direction = 0.005f;  // "TOLER DIR DEG", degrees
    float froude = 0.0005f;    // "TOLER FROUDE"
};
MatchTolerances match_tolerances();
// "TOLERANCE FR", in the unit of the stored frequencies.
float frequency_tolerance();

// The name cut or blank-padded to n characters.
std::string name_key(std::string_view name, std::size_t n = 8);

// The entry lists of one control record, directions in degrees.
struct EntryLists {
    std::vector<std::vector<float>> directions;  // per direction field
    std::vector<float> froude;
    std::vector<std::int32_t> addresses;
    // Entries to search: the shortest of the lists that the routine counts by.
    std::int32_t count = 0;
};

// Fields of the entry lists of a control table.
struct EntryFields {
    std::int32_t table = 0;
    std::vector<std::int32_t> directions;  // one or two direction fields (radians stored)
    std::int32_t froude = 0;
    std::int32_t addresses = 0;
};

// Reads the lists of the record (directions at most 360 each, Froude numbers at most
// froude_capacity, addresses at most 10000). count_by_froude: the entries are
// counted by the Froude list (the fetches), else by the address list (the stores).
EntryLists read_entry_lists(const EntryFields& f, std::int32_t record, std::int32_t froude_capacity,
                            bool count_by_froude);
// The first entry (0-based) whose directions and Froude number all lie within the
// tolerances of the wanted ones; -1 when none does.
std::int32_t match_entry(const EntryLists& lists, std::span<const float> directions, float froude,
                         const MatchTolerances& tol);
// A new data record of data_table for an entry of a control record that holds
// `entries` entries; 0 when it holds kMaxEntries already or the kernel refused it.
std::int32_t new_entry_record(std::int32_t entries, std::int32_t data_table);
// Appends a new entry: a new data record of data_table, the directions (given in
// degrees, stored in radians), the Froude number and the address. Returns the data
// record, or 0 when the record already holds kMaxEntries entries or the kernel
// refused the data record (nothing is appended then).
std::int32_t append_entry(const EntryFields& f, std::int32_t record, const EntryLists& lists,
                          std::int32_t data_table, std::span<const float> directions, float froude);

// Issues the refusal of a 361st entry for the record of that kind and name
// (kind such as "Transfer function").
void report_entries_full(std::string_view kind, std::string_view name);

}  // namespace response
