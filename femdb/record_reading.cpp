// femdb/record_reading.cpp
//
// Reading records of the current input file by reference values, counting them,
// and reading a data group of the result file in pointer-table order.
#include "femdb/record_reading.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "femdb/bulk_records.hpp"
#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_access.hpp"
#include "femdb/result_files.hpp"

namespace femdb {
namespace {

// Delivers records of the current input by reference values or in table order, and counts them. A
// keyed read finds the header through LDGR73, turns the references into a table position, and
// reads the address there, then the length and words. The position words kIDSEQ, kSEQ2 and kSEQ3
// in the header are shared: keyed reads store their references in them, the sequential read steps
// on from them, and RWND73 resets or sets them. kIPSEQ holds the next chained record of type digit
// 5 for the sequential read. GREM73 alone also serves interface files here.
std::string refs_text(std::span<const std::int32_t> iref, std::int32_t n) {
    std::string t;
    for (std::int32_t i = 0; i < std::max(n, 1) && static_cast<std::size_t>(i) < iref.size(); ++i) t += fi(iref[static_cast<std::size_t>(i)], 8);
    return t;
}

// A reference the caller left out becomes 0, below the valid range of 1 and up, so a short span
// ends as a reference outside the table.
std::int64_t ref_at(std::span<const std::int32_t> iref, std::size_t i) { return i < iref.size() ? iref[i] : 0; }

// The table position of reference values for a group of n references; 0 when a
// value lies outside the table. temporary is set for a two- or three-reference
// table that is not completed.
std::int64_t entry_position(std::int64_t ind, std::int64_t n, std::span<const std::int32_t> iref, bool& temporary) {
    temporary = false;
    const std::int64_t base = header_word(ind, kIPTAB);
    const std::int64_t r1 = ref_at(iref, 0), r2 = ref_at(iref, 1), r3 = ref_at(iref, 2);
    if (n <= 1) {
        // For one reference the table length is kNWTAB; kNWALL and the dimensions matter only from
        // two references on.
        const std::int64_t bound = header_word(ind, kNWTAB);
        if (r1 < 1 || r1 > bound || bound == 0) return 0;
        return base + r1;
    }
    const std::int64_t nwall = header_word(ind, kNWALL);
    if (nwall <= 0) {
        temporary = n == 2;
        return 0;
    }
    const std::int64_t d2 = header_word(ind, kDIM2);
    if (r1 < 1 || r1 > nwall || r2 < 1 || r2 > d2) return 0;
    // With base 500 and d2 = 4, references 2, 3 give 500 + 4 + 3 = 507.
    if (n == 2) return base + (r1 - 1) * d2 + r2;
    const std::int64_t d3 = header_word(ind, kDIM3);
    if (r3 < 1 || r3 > d3) return 0;
    // Each pair of the first two references owns d3 consecutive entries: base 500, d2 = 4, d3 = 3
    // and references 2, 3, 1 give 500 + 6 * 3 + 1 = 519. The sequential read, DREC73 and the count
    // use the same order, so a change must be made in all of them.
    return base + ((r1 - 1) * d2 + r2 - 1) * d3 + r3;
}

// The record position that a keyed read leaves: the reference values read.
void keep_position(std::int64_t ind, std::int64_t n, std::span<const std::int32_t> iref) {
    // A sequential read that follows goes on with the entry after this one.
    header_word(ind, kIDSEQ) = ref_at(iref, 0);
    if (n >= 2) header_word(ind, kSEQ2) = ref_at(iref, 1);
    if (n >= 3) header_word(ind, kSEQ3) = ref_at(iref, 2);
}

void record_line(std::string_view name, std::span<const Word32> rec) {
    std::string t(19, ' ');
    t += name8(name);
    for (std::size_t i = 0; i < 4 && i < rec.size(); ++i) t += fe(real_of(rec[i]), 16, 8);
    print_line(t);
}

// Prints only; the caller sets -7356 and calls error_return.
void destroyed(std::string_view name, std::int64_t pointer, std::int64_t len, std::int64_t nref,
               std::span<const std::int32_t> iref) {
    print_line("     Record is empty or destroyed. IDGR:" + name8(name));
    print_line("     POINTER:" + fi(pointer, 12) + " NWG:" + fi(len, 8));
    print_line("     NREF:" + fi(nref, 4) + " IREF:" + refs_text(iref, static_cast<std::int32_t>(nref)));
}

// The external number of the element of internal number internal (word 2 of its
// GELMNT1 record, when word 3 names it), for a message; 0 when it cannot be had. It
// keeps the group's record position and the file store's error flag as they were.
std::int64_t external_element(std::int64_t internal) {
    std::int32_t ind = 0, n = 0, irec = 0, status = 0;
    LDGR73("GELMNT1", ind, n, irec, status);
    if (ind == 0 || n > 1 || internal < 1) return 0;
    // References are 32-bit, so a larger internal number is capped instead of wrapping to a small
    // or negative one that could name another element.
    const std::array<std::int32_t, 1> ref{static_cast<std::int32_t>(std::min<std::int64_t>(internal, 2147483647))};
    bool temporary = false;
    const std::int64_t entry = entry_position(ind, 1, ref, temporary);
    if (entry == 0) return 0;
    // This lookup runs while another read is being reported, so the flag is put back at the end
    // and a failure here cannot change that read's outcome. The entry is read without
    // keep_position for the same reason.
    const std::int64_t flag = dhs_error_flag();
    std::int64_t number = 0;
    const std::int64_t addr = read_entry(ind, entry);
    if (dhs_error_flag() >= 0 && addr > 0) {
        const std::int64_t file = header_word(ind, kIFTAB);
        const bool dbl = group_is_double(ind);
        std::array<Word32, 3> words{};
        // Words 2 and 3 are both needed, so a shorter record cannot supply the number.
        if (read_record_length(file, dbl, addr) >= 3 && dhs_error_flag() >= 0) {
            read_record_words<Word32>(file, dbl, addr, words);
            // Word 3 must repeat the internal number; otherwise word 2 might belong to another
            // element, and 0 is returned.
            if (dhs_error_flag() >= 0 && int_of(words[2]) == internal) number = int_of(words[1]);
        }
    }
    dhs_error_flag() = flag;
    return number;
}

// An element of a message: its external number, else its internal one.
std::string element_text(std::int64_t internal) {
    const std::int64_t external = external_element(internal);
    // The word "internal" tells the reader of the message that the model's own number could not be
    // found.
    return external > 0 ? "element " + std::to_string(external) : "internal element " + std::to_string(internal);
}

// The lines of a stress record filed under the result case and element of filed
// whose own words name those of stored.
void misfiled_stress_record(std::string_view name, const std::int64_t filed[2], const std::int64_t stored[2]) {
    // Only the message is suppressed while a QuietReads object lives; the callers still return
    // -7356.
    if (result_file_state().quiet > 0) return;
    print_line("     The " + std::string(trimmed(name8(name))) + " record filed under result case " +
               std::to_string(filed[0]) + " and " + element_text(filed[1]));
    print_line("     names result case " + std::to_string(stored[0]) + " and " + element_text(stored[1]) +
               ": the results file is damaged.");
}

// Entry address of the previous direct-access call of GREM73 (per precision entry).
std::int64_t& saved_entry() {
    // One static serves both word types and all groups. A call that reuses the entry must
    // therefore name the same group as the last keyed call, whichever GREM73 variant made it.
    static std::int64_t e = 0;
    return e;
}

// Reads part of a record, from word IPOS on, into the caller's precision. An interface file is
// handled by continue_interface_read; the direct-access file goes through the pointer table.
// Unlike GRES73 this path neither compares the stored reference values nor calls TDGR73, since the
// piece read need not hold the record's first words.
template <typename W>
void grem_body(std::string_view routine, std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF,
               std::int32_t NREF, std::int32_t IPOS, std::span<W> RECARR, std::int32_t& NWR, std::int32_t& IERR) {
    std::int32_t ind = 0, nref = 0, irec = 0;
    LDGR73(IDGR, ind, nref, irec, IERR);
    ResultFileSlot* in = current_input_slot();
    if (in == nullptr || !(in->is(kKindVeblan) || in->is(kKindFormatted) || in->is(kKindUnformatted))) {
        IERR = -7308;
        print_line("     Impossible file type for operation. " + (in != nullptr ? in->kind : std::string(11, ' ')));
        error_return(routine, IERR);
        return;
    }
    if (!in->is(kKindVeblan)) {
        if (trace_level() >= 4) print_line("     GREM73, IDGR: " + name8(IDGR));
        // A dictionary name has no pointer table on an interface file: no condition.
        IERR = continue_interface_read<W>(*in, IDGR, NW, IPOS, RECARR, NWR, IERR == 7331 ? 0 : irec,
                                          IERR == 7309 ? 0 : IERR, routine);
        return;
    }
    if (trace_level() >= 4) print_line("     GREM73, IDGR: " + name8(IDGR) + refs_text(IREF, NREF));
    if (ind == 0) {
        IERR = 7309;
        if (trace_level() >= 1) print_line("     Pointer table does not exist, IDGR: " + name8(IDGR));
        return;
    }
    std::int64_t entry = 0;
    // An NREF outside 0 to 3, for example -1, means the entry of the previous keyed call, so a
    // long record can be fetched in pieces without giving its references again. NREF 0 is treated
    // like one reference.
    if (NREF >= 0 && NREF <= 3) {
        bool temporary = false;
        entry = entry_position(ind, NREF, IREF, temporary);
        if (temporary) {
            IERR = 7321;
            if (trace_level() >= 1) print_line("     Pointer table is temporary and not completed." + name8(IDGR));
            return;
        }
        if (entry == 0) {
            IERR = 7305;
            if (trace_level() >= 1) {
                print_line("     Reference outside pointer table. IDGR: " + name8(IDGR) + " NREF:" + fi(NREF, 4) + " IREF:" +
                           refs_text(IREF, NREF));
            }
            return;
        }
        // The position is stored before the entry is read, so a keyed call that finds no record
        // still moves the sequential position.
        keep_position(ind, NREF, IREF);
        saved_entry() = entry;
    } else {
        entry = saved_entry();
    }
    const std::int64_t addr = read_entry(ind, entry);
    if (dhs_error_flag() < 0) {
        IERR = -7324;
        print_line("     Error reading from pointer table. IDGR: " + name8(IDGR));
        error_return(routine, IERR);
        return;
    }
    if (addr <= 0) {
        IERR = 7306;
        if (trace_level() >= 1) {
            print_line("     Record does not exist. IDGR: " + name8(IDGR) + " NREF:" + fi(NREF, 4) + " IREF:" + refs_text(IREF, NREF));
        }
        return;
    }
    const std::int64_t file = header_word(ind, kIFTAB);
    const bool dbl = group_is_double(ind);
    const std::int64_t len = read_record_length(file, dbl, addr);
    if (dhs_error_flag() < 0) {
        IERR = -7325;
        print_line("     Error reading from results file. IDGR: " + name8(IDGR) + fi(IPOS, 8) + fi(NWR, 8));
        error_return(routine, IERR);
        return;
    }
    // A used entry whose record has no positive length is damage and a hard error, unlike an empty
    // entry, which is the condition 7306.
    if (len <= 0) {
        NW = static_cast<std::int32_t>(std::max<std::int64_t>(len, -2147483647));
        IERR = -7356;
        destroyed(IDGR, addr, len, NREF, IREF);
        error_return(routine, IERR);
        return;
    }
    if (IPOS > len) {
        // NW returns the whole record length here, with no words delivered, so the caller learns
        // how far it may read.
        NW = static_cast<std::int32_t>(len);
        IERR = 7332;
        if (trace_level() >= 1) {
            print_line("     Pointer is outside record size. " + name8(IDGR) + fi(ref_at(IREF, 0), 8) + fi(IPOS, 8));
        }
        return;
    }
    // An IPOS of 0 or less reads from word 1.
    const std::int64_t start = std::max<std::int32_t>(IPOS, 1);
    std::int64_t n = len - start + 1;
    // Both NWR and the span limit the transfer, so an NWR larger than the array cannot overrun it.
    const std::int64_t cap = std::min<std::int64_t>(NWR, static_cast<std::int64_t>(RECARR.size()));
    // With 10 words in the record, IPOS 4 and room for 5, seven words remain but five are
    // delivered, words 4 to 8; NW is 5 and IERR 7304.
    if (n > cap) {
        IERR = 7304;
        n = std::max<std::int64_t>(cap, 0);
    }
    NW = static_cast<std::int32_t>(n);
    read_record_words<W>(file, dbl, addr + start - 1, RECARR.first(static_cast<std::size_t>(n)));
    if (dhs_error_flag() < 0) {
        IERR = -7325;
        print_line("     Error reading from results file. IDGR: " + name8(IDGR) + fi(IPOS, 8) + fi(NWR, 8));
        error_return(routine, IERR);
        return;
    }
}

}  // namespace

// Delivers one record per call and keeps its place in the group's header. At the end of the table
// it returns 7303 with the position set back to the start, so the next call begins the group
// again.
void read_result_file_sequential(std::string_view name, std::int32_t& NW, std::span<Word32> BUF, std::int32_t MAXBUF,
                                 std::int32_t& IERR) {
    IERR = 0;
    std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
    LDGR73(name, ind, nref, irec, status);
    if (trace_level() >= 3) print_line("     GREC73, IDGR: " + name8(name));
    if (ind == 0) {
        IERR = 7309;
        if (trace_level() >= 1) print_line("     Pointer table does not exist. IDGR: " + name8(name));
        return;
    }
    const std::int64_t file = header_word(ind, kIFTAB);
    const bool dbl = group_is_double(ind);
    const std::int64_t base = header_word(ind, kIPTAB);
    // A pending link from the previous call takes precedence over the table: the next record of
    // the same chain is read before the position moves on.
    std::int64_t addr = header_word(ind, kIPSEQ) > 0 && irec == 5 ? header_word(ind, kIPSEQ) : 0;
    std::array<std::int32_t, 3> refs = {static_cast<std::int32_t>(header_word(ind, kIDSEQ)),
                                        static_cast<std::int32_t>(header_word(ind, kSEQ2)),
                                        static_cast<std::int32_t>(header_word(ind, kSEQ3))};
    // Remembered before addr changes, because the stored references are compared only for a record
    // reached through its table entry.
    const bool chained = addr > 0;
    // Repeats until an entry holds an address, so gaps in the table are passed over without a
    // status.
    while (addr <= 0) {
        if (nref <= 1) {
            // kIDSEQ is the entry last visited, 0 before the first, so the step comes before the
            // read.
            const std::int64_t k = header_word(ind, kIDSEQ) + 1;
            if (k > header_word(ind, kNWTAB)) {
                header_word(ind, kIDSEQ) = 0;
                IERR = 7303;
                if (trace_level() >= 1) print_line("     End of data group type." + name8(name));
                return;
            }
            header_word(ind, kIDSEQ) = k;
            refs = {static_cast<std::int32_t>(k), 0, 0};
            addr = read_entry(ind, base + k);
        } else {
            const std::int64_t nwall = header_word(ind, kNWALL);
            if (nwall <= 0) {
                IERR = 7321;
                if (trace_level() >= 1) print_line("     Pointer table is temporary and not completed.");
                return;
            }
            const std::int64_t d2 = header_word(ind, kDIM2);
            // With two references d3 is 1, which lets the same stepping and end test serve both
            // table shapes.
            const std::int64_t d3 = nref >= 3 ? header_word(ind, kDIM3) : 1;
            std::int64_t i1 = header_word(ind, kIDSEQ), i2 = header_word(ind, kSEQ2), i3 = header_word(ind, kSEQ3);
            // Steps like an odometer with the last reference fastest. With d2 = 2 and d3 = 3,
            // position 1, 1, 3 is followed by 1, 2, 1, and 1, 2, 3 by 2, 1, 1.
            if (i1 <= 0) {
                i1 = 1;
                i2 = 1;
                i3 = 1;
            } else if (nref >= 3 && i3 < d3) {
                ++i3;
            } else if (i2 < d2) {
                ++i2;
                i3 = 1;
            } else {
                ++i1;
                i2 = 1;
                i3 = 1;
            }
            // Besides the end of the table this catches a dimension of zero, which would otherwise
            // give positions that do not belong to the group.
            if (i1 > nwall || d2 <= 0 || d3 <= 0) {
                header_word(ind, kIDSEQ) = 0;
                header_word(ind, kSEQ2) = 0;
                header_word(ind, kSEQ3) = 0;
                IERR = 7303;
                if (trace_level() >= 1) print_line("     End of data group type." + name8(name));
                return;
            }
            // Stored on every pass, since the loop takes its position from the header again when
            // the entry turns out empty.
            header_word(ind, kIDSEQ) = i1;
            header_word(ind, kSEQ2) = i2;
            header_word(ind, kSEQ3) = nref >= 3 ? i3 : 0;
            refs = {static_cast<std::int32_t>(i1), static_cast<std::int32_t>(i2), static_cast<std::int32_t>(i3)};
            const std::int64_t pos = nref == 2 ? base + (i1 - 1) * d2 + i2 : base + ((i1 - 1) * d2 + i2 - 1) * d3 + i3;
            addr = read_entry(ind, pos);
        }
        // Tested inside the loop because a failed read also yields 0, which would otherwise pass
        // for an empty entry and be skipped.
        if (dhs_error_flag() < 0) {
            IERR = -7324;
            print_line("     Error reading pointer table.");
            error_return("GREC73", IERR);
            return;
        }
    }
    const std::int64_t len = read_record_length(file, dbl, addr);
    if (dhs_error_flag() < 0 || len <= 0) {
        IERR = dhs_error_flag() < 0 ? -7325 : -7356;
        if (IERR == -7325) {
            print_line("     Error reading addressable results file." + name8(name));
        } else {
            destroyed(name, addr, len, nref, refs);
        }
        error_return("GREC73", IERR);
        return;
    }
    const std::int64_t cap = std::min<std::int64_t>(MAXBUF, static_cast<std::int64_t>(BUF.size()));
    std::int64_t n = len;
    // A buffer too small is a condition, not an error: the first words are delivered, NW is their
    // number and not the record's length, and the position has already moved on.
    if (n > cap) {
        IERR = 7304;
        n = std::max<std::int64_t>(cap, 0);
    }
    NW = static_cast<std::int32_t>(n);
    read_record_words<Word32>(file, dbl, addr, BUF.first(static_cast<std::size_t>(n)));
    if (dhs_error_flag() < 0) {
        IERR = -7325;
        print_line("     Error reading addressable results file." + name8(name));
        error_return("GREC73", IERR);
        return;
    }
    if (!chained && holds_reference_values(name, irec)) {
        // The stored reference values must be those of the table entry.
        std::int64_t stored[3];
        reference_values(BUF.first(static_cast<std::size_t>(n)), irec, nref, stored);
        const std::size_t first = irec == 3 ? 3 : 2;
        bool match = true;
        for (std::int32_t i = 0; i < nref && i < 3; ++i) {
            const std::size_t word = i == 1 && irec == 5 ? 6 : first + static_cast<std::size_t>(i);
            // Reference words cut off by a short buffer are not compared. With two references in
            // words 2 and 3 and room for two words, only the first is checked.
            if (word <= static_cast<std::size_t>(n) && stored[i] != refs[static_cast<std::size_t>(i)]) match = false;
        }
        if (!match) {
            IERR = -7356;
            // holds_reference_values admits type digits 0 and 1 for stress records alone, so the
            // two-reference message fits here.
            if (irec == 0 || irec == 1) {
                const std::int64_t filed[2] = {refs[0], refs[1]};
                misfiled_stress_record(name, filed, stored);
            } else {
                destroyed(name, addr, len, nref, refs);
            }
            error_return("GREC73", IERR);
            return;
        }
    }
    if (irec == 5) {
        const std::int64_t link = read_link(file, dbl, addr);
        // Saves the next record of the chain for the following call; 0 sends that call back to the
        // table.
        header_word(ind, kIPSEQ) = link > 0 ? link : 0;
        // 7351 says more records of the same references follow, 7352 that this was the last. A
        // 7304 for a short buffer is kept instead.
        if (IERR == 0) IERR = link > 0 ? 7351 : 7352;
    }
    // Comes after the comparison, which therefore works on the words exactly as read from the
    // file.
    TDGR73(name, file, BUF.first(static_cast<std::size_t>(n)), NW);
    if (trace_level() >= 3) record_line(name, BUF.first(static_cast<std::size_t>(n)));
}

// A counter instead of a flag lets these objects nest: messages return only when the last one is
// destroyed.
QuietReads::QuietReads() { ++result_file_state().quiet; }
QuietReads::~QuietReads() { --result_file_state().quiet; }

// Places the sequential position as a keyed read of r1 and r2 would, without reading the record or
// its entry. It returns false and leaves the position alone for an interface file, an unknown
// group or references outside the table.
bool keep_keyed_position(std::string_view name, std::int32_t r1, std::int32_t r2) {
    ResultFileSlot* in = current_input_slot();
    if (in == nullptr || !in->is(kKindVeblan)) return false;
    std::int32_t ind = 0, n = 0, irec = 0, status = 0;
    LDGR73(name, ind, n, irec, status);
    if (ind == 0) return false;
    const std::array<std::int32_t, 2> refs{r1, r2};
    // A group of three references fails here, because the third value is missing and reads as 0.
    for (std::int32_t i = 0; i < std::max(n, 1); ++i)
        if (ref_at(refs, static_cast<std::size_t>(i)) < 1) return false;
    bool temporary = false;
    if (entry_position(ind, n, refs, temporary) == 0) return false;
    keep_position(ind, n, refs);
    return true;
}

}  // namespace femdb

