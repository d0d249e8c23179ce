// filestore/md_files.cpp
//
// MD-file open and close, the control packet and the file-table queries.
#include "filestore/md_files.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <set>
#include <vector>

#include "filestore/allocation_accounts.hpp"
#include "filestore/buffer_area.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/file_catalogue.hpp"
#include "filestore/page_cache.hpp"
#include "filestore/word_transfers.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using filestore::dhs_blank;
using filestore::dhs_print;
using filestore::entry_word;
using filestore::fi;

// File numbers are taken modulo this value before use, so 1073741827 addresses file 3. A negative
// number stays negative and fails the range checks.
constexpr std::int64_t kFileNumberModulus = 1073741824;  // 2^30
constexpr std::int64_t kMaxPacketRecords = 10000;         // bound of every packet walk
constexpr std::int64_t kMaxRecordUnits = 1000000;         // largest count of one record

// State of the MD-file level.
struct MdFileState {
    // CLOS02 has no argument and finds its file here. The value is 0 outside that one call, which
    // makes CLOS02 a no-op for other callers.
    std::int64_t closing_file = 0;  // the file MACL02 is closing (for CLOS02)
    // Only these files get update_packet at close. Direct files and files opened without control
    // records are not entered.
    std::set<std::int64_t> with_packet;  // open files whose control packet is in place
};

MdFileState& md_state() {
    static MdFileState state;
    return state;
}

void error_tail(const char* routine, std::int64_t code) {
    dhs_blank(3);
    dhs_print(std::string("     *** ERROR RETURN FROM ") + routine + " ***");
    dhs_print("     ERROR FLAG =" + fi(code, 5));
}

void set_status(std::span<char> status, std::string_view text) { services::copy_padded(status, text); }

std::string trimmed(std::string_view text) { return std::string(services::trim_trailing(text)); }

// Packs up to four characters into one 32-bit unit in memory order and fills with blanks, so "AB"
// is stored as "AB" and two blanks.
std::int32_t chars_unit(std::string_view four) {
    char c[4] = {' ', ' ', ' ', ' '};
    std::memcpy(c, four.data(), std::min<std::size_t>(4, four.size()));
    std::int32_t u;
    std::memcpy(&u, c, 4);
    return u;
}

// Clears words 11 to 19 of the entry and leaves an empty buffer chain.
void clear_entry(std::int64_t ifile) {
    // Words 1 to 10 are left alone: the unit number in word 3 must survive for the next MAOP02.
    // Word 15 at 0 marks the file closed.
    for (std::int64_t w = 11; w <= 19; ++w) entry_word(ifile, w) = 0;
    entry_word(ifile, 17) = filestore::kLfte * ifile;
    entry_word(ifile, 18) = filestore::kLfte * ifile;
}

// A record read during a walk: its name, the unit of its count and the count.
struct RecordHead {
    std::string name;
    std::int64_t start = 0;  // unit of the name item
    std::int64_t count_at = 0;
    std::int64_t count = 0;
};

// Reads the name item and the count behind it, moving ipt along. The count includes its own unit,
// so the next record starts at count_at + count and a count of 1 means an empty body.
bool read_head(std::int64_t ifile, std::int64_t& ipt, RecordHead& head) {
    DhsParameters& p = dhs_parameters();
    head.start = ipt;
    if (!filestore::read_name_item(ifile, ipt, head.name)) return false;
    head.count_at = ipt;
    std::int32_t c = 0;
    MARS02(ifile, ipt, 1, std::span<std::int32_t>(&c, 1));
    if (p.IERR < 0) return false;
    // A count below 1 could send the walk backwards and a huge one far outside the packet, so both
    // end it with -204.
    if (c < 1 || c > kMaxRecordUnits) {
        p.IERR = -204;
        dhs_print("     *** Control record " + head.name + " has a bad length:" + fi(c, 10));
        error_tail("MAOP02", p.IERR);
        return false;
    }
    head.count = c;
    return true;
}

// Names accepted for the head record. write_packet writes "VEBLAN", "SCRATCH" or "UNKNOWN" there,
// and "EMPTY" is accepted on reading as well.
bool is_first_record(const std::string& name) {
    return name == "VEBLAN" || name == "SCRATCH" || name == "UNKNOWN" || name == "EMPTY";
}

