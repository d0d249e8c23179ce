// fatigue/commands/hotspot_points.cpp
//
// TVHPNT and TVHELD: one point of a hot spot and the surface the auxiliary point
// chooses. The location of a point in an element is the element search TVSMEL's;
// this file decides what is asked of it, when a point is refused and what the user
// is told.
#include "fatigue/commands/hotspot_points.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/lookup/superelement_transformation.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/element_records.hpp"
#include "femdb/record_reading.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/status_records.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {

// An empty result means that hot spots do not support the type, and the callers test for that. The
// names returned must match the texts of the SHAPE argument, since the same strings steer the
// choice of fields, range check and printout.
std::string_view hotspot_shape(std::int32_t type) {
    switch (type) {
        case 20: case 21: case 24: case 28: return "Quadri";
        case 25: case 26: case 30: case 32: return "Triang";
        case 31: case 33: return "Tetra";
        default: return {};
    }
}

namespace {

// The tolerance of the range check and of the location, stored in single precision.
constexpr float kTolerance = 0.001f;

// The id is the text the caller passes as POINT, the suffix completes the names of the dialog
// fields and the heading opens the printed block. "Elno" with "-t/2" gives the field "Elno-t/2".
struct PointKind {
    std::string_view id, suffix, heading;
};
constexpr std::array<PointKind, 4> kKinds{{
    {"Id-hot", "-hot", "HOTSPOT"},
    {"Id-t/2", "-t/2", "INTERPOLATION POINT T/2"},
    {"Id-3t/2", "-3t/2", "INTERPOLATION POINT 3T/2"},
    {"Id-aux", "-aux", "AUXILIARY POINT"},
}};

const PointKind& kind_of(std::string_view id) {
    for (const PointKind& k : kKinds)
        if (k.id == id) return k;
    // An unknown id is treated as the hot spot itself, so the reference returned is valid in each
    // case.
    return kKinds[0];
}

std::string number_text(double v) {
    std::string text(18, ' ');
    std::int32_t length = 0;
    // The format writes one digit before the point and eleven after it, which fills the 18
    // characters reserved above.
    DBLTXT(v, "R", "(1PE18.11)", 0, text, 18, length);
    return text;
}

// A value line: the label, the values after it (the fourth on a continuation line).
void value_line(std::string_view label, std::initializer_list<double> values, std::string_view continuation = " ") {
    std::string line(label);
    std::size_t k = 0;
    for (double v : values) {
        // Three values fit on a line. With a fourth, the line is sent first and a new one starts
        // with the continuation text and blanks, so {L1, L2, L3, Ze} takes two output lines.
        if (k == 3) {
            MSGPUT(line);
            line = std::string(continuation) + std::string(17, ' ');
        } else if (k > 0) {
            line += ' ';
        }
        line += number_text(v);
        ++k;
    }
    MSGPUT(line);
}

// The natural-coordinate line of an element type's family.
void natural_line(std::string_view prefix, std::int32_t type, std::span<const double> n, bool capitals = false) {
    // For triangles the search keeps the thickness coordinate at index 2 and L3 at index 3, so the
    // two are swapped for printing: n = {0.2, 0.3, 0.1, 0.5} prints as 0.2, 0.3, 0.5, 0.1.
    // Triangles and tetrahedra need four entries in n; an unsupported type prints nothing.
    const std::string_view shape = hotspot_shape(type);
    if (shape == "Quadri") value_line(std::string(prefix) + (capitals ? "XI,ETA,ZETA =" : "Xi,Eta,Zeta ="), {n[0], n[1], n[2]});
    else if (shape == "Triang") value_line(std::string(prefix) + "L1,L2,L3,Ze =", {n[0], n[1], n[3], n[2]});
    else if (shape == "Tetra") value_line(std::string(prefix) + "L1,L2,L3,L4 =", {n[0], n[1], n[2], n[3]});
}

struct Transformation {
    std::array<double, 16> t{}, inverse{};
    bool built = false;
};
Transformation& transformation() {
    static Transformation tr;
    return tr;
}
void build_transformation() {
    auto& tr = transformation();
    std::int32_t st = 0;
    // Built anew at each TVHPNT call, so the matrices follow the present model.
    TVCTRN(tr.t, tr.inverse, st);
    tr.built = st == 0;
    if (!tr.built) {
        // Without a transformation both matrices become the identity, and points then pass through
        // transform_point unchanged.
        tr.t = tr.inverse = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    }
}
std::array<double, 3> transform_point(const std::array<double, 16>& m, std::span<const double> p) {
    // The fourth component 1 lets the translation part of the matrix act on the point; the fourth
    // result is dropped.
    const std::array<double, 4> x{p[0], p[1], p[2], 1.0};
    std::array<double, 4> y{};
    TVMTVC(4, m, x, y);
    return {y[0], y[1], y[2]};
}

// The search of the element search over every member, with the caller's member
// selection kept.
struct Location {
    // External element numbers, as the user knows them; search passes them to TVELCH to get the
    // internal ones.
    std::vector<std::int32_t> found;
    // For a point outside the element, raw describes the input point and natural the closest point
    // on the element, whose position is in projected. The messages print them as IP and EP.
    std::array<double, 4> natural{}, raw{};
    std::array<double, 3> projected{};
    std::array<double, 8> shape{};
    // As TVHPNT reads it: 0 is the closest element's number, 1 its distance, 2 to 4 the position
    // of the closest point, 5 to 8 that point's natural coordinates, 9 to 12 those of the input
    // point and 13 the element type.
    std::array<double, 14> best{};
    std::int32_t outside = 0, diverged = 0, status = 0;
};
Location locate(std::string_view label, double tolerance, std::span<const double> point, std::int32_t internal,
                std::int32_t mode, std::int32_t control) {
    Location l;
    auto& member = frame_selection_state().member;
    // The copy must be taken before QVMSBG starts a walk over all members, since member refers to
    // the shared selection state itself and not to a copy.
    FrameSelectionEntry saved = member;
    std::int32_t first = -1;
    QVMSBG("     ALL", first);
    std::string name(label);
    name.resize(12, ' ');
    // With internal 0 and mode 0 the search runs over the model; an internal number with mode 1
    // confines it to that element. The control value is 0 for a plain search, -2 for a forced one
    // and positive for a surface to move the point to.
    TVSMEL(name, tolerance, point, internal, mode, control, l.found, l.natural, l.raw, l.projected, l.shape, l.best,
           l.outside, l.diverged, l.status);
    QVMSEN();
    framecheck::close_set_walk(saved);
    // The entry is put back with set_mode off, since the set walk it may have described was closed
    // on the line above.
    saved.set_mode = false;
    member = saved;
    return l;
}

// The elements of the model that hold the point. The element search projects a
// point that lies outside a shell onto it, so each element it names is asked once
// more on its own, and kept only when the point is not outside it; with none, the
// forced search gives the closest element.
Location search(std::string_view label, double tolerance, std::span<const double> point) {
    Location l = locate(label, tolerance, point, 0, 0, 0);
    std::vector<std::int32_t> kept;
    for (std::int32_t external : l.found) {
        std::int32_t ext = 0, internal = 0, type = 0, cls = 0, nodes = 0, dim = 0, checks = 0, st = 0;
        // The single-element search needs the internal number. An element that TVELCH does not
        // pass with status 0 is dropped from the list.
        TVELCH(external, ext, internal, type, cls, nodes, dim, checks, st);
        if (st != 0) continue;
        const Location one = locate(label, tolerance, point, internal, 1, 0);
        if (one.outside == 0 && one.diverged == 0 && !one.found.empty()) kept.push_back(external);
    }
    l.found = kept;
    if (l.found.empty()) {
        // Just the closest-element data is taken over and found stays empty, so the caller still
        // sees that no element holds the point and can name the nearest one.
        const Location forced = locate(label, tolerance, point, 0, 0, -2);
        l.best = forced.best;
    }
    return l;
}

struct NodeRecord {
    std::int32_t internal = 0;
    std::array<double, 3> xyz{};
};
// The node of that external number (the joints of the model directory).
bool find_node(std::int32_t external, NodeRecord& node) {
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) return false;
    const Field nam = field("JNT.NAM"), in = field("JNT.INT"), xyz = field("JNT.XYZ");
    if (!nam.exists()) return false;
    std::int32_t pos = 0, record = -1;
    RQFNDC(nam.table, nam.id, element_name(external), pos, record);
    if (record <= 0) return false;
    // Elements list their nodes by internal number, so this is the value that has_node compares,
    // not the number the user typed.
    node.internal = integer_of(in, record);
    const std::vector<float> c = reals_of(xyz, record);
    // The coordinates are stored in single precision and widened here; a component that the record
    // lacks stays 0.
    for (std::size_t k = 0; k < 3 && k < c.size(); ++k) node.xyz[k] = c[k];
    return true;
}

