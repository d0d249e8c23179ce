// toolkit/buffers/data_buffer.cpp
//
// The store of keyed data buffers: buffers in creation order, the current buffer,
// typed entries, their gets and puts, failure reports and the two listings.
#include "toolkit/buffers/data_buffer.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "services/messages/message_module.hpp"
#include "services/messages/status_records.hpp"
#include "services/utility/utility_module.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"

namespace toolkit {
namespace {

// Keeps typed values under text keys in named buffers that live in one process-wide store, and
// reads them back, replaces them, lists them or writes them out as text. Entry calls work on the
// current buffer, which BfInit supplies on demand, so no set-up call is needed. Gets and puts
// first reset the shared error context and fill in key and wanted type, then look for the entry;
// BfError later builds its message from that context. A failing call therefore has to be examined
// before the next get or put overwrites the context.
struct BufferStore {
    std::vector<std::unique_ptr<DataBuffer>> buffers;  // in creation order
    DataBuffer* current = nullptr;
    DataBuffer* default_buffer = nullptr;  // "DEFAULT" once made; buffers are never removed
    BfErrorContext context;
};

BufferStore& store() {
    static BufferStore s;
    return s;
}

// Position is the entry type number: odd numbers are scalars and the even number after each is its
// vector form, so scalar + 1 gives the vector type. BfBufWrite and entry_for_get rely on this
// pairing.
constexpr std::array<const char*, 9> kTypeNames = {nullptr, "INT", "IVC", "REA", "RVC",
                                                   "DBL", "DVC", "TXT", "TVC"};

std::string type_name(std::int32_t type) {
    // The range check also keeps index 0 out, whose null pointer must not reach the std::string
    // constructor. Unknown types come back as an empty string.
    return (type >= 1 && type <= 8) ? kTypeNames[static_cast<std::size_t>(type)] : "";
}

bool keys_match(const DataBuffer& buffer, std::string_view a, std::string_view b) {
    // The mode belongs to the buffer, so "Abc" and "ABC" may be one key in one buffer and two keys
    // in another.
    return buffer.exact_keys ? a == b : equal_no_case(a, b);
}

DataEntry* find_entry(std::string_view key) {
    DataBuffer& b = current_buffer();
    // Linear search in entry order, so with duplicate keys the earliest entry wins. Entries
    // without a key can never be found here.
    for (DataEntry& e : b.entries)
        if (e.key && keys_match(b, *e.key, key)) return &e;
    return nullptr;
}

void record(std::string_view key, std::string wanted) {
    auto& c = store().context;
    // Starting from a blank context stops an index, width or second text left by an earlier
    // failure from showing up in the next message.
    c = BfErrorContext{};
    c.key = std::string(key);
    c.wanted_type = std::move(wanted);
}

// Empties all four value vectors but leaves key and type alone. The count must be zeroed with
// them, because readers index the vector up to count without looking at its size.
void clear_values(DataEntry& e) {
    e.count = 0;
    e.ints.clear();
    e.reals.clear();
    e.doubles.clear();
    e.texts.clear();
}

std::string shown(const std::optional<std::string>& text) {
    // An absent or empty text becomes a single blank, so messages have something to print in its
    // place.
    return (text && !text->empty()) ? *text : std::string(" ");
}

}  // namespace

BfErrorContext& bf_error_context() { return store().context; }

// Destroys all buffers, so pointers to buffers, entries or keys obtained earlier become invalid.
// The next call that reaches BfInit builds a new DEFAULT buffer.
void reset_data_buffers() { store() = BufferStore{}; }

DataBuffer& current_buffer() {
    BfInit();
    return *store().current;
}

}  // namespace toolkit

using toolkit::bf_error_context;
using toolkit::current_buffer;

// ---- Buffers ------------------------------------------------------------------------

DataBuffer* BfAppendBuffer(std::string_view name) {
    // Neither looks for an existing buffer of that name nor selects the new one. With a repeated
    // name BfBufFind keeps answering the older buffer.
    auto& s = toolkit::store();
    auto buffer = std::make_unique<DataBuffer>();
    buffer->name = std::string(name);
    // A cursor at the end makes BfNext deliver nothing until BfFirst has been called.
    buffer->cursor = buffer->entries.end();
    s.buffers.push_back(std::move(buffer));
    // The buffer itself sits on the heap, so this pointer stays good when the vector of owners
    // grows.
    return s.buffers.back().get();
}

