// drawing/element_drawing.cpp
//
// Polygons, element texts, elements and the monitor box of the model displays.
#include "drawing/element_drawing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/displays.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/library_state.hpp"
#include "drawing/picking.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/views.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/transformations.hpp"
#include "numerics/geometry.hpp"
#include "numerics/matrix_routines.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

using namespace drawing;

namespace {

// Equal to the last index of a display's edge_line_types, so raising it alone would make KTDPOL
// read past that array.
constexpr std::int32_t kMaxPolygonEdges = 10;
// Bounds the node count KTDELE accepts and sizes the buffer that receives the node list of one
// face.
constexpr std::int32_t kMaxElementNodes = 27;

// Tests the pointer as well as the state, because KTDPOL dereferences the selected display after
// this check.
bool drawing_a_display(std::string_view routine) {
    if (library_state().drawing_state > 0 && selected_display() != nullptr) return true;
    MSGPUT("Programming error using KolTra routine " + std::string(routine));
    MSGPUT("A display is not being drawn");
    MSGUSE(2);
    return false;
}

// The angle in degrees of the screen direction (dx, dy) of a beam whose mapped
// length is length, kept within +-90 degrees so that a label along it reads upright:
// 90 for a vertical direction, 0 for a beam that points at the viewer. Differences
// below the rounding of the mapping count as none.
float upright_angle(float dx, float dy, float length) {
    // The limit scales with the beam: a mapped length of 2 ignores differences up to 0.00002.
    const float noise = 1.0e-5f * length;
    const bool no_dx = std::fabs(dx) <= noise, no_dy = std::fabs(dy) <= noise;
    // Settles the vertical and the end-on beam before the division by dx.
    if (no_dx) return no_dy ? 0.0f : 90.0f;
    // The plain arc tangent of the ratio drops the sense of the direction: (1, 1) and (-1, -1)
    // both give 45 degrees, so swapping the end nodes does not turn the label over.
    return std::atan(dy / dx) * 180.0f / 3.1415927f;
}

}  // namespace

// Paints a polygon at once, in one of three ways: modes 1001 to 2000 fill and outline, 2001
// outlines only, any other mode fills only. The fill comes first so that it does not cover the
// outline.
void KTPPOL(std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
            std::int32_t mode, std::int32_t colour, std::int32_t ncol, std::span<const std::int32_t> ecol,
            std::int32_t nlt, std::span<const std::int32_t> elt) {
    // Goes round the edges, changing colour and line type only while the lists have entries; later
    // edges keep the last ones. A list of one entry therefore serves the whole outline.
    const auto outline = [&] {
        PNTC3(x[0], y[0], z[0], 0);
        std::int32_t pen = 1;
        // One edge, n = 1, still reads two points, so the coordinate lists must hold two.
        const std::int32_t last = n == 1 ? 1 : n;
        for (std::int32_t i = 1; i <= last; ++i) {
            if (i <= ncol) COLSEL(ecol[static_cast<std::size_t>(i - 1)]);
            if (i <= nlt) pen = elt[static_cast<std::size_t>(i - 1)];
            // The closing edge goes back to point 1, or on to point 2 for one edge.
            const std::size_t to = n == 1 ? 1 : (i < n ? static_cast<std::size_t>(i) : 0);
            PNTC3(x[to], y[to], z[to], pen);
        }
    };
    if (mode >= 1001 && mode <= 2000) {
        COLSEL(colour);
        PNTC3(x[0], y[0], z[0], 0);
        // The fill pattern is the mode less 1000: 1001 fills like mode 1.
        PLYTAB(x, y, z, n, mode - 1000);
        outline();
    } else if (mode == 2001) {
        // With edge colours given, the first edge selects its own, so the surface colour is needed
        // only without them.
        if (ncol == 0) COLSEL(colour);
        outline();
    } else {
        COLSEL(colour);
        PLYTAB(x, y, z, n, mode);
    }
}

