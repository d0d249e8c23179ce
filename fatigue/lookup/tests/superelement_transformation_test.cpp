// fatigue/lookup/tests/superelement_transformation_test.cpp
//
// TVCTRN on generated interface files (one level without a transformation, two
// levels with one, and altered transformation records), and the matrix-vector
// product and line projection as tables of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <cmath>
#include <vector>

#include "fatigue/lookup/superelement_transformation.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "interface/tests/interface_test_support.hpp"

namespace {

using interface::GeneratedModel;
using interface::ModelOptions;

// Base of the TVCTRN tests. A test hands a generated model to convert_and_open and then calls the
// routines on the file left open. Matrices are 16 values by columns: element (i, j), counted from
// 0, is at i + 4 * j, so (0, 3) is value 12.
class Transformation : public interface_test::StartedToolkitFixture {
protected:
    // Writes the model's formatted file, with the 16 values of its transformation
    // record replaced when values are given, converts and opens it.
    void convert_and_open(const GeneratedModel& m, const std::array<double, 16>* values = nullptr) {
        femdb::reset_result_interface();
        std::vector<std::string> lines = interface_test::lines_of(interface::bxf_text(m));
        if (values) {
            // Two leading words and the 16 values make 18 words. At four to a line they fill five
            // lines, the last with two words.
            std::vector<double> words{18, 1};
            words.insert(words.end(), values->begin(), values->end());
            std::vector<std::string> card;
            for (std::size_t i = 0; i < words.size(); i += 4) {
                // Continuation lines start with eight blanks in place of the record name, so the
                // 16-character fields stand in the same columns on every line.
                std::string line(i == 0 ? "RSUPTRAN" : "        ");
                // The upper bound ends the last line early: from i = 16 only words 16 and 17 are
                // written.
                for (std::size_t k = i; k < std::min(words.size(), i + 4); ++k) {
                    std::string field(16, ' ');
                    interface::put_card_value(field, words[k], 8);
                    line += field;
                }
                card.push_back(line);
            }
            // A line starting with "RSUPTRAN -4." begins with the record name too, so it has to be
            // passed over to reach the line that carries the values.
            auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.rfind("RSUPTRAN", 0) == 0 && l.rfind("RSUPTRAN -4.", 0) != 0;
            });
            // Erasing from end() would be undefined, so the record must have been found before the
            // lines are replaced.
            ASSERT_NE(at, lines.end());
            // As many lines are removed as the new card has, which relies on the generated record
            // taking five lines as well. The iterator returned by erase is the place to insert,
            // since the old one is no longer valid.
            at = lines.erase(at, at + static_cast<std::ptrdiff_t>(card.size()));
            lines.insert(at, card.begin(), card.end());
        }
        {
            // The stream lives in a block of its own, so it is flushed and closed before the
            // conversion reads the file.
            std::ofstream out(path("model.BXF"));
            for (const std::string& l : lines) out << l << '\n';
        }
        std::string report;
        ASSERT_EQ(interface::convert_bxf_to_bxn(path("model.BXF"), path("model.BXN"), report, 1, m.superelement), 0)
            << report;
        ASSERT_EQ(open_results(path("model.BXN"), m.superelement), 0);
    }
    static GeneratedModel two_level() {
        ModelOptions o;
        o.two_level = true;
        return interface::generate_model(o);
    }
    static std::array<double, 16> identity() {
        std::array<double, 16> i{};
        // The places 0, 5, 10 and 15 are the diagonal, whether the 16 values are read by rows or
        // by columns.
        for (std::size_t k = 0; k < 4; ++k) i[5 * k] = 1.0;
        return i;
    }
};

TEST_F(Transformation, WithoutATransformationRecordBothAreTheIdentityEveryTime) {
    convert_and_open(interface::generate_model(ModelOptions{}));
    for (int call = 0; call < 2; ++call) {
        std::array<double, 16> t{}, inv{};
        // The arrays start at 7 and the status at -1, so a call that wrote nothing would not pass.
        // The second round shows that the result does not hang on an earlier call.
        t.fill(7.0);
        inv.fill(7.0);
        std::int32_t status = -1;
        TVCTRN(t, inv, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(t, identity());
        EXPECT_EQ(inv, identity());
    }
    fatigue::SuperelementTransformation single;
    // A missing record is not an error for the reader: it returns 0 and tells the absence through
    // present alone.
    EXPECT_EQ(fatigue::read_superelement_transformation(single), 0);
    EXPECT_FALSE(single.present);
}

TEST_F(Transformation, TheTwoLevelModelGivesTAndAnInverseWhoseProductIsTheIdentity) {
    convert_and_open(two_level());
    std::array<double, 16> t{}, inv{};
    std::int32_t status = -1;
    TVCTRN(t, inv, status);
    ASSERT_EQ(status, 0);
    const std::array<double, 16> expected = interface::superelement_transformation();
    // The expected values go through float because T carries single-precision values widened to
    // double. With that rounding the comparison can be exact.
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(t[k], double(float(expected[k]))) << k;
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            double sum = 0.0;
            // Element (i, j) of T times its inverse: k runs along row i of T and down column j of
            // the inverse.
            for (std::size_t k = 0; k < 4; ++k) sum += t[i + 4 * k] * inv[k + 4 * j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-6) << i << "," << j;
        }
    }
    // A point of the top-level system into the current one and back.
    const std::array<double, 4> top{3.0, -2.0, 5.0, 1.0};
    std::array<double, 4> here{}, back{};
    TVMTVC(4, t, top, here);
    // The fourth component of the point is 1, so the last column of each matrix takes part in both
    // products. Getting the point back therefore tests that column as well as the first three.
    TVMTVC(4, inv, here, back);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(back[k], top[k], 1e-5);
    // The single-precision reader delivers the same values.
    fatigue::SuperelementTransformation single;
    ASSERT_EQ(fatigue::read_superelement_transformation(single), 0);
    EXPECT_TRUE(single.present);
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(single.values[k], float(expected[k]));
}

