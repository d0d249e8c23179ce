// fatigue/stress/stress_extrapolation.cpp
//
// TVGPNO, TVExtrapolateSurfaces, TVExtrapolateCorners, TVCNTS and their driver
// TVEXCO with its kept set-up.
#include "fatigue/stress/stress_extrapolation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/stress/extraction_setup.hpp"
#include "femdb/record_words.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

using fatigue::StressPointGrid;

// Record headers keep their integers as floats; TVEXCO recovers the type, the internal element
// number and the alternative from words 4, 2 and 3 this way.
std::int32_t rounded(float v) { return femdb::round_half_away32(v); }

// Trailing blanks dropped.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    // The result is a view into the caller's characters, so it lives no longer than they do; a
    // name of blanks alone gives an empty view.
    return s;
}

// The four classes share no type, and TVEXCO refuses a type outside all of them. A type added here
// also needs its place in TVGPNO, in the corner count of TVExtrapolateCorners and in TVCNTS.
bool is_shell(std::int32_t t) { return t == 24 || t == 25 || t == 26 || t == 28; }
bool is_hexahedron(std::int32_t t) { return t == 20 || t == 21; }
bool is_prism(std::int32_t t) { return t == 30 || t == 32; }
bool is_tetrahedron(std::int32_t t) { return t == 31 || t == 33; }

using LayoutKey = fatigue::ExtrapolationLayoutKey;
using ExtrapolationState = fatigue::ExtrapolationSetup;

// The bound set-up's, else the extraction's own.
ExtrapolationState& state() {
    // The binding is looked up on each call, so kept matrices follow the set-up that is bound at
    // that moment. Without one, a single static set-up serves all calls and lasts as long as the
    // program.
    if (fatigue::StressExtractionSetup* bound = fatigue::bound_extraction_setup()) return bound->extrapolation;
    static ExtrapolationState s;
    return s;
}

// A record that the frozen set-up does not hold.
void not_set_up(std::int32_t element, std::int32_t type) {
    MSGPUT("S/R TVEXCO: NO SET-UP OF THE ELEMENT");
    MSGPUT("ELEMENT NUMBER : $$$$$$");
    MSIINT(element);
    MSGPUT("ELEMENT TYPE   : $$$$$$");
    MSIINT(type);
    MSGUSE(2);
}

// Ends the message with MSGUSE, so a caller must put its own heading lines first, as error_return
// and the type check of TVEXCO do.
void element_lines(std::int32_t element, std::int32_t type, std::int32_t status) {
    MSGPUT("ELEMENT NUMBER : $$$$$$");
    MSIINT(element);
    MSGPUT("ELEMENT TYPE   : $$$$$$");
    MSIINT(type);
    MSGPUT("ERROR FLAG     : $$$$$$");
    MSIINT(status);
    MSGUSE(2);
}

// Takes the status by value and returns nothing, which lets TVEXCO write "return
// error_return(...)" while its own status argument keeps the error code.
void error_return(std::string_view routine, std::int32_t element, std::int32_t type, std::int32_t status) {
    MSGPUT("S/R TVEXCO: ERROR RETURN FROM S/R $$$$$$.");
    MSITXT(routine);
    element_lines(element, type, status);
}

// Number of values a record holds past its header.
std::int32_t record_values(std::int32_t NWords, std::span<const float> record) {
    // The smaller of what NWords announces and what the span really holds: NWords = 41 with a span
    // of 30 words gives 25. The inner max keeps the upper limit of the clamp from falling below 0
    // for a span shorter than the header, which std::clamp does not allow.
    return std::clamp<std::int32_t>(NWords - 5, 0, std::max<std::int32_t>(0, static_cast<std::int32_t>(record.size()) - 5));
}

}  // namespace

namespace fatigue {
// Drops everything, including the matrices, the centre weights and the build count.
void reset_stress_extrapolation() { state() = ExtrapolationState{}; }
// Only the element's grid and level coordinates are read again after this; matrices and weights
// stay and are used again as long as their layout keys match.
void forget_extrapolation_element() { state().valid = false; }
// Counts the builds of both kinds: the matrices of TVEXTM in TVEXCO and the centre weights of
// TVCNTM in TVCNTS.
std::int32_t extrapolation_matrix_builds() { return state().builds; }
}  // namespace fatigue

