// bench/run_environment_bench.cpp
//
// The wave environment of a run built from the wave data of a model (TVGENV "NON",
// as list fills and prints ask for it): 36 wave directions of equal probability,
// each with the North Atlantic scatter diagram (197 cells, 7092 sea states in all),
// with Pierson-Moskowitz cells as installed, and with the same cells of a JONSWAP
// and of a Torsethaugen shape (one spectrum per sea state). 30 frequencies per
// direction. Each iteration builds anew (the model-change count is moved first);
// the last benchmark shows the answer from memory of an unchanged model. Items are
// sea states.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/scatter_diagrams.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/program_settings.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/default_settings.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

// The same unit number goes to the open, directory and information calls in open_model, so they
// all act on one database.
constexpr std::int32_t kUnit = 31;
// Sets the number of direction records and the probability of each. The angle step in open_model
// is a separate constant that fits 36 directions only, so the two have to change together.
constexpr std::int32_t kDirections = 36;

// open_model creates the file under this path and close_model removes it, so both take the path
// from here.
std::string database_path() {
    return (std::filesystem::temp_directory_path() / "run_environment_bench.MOD").string();
}

// Returns the field number and, if table is given, also stores the table number there. The lookup
// status is not passed on, so the name has to belong to a table that is already defined.
std::int32_t field_of(const std::string& name, std::int32_t* table = nullptr) {
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM(name, t, f, k, st);
    if (table) *table = t;
    return f;
}

// A new model with the program's common tables and default settings (the standard
// diagrams among them), the North Atlantic cells copied under the shape, and 36
// directions referring to the diagram.
void open_model(const std::string& shape) {
    services::reset_message_module();
    TALVUN(0, 5, 2);
    services::MessageBridge bridge;
    // The handler hands the message kind straight back and shows nothing, so a message neither
    // prints nor waits for an answer during a run.
    bridge.show = [](std::int32_t kind, std::int32_t, std::string_view) { return kind; };
    bridge.queue = [](std::int32_t, std::string_view) {};
    services::bind_message_bridge(std::move(bridge));
    storage::kernel_hooks().message = [](std::string_view, std::int32_t) {};
    RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
    std::int32_t mxdir = 40, ierr = 0;
    RQDBFO(kUnit, storage::JNEW, database_path(), mxdir, ierr);
    std::string title = storage::padded_text("Directory 1 for Common Data", 80);
    std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456, st = 0;
    RQDIRO(kUnit, 1, storage::JNEWRW, 0, storage::JCOMON, title, mxtab, mxfld, msdir, ierr);
    DEDIDT(st);
    DEDYDT(st);
    HXDADM(st);
    HXDCTB(st);
    TVINTB(st);
    RQDIRU(kUnit, 1, 0, " ", ierr);
    DEDCID(st);
    std::string app = "TARVIK", ver = "4.0-03", text = "NONE";
    std::int32_t dbv = 1, dir = 1;
    HXCADM("INIT", app, ver, dbv, text, st);
    HXSDIR("INSTALL", dir);
    HXINCD("", "bench", "TARVIK", "4.0-03", "31-OCT-2018", "", kUnit, st);
    TVINCO(st);

    std::string name = "PDPM1";
    // "PM" keeps the installed shape PDPM1. Any other value becomes the name of a new shape, and
    // every value but "JONSWAP" gets the type WAV-SHA-TORS.
    if (shape != "PM") {
        name = shape;
        std::string typ = storage::padded_text(shape == "JONSWAP" ? "WAV-SHA-JONSWAP" : "WAV-SHA-TORS", 16);
        std::string txt = storage::padded_text("Full", 216);
        std::vector<float> par = {0.0f, 3.3f, 0.07f, 0.09f};
        // npar has to equal the number of values in par.
        std::int32_t scl[2] = {0, 0}, npar = 4;
        QVFUNC("PUT", name, typ, txt, scl, npar, par, ierr);
    }
    // The diagram under the shape name.
    const auto na = environment::standard_scatter_diagrams()[0];
    std::int32_t t = 0;
    const std::int32_t fnam = field_of("WST.NAM", &t);
    const std::int32_t sizes[1] = {3}, ids[1] = {field_of("WST.PAR")};
    std::int32_t rec = 0;
    // rec goes in as 0, and all later puts for the diagram use the record number held in it after
    // this call.
    DEVREC(t, 1, sizes, ids, rec, ierr);
    std::string nm = storage::padded_text("BENCH", 8), ty = storage::padded_text("SCATTER", 16);
    std::int32_t n8 = 8, n16 = 16;
    RQXC1(storage::JPUT, t, rec, fnam, nm, n8);
    RQXC1(storage::JPUT, t, rec, field_of("WST.TYP"), ty, n16);
    auto cells = static_cast<std::int32_t>(na.hs.size());
    std::vector<float> hs = na.hs, tz = na.tz, pr = na.prb;
    // The count is set afresh before each array call, so none of them depends on what the previous
    // call left in k.
    std::int32_t k = cells;
    DEDYAR(storage::JPUT, t, rec, field_of("WST.HSI"), 1, k, hs);
    k = cells;
    DEDYAR(storage::JPUT, t, rec, field_of("WST.TZI"), 1, k, tz);
    k = cells;
    DEDYAR(storage::JPUT, t, rec, field_of("WST.PRB"), 1, k, pr);
    std::string spc, spr;
    // Each cell takes a slot of exactly 8 characters, so the name of cell i starts at 8 * i and
    // 197 cells give 1576 characters. The width 8 passed with TextArray below has to match this
    // padding.
    for (std::int32_t i = 0; i < cells; ++i) {
        spc += storage::padded_text(name, 8);
        spr += storage::padded_text("NONE", 8);
    }
    k = cells;
    DEDYAC(storage::JAPP, t, rec, field_of("WST.SPC"), 1, k, storage::TextArray{spc, 8});
    k = cells;
    DEDYAC(storage::JAPP, t, rec, field_of("WST.SPR"), 1, k, storage::TextArray{spr, 8});
    // The directions.
    const std::int32_t ft = [] {
        std::int32_t tt = 0;
        // Only the table number is wanted here; the returned field number is dropped.
        field_of("FWD.DIR", &tt);
        return tt;
    }();
    std::vector<float> omega;
    // The values run from 0.1 in steps of 0.06 up to 0.1 + 0.06 * 29 = 1.84.
    for (int i = 0; i < 30; ++i) omega.push_back(0.1f + 0.06f * static_cast<float>(i));
    std::vector<std::int32_t> res(30, 1);
    for (std::int32_t d = 1; d <= kDirections; ++d) {
        // Both arrays are sized for 30 values, which has to agree with the lengths of omega and
        // res put below.
        const std::int32_t s2[2] = {30, 30}, i2[2] = {field_of("FWD.OMG"), field_of("FWD.RES")};
        std::int32_t r = 0;
        DEVREC(ft, 2, s2, i2, r, ierr);
        RQXI1(storage::JPUT, ft, r, field_of("FWD.DIR"), d);
        // The step is 10 degrees in radians: d = 1 gives 0 and d = 36 gives about 6.109, or 350
        // degrees, so the full circle is covered without repeating the first direction. The 36
        // probabilities of 1/36 add up to 1.
        float angle = 0.17453292f * static_cast<float>(d - 1), p = 1.0f / kDirections;
        RQXR1(storage::JPUT, ft, r, field_of("FWD.ANG"), angle);
        RQXR1(storage::JPUT, ft, r, field_of("FWD.PRB"), p);
        // This has to be the name stored in WST.NAM above, since it ties the direction to its
        // diagram.
        std::string sta = storage::padded_text("BENCH", 8);
        RQXC1(storage::JPUT, ft, r, field_of("FWD.STA"), sta, n8);
        std::int32_t nv = 30;
        RQXRA1(storage::JPUT, ft, r, field_of("FWD.OMG"), omega, 30, nv);
        nv = 30;
        RQXIA1(storage::JPUT, ft, r, field_of("FWD.RES"), res, 30, nv);
    }
    // Several models are opened in one process, so the environment state is reset before the first
    // TVGENV on this one.
    fatigue::reset_run_environment();
}

