// storage/tests/settings_store_test.cpp
//
// The settings store: keys, value and array settings, pattern deletion, the
// administration record, the directory switch and a round trip through the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/tests/settings_db_fixture.hpp"

using namespace storage;

namespace {

// Exercises the settings store on a new model with its defaults in place, through the public put,
// get, change and delete routines. Some tests also read the records below them to check fields
// that the getters do not return, such as the initial value and the reset flag. The directory
// switch and the access state live outside the database, which is why the reopening test resets
// them and installs the directory again before it reads.
class Settings : public storage_test::SettingsTest {};

// "A KEY OF SIXTEEN" has exactly 16 characters, so the longer spellings here all end up as the
// same key.
TEST_F(Settings, KeysAreUpperCasedAndCutToSixteenCharacters) {
    EXPECT_EQ(get_int("disp colour"), 1);
    std::int32_t st = 0;
    HXCRIC("A KEY OF SIXTEEN and more", 7, "", st);
    EXPECT_EQ(get_int("a key of sixteen"), 7);
    EXPECT_EQ(get_int("A KEY OF SIXTEENXYZ"), 7);
    EXPECT_TRUE(HXEXIS("IC", "A KEY OF SIXTEEN"));
    // An unknown kind is answered with false, and so is a known kind under which the key has no
    // value: DISP COLOUR is an integer, not a real.
    EXPECT_FALSE(HXEXIS("XX", "DISP COLOUR"));
    EXPECT_FALSE(HXEXIS("RC", "DISP COLOUR"));
    EXPECT_TRUE(HXEXIS("IA", "gra lin l-ty"));
}

TEST_F(Settings, ArrayKeysAreUpperCasedAndCutToTwentyFourCharacters) {
    std::int32_t st = 0;
    const std::vector<float> one = {1.0f}, two = {2.0f};
    // Two keys that differ only after character 16 but within 24 stay apart.
    HXPURA("array key number 17 Axyz and more", 1, one, 1, st);
    ASSERT_EQ(st, 0);
    HXPURA("array key number 17 B", 1, two, 1, st);
    ASSERT_EQ(st, 0);
    std::vector<float> out(4, -1.0f);
    std::int32_t n = 0, imore = 0;
    HXGERA("ARRAY KEY NUMBER 17 AXYZ, another tail", 4, 1, n, out, imore);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(out[0], 1.0f);
    HXGERA("Array Key Number 17 B", 4, 1, n, out, imore);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(out[0], 2.0f);
}

TEST_F(Settings, CreateKeepsAnExistingValueAndChangeNeverCreates) {
    std::int32_t st = 0;
    // Clears lines left by the set-up, so that the emptiness check below speaks only for the
    // create call.
    shown_.clear();
    HXCRIC("DISP COLOUR", 5, "", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(get_int("DISP COLOUR"), 1);
    EXPECT_TRUE(shown_.empty());
    HXCHIC("NO SUCH KEY", 3);
    EXPECT_TRUE(shown("HXCHIC: Attempt to change a non-existing Integer Value"));
    EXPECT_TRUE(shown("HXCHIC: Key: NO SUCH KEY"));
    EXPECT_FALSE(HXEXIS("IC", "NO SUCH KEY"));
    // The 42 shows that a failed get leaves the caller's variable alone, so callers can preset a
    // fallback.
    std::int32_t v = 42;
    HXGEIC("NO SUCH KEY", v);
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(shown("HXGEIC: Attempt to get a non-existing Integer Value"));
    HXCHTC("NO SUCH TEXT", "hello");
    EXPECT_TRUE(shown("HXCHTC: Value: hello"));
}

TEST_F(Settings, ValuesOfEveryKindRoundTrip) {
    HXCHIC("DISP WI LEFT", -17);
    HXCHRC("DRAW EYE X", 1.25F);
    // 1e300 lies far beyond the range of a float, so it survives only if it is kept as a double
    // throughout.
    HXCHDC("GRA X MAX", 1e300);
    HXCHTC("COMPANY NAME", "Acme Offshore");
    EXPECT_EQ(get_int("DISP WI LEFT"), -17);
    float r = 0;
    HXGERC("DRAW EYE X", r);
    EXPECT_EQ(r, 1.25F);
    double d = 0;
    HXGEDC("GRA X MAX", d);
    EXPECT_EQ(d, 1e300);
    EXPECT_EQ(get_text("COMPANY NAME"), "Acme Offshore");
    // The length of the caller's string limits the text, so four characters return "Acme" without
    // an error.
    EXPECT_EQ(get_text("COMPANY NAME", 4), "Acme");
    // The initial value stays in DEF.
    EXPECT_EQ(record_int("DIC", "DEF", "DISP WI LEFT"), 60);
}

TEST_F(Settings, ResetOptionIsExactUpperCase) {
    std::int32_t st = 0;
    HXCRTC("T1", "x", "RESET", st);
    HXCRTC("T2", "x", "reset", st);
    HXCRTC("T3", "x", "KEEP", st);
    EXPECT_EQ(record_int("DCC", "RES", "T1"), 1);
    EXPECT_EQ(record_int("DCC", "RES", "T2"), 0);
    EXPECT_EQ(record_int("DCC", "RES", "T3"), 0);
    EXPECT_EQ(record_int("DCC", "NFL", "T3"), 5);
}

// The values equal their positions, 1 to 10, so the first element returned tells where the read
// began.
TEST_F(Settings, ArrayGetsAndPutsByPosition) {
    std::vector<float> ten(10);
    for (int i = 0; i < 10; ++i) ten[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    std::int32_t st = 0;
    HXPURA("REALS", 10, ten, 1, st);
    ASSERT_EQ(st, 0);
    struct Case { std::int32_t nmax, ifirst, n_in, n, imore; };
    // From position 9 of ten, two elements remain, so n is 2 and imore 0. A count above zero on
    // entry is itself a limit: the fourth case starts at 3 with n at 5 and gets five elements
    // although 20 are allowed. A start of 0 reads from 1.
    const Case cases[] = {{4, 1, 0, 4, 6}, {4, 9, 0, 2, 0}, {4, 11, 0, 0, 0}, {20, 3, 5, 5, 0}, {4, 0, 0, 4, 6}};
    for (const Case& c : cases) {
        std::vector<float> out(20, -1.0F);
        std::int32_t n = c.n_in, imore = 99;
        HXGERA("reals", c.nmax, c.ifirst, n, out, imore);
        EXPECT_EQ(n, c.n) << c.ifirst;
        EXPECT_EQ(imore, c.imore) << c.ifirst;
        if (n > 0) {
            EXPECT_EQ(out[0], static_cast<float>(std::max(c.ifirst, 1)));
        }
    }
    std::vector<float> out(20);
    std::int32_t n = 0, imore = 0;
    HXGERA("MISSING", 4, 1, n, out, imore);
    EXPECT_EQ(n, 0);
    // A missing array gives -1, which sets it apart from a read past the end, where imore is 0.
    EXPECT_EQ(imore, -1);
    // Overwrite 8..10 and append 2; then past the end or at 0 appends all.
    const std::vector<float> five = {81, 82, 83, 84, 85};
    HXPURA("REALS", 5, five, 8, st);
    // The count is read on entry as well, so it goes back to 0 before a call that should not be
    // limited by the previous result.
    n = 0;
    HXGERA("REALS", 20, 1, n, out, imore);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(out[7], 81.0F);
    EXPECT_EQ(out[11], 85.0F);
    // Position 13 is just after the twelfth element, so the array grows to 17; the put at 0 then
    // appends five more, giving 22.
    HXPURA("REALS", 5, five, 13, st);
    HXPURA("REALS", 5, five, 0, st);
    n = 0;
    HXGERA("REALS", 30, 1, n, out, imore);
    // The request is for 30, but the vector has room for 20, so 20 come back and 2 are reported as
    // left.
    EXPECT_EQ(n, 20);
    EXPECT_EQ(imore, 2);
    // Texts of the caller's element length.
    const std::vector<std::string> texts = {"alpha", "beta", "gamma"};
    HXPUTA("NAMES", 3, texts, 1, st);
    std::vector<std::string> got(3, std::string(6, '?'));
    n = 0;
    // Each string in got is six characters long, and shorter texts are filled with blanks to that
    // length.
    HXGETA("NAMES", 3, 2, n, got, imore);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(got[0], "beta  ");
    EXPECT_EQ(got[1], "gamma ");
}

TEST_F(Settings, PatternDeletionOfArrays) {
    std::int32_t st = 0;
    const std::vector<float> one = {1.0F};
    // The 25 keys lie next to each other in key order, so the deletion must carry on correctly
    // while the entries it walks disappear.
    for (int i = 0; i < 25; ++i) HXPURA("PLOT CURVE " + std::to_string(100 + i), 1, one, 1, st);
    HXPURA("PLOT ZZZ", 1, one, 1, st);
    HXPURA("PLOTA", 1, one, 1, st);
    HXPURA("OTHER CURVE", 1, one, 1, st);
    HXDERA("plot curve*");
    for (int i = 0; i < 25; ++i) EXPECT_FALSE(HXEXIS("RA", "PLOT CURVE " + std::to_string(100 + i))) << i;
    EXPECT_TRUE(HXEXIS("RA", "PLOT ZZZ"));
    // Each & stands for one character: four cover " ZZZ", while PLOTA has just one after PLOT and
    // stays.
    HXDERA("PLOT&&&&");
    EXPECT_FALSE(HXEXIS("RA", "PLOT ZZZ"));
    EXPECT_TRUE(HXEXIS("RA", "PLOTA"));
    // A leading star matches on the end of the key, so the deletion cannot rely on a common start.
    HXDERA("*CURVE");
    EXPECT_FALSE(HXEXIS("RA", "OTHER CURVE"));
    EXPECT_TRUE(HXEXIS("RA", "PLOTA"));
    HXDERA("plota");
    EXPECT_FALSE(HXEXIS("RA", "PLOTA"));
    // The last key in key order goes as well.
    HXPURA("ZZ1", 1, one, 1, st);
    HXPURA("ZZ2", 1, one, 1, st);
    HXDERA("ZZ*");
    EXPECT_FALSE(HXEXIS("RA", "ZZ2"));
    EXPECT_TRUE(HXEXIS("IA", "GRA LIN L-TY"));
}

// The set-up has already written record 1 with INIT. Each ENTER adds a record, and EXIT puts the
// date on the latest one only, so the first two keep their mark. The refused INIT and the unknown
// mode add none, which leaves three.
TEST_F(Settings, AdministrationRecordPerOpening) {
    std::string app(16, ' '), ver(16, ' '), title(72, ' ');
    std::int32_t dbv = 0, st = 0;
    HXCADM("ENTER", app, ver, dbv, title, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(app.substr(0, 7), "FATIGUE");
    EXPECT_EQ(dbv, 3);
    HXCADM("ENTER", app, ver, dbv, title, st);
    HXCADM("INIT", app, ver, dbv, title, st);
    EXPECT_EQ(st, -2);
    HXCADM("EXIT", app, ver, dbv, title, st);
    HXCADM("BOGUS", app, ver, dbv, title, st);
    EXPECT_EQ(st, -4);
    std::int32_t t = 0, inx = 0, dte = 0, kd = 0;
    RQFNAM("ADM.INX", t, inx, kd, st);
    RQFNAM("ADM.DTE", t, dte, kd, st);
    std::vector<std::int32_t> indexes;
    std::vector<std::string> ends;
    std::int32_t r = JNOADR;
    for (RQADAD(t, JALLNX, r); r != JNOADR; RQADAD(t, JALLNX, r)) {
        std::int32_t i = 0, nchar = 0;
        RQXI1(JGET, t, r, inx, i);
        indexes.push_back(i);
        std::string e(24, ' ');
        RQXC1(JGET, t, r, dte, e, nchar);
        ends.push_back(e);
    }
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(ends[0].substr(0, 18), "*** NOT CLOSED ***");
    EXPECT_EQ(ends[1].substr(0, 18), "*** NOT CLOSED ***");
    EXPECT_EQ(ends[2][2], '-');  // a date
    // The end text reads as dd-mmm-yyyy hh:mm, so the first hyphen is at index 2 and the colon at
    // 14.
    EXPECT_EQ(ends[2][14], ':');
}

TEST_F(Settings, DirectorySwitchNestsAndNeedsAnInstall) {
    // A reference, so each later check sees the state as the last call left it.
    auto& st = hx_directory_state();
    std::int32_t status = 0;
    HXSDIR("HX", status);
    HXSDIR("HX", status);
    EXPECT_TRUE(st.switched);
    // The second HX is not counted: one RESET switches back, and a further RESET is harmless and
    // returns 0.
    HXSDIR("RESET", status);
    EXPECT_FALSE(st.switched);
    HXSDIR("RESET", status);
    EXPECT_EQ(status, 0);
    HXSDIR("OTHER", status);
    EXPECT_EQ(status, -2);
    reset_settings_directory();
    HXSDIR("HX", status);
    // Without an INSTALL there is no settings directory to switch to, so the call fails and the
    // current directory stays 1.
    EXPECT_EQ(status, -1);
    std::int32_t unit = 0, dir = 0;
    RQDIRG(unit, dir);
    EXPECT_EQ(dir, 1);
    HXSDIR("RESET", status);
}

TEST_F(Settings, SettingsSurviveClosingAndReopeningTheDatabase) {
    HXCHTC("TITLE USER 1", "Jacket A");
    HXCHIC("PRINT PAG-HE", 44);
    const std::vector<std::int32_t> types = {1, 2, 3};
    std::int32_t st = 0;
    HXPUIA("GRA LIN L-TY", 3, types, 1, st);
    std::int32_t ierr = 0;
    // Writes the database to its file; the state in memory is dropped only after this has
    // succeeded.
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    reset_settings_directory();
    reset_settings_access();
    init(128, 4, 3);
    reopen_database(21, "store.MOD");
    DEDIDT(st);
    DEDYDT(st);
    std::string app(16, ' '), ver(16, ' '), title(72, ' ');
    std::int32_t dbv = 0;
    // ENTER and not INIT, because the reopened file already has its administration record; it also
    // brings back the stored title checked at the end.
    HXCADM("ENTER", app, ver, dbv, title, st);
    EXPECT_EQ(st, 0);
    std::int32_t dir = 1;
    HXSDIR("INSTALL", dir);
    EXPECT_EQ(get_text("title user 1"), "Jacket A");
    EXPECT_EQ(get_int("PRINT PAG-HE"), 44);
    std::vector<std::int32_t> out(20);
    std::int32_t n = 0, imore = 0;
    HXGEIA("GRA LIN L-TY", 20, 1, n, out, imore);
    // Putting three values at position 1 overwrites the first three and keeps the other defaults,
    // so the length stays 20 and out[3] is still -1.
    EXPECT_EQ(n, 20);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], -1);
    EXPECT_EQ(title.substr(0, 7), "a model");
}

TEST_F(Settings, VersionTexts) {
    // The strings are sized beforehand because each result is expected at its caller's length,
    // filled with blanks as the comparisons show.
    std::string name(8, ' '), d(24, ' '), v(8, ' '), t4(2, ' '), t5(2, ' '), date(11, ' ');
    VERSION_6(name, d, v, t4, t5, date);
    EXPECT_EQ(name, "HEXOR   ");
    EXPECT_EQ(d, "RQ Auxiliary library    ");
    EXPECT_EQ(v, "1.5-05  ");
    EXPECT_EQ(date, "31-OCT-2018");
}

}  // namespace
