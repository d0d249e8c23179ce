// storage/kernel/records.cpp
//
// Record creation, deletion, chains and address checks.
#include "storage/kernel/records.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/recio/io_status.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/record_space.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

using namespace storage;
using TD = RqTableDescriptor;
using FD = RqFieldDescriptor;
using RC = RqRecordControl;

namespace {

bool is_variable_kind(std::int32_t kind) {
    switch (kind) {
        case JIARV: case JAARV: case JRARV: case JDARV: case JCVAV: case JCAVF: return true;
        default: return false;
    }
}

void table_check(std::int32_t idtab) {
    std::int32_t ierr = 0;
    RQICTB(1, idtab, ierr);
}

// The level-dependent checks of RQADAD and RQRECD.
void access_checks(std::int32_t idtab, std::int32_t iarec, bool address_given) {
    const std::int32_t level = checking_level("RQADAD");
    std::int32_t ierr = 0;
    if (level == 1) return;
    if (level == 5) table_check(idtab);
    if (address_given) RQICAD(idtab, iarec, ierr);
}

// Byte layout of the data areas of a variable-length record; returns the record
// length in words (tail included) and, when write is set, writes the headers.
std::int32_t lay_out(std::int32_t idtab, std::int32_t e, std::span<const std::int32_t> sizes,
                     std::span<const std::int32_t> fields, bool write) {
    auto& st = rq_common();
    std::int64_t pos = std::abs(std::int64_t{st.tab(idtab, TD::ILTAB)});
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::int32_t f = fields[i];
        const std::int32_t kind = st.fld(f, FD::KDFLD);
        const std::int64_t s = std::max(sizes[i], 0);
        const std::int64_t align = kind == JDARV ? 8 : 4;
        pos = (pos + align - 1) / align * align;
        const std::int32_t io = st.fld(f, FD::IOFLD);
        if (write) {
            // The header's place is a stored word of the field: the header must lie
            // in the record's data, between its head words and its tail, or it would
            // be written over them.
            const std::int64_t first = kind == JDARV ? 2 * ((std::int64_t{e} - 1) / 2 + io + 1) - 1 - e : io;
            const std::int64_t last = first + (kind == JDARV ? 5 : 2);
            if (first < 5 || last > std::int64_t{st.w(e + 4)} - 2) rq_damaged("RQRECV", io, st.w(e));
            const std::int32_t width = kind == JDARV ? 8 : 4;
            const auto d = static_cast<std::int32_t>(pos / width - io);
            const auto cap = static_cast<std::int32_t>(s);
            if (kind == JRARV) {
                st.set_real(std::int64_t{e} + io, static_cast<float>(cap));
                st.set_real(std::int64_t{e} + io + 1, -1.0f);
                st.set_real(std::int64_t{e} + io + 2, static_cast<float>(d));
            } else if (kind == JDARV) {
                const std::int64_t u = (std::int64_t{e} - 1) / 2 + io + 1;
                st.set_dbl(u, cap);
                st.set_dbl(u + 1, -1.0);
                st.set_dbl(u + 2, d);
            } else {
                st.w(std::int64_t{e} + io) = cap;
                st.w(std::int64_t{e} + io + 1) = -1;
                st.w(std::int64_t{e} + io + 2) = d;
            }
        }
        switch (kind) {
            case JDARV: pos += 8 * s; break;
            case JCVAV: pos += 4 * ((s - 1) / 4 + 1); break;
            case JCAVF: pos += 4 * s * ((st.fld(f, FD::LSFLD) - 1) / 4 + 1); break;
            default: pos += 4 * s; break;
        }
        if (pos > 4LL * kMaxDirectoryWords) rq_fatal(-2, "RQRECV");
    }
    // The words each kind adds (a size of 0 still adds one word for real, double
    // and text kinds); alignment padding of double areas is added on top.
    std::int64_t n = (std::abs(std::int64_t{st.tab(idtab, TD::ILTAB)}) - 1) / 4 + 2;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::int64_t s = std::max(sizes[i], 0);
        switch (st.fld(fields[i], FD::KDFLD)) {
            case JRARV: n += (4 * s - 1) / 4 + 1; break;
            case JDARV: n += (8 * s - 1) / 4 + 1; break;
            case JCVAV: n += (s - 1) / 4 + 1; break;
            case JCAVF: n += s * ((st.fld(fields[i], FD::LSFLD) - 1) / 4 + 1); break;
            default: n += s; break;
        }
    }
    return static_cast<std::int32_t>(std::max<std::int64_t>(n, (pos + 3) / 4 + 1));
}

