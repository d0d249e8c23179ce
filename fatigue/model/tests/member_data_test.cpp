// fatigue/model/tests/member_data_test.cpp
//
// The member data on a generated model: TVMemberInfo, the material of each result
// point (TVTMRM), the S-N curve with the library scaling (TVResolveSNCurve), the
// check-point thicknesses (TVELTH2), and the default fatigue positions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/geometry/shell_thickness.hpp"
#include "fatigue/model/default_positions.hpp"
#include "fatigue/model/member_data.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using fatigue_test::field_id;
using fatigue_test::member_name;
using fatigue_test::TransferredModel;

// An S-N curve in directory 1.
struct Curve {
    // The name is padded to 16 characters and the type to 72 when the curve is stored.
    std::string name, type;
    // Four values per segment, in the order slope, stress, log N and log a: the first segment is
    // in 0 to 3 and the second in 4 to 7. A zero slope with zero stress means that the segment is
    // absent.
    std::array<float, 10> par;
    std::array<float, 3> thi;
};

// The helpers store curves, positions and member pointers straight into the tables, so that a test
// can set up one lookup path without the commands. They need the tables and members made by
// load(), so a test calls load() before using them.
class MemberData : public TransferredModel {
protected:
    // Stores the curve as a new SNC record. The bracket makes directory 1 current for the length
    // of the call and then gives the caller its own directory back, which matters because set_fck
    // and add_positions work in whatever directory is current.
    void add_curve(const Curve& c) {
        response::DirectoryBracket bracket;
        // A failing ASSERT leaves this helper but not the test that called it, so a curve that was
        // not stored shows up again in the later lookups.
        ASSERT_EQ(bracket.switch_to(1), 0);
        std::int32_t t = 0;
        // The ids are fetched after the switch, because the SNC table belongs to directory 1. The
        // first call also delivers the table id t, which the record calls below need.
        const std::int32_t fnam = field_id("SNC.NAM", &t), ftyp = field_id("SNC.TYP"), fpar = field_id("SNC.PAR"),
                           fthi = field_id("SNC.THI");
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECN(t, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string name = storage::padded_text(c.name, 16), type = storage::padded_text(c.type, 72);
        std::int32_t n16 = 16, n72 = 72, n10 = 10, n3 = 3;
        RQXC1(JPUT, t, rec, fnam, name, n16);
        RQXC1(JPUT, t, rec, ftyp, type, n72);
        std::array<float, 10> par = c.par;
        std::array<float, 3> thi = c.thi;
        RQXRA1(JPUT, t, rec, fpar, par, 10, n10);
        RQXRA1(JPUT, t, rec, fthi, thi, 3, n3);
    }

    // The start values are chosen to be noticed: a status of -1 is neither success nor one of the
    // expected codes. The count of 10 goes in as the number of curve parameters per point.
    struct Resolved {
        std::vector<std::string> names;
        std::vector<float> par, thi;
        std::int32_t count = 10, status = -1;
    };
    // Calls TVResolveSNCurve with flat arrays that hold one block per point: 20 material values,
    // 16 name characters, 10 curve parameters and 3 thickness values. Point k (from 0) therefore
    // starts at 20k, 16k, 10k and 3k, which is how the tests index the result.
    Resolved resolve(std::int32_t member, std::int32_t npoints, float modulus) {
        Resolved r;
        std::vector<float> pro(20 * static_cast<std::size_t>(npoints), 0.0f);
        // The modulus is the first of the 20 material values of a point; the other 19 stay zero.
        for (std::int32_t k = 0; k < npoints; ++k) pro[20 * static_cast<std::size_t>(k)] = modulus;
        // The question marks here and the -1 values below are fill that a resolved curve does not
        // contain. A zero or a name found afterwards was therefore written by the call.
        std::string names(16 * static_cast<std::size_t>(npoints), '?');
        r.par.assign(10 * static_cast<std::size_t>(npoints), -1.0f);
        r.thi.assign(3 * static_cast<std::size_t>(npoints), -1.0f);
        TVResolveSNCurve(member, npoints, pro, r.count, names, 16, r.par, r.thi, r.status);
        // The slices keep their trailing blanks, so the tests compare them with padded_text(...,
        // 16).
        for (std::int32_t k = 0; k < npoints; ++k) r.names.push_back(names.substr(16 * static_cast<std::size_t>(k), 16));
        return r;
    }

    // MEM.FCK holds the address of the member's position record; 0 stands for no record.
    void set_fck(std::int32_t member, std::int32_t address) {
        std::int32_t t = 0;
        const std::int32_t f = field_id("MEM.FCK", &t);
        RQXI1(JPUT, t, member, f, address);
    }

    // A position record with the given curve names.
    std::int32_t add_positions(const std::vector<std::string>& curves) {
        // Creates one record whose two variable-length fields both get n entries, and fills in the
        // curve names alone. The returned address is what set_fck expects. The check inside is an
        // EXPECT because a function that returns a value cannot use ASSERT.
        std::int32_t t = 0;
        const std::int32_t fval = field_id("POS.VAL", &t), fsnc = field_id("POS.SNC");
        const std::int32_t n = static_cast<std::int32_t>(curves.size());
        const std::array<std::int32_t, 2> sizes{n, n}, fields{fval, fsnc};
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, 2, sizes, fields, rec, ierr);
        EXPECT_EQ(ierr, 0);
        std::string text;
        // The names form one string of fixed 16-character cells, so three names give 48 characters
        // and the third starts at offset 32.
        for (const auto& c : curves) text += storage::padded_text(c, 16);
        std::int32_t nn = n, c16 = 16;
        RQXCA1(JPUT, t, rec, fsnc, storage::TextArray{text, 16}, n, nn, c16);
        return rec;
    }

