// fatigue/engine/usage_factors.hpp
//
// The usage-factor table USE of a run: TVUSET writes the row of one assessed element
// or hot-spot read-out point and keeps the run's largest usage factors (also in the
// settings "MAX FACTOR" and "MAX SEA USAGE FACTOR"); TVUSPR gives the run's rows
// their normalised sort keys, sorts the table and prints the box of the highest
// usage factors with the failures, the run's stored messages and the advice lines.
// Both work in the current directory (directory 2 of the model database).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// One row of USE as the drivers hand it over.
struct UsageRow {
    std::string kind = "MEMBER";     // "MEMBER" (the drivers' only kind)
    std::string joint = "$NONE";     // JNT, not written
    std::string member;              // MEM (8 characters)
    std::string result = "$NONE";    // RES (8 characters)
    float usage = 0.0f;              // REA
    float cycles = 0.0f;             // CYC
    std::int32_t position = 1;       // POS
    std::array<float, 3> weibull{};  // WBU
    std::string check_points;        // FCP (15 characters)
    std::int32_t surface = 0;        // SRF (ResultPointCode)
    std::int32_t run = 0;            // RUN record
    std::string sn_curve;            // SNC (16 characters)
    std::array<float, 3> k_factors{};  // SCF
    std::array<float, 10> thickness{}; // THC
    std::int32_t hotspot = 0;        // HOT record
    std::int32_t point_number = 0;   // HTP = point kind x 10000 + point number
    std::int32_t point_kind = 0;
    std::int32_t type_category = 0;  // category of the element type; 5 solids
    float sea_usage = 0.0f;          // SSU
    float sea_cycles = 0.0f;         // SSC
    std::int32_t sea_state = 0;      // SSM
    std::int32_t sea_position = 0;   // SSP
};

// The running maxima of a run, carried from TVUSET to TVUSPR.
struct UsageMaxima {
    float usage = 0.0f;          // largest |REA|
    float sea_usage = 0.0f;      // largest |SSU|
    std::int32_t record = 0;     // USE record of the largest usage factor
};

// Creates the USE record of ROW; updates MAXIMA and the two settings. Status 0, or
// the kernel's status of the record creation (nothing written then).
std::int32_t TVUSET(const UsageRow& row, UsageMaxima& maxima);

// KIND "MEMBER" or "HOTSPOTS"; RUNREC the run's RUN record.
void TVUSPR(std::string_view KIND, std::int32_t RUNREC, UsageMaxima& maxima);

}  // namespace engine
