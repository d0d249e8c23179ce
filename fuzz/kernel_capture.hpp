// fuzz/kernel_capture.hpp
//
// The harnesses of the model database: the kernel's message lines of the current
// input captured instead of issued (no message box, no walk-back), its dump written
// to the scratch folder, and a search of what it said.
#pragma once
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "storage/kernel/kernel_dump.hpp"
#include "storage/kernel/kernel_services.hpp"

namespace fuzz {

inline std::vector<std::string>& kernel_lines() {
    static std::vector<std::string> lines;
    return lines;
}

inline bool kernel_said(std::string_view text) {
    for (const std::string& l : kernel_lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Whether the kernel reported a fault of the program itself (a programming or an
// internal error), shown on standard error. The one programming error a damaged file
// may rightly cause is not one: a walk opens directory 1, and a file whose directory
// table marks it undefined does not hold it.
inline bool kernel_reported_a_fault() {
    const bool fault = (kernel_said("PROGRAMMING ERROR") && !kernel_said("DIRECTORY NOT defined on DATABASE file")) ||
                       kernel_said("INTERNAL RQ ERROR");
    if (fault)
        for (const std::string& l : kernel_lines()) std::fprintf(stderr, "kernel: %s\n", l.c_str());
    return fault;
}

inline void capture_kernel() {
    auto& hooks = storage::kernel_hooks();
    hooks.message = [](std::string_view line, std::int32_t) { kernel_lines().emplace_back(line); };
    hooks.message_lines = [](std::span<const std::string> lines, std::int32_t) {
        kernel_lines().insert(kernel_lines().end(), lines.begin(), lines.end());
    };
    hooks.error_box = [](std::string_view) {};
    hooks.walk = [] {};
    storage::set_dump_path((scratch() / "rqdump.dmp").string());
}

}  // namespace fuzz
