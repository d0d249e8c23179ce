// filestore/allocation_accounts.cpp
//
// Allocation accounts of MD-files and CD-arrays.
#include "filestore/allocation_accounts.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "filestore/buffer_area.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/md_files.hpp"
#include "filestore/word_transfers.hpp"

namespace {

using filestore::AllocationAccount;
using filestore::dhs_blank;
using filestore::dhs_print;
using filestore::entry_word;
using filestore::fi;

// Hands out and takes back areas of words on numbered files, with one account per file kept in a
// CD-array. Requests and releases read the account into a local copy through read_account, change
// it and store it with write_account, so ALOP03 must have laid out the array first. ALWR03 and
// ALMD03 carry an account to and from a record on the file itself. Areas are half-open, from the
// start up to but not including the end. The shared error flag IERR controls the flow: while it is
// negative, most entry points return at once without doing anything.
constexpr std::int64_t kAccountArray = 10;
// Room for one file's table of free areas: the count and a start and end for each area take 2 *
// kMaxFreeAreas + 1 words, and they begin one word after the position kept in iprfi.
constexpr std::int64_t kTableWords = 2 * kMaxFreeAreas + 2;
constexpr std::int64_t kLargest = 9223372036854775807LL;

// Usage counters by file number, for MD-file and CD addresses.
struct AllocationState {
    std::map<std::int64_t, std::int64_t> md_usage;
    std::map<std::int64_t, std::int64_t> cd_usage;
};

AllocationState& alloc_state() {
    static AllocationState state;
    return state;
}

// Without room in the account array there are no accounts: read_account and write_account then
// return false and ALOP03 fails with -2.
bool accounts_available() { return filestore::cd_capacity(kAccountArray) > 0; }

// Words 1 to 10 are the header that ALOP03 writes, so file 1 has words 11 to 20 and file 3 words
// 31 to 40. The accounts end at 10 * NMDF + 10.
std::int64_t account_position(std::int64_t ifile) { return 10 * ifile + 1; }

void trace_enter(const char* routine, std::int64_t ifile, std::int64_t nw) {
    if (dhs_parameters().IPSWAL >= 2) {
        dhs_blank();
        dhs_print(std::string("     ENTERING ") + routine + " : IFILE=" + fi(ifile, 5) + " NW=" + fi(nw, 8));
    }
}

void trace_leave(const char* routine, std::int64_t value, std::int64_t ifile) {
    if (dhs_parameters().IPSWAL >= 2)
        dhs_print(std::string("     LEAVING ") + routine + " : " + routine + "=" + fi(value, 15) +
                  " IFILE=" + fi(ifile, 4));
}

void allocation_error(const char* routine, std::int64_t ifile, std::int64_t nw, bool limit_passed,
                      std::int64_t limit, bool ibyte_form) {
    DhsParameters& p = dhs_parameters();
    dhs_blank();
    dhs_print(" *** Error in DHS file area allocation.");
    dhs_print("     Allocation not possible or space not available in file" + fi(ifile, 5));
    if (limit_passed) {
        dhs_print("     Previous allocation plus the present request will exceed");
        // The limit counts words, so it is multiplied by NBYIN before the division by 2 to the
        // power 30.
        const double gigabytes = static_cast<double>(limit) * static_cast<double>(p.NBYIN) / 1073741824.0;
        dhs_print("     allocation limit" + fi(limit, 20) + " corresponding to" +
                  filestore::ff(gigabytes, 10, 2) + (ibyte_form ? "GByte file size." : "GB file size."));
        dhs_print("     Largest integer pointer is" + fi(kLargest, 20) +
                  (ibyte_form ? " on the current version." : " on the current processor."));
    }
    // The flag stays at -3 after the return, so later calls of allocate and release do nothing
    // until someone clears it.
    p.IERR = -3;
    dhs_print(std::string("     *** ERROR RETURN FROM ") + routine + " ***");
    dhs_print("     ERROR FLAG =" + fi(p.IERR, 3) + "  IFILE=" + fi(ifile, 5) + "  NW=" + fi(nw, 8));
    dhs_print("     Dump of allocation account of file" + fi(ifile, 5) + " is attempted");
    ACDU03(ifile);
}

// Allocates nwords words on MD-file ifile; the first word, 0 on failure.
std::int64_t allocate_words(const char* routine, std::int64_t ifile, std::int64_t nwords, bool ibyte_form) {
    DhsParameters& p = dhs_parameters();
    // The sign of this entry word decides: negative means write-protected and gives -319, while
    // zero ends in the allocation error -3 below.
    if (entry_word(ifile, 15) < 0) {
        dhs_print("     File is protected against writing. IFILE=" + fi(ifile, 5));
        p.IERR = -319;
        return 0;
    }
    // All changes below are made in this copy. It is stored only after a place has been found, so
    // a refused request leaves the account as it was.
    AllocationAccount a;
    if (entry_word(ifile, 15) == 0 || !filestore::read_account(ifile, a) || a.flag <= 0) {
        allocation_error(routine, ifile, nwords, false, 0, ibyte_form);
        return 0;
    }
    // Sector files hand out whole sectors.
    const std::int64_t nws = entry_word(ifile, 14);
    // The sector size is held as a negative number. With -512, a request for 700 words becomes
    // (700 + 511) / 512 * 512 = 1024.
    if (nws < 0) nwords = (nwords + (-nws) - 1) / (-nws) * (-nws);
    std::int64_t address = 0;
    // Three sources are tried in order: the area from ipsl1 to ipsl2, then the table of free
    // areas, and last the unused space from top upwards. The first is used up from its front.
    if (a.ipsl2 - a.ipsl1 >= nwords) {
        address = a.ipsl1;
        a.ipsl1 += nwords;
    } else {
        // The first area that is large enough wins, not the best fitting one.
        for (std::int64_t i = 0; i < a.n && address == 0; ++i) {
            const std::int64_t s = a.start[i], e = a.end[i];
            if (e - s < nwords) continue;
            // No address below iplu is given out from the table. An area that begins below it can
            // still serve from its tail: with the area 100 to 200, iplu 150 and a request for 30,
            // the address is 170 and 100 to 170 stays free.
            if (s >= a.iplu) {
                address = s;
                a.start[i] = s + nwords;
            } else if (e - nwords >= a.iplu) {
                address = e - nwords;
                a.end[i] = e - nwords;
            }
            // An area used up completely is set to 0, 0. Equal start and end mark an empty entry,
            // which release_words may fill again.
            if (address != 0 && a.start[i] == a.end[i]) a.start[i] = a.end[i] = 0;
        }
        if (address == 0) {
            // The request is subtracted from the limit rather than added to top, since that sum
            // could overflow when ipl2 is near the largest 64-bit value. ipl2 is one past the last
            // usable word: with ipl2 1001 and top 901, 100 words still fit and 101 do not.
            if (a.top > a.ipl2 - nwords) {
                allocation_error(routine, ifile, nwords, true, a.ipl2 - 1, ibyte_form);
                return 0;
            }
            address = a.top;
            a.top += nwords;
        }
    }
    filestore::write_account(ifile, a);
    if (p.IERR < 0) return 0;
    // The last condition keeps the warning to files with a real limit; a file without one has ipl2
    // at the largest 64-bit value.
    if (a.ipl2 - a.top < 16 * p.NWR && a.ipl2 - a.top >= 0 && a.ipl2 < kLargest / 2) {
        dhs_blank();
        dhs_print(std::string("   * WARNING from ") + routine + " *");
        dhs_print("     Remaining space in MD-file" + fi(ifile, 5) + " is small.");
        dhs_blank();
    }
    return address;
}

std::int64_t allocate(const char* routine, std::int64_t ifile, std::int64_t nw, int unit_kind) {
    DhsParameters& p = dhs_parameters();
    // A negative flag from an earlier call blocks the request, while a positive one is only a
    // notice and is cleared.
    if (p.IERR < 0) return 0;
    if (p.IERR > 0) p.IERR = 0;
    trace_enter(routine, ifile, nw);
    std::int64_t result = 0;
    // A file number or length out of range yields 0 without touching IERR, so the caller has to
    // test the result and not just the flag. Negative numbers address CD-arrays and go to IACD03.
    if (ifile == 0 || nw <= 0 || std::abs(ifile) > (ifile > 0 ? p.NMDF : p.NCDA)) {
        result = 0;
    } else if (ifile < 0) {
        result = IACD03(-ifile, nw);
    } else {
        // unit_kind 1: half-word units, 2: words, 3: integers of the file's width.
        const bool units = unit_kind == 1 || (unit_kind == 3 && MDIP02(ifile) == 1);
        // Two units share a word, so an odd request is rounded up: 5 units take 3 words. The
        // result goes back as a unit position too, so word 3 is returned as 2 * 3 - 1 = 5.
        const std::int64_t nwords = units ? (nw + 1) / 2 : nw;
        const std::int64_t w = allocate_words(routine, ifile, nwords, unit_kind == 1);
        result = w == 0 ? 0 : (units ? 2 * w - 1 : w);
    }
    trace_leave(routine, result, ifile);
    return result;
}

// Releases words [w, w + nwords) of ifile.
void release_words(const char* routine, std::int64_t ifile, std::int64_t w, std::int64_t nwords,
                   int ip_width, int nw_width) {
    DhsParameters& p = dhs_parameters();
    AllocationAccount a;
    if (!filestore::read_account(ifile, a)) return;
    const std::int64_t e = w + nwords;
    // The area must lie between ipl1 and top and, by the checks that follow, must not touch
    // anything already free. Releasing the same area twice therefore ends in the warning, with the
    // account and IERR unchanged.
    bool valid = a.flag > 0 && w >= a.ipl1 && e <= a.top && nwords > 0;
    for (std::int64_t i = 0; valid && i < a.n; ++i)
        if (a.start[i] < a.end[i] && w < a.end[i] && e > a.start[i]) valid = false;
    if (valid && a.ipsl1 < a.ipsl2 && w < a.ipsl2 && e > a.ipsl1) valid = false;
    if (!valid) {
        dhs_blank();
        dhs_print(std::string("     *** WARNING FROM ") + routine + " ***");
        dhs_print("     Attempt to release area that was not allocated." + std::string(" IFILE=") +
                  fi(ifile, 5) + " IP=" + fi(w, ip_width) + " NW=" + fi(nwords, nw_width));
        return;
    }
    // s and t grow as neighbours are absorbed, and the absorbed entries become empty. With 10 to
    // 20 and 30 to 40 free, releasing 20 to 30 leaves one area from 10 to 40, whichever entry
    // comes first.
    std::int64_t s = w, t = e;
    // Merge with neighbouring free areas.
    for (std::int64_t i = 0; i < a.n; ++i) {
        if (a.start[i] == a.end[i]) continue;
        if (a.end[i] == s) {
            s = a.start[i];
            a.start[i] = a.end[i] = 0;
        } else if (a.start[i] == t) {
            t = a.end[i];
            a.start[i] = a.end[i] = 0;
        }
    }
    // An area that reaches top is not entered in the table: top moves down to its start and the
    // space is again part of the unused end. Merging has to come first, so that a free area just
    // below goes with it.
    if (t == a.top) {
        a.top = s;
    } else {
        // An empty entry is filled before the table is made longer.
        std::int64_t slot = -1;
        for (std::int64_t i = 0; i < a.n && slot < 0; ++i)
            if (a.start[i] == a.end[i]) slot = i;
        if (slot < 0 && a.n < kMaxFreeAreas) slot = a.n++;
        if (slot >= 0) {
            a.start[slot] = s;
            a.end[slot] = t;
        } else {
            dhs_print(std::string("     *** WARNING FROM ") + routine + " ***");
            dhs_print("     Table of free areas is full; the area is not reused.");
        }
    }
    while (a.n > 0 && a.start[a.n - 1] == a.end[a.n - 1]) --a.n;
    // Empty entries at the end of the table have just been cut off; those in the middle stay as
    // slots for later releases.
    filestore::write_account(ifile, a);
    (void)p;
}

void release(const char* routine, std::int64_t ifile, std::int64_t ip, std::int64_t nw, int unit_kind,
             int ip_width, int nw_width) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    if (p.IPSWAL >= 2) {
        dhs_blank();
        dhs_print(std::string("     ENTERING ") + routine + " : IFILE=" + fi(ifile, 5) + " IP=" +
                  fi(ip, ip_width) + " NW=" + fi(nw, nw_width));
    }
    // Negative numbers down to -NCDA are CD-arrays and go to RECD03. Everything else out of range
    // gives a warning, and IERR is not changed.
    if (ifile < 1 || ifile > p.NMDF || nw <= 0 || ip < 1) {
        if (ifile < 0 && ifile >= -p.NCDA) {
            RECD03(-ifile, ip, nw);
        } else {
            dhs_print(std::string("     *** WARNING FROM ") + routine + " ***");
            dhs_print("     Attempt to release area that was not allocated.");
        }
        return;
    }
    // These two extra checks apply to releases in whole words only; the other kinds rely on the
    // checks in release_words.
    if (unit_kind == 2 && entry_word(ifile, 15) == 0) {
        dhs_print("     *** WARNING FROM REMD03 ***");
        dhs_print("     Attempt to release area on file that was not open.");
        dhs_print("     STATUS FLAG =" + fi(p.IERR, 5) + " IFILE=" + fi(ifile, 5) + " IP=" + fi(ip, 15) +
                  " NW=" + fi(nw, 10));
        return;
    }
    AllocationAccount a;
    if (unit_kind == 2 && filestore::read_account(ifile, a) && a.flag <= 0) {
        dhs_print("     *** WARNING FROM REMD03 ***");
        dhs_print("     Attempt to release area on file without allocation.");
        dhs_print("     STATUS FLAG =" + fi(p.IERR, 5) + " IFILE=" + fi(ifile, 5) + " IP=" + fi(ip, 15) +
                  " NW=" + fi(nw, 10));
        return;
    }
    const bool units = unit_kind == 1 || (unit_kind == 3 && MDIP02(ifile) == 1);
    std::int64_t w = ip, nwords = nw;
    if (units) {
        // Unit positions become the words that contain them, first and last included. The 5 units
        // at position 5 lie in words 3 to 5, so w = 3 and nwords = (5 + 5 - 2) / 2 + 1 - 3 + 1 =
        // 3, which matches what allocate took for them.
        w = (ip - 1) / 2 + 1;
        nwords = (ip + nw - 2) / 2 + 1 - w + 1;
    }
    release_words(routine, ifile, w, nwords, ip_width, nw_width);
    if (p.IPSWAL >= 2) dhs_print(std::string("     LEAVING ") + routine);
}

}  // namespace

