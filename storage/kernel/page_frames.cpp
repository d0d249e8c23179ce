// storage/kernel/page_frames.cpp
//
// Address translation, the LRU frame allocator and the page actions.
#include "storage/kernel/page_frames.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "platform/recio/io_status.hpp"
#include "services/environment/interface_tick.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/kernel_dump.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"

using namespace storage;

namespace {

constexpr std::int32_t kPage = 4096;

// Frame number of a word index of the work area.
std::int32_t frame_of(std::int32_t word) { return (word - 1) / kPage; }

// Page of the current directory whose frame-map entry is the frame's first word,
// or -1. The block's own head word is tried first, then the whole map.
std::int32_t page_of_frame(RqCommon& st, std::int32_t f) {
    std::int32_t first = kPage * f + 1;
    std::int32_t pages = current_page_count();
    std::int32_t head = st.w(first);
    if (head != kUndefined && head != std::numeric_limits<std::int32_t>::min()) {
        std::int32_t p = address_page(std::abs(head));
        if (p >= 0 && p < pages && st.cma(p) == first) return p;
    }
    for (std::int32_t p = 0; p < pages; ++p)
        if (st.cma(p) == first) return p;
    return -1;
}

// Number of frames of the block that begins at frame f (its continuation frames
// carry the negated stamp and the same owner).
std::int32_t block_frames(RqCommon& st, std::int32_t f) {
    std::int32_t mx = st.cw(kMXPAG);
    std::int32_t n = 1;
    while (f + n < mx && st.frame(kTMPAG, f + n) < 0 && st.frame(kALPAG, f + n) == st.frame(kALPAG, f))
        ++n;
    return n;
}

// The record of the pages given up of directory slot s, afresh for a new opening.
std::vector<bool>& given_up_pages(RqCommon& st, std::int32_t s) {
    if (st.given_up.size() <= static_cast<std::size_t>(s)) st.given_up.resize(static_cast<std::size_t>(s) + 1);
    RqCommon::GivenUp& g = st.given_up[static_cast<std::size_t>(s)];
    const std::uint64_t serial =
        static_cast<std::size_t>(s) < st.slot_serial.size() ? st.slot_serial[static_cast<std::size_t>(s)] : 0;
    if (g.serial != serial) {
        g.serial = serial;
        g.pages.clear();
    }
    return g.pages;
}

// Whether page p of slot s was given up before (only kept while the pool may grow).
bool given_up_before(RqCommon& st, std::int32_t s, std::int32_t p) {
    if (st.frame_limit <= 0) return false;
    const std::vector<bool>& pages = given_up_pages(st, s);
    return static_cast<std::size_t>(p) < pages.size() && pages[static_cast<std::size_t>(p)];
}

void note_given_up(RqCommon& st, std::int32_t s, std::int32_t p) {
    if (st.frame_limit <= 0) return;
    std::vector<bool>& pages = given_up_pages(st, s);
    if (pages.size() <= static_cast<std::size_t>(p)) pages.resize(static_cast<std::size_t>(p) + 1, false);
    pages[static_cast<std::size_t>(p)] = true;
}

// Whether the N frames from frame w are all free.
bool window_free(RqCommon& st, std::int32_t w, std::int32_t N) {
    if (w < 0) return false;
    for (std::int32_t k = w; k < w + N; ++k)
        if (st.frame(kALPAG, k) != 0) return false;
    return true;
}

// Grows the pool for a request of N frames that no free frames can meet: by a quarter
// of its frames (or as many more as the request needs), up to the limit; the small
// steps keep the memory it takes near what the pages need. The frame tables
// move to the last frames of the grown pool, which the control area owns as it owns
// the first ones; the words of every other frame stay where they are, and the new
// frames are free. False when the pool cannot grow by enough.
bool grow_pool(RqCommon& st, std::int32_t N) {
    const std::int32_t mx = st.cw(kMXPAG);
    if (st.frame_limit <= mx) return false;
    const std::int64_t wanted = std::int64_t{mx} + std::max<std::int64_t>(mx / 4, std::int64_t{N} + 8);
    const auto nx = static_cast<std::int32_t>(std::min<std::int64_t>(st.frame_limit, wanted));
    const std::int32_t tables = (4 * nx + kPage - 1) / kPage;
    const std::int64_t words = std::int64_t{nx} * kPage;
    if (nx - tables - mx < N || static_cast<std::size_t>(words) > st.iw.capacity()) return false;
    const std::int32_t old_base[4] = {st.cw(kALPAG), st.cw(kFXPAG), st.cw(kCDPAG), st.cw(kTMPAG)};
    st.iw.resize(static_cast<std::size_t>(words));  // within the reserved room: nothing moves
    const std::int32_t base = kPage * (nx - tables) + 1;
    const std::int32_t columns[4] = {kALPAG, kFXPAG, kCDPAG, kTMPAG};
    for (std::int32_t c = 0; c < 4; ++c) {
        // Every entry written: the words of the new frames are not.
        const std::int32_t to = base + c * nx;
        for (std::int32_t f = 0; f < nx; ++f) st.w(std::int64_t{to} + f) = f < mx ? st.w(std::int64_t{old_base[c]} + f) : 0;
        st.cw(columns[c]) = to;
    }
    const std::int32_t timec = st.cw(kTIMEC);
    for (std::int32_t f = nx - tables; f < nx; ++f) {
        st.frame(kALPAG, f) = -(st.cw(kMCDIR) + 1);
        st.frame(kCDPAG, f) = 1;
        st.frame(kTMPAG, f) = f == nx - tables ? timec : -timec;
    }
    st.cw(kNOPAG) += tables;
    // Tables that an earlier growth moved to frames of their own leave them free.
    if ((old_base[0] - 1) % kPage == 0) {
        const std::int32_t first = (old_base[0] - 1) / kPage, count = (4 * mx + kPage - 1) / kPage;
        for (std::int32_t f = first; f < first + count; ++f) {
            st.frame(kALPAG, f) = 0;
            st.frame(kFXPAG, f) = 0;
            st.frame(kCDPAG, f) = 0;
            st.frame(kTMPAG, f) = 0;
        }
        st.cw(kNOPAG) -= count;
    }
    st.cw(kMXPAG) = nx;
    ++st.eviction.frees;  // the new frames are free
    st.cw(kSIZIA) = static_cast<std::int32_t>(words);
    st.cw(kRBPAG) = mx;  // the search starts at the first new frame
    return true;
}

void touch(RqCommon& st, std::int32_t f) {
    std::int32_t& t = st.cw(kTIMEC);
    t = t == kJMXINT ? 1 : t + 1;
    st.frame(kTMPAG, f) = t;
}

}  // namespace

