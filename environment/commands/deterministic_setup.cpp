// environment/commands/deterministic_setup.cpp
//
// FGCADR and QVDETF.
#include "environment/commands/deterministic_setup.hpp"

#include <algorithm>
#include <string>

#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

using storage::JGET;
using storage::JNOADR;
using storage::JNONE;

// The record of the name in the key field of the current directory; -1 when the
// field does not exist there or no record has the name.
std::int32_t find_in(std::string_view field, std::string_view name) {
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM(field, t, f, k, st);
    // A missing table or field counts as "not found", which lets FGCADR go on to its fall-back
    // directory.
    if (st != 0 || t <= 0 || f <= 0) return JNOADR;
    std::int32_t pos = 0, rec = JNOADR;
    RQFNDC(t, f, name, pos, rec);
    // Record numbers start above 0; folding everything else into JNOADR lets callers test against
    // that one value.
    return rec > 0 ? rec : JNOADR;
}

// Returns -1 for a record whose VIS field holds 1, otherwise 0. A table without a VIS field has no
// hidden records. The lookup uses the current directory, so it must be the one in which rec was
// found.
std::int32_t hidden(std::string_view kind, std::int32_t rec) {
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM(std::string(kind) + ".VIS", t, f, k, st);
    if (st != 0) return 0;
    std::int32_t vis = 0;
    RQXI1(JGET, t, rec, f, vis);
    return vis == 1 ? -1 : 0;
}

}  // namespace

void FGCADR(std::string_view KIND, std::string_view NAME, std::int32_t& ADDR, std::int32_t& DIR,
            std::int32_t& STATUS) {
    // Declared before the directory can change, so that the early returns below also give the
    // caller its directory back.
    response::DirectoryBracket bracket;
    // DIR is taken before any switch. It keeps the caller's directory when the name is not found
    // and becomes 1 only after a successful fall-back.
    RSGDIR(DIR);
    STATUS = 0;
    const std::string kind(services::trim_trailing(KIND));
    const bool fall_back = kind == "SEC" || kind == "MAT" || kind == "SNC";
    if (kind != "MEM" && kind != "JNT" && !fall_back) {
        MSGPUT("Programming error. Sorry!");
        MSGPUT("Routine FGCADR with a $$$ argument.");
        MSITXT(kind);
        MSGPUT("Program deliberately crashed for traceback");
        MSGPUT("Please contact your BREXO representative");
        MSGUSE(0);
        SYSERR("FGCADR");
    }
    // S-N curves skip the current directory and are looked up in directory 1 only, so a curve that
    // is found gives STATUS 1 and not 0.
    ADDR = kind == "SNC" ? JNOADR : find_in(kind + ".NAM", NAME);
    if (ADDR == JNOADR) {
        if (!fall_back) {
            STATUS = -2;
            return;
        }
        std::int32_t st = 0;
        RSCDIR(1, st);
        if (st == 0) {
            ADDR = find_in(kind + ".NAM", NAME);
            // S-N curves may lie in either of two tables; SNC is searched first and wins when both
            // hold the name.
            if (ADDR == JNOADR && kind == "SNC") ADDR = find_in("SN2.NAM", NAME);
        }
        if (ADDR == JNOADR) {
            STATUS = -2;
            return;
        }
        DIR = 1;
        STATUS = 1;
    }
    // This comes after the fall-back and may replace its STATUS: a hidden section found in
    // directory 1 returns -1 with DIR 1. The directory of the record is still current here, as
    // hidden() requires.
    if (kind == "SEC" || kind == "MAT")
        if (hidden(kind, ADDR) != 0) STATUS = -1;
}