std::int32_t element_count(std::int32_t& status) {
    std::array<std::int32_t, 6> ranges{};
    std::int32_t count = 0, nref = 0;
    status = 0;
    GNRC73("GELMNT1", count, ranges, nref, status);
    // The larger of the two figures is used as the upper limit of the loop in TVHPNT, which also
    // stops at the first record it cannot read.
    return std::max(ranges[0], count);
}

bool has_node(const fatigue::detail::ElementRecord& e, std::int32_t node) {
    // Bounded by the fixed array as well as by the element's own count, so a count larger than the
    // array is not followed past its end.
    for (std::int32_t k = 0; k < e.nodes && k < fatigue::detail::kMaxElementNodes; ++k)
        if (e.node[static_cast<std::size_t>(k)] == node) return true;
    return false;
}

std::string list_of(const std::vector<std::int32_t>& numbers) {
    // The numbers 12 and 15 give "    Element: 12 15".
    std::string s = "    Element:";
    for (std::int32_t n : numbers) {
        s += ' ';
        s += std::to_string(n);
    }
    return s;
}

}  // namespace
}  // namespace fatigue_commands

void TVHPNT(std::string_view POINT, std::string_view ALTERNATIVE, std::int32_t& NODE, std::int32_t SURFACE,
            std::string_view SHAPE, std::span<char> ELEMENT_TEXT, std::int32_t& ELEMENT, std::int32_t& INTERNAL,
            std::span<double, 3> XYZ, std::span<double, 4> NATURAL, std::int32_t& ERROR) {
    using namespace fatigue_commands;
    // ERROR stays 0 only when a point has been accepted. A search that finds candidates still ends
    // with 1: ELEMENT may then carry a suggestion, but the user has to enter it and try again.
    ERROR = 0;
    NODE = -1;
    ELEMENT = 0;
    std::fill(XYZ.begin(), XYZ.end(), 0.0);
    // Is 1 while the element entered can be used. It drops to 0 for a zero, unknown or unsupported
    // element and for a node that is not on it, and then a search over the model takes the place
    // of the single-element check.
    std::int32_t given = 1;
    std::string ref(72, ' ');
    HXGETC("COORD REF SYSTEM", ref);
    const std::string reference = trimmed(ref);
    // Coordinates are typed and printed in the top level system in this case, while XYZ is kept in
    // the system of the model. Typed coordinates pass through t once, and report_system applies
    // the inverse to what is printed.
    const bool highest = reference == "HIGHEST-SUPERELEMENT";
    build_transformation();
    auto report_system = [&](std::span<const double> p) {
        if (!highest) return std::array<double, 3>{p[0], p[1], p[2]};
        return transform_point(transformation().inverse, p);
    };

    const std::string point_id = trimmed(POINT);
    const PointKind& kind = kind_of(point_id);
    const bool aux = point_id == "Id-aux";
    const std::string alternative = trimmed(ALTERNATIVE);
    const std::string shape = trimmed(SHAPE);
    const std::string suffix(kind.suffix);
    MSGPUT("  ");
    MSGPUT(kind.heading);
    MSGUSE(0);

    // Both readers report a failed field, leave its status in ERROR and return false, on which the
    // callers return at once.
    auto read_int = [&](const std::string& key, std::string_view item, std::int32_t& value) {
        std::int32_t st = 0;
        XSGINT(key, value, st);
        if (st != 0) {
            TVStatusMessage("XSGINT", "TVHPNT", item, st);
            ERROR = st;
        }
        return st == 0;
    };
    auto read_dbl = [&](const std::string& key, double& value) {
        std::int32_t st = 0;
        XSGDBL(key, value, st);
        if (st != 0) {
            TVStatusMessage("XSGDBL", "TVHPNT", key, st);
            ERROR = st;
        }
        return st == 0;
    };

    // Reading.
    std::array<double, 4> input{};
    // The auxiliary point belongs to no element of its own, so it has no element field, and the
    // steps that need an element skip it.
    if (!aux) {
        const std::string field_name = alternative == "Node" ? "Elno" : alternative == "Coordinates" ? "Elco" : "EleN";
        if (!read_int(field_name + suffix, "Element" + suffix, ELEMENT)) return;
    }
    if (alternative == "Node") {
        if (!read_int("Nodn" + suffix, "Node" + suffix, NODE)) return;
    } else if (alternative == "Coordinates") {
        for (std::size_t k = 0; k < 3; ++k) {
            double v = 0.0;
            // Picks one letter of "XYZ" for the key: with k = 1 and the hot spot this reads
            // "Y-hot".
            if (!read_dbl(std::string(1, "XYZ"[k]) + suffix, v)) return;
            XYZ[k] = v;
        }
    } else {
        const std::array<std::string, 3> keys =
            shape == "Triang"  ? std::array<std::string, 3>{"A1" + suffix, "A2" + suffix, "Zeta " + suffix}
            : shape == "Tetra" ? std::array<std::string, 3>{"V1" + suffix, "V2" + suffix, "V3" + suffix}
                               : std::array<std::string, 3>{"Xi" + suffix, "Eta" + suffix, "Zeta" + suffix};
        for (std::size_t k = 0; k < 3; ++k)
            if (!read_dbl(keys[k], input[k])) return;
        // Two area coordinates and Zeta are read, and the third follows from their sum being 1.
        // Zeta must move to index 3 before index 2 is overwritten: 0.2, 0.3 and Zeta 0.1 become
        // {0.2, 0.3, 0.5, 0.1}. This order differs from that of NATURAL, which has the thickness
        // coordinate at index 2.
        if (shape == "Triang") {
            input[3] = input[2];
            input[2] = 1.0 - input[0] - input[1];
        } else if (shape == "Tetra") {
            // The fourth volume coordinate completes the sum to 1: 0.1, 0.2 and 0.3 give 0.4.
            input[3] = 1.0 - input[0] - input[1] - input[2];
        }
    }

    // Input report.
    if (SURFACE == -1) {
        if (alternative == "Node") {
            MSGPUT("Node number =");
            MSGINT(1, NODE);
            if (!aux) {
                MSGADD(0, ", Element number =");
                MSGINT(1, ELEMENT);
            }
        } else if (alternative == "Coordinates") {
            MSGPUT(aux ? "Input point: Coordinates (IP)." : "Input point: Coordinates (IP), element (IE)");
            value_line("IP: X,Y,Z coord =", {XYZ[0], XYZ[1], XYZ[2]});
            if (!aux) {
                MSGPUT("IE: Element no. =");
                MSGINT(2, ELEMENT);
            }
        } else {
            MSGPUT("Input point: Neutral Element coordinates");
            MSGADD(1, "(IP), element (IE)");
            MSGADD(0, shape == "Triang" ? ", Li=Ai/A:" : shape == "Tetra" ? ", Li=Vi/V:" : ":");
            if (shape == "Triang") value_line("IP: L1,L2,L3,Ze =", {input[0], input[1], input[2], input[3]});
            else if (shape == "Tetra") value_line("IP: L1,L2,L3,L4 =", {input[0], input[1], input[2], input[3]});
            else value_line("IP: Xi,Eta,Zeta =", {input[0], input[1], input[2]});
            MSGPUT("IE: Element no. =");
            MSGINT(2, ELEMENT);
        }
        MSGUSE(0);
    }

    // Element check.
    std::int32_t type = 0;
    std::string kept_shape;
    if (!aux) {
        // Processing goes on after the message, so that the node and point paths can still tell
        // the user which elements would fit.
        if (ELEMENT == 0) {
            MSGPUT("!!! Zero is given as element number.");
            MSGADD(1, "Elements containing the point is");
            MSGPUT("    searched for by TARVIK.");
            MSGUSE(0);
            ERROR = 1;
            given = 0;
        } else {
            std::int32_t ext = 0, internal = 0, cls = 0, nodes = 0, dim = 0, checks = 0, st = 0;
            TVELCH(ELEMENT, ext, internal, type, cls, nodes, dim, checks, st);
            // An element that TVELCH marks with kElchNotFatigue is accepted too, as long as its
            // type has a hot spot shape. INTERNAL is set here alone, so it may be used only while
            // given is 1.
            if ((st == 0 || st == kElchNotFatigue) && !hotspot_shape(type).empty()) {
                INTERNAL = internal;
                kept_shape = hotspot_shape(type);
            } else {
                MSGPUT("!!! Element");
                MSGINT(1, ELEMENT);
                MSGADD(1, "is not in the model or is not a");
                MSGADD(1, "TARVIK element.");
                if (alternative == "Node") {
                    MSGPUT("    Elements containing node");
                    MSGINT(1, NODE);
                    MSGADD(1, "is searched for by TARVIK.");
                } else if (alternative == "Coordinates") {
                    MSGPUT("    Elements containing the point is");
                    MSGADD(1, "searched for by TARVIK.");
                }
                MSGUSE(0);
                ERROR = 1;
                given = 0;
            }
        }
    }

    const double tolerance = static_cast<double>(kTolerance);
    if (alternative == "Element Coordinates") {
        // Limits are widened by 0.001: area and volume coordinates may run from -0.001 to 1.001,
        // the others from -1.001 to 1.001. A point typed on an edge is thus not refused for
        // rounding.
        const double lo0 = -tolerance, hi1 = 1.0 + tolerance;
        auto unit = [&](double v) { return v >= lo0 && v <= hi1; };
        auto sym = [&](double v) { return std::fabs(v) <= hi1; };
        bool ok = true;
        // The derived coordinate is tested along with the typed ones, which enforces the limit on
        // the sum: L1 = 0.7 and L2 = 0.5 are both in range, but L3 = -0.2 is refused.
        if (shape == "Triang") ok = unit(input[0]) && unit(input[1]) && unit(input[2]) && sym(input[3]);
        else if (shape == "Tetra") ok = unit(input[0]) && unit(input[1]) && unit(input[2]) && unit(input[3]);
        else ok = sym(input[0]) && sym(input[1]) && sym(input[2]);
        if (!ok) {
            if (point_id == "Id-hot") MSGPUT("!!! Input error for hotspot:");
            else if (point_id == "Id-t/2") MSGPUT(shape == "Tetra" ? "!! Input error for interpolation point t/2:"
                                                                   : "!!! Input error for interpolation point t/2:");
            else MSGPUT("!!! Input error for interpolation point 3t/2:");
            if (shape == "Triang") {
                MSGPUT("Element coordinates are out of range. L1, L2 must be >= 0, <= 1, and L1 + L2 must be <= 1. "
                       "Zeta must be >= -1, <= 1.");
                value_line("Input values:    ", {input[0], input[1], input[2], input[3]});
            } else if (shape == "Tetra") {
                MSGPUT("    Element coordinates out of range. L1, L2, L3 must be >= 0, <= 1, and");
                MSGPUT("    L1 + L2 + L3 must be <= 1.");
                value_line("    Input data:  ", {input[0], input[1], input[2], input[3]});
            } else {
                MSGPUT("    Element coordinates out of range. Xi, Eta, Zeta must be >= -1, <= 1.");
                value_line("    Input data:  ", {input[0], input[1], input[2]});
            }
            MSGUSE(0);
            ERROR = 1;
            return;
        }
        // Comes after the range check, so the user hears of both mistakes at once. Natural
        // coordinates have no meaning without an element, hence there is nothing to search for.
        if (given == 0) return;
        std::array<double, 3> mapped{};
        std::int32_t st = 0;
        // From here on the point is handled by its XYZ position, and the point path below iterates
        // back from it to NATURAL.
        TVHXYZ(INTERNAL, input, mapped, st);
        if (st != 0) ERROR = st;
        std::copy(mapped.begin(), mapped.end(), XYZ.begin());
        if (SURFACE == -1) {
            MSGPUT("    Calculated XYZ coordinates of point");
            if (highest) MSGADD(1, "(in top level system):");
            else if (reference == "CURRENT-SUPERELEMENT") MSGADD(1, "(in 1. level system):");
            const auto r = report_system(XYZ);
            value_line("    X,Y,Z coord =", {r[0], r[1], r[2]});
            MSGUSE(0);
        }
    }

    const std::string label = point_id;
    if (alternative == "Node") {
        // The node path.
        NodeRecord node;
        if (!find_node(NODE, node)) {
            MSGPUT("!!! Node");
            MSGINT(1, NODE);
            MSGADD(1, "is not contained in the model.");
            MSGUSE(0);
            ERROR = 1;
            return;
        }
        if (!aux) {
            if (given == 1) {
                fatigue::detail::ElementRecord e;
                const std::int32_t st = fatigue::detail::read_element(INTERNAL, e);
                if (st != 0) {
                    TVStatusMessage("GRES73", "TVHPNT", "GELMNT1", st);
                    ERROR = st;
                    return;
                }
                // A node of another element is not refused outright: given drops to 0 and the next
                // block looks for the elements that do have it.
                if (!has_node(e, node.internal)) {
                    MSGPUT("!!! Node");
                    MSGINT(1, NODE);
                    MSGADD(1, "is not a node of element");
                    MSGINT(1, ELEMENT);
                    MSGADD(0, ".");
                    MSGPUT("    Elements containing the node is searched");
                    MSGADD(1, "for by TARVIK.");
                    MSGUSE(0);
                    ERROR = 1;
                    given = 0;
                }
            }
            // This block returns in every case, so the code after it can rely on an element that
            // contains the node.
            if (given == 0) {
                std::int32_t st = 0;
                const std::int32_t n = element_count(st);
                std::vector<std::int32_t> found;
                for (std::int32_t i = 1; st == 0 && i <= n; ++i) {
                    fatigue::detail::ElementRecord e;
                    if (fatigue::detail::read_element(i, e) != 0) break;
                    // Elements without a hot spot shape are passed over even when they hold the
                    // node, since the user could not enter them.
                    if (!hotspot_shape(e.type).empty() && has_node(e, node.internal)) found.push_back(e.external);
                }
                if (found.empty()) {
                    MSGPUT("!!! No TARVIK elements are connected to");
                    MSGADD(1, "node");
                    MSGINT(1, NODE);
                } else if (found.size() == 1) {
                    // A single match is passed back in ELEMENT as a suggestion; with several
                    // matches ELEMENT keeps the number that was typed.
                    ELEMENT = found.front();
                    MSGPUT("!!! Element");
                    MSGINT(1, ELEMENT);
                    MSGADD(1, "contains node");
                    MSGINT(1, NODE);
                    MSGADD(0, ". Enter element and re-enter input.");
                } else {
                    MSGPUT("!!!");
                    MSGINT(1, static_cast<std::int32_t>(found.size()));
                    MSGADD(1, "TARVIK elements contain node");
                    MSGINT(1, NODE);
                    MSGADD(0, ".");
                    MSGPUT("Select one of the elements below and");
                    MSGADD(1, "re-enter input.");
                    MSGPUT(list_of(found));
                }
                MSGUSE(0);
                ERROR = 1;
                return;
            }
        }
        std::copy(node.xyz.begin(), node.xyz.end(), XYZ.begin());
        if (SURFACE == -1) {
            Location l;
            if (!aux) {
                // The node's position is known, but its natural coordinates are not, so they are
                // found by a search confined to the element.
                l = locate(label, tolerance, XYZ, INTERNAL, 1, -1);
                std::copy(l.natural.begin(), l.natural.end(), NATURAL.begin());
            }
            MSGPUT("    Coordinates of node");
            MSGADD(1, highest ? "(XYZ in top level system" : "(XYZ in 1. level system");
            MSGADD(0, aux || kept_shape == "Quadri" ? "):" : kept_shape == "Triang" ? ", Li=Ai/A):" : ", Li=Vi/V):");
            const auto r = report_system(XYZ);
            value_line("    X,Y,Z coord =", {r[0], r[1], r[2]});
            if (!aux) {
                MSGPUT("Neutral element coordinates calcutaed by");
                MSGADD(1, " iterations:");
                natural_line("    ", type, l.raw);
            }
            MSGUSE(0);
        } else if (SURFACE >= 1 && !aux) {
            const Location l = locate(label, tolerance, XYZ, INTERNAL, 1, SURFACE);
            // Position and natural coordinates are replaced together, so that both describe the
            // moved point.
            std::copy(l.projected.begin(), l.projected.end(), XYZ.begin());
            std::copy(l.natural.begin(), l.natural.end(), NATURAL.begin());
            MSGPUT("  ");
            MSGPUT(kind.heading);
            MSGADD(1, "is moved to surface");
            MSGINT(1, SURFACE);
            MSGADD(1, "of element");
            MSGINT(1, l.found.empty() ? ELEMENT : l.found.front());
            MSGPUT("XYZ and neutral element coordinates");
            MSGADD(1, "of the moved point, MP:");
            const auto r = report_system(XYZ);
            value_line("MP: X,Y,Z coord =", {r[0], r[1], r[2]});
            natural_line("MP: ", type, NATURAL);
            MSGUSE(0);
        }
    } else if (alternative == "Coordinates" && highest) {
        // Done before the return for the auxiliary point, because its typed coordinates need the
        // same conversion as the others.
        const auto c = transform_point(transformation().t, XYZ);
        std::copy(c.begin(), c.end(), XYZ.begin());
    }

    if (aux) return;
    if (alternative != "Node") {
        // The point path.
        if (alternative == "Element Coordinates" && given == 0) return;
        // With a usable element, that element alone is asked and SURFACE goes along as the control
        // value. Otherwise every member is searched, and the outcome is a message rather than an
        // accepted point.
        const Location l = given == 1 ? locate(label, tolerance, XYZ, INTERNAL, 1, SURFACE)
                                      : search(label, tolerance, XYZ);
        const std::int32_t count = static_cast<std::int32_t>(l.found.size());
        const auto ip = report_system(XYZ);
        // Converted once for printing; XYZ itself stays in the model's system.
        const auto ep = report_system(l.projected);
        if (given == 1) {
            // Tested before outside, because coordinates from an iteration that did not converge
            // say nothing about where the point lies.
            if (l.diverged != 0) {
                MSGPUT("!!! Convergence is not obtained when iterating for normalized coordinates");
                MSGPUT("    of the point. The point may be too far outside the input element.");
                MSGPUT("    Input must be corrected");
                MSGUSE(0);
                ERROR = 1;
                return;
            }
            // A point outside the element is refused unless a surface was asked for; with SURFACE
            // 1 or higher it is moved there instead.
            if (l.outside != 0 && SURFACE < 1) {
                MSGPUT("!!! Input point is outside input element. Input must be corrected. Below");
                MSGPUT("    is printed XYZ and neutral element coordinates of input point (IP)");
                MSGPUT("    and the point at element surface (EP) closest to the input point.");
                value_line("IP: X,Y,Z coord =", {ip[0], ip[1], ip[2]});
                natural_line("IP: ", type, l.raw);
                value_line("EP: X,Y,Z coord =", {ep[0], ep[1], ep[2]});
                natural_line("EP: ", type, l.natural);
                MSGUSE(0);
                ERROR = 1;
                return;
            }
            std::copy(l.natural.begin(), l.natural.end(), NATURAL.begin());
            if (SURFACE == -1 && alternative == "Coordinates") {
                MSGPUT("    Iterated values: Neutral element and");
                MSGADD(1, "XYZ coordinates");
                MSGADD(0, kept_shape == "Triang" ? ", Li=Ai/A:" : kept_shape == "Tetra" ? ", Li=Vi/V:" : ":");
                natural_line("    ", type, l.raw);
                value_line("    X,Y,Z coord =", {ep[0], ep[1], ep[2]});
                MSGUSE(0);
            } else if (SURFACE >= 1) {
                // The moved point replaces the input, and the values printed below come from the
                // same projected position.
                std::copy(l.projected.begin(), l.projected.end(), XYZ.begin());
                MSGPUT("  ");
                MSGPUT("!!!");
                MSGADD(1, kind.heading);
                MSGADD(1, "is moved to surface");
                MSGINT(1, SURFACE);
                MSGADD(1, "of element");
                MSGINT(1, l.found.empty() ? ELEMENT : l.found.front());
                MSGPUT("    Iterated values of moved point:");
                MSGADD(1, "Neutral element and XYZ coordinates");
                natural_line("    ", type, NATURAL, true);
                value_line("    X,Y,Z coord =", {ep[0], ep[1], ep[2]});
                MSGUSE(0);
            }
        } else {
            if (count == 0) {
                // The element number is held among doubles, so it is rounded and not cut:
                // 14.9999999 still gives 15.
                const std::int32_t closest = static_cast<std::int32_t>(std::lround(l.best[0]));
                const auto cp = report_system(std::span<const double>(l.best.data() + 2, 3));
                MSGPUT("!!! No TARVIK elements contain the input point. Input must be corrected.");
                MSGPUT("    Below is printed 1) closest element (CE) to the point, 2) distance");
                MSGPUT("    (DP) to the point, 3) XYZ and neutral element coordinates of a) input");
                MSGPUT("    point IP and b) element point EP (closest to the input point).");
                MSGPUT("CE: Element no. =");
                MSGINT(1, closest);
                MSGPUT("DP: Distance    = " + trimmed(number_text(l.best[1])));
                MSGADD(1, "(point IP - point EP in global units).");
                value_line("IP: X,Y,Z coord =", {ip[0], ip[1], ip[2]});
                value_line("EP: X,Y,Z coord =", {cp[0], cp[1], cp[2]});
                const std::int32_t best_type = static_cast<std::int32_t>(std::lround(l.best[13]));
                natural_line("IP: ", best_type, std::span<const double>(l.best.data() + 9, 4));
                natural_line("EP: ", best_type, std::span<const double>(l.best.data() + 5, 4));
            } else if (count == 1) {
                // Filled in as a suggestion; with several matches the first one is taken and the
                // full list is printed. ERROR 1 below still forces a new entry.
                ELEMENT = l.found.front();
                MSGPUT("!!! Element");
                MSGINT(1, ELEMENT);
                MSGADD(1, "contains the point. Enter element and re-enter input.");
            } else {
                ELEMENT = l.found.front();
                MSGPUT("!!!");
                MSGINT(1, count);
                MSGADD(1, "TARVIK elements contain the point.");
                MSGPUT("    Select one of the elements below and re-enter input.");
                MSGPUT(list_of(l.found));
            }
            MSGUSE(0);
            ERROR = 1;
            return;
        }
    }
    // The element text is renewed for an accepted point only, so a failure leaves the caller's
    // text as it was.
    if (ERROR == 0) {
        std::fill(ELEMENT_TEXT.begin(), ELEMENT_TEXT.end(), ' ');
        QVRADJ(ELEMENT, ELEMENT_TEXT.first(std::min<std::size_t>(8, ELEMENT_TEXT.size())), 8);
    }
}

