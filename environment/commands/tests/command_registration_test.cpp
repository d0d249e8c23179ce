// environment/commands/tests/command_registration_test.cpp
//
// The registration of the environment commands at the program's start-up also tells
// the storage kernel the environment's run-input tables: on a model whose tables exist
// already (no definer of the environment has run), a record written to one of them
// moves the model-change count.
#include <gtest/gtest.h>

#include <cstdint>

#include "environment/commands/command_registration.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

using CommandRegistration = storage_test::StoreTest;

TEST_F(CommandRegistration, RegistersTheRunInputTablesOfAModelOpenedAsItIs) {
    static constexpr FieldSchema kFields[] = {{"WST.NAM", JCKEY, 0, 8, "Wave statistics name (JCKEY)"},
                                              {"WST.PRB", JRVAR, 0, 0, "Probability (JRVAR)"}};
    static constexpr TableSchema kWst{"WST", "Wave statistics table name is WST", kFields};
    std::int32_t st = 0;
    DEDIDT(st);
    DEDYDT(st);
    define_table(kWst, st);
    ASSERT_EQ(st, 0);
    DEDCID(st);
    ASSERT_EQ(st, 0);
    QVRGCM();
    std::int32_t t = 0, f = 0, k = 0;
    RQFNAM("WST.PRB", t, f, k, st);
    ASSERT_EQ(st, 0);
    std::int32_t rec = JNOADR, ierr = 0;
    DEVFND(t, rec, ierr);
    ASSERT_EQ(ierr, 0);
    const std::uint64_t before = model_change_count();
    float v = 0.5f;
    RQXR1(JPUT, t, rec, f, v);
    EXPECT_GT(model_change_count(), before);
}

}  // namespace
