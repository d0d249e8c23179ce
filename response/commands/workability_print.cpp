// response/commands/workability_print.cpp
//
// RSPWOR: the direction table "WAATB1" and the percentage tables "WAATB2".
#include "response/commands/workability_print.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "response/commands/print_table.hpp"
#include "response/stores/result_stores.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using services::trim_trailing;

// Most directions and response variables of one analysis.
constexpr std::int32_t kMostDirections = 360;
// CREWOR reads its lists with the same limit, so an analysis made there fits.
constexpr std::int32_t kMostVariables = 99999;

// HXGEIC gets v already holding the fallback, so the fallback is the answer whenever the call
// leaves v unwritten.
std::int32_t setting(std::string_view key, std::int32_t fallback) {
    std::int32_t v = fallback;
    HXGEIC(key, v);
    return v;
}

// The analysis as stored.
struct Analysis {
    std::string text;
    // Directions, scatters and totals run in parallel: index d means the same direction in all
    // three, and fetch cuts them to one length.
    std::vector<float> directions;
    std::vector<std::string> scatters;
    std::vector<float> totals;
};

bool fetch(std::string_view name, Analysis& a) {
    std::string text(72, ' ');
    std::vector<float> dirs(kMostDirections), occ(kMostDirections);
    std::vector<std::string> scatters(kMostDirections, std::string(8, ' '));
    std::int32_t n = kMostDirections, status = 0;
    RSWACA("GET", name, text, n, dirs, scatters, occ, status);
    if (status != 0) return false;
    // The store hands its count back through n. The clamp keeps the ranges copied below inside the
    // 360-place buffers: a count of -1 gives 0 and 400 gives 360.
    const auto count = static_cast<std::size_t>(std::clamp(n, 0, kMostDirections));
    a.text = std::string(trim_trailing(text));
    a.directions.assign(dirs.begin(), dirs.begin() + static_cast<std::ptrdiff_t>(count));
    a.scatters.assign(scatters.begin(), scatters.begin() + static_cast<std::ptrdiff_t>(count));
    a.totals.assign(occ.begin(), occ.begin() + static_cast<std::ptrdiff_t>(count));
    return true;
}

bool print_directions(std::string_view name, const Analysis& a) {
    // The analysis text serves as title, cut to 40 characters. The columns are filled below by
    // their place in this list, counted from 1.
    response::PrintTable table("WAATB1", std::string_view(a.text).substr(0, std::min<std::size_t>(a.text.size(), 40)),
                               {{"WaveDir", "Wave direction in degrees", "F", 8, 3},
                                {"ScatterDiagram", "Name of scatter diagram assigned to wave direction", "A", 14, 0},
                                {"Occurence", "Total number of occurencies in scatter diagram", "I", 9, 0},
                                {"Probability", "Total probability in scatter diagram", "E", 11, 4}});
    if (!table.open()) return false;
    bool going = table.nomenclature() && table.line(" ");
    if (going && setting("MULTIPLE BODY", 0) > 0) {
        std::array<char, 16> body{};
        body.fill(' ');
        HXGETC("BODY NAME", body);
        going = table.line("Current body: " + std::string(trim_trailing(std::string_view(body.data(), body.size())))) &&
                table.line(" ");
    }
    going = going && table.line("Workability Analysis " + std::string(trim_trailing(name))) && table.line(" ") &&
            table.headings(2);
    for (std::size_t d = 0; going && d < a.directions.size(); ++d) {
        table.real(1, a.directions[d]);
        table.text(2, trim_trailing(a.scatters[d]));
        // One of columns 3 and 4 is filled per row. A total of 1234.6 prints as the count 1235,
        // while 0.98 and exactly 1 print as probabilities.
        if (a.totals[d] > 1.0f) table.integer(3, static_cast<std::int32_t>(std::lround(a.totals[d])));
        else table.real(4, a.totals[d]);
        going = table.row();
    }
    return going && table.line(" ");
}

// The per-variable values of the analysis: name, allowable level and the
// workability per direction.
struct Variable {
    std::string name;
    float level = 0.0f;
    std::vector<float> values;
};

