// fatigue/displays/stress_transfer_computation.cpp
//
// TVDSTF and its phase search.
#include "fatigue/displays/stress_transfer_computation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/displays/stress_transfer_components.hpp"
#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/result_case_attributes.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/stress/check_point_stresses.hpp"
#include "fatigue/stress/principal_stresses.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_displays {
namespace {

// Computes one stress component at one point of the model for one wave direction, with one value
// per wave frequency. TVDSTF first checks the element, the direction and the sizes of the caller's
// arrays. Then for each frequency it finds the result case, takes the stresses to the point and
// splits them into real and imaginary parts. stress_transfer_value turns these parts into the
// ordinate, directly or through a search over the phase. A hot spot depends on earlier calls:
// those for its two read-out points fill the caller's rows from which the call for the hot spot
// itself extrapolates.
constexpr std::string_view kTitle = "Display Stress Transfer Functions:";
// Degrees per radian, used both to compare the stored wave directions with DIRECTION and to return
// a phase.
constexpr float kDegrees = 57.29578f;
// Indexed by the position code, so the order matters. Codes 5 to 8 are the centre kinds, which
// TVDSTF recognises by the prefix "CENT-".
constexpr std::array<std::string_view, 9> kPositionKinds{"STRS-PNT",  "SURF-PNT",  "CORN-PNT",  "MID-PLAN", "MEMBRANE",
                                                         "CENT-STRS", "CENT-SURF", "CENT-MIDP", "CENT-MEMB"};
constexpr std::int32_t kShellClass = 2;

// The levels of the phase search: counts, and the step of level 1 (2 pi / 5, 2 pi
// taken in single precision); each later step is the one before divided by its count.
constexpr std::array<std::int32_t, 5> kCounts{5, 3, 3, 4, 1};
constexpr float kTwoPi = 6.2831855f;

// Starts the failure message with its heading.
void fail_start() { MSGPUT(kTitle); }

void fail_at(std::string_view text, std::int32_t element, std::int32_t k) {
    fail_start();
    MSGADD(1, text);
    MSGADD(1, "Element");
    MSGINT(1, element);
    MSGADD(1, "at wave frequency number");
    MSGINT(1, k);
    MSGADD(0, ".");
    MSGUSE(2);
}

// One phase tried by the search. The principal array is filled only for components 1 to 3 and 17
// and stays zero for the others.
struct Kept {
    double value = 0.0, phi = 0.0;
    std::array<double, 3> principal{};
};

}  // namespace

std::string_view position_kind(std::int32_t code) {
    return code >= 0 && code <= 8 ? kPositionKinds[static_cast<std::size_t>(code)] : kPositionKinds[0];
}

