// fatigue/startup/tests/threaded_run_session_test.cpp
//
// RUN FATIGUE-CHECK on a transferred generated plate of 320 4-node shells (ten batches
// of the elements whose records are read ahead together), with the element loop on
// one thread, on two and on fifteen (TARVIK_THREADS; fewer where the machine has
// fewer cores): the model database files, the printed output and the journals are
// the same byte for byte, for a run that saves its results and for one that does
// not; and the same for a hot-spot run over 64 hot spots (more than the read-ahead
// window of fifteen threads), some of them on a weld normal line, and for one over
// 200 (more than three batches of the hot spots walked ahead). The clock and the
// processor time are fixed, so the files hold no time that could differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "fatigue/engine/element_loop.hpp"
#include "fatigue/engine/thread_start.hpp"
#include "platform/sys/system.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

// Sets an environment variable for its lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* v = std::getenv(name)) previous_ = v;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (previous_) setenv(name_, previous_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The plate: 20 x 16 shells, two directions of eight frequencies, and the level
// coordinates that the hot spots' extrapolation reads.
interface::ModelOptions plate_options() {
    interface::ModelOptions o;
    o.nx = 20;
    o.ny = 16;
    o.directions = 2;
    o.frequencies = 8;
    o.two_level = true;
    o.level_coordinates = true;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = [] {
        const auto folder = model_session::folder("threaded_run_files");
        model_session::write_results_file(folder, "plate", plate_options());
        return folder;
    }();
    return f;
}

struct Outcome {
    model_session::Session session;
    std::string database;
};

// Hot spots along the rows of the plate: node i and i + 1 in element e, node i + 2 in
// e + 1; beyond 192 of them, one column further on.
std::string hotspots(int count = 64) {
    std::string c;
    for (int n = 0; n < count; ++n) {
        const int row = (n / 4) % 16, x = 4 * (n % 4) + (n >= 192 ? 1 : 0);
        const int node = 1001 + 21 * row + x, element = 5001 + 20 * row + x;
        c += "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H" + std::to_string(n + 1) + "' 'spot' NODE " +
             std::to_string(node) + " " + std::to_string(element) + " NODE " + std::to_string(node + 1) + " " +
             std::to_string(element) + " NODE " + std::to_string(node + 2) + " " + std::to_string(element + 1) +
             " SKIP CURRENT-SUPERELEMENT\n";
    }
    if (count == 64) {
        c += "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 90\n";
        c += "ASSIGN WELD-NORMAL-LINE ON W1 HOTSPOT ( H1 H7 H30 )\n";
    }
    return c;
}

// The results file of the plate whose formatted text lacks the stress record of the
// result case and element (internal number), as gap.BXN beside plate.BXN.
void write_file_without_record(int result_case, int element) {
    model_session::write_results_file(files(), "gap", plate_options(), [&](const std::filesystem::path& bxf) {
        std::ifstream in(bxf);
        std::string out, line;
        bool skipping = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] != ' ') {
                std::istringstream words(line.substr(8));
                double nw = 0, c = 0, e = 0;
                skipping = line.rfind("RVSTRESS", 0) == 0 && (words >> nw >> c >> e) && nw > 0 &&
                           static_cast<int>(c) == result_case && static_cast<int>(e) == element;
            }
            if (!skipping) out += line + "\n";
        }
        in.close();
        std::ofstream(bxf) << out;
    });
}

Outcome run_on(const char* threads, const std::string& folder_name, const std::string& run,
               const std::string& results = "plate") {
    const ScopedEnvironment env("TARVIK_THREADS", threads);
    const auto folder = model_session::folder(folder_name);
    std::filesystem::copy_file(files() / (results + ".BXN"), folder / "plate.BXN",
                               std::filesystem::copy_options::overwrite_existing);
    Outcome o;
    // The session fixes the clock; the processor time is fixed here too.
    o.session = model_session::run(folder, "PLATE", "NEW",
                                   std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                       "SELECT ELEMENTS INCLUDE ALL\n" + run + "FILE EXIT\n",
                                   [] {
                                       platform::SystemFacts facts = platform::system_facts_override();
                                       facts.processor_seconds = 1.0;
                                       platform::set_system_facts(facts);
                                   });
    o.database = file_bytes(folder / "PLATE.MOD");
    return o;
}

class ThreadedRunSession : public ::testing::Test {
protected:
    // The results file is written before the suite's first session.
    static void SetUpTestSuite() { (void)files(); }
};

TEST_F(ThreadedRunSession, OneTwoAndFifteenThreadsGiveTheSameFilesAndPrints) {
    struct Case {
        const char* name;
        const char* run;
    };
    const Case cases[] = {
        {"saved", "RUN FATIGUE-CHECK R1 'saved' ELEMENT-FATIGUE-CHECK YES ALL\n"},
        {"not saved", "RUN FATIGUE-CHECK R2 'not saved' ELEMENT-FATIGUE-CHECK NO ALL\n"},
        {"hot spots saved", nullptr},
        {"hot spots not saved", nullptr},
    };
    // The run that is not saved goes over 200 hot spots: more than three batches of the
    // reading ahead, each walked while the one before is read and checked.
    const std::string hotspot_runs[] = {
        hotspots() + "RUN FATIGUE-CHECK R3 'hot spots' HOTSPOT-FATIGUE-CHECK YES ALL\n",
        hotspots(200) + "RUN FATIGUE-CHECK R4 'hot spots' HOTSPOT-FATIGUE-CHECK NO ALL\n",
    };
    int tag_number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tag = "case" + std::to_string(tag_number++);
        const bool hot = c.run == nullptr;
        const std::string run = hot ? hotspot_runs[tag_number - 3] : std::string(c.run);
        const Outcome one = run_on("1", "threaded_run_1_" + tag, run);
        ASSERT_EQ(one.session.exit_status, 0) << one.session.output;
        EXPECT_TRUE(has(one.session.output, "completed.")) << one.session.output;
        const char* completed = !hot ? "Number of elements completed:    320"
                                : tag_number == 3 ? "Number of hotspots completed:     64"
                                                  : "Number of hotspots completed:    200";
        EXPECT_TRUE(has(one.session.output, completed))
            << one.session.output;
        EXPECT_FALSE(one.database.empty());
        for (const char* threads : {"2", "15"}) {
            SCOPED_TRACE(threads);
            const Outcome many = run_on(threads, "threaded_run_" + std::string(threads) + "_" + tag, run);
            EXPECT_EQ(many.session.exit_status, 0);
            EXPECT_TRUE(one.database == many.database) << "the model database files differ";
            EXPECT_EQ(one.session.output, many.session.output);
            EXPECT_EQ(one.session.journal, many.session.journal);
        }
    }
}

