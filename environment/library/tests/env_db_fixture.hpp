// environment/library/tests/env_db_fixture.hpp
//
// A fresh model database holding the environment tables: a new directory with the
// name catalogue and the dynamic-array table, the eight tables of the environment
// module, and the catalogue entries, with the message lines captured.
#pragma once
#include <string>
#include <utility>

#include "environment/library/environment_tables.hpp"
#include "environment/library/scatter_diagrams.hpp"
#include "environment/library/sn_curve_library.hpp"
#include "environment/library/tests/record_lookup.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace env_test {

// Gives each test a new database in which the environment tables are defined and catalogued, and
// short accessors to read records back. SetUp builds on the storage fixture in a fixed order: kept
// handles are dropped, the two base tables are made, then the environment tables, then the
// catalogue entries. Derived fixtures call this SetUp first and this TearDown last.
class EnvironmentDatabase : public storage_test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Kept handles hold field numbers of one open database, so numbers left by an earlier test
        // must go before the new tables are used.
        environment::reset_sn_library_handles();
        environment::reset_scatter_handles();
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDT(st);
        for (auto define : {QVRIFT, QVLSTT, QVREST, QVFUNT, QVDWDT, QVFWDT, QVSNCT, QVWSTT}) {
            // Preset to failure, so a definition routine that leaves its status untouched fails
            // the assertion.
            st = -1;
            define(st);
            ASSERT_EQ(st, 0);
        }
        // Runs after the definitions because the entries describe tables that must already exist.
        DEDCID(st);
        ASSERT_EQ(st, 0);
    }
    void TearDown() override {
        environment::reset_sn_library_handles();
        environment::reset_scatter_handles();
        StoreTest::TearDown();
    }
    std::int32_t table(const std::string& field) { return table_of(field); }
    std::int32_t field(const std::string& name) { return field_of(name); }
    std::int32_t count(const std::string& any_field) { return record_count(any_field); }
    std::int32_t find(const std::string& key_field, std::string key, std::size_t length) {
        return find_record(key_field, std::move(key), length);
    }
    std::string text(const std::string& f, std::int32_t rec, std::size_t n) { return stored_text(f, rec, n); }
    std::vector<float> reals(const std::string& f, std::int32_t rec, std::int32_t n) {
        std::vector<float> v(static_cast<std::size_t>(n));
        std::int32_t nval = 0;
        RQXRA1(storage::JGET, table(f), rec, field(f), v, n, nval);
        // Cut to the number read: n = 10 with 3 stored values gives a vector of 3, and a count
        // above n cannot lengthen it.
        v.resize(static_cast<std::size_t>(std::min(nval, n)));
        return v;
    }
};

}  // namespace env_test