// Target of an IEXT record (a unit address), 0 when it holds none.
std::int64_t iext_target(std::int64_t ifile, const RecordHead& head) {
    std::array<std::int32_t, 2> u{};
    std::int64_t at = head.count_at + 1;
    // The address takes one unit or two, depending on how long the record is. Two units form a
    // 64-bit value with the low half first, and further units are ignored.
    const std::int64_t n = std::min<std::int64_t>(head.count - 1, 2);
    if (n <= 0) return 0;
    MARS02(ifile, at, n, std::span<std::int32_t>(u.data(), static_cast<std::size_t>(n)));
    if (dhs_parameters().IERR < 0) return 0;
    return n == 2 ? filestore::get_long(u.data()) : u[0];
}

// Walks the control packet of an existing file.
bool read_packet(std::int64_t ifile, std::int64_t ialloc, const std::string& stat, std::span<char> status) {
    DhsParameters& p = dhs_parameters();
    // The packet starts at unit 1 of the file. Addresses in it count 32-bit units, while the
    // lengths in the table entry count 8-byte words, hence the halving below.
    std::int64_t ipt = 1;
    std::set<std::int64_t> visited;
    // Remembered until the walk has ended, because a RESULTS record further on must not replace
    // the status "EMPTY".
    bool empty = false;
    bool have_account = false;
    const std::int64_t k_default = entry_word(ifile, 13) % 1000;
    for (std::int64_t n = 0;; ++n) {
        if (n >= kMaxPacketRecords) {
            p.IERR = -204;
            dhs_print("     *** Control records of the file are linked in a loop.");
            error_tail("MAOP02", p.IERR);
            return false;
        }
        RecordHead head;
        if (!read_head(ifile, ipt, head)) return false;
        // The step relies on the stored count and not on how much of the body was read. A head
        // record "VEBLAN" takes units 1 to 3 for its name, so with a count of 7 at unit 4 the next
        // record starts at unit 11.
        const std::int64_t next = head.count_at + head.count;
        // Only the first record is taken as the head. A later record with one of these names is
        // stepped over.
        if (is_first_record(head.name) && n == 0) {
            // The bound also protects the body array: at most 9 units follow the count, and the
            // array has 10.
            if (head.count > 10) {
                p.IERR = -204;
                dhs_print("     *** Integer data type in file:" + fi(head.count, 6) +
                          " cannot be processed by this library version.");
                error_tail("MAOP02", p.IERR);
                return false;
            }
            std::array<std::int32_t, 10> body{};
            std::int64_t at = head.count_at + 1;
            if (head.count > 1) MARS02(ifile, at, head.count - 1, std::span<std::int32_t>(body.data(), static_cast<std::size_t>(head.count - 1)));
            if (p.IERR < 0) return false;
            std::int64_t width = 0;
            // MAOP02 has set word 19 to one page beforehand. That value stands when the head
            // record carries no usable end.
            std::int64_t end = entry_word(ifile, 19);
            if (head.count == 3) {
                width = 1;
                // The short layout gives the end in 32-bit units, rounded up to words here: 1025
                // units are 513 words.
                end = (static_cast<std::int64_t>(body[0]) + 1) / 2;
            } else if (head.count >= 4) {
                width = body[2];
                if (width == 2) {
                    // Width 2 keeps the end as a 64-bit word count in the fourth and fifth body
                    // units. A record too short for it gets width 0 and keeps the end set before
                    // the walk.
                    if (head.count >= 6) end = filestore::get_long(&body[3]);
                    else width = 0;
                } else if (width == 1) {
                    end = (static_cast<std::int64_t>(body[0]) + 1) / 2;
                } else {
                    p.IERR = -204;
                    set_status(status, "ERROR");
                    error_tail("MAOP02", p.IERR);
                    dhs_print("     *** Integer data type in file:" + fi(width, 6) +
                              " cannot be processed by this library version.");
                    return false;
                }
            }
            // The limit is compared by its absolute value, since word 15 is negative for a file
            // open only for reading.
            if (end < 0 || end > std::abs(entry_word(ifile, 15))) {
                p.IERR = -8;
                dhs_print("     Error in file control information.");
                error_tail("MAOP02", p.IERR);
                return false;
            }
            // The value must stay below 1000 because word 13 packs two numbers. Width 2 with k 1
            // is stored as 2001, which MDIP02 splits into 2 and MDPR02 into 1. An unusable k falls
            // back to the entry's own value, then to 1.
            const std::int64_t k = head.count >= 3 && body[1] > 0 && body[1] < 1000 ? body[1] : (k_default > 0 ? k_default : 1);
            entry_word(ifile, 13) = 1000 * width + k;
            entry_word(ifile, 19) = end;
            // An old file counts as empty when its data ends within the head record or within the
            // first page. With next at unit 11 the first limit is word 6.
            if (stat == "OLD" && (end <= (next + 1) / 2 || end <= p.NWR)) empty = true;
        } else if (head.name == "RESULTS") {
            if (p.IPSWMD >= 0) dhs_print("     MD-FILE" + fi(ifile, 5) + " Is Veblan direct access Results file.");
            if (!empty) set_status(status, "RESULTS");
        } else if (head.name == "EXTEND") {
            std::array<std::int32_t, 2> u{};
            std::int64_t at = head.count_at + 1;
            const std::int64_t nu = std::min<std::int64_t>(head.count - 1, 2);
            if (nu > 0) MARS02(ifile, at, nu, std::span<std::int32_t>(u.data(), static_cast<std::size_t>(nu)));
            if (p.IERR < 0) return false;
            const std::int64_t limit = nu == 2 ? filestore::get_long(u.data()) : u[0];
            // The record's limit replaces the physical length but keeps the sign that marks
            // reading only. A limit of 0 or less is ignored. An ALLOCATE record further on is
            // handed the new limit.
            if (limit > 0) entry_word(ifile, 15) = stat == "READ" || entry_word(ifile, 15) < 0 ? -limit : limit;
        } else if (head.name == "IEXT") {
            const std::int64_t target = iext_target(ifile, head);
            if (p.IERR < 0) return false;
            // Each target may be followed once. A repeated address would make the walk circle, and
            // one below 1 lies outside the file.
            if (target < 1 || !visited.insert(target).second) {
                p.IERR = -204;
                dhs_print("     *** Control record IEXT holds a bad address:" + fi(target, 15));
                error_tail("MAOP02", p.IERR);
                return false;
            }
            // The walk goes on at the target, so the step to next at the end of the loop must be
            // skipped.
            ipt = target;
            continue;
        } else if (head.name == "ALLOCATE") {
            // A record of another layout is stepped over: the account is then rebuilt
            // from the end of the written data.
            if (ialloc > 0 && head.count == filestore::kAllocateCount) {
                // ALMD03 gets the position of the count, behind the name, while ALWR03 in
                // update_packet gets the start of the name.
                std::int64_t at = head.count_at;
                ALMD03(ifile, entry_word(ifile, 14), ialloc, std::abs(entry_word(ifile, 15)),
                       stat == "RESTART" ? "RESTART" : "ALLOCATE", at);
                if (p.IERR < 0) return false;
                have_account = true;
            }
        } else if (head.name == "IEND") {
            break;
        }
        ipt = next;
    }
    if (!have_account) {
        // Free space starts behind the reserved packet area or behind the written data, whichever
        // ends later. An end of 3000 words above the reserved area gives 3001.
        const std::int64_t first_free = std::max(filestore::reserved_packet_words(p.NWR), entry_word(ifile, 19)) + 1;
        filestore::reset_account(ifile, first_free, std::abs(entry_word(ifile, 15)));
    }
    if (empty) set_status(status, "EMPTY");
    return true;
}