// Clears words 6 .. N-1 of a new record.
void clear_data(std::int32_t e, std::int32_t n) {
    auto& st = rq_common();
    if (n < 7) return;
    (void)st.w(std::int64_t{e} + n - 2);  // bounds
    const auto first = st.iw.begin() + (std::int64_t{e} + 5 - 1);
    std::fill(first, first + (n - 6), 0);
}

// Enters the new record in the key indexes; undoes the record on failure.
void enter_keys(std::int32_t idtab, std::int32_t e, std::int32_t& iarec, std::int32_t& ierr) {
    auto& st = rq_common();
    std::int32_t nokey = st.tab(idtab, TD::NOKEY);
    if (nokey <= 0) return;
    RQIKYA(nokey, idtab, record_count(idtab, "RQIKYA"), e, iarec, ierr);
    if (ierr != 0) {
        std::int32_t a = iarec;
        RQPAGE(JPF, a);
        std::int32_t ea = word_of(a);
        RQIRCD(idtab, ea, a);
        RQIDLB(ea, a);
        RQPAGE(JPRT, a);
        iarec = JNOADR;
    }
}

}  // namespace

void RQICAD(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = 0;
    if (st.cw(kCCDIR) < 1) rq_fatal(-71, "RQICAD");
    std::int32_t a = IAREC;
    std::int32_t e = IAREC >= 1 ? RQIADR(a, 0, 0) : kUndefined;
    if (e == kUndefined || e < 1 || e >= st.cw(kSIZIA)) rq_fatal(-75, "RQICAD", {IDTAB, IAREC});
    std::int32_t head = st.w(e);
    if (head == IAREC) return;
    if (head == -IAREC) rq_fatal(-74, "RQICAD", {IDTAB, IAREC});
    rq_fatal(-75, "RQICAD", {IDTAB, IAREC});
}

bool RQVADR(std::int32_t IAREC, std::int32_t IDTAB) {
    auto& st = rq_common();
    if (IAREC == JNOADR) return false;
    std::int32_t level = st.cw(kICHCK);
    if (level == 1) return true;
    if (level < 1 || level > 5) return false;
    if (st.cw(kCCDIR) < 1 || IAREC < 1) return false;
    std::int32_t a = IAREC;
    std::int32_t e = RQIADR(a, 0, 0);
    if (e == kUndefined || e < 1 || e + 4 >= st.cw(kSIZIA)) return false;
    if (IDTAB >= 1 && st.w(e + 3) != IDTAB) return false;
    return st.w(e) == IAREC;
}

void RQILNK(std::int32_t IDTAB, std::int32_t N, std::int32_t E, std::int32_t IAREC) {
    auto& st = rq_common();
    const std::int32_t last = st.rca(IDTAB, RC::IALST);
    st.w(E) = IAREC;
    st.w(E + 1) = last;
    st.w(E + 2) = JNOADR;
    st.w(E + 3) = IDTAB;
    st.w(E + 4) = N;
    st.w(std::int64_t{E} + N - 1) = IAREC;
    mark_changed(IAREC);
    // The record before it links to it; one of more than a page out of the work area
    // takes the link in its page.
    if (last != JNOADR && st.rca(IDTAB, RC::NOREC) > 0 && !write_head_word_in_page(last, RqRecordBlock::kNext, IAREC, StoredBlock::kRecord, IDTAB)) {
        RQPAGE(JPF, IAREC);
        std::int32_t el = stored_word_of(last, "RQILNK", StoredBlock::kRecord, IDTAB);
        st.w(el + 2) = IAREC;
        mark_changed(last);
        RQPAGE(JPRT, IAREC);
    }
    if (st.rca(IDTAB, RC::NOREC) == 0) st.rca(IDTAB, RC::IAFST) = IAREC;
    st.rca(IDTAB, RC::NOREC) += 1;
    st.rca(IDTAB, RC::IALST) = IAREC;
    st.rca(IDTAB, RC::SZREC) += N;
    note_table_change(IDTAB);
}

