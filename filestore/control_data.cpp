// filestore/control_data.cpp
//
// Control-data storage: CD-arrays in the work area or in buffers backed by the
// master file and the CD-file.
#include "filestore/control_data.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "filestore/allocation_accounts.hpp"
#include "filestore/buffer_area.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/file_catalogue.hpp"
#include "filestore/page_cache.hpp"

namespace {

using filestore::dhs_blank;
using filestore::dhs_print;
using filestore::fi;
using filestore::word;

// Serves numbered arrays of words either from one contiguous stretch of the work area (kVirtual)
// or through a few buffers over blocks of the CD-file (kFiles). CDOP00 chooses the mode and must
// run first; under kNone every array check fails. Reads and writes pass through check and then
// move, which in file mode asks present for the right buffer, and present calls IWRB01 when the
// block is not in memory. IACD03 and RECD03 build on the same reads and writes to keep allocation
// pointers in array 10. Errors are left in the shared IERR.
enum class Storage { kNone, kVirtual, kFiles };

// State of the control-data storage.
struct ControlDataState {
    Storage storage = Storage::kNone;
    std::int64_t ncda = 0;         // number of arrays
    std::int64_t ncda_limit = 0;   // check limit of array numbers
    std::int64_t desc_base = 0;    // descriptor of array ia begins at desc_base + 4 ia
    std::int64_t desc_size = 4;    // words per descriptor
    std::int64_t next_buffer = 0;  // first CD buffer in the work area
    bool restart = false;          // the storage was opened for a restart
    std::int64_t master_unit = 0;  // catalogue index of the master file
    std::int64_t cd_unit = 0;      // catalogue index of the CD-file
    std::int64_t use_counter = 0;  // global use counter of the buffers
    std::int64_t direction = 2;    // 1 write, 2 read (the body of NCDR01/NCDW01)
    std::int64_t nwr = 0;          // block size
    // buffers, owner and changed run in parallel: the same slot number means the same buffer in
    // all three, so they must grow together.
    std::vector<std::int64_t> buffers;  // work-area indexes of the CD buffers
    std::vector<std::int64_t> owner;    // array held by each buffer (0 free)
    std::vector<char> changed;          // buffer holds changes
    // Word 0 is a spare, so that control words are indexed from 1.
    std::vector<std::int64_t> control_words = std::vector<std::int64_t>(filestore::kControlWords + 1, -2);
    filestore::ControlDataCursor cursor;
};

ControlDataState& cd() {
    static ControlDataState state;
    return state;
}

std::int64_t default_capacity(std::int64_t ia, std::int64_t ncda) {
    if (ia > ncda) return 40000;
    switch (ia) {
        case 1: case 6: case 12: case 41: case 42: return 150000;
        case 3: case 4: case 51: return 400000;
        case 5: return 500000;
        // The allocation accounts: grown beyond its default when the accounts of
        // every MD-file of the start-up (up to 200) would not fit in it.
        case 10: return std::max<std::int64_t>(10000, filestore::account_array_words(dhs_parameters().NMDF, ncda));
        default: return 10000;
    }
}

// The four words at d are: d the first buffer of the array's chain (d itself when the chain is
// empty), d + 1 the capacity in words, d + 2 the first work-area word in virtual mode or the first
// file block in file mode, d + 3 the number of blocks, 0 in virtual mode.
std::int64_t descriptor(std::int64_t ia) { return cd().desc_base + cd().desc_size * ia; }

// Prints the current IERR, so the caller must set the flag before calling.
void error_block(const char* routine, const std::string& entry_line) {
    dhs_blank(3);
    dhs_print(std::string("     *** ERROR RETURN FROM ") + routine + " ***");
    dhs_print("     ERROR FLAG =" + fi(dhs_parameters().IERR, 3));
    dhs_print(entry_line);
}

// Checks array number and position; sets IERR and answers false when they are bad.
bool check(std::int64_t ia, std::int64_t ip, std::int64_t nw) {
    ControlDataState& s = cd();
    if (s.storage == Storage::kNone || ia < 1 || ia > s.ncda || ip < 1 || nw < 0) {
        dhs_parameters().IERR = -2;
        return false;
    }
    // A zero length is checked as one word, so ip itself must still lie in the array. With
    // capacity 10000, ip 9991 and nw 10 end at 10000 and pass; nw 11 gives -3.
    if (ip + std::max<std::int64_t>(nw, 1) - 1 > word(descriptor(ia) + 1)) {
        dhs_parameters().IERR = -3;
        return false;
    }
    return true;
}

// The first four words of a buffer are its header: previous link, next link, use stamp, and the
// array position of its first data word. Data starts at b + 4.
std::int64_t data_words() { return cd().nwr - 4; }

// Unlinks buffer b from the chain of array ia.
void unlink(std::int64_t ia, std::int64_t b) {
    // The chain is a ring closed by the descriptor d. A neighbour equal to d is no buffer, and its
    // link is the single head word at d; writing to d + 1 instead would destroy the capacity.
    const std::int64_t d = descriptor(ia);
    const std::int64_t prev = word(b);
    const std::int64_t next = word(b + 1);
    if (prev == d) word(d) = next; else word(prev + 1) = next;
    if (next != d) word(next) = prev;
}

// Links buffer b at the front of the chain of array ia.
void link_front(std::int64_t ia, std::int64_t b) {
    const std::int64_t d = descriptor(ia);
    const std::int64_t head = word(d);
    word(b) = d;
    word(b + 1) = head;
    if (head != d) word(head) = b;
    word(d) = b;
}

void stamp(std::int64_t b) {
    ControlDataState& s = cd();
    // A buffer that already carries the newest stamp keeps it, so repeated access to one buffer
    // does not run the counter up. Larger stamps mean later use, which IWRB01 relies on to choose
    // a buffer to reuse.
    if (word(b + 2) != s.use_counter) {
        ++s.use_counter;
        word(b + 2) = s.use_counter;
    }
}

// Buffer holding position ip of array ia; 0 when none does (walk bounded by the
// number of buffers).
std::int64_t find_buffer(std::int64_t ia, std::int64_t ip) {
    const std::int64_t d = descriptor(ia);
    std::int64_t b = word(d);
    for (std::size_t n = 0; b != d && n <= cd().buffers.size(); ++n) {
        const std::int64_t first = word(b + 3);
        if (ip >= first && ip < first + data_words()) return b;
        b = word(b + 1);
    }
    return 0;
}

std::int64_t slot_of(std::int64_t b) {
    const auto& v = cd().buffers;
    return std::find(v.begin(), v.end(), b) - v.begin();
}

// Buffer of array ia holding position ip, brought in when needed; negative on failure.
std::int64_t present(std::int64_t ia, std::int64_t ip) {
    std::int64_t b = find_buffer(ia, ip);
    if (b > 0) {
        const std::int64_t d = descriptor(ia);
        // Moving the buffer to the front shortens the next search of this chain. It does not
        // affect which buffer is reused; that depends on the stamp.
        if (word(d) != b) {
            unlink(ia, b);
            link_front(ia, b);
        }
        stamp(b);
        return b;
    }
    return IWRB01(ia, ip, 0);
}

// Moves nw words between buf and array ia from ip on; direction 1 writes.
bool move(std::int64_t ia, std::int64_t ip, std::int64_t nw, std::int64_t* buf, bool write) {
    ControlDataState& s = cd();
    if (s.storage == Storage::kVirtual) {
        // The caller must have run check, which ensures that the run lies within the array. In
        // virtual mode it is contiguous and needs no splitting.
        std::int64_t* p = filestore::words(word(descriptor(ia) + 2) + ip - 1, nw);
        if (write) std::copy(buf, buf + nw, p); else std::copy(p, p + nw, buf);
        return true;
    }
    std::int64_t done = 0;
    // Each turn moves what lies in one block. With nwr 512 a block holds 508 words, so ip 500 and
    // nw 20 move 9 words from offset 499, then 11 from offset 0 of the next block. If a later
    // block fails, the earlier pieces stay moved.
    while (done < nw) {
        const std::int64_t pos = ip + done;
        const std::int64_t b = present(ia, pos);
        if (b <= 0) {
            dhs_parameters().IERR = -1;
            return false;
        }
        const std::int64_t off = pos - word(b + 3);
        const std::int64_t n = std::min(nw - done, data_words() - off);
        std::int64_t* p = filestore::words(b + 4 + off, n);
        if (write) {
            WMOV02(buf + done, p, n);
            // The mark is what makes write_back save the block before the buffer is reused;
            // without it the change would be lost.
            s.changed[static_cast<std::size_t>(slot_of(b))] = 1;
        } else {
            WMOV02(p, buf + done, n);
        }
        done += n;
    }
    return true;
}

// Writes back buffer slot j when it holds changes.
bool write_back(std::size_t j) {
    ControlDataState& s = cd();
    // Unchanged and free buffers count as written.
    if (!s.changed[j] || s.owner[j] == 0) return true;
    const std::int64_t b = s.buffers[j];
    const std::int64_t ia = s.owner[j];
    // Positions start at 1: with 508 data words, a buffer whose first position is 1017 holds block
    // 1016 / 508 = 2 of its array, counted from 0.
    const std::int64_t block = word(descriptor(ia) + 2) + (word(b + 3) - 1) / data_words();
    // The whole buffer goes out, header included, so blocks on the file are nwr words apart. The
    // header words on disk carry no meaning, as IWRB01 sets them again after reading.
    const std::int64_t r = IOUT00(s.cd_unit, s.nwr, std::span<const std::int64_t>(filestore::words(b, s.nwr), static_cast<std::size_t>(s.nwr)), block * s.nwr);
    if (r < s.nwr) return false;
    // Cleared only after a full write, so a failed one leaves the buffer marked and its contents
    // in place.
    s.changed[j] = 0;
    return true;
}

}  // namespace

