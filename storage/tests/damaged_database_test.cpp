// storage/tests/damaged_database_test.cpp
//
// Damaged model databases: words of the data pages of a populated file (record heads,
// links, table words, lengths, tails, the headers of variable fields, key-index
// blocks, the free list) set to extreme values, then the file opened and walked as the
// program does. Every case must end in a defined way: the walk completes, or the run
// stops with exit status 1 after a message, with the dump written and the database
// closed as it was at its last commit point. A damaged file is reported as a damaged file, never as a programming error.
// The inputs the kernel's fuzz harness once failed on are replayed here as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "storage/kernel/rollback_journal.hpp"
#include "storage/tests/database_walk.hpp"
#include "storage/tests/kernel_fixture.hpp"

using storage_test::KernelTest;

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

void poke(const std::string& path, std::int64_t word, std::int32_t value) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((word - 1) * 4);
    const std::uint32_t u = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
    f.write(bytes, 4);
}

class DamagedDatabase : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        base_ = path("base.MOD");
        layout_ = storage_test::build_populated_database(base_);
        base_bytes_ = file_bytes("base.MOD");
        ASSERT_GE(base_bytes_.size(), 6u * 16384);  // header, area and several data pages
        lines_.clear();
    }

    std::int32_t base_word(std::int64_t word) const { return le_word(base_bytes_, static_cast<std::size_t>(word)); }

    // Copies the populated file, applies the damage and walks it; checks that the end
    // is a defined one and answers it.
    storage_test::WalkResult walk_damaged(std::int64_t word, std::int32_t value, const std::string& what) {
        std::filesystem::copy_file(base_, path("case.MOD"), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path("rqdump.dmp"));
        poke(path("case.MOD"), word, value);
        const std::vector<std::uint8_t> damaged = file_bytes("case.MOD");
        lines_.clear();
        const storage_test::WalkResult r = storage_test::walk_database(path("case.MOD"));
        SCOPED_TRACE(what + " = " + std::to_string(value));
        if (r.stopped) {
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_TRUE(said("%RQ--------FATAL:"));
            std::string all;
            for (const auto& l : lines_) all += l + "\n";
            EXPECT_FALSE(said("PROGRAMMING ERROR")) << all;
            EXPECT_FALSE(said("INTERNAL RQ ERROR")) << all;
            // Damage in the file is said as damage: no dump of the work area.
            EXPECT_TRUE(said("The model file is damaged: nothing more is written to it, and")) << all;
            EXPECT_FALSE(std::filesystem::exists(path("rqdump.dmp")));
            // The wind-up saved nothing of the work area it could not trust: the file
            // kept its journal, and the recovery of its next opening gives it back as
            // it was before the walk, byte for byte.
            EXPECT_FALSE(storage::recfile::is_open(storage_test::kWalkUnit));
            const storage::journal::Recovery recovery = storage::journal::recover(path("case.MOD"));
            EXPECT_TRUE(recovery.verdict == storage::journal::Verdict::kNone || recovery.applied) << recovery.reason;
            EXPECT_TRUE(file_bytes("case.MOD") == damaged);
        }
        return r;
    }

    std::string base_;
    storage_test::PopulatedLayout layout_;
    std::vector<std::uint8_t> base_bytes_;
};

}  // namespace

TEST_F(DamagedDatabase, TheSoundFileWalksToTheEnd) {
    const storage_test::WalkResult r = storage_test::walk_database(base_);
    EXPECT_TRUE(r.opened);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.lost, 0);
    // 360 elements and 120 results, each chain walked both ways.
    EXPECT_EQ(r.records, 2 * (360 + 120) + 2 * static_cast<std::int64_t>(layout_.index_blocks.size()));
}

