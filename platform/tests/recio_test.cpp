// Tests of the record I/O layer: the unit table, each file kind, open statuses,
// end of file, positioning, inquiry and the re-binding of the standard units.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/recio/record_io.hpp"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The view carries its own length, so the copy has no terminator: "ABC" gives three bytes and ""
// gives an empty vector. The cast is written out because std::byte does not convert from char by
// itself.
std::vector<std::byte> bytes_of(std::string_view text) {
    std::vector<std::byte> out(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<std::byte>(text[i]);
    return out;
}

// Keeps the full length, zero bytes included, so a comparison also checks padding: an 8-byte
// record holding "abc" comes back as 8 characters, not 3.
std::string text_of(const std::vector<std::byte>& data) {
    std::string out(data.size(), '\0');
    for (std::size_t i = 0; i < data.size(); ++i) out[i] = static_cast<char>(data[i]);
    return out;
}

// Reads in binary mode so that line ends and record counts compare byte for byte. A file that
// cannot be opened gives an empty string, so a test that cares whether the file is there must ask
// fs::exists as well.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held before. The stream closes on return, so the content is on file by
// the time a test opens the same path as a unit.
void spit(const fs::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Gives each test an empty directory of its own and a unit table with no leftovers. The table
// outlives a single test, so a unit left open by a failed assertion would otherwise make a later
// open of that number fail.
class RecordIo : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart, and the counter keeps
        // the tests within one process apart. A directory left by an earlier process with the same
        // id is removed before use.
        static std::atomic<int> counter{0};
        dir_ = fs::path(testing::TempDir()) /
               ("recio_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        close_all_units();
    }
    void TearDown() override {
        // Units are closed first so that none still holds a file in the directory when it is
        // deleted.
        close_all_units();
        fs::remove_all(dir_);
    }
    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    // An empty name stays empty instead of turning into the path of the directory itself; tests
    // use that for scratch files and for opens without a name. Fields not set here keep the
    // defaults of OpenSpec, and tests change them before they call open_unit.
    OpenSpec spec(std::string_view name, FileStatus status, FileForm form = FileForm::kFormatted) const {
        OpenSpec s;
        s.name = name.empty() ? std::string() : path(name);
        s.status = status;
        s.form = form;
        return s;
    }

    // Stops at the first status other than kIoOk, so an error ends the list just as the end of the
    // file does. The unit is left having met its end, which the backspace tests must count as one
    // extra step.
    std::vector<std::string> read_all_lines(std::int32_t unit) {
        std::vector<std::string> lines;
        std::string line;
        while (read_line(unit, line) == kIoOk) lines.push_back(line);
        return lines;
    }

    // Set anew by SetUp for each test; path() and spec() build their file names under it.
    fs::path dir_;
};

// ---------------------------------------------------------------- open statuses

TEST_F(RecordIo, OpenStatusesFollowWhetherTheFileExists) {
    // The two "after" fields are checked once the unit is closed, so a refused open must also
    // leave the disk as it was.
    struct Case {
        const char* what;
        FileStatus status;
        FileAction action;
        bool exists_before;
        std::int32_t expected;
        bool exists_after;
        const char* content_after;  // nullptr: not checked
    };
    // UNKNOWN keeps an existing file and creates a missing one, while REPLACE leaves an empty file
    // either way. With read-only action nothing can be created: UNKNOWN then reports a missing
    // file as kIoFileNotFound, and NEW and REPLACE are refused outright, with "old\n" still in
    // place after the REPLACE.
    const Case cases[] = {
        {"OLD on a missing file", FileStatus::kOld, FileAction::kReadWrite, false, kIoFileNotFound, false, nullptr},
        {"OLD on an existing file", FileStatus::kOld, FileAction::kReadWrite, true, kIoOk, true, "old\n"},
        {"NEW on a missing file", FileStatus::kNew, FileAction::kReadWrite, false, kIoOk, true, ""},
        {"NEW on an existing file", FileStatus::kNew, FileAction::kReadWrite, true, kIoFileExists, true, "old\n"},
        {"UNKNOWN on a missing file", FileStatus::kUnknown, FileAction::kReadWrite, false, kIoOk, true, ""},
        {"UNKNOWN on an existing file", FileStatus::kUnknown, FileAction::kReadWrite, true, kIoOk, true, "old\n"},
        {"REPLACE on an existing file", FileStatus::kReplace, FileAction::kReadWrite, true, kIoOk, true, ""},
        {"REPLACE on a missing file", FileStatus::kReplace, FileAction::kReadWrite, false, kIoOk, true, ""},
        {"read-only OLD", FileStatus::kOld, FileAction::kRead, true, kIoOk, true, "old\n"},
        {"read-only UNKNOWN on a missing file", FileStatus::kUnknown, FileAction::kRead, false, kIoFileNotFound,
         false, nullptr},
        {"read-only NEW", FileStatus::kNew, FileAction::kRead, false, kIoInconsistentOpen, false, nullptr},
        {"read-only REPLACE", FileStatus::kReplace, FileAction::kRead, true, kIoInconsistentOpen, true, "old\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("f.txt");
        // Rows share one file name, so whatever the previous row left must go before this row sets
        // up its own start. Removing a missing file is not an error.
        fs::remove(file);
        if (c.exists_before) spit(file, "old\n");
        OpenSpec s = spec("f.txt", c.status);
        s.action = c.action;
        EXPECT_EQ(open_unit(20, s), c.expected);
        EXPECT_EQ(unit_is_open(20), c.expected == kIoOk);
        // Needs no check for a failed open, because closing a valid unit that is not open returns
        // kIoOk. Without it the next row would find unit 20 taken.
        close_unit(20);
        EXPECT_EQ(fs::exists(file), c.exists_after);
        if (c.content_after) {
            EXPECT_EQ(slurp(file), c.content_after);
        }
    }
}

TEST_F(RecordIo, OpenRefusesInconsistentRequests) {
    // A scratch file must have no name and other statuses need one; both mistakes give
    // kIoFileName. Since each open in this test is refused, unit 20 can be used again without a
    // close in between.
    OpenSpec named_scratch = spec("s.tmp", FileStatus::kScratch);
    EXPECT_EQ(open_unit(20, named_scratch), kIoFileName);
    EXPECT_EQ(open_unit(20, spec("", FileStatus::kUnknown)), kIoFileName);

    OpenSpec direct = spec("d.dat", FileStatus::kUnknown, FileForm::kUnformatted);
    direct.access = FileAccess::kDirect;
    // The record length has not been set yet, and direct access cannot place its records without
    // one.
    EXPECT_EQ(open_unit(20, direct), kIoRecordLength);
    direct.record_length = 8;
    // With the length now valid, the append position is the remaining conflict: direct access
    // picks records by number, not by a current position.
    direct.position = FilePosition::kAppend;
    EXPECT_EQ(open_unit(20, direct), kIoInconsistentOpen);

    EXPECT_EQ(open_unit(-1, spec("x", FileStatus::kUnknown)), kIoInvalidUnit);
    EXPECT_EQ(open_unit(kMaxUnit + 1, spec("x", FileStatus::kUnknown)), kIoInvalidUnit);
    // The directory does exist, so OLD alone does not rule it out. The test asks for some failure
    // without fixing which status it is.
    OpenSpec dir_as_file = spec("", FileStatus::kOld);
    dir_as_file.name = dir_.string();
    EXPECT_NE(open_unit(20, dir_as_file), kIoOk);
    EXPECT_FALSE(unit_is_open(20));
    // UNKNOWN may create a file, so this shows that the refusals above came before anything was
    // created.
    EXPECT_FALSE(fs::exists(path("d.dat")));
}

TEST_F(RecordIo, KeywordTextsMapToOpenSettings) {
    // Blanks after the keyword are ignored, as in a padded text field, but case counts: "SCRATCH
    // " is accepted and "old" is not. A text that is no keyword gives nullopt, not a default
    // setting.
    EXPECT_EQ(file_status_from_text("OLD"), FileStatus::kOld);
    EXPECT_EQ(file_status_from_text("SCRATCH   "), FileStatus::kScratch);
    EXPECT_EQ(file_status_from_text("REPLACE"), FileStatus::kReplace);
    EXPECT_EQ(file_status_from_text("old"), std::nullopt);
    EXPECT_EQ(file_access_from_text("DIRECT"), FileAccess::kDirect);
    EXPECT_EQ(file_form_from_text("UNFORMATTED"), FileForm::kUnformatted);
    EXPECT_EQ(file_form_from_text("BINARY"), std::nullopt);
}

TEST_F(RecordIo, ScratchFileHasNoNameAndVanishesAtClose) {
    // The record is read back through the same unit after a rewind, since a scratch file has no
    // name by which it could be opened again.
    ASSERT_EQ(open_unit(30, spec("", FileStatus::kScratch)), kIoOk);
    EXPECT_EQ(write_line(30, "scratch line"), kIoOk);
    ASSERT_EQ(rewind_unit(30), kIoOk);
    std::string line;
    EXPECT_EQ(read_line(30, line), kIoOk);
    EXPECT_EQ(line, "scratch line");
    UnitInquiry q;
    ASSERT_EQ(inquire_unit(30, q), kIoOk);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.name, "");
    // Keeping a scratch file is a contradiction, so the close reports an error, yet it still
    // closes the unit. A caller must not take that status to mean that the unit is still open.
    EXPECT_EQ(close_unit(30, CloseDisposition::kKeep), kIoInconsistentOpen);
    EXPECT_FALSE(unit_is_open(30));
}

// -------------------------------------------------------------- formatted files

TEST_F(RecordIo, FormattedWritesAreLinesAndReadsEndWithMinusOne) {
    // An empty record is a bare line end, and blanks at either end of a line survive both the
    // write and the read.
    ASSERT_EQ(open_unit(20, spec("lines.txt", FileStatus::kNew)), kIoOk);
    EXPECT_EQ(write_line(20, "first"), kIoOk);
    EXPECT_EQ(write_line(20, ""), kIoOk);
    EXPECT_EQ(write_line(20, "  third with trailing  "), kIoOk);
    ASSERT_EQ(close_unit(20), kIoOk);
    EXPECT_EQ(slurp(path("lines.txt")), "first\n\n  third with trailing  \n");

    ASSERT_EQ(open_unit(20, spec("lines.txt", FileStatus::kOld)), kIoOk);
    EXPECT_EQ(read_all_lines(20), (std::vector<std::string>{"first", "", "  third with trailing  "}));
    // The old text shows that a read at the end of the file clears the string instead of leaving
    // the previous record in it.
    std::string line = "junk";
    EXPECT_EQ(read_line(20, line), kIoEnd);
    EXPECT_EQ(line, "");
    EXPECT_EQ(read_line(20, line), kIoEnd);  // stays at the end
}

TEST_F(RecordIo, FormattedReadTakesCrLfAndALastLineWithoutLineEnd) {
    // The carriage return before a line feed belongs to the line end and is dropped. "last" is
    // returned with kIoOk although nothing ends it; the end is reported by the read after it.
    spit(path("dos.txt"), "one\r\ntwo\r\nlast");
    ASSERT_EQ(open_unit(20, spec("dos.txt", FileStatus::kOld)), kIoOk);
    EXPECT_EQ(read_all_lines(20), (std::vector<std::string>{"one", "two", "last"}));
}

TEST_F(RecordIo, WriteAfterRewindMakesTheRecordTheLastOne) {
    spit(path("seq.txt"), "a\nb\nc\n");
    ASSERT_EQ(open_unit(20, spec("seq.txt", FileStatus::kOld)), kIoOk);
    std::string line;
    ASSERT_EQ(read_line(20, line), kIoOk);
    // The position is after "a", so "B" takes the place of "b" and the write also drops "c". The
    // next read therefore meets the end of the file at once.
    EXPECT_EQ(write_line(20, "B"), kIoOk);
    EXPECT_EQ(read_line(20, line), kIoEnd);
    ASSERT_EQ(rewind_unit(20), kIoOk);
    EXPECT_EQ(read_all_lines(20), (std::vector<std::string>{"a", "B"}));
    // From the start of the file the same rule drops both remaining records, leaving a single
    // line.
    ASSERT_EQ(rewind_unit(20), kIoOk);
    EXPECT_EQ(write_line(20, "only"), kIoOk);
    close_unit(20);
    EXPECT_EQ(slurp(path("seq.txt")), "only\n");
}

TEST_F(RecordIo, AppendWritesAfterTheLastRecord) {
    spit(path("log.txt"), "earlier\n");
    OpenSpec s = spec("log.txt", FileStatus::kOld);
    s.position = FilePosition::kAppend;
    ASSERT_EQ(open_unit(20, s), kIoOk);
    EXPECT_EQ(write_line(20, "later"), kIoOk);
    close_unit(20);
    EXPECT_EQ(slurp(path("log.txt")), "earlier\nlater\n");

    // The append position does not soften OLD: a missing file is still an error and is not
    // created.
    OpenSpec missing = spec("none.txt", FileStatus::kOld);
    missing.position = FilePosition::kAppend;
    EXPECT_EQ(open_unit(20, missing), kIoFileNotFound);
}

// A last line without its line end is a record: a write at the end of the file after
// it starts a record of its own, whether the unit was opened to append or read there.
TEST_F(RecordIo, WriteAfterALastLineWithoutLineEndStartsANewRecord) {
    // In the row with one read the position is still before "y", so the write cuts it and leaves
    // "x\nZ\n". After two or three reads "y" stays and first gets its missing line end. For "x\r"
    // a line feed is added too, which turns the stray carriage return into part of a line end.
    const struct {
        const char* content;
        bool append;
        int reads;  // records read before the write (reading the whole file meets its end)
        const char* after;
    } cases[] = {
        {"x\ny", true, 0, "x\ny\nZ\n"},
        {"x\ny\n", true, 0, "x\ny\nZ\n"},
        {"", true, 0, "Z\n"},
        {"x\r", true, 0, "x\r\nZ\n"},
        {"x\ny", false, 2, "x\ny\nZ\n"},
        {"x\ny", false, 3, "x\ny\nZ\n"},
        {"x\ny", false, 1, "x\nZ\n"},
        {"x\ny\n", false, 3, "x\ny\nZ\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "content " << testing::PrintToString(std::string(c.content))
                                        << (c.append ? " append " : " read ") << c.reads);
        spit(path("last.txt"), c.content);
        OpenSpec s = spec("last.txt", FileStatus::kOld);
        if (c.append) s.position = FilePosition::kAppend;
        ASSERT_EQ(open_unit(20, s), kIoOk);
        std::string line;
        // The status is dropped on purpose: a third read of a two-record file returns kIoEnd, and
        // that state is what the row wants to write from.
        for (int k = 0; k < c.reads; ++k) (void)read_line(20, line);
        EXPECT_EQ(write_line(20, "Z"), kIoOk);
        // The second write shows that the missing line end is supplied once, before "Z", and that
        // no blank line appears between "Z" and "W".
        EXPECT_EQ(write_line(20, "W"), kIoOk);
        close_unit(20);
        EXPECT_EQ(slurp(path("last.txt")), std::string(c.after) + "W\n");
        // The layer's own reader sees the same records.
        ASSERT_EQ(open_unit(20, spec("last.txt", FileStatus::kOld)), kIoOk);
        const std::vector<std::string> records = read_all_lines(20);
        close_unit(20);
        // Must stop the test here, because with fewer than two records the index below would wrap
        // around to a huge value.
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[records.size() - 2], "Z");
        EXPECT_EQ(records.back(), "W");
    }
}

