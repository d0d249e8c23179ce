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
//     50 x 50 frequency pairs (2,500 entries), drawn ten times to each destination;
//   - long-term response: RESPONSE DISPLAY LONG-TERM-RESPONSE of HEAVE against the
//     probability level in 36 wave directions (36 curves and the one of all
//     directions), on a second generated vessel of 36 headings x 30 frequencies with
//     a three-cell scatter diagram assigned to every direction; the long-term
//     response is created in the session without the displays too, so only the
//     displays are timed; ten times to each destination.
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

interface::HydroOptions long_term_options();

bool file_ready() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    const auto bxf = folder() / "vessel.BXF";
    const bool ok = interface::write_hydro_bxf(options(), bxf.string()) == 0 &&
                    interface::write_hydro_bxf(long_term_options(), (folder() / "ships.BXF").string()) == 0;
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder() / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    ready = ok ? 1 : 0;
    return ok;
}

constexpr int kDirections = 36, kLongTermFrequencies = 30;

// The vessel of the long-term display: 36 headings 10 degrees apart, a scatter
// diagram of three cells.
interface::HydroOptions long_term_options() {
    interface::HydroOptions o;
    o.headings.clear();
    for (int d = 0; d < kDirections; ++d) o.headings.push_back(d * 10.0 * 3.141592653589793 / 180.0);
    o.frequencies.clear();
    for (int f = 0; f < kLongTermFrequencies; ++f) o.frequencies.push_back(0.2 + 0.04 * f);
    o.bodies.clear();
    interface::HydroBody body;
    body.number = 1;
    body.name = "Vessel";
    o.bodies.push_back(body);
    o.scatters = {{"", "", interface::first_order_reference(o, 2, 1), true,
                   {{1.5f, 5.5f, 2}, {2.5f, 6.5f, 3}, {3.5f, 7.5f, 5}}, 3, 0}};
    return o;
}

// The 36 directions as a list of the command line (with the decimal point: "10"
// alone is the start of "100" too).
std::string direction_list() {
    std::ostringstream s;
    s << "(";
    for (int d = 0; d < kDirections; ++d) s << (d % 12 == 0 ? "\n    " : " ") << d * 10 << ".0";
    s << ")";
    return s.str();
}

// The set-up of the long-term display: probabilities and statistics of every
// direction, and the long-term response of HEAVE over all of them.
std::string long_term_setup() {
    std::ostringstream s;
    for (int d = 0; d < kDirections; ++d)
        s << "ASSIGN WAVE-DIRECTION-PROBABILITY " << d * 10 << ".0 " << 1.0 / kDirections << "\n"
          << "ASSIGN WAVE-STATISTICS " << d * 10 << ".0 SCAT1\n";
    s << "RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') " << direction_list() << "\n";
    return s.str();
}

// FILE READ of the file, the destination, then the measured displays.
std::string session(const std::string& destination, const std::string& display, const std::string& file = "vessel",
                    const std::string& setup = "") {
    std::ostringstream s;
    s << "RESPONSE FILE READ './' '" << file << "' BXF-FORMATTED\n" << setup << destination;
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

void measure(benchmark::State& state, const std::string& destination, const std::string& display,
             const std::string& file = "vessel", const std::string& setup = "") {
    if (!file_ready()) {
        state.SkipWithError("the hydrodynamic file could not be generated");
        return;
    }
    double base = 0, with = 0;
    for (auto _ : state) {
        base = least_of_three(session(destination, "", file, setup));
        with = least_of_three(session(destination, display, file, setup));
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

std::string long_term_display() {
    return "RESPONSE DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLES ('HEAVE') LOG-Q " + direction_list() + " 8\n";
}

void TransferFunctionsToDummy(benchmark::State& state) { measure(state, kScreen, transfer_functions()); }
void TransferFunctionsToPostScript(benchmark::State& state) { measure(state, kFile, transfer_functions()); }
void SectionalForcesToDummy(benchmark::State& state) { measure(state, kScreen, sectional_forces()); }
void SectionalForcesToPostScript(benchmark::State& state) { measure(state, kFile, sectional_forces()); }
void SecondOrderSurfaceToDummy(benchmark::State& state) { measure(state, kScreen, kSurface); }
void SecondOrderSurfaceToPostScript(benchmark::State& state) { measure(state, kFile, kSurface); }
void LongTermResponseToDummy(benchmark::State& state) {
    measure(state, kScreen, long_term_display(), "ships", long_term_setup());
}
void LongTermResponseToPostScript(benchmark::State& state) {
    measure(state, kFile, long_term_display(), "ships", long_term_setup());
}
BENCHMARK(TransferFunctionsToDummy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TransferFunctionsToPostScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionalForcesToDummy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionalForcesToPostScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SecondOrderSurfaceToDummy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SecondOrderSurfaceToPostScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LongTermResponseToDummy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LongTermResponseToPostScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
