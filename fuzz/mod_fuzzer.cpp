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
#include "storage/tests/database_walk.hpp"

namespace {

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
    base().layout = storage_test::build_populated_database(path);
    std::ifstream in(path, std::ios::binary);
    base().bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file = base().bytes;
    const std::int32_t frames = storage_test::apply_damages(file, base().layout, data, size);
    fuzz::clear_scratch();
    kernel_lines().clear();
    const std::filesystem::path path = fuzz::write_input("case.MOD", file.data(), file.size());
    const storage_test::WalkResult r = storage_test::walk_database(path.string(), frames);
    if (r.stopped && r.exit_code != 1) std::abort();
    if (fuzz::kernel_reported_a_fault()) std::abort();
    return 0;
}