// Draws one polygon in the open display, or hands it to the hidden display and pick records. From
// KTHPOL and KTHLIN an answer of 1 means that the polygon is to be painted here after all; any
// other non-zero answer goes back to the caller. A refused or invisible polygon leaves status as
// it came in.
void KTDPOL(std::int32_t id, std::int32_t nv, std::span<const std::int32_t> iv, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, std::int32_t n, std::int32_t mode,
            std::int32_t& status) {
    if (!drawing_a_display("KTDPOL")) return;
    // A fill needs 3 to 10 edges. An outline of mode 2001 is exempt, which lets KTDELE draw a line
    // element as a polygon of one edge.
    if ((n < 3 || n > kMaxPolygonEdges) && mode != 2001) {
        MSGPUT("KTDPOL: No. of Polygon edges = $$,");
        MSIINT(n);
        MSGPUT("should be [3,$$]");
        MSIINT(kMaxPolygonEdges);
        MSGUSE(2);
        return;
    }
    const std::int32_t count = n == 1 ? 2 : n;
    // Stops a count of 0 or less, which mode 2001 lets through the test above, and lists shorter
    // than the points to be read.
    if (count < 1 || x.size() < static_cast<std::size_t>(count) || y.size() < static_cast<std::size_t>(count) ||
        z.size() < static_cast<std::size_t>(count))
        return;
    // The coordinates come in as read-only spans; the recorder gets working copies.
    std::vector<float> wx(x.begin(), x.begin() + count), wy(y.begin(), y.begin() + count),
        wz(z.begin(), z.begin() + count);
    std::int32_t added = count;
    // Recorded before the visibility test, so a polygon that is not visible still counts in the
    // frame window KTEDIS reads.
    KTWCTR("ADD", added, wx, wy, wz);
    if (KTWVIS(1, count, x, y, z) == -1) return;
    const KoltraDisplay& d = *selected_display();
    // Mode 0 asks for the default of the display, so the tests from here on use m and not mode.
    const std::int32_t m = mode == 0 ? d.default_polygon_mode : mode;
    std::vector<std::int32_t> ecol, elt;
    const std::int32_t edges = n == 1 ? 1 : n;
    if (m >= 1001 && m <= 2001) {
        // One edge colour (the polygon-edge setting, or that of the object edges are
        // bound to), and the display's line types of the edges, cut to one when equal.
        ecol.push_back(KTWGCO(4, primitive_colour(4)));
        // Stops at ten edges, the entries a display has. Further edges keep the last line type.
        for (std::int32_t i = 1; i <= std::min(edges, kMaxPolygonEdges); ++i) {
            const std::int32_t t = d.edge_line_types[static_cast<std::size_t>(i)];
            // A 0 would reach PNTC3 as the pen code for a move without a line, so it is replaced
            // by type 1.
            elt.push_back(t == 0 ? 1 : t);
        }
        // {1, 1, 1, 1} becomes {1}, while {1, 2, 1} stays whole. The drawing loops carry the last
        // entry on, so the result is the same. At least one edge exists here, so front() is valid.
        if (std::all_of(elt.begin(), elt.end(), [&](std::int32_t t) { return t == elt.front(); })) elt.resize(1);
    }
    // In the hidden display the face takes the grey shade of its angle to the light,
    // unless the display keeps its faces' colours.
    std::int32_t surface = 0;
    if (hidden_state().hidden_state == 1 && !hidden_state().keep_colours) {
        KTWSHD(1, n, x, y, z, hidden_state().shade);
        surface = hidden_state().shade;
    } else {
        surface = KTWGCO(3, primitive_colour(3));
    }
    const auto ncol = static_cast<std::int32_t>(ecol.size()), nlt = static_cast<std::int32_t>(elt.size());
    // The fallback for an answer of 1: fill and outline are painted directly in one go.
    const auto draw_whole = [&] {
        KTPPOL(x, y, z, n, m, surface, ncol, ecol, nlt, elt);
        status = 0;
    };
    // Vertex identifiers matter only to picking: the hidden display keeps none, so
    // there the polygon is recorded whole and its outline is painted in one piece.
    const auto marked = pick_state().pick_state == 0 ? std::size_t{0}
                                                     : std::min(static_cast<std::size_t>(std::max(nv, 0)), iv.size());
    const bool any_marked = std::any_of(iv.begin(), iv.begin() + static_cast<std::ptrdiff_t>(marked),
                                        [](std::int32_t v) { return v != 0; });
    std::int32_t st = 0;
    // Without a marked vertex one record is enough: the polygon goes in whole, with its edge
    // colours and line types.
    if (!any_marked) {
        KTHPOL(id, x, y, z, n, m, surface, ncol, ecol, nlt, elt, st);
        if (st == 1) return draw_whole();
        status = st;
        return;
    }
    // Marked vertices: the surface alone, then every edge in pieces, the 15 % next to
    // a marked vertex carrying that vertex's identifier. A polygon of outline alone
    // (mode 2001) has no surface: its record is the outline, drawn in the edges'
    // colours and line types as a plot draws it (without them it would go round the
    // edges a second time in the surface colour).
    if (n > 1) {
        const bool outline_only = m == 2001;
        using Words = std::span<const std::int32_t>;
        // A filled polygon is recorded here without edge lists, because its edges follow piece by
        // piece below.
        const Words colours = outline_only ? Words(ecol) : Words(), types = outline_only ? Words(elt) : Words();
        KTHPOL(id, x, y, z, n, m, surface, static_cast<std::int32_t>(colours.size()), colours,
               static_cast<std::int32_t>(types.size()), types, st);
        if (st == 1) return draw_whole();
        if (st != 0) {
            status = st;
            return;
        }
    }
    // Vertices beyond the given identifiers count as unmarked.
    const auto vertex_id = [&](std::int32_t i) {  // 0-based vertex
        return static_cast<std::size_t>(i) < marked ? iv[static_cast<std::size_t>(i)] : 0;
    };
    // The values used when a list is empty. Inside the loop they change only while a list has
    // entries, the same rule as in KTPPOL.
    std::int32_t colour = surface, pen = 1;
    for (std::int32_t i = 0; i < edges; ++i) {
        if (i < ncol) colour = ecol[static_cast<std::size_t>(i)];
        if (i < nlt) pen = elt[static_cast<std::size_t>(i)];
        // The last edge returns to the first vertex: with n = 4, edge 3 runs to vertex 0. A single
        // edge runs from 0 to 1.
        const std::int32_t j = n == 1 ? 1 : (i + 1) % n;
        const std::int32_t near_id = vertex_id(i), far_id = vertex_id(j);
        // Cuts the edge by parameter from 0 to 1, with an owner for each piece. For polygon 3 with
        // the near vertex marked 7 and the far one unmarked, 0 to 0.15 belongs to 7 and 0.15 to 1
        // to 3. With both marked there are three pieces, with neither a single one.
        std::vector<std::pair<float, float>> cuts;
        std::vector<std::int32_t> owners;
        if (near_id != 0) {
            cuts.emplace_back(0.0f, 0.15f);
            owners.push_back(near_id);
        }
        const float from = near_id != 0 ? 0.15f : 0.0f, to = far_id != 0 ? 0.85f : 1.0f;
        cuts.emplace_back(from, to);
        owners.push_back(id);
        if (far_id != 0) {
            cuts.emplace_back(0.85f, 1.0f);
            owners.push_back(far_id);
        }
        const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            // Linear interpolation between the two ends; neighbouring pieces share their cut
            // point, so the edge shows no gap.
            const auto at = [&](std::span<const float> v, float t) { return v[a] + t * (v[b] - v[a]); };
            const std::array<float, 2> px = {at(x, cuts[k].first), at(x, cuts[k].second)},
                                       py = {at(y, cuts[k].first), at(y, cuts[k].second)},
                                       pz = {at(z, cuts[k].first), at(z, cuts[k].second)};
            KTHLIN(owners[k], px, py, pz, colour, pen, st);
            if (st == 1) return draw_whole();
            if (st != 0) {
                status = st;
                return;
            }
        }
    }
    status = 0;
}

