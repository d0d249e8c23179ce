// fatigue/startup/tests/time_history_model_fixture.hpp
//
// Sessions of the time-history check on generated time-domain interface files: a
// model of the generator's time-domain load cases written into a fresh folder as
// "th.BXN", the opening commands that transfer it, give every element a one-slope
// S-N curve of slope m and log a (with its cut-off far below every range) and K-factors
// of 1, and the readers of what a run leaves: the usage rows of its elements and the
// range blocks of its time-stress file.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "filestore/filestore_startup.hpp"
#include "plate_session_fixture.hpp"

namespace th_session {

using model_session::Database;
using model_session::has;
using model_session::Session;

// A time-domain load case with its history terms.
inline interface::TimeSeries series(double direction, std::int32_t steps, double step,
                                    std::vector<interface::HistoryTerm> terms, double start = 0.0) {
    interface::TimeSeries s;
    s.direction = direction;
    s.steps = steps;
    s.step = step;
    s.start = start;
    s.terms = std::move(terms);
    return s;
}
inline interface::HistoryTerm constant(double v) {
    interface::HistoryTerm t;
    t.kind = interface::HistoryTerm::Kind::kConstant;
    t.amplitude = v;
    return t;
}
inline interface::HistoryTerm sine(double amplitude, double period, double phase = 0.0) {
    interface::HistoryTerm t;
    t.kind = interface::HistoryTerm::Kind::kSine;
    t.amplitude = amplitude;
    t.period = period;
    t.phase = phase;
    return t;
}
inline interface::HistoryTerm block(double amplitude, double period, std::int32_t first, std::int32_t last,
                                    double phase = 0.0) {
    interface::HistoryTerm t = sine(amplitude, period, phase);
    t.kind = interface::HistoryTerm::Kind::kBlock;
    t.first = first;
    t.last = last;
    return t;
}
inline interface::HistoryTerm random(double amplitude, std::uint64_t seed) {
    interface::HistoryTerm t;
    t.kind = interface::HistoryTerm::Kind::kRandom;
    t.amplitude = amplitude;
    t.seed = seed;
    return t;
}

// One 4-node shell (unless the options say otherwise) with the given load cases.
inline interface::ModelOptions model(std::vector<interface::TimeSeries> load_cases) {
    interface::ModelOptions o;
    o.nx = 1;
    o.ny = 1;
    o.time_series = std::move(load_cases);
    return o;
}

// The opening: FILE OPEN and FILE TRANSFER of "th", a one-slope curve "ONE" of
// slope m and log a (its cut-off at 1 N/m^2) on every element, K-factors 1 and every
// element selected.
inline std::string opening(double m = 3.0, double log_a = 12.0) {
    std::ostringstream s;
    s << "FILE OPEN BXN-DIRECT-ACCESS './' 'th'\n"
         "FILE TRANSFER 1 MODEL LOADS 'None'\n"
         "CREATE SN-CURVE ONE USER 'one slope' "
      << m << " 1 " << log_a
      << " HORISONTAL-TAIL ALIGNED-WITH-SECOND\n"
         "ASSIGN SN-CURVE ALL ONE\n"
         "ASSIGN K-FACTORS ALL 1 1 1 1 1\n"
         "SELECT ELEMENTS INCLUDE ALL\n";
    return s.str();
}

// The time-stress dump with the sorted range blocks of every point, named "TH".
inline constexpr char kRangeDump[] = "DEFINE FATIGUE-RESULTS-DUMP 'TH' NEW OFF ALL-HOTSPOTS SORTED\n";

// A fresh folder holding the model as "th.BXN".
inline std::filesystem::path write_model(const std::string& name, const interface::ModelOptions& o) {
    const std::filesystem::path folder = model_session::folder(name);
    model_session::write_results_file(folder, "th", o);
    return folder;
}

// A session on a new model "TH" of the folder. The file store stays open from the
// conversion of the model's results file; the restart flag makes the session's
// start-up set up its array registry again, as a fresh program does.
inline Session run(const std::filesystem::path& folder, const std::string& commands,
                   const std::function<void()>& bind = {}, const std::string& status = "NEW") {
    return model_session::run(folder, "TH", status, commands + "FILE EXIT\n", [&] {
        FLGS00(1);
        if (bind) bind();
    });
}

// Sessions whose input counts as batch input (a failed command fails the exit
// status) while the object lives.
struct BatchInput {
    BatchInput() { lmtest::terminal_session() = false; }
    ~BatchInput() { lmtest::terminal_session() = true; }
    BatchInput(const BatchInput&) = delete;
    BatchInput& operator=(const BatchInput&) = delete;
};

// The usage row of each element (member name, trimmed): damage, cycles, position.
struct Usage {
    float damage = 0.0f, cycles = 0.0f;
    std::int32_t position = 0;
};
inline std::map<std::string, Usage> usages(const std::filesystem::path& folder) {
    Database db(folder / "TH.MOD");
    db.open(2);
    std::map<std::string, Usage> out;
    for (std::int32_t r : db.records("USE.MEM")) {
        std::string name = db.text("USE.MEM", r, 8);
        name.erase(0, name.find_first_not_of(' '));
        out[name] = {db.real("USE.REA", r), db.real("USE.CYC", r), db.integer("USE.POS", r)};
    }
    return out;
}

// One range block of a time-stress file.
struct Block {
    std::int32_t point = 0;
    std::vector<double> ranges;   // in the order listed
    std::int64_t cycles = 0;
    double length = 0, duration = 0, damage = 0, period = 0;
};
inline double value_after(const std::string& line, std::size_t at) { return std::strtod(line.c_str() + at, nullptr); }
inline std::vector<Block> blocks(const std::filesystem::path& file) {
    std::vector<Block> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Rainflow counting stress ranges", 0) != 0) continue;
        Block b;
        std::getline(in, line);
        b.point = static_cast<std::int32_t>(value_after(line, 39));
        std::getline(in, line);  // hyphens
        std::getline(in, line);  // column heads
        while (std::getline(in, line) && line.find_first_not_of(' ') != std::string::npos)
            b.ranges.push_back(value_after(line, line.rfind(' ')));
        std::getline(in, line);
        b.cycles = static_cast<std::int64_t>(value_after(line, 24));
        for (double* v : {&b.length, &b.duration, &b.damage, &b.period}) {
            std::getline(in, line);
            *v = value_after(line, 33);
        }
        out.push_back(b);
    }
    return out;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace th_session