using namespace femdb;

// Reads a record from word 1 by its reference values and, where the group's records hold them,
// checks that the record names the same ones. NW is the number of words delivered, less than the
// record's length when BUF or NWMAX is too small (7304).
void GRES73(std::string_view CNAME, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::span<Word32> BUF, std::int32_t NWMAX, std::int32_t& IERR) {
    IERR = 0;
    NW = 0;
    ResultFileSlot* in = current_input_slot();
    if (in == nullptr || !in->is(kKindVeblan)) {
        IERR = -7308;
        print_line("     Impossible file type for operation. " + (in != nullptr ? in->kind : std::string(11, ' ')));
        error_return("GRES73", IERR);
        return;
    }
    if (trace_level() > 2) print_line("     GRES73, IDGR: " + name8(CNAME) + fi(NREF, 8) + refs_text(IREF, NREF));
    std::int32_t ind = 0, n = 0, irec = 0, status = 0;
    LDGR73(CNAME, ind, n, irec, status);
    if (ind == 0) {
        IERR = 7309;
        if (trace_level() > 0) print_line("     Pointer table does not exist, IDGR:" + name8(CNAME));
        return;
    }
    // A wrong NREF is only reported; from here on the group's own number n is used, and a value
    // the caller did not supply ends in 7305.
    if (NREF != n && n != 0) {
        print_line("     Wrong number of Reference values. IDGR:" + name8(CNAME) + " NIREF:" + fi(NREF, 4) + " NREF:" + fi(n, 4));
    }
    // Checked before the table is looked at, so a reference below 1 gives 7305 even where the
    // table is temporary.
    for (std::int32_t i = 0; i < std::max(n, 1); ++i) {
        if (ref_at(IREF, static_cast<std::size_t>(i)) < 1) {
            IERR = 7305;
            if (trace_level() > 0) {
                print_line("     Reference outside pointer table. IDGR:" + name8(CNAME) + " NREF:" + fi(n, 4) + " IREF:" + refs_text(IREF, n));
            }
            return;
        }
    }
    bool temporary = false;
    const std::int64_t entry = entry_position(ind, n, IREF, temporary);
    if (entry == 0) {
        IERR = temporary ? 7321 : 7305;
        if (trace_level() > 0) {
            print_line(temporary ? std::string("     Pointer table is temporary and not completed.")
                                 : "     Reference outside pointer table. IDGR:" + name8(CNAME) + " NREF:" + fi(n, 4) + " IREF:" + refs_text(IREF, n));
        }
        return;
    }
    // Stored before the entry is read, so the sequential position moves even when the record does
    // not exist.
    keep_position(ind, n, IREF);
    const std::int64_t addr = read_entry(ind, entry);
    if (dhs_error_flag() < 0) {
        IERR = -7324;
        print_line("     Error reading from pointer table.");
        error_return("GRES73", IERR);
        return;
    }
    if (addr <= 0) {
        IERR = 7306;
        if (trace_level() > 0) {
            print_line("     Record does not exist. IDGR:" + name8(CNAME) + " NREF:" + fi(n, 4) + " IREF:" + refs_text(IREF, n));
        }
        return;
    }
    const std::int64_t file = header_word(ind, kIFTAB);
    const bool dbl = group_is_double(ind);
    // Only a provisional status: a short buffer or an error below replaces it, and a failed link
    // read is caught by the flag test after the length is read.
    if (irec == 5) IERR = read_link(file, dbl, addr) > 0 ? 7351 : 7352;
    const std::int64_t cap = std::min<std::int64_t>(NWMAX, static_cast<std::int64_t>(BUF.size()));
    // A single-precision record is found once and its length and words taken in one
    // pass; a double one is read word 1 first, then its words.
    const bool one_pass = !dbl && cap >= 1 && md_access() != nullptr;
    const std::int64_t len =
        one_pass ? md_access()->read_single_record(file, addr, BUF.first(static_cast<std::size_t>(cap)),
                                                   [](Word32 w) { return int_of(w); })
                 : read_record_length(file, dbl, addr);
    if (dhs_error_flag() < 0) {
        IERR = -7325;
        print_line("     Error reading from results file.");
        error_return("GRES73", IERR);
        return;
    }
    if (len <= 0) {
        IERR = -7356;
        destroyed(CNAME, addr, len, n, IREF);
        error_return("GRES73", IERR);
        return;
    }
    std::int64_t count = len;
    if (cap < len) {
        IERR = 7304;
        count = std::max<std::int64_t>(cap, 0);
    }
    NW = static_cast<std::int32_t>(count);
    // After the combined read BUF is already filled; only the two-step way still has words to
    // fetch.
    if (!one_pass) read_record_words<Word32>(file, dbl, addr, BUF.first(static_cast<std::size_t>(count)));
    if (dhs_error_flag() < 0) {
        IERR = -7325;
        print_line("     Error reading from results file.");
        error_return("GRES73", IERR);
        return;
    }
    if (holds_reference_values(CNAME, irec)) {
        std::int64_t stored[3];
        reference_values(BUF.first(static_cast<std::size_t>(count)), irec, n, stored);
        const std::size_t first = irec == 3 ? 3 : 2;
        bool match = true;
        for (std::int32_t i = 0; i < n && i < 3; ++i) {
            const std::size_t word = i == 1 && irec == 5 ? 6 : first + static_cast<std::size_t>(i);
            // As in the sequential read, a reference word that did not fit in the buffer is
            // skipped and not counted as a mismatch.
            if (word <= static_cast<std::size_t>(count) && stored[i] != ref_at(IREF, static_cast<std::size_t>(i))) match = false;
        }
        if (!match && (irec == 0 || irec == 1)) {
            // A stress record filed under another result case or element.
            IERR = -7356;
            const std::int64_t filed[2] = {ref_at(IREF, 0), ref_at(IREF, 1)};
            misfiled_stress_record(CNAME, filed, stored);
            error_return("GRES73", IERR);
            return;
        }
        if (!match) {
            IERR = -7356;
            destroyed(CNAME, addr, len, n, IREF);
            std::string t = "     RECORD:";
            // At most six words are shown, fewer when fewer were read.
            for (std::int64_t i = 0; i < std::min<std::int64_t>(count, 6); ++i) t += fe(real_of(BUF[static_cast<std::size_t>(i)]), 12, 4);
            print_line(t);
            error_return("GRES73", IERR);
            return;
        }
    }
    TDGR73(CNAME, file, BUF.first(static_cast<std::size_t>(count)), NW);
    if (trace_level() > 2) record_line(CNAME, BUF.first(static_cast<std::size_t>(count)));
}

