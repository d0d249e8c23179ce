// interface/model_generator.cpp
//
// The model generator: the layout of the blocks, their nodes, elements and stress
// points computed from grid indices (nothing of the model is kept while a file is
// written), the result cases, the stresses, and the cards of the formatted file.
#include "interface/model_generator.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <string_view>

#include "femdb/layer_internal.hpp"
#include "interface/card_writer.hpp"
#include "interface/file_replacement.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"

namespace interface {
namespace {

// A small deterministic generator (splitmix64), the same on every machine.
class Random {
public:
    // Equal seeds give equal sequences. write_cards and generate_model each start a generator from
    // the options' seed, which is how the written stresses and the model in memory agree.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The state moves by one constant per call and the result is a mixed copy of it, so a
        // value depends on the seed and the number of earlier calls alone. One draw more or fewer
        // shifts every later value. The unsigned arithmetic wraps on overflow, which the method
        // relies on.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi).
    double uniform(double lo, double hi) {
        // The shift leaves 53 bits, as many as a double holds exactly, and the last factor is
        // 2^-53, giving a fraction in [0, 1). With lo = -50 and hi = 50 a fraction of 0.5 gives 0.
        return lo + (hi - lo) * static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::uint64_t state_;
};

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// Bilinear map of natural coordinates (xi, eta in -1..1) over four corners.
Point3 bilinear(const Point3 c[4], double xi, double eta) {
    // Corners run counterclockwise from (-1, -1) and the four weights sum to 1. At xi = eta = 0
    // each is 0.25; at (-1, -1) the first is 1 and the others are 0, so a corner maps onto itself.
    const double n[4] = {0.25 * (1 - xi) * (1 - eta), 0.25 * (1 + xi) * (1 - eta), 0.25 * (1 + xi) * (1 + eta),
                         0.25 * (1 - xi) * (1 + eta)};
    Point3 p;
    for (int k = 0; k < 4; ++k) {
        p.x += n[k] * c[k].x;
        p.y += n[k] * c[k].y;
        p.z += n[k] * c[k].z;
    }
    return p;
}

// The element types as plain integers, so that they can stand beside kBeamElementType in
// Block::type, serve as case labels and go into the cards as numbers.
constexpr std::int32_t kShell4 = static_cast<std::int32_t>(ModelElement::kShell4);
constexpr std::int32_t kShell8 = static_cast<std::int32_t>(ModelElement::kShell8);
constexpr std::int32_t kTriangle = static_cast<std::int32_t>(ModelElement::kTriangle);
constexpr std::int32_t kSolid8 = static_cast<std::int32_t>(ModelElement::kSolid8);
constexpr std::int32_t kTetra4 = static_cast<std::int32_t>(ModelElement::kTetra4);
constexpr std::int32_t kLayered8 = static_cast<std::int32_t>(ModelElement::kLayered8);
constexpr std::int32_t kPrism6 = static_cast<std::int32_t>(ModelElement::kPrism6);
constexpr std::int32_t kPrism15 = static_cast<std::int32_t>(ModelElement::kPrism15);
constexpr std::int32_t kShell6 = static_cast<std::int32_t>(ModelElement::kShell6);

bool is_prism(std::int32_t type) { return type == kPrism6 || type == kPrism15; }
// Decides several things at once: a solid's depth is ten times the thickness, it has six stress
// components instead of three, and it takes no part in the per-element and per-node thickness
// modes.
bool is_solid(std::int32_t type) { return type == kSolid8 || type == kTetra4 || is_prism(type); }
bool is_shell(std::int32_t type) { return type == kShell4 || type == kShell8 || type == kTriangle || type == kShell6; }
// These types have nodes at the corners and mid-sides of a cell but none at its centre, so the
// node count, node_id and for_each_node must leave out the same sites.
bool half_grid(std::int32_t type) { return type == kShell8 || type == kLayered8; }
// Every node of the half-step grid, cell centres included (6-node triangles).
bool full_grid(std::int32_t type) { return type == kShell6; }
// Beams and layered shells get no stress points; their definition number stays 0, and the loops
// that write RDPOINTS and RVSTRESS pass over them because their point count is 0.
bool has_stresses(std::int32_t type) { return type != kBeamElementType && type != kLayered8; }

std::vector<std::int32_t> codes_of(std::int32_t type) {
    if (is_solid(type)) return {1, 2, 3, 4, 5, 6};
    return {1, 2, 4};
}
// Must equal codes_of(type).size(). definition_of finds a definition by this count alone, so two
// code lists of the same length but different content could not be told apart.
std::size_t code_count(std::int32_t type) { return is_solid(type) ? 6 : 3; }


// Exact in a single-precision word: every number of the file is stored as one.
constexpr std::int64_t kExactLimit = std::int64_t{1} << 24;

// One block: the elements of one type on one grid, or the line of beams.
struct Block {
    // A block's nodes are numbered node_base + 1 to node_base + nodes and its elements likewise
    // from element_base, so a number can be computed from grid indices without a table.
    std::int32_t type = 0;
    double x0 = 0;                  // x of its lower-left corner
    std::int32_t node_base = 0;     // internal numbers of its nodes follow this one
    std::int32_t nodes = 0;
    std::int32_t element_base = 0;  // internal numbers of its elements follow this one
    std::int32_t elements = 0;
};

// Where a node sits in its block (grid indices; half steps for the 8-node shells).
struct NodeSite {
    // Points into the layout's block list, so a site is usable while that Layout exists. Callers
    // compare this pointer with first_block() to recognise the first block.
    const Block* block = nullptr;
    std::int32_t i = 0, j = 0, l = 0;
};

// The blocks of a model and the numbers, coordinates and stress points of their
// nodes and elements, all computed from grid indices.
class Layout {
public:
    // The options are held by reference, not copied, so they must outlive the layout and stay
    // unchanged. One pass over the element types lays the blocks side by side along x, a second
    // collects the stress definitions.
    explicit Layout(const ModelOptions& options) : o(options) {
        double x0 = 0.0;
        std::int64_t node_count = 0, element_count = 0;
        auto add = [&](std::int32_t type, double at, std::int64_t nodes, std::int64_t elements) {
            Block b;
            b.type = type;
            b.x0 = at;
            // Clamping comes before the narrowing to 32 bits, so an oversized model still gives
            // representable bases. The 64-bit totals are left unclamped, and check_options
            // compares those with the limit.
            b.node_base = static_cast<std::int32_t>(std::min(node_count, kExactLimit));
            b.element_base = static_cast<std::int32_t>(std::min(element_count, kExactLimit));
            b.nodes = static_cast<std::int32_t>(std::min(nodes, kExactLimit));
            b.elements = static_cast<std::int32_t>(std::min(elements, kExactLimit));
            node_count += nodes;
            element_count += elements;
            blocks.push_back(b);
        };
        // Widened first, so that the products below are formed in 64 bits and not in 32.
        const std::int64_t nx = o.nx, ny = o.ny;
        for (ModelElement kind : o.element_types) {
            const auto type = static_cast<std::int32_t>(kind);
            // Counts for the plain corner grid, adjusted by type below. With nx = 2 and ny = 1
            // there are 6 nodes and 2 cells; the 8-node shells get 5 x 3 - 2 = 13 nodes, the
            // 6-node triangles 15, the bricks 12. Each count must match what for_each_node and
            // for_each_element produce, or the next block's numbers overlap or leave holes.
            std::int64_t nodes = (nx + 1) * (ny + 1), elements = nx * ny;
            if (half_grid(type)) nodes = (2 * nx + 1) * (2 * ny + 1) - nx * ny;
            if (full_grid(type)) nodes = (2 * nx + 1) * (2 * ny + 1);
            if (is_solid(type)) nodes *= 2;
            if (type == kTriangle || type == kShell6 || is_prism(type)) elements *= 2;
            // Six tetrahedra fill the brick of each cell, the same six that the loop over t
            // generates in for_each_element.
            if (type == kTetra4) elements *= 6;
            // The 15-node prisms: every half step in the plane, on three levels.
            if (type == kPrism15) nodes = (2 * nx + 1) * (2 * ny + 1) * 3;
            // The 15-node prism count just above is assigned, not scaled, so it replaces the
            // doubled value that is_solid gave; moving it before that doubling would yield twice
            // too many nodes.
            add(type, x0, nodes, elements);
            // Leaves a gap of two element sizes between neighbouring blocks. With nx = 4 and size
            // 1 the blocks start at 0, 6, 12 and so on, so no two share a node position.
            x0 += o.element_size * (o.nx + 2);
        }
        // Added last, so the beams take the highest node and element numbers. A line of n beams
        // has n + 1 nodes.
        if (o.beams > 0) add(kBeamElementType, 0.0, std::int64_t{o.beams} + 1, o.beams);
        total_nodes = node_count;
        total_elements = element_count;
        // Takes back the gap that follows the last block: two blocks with nx = 4 and size 1 leave
        // x0 at 12 and an extent of 10, the right edge of the second. The lower bound keeps the
        // divisor in thickness_at positive.
        x_extent = std::max(x0 - 2.0 * o.element_size, o.element_size);
        y_extent = std::max(o.element_size * o.ny, o.element_size);
        for (const Block& b : blocks) {
            if (!has_stresses(b.type)) continue;
            // Blocks are visited in ascending element order, so the last assignment is the
            // highest. It stays 0 when no block has stresses, and write_cards then leaves out the
            // RDPOINTS and RVSTRESS pointers.
            last_stressed = b.element_base + b.elements;
            const std::vector<std::int32_t> codes = codes_of(b.type);
            bool known = false;
            for (const StressDefinition& d : definitions) known = known || d.codes == codes;
            // Types with the same component list share one definition. A 4-node shell, a brick and
            // an 8-node shell in that order give two definitions, 1 for the shells' codes and 2
            // for the brick's.
            if (!known) definitions.push_back(StressDefinition{static_cast<std::int32_t>(definitions.size()) + 1, codes});
        }
    }

    const ModelOptions& o;
    std::vector<Block> blocks;
    std::vector<StressDefinition> definitions;  // in order of first use
    std::int64_t total_nodes = 0, total_elements = 0;
    std::int32_t last_stressed = 0;             // highest element number with stress records
    double x_extent = 1.0, y_extent = 1.0;      // the plate's extent, for the node thicknesses

    // The narrowing relies on totals that fit 32 bits; check_options refuses options whose totals
    // reach 2^24.
    std::int32_t nodes() const { return static_cast<std::int32_t>(total_nodes); }
    std::int32_t elements() const { return static_cast<std::int32_t>(total_elements); }
    const Block* first_block() const { return blocks.empty() ? nullptr : &blocks.front(); }
    bool has_layered() const {
        for (const Block& b : blocks) {
            if (b.type == kLayered8) return true;
        }
        return false;
    }