namespace filestore {

// At least 512 words, rounded up to a multiple of nwr: 200 gives 600 and 1024 gives 1024. nwr is
// the divisor and must be positive.
std::int64_t reserved_packet_words(std::int64_t nwr) {
    const std::int64_t need = std::max<std::int64_t>(nwr, 512);
    return (need + nwr - 1) / nwr * nwr;
}

bool read_account(std::int64_t ifile, AllocationAccount& a) {
    DhsParameters& p = dhs_parameters();
    if (!accounts_available() || ifile < 1 || ifile > p.NMDF) return false;
    // The order of these ten words is shared with write_account and with the accounts ALOP03
    // writes, so a change here has to be made in all three.
    std::array<std::int64_t, 10> w{};
    NCDR01(kAccountArray, account_position(ifile), 10, w);
    if (p.IERR < 0) return false;
    a.flag = w[0];
    a.isav = w[1];
    a.ipsl1 = w[2];
    a.ipsl2 = w[3];
    a.ipl1 = w[4];
    a.ipl2 = w[5];
    a.iplu = w[6];
    a.iprfi = w[7];
    a.top = w[8];
    a.n = 0;
    // A file without a table has iprfi 0 and simply no free areas.
    if (a.iprfi > 0) {
        std::array<std::int64_t, kTableWords> t{};
        NCDR01(kAccountArray, a.iprfi + 1, kTableWords - 1, std::span<std::int64_t>(t.data(), kTableWords - 1));
        if (p.IERR < 0) return false;
        // The stored count is forced into range before it is used as a loop bound over the start
        // and end arrays.
        a.n = std::clamp<std::int64_t>(t[0], 0, kMaxFreeAreas);
        for (std::int64_t i = 0; i < a.n; ++i) {
            a.start[i] = t[static_cast<std::size_t>(1 + 2 * i)];
            a.end[i] = t[static_cast<std::size_t>(2 + 2 * i)];
        }
    }
    return true;
}

bool write_account(std::int64_t ifile, const AllocationAccount& a) {
    DhsParameters& p = dhs_parameters();
    if (!accounts_available() || ifile < 1 || ifile > p.NMDF) return false;
    const std::array<std::int64_t, 10> w{a.flag, a.isav, a.ipsl1, a.ipsl2, a.ipl1,
                                         a.ipl2, a.iplu, a.iprfi, a.top, 0};
    NCDW01(kAccountArray, account_position(ifile), 10, w);
    // The whole table is written each time, with zeros behind the last entry, so nothing of a
    // longer earlier table remains.
    if (a.iprfi > 0) {
        std::array<std::int64_t, kTableWords> t{};
        t[0] = a.n;
        for (std::int64_t i = 0; i < a.n; ++i) {
            t[static_cast<std::size_t>(1 + 2 * i)] = a.start[i];
            t[static_cast<std::size_t>(2 + 2 * i)] = a.end[i];
        }
        NCDW01(kAccountArray, a.iprfi + 1, kTableWords - 1, std::span<const std::int64_t>(t.data(), kTableWords - 1));
    }
    return p.IERR >= 0;
}

// Starts the account afresh but keeps the flag and the table position, which belong to the layout
// made by ALOP03. The new account goes through write_account, so the stored free areas are
// replaced as well.
void reset_account(std::int64_t ifile, std::int64_t first_free, std::int64_t limit) {
    AllocationAccount a;
    if (!read_account(ifile, a)) return;
    AllocationAccount fresh;
    fresh.flag = a.flag;
    fresh.iprfi = a.iprfi;
    fresh.ipl1 = first_free;
    fresh.iplu = first_free;
    fresh.top = first_free;
    // limit is the last usable word and ipl2 the one after it; the largest 64-bit value is kept as
    // it is because adding 1 would overflow.
    fresh.ipl2 = limit >= kLargest ? kLargest : limit + 1;
    write_account(ifile, fresh);
}

void reset_allocation() { alloc_state() = AllocationState{}; }

// The size needed when every file has a table of free areas, which is the most that the capacity
// check in ALOP03 can ask for. With 2 files and 20 arrays it is 31 + 2 * kTableWords + 19.
std::int64_t account_array_words(std::int64_t nmdf, std::int64_t ncda) {
    nmdf = std::max<std::int64_t>(nmdf, 0);
    return 10 * nmdf + 11 + nmdf * kTableWords + std::max<std::int64_t>(ncda, 0) - 1;
}

}  // namespace filestore

