// bench/results_print_bench.cpp
//
// The element results print of a run (TVPRTB and TVPREL) to a print file, for runs of
// 10^4 to 3 x 10^5 usage-factor rows of solid elements in a model database with its
// common and superelement directories. Items processed are printed rows, so the rate
// is rows per second; it stays level as the run grows (the rows are ordered through
// the key index and each row is read once).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/program_settings.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/results_print.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_headings.hpp"
#include "services/print/print_module.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/default_settings.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/variables/named_variables.hpp"

#include "model_database_support.hpp"

namespace {

// The unit number that ties the steps together: the database is created on it, its directories are
// made on it, and run_state().DBSUNI names it for the print.
constexpr std::int32_t kUnit = 32;

// Which model is open, by its row count; rows is 0 and dir empty until open_model has run once.
struct BenchState {
    std::filesystem::path dir;
    std::int32_t rows = 0;
};
BenchState& bench_state() {
    static BenchState s;
    return s;
}

// Runs as an exit handler, so the error_code overload is used: a folder that cannot be removed
// must not throw there.
void remove_files() {
    std::error_code ec;
    std::filesystem::remove_all(bench_state().dir, ec);
}

// Returns the field number and also sets table, which the callers then pass to DEVREC and the RQX
// calls. Looking up one field of a table is therefore needed before any record of it is made.
std::int32_t id(const char* name, std::int32_t& table) {
    std::int32_t f = 0, k = 0, st = 0;
    RQFNAM(name, table, f, k, st);
    if (st != 0) std::abort();
    return f;
}

// Right-aligns the number in eight columns, so 300000 becomes two spaces and six digits. The
// number may have at most eight characters, as the padding length is unsigned.
std::string right8(std::int32_t n) {
    std::string s = std::to_string(n);
    return std::string(8 - s.size(), ' ') + s;
}

// A model with n solid elements and one run with a usage row for each.
void open_model(std::int32_t rows) {
    BenchState& s = bench_state();
    // A repeated call for the same size keeps the open model and its print destination.
    if (s.rows == rows) return;
    if (s.dir.empty()) {
        s.dir = std::filesystem::temp_directory_path() / ("results_print_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(s.dir);
        bench_support::silence_messages();
        // Registered after bench_state() has built its static object, so at exit the handler runs
        // before that object is destroyed and can still read dir.
        std::atexit(remove_files);
    }
    std::int32_t ierr = 0;
    // Skipped on the first call, when no model has been made yet.
    if (s.rows != 0) RQDBFS(0, 0, ierr);
    bench_support::new_model_database(kUnit, (s.dir / ("model" + std::to_string(rows) + ".MOD")).string());
    RQDIRM(kUnit, 2, ierr);

    std::int32_t mt = 0, ut = 0, rt = 0;
    const std::int32_t mnam = id("MEM.NAM", mt), mtyp = id("MEM.TYP", mt), mcon = id("MEM.CON", mt);
    const std::int32_t umem = id("USE.MEM", ut), urea = id("USE.REA", ut), uint = id("USE.INT", ut),
                       urun = id("USE.RUN", ut), ufcp = id("USE.FCP", ut), upos = id("USE.POS", ut);
    const std::int32_t rnam = id("RUN.NAM", rt), rtyp = id("RUN.TYP", rt);
    std::int32_t run = 0;
    {
        const std::int32_t sizes[1] = {20}, ids[1] = {id("RUN.IRS", rt)};
        // run receives the record number of the new run, which the usage rows and CURREC refer to
        // below.
        DEVREC(rt, 1, sizes, ids, run, ierr);
        // Text fields are stored padded to the length passed with them: 8 for this name, 16 for
        // the type and 15 for the fatigue check point.
        std::string n = "   BENCH";
        std::int32_t n8 = 8, n16 = 16;
        RQXC1(storage::JPUT, rt, run, rnam, n, n8);
        std::string ty = "FATIGUE         ";
        RQXC1(storage::JPUT, rt, run, rtyp, ty, n16);
    }
    for (std::int32_t i = 1; i <= rows; ++i) {
        const std::int32_t sizes[1] = {1}, ids[1] = {mcon};
        std::int32_t rec = 0;
        DEVREC(mt, 1, sizes, ids, rec, ierr);
        // The same padded name goes into the member and its usage row, which is how the two are
        // matched; the run is referred to by record number instead.
        std::string name = right8(i);
        std::int32_t n8 = 8, type = 21;
        RQXC1(storage::JPUT, mt, rec, mnam, name, n8);
        RQXI1(storage::JPUT, mt, rec, mtyp, type);
        std::vector<std::int32_t> con = {i};
        std::int32_t n = 1, nv = 1;
        RQXIA1(storage::JPUT, mt, rec, mcon, con, n, nv);
        std::int32_t urec = 0;
        DEVREC(ut, 0, {}, {}, urec, ierr);
        RQXC1(storage::JPUT, ut, urec, umem, name, n8);
        float u = static_cast<float>((i * 7919) % rows) / static_cast<float>(rows);
        RQXR1(storage::JPUT, ut, urec, urea, u);
        std::int32_t key = (i * 7919) % rows, pos = 1, r = run, n15 = 15;
        RQXI1(storage::JPUT, ut, urec, uint, key);
        RQXI1(storage::JPUT, ut, urec, urun, r);
        RQXI1(storage::JPUT, ut, urec, upos, pos);
        std::string fcp = "STRS-PNT       ";
        RQXC1(storage::JPUT, ut, urec, ufcp, fcp, n15);
    }
    // Set again for each model, because the record number belongs to the database just made.
    fatigue::run_state().CURREC = run;
    fatigue::run_state().DBSUNI = kUnit;

    services::reset_print_module();
    PRTSET();
    std::int32_t st = 0;
    PTINIT(0, st);
    std::int32_t index = 0;
    PRIDNT("TARVIK", "TARVIK", "Fatigue assessment of welded structures", "8.4-02", "", "", "31-OCT-2026", 0, {},
           st);
    PRDDST("FILE", 21, 0, index, st);
    // The print goes into the benchmark's own folder, so remove_files takes it away with the
    // models.
    PTCSVN("FILE", s.dir.string() + "/", "RESULTS", st);
    PRSDST("FILE", index, st);
    // Recorded last, so that a size counts as open only once its model and print destination are
    // set up.
    s.rows = rows;
}

void BM_ElementResultsPrint(benchmark::State& state) {
    const auto rows = static_cast<std::int32_t>(state.range(0));
    // Building the model stays outside the timed loop.
    open_model(rows);
    for (auto _ : state) {
        fatigue_reports::ResultsPrintArguments a;
        // Names the run stored above, here without its leading blanks.
        a.run_name = "BENCH";
        a.fatigue_check = "STOCHASTIC";
        a.method = "Spectral moments";
        a.design_life = 20.0f;
        a.reference_system = "CURRENT-SUPERELEMENT";
        std::int32_t st = 0;
        TVPRTB(a, st);
        if (st != 0) {
            state.SkipWithError("the print failed");
            return;
        }
    }
    // One iteration at 10000 rows counts 10000 items.
    state.SetItemsProcessed(state.iterations() * rows);
}
// A fixed single iteration keeps the library from repeating the print to fill its minimum time, so
// each size is timed on one print.
BENCHMARK(BM_ElementResultsPrint)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
