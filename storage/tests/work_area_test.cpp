// storage/tests/work_area_test.cpp
//
// Initialisation of the work area, the named constants and the error handler.
#include <gtest/gtest.h>

#include "storage/kernel/commit_points.hpp"
#include "storage/tests/kernel_fixture.hpp"

using namespace storage;
using storage_test::KernelTest;

using WorkArea = KernelTest;

// Checks the start-up of the work area, the constants looked up by name and the error handler, by
// reading control words and captured message lines. RQINIT lays out a control table whose offsets
// depend on the number of slots and of 4096-word frames: 8388608 words make 2048 frames, and with
// 40 slots kUNDIR is 4 * 2048 + 53 = 8245. Cases that end the program run inside expect_stop, so
// that messages, boxes and files left behind can be examined afterwards.
TEST_F(WorkArea, ProgramArgumentsLayOutTheControlTable) {
    RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
    auto& st = rq_common();
    EXPECT_EQ(st.cw(kSIZIA), 8388608);
    EXPECT_EQ(st.cw(kMXPAG), 2048);
    EXPECT_EQ(st.cw(kNOPAG), 3);  // 9,585 words: frames 0-2
    EXPECT_EQ(st.cw(kRBPAG), 3);
    EXPECT_EQ(st.cw(kTMPAG), 3 * 2048 + 49);
    EXPECT_EQ(st.cw(kUNDIR), 4 * 2048 + 53);
    EXPECT_EQ(st.cw(kTXDIR), 4 * 2048 + 53 + 6 * 40);
    EXPECT_EQ(st.cw(kCMDIR), 4 * 2048 + 53 + 26 * 40);
    EXPECT_EQ(st.cw(kLSTRC), 4 * 2048 + 53 + 30 * 40);
    EXPECT_EQ(st.cw(kUNITB), 31 * 40 + 4 * 2048 + 54);
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(st.frame(kALPAG, f), -41);
        EXPECT_EQ(st.frame(kCDPAG, f), 1);
    }
    EXPECT_EQ(st.frame(kALPAG, 3), 0);
    EXPECT_EQ(st.cw(kOFDCT), kUndefined);
    EXPECT_EQ(st.cw(20), 1);
    EXPECT_EQ(st.cw(22), 4 * 2048 + 48);
    EXPECT_EQ(st.cw(26), 4 * 2048 + 52);
}

// A size of zero or below is replaced by 2097152 words, and the check level is brought into 1 to
// 5, so 0 gives 1 and 9 gives 5. A size that is no multiple of 4096 is kept as it is: 41083 words
// give 10 frames with 123 words left over.
TEST_F(WorkArea, SizeAndCheckLevelRules) {
    struct Case { std::int32_t sizia, ichck, size, frames, level; };
    for (Case c : {Case{0, 0, 2097152, 512, 1}, Case{-5, 9, 2097152, 512, 5},
                   Case{4096 * 10 + 123, 3, 4096 * 10 + 123, 10, 3}}) {
        RQINIT(4, 4, 4, 8, c.ichck, 6, 6, c.sizia);
        auto& st = rq_common();
        EXPECT_EQ(st.cw(kSIZIA), c.size);
        EXPECT_EQ(st.cw(kMXPAG), c.frames);
        EXPECT_EQ(st.cw(kICHCK), c.level);
        EXPECT_EQ(static_cast<std::int32_t>(st.iw.size()), c.size);  // the size actually reserved
    }
}

// By the layout checked in the first test, kUNITB would be 31 * 300 + 4 * 2 + 54 = 9362, past the
// 8192 words asked for, so RQINIT has to stop.
TEST_F(WorkArea, TooManySlotsStopsWithMessage25) {
    expect_stop([] { RQINIT(300, 4, 4, 8, 3, 6, 6, 4096 * 2); });
    EXPECT_TRUE(said("MCDIR =      300 is too large"));
    EXPECT_TRUE(said("would exceeds size of RQ COMMON block =         8192"));
    EXPECT_TRUE(said("%RQ--------FATAL: PROGRAMMING ERROR detected in RQINIT"));
}

TEST_F(WorkArea, WrongByteSizesStop) {
    expect_stop([] { RQINIT(4, 8, 4, 8, 3, 6, 6, 0); });
    EXPECT_TRUE(said("Number of bytes per INTEGER do not correspond"));
    EXPECT_TRUE(said("Initialization value =    8 and compiled value =    4"));
}

TEST_F(WorkArea, NamedConstantsByName) {
    struct Case { const char* name; std::int32_t value; };
    for (Case c : {Case{"JOLDR", 57}, Case{"JOLDR ", 57}, Case{"JOLD", 54}, Case{"JXYZ", 0},
                   Case{"JCKEY", 127}, Case{"JMXINT", 2147483647}, Case{"jold", 0}}) {
        // Starting from -99 shows that the 0 for an unknown name is really written. Case counts, a
        // trailing blank does not, and JOLD is not taken for JOLDR.
        std::int32_t v = -99;
        RQCNST(c.name, v);
        EXPECT_EQ(v, c.value) << c.name;
    }
    EXPECT_EQ(named_constants().size(), 70u);
}

TEST_F(WorkArea, ParametersAndVersion) {
    init(16);
    std::int32_t v, a, b, c, k, n, l;
    RQPARM(v, a, b, c, k, n, l);
    EXPECT_EQ(v, 941101);
    EXPECT_EQ(k, 80);
    EXPECT_EQ(n, 512);
    EXPECT_EQ(l, 4096);
    // Each string has its output width and is filled with x, so leftover characters would show
    // where blanks are due. The date is checked by its shape: hyphens around the month and an
    // upper-case second letter in it.
    std::string name(4, 'x'), sub(4, 'x'), vers(8, 'x'), t1(2, 'x'), t2(2, 'x'), date(11, 'x');
    VERSION_17(name, sub, vers, t1, t2, date);
    EXPECT_EQ(name, "RQ  ");
    EXPECT_EQ(vers, "6.5-09  ");
    EXPECT_EQ(sub, "    ");
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(date[4])));
}