// A hot-spot run over 200 hot spots, more than three batches of the reading ahead,
// whose results file lacks a stress record that only the hot spots of the last batch
// read: the run fails at the first of them, while on several threads that batch has
// been walked and its records read ahead, and it ends the same on 1, 2 and 15 threads.
TEST_F(ThreadedRunSession, AHotSpotRunThatFailsInALaterBatchEndsTheSameOnOneTwoAndFifteenThreads) {
    write_file_without_record(1, 3);
    const std::string run = hotspots(200) + "RUN FATIGUE-CHECK R5 'gap' HOTSPOT-FATIGUE-CHECK YES ALL\n";
    const Outcome one = run_on("1", "threaded_gap_1", run, "gap");
    EXPECT_TRUE(has(one.session.output, "Run attempt R5 failed!!.")) << one.session.output;
    EXPECT_TRUE(has(one.session.output, "Error in TVSTOC")) << one.session.output;
    EXPECT_FALSE(has(one.session.output, "completed.")) << one.session.output;
    for (const char* threads : {"2", "15"}) {
        SCOPED_TRACE(threads);
        const Outcome many = run_on(threads, "threaded_gap_" + std::string(threads), run, "gap");
        EXPECT_EQ(many.session.exit_status, one.session.exit_status);
        EXPECT_TRUE(one.database == many.database) << "the model database files differ";
        EXPECT_EQ(one.session.output, many.session.output);
        EXPECT_EQ(one.session.journal, many.session.journal);
    }
}

// An element run and a hot-spot run on fifteen threads whose threads cannot all be
// started: none (every pool on the calling thread), two (two workers, no reader of
// the stress records) or every worker and one reader (of the element run's three).
// Each run gives what it gives on one thread, byte for byte, and completes.
TEST_F(ThreadedRunSession, ThreadsThatCannotBeStartedGiveTheSameRunAsOneThread) {
    const std::string runs[] = {
        "RUN FATIGUE-CHECK R1 'saved' ELEMENT-FATIGUE-CHECK YES ALL\n",
        hotspots() + "RUN FATIGUE-CHECK R3 'hot spots' HOTSPOT-FATIGUE-CHECK YES ALL\n",
    };
    std::int32_t workers = 0;
    {
        const ScopedEnvironment env("TARVIK_THREADS", "15");
        workers = engine::element_loop_threads();
    }
    int tag = 0;
    for (const std::string& run : runs) {
        SCOPED_TRACE(run.substr(run.rfind("RUN ")));
        const Outcome one = run_on("1", "threads_refused_1_" + std::to_string(tag), run);
        ASSERT_EQ(one.session.exit_status, 0) << one.session.output;
        EXPECT_TRUE(has(one.session.output, "completed.")) << one.session.output;
        for (const std::int32_t allowed : {0, 2, workers + 1}) {
            SCOPED_TRACE(allowed);
            Outcome many;
            {
                const engine::ThreadStartFailures failures(allowed);
                many = run_on("15", "threads_refused_" + std::to_string(allowed) + "_" + std::to_string(tag), run);
                // The hot-spot run has one reader: it gets every thread it asks for last.
                if (workers > 1 && (allowed < workers || tag == 0)) {
                    EXPECT_GT(failures.refused(), 0);
                }
            }
            EXPECT_EQ(many.session.exit_status, 0);
            EXPECT_TRUE(one.database == many.database) << "the model database files differ";
            EXPECT_EQ(one.session.output, many.session.output);
            EXPECT_EQ(one.session.journal, many.session.journal);
        }
        ++tag;
    }
}

// A results file whose elements and nodes are named by text records and whose
// stresses are a double-precision data group (which the bulk read leaves to the keyed
// read): the run is the same on 1 and 15 threads.
TEST_F(ThreadedRunSession, TextsAndDoublePrecisionStressesGiveTheSameRunOnOneAndFifteenThreads) {
    interface::ModelOptions o = plate_options();
    o.texts = true;
    o.double_precision = true;
    model_session::write_results_file(files(), "texts", o);
    const std::string run = "RUN FATIGUE-CHECK R6 'texts' ELEMENT-FATIGUE-CHECK YES ALL\n";
    const Outcome one = run_on("1", "threaded_texts_1", run, "texts");
    ASSERT_EQ(one.session.exit_status, 0) << one.session.output;
    EXPECT_TRUE(has(one.session.output, "Run R6 completed.")) << one.session.output;
    const Outcome many = run_on("15", "threaded_texts_15", run, "texts");
    EXPECT_EQ(many.session.exit_status, 0);
    EXPECT_TRUE(one.database == many.database) << "the model database files differ";
    EXPECT_EQ(one.session.output, many.session.output);
    EXPECT_EQ(one.session.journal, many.session.journal);
}

}  // namespace
