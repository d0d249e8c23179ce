// interface/hydro_generator.hpp
//
// A generator of hydrodynamic result interface files (the results of a wave-load
// analysis of floating bodies) for tests, benchmarks and examples: one or more bodies
// with their forward-speed conditions, chosen wave headings and frequencies, and the
// records that FILE READ transfers, written as a formatted file (".BXF") card by card.
// The direct-access (".BXN") form is its conversion, the unformatted (".BXU") form a
// copy of that through the interface-file toolkit.
//
// Numbering. The WBODCON records are numbered 1, 2, ... over the bodies in order and
// the conditions of each body in order; a body's first record number is its key. The
// first-order result reference of heading h and frequency f (both from 1) is
// (h - 1) x F + f (F frequencies); the second-order references follow them, one per
// (direction pair, frequency pair) in the order of the options' lists.
//
// Values, with b the body number, c a condition's WBODCON record number, k the
// component from 1, theta the heading (radians), w the frequency, A = 1 + 0.5 cos theta,
// r = w / 0.8 and zeta = 0.05:
//   W1MOTION  k b A / (1 - r^2 + 2 i zeta r)                        (body number, ref)
//   W1EXFORC  1000 k b (1 + w) + 100 k cos(theta) i                 (body number, ref)
//   W1SFORCE  100 s + 10 k + c w - w i   (section s)                (c, s, ref)
//   W2HDRIFT  50 k c w^2 for k = 1, 2, 6 (real)                     (c, ref)
//   W2MDRIFT  20 k c w (real)                                       (c, ref)
//   WFLUIDKN  pressure rho g ((1 + 0.1 p) cos(theta) + w i), velocity component k:
//             k w - 0.5 k w i   (field point p)                     (ref, p)
//   WGRESPON  n w + c i   (response n; result type 1, component 1, node 10 n)
//   W1PANPRE  p + w + 0.1 c i   (panel p; symmetric part word 5 = 0)
//   W1RELMOT  p w + c i   (relative-motion point p)
//   W1MATRIX  element (row i, column j, from 1) of kind code K between row body br and
//             column body bc: K + 0.1 i + 0.01 j + 1000 br + 100 bc (+ w for the added
//             mass and the potential damping, one record per frequency at heading 1);
//             word 3 the column body's, word 4 the row body's first WBODCON record
//             with diagonal_matrices only the elements i = j, the others 0; the blocks
//             between two bodies times coupling_scale
//   second order, group g (1 W2EXFDIF, 2 W2EXFSUM, 3 W2MOTDIF, 4 W2MOTSUM), component
//             k: g k (w1 + w2) + g (w1 - w2) i, or real when not complex
// Words of WBODY: 2 the key, 3 the characteristic length, 4 to 16 the value
// (n + 0.5 b) for n = 4 .. 16, 17 to 32 the 4 x 4 identity matrix.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace interface {

struct HydroBody {
    std::int32_t number = 1;
    std::string name;                 // TDBODNAM name (none written when empty)
    std::string description;          // its text line
    std::vector<float> speeds{0.0f};  // forward speed of each condition (WBODCON)
    bool speed_triples = true;        // WBODCON holds the speed as a triple of code 1
    double length = 100.0;            // WBODY characteristic length
    bool body_record = true;          // WBODY written
    bool motions = true;              // W1MOTION
    bool forces = true;               // W1EXFORC
    bool drift = false;               // W2HDRIFT and W2MDRIFT
    std::int32_t sections = 0;        // WSECTION records and W1SFORCE
    std::int32_t panels = 0;          // W1PANPRE
    std::int32_t relative_points = 0; // WRMPOINT and W1RELMOT
    std::int32_t general_responses = 0;  // WGRESPON
    bool matrices = false;            // W1MATRIX of all six kinds with this body as row and column
    bool viscous = true;              // the viscous damping among them
};

struct HydroScatter {
    std::string name;                 // TDSCATTE name (none written when empty)
    std::string text;
    std::int32_t reference = 0;       // result reference of its direction; 0 omnidirectional
    bool occurrences = false;         // numbers of occurrences, else probabilities
    std::vector<std::array<float, 3>> rows;  // Hs, Tz, value
    std::int32_t columns = 3;
    std::int32_t rows_per_part = 0;   // rows of each WSCATTER part (0: all in part 1)
};

struct HydroOptions {
    std::vector<double> headings{0.0, 1.5707963267948966, 3.141592653589793};  // radians
    std::vector<double> frequencies{0.2, 0.4, 0.6, 0.8, 1.0};                  // rad/s
    std::vector<HydroBody> bodies{HydroBody{}};
    bool globals = true;              // WGLOBDEF
    double gravity = 9.81, density = 1025.0;
    bool length_flag = true;          // WGLOBDEF word 4: its word 5 is the length
    double length = 100.0;
    bool ident = true;                // IDENT
    std::vector<std::string> dates;   // DATE lines
    std::vector<std::string> texts;   // TEXT lines
    std::vector<std::array<float, 3>> field_points;            // WFKPOINT and WFLUIDKN
    std::vector<std::array<float, 3>> motion_reference_points; // WMRPOINT
    std::vector<std::array<std::int32_t, 2>> direction_pairs;  // second order: heading indexes
    std::vector<std::array<double, 2>> frequency_pairs;        // second order: (w1, w2)
    bool second_order_complex = true;
    std::vector<HydroScatter> scatters;
    bool coupling = true;             // W1MATRIX between every ordered pair of bodies with matrices
    bool diagonal_matrices = false;   // W1MATRIX elements off the diagonal 0 (a system that solves)
    // The factor of the elements of the blocks between two bodies: at 1 the bodies' blocks
    // of one degree of freedom have rank 2, so that a coupled system of three bodies is
    // singular; a small factor gives coupled systems that solve.
    double coupling_scale = 1.0;
};

// The first-order result reference of heading h and frequency f (both from 1).
std::int32_t first_order_reference(const HydroOptions& options, std::int32_t h, std::int32_t f);
// The WBODCON record numbers of body b (its index in the options, from 0).
std::vector<std::int32_t> condition_records(const HydroOptions& options, std::size_t b);
// Why the options cannot make a file; empty when they can.
std::string check_hydro_options(const HydroOptions& options);
// The formatted file as text.
std::string hydro_bxf_text(const HydroOptions& options);
// Writes the formatted file (under a temporary name renamed over path when complete);
// 0, the record-I/O status of a failed open or write, or -1 for options that cannot
// make a file.
std::int32_t write_hydro_bxf(const HydroOptions& options, const std::string& path);
// Copies a direct-access results file into an unformatted interface file (replaced
// when it exists) through the interface-file toolkit, on MD-file md_file; 0 or the
// failing status, the reason in report.
std::int32_t convert_bxn_to_bxu(const std::string& bxn, const std::string& bxu, std::string& report,
                                std::int32_t md_file = 1);

}  // namespace interface
