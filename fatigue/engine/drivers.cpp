// fatigue/engine/drivers.cpp
//
// TVFATC, TVHotspotCheck and TVMEMN. The per-point checks are pure functions of
// their inputs (element_check.hpp); the driver gathers the member data, runs the
// check, issues the check's recorded messages, stores the results through the
// results storage when the run saves them and enters the usage row.
#include "fatigue/engine/drivers.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "environment/library/thickness_correction.hpp"
#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/engine/dump_print.hpp"
#include "fatigue/engine/element_check.hpp"
#include "fatigue/engine/element_loop.hpp"
#include "fatigue/engine/hotspot_check.hpp"
#include "fatigue/engine/hotspot_points.hpp"
#include "fatigue/engine/ordered_loop.hpp"
#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/progress_report.hpp"
#include "fatigue/engine/response_moments.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "fatigue/engine/usage_factors.hpp"
#include "fatigue/engine/vtf_run_output.hpp"
#include "fatigue/engine/worst_values.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/member_data.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/work_arrays.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/datadef/data_definitions.hpp"
#include "fatigue/engine/thread_start.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/core/command_status.hpp"

namespace engine {
namespace {

// The threads of a stochastic run's loop that the memory of their products of matrices
// allows (thread_start.hpp): fewer than asked for are said; none refuses the run,
// before anything of it is checked.
std::int32_t loop_threads_with_memory(std::int32_t wanted) {
    const std::int32_t threads = threads_with_product_memory(wanted);
    const std::int64_t megabytes = (product_buffer_bytes() + (1 << 20) - 1) >> 20;
    if (threads == 0) {
        MSGPUT("The fatigue check cannot get the memory it needs: the linear-algebra library");
        MSGADD(1, "takes");
        MSGINT(1, static_cast<std::int32_t>(megabytes));
        MSGADD(1, "MB for the thread that checks, which the system did not give");
        MSGPUT("(its limit of memory, \"ulimit -v\", may be too low). Nothing of the run is kept.");
        MSGUSE(2);
    } else if (threads < wanted) {
        MSGPUT("The memory left holds the linear-algebra buffers of");
        MSGINT(1, megabytes);
        MSGADD(1, "MB of");
        MSGINT(1, threads);
        MSGADD(1, threads == 1 ? "thread:" : "threads:");
        MSGPUT("the fatigue check runs on");
        MSGINT(1, threads);
        MSGADD(1, "of the");
        MSGINT(1, wanted);
        MSGADD(1, "threads it would take.");
        MSGUSE(1);
    }
    return threads;
}

using namespace engine::fields;

TimeHistoryCheck& th_hook() {
    static TimeHistoryCheck h;
    return h;
}
StoredDump& stored_dump_hook() {
    static StoredDump h;
    return h;
}

std::string trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}
[[maybe_unused]] std::string padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}
std::string text_setting(std::string_view key, std::size_t n) {
    std::string s(n, ' ');
    HXGETC(key, s);
    return s;
}
float real_setting(std::string_view key) {
    float v = 0.0f;
    HXGERC(key, v);
    return v;
}
std::int32_t int_setting(std::string_view key) {
    std::int32_t v = 0;
    HXGEIC(key, v);
    return v;
}

storage::FieldHandles& mem_fields() {
    static storage::FieldHandles h{"MEM.NAM", "MEM.KFC", "MEM.TYP"};
    return h;
}

struct Worst {
    float damage = 0.0f, cycles = 0.0f;
    std::int32_t label = 1, position = 1;
    std::array<float, 3> weibull{};
};

// The worst position: the first strictly larger damage (a damage that is no number
// before all others); position 1 when all are equal.
Worst worst_position(const ElementCheckResult& r, std::span<const std::int32_t> labels) {
    Worst w;
    const auto n = r.positions.size();
    for (std::size_t p = 0; p < n; ++p) {
        const PositionResults& x = r.positions[p];
        if (worse_than(x.damage, w.damage)) {
            w.damage = x.damage;
            w.cycles = x.cycles;
            w.label = p < labels.size() ? labels[p] : static_cast<std::int32_t>(p + 1);
            w.position = static_cast<std::int32_t>(p + 1);
            w.weibull = {x.weibull[0], x.weibull[1], x.weibull[2]};
        }
    }
    bool differs = false;
    for (std::size_t p = 0; p < n; ++p) {
        const float d = r.positions[p].damage;
        if (w.damage != 0.0f && std::fabs(1.0f - d / w.damage) > 1e-7f) differs = true;
    }
    if (!differs && n > 0 && !std::isnan(w.damage)) {
        const PositionResults& x = r.positions[0];
        w.damage = x.damage;
        w.cycles = x.cycles;
        w.label = labels.empty() ? 1 : labels[0];
        w.position = 1;
        w.weibull = {x.weibull[0], x.weibull[1], x.weibull[2]};
    }
    return w;
}

// The run's objects of the checks, built from the run's environment.
struct RunObjects {
    std::unique_ptr<SpectralEnvironment> env;
    std::unique_ptr<PreparedSpectra> prepared;
    std::vector<float> dir_prob;
    std::vector<std::int32_t> dir_ref;
};

