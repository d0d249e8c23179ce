// services/tests/print_test_support.hpp
//
// Shared fixture of the print module tests: a fresh temporary folder, the clock and
// the machine facts fixed, the print and print-table modules set up afresh, the
// screen captured through the print bridge, and helpers to read what a unit wrote.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/recio/record_io.hpp"
#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/print/print_bridge.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_module.hpp"
#include "services/utility/utility_module.hpp"

namespace print_test {

inline platform::SystemFacts fixed_facts() {
    platform::SystemFacts facts;
    facts.local_time = platform::LocalDateTime{2026, 12, 31, 9, 5, 7, 0};
    facts.calendar_seconds = 1798707907;
    facts.user_name = "tester";
    facts.computer_name = "testhost";
    facts.process_id = 4242;
    facts.processor_type = "8664";
    facts.os_text = "Linux 6.1 [0]";
    facts.computer_id = 12345;
    return facts;
}

class PrintTest : public ::testing::Test {
protected:
    PrintTest() : facts_(fixed_facts()) {}

    void SetUp() override {
        platform::close_all_units();
        services::reset_utility_module();
        // A short name: file prefixes of the print destinations hold 80 characters, and
        // a longer folder would put the files outside it.
        static int counter = 0;
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("print_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        screen_.clear();
        services::bind_print_bridge({[this](std::string_view line) { screen_.emplace_back(line); },
                                     [this] { return pager_answer_(); }});
        services::set_print_arguments({});
        services::reset_print_module();
        PRTSET();
        std::int32_t status = -1;
        PTINIT(0, status);
    }

    void TearDown() override {
        platform::close_all_units();
        services::unbind_print_bridge();
        services::set_print_arguments({});
        services::reset_print_module();
        std::int32_t status = 0;
        PTINIT(0, status);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Opens unit on a new file of the folder and makes it the print unit.
    std::string open_print_unit(std::int32_t unit, const std::string& name) {
        const std::string path = (dir_ / name).string();
        platform::OpenSpec spec;
        spec.name = path;
        spec.status = platform::FileStatus::kReplace;
        EXPECT_EQ(platform::open_unit(unit, spec), 0);
        INIUNI(unit);
        return path;
    }

    // The records of a file (the unit is closed first when given).
    static std::vector<std::string> read_records(const std::string& path, std::int32_t unit = 0) {
        if (unit > 0) platform::close_unit(unit);
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Runs a call that must stop the program; answers the exit status and the records
    // written to the standard output unit meanwhile.
    std::pair<int, std::vector<std::string>> stop_report(const std::function<void()>& call) {
        const std::string path = (dir_ / "stdout.txt").string();
        platform::OpenSpec spec;
        spec.name = path;
        spec.status = platform::FileStatus::kReplace;
        EXPECT_EQ(platform::open_unit(platform::kStandardOutputUnit, spec), 0);
        int code = -1;
        try {
            call();
        } catch (const platform::ProgramStop& stop) {
            code = stop.exit_code();
        }
        platform::close_unit(platform::kStandardOutputUnit);
        return {code, read_records(path)};
    }

    std::filesystem::path dir_;
    std::vector<std::string> screen_;
    std::function<std::int32_t()> pager_answer_ = [] { return 1; };

private:
    platform::ScopedSystemFacts facts_;
};

// A blank-padded text of the given length.
inline std::string padded(std::string_view text, std::size_t length) {
    std::string result(text);
    result.resize(length, ' ');
    return result;
}

}  // namespace print_test