    std::int32_t definition_of(std::int32_t type) const {
        if (!has_stresses(type)) return 0;
        for (const StressDefinition& d : definitions) {
            if (d.codes.size() == code_count(type)) return d.reference;
        }
        return 0;
    }

    // Internal number and position of a node of a block.
    std::int32_t node_id(const Block& b, std::int32_t i, std::int32_t j, std::int32_t l) const {
        // Indices are whole steps for types on the corner grid and half steps for those on the
        // finer grids, so callers must pass the units of the block's type. Numbers must rise by
        // one along the walk in for_each_node, since the cards depend on nodes arriving in
        // internal order.
        const std::int32_t nx = o.nx, ny = o.ny;
        if (b.type == kBeamElementType) return b.node_base + i + 1;
        // Levels of (2 ny + 1) rows with 2 nx + 1 nodes each; l runs over bottom, mid-height and
        // top. With nx = 2 and ny = 1 a level has 15 nodes, so the first node of level 1 is
        // node_base + 16.
        if (b.type == kPrism15) return b.node_base + (l * (2 * ny + 1) + j) * (2 * nx + 1) + i + 1;
        if (full_grid(b.type)) return b.node_base + j * (2 * nx + 1) + i + 1;
        if (half_grid(b.type)) {
            // Rows of 2 nx + 1 nodes (even j) and nx + 1 nodes (odd j, no element centres).
            const std::int32_t before = ((j + 1) / 2) * (2 * nx + 1) + (j / 2) * (nx + 1);
            // With nx = 2 the rows hold 5, 3, 5 nodes: at j = 2 eight nodes come before, so i = 0
            // gives node_base + 9. In an odd row i must be even, as i / 2 would give an odd i the
            // number of its left neighbour; i = 2 at j = 1 gives node_base + 7.
            return b.node_base + before + (j % 2 == 0 ? i : i / 2) + 1;
        }
        return b.node_base + (l * (ny + 1) + j) * (nx + 1) + i + 1;
    }
    Point3 node_position(const Block& b, std::int32_t i, std::int32_t j, std::int32_t l) const {
        const double h = o.element_size;
        // The beam line runs along x one element size below the plates, so its nodes never
        // coincide with those of the first block, which start at y = 0.
        if (b.type == kBeamElementType) return {h * i, -h, 0.0};
        if (half_grid(b.type) || full_grid(b.type)) return {b.x0 + 0.5 * h * i, 0.5 * h * j, 0.0};
        // Here l counts half depths, so level 1 is the mid-height and level 2 the top; for the
        // other solids l = 1 is already the top.
        if (b.type == kPrism15) return {b.x0 + 0.5 * h * i, 0.5 * h * j, 0.5 * l * depth_of(b.type)};
        return {b.x0 + h * i, h * j, l * depth_of(b.type)};
    }
    // The position as the file holds it (single precision).
    Point3 stored_position(const Block& b, std::int32_t i, std::int32_t j, std::int32_t l) const {
        // Stress points are derived from these rounded corners rather than the exact ones, so that
        // they agree with what a reader computes from the GCOORD cards.
        const Point3 p = node_position(b, i, j, l);
        return {f32(p.x), f32(p.y), f32(p.z)};
    }

    double depth_of(std::int32_t type) const { return is_solid(type) ? 10.0 * o.thickness : o.thickness; }

    // Thicknesses of the per-element and per-node modes.
    double element_thickness(std::int32_t internal) const {
        // Cycles through four factors, 1, 1.25, 1.5 and 1.75, by element number; element 5 is back
        // at 1. The number is the model-wide one, so a block need not begin with factor 1.
        return o.thickness * (1.0 + 0.25 * ((internal - 1) % 4));
    }
    double thickness_at(double x, double y) const {
        // Rises linearly from the nominal thickness at the origin to 1.75 times it at the far
        // corner of the plate. x is measured over the whole model, so the thickness goes on
        // growing from one block to the next.
        return o.thickness * (1.0 + 0.5 * x / x_extent + 0.25 * y / y_extent);
    }
    // The GELTH number after which the layer thicknesses are numbered.
    std::int32_t layer_thickness_base() const {
        // Thickness 1 is the nominal one. The per-element mode numbers its own 1 + element and the
        // per-node mode 1 + node, so the layers must start after the highest of these: 100
        // elements in per-element mode give a base of 101, and layer 1 uses number 102.
        switch (o.thickness_mode) {
            case ThicknessMode::kPerElement:
                return 1 + elements();
            case ThicknessMode::kPerNode:
                return 1 + nodes();
            case ThicknessMode::kUniform:
            default:
                return 1;
        }
    }

    // Calls f(node, site) for every node in internal order.
    template <typename F>
    void for_each_node(F&& f) const {
        // One record is refilled for every call, so a callback that wants to keep a node has to
        // copy it, as generate_model does.
        ModelNode n;
        auto put = [&](const Block& b, std::int32_t i, std::int32_t j, std::int32_t l) {
            const Point3 p = node_position(b, i, j, l);
            n.internal = node_id(b, i, j, l);
            n.external = n.internal + o.node_offset;
            n.x = static_cast<float>(p.x);
            n.y = static_cast<float>(p.y);
            n.z = static_cast<float>(p.z);
            f(static_cast<const ModelNode&>(n), NodeSite{&b, i, j, l});
        };
        // The loops nest with i fastest, then j, then l, the order that node_id encodes. Changing
        // either one alone breaks the rising internal numbers.
        for (const Block& b : blocks) {
            if (b.type == kBeamElementType) {
                for (std::int32_t i = 0; i <= o.beams; ++i) put(b, i, 0, 0);
            } else if (b.type == kPrism15) {
                for (std::int32_t l = 0; l < 3; ++l) {
                    for (std::int32_t j = 0; j <= 2 * o.ny; ++j) {
                        for (std::int32_t i = 0; i <= 2 * o.nx; ++i) put(b, i, j, l);
                    }
                }
            } else if (half_grid(b.type) || full_grid(b.type)) {
                for (std::int32_t j = 0; j <= 2 * o.ny; ++j) {
                    for (std::int32_t i = 0; i <= 2 * o.nx; ++i) {
                        // Cell centres have both indices odd and no number of their own in the
                        // 8-node grids; the 6-node triangles use them as the mid-side on their
                        // shared diagonal.
                        if (half_grid(b.type) && i % 2 == 1 && j % 2 == 1) continue;
                        put(b, i, j, 0);
                    }
                }
            } else {
                const std::int32_t layers = is_solid(b.type) ? 2 : 1;
                for (std::int32_t l = 0; l < layers; ++l) {
                    for (std::int32_t j = 0; j <= o.ny; ++j) {
                        for (std::int32_t i = 0; i <= o.nx; ++i) put(b, i, j, l);
                    }
                }
            }
        }
    }

