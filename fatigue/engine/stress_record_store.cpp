// fatigue/engine/stress_record_store.cpp
//
// The batches of stress records read ahead, their readers and the keyed reads of
// what the bulk read left out.
#include "fatigue/engine/stress_record_store.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <stop_token>
#include <thread>
#include <unordered_map>
#include <utility>

#include "fatigue/engine/element_transfer_functions.hpp"
#include "fatigue/engine/result_case_attributes.hpp"
#include "fatigue/engine/thread_start.hpp"
#include "femdb/bulk_records.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_reading.hpp"

namespace engine {

namespace {

constexpr std::string_view kGroup = "RVSTRESS";

// The records of one batch: those of the bulk read in its room, those of the keyed
// read after them in spill.
struct Batch {
    femdb::RecordBatch bulk;
    std::vector<std::int32_t> elements;       // distinct, in the order asked for
    std::vector<float> spill;
    struct Place {
        std::size_t at = 0;                   // offset in spill plus one; 0: no record
        std::uint32_t length = 0;
    };
    std::vector<Place> spill_places;          // (case slot, element)
    std::vector<std::uint8_t> kept;           // (case slot, element): the bulk read's record is taken

    std::span<const float> record(std::size_t slot, std::size_t j) const {
        const std::size_t k = slot * elements.size() + j;
        if (kept[k] != 0) return bulk.record(slot, j);
        const Place& p = spill_places[k];
        if (p.at == 0) return {};
        return {spill.data() + (p.at - 1), p.length};
    }
};

// Batches whose records nothing holds any more, kept for their room; shared by the
// store and the batches it gave out, so that the last holder of a batch (a worker's
// extraction, perhaps after the store has gone) can give it back.
struct Recycler {
    std::mutex mutex;
    std::vector<std::unique_ptr<Batch>> spare;
    static constexpr std::size_t kKept = 4;

    std::unique_ptr<Batch> get() {
        std::lock_guard<std::mutex> lock(mutex);
        if (spare.empty()) return std::make_unique<Batch>();
        auto b = std::move(spare.back());
        spare.pop_back();
        return b;
    }
    void give_back(Batch* b) {
        std::unique_ptr<Batch> owned(b);
        std::lock_guard<std::mutex> lock(mutex);
        if (spare.size() < kKept) spare.push_back(std::move(owned));
    }
};

// A batch asked for, on its way from the request to the take.
struct Pending {
    std::unique_ptr<Batch> batch;
    bool claimed = false;   // a reader thread reads it
    bool done = false;      // its bulk read is done
};

}  // namespace

struct StressRecordStore::State {
    bool started = false;
    std::vector<std::int32_t> cases;                          // result case numbers, one slot each
    std::unordered_map<std::int32_t, std::int32_t> slot_of_case;
    femdb::KeyedGroupView view;
    std::unique_ptr<femdb::BulkRecordReader> own_reader;      // the calling thread's
    std::shared_ptr<Recycler> recycler = std::make_shared<Recycler>();

    std::mutex mutex;
    std::condition_variable_any wake;
    std::condition_variable done;
    std::deque<std::shared_ptr<Pending>> queue;

    struct Held {
        std::shared_ptr<const Batch> batch;
        std::uint32_t j = 0;
    };
    std::unordered_map<std::int32_t, Held> held;
    // The element found last, and its slot lookup (an element's records are asked for
    // one case after another).
    mutable std::int32_t last_element = 0;
    mutable const Held* last_held = nullptr;
    mutable std::int32_t last_case = 0, last_slot = -1;
    Counts counts;
    std::vector<std::jthread> readers;   // last: joined before the rest goes

    std::vector<std::int32_t> slot_by_number;   // slot + 1 of case numbers 1..kDirectCases (0: none)
    static constexpr std::int32_t kDirectCases = 1 << 16;

    std::int32_t slot_of(std::int32_t case_number) const {
        if (case_number >= 1 && static_cast<std::size_t>(case_number) < slot_by_number.size())
            return slot_by_number[static_cast<std::size_t>(case_number)] - 1;
        if (case_number == last_case && last_slot >= 0) return last_slot;
        const auto s = slot_of_case.find(case_number);
        if (s == slot_of_case.end()) return -1;
        last_case = case_number;
        last_slot = s->second;
        return s->second;
    }
    const Held* held_of(std::int32_t element) const {
        if (last_held != nullptr && element == last_element) return last_held;
        const auto e = held.find(element);
        if (e == held.end()) return nullptr;
        last_element = element;
        last_held = &e->second;
        return last_held;
    }

