// response/transfer/result_references.cpp
//
// RWRREF.
#include "response/transfer/result_references.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "femdb/record_words.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_writing.hpp"
#include "hydro/scaling.hpp"
#include "hydro/wamit_lines.hpp"
#include "hydro/worker_support.hpp"
#include "numerics/table_lookup.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

// One line of the file: period, heading (degrees) and mode.
struct Line {
    float period = 0, heading = 0;
    std::int32_t mode = 0;
};

// Reads the next seven numbers: 1 a line, 0 the end of the file, -1 a line that is
// not seven numbers.
std::int32_t next_line(hydro::WamitFile& file, Line& out) {
    std::array<double, 7> values{};
    const hydro::LineRead got = file.read(values);
    if (got == hydro::LineRead::kEnd) return 0;
    if (hydro::damaged(got) || !hydro::whole_number(values[2])) return -1;
    out.period = static_cast<float>(values[0]);
    out.heading = static_cast<float>(values[1]);
    out.mode = static_cast<std::int32_t>(values[2]);
    return 1;
}

// The refusal: a line or two and the abort line; status -1.
void refuse(std::initializer_list<std::string_view> lines, std::int32_t& status) {
    for (const std::string_view l : lines) MSGPUT(l);
    MSGPUT("The operation has been aborted.");
    MSGUSE(2);
    status = -1;
}

// The index (1-based) of the first frequency within the tolerance; 0 when none.
std::int32_t find_frequency(const std::vector<float>& list, float value, float tolerance) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::fabs(list[i] - value) <= tolerance) return static_cast<std::int32_t>(i) + 1;
    return 0;
}
// The index of the first direction within the tolerance (degrees); 0 when none.
std::int32_t find_direction(const std::vector<float>& list, float value, float tolerance) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (hydro::same_direction(list[i], value, tolerance)) return static_cast<std::int32_t>(i) + 1;
    return 0;
}

// Writes the WDRESREF record; false (reported) when the library fails.
bool write_reference(std::int32_t n, std::int32_t direction_index, float direction, std::int32_t frequency_index,
                     float frequency) {
    const std::array<femdb::Word32, 10> rec = {
        femdb::word_of_int32(10), femdb::word_of_int32(n), femdb::word_of_int32(1), femdb::word_of_int32(2),
        femdb::word_of_int32(1), femdb::word_of_int32(direction_index), femdb::word_of(direction),
        femdb::word_of_int32(2), femdb::word_of_int32(frequency_index), femdb::word_of(frequency)};
    std::int32_t status = 0;
    PRES73("WDRESREF", 10, rec, 10, status);
    if (status >= 0) return true;
    MSGPUT("Error detected when establishing");
    MSGPUT("WDRESREF records based on WAMIT files.");
    MSGPUT("The operation has been aborted.");
    MSGUSE(2);
    return false;
}

}  // namespace