namespace femdb {
namespace {
// The records of the group at IND (n reference values, record type irec) and its
// highest reference values in use, by a walk of its whole pointer table; a status of
// GNRC73 when the table cannot be walked.
std::int32_t count_group_records(std::int64_t ind, std::int32_t n, std::int32_t irec, GroupCount& c) {
    const std::int64_t file = header_word(ind, kIFTAB);
    const bool dbl = group_is_double(ind);
    const std::int64_t base = header_word(ind, kIPTAB);
    std::int64_t total = 0;
    std::array<std::int64_t, 3> maxima{};
    // Dimensions not in use stay 1, so the product and the divisions below hold for one, two or
    // three references.
    std::int64_t d1 = 0, d2 = 1, d3 = 1;
    if (n <= 1) {
        d1 = header_word(ind, kNWTAB);
    } else if (header_word(ind, kNWALL) > 0) {
        d1 = header_word(ind, kNWALL);
        d2 = header_word(ind, kDIM2);
        d3 = n >= 3 ? header_word(ind, kDIM3) : 1;
    } else {
        // A table not yet completed has no dimensions to walk by.
        return 7321;
    }
    const std::int64_t entries = d1 * d2 * d3;
    for (std::int64_t k = 1; k <= entries; ++k) {
        const std::int64_t addr = read_entry(ind, base + k);
        if (dhs_error_flag() < 0) {
            print_line(" *** ERROR GNRC73, FLAG=" + fi(-7324, 6) + "     Error reading pointer table.");
            return -7324;
        }
        // An empty entry adds no record and does not raise the maxima, so unused entries at the
        // end of a table do not show in the limits.
        if (addr <= 0) continue;
        std::int64_t count = 1;
        if (irec == 5) {
            std::int64_t a = addr;
            // Each link adds a record. The walk stops at the end, at a record linked to itself or
            // after a million steps, so a circular chain cannot hang the count.
            for (int guard = 0; guard < 1000000; ++guard) {
                const std::int64_t link = read_link(file, dbl, a);
                if (link <= 0 || link == a || dhs_error_flag() < 0) break;
                a = link;
                ++count;
            }
        }
        total += count;
        const std::int64_t lin = k - 1;
        // Inverse of entry_position: with d2 = 4 and d3 = 3, entry 19 has lin 18 and gives 18 / 12
        // + 1 = 2, 6 % 4 + 1 = 3 and 18 % 3 + 1 = 1.
        const std::array<std::int64_t, 3> r = {lin / (d2 * d3) + 1, (lin / d3) % d2 + 1, lin % d3 + 1};
        // Each reference has its own maximum: records at 1, 5 and 3, 2 give 3 and 5, though 3, 5
        // itself may be empty.
        for (std::size_t i = 0; i < 3; ++i) maxima[i] = std::max(maxima[i], r[i]);
    }
    c.records = static_cast<std::int32_t>(total);
    for (std::size_t i = 0; i < 3; ++i) c.limits[i] = static_cast<std::int32_t>(maxima[i]);
    return 0;
}
}  // namespace
}  // namespace femdb

