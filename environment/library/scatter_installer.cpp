// environment/library/scatter_installer.cpp
//
// QVSTSD: stores the two standard scatter diagrams into WST and the spectrum shape
// "PDPM1" into FUN. An existing diagram of either name stops the installer (status
// 1); nothing after it is stored.
#include <string>
#include <vector>

#include "environment/library/scatter_diagrams.hpp"
#include "environment/library/table_handles.hpp"
#include "services/environment/system_services.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;
using environment::padded_text;

// Finds or creates records in WST and FUN through two sets of field handles that are resolved once
// and then shared by every routine here. QVSTSD resolves both sets, then takes each standard
// diagram through a name lookup, a report of its total and the writing of its record, and ends
// with the spectrum shape. The routines in namespace environment also work on their own, because
// each resolves the handles it needs first. The enumerators index the name lists in the handle
// functions by position, so the two orders have to change together.
enum WstField : std::size_t { kNam, kTxt, kTyp, kPar, kHsi, kTzi, kPrb, kSpc, kSpr };
enum FunField : std::size_t { kFunNam, kFunPar, kFunTyp };

environment::FieldHandles& wst_handles() {
    static environment::FieldHandles h{"WST.NAM", "WST.TXT", "WST.TYP", "WST.PAR", "WST.HSI",
                                       "WST.TZI", "WST.PRB", "WST.SPC", "WST.SPR"};
    return h;
}
environment::FieldHandles& fun_handles() {
    static environment::FieldHandles h{"FUN.NAM", "FUN.PAR", "FUN.TYP"};
    return h;
}

// Reports an existing diagram of that name; true when there is one.
bool diagram_exists(const environment::ScatterDiagram& d) {
    // The handles are used as they are, so a caller resolves them first, as QVSTSD and
    // scatter_diagram_exists do.
    auto& h = wst_handles();
    std::int32_t pos = 0, rec = JNOADR;
    // The name is padded to the 8 characters that store_scatter_record writes to WST.NAM, so that
    // both sides of the comparison have the same form.
    RQFNDC(h.table(), h.field(kNam), padded_text(d.name, 8), pos, rec);
    if (rec <= 0) return false;
    MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
    MSITXT(d.name);
    MSGUSE(2);
    return true;
}

// Stores one diagram; status 1 (after the message) when it cannot.
void store_diagram(environment::ScatterDiagram d, std::int32_t& status) {
    // The lookup has to come here because store_scatter_record would add a second record of the
    // same name.
    if (diagram_exists(d)) {
        status = 1;
        return;
    }
    MSGPUT("Total probability of the scatter diagram is: $$$$$$G$$$");
    MSIREA(d.total);
    MSGUSE(0);
    environment::store_scatter_record(d, status);
}

}  // namespace

