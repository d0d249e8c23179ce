// hydro/wamit_generator.cpp
//
// write_wamit_files and the closed forms of its values.
#include "hydro/wamit_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numeric>

namespace hydro {

namespace {

// Turns the radians of std::atan2 into the degrees of the phase column.
constexpr double kDegrees = 57.29577951308232;

// One number in E format with ten significant digits.
std::string number(double v) {
    // The longest finite value, such as -1.234567890E+100, fills all 17 columns, so the blank in
    // the format is what keeps neighbouring numbers apart for the free-format readers.
    char text[32];
    std::snprintf(text, sizeof text, " %17.9E", v);
    return text;
}
std::string whole(std::int64_t v) {
    // A 64-bit value takes at most 20 characters with its sign, so the blank and the closing zero
    // still fit; a number wider than six columns widens the field and is not cut.
    char text[24];
    std::snprintf(text, sizeof text, " %6lld", static_cast<long long>(v));
    return text;
}

// Modulus, phase (degrees), real and imaginary part.
std::string complex_tail(double re, double im) {
    // All four columns come from one pair, so the polar and the Cartesian form agree up to
    // rounding: re = 1.11, im = -0.5 gives modulus 1.2174 and phase about -24.25.
    return number(std::hypot(re, im)) + number(std::atan2(im, re) * kDegrees) + number(re) + number(im);
}

// The order of n modes within a group: 1 .. n, or a mixed order.
std::vector<std::int32_t> mode_order(std::int32_t n, bool shuffle) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    if (!shuffle) return order;
    // Steps of 5 visit every mode when 5 and n share no factor; else backwards.
    if (std::gcd(5, n) == 1) {
        // For n = 6 this gives 3, 2, 1, 6, 5, 4. The remainder runs from 0 to n - 1, and the final
        // + 1 brings it back to mode numbers.
        for (std::int32_t k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = (5 * k + 2) % n + 1;
    } else {
        // With six modes per body this is reached when the number of bodies is a multiple of 5: n
        // = 30 gives 30, 29, .., 1.
        std::reverse(order.begin(), order.end());
    }
    return order;
}

// Writes the files of one set under a common base and keeps the first error. Files written before
// a failure stay on disk.
class Files {
public:
    explicit Files(const std::string& base) : base_(base) {}
    // Writes the lines that fill() gives to base + extension.
    void write(const std::string& extension, const std::function<void(std::ofstream&)>& fill) {
        // After one failure the later writes do nothing, so the caller can issue them all and look
        // at error() once at the end.
        if (!error_.empty()) return;
        const std::string name = base_ + extension;
        std::ofstream out(name);
        if (out) fill(out);
        // Closing flushes the buffer, so a write that fails only then, as on a full disk, is seen
        // by the test below; a failed open also leaves the stream failed.
        out.close();
        if (!out) error_ = "cannot write " + name;
    }
    const std::string& error() const { return error_; }

private:
    std::string base_, error_;
};

}  // namespace

// Mode 2, period 1, heading 2 gives 2.12 and -1. The digits show the indexes directly only up to
// 9: period 11 of mode 1 has the same real part as period 1 of mode 2.
double wamit_force(std::int32_t m, std::int32_t p, std::int32_t h, bool imaginary) {
    return imaginary ? -0.5 * m : m + 0.1 * p + 0.01 * h;
}
double wamit_motion(std::int32_t m, std::int32_t p, std::int32_t h, bool imaginary) {
    return imaginary ? 0.01 * h : 0.1 * m + p;
}
double wamit_added_mass(std::int32_t i, std::int32_t j, std::int32_t p) { return 100.0 * p + i + 0.01 * j; }
double wamit_damping(std::int32_t i, std::int32_t j, std::int32_t p) { return 10.0 * p + 0.1 * i + 0.001 * j; }
double wamit_horizontal_drift(std::int32_t m, std::int32_t p, std::int32_t h) { return 10.0 * m + p + 0.1 * h; }
double wamit_drift(std::int32_t m, std::int32_t p, std::int32_t h) { return 20.0 + m + 0.1 * p + 0.01 * h; }
double wamit_pressure(std::int32_t k, std::int32_t p, std::int32_t h, bool imaginary) {
    return imaginary ? -double(k) : k + 0.1 * p + 0.01 * h;
}
// The real part depends on component and point only, the imaginary part on period and heading
// only.
double wamit_velocity(std::int32_t c, std::int32_t k, std::int32_t p, std::int32_t h, bool imaginary) {
    return imaginary ? 0.1 * p + 0.01 * h : c + 0.01 * k;
}

// Existing files of the same names are overwritten; those of kinds switched off in the options are
// neither written nor removed.
std::string write_wamit_files(const WamitOptions& o, const std::string& base) {
    Files files(base);
    const std::int32_t np = static_cast<std::int32_t>(o.periods.size());
    const std::int32_t nh = static_cast<std::int32_t>(o.headings.size());
    const std::int32_t modes = 6 * o.bodies;
    const std::vector<std::int32_t> order = mode_order(modes, o.shuffle);
    // Calls f for every period and heading, headings running fastest, with the two leading columns
    // already formatted. Periods and headings keep the order of the options.
    auto each = [&](const std::function<void(std::int32_t p, std::int32_t h, const std::string& lead)>& f) {
        for (std::int32_t p = 1; p <= np; ++p)
            for (std::int32_t h = 1; h <= nh; ++h)
                f(p, h, number(o.periods[static_cast<std::size_t>(p - 1)]) + number(o.headings[static_cast<std::size_t>(h - 1)]));
    };
    if (o.ulen > 0.0) {
        files.write(".GDF", [&](std::ofstream& out) {
            out << "Generated WAMIT geometry of the tests\n" << number(o.ulen) << number(o.gravity) << "\n 0 0\n";
        });
    }
    auto first_order = [&](std::ofstream& out, bool motion) {
        each([&](std::int32_t p, std::int32_t h, const std::string& lead) {
            for (const std::int32_t m : order) {
                const double re = motion ? wamit_motion(m, p, h, false) : wamit_force(m, p, h, false);
                const double im = motion ? wamit_motion(m, p, h, true) : wamit_force(m, p, h, true);
                out << lead << whole(m) << complex_tail(re, im) << '\n';
            }
        });
    };
    if (o.forces) files.write(".3", [&](std::ofstream& out) { first_order(out, false); });
    if (o.haskind) files.write(".2", [&](std::ofstream& out) { first_order(out, false); });
    if (o.motions) files.write(".4", [&](std::ofstream& out) { first_order(out, true); });
    if (o.matrices) {
        files.write(".1", [&](std::ofstream& out) {
            if (o.limits) {
                // These lines hold four numbers, without damping, so WamitFile::read with five
                // values would call them short; read_alone reports the count instead.
                for (const double period : {-1.0, 0.0})
                    for (std::int32_t i = 1; i <= modes; ++i)
                        for (std::int32_t j = 1; j <= modes; ++j)
                            out << number(period) << whole(i) << whole(j) << number(i + 0.01 * j) << '\n';
            }
            // The matrix lines keep the plain I, J order even with shuffle.
            for (std::int32_t p = 1; p <= np; ++p)
                for (std::int32_t i = 1; i <= modes; ++i)
                    for (std::int32_t j = 1; j <= modes; ++j)
                        out << number(o.periods[static_cast<std::size_t>(p - 1)]) << whole(i) << whole(j)
                            << number(wamit_added_mass(i, j, p)) << number(wamit_damping(i, j, p)) << '\n';
        });
    }
    if (o.drift) {
        // The heading pairs of one period: (b, b), then with bidirectional (b, b').
        auto pairs = [&](std::ofstream& out, const std::vector<std::int32_t>& drift_modes, bool six) {
            for (std::int32_t p = 1; p <= np; ++p) {
                for (std::int32_t h = 1; h <= nh; ++h) {
                    for (std::int32_t h2 = 1; h2 <= nh; ++h2) {
                        // Two headings give (1, 1), (2, 2), or with bidirectional (1, 1), (1, 2),
                        // (2, 1), (2, 2).
                        if (h2 != h && !o.bidirectional) continue;
                        for (const std::int32_t m : drift_modes) {
                            // The value depends on the first heading only, so all pairs that share
                            // it carry the same numbers.
                            const double re = six ? wamit_drift(m, p, h) : wamit_horizontal_drift(m, p, h);
                            out << number(o.periods[static_cast<std::size_t>(p - 1)])
                                << number(o.headings[static_cast<std::size_t>(h - 1)])
                                << number(o.headings[static_cast<std::size_t>(h2 - 1)]) << whole(m)
                                << complex_tail(re, 0.0) << '\n';
                        }
                    }
                }
            }
        };
        // The mode list is fixed here, whatever the number of bodies or shuffle; the other drift
        // file follows the common mode order.
        files.write(".8", [&](std::ofstream& out) { pairs(out, {1, 2, 6}, false); });
        files.write(".9", [&](std::ofstream& out) { pairs(out, order, true); });
    }
    if (o.field_points > 0) {
        files.write(".fpt", [&](std::ofstream& out) {
            for (std::int32_t k = 1; k <= o.field_points; ++k)
                out << whole(k) << number(k) << number(-k) << number(-0.5 * k) << '\n';
        });
        files.write(".6", [&](std::ofstream& out) {
            each([&](std::int32_t p, std::int32_t h, const std::string& lead) {
                for (std::int32_t k = 1; k <= o.field_points; ++k)
                    out << lead << whole(k) << complex_tail(wamit_pressure(k, p, h, false), wamit_pressure(k, p, h, true))
                        << '\n';
            });
        });
        for (std::int32_t c = 1; c <= 3; ++c) {
            files.write(std::string(".7") + "xyz"[c - 1], [&](std::ofstream& out) {
                each([&](std::int32_t p, std::int32_t h, const std::string& lead) {
                    for (std::int32_t k = 1; k <= o.field_points; ++k)
                        out << lead << whole(k)
                            << complex_tail(wamit_velocity(c, k, p, h, false), wamit_velocity(c, k, p, h, true)) << '\n';
                });
            });
        }
    }
    if (o.panels > 0) {
        files.write(".5p", [&](std::ofstream& out) {
            each([&](std::int32_t p, std::int32_t h, const std::string& lead) {
                // The form is worked here and has no function of its own: panel 3, period 2,
                // heading 1 gives re = 5, im = 1.
                for (std::int32_t k = 1; k <= o.panels; ++k)
                    out << lead << whole(k) << whole(0) << complex_tail(double(k + p), double(h)) << '\n';
            });
        });
    }
    return files.error();
}

}  // namespace hydro
