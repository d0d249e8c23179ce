// femdb/pointer_tables.cpp
//
// Pointer tables: establishing and extending them (PTAB73), their stored header
// records (PHED73), record space from the chunk pool (CHNK73) and the completion
// of temporary tables (PTCL73).
#include "femdb/pointer_tables.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_access.hpp"
#include "femdb/result_files.hpp"
#include "filestore/dhs_parameters.hpp"
#include "platform/recio/record_io.hpp"

namespace femdb {

namespace {

// The size of the slot's interface file in bytes, 0 when it has none (a stream).
std::int64_t file_bytes(ResultFileSlot& s) {
    if (s.byte_size < 0) {
        s.byte_size = 0;
        platform::UnitInquiry unit;
        if (platform::inquire_unit(static_cast<std::int32_t>(s.file), unit) == 0 && unit.opened && !unit.name.empty()) {
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(unit.name, ec);
            if (!ec) s.byte_size = static_cast<std::int64_t>(bytes);
        }
    }
    return s.byte_size;
}

}  // namespace

std::int64_t interface_table_limit(ResultFileSlot& s) {
    const std::int64_t bytes = file_bytes(s);
    if (bytes == 0) return kMaxTableEntries;
    return std::clamp<std::int64_t>(bytes / 8, kMinTableLimit, kMaxTableEntries);
}

std::int64_t interface_record_limit(ResultFileSlot& s) {
    const std::int64_t bytes = file_bytes(s);
    if (bytes == 0) return 2147483647;
    return std::clamp<std::int64_t>(bytes, kMinTableLimit, 2147483647);
}

std::int64_t table_entry_limit() {
    ResultFileSlot* in = current_input_slot();
    if (in != nullptr && (in->is(kKindFormatted) || in->is(kKindUnformatted))) return interface_table_limit(*in);
    return kMaxTableEntries;
}

std::int64_t table_entries(std::int64_t ind) {
    const std::int64_t nref = header_word(ind, kNRTAB) % 10;
    const std::int64_t nwall = header_word(ind, kNWALL);
    if (nref <= 1) return nwall;
    if (nref == 2) return nwall * header_word(ind, kDIM2);
    return nwall * header_word(ind, kDIM2) * header_word(ind, kDIM3);
}

std::int32_t complete_temporary_tables(std::int64_t file) {
    std::int32_t result = 0;
    HeaderTable& t = header_table();
    for (std::int64_t k = 1; k <= t.NPTH; ++k) {
        const std::int64_t ind = header_ind(k);
        if (trimmed(header_name(ind)).empty()) continue;
        if (header_word(ind, kIFTAB) != file || header_word(ind, kNWALL) >= 0) continue;
        std::int32_t ierr = 0;
        const std::string name = header_name(ind);
        PTCL73(name, ierr);
        if (ierr < 0) result = ierr;
    }
    return result;
}

namespace {

// Refuses a table whose reference values multiply beyond the limit (-7335).
void reference_limit_exceeded(std::string_view idgr, std::int32_t ntab, const std::array<std::int64_t, 3>& itab,
                              std::int32_t& ierr) {
    ierr = -7335;
    print_line(" *** ERROR PTAB73, ERROR FLAG=" + fi(ierr, 6));
    print_line("     Maximum reference value exceeded. IDGR: " + name8(idgr) + " NTAB:" + fi(ntab, 6) + " ITAB:" +
               fi(itab[0], 10) + fi(itab[1], 10) + fi(itab[2], 10));
}

// Record-space pool of CHNK73.
struct RecordPool {
    std::string owner = std::string(8, ' ');
    std::int64_t file = 0;
    std::int64_t nchunk = 0;
    std::int64_t nchk = 0;
    std::array<std::int64_t, 51> next{};       // next free address of chunk j
    std::array<std::int64_t, 51> remaining{};  // words left in chunk j
};
RecordPool& pool() {
    static RecordPool p;
    return p;
}

void corrupted_table(std::string_view idgr, std::int64_t ind, std::int32_t& ierr) {
    ierr = -7337;
    print_line("     Pointer table is empty or corrupted, IDGR:" + std::string(idgr));
    static constexpr std::array<std::string_view, 8> kLabels = {
        "         IATAB", "         IPTAB", "         NWTAB", "         NWALL",
        "         IDSEQ", "         IFTAB", "         NRTAB", "         IPSEQ"};
    for (int j = 0; j < 8; ++j) print_line(std::string(kLabels[static_cast<std::size_t>(j)]) + fi(header_word(ind, j + 1), 10));
}

// A free header slot for a new data group; 0 when all 200 are taken.
std::int64_t new_header_slot() {
    HeaderTable& t = header_table();
    for (std::int64_t k = 1; k <= t.NPTH; ++k) {
        if (trimmed(t.names[static_cast<std::size_t>(k - 1)]).empty()) return k;
    }
    if (t.NPTH >= kHeaderSlots) return 0;
    return t.NPTH + 1;
}

// Copies the entries of the old table into the new one by reference values.
void copy_entries(std::int64_t file, std::int64_t nref, std::int64_t old_base, std::int64_t old_n1,
                  std::int64_t old_n2, std::int64_t old_n3, std::int64_t new_base, std::int64_t new_n2,
                  std::int64_t new_n3) {
    MdAccess* md = md_access();
    const std::int64_t d2 = nref >= 2 ? std::max<std::int64_t>(old_n2, 1) : 1;
    const std::int64_t d3 = nref >= 3 ? std::max<std::int64_t>(old_n3, 1) : 1;
    const std::int64_t total = old_n1 * d2 * d3;
    std::vector<std::int64_t> block;
    for (std::int64_t k = 1; k <= total; k += 300) {
        const std::int64_t n = std::min<std::int64_t>(300, total - k + 1);
        block.assign(static_cast<std::size_t>(n), 0);
        std::int64_t ipt = old_base + k;
        md->read_ints(file, ipt, block);
        if (dhs_error_flag() < 0) return;
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t v = block[static_cast<std::size_t>(i)];
            if (v == 0) continue;
            const std::int64_t lin = k + i - 1;  // 0-based linear index in the old table
            const std::int64_t r3 = lin % d3 + 1;
            const std::int64_t r2 = (lin / d3) % d2 + 1;
            const std::int64_t r1 = lin / (d3 * d2) + 1;
            std::int64_t pos = new_base + r1;
            if (nref == 2) pos = new_base + (r1 - 1) * new_n2 + r2;
            if (nref >= 3) pos = new_base + ((r1 - 1) * new_n2 + r2 - 1) * new_n3 + r3;
            std::int64_t wpt = pos;
            md->write_ints(file, wpt, std::span<const std::int64_t>(&v, 1));
            if (dhs_error_flag() < 0) return;
        }
    }
}

}  // namespace

