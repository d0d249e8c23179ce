// filestore/word_transfers.cpp
//
// Word transfers of the MD-files: the typed readers and writers over the byte-level
// moves of the page cache (paged files) and the catalogue (direct files).
#include "filestore/word_transfers.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "filestore/buffer_area.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/file_catalogue.hpp"
#include "filestore/page_cache.hpp"

namespace {

using filestore::dhs_print;
using filestore::entry_word;
using filestore::fi;

// Scratch words of the direct path, kept between calls.
struct TransferState {
    // Reads and writes of direct files share this one vector, so its contents hold good until the
    // next direct transfer.
    std::vector<std::int64_t> scratch;
};

TransferState& transfer_state() {
    static TransferState state;
    return state;
}

// Leaves the code in IERR, which stops later transfers while it is negative, and prints the
// reason. It does not end the caller, so each use is followed by a return.
void fail(const char* routine, std::int64_t code, const std::string& text) {
    dhs_parameters().IERR = code;
    dhs_print("     " + text);
    dhs_print(std::string("     *** ERROR RETURN FROM ") + routine + " ***");
    dhs_print("     ERROR FLAG =" + fi(code, 5));
}

// Reverses the bytes inside each element and keeps the order of the elements. The width must match
// the data: turning doubles with W = 4 would leave their halves exchanged. Working on bytes, it
// asks for no alignment.
template <std::size_t W>
void swap_elements(void* data, std::int64_t count) {
    auto* p = static_cast<unsigned char*>(data);
    for (std::int64_t i = 0; i < count; ++i, p += W) std::reverse(p, p + W);
}

// The common gate of the transfers. The file number is checked before the entry is looked at,
// since a number out of range would address words outside the entries. A count of -1, set by the
// public routines for a span that is too short, ends here as -2.
bool entry_ok(const char* routine, std::int64_t ifile, std::int64_t ipt, std::int64_t nw) {
    if (ifile < 1 || ifile > dhs_parameters().NMDF || ipt < 1 || nw < 0) {
        fail(routine, -2, "Error in input argument.");
        return false;
    }
    if (entry_word(ifile, 15) == 0) {
        fail(routine, -218, "File is not open. IFILE" + fi(ifile, 5));
        return false;
    }
    return true;
}

// The trace lines of a transfer; the switch is tested inline, the lines are made
// only when it is on (every word transfer passes here twice).
[[gnu::noinline]] void trace_entry_line(const char* routine, std::int64_t ifile, std::int64_t ipt, std::int64_t nw) {
    dhs_print(std::string("     ENTERING ") + routine + " : IFILE=" + fi(ifile, 5) + " IPT=" + fi(ipt, 12) +
              " NW=" + fi(nw, 10));
}
[[gnu::noinline]] void trace_exit_line(const char* routine, std::int64_t ipt) {
    dhs_print(std::string("     LEAVING ") + routine + " : IPT=" + fi(ipt, 12));
}
inline void trace_entry(const char* routine, std::int64_t ifile, std::int64_t ipt, std::int64_t nw) {
    if (dhs_parameters().IPSWMD > 0) trace_entry_line(routine, ifile, ipt, nw);
}
inline void trace_exit(const char* routine, std::int64_t ipt) {
    if (dhs_parameters().IPSWMD > 0) trace_exit_line(routine, ipt);
}

// Reads nbytes from byte offset off (0 or 4) of word fw (1-based) of the file.
bool read_bytes(const char* routine, std::int64_t ifile, std::int64_t fw, std::int64_t off,
                std::int64_t nbytes, void* dst) {
    // The last word touched. Eight bytes from the second half of word 10 give 10 + (4 + 8 - 1) / 8
    // = 11. The callers return on a count of zero, so nbytes is at least 4.
    const std::int64_t lw = fw + (off + nbytes - 1) / 8;
    const std::int64_t nws = entry_word(ifile, 14);
    const std::int64_t ix = filestore::kLfte * ifile;
    // The sign of entry word 14 picks the way: positive for pages in the cache, negative for
    // sectors of a direct file, zero for neither.
    if (nws > 0) {
        if (lw > entry_word(ifile, 19)) {
            fail(routine, -3, "Attempt to read outside written data.");
            return false;
        }
        // The cache counts bytes from zero, while file words count from one.
        const std::int64_t st = filestore::cache_read(ix, (fw - 1) * 8 + off, nbytes, dst);
        if (st < 0) {
            // Makes sure that a failed read leaves a negative flag, because callers may test the
            // flag alone. A code already set by the cache is kept.
            if (dhs_parameters().IERR >= 0) dhs_parameters().IERR = -1;
            return false;
        }
        return true;
    }
    if (nws == 0) {
        fail(routine, -8, "Error in file control information.");
        return false;
    }
    const std::int64_t sector = -nws;
    if ((fw - 1) % sector != 0) {
        fail(routine, -5, "Pointer is not a sector boundary on direct transfer.");
        return false;
    }
    const std::int64_t nwords = lw - fw + 1;
    // The file is read by whole words into scratch and the wanted bytes are copied out, since the
    // caller's span may begin or end in the middle of a word.
    auto& scratch = transfer_state().scratch;
    scratch.resize(static_cast<std::size_t>(nwords));
    const std::int64_t r = IINP00(entry_word(ifile, 16), nwords, scratch, fw - 1);
    if (r <= 0) {
        fail(routine, -6, "Error status from direct transfer routine." + fi(r, 8));
        return false;
    }
    // A short read is completed with zeros. Without this the words left from an earlier transfer
    // would reach the caller, because resize keeps old contents.
    if (r < nwords) std::fill(scratch.begin() + r, scratch.end(), 0);
    std::memcpy(dst, reinterpret_cast<const char*>(scratch.data()) + off, static_cast<std::size_t>(nbytes));
    // A direct read is not held to the written mark, so it moves the mark up when it reaches
    // further.
    if (lw > entry_word(ifile, 19)) entry_word(ifile, 19) = lw;
    return true;
}

// Checks that the file may be written up to word lw; grow raises the limit to the
// largest size of a direct file when it is lower.
bool write_allowed(const char* routine, std::int64_t ifile, std::int64_t lw, bool grow) {
    // A reference, so that raising the limit below changes the entry itself.
    std::int64_t& limit = entry_word(ifile, 15);
    // Protection has to be tested first: a negative limit is below any word number and would
    // otherwise be taken for a limit to raise.
    if (limit < 0) {
        fail(routine, -219, "File is protected against writing. IFILE=" + fi(ifile, 5));
        return false;
    }
    if (lw > limit) {
        // Word transfers pass grow as true and can lift the limit; unit transfers pass false and
        // get -4 at the same place.
        if (grow && lw <= kDirectMaxWords) {
            limit = kDirectMaxWords;
        } else if (grow) {
            fail(routine, -7, "Unable to increase file size. IST=" + fi(0, 8) + " INDF=" +
                                  fi(ifile, 5) + " MRC=" + fi(lw, 12) + " KMAX=" + fi(limit, 12));
            return false;
        } else {
            fail(routine, -4, "Attempt to write outside file limit.");
            return false;
        }
    }
    return true;
}

// A paged file takes the bytes as they are, through the cache. A direct file is written in whole
// sectors, built in scratch from the old contents and the new bytes. The written mark in entry
// word 19 moves after the write has succeeded, and it does not move back.
bool write_bytes(const char* routine, std::int64_t ifile, std::int64_t fw, std::int64_t off,
                 std::int64_t nbytes, const void* src) {
    const std::int64_t lw = fw + (off + nbytes - 1) / 8;
    const std::int64_t nws = entry_word(ifile, 14);
    const std::int64_t ix = filestore::kLfte * ifile;
    if (nws > 0) {
        const std::int64_t st = filestore::cache_write(ix, (fw - 1) * 8 + off, nbytes, src);
        if (st < 0) {
            if (dhs_parameters().IERR >= 0) dhs_parameters().IERR = -1;
            return false;
        }
    } else if (nws == 0) {
        fail(routine, -8, "Error in file control information.");
        return false;
    } else {
        const std::int64_t sector = -nws;
        if ((fw - 1) % sector != 0) {
            fail(routine, -5, "Pointer is not a sector boundary on direct transfer.");
            return false;
        }
        // Whole sectors: the words around the caller's values keep what the file held.
        const std::int64_t nwords = lw - fw + 1;
        // Rounds up to whole sectors: 100 words with a sector of 64 give (100 + 63) / 64 * 64 =
        // 128.
        const std::int64_t span_words = (nwords + sector - 1) / sector * sector;
        auto& scratch = transfer_state().scratch;
        // Starts from zeros, so words of the last sector that the file does not yet have are
        // written as zeros.
        scratch.assign(static_cast<std::size_t>(span_words), 0);
        const std::int64_t indu = entry_word(ifile, 16);
        const bool partial_head = off != 0;
        // The old contents are needed when the new bytes do not fill the span: 128 words are 1024
        // bytes, 100 values are 800. An exact fit skips the read.
        const bool partial_tail = span_words * 8 != off + nbytes;
        if (partial_head || partial_tail) {
            const std::int64_t length = std::abs(filestore::word(indu));
            // A write that starts at or past the end of the file has nothing to keep, so no read
            // is tried.
            if (fw - 1 < length) {
                const std::int64_t r = IINP00(indu, span_words, scratch, fw - 1);
                // Status -3 is let through and the write goes on; other negative values end it
                // before the file is changed.
                if (r < 0 && r != -3) {
                    fail(routine, -6, "Error status from direct transfer routine." + fi(r, 8));
                    return false;
                }
            }
        }
        std::memcpy(reinterpret_cast<char*>(scratch.data()) + off, src, static_cast<std::size_t>(nbytes));
        const std::int64_t r = IOUT00(indu, span_words, scratch, fw - 1);
        // Fewer words than asked for counts as a failure, which takes in the negative statuses as
        // well.
        if (r < span_words) {
            fail(routine, -6, "Error status from direct transfer routine." + fi(r, 8));
            return false;
        }
    }
    if (lw > entry_word(ifile, 19)) entry_word(ifile, 19) = lw;
    return true;
}

// Entry word 13 packs two numbers: 2001 gives width code 2 here and 1 word per value below.
std::int64_t width_code(std::int64_t ifile) { return entry_word(ifile, 13) / 1000; }
// A remainder of zero counts as 1, so that addresses multiplied by it do not all fall on the same
// word.
std::int64_t per_real(std::int64_t ifile) {
    const std::int64_t k = entry_word(ifile, 13) % 1000;
    return k > 0 ? k : 1;
}

// Reads nw half-word units from ipt into dst (4 bytes each).
void read_units(const char* routine, std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, void* dst) {
    if (dhs_parameters().IERR < 0) return;
    trace_entry(routine, ifile, ipt, nw);
    if (!entry_ok(routine, ifile, ipt, nw) || nw == 0) return;
    // Two units share a word: unit 7 gives word 4 with offset 0, unit 8 gives word 4 with offset
    // 4.
    const std::int64_t fw = (ipt - 1) / 2 + 1;
    const std::int64_t off = ((ipt - 1) % 2) * 4;
    if (!read_bytes(routine, ifile, fw, off, nw * 4, dst)) return;
    // The bytes are turned in the caller's buffer after the copy, so the cached page keeps the
    // file's own order.
    if (filestore::md_file_swapped(ifile)) swap_elements<4>(dst, nw);
    // The pointer moves after success alone; a failed or empty transfer leaves it for the caller
    // to use again.
    ipt += nw;
    trace_exit(routine, ipt);
}

// The counterpart of read_units, with the limit checked before any byte moves. The caller's bytes
// go out in native order, with no turning on this path.
void write_units(const char* routine, std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, const void* src) {
    if (dhs_parameters().IERR < 0) return;
    trace_entry(routine, ifile, ipt, nw);
    if (!entry_ok(routine, ifile, ipt, nw) || nw == 0) return;
    const std::int64_t fw = (ipt - 1) / 2 + 1;
    // Units 8, 9 and 10 end in word (8 + 3) / 2 = 5.
    const std::int64_t lw = (ipt + nw) / 2;
    const std::int64_t off = ((ipt - 1) % 2) * 4;
    if (!write_allowed(routine, ifile, lw, false)) return;
    if (!write_bytes(routine, ifile, fw, off, nw * 4, src)) return;
    ipt += nw;
    if (dhs_parameters().IPSWMD > 0)
        dhs_print(std::string("     LEAVING ") + routine + " : IPT=" + fi(ipt, 12) + " IPV=" +
                  fi(entry_word(ifile, 19), 12));
}

// Reads nw 8-byte words from word ipt.
bool read_words(const char* routine, std::int64_t ifile, std::int64_t first, std::int64_t nw, void* dst) {
    if (!read_bytes(routine, ifile, first, 0, nw * 8, dst)) return false;
    // Whole 8-byte words are turned, so both doubles and 64-bit integers come out right.
    if (filestore::md_file_swapped(ifile)) swap_elements<8>(dst, nw);
    return true;
}

void write_words(const char* routine, std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, const void* src) {
    if (dhs_parameters().IERR < 0) return;
    trace_entry(routine, ifile, ipt, nw);
    if (!entry_ok(routine, ifile, ipt, nw) || nw == 0) return;
    // The note on large transfers appears at switch level 0 too; a negative switch silences it.
    if (nw >= 10000 && dhs_parameters().IPSWMD >= 0)
        dhs_print("     Large MD transfer:  IFILE=" + fi(ifile, 5) + "  IPT=" + fi(ipt, 12) +
                  "  NW=" + fi(nw, 10));
    const std::int64_t lw = ipt + nw - 1;
    // The write is not tried when the limit check fails. Either failure has printed its reason by
    // then, and the line below adds the arguments with ipt still unmoved.
    if (!write_allowed(routine, ifile, lw, true) || !write_bytes(routine, ifile, ipt, 0, nw * 8, src)) {
        dhs_print("     Input arguments: IFILE=" + fi(ifile, 5) + "  IPT=" + fi(ipt, 12) + "  NW=" +
                  fi(nw, 10) + "  MRC=" + fi(entry_word(ifile, 19), 12));
        return;
    }
    ipt += nw;
    trace_exit(routine, ipt);
}

}  // namespace

