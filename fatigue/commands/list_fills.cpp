// fatigue/commands/list_fills.cpp
//
// TVCLST and TVCLEL: the choice lists of the fatigue dialogs.
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/long_term_distributions.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/commands/stress_lists.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/run_state_keeper.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "fatigue/model/element_records.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "femdb/record_reading.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/items/lists.hpp"

namespace fatigue_commands {

std::string element_type_label(std::int32_t type) {
    static constexpr std::array<std::pair<std::int32_t, std::string_view>, 10> kLabels{{
        {20, "IHEX20"}, {21, "LHEX21"}, {24, "FQUS24"}, {25, "FTRS25"}, {26, "SCTS26"},
        {28, "SCQS28"}, {30, "IPRI30"}, {31, "ITET31"}, {32, "TPRI32"}, {33, "TETR33"},
    }};
    for (const auto& [t, label] : kLabels)
        if (t == type) return std::string(label) + "  ";
    return std::string(8, ' ');
}

namespace {

class FatigueTypes {
public:
    FatigueTypes() {
        std::int32_t more = 0;
        HXGEIA("TARVIK ELEMENTS", 200, 1, count_, accepted_, more);
    }
    bool has(std::int32_t type) const {
        return type >= 1 && type <= std::min(count_, 200) && accepted_[static_cast<std::size_t>(type - 1)] == type;
    }

private:
    std::array<std::int32_t, 200> accepted_{};
    std::int32_t count_ = 0;
};

// Members with a non-negative session index, in storage order.
std::vector<std::int32_t> members() { return framecheck::walk_records(framecheck::member_table(), "MEM.KEY"); }

template <class T>
bool keep(std::vector<T>& kept, const T& value) {
    if (std::find(kept.begin(), kept.end(), value) != kept.end()) return false;
    kept.push_back(value);
    return true;
}

// A direction in degrees as a short text ("90", "22.5").
std::string pretty(float value) {
    std::string text(8, ' ');
    std::int32_t length = 0;
    REATXT(value, "L", "Pretty", 0, text, 8, length);
    return text;
}

std::vector<std::string> element_types() {
    const FatigueTypes types;
    const Field typ = field("MEM.TYP");
    std::vector<std::string> kept;
    for (std::int32_t r : members()) {
        const std::int32_t t = integer_of(typ, r);
        if (types.has(t)) keep(kept, element_type_label(t));
    }
    return kept;
}

std::vector<std::string> materials() {
    const Field mat = field("MEM.MAT");
    std::vector<std::int32_t> numbers;
    for (std::int32_t r : members()) {
        const std::vector<std::string> names = texts_of(mat, r, 8);
        if (names.empty()) continue;
        const std::string t = trimmed(names.front());
        char* end = nullptr;
        const long v = std::strtol(t.c_str(), &end, 10);
        if (t.empty() || end == t.c_str()) continue;
        keep(numbers, static_cast<std::int32_t>(v));
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> out;
    for (std::int32_t n : numbers) {
        std::string s = std::to_string(n);
        s.resize(8, ' ');
        out.push_back(s);
    }
    return out;
}

std::vector<float> thicknesses() {
    std::vector<float> kept;
    const FatigueTypes types;
    std::int32_t count = 0, nref = 0, st = 0;
    std::array<std::int32_t, 6> ranges{};
    GNRC73("GELMNT1", count, ranges, nref, st);
    if (st != 0) return kept;
    const std::int32_t last = std::max(ranges[0], count);
    for (std::int32_t internal = 1; internal <= last; ++internal) {
        fatigue::detail::ElementRecord element;
        if (fatigue::detail::read_element(internal, element) != 0) break;
        if (element.type_class != 2 || !types.has(element.type)) continue;
        fatigue::detail::ElementNodes nodes;
        std::int32_t references = 0;
        if (fatigue::detail::read_thicknesses(element, nodes, references) != 0) continue;
        for (std::int32_t k = 0; k < element.nodes && k < fatigue::detail::kMaxElementNodes; ++k)
            keep(kept, static_cast<float>(nodes.thickness[static_cast<std::size_t>(k)]));
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

std::vector<std::string> curves() {
    std::vector<std::string> kept;
    const Field fck = field("MEM.FCK"), msnc = field("MEM.SNC"), psnc = field("POS.SNC");
    for (std::int32_t r : members()) {
        std::vector<std::string> names;
        if (fck.exists()) {
            const std::int32_t pos = integer_of(fck, r);
            if (pos < 1 || !psnc.exists()) continue;
            names = texts_of(psnc, pos, 16);
        } else {
            names = texts_of(msnc, r, 16);
        }
        if (!names.empty()) keep(kept, names.front());
    }
    return kept;
}

// The names (30 characters) of the weld lines or hot spots, all and the active ones,
// in table order, as read last: the table, its directory's opening and its change
// stamp then tell whether it still holds them (storage/kernel/database_epoch.hpp).
// So the second list of a pair, and the lists after a command that left the table
// alone, take them from here, and a hot spot just added joins them at the end
// (note_named_record_added).
struct NamedRecords {
    std::uint64_t epoch = 0, directory = 0, stamp = 0;
    std::int32_t table = 0;  // 0: nothing held
    std::vector<std::string> all, active;

    // Whether they are the names of table t as it was at the change stamp.
    bool holds(std::int32_t t, std::uint64_t at) const {
        return t > 0 && table == t && epoch == storage::database_epoch() &&
               directory == storage::current_directory_serial() && stamp == at;
    }
    bool holds(std::int32_t t) const { return holds(t, storage::table_change_stamp(t)); }
};

// The state of the list fills: the names of the weld lines (0) and hot spots (1), and
// the run a dialog chose for its lists (choose_list_run) in the model it was chosen in.
struct ListFillState {
    std::array<NamedRecords, 2> named;
    std::string list_run;  // right-adjusted in 8; blank: none
    std::uint64_t list_run_epoch = 0;
};
ListFillState& list_fill_state() {
    static ListFillState state;
    return state;
}

// The record and name of the run a dialog chose for its lists; 0 and blanks when none
// is chosen (or it is no run of the model).
std::pair<std::int32_t, std::string> list_run() {
    const ListFillState& s = list_fill_state();
    if (trimmed(s.list_run).empty() || s.list_run_epoch != storage::database_epoch()) return {0, std::string(8, ' ')};
    const Field nam = field("RUN.NAM");
    for (std::int32_t r : records_of(nam))
        if (text_of(nam, r, 8) == s.list_run) return {r, s.list_run};
    return {0, std::string(8, ' ')};
}

NamedRecords& named_of(std::string_view table) { return list_fill_state().named[table == "HOT" ? 1 : 0]; }

// The name of the record, and whether it is active, appended to the names.
void add_named(NamedRecords& n, const Field& nme, const Field& sta, std::int32_t record) {
    std::string name(30, ' ');
    read_text(nme, record, std::span<char>(name).first(15));
    if (trimmed(text_of(sta, record, 15)) == "ACTIVE") n.active.push_back(name);
    n.all.push_back(std::move(name));
}

// The names of the weld lines ("WNL") or hot spots ("HOT") of the current directory.
const NamedRecords& named_records(std::string_view table) {
    const Field nme = field(std::string(table) + ".NME"), sta = field(std::string(table) + ".STA");
    NamedRecords& n = named_of(table);
    if (n.holds(nme.table)) return n;
    n = NamedRecords{};
    for (std::int32_t r : records_of(nme)) add_named(n, nme, sta, r);
    n.epoch = storage::database_epoch();
    n.directory = storage::current_directory_serial();
    n.stamp = storage::table_change_stamp(nme.table);
    n.table = nme.table;
    return n;
}

bool is_named_kind(std::string_view kind) { return kind == "Wnl" || kind == "AWn" || kind == "Hot" || kind == "AHt"; }

// The entries of a named kind: the weld lines ("Wnl" the active ones, "AWn" all) or
// hot spots ("Hot", "AHt"); "NONE" or a blank when none is active, and no list at
// all when the table has no record.
std::optional<std::span<const std::string>> named_entries(std::string_view kind) {
    static const std::vector<std::string> kNoWeldLine{"NONE"}, kNoHotspot{""};
    const bool weld = kind == "Wnl" || kind == "AWn";
    const NamedRecords& n = named_records(weld ? "WNL" : "HOT");
    if (n.all.empty()) return std::nullopt;
    const std::vector<std::string>& names = kind == "Wnl" || kind == "Hot" ? n.active : n.all;
    if (names.empty()) return weld ? kNoWeldLine : kNoHotspot;
    return names;
}

}  // namespace
}  // namespace fatigue_commands

void TVCLEL(std::string_view KIND, std::int32_t CAPACITY, std::int32_t& COUNT, std::span<std::string> TEXTS,
            std::span<float> REALS, std::span<std::int32_t> INTEGERS, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    const std::int32_t COUNT_IN = COUNT;
    COUNT = 0;
    const std::size_t capacity = static_cast<std::size_t>(std::max<std::int32_t>(CAPACITY, 0));
    for (std::size_t k = 0; k < TEXTS.size() && k < capacity; ++k) TEXTS[k].assign(TEXTS[k].size(), ' ');
    const bool directions = KIND.substr(0, 3) == "WUS" || KIND.substr(0, 3) == "WRS";
    for (std::size_t k = 0; !directions && k < REALS.size() && k < capacity; ++k) REALS[k] = 0.0f;
    for (std::size_t k = 0; k < INTEGERS.size() && k < capacity; ++k) INTEGERS[k] = 0;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) {
        STATUS = 1;
        return;
    }
    const std::string kind(KIND.substr(0, std::min<std::size_t>(KIND.size(), 3)));
    auto put_texts = [&](std::span<const std::string> values) {
        const std::size_t n = std::min({values.size(), capacity, TEXTS.size()});
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t width = TEXTS[k].size();
            TEXTS[k] = values[k];
            TEXTS[k].resize(width, ' ');
        }
        COUNT = static_cast<std::int32_t>(n);
    };
    if (kind == "Typ") {
        put_texts(element_types());
    } else if (kind == "Mat") {
        put_texts(materials());
    } else if (kind == "Thc") {
        const std::vector<float> values = thicknesses();
        const std::size_t n = std::min({values.size(), capacity, REALS.size()});
        std::copy_n(values.begin(), n, REALS.begin());
        COUNT = static_cast<std::int32_t>(n);
    } else if (kind == "Snc") {
        put_texts(curves());
    } else if (kind == "WUS" || kind == "WRS") {
        // The directions the caller found, as texts after "ALL".
        const std::int32_t n = std::clamp(COUNT_IN, 0, static_cast<std::int32_t>(std::min(REALS.size(), capacity)));
        std::vector<std::string> texts{"ALL"};
        for (std::int32_t k = 0; k < n; ++k) texts.push_back(pretty(REALS[static_cast<std::size_t>(k)]));
        put_texts(texts);
    } else if (kind == "RHt") {
        // The hot spots of the current run (the run stored last when none is named),
        // from its list of checked hot spots: a slice ends at an address below 1 and a
        // repeated address counts once.
        const Field rnam = field("RUN.NAM"), rchk = field("RUN.CHK"), rhot = field("RUN.HOT");
        const std::vector<std::int32_t> runs = records_of(rnam);
        if (runs.empty()) {
            STATUS = 1;
            return;
        }
        auto& rs = fatigue::run_state();
        if (trimmed(rs.RUNNAM.view()).empty()) rs.RUNNAM.assign(text_of(rnam, runs.back(), 8));
        std::int32_t run = list_run().first;
        if (run <= 0)
            for (std::int32_t r : runs)
                if (text_of(rnam, r, 8) == right_adjusted(rs.RUNNAM.view(), 8)) run = r;
        std::vector<std::string> states_set, states_cleared;
        std::int32_t nout = 0, put = 0;
        if (run > 0 && trimmed(text_of(rchk, run, 8)) == "HOTSPOT") {
            const Field hnme = field("HOT.NME");
            const std::vector<std::int32_t> hot_records = records_of(hnme);
            std::vector<std::string> names;
            std::int32_t previous = 0;
            // RUN.HOT is a dynamic list (as TVRUNT appends it): its values, not its
            // stored words.
            std::vector<std::int32_t> addresses(static_cast<std::size_t>(std::max(TVIntArrayLength(rhot.table, run, rhot.id), 0)));
            std::int32_t count = static_cast<std::int32_t>(addresses.size());
            if (count > 0) DEDYIA(JGET, rhot.table, run, rhot.id, 1, count, addresses);
            for (std::int32_t address : addresses) {
                if (address < 1) break;
                if (address == previous) continue;
                previous = address;
                if (std::find(hot_records.begin(), hot_records.end(), address) == hot_records.end()) continue;
                std::string name = text_of(hnme, address, 15);
                name.resize(30, ' ');
                names.push_back(name);
            }
            put_texts(names);
            COUNT = std::max(COUNT, 1);
            states_set = {"HotspotRun"};
            states_cleared = {"ElementRun"};
        } else {
            states_set = {"ElementRun"};
            states_cleared = {"HotspotRun"};
        }
        XSAPST("SetAppState", states_set, 1, nout, put);
        XSAPST("ClrAppState", states_cleared, 1, nout, put);
    } else if (is_named_kind(kind)) {
        const std::optional<std::span<const std::string>> names = named_entries(kind);
        if (!names) {
            STATUS = 1;
            return;
        }
        put_texts(*names);
    }
}

void fatigue_commands::note_named_record_added(std::string_view table, std::uint64_t before, std::int32_t record) {
    const Field nme = field(std::string(table) + ".NME"), sta = field(std::string(table) + ".STA");
    NamedRecords& n = named_of(table);
    // The names held are those of the table as the caller found it, and the record
    // is its last one: the table is now what it was with the record at its end.
    const bool held = n.holds(nme.table, before);
    std::int32_t last = storage::JNOADR;
    if (held) RQADAD(nme.table, storage::JALLPV, last);
    if (!held || last != record || record <= 0) {
        n = NamedRecords{};
        return;
    }
    add_named(n, nme, sta, record);
    n.stamp = storage::table_change_stamp(nme.table);
}

void fatigue_commands::fill_named_lists_when_read() {
    toolkit::fill_lists_when_read({"WNLine", "AllWNLine", "HotLst", "AllHot"});
}

void TVCLMX(std::string_view KIND, std::int32_t& COUNT, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    COUNT = 0;
    STATUS = 0;
    std::int32_t capacity = 1;
    {
        response::DirectoryBracket bracket;
        if (bracket.switch_to(kModelDirectory) != 0) {
            STATUS = 1;
            return;
        }
        for (std::string_view f : {"MEM.NAM", "HOT.NME", "WNL.NME"})
            capacity = std::max(capacity, static_cast<std::int32_t>(records_of(field(f)).size()));
    }
    capacity = capacity * 9 + 1;  // a shell lists up to nine nodal thicknesses
    std::vector<std::string> texts(static_cast<std::size_t>(capacity), std::string(30, ' '));
    std::vector<float> reals(static_cast<std::size_t>(capacity));
    std::vector<std::int32_t> integers(static_cast<std::size_t>(capacity));
    TVCLEL(KIND, capacity, COUNT, texts, reals, integers, STATUS);
}

namespace {

using namespace fatigue_commands;

// Puts texts of the length under the identifier; an empty list removes the values.
void put_list(std::string_view id, std::span<const std::string> texts, std::size_t length, std::int32_t& status) {
    std::int32_t st = 0, nout = 0;
    if (texts.empty()) {
        XSPTVL(id, st);
    } else if (std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.size() == length; })) {
        XSAPST(id, texts, static_cast<std::int32_t>(texts.size()), nout, st);
    } else {
        std::vector<std::string> padded(texts.begin(), texts.end());
        for (std::string& t : padded) t.resize(length, ' ');
        XSAPST(id, padded, static_cast<std::int32_t>(padded.size()), nout, st);
    }
    if (st != 0) status = 1;
}