TEST_F(DamagedDatabase, RecordHeadsLinksLengthsAndTailsAtExtremeValues) {
    // Records at the start, the middle and the end of both chains.
    const auto& heads = layout_.record_heads;
    ASSERT_EQ(heads.size(), 480u);
    const std::size_t picks[] = {0, 1, 180, 359, 360, 420, 479};
    // Words of a record: head (its address), previous, next, table, length; the tail.
    const char* names[] = {"head", "previous link", "next link", "table", "length"};
    int stopped = 0, cases = 0;
    for (std::size_t k : picks) {
        const std::int64_t head = heads[k];
        const std::int32_t address = base_word(head);
        const std::int32_t length = base_word(head + 4);
        for (int j = 0; j <= 5; ++j) {
            const std::int64_t word = j < 5 ? head + j : head + length - 1;
            const std::string what = std::string("record ") + std::to_string(k) + " " + (j < 5 ? names[j] : "tail");
            for (std::int32_t v : {0, -1, kMin, kMax, address + 8, -address}) {
                if (v == base_word(word)) continue;
                stopped += walk_damaged(word, v, what).stopped ? 1 : 0;
                ++cases;
            }
        }
    }
    // Nearly every such word is checked: the damage is found, not read as data.
    EXPECT_GT(stopped, cases * 3 / 4);

    // A next link that leads back to an earlier record of the same table would close
    // the chain into a loop: it is found at the step.
    const storage_test::WalkResult loop = walk_damaged(heads[100] + 2, base_word(heads[50]), "next link into a loop");
    EXPECT_TRUE(loop.stopped);
    EXPECT_TRUE(said("DATABASE file is DAMAGED"));
}

TEST_F(DamagedDatabase, VariableFieldHeadersAtExtremeValues) {
    ASSERT_FALSE(layout_.variable_heads.empty());
    const char* names[] = {"capacity", "count in use", "offset"};
    for (std::int64_t head : layout_.variable_heads) {
        for (int j = 0; j < 3; ++j) {
            for (std::int32_t v : {0, -1, kMin, kMax, 100000}) {
                walk_damaged(head + j, v, std::string("variable field ") + names[j]);
            }
        }
    }
}

TEST_F(DamagedDatabase, KeyIndexBlocksAndTheFreeListAtExtremeValues) {
    ASSERT_FALSE(layout_.index_blocks.empty());
    ASSERT_NE(layout_.released_head, 0);
    // Blocks spread over the trees (roots, inner blocks and leaves of all three keys).
    const auto& blocks = layout_.index_blocks;
    for (std::size_t k = 0; k < blocks.size(); k += std::max<std::size_t>(1, blocks.size() / 12)) {
        const std::int64_t block = blocks[k];
        // The head, the length and the first entries of the block.
        for (std::int64_t j : {0, 4, 5, 6, 7}) {
            for (std::int32_t v : {0, -1, kMin, kMax, 8}) walk_damaged(block + j, v, "index block word " + std::to_string(j));
        }
    }
    for (std::int64_t j = 0; j < 5; ++j) {
        for (std::int32_t v : {0, -1, kMin, kMax, 16}) walk_damaged(layout_.released_head + j, v, "released block word " + std::to_string(j));
    }
}

TEST_F(DamagedDatabase, CountsAndChainEndsOfTheDirectoryAreaAtExtremeValues) {
    // The record-control words of both tables and the space words of the directory.
    auto& st = storage::rq_common();
    (void)st;
    const std::int64_t area = layout_.area;
    const std::int32_t mxtab = base_word(area), mxfld = base_word(area + 1);
    const std::int64_t rca = area + 1 + 29LL * mxtab - 1 + 31LL * mxfld + 21 - 1;  // record-control word 0 of table 0
    std::vector<std::pair<std::int64_t, std::string>> words = {
        {area + storage::kAreaSZDIR - 1, "SZDIR"}, {area + storage::kAreaIADEL - 1, "IADEL"},
        {area + storage::kAreaNDDIR - 1, "NDDIR"}, {area + storage::kAreaMXDEL - 1, "MXDEL"}};
    for (std::int32_t t : {layout_.elm, layout_.res}) {
        for (int j = 0; j < 10; ++j) words.emplace_back(rca + 10LL * t + j, "table " + std::to_string(t) + " control word " + std::to_string(j));
        // The table descriptor's record length, first field, variable-field count, key
        // count and first key.
        for (int j : {2, 3, 4, 5, 6}) words.emplace_back(area + 1 + 29LL * t + j, "table " + std::to_string(t) + " descriptor word " + std::to_string(j));
    }
    // Field descriptors: position, previous and next field, table, array and text
    // length, key table.
    for (std::int32_t f = 1; f <= std::min(mxfld, 8); ++f) {
        for (int j : {1, 2, 3, 4, 5, 6, 7})
            words.emplace_back(area + 29LL * mxtab - 1 + 31LL * f + j, "field " + std::to_string(f) + " descriptor word " + std::to_string(j));
    }
    for (const auto& [word, what] : words) {
        for (std::int32_t v : {0, -1, kMin, kMax}) walk_damaged(word, v, what);
    }
}