// Returns the number of records, chained ones included, the group's number of references and the
// highest value of each in use. The first call walks the table; later ones answer from the kept
// count.
void GNRC73(std::string_view CNAME, std::int32_t& NREC, std::span<std::int32_t> IREF, std::int32_t& NREF,
            std::int32_t& IERR) {
    IERR = 0;
    NREC = 0;
    NREF = 0;
    std::fill(IREF.begin(), IREF.end(), 0);
    ResultFileSlot* in = current_input_slot();
    if (in == nullptr || !in->is(kKindVeblan)) {
        IERR = -7308;
        print_line(" *** ERROR GNRC73, FLAG=" + fi(IERR, 6) + " Impossible file type for operation.");
        return;
    }
    std::int32_t ind = 0, n = 0, irec = 0, status = 0;
    LDGR73(CNAME, ind, n, irec, status);
    if (status == 7331) {
        IERR = 7331;
        if (trace_level() > 0) print_line(" Unknown data group type " + name8(CNAME));
        return;
    }
    if (ind == 0) {
        IERR = 7309;
        if (trace_level() > 0) print_line(" No records of type " + name8(CNAME));
        return;
    }
    NREF = n;
    // A table counted before, and unchanged since, is not walked again.
    std::vector<GroupCount>& kept = result_file_state().group_counts;
    const GroupCount* found = nullptr;
    // The key holds the table's place and size, so a moved or extended table is counted anew.
    // Changes to entries or links do not show in it, which is why write_entry and write_link call
    // forget_group_counts.
    const std::array<std::int64_t, 9> table = {ind,
                                               header_word(ind, kHSEQ),
                                               header_word(ind, kIFTAB),
                                               header_word(ind, kIPTAB),
                                               header_word(ind, kIATAB),
                                               header_word(ind, kNWTAB),
                                               header_word(ind, kNWALL),
                                               header_word(ind, kDIM2),
                                               header_word(ind, kDIM3)};
    // With the store's error flag set the walk is made, and fails, as it always did.
    if (dhs_error_flag() >= 0)
        for (const GroupCount& c : kept)
            if (c.table == table) found = &c;
    if (found == nullptr) {
        GroupCount c;
        c.table = table;
        IERR = count_group_records(ind, n, irec, c);
        // A failed walk is not kept, so the next call tries again.
        if (IERR != 0) return;
        kept.push_back(c);
        // Taken after push_back, because growing the vector may move its elements.
        found = &kept.back();
    }
    NREC = found->records;
    // Limited by the caller's span and the group's references; elements beyond them keep the 0 set
    // at the start.
    for (std::size_t i = 0; i < IREF.size() && i < static_cast<std::size_t>(std::max(n, 1)) && i < 3; ++i) {
        IREF[i] = found->limits[i];
    }
    if (trace_level() > 2) {
        print_line("     GNRC73, IDGR: " + name8(CNAME) + " NREC:" + fi(NREC, 8) + " IREF:" + refs_text(IREF, n));
    }
}

