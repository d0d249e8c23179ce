// environment/library/function_table.cpp
//
// QVFUNC, QVFUNV and QVFUNF on the FUN table of the current directory.
#include "environment/library/function_table.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "environment/library/table_handles.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;
using environment::padded_text;

// Stores and fetches named functions in the FUN table, one record to a function, found by its name
// cut or padded to 8 characters. One set of field handles is shared by all routines, and each
// public routine refreshes it before the first lookup, since the helpers use the handles as they
// stand. Control data go in first: a PUT through QVFUNC creates the record, while QVFUNV and
// QVFUNF only work on one that exists. Parameters live in room allotted with the record, whereas
// the points are dynamic arrays.
constexpr std::int32_t kReplace = 5;  // DEDYAR: empty the array, then append
constexpr std::int32_t kMaxFetched = 201;

// The values are positions in the name list of handles(), so the two must keep the same order. The
// declared order of the table differs, with the text before the type, and does not matter here.
enum Field : std::size_t { kNam, kTyp, kTxt, kScl, kPar, kFrq, kAmp };

environment::FieldHandles& handles() {
    static environment::FieldHandles h{"FUN.NAM", "FUN.TYP", "FUN.TXT", "FUN.SCL", "FUN.PAR", "FUN.FRQ", "FUN.AMP"};
    return h;
}

// Names that differ only after the eighth character find the same record. Callers can compare with
// JNOADR alone, because a search result of 0 or less is turned into it.
std::int32_t find_function(std::string_view name) {
    auto& h = handles();
    std::int32_t pos = 0, rec = JNOADR;
    RQFNDC(h.table(), h.field(kNam), padded_text(name.substr(0, std::min<std::size_t>(name.size(), 8)), 8), pos,
           rec);
    return rec > 0 ? rec : JNOADR;
}

std::int32_t held(std::int32_t rec, Field f, bool allocated = false) {
    std::int32_t laalc = 0, lause = 0, lsalc = 0, lsuse = 0;
    DEVLKP(handles().table(), rec, handles().field(f), laalc, lause, lsalc, lsuse);
    return allocated ? laalc : lause;
}

// The length is asked first so that the buffer fits, and the buffer is resized afterwards because
// the fetch can change n.
std::vector<float> dynamic_values(std::int32_t rec, Field f) {
    std::int32_t n = held(rec, f);
    std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0) DEDYAR(JGET, handles().table(), rec, handles().field(f), 1, n, v);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
}

// Makes a record without looking for an older one of the same name, so the caller must have
// searched for that, or deleted it, first. Only FUN.PAR is sized here.
std::int32_t create_function(std::string_view name, std::int32_t npar) {
    auto& h = handles();
    const std::int32_t sizes[1] = {std::max(npar, 0)}, fields[1] = {h.field(kPar)};
    std::int32_t rec = JNOADR, ierr = 0;
    DEVREC(h.table(), 1, sizes, fields, rec, ierr);
    if (ierr != 0 || rec <= 0) return JNOADR;
    std::string key = padded_text(name.substr(0, std::min<std::size_t>(name.size(), 8)), 8);
    std::int32_t n8 = 8;
    RQXC1(JPUT, h.table(), rec, h.field(kNam), key, n8);
    return rec;
}

// The function made anew with room for npar parameters, keeping its other data.
std::int32_t widen_function(std::int32_t rec, std::string_view name, std::int32_t npar) {
    auto& h = handles();
    const std::int32_t t = h.table();
    std::string typ(16, ' '), txt(3 * 72, ' ');
    std::int32_t nchar = 16, nval = 0, ncent = 72;
    RQXC1(JGET, t, rec, h.field(kTyp), typ, nchar);
    RQXCA1(JGET, t, rec, h.field(kTxt), TextArray{txt, 72}, 3, nval, ncent);
    std::array<std::int32_t, 2> scl{};
    std::int32_t nscl = 0;
    RQXIA1(JGET, t, rec, h.field(kScl), scl, 2, nscl);
    const auto frq = dynamic_values(rec, kFrq), amp = dynamic_values(rec, kAmp);
    // The old record goes only once type, texts, scales and points are in memory, and before the
    // new one takes the same key. The parameters are not saved, as the PUT that asked for more
    // room writes them all next.
    DEDELV(t, rec);
    const std::int32_t fresh = create_function(name, npar);
    if (fresh == JNOADR) return JNOADR;
    // The fetch can have changed nchar, so the full width is set again.
    nchar = 16;
    RQXC1(JPUT, t, fresh, h.field(kTyp), typ, nchar);
    std::int32_t three = 3, c72 = 72, two = 2;
    RQXCA1(JPUT, t, fresh, h.field(kTxt), TextArray{txt, 72}, 3, three, c72);
    RQXIA1(JPUT, t, fresh, h.field(kScl), scl, 2, two);
    std::vector<float> f = frq, a = amp;
    if (!f.empty()) {
        std::int32_t n = static_cast<std::int32_t>(f.size());
        DEDYAR(JPUT, t, fresh, h.field(kFrq), 1, n, f);
        n = static_cast<std::int32_t>(a.size());
        DEDYAR(JPUT, t, fresh, h.field(kAmp), 1, n, a);
    }
    return fresh;
}

}  // namespace

