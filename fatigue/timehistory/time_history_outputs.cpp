// fatigue/timehistory/time_history_outputs.cpp
//
// The time-stress lines and the range blocks of the time-history check, in the
// Fortran edits of the edit library (I, F and E with one digit before the point).
#include "fatigue/timehistory/time_history_outputs.hpp"

#include <algorithm>
#include <numeric>

#include "fatigue/model/setting_texts.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace timehistory {
namespace {

// Builds the text of the check's results as lines in memory, and hands them to files only in the
// last function. Fixed-column lines are made by placing texts on a blank line by position, while
// the table rows of a range block are joined from fixed-width edits. The separator is a parameter
// throughout, so one layout serves every output file.
constexpr std::size_t kWidth = 132;

using fatigue::texts::trim_right;

// A line of 132 blanks with texts placed from a position (from 1).
struct Line {
    std::string text = std::string(kWidth, ' ');
    // Overwrites what stands there and drops characters past the width, so the line's length never
    // changes.
    void at(std::size_t position, std::string_view value) {
        for (std::size_t i = 0; i < value.size() && position - 1 + i < text.size(); ++i) text[position - 1 + i] = value[i];
    }
};

std::string E(double v, int w, int d) { return platform::edit_e(v, w, d, 1); }

// A text padded with blanks to the full width of a line.
std::string full(std::string_view text) {
    std::string s(text);
    if (s.size() < kWidth) s.resize(kWidth, ' ');
    return s;
}

}  // namespace

std::string time_stress_line(std::int32_t element, std::string_view case_name, float time,
                             std::span<const float> stresses, char S) {
    Line line;
    std::string head = std::to_string(element);
    head += S;
    head += trim_right(case_name);
    line.at(2, head);
    // The time follows the head rather than a fixed column: element 12345 with an 8-character case
    // name fills positions 2 to 15, so L is 15 and the time takes 20 to 29.
    const std::size_t L = line.text.find_last_not_of(' ') + 1;  // position of the last non-blank
    line.at(L + 1, std::string(1, S));
    line.at(L + 5, platform::edit_f(time, 10, 4));
    line.at(L + 15, std::string(1, S));
    // Eight stresses are the most that fit: the eighth ends at position 130, and a ninth would
    // start at 132.
    const std::size_t N = std::min<std::size_t>(stresses.size(), 8);
    for (std::size_t j = 1; j <= N; ++j) {
        line.at(11 * j + 33, E(stresses[j - 1], 10, 3));
        if (j < N) line.at(11 * j + 43, std::string(1, S));
    }
    return trim_right(line.text);
}

std::vector<std::string> range_block_lines(const RangeBlock& b, char S) {
    const std::size_t c = b.ranges.size();
    // The order of the list: decreasing range, equal ranges the later counted first.
    std::vector<std::size_t> order(c);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (b.sorted)
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            // The index decides between equal ranges, so the order is the same on every run
            // although std::sort is not stable. Ranges 5, 9, 5 are listed as 9, the third, then
            // the first.
            return b.ranges[x] != b.ranges[y] ? b.ranges[x] > b.ranges[y] : x > y;
        });
    const std::string s(1, S);
    std::vector<std::string> lines;
    lines.reserve(c + 13);
    lines.push_back(b.sorted ? "Rainflow counting stress ranges sorted:" : "Rainflow counting stress ranges unsorted:");
    lines.push_back(full("Printed for selected stress points Pos:  " + std::to_string(b.point)));
    lines.push_back(std::string(44, '-'));
    lines.push_back(b.sorted ? "Element " + s + "   LCs" + s + " Pos " + s + "Range order " + s + "Stress Range"
                             : "Element " + s + "  LCs " + s + " Pos " + s + " Stress Range");
    std::string name = b.last_case.substr(0, std::min<std::size_t>(b.last_case.size(), 8));
    // Cut or padded to exactly 8 characters, which keeps the columns after it aligned.
    name.resize(8, ' ');
    for (std::size_t k = 0; k < c; ++k) {
        std::string row = platform::edit_i(b.element, 5) + s + " " + name + s + platform::edit_i(b.point, 3) + "   " + s;
        if (b.sorted) row += platform::edit_i(static_cast<std::int64_t>(k + 1), 3) + " " + s;
        // Unsorted, order is still 0, 1, 2 and so on, so this one lookup serves both lists.
        row += E(b.ranges[order[k]], b.sorted ? 20 : 16, 8);
        lines.push_back(row);
    }
    lines.push_back(std::string(kWidth, ' '));
    Line cycles;
    cycles.at(1, "Number of stress cycles:");
    cycles.at(27, platform::edit_i(static_cast<std::int64_t>(c), 10));
    lines.push_back(cycles.text);
    auto value_line = [&](std::string_view label, double value) {
        Line l;
        l.at(1, label);
        l.at(34, E(value, 10, 3));
        return l.text;
    };
    lines.push_back(value_line("-Time series length:", b.window_length));
    lines.push_back(value_line("-Fatigue duration:", b.exposure));
    lines.push_back(value_line("-Fatigue damage:", b.damage));
    // 120 ranges in a 600 s window give 5 s; the test for c avoids a division by zero when nothing
    // was counted.
    lines.push_back(value_line("-Mean zero upcrossing period:", c > 0 ? b.window_length / static_cast<double>(c) : 0.0));
    lines.emplace_back();
    lines.push_back(std::string(44, '-'));
    return lines;
}

void write_range_block(std::span<engine::TimeStressFile> files, const RangeBlock& block) {
    for (engine::TimeStressFile& f : files)
        for (const std::string& line : range_block_lines(block, f.separator)) f.write(line);
}

}  // namespace timehistory
