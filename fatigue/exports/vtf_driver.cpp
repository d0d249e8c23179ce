// fatigue/exports/vtf_driver.cpp
//
// TVVTFF and the VTF writers of a run.
#include "fatigue/exports/vtf_driver.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "fatigue/engine/drivers.hpp"
#include "fatigue/engine/progress_report.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/vtf_run_output.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/exports/vtf_model.hpp"
#include "fatigue/exports/vtf_results.hpp"
#include "fatigue/exports/vtf_views.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_exports {
namespace {

using fatigue::is_on;

// What the driver keeps between calls: the run fetched last, and the part damages
// and the VTF component of the element a run is checking.
struct DriverState {
    std::string last_key;                 // key (8 characters) of the run fetched last
    std::string check_position;           // its RUN.FCP
    float design_life = 0.0f;             // its RUN.DFL
    // Used by the output of a live run only: the point hook clears it at position 1 and hands it
    // to TVVTFR for each position, and the element hook passes it to TVVTFV and clears it again. A
    // Print uses a local array in write_elements instead.
    std::array<float, 12> parts{};        // part damages of the element under check
    std::vector<float> principal;         // its principal stresses at the chosen frequency
    // The order of the names is the index used with field(): mem.field(0) is MEM.NAM and
    // mem.field(1) is MEM.TYP. A name put in the middle of either list shifts the indices in the
    // calls below.
    storage::FieldHandles mem{"MEM.NAM", "MEM.TYP", "MEM.KFC"};
    storage::FieldHandles use{"USE.MEM", "USE.RUN", "USE.THC", "USE.SCF", "USE.FCP"};
};
// One state serves both the Print and the hooks of a live run. It is created at the first call and
// lasts until reset_vtf_driver replaces it.
DriverState& driver() {
    static DriverState d;
    return d;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

using fatigue_reports::trim;
using fatigue_reports::right_adjusted;
// Starts from a full width of blanks, so a table, field or record that is not positive gives a
// blank text of the asked length, not an empty one. The result is not trimmed; usage_rows and
// write_elements rely on that when they match member names.
std::string get_text(std::int32_t t, std::int32_t rec, std::int32_t f, std::int32_t length) {
    std::string s(static_cast<std::size_t>(length), ' ');
    std::int32_t n = length;
    if (t > 0 && f > 0 && rec > 0) RQXC1(storage::JGET, t, rec, f, s, n);
    return s;
}
// The vector starts as n zeros, and nothing is read when a handle or record is not positive, so
// usage_rows can index the three K-factors without testing for a missing field.
std::vector<float> get_reals(std::int32_t t, std::int32_t rec, std::int32_t f, std::int32_t n) {
    std::vector<float> v(static_cast<std::size_t>(n), 0.0f);
    std::int32_t got = 0;
    if (t > 0 && f > 0 && rec > 0) RQXRA1(storage::JGET, t, rec, f, v, n, got);
    return v;
}

// The principal stress of each point at the chosen frequency per main direction,
// from transfer functions in the main-direction layout (NFREQ, NPDIR, points).
std::vector<float> principal_at_frequency(std::span<const float> spm, std::int32_t npos) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    const std::int32_t f = s.vtf.frequencyIndex, nfreq = s.NFREQ, npdir = s.NPDIR;
    std::vector<float> out(static_cast<std::size_t>(std::max(npdir, 0) * std::max(npos, 0)), 0.0f);
    // The frequency index counts from 1. An index outside 1 to NFREQ gives zeros in the full size,
    // so callers still get NPDIR values per point.
    if (f < 1 || f > nfreq) return out;
    for (std::int32_t p = 0; p < npos; ++p)
        for (std::int32_t k = 0; k < npdir; ++k) {
            // Frequency runs fastest, then direction, then point. With 30 frequencies, 8
            // directions and frequency index 5, the third direction (k = 2) of the second point (p
            // = 1) is read at 4 + 30 * (2 + 8 * 1) = 304 and stored at 2 + 8 * 1 = 10.
            const std::size_t i = static_cast<std::size_t>(f - 1 + nfreq * (k + npdir * p));
            // Transfer functions shorter than the layout calls for leave the remaining values at
            // zero.
            if (i < spm.size()) out[static_cast<std::size_t>(k + npdir * p)] = spm[i];
        }
    return out;
}

// The run's elements include shells.
bool run_has_shells() {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    for (std::int32_t e = 0; e < std::clamp(s.NELTYP, 0, 10); ++e) {
        const std::int32_t t = s.ELTYPE[static_cast<std::size_t>(e)];
        // A type that is listed with an element count of zero does not make the run one with
        // shells.
        if ((t == 24 || t == 25 || t == 26 || t == 28) && s.ELTCNT[static_cast<std::size_t>(e)] > 0) return true;
    }
    return false;
}

void say_no_elements(std::string_view run) {
    MSGPUT("Print of results to vtf file for run " + std::string(run) + ": No elements found");
    MSGUSE(2);
}

// The usage rows of the run by member name: thickness corrections and K-factors.
struct UsageRow {
    std::vector<float> thickness;
    std::array<float, 3> k{};
};
// Scans the whole usage table once and keeps the rows of one run, so that write_elements can look
// up each member without a new search. An empty map means either that the field handles could not
// be set up or that the run has no rows; the caller refuses the output in both cases.
std::unordered_map<std::string, UsageRow> usage_rows(std::int32_t run) {
    std::unordered_map<std::string, UsageRow> rows;
    storage::FieldHandles& h = driver().use;
    if (!h.ensure()) return rows;
    // Starting from JNOADR, each JALLNX call moves rec to the next record, and a value of zero or
    // less ends the scan. The loop must therefore not change rec itself.
    std::int32_t rec = storage::JNOADR;
    for (;;) {
        RQADAD(h.table(), storage::JALLNX, rec);
        if (rec <= 0) break;
        std::int32_t r = 0;
        RQXI1(storage::JGET, h.table(), rec, h.field(1), r);
        // Tested before the name and the factor arrays are fetched, so rows of other runs cost one
        // integer read each.
        if (r != run) continue;
        const std::string name = get_text(h.table(), rec, h.field(0), 8);
        // When a member has several rows in the run, the first one met in the scan is kept and the
        // later ones are ignored.
        if (rows.count(name) != 0) continue;
        UsageRow row;
        row.thickness = get_reals(h.table(), rec, h.field(2), 10);
        const std::vector<float> k = get_reals(h.table(), rec, h.field(3), 3);
        row.k = {k[0], k[1], k[2]};
        rows.emplace(name, std::move(row));
    }
    return rows;
}

// Fetches the run of the output (Print only; a run's own output writes the live run):
// its record, census and wave environment, read anew for every output, since a run
// of the name may be another model's. False when there is no such run.
bool fetch_run(const std::string& key) {
    DriverState& d = driver();
    fatigue::RunStateCommon& s = fatigue::run_state();
    // The fetch restores the run's census and environment; the output definition of
    // the Print stays as the Print set it.
    const fatigue::VtfOutputOptions keep = s.vtf;
    std::string name = key, text(72, ' '), chkpnt(15, ' '), fatchk(20, ' '), chktyp(16, ' '), lsname(16, ' ');
    std::string method(20, ' '), spectra(80, ' '), crs(72, ' ');
    float thresh = 0.0f, life = 0.0f, dfc = 0.0f;
    std::int32_t st = 0;
    TVRUNR("GET", name, text, chkpnt, fatchk, chktyp, lsname, thresh, method, spectra, life, crs, dfc, st);
    // Put back before the status is tested, so that a failed fetch also leaves the Print's output
    // options intact.
    s.vtf = keep;
    if (st != 0) return false;
    s.RUNNAM.assign(key);
    std::int32_t enverr = 0;
    TVGENV("GET", 0, enverr, st);
    if (st != 0) return false;
    // The driver state is changed only after both the run record and the environment have been
    // read. A failed fetch leaves the previous run's values here, although RUNNAM may already hold
    // the new key.
    d.last_key = key;
    // Keeps the blank padding of the 15-character buffer, which is why comparisons with it go
    // through trim.
    d.check_position = chkpnt;
    d.design_life = life;
    return true;
}

// The element data of a member from the stored results of the run.
std::int32_t stored_element(std::int32_t run, std::int32_t member, std::int32_t number, engine::StoredPoint& point,
                            VtfElementData& e) {
    // The caller must have sized usage, cycles and parts to e.npos beforehand, since they are
    // filled by index here.
    const std::int32_t st = engine::TVDSPG_GET(engine::ResultsKey{run, member, number}, point);
    if (st != 0) return st;
    // If fewer positions are stored than the layout has, the rest keep the caller's zeros and null
    // pointers; stored positions beyond the layout are dropped.
    const std::size_t n = std::min<std::size_t>(point.positions.size(), static_cast<std::size_t>(e.npos));
    for (std::size_t p = 0; p < n; ++p) {
        e.usage[p] = point.positions[p].damage;
        e.cycles[p] = point.positions[p].cycles;
        // These pointers refer into the caller's StoredPoint, so it must outlive the element data
        // and must not be fetched into again while that data is in use.
        e.parts[p] = &point.positions[p];
    }
    e.principal = principal_at_frequency(point.transfer, e.npos);
    return 0;
}

// The output's values of every element of the run (mode 0). Status as TVVTFF's.
std::int32_t write_elements(std::int32_t call_count, std::int32_t parameter, const std::string& run_name) {
    DriverState& d = driver();
    fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::VtfOutputOptions& v = s.vtf;
    const VtfWriterState& w = vtf_writer_state();
    const std::vector<std::int32_t> members = engine::current_run_members();
    if (members.empty()) {
        say_no_elements(run_name);
        return -1;
    }
    storage::FieldHandles& mem = d.mem;
    if (!mem.ensure()) return -1;
    const std::int32_t code = v.parameterCode;
    // Codes 7 to 10 take their values from the usage rows or the member setup, and the stored
    // results are then not read at all. Code 8 goes that way, while 6 and 11 go through
    // stored_element.
    const bool factors = code >= 7 && code <= 10;
    std::unordered_map<std::string, UsageRow> rows;
    if (factors) {
        rows = usage_rows(s.CURREC);
        if (rows.empty()) {
            say_words("No usage factors are stored for run " + run_name +
                          "; thickness corrections and K-factors cannot be written.",
                      2);
            return -1;
        }
    }
    const std::int32_t total = static_cast<std::int32_t>(members.size());
    // Progress is reported for element checks of at least 200 members: a run with 199 stays
    // silent, one with 200 reports after each element written.
    const bool progress = trim(s.CHKKND.view()) == "ELEMENT" && total >= 200;
    std::int32_t done = 0, index = 0;
    engine::StoredPoint point;
    engine::StoredComponent component;
    for (const std::int32_t member : members) {
        // Counted before the skip below, so an index stays the member's place in the run's list.
        // For members 5, 0 and 9 the two that are written get indices 1 and 3.
        ++index;
        if (member <= 0) continue;
        const std::string name = get_text(mem.table(), member, mem.field(0), 8);
        std::int32_t number_status = 0;
        const std::int32_t number = TXTINN(trim(name), number_status);
        std::int32_t type = 0;
        RQXI1(storage::JGET, mem.table(), member, mem.field(1), type);
        std::int32_t code_out = 2, total_points = 0, npos = 0;
        std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
        TVCheckPointLayout(d.check_position, type, code_out, w.surface, total_points, npos, indices);
        // Keeps the point count within 0 to 8, because it sizes the vectors below and bounds the
        // loop over the points.
        npos = std::clamp(npos, 0, 8);
        VtfElementData e;
        e.member = member;
        e.index = index;
        e.npos = npos;
        e.result_points = total_points;
        std::copy(indices.begin(), indices.end(), e.points.begin());
        e.usage.assign(static_cast<std::size_t>(npos), 0.0f);
        e.cycles.assign(static_cast<std::size_t>(npos), 0.0f);
        e.parts.assign(static_cast<std::size_t>(npos), nullptr);
        // A new array for each member, so part damages do not carry over from one element to the
        // next.
        std::array<float, 12> parts{};
        if (factors) {
            const auto it = rows.find(name);
            if (it != rows.end()) {
                e.thickness = it->second.thickness;
                e.k_factors = it->second.k;
            } else {
                // A member without a usage row: its own factors, as the run set them up.
                std::int32_t kind = 0, dst = 0;
                DDTYPI(type, kind, dst);
                engine::MemberSetup setup;
                // The setup is asked for at least one point, even where the layout gave none.
                if (const std::int32_t st = engine::member_setup(member, name, std::max(npos, 1), kind, number,
                                                                 "ZRV2010_T", setup);
                    st != 0)
                    return st;
                e.thickness = setup.fact;
                e.k_factors = setup.k;
            }
        } else {
            const auto t0 = std::chrono::steady_clock::now();
            if (const std::int32_t st = stored_element(s.CURREC, member, number, point, e); st != 0) return st;
            // Needs the positions and principal stresses that stored_element has just filled in,
            // and numbers the points from 1.
            for (std::int32_t p = 1; p <= npos; ++p) TVVTFR(p, e, parts);
            if (is_on(v.longTermResponse)) {
                // The object is reused for all members, so it is emptied first; otherwise the
                // found flag and the data of the previous member could remain.
                component = engine::StoredComponent{};
                const std::int32_t st = engine::long_term_component_get(engine::ResultsKey{s.CURREC, member, number},
                                                                        s.LTSCMP.view(), true, component);
                if (st != 0) return st;
                if (!component.found) return -1;  // the GET has named the component
                // The element data only points to the component, which is declared outside the
                // loop and so is still there when TVVTFV uses it.
                e.component = &component;
            }
            vtf_output_times().reading += seconds_since(t0);
        }
        const auto t1 = std::chrono::steady_clock::now();
        VtfValueVector vector;
        std::int32_t st = 0;
        TVVTFV(e, parameter, d.design_life, parts, vector, st);
        vtf_output_times().writing += seconds_since(t1);
        // Counted before the status is tested, so an element whose writing failed is included.
        ++vtf_output_times().elements;
        if (st != 0) return st;
        if (progress) TVProgressReport(call_count, ++done, total);
    }
    return 0;
}

}  // namespace

