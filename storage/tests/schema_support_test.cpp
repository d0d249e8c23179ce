// storage/tests/schema_support_test.cpp
//
// The services around the schema: the database epoch and the model-change count,
// field handles that follow the open database, the generic table definer with its
// failure status, the schema listing and the soft directory switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directory_switch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/schema/schema_listing.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

class SchemaSupport : public storage_test::StoreTest {
protected:
    // A second database file on unit 22 whose directory 1 holds the given tables
    // after the catalogue.
    void second_database(std::initializer_list<const TableSchema*> tables) {
        std::int32_t mxdir = 10, ierr = 0;
        RQDBFO(22, JNEW, path("second.MOD"), mxdir, ierr);
        ASSERT_EQ(ierr, 0);
        std::string title(80, ' ');
        std::int32_t mxtab = 20, mxfld = 60, ms = 4096 * 64;
        RQDIRO(22, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
        catalogue_and(tables);
    }
    void catalogue_and(std::initializer_list<const TableSchema*> tables) {
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDT(st);
        for (const TableSchema* t : tables) {
            define_table(*t, st);
            ASSERT_EQ(st, 0) << t->name;
        }
        DEDCID(st);
        ASSERT_EQ(st, 0);
    }
};

constexpr FieldSchema kAlphaFields[] = {
    {"ALP.NAM", JCKEY, 0, 8, "Alpha name (JCKEY)"},
    {"ALP.VAL", JRVAR, 0, 0, "Alpha value (JRVAR)"},
    {"ALP.ARR", JRARD, 0, 0, "Alpha values (JRARD)"},
    {"ALP.TXT", JCAFF, 3, 20, "Alpha texts  (JCAFF)"},
};
constexpr TableSchema kAlpha{"ALP", "Alpha table name is ALP", kAlphaFields};
constexpr FieldSchema kBetaFields[] = {
    {"BET.KEY", JIAKY, 2, 0, "Beta key (JIAKY)"},
    {"BET.NUM", JIVAR, 0, 0, "Beta number (JIVAR)"},
};
constexpr TableSchema kBeta{"BET", "Beta table", kBetaFields};

// A table under the name of one that holds run inputs (the functions), registered as
// such as the environment layer registers its tables.
constexpr FieldSchema kInputFields[] = {
    {"FUN.NAM", JCKEY, 0, 8, "Input name (JCKEY)"},
    {"FUN.SCL", JRVAR, 0, 0, "Input scale (JRVAR)"},
    {"FUN.FRQ", JRARD, 0, 0, "Input values (JRARD)"},
    {"FUN.TXT", JCARD, 0, 0, "Input texts (JCARD)"},
};
constexpr TableSchema kInput{"FUN", "Input table name is FUN", kInputFields};

std::int32_t field_id(std::string_view name, std::int32_t& table) {
    std::int32_t f = 0, k = 0, st = 0;
    RQFNAM(name, table, f, k, st);
    EXPECT_EQ(st, 0) << name;
    return f;
}

}  // namespace