// Lays out the account array from the front: the header, ten words for each file, a table for each
// file with a positive mdtab entry, and one pointer for each CD-array.
void ALOP03(std::int64_t nwr, std::span<const std::int64_t> mdtab, std::span<const std::int64_t> work) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    if (!accounts_available()) {
        p.IERR = -2;
        dhs_print("     *** ERROR RETURN FROM ALOP03 ***");
        dhs_print("     ERROR FLAG =" + fi(p.IERR, 3));
        return;
    }
    const std::int64_t nmdf = p.NMDF;
    std::int64_t tables = 10 * nmdf + 11;
    // The files with a table are counted before anything is written, because the place of the
    // pointers and the capacity check depend on their number.
    std::int64_t nalloc = 0;
    for (std::int64_t f = 1; f <= nmdf; ++f)
        if (f <= static_cast<std::int64_t>(mdtab.size()) && mdtab[static_cast<std::size_t>(f - 1)] > 0) ++nalloc;
    const std::int64_t pointer_table = tables + nalloc * kTableWords;
    if (pointer_table + p.NCDA - 1 > filestore::cd_capacity(kAccountArray)) {
        p.IERR = -3;
        dhs_print("     *** ERROR RETURN FROM ALOP03 ***");
        dhs_print("     ERROR FLAG =" + fi(p.IERR, 3));
        return;
    }
    std::array<std::int64_t, 10> header{nmdf, 11, nwr, 0, 0, 0, 0, 0, 0, pointer_table};
    NCDW01(kAccountArray, 1, 10, header);
    // The first words of every file are kept out of allocation; with nwr 512 the first free word
    // is 513.
    const std::int64_t first_free = filestore::reserved_packet_words(nwr) + 1;
    for (std::int64_t f = 1; f <= nmdf; ++f) {
        const bool allocation = f <= static_cast<std::int64_t>(mdtab.size()) && mdtab[static_cast<std::size_t>(f - 1)] > 0;
        // work gives the last usable word of each file; a missing or zero entry means no limit.
        const std::int64_t largest = f <= static_cast<std::int64_t>(work.size()) ? work[static_cast<std::size_t>(f - 1)] : 0;
        std::array<std::int64_t, 10> acc{allocation ? 1 : 0, 0, 0, 0, first_free,
                                         largest > 0 ? largest + 1 : kLargest, first_free,
                                         allocation ? tables : 0, first_free, 0};
        NCDW01(kAccountArray, account_position(f), 10, acc);
        if (allocation) {
            // A count of zero makes the table empty. It goes to tables + 1, the word where
            // read_account looks for it.
            const std::int64_t zero = 0;
            NCDW01(kAccountArray, tables + 1, 1, std::span<const std::int64_t>(&zero, 1));
            tables += kTableWords;
        }
        if (p.IPSWAL >= 0) dhs_print("     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO." + fi(f, 4));
    }
    std::vector<std::int64_t> ones(static_cast<std::size_t>(std::max<std::int64_t>(p.NCDA, 0)), 1);
    if (!ones.empty()) NCDW01(kAccountArray, pointer_table, p.NCDA, ones);
    // The account array holds the accounts themselves: its pointer starts after them.
    const std::int64_t own = pointer_table + p.NCDA;
    // This replaces the 1 just written for the account array's own entry, so it must follow the
    // filling of the pointers.
    NCDW01(kAccountArray, pointer_table + kAccountArray - 1, 1, std::span<const std::int64_t>(&own, 1));
    if (p.IPSWAL >= 0) dhs_print("     ALLOCATION ACCOUNT OPENED FOR" + fi(p.NCDA, 4) + " CD-ARRAYS");
    if (p.IERR < 0) {
        dhs_print("     *** ERROR RETURN FROM ALOP03 ***");
        dhs_print("     ERROR FLAG =" + fi(p.IERR, 3));
    }
}

