// fatigue/engine/run_executor.cpp
//
// TVRunFatigueCheck.
#include "fatigue/engine/run_executor.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/engine/dump_print.hpp"
#include "fatigue/engine/gamma_tables.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/time_history_setup.hpp"
#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/stress/check_point_stresses.hpp"
#include "femdb/record_reading.hpp"
#include "fatigue/model/initiate.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace engine {
namespace {

RunDeletion& deletion_hook() {
    static RunDeletion h;
    return h;
}
// The program's state of runs at the start of the run in progress (note_run_start).
struct RunStart {
    bool clean = false;                  // the model had no work since its last commit point
    fatigue::RunStateCommon state;       // the run state
    fatigue::RunEnvironment environment;  // the wave environment in memory
};
RunStart& run_start() {
    static RunStart s;
    return s;
}
DriverOutcome& outcome() {
    static DriverOutcome o;
    return o;
}

std::string trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}
std::string right_adjusted(std::string_view t, std::size_t n) {
    std::string s = trim(t);
    if (s.size() > n) s.resize(n);
    return std::string(n - s.size(), ' ') + s;
}
void say(std::string_view text, std::int32_t severity = 0) {
    MSGPUT(text);
    MSGUSE(severity);
}

struct KindText {
    std::string_view value, text;
};
constexpr KindText kKinds[] = {
    {"STRS-PNT", "........: Element stress points"},  {"CORN-PNT", "........: Element corner points"},
    {"SURF-PNT", "........: Element surface points"}, {"MID-PLAN", "........: Element mid-planes "},
    {"MEMBRANE", "........: Element mid-planes "},    {"CENT-SURF", "........: Element center points at surface"},
    {"CENT-STRS", "........: Element center stress points"}, {"CENT-MIDP", "........: Element centeroid point"},
    {"CENT-MEMB", "........: Element centeroid membrane point"}};

struct TypeLabel {
    std::int32_t type;
    std::string_view label;
};
constexpr TypeLabel kLabels[] = {
    {20, "20-nodes solid brick, IHEX20..............: "}, {21, "8-nodes solid brick, LHEX21...............: "},
    {24, "4-nodes qudarilateral thin shell, FQUS24..: "}, {25, "3-nodes triangular thin shell, FTRS25.....: "},
    {26, "6-nodes triangular thick shell, SCTS26....: "}, {28, "8-nodes qudarilateral thick shell, SCQS28.: "},
    {30, "15-nodes solid triangular prism, IPRI30...: "}, {31, "10-nodes solid tetrahedron, ITET31........: "},
    {32, "6-nodes solid triangular prism, TPRI32....: "}, {33, "4-nodes solid tetrahedron, ITETR33........: "}};

struct SpectrumKind {
    std::string_view code, label;
};
constexpr SpectrumKind kSpectra[] = {{"PDPM", "Pierson Moskowitz"}, {"PDJO", "Jonswap"}, {"PDGM", "General Gamma"},
                                     {"PDIS", "ISSC"},              {"PDOH", "Ochi Hubble"}, {"PDTS", "Torsethaugen"}};

// A failed run: the run command undoes it (undo_failed_run).
void fail(std::int32_t& STATUS) { STATUS = 1; }

