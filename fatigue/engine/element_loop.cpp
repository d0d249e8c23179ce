// fatigue/engine/element_loop.cpp
//
// The reader, the worker pool and the committer of a run's element loop.
#include "fatigue/engine/element_loop.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>

#include "fatigue/engine/held_messages.hpp"
#include "fatigue/model/run_state.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "services/utility/text_trim.hpp"

namespace engine {

namespace {

// check_element, a numerical error failing the element instead of the program.
std::int32_t checked(const ElementUnderCheck& element, const ElementInput& input, ElementCheckRun& run,
                     const fatigue::RunStateCommon& state, ElementCheckResult& result, MessageList& messages,
                     std::int32_t& positions_done) {
    const std::string what = "element " + std::string(services::trim_white(element.member_name));
    return trap_numerical_errors(messages, what, [&] {
        return check_element(element, input, run, state, result, messages, positions_done);
    });
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Elements whose stress records are read ahead together, the batches asked for
// beyond the one in use when the loop has workers, and the reader threads that read
// them (a batch takes a reader a few milliseconds; three of them, each on a batch of
// its own, keep ahead of fifteen workers on a loaded machine, where fewer left the
// reader waiting for its batches).
constexpr std::size_t kReadAhead = 32;
constexpr std::size_t kBatchesAhead = 3;
constexpr std::int32_t kReaders = 3;

bool same_flags(const SpectralFlags& a, const SpectralFlags& b) {
    return a.warned_forward_speed == b.warned_forward_speed && a.negative_warning_printed == b.negative_warning_printed;
}

// One element on its way from the reader to the committer.
struct Slot {
    ElementJob job;
    HeldMessages setup_messages, read_messages;
    ReaderState after_set_up, after_reading;
    ElementInput input;
    // The stress extraction left by the reader: the extraction's own reports and the
    // reason of a failure, issued after the reading's.
    HeldMessages extract_messages;
    MessageList extract_list;
    ElementCheckResult result;
    MessageList messages;
    std::int32_t status = 0, positions_done = 0;
    SpectralFlags flags_start, flags_end;  // the warning state the check began and ended with
    std::exception_ptr error;
    bool pooled = false;                   // handed to the workers
    bool ready = false;                    // the workers are done with it
};

// The workers: each takes the oldest slot waiting and checks it with its own copy
// of the run's objects. BLAS works single-threaded in every thread (the moment
// products set it up once), so a check's numbers do not depend on the thread count.
class WorkerPool {
public:
    WorkerPool(std::int32_t count, const ElementCheckRun& master, const fatigue::RunStateCommon& state)
        : state_(state), message_settings_(services::message_settings()) {
        runs_.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) runs_.push_back(std::make_unique<ElementCheckRun>(master));
        for (std::int32_t i = 0; i < count; ++i)
            threads_.emplace_back([this, i](std::stop_token stop) { work(stop, *runs_[static_cast<std::size_t>(i)]); });
    }
    ~WorkerPool() {
        for (auto& t : threads_) t.request_stop();
        wake_.notify_all();
        threads_.clear();   // joins
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(Slot* slot) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot->pooled = true;
            waiting_.push_back(slot);
        }
        wake_.notify_one();
    }
    // The worker's objects (their times).
    const std::vector<std::unique_ptr<ElementCheckRun>>& runs() const { return runs_; }
    void wait(Slot* slot) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [slot] { return slot->ready; });
    }
    // The warning state of the one-thread run has moved on to flags: a slot still
    // waiting starts from it, and a slot checked from an older state whose check
    // changed the state is checked again from it (on a worker, so that the committer
    // need not check it itself when it comes to it). A slot a worker has now is left.
    void refresh(Slot* slot, const SpectralFlags& flags) {
        bool again = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (std::find(waiting_.begin(), waiting_.end(), slot) != waiting_.end()) {
                slot->flags_start = flags;
                return;
            }
            if (!slot->ready || slot->error || same_flags(slot->flags_start, slot->flags_end) ||
                same_flags(slot->flags_start, flags))
                return;
            slot->ready = false;
            slot->flags_start = flags;
            slot->result = ElementCheckResult{};
            slot->messages.clear();
            slot->positions_done = 0;
            waiting_.push_front(slot);
            again = true;
        }
        if (again) wake_.notify_one();
    }
    // Takes back a slot not yet started, so that the committer may drop it; false
    // when a worker has it.
    bool withdraw(Slot* slot) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
            if (*it == slot) {
                waiting_.erase(it);
                return true;
            }
        return slot->ready;
    }