void reset_record_pool() { pool() = RecordPool{}; }
std::int64_t record_pool_file() { return pool().file; }

}  // namespace femdb

using namespace femdb;

void PHED73(std::string_view IDGR, std::int32_t IND, std::int32_t NREF, std::int32_t& IERR) {
    IERR = 0;
    if (NREF < 0 || NREF > 3) return;
    const ResultFileSlot* out = current_output_slot();
    auto fail = [&](std::int32_t status) {
        IERR = status;
        error_return("PHED73", IERR);
    };
    if (out == nullptr || !out->is(kKindVeblan)) {
        print_line("     Impossible file type.");
        fail(-7308);
        return;
    }
    MdAccess* md = md_access();
    const std::int64_t file = header_word(IND, kIFTAB);
    if (md == nullptr) {
        fail(-7308);
        return;
    }
    std::array<std::int64_t, 16> ibuf{};
    std::array<Word32, 6> piece{};
    std::int64_t nw = 0;
    std::int64_t stored_l = 0;
    const std::int64_t w10 = header_word(IND, kHREC);
    if (w10 > 0) {
        std::int64_t ipt = w10;
        md->read_ints(file, ipt, std::span<std::int64_t>(ibuf.data(), 6));
        if (dhs_error_flag() < 0) {
            print_line("     Error reading from to pointer table.");
            fail(-7324);
            return;
        }
        for (int i = 0; i < 6; ++i) piece[static_cast<std::size_t>(i)] = static_cast<Word32>(ibuf[static_cast<std::size_t>(i)]);
        SWPC73(file, piece);
        std::string stored;
        std::int64_t nchar = 0;
        nw = unpack_text(piece, stored, nchar);
        if (nw == 0 || trimmed(stored).empty() || !same_name(name8(stored), name8(IDGR)) || nw >= 6) {
            corrupted_table(IDGR, IND, IERR);
            error_return("PHED73", IERR);
            return;
        }
        stored_l = ibuf[static_cast<std::size_t>(nw)];
    } else {
        nw = pack_text(trimmed(name8(IDGR)), piece);
        if (trimmed(IDGR).empty()) {
            corrupted_table(IDGR, IND, IERR);
            error_return("PHED73", IERR);
            return;
        }
    }
    const std::int64_t nwtab = header_word(IND, kNWTAB);
    const std::int64_t nwall = header_word(IND, kNWALL);
    const std::int64_t w13 = header_word(IND, kNW13);
    const std::int64_t w14 = header_word(IND, kNW14);
    const std::int64_t w15 = header_word(IND, kDIM2);
    const std::int64_t w16 = header_word(IND, kDIM3);
    auto write_word = [&](std::int64_t address, std::int64_t value) {
        std::int64_t ipt = address;
        md->write_ints(file, ipt, std::span<const std::int64_t>(&value, 1));
    };
    auto write_failed = [&]() -> bool {
        if (dhs_error_flag() >= 0) return false;
        if (dhs_error_flag() == -219 || dhs_error_flag() == -319) {
            print_line("     Writing is not allowed on this file.");
            dhs_error_flag() = 0;
            fail(-7319);
        } else {
            print_line("     Error writing to pointer table.");
            fail(-7314);
        }
        return true;
    };
    if (header_word(IND, kIATAB) == 0 && file > 0 && w10 > 0) {
        if (NREF <= 1) {
            if (stored_l != 5) {
                print_line("     Error in pointer table header on file.");
                dhs_error_flag() = 0;
                fail(-7399);
                return;
            }
            write_word(w10 + nw + 3, nwtab);
        } else {
            if (nwall < 0) {
                corrupted_table(IDGR, IND, IERR);
                error_return("PHED73", IERR);
                return;
            }
            if (NREF == 2) {
                if (stored_l == 5) {
                    write_word(w10 + nw + 3, nwtab * 100000 + w13);
                } else {
                    write_word(w10 + nw + 3, nwtab);
                    write_word(w10 + nw + 5, w13);
                }
            } else {
                if (stored_l == 5) {
                    write_word(w10 + nw + 3, nwtab * 1000000 + w13 * 1000 + w14);
                } else {
                    write_word(w10 + nw + 3, nwtab);
                    write_word(w10 + nw + 5, w13);
                    write_word(w10 + nw + 7, w14);
                }
            }
        }
        write_failed();
        return;
    }
    if (file > 0 && w10 == 0 && nwall >= 0) {
        std::int64_t l = 5;
        if (NREF == 2 && !(nwall <= 21473 && w15 <= 99999)) l = 7;
        if (NREF == 3 && !(nwall <= 2147 && w15 <= 999 && w16 <= 999)) l = 9;
        if (NREF >= 2 && (trace_level() >= 1 || (NREF == 3 && l == 9))) {
            print_line("     Pointer table for " + name8(IDGR) +
                       (l == 5 ? " in compatible form on file." : " in expanded format on file."));
        }
        const std::int64_t entries = table_entries(IND);
        const std::int64_t a = md->allocate_ints(file, nw + l + entries + 1);
        if (dhs_error_flag() < 0) {
            if (dhs_error_flag() == -319) {
                print_line("     Writing is not allowed on this file.");
                dhs_error_flag() = 0;
                fail(-7319);
            } else {
                print_line(" *** ERROR PHED73, FLAG=" + fi(-7313, 6) + " DHS ERROR FLAG=" + fi(dhs_error_flag(), 6));
                print_line("     Error in allocation of pointer table." + fi(IND, 8) + fi(header_word(IND, kIATAB), 8) +
                           fi(header_word(IND, kIPTAB), 8) + fi(nwtab, 8));
                fail(-7313);
            }
            return;
        }
        header_word(IND, kHREC) = a;
        if (NREF <= 1 || header_word(IND, kIPTAB) == 0) header_word(IND, kIPTAB) = a + nw + l;
        std::vector<std::int64_t> rec(static_cast<std::size_t>(nw + l), 0);
        for (std::int64_t i = 0; i < nw; ++i) rec[static_cast<std::size_t>(i)] = bits_of(piece[static_cast<std::size_t>(i)]);
        std::int64_t code = header_word(IND, kNRTAB);
        if (code >= 100 && code <= 199) code -= 100;
        auto at = [&](std::int64_t k) -> std::int64_t& { return rec[static_cast<std::size_t>(nw + k - 1)]; };
        at(1) = l;
        at(2) = code;
        at(3) = header_word(IND, kIPTAB);
        if (NREF <= 1) {
            at(4) = nwtab;
            at(5) = nwall;
        } else if (l == 5) {
            at(4) = NREF == 2 ? nwtab * 100000 + w13 : nwtab * 1000000 + w13 * 1000 + w14;
            at(5) = NREF == 2 ? nwall * 100000 + w15 : nwall * 1000000 + w15 * 1000 + w16;
        } else {
            at(4) = nwtab;
            at(5) = nwall;
            at(6) = w13;
            at(7) = w15;
            if (l == 9) {
                at(8) = w14;
                at(9) = w16;
            }
        }
        std::int64_t ipt = a;
        md->write_ints(file, ipt, rec);
        write_failed();
    }
}