// Writers that give no notice of their own: every change of the words of a record of a
// run-input table still moves the model-change count, through each kernel and variable
// routine that writes them; reads, key-order changes and the records of other tables
// (what a run writes for itself) leave it alone, while their change stamps still move.
TEST_F(SchemaSupport, RecordWritesOfRunInputTablesMoveTheModelChangeCount) {
    constexpr std::string_view kInputs[] = {"FUN"};
    register_run_input_tables(kInputs);
    catalogue_and({&kAlpha, &kInput});
    std::int32_t t = 0, a = 0;
    const std::int32_t nam = field_id("FUN.NAM", t), scl = field_id("FUN.SCL", t), frq = field_id("FUN.FRQ", t),
                       txt = field_id("FUN.TXT", t);
    const std::int32_t aval = field_id("ALP.VAL", a);
    ASSERT_GT(t, 0);
    ASSERT_GT(a, 0);
    ASSERT_NE(t, a);

    struct Step {
        const char* what;
        bool moves;  // the model-change count
        std::function<void()> run;
    };
    std::int32_t rec = JNOADR, other = JNOADR;
    std::vector<float> values{1.0f, 2.0f, 3.0f};
    std::string texts = "ONE     TWO     ";
    const std::vector<Step> steps = {
        {"a new record", true,
         [&] {
             std::int32_t ierr = 0;
             DEVFND(t, rec, ierr);
             ASSERT_EQ(ierr, 0);
             ASSERT_GT(rec, 0);
         }},
        {"its key", true,
         [&] {
             std::string key = "F1      ";
             std::int32_t n8 = 8;
             RQXC1(JPUT, t, rec, nam, key, n8);
         }},
        {"a scalar", true,
         [&] {
             float v = 2.5f;
             RQXR1(JPUT, t, rec, scl, v);
         }},
        {"values appended", true,
         [&] {
             std::int32_t n = 3;
             DEDYAR(JAPP, t, rec, frq, 1, n, values);
         }},
        {"values written in place", true,
         [&] {
             std::int32_t n = 2;
             values = {7.0f, 8.0f};
             DEDYAR(JPUT, t, rec, frq, 2, n, values);
         }},
        {"texts appended", true,
         [&] {
             std::int32_t n = 2;
             DEDYAC(JAPP, t, rec, txt, 1, n, TextArray{texts, 8});
         }},
        {"a text written in place", true,
         [&] {
             std::int32_t n = 1;
             std::string one = "THREE   ";
             DEDYAC(JPUT, t, rec, txt, 2, n, TextArray{one, 8});
         }},
        {"a read", false,
         [&] {
             float v = 0.0f;
             RQXR1(JGET, t, rec, scl, v);
             EXPECT_FLOAT_EQ(v, 2.5f);
             std::int32_t n = 0;
             std::vector<float> got(3);
             DEDYAR(JGET, t, rec, frq, 0, n, got);
             EXPECT_EQ(got, (std::vector<float>{1.0f, 7.0f, 8.0f}));
         }},
        {"the key order", false, [&] { RQSORT(t, nam, JNONE, JSTOFF); }},
        {"a record of another table", false,
         [&] {
             std::int32_t ierr = 0;
             DEVFND(a, other, ierr);
             ASSERT_EQ(ierr, 0);
             ASSERT_GT(other, 0);
             float v = 4.0f;
             RQXR1(JPUT, a, other, aval, v);
             DEDELV(a, other);
         }},
        {"the record deleted", true, [&] { DEDELV(t, rec); }},
    };
    for (const Step& s : steps) {
        const std::string what = s.what;
        const std::uint64_t changes = model_change_count(), input = table_change_stamp(t),
                            result = table_change_stamp(a);
        s.run();
        if (s.moves) EXPECT_GT(model_change_count(), changes) << what;
        else EXPECT_EQ(model_change_count(), changes) << what;
        // The change stamps follow every change of the words or of the key order.
        if (what == "a read") EXPECT_EQ(table_change_stamp(t), input);
        else if (what == "a record of another table") EXPECT_GT(table_change_stamp(a), result);
        else EXPECT_GT(table_change_stamp(t), input) << what;
    }
}

// The kernel knows no run-input table of its own: the writes of a table move the
// model-change count once its name is registered, also when the table was written (and
// looked at) before, and after the kernel was set up afresh and the file opened
// again; registering the name again changes nothing.
TEST_F(SchemaSupport, OnlyTablesRegisteredAsRunInputsMoveTheModelChangeCount) {
    static constexpr FieldSchema kFields[] = {{"GAM.VAL", JRVAR, 0, 0, "Gamma value (JRVAR)"}};
    static constexpr TableSchema kGamma{"GAM", "Gamma table", kFields};
    catalogue_and({&kGamma});
    std::int32_t t = 0;
    const std::int32_t val = field_id("GAM.VAL", t);
    std::int32_t rec = JNOADR, ierr = 0;
    DEVFND(t, rec, ierr);
    ASSERT_EQ(ierr, 0);
    const auto write_moves = [&] {
        const std::uint64_t before = model_change_count();
        float v = 1.5f;
        RQXR1(JPUT, t, rec, val, v);
        return model_change_count() > before;
    };
    EXPECT_FALSE(write_moves());
    constexpr std::string_view kNames[] = {"GAM", "GAM"};
    register_run_input_tables(kNames);
    EXPECT_TRUE(write_moves());
    register_run_input_tables(kNames);
    EXPECT_TRUE(write_moves());
    // The kernel set up afresh and the file opened again.
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    init(128, 4, 3);
    reopen_database(21, "store.MOD");
    t = 0;
    ASSERT_EQ(field_id("GAM.VAL", t), val);
    rec = JNOADR;
    RQADAD(t, JALLNX, rec);
    ASSERT_GT(rec, 0);
    EXPECT_TRUE(write_moves());
}

