// framecheck/services/tests/records_and_sections_test.cpp
//
// The superelement, loadset and results-file records of directory 1 (QVCSUP,
// QVNLST, SUPDIR, QVPRRF, FCSELR with a results file that has gone) and the member
// services (QVMLEN over MEM.LEN, SCTPRO against the section routines).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/environment_tables.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "services/utility/text_trim.hpp"
#include "framecheck/services/member_geometry.hpp"
#include "framecheck/services/superelement_records.hpp"
#include "numerics/beam_sections.hpp"
#include "platform/stop/program_stop.hpp"
#include "response/directories/data_sets.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

// MEM.LEN is declared with size 0 because its length belongs to the row, not to the table. The
// size is given to RQRECV when a row is created, so one test can hold a member of three segments
// beside one of none.
constexpr FieldSchema kMemFields[] = {{"MEM.NAM", JCKEY, 0, 8, "Member name (JCKEY)"},
                                      {"MEM.LEN", JRARV, 0, 0, "Member segment length (JRARV)"}};
constexpr TableSchema kMemTable{"MEM", "Member table name is MEM", kMemFields};

// The settings and result-interface state lives outside the fixture object, so it is reset on both
// sides of each test; otherwise a file or setting selected by one test could be seen by the next.
class Records : public storage_test::StoreTest {
protected:
    // The base fixture is set up first, then the shared state is cleared, then the tables are
    // defined, and only then are rows written. Directory 1 is installed last because QVCSUP and
    // QVNLST create their rows in whatever directory is current, and the tests look for them
    // there.
    void SetUp() override {
        StoreTest::SetUp();
        storage::reset_settings_directory();
        storage::reset_settings_access();
        femdb::reset_result_interface();
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDT(st);
        HXDADM(st);
        HXDCTB(st);
        RSDSUP(st);
        QVRIFT(st);
        QVLSTT(st);
        QVREST(st);
        define_table(kMemTable, st);
        ASSERT_EQ(st, 0);
        DEDCID(st);
        ASSERT_EQ(st, 0);
        std::string app = "TARVIK", ver = "1.0", title = "a model";
        std::int32_t dbv = 1;
        HXCADM("INIT", app, ver, dbv, title, st);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
    }
    // Runs in the reverse order of SetUp: the shared state is dropped while the base fixture still
    // stands, and the base is taken down last.
    void TearDown() override {
        storage::reset_settings_directory();
        storage::reset_settings_access();
        femdb::reset_result_interface();
        StoreTest::TearDown();
    }
    // Turns a "TABLE.FIELD" name into the field number that the RQX and DEDYIA calls take. The
    // table number comes from the same lookup and is handed out only when the caller passes a
    // pointer for it.
    std::int32_t id(std::string_view field, std::int32_t* table = nullptr) {
        std::int32_t t = 0, f = 0, k = 0, s = 0;
        RQFNAM(field, t, f, k, s);
        if (table) *table = t;
        return f;
    }
    // The search starts from JNOADR, meaning no row yet, so asking for the next row yields the
    // first one. Tests that create a single row use this to get its address back.
    std::int32_t first(std::string_view field) {
        std::int32_t t = 0;
        id(field, &t);
        std::int32_t rec = JNOADR;
        RQADAD(t, JALLNX, rec);
        return rec;
    }
};