// Stores texts for KTDELE to write: slot 0 at the centroid, slot i at node i. One owner is kept
// for all slots, so an element's texts must be followed by its KTDELE before those of another
// element are stored.
void KTDLTX(std::int32_t id, std::int32_t slot, std::int32_t ntext, std::span<const std::string> texts) {
    if (slot < 0 || slot >= kObjectTextSlots) return;
    KoltraPrimitiveState& s = primitive_state();
    s.object_text_owner = id;
    KoltraObjectText& t = s.object_texts[static_cast<std::size_t>(slot)];
    // Never more than the slot holds or the caller supplied: a count of 5 with 3 texts stores at
    // most 3, a negative one empties the slot.
    t.count = std::clamp(ntext, 0, std::min<std::int32_t>(kObjectTextsPerSlot, static_cast<std::int32_t>(texts.size())));
    for (std::int32_t k = 0; k < t.count; ++k)
        services::copy_padded(t.texts[static_cast<std::size_t>(k)], texts[static_cast<std::size_t>(k)]);
}

// Other values are ignored and leave the setting as it is. Mode 1 makes KTDELE turn the labels of
// type 15 elements along the mapped element.
void KTSLMD(std::int32_t mode) {
    if (mode == 0 || mode == 1) primitive_state().label_mode = mode;
}

// Any value but 0 and 1 is ignored. KTDELE sets the mode back to 1 after writing an element's own
// texts, so a 0 lasts for one such element.
void KTSNLM(std::int32_t mode) {
    if (mode == 0 || mode == 1) primitive_state().node_label_mode = mode;
}

namespace {

// Writes the texts of one slot at the point and empties the slot.
void write_slot(std::int32_t id, std::int32_t slot, const std::array<float, 3>& at) {
    // The slot is emptied whatever KTDMRK answers, so a text is not written a second time with the
    // next element.
    KoltraObjectText& t = primitive_state().object_texts[static_cast<std::size_t>(slot)];
    if (t.count > 0) {
        std::vector<std::string> lines;
        for (std::int32_t k = 0; k < t.count; ++k)
            lines.emplace_back(services::view_of(std::span<const char>(t.texts[static_cast<std::size_t>(k)])));
        std::int32_t st = 0;
        KTDMRK(id, at, lines, t.count, st);
    }
    t.count = 0;
}

}  // namespace

