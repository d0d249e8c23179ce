// hydro/first_order.cpp
//
// RW1FRC and RW1MOT.
#include "hydro/first_order.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using hydro::LineKind;
using hydro::LineOutcome;

// Values of one body: real and imaginary part of its six modes.
constexpr std::int32_t kBodyWords = 12;

// Both entry points share this body: quantity picks the pair of factors, message names the data in
// abort texts. The work lies in four callbacks given to hydro::read_groups: next parses a line
// into value, store scales value into the table, write turns the table into records and clear
// zeroes it. They capture the locals by reference, so these must outlive the read_groups call.
void first_order(std::string_view quantity, std::string_view message, std::int32_t unit, std::string_view card,
                 const hydro::Matching& match, std::int32_t& bodies, std::int32_t& status) {
    bodies = 0;
    std::array<float, 3> factors{};
    // The frequency is given as 0.0 because neither FORCE nor MOTION depends on it, so one request
    // serves the whole file.
    RWDIMF("WAMIT-TO-DIM", quantity, 0.0f, factors);
    // Slot 1 still at kNoFactor means that RWDIMF gave no factors, for instance before any RWDIMI.
    // Both tests come before the first read, so an abort here leaves bodies at 0 and writes no
    // record.
    if (factors[0] == hydro::kNoFactor ||
        hydro::size_table(card, 1, static_cast<std::int32_t>(match.references.size())) < 0) {
        status = hydro::report_abort(message);
        return;
    }
    hydro::WamitFile file(unit);
    std::vector<float> store(static_cast<std::size_t>(kBodyWords * hydro::kMaxBodies), 0.0f);
    // The count starts at 1, so it cannot tell an empty file from a file of one body; seen does
    // that when bodies is set at the end.
    std::int32_t n = 1;
    bool seen = false;
    struct Value {
        std::int32_t mode = 0;
        double re = 0, im = 0;
    } value;
    hydro::GroupedReader reader;
    reader.quantity = message;
    reader.next = [&](hydro::GroupLine& line) -> LineOutcome {
        std::array<double, 7> v{};
        const hydro::LineRead got = file.read(v);
        if (got == hydro::LineRead::kEnd) return {LineKind::kEnd, {}};
        if (hydro::damaged(got))
            return {LineKind::kAbort, [&] { hydro::detail_damaged(file, hydro::kFirstOrderFields); }};
        const std::int32_t mode = hydro::mode_of(v[2]);
        // The mode is copied into the lambda because v ends with this call, while the detail text
        // may be asked for later.
        if (mode == 0) return {LineKind::kAbort, [&, m = v[2]] { hydro::detail_mode(file, m); }};
        line.period = static_cast<float>(v[0]);
        line.heading = static_cast<float>(v[1]);
        // The body count takes in the line before its reference is found, so that
        // the group it closes has a record for every body seen.
        n = std::max(n, hydro::body_of(mode));
        seen = true;
        value = Value{mode, v[5], v[6]};
        return {LineKind::kUse, {}};
    };
    reader.clear = [&] { std::fill(store.begin(), store.end(), 0.0f); };
    reader.store = [&](const hydro::GroupLine&) {
        const double f = hydro::translational(value.mode) ? factors[0] : factors[1];
        // Mode m takes words 2m - 2 and 2m - 1, counted from 0. Mode 8, the second mode of body 2,
        // goes to words 14 and 15, inside that body's block of 12 to 23. A mode met twice in a
        // group keeps its last values.
        const std::size_t at = static_cast<std::size_t>(2 * value.mode - 2);
        store[at] = static_cast<float>(value.re * f);
        store[at + 1] = static_cast<float>(value.im * f);
    };
    reader.write = [&](std::int32_t reference) {
        std::array<float, 4 + kBodyWords> words{};
        for (std::int32_t b = 1; b <= n; ++b) {
            words[0] = static_cast<float>(words.size());
            words[1] = static_cast<float>(b);
            words[2] = static_cast<float>(reference);
            words[3] = 1.0f;
            std::copy_n(store.begin() + kBodyWords * (b - 1), kBodyWords, words.begin() + 4);
            // A negative result ends the group at once and is handed back; records of lower bodies
            // are already written.
            const std::int32_t wrote = hydro::write_record(card, words);
            if (wrote < 0) return wrote;
        }
        return 0;
    };
    status = hydro::read_groups(reader, match);
    bodies = seen ? n : 0;
}

}  // namespace

void RW1FRC(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& BODIES,
            std::int32_t& STATUS) {
    first_order("FORCE", "excitation forces from WAMIT files.", UNIT, CARD, MATCH, BODIES, STATUS);
}

void RW1MOT(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& BODIES,
            std::int32_t& STATUS) {
    first_order("MOTION", "motions from WAMIT files.", UNIT, CARD, MATCH, BODIES, STATUS);
}
