// storage/kernel/field_names.cpp
//
// Name lookup through the catalogue and the field attribute queries.
#include "storage/kernel/field_names.hpp"

#include <cmath>
#include <cstdlib>

#include "services/utility/text_trim.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

using namespace storage;
using TD = RqTableDescriptor;
using FD = RqFieldDescriptor;
using RC = RqRecordControl;

namespace {

std::int32_t round_half_away(double v) {
    if (!(std::abs(v) < 2.0e9)) return v < 0 ? -2000000000 : 2000000000;
    return static_cast<std::int32_t>(std::lround(v));
}

void checks(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, bool count_access) {
    auto& st = rq_common();
    const std::int32_t level = checking_level("RQFLDA");
    std::int32_t ierr = 0;
    if (level == 1) return;
    if (level == 5) {
        RQICTB(1, idtab, ierr);
        RQICFL(1, idfld, ierr);
    }
    if (count_access && level >= 4) st.rca(idtab, RC::NAREC) = count_up(st.rca(idtab, RC::NAREC));
    RQICAD(idtab, iarec, ierr);
}

struct HeaderValues {
    std::int32_t capacity, used, offset;
};

HeaderValues header(std::int32_t kind, std::int64_t f, std::int64_t u) {
    auto& st = rq_common();
    if (kind == JRARV)
        return {round_half_away(st.real(f)), round_half_away(st.real(f + 1)), round_half_away(st.real(f + 2))};
    if (kind == JDARV)
        return {round_half_away(st.dbl(u)), round_half_away(st.dbl(u + 1)), round_half_away(st.dbl(u + 2))};
    return {st.w(f), st.w(f + 1), st.w(f + 2)};
}

}  // namespace

namespace storage {

CatalogueIds catalogue_ids() {
    static std::uint64_t serial = 0;
    static CatalogueIds ids;
    const std::uint64_t now = current_directory_serial();
    if (now == 0) return {};
    if (now == serial) return ids;
    auto& st = rq_common();
    ids = {};
    const std::int32_t mxtab = st.area(kAreaMXTAB), mxfld = st.area(kAreaMXFLD);
    for (std::int32_t t = 1; t <= mxtab && ids.table == 0; ++t)
        if (st.tab(t, TD::ICODE) == JAPPL && name_equals(std::int64_t{st.cw(kOFTAB)} + 29LL * t + TD::NMTAB, "ID"))
            ids.table = t;
    for (std::int32_t f = 1; f <= mxfld && ids.table != 0; ++f) {
        if (st.fld(f, FD::KDFLD) == 0 || st.fld(f, FD::IDTBF) != ids.table) continue;
        std::int64_t w = std::int64_t{st.cw(kOFFLD)} + 31LL * f + FD::NMFLD;
        if (name_equals(w, "ID.KEY") && st.fld(f, FD::KDFLD) == JCKEY) ids.key = f;
        if (name_equals(w, "ID.TBL")) ids.tbl = f;
    }
    if (ids.key == 0 || ids.tbl == 0) ids = {};
    serial = now;
    return ids;
}

}  // namespace storage

void RQFNAM(std::string_view NAME, std::int32_t& IDTAB, std::int32_t& IDFLD, std::int32_t& KDYN,
            std::int32_t& ISTAT) {
    ISTAT = 0;
    const CatalogueIds ids = catalogue_ids();
    if (ids.table == 0 || rq_common().rca(ids.table, RC::NOREC) < 1) {
        ISTAT = -1;
        return;
    }
    std::string name(NAME.substr(0, std::min<std::size_t>(NAME.size(), 80)));
    name.resize(80, ' ');
    std::int32_t pos = 0, iarec = -1;
    RQFNDC(ids.table, ids.key, std::string_view(name).substr(0, 16), pos, iarec);
    if (iarec == -1) {
        ISTAT = -1;
        return;
    }
    std::int32_t tbl[3] = {0, 0, 0};
    std::int32_t nval = 3;
    RQXIA1(JGET, ids.table, iarec, ids.tbl, tbl, 3, nval);
    IDTAB = tbl[0];
    IDFLD = tbl[1];
    KDYN = tbl[2];
}

