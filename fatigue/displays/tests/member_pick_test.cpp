// fatigue/displays/tests/member_pick_test.cpp
//
// The member pick of the element selection dialog where nobody can pick (no device
// that takes picks): a pick action clears both answer keys and succeeds, another
// action is refused, and a pick without its position fails with the dialog's status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatigue/displays/member_pick.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

class MemberPick : public fatigue_test::ModelDatabase {
protected:
    // The number of texts under a key (negative when the key holds none).
    static std::int32_t texts_under(std::string_view key) {
        std::vector<std::string> texts(4);
        std::int32_t n = 0, st = 0;
        XSGTVC(key, texts, 4, n, st);
        return st == 0 || st == -3 || st == -5 ? n : -100 + st;
    }
};

TEST_F(MemberPick, APickThatHitsNoMemberClearsBothKeys) {
    std::int32_t st = 0, nout = 0;
    const std::vector<std::string> old = {"M1", "M2"};
    XSAPST("PickHitValue", old, 2, nout, st);
    XSAPST("PickHitDesc", old, 2, nout, st);
    ASSERT_EQ(texts_under("PickHitValue"), 2);
    XSPINT("PickX", 120, st);
    XSPINT("PickY", 80, st);
    for (const char* action : {"Ele+Pck", "ele+pck"}) {
        std::int32_t status = 9;
        FCXMEM(action, status);
        EXPECT_EQ(status, 0) << action;
        EXPECT_LE(texts_under("PickHitValue"), 0) << action;
        EXPECT_LE(texts_under("PickHitDesc"), 0) << action;
    }
}

TEST_F(MemberPick, OtherActionsAndAPickWithoutItsPosition) {
    std::int32_t status = 9;
    FCXMEM("Ele+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("FCXMEM Action not implemented: Ele+Acc"));
    status = 9;
    FCXMEM("Pck", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("FCXMEM Error from WenLox  STATUS:"));
}

}  // namespace
