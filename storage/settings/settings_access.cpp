// storage/settings/settings_access.cpp
//
// Reading, changing, creating and deleting settings in the settings tables. Each
// routine switches to the settings directory, finds the setting's record by its
// normalised key and switches back. The table and field ids are resolved once per
// settings directory and kept.
#include "storage/settings/settings_access.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/variables/named_variables.hpp"

using namespace storage;

namespace {

// The settings tables, by the codes of HXEXIS.
enum Table : std::size_t { kDIC, kDRC, kDDC, kDCC, kDIA, kDRA, kDDA, kDCA, kTableCount };
// Indexed by Table, so the order must follow the enumeration. The name is also the first part of
// each field name, as in "DIC.KEY".
constexpr std::array<std::string_view, kTableCount> kTableNames = {"DIC", "DRC", "DDC", "DCC",
                                                                   "DIA", "DRA", "DDA", "DCA"};
// Same order again: HXEXIS turns the position of a code in this list straight into a Table.
constexpr std::array<std::string_view, kTableCount> kTableCodes = {"IC", "RC", "DC", "TC",
                                                                   "IA", "RA", "DA", "TA"};

// Ids of one settings table: value tables use def, cur and res, array tables arr.
struct TableIds {
    // Set once the table and all its needed fields are found. While it is false the ids may be
    // partly filled and must not be used.
    bool resolved = false;
    std::int32_t table = 0, nfl = 0, key = 0, def = 0, cur = 0, res = 0, arr = 0;
};

// Ids are valid for one database unit and directory, so the pair they were read under is kept
// beside them.
struct AccessCache {
    std::int32_t unit = -1, directory = -1;
    std::array<TableIds, kTableCount> tables{};
};

// One cache serves all routines here. References handed out by ids_of point into it, so a reset or
// a change of directory clears the ids behind them.
AccessCache& cache() {
    static AccessCache c;
    return c;
}

// Relies on the four value tables standing before kDIA in the enumeration and the four array
// tables from there on.
bool is_array_table(Table t) { return t >= kDIA; }

// The ids of the table in the current directory; resolved false when it is not there.
const TableIds& ids_of(Table t) {
    // Works on the directory that is current at the call, so callers must already hold an
    // InSettingsDirectory; otherwise the names would be looked up, and cached, for another
    // directory.
    auto& c = cache();
    std::int32_t unit = 0, dir = 0;
    RQDIRG(unit, dir);
    // A different unit or directory drops the ids of all eight tables at once. Going back and
    // forth between two databases therefore resolves the names anew at each change.
    if (unit != c.unit || dir != c.directory) {
        c = AccessCache{};
        c.unit = unit;
        c.directory = dir;
    }
    TableIds& ids = c.tables[t];
    // Only success is kept. A table that was not there is looked up again at the next call, so one
    // added later to the same directory is found without a reset.
    if (ids.resolved) return ids;
    const std::string n(kTableNames[t]);
    std::int32_t kdyn = 0, istat = 0, dummy = 0;
    RQFNAM(n, ids.table, dummy, kdyn, istat);
    if (istat != 0) return ids;
    // Looks up one field by its full name, for example "DIC.CUR", and reports whether it exists.
    // The owner table id that comes with it is not needed.
    auto field = [&](std::string_view suffix, std::int32_t& id) {
        std::int32_t owner = 0, st = 0;
        RQFNAM(n + "." + std::string(suffix), owner, id, kdyn, st);
        return st == 0;
    };
    // The tests stop at the first missing field, which leaves the table unresolved as a whole.
    bool ok = field("NFL", ids.nfl) && field("KEY", ids.key);
    if (is_array_table(t)) ok = ok && field("ARR", ids.arr);
    else ok = ok && field("DEF", ids.def) && field("CUR", ids.cur) && field("RES", ids.res);
    ids.resolved = ok;
    return ids;
}

// Switches to the settings directory for the life of the object.
class InSettingsDirectory {
public:
    // Must be built before ids_of is called. The status of the switch is not passed on; if the
    // tables are not in the directory reached, ids_of gives unresolved ids and the callers end
    // through that path.
    InSettingsDirectory() {
        std::int32_t status = 0;
        HXSDIR("HX", status);
    }
    // Switching back in the destructor covers every return path of the routines, including the
    // early ones for missing settings.
    ~InSettingsDirectory() {
        std::int32_t status = 0;
        HXSDIR("RESET", status);
    }
    // A copy would switch back a second time when destroyed, so copying is ruled out.
    InSettingsDirectory(const InSettingsDirectory&) = delete;
    InSettingsDirectory& operator=(const InSettingsDirectory&) = delete;
};

// Gives JNOADR both for a missing key and for an unresolved table, so readers need a single test.
// The key must already have the form that setting_key gives, since the stored keys were written in
// that form.
std::int32_t find(const TableIds& ids, const std::string& key) {
    if (!ids.resolved) return JNOADR;
    std::int32_t pos = 0, rec = JNOADR;
    RQFNDC(ids.table, ids.key, key, pos, rec);
    return rec;
}

// Writes the message and leaves the caller's value alone.
void report_missing_get(std::string_view routine, std::string_view what, const std::string& key) {
    MSGPUT(std::string(routine) + ": Attempt to get a non-existing " + std::string(what));
    MSGPUT(std::string(routine) + ": Key: $$$$$$$$$$$$$$$$");
    MSITXT(key);
    MSGUSE(-1);
}

// The template has a second place, for the value. The caller must add it with the call for its
// type and then end with MSGUSE(-1), as HXCHIC does; that is why this helper stops after the key.
void report_missing_change(std::string_view routine, std::string_view what, const std::string& key) {
    MSGPUT(std::string(routine) + ": Attempt to change a non-existing " + std::string(what));
    MSGPUT(std::string(routine) + ": Key: $$$$$$$$$$$$$$$$   Value: $$$$$$$$$$");
    MSITXT(key);
}

// The option as compared: trailing blanks do not count, case does.
std::string_view trim_option(std::string_view s) { return services::trim_trailing(s); }

void put_key(const TableIds& ids, std::int32_t rec, const std::string& key) {
    // RQXC1 serves reads and writes and takes its text by reference, so the constant key is copied
    // first.
    std::string k = key;
    std::int32_t nchar = static_cast<std::int32_t>(k.size());
    RQXC1(JPUT, ids.table, rec, ids.key, k, nchar);
}

void put_int(const TableIds& ids, std::int32_t rec, std::int32_t field, std::int32_t value) {
    RQXI1(JPUT, ids.table, rec, field, value);
}

// Creates a value setting unless the key exists; store writes DEF and CUR.
template <class Store>
void create_value(Table t, std::string_view key, std::string_view option, std::int32_t& status, Store store) {
    // Status is cleared first because the early return below for an existing key counts as
    // success.
    status = 0;
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    const TableIds& ids = ids_of(t);
    // An existing setting is left as it is, with its current value, default and reset flag. This
    // makes it possible to run the defaults over a database that already has some of the settings.
    if (!ids.resolved || find(ids, k) != JNOADR) return;
    std::int32_t rec = JNOADR;
    RQRECN(ids.table, rec, status);
    if (status != 0) return;
    // The key goes in right after the record is made, followed by the values through store and
    // last the reset flag. The ids of DEF and CUR are known to store through the ids argument.
    put_key(ids, rec, k);
    put_int(ids, rec, ids.nfl, 5);
    store(ids, rec);
    // Only "RESET" sets the flag. "KEEP" and an empty option both store 0, and so does "reset" in
    // small letters.
    put_int(ids, rec, ids.res, trim_option(option) == "RESET" ? 1 : 0);
}

// The stored count of an array setting (-1 for an array never stored).
std::int32_t stored_count(const TableIds& ids, std::int32_t rec) {
    // The lookup gives four figures, of which the used length of the array is the one needed.
    std::int32_t laalc = 0, lause = 0, lsalc = 0, lsuse = 0;
    DEVLKP(ids.table, rec, ids.arr, laalc, lause, lsalc, lsuse);
    return lause;
}

// The common steps of the array gets; read(first, count) delivers the entries.
template <class Read>
void get_array(Table t, std::string_view key, std::int32_t nmax, std::int32_t ifirst, std::int32_t& n,
               std::int32_t& imore, Read read) {
    // On entry n is the number of entries wanted, with 0 or less meaning all; on return it is the
    // number delivered. imore is -1 if there is no such setting, else the number of wanted entries
    // that did not fit in nmax. With 20 stored, first 5, n 10 and nmax 8: 16 are available, 10
    // wanted, 8 delivered and imore is 2.
    InSettingsDirectory in;
    imore = 0;
    const std::int32_t first = std::max(ifirst, 1);
    const TableIds& ids = ids_of(t);
    const std::int32_t rec = find(ids, setting_key(key, kArrayKeyLength));
    if (rec == JNOADR) {
        imore = -1;
        n = 0;
        return;
    }
    // Zero or negative when the start lies past the end or nothing was ever stored. With 20 stored
    // and first 25 this is -4, and the result is n 0 with imore 0, unlike the -1 of a missing
    // setting.
    std::int32_t avail = stored_count(ids, rec) - first + 1;
    if (avail > 0) {
        if (n > 0) avail = std::min(n, avail);
        if (avail > nmax) {
            imore = avail - nmax;
            avail = nmax;
        }
        // The count is passed by reference, so the n returned below reflects any change made by
        // the read. A room of 0 entries skips the read but still reports the rest in imore.
        if (avail > 0) read(ids, rec, first, avail);
    }
    n = std::max(avail, 0);
}

// The common steps of the array puts; write(op, ids, rec, pos, from, count) stores
// count values starting with value `from` (0-based) at position pos.
template <class Write>
void put_array(Table t, std::string_view key, std::int32_t n, std::int32_t ipos, std::int32_t& status,
               Write write) {
    // Chooses between a new record, an append, an overwrite, and an overwrite followed by an
    // append. Existing entries outside the written range stay, so storing a shorter array does not
    // shorten the stored one.
    InSettingsDirectory in;
    status = 0;
    const TableIds& ids = ids_of(t);
    // An unresolved table ends the call with status 0 and nothing stored.
    if (!ids.resolved) return;
    const std::string k = setting_key(key, kArrayKeyLength);
    std::int32_t rec = find(ids, k);
    if (rec == JNOADR) {
        DEVFND(ids.table, rec, status);
        if (status != 0) return;
        put_key(ids, rec, k);
        put_int(ids, rec, ids.nfl, 3);
        // With no values the record still gets its key, so the setting exists with an array that
        // was never stored. A start below 1 is taken as 1.
        if (n >= 1) write(JPUT, ids, rec, std::max(ipos, 1), 0, n);
        return;
    }
    const std::int32_t c = stored_count(ids, rec);
    // A position outside the stored entries means append, and no gap is left: with 20 stored and
    // position 30, the new values start at 21. The max turns the -1 of a never stored array into a
    // start at 1.
    if (ipos < 1 || ipos > c) {
        if (n >= 1) write(JAPP, ids, rec, std::max(c, 0) + 1, 0, n);
    } else if (c >= ipos + n - 1) {
        // The new values lie wholly within the stored ones, so they are overwritten in place. A
        // count of 0 also ends up here and writes nothing.
        if (n >= 1) write(JPUT, ids, rec, ipos, 0, n);
    } else {
        // The values run past the stored end and are split there. With 5 stored, position 4 and 4
        // values, head is 2: values 0 and 1 overwrite entries 4 and 5, and the other 4 + 4 - 5 - 1
        // = 2 values are appended at 6.
        const std::int32_t head = c - ipos + 1;
        write(JPUT, ids, rec, ipos, 0, head);
        write(JAPP, ids, rec, c + 1, head, ipos + n - c - 1);
    }
}

void delete_pattern(Table t, std::string_view pattern) {
    // HXDELP works on plain table and field ids and does not switch directories itself, so the
    // switch has to be held around it.
    InSettingsDirectory in;
    const TableIds& ids = ids_of(t);
    if (!ids.resolved) return;
    HXDELP(pattern, ids.table, ids.key);
}

std::string read_key(std::int32_t table, std::int32_t field, std::int32_t rec) {
    // Keys of any table are read at the array key length, so that HXDELP can compare them all with
    // a pattern of one width.
    std::string key(kArrayKeyLength, ' ');
    std::int32_t nchar = 0;
    RQXC1(JGET, table, rec, field, key, nchar);
    UPCASE(key);
    return key;
}

}  // namespace

