// drawing/graph_store.cpp
//
// The graph data store, the graph records, the defaults of the graph display options
// and the readers of the graph drawing.
#include "drawing/graph_store.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "numerics/machine_constants.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

// Holds the one graph state as a function-local static, created on the first call. Every routine
// here works on this same object, so a change made through one call is seen by the next.
KoltraGraphState& graph_state() {
    static KoltraGraphState state;
    return state;
}

// Assigns over the existing object, so references from graph_state() stay valid but see the
// cleared values. Set and record numbering both start at 1 again. Option texts are then
// zero-filled rather than blank until set_graph_option_defaults runs for the display.
void reset_graph_state() { graph_state() = KoltraGraphState{}; }

// The number indexes the options table 0..6; at() throws std::out_of_range for anything else, a
// negative number included, since the cast turns it into a huge index.
void set_graph_option_defaults(std::int32_t number) {
    KoltraGraphOptions& o = graph_state().options.at(static_cast<std::size_t>(number));
    // Sets the curve count back to 0, so the display loses its curves, while the graph records and
    // data sets they referred to stay as they are. The character arrays come out zero-filled,
    // which is why the texts are blanked next.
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
    // Numbers and texts live in separate pools, so only the pool of the removed kind is compacted.
    // Example: numeric sets at 1 (3 long), 4 (2 long) and 6 (4 long) use 9 words. Removing the
    // middle one moves words 6..9 to 4..7 and leaves 7 in use.
    if (removed.kind == kNumericSet) {
        amount = removed.length;
        const std::int32_t from = removed.start + removed.length;
        std::copy(store.number_pool.begin() + from, store.number_pool.begin() + store.words_used + 1,
                  store.number_pool.begin() + removed.start);
        store.words_used -= amount;
    } else {
        // A text set takes length times width characters. The two limits keep the amount between 0
        // and what is in use from the start of the set on; for a set made by KTGATX they change
        // nothing.
        amount = std::min(removed.length * removed.width, store.characters_used - removed.start + 1);
        amount = std::max(amount, 0);
        const std::int32_t from = removed.start + amount;
        std::copy(store.text_pool.begin() + from, store.text_pool.begin() + store.characters_used + 1,
                  store.text_pool.begin() + removed.start);
        store.characters_used -= amount;
    }
    // Sets of the same kind that lay behind the gap moved down with their data, so their starts
    // must follow. In the example above the third set goes from 6 to 4. This has to happen while
    // slot k still holds the removed set, because the loop skips k by its number.
    for (std::int32_t i = 1; i <= store.set_count; ++i) {
        KoltraDataSet& other = store.sets[static_cast<std::size_t>(i)];
        if (i != k && other.kind == removed.kind && other.start > removed.start) other.start -= amount;
    }
    // Closes the gap so that the used slots remain 1..set_count. Slot numbers behind k therefore
    // change on a deletion, and a slot found earlier must be looked up again; the identifiers do
    // not change.
    for (std::int32_t i = k; i < store.set_count; ++i)
        store.sets[static_cast<std::size_t>(i)] = store.sets[static_cast<std::size_t>(i + 1)];
    store.sets[static_cast<std::size_t>(store.set_count)] = KoltraDataSet{};
    --store.set_count;
}

// The slot of the first set with the identifier (of the kind, or of either kind
// when kind is 0), 0 when there is none.
std::int32_t slot_of(const KoltraGraphDataStore& store, std::int32_t identifier, std::int32_t kind) {
    // Searches the used slots only. Asking for the wrong kind counts as not found, which is how
    // KTGGET comes to report status 2 for the identifier of a text set.
    for (std::int32_t k = 1; k <= store.set_count; ++k) {
        const KoltraDataSet& set = store.sets[static_cast<std::size_t>(k)];
        if (set.identifier == identifier && (kind == 0 || set.kind == kind)) return k;
    }
    return 0;
}

// An empty option yields a blank, which matches no operation letter and so ends in the caller's
// branch for unknown options or components.
char first_letter(std::string_view option) { return option.empty() ? ' ' : option[0]; }

