// femdb/superelements.cpp
//
// Selecting and saving superelements of a direct-access result file.
#include "femdb/superelements.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/result_files.hpp"

using namespace femdb;

namespace {

// Restores the pointer-table headers of one superelement from a direct-access file into memory,
// and saves those in memory to the file as a new superelement. Both ways go through the control
// records: a "RESULTS" record holds the reference and the address of a "PTAB" record, which lists
// the addresses of the header records. CSEL73 follows this path for the current input file, and
// PSEL73 builds it for the current output file. They share the header table, from which
// drop_headers removes the headers of a file when its superelement changes, and each notes the
// result in its file slot.
bool hierarchy_group(std::string_view name) {
    return same_name(name, "HIERARCH") || same_name(name, "HSUPTRAN") || same_name(name, "HSUPSTAT");
}

// The low half goes first, the order join64 expects: 4294967301 is stored as 5 and then 1.
void split64(std::int64_t v, std::vector<Word32>& out) {
    const std::uint64_t u = static_cast<std::uint64_t>(v);
    out.push_back(static_cast<Word32>(u & 0xffffffffu));
    out.push_back(static_cast<Word32>(u >> 32));
}
std::int64_t join64(Word32 lo, Word32 hi) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) | static_cast<std::uint64_t>(hi) << 32);
}

void control_name(std::string_view name, std::vector<Word32>& out) {
    std::array<Word32, 3> piece{};
    pack_text(name8(name), piece);
    out.insert(out.end(), piece.begin(), piece.end());
}

// Drops the headers of file in memory, except the hierarchy groups.
void drop_headers(std::int64_t file) {
    HeaderTable& t = header_table();
    // Going down from the top lets NPTH shrink while the last headers are dropped. One dropped
    // from the middle leaves a blank slot that CSEL73 can fill again.
    for (std::int64_t k = t.NPTH; k >= 1; --k) {
        const std::int64_t ind = header_ind(k);
        std::string& nm = header_name(ind);
        if (trimmed(nm).empty() || header_word(ind, kIFTAB) != file || hierarchy_group(nm)) continue;
        // The scratch array has to be released before the words are zeroed, because kIATAB holds
        // its address. The headers are not written here, so PSEL73 saves them before it calls this
        // function.
        if (header_word(ind, kIATAB) > 0) scratch_free(header_word(ind, kIATAB));
        for (int j = 1; j <= kHeaderWords; ++j) header_word(ind, j) = 0;
        nm = std::string(8, ' ');
        if (k == t.NPTH) --t.NPTH;
    }
    t.ldgr_slot = 0;
    t.pdgr_slot = 0;
}

// Reports a failed read with its place in the file, then clears the file store's error flag so
// that later flag tests do not see the same failure again.
void read_error(std::int32_t& ierr, std::int32_t status, std::string_view text, std::int64_t file, std::int64_t pointer) {
    ierr = status;
    print_line(text);
    print_line("     File:" + fi(file, 4) + " Pointer:" + fi(pointer, 12));
    dhs_error_flag() = 0;
    error_return("CSEL73", ierr);
}

}  // namespace