void remove_list(std::string_view id, std::int32_t& status) {
    std::int32_t st = 0;
    XSPTVL(id, st);
    if (st != 0) status = 1;
}

// The element-kind lists through TVCLEL.
void element_list(std::string_view id, std::string_view kind, std::size_t length, std::int32_t& status) {
    if (is_named_kind(kind)) {
        // TVCLEL's entries without its capacity, which holds every record of the
        // table and one more: the capacity that the counts below would give.
        response::DirectoryBracket bracket;
        const std::optional<std::span<const std::string>> names =
            bracket.switch_to(kModelDirectory) == 0 ? named_entries(kind) : std::nullopt;
        if (names) put_list(id, *names, length, status);
        else remove_list(id, status);
        return;
    }
    // The capacity: every member (or record) can give one entry, and one more.
    std::int32_t candidates = static_cast<std::int32_t>(members().size());
    for (std::string_view table : {"HOT.NME", "WNL.NME"})
        candidates = std::max(candidates, static_cast<std::int32_t>(records_of(field(table)).size()));
    if (kind == "Thc") candidates = std::max(candidates, 1) * 9;
    const std::int32_t capacity = candidates + 1;
    std::vector<std::string> texts(static_cast<std::size_t>(capacity), std::string(length, ' '));
    std::vector<float> reals(static_cast<std::size_t>(capacity));
    std::vector<std::int32_t> integers(static_cast<std::size_t>(capacity));
    std::int32_t count = 0, st = 0;
    TVCLEL(kind, capacity, count, texts, reals, integers, st);
    if (kind == "Thc") {
        if (count <= 0) return;
        std::int32_t nout = 0, put = 0;
        XSPRVC(id, reals, count, nout, put);
        if (put != 0) status = 1;
        return;
    }
    if (kind == "Typ" || kind == "Mat") {
        texts.resize(static_cast<std::size_t>(count));
        put_list(id, texts, length, status);
        return;
    }
    if (st != 0 || count <= 0) {
        remove_list(id, status);
        return;
    }
    texts.resize(static_cast<std::size_t>(count));
    put_list(id, texts, length, status);
}

