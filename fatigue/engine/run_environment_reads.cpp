// fatigue/engine/run_environment_reads.cpp
//
// The shared reads of the wave data and the message pieces of the engine.
#include "fatigue/engine/run_environment_reads.hpp"

#include <algorithm>

#include "platform/edits/fortran_edits.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/variables/named_variables.hpp"

namespace fatigue::envread {

// Gives the environment code its reads of the wave tables, on top of the storage kernel's record
// and field calls. Callers take records from a table walk or a name search and pass them, with a
// handle set and a field index, to the typed readers. These test that the field resolved and
// otherwise return zero, blanks or an empty vector, so a missing field looks like missing data and
// is not reported here. The handle sets are function-local statics, built on first use and shared
// by all callers. The last functions shape text for messages.
storage::FieldHandles& fwd() {
    static storage::FieldHandles h{"FWD.DIR", "FWD.ANG", "FWD.PRB", "FWD.STA", "FWD.OMG", "FWD.RES"};
    return h;
}
storage::FieldHandles& wst() {
    // The order must match enum Wst, whose values index this list: kWstHsi is 4 and picks the
    // fifth name, "WST.HSI". A name inserted in the middle shifts every later index.
    static storage::FieldHandles h{"WST.NAM", "WST.TXT", "WST.TYP", "WST.PAR", "WST.HSI",
                                   "WST.TZI", "WST.PRB", "WST.SPC", "WST.SPR"};
    return h;
}
storage::FieldHandles& fun() {
    static storage::FieldHandles h{"FUN.NAM", "FUN.TXT", "FUN.TYP", "FUN.SCL", "FUN.PAR", "FUN.FRQ", "FUN.AMP"};
    return h;
}

// Walks the table by feeding each record back in to get the next; JNOADR both starts the walk and
// ends it. The result is a snapshot, so records added afterwards are not in it.
std::vector<std::int32_t> records_of(std::int32_t table) {
    std::vector<std::int32_t> out;
    if (table < 1) return out;
    std::int32_t rec = storage::JNOADR;
    RQADAD(table, storage::JALLNX, rec);
    while (rec != storage::JNOADR && rec > 0) {
        out.push_back(rec);
        RQADAD(table, storage::JALLNX, rec);
    }
    return out;
}

std::int32_t find_by_name(storage::FieldHandles& h, std::size_t key, std::string_view name, std::size_t length) {
    if (!h.has(key)) return 0;
    // The key is searched at its full stored width, so a shorter name has to be filled with blanks
    // first.
    const std::string padded = storage::padded_text(name, length);
    std::int32_t pos = 0, rec = storage::JNOADR;
    RQFNDC(h.table(), h.field(key), padded, pos, rec);
    return rec > 0 ? rec : 0;
}

float real_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec) {
    float v = 0.0f;
    if (h.has(f)) RQXR1(storage::JGET, h.table(), rec, h.field(f), v);
    return v;
}

std::int32_t integer_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec) {
    std::int32_t v = 0;
    if (h.has(f)) RQXI1(storage::JGET, h.table(), rec, h.field(f), v);
    return v;
}

std::string text_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::size_t length) {
    std::string v(length, ' ');
    std::int32_t n = static_cast<std::int32_t>(length);
    if (h.has(f)) RQXC1(storage::JGET, h.table(), rec, h.field(f), v, n);
    // NUL characters become blanks, since trimmed and the name comparisons treat only blanks as
    // padding.
    for (char& c : v)
        if (c == '\0') c = ' ';
    return v;
}

std::vector<float> reals_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::int32_t capacity) {
    std::vector<float> v(static_cast<std::size_t>(std::max(capacity, 0)));
    std::int32_t nval = 0;
    if (h.has(f) && capacity > 0) RQXRA1(storage::JGET, h.table(), rec, h.field(f), v, capacity, nval);
    // The vector is made at full capacity for the read to fill, then cut to the count reported.
    // With the field missing nval stays 0 and the result is empty.
    v.resize(static_cast<std::size_t>(std::clamp(nval, 0, capacity)));
    return v;
}

