// interface/toolkit_startup.cpp
//
// Start-up of the interface-file toolkit, its version routine and the array
// registry of the file store's CD-arrays.
#include "interface/toolkit_startup.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "femdb/layer_internal.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/file_catalogue.hpp"
#include "filestore/filestore_startup.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// The owner texts are exactly six characters, the width of the owner field, so set_slot stores
// them neither cut nor padded.
constexpr std::string_view kOwnerNone = "<NONE>";
constexpr std::string_view kDescrFree = "FREE";
constexpr std::string_view kDescrNotOpened = "NOT OPENED";
constexpr std::string_view kOwnerLibrary = "VEBLAN";
constexpr std::string_view kDescrLibrary = "INTERNAL VEBLAN ARRAY";
constexpr std::string_view kOwnerToolkit = "BXFTOL";
constexpr std::string_view kDescrToolkit = "INTERNAL BXFTOOL ARRAY";

// Registry and MD-file table sit in one object, so reset_toolkit can put both back to their
// defaults with a single assignment.
struct ToolkitState {
    ArrayRegistry registry;
    MdFileUnits md;
};

// Built on the first call and shared by every routine here. Assigning to it changes the contents
// in place, so references handed out earlier stay valid but show the new values.
ToolkitState& state() {
    static ToolkitState s;
    return s;
}

// Gives exactly n characters: shorter text is filled with blanks, longer text is cut. "FREE" with
// n = 6 becomes "FREE" plus two blanks.
std::string padded(std::string_view text, std::size_t n) {
    std::string out(n, ' ');
    std::copy_n(text.begin(), std::min(n, text.size()), out.begin());
    return out;
}

// Slot numbers are 1-based and not checked here; callers must keep k within 1..99, as BXFFRE does
// before its lookup.
ArrayRegistry::Slot& slot_at(std::int32_t k) { return state().registry.slots[static_cast<std::size_t>(k - 1)]; }

// Owner and description are stored at fixed widths because BXFFND compares the owner field as a
// whole, blanks included.
void set_slot(std::int32_t k, std::int32_t st, std::string_view owner, std::string_view descr) {
    ArrayRegistry::Slot& s = slot_at(k);
    s.state = st;
    s.owner = padded(owner, 6);
    s.description = padded(descr, 50);
}

void make_free(std::int32_t k) { set_slot(k, kSlotFree, kOwnerNone, kDescrFree); }

// The slots BXFTOL sets up for NCDA CD-arrays.
void set_up_registry(std::int64_t ncda) {
    // Later steps overwrite earlier ones, so their order matters: first all slots not opened, then
    // the first ncda free, then the internal ones. With ncda = 30, slots 1-6 and 11-30 remain
    // free, 7-10 are internal and 31-99 stay not opened.
    for (std::int32_t k = 1; k <= kArrayRegistrySlots; ++k) set_slot(k, kSlotNotOpened, kOwnerNone, kDescrNotOpened);
    for (std::int32_t k = 1; k <= std::min<std::int64_t>(ncda, kArrayRegistrySlots); ++k) make_free(k);
    if (ncda >= 50) {
        for (std::int32_t k = 10; k <= 50; ++k) set_slot(k, kSlotInternal, kOwnerLibrary, kDescrLibrary);
        // Must follow the library loop, whose entries it replaces; slots 11-44 keep the library as
        // owner.
        for (std::int32_t k : {10, 45, 46, 47, 48, 49, 50}) set_slot(k, kSlotInternal, kOwnerToolkit, kDescrToolkit);
    } else {
        for (std::int32_t k : {10, 7, 8, 9}) set_slot(k, kSlotInternal, kOwnerToolkit, kDescrToolkit);
    }
}

// Binds the result-file interface's scratch arrays to this registry.
void bind_registry_to_library() {
    femdb::ArrayRegistryBridge bridge;
    bridge.reg = [](std::string_view owner, std::string_view descr, std::int32_t& slot, std::int32_t& status) {
        BXFREG(owner, descr, slot, status);
    };
    bridge.find = [](std::string_view owner, std::string_view descr, std::int32_t& slot, std::int32_t& status) {
        // BXFFND writes the full description back into its argument, so it works on a private copy
        // here and the bridge's caller gets only slot and status.
        std::string d = padded(descr, std::max<std::size_t>(descr.size(), 1));
        BXFFND(owner, d, slot, status);
    };
    bridge.free = [](std::int32_t slot, std::int32_t& status) { BXFFRE(slot, status); };
    femdb::bind_array_registry(bridge);
}

}  // namespace

void BXFVER(std::span<char> PRGNAM, std::span<char> TITLE, std::span<char> VERSN, std::span<char> TEXT1,
            std::span<char> TEXT2, std::span<char> VDATE) {
    services::copy_padded(PRGNAM, "BXFTOOLD");
    services::copy_padded(TITLE, "Brexo Interface File Toolkit");
    services::copy_padded(VERSN, "8.3-10");
    services::copy_padded(TEXT1, "");
    services::copy_padded(TEXT2, "");
    services::copy_padded(VDATE, "14-JUN-2018");
}

