// fatigue/model/tests/element_lookup_test.cpp
//
// TVELCH, TVHXYZ and TVSMEL on a generated model: statuses and check values, the
// external-number index, global points against the generator's own coordinates,
// thicknesses and eccentricities, and the point search.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "fatigue/geometry/element_library.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/member_cursor.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"

namespace {

using fatigue_test::TransferredModel;

// Collects the outputs TVELCH returns by reference. The fields start at 0, so an output the
// routine leaves alone reads as 0, which is also the value of a good status.
struct Lookup {
    std::int32_t external = 0, internal = 0, type = 0, type_class = 0, nodes = 0, dimension = 0, checks = 0,
                 status = 0;
};
// Takes the external element number. A new Lookup is built for each call, so nothing from an
// earlier lookup can show through in a later comparison.
Lookup elch(std::int32_t element) {
    Lookup l;
    TVELCH(element, l.external, l.internal, l.type, l.type_class, l.nodes, l.dimension, l.checks, l.status);
    return l;
}

class ElementLookup : public TransferredModel {};

// Looks up the first generated element of each fatigue type by its external number and compares
// all outputs, including the internal number, with the generator's own data.
TEST_F(ElementLookup, FatigueTypesGiveTheirNumbersAndCheckValues) {
    load(default_options());
    struct Case {
        std::int32_t type, type_class, nodes, dimension, checks;
    };
    // Columns follow the struct: {26, 2, 6, 2, 6} is type 26, class 2, six nodes, dimension 2, six
    // checks. In these rows class 2 goes with dimension 2 and class 5 with dimension 3. The last
    // column equals the total the check-point layout tests expect for the same types, so a change
    // to one table needs the other.
    const Case cases[] = {{24, 2, 4, 2, 10}, {28, 2, 8, 2, 8}, {25, 2, 3, 2, 8},
                          {26, 2, 6, 2, 6},  {21, 5, 8, 3, 8}, {33, 5, 4, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto& e = first_of_type(c.type);
        // Ends the test here if the model gave back another type, since the comparisons below
        // would then run against the wrong element.
        ASSERT_EQ(e.type, c.type);
        const Lookup l = elch(e.external);
        EXPECT_EQ(l.status, 0);
        EXPECT_EQ(l.external, e.external);
        EXPECT_EQ(l.internal, e.internal);
        EXPECT_EQ(l.type, c.type);
        EXPECT_EQ(l.type_class, c.type_class);
        EXPECT_EQ(l.nodes, c.nodes);
        EXPECT_EQ(l.dimension, c.dimension);
        EXPECT_EQ(l.checks, c.checks);
    }
}

// Goes through the failure statuses in one test. The order matters: the last step takes the result
// interface down, so no lookup that needs the input file can follow it.
TEST_F(ElementLookup, FailureStatuses) {
    load(default_options());
    const auto& beam = first_of_type(interface::kBeamElementType);
    // A positive internal number is required first. Otherwise the later comparison could be met by
    // the 0 that Lookup starts with.
    ASSERT_GT(beam.internal, 0);
    Lookup l = elch(beam.external);
    EXPECT_EQ(l.status, kElchNotFatigue);
    EXPECT_EQ(l.internal, beam.internal) << "the internal number is still returned";
    EXPECT_TRUE(shown("Error return from TVELCH"));

    // The beam's message contains the name TVELCH, so it has to be cleared before checking that
    // the next lookup prints nothing with that name.
    shown_.clear();
    l = elch(999999);
    EXPECT_EQ(l.status, kElchNotFound);
    EXPECT_FALSE(shown("TVELCH")) << "not found is not reported by the lookup";

    // Number 0 is refused as input, with a message and the no-model status, while an unknown
    // positive number such as 999999 gives not-found silently.
    l = elch(0);
    EXPECT_EQ(l.status, kElchNoModel);
    EXPECT_TRUE(shown("Input element number"));

    // No input file: the records cannot be read.
    fatigue::clear_element_index();
    // The index is cleared as well as the interface, so the next lookup cannot be answered from
    // numbers collected earlier and has to go back to the records.
    femdb::reset_result_interface();
    opened_ = false;
    l = elch(first_of_type(24).external);
    EXPECT_EQ(l.status, kElchReadError);
}

// load() is not called here. 5001 has the form of a generated element number, so the status comes
// from the absent directory and not from a refused number.
TEST_F(ElementLookup, NoSuperelementDirectoryIsNoModel) {
    // A model database with the common directory only.
    ModelDatabase::TearDown();
    // The base class versions are called by name, so only the database layer is rebuilt and the
    // fixture's own set-up steps are not repeated.
    ModelDatabase::SetUp();
    create_common_directory(true);
    const Lookup l = elch(5001);
    EXPECT_EQ(l.status, kElchNoModel);
    EXPECT_TRUE(shown("Model does not exist in current directory."));
}

// The index is built by the first lookup that needs it. One pass over the whole model raises the
// build counter by 1, and a clear followed by one lookup raises it by 1 more.
TEST_F(ElementLookup, IndexIsBuiltOnceAndAgainAfterAClear) {
    load(default_options());
    // The counter is compared with its value after the load, so builds made by other tests in the
    // same process do not matter.
    const std::int64_t before = fatigue::element_index_builds();
    // The loop also passes the beams, whose lookups fail with the not-fatigue status. That failure
    // must not cause a rebuild either.
    for (const auto& e : model_.elements) (void)elch(e.external);
    EXPECT_EQ(fatigue::element_index_builds(), before + 1);
    fatigue::clear_element_index();
    EXPECT_EQ(elch(first_of_type(21).external).status, 0);
    EXPECT_EQ(fatigue::element_index_builds(), before + 2);
}

// With the card of 5002 gone, the records after it move up one place but keep their internal
// numbers. Element 5003 must still give 3, so the index may not take a record's position for its
// internal number, nor stop at the gap before the last element.
TEST_F(ElementLookup, IndexFindsElementsPastAGapInTheInternalNumbers) {
    load(default_options(), [](std::string& text) { fatigue_test::remove_element_card(text, 5002); });
    EXPECT_EQ(elch(5002).status, kElchNotFound);
    const Lookup l = elch(5003);
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.internal, 3);
    const auto& last = model_.elements.back();
    EXPECT_EQ(elch(last.external).internal, last.internal);
}

// The natural point of node k in TVHXYZ's layout, at thickness coordinate zeta.
std::array<double, 4> natural_of_node(std::int32_t type, std::size_t k, double zeta) {
    // The type must be one the element library knows, since the returned pointer is used as it
    // comes. The caller leaves out the beams before it gets here.
    const auto* kind = geometry::find_element_kind(type);
    const auto p = kind->positions[k];
    switch (type) {
        case 25:
        // Triangles carry three area coordinates that sum to 1, followed by the thickness
        // coordinate. A node at a = 1, b = 0 gives {1, 0, 0, zeta}.
        case 26: return {p.a, p.b, 1.0 - p.a - p.b, zeta};
        // The tetrahedron uses all four places for volume coordinates that sum to 1, so zeta has
        // no place here and is ignored.
        case 33: return {p.a, p.b, p.c, 1.0 - p.a - p.b - p.c};
        case 24:
        // Quadrilateral shells put zeta in third place and leave the fourth at 0, unlike the
        // triangles, where zeta is fourth.
        case 28: return {p.a, p.b, zeta, 0.0};
        default: return {p.a, p.b, p.c, 0.0};
    }
}

// Maps the nodes of each element that is not a beam through TVHXYZ and compares the result with a
// point worked out here from the generator's coordinates, eccentricity and thickness.
TEST_F(ElementLookup, GlobalPointsOfNodesWithThicknessAndEccentricity) {
    load(default_options());
    // These two checks keep the test meaningful. With zero eccentricity, or one thickness for both
    // elements, a mapping that ignored the offset or read another element's thickness could still
    // pass.
    ASSERT_NEAR(eccentricity_of(first_of_type(24))[2], 0.01, 1e-8);
    ASSERT_NE(thickness_of(model_.elements[0], 0), thickness_of(model_.elements[1], 0));
    for (const auto& e : model_.elements) {
        const std::int32_t type = e.type;
        if (type == interface::kBeamElementType) continue;
        const bool shell = type == 24 || type == 28 || type == 25 || type == 26;
        // Unit normal of the (flat) shell from three of its corners.
        const auto& a = node(e.nodes[0]);
        // Corner and mid-side nodes alternate in type 28, so its corners are found at indices 0, 2
        // and 4. For the other shells the first three nodes are corners.
        const auto& b = node(e.nodes[type == 28 ? 2 : 1]);
        const auto& c = node(e.nodes[type == 28 ? 4 : 2]);
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        // Cross product of the edges a-b and a-c. Its sign follows the node order and so decides
        // on which side zeta is positive: edges (1, 0, 0) and (0, 1, 0) give (0, 0, 1).
        std::array<double, 3> n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double& v : n) v /= len;
        const auto ecc = eccentricity_of(e);
        // Shells are tried at the bottom surface, the mid-surface and halfway to the top. Solids
        // have no thickness coordinate and run once.
        for (double zeta : shell ? std::vector<double>{-1.0, 0.0, 0.5} : std::vector<double>{0.0}) {
            for (std::size_t k = 0; k < e.nodes.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "type " << type << " node " << k + 1 << " zeta " << zeta);
                const auto nat = natural_of_node(type, k, zeta);
                std::array<double, 3> g{};
                // Starts at -1, so the 0 expected below must have been written by the call.
                std::int32_t st = -1;
                // TVHXYZ takes the internal element number, whereas TVELCH takes the external one.
                TVHXYZ(e.internal, nat, g, st);
                ASSERT_EQ(st, 0);
                const auto& p = node(e.nodes[k]);
                std::array<double, 3> want{p.x, p.y, p.z};
                if (shell) {
                    // zeta runs from -1 to 1 over the full thickness, hence the half. A thickness
                    // of 0.2 gives h = 0.05 at zeta 0.5 and -0.1 at zeta -1. The thickness is read
                    // per node.
                    const double h = zeta * thickness_of(e, k) / 2.0;
                    for (int i = 0; i < 3; ++i) want[i] += ecc[i] + h * n[i];
                }
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], want[i], 1e-5);
            }
        }
    }
}

