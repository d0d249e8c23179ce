// fatigue/commands/command_support.cpp
//
// The common entry and the shared helpers of the fatigue input commands.
#include "fatigue/commands/command_support.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <unordered_map>

#include "fatigue/model/state_refusal.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/core/callbacks.hpp"

namespace fatigue_commands {

using namespace storage;

// The length fixes how many characters are kept, and put_back later writes that same number back
// under the key.
void SettingsKept::text(std::string_view key, std::size_t length) {
    Kept k{std::string(key), std::string(length, ' ')};
    k.is_text = true;
    HXGETC(key, k.text);
    kept_.push_back(std::move(k));
}

void SettingsKept::integer(std::string_view key) {
    Kept k{std::string(key), {}};
    HXGEIC(key, k.value);
    kept_.push_back(std::move(k));
}

// Writes the values back in the order they were kept. If a key was kept twice, the later copy is
// written last. The list is not emptied, so a second call writes the same values again.
void SettingsKept::put_back() const {
    for (const Kept& k : kept_) {
        if (k.is_text) HXCHTC(k.key, k.text);
        else HXCHIC(k.key, k.value);
    }
}

// Walks the directory slots and skips the free ones, whose id is 0. Counting the used slots ends
// the walk early: with 10 slots, 2 of them open in slots 1 and 4, it stops after slot 4. The unit
// must match as well as the id, so a model directory on another unit does not count.
bool model_directory_open() {
    if (!storage::directory_is_current()) return false;
    const std::int32_t unit = response::database_unit();
    auto& st = rq_common();
    const std::int32_t mcdir = st.cw(kMCDIR), nodir = st.cw(kNODIR);
    std::int32_t seen = 0;
    for (std::int32_t s = 1; s <= mcdir && seen < nodir; ++s) {
        if (st.slot(kIDDIR, s) == 0) continue;
        ++seen;
        if (st.slot(kUNDIR, s) == unit && st.slot(kIDDIR, s) == kModelDirectory) return true;
    }
    return false;
}

// Returns true only when the model directory is open, the switch to it worked and QVCHSE reported
// 0. On false, status is nonzero and the command should end. The open check comes first, so the
// user gets the three-line warning before any switch is tried.
bool command_entry(std::int32_t& status) {
    status = 0;
    if (!model_directory_open()) {
        MSGPUT("WARNING - The database containing the BXN file");
        MSGPUT("data has not been opened. Use commands");
        MSGPUT("FILE OPEN and FILE TRANSFER to read .BXN file.");
        MSGUSE(2);
        fatigue::refuse_in_model_state();
        status = 1;
        return false;
    }
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) {
        status = 1;
        return false;
    }
    std::int32_t check = 0;
    QVCHSE(check);
    if (check != 0) {
        fatigue::refuse_in_model_state();
        // Passes on the code from QVCHSE itself, where the two earlier refusals give 1.
        status = check;
        return false;
    }
    return true;
}

void hand_to_print(std::string_view action, std::int32_t& status) {
    if (UxCbkFind("TVPRIU") == nullptr) {
        (void)UxCallByName("TVPRIU", action);
        status = 1;
        return;
    }
    // Cleared before the call, so a callback that leaves status alone counts as successful. A
    // nonzero return from the call itself replaces whatever the callback set.
    status = 0;
    if (UxCbkCall("TVPRIU", action, status) != 0) status = 1;
}

void say(std::string_view text, std::int32_t severity) {
    MSGPUT(text);
    MSGUSE(severity);
}

void report_not_implemented(std::string_view routine, std::string_view action) {
    MSGPUT(std::string(routine) + " Action not implemented:");
    MSGADD(1, trimmed(action));
    MSGUSE(1);
}

void report_toolkit_error(std::string_view routine, std::int32_t istat) {
    MSGPUT(std::string(routine) + " Error from WenLox  ISTAT:");
    MSGINT(1, istat);
    MSGUSE(2);
}

void report_storage_error(std::string_view routine) { say(std::string(routine) + " Error from RQ", 2); }

namespace {

// The fields found by name in each opening of a directory during one database
// epoch: a directory's catalogue only ever gains names, so a field once found stays
// where it is for as long as its directory stays open. Names not found are asked
// again.
struct FieldLookups {
    // This marker, together with std::equal_to<> in the map below, lets find take a string_view
    // without building a std::string. Lookups still agree because the standard gives equal text
    // the same hash in both types.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::uint64_t epoch = 0;
    // The outer key is the serial of the current directory, the inner key the field name.
    std::map<std::uint64_t, std::unordered_map<std::string, Field, NameHash, std::equal_to<>>> by_directory;
};
FieldLookups& field_lookups() {
    static FieldLookups lookups;
    return lookups;
}

}  // namespace

// Gives an empty Field when no directory is current or the name is not found. Otherwise it answers
// from the lookup table, and asks RQFNAM only the first time a name is met in this directory and
// epoch.
Field field(std::string_view name) {
    Field f;
    if (!storage::directory_is_current()) return f;
    FieldLookups& lookups = field_lookups();
    // A new epoch drops every remembered field. This must come before the reference below is
    // taken, since the assignment would leave that reference dangling.
    if (lookups.epoch != storage::database_epoch()) lookups = FieldLookups{storage::database_epoch(), {}};
    auto& found = lookups.by_directory[storage::current_directory_serial()];
    if (const auto at = found.find(name); at != found.end()) return at->second;
    std::int32_t k = 0, st = 0;
    RQFNAM(name, f.table, f.id, k, st);
    // Returns a fresh Field, not f, because the failed call was given f's members to fill. Nothing
    // is stored, so the next request asks again.
    if (st != 0) return Field{};
    found.emplace(std::string(name), f);
    return f;
}

