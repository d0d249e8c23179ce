// hydro/drift.cpp
//
// RW2HDR and RW2MDR.
#include "hydro/drift.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/table_lookup.hpp"
#include "services/messages/message_module.hpp"

namespace {

using hydro::LineKind;
using hydro::LineOutcome;

// One line of a drift file: T, b1, b2, mode, modulus, phase, real part.
using DriftLine = std::array<double, 7>;

bool unidirectional(const DriftLine& v, float tolerance) {
    return hydro::same_direction(ANGCNV("D2R", static_cast<float>(v[1])), ANGCNV("D2R", static_cast<float>(v[2])),
                                 tolerance);
}

// The drift factors and the records' table sized for the references; false (the
// abort reported) before the scaling unit is set up or when the table fails.
bool prepare(std::array<float, 3>& factors, std::string_view card, const hydro::Matching& match,
             std::string_view message, std::int32_t& status) {
    RWDIMF("WAMIT-TO-DIM", "DRIFT", 0.0f, factors);
    if (factors[0] != hydro::kNoFactor &&
        hydro::size_table(card, 1, static_cast<std::int32_t>(match.references.size())) >= 0)
        return true;
    status = hydro::report_abort(message);
    return false;
}

}  // namespace

void RW2HDR(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& STATUS) {
    constexpr std::string_view kMessage = "horisontal drift from WAMIT files.";
    STATUS = 0;
    std::array<float, 3> factors{};
    if (!prepare(factors, CARD, MATCH, kMessage, STATUS)) return;
    hydro::WamitFile file(UNIT);
    std::vector<char> written(MATCH.references.size() + 1, 0);
    hydro::ReferenceFinder finder(MATCH, 0);
    auto abort = [&](const hydro::Detail& why) { STATUS = hydro::report_abort(kMessage, why); };
    auto unreadable = [&] { abort([&] { hydro::detail_damaged(file, hydro::kDriftFields); }); };
    // The next line of a block: the file and line named when it is not the line of
    // the mode of the block begun on line `first`. False at the end of the file
    // (warned) or after an abort.
    auto block_line = [&](const DriftLine& head, std::int64_t first, double mode, DriftLine& v) {
        const hydro::LineRead got = file.read(v);
        if (hydro::damaged(got)) {
            unreadable();
            return false;
        }
        if (got == hydro::LineRead::kEnd) {
            MSGPUT("The horizontal drift file " + file.name() + " ends inside the block");
            MSGPUT("that begins on line " + std::to_string(first) + ": the block is not transferred.");
            MSGUSE(1);
            return false;
        }
        const bool same = v[3] == mode &&
                          std::fabs(OMEGAT(static_cast<float>(v[0])) - OMEGAT(static_cast<float>(head[0]))) <=
                              MATCH.frequency_tolerance &&
                          hydro::same_direction(ANGCNV("D2R", static_cast<float>(v[1])),
                                                ANGCNV("D2R", static_cast<float>(head[1])), MATCH.direction_tolerance) &&
                          hydro::same_direction(ANGCNV("D2R", static_cast<float>(v[2])),
                                                ANGCNV("D2R", static_cast<float>(head[2])), MATCH.direction_tolerance);
        if (same) return true;
        abort([&] {
            MSGPUT("Line " + std::to_string(file.line()) + " of " + file.name() +
                   " is not the line of mode " + std::to_string(static_cast<int>(mode)));
            MSGPUT("of the block of modes 1, 2 and 6 that begins on line " + std::to_string(first) + ".");
        });
        return false;
    };
    for (;;) {
        DriftLine head{};
        const hydro::LineRead got = file.read(head);
        if (got == hydro::LineRead::kEnd) return;
        if (hydro::damaged(got)) return unreadable();
        if (!unidirectional(head, MATCH.direction_tolerance)) continue;
        const std::int64_t first = file.line();
        if (head[3] != 1.0) {
            return abort([&] {
                MSGPUT("Line " + std::to_string(first) + " of " + file.name() +
                       " does not begin a block of modes 1, 2 and 6.");
            });
        }
        const float period = static_cast<float>(head[0]), heading = static_cast<float>(head[1]);
        std::int32_t reference = 0;
        if (finder.find(ANGCNV("D2R", heading), OMEGAT(period), reference) != 0) return abort({});
        if (written[static_cast<std::size_t>(reference)] != 0) {
            return abort([&] {
                hydro::detail_period("Period", period, &heading, "met again:");
                MSGPUT("lines are not grouped by period and heading.");
            });
        }
        std::array<float, 6> words{6.0f, 1.0f, static_cast<float>(reference), 0, 0, 0};
        words[3] = static_cast<float>(head[6] * factors[0]);
        DriftLine v{};
        if (!block_line(head, first, 2.0, v)) return;
        words[4] = static_cast<float>(v[6] * factors[0]);
        if (!block_line(head, first, 6.0, v)) return;
        words[5] = static_cast<float>(v[6] * factors[1]);
        if (hydro::write_record(CARD, words) < 0) return abort({});
        written[static_cast<std::size_t>(reference)] = 1;
    }
}

void RW2MDR(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& BODIES,
            std::int32_t& STATUS) {
    constexpr std::string_view kMessage = "6 d.o.f drift from WAMIT files.";
    BODIES = 0;
    STATUS = 0;
    std::array<float, 3> factors{};
    if (!prepare(factors, CARD, MATCH, kMessage, STATUS)) return;
    hydro::WamitFile file(UNIT);
    std::vector<float> store(static_cast<std::size_t>(hydro::kMaxModes), 0.0f);
    std::int32_t n = 1;
    bool seen = false;
    std::int32_t mode = 0;
    double real = 0;
    hydro::GroupedReader reader;
    reader.quantity = kMessage;
    reader.next = [&](hydro::GroupLine& line) -> LineOutcome {
        DriftLine v{};
        const hydro::LineRead got = file.read(v);
        if (got == hydro::LineRead::kEnd) return {LineKind::kEnd, {}};
        if (hydro::damaged(got))
            return {LineKind::kAbort, [&] { hydro::detail_damaged(file, hydro::kDriftFields); }};
        if (!unidirectional(v, MATCH.direction_tolerance)) return {LineKind::kSkip, {}};
        if (hydro::whole_number(v[3]) && v[3] < 0) return {LineKind::kSkip, {}};
        mode = hydro::mode_of(v[3]);
        if (mode == 0) return {LineKind::kAbort, [&, m = v[3]] { hydro::detail_mode(file, m); }};
        line.period = static_cast<float>(v[0]);
        line.heading = static_cast<float>(v[1]);
        n = std::max(n, hydro::body_of(mode));
        seen = true;
        real = v[6];
        return {LineKind::kUse, {}};
    };
    reader.clear = [&] { std::fill(store.begin(), store.end(), 0.0f); };
    reader.store = [&](const hydro::GroupLine&) {
        store[static_cast<std::size_t>(mode - 1)] =
            static_cast<float>(real * (hydro::translational(mode) ? factors[0] : factors[1]));
    };
    reader.write = [&](std::int32_t reference) {
        std::array<float, 9> words{};
        for (std::int32_t b = 1; b <= n; ++b) {
            words[0] = 9.0f;
            words[1] = static_cast<float>(b);
            words[2] = static_cast<float>(reference);
            std::copy_n(store.begin() + 6 * (b - 1), 6, words.begin() + 3);
            const std::int32_t wrote = hydro::write_record(CARD, words);
            if (wrote < 0) return wrote;
        }
        return 0;
    };
    STATUS = hydro::read_groups(reader, MATCH);
    BODIES = seen ? n : 0;
}