// Sets where the next sequential read begins and returns the type digit in ITYPE. An IPOS of 1 or
// less means the start; one beyond the table gives 7303 and leaves the group rewound.
void RWND73(std::string_view CNAME, std::int32_t IPOS, std::int32_t& ITYPE, std::int32_t& IERR) {
    IERR = 0;
    ITYPE = 0;
    std::int32_t ind = 0, n = 0, irec = 0, status = 0;
    LDGR73(CNAME, ind, n, irec, status);
    if (ind == 0) {
        IERR = 7309;
        if (trace_level() > 0) print_line("     Pointer table does not exist, IDGR:" + name8(CNAME));
        return;
    }
    ITYPE = irec;
    // Drops a pending chain too, or the next sequential read would go on with it instead of the
    // table.
    header_word(ind, kIPSEQ) = 0;
    header_word(ind, kIDSEQ) = 0;
    header_word(ind, kSEQ2) = 0;
    header_word(ind, kSEQ3) = 0;
    if (IPOS <= 1) return;
    // Position so that the next sequential read starts at table entry IPOS.
    const std::int64_t k = IPOS - 1;
    if (n <= 1) {
        if (IPOS > header_word(ind, kNWTAB)) {
            IERR = 7303;
            print_line("     End of data group type." + name8(CNAME));
            return;
        }
        // The sequential read adds 1 first: IPOS 5 stores 4, and entry 5 is read next.
        header_word(ind, kIDSEQ) = k;
        return;
    }
    // At least 1, since both dimensions are divisors below.
    const std::int64_t d2 = std::max<std::int64_t>(header_word(ind, kDIM2), 1);
    const std::int64_t d3 = n >= 3 ? std::max<std::int64_t>(header_word(ind, kDIM3), 1) : 1;
    // For a temporary table kNWALL is not positive, so a position beyond 1 ends here with 7303.
    if (IPOS > header_word(ind, kNWALL) * d2 * d3) {
        IERR = 7303;
        print_line("     End of data group type." + name8(CNAME));
        return;
    }
    const std::int64_t lin = k - 1;  // the entry before IPOS
    // With d2 = 4 and d3 = 3, IPOS 20 gives lin 18 and stores 2, 3, 1; the next read steps to 2,
    // 3, 2, which is entry 20.
    header_word(ind, kIDSEQ) = lin / (d2 * d3) + 1;
    header_word(ind, kSEQ2) = (lin / d3) % d2 + 1;
    header_word(ind, kSEQ3) = n >= 3 ? lin % d3 + 1 : 0;
}