TEST_F(RecordIo, ReadOnlyUnitRefusesWrites) {
    spit(path("ro.txt"), "keep\n");
    OpenSpec s = spec("ro.txt", FileStatus::kOld);
    s.action = FileAction::kRead;
    ASSERT_EQ(open_unit(20, s), kIoOk);
    // The refused write must move nothing: the read that follows still gets the first record, and
    // the file is unchanged after the close.
    EXPECT_EQ(write_line(20, "x"), kIoWriteReadOnly);
    std::string line;
    EXPECT_EQ(read_line(20, line), kIoOk);
    EXPECT_EQ(line, "keep");
    close_unit(20);
    EXPECT_EQ(slurp(path("ro.txt")), "keep\n");
}

// ------------------------------------------------------------------ backspace

TEST_F(RecordIo, FormattedBackspaceStepsBackOneRecord) {
    spit(path("b.txt"), "r1\nr2\nr3");
    ASSERT_EQ(open_unit(20, spec("b.txt", FileStatus::kOld)), kIoOk);
    std::string line;
    EXPECT_EQ(backspace_unit(20), kIoOk);  // at the start: nothing moves
    // Two reads leave the position after "r2", so one step back makes "r2" the next record again.
    read_line(20, line);
    read_line(20, line);
    ASSERT_EQ(backspace_unit(20), kIoOk);
    ASSERT_EQ(read_line(20, line), kIoOk);
    EXPECT_EQ(line, "r2");
    ASSERT_EQ(read_line(20, line), kIoOk);
    EXPECT_EQ(line, "r3");  // the last line has no line end
    // The last read returned "r3" without meeting the end of the file, so a single step goes back
    // over the record itself, to its first character, although no line end marks where it stops.
    ASSERT_EQ(backspace_unit(20), kIoOk);
    ASSERT_EQ(read_line(20, line), kIoOk);
    EXPECT_EQ(line, "r3");
}

