// bench/response_graphs_bench.cpp
//
// The response-statistics graphs on a generated vessel (4 sections, 3 headings x 201
// frequencies), read into a fresh model with FILE READ:
//   - transfer functions: RESPONSE DISPLAY RESPONSE-VARIABLES of 25 variables (HEAVE
//     and the 24 sectional forces) at two directions, 50 curves of 201 frequencies,
//     drawn ten times to the DUMMY display (destination Screen) and ten times into a
//     PostScript file (destination File); counter ms_per_display;
//   - sectional force diagram: RESPONSE DISPLAY SECTIONAL-FORCES of 50 frequencies
//     along the four sections, drawn ten times to each destination;
//   - second-order surface: the sum-frequency heave force of head seas over a grid of
//     50 x 50 frequency pairs (2,500 entries), drawn ten times to each destination.
// Every run is the program itself in a child process (line mode with the shipped menu
// file). The time of the displays is the program's time with them less the time of
// the same session without them (FILE READ), each the least of three runs. The file
// is generated anew on first use into a folder of the temporary directory and left
// there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program_child.hpp"
#include "interface/hydro_generator.hpp"

namespace {

constexpr int kFrequencies = 201, kSections = 4, kRepeats = 10, kPairFrequencies = 50;

std::filesystem::path folder() {
    auto p = std::filesystem::temp_directory_path() / "tarvik_response_graphs_bench";
    std::filesystem::create_directories(p);
    return p;
}

interface::HydroOptions options() {
    interface::HydroOptions o;
    o.headings = {0.0, 3.141592653589793 / 2, 3.141592653589793};
    o.frequencies.clear();
    for (int f = 0; f < kFrequencies; ++f) o.frequencies.push_back(0.1 + 0.01 * f);
    o.bodies.clear();
    interface::HydroBody body;
    body.number = 1;
    body.name = "Vessel";
    body.sections = kSections;
    body.matrices = true;
    o.bodies.push_back(body);
    // The second-order grid of head seas: every pair of 50 frequencies.
    o.direction_pairs = {{1, 1}};
    for (int j = 0; j < kPairFrequencies; ++j)
        for (int i = 0; i < kPairFrequencies; ++i) o.frequency_pairs.push_back({0.1 + 0.02 * i, 0.1 + 0.02 * j});
    return o;
}

bool file_ready() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    const auto bxf = folder() / "vessel.BXF";
    const bool ok = interface::write_hydro_bxf(options(), bxf.string()) == 0;
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder() / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    ready = ok ? 1 : 0;
    return ok;
}

// FILE READ, the destination, then the measured displays.
std::string session(const std::string& destination, const std::string& display) {
    std::ostringstream s;
    s << "RESPONSE FILE READ './' 'vessel' BXF-FORMATTED\n" << destination;
    for (int k = 0; k < kRepeats && !display.empty(); ++k) s << display;
    s << "FILE EXIT\n";
    return s.str();
}

double run_program(const std::string& commands) {
    const auto dir = folder();
    for (const char* ext : {".MOD", ".JNL", ".MLG"}) std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << commands;
    const bench_support::ChildRun child =
        bench_support::run_program_child(dir, {"tarvik", "-L", "/NAME=BENCH", "/STATUS=NEW", "/MENUFILE=tarvik.mnu"});
    return child.ok ? child.seconds : -1.0;
}

double least_of_three(const std::string& commands) {
    double best = -1.0;
    for (int k = 0; k < 3; ++k) {
        const double t = run_program(commands);
        if (t < 0) return -1.0;
        best = best < 0 ? t : std::min(best, t);
    }
    return best;
}

const std::string kScreen = "SET DISPLAY ON DUMMY SCREEN 60 120 40 100\n";
const std::string kFile = "SET PLOT OFF './' 'BENCH' POSTSCRIPT A4\nSET DISPLAY ON DUMMY FILE 60 120 40 100\n";

void measure(benchmark::State& state, const std::string& destination, const std::string& display) {
    if (!file_ready()) {
        state.SkipWithError("the hydrodynamic file could not be generated");
        return;
    }
    double base = 0, with = 0;
    for (auto _ : state) {
        base = least_of_three(session(destination, ""));
        with = least_of_three(session(destination, display));
        if (base < 0 || with < 0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(std::max(with - base, 1e-9));
    }
    state.counters["ms_per_display"] = std::max(with - base, 0.0) * 1000.0 / kRepeats;
    state.counters["session_s"] = base;
}

std::string transfer_functions() {
    std::ostringstream s;
    s << "RESPONSE DISPLAY RESPONSE-VARIABLES FIRST-ORDER ('HEAVE'";
    for (int section = 1; section <= kSections; ++section)
        for (int c = 1; c <= 6; ++c) s << " 'SECL" << section << c << "'";
    s << ") (0 90)\n";
    return s.str();
}

std::string sectional_forces() {
    std::ostringstream s;
    s << "RESPONSE DISPLAY SECTIONAL-FORCES (";
    for (int f = 0; f < 50; ++f) s << (f % 10 == 0 ? "\n    " : " ") << 0.1 + 0.04 * f;
    s << ") 5 0 1 " << kSections << "\n";
    return s.str();
}

const std::string kSurface = "RESPONSE DISPLAY RESPONSE-VARIABLES SECOND-ORDER SURFACE 'FRCSUM3' 0 0\n";

void TransferFunctionsToDummy(benchmark::State& state) { measure(state, kScreen, transfer_functions()); }
void TransferFunctionsToPostScript(benchmark::State& state) { measure(state, kFile, transfer_functions()); }
void SectionalForcesToDummy(benchmark::State& state) { measure(state, kScreen, sectional_forces()); }
void SectionalForcesToPostScript(benchmark::State& state) { measure(state, kFile, sectional_forces()); }
void SecondOrderSurfaceToDummy(benchmark::State& state) { measure(state, kScreen, kSurface); }
void SecondOrderSurfaceToPostScript(benchmark::State& state) { measure(state, kFile, kSurface); }
BENCHMARK(TransferFunctionsToDummy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TransferFunctionsToPostScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionalForcesToDummy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionalForcesToPostScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SecondOrderSurfaceToDummy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SecondOrderSurfaceToPostScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