void put_fixed(std::string_view id, std::initializer_list<std::string_view> values, std::int32_t& status) {
    std::vector<std::string> texts(values.begin(), values.end());
    put_list(id, texts, 30, status);
}

void long_term_parameters(std::string_view id, std::int32_t& status) {
    const bool by_probability = id == "LtrPrbVtfPar" || id == "LtrPrbPrtPar";
    const bool vtf = id == "LtrPrbVtfPar" || id == "LtrRtnVtfPar";
    const bool with_static = fatigue::is_on(fatigue::run_state().long_term.StaticCaseOn);
    std::vector<std::string> texts = {"Max Stress", "Min Stress", "Stress Amplitude", "Peak Factor",
                                      by_probability ? "Return Period" : "Probability Level", "Exceedance",
                                      "Weibull Scale", "Weibull Shape"};
    if (with_static) texts.push_back("Static Stress");
    if (vtf) texts.push_back("Max Amplitude Point");
    put_list(id, texts, 30, status);
}

// The run lists through TVCLRS: the names, or no values when there is no such run.
void run_list(std::string_view id, std::string_view kind, std::int32_t& status) {
    const std::int32_t capacity = static_cast<std::int32_t>(records_of(field("RUN.NAM")).size()) + 1;
    std::vector<std::string> names(static_cast<std::size_t>(capacity), std::string(8, ' '));
    std::int32_t count = 0, st = 0;
    TVCLRS(kind, capacity, count, names, st);
    if (count <= 0) {
        remove_list(id, status);
        return;
    }
    names.resize(static_cast<std::size_t>(count));
    put_list(id, names, 8, status);
}