void prepare_run(RunObjects& o, ElementCheckRun& run, std::string_view kind) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    o.env = std::make_unique<SpectralEnvironment>(spectral_environment(env, fatigue::sea_state_tables(), s));
    o.prepared = std::make_unique<PreparedSpectra>(*o.env);
    o.dir_prob.assign(static_cast<std::size_t>(s.NWDIR), 0.0f);
    for (std::int32_t k = 1; k <= s.NWDIR; ++k) o.dir_prob[static_cast<std::size_t>(k - 1)] = env.DirProb(k);
    o.dir_ref.assign(env.DirResponseRef.values().begin(), env.DirResponseRef.values().end());
    run.spectra = o.prepared.get();
    run.transfer = {s.NWDIR, s.NFREQ, o.dir_prob, o.dir_ref};
    PointCheckSettings& ps = run.settings;
    ps.life = real_setting("FATIGUE LIFE");
    ps.rainflow = int_setting("RAINFLOW OPTION") != 0;
    ps.rainflow_time_step = real_setting("RAINFLOW TIME STEPS");
    ps.rainflow_steps = int_setting("RAINFLOW NOF STEPS");
    ps.rainflow_seed = int_setting("RAINFLOW SEED");
    ps.wide_band = s.WideBandCorrection != 0;
    ps.weibull = s.WBLOPT == 1;
    run.kind = std::string(kind);
    run.side = std::string(s.CHKSID.view());
    run.stress_scaling = real_setting("STRESS SCALING FACTOR");
    run.save_results = s.SAVRES;
    run.static_case = {s.StaticLoadCaseOn != 0, s.StaticLoadCase, s.StaticLoadFactor};
    run.static_reduction = s.StaticLoadCaseOn != 0 && s.StaticAddMethod == 0;
    run.factor_compression = s.ReductionLimitCompression;
    run.factor_tension = s.ReductionLimitTension;
}

// The end of a driver's loop. STOPPED: the loop ended on a shortage of database
// space, so that what was checked is no proof that every point has zero damage.
void completion(std::string_view kind, UsageMaxima& maxima, bool stopped) {
    MSGPUT(" ");
    MSGUSE(0);
    MSGPUT("Fatigue check completed - Sorting Results.......: Please Wait");
    MSGUSE(0);
    TVUSPR(kind, fatigue::run_state().CURREC, maxima, stopped);
    // The VTF output ends after the highest usage factors, before the dump.
    if (RunOutputFiles* files = current_run_outputs()) files->vtf_end();
    // The dump of a run that saves its results is written from its stored results,
    // for all its points; without saved results the points were dumped as they were
    // checked, and their files are complete now. A dump that fails leaves the run and
    // its results as they are, but the run command is marked failed.
    fatigue::RunStateCommon& s = fatigue::run_state();
    if (s.DumpRequested) {
        if (s.SAVRES) {
            if (!s.DumpDialogSelection && stored_dump_hook() && !stored_dump_hook()()) {
                MSGPUT("The dump print of run " + trim(text_setting("RUN NAME", 8)) +
                       " at its end failed; the run and its results are kept.");
                MSGUSE(1);
                toolkit::mark_command_failure();
            }
        } else {
            if (RunOutputFiles* files = current_run_outputs()) files->close();
            MSGPUT(" ");
            MSGPUT("Dump print of fatigue results for run");
            MSGADD(1, trim(text_setting("RUN NAME", 8)));
            MSGADD(1, "completed");
            MSGUSE(0);
        }
        s.DumpRequested = false;
    }
}

}  // namespace

// The member set-up of both drivers; status 0 or the failing routine's.
std::int32_t member_setup(std::int32_t member, std::string_view name, std::int32_t npos, std::int32_t element_kind,
                          std::int32_t element_number, std::string_view t_curve, MemberSetup& m) {
    fatigue::CurrentMemberData& cm = fatigue::current_member_data();
    const std::int32_t n = std::max(npos, 1);
    std::vector<float> pro(static_cast<std::size_t>(fatigue::kMaxMaterialValues) * static_cast<std::size_t>(n), 0.0f);
    std::int32_t count = fatigue::kMaxMaterialValues, status = 0;
    TVTMRM("MAT", member, name, n, std::span<const float>(cm.position.data(), static_cast<std::size_t>(n)), count, pro,
           status);
    if (status != 0) return status;
    std::string names(static_cast<std::size_t>(n) * 16, ' ');
    m.sn.assign(static_cast<std::size_t>(n) * 10, 0.0f);
    m.thickness.assign(static_cast<std::size_t>(n) * 3, 0.0f);
    std::int32_t pc = 10;
    TVResolveSNCurve(member, n, pro, pc, names, 16, m.sn, m.thickness, status);
    if (status != 0) return status;
    m.sn_name = names.substr(0, 16);
    // K-factors of the member, else the shell values of "SHELL SCF".
    storage::FieldHandles& h = mem_fields();
    h.ensure();
    std::vector<float> kfc = get_reals(h.table(), member, h.field(1), 3);
    if (kfc.size() < 3 || (kfc[0] <= 0.0f && kfc[1] <= 0.0f && kfc[2] <= 0.0f)) {
        std::vector<float> scf(24, 0.0f);
        std::int32_t got = 0, more = 0;
        HXGERA("SHELL SCF", 24, 1, got, scf, more);
        kfc = {scf[6], scf[12], scf[18]};
    }
    m.k = {kfc[0], kfc[1], kfc[2]};
    fatigue::RunStateCommon& s = fatigue::run_state();
    (void)s;
    // The thickness exponent of the tubular-joint T curve.
    if (m.sn_name.substr(0, 9) == t_curve && (m.k[0] > 10.0f || m.k[1] > 10.0f || m.k[2] > 10.0f))
        for (std::int32_t p = 0; p < n; ++p) m.thickness[static_cast<std::size_t>(3 * p + 2)] = 0.3f;
    const float unit = real_setting("UNIT LEN FACTOR");
    m.fact.assign(static_cast<std::size_t>(n), 1.0f);
    if (element_kind == 2) {
        std::array<float, 10> t{};
        float mean = 0.0f;
        TVELTH2(element_number, t, mean, status);
        if (status != 0) return status;
        for (std::int32_t p = 0; p < n; ++p) {
            std::array<float, 3> thi{m.thickness[static_cast<std::size_t>(3 * p)],
                                     m.thickness[static_cast<std::size_t>(3 * p + 1)],
                                     m.thickness[static_cast<std::size_t>(3 * p + 2)]};
            if (p < 10 && fatigue::run_state().THKCRV[static_cast<std::size_t>(p)]) {
                thi[0] *= unit;
                thi[1] *= unit;
            }
            float f = 1.0f;
            std::int32_t warn = 0;
            QVTHCF(thi, p < 10 ? t[static_cast<std::size_t>(p)] : t[0], f, warn);
            if (warn < 0) return warn;
            m.fact[static_cast<std::size_t>(p)] = f;
        }
    }
    return 0;
}


