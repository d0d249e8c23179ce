// The ordered loop of a run (the hot-spot loop's machinery) on one thread and on
// several: jobs are committed in the reader's order whatever the threads, a job that
// may not be checked apart is left to the committer, a commit that answers false
// ends the loop with the jobs read after it dropped unchecked or waited for, the
// messages a worker's check issues come out at its job's commit, a check that throws
// throws at its commit, and the user's interrupt ends the loop after a commit while
// another job has been read.
#include "fatigue/engine/ordered_loop.hpp"
#include "fatigue/engine/thread_start.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/linemode/output_queue.hpp"

namespace {

struct Job : engine::OrderedJob {
    int number = 0;
    int value = 0;          // what the check made
    bool by_worker = false;
};

struct Worker {
    int checks = 0;
};

struct Case {
    const char* name;
    int jobs = 40;
    int stop_at = -1;        // the commit of this job answers false
    int serial_every = 0;    // every n-th job is checked by the committer
    int throw_at = -1;       // the check of this job throws
    int interrupt_after = -1;
};

struct Outcome {
    std::string log;         // commits and shown message lines, in order
    bool interrupted = false, threw = false;
    int read = 0;
};

Outcome run(const Case& c, int threads) {
    Outcome o;
    services::MessageBridge capture;
    capture.show = [&o](std::int32_t kind, std::int32_t, std::string_view text) {
        if (kind == -1) o.log += "message " + services::queued_line_text(text) + "\n";
        return std::int32_t{-1};
    };
    services::bind_message_bridge(capture);
    TALVUN(0, 2, 4);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < threads && threads > 1; ++i) workers.push_back(std::make_unique<Worker>());
    int next = 0;
    const auto check = [&c](Job& j) {
        if (j.number == c.throw_at) throw std::runtime_error("check failed");
        // Uneven work, so that later jobs often finish first.
        std::this_thread::sleep_for(std::chrono::microseconds(j.number % 3 == 0 ? 300 : 10));
        j.value = j.number * j.number;
        MSGPUT("checked " + std::to_string(j.number));
        MSGUSE(0);
    };
    engine::OrderedLoopSteps<Job, Worker> steps;
    steps.read = [&](Job& j) {
        if (next >= c.jobs) return false;
        j.number = next++;
        j.parallel = c.serial_every == 0 || j.number % c.serial_every != 0;
        ++o.read;
        return true;
    };
    steps.check = [&](Job& j, Worker& w) {
        ++w.checks;
        j.by_worker = true;
        check(j);
    };
    steps.commit = [&](Job& j) {
        j.worker_messages.replay();
        if (!j.checked) check(j);
        o.log += "commit " + std::to_string(j.number) + " " + std::to_string(j.value) + "\n";
        if (j.number == c.interrupt_after) UxInterruptSet();
        return j.number != c.stop_at;
    };
    try {
        o.interrupted = engine::run_ordered_loop(workers, steps, threads > 1 ? 2 * static_cast<std::size_t>(threads) : 1)
                            .interrupted;
    } catch (const std::runtime_error&) {
        o.threw = true;
    }
    UxInterruptClear();
    services::unbind_message_bridge();
    return o;
}

// The loops of the tests below: each ending, and jobs left to the committer.
const Case kCases[] = {
    {"every job apart"},
    {"every third checked by the committer", 40, -1, 3},
    {"a commit ends the loop", 40, 12},
    {"a check throws", 40, -1, 0, 17},
    {"an interrupt after the fifth", 40, -1, 0, -1, 5},
    {"an interrupt after the last comes too late", 40, -1, 0, -1, 39},
    {"no job", 0},
};

TEST(OrderedLoop, CommitsInOrderAndEndsAsOnOneThread) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome one = run(c, 1);
        for (int threads : {2, 8}) {
            SCOPED_TRACE(threads);
            const Outcome many = run(c, threads);
            EXPECT_EQ(many.log, one.log);
            EXPECT_EQ(many.interrupted, one.interrupted);
            EXPECT_EQ(many.threw, one.threw);
        }
        const std::size_t commits = [&] {
            std::size_t n = 0;
            for (std::size_t at = one.log.find("commit "); at != std::string::npos; at = one.log.find("commit ", at + 1)) ++n;
            return n;
        }();
        if (c.stop_at >= 0) EXPECT_EQ(commits, static_cast<std::size_t>(c.stop_at + 1));
        else if (c.throw_at >= 0) EXPECT_EQ(commits, static_cast<std::size_t>(c.throw_at));
        else if (c.interrupt_after >= 0 && c.interrupt_after + 1 < c.jobs) {
            EXPECT_TRUE(one.interrupted);
            EXPECT_EQ(commits, static_cast<std::size_t>(c.interrupt_after + 1));
        } else {
            EXPECT_FALSE(one.interrupted);
            EXPECT_EQ(commits, static_cast<std::size_t>(c.jobs));
        }
        // Each job's message comes just before its commit.
        if (c.jobs > 0 && c.throw_at < 0) { EXPECT_NE(one.log.find("checked 1\ncommit 1 1\n"), std::string::npos) << one.log; }
    }
}

// Worker threads that cannot be started, none of eight or only some: the loop commits
// what it commits on one thread, with the workers that started or on the calling
// thread alone, and nothing is left waiting.
TEST(OrderedLoop, WorkerThreadsThatCannotBeStartedCommitAsOnOneThread) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome one = run(c, 1);
        for (const std::int32_t allowed : {0, 1, 5}) {
            SCOPED_TRACE(allowed);
            Outcome many;
            {
                const engine::ThreadStartFailures failures(allowed);
                many = run(c, 8);
                EXPECT_EQ(failures.refused(), 1);  // the pool starts no thread after a refusal
            }
            EXPECT_EQ(many.log, one.log);
            EXPECT_EQ(many.interrupted, one.interrupted);
            EXPECT_EQ(many.threw, one.threw);
        }
    }
}

TEST(OrderedLoop, AnInterruptBeforeTheFirstJobEndsTheLoopAtOnce) {
    UxInterruptSet();
    Outcome o = run({"interrupted", 10}, 4);
    EXPECT_TRUE(o.interrupted);
    EXPECT_EQ(o.read, 0);
    EXPECT_EQ(o.log, "");
}

}  // namespace