bool is_run_environment_list(std::string_view id) {
    return id == "WavDirRun" || id == "WavDirRunSRD" || id == "SeaWavDir";
}

// The gate of the environment lists: false when the list is left or emptied.
bool environment_ready(std::string_view id, std::int32_t& status) {
    if (is_run_environment_list(id) && records_of(field("RUN.NAM")).empty()) {
        remove_list(id, status);
        return false;
    }
    {
        // The directions with a probability and the wave statistics they name. The
        // fatigue's wave environment is built of scatter diagrams only: a direction
        // that names a parametric model (a Nordenstroem model, which the long-term
        // responses of a model of hydrodynamic results take) gives none, so the list
        // is left empty, without a message.
        response::DirectoryBracket common;
        if (common.switch_to(1) != 0) return false;
        const Field prb = field("FWD.PRB"), sta = field("FWD.STA"), wst = field("WST.NAM"), typ = field("WST.TYP");
        // The names of the parametric models, read once for all the directions.
        std::set<std::string> parametric_names;
        for (std::int32_t w : records_of(wst))
            if (trimmed(text_of(typ, w, 16)).rfind("NORDENSTR", 0) == 0)
                parametric_names.insert(trimmed(text_of(wst, w, 8)));
        bool used = false, unnamed = false, parametric = false;
        for (std::int32_t r : records_of(prb)) {
            if (!(real_of(prb, r) > 0.0f)) continue;
            used = true;
            const std::string name = trimmed(text_of(sta, r, 8));
            if (name.empty() || name == "$NONE" || name == "NONE") unnamed = true;
            if (parametric_names.count(name) != 0) parametric = true;
        }
        common.restore();
        if (parametric || (id != "AngFrq" && (!used || unnamed))) {
            remove_list(id, status);
            return false;
        }
    }
    // No wave environment is built on stored wave frequencies that are not finite
    // positive numbers (the commands that need one refuse, saying why): the list is
    // emptied.
    if (fatigue::first_unusable_model_frequency()) {
        remove_list(id, status);
        return false;
    }
    const auto& env = fatigue::run_environment();
    if (id == "AngFrq" && env.valid && fatigue::run_state().NFREQ > 0) return true;
    std::int32_t enverr = 0, st = 0;
    if (is_run_environment_list(id)) {
        // The environment of the run the dialog chose for its lists, else of the run
        // named by the setting "RUN NAME".
        auto& rs = fatigue::run_state();
        const auto saved = rs.RUNNAM;
        std::string name = list_run().second;
        if (trimmed(name).empty()) {
            name.assign(80, ' ');
            HXGETC("RUN NAME", name);
        }
        rs.RUNNAM.assign(right_adjusted(name.substr(0, 8), 8));
        TVGENV("GET", 0, enverr, st);
        rs.RUNNAM = saved;
    } else {
        TVGENV("NON", 0, enverr, st);
    }
    if (st != 0) {
        if (enverr != 0) {
            MSGPUT("Error in Tvgenv called from Tvclst");
            if (id == "AngFrq") MSGPUT("for angular frequncy list");
            else if (id == "WavDirRun") MSGPUT("for current run wave direction list");
            else if (id == "SeaWavDir") MSGPUT("for current run sea states list");
            else if (id == "SeaStates") MSGPUT("for sea states list");
            MSGUSE(2);
        }
        return false;
    }
    return true;
}