// Can be called any number of times. It returns the DEFAULT buffer only on the call that creates
// it and null otherwise, so null is not a failure. It must not go through current_buffer, which
// calls it.
DataBuffer* BfInit() {
    auto& s = toolkit::store();
    DataBuffer* created = nullptr;
    if (!s.default_buffer) {
        // A buffer already appended under this name, in whatever letter case, is adopted instead
        // of making a second one.
        s.default_buffer = BfBufFind("DEFAULT");
        if (!s.default_buffer) s.default_buffer = created = BfAppendBuffer("DEFAULT");
    }
    // An earlier selection is kept; DEFAULT only fills the gap when nothing is current.
    if (!s.current) s.current = s.default_buffer;
    return created;
}

DataBuffer* BfBufFind(std::string_view name) {
    for (auto& b : toolkit::store().buffers)
        if (toolkit::equal_no_case(b->name, name)) return b.get();
    return nullptr;
}

void BfBufSelect(std::string_view name) {
    BfInit();
    DataBuffer* b = BfBufFind(name);
    // Selecting an unknown name creates the buffer, so a mistyped name yields a new empty buffer
    // and no error.
    if (!b) b = BfAppendBuffer(name);
    toolkit::store().current = b;
}

// Affects later lookups only; stored keys are not compared again. If "abc" and "ABC" were both
// stored under exact matching, switching it off leaves only the earlier one reachable by key.
void BfBufSetExactKeys(std::int32_t flag) { current_buffer().exact_keys = flag != 0; }

void BfBufClear() {
    DataBuffer& b = current_buffer();
    b.entries.clear();
    // Clearing invalidates the iterator held in the cursor, so it has to be set again before
    // BfNext compares it.
    b.cursor = b.entries.end();
}

// Without a path the listing goes to standard output. A nonzero append adds to the file, zero
// replaces its contents.
void BfBufDump(std::optional<std::string_view> path, std::int32_t append) {
    BfInit();
    DataBuffer* b = toolkit::store().current;
    if (!b) {
        MSGPUT("Cannot dump buffer contents. No current buffer.");
        return;
    }
    std::FILE* out = stdout;
    if (path) {
        // fopen needs a terminated string, which a string_view does not promise, hence the copy.
        const std::string p(*path);
        out = std::fopen(p.c_str(), append ? "a" : "w");
        if (!out) {
            MSGPUT("Cannot dump buffer contents.");
            MSGPUT(toolkit::format_text("Cannot open %s for write access.", p.c_str()));
            STSSET("DATABUF", "BfBufDump", -11, 2);
            return;
        }
    }
    for (const DataEntry& e : b->entries) {
        std::fprintf(out, "  %s :\n", e.key ? e.key->c_str() : "");
        for (std::int32_t k = 0; k < e.count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            switch (e.type) {
                case kBfInt: case kBfIvc: std::fprintf(out, "      %d\n", e.ints[i]); break;
                // Ten digits can show the rounding of a float: 0.1 stored as float prints as
                // 0.1000000015.
                case kBfRea: case kBfRvc: std::fprintf(out, "      %.10g\n", e.reals[i]); break;
                case kBfDbl: case kBfDvc: std::fprintf(out, "      %.15g\n", e.doubles[i]); break;
                default:
                    std::fprintf(out, "      %s\n", e.texts[i] ? e.texts[i]->c_str() : "");
                    break;
            }
        }
    }
    // Only a file opened here is closed; standard output belongs to the whole process and is just
    // flushed.
    if (out != stdout) std::fclose(out);
    else std::fflush(stdout);
}

