// fatigue/engine/element_loop.cpp
//
// The reader, the worker pool and the committer of a run's element loop. One run of
// the loop is an ElementLoop: what the reader and the committer keep between
// elements are its members, and each step of theirs is one of its methods.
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
#include <system_error>
#include <thread>

#include "fatigue/engine/held_messages.hpp"
#include "fatigue/engine/thread_start.hpp"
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
    // A worker whose thread cannot be started (the system's limit of threads) is not
    // had: the pool works with the threads that did start (size, possibly 0).
    WorkerPool(std::int32_t count, const ElementCheckRun& master, const fatigue::RunStateCommon& state)
        : state_(state), message_settings_(services::message_settings()) {
        runs_.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) runs_.push_back(std::make_unique<ElementCheckRun>(master));
        threads_.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            ElementCheckRun* own = runs_[static_cast<std::size_t>(i)].get();
            try {
                threads_.push_back(start_thread([this, own](std::stop_token stop) { work(stop, *own); }));
            } catch (const std::system_error&) {
                break;
            }
        }
        runs_.resize(threads_.size());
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
    // The workers whose threads started.
    std::int32_t size() const { return static_cast<std::int32_t>(threads_.size()); }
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

// One run of the element loop: the reader's, the committer's and the shared state
// are its members, and its steps the methods below. The reader (read_next, fill)
// and the committer (commit_next) both run on the calling thread; the workers
// touch only the slots handed to the pool.
class ElementLoop {
public:
    ElementLoop(std::span<const std::int32_t> members, ElementCheckRun& run, fatigue::RunStateCommon& state,
                const ElementLoopSteps& steps, std::int32_t threads)
        : members_(members), run_(run), state_(state), steps_(steps), serial_(static_cast<bool>(steps.serial_check)),
          workers_(serial_ ? 1 : std::max(threads, 1)),
          master_transfer_(run.transfer_seconds), master_checks_(run.check_seconds),
          master_extract_(run.extract_seconds), committed_(run.flags), previous_records_(run.records),
          element_of_member_(steps.element_of ? members.size() : 0, 0) {
        if (workers_ > 1) {
            // The workers that could be started; with none the loop is the one-thread loop.
            pool_ = std::make_unique<WorkerPool>(workers_, run, state);
            if (pool_->size() == 0) pool_.reset();
            workers_ = pool_ ? pool_->size() : 1;
        }
        window_ = pool_ ? 2 * static_cast<std::size_t>(workers_) : 1;
        run_.records = &records_;
    }
    ElementLoop(const ElementLoop&) = delete;
    ElementLoop& operator=(const ElementLoop&) = delete;

    ElementLoopEnd run() {
        try {
            if (UxInterruptPending() != 0) {
                end_.interrupted = true;
                reader_done_ = true;
            }
            fill();
            while (!slots_.empty()) {
                if (!commit_next()) break;
                fill();
            }
        } catch (...) {
            wind_up();
            throw;
        }
        wind_up();
        record_times();
        return end_;
    }

private:
    // --- Stress records read ahead --------------------------------------------
    // Batches of the elements of the members to come, asked for in member order
    // (planned_: the members up to there are in batches asked for), each member's
    // element looked up once.
    std::int32_t element_at(std::size_t j) {
        if (element_of_member_[j] == 0) element_of_member_[j] = steps_.element_of(members_[j]);
        return element_of_member_[j];
    }
    // Asks for the batch of the members from `from` on.
    void plan_batch(std::size_t from) {
        std::vector<std::int32_t> batch;
        std::size_t j = from;
        for (; j < members_.size() && batch.size() < kReadAhead; ++j)
            if (members_[j] > 0) batch.push_back(element_at(j));
        planned_ = j;
        if (!batch.empty()) records_.request(std::move(batch));
    }
    // The records of the member at index j are here, and with workers the batches
    // after it are asked for.
    void records_for(std::size_t j, std::int32_t element) {
        if (!records_started_) {
            records_.start(run_.transfer, run_.cases, pool_ ? kReaders : 0);
            records_started_ = true;
        }
        {
            // A record that cannot be read is read again, and reported, by its
            // element's own reading: what the library says now is dropped.
            HeldMessages dropped;
            HoldMessages hold(&dropped);
            while (!records_.holds(element) && records_.requested() > 0) records_.take();
            if (!records_.holds(element)) {
                plan_batch(j);
                records_.take();
            }
        }
        if (pool_)
            while (records_.requested() < kBatchesAhead && planned_ < members_.size()) plan_batch(planned_);
    }

