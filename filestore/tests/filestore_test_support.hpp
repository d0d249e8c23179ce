// filestore/tests/filestore_test_support.hpp
//
// Shared fixture of the file-store tests: a fresh temporary folder, the store's
// print unit on a file there (so its lines can be read back), and a start-up of
// the store with chosen sizes.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "filestore/buffer_area.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/filestore_startup.hpp"
#include "filestore/md_files.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/environment_store.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/tests/message_capture.hpp"

namespace filestore_test {

inline constexpr std::int32_t kPrintUnit = 77;

// The whole content of a file ("" when it cannot be read).
inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a text file.
inline std::vector<std::string> file_lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The folder for temporary files as the run found it (the tests point TMPDIR
        // at their own folder for the store's scratch files and put it back after).
        static const std::string base = ::testing::TempDir();
        saved_tmpdir_ = platform::get_env("TMPDIR");
        dir_ = std::filesystem::path(base) /
               ("filestore_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Scratch files of the store go to the test's folder.
        environment::reset_environment_store();
        platform::set_env("TMPDIR", dir_.string());
        reset_dhs_parameters();
        reset_buffer_area(0);
        filestore::reset_control_data();
        platform::close_unit(kPrintUnit);
        platform::OpenSpec spec;
        spec.name = (dir_ / "print.txt").string();
        spec.status = platform::FileStatus::kReplace;
        ASSERT_EQ(platform::open_unit(kPrintUnit, spec), 0);
        dhs_parameters().IW = kPrintUnit;
        // The message module, its shown lines captured.
        services::reset_message_module();
        services_test::bind_message_capture(shown_, pending_);
        TALVUN(kPrintUnit, 5, 2);
        MSGDSU(2);
    }

    void TearDown() override {
        dhs_parameters().IERR = 0;
        if (dhs_parameters().NMDF > 0 && buffer_area().lengt >= 19 * dhs_parameters().NMDF) MACL02(0);
        services::unbind_message_bridge();
        services::reset_message_module();
        platform::close_unit(kPrintUnit);
        reset_dhs_parameters();
        environment::reset_environment_store();
        if (saved_tmpdir_) platform::set_env("TMPDIR", *saved_tmpdir_);
        else platform::unset_env("TMPDIR");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

public:
    // Starts the store quietly: nmdf MD-files (units 0), ncda CD-arrays on the CD
    // units, page size nwr words, work area lengt words.
    void start(std::int64_t nmdf = 4, std::int64_t ncda = 30, std::int64_t nwr = 1024,
               std::int64_t lengt = 1000000, std::array<std::int64_t, 2> cd_units = {10, 11},
               bool quiet = true) {
        DhsParameters& p = dhs_parameters();
        if (quiet) p.IPSWCD = p.IPSWMD = p.IPSWAL = p.IPSWSA = -1;
        p.LENGT = lengt;
        std::vector<std::int64_t> mnws(static_cast<std::size_t>(nmdf), 1);
        std::vector<std::int64_t> units(static_cast<std::size_t>(nmdf), 0);
        std::int64_t size = nwr;
        OPEN00(ncda, nmdf, size, 0, mnws, {}, {}, units, cd_units);
    }

    // Everything written on the print unit so far.
    std::string printed() {
        platform::flush_unit(kPrintUnit);
        return file_text(dir_ / "print.txt");
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Every line the message module has queued, shown or not.
    std::vector<std::string> messages() const { return services_test::captured_lines(shown_, pending_); }

    // Opens MD-file ifile; the status text after the open.
    std::string open(std::int64_t ifile, const std::string& name, const std::string& status,
                     std::int64_t nws = 1, std::int64_t ialloc = 1) {
        std::string st = status;
        st.resize(8, ' ');
        MAOP02(ifile, nws, ialloc, name, std::span<char>(st.data(), st.size()));
        return st.substr(0, st.find_last_not_of(' ') + 1);
    }

    std::filesystem::path dir_;
    std::optional<std::string> saved_tmpdir_;
    std::vector<services_test::Shown> shown_;  // messages shown by the message module
    std::vector<std::string> pending_;         // lines queued for the next message
};

}  // namespace filestore_test
