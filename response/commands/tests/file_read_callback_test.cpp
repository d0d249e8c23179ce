// response/commands/tests/file_read_callback_test.cpp
//
// PCREAD's dispatch: the update fills the dialog's prefix from the setting and the
// name "G1"; an action of another group is illegal, reported with the callback's own
// name, and answers 1 with the data set that was current still current.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "response/commands/file_read.hpp"
#include "response/stores/tests/stores_fixture.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using FileReadCallback = stores_test::StoresTest;

TEST_F(FileReadCallback, TheUpdateFillsThePrefixAndTheName) {
    // The setting of the fatigue part's FILE OPEN, which the dialog shares.
    std::int32_t status = 9;
    HXCRTC("FIL RIF PRFX", "/data/hydro/", "", status);
    ASSERT_EQ(status, 0);
    PCREAD("Fil+Rea+Upd", status);
    ASSERT_EQ(status, 0);
    std::array<char, 72> prefix{}, name{};
    std::int32_t st = 0;
    XSGTXT("Prefix", prefix, st);
    ASSERT_EQ(st, 0);
    XSGTXT("Name", name, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(std::string(services::trim_trailing(std::string_view(prefix.data(), prefix.size()))), "/data/hydro/");
    EXPECT_EQ(std::string(services::trim_trailing(std::string_view(name.data(), name.size()))), "G1");
}

TEST_F(FileReadCallback, AnActionOfAnotherGroupIsIllegal) {
    for (const char* action : {"Fil+Rea+Xyz", "Fil+Rea", "Fil+Rea+Fil"}) {
        SCOPED_TRACE(action);
        shown_.clear();
        std::int32_t status = 0;
        PCREAD(action, status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown_line("Callback to S/R PCREAD is illegal. Action code:"));
        EXPECT_TRUE(shown_line(action));
        EXPECT_EQ(current(), 2);
    }
}

}  // namespace
