// framecheck/commands/parameter_settings.cpp
//
// The settings and dialog exchanges of the code-check parameter command.
#include "framecheck/commands/parameter_settings.hpp"

#include <algorithm>

#include "environment/library/table_access.hpp"
#include "environment/library/text_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/command_status.hpp"

namespace framecheck_commands {
namespace {

// "Routine FCSDEF, Call to <routine>, Status = <status>" (severity 2).
void report_call(std::string_view routine, std::int32_t status) {
    // The two inserts follow the order of the fields in the text, routine before status, so a
    // reworded template has to keep that order.
    MSGPUT("Routine FCSDEF, Call to $$$$$$, Status = $$$$$");
    MSITXT(routine);
    MSIINT(status);
    MSGUSE(2);
}

// The settings that the fatigue run's wave environment is built with: a change
// makes an environment kept in memory stale.
bool feeds_run_environment(std::string_view key) {
    // Both sides pass through setting_key with the same 16, so the keys are compared in one form
    // and not as typed. commit asks this for real stores alone: an integer or array key added here
    // would also need the question in its own case there.
    return storage::setting_key(key, 16) == storage::setting_key("GRAVITY", 16) ||
           storage::setting_key(key, 16) == storage::setting_key("UNIT LEN FACTOR", 16);
}

}  // namespace

std::int32_t setting_integer(std::string_view key) {
    std::int32_t v = 0;
    // The existence question comes first because a key that is not installed must give 0 without a
    // report from the store.
    if (HXEXIS("IC", key)) HXGEIC(key, v);
    return v;
}

float setting_real(std::string_view key) {
    float v = 0.0f;
    if (HXEXIS("RC", key)) HXGERC(key, v);
    return v;
}

std::string setting_text(std::string_view key, std::size_t length) {
    // The text gets its full length before the read, so a key that is not installed still answers
    // length blanks and callers can rely on the size.
    std::string v(length, ' ');
    if (HXEXIS("TC", key)) HXGETC(key, v);
    return v;
}

std::vector<float> setting_reals(std::string_view key, std::int32_t count) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size; a count of -3 gives an empty vector and returns before the store is read.
    std::vector<float> v(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
    if (v.empty()) return v;
    std::int32_t n = count, more = 0;
    // The number delivered, n, is deliberately not used: the vector keeps count values, and the
    // zeros behind the stored ones come from its first filling. With count 5 and two stored values
    // the result is those two and three zeros.
    HXGERA(key, count, 1, n, v, more);
    return v;
}

std::vector<float> stored_reals(std::string_view key, std::int32_t limit) {
    std::vector<float> v(static_cast<std::size_t>(std::max(limit, 0)), 0.0f);
    if (v.empty()) return v;
    std::int32_t n = limit, more = 0;
    HXGERA(key, limit, 1, n, v, more);
    // Unlike setting_reals, the result shrinks to what was delivered. With limit 10, n = 3 leaves
    // three values, n = -1 none, and n = 12 is held at 10, so the resize never adds values that
    // were not read.
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, limit)));
    return v;
}

std::vector<std::string> setting_texts(std::string_view key, std::int32_t count, std::size_t width) {
    // Entries are blank strings of the full width before the read; the trim below then drops those
    // past the delivered number.
    std::vector<std::string> v(static_cast<std::size_t>(std::max(count, 0)), std::string(width, ' '));
    if (v.empty()) return v;
    std::int32_t n = count, more = 0;
    HXGETA(key, count, 1, n, v, more);
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, count)));
    return v;
}

// ---- Stores -------------------------------------------------------------------------

Stores::Store Stores::make(Kind kind, std::string_view key) {
    // Members that do not belong to the kind keep their defaults, and commit reads just the one
    // its case names. The key is copied, so the caller's view may end before the commit.
    Store s;
    s.kind = kind;
    s.key = std::string(key);
    return s;
}