TEST_F(ElementLookup, GlobalPointOfAMissingElementFails) {
    load(default_options());
    std::array<double, 4> nat{0, 0, 0, 0};
    std::array<double, 3> g{};
    // The status starts at the success value, so the 1 below can only come from the call.
    std::int32_t st = 0;
    TVHXYZ(987654, nat, g, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown("Could not find element among the GELMNT1 records"));
}

// Collects the outputs of TVSMEL. The elements found are listed by external number, although the
// search is told its element by internal number.
struct Search {
    std::vector<std::int32_t> found;
    std::array<double, 4> natural{}, raw{};
    std::array<double, 3> projected{};
    std::array<double, 8> shape{};
    std::array<double, 14> best{};
    std::int32_t a = 0, b = 0, status = 0;
};
// Runs one search with fresh outputs. Mode 0 is called with element 0 and looks through the
// selection; mode 1 starts from the internal number given.
Search smel(std::array<double, 3> p, std::int32_t element, std::int32_t mode, std::int32_t control,
            double tolerance = 1e-3) {
    Search s;
    TVSMEL("Id-hot      ", tolerance, p, element, mode, control, s.found, s.natural, s.raw, s.projected, s.shape,
           s.best, s.a, s.b, s.status);
    return s;
}

std::array<double, 3> centroid(const TransferredModel* m, const interface::ModelElementData& e,
                               const std::function<const interface::ModelNode&(std::int32_t)>& node) {
    (void)m;
    // Plain mean of all node coordinates, mid-side nodes included. The element must have at least
    // one node, because the sum is divided by the node count.
    std::array<double, 3> c{};
    for (std::int32_t n : e.nodes) {
        c[0] += node(n).x;
        c[1] += node(n).y;
        c[2] += node(n).z;
    }
    for (double& v : c) v /= static_cast<double>(e.nodes.size());
    return c;
}