namespace storage {

// All stored and searched keys pass through here: blank padded to the key length of the table and
// in capitals. "Disp Device" and "DISP DEVICE" are thus the same setting. The length must be that
// of the table kind, or the search would compare a different form.
std::string setting_key(std::string_view key, std::size_t length) {
    std::string k(length, ' ');
    services::copy_padded(k, key);
    UPCASE(k);
    return k;
}

// Forgets the ids along with the unit and directory, so the next access looks them up again. This
// is needed when the tables change while unit and directory numbers stay the same.
void reset_settings_access() { cache() = AccessCache{}; }

namespace {
// The stored array of the key as get(key, nmax, first, n, values, more) reads it, read
// one entry beyond the values so that a longer stored array differs; true when it
// holds exactly the values (or, for no values, when there is no such setting).
template <class Value, class Get>
bool holds(std::string_view key, std::span<const Value> values, Value blank, Get get) {
    // The extra entry shows a longer stored array. For 3 values and 4 stored entries, n comes back
    // as 4 and differs from 3; with 5 stored, more is also 1.
    std::vector<Value> stored(values.size() + 1, blank);
    std::int32_t n = 0, more = 0;
    get(key, static_cast<std::int32_t>(stored.size()), 1, n, std::span<Value>(stored), more);
    // A missing setting equals an empty list. An existing record compared with an empty list
    // counts as different, so that the caller goes on to delete it.
    if (more == -1) return values.empty();
    return !values.empty() && more == 0 && n == static_cast<std::int32_t>(values.size()) &&
           std::equal(values.begin(), values.end(), stored.begin());
}
}  // namespace

// Leaves an equal array alone and so avoids a needless write to the database. Otherwise it deletes
// and stores anew, because HXPUIA alone would keep old entries past the new end: 3 values put over
// 5 would leave entries 4 and 5. An empty list just removes the setting.
void replace_integer_array(std::string_view key, std::span<const std::int32_t> values, std::int32_t& status) {
    status = 0;
    if (holds<std::int32_t>(key, values, 0, HXGEIA)) return;
    // The delete takes its argument as a pattern, so the key must not contain '*' or '&'; with one
    // of them, other settings that match would go too.
    HXDEIA(key);
    if (!values.empty()) HXPUIA(key, static_cast<std::int32_t>(values.size()), values, 1, status);
}

void replace_real_array(std::string_view key, std::span<const float> values, std::int32_t& status) {
    status = 0;
    // Values are compared exactly, so the smallest change in a float leads to a rewrite, and a NaN
    // is never equal to itself and is written each time.
    if (holds<float>(key, values, 0.0f, HXGERA)) return;
    HXDERA(key);
    if (!values.empty()) HXPURA(key, static_cast<std::int32_t>(values.size()), values, 1, status);
}

void replace_text_array(std::string_view key, std::span<const std::string> values, std::int32_t& status) {
    status = 0;
    // The first value sets the entry length for the whole array, in the same way as in HXPUTA, and
    // an empty first value counts as length 1. The comparison has to use the same rule, or an
    // unchanged array would look different.
    const std::size_t length = values.empty() ? 1 : std::max<std::size_t>(1, values[0].size());
    bool same = false;
    {
        // Each stored entry must have the length and the characters of its value.
        InSettingsDirectory in;
        const TableIds& ids = ids_of(kDCA);
        const std::int32_t rec = ids.resolved ? find(ids, setting_key(key, kArrayKeyLength)) : JNOADR;
        if (rec == JNOADR) {
            // No record and no values: there is nothing to do. With a record and no values, same
            // stays false and the record is deleted below.
            same = values.empty();
        } else if (!values.empty()) {
            const std::vector<std::string> stored = text_entries(ids.table, rec, ids.arr);
            same = stored.size() == values.size();
            for (std::size_t i = 0; same && i < values.size(); ++i) {
                // Brings the value to the form in which it would be stored. With length 4,
                // "ABCDEF" becomes "ABCD" and "AB" gets two blanks.
                std::string v = values[i].substr(0, length);
                v.resize(length, ' ');
                same = stored[i] == v;
            }
        }
    }
    // The block above has ended, so its directory switch is undone before the delete and the put
    // make their own.
    if (same) return;
    HXDETA(key);
    if (!values.empty()) HXPUTA(key, static_cast<std::int32_t>(values.size()), values, 1, status);
}

}  // namespace storage