void bind_time_history_check(TimeHistoryCheck check) { th_hook() = std::move(check); }
void bind_stored_dump(StoredDump dump) { stored_dump_hook() = std::move(dump); }

std::int32_t member_element_number(std::int32_t member, std::string_view name, std::int32_t& status) {
    static storage::FieldHandles h{"MEM.CON"};
    h.ensure();
    const std::vector<std::int32_t> con = get_ints(h.table(), member, h.field(0), 3);
    const std::int32_t internal = con.empty() ? 0 : con.front();
    const std::int32_t number = fatigue::external_element_number(internal, status);
    if (status != 0) {
        MSGPUT("The element of member $$$$$$$$ (internal number $$$$$$$$)");
        MSITXT(trim(name));
        MSIINT(internal);
        MSGPUT("is not on the results file: the member cannot be checked.");
        MSGUSE(2);
    }
    return number;
}
const TimeHistoryCheck& time_history_check() { return th_hook(); }

}  // namespace engine

std::string TVMEMN(std::int32_t member) {
    storage::FieldHandles& h = engine::mem_fields();
    h.ensure();
    return engine::fields::get_text(h.table(), member, h.field(0), 8);
}

engine::DriverOutcome TVFATC() {
    using namespace engine;
    DriverOutcome out;
    fatigue::RunStateCommon& s = fatigue::run_state();
    const std::string kind = text_setting("FATIGUE CHECK POINTS", 15);
    const std::string check = text_setting("FATIGUE CHECK", 20);
    const bool stochastic = trim(check) == "STOCHASTIC";
    std::int32_t status = 0;
    TimeHistoryBranch time_history;
    if (!stochastic && (status = time_history.start()) != 0) {
        out.status = status;
        return out;
    }
    TVALL1(std::max(int_setting("EXCEEDENCE LEVELS"), 1), status);
    if (status != 0) {
        out.status = status;
        return out;
    }
    s.PRGMOD.assign("ANA");
    const std::int32_t so_far = int_setting("ELEMENTS SO FAR");

    // The run's members.
    const std::vector<std::int32_t> members = current_run_members();
    out.total = static_cast<std::int32_t>(members.size());

    RunObjects objects;
    ElementCheckRun run;
    if (stochastic) prepare_run(objects, run, kind);
    if (stochastic) bind_dump_output(run);
    RunOutputFiles* files = current_run_outputs();
    if (stochastic && files != nullptr) files->vtf_begin(run, kind);
    std::int32_t vtf_index = 0;
    const ResultsKey base{s.CURREC, 0, 0};
    std::int32_t store_status = 0;
    ResultsKey key = base;
    run.outputs.store = [&](const ElementCheckResult& r) {
        store_status = TVDSPG_PUT(key, r);
        if (store_status == 0) store_status = TVDSLT_PUT(key, r, 0);
        if (store_status != 0) delete_point_results(key);
        return store_status;
    };
    UsageMaxima maxima;
    std::int32_t progress = 0;
    processed_count() = 0;
    // The element loop: the set-up and the reading in file order, the checks on the
    // loop's threads, and the rest in element order (element_loop.hpp).
    ElementLoopSteps steps;
    steps.set_up = [&](ElementJob& job) {
        const std::int32_t m = job.member;
        s.CURREC = base.run;
        const std::string name = TVMEMN(m);
        std::int32_t nsp = 0, type = 0;
        std::array<std::int32_t, 10> per_point{};
        TVMemberInfo(m, nsp, type, per_point);
        std::int32_t number_status = 0;
        const std::int32_t number = member_element_number(m, name, number_status);
        job.number = number;
        if (number_status != 0) {
            job.setup_status = number_status;
            return true;
        }
        std::int32_t element_kind = 0, dst = 0;
        DDTYPI(type, element_kind, dst);
        MemberSetup setup;
        // The check-point layout of the member type.
        std::int32_t code = 2, total = 0, npos = 0;
        std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
        TVCheckPointLayout(kind, type, code, s.CHKSID.view(), total, npos, indices);
        npos = std::clamp(npos, 1, 8);
        job.setup_status = member_setup(m, name, npos, element_kind, number, "ZRV2010_T", setup);
        if (job.setup_status != 0) return true;
        s.NPOS = npos;
        job.npos = npos;
        job.points.assign(indices.begin(), indices.end());
        job.sn = std::move(setup.sn);
        job.fact = std::move(setup.fact);
        ElementUnderCheck& el = job.element;
        el.member_type = type;
        el.element = per_point[0] > 0 ? per_point[0] : 1;
        el.member_record = m;
        el.member_name = name;
        el.element_kind = element_kind;
        el.sn_name = setup.sn_name;
        el.sn = job.sn;
        el.fact = job.fact;
        el.k_factors = setup.k;
        return true;
    };
    steps.before = [&](ElementJob& job) {
        s.CURREC = base.run;
        // Capacity beyond the safe count of the estimate.
        if (s.SAVRES && processed_count() >= safe_element_count()) {
            std::int32_t cst = 0;
            TVCAPC("run", cst);
            if (cst > 0) return false;
        }
        key = ResultsKey{base.run, job.member, job.number};
        store_status = 0;
        ++processed_count();
        if (stochastic) set_dump_point({false, trim(job.element.member_name), job.number, 1});
        return true;
    };
    steps.element_of = [](std::int32_t m) {
        std::int32_t nsp = 0, type = 0;
        std::array<std::int32_t, 10> per_point{};
        TVMemberInfo(m, nsp, type, per_point);
        return per_point[0] > 0 ? per_point[0] : 1;
    };
    if (!stochastic)
        steps.serial_check = [&](ElementJob& job, ElementCheckResult& result) {
            return time_history.check(job.element, job.number, kind, job.npos, job.points, result);
        };
    steps.after = [&](ElementJob& job, const ElementCheckResult& result, std::int32_t status) {
        if (status != 0) {
            // A shortage of space in the results directories (a capacity check or a
            // failed record creation) ends the loop; the run keeps what it stored,
            // and the element whose results did not fit is not counted as done.
            if (store_status == 0) return ElementStep::kFail;
            --processed_count();
            return ElementStep::kCapacityStop;
        }
        const std::int32_t type = job.element.member_type;
        // Position labels.
        std::vector<std::int32_t> labels(result.points.begin(), result.points.begin() + std::min<std::size_t>(8, static_cast<std::size_t>(std::max(result.ncp, 0))));
        if (!labels.empty()) {
            if (trim(kind).find("CENT-") != std::string::npos) {
                labels[0] = 3;
                if (labels.size() > 1) labels[1] = type == 24 ? 8 : (type == 25 ? 7 : labels[1]);
            }
            if (trim(s.CHKSID.view()) == "TOP") labels[0] = type == 24 ? 8 : (type == 25 ? 7 : labels[0]);
        }
        const Worst w = worst_position(result, labels);
        UsageRow row;
        row.member = job.element.member_name;
        row.usage = w.damage;
        row.cycles = w.cycles;
        row.position = w.label;
        row.weibull = w.weibull;
        row.check_points = kind;
        row.surface = result.result_point_code;
        row.run = base.run;
        row.sn_curve = job.element.sn_name;
        row.k_factors = job.element.k_factors;
        for (std::size_t p = 0; p < 10 && p < job.fact.size(); ++p) row.thickness[p] = job.fact[p];
        row.type_category = job.element.element_kind;
        row.sea_usage = result.worst.damage;
        row.sea_cycles = result.worst.cycles;
        row.sea_state = result.worst.sea_state;
        row.sea_position = result.worst.position;
        if (!usage_row_finite(row, element_object(job.element.member_name, job.element.element)))
            return ElementStep::kFail;
        if (const std::int32_t ust = TVUSET(row, maxima); ust != 0) {
            --processed_count();
            return ElementStep::kCapacityStop;
        }
        ++out.done;
        ++vtf_index;
        if (files != nullptr && files->vtf_in_loop()) {
            VtfElementValues v;
            v.member = job.member;
            v.index = vtf_index;
            v.result = &result;
            v.thickness_factors = job.fact;
            v.k_factors = job.element.k_factors;
            StoredComponent component;
            if (fatigue::is_on(s.vtf.longTermResponse) && vtf_component_copy(result, s, component)) v.component = &component;
            files->vtf_element(v);
        }
        if (so_far >= 10) {
            ++progress;
            TVProgressReport(1, progress, so_far);
        }
        return ElementStep::kNext;
    };
    const std::int32_t threads = stochastic ? loop_threads_with_memory(element_loop_threads()) : 1;
    if (threads == 0) {
        out.status = 1;
        return out;
    }
    const ElementLoopEnd end = run_element_loop(members, run, s, steps, threads);
    out.capacity_stop = end.capacity_stop;
    if (end.status != 0) {
        out.status = end.status;
        return out;
    }
    if (end.interrupted) {
        // An interrupted run is not a run of its elements: it fails, and nothing of it stays.
        MSGPUT("The fatigue check was interrupted after");
        MSGINT(1, out.done);
        MSGADD(1, "of");
        MSGINT(1, out.total);
        MSGADD(1, "elements.");
        MSGUSE(2);
        out.status = 1;
        return out;
    }
    if (!stochastic && !out.capacity_stop) time_history.finish();
    s.CURREC = base.run;
    s.PRGMOD.assign("POS");
    completion("MEMBER", maxima, out.capacity_stop);
    out.vtf_failed = files != nullptr && files->vtf_failed();
    return out;
}

