// fatigue/engine/hotspot_check.cpp
//
// TVSTOC and TVSTCH.
#include "fatigue/engine/hotspot_check.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <cstdint>
#include <string>

#include "fatigue/engine/element_transfer_functions.hpp"
#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/static_components.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/result_status.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/status_reports.hpp"
#include "fatigue/stress/check_point_stresses.hpp"
#include "fatigue/stress/fatigue_component.hpp"
#include "fatigue/stress/weld_normal_lines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_names.hpp"
#include "interface/element_data.hpp"

namespace engine {

namespace {

// Runs the fatigue check of a hot spot from stresses read at two points, t/2 (kind 2) and 3t/2
// (kind 3), and extrapolated to the hot spot itself (kind 1). A reading half collects tensors and
// static stresses in a HotspotReading; a computing half turns them into transfer functions, then
// position and component results. HotspotCheckRun carries tensors, static stresses and the weld
// normal line from one point to the next, so the computing half must take the kinds in the order
// 2, 3, 1. Reading may run ahead of computing, with part of the extraction deferred, provided that
// is completed before the point is checked.
const std::string kHotspots = "HOTSPOTS       ";

// Records the reason in the list and nothing more; the caller has to set the status or return 1
// itself.
void fail(MessageList& m, const std::string& reason) {
    m.put("Error in TVSTOC");
    m.put_words(reason);
    m.use(2);
}

// What the messages call a read-out point: its element and hot spot.
std::string point_object(const HotspotPoint& pt) {
    // Element 0 is named as element 1, the same substitution the reading makes, so the message
    // names the element whose records were read.
    return element_object(pt.member_name, pt.element == 0 ? 1 : pt.element) + " of hot spot " +
           std::string(services::trim_white(pt.hotspot_name));
}

// The weld normal line that the fatigue stress of the read-out points follows.
struct WeldNormal {
    // Flag 0 means that no line applies; sector and dir then have no meaning.
    std::int32_t flag = 0;
    float sector = 0.0f;
    std::array<float, 3> dir{};
};

// Searches the load phase for the fatigue stress of one tensor. c is 0 for a real case and 1 for a
// complex one, so 6 or 12 leading values of T are passed. With principal_out given, the search is
// asked for the principal stresses and these are handed out as well.
float fatigue_amplitude(const PhaseSearchGrid& g, std::int32_t c, std::span<const float> T, const WeldNormal& w,
                        std::array<float, 3>* principal_out = nullptr) {
    float value = 0.0f, phase = 0.0f;
    std::array<float, 3> principal{};
    // Without a line the search gets a zero direction, so a leftover direction cannot enter it.
    const std::array<float, 3> wdir = w.flag != 0 ? w.dir : std::array<float, 3>{0.0f, 0.0f, 0.0f};
    std::array<double, 9> dirs{};
    std::int32_t index = 0, st = 0;
    fatigue::fatigue_stress_of(principal_out ? fatigue::SearchOutputs::principal : fatigue::SearchOutputs::value, false,
                               w.flag, c, g.levels, g.counts, g.steps, w.sector, wdir,
                               T.first(static_cast<std::size_t>(6 * (c + 1))), value, principal, dirs, phase, index, st);
    if (principal_out) *principal_out = principal;
    return value;
}

// The value of kept component l (its code) from the fatigue tensor T and the
// long-term tensor Tl, as the element's transfer functions form it.
float component_value(const PhaseSearchGrid& g, std::int32_t c, std::int32_t code, std::string_view name,
                      std::int32_t k, std::int32_t i, std::span<const float> T, std::span<const float> Tl,
                      std::span<const float, 6> fatigue_static, std::span<const float, 6> long_static, bool add_static,
                      const WeldNormal& w) {
    // The code picks both the source and the static stress. Codes 1, 9 and 10 are the three
    // principal stresses of the long-term tensor, without a static part. Code 2 takes the fatigue
    // tensor with the fatigue static stress, codes 3 to 8 the long-term tensor with the long-term
    // static stress. Other codes give 0.
    const std::size_t nv = static_cast<std::size_t>(6 * (c + 1));
    if (code == 1 || code == 9 || code == 10) {
        std::array<float, 3> p{};
        fatigue_amplitude(g, c, Tl, w, &p);
        return code == 1 ? p[0] : code == 9 ? p[1] : p[2];
    }
    if (code < 2 || code > 8) return 0.0f;
    float v = 0.0f, ph = 0.0f, sv = 0.0f;
    std::int32_t st = 0;
    if (code == 2) {
        TVCTFA(k, i, name, c, g.levels, g.counts, add_static, g.steps, T.first(nv), fatigue_static, v, ph, sv, st);
    } else {
        TVCTFA(k, i, name, c, g.levels, g.counts, add_static, g.steps, Tl.first(nv), long_static, v, ph, sv, st);
    }
    return v;
}

}  // namespace

std::int32_t hotspot_transformation(std::int32_t hotspot_record, std::int32_t member_type,
                                    std::string_view coord_ref_system) {
    std::int32_t table = 0, field = 0, k = 0, st = 0;
    RQFNAM("HOT.TRN", table, field, k, st);
    // A field that is not found counts as absent, and the flag then starts at 0 instead of failing
    // the call.
    if (st != 0) field = 0;
    std::int32_t flag = field > 0 && hotspot_record > 0 ? fields::get_int(table, hotspot_record, field) : 0;
    // These member types and the highest-superelement reference system force the flag to 1
    // whatever the table holds. Just the first 20 characters of the system name are compared, so
    // trailing blanks do no harm.
    if (member_type == 20 || member_type == 30 || member_type == 31) flag = 1;
    if (coord_ref_system.substr(0, std::min<std::size_t>(20, coord_ref_system.size())) == "HIGHEST-SUPERELEMENT")
        flag = 1;
    return flag;
}

// Member types not named here get code 2; there is no error value.
std::int32_t result_point_code_of(std::int32_t t) {
    if (t == 20) return 6;
    if (t == 21) return 1;
    if (t == 30 || t == 32) return 5;
    return 2;
}

namespace {

// Both halves evaluate this condition, and it must come out the same in each: the reading leaves
// lt_tensors empty when it is false, and the computing half copies 12 values per case from it when
// it is true.
bool long_term_of(const fatigue::RunStateCommon& state) { return state.SAVRES && state.LTSON && state.NCOMP > 0; }

// The reading half of TVSTOC: the tensors of every heading and frequency (and the
// weld normal line at the first result case of the hot spot's first reading point).
StressPointRequest hotspot_request(const HotspotPoint& pt, const HotspotReading& rd) {
    // Scaling, long_term and object are taken from the reading, so they must be set there first.
    // Immediate and deferred extraction both build their request here and therefore work with the
    // same inputs.
    StressPointRequest request;
    request.element = pt.element;
    request.member_type = pt.member_type;
    request.kind = kHotspots;
    request.record = pt.hotspot_record;
    request.read_out = pt.kind;
    request.k_factors = pt.k_factors;
    request.scaling = rd.scaling;
    request.long_term = rd.long_term;
    request.object = rd.object;
    return request;
}

// Keeps the tensors of one extracted record (heading k, frequency i).
void keep_tensors(HotspotReading& rd, const PointStresses& ps, std::size_t at) {
    // Each case owns 12 floats, room for six complex stresses. With 20 frequencies, heading 2 and
    // frequency 3 give at = 2 + 20 = 22 and floats 264 to 275. Places beyond NV keep the zeros
    // they were assigned.
    const std::int32_t NV = ps.NV;
    rd.complex[at] = static_cast<std::uint8_t>(ps.complex);
    for (std::int32_t v = 0; v < NV; ++v) rd.tensors[12 * at + static_cast<std::size_t>(v)] = ps.hot[static_cast<std::size_t>(v)];
    if (rd.long_term)
        for (std::int32_t v = 0; v < NV; ++v)
            rd.lt_tensors[12 * at + static_cast<std::size_t>(v)] = ps.hot_long_term[static_cast<std::size_t>(v)];
}

// The extraction of the deferred records on the set-up bound by the caller.
std::int32_t extract_pending(const HotspotPoint& pt, HotspotReading& rd) {
    const StressPointRequest request = hotspot_request(pt, rd);
    PointStresses ps;
    std::string reason;
    DeferredRecords& deferred = rd.deferred;
    // Cleared before the work starts, so that a later complete_hotspot_reading does nothing, also
    // after a failure.
    deferred.pending = false;
    // The records are taken in the order they were kept, and the first failure ends the loop; the
    // message is thus the one that reading without deferral would have met first.
    for (const DeferredRecords::Record& d : deferred.records) {
        if (extract_point_stresses(request, deferred.record(d), d.case_number, d.complex, deferred.code_sets[d.codes], d.k,
                                   d.i, ps, reason) != 0) {
            fail(rd.messages, reason);
            return rd.status = 1;
        }
        keep_tensors(rd, ps, static_cast<std::size_t>(d.i - 1) + static_cast<std::size_t>(rd.nfreq) * static_cast<std::size_t>(d.k - 1));
    }
    // The shared records are let go once the last tensor has been formed from them.
    deferred.shared.reset();
    return 0;
}

std::int32_t read_hotspot_tensors(const HotspotPoint& pt, HotspotCheckRun& hr, fatigue::RunStateCommon& state,
                                  std::int32_t& wnl_hotspot, HotspotReading& rd, bool defer) {
    ElementCheckRun& run = hr.base;
    // TVSTOC comes here without read_hotspot_point, so the kind is put into the state here as
    // well.
    state.RDOKND = pt.kind;
    const TransferEnvironment& env = run.transfer;
    const std::size_t uf = static_cast<std::size_t>(env.nfreq), ud = static_cast<std::size_t>(env.nwdir);
    rd.long_term = long_term_of(state);
    rd.tensors_read = true;
    rd.nfreq = env.nfreq;
    // Everything is sized for all headings and frequencies and zeroed, with frequency running
    // fastest.
    rd.complex.assign(uf * ud, 0);
    rd.tensors.assign(12 * uf * ud, 0.0f);
    rd.lt_tensors.assign(rd.long_term ? 12 * uf * ud : 0, 0.0f);
    const std::int32_t element = pt.element == 0 ? 1 : pt.element;
    rd.object = point_object(pt);
    // A scaling of 0 means 1. The run's own value is left alone here; the computing half replaces
    // it.
    rd.scaling = run.stress_scaling == 0.0f ? 1.0f : run.stress_scaling;
    StressPointRequest request = hotspot_request(pt, rd);
    // The point is set up into its own set-up when its other records are left for
    // later, so that they find it there on whatever thread.
    std::optional<fatigue::UseExtractionSetup> bound;
    // The guard stays bound until the function returns, so an extract_pending called further down
    // works on the same set-up as the first record.
    if (defer) {
        rd.setup = fatigue::StressExtractionSetup{};
        bound.emplace(rd.setup, false);
        if (run.records != nullptr) rd.deferred.shared = run.records->share(element);
    }
    StressRecordReader& reader = run.record_reader;
    PointStresses ps;
    std::string reason;
    std::int32_t calls = 0;
    // A new hot spot looks its weld normal line up again at its first result case.
    if (wnl_hotspot != pt.hotspot_record) wnl_hotspot = 0;
    ResultCaseCache& cases = run.cases;
    std::pair<std::int32_t, std::int32_t> owner{0, 0};
    bool foreign = false;   // a record of another element or alternative than the first
    // Identifies a record by its third and fourth values rounded to integers; a record of fewer
    // than 5 values counts as (0, 0).
    const auto owner_of = [](std::span<const float> r) {
        return r.size() < 5 ? std::pair<std::int32_t, std::int32_t>{0, 0}
                            : std::pair<std::int32_t, std::int32_t>{femdb::round_half_away32(r[2]), femdb::round_half_away32(r[3])};
    };
    for (std::int32_t k = 1; k <= env.nwdir; ++k)
        for (std::int32_t i = 1; i <= env.nfreq; ++i) {
            ++calls;
            // References are stored with frequency fastest: with 20 frequencies, heading 2,
            // frequency 1 is entry 20.
            const ResultCase& rc = cases.get(env.dir_response_ref[static_cast<std::size_t>((i - 1) + env.nfreq * (k - 1))]);
            if (rc.status == -1) {
                // Earlier records still waiting are extracted before this error is recorded. If
                // one of them fails, its message stands alone, just as it would have without
                // deferral.
                if (!rd.deferred.records.empty() && extract_pending(pt, rd) != 0) return 1;
                fail(rd.messages, "No result case for wave direction " + std::to_string(k) + ", frequency " + std::to_string(i) + ".");
                return 1;
            }
            std::span<const float> record;
            bool in_shared = false;
            if (read_deferred_record(reader, rc, element, run.records, rd.deferred, defer && calls > 1, rd.object, reason,
                                     record, in_shared) != 0) {
                if (!rd.deferred.records.empty() && extract_pending(pt, rd) != 0) return 1;
                fail(rd.messages, reason);
                return 1;
            }
            // The first record is handled at once even when deferring, because it prepares the
            // set-up, gives the owner to compare with and supplies the axes for the weld normal
            // line.
            if (defer && calls > 1) {
                foreign = foreign || owner_of(record) != owner;
                // The reader's current codes are kept along with the record, as the later
                // extraction takes place after the reader has moved on.
                rd.deferred.keep(record, in_shared, reader.codes(), rc, k, i);
                continue;
            }
            // The stress-point axes serve the weld normal line, looked up at the first result case.
            request.axes = calls == 1;
            if (extract_point_stresses(request, record, rc.number, rc.complex, reader.codes(), k, i, ps, reason) != 0) {
                fail(rd.messages, reason);
                return 1;
            }
            request.axes = false;
            if (calls == 1) owner = owner_of(record);
            if (calls == 1 && wnl_hotspot != pt.hotspot_record) {
                // Weld normal lines are used once one is assigned: the line of the hot
                // spot (none gives flag 0) serves its three read-out points.
                rd.wnl_looked_up = true;
                if (state.WNLON) {
                    std::array<float, 30> dirs{};
                    // The array has room for 30 values, of which the first three are used as the
                    // direction.
                    TVWNLR(1, kHotspots, pt.hotspot_name, ps.axes, rd.wnl_flag, rd.wnl_sector, dirs);
                    rd.wnl_dir = {dirs[0], dirs[1], dirs[2]};
                }
                // Marked also when weld normal lines are off or none was found, so the second
                // read-out point of the hot spot does not repeat the lookup.
                wnl_hotspot = pt.hotspot_record;
            }
            keep_tensors(rd, ps, static_cast<std::size_t>(i - 1) + uf * static_cast<std::size_t>(k - 1));
        }
    // A record of another element would need a set-up from the files: the reader
    // extracts them all itself.
    if (foreign && extract_pending(pt, rd) != 0) return 1;
    return 0;
}

}  // namespace

// Finishes a deferred reading, on any thread, with the point's own set-up bound. It must come
// before check_hotspot_point, as the tensors of waiting records are still 0 until then. Failures
// end up in the status and messages of the reading.
void complete_hotspot_reading(const HotspotPoint& pt, HotspotReading& rd) {
    if (!rd.deferred.pending) return;
    fatigue::UseExtractionSetup bound(rd.setup, true);
    extract_pending(pt, rd);
}

namespace {

// The hot-spot extrapolation of twelve values (a real case's imaginary halves stay 0).
void extrapolate_tensor(const HotspotReading& rd, std::int32_t c, const std::array<float, 12>& I,
                        const std::array<float, 12>& T, std::array<float, 12>& H) {
    // The 12-value extrapolation expects real and imaginary parts in turn, whereas a real case
    // holds six values in a row. They are spread over the even places and collected again: value 2
    // travels through place 4. The last six values of H are left untouched.
    if (c == 0) {
        std::array<float, 12> Ic{}, Tc{}, Hc{};
        for (std::size_t v = 0; v < 6; ++v) {
            Ic[2 * v] = I[v];
            Tc[2 * v] = T[v];
        }
        fatigue::extrapolate_to_hotspot(rd.dHI, rd.dHJ, rd.dIJ, 12, Ic, Tc, Hc);
        for (std::size_t v = 0; v < 6; ++v) H[v] = Hc[2 * v];
    } else {
        fatigue::extrapolate_to_hotspot(rd.dHI, rd.dHJ, rd.dIJ, 12, I, T, H);
    }
}

// The computing half of TVSTOC on the tensors read.
void form_hotspot_transfer_functions(const HotspotPoint& pt, const HotspotReading& rd, HotspotCheckRun& hr,
                                     const fatigue::RunStateCommon& state, std::vector<float>& TF) {
    ElementCheckRun& run = hr.base;
    const TransferEnvironment& env = run.transfer;
    const std::size_t uf = static_cast<std::size_t>(env.nfreq), ud = static_cast<std::size_t>(env.nwdir);
    TF.assign(uf * ud, 0.0f);
    // Stored in the run, which makes it part of what passes from point to point; HotspotPasses
    // carries it for that reason.
    if (run.stress_scaling == 0.0f) run.stress_scaling = 1.0f;
    // The t/2 pass creates the tensors that the 3t/2 pass extrapolates with, and the 3t/2 pass
    // creates the transfer functions that the hot spot takes over. Each array is renewed just in
    // its own pass, so the data survive until the later point needs them.
    if (pt.kind == 2) hr.tensor_at_i.assign(12 * uf * ud, 0.0f);
    if (pt.kind == 3) hr.hotspot_tf.assign(uf * ud, 0.0f);
    const std::int32_t ncomp = std::max(state.NCOMP, 0);
    const bool long_term = long_term_of(state);
    const std::size_t ucomp = static_cast<std::size_t>(ncomp);
    if (long_term) {
        hr.component_tf.assign(uf * ud * ucomp, 0.0f);
        if (pt.kind == 2) hr.long_term_tensor_at_i.assign(12 * uf * ud, 0.0f);
        if (pt.kind == 3) hr.hotspot_component_tf.assign(uf * ud * ucomp, 0.0f);
    }
    // The fatigue static stress of the point being checked, which check_hotspot_point stores
    // before it calls this function.
    const std::array<float, 6> fatigue_static = hr.point_static;
    // The line of another hot spot is dropped first, then the one found by the reading is taken.
    // At the second read-out point the reading made no lookup, and the values kept from the first
    // remain in force.
    if (hr.wnl_hotspot != pt.hotspot_record) {
        hr.wnl_hotspot = 0;
        hr.wnl_flag = 0;
        hr.wnl_sector = 0.0f;
        hr.wnl_dir = {};
    }
    if (rd.wnl_looked_up) {
        if (state.WNLON) {
            hr.wnl_flag = rd.wnl_flag;
            hr.wnl_sector = rd.wnl_sector;
            hr.wnl_dir = rd.wnl_dir;
        }
        hr.wnl_hotspot = pt.hotspot_record;
    }
    const WeldNormal wnl{hr.wnl_flag, hr.wnl_sector, hr.wnl_dir};
    // Both conditions are needed: a static load case in use, and the method that adds its stress
    // to the component values.
    const bool add_static = fatigue::is_on(state.StaticLoadCaseOn) && state.StaticAddMethod == 1;
    // The headings whose transfer functions change no result stay 0 (their tensors
    // at the point are still kept for the hot spot's extrapolation).
    const std::span<const std::uint8_t> skipped = run.spectra != nullptr
                                                      ? run.spectra->skippable_headings(run.settings.rainflow, run.flags)
                                                      : std::span<const std::uint8_t>();
    for (std::int32_t k = 1; k <= env.nwdir; ++k)
        for (std::int32_t i = 1; i <= env.nfreq; ++i) {
            const std::size_t at = static_cast<std::size_t>(i - 1) + uf * static_cast<std::size_t>(k - 1);
            const std::int32_t c = rd.complex[at];
            std::array<float, 12> T{};
            std::copy_n(rd.tensors.begin() + 12 * static_cast<std::ptrdiff_t>(at), 12, T.begin());
            if (pt.kind == 2) std::copy(T.begin(), T.end(), hr.tensor_at_i.begin() + 12 * static_cast<std::ptrdiff_t>(at));
            // An empty span, as without spectra, skips no heading. The test on its size also
            // covers headings beyond its end.
            if (static_cast<std::size_t>(k) <= skipped.size() && skipped[static_cast<std::size_t>(k - 1)] != 0) {
                if (long_term && pt.kind == 2)
                    std::copy_n(rd.lt_tensors.begin() + 12 * static_cast<std::ptrdiff_t>(at), 12,
                                hr.long_term_tensor_at_i.begin() + 12 * static_cast<std::ptrdiff_t>(at));
                continue;
            }
            // The fatigue stress comes from the fatigue tensor T; the long-term tensor serves the
            // component values below.
            TF[at] = fatigue_amplitude(run.grid, c, T, wnl);
            std::array<float, 12> Tl{};
            if (long_term) {
                std::copy_n(rd.lt_tensors.begin() + 12 * static_cast<std::ptrdiff_t>(at), 12, Tl.begin());
                if (pt.kind == 2)
                    std::copy(Tl.begin(), Tl.end(), hr.long_term_tensor_at_i.begin() + 12 * static_cast<std::ptrdiff_t>(at));
                // Components lie one after another in blocks of frequencies times headings. With
                // 20 frequencies and 8 headings, component 2 at case 22 is entry 22 + 160 = 182.
                for (std::int32_t l = 1; l <= ncomp; ++l)
                    hr.component_tf[at + uf * ud * static_cast<std::size_t>(l - 1)] = component_value(
                        run.grid, c, state.KeptComponents[static_cast<std::size_t>(l - 1)],
                        state.LTCNAM.view(static_cast<std::size_t>(l - 1)), k, i, T, Tl, fatigue_static,
                        hr.long_term_static, add_static, wnl);
            }
            // The size test shows whether a t/2 pass has left tensors for the same grid. If not,
            // the extrapolated transfer functions stay at 0.
            if (pt.kind == 3 && hr.tensor_at_i.size() == 12 * uf * ud) {
                std::array<float, 12> I{}, H{};
                std::copy(hr.tensor_at_i.begin() + 12 * static_cast<std::ptrdiff_t>(at),
                          hr.tensor_at_i.begin() + 12 * static_cast<std::ptrdiff_t>(at + 1), I.begin());
                // The tensor is extrapolated first and the phase search runs on the result.
                // Extrapolating the two amplitudes instead would lose the phase between the
                // points.
                extrapolate_tensor(rd, c, I, T, H);
                hr.hotspot_tf[at] = fatigue_amplitude(run.grid, c, H, wnl);
                if (long_term && hr.long_term_tensor_at_i.size() == 12 * uf * ud) {
                    std::array<float, 12> Il{}, Hl{};
                    std::copy(hr.long_term_tensor_at_i.begin() + 12 * static_cast<std::ptrdiff_t>(at),
                              hr.long_term_tensor_at_i.begin() + 12 * static_cast<std::ptrdiff_t>(at + 1), Il.begin());
                    extrapolate_tensor(rd, c, Il, Tl, Hl);
                    // The same component rules as above, now applied to the two extrapolated
                    // tensors.
                    for (std::int32_t l = 1; l <= ncomp; ++l)
                        hr.hotspot_component_tf[at + uf * ud * static_cast<std::size_t>(l - 1)] = component_value(
                            run.grid, c, state.KeptComponents[static_cast<std::size_t>(l - 1)],
                            state.LTCNAM.view(static_cast<std::size_t>(l - 1)), k, i, H, Hl, fatigue_static,
                            hr.long_term_static, add_static, wnl);
                }
            }
        }
}

}  // namespace

// Reads what one point needs and leaves the pass data in hr alone, so that it can run ahead of the
// computing half. A failure is returned and also kept in rd.status, with its messages in rd.
std::int32_t read_hotspot_point(const HotspotPoint& pt, HotspotCheckRun& hr, fatigue::RunStateCommon& state,
                                std::int32_t& wnl_hotspot, HotspotReading& rd, bool defer) {
    ElementCheckRun& run = hr.base;
    const PointCheckSettings& s = run.settings;
    rd = HotspotReading{};
    state.NPOS = 1;
    state.RDOKND = pt.kind;
    // The range matters just for a rainflow count; other runs pass with any value.
    if (s.rainflow && (s.rainflow_steps < 1 || s.rainflow_steps > 24)) {
        rd.messages.put("The setting \"RAINFLOW NOF STEPS\" is $$$$$$$$$$$; it must lie in 1 to 24.");
        rd.messages.field_int(s.rainflow_steps);
        rd.messages.use(2);
        return rd.status = 1;
    }
    // The distances of the extrapolation to the hot spot: of the tensors at 3t/2, of
    // the static stresses at the hot spot itself.
    if (pt.kind == 3 || (pt.kind == 1 && run.static_case.on))
        fatigue::hotspot_extrapolation_distances(pt.hotspot_record, rd.dHI, rd.dHJ, rd.dIJ);
    // Static stresses: read at t/2 and 3t/2.
    if (run.static_case.on && (pt.kind == 2 || pt.kind == 3)) {
        // The hot spot's record takes the place of the member record, and the request is for a
        // single position.
        StaticInputs si;
        si.element = pt.element == 0 ? 1 : pt.element;
        si.member_type = pt.member_type;
        si.P = 1;
        si.element_kind = pt.element_kind;
        si.member_record = pt.hotspot_record;
        si.kind = kHotspots;
        si.k_factors = pt.k_factors;
        rd.static_stresses.assign(6, 0.0f);
        rd.long_term_static.assign(6, 0.0f);
        rd.component_static.assign(static_cast<std::size_t>(std::max(state.NCOMP, 0)), 0.0f);
        const std::string object = point_object(pt);
        si.object = object;
        rd.static_read = true;
        rd.static_status = TVSTAR(si, run.static_case, state, rd.static_stresses, rd.long_term_static, rd.messages,
                                  rd.component_static);
        // Status 2 ends the point. Other nonzero values let it go on, with the static stresses
        // later marked as not formed.
        if (rd.static_status == 2) return rd.status = 1;
    }
    // Transfer functions: at t/2 and 3t/2 from the file (the hot spot takes those the
    // 3t/2 pass extrapolated).
    if (pt.kind != 1 && read_hotspot_tensors(pt, hr, state, wnl_hotspot, rd, defer) != 0) return rd.status = 1;
    return 0;
}

// Computes one point from its reading and leaves in hr what the next kinds need. Returns 1 on
// failure, and the result may then be partly filled.
std::int32_t check_hotspot_point(const HotspotPoint& pt, const HotspotReading& rd, HotspotCheckRun& hr,
                                 const fatigue::RunStateCommon& state, ElementCheckResult& result,
                                 MessageList& messages) {
    ElementCheckRun& run = hr.base;
    PointCheckSettings s = run.settings;
    // The settings are a local copy, so switching the element check off does not reach the run.
    s.element_check = false;
    // The messages of a failed reading are in the reading itself; none is added here.
    if (rd.status != 0) return 1;
    // The result takes the shape of an element check with one point and one position, so that
    // storing and dumping can treat it alike.
    result.ncp = 1;
    result.points = {};
    result.points[0] = 1;
    result.result_point_code = result_point_code_of(pt.member_type);
    result.positions.resize(1);
    result.marks.assign(1, 1);
    result.worst = {};
    result.static_stresses.assign(6, 0.0f);
    result.static_formed = false;

    // Static stresses: at t/2 and 3t/2 read and kept, at the hot spot extrapolated.
    if (run.static_case.on) {
        if (pt.kind == 2 || pt.kind == 3) {
            hr.long_term_static.fill(0.0f);
            result.static_stresses = rd.static_stresses;
            result.long_term_static = rd.long_term_static;
            result.component_static = rd.component_static;
            // Kept for each read-out point, because the hot spot is extrapolated just when both
            // points have formed their static stresses.
            const bool formed = rd.static_status == 0;
            std::copy(result.long_term_static.begin(), result.long_term_static.end(), hr.long_term_static.begin());
            std::array<float, 6>& keep = pt.kind == 2 ? hr.static_i : hr.static_j;
            std::copy(result.static_stresses.begin(), result.static_stresses.end(), keep.begin());
            std::array<float, 6>& keep_long = pt.kind == 2 ? hr.long_term_static_i : hr.long_term_static_j;
            keep_long = hr.long_term_static;
            (pt.kind == 2 ? hr.static_i_formed : hr.static_j_formed) = formed;
            result.static_formed = formed;
        } else if (hr.static_i_formed && hr.static_j_formed) {
            // Six real values are extrapolated here, so the spreading over 12 places used for the
            // tensors is not needed.
            fatigue::extrapolate_to_hotspot(rd.dHI, rd.dHJ, rd.dIJ, 6, hr.static_i, hr.static_j, result.static_stresses);
            result.static_formed = true;
            // The long-term static stress of the hot spot and its component values.
            if (long_term_of(state)) {
                result.long_term_static.assign(6, 0.0f);
                fatigue::extrapolate_to_hotspot(rd.dHI, rd.dHJ, rd.dIJ, 6, hr.long_term_static_i, hr.long_term_static_j,
                                                result.long_term_static);
                std::copy(result.long_term_static.begin(), result.long_term_static.end(), hr.long_term_static.begin());
                result.component_static.assign(static_cast<std::size_t>(state.NCOMP), 0.0f);
                std::int32_t unused = 0;
                // The components are formed anew from the extrapolated long-term stresses, not
                // extrapolated one by one.
                TVSTCM(state, result.long_term_static, result.component_static, unused);
            }
        }
    }

    // Must come before the transfer functions are formed, as they read point_static. Without
    // static stresses this writes six zeros, which clears the values of the point before.
    std::copy(result.static_stresses.begin(), result.static_stresses.begin() + 6, hr.point_static.begin());
    // Transfer functions: at t/2 and 3t/2 from the tensors read, at the hot spot those
    // the 3t/2 pass extrapolated.
    std::vector<float>& tf = result.transfer.tf;
    result.transfer.n = 1;
    if (pt.kind == 1) {
        // The hot spot has no tensors of its own. A missing or short array is filled up with zeros
        // to the full grid that the check works on.
        const std::size_t need = static_cast<std::size_t>(run.transfer.nfreq) * static_cast<std::size_t>(run.transfer.nwdir);
        tf = hr.hotspot_tf;
        tf.resize(need, 0.0f);
    } else {
        form_hotspot_transfer_functions(pt, rd, hr, state, tf);
    }

    StaticReduction reduction;
    // A null pointer means no reduction. It is set when static stresses were formed and the run
    // asks for it, and points to the local object above, which outlives the call that uses it.
    const StaticReduction* red = nullptr;
    if (result.static_formed && run.static_reduction) {
        reduction.sigma = principal_of_largest_magnitude(result.static_stresses);
        reduction.factor_compression = run.factor_compression;
        reduction.factor_tension = run.factor_tension;
        red = &reduction;
    }
    // Just the first 10 characters of the S-N name select the curve.
    const PositionCurve& curve = run.curves->get(pt.sn.first(10), s.life, s.wide_band);
    PositionResults& pr = result.positions[0];
    if (check_position(*run.spectra, tf, curve, pt.fact, red, s, pt.hotspot_name, 1, run.flags, pr, run.work, messages) != 0)
        return 1;
    update_worst_sea_state(run.spectra->env(), pr, 1, result.worst);
    // Long-term components of saved results.
    result.c1 = 1;
    result.c2 = 0;
    result.components.assign(1, {});
    // The hot spot uses the component values extrapolated in the 3t/2 pass, the read-out points
    // their own. The size test below skips the components when that array does not hold them all.
    const std::vector<float>& ctf = pt.kind == 1 ? hr.hotspot_component_tf : hr.component_tf;
    const std::size_t per = static_cast<std::size_t>(run.transfer.nfreq) * static_cast<std::size_t>(run.transfer.nwdir);
    if (state.SAVRES && state.LTSON && state.NCOMP > 0 && ctf.size() >= per * static_cast<std::size_t>(state.NCOMP)) {
        result.c2 = state.NCOMP;
        for (std::int32_t c = 1; c <= state.NCOMP; ++c) {
            result.components[0].emplace_back();
            if (check_component(*run.spectra, c,
                                std::span<const float>(ctf.data() + per * static_cast<std::size_t>(c - 1), per), tf,
                                pt.fact, s, run.flags, run.work, result.components[0].back(), messages,
                                pt.hotspot_name, 1) != 0)
                return 1;
        }
    }
    return 0;
}

// Saving takes precedence: a run that saves results does not dump them here, even if no store
// function is set. A nonzero status from the store is returned unchanged, and 0 covers the case
// with nothing to do.
std::int32_t hotspot_point_outputs(const HotspotPoint& pt, const HotspotCheckRun& hr, const ElementCheckResult& result) {
    const ElementCheckRun& run = hr.base;
    if (run.save_results && run.outputs.store) {
        const std::int32_t sst = run.outputs.store(result);
        if (sst != 0) return sst;
    }
    if (run.dump && !run.save_results && run.outputs.dump) run.outputs.dump(result, kHotspots, pt.member_type);
    return 0;
}

namespace {

// Serves both directions, taking the passes out of a run and putting them back. A field that
// carries from one point to the next must be listed here, or a run continued from HotspotPasses
// would work with the values of another hot spot.
template <class From, class To>
void copy_passes(const From& from, To& to) {
    to.tensor_at_i = from.tensor_at_i;
    to.hotspot_tf = from.hotspot_tf;
    to.long_term_tensor_at_i = from.long_term_tensor_at_i;
    to.component_tf = from.component_tf;
    to.hotspot_component_tf = from.hotspot_component_tf;
    to.long_term_static = from.long_term_static;
    to.point_static = from.point_static;
    to.static_i = from.static_i;
    to.static_j = from.static_j;
    to.long_term_static_i = from.long_term_static_i;
    to.long_term_static_j = from.long_term_static_j;
    to.static_i_formed = from.static_i_formed;
    to.static_j_formed = from.static_j_formed;
    to.wnl_hotspot = from.wnl_hotspot;
    to.wnl_flag = from.wnl_flag;
    to.wnl_sector = from.wnl_sector;
    to.wnl_dir = from.wnl_dir;
}

}  // namespace

// Takes a snapshot of the data handed from point to point; settings, readers and work arrays of
// the run are not in it.
HotspotPasses hotspot_passes(const HotspotCheckRun& run) {
    HotspotPasses p;
    copy_passes(run, p);
    p.stress_scaling = run.base.stress_scaling;
    return p;
}

// Counterpart of hotspot_passes; to continue a hot spot it has to come before the next point is
// computed.
void put_hotspot_passes(const HotspotPasses& passes, HotspotCheckRun& run) {
    copy_passes(passes, run);
    run.base.stress_scaling = passes.stress_scaling;
}

// Transfer functions of one point without a fatigue check. Static stresses are not read here, so
// the component values use those already in hr.
std::int32_t TVSTOC(const HotspotPoint& pt, HotspotCheckRun& hr, fatigue::RunStateCommon& state, std::vector<float>& TF,
                    MessageList& messages) {
    HotspotReading rd;
    std::int32_t wnl_hotspot = hr.wnl_hotspot;
    // Normally set by read_hotspot_point, which this path does not go through.
    if (pt.kind == 3) fatigue::hotspot_extrapolation_distances(pt.hotspot_record, rd.dHI, rd.dHJ, rd.dIJ);
    const std::int32_t st = read_hotspot_tensors(pt, hr, state, wnl_hotspot, rd, false);
    // Appended before the status is tested, so the caller also gets the messages of a failed
    // reading.
    messages.append(rd.messages);
    if (st != 0) return 1;
    form_hotspot_transfer_functions(pt, rd, hr, state, TF);
    return 0;
}

// Reads, checks and outputs one point in a single call. Returns 1 when reading or checking fails,
// otherwise the status of the output.
std::int32_t TVSTCH(const HotspotPoint& pt, HotspotCheckRun& hr, fatigue::RunStateCommon& state, ElementCheckResult& result,
                    MessageList& messages) {
    HotspotReading rd;
    std::int32_t wnl_hotspot = hr.wnl_hotspot;
    // The return value is not needed, since check_hotspot_point tests rd.status before it uses the
    // reading.
    read_hotspot_point(pt, hr, state, wnl_hotspot, rd);
    messages.append(rd.messages);
    if (check_hotspot_point(pt, rd, hr, state, result, messages) != 0) return 1;
    return hotspot_point_outputs(pt, hr, result);
}

}  // namespace engine