void BXFTOL(std::int32_t& IMSG, std::int32_t& IPRINT, std::int32_t& NCDA, std::span<std::int32_t, 2> ICDU,
            std::int32_t& NMD, std::span<const std::int32_t> IMDU, std::int32_t& IERR) {
    ToolkitState& ts = state();
    // When FLGG00 is even and OPNG00 is at least 1, the whole start is skipped, so slots already
    // lent out and the MD-file table keep their contents.
    if ((FLGG00() % 2) != 0 || OPNG00() < 1) {
        OPNC00();
        std::int32_t first = 5;
        std::int32_t second = IMSG;
        STDUNT(1, first, second);

        std::string prgnam(7, ' '), title(72, ' '), versn(11, ' '), text1(11, ' '), text2(72, ' '), vdate(11, ' ');
        BXFVER(prgnam, title, versn, text1, text2, vdate);
        if (IPRINT != -1) {
            MSGPUT("Bxftool    version $$$$$$$$ $$$$$$$$$$$");
            MSITXT(services::trim_trailing(versn));
            MSITXT(services::trim_trailing(vdate));
            MSGUSE(0);
            MSGPUT(" ");
            MSGUSE(0);
        }

        // Checked before the registry, the tables and the store are touched; the unit and
        // block-code arrays have room for 99 entries only.
        if (NMD > kMaxMdFiles) {
            MSGPUT("*****    BXFTOOL ACCESS IS REFUSED      *****");
            MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
            MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
            MSIINT(NMD);
            MSIINT(kMaxMdFiles);
            MSGUSE(0);
            IERR = -1;
        } else {
            IERR = 0;
            DhsParameters& dhs = dhs_parameters();
            if (IPRINT == -1) {
                dhs.IPSWCD = -1;
                dhs.IPSWMD = -1;
                dhs.IPSWAL = -1;
                dhs.IPSWSA = -1;
                dhs.IW = IMSG;
            } else {
                dhs.IW = IPRINT;
            }
            // NCDA is a reference, so the caller sees the raised count too. It has to change
            // before set_up_registry and OPEN00, which must agree on the number of arrays; at 10
            // only slots 1-6 would be free.
            if (NCDA == 10) NCDA = 30;

            set_up_registry(NCDA);
            bind_registry_to_library();

            // A negative count is taken as no MD-files.
            const std::int32_t nmd = std::max<std::int32_t>(NMD, 0);
            ts.md.NMD = nmd;
            for (std::int32_t k = 0; k < kMaxMdFiles; ++k) {
                ts.md.units[static_cast<std::size_t>(k)] = 0;
                ts.md.block_codes[static_cast<std::size_t>(k)] = 1;
            }
            for (std::int32_t k = 0; k < nmd && k < static_cast<std::int32_t>(IMDU.size()); ++k) {
                ts.md.units[static_cast<std::size_t>(k)] = std::max<std::int64_t>(IMDU[static_cast<std::size_t>(k)], 0);
            }
            const std::array<std::int64_t, 2> cd_units{ICDU[0], ICDU[1]};
            const std::array<std::int64_t, 1> no_save_files{0};
            std::int64_t nwr = 0;
            const auto n = static_cast<std::size_t>(nmd);
            // Cleared directly before the start, so that a name found after a failure belongs to
            // this OPEN00 and not to an earlier open.
            filestore::clear_failed_open();
            OPEN00(NCDA, nmd, nwr, 0, std::span<const std::int64_t>(ts.md.block_codes.data(), n),
                   no_save_files, no_save_files, std::span<const std::int64_t>(ts.md.units.data(), n), cd_units);
            // IPRINT, if given, applies only while the store starts; from here on IW is the
            // message unit.
            dhs.IW = IMSG;
            // A negative unit is given to the store's start as 0 but kept for later opens.
            for (std::int32_t k = 0; k < nmd && k < static_cast<std::int32_t>(IMDU.size()); ++k) {
                // A unit of -22 went to OPEN00 as 0 and ends up in the table as 22. Widening
                // before std::abs keeps the smallest 32-bit value representable.
                ts.md.units[static_cast<std::size_t>(k)] = std::abs(static_cast<std::int64_t>(IMDU[static_cast<std::size_t>(k)]));
            }
            if (dhs.IERR < 0) {
                MSGPUT("*****    BXFTOOL ACCESS IS REFUSED      *****");
                MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
                MSGPUT("*****        (  VEBLAN/DHS  )           *****");
                MSGUSE(0);
                // The scratch file that could not be made, and where.
                const filestore::FailedOpen& failed = filestore::last_failed_open();
                if (!failed.name.empty()) {
                    std::error_code ec;
                    // Made absolute so that the message can name the folder even for a relative
                    // file name; the error_code overload reports failure without throwing.
                    const std::filesystem::path file = std::filesystem::absolute(failed.name, ec);
                    MSGPUT("The scratch file " + file.filename().string() + " cannot be created in the folder");
                    MSGPUT(file.parent_path().string() + ": " + std::generic_category().message(static_cast<int>(failed.error)) +
                           ".");
                    MSGPUT("The folder must exist and be writable.");
                    MSGUSE(2);
                }
                // The store's code is 64 bits wide and negative here, so only the lower end needs
                // limiting; a plain cast could turn a very low code into another value.
                IERR = static_cast<std::int32_t>(std::max<std::int64_t>(dhs.IERR, INT32_MIN));
            }
        }
    }
    if (IERR != 0) {
        MSGPUT("ERROR RETURN FROM BXFTOL, ERROR FLAG = $$$$$$ ");
        MSIINT(IERR);
        MSGUSE(2);
    }
}

