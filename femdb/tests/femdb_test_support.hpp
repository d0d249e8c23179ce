// femdb/tests/femdb_test_support.hpp
//
// Shared fixture of the result-file interface tests: a fresh temporary folder, the
// file store's print unit on a file there (its lines read back with printed()),
// the layer set afresh, and either the memory word store of the tests or the real
// file store started with a few MD-files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/md_access.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "femdb/result_status.hpp"
#include "femdb/tests/memory_md_store.hpp"
#include "filestore/buffer_area.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/filestore_startup.hpp"
#include "filestore/md_files.hpp"
#include "filestore/tests/filestore_test_support.hpp"
#include "platform/recio/record_io.hpp"

namespace femdb_test {

inline constexpr std::int32_t kPrintUnit = 78;

// A record of single-precision words from reals.
inline std::vector<Word32> words(std::initializer_list<double> values) {
    std::vector<Word32> out;
    for (const double v : values) out.push_back(femdb::word_of(static_cast<float>(v)));
    return out;
}
inline std::vector<double> reals(std::span<const Word32> w) {
    std::vector<double> out;
    for (const Word32 x : w) out.push_back(femdb::real_of(x));
    return out;
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("femdb_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        reset_dhs_parameters();
        platform::close_unit(kPrintUnit);
        platform::OpenSpec open_spec;
        open_spec.name = (dir_ / "print.txt").string();
        open_spec.status = platform::FileStatus::kReplace;
        ASSERT_EQ(platform::open_unit(kPrintUnit, open_spec), 0);
        dhs_parameters().IW = kPrintUnit;
        femdb::reset_result_interface();
        femdb::bind_md_access(&memory_);
    }
    void TearDown() override {
        dhs_parameters().IERR = 0;
        if (real_store_) MACL02(0);
        femdb::bind_md_access(nullptr);
        femdb::reset_result_interface();
        platform::close_unit(kPrintUnit);
        for (const std::int32_t u : units_) platform::close_unit(u);
        reset_dhs_parameters();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Uses the real direct-access file store with four MD-files.
    void use_file_store() {
        femdb::bind_md_access(nullptr);
        real_store_ = true;
        DhsParameters& p = dhs_parameters();
        p.IPSWCD = p.IPSWMD = p.IPSWAL = p.IPSWSA = -1;
        reset_buffer_area(0);
        filestore::reset_control_data();
        std::vector<std::int64_t> mnws(4, 1);
        std::vector<std::int64_t> mdfu(4, 0);
        std::int64_t size = 1024;
        OPEN00(30, 4, size, 0, mnws, {}, {}, mdfu, std::vector<std::int64_t>{40, 41});
        ASSERT_GE(dhs_parameters().IERR, 0);
    }

    std::string printed() {
        platform::flush_unit(kPrintUnit);
        return filestore_test::file_text(dir_ / "print.txt");
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Opens a sequential unit on a file of the folder.
    void open_unit(std::int32_t unit, const std::string& name, bool formatted, platform::FileStatus status) {
        platform::OpenSpec open_spec;
        open_spec.name = path(name);
        open_spec.status = status;
        open_spec.form = formatted ? platform::FileForm::kFormatted : platform::FileForm::kUnformatted;
        ASSERT_EQ(platform::open_unit(unit, open_spec), 0);
        units_.push_back(unit);
    }
    std::vector<std::string> lines_of(const std::string& name) {
        std::ifstream in(path(name));
        std::vector<std::string> out;
        std::string l;
        while (std::getline(in, l)) out.push_back(l);
        return out;
    }

    // Selects input and output; the status of SRES73.
    std::int32_t select(std::int32_t in, std::string_view kin, std::int32_t out, std::string_view kout, std::int32_t print = 0) {
        std::int32_t ierr = 0;
        SRES73(in, kin, out, kout, print, ierr);
        return ierr;
    }

    // Opens MD-file ifile with OPEN73; the returned state.
    std::string open73(std::int32_t ifile, const std::string& name, const std::string& status) {
        std::string st = status;
        st.resize(20, ' ');
        OPEN73(ifile, dir_.string() + "/", name, "", st);
        return std::string(femdb::trimmed(st));
    }

public:
    std::filesystem::path dir_;
    MemoryMdStore memory_;
    bool real_store_ = false;
    std::vector<std::int32_t> units_;
};

}  // namespace femdb_test