// Finds the "RESULTS" record of IREF, follows it to the "PTAB" record and loads the headers listed
// there. A negative IERR ends the work. The positive 7345 means that the file does not hold the
// reference, and 7337 that an emptied header was passed over.
void CSEL73(std::int32_t& IREF, std::int32_t& IERR) {
    IERR = 0;
    ResultFileSlot* in = current_input_slot();
    if (in == nullptr || !in->is(kKindVeblan)) {
        if (dhs_error_flag() < 0) IERR = -7325;
        return;
    }
    MdAccess* md = md_access();
    const std::int64_t file = in->file;
    // The old selection is given up before the new one is looked for, so a failed call leaves the
    // slot without a selected superelement.
    in->superelement = -1;
    drop_headers(file);
    if (md == nullptr) {
        IERR = -7325;
        return;
    }
    std::int64_t ptab = 0;
    bool found = false;
    bool read_failed = false;
    bool bad = false;
    int unknown = 0;
    std::int64_t version = 2;
    const WalkEnd end = walk_control_records(file, version, [&](const ControlRecord& r) {
        if (trace_level() > 2) {
            std::string t = "     CSEL73, Text: " + r.name + " Record:";
            for (int i = 0; i < 5; ++i) t += fi(bits_of(r.head[static_cast<std::size_t>(i)]), 8);
            print_line(t);
        }
        if (same_name(r.name, "RESULTS")) {
            std::array<Word32, 4> data{};
            std::int64_t ipt = r.address + r.name_words;
            md->read_singles(file, ipt, data);
            if (dhs_error_flag() < 0) {
                read_failed = true;
                return false;
            }
            const std::int32_t ref = bits_of(data[1]);
            // Reference 0 takes the first "RESULTS" record met and passes its number back through
            // IREF. With 7 and 9 in the file, in this order, a call with 0 selects 7.
            if (IREF == 0) IREF = ref;
            if (IREF == ref) {
                // Below format version 2 the address is a single word, and data[3] is ignored.
                ptab = version >= 2 ? join64(data[2], data[3]) : bits_of(data[2]);
                found = true;
                return false;
            }
            return true;
        }
        if (same_name(r.name, "VEBLAN") || same_name(r.name, "SCRATCH") || same_name(r.name, "ALLOCATE") ||
            same_name(r.name, "FILENAME") || same_name(r.name, "EXTEND") || same_name(r.name, "IEXT") ||
            same_name(r.name, "UNKNOWN") || same_name(r.name, "EMPTY") || same_name(r.name, "IEND")) {
            return true;
        }
        // Up to 999 records of unknown name are passed over; the thousandth ends the walk with
        // -7346.
        if (++unknown >= 1000) {
            bad = true;
            return false;
        }
        return true;
    });
    // A read failure is tested first because found is false then too, and the call would otherwise
    // answer that the reference does not exist.
    if (read_failed || end == WalkEnd::kReadError) {
        read_error(IERR, -7325, "     Error reading addressable result file.", file, 0);
        return;
    }
    if (bad || end == WalkEnd::kBadRecord || end == WalkEnd::kTooLong) {
        IERR = -7346;
        print_line("     Superelement result data not found. IREF:" + fi(IREF, 8));
        dhs_error_flag() = 0;
        error_return("CSEL73", IERR);
        return;
    }
    if (!found) {
        // The positive status marks an ordinary outcome: error_return is not called, and the
        // message appears only when tracing is on.
        IERR = 7345;
        dhs_error_flag() = 0;
        if (trace_level() > 0) print_line("     Specified Reference not found. IREF:" + fi(IREF, 8));
        return;
    }
    // The "PTAB" record: the list of header record addresses.
    std::array<Word32, 5> head{};
    // ipt is handed on from read to read, so the counts and then the addresses are taken from
    // directly behind the five head words.
    std::int64_t ipt = ptab;
    md->read_singles(file, ipt, head);
    if (dhs_error_flag() < 0) {
        read_error(IERR, -7324, "     Error reading pointer table.", file, ptab);
        return;
    }
    // The record begins with its name item: its characters come back reversed from a
    // file of the other byte order, as those of every control record do.
    SWPC73(file, head);
    std::string name;
    std::int64_t nchar = 0;
    const std::int64_t nw = unpack_text(std::span<const Word32>(head.data(), 3), name, nchar);
    if (nw != 3 || !same_name(name, "PTAB")) {
        IERR = -7337;
        print_line(" *** Pointer table header is empty or destroyed.");
        print_line("     File:" + fi(file, 4) + " Pointer:" + fi(ptab, 12) + " Text:" + name8(name));
        error_return("CSEL73", IERR);
        return;
    }
    // Number of 64-bit counts that follow the head; it is limited before it sizes the list below.
    const std::int64_t n = join64(head[3], head[4]);
    if (n < 1 || n > 64) {
        IERR = -7337;
        print_line(" *** Pointer table header is empty or destroyed.");
        error_return("CSEL73", IERR);
        return;
    }
    std::vector<Word32> list(static_cast<std::size_t>(2 * n));
    md->read_singles(file, ipt, list);
    // The last count gives the number of header addresses. PSEL73 writes n as 1, so for three
    // tables the record holds 1, 3 and three addresses, and m becomes 3.
    const std::int64_t m = join64(list[static_cast<std::size_t>(2 * n - 2)], list[static_cast<std::size_t>(2 * n - 1)]) % 8192;
    std::vector<Word32> addresses(static_cast<std::size_t>(2 * std::max<std::int64_t>(m, 0)));
    md->read_singles(file, ipt, addresses);
    if (dhs_error_flag() < 0) {
        read_error(IERR, -7324, "     Error reading pointer table.", file, ptab);
        return;
    }
    HeaderTable& t = header_table();
    for (std::int64_t k = 0; k < m; ++k) {
        const std::int64_t addr = join64(addresses[static_cast<std::size_t>(2 * k)], addresses[static_cast<std::size_t>(2 * k + 1)]);
        if (addr <= 0) continue;
        std::array<std::int64_t, 12> rec{};
        std::int64_t rpt = addr;
        md->read_ints(file, rpt, std::span<std::int64_t>(rec.data(), 6));
        if (dhs_error_flag() < 0) {
            read_error(IERR, -7324, "     Error reading pointer table.", file, addr);
            return;
        }
        // The name is unpacked from a copy, because SWPC73 may reorder its bytes while the count
        // word is still needed from rec as it was read.
        std::array<Word32, 6> piece{};
        for (int i = 0; i < 6; ++i) piece[static_cast<std::size_t>(i)] = static_cast<Word32>(rec[static_cast<std::size_t>(i)]);
        SWPC73(file, piece);
        std::string gname;
        std::int64_t gc = 0;
        const std::int64_t gnw = unpack_text(piece, gname, gc);
        // The count word stands directly behind the name item and counts itself. 5 is the packed
        // form; 7 and 9 are the expanded forms, in which the sizes have words of their own.
        const std::int64_t l = gnw > 0 && gnw < 6 ? rec[static_cast<std::size_t>(gnw)] : 0;
        if (gnw == 0 || trimmed(gname).empty() || !(l == 5 || l == 7 || l == 9)) {
            // A first word of zero is taken as an emptied record and skipped. Its 7337 stays in
            // IERR even when the remaining headers load; other bad contents end the call.
            IERR = rec[0] == 0 ? 7337 : -7337;
            print_line(" *** Pointer table header is empty or destroyed.");
            print_line("     File:" + fi(file, 4) + " Pointer:" + fi(addr, 12) + " Text:" + name8(gname));
            std::string h = "     Header:";
            for (int i = 0; i < 6; ++i) h += fi(rec[static_cast<std::size_t>(i)], 10);
            print_line(h);
            if (IERR < 0) {
                error_return("CSEL73", IERR);
                return;
            }
            continue;
        }
        gname = name8(gname.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(gc, 8))));
        std::array<std::int64_t, 10> words{};
        std::int64_t wpt = addr + gnw;
        md->read_ints(file, wpt, std::span<std::int64_t>(words.data(), static_cast<std::size_t>(l)));
        if (dhs_error_flag() < 0) {
            read_error(IERR, -7324, "     Error reading pointer table.", file, addr);
            return;
        }
        // The header slot: the one of this name and file, else a free one.
        std::int64_t slot = 0;
        // After drop_headers, this file's headers still in memory are hierarchy groups or were
        // loaded earlier in this loop. A header of the same name is overwritten, so a group does
        // not get a second slot.
        for (std::int64_t s = 1; s <= t.NPTH && slot == 0; ++s) {
            if (same_name(t.names[static_cast<std::size_t>(s - 1)], gname) && header_word(header_ind(s), kIFTAB) == file) slot = s;
        }
        for (std::int64_t s = 1; s <= kHeaderSlots && slot == 0; ++s) {
            if (trimmed(t.names[static_cast<std::size_t>(s - 1)]).empty() && header_word(header_ind(s), kIFTAB) == 0) slot = s;
        }
        if (slot == 0) {
            IERR = -7334;
            print_line("     Maximum number of Pointer tables exceeded.");
            error_return("CSEL73", IERR);
            return;
        }
        const std::int64_t ind = header_ind(slot);
        if (slot > t.NPTH) t.NPTH = slot;
        for (int j = 1; j <= kHeaderWords; ++j) header_word(ind, j) = 0;
        header_name(ind) = gname;
        std::int64_t code = words[1];
        // The units digit is the number of reference values: a code of 2 becomes 102, and nref is
        // 2 either way.
        if (code < 100) code += 100;
        const std::int64_t nref = code % 10;
        header_word(ind, kIFTAB) = file;
        header_word(ind, kNRTAB) = code;
        header_word(ind, kIPTAB) = words[2];
        header_word(ind, kHREC) = addr;
        // HSEQ is among the words GroupCount keeps to identify a table, so a new number stops
        // GNRC73 from using a count made for an earlier table in this slot.
        header_word(ind, kHSEQ) = t.next_sequence++;
        header_word(ind, kHSUP) = IREF;
        if (l == 5) {
            if (nref <= 1) {
                header_word(ind, kNWTAB) = words[3];
                header_word(ind, kNWALL) = words[4];
            } else if (nref == 2) {
                // Two sizes share a word, split at 100000: 1200034 gives NWTAB 12 and NW13 34.
                header_word(ind, kNWTAB) = words[3] / 100000;
                header_word(ind, kNW13) = words[3] % 100000;
                header_word(ind, kNWALL) = words[4] / 100000;
                header_word(ind, kDIM2) = words[4] % 100000;
            } else {
                // With three references a word holds three sizes, the lower two with three digits
                // each: 12034005 gives NWTAB 12, NW13 34 and NW14 5.
                header_word(ind, kNWTAB) = words[3] / 1000000;
                header_word(ind, kNW13) = words[3] / 1000 % 1000;
                header_word(ind, kNW14) = words[3] % 1000;
                header_word(ind, kNWALL) = words[4] / 1000000;
                header_word(ind, kDIM2) = words[4] / 1000 % 1000;
                header_word(ind, kDIM3) = words[4] % 1000;
            }
            if (trace_level() > 0 && nref >= 2) print_line("     Pointer table header " + gname + " expanded in memory.");
        } else {
            header_word(ind, kNWTAB) = words[3];
            header_word(ind, kNWALL) = words[4];
            header_word(ind, kNW13) = words[5];
            header_word(ind, kDIM2) = words[6];
            if (l == 9) {
                header_word(ind, kNW14) = words[7];
                header_word(ind, kDIM3) = words[8];
            }
            if (trace_level() > 2) print_line("     Expanded pointer table header " + gname + " read from file.");
        }
        // Sizes that no table can have mark a damaged header record.
        bool sane = header_word(ind, kNWALL) >= 0 && header_word(ind, kNWTAB) >= 0 && header_word(ind, kIPTAB) > 0 &&
                    nref <= 3;
        std::int64_t product = 1;
        // Checking the sizes one by one bounds the products below: two factors of up to 2147300000
        // give less than 4.7e18, which fits in 64 bits.
        for (const int j : {kNWALL, kDIM2, kDIM3, kNW13, kNW14}) {
            const std::int64_t v = header_word(ind, j);
            if (v < 0 || v > 2147300000) sane = false;
        }
        if (sane) {
            // A dimension of 0 counts as 1. With three references, NWALL 50, DIM2 10 and DIM3 4
            // give 2000. The limit is tested between the multiplications because the third factor
            // could otherwise overflow 64 bits.
            product = std::max<std::int64_t>(header_word(ind, kNWALL), 1);
            if (nref >= 2) product *= std::max<std::int64_t>(header_word(ind, kDIM2), 1);
            if (sane && product > 2147300000) sane = false;
            if (sane && nref >= 3) product *= std::max<std::int64_t>(header_word(ind, kDIM3), 1);
            if (product > 2147300000) sane = false;
            if (header_word(ind, kNWTAB) > header_word(ind, kNWALL)) sane = false;
        }
        if (!sane) {
            for (int j = 1; j <= kHeaderWords; ++j) header_word(ind, j) = 0;
            header_name(ind) = std::string(8, ' ');
            if (slot == t.NPTH) --t.NPTH;
            IERR = -7337;
            print_line(" *** Pointer table header is empty or destroyed.");
            print_line("     File:" + fi(file, 4) + " Pointer:" + fi(addr, 12) + " Text:" + gname);
            error_return("CSEL73", IERR);
            return;
        }
        if (trace_level() > 2) {
            print_line("     CSEL73, Data group restored, IDGR: " + gname + fi(ind, 8) + fi(code, 8) + fi(table_entries(ind), 8));
        }
    }
    // The selection is recorded last, after the listed headers have been worked through.
    in->superelement = IREF;
    in->ptab_address = ptab;
}

