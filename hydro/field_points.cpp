// hydro/field_points.cpp
//
// RWFKPT, RWFLPR and RWFLVE.
#include "hydro/field_points.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "femdb/pointer_tables.hpp"
#include "femdb/record_deletion.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "femdb/record_writing.hpp"
#include "numerics/table_lookup.hpp"
#include "services/messages/message_module.hpp"

namespace {

constexpr std::string_view kPressures = "fluid pressures from WAMIT files.";
constexpr std::string_view kVelocities = "fluid velocities from WAMIT files.";

// One line of a pressure or velocity file: T, heading, K, modulus, phase, re, im.
using PointLine = std::array<double, 7>;

// The detail of a file that cannot be read to its end.
void detail_file(const hydro::WamitFile& file) { MSGPUT("The file " + file.name() + " cannot be read."); }

// The statuses of a record that is not there.
bool absent(std::int32_t status) { return status == 7305 || status == 7306 || status == 7309; }

// Reads a point file once: its lines, the largest point number and the line that
// holds it. False (the detail in why) for a line that is not numbers or a point
// number that is not a whole number.
struct PointScan {
    std::int64_t lines = 0;
    double largest = 0;
    std::int64_t largest_line = 0;
};
template <std::size_t N>
bool scan_points(hydro::WamitFile& file, std::size_t point_at, PointScan& scan, hydro::Detail& why) {
    std::array<double, N> v{};
    for (;;) {
        const hydro::LineRead got = file.read(v);
        if (got == hydro::LineRead::kEnd) break;
        if (hydro::damaged(got)) {
            why = [&file] { hydro::detail_damaged(file, hydro::kPointValueFields); };
            return false;
        }
        ++scan.lines;
        if (!hydro::whole_number(v[point_at])) {
            why = [&file, p = v[point_at]] { hydro::detail_point(file, p, 0); };
            return false;
        }
        if (scan.largest_line == 0 || v[point_at] > scan.largest) {
            scan.largest = v[point_at];
            scan.largest_line = file.line();
        }
    }
    if (scan.largest > static_cast<double>(scan.lines)) {
        why = [&file, scan] {
            MSGPUT("Point number " + std::to_string(static_cast<std::int64_t>(scan.largest)) + " on line " +
                   std::to_string(scan.largest_line) + " of " + file.name());
            MSGPUT("lies beyond the " + std::to_string(scan.lines) + " lines of the file.");
        };
        return false;
    }
    std::int32_t io = 0;
    if (!file.rewind(io)) {
        why = [&file] { detail_file(file); };
        return false;
    }
    return true;
}

bool same_line(const PointLine& a, const PointLine& b, const hydro::Matching& match) {
    return a[2] == b[2] &&
           std::fabs(OMEGAT(static_cast<float>(a[0])) - OMEGAT(static_cast<float>(b[0]))) <= match.frequency_tolerance &&
           hydro::same_direction(ANGCNV("D2R", static_cast<float>(a[1])), ANGCNV("D2R", static_cast<float>(b[1])),
                                 match.direction_tolerance);
}

std::int32_t reference_of(const PointLine& v, hydro::ReferenceFinder& finder, std::int32_t& reference) {
    return finder.find(ANGCNV("D2R", static_cast<float>(v[1])), OMEGAT(static_cast<float>(v[0])), reference);
}

}  // namespace