using ErrorHandler = KernelTest;

TEST_F(ErrorHandler, FieldsTakeValuesOrAsterisks) {
    init();
    rq_error(-10, "RQIPAL", {123456});
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[0].substr(0, 42), "%RQ--------INFO:  Failed to ALLOCATE space");
    // A detail line has 18 blanks and then 61 characters of text; this message takes 51 of them,
    // so ten blanks follow.
    EXPECT_EQ(lines_[2].substr(18), "Size of requested area =       123456 integer words" + std::string(10, ' '));
    lines_.clear();
    rq_error(-9, "RQIDAL", {-1, 1234567890});
    EXPECT_TRUE(said("Requested RECORD size =           -1 would exceed"));
    lines_.clear();
    rq_error(-19, "RQDBFO", {123456, 5}, "f.MOD");
    ASSERT_EQ(lines_.size(), 5u);
    EXPECT_TRUE(said("No. times opened = 123456 and closed =      5"));
    lines_.clear();
    // A value wider than its field.
    rq_error(-17, "RQDBFO", {12345678, 941101}, "x");
    // 12345678 has eight digits for a field of six and turns into asterisks, while 941101 fits
    // exactly.
    EXPECT_TRUE(said("DATABASE file version = ******  RQ version = 941101"));
}

TEST_F(ErrorHandler, InformationLineOneAndTextArguments) {
    init();
    rq_error(-60, "RQDIRU", {3, 21, 1});
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0].substr(0, 68), "%RQ--------INFO:       3 TABLE and FIELD description errors detected");
    EXPECT_TRUE(said("DIRECTORY DBUNI =       21 and IDDIR =        1 CLOSED"));
    lines_.clear();
    rq_error(-13, "RQDBFO", {-1}, "model.MOD");
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[1].substr(18, 9), "model.MOD");
    EXPECT_EQ(lines_[2].substr(18, 36), "DATABASE file is empty or incomplete");
    lines_.clear();
    std::string long_name(100, 'n');
    rq_error(-11, "RQIFOP", {2}, long_name);
    EXPECT_EQ(lines_[1], std::string(18, ' ') + std::string(61, 'n'));
    lines_.clear();
    rq_error(-35, "RQTAB", {22, 7, 3}, "ICODE");
    ASSERT_EQ(lines_.size(), 4u);
    EXPECT_EQ(lines_[0].substr(0, 60), "%RQ--------ERROR: TABLE description ERROR detected in RQTAB ");
    EXPECT_EQ(lines_[1].substr(18, 22), "Illegal value of ICODE");
    EXPECT_EQ(lines_[2].substr(18), "New value       22 =/        7 Old value" + std::string(21, ' '));
    EXPECT_FALSE(std::filesystem::exists(path("rqdump.dmp")));  // not fatal: no dump
}

TEST_F(ErrorHandler, UnknownNumbersAreFatalInternalErrors) {
    for (std::int32_t number : {7, -1, -111, -58}) {
        init();
        lines_.clear();
        expect_stop([&] { rq_error(number, "RQTEST"); });
        ASSERT_GE(lines_.size(), 2u);
        EXPECT_EQ(lines_[0].substr(0, 54), "%RQ--------FATAL: INTERNAL RQ ERROR detected in RQTEST");
        char expect[64];
        std::snprintf(expect, sizeof expect, "Illegal error number = %4d", number);
        EXPECT_TRUE(said(expect)) << number;
    }
}

TEST_F(ErrorHandler, FatalErrorDumpsClosesAndStops) {
    init();
    create_database(21, "f.MOD");
    ASSERT_EQ(commit_databases(), 0);  // the commit point of a completed command
    const auto committed = file_bytes("f.MOD");
    std::int32_t ierr = 0, first = 0;
    // This comes after the commit, so the undo at the next opening has something to take back.
    RQIFAR(21, 1, 1, first, ierr);  // a record handed out after it, written as zeros
    ASSERT_EQ(ierr, 0);
    expect_stop([] { rq_error(-71, "RQDIRQ"); });
    EXPECT_TRUE(std::filesystem::exists(path("rqdump.dmp")));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "FATAL SYSTEM ERROR FROM RQERRO");
    EXPECT_FALSE(recfile::is_open(21));
    // Nothing of the work area was saved: the file kept its journal, and its next
    // opening brings it back to its last commit point and says so.
    EXPECT_TRUE(std::filesystem::exists(path("f.MOD-journal")));
    init();
    lines_.clear();
    reopen_database(21, "f.MOD");
    EXPECT_TRUE(said("f.MOD was not closed;"));
    EXPECT_TRUE(said("the changes of the command in progress were undone;"));
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(file_bytes("f.MOD").size(), committed.size());
}

TEST_F(ErrorHandler, FatalDuringFatalIsReportedAsRecursion) {
    init();
    // The wind-up of the first fatal error raises a second one.
    kernel_hooks().walk = [n = 0]() mutable {
        // The counter makes the hook fail on its first call alone, so the second fatal error is
        // not followed by a third from here. No box appears, unlike after a single fatal error.
        if (n++ == 0) rq_error(-2, "RQWALK");
    };
    expect_stop([] { rq_error(-71, "RQDIRQ"); });
    EXPECT_TRUE(said("%RQ--------FATAL: Recursive CALL RQERRO"));
    EXPECT_TRUE(said("INTERNAL RQ ERROR detected in RQWALK"));
    EXPECT_TRUE(boxes_.empty());
}
