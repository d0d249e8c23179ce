// storage/kernel/records.cpp
//
// Record creation, deletion, chains and address checks.
#include "storage/kernel/records.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/field_access.hpp"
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
    if (last != JNOADR && st.rca(IDTAB, RC::NOREC) > 0) {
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

void storage::delete_records(std::int32_t IDTAB, std::span<const std::int32_t> records) {
    if (records.empty()) return;
    auto& st = rq_common();
    for (const std::int32_t r : records) access_checks(IDTAB, r, true);
    if (st.tab(IDTAB, TD::NOKEY) > 0) remove_index_entries(IDTAB, record_count(IDTAB, "RQRECD"), records);
    for (const std::int32_t r : records) {
        // The record's page brought into the work area (the passes over the trees may
        // have put it out) and held there while it is taken out of its table.
        (void)word_of(r);
        RQPAGE(JPF, r);
        const std::int32_t e = word_of(r);
        RQIRCD(IDTAB, e, r);
        RQIDLB(e, r);
        RQPAGE(JPRDT, r);
    }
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
