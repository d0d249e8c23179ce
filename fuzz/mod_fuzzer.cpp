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

// The kernel's message lines of the current input.
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}

bool said(std::string_view text) {
    for (const std::string& l : lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    auto& hooks = storage::kernel_hooks();
    hooks.message = [](std::string_view line, std::int32_t) { lines().emplace_back(line); };
    hooks.message_lines = [](std::span<const std::string> l, std::int32_t) {
        lines().insert(lines().end(), l.begin(), l.end());
    };
    hooks.error_box = [](std::string_view) {};
    hooks.walk = [] {};
    storage::set_dump_path((fuzz::scratch() / "rqdump.dmp").string());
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
    lines().clear();
    const std::filesystem::path path = fuzz::write_input("case.MOD", file.data(), file.size());
    const storage_test::WalkResult r = storage_test::walk_database(path.string(), frames);
    if (r.stopped && r.exit_code != 1) std::abort();
    // The one programming error a damaged file may rightly cause here: the walk opens
    // directory 1, and a file whose directory table marks it undefined does not hold it.
    if ((said("PROGRAMMING ERROR") && !said("DIRECTORY NOT defined on DATABASE file")) || said("INTERNAL RQ ERROR")) {
        for (const std::string& l : lines()) std::fprintf(stderr, "kernel: %s\n", l.c_str());
        std::abort();
    }
    return 0;
}
