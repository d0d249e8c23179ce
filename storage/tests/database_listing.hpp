// storage/tests/database_listing.hpp
//
// A listing of what a database file holds, for tests that compare two states of a
// model: every directory of its directory table with its title, and in each every
// table in use with its name, its record count and a checksum of the words of all
// its records in chain order (the settings of a model are records of its settings
// tables, so they are in it too). A copy of the file is opened with a kernel started
// afresh (the opening writes its counts and stamps), its directories one after the
// other, and left to a kernel started afresh again.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/stop/program_stop.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

namespace storage_test {

// The listing of the file (on a copy of it); a text that says why when the file
// does not open or its walk stops the kernel.
inline std::string database_listing(const std::filesystem::path& file, std::int32_t unit = 41) {
    const std::filesystem::path copy = file.string() + ".listed";
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    std::ostringstream out;
    try {
        // One directory at a time: a work area of a quarter of the program's holds it.
        RQINIT(40, 4, 4, 8, 3, 6, 6, 2097152);
        std::int32_t mxdir = 0, ierr = 0;
        RQDBFO(unit, storage::JOLD, copy.string(), mxdir, ierr);
        if (ierr != 0 && ierr != -19) {
            out << "the file does not open: " << ierr << "\n";
        } else {
            auto& st = storage::rq_common();
            for (std::int32_t d = 1; d <= mxdir; ++d) {
                std::string title(80, ' ');
                std::int32_t dbdir = 0, szddt = 0, msdir = 0;
                RQIDTE(1, unit, d, title, dbdir, szddt, msdir, ierr);
                if (ierr != 0 || dbdir <= 0) continue;
                std::int32_t mxtab = 0, mxfld = 0, ms = 0;
                RQDIRO(unit, d, storage::JOLDR, 0, storage::JCOMON, title, mxtab, mxfld, ms, ierr);
                out << "directory " << d << " '" << storage::trim_trailing_blanks(title) << "'";
                if (ierr != 0) {
                    out << " does not open: " << ierr << "\n";
                    continue;
                }
                out << "\n";
                for (std::int32_t t = 1; t <= mxtab; ++t) {
                    if (st.tab(t, RqTableDescriptor::INIST) == 0) continue;
                    std::string name(16, ' ');
                    storage::unpack_text(name, std::span<const std::int32_t>(&st.tab(t, RqTableDescriptor::NMTAB), 4));
                    std::int32_t n = 0;
                    RQNREC(t, n);
                    std::uint64_t sum = 1469598103934665603ull;
                    for (std::int32_t r = storage::JNOADR;;) {
                        RQADAD(t, storage::JALLNX, r);
                        if (r == storage::JNOADR) break;
                        const std::int32_t e = storage::word_of(r);
                        const std::int32_t length = st.w(e + 4);
                        for (std::int32_t k = 0; k < length; ++k)
                            sum = (sum ^ static_cast<std::uint32_t>(st.w(std::int64_t{e} + k))) * 1099511628211ull;
                    }
                    out << "  table " << t << " " << storage::trim_trailing_blanks(name) << ": " << n
                        << " records, words " << std::hex << sum << std::dec << "\n";
                }
                RQDIRS(unit, d, 3, ierr);
            }
        }
    } catch (const platform::ProgramStop& stop) {
        out << "the kernel stopped: " << stop.what() << "\n";
    }
    RQINIT(40, 4, 4, 8, 3, 6, 6, 4096 * 16);
    std::filesystem::remove(copy);
    std::filesystem::remove(copy.string() + "-journal");
    return out.str();
}

}  // namespace storage_test