namespace engine {
namespace {

// One read-out point of a hot spot as the reader gathers it, and what its check and
// commit give.
struct HotspotReadOut {
    std::int32_t member = -1, kind = 0;
    bool enabled = false;                  // its element type is checked
    std::int32_t number_status = 0;        // the element number could not be had
    std::int32_t setup_status = 0;         // the member set-up failed
    HeldMessages before_capacity, after_capacity;  // the reader's messages, each side of the capacity check
    HeldMessages extract_held;             // the messages of the stress extraction the reader left
    std::int32_t number = 0, element_kind = 0;
    std::string member_name;
    MemberSetup setup;
    HotspotPoint point;                    // point.sn points into setup.sn
    HotspotReading reading;
    ReaderState after;                     // the run state after its reading
    ElementCheckResult result;
    MessageList messages;
    std::int32_t status = 0;               // the check's
    bool checked = false;
    bool read = false;                     // walked and set up: its reading is due
};

// One hot spot (or the end of the walk, or a hot spot with a missing element) on its
// way from the reader to the committer.
struct HotspotJob : OrderedJob {
    enum class Kind { kHotspot, kMissing, kEnd } kind = Kind::kHotspot;
    std::int32_t end_status = 0;           // kEnd: the walk's status
    std::int32_t this_hot = 0, count = 0;
    std::string name;                      // the hot spot's name (15 characters)
    std::string missing_message;           // kMissing
    std::vector<HotspotReadOut> points;
    SpectralFlags flags_start, flags_end;  // the warning state the worker's check began and ended with
    HotspotPasses passes;                  // the passes' state after a worker's check
};

struct HotspotWorker {
    explicit HotspotWorker(const HotspotCheckRun& master) : run(master) {}
    HotspotCheckRun run;
};

bool same_warnings(const SpectralFlags& a, const SpectralFlags& b) {
    return a.warned_forward_speed == b.warned_forward_speed && a.negative_warning_printed == b.negative_warning_printed;
}

// The checks of a hot spot's read-out points in order, from the passes' state in run,
// each after the stress extraction its reader left. On a worker, the messages of the
// worker's message module are held in worker_held; they are moved to the point's.
void check_hotspot_points(HotspotJob& job, HotspotCheckRun& run, const fatigue::RunStateCommon& s,
                          HeldMessages* worker_held) {
    for (HotspotReadOut& p : job.points) {
        if (!p.enabled) continue;
        if (p.number_status != 0 || p.setup_status != 0) break;
        if (p.reading.deferred.pending) {
            // A numerical error fails the read-out point, as in its reading.
            const auto complete = [&] {
                if (trap_numerical_errors(p.reading.messages, "hot spot " + std::string(services::trim_white(p.point.hotspot_name)),
                                          [&] {
                                              complete_hotspot_reading(p.point, p.reading);
                                              return p.reading.status;
                                          }) != 0)
                    p.reading.status = 1;
            };
            if (worker_held != nullptr) {
                complete();
                worker_held->move_into(p.extract_held);
            } else {
                HoldMessages hold(&p.extract_held);
                complete();
            }
        }
        p.result = ElementCheckResult{};
        p.messages.clear();
        p.status = trap_numerical_errors(p.messages, "hot spot " + std::string(services::trim_white(p.point.hotspot_name)),
                                         [&] { return check_hotspot_point(p.point, p.reading, run, s, p.result, p.messages); });
        p.checked = true;
        if (p.status != 0) break;
        if (run.base.save_results) build_point_records(p.result, s, p.result.saved);
    }
}

// A hot-spot run: the walk, the member data and the reading of each hot spot in the
// walk's order (reader); the checks of a hot spot's read-out points together (a
// worker, or the committer); the capacity checks, outputs, messages and usage rows
// in the walk's order (committer). A hot spot whose three read-out points come in
// the order t/2, 3t/2, hot spot and are all checked is checked apart, from a fresh
// passes' state, since its passes hand on only what it makes itself; any other is
// checked by the committer from the state the hot spot before it left. The warning
// state of the checks is that of the one-thread run: a hot spot checked from an
// outdated one whose check changed it is checked again.
//
// The reader's, the committer's and the shared state are the members; the steps
// of the ordered loop (ordered_loop.hpp) are the methods read, check and commit.
// check runs on the workers and reads nothing but the job, its worker, the fresh
// passes' state and the run state.
class HotspotRun {
public:
    HotspotRun() = default;
    HotspotRun(const HotspotRun&) = delete;
    HotspotRun& operator=(const HotspotRun&) = delete;

