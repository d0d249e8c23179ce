// environment/commands/environment_prints.hpp
//
// The prints of the environment module, each a table of the print module on the
// destination "PRINT DESTIN" names: constant damping functions, wave spectra grouped
// by type, spreading functions, the scatter diagrams of the four kinds, the
// Nordenstroem model and S-N curves. Prints that print one record per call take a
// mode: 1 define and open, 2 print one record, 3 remove, another mode answers -1.
// Statuses: 0 go on, -1 the user stopped the output (or the mode was wrong).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// One constant damping function (destination 1 screen, 2 file, 3 csv file).
void QVPEQD(std::int32_t DESTINATION, std::string_view NAME, std::string_view DESCRIPTION,
            std::span<const float> PARAMETERS, std::int32_t& STATUS);
// Wave spectra, one table per spectrum type.
void QVPWSP(std::int32_t MODE, std::string_view NAME, std::int32_t& STATUS);
// One spreading function; ORIENTATION 1 landscape; SPACING in degrees (cosine power).
void QVPWSF(std::string_view NAME, std::int32_t ORIENTATION, float SPACING);

// Scatter diagrams: Hs-Tp, all-parameter, ISSC and Hs-Tz; TOLERANCE is not used.
void QVPHTP(std::string_view NAME, std::int32_t DESTINATION, float TOLERANCE, std::int32_t& STATUS);
void QVPAPS(std::string_view NAME, std::int32_t DESTINATION, float TOLERANCE, std::int32_t& STATUS);
void QVPISC(std::string_view NAME, std::int32_t DESTINATION, float TOLERANCE, std::int32_t& STATUS);
void QVPSCA(std::string_view NAME, std::int32_t DESTINATION, float TOLERANCE, std::int32_t& STATUS);
// The Nordenstroem model with the acceleration of gravity.
void QVPNOR(std::string_view NAME, float GRAVITY, std::int32_t& STATUS);

// S-N curves; STATUS also 1 when a print-module call answered a code, or the name
// was looked for in a model without the table SN2.
void QVPSNC(std::int32_t MODE, std::string_view NAME, std::int32_t& STATUS);

// The bound of the spacing of a printed cosine-power spreading function (180/358).
inline constexpr float kSmallestSpreadingSpacing = 0.5027933f;
