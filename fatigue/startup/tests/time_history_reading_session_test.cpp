// fatigue/startup/tests/time_history_reading_session_test.cpp
//
// The reading of a time-history run's stress records, read ahead in the file's order
// in bulk and shared out among reader threads: the run of six shells whose histories
// differ by a factor per element, in two load cases, gives each element the damage of
// its own records, and the same print, time-stress file and usage rows read in one
// batch and in three (a small read-ahead room), on one thread and on fifteen. A results file with a stress word that is no number, or with a record
// whose word count is 0 (which the bulk read leaves to the keyed read, and the keyed
// read reports as destroyed), fails the run at that element with
// the reason, the same on one thread and on fifteen; so does a record filed under
// one element and result case whose own words name another.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "fatigue/engine/thread_start.hpp"
#include "fatigue/timehistory/time_history_check.hpp"
#include "time_history_model_fixture.hpp"
#include "scoped_threads.hpp"

namespace {

using namespace th_session;

using session_threads::ScopedThreads;

// Six shells, stresses growing by point and by element, two load cases of random
// histories about a mean and a sine.
interface::ModelOptions six_shells() {
    interface::ModelOptions o = model({series(0.0, 64, 0.5, {constant(2.0e7), random(8.0e7, 11)}),
                                       series(90.0, 48, 0.25, {sine(6.0e7, 3.0), random(2.0e7, 5)})});
    o.nx = 3;
    o.ny = 2;
    o.point_gain = 0.1;
    o.element_gain = 0.3;
    return o;
}

// Each element's records of the two load cases take 112 records of 53 words: a room
// of 50 000 bytes holds two elements, so that six are read in three batches.
constexpr std::size_t kSmallRoom = 50000;

struct Outcome {
    Session session;
    std::string stresses;   // the time-stress file
    std::map<std::string, Usage> usages;
};

Outcome run_on(const std::filesystem::path& model_folder, const char* threads, std::size_t room,
               const std::string& tag) {
    const ScopedThreads env(threads);
    const auto folder = model_session::folder("th_reading_" + tag);
    std::filesystem::copy_file(model_folder / "th.BXN", folder / "th.BXN",
                               std::filesystem::copy_options::overwrite_existing);
    Outcome o;
    o.session = run(folder, opening() + kRangeDump + "RUN FATIGUE-CHECK R1 'reading' ELEMENT-FATIGUE-CHECK NO ALL\n",
                    [room] { timehistory::check_state().records.set_room(room); });
    timehistory::check_state().records.set_room(timehistory::kReadAheadBytes);
    o.stresses = read_file(folder / "THDmp.TMS");
    if (std::filesystem::exists(folder / "TH.MOD")) o.usages = usages(folder);
    return o;
}

void expect_same(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.session.exit_status, b.session.exit_status);
    EXPECT_EQ(a.session.output, b.session.output);
    EXPECT_EQ(a.stresses, b.stresses);
    ASSERT_EQ(a.usages.size(), b.usages.size());
    for (const auto& [name, u] : a.usages) {
        SCOPED_TRACE(name);
        ASSERT_EQ(b.usages.count(name), 1u);
        const Usage& v = b.usages.at(name);
        EXPECT_EQ(std::memcmp(&u.damage, &v.damage, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&u.cycles, &v.cycles, sizeof(float)), 0);
        EXPECT_EQ(u.position, v.position);
    }
}

// Every element takes its own records: the histories are the same but for the
// element's factor 1 + 0.3 (e - 1), so that on the slope of 3 each element's damage
// is the first one's times the factor's cube, and its cycles are the first one's.
void expect_each_element_its_records(const std::map<std::string, Usage>& u) {
    ASSERT_EQ(u.size(), 6u);
    ASSERT_EQ(u.count("5001"), 1u);
    const Usage& first = u.at("5001");
    ASSERT_GT(first.damage, 0.0f);
    for (const auto& [name, x] : u) {
        SCOPED_TRACE(name);
        const double f = 1.0 + 0.3 * (std::stoi(name) - 5001);
        EXPECT_NEAR(x.damage / first.damage, f * f * f, 1e-4 * f * f * f);
        EXPECT_EQ(x.cycles, first.cycles);
    }
}

