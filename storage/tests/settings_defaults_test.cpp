// storage/tests/settings_defaults_test.cpp
//
// The default settings of a new model: the table checked row by row against the
// settings vocabulary written out below, and what HXINCD leaves in the database.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "storage/settings/graphics_devices.hpp"
#include "storage/tests/settings_db_fixture.hpp"

using namespace storage;

namespace {

// The vocabulary: key | kind | initial value | option. "<...>" names a value taken
// from an argument or a service.
constexpr std::string_view kVocabulary = R"(COMPANY NAME|T||
DISP COLOUR|I|1|
DISP DESTINA|I|1|RESET
DISP WI LEFT|I|60|
DISP WI RIGH|I|120|
DISP WI BOTT|I|40|
DISP WI TOP|I|100|
DISP DEVICE|I|<display device>|
DISPLAY ACTION|T||
DISPLAY GRAPHNAM|T|GRAPH COMMON|
DISPLAY ORIGIN|T||
DRAW EYE X|R|0.6|
DRAW EYE Y|R|-1.0|
DRAW EYE Z|R|0.5|
DRAW CHARACT|I|1|
DRAW FONT|I|0|
DRAW FONT SZ|I|2|
DRAW FONT MM|R|2.0|
DRAW FONT FA|R|1.0|
DRAW FRAME|I|0|
DRAW GRID|I|1|
FIL DBS UNIT|I|<database unit>|
FIL DMP UNIT|I|7|
FIL JNL EXT|T|.jnl|
FIL JNL UNIT|I|9|
FIL PLO PRFX|T|<prefix>|
FIL PLO NAME|T|<name>|
FIL PRT PRFX|T|<prefix>|
FIL PRT NAME|T|<name>|
FIL PRT STAT|I|0|RESET
FIL PRT UNIT|I|4|
FIL PRT EXT|T|.lis|
FIL RIF PRFX|T|<prefix>|
FIL RIF NAME|T|R1|
FIL RIF EXT|T|.bxn|
FIL THD FRST|I|0|
FIL THD PRFX|T|<prefix>|
FIL THD NAME|T|<name>|
FIL THD EXT1|T|BXN Direct Access|
FIL THD EXT2|T|XML Formatted|
GRA BAR 3D-O|I|1|
GRA BAR ABSC|I|1|
GRA BAR ANNO|I|1|
GRA BAR FILL|I|-1|
GRA BAR WIDT|D|0.8|
GRA BAR WIDT|R|0.8|
GRA HIS COLU|I|20|
GRA HIS FILL|I|0|
GRA LIN L-TY|IA|-1|
GRA LIN MARK|I|1|
GRA LIN M-SI|D|2.0|
GRA LIN M-SI|R|2.0|
GRA LIN M-TY|IA|-1|
GRA PIE FILL|I|0|
GRA PIE EXPL|I|1|
GRA PIE SEGM|T||
GRA PIE LAB VIS|I|2|
GRA PIE LAB ORI|I|1|
GRA PIE LAB VAL|I|2|
GRA PIE LAB POS|I|2|
GRA X DEC-FO|I|0|
GRA X FIX/FR|I|0|
GRA X LOGLIN|I|1|
GRA X MIN|D|0.0|
GRA X MIN|R|0.0|
GRA X MAX|D|1.0|
GRA X MAX|R|1.0|
GRA X TITLE|I|1|
GRA X TITLE|T||
GRA Y DEC-FO|I|0|
GRA Y FIX/FR|I|0|
GRA Y LOGLIN|I|1|
GRA Y MIN|D|0.0|
GRA Y MIN|R|0.0|
GRA Y MAX|D|1.0|
GRA Y MAX|R|1.0|
GRA Y TITLE|I|1|
GRA Y TITLE|T||
GRA Z DEC-FO|I|0|
GRA Z FIX/FR|I|0|
GRA Z LOGLIN|I|1|
GRA Z MIN|D|0.0|
GRA Z MIN|R|0.0|
GRA Z MAX|D|1.0|
GRA Z MAX|R|1.0|
GRA Z TITLE|I|1|
GRA Z TITLE|T||
PLOT COLOUR|I|0|KEEP
PLOT DEVICE|I|<plot device>|
PLOT PAGE-SI|I|4|
PLOT ORIENT|I|2|
PRINT DEC-FO|I|1|
PRINT DESTIN|I|1|RESET
PRINT ORIENT|I|2|
PRINT SCR-HE|I|24|RESET
PRINT PAG-HE|I|60|RESET
PROGRAM NAME|T|<program>|
SYSTEM NAME|T|BREXO|
VERSION DATE|T|<version date>|
VERSION ID|T|<version id>|
TITLE PROG 1|T||RESET
TITLE PROG 2|T||RESET
TITLE PROG 3|T||RESET
TITLE PROG 4|T||RESET
TITLE USER 1|T||
TITLE USER 2|T||
TITLE USER 3|T||
TITLE USER 4|T||
VLD SET CMPNAM|I|0|
VLD SET DISPLAY|I|0|
VLD SET DRAWING|I|0|
VLD SET GRA BAR|I|0|
VLD SET GRA HIS|I|0|
VLD SET GRA LIN|I|0|
VLD SET GRA PIE|I|0|
VLD SET GRA X|I|0|
VLD SET GRA Y|I|0|
VLD SET GRA Z|I|0|
VLD SET GRAPH|I|0|
VLD SET PLOT|I|0|
VLD SET PRINT|I|0|
VLD SET TITLE|I|0|
)";