// ---- value settings -----------------------------------------------------------------

void HXGEIC(std::string_view key, std::int32_t& value) {
    // The switch has to come before ids_of. Each get and change routine below follows the same
    // steps on the table of its own type.
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    const TableIds& ids = ids_of(kDIC);
    const std::int32_t rec = find(ids, k);
    // The caller's value is not written in this case, so a value set before the call serves as the
    // fallback; the dialog routines use it this way.
    if (rec == JNOADR) return report_missing_get("HXGEIC", "Integer Value", k);
    // Reads the current value; the default kept beside it is not consulted.
    RQXI1(JGET, ids.table, rec, ids.cur, value);
}

void HXGERC(std::string_view key, float& value) {
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    // Real settings have a table of their own. A key such as "GRA X MIN", created both as real and
    // as double, has two records, and a change through HXCHRC does not show in HXGEDC.
    const TableIds& ids = ids_of(kDRC);
    const std::int32_t rec = find(ids, k);
    if (rec == JNOADR) return report_missing_get("HXGERC", "Real Value", k);
    RQXR1(JGET, ids.table, rec, ids.cur, value);
}

void HXGEDC(std::string_view key, double& value) {
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    const TableIds& ids = ids_of(kDDC);
    const std::int32_t rec = find(ids, k);
    if (rec == JNOADR) return report_missing_get("HXGEDC", "Double prec. Value", k);
    RQXD1(JGET, ids.table, rec, ids.cur, value);
}

