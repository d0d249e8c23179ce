// toolkit/tests/definition_fixture.hpp
//
// A clean toolkit with a root and main window for reading definitions: the reader's
// diagnostics (standard output, standard error, message boxes) are captured, a text
// is read as the built-in definition, and a failing read gives its exit status.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit_fixture.hpp"

class DefinitionTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        toolkit::reset_definition();
        toolkit::DefinitionDiagnostics d;
        d.out = [this](std::string_view t) { out_ += std::string(t); };
        d.err = [this](std::string_view t) { err_ += std::string(t); };
        d.box = [this](std::string_view t) { boxes_.emplace_back(t); };
        toolkit::bind_definition_diagnostics(std::move(d));
        root_ = UxItemCreate(kRoot, nullptr);
        main_ = UxItemCreate(kMainWindow, root_);
    }

    void TearDown() override {
        toolkit::set_definition_text(std::nullopt);
        toolkit::bind_definition_diagnostics({});
        toolkit::reset_definition();
        ToolkitTest::TearDown();
    }

    // Reads the lines as the built-in text; answers the menu bar.
    Item* read(const std::vector<std::string>& lines) {
        toolkit::set_definition_text(lines);
        return UxDefRead(*main_);
    }

    // Reads the lines and answers the exit status of the stop (0: no stop).
    int read_status(const std::vector<std::string>& lines) {
        try {
            (void)read(lines);
        } catch (const platform::ProgramStop& stop) {
            return stop.exit_code();
        }
        return 0;
    }

    // A fresh folder for files of one test.
    std::filesystem::path temp_dir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto dir = std::filesystem::path(::testing::TempDir()) /
                   (std::string("tvdef_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    static void write_file(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path);
        out << text;
    }

    // The child of parent with the first label, or null.
    static Item* child(Item* parent, const std::string& label) {
        for (Item* c = parent ? parent->first_child : nullptr; c; c = c->next)
            if (!c->label.empty() && c->label.front() == label) return c;
        return nullptr;
    }

    static int count_children(Item* parent) {
        int n = 0;
        for (Item* c = parent->first_child; c; c = c->next) ++n;
        return n;
    }

    std::string last_box() const { return boxes_.empty() ? std::string() : boxes_.back(); }

    Item* root_ = nullptr;
    Item* main_ = nullptr;
    std::string out_, err_;
    std::vector<std::string> boxes_;
};
