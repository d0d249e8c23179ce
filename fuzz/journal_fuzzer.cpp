// fuzz/journal_fuzzer.cpp
//
// The rollback journal of a model database, read at the opening of its model file.
// A populated database is built and committed once, then opened again, changed in a
// work area of few frames (so that committed pages are overwritten) and left without
// a commit point, as a killed program leaves it: the model file as the crash left it
// and its sound journal. An input is a list of 8-byte edits applied to a copy of that
// journal:
//   byte 0 (low 2 bits) what is done: 0 a byte set, 1 the journal cut there, 2 a
//     range of the journal appended again (an entry written twice or torn), 3 four
//     bytes set and the header's checksum made to fit again;
//   bytes 1-3 where, little-endian, taken modulo the journal's length (plus one for a
//     cut), bytes 4-7 the value (the byte, the length of the range, the four bytes).
// The model file and the edited journal are then opened and walked as the program
// does (storage/tests/database_walk.hpp). Every input must end in a defined way: the
// journal is used, dropped or refused with its message, and the walk completes or
// stops with exit status 1 after a message; never a crash, a sanitizer report or a
// hang; a refused journal leaves it and the model file as they were. The sound
// journal (the empty input) must give the committed file back, byte for byte.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "fuzz/kernel_capture.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/kernel_dump.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rollback_journal.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/tests/database_walk.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Base {
    Bytes committed;  // the model file at its last commit point
    Bytes crashed;    // as the crash left it
    Bytes journal;    // its sound journal
};

Base& base() {
    static Base b;
    return b;
}

using fuzz::kernel_lines;
using fuzz::kernel_said;

Bytes read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The populated database opened again in few frames, every real of every record
// changed and records added, then left as a stop in the middle of a command leaves it.
void crash_after_changes(const std::string& path, const storage_test::PopulatedLayout& layout) {
    using namespace storage;
    RQINIT(4, 4, 4, 8, 3, 6, 6, 4096 * 5);
    std::int32_t mxdir = 0, ierr = 0;
    RQDBFO(storage_test::kWalkUnit, JOLD, path, mxdir, ierr);
    std::string title(80, ' ');
    std::int32_t mxtab = 0, mxfld = 0, ms = 0;
    RQDIRO(storage_test::kWalkUnit, 1, JOLDRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    auto& st = rq_common();
    for (std::int32_t f = 1; f <= st.area(kAreaMXFLD); ++f) {
        const std::int32_t t = st.fld(f, RqFieldDescriptor::IDTBF);
        if (t < 1 || st.fld(f, RqFieldDescriptor::KDFLD) != JRVAR) continue;
        for (std::int32_t r = JNOADR;;) {
            RQADAD(t, JALLNX, r);
            if (r == JNOADR) break;
            float v = 0.0f;
            RQXR1(JGET, t, r, f, v);
            v += 1.0f;
            RQXR1(JPUT, t, r, f, v);
        }
    }
    for (int k = 0; k < 200; ++k) {
        std::int32_t r = 0;
        RQRECN(layout.elm, r, ierr);
    }
    abandon_databases();
}

// Applies the edits of the input to the journal.
Bytes edited(const std::uint8_t* data, std::size_t size) {
    Bytes j = base().journal;
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        const std::uint8_t* e = data + at;
        const std::uint32_t where = e[1] | std::uint32_t{e[2]} << 8 | std::uint32_t{e[3]} << 16;
        const std::uint32_t value = e[4] | std::uint32_t{e[5]} << 8 | std::uint32_t{e[6]} << 16 | std::uint32_t{e[7]} << 24;
        switch (e[0] & 3) {
            case 0:
                if (!j.empty()) j[where % j.size()] = static_cast<std::uint8_t>(value);
                break;
            case 1: j.resize(where % (j.size() + 1)); break;
            case 2: {
                if (j.empty()) break;
                const std::size_t from = where % j.size();
                const std::size_t n = std::min<std::size_t>(value % (2 * storage::journal::kEntryBytes), j.size() - from);
                if (j.size() + n > (64u << 20)) break;
                const Bytes piece(j.begin() + static_cast<std::ptrdiff_t>(from),
                                  j.begin() + static_cast<std::ptrdiff_t>(from + n));
                j.insert(j.end(), piece.begin(), piece.end());
                break;
            }
            default: {
                if (j.size() < storage::journal::kHeaderBytes) break;
                const std::size_t w = where % (storage::journal::kHeaderBytes - 8 - 3);
                for (int k = 0; k < 4; ++k) j[w + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
                const std::uint64_t sum = storage::journal::checksum(std::as_bytes(std::span(j.data(), 56)));
                for (int k = 0; k < 8; ++k) j[56 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(sum >> (8 * k));
                break;
            }
        }
    }
    return j;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    fuzz::capture_kernel();
    const std::string path = (fuzz::scratch() / "base.MOD").string();
    const storage_test::PopulatedLayout layout = storage_test::build_populated_database(path);
    base().committed = read(path);
    crash_after_changes(path, layout);
    base().crashed = read(path);
    base().journal = read(storage::journal::journal_path(path));
    if (base().journal.size() < storage::journal::kHeaderBytes + 2 * storage::journal::kEntryBytes) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes journal = edited(data, size);
    fuzz::clear_scratch();
    kernel_lines().clear();
    const std::filesystem::path model = fuzz::scratch() / "case.MOD";
    write(model, base().crashed);
    write(storage::journal::journal_path(model.string()), journal);
    if (size < 8) {
        // The sound journal gives the file of the last commit point back.
        const storage::journal::Recovery r = storage::journal::recover(model.string());
        if (!r.applied || read(model) != base().committed) std::abort();
    }
    const storage_test::WalkResult w = storage_test::walk_database(model.string());
    if (w.stopped && w.exit_code != 1) std::abort();
    // A refused journal says why, and it and the model file stay as they were.
    if (!w.opened && kernel_said("is not opened: its journal") &&
        (read(storage::journal::journal_path(model.string())) != journal || read(model) != base().crashed))
        std::abort();
    if (fuzz::kernel_reported_a_fault()) std::abort();
    return 0;
}
