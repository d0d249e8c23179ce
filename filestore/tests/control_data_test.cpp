// Tests of the control-data storage: argument checks, runs across blocks with few
// buffers, allocation pointers and the per-file control words.
#include "filestore_test_support.hpp"

namespace {

using filestore_test::StoreTest;

class ControlDataTest : public StoreTest {};

TEST_F(ControlDataTest, BadArrayOrPositionIsRefused) {
    start(4, 30, 64, 200000);
    ASSERT_EQ(dhs_parameters().IERR, 0);
    struct Case {
        std::int64_t ia, ip, code;
    };
    const std::int64_t cap = filestore::cd_capacity(1);
    EXPECT_EQ(cap, 150000);
    for (const Case& c : {Case{0, 1, -2}, Case{31, 1, -2}, Case{1, 0, -2}, Case{1, cap + 1, -3}}) {
        dhs_parameters().IERR = 0;
        EXPECT_EQ(ICDR00(c.ia, c.ip), 0);
        EXPECT_EQ(dhs_parameters().IERR, c.code) << c.ia << " " << c.ip;
    }
    EXPECT_NE(printed().find("*** ERROR RETURN FROM ICDR00 ***"), std::string::npos);
    dhs_parameters().IERR = 0;
    EXPECT_EQ(ICDR00(1, cap), 0);
    EXPECT_EQ(dhs_parameters().IERR, 0);
}

TEST_F(ControlDataTest, RunsAcrossBlocksSurviveEviction) {
    for (const std::array<std::int64_t, 2> units : {std::array<std::int64_t, 2>{10, 11}, {-10, 11}}) {
        start(4, 30, 64, units[0] < 0 ? 3000000 : 200000, units);
        ASSERT_EQ(dhs_parameters().IERR, 0);
        std::vector<std::int64_t> a(5000), b(700);
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::int64_t>(i * i);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = -static_cast<std::int64_t>(i);
        EXPECT_EQ(NCDW01(5, 1000, 5000, a), 6000);
        EXPECT_EQ(NCDW01(3, 60, 700, b), 760);
        // The last word of one block and the first of the next (60 data words a block).
        EXPECT_EQ(ICDR00(5, 1000 + 59), a[59]);
        EXPECT_EQ(ICDR00(5, 1000 + 60), a[60]);
        std::vector<std::int64_t> back(5000, 7);
        EXPECT_EQ(NCDR01(5, 1000, 5000, back), 6000);
        EXPECT_EQ(back, a);
        std::vector<std::int64_t> back_b(700);
        NCDR01(3, 60, 700, back_b);
        EXPECT_EQ(back_b, b);
        EXPECT_EQ(dhs_parameters().IERR, 0);
        // A run longer than the buffer is refused.
        NCDR01(3, 1, 701, back_b);
        EXPECT_EQ(dhs_parameters().IERR, -2);
        dhs_parameters().IERR = 0;
    }
}

TEST_F(ControlDataTest, AllocationPointersAndControlWords) {
    start(4, 30, 64, 200000);
    EXPECT_EQ(CDWD01(0, 7), -2);
    EXPECT_EQ(CDWD01(2, 7), 2);
    EXPECT_EQ(CDWD01(0, 7), 2);
    EXPECT_EQ(IACD03(3, 0), 1);
    EXPECT_EQ(IACD03(3, 100), 1);
    EXPECT_EQ(IACD03(3, 0), 101);
    EXPECT_EQ(RECD03(3, 51, 50), 51);
    EXPECT_EQ(IACD03(3, 0), 51);
    // A pointer found at 0 or below is reset to 1 with a warning.
    const std::int64_t slot = ICDR00(10, 10) + 3 - 1;
    const std::int64_t zero = 0;
    NCDW01(10, slot, 1, std::span<const std::int64_t>(&zero, 1));
    EXPECT_EQ(IACD03(3, 5), 1);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    EXPECT_NE(printed().find("ALLOCATION POINTER IS NEGATIVE."), std::string::npos);
    // An area larger than the room left.
    EXPECT_EQ(IACD03(3, 400000), 0);
    EXPECT_EQ(dhs_parameters().IERR, -3);
    dhs_parameters().IERR = 0;
    EXPECT_EQ(CDAC01(3, 1, 10, 1), 1);
    EXPECT_EQ(CDAC01(3, 399999, 10, 1), 0);
    EXPECT_EQ(dhs_parameters().IERR, -3);
    dhs_parameters().IERR = 0;
}

}  // namespace