    // Members that point at no position record take the setting "DEFAULT SN CURVE".
    void without_positions() {
        // Clears the pointers of the members in records_, so that the curve found does not depend
        // on what load() stored there.
        for (std::int32_t r : records_) set_fck(r, 0);
    }

    std::int32_t fck_of(std::int32_t member) {
        std::int32_t t = 0, v = 0;
        const std::int32_t f = field_id("MEM.FCK", &t);
        RQXI1(JGET, t, member, f, v);
        return v;
    }
};

// These constexpr objects contain std::string members, which works while the texts fit the
// string's internal buffer; a longer name or type would need the heap and stop compiling. For the
// first segment the stored log a agrees with the other values: 6 + 3 * log10(1e8) = 30.
constexpr Curve kPlain{"PLAIN-CURVE", "USER", {3, 1e8, 6, 30, 5, 5e7, 7, 45, 0, 0}, {0.025f, 0.0f, 0.25f}};
// Both log a entries (3 and 7) are stored as zero, so the values checked after resolving must have
// been calculated. The last two entries stay zero because there is no third segment.
constexpr Curve kLibrary{"LIB-D", "LIBRARY-D_NONE", {3.0f, 5.2e7f, 7.0f, 0, 5.0f, 3.0e7f, 8.0f, 0, 0, 0},
                         {0.025f, 0.0f, 0.2f}};
// A single segment, with a type ending in _THCK where the curve above ends in _NONE. The tests
// expect THKCRV to be set for this curve and clear for the other.
constexpr Curve kThick{"LIB-T", "LIBRARY-T_THCK", {3.0f, 5.2e7f, 7.0f, 0, 0, 0, 0, 0, 0, 0}, {0.032f, 0.0f, 0.25f}};

TEST_F(MemberData, MemberInfoFillsTheElementOfEveryPoint) {
    load(default_options());
    const auto& e = first_of_type(24);
    std::int32_t nsp = 0, typ = 0;
    std::array<std::int32_t, 12> per_point{};
    TVMemberInfo(member_of_.at(e.internal), nsp, typ, per_point);
    EXPECT_EQ(typ, 24);
    EXPECT_EQ(nsp, e.points);
    for (std::int32_t k = 0; k < nsp; ++k) EXPECT_EQ(per_point[static_cast<std::size_t>(k)], e.internal);
    // The array starts as zeros, so a zero just after the last point shows that the call stopped
    // there. This needs fewer than 12 points on the element.
    EXPECT_EQ(per_point[static_cast<std::size_t>(nsp)], 0);
}

