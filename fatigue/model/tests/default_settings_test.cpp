// fatigue/model/tests/default_settings_test.cpp
//
// The default settings of a new model after the initiate step's settings steps
// (the settings store's own defaults, the program's, the environment module's and
// the response-statistics part's), against the tables of the stored defaults: each
// key's value, its reset mark, the arrays, the run-state values, and that running
// the installers again changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "environment/library/environment_settings.hpp"
#include "environment/library/scatter_diagrams.hpp"
#include "environment/library/sn_curve_library.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"

namespace {

using fatigue_test::ModelDatabase;

// A value setting of the program: key, kind (T text, R real, I integer), integer,
// real, text, reset mark.
struct ValueRow {
    // The kind decides which one of the three value columns is compared. The other two are
    // fillers, so an 'R' row leaves the text empty and the integer 0.
    const char* key;
    char kind;
    std::int32_t ivalue;
    double rvalue;
    const char* text;
    // Compared with the RES field of the setting's record, not with anything the value getters
    // return. The rows use 0 and 1 only.
    std::int32_t reset;
};
// Both the value test and snapshot() walk this table, so a row added here is also covered by the
// check that a second installation changes nothing.
const ValueRow kProgramValues[] = {
    {"MIN. GAP CONTROL", 'T', 0, 0.0, "NONE", 0},
    {"CODE OF PRACTICE", 'T', 0, 0.0, "API-AISC-WSD", 0},
    {"FATIGUE CHECK", 'T', 0, 0.0, "AUTO", 0},
    {"FATIGUE CHK METH", 'T', 0, 0.0, "NONE", 0},
    {"COORD REF SYSTEM", 'T', 0, 0.0, "CURRENT-SUPERELEMENT", 0},
    {"EARTHQUAKE CHECK", 'T', 0, 0.0, "CQC", 0},
    {"EARTHQUAKE TYPE ", 'T', 0, 0.0, "FORCE", 0},
    {"EARTHQUAKE X-DIR", 'T', 0, 0.0, "", 0},
    {"EARTHQUAKE Y-DIR", 'T', 0, 0.0, "", 0},
    {"EARTHQUAKE Z-DIR", 'T', 0, 0.0, "", 0},
    {"CHECK TYPE", 'T', 0, 0.0, "$NONE", 0},
    {"FATIGUE CHECK POINTS", 'T', 0, 0.0, "STRS-PNT", 0},
    {"ELEMENT CHECK POSITION", 'T', 0, 0.0, "STRS-PNT", 0},
    {"FATIGUE CHECK SIDE", 'T', 0, 0.0, "BOTH", 0},
    {"ACCUMULATE FATIGUE RUN", 'T', 0, 0.0, "NONE", 0},
    {"DEFAULT SN CURVE", 'T', 0, 0.0, "ZRVC-I", 0},
    {"SN CURVE SOCIETY ASSIGN", 'T', 0, 0.0, "ZRV", 0},
    {"SN CURVE GROUP ASSIGN", 'T', 0, 0.0, "Older", 0},
    {"HYDRO PRESSURE", 'T', 0, 0.0, "INACTIVE", 0},
    {"WPLANE DEFINED", 'T', 0, 0.0, "NONE", 0},
    {"RUN NAME", 'T', 0, 0.0, "NONE", 0},
    {"RUN TEXT", 'T', 0, 0.0, "NONE", 0},
    {"STRESS FILTER", 'T', 0, 0.0, "SCAN", 0},
    {"LOADSET", 'T', 0, 0.0, "$NONE", 0},
    {"SUPERELEMENT", 'T', 0, 0.0, "$NONE", 0},
    {"WORST MEMBER", 'T', 0, 0.0, "$NONE", 1},
    {"WORST JOINT", 'T', 0, 0.0, "$NONE", 1},
    {"WORST LOADCASE", 'T', 0, 0.0, "$NONE", 1},
    {"INTERFACE MODE", 'T', 0, 0.0, "Unknown", 1},
    {"VTF FIL PRFX", 'T', 0, 0.0, "", 0},
    {"VTF FIL NAME", 'T', 0, 0.0, "Tarvik", 0},
    {"VTF FIL EXT", 'T', 0, 0.0, "vtf", 0},
    {"VTF FIL NAME STRESS TRANSFER", 'T', 0, 0.0, "TarvikStf", 0},
    {"VTF FIL NAME USAGE FACTOR", 'T', 0, 0.0, "Tarvik", 0},
    {"LTR FIL PRFX", 'T', 0, 0.0, "", 0},
    {"LTR FIL NAME", 'T', 0, 0.0, "TarvikLtr", 0},
    {"LTR FIL EXT", 'T', 0, 0.0, "lis", 0},
    {"DMP FIL PRFX", 'T', 0, 0.0, "", 0},
    {"DMP FIL NAME", 'T', 0, 0.0, "TarvikDmp", 0},
    {"DMP FIL EXT", 'T', 0, 0.0, "lis", 0},
    {"PEX FIL PRFX", 'T', 0, 0.0, "", 0},
    {"PEX FIL NAME", 'T', 0, 0.0, "TarvikPex", 0},
    {"PEX FIL EXT", 'T', 0, 0.0, "lis", 0},
    {"DAMAGE FILTYP", 'T', 0, 0.0, "$NONE", 0},
    {"BRACE TOLERANCE", 'R', 0, 0.2617994, "", 0},
    {"MATERIAL FACTOR", 'R', 0, 1.15, "", 0},
    {"FREE CAN LENGTH", 'R', 0, 0.0, "", 0},
    {"FREE STUB LENGTH", 'R', 0, 0.0, "", 0},
    {"STUB FRACTION", 'R', 0, 1.0, "", 0},
    {"CAN FRACTION", 'R', 0, 0.25, "", 0},
    {"CONE FAB TOLER", 'R', 0, 0.005, "", 0},
    {"MINIMUM GAP LENGTH", 'R', 0, 0.0, "", 0},
    {"FATIGUE LIFE", 'R', 0, 20.0, "", 0},
    {"DAMAGE FAILURE CRITERION", 'R', 0, 1.0, "", 0},
    {"FATIGUE EXPOSURE", 'R', 0, -1.0, "", 0},
    {"DURATION TIME FATIGUE DAMAGE", 'R', 0, 1.0, "", 0},
    {"DEFAULT FATIGUE SF", 'R', 0, 1.0, "", 0},
    {"GLOBAL FPD", 'R', 0, 0.0, "", 0},
    {"UNIT LEN FACTOR", 'R', 0, 1.0, "", 0},
    {"STRESS SCALING FACTOR", 'R', 0, 1.0, "", 0},
    {"WATER DEPTH", 'R', 0, 0.0, "", 0},
    {"WAVE HEIGHT", 'R', 0, 0.0, "", 0},
    {"WAVE LENGTH", 'R', 0, 0.0, "", 0},
    {"CHAR LENGTH", 'R', 0, 1.0, "", 0},
    {"MARSHALL FACTOR", 'R', 0, 0.8, "", 0},
    {"THRESHOLD", 'R', 0, 0.0, "", 0},
    {"CONV FACTOR", 'R', 0, 0.0, "", 0},
    {"WORST USAGE", 'R', 0, 0.0, "", 1},
    {"MAX USAGE", 'R', 0, 0.0, "", 1},
    {"MAX FACTOR", 'R', 0, 0.0, "", 0},
    {"MAX SEA USAGE FACTOR", 'R', 0, 0.0, "", 0},
    {"WEIBULL SHAPE PA", 'R', 0, 1.0, "", 0},
    {"WEIBULL NUM CYCLE", 'R', 0, 8.0, "", 0},
    {"ECCENTRICITY USED", 'I', 1, 0.0, "", 0},
    {"STRESS TABLE PHA", 'I', 0, 0.0, "", 0},
    {"CUR SUP DIR", 'I', 0, 0.0, "", 0},
    {"STRESS TABLE COM", 'I', 0, 0.0, "", 0},
    {"STRESS FORMAT", 'I', 0, 0.0, "", 0},
    {"FORCE FORMAT", 'I', 3, 0.0, "", 0},
    {"MOTION FORMAT", 'I', 3, 0.0, "", 0},
    {"EXCEEDENCE LEVELS", 'I', 11, 0.0, "", 1},
    {"COMMON REF SYSTEM", 'I', 0, 0.0, "", 0},
    {"PRINT SEC TBL", 'I', 1, 0.0, "", 1},
    {"WORST POSITION", 'I', 1, 0.0, "", 1},
    {"ELEMENTS SO FAR", 'I', 0, 0.0, "", 1},
    {"MEMBERS SO FAR", 'I', 0, 0.0, "", 1},
    {"JOINTS SO FAR", 'I', 0, 0.0, "", 1},
    {"LOADCASES SO FAR", 'I', 0, 0.0, "", 1},
    {"MODES SO FAR", 'I', 0, 0.0, "", 1},
    {"WAVE DIRECTIONS TIME", 'I', 1, 0.0, "", 1},
    {"DAMAGE FACTORS OPTION", 'I', 0, 0.0, "", 1},
    {"FATIGUE TIME OPTION", 'I', 0, 0.0, "", 1},
    {"TIME STEP INTERVAL", 'I', 1, 0.0, "", 1},
    {"DUMP TIME STRESS ALL", 'I', 1, 0.0, "", 1},
    {"STRESS RANGE SORTED", 'I', 1, 0.0, "", 1},
    {"STRESS RANGE BLOCKS", 'I', 20, 0.0, "", 1},
    {"NUM STRESS BLCKS", 'I', 20, 0.0, "", 1},
    {"WELD NORMAL LINE METHOD", 'I', 0, 0.0, "", 1},
};

// A setting of the response-statistics part: key, kind (T text, I integer, R real,
// J integer array, S real array), text, number of values, the value (of the values
// past the leading ones) and the leading values.
struct ResponseRow {
    const char* key;
    char kind;
    const char* text;
    // For the array kinds this is the full expected length, and a stored list that is longer or
    // shorter fails the comparison. Single values use 1.
    std::int32_t count;
    // Held as a double for all numeric kinds and cast to the stored type when compared. Text rows
    // ignore it.
    double fill;
    // These replace the first values of a list filled with the fill value, so there must not be
    // more of them than count. L_T_PROBABILITY with count 10 expects 2, 4, 6, 8, 10 and five
    // zeros; RETURN PERIOD with count 5 expects 1, 5, 10, 50, 100.
    std::vector<double> head;
};
// "CHAR LENGTH" stands here as an array of 50 reals and in the program's table as a single real.
// The two are separate settings, read through different getters, so changing one row does not call
// for changing the other.
const ResponseRow kResponseValues[] = {
    {"BODY NAME", 'T', "COMMON", 1, 0.0, {}},
    {"DISPLAY ID RVaS", 'T', "", 1, 0.0, {}},
    {"DISPLAY ID RVaC", 'T', "", 1, 0.0, {}},
    {"DISPLAY ID Body", 'T', "", 1, 0.0, {}},
    {"DISPLAY ID Absc", 'T', "Wave Direction", 1, 0.0, {}},
    {"DISPLAY ID Plane", 'T', "XZ Plane", 1, 0.0, {}},
    {"DISPLAY ID Order", 'T', "First Order", 1, 0.0, {}},
    {"DISPLAY ID 2ndType", 'T', "Surface", 1, 0.0, {}},
    {"SCRATCH RIF", 'I', "", 1, 14, {}},
    {"MULTIPLE BODY", 'I', "", 1, 0, {}},
    {"SMOOTHING", 'I', "", 1, 0, {}},
    {"AVERAGING", 'I', "", 1, 1, {}},
    {"SEA STATE DUR", 'I', "", 1, 21600, {}},
    {"REMOVE MAD", 'I', "", 1, 4, {}},
    {"BODY ON PLOT", 'I', "", 1, 1, {}},
    {"ORDINATE VALUES", 'I', "", 1, 1, {}},
    {"ORDINATE UNITS", 'I', "", 1, 1, {}},
    {"SECOND ORDER FIXED", 'I', "", 1, 1, {}},
    {"SECOND ORDER SUMX", 'I', "", 1, 1, {}},
    {"SECOND ORDER DIFX", 'I', "", 1, 1, {}},
    {"DISPLAY ID DoF", 'I', "", 1, 1, {}},
    {"DISPLAY ID LSeq", 'I', "", 1, 1, {}},
    {"DISPLAY ID USeq", 'I', "", 1, 1, {}},
    {"DISPLAY ID Elem", 'I', "", 1, 11, {}},
    {"TOLER FROUDE", 'R', "", 1, 0.0005, {}},
    {"RVAR CONTOUR LOW", 'R', "", 1, -1.0, {}},
    {"RVAR CONTOUR HIGH", 'R', "", 1, 1.0, {}},
    {"RVAR CONTOUR STEP", 'R', "", 1, 0.2, {}},
    {"DISPLAY ID Prob", 'R', "", 1, 0.5, {}},
    {"DISPLAY ID WavDir", 'R', "", 1, 0.0, {}},
    {"DISPLAY ID WavDi1", 'R', "", 1, 0.0, {}},
    {"DISPLAY ID WavDi2", 'R', "", 1, 0.0, {}},
    {"DISPLAY ID WavDi3", 'R', "", 1, 0.0, {}},
    {"DISPLAY ID WavDi4", 'R', "", 1, 0.0, {}},
    {"DISPLAY ID Fixval", 'R', "", 1, 1.0, {}},
    {"STRUCT ORIENT", 'R', "", 1, 0.0, {}},
    {"MAX_CO_SPEC", 'J', "", 50, 0, {}},
    {"MAX_RE_SPEC", 'J', "", 50, 0, {}},
    {"MAX_ST_RESP", 'J', "", 50, 0, {}},
    {"FORWARD SPEED", 'J', "", 50, 0, {-1}},
    {"L_T_PROBABILITY", 'J', "", 10, 0, {2, 4, 6, 8, 10}},
    {"SPEED_REDUCT", 'J', "", 1, 0, {}},
    {"LOWER FREQ", 'S', "", 50, 0.1, {}},
    {"UPPER FREQ", 'S', "", 50, 1.0, {}},
    {"CHAR LENGTH", 'S', "", 50, 1.0, {}},
    {"RETURN PERIOD", 'S', "", 5, 100.0, {1.0, 5.0, 10.0, 50.0}},
};

// Every test starts from a database whose common directory has just been created with its settings
// installed. The helpers read settings back through the public getters, apart from reset_mark()
// and the record counts of snapshot(), which go to the tables themselves.
class DefaultSettings : public ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        create_common_directory(true);
        // Without this, the tests that expect shown_ to be empty would fail on messages from the
        // set-up rather than on messages from their own calls.
        shown_.clear();  // the installers' progress lines
    }
    std::string text(std::string_view key) {
        // The buffer starts full of question marks, so any part the getter leaves unwritten shows
        // up in the comparison.
        std::string v(80, '?');
        HXGETC(key, v);
        // Trailing blanks are cut off. For an all-blank text find_last_not_of gives npos, and npos
        // + 1 wraps to 0, so the result is the empty string that rows with "" expect.
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
    float real(std::string_view key) {
        // No row expects -12345, so a read that stores nothing cannot pass for a default. The
        // integer and array readers use the same mark.
        float v = -12345.0f;
        HXGERC(key, v);
        return v;
    }
    std::int32_t integer(std::string_view key) {
        std::int32_t v = -12345;
        HXGEIC(key, v);
        return v;
    }
    std::vector<std::int32_t> integers(std::string_view key) {
        // Room for 300 values exceeds the longest list tested, the 200 of "TARVIK ELEMENTS". The
        // list is then cut to the count the getter reports, which makes the length part of every
        // comparison.
        std::vector<std::int32_t> v(300, -12345);
        std::int32_t n = 0, more = 0;
        HXGEIA(key, 300, 1, n, v, more);
        v.resize(static_cast<std::size_t>(n));
        return v;
    }
    std::vector<float> reals(std::string_view key) {
        std::vector<float> v(300, -12345.0f);
        std::int32_t n = 0, more = 0;
        HXGERA(key, 300, 1, n, v, more);
        v.resize(static_cast<std::size_t>(n));
        return v;
    }
    // The reset field of the setting's record in the value table (-99: no record).
    std::int32_t reset_mark(char kind, std::string_view key) {
        // The value tables are looked up in directory 1, and that directory stays current after
        // the call.
        enter(1);
        // Kinds other than T and R fall through to the integer table, so this helper suits the
        // rows of kProgramValues but not the array kinds J and S.
        const std::string table = kind == 'T' ? "DCC" : kind == 'R' ? "DRC" : "DIC";
        std::int32_t t = 0, kf = 0, rf = 0, kd = 0, st = 0, pos = 0, rec = -1;
        RQFNAM(table + ".KEY", t, kf, kd, st);
        RQFNAM(table + ".RES", t, rf, kd, st);
        RQFNDC(t, kf, storage::setting_key(key, 16), pos, rec);
        // -99 differs from both marks used in the tables, so a missing record fails the comparison
        // instead of passing as mark 0.
        if (rec <= 0) return -99;
        std::int32_t v = 0;
        RQXI1(storage::JGET, t, rec, rf, v);
        return v;
    }
    // Everything the settings tables hold, as one text, to compare two states.
    std::string snapshot() {
        // Two snapshots are equal only if every listed key reads back the same and all eight
        // tables hold the same number of records. Reals are written with the six decimals of
        // std::to_string, enough for the smallest nonzero default, 0.0005.
        std::string s;
        for (const ValueRow& r : kProgramValues) {
            s += r.key;
            if (r.kind == 'T') s += text(r.key);
            else if (r.kind == 'R') s += std::to_string(real(r.key));
            else s += std::to_string(integer(r.key));
            s += '\n';
        }
        for (const ResponseRow& r : kResponseValues) {
            s += r.key;
            if (r.kind == 'T') s += text(r.key);
            else if (r.kind == 'R') s += std::to_string(real(r.key));
            else if (r.kind == 'I') s += std::to_string(integer(r.key));
            else if (r.kind == 'J') for (auto v : integers(r.key)) s.append(1, ' ').append(std::to_string(v));
            else for (auto v : reals(r.key)) s.append(1, ' ').append(std::to_string(v));
            s += '\n';
        }
        enter(1);
        // The counts notice a record that was added or dropped under a key that neither
        // expectation table lists, such as a duplicate made by a second installation.
        for (const char* table : {"DIC", "DRC", "DDC", "DCC", "DIA", "DRA", "DDA", "DCA"}) {
            std::int32_t t = 0, f = 0, k = 0, st = 0, n = 0;
            RQFNAM(table, t, f, k, st);
            RQNREC(t, n);
            s += std::string(table) + " " + std::to_string(n) + "\n";
        }
        return s;
    }
};