    // --- The reader -----------------------------------------------------------
    // Reads the next element into a new slot; false when none is left.
    bool read_next() {
        while (next_ < members_.size()) {
            const std::int32_t m = members_[next_++];
            if (m <= 0) continue;
            auto slot = std::make_unique<Slot>();
            slot->job.member = m;
            if (!spare_stresses_.empty()) {
                slot->input.stresses = std::move(spare_stresses_.back());
                spare_stresses_.pop_back();
            }
            if (!set_up(*slot)) continue;
            slot->after_set_up = ReaderState::of(state_);
            if (slot->job.setup_status != 0 || serial_) {
                // The set-up failed (nothing after it is read) or the element is
                // checked by the serial routine when the committer reaches it.
                reader_done_ = slot->job.setup_status != 0;
                slot->after_reading = slot->after_set_up;
                slots_.push_back(std::move(slot));
                return true;
            }
            read_input(*slot);
            slot->after_reading = ReaderState::of(state_);
            slot->flags_start = committed_;
            Slot* raw = slot.get();
            slots_.push_back(std::move(slot));
            // The first element is checked by the committer itself: a stop that the
            // run's settings cause comes on the calling thread, as in the
            // one-thread run, before any worker has begun.
            if (pool_ && raw->input.status == 0 && !first_) pool_->submit(raw);
            first_ = false;
            return true;
        }
        return false;
    }

    // The member data of the slot's element; false when the member is passed over.
    bool set_up(Slot& slot) {
        // The set-up's messages are held while earlier elements wait for the
        // committer; the reading's always, for they follow the capacity check.
        const bool ahead = !slots_.empty();
        const auto t0 = std::chrono::steady_clock::now();
        HoldMessages hold(ahead ? &slot.setup_messages : nullptr);
        const bool use = steps_.set_up(slot.job);
        times_.set_up += seconds_since(t0);
        // Its records, read ahead with the others of its batch, go.
        if (!use && steps_.element_of && next_ - 1 < planned_) records_.drop(element_at(next_ - 1));
        return use;
    }

