// interface/tests/generated_records_test.cpp
//
// The generator's further records and cases: what it builds for each option, and
// each option's file written, converted to a direct-access file, read back through
// the library record by record and copied back to a formatted file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "femdb/data_groups.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/superelements.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/element_data.hpp"
#include "interface/model_generator.hpp"
#include "interface/result_copy.hpp"
#include "interface/superelement_lists.hpp"
#include "interface/tests/interface_test_support.hpp"

namespace {

using interface::GeneratedModel;
using interface::ModelCase;
using interface::ModelElement;
using interface::ModelOptions;
using interface::ThicknessMode;
using filestore_test::file_text;
using interface_test::lines_of;
using interface_test::StartedToolkitFixture;
using interface_test::ToolkitFixture;

// Checks generated models in two stages: in memory, where cases, geometry and cards are compared
// with values worked out here, and through files. A file test writes the model, converts it, opens
// the result with the model's superelement selected and reads it back through the library. Node
// and case numbers start at 1 while the vectors start at 0, hence the frequent - 1. The file tests
// use the same few file names and the library's shared state, so each conversion starts by
// resetting the interface, and the buffer of one read is overwritten by the next.
std::size_t count_of(const GeneratedModel& m, std::string_view name) {
    return static_cast<std::size_t>(std::count_if(m.cards.begin(), m.cards.end(), [&](const auto& c) { return c.name == name; }));
}

// ---- The model as built ---------------------------------------------------------

TEST(GeneratedCases, CaseNumbersDirectionsFrequenciesAndTimeSteps) {
    struct Case {
        std::string what;
        ModelOptions o;
        std::vector<std::int32_t> references;   // of every case, in order
        std::vector<std::int32_t> per_direction;  // cases of each direction
    };
    // Three directions with two frequencies give six wave cases. They are set before the case's
    // own changes so that these can override them.
    auto with = [](auto set) {
        ModelOptions o;
        o.directions = 3;
        o.frequencies = 2;
        set(o);
        return o;
    };
    // A gap leaves out case_gap numbers once, after the first direction: with 3, the numbers 3, 4
    // and 5 stay free and the second direction starts at 6. references covers static cases too,
    // per_direction does not.
    const std::vector<Case> cases = {
        {"plain", with([](ModelOptions&) {}), {1, 2, 3, 4, 5, 6}, {2, 2, 2}},
        {"gap after the first direction", with([](ModelOptions& o) { o.case_gap = 3; }), {1, 2, 6, 7, 8, 9}, {2, 2, 2}},
        {"gap before the static case of one direction", with([](ModelOptions& o) {
             // With a single direction the gap falls before the static case: 1 and 2 are wave
             // cases, 3 and 4 are left out, and the static case is 5.
             o.directions = 1;
             o.case_gap = 2;
             o.static_case = true;
         }),
         {1, 2, 5}, {2}},
        {"last direction short", with([](ModelOptions& o) { o.unequal_frequencies = true; }), {1, 2, 3, 4, 5}, {2, 2, 1}},
        {"time steps", with([](ModelOptions& o) {
             // Time steps take the place of the frequencies set above, so there are 2 x 3 = 6
             // cases and not 12.
             o.directions = 2;
             o.time_steps = 3;
         }),
         {1, 2, 3, 4, 5, 6}, {3, 3}},
        {"static components", with([](ModelOptions& o) {
             // The wave cases are 1 and 2 and the components 3 to 5. A plain static case kept
             // beside them would make a sixth.
             o.directions = 1;
             o.static_components = 3;
             o.static_case = true;  // replaced by the components
         }),
         {1, 2, 3, 4, 5}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GeneratedModel m = interface::generate_model(c.o);
        std::vector<std::int32_t> refs;
        std::vector<std::int32_t> per_direction(static_cast<std::size_t>(c.o.directions), 0);
        for (const ModelCase& rc : m.cases) {
            refs.push_back(rc.reference);
            // A static case has no direction to count, and direction - 1 would not be a valid
            // index for it. The check below ties type 2 to having a direction.
            if (rc.direction > 0) ++per_direction[static_cast<std::size_t>(rc.direction - 1)];
            EXPECT_EQ(rc.type == 2, rc.direction > 0);
        }
        EXPECT_EQ(refs, c.references);
        EXPECT_EQ(per_direction, c.per_direction);
        // Every case has its stresses, and the pointer table covers the highest number.
        ASSERT_EQ(m.stresses.size(), m.cases.size());
    }
}

TEST(GeneratedCases, TimeStepsStaticComponentsAndReferencedDirections) {
    ModelOptions o;
    o.directions = 37;
    o.time_steps = 40;
    o.time_step = 0.25;
    o.static_components = 3;
    const GeneratedModel m = interface::generate_model(o);
    // The 37 x 40 = 1480 time steps come first and the three static components last, 1483 cases in
    // all.
    ASSERT_EQ(m.cases.size(), 37u * 40u + 3u);
    std::set<float> headings;
    for (const ModelCase& c : m.cases) {
        if (c.type != 2) continue;
        // The steps of one direction share its heading, so 37 distinct values at the end show that
        // no two directions fall on the same heading.
        headings.insert(c.heading);
        EXPECT_EQ(c.complex, 0);
        EXPECT_EQ(c.frequency, 0);
        EXPECT_FLOAT_EQ(c.time, 0.25f * static_cast<float>(c.step - 1));
        // Real stresses: the base times A(theta) cos(omega_n t).
        const double factor = (1.0 + 0.5 * std::cos(double(c.heading))) * std::cos(0.8 * double(c.time));
        // No gap is set, so the references run without holes and reference - 1 is also the index
        // of the case's stresses.
        const auto& v = m.stresses[static_cast<std::size_t>(c.reference - 1)][0];
        const auto& b = m.base[0];
        ASSERT_EQ(v.size(), b.size());
        // The product is rounded to single precision before the comparison, which is exact.
        // Working out the factor in another order could change the last bit and fail the test.
        EXPECT_EQ(v[0], double(float(b[0] * factor)));
    }
    EXPECT_EQ(headings.size(), 37u);
    // The static components share one external identification and carry slots 1..3.
    for (std::int32_t k = 1; k <= 3; ++k) {
        // With 1483 cases the index runs from 1480 to 1482, the last three cases.
        const ModelCase& c = m.cases[m.cases.size() - 4 + static_cast<std::size_t>(k)];
        EXPECT_EQ(c.type, 0);
        EXPECT_EQ(c.component, k);
        EXPECT_EQ(c.external, m.cases[m.cases.size() - 3].external);
        EXPECT_EQ(c.component_value, 1000.0f * static_cast<float>(k));
        EXPECT_EQ(m.stresses[static_cast<std::size_t>(c.reference - 1)][0][0], double(m.base[0][0]) * k);
    }
    // With WDRESREF the cases' own direction and frequency values are 0.
    ModelOptions w;
    w.wdresref = true;
    const GeneratedModel mw = interface::generate_model(w);
    EXPECT_EQ(count_of(mw, "WDRESREF"), mw.cases.size());
    for (const auto& card : mw.cards) {
        if (card.name != "RDRESREF") continue;
        // After the length in words[0], the attributes start at words[7] and take three words
        // each: code, identification and value. Indexes 9 and 12 are therefore the values of the
        // first two attributes.
        EXPECT_EQ(card.words[9], 0.0);
        EXPECT_EQ(card.words[12], 0.0);
    }
}

TEST(GeneratedGeometry, TetrahedraFillTheirBricksWithInteriorStressPoints) {
    ModelOptions o;
    o.element_types = {ModelElement::kTetra4};
    o.nx = 2;
    o.ny = 1;
    const GeneratedModel m = interface::generate_model(o);
    // Two bricks of six tetrahedra give 12 elements, and 3 x 2 x 2 brick corners give 12 nodes.
    ASSERT_EQ(m.elements.size(), 12u);
    ASSERT_EQ(m.nodes.size(), 12u);
    auto at = [&](std::int32_t node) {
        const auto& n = m.nodes[static_cast<std::size_t>(node - 1)];
        return std::array<double, 3>{n.x, n.y, n.z};
    };
    double total = 0;
    for (const auto& e : m.elements) {
        ASSERT_EQ(e.nodes.size(), 4u);
        EXPECT_EQ(e.type, 33);
        const auto p0 = at(e.nodes[0]), p1 = at(e.nodes[1]), p2 = at(e.nodes[2]), p3 = at(e.nodes[3]);
        const double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const double b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        const double c[3] = {p3[0] - p0[0], p3[1] - p0[1], p3[2] - p0[2]};
        // The product of a with the cross product of b and c is six times the signed volume.
        // Swapping two nodes turns the sign, so the check below covers the node order as well as
        // the size.
        const double volume = (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
        EXPECT_GT(volume, 0.0);
        total += volume;
        // Four stress points in a 2 x 2 x 3 grid, numbered in grid order, point k
        // nearest to node k: three on the first level at places (1, 1), (1, 3) and
        // (2, 2), the fourth at (2, 2) of the second level.
        EXPECT_EQ(e.grid_a * 10000 + e.grid_b * 100 + e.grid_c, 20203);
        ASSERT_EQ(e.points, 4);
        ASSERT_EQ(e.grid.size(), 12u);
        // A grid place has index 6 (a - 1) + 3 (b - 1) + (c - 1). Places (1, 1), (1, 3) and (2, 2)
        // of the first level are 0, 2 and 4, and (2, 2) of the second level is 6 + 3 + 1 = 10.
        const std::size_t places[4] = {0, 2, 4, 10};
        for (std::size_t n = 0; n < e.grid.size(); ++n) {
            const bool defined = std::find(std::begin(places), std::end(places), n) != std::end(places);
            EXPECT_EQ(e.grid[n].number != -1, defined) << n;
        }
        for (int k = 0; k < 4; ++k) {
            const auto& g = e.grid[places[k]];
            EXPECT_EQ(g.number, k + 1);
            double best = 1e30;
            int nearest = -1;
            for (int v = 0; v < 4; ++v) {
                const auto p = at(e.nodes[static_cast<std::size_t>(v)]);
                const double d = std::hypot(g.x - p[0], g.y - p[1], g.z - p[2]);
                // The strict comparison keeps the earlier node on a tie.
                if (d < best) {
                    best = d;
                    nearest = v;
                }
            }
            EXPECT_EQ(nearest, k);
        }
    }
    // Six tetrahedra to a brick of 1 x 1 x 0.2, two bricks.
    EXPECT_NEAR(total, 2 * 1.0 * 1.0 * 10 * o.thickness, 1e-6);
}

TEST(GeneratedGeometry, SixNodeTrianglesHaveTheirMidSideNodesBetweenTheirCorners) {
    ModelOptions o;
    o.element_types = {ModelElement::kShell6};
    o.nx = 2;
    o.ny = 1;
    const GeneratedModel m = interface::generate_model(o);
    // Each of the two cells is split into two triangles. Half steps in both directions give (2 x 2
    // + 1) x (2 x 1 + 1) = 15 nodes.
    ASSERT_EQ(m.elements.size(), 4u);
    ASSERT_EQ(m.nodes.size(), 15u);  // the half-step grid, cell centres included
    auto at = [&](std::int32_t node) {
        const auto& n = m.nodes[static_cast<std::size_t>(node - 1)];
        return std::array<double, 3>{n.x, n.y, n.z};
    };
    double area = 0;
    for (const auto& e : m.elements) {
        ASSERT_EQ(e.nodes.size(), 6u);
        EXPECT_EQ(e.type, 26);
        EXPECT_EQ(e.points, 6);
        for (int k = 0; k < 3; ++k) {
            const auto a = at(e.nodes[static_cast<std::size_t>(k)]), b = at(e.nodes[static_cast<std::size_t>((k + 1) % 3)]);
            // Mid-side node 3 + k belongs to the side from corner k to the next one. The remainder
            // closes the triangle: node 5 lies between corners 2 and 0.
            const auto mid = at(e.nodes[static_cast<std::size_t>(3 + k)]);
            for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(mid[c], 0.5 * (a[c] + b[c]));
        }
        const auto p0 = at(e.nodes[0]), p1 = at(e.nodes[1]), p2 = at(e.nodes[2]);
        // The cross product in x and y is twice the signed area, positive for counter-clockwise
        // corners. Two cells of 1 x 1 then give the total of 2 below.
        const double twice = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0]);
        EXPECT_GT(twice, 0.0) << "counter-clockwise";
        area += 0.5 * twice;
    }
    EXPECT_NEAR(area, 2.0, 1e-9);
}

TEST(GeneratedGeometry, ThicknessesEccentricityBeamsAndLayers) {
    ModelOptions o;
    o.element_types = {ModelElement::kShell4, ModelElement::kTriangle, ModelElement::kLayered8};
    o.thickness_mode = ThicknessMode::kPerNode;
    o.eccentricity = 0.05;
    o.beams = 7;
    o.shell_layers = 3;
    const GeneratedModel m = interface::generate_model(o);
    std::map<std::int32_t, double> gelth;
    for (const auto& c : m.cards) {
        // words[0] of a card is its length, so index 1 is the thickness number and index 2 the
        // thickness. Every GELTH card is kept here because each shell node looks up its own number
        // below.
        if (c.name == "GELTH") gelth[static_cast<std::int32_t>(c.words[1])] = c.words[2];
    }
    std::size_t beams = 0, layered = 0;
    for (const auto& e : m.elements) {
        // Beams and layered shells leave the loop early: they have no stress points and no
        // thickness number per node, so the shell checks further down do not apply to them.
        if (e.type == interface::kBeamElementType) {
            ++beams;
            EXPECT_EQ(e.nodes.size(), 2u);
            EXPECT_EQ(e.points, 0);
            EXPECT_TRUE(e.geono.empty());
            continue;
        }
        if (e.type == 35) {
            ++layered;
            // A layered shell has a single number, that of its layer set, instead of one thickness
            // number per node.
            EXPECT_EQ(e.geono, std::vector<std::int32_t>{1});
            EXPECT_EQ(e.points, 0);
            EXPECT_EQ(e.nodes.size(), 8u);
            continue;
        }
        // A shell: one thickness number per node, each a GELTH record of the node's
        // thickness; its stress points lie half that thickness about the mid-surface
        // moved by the eccentricity.
        ASSERT_EQ(e.geono.size(), e.nodes.size());
        EXPECT_EQ(e.eccno, 1);
        for (std::size_t k = 0; k < e.nodes.size(); ++k) {
            // The thickness number is the node number plus one, so node 1 refers to GELTH number
            // 2.
            EXPECT_EQ(e.geono[k], 1 + e.nodes[k]);
            ASSERT_EQ(gelth.count(e.geono[k]), 1u);
        }
        // The grid holds the bottom surface first and the top surface after it in the same order,
        // so places k and k + half lie one above the other. With six places, for example, place 1
        // pairs with place 4.
        const std::size_t half = e.grid.size() / 2;
        for (std::size_t k = 0; k < half; ++k) {
            const auto& bottom = e.grid[k];
            const auto& top = e.grid[k + half];
            if (bottom.number == -1) continue;
            EXPECT_NEAR(0.5 * (bottom.z + top.z), 0.05, 1e-6);
            // The thickness grows linearly from 0.02 at the origin. With three element types the
            // divisor of x is 3 x 4 - 2 = 10, so at x = 10 and y = 2 it is 0.02 x 1.75 = 0.035.
            const double t = 0.02 * (1.0 + 0.5 * bottom.x / (3 * 4.0 - 2.0) + 0.25 * bottom.y / 2.0);
            EXPECT_NEAR(top.z - bottom.z, t, 1e-6);
        }
    }
    EXPECT_EQ(beams, 7u);
    EXPECT_EQ(layered, 4u);
    // The layers: plate, stiffener, plate, stacked from the mid-surface.
    EXPECT_EQ(count_of(m, "GSLAYER"), 1u);
    // Three layers alternate plate, stiffener, plate, which gives two plate records and one
    // stiffener record. Each layer has an eccentricity record of its own, and the one stiffener
    // needs one section.
    EXPECT_EQ(count_of(m, "GSLPLATE"), 2u);
    EXPECT_EQ(count_of(m, "GSLSTIFF"), 1u);
    EXPECT_EQ(count_of(m, "GECC"), 3u);
    EXPECT_EQ(count_of(m, "GBARM"), 1u);
    std::vector<double> offsets;
    for (const auto& c : m.cards) {
        if (c.name == "GECC") offsets.push_back(c.words[3]);
    }
    // Offsets run from the middle of the first plate to the middle of each layer. Plates are 0.02
    // thick and the stiffener 0.2 high: half a plate and half the stiffener make 0.11, half a
    // plate, the whole stiffener and half the next plate 0.22.
    EXPECT_NEAR(offsets[0], 0.0, 1e-9);
    EXPECT_NEAR(offsets[1], 0.01 + 0.1, 1e-7);
    EXPECT_NEAR(offsets[2], 0.01 + 0.2 + 0.01, 1e-7);
}

TEST(GeneratedOptions, ImpossibleOptionsAreRefusedWithTheReason) {
    struct Case {
        std::string what;
        ModelOptions o;
        std::string reason;
    };
    auto with = [](auto set) {
        ModelOptions o;
        set(o);
        return o;
    };
    // reason is a fragment looked for in the message, so the wording around it may change. An
    // empty reason marks options that have to be accepted.
    const std::vector<Case> cases = {
        {"defaults", ModelOptions{}, ""},
        {"a million elements", with([](ModelOptions& o) {
             o.nx = 1000;
             o.ny = 1000;
         }),
         ""},
        {"beyond single precision", with([](ModelOptions& o) {
             // 5000 x 5000 is 25,000,000 elements, more than 2^24 = 16,777,216, above which single
             // precision no longer holds every whole number. The million of the case before stays
             // below that.
             o.nx = 5000;
             o.ny = 5000;
         }),
         "2^24"},
        {"no element type", with([](ModelOptions& o) { o.element_types.clear(); }), "no element type"},
        {"seven static components", with([](ModelOptions& o) { o.static_components = 7; }), "slots 1 to 6"},
        {"unequal with one frequency", with([](ModelOptions& o) {
             // Taking one frequency from the last direction would leave it with none.
             o.frequencies = 1;
             o.unequal_frequencies = true;
         }),
         "two frequencies"},
        {"no layers", with([](ModelOptions& o) { o.shell_layers = 0; }), "1 to 1000 layers"},
    };
    for (const Case& c : cases) {
        const std::string reason = interface::check_options(c.o);
        if (c.reason.empty()) {
            EXPECT_EQ(reason, "") << c.what;
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        }
    }
    // Index 2 is the 5000 x 5000 case, so its place in the list matters. Writing has to refuse the
    // same options as the check.
    EXPECT_EQ(interface::write_bxf(cases[2].o, ::testing::TempDir() + "/never.BXF"), -1);
}

// ---- Written, converted and read back --------------------------------------------

class GeneratedRecords : public StartedToolkitFixture {
protected:

    // Writes and converts the model and opens the direct-access file with the
    // model's superelement selected.
    void convert_and_open(const GeneratedModel& m) {
        // One test converts many models in turn, so what the library keeps from the model before
        // is cleared first.
        femdb::reset_result_interface();
        ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
        std::string report;
        ASSERT_EQ(interface::convert_bxf_to_bxn(path("model.BXF"), path("model.BXN"), report, 1, m.superelement), 0)
            << report;
        // A two-level model has its results under superelement 2, so the number comes from the
        // model and not from a constant.
        ASSERT_EQ(open_results(path("model.BXN"), m.superelement), 0);
    }

    // Copies the open direct-access file back to a formatted file; its lines.
    std::vector<std::string> copied_back() {
        const std::int32_t unit = platform::find_free_unit(40, 60);
        platform::OpenSpec spec;
        spec.name = path("back.BXF");
        // Every case of the loop copies to the same name, and the file of the case before has to
        // give way.
        spec.status = platform::FileStatus::kReplace;
        EXPECT_EQ(platform::open_unit(unit, spec), 0);
        std::int32_t in = 1, out = unit, ierr = 0;
        // The source and target, with their kinds, are set before MRES73 is called. Unit 1 is the
        // direct-access side, and the unit just opened is the formatted side.
        SRES73(in, kKindVeblan, out, kKindFormatted, 0, ierr);
        EXPECT_GE(ierr, 0);
        MRES73(0, ierr);
        EXPECT_GE(ierr, 0);
        // The unit is closed before the file is read as text, so that lines still held in a buffer
        // reach it.
        platform::close_unit(unit);
        return lines_of(file_text(path("back.BXF")));
    }
};

TEST_F(GeneratedRecords, EachOptionReadsBackRecordByRecordAndCopiesBack) {
    struct Case {
        std::string what;
        ModelOptions o;
    };
    auto with = [](auto set) {
        ModelOptions o;
        // Each case also has a static case, unless its own changes put static components in its
        // place.
        o.static_case = true;
        set(o);
        return o;
    };
    const std::vector<Case> cases = {
        {"node and element texts", with([](ModelOptions& o) { o.texts = true; })},
        {"boundary codes", with([](ModelOptions& o) { o.boundary_codes = true; })},
        {"named sets with a missing member", with([](ModelOptions& o) {
             o.named_sets = true;
             o.set_member_missing = true;
         })},
        {"static components", with([](ModelOptions& o) { o.static_components = 6; })},
        {"wave-result references", with([](ModelOptions& o) { o.wdresref = true; })},
        {"time steps", with([](ModelOptions& o) {
             // One direction of 40 steps and the static case make 41 cases. The next entry reaches
             // 38 through 37 directions of one frequency.
             o.directions = 1;
             o.time_steps = 40;
         })},
        {"37 directions", with([](ModelOptions& o) {
             o.directions = 37;
             o.frequencies = 1;
         })},
        {"unequal frequency counts and a gap", with([](ModelOptions& o) {
             // Numbers are missing in the middle of the range, and the last direction has one case
             // fewer, so neither the numbers nor the counts can be taken as regular when reading
             // back.
             o.unequal_frequencies = true;
             o.case_gap = 5;
         })},
        {"tetrahedra, beams and per-element thickness", with([](ModelOptions& o) {
             o.element_types = {ModelElement::kTetra4, ModelElement::kShell8};
             o.beams = 7;
             o.thickness_mode = ThicknessMode::kPerElement;
         })},
        {"per-node thickness and eccentricity", with([](ModelOptions& o) {
             o.element_types = {ModelElement::kShell4, ModelElement::kTriangle, ModelElement::kSolid8};
             o.thickness_mode = ThicknessMode::kPerNode;
             o.eccentricity = -0.01;
         })},
        {"layered shells", with([](ModelOptions& o) {
             o.element_types = {ModelElement::kLayered8, ModelElement::kShell4};
             o.shell_layers = 5;
         })},
        {"two levels", with([](ModelOptions& o) { o.two_level = true; })},
        {"everything in double precision", with([](ModelOptions& o) {
             // The options tried one by one above are combined here, with values in double
             // precision and the results below a top superelement.
             o.element_types = {ModelElement::kShell4, ModelElement::kTetra4, ModelElement::kLayered8};
             o.double_precision = true;
             o.texts = true;
             o.boundary_codes = true;
             o.named_sets = true;
             o.wdresref = true;
             o.two_level = true;
             o.beams = 2;
             o.thickness_mode = ThicknessMode::kPerNode;
             o.eccentricity = 0.01;
             o.static_components = 3;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GeneratedModel m = interface::generate_model(c.o);
        convert_and_open(m);
        interface_test::check_cards(m);
        // Back to the formatted file, card for card. The copy declares a table only
        // where the reader needs one: RSUPTRAN's declaration of its single key is not
        // written again.
        std::vector<std::string> original = lines_of(interface::bxf_text(m));
        std::erase_if(original, [](const std::string& l) { return l.rfind("RSUPTRAN -4.", 0) == 0; });
        const std::vector<std::string> back = copied_back();
        // The first difference is reported and ends the comparison, since one missing line would
        // make all later lines differ. The loop stops at the shorter text, so the size check after
        // it is what finds lines missing at the end.
        for (std::size_t i = 0; i < std::min(original.size(), back.size()); ++i) {
            if (original[i] != back[i]) {
                ADD_FAILURE() << "line " << i + 1 << "\n  " << original[i] << "\n  " << back[i];
                break;
            }
        }
        EXPECT_EQ(back.size(), original.size());
        std::int32_t ierr = 0;
        // The file is closed before the next case writes and opens the same names again.
        CLOS73(0, ierr);
        EXPECT_FALSE(printed_has("ERROR"));
        EXPECT_FALSE(printed_has("WARNING"));
    }
}

TEST_F(GeneratedRecords, TwoLevelModelIsSuperelementTwoBelowTheTopWithItsTransformation) {
    ModelOptions o;
    o.two_level = true;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(m.superelement, 2);
    convert_and_open(m);
    // The listing from the top offers superelement 2, reached from superelement 1.
    std::vector<std::int32_t> list(10, 0);
    std::int32_t n = 0, ierr = 0;
    // n is asserted to be 1 before list is read: list starts as zeros, and a count of 0 would
    // otherwise show up as a wrong superelement number.
    GESLST(1, list, n, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0], 2);
    GRROUT(2, 0, 1, list, n, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0], 2);
    // Only superelement 2 has result data.
    std::int32_t top = 1;
    // Selecting the top fails with 7345, and the selection of superelement 2 after it has to
    // succeed, as the reads below depend on it.
    CSEL73(top, ierr);
    EXPECT_EQ(ierr, 7345);
    std::int32_t model = 2;
    CSEL73(model, ierr);
    ASSERT_EQ(ierr, 0);
    // One transformation record: a rotation about z and a shift, by columns.
    std::int32_t count = 0, nref = 0;
    std::array<std::int32_t, 6> ranges{};
    GNRC73("RSUPTRAN", count, ranges, nref, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(count, 1);
    // The record has 18 words: its length, its key and the 16 values of a 4 x 4 matrix.
    std::vector<femdb::Word32> buf(18);
    const std::array<std::int32_t, 1> one{1};
    GRES73("RSUPTRAN", n, one, 1, buf, 18, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(n, 18);
    const std::array<double, 16> t = interface::superelement_transformation();
    // The record holds single precision, so the expected value is narrowed before the exact
    // comparison. The matrix starts at index 2, after length and key.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(femdb::real_of(buf[static_cast<std::size_t>(2 + k)]), static_cast<float>(t[static_cast<std::size_t>(k)]));
    // The matrix is stored by columns: row 1, column 0 is t[1], and the shift in column 3 is t[12]
    // to t[14].
    auto at = [&](int i, int j) { return t[static_cast<std::size_t>(i + 4 * j)]; };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double dot = 0;
            // This is the product of columns i and j. It has to be 1 for a column with itself and
            // 0 otherwise, so the upper 3 x 3 block turns without stretching.
            for (int k = 0; k < 3; ++k) dot += at(k, i) * at(k, j);
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-7);
        }
        EXPECT_EQ(at(3, i), 0.0);
    }
    EXPECT_EQ(at(3, 3), 1.0);
    // For a turn about z, row 1 of the first column is the sine and row 0 the cosine. 0.5 and
    // 0.866 give pi / 6, and the sign makes it counter-clockwise.
    EXPECT_NEAR(std::atan2(at(1, 0), at(0, 0)), std::numbers::pi / 6, 1e-7);
}

TEST_F(GeneratedRecords, SetsReadInSequenceAndTheMissingMemberHasNoElement) {
    ModelOptions o;
    o.nx = 3;
    o.ny = 2;
    o.named_sets = true;
    o.set_member_missing = true;
    const GeneratedModel m = interface::generate_model(o);
    convert_and_open(m);
    std::int32_t type = 0, ierr = 0;
    // GREC73 below reads in sequence from the current position, so the group is rewound first.
    RWND73("GSETMEMB", 0, type, ierr);
    ASSERT_GE(ierr, 0);
    std::vector<femdb::Word32> buf(1100);
    std::vector<std::array<std::int32_t, 3>> keys;
    std::vector<std::int32_t> members_of_set_1;
    for (;;) {
        std::string name = "GSETMEMB";
        std::int32_t nw = 0;
        GREC73(name, nw, buf, 1100, ierr);
        // 7303 is the end of the group and the normal way out of the loop. It is tested before the
        // assertion, which would take it for a failure.
        if (ierr == 7303) break;
        ASSERT_EQ(ierr, 0);
        // Words are counted from 1 as in the records, and whole numbers stored as reals are
        // rounded back to integers.
        auto word = [&](int k) { return femdb::round_half_away32(femdb::real_of(buf[static_cast<std::size_t>(k - 1)])); };
        keys.push_back({word(2), word(3), word(4)});
        if (word(2) == 1) {
            // Members start at word 6 and end at the record's length in word 1. Set 1 spreads over
            // two records, and appending in reading order joins them into 1 to 7.
            for (int k = 6; k <= word(1); ++k) members_of_set_1.push_back(word(k));
        }
    }
    // Set 1 over records 1 and 2 (elements), set 2 (nodes), set 3 (nodes and elements).
    EXPECT_EQ(keys, (std::vector<std::array<std::int32_t, 3>>{{1, 1, 2}, {1, 2, 2}, {2, 1, 1}, {3, 1, 1}, {3, 1, 2}}));
    EXPECT_EQ(members_of_set_1, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    // The 3 x 2 elements are numbered 1 to 6, so member 7 of set 1 names no element and its lookup
    // has to fail.
    const std::array<std::int32_t, 1> missing{7};
    std::int32_t nw = 0;
    GRES73("GELMNT1", nw, missing, 1, buf, 1100, ierr);
    EXPECT_TRUE(ierr == 7305 || ierr == 7306) << ierr;
    // The names.
    std::string name(8, ' ');
    std::vector<std::string> texts(2, std::string(72, ' '));
    std::int32_t nname = 0, ntext = 0;
    for (const auto& [set, expected] : {std::pair{1, "PLATE"}, std::pair{2, "EDGE"}, std::pair{3, "CORNER"}}) {
        const std::array<std::int32_t, 1> key{set};
        GTXT73("TDSETNAM", key, 1, name, nname, 2, texts, ntext, ierr);
        ASSERT_EQ(ierr, 0);
        // The name comes back in a field of eight characters, so padding is removed before the
        // comparison.
        EXPECT_EQ(std::string(femdb::trimmed(name)), expected);
    }
}

TEST_F(GeneratedRecords, ThicknessEccentricityAndLayerNumbersLeadToTheirRecords) {
    ModelOptions o;
    o.element_types = {ModelElement::kShell4, ModelElement::kLayered8};
    o.thickness_mode = ThicknessMode::kPerNode;
    o.eccentricity = 0.03;
    o.shell_layers = 4;
    const GeneratedModel m = interface::generate_model(o);
    convert_and_open(m);
    std::vector<femdb::Word32> buf(1100);
    auto word = [&](int k) { return femdb::real_of(buf[static_cast<std::size_t>(k - 1)]); };
    // Returns the status and leaves the record in buf, where word() looks. The next read replaces
    // it, so a number needed later has to be copied out first.
    auto read = [&](std::string_view group, std::int32_t key) {
        const std::array<std::int32_t, 1> k{key};
        std::int32_t nw = 0, ierr = 0;
        GRES73(group, nw, k, 1, buf, 1100, ierr);
        return ierr;
    };
    std::vector<std::int32_t> refs(30, 0);
    std::int32_t n = 0, ierr = 0;
    // A shell: a thickness per node and the eccentricity.
    const auto& shell = m.elements.front();
    BXFGF1("GEONO", shell.internal, 30, n, refs, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(n, 4);
    for (std::int32_t k = 0; k < 4; ++k) {
        ASSERT_EQ(read("GELTH", refs[static_cast<std::size_t>(k)]), 0);
        const auto& node = m.nodes[static_cast<std::size_t>(shell.nodes[static_cast<std::size_t>(k)] - 1)];
        // With two element types the divisor of x is 2 x 4 - 2 = 6. At x = 6 and y = 2 the
        // thickness is again 0.02 x 1.75 = 0.035.
        EXPECT_NEAR(word(3), 0.02 * (1.0 + 0.5 * node.x / (2 * 4.0 - 2.0) + 0.25 * node.y / 2.0), 1e-8);
    }
    // Element 0 continues with the shell asked for above, so this query has to stay after the
    // GEONO one and before the layered shell's.
    BXFGF1("ECCNO", 0, 30, n, refs, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(n, 1);
    ASSERT_EQ(read("GECCEN", refs[0]), 0);
    EXPECT_EQ(word(3), 0.0f);
    EXPECT_EQ(word(4), 0.0f);
    EXPECT_EQ(word(5), 0.03f);
    // A layered shell: its layer set, and each layer as a plate or a stiffener.
    const auto& layered = m.elements.back();
    ASSERT_EQ(layered.type, 35);
    BXFGF1("GEONO", layered.internal, 30, n, refs, ierr);
    ASSERT_EQ(n, 1);
    ASSERT_EQ(read("GSLAYER", refs[0]), 0);
    ASSERT_EQ(word(3), 4.0f);
    std::vector<std::int32_t> layers;
    // Word 3 is the number of layers and the layer numbers follow from word 4, here words 4 to 7.
    for (int k = 0; k < 4; ++k) layers.push_back(femdb::round_half_away32(word(4 + k)));
    EXPECT_EQ(layers, (std::vector<std::int32_t>{1, 2, 3, 4}));
    for (std::int32_t layer : layers) {
        SCOPED_TRACE(layer);
        // Odd layers are plates and even ones stiffeners. The plate record is looked up for both
        // kinds, because a stiffener must not have one.
        const bool plate = layer % 2 == 1;
        const std::int32_t plate_status = read("GSLPLATE", layer);
        if (plate) {
            ASSERT_EQ(plate_status, 0);
            // Both numbers are taken from the plate record before the first read below, which
            // overwrites the buffer.
            const std::int32_t thickness = femdb::round_half_away32(word(6));
            const std::int32_t eccentricity = femdb::round_half_away32(word(7));
            ASSERT_EQ(read("GELTH", thickness), 0);
            EXPECT_EQ(word(3), 0.02f);
            ASSERT_EQ(read("GECC", eccentricity), 0);
            EXPECT_EQ(word(3), 1.0f);
            continue;
        }
        EXPECT_TRUE(plate_status == 7305 || plate_status == 7306) << plate_status;
        ASSERT_EQ(read("GSLSTIFF", layer), 0);
        // The section number is saved before BXFGIF puts the section's record in the same buffer.
        const std::int32_t section = femdb::round_half_away32(word(6));
        const std::array<std::int32_t, 1> key{section};
        std::int32_t nw = 0, at = 0;
        BXFGIF("GBARM", nw, key, 1, buf, 1100, at, ierr);
        ASSERT_EQ(ierr, 0);
        // Sections are numbered by stiffener and not by layer: layer 2 uses section 1 and layer 4
        // section 2.
        EXPECT_EQ(section, layer / 2);
        EXPECT_EQ(word(3), 0.2f);  // the stiffener's height, its layer thickness
    }
}

}  // namespace