    // Calls f(element) for every element in internal order; the element is reused.
    template <typename F>
    void for_each_element(F&& f) const {
        // Reused for every element like the node record; its vectors keep their storage, which
        // saves allocations on large models. A callback must copy what it wants to keep.
        ModelElementData e;
        std::int32_t next = 0;
        // Clears everything that a previous element may have left. The number must be set here,
        // before any stress points are made, because the thickness and the choice of stress-point
        // alternative depend on e.internal.
        auto start = [&](std::int32_t type) {
            e.internal = ++next;
            e.external = e.internal + o.element_offset;
            e.type = type;
            e.nodes.clear();
            e.grid.clear();
            e.grid_a = e.grid_b = e.grid_c = 0;
            e.points = 0;
            e.definition = definition_of(type);
            e.geono.clear();
            e.eccno = 0;
            e.alternative = 1;
        };
        // The references come after the nodes, since per-node thickness builds one reference for
        // each node already listed.
        auto finish = [&] {
            set_references(e);
            f(static_cast<const ModelElementData&>(e));
        };
        for (const Block& b : blocks) {
            // Numbering restarts from the block's base, so it agrees with node and set cards that
            // compute element numbers from element_base.
            next = b.element_base;
            // The beams are walked as a single row of cells, which lets the same two loops serve
            // them.
            const std::int32_t nx = b.type == kBeamElementType ? o.beams : o.nx;
            const std::int32_t ny = b.type == kBeamElementType ? 1 : o.ny;
            for (std::int32_t j = 0; j < ny; ++j) {
                for (std::int32_t i = 0; i < nx; ++i) {
                    switch (b.type) {
                        case kBeamElementType:
                            start(b.type);
                            e.nodes = {node_id(b, i, 0, 0), node_id(b, i + 1, 0, 0)};
                            finish();
                            break;
                        case kShell8:
                        case kLayered8: {
                            start(b.type);
                            const std::int32_t a = 2 * i, c = 2 * j;
                            // Walks round the cell from its lower-left corner, counterclockwise,
                            // corner and mid-side in turn. For the first cell the sites are (0,0),
                            // (1,0), (2,0), (2,1), (2,2), (1,2), (0,2), (0,1); the centre (1,1) is
                            // not among them and has no number.
                            const std::int32_t gi[8] = {a, a + 1, a + 2, a + 2, a + 2, a + 1, a, a};
                            const std::int32_t gj[8] = {c, c, c, c + 1, c + 2, c + 2, c + 2, c + 1};
                            for (int k = 0; k < 8; ++k) e.nodes.push_back(node_id(b, gi[k], gj[k], 0));
                            // A layered shell shares the nodes but gets no stress points, so its
                            // point count stays at the 0 that start() set.
                            if (b.type == kShell8) {
                                const Point3 corners[4] = {stored_position(b, a, c, 0), stored_position(b, a + 2, c, 0),
                                                           stored_position(b, a + 2, c + 2, 0),
                                                           stored_position(b, a, c + 2, 0)};
                                add_quad_points(e, corners);
                            }
                            finish();
                            break;
                        }
                        case kTriangle:
                            for (int half = 0; half < 2; ++half) {
                                start(b.type);
                                // Splits the cell along the diagonal from (i, j) to (i + 1, j +
                                // 1). The first half takes the lower-right corner, the second the
                                // upper-left one, and both run counterclockwise, so their normals
                                // point the same way.
                                const std::int32_t ti[3] = {i, i + 1, half == 0 ? i + 1 : i};
                                const std::int32_t tj[3] = {j, half == 0 ? j : j + 1, j + 1};
                                Point3 corners[3];
                                for (int k = 0; k < 3; ++k) {
                                    e.nodes.push_back(node_id(b, ti[k], tj[k], 0));
                                    corners[k] = stored_position(b, ti[k], tj[k], 0);
                                }
                                add_thin_triangle_points(e, corners);
                                finish();
                            }
                            break;
                        case kPrism6:
                        case kPrism15:
                            for (int half = 0; half < 2; ++half) {
                                start(b.type);
                                const std::int32_t ti[3] = {i, i + 1, half == 0 ? i + 1 : i};
                                const std::int32_t tj[3] = {j, half == 0 ? j : j + 1, j + 1};
                                Point3 corners[3];
                                // Doubled indices reach the corners of the half-step grid that the
                                // 15-node prism uses.
                                for (int k = 0; k < 3; ++k) corners[k] = stored_position(b, 2 * ti[k], 2 * tj[k], 0);
                                if (b.type == kPrism6) {
                                    // The 6-node prism's positions are read in whole steps, so
                                    // doubled indices would place the corners too far out; they
                                    // are replaced before the stress points are made from them.
                                    for (int k = 0; k < 3; ++k) corners[k] = stored_position(b, ti[k], tj[k], 0);
                                    for (std::int32_t l = 0; l < 2; ++l)
                                        for (int k = 0; k < 3; ++k) e.nodes.push_back(node_id(b, ti[k], tj[k], l));
                                } else {
                                    // Corner, mid-side, corner, ... round the triangle at the
                                    // bottom, the corners at mid-height, then the top.
                                    for (std::int32_t l : {0, 2}) {
                                        // Gives six nodes on the bottom, three at mid-height and
                                        // six on top, 15 in all. The sum of two whole-step corner
                                        // indices is the half-step index of their midpoint:
                                        // corners 0 and 1 lie at half steps 0 and 2, and their sum
                                        // 1 is between them.
                                        for (int k = 0; k < 3; ++k) {
                                            const int n = (k + 1) % 3;
                                            e.nodes.push_back(node_id(b, 2 * ti[k], 2 * tj[k], l));
                                            e.nodes.push_back(node_id(b, ti[k] + ti[n], tj[k] + tj[n], l));
                                        }
                                        if (l == 0) {
                                            for (int k = 0; k < 3; ++k) e.nodes.push_back(node_id(b, 2 * ti[k], 2 * tj[k], 1));
                                        }
                                    }
                                }
                                add_prism_points(e, corners);
                                finish();
                            }
                            break;
                        case kShell6:
                            // Corners as the 3-node triangles of the cell, then the
                            // mid-sides 1-2, 2-3, 3-1.
                            for (int half = 0; half < 2; ++half) {
                                start(b.type);
                                const std::int32_t a = 2 * i, c = 2 * j;
                                // Same split as the 3-node triangles, but in half steps. All
                                // corner indices are even, so the halved sums below are exact and
                                // fall on mid-side sites.
                                const std::int32_t ti[3] = {a, a + 2, half == 0 ? a + 2 : a};
                                const std::int32_t tj[3] = {c, half == 0 ? c : c + 2, c + 2};
                                Point3 corners[3];
                                for (int k = 0; k < 3; ++k) {
                                    e.nodes.push_back(node_id(b, ti[k], tj[k], 0));
                                    corners[k] = stored_position(b, ti[k], tj[k], 0);
                                }
                                for (int k = 0; k < 3; ++k) {
                                    const int m = (k + 1) % 3;
                                    // The mid-side of the diagonal is the cell's centre site: for
                                    // the first cell, corners (0,0) and (2,2) give (1,1). Both
                                    // halves compute the same number there, so they share the
                                    // node.
                                    e.nodes.push_back(node_id(b, (ti[k] + ti[m]) / 2, (tj[k] + tj[m]) / 2, 0));
                                }
                                add_triangle_points(e, corners);
                                finish();
                            }
                            break;
                        case kTetra4:
                            for (int t = 0; t < 6; ++t) {
                                start(b.type);
                                add_tetrahedron(e, b, i, j, t);
                                finish();
                            }
                            break;
                        default: {
                            start(b.type);
                            // Serves both the 4-node shell and the brick, whose lower face is the
                            // same quadrilateral; the brick then repeats it one level up, bottom
                            // four nodes first.
                            const std::int32_t qi[4] = {i, i + 1, i + 1, i};
                            const std::int32_t qj[4] = {j, j, j + 1, j + 1};
                            Point3 corners[4];
                            for (int k = 0; k < 4; ++k) {
                                e.nodes.push_back(node_id(b, qi[k], qj[k], 0));
                                corners[k] = stored_position(b, qi[k], qj[k], 0);
                            }
                            if (b.type == kSolid8) {
                                for (int k = 0; k < 4; ++k) e.nodes.push_back(node_id(b, qi[k], qj[k], 1));
                                add_quad_points(e, corners);
                            } else {
                                add_thin_quad_points(e, corners);
                            }
                            finish();
                            break;
                        }
                    }
                }
            }
        }
    }

private:
    // Geometry and eccentricity numbers of GELREF1.
    void set_references(ModelElementData& e) const {
        // An empty list is written as geometry 0 in GELREF1, so beams refer to no thickness.
        if (e.type == kBeamElementType) return;
        if (e.type == kLayered8) {
            e.geono = {1};  // the layer set
            return;
        }
        // Solids take number 1 in every thickness mode, because the per-element and per-node GELTH
        // cards are written for shells alone and a number of their own would lead nowhere.
        if (!is_shell(e.type) || o.thickness_mode == ThicknessMode::kUniform) {
            e.geono = {1};
        } else if (o.thickness_mode == ThicknessMode::kPerElement) {
            // The offsets of 1 here and in the per-node list must match the numbers that
            // write_cards gives its GELTH cards; number 1 itself is the nominal thickness.
            e.geono = {1 + e.internal};
        } else {
            for (std::int32_t n : e.nodes) e.geono.push_back(1 + n);
        }
        // A single GECCEN card numbered 1 serves all shells, written under the same condition of a
        // nonzero eccentricity.
        if (is_shell(e.type) && o.eccentricity != 0.0) e.eccno = 1;
    }

    // The z of a shell's surface point over (x, y): the mid-surface, moved by the
    // eccentricity, plus or minus half the thickness there.
    double shell_z(const ModelElementData& e, double mid, double x, double y, double side) const {
        // The thickness is chosen as set_references and the GELTH cards choose it, so the points
        // lie on the surfaces that those cards describe. With a uniform 0.02, an eccentricity of
        // 0.1 and mid = 0, sides -0.5 and 0.5 give z = 0.09 and 0.11.
        double t = o.thickness;
        if (o.thickness_mode == ThicknessMode::kPerElement) t = element_thickness(e.internal);
        if (o.thickness_mode == ThicknessMode::kPerNode) t = thickness_at(x, y);
        return mid + o.eccentricity + side * t;
    }

    // Advances the caller's counter before using it, so points count from 1 and the counter ends
    // as the number of defined points. Undefined grid slots must not pass through here.
    static ModelStressPoint point_at(std::int32_t& number, const Point3& p) {
        return ModelStressPoint{++number, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    }

    // The stress-point grid of a thick quadrilateral shell or a brick over its corners
    // (in the plane, z of the mid-surface or of the bottom face): two layers of 2 x 2
    // Gauss points, xi fastest, then eta, then the layer (zeta). The shell's xi and
    // eta run along x and y from its node 1; the brick's nodes 1 2 3 4 lie at (xi,
    // eta) = (+1, +1), (-1, +1), (-1, -1), (+1, -1) in the element's own numbering,
    // so its xi and eta run against x and y and point 1 is the one nearest node 3.
    // Stress-point alternative 2 of a brick (even elements of a model with a second
    // alternative) has its in-plane levels at -0.7 and 0.7.
    void add_quad_points(ModelElementData& e, const Point3 corners[4]) const {
        std::int32_t number = 0;
        const double g2 = 1.0 / std::sqrt(3.0);
        // The two-point Gauss abscissas, about -0.577 and 0.577.
        double gauss[2] = {-g2, g2};
        // Even element numbers alone switch, so a model with several bricks contains both
        // alternatives. The levels must equal those level_coordinates_of returns for alternative
        // 2, and e.alternative is what ties the element's cards to them.
        if (o.second_alternative && e.type == kSolid8 && e.internal % 2 == 0) {
            gauss[0] = -0.7;
            gauss[1] = 0.7;
            e.alternative = 2;
        }
        const double depth = depth_of(e.type);
        e.grid_a = 2;
        e.grid_b = 2;
        e.grid_c = 2;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                for (int k = 0; k < 2; ++k) {
                    // Both in-plane signs flip together for the brick, a half turn that leaves the
                    // handedness alone: its point 1 lies at (0.577, 0.577) of the corner map, next
                    // to the fourth point of a shell.
                    const double sign = is_solid(e.type) ? -1.0 : 1.0;
                    Point3 p = bilinear(corners, sign * gauss[k], sign * gauss[j]);
                    if (is_solid(e.type)) {
                        // Places the brick's layers at about 0.211 and 0.789 of the depth above
                        // the bottom face, whereas the shell branch puts its layers on the two
                        // surfaces.
                        p.z = corners[0].z + 0.5 * (1.0 + (i == 0 ? -g2 : g2)) * depth;
                    } else {
                        p.z = shell_z(e, corners[0].z, p.x, p.y, i == 0 ? -0.5 : 0.5);
                    }
                    e.grid.push_back(point_at(number, p));
                }
            }
        }
        e.points = number;
    }

