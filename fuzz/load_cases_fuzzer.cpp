// fuzz/load_cases_fuzzer.cpp
//
// The load-case overview's reading of the interface file's RDRESREF and WDRESREF
// cards. An input is a card: its bytes are taken four at a time as the card's
// single-precision values, as the record reader hands them over (NaNs, infinities and
// counts that claim more groups than the card holds included). Both card kinds are
// read from it and the row is laid out as the overview prints it; nothing may crash
// or read past the card.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fatigue/reports/overview_support.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace ov = fatigue_reports::overview;
    std::vector<double> values;
    for (std::size_t at = 0; at + 4 <= size && values.size() < 1100; at += 4) {
        float f = 0.0f;
        std::memcpy(&f, data + at, 4);
        values.push_back(f);
    }
    for (const bool wave : {false, true}) {
        const ov::LoadCaseRow row = wave ? ov::wdresref_row(values) : ov::rdresref_row(values);
        const std::string text = std::string(ov::analysis_type(row.icalty)) +
                                 ov::edited(row.direction, "(F9.3)") + ov::edited(row.frequency, "(1PE10.3)") +
                                 ov::edited(row.encounter, "(1PE11.4)") + ov::edited(row.time, "(F10.3)") +
                                 ov::digits(row.ilc) + ov::digits(row.iref) + ov::digits(row.frequency_id);
        if (text.size() > 4096) std::abort();
    }
    return 0;
}
