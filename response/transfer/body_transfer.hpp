// response/transfer/body_transfer.hpp
//
// The transfer of one body of the open result interface file into the body's new
// data set (the current directory): the body record BOD with its parameters, dates
// and texts, the body settings ("CHAR LENGTH", "FORWARD SPEED", "LOWER FREQ", "UPPER
// FREQ" at the data set's position), the wave directions of the file (FWD of the root
// directory), the specific points of the fluid kinematics (SPP of the root) and the
// relative-motion points (RMP of the data set), and the first-order transfer
// functions of every record kind for every forward-speed condition and wave
// direction, then the body's second-order transfer functions.
//
// Record layouts read (word 1 the record length; the reference values follow it):
//   WBODY     key: the body's first WBODCON record number; words 3 on: the body
//             parameters from "CLENG" on (BOD.PAR values 2 to 31)
//   W1EXFORC, W1MOTION  (body number, reference); word 4 complex flag; 6 components
//   W2HDRIFT  (condition, reference); real: words 4-6 surge, sway, yaw
//   W2MDRIFT  (condition, reference); real: words 4-9
//   WSECTION  (body number, section); W1SFORCE (condition, section, reference), word 5
//             complex flag, 6 components from word 6
//   WFKPOINT  (point): words 3-5 x, y, z; WFLUIDKN (reference, point), word 4
//             complex flag, from word 5 the pressure and three particle velocities
//   WGRESPON  (condition, response, reference), word 5 complex flag, words 6-9 result
//             type, component, element or node, point or section, the value from 10
//   W1PANPRE, WPANPRE  (condition, reference, panel), word 5 above 0 for the
//             symmetric part, word 6 complex flag, the value from word 7
//   WRMPOINT  (body number, point): words 4-6 x, y, z; W1RELMOT (condition,
//             reference, point), word 5 complex flag, the value from word 6
// A complex value is a pair of words (real, imaginary); a real one a single word.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Transfers the body. SPEEDS and CONDITIONS hold the forward speed and the WBODCON
// record number of each of its NCOND conditions. STATUS 0; -1 (reported) when a
// record of the file is damaged or a store fails; the caller drops the data set.
void RSTBOD(std::string_view NAME, std::string_view LINE, std::int32_t BODY, std::int32_t NCOND,
            std::span<const float> SPEEDS, std::span<const std::int32_t> CONDITIONS, float GRAVITY, float DENSITY,
            float LENGTH, std::int32_t& STATUS);