    void look_up_cases(const TransferEnvironment& env, ResultCaseCache& cache) {
        started = true;
        for (std::int32_t k = 1; k <= env.nwdir; ++k)
            for (std::int32_t i = 1; i <= env.nfreq; ++i) {
                const std::int32_t ref = env.dir_response_ref[static_cast<std::size_t>((i - 1) + env.nfreq * (k - 1))];
                const ResultCase& rc = cache.get(ref);
                if (rc.status == -1) continue;
                if (slot_of_case.try_emplace(rc.number, static_cast<std::int32_t>(cases.size())).second)
                    cases.push_back(rc.number);
            }
        for (std::size_t slot = 0; slot < cases.size(); ++slot) {
            const std::int32_t number = cases[slot];
            if (number < 1 || number > kDirectCases) continue;
            if (slot_by_number.size() <= static_cast<std::size_t>(number)) slot_by_number.resize(static_cast<std::size_t>(number) + 1, 0);
            slot_by_number[static_cast<std::size_t>(number)] = static_cast<std::int32_t>(slot) + 1;
        }
        view = femdb::keyed_group_view(kGroup);
    }

    // The bulk read of a batch (its time is added to bulk_seconds under the mutex).
    double read_bulk(femdb::BulkRecordReader& reader, Batch& b) const {
        const auto t0 = std::chrono::steady_clock::now();
        reader.read(cases, b.elements, kStressRecordWords, b.bulk);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    void reader_loop(std::stop_token stop, femdb::BulkRecordReader& reader) {
        for (;;) {
            std::shared_ptr<Pending> p;
            {
                std::unique_lock<std::mutex> lock(mutex);
                const auto waiting = [this, &p] {
                    for (auto& q : queue)
                        if (!q->claimed) {
                            p = q;
                            return true;
                        }
                    return false;
                };
                if (!wake.wait(lock, stop, waiting)) return;
                p->claimed = true;
            }
            const double seconds = read_bulk(reader, *p->batch);
            {
                std::lock_guard<std::mutex> lock(mutex);
                counts.bulk_seconds += seconds;
                p->done = true;
            }
            done.notify_all();
        }
    }
};

StressRecordStore::StressRecordStore() : s_(std::make_unique<State>()) {}

StressRecordStore::~StressRecordStore() {
    for (auto& t : s_->readers) t.request_stop();
    s_->readers.clear();
}

void StressRecordStore::start(const TransferEnvironment& env, ResultCaseCache& cases, std::int32_t readers) {
    State& s = *s_;
    if (!s.started) s.look_up_cases(env, cases);
    if (!s.view.usable || !s.readers.empty()) return;
    // A reader whose thread cannot be had (the system's limit of threads) is not
    // started; with none, take reads each batch on the calling thread.
    for (std::int32_t r = 0; r < readers; ++r) {
        auto reader = std::make_shared<femdb::BulkRecordReader>(s.view);
        if (!reader->ok()) break;
        try {
            s.readers.push_back(start_thread([&s, reader](std::stop_token stop) { s.reader_loop(stop, *reader); }));
        } catch (const std::system_error&) {
            break;
        }
    }
}

void StressRecordStore::request(std::vector<std::int32_t> elements) {
    State& s = *s_;
    auto p = std::make_shared<Pending>();
    p->batch = s.recycler->get();
    std::vector<std::int32_t>& distinct = p->batch->elements;
    distinct.clear();
    for (const std::int32_t e : elements)
        if (std::find(distinct.begin(), distinct.end(), e) == distinct.end()) distinct.push_back(e);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.queue.push_back(std::move(p));
    }
    s.wake.notify_one();
}

std::size_t StressRecordStore::requested() const {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->queue.size();
}

void StressRecordStore::take() {
    State& s = *s_;
    std::shared_ptr<Pending> p;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.queue.empty()) return;
        p = s.queue.front();
        if (p->claimed && !p->done) {
            const auto t0 = std::chrono::steady_clock::now();
            s.done.wait(lock, [&p] { return p->done; });
            s.counts.waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        s.queue.pop_front();
        // Not claimed: no reader has it, and none will.
    }
    Batch& b = *p->batch;
    if (!p->claimed) {
        if (s.view.usable && !s.own_reader) s.own_reader = std::make_unique<femdb::BulkRecordReader>(s.view);
        if (s.own_reader) {
            const double seconds = s.read_bulk(*s.own_reader, b);
            std::lock_guard<std::mutex> lock(s.mutex);
            s.counts.bulk_seconds += seconds;
        } else {
            b.bulk = femdb::RecordBatch{};
        }
    }
    // The records left out, read by the keyed read in case and element order; once the
    // file store's error flag is set, no keyed read succeeds, so every record after it
    // is read by the keyed read, and none is kept. A record the keyed read cannot take
    // is left out without a word: its reader reads it again, and the library reports
    // it there, once.
    const std::size_t C = s.cases.size(), E = b.elements.size();
    const bool bulk_read = b.bulk.firsts() == C && b.bulk.seconds() == E;
    b.kept.assign(C * E, 0);
    b.spill.clear();
    b.spill_places.assign(C * E, Batch::Place{});
    std::vector<femdb::Word32> words(static_cast<std::size_t>(kStressRecordWords));
    std::vector<std::uint8_t> here_before(E);
    for (std::size_t j = 0; j < E; ++j) here_before[j] = s.held_of(b.elements[j]) != nullptr;
    const std::int64_t& store_error = femdb::dhs_error_flag();
    const femdb::QuietReads quiet;
    for (std::size_t slot = 0; slot < C; ++slot)
        for (std::size_t j = 0; j < E; ++j) {
            if (here_before[j] != 0) continue;
            const std::size_t k = slot * E + j;
            if (bulk_read && store_error >= 0 && b.bulk.taken(k)) {
                b.kept[k] = 1;
                ++s.counts.bulk;
                continue;
            }
            std::int32_t nw = 0, ierr = 0;
            const std::array<std::int32_t, 2> keys{s.cases[slot], b.elements[j]};
            GRES73(kGroup, nw, keys, 2, words, kStressRecordWords, ierr);
            if (ierr != 0) continue;
            b.spill_places[k] = {b.spill.size() + 1, static_cast<std::uint32_t>(nw)};
            for (std::int32_t w = 0; w < nw; ++w) b.spill.push_back(femdb::real_of(words[static_cast<std::size_t>(w)]));
            ++s.counts.keyed;
        }
    // The keyed read's record position, as the reads of every record would leave it.
    if (C > 0 && E > 0) femdb::keep_keyed_position(kGroup, s.cases.back(), b.elements.back());
    std::shared_ptr<const Batch> shared(p->batch.release(), [r = s.recycler](const Batch* x) {
        r->give_back(const_cast<Batch*>(x));
    });
    for (std::size_t j = 0; j < E; ++j) s.held.try_emplace(b.elements[j], State::Held{shared, static_cast<std::uint32_t>(j)});
}