// The coordinates of the stress-point levels (the RDIELCOR records of the results
// file), which the stresses need to be taken from the stress points to the hot spots
// or to the element check points of the kind: true when the check does not need them
// or the file holds them; false, said, when it needs them and the file holds none (a
// file written without them, such as the main job's).
bool level_coordinates_ready(std::string_view kind, const fatigue::RunStateCommon& s, bool hotspots) {
    bool needed = hotspots;
    for (std::int32_t i = 0; i < s.NELTYP && i < 10 && !needed; ++i)
        needed = !fatigue::check_points_copy_stresses(kind, s.ELTYPE[static_cast<std::size_t>(i)]);
    if (!needed) return true;
    std::array<std::int32_t, 6> ranges{};
    std::int32_t records = 0, references = 0, status = 0;
    GNRC73("RDIELCOR", records, ranges, references, status);
    // 7331: the file knows no such records, 7309: it holds none; any other answer is
    // the reads' own to report.
    if (status != 7331 && status != 7309) return true;
    std::string where = "hot spots";
    if (!hotspots) {
        for (const KindText& k : kKinds) {
            if (trim(kind) != k.value) continue;
            // "........: Element corner points" names them "element corner points".
            where = trim(k.text.substr(k.text.find(':') + 1));
            if (!where.empty()) where[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(where[0])));
        }
    }
    std::string name(72, ' '), extension(11, ' ');
    HXGETC("FIL RIF NAME", name);
    HXGETC("FIL RIF EXT ", extension);
    std::string file = trim(name);
    const std::string ext = trim(extension);
    if (!file.empty() && !ext.empty()) file.append(ext.front() == '.' ? "" : ".").append(ext);
    say(" ");
    MSGPUT(hotspots ? "Cannot Execute Hotspot Fatigue Check." : "Cannot Execute Element Fatigue Check.");
    MSGPUT("The results file");
    if (!file.empty()) MSGADD(1, file);
    MSGADD(1, "holds no coordinates of the stress-point levels (RDIELCOR records), which the");
    MSGADD(1, "stresses need to be taken from the stress points to the " + where + ".");
    if (hotspots) {
        MSGPUT("A hot-spot check needs a results file that holds them.");
    } else {
        MSGPUT("Check at the element stress points (CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK");
        MSGADD(1, "ELEMENT-STRESS-POINTS), or use a results file that holds them.");
    }
    MSGUSE(1);
    return false;
}

// The number of HOT records and of the active ones; -1 when the fields are missing.
void count_hotspots(std::int32_t& records, std::int32_t& active) {
    records = active = 0;
    std::int32_t t = 0, fn = 0, fs = 0, k = 0, st1 = 0, st2 = 0;
    RQFNAM("HOT.NME", t, fn, k, st1);
    RQFNAM("HOT.STA", t, fs, k, st2);
    if (st1 != 0 || st2 != 0) {
        records = -1;
        return;
    }
    RQNREC(t, records);
    std::int32_t rec = storage::JNOADR;
    RQADAD(t, storage::JALLNX, rec);
    while (rec > 0) {
        std::string sta(15, ' ');
        std::int32_t n = 15;
        RQXC1(storage::JGET, t, rec, fs, sta, n);
        if (trim(sta) == "ACTIVE") ++active;
        RQADAD(t, storage::JALLNX, rec);
    }
}

}  // namespace

void bind_run_deletion(RunDeletion deletion) { deletion_hook() = std::move(deletion); }
void delete_run(std::string_view name, std::int32_t& status) {
    status = 0;
    if (deletion_hook()) deletion_hook()(name, status);
}
const DriverOutcome& last_run_outcome() { return outcome(); }

void note_run_start() {
    RunStart& start = run_start();
    start.clean = !storage::work_since_commit();
    start.state = fatigue::run_state();
    start.environment = fatigue::run_environment();
}

void undo_failed_run(std::string_view name) {
    RunStart& start = run_start();
    const std::int32_t e = start.clean ? storage::roll_back_databases() : storage::kRollBackRefused;
    if (e == 0) {
        // The program's state of runs as the model holds it again: what the run state
        // and the wave environment were before the run (the run state is saved into the
        // current run's record at the end of the session).
        fatigue::run_state() = start.state;
        fatigue::run_environment() = start.environment;
        storage::note_model_change();
        return;
    }
    if (e != storage::kRollBackRefused) {
        // The files are partly rolled back: nothing more may be written to them.
        MSGPUT("The failed run could not be undone in the model file:");
        MSGPUT(storage::io_error_text(e));
        MSGPUT("The program ends; the model opens again as it was before the run.");
        MSGUSE(3);
        storage::abandon_databases();
        fatigue::leave_model();
        platform::stop_program(1, "failed roll-back");
    }
    std::int32_t st = 0;
    delete_run(right_adjusted(name, 8), st);
}

}  // namespace engine

