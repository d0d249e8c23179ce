// bench/storage_bench.cpp
//
// The model database kernel under a load of keyed records (100,000, and 50,000 and
// 200,000 beside it to show how each operation grows): creating them (integer key, a
// real, a 16-character text), reading them back by key and by walking the table, and
// deleting half of them. Items processed are records, so the reported rate is records
// per second; a rate that stays level across the three sizes is a linear operation.
//
// BM_AppendRunRecords is the committer of a saved run: records new in the model, each
// with an integer key and 4,000 reals (a record of nearly a page), appended to a model
// file with its rollback journal and made lasting by the commit point that follows
// (its sync included). Its rate is in bytes of real data per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

using namespace storage;

namespace {

constexpr std::int32_t kUnit = 31;

struct Model {
    std::int32_t table = 0, key = 0, value = 0, name = 0;
    std::vector<std::int32_t> records;
};

std::string database_path() {
    return (std::filesystem::temp_directory_path() / "storage_bench.MOD").string();
}

// A fresh kernel with the program's work area and one new directory.
Model open_model() {
    kernel_hooks().message = [](std::string_view, std::int32_t) {};
    RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
    std::int32_t mxdir = 40, ierr = 0;
    RQDBFO(kUnit, JNEW, database_path(), mxdir, ierr);
    std::string title(80, ' ');
    std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456;
    RQDIRO(kUnit, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, msdir, ierr);
    Model m;
    RQTAB(m.table, "NODE", JINIT, "Benchmark nodes");
    std::int32_t iktab = 0, none = JNONE;
    RQFLD(m.key, "NODE.ID", JIKEY, iktab, 1000, JNONE, JNONE, "Node number (JIKEY)");
    RQFLD(m.value, "NODE.X", JRVAR, none = JNONE, JNONE, JNONE, JNONE, "Coordinate (JRVAR)");
    RQFLD(m.name, "NODE.NAM", JCVAF, none = JNONE, JNONE, JNONE, 16, "Node name (JCVAF)");
    RQDIRU(kUnit, 1, 0, " ", ierr);
    return m;
}

void close_model() {
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    std::error_code ec;
    std::filesystem::remove(database_path(), ec);
}

void fill(Model& m, std::int32_t n) {
    m.records.reserve(static_cast<std::size_t>(n));
    char name[17];
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t a = 0, ierr = 0;
        RQRECN(m.table, a, ierr);
        float x = 0.5f * static_cast<float>(i);
        std::snprintf(name, sizeof name, "N%-15d", static_cast<int>(i));
        std::int32_t nchar = 16, key = i;
        RQXI1(JPUT, m.table, a, m.key, key);
        RQXR1(JPUT, m.table, a, m.value, x);
        RQXC1(JPUT, m.table, a, m.name, std::span<char>(name, 16), nchar);
        m.records.push_back(a);
    }
}

// Number of records of a run: the benchmark's argument.
std::int32_t records_of(const benchmark::State& state) { return static_cast<std::int32_t>(state.range(0)); }

