// filestore/filestore_startup.cpp
//
// Start-up of the file store.
#include "filestore/filestore_startup.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "filestore/allocation_accounts.hpp"
#include "filestore/buffer_area.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/file_catalogue.hpp"
#include "filestore/md_files.hpp"
#include "filestore/page_cache.hpp"
#include "services/utility/text_trim.hpp"
#include "services/versions/version_registry.hpp"

namespace {

using filestore::dhs_blank;
using filestore::dhs_print;
using filestore::entry_word;
using filestore::fi;

constexpr std::int64_t kMaxMdFiles = 200;
// Also the upper bound for the count of non-zero units in mcdfu, so raising it widens two checks
// in OPEN00.
constexpr std::int64_t kMaxSaveFiles = 25;

// State of the start-up: the toolkit's start counter and restart flag (kept over
// start-ups) and the per-file tables of the last start.
struct StartupState {
    std::int64_t start_counter = 0;
    std::int64_t restart_flag = 0;
    // A copy of the caller's table, since OPEN00 only receives a span while md_file_size_entry is
    // asked later.
    std::vector<std::int64_t> mnws;
};

StartupState& startup_state() {
    static StartupState state;
    return state;
}

// Looks up a per-file table by file number counted from 1. A number outside the table gives 0,
// which the callers read as no unit or no size: with a table of two words, file 3 gives 0 and is
// not opened.
std::int64_t at(std::span<const std::int64_t> table, std::int64_t i) {
    return i >= 1 && i <= static_cast<std::int64_t>(table.size()) ? table[static_cast<std::size_t>(i - 1)] : 0;
}

// Prints the error flag as it stands, so IERR must be set before the call.
void error_end(const char* routine) {
    dhs_blank();
    dhs_print("     ERROR FLAG =" + fi(dhs_parameters().IERR, 3));
    dhs_blank(3);
    dhs_print(std::string("      *** ERROR RETURN FROM ") + routine + " ***");
}

void print_table(const char* label, std::span<const std::int64_t> table) {
    std::string line = std::string("     ") + label;
    std::size_t n = 0;
    for (const std::int64_t v : table) {
        line += fi(v, 6);
        // Twenty values fill a line. A table of 45 gives lines of 20, 20 and 5, and a table of
        // exactly 40 ends with a line holding only the indent.
        if (++n % 20 == 0) {
            dhs_print(line);
            line = "     ";
        }
    }
    dhs_print(line);
}

// Opens a file of the start-up on its entry; false (IERR set) on failure.
bool open_at_start(std::int64_t indu, std::int64_t unit, std::int64_t sector, std::int64_t& mxphys) {
    // IOPN00 takes the table index from this shared word and not from an argument, so it is set
    // just before the call and put back to 0 on success and failure alike.
    buffer_area().index_word = indu;
    // IOPN00 returns the index in this argument, so it works on a copy. Both callers skip units of
    // 0 or less, so the file opened is a direct one.
    std::int64_t iu = unit;
    const std::int64_t st = IOPN00(iu, sector, mxphys);
    buffer_area().index_word = 0;
    if (st != 0) {
        dhs_parameters().IERR = -1;
        dhs_print("     *** FILE NOT ESTABLISHED. STATUS:" + fi(st, 8) + " WORDS ***");
        return false;
    }
    return true;
}

}  // namespace

namespace filestore {
std::int64_t md_file_size_entry(std::int64_t ifile) { return at(startup_state().mnws, ifile); }
}  // namespace filestore

void LVER00(std::span<char> text) {
    std::array<char, 8> module{};
    std::array<char, 40> subtitle{};
    std::array<char, 7> version{};
    std::array<char, 20> update{};
    std::array<char, 40> further{};
    std::array<char, 11> date{};
    VERSION_4(module, subtitle, version, update, further, date);
    const std::string_view name = services::view_of(module);
    // Only the module name, version and date go into the text. A name whose first seven characters
    // are "VEBLANS" gives the ending "/SP", any other gives "/DP".
    std::string id = "VEBLAN " + std::string(services::view_of(version)) + "/" +
                     std::string(services::view_of(date)) + (name.substr(0, 7) == "VEBLANS" ? "/SP" : "/DP");
    services::copy_padded(text, id);
}

