// fatigue/stress/check_point_coordinates.cpp
//
// TVCPOS, TVCTRM and TVCOEX.
#include "fatigue/stress/check_point_coordinates.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/lookup/superelement_transformation.hpp"
#include "fatigue/stress/extrapolation_matrices.hpp"
#include "fatigue/stress/stress_extrapolation.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "interface/element_data.hpp"
#include "numerics/matrix_routines.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

// Upper bound on the words taken from one record. Passed to GRES73 as the buffer capacity and used
// again to clip the returned length.
constexpr std::int32_t kRecordWords = 1100;
using Buffer = std::array<femdb::Word32, kRecordWords>;

// Strips trailing blanks and NULs, so a name padded to fixed width compares equal to a plain
// literal such as SURF-PNT. Leading blanks stay.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// The word number w counts from 1, as in the record layouts. There is no range check here, so
// compare w with the record length first.
float real_at(const Buffer& b, std::int32_t w) { return femdb::real_of(b[static_cast<std::size_t>(w - 1)]); }
// Integers are held as reals in these records, so they are rounded rather than truncated: a stored
// 2.9999998 still gives 3.
std::int32_t int_at(const Buffer& b, std::int32_t w) { return femdb::round_half_away32(real_at(b, w)); }

// Reads one record into buf and overwrites what was there. Status zero gives true; the length
// still has to be checked by the caller, since a short record also counts as read.
bool read(std::string_view name, std::span<const std::int32_t> key, Buffer& buf, std::int32_t& nw, std::int32_t& status) {
    GRES73(name, nw, key, static_cast<std::int32_t>(key.size()), buf, kRecordWords, status);
    // With nw clipped to the buffer size, a test of a word number against nw also keeps the index
    // inside buf.
    nw = std::min(nw, kRecordWords);
    return status == 0;
}

// Results kept between calls: the superelement transformation, the corner table used last and the
// matrices of the layout built last. Each part has its own flag or count telling whether it holds
// anything.
struct CoordinateState {
    bool have_transformation = false;
    std::array<float, 16> T{}, TInv{};
    std::int32_t table_type = 0;
    // Ten places fit the longest row, that of type 24. Entries past table_count may be left over
    // from an earlier type and must not be read.
    std::array<std::int32_t, 10> table{};
    std::int32_t table_count = 0;
    // TVCOEX: the matrices of the layout built last.
    bool have_matrices = false;
    // Together with levels these form the key of matrix and surface: all three must match before
    // the stored matrices are used for another element.
    std::int32_t type = 0, alternative = 0;
    fatigue::LevelCoordinates levels;
    std::array<float, 64> matrix{};
    // A 2 by 2 matrix stored by columns; entries 0 and 2 give the first surface, 1 and 3 the last.
    std::array<float, 4> surface{};
};

CoordinateState& state() {
    static CoordinateState s;
    return s;
}

// The corner-entry table of a type (type 32 by the layout digit of RDPOINTS).
bool corner_table(std::int32_t type, std::int32_t digit, CoordinateState& s) {
    // Each row lists one-based positions in the element's own node list, not node numbers. For the
    // shells 26 and 28 the same corners appear twice, the first half for one surface and the
    // second for the other; TVCPOS relies on that split when it moves them apart.
    static const std::vector<std::int32_t> k20 = {1, 3, 7, 5, 13, 15, 19, 17}, k21 = {3, 4, 2, 1, 7, 8, 6, 5},
                                           k24 = {1, 2, 1, 4, 3, 1, 2, 1, 4, 3}, k25 = {1, 2, 1, 3, 1, 2, 1, 3},
                                           k26 = {1, 2, 3, 1, 2, 3}, k28 = {1, 3, 7, 5, 1, 3, 7, 5},
                                           k30 = {1, 3, 1, 5, 10, 12, 10, 14}, k31 = {1, 3, 5, 10},
                                           k32a = {1, 2, 1, 3, 4, 5, 4, 6}, k32b = {1, 2, 3, 4, 5, 6},
                                           k32c = {1, 4}, k33 = {1, 2, 3, 4};
    const std::vector<std::int32_t>* row = nullptr;
    switch (type) {
        case 20: row = &k20; break;
        case 21: row = &k21; break;
        case 24: row = &k24; break;
        case 25: row = &k25; break;
        case 26: row = &k26; break;
        case 28: row = &k28; break;
        case 30: row = &k30; break;
        case 31: row = &k31; break;
        case 33: row = &k33; break;
        case 32:
            row = digit == 3 ? &k32a : digit == 2 ? &k32b : digit == 1 ? &k32c : nullptr;
            if (row == nullptr) return s.table_type == 32 && s.table_count > 0;  // the previous table
            break;
        default: return false;
    }
    // Type 32 is left out of this shortcut because its row depends on the layout digit as well:
    // two elements of type 32 in succession may need 8 and 6 entries.
    if (type != 32 && s.table_type == type && s.table_count > 0) return true;
    s.table_type = type;
    s.table_count = static_cast<std::int32_t>(row->size());
    std::copy(row->begin(), row->end(), s.table.begin());
    return true;
}

}  // namespace