// Writes a fresh packet headed by first (the status or "VEBLAN").
void write_packet(std::int64_t ifile, std::int64_t ialloc, std::string_view first, std::string_view name) {
    DhsParameters& p = dhs_parameters();
    // New packets are written with width 2. The lower three digits are kept, so 1 becomes 2001.
    entry_word(ifile, 13) = entry_word(ifile, 13) % 1000 + 2000;
    const std::int64_t k = entry_word(ifile, 13) % 1000;
    std::int64_t ipt = 1;
    // The layout read_packet expects: count, end in units, k, width, then the 64-bit end and one
    // more unit. Both ends are 0 until update_packet fills them in at close.
    std::array<std::int32_t, 7> veblan{7, 0, static_cast<std::int32_t>(k), 2, 0, 0, 0};
    filestore::write_name_item(ifile, ipt, first);
    filestore::write_units(ifile, ipt, veblan);
    // FILENAME: the count, then a text item of the name (at most 80 characters).
    const std::string_view text = services::trim_trailing(name).substr(0, std::min<std::size_t>(80, services::trim_trailing(name).size()));
    // One header unit plus the characters rounded up to whole units. A name of 10 characters takes
    // 1 + 3 = 4 units, its header is 256 * 10 + 4 = 2564, and the record count is 5.
    const std::int64_t text_units = 1 + (static_cast<std::int64_t>(text.size()) + 3) / 4;
    std::vector<std::int32_t> fn;
    fn.push_back(static_cast<std::int32_t>(1 + text_units));
    fn.push_back(static_cast<std::int32_t>(256 * text.size() + text_units));
    for (std::size_t i = 0; i < text.size(); i += 4) fn.push_back(chars_unit(text.substr(i, 4)));
    filestore::write_name_item(ifile, ipt, "FILENAME");
    filestore::write_units(ifile, ipt, fn);
    if (ialloc > 0) {
        // ALMD03 moves ipt past what it writes, so IEND follows directly. A NEW file is passed on
        // as "EMPTY", the other two under their own status.
        ALMD03(ifile, entry_word(ifile, 14), ialloc, std::abs(entry_word(ifile, 15)),
               first == "VEBLAN" ? "EMPTY" : first, ipt);
    } else {
        filestore::reset_account(ifile, filestore::reserved_packet_words(p.NWR) + 1, std::abs(entry_word(ifile, 15)));
    }
    // Both walks stop at IEND, so it has to be the last record written.
    filestore::write_name_item(ifile, ipt, "IEND");
    const std::array<std::int32_t, 5> iend{5, 0, 0, 0, 0};
    filestore::write_units(ifile, ipt, iend);
}

