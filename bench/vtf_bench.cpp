// bench/vtf_bench.cpp
//
// The exports of a stored run:
// - the VTF writers on a stored run of 10^5 4-node shells (one wave direction, so
//   that the data base holds them), point results on both
//   surfaces from the stored results (PRINT FATIGUE-RESULTS-VTF-FILE): elements and
//   bytes written per second, and the split between reading the stored results and
//   valuing and writing them;
// - the tail check of an append to a file that already holds 1000 element blocks,
//   in process, for bodies of different sizes before the same tail: only the tail is
//   read, so the time does not grow with the file;
// - the long-term response print of 2000 elements with two components, 36
//   directions and five levels: rows per second (the data base of a run with 36
//   directions holds fewer than 5000 elements).
// The runs and the prints are the program itself in child processes (line mode on a
// command file), as the whole-run benchmark does; the stored runs are made once.
// TARVIK_BENCH_VTF_ELEMENTS and TARVIK_BENCH_LTR_ELEMENTS set other sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/program_child.hpp"
#include "fatigue/exports/vtf_driver.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "platform/recio/record_io.hpp"
#include "program_child.hpp"
#include "services/environment/file_helpers.hpp"

namespace {

std::filesystem::path folder(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("tarvik_vtf_bench_" + name);
    std::filesystem::create_directories(p);
    return p;
}

// The model's ".BXN" file of n 4-node shells, written on first use.
bool model_ready(const std::filesystem::path& dir, int elements, int directions, int frequencies) {
    const auto bxn = dir / "model.BXN";
    if (std::filesystem::exists(bxn)) return true;
    interface::ModelOptions o;
    o.nx = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(elements))));
    o.ny = (elements + o.nx - 1) / o.nx;
    o.directions = directions;
    o.frequencies = frequencies;
    const std::string bxf = (dir / "model.BXF").string();
    std::string report;
    const bool ok = interface::write_bxf(o, bxf) == 0 &&
                    interface::convert_bxf_to_bxn(bxf, bxn.string(), report, 1, interface::superelement_reference(o)) == 0;
    std::filesystem::remove(bxf);
    return ok;
}

std::string waves(int directions) {
    std::string c;
    for (int d = 0; d < directions; ++d) {
        char angle[32], probability[32];
        std::snprintf(angle, sizeof angle, "%.1f", 360.0 * d / directions);
        std::snprintf(probability, sizeof probability, "%.6f", 1.0 / directions);
        c += std::string("ASSIGN WAVE-DIRECTION-PROBABILITY ") + angle + " " + probability + "\n";
        c += std::string("ASSIGN WAVE-STATISTICS ") + angle + " ZRV-NA\n";
    }
    return c;
}

struct ChildFigures {
    bool ok = false;
    double seconds = 0.0;
    fatigue_exports::VtfOutputTimes times;
};

// Runs the program in the folder on the commands, on the model BENCH (new or old).
ChildFigures run_program(const std::filesystem::path& dir, const std::string& status, const std::string& commands) {
    ChildFigures f;
    std::ofstream(dir / "input.txt") << commands << "FILE EXIT\n";
    std::filesystem::remove(dir / "times.txt");
    const bench_support::ChildRun child =
        bench_support::run_program_child(dir, {"tarvik", "-L", "/NAME=BENCH", "/STATUS=" + status}, [] {
            const fatigue_exports::VtfOutputTimes& t = fatigue_exports::vtf_output_times();
            if (std::FILE* o = std::fopen("times.txt", "w")) {
                std::fprintf(o, "%.9g %.9g %lld\n", t.reading, t.writing, static_cast<long long>(t.elements));
                std::fclose(o);
            }
        });
    f.seconds = child.seconds;
    f.ok = child.ok;
    if (std::FILE* i = std::fopen((dir / "times.txt").c_str(), "r")) {
        long long n = 0;
        if (std::fscanf(i, "%lf %lf %lld", &f.times.reading, &f.times.writing, &n) != 3) f.ok = false;
        f.times.elements = n;
        std::fclose(i);
    }
    return f;
}

// The stored run of a folder, made once.
bool stored_run(const std::filesystem::path& dir, int elements, int directions, int frequencies,
                const std::string& definitions) {
    static std::map<std::string, bool> made;
    if (auto it = made.find(dir.string()); it != made.end()) return it->second;
    bool ok = model_ready(dir, elements, directions, frequencies);
    if (ok && !std::filesystem::exists(dir / "BENCH.MOD")) {
        ok = run_program(dir, "NEW",
                         "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\nFILE TRANSFER 1 MODEL LOADS 'None'\n" +
                             waves(directions) + "SELECT ELEMENTS INCLUDE ALL\n" + definitions +
                             "RUN FATIGUE-CHECK R1 'bench' ELEMENT-FATIGUE-CHECK YES ALL\n")
                 .ok;
        if (!ok) std::filesystem::remove(dir / "BENCH.MOD");
    }
    return made[dir.string()] = ok;
}

