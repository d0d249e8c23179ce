// bench/time_history_bench.cpp
//
// Two runs of the program on generated models, each in a child process of the
// benchmark so that its peak memory is its own (line mode on a command file):
//
// TimeHistoryCheck: the time-history check of 4-node shells on a time-domain file of
// two load cases of 3600 steps each (a seeded random history about a mean, and a
// sine), every step in the window, the eight stress points of each shell checked,
// the damage, time-stress and range dumps off. Counters: the check's own time
// (check_s) and the program's (total_s); the stress records read per second of the
// reading, the share of the check spent in rainflow counting (rainflow_share) and in
// reading (reading_share); microseconds per element and per (load case x step), so
// that the time per element can be seen linear in load cases x steps; the peak
// memory of the program; the size of the results file (file_MB, 10^6 bytes) and the
// megabytes of it that the check gets through per second (check_MB_per_s), with the
// time of the reading of the file in its own order within the check (file_read_s: the
// bulk reads of the batches, on up to four threads as TARVIK_THREADS allows, and the
// keyed reads of what they leave out) and its rate. TARVIK_BENCH_ELEMENTS sets the shell count (default 100;
// 10^3 gives a direct-access file of about 1.3 GB, made once in the benchmark folder).
// TARVIK_BENCH_STEPS sets the steps of each load case (default 3600).
//
// DumpPrint: PRINT FATIGUE-RESULTS-DUMP of a stored run of 10^4 shells (two wave
// directions of eight frequencies, a scatter diagram of four sea states on each, the
// two centres of each shell checked) with every switch of the dump on. The run is
// made once; the print's own time is that of its call of the dump writer. Counters:
// lines written per second, the lines and megabytes of the two files, the print's
// seconds and the session's, the peak memory of the program.
// TARVIK_BENCH_DUMP_ELEMENTS sets the shell count (default 10^4).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fatigue/exports/dump_files.hpp"
#include "fatigue/timehistory/time_history_check.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "program_child.hpp"