    DriverOutcome run() {
        kind_ = text_setting("FATIGUE CHECK POINTS", 15);
        std::int32_t status = 0;
        TVALL1(std::max(int_setting("EXCEEDENCE LEVELS"), 1), status);
        if (status != 0) {
            out_.status = status;
            return out_;
        }
        read_enabled_types();
        prepare();
        OrderedLoopSteps<HotspotJob, HotspotWorker> steps;
        steps.read = [this](HotspotJob& job) { return read(job); };
        steps.check = [this](HotspotJob& job, HotspotWorker& w) { check(job, w); };
        steps.commit = [this](HotspotJob& job) { return commit(job); };
        threads_ = loop_threads_with_memory(element_loop_threads());
        if (threads_ == 0) {
            out_.status = 1;
            return out_;
        }
        previous_records_ = run_.base.records;
        run_.base.records = &records_;
        if (threads_ > 1)
            for (std::int32_t i = 0; i < threads_; ++i) workers_.push_back(std::make_unique<HotspotWorker>(run_));
        struct Restore {
            ElementCheckRun& run;
            const StressRecordStore* records;
            ~Restore() { run.records = records; }
        } restore{run_.base, previous_records_};
        const auto loop_start = std::chrono::steady_clock::now();
        const OrderedLoopEnd end =
            run_ordered_loop(workers_, steps, threads_ > 1 ? 2 * static_cast<std::size_t>(threads_) : 1);
        record_times(loop_start);
        if (failed_) return out_;
        if (end.interrupted) {
            // An interrupted run is not a run of its hot spots: it fails, and nothing of it stays.
            MSGPUT("The fatigue check was interrupted after");
            MSGINT(1, static_cast<std::int32_t>(handled_.size()));
            MSGADD(1, "hot spots.");
            MSGUSE(2);
            out_.status = 1;
            return out_;
        }
        finish();
        return out_;
    }

private:
    struct ReadOutKind {
        std::int32_t member = -1, kind = 0;
    };
    // The hot spots walked ahead, and the stress records of their read-out points
    // read ahead result case by result case (the records of one case lie together in
    // the file): the same batches on any number of threads. With workers the next
    // batch is walked a few hot spots at a time while the hot spots of the one before
    // are read and checked, and its records are read by a reader thread once it is
    // complete.
    static constexpr std::size_t kWalkAhead = 64;
    static constexpr std::size_t kWalkedPerRead = 2;
    using Walked = std::deque<std::unique_ptr<HotspotJob>>;
    using Uses = std::unordered_map<std::int32_t, std::int32_t>;  // read-out points of the batch still to read each element

    // --- Set-up ---------------------------------------------------------------
    // The element types to check; without the setting every type is checked.
    void read_enabled_types() {
        std::int32_t got = 0, more = 0;
        for (std::int32_t t = 0; t < 200; ++t) enabled_[static_cast<std::size_t>(t)] = t + 1;
        HXGEIA("TARVIK ELEMENTS", 200, 1, got, enabled_, more);
        if (got <= 0)
            for (std::int32_t t = 0; t < 200; ++t) enabled_[static_cast<std::size_t>(t)] = t + 1;
    }

    // The run state, the message fields of the run, the run's objects and their
    // results storage.
    void prepare() {
        s_.RDOKND = 1;
        s_.PRGMOD.assign("ANA");
        QVMSEN();
        std::int32_t first = 0;
        QVMSBG(" ", first);
        {
            std::int32_t k = 0, st = 0, fhot = 0;
            RQFNAM("RUN.MSG", rt_, fmsg_, k, st);
            RQFNAM("RUN.HOT", rt_, fhot, k, st);
        }
        coord_ref_system_ = text_setting("COORD REF SYSTEM", 72);
        prepare_run(objects_, run_.base, kind_);
        run_.base.settings.element_check = false;
        bind_dump_output(run_.base);
        run_record_ = s_.CURREC;
        key_ = ResultsKey{run_record_, 0, 0};
        run_.base.outputs.store = [this](const ElementCheckResult& r) {
            store_status_ = TVDSPG_PUT(key_, r);
            if (store_status_ == 0) store_status_ = TVDSLT_PUT(key_, r, 0);
            if (store_status_ != 0) delete_point_results(key_);
            return store_status_;
        };
        processed_count() = 0;
        wnl_hotspot_ = run_.wnl_hotspot;
        fresh_ = hotspot_passes(run_);
        carried_ = fresh_;
        committed_ = run_.base.flags;
    }