    // The result points of a thin quadrilateral shell: on each surface its corners and
    // its centre, on a 3 x 3 grid of (eta, xi) levels -1, 0, 1 of which the four
    // corners and the centre are defined. Walked surface by surface, eta, xi fastest,
    // they are numbered 1 2 (3 centre) 4 5 on the bottom and 6 7 (8 centre) 9 10 on
    // the top. Stress-point alternative 2 (even elements of a model with a second
    // alternative) has the same grid with its in-plane levels at -0.7, 0, 0.7.
    void add_thin_quad_points(ModelElementData& e, const Point3 corners[4]) const {
        std::int32_t number = 0;
        // Scales the in-plane levels towards the centre; at 0.7 the four outer points move inside
        // the corners while the centre point stays where it is.
        double level = 1.0;
        if (o.second_alternative && e.type == kShell4 && e.internal % 2 == 0) {
            level = 0.7;
            e.alternative = 2;
        }
        e.grid_a = 2;
        e.grid_b = 3;
        e.grid_c = 3;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int k = 0; k < 3; ++k) {
                    const bool corner = j != 1 && k != 1, centre = j == 1 && k == 1;
                    if (!corner && !centre) {
                        // An undefined slot is kept with number -1, so the grid always has 2 x 3 x
                        // 3 = 18 entries and a slot's place still tells its level. The point
                        // counter does not move, leaving 10 defined points.
                        e.grid.push_back(ModelStressPoint{-1, 0, 0, 0});
                        continue;
                    }
                    Point3 p = bilinear(corners, level * (k - 1.0), level * (j - 1.0));
                    p.z = shell_z(e, corners[0].z, p.x, p.y, i == 0 ? -0.5 : 0.5);
                    e.grid.push_back(point_at(number, p));
                }
            }
        }
        e.points = number;
    }

    // The stress points of a thick triangular shell: two layers; per layer a 2 x 3
    // grid with three points at area coordinates 2/3, 1/6, 1/6 (nearest node 1, 2, 3).
    void add_triangle_points(ModelElementData& e, const Point3 corners[3]) const {
        std::int32_t number = 0;
        e.grid_a = 2;
        e.grid_b = 2;
        e.grid_c = 3;
        const double l1 = 1.0 / 6.0, l2 = 2.0 / 3.0;
        // Each row holds the weights of nodes 2 and 3; node 1 gets the rest. The first row, 1/6
        // and 1/6, leaves 2/3 for node 1.
        const double area[3][2] = {{l1, l1}, {l2, l1}, {l1, l2}};
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                for (int k = 0; k < 3; ++k) {
                    // Three of the six slots of a layer are filled: (0, 0), (0, 2) and (1, 1). The
                    // order of the tests follows the walk, so the points come out numbered as
                    // nodes 1, 2, 3 on the bottom and 4 to 6 on the top.
                    int which = -1;
                    if (j == 0 && k == 0) which = 0;
                    if (j == 0 && k == 2) which = 1;
                    if (j == 1 && k == 1) which = 2;
                    if (which < 0) {
                        e.grid.push_back(ModelStressPoint{-1, 0, 0, 0});
                        continue;
                    }
                    e.grid.push_back(point_at(number, triangle_point(e, corners, area[which][0], area[which][1], i)));
                }
            }
        }
        e.points = number;
    }

    // The result points of a thin triangular shell: on each surface its three corners
    // and its centroid, on a 3 x 3 grid: (1, 1) node 1, (1, 3) node 2, (2, 2) the
    // centroid, (3, 2) node 3, numbered 1 2 (3 centre) 4 on the bottom and 5 6
    // (7 centre) 8 on the top.
    void add_thin_triangle_points(ModelElementData& e, const Point3 corners[3]) const {
        std::int32_t number = 0;
        e.grid_a = 2;
        e.grid_b = 3;
        e.grid_c = 3;
        const double third = 1.0 / 3.0;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int k = 0; k < 3; ++k) {
                    // Real weights are never negative, so -1 marks a slot without a point, and
                    // testing s alone is enough because both are always set together.
                    double s = -1, t = -1;  // the weights of nodes 2 and 3
                    if (j == 0 && k == 0) s = t = 0;
                    if (j == 0 && k == 2) s = 1, t = 0;
                    if (j == 1 && k == 1) s = t = third;
                    if (j == 2 && k == 1) s = 0, t = 1;
                    if (s < 0) {
                        e.grid.push_back(ModelStressPoint{-1, 0, 0, 0});
                        continue;
                    }
                    e.grid.push_back(point_at(number, triangle_point(e, corners, s, t, i)));
                }
            }
        }
        e.points = number;
    }

    // The point of a triangle with weights s of node 2 and t of node 3, on the bottom
    // (layer 0) or the top surface.
    Point3 triangle_point(const ModelElementData& e, const Point3 corners[3], double s, double t, int layer) const {
        // Starts at node 1 and adds s of the edge to node 2 and t of the edge to node 3; s = t =
        // 1/3 gives the centroid. z follows from the thickness at that very point, which matters
        // when the thickness varies by node.
        Point3 p{corners[0].x + s * (corners[1].x - corners[0].x) + t * (corners[2].x - corners[0].x),
                 corners[0].y + s * (corners[1].y - corners[0].y) + t * (corners[2].y - corners[0].y), 0.0};
        p.z = shell_z(e, corners[0].z, p.x, p.y, layer == 0 ? -0.5 : 0.5);
        return p;
    }

    // Two layers through the slab at z = -+1/sqrt(3); per layer the three points of the
    // triangle's grid (see add_triangle_points).
    void add_prism_points(ModelElementData& e, const Point3 corners[3]) const {
        // Builds the grid, the numbering and the in-plane positions as for a shell, then replaces
        // each z, since the shell's surface heights have no meaning inside a slab.
        add_triangle_points(e, corners);
        const double g2 = 1.0 / std::sqrt(3.0), depth = depth_of(e.type);
        std::size_t n = 0;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 6; ++j, ++n) {
                // The grid has six slots per layer, and the undefined ones are left as they are; n
                // runs on over both layers.
                if (e.grid[n].number == -1) continue;
                e.grid[n].z = static_cast<float>(corners[0].z + 0.5 * (1.0 + (i == 0 ? -g2 : g2)) * depth);
            }
        }
    }

    // Tetrahedron t (0..5) of the brick of cell (i, j): the six tetrahedra share the
    // brick's diagonal from its corner (0, 0, 0) to (1, 1, 1) and each runs along
    // the axes in one order, so neighbouring bricks meet face to face. Nodes are
    // ordered for a positive volume; the four stress points are those of the
    // four-point rule (volume coordinate a at one node, b at the others), point k
    // nearest node k, on a 2 x 2 x 3 grid: the first three as a triangle on the first
    // level, (1, 1), (1, 3), (2, 2), the fourth over its middle, (2, 2) of the second.
    void add_tetrahedron(ModelElementData& e, const Block& b, std::int32_t i, std::int32_t j, int t) const {
        // Each row is the order in which the axes are stepped from the corner (0, 0, 0). Row 0
        // visits (0,0,0), (1,0,0), (1,1,0), (1,1,1), so every tetrahedron begins and ends on the
        // shared diagonal.
        static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        std::int32_t step[3] = {0, 0, 0};
        std::int32_t gi[4], gj[4], gl[4];
        for (int v = 0; v < 4; ++v) {
            if (v > 0) step[kOrders[t][v - 1]] = 1;
            gi[v] = i + step[0];
            gj[v] = j + step[1];
            gl[v] = step[2];
        }
        Point3 p[4];
        for (int v = 0; v < 4; ++v) p[v] = stored_position(b, gi[v], gj[v], gl[v]);
        const double ax = p[1].x - p[0].x, ay = p[1].y - p[0].y, az = p[1].z - p[0].z;
        const double bx = p[2].x - p[0].x, by = p[2].y - p[0].y, bz = p[2].z - p[0].z;
        const double cx = p[3].x - p[0].x, cy = p[3].y - p[0].y, cz = p[3].z - p[0].z;
        // The triple product of the three edges from the first node, six times the signed volume;
        // only its sign matters here.
        const double volume = ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx);
        int order[4] = {0, 1, 2, 3};
        // Axis orders that are odd permutations come out negative, such as {1, 0, 2}. Exchanging
        // the two middle nodes reverses the sign and keeps the diagonal's ends first and last.
        if (volume < 0) std::swap(order[1], order[2]);
        for (int v : order) e.nodes.push_back(node_id(b, gi[v], gj[v], gl[v]));
        // About 0.585 and 0.138; one a and three c make 1, so each stress point is a weighted mean
        // of the corners and lies inside the element.
        const double a = (5.0 + 3.0 * std::sqrt(5.0)) / 20.0, c = (5.0 - std::sqrt(5.0)) / 20.0;
        e.grid_a = 2;
        e.grid_b = 2;
        e.grid_c = 3;
        // Grid positions (level, middle, fast) of the points, in walk order.
        static constexpr int kAt[4][3] = {{0, 0, 0}, {0, 0, 2}, {0, 1, 1}, {1, 1, 1}};
        // All twelve slots start undefined, and the four points are then put at their places. The
        // point numbers still rise along the grid walk, because kAt lists its places in that
        // order.
        e.grid.assign(12, ModelStressPoint{-1, 0, 0, 0});
        std::int32_t number = 0;
        for (int k = 0; k < 4; ++k) {
            Point3 q;
            for (int v = 0; v < 4; ++v) {
                // The weights go through order[], so that point k is nearest node k as the element
                // lists it, also after an exchange.
                const double w = v == k ? a : c;
                q.x += w * p[order[v]].x;
                q.y += w * p[order[v]].y;
                q.z += w * p[order[v]].z;
            }
            // Flattens (level, middle, fast) with the fast index running quickest: the four places
            // are slots 0, 2, 4 and 10.
            e.grid[static_cast<std::size_t>(kAt[k][0] * 6 + kAt[k][1] * 3 + kAt[k][2])] = point_at(number, q);
        }
        e.points = number;
    }
};

// ---- Result cases -------------------------------------------------------------