TEST_F(RecordIo, BackspaceAfterEndOfFileAllowsAppending) {
    spit(path("e.txt"), "a\nb\n");
    ASSERT_EQ(open_unit(20, spec("e.txt", FileStatus::kOld)), kIoOk);
    // Reading both records also meets the end of the file, and that counts as a position of its
    // own past the last record.
    EXPECT_EQ(read_all_lines(20).size(), 2u);
    std::string line;
    ASSERT_EQ(backspace_unit(20), kIoOk);   // steps back over the end only
    EXPECT_EQ(read_line(20, line), kIoEnd);
    // The read above met the end again, so getting before "b" takes two steps: one back over the
    // end, one over the record.
    ASSERT_EQ(backspace_unit(20), kIoOk);
    ASSERT_EQ(backspace_unit(20), kIoOk);   // now over the last record
    ASSERT_EQ(read_line(20, line), kIoOk);
    EXPECT_EQ(line, "b");
    EXPECT_EQ(read_line(20, line), kIoEnd);
    // Undoes the end that was just met and leaves the position after "b", so the write adds "c"
    // and cuts nothing.
    ASSERT_EQ(backspace_unit(20), kIoOk);
    EXPECT_EQ(write_line(20, "c"), kIoOk);
    close_unit(20);
    EXPECT_EQ(slurp(path("e.txt")), "a\nb\nc\n");
}