void QVDETF(std::int32_t& NWDIR, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    std::int32_t st = 0;
    // A failure is not handled at once: st is tested where the records are counted, and the count
    // then stays 0 and ends in the "no directions" refusal.
    RSCDIR(1, st);
    auto& tables = envcmd::deterministic_wave_tables();
    // Cleared before anything can fail, so a refused run does not leave the tables of an earlier
    // one behind.
    tables = envcmd::DeterministicWaveTables{};
    // Returns the field number, or 0 when the field is missing, and hands the table number back
    // through t.
    auto id = [](std::string_view name, std::int32_t& t) {
        std::int32_t f = 0, k = 0, s = 0;
        RQFNAM(name, t, f, k, s);
        return s == 0 ? f : 0;
    };
    std::int32_t t = 0;
    const std::int32_t dir = id("DWD.DIR", t);
    const std::int32_t ang = id("DWD.ANG", t), res = id("DWD.RES", t), hgt = id("DWD.HGT", t), occ = id("DWD.OCC", t),
                       daf = id("DWD.DAF", t), nst = id("DWD.NST", t);
    std::int32_t n = 0;
    // t comes from the last lookup above; this relies on all the fields belonging to the one table
    // DWD.
    if (st == 0 && dir > 0) RQNREC(t, n);
    NWDIR = std::max(n, 0);
    fatigue::run_state().NWDIR = NWDIR;
    if (NWDIR == 0) {
        MSGPUT("No deterministic wave directions found");
        MSGPUT("Cannot perform a fatigue analysis");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    const auto m = static_cast<std::size_t>(NWDIR);
    // All columns start at zero, so a direction whose record is not found below keeps zeros and
    // adds nothing to the sum.
    tables.DetDirAngle.assign(m, 0.0f);
    tables.DetDirLoadCases.assign(m, {});
    tables.DetDirOccurrence.assign(m, 0.0f);
    tables.DetDirWaveCount.assign(m, 0);
    tables.DetWaveHeight.assign(m, {});
    tables.DetWaveOccurrence.assign(m, {});
    tables.DetWaveSteps.assign(m, {});
    tables.DetWaveDaf.assign(m, {});
    double sum = 0.0;
    for (std::int32_t i = 1; i <= NWDIR; ++i) {
        std::int32_t rec = JNOADR;
        RQADIX(t, dir, JNONE, i, rec);
        if (rec <= 0) continue;
        const auto c = static_cast<std::size_t>(i - 1);
        RQXR1(JGET, t, rec, ang, tables.DetDirAngle[c]);
        std::int32_t got = 0;
        // got is overwritten by the next reads and not used; only the length of the DWD.DAF array,
        // read last into waves, sets the number of waves.
        RQXIA1(JGET, t, rec, res, tables.DetDirLoadCases[c], static_cast<std::int32_t>(envcmd::kMaxLoadCases), got);
        constexpr auto kW = static_cast<std::int32_t>(envcmd::kMaxWaves);
        RQXRA1(JGET, t, rec, hgt, tables.DetWaveHeight[c], kW, got);
        RQXRA1(JGET, t, rec, occ, tables.DetWaveOccurrence[c], kW, got);
        RQXIA1(JGET, t, rec, nst, tables.DetWaveSteps[c], kW, got);
        std::int32_t waves = 0;
        RQXRA1(JGET, t, rec, daf, tables.DetWaveDaf[c], kW, waves);
        waves = std::clamp(waves, 0, kW);
        // A first occurrence below 0.1 counts as not defined. The direction keeps its column but
        // gets occurrence 0. The angle is stored in radians and reported in degrees: 1.5708 *
        // 57.29578 gives 90.
        if (tables.DetWaveOccurrence[c][0] < 0.1f) {
            MSGPUT("Number of individual waves have not been defined");
            MSGPUT("Fatigue analysis not performed for wave direction $$$$$F$$");
            MSIREA(tables.DetDirAngle[c] * 57.29578f);
            MSGUSE(1);
            tables.DetWaveOccurrence[c][0] = 0.0f;
        }
        tables.DetDirOccurrence[c] = tables.DetWaveOccurrence[c][0];
        sum += tables.DetDirOccurrence[c];
        tables.DetDirWaveCount[c] = waves;
    }
    // Occurrences below 0.1 were set to 0 above, so one usable direction already brings the sum to
    // about 0.1, well clear of this limit. NWDIR and the tables stay filled when the run is
    // refused here.
    if (sum < 0.001) {
        MSGPUT("Sum of wave occurrences over all wave directions is zero");
        MSGPUT("Cannot perform a fatigue analysis");
        MSGUSE(2);
        STATUS = -1;
    }
}

namespace envcmd {
// One instance lives for the whole program. QVDETF refills it in place, so references to elements
// of its vectors do not survive another call.
DeterministicWaveTables& deterministic_wave_tables() {
    static DeterministicWaveTables t;
    return t;
}
}  // namespace envcmd
