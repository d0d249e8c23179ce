// hydro/tests/wamit_fixture.hpp
//
// The fixture of the tests of the WAMIT readers: a scratch result file in memory
// selected as the input and the output of the result-file library, with the data
// groups that the readers write declared as the response part declares them
// (extents 10, 12, 10); the message module set up as the program does it, every
// issued message captured with its class; WAMIT files written into a folder of the
// test and opened on units; the result references of the fixtures' periods and
// headings; the scaling unit set up as a transfer sets it.
//
// The hand-written fixtures (tests/data): periods 10 s and 5 s, headings 0 and 90
// degrees, their references numbered in the order (0, 10 s), (90, 10 s), (0, 5 s),
// (90, 5 s) as the first-order file gives them.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "femdb/md_access.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/result_files.hpp"
#include "femdb/tests/memory_md_store.hpp"
#include "hydro/scaling.hpp"
#include "hydro/worker_support.hpp"
#include "numerics/table_lookup.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/tests/wrapped_lines.hpp"

namespace wamit_test {

inline constexpr std::int32_t kFile = 1;
inline constexpr double kRhoG = 10055.25;  // 1025 x 9.81

// One issued message: its class (0 information, 1 warning, 2 error) and lines.
struct Message {
    std::int32_t kind = 0;
    std::vector<std::string> lines;
    // The stars before the first line: the star level of the message's severity
    // (0 for severity 0).
    std::int32_t stars() const {
        if (lines.empty()) return 0;
        const std::string& l = lines.front();
        const std::size_t first = l.find_first_not_of(' ');
        if (first == std::string::npos) return 0;
        const std::size_t end = l.find_first_not_of('*', first);
        return static_cast<std::int32_t>((end == std::string::npos ? l.size() : end) - first);
    }
    // The lines, each ended by a new line; a line wrapped by the message module (" &"
    // at its end, "& " at the start of the next) is joined again.
    std::string text() const {
        std::string t;
        for (const std::string& l : services_test::joined_lines(lines)) t += l + "\n";
        return t;
    }
};

inline std::string data_file(const std::string& name) {
    return std::string(TARVIK_SOURCE_DIR) + "/hydro/tests/data/" + name;
}
inline std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WamitTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("wamit_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        services::reset_message_module();
        TALVUN(0, 5, 2);
        MSGDSU(2);
        services::MessageBridge bridge;
        bridge.show = [this](std::int32_t kind, std::int32_t, std::string_view text) {
            if (kind == -1) {
                pending_.push_back(services::queued_line_text(text));
            } else if (kind >= 0) {
                messages_.push_back(Message{kind, pending_});
                pending_.clear();
            }
            return kind;
        };
        bridge.queue = [](std::int32_t, std::string_view) {};
        services::bind_message_bridge(std::move(bridge));
        femdb::reset_result_interface();
        femdb::bind_md_access(&store_);
        std::string status = "SCRATCH";
        store_.open(kFile, "", status);
        std::int32_t in = kFile, out = kFile, st = 0;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, st);
        ASSERT_GE(st, 0);
        for (const auto& [card, refs] : std::vector<std::pair<std::string, std::int32_t>>{
                 {"WDRESREF", 1}, {"WFKPOINT", 1}, {"WFLUIDKN", 2}, {"W1EXFORC", 2}, {"W1MOTION", 2},
                 {"W2HDRIFT", 2}, {"W2MDRIFT", 2}, {"W1MATRIX", 1}, {"W1PANPRE", 3}}) {
            const std::array<std::int32_t, 3> itab = {10, refs >= 2 ? 12 : 0, refs >= 3 ? 10 : 0};
            PTAB73(card, itab, refs, st);
            ASSERT_EQ(st, 0) << card;
        }
        hydro::reset_scaling_unit();
        scale(1.0f);
        references_ = barge_references();
    }
    void TearDown() override {
        if (HasFailure())
            for (const Message& m : messages_) std::cerr << "  message " << m.kind << ":\n" << m.text();
        platform::close_all_units();
        std::int32_t in = kFile, out = kFile, st = 0;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, st);
        CLOS73(0, st);
        femdb::bind_md_access(nullptr);
        femdb::reset_result_interface();
        services::unbind_message_bridge();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The scaling of a transfer with rho 1025, g 9.81, A 1 and the WAMIT length (and
    // the characteristic length) ulen.
    static void scale(float ulen) { RWDIMI(1025.0f, ulen, 1.0f, 9.81f, 1.0f, ulen); }

    // The references of a first-order file of the periods and headings, in the order
    // period by period, heading by heading.
    static std::vector<hydro::ResultReference> references_of(std::vector<float> periods, std::vector<float> headings) {
        std::vector<hydro::ResultReference> r;
        for (const float t : periods)
            for (const float h : headings) r.push_back({ANGCNV("D2R", h), OMEGAT(t)});
        return r;
    }
    static std::vector<hydro::ResultReference> barge_references() { return references_of({10, 5}, {0, 90}); }
    hydro::Matching match() const { return {references_, 0.005f, 0.001f}; }

    // Writes the text as the file NAME of the test's folder; its path.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Opens the file of the test's folder on the unit.
    void open(std::int32_t unit, const std::string& name) {
        platform::OpenSpec spec;
        spec.name = (dir_ / name).string();
        spec.status = platform::FileStatus::kOld;
        spec.action = platform::FileAction::kRead;
        ASSERT_EQ(platform::open_unit(unit, spec), 0) << name;
    }
    // Writes the text and opens it on the unit.
    void put(std::int32_t unit, const std::string& name, const std::string& text) {
        write(name, text);
        open(unit, name);
    }
    // A fixture of tests/data opened on the unit.
    void fixture(std::int32_t unit, const std::string& name) { put(unit, name, read_text(data_file(name))); }

    // The messages whose text holds the part.
    std::vector<Message> with(std::string_view part) const {
        std::vector<Message> out;
        for (const Message& m : messages_)
            if (m.text().find(part) != std::string::npos) out.push_back(m);
        return out;
    }
    bool shown(std::string_view part) const { return !with(part).empty(); }

    std::filesystem::path dir_;
    femdb_test::MemoryMdStore store_;
    std::vector<hydro::ResultReference> references_;
    std::vector<Message> messages_;

private:
    std::vector<std::string> pending_;
};

// The angular frequency of a period as the readers work it.
inline float omega(float period) { return OMEGAT(period); }

}  // namespace wamit_test