void CHNK73(std::string_view IDGR, std::int32_t ICH, std::int32_t IX, std::int64_t IFILE, std::int64_t& IADDR,
            std::int64_t NWREC, std::int32_t& IERR) {
    (void)IX;
    IERR = 0;
    RecordPool& p = pool();
    MdAccess* md = md_access();
    if (IFILE < 0) return;
    auto check = [&]() -> bool {
        if (dhs_error_flag() >= 0) return true;
        if (dhs_error_flag() == -319) {
            IERR = -7319;
            print_line("     Writing is not allowed on this file.");
            dhs_error_flag() = 0;
        } else {
            IERR = -7318;
            print_line(" *** ERROR CHNK73, FLAG=" + fi(-7318, 6) + " DHS ERROR FLAG=" + fi(dhs_error_flag(), 6));
            print_line("     Error in allocation of result file record." + name8(IDGR) + fi(IFILE, 8) + fi(NWREC, 8));
        }
        return false;
    };
    if (IFILE == 0) {
        if (p.file != 0 && md != nullptr) {
            const std::int64_t n = std::min<std::int64_t>(p.nchk, 50);
            for (std::int64_t j = 1; j <= n; ++j) {
                if (p.remaining[static_cast<std::size_t>(j)] > 0) {
                    md->release_singles(p.file, p.next[static_cast<std::size_t>(j)], p.remaining[static_cast<std::size_t>(j)]);
                    if (!check()) return;
                }
                p.remaining[static_cast<std::size_t>(j)] = 0;
                p.next[static_cast<std::size_t>(j)] = 0;
            }
        }
        p = RecordPool{};
        return;
    }
    if (md == nullptr) {
        dhs_error_flag() = -2;
        check();
        return;
    }
    if (trimmed(p.owner).empty() && p.file == 0) {
        p = RecordPool{};
        p.owner = name8(IDGR);
        p.file = IFILE;
        std::int64_t nwr = 1024;
        IDHS00("NWR", nwr, 2);
        p.nchunk = 2 * std::max<std::int64_t>(nwr, 1);
    }
    if (p.file != IFILE) {
        if (NWREC > 0) {
            IADDR = md->allocate_singles(IFILE, NWREC);
            check();
        }
        return;
    }
    auto fresh_chunk = [&](std::int64_t j) -> bool {
        const std::int64_t a = md->allocate_singles(p.file, p.nchunk);
        if (!check()) return false;
        p.next[static_cast<std::size_t>(j)] = a;
        p.remaining[static_cast<std::size_t>(j)] = p.nchunk;
        const std::int64_t r = a % p.nchunk;
        if (r >= 2) {
            md->release_singles(p.file, a + p.nchunk - (r - 1), r - 1);
            if (!check()) return false;
            p.remaining[static_cast<std::size_t>(j)] -= r - 1;
        }
        return true;
    };
    if (ICH > p.nchk) {
        for (std::int64_t j = p.nchk + 1; j <= std::min<std::int64_t>(ICH, 50); ++j) {
            if (!fresh_chunk(j)) return;
        }
        p.nchk = ICH;
    }
    if (NWREC <= 0) return;
    const std::int64_t r = NWREC + (NWREC % 2);
    if (r >= p.nchunk) {
        IADDR = md->allocate_singles(IFILE, NWREC);
        check();
        return;
    }
    const std::int64_t j = p.nchk <= 50 ? std::max<std::int32_t>(ICH, 1) : (50 * static_cast<std::int64_t>(ICH) - 50) / p.nchk + 1;
    if (p.remaining[static_cast<std::size_t>(j)] < r && !fresh_chunk(j)) return;
    // A fresh chunk gives back the words that align its end, so a record close to a
    // chunk's size may still not fit: it gets space of its own (asking for chunk after
    // chunk would never end).
    if (p.remaining[static_cast<std::size_t>(j)] < r) {
        IADDR = md->allocate_singles(IFILE, NWREC);
        check();
        return;
    }
    IADDR = p.next[static_cast<std::size_t>(j)];
    p.next[static_cast<std::size_t>(j)] += r;
    p.remaining[static_cast<std::size_t>(j)] -= r;
}