std::vector<ModelCase> build_cases(const ModelOptions& o) {
    std::vector<ModelCase> cases;
    std::int32_t ref = 0;
    // The one place where references are given out, so they rise strictly; a gap is made by
    // advancing ref beforehand. The external number is 100 more than the reference, and callers
    // that group several cases under one number overwrite it afterwards.
    auto add = [&](ModelCase c) {
        c.reference = ++ref;
        c.external = 100 + c.reference;
        cases.push_back(c);
    };
    for (std::size_t s = 0; s < o.time_series.size(); ++s) {
        const TimeSeries& t = o.time_series[s];
        for (std::int32_t k = 1; k <= t.steps; ++k) {
            ModelCase c;
            c.complex = 0;
            // The series number from 1, which transfer_value uses to find the series again.
            c.direction = static_cast<std::int32_t>(s) + 1;
            c.step = k;
            c.heading = static_cast<float>(t.direction * std::numbers::pi / 180.0);
            // Step 1 lies at the start time itself: start 10 and step 0.5 put step 3 at 11.
            c.time = static_cast<float>(t.start + t.step * (k - 1));
            add(c);
        }
    }
    // The bound becomes 0 when time series are given, as those replace the direction cases
    // altogether.
    for (std::int32_t d = 1; d <= (o.time_series.empty() ? o.directions : 0); ++d) {
        // The hole in the reference numbers comes after the first direction. With 5 frequencies
        // and a gap of 3, direction 1 has references 1 to 5 and direction 2 starts at 9.
        if (d == 2) ref += o.case_gap;
        // Spreads the headings evenly round the circle without repeating the first: four
        // directions give 0, 90, 180 and 270 degrees, held in radians.
        const double heading = 2.0 * std::numbers::pi * (d - 1) / std::max(o.directions, 1);
        if (o.time_steps > 0) {
            for (std::int32_t k = 1; k <= o.time_steps; ++k) {
                ModelCase c;
                c.complex = 0;
                c.direction = d;
                c.step = k;
                c.heading = static_cast<float>(heading);
                c.time = static_cast<float>(o.time_step * (k - 1));
                add(c);
            }
            continue;
        }
        // The last direction loses its highest frequency, so the directions no longer have equal
        // counts; check_options asks for two frequencies or more, which leaves it at least one.
        const std::int32_t count = o.unequal_frequencies && d == o.directions ? o.frequencies - 1 : o.frequencies;
        for (std::int32_t f = 1; f <= count; ++f) {
            // Evenly spaced with both ends included: 0.2 to 1.0 in five frequencies steps by 0.2.
            // A single frequency takes the minimum and avoids dividing by zero.
            const double omega = o.frequencies > 1 ? o.omega_min + (o.omega_max - o.omega_min) * (f - 1) / (o.frequencies - 1)
                                                   : o.omega_min;
            ModelCase c;
            c.direction = d;
            c.frequency = f;
            c.heading = static_cast<float>(heading);
            c.omega = static_cast<float>(omega);
            add(c);
        }
    }
    // With one direction there is no second one to carry the gap, so it is placed before the
    // static cases instead.
    if (o.directions == 1 && o.time_series.empty()) ref += o.case_gap;
    if (o.static_components > 0) {
        // Computed before the first add, which advances ref, so it equals the external number the
        // first slot would get. All slots of the static load then share that number and differ by
        // component.
        const std::int32_t external = 100 + ref + 1;
        for (std::int32_t k = 1; k <= o.static_components; ++k) {
            ModelCase c;
            c.type = 0;
            c.complex = 0;
            c.component = k;
            c.component_value = static_cast<float>(1000.0 * k);
            add(c);
            cases.back().external = external;
        }
    } else if (o.static_case) {
        ModelCase c;
        c.type = 0;
        c.complex = 0;
        add(c);
        // Must directly follow its static case: write_cards names the case one reference lower as
        // the one being combined.
        if (o.static_combination) {
            c.combination = true;
            add(c);
        }
    }
    for (std::size_t load = 0; load < o.external_loads.size(); ++load) {
        const std::int32_t external = 100 + ref + 1;
        for (std::int32_t k = 1; k <= o.external_loads[load]; ++k) {
            // Slots are grouped like the static components, one external number per load. The
            // component value tells load and slot apart: slot 2 of the first load has 12, slot 3
            // of the second 23.
            ModelCase c;
            c.type = 0;
            c.complex = 0;
            c.component = k;
            c.component_value = static_cast<float>(10 * (static_cast<std::int32_t>(load) + 1) + k);
            add(c);
            cases.back().external = external;
        }
    }
    return cases;
}

// The stresses of one element at one case (values from word 6 of its record).
void case_stresses(const ModelOptions& o, std::span<const float> base, std::complex<double> h, std::int32_t complex,
                   std::vector<double>& values) {
    values.clear();
    for (float b : base) {
        const std::complex<double> s = static_cast<double>(b) * h;
        // Rounded as a single-precision file would hold it, so that generate_model's values match
        // the written ones; double-precision output keeps all digits.
        values.push_back(o.double_precision ? s.real() : f32(s.real()));
        // A complex case stores real and imaginary parts side by side, so 8 points of 3 components
        // give 48 values instead of 24.
        if (complex != 0) values.push_back(o.double_precision ? s.imag() : f32(s.imag()));
    }
}

// The base values of the next element from the generator.
void draw_base(Random& rnd, std::size_t count, std::vector<float>& base) {
    base.resize(count);
    // Yields multiples of 1000 between -5e7 and 5e7: a draw of 12.3456 becomes 12346 and then
    // 12346000. Such a multiple contains a factor 8, so it fits a float exactly even at the top of
    // the range.
    for (float& v : base) v = static_cast<float>(std::round(rnd.uniform(-50.0, 50.0) * 1000.0) * 1000.0);
}

// The base values of an element, point by point. The thin shells draw their corner
// points only (bottom, then top surface); the centre of a surface gets the mean of
// its corners, the value there of the field that the corner values span.
void element_base(Random& rnd, const ModelElementData& e, std::vector<float>& base) {
    // How many numbers are drawn depends on the element, so elements must be visited in internal
    // order from a freshly seeded generator to get the same values again.
    const std::size_t nc = code_count(e.type);
    if (e.type != kShell4 && e.type != kTriangle) {
        draw_base(rnd, static_cast<std::size_t>(e.points) * nc, base);
        return;
    }
    const std::size_t corners = e.type == kShell4 ? 4 : 3, centre = 2;
    // Draws for the corners alone, packed without gaps, and then lengthens the array to make room
    // for one centre per surface.
    draw_base(rnd, 2 * corners * nc, base);
    base.resize(2 * (corners + 1) * nc);
    // From the back, so that no value is overwritten before it has moved.
    for (std::size_t s = 2; s-- > 0;) {
        for (std::size_t r = corners; r-- > 0;) {
            // Corners after the centre slot move one place further. On a 4-node shell the eight
            // packed rows 0 to 7 end up at 0, 1, 3, 4 and 5, 6, 8, 9, which leaves rows 2 and 7
            // for the centres.
            const std::size_t to = s * (corners + 1) + (r < centre ? r : r + 1), from = s * corners + r;
            for (std::size_t c = nc; c-- > 0;) base[to * nc + c] = base[from * nc + c];
        }
    }
    for (std::size_t s = 0; s < 2; ++s) {
        for (std::size_t c = 0; c < nc; ++c) {
            // Summed in double and rounded once at the end. The centre row, which may still hold a
            // moved corner's old values, is left out.
            double sum = 0.0;
            for (std::size_t r = 0; r <= corners; ++r) {
                if (r != centre) sum += base[(s * (corners + 1) + r) * nc + c];
            }
            base[(s * (corners + 1) + centre) * nc + c] = static_cast<float>(sum / static_cast<double>(corners));
        }
    }
}

// Keeps the base values of the one component asked for (a uniaxial stress state).
void keep_single_component(const ModelOptions& o, std::int32_t type, std::vector<float>& base) {
    // Runs after the drawing, so the kept component has the same values as in a full model with
    // the same seed. A code that the type lacks, such as 3 on a shell with codes 1, 2 and 4,
    // leaves every value 0.
    if (o.single_component < 1) return;
    const std::vector<std::int32_t> codes = codes_of(type);
    for (std::size_t v = 0; v < base.size(); ++v)
        if (codes[v % codes.size()] != o.single_component) base[v] = 0.0f;
}

// The base values of an element of a time-domain file, by formula: the component
// pattern times the element's and the point's gains, the centre of a thin shell's
// surface the mean of its corners.
void series_base(const ModelOptions& o, const ModelElementData& e, std::vector<float>& base) {
    const std::vector<std::int32_t> codes = codes_of(e.type);
    const std::size_t nc = codes.size();
    base.assign(static_cast<std::size_t>(e.points) * nc, 0.0f);
    // Element 1 has gain 1; with an element gain of 0.1 element 3 gets 1.2. Component codes index
    // the pattern from 1, so code 4 reads components[3].
    const double fe = 1.0 + o.element_gain * static_cast<double>(e.internal - 1);
    for (std::int32_t p = 1; p <= e.points; ++p)
        for (std::size_t c = 0; c < nc; ++c)
            base[static_cast<std::size_t>(p - 1) * nc + c] = static_cast<float>(
                o.components[static_cast<std::size_t>(codes[c] - 1)] * fe * (1.0 + o.point_gain * (p - 1)));
    // The thin shells' centres were filled by the formula too and are now overwritten. The point
    // gain still counts the centre's number, so on a 4-node shell the corner after it is point 4.
    if (e.type != kShell4 && e.type != kTriangle) return;
    const std::size_t corners = e.type == kShell4 ? 4 : 3, centre = 2;
    for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t c = 0; c < nc; ++c) {
            double sum = 0.0;
            for (std::size_t r = 0; r <= corners; ++r)
                if (r != centre) sum += base[(s * (corners + 1) + r) * nc + c];
            base[(s * (corners + 1) + centre) * nc + c] = static_cast<float>(sum / static_cast<double>(corners));
        }
}

// The base values of the next element: by formula in a time-domain file, else drawn.
void base_values(const ModelOptions& o, Random& rnd, const ModelElementData& e, std::vector<float>& base) {
    // The formula takes nothing from the generator, and the single-component choice applies to
    // drawn values alone.
    if (!o.time_series.empty()) {
        series_base(o, e, base);
        return;
    }
    element_base(rnd, e, base);
    keep_single_component(o, e.type, base);
}

// ---- Cards --------------------------------------------------------------------

}  // namespace

// The 1PEw.d field of a card value: the digits from std::to_chars, which rounds as
// the E edit does, placed as the E edit places them (one digit before the point, an
// exponent of two digits after "E", of three digits with its sign and no letter
// beyond 99). Zero and values that are not finite go through the edit itself. Cards
// hold millions of values, and this is several times faster than the general edit.
void put_card_value(std::span<char> field, double value, int d) {
    // The range of d keeps the digits within the buffer: at d = 30 the longest text is 1 digit,
    // the point, 30 decimals and an exponent of up to 5 characters.
    if (value == 0.0 || !std::isfinite(value) || d < 1 || d > 30) {
        platform::edit_e(field, value, d, 1);
        return;
    }
    char digits[64];
    // Works on the magnitude; the sign is put in front later, which leaves the first character a
    // digit in every case.
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::scientific, d);
    const char* e = std::find(digits, r.ptr, 'e');
    if (r.ec != std::errc() || e == r.ptr || e + 2 >= r.ptr) {
        platform::edit_e(field, value, d, 1);
        return;
    }
    int exponent = 0;
    // Starts behind the letter and the exponent's sign, because from_chars does not accept a plus
    // sign. The sign itself is read from e[1] below.
    std::from_chars(e + 2, r.ptr, exponent);
    char text[72];
    std::size_t n = 0;
    if (std::signbit(value)) text[n++] = '-';
    for (const char* c = digits; c < e; ++c) text[n++] = *c;
    const char sign = e[1];
    // With d = 8, -1234.5 becomes -1.23450000E+03, while 1e-120 drops the letter and becomes
    // 1.00000000-120, so both exponents take four characters.
    if (exponent <= 99) {
        text[n++] = 'E';
        text[n++] = sign;
        text[n++] = static_cast<char>('0' + exponent / 10);
        text[n++] = static_cast<char>('0' + exponent % 10);
    } else if (exponent <= 999) {
        text[n++] = sign;
        text[n++] = static_cast<char>('0' + exponent / 100);
        text[n++] = static_cast<char>('0' + exponent / 10 % 10);
        text[n++] = static_cast<char>('0' + exponent % 10);
    }
    // A text wider than the field is handed to the general edit, which then decides what the field
    // shows; the copy below would otherwise start before the field's beginning.
    if (exponent > 999 || n > field.size()) {
        platform::edit_e(field, value, d, 1);
        return;
    }
    // Right-justifies the text; the blanks must be written because the field may hold older
    // characters.
    std::fill(field.begin(), field.end() - static_cast<std::ptrdiff_t>(n), ' ');
    std::copy_n(text, n, field.end() - static_cast<std::ptrdiff_t>(n));
}

