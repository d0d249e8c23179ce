// storage/settings/settings_tables.cpp
//
// Definition of the settings tables and of ADM, the administration record of each
// opening of the database, the switch to the settings directory and the module's
// version routine.
#include "storage/settings/settings_tables.hpp"

#include <algorithm>
#include <string>

#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

using namespace storage;

HxDirectoryState& hx_directory_state() {
    static HxDirectoryState state;
    return state;
}

namespace {

constexpr std::string_view kNotClosed = "*** NOT CLOSED ***";

using services::trim_trailing;

void fill_text(std::span<char> out, std::string_view text) { (void)services::copy_padded(out, text); }

void define_field(std::string_view name, std::int32_t kind, std::int32_t lblck, std::int32_t lsfld,
                  std::string_view description) {
    std::int32_t id = 0, iktab = lblck == JNONE ? JNONE : 0;
    RQFLD(id, name, kind, iktab, lblck, JNONE, lsfld, description);
}

// Ids of ADM and its fields in the current directory.
struct AdmIds {
    std::int32_t table = 0, inx = 0, apn = 0, dbv = 0, apv = 0, usr = 0, dta = 0, dte = 0, ttl = 0;
};

bool resolve_adm(AdmIds& ids) {
    std::int32_t kdyn = 0, istat = 0, t = 0;
    RQFNAM("ADM", ids.table, t, kdyn, istat);
    if (istat != 0) return false;
    struct F { std::string_view name; std::int32_t* id; };
    const F fields[] = {{"ADM.INX", &ids.inx}, {"ADM.APN", &ids.apn}, {"ADM.DBV", &ids.dbv},
                        {"ADM.APV", &ids.apv}, {"ADM.USR", &ids.usr}, {"ADM.DTA", &ids.dta},
                        {"ADM.DTE", &ids.dte}, {"ADM.TTL", &ids.ttl}};
    for (const F& f : fields) {
        RQFNAM(f.name, t, *f.id, kdyn, istat);
        if (istat != 0) return false;
    }
    return true;
}

// Stores a text with its length without trailing blanks (at least one character).
void put_text(const AdmIds& ids, std::int32_t record, std::int32_t field, std::string_view text,
              std::int32_t length = 0) {
    std::string value(text);
    std::int32_t nchar = length > 0 ? length : std::max<std::int32_t>(1, static_cast<std::int32_t>(trim_trailing(text).size()));
    if (value.size() < static_cast<std::size_t>(nchar)) value.resize(static_cast<std::size_t>(nchar), ' ');
    RQXC1(JPUT, ids.table, record, field, value, nchar);
}

void get_text(const AdmIds& ids, std::int32_t record, std::int32_t field, std::span<char> out) {
    std::int32_t nchar = 0;
    std::fill(out.begin(), out.end(), ' ');
    RQXC1(JGET, ids.table, record, field, out, nchar);
}

// A new ADM record with the given index and values, the current user and date.
std::int32_t new_record(const AdmIds& ids, std::int32_t index, std::int32_t structure_version,
                        std::string_view application, std::string_view version, std::string_view title,
                        std::string_view user, std::string_view date) {
    std::int32_t record = JNOADR, istat = 0;
    DEVFND(ids.table, record, istat);
    if (istat != 0) return istat;
    RQXI1(JPUT, ids.table, record, ids.inx, index);
    RQXI1(JPUT, ids.table, record, ids.dbv, structure_version);
    put_text(ids, record, ids.apn, application);
    put_text(ids, record, ids.apv, version);
    put_text(ids, record, ids.ttl, title);
    put_text(ids, record, ids.usr, user);
    put_text(ids, record, ids.dta, date);
    put_text(ids, record, ids.dte, kNotClosed, static_cast<std::int32_t>(date.size()));
    return 0;
}

}  // namespace

namespace storage {
void reset_settings_directory() { hx_directory_state() = HxDirectoryState{}; }
}  // namespace storage

void HXDADM(std::int32_t& status) {
    std::int32_t id = 0;
    RQTAB(id, "ADM", JINIT, "Data Base Administration");
    define_field("ADM.INX", JIKEY, 100, JNONE, "Session index");
    define_field("ADM.APN", JCKEY, 100, 16, "Application name");
    define_field("ADM.DBV", JIVAR, JNONE, JNONE, "Application data structure version");
    define_field("ADM.APV", JCVAF, JNONE, 16, "Application version identification");
    define_field("ADM.RQV", JCVAF, JNONE, 16, "Version id of file handling system (RQ)");
    define_field("ADM.USR", JCVAF, JNONE, 72, "User names");
    define_field("ADM.DTA", JCVAF, JNONE, 24, "Database access date");
    define_field("ADM.DTE", JCVAF, JNONE, 24, "Database exit date");
    define_field("ADM.TTL", JCVAF, JNONE, 72, "Database title");
    status = 0;
}

