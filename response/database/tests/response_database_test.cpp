// response/database/tests/response_database_test.cpp
//
// The response-statistics part's schema, name lists and body lists: every field of
// its eighteen tables in the root and in a body directory, the grouped and sorted
// lists of transfer functions and other named objects, and the split of a body-list
// name into its bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response/database/data_set_lists.hpp"
#include "response/database/response_tables.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

// The root directory with SUP and the response tables; directory 2 a body
// directory with the response tables.
class ResponseDatabase : public storage_test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDT(st);
        RSDSUP(st);
        ASSERT_EQ(st, 0);
        RSDTAB(st);
        ASSERT_EQ(st, 0);
        DEDCID(st);
        std::string title(80, ' ');
        std::int32_t mxtab = 40, mxfld = 160, ms = 4096 * 64, ierr = 0;
        RQDIRO(21, 2, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
        DEDIDT(st);
        DEDYDT(st);
        RSDTAB(st);
        ASSERT_EQ(st, 0);
        DEDCID(st);
        go(1);
    }
    void go(std::int32_t d) {
        std::int32_t st = 0;
        RSCDIR(d, st);
        ASSERT_EQ(st, 0);
    }
    struct Resolved {
        std::int32_t table = 0, field = 0, kdyn = 0, status = -1;
    };
    Resolved resolve(const std::string& name) {
        Resolved r;
        RQFNAM(name, r.table, r.field, r.kdyn, r.status);
        return r;
    }
    // A record with a name and (when the table has one) a type.
    void add(const std::string& table, const std::string& name, const std::string& type = "") {
        const Resolved nam = resolve(table + ".NAM");
        std::int32_t record = 0, st = 0;
        DEVFND(nam.table, record, st);
        ASSERT_EQ(st, 0);
        std::string n = padded_text(name, 8);
        std::int32_t c8 = 8;
        RQXC1(JPUT, nam.table, record, nam.field, n, c8);
        if (type.empty()) return;
        std::string t = padded_text(type, 16);
        std::int32_t c16 = 16;
        RQXC1(JPUT, nam.table, record, resolve(table + ".TYP").field, t, c16);
    }
    // The kind of a field of the current directory as declared.
    std::int32_t stored_kind(std::int32_t field) { return rq_common().fld(field, RqFieldDescriptor::KDFLD); }
    std::vector<std::string> list(const std::string& field, const std::string& type, std::int32_t capacity) {
        std::vector<std::string> names(static_cast<std::size_t>(capacity) + 2, std::string(8, ' '));
        std::int32_t count = -1;
        RSLNAM(field, type, capacity, count, names);
        names.resize(static_cast<std::size_t>(std::max(count, 0)));
        for (auto& n : names) n.erase(n.find_last_not_of(' ') + 1);
        return names;
    }
};

}  // namespace

TEST_F(ResponseDatabase, EveryFieldResolvesWithItsKindInEveryDataSet) {
    Resolved root_dir{}, body_dir{};
    for (const storage::TableSchema* table : response::response_tables()) {
        for (const FieldSchema& f : table->fields) {
            const std::string name(f.name);
            for (std::int32_t d : {1, 2}) {
                go(d);
                const Resolved r = resolve(name);
                ASSERT_EQ(r.status, 0) << name << " in " << d;
                if (is_dynamic_kind(f.kind)) {
                    EXPECT_EQ(r.kdyn, f.kind) << name << " in " << d;
                } else {
                    EXPECT_EQ(r.kdyn, -1) << name << " in " << d;
                    EXPECT_EQ(stored_kind(r.field), f.kind) << name << " in " << d;
                }
                if (name == "TRC.DIR") (d == 1 ? root_dir : body_dir) = r;
            }
        }
    }
    // The root directory defines SUP before these tables: one field, two handles.
    EXPECT_NE(root_dir.field, body_dir.field);
    EXPECT_EQ(root_dir.kdyn, JRARD);
    EXPECT_EQ(body_dir.kdyn, JRARD);
    go(1);
    EXPECT_EQ(resolve("FAC.TDM").kdyn, JRARD);
}

