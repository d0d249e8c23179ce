// bench/file_read_bench.cpp
//
// FILE READ of a large generated hydrodynamic result file into a fresh model: one
// body with 36 headings x 60 frequencies x 3 forward-speed conditions, its motions,
// excitation forces, the sectional forces of 20 sections and the pressures of 200
// panels, read as the direct-access file (".BXN") and as the formatted file (".BXF",
// copied into a scratch direct-access file first). Every read is the program itself
// in a child process (line mode with the shipped menu file on a command file that
// reads the file and exits), so that its peak memory is its own.
//
// Counters: records read per second and transfer-function entries (frequency values
// of a variable) stored per second of the command; the split of the command's time
// between opening the file (for ".BXF" the copy of the sequential file), reading the
// transfer functions (the keyed reads of the records and the gathering of their
// values), storing them in the model, and the rest (the data set, the directions,
// the points and the scatter diagrams); the whole program's time and peak memory. The files are generated on first use into a folder of the temporary
// directory (about 300 MB for the formatted file) and left there for later runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interface/bxf_conversion.hpp"
#include "interface/hydro_generator.hpp"
#include "program_child.hpp"
#include "response/transfer/hydro_records.hpp"

namespace {

constexpr int kHeadings = 36, kFrequencies = 60, kSections = 20, kPanels = 200;

std::filesystem::path folder() {
    auto p = std::filesystem::temp_directory_path() / "tarvik_file_read_bench";
    std::filesystem::create_directories(p);
    return p;
}

interface::HydroOptions options() {
    interface::HydroOptions o;
    o.headings.clear();
    for (int h = 0; h < kHeadings; ++h) o.headings.push_back(h * 10.0 * 3.141592653589793 / 180.0);
    o.frequencies.clear();
    for (int f = 1; f <= kFrequencies; ++f) o.frequencies.push_back(0.05 * f);
    interface::HydroBody& b = o.bodies.front();
    b.name = "Vessel";
    b.speeds = {0.0f, 2.0f, 4.0f};
    b.sections = kSections;
    b.panels = kPanels;
    return o;
}

// The two forms of the file, written on first use.
bool files_ready() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    const auto bxf = folder() / "hydro.BXF", bxn = folder() / "hydro.BXN";
    bool ok = std::filesystem::exists(bxf) && std::filesystem::exists(bxn);
    if (!ok) {
        std::string report;
        ok = interface::write_hydro_bxf(options(), bxf.string()) == 0 &&
             interface::convert_bxf_to_bxn(bxf.string(), bxn.string(), report, 1, 1) == 0;
        if (!ok) std::fprintf(stderr, "file_read_bench: %s\n", report.c_str());
    }
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder() / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    ready = ok ? 1 : 0;
    return ok;
}

struct ReadFigures {
    bool ok = false;
    double program_s = 0.0, peak_mb = 0.0;
    response::TransferFigures transfer;
};

// Reads the file of the form in a child process running the program.
ReadFigures read_in_program(const std::string& form) {
    ReadFigures f;
    const auto dir = folder();
    for (const char* ext : {".MOD", ".JNL", ".MLG"}) std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << "RESPONSE FILE READ './' 'hydro' " << form << "\nFILE EXIT\n";
    const auto figures_file = dir / "figures.txt";
    std::filesystem::remove(figures_file);
    const bench_support::ChildRun child = bench_support::run_program_child(
        dir, {"tarvik", "-L", "/NAME=BENCH", "/STATUS=NEW", "/MENUFILE=tarvik.mnu"}, [] {
            const response::TransferFigures& t = response::transfer_figures();
            if (std::FILE* o = std::fopen("figures.txt", "w")) {
                std::fprintf(o, "%.9g %.9g %.9g %.9g %lld %lld\n", t.open_s, t.read_s, t.store_s, t.total_s,
                             static_cast<long long>(t.records), static_cast<long long>(t.entries));
                std::fclose(o);
            }
        });
    f.program_s = child.seconds;
    f.peak_mb = child.peak_mb;
    f.ok = child.ok;
    if (std::FILE* i = std::fopen(figures_file.c_str(), "r")) {
        response::TransferFigures& t = f.transfer;
        long long records = 0, entries = 0;
        if (std::fscanf(i, "%lf %lf %lf %lf %lld %lld", &t.open_s, &t.read_s, &t.store_s, &t.total_s, &records,
                        &entries) != 6)
            f.ok = false;
        t.records = records;
        t.entries = entries;
        std::fclose(i);
    } else {
        f.ok = false;
    }
    return f;
}

void FileRead(benchmark::State& state) {
    const std::string form = state.range(0) == 0 ? "BXN-DIRECT-ACCESS" : "BXF-FORMATTED";
    if (!files_ready()) {
        state.SkipWithError("the hydrodynamic file could not be generated");
        return;
    }
    ReadFigures f;
    for (auto _ : state) {
        f = read_in_program(form);
        if (!f.ok || f.transfer.records == 0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(f.program_s);
    }
    const response::TransferFigures& t = f.transfer;
    state.counters["records"] = static_cast<double>(t.records);
    state.counters["entries"] = static_cast<double>(t.entries);
    state.counters["records_per_s"] = t.total_s > 0 ? static_cast<double>(t.records) / t.total_s : 0.0;
    state.counters["entries_per_s"] = t.total_s > 0 ? static_cast<double>(t.entries) / t.total_s : 0.0;
    state.counters["command_s"] = t.total_s;
    state.counters["open_copy_s"] = t.open_s;
    state.counters["read_s"] = t.read_s;
    state.counters["store_s"] = t.store_s;
    state.counters["rest_s"] = t.total_s - t.open_s - t.read_s - t.store_s;
    state.counters["program_s"] = f.program_s;
    state.counters["peak_MB"] = f.peak_mb;
}
// Argument: the form (0 direct access, 1 formatted).
BENCHMARK(FileRead)->Arg(0)->Arg(1)->ArgName("formatted")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
