// bench/result_file_bench.cpp
//
// The read path of a fatigue run: every stress record of a generated model of
// 10^4 and 5 x 10^4 4-node shells (3 directions x 4 frequencies) read by key
// through the result-file library, element by element (all result cases of one
// element, then the next, as the run reads them), beside a plain sequential read of
// the same direct-access file in the same run. Rates are records per second and MB
// of the file per second (the record path reads every record of the file once per
// iteration). The models are generated and converted in a temporary folder on first
// use and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "femdb/record_reading.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "filestore/dhs_parameters.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "platform/recio/record_io.hpp"

namespace {

constexpr std::int32_t kDirections = 3;
constexpr std::int32_t kFrequencies = 4;
constexpr std::int32_t kCases = kDirections * kFrequencies;

struct BenchState {
    std::filesystem::path dir;
    std::int32_t open_elements = 0;  // the model whose file is open, by its element count
    std::string open_path;
};

BenchState& bench_state() {
    static BenchState s;
    return s;
}

void remove_files() {
    BenchState& s = bench_state();
    std::int32_t ierr = 0;
    CLOS73(0, ierr);
    std::error_code ec;
    std::filesystem::remove_all(s.dir, ec);
}

// The direct-access file of the model of n shells, made on first use and opened
// with its superelement selected.
const std::string& model_file(std::int32_t elements) {
    BenchState& s = bench_state();
    if (s.open_elements == elements) return s.open_path;
    if (s.dir.empty()) {
        s.dir = std::filesystem::temp_directory_path() / ("result_file_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(s.dir);
        // The file store's print unit goes nowhere: the open and close lines are not measured.
        platform::OpenSpec quiet;
        quiet.name = "/dev/null";
        quiet.status = platform::FileStatus::kOld;
        platform::open_unit(79, quiet);
        if (interface::ensure_toolkit_started() != 0) std::abort();
        dhs_parameters().IW = 79;
        std::atexit(remove_files);
    }
    std::int32_t ierr = 0;
    CLOS73(0, ierr);
    interface::ModelOptions o;
    o.nx = 100;
    o.ny = elements / 100;
    o.directions = kDirections;
    o.frequencies = kFrequencies;
    const std::string stem = (s.dir / ("shells" + std::to_string(elements))).string();
    const std::string bxn = stem + ".BXN";
    if (!std::filesystem::exists(bxn)) {
        if (interface::write_bxf(o, stem + ".BXF") != 0) std::abort();
        std::string report;
        if (interface::convert_bxf_to_bxn(stem + ".BXF", bxn, report) != 0) std::abort();
        std::filesystem::remove(stem + ".BXF");
    }
    std::string status = "READ";
    status.resize(20, ' ');
    OPEN73(1, "", bxn, "", status);
    std::int32_t ref = 1;
    CSEL73(ref, ierr);
    if (status.compare(0, 7, "RESULTS") != 0 || ierr != 0) std::abort();
    s.open_elements = elements;
    s.open_path = bxn;
    return s.open_path;
}

void BM_StressRecordsByKey(benchmark::State& state) {
    const auto elements = static_cast<std::int32_t>(state.range(0));
    const std::string& file = model_file(elements);
    const double file_bytes = static_cast<double>(std::filesystem::file_size(file));
    std::vector<femdb::Word32> buf(1100);
    std::int64_t records = 0, words = 0;
    for (auto _ : state) {
        for (std::int32_t e = 1; e <= elements; ++e) {
            for (std::int32_t c = 1; c <= kCases; ++c) {
                const std::array<std::int32_t, 2> refs{c, e};
                std::int32_t nw = 0, ierr = 0;
                GRES73("RVSTRESS", nw, refs, 2, buf, 1100, ierr);
                if (ierr != 0) {
                    state.SkipWithError("read failed");
                    return;
                }
                words += nw;
            }
        }
        records += std::int64_t{elements} * kCases;
        benchmark::DoNotOptimize(buf.data());
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["MB/s"] =
        benchmark::Counter(file_bytes * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["record MB/s"] = benchmark::Counter(static_cast<double>(words) * 4 / 1e6, benchmark::Counter::kIsRate);
}

void BM_PlainSequentialRead(benchmark::State& state) {
    const auto elements = static_cast<std::int32_t>(state.range(0));
    const std::string& file = model_file(elements);
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) {
        state.SkipWithError("cannot open the file");
        return;
    }
    std::vector<char> chunk(1 << 20);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        off_t at = 0;
        for (;;) {
            const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), at);
            if (n <= 0) break;
            at += n;
            bytes += n;
        }
        benchmark::DoNotOptimize(chunk.data());
    }
    ::close(fd);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_StressRecordsByKey)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSequentialRead)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