void RQIINA(std::int32_t IDTAB, std::int32_t E) {
    auto& st = rq_common();
    std::int32_t f = st.tab(IDTAB, TD::IFFLD);
    for (std::int32_t steps = 0; f != 0 && steps <= st.area(kAreaMXFLD); ++steps) {
        if (st.fld(f, FD::IDTBF) == IDTAB) {
            const std::int64_t at = std::int64_t{E} + st.fld(f, FD::IOFLD);
            switch (st.fld(f, FD::KDFLD)) {
                case JAVAR: st.w(at) = JNOADR; break;
                case JAARF:
                    for (std::int32_t k = 0; k < st.fld(f, FD::LAFLD); ++k) st.w(at + k) = JNOADR;
                    break;
                case JAARV: {
                    const std::int32_t cap = st.w(at), d = st.w(at + 2);
                    for (std::int32_t k = 0; k < cap; ++k) st.w(at + d + k) = JNOADR;
                    break;
                }
                default: break;
            }
        }
        f = st.fld(f, FD::INFLD);
    }
}

void RQRECN(std::int32_t IDTAB, std::int32_t& IAREC, std::int32_t& IERR) {
    auto& st = rq_common();
    IAREC = JNOADR;
    IERR = 0;
    if (st.cw(kICHCK) == 5) {
        table_check(IDTAB);
        if (st.tab(IDTAB, TD::ILTAB) < 1) rq_fatal(-81, "RQRECN", {IDTAB});
    }
    const std::int32_t l = st.tab(IDTAB, TD::ILTAB);
    if (l < 1) rq_fatal(-81, "RQRECN", {IDTAB});  // a variable table has no fixed length
    std::int32_t n = (l - 1) / 4 + 2, e = 0;
    RQIDAL(IDTAB, n, e, IAREC, IERR);
    if (IERR != 0) {
        IAREC = JNOADR;
        return;
    }
    RQILNK(IDTAB, n, e, IAREC);
    if (st.tab(IDTAB, TD::INIST) == JINIT) {
        clear_data(e, n);
        RQIINA(IDTAB, e);
        mark_changed(IAREC);
    }
    enter_keys(IDTAB, e, IAREC, IERR);
}

void RQRECV(std::int32_t IDTAB, std::int32_t NVFLD, std::span<const std::int32_t> ASZFLD,
            std::span<const std::int32_t> AIDFLD, std::int32_t& IAREC, std::int32_t& IERR) {
    auto& st = rq_common();
    IAREC = JNOADR;
    IERR = 0;
    // The caller's arrays must hold NVFLD entries whatever the check level.
    if (NVFLD < 0 || static_cast<std::size_t>(NVFLD) > ASZFLD.size() ||
        static_cast<std::size_t>(NVFLD) > AIDFLD.size())
        rq_fatal(-86, "RQRECV", {NVFLD, st.tab(IDTAB, TD::IVFLD)});
    auto sizes = ASZFLD.first(static_cast<std::size_t>(NVFLD));
    auto fields = AIDFLD.first(static_cast<std::size_t>(NVFLD));
    if (st.cw(kICHCK) == 5) {
        if (st.tab(IDTAB, TD::ILTAB) > 0) rq_fatal(-82, "RQRECV", {IDTAB});
        table_check(IDTAB);
        for (std::int32_t i = 0; i < NVFLD; ++i) {
            std::int32_t ierr = 0, f = fields[static_cast<std::size_t>(i)];
            RQICFL(1, f, ierr);
            if (!is_variable_kind(st.fld(f, FD::KDFLD))) rq_fatal(-83, "RQRECV", {f});
            if (st.fld(f, FD::IDTBF) != IDTAB) rq_fatal(-84, "RQRECV", {f, IDTAB});
            if (sizes[static_cast<std::size_t>(i)] < 0) rq_fatal(-85, "RQRECV", {i + 1, sizes[static_cast<std::size_t>(i)], f});
        }
        if (NVFLD != st.tab(IDTAB, TD::IVFLD)) rq_fatal(-86, "RQRECV", {NVFLD, st.tab(IDTAB, TD::IVFLD)});
        for (std::int32_t i = 0; i < NVFLD; ++i)
            for (std::int32_t j = i + 1; j < NVFLD; ++j)
                if (fields[static_cast<std::size_t>(i)] == fields[static_cast<std::size_t>(j)])
                    rq_fatal(-87, "RQRECV", {fields[static_cast<std::size_t>(i)], i + 1, j + 1});
    }
    // Every listed field must be a variable field of the table, or the headers would
    // be written over other fields.
    const std::int32_t mxfld = st.area(kAreaMXFLD);
    for (std::int32_t f : fields) {
        if (f < 1 || f > mxfld || !is_variable_kind(st.fld(f, FD::KDFLD)) || st.fld(f, FD::IDTBF) != IDTAB)
            rq_fatal(-2, "RQRECV");
    }
    std::int32_t n = lay_out(IDTAB, 0, sizes, fields, false), e = 0;
    RQIDAL(IDTAB, n, e, IAREC, IERR);
    if (IERR != 0) {
        IAREC = JNOADR;
        return;
    }
    RQILNK(IDTAB, n, e, IAREC);
    const bool init = st.tab(IDTAB, TD::INIST) == JINIT;
    if (init) clear_data(e, n);
    lay_out(IDTAB, e, sizes, fields, true);
    if (init) RQIINA(IDTAB, e);
    mark_changed(IAREC);
    enter_keys(IDTAB, e, IAREC, IERR);
}

