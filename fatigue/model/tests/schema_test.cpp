// fatigue/model/tests/schema_test.cpp
//
// The schema of a new model database: a listing of every table and field of
// directory 1, of a superelement directory and of the block of results directories
// that follows it, made by calling the definers directly, against the committed
// listing of the stored format (fatigue/model/tests/data/schema_listing.txt). A
// difference shows as the first line that differs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "fatigue/model/model_tables.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/schema/table_definitions.hpp"

namespace {

using fatigue_test::ModelDatabase;

std::string expected_listing() {
    std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/fatigue/model/tests/data/schema_listing.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line at which the two texts differ, with both versions.
std::string first_difference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int n = 1;; ++n) {
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool ge = static_cast<bool>(std::getline(e, le));
        if (!ga && !ge) return "";
        if (la != le || ga != ge)
            return "line " + std::to_string(n) + "\n  actual:   " + (ga ? la : "<end>") + "\n  expected: " +
                   (ge ? le : "<end>");
    }
}

class ModelSchema : public ModelDatabase {};

TEST_F(ModelSchema, NewDatabaseHoldsExactlyTheStoredTablesAndFields) {
    create_common_directory(false);
    create_superelement_directory(2);
    create_results_block(2);
    std::string listing;
    for (std::int32_t d = 1; d <= 31; ++d) listing += listing_of(d);
    const std::string expected = expected_listing();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(first_difference(listing, expected), "");
    EXPECT_TRUE(shown_.empty()) << shown_.front();
}

TEST_F(ModelSchema, TablesHaveTheFieldCountsOfTheirLayouts) {
    const std::pair<const storage::TableSchema*, std::size_t> tables[] = {
        {&fatigue::member_table(), 17}, {&fatigue::hotspot_table(), 25}, {&fatigue::weld_normal_line_table(), 9},
        {&fatigue::usage_table(), 22},  {&fatigue::run_table(), 32},     {&fatigue::stress_block_table(), 4},
        {&fatigue::environment_table(), 14}};
    for (const auto& [table, count] : tables) EXPECT_EQ(table->fields.size(), count) << table->name;
}

TEST_F(ModelSchema, MomentTablesNameTheirMomentAndComponent) {
    create_common_directory(false);
    // Directory 2 holds the twenty tables side by side (each in a directory of its
    // own in a model) so that their names and titles can be read in one place.
    create_directory(2, "Moment tables", false, [](std::int32_t& st) {
        for (std::int32_t k = 1; k <= 20; ++k) {
            const auto i = static_cast<std::size_t>((k - 1) / 2);
            TVDMXX(100 + k, 100, k % 2 == 1 ? fatigue::kMomentM0Codes[i] : fatigue::kMomentM2Codes[i], st);
            if (st != 0) return;
        }
    });
    const std::string listing = listing_of(2);
    struct Case {
        const char* code;
        const char* title;
        const char* key_text;
    };
    const Case cases[] = {
        {"P10", "Spectral moment M0 of stress component Sp1. Table P10", "Spectral moment M0,identification array (JIAKY)"},
        {"P12", "Spectral moment M2 of stress component Sp1. Table P12", "Spectral moment M2,identification array (JIAKY)"},
        {"YZ0", "Spectral moment M0 of stress component Szx. Table YZ0", "Spectral moment M0,identification array (JIAKY)"},
        {"ZX0", "Spectral moment M0 of stress component Syz. Table ZX0", "Spectral moment M0,identification array (JIAKY)"},
        {"ZX2", "Spectral moment M2 of stress component Syz. Table ZX2", "Spectral moment M2,identification array (JIAKY)"},
        {"P32", "Spectral moment M2 of stress component Sp3. Table P32", "Spectral moment M2,identification array (JIAKY)"},
    };
    for (const Case& c : cases) {
        const std::string code = c.code;
        EXPECT_NE(listing.find("table " + code + " | " + c.title + "\n"), std::string::npos) << code;
        EXPECT_NE(listing.find("  " + code + ".IDT | JIAKY | 4 | - | 1000 | " + c.key_text + "\n"), std::string::npos)
            << code;
        EXPECT_NE(listing.find("  " + code + "." + code + " | JRARV | - | - | - | Response spectrum moment M" +
                               code.substr(2, 1) + " (JRARV)\n"),
                  std::string::npos)
            << code;
    }
    for (std::size_t i = 0; i < 10; ++i)
        for (const auto& codes : {fatigue::kMomentM0Codes, fatigue::kMomentM2Codes}) {
            const std::string code(codes[i]);
            for (const char* field : {".IDT", ".FCC", ".NSZ"}) {
                std::int32_t t = 0, f = 0, k = 0, st = 0;
                RQFNAM(code + field, t, f, k, st);
                EXPECT_EQ(st, 0) << code << field;
            }
        }
    std::int32_t st = 0;
    TVDMXX(121, 100, "XXX", st);
    EXPECT_EQ(st, -1);  // there is no 21st table
}

TEST_F(ModelSchema, ATableThatCannotBeDefinedFailsTheSchemaStep) {
    // A directory with room for too few fields: the kernel refuses the definitions
    // that do not fit and the step answers a failure instead of a partial model.
    std::string text = "Directory 1 for Common Data";
    text.resize(80, ' ');
    std::int32_t mxtab = kTables, mxfld = 60, msdir = kLargestDirectory, ierr = 0;
    RQDIRO(kUnit, 1, storage::JNEWRW, 0, storage::JCOMON, text, mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    std::int32_t st = 0;
    DEDIDT(st);
    DEDYDT(st);
    st = 0;
    TVINTB(st);
    EXPECT_LT(st, 0);
    lines_.clear();
}

}  // namespace