namespace {

// Whether a face of a volume element looks towards the eye: the plane through its
// reference nodes (1-based positions in the face), turned so that the element's
// mapped centre lies on its negative side, has the eye on its positive side or on it.
// A face whose reference nodes span no plane is drawn.
bool front_face(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                const std::array<std::int32_t, 3>& reference, const std::array<float, 3>& centre,
                const std::array<float, 3>& eye) {
    std::array<std::array<float, 3>, 3> p{};
    for (std::size_t k = 0; k < 3; ++k) {
        // A reference position beyond the face counts as front, so an odd face is drawn and not
        // lost.
        const auto i = static_cast<std::size_t>(reference[k] - 1);
        if (i >= x.size()) return true;
        // The points are mapped first, because the centre and the eye passed in are in mapped
        // coordinates too.
        TRFPNT(x[i], y[i], z[i], p[k][0], p[k][1], p[k][2]);
    }
    const std::array<float, 3> u = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]},
                               v = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    std::array<float, 3> n{};
    VCROSS(u, v, n);
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0.0f)) return true;
    // The plane is stored as a unit normal and the offset normal times point. For a face at z = 1
    // of a cube centred on 0, a normal of (0, 0, -1) has offset -1. The centre then lies at 0 -
    // (-1) = 1, on the positive side, so the plane is turned to (0, 0, 1) with offset 1, and an
    // eye at z = 1000 sees the face.
    std::array<float, 4> plane = {n[0] / length, n[1] / length, n[2] / length, 0.0f};
    plane[3] = plane[0] * p[0][0] + plane[1] * p[0][1] + plane[2] * p[0][2];
    std::array<float, 3> foot{};
    float dist = 0.0f, side = 0.0f;
    VPROJC(centre, plane, 3, foot, dist, side);
    if (side > 0.0f)
        for (float& w : plane) w = -w;
    VPROJC(eye, plane, 3, foot, dist, side);
    return side > 0.0f;
}

// The shape functions of an eight-node face at (xi, eta): nodes 1 to 8 at (-1, -1),
// (-1, 0), (-1, 1), (0, 1), (1, 1), (1, 0), (1, -1), (0, -1).
std::array<float, 8> eight_node_weights(float xi, float eta) {
    std::array<float, 8> n{};
    // The midside weights come first, since each corner subtracts half of its two neighbours from
    // its bilinear weight. At (-1, -1) this leaves 1 for node 1 and 0 for the others. At the
    // centre the midsides get 0.5 and the corners -0.25, which add up to 1.
    n[1] = (1 - xi) * (1 - eta * eta) / 2;
    n[3] = (1 + eta) * (1 - xi * xi) / 2;
    n[5] = (1 + xi) * (1 - eta * eta) / 2;
    n[7] = (1 - eta) * (1 - xi * xi) / 2;
    n[0] = -(n[1] + n[7]) / 2 + (1 - xi) * (1 - eta) / 4;
    n[2] = -(n[1] + n[3]) / 2 + (1 - xi) * (1 + eta) / 4;
    n[4] = -(n[3] + n[5]) / 2 + (1 + xi) * (1 + eta) / 4;
    n[6] = -(n[5] + n[7]) / 2 + (1 + xi) * (1 - eta) / 4;
    return n;
}

}  // namespace

namespace drawing {

// The weighted sum of the nodes. Eight coordinates per axis are read without a check. Parameters
// outside -1 to 1 extend the face beyond its edges, which KTDFAC uses for its overlap.
std::array<float, 3> eight_node_point(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                      float xi, float eta) {
    const std::array<float, 8> w = eight_node_weights(xi, eta);
    std::array<float, 3> p{};
    for (std::size_t i = 0; i < 8; ++i) {
        p[0] += w[i] * x[i];
        p[1] += w[i] * y[i];
        p[2] += w[i] * z[i];
    }
    return p;
}

// Measures how far the middle of the face lies from the two lines joining opposite midside nodes,
// relative to the longer diagonal, so the size of the element drops out. With corners at +-1 and
// nodes 2 and 6 lifted by 0.1, the middle lies 0.1 above the line from 4 to 8, and the result is
// 0.1 / 2.83 = 0.035.
float eight_node_curvature(std::span<const float> x, std::span<const float> y, std::span<const float> z) {
    const std::array<float, 3> q = eight_node_point(x, y, z, 0.0f, 0.0f);
    const auto pt = [&](std::size_t i) { return std::array<float, 3>{x[i], y[i], z[i]}; };
    std::array<float, 3> foot{};
    float d1 = 0.0f, d2 = 0.0f, t = 0.0f;
    LNCLSP(q, pt(1), pt(5), 3, foot, d1, t);
    LNCLSP(q, pt(3), pt(7), 3, foot, d2, t);
    const float diagonal = std::max(VDISTN(3, pt(4), pt(0)), VDISTN(3, pt(6), pt(2)));
    // A face whose corners coincide counts as flat, which avoids a division by 0.
    return diagonal > 0.0f ? (d1 + d2) / diagonal : 0.0f;
}

}  // namespace drawing

