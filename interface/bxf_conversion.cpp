// interface/bxf_conversion.cpp
//
// The ".BXF" to ".BXN" conversion.
#include "interface/bxf_conversion.hpp"

#include <array>
#include <filesystem>
#include <vector>

#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "filestore/filestore_startup.hpp"
#include "interface/file_replacement.hpp"
#include "interface/result_copy.hpp"
#include "interface/toolkit_startup.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"

namespace interface {

std::int32_t ensure_toolkit_started(std::int32_t message_unit) {
    // A later call returns 0 here, so message_unit matters just for the call that does the start.
    if (OPNG00() >= 1) return 0;
    std::int32_t msg = message_unit, print = -1, ncda = 10, nmd = 4, ierr = 0;
    std::array<std::int32_t, 2> cd{10, 11};
    const std::vector<std::int32_t> md{12, 13, 14, 15};
    BXFTOL(msg, print, ncda, cd, nmd, md, ierr);
    return ierr;
}

std::int32_t convert_bxf_to_bxn(const std::string& bxf, const std::string& bxn, std::string& report,
                                std::int32_t md_file, std::int32_t superelement) {
    report.clear();
    std::error_code same_error;
    // Compares the files themselves, so another spelling of the path or a link is caught too;
    // otherwise the final rename would replace the input. When bxn does not exist yet, the call
    // gives false with an error code, and the conversion goes on.
    if (std::filesystem::equivalent(bxf, bxn, same_error)) {
        report = bxn + " is the input file itself";
        return -1;
    }
    std::int32_t ierr = ensure_toolkit_started();
    if (ierr != 0) {
        report = "the file store could not be started";
        return ierr;
    }
    const std::int32_t unit = platform::find_free_unit();
    if (unit < 0) {
        report = "no free unit for the formatted file";
        return -1;
    }
    platform::OpenSpec spec;
    spec.name = bxf;
    spec.status = platform::FileStatus::kOld;
    spec.action = platform::FileAction::kRead;
    ierr = platform::open_unit(unit, spec);
    if (ierr != 0) {
        report = "cannot open " + bxf;
        return ierr;
    }
    FileReplacement target(bxn);
    std::string status = "NEW";
    // OPEN73 answers in this same string, so it is given room beyond "NEW"; the first five
    // characters tell a failure.
    status.resize(20, ' ');
    OPEN73(md_file, "", target.temporary(), "", status);
    if (status.compare(0, 5, "ERROR") == 0) {
        platform::close_unit(unit);
        report = "cannot create a file in the folder of " + bxn;
        return -1;
    }
    std::int32_t in = unit, out = md_file;
    SRES73(in, kKindFormatted, out, kKindVeblan, 0, ierr);
    std::int32_t result = 0;
    if (ierr < 0) {
        report = "selection of the files failed";
        result = ierr;
    } else {
        MRES73(0, ierr);
        // Positive statuses other than 7301 and 7302 count as failures as well, so result can be
        // positive here.
        if (ierr < 0 || (ierr != 0 && ierr != 7301 && ierr != 7302)) {
            report = "copy failed";
            result = ierr;
        } else {
            PSEL73(superelement, ierr);
            if (ierr < 0) {
                report = "saving the superelement failed";
                result = ierr;
            }
        }
    }
    // Runs after a failed step too. Its status counts only while result is 0, so the report of the
    // first failure stands.
    CLOS73(0, ierr);
    if (result == 0 && ierr < 0) {
        report = "closing the files failed";
        result = ierr;
    }
    // Closing the store may have closed the formatted unit already, hence the test.
    if (platform::unit_is_open(unit)) platform::close_unit(unit);
    if (result == 0) {
        // Comes after the closing, so that a complete file is renamed over bxn. After a failure
        // commit is not reached.
        const int error = target.commit();
        if (error != 0) {
            report = "cannot replace " + bxn + ": " + platform::error_text(error);
            result = -1;
        }
    }
    return result;
}

}  // namespace interface