VtfOutputTimes& vtf_output_times() {
    static VtfOutputTimes t;
    return t;
}

// Replaces the whole driver state, field handles included, and then resets the writer and the
// model, so nothing of an earlier run is left in the three.
void reset_vtf_driver() {
    driver() = DriverState{};
    reset_vtf_writer();
    reset_vtf_model();
}

}  // namespace fatigue_exports

// Mode 0 does everything in one call: model, element values from the stored results, then the
// results blocks. Mode 1 writes the model and leaves the files open, so that the hooks can add
// values while the run checks its elements; mode 3 then writes the blocks and closes. A mode 3
// call relies on the surface and counts that mode 1 left in the writer state.
void TVVTFF(std::int32_t CALL_COUNT, std::int32_t MODE, std::int32_t COMPONENT, std::int32_t PARAMETER,
            std::int32_t LAST, std::int32_t& STATUS) {
    using namespace fatigue_exports;
    (void)COMPONENT;  // the run state's current component (LTSCMP) is the one written
    STATUS = 0;
    fatigue::RunStateCommon& s = fatigue::run_state();
    VtfWriterState& w = vtf_writer_state();
    DriverState& d = driver();
    // Returns before the closer below exists, so with the output switched off no file is touched,
    // not even to close it.
    if (!is_on(s.vtf.vtfOn)) return;
    // Mode 3 continues the file that mode 1 began, so its block and geometry counts must survive.
    if (is_on(s.vtf.newFile) && MODE != 3) w.element_blocks = w.results_blocks = w.geometry_count = 0;
    // The run: the one being executed within a run, else the Print's.
    const std::string run_name =
        w.current_run ? trim(s.RUNNAM.view()) : trim(std::string_view(s.vtf.printRunName.view()).substr(0, 8));
    // Run names are looked up right-adjusted in 8 characters: "RUN1" becomes four blanks followed
    // by "RUN1".
    const std::string key = right_adjusted(run_name, 8);
    // The files are closed on every way out but a successful mode 1.
    bool keep_open = false;
    struct Closer {
        bool& keep;
        std::int32_t& status;
        ~Closer() {
            // Both members are references, so the destructor sees the values at the moment of
            // return and can still change the caller's STATUS. A failed close is reported only
            // when no earlier error is set, which keeps the first cause.
            if (keep) return;
            const std::int32_t st = vtf_close();
            if (status == 0 && st != 0) status = st;
        }
    } closer{keep_open, STATUS};
    // A live run takes its design life and check points from the current settings; a Print takes
    // them from the stored run record through fetch_run.
    if (w.current_run) {
        float fatigue_life = 0.0f;
        HXGERC("FATIGUE LIFE", fatigue_life);
        d.design_life = fatigue_life;
        std::string kind(15, ' ');
        HXGETC("FATIGUE CHECK POINTS", kind);
        d.check_position = kind;
        d.last_key.clear();
    } else if (!fetch_run(key)) {
        MSGPUT("Print of results to vtf file for run " + run_name + ": the run cannot be read");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    // Returns with status 0, so a hotspot run goes on without VTF output instead of failing. This
    // test comes before any model or values are written.
    if (trim(d.check_position) == "HOTSPOTS") {
        MSGPUT(" ");
        MSGPUT("MESSAGE: Print of fatigue results in ViewTech");
        MSGADD(1, "File (VTF) format is requested. However,");
        MSGADD(1, "hotspot fatigue check results are NOT");
        MSGADD(1, "printed to the VTF file since they can not be");
        MSGADD(1, "displayed in Orvida");
        MSGUSE(0);
        return;
    }
    if (MODE != 3) {
        w.shell_elements = run_has_shells();
        const std::string side = trim(s.CHKSID.view());
        // A blank side setting counts as both surfaces. The value must be set before the model and
        // the elements are written, since the point layout depends on it.
        w.surface = side.empty() ? "BOTH" : side;
        w.check_position = trim(d.check_position);
        if (!w.current_run) w.run_name = run_name;
        w.run_name.resize(16, ' ');
        TVVTFM(d.check_position, STATUS);
        if (STATUS != 0) return;
        if (MODE == 1) {
            w.first_results = true;
            // Set only after the model has been written, so a start that fails still closes the
            // files.
            keep_open = true;
            return;
        }
        w.first_results = true;
        const fatigue::FixedText<3> mode = s.PRGMOD;
        s.PRGMOD.assign("SOP");
        STATUS = write_elements(CALL_COUNT, PARAMETER, run_name);
        // The program mode is switched to SOP just for the element output and restored before the
        // status is tested, so a failed output does not leave it changed.
        s.PRGMOD = mode;
        if (STATUS != 0) return;
    }
    // Two passes exactly when the second surface's block waits in the scratch file.
    const bool two = w.both_surfaces && is_on(s.vtf.pointResults);
    // With two passes the loop runs 2 and then 3. With one, it runs 3 alone when the surface is
    // TOP, and 2 alone for any other surface.
    const std::int32_t first_pass = !two && trim(w.surface) == "TOP" ? 3 : 2;
    for (std::int32_t pass = first_pass; pass <= (two ? 3 : first_pass); ++pass) {
        TVVTFB(pass, d.check_position, STATUS);
        if (STATUS != 0) return;
    }
    // Closed here and not left to the closer, so that a failing close gives its own message and
    // the completion message is not printed for it.
    STATUS = vtf_close();
    if (STATUS != 0) {
        say_words("The VTF file " + w.file_name + " could not be written; file status " + std::to_string(STATUS), 2);
        return;
    }
    if (LAST != 0) {
        MSGPUT("Print of fatigue results to VTF file for run " + run_name + " completed");
        MSGUSE(0);
    }
}

namespace fatigue_exports {

// The hooks capture nothing; what they share passes through driver() and the writer state. For one
// run the order is start, then for each element the point hook from position 1 upwards followed by
// the element hook, and last finish or close.
void bind_vtf_run_writers() {
    engine::VtfRunHooks h;
    h.start = [] {
        // Makes TVVTFF use the run in progress and not the Print's run name. The flag stays set
        // after this hook, also when it fails, until finish or close clears it.
        vtf_writer_state().current_run = true;
        std::int32_t st = 0;
        TVVTFF(1, 1, 1, 1, 0, st);
        return st;
    };
    h.point = [](std::int32_t position, const engine::ElementCheckResult& result) {
        DriverState& d = driver();
        // Position 1 marks a new element. The principal stresses cover all its points, so they are
        // computed once here and reused for the later positions; a call sequence that skipped
        // position 1 would use those of the element before.
        if (position == 1) {
            d.parts.fill(0.0f);
            fatigue::RunEnvironment& env = fatigue::run_environment();
            const fatigue::RunStateCommon& s = fatigue::run_state();
            std::vector<float> dir_prob(static_cast<std::size_t>(std::max(s.NWDIR, 0)));
            // Directions count from 1 in the environment and from 0 in the vector.
            for (std::int32_t k = 1; k <= s.NWDIR; ++k) dir_prob[static_cast<std::size_t>(k - 1)] = env.DirProb(k);
            d.principal = principal_at_frequency(
                result.transfer.active_layout(dir_prob, s.NFREQ, s.NWDIR, false, 0),
                static_cast<std::int32_t>(result.positions.size()));
        }
        VtfElementData e;
        e.npos = static_cast<std::int32_t>(result.positions.size());
        // Borrowed pointers into the run's own result, used only during this call.
        for (const engine::PositionResults& p : result.positions) e.parts.push_back(&p);
        e.principal = d.principal;
        TVVTFR(position, e, d.parts);
    };
    h.element = [](const engine::VtfElementValues& values) {
        DriverState& d = driver();
        const engine::ElementCheckResult& r = *values.result;
        VtfElementData e;
        e.member = values.member;
        e.index = values.index;
        e.npos = std::clamp(r.ncp, 0, 8);
        std::int32_t code = 2, total = 0, count = 0;
        std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
        std::int32_t type = 0;
        {
            storage::FieldHandles& mem = d.mem;
            if (mem.ensure()) RQXI1(storage::JGET, mem.table(), values.member, mem.field(1), type);
        }
        TVCheckPointLayout(d.check_position, type, code, vtf_writer_state().surface, total, count, indices);
        e.result_points = total;
        // The point indices come from the check result itself; the layout call above supplies just
        // the total number of result points.
        e.points = r.points;
        for (const engine::PositionResults& p : r.positions) {
            e.usage.push_back(p.damage);
            e.cycles.push_back(p.cycles);
        }
        e.thickness.assign(values.thickness_factors.begin(), values.thickness_factors.end());
        e.k_factors = values.k_factors;
        e.component = values.component;
        const fatigue::RunStateCommon& s = fatigue::run_state();
        // A long-term response cannot be written without its component, so the element is refused
        // with -1 before anything is passed to TVVTFV.
        if (is_on(s.vtf.longTermResponse) && values.component == nullptr) {
            MSGPUT("Invalid name of stress component");
            MSGADD(1, s.LTSCMP.view());
            MSGADD(0, ". Stress component is skipped.");
            MSGUSE(2);
            return std::int32_t{-1};
        }
        VtfValueVector vector;
        std::int32_t st = 0;
        TVVTFV(e, 1, d.design_life, d.parts, vector, st);
        // Cleared whether or not the writing succeeded, so the next element starts from zero.
        d.parts.fill(0.0f);
        return st;
    };
    h.finish = [](bool values_written) {
        vtf_writer_state().current_run = true;
        std::int32_t st = 0;
        // If the values were written during the run, only the results blocks remain (mode 3). If
        // not, mode 0 writes the model and reads all element values back from the stored results.
        // The nonzero last argument asks for the completion message.
        TVVTFF(1, values_written ? 3 : 0, 1, 1, -1, st);
        vtf_writer_state().current_run = false;
        return st;
    };
    // Ends the output without writing results blocks; the status of the close is dropped because
    // this hook returns nothing.
    h.close = [] {
        (void)vtf_close();
        vtf_writer_state().current_run = false;
    };
    engine::bind_vtf_run_output(std::move(h));
}

}  // namespace fatigue_exports
