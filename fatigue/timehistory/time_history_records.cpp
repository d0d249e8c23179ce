// fatigue/timehistory/time_history_records.cpp
//
// TimeHistoryRecords: the batch of the run's next elements and its reading, step by
// step, in the file's order.
#include "fatigue/timehistory/time_history_records.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <thread>

#include "fatigue/engine/element_loop.hpp"
#include "fatigue/engine/element_transfer_functions.hpp"
#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/thread_start.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"

namespace timehistory {
namespace {

constexpr std::string_view kGroup = "RVSTRESS";

// Reads the RVSTRESS record of (result case number, element) into words (grown
// when the record is longer); its word count, or -1 when it cannot be read.
std::int32_t read_record(std::int32_t number, std::int32_t element, std::vector<femdb::Word32>& words) {
    std::int32_t nw = 0;
    const std::int32_t ierr = engine::read_stress_words({number, element}, words, nw);
    return ierr == 0 && nw >= 0 ? nw : -1;
}

}  // namespace

// Reads the records of every (case number, element) of the batch in bulk into the
// parts of b: the cases shared out in runs of file order among at most kBulkReaders
// threads (the calling thread reads the first run), each with its own handle of the
// file. A group that the bulk read does not serve leaves every record out.
void TimeHistoryRecords::read_bulk(std::span<const std::int32_t> numbers, std::span<const std::int32_t> elements,
                                   Batch& b) {
    const std::size_t C = numbers.size();
    const femdb::KeyedGroupView view = femdb::keyed_group_view(kGroup);
    const std::size_t threads = static_cast<std::size_t>(std::max(engine::element_loop_threads(), 1));
    const std::size_t n = view.usable && C > 0 && !elements.empty() ? std::min({threads, kBulkReaders, C}) : 0;
    b.parts.resize(n);
    b.part_end.resize(n);
    const auto read_part = [&](std::size_t p) {
        const std::size_t lo = C * p / n, hi = C * (p + 1) / n;
        b.part_end[p] = hi;
        femdb::BulkRecordReader reader(view);
        const std::span<const std::int32_t> part = numbers.subspan(lo, hi - lo);
        // The records of the run's first case first: a run of records is read with
        // room for the longest record seen after it, so that a fresh reader would
        // leave the room of a whole record free after every step's run and double
        // the batch's memory.
        reader.read(part.first(1), elements, engine::kStressRecordWords, b.parts[p]);
        reader.read(part, elements, engine::kStressRecordWords, b.parts[p]);
    };
    // A part whose thread cannot be had is read on the calling thread.
    std::vector<std::jthread> helpers;
    std::vector<std::size_t> here;
    for (std::size_t p = 0; p < n; ++p) {
        if (p > 0) {
            try {
                helpers.push_back(engine::start_thread([&read_part, p] { read_part(p); }));
                continue;
            } catch (const std::system_error&) {
            }
        }
        here.push_back(p);
    }
    for (const std::size_t p : here) read_part(p);
}

void TimeHistoryRecords::start(std::vector<std::int32_t> elements, std::vector<const engine::ResultCase*> cases) {
    elements_ = std::move(elements);
    cases_ = std::move(cases);
    next_ = 0;
    for (auto& [element, held] : held_) {
        held.batch.reset();
        spare_.push_back(std::move(held));
    }
    held_.clear();
}

std::span<const std::span<const float>> TimeHistoryRecords::records(std::int32_t element) {
    auto found = held_.find(element);
    if (found == held_.end()) {
        // The element's place in the run, from where the last read-ahead ended.
        auto at = std::find(elements_.begin() + static_cast<std::ptrdiff_t>(std::min(next_, elements_.size())),
                            elements_.end(), element);
        if (at == elements_.end()) at = std::find(elements_.begin(), elements_.end(), element);
        if (at == elements_.end()) {
            // An element the run did not list: read alone.
            elements_.push_back(element);
            at = elements_.end() - 1;
        }
        read_ahead(static_cast<std::size_t>(at - elements_.begin()));
        found = held_.find(element);
        if (found == held_.end()) return {};
    }
    return found->second.spans;
}

void TimeHistoryRecords::drop(std::int32_t element) {
    const auto found = held_.find(element);
    if (found == held_.end()) return;
    found->second.batch.reset();
    spare_.push_back(std::move(found->second));
    held_.erase(found);
    // After the run's last element nothing is kept.
    if (held_.empty() && next_ >= elements_.size()) {
        spare_.clear();
        last_.reset();
    }
}

void TimeHistoryRecords::read_ahead(std::size_t first) {
    // Every keyed read of the read-ahead is quiet (see the records left out below).
    const femdb::QuietReads quiet;
    std::vector<femdb::Word32> words(static_cast<std::size_t>(engine::kStressRecordWords));
    // The cases in the file's order (of their numbers), each read once: the distinct
    // numbers, and the slot of each case index among them (-1: not read).
    std::vector<std::size_t> order;
    for (std::size_t s = 0; s < cases_.size(); ++s)
        if (cases_[s] != nullptr && cases_[s]->status != -1) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cases_[a]->number < cases_[b]->number; });
    std::vector<std::int32_t> numbers;
    std::vector<std::ptrdiff_t> slot_of(cases_.size(), -1);
    for (const std::size_t s : order) {
        if (numbers.empty() || numbers.back() != cases_[s]->number) numbers.push_back(cases_[s]->number);
        slot_of[s] = static_cast<std::ptrdiff_t>(numbers.size()) - 1;
    }

    // As many elements as the room holds, by the words of the first one's first record.
    std::size_t words_per_record = 64;
    if (!numbers.empty()) {
        const std::int32_t nw = read_record(numbers.front(), elements_[first], words);
        if (nw > 0) words_per_record = static_cast<std::size_t>(nw);
    }
    const std::size_t per_element = std::max<std::size_t>(1, words_per_record * sizeof(float) * cases_.size());
    const std::size_t count = std::max<std::size_t>(1, room_ / per_element);
    std::vector<std::int32_t> batch;
    for (std::size_t i = first; i < elements_.size() && batch.size() < count; ++i)
        if (held_.count(elements_[i]) == 0 &&
            std::find(batch.begin(), batch.end(), elements_[i]) == batch.end())
            batch.push_back(elements_[i]);
    next_ = first + batch.size();
    // Within a step the records lie in the order of the elements.
    std::sort(batch.begin(), batch.end());

    // The room of the last batch is used again when no element holds it any more.
    if (!last_ || last_.use_count() > 1) last_ = std::make_shared<Batch>();
    Batch& b = *last_;
    const std::size_t C = numbers.size(), E = batch.size();
    read_bulk(numbers, batch, b);

    // The records that the bulk read left out, by the keyed read in case and element
    // order. Once the file store's error flag is set no keyed read succeeds, so from
    // then on every record is read by the keyed read, and none is kept. A record the
    // keyed read cannot take is left out without a word: the check reads it again when
    // it comes to it, and the library reports it there, once.
    struct Place {
        const float* bulk = nullptr;  // the bulk read's record, or null
        std::size_t at = 0;           // else where it lies in the spill
        std::int32_t length = -1;     // -1: not read
    };
    std::vector<Place> places(C * E);
    b.spill.clear();
    const std::int64_t& store_error = femdb::dhs_error_flag();
    bool last_from_bulk = false;
    std::size_t p = 0;  // the part that holds the slot
    for (std::size_t slot = 0; slot < C; ++slot) {
        while (p < b.parts.size() && b.part_end[p] <= slot) ++p;
        const femdb::RecordBatch* part = p < b.parts.size() ? &b.parts[p] : nullptr;
        const std::size_t i = slot - (p == 0 || part == nullptr ? 0 : b.part_end[p - 1]);
        if (part != nullptr && (i >= part->firsts() || part->seconds() != E)) part = nullptr;
        for (std::size_t x = 0; x < E; ++x) {
            const std::size_t k = slot * E + x;
            last_from_bulk = store_error >= 0 && part != nullptr && part->taken(i * E + x);
            if (last_from_bulk) {
                const std::span<const float> r = part->record(i, x);
                places[k] = {r.data(), 0, static_cast<std::int32_t>(r.size())};
                continue;
            }
            const std::int32_t nw = read_record(numbers[slot], batch[x], words);
            if (nw < 0) continue;
            places[k] = {nullptr, b.spill.size(), nw};
            // The words are the reals' bits.
            b.spill.resize(places[k].at + static_cast<std::size_t>(nw));
            static_assert(sizeof(femdb::Word32) == sizeof(float));
            std::memcpy(b.spill.data() + places[k].at, words.data(), static_cast<std::size_t>(nw) * sizeof(float));
        }
    }
    // The keyed read's record position, as the keyed read of the last record would leave it.
    if (last_from_bulk) femdb::keep_keyed_position(kGroup, numbers.back(), batch.back());

    std::shared_ptr<const Batch> shared = last_;
    for (std::size_t x = 0; x < E; ++x) {
        Element fresh;
        if (!spare_.empty()) {
            fresh = std::move(spare_.back());
            spare_.pop_back();
        }
        fresh.batch = shared;
        fresh.spans.assign(cases_.size(), {});
        for (std::size_t s = 0; s < cases_.size(); ++s) {
            if (slot_of[s] < 0) continue;
            const std::size_t slot = static_cast<std::size_t>(slot_of[s]);
            const Place& r = places[slot * E + x];
            if (r.length < 0) continue;
            fresh.spans[s] = std::span<const float>(r.bulk != nullptr ? r.bulk : b.spill.data() + r.at,
                                                    static_cast<std::size_t>(r.length));
        }
        held_.emplace(batch[x], std::move(fresh));
    }
}

}  // namespace timehistory
