// hydro/matrices.cpp
//
// RW1MAT and RW1CMT.
#include "hydro/matrices.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "numerics/table_lookup.hpp"
#include "services/messages/message_module.hpp"

namespace {

using hydro::LineKind;
using hydro::LineOutcome;
using hydro::kMaxModes;

// The factor slot of a pair of modes: 0 both translational, 2 both rotational, 1 else.
std::size_t pair_class(std::int32_t i, std::int32_t j) {
    // The slots follow the order in which RWDIMF fills them: each rotational mode in the pair adds
    // one power of the reference length. Modes 2 and 4 give slot 1, modes 4 and 5 slot 2.
    const bool ti = hydro::translational(i), tj = hydro::translational(j);
    return ti && tj ? 0 : (!ti && !tj ? 2 : 1);
}

// A square matrix of order 300, element (I, J) at row I and column J (from 1).
class Matrix {
public:
    Matrix() : values_(static_cast<std::size_t>(kMaxModes * kMaxModes), 0.0f) {}
    float& at(std::int32_t i, std::int32_t j) {
        // Columns lie one after another, so element (2, 3) is at 2 * 300 + 1 = 601. The indices
        // are not checked here: they must be 1 to 300, which RW1MAT ensures by aborting on a
        // mode_of result of 0.
        return values_[static_cast<std::size_t>((j - 1) * kMaxModes + (i - 1))];
    }
    // Zeroes the leading square of the given order.
    void clear(std::int32_t order) {
        // A column's elements are adjacent, so one fill per column is enough. Order 0 touches
        // nothing.
        for (std::int32_t j = 1; j <= order; ++j) std::fill_n(&at(1, j), order, 0.0f);
    }

private:
    std::vector<float> values_;
};

}  // namespace

void RW1MAT(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& BODIES,
            std::int32_t& STATUS) {
    constexpr std::string_view kMessage = "matrix data from WAMIT files.";
    BODIES = 0;
    std::array<float, 3> mass{};
    // Added mass does not depend on frequency, so its factors are taken once. The damping factors
    // do, and are asked for in store at each line's frequency.
    RWDIMF("WAMIT-TO-DIM", "ADDED-MASS", 0.0f, mass);
    if (mass[0] == hydro::kNoFactor) {
        STATUS = hydro::report_abort(kMessage);
        return;
    }
    hydro::WamitFile file(UNIT);
    Matrix added, damping;
    std::int32_t n = 0, record = 1;
    std::int64_t limits = 0;
    struct Value {
        std::int32_t i = 0, j = 0;
        double a = 0, b = 0;
    } value;
    hydro::GroupedReader reader;
    reader.quantity = kMessage;
    // The lines carry no heading, so a group is one period, and kind 2 is the match by frequency
    // alone, as in RWMTDF.
    reader.headings = false;
    reader.kind = 2;
    reader.next = [&](hydro::GroupLine& line) -> LineOutcome {
        std::array<double, 5> v{};
        std::int32_t count = 0;
        const hydro::LineRead got = file.read_alone(v, count);
        if (got == hydro::LineRead::kEnd) return {LineKind::kEnd, {}};
        if (got == hydro::LineRead::kBad) return {LineKind::kAbort, [&] { hydro::detail_unreadable(file); }};
        if (count < 5) {
            // The number count decides first: a line of four numbers passes only with period -1 or
            // 0. Any other short line goes on to the damage branch, since a missing damping value
            // must not be read as zero.
            if (count == 4 && (v[0] == -1.0 || v[0] == 0.0)) {
                ++limits;
                return {LineKind::kSkip, {}};
            }
            hydro::note_damage();
            return {LineKind::kAbort, [&] { hydro::detail_short(file, hydro::kMatrixFields); }};
        }
        const std::int32_t i = hydro::mode_of(v[1]), j = hydro::mode_of(v[2]);
        // The message names the row mode if that one is bad, else the column mode; the value is
        // copied because v is gone once this call returns.
        if (i == 0 || j == 0) return {LineKind::kAbort, [&, m = i == 0 ? v[1] : v[2]] { hydro::detail_mode(file, m); }};
        line.period = static_cast<float>(v[0]);
        value = Value{i, j, v[3], v[4]};
        return {LineKind::kUse, {}};
    };
    reader.clear = [&] {
        // The square of 6n modes covers every element stored so far, since each store raises n to
        // the bodies of both its modes and n never falls. After a store at (3, 8) n is at least 2,
        // and the next clear covers 12 by 12. Raising n less would let old values leak into later
        // groups.
        added.clear(6 * n);
        damping.clear(6 * n);
    };
    reader.store = [&](const hydro::GroupLine& line) {
        std::array<float, 3> damp{};
        RWDIMF("WAMIT-TO-DIM", "ADDED-DAMP", OMEGAT(line.period), damp);
        const std::size_t k = pair_class(value.i, value.j);
        added.at(value.i, value.j) = static_cast<float>(value.a * mass[k]);
        damping.at(value.i, value.j) = static_cast<float>(value.b * damp[k]);
        n = std::max({n, hydro::body_of(value.i), hydro::body_of(value.j)});
    };
    reader.write = [&](std::int32_t reference) {
        std::array<float, 42> words{};
        for (std::int32_t k = 1; k <= n; ++k) {
            for (std::int32_t i = 1; i <= n; ++i) {
                for (Matrix* m : {&added, &damping}) {
                    words[0] = 42.0f;
                    // The counter lives outside the callback, so numbering runs on from group to
                    // group. With two bodies a group takes 2 * 2 * 2 = 8 numbers, and the next
                    // group starts at 9.
                    words[1] = static_cast<float>(record++);
                    words[2] = static_cast<float>(i);
                    words[3] = static_cast<float>(k);
                    words[4] = static_cast<float>(reference);
                    words[5] = m == &added ? 12.0f : 21.0f;
                    // The column loop is the outer one, so a column's six rows are adjacent: c =
                    // 2, r = 1 lands at index 12. For k = 1 and i = 2 the block is rows 1 to 6 and
                    // columns 7 to 12.
                    for (std::int32_t c = 1; c <= 6; ++c)
                        for (std::int32_t r = 1; r <= 6; ++r)
                            words[static_cast<std::size_t>(6 + 6 * (c - 1) + (r - 1))] =
                                m->at(6 * (k - 1) + r, 6 * (i - 1) + c);
                    const std::int32_t wrote = hydro::write_record(CARD, words);
                    if (wrote < 0) return wrote;
                }
            }
        }
        return 0;
    };
    STATUS = hydro::read_groups(reader, MATCH);
    BODIES = n;
    // The count is reported after reading, once for the file, and also when the read was aborted.
    // It does not change STATUS.
    if (limits > 0) {
        MSGPUT("The added-mass and damping file holds " + std::to_string(limits) + " lines of zero or infinite");
        MSGPUT("frequency (period -1 or 0, four numbers): they are skipped.");
        MSGUSE(1);
    }
}

// The arguments are not used. STATUS is still set, so a caller can test it as after RW1MAT.
void RW1CMT(std::string_view PREFIX, std::string_view NAME, std::int32_t UNIT, std::int32_t& STATUS) {
    (void)PREFIX;
    (void)NAME;
    (void)UNIT;
    STATUS = 0;
}