void HXDCTB(std::int32_t& status) {
    struct ValueTable { std::string_view name, title, nfl_text; std::int32_t kind; std::int32_t lsfld; };
    const ValueTable values[] = {
        {"DIC", "Integer value", "Number of fields in the integer value table", JIVAR, JNONE},
        {"DRC", "Real value", "Number of fields in the Real value table", JRVAR, JNONE},
        {"DDC", "Double precision value", "Number of fields in the Double prc value table", JDVAR, JNONE},
        {"DCC", "Text value", "Number of fields in the Text value table", JCVAF, 80},
    };
    for (const ValueTable& v : values) {
        std::int32_t id = 0;
        const std::string n(v.name);
        RQTAB(id, n, JINIT, v.title);
        define_field(n + ".NFL", JIVAR, JNONE, JNONE, v.nfl_text);
        define_field(n + ".KEY", JCKEY, 500, 16, "Identification of value");
        define_field(n + ".DEF", v.kind, JNONE, v.lsfld, "Initial value");
        define_field(n + ".CUR", v.kind, JNONE, v.lsfld, "Current value");
        define_field(n + ".RES", JIVAR, JNONE, JNONE, "1: Reset to default at start. 0: Keep current");
    }
    struct ArrayTable { std::string_view name, title, nfl_text; std::int32_t kind; };
    const ArrayTable arrays[] = {
        {"DIA", "Integer array", "Number of fields in the integer array table", JIARD},
        {"DRA", "Real array", "Number of fields in the real array table", JRARD},
        {"DDA", "Double presicion array", "Number of fields in the double pres. array table", JDARD},
        {"DCA", "Text array", "Number of fields in the text array table", JCARD},
    };
    for (const ArrayTable& a : arrays) {
        std::int32_t id = 0;
        const std::string n(a.name);
        RQTAB(id, n, JINIT, a.title);
        define_field(n + ".NFL", JIVAR, JNONE, JNONE, a.nfl_text);
        define_field(n + ".KEY", JCKEY, 500, 24, "Identification of array");
        std::int32_t fid = 0;
        RQFLDD(fid, n + ".ARR", a.kind, "Used array");
    }
    status = 0;
}

void HXCADM(std::string_view option, std::span<char> application, std::span<char> version,
            std::int32_t& structure_version, std::span<char> title, std::int32_t& status) {
    AdmIds ids;
    if (!resolve_adm(ids)) {
        status = -1;
        return;
    }
    std::int32_t nrec = 0;
    RQNREC(ids.table, nrec);
    std::string user(72, ' ');
    USRNAM(user);
    std::string date(24, ' '), day(11, ' '), clock(8, ' ');
    DATSTR(day);
    TIMSTR(clock);
    std::copy(day.begin(), day.end(), date.begin());
    std::copy(clock.begin(), clock.end(), date.begin() + 12);
    const std::string_view opt = trim_trailing(option);
    const std::string_view app(application.data(), application.size());
    const std::string_view ver(version.data(), version.size());
    const std::string_view ttl(title.data(), title.size());
    status = 0;
    if (opt == "INIT") {
        if (nrec != 0) {
            status = -2;
            return;
        }
        status = new_record(ids, 1, structure_version, app, ver, ttl, user, date);
        return;
    }
    if (opt != "ENTER" && opt != "CHANGE" && opt != "LAST" && opt != "EXIT") {
        status = -4;
        return;
    }
    if (nrec < 1) {
        status = -3;
        return;
    }
    std::int32_t last = JNOADR;
    RQADAD(ids.table, JALLPV, last);
    std::int32_t index = 0;
    RQXI1(JGET, ids.table, last, ids.inx, index);
    if (opt == "ENTER" || opt == "LAST") {
        get_text(ids, last, ids.apn, application);
        get_text(ids, last, ids.apv, version);
        get_text(ids, last, ids.ttl, title);
        RQXI1(JGET, ids.table, last, ids.dbv, structure_version);
        if (opt == "LAST") return;
    }
    if (opt == "EXIT") {
        put_text(ids, last, ids.dte, date);
        return;
    }
    status = new_record(ids, index + 1, structure_version, std::string_view(application.data(), application.size()),
                        std::string_view(version.data(), version.size()),
                        std::string_view(title.data(), title.size()), user, date);
}

void HXSDIR(std::string_view option, std::int32_t& value) {
    auto& st = hx_directory_state();
    const std::string_view opt = trim_trailing(option);
    if (opt == "INSTALL") {
        st.settings_directory = value;
        st.switched = false;
        storage::reset_settings_access();
        return;
    }
    if (opt == "HX") {
        value = 0;
        if (st.switched) return;
        RQDIRG(st.saved_unit, st.saved_directory);
        st.switched = true;
        if (st.settings_directory == st.saved_directory) return;
        if (st.settings_directory < 0) {
            value = -1;
            return;
        }
        std::int32_t ierr = 0;
        RQDIRM(st.saved_unit, st.settings_directory, ierr);
        return;
    }
    if (opt == "RESET") {
        value = 0;
        if (!st.switched) return;
        st.switched = false;
        if (st.saved_directory != st.settings_directory) {
            std::int32_t ierr = 0;
            RQDIRM(st.saved_unit, st.saved_directory, ierr);
        }
        return;
    }
    value = -2;
}

void VERSION_6(std::span<char> name, std::span<char> description, std::span<char> version,
               std::span<char> text4, std::span<char> text5, std::span<char> date) {
    fill_text(name, "HEXOR");
    fill_text(description, "RQ Auxiliary library");
    fill_text(version, "1.5-05");
    fill_text(text4, "");
    fill_text(text5, "");
    std::string month = "Oct";
    UPCASE(month);
    fill_text(date, "31-" + month + "-2018");
}
