// fuzz/printer_entry_fuzzer.cpp
//
// The window layer's settings file and its default-printer entry: the text of a
// settings file is searched for the entry, and the entry (and the whole input as one)
// is split into device, driver and port. The file is the user's, so no text may crash
// or hang the reader; every answer must be an entry or none.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "window/layer/printer_entry.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    const std::string entry = window_layer::printer_entry_of(text);
    if (entry.size() > 120) std::abort();
    for (std::string_view candidate : {std::string_view(entry), text}) {
        const auto spec = window_layer::parse_printer_entry(candidate);
        if (!spec) continue;
        if (spec->device.empty() || spec->driver.empty() || spec->port.empty()) std::abort();
        if (spec->driver.find_first_of(", ") != std::string::npos) std::abort();
        if (spec->port.find_first_of(", ") != std::string::npos) std::abort();
        if (spec->device.find(',') != std::string::npos) std::abort();
    }
    return 0;
}