// Lists the numbers of the corner stress points of the grid. The order is part of the contract:
// TVExtrapolateCorners cuts the list into layers of C entries and pairs entry r of a layer with
// row and column r of the matrix. count is -1 for an empty grid or an unknown type, and entries
// past count are left as they were.
void TVGPNO(std::int32_t type, const StressPointGrid& g, std::span<std::int32_t, 8> list, std::int32_t& count) {
    std::int32_t dimension = 0, nodes = 0, st = 0;
    DDATT3(type, dimension, st);
    DDNODE(type, nodes, st);
    const std::int32_t K = g.slow, J = g.middle, I = g.fast;
    if (K < 1 || J < 1 || I < 1) {
        count = -1;
        return;
    }
    // The middle level, counted from 1: 3 levels give 2. For an even number it is the upper of the
    // two middle ones, so 2 levels give 2 and 4 give 3.
    const std::int32_t mi = I / 2 + 1, mj = J / 2 + 1;
    // Writes the points in the order given and sets count to their number; the longest set below
    // has 8, the full size of list.
    auto put = [&](std::initializer_list<std::array<std::int32_t, 3>> at) {
        std::size_t n = 0;
        for (const auto& p : at) list[n++] = g.at(p[0], p[1], p[2]);
        count = static_cast<std::int32_t>(n);
    };
    if (dimension == 1) {
        put({{1, 1, 1}, {1, 1, I}});
    } else if ((dimension == 2 && (nodes == 4 || nodes == 8)) || is_hexahedron(type)) {
        // The fast index runs quickest and the slow one slowest, so the first four entries lie on
        // slow level 1 and the last four on level K. A shell relies on this split for its two
        // layers.
        put({{1, 1, 1}, {1, 1, I}, {1, J, 1}, {1, J, I}, {K, 1, 1}, {K, 1, I}, {K, J, 1}, {K, J, I}});
    } else if ((dimension == 2 && (nodes == 3 || nodes == 6)) || is_prism(type)) {
        // A triangle has its third corner on the last middle level, halfway along the fast
        // direction; again the first half of the list is slow level 1 and the second half level K.
        put({{1, 1, 1}, {1, 1, I}, {1, J, mi}, {K, 1, 1}, {K, 1, I}, {K, J, mi}});
    } else if (is_tetrahedron(type)) {
        // Three corners on slow level 1 and the fourth at the middle of level K, which makes one
        // layer of four.
        put({{1, 1, 1}, {1, 1, I}, {1, J, mi}, {K, mj, mi}});
    } else {
        count = -1;
    }
}

