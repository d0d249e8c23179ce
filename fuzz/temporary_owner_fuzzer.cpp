// fuzz/temporary_owner_fuzzer.cpp
//
// The first words of a file in the temporary folder that a start reads to find the
// temporary names of killed runs: "tarvik temporary name of process PID MARK" and a
// newline. Any file of the user may lie there, so no text may crash or hang the
// reader; a text it takes must name a positive process id and a one-line mark, and
// the line made again from them must be read as the same owner.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "services/environment/environment_store.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    const auto owner = environment::temporary_owner(text);
    if (!owner) return 0;
    if (owner->pid <= 0 || owner->mark.find('\n') != std::string::npos) std::abort();
    const std::string again =
        "tarvik temporary name of process " + std::to_string(owner->pid) + " " + owner->mark + "\n";
    const auto twice = environment::temporary_owner(again);
    if (!twice || twice->pid != owner->pid || twice->mark != owner->mark) std::abort();
    return 0;
}