float stress_transfer_value(std::int32_t index, std::span<const float, 6> re, std::span<const float, 6> im) {
    if (index >= 5 && index <= 16) {
        // The parts alternate from index 5 on: index 7 gives c = 1 and an even offset, so re[1]
        // (SyyRe), and index 8 gives c = 1 and an odd offset, so im[1] (SyyIm).
        const auto c = static_cast<std::size_t>((index - 5) / 2);
        return (index - 5) % 2 == 0 ? re[c] : im[c];
    }
    if (index < 1 || index > 24) return 0.0f;
    const bool principal = index <= 3 || index == 17;
    const bool equivalent = index == 4 || index == 18;
    // The stress at phase phi is re cos(phi) - im sin(phi), so phase 0 gives the real part and 90
    // degrees the negated imaginary part.
    const auto evaluate = [&](double phi, Kept& out) {
        // The stress at the phase: formed in single precision, carried in double.
        const float c = static_cast<float>(std::cos(phi)), s = static_cast<float>(std::sin(phi));
        std::array<double, 6> st{};
        for (std::size_t k = 0; k < 6; ++k) st[k] = static_cast<double>(re[k] * c - im[k] * s);
        out.phi = phi;
        if (principal) {
            std::array<double, 9> directions{};
            TVPRIN(st, out.principal, directions);
            out.value = out.principal[0];
        } else if (equivalent) {
            out.value = std::sqrt(0.5 * ((st[0] - st[1]) * (st[0] - st[1]) + (st[1] - st[2]) * (st[1] - st[2]) +
                                         (st[2] - st[0]) * (st[2] - st[0]) +
                                         6.0 * (st[3] * st[3] + st[4] * st[4] + st[5] * st[5])));
        } else {
            // Only 19 to 24 reach this branch, so the subscript runs from 0 (PhaSxx) to 5
            // (PhaSyz).
            out.value = st[static_cast<std::size_t>(index - 19)];
        }
    };
    Kept kept, candidate;
    bool first = true;
    float step = kTwoPi / static_cast<float>(kCounts[0]);
    double start = 0.0;
    // Example for PhaSxx with re = 3 and im = 4: the levels keep 144, 132, 128, 126 and 127
    // degrees in turn, and 127 is returned; the exact peak of magnitude 5 lies at about 126.87.
    for (std::size_t level = 0; level < kCounts.size(); ++level) {
        const std::int32_t count = kCounts[level];
        if (count == 0) break;
        std::int32_t candidates = count;
        if (level > 0) {
            // The start must be taken before step is divided, because the new sweep covers half of
            // the old step on either side of the kept phase. With an old step of 72 degrees and a
            // count of 3 it tries -36, -12, 12 and 36 degrees around it, which takes count + 1
            // candidates to include both ends. The first level needs no end point, since 360
            // degrees repeats 0.
            start = kept.phi - 0.5 * static_cast<double>(step);
            step = step / static_cast<float>(count);
            candidates = count + 1;
        }
        for (std::int32_t j = 0; j < candidates; ++j) {
            evaluate(start + static_cast<double>(j) * static_cast<double>(step), candidate);
            // Only a strictly larger magnitude replaces the kept phase, so the earliest of equal
            // peaks wins. The first candidate is taken whatever its value, so a zero stress gives
            // phase 0.
            if (first || std::fabs(candidate.value) > std::fabs(kept.value)) kept = candidate;
            first = false;
        }
    }
    // All three principal stresses come from the phase at which the first one is largest in
    // magnitude; the second and third are not searched for their own peaks.
    if (index <= 3) return static_cast<float>(kept.principal[static_cast<std::size_t>(index - 1)]);
    if (index == 4) return static_cast<float>(kept.value);
    float degrees = static_cast<float>(kept.phi) * kDegrees;
    // A refinement around phase 0 can end below zero, for example at -36 degrees, which becomes
    // 324. Adding 360 to a tiny negative angle can round to 360 in single precision, and the next
    // test brings that back to 0.
    if (degrees < 0.0f) degrees += 360.0f;
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

}  // namespace fatigue_displays