void RQTABI(std::int32_t ISLOT, std::int32_t& UNIT, std::int32_t& IDDIR, std::span<char> TITLE) {
    auto& st = rq_common();
    if (ISLOT < 1 || ISLOT > st.cw(kMCDIR)) {
        UNIT = 0;
        IDDIR = 0;
        services::copy_padded(TITLE, "");
        return;
    }
    UNIT = st.slot(kUNDIR, ISLOT);
    IDDIR = st.slot(kIDDIR, ISLOT);
    std::int32_t w = st.cw(kTXDIR) + 20 * ISLOT - 19;
    services::copy_padded(TITLE, unpack_text(std::span<const std::int32_t>(st.iw).subspan(static_cast<std::size_t>(w - 1), 20), 80));
}

void RQFLDA(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t& IFIRST, std::int32_t& ILAST) {
    auto& st = rq_common();
    checks(IDTAB, IAREC, IDFLD, true);
    const std::int32_t c = word_of(IAREC);
    RQPAGE(JPT, IAREC);
    const std::int32_t kind = st.fld(IDFLD, FD::KDFLD), p = st.fld(IDFLD, FD::IOFLD);
    const std::int32_t la = st.fld(IDFLD, FD::LAFLD), ls = st.fld(IDFLD, FD::LSFLD);
    const std::int64_t f = std::int64_t{c} + p;
    const std::int64_t q = (std::int64_t{c} - 1) / 2 + p + 1;
    std::int64_t first = f, last = f;
    switch (kind) {
        case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: break;
        case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF: last = f + la - 1; break;
        case JIARV: case JAARV: case JRARV: {
            HeaderValues h = header(kind, f, q);
            first = f + h.offset;
            last = first + h.capacity - 1;
            break;
        }
        case JCVAF: case JCKEY: last = f + (ls - 1) / 4; break;
        case JCVAV: {
            HeaderValues h = header(kind, f, q);
            first = f + h.offset;
            last = first + (h.capacity - 1) / 4;
            break;
        }
        case JCAFF: last = f + std::int64_t{la} * ((ls - 1) / 4 + 1) - 1; break;
        case JCAVF: {
            HeaderValues h = header(kind, f, q);
            first = f + h.offset;
            last = first + std::int64_t{h.capacity} * ((ls - 1) / 4 + 1) - 1;
            break;
        }
        case JDVAR: first = last = q; break;
        case JDARF: first = q; last = q + la - 1; break;
        case JDARV: {
            HeaderValues h = header(kind, f, q);
            first = q + h.offset;
            last = first + h.capacity - 1;
            break;
        }
        case JIARD: case JAARD: case JRARD: case JDARD: rq_fatal(-110, "RQFLDA", {kind, IDFLD});
        default: rq_error(-2, "RQFLDA"); break;
    }
    IFIRST = static_cast<std::int32_t>(first);
    ILAST = static_cast<std::int32_t>(last);
}

void RQFLDL(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t& LAALC, std::int32_t& LAUSE,
            std::int32_t& LSALC, std::int32_t& LSUSE) {
    auto& st = rq_common();
    checks(IDTAB, IAREC, IDFLD, false);
    const std::int32_t c = word_of(IAREC);
    const std::int32_t kind = st.fld(IDFLD, FD::KDFLD), p = st.fld(IDFLD, FD::IOFLD);
    const std::int32_t la = st.fld(IDFLD, FD::LAFLD), ls = st.fld(IDFLD, FD::LSFLD);
    const std::int64_t f = std::int64_t{c} + p;
    const std::int64_t q = (std::int64_t{c} - 1) / 2 + p + 1;
    LAALC = LAUSE = LSALC = LSUSE = JNONE;
    switch (kind) {
        case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: case JDVAR: break;
        case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF: case JDARF:
            LAALC = LAUSE = la;
            break;
        case JIARV: case JAARV: case JRARV: case JDARV: {
            HeaderValues h = header(kind, f, q);
            LAALC = h.capacity;
            LAUSE = h.used;
            break;
        }
        case JCVAF: case JCKEY: LSALC = LSUSE = ls; break;
        case JCVAV: {
            HeaderValues h = header(kind, f, q);
            LSALC = h.capacity;
            LSUSE = h.used;
            break;
        }
        case JCAFF:
            LAALC = LAUSE = la;
            LSALC = LSUSE = ls;
            break;
        case JCAVF: {
            HeaderValues h = header(kind, f, q);
            LAALC = h.capacity;
            LAUSE = h.used;
            LSALC = LSUSE = ls;
            break;
        }
        case JIARD: case JAARD: case JRARD: case JDARD: rq_fatal(-110, "RQFLDL", {kind, IDFLD});
        default: rq_error(-2, "RQFLDL"); break;
    }
}