void HXGETC(std::string_view key, std::span<char> value) {
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    const TableIds& ids = ids_of(kDCC);
    const std::int32_t rec = find(ids, k);
    if (rec == JNOADR) return report_missing_get("HXGETC", "Text Value", k);
    // The text is read at full stored length and then fitted to the caller's buffer, so the buffer
    // may have any length.
    std::string stored(kTextValueLength, ' ');
    std::int32_t nchar = 0;
    RQXC1(JGET, ids.table, rec, ids.cur, stored, nchar);
    services::copy_padded(value, stored);
}

void HXCHIC(std::string_view key, std::int32_t value) {
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    const TableIds& ids = ids_of(kDIC);
    const std::int32_t rec = find(ids, k);
    if (rec == JNOADR) {
        // The order matters: the helper writes the template and the key, then the value is added,
        // then the message is closed.
        report_missing_change("HXCHIC", "Integer Value", k);
        MSIINT(value);
        MSGUSE(-1);
        return;
    }
    // Only the current value changes. The default and the reset flag stay as they were at
    // creation.
    RQXI1(JPUT, ids.table, rec, ids.cur, value);
}

void HXCHRC(std::string_view key, float value) {
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    const TableIds& ids = ids_of(kDRC);
    const std::int32_t rec = find(ids, k);
    if (rec == JNOADR) {
        report_missing_change("HXCHRC", "Real Value", k);
        MSIREA(value);
        MSGUSE(-1);
        return;
    }
    RQXR1(JPUT, ids.table, rec, ids.cur, value);
}

