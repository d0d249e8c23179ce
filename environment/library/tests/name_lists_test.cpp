// environment/library/tests/name_lists_test.cpp
//
// The list of names of a key field: key order, selection by the leading characters
// of the type, the sorted spectra, the overflow report and the shared name list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/library/name_lists.hpp"
#include "environment/library/table_handles.hpp"
#include "environment/library/tests/env_db_fixture.hpp"
#include "femdb/growable_vectors.hpp"

namespace {

// Writes function records straight through the storage calls and reads their names back through
// QVFLNA, so the tests control both the order of entry and the limits of the list.
class NameLists : public env_test::EnvironmentDatabase {
protected:
    // The name and type are blank-padded to 8 and 16 characters, the lengths handed to RQXC1. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    void add_function(const std::string& name, const std::string& type) {
        std::int32_t rec = 0, st = 0;
        const std::int32_t sizes[1] = {0}, fields[1] = {field("FUN.PAR")};
        DEVREC(table("FUN.NAM"), 1, sizes, fields, rec, st);
        ASSERT_EQ(st, 0);
        std::string n = environment::padded_text(name, 8), t = environment::padded_text(type, 16);
        std::int32_t c8 = 8, c16 = 16;
        RQXC1(storage::JPUT, table("FUN.NAM"), rec, field("FUN.NAM"), n, c8);
        RQXC1(storage::JPUT, table("FUN.NAM"), rec, field("FUN.TYP"), t, c16);
    }
    // mtxt is the limit told to QVFLNA and room the true size of the array, kept apart so that a
    // test can make either one the smaller.
    std::vector<std::string> names(const std::string& fld, const std::string& type, std::int32_t mtxt,
                                   std::size_t room = 10) {
        // The question marks make a slot that was counted but not filled visible in the
        // comparison.
        std::vector<std::string> out(room, std::string(8, '?'));
        std::int32_t n = -1;
        QVFLNA(fld, type, mtxt, n, out, 0);
        out.resize(static_cast<std::size_t>(n));
        // An all-blank name becomes empty: find_last_not_of gives npos, and npos + 1 wraps to 0.
        for (auto& s : out) s.erase(s.find_last_not_of(' ') + 1);
        return out;
    }
};

}  // namespace

TEST_F(NameLists, NamesComeInKeyOrderSelectedByTheLeadingTypeCharacters) {
    add_function("JON10", "WAV-SPC-JONSWAP");
    add_function("JON2", "WAV-SPC-JONSWAP");
    add_function("COS2", "WAV-SPR-COS");
    add_function("PM1", "WAV-SPC-PM");
    // By characters JON10 comes before JON2, since '1' sorts before '2'. The empty type selects
    // all four names.
    EXPECT_EQ(names("FUN.NAM", "", 10), (std::vector<std::string>{"COS2", "JON10", "JON2", "PM1"}));
    EXPECT_EQ(names("FUN.NAM", "WAV-SPR", 10), (std::vector<std::string>{"COS2"}));
    // Spectra are listed with their trailing numbers compared by value.
    EXPECT_EQ(names("FUN.NAM", "WAV-SPC", 10), (std::vector<std::string>{"JON2", "JON10", "PM1"}));
    EXPECT_TRUE(names("FUN.NAM", "RES-SPC", 10).empty());
    EXPECT_TRUE(shown_.empty());
}

TEST_F(NameLists, AFullListStopsWithTheOverflowReport) {
    add_function("S1", "WAV-SPC-PM");
    add_function("S2", "WAV-SPC-PM");
    add_function("S3", "WAV-SPC-PM");
    // The list is cut to two names and the returned count is 2, while the report below gives the 3
    // that was reached.
    EXPECT_EQ(names("FUN.NAM", "WAV-SPC", 2), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_TRUE(shown("Number of names in field FUN.NAM is greater"));
    EXPECT_TRUE(shown("than declared array in the application"));
    EXPECT_TRUE(shown("S/R QVFLNA: NTXT=     3 , MTXT=     2"));
    // Cleared so that only the next call can satisfy the last check.
    shown_.clear();
    // The array given bounds the list as well.
    EXPECT_EQ(names("FUN.NAM", "", 10, 1), (std::vector<std::string>{"S1"}));
    EXPECT_TRUE(shown("is greater"));
}

TEST_F(NameLists, AFieldThatDoesNotExistGivesNoNames) {
    EXPECT_TRUE(names("XYZ.NAM", "", 10).empty());
    EXPECT_TRUE(shown("Names in field XYZ.NAM do not exist!"));
}

TEST_F(NameLists, SharedListGrowsToHoldEveryName) {
    std::int64_t ierr = 0;
    VECTOR064CHARACTER::VECFRE();
    VECTOR064CHARACTER::VECRST(8, ierr);
    ASSERT_EQ(ierr, 0);
    const std::int64_t room = VECTOR064CHARACTER::VECLEN();
    // Adding 1000 keeps the numbers at four digits, so character order equals numeric order. With
    // bare numbers F10 would come before F2 and the check of the last entry would fail.
    auto name = [](std::int64_t k) { return std::string(1, 'F').append(std::to_string(k + 1000)); };
    // The loop includes k = room and so adds room + 1 names, one more than the shared list holds
    // at this point.
    for (std::int64_t k = 0; k <= room; ++k) add_function(name(k), "WAV-SPR-USER");
    std::vector<std::string> none;
    std::int32_t n = 0;
    // With the last argument 1 the names go to the shared list, so the empty vector and the limit
    // 0 cause no overflow report.
    QVFLNA("FUN.NAM", "WAV-SPR", 0, n, none, 1);
    EXPECT_EQ(n, room + 1);
    ASSERT_GE(VECTOR064CHARACTER::VECLEN(), room + 1);
    EXPECT_EQ(VECTOR064CHARACTER::data()[0], "F1000   ");
    EXPECT_EQ(VECTOR064CHARACTER::data()[static_cast<std::size_t>(room)], environment::padded_text(name(room), 8));
    EXPECT_TRUE(shown_.empty());
    VECTOR064CHARACTER::VECFRE();
}
