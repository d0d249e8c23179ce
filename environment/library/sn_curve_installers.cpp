// environment/library/sn_curve_installers.cpp
//
// The four installers of the built-in S-N curve library. Each stores the curves of
// its own table into SNC in order and stops at the first curve it cannot store (one
// that exists already, or whose record cannot be created), with status -1. The field
// handles are resolved on the first call and kept, with the decision whether the
// table has the field SNC.SLK.
#include <string>

#include "environment/library/sn_curve_library.hpp"
#include "environment/library/table_handles.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"


namespace {

using namespace storage;
using environment::padded_text;

enum Field : std::size_t { kNam, kTxt, kTyp, kPar, kOpt, kThi, kUts, kSlk };

environment::FieldHandles& snc_handles() {
    static environment::FieldHandles h{"SNC.NAM", "SNC.TXT", "SNC.TYP", "SNC.PAR",
                                       "SNC.OPT", "SNC.THI", "SNC.UTS", "SNC.SLK"};
    return h;
}

// How an installer words its two failure messages.
enum class Wording { kA, kB, kCD };

std::string stored_type(std::int32_t table, std::int32_t rec) {
    std::string type(72, ' ');
    std::int32_t nchar = 72;
    RQXC1(JGET, table, rec, snc_handles().field(kTyp), type, nchar);
    return type;
}

void report_exists(Wording w, const std::string& name, const std::string& type) {
    const std::string_view short_name = std::string_view(name).substr(0, 8);
    const std::string_view trimmed_type = services::trim_trailing(type);
    switch (w) {
        case Wording::kA:
            MSGPUT("SN-curve $$$$$$$$ already exists");
            MSITXT(short_name);
            MSGPUT("of type:");
            MSGADD(1, trimmed_type);
            break;
        case Wording::kB:
            MSGPUT("SN-curve $$$$$$$$$$$$ already exists");
            MSITXT(short_name);
            // The type follows in full: the group keys are longer than a field of 16.
            MSGPUT("of type:");
            MSGADD(1, trimmed_type);
            break;
        case Wording::kCD:
            MSGPUT("SN-curve");
            MSGADD(1, services::trim_trailing(name));
            MSGADD(1, "already exists of type:");
            MSGADD(1, trimmed_type);
            break;
    }
    MSGUSE(2);
}

void report_cannot(Wording w, const std::string& name, std::int32_t status) {
    const std::string_view short_name = std::string_view(name).substr(0, 8);
    switch (w) {
        case Wording::kA:
            MSGPUT("Cannot establish SN-curve $$$$$$$$");
            MSITXT(short_name);
            MSGADD(1, "status");
            MSGINT(1, status);
            break;
        case Wording::kB:
            MSGPUT("Cannot establish SN-curve $$$$$$$$$$$$$$$ status $$$$$$$$");
            MSITXT(short_name);
            MSIINT(status);
            break;
        case Wording::kCD:
            MSGPUT("Cannot establish SN-curve");
            MSGADD(1, services::trim_trailing(name));
            MSGADD(1, "status");
            MSGINT(1, status);
            break;
    }
    MSGUSE(2);
}

// Stores one curve; false (after the message) when it cannot.
bool store_curve(const environment::SnCurveRecord& r, Wording w) {
    auto& h = snc_handles();
    const std::int32_t t = h.table();
    std::int32_t pos = 0, rec = JNOADR;
    RQFNDC(t, h.field(kNam), r.name, pos, rec);
    if (rec != JNOADR && rec > 0) {
        report_exists(w, r.name, stored_type(t, rec));
        return false;
    }
    std::int32_t ierr = 0;
    RQRECN(t, rec, ierr);
    if (ierr != 0) {
        report_cannot(w, r.name, ierr);
        return false;
    }
    std::string name = padded_text(r.name, 16), text = padded_text(r.text, 72), type = padded_text(r.type, 72);
    std::int32_t n16 = 16, n72 = 72, n72b = 72;
    RQXC1(JPUT, t, rec, h.field(kNam), name, n16);
    RQXC1(JPUT, t, rec, h.field(kTxt), text, n72);
    RQXC1(JPUT, t, rec, h.field(kTyp), type, n72b);
    std::string opt = padded_text(r.opt[0], 20) + padded_text(r.opt[1], 20);
    std::int32_t nopt = 2, ncent = 20;
    RQXCA1(JPUT, t, rec, h.field(kOpt), TextArray{opt, 20}, 2, nopt, ncent);
    std::array<float, 10> par = r.par;
    std::array<float, 3> thi = r.thi;
    std::int32_t npar = 10, nthi = 3;
    RQXRA1(JPUT, t, rec, h.field(kPar), par, 10, npar);
    RQXRA1(JPUT, t, rec, h.field(kThi), thi, 3, nthi);
    if (h.has(kSlk)) {
        float slk = r.slk;
        RQXR1(JPUT, t, rec, h.field(kSlk), slk);
    }
    return true;
}

void install(std::int32_t installer, Wording w, std::int32_t& status) {
    status = 0;
    auto& h = snc_handles();
    // Resolved when the remembered table identifier is not positive; SNC.SLK may be
    // missing from an older table.
    if (h.table() < 1) h.reset();
    h.ensure(false);
    if (h.table() < 1 || !h.has(kNam)) {
        status = -1;
        return;
    }
    for (const auto& r : environment::sn_library_records(installer)) {
        if (!store_curve(r, w)) {
            status = -1;
            return;
        }
    }
}

}  // namespace

void QVSNLA(std::int32_t& STATUS) { install(1, Wording::kA, STATUS); }
void QVSNLB(std::int32_t& STATUS) { install(2, Wording::kB, STATUS); }
void QVSNLC(std::int32_t& STATUS) { install(3, Wording::kCD, STATUS); }
void QVSNLD(std::int32_t& STATUS) { install(4, Wording::kCD, STATUS); }

namespace environment {
// Forgets the installers' field handles (a new database in the same program run).
void reset_sn_library_handles() { snc_handles().reset(); }
}  // namespace environment