void StressRecordStore::read_ahead(std::span<const std::int32_t> elements, const TransferEnvironment& env,
                                   ResultCaseCache& cases) {
    if (!s_->started) s_->look_up_cases(env, cases);
    // The batches asked for before come first.
    while (requested() > 0) take();
    request(std::vector<std::int32_t>(elements.begin(), elements.end()));
    take();
}

bool StressRecordStore::find(std::int32_t case_number, std::int32_t element, std::span<const float>& record) const {
    const State::Held* h = s_->held_of(element);
    if (h == nullptr) return false;
    const std::int32_t slot = s_->slot_of(case_number);
    if (slot < 0) return false;
    const std::span<const float> r = h->batch->record(static_cast<std::size_t>(slot), h->j);
    if (r.empty()) return false;
    record = r;
    return true;
}

bool StressRecordStore::holds(std::int32_t element) const { return s_->held_of(element) != nullptr; }

std::shared_ptr<const void> StressRecordStore::share(std::int32_t element) const {
    const State::Held* h = s_->held_of(element);
    return h == nullptr ? nullptr : h->batch;
}

void StressRecordStore::drop(std::int32_t element) {
    State& s = *s_;
    if (s.last_element == element) {
        s.last_element = 0;
        s.last_held = nullptr;
    }
    s.held.erase(element);
}

StressRecordStore::Counts StressRecordStore::counts() const {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->counts;
}

}  // namespace engine