void RWFKPT(std::int32_t UNIT, std::int32_t LEAVE_OUT, std::int32_t& STATUS) {
    STATUS = 0;
    hydro::WamitFile file(UNIT);
    const std::int64_t lines = file.count_lines();
    std::int32_t io = 0;
    if (lines < 0 || !file.rewind(io)) {
        STATUS = hydro::report_abort(kPressures, [&] { detail_file(file); });
        return;
    }
    std::int32_t records = 0, nref = 0, status = 0;
    std::array<std::int32_t, 3> highest{};
    GNRC73("WFKPOINT", records, highest, nref, status);
    if (status == 0 && records > 0) {
        DTAB73("WFKPOINT", status);
        if (status < 0) {
            STATUS = hydro::report_abort(kPressures);
            return;
        }
    }
    for (std::int64_t k = 0; k < lines - LEAVE_OUT; ++k) {
        std::array<double, 4> v{};
        const hydro::LineRead got = file.read(v);
        if (got == hydro::LineRead::kEnd) return;
        if (hydro::damaged(got)) {
            STATUS = hydro::report_abort(kPressures, [&] { hydro::detail_damaged(file, hydro::kFieldPointFields); });
            return;
        }
        if (!hydro::whole_number(v[0]) || v[0] > static_cast<double>(lines)) {
            STATUS = hydro::report_abort(kPressures, [&] { hydro::detail_point(file, v[0], lines); });
            return;
        }
        const std::array<float, 5> words = {5.0f, static_cast<float>(v[0]), static_cast<float>(v[1]),
                                            static_cast<float>(v[2]), static_cast<float>(v[3])};
        if (hydro::write_record("WFKPOINT", words) < 0) {
            STATUS = hydro::report_abort(kPressures);
            return;
        }
    }
}

void RWFLPR(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& POINTS,
            std::int32_t& STATUS) {
    STATUS = 0;
    std::array<float, 3> factor{};
    RWDIMF("WAMIT-TO-DIM", "PRESSURE", 0.0f, factor);
    if (factor[0] == hydro::kNoFactor) {
        STATUS = hydro::report_abort(kPressures);
        return;
    }
    hydro::WamitFile file(UNIT);
    PointScan scan;
    hydro::Detail why;
    if (!scan_points<7>(file, 2, scan, why)) {
        STATUS = hydro::report_abort(kPressures, why);
        return;
    }
    const std::int32_t points = static_cast<std::int32_t>(std::max(scan.largest, 0.0));
    hydro::ReferenceFinder finder(MATCH, 0);
    // The table takes every reference and point at once.
    std::int32_t status = hydro::size_table(CARD, static_cast<std::int32_t>(MATCH.references.size()), points);
    if (status >= 0) {
        const std::array<std::int32_t, 3> temporary = {-1, 1, 0};
        PTAB73("WSURFACE", temporary, 2, status);
    }
    if (status < 0) {
        STATUS = hydro::report_abort(kPressures);
        return;
    }
    for (;;) {
        PointLine v{};
        const hydro::LineRead got = file.read(v);
        if (got == hydro::LineRead::kEnd) break;
        if (hydro::damaged(got)) {
            STATUS = hydro::report_abort(kPressures, [&] { hydro::detail_damaged(file, hydro::kPointValueFields); });
            return;
        }
        std::int32_t reference = 0;
        if (reference_of(v, finder, reference) != 0) {
            STATUS = hydro::report_abort(kPressures);
            return;
        }
        const std::array<float, 12> words = {12.0f, static_cast<float>(reference), static_cast<float>(v[2]), 1.0f,
                                             static_cast<float>(v[5] * factor[0]), static_cast<float>(v[6] * factor[0]),
                                             0, 0, 0, 0, 0, 0};
        if (hydro::write_record(CARD, words) < 0) {
            STATUS = hydro::report_abort(kPressures);
            return;
        }
    }
    PTCL73(CARD, status);
    if (status < 0) {
        STATUS = hydro::report_abort(kPressures);
        return;
    }
    POINTS = points;
}

