// femdb/record_deletion.cpp
//
// Deleting data groups and records of the direct-access result file.
#include "femdb/record_deletion.hpp"

#include <algorithm>

#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_access.hpp"
#include "femdb/result_files.hpp"

using namespace femdb;

namespace {

// Frees records and tables of the direct-access file and clears what referred to them. DTAB73
// works on the current output: it collects the table's entries, releases the table, then the
// records, and blanks the header last. DREC73 works on the current input: it computes one table
// entry from the reference values, zeroes it and releases its record. Both pass record addresses
// to release_chain, which follows the links of type digit 5, and both refuse another kind of file
// with -7308.
void impossible(std::string_view routine, const ResultFileSlot* s, std::int32_t& ierr) {
    ierr = -7308;
    print_line("     Impossible file type for operation." + (s != nullptr ? s->kind : std::string(11, ' ')));
    error_return(routine, ierr);
}

// Releases one record and, for type digit 5, the records chained behind it.
// false on a hard error (ierr set).
bool release_chain(std::int64_t ind, std::int64_t addr, std::int32_t irec, std::string_view idgr, std::int32_t& ierr,
                   std::string_view routine, std::int32_t* nw) {
    const std::int64_t file = header_word(ind, kIFTAB);
    const bool dbl = group_is_double(ind);
    // The guard ends a chain that loops back through several records; a record linked to itself is
    // caught at the end of the body.
    for (int guard = 0; addr > 0 && guard < 10000000; ++guard) {
        const std::int64_t len = read_record_length(file, dbl, addr);
        if (dhs_error_flag() < 0) {
            ierr = -7325;
            print_line("     Error reading from results file.");
            error_return(routine, ierr);
            return false;
        }
        // A length of zero or less is a warning only: returning true lets DTAB73 go on with the
        // next entry.
        if (len <= 0) {
            ierr = 7306;
            if (trace_level() >= 1) print_line("     Record does not exist, IDGR: " + name8(idgr));
            return true;
        }
        std::int64_t next = 0;
        if (irec == 5) {
            // The link lies inside the space about to be released, so it has to be read first.
            next = read_link(file, dbl, addr);
            // A record of 10 words at address 101 gives back 12 words from 99, the link included.
            release_record(file, dbl, addr - 2, len + 2);
            if (nw != nullptr) *nw = static_cast<std::int32_t>(len + 2);
        } else {
            release_record(file, dbl, addr, len);
            if (nw != nullptr) *nw = static_cast<std::int32_t>(len);
        }
        if (dhs_error_flag() < 0) {
            ierr = -7328;
            print_line("     Failure to release record.");
            // The flag is cleared once its failure is turned into a status, so that later calls do
            // not take it for their own.
            dhs_error_flag() = 0;
            error_return(routine, ierr);
            return false;
        }
        if (dhs_error_flag() > 0) dhs_error_flag() = 0;
        if (next == addr) break;
        addr = next;
    }
    return true;
}

}  // namespace

// Empty entries leave the warning 7306 although the group is still deleted; a negative status
// stops at once and leaves the header in place.
void DTAB73(std::string_view IDGR, std::int32_t& IERR) {
    IERR = 0;
    const ResultFileSlot* out = current_output_slot();
    if (out == nullptr || !out->is(kKindVeblan)) {
        impossible("DTAB73", current_input_slot(), IERR);
        return;
    }
    std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
    LDGR73(IDGR, ind, nref, irec, status);
    if (ind == 0) {
        IERR = 7309;
        if (trace_level() >= 1) print_line("     Pointer table does not exist, IDGR:" + name8(IDGR));
        return;
    }
    // These two groups are never deleted; the call returns with status 0 and changes nothing.
    if (same_name(IDGR, "HIERARCH") || same_name(IDGR, "HSUPTRAN")) return;
    if (trace_level() >= 3) {
        print_line("     DTAB73, Release of data group, IDGR: " + name8(IDGR) + fi(nref, 8) + fi(ind, 8) + fi(header_word(ind, kNWALL), 8));
    }
    if (header_word(ind, kNWTAB) == 0 && header_word(ind, kIDSEQ) == 0) {
        IERR = 7309;
        if (trace_level() >= 1) print_line("     Pointer table does not exist, IDGR:" + name8(IDGR));
        return;
    }
    MdAccess* md = md_access();
    const std::int64_t file = header_word(ind, kIFTAB);
    const std::int64_t base = header_word(ind, kIPTAB);
    const std::int64_t iatab = header_word(ind, kIATAB);
    const bool temporary = header_word(ind, kNWALL) < 0;
    // The entries to walk: the table by index, or a temporary table's address list.
    std::int64_t entries = 0;
    // In a temporary table of two or three references kIDSEQ holds the number of listed addresses
    // instead of a read position.
    if (temporary) {
        entries = nref <= 1 ? header_word(ind, kNWTAB) : header_word(ind, kIDSEQ);
    } else {
        entries = nref <= 1 ? header_word(ind, kNWTAB) : table_entries(ind);
    }
    // All addresses are copied to memory first, because the table's own space is released before
    // the records are.
    std::vector<std::int64_t> addresses;
    addresses.reserve(static_cast<std::size_t>(std::max<std::int64_t>(entries, 0)));
    for (std::int64_t k = 1; k <= entries; ++k) {
        addresses.push_back(read_entry(ind, base + k));
        if (dhs_error_flag() < 0) {
            IERR = -7324;
            print_line("     Error reading pointer table.");
            error_return("DTAB73", IERR);
            return;
        }
    }
    if (!temporary && header_word(ind, kHREC) > 0 && md != nullptr) {
        const std::int64_t w10 = header_word(ind, kHREC);
        // Covers the stored header record through the last entry: with w10 101, base 120 and 50
        // entries that is 70 words, 101 to 170.
        md->release_ints(file, w10, table_entries(ind) + base - w10 + 1);
        if (dhs_error_flag() < 0) {
            IERR = -7322;
            print_line("     Failure to release pointer table." + name8(IDGR));
            dhs_error_flag() = 0;
            error_return("DTAB73", IERR);
            return;
        }
    }
    for (std::size_t k = 0; k < addresses.size(); ++k) {
        if (addresses[k] <= 0) {
            IERR = 7306;
            if (trace_level() >= 2) print_line("     Record does not exist, IDGR: " + name8(IDGR) + " IREF:" + fi(static_cast<std::int64_t>(k + 1), 8));
            continue;
        }
        // Starting from IERR keeps an earlier 7306 alive when this chain is released without a
        // condition.
        std::int32_t e = IERR;
        if (!release_chain(ind, addresses[k], irec, IDGR, e, "DTAB73", nullptr)) {
            IERR = e;
            return;
        }
        if (e == 7306) IERR = 7306;
    }
    if (!same_name(IDGR, "PTAB") && header_word(ind, kHREF) > 0 && md != nullptr) {
        const std::int64_t zero = 0;
        std::int64_t ipt = header_word(ind, kHREF);
        md->write_ints(file, ipt, std::span<const std::int64_t>(&zero, 1));
    }
    if (iatab > 0) scratch_free(iatab);
    // Blanking has to follow the releases, since release_chain takes the file number and precision
    // from this header.
    for (int j = 1; j <= kHeaderWords; ++j) header_word(ind, j) = 0;
    header_name(ind) = std::string(8, ' ');
    HeaderTable& t = header_table();
    // Only the last header shortens the list; one in the middle stays as a blank slot, so the
    // others keep their places.
    if (header_slot(ind) == t.NPTH) --t.NPTH;
    t.ldgr_slot = 0;
    t.pdgr_slot = 0;
}

