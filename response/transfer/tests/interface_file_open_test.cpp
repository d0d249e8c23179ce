// response/transfer/tests/interface_file_open_test.cpp
//
// RSOPIF: a formatted file copied into a scratch file that is then the selected input
// and output; a direct-access file opened under a number no open file holds; and
// the refusals and failures, after each of which the sequential unit is closed, no
// file of the command stays open and the same file opens afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "femdb/md_access.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "femdb/tests/memory_md_store.hpp"
#include "platform/recio/record_io.hpp"
#include "response/stores/tests/stores_fixture.hpp"
#include "response/transfer/hydro_records.hpp"
#include "response/transfer/interface_file_open.hpp"

namespace {

constexpr std::int32_t kUnit = 14;  // the setting SCRATCH RIF of the fixture

// A store that refuses scratch files when asked to.
class RefusingStore : public femdb_test::MemoryMdStore {
public:
    bool refuse_scratch = false;
    void open(std::int64_t ifile, std::string_view name, std::string& status) override {
        if (refuse_scratch && status.starts_with("SCRATCH")) {
            flag() = -11;
            status = "ERROR";
            return;
        }
        MemoryMdStore::open(ifile, name, status);
    }
};

// One formatted card: the name and the values four to a line.
std::string card(std::string_view name, const std::vector<double>& values) {
    std::string out;
    char field[32];
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % 4 == 0) {
            if (i > 0) out += '\n';
            std::string head(name.substr(0, 8));
            head.resize(8, ' ');
            out += i == 0 ? head : std::string(8, ' ');
        }
        std::snprintf(field, sizeof field, "%16.8E", values[i]);
        out += field;
    }
    return out + '\n';
}

// A file of two references and the motions of body 1 at the first.
std::string small_file() {
    return card("IDENT", {1, 1, 0, 0}) + card("WDRESREF", {-4, 1, 10, 0}) +
           card("WDRESREF", {10, 1, 1, 2, 1, 1, 0, 2, 1, 0.2}) + card("WDRESREF", {10, 2, 1, 2, 1, 1, 0, 2, 2, 0.4}) +
           card("W1MOTION", {-4, 2, 10, 12}) +
           card("W1MOTION", {16, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) + card("IEND", {1, 0, 0, 0});
}

class InterfaceFileOpen : public stores_test::StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        femdb::reset_result_interface();
        femdb::bind_md_access(&store_);
        folder_ = std::filesystem::temp_directory_path() / ("rsopif_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        write("good.BXF", small_file());
        // Cut inside the motion record: a card of too few values.
        std::string damaged = small_file();
        damaged.erase(damaged.find("W1MOTION  1.6"));
        damaged += "W1MOTION  1.60000000E+01  1.0000000xE+00\n";
        write("damaged.BXF", damaged);
    }
    void TearDown() override {
        platform::close_all_units();
        femdb::bind_md_access(nullptr);
        femdb::reset_result_interface();
        std::filesystem::remove_all(folder_);
        StoresTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    std::int32_t open(std::string_view name, std::string_view form, std::int32_t& file) {
        std::int32_t status = 99;
        file = 0;
        RSOPIF(folder_.string() + "/", name, form, file, status);
        return status;
    }
    std::vector<float> motion() {
        response::HydroRecord rec;
        const std::int32_t refs[2] = {1, 1};
        if (rec.read("W1MOTION", refs) != 0) return {};
        std::vector<float> v;
        for (std::int32_t w = 1; w <= rec.size(); ++w) v.push_back(rec.real(w));
        return v;
    }
    RefusingStore store_;
    std::filesystem::path folder_;
};

TEST_F(InterfaceFileOpen, AFormattedFileIsCopiedIntoAScratchFileThatIsSelected) {
    std::int32_t file = 0;
    ASSERT_EQ(open("good", "BXF-FORMATTED", file), 0);
    EXPECT_EQ(file, 1);
    EXPECT_TRUE(store_.is_open(file));
    EXPECT_FALSE(platform::unit_is_open(kUnit));
    const std::vector<float> v = motion();
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[0], 16.0f);
    EXPECT_EQ(v[15], 12.0f);
}

TEST_F(InterfaceFileOpen, ADirectAccessFileTakesTheFirstNumberNoOpenFileHolds) {
    // A direct-access file written under number 5 and closed (saved to disk).
    {
        std::string st = "NEW";
        store_.open(5, (folder_ / "direct.BXN").string(), st);
        std::int32_t in = 5, out = 5, status = 0;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, status);
        ASSERT_GE(status, 0);
        RSWTAB(status);
        ASSERT_EQ(status, 0);
        std::vector<femdb::Word32> ident;
        for (const float v : {5.0f, 1.0f, 1.0f, 0.0f, 0.0f}) ident.push_back(femdb::word_of(v));
        PRES73("IDENT", 5, ident, 5, status);
        ASSERT_GE(status, 0);
        std::vector<femdb::Word32> w;
        for (const float v : {16.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f,
                              12.0f})
            w.push_back(femdb::word_of(v));
        PRES73("W1MOTION", 16, w, 16, status);
        ASSERT_GE(status, 0);
        PSEL73(1, status);
        ASSERT_GE(status, 0);
        CLOS73(0, status);
        ASSERT_TRUE(store_.open_files.empty());
    }
    // Number 1 held by another file (the fatigue part's results file, say).
    std::string st = "NEW";
    store_.open(1, (folder_ / "other.BXN").string(), st);
    std::int32_t file = 0;
    ASSERT_EQ(open("direct", "BXN-DIRECT-ACCESS", file), 0);
    EXPECT_EQ(file, 2);
    EXPECT_TRUE(store_.is_open(1));
    EXPECT_EQ(motion().size(), 16u);
}

TEST_F(InterfaceFileOpen, RefusalsAndFailuresCloseWhatTheyOpenedAndTheFileOpensAfterwards) {
    struct Case {
        const char* what;
        std::string name, form;
        bool refuse_scratch;
        const char* message;
    };
    const Case cases[] = {
        {"unknown form", "good", "XYZ", false, "Result file XYZ type does not exist"},
        {"missing file", "missing", "BXF", false, "Cannot open Result Interface File"},
        {"missing direct-access file", "missing", "BXN", false, "Cannot open Results Interface File"},
        {"no scratch file", "good", "BXF", true, "Cannot open scratch bxn file"},
        {"damaged card", "damaged", "BXF", false, "Cannot copy Result Interface File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        store_.refuse_scratch = c.refuse_scratch;
        std::int32_t file = 0;
        EXPECT_EQ(open(c.name, c.form, file), -1);
        EXPECT_TRUE(shown_line(c.message));
        EXPECT_FALSE(platform::unit_is_open(kUnit));
        EXPECT_TRUE(store_.open_files.empty());
        femdb::dhs_error_flag() = 0;
        store_.refuse_scratch = false;
        ASSERT_EQ(open("good", "BXF", file), 0);
        EXPECT_EQ(motion().size(), 16u);
        std::int32_t in = file, out = file, st = 0;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, st);
        CLOS73(0, st);
        EXPECT_TRUE(store_.open_files.empty());
    }
}

}  // namespace
