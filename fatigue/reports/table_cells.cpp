// fatigue/reports/table_cells.cpp
//
// The cells and lines that the results tables share.
#include "fatigue/reports/table_cells.hpp"

#include <algorithm>
#include <stdexcept>

#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "services/print/print_table_output.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_reports {

// Keeps the element and hot-spot results tables alike in what they choose, how they order it and
// how they shorten it. The opening functions settle the layout and the record order, the line
// functions write into the print table whose number they are given, and the cell functions turn
// stored values into texts of limited width. Settings, run state and run environment are only
// read. The status of a print call is not passed on to the caller.
std::string cut(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

void line(std::int32_t table, std::string_view text) {
    std::int32_t st = 0;
    PTLINE(table, padded(text, 79), st);
}

void keep(std::int32_t table) {
    std::int32_t st = 0;
    PTROWT(table, 1, 1, st);
}

TableOpening table_opening(const ResultsRequest& request) {
    TableOpening o;
    std::int32_t orientation = 2;
    HXGEIC("PRINT ORIENT", orientation);
    o.orientation = orientation == 2 || orientation == 3 ? orientation : 1;
    // A test of the beginning only, so the trailing blanks of "FULL   " do not matter. Orientation
    // 3 prints in full even when "SUMMARY" is asked for.
    o.full = request.format.rfind("FULL", 0) == 0 || o.orientation == 3;
    o.fail_text = failure_text(request.failure_criterion);
    o.priority = request.priority.substr(0, 3);
    return o;
}

bool use_records_present(std::int32_t table, const Field& use_run) {
    if (record_count(use_run) != 0) return true;
    keep(table);
    line(table, "The USE table contains no records");
    return false;
}

std::vector<std::int32_t> use_records_by_priority(std::string_view priority, const Field& use_ssi,
                                                  const Field& use_int, const Field& use_run) {
    // Compares exactly three characters, as table_opening cuts them; a longer priority text would
    // fall through to the order by USE.INT.
    if (priority == "WSS") return records_by_falling_key(use_ssi);
    if (priority == "FEL") return records_of(use_run);
    return records_by_falling_key(use_int);
}

void life_and_method_lines(std::int32_t table, const ResultsRequest& request, std::size_t label_width) {
    const auto label = [&](std::string_view text) { return padded(text, label_width) + ": "; };
    line(table, label("Design fatigue life") + real_text(request.design_life, "Pretty", 3, 10) + " years");
    // With several statistics names no single method and spectrum line would hold for the run, so
    // the head ends after the design life.
    if (!single_wave_statistics()) return;
    line(table, label("Fatigue calculation based on") + padded(request.method, 17) + "of maximum principal stresses");
    if (rtrim(request.method) != "Spectral moments") return;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string name = rtrim(request.wave_names[i]);
        if (name.empty()) continue;
        // The names after the first are set in by the label width and the two characters of ": ",
        // so that they stand below each other: a width of 30 gives 32 blanks.
        line(table, (i == 0 ? label("Wave spectrum") : std::string(label_width + 2, ' ')) + name);
    }
}

std::string weld_line_angle(const Field& angle, std::int32_t line_record) {
    if (line_record < 1) return "--- ";
    return cut(trimmed_number(real_text(real_of(angle, line_record), "(F7.3)", 3, 11)), 7) + ' ';
}

void closing_rule(std::int32_t table, std::int32_t orientation, std::int32_t width) {
    // The width is held between one asterisk and the orientation's limit: in orientation 2 a width
    // of 200 gives 79 and a width of 0 gives 1. The rule goes straight to PTLINE, since line()
    // works with a fixed 79 characters.
    const std::int32_t limit = orientation == 1 ? 131 : orientation == 2 ? 79 : 1024;
    std::int32_t st = 0;
    PTLINE(table, std::string(static_cast<std::size_t>(std::clamp(width, 1, limit)), '*'), st);
}

// Goes from the cell to its direction, row and pair, and from these to the names and values. The
// limits on each text keep it within its column.
SeaStateTexts sea_state_texts(std::int32_t cell, std::int32_t orientation, std::string (*alias)(std::string_view)) {
    SeaStateTexts t;
    auto& env = fatigue::run_environment();
    const std::string lead = orientation == 3 ? "" : " ";
    try {
        if (!env.valid || cell < 1) return t;
        const std::int32_t dir = env.CellDir.at(cell), row = env.CellRow.at(cell), pair = env.CellPair.at(cell);
        // The leading blank counts towards the nine characters, so outside layout 3 only eight of
        // the name remain.
        t.stat = cut(lead + rtrim(env.DirStatName.at(dir).view()), 9);
        t.spec = cut(lead + alias(env.RowShape.at(row).view()), 9);
        t.spread = cut(lead + rtrim(env.PairSpreadName.at(pair).view()), 9);
        t.hs = cut(trimmed_number(real_text(env.CellHs.at(cell), "(F10.3)", 3, 10)), 6);
        // The angle is stored in radians: 1.5708 gives about 90 degrees.
        const float degrees = env.DirAngle.at(dir) * 57.295776f;
        t.direction = cut(trimmed_number(real_text(degrees, "(F10.4)", 4, 10)), orientation == 1 ? 5 : 6);
        t.period = cut(trimmed_number(real_text(env.RowPeriod.at(row), "(F10.3)", 3, 10)), 6);
    } catch (const std::out_of_range&) {
        // An index outside the environment's tables can be met halfway, so a fresh set is returned
        // instead of the partly filled one.
        return SeaStateTexts{};
    }
    return t;
}

// Compares the trimmed name of each direction with that of the first, numbered from 1. An
// environment that is not valid, or lacks one of the directions, counts as having one name.
bool single_wave_statistics() {
    auto& env = fatigue::run_environment();
    const std::int32_t n = fatigue::run_state().NWDIR;
    if (!env.valid || n < 1) return true;
    try {
        const std::string first = rtrim(env.DirStatName.at(1).view());
        for (std::int32_t d = 2; d <= n; ++d)
            if (rtrim(env.DirStatName.at(d).view()) != first) return false;
    } catch (const std::out_of_range&) {
        return true;
    }
    return true;
}

bool usage_in_range(std::string_view range, float lower, float upper, float usage) {
    // A usage equal to the threshold is left out: with "ABOVE  " and 1.0, a usage of exactly 1.0
    // does not pass.
    if (range == "ABOVE  ") return usage > lower;
    if (range == "BELOW  ") return usage < lower;
    if (range == "BETWEEN") return usage > lower && usage < upper;
    return true;
}

PrintDefaults print_defaults() {
    PrintDefaults d;
    d.sn_curve.assign(16, ' ');
    HXGETC("DEFAULT SN CURVE", d.sn_curve);
    std::vector<float> shell_scf(24, 0.0f);
    std::int32_t n = 0, st = 0;
    HXGERA("SHELL SCF", 24, 1, n, shell_scf, st);
    // Indexes count from 0, so 6, 12 and 18 are the entries 7, 13 and 19.
    d.k_factors = {shell_scf[6], shell_scf[12], shell_scf[18]};
    return d;
}

std::array<float, 3> row_k_factors(const std::vector<float>& stored, const PrintDefaults& defaults) {
    std::array<float, 3> k{};
    for (std::size_t i = 0; i < 3 && i < stored.size(); ++i) k[i] = stored[i];
    // The defaults replace the three factors together or not at all: a stored list of just 1.5
    // gives 1.5, 0 and 0, with no default filled in.
    if (k[0] <= 0.0f && k[1] <= 0.0f && k[2] <= 0.0f) k = defaults.k_factors;
    return k;
}

}  // namespace fatigue_reports