// Brings the packet of a writable file up to date before it is closed.
void update_packet(std::int64_t ifile) {
    DhsParameters& p = dhs_parameters();
    std::int64_t ipt = 1;
    std::set<std::int64_t> visited;
    // Walks the records as read_packet does, but rewrites fields in place. Writes go through the
    // copy at, so that ipt still marks the record and the step to next holds.
    for (std::int64_t n = 0; n < kMaxPacketRecords && p.IERR >= 0; ++n) {
        RecordHead head;
        if (!read_head(ifile, ipt, head)) return;
        const std::int64_t next = head.count_at + head.count;
        if (n == 0 && is_first_record(head.name)) {
            const std::int64_t end = entry_word(ifile, 19);
            // The end in 32-bit units, held at the largest 32-bit value: 3000 words give 6000, and
            // from 1073741824 words on the limit applies. The 64-bit field below then carries the
            // exact end.
            const std::int32_t half = static_cast<std::int32_t>(std::min<std::int64_t>(2 * end, INT32_MAX));
            std::int64_t at = head.count_at + 1;
            if (head.count >= 2) filestore::write_units(ifile, at, std::span<const std::int32_t>(&half, 1));
            if (MDIP02(ifile) == 2 && head.count >= 6) {
                std::array<std::int32_t, 2> u{};
                filestore::put_long(u.data(), end);
                // Four units past the count is the body unit read_packet takes the 64-bit end
                // from.
                at = head.count_at + 4;
                filestore::write_units(ifile, at, u);
            }
        } else if (head.name == "ALLOCATE" && head.count == filestore::kAllocateCount) {
            std::int64_t at = head.start;
            ALWR03(ifile, at);
        } else if (head.name == "IEXT") {
            const std::int64_t target = iext_target(ifile, head);
            // A bad address ends the update without an error, so the file is still closed.
            if (target < 1 || !visited.insert(target).second) return;
            ipt = target;
            continue;
        } else if (head.name == "IEND") {
            return;
        }
        ipt = next;
    }
}

// Returns null for a status without a text of its own, and the caller then prints only the number.
const char* open_failure_text(std::int64_t st) {
    switch (st) {
        case -7: return "     File space not available.";
        case -10: return "     File locked by another user.";
        case -11: return "     File not found.";
        case -12: return "     File already exist.";
        case -13: return "     File could not be created.";
        case -14: return "     File name in error.";
        case -15: return "     File protection violation.";
        case -16: return "     File rename failed.";
        case -17: return "     File name too long.";
        case -18: return "     File is protected or read only.";
        default: return nullptr;
    }
}

// Closes the unit of a failed open and leaves the entry closed.
void abandon(std::int64_t ifile) {
    // The packet is not updated here, because the open failed. The buffers are released while the
    // unit is still open, and the entry is cleared last.
    const std::int64_t ix = filestore::kLfte * ifile;
    md_state().with_packet.erase(ifile);
    filestore::release_file_buffers(ix);
    ICLO00(ix - 18);
    clear_entry(ifile);
}

