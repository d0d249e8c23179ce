// interface/tests/model_generator_test.cpp
//
// The model generator: the model it builds, the cards it writes, and the copy of a
// generated formatted file to the unformatted form and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <complex>
#include <fstream>
#include <numbers>
#include <sstream>

#include "femdb/card_files.hpp"
#include "interface/model_generator.hpp"
#include "interface/result_copy.hpp"
#include "interface/tests/interface_test_support.hpp"
#include "interface/typed_records.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace {

using interface::GeneratedModel;
using interface::ModelElement;
using interface::ModelOptions;
using filestore_test::file_text;
using interface_test::lines_of;
using interface_test::ToolkitFixture;


// A wrong count in one element type shows up here before the finer tests run. The options leave
// the block at its default size, so the expected counts hold only while that default stays 2 x 2.
// They show how neighbours share nodes: four 4-node shells need 9 nodes, not 16, and the triangles
// split each cell in two, giving 8 elements on the same 9 nodes.
TEST(ModelGenerator, BuildsEachElementTypeWithItsStressPointGrid) {
    struct Case {
        // values_per_case is stress points times stress components times two, for the real and
        // imaginary parts. A 4-node shell has 10 points with 3 components, so 60 values; a brick
        // has 8 points with 6 components, so 96.
        ModelElement type;
        std::size_t nodes, elements;
        std::int32_t packed, points, values_per_case;
    };
    // A 2 x 2 block: nodes, elements, grid, stress points, values per element (complex).
    const std::vector<Case> cases = {
        {ModelElement::kShell4, 9, 4, 20303, 10, 10 * 3 * 2},
        {ModelElement::kShell8, 21, 4, 20202, 8, 8 * 3 * 2},
        {ModelElement::kTriangle, 9, 8, 20303, 8, 8 * 3 * 2},
        {ModelElement::kShell6, 25, 8, 20203, 6, 6 * 3 * 2},
        {ModelElement::kSolid8, 18, 4, 20202, 8, 8 * 6 * 2},
        {ModelElement::kTetra4, 18, 24, 20203, 4, 4 * 6 * 2},
    };
    for (const Case& c : cases) {
        ModelOptions o;
        o.element_types = {c.type};
        const GeneratedModel m = interface::generate_model(o);
        EXPECT_EQ(m.nodes.size(), c.nodes);
        ASSERT_EQ(m.elements.size(), c.elements);
        const auto& e = m.elements.front();
        // The three grid dimensions are packed as two-digit groups, slowest first: 2 x 3 x 3 gives
        // 20000 + 300 + 3 = 20303.
        EXPECT_EQ(e.grid_a * 10000 + e.grid_b * 100 + e.grid_c, c.packed);
        EXPECT_EQ(e.points, c.points);
        // The grid holds every place, not only those with a stress point: 2 x 3 x 3 makes 18
        // places for the 4-node shell although it has 10 points.
        EXPECT_EQ(e.grid.size(), static_cast<std::size_t>(e.grid_a * e.grid_b * e.grid_c));
        EXPECT_EQ(m.stresses[0][0].size(), static_cast<std::size_t>(c.values_per_case));
        // External and internal numbers must differ, otherwise code that confuses the two would
        // still pass on a generated model.
        for (const auto& n : m.nodes) EXPECT_NE(n.external, n.internal);
        for (std::size_t k = 0; k < m.elements.size(); ++k) {
            // Internal numbers run from 1 in the order of the vector, which is what lets other
            // code index by number minus one.
            EXPECT_EQ(m.elements[k].internal, static_cast<std::int32_t>(k + 1));
            EXPECT_NE(m.elements[k].external, m.elements[k].internal);
        }
    }
}