// One sequence of field calls serves both directions, with the job code taken from OPT. A fetch
// stops at a missing function; a PUT creates or widens the record before it writes a field.
void QVFUNC(std::string_view OPT, std::string_view NAM, std::span<char> TYP, std::span<char> TXT,
            std::span<std::int32_t> SCL, std::int32_t& NPAR, std::span<float> PAR, std::int32_t& IERR) {
    IERR = 0;
    const bool put = services::trim_trailing(OPT) == "PUT";
    auto& h = handles();
    h.ensure();
    const std::int32_t t = h.table();
    std::int32_t rec = find_function(NAM);
    if (rec == JNOADR && !put) {
        MSGPUT("Function named $$$$$$$$ does not exist");
        MSITXT(NAM.substr(0, std::min<std::size_t>(NAM.size(), 8)));
        MSGPUT("No function control data return");
        MSGUSE(2);
        NPAR = 0;
        IERR = -1;
        return;
    }
    // Held to the size of PAR, so NPAR 12 with 10 places gives 10; a negative count gives 0.
    const std::int32_t given = std::clamp<std::int32_t>(NPAR, 0, static_cast<std::int32_t>(PAR.size()));
    if (rec == JNOADR) {
        rec = create_function(NAM, given);
    } else if (put && given > held(rec, kPar, true)) {
        // The parameters are never cut to the room of the old record.
        rec = widen_function(rec, NAM, given);
    }
    if (rec == JNOADR) {
        IERR = -1;
        return;
    }
    const std::int32_t jop = put ? JPUT : JGET;
    std::int32_t ntyp = static_cast<std::int32_t>(std::min<std::size_t>(TYP.size(), 16));
    RQXC1(jop, t, rec, h.field(kTyp), TYP.first(static_cast<std::size_t>(ntyp)), ntyp);
    // The rest of the caller's buffer is blanked after a fetch, or old characters would follow a
    // shorter type.
    if (!put)
        for (std::size_t i = static_cast<std::size_t>(std::max(ntyp, 0)); i < TYP.size(); ++i) TYP[i] = ' ';
    // The buffer is split into three equal texts: 216 characters give 72 each, 120 give 40. Below
    // 3 characters the texts are skipped.
    const std::int32_t entry = static_cast<std::int32_t>(TXT.size() / 3);
    std::int32_t ntxt = 3, ncent = std::clamp(entry, 1, 72);
    if (entry > 0) RQXCA1(jop, t, rec, h.field(kTxt), TextArray{TXT, entry}, 3, ntxt, ncent);
    std::int32_t nscl = 2;
    RQXIA1(jop, t, rec, h.field(kScl), SCL, 2, nscl);
    std::int32_t npar = given;
    RQXRA1(jop, t, rec, h.field(kPar), PAR, given, npar);
    NPAR = std::min(given, npar);
}

// FUN.PAR is left alone here, yet QVPRFN takes its number of points from the first parameter, so a
// caller that changes N must store that parameter through QVFUNC.
void QVFUNV(std::string_view NAM, std::int32_t N, std::span<const float> FRQ, std::span<const float> AMP,
            std::int32_t& IERR) {
    IERR = 0;
    auto& h = handles();
    h.ensure();
    const std::int32_t rec = find_function(NAM);
    if (rec == JNOADR) {
        IERR = -1;
        return;
    }
    const std::int32_t n = std::clamp<std::int32_t>(N, 0, static_cast<std::int32_t>(std::min(FRQ.size(), AMP.size())));
    // DEDYAR fetches as well as stores and so takes writable arrays, which the constant inputs are
    // not.
    std::vector<float> f(FRQ.begin(), FRQ.begin() + n), a(AMP.begin(), AMP.begin() + n);
    const std::int32_t jop = held(rec, kFrq) > 0 ? kReplace : JPUT;
    if (n == 0) {
        // With no points to store, the arrays are released instead of being written with length 0.
        if (jop == kReplace) {
            DEDYRL(h.table(), rec, h.field(kFrq));
            DEDYRL(h.table(), rec, h.field(kAmp));
        }
        return;
    }
    std::int32_t count = n;
    DEDYAR(jop, h.table(), rec, h.field(kFrq), 1, count, f);
    count = n;
    // The ordinates choose between replacing and storing by their own count, since the abscissae
    // have been written by now.
    DEDYAR(held(rec, kAmp) > 0 ? kReplace : JPUT, h.table(), rec, h.field(kAmp), 1, count, a);
}

void QVFUNF(std::string_view NAME, std::int32_t& N, std::span<float> FRQ, std::span<float> AMP,
            std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles();
    h.ensure();
    const std::int32_t rec = find_function(NAME);
    if (rec == JNOADR) {
        STATUS = -1;
        return;
    }
    std::int32_t n = std::min<std::int32_t>(kMaxFetched, static_cast<std::int32_t>(FRQ.size()));
    DEDYAR(JGET, h.table(), rec, h.field(kFrq), 1, n, FRQ);
    // N counts the abscissae alone. The number of ordinates is not returned, so both must have
    // been stored with equal length, as QVFUNV does.
    N = n;
    std::int32_t m = std::min<std::int32_t>(kMaxFetched, static_cast<std::int32_t>(AMP.size()));
    DEDYAR(JGET, h.table(), rec, h.field(kAmp), 1, m, AMP);
}