TEST_F(RecordIo, BackspaceAfterWriteRereadsTheWrittenRecord) {
    for (FileForm form : {FileForm::kFormatted, FileForm::kUnformatted}) {
        SCOPED_TRACE(form == FileForm::kFormatted ? "formatted" : "unformatted");
        // REPLACE lets the second pass start from an empty file although the first pass left its
        // own w.dat behind.
        ASSERT_EQ(open_unit(20, spec("w.dat", FileStatus::kReplace, form)), kIoOk);
        for (std::string_view r : {"one", "two", "three"}) {
            if (form == FileForm::kFormatted) {
                ASSERT_EQ(write_line(20, r), kIoOk);
            } else {
                ASSERT_EQ(write_record(20, bytes_of(r)), kIoOk);
            }
        }
        // Nothing has met the end here, so each step covers a whole record: from after "three" to
        // before "three", then to before "two".
        ASSERT_EQ(backspace_unit(20), kIoOk);
        ASSERT_EQ(backspace_unit(20), kIoOk);
        std::string got;
        if (form == FileForm::kFormatted) {
            ASSERT_EQ(read_line(20, got), kIoOk);
        } else {
            std::vector<std::byte> data;
            ASSERT_EQ(read_record(20, data), kIoOk);
            got = text_of(data);
        }
        EXPECT_EQ(got, "two");
        close_unit(20);
    }
}

// ----------------------------------------------------------- unformatted files