void HXCHDC(std::string_view key, double value) {
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    const TableIds& ids = ids_of(kDDC);
    const std::int32_t rec = find(ids, k);
    if (rec == JNOADR) {
        report_missing_change("HXCHDC", "Double prec. Value", k);
        MSIDBL(value);
        MSGUSE(-1);
        return;
    }
    RQXD1(JPUT, ids.table, rec, ids.cur, value);
}

void HXCHTC(std::string_view key, std::string_view value) {
    InSettingsDirectory in;
    const std::string k = setting_key(key, kValueKeyLength);
    const TableIds& ids = ids_of(kDCC);
    const std::int32_t rec = find(ids, k);
    // Prepared before the test because both the message and the store use the padded text.
    std::string v(kTextValueLength, ' ');
    services::copy_padded(v, value);
    if (rec == JNOADR) {
        // This message has a line of its own for the value, as a text needs more room than the
        // shared template gives.
        MSGPUT("HXCHTC: Attempt to change a non-existing Text Value");
        MSGPUT("HXCHTC: Key: $$$$$$$$$$$$$$$$");
        MSGPUT("HXCHTC: Value: $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
        MSITXT(k);
        MSITXT(v);
        MSGUSE(-1);
        return;
    }
    // The full padded length is stored, so a shorter new text leaves nothing of the old one
    // behind.
    std::int32_t nchar = static_cast<std::int32_t>(v.size());
    RQXC1(JPUT, ids.table, rec, ids.cur, v, nchar);
}

void HXCRIC(std::string_view key, std::int32_t value, std::string_view option, std::int32_t& status) {
    // The shared steps are in create_value; this part supplies just the typed writes. Default and
    // current value start out equal.
    create_value(kDIC, key, option, status, [&](const TableIds& ids, std::int32_t rec) {
        put_int(ids, rec, ids.def, value);
        put_int(ids, rec, ids.cur, value);
    });
}

void HXCRRC(std::string_view key, float value, std::string_view option, std::int32_t& status) {
    create_value(kDRC, key, option, status, [&](const TableIds& ids, std::int32_t rec) {
        // RQXR1 takes the value by reference for reading and writing alike, so it is given a local
        // copy.
        float v = value;
        RQXR1(JPUT, ids.table, rec, ids.def, v);
        RQXR1(JPUT, ids.table, rec, ids.cur, v);
    });
}

void HXCRDC(std::string_view key, double value, std::string_view option, std::int32_t& status) {
    create_value(kDDC, key, option, status, [&](const TableIds& ids, std::int32_t rec) {
        double v = value;
        RQXD1(JPUT, ids.table, rec, ids.def, v);
        RQXD1(JPUT, ids.table, rec, ids.cur, v);
    });
}

void HXCRTC(std::string_view key, std::string_view value, std::string_view option, std::int32_t& status) {
    create_value(kDCC, key, option, status, [&](const TableIds& ids, std::int32_t rec) {
        std::string v(kTextValueLength, ' ');
        services::copy_padded(v, value);
        std::int32_t nchar = static_cast<std::int32_t>(v.size());
        RQXC1(JPUT, ids.table, rec, ids.def, v, nchar);
        // The count was passed by reference to the call before, so it is set again for the second
        // write.
        nchar = static_cast<std::int32_t>(v.size());
        RQXC1(JPUT, ids.table, rec, ids.cur, v, nchar);
    });
}

// ---- array settings -----------------------------------------------------------------

void HXGEIA(std::string_view key, std::int32_t nmax, std::int32_t ifirst, std::int32_t& n,
            std::span<std::int32_t> array, std::int32_t& imore) {
    // The room is held to the real size of the span, so a too large nmax shows up in imore instead
    // of writing past the end.
    nmax = std::min<std::int32_t>(nmax, static_cast<std::int32_t>(array.size()));
    get_array(kDIA, key, nmax, ifirst, n, imore,
              [&](const TableIds& ids, std::int32_t rec, std::int32_t first, std::int32_t& avail) {
                  // The span passed on is cut to the entries being read; those after them in the
                  // caller's array keep their contents.
                  DEDYIA(JGET, ids.table, rec, ids.arr, first, avail,
                         array.first(static_cast<std::size_t>(avail)));
              });
}

void HXGERA(std::string_view key, std::int32_t nmax, std::int32_t ifirst, std::int32_t& n,
            std::span<float> array, std::int32_t& imore) {
    nmax = std::min<std::int32_t>(nmax, static_cast<std::int32_t>(array.size()));
    get_array(kDRA, key, nmax, ifirst, n, imore,
              [&](const TableIds& ids, std::int32_t rec, std::int32_t first, std::int32_t& avail) {
                  DEDYAR(JGET, ids.table, rec, ids.arr, first, avail,
                         array.first(static_cast<std::size_t>(avail)));
              });
}

void HXGETA(std::string_view key, std::int32_t nmax, std::int32_t ifirst, std::int32_t& n,
            std::span<std::string> array, std::int32_t& imore) {
    nmax = std::min<std::int32_t>(nmax, static_cast<std::int32_t>(array.size()));
    // The entry width for the whole read is the size of the caller's first string, so callers must
    // size it before the call. If it is empty, each entry comes back as one character.
    const std::int32_t length = array.empty() ? 1 : std::max<std::int32_t>(1, static_cast<std::int32_t>(array[0].size()));
    get_array(kDCA, key, nmax, ifirst, n, imore,
              [&](const TableIds& ids, std::int32_t rec, std::int32_t first, std::int32_t& avail) {
                  for (std::int32_t i = 0; i < avail; ++i)
                      array[static_cast<std::size_t>(i)].assign(static_cast<std::size_t>(length), ' ');
                  // The kernel works on one block of equal-width entries. With width 8, entry 2
                  // counted from 0 takes characters 16 to 23, and the loop below cuts the block up
                  // again on that basis.
                  std::string buffer(static_cast<std::size_t>(avail * length), ' ');
                  DEDYAC(JGET, ids.table, rec, ids.arr, first, avail, TextArray{buffer, length});
                  for (std::int32_t i = 0; i < avail; ++i)
                      array[static_cast<std::size_t>(i)] =
                          buffer.substr(static_cast<std::size_t>(i * length), static_cast<std::size_t>(length));
              });
}

void HXPUIA(std::string_view key, std::int32_t n, std::span<const std::int32_t> array, std::int32_t ipos,
            std::int32_t& status) {
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(array.size()));
    put_array(kDIA, key, n, ipos, status,
              [&](std::int32_t op, const TableIds& ids, std::int32_t rec, std::int32_t pos, std::int32_t from,
                  std::int32_t count) {
                  // Only the asked slice is copied, since put_array may call this twice. The copy
                  // is also needed because the kernel routine handles reads as well and the
                  // caller's array is constant.
                  std::vector<std::int32_t> values(array.begin() + from, array.begin() + from + count);
                  DEDYIA(op, ids.table, rec, ids.arr, pos, count, values);
              });
}

