// bench/response_spectra_bench.cpp
//
// The response spectra and the equations of motion on a generated model of three
// coupled bodies with 36 headings x 100 frequencies (diagonal matrices and weak
// coupling blocks, so that the coupled system solves), read into a fresh model with FILE READ:
//   - response spectra: CREATE RESPONSE-SPECTRUM of one variable (HEAVE of the current
//     body) for 50 Pierson Moskowitz spectra and cos**2 spreading at all 36 main
//     directions (1800 short-crested spectra, each summed over the headings within
//     90 degrees of its main direction); counter spectra_per_s;
//   - equations of motion: RUN EQUATIONS-OF-MOTION of the three bodies for the 36
//     directions at the 100 force frequencies (3600 systems of 18 unknowns);
//     counter systems_per_s.
// Every run is the program itself in a child process (line mode with the shipped menu
// file). The time of a command is the program's time with it less the time of the
// same session without it (FILE READ and the creation of the wave spectra), each the
// least of three runs. The file is generated on first use into a folder of the
// temporary directory and left there for later runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_child.hpp"
#include "interface/hydro_generator.hpp"
#include "toolkit/core/entry.hpp"

namespace {

constexpr int kHeadings = 36, kFrequencies = 100, kBodies = 3, kSpectra = 50;

std::filesystem::path folder() {
    auto p = std::filesystem::temp_directory_path() / "tarvik_response_spectra_bench";
    std::filesystem::create_directories(p);
    return p;
}

interface::HydroOptions options() {
    interface::HydroOptions o;
    o.headings.clear();
    for (int h = 0; h < kHeadings; ++h) o.headings.push_back(h * 10.0 * 3.141592653589793 / 180.0);
    o.frequencies.clear();
    for (int f = 1; f <= kFrequencies; ++f) o.frequencies.push_back(0.02 * f);
    o.bodies.clear();
    for (int b = 1; b <= kBodies; ++b) {
        interface::HydroBody body;
        body.number = b;
        body.name = "Body" + std::to_string(b);
        body.matrices = true;
        o.bodies.push_back(body);
    }
    o.diagonal_matrices = true;
    o.coupling_scale = 0.01;
    return o;
}

bool file_ready() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    const auto bxf = folder() / "bodies.BXF";
    bool ok = std::filesystem::exists(bxf) || interface::write_hydro_bxf(options(), bxf.string()) == 0;
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder() / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    ready = ok ? 1 : 0;
    return ok;
}

std::string directions() {
    std::ostringstream s;
    s << "(";
    for (int h = 0; h < kHeadings; ++h) s << (h % 12 == 0 ? "\n    " : " ") << h * 10;
    s << ")";
    return s.str();
}

// The session's commands: FILE READ and the wave spectra, then the measured command.
std::string session(const std::string& measured) {
    std::ostringstream s;
    s << "RESPONSE FILE READ './' 'bodies' BXF-FORMATTED\n"
      << "RESPONSE CREATE WAVE-SPECTRUM 'NS' 'Series' PIERSON-MOSKOWITZ FULL-RANGE 3 12.8 0.2\n"
      << "CREATE WAVE-SPREADING-FUNCTION 'COS2' 'Cosine squared' COSINE-POWER 2\n"
      << measured << "FILE EXIT\n";
    return s.str();
}

// The program's wall time on the commands, in a child process; negative on failure.
double run_program(const std::string& commands) {
    const auto dir = folder();
    for (const char* ext : {".MOD", ".JNL", ".MLG"}) std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << commands;
    const bench_support::ChildRun child =
        bench_support::run_program_child(dir, {"tarvik", "-L", "/NAME=BENCH", "/STATUS=NEW", "/MENUFILE=tarvik.mnu"});
    return child.ok ? child.seconds : -1.0;
}

// The least time of three runs.
double least_of_three(const std::string& commands) {
    double best = -1.0;
    for (int k = 0; k < 3; ++k) {
        const double t = run_program(commands);
        if (t < 0) return -1.0;
        best = best < 0 ? t : std::min(best, t);
    }
    return best;
}

void measure(benchmark::State& state, const std::string& command, double count, const char* counter) {
    if (!file_ready()) {
        state.SkipWithError("the hydrodynamic file could not be generated");
        return;
    }
    double base = 0, with = 0;
    for (auto _ : state) {
        base = least_of_three(session(""));
        with = least_of_three(session(command));
        if (base < 0 || with < 0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(std::max(with - base, 1e-9));
    }
    const double command_s = std::max(with - base, 1e-9);
    state.counters["command_s"] = command_s;
    state.counters["session_s"] = base;
    state.counters[counter] = count / command_s;
}

void ResponseSpectra(benchmark::State& state) {
    std::ostringstream names;
    names << "(";
    for (int k = 1; k <= kSpectra; ++k) names << (k % 10 == 1 ? "\n    " : " ") << "'NS" << k << "'";
    names << ")";
    const std::string command =
        "RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') " + directions() + " " + names.str() + " 'COS2'\n";
    measure(state, command, double(kHeadings) * kSpectra, "spectra_per_s");
}
BENCHMARK(ResponseSpectra)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void EquationsOfMotion(benchmark::State& state) {
    const std::string command = "RESPONSE RUN EQUATIONS-OF-MOTION " + directions() + " FORCE-FREQUENCIES\n";
    measure(state, command, double(kHeadings) * kFrequencies, "systems_per_s");
}
BENCHMARK(EquationsOfMotion)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