namespace fatigue {
// Drops everything kept between calls. TVCPOS reads the transformation once and then reuses it, so
// a change of the stored transformation is not seen until this has run.
void reset_check_point_coordinates() { state() = CoordinateState{}; }

// Looks up the table without touching the shared state, so a query cannot change what TVCPOS finds
// there. On false, table and count keep the values they had.
bool corner_entry_table(std::int32_t type, std::int32_t result_points, std::array<std::int32_t, 10>& table,
                        std::int32_t& count) {
    CoordinateState s;
    // Turns the number of result points into the layout digit, which matters for type 32 alone: 8
    // points give digit 3, 6 give 2 and 2 give 1. Another number gives 0, and as the local state
    // holds no previous table, type 32 then fails.
    const std::int32_t digit = result_points == 8 ? 3 : result_points == 6 ? 2 : result_points == 2 ? 1 : 0;
    if (!corner_table(type, digit, s)) return false;
    table = s.table;
    count = s.table_count;
    return true;
}
}  // namespace fatigue

// Delivers the 4 by 4 transformation and its inverse. Both start as identity, so a model without a
// transformation returns status 0 and leaves coordinates unchanged when they are multiplied.
void TVCTRM(std::span<float, 16> T, std::span<float, 16> TInv, std::int32_t& Status) {
    Status = 0;
    for (std::size_t i = 0; i < 16; ++i) T[i] = TInv[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    fatigue::SuperelementTransformation tr;
    Status = fatigue::read_superelement_transformation(tr);
    if (Status != 0 || !tr.present) return;
    // Entries smaller than 1.0e-10 in size are set to exact zero before the matrix is inverted.
    for (std::size_t i = 0; i < 16; ++i) T[i] = std::abs(tr.values[i]) < 1.0e-10f ? 0.0f : tr.values[i];
    // The inverse is built in a separate array and copied out on success, so after a failed
    // inversion TInv is still the identity while T already holds the values read.
    std::array<float, 16> inverse{};
    std::array<float, 24> work{};
    std::array<std::int32_t, 4> indx{};
    MXINVR(T, 4, inverse, work, indx, Status);
    if (Status != 0) {
        MSGPUT("ERROR IN S/R TVCTRN WHEN INVERTING TRANSFORMATION MATRIX");
        MSGPUT("ERROR STATUS        : $$$$$$ ");
        MSIINT(Status);
        MSGUSE(0);
        return;
    }
    std::copy(inverse.begin(), inverse.end(), TInv.begin());
}

// Moves the outermost stress points of each line through the element to its surfaces, in place.
// Coords is indexed by stress-point number, three values per point, not by order in the grid. For
// kinds other than SURF-PNT, and for tetrahedra, the checks and matrices are still done but the
// coordinates stay as they are.
void TVCOEX(std::int32_t ElemNo, std::int32_t ElemType, std::string_view Kind, std::int32_t StressPointAlt,
            const fatigue::StressPointGrid& grid, std::int32_t NPoints, std::span<float> Coords, std::int32_t& Status) {
    Status = 0;
    // Common tail of the error messages; the caller puts its own text first.
    auto lines = [&](std::int32_t status) {
        MSGPUT("ELEMENT NUMBER : $$$$$$");
        MSIINT(ElemNo);
        MSGPUT("ELEMENT TYPE   : $$$$$$");
        MSIINT(ElemType);
        MSGPUT("ERROR FLAG     : $$$$$$");
        MSIINT(status);
        MSGUSE(2);
    };
    const bool shell = ElemType == 24 || ElemType == 25 || ElemType == 26 || ElemType == 28;
    const bool hexa = ElemType == 20 || ElemType == 21, prism = ElemType == 30 || ElemType == 32;
    const bool tetra = ElemType == 31 || ElemType == 33;
    if (!shell && !hexa && !prism && !tetra) {
        Status = -2;
        MSGPUT("S/R TVCOEX: TARVIK DOES NOT SUPPORT ELEMENT TYPE");
        return lines(Status);
    }
    auto& s = state();
    fatigue::LevelCoordinates levels;
    // The levels are read for each element, even when the matrices are reused, because two
    // elements of the same type and alternative can still differ in their levels.
    fatigue::read_level_coordinates(ElemNo, StressPointAlt, grid.slow, grid.middle, grid.fast, "TVEXTM", levels, Status);
    if (Status != 0) {
        MSGPUT("S/R TVCOEX: ERROR RETURN FROM S/R $$$$$$.");
        MSITXT("TVEXTM");
        return lines(Status);
    }
    if (!s.have_matrices || s.type != ElemType || s.alternative != StressPointAlt || !(s.levels == levels)) {
        // Cleared before the rebuild because TVEXTM writes into the stored matrices while the key
        // still describes the old layout. If a step below fails, the next call builds again
        // instead of trusting a mixture.
        s.have_matrices = false;
        TVEXTM(ElemNo, StressPointAlt, 0, grid.slow, grid.middle, grid.fast, s.matrix, s.surface, Status);
        if (Status != 0) {
            MSGPUT("S/R TVCOEX: ERROR RETURN FROM S/R $$$$$$.");
            MSITXT("TVEXTM");
            return lines(Status);
        }
        std::array<std::int32_t, 8> list{};
        std::int32_t count = 0;
        TVGPNO(ElemType, grid, list, count);
        if (count < 1) {
            Status = count;
            MSGPUT("S/R TVCOEX: ERROR RETURN FROM S/R $$$$$$.");
            MSITXT("GIGPNO");
            return lines(Status);
        }
        s.have_matrices = true;
        s.type = ElemType;
        s.alternative = StressPointAlt;
        s.levels = levels;
    }
    if (trimmed(Kind) != "SURF-PNT" || tetra) return;
    // Direction 0 slow (through the thickness), 1 middle, 2 fast.
    int direction = 0;
    // Only bricks with alternative 1 or 2 leave the slow direction; shells, prisms and bricks with
    // another alternative keep it.
    if (hexa && StressPointAlt == 1) direction = 2;
    if (hexa && StressPointAlt == 2) direction = 1;
#ifndef NDEBUG
    // The stresses of a brick go to its surfaces along the slow direction, and the
    // surface matrix is built from that direction's levels; report a layout where the
    // coordinates then move along a direction with other levels.
    if (direction != 0 && !(levels.k == levels.i && levels.k == levels.j)) {
        MSGPUT("S/R TVCOEX: SURFACE DIRECTION OF COORDINATES DIFFERS FROM THAT OF STRESSES");
        MSGPUT("ELEMENT NUMBER : $$$$$$");
        MSIINT(ElemNo);
        MSGPUT("ELEMENT TYPE   : $$$$$$");
        MSIINT(ElemType);
        MSGUSE(1);
    }
#endif
    const std::int32_t counts[3] = {grid.slow, grid.middle, grid.fast};
    // The two remaining directions, taken cyclically: direction 2 gives a = 0 and b = 1. A grid of
    // 2 by 2 by 3 is then walked as four lines, of which points 1 and 3 are moved and the middle
    // point is left in place.
    const int a = (direction + 1) % 3, b = (direction + 2) % 3;
    const auto& M = s.surface;
    for (std::int32_t u = 1; u <= counts[a]; ++u) {
        for (std::int32_t v = 1; v <= counts[b]; ++v) {
            std::int32_t idx[3];
            idx[a] = u;
            idx[b] = v;
            idx[direction] = 1;
            const std::int32_t first = grid.at(idx[0], idx[1], idx[2]);
            idx[direction] = counts[direction];
            const std::int32_t last = grid.at(idx[0], idx[1], idx[2]);
            // Grid positions without a stress point hold a number below 1; a line lacking either
            // end is skipped as a whole.
            if (first < 1 || last < 1 || first > NPoints || last > NPoints ||
                static_cast<std::size_t>(3 * std::max(first, last)) > Coords.size())
                continue;
            for (std::int32_t x = 0; x < 3; ++x) {
                float& c1 = Coords[static_cast<std::size_t>(3 * (first - 1) + x)];
                float& c2 = Coords[static_cast<std::size_t>(3 * (last - 1) + x)];
                // Both old values are saved first, since c1 is overwritten before c2 is computed.
                // With M = (1.5, -0.5, -0.5, 1.5), coordinates 1 and 3 become 0 and 4.
                const float x1 = c1, x2 = c2;
                c1 = M[0] * x1 + M[2] * x2;
                c2 = M[1] * x1 + M[3] * x2;
            }
        }
    }
}

// Fills Coords with x, y, z triplets for the points of the requested kind, and gives the corner
// table with the nodes' GNODE values. Corner points of solids come from the nodes, those of types
// 26 and 28 from nodes shifted to the surfaces, and other cases from the stress points. An error
// can leave the outputs partly filled, so test Status before using them.
void TVCPOS(std::int32_t ElemNo, std::string_view Kind, std::int32_t StressPointAlt, std::string_view RefSystem,
            std::span<float> Coords, std::span<std::int32_t> NodeValues, std::span<std::int32_t> CornerPositions,
            std::int32_t& NCorner, std::int32_t& Status) {
    Status = 0;
    const std::string_view kind = trimmed(Kind);
    auto& s = state();
    // One buffer serves the successive reads below, so whatever is needed from a record must be
    // copied out before the next read.
    static Buffer buf{};
    std::int32_t nw = 0;
    const std::array<std::int32_t, 1> ekey = {ElemNo};
    if (!read("GELMNT1", ekey, buf, nw, Status) || nw < 5) {
        if (Status == 0) Status = kCposNoElement;
        return;
    }
    const std::int32_t type = int_at(buf, 4);
    std::int32_t type_class = 0, nodes = 0, st = 0;
    DDTYPI(type, type_class, st);
    DDNODE(type, nodes, st);
    // Node numbers start at word 6, so the last is word 5 + nodes: an element with 8 nodes needs
    // at least 13 words.
    if (st != 0 || nodes < 1 || 5 + nodes > nw) {
        Status = kCposNoElement;
        return;
    }
    std::vector<std::int32_t> node(static_cast<std::size_t>(nodes));
    for (std::int32_t n = 0; n < nodes; ++n) node[static_cast<std::size_t>(n)] = int_at(buf, 6 + n);
    const bool shell = type_class == 2, solid = type_class == 5;
    const bool corners = kind == "CORN-PNT";
    // The stress-point definition (not for the solids' corner points).
    const std::int32_t alternative = StressPointAlt >= 1 ? StressPointAlt : 1;
    fatigue::StressPointGrid grid;
    grid.numbers.fill(-1);
    std::array<float, 3 * fatigue::kGridPositions> by_number{};
    std::array<std::int32_t, fatigue::kGridPositions> list{};
    std::int32_t nsp = 0, reference = 0, digit = -1;
    // The corner points of solids need no stress points, but the 6-node prism's corner
    // table depends on its stress-point layout, so its definition is read then too.
    if (!(corners && solid) || type == 32) {
        const std::array<std::int32_t, 2> pkey = {alternative, ElemNo};
        if (!read("RDPOINTS", pkey, buf, nw, Status) || nw < 9) {
            if (Status == 0) Status = kCposNoElement;
            MSGPUT("ERROR IN S/R TVCPOS WHEN READING STRESS POINT DEF.");
            MSGPUT("INTERNAL ELEMENT NO : $$$$$$ ");
            MSIINT(ElemNo);
            MSGPUT("ERROR STATUS        : $$$$$$ ");
            MSIINT(Status);
            MSGUSE(2);
            return;
        }
        reference = int_at(buf, 4);
        // Word 7 packs the counts as decimal digits. For example 20302 gives slow 2, middle 3 and
        // fast 2, and its hundreds digit 3 picks the 8-entry corner table of type 32.
        const std::int32_t packed = int_at(buf, 7);
        digit = (packed % 1000) / 100;
        grid.slow = packed / 10000;
        grid.middle = (packed % 10000) / 100;
        grid.fast = packed % 100;
        if (grid.slow > 3 || grid.middle > 3 || grid.fast > 3 || packed < 0) {
            Status = kDptBadCounts;
            return;
        }
        // Positions have unequal length from word 10 on: an absent point takes one word, -1, and a
        // present one takes four, its number and x, y, z. If the first is present and the second
        // absent, they start at words 10 and 14 and the third at 15.
        std::int32_t w = 10;
        for (std::int32_t i = 1; i <= grid.slow; ++i) {
            for (std::int32_t j = 1; j <= grid.middle; ++j) {
                for (std::int32_t k = 1; k <= grid.fast; ++k) {
                    if (w > nw) {
                        Status = kDptBadCounts;
                        return;
                    }
                    const std::int32_t p = int_at(buf, w);
                    if (p == -1) {
                        ++w;
                        continue;
                    }
                    if (p < 1 || p > fatigue::kGridPositions || w + 3 > nw) {
                        Status = kDptBadCounts;
                        return;
                    }
                    grid.at(i, j, k) = p;
                    // Keeps the numbers in the order read, slow index outermost; this order, not
                    // the numbering, decides where a point lands in Coords.
                    list[static_cast<std::size_t>(nsp++)] = p;
                    for (std::int32_t x = 0; x < 3; ++x) by_number[static_cast<std::size_t>(3 * (p - 1) + x)] = real_at(buf, w + 1 + x);
                    w += 4;
                }
            }
        }
    }
    if (!corner_table(type, digit, s)) {
        Status = kCposNoTable;
        return;
    }
    // The full count is returned even when CornerPositions is shorter and receives only the
    // entries that fit.
    NCorner = s.table_count;
    for (std::int32_t n = 0; n < NCorner && n < static_cast<std::int32_t>(CornerPositions.size()); ++n) {
        CornerPositions[static_cast<std::size_t>(n)] = s.table[static_cast<std::size_t>(n)];
    }
    // Corner entries: the node's GNODE value and, for corner points, its coordinates.
    std::array<float, 30> corner_xyz{};
    for (std::int32_t n = 0; n < NCorner; ++n) {
        const std::int32_t position = s.table[static_cast<std::size_t>(n)];
        if (position < 1 || position > nodes) {
            Status = kCposNoElement;
            return;
        }
        const std::array<std::int32_t, 1> nkey = {node[static_cast<std::size_t>(position - 1)]};
        // A missing or short GNODE record is not an error here: the entry of NodeValues keeps its
        // previous value. The result goes to st so that Status stays zero.
        if (read("GNODE", nkey, buf, nw, st) && nw >= 3 && n < static_cast<std::int32_t>(NodeValues.size())) {
            NodeValues[static_cast<std::size_t>(n)] = int_at(buf, 3);
        }
        // Types 24 and 25 take no nodal coordinates; their corner points are filled from the
        // stress points further down.
        if (corners && type != 24 && type != 25) {
            if (!read("GCOORD", nkey, buf, nw, st) || nw < 5) {
                Status = st != 0 ? st : kCposNoCoordinate;
                return;
            }
            for (std::int32_t x = 0; x < 3; ++x) {
                corner_xyz[static_cast<std::size_t>(3 * n + x)] = real_at(buf, 3 + x);
                if (static_cast<std::size_t>(3 * n + x) < Coords.size()) Coords[static_cast<std::size_t>(3 * n + x)] = real_at(buf, 3 + x);
            }
        }
    }
    // Number of triplets in Coords that the final transformation has to cover.
    std::int32_t npoints = corners && solid ? NCorner : nsp;
    if (!(corners && solid)) {
        if (corners && (type == 26 || type == 28)) {
            // Corner nodes moved to the two surfaces along the through-thickness line of
            // the stress points nearest to each corner.
            const std::array<std::int32_t, 1> rkey = {reference};
            if (!read("RDIELCOR", rkey, buf, nw, Status) || nw < 3 + grid.slow) {
                if (Status == 0) Status = kCposNoCoordinate;
                return;
            }
            // The last of the slow levels, which start at word 4: with two levels it is word 5.
            const float S = real_at(buf, 3 + grid.slow);
            std::array<std::int32_t, 8> outer{};
            std::int32_t count = 0;
            TVGPNO(type, grid, outer, count);
            const std::int32_t nh = NCorner / 2;
            // Makes sure that both halves of outer are filled and that the division by S below is
            // defined.
            if (count < 2 * nh || S == 0.0f) {
                Status = kDptBadCounts;
                return;
            }
            for (std::int32_t k = 0; k < nh; ++k) {
                const std::int32_t lo = outer[static_cast<std::size_t>(k)], hi = outer[static_cast<std::size_t>(k + nh)];
                // Without a stress point on both sides there is no thickness line, and the corner
                // keeps the nodal coordinates stored earlier.
                if (lo < 1 || hi < 1) continue;
                for (std::int32_t x = 0; x < 3; ++x) {
                    // Half the distance between the outer points, scaled from level S to level 1.
                    // Points at z = -4 and 4 with S = 0.8 give V = 8 * 0.5 / 0.8 = 5, so a corner
                    // at z = 0 goes to -5 and 5.
                    const float V = (by_number[static_cast<std::size_t>(3 * (hi - 1) + x)] -
                                     by_number[static_cast<std::size_t>(3 * (lo - 1) + x)]) * 0.5f / S;
                    const std::size_t a = static_cast<std::size_t>(3 * k + x), b = static_cast<std::size_t>(3 * (k + nh) + x);
                    if (b < Coords.size()) {
                        Coords[a] = corner_xyz[a] - V;
                        Coords[b] = corner_xyz[b] + V;
                    }
                }
            }
            npoints = NCorner;
        } else {
            // The shift must come before the copy below, as it works on by_number, which is
            // indexed by stress-point number. The types excluded here keep their stress-point
            // coordinates.
            if (kind == "SURF-PNT" && type != 24 && type != 25 && type != 31 && type != 33) {
                TVCOEX(ElemNo, type, Kind, alternative, grid, fatigue::kGridPositions, by_number, Status);
                if (Status != 0) return;
            }
            for (std::int32_t n = 0; n < nsp; ++n) {
                const std::int32_t p = list[static_cast<std::size_t>(n)];
                for (std::int32_t x = 0; x < 3; ++x) {
                    if (static_cast<std::size_t>(3 * n + x) < Coords.size())
                        Coords[static_cast<std::size_t>(3 * n + x)] = by_number[static_cast<std::size_t>(3 * (p - 1) + x)];
                }
            }
            if (shell && (kind == "MID-PLAN" || kind == "MEMBRANE")) {
                // The first half of the points is paired with the second in reading order. With 8
                // points, entries 1 and 5 both receive their mean, so z = -4 and 4 become 0 twice
                // and the number of points does not change.
                const std::int32_t nh = nsp / 2;
                for (std::int32_t k = 0; k < nh; ++k) {
                    for (std::int32_t x = 0; x < 3; ++x) {
                        const std::size_t a = static_cast<std::size_t>(3 * k + x), b = static_cast<std::size_t>(3 * (k + nh) + x);
                        if (b >= Coords.size()) continue;
                        const float mean = (Coords[a] + Coords[b]) * 0.5f;
                        Coords[a] = Coords[b] = mean;
                    }
                }
            }
        }
    }
    // For another reference system the coordinates are returned as they stand.
    if (trimmed(RefSystem) == "HIGHEST-SUPERELEMENT") {
        if (!s.have_transformation) {
            TVCTRM(s.T, s.TInv, Status);
            if (Status != 0) return;
            // Set only after success, so a failed read or inversion is tried again at the next
            // call.
            s.have_transformation = true;
        }
        for (std::int32_t n = 0; n < npoints; ++n) {
            if (static_cast<std::size_t>(3 * n + 2) >= Coords.size()) break;
            // All three are copied before the loop, which overwrites them one by one while each
            // row still needs the old values.
            const float x = Coords[static_cast<std::size_t>(3 * n)], y = Coords[static_cast<std::size_t>(3 * n + 1)],
                        z = Coords[static_cast<std::size_t>(3 * n + 2)];
            for (std::int32_t r = 0; r < 3; ++r) {
                const auto& Ti = s.TInv;
                // TInv is stored by columns with the translation in entries 12 to 14. An identity
                // with 10 in entry 12 takes (1, 2, 3) to (11, 2, 3).
                Coords[static_cast<std::size_t>(3 * n + r)] =
                    Ti[static_cast<std::size_t>(r)] * x + Ti[static_cast<std::size_t>(r + 4)] * y +
                    Ti[static_cast<std::size_t>(r + 8)] * z + Ti[static_cast<std::size_t>(r + 12)];
            }
        }
    }
}
