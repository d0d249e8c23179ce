// storage/tests/kernel_fixture.hpp
//
// A fresh kernel for each test: a small work area, a temporary folder for the
// database and dump files, and the kernel's message lines captured.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/stop/program_stop.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/kernel_dump.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/rq_common.hpp"

namespace storage_test {

// Gives each test a private folder and sends the kernel's message hooks into vectors that the test
// can search. SetUp installs the hooks and the dump path before the test body runs; the body then
// calls init and after that creates or reopens a database. The hooks and the dump path outlive a
// single test, so TearDown puts them back.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side out of each other's folders.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("rq_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        auto& hooks = storage::kernel_hooks();
        // The hooks capture this fixture, so they must be reset before it is destroyed. The view
        // is copied into a string because the caller's text may not outlive the call.
        hooks.message = [this](std::string_view line, std::int32_t) { lines_.emplace_back(line); };
        hooks.message_lines = [this](std::span<const std::string> lines, std::int32_t) {
            lines_.insert(lines_.end(), lines.begin(), lines.end());
        };
        hooks.error_box = [this](std::string_view text) { boxes_.emplace_back(text); };
        hooks.walk = [] {};
        storage::set_dump_path((dir_ / "rqdump.dmp").string());
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& l : lines_) std::cerr << "  kernel: " << l << '\n';
        // Files are closed before their folder is removed below.
        storage::recfile::close_all();
        storage::reset_kernel_hooks();
        storage::set_dump_path("rqdump.dmp");
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::filesystem::remove_all(dir_, ec);
    }

    // Initialises the kernel with the given number of frames and slots.
    void init(std::int32_t frames = 16, std::int32_t slots = 4, std::int32_t level = 3) {
        // The work area is sized in words, 4096 to a frame: 8 frames make 32768.
        RQINIT(slots, 4, 4, 8, level, 6, 6, 4096 * frames);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Creates a database file with one directory on the unit, current afterwards.
    void create_database(std::int32_t unit, const std::string& name, std::int32_t msdir = 4096 * 64,
                         std::int32_t mxtab = 4, std::int32_t mxfld = 8) {
        std::int32_t mxdir = 40, ierr = 0;
        RQDBFO(unit, storage::JNEW, path(name), mxdir, ierr);
        // A failed ASSERT leaves only this helper; the test body carries on after the call.
        ASSERT_EQ(ierr, 0);
        std::string title = "test directory";
        title.resize(80, ' ');
        std::int32_t ms = msdir;
        // With the default msdir the directory spans 64 pages, so blocks must stay within pages 0
        // to 63.
        RQDIRO(unit, 1, storage::JNEWRW, 0, storage::JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
    }
    void reopen_database(std::int32_t unit, const std::string& name) {
        std::int32_t mxdir = 0, ierr = 0;
        RQDBFO(unit, storage::JOLD, path(name), mxdir, ierr);
        ASSERT_EQ(ierr, 0);
        std::string title(80, ' ');
        std::int32_t mxtab = 0, mxfld = 0, ms = 0;
        RQDIRO(unit, 1, storage::JOLDRW, 0, storage::JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
    }

    bool said(std::string_view text) const {
        // Lines accumulate over the whole test, even across a second init. A text split over two
        // lines is not found.
        for (const auto& l : lines_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::uint8_t> file_bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::int32_t le_word(const std::vector<std::uint8_t>& b, std::size_t word) {
        // Words count from 1: word 3 starts at byte 8. The vector must hold at least 4 * word
        // bytes.
        std::size_t i = 4 * (word - 1);
        // Widening to unsigned first keeps the shift by 24 defined for bytes above 127; FE FF FF
        // FF gives -2.
        return static_cast<std::int32_t>(std::uint32_t{b[i]} | std::uint32_t{b[i + 1]} << 8 |
                                         std::uint32_t{b[i + 2]} << 16 | std::uint32_t{b[i + 3]} << 24);
    }
    // Runs the call and expects the kernel to stop the program with status 1.
    template <class F>
    void expect_stop(F&& f) {
        try {
            f();
            ADD_FAILURE() << "the kernel did not stop";
        } catch (const platform::ProgramStop& stop) {
            // Any other exception type passes through to the test framework.
            EXPECT_EQ(stop.exit_code(), 1);
        }
    }

    std::filesystem::path dir_;
    std::vector<std::string> lines_;
    std::vector<std::string> boxes_;
};

}  // namespace storage_test