// The current graph record, or null when there is none.
KoltraGraphRecord* current_record() {
    KoltraGraphRecords& r = graph_state().records;
    // A record counts as current only if it has been handed out, that is, lies in 1..next_free-1.
    // KTKCUR sets current to 0 and next_free to 1, after which this gives null until a record is
    // created or selected.
    if (r.current < 1 || r.current >= r.next_free || r.current > kMaxGraphRecords) return nullptr;
    return &r.records[static_cast<std::size_t>(r.current)];
}

// The set field of a record for a component ("X", "Y", "Z" exactly, either case;
// otherwise by the first letter A or L); null for any other component.
std::int32_t* component_field(KoltraGraphRecord& record, std::string_view component) {
    // Trailing blanks do not matter for X, Y and Z, but longer words do: "X  " finds the X field,
    // "XY" finds none. For A and L the first letter is enough, so "Label" finds the label field.
    const std::string_view c = services::trim_trailing(component);
    if (c == "X" || c == "x") return &record.x_set;
    if (c == "Y" || c == "y") return &record.y_set;
    if (c == "Z" || c == "z") return &record.z_set;
    const char letter = first_letter(c);
    if (letter == 'A' || letter == 'a') return &record.a_set;
    if (letter == 'L' || letter == 'l') return &record.l_set;
    return nullptr;
}

}  // namespace

// A new set, or one replaced at another length, goes to the end of the pool; a replacement of
// equal length is written in place. All checks come before the first change, so a non-zero status
// leaves the store and the identifier as they were. A length of 0 is accepted and makes an empty
// set.
void KTGADD(std::int32_t& identifier, std::int32_t n, std::span<const float> values, std::int32_t& status) {
    KoltraGraphDataStore& store = graph_state().store;
    status = 0;
    if (n < 0) {
        status = 1;
        return;
    }
    std::int32_t slot = 0;
    if (identifier < 1) {
        if (store.words_used + n > kNumberPoolWords || store.set_count >= kMaxDataSets) {
            status = 1;
            return;
        }
        slot = ++store.set_count;
        KoltraDataSet& set = store.sets[static_cast<std::size_t>(slot)];
        // Identifiers come from one counter shared by numeric and text sets, so no two sets in the
        // store have the same one. The start is the word after the last one used, as the pools
        // count from 1.
        set = {store.next_identifier++, n, 0, kNumericSet, store.words_used + 1};
        store.words_used += n;
        identifier = set.identifier;
    } else {
        slot = slot_of(store, identifier, kNumericSet);
        if (slot == 0) {
            status = 2;
            return;
        }
        const std::int32_t old_length = store.sets[static_cast<std::size_t>(slot)].length;
        // Counts the words the old set will give back. With 19990 words used, replacing 20 values
        // by 30 gives exactly 20000 and fits; 31 would be refused. Testing before the deletion
        // keeps the old values when there is no room.
        if (store.words_used + n - old_length > kNumberPoolWords) {
            status = 1;
            return;
        }
        if (n != old_length) {
            // Deleting first closes the gap, so words_used is already reduced when the new start
            // is worked out. The set returns under its old identifier, so graph records that name
            // it remain valid, but its slot is now the last one. The freed slot guarantees room in
            // the slot table.
            KTDOBJ(identifier);
            slot = ++store.set_count;
            store.sets[static_cast<std::size_t>(slot)] = {identifier, n, 0, kNumericSet, store.words_used + 1};
            store.words_used += n;
        }
    }
    const KoltraDataSet& set = store.sets[static_cast<std::size_t>(slot)];
    for (std::int32_t i = 0; i < n; ++i) {
        // When the caller passes fewer than n values, the remainder is stored as 0.
        const float v = static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0f;
        // The pool holds 32-bit integers, so the bit pattern of the float is stored, not a
        // converted number. KTGGET reverses this with the same cast.
        store.number_pool[static_cast<std::size_t>(set.start + i)] = std::bit_cast<std::int32_t>(v);
    }
}

