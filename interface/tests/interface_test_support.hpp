// interface/tests/interface_test_support.hpp
//
// Test fixture of the interface-file toolkit: the message module started with a
// capture of the shown messages, the file store's print unit on a file in a fresh
// temporary folder, and the toolkit, the result-file interface and the file store
// set afresh around each test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/layer_internal.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "femdb/text_records.hpp"
#include "filestore/dhs_parameters.hpp"
#include "filestore/filestore_startup.hpp"
#include "filestore/tests/filestore_test_support.hpp"
#include "interface/element_data.hpp"
#include "interface/integer_stack.hpp"
#include "interface/model_generator.hpp"
#include "interface/result_copy.hpp"
#include "interface/toolkit_startup.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"

namespace interface_test {

// The lines of a text.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

struct Shown {
    std::int32_t kind = 0;
    std::vector<std::string> lines;
};

class ToolkitFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t kPrintUnit = 77;

    void SetUp() override {
        platform::close_all_units();
        services::reset_message_module();
        static int counter = 0;
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("tarvik_interface_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        services::MessageBridge bridge;
        bridge.show = [this](std::int32_t kind, std::int32_t, std::string_view text) -> std::int32_t {
            if (kind < -1) return kind;
            if (kind == -1) {
                pending_.push_back(services::queued_line_text(text));
                return -1;
            }
            shown_.push_back(Shown{kind, pending_});
            pending_.clear();
            return -1;
        };
        services::bind_message_bridge(bridge);
        TALVUN(6, 5, 2);
        MSGDSU(2);
        reset_dhs_parameters();
        platform::OpenSpec spec;
        spec.name = (dir_ / "print.txt").string();
        spec.status = platform::FileStatus::kReplace;
        ASSERT_EQ(platform::open_unit(kPrintUnit, spec), 0);
        dhs_parameters().IW = kPrintUnit;
        interface::reset_toolkit();
        interface::reset_element_data();
        interface::reset_result_copy();
        femdb::reset_result_interface();
        ISCLR();
    }

    void TearDown() override {
        femdb::reset_result_interface();
        platform::close_all_units();
        services::unbind_message_bridge();
        services::reset_message_module();
        reset_dhs_parameters();
        FLGS00(0);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Starts the toolkit afresh with NCDA CD-arrays and one MD-file per unit given.
    std::int32_t start_toolkit(std::int32_t ncda, std::vector<std::int32_t> md_units = {0},
                               std::int32_t print = -1) {
        FLGS00(1);
        std::int32_t msg = kPrintUnit;
        std::array<std::int32_t, 2> cd{10, 11};
        std::int32_t nmd = static_cast<std::int32_t>(md_units.size());
        std::int32_t ierr = 0;
        BXFTOL(msg, print, ncda, cd, nmd, md_units, ierr);
        FLGS00(0);
        last_ncda_ = ncda;
        return ierr;
    }

    // Lines written to the file store's print unit so far.
    std::vector<std::string> printed() {
        platform::flush_unit(kPrintUnit);
        return filestore_test::file_lines(dir_ / "print.txt");
    }
    bool printed_has(std::string_view text) {
        for (const std::string& l : printed()) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool shown_has(std::string_view text) const {
        for (const Shown& s : shown_) {
            for (const std::string& l : s.lines) {
                if (l.find(text) != std::string::npos) return true;
            }
        }
        return false;
    }

    std::string path(std::string_view name) const { return (dir_ / std::string(name)).string(); }

    // Opens a direct-access file for reading on MD-file 1 and selects a superelement;
    // the open state must be "RESULTS". The selection's status.
    std::int32_t open_results(const std::string& file, std::int32_t superelement = 1) {
        std::string open = "READ";
        open.resize(20, ' ');
        OPEN73(1, "", file, "", open);
        EXPECT_EQ(open.substr(0, 7), "RESULTS") << file;
        std::int32_t ierr = 0;
        CSEL73(superelement, ierr);
        return ierr;
    }

    std::filesystem::path dir_;
    std::vector<Shown> shown_;
    std::vector<std::string> pending_;
    std::int32_t last_ncda_ = 0;
};

}  // namespace interface_test

namespace interface_test {

// A fixture with the toolkit started on its usual units; the result files are closed
// at the end.
class StartedToolkitFixture : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        ASSERT_EQ(start_toolkit(10, {12, 13, 14, 15}), 0);
    }
    void TearDown() override {
        std::int32_t ierr = 0;
        CLOS73(0, ierr);
        ToolkitFixture::TearDown();
    }
};

// A fixture with the toolkit started and a new direct-access result file open on
// MD-file 1 as the current output file.
class ResultFileFixture : public StartedToolkitFixture {
protected:
    void SetUp() override {
        StartedToolkitFixture::SetUp();
        if (HasFatalFailure()) return;
        std::string status = "NEW";
        status.resize(20, ' ');
        OPEN73(1, "", path("data.BXN"), "", status);
        ASSERT_NE(status.substr(0, 5), "ERROR");
    }
    // Writes one record (values from word 1, the length word) to the output file.
    std::int32_t put(std::string_view name, std::vector<float> values) {
        std::vector<femdb::Word32> w;
        for (float v : values) w.push_back(femdb::word_of(v));
        std::int32_t ierr = 0;
        PRES73(name, static_cast<std::int32_t>(w.size()), w, static_cast<std::int32_t>(w.size()), ierr);
        return ierr;
    }
    // Makes the file the current input file.
    std::int32_t to_input() {
        std::int32_t in = 1, out = 1, ierr = 0;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
        return ierr;
    }
};

}  // namespace interface_test