namespace filestore {

ControlDataCursor control_data_cursor() { return cd().cursor; }

void reset_control_data() { cd() = ControlDataState{}; }

std::int64_t cd_capacity(std::int64_t ia) {
    if (cd().storage == Storage::kNone || ia < 1 || ia > cd().ncda) return 0;
    return word(descriptor(ia) + 1);
}

bool cd_storage_open() { return cd().storage != Storage::kNone; }

}  // namespace filestore

void CDOP00(std::int64_t& ncda, std::int64_t nwr, std::span<const std::int64_t> units) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return;
    ControlDataState& s = cd();
    BufferArea& area = buffer_area();
    // A negative count asks for a restart. The caller's variable is made positive as well.
    s.restart = ncda < 0;
    ncda = std::abs(ncda);
    s.ncda = ncda;
    s.ncda_limit = ncda;
    s.desc_size = 4;
    s.direction = 2;
    s.nwr = nwr;
    s.desc_base = area.next;
    const std::int64_t unit_master = units.size() > 0 ? units[0] : 0;
    const std::int64_t unit_cd = units.size() > 1 ? units[1] : 0;
    const std::int64_t reserved = s.desc_size * (ncda + 1) + 2 * ncda;
    if (area.next + reserved > area.lengt) {
        p.IERR = -6;
        dhs_print("     NOT SUFFICIENT SPACE FOR" + fi(ncda, 5) + " CD-ARRAYS IN" +
                  fi(area.lengt - area.next, 10) + " LOCATIONS IN CDVMS.");
        error_block("CDOP00", "");
        return;
    }
    area.next += reserved;
    // An empty chain points at its own descriptor, which is the end mark that find_buffer and
    // unlink test for.
    for (std::int64_t ia = 1; ia <= ncda; ++ia) word(descriptor(ia)) = descriptor(ia);
    // The units choose the mode: either one 0 means no storage, a negative master unit means
    // virtual memory, anything else means backing files. The descriptors are reserved in all three
    // cases.
    if (unit_master == 0 || unit_cd == 0) {
        s.storage = Storage::kNone;
        return;
    }
    if (unit_master < 0) {
        std::int64_t total = 0;
        for (std::int64_t ia = 1; ia <= ncda; ++ia) total += default_capacity(ia, ncda);
        if (area.next + total - 1 > area.lengt) {
            p.IERR = -6;
            dhs_print("     NOT SUFFICIENT SPACE FOR" + fi(ncda, 5) + " CD-ARRAYS IN" +
                      fi(area.lengt - area.next, 10) + " LOCATIONS IN CDVMS.");
            error_block("CDOP00", "");
            return;
        }
        for (std::int64_t ia = 1; ia <= ncda; ++ia) {
            const std::int64_t d = descriptor(ia);
            word(d + 1) = default_capacity(ia, ncda);
            // Arrays lie one behind the other, so area.next moves on by each capacity and ends at
            // the first word left for others.
            word(d + 2) = area.next;
            word(d + 3) = 0;
            area.next += word(d + 1);
            if (p.IPSWCD >= 1) dhs_print("     CD-ARRAY" + fi(ia, 5) + " INDX=" + fi(d, 8));
        }
        s.storage = Storage::kVirtual;
        if (p.IPSWCD >= 0)
            dhs_print("     CD-STORAGE OPENED IN VIRTUAL MEMORY FOR" + fi(ncda, 5) + " CD-ARRAYS IN" +
                      fi(0, 5) + " BUFFERS");
        return;
    }
    // Backing files: two unit entries of the catalogue, then the buffers.
    const std::int64_t unit_words = 2 * 7;
    if (area.next + unit_words > area.lengt) {
        p.IERR = -2;
        error_block("CDOP00", "");
        return;
    }
    s.master_unit = area.next;
    s.cd_unit = area.next + 7;
    area.next += unit_words;
    std::int64_t mxphys = 0;
    std::int64_t iu = unit_master;
    // index_word tells IOPN00 which entry to use, so it is set before each open and put back to 0
    // afterwards, whether or not the opens succeeded. The CD-file is opened only if the master
    // file was.
    area.index_word = s.master_unit;
    std::int64_t st = IOPN00(iu, nwr, mxphys);
    if (st == 0) {
        iu = unit_cd;
        area.index_word = s.cd_unit;
        st = IOPN00(iu, nwr, mxphys);
    }
    area.index_word = 0;
    if (st != 0) {
        p.IERR = -1;
        error_block("CDOP00", "");
        return;
    }
    // Blocks of each array one after the other on the CD-file.
    std::int64_t block = 0;
    for (std::int64_t ia = 1; ia <= ncda; ++ia) {
        const std::int64_t d = descriptor(ia);
        word(d + 1) = default_capacity(ia, ncda);
        word(d + 2) = block;
        // Rounds up to whole blocks: with nwr 512 and capacity 10000, (10000 + 507) / 508 gives 20
        // blocks, the last partly filled.
        word(d + 3) = (word(d + 1) + nwr - 5) / (nwr - 4);
        block += word(d + 3);
        if (p.IPSWCD >= 1) dhs_print("     CD-ARRAY" + fi(ia, 5) + " INDX=" + fi(d, 8));
    }
    // A new storage starts from a cleared master file (the descriptor block).
    if (!s.restart) {
        std::vector<std::int64_t> clear(static_cast<std::size_t>(nwr), 0);
        if (IOUT00(s.master_unit, nwr, clear, 0) < nwr) {
            p.IERR = -7;
            error_block("CDOP00", "");
            return;
        }
    }
    const std::int64_t fit = (area.lengt - area.next) / (nwr + 5);
    if (fit < 3) {
        p.IERR = -2;
        error_block("CDOP00", "");
        return;
    }
    // An eighth of the free area (at least 3, at most 256 buffers); the rest is left
    // to the page buffers.
    const std::int64_t count = std::clamp<std::int64_t>(fit / 8, 3, 256);
    s.next_buffer = area.next;
    for (std::int64_t j = 0; j < count; ++j) {
        const std::int64_t b = area.next + j * nwr;
        s.buffers.push_back(b);
        s.owner.push_back(0);
        s.changed.push_back(0);
        word(b + 2) = 0;
    }
    area.next += count * nwr;
    // Set last, so cd_capacity and check refuse the arrays until the files, descriptors and
    // buffers are all ready.
    s.storage = Storage::kFiles;
    if (p.IPSWCD >= 0) {
        dhs_print("     MASTER-FILE AND CD-FILE OPENED ON UNITS" + fi(unit_master, 4) + " AND" +
                  fi(unit_cd, 4) + " FOR" + fi(ncda, 5) + " CD-ARRAYS" + " WITH BLOCKSIZE " +
                  fi(nwr, 6));
        dhs_blank();
    }
}