namespace {

std::array<double, 16> transformation_matrix() {
    // A rotation of 30 degrees about z and a shift, as a homogeneous matrix by columns.
    const double c = f32(std::cos(std::numbers::pi / 6.0)), s = f32(std::sin(std::numbers::pi / 6.0));
    // Four columns of four: the turned x and y axes, z, and the shift (12.5, -4, 2.25) with a
    // closing 1. Cosine and sine are rounded to single precision, so the matrix returned to
    // callers equals the one written to the file.
    return {c, s, 0.0, 0.0, -s, c, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 12.5, -4.0, 2.25, 1.0};
}

std::string name_of(char prefix, std::int32_t number) { return prefix + std::to_string(number); }

// The cards of the whole file, in file order.
void write_cards(const Layout& layout, const std::vector<ModelCase>& cases, CardWriter& out) {
    // Every kind of record is written by a walk of its own over the layout, which keeps the
    // records of one kind together without storing the model.
    const ModelOptions& o = layout.o;
    const Block* first = layout.first_block();

    if (o.two_level) {
        out.record("HIERARCH", std::vector<double>{9, 1, 2, 1, 0, 0, 0, 1, 2});
        out.record("HIERARCH", std::vector<double>{8, 2, 1, 1, 1, 0, 1, 0});
    }
    // Identification: level 1, type 1, a three-dimensional model.
    out.counted("IDENT", {1, 1, 3, 0});
    // Material 1: E, Poisson's ratio, density, damping, thermal expansion.
    out.counted("MISOSEL", {1, 2.1e11, 0.3, 7850, 0, f32(1.2e-5), 0, 0});
    layout.for_each_node([&](const ModelNode& n, const NodeSite&) {
        // A walk cannot be broken off from inside, so after a failed write each callback just
        // returns and the remaining elements or nodes cost little.
        if (out.ok()) out.counted("GNODE", {double(n.external), double(n.internal), 6, 123456});
    });
    layout.for_each_node([&](const ModelNode& n, const NodeSite&) {
        if (out.ok()) out.counted("GCOORD", {double(n.internal), n.x, n.y, n.z});
    });
    if (o.boundary_codes) {
        layout.for_each_node([&](const ModelNode& n, const NodeSite& s) {
            if (!out.ok()) return;
            // The left edge is tested first, so the corner node gets all six flags and not the
            // single one of the bottom row. Beam nodes have j = l = 0: the first falls under the
            // first case, the others under the second.
            if (s.i == 0) {
                out.counted("BNBCD", {double(n.internal), 6, 1, 1, 1, 1, 1, 1});
            } else if (s.j == 0 && s.l == 0) {
                out.counted("BNBCD", {double(n.internal), 6, 0, 0, 1, 0, 0, 0});
            }
        });
    }
    if (o.texts) {
        layout.for_each_node([&](const ModelNode& n, const NodeSite&) {
            if (!out.ok()) return;
            const std::string text = "node " + std::to_string(n.external) + " of a generated model";
            out.text("TDNODE", n.internal, name_of('n', n.external), std::span<const std::string>(&text, 1));
        });
    }
    layout.for_each_element([&](const ModelElementData& e) {
        if (!out.ok()) return;
        // The node list has a different length for each type, so it is appended to the four fixed
        // words.
        std::vector<double> v{double(e.external), double(e.internal), double(e.type), 0};
        for (std::int32_t node : e.nodes) v.push_back(node);
        out.counted("GELMNT1", std::move(v));
    });
    layout.for_each_element([&](const ModelElementData& e) {
        if (!out.ok()) return;
        // Material 1; the geometry (one number or a list per node) and eccentricity.
        const bool per_node = e.geono.size() > 1;
        // Three forms: 0 for no geometry, -1 to announce a list with one number per node at the
        // end of the record, otherwise the single number.
        const double geono = e.geono.empty() ? 0.0 : per_node ? -1.0 : double(e.geono.front());
        // The final fixed word refers to the one GUNIVEC card, written below under the same
        // condition of a nonzero vector; the two tests must change together.
        const bool oriented = e.type == kBeamElementType && o.beam_unit_vector != std::array<double, 3>{0, 0, 0};
        std::vector<double> v{double(e.internal), 1, 0, 0, 0, 0, 0, 0, geono, 0, double(e.eccno), oriented ? 1.0 : 0.0};
        if (per_node) v.insert(v.end(), e.geono.begin(), e.geono.end());
        out.counted("GELREF1", std::move(v));
    });
    if (o.beams > 0 && o.beam_unit_vector != std::array<double, 3>{0, 0, 0})
        out.counted("GUNIVEC", {1, o.beam_unit_vector[0], o.beam_unit_vector[1], o.beam_unit_vector[2]});
    if (o.texts) {
        layout.for_each_element([&](const ModelElementData& e) {
            if (!out.ok()) return;
            const std::string text = "element " + std::to_string(e.external) + " of type " + std::to_string(e.type);
            out.text("TDELEM", e.internal, name_of('e', e.external), std::span<const std::string>(&text, 1));
        });
    }
    out.counted("GELTH", {1, f32(o.thickness), 5, 0});
    if (o.thickness_mode == ThicknessMode::kPerElement) {
        // Solids and beams get no card of their own, so in a mixed model the thickness numbers
        // have holes where those elements lie.
        layout.for_each_element([&](const ModelElementData& e) {
            if (out.ok() && is_shell(e.type)) out.counted("GELTH", {double(1 + e.internal), f32(layout.element_thickness(e.internal)), 5, 0});
        });
    } else if (o.thickness_mode == ThicknessMode::kPerNode) {
        // Numbers 1 + node match the per-node lists of GELREF1, and nodes of solid blocks are left
        // out as no shell refers to them.
        layout.for_each_node([&](const ModelNode& n, const NodeSite& s) {
            if (out.ok() && is_shell(s.block->type)) {
                out.counted("GELTH", {double(1 + n.internal), f32(layout.thickness_at(n.x, n.y)), 5, 0});
            }
        });
    }
    // Layers: thickness and height, and the offsets of a stack from layer 1 up.
    const bool layered = layout.has_layered();
    const std::int32_t nlayers = layered ? o.shell_layers : 0;
    // Odd layers are plates and even ones stiffeners, ten times as high as a plate is thick. With
    // one layer there are no stiffener cards at all.
    const auto layer_is_plate = [](std::int32_t k) { return k % 2 == 1; };
    const auto layer_thickness = [&](std::int32_t k) { return layer_is_plate(k) ? o.thickness : 10.0 * o.thickness; };
    for (std::int32_t k = 1; k <= nlayers && out.ok(); ++k) {
        // The number is the base plus the layer, so the even layers' numbers stay unused and
        // GSLPLATE can compute the same number without a table.
        if (layer_is_plate(k)) out.counted("GELTH", {double(layout.layer_thickness_base() + k), f32(layer_thickness(k)), 5, 0});
    }
    if (o.eccentricity != 0.0) out.counted("GECCEN", {1, 0, 0, f32(o.eccentricity)});
    if (layered) {
        std::vector<double> v{1, double(nlayers)};
        for (std::int32_t k = 1; k <= nlayers; ++k) v.push_back(k);
        out.counted("GSLAYER", std::move(v));
        for (std::int32_t k = 1; k <= nlayers; k += 2) {
            out.counted("GSLPLATE", {double(k), 1, 1, 1, double(layout.layer_thickness_base() + k), double(k)});
        }
        // The stiffeners' cross sections are numbered 1, 2, ... (layer 2k has section k).
        for (std::int32_t k = 2; k <= nlayers; k += 2) out.counted("GSLSTIFF", {double(k), 1, 1, 1, double(k / 2), double(k)});
        // Begins half a plate below zero, which puts the middle of layer 1 at offset 0. With a
        // thickness of 0.02 the layers' middles are at 0, 0.11 and 0.22.
        double top = -0.5 * layer_thickness(1);
        for (std::int32_t k = 1; k <= nlayers; ++k) {
            const double t = layer_thickness(k);
            out.counted("GECC", {double(k), 1, f32(top + 0.5 * t), 0});
            top += t;
        }
        for (std::int32_t k = 2; k <= nlayers; k += 2) {
            out.counted("GBARM", {double(k / 2), f32(layer_thickness(k)), f32(0.5 * o.thickness), f32(5.0 * o.thickness), 1, 1, 0, 0});
        }
    }
    if (o.named_sets && first != nullptr) {
        // Set 1: the first block's elements over two records or more; set 2: its
        // bottom row of nodes; set 3: its first element and that element's nodes.
        const std::int32_t count = first->elements;
        // Half the elements rounded up, at most 200, so two elements or more need at least two
        // records: 5 elements give chunks of 3 and 2, 500 give 200, 200 and 100. The lower bound
        // keeps the loop advancing.
        const std::int32_t chunk = std::max(1, std::min(200, (count + 1) / 2));
        std::int32_t index = 0;
        for (std::int32_t from = 0; from < count && out.ok(); from += chunk) {
            std::vector<double> v{0, 1, double(++index), 2, 0};
            for (std::int32_t k = from; k < std::min(count, from + chunk); ++k) v.push_back(first->element_base + k + 1);
            // Adds, to the last record alone, a member number one above the highest element, which
            // names no element of the model; check_options leaves room for it in its size limit.
            if (o.set_member_missing && from + chunk >= count) v.push_back(layout.elements() + 1);
            // The first word is the record's own length, itself included, so it is filled in once
            // the members are known. The same pattern returns in the other records built here.
            v[0] = static_cast<double>(v.size());
            out.record("GSETMEMB", v);
        }
        std::vector<double> edge{0, 2, 1, 1, 0};
        layout.for_each_node([&](const ModelNode& n, const NodeSite& s) {
            if (s.block == first && s.j == 0 && s.l == 0) edge.push_back(n.internal);
        });
        edge[0] = static_cast<double>(edge.size());
        out.record("GSETMEMB", edge);
        std::vector<double> corner_nodes{0, 3, 1, 1, 0}, corner_element{6, 3, 1, 2, 0, double(first->element_base + 1)};
        // The first call of the walk is the first element of the first block; the flag makes the
        // later calls do nothing.
        bool done = false;
        layout.for_each_element([&](const ModelElementData& e) {
            if (done) return;
            corner_nodes.insert(corner_nodes.end(), e.nodes.begin(), e.nodes.end());
            done = true;
        });
        corner_nodes[0] = static_cast<double>(corner_nodes.size());
        out.record("GSETMEMB", corner_nodes);
        out.record("GSETMEMB", corner_element);
        const std::string names[3] = {"PLATE", "EDGE", "CORNER"};
        const std::string texts[3] = {"elements of the first block", "nodes of the bottom row of the first block",
                                      "the first element and its nodes"};
        for (int k = 0; k < 3; ++k) out.text("TDSETNAM", k + 1, names[k], std::span<const std::string>(&texts[k], 1));
    }

    const auto pointed = static_cast<double>(layout.last_stressed);
    if (o.level_coordinates && pointed > 0) {
        // Duplicated types are dropped and the rest sorted, so the references come out in
        // ascending order within each alternative.
        std::vector<std::int32_t> types;
        for (ModelElement t : o.element_types) {
            const auto type = static_cast<std::int32_t>(t);
            if (!level_coordinates_of(type).empty() && std::find(types.begin(), types.end(), type) == types.end()) {
                types.push_back(type);
            }
        }
        std::sort(types.begin(), types.end());
        std::vector<std::pair<std::int32_t, std::int32_t>> refs;  // (reference, alternative)
        for (std::int32_t type : types) refs.emplace_back(type, 1);
        if (o.second_alternative) {
            // A second alternative exists for the 4-node shell and the brick. Its reference is the
            // type number plus 100, which the RDPOINTS records repeat for elements of alternative
            // 2.
            for (std::int32_t type : types)
                if (type == kShell4 || type == kSolid8) refs.emplace_back(type + 100, 2);
        }
        std::int32_t highest = 0;
        for (const auto& r : refs) highest = std::max(highest, r.first);
        if (!refs.empty()) out.pointer("RDIELCOR", std::vector<double>{-4, 1, double(highest), 0});
        for (const auto& [ref, alternative] : refs) {
            std::vector<double> v{0, double(ref), 0};
            for (const std::vector<double>& direction : level_coordinates_of(alternative == 2 ? ref - 100 : ref, alternative)) {
                v.insert(v.end(), direction.begin(), direction.end());
            }
            // The words after the first three are the levels themselves, so their count is taken
            // before the total length: a 4-node shell has 2 + 3 + 3 = 8 levels and a record of 11
            // words.
            v[2] = static_cast<double>(v.size() - 3);
            v[0] = static_cast<double>(v.size());
            out.record("RDIELCOR", v);
        }
    }
    if (pointed > 0) out.pointer("RDPOINTS", std::vector<double>{-4, 2, o.second_alternative ? 2.0 : 1.0, pointed});
    layout.for_each_element([&](const ModelElementData& e) {
        if (!out.ok() || e.points == 0) return;
        const double reference = o.level_coordinates ? double(e.type + (e.alternative == 2 ? 100 : 0)) : 0.0;
        // The grid's shape is packed into one word with two decimal digits for each of the last
        // two sizes: 2 x 3 x 3 becomes 20303.
        std::vector<double> v{0, double(e.alternative), double(e.internal), reference, double(e.type), double(e.points),
                              double(e.grid_a * 10000 + e.grid_b * 100 + e.grid_c), o.stress_point_axes ? 1.0 : 0.0, 0};
        for (const ModelStressPoint& p : e.grid) {
            v.push_back(p.number);
            // A defined point takes four words and an undefined slot just its -1, so a reader has
            // to look at the number before skipping on. A 4-node shell uses 10 x 4 + 8 = 48 words
            // for its grid.
            if (p.number != -1) {
                v.push_back(p.x);
                v.push_back(p.y);
                v.push_back(p.z);
            }
        }
        // One set of axes for the element: the global axes turned by 90 degrees about z.
        if (o.stress_point_axes) v.insert(v.end(), {0, 1, 0, -1, 0, 0, 0, 0, 1});
        v[0] = static_cast<double>(v.size());
        out.record("RDPOINTS", v);
    });
    for (const StressDefinition& d : layout.definitions) {
        std::vector<double> v{0, double(d.reference), double(d.codes.size())};
        for (std::int32_t c : d.codes) v.push_back(c);
        v[0] = static_cast<double>(v.size());
        out.record("RDSTRESS", v);
    }
    for (const ModelCase& c : cases) {
        std::vector<double> v{0, double(c.reference), 0, double(c.external), double(c.type), double(c.complex)};
        // Time-domain cases are recognised by a step above 0 and carry their time; frequency cases
        // carry the frequency number and value. Both belong to type 2, so the order of these tests
        // matters.
        if (c.type == 2 && c.step > 0) {
            v.insert(v.end(), {2, 5, double(c.direction), c.heading, 2, double(c.step), c.time});
        } else if (c.type == 2) {
            // The values are zeroed here when WDRESREF records carry them instead; the direction
            // and frequency numbers stay, so a reader can still match the two.
            const double heading = o.wdresref ? 0.0 : c.heading, omega = o.wdresref ? 0.0 : c.omega;
            v.insert(v.end(), {2, 5, double(c.direction), heading, 7, double(c.frequency), omega});
        } else if (c.component > 0) {
            v.insert(v.end(), {1, 11, double(c.component), c.component_value});
        } else {
            // A plain static case or a combination has no further parameters, so the count of them
            // is 0.
            v.push_back(0);
        }
        v[0] = static_cast<double>(v.size());
        out.record("RDRESREF", v);
    }
    for (const ModelCase& c : cases) {
        if (!c.combination) continue;
        const double static_case = c.reference - 1.0;
        out.record("RDRESCMB", std::vector<double>{10, double(c.reference), 0, 2, static_case, 2.0, 0.0, 1.0, 0.5, 0.0});
    }
    if (o.wdresref) {
        for (const ModelCase& c : cases) {
            // Time steps have frequency number 0 and static cases another type; neither has a wave
            // heading and frequency to record.
            if (c.type != 2 || c.frequency == 0) continue;
            out.record("WDRESREF", std::vector<double>{10, double(c.reference), 1, 2, 1, double(c.direction), c.heading, 2,
                                                       double(c.frequency), c.omega});
        }
    }
    if (o.two_level) {
        out.pointer("RSUPTRAN", std::vector<double>{-4, 1, 1, 0});
        std::vector<double> v{18, 1};
        for (double t : transformation_matrix()) v.push_back(t);
        out.record("RSUPTRAN", v);
    }
    // The highest reference, not the number of cases: a gap in the numbering makes it larger than
    // cases.size().
    const double ncases = cases.empty() ? 0.0 : static_cast<double>(cases.back().reference);
    if (layout.last_stressed > 0 && o.stresses) {
        if (o.double_precision) {
            // The declaration of a double-precision group carries its values unrounded.
            out.pointer("RVSTRESS", std::vector<double>{-5, 202, ncases, pointed, 24.16}, false);
            const double f24[] = {2.0, 24.16, 0.0, 0.0};
            out.control("FORMAT24", f24);
            // From here on each value takes 24 columns, so the FORMAT24 card must already be out.
            // The width is put back after the stresses, before the closing card is written.
            out.set_width(24);
        } else {
            out.pointer("RVSTRESS", std::vector<double>{-4, 2, ncases, pointed});
        }
        std::vector<float> base;
        std::vector<double> values, v;
        for (const ModelCase& c : cases) {
            if (!out.ok()) break;
            // A combination is described by RDRESCMB alone and has no stress values of its own.
            if (c.combination) continue;
            const std::complex<double> h = transfer_value(o, c);
            // Restarting from the seed for each case gives an element the same base values in
            // every case, so cases differ by their transfer value only. It also avoids keeping the
            // base values of the whole model.
            Random rnd(o.seed);
            layout.for_each_element([&](const ModelElementData& e) {
                if (!out.ok() || e.points == 0) return;
                base_values(o, rnd, e, base);
                case_stresses(o, base, h, c.complex, values);
                v.assign({double(5 + values.size()), double(c.reference), double(e.internal), double(e.alternative),
                          double(e.definition)});
                v.insert(v.end(), values.begin(), values.end());
                out.record("RVSTRESS", v);
            });
        }
        if (o.double_precision) {
            const double f16[] = {2.0, 16.8};
            out.control("FORMAT16", f16);
            out.set_width(16);
        }
    }
    const double iend[] = {1.0, 0.0, 0.0, 0.0};
    out.control("IEND", iend);
}

}  // namespace

