// framecheck/services/run_record_fetch.cpp
//
// QVRUNR.
#include "framecheck/services/run_record_fetch.hpp"

#include <algorithm>
#include <string>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"

namespace framecheck {
std::int32_t& fetched_session_index() {
    static std::int32_t index = 0;
    return index;
}
}  // namespace framecheck

namespace {

// Reads a text field at its stored width into the caller's buffer (cut or padded).
void read_text(std::int32_t t, std::int32_t rec, std::int32_t f, std::int32_t width, std::span<char> out) {
    // Starts as blanks, so a field that was not found (f of 0 or less) gives a blank text.
    std::string s(static_cast<std::size_t>(width), ' ');
    std::int32_t n = width;
    if (f > 0) RQXC1(storage::JGET, t, rec, f, s, n);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < s.size() ? s[i] : ' ';
}

}  // namespace

void QVRUNR(std::string_view OPER, std::span<char> NAM, std::span<char> TXT, std::span<char> COD,
            std::span<char> TYP, std::span<char> LSN, float& STR, std::int32_t& IREC) {
    IREC = -1;
    if (OPER.substr(0, 3) != "GET") return;
    std::int32_t t = 0, k = 0, st = 0;
    std::int32_t fnam = 0, ftxt = 0, fcod = 0, ftyp = 0, flsn = 0, fstr = 0, fkey = 0;
    RQFNAM("RUN.NAM", t, fnam, k, st);
    if (st != 0) return;
    // The later lookups write their table number to t2, so t keeps the one found with RUN.NAM.
    std::int32_t t2 = 0;
    RQFNAM("RUN.TXT", t2, ftxt, k, st);
    RQFNAM("RUN.COD", t2, fcod, k, st);
    RQFNAM("RUN.TYP", t2, ftyp, k, st);
    RQFNAM("RUN.LSN", t2, flsn, k, st);
    RQFNAM("RUN.STR", t2, fstr, k, st);
    RQFNAM("RUN.KEY", t2, fkey, k, st);
    // The search key has exactly eight characters: a shorter NAM is padded with blanks, a longer
    // one cut.
    std::string key(8, ' ');
    for (std::size_t i = 0; i < 8 && i < NAM.size(); ++i) key[i] = NAM[i];
    std::int32_t pos = 0, rec = -1;
    RQFNDC(t, fnam, key, pos, rec);
    if (rec <= 0) {
        IREC = -1;
        return;
    }
    IREC = rec;
    read_text(t, rec, fnam, 8, NAM);
    read_text(t, rec, ftxt, 72, TXT);
    read_text(t, rec, fcod, 20, COD);
    read_text(t, rec, ftyp, 16, TYP);
    read_text(t, rec, flsn, 16, LSN);
    if (fstr > 0) RQXR1(storage::JGET, t, rec, fstr, STR);
    std::int32_t session = 0;
    // Without a RUN.KEY field the remembered index keeps its earlier value.
    if (fkey > 0) {
        RQXI1(storage::JGET, t, rec, fkey, session);
        framecheck::fetched_session_index() = session;
    }
}