TEST_F(RecordIo, UnformattedRecordsAreFramedByLittleEndianCounts) {
    ASSERT_EQ(open_unit(21, spec("u.bin", FileStatus::kNew, FileForm::kUnformatted)), kIoOk);
    EXPECT_EQ(write_record(21, bytes_of("ABC")), kIoOk);
    EXPECT_EQ(write_record(21, {}), kIoOk);
    // A length of 300 is 0x12c and needs two bytes of the count, so the expected 2c 01 00 00 pins
    // down the byte order. A length below 256 would show merely where the low byte goes.
    std::vector<std::byte> big(300, std::byte{0x5a});
    EXPECT_EQ(write_record(21, big), kIoOk);
    ASSERT_EQ(close_unit(21), kIoOk);

    const std::string raw = slurp(path("u.bin"));
    // Lengths are given explicitly because the literals contain zero bytes, at which a plain
    // conversion would stop. "ABC" takes 4 + 3 + 4 = 11 bytes, and the empty record is just its
    // two zero counts, 8 bytes.
    const std::string expected_head = std::string("\x03\0\0\0ABC\x03\0\0\0", 11) + std::string(8, '\0') +
                                      std::string("\x2c\x01\0\0", 4);
    ASSERT_EQ(raw.size(), 11u + 8u + 4u + 300u + 4u);
    EXPECT_EQ(raw.substr(0, expected_head.size()), expected_head);
    EXPECT_EQ(raw.substr(raw.size() - 4), std::string("\x2c\x01\0\0", 4));

    ASSERT_EQ(open_unit(21, spec("u.bin", FileStatus::kOld, FileForm::kUnformatted)), kIoOk);
    std::vector<std::byte> data;
    ASSERT_EQ(read_record(21, data), kIoOk);
    EXPECT_EQ(text_of(data), "ABC");
    ASSERT_EQ(read_record(21, data), kIoOk);
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(read_record(21, data), kIoOk);
    EXPECT_EQ(data, big);
    EXPECT_EQ(read_record(21, data), kIoEnd);
    // The first step takes back the end just met and the second goes over the 300-byte record, so
    // that record is read again.
    ASSERT_EQ(backspace_unit(21), kIoOk);
    ASSERT_EQ(backspace_unit(21), kIoOk);
    ASSERT_EQ(read_record(21, data), kIoOk);
    EXPECT_EQ(data.size(), 300u);
}

TEST_F(RecordIo, UnformattedReadIntoItemsTakesTheFrontOfTheRecord) {
    ASSERT_EQ(open_unit(21, spec("i.bin", FileStatus::kNew, FileForm::kUnformatted)), kIoOk);
    const std::int32_t words[3] = {7, -2, 1 << 20};
    ASSERT_EQ(write_record(21, std::as_bytes(std::span(words))), kIoOk);
    ASSERT_EQ(write_record(21, bytes_of("xy")), kIoOk);
    ASSERT_EQ(rewind_unit(21), kIoOk);

    std::int32_t first[2] = {};
    std::size_t length = 0;
    // The two items take 8 of the record's 12 bytes. The length reports the whole record, not the
    // part copied, and the next read starts at the following record.
    ASSERT_EQ(read_record(21, std::as_writable_bytes(std::span(first)), &length), kIoOk);
    EXPECT_EQ(first[0], 7);
    EXPECT_EQ(first[1], -2);
    EXPECT_EQ(length, 12u);  // the rest of the record was skipped
    std::int32_t too_many[2] = {};
    // Asking for 8 bytes from a 2-byte record is an error, unlike asking for too few. The length
    // is set all the same, so a caller can see how long the record really was.
    EXPECT_EQ(read_record(21, std::as_writable_bytes(std::span(too_many)), &length), kIoTooMuchData);
    EXPECT_EQ(length, 2u);
}