TEST_F(MemberData, MaterialOfEveryPointAndAMissingMaterial) {
    load(default_options());
    const std::int32_t member = records_[0];
    std::array<float, 20 * 3> pro{};
    const std::array<float, 3> positions{0.0f, 0.5f, 1.0f};
    // The count goes in as the room per point, 20, and comes back as the number of values stored,
    // 8. The points stay 20 apart all the same, so the third point starts at index 40.
    std::int32_t count = 20, st = -1;
    TVTMRM("MAT", member, member_name(model_.elements[0].external), 3, positions, count, pro, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(count, 8) << "the transfer stores eight material values";
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(pro[20 * k], 2.1e11f);
        EXPECT_FLOAT_EQ(pro[20 * k + 2], 7850.0f);
    }
    // The values are also kept in the module's own member data with the same spacing; index 20 is
    // the modulus of the second point.
    EXPECT_FLOAT_EQ(fatigue::current_member_data().material[20], 2.1e11f);

    const std::int32_t orphan = add_member(model_.elements[1], "NOSUCH");
    // The call above left 8 in count, so the room per point is given anew.
    count = 20;
    TVTMRM("MAT", orphan, "    5002", 1, positions, count, pro, st);
    EXPECT_EQ(st, fatigue::kMemberDataMissing);
    EXPECT_TRUE(shown("Material reference number NOSUCH for element 5002 is not found!!"));
}

TEST_F(MemberData, CurveOfThePositionRecordTheMemberOrTheDefault) {
    load(default_options());
    without_positions();
    add_curve(kPlain);
    add_curve(kLibrary);
    const std::int32_t member = records_[0];
    // MEM.FCK 0: the default curve, whatever else is stored.
    HXCHTC("DEFAULT SN CURVE", "PLAIN-CURVE");
    Resolved r = resolve(member, 2, 2.1e11f);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.names[0], storage::padded_text("PLAIN-CURVE", 16));
    EXPECT_EQ(r.names[1], r.names[0]);
    EXPECT_FLOAT_EQ(r.par[1], 1e8f) << "a user curve is used as stored";
    // Index 13 is entry 3, the first log a, of the second point.
    EXPECT_FLOAT_EQ(r.par[13], 30.0f);
    EXPECT_FLOAT_EQ(r.thi[0], 0.025f);
    // A position record with three names: the first for all points.
    set_fck(member, add_positions({"LIB-D", "PLAIN-CURVE", "PLAIN-CURVE"}));
    // The default is still PLAIN-CURVE, so finding LIB-D for all three points proves both that the
    // record wins over the setting and that its later names are not used.
    r = resolve(member, 3, 2.1e11f);
    EXPECT_EQ(r.status, 0);
    for (const auto& n : r.names) EXPECT_EQ(n, storage::padded_text("LIB-D", 16));
}

