// fuzz/interface_file_fuzzer.hpp
//
// The body of the harnesses of the formatted (bxf) and unformatted (bxu) interface
// files: the input is the file; it is read and copied by the driver of the interface
// tests (interface/tests/interface_file_drive.hpp). A copy may never write more than
// the bound of its tables allows: max(2^20, the file's bytes / 8) entries a table,
// and a few tables of a file.
#include <cstdlib>

#include "fuzz/fuzz_support.hpp"
#include "interface/tests/interface_file_drive.hpp"

namespace fuzz {

inline int interface_file_input(const std::uint8_t* data, std::size_t size, bool formatted) {
    clear_scratch();
    const auto path = write_input(formatted ? "input.BXF" : "input.BXU", data, size);
    const interface_test::DriveResult r =
        interface_test::drive_interface_file(path.string(), formatted, (scratch() / "print.txt").string());
    // 200 tables at most, each within its bound, and their records.
    const std::int64_t bound = 200 * ((std::int64_t{1} << 20) + static_cast<std::int64_t>(size) / 8) + 64 * static_cast<std::int64_t>(size);
    if (r.output_words > bound) std::abort();
    return 0;
}

}  // namespace fuzz