TEST_F(RecordIo, DamagedUnformattedFilesGiveStructureErrors) {
    struct Case {
        const char* what;
        std::string content;
        std::int32_t expected;
    };
    // A file that stops inside a record gives kIoEndDuringRead wherever the cut falls, which keeps
    // it apart from the plain kIoEnd between records. Counts of 2 and 3 around two data bytes give
    // kIoBadUnformatted instead.
    const Case cases[] = {
        {"counts differ", std::string("\x02\0\0\0ab\x03\0\0\0", 10), kIoBadUnformatted},
        {"cut inside the data", std::string("\x08\0\0\0abc", 7), kIoEndDuringRead},
        {"cut inside the leading count", std::string("\x08\0", 2), kIoEndDuringRead},
        {"cut before the trailing count", std::string("\x02\0\0\0ab\x02", 7), kIoEndDuringRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spit(path("bad.bin"), c.content);
        ASSERT_EQ(open_unit(21, spec("bad.bin", FileStatus::kOld, FileForm::kUnformatted)), kIoOk);
        std::vector<std::byte> data;
        EXPECT_EQ(read_record(21, data), c.expected);
        close_unit(21);
    }
}

TEST_F(RecordIo, FramingHelpersAgreeWithTheUnitLayer) {
    std::vector<std::byte> buffer;
    // Builds the records in memory and saves them without the unit layer, so the reads below show
    // that both sides use the same framing.
    append_framed_record(buffer, bytes_of("hello"));
    append_framed_record(buffer, bytes_of(""));
    spit(path("f.bin"), std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));

    ASSERT_EQ(open_unit(22, spec("f.bin", FileStatus::kOld, FileForm::kUnformatted)), kIoOk);
    std::vector<std::byte> data;
    ASSERT_EQ(read_record(22, data), kIoOk);
    EXPECT_EQ(text_of(data), "hello");
    ASSERT_EQ(read_record(22, data), kIoOk);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(read_record(22, data), kIoEnd);
    close_unit(22);

    // The same bytes are now read through a plain stream. The unit has been closed, so the helpers
    // work without any entry in the unit table.
    std::FILE* f = std::fopen(path("f.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(read_framed_record(f, data), kIoOk);
    ASSERT_EQ(read_framed_record(f, data), kIoOk);
    // The file holds 13 bytes for "hello" and 8 for the empty record. Stepping back from offset 21
    // therefore lands on 13 and then on 0.
    EXPECT_EQ(backspace_framed_record(f), kIoOk);
    EXPECT_EQ(backspace_framed_record(f), kIoOk);
    EXPECT_EQ(std::ftell(f), 0L);
    EXPECT_EQ(backspace_framed_record(f), kIoOk);  // at the start: nothing moves
    std::fclose(f);
}

// ------------------------------------------------------------------- direct access

TEST_F(RecordIo, DirectAccessRecordsFollowTheRecordLength) {
    OpenSpec s = spec("d.bin", FileStatus::kNew, FileForm::kUnformatted);
    s.access = FileAccess::kDirect;
    s.record_length = 8;
    ASSERT_EQ(open_unit(23, s), kIoOk);
    const std::int32_t pair[2] = {11, 22};
    // Record n starts at byte (n - 1) * 8, so record 3 goes to offset 16. Writing it before record
    // 1 leaves record 2 as a gap that has not been written.
    ASSERT_EQ(write_direct(23, 3, std::as_bytes(std::span(pair))), kIoOk);
    ASSERT_EQ(write_direct(23, 1, bytes_of("abc")), kIoOk);  // short: padded with zero bytes

    std::int32_t back[2] = {};
    EXPECT_EQ(read_direct(23, 3, std::as_writable_bytes(std::span(back))), kIoOk);
    EXPECT_EQ(back[0], 11);
    EXPECT_EQ(back[1], 22);
    std::vector<std::byte> rec(8);
    EXPECT_EQ(read_direct(23, 1, rec), kIoOk);
    EXPECT_EQ(text_of(rec), std::string("abc\0\0\0\0\0", 8));

    // Record 2 lies inside the file but was not written through this open, whereas record 4 lies
    // past the last one; the two cases have different statuses. Record numbers start at 1, so 0
    // and negative numbers are refused.
    EXPECT_EQ(read_direct(23, 2, rec), kIoNonExistentRecord);
    EXPECT_EQ(read_direct(23, 4, rec), kIoEnd);
    EXPECT_EQ(read_direct(23, 0, rec), kIoRecordNumber);
    EXPECT_EQ(write_direct(23, -5, rec), kIoRecordNumber);
    std::vector<std::byte> nine(9);
    // Nine bytes do not fit a record of 8 in either direction, but a write reports an overflow and
    // a read reports that too much was asked for.
    EXPECT_EQ(write_direct(23, 2, nine), kIoRecordOverflow);
    EXPECT_EQ(read_direct(23, 1, nine), kIoTooMuchData);
    EXPECT_EQ(write_line(23, "x"), kIoMixedAccess);
    EXPECT_EQ(backspace_unit(23), kIoMixedAccess);
    EXPECT_EQ(write_direct_text(23, 1, "text"), kIoMixedAccess);
    ASSERT_EQ(close_unit(23), kIoOk);
    // Three records of 8 bytes: none of the refused calls above made the file longer.
    EXPECT_EQ(fs::file_size(path("d.bin")), 24u);

    // Reopened, the records that the file holds count as written.
    s.status = FileStatus::kOld;
    ASSERT_EQ(open_unit(23, s), kIoOk);
    // The same read was refused before the close. On a reopened file, lying within its 24 bytes is
    // enough for a record to be readable.
    EXPECT_EQ(read_direct(23, 2, rec), kIoOk);
    EXPECT_EQ(read_direct(23, 3, std::as_writable_bytes(std::span(back))), kIoOk);
    EXPECT_EQ(back[1], 22);
    EXPECT_EQ(read_direct(23, 4, rec), kIoEnd);
}

TEST_F(RecordIo, FormattedDirectRecordsArePaddedWithBlanks) {
    OpenSpec s = spec("d.txt", FileStatus::kNew, FileForm::kFormatted);
    s.access = FileAccess::kDirect;
    s.record_length = 6;
    ASSERT_EQ(open_unit(24, s), kIoOk);
    ASSERT_EQ(write_direct_text(24, 2, "abc"), kIoOk);
    ASSERT_EQ(write_direct_text(24, 1, "123456"), kIoOk);
    // Seven characters are refused, not cut to six, and no third record appears in the file.
    EXPECT_EQ(write_direct_text(24, 3, "1234567"), kIoRecordOverflow);
    std::string text;
    ASSERT_EQ(read_direct_text(24, 2, text), kIoOk);
    EXPECT_EQ(text, "abc   ");
    // Byte transfers are refused on a formatted unit even when there is nothing to transfer, so
    // the check does not depend on the size.
    EXPECT_EQ(read_direct(24, 1, std::span<std::byte>()), kIoMixedAccess);
    close_unit(24);
    // Records stand side by side without line ends, at 6 characters each. The blanks after "abc"
    // are part of the stored record, and read_direct_text returns them.
    EXPECT_EQ(slurp(path("d.txt")), "123456abc   ");
}

TEST_F(RecordIo, SequentialOperationsOnTheWrongFormAreRefused) {
    ASSERT_EQ(open_unit(20, spec("f.txt", FileStatus::kNew)), kIoOk);
    ASSERT_EQ(open_unit(21, spec("u.bin", FileStatus::kNew, FileForm::kUnformatted)), kIoOk);
    std::vector<std::byte> data;
    std::string line;
    // The form fixed at the open decides which calls are allowed: lines for formatted units,
    // framed records for unformatted ones. The last check adds that a sequential unit takes no
    // record numbers either.
    EXPECT_EQ(write_record(20, bytes_of("x")), kIoMixedAccess);
    EXPECT_EQ(read_record(20, data), kIoMixedAccess);
    EXPECT_EQ(write_line(21, "x"), kIoMixedAccess);
    EXPECT_EQ(read_line(21, line), kIoMixedAccess);
    EXPECT_EQ(read_direct(20, 1, data), kIoMixedAccess);
}

// ------------------------------------------------------------------- unit table

TEST_F(RecordIo, AnOpenUnitIsNeverReboundAndAFileHasOneUnit) {
    ASSERT_EQ(open_unit(20, spec("first.txt", FileStatus::kNew)), kIoOk);
    EXPECT_EQ(open_unit(20, spec("second.txt", FileStatus::kNew)), kIoUnitAlreadyOpen);
    // The refusal must come before NEW creates its file, or a failed open would leave an empty
    // second.txt behind.
    EXPECT_FALSE(fs::exists(path("second.txt")));
    EXPECT_EQ(write_line(20, "still first"), kIoOk);

    // The same file under another spelling of its name, and before anything is cut.
    OpenSpec again = spec("", FileStatus::kReplace);
    // The extra "." makes the text of the name differ while the file is the same, so comparing
    // names as text would miss the match.
    again.name = (dir_ / "." / "first.txt").string();
    EXPECT_EQ(open_unit(21, again), kIoDuplicateFile);
    EXPECT_FALSE(unit_is_open(21));
    close_unit(20);
    EXPECT_EQ(slurp(path("first.txt")), "still first\n");
}

TEST_F(RecordIo, OperationsOnUnitsThatAreNotOpenOrInvalid) {
    std::string line;
    std::vector<std::byte> data;
    // Unit 40 is a valid number with nothing open on it, while -3 is outside the range; the two
    // have separate statuses.
    EXPECT_EQ(read_line(40, line), kIoNotOpen);
    EXPECT_EQ(write_record(40, data), kIoNotOpen);
    EXPECT_EQ(rewind_unit(40), kIoNotOpen);
    EXPECT_EQ(write_line(-3, "x"), kIoInvalidUnit);
    // Closing a valid unit that is not open succeeds, so clean-up code may close without asking
    // first. An invalid number is still an error.
    EXPECT_EQ(close_unit(40), kIoOk);
    EXPECT_EQ(close_unit(-3), kIoInvalidUnit);
}

TEST_F(RecordIo, FindFreeUnitSkipsOpenUnits) {
    ASSERT_EQ(open_unit(10, spec("a", FileStatus::kNew)), kIoOk);
    ASSERT_EQ(open_unit(11, spec("b", FileStatus::kNew)), kIoOk);
    // Without arguments the search passes over lower numbers: unit 4 is free, as a check below
    // shows, and yet 12 is the answer.
    EXPECT_EQ(find_free_unit(), 12);
    // Both units of the range are taken, and -1 says so; a caller must test for it before using
    // the result as a unit.
    EXPECT_EQ(find_free_unit(10, 11), -1);
    EXPECT_EQ(find_free_unit(4, 7), 4);
    EXPECT_EQ(find_free_unit(5, 6), -1);  // the standard units count as open
}

TEST_F(RecordIo, CloseCanDeleteTheFile) {
    ASSERT_EQ(open_unit(20, spec("gone.txt", FileStatus::kNew)), kIoOk);
    // Gives the unit something to write, so the deletion is tried on a file that has been used and
    // not just created.
    write_line(20, "x");
    ASSERT_EQ(close_unit(20, CloseDisposition::kDelete), kIoOk);
    EXPECT_FALSE(fs::exists(path("gone.txt")));
    ASSERT_EQ(open_unit(20, spec("kept.txt", FileStatus::kNew)), kIoOk);
    ASSERT_EQ(close_unit(20, CloseDisposition::kKeep), kIoOk);
    EXPECT_TRUE(fs::exists(path("kept.txt")));
}

// -------------------------------------------------------------------- inquiry

TEST_F(RecordIo, InquireByUnitAndByName) {
    OpenSpec s = spec("q.bin", FileStatus::kNew, FileForm::kUnformatted);
    s.name += "      ";  // a blank-padded name field
    s.access = FileAccess::kDirect;
    s.record_length = 512;
    ASSERT_EQ(open_unit(25, s), kIoOk);

    // One result object serves every call below, so an inquiry must also overwrite what the
    // previous one left. The closed unit 26 shows it: its number and access text no longer carry
    // the values of unit 25.
    UnitInquiry q;
    ASSERT_EQ(inquire_unit(25, q), kIoOk);
    EXPECT_TRUE(q.exists);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.unit, 25);
    EXPECT_EQ(q.name, path("q.bin"));
    EXPECT_EQ(q.access, "DIRECT");
    EXPECT_EQ(q.form, "UNFORMATTED");
    EXPECT_EQ(q.action, "READWRITE");
    EXPECT_EQ(q.record_length, 512);

    ASSERT_EQ(inquire_file(path("q.bin") + "   ", q), kIoOk);
    EXPECT_EQ(q.unit, 25);
    ASSERT_EQ(inquire_file((dir_ / "." / "q.bin").string(), q), kIoOk);
    EXPECT_TRUE(q.exists);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.unit, 25);

    // For a valid unit number "exists" speaks of the unit and not of a file, so it is true with
    // nothing open. The number -1 and the empty texts stand for no connection.
    ASSERT_EQ(inquire_unit(26, q), kIoOk);
    EXPECT_TRUE(q.exists);
    EXPECT_FALSE(q.opened);
    EXPECT_EQ(q.unit, -1);
    EXPECT_EQ(q.access, "");

    spit(path("closed.txt"), "x\n");
    // For a name, "exists" means that the file is on disk, whether or not a unit holds it.
    ASSERT_EQ(inquire_file(path("closed.txt"), q), kIoOk);
    EXPECT_TRUE(q.exists);
    EXPECT_FALSE(q.opened);
    ASSERT_EQ(inquire_file(path("missing.txt"), q), kIoOk);
    EXPECT_FALSE(q.exists);
    EXPECT_FALSE(q.opened);

    EXPECT_EQ(inquire_unit(-1, q), kIoInvalidUnit);
    EXPECT_FALSE(q.exists);
    // Once the padding is taken off nothing is left, so a blank name is refused in the same way as
    // an open without a name.
    EXPECT_EQ(inquire_file("   ", q), kIoFileName);

    ASSERT_EQ(inquire_unit(kStandardOutputUnit, q), kIoOk);
    EXPECT_TRUE(q.opened);
    EXPECT_TRUE(q.standard_stream);
    EXPECT_EQ(q.form, "FORMATTED");
    EXPECT_EQ(q.action, "WRITE");
}