namespace environment {

// Sets status only on failure, so the caller clears it beforehand.
void store_scatter_record(const ScatterDiagram& d, std::int32_t& status) {
    auto& h = wst_handles();
    if (!h.ensure(false)) {
        status = 1;
        return;
    }
    const std::int32_t t = h.table();
    const std::string name = padded_text(d.name, 8);
    std::int32_t rec = JNOADR;
    const auto cells = static_cast<std::int32_t>(d.prb.size());
    // Tested before DEVREC, so that an empty diagram leaves no record behind.
    if (cells == 0) {
        MSGPUT("No cells in the diagram specified. The");
        MSGPUT("scatter diagram is not stored");
        MSGUSE(2);
        status = 1;
        return;
    }
    // The record is created with room for the three values of WST.PAR: class counts of Hs and Tz,
    // then the total.
    const std::int32_t sizes[1] = {3}, fields[1] = {static_cast<std::int32_t>(h.field(kPar))};
    std::int32_t ierr = 0;
    DEVREC(t, 1, sizes, fields, rec, ierr);
    if (ierr != 0 || rec <= 0) {
        status = 1;
        return;
    }
    std::string text = padded_text(d.text, 72), type = padded_text(d.type, 16);
    std::string nm = name;
    std::int32_t n8 = 8, n72 = 72, n16 = 16;
    RQXC1(JPUT, t, rec, h.field(kNam), nm, n8);
    RQXC1(JPUT, t, rec, h.field(kTxt), text, n72);
    RQXC1(JPUT, t, rec, h.field(kTyp), type, n16);
    float par[3] = {d.n_hs, d.n_tz, d.total};
    std::int32_t npar = 3;
    RQXRA1(JPUT, t, rec, h.field(kPar), par, 3, npar);
    std::vector<float> hs = d.hs, tz = d.tz, prb = d.prb;
    // The count comes from prb and serves hs and tz too, so the three arrays need equal lengths.
    // It is set again before each call, so that no call depends on what the previous one left in
    // it.
    std::int32_t n = cells;
    DEDYAR(JPUT, t, rec, h.field(kHsi), 1, n, hs);
    n = cells;
    DEDYAR(JPUT, t, rec, h.field(kTzi), 1, n, tz);
    n = cells;
    DEDYAR(JPUT, t, rec, h.field(kPrb), 1, n, prb);
    std::string spc = padded_text("PDPM1", 8), spr = padded_text("NONE", 8);
    std::int32_t one = 1;
    DEDYAC(JPUT, t, rec, h.field(kSpc), 1, one, TextArray{spc, 8});
    one = 1;
    DEDYAC(JPUT, t, rec, h.field(kSpr), 1, one, TextArray{spr, 8});
    // The first cell's texts are put at position 1 and the others appended from position 2. With
    // 142 cells, 141 copies of 8 characters follow, 1128 in all; a single cell needs no append.
    if (cells > 1) {
        std::string spcs, sprs;
        for (std::int32_t i = 1; i < cells; ++i) {
            spcs += spc;
            sprs += spr;
        }
        std::int32_t rest = cells - 1;
        DEDYAC(JAPP, t, rec, h.field(kSpc), 2, rest, TextArray{spcs, 8});
        rest = cells - 1;
        DEDYAC(JAPP, t, rec, h.field(kSpr), 2, rest, TextArray{sprs, 8});
    }
    std::string hook_name = nm;
    std::int32_t value = 0;
    GETVRI("WSSNEW", hook_name, value);
}

// False also covers a table WST that cannot be resolved.
bool scatter_diagram_exists(const ScatterDiagram& d) {
    if (!wst_handles().ensure(false)) return false;
    return diagram_exists(d);
}

void ensure_pm_shape() {
    auto& f = fun_handles();
    if (!f.ensure(false)) return;
    const std::string shape = padded_text("PDPM1", 8);
    std::int32_t pos = 0, rec = JNOADR;
    RQFNDC(f.table(), f.field(kFunNam), shape, pos, rec);
    // A stored shape of this name is kept as it is, whatever its type.
    if (rec > 0) return;
    const std::int32_t sizes[1] = {4}, fields[1] = {f.field(kFunPar)};
    std::int32_t ierr = 0;
    DEVREC(f.table(), 1, sizes, fields, rec, ierr);
    if (ierr != 0 || rec <= 0) return;
    std::string nm = shape, type = padded_text("WAV-SHA-PM", 16);
    std::int32_t n8 = 8, n16 = 16;
    RQXC1(JPUT, f.table(), rec, f.field(kFunNam), nm, n8);
    RQXC1(JPUT, f.table(), rec, f.field(kFunTyp), type, n16);
}

}  // namespace environment

void QVSTSD(std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = wst_handles();
    // Handles with a positive table identifier are reused; otherwise the remembered state is
    // cleared before resolving again.
    if (h.table() < 1) h.reset();
    h.ensure(false);
    auto& f = fun_handles();
    if (f.table() < 1) f.reset();
    f.ensure(false);
    // Both tables are required before the first write, so a missing FUN leaves WST unchanged.
    if (h.table() < 1 || f.table() < 1) {
        STATUS = 1;
        return;
    }
    // Diagrams stored before a failure stay. If only "ZRV-WW" exists already, "ZRV-NA" is stored,
    // STATUS becomes 1 and the shape is not reached.
    for (auto& d : environment::standard_scatter_diagrams()) {
        store_diagram(std::move(d), STATUS);
        if (STATUS != 0) return;
    }
    environment::ensure_pm_shape();
}

namespace environment {
// Needed when the database changes, since positive identifiers from the previous one would
// otherwise be reused.
void reset_scatter_handles() {
    wst_handles().reset();
    fun_handles().reset();
}
}  // namespace environment
