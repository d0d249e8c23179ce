// response/stores/tests/stores_fixture.hpp
//
// A model database for the tests of the response stores: directory 1 (the COMMON
// area) with the settings tables, the response settings, SUP, the response tables
// and the environment's wave-direction and function tables; directory 2 a body's
// data set with the response tables. Directory 2 is current at the start.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/library/environment_tables.hpp"
#include "response/database/response_settings.hpp"
#include "response/database/response_tables.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/tests/wrapped_lines.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/entry.hpp"

namespace stores_test {

class StoresTest : public storage_test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A database of room for the program's tables and several data sets.
        std::int32_t closed = 0;
        RQDBFS(0, 0, closed);
        init(256, 16, 3);
        create_database(21, "stores.MOD", 4096 * 1024, 96, 288);
        toolkit::reset_toolkit();
        storage::reset_settings_directory();
        storage::reset_settings_access();
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDT(st);
        HXDADM(st);
        HXDCTB(st);
        RSDSUP(st);
        RSDTAB(st);
        ASSERT_EQ(st, 0);
        QVFWDT(st);
        QVFUNT(st);
        QVWSTT(st);
        ASSERT_EQ(st, 0);
        more_root_tables();
        DEDCID(st);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
        RSINCD(14, st);
        ASSERT_EQ(st, 0);
        body_directory(2, body_functions());
        shown_.clear();
    }
    // Further tables of directory 1 made by a derived fixture, before its dynamic
    // fields are set up.
    virtual void more_root_tables() {}
    // True when the data sets have a function table of their own, as FILE READ makes it.
    virtual bool body_functions() const { return false; }
    // A new data-set directory n with the response tables (and the function table);
    // it is current afterwards.
    static void body_directory(std::int32_t n, bool functions = false) {
        std::string title(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, ms = 4096 * 256, ierr = 0, st = 0;
        RQDIRO(21, n, storage::JNEWRW, 0, storage::JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
        DEDIDT(st);
        DEDYDT(st);
        RSDTAB(st);
        ASSERT_EQ(st, 0);
        if (functions) QVFUNT(st);
        ASSERT_EQ(st, 0);
        DEDCID(st);
    }
    void TearDown() override {
        toolkit::reset_toolkit();
        StoreTest::TearDown();
    }
    static void go(std::int32_t d) {
        std::int32_t st = 0;
        RSCDIR(d, st);
        ASSERT_EQ(st, 0);
    }
    static std::int32_t current() {
        std::int32_t d = 0;
        RSGDIR(d);
        return d;
    }
    // The count of values of a dynamic field of the record found by name.
    static std::int32_t records_of(const std::string& table) {
        std::int32_t t = 0, f = 0, k = 0, s = 0, n = 0;
        RQFNAM(table, t, f, k, s);
        if (s == 0) RQNREC(t, n);
        return n;
    }
    // Whether a shown line holds the text; a line that the message module wrapped
    // counts as one with the line it continues on.
    bool shown_line(std::string_view text) const {
        for (const std::string& l : services_test::joined_lines(shown_))
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// A text of n characters.
inline std::string blank(std::size_t n) { return std::string(n, ' '); }
// Three lines of 72 characters with the first given.
inline std::string lines3(std::string_view first) {
    std::string t(3 * 72, ' ');
    t.replace(0, first.size(), first);
    return t;
}

}  // namespace stores_test
