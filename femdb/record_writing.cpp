// femdb/record_writing.cpp
//
// Writing records by key to the current output file, and extending them.
#include "femdb/record_writing.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_access.hpp"
#include "femdb/result_files.hpp"

namespace femdb {
namespace {

// Gives at least one value even when n is 0, and at most three, since the callers' iref arrays
// hold three.
std::string refs_text(const std::int64_t* iref, std::int64_t n) {
    std::string t;
    for (std::int64_t i = 0; i < std::max<std::int64_t>(n, 1) && i < 3; ++i) t += fi(iref[i], 8);
    return t;
}

// A failed store call: the status for the file store's flag (-7319 for a file
// protected against writing, else the given one), with its message.
std::int32_t store_failure(std::int32_t status, std::string_view text) {
    // The flag is read before anything is printed or cleared, because it decides which message and
    // status the caller hands on.
    const std::int64_t flag = dhs_error_flag();
    if (flag == -219 || flag == -319) {
        print_line("     Writing is not allowed on this file.");
        // A write-protected file is fully answered here, so the flag is cleared and later store
        // calls can go on. For other failures the flag stays set, and the error line printed by
        // the caller still shows it.
        dhs_error_flag() = 0;
        return -7319;
    }
    print_line(text);
    return status;
}

// reference_values is given single-precision words, so a record of either precision is converted
// to a copy first. The record itself is later written from the caller's own words.
template <typename W>
std::vector<Word32> single_view(std::span<const W> data) {
    std::vector<Word32> out(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) out[i] = convert_word<Word32>(data[i]);
    return out;
}

// Table position used by the last prem_body call that reached a valid entry, whatever its group or
// precision. It starts at 0, which prem_body answers as a reference outside the table.
std::int64_t& prem_saved_entry() {
    static std::int64_t e = 0;
    return e;
}

}  // namespace

// Stores one new record: finds or creates the group's pointer table, takes the reference values
// out of the record's own words, turns them into a table position, allocates space and writes
// address and data. Negative IERR values mean that nothing usable was stored. Of the positive
// ones, 7307 refuses the record, while 7304 and 7305 are only notices that the record was stored
// from a short buffer or after an extension.
template <typename W>
void write_record(std::string_view routine, std::string_view IDGR, std::int32_t NW, std::span<const W> DATA,
                  std::int32_t LBUF, std::int32_t& IERR) {
    IERR = 0;
    ResultFileSlot* out = current_output_slot();
    if (out != nullptr && (out->is(kKindFormatted) || out->is(kKindUnformatted))) {
        // LBUF is cut to the size of DATA, so the interface writer is not told of more words than
        // the span holds.
        IERR = write_interface_record<W>(*out, IDGR, NW, DATA, std::min<std::int32_t>(LBUF, static_cast<std::int32_t>(DATA.size())), routine);
        return;
    }
    if (out == nullptr || !out->is(kKindVeblan)) {
        IERR = -7308;
        print_line("     Impossible file type.");
        error_return(routine, IERR);
        return;
    }
    auto fail = [&](std::int32_t status) {
        IERR = status;
        print_line(" *** ERROR RETURN FROM " + std::string(routine) + ", ERROR FLAG =" + fi(IERR, 6) + fi(dhs_error_flag(), 6));
    };
    const std::int64_t file = out->file;
    std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
    PDGR73(IDGR, ind, nref, irec, status);
    if (ind == 0) {
        // With status 7331 the group is given one reference and record type 0, the plainest table
        // form.
        if (status == 7331) {
            nref = 1;
            irec = 0;
        }
        const std::array<std::int32_t, 3> itab = {-1, 0, 0};
        std::int32_t e = 0;
        // Record type and reference count travel in one number: type 5 with two references gives
        // 10 * 5 + 2 = 52. At least one reference is passed, even for a group declared with none.
        PTAB73(IDGR, itab, 10 * irec + std::max(nref, 1), e);
        if (e < 0) {
            print_line("     Pointer table error. IDGR:" + name8(IDGR) + fi(e, 8) + fi(nref, 8) + fi(irec, 8) + fi(NW, 8));
            IERR = e;
            return;
        }
        // The first lookup found no header, so ind, nref and irec must be fetched again now that
        // the table has been made. A group still missing after that is an error.
        PDGR73(IDGR, ind, nref, irec, status);
        if (ind == 0) {
            fail(-7337);
            return;
        }
    }
    // Number of words really at hand. With NW = 10, LBUF = 6 and 8 words in DATA it is 6; a
    // negative NW or LBUF gives 0, so first() below stays within the span.
    const std::int64_t n = std::clamp<std::int64_t>(std::min<std::int32_t>(NW, LBUF), 0, static_cast<std::int64_t>(DATA.size()));
    const std::vector<Word32> single = single_view<W>(DATA.first(static_cast<std::size_t>(n)));
    std::int64_t iref[3] = {0, 0, 0};
    reference_values(single, irec, std::max(nref, 1), iref);
    // A data group that its file declares with no reference values (WGLOBDEF) holds
    // its one record under 1, where the keyed read looks for it: its word 2 is data
    // (WGLOBDEF's gravity), no reference. The groups of the dictionary keep the rule
    // of their codes (those of no reference values are keyed by word 2, text groups
    // by the words their records carry).
    if (nref == 0 && irec != 4 && dictionary_code(IDGR) < 0) iref[0] = 1;
    const std::int64_t refs = std::max(nref, 1);
    // A reference sizes the table: beyond what the input can hold it is refused before
    // any memory or file space is taken for it.
    const std::int64_t limit = table_entry_limit();
    for (std::int64_t i = 0; i < refs && i < 3; ++i) {
        // Both checks run before any header word is changed, so a refused reference leaves the
        // maxima and the sequence count as they were.
        if (iref[i] > limit) {
            print_line("     Maximum reference value exceeded. IDGR: " + name8(IDGR) + "  IREF:" + refs_text(iref, 3));
            fail(-7335);
            return;
        }
        if (iref[i] <= 0) {
            print_line("     Reference is zero or negative. IDGR:" + name8(IDGR) + "  NREF:" + fi(nref, 4) + "  IREF:" + refs_text(iref, 3));
            fail(-7336);
            return;
        }
    }
    // The header must belong to the current output file and have a table size. More than three
    // references cannot be placed, as iref and the position formulas stop at three.
    if (header_word(ind, kIFTAB) != file || header_word(ind, kNWALL) == 0 || nref > 3) {
        print_line("     Pointer table is empty or corrupted, IDGR:" + name8(IDGR));
        static constexpr std::array<std::string_view, 8> kLabels = {
            "         IATAB", "         IPTAB", "         NWTAB", "         NWALL",
            "         IDSEQ", "         IFTAB", "         NRTAB", "         IPSEQ"};
        for (int j = 0; j < 8; ++j) print_line(std::string(kLabels[static_cast<std::size_t>(j)]) + fi(header_word(ind, j + 1), 10));
        fail(-7337);
        return;
    }
    const bool dbl = group_is_double(ind);
    std::int64_t pos = 0;
    bool appended = false;  // the record goes at the end of a temporary address list
    // A negative table size marks a temporary list. With one reference the value itself is the
    // offset, as in a finished table. With two or three, the records are put down in order of
    // arrival and only the largest reference values are noted.
    if (header_word(ind, kNWALL) < 0) {
        if (refs <= 1) {
            pos = header_word(ind, kIPTAB) + iref[0];
            header_word(ind, kNWTAB) = std::max(header_word(ind, kNWTAB), iref[0]);
        } else {
            appended = true;
            // The count is raised before it is used, so offsets begin at 1: with IPTAB = 100 and
            // IDSEQ = 4 the record goes to position 105.
            header_word(ind, kIDSEQ) += 1;
            pos = header_word(ind, kIPTAB) + header_word(ind, kIDSEQ);
            // Remembered so that prem_body can find the record just appended when it is called
            // with two or more references on a temporary list.
            header_word(ind, kIPSEQ) = pos;
            header_word(ind, kNWTAB) = std::max(header_word(ind, kNWTAB), iref[0]);
            header_word(ind, kNW13) = std::max(header_word(ind, kNW13), iref[1]);
            if (refs >= 3) header_word(ind, kNW14) = std::max(header_word(ind, kNW14), iref[2]);
        }
    } else {
        // Dimensions the group does not use count as 1 here; they are left out of the comparison
        // below and passed as 0 when the table is extended.
        const std::array<std::int64_t, 3> dims = {header_word(ind, kNWALL), refs >= 2 ? header_word(ind, kDIM2) : 1,
                                                  refs >= 3 ? header_word(ind, kDIM3) : 1};
        bool outside = false;
        std::array<std::int32_t, 3> wanted{};
        for (std::int64_t i = 0; i < 3; ++i) {
            // Takes the larger of reference and present size, so an extension in one direction
            // does not shrink another. A 10 by 4 table and the reference (12, 3) ask for 12 by 4.
            wanted[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(i < refs ? std::max(iref[i], dims[static_cast<std::size_t>(i)]) : 0);
            if (i < refs && iref[i] > dims[static_cast<std::size_t>(i)]) outside = true;
        }
        if (outside) {
            std::int32_t e = 0;
            PTAB73(IDGR, wanted, static_cast<std::int32_t>(header_word(ind, kNRTAB)), e);
            if (e < 0) {
                print_line("     Pointer table error. IDGR:" + name8(IDGR) + fi(e, 8) + fi(wanted[0], 8) + fi(wanted[1], 8) + fi(wanted[2], 8));
                IERR = e;
                return;
            }
            // A notice, not a failure: writing goes on, and 7305 is what the caller gets if
            // nothing worse follows.
            IERR = 7305;
            if (trace_level() >= 1) print_line("     Pointer table extended." + name8(IDGR) + fi(wanted[0], 8));
        }
        // Base and dimensions are read after the possible extension, because PTAB73 may have
        // changed them; values taken earlier could point into the old table.
        const std::int64_t base = header_word(ind, kIPTAB);
        const std::int64_t d2 = header_word(ind, kDIM2);
        const std::int64_t d3 = header_word(ind, kDIM3);
        // The last reference runs fastest and all count from 1. With base = 100, d2 = 4, d3 = 3
        // and references (2, 3, 1) the position is 100 + ((2 - 1) * 4 + 3 - 1) * 3 + 1 = 119.
        pos = refs <= 1 ? base + iref[0]
                        : (refs == 2 ? base + (iref[0] - 1) * d2 + iref[1] : base + ((iref[0] - 1) * d2 + iref[1] - 1) * d3 + iref[2]);
        bool raised = false;
        // The largest values in use are kept apart from the table's dimensions. prem_body compares
        // a single reference with this maximum, so a record whose maximum was not raised could not
        // be reached there.
        if (iref[0] > header_word(ind, kNWTAB)) {
            header_word(ind, kNWTAB) = iref[0];
            raised = true;
        }
        if (refs >= 2 && iref[1] > header_word(ind, kNW13)) {
            header_word(ind, kNW13) = iref[1];
            raised = true;
        }
        if (refs >= 3 && iref[2] > header_word(ind, kNW14)) {
            header_word(ind, kNW14) = iref[2];
            raised = true;
        }
        // PHED73 is called only when a maximum has risen; records within the known range spare
        // that step.
        if (raised) {
            std::int32_t e = 0;
            PHED73(IDGR, ind, static_cast<std::int32_t>(refs), e);
            if (e < 0) {
                IERR = e;
                return;
            }
        }
    }
    // An appended record has a fresh position, so there is no earlier address to look up and it
    // cannot count as already established.
    std::int64_t existing = appended ? 0 : read_entry(ind, pos);
    if (dhs_error_flag() < 0) {
        fail(store_failure(-7324, "     Error reading from pointer table."));
        return;
    }
    std::int64_t chain_last = 0;
    if (existing > 0) {
        // Only groups of type 5 may hold several records under one reference. For the others the
        // stored record is left untouched and the new one is refused with 7307.
        if (irec != 5) {
            IERR = 7307;
            print_line("     Record is already established. IDGR:" + name8(IDGR) + refs_text(iref, refs));
            print_line(std::string(20, ' ') + fi(pos, 12) + fi(existing, 12));
            return;
        }
        chain_last = existing;
        // Follows the links to the last record of the chain. A link of zero or less, or one that
        // points to its own record, ends the walk, and the count bounds it should the links run in
        // a circle.
        for (int guard = 0; guard < 10000000; ++guard) {
            const std::int64_t link = read_link(file, dbl, chain_last);
            if (dhs_error_flag() < 0) {
                fail(store_failure(-7324, "     Error reading from pointer table."));
                return;
            }
            if (link <= 0 || link == chain_last) break;
            chain_last = link;
        }
    }
    // A type 5 record has two words in front of it for the link to its successor. The table and
    // the links hold the address behind them, where the data begins.
    const std::int64_t link_words = irec == 5 ? 2 : 0;
    const std::int64_t size = std::max<std::int64_t>(NW, n) + link_words;
    std::int64_t area = 0;
    if (dbl) {
        area = allocate_record(file, true, size);
    } else {
        std::int32_t e = 0;
        // Single-precision space is asked for in even word counts: a type 5 record with NW = 7
        // needs 9 words and gets 10.
        CHNK73(IDGR, static_cast<std::int32_t>(header_slot(ind)), 0, file, area, size + (size % 2), e);
        if (e < 0) {
            IERR = e;
            return;
        }
    }
    if (dhs_error_flag() < 0 || area <= 0) {
        fail(store_failure(-7318, "     Error in allocation of result file record."));
        return;
    }
    const std::int64_t addr = area + link_words;
    // The table names the first record of a chain only. Later records are reached through the
    // links, so their arrival must not replace this entry.
    if (chain_last == 0) write_entry(ind, pos, addr);
    if (dhs_error_flag() < 0) {
        fail(store_failure(-7314, "     Error writing to pointer table."));
        return;
    }
    if (irec == 5) {
        // The new record's link is set to 0 before its predecessor points to it, so the chain has
        // an end as soon as the record is joined to it.
        write_link(file, dbl, addr, 0);
        if (chain_last > 0) write_link(file, dbl, chain_last, addr);
    }
    // A notice already set, such as 7305 for an extended table, takes precedence over the one for
    // a short buffer.
    if (IERR == 0 && LBUF < NW) IERR = 7304;
    write_record_words<W>(file, dbl, addr, DATA.first(static_cast<std::size_t>(n)));
    if (NW > n && dhs_error_flag() >= 0) {
        // The words not given are written as zeros, so the whole record can be read.
        const std::vector<W> zeros(static_cast<std::size_t>(NW - n), W{0});
        write_record_words<W>(file, dbl, addr + n, std::span<const W>(zeros));
    }
    // One check serves both the given words and the zeros, since the zeros are skipped once the
    // flag is negative.
    if (dhs_error_flag() < 0) {
        fail(store_failure(-7315, "     Error writing to addressable results file."));
        return;
    }
    if (trace_level() >= 3) print_line("     PRES73, IDGR: " + name8(IDGR) + refs_text(iref, refs));
}

// The template's body is visible only in this source file, so both word types must be instantiated
// here for callers that see just the declaration.
template void write_record<Word32>(std::string_view, std::string_view, std::int32_t, std::span<const Word32>, std::int32_t, std::int32_t&);
template void write_record<Word64>(std::string_view, std::string_view, std::int32_t, std::span<const Word64>, std::int32_t, std::int32_t&);

namespace {

// Writes words into an existing record from position IPOS on. The references are first turned into
// a table entry, then the record is moved if NW exceeds its length, then the words are written.
// With toolkit set, a zero reference or one beyond a two-reference table is answered with 7305;
// without it, the first is an error and the second extends the table.
template <typename W>
void prem_body(bool toolkit, std::string_view IDGR, std::int32_t NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
               std::int32_t IPOS, std::span<const W> RECARR, std::int32_t& NWR, std::int32_t& IERR) {
    constexpr std::string_view routine = "PREM73";
    IERR = 0;
    ResultFileSlot* out = current_output_slot();
    if (out != nullptr && (out->is(kKindFormatted) || out->is(kKindUnformatted))) {
        // Only the 64-bit entry refuses groups of type 4 on an interface file; for single words
        // the check is not compiled in.
        if constexpr (sizeof(W) == 8) {
            std::int32_t ind = 0, nref = 0, irec = 0, st = 0;
            LDGR73(IDGR, ind, nref, irec, st);
            if (irec == 4 && st != 7331) {
                print_line("     Impossible data group type. IDGR: " + name8(IDGR));
                IERR = -7339;
                error_return(routine, IERR);
                return;
            }
        }
        IERR = continue_interface_write<W>(*out, IDGR, NW, RECARR, NWR, routine);
        return;
    }
    if (out == nullptr || !out->is(kKindVeblan)) {
        IERR = -7308;
        print_line("     Impossible file type for operation." + (out != nullptr ? out->kind : std::string(11, ' ')));
        error_return(routine, IERR);
        return;
    }
    std::int32_t ind = 0, nref = 0, irec = 0;
    // The lookup's status goes straight into IERR and reaches the caller when no later step
    // replaces it.
    PDGR73(IDGR, ind, nref, irec, IERR);
    if (ind == 0) {
        IERR = 7309;
        print_line("     Pointer table does not exist, IDGR:" + name8(IDGR));
        return;
    }
    // A reference that IREF does not hold reads as 0, so an NREF larger than the span ends in the
    // zero checks and not in a read past its end.
    auto ref = [&](std::size_t i) -> std::int64_t { return i < IREF.size() ? IREF[i] : 0; };
    auto refs_line = [&]() {
        std::string t;
        for (std::int32_t i = 0; i < NREF && i < 3; ++i) t += fi(ref(static_cast<std::size_t>(i)), 8);
        return t;
    };
    auto outside = [&]() {
        IERR = 7305;
        if (trace_level() >= 1) {
            print_line("     Reference outside pointer table. IDGR:" + name8(IDGR) + " NIREF:" + fi(NREF, 8) + " IREF:" + refs_line());
        }
    };
    auto zero_ref = [&]() {
        if (toolkit) {
            outside();
            return;
        }
        IERR = -7336;
        print_line("     Reference is zero or negative. IDGR:" + name8(IDGR) + "  NREF:" + fi(NREF, 4) + "  IREF:" + refs_line());
        error_return(routine, IERR);
    };
    const std::int64_t nwall = header_word(ind, kNWALL);
    const std::int64_t base = header_word(ind, kIPTAB);
    std::int64_t entry = 0;
    if (nwall > 0) {
        const std::int64_t nwtab = header_word(ind, kNWTAB);
        // A positive first value selects the record even with NREF = 0. NREF = 0 with a value of 0
        // means the record selected last, which is kept in the header as IDSEQ.
        if (NREF == 0 || NREF == 1) {
            if ((NREF == 1 && ref(0) <= 0) || (NREF == 0 && ref(0) < 0)) {
                zero_ref();
                return;
            }
            if (nwtab == 0 || ref(0) > nwtab) {
                outside();
                return;
            }
            if (ref(0) > 0) {
                entry = base + ref(0);
                header_word(ind, kIDSEQ) = ref(0);
            } else {
                entry = base + header_word(ind, kIDSEQ);
            }
        } else if (NREF == 2) {
            if (ref(0) <= 0 || ref(1) <= 0) {
                zero_ref();
                return;
            }
            if (ref(0) > nwall || ref(1) > header_word(ind, kDIM2)) {
                if (toolkit) {
                    outside();
                    return;
                }
                // The larger of reference and present size is asked for, as in write_record, so
                // neither dimension shrinks.
                const std::array<std::int32_t, 3> itab = {static_cast<std::int32_t>(std::max(ref(0), nwall)),
                                                          static_cast<std::int32_t>(std::max(ref(1), header_word(ind, kDIM2))), 0};
                std::int32_t e = 0;
                PTAB73(IDGR, itab, static_cast<std::int32_t>(header_word(ind, kNRTAB)), e);
                if (e < 0 || dhs_error_flag() < 0) {
                    IERR = e < 0 ? e : -7313;
                    error_return(routine, IERR);
                    return;
                }
                IERR = 7305;
                if (trace_level() >= 1) print_line("     Reference outside pointer table. IDGR:" + name8(IDGR) + " NIREF:" + fi(NREF, 8));
            }
            // The maxima are tested apart from the dimensions: a reference may fit the table and
            // still be the largest used so far. The toolkit entries leave the maxima alone.
            if (!toolkit && (ref(0) > header_word(ind, kNWTAB) || ref(1) > header_word(ind, kNW13))) {
                header_word(ind, kNWTAB) = std::max(header_word(ind, kNWTAB), ref(0));
                header_word(ind, kNW13) = std::max(header_word(ind, kNW13), ref(1));
                std::int32_t e = 0;
                PHED73(IDGR, ind, 2, e);
                if (e < 0 || dhs_error_flag() < 0) {
                    IERR = e < 0 ? e : -7314;
                    error_return(routine, IERR);
                    return;
                }
            }
            // Position and width are read from the header again, not taken from base above,
            // because PTAB73 may just have extended the table.
            entry = header_word(ind, kIPTAB) + (ref(0) - 1) * header_word(ind, kDIM2) + ref(1);
            header_word(ind, kIDSEQ) = ref(0);
            header_word(ind, kSEQ2) = ref(1);
        } else if (NREF == 3) {
            if (ref(0) <= 0 || ref(1) <= 0 || ref(2) <= 0) {
                zero_ref();
                return;
            }
            if (ref(0) > nwall || ref(1) > header_word(ind, kDIM2) || ref(2) > header_word(ind, kDIM3)) {
                outside();
                return;
            }
            // Same order as in write_record, with the third reference running fastest. Tables of
            // three references are not extended here, so the checks above must hold first.
            entry = base + ((ref(0) - 1) * header_word(ind, kDIM2) + ref(1) - 1) * header_word(ind, kDIM3) + ref(2);
            header_word(ind, kIDSEQ) = ref(0);
            header_word(ind, kSEQ2) = ref(1);
            header_word(ind, kSEQ3) = ref(2);
        } else {
            // An NREF that is negative or above 3 continues with the entry of the previous call.
            entry = prem_saved_entry();
        }
    } else if (nwall == -1) {
        // In a temporary list one reference is a direct offset, none repeats the last one
        // selected, and two or more take the position that write_record noted for its latest
        // appended record.
        if (NREF == 1) {
            const std::int64_t nwtab = header_word(ind, kNWTAB);
            if (nwtab == 0 || ref(0) < 1 || ref(0) > nwtab) {
                outside();
                return;
            }
            entry = base + ref(0);
            header_word(ind, kIDSEQ) = ref(0);
        } else if (NREF <= 0) {
            entry = base + header_word(ind, kIDSEQ);
        } else {
            entry = header_word(ind, kIPSEQ);
        }
    } else if (nwall == 0) {
        outside();
        return;
    } else {
        entry = prem_saved_entry();
    }
    if (entry <= 0) {
        outside();
        return;
    }
    prem_saved_entry() = entry;
    const std::int64_t file = header_word(ind, kIFTAB);
    const bool dbl = group_is_double(ind);
    std::int64_t addr = read_entry(ind, entry);
    if (dhs_error_flag() < 0) {
        IERR = -7324;
        print_line("     Error reading from pointer table.");
        error_return(routine, IERR);
        return;
    }
    if (addr < 0) {
        IERR = 7306;
        if (trace_level() >= 1) print_line("     Record does not exist. IDGR:" + name8(IDGR) + " NIREF:" + fi(NREF, 8) + " IREF:" + refs_line());
        return;
    }
    // Address 0 is an entry without a record. It counts as length 0, so a positive NW leads to the
    // branch below, which allocates the record.
    std::int64_t len = addr == 0 ? 0 : read_record_length(file, dbl, addr);
    if (dhs_error_flag() < 0) {
        IERR = -7325;
        print_line("     Error reading from results file.");
        error_return(routine, IERR);
        return;
    }
    if (NW > len) {
        // Type 5 records are chained by link words in front of their data. The move below carries
        // no links, so such a record cannot grow.
        if (irec == 5) {
            IERR = -7353;
            print_line("     Data group type 5. IDGR: " + name8(IDGR) + " cannot be extended by PREM73");
            print_line(std::string(24, ' ') + "NWR: " + fi(len, 8) + " NWG: " + fi(NW, 8));
            error_return(routine, IERR);
            return;
        }
        const std::int64_t area = allocate_record(file, dbl, NW);
        if (dhs_error_flag() < 0) {
            IERR = -7318;
            print_line("     Error in allocation of result file record.");
            error_return(routine, IERR);
            return;
        }
        write_entry(ind, entry, area);
        if (dhs_error_flag() < 0) {
            IERR = -7314;
            print_line("     Error writing to pointer table.");
            error_return(routine, IERR);
            return;
        }
        if (addr > 0 && len > 0) {
            // Word 1 receives the new length NW instead of the old value, which is why the copy
            // below starts at word 2.
            const Word64 head = word_of(static_cast<double>(NW));
            write_record_words<Word64>(file, dbl, area, std::span<const Word64>(&head, 1));
            std::vector<Word64> block;
            // Copies in blocks of up to 300 words. With len = 650 the blocks start at words 2, 302
            // and 602 and hold 300, 300 and 49 words.
            for (std::int64_t k = 2; k <= len; k += 300) {
                const std::int64_t m = std::min<std::int64_t>(300, len - k + 1);
                block.assign(static_cast<std::size_t>(m), 0);
                read_record_words<Word64>(file, dbl, addr + k - 1, block);
                if (dhs_error_flag() < 0) {
                    IERR = -7325;
                    print_line("     Error reading from results file.");
                    error_return(routine, IERR);
                    return;
                }
                write_record_words<Word64>(file, dbl, area + k - 1, block);
            }
            if (dhs_error_flag() < 0) {
                IERR = -7315;
                print_line("     Error writing to addressable results file.");
                error_return(routine, IERR);
                return;
            }
            // The old area is given back after its words have been copied and the checks passed. A
            // positive store flag is no failure and is cleared.
            release_record(file, dbl, addr, len);
            if (dhs_error_flag() > 0) dhs_error_flag() = 0;
        }
        len = NW;
        addr = area;
    }
    if (IPOS > len) {
        IERR = 7332;
        if (trace_level() >= 1) {
            print_line("     Pointer is outside record size. IDGR:" + name8(IDGR) + " NIREF:" + fi(NREF, 8) + " IREF:" + refs_line());
            print_line(std::string(36, ' ') + " IPREC:" + fi(IPOS, 8) + " NREC:" + fi(NWR, 8) + " NWR: " + fi(len, 8));
        }
        return;
    }
    // Positions count from 1; an IPOS of zero or less starts at the first word.
    const std::int64_t start = std::max<std::int32_t>(IPOS, 1);
    std::int64_t n = len - start + 1;
    const std::int64_t cap = std::min<std::int64_t>(NWR, static_cast<std::int64_t>(RECARR.size()));
    // The write is meant to reach the end of the record. With len = 20 and IPOS = 15 that is 6
    // words; if NWR is 4, four are written and 7304 tells that the record was not filled. A larger
    // NWR is cut to 6.
    if (n > cap) {
        n = std::max<std::int64_t>(cap, 0);
        IERR = 7304;
    }
    write_record_words<W>(file, dbl, addr + start - 1, RECARR.first(static_cast<std::size_t>(n)));
    if (dhs_error_flag() < 0) {
        IERR = -7315;
        print_line("     Error writing to addressable results file.");
        error_return(routine, IERR);
    }
}

}  // namespace
}  // namespace femdb

using namespace femdb;

void PRES73(std::string_view IDGR, std::int32_t NW, std::span<const Word32> DATA, std::int32_t LBUF, std::int32_t& IERR) {
    write_record<Word32>("PRES73", IDGR, NW, DATA, LBUF, IERR);
}
void PREM73(std::string_view IDGR, std::int32_t NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPOS, std::span<const Word32> RECARR, std::int32_t& NWR, std::int32_t& IERR) {
    prem_body<Word32>(false, IDGR, NW, IREF, NREF, IPOS, RECARR, NWR, IERR);
}
void PREM73_R(std::string_view IDGR, std::int32_t NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
              std::int32_t IPOS, std::span<const Word32> RECARR, std::int32_t& NWR, std::int32_t& IERR) {
    prem_body<Word32>(true, IDGR, NW, IREF, NREF, IPOS, RECARR, NWR, IERR);
}
// The 64-bit twin of PREM73_R. Its word type also turns on the check for type 4 groups on
// interface files.
void PREM73_D(std::string_view IDGR, std::int32_t NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
              std::int32_t IPOS, std::span<const Word64> RECARR, std::int32_t& NWR, std::int32_t& IERR) {
    prem_body<Word64>(true, IDGR, NW, IREF, NREF, IPOS, RECARR, NWR, IERR);
}