// Works on each line of stress points along one direction: the values at its two ends are replaced
// by combinations of both, through the 2 x 2 matrix M stored by columns. The levels between keep
// their record values.
void TVExtrapolateSurfaces(std::int32_t type, std::int32_t NC, std::int32_t complexFlag, std::int32_t face,
                           const StressPointGrid& g, std::span<const float, 4> M, std::int32_t NWords,
                           std::span<const float> record, std::span<float> output, std::int32_t& status) {
    status = 0;
    const std::int32_t NP = complexFlag + 1, NV = NC * NP;
    const std::int32_t nvalues = std::min<std::int32_t>(record_values(NWords, record), static_cast<std::int32_t>(output.size()));
    // The whole record is copied first, so that inner levels and skipped lines still reach the
    // output. The record must hold at least its five header words, which TVEXCO checks.
    std::copy_n(record.begin() + 5, nvalues, output.begin());
    if (NC < 1 || NP < 1) return;
    // Direction 0 slow (K), 1 middle (J), 2 fast (I).
    int direction = 0;
    // For a hexahedron the face picks the direction: 1 the fast one, 2 the middle one, any other
    // the slow one. The other classes extrapolate along the slow direction whatever the face.
    if (is_hexahedron(type)) direction = face == 1 ? 2 : face == 2 ? 1 : 0;
    const std::int32_t levels[3] = {g.slow, g.middle, g.fast};
    // The two remaining directions, found cyclically: direction 2 gives a = 0 and b = 1.
    const int a = (direction + 1) % 3, b = (direction + 2) % 3;
    for (std::int32_t u = 1; u <= levels[a]; ++u) {
        for (std::int32_t v = 1; v <= levels[b]; ++v) {
            auto number = [&](std::int32_t level) {
                std::int32_t idx[3];
                idx[direction] = level;
                idx[a] = u;
                idx[b] = v;
                return g.at(idx[0], idx[1], idx[2]);
            };
            bool whole = levels[direction] >= 1;
            // A point number below 1 anywhere on the line, inner levels included, leaves the whole
            // line as copied.
            for (std::int32_t l = 1; l <= levels[direction] && whole; ++l) whole = number(l) >= 1;
            if (!whole) continue;
            const std::int32_t first = number(1), last = number(levels[direction]);
            // Offsets past the header, for point numbers that start at 1: with NV = 12, point 3
            // begins at 24, which is word 29 of the record. The 64-bit product cannot overflow for
            // a large point number.
            const std::int64_t f0 = static_cast<std::int64_t>(first - 1) * NV, l0 = static_cast<std::int64_t>(last - 1) * NV;
            // Lines handled before this one have already been changed in the output when -3 is
            // returned.
            if (f0 + NV > nvalues || l0 + NV > nvalues) {
                status = -3;
                return;
            }
            for (std::int32_t k = 0; k < NV; ++k) {
                // Both ends are read from the record, not from the output, so the first assignment
                // cannot disturb the second. With a single level both ends are the same point and
                // the second assignment stands.
                const float x1 = record[static_cast<std::size_t>(5 + f0 + k)], x2 = record[static_cast<std::size_t>(5 + l0 + k)];
                output[static_cast<std::size_t>(f0 + k)] = M[0] * x1 + M[2] * x2;
                output[static_cast<std::size_t>(l0 + k)] = M[1] * x1 + M[3] * x2;
            }
        }
    }
}

// Multiplies the corner values of each layer by the C x C matrix, one component at a time. Here
// values starts right after the header, unlike the record of TVExtrapolateSurfaces, while NWords
// still counts the five header words.
void TVExtrapolateCorners(std::int32_t type, std::int32_t NC, std::int32_t complexFlag, std::int32_t layers,
                          std::int32_t count, std::span<const std::int32_t> list, std::span<const float, 64> matrix,
                          std::int32_t NWords, std::span<const float> values, std::span<float> output,
                          std::int32_t& status) {
    DDTYPC(type, status);
    if (status != 0) return;
    std::int32_t dimension = 0, nodes = 0;
    DDATT3(type, dimension, status);
    if (status != 0) return;
    DDNODE(type, nodes, status);
    if (status != 0) return;
    const std::int32_t NP = complexFlag + 1, NV = NC * NP;
    if (layers < 1 || NC < 1 || NP < 1) return;
    // C is the number of corners in one layer. Midside nodes do not count: a surface element of 8
    // nodes gives 4 and one of 6 gives 3, while 4 and 3 stay as they are.
    std::int32_t C = nodes;
    if (dimension == 1) {
        C = 2;
    } else if (dimension == 2) {
        C = (nodes == 6 || nodes == 8) ? nodes / 2 : nodes;
    } else if (dimension == 3) {
        C = type == 20 ? 8 : type == 30 ? 6 : type == 31 ? 4 : nodes;
    }
    const std::int32_t used = std::min<std::int32_t>(count, static_cast<std::int32_t>(list.size()));
    for (std::int32_t n = 0; n < used; ++n) {
        // One missing corner ends the routine with status 0 and before the copy below, so the
        // output keeps what the caller had in it.
        if (list[static_cast<std::size_t>(n)] < 1) return;
    }
    // Guards the fixed arrays base and x, and the list, which is read up to entry layers * C: two
    // layers of four corners need all eight places.
    if (C < 1 || C > fatigue::kMaxCorners || layers * C > static_cast<std::int32_t>(list.size())) {
        status = -3;
        return;
    }
    const std::int32_t nvalues = std::min<std::int32_t>(
        {NWords - 5, static_cast<std::int32_t>(values.size()), static_cast<std::int32_t>(output.size())});
    if (nvalues < 0) {
        status = -3;
        return;
    }
    // Points that are not corners keep these copied values; only the corners are overwritten
    // below.
    std::copy_n(values.begin(), nvalues, output.begin());
    for (std::int32_t L = 1; L <= layers; ++L) {
        std::array<std::int64_t, fatigue::kMaxCorners> base{};
        for (std::int32_t r = 0; r < C; ++r) {
            base[static_cast<std::size_t>(r)] = static_cast<std::int64_t>(list[static_cast<std::size_t>((L - 1) * C + r)] - 1) * NV;
            if (base[static_cast<std::size_t>(r)] < 0 || base[static_cast<std::size_t>(r)] + NV > nvalues) {
                status = -3;
                return;
            }
        }
        for (std::int32_t k = 0; k < NV; ++k) {
            std::array<float, fatigue::kMaxCorners> x{};
            // All corners of the layer are gathered before any result is written, since each
            // result needs every one of them.
            for (std::int32_t s = 0; s < C; ++s) x[static_cast<std::size_t>(s)] = values[static_cast<std::size_t>(base[static_cast<std::size_t>(s)] + k)];
            for (std::int32_t r = 0; r < C; ++r) {
                float sum = 0.0f;
                // The matrix is packed by columns with C rows, not with a fixed eight: for C = 4,
                // row 1 and column 2 are at 1 + 4 * 2 = 9.
                for (std::int32_t s = 0; s < C; ++s) sum += matrix[static_cast<std::size_t>(r + C * s)] * x[static_cast<std::size_t>(s)];
                output[static_cast<std::size_t>(base[static_cast<std::size_t>(r)] + k)] = sum;
            }
        }
    }
}