// Splits a face into polygons the hidden display can take. Without the hidden display the face
// goes to KTDPOL whole. Status is -1 for too few coordinates, a node count it cannot split, or a
// -1 from KTDPOL; other answers of KTDPOL are not passed on.
void KTDFAC(std::int32_t id, std::int32_t nv, std::span<const std::int32_t> vals, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, std::int32_t nn, std::int32_t mode,
            std::int32_t& status) {
    status = 0;
    if (hidden_state().hidden_state != 1) {
        // The answer is dropped, so outside the hidden display the status stays 0.
        std::int32_t unused = 0;
        KTDPOL(id, nv, vals, x, y, z, nn, mode, unused);
        return;
    }
    // A negative count turns into a huge one here and is refused by the size test.
    const auto available = static_cast<std::size_t>(nn);
    if (x.size() < available || y.size() < available || z.size() < available) {
        status = -1;
        return;
    }
    // One piece of the face through the nodes (1-based), with their values when
    // values is set.
    const auto piece = [&](std::initializer_list<std::int32_t> nodes, bool values) {
        std::vector<float> px, py, pz;
        std::vector<std::int32_t> pv;
        const std::int32_t with = values ? std::min<std::int32_t>(nv, static_cast<std::int32_t>(nodes.size())) : 0;
        for (const std::int32_t k : nodes) {
            const auto i = static_cast<std::size_t>(k - 1);
            px.push_back(x[i]);
            py.push_back(y[i]);
            pz.push_back(z[i]);
            if (static_cast<std::int32_t>(pv.size()) < with)
                pv.push_back(static_cast<std::int32_t>(i) < nv && i < vals.size() ? vals[i] : 0);
        }
        std::int32_t st = 0;
        KTDPOL(id, with, pv, px, py, pz, static_cast<std::int32_t>(nodes.size()), mode, st);
        if (st == -1) status = -1;
        return st != -1;
    };
    if (nn == 3 || nn == 4) {
        std::int32_t st = 0;
        KTDPOL(id, std::min(nv, nn), vals, x, y, z, nn, mode, st);
        if (st == -1) status = -1;
        return;
    }
    // Corners are nodes 1, 3 and 5, with the midside nodes between them: three triangles cut off
    // the corners and the fourth fills the middle. The chain stops at the first piece that fails.
    if (nn == 6) {
        (void)(piece({1, 2, 6}, true) && piece({2, 3, 4}, true) && piece({6, 4, 5}, true) &&
               piece({2, 4, 6}, true));
        return;
    }
    if (nn != 8) {
        status = -1;
        return;
    }
    std::int32_t cells = 1;
    // Up to 0.001 the face counts as flat and is drawn as one quadrilateral through its corners.
    if (eight_node_curvature(x, y, z) > 0.001f) {
        // Needs a selected display. The face is measured against the diagonal of its current
        // window to choose how fine the grid must be.
        const std::array<float, 6>& box = selected_display()->current_window;
        const float width = std::hypot(box[1] - box[0], box[3] - box[2]);
        const float diagonal =
            std::max(std::hypot(std::hypot(x[4] - x[0], y[4] - y[0]), z[4] - z[0]),
                     std::hypot(std::hypot(x[6] - x[2], y[6] - y[2]), z[6] - z[2]));
        // With a resolution factor of 1 a cell is about 1 % of the window diagonal: a face a tenth
        // of that diagonal gets 10 cells each way, 100 polygons. A small face falls back to one
        // cell.
        if (width > 0.0f)
            cells = std::max(1, static_cast<std::int32_t>(
                                    std::lround(100.0f * hidden_state().resolution_factor * diagonal / width)));
    }
    if (cells == 1) {
        piece({1, 3, 5, 7}, true);
        return;
    }
    // The curved face as a grid over the parameter square, 5 % beyond the element's
    // edges on every side so that neighbouring faces leave no gaps.
    const float h = 2.1f / static_cast<float>(cells);
    for (std::int32_t i = 1; i <= cells; ++i)
        for (std::int32_t j = 1; j <= cells; ++j) {
            const float xi0 = -1.05f + static_cast<float>(i - 1) * h, xi1 = -1.05f + static_cast<float>(i) * h;
            const float eta0 = -1.05f + static_cast<float>(j - 1) * h, eta1 = -1.05f + static_cast<float>(j) * h;
            // The corners go round the cell; in another order the quadrilateral would cross
            // itself.
            const std::array<std::array<float, 3>, 4> q = {
                eight_node_point(x, y, z, xi0, eta0), eight_node_point(x, y, z, xi0, eta1),
                eight_node_point(x, y, z, xi1, eta1), eight_node_point(x, y, z, xi1, eta0)};
            std::array<float, 4> qx{}, qy{}, qz{};
            for (std::size_t k = 0; k < 4; ++k) {
                qx[k] = q[k][0];
                qy[k] = q[k][1];
                qz[k] = q[k][2];
            }
            std::int32_t st = 0;
            // Grid corners are not nodes of the element, so no vertex values are passed.
            KTDPOL(id, 0, {}, qx, qy, qz, 4, mode, st);
            if (st == -1) {
                status = -1;
                return;
            }
        }
}