namespace filestore {
bool md_file_swapped(std::int64_t ifile) { return CDWD01(0, ifile) > 0; }

namespace {

// The bytes of MD-file ifile from byte off (0 or 4) of word fw on, in the cached page
// that holds them, with the count of bytes up to the page's end or the written
// data's, whichever comes first; nullptr where the file or the address does not
// allow it (see view_singles).
const char* view_bytes(std::int64_t ifile, std::int64_t fw, std::int64_t off, std::int64_t& bytes) {
    bytes = 0;
    const DhsParameters& p = dhs_parameters();
    // A traced transfer goes the traced way.
    if (p.IERR < 0 || p.IPSWMD > 0 || ifile < 1 || ifile > p.NMDF || fw < 1) return nullptr;
    // A direct file has no cached page to point into, and foreign bytes would need turning, which
    // a view of the page cannot do.
    if (entry_word(ifile, 15) == 0 || entry_word(ifile, 14) <= 0 || md_file_swapped(ifile)) return nullptr;
    const std::int64_t written = entry_word(ifile, 19);
    if (fw > written) return nullptr;
    std::int64_t available = 0, status = 0;
    // A page that could not be read has set the flag and reported, as a read would.
    const char* at = filestore::cache_view(kLfte * ifile, (fw - 1) * 8 + off, available, status);
    if (at == nullptr) return nullptr;
    // With the last written word 1026, a view from its second half may show (1026 - 1026 + 1) * 8
    // - 4 = 4 bytes, whatever else the page holds.
    bytes = std::min(available, (written - fw + 1) * 8 - off);
    return at;
}

}  // namespace

// Points into the cached page and copies nothing, so the pointer is good while that page keeps its
// buffer; a later transfer may take the buffer for another page. The count may be smaller than the
// caller wants, and the rest has to be asked for from ipt + count on. On refusal the count is 0.
const std::int32_t* view_singles(std::int64_t ifile, std::int64_t ipt, std::int64_t& count) {
    count = 0;
    // Needed before the division: ipt = 0 would give (0 - 1) / 2 + 1 = 1, a valid word number with
    // a negative offset.
    if (ipt < 1) return nullptr;
    std::int64_t bytes = 0;
    const char* at = view_bytes(ifile, (ipt - 1) / 2 + 1, ((ipt - 1) % 2) * 4, bytes);
    count = bytes / 4;
    return reinterpret_cast<const std::int32_t*>(at);
}

const std::int64_t* view_ints(std::int64_t ifile, std::int64_t ipt, std::int64_t& count) {
    count = 0;
    // The range of ifile is tested before its width is read. Integers of 4 bytes, or of several
    // words each, do not lie in the page as plain 64-bit values and are left to MARI02.
    if (ipt < 1 || ifile < 1 || ifile > dhs_parameters().NMDF || width_code(ifile) == 1 || per_real(ifile) != 1)
        return nullptr;
    std::int64_t bytes = 0;
    const char* at = view_bytes(ifile, ipt, 0, bytes);
    count = bytes / 8;
    return reinterpret_cast<const std::int64_t*>(at);
}

// Tells whether the caller may read the plain 64-bit words of this file through its descriptor,
// under the same conditions as the views. The output is reset first, so a refusal leaves nothing
// of an earlier answer.
bool own_reading(std::int64_t ifile, OwnReading& out) {
    out = OwnReading{};
    const DhsParameters& p = dhs_parameters();
    if (p.IERR < 0 || p.IPSWMD > 0 || ifile < 1 || ifile > p.NMDF) return false;
    if (entry_word(ifile, 15) == 0 || entry_word(ifile, 14) <= 0 || md_file_swapped(ifile)) return false;
    if (width_code(ifile) == 1 || per_real(ifile) != 1) return false;
    const std::int64_t descriptor = unchanged_file_descriptor(kLfte * ifile);
    if (descriptor < 0) return false;
    out.descriptor = descriptor;
    // Passes on the last written word, the bound that a read through the cache would be held to.
    out.written = entry_word(ifile, 19);
    return true;
}
}  // namespace filestore