void VtfPrintOfAStoredRun(benchmark::State& state) {
    const int elements = bench_support::count_from_environment("TARVIK_BENCH_VTF_ELEMENTS", 100000);
    const auto dir = folder("print_" + std::to_string(elements));
    if (!stored_run(dir, elements, 1, 3, "")) {
        state.SkipWithError("the stored run could not be made; see output.txt in the benchmark folder");
        return;
    }
    ChildFigures f;
    for (auto _ : state) {
        std::filesystem::remove(dir / "RES.vtf");
        f = run_program(dir, "OLD",
                        "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW ELEMENT-FATIGUE-POINT-RESULTS "
                        "ACCUMULATED-DAMAGE USAGE-FACTOR\n");
        if (!f.ok || f.times.elements < elements) {
            state.SkipWithError("the print failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(f.seconds);
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(dir / "RES.vtf"));
    const double busy = f.times.reading + f.times.writing;
    const double written = static_cast<double>(f.times.elements);
    state.counters["elements"] = written;
    state.counters["elements_per_s"] = written / busy;
    state.counters["MB_per_s"] = bytes / 1.0e6 / busy;
    state.counters["reading_s"] = f.times.reading;
    state.counters["writing_s"] = f.times.writing;
    state.counters["program_s"] = f.seconds;
}
BENCHMARK(VtfPrintOfAStoredRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// A file of 1000 element blocks whose body before its tail holds mb megabytes.
std::filesystem::path tail_file(int mb) {
    const auto file = folder("tail") / ("blocks_" + std::to_string(mb) + ".vtf");
    if (std::filesystem::exists(file)) return file;
    std::ofstream out(file);
    out << "*VTF-1.00\n*INTERNALSTRING 30001\nTARVIK      bench\n";
    const std::string value = "  1.2345E-03\n";
    const std::size_t per_block = static_cast<std::size_t>(mb) * 1000000 / 1000 / value.size() + 1;
    for (int b = 1; b <= 1000; ++b) {
        out << "*RESULTS " << b << "\n%DIMENSION 1\n%PER_ELEMENT #" << b << "\n";
        for (std::size_t k = 0; k < per_block; ++k) out << value;
        out << "*GLVIEWSCALAR " << b << "\n%NAME \"x\"\n%DESCRIPTION \"y\"\n%STEP 1\n"
            << fatigue_exports::vtf_scalar_id_line(b) << "\n";
    }
    out << "*GLVIEWGEOMETRY 1\n%NAME \"Superelement 1\"\n%DESCRIPTION \"Fatigue check model\"\n%ELEMENTS\n";
    for (const std::string& l : fatigue_exports::vtf_id_list_lines(1000)) out << l << "\n";
    return file;
}

void VtfAppendTailCheck(benchmark::State& state) {
    const int mb = static_cast<int>(state.range(0));
    const auto file = tail_file(mb);
    const std::string prefix = file.parent_path().string() + "/";
    const std::string name = file.stem().string();
    for (auto _ : state) {
        std::int32_t st = 0;
        OPENSQ(35, prefix, name, ".vtf", "APPEND", "FORMATTED", st);
        fatigue_exports::VtfTailCheck check;
        if (st != 0 || !fatigue_exports::read_vtf_tail(35, check) || check.element_blocks() != 1000) {
            state.SkipWithError("the tail was not accepted");
            FCLOSE(35, st);
            return;
        }
        FCLOSE(35, st);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1.0e6;
}
BENCHMARK(VtfAppendTailCheck)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void LongTermPrint(benchmark::State& state) {
    const int elements = bench_support::count_from_environment("TARVIK_BENCH_LTR_ELEMENTS", 2000);
    const auto dir = folder("long_term_" + std::to_string(elements));
    const std::string definitions =
        "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 7 8 ) WEIBULL-FIT\n"
        "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 Sxx ) SCF-NO LOCAL STATIC-NO\n";
    if (!stored_run(dir, elements, 36, 5, definitions)) {
        state.SkipWithError("the stored run could not be made; see output.txt in the benchmark folder");
        return;
    }
    ChildFigures f;
    for (auto _ : state) {
        f = run_program(dir, "OLD",
                        "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS "
                        "( ALL ) ( ONLY Sp1 Sxx ) ( ONLY 'Max Stress' )\n");
        if (!f.ok) {
            state.SkipWithError("the print failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(f.seconds);
    }
    std::size_t rows = 0;
    std::ifstream in(dir / "LTR.lis");
    for (std::string l; std::getline(in, l);) rows += l.rfind("MaxStress", 0) == 0;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_s"] = static_cast<double>(rows) / f.seconds;
}
BENCHMARK(LongTermPrint)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