// Writes the headers of the output file's tables, lists their addresses in a new "PTAB" record and
// links it under IREF into the control records. Without a direct-access output file the call does
// nothing and answers 0. IREF must be new to the file.
void PSEL73(std::int32_t IREF, std::int32_t& IERR) {
    IERR = 0;
    ResultFileSlot* out = current_output_slot();
    if (out == nullptr || !out->is(kKindVeblan)) return;
    MdAccess* md = md_access();
    if (md == nullptr) return;
    const std::int64_t file = out->file;
    auto fail = [&](std::int32_t status, std::string_view text) {
        IERR = status;
        print_line(text);
        error_return("PSEL73", IERR);
    };
    // CSEL73 reads 0 as a request for the first superelement, so one saved under 0 behind others
    // cannot be selected by its number. The save goes on after this warning.
    if (IREF == 0) {
        print_line("  ** Superelement reference" + fi(IREF, 4) + " should not be used.");
        print_line("     it may not be uniquely restored.");
    }
    // The key table must not hold this reference yet.
    bool exists = false;
    std::int64_t version = 2;
    std::int64_t iend = 0;
    const WalkEnd end = walk_control_records(
        file, version,
        [&](const ControlRecord& r) {
            if (same_name(r.name, "RESULTS")) {
                std::array<Word32, 2> data{};
                std::int64_t ipt = r.address + r.name_words;
                md->read_singles(file, ipt, data);
                if (bits_of(data[1]) == IREF) {
                    exists = true;
                    return false;
                }
            }
            return true;
        },
        &iend);
    // This test comes before the one on iend because a match stops the walk before "IEND" is
    // reached. Nothing has been written yet, so the file stays as it was.
    if (exists) {
        IERR = 7342;
        print_line("     Superelement reference already exists, IDGR: RESULTS  IREF:" + fi(IREF, 8) + fi(IREF, 8));
        return;
    }
    if (end != WalkEnd::kIend || iend == 0) {
        dhs_error_flag() = 0;
        fail(-7344, "     Impossible to update file key table.");
        return;
    }
    // Complete and write every table of the output file.
    const std::int32_t closed = complete_temporary_tables(file);
    if (closed < 0) {
        IERR = closed;
        error_return("PSEL73", IERR);
        return;
    }
    HeaderTable& t = header_table();
    std::vector<std::int64_t> headers;
    for (std::int64_t k = 1; k <= t.NPTH; ++k) {
        const std::int64_t ind = header_ind(k);
        const std::string nm = header_name(ind);
        if (trimmed(nm).empty() || header_word(ind, kIFTAB) != file) continue;
        std::int32_t e = 0;
        PHED73(nm, static_cast<std::int32_t>(ind), static_cast<std::int32_t>(header_word(ind, kNRTAB) % 10), e);
        if (e < 0) {
            IERR = e;
            print_line("     Error writing to pointer table.IDGR: " + nm);
            error_return("PSEL73", IERR);
            return;
        }
        if (trace_level() > 2) {
            print_line("     PSEL73, Data group header saved, IDGR: " + nm + " NREF:" + fi(header_word(ind, kNRTAB) % 10, 4) +
                       " IND:" + fi(ind, 4) + " NWALL:" + fi(header_word(ind, kNWALL), 10));
        }
        // kHREC is read after PHED73 has run; a header without a record address is left out of the
        // list.
        if (header_word(ind, kHREC) > 0) headers.push_back(header_word(ind, kHREC));
    }
    // The "PTAB" record.
    std::vector<Word32> ptab;
    control_name("PTAB", ptab);
    // One count follows, the number of headers. For two headers the record has 3 + 2 + 2 + 4 = 11
    // words.
    split64(1, ptab);
    split64(static_cast<std::int64_t>(headers.size()), ptab);
    for (const std::int64_t a : headers) split64(a, ptab);
    const std::int64_t ptab_address = md->allocate_singles(file, static_cast<std::int64_t>(ptab.size()));
    if (dhs_error_flag() < 0) {
        fail(-7318, "     Error in allocation of result file record.");
        return;
    }
    std::int64_t ipt = ptab_address;
    md->write_singles(file, ipt, ptab);
    // "RESULTS" and a new "IEND" in a new area, reached through an "IEXT" in place of the old "IEND".
    std::vector<Word32> area;
    control_name("RESULTS", area);
    // The count words include themselves: 4 covers the count, the reference and two address
    // halves, and the 5 of "IEND" covers the count and four zeros. The area comes to 7 + 8 = 15
    // words.
    area.push_back(word_of_bits(4));
    area.push_back(word_of_bits(IREF));
    split64(ptab_address, area);
    control_name("IEND", area);
    area.push_back(word_of_bits(5));
    for (int i = 0; i < 4; ++i) area.push_back(0);
    const std::int64_t area_address = md->allocate_singles(file, static_cast<std::int64_t>(area.size()));
    if (dhs_error_flag() < 0) {
        fail(-7318, "     Error in allocation of result file record.");
        return;
    }
    ipt = area_address;
    md->write_singles(file, ipt, area);
    std::vector<Word32> iext;
    control_name("IEXT", iext);
    iext.push_back(word_of_bits(3));
    split64(area_address, iext);
    // Below format version 2 "IEXT" holds a one-word address, so the high half is dropped and the
    // count falls from 3 to 2.
    if (version < 2) {
        iext.pop_back();
        iext[3] = word_of_bits(2);
    }
    // This write makes the new records reachable, so it must follow those of "PTAB" and the area.
    // Until then a walk still ends at the old "IEND" and does not meet the new superelement. The
    // "IEXT" takes at most 6 words and fits in the 8 words that an "IEND" written here occupies.
    ipt = iend;
    md->write_singles(file, ipt, iext);
    if (dhs_error_flag() < 0) {
        dhs_error_flag() = 0;
        IERR = -7344;
        print_line("     Error writing to addressable results file.CTEXT: IEXT     FILE:" + fi(file, 4));
        print_line("     Impossible to update file key table.");
        error_return("PSEL73", IERR);
        return;
    }
    md->flush(file);
    // The next superelement written to the file starts with headers of its own.
    for (std::int64_t k = t.NPTH; k >= 1; --k) {
        const std::int64_t ind = header_ind(k);
        // drop_headers blanks the ordinary headers right afterwards, so the new kHSUP lasts only
        // in the hierarchy groups, which stay in memory.
        if (header_word(ind, kIFTAB) == file) header_word(ind, kHSUP) = IREF;
    }
    drop_headers(file);
    out->superelement = IREF;
    out->ptab_address = ptab_address;
}