void KTGATX(std::int32_t& identifier, std::int32_t count, std::int32_t width, std::span<const std::string> texts,
            std::int32_t& status) {
    KoltraGraphDataStore& store = graph_state().store;
    status = 0;
    // The product is formed in 64 bits so that a large count times width cannot overflow and slip
    // past the limit. Unlike KTGADD, this routine ignores the incoming identifier and adds a new
    // set on each success.
    if (count < 0 || width < 1 || store.set_count >= kMaxDataSets ||
        static_cast<std::int64_t>(store.characters_used) + static_cast<std::int64_t>(count) * width >
            kTextPoolCharacters) {
        status = 1;
        return;
    }
    const std::int32_t slot = ++store.set_count;
    KoltraDataSet& set = store.sets[static_cast<std::size_t>(slot)];
    set = {store.next_identifier++, count, width, kTextSet, store.characters_used + 1};
    // Items are laid out end to end at a fixed width, so item i (from 0) starts at start + i *
    // width. With width 4, "ab" is stored as "ab" and two blanks, and "abcdef" as "abcd"; items
    // without a text are all blanks.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view text = static_cast<std::size_t>(i) < texts.size() ? std::string_view(texts[static_cast<std::size_t>(i)]) : std::string_view();
        for (std::int32_t c = 0; c < width; ++c)
            store.text_pool[static_cast<std::size_t>(set.start + i * width + c)] =
                static_cast<std::size_t>(c) < text.size() ? text[static_cast<std::size_t>(c)] : ' ';
    }
    store.characters_used += count * width;
    identifier = set.identifier;
}

// Looks among both kinds, so the result is a number of values for a numeric set and a number of
// items, not characters, for a text set. An empty set and an unknown identifier both give 0.
std::int32_t KTGLEN(std::int32_t identifier) {
    const KoltraGraphDataStore& store = graph_state().store;
    const std::int32_t slot = slot_of(store, identifier, 0);
    return slot == 0 ? 0 : store.sets[static_cast<std::size_t>(slot)].length;
}

void KTGGET(std::int32_t identifier, std::int32_t first, std::int32_t& count, std::span<float> values,
            std::int32_t& status) {
    const KoltraGraphDataStore& store = graph_state().store;
    const std::int32_t slot = slot_of(store, identifier, kNumericSet);
    if (slot == 0) {
        count = 0;
        status = 2;
        return;
    }
    status = 0;
    const KoltraDataSet& set = store.sets[static_cast<std::size_t>(slot)];
    // Limits the count to what the set has from first on and to the room in values. For a set of
    // 10 with first 8, a count of 5 becomes 3; with first 12 the difference is negative and the
    // count becomes 0, still with status 0.
    first = std::max(first, 1);
    count = std::clamp(std::min(count, set.length - first + 1), 0, static_cast<std::int32_t>(values.size()));
    for (std::int32_t i = 0; i < count; ++i)
        values[static_cast<std::size_t>(i)] =
            std::bit_cast<float>(store.number_pool[static_cast<std::size_t>(set.start + first - 1 + i)]);
}

void KTGGTX(std::int32_t identifier, std::int32_t first, std::int32_t& count, std::span<std::string> texts,
            std::int32_t& status) {
    const KoltraGraphDataStore& store = graph_state().store;
    const std::int32_t slot = slot_of(store, identifier, kTextSet);
    if (slot == 0) {
        count = 0;
        status = 2;
        return;
    }
    const KoltraDataSet& set = store.sets[static_cast<std::size_t>(slot)];
    first = std::max(first, 1);
    count = std::clamp(std::min(count, set.length - first + 1), 0, static_cast<std::int32_t>(texts.size()));
    status = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string& out = texts[static_cast<std::size_t>(i)];
        // The present size of each string is its capacity: it is filled with blanks and never
        // resized, so callers must size the strings beforehand. Strings past the returned count
        // are not touched.
        std::fill(out.begin(), out.end(), ' ');
        if (set.width > static_cast<std::int32_t>(out.size())) status = 4;
        const std::int32_t n = std::min(set.width, static_cast<std::int32_t>(out.size()));
        // Steps over whole items by the stored width, not by the number of characters copied, so
        // items cut short by a small string do not shift the ones after them.
        const std::size_t from = static_cast<std::size_t>(set.start + (first - 1 + i) * set.width);
        for (std::int32_t c = 0; c < n; ++c) out[static_cast<std::size_t>(c)] = store.text_pool[from + static_cast<std::size_t>(c)];
    }
}

