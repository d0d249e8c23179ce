// fatigue/lookup/tests/lookup_fixture.hpp
//
// A small model database for the lookups: the store of the storage tests (unit 21,
// directory 1 current) with further directories opened beside it, tables declared
// from small schemas, and records written by key. Shared by the tests of the
// lookups and of the member selections.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "response/directories/directory_bracket.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace lookup_test {

class LookupDatabase : public storage_test::StoreTest {
protected:
    static constexpr std::int32_t kUnit = 21;

    // Opens directory d (a new one) on the store's unit; it is current afterwards.
    void open_directory(std::int32_t d) {
        std::string title = "directory " + std::to_string(d);
        title.resize(80, ' ');
        std::int32_t mxtab = 16, mxfld = 64, ms = 4096 * 64, ierr = 0;
        RQDIRO(kUnit, d, storage::JNEWRW, 0, storage::JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
    }
    // Declares the tables in the current directory (with sets: the tables of the
    // sets module first) and registers them by name.
    void define(std::initializer_list<storage::TableSchema> tables, bool sets = false) {
        std::int32_t st = 0;
        DEDIDT(st);
        ASSERT_EQ(st, 0);
        if (sets) {
            DMDEFT("INIT");
            DMDEFB("INIT");
        }
        for (const storage::TableSchema& t : tables) {
            storage::define_table(t, st);
            ASSERT_EQ(st, 0) << t.name;
        }
        DEDCID(st);
        ASSERT_EQ(st, 0);
    }
    void go(std::int32_t d) {
        std::int32_t st = 0;
        RSCDIR(d, st);
        ASSERT_EQ(st, 0);
    }
    static std::int32_t current() {
        std::int32_t d = -1;
        RSGDIR(d);
        return d;
    }
    // Table and field id of a field of the current directory (0, 0 when missing).
    static std::pair<std::int32_t, std::int32_t> field(std::string_view name) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM(name, t, f, k, st);
        if (st != 0) return {0, 0};
        return {t, f};
    }
    // A new record of the table of key_field with that key (blank-padded to width);
    // a table with variable fields takes the size of each of them.
    static std::int32_t record(std::string_view key_field, std::string_view key, std::size_t width,
                               std::vector<std::pair<std::string_view, std::int32_t>> variable = {}) {
        auto [t, f] = field(key_field);
        EXPECT_GT(t, 0) << key_field;
        std::int32_t rec = -1, ierr = 0;
        if (variable.empty()) {
            RQRECN(t, rec, ierr);
        } else {
            std::vector<std::int32_t> sizes, ids;
            for (auto [name, size] : variable) {
                ids.push_back(field(name).second);
                sizes.push_back(size);
            }
            RQRECV(t, static_cast<std::int32_t>(ids.size()), sizes, ids, rec, ierr);
        }
        EXPECT_EQ(ierr, 0);
        put_text(key_field, rec, key, width);
        return rec;
    }
    static void put_text(std::string_view name, std::int32_t rec, std::string_view text, std::size_t width) {
        auto [t, f] = field(name);
        std::string v(text);
        v.resize(width, ' ');
        std::int32_t n = static_cast<std::int32_t>(width);
        RQXC1(JPUT, t, rec, f, v, n);
    }
    static void put_int(std::string_view name, std::int32_t rec, std::int32_t value) {
        auto [t, f] = field(name);
        RQXI1(JPUT, t, rec, f, value);
    }
    static void put_ints(std::string_view name, std::int32_t rec, std::vector<std::int32_t> values) {
        auto [t, f] = field(name);
        std::int32_t n = static_cast<std::int32_t>(values.size());
        RQXIA1(JPUT, t, rec, f, values, n, n);
    }
    static void put_reals(std::string_view name, std::int32_t rec, std::vector<float> values) {
        auto [t, f] = field(name);
        std::int32_t n = static_cast<std::int32_t>(values.size());
        RQXRA1(JPUT, t, rec, f, values, n, n);
    }
    static void put_texts(std::string_view name, std::int32_t rec, std::vector<std::string> values,
                          std::int32_t width) {
        auto [t, f] = field(name);
        std::string joined;
        for (std::string v : values) {
            v.resize(static_cast<std::size_t>(width), ' ');
            joined += v;
        }
        std::int32_t n = static_cast<std::int32_t>(values.size()), w = width;
        RQXCA1(JPUT, t, rec, f, storage::TextArray{joined, width}, n, n, w);
    }
    // A name right-adjusted in 8 characters.
    static std::string right8(std::string_view s) { return std::string(8 - std::min<std::size_t>(8, s.size()), ' ') + std::string(s); }
};

}  // namespace lookup_test
