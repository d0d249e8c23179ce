// hydro/worker_support.hpp
//
// What the readers of the WAMIT transfer share: the matching values every reader is
// handed (the result references and the two tolerances), the abort message ("Error
// detected when transferring", the quantity's line, the lines that say why, "The
// operation has been aborted.", severity 2), the writing of a record of single-
// precision words, and the engine of the readers whose lines come in groups of one
// result reference (the excitation forces, the motions, the matrices and the mean
// drift in six degrees of freedom).
//
// Groups: consecutive lines of one result reference form a group; a change of
// reference writes the group before it. A line whose reference belongs to a group
// written earlier in the file (the lines are not grouped as WAMIT writes them) is
// refused: its values would go under identifying numbers the result file holds
// already, where the earlier records stay. A group open when a reader aborts is not
// written, and the message names it.
//
// The lines of a message that hold texts of the file (its name) carry no "$" field,
// so that nothing of the file is ever taken for one.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "hydro/scaling.hpp"
#include "hydro/wamit_lines.hpp"

namespace hydro {

// Most modes of a transfer: 50 bodies of 6 modes.
inline constexpr std::int32_t kMaxModes = 300;
inline constexpr std::int32_t kMaxBodies = 50;

// The result references and the tolerances ("TOLER DIR DEG" in degrees, "TOLERANCE
// FR" in rad/s) that every reader is handed.
struct Matching {
    std::span<const ResultReference> references;
    float direction_tolerance = 0;
    float frequency_tolerance = 0;
};

// The result reference of a file's lines (RWMTDF of the kind: 0 direction and
// frequency, 1 direction, else frequency). A line of the same direction and frequency
// as the line before has its reference without a new search: the lines of one group
// (the modes, points or coefficients of one period and heading) follow one another.
class ReferenceFinder {
public:
    ReferenceFinder(const Matching& match, std::int32_t kind) : match_(match), kind_(kind) {}
    // RWMTDF's status and reference (its message when none matches).
    std::int32_t find(float direction, float frequency, std::int32_t& reference);

private:
    const Matching& match_;
    std::int32_t kind_;
    float direction_ = 0, frequency_ = 0;
    std::int32_t last_ = 0;  // the reference of the line before; 0 none
};

// Lines that a message adds between its quantity line and its last line.
using Detail = std::function<void()>;

// Issues the abort message of a reader (QUANTITY is its second line, such as
// "motions from WAMIT files.") with the detail lines; returns -1.
std::int32_t report_abort(std::string_view quantity, const Detail& detail = {});

// The numbers of a line of each file kind, by name, for the message of a short line.
using LineFields = std::span<const std::string_view>;
inline constexpr std::string_view kFirstOrderFields[] = {"period", "heading", "mode", "modulus",
                                                        "phase", "real part", "imaginary part"};
inline constexpr std::string_view kPointValueFields[] = {"period", "heading", "point", "modulus",
                                                        "phase", "real part", "imaginary part"};
inline constexpr std::string_view kMatrixFields[] = {"period", "row mode", "column mode", "added mass", "damping"};
inline constexpr std::string_view kDriftFields[] = {"period", "first heading", "second heading", "mode",
                                                   "modulus", "phase", "real part"};
inline constexpr std::string_view kFieldPointFields[] = {"point", "x", "y", "z"};
inline constexpr std::string_view kPanelFields[] = {"period", "heading", "first panel", "second panel",
                                                   "modulus", "phase", "real part", "imaginary part"};

// True for the reads that give no values because the line is damaged.
inline bool damaged(LineRead got) { return got == LineRead::kShort || got == LineRead::kBad; }

// Detail lines: the damaged line last read (unreadable, or short: "Line 3 of FILE
// holds fewer than five numbers." and what it lacks by the fields' names); a line of
// the file that is not numbers; a line of fewer numbers than the fields; a mode
// number outside 1 to 300; a point number that is not a whole number (limit 0) or
// lies beyond the limit.
void detail_damaged(const WamitFile& file, LineFields fields);
void detail_short(const WamitFile& file, LineFields fields);
void detail_unreadable(const WamitFile& file);
void detail_mode(const WamitFile& file, double mode);
void detail_point(const WamitFile& file, double point, std::int64_t limit);
// A line of a period (and a heading, when given) between two texts:
// BEFORE, " 10.0 and heading 90.0", " " and AFTER.
void detail_period(std::string_view before, float period, const float* heading, std::string_view after);

// The mode number of a line when it is a whole number from 1 to 300; 0 otherwise.
std::int32_t mode_of(double value);
// The body of a WAMIT mode (1 for modes 1 to 6, 2 for 7 to 12, ...).
inline std::int32_t body_of(std::int32_t mode) { return (mode + 5) / 6; }
// True for the translational modes (1, 2, 3 of each body).
inline bool translational(std::int32_t mode) { return (mode - 1) % 6 < 3; }

// Sizes the pointer table of a data group of two reference values for the counts
// (never below the extents 10 and 12 the hydrodynamic data groups are declared with,
// which the library would refuse to reduce): a table that grows by one reference at a
// time is copied at every step. PTAB73's status (positive: the table was large
// enough).
std::int32_t size_table(std::string_view card, std::int32_t first, std::int32_t second);

// Writes the words (word 1 its length) as a record of the card; PRES73's status, or
// -1 (reported, damage noted) when a word is not finite in single precision.
std::int32_t write_record(std::string_view card, std::span<const float> words);
// True when every word is finite; else the report of the word and the damage noted.
bool finite_record(std::string_view card, std::span<const float> words);

// One line of a grouped file as its reader gives it to the engine.
struct GroupLine {
    float period = 0;        // T as the file gives it
    float heading = 0;       // the heading (degrees) that is matched; 0 for the matrix file
};
// What a reader made of its next line.
enum class LineKind { kUse, kSkip, kEnd, kAbort };
struct LineOutcome {
    LineKind kind = LineKind::kUse;
    Detail detail;  // why, for kAbort
};

// A reader of a grouped file.
struct GroupedReader {
    std::string_view quantity;  // the second line of the abort message
    bool headings = true;       // groups are of a period and a heading (else of a period)
    std::int32_t kind = 0;      // the matching of RWMTDF: 0 direction and frequency, 2 frequency
    std::function<LineOutcome(GroupLine&)> next;         // reads the next line
    std::function<void()> clear;                         // a new group begins
    std::function<void(const GroupLine&)> store;         // the line's values into the group
    std::function<std::int32_t(std::int32_t reference)> write;  // the group's records; PRES73's status
};

// Reads the file through the reader; 0 at its end, -1 after an abort (reported).
std::int32_t read_groups(const GroupedReader& reader, const Matching& match);

}  // namespace hydro
