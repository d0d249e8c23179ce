// bench/convert_bench.cpp
//
// The converter of formatted interface files (modelgen convert): a generated model of
// 1,600 four-node shells in 8 wave directions of 10 frequencies (155 MB of ".BXF"),
// converted into its ".BXN" (interface::convert_bxf_to_bxn, what modelgen convert
// runs), reported in MB of ".BXF" a second; and the reading of the numbers alone, one
// 16-column field of each kind of the file read in both precisions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path f = [] {
        const auto p = std::filesystem::temp_directory_path() / "tarvik_convert_bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return f;
}

// The generated file, made once per program run; empty when it could not be made.
const std::string& model_file() {
    static const std::string path = [] {
        interface::ModelOptions o;
        o.nx = 40;
        o.ny = 40;
        o.directions = 8;
        o.frequencies = 10;
        const std::string p = (folder() / "model.BXF").string();
        return interface::write_bxf(o, p) == 0 ? p : std::string();
    }();
    return path;
}

void BM_ConvertBxfToBxn(benchmark::State& state) {
    const std::string& bxf = model_file();
    if (bxf.empty()) return state.SkipWithError("the model could not be written");
    const double megabytes = double(std::filesystem::file_size(bxf)) / 1e6;
    const std::string bxn = (folder() / "model.BXN").string();
    for (auto _ : state) {
        std::string report;
        if (interface::convert_bxf_to_bxn(bxf, bxn, report) != 0) return state.SkipWithError(report.c_str());
    }
    state.counters["BXF_MB"] = megabytes;
    state.counters["MB_per_s"] = benchmark::Counter(megabytes * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertBxfToBxn)->Unit(benchmark::kSecond)->Iterations(3);

void BM_ReadRealPair(benchmark::State& state) {
    const std::vector<std::string> fields = {"  1.00000000E+00", " -1.23456789E+05", "  2.10000003E+11",
                                             "  7.85000000E-03", "  0.00000000E+00", " -4.56700000E-02"};
    float f = 0.0f;
    double d = 0.0;
    for (auto _ : state)
        for (const std::string& field : fields) {
            benchmark::DoNotOptimize(platform::read_real_pair(field, 8, f, d));
            benchmark::DoNotOptimize(f);
            benchmark::DoNotOptimize(d);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fields.size()));
}
BENCHMARK(BM_ReadRealPair);

}  // namespace

BENCHMARK_MAIN();