// Starts from JNOADR and passes each record back to RQADAD to get the next one, until the result
// is zero or negative. A field without a table gives an empty list.
std::vector<std::int32_t> records_of(const Field& f) {
    std::vector<std::int32_t> out;
    if (f.table <= 0) return out;
    std::int32_t rec = JNOADR;
    for (;;) {
        RQADAD(f.table, JALLNX, rec);
        if (rec <= 0) break;
        out.push_back(rec);
    }
    return out;
}

std::string text_of(const Field& f, std::int32_t record, std::int32_t length) {
    std::string v(static_cast<std::size_t>(length), ' ');
    read_text(f, record, v);
    return v;
}

// A missing field or record leaves the buffer untouched, so the caller must fill it beforehand, as
// text_of does with blanks.
void read_text(const Field& f, std::int32_t record, std::span<char> text) {
    if (!f.exists() || record <= 0) return;
    std::int32_t n = static_cast<std::int32_t>(text.size());
    RQXC1(JGET, f.table, record, f.id, text, n);
}

// A result of 0 can mean a stored zero or a missing field or record; a caller that must tell them
// apart has to test those first.
std::int32_t integer_of(const Field& f, std::int32_t record) {
    std::int32_t v = 0;
    if (f.exists() && record > 0) RQXI1(JGET, f.table, record, f.id, v);
    return v;
}

float real_of(const Field& f, std::int32_t record) {
    float v = 0;
    if (f.exists() && record > 0) RQXR1(JGET, f.table, record, f.id, v);
    return v;
}

namespace {
// Takes the larger of two of the lengths RQFLDL reports and ignores the other two. It makes no
// check of its own, so callers test the field and record first.
std::int32_t stored_length(const Field& f, std::int32_t record) {
    std::int32_t laalc = 0, lause = 0, lsalc = 0, lsuse = 0;
    RQFLDL(f.table, record, f.id, laalc, lause, lsalc, lsuse);
    return std::max(laalc, lause);
}
}  // namespace

// Sizes the buffer from the stored length, with room for at least one value, then cuts it to the
// count the read reports. With a length of 5, a count of 3 gives 3 values, 9 gives 5 and -1 gives
// none.
std::vector<float> reals_of(const Field& f, std::int32_t record) {
    std::vector<float> out;
    if (!f.exists() || record <= 0) return out;
    const std::int32_t n = std::max(stored_length(f, record), 1);
    out.assign(static_cast<std::size_t>(n), 0.0f);
    std::int32_t nval = 0;
    RQXRA1(JGET, f.table, record, f.id, out, n, nval);
    out.resize(static_cast<std::size_t>(std::clamp(nval, 0, n)));
    return out;
}

std::vector<std::int32_t> integers_of(const Field& f, std::int32_t record) {
    std::vector<std::int32_t> out;
    if (!f.exists() || record <= 0) return out;
    const std::int32_t n = std::max(stored_length(f, record), 1);
    out.assign(static_cast<std::size_t>(n), 0);
    std::int32_t nval = 0;
    RQXIA1(JGET, f.table, record, f.id, out, n, nval);
    out.resize(static_cast<std::size_t>(std::clamp(nval, 0, n)));
    return out;
}

// Reads all the texts into one flat buffer and slices it by width: with width 8, the third text
// starts at offset 16. Each text keeps its trailing blanks, so callers that compare them must
// trim.
std::vector<std::string> texts_of(const Field& f, std::int32_t record, std::int32_t width) {
    std::vector<std::string> out;
    if (!f.exists() || record <= 0) return out;
    const std::int32_t n = stored_length(f, record);
    if (n <= 0) return out;
    std::string buffer(static_cast<std::size_t>(n * width), ' ');
    std::int32_t nval = 0, ncent = width;
    RQXCA1(JGET, f.table, record, f.id, storage::TextArray{buffer, width}, n, nval, ncent);
    for (std::int32_t i = 0; i < nval && i < n; ++i)
        out.push_back(buffer.substr(static_cast<std::size_t>(i * width), static_cast<std::size_t>(width)));
    return out;
}

// Moves the trailing blanks to the front: "AB" at length 5 becomes three blanks and "AB". A longer
// text is first cut to its leading characters.
std::string right_adjusted(std::string_view text, std::size_t length) {
    std::string s(text.substr(0, std::min(text.size(), length)));
    s.resize(length, ' ');
    const std::size_t last = s.find_last_not_of(' ');
    // Blank text, or a length of 0, must leave here, because the subtraction below needs a real
    // position.
    if (last == std::string::npos) return std::string(length, ' ');
    return std::string(length - 1 - last, ' ') + s.substr(0, last + 1);
}

// Right-adjusts the number in 8 characters, so 42 becomes six blanks and "42".
std::string element_name(std::int32_t number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%8d", number);
    return std::string(buf).substr(0, 8);
}

std::string trimmed(std::string_view text) {
    const std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const std::size_t b = text.find_last_not_of(" \t");
    return std::string(text.substr(a, b - a + 1));
}

// A choice spelled out in the action wins, and the dialog is then not read. Otherwise the current
// alternative of the radio field decides. The read status is not passed on, so an alternative left
// blank comes back as an empty string.
std::string selection_action(std::string_view action, std::string_view radio_key) {
    if (action.find("+Only+Acc") != std::string_view::npos) return "Only";
    if (action.find("+Include+Acc") != std::string_view::npos) return "Include";
    if (action.find("+Exclude+Acc") != std::string_view::npos) return "Exclude";
    std::string alt(20, ' ');
    std::int32_t status = 0;
    XSGALT(radio_key, alt, status);
    return trimmed(alt);
}

}  // namespace fatigue_commands
