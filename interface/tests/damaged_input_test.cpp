// interface/tests/damaged_input_test.cpp
//
// Damaged interface files through the readers and the copy into a direct-access
// file (interface/tests/interface_file_drive.hpp, the driver the fuzz harnesses use):
// a count, a length or a reference that the file cannot hold ends the read with the
// reader's damaged-file status before anything is sized by it, and the copy never
// writes more than the file can account for. The inputs the fuzz harnesses once
// failed on are replayed here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "interface/tests/interface_file_drive.hpp"

namespace {

class DamagedInput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) / ("tarvik_damaged_input_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    interface_test::DriveResult drive(const std::string& path, bool formatted) {
        return interface_test::drive_interface_file(path, formatted, (dir_ / "print.txt").string());
    }
    std::string printed() const {
        std::ifstream in(dir_ / "print.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(DamagedInput, CountsThatTheFileCannotHoldEndTheReadBeforeAnythingIsSized) {
    struct Case {
        const char* what;
        std::string cards;
        const char* reason;
    };
    const Case cases[] = {
        {"long record length", "HIERARCH  2.00000000E+09  1.00000000E+00  2.00000000E+00  3.00000000E+00\n",
         "Record length beyond what the file can hold"},
        {"node reference", "GCOORD    1.00000000E+09  0.00000000E+00  0.00000000E+00  0.00000000E+00\n",
         "Reference beyond what the file can hold"},
        {"declared table", "RVSTRESS -4.00000000E+00  1.20000000E+01  2.00000000E+09  3.00000000E+00\n",
         "Pointer table beyond what the file can hold"},
        // An end card with an unknown end code is handed on as a record of that length.
        {"end code", "IEND      2.00000000E+09  1.00000000E+00  0.00000000E+00  0.00000000E+00\n",
         "Record length beyond what the file can hold"},
    };
    for (const Case& c : cases) {
        const interface_test::DriveResult r = drive(write("case.BXF", c.cards), true);
        EXPECT_EQ(r.read_status, -7326) << c.what;
        EXPECT_LT(r.copy_status, 0) << c.what;
        EXPECT_NE(printed().find(c.reason), std::string::npos) << c.what;
        EXPECT_LT(r.output_words, 1 << 21) << c.what;
    }
}

TEST_F(DamagedInput, FuzzFindingsEndInOrder) {
    const std::filesystem::path folder = std::filesystem::path(TARVIK_SOURCE_DIR) / "interface/tests/data/fuzz";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".BXF" && ext != ".BXU") continue;
        const auto size = static_cast<std::int64_t>(std::filesystem::file_size(entry.path()));
        // The copy is made beside a copy of the input in the test's folder, never in
        // the source tree.
        const std::filesystem::path input = dir_ / entry.path().filename();
        std::filesystem::copy_file(entry.path(), input, std::filesystem::copy_options::overwrite_existing);
        const interface_test::DriveResult r = drive(input.string(), ext == ".BXF");
        EXPECT_LE(r.output_words, 200 * ((std::int64_t{1} << 20) + size / 8) + 64 * size) << entry.path();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