// For each row the value is read through the getter of its kind, and the reset mark is then read
// from the record. The scoped trace puts the key into a failure message, which would otherwise
// name only the loop line.
TEST_F(DefaultSettings, ProgramSettingsHoldTheirDefaultsAndResetMarks) {
    for (const ValueRow& r : kProgramValues) {
        SCOPED_TRACE(r.key);
        switch (r.kind) {
            case 'T': EXPECT_EQ(text(r.key), r.text); break;
            case 'R': EXPECT_FLOAT_EQ(real(r.key), static_cast<float>(r.rvalue)); break;
            default: EXPECT_EQ(integer(r.key), r.ivalue); break;
        }
        EXPECT_EQ(reset_mark(r.kind, r.key), r.reset);
    }
    // The streamed part is evaluated only when the assertion fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(shown_.empty()) << shown_.front();
}

TEST_F(DefaultSettings, NamedDefaultsOfTheModel) {
    EXPECT_EQ(text("DEFAULT SN CURVE"), "ZRVC-I");
    EXPECT_EQ(text("FATIGUE CHECK"), "AUTO");
    EXPECT_FLOAT_EQ(real("FATIGUE LIFE"), 20.0f);
    EXPECT_FLOAT_EQ(real("BRACE TOLERANCE"), 0.2617994f);
    EXPECT_EQ(integer("EXCEEDENCE LEVELS"), 11);
    EXPECT_EQ(reset_mark('I', "EXCEEDENCE LEVELS"), 1);
    EXPECT_EQ(integer("DUMP TIME STRESS ALL"), 1);
    // The interface file's time-step count has a key of its own beside the rainflow
    // exponent.
    EXPECT_EQ(integer("TIME NOF STEPS"), 0);
    EXPECT_EQ(integer("RAINFLOW NOF STEPS"), 14);
    // The society of the dialogs and of the assignments is one setting.
    EXPECT_EQ(text("SN CURVE SOCIETY"), "ZRV");
    // The display window of the settings store as the program uses it.
    EXPECT_EQ(integer("DISP WI LEFT"), 49);
    EXPECT_EQ(integer("DISP WI RIGH"), 120);
    EXPECT_EQ(integer("DISP WI BOTT"), 1);
    EXPECT_EQ(integer("DISP WI TOP "), 70);
}