// Scans from slot 1. After a start with NCDA = 30, six calls give slots 1-6 and the seventh gives
// 11. The same owner and description may be registered twice and then hold two slots. With nothing
// free, IERR is -1 and ISLOT is left unchanged.
void BXFREG(std::string_view OWNER, std::string_view DESCR, std::int32_t& ISLOT, std::int32_t& IERR) {
    for (std::int32_t k = 1; k <= kArrayRegistrySlots; ++k) {
        if (slot_at(k).state == kSlotFree) {
            set_slot(k, kSlotUsed, OWNER, DESCR);
            ISLOT = k;
            IERR = 0;
            return;
        }
    }
    IERR = -1;
}

// DESCR is both search key and result: on a match it receives the stored description, cut or
// padded to its length. Without a match IERR is 1, and ISLOT, DESCR and last_found keep their
// values.
void BXFFND(std::string_view OWNER, std::span<char> DESCR, std::int32_t& ISLOT, std::int32_t& IERR) {
    ToolkitState& ts = state();
    const std::string owner = padded(OWNER, 6);
    const std::string_view given(DESCR.data(), DESCR.size());
    const std::string_view key = services::trim_trailing(given);
    const std::size_t l = std::min<std::size_t>(key.size(), 50);

    std::int32_t first = 1;
    // A valid ISLOT is itself the first slot tested, so passing a found slot back finds it again.
    // Any other value resumes after the last match: with last_found = 12 the search runs 13-99,
    // then 1-12.
    if (ISLOT >= 1 && ISLOT <= kArrayRegistrySlots) {
        first = ISLOT;
    } else {
        const std::int32_t r = ts.registry.last_found;
        first = (r >= 0 && r <= 98) ? r + 1 : 1;
    }
    // One cycle over all slots starting at first (a given start slot is visited again last).
    const std::int32_t visits = (ISLOT >= 1 && ISLOT <= kArrayRegistrySlots) ? kArrayRegistrySlots + 1 : kArrayRegistrySlots;
    for (std::int32_t n = 0; n < visits; ++n) {
        // Wraps from slot 99 to slot 1: for first = 98 the visits are 98, 99, 1 and so on.
        const std::int32_t k = (first - 1 + n) % kArrayRegistrySlots + 1;
        const ArrayRegistry::Slot& s = slot_at(k);
        if (s.state != kSlotUsed || s.owner != owner) continue;
        // Only the first l characters are compared, so a key "ABC" also finds "ABC TABLE". A key
        // longer than the 50 stored characters matches nothing.
        if (key.size() > 50 || s.description.compare(0, l, key, 0, l) != 0) continue;
        ts.registry.last_found = k;
        ISLOT = k;
        services::copy_padded(DESCR, s.description);
        IERR = 0;
        return;
    }
    IERR = 1;
}

void BXFFRE(std::int32_t ISLOT, std::int32_t& IERR) {
    // Releases used slots only; internal and not opened ones keep their state.
    if (ISLOT == -1) {
        for (std::int32_t k = 1; k <= kArrayRegistrySlots; ++k) {
            if (slot_at(k).state == kSlotUsed) make_free(k);
        }
        IERR = 0;
        return;
    }
    if (ISLOT < 1 || ISLOT > kArrayRegistrySlots) {
        IERR = -1;
        return;
    }
    // Read before make_free overwrites it, since the return code depends on the old state: -2
    // refuses an internal slot, 0 means it was in use, 1 that it was not.
    const std::int32_t st = slot_at(ISLOT).state;
    if (st == kSlotInternal) {
        IERR = -2;
        return;
    }
    IERR = (st == kSlotUsed) ? 0 : 1;
    make_free(ISLOT);
}

namespace interface {

const ArrayRegistry& array_registry() { return state().registry; }
const MdFileUnits& md_file_units() { return state().md; }

void reset_toolkit() {
    // All slots are not opened afterwards, so BXFREG returns -1 until the registry is set up
    // again.
    state() = ToolkitState{};
    // The result-file interface keeps its scratch arrays itself again: the registry
    // it was bound to has no slots now.
    femdb::bind_array_registry({});
}

}  // namespace interface