std::vector<std::int32_t> integers_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::int32_t capacity) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(capacity, 0)));
    std::int32_t nval = 0;
    if (h.has(f) && capacity > 0) RQXIA1(storage::JGET, h.table(), rec, h.field(f), v, capacity, nval);
    v.resize(static_cast<std::size_t>(std::clamp(nval, 0, capacity)));
    return v;
}

std::vector<float> dynamic_reals_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec, std::int32_t capacity) {
    std::vector<float> v(static_cast<std::size_t>(std::max(capacity, 0)));
    // n goes in as the room available and is taken afterwards as the number of values delivered.
    std::int32_t n = capacity;
    if (!h.has(f) || capacity < 1) return {};
    DEDYAR(storage::JGET, h.table(), rec, h.field(f), 1, n, v);
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, capacity)));
    return v;
}

std::vector<std::string> dynamic_texts_of(storage::FieldHandles& h, std::size_t f, std::int32_t rec,
                                          std::int32_t capacity, std::size_t length) {
    if (!h.has(f) || capacity < 1) return {};
    // The entries lie back to back in one buffer: with length 8, entry i = 2 starts at character
    // 16. Each keeps its full width, trailing blanks included.
    std::string buffer(static_cast<std::size_t>(capacity) * length, ' ');
    std::int32_t n = capacity;
    DEDYAC(storage::JGET, h.table(), rec, h.field(f), 1, n,
           storage::TextArray{buffer, static_cast<std::int32_t>(length)});
    n = std::clamp(n, 0, capacity);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        std::string t = buffer.substr(static_cast<std::size_t>(i) * length, length);
        for (char& c : t)
            if (c == '\0') c = ' ';
        out.push_back(std::move(t));
    }
    return out;
}

const std::vector<float>& StatisticsReads::reals(std::size_t f, std::int32_t rec, std::int32_t capacity) {
    const Key key{f, rec, capacity, 0};
    auto at = reals_.find(key);
    // Inserting into a std::map moves no existing element, so references handed out earlier stay
    // valid while this object lives.
    if (at == reals_.end()) at = reals_.emplace(key, dynamic_reals_of(wst(), f, rec, capacity)).first;
    return at->second;
}

const std::vector<std::string>& StatisticsReads::texts(std::size_t f, std::int32_t rec, std::int32_t capacity,
                                                       std::size_t length) {
    const Key key{f, rec, capacity, length};
    auto at = texts_.find(key);
    if (at == texts_.end()) at = texts_.emplace(key, dynamic_texts_of(wst(), f, rec, capacity, length)).first;
    return at->second;
}

std::vector<float> direction_frequencies(std::int32_t rec) {
    constexpr std::int32_t kRoom = 720;
    auto& h = fwd();
    std::vector<float> omega = reals_of(h, kFwdOmg, rec, kRoom);
    const std::size_t cases = integers_of(h, kFwdRes, rec, kRoom).size();
    // With 3 result cases and 6 stored values, the first 3 are kept. When there are fewer values
    // than cases, they are returned as they are.
    if (cases > 0 && cases < omega.size()) omega.resize(cases);
    return omega;
}

std::string trimmed(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

bool is_none(std::string_view name) {
    // The comparison is case-sensitive, and a blank name does not count as none.
    const std::string t = trimmed(name);
    return t == "NONE" || t == "$NONE";
}

std::string degrees_f72(float degrees) {
    // 45 degrees is edited to seven characters with two leading blanks and returned as "45.00".
    std::string s = platform::edit_f(static_cast<double>(degrees), 7, 2);
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? s : s.substr(first);
}

void piece(std::string_view text) {
    // The empty test comes first because text[0] may not be read from an empty view.
    const bool direct =
        !text.empty() && (text[0] == '.' || text[0] == ',' || text[0] == ':' || text[0] == '=');
    MSGADD(direct ? 0 : 1, text);
}

void real_piece(float value, std::int32_t digits) { MSILFT(1, value, "Pretty", digits); }

}  // namespace fatigue::envread