void TVDSTF(std::int32_t KIND, std::int32_t FRAME, std::int32_t POSITION, std::int32_t ELEMENT, std::int32_t HOTSPOT,
            std::int32_t ORDINAL, std::int32_t POINT, std::span<char> COMPONENT, float DIRECTION,
            std::span<float> ORDINATES, std::span<float> HALF_T, std::span<float> THREE_HALF_T, std::int32_t& STATUS) {
    using namespace fatigue_displays;
    STATUS = 0;
    const std::string label(KIND == 0 ? "STRS-PNT" : KIND == 1 ? position_kind(POSITION) : "HOTSPOTS");
    // The setting is written before the element is checked, so a call that then fails has changed
    // it as well.
    HXCHTC("FATIGUE CHECK POINTS", label);
    // A name that matches no component leaves COMPONENT as it was and gives index 0; the ordinates
    // are then set to 0 without a failure.
    const std::int32_t index = stress_component_index(services::view_of(COMPONENT));
    if (index > 0) services::copy_padded(COMPONENT, kComponentDisplayNames[static_cast<std::size_t>(index - 1)]);

    std::int32_t found = 0, internal = 0, type = 0, type_class = 0, nodes = 0, dimension = 0, R = 0, st = 0;
    TVELCH(ELEMENT, found, internal, type, type_class, nodes, dimension, R, st);
    if (st != 0) {
        // Only these three statuses are told here; another nonzero status also ends the call with
        // STATUS 1, but without a message from this routine.
        if (st == kElchNotFatigue || st == kElchNotFound || st == kElchReadError) {
            fail_start();
            if (st == kElchReadError) {
                MSGADD(1, "Error reading element data in subroutine");
                MSGADD(1, "TVDIST.");
            } else {
                MSGADD(1, "Element");
                MSGINT(1, ELEMENT);
                MSGADD(1, st == kElchNotFatigue ? "is not a Tarvik element." : "is not found in current model.");
            }
            MSGUSE(2);
        }
        STATUS = 1;
        return;
    }

    const fatigue::RunStateCommon& rs = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    // Without a valid environment both counts are 0, so the direction search finds nothing and the
    // call ends with the message below.
    const std::int32_t nwdir = env.valid ? rs.NWDIR : 0;
    const std::int32_t nfreq = env.valid ? rs.NFREQ : 0;
    std::int32_t direction = 0;
    // The first direction within 0.1 degree is taken: a stored direction of 44.95 degrees matches
    // a DIRECTION of 45.
    for (std::int32_t d = 1; d <= nwdir && direction == 0; ++d)
        if (std::fabs(env.DirAngle(d) * kDegrees - DIRECTION) < 0.1f) direction = d;
    if (direction == 0) {
        fail_start();
        MSGADD(1, "Error from STDSTF. Wave direction ");
        MSILFT(1, DIRECTION, "Pretty", 4);
        MSGADD(1, "is not found.");
        MSGUSE(2);
        STATUS = 1;
        return;
    }

    const std::size_t rows = static_cast<std::size_t>(nfreq);
    // Checked before the first frequency, because the loop writes the rows without further tests.
    // With 30 frequencies, ORDINATES needs 30 values and, for a hot spot, each read-out array 360.
    if (ORDINATES.size() < rows || (KIND == 2 && (HALF_T.size() < 12 * rows || THREE_HALF_T.size() < 12 * rows))) {
        MSGPUT(" ");
        MSGUSE(0);
        MSGPUT("Error in dynamic allocation of arrays. Subroutine");
        MSGADD(1, "TVDSTF");
        MSGUSE(2);
        STATUS = 2;
        return;
    }
    const std::string object = "element " + std::to_string(ELEMENT);
    engine::ResultCaseCache cases;
    engine::StressRecordReader reader;
    engine::PointStresses extracted;
    engine::StressPointRequest request;
    request.element = internal;
    request.member_type = type;
    request.kind = label;
    request.record = KIND == 2 ? HOTSPOT : 0;
    request.read_out = KIND == 2 ? POINT : 1;
    request.object = object;
    const bool shell = type_class == kShellClass;
    std::vector<float> local_points;

    for (std::int32_t k = 1; k <= nfreq; ++k) {
        const engine::ResultCase& rc = cases.get(env.DirResponseRef(k, direction));
        if (rc.status != 0) {
            fail_at("No result case is given for the wave direction and frequency of", ELEMENT, k);
            STATUS = 1;
            return;
        }
        if (rc.number <= 0) {
            fail_start();
            MSGADD(1, "Result case reference number");
            MSGINT(1, rc.number);
            MSGADD(1, "is out of order.");
            MSGUSE(2);
            STATUS = 1;
            return;
        }
        // Cleared for each frequency, so values that the source does not supply count as zero
        // stress.
        std::array<float, 12> v{};
        // The hot spot itself needs no stress record, as its values come from the rows of the two
        // read-out points. The extraction result is therefore not filled in that case.
        if (!(KIND == 2 && POINT == 1)) {
            std::string reason;
            if (reader.read(rc, internal, nullptr, object, reason) != 0 ||
                engine::extract_point_stresses(request, reader.record(), rc.number, rc.complex, reader.codes(), 1, k,
                                               extracted, reason) != 0) {
                fail_at(reason, ELEMENT, k);
                STATUS = 1;
                return;
            }
        }
        const std::size_t NV = static_cast<std::size_t>(extracted.NV);
        // Copying stops at the end of the source, so a point beyond it leaves zeros in v instead
        // of reading out of range.
        const auto take = [&](std::span<const float> from, std::size_t at) {
            for (std::size_t w = 0; w < NV && at + w < from.size(); ++w) v[w] = from[at + w];
        };
        if (KIND == 0) {
            // The points begin at offset 5 and each takes NV values: point 3 with NV = 12 starts
            // at 29.
            if (POINT >= 1) take(extracted.out_element, 5 + static_cast<std::size_t>(POINT - 1) * NV);
        } else if (KIND == 1) {
            // This view is moved to local_points for the local frame, so that vector has to
            // outlive the inner block.
            std::span<const float> points = extracted.points;
            if (FRAME == 0) {
                // The check points from the stresses in the element's own frame.
                local_points.assign(extracted.points.size(), 0.0f);
                std::vector<float> hot(12, 0.0f);
                std::int32_t face = 0, cst = 0;
                TVCPST(internal, 1, k, extracted.NV, extracted.complex, label, 0, face, 1, extracted.last_L,
                       extracted.out_element, local_points, hot, cst);
                if (cst != 0) {
                    fail_at("The stresses could not be taken to the check points of", ELEMENT, k);
                    STATUS = 1;
                    return;
                }
                points = local_points;
            }
            if ((label == "MID-PLAN" || label == "MEMBRANE") && shell) {
                if (POINT >= 1) {
                    // The mid-plane value is the mean of the chosen point and the point R / 2
                    // places further on. With R = 8, POINT = 2 and NV = 12, values 12 to 23 are
                    // averaged with values 60 to 71. As b is the larger offset, testing it against
                    // the size covers both.
                    const std::size_t a = static_cast<std::size_t>(POINT - 1) * NV;
                    const std::size_t b = static_cast<std::size_t>(POINT - 1 + R / 2) * NV;
                    for (std::size_t w = 0; w < NV && b + w < points.size(); ++w)
                        v[w] = 0.5f * (points[a + w] + points[b + w]);
                }
            } else if (POINT >= 1) {
                // A centre kind gives the points of the check side only: the first
                // point chosen is the first one given.
                const std::int32_t P = label.substr(0, 5) == "CENT-" && ORDINAL == 1 ? 1 : POINT;
                take(points, static_cast<std::size_t>(P - 1) * NV);
            }
        } else {
            const std::size_t row = static_cast<std::size_t>(k - 1) * 12;
            if (POINT == 2 || POINT == 3) {
                std::span<float> keep = POINT == 2 ? HALF_T : THREE_HALF_T;
                // Clears all twelve values first, so that nothing from an earlier call remains
                // when NV is smaller.
                std::fill_n(keep.begin() + static_cast<std::ptrdiff_t>(row), 12, 0.0f);
                for (std::size_t w = 0; w < NV; ++w) keep[row + w] = extracted.hot[w];
                take(extracted.hot, 0);
            } else {
                std::array<float, 12> h{};
                // Both rows must already hold the results of the calls with POINT 2 and 3 for the
                // same hot spot and direction; the extrapolation takes them as they stand.
                TVHEXS(HOTSPOT, 12, HALF_T.subspan(row, 12), THREE_HALF_T.subspan(row, 12), h);
                v = h;
            }
        }
        // The real and imaginary parts of the six components.
        std::array<float, 6> re{}, im{};
        // For the hot spot itself the flag comes from the result case, since nothing was
        // extracted. Complex values lie in pairs, real ones singly: component xy (c = 3) takes
        // v[6] and v[7], or only v[3] with a zero imaginary part.
        const bool complex = KIND == 2 && POINT == 1 ? rc.complex != 0 : extracted.complex != 0;
        for (std::size_t c = 0; c < 6; ++c) {
            if (complex) {
                re[c] = v[2 * c];
                im[c] = v[2 * c + 1];
            } else {
                re[c] = v[c];
            }
        }
        ORDINATES[static_cast<std::size_t>(k - 1)] = index > 0 ? stress_transfer_value(index, re, im) : 0.0f;
    }
}