private:
    void work(std::stop_token stop, ElementCheckRun& run) {
        // The messages that the worker's stress extraction issues are held with the
        // element it works on.
        WorkerMessages own(message_settings_);
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) return;
                slot = waiting_.front();
                waiting_.pop_front();
            }
            try {
                run.flags = slot->flags_start;
                own.hold(&slot->extract_messages);
                complete_element_input(slot->input, run, slot->extract_list);
                own.hold(nullptr);
                slot->status = checked(slot->job.element, slot->input, run, state_, slot->result, slot->messages,
                                       slot->positions_done);
                // The results records are built here; the committer only writes them.
                if (slot->status == 0 && run.save_results) {
                    const auto t0 = std::chrono::steady_clock::now();
                    build_point_records(slot->result, state_, slot->result.saved);
                    run.check_seconds += seconds_since(t0);
                }
                slot->flags_end = run.flags;
            } catch (...) {
                slot->error = std::current_exception();
            }
            own.hold(nullptr);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                slot->ready = true;
            }
            done_.notify_all();
        }
    }

    const fatigue::RunStateCommon& state_;
    const MsgBuffer message_settings_;
    std::vector<std::unique_ptr<ElementCheckRun>> runs_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    std::deque<Slot*> waiting_;
    std::vector<std::jthread> threads_;   // last: joined before the rest goes
};

}  // namespace

ElementLoopTimes& element_loop_times() {
    static ElementLoopTimes t;
    return t;
}

std::int32_t element_loop_threads() {
    const unsigned hw = std::thread::hardware_concurrency();
    std::int32_t n = hw > 0 ? static_cast<std::int32_t>(std::min(hw, 1024u)) : 1;
    if (const char* e = std::getenv("TARVIK_THREADS")) {
        char* end = nullptr;
        const long v = std::strtol(e, &end, 10);
        if (end != e && *end == '\0' && v >= 1 && v < n) n = static_cast<std::int32_t>(v);
    }
    return std::max(n, 1);
}

