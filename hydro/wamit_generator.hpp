// hydro/wamit_generator.hpp
//
// A generator of WAMIT-format output files for the tests, the benchmark and the
// examples (modelgen wamit), written from the line layouts the readers take. The
// values are closed forms of the line's indexes, so that every expected record word
// can be worked by hand: p is the period's index and h the heading's (from 1), m the
// mode, K the point, c the velocity component (1 x, 2 y, 3 z), I1 the panel.
//
//   .GDF  a title line, "ULEN GRAV", "0 0" (when ulen is above 0)
//   .3    T, heading, m, modulus, phase, re, im    re = m + 0.1 p + 0.01 h, im = -0.5 m
//   .2    the same lines as .3 (when haskind)
//   .4    T, heading, m, ...                       re = 0.1 m + p, im = 0.01 h
//   .1    T, I, J, A, B for I, J = 1 .. 6N         A = 100 p + I + 0.01 J,
//                                                  B = 10 p + 0.1 I + 0.001 J;
//         with limits first the lines -1, I, J, A and 0, I, J, A (A = I + 0.01 J)
//   .8    T, b1, b2, m, modulus, phase, re, im for m = 1, 2, 6 (of the first body)
//                                                  re = 10 m + p + 0.1 h, im = 0
//   .9    T, b1, b2, m, ... for m = 1 .. 6N        re = 20 + m + 0.1 p + 0.01 h, im = 0
//   .fpt  K, x, y, z                               x = K, y = -K, z = -0.5 K
//   .6    T, heading, K, ...                       re = K + 0.1 p + 0.01 h, im = -K
//   .7x, .7y, .7z  T, heading, K, ...              re = c + 0.01 K, im = 0.1 p + 0.01 h
//   .5p   T, heading, I1, 0, ...                   re = I1 + p, im = h
// The drift files hold the heading pairs (b, b) of every heading, and with
// bidirectional also the pairs (b, b') of every other heading b' after them. Lines run
// by period, then heading (pair), then mode, point or panel; with shuffle the modes
// of a group come in a mixed order. Numbers are written with ten significant digits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hydro {

struct WamitOptions {
    std::vector<double> periods{10.0, 5.0};   // seconds
    std::vector<double> headings{0.0, 90.0};  // degrees
    std::int32_t bodies = 1;
    double ulen = 0.0;                        // a .GDF with this length when above 0
    double gravity = 9.81;                    // the .GDF's gravity
    bool forces = true;                       // .3
    bool haskind = false;                     // .2
    bool motions = true;                      // .4
    bool matrices = true;                     // .1
    bool limits = true;                       // the zero- and infinite-frequency lines of .1
    bool drift = true;                        // .8 and .9
    bool bidirectional = false;               // the drift files' pairs of two headings too
    std::int32_t field_points = 0;            // .fpt, .6, .7x, .7y, .7z of that many points
    std::int32_t panels = 0;                  // .5p of that many panels
    bool shuffle = false;                     // the modes of a group in a mixed order
};

// The closed forms of the values, as the header lists them.
double wamit_force(std::int32_t m, std::int32_t p, std::int32_t h, bool imaginary);
double wamit_motion(std::int32_t m, std::int32_t p, std::int32_t h, bool imaginary);
double wamit_added_mass(std::int32_t i, std::int32_t j, std::int32_t p);
double wamit_damping(std::int32_t i, std::int32_t j, std::int32_t p);
double wamit_horizontal_drift(std::int32_t m, std::int32_t p, std::int32_t h);
double wamit_drift(std::int32_t m, std::int32_t p, std::int32_t h);
double wamit_pressure(std::int32_t k, std::int32_t p, std::int32_t h, bool imaginary);
double wamit_velocity(std::int32_t c, std::int32_t k, std::int32_t p, std::int32_t h, bool imaginary);

// Writes the files BASE + extension; an empty text, or what went wrong.
std::string write_wamit_files(const WamitOptions& options, const std::string& base);

}  // namespace hydro
