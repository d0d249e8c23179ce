// fatigue/engine/element_transfer_functions.cpp
//
// TVSTOM. Each result case's record goes through the one extraction of the point
// checks (point_stresses.hpp), which examines every status on the way.
#include "fatigue/engine/element_transfer_functions.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "fatigue/engine/point_stresses.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/result_status.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/status_reports.hpp"
#include "fatigue/stress/check_point_stresses.hpp"
#include "fatigue/stress/fatigue_component.hpp"
#include "fatigue/stress/weld_normal_lines.hpp"
#include "interface/element_data.hpp"

namespace engine {

namespace {

// A heading below this probability is left out of the active layout. The test in active_layout is
// negated, so a probability that is not a number counts as a main heading and stays in.
constexpr float kMainProbability = 1.1920929e-7f;

// Writes the header line first and the reason under it. It returns nothing, so each caller has to
// return its own status 1 after it.
void fail(MessageList& m, const std::string& reason) {
    m.put("Error in TVSTOM");
    m.put_words(reason);
    m.use(2);
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

}  // namespace

// Copies the transfer functions without the headings of negligible probability, keeping the order:
// frequency runs fastest, then heading, then layer. With nfreq 2 and probabilities 0.5, 0, 0.5,
// headings 0 and 2 remain, and the first layer takes source values 0, 1, 4 and 5. dir_prob must
// hold at least nwdir values.
std::vector<float> ElementTransferFunctions::active_layout(std::span<const float> dir_prob, std::int32_t nfreq,
                                                           std::int32_t nwdir, bool components,
                                                           std::int32_t ncomp) const {
    const std::vector<float>& src = components ? component_tf : tf;
    // A layer is one check point, or one check point of one component. Points run faster than
    // components, as form_element_transfer_functions stores them.
    const std::int32_t layers = components ? n * ncomp : n;
    std::vector<std::int32_t> main;
    for (std::int32_t k = 0; k < nwdir; ++k)
        if (!(dir_prob[static_cast<std::size_t>(k)] < kMainProbability)) main.push_back(k);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(nfreq) * main.size() * static_cast<std::size_t>(layers));
    for (std::int32_t l = 0; l < layers; ++l)
        for (std::int32_t k : main)
            for (std::int32_t i = 0; i < nfreq; ++i)
                out.push_back(src[static_cast<std::size_t>(i + nfreq * (k + nwdir * l))]);
    return out;
}

// Tries the read with the room the buffer already has, and repeats it only when the reported
// length is larger: with room for 100 words and a record of 250, the buffer grows to 250 and the
// record is read again. The buffer never shrinks here, so after a short record it still ends in
// older words; callers must go by nw, not by its size.
std::int32_t read_stress_words(const std::array<std::int32_t, 2>& keys, std::vector<femdb::Word32>& words,
                               std::int32_t& nw) {
    std::int32_t ierr = 0;
    nw = 0;
    GRES73("RVSTRESS", nw, keys, 2, words, static_cast<std::int32_t>(words.size()), ierr);
    if (ierr == 0 && nw > static_cast<std::int32_t>(words.size())) {
        words.resize(static_cast<std::size_t>(nw));
        GRES73("RVSTRESS", nw, keys, 2, words, nw, ierr);
    }
    return ierr;
}

// Reads through the caller's reusable word buffer and converts just the nw words of this record to
// reals. On a failing read the status is returned with its text in error, and record keeps its
// former contents.
std::int32_t read_stress_record(const std::array<std::int32_t, 2>& keys, std::vector<femdb::Word32>& words,
                                std::vector<float>& record, std::string& error) {
    std::int32_t nw = 0;
    const std::int32_t ierr = read_stress_words(keys, words, nw);
    if (ierr != 0) {
        // The message routine gets a blank field of 72 characters to write into.
        error.assign(72, ' ');
        EMSG73(ierr, error);
        return ierr;
    }
    record.resize(static_cast<std::size_t>(nw));
    for (std::size_t w = 0; w < record.size(); ++w) record[w] = femdb::real_of(words[w]);
    return 0;
}

// Remembers a record for a later extraction. A shared record is kept as a pointer into the batch,
// which must therefore stay held until extract_pending is through; any other is copied, since the
// reader's buffer is used again for the next record.
void DeferredRecords::keep(std::span<const float> record, bool in_shared, std::span<const std::int32_t> codes,
                           const ResultCase& rc, std::int32_t k, std::int32_t i) {
    Record r;
    r.in_shared = in_shared ? record.data() : nullptr;
    // The copy is remembered by its offset, because a later insert may move the whole vector. The
    // offset has to be taken before the words are appended below.
    r.at = in_shared ? 0 : words.size();
    r.length = record.size();
    r.case_number = rc.number;
    r.complex = rc.complex;
    r.k = k;
    r.i = i;
    // The codes are compared with the last set only, which is enough to store a run of equal codes
    // once. The sequence A, A, B, A gives three sets and the indices 0, 0, 1, 2.
    if (code_sets.empty() || !std::equal(codes.begin(), codes.end(), code_sets.back().begin(), code_sets.back().end()))
        code_sets.emplace_back(codes.begin(), codes.end());
    r.codes = code_sets.size() - 1;
    if (!in_shared) words.insert(words.end(), record.begin(), record.end());
    records.push_back(r);
    pending = true;
}

// Finds a record in the shared batch or reads it through the reader, and tells by in_shared which
// of the two the span views. The span is set even when the status is non-zero, so the status must
// be tested before the record is used.
std::int32_t read_deferred_record(StressRecordReader& reader, const ResultCase& rc, std::int32_t element,
                                  const StressRecordStore* ahead, const DeferredRecords& deferred, bool defer,
                                  std::string_view object, std::string& reason, std::span<const float>& record,
                                  bool& in_shared) {
    // A record read ahead is left where it lies when its element's words are shared.
    in_shared = defer && ahead != nullptr && deferred.shared && ahead->find(rc.number, element, record);
    if (in_shared) return reader.describe(record, object, reason);
    const std::int32_t st = reader.read(rc, element, ahead, object, reason);
    record = reader.record();
    return st;
}

// Returns 0 when the read fails, and otherwise the count that was read, not the number of codes
// the filter accepts. A count outside 1 to 20 comes back as it is with codes untouched, so a
// caller must check the range before using them.
std::int32_t read_component_codes(std::int32_t description, std::span<std::int32_t, 20> codes) {
    std::array<std::int32_t, 20> raw{};
    std::int32_t dref = description, count = 0, derr = 0;
    BXFRDC("RDSTRESS", dref, 0, raw, count, derr);
    if (derr != 0) return 0;
    if (count < 1 || count > 20) return count;
    std::int32_t valid = 0, fst = 0;
    FilterStressComponentCodes(raw, count, valid, codes, fst);
    return count;
}

namespace {

// Places the check-point tensors of one extracted record (heading k, frequency i).
void place_tensors(ElementStressInput& out, const PointStresses& ps, std::int32_t k, std::int32_t i) {
    constexpr std::size_t T = ElementStressInput::kTensor;
    const std::size_t uf = static_cast<std::size_t>(out.nfreq), un = static_cast<std::size_t>(out.n);
    const std::int32_t NV = ps.NV;
    // Cells run over the frequencies first, then the headings; within a cell the points follow
    // each other, T values apiece. With 3 frequencies and 2 points, heading 2 at frequency 1 is
    // cell 3, and its second point starts at 7 T.
    const std::size_t cell = static_cast<std::size_t>(i - 1) + uf * static_cast<std::size_t>(k - 1);
    out.complex[cell] = static_cast<std::uint8_t>(ps.complex);
    for (std::int32_t j = 1; j <= out.n; ++j) {
        const std::int32_t q = out.points[static_cast<std::size_t>(j - 1)];
        const auto tensor = [&](const std::vector<float>& src, float* t) {
            const float* a = src.data() + static_cast<std::size_t>(NV) * static_cast<std::size_t>(q - 1);
            // The tensor is the mean of point q and its counterpart half the layout further on.
            // With P 8 and q 1, points 1 and 5 are averaged, so values 10 and 20 give 15.
            if (out.halves) {
                const float* b = src.data() + static_cast<std::size_t>(NV) * static_cast<std::size_t>(q - 1 + out.P / 2);
                for (std::int32_t v = 0; v < NV; ++v) t[v] = 0.5f * (a[v] + b[v]);
            } else {
                for (std::int32_t v = 0; v < NV; ++v) t[v] = a[v];
            }
            // The tail has to be zeroed here: the tensor arrays are resized without clearing and
            // may still hold the values of an earlier element.
            for (std::size_t v = static_cast<std::size_t>(NV); v < T; ++v) t[v] = 0.0f;
        };
        const std::size_t at = T * (static_cast<std::size_t>(j - 1) + un * cell);
        tensor(ps.points, out.tensors.data() + at);
        if (out.long_term) tensor(ps.long_term, out.lt_tensors.data() + at);
    }
}

// Takes everything from the ElementStressInput itself, so that a deferred extraction can rebuild
// the same request without the ElementTransferInputs of the reading.
StressPointRequest request_of(const ElementStressInput& out) {
    StressPointRequest request;
    request.element = out.element;
    request.member_type = out.member_type;
    request.kind = out.kind;
    request.record = out.member_record;
    request.read_out = 1;
    request.k_factors = out.k_factors;
    request.scaling = out.scaling;
    request.long_term = out.long_term;
    request.object = out.object;
    return request;
}

// The extraction of the deferred records, on the set-up bound by the caller.
std::int32_t extract_pending(ElementStressInput& out, MessageList& messages) {
    const StressPointRequest request = request_of(out);
    std::string reason;
    DeferredRecords& deferred = out.deferred;
    // Cleared before the work, so the records are not extracted twice. After a failure as well, a
    // further call of extract_deferred_stresses finds nothing pending and returns 0; the caller
    // must therefore hold on to the first status.
    deferred.pending = false;
    for (const DeferredRecords::Record& d : deferred.records) {
        if (extract_point_stresses(request, deferred.record(d), d.case_number, d.complex, deferred.code_sets[d.codes], d.k,
                                   d.i, out.work, reason) != 0) {
            fail(messages, reason);
            return 1;
        }
        // The work area serves every record in turn, so its tensors must be placed before the next
        // extraction overwrites them.
        place_tensors(out, out.work, d.k, d.i);
    }
    // Released only after the last record, since the records kept by pointer lie in these shared
    // words.
    deferred.shared.reset();
    return 0;
}

// Words 3 and 4 of a record: its element and stress-point alternative.
std::pair<std::int32_t, std::int32_t> record_owner(std::span<const float> record) {
    // A record too short to name its owner gets the pair 0, 0. It then counts as foreign beside a
    // first record with any other owner.
    if (record.size() < 5) return {0, 0};
    return {femdb::round_half_away32(record[2]), femdb::round_half_away32(record[3])};
}

}  // namespace

// Completes a reading done with defer, on whatever thread calls it. It relies on the set-up that
// the first record left in out.setup, and must come before form_element_transfer_functions, which
// takes the tensors as they stand.
std::int32_t extract_deferred_stresses(ElementStressInput& out, MessageList& messages) {
    if (!out.deferred.pending) return 0;
    fatigue::UseExtractionSetup bound(out.setup, true);
    return extract_pending(out, messages);
}

// Goes through the result cases heading by heading, frequencies innermost. Without defer each
// record is extracted and placed at once; with it only the first is, and the others are kept for
// extract_deferred_stresses. A return of 0 can thus still leave tensors unfilled, which
// deferred.pending tells. On failure the reason is in messages and 1 is returned.
std::int32_t read_element_stresses(ElementTransferInputs& in, const TransferEnvironment& env,
                                   fatigue::RunStateCommon& state, ResultCaseCache& cases,
                                   ElementStressInput& out, MessageList& messages, bool defer) {
    constexpr std::size_t T = ElementStressInput::kTensor;
    const std::int32_t n = static_cast<std::int32_t>(in.positions.size());
    const std::size_t uf = static_cast<std::size_t>(env.nfreq), ud = static_cast<std::size_t>(env.nwdir),
                      un = static_cast<std::size_t>(n);
    out.n = n;
    out.nfreq = env.nfreq;
    out.nwdir = env.nwdir;
    // A factor of zero stands for no scaling. The 1 is written back to the caller's inputs too.
    if (in.stress_scaling == 0.0f) in.stress_scaling = 1.0f;
    // The long-term tensors are needed only when results are saved, the long-term option is on and
    // at least one component is kept; otherwise their array is left empty.
    out.long_term = (state.SAVRES || state.ELMSAV) && state.LTSON && state.NCOMP > 0;
    out.complex.assign(uf * ud, 0);
    // Every tensor slot is written below (the unused half of a real one with
    // zeros), so room kept from an earlier element need not be cleared first.
    out.tensors.resize(T * un * uf * ud);
    out.lt_tensors.resize(out.long_term ? T * un * uf * ud : 0);
    // These values hold when no weld normal lines are worked out: with the flag at 0, the transfer
    // functions are formed with a zero direction. At least one triple is allocated even for P 0.
    out.wnl_flag = 0;
    out.sector = 0.0f;
    out.wnl_dirs.assign(3 * static_cast<std::size_t>(std::max(in.P, 1)), 0.0f);
    const bool centre = contains(in.kind, "CENT-");
    out.points.resize(un);
    // For a kind with a centre point the first check point is taken from point 1 of the layout,
    // whatever its position says: positions 9, 2, 3 become 1, 2, 3.
    for (std::int32_t j = 1; j <= n; ++j)
        out.points[static_cast<std::size_t>(j - 1)] = j == 1 && centre ? 1 : in.positions[static_cast<std::size_t>(j - 1)];
    state.RDOKND = 1;

    // The element's data are copied into the output because the deferred extraction sees nothing
    // else of the inputs.
    out.element = in.element;
    out.member_type = in.member_type;
    out.member_record = in.member_record;
    out.P = in.P;
    out.kind.assign(in.kind);
    out.object = element_object(in.member_name, in.element);
    out.k_factors = in.k_factors;
    out.scaling = in.stress_scaling;
    // Only elements of kind 2 with one of these two layouts take the mean of two halves of the
    // points. place_tensors acts on this flag.
    out.halves = in.element_kind == 2 && (in.kind.substr(0, 8) == "MID-PLAN" || in.kind.substr(0, 8) == "MEMBRANE");
    // The output object may come from an earlier element, so its records go first; only then is
    // the hold on this element's shared words taken. Without such a hold, deferred records are
    // copied.
    out.deferred.clear();
    if (defer && in.records != nullptr) out.deferred.shared = in.records->share(in.element);
    StressPointRequest request = request_of(out);
    // The element is set up into its own set-up when its other records are left for
    // later, so that they find it there on whatever thread.
    std::optional<fatigue::UseExtractionSetup> bound;
    if (defer) {
        // Starts from an empty set-up, so that nothing of an earlier element is carried over. The
        // binding lasts until the function returns and so also covers the calls of extract_pending
        // below.
        out.setup = fatigue::StressExtractionSetup{};
        bound.emplace(out.setup, false);
    }
    StressRecordReader own_reader;
    StressRecordReader& reader = in.reader != nullptr ? *in.reader : own_reader;
    PointStresses& ps = out.work;
    std::string reason;
    // Counts the result cases across all headings; the first one is special, as it sets the
    // element up, gives the axes and names the owner.
    std::int32_t calls = 0;
    std::pair<std::int32_t, std::int32_t> owner{0, 0};
    bool foreign = false;   // a record of another element or alternative than the first
    for (std::int32_t k = 1; k <= env.nwdir; ++k) {
        for (std::int32_t i = 1; i <= env.nfreq; ++i) {
            ++calls;
            const std::int32_t ref = env.dir_response_ref[static_cast<std::size_t>((i - 1) + env.nfreq * (k - 1))];
            const ResultCase& rc = cases.get(ref);
            if (rc.status == -1) {
                // The records kept so far are extracted before the missing case is reported. If
                // one of them fails, its message comes out instead, just as it would have without
                // deferring, where it is met first.
                if (!out.deferred.records.empty() && extract_pending(out, messages) != 0) return 1;
                fail(messages, "No result case for wave direction " + std::to_string(k) + ", frequency " +
                                   std::to_string(i) + ".");
                return 1;
            }
            std::span<const float> record;
            bool in_shared = false;
            // For the first case defer is passed as false, so that its record is certain to lie in
            // the reader, where the extraction below takes it from.
            if (read_deferred_record(reader, rc, in.element, in.records, out.deferred, defer && calls > 1, out.object,
                                     reason, record, in_shared) != 0) {
                // As for a missing case, an extraction error of an earlier record takes precedence
                // over this reading error.
                if (!out.deferred.records.empty() && extract_pending(out, messages) != 0) return 1;
                fail(messages, reason);
                return 1;
            }
            if (defer && calls > 1) {
                // Once set, the flag stays set. Later records are still kept, and the decision
                // falls after the last one.
                foreign = foreign || record_owner(record) != owner;
                out.deferred.keep(record, in_shared, reader.codes(), rc, k, i);
                continue;
            }
            // The stress-point axes are asked for at the first result case only: the
            // weld normal lines take them.
            request.axes = calls == 1;
            if (extract_point_stresses(request, reader.record(), rc.number, rc.complex, reader.codes(), k, i, ps,
                                       reason) != 0) {
                fail(messages, reason);
                return 1;
            }
            request.axes = false;
            if (calls == 1) {
                owner = record_owner(reader.record());
                // Must follow the first extraction directly, since the next one reuses ps and does
                // not ask for the axes.
                if (state.WNLON) TVWNLR(in.P, in.kind, in.member_name, ps.axes, out.wnl_flag, out.sector, out.wnl_dirs);
            }
            place_tensors(out, ps, k, i);
        }
    }
    // A record of another element would need a set-up from the file: the reader
    // extracts them all itself.
    if (foreign && extract_pending(out, messages) != 0) return 1;
    return 0;
}

// Turns the placed tensors into one fatigue stress amplitude per frequency, heading and point,
// plus the kept components when long-term tensors exist. The inputs and the state are only read,
// and the results go to out alone. All deferred records must have been extracted before.
void form_element_transfer_functions(const ElementTransferInputs& in, const ElementStressInput& sin,
                                     const fatigue::RunStateCommon& state, ElementTransferFunctions& out) {
    constexpr std::size_t T = ElementStressInput::kTensor;
    const std::int32_t n = sin.n;
    const std::size_t uf = static_cast<std::size_t>(sin.nfreq), ud = static_cast<std::size_t>(sin.nwdir),
                      un = static_cast<std::size_t>(n);
    const std::int32_t ncomp = state.NCOMP;
    out.n = n;
    // The zeros are what a skipped heading keeps, so the array has the full number of headings
    // whatever is skipped.
    out.tf.assign(uf * ud * un, 0.0f);
    out.component_tf.assign(uf * ud * un * static_cast<std::size_t>(std::max(ncomp, 0)), 0.0f);
    const bool static_added = fatigue::is_on(state.StaticLoadCaseOn) && state.StaticAddMethod == 1;
    for (std::int32_t k = 1; k <= sin.nwdir; ++k) {
        // The list may be shorter than the number of headings; those beyond its end are computed.
        if (static_cast<std::size_t>(k) <= in.skipped_headings.size() && in.skipped_headings[static_cast<std::size_t>(k - 1)] != 0)
            continue;
        for (std::int32_t i = 1; i <= sin.nfreq; ++i) {
            const std::size_t cell = static_cast<std::size_t>(i - 1) + uf * static_cast<std::size_t>(k - 1);
            const std::int32_t c = sin.complex[cell];
            // A real case has 6 stress values and a complex one 12; the spans below are cut to
            // this length.
            const std::int32_t NV = 6 * (c + 1);
            for (std::int32_t j = 1; j <= n; ++j) {
                const std::int32_t q = sin.points[static_cast<std::size_t>(j - 1)];
                const std::size_t at = T * (static_cast<std::size_t>(j - 1) + un * cell);
                // The point number is held within 1 to P before it selects a direction triple:
                // point 3 takes values 6 to 8, and a number above P takes the triple of point P.
                const std::size_t wq = 3 * static_cast<std::size_t>(std::clamp(q, 1, std::max(in.P, 1)) - 1);
                std::array<float, 3> wdir{0.0f, 0.0f, 0.0f};
                if (sin.wnl_flag != 0 && wq + 2 < sin.wnl_dirs.size())
                    wdir = {sin.wnl_dirs[wq], sin.wnl_dirs[wq + 1], sin.wnl_dirs[wq + 2]};
                float value = 0.0f, phase = 0.0f;
                std::array<float, 3> principal{};
                std::array<double, 9> dirs{};
                std::int32_t index = 0, fst = 0;
                // The fatigue stress's amplitude alone (its principal stresses and directions go unused).
                fatigue::fatigue_stress_of(fatigue::SearchOutputs::value, false, sin.wnl_flag, c, in.grid.levels,
                                           in.grid.counts, in.grid.steps, sin.sector, wdir,
                                           std::span<const float>(sin.tensors.data() + at, static_cast<std::size_t>(NV)),
                                           value, principal, dirs, phase, index, fst);
                // Frequency runs fastest, then heading, then point: with 10 frequencies and 4
                // headings, frequency 2, heading 3, point 2 is at 1 + 10 * (2 + 4 * 1) = 61.
                // active_layout reads the same order.
                out.tf[static_cast<std::size_t>(i - 1) + uf * (static_cast<std::size_t>(k - 1) + ud * static_cast<std::size_t>(j - 1))] = value;
                if (!sin.long_term) continue;
                const std::span<const float> Tl(sin.lt_tensors.data() + at, static_cast<std::size_t>(NV));
                std::array<float, 3> lp{};
                // This search runs on the long-term tensor and is asked for the principal values.
                // It may reuse value and phase, because the fatigue amplitude has been stored
                // above.
                fatigue::fatigue_stress_of(fatigue::SearchOutputs::principal, false, sin.wnl_flag, c, in.grid.levels,
                                           in.grid.counts, in.grid.steps, sin.sector, wdir, Tl, value, lp, dirs, phase,
                                           index, fst);
                // Only components l0 to l1, counted from 1, are filled; the layers of the others
                // stay zero. Codes 1, 9 and 10 pick one of the three principal values, codes 2 to
                // 8 are worked out by TVCTFA, and any other code stores 0.
                for (std::int32_t l = in.l0; l <= in.l1; ++l) {
                    const std::int32_t code = state.KeptComponents[static_cast<std::size_t>(l - 1)];
                    float v = 0.0f;
                    if (code == 1) v = lp[0];
                    else if (code == 9) v = lp[1];
                    else if (code == 10) v = lp[2];
                    else if (code >= 2 && code <= 8) {
                        std::array<float, 6> stat{};
                        // Static stresses lie six to a point, so point 2 starts at index 6. Where
                        // the array ends early or is empty, the missing values stay zero.
                        const std::size_t base = 6 * static_cast<std::size_t>(std::max(q, 1) - 1);
                        for (std::size_t x = 0; x < 6 && base + x < in.long_term_static.size(); ++x)
                            stat[x] = in.long_term_static[base + x];
                        float ph = 0.0f, sv = 0.0f;
                        std::int32_t cst = 0;
                        TVCTFA(k, i, state.LTCNAM.view(static_cast<std::size_t>(l - 1)), c, in.grid.levels,
                               in.grid.counts, static_added, in.grid.steps, Tl, stat, v, ph, sv, cst);
                    }
                    out.component_tf[static_cast<std::size_t>(i - 1) +
                                     uf * (static_cast<std::size_t>(k - 1) +
                                           ud * (static_cast<std::size_t>(j - 1) + un * static_cast<std::size_t>(l - 1)))] = v;
                }
            }
        }
    }
}

// Does the reading and the forming in one call, with a stress input of its own that is gone on
// return.
std::int32_t TVSTOM(ElementTransferInputs& in, const TransferEnvironment& env, fatigue::RunStateCommon& state,
                    ResultCaseCache& cases, ElementTransferFunctions& out, MessageList& messages) {
    ElementStressInput stresses;
    const std::int32_t n = static_cast<std::int32_t>(in.positions.size());
    const std::size_t cells = static_cast<std::size_t>(env.nfreq) * static_cast<std::size_t>(env.nwdir) *
                              static_cast<std::size_t>(std::max(n, 0));
    // The arrays get their full size and zeros before anything is read, so a caller finds them
    // well-formed even when the reading fails and 1 is returned.
    out.n = n;
    out.tf.assign(cells, 0.0f);
    out.component_tf.assign(cells * static_cast<std::size_t>(std::max(state.NCOMP, 0)), 0.0f);
    if (read_element_stresses(in, env, state, cases, stresses, messages) != 0) return 1;
    form_element_transfer_functions(in, stresses, state, out);
    return 0;
}

}  // namespace engine