// Brings in the block of array ia that holds position ip and answers its buffer, or -1. It does
// not look for a copy already in memory: present does that first, and a direct call for a loaded
// block would put it in two buffers.
std::int64_t IWRB01(std::int64_t ia, std::int64_t ip, std::int64_t /*k*/) {
    ControlDataState& s = cd();
    DhsParameters& p = dhs_parameters();
    if (s.storage != Storage::kFiles || s.buffers.empty()) return -1;
    // A free buffer, else the one used longest ago.
    std::size_t pick = 0;
    bool found_free = false;
    for (std::size_t j = 0; j < s.buffers.size(); ++j) {
        if (s.owner[j] == 0) {
            pick = j;
            found_free = true;
            break;
        }
        // On equal stamps the lower slot is kept, because the comparison is strict.
        if (word(s.buffers[j] + 2) < word(s.buffers[pick] + 2)) pick = j;
    }
    const std::int64_t b = s.buffers[pick];
    if (!found_free) {
        // Changes have to reach the file before the buffer is unlinked and refilled. If the write
        // fails, the buffer stays with its owner and nothing is lost.
        if (!write_back(pick)) {
            dhs_print("     Error reading from CD-file. ISTUS=" + fi(-1, 6));
            dhs_print("     *** ERROR RETURN FROM IWRB01 ***");
            dhs_print("     ERROR FLAG =" + fi(-1, 3));
            return -1;
        }
        unlink(s.owner[pick], b);
        // The slot is marked free before the read, so if the read fails it belongs to no chain and
        // can be picked again.
        s.owner[pick] = 0;
    }
    const std::int64_t nd = data_words();
    const std::int64_t blk = (ip - 1) / nd;
    const std::int64_t d = descriptor(ia);
    if (blk >= word(d + 3)) return -1;
    const std::int64_t file_block = word(d + 2) + blk;
    std::span<std::int64_t> dest(filestore::words(b, s.nwr), static_cast<std::size_t>(s.nwr));
    // A block at or beyond the end of the file has not been written yet. It is given the value -3,
    // handled below as zero words read, so that it starts as zeros rather than as an error.
    const std::int64_t r = ISIZ00(s.cd_unit) > file_block * s.nwr
                               ? IINP00(s.cd_unit, s.nwr, dest, file_block * s.nwr)
                               : -3;
    if (r < 0 && r != -3) {
        dhs_print("     Error reading from CD-file. ISTUS=" + fi(r, 6));
        dhs_print("     *** ERROR RETURN FROM IWRB01 ***");
        dhs_print("     ERROR FLAG =" + fi(-1, 3));
        return -1;
    }
    const std::int64_t got = r < 0 ? 0 : r;
    // Clears whatever the read did not fill; otherwise words of the buffer's former block would
    // show up in this array.
    std::fill(dest.begin() + got, dest.end(), 0);
    (void)p;
    // The header is set only now because the read has overwritten all nwr words, links and stamp
    // included.
    word(b + 3) = blk * nd + 1;
    s.owner[pick] = ia;
    s.changed[pick] = 0;
    link_front(ia, b);
    ++s.use_counter;
    word(b + 2) = s.use_counter;
    return b;
}