namespace {
// A key or scalar text of the text form: quoted when empty or holding a blank.
std::string written_text(std::string_view text) {
    // An empty text is written as a quoted blank, which keeps it apart from the bare pair of
    // quotes BfBufWrite uses for an absent scalar text.
    if (text.empty()) return "\" \"";
    if (text.find(' ') == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        out += c;
        // Inside a quoted text a quote is doubled: a "b" comes out as "a ""b""". A text without
        // blanks has already returned unquoted and unchanged.
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Cuts blanks and NULs from the end of a fixed-size character array, using its length and not a
// terminator. An array of nothing but padding gives an empty string.
std::string trimmed(std::span<const char> text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return std::string(text.data(), n);
}
}  // namespace

// Unlike BfBufDump this always replaces the file, and it writes type names and counts along with
// the values.
void BfBufWrite(std::optional<std::string_view> path) {
    BfInit();
    DataBuffer* b = toolkit::store().current;
    if (!b) {
        MSGPUT("Cannot write buffer contents. No current buffer.");
        return;
    }
    std::FILE* out = stdout;
    std::string p;
    if (path) {
        p = std::string(*path);
        out = std::fopen(p.c_str(), "w");
        if (!out) {
            MSGPUT(toolkit::format_text("Cannot open %s for write access.", p.c_str()));
            MSGPUT("Cannot write buffer contents.");
            STSSET("DATABUF", "BfBufWrite", -11, 2);
            return;
        }
    }
    std::array<char, 11> date{};
    std::array<char, 8> time{};
    DATSTR(date);
    TIMSTR(time);
    // fputs takes no format, so the percent signs in these lines are written as they stand. The
    // fprintf further down needs %% to get one.
    std::fputs("% Format:  TYP key value            for INT DBL REA TXT\n", out);
    std::fputs("%     or:  TYP key nval\n", out);
    std::fputs("%          one value per line       for IVC DVC RVC TVC\n", out);
    std::fputs("%     or:  % Comment text, not allowed within xVC data\n", out);
    std::fputs("%\n", out);
    std::string written = "% Written " + trimmed(date) + " " + trimmed(time);
    if (path) written += " to: " + p;
    std::fprintf(out, "%s\n%%\n", written.c_str());
    for (const DataEntry& e : b->entries) {
        const std::string key = written_text(e.key ? *e.key : std::string());
        std::fprintf(out, "%4s %s", toolkit::type_name(e.type).c_str(), key.c_str());
        // Even type numbers are vectors. A scalar shares the line with its key, while a vector
        // puts its count there and its values below, so key K with three integers starts as " IVC
        // K     3".
        const bool vector = e.type % 2 == 0;
        if (!vector) {
            // A scalar entry can exist without a value, for instance straight after BfAppendEntry;
            // its line then ends after the key, and element 0 must not be read.
            if (e.count == 0) {
                std::fputs("\n", out);
                continue;
            }
            switch (e.type) {
                case kBfInt: std::fprintf(out, " %d\n", e.ints[0]); break;
                case kBfRea: std::fprintf(out, " %.10g\n", e.reals[0]); break;
                case kBfDbl: std::fprintf(out, " %.15g\n", e.doubles[0]); break;
                default:
                    std::fprintf(out, " %s\n",
                                 e.texts[0] ? written_text(*e.texts[0]).c_str() : "\"\"");
                    break;
            }
            continue;
        }
        std::fprintf(out, "%6d\n", e.count);
        for (std::int32_t k = 0; k < e.count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            switch (e.type) {
                case kBfIvc: std::fprintf(out, "     %d\n", e.ints[i]); break;
                case kBfRvc: std::fprintf(out, "     %.10g\n", e.reals[i]); break;
                case kBfDvc: std::fprintf(out, "     %.15g\n", e.doubles[i]); break;
                default:
                    std::fprintf(out, "     \"%s\"\n", e.texts[i] ? e.texts[i]->c_str() : "");
                    break;
            }
        }
    }
    std::fputs("% End of data\n", out);
    if (out != stdout) std::fclose(out);
    else std::fflush(stdout);
}

// ---- Entries --------------------------------------------------------------------------

DataEntry* BfAppendEntry(std::optional<std::string_view> key, std::int32_t type) {
    BfInit();
    DataBuffer* b = toolkit::store().current;
    if (!b) return nullptr;
    DataEntry e;
    if (key) e.key = std::string(*key);
    e.type = type;
    b->entries.push_back(std::move(e));
    return &b->entries.back();
}

DataEntry* BfFindEntry(std::optional<std::string_view> key) {
    if (!key) return nullptr;
    return toolkit::find_entry(*key);
}

void BfDelete(std::string_view key) {
    DataBuffer& b = current_buffer();
    for (auto it = b.entries.begin(); it != b.entries.end(); ++it) {
        if (it->key && toolkit::keys_match(b, *it->key, key)) {
            // The cursor points at the entry BfNext will deliver next. If that one is being
            // deleted the cursor has to step on before erase invalidates it. With A, B, C and A
            // just delivered, deleting B makes C the next result.
            if (b.cursor == it) ++b.cursor;
            b.entries.erase(it);
            return;
        }
    }
}

std::int32_t BfGetNval(std::string_view key) {
    const DataEntry* e = toolkit::find_entry(key);
    // 0 stands both for a missing key and for an entry without values; BfGetType tells the two
    // apart.
    return e ? e->count : 0;
}

std::int32_t BfGetTxtLen(std::string_view key) {
    const DataEntry* e = toolkit::find_entry(key);
    if (!e || (e->type != kBfTxt && e->type != kBfTvc)) return 0;
    // Gives the length of the longest text in the entry, in chars. Absent texts are passed over,
    // and numeric entries or unknown keys give 0.
    std::size_t n = 0;
    for (const auto& t : e->texts)
        if (t) n = std::max(n, t->size());
    return static_cast<std::int32_t>(n);
}

std::optional<std::string> BfGetType(std::string_view key) {
    // Looks the entry up directly, leaving the error context untouched and reporting nothing.
    // BfError depends on this, since it calls here while reading the context.
    const DataEntry* e = toolkit::find_entry(key);
    if (!e) return std::nullopt;
    return toolkit::type_name(e->type);
}

std::optional<std::string> BfTypeName(std::int32_t type) {
    if (type < 1 || type > 8) return std::nullopt;
    return toolkit::type_name(type);
}

void BfFirst(const std::string*& key, std::int32_t& type) {
    DataBuffer& b = current_buffer();
    b.cursor = b.entries.begin();
    // Rewinds and lets BfNext deliver, so leading entries without a key are skipped here as well.
    BfNext(key, type);
}

void BfNext(const std::string*& key, std::int32_t& type) {
    DataBuffer& b = current_buffer();
    // Null key and type 0 mark the end of the iteration, and stay the answer until BfFirst
    // rewinds.
    key = nullptr;
    type = 0;
    if (b.cursor == b.entries.end()) return;
    // An entry without a key is skipped by iteration.
    while (b.cursor != b.entries.end() && !b.cursor->key) ++b.cursor;
    if (b.cursor == b.entries.end()) return;
    // Points into the entry itself, so the key is usable only while that entry exists; copy it
    // before deleting the entry.
    key = &*b.cursor->key;
    type = b.cursor->type;
    // Stepping past the delivered entry now lets the caller delete it and carry on. Each buffer
    // has its own cursor, so selecting another buffer does not lose the place.
    ++b.cursor;
}

// ---- Gets ---------------------------------------------------------------------------

namespace {

// Finds the entry for a get and checks its type: the scalar type, or for vector
// gets also the vector type. Answers 0 and the entry, or the failure code.
std::int32_t entry_for_get(std::string_view routine, std::string_view key, std::int32_t scalar,
                           bool vector, DataEntry*& entry) {
    static constexpr std::array<const char*, 9> kWantedScalar = {
        "", "INT", "IVC", "REA", "RVC", "DBL", "DVC", "TXT", "TVC"};
    static constexpr std::array<const char*, 9> kWantedVector = {
        "", "", "IVC or INT", "", "RVC or REA", "", "DVC or DBL", "", "TVC or TXT"};
    // Must precede the lookup, because BfError takes the key and wanted type from the context. A
    // vector get on INT picks the text at scalar + 1, "IVC or INT".
    toolkit::record(key, vector ? kWantedVector[static_cast<std::size_t>(scalar + 1)]
                                : kWantedScalar[static_cast<std::size_t>(scalar)]);
    entry = toolkit::find_entry(key);
    if (!entry) {
        BfError(routine, -1);
        return -1;
    }
    // The widening goes one way: a vector get accepts a scalar entry, but a scalar get on a vector
    // entry fails with -2.
    const bool ok = entry->type == scalar || (vector && entry->type == scalar + 1);
    if (!ok) {
        BfError(routine, -2);
        return -2;
    }
    return 0;
}

// The number of values a vector get delivers (0: nothing, no status).
std::int32_t delivered(const DataEntry& e, std::int32_t scalar, std::int32_t maximum,
                       std::int32_t first) {
    // A scalar entry has only position 0, so any other start delivers nothing.
    if (e.type == scalar && first != 0) return 0;
    std::int32_t n = e.count - first;
    // A maximum of 0 or less means no limit. With 10 values, first 8 and maximum 5, the 2
    // remaining values are delivered; first 12 gives -2, which the last line raises to 0.
    if (maximum > 0 && maximum < n) n = maximum;
    return std::max(n, 0);
}

// Shared body of the vector gets; member selects the value vector that belongs to the type. The
// outputs are emptied first, so they hold no old data after a failure. A start outside the data is
// no error: it returns 0 with count 0.
template <class T>
std::int32_t get_vector(std::string_view routine, std::string_view key, std::int32_t scalar,
                        std::int32_t maximum, std::int32_t first, std::int32_t& count,
                        std::vector<T>& values, const std::vector<T> DataEntry::*member) {
    count = 0;
    values.clear();
    DataEntry* e = nullptr;
    if (const std::int32_t rc = entry_for_get(routine, key, scalar, true, e); rc != 0) return rc;
    // Checked after the lookup, so a missing key or wrong type is still reported. A negative start
    // must not reach the iterator arithmetic below.
    if (first < 0) return 0;
    const std::int32_t n = delivered(*e, scalar, maximum, first);
    if (n <= 0) return 0;
    const auto& src = e->*member;
    values.assign(src.begin() + first, src.begin() + first + n);
    count = n;
    return 0;
}

// A scalar get: the first value of the entry (0 when it holds none).
template <class T>
std::int32_t get_scalar(std::string_view routine, std::string_view key, std::int32_t scalar, T& value,
                        const std::vector<T> DataEntry::*member) {
    value = 0;
    DataEntry* e = nullptr;
    if (const std::int32_t rc = entry_for_get(routine, key, scalar, false, e); rc != 0) return rc;
    // An entry without values returns 0 and leaves value at 0, just like a stored zero.
    if (e->count > 0) value = (e->*member)[0];
    return 0;
}

}  // namespace

std::int32_t BfGetInt(std::string_view key, std::int32_t& value) {
    return get_scalar("BfGetInt", key, kBfInt, value, &DataEntry::ints);
}

std::int32_t BfGetRea(std::string_view key, float& value) {
    return get_scalar("BfGetRea", key, kBfRea, value, &DataEntry::reals);
}

std::int32_t BfGetDbl(std::string_view key, double& value) {
    return get_scalar("BfGetDbl", key, kBfDbl, value, &DataEntry::doubles);
}

std::int32_t BfGetTxt(std::string_view key, std::optional<std::string>& value) {
    value.reset();
    DataEntry* e = nullptr;
    if (const std::int32_t rc = entry_for_get("BfGetTxt", key, kBfTxt, false, e); rc != 0) return rc;
    // The result is also empty when the stored text is itself absent; BfGetNval then gives 1,
    // against 0 for an entry without values.
    if (e->count > 0) value = e->texts[0];
    return 0;
}

std::int32_t BfGetIvc(std::string_view key, std::int32_t maximum, std::int32_t first,
                      std::int32_t& count, std::vector<std::int32_t>& values) {
    return get_vector("BfGetIvc", key, kBfInt, maximum, first, count, values,
                               &DataEntry::ints);
}

std::int32_t BfGetRvc(std::string_view key, std::int32_t maximum, std::int32_t first,
                      std::int32_t& count, std::vector<float>& values) {
    return get_vector("BfGetRvc", key, kBfRea, maximum, first, count, values,
                               &DataEntry::reals);
}

std::int32_t BfGetDvc(std::string_view key, std::int32_t maximum, std::int32_t first,
                      std::int32_t& count, std::vector<double>& values) {
    return get_vector("BfGetDvc", key, kBfDbl, maximum, first, count, values,
                               &DataEntry::doubles);
}

std::int32_t BfGetTvc(std::string_view key, std::int32_t maximum, std::int32_t first,
                      std::int32_t& count, std::vector<std::optional<std::string>>& values) {
    return get_vector("BfGetTvc", key, kBfTxt, maximum, first, count, values,
                               &DataEntry::texts);
}

std::int32_t BfGetTv1(std::string_view key, std::int32_t index, std::optional<std::string>& value) {
    value.reset();
    DataEntry* e = nullptr;
    if (const std::int32_t rc = entry_for_get("BfGetTv1", key, kBfTxt, true, e); rc != 0)
        return rc;
    // Has to come after entry_for_get, which resets the context. The -3 message prints this index.
    toolkit::bf_error_context().index_or_width = index;
    // Index counts from 0, and a TXT entry offers index 0 at most. Unlike BfGetTvc, a position
    // outside the values is reported as an error.
    const std::int32_t limit = e->type == kBfTxt ? std::min<std::int32_t>(e->count, 1) : e->count;
    if (index < 0 || index >= limit) {
        BfError("BfGetTv1", -3);
        return -3;
    }
    value = e->texts[static_cast<std::size_t>(index)];
    return 0;
}

// ---- Puts ---------------------------------------------------------------------------

namespace {

// Finds or appends the entry of a put; an existing entry of another type is -2.
std::int32_t entry_for_put(std::string_view routine, std::optional<std::string_view> key,
                           std::int32_t type, bool create, DataEntry*& entry) {
    auto& c = bf_error_context();
    c = toolkit::BfErrorContext{};
    if (key) c.key = std::string(*key);
    c.wanted_type = toolkit::type_name(type);
    // A put without a key never matches, so with create set each such put appends another entry.
    // Those entries appear in the two listings but not in lookups or iteration.
    entry = key ? toolkit::find_entry(*key) : nullptr;
    if (entry) {
        // Stricter than the gets: the type must be identical, so BfPutInt on an IVC entry fails
        // with -2 and its values stay as they were.
        if (entry->type != type) {
            BfError(routine, -2);
            return -2;
        }
        return 0;
    }
    // Success with a null entry tells the caller that there was nothing to replace and nothing was
    // made.
    if (!create) return 0;
    entry = BfAppendEntry(key, type);
    return 0;
}

std::string trace_key(std::optional<std::string_view> key) {
    return key ? toolkit::format_text("key = %s", std::string(*key).c_str()) : "key = NULL";
}

// A scalar put: the entry then holds just the value. Without an entry (tracing only)
// the trace text, made on demand, is reported instead.
template <class T, class TraceText>
std::int32_t put_scalar(std::string_view routine, std::optional<std::string_view> key, std::int32_t type, T value,
                        std::vector<T> DataEntry::*member, TraceText&& trace_text) {
    DataEntry* e = nullptr;
    if (const std::int32_t rc = entry_for_put(routine, key, type, true, e); rc != 0) return rc;
    if (!e) {
        BfErrorText(routine, trace_text());
        return 0;
    }
    // Old values go only after the type check has passed, so a refused put changes nothing.
    toolkit::clear_values(*e);
    e->*member = {value};
    e->count = 1;
    return 0;
}

}  // namespace

std::int32_t BfPutInt(std::optional<std::string_view> key, std::int32_t value) {
    return put_scalar("BfPutInt", key, kBfInt, value, &DataEntry::ints, [&] {
        return key ? toolkit::format_text("%s, dval = %d", trace_key(key).c_str(), value)
                   : toolkit::format_text("key = NULL, ival = %d", value);
    });
}

std::int32_t BfPutRea(std::optional<std::string_view> key, double value) {
    // The value is stored in single precision, while the trace text uses the double as passed.
    return put_scalar("BfPutRea", key, kBfRea, static_cast<float>(value), &DataEntry::reals, [&] {
        return toolkit::format_text("%s, rval = %g", trace_key(key).c_str(), value);
    });
}

std::int32_t BfPutDbl(std::optional<std::string_view> key, double value) {
    return put_scalar("BfPutDbl", key, kBfDbl, value, &DataEntry::doubles, [&] {
        return toolkit::format_text("%s, dval = %g", trace_key(key).c_str(), value);
    });
}

std::int32_t BfPutTxt(std::optional<std::string_view> key, std::optional<std::string_view> value) {
    DataEntry* e = nullptr;
    if (const std::int32_t rc = entry_for_put("BfPutTxt", key, kBfTxt, true, e); rc != 0) {
        // Added after the report, because entry_for_put resets the context and has already called
        // BfError, whose -2 message does not use it. It stays readable through bf_error_context.
        if (value) bf_error_context().second = std::string(*value);
        return rc;
    }
    if (!e) {
        const std::string v = value ? std::string(*value) : std::string();
        BfErrorText("BfPutTxt", toolkit::format_text("%s, tval = %s", trace_key(key).c_str(),
                                                     value ? v.c_str() : "NULL"));
        return 0;
    }
    toolkit::clear_values(*e);
    // An absent value is still stored as one element, so the entry has count 1 with no text in it.
    e->texts.emplace_back(value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
    e->count = 1;
    return 0;
}

namespace {
template <class T>
std::int32_t put_vector(std::string_view routine, std::optional<std::string_view> key,
                        std::int32_t type, std::int32_t count, const T* values,
                        std::vector<T> DataEntry::*member) {
    DataEntry* e = nullptr;
    // Creation is requested only for a positive count, so putting zero values under an unknown key
    // leaves no entry behind.
    if (const std::int32_t rc = entry_for_put(routine, key, type, count > 0, e); rc != 0) return rc;
    // Comes before the count test on purpose of the result: a put of zero values, or of a null
    // pointer, empties an existing entry but keeps its key and type. Since clearing precedes
    // copying, values must not point into this same entry.
    if (e) toolkit::clear_values(*e);
    if (count <= 0 || !values) return 0;
    if (!e) {
        BfErrorText(routine, toolkit::format_text("%s, nval = %d", trace_key(key).c_str(), count));
        return 0;
    }
    (e->*member).assign(values, values + count);
    // Must equal the number of elements just copied, as the gets and listings trust count when
    // indexing.
    e->count = count;
    return 0;
}
}  // namespace

std::int32_t BfPutIvc(std::optional<std::string_view> key, std::int32_t count,
                      const std::int32_t* values) {
    return put_vector("BfPutIvc", key, kBfIvc, count, values, &DataEntry::ints);
}

std::int32_t BfPutRvc(std::optional<std::string_view> key, std::int32_t count, const float* values) {
    return put_vector("BfPutRvc", key, kBfRvc, count, values, &DataEntry::reals);
}

std::int32_t BfPutDvc(std::optional<std::string_view> key, std::int32_t count, const double* values) {
    return put_vector("BfPutDvc", key, kBfDvc, count, values, &DataEntry::doubles);
}

std::int32_t BfPutTvc(std::optional<std::string_view> key, std::int32_t count,
                      const std::optional<std::string>* values) {
    return put_vector("BfPutTvc", key, kBfTvc, count, values, &DataEntry::texts);
}

// ---- Errors ----------------------------------------------------------------------------

void BfError(std::string_view routine, std::int32_t code) {
    if (code == 0) return;
    const auto& c = bf_error_context();
    const std::string key = toolkit::shown(c.key);
    std::string found_type = " ";
    if (c.key) {
        if (auto t = BfGetType(*c.key)) found_type = *t;
    }
    switch (code) {
        case -1:
            MSGPUT("Cannot find any data with key:");
            MSGPUT(key);
            break;
        case -2:
            // For an INT entry A read by BfGetDvc this gives "Key: A contains INT data, not DVC or
            // DBL data".
            MSGPUT(toolkit::format_text("Key: %s contains %s data, not %s data", key.c_str(),
                                        found_type.c_str(), c.wanted_type.c_str()));
            break;
        case -3:
            MSGPUT(toolkit::format_text("Illegal index: %d for %s Key: %s", c.index_or_width,
                                        found_type.c_str(), key.c_str()));
            break;
        case -4: {
            const std::string text = toolkit::shown(c.second);
            // For -4 and -5 index_or_width holds a character width, whereas for -3 it holds the
            // refused index. The key prefix is dropped when the context has no key.
            MSGPUT(c.key ? toolkit::format_text("%s: \"%s\" truncated to %d characters", key.c_str(),
                                                text.c_str(), c.index_or_width)
                         : toolkit::format_text("\"%s\" truncated to %d characters", text.c_str(),
                                                c.index_or_width));
            break;
        }
        case -5:
            MSGPUT(c.key ? toolkit::format_text("%s: %d entries truncated to %d characters",
                                                key.c_str(), c.truncated, c.index_or_width)
                         : toolkit::format_text("%d entries truncated to %d characters", c.truncated,
                                                c.index_or_width));
            break;
        case -99:
            MSGPUT("Out of memory in:");
            MSGPUT(routine);
            break;
        default:
            break;
    }
    // Reached for every nonzero code, so a code without a message above is still passed on as a
    // status.
    STSSET("DATABUF", routine, code, 2);
}

void BfErrorText(std::string_view routine, std::string_view text) {
    STSTRC("DATABUF", routine, text);
}