// Fills five centre points: 0 the middle, 1 and 2 the lower and upper stress level, 3 and 4 the
// two surfaces. TVEXCO picks from them by kind and side. Some types read two fixed stress points
// directly; the others weight up to eight listed points.
void TVCNTS(std::int32_t element, std::int32_t alternative, std::int32_t type, std::string_view kind,
            std::int32_t NC, std::int32_t complexFlag, std::int32_t face, const StressPointGrid& grid,
            std::int32_t layoutTotal, std::span<const std::int32_t> layout, std::int32_t NWords,
            std::span<const float> record, std::span<const float, 4> S, fatigue::CentrePointValues& centre,
            std::int32_t& status) {
    status = 0;
    centre.fill(0.0f);
    const std::int32_t NP = complexFlag + 1, NV = NC * NP;
    const std::int32_t nvalues = record_values(NWords, record);
    if (NC < 1 || NV > fatigue::kCentreValues) {
        status = -1;
        return;
    }
    // A point number below 1, or a value past the end of the record, reads as 0, so unused list
    // entries need no special case.
    auto value = [&](std::int32_t point, std::int32_t k) -> float {
        const std::int64_t at = static_cast<std::int64_t>(point - 1) * NV + k;
        return point >= 1 && at < nvalues ? record[static_cast<std::size_t>(5 + at)] : 0.0f;
    };
    auto cpv = [&](std::int32_t point, std::int32_t k) -> float& {
        return centre[static_cast<std::size_t>(point * fatigue::kCentreValues + k)];
    };
    const std::string_view kd = trimmed(kind);
    if (type == 24 || type == 25 || type == 30 || type == 32) {
        const std::int32_t lower = 3, upper = type == 24 ? 8 : 7;
        // Both points must be complete, so the zero that value() gives for a missing one cannot
        // enter the means: type 24 with NV = 6 needs 8 * 6 = 48 values.
        if (static_cast<std::int64_t>(upper) * NV > nvalues) {
            status = -3;
            return;
        }
        for (std::int32_t k = 0; k < NV; ++k) {
            const float lo = value(lower, k), up = value(upper, k);
            cpv(1, k) = lo;
            cpv(2, k) = up;
            // S is stored by columns like M of TVExtrapolateSurfaces: entries 0 and 2 form the
            // first surface, 1 and 3 the second.
            cpv(3, k) = S[0] * lo + S[2] * up;
            cpv(4, k) = S[1] * lo + S[3] * up;
            cpv(0, k) = (lo + up) * 0.5f;
        }
        if ((type == 24 || type == 25) && kd == "CENT-MEMB") {
            for (std::int32_t c = 4; c <= NC; ++c) {
                // The NP parts of a component lie side by side: with NP = 2, component 4 is at 6
                // and 7. Only the middle point is cleared; points 1 to 4 keep their values.
                for (std::int32_t p = 1; p <= NP; ++p) cpv(0, (c - 1) * NP + p - 1) = 0.0f;
            }
        }
    } else {
        std::array<std::int32_t, 8> list{};
        for (std::size_t n = 0; n < 8 && n < layout.size(); ++n) list[n] = layout[n];
        static constexpr std::int32_t kFaces20[6][8] = {{3, 7, 4, 8, 1, 5, 2, 6}, {1, 3, 5, 7, 2, 4, 6, 8},
                                                        {3, 7, 4, 8, 1, 5, 2, 6}, {1, 3, 5, 7, 2, 4, 6, 8},
                                                        {5, 6, 7, 8, 1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}};
        static constexpr std::int32_t kFaces21[6][8] = {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 3, 5, 7, 2, 4, 6, 8},
                                                        {3, 7, 4, 8, 1, 5, 2, 6}, {3, 7, 4, 8, 1, 5, 2, 6},
                                                        {1, 3, 5, 7, 2, 4, 6, 8}, {5, 6, 7, 8, 1, 2, 3, 4}};
        // A hexahedron with a face from 1 to 6 takes its points from the tables instead of the
        // layout, but layoutTotal still decides below how many of them are read.
        if (is_hexahedron(type) && face >= 1 && face <= 6) {
            const auto& row = type == 20 ? kFaces20[face - 1] : kFaces21[face - 1];
            std::copy(std::begin(row), std::end(row), list.begin());
        }
        // Half the number of listed points, rounded up and held to 4, so 2 * G never passes the
        // eight columns of X: a total of 8 gives 4, and 5 gives 3, hence six columns. Columns
        // beyond that stay zero.
        const std::int32_t G = std::clamp<std::int32_t>((layoutTotal + 1) / 2, 0, 4);
        // X (12 x 8): column n the values of the n-th listed stress point.
        std::array<float, 12 * 8> X{};
        for (std::int32_t n = 0; n < 2 * G; ++n) {
            for (std::int32_t k = 0; k < NV; ++k) X[static_cast<std::size_t>(k + 12 * n)] = value(list[static_cast<std::size_t>(n)], k);
        }
        auto& st = state();
        // The level coordinates are those TVEXCO last stored for its element, so the set-up must
        // belong to the element of this call before TVCNTS runs.
        LayoutKey key{type, alternative, face, grid.slow, grid.middle, grid.fast, st.levels};
        if (!st.have_weights || !(st.weight_key == key)) {
            // A frozen set-up may be read but not extended, so weights that are not at hand are an
            // error and are not built here.
            if (fatigue::extraction_setup_frozen()) {
                status = -15;
                return;
            }
            TVCNTM(element, alternative, kind, face, grid.slow, grid.middle, grid.fast, st.weights, status);
            if (status != 0) {
                // TVCNTM writes straight into the kept weights, so after a failure the old key
                // must no longer vouch for them.
                st.have_weights = false;
                return;
            }
            st.have_weights = true;
            st.weight_key = key;
            ++st.builds;
        }
        for (std::int32_t n = 0; n < 5; ++n) {
            for (std::int32_t k = 0; k < NV; ++k) {
                float sum = 0.0f;
                // The weights are 8 x 5 by columns: column n holds the share of each listed point
                // in centre point n.
                for (std::int32_t m = 0; m < 8; ++m) sum += X[static_cast<std::size_t>(k + 12 * m)] * st.weights[static_cast<std::size_t>(m + 8 * n)];
                cpv(n, k) = sum;
            }
        }
    }
    if (type == 26 || type == 28) {
        for (std::int32_t p = 1; p <= NP; ++p) {
            for (std::int32_t c = 3; c <= NC; ++c) {
                const std::int32_t k = (c - 1) * NP + p - 1;
                if (kd == "CENT-MEMB") {
                    // The membrane value drops components 3, 5 and 6 at the middle point, and the
                    // other centre points are untouched.
                    if (c == 3 || c == 5 || c == 6) cpv(0, k) = 0.0f;
                } else if (c == 5 || c == 6) {
                    cpv(3, k) = 0.0f;
                    cpv(4, k) = 0.0f;
                    // Zero at both surfaces and 1.5 times the value in the middle is the shape of
                    // a parabola through the thickness, whose peak is 1.5 times its mean: 40
                    // becomes 60.
                    cpv(0, k) *= 1.5f;
                }
            }
        }
    }
}

