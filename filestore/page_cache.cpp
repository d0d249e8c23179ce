// filestore/page_cache.cpp
//
// Page buffers, hashing table and page transfers of the file store.
#include "filestore/page_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "filestore/buffer_area.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/file_catalogue.hpp"
#include "services/environment/environment_store.hpp"

namespace {

using filestore::dhs_blank;
using filestore::dhs_print;
using filestore::fi;
using filestore::word;

BufferArea& A() { return buffer_area(); }

// Word h of the hashing table.
std::int64_t& hash_word(std::int64_t h) { return word(A().ihdr + 3 + h); }
std::int64_t hash_of(std::int64_t ix, std::int64_t page) { return (ix + page) % A().nhash; }

// Chains: node x has its forward link at x - 2 and its backward link at x - 1; the
// sentinel of a file's chain is its table index IX (words 17 and 18 of its entry),
// that of the free chain the pool header IHDR.
void append_tail(std::int64_t s, std::int64_t b) {
    const std::int64_t last = word(s - 1);
    word(b - 2) = s;
    word(b - 1) = last;
    word(last - 2) = b;
    word(s - 1) = b;
}
void push_front(std::int64_t s, std::int64_t b) {
    const std::int64_t first = word(s - 2);
    word(b - 2) = first;
    word(b - 1) = s;
    word(first - 1) = b;
    word(s - 2) = b;
}
void unlink(std::int64_t b) {
    const std::int64_t f = word(b - 2);
    const std::int64_t k = word(b - 1);
    word(k - 2) = f;
    word(f - 1) = k;
    word(b - 2) = 0;
    word(b - 1) = 0;
}

void error_hook() {}

void stamp(std::int64_t b) { word(b + 2) = A().iclock++; }

std::int64_t* page_data(std::int64_t b) { return filestore::words(b + 3, A().nwr); }

// Catalogue index of the file at table index ix (word 16 of its entry).
std::int64_t unit_of(std::int64_t ix) { return word(ix - 3); }

bool pool_ready() {
    const BufferArea& a = A();
    if (a.ihdr <= 0 || a.nhash <= 0) {
        dhs_print(" *** ERROR Hashing table is corrupted. IXHASH:" + fi(a.ihdr, 8) + " NWHASH:" +
                  fi(a.nhash, 8));
        error_hook();
        return false;
    }
    if (a.nwr <= 0) {
        dhs_print(" *** ERROR NWR is wrong: " + fi(a.nwr, 8));
        error_hook();
        return false;
    }
    return true;
}

// The page found last, so that a read that follows another in the same page (a
// record after its length word) skips the hashing. Every change of the index
// forgets it.
struct LastPage {
    std::int64_t ix = 0;
    std::int64_t page = -1;
    std::int64_t buffer = 0;
};
LastPage& last_page() {
    static LastPage last;
    return last;
}

// The page index: slots of (owner, page) keys and their buffers.
std::int64_t page_key(std::int64_t ix, std::int64_t page) { return (ix << 37) | page; }

std::size_t index_slot(std::int64_t key) {
    std::uint64_t x = static_cast<std::uint64_t>(key);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x) & (A().page_keys.size() - 1);
}

void index_reset(std::int64_t buffers) {
    last_page() = LastPage{};
    std::size_t size = 16;
    while (size < static_cast<std::size_t>(2 * buffers + 2)) size *= 2;
    A().page_keys.assign(size, -1);
    A().page_buffers.assign(size, 0);
}

std::int64_t index_find(std::int64_t key) {
    auto& keys = A().page_keys;
    if (keys.empty()) return 0;
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = index_slot(key);; i = (i + 1) & mask) {
        if (keys[i] == key) return A().page_buffers[i];
        if (keys[i] == -1) return 0;
    }
}

void index_insert(std::int64_t key, std::int64_t b) {
    last_page() = LastPage{};
    auto& keys = A().page_keys;
    const std::size_t mask = keys.size() - 1;
    std::size_t i = index_slot(key);
    while (keys[i] != -1 && keys[i] != key) i = (i + 1) & mask;
    keys[i] = key;
    A().page_buffers[i] = b;
}