// ------------------------------------------------------------ standard units

TEST_F(RecordIo, UnitSixRebindsToAFileAndBackToStandardOutput) {
    // Each capture is ended by reading its text before the next one starts, since GoogleTest
    // allows one capture of a stream at a time.
    testing::internal::CaptureStdout();
    EXPECT_EQ(write_line(kStandardOutputUnit, "to the screen"), kIoOk);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to the screen\n");

    // Unit 6 counts as open from the start, but its standard binding may be replaced by a file.
    // Once it is bound to a file the usual rule holds, and the second open is refused.
    ASSERT_EQ(open_unit(kStandardOutputUnit, spec("run.MLG", FileStatus::kNew)), kIoOk);
    EXPECT_EQ(open_unit(kStandardOutputUnit, spec("other.MLG", FileStatus::kNew)), kIoUnitAlreadyOpen);
    UnitInquiry q;
    ASSERT_EQ(inquire_file(path("run.MLG"), q), kIoOk);
    EXPECT_EQ(q.unit, kStandardOutputUnit);
    EXPECT_FALSE(q.standard_stream);

    // The capture spans the write and the close, so it would also catch text that is held back and
    // sent to the screen late.
    testing::internal::CaptureStdout();
    EXPECT_EQ(write_line(kStandardOutputUnit, " logged"), kIoOk);
    ASSERT_EQ(close_unit(kStandardOutputUnit), kIoOk);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(slurp(path("run.MLG")), " logged\n");

    // Closing the file puts the standard stream back without another open, so a program can keep
    // writing to unit 6.
    ASSERT_TRUE(unit_is_open(kStandardOutputUnit));
    testing::internal::CaptureStdout();
    EXPECT_EQ(write_line(kStandardOutputUnit, "screen again"), kIoOk);
    EXPECT_EQ(close_unit(kStandardOutputUnit), kIoOk);  // on the stream: stays bound
    EXPECT_EQ(write_line(kStandardOutputUnit, "and still"), kIoOk);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "screen again\nand still\n");
    std::string line;
    EXPECT_EQ(read_line(kStandardOutputUnit, line), kIoNotForReading);
}