std::int64_t ICDR00(std::int64_t ia, std::int64_t ip) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return 0;
    const auto entry = [&] { return "     ENTERING ICDR00 : IA=" + fi(ia, 4) + " IP=" + fi(ip, 15); };
    if (p.IPSWCD >= 1) {
        dhs_blank();
        dhs_print(entry());
    }
    std::int64_t value = 0;
    // On failure the answer is 0, which may also be a stored value, so callers have to test IERR
    // to tell the two apart.
    if (!check(ia, ip, 1) || !move(ia, ip, 1, &value, false)) {
        error_block("ICDR00", entry());
        return 0;
    }
    if (p.IPSWCD >= 2) dhs_print("     LEAVING ICDR00 : ICDR00=" + fi(value, 8));
    return value;
}

// Answers the position after the last word moved, or ip unchanged on failure or when nw is 0, so
// that callers can chain transfers. Does nothing while IERR is negative from an earlier error.
static std::int64_t cd_transfer(const char* routine, std::int64_t ia, std::int64_t ip,
                                std::int64_t nw, std::int64_t* buf, std::size_t size, bool write) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return ip;
    cd().direction = write ? 1 : 2;
    const auto entry = [&] {
        return std::string("     ENTERING ") + routine + " : IA=" + fi(ia, 4) + " IP=" + fi(ip, write ? 7 : 8) +
               " NW=" + fi(nw, write ? 6 : 20);
    };
    if (p.IPSWCD >= 2) {
        dhs_blank();
        dhs_print(entry());
    }
    // Tested before any word is moved, so that the copy cannot run past the caller's span.
    if (nw > static_cast<std::int64_t>(size)) {
        p.IERR = -2;
        error_block(routine, entry());
        cd().direction = 2;
        return ip;
    }
    if (nw == 0) {
        cd().direction = 2;
        return ip;
    }
    if (!check(ia, ip, nw) || !move(ia, ip, nw, buf, write)) {
        error_block(routine, entry());
        cd().direction = 2;
        return ip;
    }
    cd().direction = 2;
    if (p.IPSWCD >= 2 && write) dhs_print("     LEAVING NCDW01 : IP=" + fi(ip + nw, 7));
    return ip + nw;
}

