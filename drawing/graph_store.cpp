// drawing/graph_store.cpp
//
// The graph data store, the graph records and the graph display options.
#include "drawing/graph_store.hpp"

#include <algorithm>

#include "drawing/library_messages.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

KoltraGraphState& graph_state() {
    static KoltraGraphState state;
    return state;
}

void reset_graph_state() { graph_state() = KoltraGraphState{}; }

void set_graph_option_defaults(std::int32_t number) {
    KoltraGraphOptions& o = graph_state().options.at(static_cast<std::size_t>(number));
    o = KoltraGraphOptions{};
    services::blank(o.line_title);
    for (auto& text : o.plot_texts) services::blank(text);
    constexpr std::string_view kAxisTitles[3] = {"X", "Y", "Z"};
    for (std::size_t a = 0; a < 3; ++a) services::copy_padded(o.axes[a].title, kAxisTitles[a]);
    services::blank(o.pie_exploded_segment);
    services::blank(o.pie_label_prefix);
}

}  // namespace drawing

using namespace drawing;

namespace {

// Removes the set in slot k and closes its gap in its pool and in the slot list.
void delete_slot(KoltraGraphDataStore& store, std::int32_t k) {
    const KoltraDataSet removed = store.sets[static_cast<std::size_t>(k)];
    std::int32_t amount = 0;
    if (removed.kind == kNumericSet) {
        amount = removed.length;
        const std::int32_t from = removed.start + removed.length;
        std::copy(store.number_pool.begin() + from, store.number_pool.begin() + store.words_used + 1,
                  store.number_pool.begin() + removed.start);
        store.words_used -= amount;
    } else {
        amount = std::min(removed.length * removed.width, store.characters_used - removed.start + 1);
        amount = std::max(amount, 0);
        const std::int32_t from = removed.start + amount;
        std::copy(store.text_pool.begin() + from, store.text_pool.begin() + store.characters_used + 1,
                  store.text_pool.begin() + removed.start);
        store.characters_used -= amount;
    }
    for (std::int32_t i = 1; i <= store.set_count; ++i) {
        KoltraDataSet& other = store.sets[static_cast<std::size_t>(i)];
        if (i != k && other.kind == removed.kind && other.start > removed.start) other.start -= amount;
    }
    for (std::int32_t i = k; i < store.set_count; ++i)
        store.sets[static_cast<std::size_t>(i)] = store.sets[static_cast<std::size_t>(i + 1)];
    store.sets[static_cast<std::size_t>(store.set_count)] = KoltraDataSet{};
    --store.set_count;
}

}  // namespace

void KTKCUR(std::int32_t identifier) {
    if (identifier < 0) {
        KoltraGraphRecords& r = graph_state().records;
        r.next_free = 1;
        r.current = 0;
        return;
    }
    message_line({"KTKCUR currently only supports an ID input value", "less than 0"});
    MSGUSE(2);
}

void KTDOBJ(std::int32_t identifier) {
    KoltraGraphDataStore& store = graph_state().store;
    if (identifier < 0) {
        store.set_count = 0;
        store.words_used = 0;
        store.characters_used = 0;
        store.next_identifier = 1;
        return;
    }
    for (std::int32_t k = 1; k <= store.set_count; ++k) {
        if (store.sets[static_cast<std::size_t>(k)].identifier == identifier) {
            delete_slot(store, k);
            return;
        }
    }
}