void GREM73(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPOS, std::span<Word32> RECARR, std::int32_t& NWR, std::int32_t& IERR) {
    grem_body<Word32>("GREM73", IDGR, NW, IREF, NREF, IPOS, RECARR, NWR, IERR);
}
// Does the same as GREM73; only the routine name given to error_return differs.
void GREM73_R(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
              std::int32_t IPOS, std::span<Word32> RECARR, std::int32_t& NWR, std::int32_t& IERR) {
    grem_body<Word32>("GREM73_R", IDGR, NW, IREF, NREF, IPOS, RECARR, NWR, IERR);
}
// Delivers double words whatever the group's precision; a single-precision record is converted
// while it is read.
void GREM73_D(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
              std::int32_t IPOS, std::span<Word64> RECARR, std::int32_t& NWR, std::int32_t& IERR) {
    grem_body<Word64>("GREM73_D", IDGR, NW, IREF, NREF, IPOS, RECARR, NWR, IERR);
}

void CLRW73(std::span<double> A, std::int32_t N1, std::int32_t N2) {
    if (N1 <= 0 || N2 <= 0) return;
    // Widened before multiplying, as 70000 by 70000 is 4900000000 and exceeds a 32-bit integer. An
    // array shorter than the product is cleared to its end only.
    const std::size_t n = std::min(A.size(), static_cast<std::size_t>(N1) * static_cast<std::size_t>(N2));
    std::fill_n(A.begin(), n, 0.0);
}
