// hydro/wamit_lines.hpp
//
// The lines of a WAMIT output file open on a record-I/O unit. The files are read in
// free format: numbers separated by blanks or a comma (Fortran exponents such as
// 1.5D+01 taken), one read per line; a read that asks for more numbers than the
// line holds continues on the next lines, and what remains of the last line read
// is dropped. Blank lines hold no number and are passed over.
//
// What the readers act on: the end of the file before the first number of a read
// (kEnd), and a line that cannot be read as the numbers asked for (kBad: a word, a
// value that is not finite or beyond single precision, the end of the file inside a
// read, or an I/O error). Whether a number that stands for a mode or a point is a
// whole number is the reader's check (whole_number). The line number of the last
// line read and the file's name serve the readers' messages.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hydro {

enum class LineRead { kValues, kEnd, kBad };

class WamitFile {
public:
    explicit WamitFile(std::int32_t unit);
    // Reads values.size() numbers from the next line on.
    LineRead read(std::span<double> values);
    // Reads the next line that holds anything on its own: at most values.size()
    // numbers, their number in count (the rest of the line is dropped).
    LineRead read_alone(std::span<double> values, std::int32_t& count);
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
};

// True when the value is a whole number within the 32-bit range.
bool whole_number(double value);

// The characteristic length and gravity of the WAMIT geometry file open on the unit
// at its first line: the numbers of its second line (the first is a title). False
// when that line is missing or does not begin with two positive numbers.
bool read_geometry(std::int32_t unit, float& length, float& gravity);

// A WAMIT file PREFIX + NAME + EXTENSION (each without trailing blanks) opened "OLD",
// "FORMATTED" on a unit, and closed again when this goes out of scope (or close()).
class InputFile {
public:
    InputFile(std::int32_t unit, std::string_view prefix, std::string_view name, std::string_view extension);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    bool open() const { return open_; }
    void close();

private:
    std::int32_t unit_;
    bool open_ = false;
};

}  // namespace hydro