void PTAB73(std::string_view IDGR, std::span<const std::int32_t> ITAB, std::int32_t NTAB, std::int32_t& IERR) {
    IERR = 0;
    femdb::forget_group_counts();
    std::array<std::int64_t, 3> itab{};
    for (std::size_t i = 0; i < 3 && i < ITAB.size(); ++i) itab[i] = ITAB[i];
    ResultFileSlot* out = current_output_slot();
    if (out == nullptr) {
        IERR = -7308;
        print_line("     Impossible file type.");
        error_return("PTAB73", IERR);
        return;
    }
    const std::int64_t p = std::max<std::int64_t>(NTAB / 100, 1);
    if (!out->is(kKindVeblan)) {
        if (!out->is(kKindFormatted) && !out->is(kKindUnformatted)) {
            IERR = -7308;
            print_line("     Impossible file type.");
            error_return("PTAB73", IERR);
            return;
        }
        const std::int64_t nref = NTAB % 10;
        const bool in_dictionary = dictionary_code(IDGR) >= 0;
        if (out->is(kKindFormatted) && in_dictionary && p == 1) return;
        std::vector<double> values;
        const std::int64_t count = std::max<std::int64_t>(p == 2 ? nref + 3 : nref + 2, 4);
        values.assign(static_cast<std::size_t>(count), 0.0);
        values[0] = -static_cast<double>(count);
        values[1] = p == 2 ? NTAB : NTAB % 100;
        for (std::int64_t i = 0; i < nref && i < 3; ++i) values[static_cast<std::size_t>(2 + i)] = static_cast<double>(itab[static_cast<std::size_t>(i)]);
        if (p == 2) values[static_cast<std::size_t>(nref + 2)] = 24.16;
        std::int32_t status = write_pointer_card(*out, name8(IDGR), values);
        if (status == 0 && p == 2) status = write_format24_card(*out);
        if (status != 0) {
            IERR = out->is(kKindFormatted) ? -7316 : -7317;
            print_line(out->is(kKindFormatted) ? "     Error writing to formatted results file."
                                               : "     Error writing to unformatted results file.");
            print_line("     Fortran I/O Status value:" + fi(status, 6));
            error_return("PTAB73", IERR);
            return;
        }
        if (trace_level() >= 2) {
            print_line("     Pointer table information stored. IDGR: " + name8(IDGR) + fi(NTAB, 8) + fi(itab[0], 8) +
                       fi(itab[1], 8) + fi(itab[2], 8));
        }
        return;
    }
    std::int32_t ind = 0, nref = 0, irec = 0, status = 0;
    PDGR73(IDGR, ind, nref, irec, status);
    const std::int64_t file = out->file;
    if (ind > 0) {
        if (trace_level() >= 1) print_line(" Pointer table already exists. IDGR: " + name8(IDGR));
        if (header_word(ind, kNWALL) < 0) {
            // A temporary table asked for again: complete it first when a size is given.
            if (itab[0] <= 0) {
                IERR = 7310;
                return;
            }
            std::int32_t e = 0;
            PTCL73(IDGR, e);
            if (e < 0) {
                IERR = e;
                return;
            }
        }
        const std::array<std::int64_t, 3> stored = {header_word(ind, kNWALL), header_word(ind, kDIM2),
                                                     header_word(ind, kDIM3)};
        bool smaller = false, larger = false;
        for (std::int32_t i = 0; i < std::max(nref, 1) && i < 3; ++i) {
            const std::int64_t want = itab[static_cast<std::size_t>(i)];
            if (want > 0 && want < stored[static_cast<std::size_t>(i)]) smaller = true;
            if (want > stored[static_cast<std::size_t>(i)]) larger = true;
        }
        if (smaller) {
            IERR = 7333;
            print_line(" WARNING PTAB73, IDGR: " + name8(IDGR));
            print_line("     Attempt to reduce pointer table size is ignored.");
            return;
        }
        if (!larger) {
            IERR = 7310;
            if (trace_level() >= 1) {
                print_line("     Pointer table already has requested size.");
                print_line(" IDGR: " + name8(IDGR));
            }
            return;
        }
        // Extension: a new area with the header record, the old entries moved across.
        const std::int64_t limit = table_entry_limit();
        std::int64_t product = 1;
        std::array<std::int64_t, 3> dims = stored;
        for (std::int32_t i = 0; i < std::max(nref, 1) && i < 3; ++i) {
            dims[static_cast<std::size_t>(i)] = std::max(dims[static_cast<std::size_t>(i)], itab[static_cast<std::size_t>(i)]);
            product *= dims[static_cast<std::size_t>(i)];
            if (product > limit) break;
        }
        if (product > limit) {
            reference_limit_exceeded(IDGR, NTAB, itab, IERR);
            return;
        }
        const std::int64_t old_base = header_word(ind, kIPTAB);
        const std::int64_t old_area = header_word(ind, kHREC);
        const std::int64_t old_entries = table_entries(ind);
        header_word(ind, kNWALL) = dims[0];
        if (nref >= 2) header_word(ind, kDIM2) = dims[1];
        if (nref >= 3) header_word(ind, kDIM3) = dims[2];
        header_word(ind, kHREC) = 0;
        header_word(ind, kIPTAB) = 0;
        std::int32_t e = 0;
        PHED73(IDGR, ind, nref, e);
        if (e != 0) {
            IERR = e;
            return;
        }
        MdAccess* md = md_access();
        md->set_ints(file, header_word(ind, kIPTAB), table_entries(ind) + 1, 0);
        copy_entries(file, nref, old_base, stored[0], stored[1], stored[2], header_word(ind, kIPTAB), dims[1], dims[2]);
        if (dhs_error_flag() < 0) {
            IERR = -7314;
            print_line(" *** ERROR PTAB73, ERROR FLAG=" + fi(IERR, 6));
            print_line("     Error writing to pointer table.");
            return;
        }
        if (old_area > 0) md->release_ints(file, old_area, old_entries + old_base - old_area + 1);
        if (dhs_error_flag() < 0) {
            IERR = -7322;
            dhs_error_flag() = 0;
            print_line(" *** ERROR PTAB73, ERROR FLAG=" + fi(IERR, 6));
            print_line("     Error releasing pointer table.");
        }
        return;
    }
    std::int64_t type = irec;
    std::int64_t refs = nref;
    if (status == 7331) {
        type = (NTAB % 100) / 10;
        refs = NTAB % 10;
    } else if (status != 7309) {
        IERR = -7312;
        print_line(" *** ERROR PTAB73, FLAG=" + fi(IERR, 6) + " Failure to create pointer table. IDGR: " + name8(IDGR));
        return;
    }
    if (refs > 3) {
        IERR = -7312;
        print_line(" *** ERROR PTAB73, FLAG=" + fi(IERR, 6) + " Failure to create pointer table. IDGR: " + name8(IDGR) +
                   fi(NTAB, 8) + fi(itab[0], 8) + fi(itab[1], 8) + fi(itab[2], 8));
        return;
    }
    const std::int64_t slot = new_header_slot();
    HeaderTable& t = header_table();
    if (slot == 0) {
        IERR = -7334;
        print_line(" *** ERROR PTAB73, ERROR FLAG=" + fi(IERR, 6) + " NGROUP:" + fi(t.NPTH + 1, 6));
        print_line("     Too many pointer tables. IDGR: " + name8(IDGR));
        return;
    }
    const std::int64_t new_ind = header_ind(slot);
    const std::int64_t code = 100 * p + 10 * type + refs;
    if (itab[0] > 0) {
        // The table is written out in full at once: its size is bounded before that.
        const std::int64_t limit = table_entry_limit();
        std::int64_t product = 1;
        for (std::int64_t i = 0; i < std::max<std::int64_t>(refs, 1); ++i) {
            product *= std::max<std::int64_t>(itab[static_cast<std::size_t>(i)], 1);
            if (product > limit) break;
        }
        if (product > limit) {
            reference_limit_exceeded(IDGR, NTAB, itab, IERR);
            return;
        }
    }
    for (int j = 1; j <= kHeaderWords; ++j) header_word(new_ind, j) = 0;
    header_name(new_ind) = name8(IDGR);
    if (slot > t.NPTH) t.NPTH = slot;
    header_word(new_ind, kIFTAB) = file;
    header_word(new_ind, kNRTAB) = code;
    header_word(new_ind, kHSEQ) = t.next_sequence++;
    header_word(new_ind, kHSUP) = out->superelement;
    if (trace_level() >= 3) {
        print_line("     Pointer table to be created. IDGR: " + name8(IDGR) + " IND:" + fi(new_ind, 6));
        print_line("     NTAB:" + fi(NTAB, 6) + " NREF:" + fi(refs, 4) + " IREC:" + fi(type, 4) + " ITAB:" + fi(itab[0], 8) +
                   fi(itab[1], 8) + fi(itab[2], 8));
    }
    if (itab[0] <= 0) {
        std::int64_t scratch_slot = 0;
        if (scratch_take(scratch_slot) != 0) {
            std::int64_t other = 1;
            bool done = false;
            if (scratch_find(other) == 0) {
                for (std::int64_t k = 1; k <= t.NPTH && !done; ++k) {
                    const std::int64_t oi = header_ind(k);
                    if (header_word(oi, kIATAB) == other && header_word(oi, kNWALL) < 0 && oi != new_ind) {
                        std::int32_t e = 0;
                        const std::string other_name = header_name(oi);
                        PTCL73(other_name, e);
                        done = e >= 0 && scratch_take(scratch_slot) == 0;
                    }
                }
            }
            if (!done) {
                IERR = -7311;
                print_line(" *** ERROR PTAB73, FLAG=" + fi(IERR, 6) + " Scratch array not available.");
                header_name(new_ind) = std::string(8, ' ');
                for (int j = 1; j <= kHeaderWords; ++j) header_word(new_ind, j) = 0;
                if (slot == t.NPTH) --t.NPTH;
                return;
            }
        }
        header_word(new_ind, kIATAB) = scratch_slot;
        header_word(new_ind, kIPTAB) = 0;
        header_word(new_ind, kNWALL) = -1;
        return;
    }
    header_word(new_ind, kNWALL) = itab[0];
    header_word(new_ind, kDIM2) = refs >= 2 ? itab[1] : 0;
    header_word(new_ind, kDIM3) = refs >= 3 ? itab[2] : 0;
    std::int32_t e = 0;
    PHED73(IDGR, static_cast<std::int32_t>(new_ind), static_cast<std::int32_t>(refs), e);
    if (e != 0) {
        IERR = e;
        return;
    }
    md_access()->set_ints(file, header_word(new_ind, kIPTAB), table_entries(new_ind) + 1, 0);
    if (dhs_error_flag() < 0) {
        IERR = dhs_error_flag() == -219 || dhs_error_flag() == -319 ? -7319 : -7314;
        if (IERR == -7319) dhs_error_flag() = 0;
        print_line(" *** ERROR PTAB73, ERROR FLAG=" + fi(IERR, 6));
        print_line(IERR == -7319 ? "     Writing is not allowed on this file." : "     Error writing to pointer table.");
        return;
    }
    if (trace_level() >= 2) {
        print_line("     Pointer table created. IDGR: " + name8(IDGR) + " IND:" + fi(new_ind, 6));
        print_line("     NREF:" + fi(refs, 4) + "ITAB:" + fi(itab[0], 8) + fi(itab[1], 8) + fi(itab[2], 8));
    }
}