TEST_F(ResponseDatabase, TransferFunctionsListByResponseTypeWithNumbersSortedByValue) {
    go(1);
    add("TRC", "HEAVE", "RIGID-MOTION");
    add("TRC", "ROLL", "RIGID-MOTION");
    add("TRC", "FX", "EXCITATION-FORCE");
    add("TRC", "P10", "MEAN-DRIFT-FORCE");
    add("TRC", "P9", "DRIFT-FORCE");
    add("TRC", "M2", "SECTIONAL-FORCE");
    add("TRC", "RV1", "RES-VAR-GENERAL");
    const std::vector<std::string> all = {"HEAVE", "ROLL", "FX", "M2", "P9", "P10", "RV1"};
    EXPECT_EQ(list("TRC.NAM", "", 20), all);
    // A capacity that the rigid motions fill exactly: no other group.
    EXPECT_EQ(list("TRC.NAM", "", 2), (std::vector<std::string>{"HEAVE", "ROLL"}));
    // Filled within a later group: returned as listed, not sorted.
    EXPECT_EQ(list("TRC.NAM", "", 4), (std::vector<std::string>{"HEAVE", "ROLL", "FX", "P10"}));
    shown_.clear();
    EXPECT_EQ(list("TRC.NAM", "BASIC", 20), (std::vector<std::string>{"HEAVE", "ROLL", "FX", "M2"}));
    EXPECT_EQ(list("TRC.NAM", "RES-VAR", 20), (std::vector<std::string>{"RV1"}));
}

TEST_F(ResponseDatabase, SpecificPointsAreSortedOtherNamesComeInKeyOrder) {
    go(1);
    for (const char* n : {"PT10", "PT9", "PT1"}) add("SPP", n);
    EXPECT_EQ(list("SPP.NAM", "", 10), (std::vector<std::string>{"PT1", "PT9", "PT10"}));
    for (const char* n : {"SHIP", "BARGE", "COMMON"}) {
        std::int32_t st = 0;
        RSCSUP(n, -1, -1, "", -1, 1, "", 0, st);
    }
    EXPECT_EQ(list("SUP.NAM", "", 10), (std::vector<std::string>{"BARGE", "COMMON", "SHIP"}));
    EXPECT_TRUE(list("MAC.NAM", "", 10).empty());
}

TEST_F(ResponseDatabase, BodyListNamesSplitIntoTheirBodies) {
    go(1);
    // The data sets listed in the order COMMON, SHIP, BARGE (key order switched off).
    const Resolved nam = resolve("SUP.NAM");
    RQSORT(nam.table, nam.field, JNONE, JSTOFF);
    for (const char* n : {"COMMON", "SHIP", "BARGE", "A"}) {
        std::int32_t st = 0;
        RSCSUP(n, -1, -1, "", -1, 1, "", 0, st);
    }
    struct Case {
        const char* name;
        std::int32_t status;
        const char* code;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"SHIP", 0, "SHIP", "SHIP", ""},
        {"SHIP-BARGE", 0, " 1. 2", "SHIP", "BARGE"},
        {"BARGE-SHIP", 0, " 2. 1", "BARGE", "SHIP"},
        {"BARGE SHIP", 0, " 2. 1", "BARGE", "SHIP"},  // any one character parts the names
        {"TUG", -1, "", "", ""},
        {"AFRAMAX", 0, "AFRAMAX", "A", ""},           // a body "A" begins every name with A
    };
    go(2);
    for (const Case& c : cases) {
        std::string code(72, '?'), first(72, '?'), second(72, '?');
        std::int32_t st = -9;
        RSBLST(c.name, code, first, second, st);
        EXPECT_EQ(st, c.status) << c.name;
        EXPECT_EQ(code, padded_text(c.code, 72)) << c.name;
        EXPECT_EQ(first, padded_text(c.first, 72)) << c.name;
        EXPECT_EQ(second, padded_text(c.second, 72)) << c.name;
        std::int32_t d = 0;
        RSGDIR(d);
        EXPECT_EQ(d, 2) << c.name;  // the caller's directory
    }
}