    // --- The reader: the walk -------------------------------------------------
    // The walk and the member data of one hot spot (its reading comes later).
    void walk(HotspotJob& job) {
        job.parallel = false;
        // Each hot spot's three read-out points are looked at before the first is checked.
        std::array<ReadOutKind, 3> points{};
        bool missing = false;
        std::int32_t this_hot = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            std::int32_t st = 0;
            TVNXHP(memrec_, name_, hotrec_, count_, st, &hotspot_walk_);
            if (st < 0) {
                job.kind = HotspotJob::Kind::kEnd;
                job.end_status = st == -1 && i == 0 && count_ == 0 ? 0 : st;
                walk_done_ = true;
                return;
            }
            if (memrec_ == -1 && hotrec_ == -1) {
                job.kind = HotspotJob::Kind::kEnd;
                walk_done_ = true;
                return;
            }
            this_hot = hotrec_;
            points[i] = {memrec_, s_.RDOKND};
            if (st == 1) {
                missing = true;
                memrec_ = 0;  // go on with the walk, not a new pass
            }
        }
        job.this_hot = this_hot;
        job.count = count_;
        job.name = name_;
        if (missing) return note_missing(job, points);
        job.points.reserve(3);
        bool whole = true;  // every read-out point read and nothing failed
        for (const ReadOutKind& r : points) {
            HotspotReadOut& p = job.points.emplace_back();
            p.member = r.member;
            p.kind = r.kind;
            switch (set_up_point(p, this_hot)) {
                case PointSetUp::kPassedOver:
                    whole = false;
                    break;
                case PointSetUp::kFailed:
                    return;
                case PointSetUp::kRead:
                    break;
            }
        }
        job.parallel = whole && job.points.size() == 3 && job.points[0].kind == 2 && job.points[1].kind == 3 &&
                       job.points[2].kind == 1;
    }

    // A hot spot with a missing element: which one, from the hot spot's element fields.
    void note_missing(HotspotJob& job, const std::array<ReadOutKind, 3>& points) const {
        std::string missing_element;
        std::string msg = "Hotspot " + trim(name_) + ": element";
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        for (std::size_t i = 0; i < 3 && missing_element.empty(); ++i) {
            if (points[i].member > 0) continue;
            const char* fields[] = {"HOT.ELI", "HOT.ELJ", "HOT.ELH"};
            RQFNAM(fields[i], t, f, k, st);
            if (st == 0) missing_element = trim(get_text(t, job.this_hot, f, 15));
        }
        job.kind = HotspotJob::Kind::kMissing;
        job.missing_message = msg + " " + missing_element + " is not in the model; hotspot not checked.";
    }

    enum class PointSetUp { kRead, kPassedOver, kFailed };

    // The member data of a read-out point: passed over when its element type is not
    // checked; a failure ends the walk (nothing after it is read).
    PointSetUp set_up_point(HotspotReadOut& p, std::int32_t this_hot) {
        const std::int32_t m = p.member;
        s_.RDOKND = p.kind;
        storage::FieldHandles& h = mem_fields();
        h.ensure();
        const std::int32_t type = get_int(h.table(), m, h.field(2));
        if (type < 1 || type > 200 || enabled_[static_cast<std::size_t>(type - 1)] != type) {
            p.after = ReaderState::of(s_);
            return PointSetUp::kPassedOver;
        }
        p.enabled = true;
        {
            HoldMessages hold(&p.before_capacity);
            p.member_name = TVMEMN(m);
            std::int32_t nsp = 0, mtype = 0;
            std::array<std::int32_t, 10> per_point{};
            TVMemberInfo(m, nsp, mtype, per_point);
            p.number = member_element_number(m, p.member_name, p.number_status);
            if (p.number_status == 0) {
                std::int32_t dst = 0;
                DDTYPI(type, p.element_kind, dst);
                s_.NPOS = 1;
            }
            p.point.element = per_point[0] > 0 ? per_point[0] : 1;
        }
        if (p.number_status != 0) {
            // The run fails here: nothing after it is read.
            p.after = ReaderState::of(s_);
            walk_done_ = true;
            return PointSetUp::kFailed;
        }
        HoldMessages hold(&p.after_capacity);
        // The T-curve rule fires for the library's curves and for user curves of
        // the other name.
        p.setup_status = member_setup(m, p.member_name, 1, p.element_kind, p.number, "ZRV2010_T", p.setup);
        if (p.setup_status == 0 && p.setup.sn_name.substr(0, 9) == "ZRV2020_T")
            p.setup_status = member_setup(m, p.member_name, 1, p.element_kind, p.number, "ZRV2020_T", p.setup);
        if (p.setup_status != 0) {
            p.after = ReaderState::of(s_);
            walk_done_ = true;
            return PointSetUp::kFailed;
        }
        HotspotPoint& point = p.point;
        point.member_type = type;
        point.member_name = p.member_name;
        point.hotspot_record = this_hot;
        point.hotspot_name = name_;
        point.element_kind = p.element_kind;
        point.kind = p.kind;
        point.transformation = hotspot_transformation(this_hot, type, coord_ref_system_);
        point.sn_name = p.setup.sn_name;
        point.sn = std::span<const float>(p.setup.sn.data(), 10);
        point.fact = p.setup.fact.empty() ? 1.0f : p.setup.fact[0];
        point.k_factors = p.setup.k;
        p.after = ReaderState::of(s_);
        p.read = true;
        return PointSetUp::kRead;
    }