// Draws one element: binds the colours, shrinks the nodes, builds the list of faces, draws each
// and then writes the stored texts. The coordinates in xyz are changed by the shrinking. Status is
// -2 when no 3D display is being drawn, -1 when a face fails and 0 otherwise, also for a type that
// cannot be drawn.
void KTDELE(std::int32_t id, std::int32_t nv, std::span<const std::int32_t> vals, std::span<float> xyz,
            std::int32_t type, std::int32_t& status) {
    status = -2;
    if (KTWCHK("Drawing 3D", false, true, "KTDELE")) return;
    // A hidden display that keeps its faces' colours fills the faces in the element's
    // colour and outlines them in the polygons' own edge colour; otherwise the edges
    // take the element's colour and the faces are shaded.
    const bool kept = hidden_state().hidden_state == 1 && hidden_state().keep_colours;
    KTWCIN("Polygon-Edge", kept ? "Default" : "Element-Edge");
    KTWCIN("Polygon-Surface", kept ? "Element-Edge" : "Default");
    std::array<char, 16> blue{};
    services::copy_padded(blue, "BLUE");
    KTOCOL("PUT", "Polygon-Surface", 0, blue);
    status = 0;
    KoltraPrimitiveState& ps = primitive_state();
    // Cleared for each element, so that the angle of an earlier beam does not turn these labels.
    ps.label_angle = 0.0f;
    // Run at every exit from here on, so that edges and texts drawn later use their own colours
    // again.
    const auto unbind = [] {
        KTWCIN("Polygon-Edge", "Default");
        KTWCIN("Text", "Default");
    };
    std::int32_t dimension = 0, nnode = 0, st = 0;
    DDATT3(type, dimension, st);
    if (st != 0 || dimension < 1 || dimension > 3) return unbind();
    DDNODE(type, nnode, st);
    // Three coordinates per node are read and written below, so a short list ends the drawing
    // here.
    if (st != 0 || nnode < 1 || nnode > kMaxElementNodes || xyz.size() < static_cast<std::size_t>(3 * nnode))
        return unbind();
    const auto node = [&](std::int32_t i) {  // 1-based
        return std::array<float, 3>{xyz[static_cast<std::size_t>(3 * (i - 1))],
                                    xyz[static_cast<std::size_t>(3 * (i - 1) + 1)],
                                    xyz[static_cast<std::size_t>(3 * (i - 1) + 2)]};
    };
    std::array<float, 3> c{};
    // The plain average of the nodes. Shrinking towards this point does not move it, so it also
    // serves the texts and the face test afterwards.
    for (std::int32_t i = 1; i <= nnode; ++i)
        for (std::size_t k = 0; k < 3; ++k) c[k] += node(i)[k] / static_cast<float>(nnode);
    if (type == 15 && ps.label_mode == 1 && nnode >= 2) {
        std::array<float, 3> a{}, b{};
        // The angle is taken between the mapped end points, because the label has to follow the
        // element as seen on the screen.
        TRFPNT(xyz[0], xyz[1], xyz[2], a[0], a[1], a[2]);
        TRFPNT(xyz[3], xyz[4], xyz[5], b[0], b[1], b[2]);
        const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
        ps.label_angle = upright_angle(dx, dy, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    float shrink = 1.0f;
    KTOSRK("GET", shrink);
    for (std::int32_t i = 0; i < nnode; ++i)
        for (std::size_t k = 0; k < 3; ++k) {
            float& v = xyz[static_cast<std::size_t>(3 * i) + k];
            // With a shrink factor of 0.8 and a centre of 5, a node at 10 moves to 9. The value is
            // written back to the caller's array, and node() reads the moved one from here on.
            v = c[k] + (v - c[k]) * shrink;
        }
    // The faces: the line of a line element, the element itself for a surface, the
    // faces of the type's tables for a volume. Without the hidden display every face
    // is an outline and no back face is removed.
    std::vector<std::vector<std::int32_t>> faces;
    if (dimension == 1) {
        if (nnode == 2) faces.push_back({1, 2});
        else if (nnode == 3) faces.push_back({1, 3, 2});
        else return unbind();
    } else if (dimension == 2) {
        std::vector<std::int32_t> all(static_cast<std::size_t>(nnode));
        // A surface element is its own single face, with its nodes in their given order.
        for (std::int32_t i = 0; i < nnode; ++i) all[static_cast<std::size_t>(i)] = i + 1;
        faces.push_back(all);
    } else {
        std::int32_t nfaces = 0;
        DDATT5(type, nfaces);
        std::vector<std::int32_t> list(static_cast<std::size_t>(kMaxElementNodes));
        for (std::int32_t f = 1; f <= nfaces; ++f) {
            std::int32_t count = 0, fs = 0;
            ELBNSD(type, f, count, list, fs);
            // A side the tables cannot supply is skipped; the others are still drawn.
            if (fs != 0 || count < 1) continue;
            faces.emplace_back(list.begin(), list.begin() + std::min(count, kMaxElementNodes));
        }
    }
    const bool hidden = hidden_state().hidden_state == 1;
    // Lines, and everything outside the hidden display, are drawn as outlines; faces in the hidden
    // display are filled.
    const std::int32_t mode = dimension == 1 || !hidden ? 2001 : 1;
    const std::array<float, 6>& box = selected_display()->current_window;
    // The eye sits over the middle of the window, far out along z: a window of -1 to 1 on each
    // axis puts it at (0, 0, 1000).
    const std::array<float, 3> eye = {0.5f * (box[0] + box[1]), 0.5f * (box[2] + box[3]), 1000.0f * box[5]};
    std::array<float, 3> mapped_centre{};
    TRFPNT(c[0], c[1], c[2], mapped_centre[0], mapped_centre[1], mapped_centre[2]);
    std::array<std::int32_t, 3> reference = {1, 2, 3};
    for (const std::vector<std::int32_t>& face : faces) {
        const auto nn = static_cast<std::int32_t>(face.size());
        std::vector<float> fx, fy, fz;
        std::vector<std::int32_t> fv;
        for (std::int32_t i = 0; i < nn; ++i) {
            const std::array<float, 3> p = node(face[static_cast<std::size_t>(i)]);
            fx.push_back(p[0]);
            fy.push_back(p[1]);
            fz.push_back(p[2]);
            // Values belong to nodes, so they are picked by the node number of the face position
            // and stay with their nodes when a face lists them in another order.
            if (i < nv && static_cast<std::size_t>(face[static_cast<std::size_t>(i)] - 1) < vals.size())
                fv.push_back(vals[static_cast<std::size_t>(face[static_cast<std::size_t>(i)] - 1)]);
        }
        const auto nfv = static_cast<std::int32_t>(fv.size());
        std::int32_t drawn = 0;
        if (dimension == 1) {
            // A two-node line goes in with n = 1, the single edge case of KTDPOL, which reads both
            // points.
            KTDPOL(id, nfv, fv, fx, fy, fz, nn - 1, 2001, drawn);
        } else if (dimension == 3 && hidden) {
            // With midside nodes the corners are at positions 1, 3 and 5. Positions 1 to 3 would
            // lie along one side and span hardly any plane.
            if (nn == 6 || nn == 8) reference = {1, 3, 5};
            else if (nn == 3 || nn == 4) reference = {1, 2, 3};
            if (front_face(fx, fy, fz, reference, mapped_centre, eye))
                KTDFAC(id, nfv, fv, fx, fy, fz, nn, 1, drawn);
        } else {
            KTDFAC(id, nfv, fv, fx, fy, fz, nn, mode, drawn);
            // The outline over the shaded fill.
            if (drawn != -1 && hidden) KTDPOL(id, nfv, fv, fx, fy, fz, nn, 2001, drawn);
        }
        // One failed face ends the element: the remaining faces and the texts are not drawn.
        if (drawn == -1) {
            status = -1;
            return unbind();
        }
    }
    // Texts are written only for the element they were stored for, and after its faces, so that
    // they lie on top.
    if (ps.object_text_owner == id) {
        KTWCIN("Text", "Element-Centroid");
        write_slot(id, 0, c);
        KTWCIN("Text", "Element-Node");
        float factor = 1.0f;
        KTOSLP("GET", factor);
        // Node i has slot i, so nodes beyond the last slot have no text.
        for (std::int32_t i = 1; i <= std::min(nnode, kObjectTextSlots - 1); ++i) {
            const std::array<float, 3> p = node(i);
            std::array<float, 3> at{};
            // The factor moves a node's text along the line from the centroid: with 0.9, a centre
            // of 5 and a node at 10, it stands at 9.5, inside the element.
            for (std::size_t k = 0; k < 3; ++k) at[k] = c[k] + (p[k] - c[k]) * factor;
            write_slot(id, i, at);
        }
        KTSNLM(1);
        ps.object_text_owner = -1;
    } else {
        // Texts attached to another element are dropped.
        clear_object_texts();
    }
    unbind();
}

// KTDELE with a line width around it. The width is set for line elements while a display is open,
// and afterwards it becomes 1, whatever it was before; the result of KTDELE does not matter for
// that.
void KTDELX(std::int32_t id, std::int32_t nv, std::span<const std::int32_t> vals, std::span<float> xyz,
            std::int32_t type, float lw, std::int32_t& status) {
    std::int32_t dimension = 0, st = 0;
    DDATT3(type, dimension, st);
    const bool line = st == 0 && dimension == 1 && library_state().drawing_state > 0;
    if (line) LWIDTH(lw);
    KTDELE(id, nv, vals, xyz, type, status);
    if (line) LWIDTH(1.0f);
}

// Draws a filled box with lines of text at a place given as fractions of the window. It is laid
// out in screen window coordinates and mapped back to the model, since the drawing routines expect
// model coordinates.
void KTDMON(float px, float py, std::int32_t nline, std::span<const std::string> texts, std::int32_t& status) {
    if (KTWCHK("Drawing DIS", false, true, "KTDMON")) {
        status = -1;
        return;
    }
    status = 0;
    // A negative count becomes 0, and no more lines are used than were supplied.
    const auto lines = std::min(static_cast<std::size_t>(std::max(nline, 0)), texts.size());
    std::size_t width = 0;
    for (std::size_t i = 0; i < lines; ++i)
        width = std::max(width, static_cast<std::size_t>(services::trimmed_length(texts[i])));
    // Nothing but blank lines draws no box, and the status stays 0.
    if (width == 0 || lines == 0) return;
    const KoltraDisplay& d = *selected_display();
    const std::array<float, 6>& w = d.current_window;
    const float rx = std::clamp(px, 0.01f, 0.99f), ry = std::clamp(py, 0.01f, 0.99f);
    // The anchor (top-left corner) in screen window coordinates; moved left and up
    // until the box ends inside the window, at most five times.
    float x = w[0] + rx * (w[1] - w[0]);
    float y = w[2] + ry * (w[3] - w[2]);
    const KoltraCharacterSize& cs = character_size();
    // Without a known character size the window is taken as 80 characters wide and 50 lines high.
    const float cw = cs.width > 0.0f ? cs.width : (w[1] - w[0]) / 80.0f;
    const float ch = cs.height > 0.0f ? cs.height : (w[3] - w[2]) / 50.0f;
    const auto W = static_cast<float>(width), L = static_cast<float>(lines);
    // The new place leaves half a character more than the test asks for, so rounding does not
    // trigger it again. In a window 0 to 1 with 10 characters of 0.02, x = 0.9 would end at 1.14
    // and becomes 0.75, which ends at 0.99 and passes the next round.
    for (int k = 0; k < 5; ++k) {
        bool moved = false;
        if (x + (W + 2.0f) * cw > w[1]) {
            x = w[1] - (W + 2.5f) * cw;
            moved = true;
        }
        if (y - (L + 1.0f) * ch < w[2]) {
            y = w[2] + (L + 1.5f) * ch;
            moved = true;
        }
        if (!moved) break;
    }
    const float z = 0.5f * (w[4] + w[5]);
    // Four corners of the box, then the start of the text, one character in and one line down.
    const std::array<std::array<float, 2>, 5> at = {
        {{x, y}, {x + (W + 2.0f) * cw, y}, {x + (W + 2.0f) * cw, y - (L + 0.5f) * ch}, {x, y - (L + 0.5f) * ch},
         {x + cw, y - ch}}};
    std::array<float, 5> mx{}, my{}, mz{};
    for (std::size_t k = 0; k < at.size(); ++k) INVPNT(k == 0 ? 1 : 0, at[k][0], at[k][1], z, mx[k], my[k], mz[k]);
    std::int32_t n = 0;
    std::vector<float> none;
    // The recorder is switched off so that the box does not enlarge the frame window of the
    // drawing. There is no return before it is switched on again.
    KTWCTR("DISABLE", n, none, none, none);
    KoltraObjectColours& oc = colours().settings[static_cast<std::size_t>(library_state().selected_kind)]
                                               [static_cast<std::size_t>(library_state().selected_number)];
    // KTDPOL has no colour argument and reads the surface colour from the display's settings, so
    // the setting is changed to the background for this one call and put back right after it.
    const std::int32_t kept = oc.polygon_surface;
    oc.polygon_surface = colours().table.background;
    std::int32_t st = 0;
    // Mode 1001 fills and outlines the box. It has to be drawn before the text, which it would
    // otherwise cover.
    KTDPOL(0, 0, {}, std::span<const float>(mx).first(4), std::span<const float>(my).first(4),
           std::span<const float>(mz).first(4), 4, 1001, st);
    oc.polygon_surface = kept;
    KTDMRK(0, std::array<float, 3>{mx[4], my[4], mz[4]}, texts.first(lines), static_cast<std::int32_t>(lines), st);
    KTWCTR("ENABLE", n, none, none, none);
}