void close_one(std::int64_t ifile) {
    DhsParameters& p = dhs_parameters();
    const std::int64_t ix = filestore::kLfte * ifile;
    if (p.IPSWMD >= 2) dhs_print("     ENTERING MACL02 : IFIL=" + fi(ifile, 5));
    if (entry_word(ifile, 15) == 0) {
        // The code is positive, so it is reported without blocking later calls, which stop only on
        // a negative flag.
        p.IERR = 209;
        dhs_print("     *** MD-FILE" + fi(ifile, 5) + " IS NOT OPEN.");
        dhs_print("     NIPREA" + fi(entry_word(ifile, 13) % 1000, 6) + " MRC" + fi(entry_word(ifile, 19), 12) +
                  " KMAX" + fi(entry_word(ifile, 15), 12));
        return;
    }
    // A positive limit means the file may be written. This must come before the buffers are
    // released, since the update still writes to the file.
    if (entry_word(ifile, 15) > 0 && md_state().with_packet.count(ifile) != 0) update_packet(ifile);
    md_state().with_packet.erase(ifile);
    // Kept for the closing message, as clear_entry sets word 19 to 0.
    const std::int64_t nw = entry_word(ifile, 19);
    std::int64_t st = filestore::release_file_buffers(ix);
    if (st < 0) {
        if (st == -2) dhs_print("     *** Error writing buffer to disk. IST:" + fi(st, 6));
        // Status -255 is passed on as it is, any other failure becomes -2. The close still runs to
        // its end, so neither the unit nor the entry stays open.
        p.IERR = st == -255 ? -255 : -2;
        error_tail("MACL02", p.IERR);
    }
    md_state().closing_file = ifile;
    // CLOS02 reads the unit's index from word 16, so it has to run before the entry is cleared.
    CLOS02();
    md_state().closing_file = 0;
    ICLO00(ix - 18);
    clear_entry(ifile);
    if (p.IPSWMD >= 2) dhs_print("     LEAVING MACL02 : NW=" + fi(nw, 12));
}

}  // namespace

namespace filestore {

void reset_md_files() { md_state() = MdFileState{}; }

// Gives false for a number out of range without setting an error. Word 15 is nonzero for writable
// and read-only files alike, with opposite signs.
bool md_file_open(std::int64_t ifile) {
    ifile %= kFileNumberModulus;
    return ifile >= 1 && ifile <= dhs_parameters().NMDF && entry_word(ifile, 15) != 0;
}

// Splits a value into two units with the low half first: 4294967301, which is 2^32 + 5, becomes 5
// and 1.
void put_long(std::int32_t* units, std::int64_t value) {
    const std::uint64_t v = static_cast<std::uint64_t>(value);
    units[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xffffffffu));
    units[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32));
}

std::int64_t get_long(const std::int32_t* units) {
    // Going through the unsigned type keeps a low half with its top bit set from spreading ones
    // over the high half.
    const std::uint64_t lo = static_cast<std::uint32_t>(units[0]);
    const std::uint64_t hi = static_cast<std::uint32_t>(units[1]);
    return static_cast<std::int64_t>(lo | (hi << 32));
}

void write_units(std::int64_t ifile, std::int64_t& ipt, std::span<const std::int32_t> units) {
    MAWS02(ifile, ipt, static_cast<std::int64_t>(units.size()), units);
}

void write_name_item(std::int64_t ifile, std::int64_t& ipt, std::string_view name) {
    // Record names are 8 characters, blank-padded.
    std::string text(name.substr(0, std::min<std::size_t>(80, name.size())));
    if (text.size() < 8) text.append(8 - text.size(), ' ');
    std::string padded(text);
    if (padded.size() % 4 != 0) padded.append(4 - padded.size() % 4, ' ');
    const std::int64_t units = 1 + static_cast<std::int64_t>(padded.size()) / 4;
    std::vector<std::int32_t> u;
    // The header holds 256 times the character count plus the number of units including itself.
    // "IEND" is padded to 8 characters and takes 3 units, so its header is 2051. Padding to a
    // multiple of four is not counted as characters.
    u.push_back(static_cast<std::int32_t>(256 * text.size() + units));
    for (std::size_t i = 0; i < padded.size(); i += 4) u.push_back(chars_unit(std::string_view(padded).substr(i, 4)));
    write_units(ifile, ipt, u);
}