    // Walks up to `count` more hot spots of the next batch, and asks for their
    // elements' records once the batch is complete (or the walk has ended).
    void walk_ahead(std::size_t count) {
        if (!records_started_) {
            records_.start(run_.base.transfer, run_.base.cases, threads_ > 1 ? 1 : 0);
            records_started_ = true;
        }
        for (std::size_t n = 0; n < count && !walk_done_ && walked_ahead_.size() < kWalkAhead; ++n) {
            auto next = std::make_unique<HotspotJob>();
            walk(*next);
            for (const HotspotReadOut& p : next->points)
                if (p.read && p.kind != 1) {
                    next_elements_.push_back(p.point.element);
                    ++next_uses_[p.point.element];
                }
            walked_ahead_.push_back(std::move(next));
        }
        if (!next_requested_ && (walk_done_ || walked_ahead_.size() >= kWalkAhead)) {
            records_.request(std::move(next_elements_));
            next_elements_.clear();
            next_requested_ = true;
        }
    }

    // The batch walked ahead becomes the batch in use, its records taken.
    void take_walked_batch() {
        walk_ahead(kWalkAhead);
        {
            // A record that cannot be read is read again, and reported, by its
            // read-out point's own reading: what the library says now is dropped.
            HeldMessages dropped;
            HoldMessages hold(&dropped);
            records_.take();
        }
        walked_.swap(walked_ahead_);
        ahead_uses_ = std::move(next_uses_);
        next_uses_.clear();
        next_requested_ = false;
    }

    // --- The reader: the reading ----------------------------------------------
    // The next hot spot walked, with the readings of its read-out points; false
    // when none is left.
    bool read(HotspotJob& job) {
        if (walked_.empty()) {
            if (walked_ahead_.empty() && walk_done_) return false;
            take_walked_batch();
        } else if (threads_ > 1) {
            walk_ahead(kWalkedPerRead);
        }
        HotspotJob& w = *walked_.front();
        job.kind = w.kind;
        job.end_status = w.end_status;
        job.this_hot = w.this_hot;
        job.count = w.count;
        job.name = std::move(w.name);
        job.missing_message = std::move(w.missing_message);
        job.points = std::move(w.points);
        job.parallel = w.parallel;
        walked_.pop_front();
        read_points(job);
        forget_records(job);
        job.flags_start = committed_;
        return true;
    }

    void read_points(HotspotJob& job) {
        for (HotspotReadOut& p : job.points) {
            if (!p.read) continue;
            HoldMessages hold(&p.after_capacity);
            const std::array<bool, 10> thickness = p.after.THKCRV;
            // A numerical error fails the read-out point instead of stopping the program.
            const std::int32_t read_status = trap_numerical_errors(
                p.reading.messages, "hot spot " + std::string(services::trim_white(p.point.hotspot_name)),
                [&] { return read_hotspot_point(p.point, run_, s_, wnl_hotspot_, p.reading, threads_ > 1); });
            if (read_status != 0) p.reading.status = 1;
            if (read_status != 0) {
                // Its check fails: nothing after it counts (the walk ahead is dropped,
                // and the records asked for it are never taken).
                job.parallel = false;
                walk_done_ = true;
                walked_.clear();
                walked_ahead_.clear();
                next_elements_.clear();
            }
            p.after = ReaderState::of(s_);
            p.after.THKCRV = thickness;
            if (walk_done_ && walked_.empty() && p.reading.status != 0) break;
        }
    }

    // An element's records are forgotten after the last read-out point of the
    // batch that reads them.
    void forget_records(const HotspotJob& job) {
        for (const HotspotReadOut& p : job.points)
            if (p.read && p.kind != 1)
                if (const auto at = ahead_uses_.find(p.point.element); at != ahead_uses_.end() && --at->second <= 0) {
                    records_.drop(p.point.element);
                    ahead_uses_.erase(at);
                }
    }

    // --- A worker -------------------------------------------------------------
    void check(HotspotJob& job, HotspotWorker& w) const {
        put_hotspot_passes(fresh_, w.run);
        w.run.base.flags = job.flags_start;
        check_hotspot_points(job, w.run, s_, &job.worker_messages);
        job.flags_end = w.run.base.flags;
        job.passes = hotspot_passes(w.run);
    }

    // --- The committer --------------------------------------------------------
    // Commits a hot spot; false when the loop ends with it.
    bool commit(HotspotJob& job) {
        if (job.kind == HotspotJob::Kind::kEnd) {
            out_.status = job.end_status;
            return false;
        }
        if (job.kind == HotspotJob::Kind::kMissing) {
            commit_missing(job);
            return true;
        }
        commit_check(job);
        for (HotspotReadOut& p : job.points) {
            const PointEnd end = commit_point(job, p);
            if (end == PointEnd::kFail) return false;
            if (end == PointEnd::kStop) break;
        }
        if (!stop_ || out_.capacity_stop) handled_.push_back(job.this_hot);
        return !stop_;
    }

    // The message of a hot spot with a missing element, also kept with the run.
    void commit_missing(const HotspotJob& job) const {
        MSGPUT(job.missing_message);
        MSGUSE(1);
        if (rt_ > 0 && fmsg_ > 0) {
            std::string text = job.missing_message.substr(0, 60);
            text.resize(60, ' ');
            std::int32_t one = 1;
            DEDYAC(storage::JAPP, rt_, run_record_, fmsg_, 1, one, storage::TextArray{text, 60});
        }
    }

    // A hot spot checked apart from an outdated warning state that its check
    // changed is checked again here; one not checked apart is checked here from the
    // state the hot spot before it left. The warning and passes' states move on.
    void commit_check(HotspotJob& job) {
        const bool stale =
            job.checked && !same_warnings(job.flags_start, job.flags_end) && !same_warnings(job.flags_start, committed_);
        if (!job.checked || stale) {
            put_hotspot_passes(job.checked ? fresh_ : carried_, run_);
            run_.base.flags = committed_;
            check_hotspot_points(job, run_, s_, nullptr);
            job.flags_end = run_.base.flags;
            job.passes = hotspot_passes(run_);
        }
        committed_.warned_forward_speed = committed_.warned_forward_speed || job.flags_end.warned_forward_speed;
        committed_.negative_warning_printed =
            committed_.negative_warning_printed || job.flags_end.negative_warning_printed;
        carried_ = job.passes;
        job.worker_messages.replay();
    }

