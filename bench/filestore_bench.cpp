// bench/filestore_bench.cpp
//
// Word transfers through the file store's page cache on a file of 256 MB, against a
// plain pread loop on the same file in the same run: sequential reads by pages and
// by long runs, and random reads of short records. The file is made in a temporary
// folder and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "filestore/allocation_accounts.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/filestore_startup.hpp"
#include "filestore/md_files.hpp"
#include "filestore/word_transfers.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/environment_store.hpp"

namespace {

constexpr std::int64_t kWords = 32 * 1024 * 1024;  // 256 MB of 8-byte words
constexpr std::int64_t kPage = 1024;

struct BenchFile {
    std::filesystem::path dir;
    std::string name;
    std::int64_t base = 0;  // word address of the data
    int fd = -1;            // the same file for the plain reads
};

BenchFile& bench_file_state() {
    static BenchFile file;
    return file;
}

// Registered with atexit: the file and its folder go at the end of the run.
void remove_file() {
    BenchFile& f = bench_file_state();
    MACL02(0);
    if (f.fd >= 0) ::close(f.fd);
    environment::reset_environment_store();
    std::error_code ec;
    std::filesystem::remove_all(f.dir, ec);
}

// The benchmark file, made on first use.
BenchFile& bench_file() {
    BenchFile& f = bench_file_state();
    if (f.fd >= 0) return f;
    f.dir = std::filesystem::temp_directory_path() / ("filestore_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f.dir);
    f.name = (f.dir / "bench.bxn").string();
    platform::set_env("TMPDIR", f.dir.string());  // the store's scratch files go here too
    DhsParameters& p = dhs_parameters();
    p.IPSWCD = p.IPSWMD = p.IPSWAL = p.IPSWSA = -1;
    platform::OpenSpec quiet;
    quiet.name = "/dev/null";
    quiet.status = platform::FileStatus::kOld;
    platform::open_unit(79, quiet);
    p.IW = 79;
    std::int64_t nwr = 0;
    const std::vector<std::int64_t> mnws = {1}, units = {0};
    const std::array<std::int64_t, 2> cd = {10, 11};
    OPEN00(30, 1, nwr, 0, mnws, {}, {}, units, cd);
    std::int64_t nws = 1;
    std::string status = "NEW     ";
    MAOP02(1, nws, 1, f.name, std::span<char>(status.data(), status.size()));
    f.base = IAMD03(1, kWords);
    std::vector<std::int64_t> chunk(64 * kPage);
    std::int64_t ipt = f.base;
    for (std::int64_t done = 0; done < kWords; done += static_cast<std::int64_t>(chunk.size())) {
        for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = done + static_cast<std::int64_t>(i);
        MAWT02(1, ipt, static_cast<std::int64_t>(chunk.size()), chunk);
    }
    MACL02(1);
    status = "OLD     ";
    nws = 1;
    MAOP02(1, nws, 1, f.name, std::span<char>(status.data(), status.size()));
    if (p.IERR != 0) std::abort();
    f.fd = ::open(f.name.c_str(), O_RDONLY);
    std::atexit(remove_file);
    return f;
}

void report(benchmark::State& state, std::int64_t bytes) {
    state.SetBytesProcessed(bytes);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
}

// Sequential reads of n words a call through MARD02 (n = one page: the cache path;
// n = 64 pages: long runs that go straight to the file).
void BM_CacheSequential(benchmark::State& state) {
    BenchFile& f = bench_file();
    const std::int64_t n = state.range(0);
    std::vector<double> buf(static_cast<std::size_t>(n));
    std::int64_t bytes = 0;
    std::int64_t at = 0;
    for (auto _ : state) {
        if (at + n > kWords) at = 0;
        std::int64_t ipt = f.base + at;
        MARD02(1, ipt, n, buf);
        benchmark::DoNotOptimize(buf.data());
        at += n;
        bytes += n * 8;
    }
    if (dhs_parameters().IERR != 0) state.SkipWithError("file store error");
    report(state, bytes);
}

void BM_PreadSequential(benchmark::State& state) {
    BenchFile& f = bench_file();
    const std::int64_t n = state.range(0);
    std::vector<double> buf(static_cast<std::size_t>(n));
    std::int64_t bytes = 0;
    std::int64_t at = 0;
    for (auto _ : state) {
        if (at + n > kWords) at = 0;
        const ssize_t r = ::pread(f.fd, buf.data(), static_cast<std::size_t>(n) * 8, (f.base - 1 + at) * 8);
        benchmark::DoNotOptimize(r);
        at += n;
        bytes += n * 8;
    }
    report(state, bytes);
}

// Random reads of 64-word records.
void BM_CacheRandom(benchmark::State& state) {
    BenchFile& f = bench_file();
    constexpr std::int64_t n = 64;
    std::vector<double> buf(n);
    std::mt19937_64 rng(7);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        std::int64_t ipt = f.base + static_cast<std::int64_t>(rng() % (kWords - n));
        MARD02(1, ipt, n, buf);
        benchmark::DoNotOptimize(buf.data());
        bytes += n * 8;
    }
    if (dhs_parameters().IERR != 0) state.SkipWithError("file store error");
    report(state, bytes);
}

void BM_PreadRandom(benchmark::State& state) {
    BenchFile& f = bench_file();
    constexpr std::int64_t n = 64;
    std::vector<double> buf(n);
    std::mt19937_64 rng(7);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const std::int64_t at = static_cast<std::int64_t>(rng() % (kWords - n));
        const ssize_t r = ::pread(f.fd, buf.data(), n * 8, (f.base - 1 + at) * 8);
        benchmark::DoNotOptimize(r);
        bytes += n * 8;
    }
    report(state, bytes);
}

// Random reads confined to a region that fits the cache (hits after the first pass).
void BM_CacheRandomHot(benchmark::State& state) {
    BenchFile& f = bench_file();
    constexpr std::int64_t n = 64;
    constexpr std::int64_t region = 512 * kPage;  // 4 MB, within the pool of about 950 pages
    std::vector<double> buf(n);
    std::mt19937_64 rng(11);
    std::int64_t bytes = 0;
    // One pass over the region first, so that the loop measures cache hits.
    std::vector<double> page(kPage);
    for (std::int64_t at = 0; at < region; at += kPage) {
        std::int64_t ipt = f.base + at;
        MARD02(1, ipt, kPage, page);
    }
    for (auto _ : state) {
        std::int64_t ipt = f.base + static_cast<std::int64_t>(rng() % (region - n));
        MARD02(1, ipt, n, buf);
        benchmark::DoNotOptimize(buf.data());
        bytes += n * 8;
    }
    if (dhs_parameters().IERR != 0) state.SkipWithError("file store error");
    report(state, bytes);
}

}  // namespace

BENCHMARK(BM_CacheSequential)->Arg(kPage)->Arg(64 * kPage);
BENCHMARK(BM_PreadSequential)->Arg(kPage)->Arg(64 * kPage);
BENCHMARK(BM_CacheRandom);
BENCHMARK(BM_PreadRandom);
BENCHMARK(BM_CacheRandomHot);

BENCHMARK_MAIN();