namespace interface_test {

// Reads every record of a generated model back from the current input file (a
// direct-access file with the model's superelement selected) and compares it word
// for word with what the generator wrote: keyed records by their reference values
// as the data group's header gives them, records of groups without keys in the
// order of the file, text records through the text reader. Counts per data group
// are compared too.
inline void check_cards(const interface::GeneratedModel& m) {
    std::map<std::string, std::int32_t> counts;
    std::map<std::string, std::int32_t> sequence;  // groups without keys: records read so far
    std::vector<femdb::Word32> buf(4096);
    for (const interface::ModelCard& c : m.cards) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.words.size() > 1 ? c.words[1] : 0.0));
        std::int32_t ind = 0, nref = 0, irec = 0, ierr = 0;
        LDGR73(c.name, ind, nref, irec, ierr);
        ASSERT_EQ(ierr, 0) << "no pointer table";
        ++counts[c.name];
        if (!c.lines.empty()) {
            const std::array<std::int32_t, 1> key{static_cast<std::int32_t>(c.words[1])};
            std::string name(8, ' ');
            std::vector<std::string> texts(4, std::string(72, ' '));
            std::int32_t nname = 0, ntext = 0;
            GTXT73(c.name, key, 1, name, nname, 4, texts, ntext, ierr);
            ASSERT_EQ(ierr, 0);
            ASSERT_EQ(nname, 1);
            ASSERT_EQ(static_cast<std::size_t>(ntext), c.lines.size() - 1);
            EXPECT_EQ(std::string(femdb::trimmed(name)), c.lines[0]);
            for (std::size_t k = 1; k < c.lines.size(); ++k) EXPECT_EQ(std::string(femdb::trimmed(texts[k - 1])), c.lines[k]);
            continue;
        }
        std::int32_t nw = 0;
        if (nref == 0) {
            // In file order: rewind at the first record of the group.
            std::int32_t type = 0;
            if (sequence[c.name]++ == 0) RWND73(c.name, 0, type, ierr);
            std::string name = c.name;
            name.resize(8, ' ');
            GREC73(name, nw, buf, static_cast<std::int32_t>(buf.size()), ierr);
        } else {
            std::array<std::int32_t, 3> keys{};
            for (std::int32_t k = 0; k < nref && k < 3; ++k) keys[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(c.words[static_cast<std::size_t>(k + 1)]);
            if (irec == 3) keys[0] = static_cast<std::int32_t>(c.words[2]);
            if (irec == 5 && nref == 2) keys[1] = static_cast<std::int32_t>(c.words[5]);
            GRES73(c.name, nw, std::span<const std::int32_t>(keys.data(), static_cast<std::size_t>(nref)), nref, buf,
                   static_cast<std::int32_t>(buf.size()), ierr);
        }
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(static_cast<std::size_t>(nw), c.words.size());
        for (std::size_t k = 0; k < c.words.size(); ++k) {
            ASSERT_EQ(femdb::real_of(buf[k]), static_cast<float>(c.words[k])) << "word " << k + 1;
        }
    }
    for (const auto& [name, count] : counts) {
        std::int32_t n = 0, nref = 0, ierr = 0;
        std::array<std::int32_t, 6> ranges{};
        GNRC73(name, n, ranges, nref, ierr);
        EXPECT_EQ(ierr, 0) << name;
        EXPECT_EQ(n, count) << name;
    }
}

}  // namespace interface_test