void ALRE03(std::int64_t /*nwr*/, std::span<const std::int64_t> /*mdtab*/, std::span<const std::int64_t> /*work*/) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    for (std::int64_t f = 1; f <= p.NMDF; ++f) {
        filestore::AllocationAccount a;
        // The first account that cannot be read ends the loop; the files before it are already
        // modified.
        if (!filestore::read_account(f, a)) {
            dhs_print("     *** ERROR RETURN FROM ALRE03 ***");
            dhs_print("     ERROR FLAG =" + fi(p.IERR, 3));
            return;
        }
        a.isav = 1;
        filestore::write_account(f, a);
        if (p.IPSWAL >= 0) dhs_print("     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO." + fi(f, 4));
    }
}

std::int64_t IAMS03(std::int64_t ifile, std::int64_t nw) { return allocate("IAMS03", ifile, nw, 1); }
std::int64_t IAMD03(std::int64_t ifile, std::int64_t nw) { return allocate("IAMD03", ifile, nw, 2); }
std::int64_t IAMI03(std::int64_t ifile, std::int64_t nw) { return allocate("IAMI03", ifile, nw, 3); }

// The last two arguments only set the print widths of position and length in the messages.
void REMI03(std::int64_t ifile, std::int64_t ip, std::int64_t nw) { release("REMI03", ifile, ip, nw, 3, 5, 5); }
void REMS03(std::int64_t ifile, std::int64_t ip, std::int64_t nw) { release("REMS03", ifile, ip, nw, 1, 15, 10); }
void REMD03(std::int64_t ifile, std::int64_t ip, std::int64_t nw) { release("REMD03", ifile, ip, nw, 2, 15, 10); }

