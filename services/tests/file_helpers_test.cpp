// services/tests/file_helpers_test.cpp
//
// File names, opens by mode with ".bak" copies, direct records, renames and the
// I/O error texts, on files in a fresh temporary folder.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/file_helpers.hpp"

namespace {

// Cuts trailing blanks and nothing else, so a NUL or filler character left in a field still shows
// up in the comparison. A field of blanks alone, or of no length, gives "".
std::string text_of(std::span<const char> text) {
    std::string s(text.data(), text.size());
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// Binary mode keeps the line ends as they are stored. A file that cannot be opened reads as "", so
// an expected "" does not by itself prove that the file exists.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the text is in the file before the code under test opens it.
void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FileNames, PartsAreJoinedWithoutTrailingBlanksAndNuls) {
    struct Case {
        const char* prefix;
        const char* name;
        const char* extension;
        std::size_t width;
        const char* expected;
    };
    // A blank prefix adds nothing, and the blanks behind "MODEL   " go before the extension is
    // joined on. Width 8 cuts the result: "/data/" takes six characters and leaves two for "MO".
    // Width 0 must be accepted and give an empty text.
    const Case cases[] = {
        {"C:\\DATA\\", "MODEL", ".MOD", 40, "C:\\DATA\\MODEL.MOD"},
        {"    ", "MODEL   ", ".MOD", 40, "MODEL.MOD"},
        {"/data/", "MODEL", ".MOD", 8, "/data/MO"},
        {"", "", ".MOD", 10, ".MOD"},
        {"abc", "", "", 0, ""},
    };
    for (const auto& c : cases) {
        // The '#' filler makes positions that ENVFLD leaves unwritten visible: text_of strips
        // blanks only, so the comparison also requires the rest of the field to be blanked.
        std::string field(c.width, '#');
        ENVFLD(c.prefix, c.name, c.extension, field);
        EXPECT_EQ(text_of(field), c.expected);
    }
    std::string field(20, '#');
    // The NULs are appended one by one because a string built from a plain literal would end at
    // its first NUL. The name passed on is five characters long.
    const std::string with_nuls = std::string("RUN") + '\0' + '\0';
    ENVFLD("", with_nuls, ".LIS", field);
    EXPECT_EQ(text_of(field), "RUN.LIS");
}

// Gives its tests an empty unit table and an empty folder of their own, so unit numbers and file
// names can be reused from test to test.
class FileHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        platform::close_all_units();
        // Process id plus test name keeps test processes running side by side out of each other's
        // folders.
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("tarvik_files_" + std::to_string(platform::process_id()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left a folder under the same name; old files there
        // would turn up as unexpected ".bak" copies.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The trailing "/" is needed because prefix, name and extension are joined with no
        // separator between them.
        prefix_ = dir_.string() + "/";
    }
    void TearDown() override {
        // Units are closed before their folder goes, so that no open unit still refers to a file
        // being deleted.
        platform::close_all_units();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::string prefix_;
    static constexpr std::int32_t kUnit = 41;
};

TEST_F(FileHelpers, RecordLengthIsTheWholeNumberAfterTheEqualsSign) {
    struct Case {
        const char* form;
        std::int32_t status;
        std::int32_t record_length;
        const char* form_text;
    };
    // Without "=" the record length stays 0 and that is no error. Once "=" is there, a positive
    // whole number must follow: 0, -5, 12x and an empty value are refused, and 12x is not read as
    // 12. "IEEE-UNFORMATTED" is reported back as plain UNFORMATTED.
    const Case cases[] = {
        {"UNFORMATTED=512", 0, 512, "UNFORMATTED"},
        {"UNFORMATTED=16384", 0, 16384, "UNFORMATTED"},
        {"IEEE-UNFORMATTED", 0, 0, "UNFORMATTED"},
        {"FORMATTED", 0, 0, "FORMATTED"},
        {"UNFORMATTED=0", platform::kIoKeywordValue, 0, ""},
        {"UNFORMATTED=-5", platform::kIoKeywordValue, 0, ""},
        {"UNFORMATTED=12x", platform::kIoKeywordValue, 0, ""},
        {"UNFORMATTED=", platform::kIoKeywordValue, 0, ""},
        {"BINARY", platform::kIoKeywordValue, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // Neither 0 nor a leftover of the previous case, so a successful open has to store its 0
        // itself.
        std::int32_t status = 77;
        FOPENX(kUnit, prefix_, "FORM", ".DAT", "UNKNOWN", c.form, status);
        EXPECT_EQ(status, c.status);
        platform::UnitInquiry inquiry;
        platform::inquire_unit(kUnit, inquiry);
        // A refused form must leave the unit closed, which is why the other inquiry fields are
        // compared only after a successful open.
        EXPECT_EQ(inquiry.opened, c.status == 0);
        if (c.status == 0) {
            EXPECT_EQ(inquiry.record_length, c.record_length);
            EXPECT_EQ(inquiry.form, c.form_text);
            EXPECT_EQ(inquiry.name, prefix_ + "FORM.DAT");
        }
        // Frees the unit for the next case; a unit still open would be refused with
        // kIoUnitAlreadyOpen before the form mattered.
        platform::close_unit(kUnit);
    }
}

// Modes are case-sensitive: "new" is not "NEW". As status keeps its 1234, a caller that sets it to
// 0 beforehand cannot tell this from a successful open.
TEST_F(FileHelpers, UnknownModeOpensNothingAndLeavesStatus) {
    std::int32_t status = 1234;
    FOPENX(kUnit, prefix_, "X", ".DAT", "new", "FORMATTED", status);
    EXPECT_EQ(status, 1234);
    EXPECT_FALSE(platform::unit_is_open(kUnit));
}

TEST_F(FileHelpers, NewKeepsTheReplacedFileAsBak) {
    const auto file = dir_ / "RESULT.LIS";
    write_file(file, "old contents\n");
    std::int32_t status = 1;
    FOPENX(kUnit, prefix_, "RESULT", ".LIS", "NEW", "FORMATTED", status);
    ASSERT_EQ(status, 0);
    platform::write_line(kUnit, "second");
    FCLOSE(kUnit, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(dir_ / "RESULT.LIS.bak"), "old contents\n");
    EXPECT_EQ(read_file(file), "second\n");

    FOPENF(kUnit, prefix_, "RESULT", ".LIS", "NEW", status);  // PRINT: a second .bak replaces the first
    ASSERT_EQ(status, 0);
    FCLOS2(kUnit, status);
    // Only one older generation is kept: "second" has taken the place of "old contents", which is
    // now gone.
    EXPECT_EQ(read_file(dir_ / "RESULT.LIS.bak"), "second\n");
    EXPECT_EQ(read_file(file), "");

    FOPENX(kUnit, prefix_, "FRESH", ".LIS", "PRINT", "FORMATTED", status);  // no older file: no error
    EXPECT_EQ(status, 0);
    FCLOS3(kUnit, status);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FRESH.LIS.bak"));
}

TEST_F(FileHelpers, RefusedNewOpenLeavesTheFileAndItsBakInPlace) {
    // A NEW open that the unit table refuses (unit open already, or the file open on
    // another unit) must not move the file to ".bak" first: the unit that has the
    // file open would go on writing into the ".bak" copy, and a second file of the
    // same name would be opened beside it.
    struct Case {
        const char* what;
        bool busy_unit;  // true: kUnit is open on another file; false: the file is open on kOther
        bool direct;     // FOPENS instead of FOPENX
        std::int32_t expected;
    };
    constexpr std::int32_t kOther = 42;
    const Case cases[] = {
        {"sequential, unit open", true, false, platform::kIoUnitAlreadyOpen},
        {"sequential, file open elsewhere", false, false, platform::kIoDuplicateFile},
        {"direct, unit open", true, true, platform::kIoUnitAlreadyOpen},
        {"direct, file open elsewhere", false, true, platform::kIoDuplicateFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case leaves a unit open, and that would decide the outcome of this one.
        platform::close_all_units();
        const auto file = dir_ / "RESULT.LIS";
        const auto bak = dir_ / "RESULT.LIS.bak";
        write_file(file, "current\n");
        write_file(bak, "older\n");
        std::int32_t status = 1;
        // Sets up one obstacle at a time. With kUnit busy on OTHER.LIS, RESULT.LIS itself is free;
        // otherwise kUnit is free and kOther holds RESULT.LIS. APPEND keeps "current" in the file,
        // so the later check can find "more" behind it.
        if (c.busy_unit) {
            FOPENX(kUnit, prefix_, "OTHER", ".LIS", "UNKNOWN", "FORMATTED", status);
        } else {
            FOPENX(kOther, prefix_, "RESULT", ".LIS", "APPEND", "FORMATTED", status);
        }
        ASSERT_EQ(status, 0);
        // Cleared so that the expected error can only come from the open under test.
        status = 0;
        if (c.direct) {
            FOPENS(kUnit, prefix_, "RESULT", ".LIS", "NEW", 16, "FORMATTED", status);
        } else {
            FOPENX(kUnit, prefix_, "RESULT", ".LIS", "NEW", "FORMATTED", status);
        }
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(read_file(file), "current\n");
        EXPECT_EQ(read_file(bak), "older\n");
        if (!c.busy_unit) {
            // The unit that has the file open still writes into it.
            platform::write_line(kOther, "more");
            FCLOSE(kOther, status);
            EXPECT_EQ(read_file(file), "current\nmore\n");
        }
    }
    // Once the file is free the NEW open makes its ".bak" copy as usual.
    platform::close_all_units();
    // The last case left RESULT.LIS with "current" and "more", so that is the text the ".bak" must
    // now hold in place of "older".
    std::int32_t status = 1;
    FOPENX(kUnit, prefix_, "RESULT", ".LIS", "NEW", "FORMATTED", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(dir_ / "RESULT.LIS.bak"), "current\nmore\n");
}

TEST_F(FileHelpers, ModesOfTheOpen) {
    const auto file = dir_ / "LOG.TXT";
    write_file(file, "one\n");
    std::int32_t status = 1;
    FOPENX(kUnit, prefix_, "LOG", ".TXT", "APPEND", "FORMATTED", status);
    ASSERT_EQ(status, 0);
    platform::write_line(kUnit, "two");
    FCLOSE(kUnit, status);
    EXPECT_EQ(read_file(file), "one\ntwo\n");

    // Neither APPEND nor OLD creates a missing file; both answer kIoFileNotFound.
    FOPENX(kUnit, prefix_, "MISSING", ".TXT", "APPEND", "FORMATTED", status);
    EXPECT_EQ(status, platform::kIoFileNotFound);
    FOPENX(kUnit, prefix_, "MISSING", ".TXT", "OLD", "FORMATTED", status);
    EXPECT_EQ(status, platform::kIoFileNotFound);

    FOPENO(kUnit, prefix_, "LOG", ".TXT", "OLD", "FORMATTED", status);  // READ: read-only
    ASSERT_EQ(status, 0);
    std::string line;
    EXPECT_EQ(platform::read_line(kUnit, line), 0);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(platform::write_line(kUnit, "three"), platform::kIoWriteReadOnly);
    FCLOSE(kUnit, status);

    // The prefix and name passed with SCRATCH are not used: the unit reports an empty name.
    FOPENX(kUnit, "ignored/", "NAME", ".TMP", "SCRATCH", "UNFORMATTED", status);
    EXPECT_EQ(status, 0);
    platform::UnitInquiry inquiry;
    platform::inquire_unit(kUnit, inquiry);
    EXPECT_EQ(inquiry.name, "");
    FCLOSE(kUnit, status);
}

// The four statuses of the sequential open and what each does with the file.
TEST_F(FileHelpers, SequentialOpenStatuses) {
    struct Case {
        const char* status;
        const char* before;     // the file's content before, nullptr: no file
        std::int32_t iostat;    // the answer of the open
        const char* after;      // the file's content after one line "new" was written
        const char* bak;        // the ".bak" copy, nullptr: none
    };
    // OPENSQ refuses "OLD" as a keyword error and leaves the file alone, whereas FOPENX knows that
    // mode. Only NEW makes a ".bak", and only when there was a file to keep.
    const Case cases[] = {
        {"NEW", "old\n", 0, "new\n", "old\n"},
        {"NEW", nullptr, 0, "new\n", nullptr},
        {"APPEND", "old\n", 0, "old\nnew\n", nullptr},
        {"APPEND", nullptr, platform::kIoFileNotFound, nullptr, nullptr},
        {"UNKNOWN", nullptr, 0, "new\n", nullptr},
        {"UNKNOWN", "old\nmore\n", 0, "new\n", nullptr},  // at its start: the write cuts it
        {"OLD", "old\n", platform::kIoKeywordValue, "old\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.before ? " on a file" : " without a file"));
        const auto file = dir_ / "OUT.VTF";
        // Both files go first, since a copy left by an earlier case would break the checks that
        // expect none.
        std::filesystem::remove(file);
        std::filesystem::remove(dir_ / "OUT.VTF.bak");
        if (c.before) write_file(file, c.before);
        std::int32_t iostat = -7;
        OPENSQ(kUnit, prefix_, "OUT", ".VTF", c.status, "FORMATTED", iostat);
        EXPECT_EQ(iostat, c.iostat);
        if (iostat == 0) {
            EXPECT_EQ(platform::write_line(kUnit, "new"), 0);
            FCLOSE(kUnit, iostat);
        }
        // A null expectation means that no file may exist: the refused APPEND must not leave an
        // empty one behind.
        if (c.after) EXPECT_EQ(read_file(file), c.after);
        else EXPECT_FALSE(std::filesystem::exists(file));
        if (c.bak) EXPECT_EQ(read_file(dir_ / "OUT.VTF.bak"), c.bak);
        else EXPECT_FALSE(std::filesystem::exists(dir_ / "OUT.VTF.bak"));
    }
    // A scratch file takes no name: nothing of it appears in the folder, before or
    // after it is closed, and what was written can be read back.
    std::int32_t iostat = -7;
    OPENSQ(kUnit, "", "tmp", ".vtf", "SCRATCH", "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    EXPECT_EQ(platform::write_line(kUnit, "line"), 0);
    EXPECT_FALSE(std::filesystem::exists("tmp.vtf"));
    // After the write the unit stands behind the line, so it must go back to the start before
    // reading.
    platform::rewind_unit(kUnit);
    std::string line;
    EXPECT_EQ(platform::read_line(kUnit, line), 0);
    EXPECT_EQ(line, "line");
    FCLOSE(kUnit, iostat);
    EXPECT_FALSE(std::filesystem::exists("tmp.vtf"));
}

TEST_F(FileHelpers, DirectRecordsInWords) {
    std::int32_t status = 1;
    FOPENS(kUnit, prefix_, "DIRECT", ".DAT", "NEW", 128, "UNFORMATTED", status);
    ASSERT_EQ(status, 0);
    platform::UnitInquiry inquiry;
    platform::inquire_unit(kUnit, inquiry);
    // The length is passed in words of four bytes for unformatted files: 128 words make 512 bytes.
    // The FORMATTED open further down takes the same 128 unconverted.
    EXPECT_EQ(inquiry.record_length, 512);
    EXPECT_EQ(inquiry.access, "DIRECT");

    std::vector<std::int32_t> words(128);
    // Runs from -7 to 374 with no value repeated, so shifted or swapped words and lost signs would
    // show.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::int32_t>(i * 3 - 7);
    FOPENW("W", kUnit, 1, words, 128, status);
    EXPECT_EQ(status, 0);
    FOPENW("W", kUnit, 2, words, 128, status);
    std::vector<std::int32_t> back(128, 0);
    FOPENW("R", kUnit, 2, back, 128, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(back, words);
    // Only records 1 and 2 were written, so record 3 lies past the end.
    FOPENW("R", kUnit, 3, back, 128, status);
    EXPECT_EQ(status, kRecordEndOfFile);
    FOPENW("X", kUnit, 1, back, 128, status);
    EXPECT_EQ(status, kUnknownOperation);
    FCLOSE(kUnit, status);
    // Two records of 512 bytes: the failed read of record 3 and the unknown operation "X" added
    // nothing.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "DIRECT.DAT"), 1024u);

    FOPENS(kUnit, prefix_, "DIRECT", ".DAT", "NEW", 128, "FORMATTED", status);
    ASSERT_EQ(status, 0);
    platform::inquire_unit(kUnit, inquiry);
    EXPECT_EQ(inquiry.record_length, 128);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "DIRECT.DAT.bak"), 1024u);
    FCLOSE(kUnit, status);

    FOPENS(kUnit, prefix_, "DIRECT", ".DAT", "SCRATCH", 16, "UNFORMATTED", status);
    EXPECT_EQ(status, 0);
    FCLOSE(kUnit, status);
    // Unlike FOPENX, which leaves status untouched for an unknown mode, FOPENS reports a keyword
    // error.
    FOPENS(kUnit, prefix_, "DIRECT", ".DAT", "MAYBE", 16, "UNFORMATTED", status);
    EXPECT_EQ(status, platform::kIoKeywordValue);
}

TEST_F(FileHelpers, RenameStatuses) {
    const auto from = dir_ / "A.TXT";
    const auto to = dir_ / "B.TXT";
    std::int32_t status = 0;
    FRENAM(from.string(), to.string(), status);
    EXPECT_EQ(status, kRenameSourceMissing);
    EXPECT_FALSE(std::filesystem::exists(to));

    write_file(from, "a");
    write_file(to, "b");
    // Trailing blanks are dropped from both names, and a target that exists is replaced: B.TXT
    // ends up with "a".
    FRENAM(from.string() + "   ", to.string() + "   ", status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(read_file(to), "a");

    // No file of this name exists, yet the answer is the length error and not
    // kRenameSourceMissing, so the length is what gets reported.
    FRENAM(std::string(256, 'x'), to.string(), status);
    EXPECT_EQ(status, kFileNameTooLong);
    // Any other failure, here a missing target folder, gives -1 and leaves the source in place.
    FRENAM(to.string(), (dir_ / "no_such_folder" / "C.TXT").string(), status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(std::filesystem::exists(to));
}

TEST(IoErrorTexts, RowsAndTheFallbackText) {
    std::array<char, 72> text{};
    // A known number is set right-aligned in six places, then a colon and its text: four blanks
    // and "29".
    FIOERR(29, text);
    EXPECT_EQ(text_of(text), "    29:FILE NOT FOUND");
    FIOERR(616, text);
    EXPECT_EQ(text_of(text), "   616:INVALID NUMBER IN INPUT");
    // 58 has no row, so the fallback text appears with the number again six wide. 1234567 needs
    // seven places and becomes six asterisks.
    FIOERR(58, text);
    EXPECT_EQ(text_of(text), "OPERATING SYSTEM MESSAGE NO.:     58");
    FIOERR(-1, text);
    EXPECT_EQ(text_of(text), "OPERATING SYSTEM MESSAGE NO.:     -1");
    FIOERR(1234567, text);
    EXPECT_EQ(text_of(text), "OPERATING SYSTEM MESSAGE NO.: ******");
    // The fallback text takes 29 characters and a blank follows, so 30 places leave no room for
    // the number.
    std::array<char, 30> short_text{};
    FIOERR(58, short_text);
    EXPECT_EQ(text_of(short_text), "OPERATING SYSTEM MESSAGE NO.:");
    // Ten places hold the seven of "    29:" and three letters of the text; the array is filled to
    // its end with no terminating NUL.
    std::array<char, 10> cut{};
    FIOERR(29, cut);
    EXPECT_EQ(std::string(cut.data(), cut.size()), "    29:FIL");
}

TEST(IoErrorTexts, EveryRecordIoErrorStatusHasItsRow) {
    struct Case {
        std::int32_t status;
        const char* text;
    };
    const Case cases[] = {
        {platform::kIoDuplicateFile, "DUPLICATE FILE SPECIFICATIONS"},
        {platform::kIoBackspaceError, "BACKSPACE ERROR"},
        {platform::kIoEndDuringRead, "END-OF-FILE DURING READ"},
        {platform::kIoRecordNumber, "RECORD NUMBER OUTSIDE RANGE"},
        {platform::kIoNotOpen, "OPEN OR DEFINE FILE REQUIRED"},
        {platform::kIoCloseError, "CLOSE ERROR"},
        {platform::kIoFileNotFound, "FILE NOT FOUND"},
        {platform::kIoOpenFailure, "OPEN FAILURE"},
        {platform::kIoMixedAccess, "MIXED FILE ACCESS MODE"},
        {platform::kIoInvalidUnit, "INVALID LOGICAL UNIT NUMBER"},
        {platform::kIoUnitAlreadyOpen, "UNIT ALREADY OPEN"},
        {platform::kIoNonExistentRecord, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
        {platform::kIoRecordLength, "INCONSISTENT RECORD LENGTH"},
        {platform::kIoWriteError, "ERROR DURING WRITE"},
        {platform::kIoReadError, "ERROR DURING READ"},
        {platform::kIoNoMemory, "INSUFFICIENT VIRTUAL MEMORY"},
        {platform::kIoFileName, "FILE NAME SPECIFICATION ERROR"},
        {platform::kIoKeywordValue, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
        {platform::kIoInconsistentOpen, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
        {platform::kIoWriteReadOnly, "WRITE TO READONLY FILE"},
        {platform::kIoRecordOverflow, "OUTPUT STATEMENT OVERFLOWS RECORD"},
        {platform::kIoTooMuchData, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
        {platform::kIoAccessDenied, "ACCESS NOT ALLOWED"},
        {platform::kIoFileExists, "FILE ALREADY EXISTS"},
        {platform::kIoTooManyFiles, "TOO MANY OPEN FILES"},
        {platform::kIoBadUnformatted, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
        {platform::kIoReadOnlyFile, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
        {platform::kIoNoSpace, "NO SPACE LEFT ON DEVICE"},
    };
    for (const auto& c : cases) {
        std::array<char, 72> text{};
        FIOERR(c.status, text);
        const std::string got = text_of(text);
        // Skips the six places of the number and the colon.
        EXPECT_EQ(got.substr(7), c.text) << c.status;
        // stoi passes over the leading blanks. For a status without a row it would throw, because
        // the fallback text begins with letters.
        EXPECT_EQ(std::stoi(got.substr(0, 6)), c.status);
    }
    // Operating-system failures map onto numbers of the table too.
    for (int error_number : {ENOENT, EACCES, EEXIST, EMFILE, ENOSPC, EROFS, EIO, EINVAL}) {
        const std::int32_t status = platform::io_status_from_errno(error_number, platform::kIoOpenFailure);
        std::array<char, 72> text{};
        FIOERR(status, text);
        // rfind from position 0 tests the beginning of the text only; npos means the row was found
        // and the fallback was not used.
        EXPECT_EQ(text_of(text).rfind("OPERATING SYSTEM", 0), std::string::npos) << error_number;
    }
}

}  // namespace