void RQIRCD(std::int32_t IDTAB, std::int32_t E, std::int32_t IAREC) {
    auto& st = rq_common();
    if (st.w(E + 3) != IDTAB) rq_fatal(-76, "RQIRCD", {IDTAB, IAREC, st.w(E + 3)});
    st.rca(IDTAB, RC::NOREC) -= 1;
    st.rca(IDTAB, RC::SZREC) -= st.w(E + 4);
    st.rca(IDTAB, RC::NDREC) = count_up(st.rca(IDTAB, RC::NDREC));
    const std::int32_t p = st.w(E + 1), s = st.w(E + 2);
    if (st.rca(IDTAB, RC::NOREC) == 0) {
        st.rca(IDTAB, RC::IAFST) = JNOADR;
        st.rca(IDTAB, RC::IALST) = JNOADR;
    } else if (IAREC == st.rca(IDTAB, RC::IAFST)) {
        st.rca(IDTAB, RC::IAFST) = s;
    } else if (IAREC == st.rca(IDTAB, RC::IALST)) {
        st.rca(IDTAB, RC::IALST) = p;
    }
    RQPAGE(JPF, IAREC);
    if (p != JNOADR) {
        std::int32_t ep = stored_word_of(p, "RQIRCD", StoredBlock::kRecord, IDTAB);
        st.w(ep + 2) = s;
        mark_changed(p);
    }
    if (s != JNOADR) {
        std::int32_t es = stored_word_of(s, "RQIRCD", StoredBlock::kRecord, IDTAB);
        st.w(es + 1) = p;
        mark_changed(s);
    }
    RQPAGE(JPRT, IAREC);
    note_table_change(IDTAB);
}

void RQRECD(std::int32_t IDTAB, std::int32_t IAREC) {
    auto& st = rq_common();
    access_checks(IDTAB, IAREC, true);
    std::int32_t e = word_of(IAREC);
    RQPAGE(JPF, IAREC);
    if (st.tab(IDTAB, TD::NOKEY) > 0)
        RQIKYD(true, st.tab(IDTAB, TD::NOKEY), IDTAB, record_count(IDTAB, "RQRECD"), IAREC);
    e = word_of(IAREC);
    RQIRCD(IDTAB, e, IAREC);
    RQIDLB(e, IAREC);
    RQPAGE(JPRDT, IAREC);
}

namespace {

constexpr std::int32_t kPageWords = 4096;

// One record to delete: its head words as its page holds them, and whether it is freed
// by way of its head and tail pages alone (a block of more than a page whose pages are
// not in the work area: only its first five words and its last one change).
struct Doomed {
    std::int32_t address = 0;
    std::array<std::int32_t, 5> head{};
    bool direct = false;
};

// The file record of the page that holds word k (from 0) of the block at a, or 0.
std::int32_t record_of_word(std::int32_t a, std::int64_t k) {
    auto& st = rq_common();
    const std::int32_t p = address_page(a);
    if (p >= current_page_count()) return 0;
    const std::int32_t first = st.dba(p);
    return first >= 1 ? first + static_cast<std::int32_t>((address_offset(a) % kPageWords + k) / kPageWords) : 0;
}

// The checks of RQRECD's address and of RQIRCD's table made on a head read from the
// page: the same stops.
void check_doomed_head(std::int32_t idtab, const Doomed& d) {
    auto& st = rq_common();
    const std::int32_t level = checking_level("RQADAD");
    if (level != 1) {
        if (level == 5) table_check(idtab);
        if (st.cw(kCCDIR) < 1) rq_fatal(-71, "RQICAD");
        if (d.head[RqRecordBlock::kHead] == -d.address) rq_fatal(-74, "RQICAD", {idtab, d.address});
        if (d.head[RqRecordBlock::kHead] != d.address) rq_fatal(-75, "RQICAD", {idtab, d.address});
    }
    if (d.head[RqRecordBlock::kTable] != idtab) rq_fatal(-76, "RQIRCD", {idtab, d.address, d.head[RqRecordBlock::kTable]});
}

// The runs of the doomed records that follow one another in the table's chain, each
// from its first record to its last, in the order of their first records as given;
// false when the chain does not lead through every record once.
bool chain_runs(const std::vector<Doomed>& doomed, std::vector<std::vector<std::size_t>>& runs) {
    std::unordered_map<std::int32_t, std::size_t> at;
    at.reserve(doomed.size());
    for (std::size_t i = 0; i < doomed.size(); ++i)
        if (!at.emplace(doomed[i].address, i).second) return false;
    std::size_t covered = 0;
    std::vector<bool> seen(doomed.size(), false);
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (at.count(doomed[i].head[RqRecordBlock::kPrevious]) != 0) continue;
        std::vector<std::size_t> run;
        for (std::size_t k = i;;) {
            if (seen[k]) return false;
            seen[k] = true;
            run.push_back(k);
            const auto next = at.find(doomed[k].head[RqRecordBlock::kNext]);
            if (next == at.end()) break;
            k = next->second;
        }
        covered += run.size();
        runs.push_back(std::move(run));
    }
    return covered == doomed.size();
}

