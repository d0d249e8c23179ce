// storage/tests/rollback_journal_test.cpp
//
// The rollback journal and the commit points of a database file: a program that ends
// between two commit points (a stop, a kernel started afresh, a fatal error) leaves
// the file that the next opening gives back as it was at the last commit, byte for
// byte; a commit point writes what changed and deletes the journal; a journal that
// cannot be used keeps the file from being opened and stays where it is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <vector>

#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/record_space.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rollback_journal.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/tests/database_walk.hpp"
#include "storage/tests/kernel_fixture.hpp"
#include "storage/tests/power_loss_record.hpp"

using namespace storage;
using storage_test::KernelTest;
using storage_test::kWalkUnit;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::int64_t kRecordBytes = journal::kRecordBytes;

// Gives a journal header the checksum of its words again.
void reseal(Bytes& b) {
    const std::uint64_t sum = journal::checksum(std::as_bytes(std::span(b.data(), 56)));
    for (int k = 0; k < 8; ++k) b[56 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(sum >> (8 * k));
}

// The salt of a journal, from its header.
std::uint64_t salt_of(const Bytes& b) {
    std::uint64_t salt = 0;
    for (int k = 7; k >= 0; --k) salt = salt << 8 | b[24 + static_cast<std::size_t>(k)];
    return salt;
}

// Appends an entry for record 2 of zeros, with the journal's salt, cut to its first
// n bytes or with a damaged checksum: an entry that was being appended.
void append_torn_entry(Bytes& j, std::size_t n, bool damaged) {
    const std::vector<std::byte> page(journal::kRecordBytes);
    std::vector<std::byte> e = journal::entry_bytes(2, page, salt_of(j));
    if (damaged) e[e.size() - 1] ^= std::byte{0x55};
    e.resize(std::min(n, e.size()));
    for (std::byte b : e) j.push_back(std::to_integer<std::uint8_t>(b));
}

class RollbackJournal : public KernelTest {
public:
    void SetUp() override {
        KernelTest::SetUp();
        base_ = path("base.MOD");
        layout_ = storage_test::build_populated_database(base_);
        committed_ = file_bytes("base.MOD");
        lines_.clear();
    }
    // The populated file opened again in a work area of few frames, so that changes
    // soon overwrite pages of the file.
    void reopen(std::int32_t frames = 5) {
        init(frames, 4);
        std::int32_t mxdir = 0, ierr = 0;
        RQDBFO(kWalkUnit, JOLD, base_, mxdir, ierr);
        ASSERT_EQ(ierr, 0);
        std::string title(80, ' ');
        std::int32_t mxtab = 0, mxfld = 0, ms = 0;
        RQDIRO(kWalkUnit, 1, JOLDRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
    }
    // Changes every real of every record (of the one table given), deletes every
    // seventh element and adds four hundred: pages of the committed file change and
    // new ones come.
    void change_records(std::int32_t only_table = 0) {
        auto& st = rq_common();
        using TD = RqTableDescriptor;
        using FD = RqFieldDescriptor;
        const std::int32_t elm = layout_.elm;
        for (std::int32_t t = 1; t <= st.area(kAreaMXTAB); ++t) {
            if (st.tab(t, TD::INIST) == 0 || st.tab(t, TD::IFFLD) == 0) continue;
            if (only_table != 0 && t != only_table) continue;
            std::vector<std::int32_t> records;
            for (std::int32_t r = JNOADR;;) {
                RQADAD(t, JALLNX, r);
                if (r == JNOADR) break;
                records.push_back(r);
            }
            for (std::int32_t f = 1; f <= st.area(kAreaMXFLD); ++f) {
                if (st.fld(f, FD::IDTBF) != t || st.fld(f, FD::KDFLD) != JRVAR) continue;
                for (std::int32_t r : records) {
                    float v = 0.0f;
                    RQXR1(JGET, t, r, f, v);
                    v += 1.0f;
                    RQXR1(JPUT, t, r, f, v);
                }
            }
            if (t == elm)
                for (std::size_t k = 0; k < records.size(); k += 7) RQRECD(t, records[k]);
        }
        ASSERT_GT(elm, 0);
        for (int k = 0; k < 400; ++k) {
            std::int32_t r = 0, ierr = 0;
            RQRECN(elm, r, ierr);
            ASSERT_EQ(ierr, 0);
        }
    }
    std::string journal() const { return journal::journal_path(base_); }
    // Whether a journal holds the work since the last commit point (a commit point
    // empties it, clearing its magic word; the close removes it).
    bool hot_journal() const {
        if (!std::filesystem::exists(journal())) return false;
        std::ifstream in(journal(), std::ios::binary);
        char magic[8] = {};
        in.read(magic, 8);
        return std::any_of(std::begin(magic), std::end(magic), [](char c) { return c != 0; });
    }

    // What the work area gives of the file: the directory's space counters, each
    // table's records in chain order word for word, and the lengths of the released
    // blocks in the order of the free list.
    std::vector<std::int32_t> contents() {
        auto& st = rq_common();
        std::vector<std::int32_t> out;
        for (const std::int32_t k : {kAreaSZDIR, kAreaIADEL, kAreaSDDIR, kAreaNDDIR, kAreaMXDEL}) out.push_back(st.area(k));
        for (std::int32_t t = 1; t <= st.area(kAreaMXTAB); ++t) {
            if (st.tab(t, RqTableDescriptor::INIST) == 0) continue;
            out.push_back(t);
            out.push_back(st.rca(t, RqRecordControl::NOREC));
            for (std::int32_t r = JNOADR;;) {
                RQADAD(t, JALLNX, r);
                if (r == JNOADR) break;
                const std::int32_t e = word_of(r);
                const std::int32_t len = st.w(e + 4);
                for (std::int32_t k = 0; k < len; ++k) out.push_back(st.w(std::int64_t{e} + k));
            }
        }
        for (const std::int32_t len : released_block_lengths()) out.push_back(len);
        return out;
    }
    // Every other record of the element table, taken out at once.
    void delete_every_other() {
        std::vector<std::int32_t> doomed;
        bool take = true;
        for (std::int32_t r = JNOADR;;) {
            RQADAD(layout_.elm, JALLNX, r);
            if (r == JNOADR) break;
            if (take) doomed.push_back(r);
            take = !take;
        }
        delete_records(layout_.elm, doomed);
    }

    std::string base_;
    storage_test::PopulatedLayout layout_;
    Bytes committed_;
};

}  // namespace

// A unit of work undone within the program (a run that fails): the file is the one of
// the last commit point again, byte for byte, the work area gives what that file holds
// (its directory's counters, records and free list, whatever was in frames or had
// reached the file), no journal is left to undo it again, and work done after it
// commits and opens again as the same work done on the file of that commit point.
TEST_F(RollbackJournal, AWorkUndoneWithinTheProgramLeavesTheLastCommitPointInTheFileAndTheWorkArea) {
    struct Case {
        const char* what;
        std::int32_t frames;
        void (*work)(RollbackJournal&);
    };
    const Case cases[] = {
        {"changes held in the work area", 64, [](RollbackJournal& t) { t.change_records(); }},
        {"pages overwritten and added", 5, [](RollbackJournal& t) { t.change_records(); }},
        {"records deleted at once, their writes held in an overwrite batch", 5,
         [](RollbackJournal& t) {
             OverwriteBatch overwrites;
             t.delete_every_other();
             t.change_records(t.layout_.res);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(path("base.MOD"), path("saved.MOD"), std::filesystem::copy_options::overwrite_existing);
        // The reference: the work after the same commit point, committed and opened again.
        reopen(c.frames);
        ASSERT_EQ(commit_databases(), 0);
        c.work(*this);
        c.work(*this);
        ASSERT_EQ(commit_databases(), 0);
        std::int32_t ierr = 0;
        RQDBFS(0, 0, ierr);
        reopen();
        const std::vector<std::int32_t> reference = contents();
        RQDBFS(0, 0, ierr);
        std::filesystem::copy_file(path("saved.MOD"), path("base.MOD"), std::filesystem::copy_options::overwrite_existing);

        reopen(c.frames);
        ASSERT_EQ(commit_databases(), 0);
        const Bytes at_commit = file_bytes("base.MOD");
        const std::vector<std::int32_t> before = contents();
        c.work(*this);
        EXPECT_NE(contents(), before);
        ASSERT_EQ(roll_back_databases(), 0);
        EXPECT_FALSE(hot_journal());
        EXPECT_EQ(file_bytes("base.MOD"), at_commit);
        EXPECT_EQ(contents(), before);
        c.work(*this);
        c.work(*this);
        ASSERT_EQ(commit_databases(), 0);
        RQDBFS(0, 0, ierr);
        ASSERT_EQ(ierr, 0);
        lines_.clear();
        reopen();
        EXPECT_FALSE(said("was not closed;"));
        EXPECT_EQ(contents(), reference);
        RQDBFS(0, 0, ierr);
        std::filesystem::copy_file(path("saved.MOD"), path("base.MOD"), std::filesystem::copy_options::overwrite_existing);
    }
}

// A work area that does not hold the directories of the last commit point alone (one
// opened since), or a file whose last commit point failed (the work since includes a
// completed command's), is not rolled back within the program: nothing changes, and
// the work commits as it would have.
TEST_F(RollbackJournal, AWorkThatCannotBeUndoneWithinTheProgramIsLeftAsItIs) {
    reopen(5);
    ASSERT_EQ(commit_databases(), 0);
    change_records();
    std::string title = "opened since";
    title.resize(80, ' ');
    std::int32_t mxtab = 4, mxfld = 8, ms = 4096 * 8, ierr = 0;
    RQDIRO(kWalkUnit, 2, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    ASSERT_EQ(ierr, 0);
    RQDIRM(kWalkUnit, 1, ierr);
    const std::vector<std::int32_t> changed = contents();
    const FaultCounts before = fault_counts();
    EXPECT_EQ(roll_back_databases(), kRollBackRefused);
    EXPECT_EQ(contents(), changed);
    EXPECT_EQ(fault_counts().page_writes, before.page_writes);
    EXPECT_EQ(fault_counts().syncs, before.syncs);
    EXPECT_TRUE(hot_journal());
    ASSERT_EQ(commit_databases(), 0);
    EXPECT_FALSE(hot_journal());
}

// A power loss at any sync of a unit of work undone within the program, and of the work
// after it, leaves the file of the last commit point or of the one in progress.
TEST_F(RollbackJournal, APowerLossInAWorkUndoneWithinTheProgramLeavesTheFileOfACommitPoint) {
    storage_test::PowerLossRecord record(base_, path("power_loss_undo"), 11, 12);
    record.commit_before();
    reopen(5);
    ASSERT_EQ(commit_databases(), 0);
    change_records();
    {
        OverwriteBatch overwrites;
        delete_every_other();
    }
    ASSERT_EQ(roll_back_databases(), 0);
    change_records(layout_.res);
    ASSERT_EQ(commit_databases(), 0);
    change_records();
    ASSERT_EQ(roll_back_databases(), 0);
    std::int32_t e = 0;
    RQDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    record.finish();
    EXPECT_FALSE(std::filesystem::exists(journal()));
    EXPECT_GT(record.outcomes().size(), 3 * static_cast<std::size_t>(record.boundaries()));
    const std::vector<std::string> faults = record.faults();
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << record.outcomes().size() << " states:\n"
                                << storage_test::PowerLossRecord::first_lines(faults);
}

// However the program ends between two commit points, the next opening gives the
// file of the last commit back, byte for byte, and says so once.
TEST_F(RollbackJournal, AnEndBetweenCommitPointsLeavesTheFileOfTheLastOne) {
    struct Case {
        const char* what;
        std::int32_t frames;       // few frames: changed pages reach the file
        bool change;
        void (*end)();
    };
    const Case cases[] = {
        {"changes in the work area only, then a stop", 64, true, [] { abandon_databases(); }},
        {"pages overwritten and added, then a stop", 5, true, [] { abandon_databases(); }},
        {"pages overwritten and added, then a kernel started afresh", 5, true,
         [] { RQINIT(4, 4, 4, 8, 3, 6, 6, 4096 * 16); }},
        {"only the opening itself, then a stop", 5, false, [] { abandon_databases(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(path("base.MOD"), path("saved.MOD"), std::filesystem::copy_options::overwrite_existing);
        reopen(c.frames);
        if (c.change) change_records();
        c.end();
        EXPECT_FALSE(recfile::is_open(kWalkUnit));
        ASSERT_TRUE(std::filesystem::exists(journal()));
        if (c.frames == 5 && c.change) {
            // Data pages of the committed file were overwritten: more than the header
            // and the directory area are journalled.
            EXPECT_GT(std::filesystem::file_size(journal()), journal::kHeaderBytes + 2 * journal::kEntryBytes);
            EXPECT_GT(std::filesystem::file_size(base_), committed_.size());
        }
        lines_.clear();
        reopen();
        EXPECT_TRUE(said("base.MOD was not closed;"));
        EXPECT_TRUE(said("the model is as it was after the last completed command."));
        EXPECT_FALSE(said("NOT BEEN CLOSED"));  // the last commit was a close
        abandon_databases();
        const journal::Recovery r = journal::recover(base_);
        EXPECT_TRUE(r.applied);
        EXPECT_EQ(file_bytes("base.MOD"), committed_);
        EXPECT_FALSE(std::filesystem::exists(journal()));
        std::filesystem::copy_file(path("saved.MOD"), path("base.MOD"), std::filesystem::copy_options::overwrite_existing);
    }
}

// The journal keeps the command in progress when it was begun, and the start that
// undoes its changes names it, line by line; a command too long for the journal's
// room is cut and says so, and a journal that keeps none says what it always said.
TEST_F(RollbackJournal, TheStartAfterAnEndNamesTheCommandWhoseChangesItUndid) {
    const std::string long_command = "RUN FATIGUE-CHECK LONG '" + std::string(2000, 'x') + "'\n";
    struct Case {
        const char* what;
        std::string command;
        std::vector<std::string> lines;  // what the start says of it, in order
    };
    const Case cases[] = {
        {"a command of two lines",
         "ASSIGN WAVE-DIRECTION-PROBABILITY 10.0 0.25\n    COMMENT 'the second line'\n",
         {"the changes of the command in progress were undone;", "that command was:",
          "  ASSIGN WAVE-DIRECTION-PROBABILITY 10.0 0.25", "      COMMENT 'the second line'",
          "the model is as it was after the last completed command."}},
        {"a command longer than the journal keeps", long_command,
         {"that command was:", "  RUN FATIGUE-CHECK LONG 'xxx", "x ..."}},
        {"no command known", "", {"the changes of the command in progress were undone;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(path("base.MOD"), path("saved.MOD"), std::filesystem::copy_options::overwrite_existing);
        const std::string command = c.command;
        kernel_hooks().command_in_progress = [command] { return command; };
        reopen();
        change_records();
        abandon_databases();
        kernel_hooks().command_in_progress = nullptr;
        lines_.clear();
        reopen();
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            while (at < lines_.size() && lines_[at].find(line) == std::string::npos) ++at;
            EXPECT_LT(at, lines_.size()) << "not said in its place: " << line;
        }
        EXPECT_EQ(said("that command was:"), !c.command.empty());
        abandon_databases();
        std::filesystem::copy_file(path("saved.MOD"), path("base.MOD"), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(journal());
    }
}

// A commit point writes what changed since the last one and empties the journal: the
// changes survive the end of the program that follows it.
TEST_F(RollbackJournal, ACommitPointKeepsTheWorkOfTheCommandsBeforeIt) {
    reopen();
    change_records();
    ASSERT_EQ(commit_databases(), 0);
    EXPECT_FALSE(hot_journal());
    abandon_databases();
    lines_.clear();
    reopen();
    // Committed after the opening: the file counts as not closed, but nothing is undone.
    EXPECT_TRUE(said("has previously NOT BEEN CLOSED properly"));
    EXPECT_FALSE(said("was not closed;"));
    // The committed file holds every change: of 360 elements every seventh deleted,
    // four hundred added.
    std::int32_t records = 0;
    RQNREC(layout_.elm, records);
    EXPECT_EQ(records, 360 - (360 + 6) / 7 + 400);
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

// A command that changed nothing reaches its commit point without a write, a journal
// or a sync.
TEST_F(RollbackJournal, ACommitPointAfterNothingChangedWritesNothing) {
    reopen();
    ASSERT_EQ(commit_databases(), 0);
    const FaultCounts before = fault_counts();
    auto& st = rq_common();
    for (std::int32_t t = 1; t <= st.area(kAreaMXTAB); ++t) {
        if (st.tab(t, RqTableDescriptor::INIST) == 0) continue;
        std::int32_t n = 0;
        RQNREC(t, n);
        for (std::int32_t r = JNOADR;;) {
            RQADAD(t, JALLNX, r);
            if (r == JNOADR) break;
        }
    }
    ASSERT_EQ(commit_databases(), 0);
    const FaultCounts after = fault_counts();
    EXPECT_EQ(after.page_writes, before.page_writes);
    EXPECT_EQ(after.journal_writes, before.journal_writes);
    EXPECT_EQ(after.syncs, before.syncs);
    EXPECT_FALSE(hot_journal());
}

// A commit point looks for changes only in the directories that were current since
// the last one, and saves only the records of an area that changed: whatever the
// order of the switches between two directories of a file, every change reaches the
// file at the commit point, and a switch that changes nothing writes nothing.
TEST_F(RollbackJournal, EveryDirectoryChangedSinceTheLastCommitPointIsSaved) {
    init(64, 4);
    std::int32_t mxdir = 40, ierr = 0;
    RQDBFO(kWalkUnit, JNEW, path("two.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    std::int32_t tables[3] = {};
    for (std::int32_t d : {1, 2}) {
        std::string title = "directory " + std::to_string(d);
        title.resize(80, ' ');
        std::int32_t mxtab = 4, mxfld = 8, ms = 4096 * 64;
        RQDIRO(kWalkUnit, d, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
        RQTAB(tables[d], std::string("T") + std::to_string(d), JINIT, "records");
        std::int32_t f = 0, none = JNONE;
        RQFLD(f, std::string("T") + std::to_string(d) + ".V", JIVAR, none, JNONE, JNONE, JNONE, "a value");
    }
    ASSERT_EQ(commit_databases(), 0);
    const auto add = [&](std::int32_t d, int n) {
        for (int k = 0; k < n; ++k) {
            std::int32_t a = 0;
            RQRECN(tables[d], a, ierr);
            ASSERT_EQ(ierr, 0);
        }
    };
    const auto make_current = [&](std::int32_t d) {
        RQDIRM(kWalkUnit, d, ierr);
        ASSERT_EQ(ierr, 0);
    };
    // Directory 2 is current: changed, committed, changed again while it stays the
    // current one, committed.
    add(2, 3);
    ASSERT_EQ(commit_databases(), 0);
    add(2, 4);
    ASSERT_EQ(commit_databases(), 0);
    // Directory 2 changed, then left for directory 1, which changes too and is the
    // current one at the commit point.
    add(2, 6);
    make_current(1);
    add(1, 5);
    ASSERT_EQ(commit_databases(), 0);
    // Switches without a change: nothing written.
    const FaultCounts before = fault_counts();
    make_current(2);
    make_current(1);
    ASSERT_EQ(commit_databases(), 0);
    EXPECT_EQ(fault_counts().page_writes, before.page_writes);
    EXPECT_EQ(fault_counts().syncs, before.syncs);
    // The program ends without a close: the file of the last commit holds it all.
    abandon_databases();
    init(64, 4);
    RQDBFO(kWalkUnit, JOLD, path("two.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    for (const auto& [d, expected] : {std::pair{1, 5}, std::pair{2, 13}}) {
        std::string title(80, ' ');
        std::int32_t mxtab = 0, mxfld = 0, ms = 0;
        RQDIRO(kWalkUnit, d, JOLDRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
        std::int32_t records = 0;
        RQNREC(tables[d], records);
        EXPECT_EQ(records, expected) << "directory " << d;
    }
    RQDBFS(0, 0, ierr);
    EXPECT_EQ(ierr, 0);
}

// A new page takes a new record at the end of the file, which is written once, with
// the page, at the commit point (the work area holds every page here): the file grows
// without writing zeros first.
TEST_F(RollbackJournal, ANewPageIsWrittenToTheFileOnce) {
    reopen(512);
    ASSERT_EQ(commit_databases(), 0);
    const std::size_t before_bytes = file_bytes("base.MOD").size();
    const FaultCounts before = fault_counts();
    for (int k = 0; k < 3000; ++k) {
        std::int32_t r = 0, ierr = 0;
        RQRECN(layout_.elm, r, ierr);
        ASSERT_EQ(ierr, 0);
    }
    ASSERT_EQ(commit_databases(), 0);
    const std::int64_t grown = static_cast<std::int64_t>(file_bytes("base.MOD").size() - before_bytes) / kRecordBytes;
    const std::int64_t written = fault_counts().page_writes - before.page_writes;
    ASSERT_GE(grown, 10);
    // The new records, and of the committed ones at most the header, the area and the
    // pages of the table and its keys that the records were linked into.
    EXPECT_GE(written, grown);
    EXPECT_LE(written, grown + 8);
    abandon_databases();
    lines_.clear();
    reopen();
    std::int32_t records = 0;
    RQNREC(layout_.elm, records);
    EXPECT_EQ(records, 360 + 3000);
    EXPECT_FALSE(said("was not closed;"));
}

// A record of the committed file is journalled once, with its committed contents, and
// the journal is synced before the record is overwritten; a record beyond the
// committed end is written without a journal entry.
TEST_F(RollbackJournal, ACommittedRecordIsJournalledOnceBeforeItIsOverwritten) {
    reopen(64);
    ASSERT_EQ(commit_databases(), 0);
    const Bytes committed = file_bytes("base.MOD");
    const std::int32_t records = static_cast<std::int32_t>(committed.size() / kRecordBytes);
    std::vector<std::int32_t> page(4096, 7);
    const FaultCounts c0 = fault_counts();
    ASSERT_EQ(write_pages(kWalkUnit, 3, 1, page), 0);
    const FaultCounts c1 = fault_counts();
    // The header, the entry, the journal synced, then the count of the entries that
    // sync made lasting and its own sync (the folder was synced when the opening made
    // the journal), the record.
    EXPECT_EQ(c1.journal_writes - c0.journal_writes, 3);
    EXPECT_EQ(c1.syncs - c0.syncs, 2);
    EXPECT_EQ(c1.page_writes - c0.page_writes, 1);
    page[0] = 8;
    ASSERT_EQ(write_pages(kWalkUnit, 3, 1, page), 0);
    ASSERT_EQ(write_pages(kWalkUnit, records + 1, 1, page), 0);
    const FaultCounts c2 = fault_counts();
    EXPECT_EQ(c2.journal_writes, c1.journal_writes);
    EXPECT_EQ(c2.syncs, c1.syncs);
    EXPECT_EQ(c2.page_writes - c1.page_writes, 2);
    // A record written as the file holds it is neither journalled nor written.
    std::vector<std::int32_t> same(4096);
    ASSERT_EQ(read_page(kWalkUnit, 5, same), 0);
    ASSERT_EQ(write_pages(kWalkUnit, 5, 1, same), 0);
    EXPECT_EQ(fault_counts().page_writes, c2.page_writes);

    abandon_databases();
    std::ifstream in(journal(), std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    journal::ModelFile model;
    model.bytes = static_cast<std::int64_t>(file_bytes("base.MOD").size());
    model.record1.resize(kRecordBytes);
    const Bytes now = file_bytes("base.MOD");
    std::memcpy(model.record1.data(), now.data(), kRecordBytes);
    const journal::Reading r = journal::read_journal(
        [&](std::int64_t at, std::span<std::byte> out) {
            if (at + static_cast<std::int64_t>(out.size()) > static_cast<std::int64_t>(bytes.size())) return false;
            std::memcpy(out.data(), bytes.data() + at, out.size());
            return true;
        },
        static_cast<std::int64_t>(bytes.size()), model);
    ASSERT_EQ(r.verdict, journal::Verdict::kHot) << r.reason;
    ASSERT_EQ(r.records, std::vector<std::int64_t>{3});
    EXPECT_EQ(r.identity.committed_records, records);
    EXPECT_EQ(std::memcmp(bytes.data() + r.offsets[0], committed.data() + 2 * kRecordBytes, kRecordBytes), 0);
}

// A power loss at any sync of the work between commit points: the opening, two units
// of work of changed and new records with their commit points, one released without
// saving and the close. Each state the file and its journal can be left in recovers to
// the file of the last commit point complete before the sync, or of the one in
// progress; never a journal refused, never a completed commit point undone.
TEST_F(RollbackJournal, APowerLossAtAnySyncLeavesTheFileOfTheLastCommitPointOrOfTheOneInProgress) {
    storage_test::PowerLossRecord record(base_, path("power_loss"), 7, 12);
    record.commit_before();
    reopen();
    change_records();
    ASSERT_EQ(commit_databases(), 0);
    change_records(layout_.res);
    ASSERT_EQ(commit_databases(), 0);
    change_records();
    ASSERT_EQ(commit_databases(), 0);
    change_records(layout_.res);
    std::int32_t e = 0;
    RQDBFS(kWalkUnit, 3, e);  // released without saving: the work undone, then closed
    ASSERT_EQ(e, 0);
    record.finish();
    ASSERT_GE(record.commits().size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(journal()));
    EXPECT_GT(record.outcomes().size(), 3 * static_cast<std::size_t>(record.boundaries()));
    const std::vector<std::string> faults = record.faults();
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << record.outcomes().size() << " states:\n"
                                << storage_test::PowerLossRecord::first_lines(faults);
}

// A journal that cannot be used keeps the file from being opened, with a message; it
// stays in place and the file is not touched. A journal cut short in its last entry
// is used without that entry, one whose header never was complete is dropped.
TEST_F(RollbackJournal, JournalsThatCannotBeUsedAreRefusedAndLeftInPlace) {
    // A hot journal to damage: pages overwritten, then a stop.
    reopen();
    change_records();
    abandon_databases();
    const Bytes file = file_bytes("base.MOD");
    const Bytes hot = [&] {
        std::ifstream in(journal(), std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), {}};
    }();
    ASSERT_GT(hot.size(), journal::kHeaderBytes + 2 * journal::kEntryBytes);
    enum class Outcome { kRefused, kUsed, kDropped };
    struct Case {
        const char* what;
        void (*damage)(Bytes& journal, const std::string& model);
        Outcome outcome;
        const char* line;
    };
    const Case cases[] = {
        {"a file that is not a journal", [](Bytes& j, const std::string&) { j[0] = 'X'; }, Outcome::kRefused,
         "it is not a journal of a model file."},
        {"a damaged header", [](Bytes& j, const std::string&) { j[17] ^= 1; }, Outcome::kRefused,
         "its header is damaged."},
        {"a format not known", [](Bytes& j, const std::string&) { j[8] = 9; reseal(j); }, Outcome::kRefused,
         "its format 9 is not known."},
        {"the journal of another file", [](Bytes& j, const std::string&) { j[32] ^= 1; reseal(j); },
         Outcome::kRefused, "it was written for another model file."},
        {"an entry outside the committed file",
         [](Bytes& j, const std::string&) {
             const std::vector<std::byte> page(journal::kRecordBytes);
             const auto e = journal::entry_bytes(1000000, page, salt_of(j));
             std::memcpy(j.data() + journal::kPreambleBytes, e.data(), e.size());
         },
         Outcome::kRefused, "it names record 1000000, outside the file of the last commit."},
        {"a model file cut shorter than at its last commit",
         [](Bytes&, const std::string& model) { std::filesystem::resize_file(model, journal::kRecordBytes); },
         Outcome::kRefused, "the model file is shorter than at its last completed command."},
        {"a journal of the first format, without counts and command, as an earlier version left it",
         [](Bytes& j, const std::string&) {
             j[8] = 1;
             reseal(j);
             j.erase(j.begin() + journal::kHeaderBytes, j.begin() + journal::kPreambleBytes);
         },
         Outcome::kRefused, "it was written by an earlier version; it cannot be checked."},
        {"a last entry cut short", [](Bytes& j, const std::string&) { append_torn_entry(j, 9000, false); },
         Outcome::kUsed, "was not closed;"},
        {"a last entry whose checksum fails", [](Bytes& j, const std::string&) { append_torn_entry(j, 1 << 20, true); },
         Outcome::kUsed, "was not closed;"},
        {"a header cut short beside a model that was not closed", [](Bytes& j, const std::string&) { j.resize(30); },
         Outcome::kRefused, "it is shorter than its header: 30 of 64 bytes."},
        {"a header never written", [](Bytes& j, const std::string&) { std::fill(j.begin(), j.end(), 0); },
         Outcome::kDropped, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream(base_, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                         static_cast<std::streamsize>(file.size()));
        }
        Bytes j = hot;
        c.damage(j, base_);
        std::ofstream(journal(), std::ios::binary).write(reinterpret_cast<const char*>(j.data()),
                                                         static_cast<std::streamsize>(j.size()));
        const Bytes before = file_bytes("base.MOD");
        init(8, 4);
        lines_.clear();
        std::int32_t mxdir = 0, ierr = 0;
        RQDBFO(kWalkUnit, JOLD, base_, mxdir, ierr);
        if (c.outcome == Outcome::kRefused) {
            EXPECT_EQ(ierr, -20);
            EXPECT_FALSE(recfile::is_open(kWalkUnit));
            EXPECT_TRUE(said("is not opened: its journal")) << c.what;
            EXPECT_TRUE(said(c.line));
            EXPECT_TRUE(said("The journal is left in place."));
            EXPECT_EQ(file_bytes("base.MOD"), before);
            std::ifstream in(journal(), std::ios::binary);
            EXPECT_EQ((Bytes{std::istreambuf_iterator<char>(in), {}}), j);
            continue;
        }
        EXPECT_EQ(ierr, 0);
        // A journal used says what it undid; one with nothing to undo says that the
        // file is at its last commit point; neither warns that it may be incomplete.
        EXPECT_EQ(said("the changes of the command in progress were undone;"), c.outcome == Outcome::kUsed);
        EXPECT_TRUE(said("was not closed;"));
        EXPECT_FALSE(said("may be incorrect or incomplete"));
        std::int32_t e = 0;
        RQDBFS(0, 0, e);
        ASSERT_EQ(e, 0);
        if (c.outcome == Outcome::kUsed) {
            // Back at the committed file, but for the counts of this opening's close.
            const Bytes now = file_bytes("base.MOD");
            ASSERT_EQ(now.size(), committed_.size());
            EXPECT_TRUE(std::equal(now.begin() + kRecordBytes, now.end(), committed_.begin() + kRecordBytes));
        }
    }
}

// The journal keeps the count of the entries its last sync made lasting, so damage
// among them is told from an entry torn while it was appended after that sync. Each
// journal below is a sound one, from a program ended between two commit points after
// it had overwritten pages of the file, damaged as a disk, a copy or a tool may damage
// it: where the damage lies in the synced entries (or the journal is shorter than its
// header beside a model that was not closed), the opening is refused, saying why, and
// the model file and the journal stay byte for byte as they were; where only what
// followed the last sync is cut, the recovery gives the file of the last commit.
TEST_F(RollbackJournal, DamageAmongTheSyncedEntriesIsRefusedATornTailIsNot) {
    // Only the results change (and elements come): pages of the elements stay as
    // committed.
    reopen();
    change_records(layout_.res);
    abandon_databases();
    const Bytes crashed = file_bytes("base.MOD");
    const Bytes hot = [&] {
        std::ifstream in(journal(), std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), {}};
    }();
    // Every entry of the sound journal was synced before its record was overwritten,
    // and the count says so.
    journal::ModelFile model;
    model.bytes = static_cast<std::int64_t>(crashed.size());
    model.record1.assign(reinterpret_cast<const std::byte*>(crashed.data()),
                         reinterpret_cast<const std::byte*>(crashed.data()) + kRecordBytes);
    const journal::Reading sound = journal::read_journal(
        [&](std::int64_t at, std::span<std::byte> out) {
            if (at + static_cast<std::int64_t>(out.size()) > static_cast<std::int64_t>(hot.size())) return false;
            std::memcpy(out.data(), hot.data() + at, out.size());
            return true;
        },
        static_cast<std::int64_t>(hot.size()), model);
    ASSERT_EQ(sound.verdict, journal::Verdict::kHot) << sound.reason;
    const std::int64_t synced = sound.synced_entries;
    ASSERT_EQ(static_cast<std::int64_t>(hot.size()),
              static_cast<std::int64_t>(journal::kPreambleBytes) + synced * static_cast<std::int64_t>(journal::kEntryBytes));
    ASSERT_GE(synced, 4);
    EXPECT_FALSE(sound.torn_tail);
    // A record of the committed file that the journal does not hold: the work had not
    // reached it, so the model file still holds its committed contents.
    std::int64_t untouched = 0;
    for (std::int64_t r = 2; r <= sound.identity.committed_records && untouched == 0; ++r)
        if (std::find(sound.records.begin(), sound.records.end(), r) == sound.records.end()) untouched = r;
    ASSERT_GT(untouched, 0);
    const auto committed_entry = [&](std::int64_t r) {
        const std::span<const std::byte> page(reinterpret_cast<const std::byte*>(committed_.data()) + (r - 1) * kRecordBytes,
                                              static_cast<std::size_t>(kRecordBytes));
        const std::vector<std::byte> e = journal::entry_bytes(r, page, salt_of(hot));
        return Bytes(reinterpret_cast<const std::uint8_t*>(e.data()), reinterpret_cast<const std::uint8_t*>(e.data()) + e.size());
    };
    const std::size_t entry0 = journal::kPreambleBytes, entry = journal::kEntryBytes;
    const std::string n = std::to_string(synced);

    struct Case {
        std::string what;
        Bytes journal;
        std::string reason;  // the refusal's reason; empty: the journal is used
    };
    std::vector<Case> cases;
    {
        Bytes j = hot;
        j[entry0 + 2 * entry + 8 + 5000] ^= 0x20;
        cases.push_back({"a byte flipped in the third synced entry", j, "its entry 3 of the " + n + " it had synced is damaged."});
        j = hot;
        j[entry0 + (static_cast<std::size_t>(synced) - 1) * entry + 3] ^= 0x01;  // the record number's top byte
        cases.push_back({"a byte flipped in the last synced entry's record number", j,
                         "its entry " + n + " of the " + n + " it had synced is damaged."});
    }
    cases.push_back({"the journal cut inside its synced entries",
                     Bytes(hot.begin(), hot.begin() + static_cast<std::ptrdiff_t>(entry0 + (synced / 2) * entry + 9000)),
                     "it is cut short: it holds " + std::to_string(synced / 2) + " of the " + n + " entries it had synced."});
    {
        // The entry of the record appended after the last sync, whole or cut while it
        // was written.
        const Bytes appended = committed_entry(untouched);
        Bytes j = hot;
        j.insert(j.end(), appended.begin(), appended.end());
        cases.push_back({"an entry appended after the last sync", j, ""});
        j.resize(hot.size() + 7000);
        cases.push_back({"the journal cut inside the entry appended after its last sync", j, ""});
    }
    {
        Bytes j = hot;
        j[journal::kHeaderBytes + 9] ^= 0x04;
        cases.push_back({"the first count slot damaged", j, ""});
        j = hot;
        j[journal::kHeaderBytes + journal::kSlotBytes + 9] ^= 0x04;
        cases.push_back({"the second count slot damaged", j, ""});
        j[journal::kHeaderBytes + 9] ^= 0x04;
        cases.push_back({"both count slots damaged", j, "its count of synced entries is damaged."});
    }
    {
        // The same journal as an earlier version wrote it, without counts and command.
        // Nothing in it tells a journal cut at the end of an entry from a whole one,
        // so none is used, whole or damaged.
        Bytes first = hot;
        first[8] = 1;
        reseal(first);
        first.erase(first.begin() + journal::kHeaderBytes, first.begin() + journal::kPreambleBytes);
        const std::string earlier = "it was written by an earlier version; it cannot be checked.";
        cases.push_back({"a whole journal of the first format", first, earlier});
        const std::size_t first_entry = journal::kHeaderBytes, middle = static_cast<std::size_t>(synced) / 2;
        Bytes j = first;
        j[first_entry + middle * entry + 8 + 100] ^= 0x10;
        cases.push_back({"a byte flipped in the middle entry of a journal of the first format", j, earlier});
        j = first;
        j[first_entry + (static_cast<std::size_t>(synced) - 1) * entry + entry - 1] ^= 0x01;  // the last checksum
        cases.push_back({"the last entry's checksum failing in a journal of the first format", j, earlier});
        cases.push_back({"a journal of the first format cut in half",
                         Bytes(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(first.size() / 2)), earlier});
        cases.push_back({"a journal of the first format cut at the end of its entry " + std::to_string(middle),
                         Bytes(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(first_entry + middle * entry)),
                         earlier});
    }
    cases.push_back({"a journal of 0 bytes", Bytes{}, "it is shorter than its header: 0 of 64 bytes."});
    cases.push_back({"a journal of 17 bytes", Bytes(hot.begin(), hot.begin() + 17),
                     "it is shorter than its header: 17 of 64 bytes."});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(base_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(crashed.data()), static_cast<std::streamsize>(crashed.size()));
        std::ofstream(journal(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.journal.data()), static_cast<std::streamsize>(c.journal.size()));
        if (c.reason.empty()) {
            // The true recovery: the file of the last commit, byte for byte.
            const journal::Recovery r = journal::recover(base_);
            EXPECT_TRUE(r.applied) << r.reason;
            EXPECT_TRUE(file_bytes("base.MOD") == committed_);
            EXPECT_FALSE(std::filesystem::exists(journal()));
            continue;
        }
        init(8, 4);
        lines_.clear();
        std::int32_t mxdir = 0, ierr = 0;
        RQDBFO(kWalkUnit, JOLD, base_, mxdir, ierr);
        EXPECT_EQ(ierr, -20);
        EXPECT_FALSE(recfile::is_open(kWalkUnit));
        EXPECT_TRUE(said("is not opened: its journal"));
        EXPECT_TRUE(said(c.reason));
        EXPECT_TRUE(said("The journal is left in place."));
        EXPECT_TRUE(file_bytes("base.MOD") == crashed);
        std::ifstream in(journal(), std::ios::binary);
        EXPECT_TRUE((Bytes{std::istreambuf_iterator<char>(in), {}}) == c.journal);
    }
}

// The creation of a new file is one unit of work with its first commit point: cut
// before it, the next opening undoes the set-up (the file becomes empty) and refuses the
// file, saying plainly that its set-up did not complete; an opening after it says that
// the file is empty. The journal of a set-up names the file by its device and number,
// which a copy of the file does not keep: beside a copy still being set up it is that
// file's all the same (never "another model file"), and beside a file that was closed
// since it is stale and goes, the file untouched.
TEST_F(RollbackJournal, ANewFileCutBeforeItsFirstCommitPointIsNoModel) {
    init();
    create_database(21, "new.MOD");
    abandon_databases();
    ASSERT_TRUE(std::filesystem::exists(path("new.MOD-journal")));
    const Bytes cut = file_bytes("new.MOD"), journal_of_set_up = [&] {
        std::ifstream in(path("new.MOD-journal"), std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), {}};
    }();
    for (const bool copied : {false, true}) {
        SCOPED_TRACE(copied ? "the file made again under the name" : "the file itself");
        if (copied) {
            // Another file of the name (made while the first is there, so that it has
            // another number): the set-up's bytes, its journal beside them.
            std::ofstream(path("new.MOD.copy"), std::ios::binary)
                .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
            struct stat a{}, b{};
            ASSERT_EQ(::stat(path("new.MOD").c_str(), &a), 0);
            ASSERT_EQ(::stat(path("new.MOD.copy").c_str(), &b), 0);
            ASSERT_NE(a.st_ino, b.st_ino);
            std::filesystem::rename(path("new.MOD.copy"), path("new.MOD"));
            std::ofstream(path("new.MOD-journal"), std::ios::binary)
                .write(reinterpret_cast<const char*>(journal_of_set_up.data()),
                       static_cast<std::streamsize>(journal_of_set_up.size()));
        }
        init();
        lines_.clear();
        std::int32_t mxdir = 0, ierr = 0;
        RQDBFO(21, JOLD, path("new.MOD"), mxdir, ierr);
        EXPECT_EQ(ierr, -83);
        EXPECT_TRUE(said("holds no model:"));
        EXPECT_TRUE(said("the program ended while the model was being set up, before its set-up"));
        for (const char* wrong : {"another model file", "was not closed;", "empty or incomplete"}) EXPECT_FALSE(said(wrong)) << wrong;
        EXPECT_FALSE(recfile::is_open(21));
        EXPECT_EQ(std::filesystem::file_size(path("new.MOD")), 0u);
        EXPECT_FALSE(std::filesystem::exists(path("new.MOD-journal")));
        lines_.clear();
        RQDBFO(21, JOLD, path("new.MOD"), mxdir, ierr);
        EXPECT_EQ(ierr, -83);
        EXPECT_TRUE(said("it is empty, as a set-up that did not complete leaves it."));
        EXPECT_FALSE(said("empty or incomplete"));
    }
    // The set-up's journal beside a model of the name that was made and closed since.
    init();
    std::filesystem::remove(path("new.MOD"));
    create_database(21, "new.MOD");
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const Bytes closed = file_bytes("new.MOD");
    std::ofstream(path("new.MOD-journal"), std::ios::binary)
        .write(reinterpret_cast<const char*>(journal_of_set_up.data()), static_cast<std::streamsize>(journal_of_set_up.size()));
    const journal::Recovery r = journal::recover(path("new.MOD"));
    EXPECT_EQ(r.verdict, journal::Verdict::kStale) << r.reason;
    EXPECT_TRUE(file_bytes("new.MOD") == closed);
    EXPECT_FALSE(std::filesystem::exists(path("new.MOD-journal")));
}

// A close without saving undoes what reached the file since the last commit point.
TEST_F(RollbackJournal, ACloseWithoutSavingUndoesWhatReachedTheFile) {
    reopen();
    ASSERT_EQ(commit_databases(), 0);
    const Bytes opened = file_bytes("base.MOD");
    change_records();
    std::int32_t ierr = 0;
    RQDBFS(kWalkUnit, 3, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_FALSE(std::filesystem::exists(journal()));
    const Bytes now = file_bytes("base.MOD");
    ASSERT_EQ(now.size(), opened.size());
    EXPECT_TRUE(std::equal(now.begin() + kRecordBytes, now.end(), opened.begin() + kRecordBytes));
    EXPECT_EQ(le_word(now, 6), le_word(opened, 6) + 1);  // the close counted
}

// A new file made over an earlier one of that name: the earlier file's journal goes
// with it to its ".bak" copy.
TEST_F(RollbackJournal, AnEarlierFilesJournalGoesWithItsBackupCopy) {
    reopen();
    change_records();
    abandon_databases();
    std::ifstream in(journal(), std::ios::binary);
    const Bytes earlier{std::istreambuf_iterator<char>(in), {}};
    init();
    create_database(kWalkUnit, "base.MOD");
    std::int32_t e = 0;
    RQDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    EXPECT_FALSE(std::filesystem::exists(journal()));
    ASSERT_TRUE(std::filesystem::exists(base_ + ".bak-journal"));
    std::ifstream moved(base_ + ".bak-journal", std::ios::binary);
    EXPECT_EQ((Bytes{std::istreambuf_iterator<char>(moved), {}}), earlier);
    // The copy and its journal give the earlier file of the last commit again.
    const journal::Recovery r = journal::recover(base_ + ".bak");
    EXPECT_TRUE(r.applied) << r.reason;
    EXPECT_EQ(file_bytes("base.MOD.bak"), committed_);
}