bool read_name_item(std::int64_t ifile, std::int64_t& ipt, std::string& name) {
    DhsParameters& p = dhs_parameters();
    std::int32_t header = 0;
    MARS02(ifile, ipt, 1, std::span<std::int32_t>(&header, 1));
    if (p.IERR < 0) return false;
    const std::int64_t units = header % 256;
    const std::int64_t chars = header / 256;
    // At most 21 units are accepted, the header and 20 units of text, which is what the array
    // below holds. The character count must also fit into the units given.
    if (header <= 0 || units < 2 || units > 21 || chars < 1 || chars > 4 * (units - 1)) {
        p.IERR = -204;
        dhs_print("     *** Control record head is not valid:" + fi(header, 12) + " at unit" + fi(ipt - 1, 12));
        error_tail("MAOP02", p.IERR);
        return false;
    }
    std::array<std::int32_t, 20> u{};
    MARS02(ifile, ipt, units - 1, std::span<std::int32_t>(u.data(), static_cast<std::size_t>(units - 1)));
    if (p.IERR < 0) return false;
    // The characters of a file in the other byte order come back reversed in each unit.
    if (md_file_swapped(ifile))
        for (std::int64_t i = 0; i < units - 1; ++i) {
            auto* c = reinterpret_cast<unsigned char*>(&u[static_cast<std::size_t>(i)]);
            std::reverse(c, c + 4);
        }
    name.assign(reinterpret_cast<const char*>(u.data()), static_cast<std::size_t>(chars));
    // Names are stored with trailing blanks, so they are trimmed before the walks compare them
    // with plain literals.
    name = trimmed(name);
    return true;
}

}  // namespace filestore

