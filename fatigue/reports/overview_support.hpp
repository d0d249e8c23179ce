// fatigue/reports/overview_support.hpp
//
// What the run overview prints share: the layout of the call (narrow or wide lines,
// separated values, a Show button's call), the line writer into the print table
// "FATIGUE", a text laid out by columns, the name grid and the switching of the
// ordering of USE by its usage-factor key. Used by overview_print.cpp and the files
// that hold the overviews themselves.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_reports::overview {

// The layout and the open table of one overview call.
struct Context {
    std::int32_t table = 0;       // the open print table "FATIGUE"
    bool narrow = true;           // PRINT ORIENT 2 (or a Show button's call)
    bool csv = false;             // PRINT DESTIN 3: separated values
    bool show = false;            // a Show button's call
    std::int32_t orient = 2;      // PRINT ORIENT as it counts for the call
    std::int32_t destin = 1;      // PRINT DESTIN as it counts for the call
    std::string priority;         // the remembered priority code of the results print
    std::int32_t so_far = 0;      // ELEMENTS SO FAR
    bool stopped = false;         // the screen printing was stopped

    // Writes one line; wide lines (runs, lists, grids) take 131 characters when the
    // layout is wide, every other line 79. Records a stop of the screen printing.
    void line(std::string_view text, bool wide = false);
    // A heading underlined by as many characters as it has.
    void heading(std::string_view text, char underline = '*');
    // The separator of a data line: the blank text or ";" in separated-values mode.
    std::string sep(std::string_view plain, std::string_view separated) const {
        return std::string(csv ? separated : plain);
    }
};

// A text of fixed width whose pieces are placed at 1-based columns.
class Columns {
public:
    explicit Columns(std::size_t width = 131) : text_(width, ' ') {}
    // Places the text from the column on (cut at the end of the line).
    Columns& at(std::size_t column, std::string_view text);
    // Places the text right-adjusted in the columns first..last.
    Columns& right(std::size_t first, std::size_t last, std::string_view text);
    // Places ";" in each column when on.
    Columns& marks(bool on, std::initializer_list<std::size_t> columns);
    std::string str() const;  // without trailing blanks

private:
    std::string text_;
};

// The kinds of name grid, which differ in the names per line of PRINT ORIENT 1.
enum class GridKind { kSelection, kSetOrLine, kHotspots };
// Prints the names in a grid (see the run overview's rules) and returns their count.
void name_grid(Context& c, const std::vector<std::string>& names, GridKind kind);
// Forgets the names per line kept from the previous grid (a new program state).
void reset_grid_memory();

// A number in a Fortran edit descriptor such as "(1PE12.5)" (its full field, right-adjusted).
std::string edited(double value, std::string_view format);
std::string edited_single(float value, std::string_view format);
// A real in the compact "Pretty" form, left-adjusted, trimmed.
std::string compact(float value);
// The integer as plain digits.
std::string digits(std::int32_t value);
// The MEM records of the current element selection, in its order.
std::vector<std::int32_t> selection_records();

// The overviews, each printed into the context's table.
void runs_overview(Context& c);
void hotspots_overview(Context& c);
void elements_overview(Context& c);
void named_sets_overview(Context& c);
void weld_lines_overview(Context& c);
void kfactors_overview(Context& c);
void wave_directions_overview(Context& c);
void long_term_overview(Context& c);
void materials_overview(Context& c);
// One load case of an RDRESREF or WDRESREF card, as the overview prints it.
struct LoadCaseRow {
    std::int32_t ilc = 0, rno = 0, elc = 0, icalty = 0, iref = 0;
    std::int32_t frequency_id = 0, encounter_id = 0;
    double direction = 0.0;  // degrees
    double frequency = 0.0, encounter = 0.0, time = 0.0;
};
// The values of a card (value 1 first); the groups of three are read only as far as
// the record holds them, whatever count it claims.
LoadCaseRow rdresref_row(const std::vector<double>& values);
LoadCaseRow wdresref_row(const std::vector<double>& values);
// The analysis-type text of ICALTY ("Unknown" below 0, the text of 10 above 9).
const char* analysis_type(std::int32_t icalty);

// The load cases of the interface file; the ILC of the last record read.
std::int32_t load_cases_overview(Context& c);

}  // namespace fatigue_reports::overview