TEST_F(MemberData, LibraryCurveIsScaledToTheMaterial) {
    load(default_options());
    without_positions();
    add_curve(kLibrary);
    HXCHTC("DEFAULT SN CURVE", "LIB-D");
    struct Case {
        float modulus;
        bool scaled;
    };
    for (const Case& c : {Case{2.0e11f, true}, Case{2.1e11f, true}, Case{0.0f, false}, Case{-1.0f, false}}) {
        SCOPED_TRACE(c.modulus);
        const Resolved r = resolve(records_[0], 1, c.modulus);
        ASSERT_EQ(r.status, 0);
        // A modulus of zero or below gives no usable factor. The call still succeeds and returns
        // the curve as stored, including its zero log a entries.
        if (!c.scaled) {
            for (std::size_t k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(r.par[k], kLibrary.par[k]);
            continue;
        }
        // Stresses scale with the modulus over 2.1e11. For 2.0e11 the factor is 0.95238, which
        // takes S1 from 5.2e7 to about 4.952e7.
        const double f = c.modulus / 2.1e11;
        const double s1 = 5.2e7 * f, s2 = 3.0e7 * f;
        const double loga1 = 7.0 + 3.0 * std::log10(s1);
        // The two segments must meet at S1, so log a2 follows from log a1 and the difference in
        // slope. With S1 = 4.952e7, log10 is 7.6948, log a1 is 7 + 23.084 = 30.084 and log a2 is
        // 30.084 + 2 * 7.6948 = 45.474.
        const double loga2 = loga1 + (5.0 - 3.0) * std::log10(s1);
        EXPECT_NEAR(r.par[1], s1, s1 * 1e-6);
        EXPECT_NEAR(r.par[3], loga1, 1e-5);
        EXPECT_NEAR(r.par[5], s2, s2 * 1e-6);
        EXPECT_NEAR(r.par[7], loga2, 1e-5);
        EXPECT_FLOAT_EQ(r.par[0], 3.0f) << "slopes stay";
        EXPECT_FLOAT_EQ(r.par[2], 7.0f) << "stored log N stays";
        EXPECT_FLOAT_EQ(r.par[9], 0.0f) << "no third segment";
        EXPECT_FALSE(fatigue::run_state().THKCRV[0]);
    }
}

TEST_F(MemberData, ThicknessCurveFlagIsSetAndClearedPerMember) {
    load(default_options());
    without_positions();
    add_curve(kLibrary);
    add_curve(kThick);
    HXCHTC("DEFAULT SN CURVE", "LIB-T");
    Resolved r = resolve(records_[0], 2, 2.1e11f);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fatigue::run_state().THKCRV[0]);
    EXPECT_TRUE(fatigue::run_state().THKCRV[1]);
    // Index 3 is the first thickness value of the second point, so the second block is filled as
    // well.
    EXPECT_FLOAT_EQ(r.thi[3], 0.032f);
    // One segment: only S1 and log a1 change.
    EXPECT_FLOAT_EQ(r.par[5], 0.0f);
    EXPECT_NEAR(r.par[3], 7.0 + 3.0 * std::log10(5.2e7), 1e-5);
    HXCHTC("DEFAULT SN CURVE", "LIB-D");
    // The flags are shared run state and still hold true from the previous member, so this call
    // has to clear them for both points.
    r = resolve(records_[1], 2, 2.1e11f);
    EXPECT_FALSE(fatigue::run_state().THKCRV[0]);
    EXPECT_FALSE(fatigue::run_state().THKCRV[1]);
}

TEST_F(MemberData, MissingCurveFailsWithItsName) {
    load(default_options());
    without_positions();
    add_curve(kThick);
    HXCHTC("DEFAULT SN CURVE", "LIB-T");
    (void)resolve(records_[0], 1, 2.1e11f);
    // Without a flag that is really set here, the final check for a cleared flag would prove
    // nothing.
    ASSERT_TRUE(fatigue::run_state().THKCRV[0]);
    HXCHTC("DEFAULT SN CURVE", "NO-SUCH-CURVE");
    const Resolved r = resolve(records_[0], 1, 2.1e11f);
    EXPECT_EQ(r.status, fatigue::kMemberDataMissing);
    EXPECT_TRUE(shown("Cannot find SN curve NO-SUCH-CURVE"));
    // The arrays went in filled with -1, so these zeros were written by the failing call itself.
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(r.par[k], 0.0f);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(r.thi[k], 0.0f) << "nothing is left from the last member";
    EXPECT_FALSE(fatigue::run_state().THKCRV[0]);
}

TEST_F(MemberData, TooManyPointsForTheCurveArraysFails) {
    load(default_options());
    const Resolved r = resolve(records_[0], 11, 2.1e11f);
    EXPECT_EQ(r.status, fatigue::kMemberDataCapacity);
}