void KTGSEL(std::int32_t& record, std::int32_t& status) {
    KoltraGraphRecords& r = graph_state().records;
    status = 0;
    if (record < 0) {
        if (r.next_free <= kMaxGraphRecords) {
            // KTKCUR resets only the counters, so a reused entry may still hold an earlier record.
            // It is cleared here to sets of -1, and the legend is blanked because its default is
            // zero bytes.
            record = r.next_free++;
            KoltraGraphRecord& g = r.records[static_cast<std::size_t>(record)];
            g = KoltraGraphRecord{};
            services::blank(g.legend);
            r.current = record;
        } else {
            r.current = record;
        }
    } else if (record < r.next_free) {
        // Number 0 is accepted too and leaves no record current, since current_record() gives null
        // for it.
        r.current = record;
    } else {
        status = 1;
    }
}

void KTOARR(std::string_view option, std::string_view component, std::int32_t& set) {
    const char letter = first_letter(option);
    if (letter != 'G' && letter != 'g' && letter != 'P' && letter != 'p') {
        message_line({"KTOARR called with unimplemented option:", option});
        MSGUSE(5);
        return;
    }
    // Tests the component against a throwaway record, so an unknown component is ignored in the
    // same way whether or not a record is current; set then keeps its value even on a get.
    KoltraGraphRecord probe;
    if (component_field(probe, component) == nullptr) return;
    KoltraGraphRecord* record = current_record();
    if (letter == 'G' || letter == 'g') {
        set = record != nullptr ? *component_field(*record, component) : -1;
        return;
    }
    // A put without a current record, or with a set number not in the store, is dropped without a
    // message. The kind of the set is not compared with the component.
    if (record == nullptr || slot_of(graph_state().store, set, 0) == 0) return;
    *component_field(*record, component) = set;
}

void KTOLEG(std::string_view option, std::span<char> legend) {
    const char letter = first_letter(option);
    KoltraGraphRecord* record = current_record();
    if (letter == 'G' || letter == 'g') {
        // Blanked first, so the caller gets a blank legend rather than its old contents when no
        // record is current.
        services::blank(legend);
        if (record != nullptr) services::copy_padded(legend, services::view_of(record->legend));
    } else if (letter == 'P' || letter == 'p') {
        if (record != nullptr) services::copy_padded(record->legend, services::view_of(legend));
    } else {
        message_line({"KTOLEG called with unimplemented option:", option});
        MSGUSE(5);
    }
}

void KTGLAB(std::int32_t x_set, std::int32_t y_set, std::int32_t z_set, std::int32_t l_set, std::string_view legend,
            std::int32_t& record, std::int32_t& status) {
    // A negative number makes KTGSEL create a record, so the incoming value of record is ignored.
    // KTGSEL also makes the new record current, which the KTOARR and KTOLEG calls below depend on.
    record = -1;
    KTGSEL(record, status);
    if (status != 0) return;
    const std::array<std::pair<std::string_view, std::int32_t>, 4> sets = {
        {{"X", x_set}, {"Y", y_set}, {"Z", z_set}, {"Label", l_set}}};
    // The pairs are copied because KTOARR takes the set by non-const reference while the table is
    // const. Numbers of 0 or less are skipped and leave the field at -1.
    for (auto [component, set] : sets) {
        if (set > 0) KTOARR("PUT", component, set);
    }
    std::array<char, 60> text{};
    services::copy_padded(text, legend);
    KTOLEG("PUT", text);
}

