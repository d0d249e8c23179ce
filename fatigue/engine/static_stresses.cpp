// fatigue/engine/static_stresses.cpp
//
// TVSTAR. The record buffers are sized from each record's own length word; a
// description with no component codes, or more than 20, is refused. The static
// record goes through the one extraction of the point checks (point_stresses.hpp).
#include "fatigue/engine/static_stresses.hpp"

#include "fatigue/engine/element_transfer_functions.hpp"
#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/static_components.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "femdb/record_reading.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/status_reports.hpp"
#include "fatigue/stress/check_point_stresses.hpp"
#include "fatigue/stress/principal_stresses.hpp"
#include "interface/element_data.hpp"
#include "response/directories/directory_bracket.hpp"

namespace engine {

namespace {

// One record of the group with the given keys; its read status (0: read, above 0:
// not there, below 0: the library found it damaged and reported it).
std::int32_t read_record_status(std::string_view group, std::span<const std::int32_t> keys, std::vector<float>& out) {
    // The buffer starts at the capacity out has already reached, at least 512 words, so a vector
    // reused over many records seldom needs the second read below.
    std::vector<femdb::Word32> words(std::max<std::size_t>(out.capacity(), 512));
    std::int32_t nw = 0, ierr = 0;
    GRES73(group, nw, keys, static_cast<std::int32_t>(keys.size()), words, static_cast<std::int32_t>(words.size()), ierr);
    if (ierr == 0 && nw > static_cast<std::int32_t>(words.size())) {
        words.resize(static_cast<std::size_t>(nw));
        GRES73(group, nw, keys, static_cast<std::int32_t>(keys.size()), words, nw, ierr);
    }
    // On failure out keeps its former contents, so callers must test the status before using it.
    if (ierr != 0) return ierr;
    out.resize(static_cast<std::size_t>(std::max(nw, 0)));
    for (std::size_t w = 0; w < out.size(); ++w) out[w] = femdb::real_of(words[w]);
    return 0;
}
bool read_record(std::string_view group, std::span<const std::int32_t> keys, std::vector<float>& out) {
    return read_record_status(group, keys, out) == 0;
}

// A damaged stress record of the static load case fails the element's check.
std::int32_t damaged_static_record(MessageList& messages, std::string_view object, std::int32_t result_case,
                                   std::int32_t status) {
    // The 2 returned here is passed straight on by TVSTAR and sets a damaged record apart from the
    // 1 it returns when there are merely no static stresses to use.
    messages.put("Error in TVSTAR");
    messages.put_words("The RVSTRESS record of the static load case (result case " + std::to_string(result_case) +
                       ") of " + std::string(object) + " cannot be read (status " + std::to_string(status) +
                       "): the results file is damaged.");
    messages.use(2);
    return 2;
}

// Word k counted from 1, as an integer. A word past the end reads as 0, so a short record passes
// the tests for a zero word; k itself must be at least 1.
std::int32_t word(const std::vector<float>& r, std::size_t k) {
    return k <= r.size() ? femdb::round_half_away32(r[k - 1]) : 0;
}

}  // namespace

float principal_of_largest_magnitude(std::span<const float> t) {
    const std::array<double, 6> d{t[0], t[1], t[2], t[3], t[4], t[5]};
    std::array<double, 3> p{};
    std::array<double, 9> dirs{};
    TVPRIN(d, p, dirs);
    // The principal stresses come sorted, so the middle one can't be the largest in magnitude and
    // the two ends suffice. The sign is kept: 80, 10 and -120 give -120.
    return static_cast<float>(std::fabs(p[0]) >= std::fabs(p[2]) ? p[0] : p[2]);
}

// Returns 0 with the output arrays filled, 1 when the element goes without static stresses, and 2
// when its check must fail. The load case is first looked up by its reference, its stress record
// is then read or combined from other cases, and the result is extracted and placed per position.
std::int32_t TVSTAR(const StaticInputs& in, StaticCase& sc, const fatigue::RunStateCommon& state,
                    std::span<float> STATIC, std::span<float> LONG_TERM, MessageList& messages,
                    std::span<float> COMPONENT_STATIC) {
    if (!sc.on) return 1;
    response::DirectoryBracket bracket;
    bracket.switch_to(2);
    std::array<std::int32_t, 6> ranges{};
    std::int32_t count = 0, nref = 0, ierr = 0;
    GNRC73("RDRESREF", count, ranges, nref, ierr);
    if (ierr != 0 || count < 1) {
        messages.put("No RDRESREF cards found on the interface file");
        messages.add(0, ".");
        messages.put(" ");
        messages.use(2);
        return 1;
    }
    std::vector<float> ref, cmb, term, S;
    std::int32_t found = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::array<std::int32_t, 1> key{i};
        if (!read_record("RDRESREF", key, ref)) {
            messages.put("Error reading result case information from");
            messages.add(1, "RDRESREF cards in subroutine Tvstar.");
            messages.put(" ");
            messages.use(2);
            return 1;
        }
        // Word 2 holds the external load case number that sc.reference is compared with, while the
        // record's index i is the key of the stress and combination records. The break leaves ref
        // holding the matching record for the test and message below.
        if (word(ref, 2) == sc.reference) {
            found = i;
            break;
        }
    }
    if (found == 0 || word(ref, 5) != 0) {
        // The case is switched off for the following elements too: their calls return at the first
        // test without searching again.
        sc.on = false;
        return 1;
    }
    const std::array<std::int32_t, 1> key{found};
    std::int32_t NW = 0;
    // A case without a combination record has stresses of its own; otherwise they are summed from
    // the cases it names.
    if (!read_record("RDRESCMB", key, cmb)) {
        const std::array<std::int32_t, 2> keys{found, in.element};
        const std::int32_t st = read_record_status("RVSTRESS", keys, S);
        // A negative status means a damaged record and fails the check, while a positive one only
        // leaves the static stresses out, with a message.
        if (st < 0) return damaged_static_record(messages, in.object, found, st);
        if (st != 0) {
            messages.put("Error when reading RVSTRESS record for");
            messages.add(1, "load case");
            messages.add_int(1, found);
            messages.add(1, "(external load case");
            messages.add_int(1, word(ref, 2));
            messages.add(0, "). Static stresses is not included in");
            messages.add(1, "fatigue evaluation");
            messages.use(2);
            return 1;
        }
        NW = word(S, 1);
    } else {
        const std::int32_t nt = word(cmb, 4);
        S.clear();
        bool first = true;
        for (std::int32_t t = 1; t <= nt; ++t) {
            // Term t has its case number in word 3t + 2 and its factor in word 3t + 3, so term 1
            // uses words 5 and 6 and term 2 words 8 and 9. The factor is taken directly because
            // word() would round it.
            const std::int32_t r = word(cmb, static_cast<std::size_t>(3 * t + 2));
            const float f = static_cast<std::size_t>(3 * t + 3) <= cmb.size() ? cmb[static_cast<std::size_t>(3 * t + 2)] : 0.0f;
            const std::array<std::int32_t, 1> rk{r};
            std::vector<float> rr;
            // A term whose case is absent or has a nonzero word 5 adds nothing, and the sum goes
            // on with the others.
            if (!read_record("RDRESREF", rk, rr) || word(rr, 5) != 0) continue;
            const std::array<std::int32_t, 2> keys{r, in.element};
            const std::int32_t st = read_record_status("RVSTRESS", keys, term);
            if (st < 0) return damaged_static_record(messages, in.object, r, st);
            if (st != 0) continue;
            NW = word(term, 1);
            if (first) {
                // The first usable term supplies the five leading words, among them the reference
                // to the component description. Its stresses start at zero because the loop below
                // adds them with their factor like those of later terms.
                S.assign(term.size(), 0.0f);
                for (std::size_t w = 0; w < 5 && w < term.size(); ++w) S[w] = term[w];
                first = false;
            }
            if (S.size() < term.size()) S.resize(term.size(), 0.0f);
            // Stresses begin at word 6. Values 10 and -4 with factors 1.5 and 2 add up to 15 - 8 =
            // 7.
            for (std::int32_t j = 6; j <= NW && j <= static_cast<std::int32_t>(term.size()); ++j)
                S[static_cast<std::size_t>(j - 1)] += f * term[static_cast<std::size_t>(j - 1)];
        }
        // No term could be used, so S is still empty and there is nothing to extract.
        if (first) return 1;
    }
    if (!S.empty()) S[0] = static_cast<float>(NW);
    // The stored components.
    std::array<std::int32_t, 20> codes{};
    const std::int32_t ncodes = read_component_codes(word(S, 5), codes);
    // codes has room for 20 entries, and the span handed to the extraction below is cut to ncodes,
    // so the count must lie within that range.
    if (ncodes < 1 || ncodes > 20) {
        messages.put("The static stresses of element $$$$$$$$ have no usable stress-component description.");
        messages.field_int(in.element);
        messages.use(2);
        return 1;
    }
    // The static load factor scales the stresses as the extraction takes them.
    const bool long_term = (state.SAVRES || state.ELMSAV) && state.LTSON && !LONG_TERM.empty();
    StressPointRequest request;
    request.element = in.element;
    request.member_type = in.member_type;
    request.kind = in.kind;
    request.record = in.member_record;
    request.read_out = state.RDOKND;
    request.k_factors = in.k_factors;
    request.scaling = sc.factor;
    request.long_term = long_term;
    request.object = in.object;
    PointStresses ps;
    std::string reason;
    if (extract_point_stresses(request, S, found, 0, std::span<const std::int32_t>(codes.data(), static_cast<std::size_t>(ncodes)),
                               1, 1, ps, reason) != 0) {
        messages.put("Error in TVSTAR");
        messages.put_words(reason);
        messages.use(2);
        return 2;
    }
    const std::vector<float>& points = ps.points;
    const std::vector<float>& hot = ps.hot;
    // Kinds are compared on their first eight characters, so longer or blank-padded names match as
    // well.
    const bool hotspots = in.kind.substr(0, 8) == "HOTSPOTS";
    const bool halves = in.element_kind == 2 && (in.kind.substr(0, 8) == "MID-PLAN" || in.kind.substr(0, 8) == "MEMBRANE");
    const auto place = [&](const std::vector<float>& src, const std::vector<float>& hotv, std::span<float> out) {
        for (std::int32_t p = 1; p <= in.P; ++p) {
            float* col = out.data() + 6 * static_cast<std::size_t>(p - 1);
            // A hot spot has one tensor, which is repeated for each of the P positions.
            if (hotspots) {
                for (std::size_t v = 0; v < 6; ++v) col[v] = hotv[v];
                continue;
            }
            // The positions list names the extracted column for each position; beyond its end
            // position p takes column p.
            const std::int32_t c = p <= static_cast<std::int32_t>(in.positions.size()) ? in.positions[static_cast<std::size_t>(p - 1)] : p;
            const float* a = src.data() + 6 * static_cast<std::size_t>(c - 1);
            if (halves) {
                // The partner point lies P / 2 columns further on: with P = 8, column 1 is
                // averaged with column 5. Values of 100 and -60 give 20, so the bending part
                // cancels and the membrane part remains.
                const float* b = src.data() + 6 * static_cast<std::size_t>(c - 1 + in.P / 2);
                for (std::size_t v = 0; v < 6; ++v) col[v] = 0.5f * (a[v] + b[v]);
            } else {
                for (std::size_t v = 0; v < 6; ++v) col[v] = a[v];
            }
        }
    };
    place(points, hot, STATIC);
    if (long_term) {
        // LONG_TERM must be filled before TVSTCM runs, because the component values are computed
        // from it.
        place(ps.long_term, ps.hot_long_term, LONG_TERM);
        if (!COMPONENT_STATIC.empty()) {
            std::int32_t unused = 0;
            TVSTCM(state, LONG_TERM, COMPONENT_STATIC, unused);
        }
    }
    return 0;
}

}  // namespace engine