// The lists run from the layer direction to the fastest one, and their lengths must equal grid_a,
// grid_b and grid_c of the element's stress points: 2, 3, 3 for the 4-node shell.
std::vector<std::vector<double>> level_coordinates_of(std::int32_t type, std::int32_t alternative) {
    const double g = 1.0 / std::sqrt(3.0);
    if (alternative == 2) {
        if (type == kShell4) return {{-1.0, 1.0}, {-0.7, 0.0, 0.7}, {-0.7, 0.0, 0.7}};
        if (type == kSolid8) return {{-g, g}, {-0.7, 0.7}, {-0.7, 0.7}};
        return {};
    }
    switch (type) {
        case static_cast<std::int32_t>(ModelElement::kShell4): return {{-1.0, 1.0}, {-1.0, 0.0, 1.0}, {-1.0, 0.0, 1.0}};
        case static_cast<std::int32_t>(ModelElement::kShell8): return {{-1.0, 1.0}, {-g, g}, {-g, g}};
        case static_cast<std::int32_t>(ModelElement::kTriangle):
            // The middle level -1/3 is the centroid's: its weight of 1/3 on node 3 maps to 2/3 -
            // 1. In the same way the weights 1/6 and 2/3 of the thick triangles and prisms map to
            // -2/3 and 1/3.
            return {{-1.0, 1.0}, {-1.0, -1.0 / 3.0, 1.0}, {-1.0, 0.0, 1.0}};
        case static_cast<std::int32_t>(ModelElement::kShell6):
            return {{-1.0, 1.0}, {-2.0 / 3.0, 1.0 / 3.0}, {-0.5, 0.0, 0.5}};
        case static_cast<std::int32_t>(ModelElement::kSolid8): return {{-g, g}, {-g, g}, {-g, g}};
        case static_cast<std::int32_t>(ModelElement::kPrism6):
        case static_cast<std::int32_t>(ModelElement::kPrism15):
            return {{-g, g}, {-2.0 / 3.0, 1.0 / 3.0}, {-0.5, 0.0, 0.5}};
        // An empty result tells write_cards to write no level record for the type.
        default: return {};
    }
}

