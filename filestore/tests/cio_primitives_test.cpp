// Tests of the file primitives: open modes, names, transfers, rename and the
// byte-order flag.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "filestore/cio_primitives.hpp"
#include "filestore_test_support.hpp"

namespace {

using filestore_test::StoreTest;

class CioTest : public StoreTest {};

void write_bytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

TEST_F(CioTest, OpenModesFollowExistence) {
    const std::string existing = path("exists.dat");
    write_bytes(existing, std::string(24, 'x'));
    const std::string missing = path("missing.dat");
    struct Case {
        std::int64_t mode;
        std::string name;
        bool ok;
        int error;
    };
    // Mode 1 needs a new name, modes 2 and 6 an existing file, and mode 3 takes either. Mode 4 is
    // refused with EINVAL although the file exists.
    const Case cases[] = {
        {1, existing, false, EEXIST}, {1, path("new1.dat"), true, 0},
        {2, existing, true, 0},       {2, missing, false, ENOENT},
        {3, existing, true, 0},       {3, path("new3.dat"), true, 0},
        {6, existing, true, 0},       {6, missing, false, ENOENT},
        {4, existing, false, EINVAL},
    };
    for (const Case& c : cases) {
        // The start values differ from the expected results, so a pass shows that the call set
        // them; -5 is neither a descriptor nor the failure value -1.
        std::int64_t err = -1, fd = -5, size = -1;
        // The added blanks must be trimmed by the open, or the rows for the existing file would
        // miss it.
        CioOpen(c.mode, err, fd, size, c.name + "   ");
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + c.name);
        if (c.ok) {
            EXPECT_GE(fd, 0);
            EXPECT_EQ(err, 0);
            // Sizes are in 8-byte words: 24 bytes give 3. The mode 3 row also shows that opening
            // an existing file keeps its content.
            EXPECT_EQ(size, c.name == existing ? 3 : 0);
            std::int64_t result = -1;
            CioClose(fd, err, result);
            EXPECT_EQ(result, 0);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(err, c.error);
        }
    }
}

TEST_F(CioTest, ScratchFileLeavesNoName) {
    std::int64_t err = 0, fd = -1, size = 0;
    const std::string name = path("scratch.dat");
    CioOpen(5, err, fd, size, name);
    ASSERT_GE(fd, 0);
    // The name is gone while the descriptor stays usable, as the one-word write below shows.
    EXPECT_FALSE(std::filesystem::exists(name));
    std::int64_t word = 42, moved = 0;
    CioTransfer(fd, 1, 0, 1, &word, err, moved);
    EXPECT_EQ(moved, 1);
    std::int64_t result = 0;
    CioClose(fd, err, result);
}

TEST_F(CioTest, NameLengthLimitIs512) {
    // A relative name of 512 characters: directories keep each component short.
    std::string name = dir_.string();
    std::string rel;
    while (name.size() + rel.size() < 512 - 20) rel += "d123456789/";
    std::filesystem::create_directories(dir_ / rel);
    std::string full = name + "/" + rel;
    // Each component adds 11 characters and the loop stops at 492 to 502, so after the joining
    // slash 9 to 19 characters remain for the file name. This holds while the test folder's own
    // path is below 492 characters.
    full += std::string(512 - full.size(), 'f');
    ASSERT_EQ(full.size(), 512u);
    std::int64_t err = 0, fd = -1, size = 0;
    // With the blanks the argument has 518 characters, so the limit applies to the trimmed name.
    CioOpen(3, err, fd, size, full + "      ");
    EXPECT_GE(fd, 0);
    std::int64_t result = 0;
    CioClose(fd, err, result);
    CioOpen(3, err, fd, size, full + "g");
    EXPECT_EQ(fd, -1);
    // A name that is too long gives fd -1 with err 0, so a caller cannot rely on err alone.
    EXPECT_EQ(err, 0);
}

TEST_F(CioTest, DescriptorZeroIsValid) {
    // POSIX hands out the lowest free number, so closing 0 makes the next open return 0. The
    // duplicate lets standard input be put back at the end.
    const int saved = ::dup(0);
    ASSERT_GE(saved, 0);
    ::close(0);
    std::int64_t err = 0, fd = -1, size = 0;
    CioOpen(3, err, fd, size, path("zero.dat"));
    // Checks after the close must not return early: skipping the dup2 below would leave standard
    // input closed for later tests.
    EXPECT_EQ(fd, 0);
    std::int64_t words[2] = {7, 9}, moved = 0;
    CioTransfer(fd, 1, 0, 2, words, err, moved);
    EXPECT_EQ(moved, 2);
    std::int64_t back[2] = {};
    CioTransfer(fd, 2, 0, 2, back, err, moved);
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(back[1], 9);
    std::int64_t result = 0;
    CioClose(fd, err, result);
    ::dup2(saved, 0);
    ::close(saved);
}

TEST_F(CioTest, TransfersCountWholeWordsAndStayRaw) {
    const std::string name = path("words.dat");
    write_bytes(name, std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b", 11));
    std::int64_t err = 0, fd = -1, size = 0;
    CioOpen(2, err, fd, size, name);
    ASSERT_GE(fd, 0);
    // The 11 bytes hold one whole word and 3 bytes over, so the size is 1.
    EXPECT_EQ(size, 1);
    // A read that ends inside a word counts the whole words only.
    unsigned char buf[16] = {};
    std::int64_t moved = -9;
    CioTransfer(fd, 2, 0, 2, buf, err, moved);
    EXPECT_EQ(moved, 1);
    // At and beyond the end: 0 words, no error; a count of 0 moves nothing.
    CioTransfer(fd, 2, 5, 1, buf, err, moved);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(err, 0);
    CioTransfer(fd, 2, 0, 0, buf, err, moved);
    EXPECT_EQ(moved, 0);
    // The byte-order flag is bookkeeping only: the bytes come as they lie on disk.
    CioSetSwap(fd, 1);
    EXPECT_EQ(CioGetSwap(fd), 1);
    CioTransfer(fd, 2, 0, 1, buf, err, moved);
    const unsigned char expected[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(buf, expected, 8), 0);
    std::int64_t result = 0;
    CioClose(fd, err, result);
    // A new open of the descriptor number starts native.
    CioOpen(2, err, fd, size, name);
    // The flag goes with the descriptor number, which the system normally reuses after a close, so
    // a flag left at 1 would show here.
    EXPECT_EQ(CioGetSwap(fd), 0);
    CioClose(fd, err, result);
}

TEST_F(CioTest, RenameStatuses) {
    std::int64_t err = 0, status = 9;
    const std::string a = path("a.dat"), b = path("b.dat");
    write_bytes(b, "keep");
    CioRename(path("none.dat"), b, err, status);
    // Status 1 reports a missing source, and the target is left alone.
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(std::filesystem::exists(b));
    write_bytes(a, "new");
    CioRename(a, b, err, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(a));
    // Three bytes are the new content; the replaced target held four.
    EXPECT_EQ(std::filesystem::file_size(b), 3u);
    CioRename(std::string(513, 'x'), b, err, status);
    EXPECT_EQ(status, -17);
    // A rename that the system refuses is a failure, never status 0.
    write_bytes(a, "again");
    CioRename(a, path("no_such_dir/c.dat"), err, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(err, ENOENT);
    EXPECT_TRUE(std::filesystem::exists(a));
}

}  // namespace
