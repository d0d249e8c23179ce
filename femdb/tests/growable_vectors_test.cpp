// Tests of the growable vectors.
#include <gtest/gtest.h>

#include "femdb/growable_vectors.hpp"

namespace {

// Checks the length and growth rules of the text vector VECTOR064CHARACTER and of
// femdb::IntegerVector. The text vector is reached without an object, so its state outlives a
// test; the fixture frees it before and after, or lengths left by one test would change the next.
class TextVectorTest : public ::testing::Test {
protected:
    void SetUp() override { VECTOR064CHARACTER::VECFRE(); }
    void TearDown() override { VECTOR064CHARACTER::VECFRE(); }
};

TEST_F(TextVectorTest, ResetGivesNamesOnceAndGrowthDoubles) {
    EXPECT_EQ(VECTOR064CHARACTER::VECLEN(), 0);
    std::int64_t ierr = 0;
    EXPECT_EQ(VECTOR064CHARACTER::VECGRW(10, ierr), 0);
    EXPECT_EQ(ierr, -3);
    VECTOR064CHARACTER::VECRST(8, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(VECTOR064CHARACTER::VECLEN(), 1024);
    EXPECT_EQ(VECTOR064CHARACTER::data()[0].size(), 8u);
    VECTOR064CHARACTER::data()[0] = "GNODE   ";
    VECTOR064CHARACTER::data()[1023] = "LAST    ";
    VECTOR064CHARACTER::VECRST(20, ierr);
    EXPECT_EQ(VECTOR064CHARACTER::VECLEN(), 1024);
    // The result is the room beyond the request: 1024 doubles to 2048, and 2048 - 1500 = 548.
    EXPECT_EQ(VECTOR064CHARACTER::VECGRW(1500, ierr), 548);
    EXPECT_EQ(VECTOR064CHARACTER::data()[0], "GNODE   ");
    EXPECT_EQ(VECTOR064CHARACTER::data()[1023], "LAST    ");
    EXPECT_EQ(VECTOR064CHARACTER::VECGRW(5000, ierr), 8192 - 5000);
    EXPECT_EQ(VECTOR064CHARACTER::data()[0], "GNODE   ");
}

TEST_F(TextVectorTest, GrowOnceEvenWhenLongEnough) {
    std::int64_t ierr = 0;
    VECTOR064CHARACTER::VECRST(8, ierr);
    // 100 entries fit in 1024, yet the vector doubles once: 2048 - 100 = 1948.
    EXPECT_EQ(VECTOR064CHARACTER::VECGRW(100, ierr), 1948);
}

TEST(GrowableVector, ReserveAndDoublingRules) {
    femdb::IntegerVector v;
    std::span<std::int64_t> view;
    std::int64_t ierr = 0;
    // A negative length gives an empty vector without an error, but an empty vector cannot be
    // doubled.
    v.VALLOC(-5, view, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(view.empty());
    v.VDOUBL(view, ierr);
    EXPECT_EQ(ierr, -2);
    v.VALLOC(4, view, ierr);
    for (int i = 0; i < 4; ++i) view[static_cast<std::size_t>(i)] = i + 10;
    // Reserving less than the present length does not shrink the vector.
    v.VRESRV(view, 3, ierr);
    EXPECT_EQ(view.size(), 4u);
    v.VRESRV(view, 9, ierr);
    EXPECT_EQ(view.size(), 9u);
    EXPECT_EQ(view[3], 13);
    v.VDOUBL(view, ierr);
    EXPECT_EQ(view.size(), 18u);
    EXPECT_EQ(view[0], 10);
    v.VFINAL();
    v.VDATA(view, ierr);
    EXPECT_EQ(ierr, -1);
}

}  // namespace
