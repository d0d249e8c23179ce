// fatigue/engine/ordered_loop.hpp
//
// A loop of a run over check objects taken in a fixed order (the hot spots of a
// hot-spot run), on several threads: the calling thread, as reader, gathers each
// job in that order (read); a pool of workers checks the jobs that may be checked
// apart (check, each worker with its own objects); the calling thread, as committer,
// takes the jobs in the reader's order and does the rest (commit), checking itself
// the jobs that were not given to the workers. At most `window` jobs lie between
// the reader and the committer, so memory is set by the window, not by the model.
//
// What each thread may touch: read and commit run on the calling thread only and
// may use the result file, the model database and the message module; check runs on
// a worker and touches only the job and the worker's own objects (the messages its
// message module issues are held with the job, in job.worker_messages, for the
// committer to issue). A job's commit answers false to end the loop there (a stop, a
// failure): the jobs read after it are discarded whole.
//
// An interrupt of the user (the toolkit's interrupt flag) is looked at after each job
// committed while another one has been read: the loop ends there, before the next
// job is committed, as in the one-thread loop.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include "fatigue/engine/held_messages.hpp"
#include "fatigue/engine/thread_start.hpp"
#include "toolkit/linemode/output_queue.hpp"

namespace engine {

// What a job of the loop carries for the loop itself.
struct OrderedJob {
    bool parallel = true;             // may be checked by a worker (else the committer checks it)
    bool checked = false;             // a worker has checked it
    HeldMessages worker_messages;     // what the worker's message module issued
    std::exception_ptr error;         // what the worker's check threw
    bool pooled = false, ready = false;
};

// How the loop ended.
struct OrderedLoopEnd {
    bool interrupted = false;         // the user's interrupt ended the loop after a job
};

template <class Job, class Worker>
struct OrderedLoopSteps {
    std::function<bool(Job&)> read;             // false: no job is left (the job is dropped)
    std::function<void(Job&, Worker&)> check;   // a parallel job on a worker
    std::function<bool(Job&)> commit;           // false: the loop ends after this job
};

// Runs the loop; workers holds one object per worker thread (none: everything on the
// calling thread, job by job).
template <class Job, class Worker>
OrderedLoopEnd run_ordered_loop(std::vector<std::unique_ptr<Worker>>& workers, const OrderedLoopSteps<Job, Worker>& steps,
                                std::size_t window) {
    struct Pool {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::condition_variable done;
        std::deque<Job*> waiting;
        std::vector<std::jthread> threads;   // last: joined before the rest goes
    };
    OrderedLoopEnd end;
    std::unique_ptr<Pool> pool;
    const MsgBuffer settings = services::message_settings();
    if (!workers.empty()) {
        pool = std::make_unique<Pool>();
        Pool* p = pool.get();
        const auto work = [p, &steps, &settings](std::stop_token stop, Worker& own) {
            WorkerMessages messages(settings);
            for (;;) {
                Job* job = nullptr;
                {
                    std::unique_lock<std::mutex> lock(p->mutex);
                    if (!p->wake.wait(lock, stop, [p] { return !p->waiting.empty(); })) return;
                    job = p->waiting.front();
                    p->waiting.pop_front();
                }
                messages.hold(&job->worker_messages);
                try {
                    steps.check(*job, own);
                    job->checked = true;
                } catch (...) {
                    job->error = std::current_exception();
                }
                messages.hold(nullptr);
                {
                    std::lock_guard<std::mutex> lock(p->mutex);
                    job->ready = true;
                }
                p->done.notify_all();
            }
        };
        // A worker whose thread cannot be started (the system's limit of threads) is not
        // had: the loop works with those that did start, and with none on the calling
        // thread, job by job.
        for (auto& w : workers) {
            Worker* own = w.get();
            try {
                pool->threads.push_back(start_thread([work, own](std::stop_token stop) { work(stop, *own); }));
            } catch (const std::system_error&) {
                break;
            }
        }
        if (pool->threads.empty()) pool.reset();
    }
    window = std::max<std::size_t>(window, 1);
    std::deque<std::unique_ptr<Job>> jobs;
    bool reader_done = false;
    const auto fill = [&] {
        while (!reader_done && jobs.size() < window) {
            auto job = std::make_unique<Job>();
            if (!steps.read(*job)) {
                reader_done = true;
                break;
            }
            Job* raw = job.get();
            jobs.push_back(std::move(job));
            if (pool && raw->parallel) {
                {
                    std::lock_guard<std::mutex> lock(pool->mutex);
                    raw->pooled = true;
                    pool->waiting.push_back(raw);
                }
                pool->wake.notify_one();
            }
        }
    };
    // Drops the jobs not committed; a job a worker holds is waited for.
    const auto discard = [&] {
        if (pool) {
            std::unique_lock<std::mutex> lock(pool->mutex);
            for (auto& j : jobs) {
                if (!j->pooled) continue;
                const auto at = std::find(pool->waiting.begin(), pool->waiting.end(), j.get());
                if (at != pool->waiting.end()) pool->waiting.erase(at);
                else pool->done.wait(lock, [&j] { return j->ready; });
            }
        }
        jobs.clear();
        if (pool) {
            for (auto& t : pool->threads) t.request_stop();
            pool->wake.notify_all();
            pool->threads.clear();
        }
    };
    try {
        if (UxInterruptPending() != 0) {
            end.interrupted = true;
            reader_done = true;
        }
        fill();
        while (!jobs.empty()) {
            Job& x = *jobs.front();
            if (x.pooled) {
                std::unique_lock<std::mutex> lock(pool->mutex);
                pool->done.wait(lock, [&x] { return x.ready; });
            }
            if (x.error) std::rethrow_exception(x.error);
            const bool go_on = steps.commit(x);
            jobs.pop_front();
            if (!go_on) break;
            fill();
            if (!jobs.empty() && UxInterruptPending() != 0) {
                end.interrupted = true;
                break;
            }
        }
    } catch (...) {
        discard();
        throw;
    }
    discard();
    return end;
}

}  // namespace engine