void HXPURA(std::string_view key, std::int32_t n, std::span<const float> array, std::int32_t ipos,
            std::int32_t& status) {
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(array.size()));
    put_array(kDRA, key, n, ipos, status,
              [&](std::int32_t op, const TableIds& ids, std::int32_t rec, std::int32_t pos, std::int32_t from,
                  std::int32_t count) {
                  std::vector<float> values(array.begin() + from, array.begin() + from + count);
                  DEDYAR(op, ids.table, rec, ids.arr, pos, count, values);
              });
}

void HXPUTA(std::string_view key, std::int32_t n, std::span<const std::string> array, std::int32_t ipos,
            std::int32_t& status) {
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(array.size()));
    // All entries get the width of the first one: shorter texts are padded with blanks and longer
    // ones lose their end, so the widest text should decide the size of the first.
    const std::int32_t length = array.empty() ? 1 : std::max<std::int32_t>(1, static_cast<std::int32_t>(array[0].size()));
    put_array(kDCA, key, n, ipos, status,
              [&](std::int32_t op, const TableIds& ids, std::int32_t rec, std::int32_t pos, std::int32_t from,
                  std::int32_t count) {
                  std::string buffer(static_cast<std::size_t>(count * length), ' ');
                  // The source index starts at from while the block starts at 0, so the second
                  // part of a split put lands at the front of its own block.
                  for (std::int32_t i = 0; i < count; ++i)
                      services::copy_padded(std::span<char>(buffer).subspan(static_cast<std::size_t>(i * length),
                                                                           static_cast<std::size_t>(length)),
                                            array[static_cast<std::size_t>(from + i)]);
                  DEDYAC(op, ids.table, rec, ids.arr, pos, count, TextArray{buffer, length});
              });
}