std::int64_t NCDR01(std::int64_t ia, std::int64_t ip, std::int64_t nw, std::span<std::int64_t> buf) {
    return cd_transfer("NCDR01", ia, ip, nw, buf.data(), buf.size(), false);
}

std::int64_t NCDW01(std::int64_t ia, std::int64_t ip, std::int64_t nw,
                    std::span<const std::int64_t> buf) {
    // The const is cast away only to share one routine with the read; with write set, move just
    // reads from buf.
    return cd_transfer("NCDW01", ia, ip, nw, const_cast<std::int64_t*>(buf.data()), buf.size(), true);
}

// Moves no data: it only checks that nw words from ip on lie in the array, and answers ip, or 0
// with IERR set.
std::int64_t CDAC01(std::int64_t iarr, std::int64_t ip, std::int64_t nw, std::int64_t icd) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return 0;
    const auto entry = [&] {
        return "     ENTERING CDAC01 : IARR=" + fi(iarr, 6) + " IP=" + fi(ip, 6) + " NW=" + fi(nw, 6) +
               " ICD=" + fi(icd, 6);
    };
    if (p.IPSWCD >= 2) {
        dhs_blank();
        dhs_print(entry());
    }
    if (!check(iarr, ip, nw)) {
        error_block("CDAC01", entry());
        return 0;
    }
    if (p.IPSWCD >= 2) dhs_print("     LEAVING CDAC01 : IP=" + fi(ip, 6));
    return ip;
}