void MDOP00(std::span<const std::int64_t> mnws, std::span<const std::int64_t> mmdfu) {
    DhsParameters& p = dhs_parameters();
    BufferArea& a = buffer_area();
    if (p.IERR < 0) return;
    const std::int64_t nmdf = p.NMDF;
    // The file table lies at the head of the buffer area with kLfte words for each MD-file and
    // each save file. It must fit before an entry is touched, and the first word behind it becomes
    // a.next.
    if (filestore::kLfte * (nmdf + p.NSF) + 1 > a.lengt) {
        p.IERR = -5;
        dhs_print("     *** BUFFER AREA" + fi(a.lengt, 8) + " WORDS TOO SMALL FOR" + " BUFFER SIZE" +
                  fi(p.NWR, 5) + " WORDS ***");
        error_end("MDOP00");
        return;
    }
    a.next = filestore::kLfte * (nmdf + p.NSF) + 1;
    std::int64_t common = 0;
    for (std::int64_t f = 1; f <= nmdf; ++f) {
        const std::int64_t indu = filestore::entry_index(f, 1);
        if (p.IPSWMD >= 0)
            dhs_print("     MD-FILE" + fi(f, 5) + " RESERVED IO PACKET" + " WITH INDEX" + fi(indu, 4));
        const std::int64_t unit = at(mmdfu, f);
        const std::int64_t code = at(mnws, f);
        // The unit is stored even when no file is opened here, because MAOP02 later takes its unit
        // from word 3. A negative unit is stored as 0.
        entry_word(f, 3) = std::max<std::int64_t>(unit, 0);
        if (unit <= 0) continue;
        if (code == 0) {
            p.IERR = -6;
            dhs_print("     *** MNWS(I)=0 I=" + fi(f, 8) + " ILLEGAL FOR STANDARD VERSION ***");
            error_end("MDOP00");
            return;
        }
        // Code 1 means the page size at this moment, which an earlier file may have changed. With
        // NWR 512, the codes 1024 and 1 both give 1024, but 1 and 1024 give 512 and then 1024,
        // which is error -5.
        const std::int64_t size = code == 1 ? p.NWR : std::abs(code);
        if (common != 0 && size != common) {
            p.IERR = -5;
            dhs_print("     **** ERROR **** BLOCKSIZE DIFFER FROM ONE MD-FILE TO ANOTHER");
            error_end("MDOP00");
            return;
        }
        common = size;
        // The first opened file settles the page size for the whole store. SAOP00, CDOP00 and the
        // allocation accounts use the new NWR, so they must run after this routine.
        if (size != p.NWR) {
            if (p.IPSWMD >= 0) dhs_print("     BLOCKSIZE CHANGED FROM " + fi(p.NWR, 6) + " TO " + fi(size, 6));
            p.NWR = size;
        }
        std::int64_t mxphys = 0;
        if (!open_at_start(indu, unit, size, mxphys)) {
            error_end("MDOP00");
            return;
        }
        // This maximum length marks a sequential file. MD-files are read and written by address,
        // so such a unit is refused.
        if (mxphys == kSequentialMaxWords) {
            p.IERR = -203;
            dhs_print("     *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
            error_end("MDOP00");
            return;
        }
        if (p.IPSWMD >= 0)
            dhs_print("     MD-FILE" + fi(f, 5) + " OPENED ON UNIT" + fi(unit, 4) + " WITH INDEX" + fi(indu, 4) +
                      " MAX LENGTH=" + fi(mxphys, 12) + " WORDS" + " AND BLOCKSIZE=" + fi(size, 6));
    }
}

void SAOP00(std::span<const std::int64_t> mnwsr, std::span<const std::int64_t> msfu) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    for (std::int64_t s = 1; s <= p.NSF; ++s) {
        // Save files take the table entries that follow those of the MD-files: with NMDF 10, save
        // file 2 has entry 12.
        const std::int64_t indu = filestore::entry_index(p.NMDF + s, 1);
        if (p.IPSWSA >= 0)
            dhs_print("     SAVE-FILE" + fi(s, 3) + " RESERVED IO PACKET" + " WITH INDEX" + fi(indu, 4));
        const std::int64_t unit = at(msfu, s);
        if (unit <= 0) continue;
        // A sector length that is missing or not positive falls back to the page size, which
        // MDOP00 has settled by now.
        const std::int64_t size = at(mnwsr, s) > 0 ? at(mnwsr, s) : p.NWR;
        std::int64_t mxphys = 0;
        if (!open_at_start(indu, unit, size, mxphys)) {
            error_end("SAOP00");
            return;
        }
        if (p.IPSWSA >= 0)
            dhs_print("     SAVE-FILE" + fi(s, 3) + " OPENED ON UNIT" + fi(unit, 4) + " WITH INDEX" + fi(indu, 4) +
                      " MAX LENGTH=" + fi(mxphys, 10) + " WORDS" + " AND BLOCKSIZE=" + fi(size, 6) + " WORDS");
    }
}

void MDIN00() {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    for (std::int64_t f = 1; f <= p.NMDF; ++f) {
        // Words 1 to 8 stay as they are, so a unit opened by MDOP00 remains open and its number is
        // kept. Word 15 at 0 is what marks the MD-file itself as closed.
        for (std::int64_t w = 9; w <= 19; ++w) entry_word(f, w) = 0;
        // Words 17 and 18 pointing at the entry's own index stand for an empty buffer chain.
        entry_word(f, 17) = filestore::kLfte * f;
        entry_word(f, 18) = filestore::kLfte * f;
    }
    buffer_area().iclock = 1;
}