    // The element's static stresses and its stresses of every result case.
    void read_input(Slot& slot) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::int32_t element = slot.job.element.element;
        if (steps_.element_of && !records_.holds(element)) records_for(next_ - 1, element);
        HoldMessages hold(&slot.read_messages);
        // With workers the stress extraction of the element's records is theirs.
        read_element_input(slot.job.element, run_, state_, slot.input, pool_ != nullptr);
        records_.drop(element);
        times_.reading += seconds_since(t0);
    }

    // Reads until the window is full or no element is left.
    void fill() {
        while (!reader_done_ && slots_.size() < window_)
            if (!read_next()) reader_done_ = true;
        if (!filled_ && (reader_done_ || slots_.size() >= window_)) {
            filled_ = true;
            times_.fill += seconds_since(started_);
        }
        if (reader_done_ && !read_end_) read_end_ = std::chrono::steady_clock::now();
    }

    // --- The committer --------------------------------------------------------
    // Commits the oldest slot; false when the loop ends with it.
    bool commit_next() {
        Slot& x = *slots_.front();
        x.after_set_up.put(state_);
        x.setup_messages.replay();
        if (x.job.setup_status != 0) {
            end_.status = x.job.setup_status;
            return false;
        }
        if (!steps_.before(x.job)) {
            end_.capacity_stop = true;
            return false;
        }
        const std::int32_t status = serial_ ? steps_.serial_check(x.job, x.result) : commit_check(x);
        const ElementStep step = steps_.after(x.job, x.result, status);
        recycle(x);
        slots_.pop_front();
        if (step == ElementStep::kCapacityStop) {
            end_.capacity_stop = true;
            return false;
        }
        if (step == ElementStep::kFail) {
            end_.status = status != 0 ? status : 1;
            return false;
        }
        return !interrupted();
    }

    // The check of the slot (the worker's, or the committer's own) and the
    // element's outputs and messages; the status of its outputs.
    std::int32_t commit_check(Slot& x) {
        take_check(x);
        commit_warnings(x);
        x.read_messages.replay();
        x.extract_messages.replay();
        x.after_reading.put(state_);
        const auto t0 = std::chrono::steady_clock::now();
        const std::int32_t status = element_check_outputs(x.job.element, run_, x.result, x.positions_done, x.status);
        times_.outputs += seconds_since(t0);
        ++times_.elements;
        times_.points += static_cast<std::int64_t>(x.result.positions.size());
        x.input.messages.issue();
        x.extract_list.issue();
        x.messages.issue();
        return status;
    }

    // The worker's check of the slot, waited for; a slot not pooled, or checked from
    // a warning state since moved on that its check changed, is checked here from
    // the state of the one-thread run.
    void take_check(Slot& x) {
        if (x.pooled) {
            const auto t0 = std::chrono::steady_clock::now();
            pool_->wait(&x);
            times_.waiting += seconds_since(t0);
        }
        if (x.error) std::rethrow_exception(x.error);
        const bool stale = x.pooled && !same_flags(x.flags_start, x.flags_end) && !same_flags(x.flags_start, committed_);
        if (x.pooled && !stale) return;
        if (x.input.stresses.deferred.pending) {
            HoldMessages hold(&x.extract_messages);
            complete_element_input(x.input, run_, x.extract_list);
        }
        x.result = ElementCheckResult{};
        x.messages.clear();
        run_.flags = committed_;
        x.status = checked(x.job.element, x.input, run_, state_, x.result, x.messages, x.positions_done);
        x.flags_end = run_.flags;
    }

    // The warning state moves on with the slot's check; the slots given out after
    // it are brought up to date.
    void commit_warnings(const Slot& x) {
        const SpectralFlags before_commit = committed_;
        committed_.warned_forward_speed = committed_.warned_forward_speed || x.flags_end.warned_forward_speed;
        committed_.negative_warning_printed = committed_.negative_warning_printed || x.flags_end.negative_warning_printed;
        if (pool_ && !same_flags(before_commit, committed_))
            for (auto& later : slots_)
                if (later.get() != &x && later->pooled) pool_->refresh(later.get(), committed_);
    }

    // The stress buffers of a committed element go to the next ones read, so that
    // their room is not allocated and faulted in afresh for every element.
    void recycle(Slot& x) {
        if (spare_stresses_.size() >= window_) return;
        ElementStressInput& used = x.input.stresses;
        used.complex.clear();
        used.points.clear();
        used.wnl_dirs.clear();
        spare_stresses_.push_back(std::move(used));
    }

    // An interrupt ends the loop after this element, before the next one is read
    // (on one thread) or given out (on several); after the last it is too late.
    bool interrupted() {
        const bool more = !slots_.empty() || std::any_of(members_.begin() + static_cast<std::ptrdiff_t>(next_),
                                                         members_.end(), [](std::int32_t m) { return m > 0; });
        if (more && UxInterruptPending() != 0) {
            end_.interrupted = true;
            return true;
        }
        return false;
    }

    // --- The end --------------------------------------------------------------
    // Drops the slots not committed (a slot a worker holds is waited for) and gives
    // the run its warning state and records back.
    void wind_up() {
        for (auto& s : slots_)
            if (pool_ && s->pooled && !pool_->withdraw(s.get())) pool_->wait(s.get());
        slots_.clear();
        run_.flags = committed_;
        run_.records = previous_records_;
    }

    void record_times() {
        times_.threads = workers_;
        const StressRecordStore::Counts counts = records_.counts();
        times_.records += counts.bulk + counts.keyed;
        times_.keyed_records += counts.keyed;
        times_.bulk_reading += counts.bulk_seconds;
        times_.reader_waiting += counts.waited;
        if (read_end_)
            times_.drain += std::chrono::duration<double>(std::chrono::steady_clock::now() - *read_end_).count();
        times_.transfer += run_.transfer_seconds - master_transfer_;
        times_.checks += run_.check_seconds - master_checks_;
        times_.extraction += run_.extract_seconds - master_extract_;
        if (pool_)
            for (const auto& r : pool_->runs()) {
                times_.transfer += r->transfer_seconds - master_transfer_;
                times_.checks += r->check_seconds - master_checks_;
                times_.extraction += r->extract_seconds - master_extract_;
            }
        times_.wall += seconds_since(started_);
    }

    // --- Members --------------------------------------------------------------
    std::span<const std::int32_t> members_;
    ElementCheckRun& run_;
    fatigue::RunStateCommon& state_;
    const ElementLoopSteps& steps_;
    ElementLoopTimes& times_ = element_loop_times();
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    const bool serial_;
    std::int32_t workers_;              // the worker threads (1: the loop on the calling thread)
    std::size_t window_ = 1;            // elements between the reader and the committer
    const double master_transfer_, master_checks_, master_extract_;
    ElementLoopEnd end_;
    std::unique_ptr<WorkerPool> pool_;
    SpectralFlags committed_;           // the warning state of the one-thread run at the committer
    StressRecordStore records_;
    const StressRecordStore* const previous_records_;
    bool records_started_ = false;
    std::size_t planned_ = 0;
    std::vector<std::int32_t> element_of_member_;
    std::deque<std::unique_ptr<Slot>> slots_;
    std::vector<ElementStressInput> spare_stresses_;
    std::size_t next_ = 0;              // the reader's next member
    bool reader_done_ = false, first_ = true, filled_ = false;
    std::optional<std::chrono::steady_clock::time_point> read_end_;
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
    return ElementLoop(members, run, state, steps, threads).run();
}

}  // namespace engine