void RWFLVE(std::int32_t UNIT_X, std::int32_t UNIT_Y, std::int32_t UNIT_Z, std::string_view CARD,
            const hydro::Matching& MATCH, std::int32_t& POINTS, std::int32_t& STATUS) {
    STATUS = 0;
    POINTS = 0;
    hydro::WamitFile x(UNIT_X), y(UNIT_Y), z(UNIT_Z);
    PointScan scan;
    hydro::Detail why;
    if (!scan_points<7>(x, 2, scan, why)) {
        STATUS = hydro::report_abort(kVelocities, why);
        return;
    }
    std::int64_t skipped = 0;
    hydro::ReferenceFinder finder(MATCH, 0);
    auto finish = [&] {
        if (skipped == 0) return;
        MSGPUT(std::to_string(skipped) + " lines of the velocity files have no field-point pressure record");
        MSGPUT("(no field-point pressure file was read): their velocities are not transferred.");
        MSGUSE(1);
    };
    auto abort = [&](const hydro::Detail& detail) {
        STATUS = hydro::report_abort(kVelocities, detail);
        finish();
    };
    for (;;) {
        PointLine vx{}, vy{}, vz{};
        const hydro::LineRead gx = x.read(vx);
        if (hydro::damaged(gx)) return abort([&] { hydro::detail_damaged(x, hydro::kPointValueFields); });
        // The other two files: a line where the x file has one, none where it ends.
        for (hydro::WamitFile* other : {&y, &z}) {
            PointLine& v = other == &y ? vy : vz;
            const hydro::LineRead got = other->read(v);
            if (hydro::damaged(got))
                return abort([&] { hydro::detail_damaged(*other, hydro::kPointValueFields); });
            if (gx == hydro::LineRead::kEnd && got != hydro::LineRead::kEnd)
                return abort([&] { MSGPUT("The file " + other->name() + " holds more lines than " + x.name() + "."); });
            if (gx != hydro::LineRead::kEnd && got == hydro::LineRead::kEnd)
                return abort([&] {
                    MSGPUT("The file " + other->name() + " ends before line " + std::to_string(x.line()) + " of " +
                           x.name() + ".");
                });
            if (gx != hydro::LineRead::kEnd && !same_line(vx, v, MATCH))
                return abort([&] {
                    MSGPUT("Line " + std::to_string(other->line()) + " of " + other->name() + " does not match line " +
                           std::to_string(x.line()) + " of " + x.name() + ":");
                    MSGPUT("the velocity files must hold the same periods, headings and points in one order.");
                });
        }
        if (gx == hydro::LineRead::kEnd) {
            finish();
            return;
        }
        std::array<float, 3> factor{};
        const float period = static_cast<float>(vx[0]);
        RWDIMF("WAMIT-TO-DIM", "VELOCITY", OMEGAT(period), factor);
        if (factor[0] == hydro::kNoFactor)
            return abort([&] { hydro::detail_period("The velocities of period", period, nullptr,
                                                    "cannot be scaled: their frequency is 0."); });
        const std::int32_t point = static_cast<std::int32_t>(vx[2]);
        POINTS = std::max(POINTS, point);
        std::int32_t reference = 0;
        if (reference_of(vx, finder, reference) != 0) return abort({});
        const std::int32_t key[2] = {reference, point};
        std::array<femdb::Word32, 12> record{};
        std::int32_t words = 0, status = 0;
        GRES73(CARD, words, key, 2, record, 12, status);
        if (status != 0 && absent(status)) {
            ++skipped;
            continue;
        }
        if (status != 0) return abort({});
        if (vz[2] > scan.largest) continue;
        const double f = factor[0];
        const PointLine* components[3] = {&vx, &vy, &vz};
        for (std::size_t c = 0; c < 3; ++c) {
            const PointLine& v = *components[c];
            record[6 + 2 * c] = femdb::word_of(static_cast<float>(-v[6] * f));
            record[7 + 2 * c] = femdb::word_of(static_cast<float>(v[5] * f));
        }
        std::array<float, 12> values{};
        for (std::size_t k = 0; k < values.size(); ++k) values[k] = femdb::real_of(record[k]);
        if (!hydro::finite_record(CARD, values)) return abort({});
        // The record was just read: any condition of the rewrite means it is not written.
        std::int32_t given = static_cast<std::int32_t>(record.size());
        PREM73(CARD, given, key, 2, 1, record, given, status);
        if (status != 0) return abort({});
    }
}