void MARS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<float> buf) {
    // A count larger than the span becomes -1 and is refused as an input error before anything is
    // stored. With 4 places and nw = 5 the caller gets -2 and an unmoved pointer.
    if (nw > static_cast<std::int64_t>(buf.size())) nw = -1;
    read_units("MARS02", ifile, ipt, nw, buf.data());
}

void MARS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<std::int32_t> buf) {
    if (nw > static_cast<std::int64_t>(buf.size())) nw = -1;
    read_units("MARS02", ifile, ipt, nw, buf.data());
}

void MAWS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const float> buf) {
    if (nw > static_cast<std::int64_t>(buf.size())) nw = -1;
    write_units("MAWS02", ifile, ipt, nw, buf.data());
}

// Units are copied bit for bit, so integers and singles share one path and differ in the type of
// the span.
void MAWS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const std::int32_t> buf) {
    if (nw > static_cast<std::int64_t>(buf.size())) nw = -1;
    write_units("MAWS02", ifile, ipt, nw, buf.data());
}

void MARD02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<double> dbuf) {
    if (dhs_parameters().IERR < 0) return;
    if (nw > static_cast<std::int64_t>(dbuf.size())) nw = -1;
    trace_entry("MARD02", ifile, ipt, nw);
    if (!entry_ok("MARD02", ifile, ipt, nw) || nw == 0) return;
    if (!read_words("MARD02", ifile, ipt, nw, dbuf.data())) return;
    ipt += nw;
    trace_exit("MARD02", ipt);
}