void OPEN00(std::int64_t ncda, std::int64_t nmdf, std::int64_t& nwr, std::int64_t nsf,
            std::span<const std::int64_t> mnws, std::span<const std::int64_t> mnwsr,
            std::span<const std::int64_t> msfu, std::span<const std::int64_t> mmdfu,
            std::span<const std::int64_t> mcdfu) {
    DhsParameters& p = dhs_parameters();
    // Every state of the store afresh.
    filestore::close_all_catalogued();
    // The unit table lies in this area, so the files are closed before it is reset.
    reset_buffer_area(p.LENGT);
    filestore::reset_control_data();
    filestore::reset_md_files();
    filestore::reset_allocation();
    // The routines called below return at once on a negative flag, so a value left from an earlier
    // run would turn the start-up into nothing.
    p.IERR = 0;
    startup_state().mnws.assign(mnws.begin(), mnws.end());

    std::array<char, 30> ident{};
    LVER00(ident);
    // Only the size counts, so -1024 becomes 1024. With 0 the caller gets the stored page size,
    // otherwise the stored one is replaced.
    nwr = std::abs(nwr);
    if (nwr == 0) nwr = p.NWR; else p.NWR = nwr;
    if (p.IPSWAL >= 3) {
        dhs_blank();
        dhs_print("     ENTERING OPEN00 : NCDA=" + fi(ncda, 4) + " NMDF=" + fi(nmdf, 4) + " NSF=" + fi(nsf, 4) +
                  " NWR=" + fi(nwr, 5));
    }
    std::int64_t ncdf = 0;
    for (const std::int64_t u : mcdfu) if (u != 0) ++ncdf;
    // The parameter block keeps only the size of ncda. Its sign is still needed below, where a
    // negative value selects ALRE03 in place of ALOP03.
    p.NCDA = std::abs(ncda);
    p.NMDF = nmdf;
    p.NSF = nsf;
    p.NCDF = ncdf;
    if (p.IPSWAL >= 0) {
        dhs_print("\f");
        dhs_print("    CONTROL INFORMATION FROM VEBLAN DATA HANDLING SYSTEM.");
        dhs_print("     " + std::string(53, '*'));
        dhs_blank();
        dhs_print("     Subroutine library version : " + std::string(services::view_of(ident)));
    }
    // Counts out of range stop the start-up like every other error.
    if (nmdf < 0 || nmdf > kMaxMdFiles) p.IERR = -2;
    else if (nsf < 0 || nsf > kMaxSaveFiles) p.IERR = -3;
    else if (ncdf < 0 || ncdf > kMaxSaveFiles) p.IERR = -4;
    if (p.IERR < 0) {
        // The counts are clamped even though the start-up fails, because other routines use them
        // as loop and range limits: 250 MD-files become 200 and -3 becomes 0.
        p.NMDF = std::clamp<std::int64_t>(nmdf, 0, kMaxMdFiles);
        p.NSF = std::clamp<std::int64_t>(nsf, 0, kMaxSaveFiles);
        error_end("OPEN00");
        return;
    }
    // The order matters: MDOP00 may change the page size that SAOP00 uses as its default sector
    // length.
    MDOP00(mnws, mmdfu);
    SAOP00(mnwsr, msfu);
    // Handed back even after an error, so the caller sees the page size that is in force.
    nwr = p.NWR;
    std::int64_t ncda_signed = ncda;
    if (p.IERR >= 0 && ncda_signed != 0) CDOP00(ncda_signed, p.NWR, mcdfu);
    if (p.IERR >= 0) BUOP01();
    if (p.IERR >= 0 && p.NCDA >= 10 && filestore::cd_storage_open()) {
        // Each file enters the accounts with the largest direct length as its limit and its code
        // from mnws as its flag, 0 where the table is too short.
        std::vector<std::int64_t> work(static_cast<std::size_t>(nmdf), kDirectMaxWords);
        std::vector<std::int64_t> flags(static_cast<std::size_t>(nmdf), 0);
        for (std::int64_t f = 1; f <= nmdf; ++f) flags[static_cast<std::size_t>(f - 1)] = at(mnws, f);
        if (ncda < 0) ALRE03(p.NWR, flags, work); else ALOP03(p.NWR, flags, work);
    }
    // Does nothing after an error, so the entries are then not initialised.
    MDIN00();
    if (p.IPSWAL >= 3) {
        print_table(" MNWS=", mnws);
        print_table(" MNWSR=", mnwsr);
        print_table(" MSFU=", msfu);
        print_table(" MMDFU=", mmdfu);
        print_table(" MCDFU=", mcdfu);
        dhs_print("     LEAVING OPEN00");
    }
    if (p.IERR < 0) error_end("OPEN00");
}

// OPEN00 replaces only mnws in the shared state, so the counter and the flag live as long as the
// program.
void OPNC00() { ++startup_state().start_counter; }
std::int64_t OPNG00() { return startup_state().start_counter; }
void FLGS00(std::int64_t flag) { startup_state().restart_flag = flag; }
std::int64_t FLGG00() { return startup_state().restart_flag; }