void index_erase(std::int64_t key) {
    last_page() = LastPage{};
    auto& keys = A().page_keys;
    auto& values = A().page_buffers;
    const std::size_t mask = keys.size() - 1;
    std::size_t i = index_slot(key);
    while (keys[i] != key) {
        if (keys[i] == -1) return;
        i = (i + 1) & mask;
    }
    // Backward shift: later entries of the probe run move into the hole.
    for (std::size_t j = (i + 1) & mask; keys[j] != -1; j = (j + 1) & mask) {
        const std::size_t home = index_slot(keys[j]);
        if (((j - home) & mask) >= ((j - i) & mask)) {
            keys[i] = keys[j];
            values[i] = values[j];
            i = j;
        }
    }
    keys[i] = -1;
    values[i] = 0;
}

// Buffer of the page, 0 when it is not cached. A collision word sends the lookup to
// the page index, which lists the same pages as the file's chain.
std::int64_t lookup(std::int64_t ix, std::int64_t page) {
    LastPage& last = last_page();
    if (last.buffer > 0 && last.page == page && last.ix == ix) return last.buffer;
    const std::int64_t w = hash_word(hash_of(ix, page));
    std::int64_t b = 0;
    if (w > 0) {
        b = (word(w) == page && std::abs(word(w + 1)) == ix) ? w : 0;
    } else if (w < 0) {
        b = index_find(page_key(ix, page));
    }
    if (b > 0) last = LastPage{ix, page, b};
    return b;
}

void enter_hash(std::int64_t ix, std::int64_t page, std::int64_t b) {
    std::int64_t& w = hash_word(hash_of(ix, page));
    if (w == 0) w = b;
    else if (w > 0) w = -2;
    else w -= 1;
    index_insert(page_key(ix, page), b);
}

// Takes the buffer's page out of the hashing table; false when the table is wrong.
bool leave_hash(std::int64_t b) {
    const std::int64_t owner = std::abs(word(b + 1));
    const std::int64_t h = hash_of(owner, word(b));
    std::int64_t& w = hash_word(h);
    if (w == b || w < 0) {
        w = w == b ? 0 : w + 1;
        index_erase(page_key(owner, word(b)));
        return true;
    }
    dhs_print(" IBGT02 Undetected error in hashing table." + fi(w, 6) + fi(b, 6) + fi(h, 6) +
              fi(A().ihdr, 6));
    error_hook();
    HCHK02(0);
    return false;
}

double gigabytes_at(std::int64_t page_address) {
    std::int64_t nbyin = 8;
    IDHS00("NBYIN", nbyin, 2);
    return static_cast<double>((page_address + A().nwr) / 1024 + 1) * static_cast<double>(nbyin) / 1048576.0;
}

// Writes the page of buffer b back to its owner's file when it holds changes.
std::int64_t write_page(std::int64_t b, const char* routine) {
    const std::int64_t owner = word(b + 1);
    if (owner <= 0) return 0;
    const std::int64_t nwr = A().nwr;
    const std::int64_t r = filestore::unit_write_raw(unit_of(owner), nwr, page_data(b), word(b));
    if (r < nwr) {
        const std::int64_t st = r == -7 ? -7 : -12;
        dhs_print(std::string(" *** ERROR FROM ") + routine + " ***" + " ERROR WRITING BUFFER TO FILE" +
                  fi(b, 10) + fi(word(b), 10) + fi(r, 10));
        dhs_print(" *** Error writing to file" + fi(owner / filestore::kLfte, 2) + " at pointer" +
                  fi(word(b), 20) + " length" + fi(nwr, 10) + " file size" +
                  filestore::ff(gigabytes_at(word(b)), 8, 3) + "GB");
        dhs_print(std::string(" *** ERROR RETURN FROM ") + routine + " ***");
        dhs_print("     ERROR FLAG =" + fi(st, 3));
        dhs_parameters().IERR = st;
        error_hook();
        return st;
    }
    word(b + 1) = -owner;
    return 0;
}

