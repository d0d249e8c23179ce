// numerics/table_lookup.cpp
//
// Table interpolation, interval search and the angle and period conversions.
#include "numerics/table_lookup.hpp"

#include <cmath>
#include <cstddef>

#include "numerics/machine_constants.hpp"
#include "services/utility/text_trim.hpp"

namespace {

constexpr float kDegreesPerRadian = 57.295776f;  // bits 0x42652EE0
constexpr float kRadiansPerDegree = 0.017453292f;  // bits 0x3C8EFA35
constexpr float kTwoPi = 6.2831855f;              // bits 0x40C90FDB

bool starts_with_either(std::string_view text, char upper, char lower) {
    return !text.empty() && (text.front() == upper || text.front() == lower);
}

// Divides by x2 - x1, so the caller must pass two different abscissae. The points (1, 10) and (3,
// 20) at xv = 2 give 10 + 1 * 10 / 2 = 15.
float line(float x1, float y1, float x2, float y2, float xv) {
    return y1 + (xv - x1) * (y2 - y1) / (x2 - x1);
}

}  // namespace

void TBLEXT(std::string_view optlo, std::string_view opthi, std::int32_t n,
            std::span<const float> x, std::span<const float> y, float xv, float& yv,
            std::int32_t& istat) {
    if (n <= 1) {
        istat = -1;
        return;
    }
    const std::size_t last = static_cast<std::size_t>(n - 1);
    // The comparison is strict: xv equal to x[0] goes on to the loop and comes back as y[0] with
    // status 0, not 1.
    if (xv < x[0]) {
        istat = 1;
        if (starts_with_either(optlo, 'L', 'l')) {
            if (x[0] >= x[1]) {
                istat = -2;
                return;
            }
            yv = line(x[0], y[0], x[1], y[1], xv);
        } else {
            yv = y[0];
        }
        return;
    }
    for (std::size_t i = 1; i <= last; ++i) {
        // The order test must stay ahead of the interpolation, since it keeps the divisor
        // positive. It stops at the interval that holds xv, so disorder further up the table goes
        // unreported.
        if (x[i] <= x[i - 1]) {
            istat = -2;
            return;
        }
        if (xv <= x[i]) {
            yv = line(x[i - 1], y[i - 1], x[i], y[i], xv);
            istat = 0;
            return;
        }
    }
    // The loop has checked every pair by now, so the last two abscissae differ and the
    // extrapolation can divide by their distance.
    istat = 2;
    if (starts_with_either(opthi, 'C', 'c')) {
        yv = y[last];
    } else {
        yv = y[last] + (xv - x[last]) * (y[last] - y[last - 1]) / (x[last] - x[last - 1]);
    }
}

std::int32_t TBINTV(std::string_view opt, float xv, std::int32_t n, std::span<const float> x) {
    if (n < 1) return -1;
    const std::string_view option = services::trim_trailing(opt);
    const std::size_t count = static_cast<std::size_t>(n);
    if (!option.empty() && option.front() == '[') {
        if (xv < x[0]) return 0;
        for (std::size_t i = 1; i < count; ++i)
            if (xv < x[i]) return static_cast<std::int32_t>(i);
        // For finite values xv is at or beyond the last point here. With X = 1, 2, 3 and xv = 3,
        // "[+" gives 3 and a plain "[" gives 4.
        if (option == "[+" && xv == x[count - 1]) return n;
        return n + 1;
    }
    if (option == "]" || option == "+]") {
        // With X = 1, 2, 3, xv = 1 gives 1 under "+]" and 0 under "]", while xv = 2 gives 1 under
        // both, as the right end belongs to the interval.
        if (xv <= x[0]) return (option == "+]" && xv == x[0]) ? 1 : 0;
        for (std::size_t i = 1; i < count; ++i)
            if (xv <= x[i]) return static_cast<std::int32_t>(i);
        return n + 1;
    }
    return -2;
}

float ANGCNV(std::string_view code, float angle) {
    const std::string_view c = services::trim_trailing(code);
    if (c == "R2D") return angle * kDegreesPerRadian;
    if (c == "D2R") return angle * kRadiansPerDegree;
    return 0.0f;
}

float OMEGAT(float t) {
    // The test on abs(t) keeps a zero or tiny period out of the division. A negative period of
    // larger size passes and gives a negative frequency.
    if (std::fabs(t) <= R1MACH(3)) return 0.0f;
    return kTwoPi / t;
}
