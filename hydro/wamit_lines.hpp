// hydro/wamit_lines.hpp
//
// The lines of a WAMIT output file open on a record-I/O unit. The files are read in
// free format, one line per record: numbers separated by blanks or a comma (Fortran
// exponents such as 1.5D+01 taken); numbers beyond those of the record are ignored,
// and a line that holds fewer is damage (kShort): its numbers are never completed
// from the next line. Blank lines hold no number and are passed over.
//
// What the readers act on: the end of the file before a line (kEnd), a line of fewer
// numbers than its record (kShort, count() says how many it holds), and a line that
// cannot be read as numbers (kBad: a word, a value that is not finite or beyond
// single precision, or an I/O error). A short or unreadable line is damage of the
// file (WamitDamage below): a set with one is not transferred.
// Whether a number that stands for a mode or a point is a whole number is the
// reader's check (whole_number). The line number of the last line read and the
// file's name serve the readers' messages.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "services/environment/file_helpers.hpp"

namespace hydro {

enum class LineRead { kValues, kEnd, kShort, kBad };

class WamitFile {
public:
    explicit WamitFile(std::int32_t unit);
    // Reads the values.size() numbers of the next line that holds anything; kShort
    // when it holds fewer (those it holds are in values, the rest 0).
    LineRead read(std::span<double> values);
    // Reads the next line that holds anything: at most values.size() numbers, their
    // number in count (the rest of the line is ignored).
    LineRead read_alone(std::span<double> values, std::int32_t& count);
    // The numbers the last line read holds (at most the count asked for), and what
    // its read gave.
    std::int32_t count() const { return count_; }
    LineRead last() const { return last_; }
    // Counts the lines from here to the end of the file (blank ones included);
    // -1 on an I/O error.
    std::int64_t count_lines();
    // Back to the first line; false (the I/O status in status) when that fails.
    bool rewind(std::int32_t& status);
    // The number of the last line read (1 for the first line of the file).
    std::int64_t line() const { return line_; }
    // The file's name as it was opened.
    std::string name() const;
    std::int32_t unit() const { return unit_; }

private:
    std::int32_t unit_;
    std::int64_t line_ = 0;
    std::int32_t count_ = 0;
    LineRead last_ = LineRead::kValues;
};

// The damage the files of a transfer showed since the last reset: a line that is not
// the numbers of its record, or a value that scaling turns into one that is not a
// finite single-precision number. The readers abort at it as at any failure of
// theirs; the transfer driver then ends the whole transfer (the step readers note it,
// the driver resets and looks).
struct WamitDamage {
    bool found = false;
};
WamitDamage& wamit_damage();
inline void note_damage() { wamit_damage().found = true; }

// True when the value is a whole number within the 32-bit range.
bool whole_number(double value);

// The characteristic length and gravity of the WAMIT geometry file open on the unit
// at its first line: the numbers of its second line (the first is a title).
struct Geometry {
    bool numbers = false;               // the second line begins with two finite numbers
    double length = 0.0, gravity = 0.0;  // as the line gives them
    // True when both are positive numbers that single precision holds in its normal
    // range (1.18E-38 to 3.40E+38): the values every scale factor is made of.
    bool usable() const;
};
Geometry read_geometry(std::int32_t unit);

// The extension under which a WAMIT file is found (WAMIT's own output spells them in
// either case): the rule of every input file, services::found_extension.
using services::found_extension;

// A WAMIT file PREFIX + NAME + EXTENSION (each without trailing blanks, the extension
// found as found_extension finds it) opened "OLD", "FORMATTED" on a unit, and closed
// again when this goes out of scope (or close()).
class InputFile {
public:
    InputFile(std::int32_t unit, std::string_view prefix, std::string_view name, std::string_view extension);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    bool open() const { return open_; }
    // The extension of the file opened (or looked for).
    const std::string& extension() const { return extension_; }
    void close();

private:
    std::int32_t unit_;
    std::string extension_;
    bool open_ = false;
};

}  // namespace hydro
