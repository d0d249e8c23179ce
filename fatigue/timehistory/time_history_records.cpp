// fatigue/timehistory/time_history_records.cpp
//
// TimeHistoryRecords: the batch of the run's next elements and its reading, step by
// step, in the file's order.
#include "fatigue/timehistory/time_history_records.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"

namespace timehistory {
namespace {

// Reads the RVSTRESS record of (result case number, element) into words (grown
// when the record is longer); its word count, or -1 when it cannot be read.
std::int32_t read_record(std::int32_t number, std::int32_t element, std::vector<femdb::Word32>& words) {
    const std::array<std::int32_t, 2> keys{number, element};
    std::int32_t nw = 0, ierr = 0;
    GRES73("RVSTRESS", nw, keys, 2, words, static_cast<std::int32_t>(words.size()), ierr);
    if (ierr == 0 && nw > static_cast<std::int32_t>(words.size())) {
        words.resize(static_cast<std::size_t>(nw));
        GRES73("RVSTRESS", nw, keys, 2, words, nw, ierr);
    }
    return ierr == 0 && nw >= 0 ? nw : -1;
}

}  // namespace

void TimeHistoryRecords::start(std::vector<std::int32_t> elements, std::vector<const engine::ResultCase*> cases) {
    elements_ = std::move(elements);
    cases_ = std::move(cases);
    next_ = 0;
    for (auto& [element, held] : held_) spare_.push_back(std::move(held));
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
    spare_.push_back(std::move(found->second));
    held_.erase(found);
    // After the run's last element nothing is kept.
    if (held_.empty() && next_ >= elements_.size()) spare_.clear();
}

void TimeHistoryRecords::read_ahead(std::size_t first) {
    std::vector<femdb::Word32> words(2048);
    // The cases in the file's order (of their numbers), each read once.
    std::vector<std::size_t> order;
    for (std::size_t s = 0; s < cases_.size(); ++s)
        if (cases_[s] != nullptr && cases_[s]->status != -1) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cases_[a]->number < cases_[b]->number; });

    // As many elements as the room holds, by the words of the first one's first record.
    std::size_t words_per_record = 64;
    if (!order.empty()) {
        const std::int32_t nw = read_record(cases_[order.front()]->number, elements_[first], words);
        if (nw > 0) words_per_record = static_cast<std::size_t>(nw);
    }
    const std::size_t per_element = std::max<std::size_t>(1, words_per_record * sizeof(float) * cases_.size());
    const std::size_t count = std::max<std::size_t>(1, kReadAheadBytes / per_element);
    std::vector<std::int32_t> batch;
    for (std::size_t i = first; i < elements_.size() && batch.size() < count; ++i)
        if (held_.count(elements_[i]) == 0 &&
            std::find(batch.begin(), batch.end(), elements_[i]) == batch.end())
            batch.push_back(elements_[i]);
    next_ = first + batch.size();
    // Within a step the records lie in the order of the elements.
    std::sort(batch.begin(), batch.end());

    struct Place {
        std::size_t at = 0;
        std::int32_t length = -1;  // -1: not read
    };
    std::vector<Element*> tables;
    std::vector<std::vector<Place>> places(batch.size(), std::vector<Place>(cases_.size()));
    for (const std::int32_t e : batch) {
        Element fresh;
        if (!spare_.empty()) {
            fresh = std::move(spare_.back());
            spare_.pop_back();
        }
        fresh.data.clear();
        fresh.data.reserve(words_per_record * order.size());
        tables.push_back(&held_.emplace(e, std::move(fresh)).first->second);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t s = order[k];
        // A case taken a second time is the record read the first time.
        if (k > 0 && cases_[order[k - 1]]->number == cases_[s]->number) {
            for (std::size_t x = 0; x < batch.size(); ++x) places[x][s] = places[x][order[k - 1]];
            continue;
        }
        for (std::size_t x = 0; x < batch.size(); ++x) {
            const std::int32_t nw = read_record(cases_[s]->number, batch[x], words);
            if (nw < 0) continue;
            std::vector<float>& data = tables[x]->data;
            const std::size_t at = data.size();
            places[x][s] = {at, nw};
            // The words are the reals' bits.
            data.resize(at + static_cast<std::size_t>(nw));
            static_assert(sizeof(femdb::Word32) == sizeof(float));
            std::memcpy(data.data() + at, words.data(), static_cast<std::size_t>(nw) * sizeof(float));
        }
    }
    for (std::size_t x = 0; x < batch.size(); ++x) {
        Element& t = *tables[x];
        t.spans.assign(cases_.size(), {});
        for (std::size_t s = 0; s < cases_.size(); ++s)
            if (places[x][s].length >= 0)
                t.spans[s] = std::span<const float>(t.data.data() + places[x][s].at,
                                                    static_cast<std::size_t>(places[x][s].length));
    }
}

}  // namespace timehistory