void DREC73(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NIREF,
            std::int32_t& IERR) {
    IERR = 0;
    NW = 0;
    const ResultFileSlot* in = current_input_slot();
    if (in == nullptr || !in->is(kKindVeblan)) {
        impossible("DREC73", in, IERR);
        return;
    }
    std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
    LDGR73(IDGR, ind, nref, irec, status);
    if (ind == 0) {
        IERR = 7309;
        if (trace_level() >= 1) print_line("     Pointer table does not exist, IDGR:" + name8(IDGR));
        return;
    }
    if (NIREF != nref && nref > 0) {
        print_line("     Wrong number of Reference values. IDGR:" + name8(IDGR) + " NIREF:" + fi(NIREF, 4) + " NREF:" + fi(nref, 4));
    }
    // A missing reference value reads as 0, which fails the range tests and ends in 7305.
    auto ref = [&](std::size_t i) -> std::int64_t { return i < IREF.size() ? IREF[i] : 0; };
    const std::int64_t base = header_word(ind, kIPTAB);
    std::int64_t entry = 0;
    bool valid = false;
    if (nref <= 1) {
        const std::int64_t nwtab = header_word(ind, kNWTAB);
        valid = nwtab != 0 && ref(0) >= 1 && ref(0) <= nwtab;
        if (valid) {
            entry = base + ref(0);
            // The sequential read steps before it reads, so one less makes it resume at the
            // deleted entry. Deleting the last entry also shortens the table: 12 of 12 leaves
            // kNWTAB at 11.
            header_word(ind, kIDSEQ) = ref(0) - 1;
            if (ref(0) == nwtab) header_word(ind, kNWTAB) = ref(0) - 1;
        }
    } else {
        const std::int64_t nwall = header_word(ind, kNWALL);
        const std::int64_t d2 = header_word(ind, kDIM2);
        const std::int64_t d3 = header_word(ind, kDIM3);
        valid = nwall > 0 && ref(0) >= 1 && ref(0) <= nwall && ref(1) >= 1 && ref(1) <= d2 &&
                (nref == 2 || (ref(2) >= 1 && ref(2) <= d3));
        if (valid) {
            // The last reference varies fastest. With d2 = 4 and d3 = 3, references 2, 3, 1 give
            // base + (4 + 3 - 1) * 3 + 1 = base + 19.
            entry = nref == 2 ? base + (ref(0) - 1) * d2 + ref(1) : base + ((ref(0) - 1) * d2 + ref(1) - 1) * d3 + ref(2);
            header_word(ind, kIDSEQ) = ref(0);
            header_word(ind, kSEQ2) = ref(1);
            if (nref == 3) header_word(ind, kSEQ3) = ref(2);
        }
    }
    if (!valid) {
        IERR = 7305;
        if (trace_level() >= 1) {
            std::string t = "     Reference outside pointer table." + name8(IDGR) + fi(nref, 8);
            for (std::int32_t i = 0; i < std::max(nref, 1); ++i) t += fi(ref(static_cast<std::size_t>(i)), 8);
            print_line(t);
        }
        return;
    }
    const std::int64_t addr = read_entry(ind, entry);
    // The entry is cleared before the record is released, so a failed release cannot leave the
    // table pointing at freed space. After a failed read nothing is written.
    if (dhs_error_flag() >= 0) write_entry(ind, entry, 0);
    if (dhs_error_flag() < 0) {
        IERR = -7324;
        print_line("     Error reading from pointer table.");
        error_return("DREC73", IERR);
        return;
    }
    if (addr <= 0) {
        IERR = 7306;
        if (trace_level() >= 1) print_line("     Record does not exist. IDGR:" + name8(IDGR) + " IREF:" + fi(nref, 8) + fi(ref(0), 8));
        return;
    }
    release_chain(ind, addr, irec, IDGR, IERR, "DREC73", &NW);
}
