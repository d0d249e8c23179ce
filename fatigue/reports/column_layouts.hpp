// fatigue/reports/column_layouts.hpp
//
// The three column layouts of the fatigue results table "FATIGUE": one printed line
// per result row (TVPRL3, PRINT ORIENT 3), a narrow row of stacked lines with three
// value columns per line (TVPRL2, PRINT ORIENT 2) and a wide row of stacked lines
// (TVPRL1, every other orientation). Each is called between the title lines and the
// end of the column part of the table definition; it starts the column part, sets
// the lines of a row, defines every column and tells the row writers where the value
// slots of a row go.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace fatigue_reports {

// Number of value slots a layout can place.
inline constexpr std::int32_t kMaxSlots = 32;

// What chooses the columns of a layout.
struct LayoutOptions {
    std::int32_t table = 0;             // the table being defined
    std::int32_t element_class = 2;     // class of the element type (2 shell)
    std::string priority = "MWL";       // "MWL", "FEL" or "WSS"
    std::string format = "FULL   ";     // "FULL   " or "SUMMARY"; TVPRL3 writes "FULL"
    std::string check_points;           // "HOTSPOTS", "CORN-PNT", ...
    float failure_criterion = 1.0f;
    bool weibull = false;               // Weibull values are printed (RUN.WBL = 1)
    bool weld_lines = false;            // weld normal lines are used
    std::int32_t weld_method = 0;       // 0 sector stress, 1 area stress
};

// How the value slots of a row are placed.
struct FatigueLayout {
    std::int32_t slot_count = 0;        // value slots of a row
    std::int32_t per_line = 0;          // slots per line (TVPRL3: columns of the line)
    std::int32_t lines = 1;             // lines of a row
    std::array<char, kMaxSlots> types{};  // "C" text, "I" integer, other letters real
    std::array<std::array<std::int32_t, 2>, kMaxSlots> by_position{};  // (line, position)
    std::array<std::array<std::int32_t, 2>, kMaxSlots> by_column{};    // (line, column); column 0 not printed
    std::int32_t width = 0;             // printed width of a row line (columns and one blank each)
};

// What the results print driver hands to the row writers TVPRHT and TVPREL.
struct ResultsRequest {
    std::int32_t table = 0;                 // the open table "FATIGUE"
    std::string format = "FULL   ";         // "FULL   " or "SUMMARY"
    std::string priority = "MWL";           // "MWL", "FEL" or "WSS"
    std::string range;                      // "ABOVE  ", "BELOW  ", "BETWEEN"; else no filter
    std::array<float, 2> thresholds{};      // lower (or only) and upper threshold
    FatigueLayout layout;                   // from the layout routine of the pass
    std::string run_name;                   // 8 characters, left-adjusted
    std::int32_t sort_target = 1;           // 1 hot spots, 2 hot spots and interpolation points
    float failure_criterion = 1.0f;
    std::string method;                     // calculation method (20)
    std::array<std::string, 4> wave_names;  // wave data names (20 each)
    float design_life = 0.0f;               // years
    std::string reference_system;           // coordinate reference system (72)
};

// The failure criterion as the status descriptions show it ("Pretty", 3 digits).
std::string failure_text(float criterion);
// The description of the status column of hot spots (hotspot true) or elements.
std::string status_description(bool hotspot, float criterion);
// The description of the weld-normal-line column for the method.
std::string weld_line_description(std::int32_t method);

}  // namespace fatigue_reports

// The layouts; TVPRL3 writes "FULL   " into the options' format.
void TVPRL3(fatigue_reports::LayoutOptions& options, fatigue_reports::FatigueLayout& layout);
void TVPRL2(fatigue_reports::LayoutOptions& options, fatigue_reports::FatigueLayout& layout);
void TVPRL1(fatigue_reports::LayoutOptions& options, fatigue_reports::FatigueLayout& layout);