void RWRREF(std::int32_t UNIT, float DIRECTION_TOLERANCE, float FREQUENCY_TOLERANCE, std::int32_t CAPACITY,
            std::int32_t& COUNT, std::span<response::ResultReference> REFERENCES, std::int32_t& STATUS) {
    STATUS = 0;
    COUNT = 0;
    const std::int32_t capacity =
        std::clamp<std::int32_t>(CAPACITY, 0, static_cast<std::int32_t>(REFERENCES.size()));
    // The table of the references takes the caller's list at once: a table that grows
    // by one reference at a time is copied at every step.
    {
        const std::array<std::int32_t, 3> itab = {std::max(capacity, 10), 0, 0};
        std::int32_t status = 0;
        PTAB73("WDRESREF", itab, 1, status);
        if (status < 0) {
            refuse({"Error detected when establishing", "WDRESREF records based on WAMIT files."}, STATUS);
            return;
        }
    }
    std::vector<float> directions, frequencies;
    // The (direction, frequency) index pairs of the references met, those the list
    // had no room for (full) among them.
    std::set<std::pair<std::int32_t, std::int32_t>> indexes;
    bool full = false;
    hydro::WamitFile file(UNIT);
    float last_direction = 0, last_frequency = 0;
    for (bool first = true;; first = false) {
        Line line;
        const std::int32_t got = next_line(file, line);
        if (got == 0) {
            if (first) refuse({"The first-order WAMIT file holds no result line."}, STATUS);
            if (full) {
                MSGPUT("The first-order WAMIT file " + file.name() + " holds " + std::to_string(indexes.size()) +
                       " result references");
                std::string sizes = "(";
                sizes += std::to_string(frequencies.size()) + " periods x " + std::to_string(directions.size()) +
                         " headings); the transfer keeps at most " + std::to_string(capacity) + ".";
                MSGPUT(sizes);
                refuse({}, STATUS);
            }
            return;
        }
        if (got < 0 && file.last() == hydro::LineRead::kShort) {
            hydro::detail_short(file, hydro::kFirstOrderFields);
            refuse({}, STATUS);
            return;
        }
        if (got < 0) {
            MSGPUT("Line $$$$$$$$ of the first-order WAMIT file cannot be read");
            MSIINT(static_cast<std::int32_t>(std::min<std::int64_t>(file.line(), 99999999)));
            refuse({"as seven numbers: period, heading, mode and four values."}, STATUS);
            return;
        }
        const float direction = ANGCNV("D2R", line.heading), frequency = OMEGAT(line.period);
        if (!std::isfinite(direction) || !std::isfinite(frequency)) {
            hydro::note_damage();
            MSGPUT("Line " + std::to_string(file.line()) + " of " + file.name() + " gives a period or heading");
            refuse({"whose wave frequency or direction single precision cannot hold."}, STATUS);
            return;
        }
        if (first) {
            if (capacity < 1) {
                refuse({"The list of result references of the WAMIT transfer has no room."}, STATUS);
                return;
            }
            directions.push_back(direction);
            frequencies.push_back(frequency);
            last_direction = direction;
            last_frequency = frequency;
            REFERENCES[0] = response::ResultReference{direction, frequency};
            indexes.insert({1, 1});
            COUNT = 1;
            if (!write_reference(1, 1, direction, 1, frequency)) STATUS = -1;
            if (STATUS != 0) return;
            continue;
        }
        if (line.mode > 6 && COUNT == 1) {
            MSGPUT("Multi body results from WAMIT cannot be");
            MSGPUT("converted. Mode number $$$ is skipped");
            MSIINT(line.mode);
            MSGUSE(2);
            continue;
        }
        // The modes of one period and heading follow one another: a line of the
        // direction and frequency of the line before belongs to its reference.
        if (direction == last_direction && frequency == last_frequency) continue;
        last_direction = direction;
        last_frequency = frequency;
        std::int32_t fi = find_frequency(frequencies, frequency, FREQUENCY_TOLERANCE);
        bool fresh = false;
        if (fi == 0) {
            if (static_cast<std::int32_t>(frequencies.size()) >= response::kMaxReferenceFrequencies) {
                refuse({"The first-order WAMIT file holds more than 201 wave frequencies."}, STATUS);
                return;
            }
            frequencies.push_back(frequency);
            fi = static_cast<std::int32_t>(frequencies.size());
            fresh = true;
        }
        std::int32_t di = find_direction(directions, direction, DIRECTION_TOLERANCE);
        if (di == 0) {
            if (static_cast<std::int32_t>(directions.size()) >= response::kMaxReferenceDirections) {
                refuse({"The first-order WAMIT file holds more than 360 wave directions."}, STATUS);
                return;
            }
            directions.push_back(direction);
            di = static_cast<std::int32_t>(directions.size());
            fresh = true;
        }
        if (!fresh) {
            bool known = false;
            for (std::int32_t k = 0; k < COUNT && !known; ++k) {
                const response::ResultReference& r = REFERENCES[static_cast<std::size_t>(k)];
                known = hydro::same_direction(r.direction, direction, DIRECTION_TOLERANCE) &&
                        std::fabs(r.frequency - frequency) <= FREQUENCY_TOLERANCE;
            }
            if (known) continue;
        }
        indexes.insert({di, fi});
        if (COUNT >= capacity) {
            // No room: the rest of the file is read for the count of its references.
            full = true;
            continue;
        }
        REFERENCES[static_cast<std::size_t>(COUNT)] = response::ResultReference{direction, frequency};
        ++COUNT;
        if (!write_reference(COUNT, di, direction, fi, frequency)) {
            STATUS = -1;
            return;
        }
    }
}