TEST(TimeHistoryReading, OneBatchOrThreeOnOneThreadOrFifteenGiveTheSameRun) {
    const auto folder = write_model("th_reading_model", six_shells());
    const Outcome one = run_on(folder, "1", timehistory::kReadAheadBytes, "one");
    ASSERT_EQ(one.session.exit_status, 0) << one.session.output;
    ASSERT_TRUE(has(one.session.output, "Run R1 completed.")) << one.session.output;
    expect_each_element_its_records(one.usages);
    ASSERT_FALSE(one.stresses.empty());
    const struct {
        const char* threads;
        std::size_t room;
        const char* tag;
    } others[] = {{"15", timehistory::kReadAheadBytes, "fifteen"},
                  {"1", kSmallRoom, "one_small"},
                  {"15", kSmallRoom, "fifteen_small"}};
    for (const auto& c : others) {
        SCOPED_TRACE(c.tag);
        const Outcome other = run_on(folder, c.threads, c.room, c.tag);
        expect_each_element_its_records(other.usages);
        expect_same(one, other);
    }
}

// The bulk readers of the records on fifteen threads, whose threads cannot be started
// (none, or one of them): the parts they would read are read on the calling thread,
// and the run is the one-thread run.
TEST(TimeHistoryReading, ReaderThreadsThatCannotBeStartedGiveTheSameRun) {
    const auto folder = write_model("th_reading_refused_model", six_shells());
    const Outcome one = run_on(folder, "1", kSmallRoom, "refused_one");
    ASSERT_EQ(one.session.exit_status, 0) << one.session.output;
    for (const std::int32_t allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        std::optional<Outcome> other;
        {
            const engine::ThreadStartFailures failures(allowed);
            other = run_on(folder, "15", kSmallRoom, "refused_" + std::to_string(allowed));
            EXPECT_GT(failures.refused(), 0);
        }
        expect_each_element_its_records(other->usages);
        expect_same(one, *other);
    }
}

// Byte position of the RVSTRESS record of (result case, element) in the results
// file: the words (case, element) after a word count, once in the file.
std::size_t record_at(const std::string& bytes, float result_case, float element) {
    char pattern[8];
    std::memcpy(pattern, &result_case, 4);
    std::memcpy(pattern + 4, &element, 4);
    std::size_t found = std::string::npos;
    for (std::size_t at = bytes.find(std::string(pattern, 8)); at != std::string::npos;
         at = bytes.find(std::string(pattern, 8), at + 1)) {
        if (at < 4 || at % 4 != 0) continue;
        float count = 0.0f;
        std::memcpy(&count, bytes.data() + at - 4, 4);
        if (count < 6.0f || count > 2048.0f || count != static_cast<float>(static_cast<int>(count))) continue;
        EXPECT_EQ(found, std::string::npos) << "the record is found twice";
        found = at - 4;
    }
    return found;
}

TEST(TimeHistoryReading, DamagedRecordsFailTheRunAtTheirElementOnOneThreadAndOnFifteen) {
    const auto clean = write_model("th_reading_damaged_model", six_shells());
    const std::string bytes = read_file(clean / "th.BXN");
    const std::size_t at = record_at(bytes, 10.0f, 4.0f);
    ASSERT_NE(at, std::string::npos);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::size_t word;      // from 1
        float value;
        std::vector<std::string_view> texts;
    } cases[] = {
        {"a stress that is no number", 6, nan,
         {"Error in TVTIME", "The RVSTRESS record of result case 10 and element 5004 holds a stress that is",
          "not a finite number (word 6: NaN)."}},
        {"a word count of 0", 1, 0.0f, {"Record is empty or destroyed", "Error in TVTIME"}},
        // A record filed under one element and result case that names another.
        {"the element word of another element", 3, 5.0f,
         {"     The RVSTRESS record filed under result case 10 and element 5004\n"
          "     names result case 10 and element 5005: the results file is damaged.\n",
          "Error in TVTIME"}},
        {"the result-case word of another case", 2, 11.0f,
         {"     The RVSTRESS record filed under result case 10 and element 5004\n"
          "     names result case 11 and element 5004: the results file is damaged.\n",
          "Error in TVTIME"}},
    };
    int tag = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = model_session::folder("th_reading_damaged_" + std::to_string(tag++));
        std::string damaged = bytes;
        std::memcpy(damaged.data() + at + 4 * (c.word - 1), &c.value, 4);
        std::ofstream(folder / "th.BXN", std::ios::binary) << damaged;
        const Outcome one = run_on(folder, "1", kSmallRoom, "damaged_one");
        EXPECT_FALSE(has(one.session.output, "Run R1 completed.")) << one.session.output;
        for (const std::string_view text : c.texts) EXPECT_TRUE(has(one.session.output, text)) << text << "\n" << one.session.output;
        // The library reports the record once, where the check uses it.
        const std::string& out = one.session.output;
        const std::size_t first = out.find("filed under");
        EXPECT_TRUE(first == std::string::npos || out.find("filed under", first + 1) == std::string::npos) << out;
        expect_same(one, run_on(folder, "15", kSmallRoom, "damaged_fifteen"));
    }
}

}  // namespace