// Searches for the centre of one element of each listed type, first through the whole selection
// and then on the element itself.
TEST_F(ElementLookup, PointSearchFindsSolidsAndShells) {
    load(default_options());
    // The mode 0 search walks the selected members, so the selection must be made before the first
    // search.
    select_all_members();
    auto at = [this](std::int32_t internal) -> const interface::ModelNode& { return node(internal); };
    for (std::int32_t type : {21, 33, 24, 28, 26}) {
        SCOPED_TRACE(type);
        const auto& e = first_of_type(type);
        auto p = centroid(this, e, at);
        // The centroid lies in the plane of the nodes, but the shell itself is offset from it.
        // Without the eccentricity the point would miss the mid-surface and the distance check
        // below could fail.
        if (type == 24 || type == 28 || type == 26) p[2] += eccentricity_of(e)[2];
        Search s = smel(p, 0, 0, 0);
        EXPECT_EQ(s.status, 0);
        // Only membership is tested, as a search over the selection may return other elements that
        // hold the same point.
        EXPECT_NE(std::find(s.found.begin(), s.found.end(), e.external), s.found.end());
        EXPECT_LT(s.best[1], 1e-4);
        // Mode 1 on the element itself gives it with its corner weights.
        s = smel(p, e.internal, 1, 0);
        ASSERT_EQ(s.found.size(), 1u);
        EXPECT_EQ(s.found[0], e.external);
        // All eight weights are summed, so for an element with four corners the places left over
        // must not add anything.
        double sum = 0;
        for (double w : s.shape) sum += w;
        EXPECT_NEAR(sum, 1.0, 1e-6);
    }
    // Far outside every element.
    Search s = smel({1000.0, 1000.0, 1000.0}, 0, 0, 0);
    EXPECT_TRUE(s.found.empty());
    // A walk left part-way by another reader of the selection: the search still
    // starts at the first member.
    std::int32_t record = 0, element = 0, st = 0;
    // Moves the shared walk five members on. A search that carried on from there would pass over
    // the first element, which is the one looked for next.
    for (int k = 0; k < 5; ++k) TVNXEL(record, element, st);
    const auto& first = model_.elements.front();
    s = smel(centroid(this, first, at), 0, 0, 0);
    EXPECT_NE(std::find(s.found.begin(), s.found.end(), first.external), s.found.end());
}

