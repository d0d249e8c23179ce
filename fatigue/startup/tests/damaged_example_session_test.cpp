// fatigue/startup/tests/damaged_example_session_test.cpp
//
// The main job of the shipped example (its formatted file converted as the run
// command converts it, its command file as shipped) on results files damaged in the
// ways that once passed: a stress-point count of 0 (or another count that its grid
// does not list) and the words beside it, and the stress records of two elements
// swapped in every result case with the index left as it is. Each is refused where
// the damage is met, with exit status 1, on one thread and on fifteen, and the model
// database opens again afterwards; the sound file still gives the job's verdict.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model_session_support.hpp"
#include "scoped_threads.hpp"

namespace {

using model_session::has;

std::string bytes_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The example's direct-access file, converted once.
const std::string& example_file() {
    static const std::string bytes = [] {
        const auto folder = model_session::folder("damaged_example_file");
        model_session::convert_results_file(std::string(TARVIK_SOURCE_DIR) + "/examples/plate-fatigue/plate6x6.BXF",
                                            (folder / "example.BXN").string(), 1);
        return bytes_of(folder / "example.BXN");
    }();
    return bytes;
}

const std::string& main_job() {
    static const std::string text = bytes_of(std::string(TARVIK_SOURCE_DIR) + "/examples/plate-fatigue/fatigue.cmd");
    return text;
}

using session_threads::ScopedThreads;

// Byte offsets of the words that follow the pattern of single-precision words.
std::vector<std::size_t> find_words(const std::string& file, std::initializer_list<float> pattern) {
    std::string p;
    for (const float f : pattern) p.append(reinterpret_cast<const char*>(&f), 4);
    std::vector<std::size_t> at;
    for (std::size_t k = file.find(p); k != std::string::npos; k = file.find(p, k + 1))
        if (k % 4 == 0) at.push_back(k);
    return at;
}

void put_word(std::string& file, std::size_t at, float value) { std::memcpy(file.data() + at, &value, 4); }

// Word 6 of every RDPOINTS record of the example (the count 10 before the layout
// 20303 of the four-node shell's 2 x 3 x 3 grid), element 5001's first.
std::vector<std::size_t> count_words(const std::string& file) { return find_words(file, {10.0f, 20303.0f}); }

// The main job on the file in a fresh folder; then the model entered again.
struct Outcome {
    model_session::Session job, again;
    std::filesystem::path folder;
};
Outcome run_job(const std::string& tag, const std::string& file) {
    const auto folder = model_session::folder("damaged_example_" + tag);
    std::ofstream(folder / "example.BXN", std::ios::binary) << file;
    lmtest::terminal_session() = false;
    Outcome o;
    o.folder = folder;
    o.job = model_session::run(folder, "EXAMPLE", "NEW", main_job());
    o.again = model_session::run(folder, "EXAMPLE", "OLD", "FILE EXIT\n");
    lmtest::terminal_session() = true;
    return o;
}

std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t k = text.find(part); k != std::string::npos; k = text.find(part, k + 1)) ++n;
    return n;
}

