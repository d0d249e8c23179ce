// response/commands/tests/commands_fixture.hpp
//
// The database of the response computations' tests (directory 1 the COMMON area,
// directory 2 the body SHIP) with the dialog values of a command set by identifier,
// as the toolkit hands them to the command routines, and the function records of
// directory 1 read back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response/statistics/tests/statistics_fixture.hpp"
#include "environment/library/table_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace commands_test {

// Lets a test play the dialog: it puts values under identifiers, runs a command routine and reads
// back the dialog values or the function records the command stored. The setters first call XSPTVL
// on the key and then put the new value, so a test can set the same key again between commands.
// The readers of directory 1 leave directory 2 current, where the tests' commands start.
class CommandsTest : public statistics_test::StatisticsTest {
protected:
    static void text(const std::string& key, const std::string& value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPTXT(key, value, st);
        // A fatal assertion leaves only this helper, not the calling test, which goes on with its
        // next statement.
        ASSERT_EQ(st, 0) << key;
    }
    static void real(const std::string& key, float value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPREA(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void integer(const std::string& key, std::int32_t value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPINT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void reals(const std::string& key, const std::vector<float>& values) {
        std::int32_t st = 0, n = 0;
        XSPTVL(key, st);
        // An empty list stops after XSPTVL, which leaves the key without values; this is how a
        // test presents a table whose rows were all removed.
        if (!values.empty()) XSPRVC(key, values, static_cast<std::int32_t>(values.size()), n, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void texts(const std::string& key, const std::vector<std::string>& values) {
        std::int32_t st = 0, n = 0;
        XSPTVL(key, st);
        if (!values.empty()) XSAPST(key, values, static_cast<std::int32_t>(values.size()), n, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void clear(const std::string& key) {
        std::int32_t st = 0;
        // The status is not checked here, unlike in the setters.
        XSPTVL(key, st);
    }
    // The length is the size of the blank-filled buffer handed to the toolkit, such as 8 for a
    // name; trailing padding is trimmed from the result.
    static std::string get_text(const std::string& key, std::size_t length = 72) {
        std::string v(length, ' ');
        std::int32_t st = 0;
        XSGTXT(key, v, st);
        EXPECT_EQ(st, 0) << key;
        return trimmed(v);
    }
    static float get_real(const std::string& key) {
        float v = 0.0f;
        std::int32_t st = 0;
        XSGREA(key, v, st);
        EXPECT_EQ(st, 0) << key;
        return v;
    }
    static std::vector<float> get_reals(const std::string& key) {
        std::vector<float> v(72360);
        std::int32_t st = 0, n = 0;
        XSGRVC(key, v, 72360, n, st);
        // A failed read gives an empty vector and no test failure, so it looks the same as an
        // empty table.
        v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
        return v;
    }
    static std::vector<std::string> get_texts(const std::string& key) {
        std::vector<std::string> v(1000, std::string(72, ' '));
        std::int32_t st = 0, n = 0;
        XSGTVC(key, v, 1000, n, st);
        v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
        for (auto& t : v) t = trimmed(t);
        return v;
    }
    // The function record NAME of directory 1.
    statistics_test::Function root_function(const std::string& name) {
        go(1);
        const statistics_test::Function f = function(name);
        // Directory 2 becomes current whatever was current before; a test working in directory 1
        // must go back there itself.
        go(2);
        return f;
    }
    static bool root_has(const std::string& name) {
        go(1);
        // The lookup works on the current directory, so it has to stand between the two changes of
        // directory.
        const bool has = QVRCEX("FUN.NAM", " ", name) != 0;
        go(2);
        return has;
    }
};

}  // namespace commands_test