// Hands out space from the end of the used part: the pointer in array 10 is the next free position
// and moves up by nw. With nw 0 it only answers the pointer, which is how RECD03 reads it.
std::int64_t IACD03(std::int64_t iarr, std::int64_t nw) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return 0;
    const auto entry = [&] { return "     ENTERING IACD03 : IARR=" + fi(iarr, 6) + " NW=" + fi(nw, 6); };
    if (p.IPSWCD >= 2) {
        dhs_blank();
        dhs_print(entry());
    }
    if (iarr < 1 || iarr > cd().ncda || nw < 0 || filestore::cd_capacity(10) == 0) {
        p.IERR = -2;
        error_block("IACD03", entry());
        return 0;
    }
    const std::int64_t table = ICDR00(10, 10);
    if (p.IERR < 0 || table < 1) {
        if (p.IERR >= 0) p.IERR = -2;
        error_block("IACD03", entry());
        return 0;
    }
    // The table has one pointer per array, starting with array 1: if it begins at 2011, array 3
    // has its pointer at 2013.
    const std::int64_t slot = table + iarr - 1;
    std::int64_t ip = ICDR00(10, slot);
    if (p.IERR < 0) return 0;
    if (nw > 0 && ip <= 0) {
        dhs_blank(3);
        dhs_print("     *** WARNING FROM IACD03 ***" + std::string(" FLAG =") + fi(2, 3) +
                  " ALLOCATION POINTER IS NEGATIVE." + " IP=" + fi(ip, 6));
        ip = 1;
        p.IERR = 0;
    }
    if (nw > 0) {
        // Written as a subtraction so that a very large nw cannot overflow. With capacity 10000
        // and pointer 9991, nw 10 still fits and nw 11 gives -3.
        if (ip - 1 > filestore::cd_capacity(iarr) - nw) {
            p.IERR = -3;
            error_block("IACD03", entry());
            return 0;
        }
        const std::int64_t next = ip + nw;
        NCDW01(10, slot, 1, std::span<const std::int64_t>(&next, 1));
    }
    if (p.IPSWCD >= 2) dhs_print("     LEAVING IACD03 : IP=" + fi(ip, 6));
    return ip;
}