// An RDPOINTS record whose count, element type or transformation flag is not one its
// element's grid and record can have fails the transfer at that record, naming it,
// whether the word is damaged in every record or in one; nothing passes, and the
// model opens again.
TEST(DamagedExampleSession, DamagedStressPointWordsFailTheTransferAtTheirRecord) {
    const std::string& good = example_file();
    const std::vector<std::size_t> counts = count_words(good);
    ASSERT_EQ(counts.size(), 36u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        bool every;          // every record, else element 5035's alone
        int word;            // 5 .. 8 of the record
        float value;
        const char* damage;
    };
    const Case cases[] = {
        {"count 0 in every record", true, 6, 0.0f, "it has the stress-point count word 0;"},
        {"count 0 in one record", false, 6, 0.0f, "it has the stress-point count word 0;"},
        {"a negative count", false, 6, -10.0f, "it has the stress-point count word -10;"},
        {"one point more than the grid lists", false, 6, 11.0f,
         "it has the stress-point count word 11 for a grid of 10 stress points;"},
        {"one point fewer than the grid lists", true, 6, 9.0f,
         "it has the stress-point count word 9 for a grid of 10 stress points;"},
        {"more points than grid positions", false, 6, 19.0f, "it has a 2 x 3 x 3 grid for 19 stress points;"},
        {"the type of another element", true, 5, 99.0f, "it has the element type word 99 for an element of type 24;"},
        {"a type that is no number", false, 5, nan, "it has the element type word NaN for an element of type 24;"},
        {"a flag that is no number", false, 8, nan, "it has the transformation flag word NaN;"},
        {"a flag of axes the record does not hold", true, 8, 1.0f,
         "it has no room for the cosines of its transformation flag 1;"},
    };
    int tag = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = good;
        for (std::size_t k = 0; k < counts.size(); ++k)
            if (c.every || k == 34) put_word(file, counts[k] + 4 * static_cast<std::size_t>(c.word - 6), c.value);
        const Outcome o = run_job("points_" + std::to_string(tag++), file);
        EXPECT_EQ(o.job.exit_status, 1) << o.job.output;
        const std::string record = c.every ? "The RDPOINTS record of element 5001 (internal number 1) is damaged:"
                                           : "The RDPOINTS record of element 5035 (internal number 35) is damaged:";
        EXPECT_TRUE(has(o.job.output, record)) << o.job.output;
        EXPECT_TRUE(has(o.job.output, c.damage)) << o.job.output;
        EXPECT_TRUE(has(o.job.output, "the model is not transferred.")) << o.job.output;
        EXPECT_FALSE(has(o.job.output, "PASS")) << o.job.output;
        EXPECT_FALSE(has(o.job.output, "All elements in the check have passed")) << o.job.output;
        EXPECT_FALSE(has(o.job.output, "completed.")) << o.job.output;
        EXPECT_EQ(o.again.exit_status, 0) << o.again.output;
        EXPECT_TRUE(has(o.again.output, "This database contains no superelements")) << o.again.output;
    }
}

// The example's file with the stress records of elements 5001 and 5035 swapped in
// each of its 60 result cases (the index unchanged): the run fails at the first
// record it reads, element 5001's of result case 1, with one message that names the
// record, the element it should hold and the one it names, on one thread and on
// fifteen; nothing is printed as a result, and the model opens again. The sound file
// gives the job's verdict.
TEST(DamagedExampleSession, StressRecordsOfAnotherElementFailTheRunAtTheFirstRecord) {
    const std::string& good = example_file();
    std::string swapped = good;
    std::size_t pairs = 0;
    for (int rc = 1; rc <= 60; ++rc) {
        // Header words: the length 65, the result case, the element, the alternative 1.
        const auto a = find_words(good, {65.0f, float(rc), 1.0f, 1.0f});
        const auto b = find_words(good, {65.0f, float(rc), 35.0f, 1.0f});
        ASSERT_EQ(a.size(), 1u) << rc;
        ASSERT_EQ(b.size(), 1u) << rc;
        std::memcpy(swapped.data() + a[0], good.data() + b[0], 65 * 4);
        std::memcpy(swapped.data() + b[0], good.data() + a[0], 65 * 4);
        ++pairs;
    }
    ASSERT_EQ(pairs, 60u);
    for (const char* threads : {"1", "15"}) {
        SCOPED_TRACE(threads);
        const ScopedThreads env(threads);
        const Outcome o = run_job(std::string("swapped_") + threads, swapped);
        EXPECT_EQ(o.job.exit_status, 1) << o.job.output;
        EXPECT_EQ(occurrences(o.job.output, "     The RVSTRESS record filed under result case 1 and element 5001\n"
                                            "     names result case 1 and element 5035: the results file is damaged.\n"),
                  1u)
            << o.job.output;
        EXPECT_EQ(occurrences(o.job.output, "filed under"), 1u) << o.job.output;
        EXPECT_TRUE(has(o.job.output, "Error in TVSTOM")) << o.job.output;
        EXPECT_TRUE(has(o.job.output, "Run attempt PLATE failed!!.")) << o.job.output;
        EXPECT_FALSE(has(o.job.output, "Run PLATE completed.")) << o.job.output;
        EXPECT_FALSE(has(o.job.output, "*FAIL")) << o.job.output;
        EXPECT_EQ(o.again.exit_status, 0) << o.again.output;
    }
    const Outcome sound = run_job("sound", good);
    EXPECT_EQ(sound.job.exit_status, 0) << sound.job.output;
    EXPECT_TRUE(has(sound.job.output, "Run PLATE completed.")) << sound.job.output;
    EXPECT_FALSE(has(sound.job.output, "filed under")) << sound.job.output;
    EXPECT_TRUE(has(bytes_of(sound.folder / "example.LIS"), "5035     *FAIL  1.4580E+00  6 (+z)"));
    EXPECT_EQ(sound.again.exit_status, 0) << sound.again.output;
}

}  // namespace
