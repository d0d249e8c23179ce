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
#include <span>
#include <string_view>
#include <vector>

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

// Whether the values of ROW are finite numbers; when not, the message naming OBJECT
// ("element 5001", "hot spot H1") is issued and false answered: the run fails, for
// such a row can neither pass nor fail.
bool usage_row_finite(const UsageRow& row, std::string_view object);

// KIND "MEMBER" or "HOTSPOTS"; RUNREC the run's RUN record. STOPPED: the run was
// stopped before its last element (or hot spot), and an empty table then gets no
// note of zero damage.
void TVUSPR(std::string_view KIND, std::int32_t RUNREC, UsageMaxima& maxima, bool stopped = false);

}  // namespace engine

namespace engine {

// One row of the graphic usage-factor display: 30 real cells and 30 text cells.
struct UsageDisplayRow {
    std::array<float, 30> value{};
    std::array<std::string, 30> text{};
};

// What TVUSFP reads of one assessed element or hot-spot read-out point.
struct UsageDisplayInputs {
    std::span<const float> damage, cycles;        // PointDamage, PointCycles (NP)
    std::span<const float> weibull;               // PointWeibull (3, NP)
    std::span<const float> position_values;       // the positions' values of CurrentMemberData (NP)
    std::span<const std::string> sn_names;        // 16 characters per position
    std::span<const float> thickness_factors;     // per position
    std::array<float, 3> k_factors{};
    float design_life = 0.0f;                     // RUN.DFL of the current run
    float safety_factor = 1.0f;                   // "DEFAULT FATIGUE SF"
};

struct UsageDisplay {
    std::vector<UsageDisplayRow> rows;
    std::vector<std::string> fail_texts;          // "**Fail**" or eight blanks per row
    std::vector<std::int32_t> row_counts;         // 17 per row
    std::vector<float> row_usage;
    std::vector<std::array<std::int32_t, 2>> styles;  // the 17 style pairs
    std::int32_t worst_row = 1;
    float worst_usage = 0.0f;
};

// The rows of the display, one per position. Status 0.
std::int32_t TVUSFP(const UsageDisplayInputs& in, UsageDisplay& out);

}  // namespace engine