std::int64_t RECD03(std::int64_t iarr, std::int64_t ip, std::int64_t nw) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return 0;
    if (p.IPSWCD >= 2) {
        dhs_blank();
        dhs_print("     ENTERING RECD03 : IARR=" + fi(iarr, 6) + " IP=" + fi(ip, 6) + " NW=" + fi(nw, 6));
    }
    std::int64_t pointer = IACD03(iarr, 0);
    if (p.IERR < 0) {
        dhs_print("     *** ERROR RETURN FROM RECD03 ***");
        dhs_print("     ERROR FLAG =" + fi(p.IERR, 3));
        return 0;
    }
    // Only the area handed out last can be taken back. With the pointer at 101, releasing 10 words
    // at 91 sets it to 91; releasing 10 at 51 changes nothing, since 61 is not the pointer.
    if (nw > 0 && ip >= 1 && ip + nw == pointer) {
        pointer = ip;
        const std::int64_t slot = ICDR00(10, 10) + iarr - 1;
        NCDW01(10, slot, 1, std::span<const std::int64_t>(&pointer, 1));
    }
    if (p.IPSWCD >= 2) {
        dhs_print("     FIRST FREE ELEMENT IN CD-ARRAY:" + fi(pointer, 10));
        dhs_print("     LEAVING RECD03");
    }
    return pointer;
}

std::int64_t CDWD01(std::int64_t val, std::int64_t idx) {
    auto& words = cd().control_words;
    if (idx < 1 || idx > filestore::kControlWords) return 0;
    // A val of 0 means read only, so a control word cannot be set to 0 here. A word never set
    // answers -2, and an index out of range answers 0.
    if (val != 0) words[static_cast<std::size_t>(idx)] = val;
    return words[static_cast<std::size_t>(idx)];
}