void environment_list(std::string_view id, std::int32_t& status) {
    const auto& rs = fatigue::run_state();
    std::string_view kind = id == "SeaStates" ? "Sea" : id == "SeaWavDir" ? "SeW" : id == "AngFrq" ? "Frq"
                          : id == "WavDir"    ? "Wav"
                          : id == "WavDirUse" || id == "WavDirUseSRD" ? "WaU" : "WaR";
    const bool sea = kind == "Sea" || kind == "SeW";
    const std::int32_t size = sea ? std::max(rs.MAXCEL, rs.NCELL) : kind == "Frq" ? rs.NFREQ : rs.NWDIR;
    const std::int32_t capacity = std::max(size, 0) + 1;
    std::vector<float> reals(static_cast<std::size_t>(capacity));
    std::vector<std::int32_t> integers(static_cast<std::size_t>(capacity));
    std::int32_t count = 0, left = 0, put = 0, nout = 0;
    TVFENV(kind, capacity, count, reals, integers, left);
    if (id == "WavDirUseSRD" || id == "WavDirRunSRD") {
        if (count < 1) return;
        std::vector<std::string> texts(static_cast<std::size_t>(count) + 1, std::string(8, ' '));
        std::vector<std::int32_t> none(texts.size());
        std::int32_t n = count, st = 0;
        TVCLEL(id == "WavDirUseSRD" ? "WUS" : "WRS", static_cast<std::int32_t>(texts.size()), n, texts,
               std::span<float>(reals.data(), reals.size()), none, st);
        texts.resize(static_cast<std::size_t>(n));
        put_list(id, texts, 8, status);
        return;
    }
    if (sea) XSPIVC(id, integers, count, nout, put);
    else XSPRVC(id, reals, count, nout, put);
    if (put != 0) status = 1;
}