void KTGRPR(std::int32_t n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view curve_type, std::int32_t& x_set, std::int32_t& y_set, std::int32_t& record,
            std::int32_t& status) {
    status = 0;
    // The -1 makes each KTGADD create a new set instead of replacing one. With n below 1 these
    // values are returned along with status 0 and nothing is stored.
    x_set = -1;
    y_set = -1;
    record = -1;
    if (n < 1) return;
    KTGADD(x_set, n, x, status);
    if (status != 0) return;
    // Nothing is undone when this or a later step fails: the sets already made stay in the store,
    // and x_set and y_set still name them, so the caller can remove them with KTDOBJ.
    KTGADD(y_set, n, y, status);
    if (status != 0) return;
    KTGLAB(x_set, y_set, -1, -1, legend, record, status);
    if (status != 0) return;
    KTOCUR("ADD", record, curve_type, status);
}

void KTGRNG(std::string_view component, std::int32_t record, float& minimum, float& maximum, std::int32_t& status) {
    const KoltraLibraryState& s = library_state();
    // Without a selected display the lookup falls back to entry 0, which lies outside the display
    // numbers 1..6.
    const KoltraGraphOptions& o = graph_state().options.at(static_cast<std::size_t>(std::max(s.selected_number, 0)));
    const KoltraCurveSlot* curve = nullptr;
    // Takes the first curve that shows the record. Its curve type affects the range below, so the
    // same data can give different ranges as points and as bars.
    for (std::int32_t k = 1; k <= o.curve_count && k <= kMaxCurves; ++k) {
        if (o.curves[static_cast<std::size_t>(k)].graph_record == record) {
            curve = &o.curves[static_cast<std::size_t>(k)];
            break;
        }
    }
    const KoltraGraphRecords& r = graph_state().records;
    if (curve == nullptr || record < 1 || record >= r.next_free) {
        status = 2;
        return;
    }
    const KoltraGraphRecord& g = r.records[static_cast<std::size_t>(record)];
    const std::string_view c = services::trim_trailing(component);
    std::int32_t set = 0;
    // Only capital letters are accepted here, unlike in component_field.
    if (c == "X") set = g.x_set;
    else if (c == "Y") set = g.y_set;
    else if (c == "Z") set = g.z_set;
    else {
        status = 2;
        return;
    }
    const KoltraGraphDataStore& store = graph_state().store;
    const std::int32_t slot = slot_of(store, set, 0);
    if (slot != 0 && store.sets[static_cast<std::size_t>(slot)].kind == kTextSet) {
        minimum = maximum = 0.0f;
        status = 1;
        return;
    }
    status = 0;
    const std::int32_t n = KTGLEN(set);
    // Reads a single item by its position from 1; the result is 0 when the item cannot be read,
    // because v starts at zero and KTGGET leaves it untouched.
    auto value = [&](std::int32_t id, std::int32_t i) {
        std::int32_t one = 1, st = 0;
        std::array<float, 1> v{};
        KTGGET(id, i, one, v, st);
        return v[0];
    };
    // Histogram bars are centred on their X values, so the range reaches half a bar beyond the
    // first and last. Only the end items are read, so this is the full range only when X ascends.
    // With given widths of 0.5 and X from 1 to 4, the range is 0.75 to 4.25.
    if (c == "X" && curve->curve_type == 2 && n >= 1) {
        const float x1 = value(set, 1), xn = value(set, n);
        const std::int32_t m = KTGLEN(g.a_set);
        if (m > 0) {
            minimum = x1 - value(g.a_set, 1) / 2.0f;
            maximum = xn + value(g.a_set, m) / 2.0f;
        } else if (n >= 2) {
            // Without widths, the distance to the neighbour serves as the bar width. X values 1,
            // 2, 4 give 1 - 0.5 = 0.5 and 4 + 1 = 5.
            minimum = x1 - (value(set, 2) - x1) / 2.0f;
            maximum = xn + (xn - value(set, n - 1)) / 2.0f;
        } else {
            minimum = maximum = x1;
        }
        return;
    }
    // Starts from the largest float and its negative so that the first value replaces both. An
    // empty set leaves them so, with the minimum above the maximum and status 0.
    minimum = R1MACH(2);
    maximum = -R1MACH(2);
    bool finite = true;
    std::array<float, 40> block{};
    // Reads in blocks of 40 until one comes back short: 85 values arrive as 40, 40 and 5. A set of
    // exactly 40 takes a second pass that returns 0 items.
    for (std::int32_t first = 1;; first += 40) {
        std::int32_t count = 40;
        KTGGET(set, first, count, block, status);
        // An identifier found in neither pool gets this far and is reported here, with status 2
        // from KTGGET.
        if (status != 0) return;
        for (std::int32_t i = 0; i < count; ++i) {
            const float v = block[static_cast<std::size_t>(i)];
            // Infinite values clear the flag as well, so a single one turns the whole range into
            // NaN.
            finite = finite && std::isfinite(v);
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
        }
        if (count < 40) break;
    }
    // A value that is not a number does not take part in a comparison: the range
    // says so itself, so that the curve is not measured as if it were drawable.
    if (!finite) minimum = maximum = std::numeric_limits<float>::quiet_NaN();
    // Bars are drawn from zero, so a range on one side of it is widened: 3..8 becomes 0..8 and
    // -5..-2 becomes -5..0, while -1..4 is kept. A NaN range passes through unchanged because its
    // comparisons are false.
    if (c == "Y" && (curve->curve_type == 2 || curve->curve_type == 3 || curve->curve_type == 4)) {
        if (minimum > 0.0f && maximum > 0.0f) minimum = 0.0f;
        if (minimum < 0.0f && maximum < 0.0f) maximum = 0.0f;
    }
}