// Reads the element from the record header, brings the kept set-up up to date, then takes one of
// three ways by kind: surface points, corners, or centre points. list and count are set only on
// the corner way, and NV is rewritten only on the centre way.
void TVEXCO(std::int32_t /*element*/, std::int32_t& NV, std::int32_t complexFlag, std::string_view kind,
            std::int32_t& face, std::int32_t NWords, std::span<const float> record, std::span<std::int32_t, 8> list,
            std::int32_t& count, std::span<float> output, std::int32_t& status) {
    status = 0;
    const std::int32_t NP = complexFlag + 1;
    // NV counts real values, so 12 with a complex flag of 1 means 6 components. The test on NP
    // avoids a division by zero for a flag of -1.
    const std::int32_t NC = NP > 0 ? NV / NP : 0;
    if (record.size() < 5) {
        status = -1;
        return;
    }
    const std::int32_t type = rounded(record[4]), internal = rounded(record[2]), alternative = rounded(record[3]);
    if (type < 1 || internal < 1) {
        status = -1;
        MSGPUT("S/R TVECO: ERRONEOUS ELEMENT NUMBER OR TYPE");
        element_lines(internal, type, status);
        return;
    }
    auto& st = state();
    // Set-up of the element: its grid and level coordinates, read once per element.
    const bool frozen = fatigue::extraction_setup_frozen();
    if (!st.valid || st.element != internal || st.alternative != alternative || st.type != type) {
        if (frozen) {
            status = -15;
            return not_set_up(internal, type);
        }
        // The grid and levels are overwritten piece by piece below, so the old element is disowned
        // first; an early return then cannot leave a mixture that a later call would accept.
        st.valid = false;
        std::int32_t dimension = 0, nodes = 0;
        DDATT3(type, dimension, status);
        if (status != 0) return;
        DDNODE(type, nodes, status);
        if (status != 0) return;
        if (!is_shell(type) && !is_hexahedron(type) && !is_prism(type) && !is_tetrahedron(type)) {
            status = -2;
            MSGPUT("S/R TVEXCO: WRONG ELEMENT TYPE");
            MSGPUT("ELEMENT TYPE   : $$$$$$");
            MSIINT(type);
            MSGPUT("ERROR FLAG     : $$$$$$");
            MSIINT(status);
            MSGUSE(2);
            return;
        }
        fatigue::read_stress_point_grid(internal, alternative, st.grid, status);
        if (status < 0) return error_return("BXFDPT", internal, type, status);
        // Only a negative status of the grid reader is an error; a positive one is accepted and
        // cleared, so that it does not reach the caller.
        status = 0;
        fatigue::read_level_coordinates(internal, alternative, st.grid.slow, st.grid.middle, st.grid.fast, "TVEXTM",
                                        st.levels, status);
        if (status != 0) return error_return("TVEXTM", internal, type, status);
        st.element = internal;
        st.alternative = alternative;
        st.type = type;
        st.dimension = dimension;
        st.nodes = nodes;
        st.valid = true;
    }
    // The key holds the layout and level coordinates but not the element number, so consecutive
    // elements of equal layout share one pair of matrices.
    const LayoutKey key{type, alternative, face, st.grid.slow, st.grid.middle, st.grid.fast, st.levels};
    if (!st.have_matrices || !(st.matrix_key == key)) {
        if (frozen) {
            status = -15;
            return not_set_up(internal, type);
        }
        // TVEXTM fills the kept matrices in place, so they count as absent until it has succeeded.
        st.have_matrices = false;
        TVEXTM(internal, alternative, face, st.grid.slow, st.grid.middle, st.grid.fast, st.matrix, st.surface, status);
        if (status != 0) return error_return("TVEXTM", internal, type, status);
        st.have_matrices = true;
        st.matrix_key = key;
        ++st.builds;
    }
    const std::string_view kd = trimmed(kind);
    const bool centre = kd.find("CENT") != std::string_view::npos;
    const bool shell = is_shell(type);
    const std::int32_t nvalues = record_values(NWords, record);
    if (!centre && kd == "SURF-PNT") {
        if (is_tetrahedron(type)) {
            // A tetrahedron gets no surface extrapolation: its record values are passed on as they
            // are.
            std::copy_n(record.begin() + 5, std::min<std::int32_t>(nvalues, static_cast<std::int32_t>(output.size())), output.begin());
            return;
        }
        TVExtrapolateSurfaces(type, NC, complexFlag, face, st.grid, st.surface, NWords, record, output, status);
        return;
    }
    if (!centre) {
        std::array<float, 27 * 12> work{};
        // work holds 27 points of 12 values, 324 in all. A longer record is cut to that, and a
        // corner beyond the cut makes TVExtrapolateCorners return -3.
        const std::int32_t n = std::min<std::int32_t>(nvalues, static_cast<std::int32_t>(work.size()));
        if (shell) {
            // A shell goes in two steps: through the thickness to both surfaces here, then to the
            // corners within each of the two layers. The solids take a single step with one matrix
            // for all corners.
            TVExtrapolateSurfaces(type, NC, complexFlag, face, st.grid, st.surface, NWords, record, work, status);
            if (status != 0) return error_return("TVEXCO", internal, type, status);
        } else {
            std::copy_n(record.begin() + 5, n, work.begin());
        }
        TVGPNO(type, st.grid, list, count);
        if (count < 1) {
            // The count of -1 from TVGPNO becomes the status of the call.
            status = count;
            return error_return("TVGPNO", internal, type, status);
        }
        TVExtrapolateCorners(type, NC, complexFlag, shell ? 2 : 1, count, list, st.matrix, NWords,
                             std::span<const float>(work.data(), static_cast<std::size_t>(n)), output, status);
        if (status != 0) return error_return("TVGPNO", internal, type, status);
        return;
    }
    // Centre kinds.
    std::int32_t total = 0, layout_count = 0;
    std::array<std::int32_t, fatigue::kLayoutIndices> layout{};
    const std::string_view side = fatigue::run_state().CHKSID.view();
    TVCheckPointLayout(kind, type, face, side, total, layout_count, layout);
    fatigue::CentrePointValues cpv{};
    TVCNTS(internal, alternative, type, kind, NC, complexFlag, face, st.grid, total, layout, NWords, record, st.surface,
           cpv, status);
    if (status != 0) return error_return("TVCNTS", internal, type, status);
    const std::string_view sd = trimmed(side);
    // Index 0, the middle point, is the default and serves every centre kind that is not singled
    // out below; a tetrahedron takes it for all of them.
    std::array<std::int32_t, 2> points{};
    std::int32_t npoints = 1;
    if (is_tetrahedron(type)) {
        points = {0, 0};
    } else if (kd == "CENT-STRS" || kd == "CENT-SURF") {
        // CENT-STRS selects the stress levels 1 and 2, CENT-SURF the surfaces 3 and 4. BOTTOM
        // takes the first of the pair, TOP the second, and any other side both.
        const std::int32_t lo = kd == "CENT-STRS" ? 1 : 3;
        if (sd == "BOTTOM") {
            points = {lo, 0};
        } else if (sd == "TOP") {
            points = {lo + 1, 0};
        } else {
            points = {lo, lo + 1};
            npoints = 2;
        }
    }
    // NV goes back as the count for one point, even when two points are written and the output
    // holds 2 * NV values. A count that was no multiple of NP is rounded down: 13 with NP = 2
    // returns as 12.
    NV = NP * NC;
    for (std::int32_t n = 0; n < npoints; ++n) {
        for (std::int32_t k = 0; k < NV; ++k) {
            const std::size_t at = static_cast<std::size_t>(n * NV + k);
            // Values that do not fit the output are dropped without a change of status, so a
            // caller that wants both sides must provide room for 2 * NV.
            if (at < output.size()) output[at] = cpv[static_cast<std::size_t>(points[static_cast<std::size_t>(n)] * fatigue::kCentreValues + k)];
        }
    }
}