// The fills of the identifiers that TVCLST knows, each with the identifier's
// entries: the run lists, the environment lists, the element and check-point lists,
// the fixed lists and those of the long-term response.
using ListFill = void (*)(std::string_view id, std::int32_t& status);
struct ListFillEntry {
    std::string_view id;
    ListFill fill;
};

// The saved runs that the VTF dialogs offer: those with long-term stresses while the
// dialog shows the long-term response.
bool long_term_vtf() { return fatigue::run_state().VtfListLongTerm; }

// An environment list, after its gate.
void gated_environment_list(std::string_view id, std::int32_t& status) {
    // A list of a run's environment is filled from that run: the run state is as
    // before it.
    std::optional<engine::RunStateKeeper> keep;
    if (is_run_environment_list(id)) keep.emplace();
    if (environment_ready(id, status)) environment_list(id, status);
}

void curve_list(std::string_view id, std::int32_t& status) {
    response::DirectoryBracket b;
    (void)b.switch_to(1);
    const bool any_curve = !records_of(field("SNC.NAM")).empty();
    b.restore();
    if (!any_curve) {
        remove_list(id, status);
        return;
    }
    element_list(id, "Snc", 16, status);
}

// The names of the set the stress-transfer-function display calls for; the status
// of TVFTXT, which tells its own cuts, is not passed on.
void stress_component_list(std::string_view id, std::int32_t& status) {
    std::vector<std::string> names(24, std::string(8, ' '));
    std::int32_t count = 0, cut = 0;
    TVFTXT("Str", 8, 24, count, names, cut);
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, 24)));
    put_list(id, names, 8, status);  // no names: the list is left empty
}

