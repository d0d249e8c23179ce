// Stress-point records of the interface file that do not fit: more than three
// levels in a direction, stress-point numbers out of range, coincident level
// coordinates. Each is refused with a message and a status; nothing reads or writes
// past the record or the saved tables.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fatigue/stress/tests/stress_model_fixture.hpp"

namespace {

class DamagedRecords : public stress_test::StressModel {
protected:
    static interface::ModelOptions shells() {
        interface::ModelOptions o = stress_options();
        o.element_types = {interface::ModelElement::kShell4};
        o.ny = 1;
        return o;
    }
    // TVGLB, TVEXCO and TVCPOS on the first element.
    void run_all(std::int32_t& glb, std::int32_t& exco, std::int32_t& cpos) {
        const auto& e = model_.elements.at(0);
        std::vector<float> rec = {0, 1, float(e.internal), 1, float(e.type)};
        for (std::int32_t k = 0; k < e.points * 6; ++k) rec.push_back(static_cast<float>(k));
        rec[0] = static_cast<float>(rec.size());
        const auto nw = static_cast<std::int32_t>(rec.size());
        std::vector<float> g(rec.size()), el(rec.size()), un(rec.size()), out(rec.size());
        std::array<float, 243> axes{};
        const std::array<std::int32_t, 6> codes = {1, 2, 3, 4, 5, 6};
        std::int32_t type = 0;
        TVGLB(false, type, 1, 1, 6, 0, codes, 1100, nw, "STRS-PNT", 1, 0, std::array<float, 3>{1, 1, 1}, rec, g, el, un,
              axes, glb);
        std::array<std::int32_t, 8> list{};
        std::int32_t nv = 6, face = 0, count = 0;
        TVEXCO(e.internal, nv, 0, "CORN-PNT", face, nw, rec, list, count, out, exco);
        std::vector<float> xyz(81);
        std::array<std::int32_t, 10> nodes{}, corners{};
        std::int32_t ncorner = 0;
        TVCPOS(e.internal, "STRS-PNT", 1, "GLOBAL", xyz, nodes, corners, ncorner, cpos);
    }
};

TEST_F(DamagedRecords, FourLevelsInADirection) {
    load_edited(shells(), [](std::string& t) { replace_in_record(t, "RDPOINTS", "2.03030000E+04", "2.03040000E+04"); });
    std::int32_t glb = 0, exco = 0, cpos = 0;
    run_all(glb, exco, cpos);
    EXPECT_EQ(glb, kGlbTooManyLevels);
    EXPECT_TRUE(said("ERROR IN S/R TVGLB: MORE THAN 3 STRESS POINT LEVELS"));
    EXPECT_LT(exco, 0);
    EXPECT_TRUE(said("S/R TVEXCO: ERROR RETURN FROM S/R BXFDPT"));
    EXPECT_NE(cpos, 0);
}

TEST_F(DamagedRecords, StressPointNumberBeyondTheTables) {
    // The first stress point's number 1 becomes 99.
    load_edited(shells(), [](std::string& t) {
        replace_in_record(t, "RDPOINTS", "0.00000000E+00  1.00000000E+00", "0.00000000E+00  9.90000000E+01");
    });
    std::int32_t glb = 0, exco = 0, cpos = 0;
    run_all(glb, exco, cpos);
    EXPECT_EQ(glb, kGlbTooManyPoints);
    EXPECT_NE(exco, 0);
    EXPECT_NE(cpos, 0);
}

TEST_F(DamagedRecords, CoincidentLevelsFailTheMatrixBuild) {
    // The middle direction's levels -1, 0, 1 become -1, 0, -1: its two corner levels
    // coincide and the bilinear fit is singular.
    load_edited(shells(), [](std::string& t) {
        replace_in_record(t, "RDIELCOR", " -1.00000000E+00  0.00000000E+00  1.00000000E+00",
                          " -1.00000000E+00  0.00000000E+00 -1.00000000E+00");
    });
    std::int32_t glb = 0, exco = 0, cpos = 0;
    run_all(glb, exco, cpos);
    EXPECT_EQ(glb, 0);  // the builder reads no level coordinates
    EXPECT_NE(exco, 0);
    EXPECT_TRUE(said("S/R TVEXCO: ERROR RETURN FROM S/R TVEXTM"));
}

TEST_F(DamagedRecords, MissingLevelCoordinatesAreReported) {
    interface::ModelOptions o = shells();
    o.level_coordinates = false;  // RDPOINTS word 4 is 0 and no RDIELCOR exists
    load(o);
    std::int32_t glb = 0, exco = 0, cpos = 0;
    run_all(glb, exco, cpos);
    EXPECT_EQ(glb, 0);
    EXPECT_NE(exco, 0);
    EXPECT_TRUE(said("ERROR READING RDIELCOR FAILED IN S/R TVEXTM."));
    EXPECT_EQ(cpos, 0);  // stress-point coordinates need no level coordinates
}

}  // namespace

namespace {

class SingularTransformation : public stress_test::StressModel {};

TEST_F(SingularTransformation, IsReportedAndFailsTheHighestSuperelementSystem) {
    interface::ModelOptions o = stress_options();
    o.element_types = {interface::ModelElement::kShell4};
    o.two_level = true;
    load_edited(o, [](std::string& t) {
        // The z column's diagonal 1 of RSUPTRAN (the second 1 of the record) becomes 0.
        std::size_t at = t.find("RSUPTRAN  1.80000000E+01");
        ASSERT_NE(at, std::string::npos);
        at = t.find("1.00000000E+00", at);
        at = t.find("1.00000000E+00", at + 1);
        ASSERT_NE(at, std::string::npos);
        t.replace(at, 14, "0.00000000E+00");
    });
    std::array<float, 16> T{}, Ti{};
    std::int32_t st = 0;
    TVCTRM(T, Ti, st);
    EXPECT_NE(st, 0);
    EXPECT_TRUE(said("ERROR IN S/R TVCTRN WHEN INVERTING TRANSFORMATION MATRIX"));
    EXPECT_EQ(Ti[0], 1.0f);  // the inverse is left as the identity
    const auto& e = model_.elements.at(0);
    std::vector<float> xyz(81);
    std::array<std::int32_t, 10> nodes{}, corners{};
    std::int32_t ncorner = 0;
    TVCPOS(e.internal, "STRS-PNT", 1, "HIGHEST-SUPERELEMENT", xyz, nodes, corners, ncorner, st);
    EXPECT_NE(st, 0);
}

}  // namespace
