// fuzz/edits_fuzzer.cpp
//
// The format interpreter and the list-directed reads of the edit library. The first
// line of an input is a format text; the rest is a record. The format writes a fixed
// list of values (into one record and into many), reads the record into a fixed list
// of targets, and the record is read list-directed into the same targets and into
// reals. Formats come from the program and from files, so none may crash, hang or
// fill memory: every result must be a status. Every field of 16 and of 24 columns of
// the record, read in both precisions at once (as the interface files are), must give
// bit for bit what the two single reads give.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "platform/edits/fortran_edits.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::EditValue;
    using platform::ReadTarget;
    const std::string_view text = fuzz::as_text(data, size);
    const std::size_t cut = text.find('\n');
    const std::string_view format = text.substr(0, cut);
    const std::string_view record = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);

    const std::vector<EditValue> values{"ab", 1, 2.5, true, -3, 1e30f, 7.0, "long text value", 0.0};
    std::string out;
    const int one = platform::format_record(format, values, out);
    if (one < 0 || out.size() > (std::size_t{1} << 20)) std::abort();
    std::vector<std::string> records;
    const int many = platform::format_records(format, values, records);
    if (many < 0 || records.size() > (std::size_t{1} << 16) + 1) std::abort();

    std::int32_t i = 0;
    std::int64_t j = 0;
    float x = 0;
    double y = 0;
    std::string a(6, ' ');
    bool l = false;
    const int read = platform::read_record(format, record,
                                           {ReadTarget(i), ReadTarget(y), ReadTarget(a), ReadTarget(l), ReadTarget(j),
                                            ReadTarget(x)});
    if (read < -1) std::abort();
    int count = 0;
    (void)platform::read_list(record, {ReadTarget(i), ReadTarget(a), ReadTarget(y), ReadTarget(l), ReadTarget(x)},
                              &count);
    std::vector<double> reals(8);
    (void)platform::read_list(record, reals, &count);
    for (const std::size_t width : {std::size_t{16}, std::size_t{24}})
        for (std::size_t at = 0; at < record.size(); at += width) {
            const std::string_view field = record.substr(at, width);
            float f = 0.0f, pf = 0.0f;
            double d = 0.0, pd = 0.0;
            const bool single = platform::read_real(field, 8, f) == 0 && platform::read_real(field, 8, d) == 0;
            const bool pair = platform::read_real_pair(field, 8, pf, pd) == 0;
            if (single != pair) std::abort();
            if (pair && (std::bit_cast<std::uint32_t>(f) != std::bit_cast<std::uint32_t>(pf) ||
                         std::bit_cast<std::uint64_t>(d) != std::bit_cast<std::uint64_t>(pd)))
                std::abort();
        }
    return 0;
}