namespace storage {

std::int32_t current_page_count() {
    auto& st = rq_common();
    std::int32_t s = st.cw(kCCDIR);
    if (s < 1) return 0;
    std::int32_t ms = st.slot(kMSDIR, s);
    return ms < 1 ? 0 : (ms - 1) / kPage + 1;
}

namespace {

// Whether the last translation failed for a page that exists but was not provided.
bool page_failed(const RqCommon& st) {
    return st.fault == PageFault::kNoFrames || st.fault == PageFault::kReadFailed || st.fault == PageFault::kWriteFailed;
}

// The reason of the stop for a page of the file on the unit that could not be read or
// written with the status; a full disk stops the run as such first.
std::string page_failure_reason(std::int32_t unit, std::int32_t status, bool writing) {
    if (writing && status == platform::kIoNoSpace) disk_full_stop(unit);
    std::string reason = std::string(writing ? "Failed to WRITE to" : "Failed to READ from") + " DATABASE file, status " +
                         std::to_string(status);
    if (unit > 0) reason += ": " + recfile::file_name(unit);
    return reason;
}

// Stops the run for a page that exists but cannot be provided (-78), naming the cause;
// a full disk is said as such.
[[noreturn]] void page_not_provided(RqCommon& st, std::int32_t iarec, std::string_view routine) {
    std::string reason = "Insufficient contiguous FREE PAGES in RQ COMMON block";
    if (st.fault == PageFault::kReadFailed || st.fault == PageFault::kWriteFailed) {
        const std::int32_t s = st.cw(kCCDIR);
        const std::int32_t unit = s >= 1 ? st.slot(kUNDIR, s) : 0;
        reason = page_failure_reason(unit, st.fault_status, st.fault == PageFault::kWriteFailed);
    }
    rq_fatal(-78, routine, {iarec}, reason);
}

}  // namespace

std::int32_t word_of(std::int32_t iarec, std::int32_t nwords) {
    std::int32_t a = iarec;
    auto& st = rq_common();
    st.fault = PageFault::kNone;
    std::int32_t e = a > 0 ? RQIADR(a, nwords, 0) : kUndefined;
    if (e != kUndefined) return e;
    if (page_failed(st)) page_not_provided(st, iarec, "RQIADR");
    rq_fatal(-72, "RQIADR", {iarec});
}

std::int32_t stored_word_of(std::int32_t iarec, std::string_view routine, StoredBlock kind, std::int32_t table) {
    auto& st = rq_common();
    st.fault = PageFault::kNone;
    std::int32_t a = iarec;
    const std::int32_t e = a > 0 ? RQIADR(a, 0, 0) : kUndefined;
    if (e == kUndefined) {
        if (page_failed(st)) page_not_provided(st, iarec, routine);
        rq_damaged(routine, iarec, iarec);
    }
    // A live record begins and ends with its own address, a released block with its
    // negated address; its length covers at least a head and a tail and stays inside
    // the work area.
    const std::int64_t head = kind == StoredBlock::kReleased ? -std::int64_t{iarec} : iarec;
    if (st.w(e) != head) rq_damaged(routine, st.w(e), iarec);
    const std::int32_t len = e + 4 <= st.cw(kSIZIA) ? st.w(e + 4) : 0;
    if (len < 6 || std::int64_t{e} + len - 1 > st.cw(kSIZIA)) rq_damaged(routine, len, iarec);
    if (st.w(std::int64_t{e} + len - 1) != head) rq_damaged(routine, st.w(std::int64_t{e} + len - 1), iarec);
    if (table > 0 && st.w(e + 3) != table) rq_damaged(routine, st.w(e + 3), iarec);
    return e;
}

std::int32_t stored_page_word_of(std::int32_t iarec, std::string_view routine) {
    auto& st = rq_common();
    st.fault = PageFault::kNone;
    std::int32_t page_only = -iarec;
    const std::int32_t e = iarec > 0 ? RQIADR(page_only, 0, 0) : kUndefined;
    if (e != kUndefined) return e;
    if (page_failed(st)) page_not_provided(st, iarec, routine);
    rq_damaged(routine, iarec, iarec);
}

bool allow_frame_growth(std::int32_t frames) {
    auto& st = rq_common();
    if (!st.ready) return false;
    // Word indices are 32-bit integers.
    constexpr std::int32_t kMostFrames = kJMXINT / kPage - 1;
    const std::int32_t limit = std::clamp(frames, st.cw(kMXPAG), kMostFrames);
    decltype(st.iw) room;
    try {
        room.reserve(static_cast<std::size_t>(limit) * kPage);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The room in pieces of 2 MiB where the system has them, before the area is copied
    // into it: a pool that grows then takes its memory with one fault a piece, not one
    // a 4 KiB page. Advice only: a system that refuses it leaves the room in small pages.
    constexpr std::uintptr_t kSmallPage = 4096;
    const auto from = reinterpret_cast<std::uintptr_t>(room.data());
    const std::uintptr_t first = (from + kSmallPage - 1) & ~(kSmallPage - 1);
    const std::uintptr_t last = (from + room.capacity() * sizeof(std::int32_t)) & ~(kSmallPage - 1);
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    room.assign(st.iw.begin(), st.iw.end());
    st.iw.swap(room);
    st.frame_limit = limit;
    return true;
}

bool HeadReader::read(std::int32_t a, std::array<std::int32_t, 5>& head) { return read_words(a, 0, head); }

bool HeadReader::read_words(std::int32_t a, std::int32_t from, std::span<std::int32_t> words) {
    auto& st = rq_common();
    if (a <= 0 || from < 0) return false;
    const std::int32_t p = address_page(a), in = address_offset(a) % kPage;
    const std::int64_t end = std::int64_t{in} + from + static_cast<std::int64_t>(words.size());
    // A block's head words never cross a page: blocks of a page or less lie in one.
    if (p >= current_page_count() || end > kPage) return false;
    if (const std::int32_t e = st.cma(p); e >= 0) {
        for (std::size_t k = 0; k < words.size(); ++k) words[k] = st.w(std::int64_t{e} + in + from + static_cast<std::int64_t>(k));
        return true;
    }
    const std::int32_t rec = st.dba(p), unit = st.slot(kUNDIR, st.cw(kCCDIR));
    if (rec < 1 || unit <= 0) return false;
    if (rec != record_ || unit != unit_) {
        page_.resize(kPage);
        record_ = 0;
        if (read_page(unit, rec, page_) != 0) return false;
        record_ = rec;
        unit_ = unit;
    }
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = page_[static_cast<std::size_t>(in + from) + k];
    return true;
}

void page_access_failed(std::int32_t unit, std::int32_t record, std::int32_t status, bool writing) {
    rq_fatal(-78, writing ? "RQIFWP" : "RQIFRP", {record}, page_failure_reason(unit, status, writing));
}

bool write_head_word_in_page(std::int32_t a, std::int32_t k, std::int32_t value, StoredBlock kind, std::int32_t table) {
    auto& st = rq_common();
    const std::int32_t slot = st.cw(kCCDIR);
    const std::int32_t unit = slot >= 1 ? st.slot(kUNDIR, slot) : 0;
    if (unit <= 0 || a <= 0 || k < 0 || k > 4 || address_offset(a) % kPage != 0) return false;
    const std::int32_t p = address_page(a);
    if (p >= current_page_count() || st.cma(p) >= 0) return false;
    // The head is the page's first five words: the page read once serves the check and
    // the write.
    const std::int32_t rec = st.dba(p);
    std::vector<std::int32_t> page(kPage);
    if (rec < 1 || read_page(unit, rec, page) != 0) return false;
    const std::int32_t head = kind == StoredBlock::kReleased ? -a : a;
    if (page[0] != head || page[4] <= kPage || (table > 0 && page[3] != table)) return false;
    page[static_cast<std::size_t>(k)] = value;
    if (const std::int32_t e = write_pages(unit, rec, 1, page); e != 0) page_access_failed(unit, rec, e, true);
    return true;
}

void mark_changed(std::int32_t iarec) { RQPAGE(JPDT, iarec); }

std::vector<std::pair<std::int32_t, std::int32_t>> changed_blocks(std::int32_t s) {
    auto& st = rq_common();
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    const std::int32_t mx = st.cw(kMXPAG);
    for (std::int32_t f = 0; f < mx; ++f) {
        if (st.frame(kALPAG, f) != s || st.frame(kTMPAG, f) <= 0 || st.frame(kCDPAG, f) != -1) continue;
        const std::int32_t p = page_of_frame(st, f);
        if (p >= 0) out.emplace_back(p, f);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace storage

void RQISCD(std::int32_t ISLOT) {
    auto& st = rq_common();
    if (st.ready) note_directory_switch(st.cw(kCCDIR), ISLOT);
    if (ISLOT < 1) {
        st.cw(kCCDIR) = 0;
        for (std::int32_t k = kOFDCT; k <= kOFCMA; ++k) st.cw(k) = kUndefined;
        return;
    }
    std::int32_t o = st.slot(kCMDIR, ISLOT);
    std::int32_t mxtab = st.w(o);
    std::int32_t mxfld = st.w(o + 1);
    std::int32_t pages = (st.slot(kMSDIR, ISLOT) - 1) / kPage + 1;
    st.cw(kCCDIR) = ISLOT;
    st.cw(kOFDCT) = o;
    st.cw(kOFTAB) = o + 1;
    st.cw(kOFFLD) = o + 29 * mxtab - 1;
    st.cw(kOFRCA) = st.cw(kOFFLD) + 31 * mxfld + 21;
    st.cw(kOFDBA) = st.cw(kOFRCA) + 10 * mxtab + 10;
    st.cw(kOFCMA) = st.cw(kOFDBA) + pages;
}

void RQIPFR(std::int32_t N, std::int32_t OWNER, std::int32_t IWORD) {
    auto& st = rq_common();
    std::int32_t mx = st.cw(kMXPAG);
    auto clear = [&](std::int32_t f) {
        if (st.frame(kALPAG, f) != 0) {
            st.cw(kNOPAG) -= 1;
            ++st.eviction.frees;
        }
        st.frame(kALPAG, f) = 0;
        st.frame(kFXPAG, f) = 0;
        st.frame(kCDPAG, f) = 0;
        st.frame(kTMPAG, f) = 0;
    };
    if (N > 0) {
        std::int32_t first = frame_of(IWORD);
        for (std::int32_t f = first; f < first + N && f < mx; ++f)
            if (f >= 0) clear(f);
    } else {
        std::int32_t a = std::abs(OWNER);
        for (std::int32_t f = 0; f < mx; ++f)
            if (st.frame(kALPAG, f) != 0 && std::abs(st.frame(kALPAG, f)) == a) clear(f);
    }
}

namespace storage::detail {

namespace {

// The age of a frame's stamp at the clock timec; the clock wraps past kJMXINT.
std::int64_t age_of(std::int64_t stamp, std::int64_t timec) {
    return stamp > timec ? timec - stamp + kJMXINT : timec - stamp;
}

// Whether the N frames from f can all be given up: none is owned by an area, none
// fixed, and all lie in the pool of mx frames.
bool window_can_go(const std::int32_t* owner, const std::int32_t* fixed, std::int32_t f, std::int32_t N,
                   std::int32_t mx) {
    if (f + N > mx) return false;
    for (std::int32_t k = f; k < f + N; ++k)
        if (owner[k] < 0 || (owner[k] > 0 && fixed[k] != 0)) return false;
    return true;
}

}  // namespace

// The window of N frames that the sweep from RBPAG chooses: the first N consecutive
// free frames met, else the oldest window of usable frames that begins a block (the
// first met among equal ages); -1 when there is none.
std::int32_t sweep_window(std::int32_t N) {
    auto& st = rq_common();
    const std::int32_t mx = st.cw(kMXPAG);
    std::int32_t f = 0;
    std::int32_t stop = -1;
    bool stop_set = false;
    if (st.cw(kRBPAG) >= mx) {
        f = 0;
        stop = mx - 1;
        stop_set = true;
    } else {
        f = st.cw(kRBPAG);
    }
    std::int32_t window = -1;       // first frame of the chosen window
    std::int64_t best_age = -1;
    std::int64_t free_run = 0, use_run = 0;
    const std::int64_t timec = st.cw(kTIMEC);
    if (N >= 1 && N <= mx) {
        for (;;) {
            std::int32_t owner = st.frame(kALPAG, f);
            if (owner == 0) {
                ++free_run;
                ++use_run;
            } else if (owner > 0 && st.frame(kFXPAG, f) == 0) {
                free_run = 0;
                ++use_run;
            } else {
                free_run = 0;
                use_run = 0;
                if (!stop_set) {
                    stop = f == 0 ? mx - 1 : f - 1;
                    stop_set = true;
                }
            }
            if (free_run >= N) {
                window = f - N + 1;
                break;
            }
            if (use_run >= N) {
                std::int32_t first = f - N + 1;
                std::int64_t stamp = st.frame(kTMPAG, first);
                if (stamp > 0) {
                    std::int64_t age = age_of(stamp, timec);
                    if (age > best_age) {
                        best_age = age;
                        window = first;
                    }
                }
            }
            if (stop_set && f == stop) break;
            ++f;
            if (f >= mx) {
                f = 0;
                free_run = 0;
                use_run = 0;
                if (!stop_set) {
                    stop = mx - 1;
                    stop_set = true;
                }
            }
        }
    }
    return window;
}

// The same choice for one frame, without the run bookkeeping: the sweep visits every
// frame, in circular order from RBPAG, so the first free frame in that order wins,
// else the usable frame with the oldest stamp, the first in that order on ties.
std::int32_t single_frame(std::int32_t mx) {
    auto& st = rq_common();
    if (mx < 1) return -1;
    (void)st.frame(kALPAG, mx - 1);  // the three tables hold mx frames each
    (void)st.frame(kFXPAG, mx - 1);
    (void)st.frame(kTMPAG, mx - 1);
    const std::int32_t start = st.cw(kRBPAG) >= mx ? 0 : st.cw(kRBPAG);
    const std::int32_t* owner = &st.frame(kALPAG, 0);
    const std::int32_t* fixed = &st.frame(kFXPAG, 0);
    const std::int32_t* stamp = &st.frame(kTMPAG, 0);
    const std::int64_t timec = st.cw(kTIMEC);
    std::int32_t best = -1;
    std::int64_t best_age = -1;
    for (std::int32_t i = 0; i < mx; ++i) {
        const std::int32_t f = start + i < mx ? start + i : start + i - mx;
        const std::int32_t o = owner[f];
        if (o == 0) return f;
        if (o > 0 && fixed[f] == 0 && stamp[f] > 0) {
            const std::int64_t t = stamp[f];
            const std::int64_t age = age_of(t, timec);
            if (age > best_age) {
                best_age = age;
                best = f;
            }
        }
    }
    return best;
}

namespace {

// Pools below this many frames are swept at every choice: there the sweep costs less
// than keeping the candidates.
constexpr std::int32_t kSweptPool = 256;

// The first window of N free frames in the sweep's order from R: the sweep meets the
// windows that begin at or after R first, then those that begin before it.
std::int32_t first_free_window(RqCommon& st, std::int32_t N, std::int32_t mx, std::int32_t R) {
    const std::int32_t* owner = &st.frame(kALPAG, 0);
    const auto scan = [&](std::int32_t from, std::int32_t to) {
        std::int32_t run = 0;
        for (std::int32_t f = from; f <= to; ++f) {
            if (owner[f] != 0) {
                run = 0;
            } else if (++run >= N) {
                return f - N + 1;
            }
        }
        return -1;
    };
    std::int32_t w = scan(R, mx - 1);
    if (w < 0 && R > 0) w = scan(0, std::min(mx - 1, R + N - 2));
    return w;
}

// The candidates afresh: the block heads that can be given up (owned by a directory,
// not fixed, stamped before the present clock), the oldest quarter of the pool (ties
// at its end included), oldest first; complete when that was all of them.
void sweep_candidates(RqCommon& st, std::int32_t mx) {
    RqCommon::EvictionCandidates& ec = st.eviction;
    const std::int64_t timec = st.cw(kTIMEC);
    struct Head {
        std::int64_t age;
        std::int32_t frame, stamp;
    };
    std::vector<Head> heads;
    const std::int32_t* owner = &st.frame(kALPAG, 0);
    const std::int32_t* fixed = &st.frame(kFXPAG, 0);
    const std::int32_t* stamp = &st.frame(kTMPAG, 0);
    (void)st.frame(kALPAG, mx - 1);
    (void)st.frame(kFXPAG, mx - 1);
    (void)st.frame(kTMPAG, mx - 1);
    for (std::int32_t f = 0; f < mx; ++f)
        if (owner[f] > 0 && fixed[f] == 0 && stamp[f] > 0 && stamp[f] != timec)
            heads.push_back({age_of(stamp[f], timec), f, stamp[f]});
    const std::size_t keep = std::max<std::size_t>(64, static_cast<std::size_t>(mx) / 4);
    const bool cut = heads.size() > keep;
    if (cut) {
        std::nth_element(heads.begin(), heads.begin() + static_cast<std::ptrdiff_t>(keep - 1), heads.end(),
                         [](const Head& a, const Head& b) { return a.age > b.age; });
        const std::int64_t cut = heads[keep - 1].age;
        heads.erase(std::partition(heads.begin(), heads.end(), [cut](const Head& h) { return h.age >= cut; }),
                    heads.end());
    }
    std::sort(heads.begin(), heads.end(),
              [](const Head& a, const Head& b) { return a.age != b.age ? a.age > b.age : a.frame < b.frame; });
    ec.heads.clear();
    for (const Head& h : heads) ec.heads.emplace_back(h.frame, h.stamp);
    ec.complete = !cut;
    ec.next = 0;
    ec.clock = static_cast<std::int32_t>(timec);
    ec.pool = mx;
}

// The oldest window of N frames that the sweep would give up, from the candidates; -2
// when they cannot tell. A candidate whose frame was touched, fixed, freed or taken
// since the sweep of the candidates is spent; every head that was not a candidate then,
// or that has been stamped since, is younger than every candidate not spent, so the
// first candidate whose window can be given up is the oldest such window (among equal
// stamps the first in the sweep's order from R).
std::int32_t candidate_window(RqCommon& st, std::int32_t N, std::int32_t mx, std::int32_t R) {
    RqCommon::EvictionCandidates& ec = st.eviction;
    const std::int32_t* owner = &st.frame(kALPAG, 0);
    const std::int32_t* fixed = &st.frame(kFXPAG, 0);
    const std::int32_t* stamp = &st.frame(kTMPAG, 0);
    const auto live = [&](const std::pair<std::int32_t, std::int32_t>& c) {
        return c.first < mx && owner[c.first] > 0 && fixed[c.first] == 0 && stamp[c.first] == c.second;
    };
    const auto can_go = [&](std::int32_t f) { return window_can_go(owner, fixed, f, N, mx); };
    const auto order = [&](std::int32_t f) { return f >= R ? f - R : f + mx; };
    while (ec.next < ec.heads.size() && !live(ec.heads[ec.next])) ++ec.next;
    for (std::size_t i = ec.next; i < ec.heads.size(); ++i) {
        const auto& c = ec.heads[i];
        if (!live(c) || !can_go(c.first)) continue;
        std::int32_t best = c.first;
        for (std::size_t j = i + 1; j < ec.heads.size() && ec.heads[j].second == c.second; ++j)
            if (live(ec.heads[j]) && can_go(ec.heads[j].first) && order(ec.heads[j].first) < order(best))
                best = ec.heads[j].first;
        return best;
    }
    return -2;
}

// The first window of N frames that can be given up and begins with a head stamped
// with the clock, in the sweep's order from R: the sweep's choice when no head is
// older (every age is 0, and the first window met wins); -2 when there is none.
std::int32_t newest_window(RqCommon& st, std::int32_t N, std::int32_t mx, std::int32_t R) {
    const std::int32_t* owner = &st.frame(kALPAG, 0);
    const std::int32_t* fixed = &st.frame(kFXPAG, 0);
    const std::int32_t* stamp = &st.frame(kTMPAG, 0);
    const std::int32_t timec = st.cw(kTIMEC);
    for (std::int32_t i = 0; i < mx; ++i) {
        const std::int32_t f = R + i < mx ? R + i : R + i - mx;
        if (owner[f] > 0 && fixed[f] == 0 && stamp[f] == timec && window_can_go(owner, fixed, f, N, mx)) return f;
    }
    return -2;
}

}  // namespace

std::int32_t choose_window(std::int32_t N) {
    auto& st = rq_common();
    const std::int32_t mx = st.cw(kMXPAG);
    if (mx < kSweptPool || N < 1 || N > mx) return N == 1 ? single_frame(mx) : sweep_window(N);
    const std::int32_t R = st.cw(kRBPAG) >= mx ? 0 : st.cw(kRBPAG);
    RqCommon::EvictionCandidates& ec = st.eviction;
    // Free frames first, when there are enough of them (a search that found no window
    // holds until frames are freed again).
    const bool known_none = ec.no_free_window > 0 && ec.no_free_window <= N && ec.no_free_since == ec.frees;
    if (mx - st.cw(kNOPAG) >= N && !known_none) {
        if (const std::int32_t w = first_free_window(st, N, mx, R); w >= 0) return w;
        ec.no_free_window = N;
        ec.no_free_since = ec.frees;
    }
    const std::int32_t timec = st.cw(kTIMEC);
    const bool stale = ec.pool != mx || timec < ec.clock;
    std::int32_t w = stale ? -2 : candidate_window(st, N, mx, R);
    // The candidates tell nothing more while the clock stands and they were all the
    // heads stamped before it; else they are made afresh.
    const bool whole = !stale && ec.complete && ec.clock == timec;
    if (w == -2 && !whole) {
        sweep_candidates(st, mx);
        w = candidate_window(st, N, mx, R);
    }
    if (w == -2 && ec.complete && ec.clock == timec) w = newest_window(st, N, mx, R);
    // Nothing that the candidates know of can go: the sweep decides.
    return w == -2 ? sweep_window(N) : w;
}

}  // namespace storage::detail

void RQIPAL(std::int32_t FLAGS, std::int32_t N, std::int32_t OWNER, std::int32_t CDMARK,
            std::int32_t /*PAGE*/, std::int32_t& IWORD, std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = 0;
    // The sweep's choice, made in a large pool from the candidates of its last sweep.
    const auto choose = [N] { return storage::detail::choose_window(N); };
    std::int32_t window = choose();
    // A pool that may grow grows before it gives up a frame in use, when the page
    // wanted was given up before: the pages in use have outgrown the pool. A page
    // read for the first time takes a frame as in a fixed pool, so that a walk that
    // reads each page once leaves the pool as it is.
    if (st.read_again && st.frame_limit > st.cw(kMXPAG) && !window_free(st, window, N) && grow_pool(st, N))
        window = choose();
    const std::int32_t mx = st.cw(kMXPAG);
    if (window < 0) {
        IERR = -10;
        if (FLAGS & 1) {
            RQDUMP(st.cw(kIDUNI), 0);
            rq_error(-10, "RQIPAL", {4096 * N});
        }
        return;
    }

    // Take the window, writing changed blocks back first.
    const std::int32_t last = window + N - 1;
    const std::int32_t saved = st.cw(kCCDIR);
    st.cw(kRBPAG) = last + 1;
    for (std::int32_t k = window; k <= last; ++k) {
        std::int32_t owner = st.frame(kALPAG, k);
        if (owner == 0) continue;
        st.cw(kNOPAG) -= 1;
        if (st.frame(kTMPAG, k) <= 0 || owner < 0) continue;
        RQISCD(owner);
        std::int32_t p = page_of_frame(st, k);
        if (p >= 0) {
            if (st.frame(kCDPAG, k) == -1) {
                std::int32_t rec = st.dba(p);
                std::int32_t unit = st.slot(kUNDIR, owner);
                std::int32_t nrec = block_frames(st, k);
                std::int32_t err = 0;
                if (rec >= 1 && unit > 0)
                    RQIFWP(unit, kJLNFRC, rec, nrec, std::int64_t{kPage} * k + 1, st.iw, err);
                if (err != 0) {
                    RQISCD(saved);
                    IERR = err;
                    return;
                }
            }
            st.cma(p) = kUndefined;
            note_given_up(st, owner, p);
        }
    }
    const std::int32_t timec32 = st.cw(kTIMEC);
    for (std::int32_t k = window; k <= last; ++k) {
        st.frame(kALPAG, k) = OWNER;
        st.frame(kFXPAG, k) = 0;
        st.frame(kCDPAG, k) = CDMARK;
        st.frame(kTMPAG, k) = k == window ? timec32 : -timec32;
    }
    // Continuation frames of an evicted block beyond the window are freed.
    for (std::int32_t k = last + 1; k < mx && st.frame(kTMPAG, k) < 0; ++k) {
        if (st.frame(kALPAG, k) != 0) {
            st.cw(kNOPAG) -= 1;
            ++st.eviction.frees;
        }
        st.frame(kALPAG, k) = 0;
        st.frame(kFXPAG, k) = 0;
        st.frame(kCDPAG, k) = 0;
        st.frame(kTMPAG, k) = 0;
    }
    RQISCD(saved);
    st.cw(kNOPAG) += N;
    IWORD = kPage * window + 1;
}

std::int32_t RQIADR(std::int32_t& IAREC, std::int32_t NWORDS, std::int32_t /*MODE*/) {
    auto& st = rq_common();
    bool page_only = false;
    if (IAREC < 0) {
        if (IAREC == std::numeric_limits<std::int32_t>::min()) {
            st.fault = PageFault::kOutside;
            return kUndefined;
        }
        IAREC = -IAREC;
        page_only = true;
    }
    st.cw(kACPAG) += 1;
    // Every reading and writing of the model passes here: a command that works long in
    // it keeps the interface alive.
    services::interface_tick();
    const std::int32_t p = address_page(IAREC);
    const std::int32_t in_page = address_offset(IAREC) % kPage;
    const std::int32_t pages = current_page_count();
    if (p >= pages) {  // no current directory, or outside it
        st.fault = PageFault::kOutside;
        return kUndefined;
    }
    std::int32_t e = st.cma(p);
    if (e >= 0) return e + in_page;

    // Page fault. A page read from the file (and another written to make room) is slow
    // enough for the interface's own look at the clock each time.
    st.cw(kFLPAG) += 1;
    services::interface_tick_due();
    const std::int32_t slot = st.cw(kCCDIR);
    const std::int32_t unit = st.slot(kUNDIR, slot);
    std::int32_t rec = st.dba(p);
    if (unit <= 0 || rec < 1) {  // the page has no record
        st.fault = PageFault::kNoRecord;
        return kUndefined;
    }
    std::int32_t n = NWORDS < 1 ? 1 : (NWORDS - 1) / kPage + 1;
    n = std::min(n, pages - p);
    auto fetch = [&](std::int32_t count) -> std::int32_t {
        std::int32_t iword = 0, ierr = 0;
        st.read_again = given_up_before(st, slot, p);
        RQIPAL(1, count, slot, 1, p, iword, ierr);
        st.read_again = false;
        if (ierr != 0) {
            // Room is made by writing changed pages out: a failure there is a write's.
            st.fault = ierr == -10 ? PageFault::kNoFrames : PageFault::kWriteFailed;
            st.fault_status = ierr;
            return kUndefined;
        }
        RQIFRP(unit, kJLNFRC, rec, count, iword, st.iw, ierr);
        if (ierr != 0) {
            RQIPFR(count, slot, iword);  // nothing valid was read into them
            st.fault = PageFault::kReadFailed;
            st.fault_status = ierr;
            return kUndefined;
        }
        st.cma(p) = iword;
        return iword;
    };
    e = fetch(n);
    // The caller's estimate may reach past the last record of the file.
    if (e == kUndefined && n > 1) e = fetch(n = 1);
    if (e == kUndefined) return kUndefined;
    if (!page_only && in_page + 4 < kPage) {
        std::int32_t len = st.w(std::int64_t{e} + in_page + 4);
        // A length that cannot belong to a block starting here leaves the pages as read.
        if (len >= 1 && (len <= kPage - in_page || in_page == 0)) {
            std::int32_t m = (len - 1) / kPage + 1;
            if (m < n) {
                RQIPFR(n - m, slot, e + kPage * m);
            } else if (m > n && m <= pages - p) {
                RQIPFR(n, slot, e);
                st.cma(p) = kUndefined;
                e = fetch(m);
                if (e == kUndefined) return kUndefined;
            }
        }
    }
    return e + in_page;
}

void RQPAGE(std::int32_t ACTION, std::int32_t IAREC) {
    auto& st = rq_common();
    const std::int64_t a = std::abs(std::int64_t{IAREC});
    const std::int64_t p = a / 32768;
    std::int32_t e = p < current_page_count() ? st.cma(static_cast<std::int32_t>(p)) : kUndefined;
    if (e < 0) rq_fatal(-40, "RQPAGE", {IAREC, e == kUndefined ? e : e / kPage});
    std::int32_t f = e / kPage;
    switch (ACTION) {
        case JPF: st.frame(kFXPAG, f) += 1; break;
        case JPRT:
            st.frame(kFXPAG, f) -= 1;
            touch(st, f);
            break;
        case JPRDT:
            st.frame(kFXPAG, f) -= 1;
            st.frame(kCDPAG, f) = -1;
            touch(st, f);
            note_page_change();
            break;
        case JPDT:
            st.frame(kCDPAG, f) = -1;
            touch(st, f);
            note_page_change();
            break;
        case JPT: touch(st, f); break;
        default: rq_fatal(-27, "RQPAGE", {ACTION});
    }
}