// Covers a point on a face between two bricks, exact coordinates at a centre, points just outside
// a brick and a point above a shell.
TEST_F(ElementLookup, SharedFacesTolerancesAndExactNaturalCoordinates) {
    load(default_options());
    select_all_members();
    // The first two bricks of the slab share the face between them.
    std::vector<const interface::ModelElementData*> bricks;
    for (const auto& e : model_.elements)
        if (e.type == 21) bricks.push_back(&e);
    ASSERT_GE(bricks.size(), 2u);
    auto at = [this](std::int32_t internal) -> const interface::ModelNode& { return node(internal); };
    const auto c0 = centroid(this, *bricks[0], at), c1 = centroid(this, *bricks[1], at);
    // The later steps rely on this spacing: the shared face lies halfway between the centres, and
    // the outer face 0.5 to the left of the first centre.
    ASSERT_NEAR(c1[0] - c0[0], 1.0, 1e-9);
    const std::array<double, 3> face{0.5 * (c0[0] + c1[0]), c0[1], c0[2]};
    Search s = smel(face, 0, 0, 0);
    EXPECT_NE(std::find(s.found.begin(), s.found.end(), bricks[0]->external), s.found.end());
    EXPECT_NE(std::find(s.found.begin(), s.found.end(), bricks[1]->external), s.found.end());

    // At the centre the located natural coordinates are exactly 0.
    s = smel(c0, bricks[0]->internal, 1, 0);
    ASSERT_EQ(s.found.size(), 1u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.natural[static_cast<std::size_t>(k)], 0.0);
        EXPECT_EQ(s.raw[static_cast<std::size_t>(k)], 0.0);
    }

    // Just outside the slab's first face: within the tolerance the point is taken as
    // it is; past it the location moves it onto the face (moved flag, distance).
    const double left = c0[0] - 0.5;
    struct Case {
        double gap;
        std::int32_t moved;
    };
    // With tolerance 1e-3, a gap of 1e-5 leaves the point alone: distance 0 and x still left -
    // 1e-5. A gap of 2e-2 puts x on the face at left and gives a distance of 0.02. The brick is
    // found in both cases.
    for (const Case& c : {Case{1e-5, 0}, Case{2e-2, -1}}) {
        SCOPED_TRACE(c.gap);
        s = smel({left - c.gap, c0[1], c0[2]}, bricks[0]->internal, 1, 0, 1e-3);
        ASSERT_EQ(s.found.size(), 1u);
        EXPECT_EQ(s.a, c.moved);
        EXPECT_NEAR(s.best[1], c.moved == 0 ? 0.0 : c.gap, 1e-5);
        EXPECT_NEAR(s.projected[0], c.moved == 0 ? left - c.gap : left, 1e-5);
    }
    // A shell point past the top surface by more than the tolerance is not in it.
    const auto& shell = first_of_type(24);
    auto p = centroid(this, shell, at);
    // Eccentricity plus half the thickness reaches the top surface, and 0.05 more is fifty times
    // the tolerance. Unlike the brick above, the shell drops the point instead of moving it onto
    // its surface.
    p[2] += eccentricity_of(shell)[2] + 0.5 * thickness_of(shell, 0) + 0.05;
    s = smel(p, shell.internal, 1, 0, 1e-3);
    EXPECT_TRUE(s.found.empty());
}

