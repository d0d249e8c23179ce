// fuzz/vtf_tail_fuzzer.cpp
//
// The check of a VTF file's tail before a VTF output is appended to it: the input is
// a file, opened for appending as the VTF writers open it, and its tail is read back
// a line at a time from the end. Whatever the file holds, the check answers (no
// crash, no hang, no read beyond the tail that it names); it agrees with the check
// of the file's lines in memory; and an accepted tail leaves the file positioned
// after the id line of its last scalar block, so that a line written next replaces
// exactly the old geometry block and nothing else.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "fuzz/fuzz_support.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/file_helpers.hpp"

namespace {
constexpr std::int32_t kUnit = 35;

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The records of a text as the record I/O reads them: lines ended by "\n" (a "\r"
// before it dropped), a last line without "\n" still a record.
std::vector<std::string> records_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(at, end - at);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
        at = end + 1;
    }
    return lines;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clear_scratch();
    const std::filesystem::path file = fuzz::write_input("IN.vtf", data, size);
    const std::string before = read_all(file);
    platform::close_all_units();
    std::int32_t iostat = 0;
    OPENSQ(kUnit, (fuzz::scratch().string() + "/"), "IN", ".vtf", "APPEND", "FORMATTED", iostat);
    if (iostat != 0) return 0;
    fatigue_exports::VtfTailCheck check;
    const bool accepted = fatigue_exports::read_vtf_tail(kUnit, check);
    // Reading changes nothing.
    std::int32_t st = 0;
    if (!accepted) {
        FCLOSE(kUnit, st);
        if (read_all(file) != before) std::abort();
    }
    // The same answer from the lines in memory, whenever the text holds no NUL (the
    // record I/O reads lines of bytes; the two agree on text).
    const std::vector<std::string> lines = records_of(before);
    fatigue_exports::VtfTailCheck memory;
    const bool in_memory =
        fatigue_exports::check_vtf_tail(lines, memory) == fatigue_exports::VtfTailCheck::Step::kAccepted;
    if (before.find('\0') == std::string::npos && before.find('\r') == std::string::npos && in_memory != accepted)
        std::abort();
    if (!accepted) return 0;
    if (check.element_blocks() < 1 || check.results_blocks() < 1 ||
        check.lines() != (check.element_blocks() - 1) / 10 + 6)
        std::abort();
    // The next line replaces the tail after the scalar id line, and nothing before it.
    if (platform::write_line(kUnit, "X") != 0) std::abort();
    FCLOSE(kUnit, st);
    const std::vector<std::string> kept(lines.begin(), lines.end() - (check.lines() - 1));
    std::string expected;
    for (const std::string& l : kept) expected += l + "\n";
    expected += "X\n";
    if (before.find('\r') == std::string::npos && read_all(file) != expected) std::abort();
    return 0;
}