// Reads the variable names first, then the level and workabilities of each name. After a failure
// out may hold the variables read so far, so a caller must not use it.
bool fetch_variables(std::string_view name, std::size_t directions, std::vector<Variable>& out) {
    std::vector<std::string> names(kMostVariables, std::string(8, ' '));
    std::int32_t n = kMostVariables, status = 0;
    RSWARV(name, n, names, status);
    if (status != 0) return false;
    names.resize(static_cast<std::size_t>(std::clamp(n, 0, kMostVariables)));
    for (const std::string& v : names) {
        Variable var;
        var.name = std::string(trim_trailing(v));
        // With no directions the buffer still has one place, so RSWADF gets a non-empty one; the
        // resize after the call restores the true length. Places the call leaves alone stay 0.
        var.values.assign(std::max<std::size_t>(directions, 1), 0.0f);
        std::int32_t count = static_cast<std::int32_t>(directions);
        // The store is asked with the blank-padded name v, while the trimmed var.name is for
        // printing.
        RSWADF(name, v, var.level, count, var.values, status);
        if (status != 0) return false;
        var.values.resize(directions, 0.0f);
        out.push_back(std::move(var));
    }
    return true;
}

std::string direction_name(float direction) {
    char t[32];
    std::snprintf(t, sizeof t, "%8.3f", double(direction));
    std::string s(t);
    // A direction of 45 gives "  45.000", just eight wide. 12345.678 needs nine characters and
    // becomes eight asterisks, so a column name cannot outgrow its column.
    return s.size() > 8 ? std::string(8, '*') : s;
}

bool print_block(const Analysis& a, const std::vector<Variable>& vars, std::size_t first, std::size_t last) {
    std::vector<std::string> names, headings;
    for (std::size_t d = first; d < last; ++d) {
        names.push_back(direction_name(a.directions[d]));
        headings.push_back("Wave direction: " + names.back());
    }
    std::vector<response::PrintColumn> columns = {{"RespVar", "Name of response variable included", "A", 8, 0},
                                                  {"RMSallow", "Allowable response level", "E", 10, 3}};
    for (std::size_t k = 0; k < names.size(); ++k) columns.push_back({names[k], headings[k], "F", 8, 2});
    response::PrintTable table("WAATB2", "Workability Analysis", columns);
    if (!table.open()) return false;
    bool going = table.line("Workability measurement as percentage of occurencies:") &&
                 table.line("=====================================================") && table.line(" ") &&
                 table.headings(2);
    for (std::size_t v = 0; going && v < vars.size(); ++v) {
        // The combination is taken to be the last variable the store lists. A lone variable has no
        // combination and prints under its own name, without the dashes.
        const bool combined = vars.size() > 1 && v + 1 == vars.size();
        if (combined) {
            table.text(1, "--------");
            if (!(going = table.row())) break;
        }
        table.text(1, combined ? std::string_view("Combined") : std::string_view(vars[v].name));
        table.real(2, vars[v].level);
        // Columns 1 and 2 are taken, so in a block that starts at index 6, direction index 7 goes
        // to column 4. A share of 0.873 prints as 87.30.
        for (std::size_t d = first; d < last; ++d)
            table.real(static_cast<std::int32_t>(d - first + 3), 100.0f * vars[v].values[d]);
        going = table.row();
    }
    return going && table.line(" ");
}

}  // namespace

void RSPWOR(std::string_view NAME, std::int32_t& STATUS) {
    // Failure is assumed from the start, so each early return below answers -1.
    STATUS = -1;
    Analysis a;
    if (!fetch(NAME, a) || !print_directions(NAME, a)) return;
    std::vector<Variable> vars;
    if (!fetch_variables(NAME, a.directions.size(), vars)) return;
    const std::int32_t orient = setting("PRINT ORIENT", 2);
    const std::size_t total = a.directions.size();
    // Fourteen directions give blocks of 9 and 5 for orientation 1, one of 14 for orientation 3,
    // and 6, 6 and 2 for any other value. The lower bound of 1 keeps the step above zero when
    // there are no directions.
    const std::size_t block = orient == 3 ? std::max<std::size_t>(total, 1) : orient == 1 ? 9 : 6;
    for (std::size_t first = 0; first < total; first += block)
        if (!print_block(a, vars, first, std::min(total, first + block))) return;
    STATUS = 0;
}