void probability_exponents(std::string_view id, std::int32_t& status) {
    auto& lt = fatigue::run_state().long_term;
    const bool defaults = lt.ProbabilityCount == 0;
    if (defaults) {
        lt.ProbabilityExponents = {2, 4, 6, 7, 8};
        lt.ProbabilityCount = 5;
    }
    std::int32_t nout = 0, put = 0;
    const std::int32_t n = std::clamp(lt.ProbabilityCount, 0, 5);
    XSPIVC(id, lt.ProbabilityExponents, n, nout, put);
    if (put == 0 && defaults) XSPIVC("Prob", lt.ProbabilityExponents, n, nout, put);
    if (put != 0) status = 1;
}

void return_periods(std::string_view id, std::int32_t& status) {
    auto& lt = fatigue::run_state().long_term;
    if (lt.ReturnPeriodCount == 0) {
        lt.ReturnPeriods = {0.5f, 1.0f, 5.0f, 20.0f, 50.0f};
        lt.ReturnPeriodCount = 5;
    }
    std::int32_t nout = 0, put = 0;
    const std::int32_t n = std::clamp(lt.ReturnPeriodCount, 0, 5);
    XSPRVC(id, lt.ReturnPeriods, n, nout, put);
    if (put == 0) XSPRVC("RetPrd", lt.ReturnPeriods, n, nout, put);
    if (put != 0) status = 1;
}

// The stress components of the long-term run.
void long_term_run_components(std::string_view id, std::int32_t& status) {
    // The component list of the run the dialog chose (else of the current run) is read
    // into the run state for the list alone.
    const engine::RunStateKeeper keep;
    if (const std::int32_t chosen = list_run().first; chosen > 0) fatigue::run_state().CURREC = chosen;
    std::int32_t st = 0;
    TVLRUN("GET", st);
    const auto& rs = fatigue::run_state();
    const std::int32_t n = std::clamp(rs.NCOMP, 0, 10);
    if (n < 1) return;
    std::vector<std::string> names;
    for (std::int32_t k = 0; k < n; ++k) names.emplace_back(rs.LTCNAM.view(static_cast<std::size_t>(k)));
    put_list(id, names, 3, status);
}

// The stress components chosen for the long-term response.
void long_term_used_components(std::string_view id, std::int32_t& status) {
    const auto& lt = fatigue::run_state().long_term;
    const std::int32_t n = std::clamp(lt.LongTermComponentCount, 0, 10);
    if (n < 1) return;
    std::vector<std::string> names;
    for (std::int32_t k = 0; k < n; ++k) names.emplace_back(lt.LongTermComponents.view(static_cast<std::size_t>(k)));
    put_list(id, names, 3, status);
}

// A fill of another module: it keeps the list and never ends the program.
template <void (*Fill)(std::int32_t&)>
void module_fill(std::string_view, std::int32_t& status) {
    Fill(status);
    if (status != 0) status = 1;
}
void long_term_distributions(std::int32_t& status) { TVLTDCreate("LngTrmDst+Fil", status); }

