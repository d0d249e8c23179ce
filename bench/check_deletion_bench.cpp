// bench/check_deletion_bench.cpp
//
// DELETE of the results of a hand-made PUNCH run: members x 2 x 100 load cases of
// result addresses, each read singly, one in a hundred naming a joint-result record
// (the others -1). Reported as result addresses visited per second; the two sizes
// show whether the deletion stays linear in the number of addresses.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/model_database_support.hpp"
#include "fatigue/model/model_schema.hpp"
#include "framecheck/commands/check_result_deletion.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Times a single FCDELU call against a run built afresh for it. With the clock stopped, each
// iteration makes a new database, adds directory 3 with its tables, fills in the run through
// make_run and names it in RunNam; the clock then runs for the deletion alone. The database is
// closed and the settings state reset afterwards, because the next size runs in the same process.
constexpr std::int32_t kUnit = 9;
// Sets the length of RUN.LCS, the number of result addresses and the items reported, which have to
// agree.
constexpr std::int32_t kLoadCases = 100;

void superelement_tables(std::int32_t& st) {
    TVIUST(st);
    static constexpr storage::FieldSchema pch[] = {{"PCH.NAM", storage::JIVAR, 0, 0, "Joint (JIVAR)"},
                                                   {"PCH.VAL", storage::JRARD, 0, 0, "Values (JRARD)"}};
    if (st == 0) storage::define_table({"PCH", "Joint check results", pch}, st);
}

// One lookup yields two values: the field number as the result and the table number through table.
// Callers therefore look up a field before they use the table number.
std::int32_t id_of(std::string_view name, std::int32_t& table) {
    std::int32_t f = 0, k = 0, st = 0;
    RQFNAM(name, table, f, k, st);
    return f;
}

// The run P1 with its result addresses.
void make_run(std::int32_t members) {
    std::int32_t pch = 0, run = 0, ierr = 0;
    const std::int32_t pnam = id_of("PCH.NAM", pch);
    // 1,000 members give 200,000 entries and 10,000 give 2,000,000; the 32-bit product holds up to
    // about 10.7 million members.
    const std::int32_t entries = members * 2 * kLoadCases;
    std::vector<std::int32_t> results(static_cast<std::size_t>(entries), -1);
    // Entries 0, 100, 200 and so on get a record each, which is two records per member; the index
    // stored as the tag keeps them distinct.
    for (std::int32_t i = 0; i < entries; i += 100) {
        std::int32_t rec = 0, tag = i;
        DEVREC(pch, 0, {}, {}, rec, ierr);
        RQXI1(storage::JPUT, pch, rec, pnam, tag);
        results[static_cast<std::size_t>(i)] = rec;
    }
    const std::int32_t nam = id_of("RUN.NAM", run);
    // This is the run's own record, which append captures below; the rec inside the loop above is
    // a separate variable.
    std::int32_t rec = 0, n = 8;
    DEVREC(run, 0, {}, {}, rec, ierr);
    // Both texts are padded to the length passed in n: the name to 8 characters with blanks in
    // front, the type to 16 with blanks behind.
    std::string name = "      P1", type = "PUNCH           ";
    RQXC1(storage::JPUT, run, rec, nam, name, n);
    n = 16;
    RQXC1(storage::JPUT, run, rec, id_of("RUN.TYP", run), type, n);
    auto append = [&](std::string_view field, std::vector<std::int32_t> v) {
        std::int32_t t = 0, count = static_cast<std::int32_t>(v.size());
        const std::int32_t f = id_of(field, t);
        DEDYIA(storage::JAPP, t, rec, f, 1, count, v);
    };
    append("RUN.MEM", std::vector<std::int32_t>(static_cast<std::size_t>(members), 1));
    append("RUN.LCS", std::vector<std::int32_t>(kLoadCases, 1));
    append("RUN.RES", results);
}

void BM_DeletePunchRun(benchmark::State& state) {
    const auto members = static_cast<std::int32_t>(state.range(0));
    bench_support::silence_messages();
    const std::string file = (std::filesystem::temp_directory_path() / "tarvik_check_deletion_bench.MOD").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        bench_support::new_model_database(kUnit, file);
        // A superelement directory of its own with the joint-result table beside.
        std::int32_t ierr = 0;
        bench_support::directory(kUnit, 3, superelement_tables);
        RQDIRM(kUnit, 3, ierr);
        make_run(members);
        std::int32_t st = 0;
        // Must precede FCDELU, whose command text does not itself name the run.
        XSPTXT("RunNam", "P1", st);
        state.ResumeTiming();
        FCDELU("Del+Run+Acc", st);
        if (st != 0) state.SkipWithError("the deletion failed");
        state.PauseTiming();
        RQDBFS(0, 0, ierr);
        storage::reset_settings_directory();
        storage::reset_settings_access();
        // The clock has to be running again when the loop ends, because the library stops it there
        // itself.
        state.ResumeTiming();
    }
    // iterations() is 64 bits wide and stands first, so the whole product is computed in 64 bits.
    state.SetItemsProcessed(state.iterations() * members * 2 * kLoadCases);
    std::filesystem::remove(file);
}
// The sizes differ tenfold, so a linear deletion shows about the same items per second for both.
BENCHMARK(BM_DeletePunchRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