// The expected numbers contain -1 at grid places without a stress point. For the 4-node shell one
// surface reads 1 -1 2, -1 3 -1, 4 -1 5: corners at the ends and the centre in the middle. The
// node list turns at the far side, since points 4 and 5 run along the row while nodes 3 and 4 run
// round the element, so point 4 lies at node 4 and point 5 at node 3.
TEST(ModelGenerator, ThinShellsHaveCornerAndCentrePointsOnEachSurface) {
    struct Case {
        ModelElement type;
        std::vector<std::int32_t> numbers;  // per grid place, slow x middle x fast
        std::vector<std::int32_t> nodes;    // per point: its node (1-based), 0 the centre
    };
    const std::vector<Case> cases = {
        {ModelElement::kShell4,
         {1, -1, 2, -1, 3, -1, 4, -1, 5, 6, -1, 7, -1, 8, -1, 9, -1, 10},
         {1, 2, 0, 4, 3, 1, 2, 0, 4, 3}},
        {ModelElement::kTriangle,
         {1, -1, 2, -1, 3, -1, -1, 4, -1, 5, -1, 6, -1, 7, -1, -1, 8, -1},
         {1, 2, 0, 3, 1, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        ModelOptions o;
        o.element_types = {c.type};
        o.nx = 2;
        o.ny = 1;
        const GeneratedModel m = interface::generate_model(o);
        for (std::size_t k = 0; k < m.elements.size(); ++k) {
            const auto& e = m.elements[k];
            ASSERT_EQ(e.grid.size(), c.numbers.size());
            // Indexed by point number, so slot 0 stays unused. A slot still null after the scan
            // means that no grid place carries that number.
            std::vector<const interface::ModelStressPoint*> by_number(c.nodes.size() + 1, nullptr);
            for (std::size_t n = 0; n < e.grid.size(); ++n) {
                EXPECT_EQ(e.grid[n].number, c.numbers[n]) << "type " << e.type << " place " << n;
                if (e.grid[n].number > 0) by_number[static_cast<std::size_t>(e.grid[n].number)] = &e.grid[n];
            }
            // The points split evenly over two surfaces, and each surface has one centre: 10
            // points give 5 per surface and 4 corners, 8 points give 4 and 3.
            const std::size_t per_surface = c.nodes.size() / 2, corners = per_surface - 1;
            for (std::size_t p = 1; p <= c.nodes.size(); ++p) {
                ASSERT_NE(by_number[p], nullptr);
                double x = 0, y = 0;
                const std::int32_t node = c.nodes[p - 1];
                // One loop serves both kinds of point. For a corner the same node is added corners
                // times with weight 1/corners, which gives back its own coordinate; for the centre
                // each corner node is added once, which gives their mean.
                for (std::size_t r = 0; r < corners; ++r) {
                    const std::int32_t at = node == 0 ? e.nodes[r] : e.nodes[static_cast<std::size_t>(node - 1)];
                    x += m.nodes[static_cast<std::size_t>(at - 1)].x / static_cast<double>(corners);
                    y += m.nodes[static_cast<std::size_t>(at - 1)].y / static_cast<double>(corners);
                }
                EXPECT_NEAR(by_number[p]->x, x, 1e-6) << "type " << e.type << " point " << p;
                EXPECT_NEAR(by_number[p]->y, y, 1e-6) << "type " << e.type << " point " << p;
                // Numbering finishes the lower surface before it starts the upper one, so the
                // first half of the points lies at z = -0.01 and the second half at +0.01.
                EXPECT_NEAR(by_number[p]->z, p <= per_surface ? -0.01 : 0.01, 1e-7) << "type " << e.type << " point " << p;
            }
            // The centre of each surface carries the mean of its corners.
            const std::vector<float>& b = m.base[k];
            // Base stresses are stored point by point with three components each, so component
            // comp of point p on surface s sits at (s * per_surface + p) * 3 + comp.
            ASSERT_EQ(b.size(), c.nodes.size() * 3);
            for (std::size_t s = 0; s < 2; ++s) {
                for (std::size_t comp = 0; comp < 3; ++comp) {
                    double sum = 0.0;
                    // Zero-based position 2 is the centre, point 3 of each surface, in both
                    // element types. It is left out of the sum because it is the value being
                    // checked.
                    for (std::size_t p = 0; p < per_surface; ++p)
                        if (p != 2) sum += b[(s * per_surface + p) * 3 + comp];
                    EXPECT_FLOAT_EQ(b[(s * per_surface + 2) * 3 + comp], static_cast<float>(sum / static_cast<double>(corners)));
                }
            }
        }
    }
}

// Two elements in a row are enough to get one of each alternative, since the alternative follows
// from whether the internal number is odd or even. The alternatives may move the points but must
// keep the grid shape, the point count and the numbering.
TEST(ModelGenerator, SecondAlternativeShellKeepsTheCornerAndCentreGridAtItsOwnLevels) {
    ModelOptions o;
    o.element_types = {ModelElement::kShell4};
    o.nx = 2;
    o.ny = 1;
    o.second_alternative = true;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(m.elements.size(), 2u);
    const auto& first = m.elements[0];
    for (const auto& e : m.elements) {
        EXPECT_EQ(e.alternative, e.internal % 2 == 0 ? 2 : 1);
        EXPECT_EQ(e.grid_a * 10000 + e.grid_b * 100 + e.grid_c, 20303);
        EXPECT_EQ(e.points, 10);
        const auto levels = interface::level_coordinates_of(24, e.alternative);
        ASSERT_EQ(levels.size(), 3u);
        ASSERT_EQ(levels[1].size(), 3u);
        ASSERT_EQ(levels[2].size(), 3u);
        // The outermost level tells the alternatives apart: the first reaches the element edge at
        // -1, the second stops inside it at -0.7. The comparison is exact, so the table must hold
        // these very values.
        EXPECT_EQ(levels[2][0], e.alternative == 2 ? -0.7 : -1.0);
        // Each defined place lies at its levels' point of the bilinear map over the
        // nodes 1 2 3 4 at (xi, eta) = (-1, -1), (1, -1), (1, 1), (-1, 1).
        const double nxi[4] = {-1, 1, 1, -1}, neta[4] = {-1, -1, 1, 1};
        for (std::size_t n = 0; n < e.grid.size(); ++n) {
            // Places without a point are compared as well, so the pattern of -1 entries has to
            // match the first element's.
            EXPECT_EQ(e.grid[n].number, first.grid[n].number) << n;
            if (e.grid[n].number < 0) continue;
            // Levels index 2 is the fast direction and index 1 the middle one. Place 11, for
            // instance, gives 11 % 3 = 2 and (11 / 3) % 3 = 0, the last xi level and the first eta
            // level on the second surface.
            const double xi = levels[2][n % 3], eta = levels[1][(n / 3) % 3];
            double x = 0, y = 0;
            for (std::size_t r = 0; r < 4; ++r) {
                // The four weights add up to 1. At (-1, -1) node 1 has weight 0.25 * 2 * 2 = 1 and
                // the rest 0; at (-0.7, -0.7) it drops to 0.25 * 1.7 * 1.7 = 0.7225, so the point
                // moves inwards.
                const double w = 0.25 * (1 + nxi[r] * xi) * (1 + neta[r] * eta);
                x += w * m.nodes[static_cast<std::size_t>(e.nodes[r] - 1)].x;
                y += w * m.nodes[static_cast<std::size_t>(e.nodes[r] - 1)].y;
            }
            EXPECT_NEAR(e.grid[n].x, x, 1e-6) << "alternative " << e.alternative << " place " << n;
            EXPECT_NEAR(e.grid[n].y, y, 1e-6) << "alternative " << e.alternative << " place " << n;
        }
    }
}

// This pins the orientation of the point numbering against the node numbering, which a check of
// counts or coordinates alone would not reveal. The 8-node shell lists its corners as nodes 1, 3,
// 5 and 7, and its third point is nearest node 7 because points run row by row while nodes run
// round the element.
TEST(ModelGenerator, GaussPointsLieNearestTheCornerOfTheirPlaceInTheElement) {
    // Per stress point in number order, the node it lies nearest (among the corners):
    // the brick's nodes 1 2 3 4 are its (xi, eta) = (+1, +1), (-1, +1), (-1, -1),
    // (+1, -1) corners, so its first point, at (-, -, -), is nearest node 3.
    struct Case {
        ModelElement type;
        std::vector<std::int32_t> corners;  // the corner nodes (1-based places in the node list)
        std::vector<std::int32_t> nearest;
    };
    const std::vector<Case> cases = {
        {ModelElement::kSolid8, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 4, 2, 1, 7, 8, 6, 5}},
        {ModelElement::kShell8, {1, 3, 5, 7}, {1, 3, 7, 5, 1, 3, 7, 5}},
        {ModelElement::kShell6, {1, 2, 3}, {1, 2, 3, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        ModelOptions o;
        o.element_types = {c.type};
        const GeneratedModel m = interface::generate_model(o);
        for (const auto& e : m.elements) {
            std::vector<const interface::ModelStressPoint*> points;
            // Points are gathered in grid order; the number check below then proves that this
            // order is also the number order, which the nearest list relies on.
            for (const auto& g : e.grid)
                if (g.number != -1) points.push_back(&g);
            ASSERT_EQ(points.size(), c.nearest.size());
            for (std::size_t p = 0; p < points.size(); ++p) {
                EXPECT_EQ(points[p]->number, static_cast<std::int32_t>(p + 1));
                double best = 1e30;
                std::int32_t nearest = 0;
                for (std::int32_t place : c.corners) {
                    const auto& n = m.nodes[static_cast<std::size_t>(e.nodes[static_cast<std::size_t>(place - 1)] - 1)];
                    // Only the brick has nodes at different heights to choose between. For the
                    // shells the height is dropped, so the points of both surfaces map to the same
                    // corners and the expected list repeats itself.
                    const double dz = e.type == 21 ? points[p]->z - n.z : 0.0;  // shells: in the plane
                    const double d = std::hypot(points[p]->x - n.x, points[p]->y - n.y, dz);
                    // The comma keeps both assignments under the condition, so the distance and
                    // the node it belongs to change together.
                    if (d < best) best = d, nearest = place;
                }
                EXPECT_EQ(nearest, c.nearest[p]) << "type " << e.type << " point " << p + 1;
            }
        }
    }
}

// Each stress is rebuilt from the base value and a response computed here, so an error in the
// generator's formula cannot hide behind its own helper functions. Four headings times five
// frequencies plus the static case make 21 cases, with the static one last.
TEST(ModelGenerator, StressesAreTheBaseTimesAnSdofResponse) {
    ModelOptions o;
    o.directions = 4;
    o.frequencies = 5;
    o.static_case = true;
    o.seed = 42;
    const GeneratedModel m = interface::generate_model(o);
    ASSERT_EQ(m.cases.size(), 21u);
    const auto& last = m.cases.back();
    EXPECT_EQ(last.type, 0);
    EXPECT_EQ(last.complex, 0);
    for (std::size_t c = 0; c < m.cases.size(); ++c) {
        const auto& rc = m.cases[c];
        EXPECT_EQ(rc.reference, static_cast<std::int32_t>(c + 1));
        // A case that is not of type 2 keeps the response at 1, so its stresses must equal the
        // base values.
        std::complex<double> h{1.0, 0.0};
        if (rc.type == 2) {
            // Independent formula: heading (d - 1) * 90 degrees, omega from 0.2 to 1.6 in 4 steps.
            const double heading = (rc.direction - 1) * std::numbers::pi / 2;
            // Frequency numbers start at 1: number 1 gives 0.2 and number 5 gives 0.2 + 0.35 * 4 =
            // 1.6.
            const double omega = 0.2 + 0.35 * (rc.frequency - 1);
            EXPECT_NEAR(rc.heading, heading, 1e-6);
            EXPECT_NEAR(rc.omega, omega, 1e-6);
            // The response uses the omega and heading stored in the case, not the values
            // recomputed above. Those agree only within 1e-6, while the stresses below are
            // compared exactly.
            const double r = rc.omega / 0.8;
            // The stored heading and frequency set amplitude and phase. At the third frequency r =
            // 0.9 / 0.8 = 1.125, so 1 - r * r is about -0.266 and the real part is negative: the
            // response has passed resonance.
            h = (1.0 + 0.5 * std::cos(double(rc.heading))) / std::complex<double>(1 - r * r, 0.1 * r);
        }
        for (std::size_t e = 0; e < m.elements.size(); ++e) {
            const auto& v = m.stresses[c][e];
            const auto& b = m.base[e];
            for (std::size_t k = 0; k < b.size(); ++k) {
                if (rc.complex) {
                    // The product is formed in double and rounded once to float, matching the
                    // precision the stresses are kept to. Another rounding order could change the
                    // last bit and break the exact comparison. Real and imaginary parts alternate,
                    // at 2k and 2k + 1.
                    EXPECT_EQ(v[2 * k], double(float(b[k] * h.real())));
                    EXPECT_EQ(v[2 * k + 1], double(float(b[k] * h.imag())));
                } else {
                    // A real case stores one value per component, so its index is k without the
                    // doubling.
                    EXPECT_EQ(v[k], double(b[k]));
                }
            }
        }
    }
    // The same seed gives the same model, another seed other values.
    EXPECT_EQ(interface::generate_model(o).base, m.base);
    o.seed = 43;
    EXPECT_NE(interface::generate_model(o).base, m.base);
}

// The name takes 8 columns and each value 16, four to a line; a card with more values continues on
// a line with a blank name field, as the second MISOSEL line does. The digits also show the single
// precision of the values: 0.3 appears as 3.00000012E-01.
TEST(ModelGenerator, WritesTheCardsInTheCopyLayout) {
    ModelOptions o;
    o.nx = 1;
    o.ny = 1;
    o.directions = 1;
    o.frequencies = 1;
    const std::vector<std::string> l = lines_of(interface::bxf_text(interface::generate_model(o)));
    // The fixed indices below need these lines to exist, so a short text stops the test here.
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(l[0], "IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00  0.00000000E+00");
    EXPECT_EQ(l[1], "MISOSEL   1.00000000E+00  2.10000003E+11  3.00000012E-01  7.85000000E+03");
    EXPECT_EQ(l[2], "          0.00000000E+00  1.20000004E-05  0.00000000E+00  0.00000000E+00");
    EXPECT_EQ(l[3], "GNODE     1.00100000E+03  1.00000000E+00  6.00000000E+00  1.23456000E+05");
    // The closing card writes its values with two decimals instead of an exponent, unlike the data
    // cards.
    EXPECT_EQ(l.back(), "IEND                1.00            0.00            0.00            0.00");
    bool ptab = false;
    // The pointer declaration, recognisable by its negative first value, is searched for by its
    // whole text because its position depends on how many cards come before it.
    for (const std::string& s : l) {
        if (s == "RVSTRESS -4.00000000E+00  2.00000000E+00  1.00000000E+00  1.00000000E+00") ptab = true;
    }
    EXPECT_TRUE(ptab);
}

// The fixed values include cases where rounding at the eighth decimal can carry into the exponent,
// three-digit exponents, where the E letter gives way to the sign, and subnormal numbers down to
// 4.9e-324.
TEST(ModelGenerator, CardValuesAreWrittenAsTheEEditWritesThem) {
    // The generator's own E field against the edit library, in both card widths, on
    // rounding boundaries, at the exponents where the field changes form, and on
    // random values of single and double precision over the whole range.
    std::vector<double> values = {1.0,      -1.0,     0.5,       9.999999995,  9.9999999949, 99999999.95,
                                  1e99,     9.99999999e99, 9.999999995e99, 1e100, -1e100, 1e-99,
                                  1.0000000049e-100, 1e-100, 1e300, -1e-300, 1e308, 4.9e-324,
                                  2.5e-310, 123456789.5, 0.125, 1.5e10, -2.0e11, 3.0e8};
    // The fixed seed makes the random values the same in every run, so a failure can be repeated.
    std::mt19937_64 rng(99);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng();
        double v = 0;
        // Raw bits reinterpreted as a number spread the values over all exponents, which a uniform
        // draw over a range would not do. Odd rounds use the low 32 bits as a float, so
        // single-precision values widened to double are covered too.
        if (i % 2 == 0) {
            std::memcpy(&v, &bits, sizeof v);
        } else {
            const auto b32 = static_cast<std::uint32_t>(bits);
            float f = 0;
            std::memcpy(&f, &b32, sizeof f);
            v = f;
        }
        // Random bit patterns also encode infinities and NaN, which are dropped here.
        if (std::isfinite(v)) values.push_back(v);
    }
    for (const auto& [width, d] : {std::pair{16, 8}, std::pair{24, 16}}) {
        for (double v : values) {
            // The field starts full of # so that a column left unwritten makes the comparison
            // fail.
            std::string field(static_cast<std::size_t>(width), '#');
            interface::put_card_value(field, v, d);
            ASSERT_EQ(field, platform::edit_e(v, width, d, 1)) << std::hexfloat << v;
        }
    }
}

// Runs generated files through the copy and reads them back. The fixture's print file collects the
// layer's messages, which the test searches for errors at the end.
class GeneratedCopy : public ToolkitFixture {
protected:
    // Copies the file on in_path (kind in) to out_path (kind out).
    std::int32_t copy(const std::string& in_path, std::string_view in_kind, const std::string& out_path,
                      std::string_view out_kind) {
        // The interface layer keeps its selected files between calls, so it is reset before each
        // copy; otherwise the second leg of a round trip would start from the state of the first.
        femdb::reset_result_interface();
        platform::OpenSpec in;
        in.name = in_path;
        in.status = platform::FileStatus::kOld;
        in.form = in_kind == "FORMATTED" ? platform::FileForm::kFormatted : platform::FileForm::kUnformatted;
        in.action = platform::FileAction::kRead;
        platform::OpenSpec out;
        out.name = out_path;
        out.status = platform::FileStatus::kReplace;
        out.form = out_kind == "FORMATTED" ? platform::FileForm::kFormatted : platform::FileForm::kUnformatted;
        std::int32_t iu = 31, ou = 32;
        EXPECT_EQ(platform::open_unit(iu, in), 0);
        EXPECT_EQ(platform::open_unit(ou, out), 0);
        std::int32_t ierr = 0;
        SRES73(iu, in_kind, ou, out_kind, 0, ierr);
        EXPECT_EQ(ierr, 0);
        MRES73(0, ierr);
        // Both units are closed before returning, so the next call can use the same unit numbers
        // and open this output as its input.
        platform::close_unit(iu);
        platform::close_unit(ou);
        return ierr;
    }

    // Reads a formatted file card by card to its end; the status that ended it.
    std::int32_t end_status(const std::string& file) {
        // Reading needs no output file, hence unit 0 with the default selection. Statuses other
        // than 7301, 7302 and negative ones do not end the loop.
        femdb::reset_result_interface();
        platform::OpenSpec spec;
        spec.name = file;
        spec.status = platform::FileStatus::kOld;
        spec.action = platform::FileAction::kRead;
        std::int32_t unit = 31, none = 0, ierr = 0;
        EXPECT_EQ(platform::open_unit(unit, spec), 0);
        SRES73(unit, kKindFormatted, none, kSelectDefault, 0, ierr);
        std::vector<femdb::Word32> buf(2000);
        std::string name(8, ' ');
        std::int32_t nw = 0;
        // The limit keeps a reader that never reports an end from looping forever; the status
        // returned then is not an end status, so the caller's check fails.
        for (int cards = 0; cards < 1000000; ++cards) {
            GREC73(name, nw, buf, 2000, ierr);
            if (ierr == 7301 || ierr == 7302 || ierr < 0) break;
        }
        platform::close_unit(unit);
        return ierr;
    }
};

// The cases cross one plain shell model and one mixed model that includes a static case with
// single and double precision. The same file names serve every case, each one overwriting the
// last.
TEST_F(GeneratedCopy, FormattedToUnformattedAndBackIsIdentical) {
    struct Case {
        std::vector<ModelElement> types;
        bool static_case;
        bool double_precision;
    };
    const std::vector<Case> cases = {
        {{ModelElement::kShell4}, false, false},
        {{ModelElement::kShell8, ModelElement::kTriangle, ModelElement::kSolid8}, true, false},
        {{ModelElement::kShell4}, false, true},
        {{ModelElement::kShell8, ModelElement::kTriangle, ModelElement::kSolid8}, true, true},
    };
    for (const Case& c : cases) {
        ModelOptions o;
        o.element_types = c.types;
        o.static_case = c.static_case;
        o.double_precision = c.double_precision;
        const GeneratedModel m = interface::generate_model(o);
        ASSERT_EQ(interface::write_bxf(m, path("model.BXF")), 0);
        EXPECT_EQ(copy(path("model.BXF"), "FORMATTED", path("model.BXU"), "UNFORMATTED"), 0);
        EXPECT_EQ(copy(path("model.BXU"), "UNFORMATTED", path("back.BXF"), "FORMATTED"), 0);
        std::string original = file_text(path("model.BXF"));
        const std::string back = file_text(path("back.BXF"));
        if (c.double_precision) {
            // The copy between interface files reads over the FORMAT16 card that closes
            // the double-precision stresses (the reader reads on), so both copies stay
            // at width 24 up to the closing IEND. Everything else comes back unchanged.
            const std::string format16 = "FORMAT16            2.00           16.80\n";
            const std::string iend = "IEND                1.00            0.00            0.00            0.00\n";
            // Without this guard the subtraction of sizes below could wrap around on a short file,
            // as they are unsigned.
            ASSERT_GT(original.size(), format16.size() + iend.size());
            ASSERT_EQ(original.substr(original.size() - format16.size() - iend.size()), format16 + iend);
            // Removes only the FORMAT16 line, so the IEND line after it stays in the expected
            // text.
            original.erase(original.size() - format16.size() - iend.size(), format16.size());
        }
        // Comparing to a bool keeps a mismatch from printing both files in full; the block below
        // reports the first differing line instead. If one file is merely the beginning of the
        // other, no such line exists and this check alone reports it.
        EXPECT_TRUE(back == original);
        // The closing IEND keeps its code 1, end of superelement, at either width.
        EXPECT_EQ(end_status(path("back.BXF")), 7302);
        if (back != original) {
            const auto a = lines_of(original), b = lines_of(back);
            for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
                if (a[i] != b[i]) {
                    ADD_FAILURE() << "line " << i + 1 << "\n  " << a[i] << "\n  " << b[i];
                    break;
                }
            }
        }
        EXPECT_FALSE(printed_has("ERROR"));
    }
}

// The component code selects a stress component by its code, not by its position in the list, and
// the codes differ between shells and solids.
TEST(ModelGenerator, SingleComponentLeavesAUniaxialStressState) {
    interface::ModelOptions o;
    o.element_types = {interface::ModelElement::kShell4, interface::ModelElement::kSolid8};
    o.nx = 1;
    o.ny = 1;
    for (std::int32_t code : {1, 2}) {
        o.single_component = code;
        const interface::GeneratedModel m = interface::generate_model(o);
        ASSERT_EQ(m.base.size(), m.elements.size());
        for (std::size_t e = 0; e < m.elements.size(); ++e) {
            const bool solid = m.elements[e].type == static_cast<std::int32_t>(interface::ModelElement::kSolid8);
            // Values repeat this list point by point. For a shell, value 4 is position 4 % 3 = 1
            // and so code 2, while value 5 is code 4 and must be zero for both codes tried.
            const std::vector<std::int32_t> codes = solid ? std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}
                                                          : std::vector<std::int32_t>{1, 2, 4};
            // Without this flag a base of nothing but zeros would satisfy the zero checks; at
            // least one value of the chosen component must differ from zero in each element.
            bool any = false;
            for (std::size_t v = 0; v < m.base[e].size(); ++v) {
                if (codes[v % codes.size()] == code) {
                    any = any || m.base[e][v] != 0.0f;
                } else {
                    EXPECT_EQ(m.base[e][v], 0.0f);
                }
            }
            EXPECT_TRUE(any);
        }
    }
    // Code 7 is outside both lists above, so the option check must return a message; no model is
    // generated from it.
    o.single_component = 7;
    EXPECT_FALSE(interface::check_options(o).empty());
}

}  // namespace