TEST_F(SchemaSupport, EpochAndChangeCountGrowAtEveryOpenAndClose) {
    const std::uint64_t epoch = database_epoch(), changes = model_change_count();
    note_model_change();
    EXPECT_EQ(database_epoch(), epoch);
    EXPECT_EQ(model_change_count(), changes + 1);
    EXPECT_EQ(model_database_unit(), 21);

    second_database({});
    EXPECT_EQ(database_epoch(), epoch + 1);
    EXPECT_EQ(model_change_count(), changes + 2);
    EXPECT_EQ(model_database_unit(), 22);
    std::int32_t ierr = 0;
    RQDBFS(22, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(database_epoch(), epoch + 2);
    EXPECT_EQ(model_database_unit(), 0);

    init(16, 4, 3);  // a kernel started afresh closes everything
    EXPECT_EQ(database_epoch(), epoch + 3);
    EXPECT_GT(model_change_count(), changes + 2);
}

TEST_F(SchemaSupport, KeptHandlesFollowTheOpenDatabase) {
    catalogue_and({&kAlpha});
    FieldHandles handles{"ALP.NAM", "ALP.VAL"};
    ASSERT_TRUE(handles.ensure(false));
    const std::int32_t first_val = handles.field(1);
    // A second model whose directory 1 lays its fields out otherwise: the same
    // directory number, other field ids.
    std::int32_t ierr = 0;
    RQDBFS(21, 1, ierr);
    ASSERT_EQ(ierr, 0);
    second_database({&kBeta, &kAlpha});
    ASSERT_TRUE(handles.ensure(false));
    EXPECT_NE(handles.field(1), first_val);
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM("ALP.VAL", t, f, k, st);
    EXPECT_EQ(handles.field(1), f);
    EXPECT_EQ(handles.table(), t);
}

TEST_F(SchemaSupport, ListingShowsKindsSizesKeysAndTextsInDeclarationOrder) {
    catalogue_and({&kAlpha, &kBeta});
    const std::string listing = schema_listing();
    EXPECT_NE(listing.find("table ALP | Alpha table name is ALP\n"
                           "  ALP.NAM | JCKEY | - | 8 | 1000 | Alpha name (JCKEY)\n"
                           "  ALP.VAL | JRVAR | - | - | - | Alpha value (JRVAR)\n"
                           "  ALP.ARR | JRARD | - | - | - | Alpha values (JRARD)\n"
                           "  ALP.TXT | JCAFF | 3 | 20 | - | Alpha texts  (JCAFF)\n"
                           "table BET | Beta table\n"
                           "  BET.KEY | JIAKY | 2 | - | 1000 | Beta key (JIAKY)\n"
                           "  BET.NUM | JIVAR | - | - | - | Beta number (JIVAR)\n"),
              std::string::npos)
        << listing;
    EXPECT_EQ(field_kind_name(101), "JIVAR");
    EXPECT_EQ(field_kind_name(128), "JCARD");
    EXPECT_EQ(field_kind_name(7), "7");
}

TEST_F(SchemaSupport, RefusedDeclarationsAreThePassedOnStatus) {
    std::int32_t st = 0;
    DEDIDT(st);
    define_table(kAlpha, st);
    EXPECT_EQ(st, 0);
    // The same names with another kind are refused by the kernel.
    constexpr FieldSchema kClash[] = {{"ALP.NAM", JCKEY, 0, 8, "Alpha name (JCKEY)"},
                                      {"ALP.VAL", JIVAR, 0, 0, "Alpha value (JIVAR)"},
                                      {"ALP.TXT", JCAFF, 3, 30, "Alpha texts  (JCAFF)"}};
    define_table({"ALP", "Alpha table name is ALP", kClash}, st);
    EXPECT_EQ(st, -2);
    lines_.clear();
}

TEST_F(SchemaSupport, SwitchToADirectoryThatIsNotOpenIsReportedAndChangesNothing) {
    std::int32_t unit = 0, dir = 0;
    EXPECT_EQ(switch_directory(21, 7), kDirectoryNotOpen);
    EXPECT_TRUE(shown("DIRECTORY is NOT OPEN"));
    RQDIRG(unit, dir);
    EXPECT_EQ(dir, 1);
    EXPECT_FALSE(directory_open(21, 7));
    EXPECT_TRUE(directory_open(21, 1));
    EXPECT_FALSE(directory_open(22, 1));
    EXPECT_EQ(switch_directory(21, 1), 0);
}