void MAOP02(std::int64_t ifile, std::int64_t& nws, std::int64_t ialloc, std::string_view name,
            std::span<char> status) {
    DhsParameters& p = dhs_parameters();
    // After an earlier error nothing is done, and status and nws keep the caller's values.
    if (p.IERR < 0) return;
    ifile %= kFileNumberModulus;
    if (ifile < 1 || ifile > p.NMDF) {
        p.IERR = -202;
        dhs_print("     *** FILE NUMBER IS WRONG" + fi(ifile, 12) + " MAXIMUM" + fi(p.NMDF, 6));
        set_status(status, "ERROR");
        error_tail("MAOP02", p.IERR);
        return;
    }
    // Taken before status is overwritten, because the same buffer carries the request in and the
    // result out.
    const std::string stat = trimmed(services::view_of(status));
    // The value handed to ICAW00 as istat. "RESTART" and "EXTEND" open the file like "OLD" and
    // differ only in later steps.
    std::int64_t mode = 0;
    if (stat == "NEW") mode = 1;
    else if (stat == "OLD" || stat == "RESTART" || stat == "EXTEND") mode = 2;
    else if (stat == "ANY" || stat == "UNKNOWN") mode = 3;
    else if (stat == "SCRATCH") mode = 5;
    else if (stat == "READ") mode = 6;
    if (mode == 0) {
        p.IERR = -207;
        dhs_print("     UNKNOWN FILE STATUS KEYWORD:" + stat);
        set_status(status, "ERROR");
        error_tail("MAOP02", p.IERR);
        return;
    }
    // An open file is refused before its entry is touched, so it stays usable. Unlike most other
    // errors here, this one leaves status unchanged.
    if (entry_word(ifile, 15) != 0) {
        p.IERR = -208;
        dhs_print("     *** File is open, IFILE:" + fi(ifile, 5));
        error_tail("MAOP02", p.IERR);
        return;
    }
    const bool direct = nws < 0;
    // A negative nws asks for a direct file with sectors of that size, and 1 stands for the page
    // size. Otherwise the sector must divide the page: with NWR 1024, 256 is accepted and 300
    // gives -206.
    std::int64_t sector = direct ? -nws : (nws == 1 ? p.NWR : nws);
    if (nws == 0 || (!direct && (sector <= 0 || p.NWR % sector != 0))) {
        p.IERR = -206;
        dhs_print("     *** NWS=" + fi(nws, 6) + " I=" + fi(ifile, 5) + " ILLEGAL FOR STANDARD VERSION ***");
        set_status(status, "ERROR");
        error_tail("MAOP02", p.IERR);
        return;
    }
    if (mode == 1) {
        // An existing file of this name is moved aside before the open. If that fails, the open is
        // not tried.
        const std::int64_t st = DAOP00(name, 1);
        if (st < 0) {
            p.IERR = -205;
            std::string line = "     RENAME failed, IER = " + fi(st, 6);
            dhs_print(line);
            set_status(status, "ERROR");
            error_tail("MAOP02", p.IERR);
            return;
        }
    }
    const std::int64_t ix = filestore::kLfte * ifile;
    const std::int64_t indu = ix - 18;
    if (entry_word(ifile, 2) == 1) ICLO00(indu);  // a unit left from the start-up
    const std::int64_t unit = std::max<std::int64_t>(entry_word(ifile, 3), 0);
    std::int64_t mxphys = 0;
    // ICAW00 returns in istat what it really opened, so the later tests use istat for the file
    // found and mode for the request.
    std::int64_t istat = mode;
    const std::int64_t st = ICAW00(indu, sector, mxphys, unit, name, istat, 2);
    if (st < 0) {
        p.IERR = st;
        if (p.IPSWMD != -1) {
            dhs_print("     *** MD-FILE" + fi(ifile, 5) + " NOT OPENED. UNIT" + fi(unit, 5) + " INDEX" +
                      fi(indu, 6) + " STATUS:" + fi(st, 6));
            dhs_print("      NAME   " + std::string(services::trim_trailing(name)));
            dhs_print("      STATUS " + stat);
            if (const char* text = open_failure_text(st)) dhs_print(text);
        }
        set_status(status, "ERROR");
        clear_entry(ifile);
        error_tail("MAOP02", p.IERR);
        return;
    }
    entry_word(ifile, 11) = -1;
    if (entry_word(ifile, 13) == 0) entry_word(ifile, 13) = p.NIPRL > 0 ? p.NIPRL : 1;
    // The sign records the kind of file, negative for direct. The same value goes back to the
    // caller in nws, so a request of 1 returns the real page size.
    entry_word(ifile, 14) = direct ? -sector : sector;
    // From here on the file counts as open, so a later failure has to go through abandon.
    entry_word(ifile, 15) = mxphys;
    entry_word(ifile, 16) = indu;
    entry_word(ifile, 17) = ix;
    entry_word(ifile, 18) = ix;
    entry_word(ifile, 19) = 0;
    if (p.IPSWMD >= 0) {
        dhs_print("     MD-FILE" + fi(ifile, 5) + " OPENED ON UNIT" + fi(unit, 4) + " WITH INDEX" + fi(indu, 4) +
                  " MAX LENGTH=" + fi(mxphys, 12) + " WORDS" + " AND BLOCKSIZE=" + fi(sector, 6));
        dhs_print("      NAME   " + std::string(services::trim_trailing(name)));
        dhs_print("      STATUS " + stat);
    }
    if (mxphys == kSequentialMaxWords) {
        p.IERR = -203;
        dhs_print("     *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
        abandon(ifile);
        set_status(status, "ERROR");
        error_tail("MAOP02", p.IERR);
        return;
    }
    // Reading only can come from the request, from what ICAW00 was able to open, or from a file in
    // the other byte order.
    const bool read_only = mode == 6 || istat == 6 || filestore::md_file_swapped(ifile);
    if (read_only) {
        // The minus sign is the mark for reading only: close_one skips the packet update, and the
        // limit itself is taken by absolute value.
        entry_word(ifile, 15) = -mxphys;
        if (stat == "OLD" || stat == "RESTART" || stat == "EXTEND") {
            MSGPUT("Only Reading is allowed from existing file ");
            MSGUSE(2);
        }
    }
    nws = entry_word(ifile, 14);
    // A direct file has no control packet. Its free space starts at word 1 when new, otherwise
    // behind the existing data, so a length of 4096 gives 4097.
    if (direct) {
        const bool fresh = mode == 1 || mode == 5 || istat == 4 || istat == 0;
        // The catalogue stores the length as a negative number while it is not known for certain,
        // hence the absolute value.
        const std::int64_t length = std::abs(filestore::word(indu));
        filestore::reset_account(ifile, fresh ? 1 : length + 1, mxphys);
        if (!fresh) entry_word(ifile, 19) = length;
        return;
    }
    bool ok = true;
    const bool has_data = istat == 3 || istat == 6;
    if (stat == "OLD" || stat == "EXTEND" || stat == "READ" || stat == "RESTART" || (stat == "ANY" && has_data)) {
        // There is nothing to read, so only the account is set up. The file is not entered in
        // with_packet, and no packet update is tried at close.
        if (istat == 0) {
            // An empty existing file holds no packet.
            filestore::reset_account(ifile, filestore::reserved_packet_words(p.NWR) + 1, mxphys);
            set_status(status, "EMPTY");
        } else {
            // A provisional end of one page, which read_packet replaces when the head record holds
            // one.
            entry_word(ifile, 19) = p.NWR;
            ok = read_packet(ifile, ialloc, stat, status);
            if (ok) md_state().with_packet.insert(ifile);
        }
    } else if (stat == "NEW") {
        write_packet(ifile, ialloc, "VEBLAN", name);
        md_state().with_packet.insert(ifile);
        set_status(status, "EMPTY");
    } else if (stat == "SCRATCH" || stat == "UNKNOWN") {
        write_packet(ifile, ialloc, stat, name);
        md_state().with_packet.insert(ifile);
        set_status(status, "EMPTY");
    } else {
        // Reached for "ANY" when the file held no data. No packet is written and status keeps the
        // caller's keyword.
        filestore::reset_account(ifile, filestore::reserved_packet_words(p.NWR) + 1, mxphys);
    }
    if (!ok || p.IERR < 0) {
        const std::int64_t code = p.IERR < 0 ? p.IERR : -204;
        // The flag is cleared while abandon runs, because routines of the store return at once on
        // a negative value, and is then put back. Code -204 stands in when the walk failed without
        // setting one.
        p.IERR = 0;
        abandon(ifile);
        p.IERR = code;
        set_status(status, "ERROR");
    }
}

void MACL02(std::int64_t ifile) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    ifile %= kFileNumberModulus;
    // File 0 closes all open MD-files and stops at the first negative error, so later files may
    // then still be open.
    if (ifile == 0) {
        // Every open MD-file.
        for (std::int64_t f = 1; f <= p.NMDF && p.IERR >= 0; ++f)
            if (entry_word(f, 15) != 0) close_one(f);
        return;
    }
    if (ifile < 1 || ifile > p.NMDF) {
        p.IERR = -201;
        dhs_print("     *** FILE NUMBER IS WRONG" + fi(ifile, 12) + " MAXIMUM" + fi(p.NMDF, 6));
        error_tail("MACL02", p.IERR);
        return;
    }
    close_one(ifile);
}