// Moves len from the counter of file a to that of file b, where 0 stands for no file: a = 0 only
// adds to b and b = 0 only subtracts from a. With a equal to b nothing would change, hence the
// early return.
void ACNT03(std::int64_t a, std::int64_t b, std::int64_t len) {
    if (a == b) return;
    AllocationState& s = alloc_state();
    if (a != 0) s.md_usage[a] -= len;
    if (b != 0) s.md_usage[b] += len;
}

void MDCI02(std::int64_t ifile, std::int64_t ip, std::int64_t nw, std::int64_t i) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0 || nw <= 0) return;
    std::array<std::int64_t, 1024> chunk;
    chunk.fill(i);
    std::int64_t ipt = ip;
    // The value goes out in blocks of at most 1024, so 2500 integers are written as 1024, 1024 and
    // 452. An error flag raised by a write ends the loop early.
    while (nw > 0 && p.IERR >= 0) {
        const std::int64_t n = std::min<std::int64_t>(nw, 1024);
        MAWI02(ifile, ipt, n, std::span<const std::int64_t>(chunk.data(), static_cast<std::size_t>(n)));
        nw -= n;
    }
}

void ACDU03(std::int64_t ifile) {
    DhsParameters& p = dhs_parameters();
    dhs_print("     Dump of allocation account of file" + fi(ifile, 3));
    if (p.IERR < 0) {
        dhs_print("     Dump is prohibited by the error flag");
        return;
    }
    filestore::AllocationAccount a;
    if (!filestore::read_account(ifile, a) || a.flag <= 0) {
        dhs_print("     This is a Non-Allocation file");
        return;
    }
    dhs_print("     Main parameters:" + std::string(" ISAV=") + fi(a.isav, 6) + " IPSL1=" + fi(a.ipsl1, 15) +
              " IPSL2=" + fi(a.ipsl2, 15));
    dhs_print("      IPL1 =" + fi(a.ipl1, 15) + " IPL2 =" + fi(a.ipl2, 15));
    dhs_print("      IPLU=" + fi(a.iplu, 6) + " IPRFI=" + fi(a.iprfi, 12));
    dhs_print("     Internal free areas:   START      LENGTH    DISTANCE");
    std::int64_t total = 0, empty = 0, shown = 0;
    if (a.ipsl2 > a.ipsl1) {
        // The area from ipsl1 to ipsl2 is listed first, with distance 0. For the table entries the
        // distance runs from the end of the area to top: 100 to 150 with top at 400 shows length
        // 50 and distance 250.
        dhs_print("     " + fi(a.ipsl1, 15) + fi(a.ipsl2 - a.ipsl1, 12) + fi(0, 12));
        total += a.ipsl2 - a.ipsl1;
        ++shown;
    }
    for (std::int64_t i = 0; i < a.n; ++i) {
        // Empty entries are counted but not listed, so the last line tells how many slots within
        // the table can be filled again.
        if (a.start[i] == a.end[i]) {
            ++empty;
            continue;
        }
        dhs_print("     " + fi(a.start[i], 15) + fi(a.end[i] - a.start[i], 12) + fi(a.top - a.end[i], 12));
        total += a.end[i] - a.start[i];
        ++shown;
    }
    if (shown == 0) dhs_print("     None");
    dhs_print("     Internal free areas total length:" + fi(total, 10) + " Number of empty entries" + fi(empty, 6));
}