// Appends without looking for the key: taken twice, it makes two entries, and commit writes both
// in order, the later value last.
void Stores::integer(std::string_view key, std::int32_t value) {
    Store s = make(Kind::Integer, key);
    s.integer = value;
    stores_.push_back(std::move(s));
}
void Stores::real(std::string_view key, float value) {
    Store s = make(Kind::Real, key);
    s.real = value;
    stores_.push_back(std::move(s));
}
void Stores::text(std::string_view key, std::string_view value) {
    Store s = make(Kind::Text, key);
    s.text = value;
    stores_.push_back(std::move(s));
}
void Stores::reals(std::string_view key, std::vector<float> values) {
    Store s = make(Kind::Reals, key);
    s.reals = std::move(values);
    stores_.push_back(std::move(s));
}
// A removal waits in the list like a value, so its place relative to a reals store of the same key
// decides whether the array remains.
void Stores::remove_reals(std::string_view key) { stores_.push_back(make(Kind::RemoveReals, key)); }
void Stores::texts(std::string_view key, std::vector<std::string> values) {
    Store s = make(Kind::Texts, key);
    s.texts = std::move(values);
    stores_.push_back(std::move(s));
}

bool Stores::holds(std::string_view key) const {
    // Compares the characters as given, without setting_key, so a key padded with blanks counts as
    // another one. A queued removal counts as held too.
    return std::any_of(stores_.begin(), stores_.end(), [&](const Store& s) { return s.key == key; });
}

// Writes in list order and stops at the first failure; what was written before it stays. The list
// itself is not emptied, so a second commit would write everything again.
std::int32_t Stores::commit(std::size_t& written) const {
    constexpr std::string_view kKeep = "     ";
    written = 0;
    bool environment = false;
    for (const Store& s : stores_) {
        std::int32_t status = 0;
        std::string_view routine;
        switch (s.kind) {
            case Kind::Integer:
                // Only creating gives a status; a change of an installed key leaves it 0 and
                // counts as written. The comma keeps the routine's name inside the else branch,
                // ready for the report.
                if (HXEXIS("IC", s.key)) HXCHIC(s.key, s.integer);
                else HXCRIC(s.key, s.integer, kKeep, status), routine = "HXCRIC";
                break;
            case Kind::Real:
                if (HXEXIS("RC", s.key)) HXCHRC(s.key, s.real);
                else HXCRRC(s.key, s.real, kKeep, status), routine = "HXCRRC";
                // Remembered here and announced once at the end, however many such keys the list
                // has.
                environment = environment || feeds_run_environment(s.key);
                break;
            case Kind::Text:
                if (HXEXIS("TC", s.key)) HXCHTC(s.key, s.text);
                else HXCRTC(s.key, s.text, kKeep, status), routine = "HXCRTC";
                break;
            case Kind::Reals:
                HXPURA(s.key, static_cast<std::int32_t>(s.reals.size()), s.reals, 1, status);
                routine = "HXPURA";
                break;
            case Kind::RemoveReals:
                HXDERA(s.key);
                break;
            case Kind::Texts:
                HXPUTA(s.key, static_cast<std::int32_t>(s.texts.size()), s.texts, 1, status);
                routine = "HXPUTA";
                break;
        }
        if (status != 0) {
            report_call(routine, status);
            // The early return must announce the change too: when GRAVITY is written first and the
            // third store fails, the environment in memory is stale although the commit failed.
            if (environment) storage::note_model_change();
            return status;
        }
        // Reached only after a good write, so a failure at the third entry leaves written at 2.
        ++written;
    }
    if (environment) storage::note_model_change();
    return 0;
}

// ---- Exchanges ----------------------------------------------------------------------

bool Exchanges::got(std::int32_t status) {
    if (status == 0) return true;
    // A positive status gives false but no refusal. Statuses 1, -2, -3 in a row leave the answer
    // at -2.
    if (status < 0 && answer_ == 0) answer_ = status;
    return false;
}

void Exchanges::put(std::int32_t status) {
    if (status < 0 && answer_ == 0) answer_ = status;
}

bool Exchanges::real(std::string_view id, float& value) {
    // The value arrives in a local first, so the caller's variable keeps what it held when nothing
    // is delivered; the other gets do the same.
    float v = 0.0f;
    std::int32_t st = 0;
    XSGREA(id, v, st);
    if (!got(st)) return false;
    value = v;
    return true;
}

bool Exchanges::integer(std::string_view id, std::int32_t& value) {
    std::int32_t v = 0, st = 0;
    XSGINT(id, v, st);
    if (!got(st)) return false;
    value = v;
    return true;
}

