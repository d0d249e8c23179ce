// interface/tests/interface_file_drive.hpp
//
// One interface file fed to the readers as the program meets it, for the fuzz
// harnesses of the formatted and unformatted files (fuzz/bxf_fuzzer.cpp,
// fuzz/bxu_fuzzer.cpp) and the tests that replay what they found: the file is read
// card by card with GREC73 to its end, then copied with MRES73 into a direct-access
// file on the tests' memory word store and saved as superelement 1, and the layer
// is closed. The layer is set afresh first, so every call starts clean.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "femdb/tests/memory_md_store.hpp"
#include "filestore/dhs_parameters.hpp"
#include "interface/result_copy.hpp"
#include "platform/recio/record_io.hpp"

namespace interface_test {

inline constexpr std::int32_t kDriveUnit = 41;
inline constexpr std::int32_t kDrivePrintUnit = 42;
inline constexpr std::int32_t kDriveOutput = 3;

struct DriveResult {
    std::int64_t cards = 0;          // cards the reader gave
    std::int32_t read_status = 0;    // the reader's last status
    std::int32_t copy_status = 0;    // MRES73's status
    std::int64_t output_words = 0;   // words the copy wrote
};

// Reads and copies the interface file at path; print_file takes the layer's lines.
inline DriveResult drive_interface_file(const std::string& path, bool formatted, const std::string& print_file) {
    DriveResult result;
    femdb::reset_result_interface();
    interface::reset_result_copy();
    platform::close_unit(kDriveUnit);
    platform::close_unit(kDrivePrintUnit);
    platform::OpenSpec print;
    print.name = print_file;
    print.status = platform::FileStatus::kReplace;
    if (platform::open_unit(kDrivePrintUnit, print) == 0) dhs_parameters().IW = kDrivePrintUnit;
    femdb_test::MemoryMdStore store;
    femdb::bind_md_access(&store);

    platform::OpenSpec in;
    in.name = path;
    in.status = platform::FileStatus::kOld;
    in.action = platform::FileAction::kRead;
    in.form = formatted ? platform::FileForm::kFormatted : platform::FileForm::kUnformatted;
    const std::string_view kind = formatted ? kKindFormatted : kKindUnformatted;
    std::int32_t ierr = 0;
    if (platform::open_unit(kDriveUnit, in) == 0) {
        std::int32_t unit = kDriveUnit, none = 0;
        SRES73(unit, kind, none, kSelectDefault, 0, ierr);
        std::vector<femdb::Word32> buf(4096);
        std::string name(8, ' ');
        for (; result.cards < 200000; ++result.cards) {
            std::int32_t nw = 0;
            GREC73(name, nw, buf, static_cast<std::int32_t>(buf.size()), ierr);
            result.read_status = ierr;
            if (ierr < 0 || ierr == 7301 || ierr == 7302) break;
        }
        platform::close_unit(kDriveUnit);

        // The copy into a direct-access file, as the conversion does it.
        if (platform::open_unit(kDriveUnit, in) == 0) {
            femdb::reset_result_interface();
            std::string status = "NEW";
            status.resize(20, ' ');
            store.open(kDriveOutput, path + ".BXN", status);
            unit = kDriveUnit;
            std::int32_t out = kDriveOutput;
            SRES73(unit, kind, out, kKindVeblan, 0, ierr);
            if (ierr >= 0) {
                MRES73(0, ierr);
                result.copy_status = ierr;
                if (ierr >= 0) PSEL73(1, ierr);
            }
            CLOS73(0, ierr);
            platform::close_unit(kDriveUnit);
        }
    }
    for (const auto& [file, f] : store.open_files) result.output_words += static_cast<std::int64_t>(f.words.size());
    femdb::bind_md_access(nullptr);
    femdb::reset_result_interface();
    platform::close_unit(kDrivePrintUnit);
    dhs_parameters().IW = 0;
    return result;
}

}  // namespace interface_test
