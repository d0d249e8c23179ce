// femdb/record_access.cpp
//
// Record and pointer-table words on the direct-access result file.
#include "femdb/record_access.hpp"

#include <algorithm>

#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/md_access.hpp"
#include "femdb/result_files.hpp"

namespace femdb {

// Moves table entries, links and record words between memory and the direct-access file. Entries
// are reached through the header at ind, links and records through a file number, an address and a
// precision flag. Callers get that flag from group_is_double, where the hundreds of kNRTAB decide
// (150 is single, 250 double), and hand it on because it selects the store call used. Failures
// show in dhs_error_flag and not in return values, so callers test the flag after a call.
bool group_is_double(std::int64_t ind) { return header_word(ind, kNRTAB) / 100 >= 2; }

// A returned 0 means an empty entry only while dhs_error_flag is not negative; with no store or
// file number the flag becomes -2 and 0 comes back too, so test the flag first.
std::int64_t read_entry(std::int64_t ind, std::int64_t pos) {
    const std::int64_t slot = header_word(ind, kIATAB);
    if (slot > 0) return scratch_read(slot, pos);
    MdAccess* md = md_access();
    const std::int64_t file = header_word(ind, kIFTAB);
    if (md == nullptr || file <= 0) {
        dhs_error_flag() = -2;
        return 0;
    }
    return md->read_int(file, pos);
}

void write_entry(std::int64_t ind, std::int64_t pos, std::int64_t value) {
    // GNRC73 recognises a counted table by header words alone, and a changed entry alters none of
    // them, so kept counts must be dropped here.
    forget_group_counts();
    const std::int64_t slot = header_word(ind, kIATAB);
    if (slot > 0) {
        scratch_write(slot, pos, value);
        return;
    }
    MdAccess* md = md_access();
    const std::int64_t file = header_word(ind, kIFTAB);
    if (md == nullptr || file <= 0) {
        dhs_error_flag() = -2;
        return;
    }
    std::int64_t ipt = pos;
    md->write_ints(file, ipt, std::span<const std::int64_t>(&value, 1));
}

std::int64_t read_link(std::int64_t file, bool dbl, std::int64_t addr) {
    MdAccess* md = md_access();
    if (md == nullptr) return 0;
    std::int64_t ipt = addr - 2;
    // Address 3 is the lowest that leaves room for a link in front; anything lower reads as no
    // link.
    if (ipt < 1) return 0;
    if (dbl) {
        Word64 w = 0;
        md->read_doubles(file, ipt, std::span<Word64>(&w, 1));
        return static_cast<std::int64_t>(w);
    }
    std::array<Word32, 2> w{};
    md->read_singles(file, ipt, w);
    // The low half comes first: words 5 and 1 give 5 + 1 * 2^32 = 4294967301.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(w[0]) | static_cast<std::uint64_t>(w[1]) << 32);
}

void write_link(std::int64_t file, bool dbl, std::int64_t addr, std::int64_t value) {
    // Links decide how many records a chain adds to a group's count, so kept counts go here as
    // well.
    forget_group_counts();
    MdAccess* md = md_access();
    if (md == nullptr) return;
    std::int64_t ipt = addr - 2;
    if (dbl) {
        const Word64 w = static_cast<Word64>(value);
        md->write_doubles(file, ipt, std::span<const Word64>(&w, 1));
        return;
    }
    const std::uint64_t u = static_cast<std::uint64_t>(value);
    // Must keep the half order read_link expects: 4294967301 is stored as 5, then 1.
    const std::array<Word32, 2> w = {static_cast<Word32>(u & 0xffffffffu), static_cast<Word32>(u >> 32)};
    md->write_singles(file, ipt, w);
}

// The caller sizes out to the words it wants and keeps that within the record; the length word is
// not consulted here. When W matches the file's precision the words go straight into out,
// otherwise through a block buffer.
template <typename W>
void read_record_words(std::int64_t file, bool dbl, std::int64_t addr, std::span<W> out) {
    MdAccess* md = md_access();
    if (md == nullptr || out.empty()) return;
    std::int64_t ipt = addr;
    constexpr std::size_t kBlock = 300;
    if (dbl) {
        if constexpr (sizeof(W) == 8) {
            md->read_doubles(file, ipt, out);
        } else {
            std::array<Word64, kBlock> work{};
            // Converts in blocks, 700 words as 300, 300 and 100. The loop never moves ipt itself
            // and counts on the store call to advance it.
            for (std::size_t i = 0; i < out.size(); i += kBlock) {
                const std::size_t n = std::min(kBlock, out.size() - i);
                md->read_doubles(file, ipt, std::span<Word64>(work.data(), n));
                for (std::size_t j = 0; j < n; ++j) out[i + j] = convert_word<W>(work[j]);
            }
        }
    } else {
        if constexpr (sizeof(W) == 4) {
            md->read_singles(file, ipt, out);
        } else {
            std::array<Word32, kBlock> work{};
            for (std::size_t i = 0; i < out.size(); i += kBlock) {
                const std::size_t n = std::min(kBlock, out.size() - i);
                md->read_singles(file, ipt, std::span<Word32>(work.data(), n));
                for (std::size_t j = 0; j < n; ++j) out[i + j] = convert_word<W>(work[j]);
            }
        }
    }
}

// Mirror of read_record_words: words are converted to the file's precision before they are
// written.
template <typename W>
void write_record_words(std::int64_t file, bool dbl, std::int64_t addr, std::span<const W> in) {
    MdAccess* md = md_access();
    if (md == nullptr || in.empty()) return;
    std::int64_t ipt = addr;
    constexpr std::size_t kBlock = 300;
    if (dbl) {
        if constexpr (sizeof(W) == 8) {
            md->write_doubles(file, ipt, in);
        } else {
            std::array<Word64, kBlock> work{};
            for (std::size_t i = 0; i < in.size(); i += kBlock) {
                const std::size_t n = std::min(kBlock, in.size() - i);
                for (std::size_t j = 0; j < n; ++j) work[j] = convert_word<Word64>(in[i + j]);
                md->write_doubles(file, ipt, std::span<const Word64>(work.data(), n));
            }
        }
    } else {
        if constexpr (sizeof(W) == 4) {
            md->write_singles(file, ipt, in);
        } else {
            std::array<Word32, kBlock> work{};
            for (std::size_t i = 0; i < in.size(); i += kBlock) {
                const std::size_t n = std::min(kBlock, in.size() - i);
                for (std::size_t j = 0; j < n; ++j) work[j] = convert_word<Word32>(in[i + j]);
                md->write_singles(file, ipt, std::span<const Word32>(work.data(), n));
            }
        }
    }
}

// The template bodies live in this source file, so other files can link only these instantiations;
// a further word type needs its own lines here.
template void read_record_words<Word32>(std::int64_t, bool, std::int64_t, std::span<Word32>);
template void read_record_words<Word64>(std::int64_t, bool, std::int64_t, std::span<Word64>);
template void write_record_words<Word32>(std::int64_t, bool, std::int64_t, std::span<const Word32>);
template void write_record_words<Word64>(std::int64_t, bool, std::int64_t, std::span<const Word64>);

std::int64_t read_record_length(std::int64_t file, bool dbl, std::int64_t addr) {
    // One word in the record's own precision (read before every record: no work area).
    if (dbl) {
        Word64 w = 0;
        read_record_words<Word64>(file, true, addr, std::span<Word64>(&w, 1));
        return int_of(w);
    }
    Word32 w = 0;
    read_record_words<Word32>(file, false, addr, std::span<Word32>(&w, 1));
    return int_of(w);
}

std::int64_t allocate_record(std::int64_t file, bool dbl, std::int64_t n) {
    MdAccess* md = md_access();
    if (md == nullptr) {
        dhs_error_flag() = -2;
        return 0;
    }
    return dbl ? md->allocate_doubles(file, n) : md->allocate_singles(file, n);
}

// The range must cover what was allocated; for type digit 5 the caller includes the two link words
// by passing addr - 2 and n + 2.
void release_record(std::int64_t file, bool dbl, std::int64_t addr, std::int64_t n) {
    MdAccess* md = md_access();
    if (md == nullptr) return;
    if (dbl) {
        md->release_doubles(file, addr, n);
    } else {
        md->release_singles(file, addr, n);
    }
}

void reference_values(std::span<const Word32> rec, std::int32_t irec, std::int32_t nref,
                      std::int64_t iref[3]) {
    // k counts from 1, and a word beyond the words supplied gives 0, so callers must not compare
    // words they did not read.
    auto word = [&](std::size_t k) -> std::int64_t { return k <= rec.size() ? int_of(rec[k - 1]) : 0; };
    const std::size_t first = irec == 3 ? 3 : 2;
    // With three references the words used are 2, 3, 4 in general, 3, 4, 5 for type digit 3, and
    // 2, 6, 4 for type digit 5.
    iref[0] = word(first);
    iref[1] = nref >= 2 ? (irec == 5 ? word(6) : word(first + 1)) : 0;
    iref[2] = nref >= 3 ? word(first + 2) : 0;
}

bool holds_reference_values(std::string_view name, std::int32_t irec) {
    if (irec != 4 && irec != 0 && irec != 1) return true;
    return same_name(name.substr(0, std::min<std::size_t>(name.size(), 8)), kStressRecords);
}

}  // namespace femdb