bool Exchanges::logical(std::string_view id, bool& value) {
    std::int32_t v = 0, st = 0;
    XSGLOG(id, v, st);
    if (!got(st)) return false;
    value = v != 0;
    return true;
}

bool Exchanges::text(std::string_view id, std::size_t length, std::string& value) {
    std::string v(length, ' ');
    std::int32_t st = 0;
    XSGTXT(id, v, st);
    if (!got(st)) return false;
    value = v;
    return true;
}

bool Exchanges::right_adjusted_text(std::string_view id, std::size_t length, std::string& value,
                                    std::int32_t& status) {
    std::string v(length, ' ');
    status = 0;
    QVGTXR(id, v, status);
    // The status goes out as well because false alone does not tell a missing field (1) from a
    // refusal (negative).
    if (!got(status)) return false;
    value = v;
    return true;
}

bool Exchanges::reals(std::string_view id, std::int32_t limit, std::vector<float>& values) {
    std::vector<float> v(static_cast<std::size_t>(limit), 0.0f);
    std::int32_t n = 0, st = 0;
    XSGRVC(id, v, limit, n, st);
    if (!got(st)) return false;
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, limit)));
    values = std::move(v);
    return true;
}

bool Exchanges::right_adjusted_texts(std::string_view id, std::int32_t limit, std::size_t width,
                                     std::vector<std::string>& values) {
    std::vector<std::string> v(static_cast<std::size_t>(limit), std::string(width, ' '));
    std::int32_t n = 0, st = 0;
    QVRJTA(id, v, limit, n, st);
    if (!got(st)) return false;
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, limit)));
    // The toolkit hands each text back at its own length: right-adjusted in the width.
    for (std::string& t : v) {
        const std::size_t end = t.find_last_not_of(' ');
        // Only trailing blanks go; leading ones count as text. In width 8, "R1      " becomes "R1"
        // and then six blanks and "R1"; an all-blank text becomes empty and then eight blanks.
        t = end == std::string::npos ? std::string() : t.substr(0, end + 1);
        // Must come before the insert: width - t.size() is unsigned and would wrap for a longer
        // text.
        if (t.size() > width) t.resize(width);
        t.insert(0, width - t.size(), ' ');
    }
    values = std::move(v);
    return true;
}

void Exchanges::put_real(std::string_view id, float value) {
    std::int32_t st = 0;
    XSPREA(id, value, st);
    put(st);
}

void Exchanges::put_integer(std::string_view id, std::int32_t value) {
    std::int32_t st = 0;
    XSPINT(id, value, st);
    put(st);
}

void Exchanges::put_logical(std::string_view id, bool value) {
    std::int32_t st = 0;
    XSPLOG(id, value ? 1 : 0, st);
    put(st);
}

void Exchanges::put_text(std::string_view id, std::string_view value) {
    std::int32_t st = 0;
    XSPTXT(id, value, st);
    put(st);
}

void Exchanges::put_alternative(std::string_view id, std::string_view value) {
    std::int32_t st = 0;
    XSPALT(id, value, st);
    put(st);
}

void Exchanges::put_reals(std::string_view id, std::span<const float> values) {
    std::int32_t nout = 0, st = 0;
    // The toolkit returns a count in nout, which is not looked at; the status alone decides.
    XSPRVC(id, values, static_cast<std::int32_t>(values.size()), nout, st);
    put(st);
}

void Exchanges::put_texts(std::string_view id, std::span<const std::string> values) {
    std::int32_t nout = 0, st = 0;
    XSAPST(id, values, static_cast<std::int32_t>(values.size()), nout, st);
    put(st);
}

void Exchanges::refuse(std::int32_t answer) {
    // An earlier failure keeps its answer, so a check made after a failed get cannot hide it.
    if (answer_ == 0) answer_ = answer;
}

std::int32_t finish_accept(const Exchanges& exchanges, const Stores& stores) {
    // Has to stand before the commit: it is what keeps a refused accept from writing anything.
    if (exchanges.refused()) return exchanges.answer();
    std::size_t written = 0;
    const std::int32_t status = stores.commit(written);
    if (status == 0) return 0;
    toolkit::mark_command_failure();
    // With three stores, a failure at the second gives 0 and one at the first gives 1; the command
    // is marked failed in both cases.
    return written > 0 ? 0 : 1;
}

}  // namespace framecheck_commands
