// storage/tests/database_file_test.cpp
//
// The database file format, opening and refusing files, and directories.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/file_lock.hpp"
#include "platform/sys/system.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/kernel/rollback_journal.hpp"
#include "storage/tests/kernel_fixture.hpp"

using namespace storage;
using storage_test::KernelTest;

namespace {

// Overwrites word n (1-based) of a file with a little-endian value.
void poke_file_word(const std::string& file, std::int64_t n, std::int32_t value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4 * (n - 1));
    auto v = static_cast<std::uint32_t>(value);
    char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                 static_cast<char>(v >> 24)};
    f.write(b, 4);
}

}  // namespace

using DatabaseFile = KernelTest;

TEST_F(DatabaseFile, NewFileHeaderMatchesTheLayoutWordForWord) {
    init();
    std::int32_t mxdir = 40, ierr = -1;
    RQDBFO(21, JNEW, path("a.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    auto bytes = file_bytes("a.MOD");
    ASSERT_EQ(bytes.size(), 16384u);  // record 1 only: 27 + 23 x 40 = 947 words
    constexpr std::array<std::int32_t, 28> kExpected = {
        -13579, 941101, 28, 23, 1, 0, 4096, 0, 0, 0, 4, 4, 8, 2, 3, 4096, 30, 16, 72, 29, 16, 72,
        31, 10, 5, 1, 40, 1};
    for (std::size_t w = 1; w <= 28; ++w) EXPECT_EQ(le_word(bytes, w), kExpected[w - 1]) << "word " << w;
    EXPECT_EQ(bytes[0], 0xF5);  // -13579 little-endian: F5 CA FF FF
    EXPECT_EQ(bytes[1], 0xCA);
    EXPECT_EQ(bytes[3], 0xFF);
    for (std::size_t w = 29; w <= 4096; ++w) ASSERT_EQ(le_word(bytes, w), 0) << "word " << w;
    std::int32_t e = 0;
    RQIFCL(21, 4096, "keep", e);

    RQDBFO(22, JNEW, path("b.MOD"), mxdir = 178, ierr);
    ASSERT_EQ(ierr, 0);
    auto b2 = file_bytes("b.MOD");
    EXPECT_EQ(b2.size(), 2u * 16384u);  // 28 + 23 x 178 = 4,122 words
    EXPECT_EQ(le_word(b2, 28), 2);
    EXPECT_EQ(le_word(b2, 27), 178);
}

TEST_F(DatabaseFile, ForeignOrDamagedFilesAreRefused) {
    struct Case {
        const char* what;
        std::int64_t word;      // 0: no change
        std::int32_t value;
        std::int32_t ierr;
        const char* line;
    };
    const Case cases[] = {
        {"code word", 1, 0, -16, "File is not a DATABASE file created by RQ"},
        {"old version", 2, 870122, -17, "DATABASE file version = 870122  RQ version = 941101"},
        {"guard bits", 15, 4, -18, "DATABASE:       4      4      8      2      4   4096"},
        {"entry length", 4, 7, -16, "File is not a DATABASE file created by RQ"},
        {"directory count", 27, 100000, -16, "File is not a DATABASE file created by RQ"},
    };
    for (const Case& c : cases) {
        init();
        lines_.clear();
        create_database(21, "x.MOD");
        std::int32_t ierr = 0;
        RQDBFS(0, 0, ierr);
        ASSERT_EQ(ierr, 0);
        poke_file_word(path("x.MOD"), c.word, c.value);
        std::int32_t mxdir = -5;
        RQDBFO(21, JOLD, path("x.MOD"), mxdir, ierr);
        EXPECT_EQ(ierr, c.ierr) << c.what;
        EXPECT_EQ(mxdir, 0) << c.what;
        EXPECT_TRUE(said(c.line)) << c.what;
        EXPECT_TRUE(said("Failed to OPEN DATABASE file")) << c.what;
        EXPECT_FALSE(recfile::is_open(21)) << c.what;
    }
    // Version 870123 is still accepted.
    init();
    poke_file_word(path("x.MOD"), 15, 3);
    poke_file_word(path("x.MOD"), 4, 23);
    poke_file_word(path("x.MOD"), 27, 40);
    poke_file_word(path("x.MOD"), 2, 870123);
    std::int32_t mxdir = 0, ierr = 0;
    RQDBFO(21, JOLD, path("x.MOD"), mxdir, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(mxdir, 40);
}

TEST_F(DatabaseFile, TruncatedAndGarbageFilesAreRefusedWithoutACrash) {
    init();
    {
        std::ofstream(path("short.MOD"), std::ios::binary) << std::string(1000, '\x01');
        std::ofstream g(path("junk.MOD"), std::ios::binary);
        for (int i = 0; i < 3 * 16384; ++i) g.put(static_cast<char>((i * 7919) & 0xFF));
    }
    std::int32_t mxdir = 0, ierr = 0;
    RQDBFO(21, JOLD, path("short.MOD"), mxdir, ierr);
    EXPECT_NE(ierr, 0);
    EXPECT_TRUE(said("Failed to READ from DATABASE file"));
    EXPECT_TRUE(said("DATABASE file is empty or incomplete"));
    EXPECT_FALSE(recfile::is_open(21));
    lines_.clear();
    RQDBFO(21, JOLD, path("junk.MOD"), mxdir, ierr);
    EXPECT_EQ(ierr, -16);
    EXPECT_FALSE(recfile::is_open(21));
    lines_.clear();
    RQDBFO(21, JOLD, path("missing.MOD"), mxdir, ierr);
    EXPECT_NE(ierr, 0);
    EXPECT_TRUE(said("Failed to OPEN DATABASE file"));

    // A file cut inside its directory area, whose page map names a record past its
    // end, is refused by its opening before anything is written to it.
    create_database(22, "cut.MOD", 4096 * 64);
    RQDBFS(0, 0, ierr);
    auto bytes = file_bytes("cut.MOD");
    std::filesystem::resize_file(path("cut.MOD"), bytes.size() - 16384 + 100);
    const auto cut = file_bytes("cut.MOD");
    init();
    lines_.clear();
    RQDBFO(22, JOLD, path("cut.MOD"), mxdir, ierr);
    EXPECT_EQ(ierr, -79);
    EXPECT_TRUE(said("DATABASE file is DAMAGED"));
    EXPECT_FALSE(recfile::is_open(22));
    EXPECT_TRUE(file_bytes("cut.MOD") == cut);
    EXPECT_FALSE(std::filesystem::exists(path("cut.MOD-journal")));
    // Cut while it is open: the directory is refused and no frame stays taken.
    {
        std::ofstream(path("cut.MOD"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    init();
    lines_.clear();
    const std::int32_t frames_in_use = rq_common().cw(kNOPAG);
    RQDBFO(22, JOLD, path("cut.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    std::filesystem::resize_file(path("cut.MOD"), bytes.size() - 16384 + 100);
    std::string title(80, ' ');
    std::int32_t mxtab = 0, mxfld = 0, ms = 0;
    RQDIRO(22, 1, JOLDRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    EXPECT_EQ(ierr, -13);
    EXPECT_TRUE(said("Failed to READ from DATABASE file"));
    EXPECT_EQ(rq_common().cw(kNOPAG), frames_in_use);
    EXPECT_EQ(rq_common().cw(kNODIR), 0);
    EXPECT_EQ(rq_common().cw(kCCDIR), 0);
}

TEST_F(DatabaseFile, FileLeftOpenIsReportedAndItsRecordCountRecovered) {
    init();
    create_database(21, "c.MOD");
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    const auto records = static_cast<std::int32_t>(file_bytes("c.MOD").size() / 16384);
    poke_file_word(path("c.MOD"), 5, 7);  // opened 7 times, closed once
    poke_file_word(path("c.MOD"), 28, 1);
    init();
    std::int32_t mxdir = 0;
    RQDBFO(21, JOLD, path("c.MOD"), mxdir, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(said("has previously NOT BEEN CLOSED properly"));
    EXPECT_TRUE(said("No. times opened =      7 and closed =      1"));
    std::array<std::int32_t, 28> h{};
    ASSERT_EQ(read_header(21, h), 0);
    EXPECT_EQ(h[27], records);
    EXPECT_EQ(h[4], 8);
}

TEST_F(DatabaseFile, OpeningAndClosingCountsWrapRoundAtTheLargestInteger) {
    init();
    create_database(21, "n.MOD");
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    poke_file_word(path("n.MOD"), 5, 2147483647);  // opened and closed as often as a word holds
    poke_file_word(path("n.MOD"), 6, 2147483647);
    init();
    reopen_database(21, "n.MOD");
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    lines_.clear();
    init();
    std::int32_t mxdir = 0;
    RQDBFO(21, JOLD, path("n.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_FALSE(said("NOT BEEN CLOSED"));  // still a properly closed file
    std::array<std::int32_t, 28> h{};
    ASSERT_EQ(read_header(21, h), 0);
    EXPECT_EQ(h[4], -2147483647);
    EXPECT_EQ(h[5], -2147483647 - 1);
}

TEST_F(DatabaseFile, SaveAndKeepLeavesTheFileOpen) {
    init();
    create_database(21, "k.MOD");
    std::int32_t ierr = 0;
    RQDBFS(21, 2, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(recfile::is_open(21));
    EXPECT_EQ(rq_common().cw(kNODIR), 1);
    std::array<std::int32_t, 28> h{};
    read_header(21, h);
    EXPECT_EQ(h[5], 0);  // times closed unchanged
    RQDBFS(21, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FALSE(recfile::is_open(21));
    EXPECT_EQ(le_word(file_bytes("k.MOD"), 6), 1);
}

TEST_F(DatabaseFile, DirectoryEntryIsReadThroughAShiftedRange) {
    init();
    create_database(21, "e.MOD");
    std::array<std::int32_t, 23> entry{};
    std::int32_t ierr = 0;
    RQIFRD(21, 4096, 1, 1 - 28 - 23 * 0, 1, 23, entry, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(entry[0], rq_common().slot(kDBDIR, 1));
    EXPECT_EQ(entry[1], rq_common().slot(kSZDDT, 1));
    EXPECT_EQ(entry[2], 4096 * 64);
    EXPECT_EQ(unpack_text(std::span<const std::int32_t>(entry).subspan(3, 20), 14), "test directory");
}

using Directories = KernelTest;

TEST_F(Directories, CreationDefaultsAndSizes) {
    init(40);
    std::int32_t mxdir = 4, ierr = 0;
    RQDBFO(21, JNEW, path("d.MOD"), mxdir, ierr);
    std::string title(80, ' ');
    std::int32_t mxtab = 0, mxfld = 0, ms = 0;
    const std::int32_t before = rq_common().cw(kNOPAG);
    RQDIRO(21, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(mxtab, 48);
    EXPECT_EQ(mxfld, 144);
    EXPECT_EQ(ms, 16777216);
    EXPECT_EQ(rq_common().cw(kNOPAG) - before, 4);
    mxtab = 2;
    mxfld = 2;
    ms = 5000;
    RQDIRO(21, 2, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    EXPECT_EQ(ms, 8192);
    std::int32_t u = 0, d = 0;
    RQDIRG(u, d);
    EXPECT_EQ(u, 21);
    EXPECT_EQ(d, 2);
    RQDIRM(21, 1, ierr);
    RQDIRG(u, d);
    EXPECT_EQ(d, 1);
    RQDIRS(21, 2, 2, ierr);  // save and keep: current stays
    RQDIRG(u, d);
    EXPECT_EQ(d, 1);
    RQDIRS(21, 1, 1, ierr);  // release the current one: none current
    RQDIRG(u, d);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(d, 0);
    RQDIRM(0, 0, ierr);
    EXPECT_EQ(rq_common().cw(kCCDIR), 0);
    ms = 268435456;
    mxtab = mxfld = 1;
    RQDIRO(0, 3, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    EXPECT_EQ(ierr, 0);  // the largest directory is accepted
    EXPECT_EQ(ms, 268435456);
}

TEST_F(Directories, ProgrammingErrorsStop) {
    init();
    create_database(21, "p.MOD");
    std::string title(80, ' ');
    std::int32_t mxtab = 0, mxfld = 0, ms = 268435457, ierr = 0;
    expect_stop([&] { RQDIRO(21, 2, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr); });
    EXPECT_TRUE(said("Illegal value of MSDIR =    268435457"));
    init();
    lines_.clear();
    create_database(21, "q.MOD");
    // The commit point of a completed command: the file keeps its directory whatever
    // stops the program after it.
    ASSERT_EQ(commit_databases(), 0);
    expect_stop([&] { RQDIRO(21, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms = 0, ierr); });
    EXPECT_TRUE(said("DIRECTORY is already OPEN"));
    init();
    lines_.clear();
    std::int32_t mxdir = 0;
    RQDBFO(21, JOLD, path("q.MOD"), mxdir, ierr);
    expect_stop([&] { RQDIRO(21, 2, JOLDRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr); });
    EXPECT_TRUE(said("DIRECTORY NOT defined on DATABASE file"));
    init();
    lines_.clear();
    RQDBFO(21, JOLD, path("q.MOD"), mxdir, ierr);
    expect_stop([&] { RQDIRO(21, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms = 0, ierr); });
    EXPECT_TRUE(said("DIRECTORY ALREADY defined on DATABASE file"));
    init(16, 2);
    lines_.clear();
    for (std::int32_t i = 1; i <= 2; ++i) {
        mxtab = mxfld = 1;
        RQDIRO(0, i, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms = 4096, ierr);
    }
    expect_stop([&] { RQDIRO(0, 3, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms = 4096, ierr); });
    EXPECT_TRUE(said("Too many DIRECTORIES in COMMON maximum is        2"));
}

TEST_F(Directories, UpdateWithDescriptionErrorsReleasesTheDirectory) {
    init();
    create_database(21, "u.MOD");
    rq_common().slot(kNEDIR, 1) = 2;
    std::int32_t ierr = 0;
    RQDIRU(21, 1, 0, " ", ierr);
    EXPECT_EQ(ierr, -60);
    EXPECT_TRUE(said("2 TABLE and FIELD description errors detected"));
    EXPECT_EQ(rq_common().cw(kNODIR), 0);
    std::string title(80, ' ');
    std::int32_t mxtab = 1, mxfld = 1, ms = 4096;
    RQDIRO(21, 2, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);  // into the same slot
    EXPECT_EQ(rq_common().cw(kCCDIR), 1);
    EXPECT_EQ(rq_common().slot(kNEDIR, 1), 0);
}

TEST_F(Directories, QueryGivesTitleStampsAndSizes) {
    init();
    platform::ScopedSystemFacts facts([] {
        platform::SystemFacts f;
        f.local_time = platform::LocalDateTime{2026, 12, 31, 9, 8, 7, 0};
        return f;
    }());
    create_database(21, "q.MOD");
    std::string title(80, ' '), it(18, ' '), ct(18, ' '), wt(18, ' '), rt(18, ' ');
    std::int32_t mxtab, mxfld, ms, sz, sd, nd;
    RQDIRQ(title, it, ct, wt, rt, mxtab, mxfld, ms, sz, sd, nd);
    EXPECT_EQ(title.substr(0, 15), "test directory ");
    EXPECT_EQ(it, "31-DEC-26 09:08:07");
    EXPECT_EQ(ct, std::string(18, ' '));
    EXPECT_EQ(mxtab, 4);
    EXPECT_EQ(ms, 4096 * 64);
    std::int32_t ierr = 0;
    RQDIRS(21, 1, 1, ierr);
    expect_stop([&] { RQDIRQ(title, it, ct, wt, rt, mxtab, mxfld, ms, sz, sd, nd); });
    EXPECT_TRUE(said("No current DIRECTORY"));
}

TEST_F(DatabaseFile, RecordsHoldingPagesAreNeverHandedOutAgain) {
    init();
    create_database(21, "w.MOD");
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    const auto records = static_cast<std::int32_t>(file_bytes("w.MOD").size() / 16384);
    poke_file_word(path("w.MOD"), 28, 1);  // a damaged count in a file closed properly
    init();
    std::int32_t mxdir = 0;
    RQDBFO(21, JOLD, path("w.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    std::string title(80, ' ');
    std::int32_t mxtab = 1, mxfld = 1, ms = 4096;
    RQDIRO(21, 2, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(rq_common().slot(kDBDIR, rq_common().cw(kCCDIR)), records + 1);
}

// Damage at random places of the header record (the file header and the directory
// entries) and of the directory's control words: every opening either refuses the file
// or opens it, and then the directory either is refused or opens; nothing crashes and
// no frame stays taken by a refusal.
TEST_F(DatabaseFile, RandomDamageToHeaderAndDirectoryWordsIsRefusedOrSurvived) {
    init();
    create_database(21, "base.MOD", 4096 * 64);
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const auto base = file_bytes("base.MOD");
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const std::int32_t values[] = {0, -1, 1, 2, 4096, -4096, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000u)};
    for (int round = 0; round < 400; ++round) {
        {
            std::ofstream out(path("d.MOD"), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(base.data()), static_cast<std::streamsize>(base.size()));
        }
        // One to three words are damaged: of the first 28 + 2 x 23 of the header record,
        // or of the first 40 of the directory's first record (record 2).
        const int changes = 1 + static_cast<int>(next() % 3);
        for (int c = 0; c < changes; ++c) {
            const auto at = static_cast<std::int64_t>(next() % 114);
            const std::int64_t word = at < 74 ? 1 + at : 4096 + 1 + (at - 74);
            const std::int32_t value = next() % 2 ? values[next() % 8] : static_cast<std::int32_t>(next() % 100000);
            poke_file_word(path("d.MOD"), word, value);
        }
        init();
        const std::int32_t frames_free = rq_common().cw(kNOPAG);
        std::int32_t mxdir = 0;
        try {
            RQDBFO(22, JOLD, path("d.MOD"), mxdir, ierr);
            if (ierr != 0) {
                EXPECT_FALSE(recfile::is_open(22)) << "round " << round;
                continue;
            }
            std::string title(80, ' ');
            std::int32_t mxtab = 0, mxfld = 0, ms = 0;
            RQDIRO(22, 1, JOLDRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
            if (ierr != 0) {
                EXPECT_EQ(rq_common().cw(kNOPAG), frames_free) << "round " << round;
            }
            RQDBFS(0, 0, ierr);
        } catch (const platform::ProgramStop& stop) {
            EXPECT_EQ(stop.exit_code(), 1) << "round " << round;
        }
        recfile::close_all();
    }
}

// A page write that finds the disk full while a changed page makes room for another:
// the run ends once, saying that the disk is full, with the whole path of the file and
// the space the work was estimated to need, without a dump (there is no room for it)
// and without calling the failed write a read; the file keeps its last commit point.
TEST_F(DatabaseFile, AFullDiskIsSaidOnceWithTheWholePathAndTheFileKeepsItsLastCommit) {
    init(4);
    const std::string name = "a_model_file_with_a_long_name_that_no_message_may_cut_short.MOD";
    create_database(21, name, 4096 * 256);
    std::int32_t table = 0, ierr = 0;
    RQTAB(table, "REC", JINIT, "records");
    std::int32_t field = 0, iktab = JNONE;
    RQFLD(field, "REC.VAL", JIARF, iktab, JNONE, 200, JNONE, "values");
    RQDIRU(21, 1, 0, " ", ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<std::int32_t> values(200, 7);
    const auto add_records = [&](int n) {
        for (int k = 0; k < n; ++k) {
            std::int32_t r = 0;
            RQRECN(table, r, ierr);
            ASSERT_EQ(ierr, 0);
            std::int32_t nv = 200;
            RQXIA1(JPUT, table, r, field, values, 200, nv);
        }
    };
    // More records than the four frames hold, committed.
    add_records(400);
    ASSERT_EQ(commit_databases(), 0);
    const std::vector<std::uint8_t> committed = file_bytes(name);
    lines_.clear();
    note_space_needed(3 * 1048576 + 104858);
    limit_disk_space(0);
    // Each record changed in turn: a changed page must be written out to make room.
    std::fill(values.begin(), values.end(), 8);
    expect_stop([&] {
        std::int32_t r = JNOADR;
        for (int k = 0; k < 400; ++k) {
            RQADAD(table, JALLNX, r);
            std::int32_t nv = 200;
            RQXIA1(JPUT, table, r, field, values, 200, nv);
        }
    });
    limit_disk_space(-1);
    note_space_needed(0);
    const auto count = std::count_if(lines_.begin(), lines_.end(),
                                     [](const std::string& l) { return l.find("The disk is full") != std::string::npos; });
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(said("  " + path(name)));  // the whole path, on a line of its own
    EXPECT_TRUE(said("NO SPACE LEFT ON DEVICE"));
    EXPECT_TRUE(said("The run's saved results alone need at least 3.1 MB of disk"));
    EXPECT_TRUE(said("space (3250586 bytes); their pages and the journal need more."));
    EXPECT_FALSE(said("&"));
    EXPECT_FALSE(said("Failed to READ"));
    EXPECT_FALSE(said("RQDUMP"));
    EXPECT_FALSE(said("PROGRAMMING ERROR"));
    EXPECT_FALSE(std::filesystem::exists(path("rqdump.dmp")));
    EXPECT_FALSE(recfile::is_open(21));
    const journal::Recovery r = journal::recover(path(name));
    EXPECT_TRUE(r.verdict == journal::Verdict::kNone || r.applied) << r.reason;
    EXPECT_TRUE(file_bytes(name) == committed);
    init(4);
    reopen_database(21, name);
}

// A second opening of a model file that a live process holds is refused, naming that
// process, and touches neither the file nor its journal; the lock of a process that
// has ended is no lock. The holder is a forked process that opened the file itself
// and waits, with a unit of work begun (its journal hot), until it is killed.
TEST_F(DatabaseFile, AFileInUseByAnotherProcessIsRefusedAndADeadHoldersLockIsNone) {
    init();
    create_database(21, "used.MOD");
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        init();
        std::int32_t mxdir = 0, e = 0;
        RQDBFO(21, JOLD, path("used.MOD"), mxdir, e);
        const char answer = e == 0 && platform::file_exists(path("used.MOD-journal")) ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;) ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    const std::vector<std::uint8_t> model = file_bytes("used.MOD"), live = file_bytes("used.MOD-journal");
    ASSERT_FALSE(live.empty());
    for (const std::int32_t stat : {JOLD, JNEW}) {
        SCOPED_TRACE(stat == JOLD ? "old" : "new");
        lines_.clear();
        init();
        std::int32_t mxdir = 40;
        RQDBFO(22, stat, path("used.MOD"), mxdir, ierr);
        EXPECT_EQ(ierr, -80);
        EXPECT_FALSE(recfile::is_open(22));
        EXPECT_TRUE(said("  " + path("used.MOD")));
        EXPECT_TRUE(said("is in use by process " + std::to_string(holder) + "."));
        EXPECT_TRUE(file_bytes("used.MOD") == model);
        EXPECT_TRUE(file_bytes("used.MOD-journal") == live);
        EXPECT_FALSE(std::filesystem::exists(path("used.MOD.bak")));
    }
    ::kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ::close(ready[0]);
    ::close(ready[1]);
    // The killed holder's journal is undone by the opening that follows it.
    lines_.clear();
    init();
    std::int32_t mxdir = 0;
    RQDBFO(22, JOLD, path("used.MOD"), mxdir, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(said("the changes of the command in progress were undone;"));
    EXPECT_FALSE(said("in use"));
    RQDBFS(0, 0, ierr);
    EXPECT_EQ(ierr, 0);
}

// The lock of an opened model file is taken on a descriptor open for reading and
// writing (an exclusive lock needs one on a network file system, where a lock taken on
// a descriptor open for reading only is refused), and it belongs to that descriptor's
// open file: the process opening and closing other descriptors of the file (as the
// recovery and the record I/O do) does not let it go.
TEST_F(DatabaseFile, TheLockIsOnADescriptorOpenForWritingAndOutlivesTheFilesOtherDescriptors) {
    init();
    create_database(21, "locked.MOD");
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    init();
    std::int32_t mxdir = 0;
    RQDBFO(21, JOLD, path("locked.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    struct stat st{};
    ASSERT_EQ(::stat(path("locked.MOD").c_str(), &st), 0);
    // The descriptor whose table entry lists the file's lock, and its open flags.
    std::string inode(":");
    inode += std::to_string(st.st_ino);
    inode += ' ';
    int lock_flags = -1, locks = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
        std::ifstream info(e.path());
        int flags = -1;
        for (std::string line; std::getline(info, line);) {
            if (line.rfind("flags:", 0) == 0) flags = static_cast<int>(std::stol(line.substr(6), nullptr, 8));
            if (line.rfind("lock:", 0) == 0 && line.find(inode) != std::string::npos) {
                lock_flags = flags;
                ++locks;
                EXPECT_NE(line.find("WRITE"), std::string::npos) << line;
            }
        }
    }
    ASSERT_EQ(locks, 1);
    EXPECT_EQ(lock_flags & O_ACCMODE, O_RDWR);
    // Other descriptors of the file, opened and closed.
    for (int k = 0; k < 2; ++k) ::close(::open(path("locked.MOD").c_str(), k == 0 ? O_RDONLY : O_RDWR));
    { std::ifstream(path("locked.MOD"), std::ios::binary).get(); }
    std::fflush(nullptr);
    const pid_t prober = ::fork();
    ASSERT_GE(prober, 0);
    if (prober == 0) {
        const platform::FileLockAttempt a = platform::lock_file(path("locked.MOD"), false);
        ::_exit(a.fd < 0 && a.held_elsewhere && a.holder == ::getppid() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(prober, &status, 0), prober);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    RQDBFS(0, 0, ierr);
    EXPECT_EQ(ierr, 0);
}

// A file system that gives no locks (ENOLCK): an old file's opening and a new file's
// creation over it are refused, saying why, and nothing of the file is changed (no
// ".bak" copy is made).
TEST_F(DatabaseFile, AFileSystemWithoutLocksRefusesTheOpeningSayingWhy) {
    init();
    create_database(21, "nolocks.MOD");
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<std::uint8_t> model = file_bytes("nolocks.MOD");
    struct Restore {
        ~Restore() { platform::set_lock_failure({}); }
    } restore;
    platform::set_lock_failure([](std::string_view) { return ENOLCK; });
    for (const std::int32_t stat : {JOLD, JNEW}) {
        SCOPED_TRACE(stat == JOLD ? "old" : "new");
        lines_.clear();
        init();
        std::int32_t mxdir = 40;
        RQDBFO(21, stat, path("nolocks.MOD"), mxdir, ierr);
        EXPECT_EQ(ierr, -80);
        EXPECT_FALSE(recfile::is_open(21));
        EXPECT_TRUE(said("cannot be locked for this session:"));
        EXPECT_TRUE(said("its file system gives no locks (ENOLCK); on a network file system,"));
        EXPECT_FALSE(said("OPEN FAILURE"));
        EXPECT_TRUE(file_bytes("nolocks.MOD") == model);
        EXPECT_FALSE(std::filesystem::exists(path("nolocks.MOD.bak")));
        EXPECT_FALSE(std::filesystem::exists(path("nolocks.MOD-journal")));
    }
}

// A new file made in place of an old one: the old file's lock is held through its
// rename to the ".bak" copy (no other session can take it between the two). When the
// new file's lock is held by another process the new file is that session's and is
// left, never deleted; where the file system gives no locks, the file made here goes.
TEST_F(DatabaseFile, ANewFileOverAnOldOneKeepsTheOldLockThroughItsRename) {
    struct Restore {
        ~Restore() { platform::set_lock_failure({}); }
    } restore;
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "the new file's lock held by another process" : "no locks");
        std::filesystem::remove(path("renewed.MOD"));
        std::filesystem::remove(path("renewed.MOD.bak"));
        init();
        create_database(21, "renewed.MOD");
        std::int32_t ierr = 0;
        RQDBFS(0, 0, ierr);
        ASSERT_EQ(ierr, 0);
        const std::vector<std::uint8_t> old = file_bytes("renewed.MOD");
        int attempts = 0, hold[2] = {-1, -1};
        bool backup_held = false, probing = false;
        pid_t holder = -1;
        ASSERT_EQ(::pipe(hold), 0);
        platform::set_lock_failure([&](std::string_view) {
            if (probing || ++attempts < 2) return 0;
            // The new file's lock: by now the old file is the ".bak" copy, still locked.
            std::fflush(nullptr);
            const pid_t prober = ::fork();
            if (prober == 0) {
                probing = true;
                const platform::FileLockAttempt a = platform::lock_file(path("renewed.MOD.bak"), false);
                ::_exit(a.fd < 0 && a.held_elsewhere ? 0 : 3);
            }
            int status = 0;
            backup_held = prober > 0 && ::waitpid(prober, &status, 0) == prober && WIFEXITED(status) &&
                          WEXITSTATUS(status) == 0;
            if (!held) return ENOLCK;
            // Another process takes the new file's lock first, and keeps it.
            holder = ::fork();
            if (holder == 0) {
                probing = true;
                const platform::FileLockAttempt a = platform::lock_file(path("renewed.MOD"), false);
                const char mark = a.fd >= 0 ? 'y' : 'n';
                (void)!::write(hold[1], &mark, 1);
                for (;;) ::pause();
            }
            char mark = 0;
            return ::read(hold[0], &mark, 1) == 1 && mark == 'y' ? 0 : EIO;
        });
        lines_.clear();
        init();
        std::int32_t mxdir = 40;
        RQDBFO(21, JNEW, path("renewed.MOD"), mxdir, ierr);
        platform::set_lock_failure({});
        EXPECT_EQ(attempts, 2);
        EXPECT_TRUE(backup_held);
        EXPECT_EQ(ierr, -80);
        EXPECT_FALSE(recfile::is_open(21));
        EXPECT_TRUE(file_bytes("renewed.MOD.bak") == old);
        if (held) {
            EXPECT_TRUE(said("is in use by process " + std::to_string(holder) + "."));
            EXPECT_TRUE(std::filesystem::exists(path("renewed.MOD")));
            ::kill(holder, SIGKILL);
            int status = 0;
            (void)::waitpid(holder, &status, 0);
        } else {
            EXPECT_TRUE(said("its file system gives no locks (ENOLCK); on a network file system,"));
            EXPECT_FALSE(std::filesystem::exists(path("renewed.MOD")));
        }
        ::close(hold[0]);
        ::close(hold[1]);
        // The copy's lock is gone with the refused opening.
        const platform::FileLockAttempt a = platform::lock_file(path("renewed.MOD.bak"), false);
        EXPECT_GE(a.fd, 0);
        platform::unlock_file(a.fd);
    }
}

// The open and close counts after an end without a close: the next opening says what
// its recovery did and nothing else (not that the file may be incomplete); from then
// on the counts are those of a closed file, so an opening after a close in order warns
// of nothing. Without a journal (a file left open by an earlier build) the warning is
// given once.
TEST_F(DatabaseFile, AfterAnEndWithoutACloseTheNextOpeningAloneSaysSo) {
    struct Case {
        const char* what;
        bool committed;        // the end came at a commit point (else in the opening's unit of work)
        bool journal_removed;  // the journal is gone as well
        const char* first_says;
    };
    const Case cases[] = {
        {"end in a unit of work", false, false, "the changes of the command in progress were undone;"},
        {"end at a commit point", true, false, "the model is as it was after the last completed command."},
        {"no journal", true, true, "has previously NOT BEEN CLOSED properly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        init();
        create_database(21, "ended.MOD");
        std::int32_t ierr = 0;
        RQDBFS(0, 0, ierr);
        ASSERT_EQ(ierr, 0);
        // The session, ended at once as a killed one is.
        std::fflush(nullptr);
        const pid_t session = ::fork();
        ASSERT_GE(session, 0);
        if (session == 0) {
            init();
            std::int32_t mxdir = 0, e = 0;
            RQDBFO(21, JOLD, path("ended.MOD"), mxdir, e);
            if (e == 0 && c.committed) e = commit_databases();
            ::_exit(e == 0 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(session, &status, 0), session);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        if (c.journal_removed) std::filesystem::remove(path("ended.MOD-journal"));
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening));
            lines_.clear();
            init();
            reopen_database(21, "ended.MOD");
            if (opening == 1) {
                EXPECT_TRUE(said(c.first_says));
                if (!c.journal_removed) {
                    EXPECT_FALSE(said("NOT BEEN CLOSED"));
                    EXPECT_FALSE(said("may be incorrect or incomplete"));
                }
            } else {
                EXPECT_FALSE(said("NOT BEEN CLOSED"));
                EXPECT_FALSE(said("was not closed"));
                EXPECT_FALSE(said("undone"));
            }
            RQDBFS(0, 0, ierr);
            ASSERT_EQ(ierr, 0);
            const auto bytes = file_bytes("ended.MOD");
            EXPECT_EQ(le_word(bytes, 5), le_word(bytes, 6));
        }
        recfile::close_all();
        std::filesystem::remove(path("ended.MOD"));
        std::filesystem::remove(path("ended.MOD.bak"));
    }
}
