// environment/library/tests/model_changes_test.cpp
//
// The writers of a run's environment inputs raise the model-change count, so that a
// wave environment kept in memory is built again; readers leave it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "environment/library/function_table.hpp"
#include "environment/library/table_handles.hpp"
#include "environment/library/tests/env_db_fixture.hpp"
#include "storage/kernel/database_epoch.hpp"

namespace {

using ModelChanges = env_test::EnvironmentDatabase;

// The count is only compared before and after each call, so the test does not depend on its
// absolute value or on how far one write raises it.
TEST_F(ModelChanges, WritersOfRunInputsRaiseTheCountReadersDoNot) {
    std::string type = environment::padded_text("WAV-SPC-PM", 16), texts(216, ' ');
    std::array<std::int32_t, 2> scales{1, 1};
    std::array<float, 3> par{1.0f, 2.0f, 3.0f};
    std::int32_t npar = 3, ierr = 0;
    std::uint64_t before = storage::model_change_count();
    QVFUNC("PUT", "PM1", type, texts, scales, npar, par, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_GT(storage::model_change_count(), before);

    before = storage::model_change_count();
    npar = 3;
    QVFUNC("GET", "PM1", type, texts, scales, npar, par, ierr);
    std::array<float, 201> f{}, a{};
    std::int32_t n = 0;
    QVFUNF("PM1", n, f, a, ierr);
    // The GET and QVFUNF share this one check, so neither of them may raise the count.
    EXPECT_EQ(storage::model_change_count(), before);

    const std::array<float, 2> frq{0.1f, 0.2f}, amp{1.0f, 2.0f};
    // The value in before is still good here, as the check above has just shown it equal to the
    // current count.
    QVFUNV("PM1", 2, frq, amp, ierr);
    EXPECT_GT(storage::model_change_count(), before);

    // The count is read again in each pass, so the second installer must raise it itself and
    // cannot pass on the rise of the first.
    for (auto install : {QVSNLA, QVSTSD}) {
        before = storage::model_change_count();
        std::int32_t st = 0;
        install(st);
        EXPECT_EQ(st, 0);
        EXPECT_GT(storage::model_change_count(), before);
    }
}

}  // namespace