void CLOS02() {
    DhsParameters& p = dhs_parameters();
    const std::int64_t ifile = md_state().closing_file;
    if (ifile < 1 || ifile > p.NMDF) return;
    const std::int64_t indu = entry_word(ifile, 16);
    if (indu <= 0) return;
    // Transfers are already complete here, so this only settles the status word, which ICHK00 then
    // clears.
    const std::int64_t st = IWAT00(indu);
    if (st < 0) {
        p.IERR = -211;
        dhs_print("     *** Error from finish of asyncronous transfer. IST:" + fi(st, 6));
        dhs_print("     *** ERROR RETURN FROM CLOS02 ***");
        return;
    }
    ICHK00(indu);
}

namespace {

// Whether ifile numbers an MD file (1..NMDF); otherwise sets error -1 and reports it
// for the routine (with the file number when asked).
bool file_number_valid(const char* routine, std::int64_t ifile, bool with_number) {
    DhsParameters& p = dhs_parameters();
    // Entries exist only for these numbers, so the queries below call this before they read a word
    // of the table.
    if (ifile <= p.NMDF && ifile >= 1) return true;
    p.IERR = -1;
    dhs_print(std::string("     *** ERROR RETURN FROM ") + routine + " ***");
    dhs_print("     ERROR FLAG =" + fi(-1, 5) + (with_number ? " IFILE=" + fi(ifile, 6) : std::string()));
    return false;
}

}  // namespace

std::int64_t MDIP02(std::int64_t ifile) {
    if (dhs_parameters().IERR < 0 || !file_number_valid("MDIP02", ifile, false)) return 0;
    // The thousands of word 13, so 2001 gives 2. For a valid number, 0 means that no width is
    // recorded.
    return entry_word(ifile, 13) / 1000;
}

std::int64_t NWSI02(std::int64_t ifile) {
    if (dhs_parameters().IERR < 0 || !file_number_valid("NWSI02", ifile, true)) return 0;
    if (entry_word(ifile, 15) == 0) return 0;
    const std::int64_t k = entry_word(ifile, 13) % 1000;
    // The sector length divided by k and cut to a whole number, but not 0 for an open file: 512
    // with k 2 gives 256, and 2 with k 3 gives 1. Word 14 is negative for a direct file, and so is
    // the quotient.
    const std::int64_t q = k != 0 ? entry_word(ifile, 14) / k : 0;
    return q == 0 ? 1 : q;
}

std::int64_t MDPR02(std::int64_t ifile) {
    if (dhs_parameters().IERR < 0 || !file_number_valid("MDPR02", ifile, false)) return 0;
    // The lower three digits of word 13, so 2001 gives 1. A closed file has a cleared word and
    // gives 0.
    return entry_word(ifile, 13) % 1000;
}
