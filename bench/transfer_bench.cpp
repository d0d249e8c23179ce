// bench/transfer_bench.cpp
//
// FILE TRANSFER of a generated model of 10^4 4-node shells (and of a quarter of it,
// to show that the time is linear in the model size) with 36 wave directions x 30
// frequencies (1080 result cases): the model part (materials, joints, members
// and sets into a new superelement directory; elements per second) and the
// load-case part (the result cases into RES and their grouping into wave
// directions; result cases per second), each into a fresh model database. The
// model is written without stress records (the transfer reads none) and converted
// to a direct-access file in a temporary folder on first use.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fatigue/model/load_case_transfer.hpp"
#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "fatigue/model/program_settings.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "fatigue/model/wave_direction_grouping.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "response/database/response_settings.hpp"
#include "response/directories/data_sets.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/default_settings.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

constexpr std::int32_t kDirections = 36, kFrequencies = 30;

struct Files {
    std::filesystem::path dir;
    std::vector<std::int32_t> ready;  // the sides whose files exist
};
Files& files() {
    static Files f;
    return f;
}

void quiet_messages() {
    services::MessageBridge bridge;
    bridge.show = [](std::int32_t kind, std::int32_t, std::string_view) { return kind; };
    bridge.queue = [](std::int32_t, std::string_view) {};
    services::bind_message_bridge(std::move(bridge));
    TALVUN(0, 5, 2);
    MSGDSU(2);
}

std::string model_name(std::int32_t side) { return "model" + std::to_string(side); }

bool prepare(std::int32_t side) {
    Files& f = files();
    if (std::find(f.ready.begin(), f.ready.end(), side) != f.ready.end()) return true;
    quiet_messages();
    f.dir = std::filesystem::temp_directory_path() / ("tarvik_transfer_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f.dir);
    interface::ModelOptions o;
    o.nx = side;
    o.ny = side;
    o.directions = kDirections;
    o.frequencies = kFrequencies;
    o.stresses = false;
    const std::string bxf = (f.dir / (model_name(side) + ".BXF")).string();
    const std::string bxn = (f.dir / (model_name(side) + ".BXN")).string();
    if (interface::write_bxf(o, bxf) != 0) return false;
    std::string report;
    if (interface::convert_bxf_to_bxn(bxf, bxn, report) != 0) return false;
    std::filesystem::remove(bxf);
    f.ready.push_back(side);
    return true;
}

void open_directory(std::int32_t d, const char* title) {
    std::string t = title;
    t.resize(80, ' ');
    std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456, ierr = 0;
    RQDIRO(9, d, storage::JNEWRW, 0, storage::JCOMON, t, mxtab, mxfld, msdir, ierr);
    std::int32_t st = 0;
    DEDIDT(st);
    DEDYDT(st);
}

// A new model database with directory 1 as the initiate step makes it, and the
// results file open with its superelement selected.
void new_model(std::int32_t side) {
    fatigue::reset_run_state();
    fatigue::reset_wave_direction_data();
    storage::reset_settings_directory();
    storage::reset_settings_access();
    femdb::reset_result_interface();
    RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
    std::int32_t mxdir = 40, ierr = 0;
    RQDBFO(9, storage::JNEW, (files().dir / "bench.MOD").string(), mxdir, ierr);
    open_directory(1, "Directory 1 for Common Data");
    std::int32_t st = 0;
    HXDADM(st);
    HXDCTB(st);
    TVINTB(st);
    RQDIRU(9, 1, 0, " ", ierr);
    DEDCID(st);
    std::string app = "TARVIK     ", ver = "4.0-03     ", title(72, ' ');
    std::int32_t dbv = 1;
    HXCADM("INIT", app, ver, dbv, title, st);
    std::int32_t one = 1;
    HXSDIR("INSTALL", one);
    HXINCD("", "bench", "TARVIK", "4.0-03", "31-OCT-2018", "", 9, st);
    TVINCO(st);
    std::string state = "READ    ";
    OPEN73(1, (files().dir.string() + "/"), model_name(side), ".BXN", state);
    std::int32_t ref = 0;
    CSEL73(ref, ierr);
}

void close_model() {
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
}

void BM_ModelTransfer(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    if (!prepare(side)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        new_model(side);
        open_directory(2, "Superelement directory");
        std::int32_t st = 0, ierr = 0;
        TVIUST(st);
        RQDIRU(9, 2, 0, " ", ierr);
        DEDCID(st);
        state.ResumeTiming();
        TVTransferModel(st);
        state.PauseTiming();
        if (st != 0) state.SkipWithError("the model transfer failed");
        close_model();
        state.ResumeTiming();
    }
    state.counters["elements/s"] =
        benchmark::Counter(double(side) * side, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadCaseTransfer(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    if (!prepare(side)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    std::vector<std::int32_t> records(fatigue::kMaxResultCases);
    for (auto _ : state) {
        state.PauseTiming();
        new_model(side);
        state.ResumeTiming();
        std::int32_t count = 0, st = 0;
        TVCRES(1, count, records, st);
        TVDIRL(st);
        state.PauseTiming();
        if (st != 0 || count != kDirections * kFrequencies) state.SkipWithError("the load-case transfer failed");
        close_model();
        state.ResumeTiming();
    }
    state.counters["cases/s"] =
        benchmark::Counter(double(kDirections) * kFrequencies, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ModelTransfer)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadCaseTransfer)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!files().dir.empty()) std::filesystem::remove_all(files().dir, ec);
    return 0;
}