// Takes the runs out of the table's chain: the records around each run are linked to
// one another and the table's counts and ends follow, as RQIRCD taking the records
// out one after the other leaves them (the words of the doomed records themselves are
// written over when they are released).
void unlink_runs(std::int32_t idtab, const std::vector<Doomed>& doomed, const std::vector<std::vector<std::size_t>>& runs) {
    auto& st = rq_common();
    for (const auto& run : runs) {
        const std::int32_t p = doomed[run.front()].head[RqRecordBlock::kPrevious];
        const std::int32_t s = doomed[run.back()].head[RqRecordBlock::kNext];
        std::int64_t words = 0;
        for (const std::size_t k : run) {
            words += doomed[k].head[RqRecordBlock::kLength];
            st.rca(idtab, RC::NDREC) = count_up(st.rca(idtab, RC::NDREC));
        }
        st.rca(idtab, RC::NOREC) -= static_cast<std::int32_t>(run.size());
        st.rca(idtab, RC::SZREC) -= static_cast<std::int32_t>(words);
        if (st.rca(idtab, RC::NOREC) == 0) {
            st.rca(idtab, RC::IAFST) = JNOADR;
            st.rca(idtab, RC::IALST) = JNOADR;
        } else {
            if (p == JNOADR) st.rca(idtab, RC::IAFST) = s;
            if (s == JNOADR) st.rca(idtab, RC::IALST) = p;
        }
        if (p != JNOADR) {
            const std::int32_t ep = stored_word_of(p, "RQIRCD", StoredBlock::kRecord, idtab);
            st.w(ep + 2) = s;
            mark_changed(p);
        }
        if (s != JNOADR) {
            const std::int32_t es = stored_word_of(s, "RQIRCD", StoredBlock::kRecord, idtab);
            st.w(es + 1) = p;
            mark_changed(s);
        }
        note_table_change(idtab);
    }
}

// The release of blocks of more than a page by way of their pages: RQIDLB's entry into
// the free list (such blocks are never merged), the head words of the blocks released
// this way kept here while the next releases still change them and then written into
// their pages (the head page and the last one, through the kernel's page write).
class PageReleases {
public:
    explicit PageReleases(std::int32_t unit) : unit_(unit) {}

    // RQIDLB of the doomed block d.
    void release(const Doomed& d) {
        auto& st = rq_common();
        const std::int32_t a = d.address, len = d.head[RqRecordBlock::kLength];
        Pending mine{len, d.head};
        mine.head[RqRecordBlock::kHead] = -a;
        std::int32_t& iadel = st.area(kAreaIADEL);
        if (iadel == -1) {
            mine.head[1] = a;
            mine.head[2] = a;
        } else {
            // In the list after its entry, before the block that followed it.
            const std::int32_t i = iadel;
            const std::int32_t old_next = word(i, 2);
            word(i, 2) = a;
            changed(i);
            word(old_next, 1) = a;
            changed(old_next);
            mine.head[1] = i;
            mine.head[2] = old_next;
        }
        pending_[a] = mine;
        iadel = a;
        st.area(kAreaSDDIR) += len;
        st.area(kAreaNDDIR) += 1;
        st.area(kAreaMXDEL) = std::max(st.area(kAreaMXDEL), len);
        // The blocks whose words no further release changes go to their pages: all but
        // the free list's entry and the block after it.
        if (pending_.size() > 512) write(false);
    }