// Round trip: a point inside a triangle is located by the search, and its natural coordinates are
// mapped back to the same global point.
TEST_F(ElementLookup, PointInATriangleMapsBackThroughTheLayoutChange) {
    load(default_options());
    select_all_members();
    const auto& e = first_of_type(25);
    auto at = [this](std::int32_t internal) -> const interface::ModelNode& { return node(internal); };
    auto p = centroid(this, e, at);
    // Places the point at zeta 0.25, a quarter of the way from mid-surface to top. At the centroid
    // L3 is one third, so mixing up L3 and zeta would give a different point and be noticed.
    p[2] += eccentricity_of(e)[2] + 0.25 * thickness_of(e, 0) / 2.0;
    Search s = smel(p, e.internal, 1, 0);
    ASSERT_EQ(s.found.size(), 1u);
    // (L1, L2, zeta, L3) from the search, (L1, L2, L3, zeta) for the mapping.
    const std::array<double, 4> nat{s.natural[0], s.natural[1], s.natural[3], s.natural[2]};
    EXPECT_NEAR(nat[3], 0.25, 1e-5);
    std::array<double, 3> g{};
    std::int32_t st = -1;
    TVHXYZ(e.internal, nat, g, st);
    ASSERT_EQ(st, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], p[i], 1e-5);
}

// A beam given in mode 1 is reported, and the search then falls back to the selection instead of
// ending.
TEST_F(ElementLookup, UnsupportedTypeInModeOneSearchesTheSelection) {
    load(default_options());
    select_all_members();
    const auto& beam = first_of_type(interface::kBeamElementType);
    const auto& brick = first_of_type(21);
    auto at = [this](std::int32_t internal) -> const interface::ModelNode& { return node(internal); };
    // The point is the centre of a brick, not of the beam, so finding the brick shows that the
    // selection was searched.
    const auto p = centroid(this, brick, at);
    Search s = smel(p, beam.internal, 1, 0);
    EXPECT_TRUE(shown("Selected element is an element type not supported by TARVIK."));
    EXPECT_NE(std::find(s.found.begin(), s.found.end(), brick.external), s.found.end());
}

// Two labels in use blank entries 4 and 41, and the blank label between them blanks nothing, which
// leaves 42 - 2 = 40 entries filled.
TEST_F(ElementLookup, HotspotLabelsBlankTheStatesInUse) {
    std::vector<std::string> list(42);
    std::int32_t count = 0;
    const std::vector<std::string> in_use{"Hot-FQUS24", "          ", "3t2-TETR33"};
    TVHotspotLabel(in_use, 3, list, count);
    EXPECT_EQ(count, 42);
    EXPECT_EQ(list[0], "Hot-NoTarvikEle   ");
    EXPECT_EQ(list[14], "1t2-NoTarvikEle   ");
    EXPECT_EQ(list[4], std::string(18, ' '));
    EXPECT_EQ(list[41], std::string(18, ' '));
    std::int32_t non_blank = 0;
    for (const auto& l : list) non_blank += l != std::string(18, ' ');
    EXPECT_EQ(non_blank, 40);
    // The same list is passed again. Entry 41, blank since the first call, must be filled anew, so
    // that only entry 4 is blank and 41 entries remain.
    TVHotspotLabel(std::vector<std::string>{"Hot-FQUS24"}, 1, list, count);
    non_blank = 0;
    for (const auto& l : list) non_blank += l != std::string(18, ' ');
    EXPECT_EQ(non_blank, 41);
}

}  // namespace