void TVRunFatigueCheck(std::int32_t& STATUS) {
    using namespace engine;
    outcome() = DriverOutcome{};
    fatigue::RunStateCommon& s = fatigue::run_state();
    std::string name(8, ' '), text(72, ' '), chktyp(16, ' '), fatchk(20, ' '), chkpnt(15, ' '), crs(72, ' ');
    float thresh = 0.0f, life = 0.0f, dfc = 0.0f;
    HXGETC("RUN NAME", name);
    HXGETC("RUN TEXT", text);
    HXGERC("THRESHOLD", thresh);
    HXGETC("CHECK TYPE", chktyp);
    HXGETC("FATIGUE CHECK", fatchk);
    HXGETC("FATIGUE CHECK POINTS", chkpnt);
    HXGETC("COORD REF SYSTEM", crs);
    HXGERC("FATIGUE LIFE", life);
    HXGERC("DAMAGE FAILURE CRITERION", dfc);
    if (dfc < 0.0f) dfc = 1.0f;
    const bool stochastic = trim(fatchk) == "STOCHASTIC";
    const bool time_history = trim(fatchk) == "TIME HISTORY";
    if (!stochastic && !time_history) {
        MSGPUT("Cannot perform fatigue analysis by Tarvik");
        MSGADD(1, "since fatigue check type has been set to");
        MSGADD(1, fatchk);
        MSGUSE(2);
        fail(STATUS);
        return;
    }
    if (time_history && !time_history_check()) {
        say("The time history fatigue check is not available in this version.", 2);
        fail(STATUS);
        return;
    }
    std::string lsname(16, ' ');
    say(" ");
    QVMSEN();
    std::int32_t member = 0;
    TVSelectSetArg(" ", member);
    std::string method(20, ' ');
    std::string spectra(80, ' ');
    if (stochastic) {
        std::int32_t rainflow = 0;
        HXGEIC("RAINFLOW OPTION", rainflow);
        method = rainflow != 0 ? "Rainflow counting" : "Spectral moments";
        method.resize(20, ' ');
        std::int32_t enverr = 0, st = 0;
        TVGENV("PUT", 0, enverr, st);
        if (st != 0) {
            fail(STATUS);
            return;
        }
        fatigue::RunEnvironment& env = fatigue::run_environment();
        std::size_t used = 0;
        for (const SpectrumKind& k : kSpectra) {
            bool any = false;
            for (std::int32_t r = 1; r <= s.NSPROW && !any; ++r)
                any = env.RowShape(r).view().substr(0, 4) == k.code;
            if (any && used < 4) {
                std::string l(k.label);
                l.resize(20, ' ');
                spectra.replace(used * 20, 20, l);
                ++used;
            }
        }
    } else {
        std::int32_t nwdir = 0, nstep = 0, st = 0;
        FTGTIM(nwdir, nstep, st);
        if (st != 0) {
            fail(STATUS);
            return;
        }
    }
    // The run's kept long-term components: the components of the long-term stress
    // definition, when the run computes long-term stresses (its results are saved,
    // or its VTF output is on); none otherwise. The run record saves them.
    if (s.LTSON && (s.SAVRES || fatigue::is_on(s.vtf.vtfOn))) {
        const std::int32_t n = std::clamp(s.long_term.LongTermComponentCount, 0, 10);
        s.NCOMP = n;
        s.KeptComponents.fill(0);
        for (std::int32_t c = 0; c < n; ++c) {
            const auto i = static_cast<std::size_t>(c);
            s.KeptComponents[i] = s.long_term.LongTermComponentIndex[i];
            s.LTCNAM.assign(s.long_term.LongTermComponents.view(i), i);
        }
    } else {
        s.NCOMP = 0;
    }
    std::int32_t st = 0;
    TVRUNR("PUT", name, text, chkpnt, fatchk, chktyp, lsname, thresh, method, spectra, life, crs, dfc, st);
    if (st != 0) {
        fail(STATUS);
        return;
    }
    std::int32_t so_far = 0;
    HXGEIC("ELEMENTS SO FAR", so_far);
    const bool hotspots = trim(chkpnt) == "HOTSPOTS";
    // A run of no element is no run: refused before anything of it is made.
    const auto refuse_no_elements = [&] {
        say(" ");
        MSGPUT("Cannot Execute Element Fatigue Check. No");
        MSGADD(1, "Elements have been selected !!!");
        MSGUSE(1);
        fail(STATUS);
    };
    if (!hotspots && so_far == 0) {
        refuse_no_elements();
        return;
    }
    if (stochastic && s.SAVRES) {
        std::int32_t cst = 0;
        TVCAPC("pre", cst);
        if (cst != 0) {
            fail(STATUS);
            return;
        }
    }
    if (s.NWDIR == 1 && (s.COSSPR || s.OTHSPR)) {
        say(" ");
        MSGPUT("WARNING! Wave spreading is used but only");
        MSGADD(1, "ONE wave direction is available.");
        MSGPUT("Apply results with care!");
        MSGUSE(0);
    } else if (s.NWDIR > 1 && s.COSSPR && s.NBADDR > 0) {
        std::int32_t sst = 0;
        TVSpreadingCheck(s.NWDIR, s.NPDIR, s.NSTDIR, s.NCOSDR, s.NBADDR, s.EQSPAC, sst);
    }
    MSGPUT("The type of fatigue check you selected is.......:");
    MSGADD(1, trim(fatchk));
    MSGUSE(0);
    if (hotspots) {
        // The VTF output of element runs does not apply: its nine switches and
        // three file units are cleared.
        fatigue::VtfOutputOptions& v = s.vtf;
        v.vtfOn = v.elementResults = v.pointResults = v.accumulatedDamage = v.partDamage = 0;
        v.partDamageByDirection = v.partDamageBySeaState = v.longTermResponse = v.newFile = 0;
        s.units.vtf = s.units.vtf_second = s.units.long_term = 0;
        MSGPUT("The fatigue check is performed for selected");
        MSGADD(0, ".....:");
        MSGADD(1, trim(chkpnt));
        MSGUSE(0);
        std::int32_t records = 0, active = 0;
        count_hotspots(records, active);
        if (records <= 0) {
            say(" ");
            MSGPUT("Cannot Execute Hotspot Fatigue Check.");
            MSGADD(1, "No Hotpots are present!!!");
            MSGUSE(1);
            fail(STATUS);
            return;
        }
        s.CHKKND.assign("HOTSPOT ");
        if (active == 0) {
            say(" ");
            MSGPUT("Cannot Execute Hotspot Fatigue Check.");
            MSGADD(1, "No Hotpots are active!!!");
            MSGUSE(1);
            fail(STATUS);
            return;
        }
        if (!level_coordinates_ready("HOTSPOTS", s, true)) {
            fail(STATUS);
            return;
        }
        MSGPUT("The number of hotspots to be checked is");
        MSGADD(0, ".........:");
        MSGINT(1, active);
        MSGUSE(0);
    } else {
        std::int32_t checked = 0;
        for (std::int32_t i = 0; i < s.NELTYP && i < 10; ++i) checked += s.ELTCNT[static_cast<std::size_t>(i)];
        if (checked == 0) {
            // No selected element is one the check takes.
            refuse_no_elements();
            return;
        }
        if (!level_coordinates_ready(chkpnt, s, false)) {
            fail(STATUS);
            return;
        }
        MSGPUT("The fatigue check is carried out for selected");
        MSGADD(0, "...:");
        MSGADD(1, "ELEMENTS");
        MSGPUT("The Fatigue check points are located at");
        for (const KindText& k : kKinds)
            if (std::string_view(chkpnt).substr(0, k.value.size()) == k.value) {
                MSGADD(1, k.text);
                break;
            }
        MSGUSE(0);
        s.CHKKND.assign("ELEMENT ");
        std::int32_t sum = 0;
        for (std::int32_t i = 0; i < s.NELTYP && i < 10; ++i) sum += s.ELTCNT[static_cast<std::size_t>(i)];
        if (sum != so_far) HXCHIC("ELEMENTS SO FAR", sum);
        MSGPUT("The number of elements to be checked is");
        MSGADD(0, ".........:");
        MSGINT(1, sum);
        for (std::int32_t i = 0; i < s.NELTYP && i < 10; ++i) {
            std::string label(43, ' ');
            for (const TypeLabel& l : kLabels)
                if (l.type == s.ELTYPE[static_cast<std::size_t>(i)]) label = std::string(l.label.substr(0, 43));
            MSGPUT(label);
            MSGINT(1, s.ELTCNT[static_cast<std::size_t>(i)]);
        }
        MSGUSE(0);
    }
    say(" ");
    MSGPUT("Performing fatigue check........................:");
    MSGADD(1, "Please Wait");
    MSGUSE(0);
    {
        // The run's dump and VTF files, closed when the drivers end, however they end.
        RunOutputFiles files;
        // Results that take the room of deleted runs overwrite the committed file: their
        // writes wait and are journalled together, so that the run's syncs stay few.
        storage::OverwriteBatch overwrites;
        outcome() = hotspots ? TVHotspotCheck() : TVFATC();
    }
    if (outcome().status != 0) {
        fail(STATUS);
        return;
    }
    std::int32_t rst = 0;
    TVRESV("PUT", s.CURREC, rst);
}