// One vocabulary line split at its bars, all as text. Both table tests read the same rows: one
// compares them with the default table by position, the other looks each key up in a new model.
struct Row {
    std::string key, kind, value, option;
};

// A line such as "DISP COLOUR|I|1|" ends at its last bar, so the final read finds nothing and the
// option stays empty. The text starts on its first row and ends with a line break, so no blank row
// arises at either end.
std::vector<Row> vocabulary() {
    std::vector<Row> rows;
    std::istringstream in{std::string(kVocabulary)};
    std::string line;
    while (std::getline(in, line)) {
        Row r;
        std::istringstream l(line);
        std::getline(l, r.key, '|');
        std::getline(l, r.kind, '|');
        std::getline(l, r.value, '|');
        std::getline(l, r.option, '|');
        rows.push_back(r);
    }
    return rows;
}

std::string kind_name(DefaultKind k) {
    switch (k) {
        case DefaultKind::Integer: return "I";
        case DefaultKind::Real: return "R";
        case DefaultKind::Double: return "D";
        case DefaultKind::Text: return "T";
        case DefaultKind::IntegerArray: return "IA";
    }
    // Reached only for a value outside the enumerators; the text matches no kind in the
    // vocabulary, so such a row fails its comparison.
    return "?";
}

// Stands in for the drawing library with fixed answers, so that the two device defaults are known
// numbers: 31 for the display and 12 for the plotter. It also counts the requests, which lets a
// test show that a second run makes none.
class Defaults : public storage_test::SettingsTest {
protected:
    void SetUp() override {
        // The binding must come before the base set-up, because that already creates the default
        // settings and asks for the devices.
        bind_graphics_devices([](std::string_view request, std::span<std::string> names,
                                 std::span<std::int32_t> numbers, std::int32_t, std::int32_t& count,
                                 std::int32_t& status) {
            ++asked();
            count = 0;
            if (request == "DEVICE-NAME") {
                status = numbers[0] == 72 ? -3 : 1;  // 72 is unknown here
                names[0] = "UNKNOWN";
            } else if (request == "DISPLAY-DEFAULT") {
                numbers[0] = 31;
                status = 0;
            } else if (request == "HARDCOPY-DEFAULT") {
                numbers[0] = 12;
                status = 0;
            }
        });
        // The counter outlives a single test, so it is cleared before each one.
        asked() = 0;
        SettingsTest::SetUp();
    }
    void TearDown() override {
        bind_graphics_devices({});
        SettingsTest::TearDown();
    }
    // A static local gives the bound function and the tests one shared counter without the
    // function having to capture the fixture.
    static int& asked() {
        static int n = 0;
        return n;
    }
};