void PTCL73(std::string_view IDGR, std::int32_t& IERR) {
    femdb::forget_group_counts();
    const ResultFileSlot* out = current_output_slot();
    if (out == nullptr || !out->is(kKindVeblan)) return;
    std::int32_t ind = 0, nref = 0, irec = 0;
    PDGR73(IDGR, ind, nref, irec, IERR);
    if (ind == 0 || header_word(ind, kNWALL) >= 0) return;
    MdAccess* md = md_access();
    const std::int64_t file = out->file;
    const std::int64_t iatab = header_word(ind, kIATAB);
    auto flag_line = [&](std::int32_t status, std::string_view text) {
        IERR = status;
        print_line(" *** ERROR FROM PTCL73, ERROR FLAG=" + fi(status, 6));
        print_line(text);
    };
    const bool dbl = group_is_double(ind);
    // The completed table is written out in full: its size is bounded first.
    {
        const std::int64_t d1 = std::max<std::int64_t>(header_word(ind, kNWTAB), 0);
        const std::int64_t d2 = nref >= 2 ? std::max<std::int64_t>(header_word(ind, kNW13), 1) : 1;
        const std::int64_t d3 = nref >= 3 ? std::max<std::int64_t>(header_word(ind, kNW14), 1) : 1;
        const std::int64_t limit = table_entry_limit();
        if (d1 > limit || d2 > limit || d3 > limit || d1 * d2 > limit || d1 * d2 * d3 > limit) {
            flag_line(-7335, "     Maximum reference value exceeded. IDGR: " + name8(IDGR) + " ITAB:" + fi(d1, 10) +
                                 fi(d2, 10) + fi(d3, 10));
            return;
        }
    }
    if (nref <= 1) {
        const std::int64_t read_pos = header_word(ind, kIPTAB);
        header_word(ind, kNWALL) = header_word(ind, kNWTAB);
        header_word(ind, kHREC) = 0;
        header_word(ind, kIPTAB) = 0;
        header_word(ind, kIFTAB) = file;
        header_word(ind, kIATAB) = 0;  // the header record describes a table on file
        std::int32_t e = 0;
        PHED73(IDGR, ind, nref, e);
        header_word(ind, kIATAB) = iatab;
        if (e != 0) {
            IERR = e;
            return;
        }
        const std::int64_t n = header_word(ind, kNWTAB) + 1;
        std::vector<std::int64_t> block;
        std::int64_t wpt = header_word(ind, kIPTAB);
        for (std::int64_t k = 0; k < n; k += 300) {
            const std::int64_t m = std::min<std::int64_t>(300, n - k);
            block.resize(static_cast<std::size_t>(m));
            for (std::int64_t i = 0; i < m; ++i) block[static_cast<std::size_t>(i)] = scratch_read(iatab, read_pos + k + i);
            md->write_ints(file, wpt, block);
        }
        if (dhs_error_flag() < 0) {
            flag_line(-7314, "     Error writing to pointer table.");
            return;
        }
        header_word(ind, kIDSEQ) = 0;
    } else if (nref <= 3) {
        const std::int64_t read_pos = header_word(ind, kIPTAB) + 1;
        const std::int64_t count = header_word(ind, kIDSEQ);
        header_word(ind, kHREC) = 0;
        header_word(ind, kIPTAB) = 0;
        header_word(ind, kIFTAB) = file;
        header_word(ind, kNWALL) = header_word(ind, kNWTAB);
        header_word(ind, kDIM2) = header_word(ind, kNW13);
        if (nref == 3) header_word(ind, kDIM3) = header_word(ind, kNW14);
        if (nref == 3 && dhs_error_flag() < 0) {
            flag_line(-7313, "     Error in allocation of pointer table.");
            return;
        }
        header_word(ind, kIATAB) = 0;
        std::int32_t e = 0;
        PHED73(IDGR, ind, nref, e);
        header_word(ind, kIATAB) = iatab;
        if (e != 0) {
            IERR = e;
            return;
        }
        const std::int64_t base = header_word(ind, kIPTAB);
        md->set_ints(file, base, table_entries(ind) + 1, 0);
        if (dhs_error_flag() < 0) {
            flag_line(-7313, "     Error in allocation of pointer table.");
            return;
        }
        const std::int64_t d2 = header_word(ind, kDIM2);
        const std::int64_t d3 = header_word(ind, kDIM3);
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t p = scratch_read(iatab, read_pos + k);
            if (p == 0) continue;
            std::array<Word32, 8> first{};
            const std::size_t nread = static_cast<std::size_t>(std::min<std::int64_t>(std::max(irec, nref) + 1, 8));
            read_record_words<Word32>(file, dbl, p, std::span<Word32>(first.data(), std::max<std::size_t>(nread, 6)));
            if (dhs_error_flag() < 0) {
                flag_line(-7324, "     Error reading from pointer table.");
                return;
            }
            std::int64_t iref[3];
            reference_values(first, irec, nref, iref);
            if (iref[0] < 1 || iref[0] > header_word(ind, kNWALL) || iref[1] < 1 || iref[1] > d2 ||
                (nref == 3 && (iref[2] < 1 || iref[2] > d3))) {
                continue;  // a record whose references do not fit the table is left out
            }
            const std::int64_t e_addr = nref == 2 ? base + (iref[0] - 1) * d2 + iref[1]
                                                  : base + (iref[0] - 1) * d2 * d3 + (iref[1] - 1) * d3 + iref[2];
            std::int64_t value = 0;
            std::int64_t rpt = e_addr;
            md->read_ints(file, rpt, std::span<std::int64_t>(&value, 1));
            if (dhs_error_flag() < 0) {
                flag_line(-7324, "     Error reading from pointer table.");
                return;
            }
            if (value == 0) {
                std::int64_t wpt = e_addr;
                md->write_ints(file, wpt, std::span<const std::int64_t>(&p, 1));
                if (nref == 2) header_word(ind, kIPSEQ) = e_addr;
                if (dhs_error_flag() < 0) {
                    flag_line(-7314, "     Error writing to pointer table.");
                    return;
                }
            } else if (value > 0 && irec == 5 && nref == 2) {
                std::int64_t last = value;
                for (int guard = 0; guard < 10000000; ++guard) {
                    const std::int64_t link = read_link(file, dbl, last);
                    if (dhs_error_flag() < 0) {
                        flag_line(-7399, "     Error in chaining of records. IDGR:" + name8(IDGR));
                        return;
                    }
                    if (link <= 0 || link == last) break;
                    last = link;
                }
                write_link(file, dbl, last, p);
                write_link(file, dbl, p, 0);
                if (dhs_error_flag() < 0) {
                    flag_line(-7314, "     Error writing to pointer table.");
                    return;
                }
                header_word(ind, kIPSEQ) = last - 2;
            } else if (value > 0) {
                IERR = 7307;
                if (trace_level() >= 1) {
                    print_line("     Record is already established. IDGR:" + name8(IDGR) + fi(nref, 8) + fi(iref[0], 8) +
                               fi(iref[1], 8));
                    print_line(std::string(20, ' ') + (nref == 3 ? fi(iref[2], 8) : std::string()) + fi(ind, 8) +
                               fi(iatab, 8) + fi(file, 8) + fi(e_addr, 8) + fi(value, 8));
                }
            }
        }
        header_word(ind, kIDSEQ) = 0;
    }
    const std::int32_t freed = scratch_free(iatab);
    if (freed < 0) {
        IERR = -7311;
        print_line(" *** ERROR PTCL73, FLAG=" + fi(IERR, 6) + " Scratch array not available.");
        return;
    }
    if (IERR != 7307) IERR = freed;
    header_word(ind, kIATAB) = 0;
    if (!same_name(IDGR, "PTAB") && header_word(ind, kHREF) > 0) {
        std::int64_t wpt = header_word(ind, kHREF);
        const std::int64_t w10 = header_word(ind, kHREC);
        md->write_ints(file, wpt, std::span<const std::int64_t>(&w10, 1));
    }
    if (trace_level() >= 2) print_line("     Pointer table completed. IDGR: " + name8(IDGR) + fi(header_word(ind, kNWTAB), 8));
}
