// bench/element_lookup_bench.cpp
//
// The element lookup by external number (TVELCH) as the member data and the hot-
// spot input use it: 10^5 lookups by random external number on generated models of
// 10^3 and 10^4 4-node shells in a model database with its common and superelement
// directories. Items processed are lookups, so the rate is lookups per second; with
// the external-number index the rate stays level as the model grows (the index is
// built once per superelement, outside the timed loop).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/program_settings.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "filestore/dhs_parameters.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/default_settings.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/variables/named_variables.hpp"

#include "model_database_support.hpp"

namespace {

constexpr std::int32_t kUnit = 32;
constexpr std::int32_t kLookups = 100000;

struct BenchState {
    std::filesystem::path dir;
    std::int32_t open_elements = 0;
};
BenchState& bench_state() {
    static BenchState s;
    return s;
}

void remove_files() {
    std::int32_t ierr = 0;
    CLOS73(0, ierr);
    RQDBFS(0, 0, ierr);
    std::error_code ec;
    std::filesystem::remove_all(bench_state().dir, ec);
}

// A model database with the program's settings and a superelement directory, and
// the result file of n shells open with its superelement selected.
void open_model(std::int32_t elements) {
    BenchState& s = bench_state();
    if (s.open_elements == elements) return;
    if (s.dir.empty()) {
        s.dir = std::filesystem::temp_directory_path() / ("element_lookup_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(s.dir);
        bench_support::silence_messages();
        platform::OpenSpec null_unit;
        null_unit.name = "/dev/null";
        null_unit.status = platform::FileStatus::kOld;
        platform::open_unit(79, null_unit);
        if (interface::ensure_toolkit_started() != 0) std::abort();
        dhs_parameters().IW = 79;
        std::atexit(remove_files);
    }
    std::int32_t ierr = 0;
    CLOS73(0, ierr);
    if (s.open_elements != 0) RQDBFS(0, 0, ierr);
    bench_support::new_model_database(kUnit, (s.dir / ("model" + std::to_string(elements) + ".MOD")).string());

    interface::ModelOptions o;
    o.nx = 100;
    o.ny = elements / 100;
    o.directions = 1;
    o.frequencies = 1;
    const std::string stem = (s.dir / ("shells" + std::to_string(elements))).string();
    std::string report;
    if (interface::write_bxf(o, stem + ".BXF") != 0) std::abort();
    if (interface::convert_bxf_to_bxn(stem + ".BXF", stem + ".BXN", report) != 0) std::abort();
    std::string open = "READ";
    open.resize(20, ' ');
    OPEN73(1, "", stem + ".BXN", "", open);
    std::int32_t ref = 1;
    CSEL73(ref, ierr);
    if (ierr != 0) std::abort();
    fatigue::clear_element_index();
    s.open_elements = elements;
}

void BM_ElementLookupByExternalNumber(benchmark::State& state) {
    const auto elements = static_cast<std::int32_t>(state.range(0));
    open_model(elements);
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int32_t> pick(1, elements);
    std::vector<std::int32_t> wanted(kLookups);
    for (std::int32_t& w : wanted) w = 5000 + pick(random);  // the generator's external numbers
    std::int32_t e = 0, i = 0, t = 0, c = 0, n = 0, d = 0, v = 0, st = 0;
    TVELCH(wanted[0], e, i, t, c, n, d, v, st);  // builds the index
    if (st != 0) {
        state.SkipWithError("the first lookup failed");
        return;
    }
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (std::int32_t w : wanted) {
            TVELCH(w, e, i, t, c, n, d, v, st);
            sum += i + st;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_ElementLookupByExternalNumber)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