// Reads integers by the width recorded for the file. Width code 1 goes through 4-byte units and is
// widened, so ipt counts units there; other codes are read as k words per value, and ipt counts
// values.
void MARI02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<std::int64_t> ibuf) {
    if (dhs_parameters().IERR < 0) return;
    if (nw > static_cast<std::int64_t>(ibuf.size())) nw = -1;
    if (!entry_ok("MARI02", ifile, ipt, nw) || nw == 0) return;
    if (width_code(ifile) == 1) {
        // The fixed array below sets this limit, and longer reads must be split by the caller.
        if (nw > 1024) {
            fail("MARI02", -9, "Unable to convert integer data.");
            return;
        }
        std::array<std::int32_t, 1024> narrow{};
        read_units("MARI02", ifile, ipt, nw, narrow.data());
        // read_units returns nothing, so the flag has to tell. Without this test a failed read
        // would put the zeros of the array into the caller's buffer.
        if (dhs_parameters().IERR < 0) return;
        for (std::int64_t i = 0; i < nw; ++i) ibuf[static_cast<std::size_t>(i)] = narrow[static_cast<std::size_t>(i)];
        return;
    }
    trace_entry("MARI02", ifile, ipt, nw);
    const std::int64_t k = per_real(ifile);
    if (nw * k > static_cast<std::int64_t>(ibuf.size())) {
        fail("MARI02", -2, "Error in input argument.");
        return;
    }
    // Turns a value address into a word address: with k = 2, value 3 starts at word (3 - 1) * 2 +
    // 1 = 5.
    if (!read_words("MARI02", ifile, (ipt - 1) * k + 1, nw * k, ibuf.data())) return;
    ipt += nw;
    trace_exit("MARI02", ipt);
}