// Returns the first reason found. The simple range tests come first because the layout built
// further down relies on a usable grid, element size and thickness.
std::string check_options(const ModelOptions& o) {
    if (o.element_types.empty()) return "no element type";
    if (o.nx < 1 || o.ny < 1) return "a block needs at least one element along x and y";
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(o.element_size > 0.0) || !(o.thickness > 0.0)) return "the element size and the thickness must be positive";
    if (o.directions < 1 || o.frequencies < 1) return "at least one direction and one frequency are needed";
    if (o.beams < 0 || o.time_steps < 0 || o.case_gap < 0) return "a count is negative";
    if (o.static_components < 0 || o.static_components > 6) return "static components are slots 1 to 6";
    if (o.static_combination && (!o.static_case || o.static_components > 0))
        return "a static combination needs the plain static case";
    if (o.single_component < 0 || o.single_component > 6) return "the single stress component is a code 1 to 6";
    if (o.external_loads.size() > 1000) return "at most 1000 external loads";
    for (std::int32_t n : o.external_loads)
        if (n < 1 || n > 6) return "external loads have slots 1 to 6";
    if (o.shell_layers < 1 || o.shell_layers > 1000) return "layered shells have 1 to 1000 layers";
    if (o.unequal_frequencies && (o.frequencies < 2 || o.time_steps > 0)) {
        return "unequal frequency counts need two frequencies or more and no time steps";
    }
    if (o.time_steps > 0 && !(o.time_step > 0.0)) return "the time step must be positive";
    if (!o.time_series.empty()) {
        if (o.time_steps > 0) return "time-domain load cases replace the time steps of the directions";
        if (o.time_series.size() > 36) return "at most 36 time-domain load cases";
        for (std::size_t s = 0; s < o.time_series.size(); ++s) {
            const TimeSeries& t = o.time_series[s];
            if (t.steps < 1) return "a time-domain load case needs at least one step";
            if (!(t.step > 0.0) || !std::isfinite(t.start) || !std::isfinite(t.direction))
                return "a time-domain load case needs a positive step and a finite start and direction";
            // Compares each series with the earlier ones, which covers every pair once. Directions
            // closer than 0.01 degrees count as the same.
            for (std::size_t r = 0; r < s; ++r)
                if (std::fabs(o.time_series[r].direction - t.direction) < 0.01)
                    return "every time-domain load case needs a direction of its own";
            for (const HistoryTerm& term : t.terms) {
                if (!std::isfinite(term.amplitude) || !std::isfinite(term.phase)) return "a history term must be finite";
                // A constant and a random term make no use of the period, so theirs may have any
                // value.
                if ((term.kind == HistoryTerm::Kind::kSine || term.kind == HistoryTerm::Kind::kBlock) &&
                    !(term.period > 0.0 && std::isfinite(term.period)))
                    return "a sine term needs a positive period";
            }
        }
        for (double v : o.components)
            if (!std::isfinite(v)) return "the component pattern must be finite";
        if (!std::isfinite(o.point_gain) || !std::isfinite(o.element_gain)) return "the gains must be finite";
    }
    if (!std::isfinite(o.eccentricity)) return "the eccentricity must be finite";
    if (o.node_offset < 0 || o.element_offset < 0) return "the number offsets must not be negative";
    // Building the layout stores no nodes or elements, so the size test costs little even for a
    // very large model.
    const Layout layout(o);
    // The extra 1 on the element side is for the member number beyond the last element that a set
    // may contain. The offsets count as well, since external numbers are stored in the same words.
    if (layout.total_nodes + o.node_offset >= kExactLimit || layout.total_elements + o.element_offset + 1 >= kExactLimit) {
        return "more nodes or elements than single-precision words hold exactly (2^24)";
    }
    const std::int64_t per_direction = o.time_steps > 0 ? o.time_steps : o.frequencies;
    std::int64_t series_cases = 0;
    for (const TimeSeries& t : o.time_series) series_cases += t.steps;
    const std::int64_t wave_cases = o.time_series.empty() ? std::int64_t{o.directions} * per_direction : series_cases;
    // Leaves room for the gap, six static cases, six slots per external load and the 100 that
    // external numbers lie above the references.
    if (wave_cases + o.case_gap + 6 + 6 * std::int64_t(o.external_loads.size()) + 100 >= kExactLimit) {
        return "more result cases than single-precision words hold exactly (2^24)";
    }
    return {};
}

double history_value(const TimeSeries& series, std::int32_t k) {
    // Time counts from the series' first step, so the start time shifts the recorded times without
    // changing the history.
    const double t = series.step * static_cast<double>(k - 1);
    double h = 0.0;
    for (const HistoryTerm& term : series.terms) {
        // Computed before the kind is known, but used for sine and block terms alone, whose period
        // check_options requires to be positive.
        const double wave = term.amplitude * std::cos(2.0 * std::numbers::pi * t / term.period + term.phase);
        switch (term.kind) {
            case HistoryTerm::Kind::kConstant: h += term.amplitude; break;
            case HistoryTerm::Kind::kSine: h += wave; break;
            case HistoryTerm::Kind::kBlock:
                // Both ends belong to the block and last = 0 means it never ends: first = 3 and
                // last = 5 add the wave at steps 3, 4 and 5.
                if (k >= term.first && (term.last == 0 || k <= term.last)) h += wave;
                break;
            case HistoryTerm::Kind::kRandom: {
                // A new generator for each step makes the value depend on the term's seed and k
                // alone, so steps can be evaluated in any order and repeated with the same result.
                Random r(term.seed * 7919 + static_cast<std::uint64_t>(k) * 1000003);
                h += term.amplitude * r.uniform(-1.0, 1.0);
                break;
            }
        }
    }
    return h;
}

std::complex<double> transfer_value(const ModelOptions& o, const ModelCase& c) {
    // Slot 3 of a static load scales the base values by 3, which tells the slots apart; a plain
    // static case has component 0 and is scaled by 1.
    if (c.type != 2) return {static_cast<double>(std::max(c.component, 1)), 0.0};
    if (c.step > 0 && !o.time_series.empty() && c.direction >= 1 &&
        static_cast<std::size_t>(c.direction) <= o.time_series.size())
        return {history_value(o.time_series[static_cast<std::size_t>(c.direction - 1)], c.step), 0.0};
    if (c.step > 0) {
        switch (o.shape) {
            case TransferShape::kUnit:
                return {1.0, 0.0};
            case TransferShape::kRandom: {
                Random r(o.seed * 7919 + static_cast<std::uint64_t>(c.direction) * 104729 +
                         static_cast<std::uint64_t>(c.step) * 1000003);
                return {r.uniform(-1.0, 1.0), 0.0};
            }
            case TransferShape::kSdof:
            default:
                // A free oscillation at the natural frequency, scaled by heading: 1.5 at heading
                // 0, 1 at 90 degrees and 0.5 at 180 degrees.
                return {(1.0 + 0.5 * std::cos(static_cast<double>(c.heading))) *
                            std::cos(o.natural_frequency * static_cast<double>(c.time)),
                        0.0};
        }
    }
    switch (o.shape) {
        case TransferShape::kUnit:
            return {1.0, 0.0};
        case TransferShape::kRandom: {
            // Seeded from the model's seed, the direction and the frequency, so a case has the
            // same value whichever cases were asked for before.
            Random r(o.seed * 7919 + static_cast<std::uint64_t>(c.direction) * 104729 + static_cast<std::uint64_t>(c.frequency));
            // Two separate statements fix which draw becomes the real part and which the imaginary
            // one.
            const double re = r.uniform(-1.0, 1.0);
            const double im = r.uniform(-1.0, 1.0);
            return {re, im};
        }
        case TransferShape::kSdof:
        default: {
            // The response of a damped single-degree-of-freedom system. At resonance r = 1 the
            // real part of the divisor vanishes: with damping 0.05 and heading 0 the result is 1.5
            // / (0.1 i) = -15 i.
            const double r = static_cast<double>(c.omega) / o.natural_frequency;
            const double a = 1.0 + 0.5 * std::cos(static_cast<double>(c.heading));
            return a / std::complex<double>(1.0 - r * r, 2.0 * o.damping * r);
        }
    }
}

std::array<double, 16> superelement_transformation() { return transformation_matrix(); }

std::int32_t superelement_reference(const ModelOptions& options) { return options.two_level ? 2 : 1; }

GeneratedModel generate_model(const ModelOptions& options) {
    GeneratedModel m;
    m.options = options;
    m.superelement = superelement_reference(options);
    // Built on the model's own copy of the options, because the layout keeps a reference to them;
    // the copy must therefore be made first.
    const Layout layout(m.options);
    layout.for_each_node([&](const ModelNode& n, const NodeSite&) { m.nodes.push_back(n); });
    layout.for_each_element([&](const ModelElementData& e) { m.elements.push_back(e); });
    m.definitions = layout.definitions;
    m.cases = build_cases(m.options);
    Random rnd(m.options.seed);
    // Elements without stress points are visited here but passed over in write_cards. They have no
    // values to draw, so both loops take the same numbers from the generator.
    for (const ModelElementData& e : m.elements) {
        std::vector<float> b;
        base_values(m.options, rnd, e, b);
        m.base.push_back(std::move(b));
    }
    for (const ModelCase& c : m.cases) {
        if (!m.options.stresses) break;
        const std::complex<double> h = transfer_value(m.options, c);
        std::vector<std::vector<double>> per_element;
        if (c.combination) {
            // Keeps one empty entry per element, so that the stresses stay parallel to the cases
            // and can be indexed by case and element alike.
            m.stresses.emplace_back(m.base.size());
            continue;
        }
        for (const std::vector<float>& b : m.base) {
            std::vector<double> values;
            case_stresses(m.options, b, h, c.complex, values);
            per_element.push_back(std::move(values));
        }
        m.stresses.push_back(std::move(per_element));
    }
    // The sink accepts and drops the text, reporting success each time; the cards themselves are
    // collected in m.cards.
    CardWriter writer([](std::string_view) { return 0; }, &m.cards);
    write_cards(layout, m.cases, writer);
    return m;
}

// Works from the stored options and computes layout and cases anew, so changes made to the model's
// nodes, cases or stresses do not show in the text.
std::string bxf_text(const GeneratedModel& model) {
    return cards_text([&](CardWriter& w) { write_cards(Layout(model.options), build_cases(model.options), w); });
}

std::int32_t write_bxf(const ModelOptions& options, const std::string& path) {
    // Refused options return before the path is touched, so an existing file there stays as it
    // was.
    if (!check_options(options).empty()) return -1;
    return write_cards_file(path, [&](CardWriter& w) { write_cards(Layout(options), build_cases(options), w); });
}

// Writes from the model's options as bxf_text does, which means that -1 is returned here as well
// when those options do not pass check_options.
std::int32_t write_bxf(const GeneratedModel& model, const std::string& path) { return write_bxf(model.options, path); }

}  // namespace interface