TEST_F(Defaults, TableIsTheSettingsVocabularyInOrder) {
    const auto rows = vocabulary();
    const auto table = default_settings();
    // An assertion and not an expectation, since the loop below indexes both lists with the same
    // i. Order matters: a row moved in one list only fails here.
    ASSERT_EQ(table.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& d = table[i];
        const auto& r = rows[i];
        SCOPED_TRACE(r.key + " " + r.kind);
        EXPECT_EQ(d.key, r.key);
        EXPECT_EQ(kind_name(d.kind), r.kind);
        EXPECT_EQ(d.option, r.option);
        // A value written out in the vocabulary must come from one of these three sources, and a
        // value in angle brackets from another one. FIL DBS UNIT, for instance, is "<database
        // unit>", so its source may be none of the three.
        EXPECT_EQ(d.source == DefaultSource::Fixed || d.source == DefaultSource::DumpUnit ||
                      d.source == DefaultSource::ScreenHeight,
                  r.value.empty() || r.value[0] != '<');
    }
}

TEST_F(Defaults, NewModelHoldsEveryDefaultWithItsValue) {
    for (const Row& r : vocabulary()) {
        SCOPED_TRACE(r.key + " " + r.kind);
        std::string expect = r.value;
        if (expect == "<display device>") expect = "31";
        if (expect == "<plot device>") expect = "12";
        if (expect == "<database unit>") expect = "21";
        if (expect == "<prefix>") expect = "abc";
        if (expect == "<name>") expect = "model";
        if (expect == "<program>") expect = "TARVIK";
        if (expect == "<version id>") expect = "V1";
        if (expect == "<version date>") expect = "31-DEC-2026";
        if (r.kind == "I") {
            EXPECT_EQ(get_int(r.key), std::stoi(expect));
            // Only RESET sets the flag to 1; KEEP and an empty option both give 0.
            EXPECT_EQ(record_int("DIC", "RES", r.key), r.option == "RESET" ? 1 : 0);
        } else if (r.kind == "R") {
            float v = -99;
            HXGERC(r.key, v);
            EXPECT_EQ(v, std::stof(expect));
        } else if (r.kind == "D") {
            double v = -99;
            HXGEDC(r.key, v);
            // The comparison is exact on purpose: 0.8 that had passed through a float would come
            // back as about 0.80000001 and fail.
            EXPECT_EQ(v, std::stod(expect));
        } else if (r.kind == "T") {
            EXPECT_EQ(get_text(r.key), expect);
            EXPECT_EQ(record_int("DCC", "RES", r.key), r.option == "RESET" ? 1 : 0);
        } else {
            std::vector<std::int32_t> out(30, 0);
            std::int32_t n = 0, imore = 0;
            // Asking for 30 elements shows that the array ends at 20 and is not merely cut by the
            // request.
            HXGEIA(r.key, 30, 1, n, out, imore);
            EXPECT_EQ(n, 20);
            for (int i = 0; i < 20; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], -1);
        }
    }
    // The getters report a missing key with this wording, so its absence shows that every key was
    // found under its kind.
    EXPECT_FALSE(shown("non-existing"));
}

TEST_F(Defaults, SecondRunCreatesNothingAndResetsOnlyTheLineArrays) {
    HXCHIC("DISP DEVICE", 5);
    HXCHIC("DRAW FONT", 3);
    const std::vector<std::int32_t> one = {4};
    std::int32_t st = 0;
    // Puts 4 at position 2, which is out[1] below; the second run must turn it back to -1.
    HXPUIA("GRA LIN M-TY", 1, one, 2, st);
    const int asked_before = asked();
    // Each argument differs from the first run, so any existing setting that was overwritten would
    // show: the prefix would read "other" and not "abc".
    HXINCD("other", "other", "X", "V2", "01-JAN-2027", "", 9, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(asked(), asked_before);  // the devices exist: the drawing library is not asked
    EXPECT_EQ(get_int("DISP DEVICE"), 5);
    EXPECT_EQ(get_int("DRAW FONT"), 3);
    EXPECT_EQ(get_text("FIL PRT PRFX"), "abc");
    std::vector<std::int32_t> out(30, 0);
    std::int32_t n = 0, imore = 0;
    HXGEIA("GRA LIN M-TY", 30, 1, n, out, imore);
    EXPECT_EQ(n, 20);
    EXPECT_EQ(out[1], -1);
    std::int32_t nrec = 0, t = 0, f = 0, kd = 0;
    RQFNAM("DIC", t, f, kd, st);
    RQNREC(t, nrec);
    // The vocabulary has 66 rows of kind I. A second run that created them again would leave 132.
    EXPECT_EQ(nrec, 66);  // every integer row once
}

}  // namespace