// Fills buffer b with its page from the file (zeros beyond the end of the file).
std::int64_t load_page(std::int64_t ix, std::int64_t b) {
    const std::int64_t nwr = A().nwr;
    const std::int64_t page = word(b);
    std::int64_t* data = page_data(b);
    const std::int64_t indu = unit_of(ix);
    const std::int64_t length = word(indu);
    std::int64_t got = 0;
    if (!(length >= 0 && page >= length)) {
        const std::int64_t r = IINP00(indu, nwr, std::span<std::int64_t>(data, static_cast<std::size_t>(nwr)), page);
        if (r < 0 && r != -3) {
            dhs_blank(3);
            dhs_print(" *** ERROR RETURN FROM IBRD02 ***");
            dhs_print("ERROR FLAG =" + fi(r, 3) + "INPUT ARGUMENTS : INDX=" + fi(ix, 4) + " NW=" +
                      fi(nwr, 5) + " IP=" + fi(page, 15));
            if (r == -7) dhs_parameters().IERR = -7;
            error_hook();
            return r;
        }
        got = std::max<std::int64_t>(r, 0);
    }
    std::fill(data + got, data + nwr, 0);
    return 0;
}

// Number of whole pages from page on, at most max_pages, that are not in the cache.
std::int64_t uncached_run(std::int64_t ix, std::int64_t page, std::int64_t max_pages) {
    std::int64_t k = 0;
    while (k < max_pages && lookup(ix, page + k * A().nwr) == 0) ++k;
    return k;
}

void trace(std::int64_t kind, std::int64_t ix, std::int64_t n, std::int64_t ip, std::int64_t b,
           std::int64_t st, std::int64_t code) {
    if (dhs_parameters().IPSWMD == 0) return;
    TransferTrace& t = A().trace;
    t.kind = kind;
    t.indx = ix;
    t.n = n;
    t.ip = ip;
    t.buffer = b;
    t.status = st;
    ITRC00(code);
}

bool is_prime(std::int64_t v) {
    const std::int64_t limit = std::llround(std::sqrt(static_cast<double>(v))) + 1;
    for (std::int64_t d = 3; d <= limit && d < v; d += 2)
        if (v % d == 0) return false;
    return true;
}

// Walks a transfer of nbytes at byte_offset of file ix page by page. A stretch of whole
// pages that are none of them cached, of at least DIRTRA words, goes past the cache:
// direct(first page, words). Any other piece lies in one page: cached(buffer of the page
// or 0 when not resident, page, offset in the page, bytes, bytes still to go). Either
// answers a negative status to end the walk with it; the walk answers 0 when done.
template <typename Direct, typename Cached>
[[gnu::always_inline]] inline std::int64_t walk_pages(std::int64_t ix, std::int64_t byte_offset, std::int64_t nbytes, Direct&& direct,
                        Cached&& cached) {
    const DhsParameters& p = dhs_parameters();
    const std::int64_t nwr = A().nwr;
    const std::int64_t page_bytes = nwr * 8;
    while (nbytes > 0) {
        const std::int64_t word_address = byte_offset / 8;
        const std::int64_t page = word_address - word_address % nwr;
        const std::int64_t off = byte_offset - page * 8;
        const std::int64_t b = lookup(ix, page);
        if (b < 0) return b;
        if (b == 0 && off == 0 && nbytes >= page_bytes && nbytes / 8 >= p.DIRTRA) {
            const std::int64_t run = uncached_run(ix, page, nbytes / page_bytes);
            if (run * nwr >= p.DIRTRA) {
                const std::int64_t nw = run * nwr;
                if (const std::int64_t st = direct(page, nw); st < 0) return st;
                byte_offset += nw * 8;
                nbytes -= nw * 8;
                continue;
            }
        }
        const std::int64_t chunk = std::min(page_bytes - off, nbytes);
        if (const std::int64_t st = cached(b, page, off, chunk, nbytes); st < 0) return st;
        byte_offset += chunk;
        nbytes -= chunk;
    }
    return 0;
}

}  // namespace

void WMOV02(const std::int64_t* source, std::int64_t* destination, std::int64_t count) {
    if (count <= 0) return;
    std::memmove(destination, source, static_cast<std::size_t>(count) * sizeof(std::int64_t));
}