    enum class PointEnd { kNext, kStop, kFail };
    PointEnd capacity_stop() {
        out_.capacity_stop = true;
        stop_ = true;
        return PointEnd::kStop;
    }
    PointEnd fail(std::int32_t status) {
        out_.status = status;
        failed_ = true;
        return PointEnd::kFail;
    }

    // The capacity check, outputs, messages and usage row of a read-out point.
    PointEnd commit_point(const HotspotJob& job, HotspotReadOut& p) {
        p.after.put(s_);
        if (!p.enabled) return PointEnd::kNext;
        p.before_capacity.replay();
        if (p.number_status != 0) return fail(p.number_status);
        if (s_.SAVRES && processed_count() >= safe_element_count()) {
            std::int32_t cst = 0;
            TVCAPC("run", cst);
            if (cst > 0) return capacity_stop();
        }
        p.after_capacity.replay();
        p.extract_held.replay();
        if (p.setup_status != 0) return fail(p.setup_status);
        key_ = ResultsKey{run_record_, job.this_hot, p.kind};
        store_status_ = 0;
        ++processed_count();
        set_dump_point({true, job.name, p.number, p.kind});
        std::int32_t status = p.status;
        if (status == 0) status = hotspot_point_outputs(p.point, run_, p.result);
        p.reading.messages.issue();
        p.messages.issue();
        if (status != 0) {
            if (store_status_ != 0) {
                // The read-out point whose results did not fit is not counted as done.
                --processed_count();
                return capacity_stop();
            }
            return fail(status);
        }
        const UsageRow row = usage_row(job, p);
        if (!usage_row_finite(row, "hot spot " + trim(job.name))) return fail(1);
        if (TVUSET(row, maxima_) != 0) {
            --processed_count();
            return capacity_stop();
        }
        ++out_.done;
        return PointEnd::kNext;
    }

    UsageRow usage_row(const HotspotJob& job, const HotspotReadOut& p) const {
        const ElementCheckResult& result = p.result;
        const Worst w = worst_position(result, {});
        UsageRow row;
        row.member = p.member_name;
        row.usage = w.damage;
        row.cycles = w.cycles;
        row.position = 1;
        row.weibull = w.weibull;
        row.check_points = kind_;
        row.surface = result.result_point_code;
        row.run = run_record_;
        row.sn_curve = p.setup.sn_name;
        row.k_factors = p.setup.k;
        row.thickness[0] = p.point.fact;
        row.hotspot = job.this_hot;
        row.point_number = job.count;
        row.point_kind = p.kind;
        row.type_category = p.element_kind;
        row.sea_usage = result.worst.damage;
        row.sea_cycles = result.worst.cycles;
        row.sea_state = result.worst.sea_state;
        row.sea_position = 1;
        return row;
    }

    // --- The end --------------------------------------------------------------
    void record_times(std::chrono::steady_clock::time_point loop_start) const {
        ElementLoopTimes& t = element_loop_times();
        t.hotspot_wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - loop_start).count();
        const StressRecordStore::Counts c = records_.counts();
        t.records += c.bulk + c.keyed;
        t.keyed_records += c.keyed;
        t.bulk_reading += c.bulk_seconds;
    }

    // The run's list of hot spots, its counts and the completion messages.
    void finish() {
        QVMSEN();
        s_.CURREC = run_record_;
        s_.PRGMOD.assign("POS");
        if (!handled_.empty()) TVRUNT("HOT", run_record_, static_cast<std::int32_t>(handled_.size()), handled_);
        s_.NRUNHS = out_.done;
        {
            std::int32_t t = 0, f = 0, k = 0, st = 0, n = 0;
            RQFNAM("HOT.NME", t, f, k, st);
            if (st == 0) RQNREC(t, n);
            out_.total = n;
        }
        completion("HOTSPOTS", maxima_, out_.capacity_stop);
    }

    // --- Members --------------------------------------------------------------
    DriverOutcome out_;
    fatigue::RunStateCommon& s_ = fatigue::run_state();
    std::string kind_;                             // "FATIGUE CHECK POINTS"
    std::vector<std::int32_t> enabled_ = std::vector<std::int32_t>(200, 0);  // the element types checked
    std::int32_t rt_ = 0, fmsg_ = 0;               // table and field of the run's messages
    std::string coord_ref_system_;
    RunObjects objects_;
    HotspotCheckRun run_;
    std::int32_t run_record_ = 0;
    ResultsKey key_{0, 0, 0};                      // the read-out point whose results are stored
    std::int32_t store_status_ = 0;                // the status of its storing
    UsageMaxima maxima_;
    std::vector<std::int32_t> handled_;            // the hot spots of the run, for its list
    // The walk (reader).
    std::int32_t memrec_ = -1, hotrec_ = 0, count_ = 0;
    std::string name_ = std::string(15, ' ');
    std::int32_t wnl_hotspot_ = 0;                 // the reader's record of the weld normal line looked up last
    HotspotWalk hotspot_walk_;                     // the HOT records of the pass (the run changes none)
    bool walk_done_ = false;
    // The passes' and warning states.
    HotspotPasses fresh_;
    HotspotPasses carried_;                        // the passes' state after the hot spot committed last
    SpectralFlags committed_;
    bool failed_ = false;                          // the driver returns at once (a set-up or check failed)
    bool stop_ = false;
    std::int32_t threads_ = 1;
    // The batches walked ahead and their records.
    Walked walked_, walked_ahead_;
    Uses ahead_uses_, next_uses_;
    std::vector<std::int32_t> next_elements_;      // the elements of the batch walked ahead, for its records
    bool next_requested_ = false;
    StressRecordStore records_;
    const StressRecordStore* previous_records_ = nullptr;
    bool records_started_ = false;
    std::vector<std::unique_ptr<HotspotWorker>> workers_;   // last: gone before the rest
};

}  // namespace
}  // namespace engine

engine::DriverOutcome TVHotspotCheck() {
    engine::HotspotRun run;
    return run.run();
}