constexpr ListFillEntry kListFills[] = {
    {"ExeRuns", [](std::string_view id, std::int32_t& st) { run_list(id, "Exe", st); }},
    {"SavedExeRuns", [](std::string_view id, std::int32_t& st) { run_list(id, "SEx", st); }},
    {"SavedLtrRuns", [](std::string_view id, std::int32_t& st) { run_list(id, "SEr", st); }},
    {"EleRuns", [](std::string_view id, std::int32_t& st) { run_list(id, "Ele", st); }},
    {"HotRuns", [](std::string_view id, std::int32_t& st) { run_list(id, "Hot", st); }},
    {"SavedEleRuns", [](std::string_view id, std::int32_t& st) { run_list(id, long_term_vtf() ? "SEt" : "SEl", st); }},
    {"SavedHotRuns", [](std::string_view id, std::int32_t& st) { run_list(id, long_term_vtf() ? "SHt" : "SHo", st); }},
    {"AngFrq", gated_environment_list},
    {"WavDirUse", gated_environment_list},
    {"WavDirUseSRD", gated_environment_list},
    {"WavDirRun", gated_environment_list},
    {"WavDirRunSRD", gated_environment_list},
    {"SeaWavDir", gated_environment_list},
    {"SeaStates", gated_environment_list},
    {"WavDir", environment_list},
    {"ElTyp", [](std::string_view id, std::int32_t& st) { element_list(id, "Typ", 8, st); }},
    {"ElMat", [](std::string_view id, std::int32_t& st) { element_list(id, "Mat", 8, st); }},
    {"ElThc", [](std::string_view id, std::int32_t& st) { element_list(id, "Thc", 8, st); }},
    {"SnCrv", curve_list},
    {"WNLine", [](std::string_view id, std::int32_t& st) { element_list(id, "Wnl", 30, st); }},
    {"AllWNLine", [](std::string_view id, std::int32_t& st) { element_list(id, "AWn", 30, st); }},
    {"HotLst", [](std::string_view id, std::int32_t& st) { element_list(id, "Hot", 30, st); }},
    {"AllHot", [](std::string_view id, std::int32_t& st) { element_list(id, "AHt", 30, st); }},
    {"ElStrCmp", stress_component_list},
    {"HotStrCmp", stress_component_list},
    // TVCLSP puts the list itself; its status is not passed on.
    {"ElStrPnt", [](std::string_view, std::int32_t&) { std::int32_t st = 0; TVCLSP(st); }},
    {"RunHot", [](std::string_view id, std::int32_t& st) { element_list(id, "RHt", 30, st); }},
    {"HotStrPnt", [](std::string_view id, std::int32_t& st) { put_fixed(id, {"Hotspot", "1t/2", "3t/2"}, st); }},
    {"VtfStrRngPar",
     [](std::string_view id, std::int32_t& st) {
         put_fixed(id, {"Stress Range", "Return Period", "Exceedance", "Weibull Scale q", "Weibull Shape h"}, st);
     }},
    {"LtrPrbVtfPar", long_term_parameters},
    {"LtrRtnVtfPar", long_term_parameters},
    {"LtrPrbPrtPar", long_term_parameters},
    {"LtrRtnPrtPar", long_term_parameters},
    {"UsrPrbExp", probability_exponents},
    {"UsrRtnPrd", return_periods},
    {"LngTrmStrInp",
     [](std::string_view id, std::int32_t& st) {
         put_list(id, std::vector<std::string>{"Sp1", "Seq", "Sxx", "Syy", "Szz", "Sxy", "Szx", "Syz", "Sp2", "Sp3"}, 3, st);
     }},
    {"LngTrmStrVtfRun", long_term_run_components},
    {"LngTrmStrPrtRun", long_term_run_components},
    {"LngTrmStrUse", long_term_used_components},
    {"LngTrmDst", module_fill<long_term_distributions>},
    {"ExtLoa", module_fill<TVExtLoadListFill>},
    {"FatLoa", module_fill<TVFatLoadListFill>},
};

// The fill of an identifier, or none.
ListFill fill_of(std::string_view id) {
    for (const ListFillEntry& e : kListFills)
        if (e.id == id) return e.fill;
    return nullptr;
}

}  // namespace

void TVCLST(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (!model_directory_open()) return;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) return;
    std::int32_t check = 0;
    QVCHSE(check);
    if (check != 0) return;
    std::string action = trimmed(ACTION);
    std::string id = action.size() > 4 && action.substr(action.size() - 4) == "+Fil" ? action.substr(0, action.size() - 4)
                                                                                    : action;
    if (action == "Pri+Fcf+Upd" || action == "Del+Run+Upd" || action == "Dis+Fcr+Upd") id = "ExeRuns";
    // Every other identifier is left as it is, with status 0.
    if (const ListFill fill = fill_of(id)) fill(id, STATUS);
}

void fatigue_commands::choose_list_run(std::string_view name) {
    ListFillState& s = list_fill_state();
    s.list_run = right_adjusted(trimmed(name), 8);
    s.list_run_epoch = storage::database_epoch();
}