void BUOP01() {
    DhsParameters& p = dhs_parameters();
    BufferArea& a = A();
    if (p.IPSWAL > 1) {
        dhs_blank();
        dhs_print("     ENTERING BUOP01");
    }
    const std::int64_t nwr = p.NWR;
    a.nwr = nwr;
    a.lngtbf = nwr + 5;
    a.iclock = 1;
    if (!a.ext_requested) {
        a.ext_requested = true;
        std::int32_t size = 0;
        MSIZEG("DHSBUF  ", size);
        if (size > 0) p.LENEXT = std::max<std::int64_t>(p.LENEXT, size / std::max<std::int64_t>(p.NBYIN, 1));
        if (p.LENEXT > nwr) {
            try {
                a.ext.assign(static_cast<std::size_t>(p.LENEXT), 0);
            } catch (const std::bad_alloc&) {
                a.ext.clear();
                dhs_print("   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
                dhs_print("     OFFSET IS NEGATIVE.");
            }
        }
        if (!a.ext.empty() && (static_cast<std::int64_t>(a.ext.size()) - 2) / a.lngtbf < 1) {
            dhs_print("   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
            dhs_print("     REQUESTED BYTES:" + fi(p.LENEXT * p.NBYIN, 10) + "  GRANTED BYTES:" +
                      fi(static_cast<std::int64_t>(a.ext.size()) * 8, 10));
            a.ext.clear();
        }
    }
    const std::int64_t next3 = a.next + 3;
    a.ihdr = a.next + 2;
    a.next_ext = a.ext.empty() ? 0 : std::max<std::int64_t>((static_cast<std::int64_t>(a.ext.size()) - 2) / a.lngtbf, 0);
    const std::int64_t estimate = (a.lengt - next3 - 3 * a.next_ext - 199) / (a.lngtbf + 3);
    if (estimate < 3) {
        a.next = next3;
        a.ihdr = 0;
        a.nbuf = 0;
        p.IERR = -5;
        dhs_blank(3);
        dhs_print("      *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =" + fi(p.IERR, 3));
        dhs_print("     Insufficient buffer area: LENGTH=" + fi(a.lengt, 6) + " NEXT=" + fi(next3, 5) +
                  " LNGTBF=" + fi(a.lngtbf, 5));
        dhs_print("      BUFFER AREA=" + fi(a.lengt - next3, 8) + " BUFFER SIZE=" + fi(nwr, 6) +
                  " NUMBER OF BUFFERS=" + fi(estimate, 5));
        dhs_print("     LEAVING BUOP01");
        return;
    }
    std::int64_t v = 3 * (estimate + a.next_ext);
    if (v % 2 == 0) v += 1;
    std::int64_t nhash = v + 2;
    while (!is_prime(nhash)) nhash += 2;
    a.nhash = nhash;
    // Header: links of the free chain, first extended buffer, table size.
    word(a.ihdr - 2) = a.ihdr;
    word(a.ihdr - 1) = a.ihdr;
    for (std::int64_t h = 0; h < nhash; ++h) hash_word(h) = 0;
    if (p.IPSWAL >= 0)
        dhs_print("      HASHING TABLE WITH " + fi(nhash, 6) + " ENTRIES AT INDEX" + fi(a.ihdr, 5));
    const std::int64_t nbuf = (a.lengt - (a.next + 5 + nhash) - 199) / a.lngtbf;
    const std::int64_t first = a.next + 7 + nhash;
    a.nbuf_main = nbuf;
    index_reset(nbuf + a.next_ext);
    for (std::int64_t i = 0; i < nbuf; ++i) {
        const std::int64_t b = first + i * a.lngtbf;
        word(b) = 0;
        word(b + 1) = 0;
        word(b + 2) = 0;
        push_front(a.ihdr, b);
    }
    a.next = first;
    a.nbuf = nbuf;
    if (p.IPSWAL >= 0)
        dhs_print("      BUFFER AREA=" + fi(a.lengt - a.next, 8) + " BUFFER SIZE=" + fi(nwr, 6) +
                  " NUMBER OF BUFFERS=" + fi(nbuf, 5));
    a.ext_first = 0;
    if (a.next_ext >= 3) {
        a.ext_first = a.lengt + 3;
        for (std::int64_t i = 0; i < a.next_ext; ++i) {
            const std::int64_t b = a.ext_first + i * a.lngtbf;
            word(b) = 0;
            word(b + 1) = 0;
            word(b + 2) = 0;
            push_front(a.ihdr, b);
        }
        a.nbuf += a.next_ext;
        if (p.IPSWAL >= 0)
            dhs_print("      EXTENDED BUFFER AREA=" + fi(static_cast<std::int64_t>(a.ext.size()), 12) +
                      " BUFFER SIZE=" + fi(nwr, 6) + " NUMBER OF BUFFERS=" + fi(a.next_ext, 5));
    }
    word(a.ihdr) = a.ext_first;
    word(a.ihdr + 1) = nhash;
    if (p.IPSWAL > 1) dhs_print("     LEAVING BUOP01");
}

std::int64_t IBTS02(std::int64_t indx, std::int64_t /*code*/, std::int64_t ip, std::int64_t range_end,
                    std::int64_t* next_page) {
    if (next_page) *next_page = -1;
    if (!pool_ready()) return -1;
    const std::int64_t nwr = A().nwr;
    const std::int64_t page = ip - ip % nwr;
    const std::int64_t b = lookup(indx, page);
    if (b != 0 || !next_page) return b;
    for (std::int64_t q = page + nwr; q < range_end; q += nwr) {
        const std::int64_t c = lookup(indx, q);
        if (c < 0) return c;
        if (c > 0) {
            *next_page = q;
            break;
        }
    }
    return 0;
}

std::int64_t IBGT02(std::int64_t indx, std::int64_t page, std::int64_t buffer) {
    DhsParameters& p = dhs_parameters();
    BufferArea& a = A();
    std::int64_t b = buffer;
    if (b <= 0) {
        if (word(a.ihdr - 1) != a.ihdr) {
            b = word(a.ihdr - 1);
            unlink(b);
            if (std::abs(p.IPSWMD) > 3)
                dhs_print("IBGT02 FREE BUFFER: I=" + fi(b, 6) + " K=" + fi(indx, 6) + " LAD=" +
                          fi(page, 6) + fi(0, 6) + fi(0, 6));
        } else {
            // Steal: the first buffer of the main area, then the oldest buffer of each
            // paged MD-file; the strictly smallest stamp wins.
            b = a.next;
            for (std::int64_t n = 1; n <= p.NMDF; ++n) {
                const std::int64_t ix = filestore::kLfte * n;
                if (word(ix - 5) < 0) continue;
                const std::int64_t head = word(ix - 2);
                if (head >= a.next && head != ix && word(head + 2) < word(b + 2)) b = head;
            }
            if (std::abs(p.IPSWMD) > 3)
                dhs_print("IBGT02 STOLEN BUFFER: I=" + fi(b, 6) + " K=" + fi(indx, 6) + " LAD=" +
                          fi(page, 6) + fi(word(b), 6) + fi(word(b + 1), 6));
            if (write_page(b, "IBGT02") < 0) return p.IERR;
            if (word(b + 1) != 0 && !leave_hash(b)) {
                p.IERR = -255;
                dhs_print(" *** ERROR RETURN FROM IBGT02 ***");
                dhs_print("     ERROR FLAG =" + fi(-255, 3));
                return -255;
            }
            unlink(b);
            word(b) = 0;
            word(b + 1) = 0;
            word(b + 2) = 0;
        }
    } else {
        unlink(b);
    }
    word(b) = page;
    word(b + 1) = -indx;
    word(b + 2) = 0;
    enter_hash(indx, page, b);
    append_tail(indx, b);
    return b;
}

namespace filestore {

const char* cache_view(std::int64_t ix, std::int64_t byte_offset, std::int64_t& available, std::int64_t& status) {
    DhsParameters& p = dhs_parameters();
    available = 0;
    status = 0;
    if (p.IERR < 0) {
        status = p.IERR;
        return nullptr;
    }
    if (!pool_ready() || byte_offset < 0) {
        status = -1;
        return nullptr;
    }
    const std::int64_t nwr = A().nwr;
    const std::int64_t word_address = byte_offset / 8;
    const std::int64_t page = word_address - word_address % nwr;
    const std::int64_t off = byte_offset - page * 8;
    std::int64_t b = lookup(ix, page);
    if (b < 0) {
        status = b;
        return nullptr;
    }
    if (b == 0) {
        b = IBGT02(ix, page, 0);
        if (b < 0) {
            status = b;
            return nullptr;
        }
        if (const std::int64_t st = load_page(ix, b); st < 0) {
            status = st;
            return nullptr;
        }
        trace(2, ix, nwr, page, b, 0, 2);
    }
    stamp(b);
    available = nwr * 8 - off;
    return reinterpret_cast<const char*>(page_data(b)) + off;
}

std::int64_t cache_read(std::int64_t ix, std::int64_t byte_offset, std::int64_t nbytes, void* dst) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return p.IERR;
    if (nbytes <= 0) return 0;
    if (!pool_ready()) return -1;
    const std::int64_t nwr = A().nwr;
    auto* out = static_cast<char*>(dst);
    // A read within one page that is in the cache (a record, a word of a pointer
    // table): the usual case, taken without the walk.
    {
        const std::int64_t word_address = byte_offset / 8;
        const std::int64_t page = word_address - word_address % nwr;
        const std::int64_t off = byte_offset - page * 8;
        if (off + nbytes <= nwr * 8) {
            const std::int64_t b = lookup(ix, page);
            if (b > 0) {
                std::memcpy(out, reinterpret_cast<const char*>(page_data(b)) + off, static_cast<std::size_t>(nbytes));
                stamp(b);
                return 0;
            }
        }
    }
    const auto direct = [&](std::int64_t page, std::int64_t nw) -> std::int64_t {
        const std::int64_t indu = unit_of(ix);
        const std::int64_t length = word(indu);
        std::int64_t got = 0;
        if (!(length >= 0 && page >= length)) {
            const std::int64_t r = unit_read_raw(indu, nw, out, page);
            if (r < 0 && r != -3) {
                if (r == -7) p.IERR = -7;
                return r;
            }
            got = std::max<std::int64_t>(r, 0);
        }
        std::memset(out + got * 8, 0, static_cast<std::size_t>((nw - got) * 8));
        trace(2, ix, nw, page, 0, 0, 5);
        out += nw * 8;
        return 0;
    };
    const auto cached = [&](std::int64_t b, std::int64_t page, std::int64_t off, std::int64_t chunk,
                            std::int64_t /*remaining*/) -> std::int64_t {
        if (b == 0) {
            b = IBGT02(ix, page, 0);
            if (b < 0) return b;
            const std::int64_t st = load_page(ix, b);
            if (st < 0) return st;
            trace(2, ix, nwr, page, b, 0, 2);
        }
        std::memcpy(out, reinterpret_cast<const char*>(page_data(b)) + off, static_cast<std::size_t>(chunk));
        stamp(b);
        out += chunk;
        return 0;
    };
    return walk_pages(ix, byte_offset, nbytes, direct, cached);
}

std::int64_t cache_write(std::int64_t ix, std::int64_t byte_offset, std::int64_t nbytes, const void* src) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return p.IERR;
    if (nbytes <= 0) return 0;
    if (!pool_ready()) return -1;
    const std::int64_t nwr = A().nwr;
    const std::int64_t page_bytes = nwr * 8;
    const auto* in = static_cast<const char*>(src);
    const auto direct = [&](std::int64_t page, std::int64_t nw) -> std::int64_t {
        const std::int64_t r = unit_write_raw(unit_of(ix), nw, in, page);
        if (r < nw) {
            const std::int64_t st = r == -7 ? -7 : -12;
            dhs_print("     Error from direct transfer. IST=" + fi(r, 12) + " INDF=" +
                      fi(ix, 12) + " IP=" + fi(page, 12) + " NO=" + fi(nw, 12));
            dhs_print(" *** ERROR RETURN FROM IBWT02 ***");
            dhs_print("ERROR FLAG =" + fi(st, 3));
            p.IERR = st;
            return st;
        }
        trace(1, ix, nw, page, 0, 0, 4);
        in += nw * 8;
        return 0;
    };
    const auto cached = [&](std::int64_t b, std::int64_t page, std::int64_t off, std::int64_t chunk,
                            std::int64_t remaining) -> std::int64_t {
        if (b == 0) {
            b = IBGT02(ix, page, 0);
            if (b < 0) return b;
            if (off == 0 && remaining >= page_bytes) {
                std::memset(page_data(b), 0, static_cast<std::size_t>(page_bytes));
            } else {
                const std::int64_t st = load_page(ix, b);
                if (st < 0) return st;
            }
            trace(1, ix, nwr, page, b, 0, 1);
        }
        std::memcpy(reinterpret_cast<char*>(page_data(b)) + off, in, static_cast<std::size_t>(chunk));
        word(b + 1) = ix;
        stamp(b);
        in += chunk;
        return 0;
    };
    return walk_pages(ix, byte_offset, nbytes, direct, cached);
}

std::int64_t write_back_file(std::int64_t ix) {
    if (A().ihdr <= 0) return 0;
    std::int64_t b = word(ix - 2);
    for (std::int64_t n = 0; b != ix; ++n) {
        if (n > A().nbuf) {
            dhs_parameters().IERR = -2;
            dhs_print("     ERROR RETURN FROM FLSH02 ERROR FLAG:" + fi(-2, 4));
            dhs_print("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + fi(n, 8));
            return -2;
        }
        const std::int64_t st = write_page(b, "FLSH02");
        if (st < 0) return st;
        b = word(b - 2);
    }
    return 0;
}

std::int64_t release_file_buffers(std::int64_t ix) {
    if (A().ihdr <= 0) return 0;
    const std::int64_t st = write_back_file(ix);
    if (st < 0) return st;
    for (std::int64_t n = 0; word(ix - 2) != ix; ++n) {
        const std::int64_t b = word(ix - 2);
        if (n > A().nbuf) return -2;
        if (!leave_hash(b)) {
            dhs_parameters().IERR = -255;
            return -255;
        }
        unlink(b);
        word(b) = 0;
        word(b + 1) = 0;
        word(b + 2) = 0;
        append_tail(A().ihdr, b);
    }
    return 0;
}

std::int64_t unchanged_file_descriptor(std::int64_t ix) {
    if (A().ihdr <= 0) return -1;
    const std::int64_t indu = unit_of(ix);
    // An open unit of organisation 2 (direct) holds its descriptor in its word 6.
    if (indu <= 0 || word(indu + 1) != 1 || word(indu + 4) != 2) return -1;
    std::int64_t b = word(ix - 2);
    for (std::int64_t n = 0; b != ix; ++n) {
        if (n > A().nbuf || word(b + 1) > 0) return -1;
        b = word(b - 2);
    }
    return word(indu + 6);
}

std::int64_t pool_buffers() { return A().nbuf; }

std::int64_t free_buffers() {
    if (A().ihdr <= 0) return 0;
    std::int64_t n = 0;
    for (std::int64_t b = word(A().ihdr - 2); b != A().ihdr && n <= A().nbuf; b = word(b - 2)) ++n;
    return n;
}

}  // namespace filestore

std::int64_t IBRD02(std::int64_t indx, std::int64_t n, std::span<std::int64_t> dest, std::int64_t ip) {
    if (dhs_parameters().IERR < 0) return dhs_parameters().IERR;
    if (n <= 0) return 0;
    if (n > static_cast<std::int64_t>(dest.size()) || ip < 1) return -2;
    return filestore::cache_read(indx, (ip - 1) * 8, n * 8, dest.data());
}

std::int64_t IBWT02(std::int64_t indx, std::int64_t n, std::span<const std::int64_t> src, std::int64_t ip) {
    if (dhs_parameters().IERR < 0) return dhs_parameters().IERR;
    if (n <= 0) return 0;
    if (n > static_cast<std::int64_t>(src.size()) || ip < 1) return -2;
    return filestore::cache_write(indx, (ip - 1) * 8, n * 8, src.data());
}

std::int64_t FLSH02(std::int64_t ifile) {
    DhsParameters& p = dhs_parameters();
    if (p.IERR < 0) return p.IERR;
    if (p.IPSWMD >= 2) dhs_print("     ENTERING FLSH02");
    if (ifile < 1 || ifile > p.NMDF) return -2;
    const std::int64_t ix = filestore::kLfte * ifile;
    if (word(ix - 4) == 0) return 0;  // not open
    std::int64_t st = filestore::write_back_file(ix);
    if (st < 0) {
        dhs_print(" *** ERROR RETURN FROM FLSH02 ***");
        dhs_print("ERROR FLAG =" + fi(st, 3));
        return st;
    }
    const std::int64_t indu = unit_of(ix);
    IWAT00(indu);
    ICHK00(indu);
    st = ICOM00(indu);
    trace(6, ix, 0, 0, 0, st, 6);
    if (p.IPSWMD >= 2) dhs_print("     LEAVING FLSH02");
    return st < 0 ? st : 0;
}

std::int64_t HCHK02(std::int64_t ifile) {
    DhsParameters& p = dhs_parameters();
    BufferArea& a = A();
    if (p.IPSWMD >= 2) dhs_print("     ENTERING HCHK02 : IFILE=" + fi(ifile, 5));
    if (a.ihdr <= 0 || a.nhash <= 0) return -2;
    std::int64_t active = 0, collision = 0, unused = 0, status = 0;
    for (std::int64_t h = 0; h < a.nhash; ++h) {
        const std::int64_t w = hash_word(h);
        if (w == 0) {
            ++unused;
        } else if (w < 0) {
            ++collision;
        } else {
            ++active;
            const bool is_buffer = filestore::word_index_valid(w) && filestore::word_index_valid(w + 1) &&
                                   word(w + 1) != 0;
            std::int64_t ic = is_buffer ? hash_of(std::abs(word(w + 1)), word(w)) : -1;
            if (is_buffer && index_find(page_key(std::abs(word(w + 1)), word(w))) != w) ic = -2;
            if (ic != h) {
                dhs_print(" ERROR  HCHK02 Hash table entry is wrong.");
                dhs_print("        IC =" + fi(ic, 6) + " is not equal to  IH =" + fi(h, 6));
                dhs_print("        LAD=" + fi(is_buffer ? word(w) : 0, 8) + " NRBUF=" + fi(a.nbuf, 8) +
                          " IBUF=" + fi(w, 12));
                status = -2;
            }
        }
    }
    if (active > a.nbuf) {
        dhs_print(" ERROR  HCHK02 Number of Entries exceed Buffers.");
        status = -2;
    }
    std::int64_t nfree = 0;
    for (std::int64_t b = word(a.ihdr - 2); b != a.ihdr; b = word(b - 2)) {
        if (++nfree > a.nbuf) {
            dhs_print("CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + fi(nfree, 8));
            status = -2;
            break;
        }
    }
    dhs_print("     Hashing table");
    dhs_print("     Hashing table size" + fi(a.nhash, 6));
    dhs_print("     Active entries    " + fi(active, 6));
    dhs_print("     Previous collision" + fi(0, 6));
    dhs_print("     Collision entries " + fi(collision, 6));
    dhs_print("     Unused entries    " + fi(unused, 6));
    dhs_print("     Free Buffers      " + fi(nfree, 6));
    if (status < 0) {
        dhs_print(" *** ERROR RETURN FROM HCHK02 ***");
        dhs_print("ERROR FLAG =" + fi(status, 5));
    }
    if (p.IPSWMD >= 2) dhs_print("     LEAVING HCHK02 : NW=" + fi(active, 8));
    return status;
}

void ITRC00(std::int64_t code) {
    static const char* const kKinds[] = {"    ", "IBWT", "IBRD", "IERR", "MAWT", "MARD",
                                         "FLSH", "IAWT", "IARD", "ICHK"};
    DhsParameters& p = dhs_parameters();
    TransferTrace& t = A().trace;
    const std::size_t c = static_cast<std::size_t>(std::clamp<std::int64_t>(code, 0, 9));
    const std::int64_t kind = std::clamp<std::int64_t>(t.kind, 0, 9);
    if (kind != 3) ++t.calls[c];
    if (std::abs(p.IPSWCD) > 1 || std::abs(p.IPSWMD) > 1)
        t.words[c] += (code == 2 || code == 3 || code == 4 || code == 7) ? A().nwr : t.n;
    if (std::abs(p.IPSWCD) > 2 || std::abs(p.IPSWMD) > 2) {
        if (t.lines % 25 == 0)
            dhs_print(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF NBUF   IACCL LADASY");
        ++t.lines;
        const std::int64_t unit = t.indx > 3 ? word(word(t.indx - 3) + 2) : 0;
        std::string line(1, ' ');
        line.append(kKinds[kind]);
        dhs_print(line + fi(code, 3) + fi(unit, 5) + fi(t.indx, 5) +
                  fi(t.n, 5) + fi(t.ip, 8) + fi(t.ia, 5) + fi(t.buffer, 7) + fi(t.status, 8));
    }
}