    // Writes the pending heads into their pages (all, or all but the two that the next
    // release changes).
    void write(bool all) {
        auto& st = rq_common();
        const std::int32_t iadel = st.area(kAreaIADEL);
        const std::int32_t after = pending_.count(iadel) != 0 ? pending_.at(iadel).head[2] : 0;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (!all && (it->first == iadel || it->first == after)) {
                ++it;
                continue;
            }
            put(it->first, it->second);
            it = pending_.erase(it);
        }
    }

private:
    struct Pending {
        std::int32_t length = 0;
        std::array<std::int32_t, 5> head{};
    };

    // Word k of the head of block b: of its pending copy, or of the work area.
    std::int32_t& word(std::int32_t b, std::int32_t k) {
        if (auto it = pending_.find(b); it != pending_.end()) return it->second.head[static_cast<std::size_t>(k)];
        return rq_common().w(std::int64_t{stored_word_of(b, "RQIDLB", StoredBlock::kReleased)} + k);
    }
    void changed(std::int32_t b) {
        if (pending_.count(b) == 0) mark_changed(b);
    }

    // The block's head words into its first page and its negated address into its last
    // word.
    void put(std::int32_t a, const Pending& p) {
        const std::int32_t first = record_of_word(a, 0), last = record_of_word(a, p.length - 1);
        const std::int32_t at = address_offset(a) % kPageWords;
        if (first < 1 || last < 1) rq_damaged("RQIDLB", p.length, a);
        page_.resize(kPageWords);
        patch(first, [&] {
            for (std::int32_t k = 0; k < 5; ++k) page_[static_cast<std::size_t>(at + k)] = p.head[static_cast<std::size_t>(k)];
        });
        patch(last, [&] { page_[static_cast<std::size_t>((at + p.length - 1) % kPageWords)] = -a; });
    }
    template <class F>
    void patch(std::int32_t record, F&& change) {
        if (const std::int32_t e = read_page(unit_, record, page_); e != 0) page_access_failed(unit_, record, e, false);
        change();
        if (const std::int32_t e = write_pages(unit_, record, 1, page_); e != 0) page_access_failed(unit_, record, e, true);
    }

    std::int32_t unit_;
    std::map<std::int32_t, Pending> pending_;
    std::vector<std::int32_t> page_;
};

// The old way: each record brought into the work area and taken out by RQIRCD and
// RQIDLB, one after the other (the checks made first).
void delete_one_by_one(std::int32_t idtab, std::span<const std::int32_t> records) {
    for (const std::int32_t r : records) {
        // The record's page brought into the work area (the passes over the trees may
        // have put it out) and held there while it is taken out of its table.
        (void)word_of(r);
        RQPAGE(JPF, r);
        const std::int32_t e = word_of(r);
        RQIRCD(idtab, e, r);
        RQIDLB(e, r);
        RQPAGE(JPRDT, r);
    }
}

}  // namespace