void BM_CreateKeyedRecords(benchmark::State& state) {
    const std::int32_t count = records_of(state);
    for (auto _ : state) {
        state.PauseTiming();
        Model m = open_model();
        state.ResumeTiming();
        fill(m, count);
        state.PauseTiming();
        close_model();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ReadByKey(benchmark::State& state) {
    const std::int32_t count = records_of(state);
    Model m = open_model();
    fill(m, count);
    double sum = 0;
    for (auto _ : state) {
        for (std::int32_t i = 1; i <= count; ++i) {
            std::int32_t pos = 0, a = 0;
            RQFNDI(m.table, m.key, i, pos, a);
            float x = 0;
            RQXR1(JGET, m.table, a, m.value, x);
            sum += x;
        }
    }
    benchmark::DoNotOptimize(sum);
    close_model();
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ReadByWalk(benchmark::State& state) {
    const std::int32_t count = records_of(state);
    Model m = open_model();
    fill(m, count);
    std::int64_t sum = 0;
    char name[16];
    for (auto _ : state) {
        std::int32_t a = JNOADR;
        for (;;) {
            RQADAD(m.table, JALLNX, a);
            if (a == JNOADR) break;
            std::int32_t key = 0, nchar = 0;
            RQXI1(JGET, m.table, a, m.key, key);
            RQXC1(JGET, m.table, a, m.name, name, nchar);
            sum += key + name[1];
        }
    }
    benchmark::DoNotOptimize(sum);
    close_model();
    state.SetItemsProcessed(state.iterations() * count);
}

// Times the deletions of half the records that remove makes in a freshly filled model
// (the filling and the closing are not timed).
template <typename Remove>
void time_deletions(benchmark::State& state, Remove&& remove) {
    const std::int32_t count = records_of(state);
    for (auto _ : state) {
        state.PauseTiming();
        Model m = open_model();
        fill(m, count);
        state.ResumeTiming();
        remove(m);
        state.PauseTiming();
        close_model();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count / 2);
}

// Deletes every second record, from the highest key down: each removal shifts the
// index entries after it (the stored index is a packed, numbered array of entries), so
// the work grows with the square of the records and the rate falls as they double.
void BM_DeleteEverySecond(benchmark::State& state) {
    time_deletions(state, [](const Model& m) {
        const auto count = static_cast<std::int32_t>(m.records.size());
        for (std::int32_t i = count - 1; i >= 0; i -= 2) RQRECD(m.table, m.records[static_cast<std::size_t>(i)]);
    });
}

// Deletes the upper half of the keys, last first: removals at the end of the index.
void BM_DeleteUpperHalf(benchmark::State& state) {
    time_deletions(state, [](const Model& m) {
        const auto count = static_cast<std::int32_t>(m.records.size());
        for (std::int32_t i = count - 1; i >= count / 2; --i) RQRECD(m.table, m.records[static_cast<std::size_t>(i)]);
    });
}

// Appends records of a key and 4,000 reals to a model that holds nothing else yet, and
// commits them.
void BM_AppendRunRecords(benchmark::State& state) {
    const std::int32_t count = records_of(state);
    constexpr std::int32_t kReals = 4000;
    std::vector<float> values(kReals);
    for (std::int32_t k = 0; k < kReals; ++k) values[static_cast<std::size_t>(k)] = 0.25f * static_cast<float>(k);
    for (auto _ : state) {
        state.PauseTiming();
        Model m = open_model();
        std::int32_t table = 0, key = 0, reals = 0, iktab = 0, none = JNONE;
        RQTAB(table, "RES", JINIT, "Run results");
        RQFLD(key, "RES.ID", JIKEY, iktab, 1000, JNONE, JNONE, "Point number (JIKEY)");
        RQFLD(reals, "RES.VAL", JRARV, none, JNONE, JNONE, JNONE, "Values (JRARV)");
        if (commit_databases() != 0) state.SkipWithError("the model could not be committed");
        const std::int32_t sizes[1] = {kReals}, fields[1] = {reals};
        state.ResumeTiming();
        for (std::int32_t i = 1; i <= count; ++i) {
            std::int32_t a = 0, ierr = 0;
            RQRECV(table, 1, sizes, fields, a, ierr);
            if (ierr != 0) {
                state.SkipWithError("a record could not be created");
                break;
            }
            std::int32_t id = i, n = kReals;
            RQXI1(JPUT, table, a, key, id);
            RQXRA1(JPUT, table, a, reals, values, kReals, n);
        }
        if (commit_databases() != 0) state.SkipWithError("the records could not be committed");
        state.PauseTiming();
        close_model();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * count * std::int64_t{kReals} * 4);
}

// 100,000 records is the reference load; the half and the double show the growth.
void record_counts(benchmark::internal::Benchmark* b) { b->Arg(50000)->Arg(100000)->Arg(200000); }

}  // namespace

BENCHMARK(BM_CreateKeyedRecords)->Apply(record_counts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadByKey)->Apply(record_counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadByWalk)->Apply(record_counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteEverySecond)->Apply(record_counts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeleteUpperHalf)->Apply(record_counts)->Unit(benchmark::kMillisecond)->Iterations(3);
// 20,000 records: 320 MB of real data.
BENCHMARK(BM_AppendRunRecords)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