TEST_F(DefaultSettings, ArraySettingsHoldTheirValues) {
    const auto phases = reals("PHASE ANGLES");
    // A fatal assertion, because the checks below index into the list.
    ASSERT_EQ(phases.size(), 24u);
    for (std::size_t k = 0; k < phases.size(); ++k)
        EXPECT_FLOAT_EQ(phases[k], static_cast<float>(2.0 * std::numbers::pi * static_cast<double>(k) / 24.0)) << k;
    EXPECT_EQ(phases[0], 0.0f);
    EXPECT_EQ(reals("WATER PLANE"), std::vector<float>(4, 0.0f));
    EXPECT_EQ(reals("WPLANE COOR"), std::vector<float>(9, 0.0f));
    EXPECT_EQ(reals("MINIMUM SCF"), std::vector<float>(3, 2.5f));
    EXPECT_EQ(reals("GLOBAL SCF"), std::vector<float>(3, 1.0f));
    EXPECT_EQ(reals("BENDING SCF FAC"), std::vector<float>(2, 1.0f));
    std::vector<float> shell;
    // Four groups of the same six factors, 24 values in one flat list.
    for (int k = 0; k < 4; ++k) shell.insert(shell.end(), {1.5f, 1.0f, 1.5f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(reals("SHELL SCF"), shell);
    const auto elements = integers("TARVIK ELEMENTS");
    ASSERT_EQ(elements.size(), 200u);
    for (std::int32_t t = 1; t <= 200; ++t) {
        // The list is indexed by element type, counted from 1, and a checked type holds its own
        // number: index 19 holds 20. Types 22, 23, 27 and 29 lie between checked types but must
        // hold 0.
        const bool checked = t == 20 || t == 21 || t == 24 || t == 25 || t == 26 || t == 28 || (t >= 30 && t <= 33);
        EXPECT_EQ(elements[static_cast<std::size_t>(t - 1)], checked ? t : 0) << t;
    }
}

TEST_F(DefaultSettings, ResponseSettingsHoldTheirDefaults) {
    for (const ResponseRow& r : kResponseValues) {
        SCOPED_TRACE(r.key);
        // The whole list is filled first and the leading values are then written over it; for
        // single values only the fill matters.
        std::vector<double> expected(static_cast<std::size_t>(r.count), r.fill);
        for (std::size_t i = 0; i < r.head.size(); ++i) expected[i] = r.head[i];
        switch (r.kind) {
            case 'T': EXPECT_EQ(text(r.key), r.text); break;
            case 'I': EXPECT_EQ(integer(r.key), static_cast<std::int32_t>(r.fill)); break;
            case 'R': EXPECT_FLOAT_EQ(real(r.key), static_cast<float>(r.fill)); break;
            case 'J': {
                std::vector<std::int32_t> e(expected.begin(), expected.end());
                EXPECT_EQ(integers(r.key), e);
                break;
            }
            default: {
                // The values are narrowed to float before the exact comparison, because 0.1 as a
                // double does not equal the stored 0.1f.
                std::vector<float> e;
                for (double v : expected) e.push_back(static_cast<float>(v));
                EXPECT_EQ(reals(r.key), e);
                break;
            }
        }
    }
    EXPECT_FLOAT_EQ(real("TOLER FROUDE"), 0.0005f);
}

// These run-state values are separate from the settings with similar names and differ from them:
// the exponents end in 6, 7, 8 where L_T_PROBABILITY has 6, 8, 10, and the exceedance levels are
// 10 where "EXCEEDENCE LEVELS" is 11. Neither set can be used to correct the other.
TEST_F(DefaultSettings, RunStateHoldsTheLongTermDefinition) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    EXPECT_EQ(s.long_term.ProbabilityCount, 5);
    EXPECT_EQ(s.long_term.ProbabilityExponents, (std::array<std::int32_t, 5>{2, 4, 6, 7, 8}));
    EXPECT_EQ(s.long_term.ReturnPeriodCount, 5);
    EXPECT_EQ(s.long_term.ReturnPeriods, (std::array<float, 5>{0.5f, 1.0f, 5.0f, 20.0f, 50.0f}));
    EXPECT_TRUE(fatigue::is_on(s.long_term.ProbabilityOn));
    EXPECT_TRUE(fatigue::is_on(s.long_term.ReturnPeriodOn));
    EXPECT_EQ(s.long_term.ExceedanceLevels, 10);
    EXPECT_FALSE(fatigue::is_on(s.long_term.ApplyScf));
    EXPECT_FALSE(fatigue::is_on(s.long_term.MaxOverDirections));
    // The order matters, since each name is tied to its position. The second and third principal
    // entries follow the shear components instead of standing beside "Sp1".
    const char* names[] = {"Sp1", "Seq", "Sxx", "Syy", "Szz", "Sxy", "Szx", "Syz", "Sp2", "Sp3"};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(s.LTCNAM.view(i), names[i]) << i;
}

TEST_F(DefaultSettings, InstallingTheSettingsAgainChangesNothing) {
    const std::string before = snapshot();
    // The status goes back to -1 before each installer, so a 0 left by the previous call cannot
    // hide one that never sets it.
    std::int32_t st = -1;
    fatigue::create_program_settings(st);
    EXPECT_EQ(st, 0);
    st = -1;
    QVISET(st);
    EXPECT_EQ(st, 0);
    st = -1;
    fatigue::adjust_display_settings(st);
    EXPECT_EQ(st, 0);
    st = -1;
    // The argument 14 is also the value expected of "SCRATCH RIF" in the response table.
    RSINCD(14, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(snapshot(), before);
    // Installing settings again must be silent as well as harmless, unlike the library installers
    // of the next test, which report what they find.
    EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// The two installers signal existing data differently, QVSNLA with status -1 and QVSTSD with 1, so
// a caller cannot test for one common value.
TEST_F(DefaultSettings, LibraryInstallersReportWhatExistsAlready) {
    std::int32_t st = 0;
    QVSNLA(st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown("already exists"));
    // Both messages contain the same words, so the first must be removed for the second check to
    // prove anything about QVSTSD.
    shown_.clear();
    QVSTSD(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown("already exists"));
    // TVINCO stops at the first installer that fails and answers its status.
    st = 0;
    TVINCO(st);
    // The -1 matches the status of QVSNLA above; QVSTSD would have given 1.
    EXPECT_EQ(st, -1);
}

}  // namespace