TEST_F(DamagedDatabase, FuzzFindingsEndInOrder) {
    // The inputs of the kernel's fuzz harness that once found a fault: lists of damages
    // (storage_test::apply_damages), each applied to the populated database of this
    // suite and to the smaller one of the harness (the one it was found on).
    const std::string small = path("small.MOD");
    const storage_test::PopulatedLayout small_layout =
        storage_test::build_populated_database(small, storage_test::kFuzzHarnessSize);
    const std::vector<std::uint8_t> small_bytes = file_bytes("small.MOD");
    struct Base {
        const char* name;
        const storage_test::PopulatedLayout& layout;
        const std::vector<std::uint8_t>& bytes;
    };
    const Base bases[] = {{"populated", layout_, base_bytes_}, {"harness", small_layout, small_bytes}};
    const std::filesystem::path folder = std::filesystem::path(TARVIK_SOURCE_DIR) / "storage/tests/data/damaged";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".bin") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> damages{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const Base& base : bases) {
            SCOPED_TRACE(entry.path().filename().string() + " on the " + base.name + " database");
            std::vector<std::uint8_t> file = base.bytes;
            const std::int32_t frames = storage_test::apply_damages(file, base.layout, damages.data(), damages.size());
            std::filesystem::remove(path("case.MOD-journal"));
            std::filesystem::remove(path("rqdump.dmp"));
            {
                std::ofstream out(path("case.MOD"), std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            }
            lines_.clear();
            const storage_test::WalkResult r = storage_test::walk_database(path("case.MOD"), frames);
            if (r.stopped) {
                std::string all;
                for (const auto& l : lines_) all += l + "\n";
                EXPECT_EQ(r.exit_code, 1);
                EXPECT_TRUE(said("%RQ--------FATAL:")) << all;
                EXPECT_FALSE(said("PROGRAMMING ERROR")) << all;
                EXPECT_FALSE(said("INTERNAL RQ ERROR")) << all;
                // A database failure leaves the file to the recovery of its next opening,
                // which gives it back as it was before the walk.
                EXPECT_FALSE(storage::recfile::is_open(storage_test::kWalkUnit));
                const storage::journal::Recovery recovery = storage::journal::recover(path("case.MOD"));
                EXPECT_TRUE(recovery.verdict == storage::journal::Verdict::kNone || recovery.applied) << recovery.reason;
                EXPECT_TRUE(file_bytes("case.MOD") == file);
            }
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

TEST_F(DamagedDatabase, APageThatCannotBeProvidedIsReportedAsSuch) {
    // A work area of three frames holds the directory and leaves one frame for pages:
    // the walk reads everything, but a key move while deleting a record needs a
    // second page and there is none. The run stops naming that cause, not a bad
    // address.
    std::filesystem::copy_file(base_, path("case.MOD"), std::filesystem::copy_options::overwrite_existing);
    storage_test::WalkResult r = storage_test::walk_database(path("case.MOD"), 3);
    EXPECT_TRUE(r.opened);
    EXPECT_GT(r.records, 0);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(said("%RQ--------FATAL: DATABASE FAILURE detected in"));
    EXPECT_TRUE(said("cannot be provided"));
    EXPECT_TRUE(said("Insufficient contiguous FREE PAGES in RQ COMMON block"));
    EXPECT_FALSE(said("is out of range"));
    EXPECT_FALSE(said("PROGRAMMING ERROR"));

    // A page whose record has gone from the file since it was opened: the read fails.
    lines_.clear();
    std::filesystem::copy_file(base_, path("short.MOD"), std::filesystem::copy_options::overwrite_existing);
    init(32);
    std::int32_t mxdir = 0, ierr = 0;
    RQDBFO(31, storage::JOLD, path("short.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    std::string title(80, ' ');
    std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
    RQDIRO(31, 1, storage::JOLDRW, 0, storage::JCOMON, title, mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    std::filesystem::resize_file(path("short.MOD"), 3 * 16384);
    expect_stop([&] {
        std::int32_t a = storage::JNOADR;
        for (int n = 0; n < 1000; ++n) RQADAD(layout_.res, storage::JALLNX, a);
    });
    EXPECT_TRUE(said("cannot be provided"));
    EXPECT_TRUE(said("Failed to READ from DATABASE file"));
    EXPECT_FALSE(said("PROGRAMMING ERROR"));
}