TEST_F(Records, SuperelementRowIsFoundByNameAndAnUnknownNameIsReported) {
    std::int32_t st = 0;
    // Directory 2 differs from the current directory 1 and from the 0 that the output variable
    // starts with, so reading 2 back shows that SUPDIR took it from this row.
    QVCSUP("MODEL", 1, 0, "NONE", 0, 2, "UNKNOWN", 1, st);
    ASSERT_EQ(st, 0);
    std::int32_t directory = 0;
    SUPDIR("GET", "MODEL", directory, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(directory, 2);
    SUPDIR("GET", "JACKET", directory, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown("I Cannot Find Superelement JACKET"));
    EXPECT_TRUE(shown("stored in your database, use : PRINT SUPERELEMENTS"));
    // Any other option is a programming error.
    EXPECT_THROW(SUPDIR("SET", "MODEL", directory, st), platform::ProgramStop);
    // The text is still there after the stop was caught, which shows that SUPDIR reports the bad
    // option before it stops the program.
    EXPECT_TRUE(shown("Routine SUPDIR with a SET argument."));
}

TEST_F(Records, LoadsetRowHoldsItsCasesAndIsUsable) {
    const std::vector<std::int32_t> cases = {11, 12, 13};
    std::int32_t st = 0;
    QVNLST("LOADS", "the load cases", 0, 0, 3, cases, st);
    ASSERT_EQ(st, 0);
    std::int32_t t = 0;
    id("LST.NAM", &t);
    const std::int32_t rec = first("LST.NAM");
    ASSERT_GT(rec, 0);
    // Starts at -1 so that the expected 0 must have been read from the row and cannot be left over
    // from the initial value.
    std::int32_t use = -1;
    RQXI1(JGET, t, rec, id("LST.USE"), use);
    EXPECT_EQ(use, 0);
    std::vector<std::int32_t> got(3, 0);
    std::int32_t n = 3;
    DEDYIA(JGET, t, rec, id("LST.REC"), 1, n, got);
    EXPECT_EQ(got, cases);
}

// The results file "gone" is named in a RIF row but never created. FCSELR has to notice this
// through the row, mark the loadset of the same name unusable and refuse to make it current.
TEST_F(Records, LoadsetOfAResultsFileThatHasGoneIsNotUsable) {
    std::int32_t t = 0, st = 0;
    id("RIF.IDX", &t);
    std::int32_t rec = JNOADR;
    RQRECN(t, rec, st);
    std::int32_t index = 1;
    RQXI1(JPUT, t, rec, id("RIF.IDX"), index);
    std::string prefix = path("") + "/", name = "gone", lsn = "LOADS", date = "  Uknown  ";
    // The character fields are stored with explicit lengths, so these counts must match the
    // strings above: "gone" is 4, "LOADS" is 5 and the date with its two blanks on each side is
    // 10. Change a text and its count together.
    std::int32_t np = static_cast<std::int32_t>(prefix.size()), nn = 4, nl = 5, nd = 10;
    RQXC1(JPUT, t, rec, id("RIF.PRF"), prefix, np);
    RQXC1(JPUT, t, rec, id("RIF.NAM"), name, nn);
    RQXC1(JPUT, t, rec, id("RIF.LSN"), lsn, nl);
    RQXC1(JPUT, t, rec, id("RIF.DAT"), date, nd);
    const std::vector<std::int32_t> cases = {1};
    QVNLST("LOADS", "the load cases", 0, 0, 1, cases, st);
    std::string loadset = "LOADS";
    // FCSELR works in place on 16 characters and cannot grow the string, so "LOADS" is padded with
    // 11 blanks. The replacement text has 10 characters, which leaves the 6 trailing blanks
    // expected below.
    loadset.resize(16, ' ');
    FCSELR(loadset, st);
    // A missing file is an answer and not a failure: the status stays 0, and the caller learns of
    // it from the replaced name. Status 1 is kept for a selection that the result-file interface
    // could not carry out.
    EXPECT_EQ(st, 0);
    EXPECT_EQ(loadset, "** None **      ");
    EXPECT_TRUE(shown("I Cannot Find Results File associated with Loadset LOADS"));
    EXPECT_TRUE(shown("IMPORTANT : You cannot use Loadset LOADS"));
    std::int32_t lt = 0, use = 0;
    id("LST.NAM", &lt);
    RQXI1(JGET, lt, first("LST.NAM"), id("LST.USE"), use);
    // The flag reads the other way round from its name: 0 means usable and 1 not usable. QVNLST
    // stored 0, so the 1 found here was written by FCSELR.
    EXPECT_EQ(use, 1);
}

TEST_F(Records, ContentsTableShowsNotApplicableForIndexZeroAndSetsTheDataTexts) {
    const std::vector<std::int32_t> types = {1, 3}, indexes = {0, 2}, refs = {0, 5};
    const std::vector<std::string> texts = {"First level superelement", "+  1  5"};
    // The texts are filled with x over their full 72 characters, so any position that QVPRRF fails
    // to blank would show. The expected result is 7 characters of "Unknown" and 65 blanks.
    std::vector<std::string> data(2, std::string(72, 'x'));
    QVPRRF(2, types, indexes, refs, texts, data);
    EXPECT_TRUE(shown("THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS"));
    EXPECT_TRUE(shown("|    1      1   N/A   First level superelement     |     0    |"));
    EXPECT_TRUE(shown("|    2      3     2   +  1  5                      |     5    |"));
    for (const auto& d : data) EXPECT_EQ(d, "Unknown" + std::string(65, ' '));
}

TEST_F(Records, SegmentOfARelativePosition) {
    std::int32_t t = 0, st = 0;
    id("MEM.LEN", &t);
    // Three values are reserved for MEM.LEN at creation; the RQXRA1 call below then fills exactly
    // those three.
    const std::int32_t sizes[1] = {3}, fields[1] = {id("MEM.LEN")};
    std::int32_t rec = JNOADR;
    RQRECV(t, 1, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    std::array<float, 3> lengths{2.0f, -1.0f, 1.0f};  // the sign is ignored: total 4
    std::int32_t n = 3;
    RQXRA1(JPUT, t, rec, fields[0], lengths, 3, n);
    struct Case {
        float position;
        std::int32_t segment;
    };
    // With lengths 2, 1 and 1 out of 4, the segments end at 0.5, 0.75 and 1.0. A position on a
    // boundary belongs to the segment that ends there: 0.5 gives 1 and 0.75 gives 2, while 0.6
    // lies at 2.4 and gives 2. Beyond the end, 1.5 gives 0.
    const Case cases[] = {{0.0f, 1}, {0.00005f, 1}, {0.25f, 1}, {0.5f, 1}, {0.6f, 2}, {0.75f, 2},
                          {0.9f, 3}, {0.99995f, 3}, {1.0f, 3}, {1.5f, 0}};
    for (const Case& c : cases) {
        std::array<float, 1> v{c.position};
        // The preset -7 is no valid answer, so even the 0 for a position off the member has to be
        // written by QVMLEN. The return value is the number of segments, whatever the position.
        std::array<std::int32_t, 1> s{-7};
        EXPECT_EQ(QVMLEN(rec, 1, v, s), 3);
        EXPECT_EQ(s[0], c.segment) << c.position;
    }
    // A member without segments gives 0 for every position.
    std::int32_t empty = JNOADR;
    const std::int32_t none[1] = {0};
    RQRECV(t, 1, none, fields, empty, st);
    std::array<float, 2> v{0.0f, 1.0f};
    std::array<std::int32_t, 2> s{-7, -7};
    EXPECT_EQ(QVMLEN(empty, 2, v, s), 0);
    EXPECT_EQ(s, (std::array<std::int32_t, 2>{0, 0}));
}

// The message module as the program sets it up (an unknown type is reported).
using SectionProperties = storage_test::StoreTest;

// SCTPRO is checked against the section routines themselves and not against fixed numbers, so the
// test covers the choice of routine and the layout of the record, not the section formulas.
TEST_F(SectionProperties, EachTypeUsesItsSectionRoutine) {
    using Routine = void (*)(std::span<const float>, std::span<float>);
    struct Case {
        const char* type;
        Routine routine;
        std::vector<float> dims;
    };
    const std::vector<Case> cases = {
        {"GBOX", SPBOX, {0.5f, 0.01f, 0.02f, 0.02f, 0.3f, 1, 1}},
        {"GCHANR", SPCHAN, {0.4f, 0.01f, 0.1f, 0.015f, 1, 1, 0, 0}},
        {"GCHAN", SPCHAN, {0.4f, 0.01f, 0.1f, 0.015f, 1, 1, 0, 1}},
        {"GIORHR", SPIORH, {0.6f, 0.012f, 0.2f, 0.02f, 0.25f, 0.025f, 1, 1}},
        {"GIORH", SPIORH, {0.6f, 0.012f, 0.2f, 0.02f, 0.2f, 0.02f, 1, 1}},
        {"GLSECR", SPLSEC, {0.2f, 0.01f, 0.1f, 0.01f, 1, 1, 0, 0}},
        {"GLSEC", SPLSEC, {0.2f, 0.01f, 0.1f, 0.01f, 1, 1, 1, 0}},
        {"GPIPE", SPPIPE, {0, 0.5f, 0.02f, 1, 1}},
        {"GUSYI", SPUSYI, {0.6f, 0.012f, 0.2f, 0.1f, 0.02f, 0.3f, 0.15f, 0.025f, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<float> dims = c.dims;
        // The lists above have different lengths, GPIPE with 5 values and GUSYI with 10, so each
        // is padded with zeros to ten. SCTPRO and the direct call then receive the same
        // dimensions.
        dims.resize(10, 0.0f);
        std::array<float, 17> record{};
        // Filled with -1 so that the 0 expected in the first word has to be written by SCTPRO.
        record.fill(-1.0f);
        std::int32_t st = 9;
        SCTPRO(c.type, dims, record, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(record[0], 0.0f);
        std::array<float, 16> expected{};
        c.routine(dims, expected);
        // The first word of the record is set apart, so value k of the section routine is found at
        // k + 1.
        for (std::size_t k = 0; k < 14; ++k) EXPECT_EQ(record[k + 1], expected[k]) << k;
    }
    // The bar routine takes its two widths the other way round; the caller's
    // dimensions come back unchanged.
    std::vector<float> bar = {0.3f, 0.1f, 0.2f, 1, 1, 0, 0, 0, 0, 0};
    const std::vector<float> given = bar;
    std::array<float, 17> record{};
    std::int32_t st = 9;
    SCTPRO("GBARM", bar, record, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(bar, given);
    std::array<float, 16> expected{};
    // The second and third dimensions are exchanged by hand, 0.1 and 0.2 becoming 0.2 and 0.1.
    // They are unequal on purpose: with equal widths a missing exchange could not be seen.
    const std::vector<float> swapped = {0.3f, 0.2f, 0.1f, 1, 1, 0, 0, 0, 0, 0};
    SPBARM(swapped, expected);
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(record[k + 1], expected[k]) << k;
}

// For these three types SCTPRO clears the first word and leaves the rest to the caller, so the 7s
// survive. An unknown type gives -1 and leaves even the first word as it was.
TEST_F(SectionProperties, GeneralBeamsAndRingsKeepTheirRecordAndUnknownTypesAreRefused) {
    for (const char* type : {"GBEAMG", "GRINGT", "GRINGF"}) {
        std::vector<float> dims(10, 0.5f);
        std::array<float, 5> record{7, 7, 7, 7, 7};
        std::int32_t st = 9;
        SCTPRO(type, dims, record, st);
        EXPECT_EQ(st, 0) << type;
        EXPECT_EQ(record, (std::array<float, 5>{0, 7, 7, 7, 7})) << type;
    }
    std::vector<float> dims(10, 0.5f);
    std::array<float, 5> record{7, 7, 7, 7, 7};
    std::int32_t st = 0;
    SCTPRO("GTUBE", dims, record, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(record[0], 7.0f);
    EXPECT_TRUE(shown("S/R SCTPRO called with illegal section type GTUBE"));
}

// Local axes of beams from the results file: along the beam, and the unit vector's
// part perpendicular to it as z; a unit vector along the beam or an element without
// one gives no axes.
class BeamAxes : public storage_test::StoreTest {
protected:
    // Takes the model through the whole road: formatted file, direct-access file, open, and
    // selection of the results. It returns void because the ASSERT macros need that.
    void open_model(const std::array<double, 3>& vector) {
        interface::ModelOptions o;
        o.nx = 1;
        o.ny = 1;
        o.beams = 2;
        o.beam_unit_vector = vector;
        const std::string bxf = path("beams.BXF"), bxn = path("beams.BXN");
        ASSERT_EQ(interface::write_bxf(o, bxf), 0);
        std::string report;
        ASSERT_EQ(interface::convert_bxf_to_bxn(bxf, bxn, report), 0) << report;
        femdb::reset_result_interface();
        // The same text carries the request in and the outcome back: "READ" padded to eight
        // characters goes in, and "RESULTS" must come out before anything is selected.
        std::string state = "READ    ";
        OPEN73(1, path("") + "/", "beams", ".BXN", state);
        ASSERT_EQ(std::string(services::trim_trailing(state)), "RESULTS");
        std::int32_t ref = 0, ierr = 0;
        CSEL73(ref, ierr);
        ASSERT_EQ(ierr, 0);
    }
    void TearDown() override {
        femdb::reset_result_interface();
        StoreTest::TearDown();
    }
};

TEST_F(BeamAxes, AxesAlongTheBeamWithZFromTheUnitVector) {
    open_model({0.0, 0.6, 0.8});
    std::array<float, 12> axes{};
    // The last three of the twelve values are expected to be 0, so the array starts at 9 to prove
    // that QVELGM writes them too.
    axes.fill(9.0f);
    std::int32_t st = 9;
    QVELGM(2, axes, st);  // element 2: the first beam after the shell
    ASSERT_EQ(st, 0);
    // x along the beam, z the unit vector (perpendicular to it), y = z x x.
    const std::array<float, 12> expected = {1, 0, 0, 0, 0.8f, -0.6f, 0, 0.6f, 0.8f, 0, 0, 0};
    for (std::size_t k = 0; k < 12; ++k) EXPECT_NEAR(axes[k], expected[k], 1e-6f) << k;
    // The shell has no unit-vector reference.
    QVELGM(1, axes, st);
    // Status -1 means that there is no unit vector to work with, whereas 1, in the next test,
    // means that there is one but it is of no use.
    EXPECT_EQ(st, -1);
    // An element that is not on the file.
    QVELGM(99, axes, st);
    EXPECT_EQ(st, -1);
}

// The beam runs along x, so removing the part of (1, 0, 0) along the beam leaves nothing to point
// z, and no y can follow from it.
TEST_F(BeamAxes, UnitVectorAlongTheBeamGivesNoAxes) {
    open_model({1.0, 0.0, 0.0});
    std::array<float, 12> axes{};
    std::int32_t st = 0;
    QVELGM(2, axes, st);
    EXPECT_EQ(st, 1);
}

TEST(ResultsFilePrefix, BackslashesAreReadAsSlashes) {
    // The doubled backslashes are C++ escapes for single ones. The trailing separator must survive
    // as a slash, because the file name is appended directly to the prefix.
    EXPECT_EQ(framecheck::file_prefix_for_open("C:\\runs\\jacket\\"), "C:/runs/jacket/");
    EXPECT_EQ(framecheck::file_prefix_for_open("/data/"), "/data/");
}

}  // namespace