void KTGDMK(std::int32_t ordinal, std::int32_t& marker) {
    static constexpr std::array<std::int32_t, 7> kCycle = {1, 3, 5, 2, 4, 6, 7};
    // Repeats after seven curves: ordinal 3 gets marker 5, and ordinal 8 gets marker 1 again.
    // Ordinals below 1 count as 1, which keeps the index from going negative. A marker of 0 or
    // more was chosen explicitly and is kept.
    if (marker < 0) marker = kCycle[static_cast<std::size_t>((std::max(ordinal, 1) - 1) % 7)];
}

void KTGDLT(std::int32_t ordinal, std::int32_t& line_type) {
    static constexpr std::array<std::int32_t, 4> kCycle = {1, 4, 3, 5};
    if (line_type >= 0) return;
    // In a colour drawing the automatic line type is 1 for every curve. Otherwise four types
    // repeat, so ordinal 6 gets the second entry, 4.
    line_type = library_state().colour_drawing ? 1 : kCycle[static_cast<std::size_t>((std::max(ordinal, 1) - 1) % 4)];
}

void KTKCUR(std::int32_t identifier) {
    if (identifier < 0) {
        KoltraGraphRecords& r = graph_state().records;
        // Only the counters are reset; KTGSEL clears each entry when it hands it out again. The
        // data sets named by the records stay in the store until KTDOBJ removes them.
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
        // Emptying resets the counters alone; the old slots and pool contents remain but are no
        // longer reached, and later sets overwrite them. Graph records are not changed, and KTKCUR
        // resets those separately.
        store.set_count = 0;
        store.words_used = 0;
        store.characters_used = 0;
        store.next_identifier = 1;
        return;
    }
    // Returns right after the deletion, since delete_slot has moved the later sets down and
    // reduced set_count. Identifier 0 matches nothing, as numbering starts at 1.
    for (std::int32_t k = 1; k <= store.set_count; ++k) {
        if (store.sets[static_cast<std::size_t>(k)].identifier == identifier) {
            delete_slot(store, k);
            return;
        }
    }
}