void MAWI02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const std::int64_t> ibuf) {
    if (dhs_parameters().IERR < 0) return;
    if (nw > static_cast<std::int64_t>(ibuf.size())) nw = -1;
    if (!entry_ok("MAWI02", ifile, ipt, nw) || nw == 0) return;
    const std::int64_t p = width_code(ifile);
    if (p == 1) {
        if (nw > 1024) {
            fail("MAWI02", -9, "Unable to convert integer data.");
            return;
        }
        std::array<std::int32_t, 1024> narrow{};
        // All values are checked and narrowed before the write, so one that does not fit leaves
        // the file as it was.
        for (std::int64_t i = 0; i < nw; ++i) {
            const std::int64_t v = ibuf[static_cast<std::size_t>(i)];
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                fail("MAWI02", -9, "Unable to convert integer data.");
                return;
            }
            narrow[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(v);
        }
        write_units("MAWI02", ifile, ipt, nw, narrow.data());
        return;
    }
    // Code 0 is taken like 2, as 8-byte integers.
    if (p != 2 && p != 0) {
        fail("MAWI02", -8, "Error in file control information.");
        return;
    }
    const std::int64_t k = per_real(ifile);
    if (nw * k > static_cast<std::int64_t>(ibuf.size())) {
        fail("MAWI02", -2, "Error in input argument.");
        return;
    }
    // write_words moves the address it is given by words, while ipt counts values, so it gets a
    // copy. With k = 2, ipt = 3 and nw = 3, first goes from 5 to 11 and ipt from 3 to 6.
    std::int64_t first = (ipt - 1) * k + 1;
    write_words("MAWI02", ifile, first, nw * k, ibuf.data());
    // The write reports through the flag alone, so ipt moves when the flag shows no error.
    if (dhs_parameters().IERR >= 0) ipt += nw;
}

void MAWT02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const double> wbuf) {
    if (nw > static_cast<std::int64_t>(wbuf.size())) nw = -1;
    write_words("MAWT02", ifile, ipt, nw, wbuf.data());
}

// The 64-bit words go out with their bits unchanged, as the doubles do, and no width code is
// consulted.
void MAWT02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const std::int64_t> wbuf) {
    if (nw > static_cast<std::int64_t>(wbuf.size())) nw = -1;
    write_words("MAWT02", ifile, ipt, nw, wbuf.data());
}