TEST_F(Transformation, TinyValuesAreStoredAsZero) {
    std::array<double, 16> v = identity();
    // The two values of size 5.0e-11 and the one of 2.0e-10 lie on either side of the limit below
    // which a value becomes zero. Place 13 is 1 + 4 * 3, element (2, 4) counted from 1.
    v[4] = 5.0e-11;   // (1, 2)
    v[12] = -5.0e-11; // (1, 4)
    v[13] = 2.0e-10;  // kept
    convert_and_open(two_level(), &v);
    std::array<double, 16> t{}, inv{};
    std::int32_t status = -1;
    TVCTRN(t, inv, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(t[4], 0.0);
    EXPECT_EQ(t[12], 0.0);
    EXPECT_EQ(t[13], double(2.0e-10f));
    // Negative zero compares equal to 0.0, so the check above would accept it. The sign bit shows
    // that -5.0e-11 became a plain zero.
    EXPECT_FALSE(std::signbit(t[12]));
}

TEST_F(Transformation, ASingularMatrixIsReportedWithTWrittenAndTheInverseUnchanged) {
    std::array<double, 16> v{};
    v[0] = 1.0;
    v[5] = 1.0;  // the third row and column are zero
    v[15] = 1.0;
    convert_and_open(two_level(), &v);
    std::array<double, 16> t{}, inv{};
    inv.fill(7.0);
    // Starting from 0, a nonzero status can only have come from the call.
    std::int32_t status = 0;
    TVCTRN(t, inv, status);
    EXPECT_NE(status, 0);
    // Zeros and ones are exact in single precision, so T can be compared with the input without
    // rounding.
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(t[k], v[k]) << k;
    for (double x : inv) EXPECT_EQ(x, 7.0);
    EXPECT_TRUE(shown_has("ERROR IN S/R TVCTRN WHEN INVERTING TRANSFORMATION MATRIX"));
    EXPECT_TRUE(shown_has("ERROR STATUS        : "));
}

TEST(LineProjection, FootDistanceAndRelativePosition) {
    // One projection of p on the line through a and b. rd is the position along the line, 0 at a
    // and 1 at b, and is not held to that range; dp is the distance from p to the foot.
    struct Case {
        const char* what;
        std::array<double, 3> p, a, b;
        std::array<double, 3> foot;
        double rd, dp;
    };
    // Skew line traced: (p - a)(b - a) = 1 and the squared length of b - a is 3, so rd = 1/3. The
    // rest (-1/3, -1/3, 2/3) has length sqrt(6)/3. With a equal to b there is no direction, and
    // the foot is a itself with rd 0.
    const Case cases[] = {
        {"above the middle", {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0.5, 1.0},
        {"beyond B on the line", {3, 0, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1.5, 0.0},
        {"before A", {-1, 0, 2}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, -0.5, 2.0},
        {"A equals B", {1, 2, 2}, {1, -1, 2}, {1, -1, 2}, {1, -1, 2}, 0.0, 3.0},
        {"skew line", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, 1.0 / 3, std::sqrt(6.0) / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // None of the cases expects these starting values, so each output has to be written by the
        // call.
        std::array<double, 3> foot{9, 9, 9};
        double dp = -1, rd = -1;
        TVLSQF(c.p, c.a, c.b, 3, foot, dp, rd);
        EXPECT_NEAR(rd, c.rd, 1e-15);
        EXPECT_NEAR(dp, c.dp, 1e-15);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(foot[k], c.foot[k], 1e-15);
    }
    // No components: RD and DP 0, the foot untouched.
    std::array<double, 3> foot{9, 9, 9};
    double dp = -1, rd = -1;
    const std::array<double, 3> p{1, 1, 0}, a{0, 0, 0}, b{2, 0, 0};
    TVLSQF(p, a, b, 0, foot, dp, rd);
    EXPECT_EQ(rd, 0.0);
    EXPECT_EQ(dp, 0.0);
    EXPECT_EQ(foot, (std::array<double, 3>{9, 9, 9}));
}

TEST(MatrixVector, ProductByColumnsAndNothingForOrderBelowOne) {
    // A = [1 2; 3 4] by columns.
    const std::array<double, 4> a{1, 3, 2, 4};
    const std::array<double, 2> x{1, -1};
    std::array<double, 2> y{0, 0};
    // By columns the product is 1 - 2 = -1 and 3 - 4 = -1. Read by rows the same four numbers
    // would give -2 and -2, so the result also pins the storage order.
    TVMTVC(2, a, x, y);
    EXPECT_EQ(y, (std::array<double, 2>{-1, -1}));
    for (std::int32_t n : {0, -3}) {
        std::array<double, 2> z{5, 6};
        TVMTVC(n, a, x, z);
        EXPECT_EQ(z, (std::array<double, 2>{5, 6}));
    }
}

}  // namespace