void TVHELD(std::int32_t ELEMENT, std::int32_t INTERNAL, std::span<const double, 3> AUX, std::int32_t& SURFACE,
            std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    fatigue::detail::ElementRecord e;
    // Read first because the element's class and type decide how the natural coordinates are
    // interpreted below.
    const std::int32_t st = fatigue::detail::read_element(INTERNAL, e);
    if (st != 0) {
        MSGPUT("ERROR: Could not find element definition");
        MSGPUT("       Element no.:");
        MSGINT(1, ELEMENT);
        MSGADD(1, "Status:");
        MSGINT(1, st);
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    const double e4 = static_cast<double>(1.0e-4f);
    // The start value also serves as the control value of the search, which is forced so that a
    // point outside the element gives coordinates too. It remains in SURFACE when no branch below
    // fits the element type.
    SURFACE = -2;
    const Location l = locate("Id-aux", e4, AUX, INTERNAL, 1, SURFACE);
    const auto& n = l.natural;
    if (e.type_class == 2) {
        const double zeta = n[2];
        // Shells are judged by thickness alone: a zeta of 0.00005 counts as the middle surface and
        // gives 0, while 0.3 gives 2 and -0.3 gives 1.
        SURFACE = std::fabs(zeta) < e4 ? 0 : zeta > 0 ? 2 : 1;
    } else if (e.type == 20 || e.type == 21) {
        const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
        std::size_t axis = 0;
        // The coordinate with the largest magnitude points to the face. On a tie the third axis
        // wins over the other two and the second over the first.
        if (az >= std::max(ax, ay)) axis = 2;
        else if (ay >= ax) axis = 1;
        const bool positive = n[axis] > 0;
        static constexpr std::array<std::array<std::int32_t, 6>, 2> kFaces{{{1, 2, 3, 4, 5, 6}, {3, 5, 4, 2, 6, 1}}};
        // Each row lists the negative and then the positive face of the three axes. For {0.2,
        // -0.9, 0.5} the axis is 1 and the side negative, so index 2 gives face 3 for type 20 and
        // face 4 for type 21.
        SURFACE = kFaces[e.type == 20 ? 0 : 1][axis * 2 + (positive ? 1 : 0)];
    } else if (e.type == 30 || e.type == 32) {
        // The search delivers triangles with zeta at index 2 and L3 at index 3, so the last two
        // are taken in that order.
        const double L1 = n[0], L2 = n[1], zeta = n[2], L3 = n[3];
        if (l.outside == 0) {
            // A point within the element is assigned to one of the two end faces by the sign of
            // zeta, and one near the middle counts as 5.
            SURFACE = zeta < -e4 ? 4 : 5;
        } else if (L1 > -e4 && L2 > -e4 && L3 > -e4) {
            if (zeta < -e4) SURFACE = 4;
            else if (zeta > e4) SURFACE = 5;
            else if (L1 == L2 && L2 == L3) SURFACE = 0;
            else SURFACE = L1 <= L2 && L1 <= L3 ? 1 : L2 <= L3 ? 2 : 3;
        } else if (L3 > e4 && std::fabs(L1) < e4 && L2 == -e4) {
            SURFACE = zeta > 0 ? 512 : 412;
        } else if (L1 < e4 && L2 > e4 && L3 > e4) {
            SURFACE = zeta > 0 ? 51 : 41;
        } else if (L2 < e4 && L1 > e4 && L3 > e4) {
            SURFACE = zeta > 0 ? 52 : 42;
        } else if (L3 < e4 && L1 > e4 && L2 > e4) {
            SURFACE = zeta > 0 ? 53 : 43;
        } else {
            SURFACE = 0;
        }
    } else if (e.type == 31 || e.type == 33) {
        // Tetrahedra get no surface from the auxiliary point.
        SURFACE = 0;
    }
}