namespace {

std::filesystem::path folder(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("tarvik_time_history_" + name);
    std::filesystem::create_directories(p);
    return p;
}

// The model's ".BXN" file, written once into the folder (the formatted file removed).
bool model_ready(const std::filesystem::path& dir, const interface::ModelOptions& o) {
    const auto bxn = dir / "model.BXN";
    if (std::filesystem::exists(bxn)) return true;
    const std::string bxf = (dir / "model.BXF").string();
    std::string report;
    const bool ok = interface::write_bxf(o, bxf) == 0 &&
                    interface::convert_bxf_to_bxn(bxf, bxn.string(), report, 1, interface::superelement_reference(o)) == 0;
    std::filesystem::remove(bxf);
    if (!ok) std::filesystem::remove(bxn);
    return ok;
}

struct ProgramRun {
    bool ok = false;
    double total = 0.0, peak_mb = 0.0, dump_s = 0.0;
    timehistory::CheckTimes check;
};

// Runs the program once in the folder on the commands, on a new model BENCH or the
// one there; the child writes the check's times into times.txt.
ProgramRun run_program(const std::filesystem::path& dir, const std::string& commands, bool new_model) {
    ProgramRun f;
    if (new_model)
        for (const char* ext : {".MOD", ".JNL", ".MLG"}) std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << commands;
    std::filesystem::remove(dir / "times.txt");
    const bench_support::ChildRun child = bench_support::run_program_child(
        dir, {"tarvik", "-L", "/NAME=BENCH", new_model ? "/STATUS=NEW" : "/STATUS=OLD"}, [] {
            const timehistory::CheckTimes& t = timehistory::check_state().times;
            if (std::FILE* o = std::fopen("times.txt", "w")) {
                std::fprintf(o, "%.9g %.9g %.9g %lld %lld %.9g %.9g\n", t.reading_s, t.rainflow_s, t.total_s,
                             static_cast<long long>(t.records), static_cast<long long>(t.members),
                             fatigue_exports::dump_print_seconds(), t.file_s);
                std::fclose(o);
            }
        });
    f.ok = child.ok;
    f.total = child.seconds;
    f.peak_mb = child.peak_mb;
    if (std::FILE* i = std::fopen((dir / "times.txt").c_str(), "r")) {
        long long records = 0, members = 0;
        if (std::fscanf(i, "%lf %lf %lf %lld %lld %lf %lf", &f.check.reading_s, &f.check.rainflow_s,
                        &f.check.total_s, &records, &members, &f.dump_s, &f.check.file_s) != 7)
            f.ok = false;
        f.check.records = records;
        f.check.members = members;
        std::fclose(i);
    } else {
        f.ok = false;
    }
    return f;
}

constexpr char kOpening[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n";

void TimeHistoryCheck(benchmark::State& state) {
    const int elements = bench_support::count_from_environment("TARVIK_BENCH_ELEMENTS", 100);
    const int steps = bench_support::count_from_environment("TARVIK_BENCH_STEPS", 3600);
    const auto dir = folder("check_" + std::to_string(elements) + "_" + std::to_string(steps));
    interface::ModelOptions o;
    o.nx = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(elements))));
    o.ny = (elements + o.nx - 1) / o.nx;
    o.point_gain = 0.05;
    o.element_gain = 0.001;
    interface::TimeSeries random, sine;
    random.direction = 0.0;
    random.steps = sine.steps = steps;
    random.step = sine.step = 0.5;
    interface::HistoryTerm mean, noise, wave;
    mean.kind = interface::HistoryTerm::Kind::kConstant;
    mean.amplitude = 2.0e7;
    noise.kind = interface::HistoryTerm::Kind::kRandom;
    noise.amplitude = 8.0e7;
    noise.seed = 11;
    wave.kind = interface::HistoryTerm::Kind::kSine;
    wave.amplitude = 6.0e7;
    wave.period = 8.0;
    random.terms = {mean, noise};
    sine.direction = 90.0;
    sine.terms = {wave};
    o.time_series = {random, sine};
    if (!model_ready(dir, o)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    const std::string commands = std::string(kOpening) +
                                 "CREATE SN-CURVE ONE USER 'one slope' 3 1 12 HORISONTAL-TAIL ALIGNED-WITH-SECOND\n"
                                 "ASSIGN SN-CURVE ALL ONE\n"
                                 "ASSIGN K-FACTORS ALL 1 1 1 1 1\n"
                                 "SELECT ELEMENTS INCLUDE ALL\n"
                                 "DEFINE TIME-HISTORY-FATIGUE-TIME TARGET-FATIGUE-LIFE 0 " +
                                 std::to_string(0.5 * (steps - 1)) + " 1\n" +
                                 "RUN FATIGUE-CHECK R1 'bench' ELEMENT-FATIGUE-CHECK NO ALL\nFILE EXIT\n";
    ProgramRun f;
    for (auto _ : state) {
        f = run_program(dir, commands, true);
        if (!f.ok || f.check.members == 0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(f.total);
    }
    const timehistory::CheckTimes& t = f.check;
    state.counters["elements"] = static_cast<double>(t.members);
    state.counters["steps"] = steps;
    state.counters["total_s"] = f.total;
    state.counters["check_s"] = t.total_s;
    state.counters["records_per_s"] = t.reading_s > 0.0 ? static_cast<double>(t.records) / t.reading_s : 0.0;
    state.counters["reading_share"] = t.total_s > 0.0 ? t.reading_s / t.total_s : 0.0;
    state.counters["rainflow_share"] = t.total_s > 0.0 ? t.rainflow_s / t.total_s : 0.0;
    state.counters["us_per_element"] = t.members > 0 ? t.total_s * 1e6 / static_cast<double>(t.members) : 0.0;
    state.counters["us_per_case_step"] =
        t.members > 0 ? t.total_s * 1e6 / (static_cast<double>(t.members) * 2.0 * steps) : 0.0;
    state.counters["peak_MB"] = f.peak_mb;
    // The check against the size of its file: the whole check, and the reading of the
    // file in its own order within it.
    std::error_code ec;
    const double file_mb = static_cast<double>(std::filesystem::file_size(dir / "model.BXN", ec)) / 1.0e6;
    state.counters["file_MB"] = file_mb;
    state.counters["check_MB_per_s"] = t.total_s > 0.0 ? file_mb / t.total_s : 0.0;
    state.counters["file_read_s"] = t.file_s;
    state.counters["file_read_MB_per_s"] = t.file_s > 0.0 ? file_mb / t.file_s : 0.0;
}
BENCHMARK(TimeHistoryCheck)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The lines and bytes of a file.
std::pair<double, double> lines_and_mb(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    double lines = 0;
    for (std::string l; std::getline(in, l);) ++lines;
    std::error_code ec;
    return {lines, static_cast<double>(std::filesystem::file_size(file, ec)) / (1024.0 * 1024.0)};
}

void DumpPrint(benchmark::State& state) {
    const int elements = bench_support::count_from_environment("TARVIK_BENCH_DUMP_ELEMENTS", 10000);
    const auto dir = folder("dump_" + std::to_string(elements));
    interface::ModelOptions o;
    o.nx = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(elements))));
    o.ny = (elements + o.nx - 1) / o.nx;
    o.directions = 2;
    o.frequencies = 8;
    o.level_coordinates = true;
    if (!model_ready(dir, o)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    // The stored run, made once.
    if (!std::filesystem::exists(dir / "run.done")) {
        const std::string run =
            std::string(kOpening) +
            "CREATE WAVE-STATISTICS FOUR 'four sea states' SCATTER-DIAGRAM PROBABILITY "
            "( INCLUDE 2.0 6.0 0.3 3.0 7.0 0.3 4.0 8.0 0.2 5.0 9.0 0.2 )\n"
            "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
            "ASSIGN WAVE-STATISTICS 0 FOUR\nASSIGN WAVE-STATISTICS 180 FOUR\n"
            "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK CENTRE-STRESS-POINTS BOTH-SIDES CURRENT-SUPERELEMENT\n"
            "SELECT ELEMENTS INCLUDE ALL\n"
            "RUN FATIGUE-CHECK R1 'stored' ELEMENT-FATIGUE-CHECK YES ALL\nFILE EXIT\n";
        if (!run_program(dir, run, true).ok) {
            state.SkipWithError("the run failed; see output.txt in the benchmark folder");
            return;
        }
        std::ofstream(dir / "run.done") << "1\n";
    }
    const std::string print = "DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW ON ON ON ON ON ON 3 ON 3\n"
                              "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT DEFAULT\nFILE EXIT\n";
    double seconds = 0.0;
    for (auto _ : state) {
        const ProgramRun printed = run_program(dir, print, false);
        if (!printed.ok || printed.dump_s <= 0.0) {
            state.SkipWithError("the print failed; see output.txt in the benchmark folder");
            return;
        }
        seconds = printed.dump_s;
        state.SetIterationTime(seconds);
        state.counters["total_s"] = printed.total;
        state.counters["peak_MB"] = printed.peak_mb;
    }
    const auto [dmp_lines, dmp_mb] = lines_and_mb(dir / "RESDmp.lis");
    const auto [pex_lines, pex_mb] = lines_and_mb(dir / "RESPex.lis");
    state.counters["elements"] = elements;
    state.counters["print_s"] = seconds;
    state.counters["lines"] = dmp_lines + pex_lines;
    state.counters["file_MB"] = dmp_mb + pex_mb;
    state.counters["lines_per_s"] = (dmp_lines + pex_lines) / seconds;
    // The files are large: they go once counted.
    for (const char* f : {"RESDmp.lis", "RESPex.lis", "RESDmp.lis.bak", "RESPex.lis.bak"})
        std::filesystem::remove(dir / f);
}
BENCHMARK(DumpPrint)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