void storage::delete_records(std::int32_t IDTAB, std::span<const std::int32_t> records) {
    if (records.empty()) return;
    auto& st = rq_common();
    const std::int32_t slot = st.cw(kCCDIR);
    const std::int32_t unit = slot >= 1 ? st.slot(kUNDIR, slot) : 0;
    // The heads, from the records' pages: a record of more than a page whose pages are
    // not in the work area is checked by its head and released by way of its pages.
    HeadReader reader;
    std::vector<Doomed> doomed(records.size());
    bool heads_read = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        Doomed& d = doomed[i];
        d.address = records[i];
        const std::int32_t p = d.address > 0 ? address_page(d.address) : -1;
        const bool resident = p >= 0 && p < current_page_count() && st.cma(p) >= 0;
        if (!resident && unit > 0 && reader.read(d.address, d.head) && d.head[RqRecordBlock::kLength] > kPageWords &&
            address_offset(d.address) % kPageWords == 0 && d.head[RqRecordBlock::kHead] == d.address) {
            d.direct = true;
            check_doomed_head(IDTAB, d);
        } else {
            access_checks(IDTAB, d.address, true);
        }
    }
    if (st.tab(IDTAB, TD::NOKEY) > 0) remove_index_entries(IDTAB, record_count(IDTAB, "RQRECD"), records);
    // The heads of the others, now that they are in the work area or their pages read.
    for (Doomed& d : doomed)
        if (!d.direct) heads_read = heads_read && reader.read(d.address, d.head) && d.head[RqRecordBlock::kHead] == d.address;
    std::vector<std::vector<std::size_t>> runs;
    const bool any_direct = std::any_of(doomed.begin(), doomed.end(), [](const Doomed& d) { return d.direct; });
    if (!any_direct || !heads_read || !chain_runs(doomed, runs)) {
        // Nothing to release by way of pages, or a chain that does not hold together
        // (the one-by-one way reports it). A record read by its head alone is brought in.
        delete_one_by_one(IDTAB, records);
        return;
    }
    unlink_runs(IDTAB, doomed, runs);
    // The chain links of each doomed record as they would be when it was taken out, had
    // the records been taken out one after the other in the order given: a record that
    // RQIDLB merges into the released block before it keeps them in its words.
    std::unordered_map<std::int32_t, std::pair<std::int32_t, std::int32_t>> links;
    links.reserve(doomed.size());
    for (const Doomed& d : doomed) links[d.address] = {d.head[RqRecordBlock::kPrevious], d.head[RqRecordBlock::kNext]};
    PageReleases releases(unit);
    for (const Doomed& d : doomed) {
        const auto [previous, next] = links.at(d.address);
        if (const auto p = links.find(previous); p != links.end()) p->second.second = next;
        if (const auto n = links.find(next); n != links.end()) n->second.first = previous;
        // A record whose page the passes over the trees or the chain brought into the
        // work area since is released there, as the others are.
        if (d.direct && st.cma(address_page(d.address)) < 0) {
            releases.release(d);
            continue;
        }
        // RQIDLB of the work area may meet the blocks released by way of pages: their
        // pages are written first.
        releases.write(true);
        (void)word_of(d.address);
        RQPAGE(JPF, d.address);
        const std::int32_t e = word_of(d.address);
        st.w(e + RqRecordBlock::kPrevious) = previous;
        st.w(e + RqRecordBlock::kNext) = next;
        RQIDLB(e, d.address);
        RQPAGE(JPRDT, d.address);
    }
    releases.write(true);
}


void storage::chain_order(std::int32_t IDTAB, std::vector<std::int32_t>& records) {
    if (records.size() < 2) return;
    storage::HeadReader heads;
    std::unordered_map<std::int32_t, std::pair<std::int32_t, std::int32_t>> links;  // previous, next
    links.reserve(records.size());
    for (const std::int32_t r : records) {
        std::array<std::int32_t, 5> h{};
        if (!heads.read(r, h) || h[RqRecordBlock::kHead] != r || h[RqRecordBlock::kTable] != IDTAB) return;
        if (!links.emplace(r, std::make_pair(h[RqRecordBlock::kPrevious], h[RqRecordBlock::kNext])).second) return;
    }
    // The first record of each run, in the order given.
    std::vector<std::int32_t> firsts;
    for (const std::int32_t r : records)
        if (links.count(links.at(r).first) == 0) firsts.push_back(r);
    if (firsts.size() > 1) {
        // Runs apart from one another: their order is the chain's, found by a walk of
        // the heads from its first record (a chain that does not reach them all leaves
        // them in the order given).
        std::unordered_set<std::int32_t> wanted(firsts.begin(), firsts.end());
        std::vector<std::int32_t> met;
        auto& st = rq_common();
        std::int32_t guard = st.rca(IDTAB, RqRecordControl::NOREC);
        for (std::int32_t a = st.rca(IDTAB, RqRecordControl::IAFST); a > 0 && guard-- > 0 && met.size() < firsts.size();) {
            std::array<std::int32_t, 5> h{};
            if (!heads.read(a, h) || h[RqRecordBlock::kHead] != a) break;
            if (wanted.count(a) != 0) met.push_back(a);
            a = h[RqRecordBlock::kNext];
        }
        if (met.size() == firsts.size()) firsts.swap(met);
    }
    std::vector<std::int32_t> ordered;
    ordered.reserve(records.size());
    for (const std::int32_t r : firsts) {
        for (std::int32_t a = r; ordered.size() <= records.size();) {
            ordered.push_back(a);
            const std::int32_t next = links.at(a).second;
            if (links.count(next) == 0) break;
            a = next;
        }
    }
    // A chain that does not lead through every record once (a loop, a fork) is left as
    // given; the deletion reports it.
    if (ordered.size() != records.size()) return;
    std::unordered_set<std::int32_t> seen(ordered.begin(), ordered.end());
    if (seen.size() == records.size()) records.swap(ordered);
}