ElementLoopEnd run_element_loop(std::span<const std::int32_t> members, ElementCheckRun& run,
                                fatigue::RunStateCommon& state, const ElementLoopSteps& steps,
                                std::int32_t threads) {
    ElementLoopEnd end;
    ElementLoopTimes& times = element_loop_times();
    const auto started = std::chrono::steady_clock::now();
    const double master_transfer = run.transfer_seconds, master_checks = run.check_seconds,
                 master_extract = run.extract_seconds;
    const bool serial = static_cast<bool>(steps.serial_check);
    const std::int32_t workers = serial ? 1 : std::max(threads, 1);
    // Elements between the reader and the committer.
    const std::size_t window = workers > 1 ? 2 * static_cast<std::size_t>(workers) : 1;
    std::unique_ptr<WorkerPool> pool;
    if (workers > 1) pool = std::make_unique<WorkerPool>(workers, run, state);
    SpectralFlags committed = run.flags;

    // Stress records read ahead for the reader: batches of the elements of the
    // members to come, asked for in member order (planned: the members up to there
    // are in batches asked for), each member's element looked up once.
    StressRecordStore records;
    const StressRecordStore* const previous_records = run.records;
    run.records = &records;
    bool records_started = false;
    std::size_t planned = 0;
    std::vector<std::int32_t> element_of_member(steps.element_of ? members.size() : 0, 0);
    const auto element_at = [&](std::size_t j) {
        if (element_of_member[j] == 0) element_of_member[j] = steps.element_of(members[j]);
        return element_of_member[j];
    };
    // Asks for the batch of the members from `from` on.
    const auto plan_batch = [&](std::size_t from) {
        std::vector<std::int32_t> batch;
        std::size_t j = from;
        for (; j < members.size() && batch.size() < kReadAhead; ++j)
            if (members[j] > 0) batch.push_back(element_at(j));
        planned = j;
        if (!batch.empty()) records.request(std::move(batch));
    };
    // The records of the member at index j are here, and with workers the batches
    // after it are asked for.
    const auto records_for = [&](std::size_t j, std::int32_t element) {
        if (!records_started) {
            records.start(run.transfer, run.cases, pool ? kReaders : 0);
            records_started = true;
        }
        {
            // A record that cannot be read is read again, and reported, by its
            // element's own reading: what the library says now is dropped.
            HeldMessages dropped;
            HoldMessages hold(&dropped);
            while (!records.holds(element) && records.requested() > 0) records.take();
            if (!records.holds(element)) {
                plan_batch(j);
                records.take();
            }
        }
        if (pool)
            while (records.requested() < kBatchesAhead && planned < members.size()) plan_batch(planned);
    };
    std::deque<std::unique_ptr<Slot>> slots;
    // The stress buffers of committed elements, handed to the next ones read so that
    // their room is not allocated and faulted in afresh for every element.
    std::vector<ElementStressInput> spare_stresses;
    std::size_t next = 0;
    bool reader_done = false, first = true;
    std::optional<std::chrono::steady_clock::time_point> read_end;
    // Reads the next element into a new slot; false when none is left.
    const auto read_next = [&]() -> bool {
        while (next < members.size()) {
            const std::int32_t m = members[next++];
            if (m <= 0) continue;
            auto slot = std::make_unique<Slot>();
            slot->job.member = m;
            if (!spare_stresses.empty()) {
                slot->input.stresses = std::move(spare_stresses.back());
                spare_stresses.pop_back();
            }
            // The set-up's messages are held while earlier elements wait for the
            // committer; the reading's always, for they follow the capacity check.
            const bool ahead = !slots.empty();
            {
                const auto t0 = std::chrono::steady_clock::now();
                HoldMessages hold(ahead ? &slot->setup_messages : nullptr);
                const bool use = steps.set_up(slot->job);
                times.set_up += seconds_since(t0);
                if (!use) {
                    // Its records, read ahead with the others of its batch, go.
                    if (steps.element_of && next - 1 < planned) records.drop(element_at(next - 1));
                    continue;
                }
            }
            slot->after_set_up = ReaderState::of(state);
            if (slot->job.setup_status != 0 || serial) {
                // The set-up failed (nothing after it is read) or the element is
                // checked by the serial routine when the committer reaches it.
                reader_done = slot->job.setup_status != 0;
                slot->after_reading = slot->after_set_up;
                slots.push_back(std::move(slot));
                return true;
            }
            {
                const auto t0 = std::chrono::steady_clock::now();
                const std::int32_t element = slot->job.element.element;
                if (steps.element_of && !records.holds(element)) records_for(next - 1, element);
                HoldMessages hold(&slot->read_messages);
                // With workers the stress extraction of the element's records is theirs.
                read_element_input(slot->job.element, run, state, slot->input, pool != nullptr);
                records.drop(element);
                times.reading += seconds_since(t0);
            }
            slot->after_reading = ReaderState::of(state);
            slot->flags_start = committed;
            Slot* raw = slot.get();
            slots.push_back(std::move(slot));
            // The first element is checked by the committer itself: a stop that the
            // run's settings cause comes on the calling thread, as in the
            // one-thread run, before any worker has begun.
            if (pool && raw->input.status == 0 && !first) pool->submit(raw);
            first = false;
            return true;
        }
        return false;
    };
    bool filled = false;
    const auto fill = [&] {
        while (!reader_done && slots.size() < window)
            if (!read_next()) reader_done = true;
        if (!filled && (reader_done || slots.size() >= window)) {
            filled = true;
            times.fill += seconds_since(started);
        }
        if (reader_done && !read_end) read_end = std::chrono::steady_clock::now();
    };
    // Drops the slots not committed; a slot a worker holds is waited for.
    const auto discard = [&] {
        for (auto& s : slots)
            if (pool && s->pooled && !pool->withdraw(s.get())) pool->wait(s.get());
        slots.clear();
    };

    try {
        if (UxInterruptPending() != 0) {
            end.interrupted = true;
            reader_done = true;
        }
        fill();
        while (!slots.empty()) {
            Slot& x = *slots.front();
            x.after_set_up.put(state);
            x.setup_messages.replay();
            if (x.job.setup_status != 0) {
                end.status = x.job.setup_status;
                break;
            }
            if (!steps.before(x.job)) {
                end.capacity_stop = true;
                break;
            }
            std::int32_t status = 0;
            if (serial) {
                status = steps.serial_check(x.job, x.result);
            } else {
                if (x.pooled) {
                    const auto t0 = std::chrono::steady_clock::now();
                    pool->wait(&x);
                    times.waiting += seconds_since(t0);
                }
                if (x.error) std::rethrow_exception(x.error);
                // A check that changed the warning state from a state since moved on
                // is checked again from the state of the one-thread run.
                const bool stale = x.pooled && !same_flags(x.flags_start, x.flags_end) && !same_flags(x.flags_start, committed);
                if (!x.pooled || stale) {
                    if (x.input.stresses.deferred.pending) {
                        HoldMessages hold(&x.extract_messages);
                        complete_element_input(x.input, run, x.extract_list);
                    }
                    x.result = ElementCheckResult{};
                    x.messages.clear();
                    run.flags = committed;
                    x.status = checked(x.job.element, x.input, run, state, x.result, x.messages, x.positions_done);
                    x.flags_end = run.flags;
                }
                const SpectralFlags before_commit = committed;
                committed.warned_forward_speed = committed.warned_forward_speed || x.flags_end.warned_forward_speed;
                committed.negative_warning_printed =
                    committed.negative_warning_printed || x.flags_end.negative_warning_printed;
                if (pool && !same_flags(before_commit, committed))
                    for (auto& later : slots)
                        if (later.get() != &x && later->pooled) pool->refresh(later.get(), committed);
                x.read_messages.replay();
                x.extract_messages.replay();
                x.after_reading.put(state);
                const auto t0 = std::chrono::steady_clock::now();
                status = element_check_outputs(x.job.element, run, x.result, x.positions_done, x.status);
                times.outputs += seconds_since(t0);
                ++times.elements;
                times.points += static_cast<std::int64_t>(x.result.positions.size());
                x.input.messages.issue();
                x.extract_list.issue();
                x.messages.issue();
            }
            const ElementStep step = steps.after(x.job, x.result, status);
            if (spare_stresses.size() < window) {
                ElementStressInput& used = x.input.stresses;
                used.complex.clear();
                used.points.clear();
                used.wnl_dirs.clear();
                spare_stresses.push_back(std::move(used));
            }
            slots.pop_front();
            if (step == ElementStep::kCapacityStop) {
                end.capacity_stop = true;
                break;
            }
            if (step == ElementStep::kFail) {
                end.status = status != 0 ? status : 1;
                break;
            }
            // An interrupt ends the loop after this element, before the next one is read
            // (on one thread) or given out (on several); after the last it is too late.
            const bool more = !slots.empty() || std::any_of(members.begin() + static_cast<std::ptrdiff_t>(next),
                                                            members.end(), [](std::int32_t m) { return m > 0; });
            if (more && UxInterruptPending() != 0) {
                end.interrupted = true;
                break;
            }
            fill();
        }
    } catch (...) {
        discard();
        run.flags = committed;
        run.records = previous_records;
        throw;
    }
    discard();
    run.flags = committed;
    run.records = previous_records;
    times.threads = workers;
    const StressRecordStore::Counts counts = records.counts();
    times.records += counts.bulk + counts.keyed;
    times.keyed_records += counts.keyed;
    times.bulk_reading += counts.bulk_seconds;
    times.reader_waiting += counts.waited;
    if (read_end) times.drain += std::chrono::duration<double>(std::chrono::steady_clock::now() - *read_end).count();
    times.transfer += run.transfer_seconds - master_transfer;
    times.checks += run.check_seconds - master_checks;
    times.extraction += run.extract_seconds - master_extract;
    if (pool)
        for (const auto& r : pool->runs()) {
            times.transfer += r->transfer_seconds - master_transfer;
            times.checks += r->check_seconds - master_checks;
            times.extraction += r->extract_seconds - master_extract;
        }
    times.wall += seconds_since(started);
    return end;
}

}  // namespace engine