namespace {

// Positions of a width-1 file are kept in half-word form on the file (word w as
// 2w - 1). A value of the file whose word position cannot be formed (the largest
// 64-bit value, one past which the conversion would overflow) is no position.
std::int64_t to_file(std::int64_t w, bool half) { return half && w > 0 ? 2 * w - 1 : w; }
// The inverse of to_file: word 3 is stored as 5 and (5 + 1) / 2 gives 3 again. Zero and negative
// values pass unchanged, so the range checks of the caller still see them.
std::optional<std::int64_t> from_file(std::int64_t u, bool half) {
    if (!half || u <= 0) return u;
    if (u == kLargest) return std::nullopt;
    return (u + 1) / 2;
}

}  // namespace

void ALWR03(std::int64_t ifile, std::int64_t& ipt) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    filestore::AllocationAccount a;
    if (!filestore::read_account(ifile, a)) {
        // Without accounts the record still describes a valid, fresh file.
        a.ipl1 = a.iplu = a.top = filestore::reserved_packet_words(p.NWR) + 1;
        a.ipl2 = kLargest;
    }
    const bool half = MDIP02(ifile) == 1;
    std::array<std::int64_t, 8 + 2 * kMaxFreeAreas> v{};
    v[0] = a.isav;
    v[1] = to_file(a.ipsl1, half);
    v[2] = to_file(a.ipsl2, half);
    v[3] = to_file(a.ipl1, half);
    // The limit is stored without conversion, and ALMD03 reads it back the same way, because
    // doubling the largest 64-bit value would overflow.
    v[4] = a.ipl2;
    v[5] = to_file(a.iplu, half);
    v[6] = to_file(a.top, half);
    v[7] = a.n;
    for (std::int64_t i = 0; i < a.n; ++i) {
        v[static_cast<std::size_t>(8 + 2 * i)] = to_file(a.start[i], half);
        v[static_cast<std::size_t>(9 + 2 * i)] = to_file(a.end[i], half);
    }
    std::array<std::int32_t, filestore::kAllocateCount> units{};
    // The count comes first and each 64-bit value then takes two units, so value i starts at unit
    // 1 + 2 * i. ALMD03 uses the same indexing.
    units[0] = static_cast<std::int32_t>(filestore::kAllocateCount);
    for (std::size_t i = 0; i < v.size(); ++i) filestore::put_long(&units[1 + 2 * i], v[i]);
    filestore::write_name_item(ifile, ipt, "ALLOCATE");
    filestore::write_units(ifile, ipt, units);
}