TEST_F(MemberData, CurveOfAMemberInAnOlderSchemaWithoutPositions) {
    load(default_options());
    add_curve(kPlain);
    // A MEM table without MEM.FCK, where the curve names are in the member record itself. The
    // schema is static so that the lambda below can use it without a capture.
    static constexpr storage::FieldSchema kFields[] = {
        {"MEM.NAM", JCKEY, 0, 8, "Member external name (JCKEY)"},
        {"MEM.SNC", JCAVF, 0, 16, "S-N curve names (JCAVF)"},
    };
    static constexpr storage::TableSchema kOld{"MEM", "Member table name is MEM", kFields};
    create_directory(3, "Older superelement directory", true,
                     [](std::int32_t& st) { storage::define_table(kOld, st); });
    enter(3);
    std::int32_t t = 0;
    const std::int32_t fsnc = field_id("MEM.SNC", &t);
    const std::array<std::int32_t, 1> sizes{2}, fields{fsnc};
    std::int32_t rec = JNOADR, ierr = 0;
    RQRECV(t, 1, sizes, fields, rec, ierr);
    ASSERT_EQ(ierr, 0);
    std::string text = storage::padded_text("PLAIN-CURVE", 16) + storage::padded_text("OTHER", 16);
    std::int32_t n = 2, c16 = 16;
    RQXCA1(JPUT, t, rec, fsnc, storage::TextArray{text, 16}, 2, n, c16);
    // The first of the two stored names is taken. The curve is in directory 1 while the member is
    // in directory 3, so the lookup has to change directory and come back.
    const Resolved r = resolve(rec, 1, 2.1e11f);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.names[0], storage::padded_text("PLAIN-CURVE", 16));
    std::int32_t unit = 0, dir = 0;
    RQDIRG(unit, dir);
    EXPECT_EQ(dir, 3) << "the caller's directory is current again";
}