// This and the two routines below accept a plain key or a pattern, and deleting something that is
// not there is not reported.
void HXDEIA(std::string_view pattern) { delete_pattern(kDIA, pattern); }
void HXDERA(std::string_view pattern) { delete_pattern(kDRA, pattern); }
void HXDETA(std::string_view pattern) { delete_pattern(kDCA, pattern); }

// Takes one of three ways by the place of the first wildcard: none means one exact key, one at the
// start means a pass over all records, and a later one means a search by the fixed prefix through
// the key index. Table and field ids must belong to the current directory.
void HXDELP(std::string_view pattern, std::int32_t idtab, std::int32_t idfld) {
    std::string p(kArrayKeyLength, ' ');
    services::copy_padded(p, pattern);
    TXTADJ(p, "Upper");
    const std::int32_t plen = TXTLEN(p);
    const std::size_t wild = p.find_first_of("*&");
    auto matches = [&](const std::string& key) { return TXTSUB(key, TXTLEN(key), p, plen); };
    // The pattern is already padded and in capitals, like a stored key, so it can be searched for
    // as it is.
    if (wild == std::string::npos) {
        std::int32_t pos = 0, rec = JNOADR;
        RQFNDC(idtab, idfld, p, pos, rec);
        if (rec != JNOADR) DEDELV(idtab, rec);
        return;
    }
    if (wild == 0) {
        std::int32_t rec = JNOADR;
        RQADAD(idtab, JALLNX, rec);
        while (rec != JNOADR) {
            // The following record is fetched before the present one may be deleted, as a deleted
            // record can no longer lead to the next.
            std::int32_t next = rec;
            RQADAD(idtab, JALLNX, next);
            if (matches(read_key(idtab, idfld, rec))) DEDELV(idtab, rec);
            rec = next;
        }
        return;
    }
    // The characters before the wildcard, padded with blanks, give the place in the key index
    // where the matching keys begin.
    const std::string prefix = p.substr(0, wild);
    std::string padded(kArrayKeyLength, ' ');
    std::copy(prefix.begin(), prefix.end(), padded.begin());
    for (;;) {
        std::int32_t pos = 0, rec = JNOADR, nrec = 0;
        RQFNDC(idtab, idfld, padded, pos, rec);
        RQNREC(idtab, nrec);
        // A position outside the index means that no key can follow the prefix, so there is
        // nothing left to delete.
        if (pos < 1 || pos > nrec) return;
        // Matches are collected first and deleted after the scan, because deleting during it would
        // shift the index positions being counted. Each round takes at most 20 and then searches
        // afresh: 45 matches go in rounds of 20, 20 and 5.
        std::vector<std::int32_t> collected;
        bool ended = false;
        std::int32_t i = pos;
        for (; i <= nrec && collected.size() < 20; ++i) {
            std::int32_t r = JNOADR;
            RQADIX(idtab, idfld, JNONE, i, r);
            const std::string key = read_key(idtab, idfld, r);
            if (matches(key)) {
                collected.push_back(r);
            } else if (key.compare(0, prefix.size(), prefix) != 0) {
                ended = true;
                break;
            }
        }
        // The scan ran through the last record, so no further round is needed. A scan that stopped
        // because 20 were collected leaves ended false and leads to another round.
        if (i > nrec) ended = true;
        for (std::int32_t r : collected) DEDELV(idtab, r);
        if (ended || collected.empty()) return;
    }
}

// Asks without writing a message, unlike the get routines, so it suits a test before creating. An
// unknown code and an unresolved table both answer false, the same as a missing key.
bool HXEXIS(std::string_view code, std::string_view key) {
    const auto it = std::find(kTableCodes.begin(), kTableCodes.end(), trim_option(code));
    if (it == kTableCodes.end()) return false;
    const Table t = static_cast<Table>(it - kTableCodes.begin());
    InSettingsDirectory in;
    const TableIds& ids = ids_of(t);
    if (!ids.resolved) return false;
    // Value and array tables have different key lengths, so the key is padded to suit the table.
    return find(ids, setting_key(key, is_array_table(t) ? kArrayKeyLength : kValueKeyLength)) != JNOADR;
}