std::int32_t storage::journal_deletion(std::int32_t IDTAB, std::span<const std::int32_t> records) {
    auto& st = rq_common();
    const std::int32_t slot = st.cw(kCCDIR);
    if (records.empty() || slot < 1) return 0;
    const std::int32_t unit = st.slot(kUNDIR, slot);
    if (unit <= 0) return 0;
    storage::HeadReader heads;
    std::vector<std::int32_t> pages;
    const std::unordered_set<std::int32_t> doomed(records.begin(), records.end());
    const auto head_page = [&](std::int32_t a) {
        if (const std::int32_t rec = record_of_word(a, 0); rec > 0) pages.push_back(rec);
    };
    for (const std::int32_t r : records) {
        std::array<std::int32_t, 5> h{};
        if (!heads.read(r, h)) continue;
        head_page(r);
        if (h[RqRecordBlock::kLength] > 1)
            if (const std::int32_t rec = record_of_word(r, h[RqRecordBlock::kLength] - 1); rec > 0) pages.push_back(rec);
        for (const std::int32_t n : {h[RqRecordBlock::kPrevious], h[RqRecordBlock::kNext]})
            if (n > 0 && doomed.count(n) == 0) head_page(n);
    }
    // The free list's entry and the block after it take the first released block.
    if (const std::int32_t iadel = st.area(kAreaIADEL); iadel > 0) {
        head_page(iadel);
        std::array<std::int32_t, 5> h{};
        if (heads.read(iadel, h)) head_page(std::abs(h[RqRecordBlock::kNext]));
    }
    // The blocks of the key indexes: their entries close up, and the last ones go.
    for (std::int32_t f = next_key_field(IDTAB, 0); f != 0; f = next_key_field(IDTAB, f)) {
        const std::int32_t x = st.fld(f, FD::IKTAB);
        std::int32_t guard = st.rca(x, RC::NOREC);
        for (std::int32_t b = st.rca(x, RC::IAFST); b > 0 && guard-- > 0;) {
            head_page(b);
            std::array<std::int32_t, 5> h{};
            if (!heads.read(b, h) || h[RqRecordBlock::kHead] != b) break;
            if (const std::int32_t rec = record_of_word(b, h[RqRecordBlock::kLength] - 1); rec > 0) pages.push_back(rec);
            b = h[RqRecordBlock::kNext];
        }
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return journal_ahead(unit, pages);
}

void RQNREC(std::int32_t IDTAB, std::int32_t& NREC) {
    auto& st = rq_common();
    if (st.cw(kICHCK) == 5) table_check(IDTAB);
    NREC = st.rca(IDTAB, RC::NOREC);
}

void RQADAD(std::int32_t IDTAB, std::int32_t JDIRCT, std::int32_t& IAREC) {
    auto& st = rq_common();
    access_checks(IDTAB, IAREC, IAREC != JNOADR);
    if (JDIRCT != JALLNX && JDIRCT != JALLPV) {
        rq_error(-89, "RQADAD", {JDIRCT});
        JDIRCT = JALLNX;
    }
    const std::int32_t from = IAREC;
    if (IAREC == JNOADR) {
        IAREC = st.rca(IDTAB, JDIRCT == JALLNX ? RC::IAFST : RC::IALST);
    } else {
        std::int32_t e = word_of(IAREC);
        IAREC = st.w(e + (JDIRCT == JALLNX ? 2 : 1));
    }
    // The next address is a stored word: from level 2 on it must lead to a record of
    // the table that links back to where the step came from, so that a damaged chain
    // is reported as such (not as a caller's bad address) and can never close a loop.
    if (IAREC != JNOADR && st.cw(kICHCK) >= 2) {
        const std::int32_t e = stored_word_of(IAREC, "RQADAD", StoredBlock::kRecord, IDTAB);
        const std::int32_t back = st.w(e + (JDIRCT == JALLNX ? 1 : 2));
        if (back != from) rq_damaged("RQADAD", back, IAREC);
    }
}

void RQGW5(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t& IVAL) {
    std::int32_t values[6] = {0, 0, 0, 0, 0, 0};
    std::int32_t nval = 6;
    RQXIA1(JGET, IDTAB, IAREC, IDFLD, values, 6, nval);
    IVAL = values[4];
}