TEST_F(RecordIo, UnitFiveRebindsToAnInputFile) {
    spit(path("commands.txt"), "line one\nline two\n");
    OpenSpec s = spec("commands.txt", FileStatus::kOld);
    s.action = FileAction::kRead;
    // Checked before the file is opened, so it is the standard input binding itself that refuses
    // the write.
    EXPECT_EQ(write_line(kStandardInputUnit, "x"), kIoWriteReadOnly);
    ASSERT_EQ(open_unit(kStandardInputUnit, s), kIoOk);
    // Reads happen only while the file is bound, so the test never waits for input from a
    // terminal.
    EXPECT_EQ(read_all_lines(kStandardInputUnit), (std::vector<std::string>{"line one", "line two"}));
    ASSERT_EQ(close_unit(kStandardInputUnit), kIoOk);
    UnitInquiry q;
    ASSERT_EQ(inquire_unit(kStandardInputUnit, q), kIoOk);
    EXPECT_TRUE(q.standard_stream);
    EXPECT_EQ(q.action, "READ");
}

TEST_F(RecordIo, CloseAllUnitsClosesFilesAndRestoresStandardBindings) {
    ASSERT_EQ(open_unit(kStandardOutputUnit, spec("log.txt", FileStatus::kNew)), kIoOk);
    ASSERT_EQ(open_unit(30, spec("data.txt", FileStatus::kNew)), kIoOk);
    // The text need not be on disk yet; what is checked is that close_all_units has delivered it.
    write_line(30, "flushed at close");
    close_all_units();
    EXPECT_FALSE(unit_is_open(30));
    EXPECT_EQ(slurp(path("data.txt")), "flushed at close\n");
    UnitInquiry q;
    // The standard units are not left closed: unit 6 loses its log file and is back on its stream,
    // ready for the next test.
    inquire_unit(kStandardOutputUnit, q);
    EXPECT_TRUE(q.standard_stream);
}

}  // namespace