TEST_F(MemberData, ShellThicknessAtTheCheckPoints) {
    auto options = default_options();
    options.thickness_mode = interface::ThicknessMode::kPerNode;
    load(options);
    struct Case {
        std::int32_t type;
        std::vector<std::int32_t> bottom, top;
        std::int32_t centre_bottom, centre_top;
    };
    // For node k, bottom[k] and top[k] are the check points, counted from 1, that take its
    // thickness. Type 24 has five points per face, so a top point is its bottom point plus 5; type
    // 25 has four, so the step is 4. The centre points take the mean of the nodes.
    for (const Case& c : {Case{24, {1, 2, 5, 4}, {6, 7, 10, 9}, 3, 8}, Case{25, {1, 2, 4}, {5, 6, 8}, 3, 7}}) {
        SCOPED_TRACE(c.type);
        const auto& e = first_of_type(c.type);
        std::array<float, 10> thk{};
        float mean = 0;
        std::int32_t st = -1;
        TVELTH2(e.external, thk, mean, st);
        ASSERT_EQ(st, 0);
        double sum = 0;
        for (std::size_t k = 0; k < e.nodes.size(); ++k) {
            const float t = static_cast<float>(thickness_of(e, k));
            sum += t;
            EXPECT_FLOAT_EQ(thk[static_cast<std::size_t>(c.bottom[k] - 1)], t);
            EXPECT_FLOAT_EQ(thk[static_cast<std::size_t>(c.top[k] - 1)], t);
        }
        const float want = static_cast<float>(sum / static_cast<double>(e.nodes.size()));
        EXPECT_FLOAT_EQ(mean, want);
        EXPECT_FLOAT_EQ(thk[static_cast<std::size_t>(c.centre_bottom - 1)], want);
        EXPECT_FLOAT_EQ(thk[static_cast<std::size_t>(c.centre_top - 1)], want);
        // With equal nodal thicknesses a mix-up of nodes and points would go unnoticed.
        EXPECT_NE(thickness_of(e, 0), thickness_of(e, 1)) << "the thicknesses vary";
    }
    // The thick shells through the quadratic interpolation at their stations.
    for (std::int32_t type : {28, 26}) {
        SCOPED_TRACE(type);
        const auto& e = first_of_type(type);
        ASSERT_EQ(e.type, type);
        std::array<float, 10> thk{}, want{};
        float mean = 0;
        std::int32_t st = -1;
        TVELTH2(e.external, thk, mean, st);
        ASSERT_EQ(st, 0);
        std::vector<float> nodal;
        for (std::size_t k = 0; k < e.nodes.size(); ++k) nodal.push_back(static_cast<float>(thickness_of(e, k)));
        std::int32_t mode = 2;
        // The expected values come from the same nodal thicknesses, interpolated directly, so this
        // part checks that TVELTH2 hands over the right nodes in the right order.
        TVGTHK(type, mode, nodal, want);
        for (std::size_t k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(thk[k], want[k]);
        // Guards against two arrays left at zero passing the comparison above.
        EXPECT_GT(want[0], 0.0f);
    }
}

TEST_F(MemberData, OneThicknessGivesEveryPointTheSameValue) {
    auto options = default_options();
    options.thickness_mode = interface::ThicknessMode::kUniform;
    load(options);
    const auto& e = first_of_type(24);
    std::array<float, 10> thk{};
    float mean = 0;
    std::int32_t st = -1;
    TVELTH2(e.external, thk, mean, st);
    ASSERT_EQ(st, 0);
    for (float t : thk) EXPECT_FLOAT_EQ(t, static_cast<float>(options.thickness));
    TVELTH2(first_of_type(interface::kBeamElementType).external, thk, mean, st);
    EXPECT_EQ(st, kElchNotFatigue);
    EXPECT_TRUE(shown("is not a Tarvik element."));
}

TEST_F(MemberData, DefaultPositionsPointEveryFatigueMemberAtTheNewest) {
    load(default_options());
    add_curve(kPlain);
    add_curve(kLibrary);
    // The beams are not fatigue elements: the transfer makes no member of them; the
    // test gives them members pointing at a position record of their own.
    const std::int32_t own = add_positions({"PLAIN-CURVE"});
    for (const auto& e : model_.elements)
        if (e.type == interface::kBeamElementType) set_fck(add_member(e), own);
    std::int32_t t = 0, before = 0;
    field_id("POS.VAL", &t);
    // Counted after add_positions, so the beams' own record is already part of the number.
    RQNREC(t, before);
    HXCHTC("DEFAULT SN CURVE", "PLAIN-CURVE");
    std::int32_t st = -1;
    TVDefaultPositions(st);
    ASSERT_EQ(st, 0);
    const std::int32_t first_record_2 = fck_of(records_[0]);
    EXPECT_GT(first_record_2, 0);
    HXCHTC("DEFAULT SN CURVE", "LIB-D");
    TVDefaultPositions(st);
    ASSERT_EQ(st, 0);
    std::int32_t n = 0;
    RQNREC(t, n);
    EXPECT_EQ(n, before + 4) << "two records at each call";
    const std::int32_t newest = fck_of(records_[0]);
    // The second call makes new records and moves the members to them; the address from the first
    // call is no longer in use here.
    EXPECT_NE(newest, first_record_2);
    for (const auto& e : model_.elements) {
        const std::int32_t member = member_of_.at(e.internal);
        // Beam members must keep their own record, which shows that the walk tests the element
        // type and does not simply change all members.
        EXPECT_EQ(fck_of(member), e.type == interface::kBeamElementType ? own : newest) << e.external;
    }
    const Resolved r = resolve(records_[0], 1, 2.1e11f);
    EXPECT_EQ(r.names[0], storage::padded_text("LIB-D", 16)) << "the changed default reaches the members";
}

TEST_F(MemberData, DefaultPositionsReachElementsPastAGapInTheInternalNumbers) {
    // Without beams the last internal number is a fatigue element, the one a walk
    // up to the record count would miss.
    auto options = default_options();
    options.beams = 0;
    // Removing one element leaves a hole in the internal numbers, so the highest number exceeds
    // the number of elements. With ten numbers and one removed, for example, a loop from 1 to 9
    // would never reach number 10.
    load(options, [](std::string& text) { fatigue_test::remove_element_card(text, 5002); });
    ASSERT_EQ(member_of_.count(model_.elements.back().internal), 1u);
    without_positions();
    std::int32_t st = -1;
    TVDefaultPositions(st);
    ASSERT_EQ(st, 0);
    const std::int32_t newest = fck_of(member_of_.at(1));
    EXPECT_GT(newest, 0);
    // One shared address is expected for all members, those after the gap included.
    for (const auto& [internal, member] : member_of_) EXPECT_EQ(fck_of(member), newest) << internal;
}

}  // namespace
