// fatigue/engine/element_check.cpp
//
// TVSTCE: the reading of an element's input, its check and its outputs.
#include "fatigue/engine/element_check.hpp"

#include <algorithm>
#include <chrono>

#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/run_state.hpp"
#include "numerics/error_package.hpp"
#include "services/utility/text_trim.hpp"

namespace engine {

namespace {

// Cuts or blank-fills to exactly n characters, so that names of different lengths compare equal in
// the fixed-width form: "BOTH" with n = 8 becomes "BOTH" and four blanks.
std::string padded(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

// The transfer-function inputs of the element and what was read of it.
ElementTransferInputs transfer_inputs(const ElementUnderCheck& el, const ElementInput& input, const ElementCheckRun& run) {
    // Formed twice for an element, once for the reading and once for the check, so both work from
    // the same description. The positions are a view into input.points, so input must outlive the
    // returned object.
    ElementTransferInputs in;
    in.element = el.element == 0 ? 1 : el.element;
    in.member_type = el.member_type;
    // The layout's total is used when it is positive; otherwise the number of check points stands
    // in for it.
    in.P = input.total > 0 ? input.total : input.ncp;
    in.member_record = el.member_record;
    in.kind = input.kind;
    in.result_point_code = input.result_point_code;
    in.l0 = input.c1;
    in.l1 = input.c2;
    // A negative count would turn into a huge size here, hence the floor at 0.
    in.positions = std::span<const std::int32_t>(input.points.data(), static_cast<std::size_t>(std::max(input.ncp, 0)));
    in.element_kind = el.element_kind;
    in.grid = run.grid;
    in.member_name = el.member_name;
    in.k_factors = el.k_factors;
    in.long_term_static = input.long_term_static;
    in.stress_scaling = run.stress_scaling;
    in.records = run.records;
    if (run.spectra != nullptr) in.skipped_headings = run.spectra->skippable_headings(run.settings.rainflow, run.flags);
    return in;
}

}  // namespace

void read_element_input(const ElementUnderCheck& el, ElementCheckRun& run, fatigue::RunStateCommon& state,
                        ElementInput& input, bool defer_extraction) {
    const PointCheckSettings& s = run.settings;
    input.status = 0;
    input.messages.clear();
    MessageList& messages = input.messages;
    // Tested before anything is read: 1 and 24 pass, 0 and 25 fail the element. The status 1 set
    // here makes check_element return before it forms any transfer function.
    if (s.rainflow && (s.rainflow_steps < 1 || s.rainflow_steps > 24)) {
        messages.put("The setting \"RAINFLOW NOF STEPS\" is $$$$$$$$$$$; it must lie in 1 to 24.");
        messages.field_int(s.rainflow_steps);
        messages.use(2);
        input.status = 1;
        return;
    }
    // The layout, kept while the kind, the side and the member type stay.
    const std::string kind = padded(run.kind, 15), side = padded(run.side, 8);
    // The first call always forms the layout, because the padded kind has 15 characters and the
    // stored one starts empty. Anything else the layout comes to depend on must join this test, or
    // an element would get the points of the one before it.
    if (kind != run.layout_kind || side != run.layout_side || el.member_type != run.layout_type) {
        std::int32_t code = 2, total = 0, count = 0;
        std::array<std::int32_t, fatigue::kLayoutIndices> idx{};
        TVCheckPointLayout(kind, el.member_type, code, side, total, count, idx);
        run.result_point_code = code;
        run.layout_total = total;
        run.layout_count = count;
        // This copy does not check its room: kLayoutIndices must not exceed the 8 entries of
        // layout_points.
        std::copy(idx.begin(), idx.end(), run.layout_points.begin());
        run.layout_kind = kind;
        run.layout_side = side;
        run.layout_type = el.member_type;
    }
    const std::int32_t ncp = run.layout_count;
    const std::size_t un = static_cast<std::size_t>(std::max(ncp, 0));
    state.NPOS = ncp;
    input.kind = kind;
    input.ncp = ncp;
    input.total = run.layout_total;
    input.points = run.layout_points;
    input.result_point_code = run.result_point_code;

    // Static stresses: read whenever the static case is on; the reduction factor of
    // the cells applies only when they were formed and the reduction method is chosen.
    input.static_formed = false;
    input.long_term_static.clear();
    input.component_static.clear();
    // Six stress values per check point, zero when the static case is off, so that later code can
    // index the array in either case.
    input.static_stresses.assign(6 * un, 0.0f);
    if (run.static_case.on) {
        StaticInputs si;
        si.element = el.element == 0 ? 1 : el.element;
        si.member_type = el.member_type;
        si.P = ncp;
        si.element_kind = el.element_kind;
        si.member_record = el.member_record;
        si.kind = kind;
        si.k_factors = el.k_factors;
        si.positions = std::span<const std::int32_t>(input.points.data(), un);
        // The sizes follow from the points and components: 4 points and 3 components give 24
        // long-term values and 12 component values.
        input.long_term_static.assign(6 * un, 0.0f);
        input.component_static.assign(un * static_cast<std::size_t>(std::max(state.NCOMP, 0)), 0.0f);
        const std::string object = element_object(el.member_name, si.element);
        si.object = object;
        const std::int32_t st = TVSTAR(si, run.static_case, state, input.static_stresses, input.long_term_static,
                                       messages, input.component_static);
        // Only status 2 fails the element. With any other non-zero status the reading goes on, but
        // static_formed stays false and check_element applies no static reduction.
        if (st == 2) {
            input.status = 1;
            return;
        }
        input.static_formed = st == 0;
    }

    // The long-term components: all kept ones when the results are saved, or the VTF
    // component alone when the VTF long-term flag is set.
    input.c1 = 1;
    // From 1 to 0 is the empty range, over which the component loop of check_element does nothing.
    // It stays so when no long-term component is wanted or the VTF component is not found.
    input.c2 = 0;
    if (state.LTSON && state.NCOMP > 0) {
        if (!run.vtf_long_term) {
            if (run.save_results) input.c2 = state.NCOMP;
        } else {
            // The first component with the wanted name gives a range of one: a match at the third
            // name sets c1 and c2 to 3.
            for (std::int32_t c = 1; c <= state.NCOMP; ++c)
                if (state.LTCNAM.view(static_cast<std::size_t>(c - 1)) == padded(run.vtf_component, 3)) {
                    input.c1 = input.c2 = c;
                    break;
                }
        }
    }
    // Must follow the layout, the static stresses and the component range, since it takes all
    // three over from input.
    ElementTransferInputs in = transfer_inputs(el, input, run);
    in.reader = &run.record_reader;
    input.status =
        read_element_stresses(in, run.transfer, state, run.cases, input.stresses, messages, defer_extraction) != 0 ? 1 : 0;
    // The factor goes back to the run as the reading leaves it in its inputs, so the next element
    // starts from that value.
    run.stress_scaling = in.stress_scaling;
}

void complete_element_input(ElementInput& input, ElementCheckRun& run, MessageList& messages) {
    // Nothing is pending when the extraction was not deferred, and the call then changes nothing.
    // When it is pending, this must run before check_element, which uses the stresses and tests
    // the status.
    if (!input.stresses.deferred.pending) return;
    const auto t0 = std::chrono::steady_clock::now();
    if (extract_deferred_stresses(input.stresses, messages) != 0) input.status = 1;
    run.extract_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::int32_t check_element(const ElementUnderCheck& el, const ElementInput& input, ElementCheckRun& run,
                           const fatigue::RunStateCommon& state, ElementCheckResult& result, MessageList& messages,
                           std::int32_t& positions_done) {
    const PointCheckSettings& s = run.settings;
    positions_done = 0;
    const std::int32_t ncp = input.ncp;
    const std::size_t un = static_cast<std::size_t>(std::max(ncp, 0));
    // The result is sized and filled before the status is tested, so an element whose reading
    // failed still has one entry per check point in its positions, marks and components.
    result.ncp = ncp;
    result.points = input.points;
    result.result_point_code = input.result_point_code;
    result.positions.resize(un);
    result.marks.assign(un, 1);
    result.worst = {};
    result.static_formed = input.static_formed;
    result.static_stresses = input.static_stresses;
    result.long_term_static = input.long_term_static;
    result.component_static = input.component_static;
    result.c1 = input.c1;
    result.c2 = input.c2;
    result.components.assign(un, {});
    if (input.status != 0) return 1;
    const ElementTransferInputs in = transfer_inputs(el, input, run);
    const auto t0 = std::chrono::steady_clock::now();
    form_element_transfer_functions(in, input.stresses, state, result.transfer);
    const auto t1 = std::chrono::steady_clock::now();
    run.transfer_seconds += std::chrono::duration<double>(t1 - t0).count();
    // The time of the position checks, however the loop below ends.
    struct Clock {
        double& total;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~Clock() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
    } clock{run.check_seconds};

    const std::size_t per_position = static_cast<std::size_t>(run.transfer.nfreq) * static_cast<std::size_t>(run.transfer.nwdir);
    for (std::int32_t k = 1; k <= ncp; ++k) {
        const std::size_t ki = static_cast<std::size_t>(k - 1);
        // Ten S-N values belong to each position, the third taking indices 20 to 29, so el.sn must
        // hold at least 10 * ncp values.
        const PositionCurve& curve = run.curves->get(el.sn.subspan(10 * ki, 10), s.life, s.wide_band);
        // The values of one position lie together: with 30 frequencies and 12 directions a
        // position has 360, and the third starts at 720.
        const std::span<const float> tf(result.transfer.tf.data() + per_position * ki, per_position);
        const float fact = ki < el.fact.size() ? el.fact[ki] : 1.0f;
        PositionResults& pr = result.positions[ki];
        // The result point of the element, used in messages and marks; the results themselves are
        // stored by ki, the place in the layout.
        const std::int32_t rp = input.points[ki];
        // Declared outside the test because red points to it and is still used by check_position
        // below. A null red means no static reduction for this position.
        StaticReduction reduction;
        const StaticReduction* red = nullptr;
        if (result.static_formed && run.static_reduction) {
            reduction.sigma = principal_of_largest_magnitude(std::span<const float>(result.static_stresses).subspan(6 * ki, 6));
            reduction.factor_compression = run.factor_compression;
            reduction.factor_tension = run.factor_tension;
            red = &reduction;
        }
        const std::int32_t pst =
            check_position(*run.spectra, tf, curve, fact, red, s, el.member_name, rp, run.flags, pr, run.work, messages);
        // A failing position ends the element: if the third fails, positions_done stays 2 and the
        // later positions are not checked.
        if (pst != 0) return 1;
        update_worst_sea_state(run.spectra->env(), pr, rp, result.worst);
        result.marks[ki] = rp;
        // Counted before the long-term components are checked, so a failing component still leaves
        // its position among those done.
        positions_done = k;
        const std::size_t ncomp = static_cast<std::size_t>(std::max(state.NCOMP, 0));
        // The array has to hold the values of all NCOMP components, even when the range names just
        // one, because a component is found by its own number and not by its place in the range.
        if (result.c1 <= result.c2 && result.transfer.component_tf.size() >= per_position * un * ncomp) {
            for (std::int32_t c = result.c1; c <= result.c2; ++c) {
                // Positions run faster than components: with 360 values per position and 4
                // positions, position 2 of component 3 starts at 360 * (1 + 4 * 2) = 3240.
                const std::span<const float> ctf(
                    result.transfer.component_tf.data() + per_position * (ki + un * static_cast<std::size_t>(c - 1)),
                    per_position);
                // Added before its check, so that component c stands at index c - c1.
                result.components[ki].emplace_back();
                if (check_component(*run.spectra, c, ctf, tf, fact, s, run.flags, run.work,
                                    result.components[ki].back(), messages, el.member_name, rp) != 0)
                    return 1;
            }
        }
    }
    return 0;
}

std::int32_t trap_numerical_errors(MessageList& messages, std::string_view what,
                                   const std::function<std::int32_t()>& check) {
    std::int32_t status = 0;
    // The check's status comes out through the captured variable, as the trapping call returns
    // only the error records, if there are any. These are put in the list ahead of the line naming
    // what was checked.
    const auto failure = numerics::run_trapping_failures([&] { status = check(); });
    if (!failure) return status;
    for (const std::string& record : *failure) messages.put(record);
    messages.put("The check of");
    messages.add(1, what);
    messages.add(1, "stops at this error of the numerical library.");
    messages.use(2);
    return 1;
}

std::int32_t element_check_outputs(const ElementUnderCheck& el, const ElementCheckRun& run,
                                   const ElementCheckResult& result, std::int32_t positions_done,
                                   std::int32_t check_status) {
    // Comes before the status test on purpose: the positions finished before a failure still get
    // their VTF records. The second bound keeps k within the stored positions.
    if (run.vtf_long_term && run.outputs.vtf)
        for (std::int32_t k = 1; k <= positions_done && k <= static_cast<std::int32_t>(result.positions.size()); ++k)
            run.outputs.vtf(k, result);
    if (check_status != 0) return check_status;
    if (run.save_results && run.outputs.store) {
        // A storage failure returns at once with its own status, which the caller cannot tell from
        // a check status by its value alone.
        const std::int32_t sst = run.outputs.store(result);
        if (sst != 0) return sst;
    }
    // Storage and dump exclude each other: with save_results on, the dump is not called, even if
    // no storage is bound.
    if (run.dump && !run.save_results && run.outputs.dump) run.outputs.dump(result, padded(run.kind, 15), el.member_type);
    return 0;
}

std::int32_t TVSTCE(const ElementUnderCheck& el, ElementCheckRun& run, fatigue::RunStateCommon& state,
                    ElementCheckResult& result, MessageList& messages) {
    ElementInput input;
    read_element_input(el, run, state, input);
    // Appended before the check so that the messages of the reading come first. A failed reading
    // needs no branch here: check_element returns 1 for it with done at 0, and no output is
    // called.
    messages.append(input.messages);
    std::int32_t done = 0;
    const std::string what = "element " + std::string(services::trim_white(el.member_name));
    const std::int32_t st = trap_numerical_errors(messages, what, [&] {
        return check_element(el, input, run, state, result, messages, done);
    });
    return element_check_outputs(el, run, result, done, st);
}

}  // namespace engine