void ALMD03(std::int64_t ifile, std::int64_t /*nws*/, std::int64_t ialloc, std::int64_t limit,
            std::string_view status, std::int64_t& ipt) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    // Trailing blanks are cut before the comparison. For an all-blank status the search finds
    // nothing, the length wraps to 0 and the keyword is empty.
    const std::string_view st = status.substr(0, status.find_last_not_of(' ') + 1);
    if (st == "SCRATCH" || st == "UNKNOWN" || st == "EMPTY") {
        if (ialloc > 0) {
            filestore::AllocationAccount a;
            if (filestore::read_account(ifile, a) && a.flag <= 0) {
                // The flag has to be stored before reset_account runs, because that routine reads
                // the account again and carries over the flag it finds there.
                a.flag = 1;
                filestore::write_account(ifile, a);
            }
        }
        filestore::reset_account(ifile, filestore::reserved_packet_words(p.NWR) + 1, limit);
        ALWR03(ifile, ipt);
        if (p.IPSWAL >= 0) dhs_print("     MD-FILE" + fi(ifile, 5) + " ALLOCATION ACCOUNT OPENED");
        return;
    }
    if (st == "ALLOCATE" || st == "RESTART") {
        // ipt points after the record's name item: the count and the values follow.
        std::array<std::int32_t, filestore::kAllocateCount> units{};
        // Reading moves this copy; ipt itself is advanced only once the record is accepted, so a
        // refused record leaves the caller's position unchanged.
        std::int64_t at = ipt;
        MARS02(ifile, at, 1, std::span<std::int32_t>(units.data(), 1));
        if (p.IERR < 0) return;
        // The count is checked before the rest is read, since a record of another size would put
        // every value in the wrong place.
        if (units[0] != filestore::kAllocateCount) {
            p.IERR = -8;
            dhs_print("     Error in file control information.");
            dhs_print("     *** ERROR RETURN FROM ALMD03 ***");
            dhs_print("     ERROR FLAG =" + fi(p.IERR, 5));
            return;
        }
        MARS02(ifile, at, filestore::kAllocateCount - 1, std::span<std::int32_t>(units.data() + 1, filestore::kAllocateCount - 1));
        if (p.IERR < 0) return;
        const bool half = MDIP02(ifile) == 1;
        filestore::AllocationAccount a;
        // Reading the existing account first keeps the flag and the table position, which are not
        // part of the record.
        filestore::read_account(ifile, a);
        auto value = [&](std::size_t i) { return filestore::get_long(&units[1 + 2 * i]); };
        // Every position is refused before it is used when it cannot be one.
        bool valid = true;
        // A value that is no position clears valid and gives 0, so the assignments below can all
        // run before the one check after them.
        auto position = [&](std::size_t i) {
            const std::optional<std::int64_t> w = from_file(value(i), half);
            valid = valid && w.has_value();
            return w.value_or(0);
        };
        a.isav = value(0);
        a.ipsl1 = position(1);
        a.ipsl2 = position(2);
        a.ipl1 = position(3);
        a.ipl2 = value(4);
        a.iplu = position(5);
        a.top = position(6);
        a.n = value(7);
        // The count is tested here, before the loop uses it to index start and end. top may equal
        // ipl2, which means a full file.
        valid = valid && a.n >= 0 && a.n <= kMaxFreeAreas && a.ipl1 >= 1 && a.top >= a.ipl1 && a.ipl2 >= a.top &&
                a.ipsl1 <= a.ipsl2 && a.iplu >= 1;
        for (std::int64_t i = 0; valid && i < a.n; ++i) {
            a.start[i] = position(static_cast<std::size_t>(8 + 2 * i));
            a.end[i] = position(static_cast<std::size_t>(9 + 2 * i));
            // An entry with equal start and end is an empty slot and is exempt from the range
            // check; any other must lie between ipl1 and top. The first bad entry stops the loop.
            if (valid && (a.start[i] > a.end[i] ||
                          (a.start[i] != a.end[i] && (a.start[i] < a.ipl1 || a.end[i] > a.top))))
                valid = false;
        }
        if (!valid) {
            p.IERR = -8;
            dhs_print("     Error in file control information.");
            dhs_print("     *** ERROR RETURN FROM ALMD03 ***");
            dhs_print("     ERROR FLAG =" + fi(p.IERR, 5));
            return;
        }
        // A positive ialloc switches allocation on; otherwise the flag keeps the value read from
        // the existing account.
        if (ialloc > 0) a.flag = 1;
        filestore::write_account(ifile, a);
        ipt = at;
        if (p.IPSWAL >= 0) dhs_print("     MD-FILE" + fi(ifile, 5) + " ALLOCATION ACCOUNT MODIFIED");
        return;
    }
    // An unknown keyword only prints this message: IERR, the account and ipt stay as they were.
    dhs_print("     UNKNOWN FILE STATUS KEYWORD:" + std::string(status));
}
