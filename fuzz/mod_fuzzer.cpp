// fuzz/mod_fuzzer.cpp
//
// The model database: a damaged *.MOD opened (header, directory table, directory
// area) and walked record by record as the program does (storage/tests/
// database_walk.hpp). A populated database is built once; an input is a list of
// 8-byte damages applied to a copy of it:
//   byte 0 (low 3 bits) what is aimed at: 0 any word of the file, 1 a record (words
//     0-4 of its head, 5-6 of its data, 7 its tail), 2 the header of a variable
//     field, 3 a key-index block, 4 the directory area, 5 a released block, 6 the
//     file header and directory table, 7 the size of the work area (frames);
//   bytes 1-2 which one (little-endian), byte 3 the word within it, bytes 4-7 the
//     new value (little-endian).
// The decoding is storage_test::apply_damages, which the kernel's tests share to
// replay the inputs that once found a fault. Every input must end in a defined way:
// the walk completes, the file is refused, or the run stops with exit status 1 after
// its message; never a crash, a sanitizer report, a hang or a blow-up of memory, and
// never a report of a programming error (a damaged file is not the program's misuse).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "fuzz/kernel_capture.hpp"
#include "storage/kernel/kernel_dump.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/tests/database_walk.hpp"

namespace {

// The work area of a walk unless the input asks for another: room for every page of
// the base database, so an undamaged file is read without page changes.
constexpr std::int32_t kFrames = 4;
constexpr std::int32_t kLargestFrames = 8;

struct Base {
    storage_test::PopulatedLayout layout;
    std::vector<std::uint8_t> bytes;
};

Base& base() {
    static Base b;
    return b;
}

using fuzz::kernel_lines;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    fuzz::capture_kernel();
    const std::string path = (fuzz::scratch() / "base.MOD").string();
    // The smallest database with every kind of record, field, key and page the walk
    // reaches: one execution is cheap, and each damage hits something that is read.
    base().layout = storage_test::build_populated_database(path, storage_test::kFuzzHarnessSize);
    std::ifstream in(path, std::ios::binary);
    base().bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file = base().bytes;
    // A work area beyond the pages of the base database holds nothing more; it would
    // only be allocated and cleared for each input.
    const std::int32_t frames =
        std::min(storage_test::apply_damages(file, base().layout, data, size, kFrames), kLargestFrames);
    // The folder is reused: the input file is written over, the dump and the rollback
    // journal of the run before removed (a journal left beside the next input would be
    // taken as that file's).
    std::error_code ec;
    std::filesystem::remove(fuzz::scratch() / "rqdump.dmp", ec);
    std::filesystem::remove(fuzz::scratch() / "case.MOD-journal", ec);
    kernel_lines().clear();
    const std::filesystem::path path = fuzz::write_input("case.MOD", file.data(), file.size());
    const storage_test::WalkResult r = storage_test::walk_database(path.string(), frames);
    if (r.stopped && r.exit_code != 1) std::abort();
    if (fuzz::kernel_reported_a_fault()) std::abort();
    // What the run allocated goes with it: the kernel's work area and the message
    // lines, so no run looks to the fuzzer as if it leaked.
    kernel_lines().clear();
    kernel_lines().shrink_to_fit();
    auto& kernel = storage::rq_common();
    const std::string dump = kernel.dump_path;
    const std::uint64_t serial = kernel.next_serial;
    kernel = storage::RqCommon{};
    kernel.dump_path = dump;
    kernel.next_serial = serial;
    return 0;
}