// Closes the database before deleting its file. The error_code form of remove reports a failure
// through ec instead of throwing, and ec is not examined.
void close_model() {
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    services::unbind_message_bridge();
    std::error_code ec;
    std::filesystem::remove(database_path(), ec);
}

// Opens the model and makes one TVGENV call outside the timed loop. That call checks the status
// and, when rebuild is false, leaves the environment in memory for the loop to find.
void build_environment(benchmark::State& state, const std::string& shape, bool rebuild) {
    open_model(shape);
    std::int32_t enverr = 0, st = 0;
    TVGENV("NON", 0, enverr, st);
    // SkipWithError does not return from the function: the loop below then runs no iterations, and
    // close_model is still reached.
    if (st != 0) state.SkipWithError("the environment was not built");
    for (auto _ : state) {
        // Without a moved change count TVGENV would answer from memory and the loop would not time
        // a build. The call itself lies within the timed part.
        if (rebuild) storage::note_model_change();
        TVGENV("NON", 0, enverr, st);
        benchmark::DoNotOptimize(st);
    }
    // With 36 directions of 197 cells, each iteration counts as 7092 items.
    state.SetItemsProcessed(state.iterations() * fatigue::run_state().NCELL);
    state.counters["sea_states"] = fatigue::run_state().NCELL;
    close_model();
}

void BM_PiersonMoskowitz36Directions(benchmark::State& state) { build_environment(state, "PM", true); }
BENCHMARK(BM_PiersonMoskowitz36Directions)->Unit(benchmark::kMillisecond);
void BM_Jonswap36Directions(benchmark::State& state) { build_environment(state, "JONSWAP", true); }
BENCHMARK(BM_Jonswap36Directions)->Unit(benchmark::kMillisecond);
void BM_Torsethaugen36Directions(benchmark::State& state) { build_environment(state, "TORS", true); }
BENCHMARK(BM_Torsethaugen36Directions)->Unit(benchmark::kMillisecond);
// Passing false leaves the change count alone, so the loop times only the repeated request,
// reported in microseconds rather than milliseconds.
void BM_UnchangedModelFromMemory(benchmark::State& state) { build_environment(state, "PM", false); }
BENCHMARK(BM_UnchangedModelFromMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
