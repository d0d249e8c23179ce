// environment/commands/wave_statistics_commands.cpp
//
// QVCWST: CREATE and CHANGE WAVE-STATISTICS. A set of wave statistics is one WST
// record: a scatter diagram of one of four kinds (cells of Hs, a period and a
// probability, entered as probabilities, occurrences or percentages and stored as
// probabilities) or the parameters of a Nordenstroem model. The Change dialog loads
// a record first; the store relies on what the load kept (the record, its cell
// count and its input kind) to rewrite the record in place or to make a new one.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_handlers.hpp"
#include "environment/commands/sea_state_checks.hpp"
#include "environment/library/scatter_diagrams.hpp"
#include "services/environment/system_services.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace envcmd;
using storage::FieldHandles;
using storage::JGET;
using storage::JNOADR;
using storage::JPUT;

// Sets the size of the buffers used to read and write a diagram's columns. The store clamps the
// cell count to 0..625 before resizing the columns to it.
constexpr std::int32_t kMaxCells = 625;
// Limits the weather data rows of a Nordenstroem model when it is loaded and when it is stored.
// The dialog columns are read into buffers of this length.
constexpr std::int32_t kMaxRows = 20;
// The parameter array of a Nordenstroem model is written at this full length. The last row (r =
// 20) ends at word 5*20 + 15 = 115, and the words after it stay 0.
constexpr std::int32_t kNordenstroemWords = 215;

// The enumerators index the handle list in wst() by position, so a field added, removed or moved
// here needs the same change there. Otherwise reads and writes go to the wrong field without any
// error.
enum Wst : std::size_t { kNam, kTxt, kTyp, kPar, kHsi, kTzi, kPrb, kSpc, kSpr, kAsp, kInp };
FieldHandles& wst() {
    static FieldHandles h{"WST.NAM", "WST.TXT", "WST.TYP", "WST.PAR", "WST.HSI", "WST.TZI",
                          "WST.PRB", "WST.SPC", "WST.SPR", "WST.ASP", "WST.INP"};
    return h;
}

// The kind number used throughout is the 1-based position in this list and in kKindTypes, so both
// must keep the same order. "Hs-Tp Scatter" is at position 5, giving kind 5 and the stored type
// "HSTP-SCATTER"; position_of gives 0 for a text not in the list.
const std::vector<std::string_view> kKindLabels = {"Scatter Diagram", "ISSC Scatter Diagram", "Nordenstrom",
                                                   "All Param Scatter", "Hs-Tp Scatter"};
const std::vector<std::string_view> kKindTypes = {"SCATTER", "ISSC-SCATTER", "NORDENSTROM", "ALL-PARAM-SCATTER",
                                                  "HSTP-SCATTER"};
// These texts are matched against the dialog's answer and also written to WST.INP, where
// input_kind compares them letter by letter. A changed spelling here would make records already
// stored read back as probabilities.
const std::vector<std::string_view> kInputs = {"Probability", "Occurence", "Percentage"};

// Matrix columns per kind (1 SCATTER, 2 ISSC, 5 HSTP) and input (probability,
// occurrence, percentage): Hs, period, value.
struct Columns {
    std::string_view hs, period, value;
};
// Any kind other than 2 and 5 gets the scatter columns, so callers must handle kind 4 through
// all_parameter_columns and kind 3 through kRowColumns before coming here.
const Columns& columns(std::int32_t kind, std::int32_t input) {
    static const Columns scatter[3] = {{"ProHs", "ProTz", "Prob"}, {"OccHs", "OccTz", "Occur"},
                                       {"ProHs1", "ProTz1", "ProbPct"}};
    static const Columns issc[3] = {{"IProHs", "IProT1", "IProb"}, {"IOccHs", "IOccT1", "IOccur"},
                                    {"IPctHs", "IPctT1", "IPcnt"}};
    static const Columns hstp[3] = {{"TpProHs", "TpProTp", "TpProb"}, {"TpOccHs", "TpOccTp", "TpOccur"},
                                    {"TpProHs1", "TpProTp1", "TpProbPct"}};
    // The clamp keeps the array index in 0..2 whatever the input number: 0 is treated as 1
    // (probability) and 7 as 3 (percentage).
    const auto i = static_cast<std::size_t>(std::clamp(input, 1, 3) - 1);
    return kind == 2 ? issc[i] : kind == 5 ? hstp[i] : scatter[i];
}
// All-parameter columns: Hs swell, Tp swell, shape swell, Hs wind, Tp wind, shape wind, value.
const std::array<std::string_view, 7>& all_parameter_columns(std::int32_t input) {
    static const std::array<std::string_view, 7> c[3] = {
        {"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw", "AProb"},
        {"OHss", "OTps", "OShs", "OHsw", "OTpw", "OShw", "AOcc"},
        {"PHss1", "PTps1", "PShs1", "PHsw1", "PTpw1", "PShw1", "APcnt"}};
    return c[static_cast<std::size_t>(std::clamp(input, 1, 3) - 1)];
}
// The order is the order of the five words of a row in the parameter array. Load and store both
// walk this list by index, so reordering it would swap values in stored models.
const std::array<std::string_view, 5> kRowColumns = {"Tv", "ProTv", "H0", "HcH0", "Gamma"};

// What the module keeps between the calls of a dialog.
struct Remembered {
    std::int32_t record = JNOADR;
    std::int32_t cells = 0;
};
struct WaveStatisticsState {
    std::int32_t kind = 1;
    std::string input = "Probability";
    // The ISSC and Hs-Tp kinds share one slot, so loading one of them replaces what was kept for
    // the other. For a Nordenstroem model the record number is kept but not a cell count.
    Remembered scatter, issc_hstp, all_parameter, nordenstroem;
    Remembered& of(std::int32_t kind) {
        return kind == 1 ? scatter : (kind == 2 || kind == 5) ? issc_hstp : kind == 4 ? all_parameter : nordenstroem;
    }
};
WaveStatisticsState& state() {
    static WaveStatisticsState s;
    return s;
}

// The two lists of application states of the Change dialog.
struct AppStates {
    // The positions matter: kStateOfKind and kStateOfInput index this list, and clear uses the
    // same eight slots. A state is in one of the two lists, and its slot in the other is empty.
    std::vector<std::string> set = {"ScatDia", "IsscScat", "NordS", "AllParScat", "InpProb", "InpOccu", "TpSca",
                                    "InpPcnt"};
    std::vector<std::string> clear = std::vector<std::string>(8, std::string());
    // Keeps the state at index keep among the indices of the group and moves the others.
    void keep(std::size_t keep_index, std::initializer_list<std::size_t> group) {
        // For an ISSC diagram keep(1, {0, 1, 2, 3, 6}) leaves "IsscScat" in set and moves
        // "ScatDia", "NordS", "AllParScat" and "TpSca" to clear. The input states in slots 4, 5
        // and 7 are not in that group and stay untouched until their own call.
        for (const std::size_t i : group)
            if (i != keep_index && !set[i].empty()) {
                clear[i] = set[i];
                set[i].clear();
            }
    }
    // Sends both lists with eight entries each, so a slot emptied by keep goes out as blanks
    // rather than being dropped. The clear list is sent only if setting succeeded, and the status
    // returned is that of the last call made.
    std::int32_t apply() {
        std::vector<std::string> s, c;
        for (auto& t : set) s.push_back(padded(t, 18));
        for (auto& t : clear) c.push_back(padded(t, 18));
        std::int32_t nout = 0, st = 0;
        XSAPST("SetAppState", s, 8, nout, st);
        if (st == 0) XSAPST("ClrAppState", c, 8, nout, st);
        return st;
    }
};
// Maps kind - 1 to a slot of AppStates::set. The slots do not simply follow the kind number: kind
// 5 goes to slot 6 because two input states come before "TpSca".
constexpr std::size_t kStateOfKind[] = {0, 1, 2, 3, 6};  // ScatDia, IsscScat, NordS, AllParScat, TpSca
constexpr std::size_t kStateOfInput[] = {4, 5, 7};        // InpProb, InpOccu, InpPcnt

// Two diagram names are reserved and refused with a message, for load and for store alike. Both
// callers turn a true result into status 1, so no record under these names is written by this
// module.
bool standard_diagram(const std::string& name) {
    const std::string n = trimmed(name);
    if (n != "ZRV-NA" && n != "ZRV-WW") return false;
    MSGPUT(n + " scatter can not be changed.");
    MSGUSE(2);
    return true;
}

// Any text that is not one of the two named ones, an empty one included, counts as probability
// (1). The caller therefore gets a number in 1..3 that can index the column tables.
std::int32_t input_kind(std::string_view text) {
    const std::string t = trimmed(text);
    return t == "Occurence" ? 2 : t == "Percentage" ? 3 : 1;
}

std::vector<float> read_parameters(std::int32_t rec) {
    auto& h = wst();
    std::vector<float> par(kNordenstroemWords, 0.0f);
    std::int32_t n = 0;
    RQXRA1(JGET, h.table(), rec, h.field(kPar), par, kNordenstroemWords, n);
    // Cuts the array to the number of words actually read, so that word() can tell a missing word
    // from a stored one. A count out of range is clamped first, which keeps resize from getting a
    // negative size.
    par.resize(static_cast<std::size_t>(std::clamp(n, 0, kNordenstroemWords)));
    return par;
}

// Takes a 1-based word number and gives 0 beyond the end. Scatter records hold three words and
// Nordenstroem records many more, and this lets the load ask for a word without checking the
// length each time.
float word(const std::vector<float>& par, std::size_t k) { return k >= 1 && k <= par.size() ? par[k - 1] : 0.0f; }

// ---- Create dialog reset ----------------------------------------------------------------------

void create_reset(std::int32_t& status) {
    // Each call runs only while status is 0, so the first failure stops the rest and its status
    // survives to the end, where any nonzero value becomes 1.
    XSPALT("Type", "Scatter Diagram", status);
    if (status == 0) XSPALT("Input", "Probability", status);
    // Kinds 3 and 4 are left out because their matrices have other columns, which are handled
    // further down through kRowColumns and all_parameter_columns.
    for (std::int32_t kind : {1, 2, 5})
        for (std::int32_t input : {1, 3, 2}) {
            const Columns& c = columns(kind, input);
            for (const auto key : {c.hs, c.period, c.value})
                if (status == 0) XSPTVL(key, status);
        }
    for (const auto key : kRowColumns)
        if (status == 0) XSPTVL(key, status);
    const std::pair<std::string_view, std::int32_t> ints[] = {{"NTz", 20}, {"NSD", 3}, {"NHs", 11}};
    if (status == 0) XSPINT(ints[0].first, ints[0].second, status);
    if (status == 0) XSPALT("TzDis", "Normal", status);
    if (status == 0) XSPINT(ints[1].first, ints[1].second, status);
    const std::pair<std::string_view, float> first[] = {{"AT", 2.83f}, {"BT", 0.44f}, {"Cond", 0.12f}};
    for (const auto& [k, v] : first)
        if (status == 0) XSPREA(k, v, status);
    if (status == 0) XSPINT(ints[2].first, ints[2].second, status);
    const std::pair<std::string_view, float> second[] = {{"MaxHs", 21.0f}, {"AH", 1.68f}, {"BH", 0.75f},
                                                         {"Steep", 0.143f}};
    for (const auto& [k, v] : second)
        if (status == 0) XSPREA(k, v, status);
    for (std::int32_t input : {1, 3, 2})
        for (const auto key : all_parameter_columns(input))
            if (status == 0) XSPTVL(key, status);
    if (status != 0) status = 1;
}

// ---- Change load ----------------------------------------------------------------------------

void change_load(AppStates& states, std::int32_t& status) {
    auto& h = wst();
    auto& s = state();
    const std::string name = get_text("Name", 8, status);
    if (status != 0) return void(status = 1);
    // The name must lead to an existing record. If not, the user gets a message, new_try() is
    // called and status is 1, with the remembered state still as it was before this load.
    const std::int32_t rec = find_by_name(h, kNam, name, 8);
    if (rec <= 0) {
        MSGPUT("Wave statistics " + trimmed(name) + " does not exists");
        MSGUSE(2);
        new_try();
        return void(status = 1);
    }
    const std::string text = read_text(h, kTxt, rec, 72);
    const std::vector<float> par = read_parameters(rec);
    const std::string type = trimmed(read_text(h, kTyp, rec, 17));
    if (standard_diagram(name)) return void(status = 1);
    std::int32_t kind = position_of(type, kKindTypes);
    // The full type text "ALL-PARAM-SCATTER" has 17 characters. A record whose text has only the
    // first 16 is still taken as kind 4; without this line it would match nothing and fall to the
    // plain scatter diagram below.
    if (type == "ALL-PARAM-SCATTE") kind = 4;
    if (kind == 0) kind = 1;
    s.kind = kind;
    // The kind selects which application state stays set. For a Nordenstroem model the later call
    // for the input states is not made, so those three all remain in the set list.
    states.keep(kStateOfKind[kind - 1], {0, 1, 2, 3, 6});
    if (kind != 3) s.input = trimmed(read_text(h, kInp, rec, 20));
    XSPTXT("Name", name, status);
    if (status == 0) XSPTXT("Descr", text, status);
    if (status == 0) XSPALT("Type", kKindLabels[static_cast<std::size_t>(kind - 1)], status);
    if (status != 0) return void(status = 1);
    if (kind != 3) {
        const std::vector<float> hs = read_reals(h, kHsi, rec, kMaxCells), tz = read_reals(h, kTzi, rec, kMaxCells),
                                 prb = read_reals(h, kPrb, rec, kMaxCells);
        // The number of probabilities read is the cell count for every column. It is kept with the
        // record number so that the store can tell whether the edited diagram still fits the old
        // record.
        const auto n = static_cast<std::int32_t>(prb.size());
        s.of(kind) = {rec, n};
        const std::int32_t input = input_kind(s.input);
        // An unknown input text has already been read as probability, and the remembered text is
        // now made to agree, because the store derives the input kind from that text again.
        if (position_of(s.input, kInputs) == 0) s.input = "Probability";
        std::vector<float> values(prb.size());
        std::vector<std::int32_t> counts(prb.size());
        for (std::size_t i = 0; i < prb.size(); ++i) {
            // Probabilities are turned back into what the user entered. Word 3 holds the total of
            // the occurrences, so a probability of 0.25 with a total of 200 gives 50; nearest()
            // removes the rounding of single precision. For percentages 0.25 becomes 25.
            counts[i] = nearest(static_cast<double>(prb[i]) * word(par, 3));
            values[i] = input == 3 ? prb[i] * 100.0f : prb[i];
        }
        std::int32_t nout = 0;
        // Occurrences go out as integers and the other two inputs as reals, matching the way the
        // store reads the value column back.
        auto put_value_column = [&](std::string_view key) {
            if (input == 2) XSPIVC(key, counts, n, nout, status);
            else XSPRVC(key, values, n, nout, status);
        };
        if (kind == 4) {
            const auto& c = all_parameter_columns(input);
            std::array<std::vector<float>, 4> shape;
            for (const auto& spc : read_names(h, kSpc, rec, 8, n)) {
                FunctionData f;
                // A shape function that cannot be read still adds four zeros, so the shape values
                // stay lined up with their cells. Parameter 0 is skipped because the store puts a
                // running number there and the four shape values after it.
                const bool ok = get_function(spc, f, 5);
                f.parameters.resize(5, 0.0f);
                for (std::size_t j = 0; j < 4; ++j) shape[j].push_back(ok ? f.parameters[j + 1] : 0.0f);
            }
            // With fewer shape names than cells the missing values become 0, so that each column
            // holds the n values announced to the dialog.
            for (auto& v : shape) v.resize(prb.size(), 0.0f);
            XSPRVC(c[0], hs, n, nout, status);
            if (status == 0) XSPRVC(c[1], tz, n, nout, status);
            for (std::size_t j = 0; j < 4; ++j)
                if (status == 0) XSPRVC(c[j + 2], shape[j], n, nout, status);
            if (status == 0) put_value_column(c[6]);
        } else {
            const Columns& c = columns(kind, input);
            XSPRVC(c.hs, hs, n, nout, status);
            if (status == 0) XSPRVC(c.period, tz, n, nout, status);
            if (status == 0) put_value_column(c.value);
        }
        states.keep(kStateOfInput[input - 1], {4, 5, 7});
    } else {
        s.nordenstroem.record = rec;
        // Word 4 holds the row count as a real. It is rounded and limited to 20 so that a bad
        // count cannot lead the loop past the rows that a model can hold.
        const std::int32_t rows = std::clamp(nearest(word(par, 4)), 0, kMaxRows);
        std::array<std::vector<float>, 5> columns_of_rows;
        // Row r starts at word 5*r + 11: row 1 takes words 16 to 20 and row 2 words 21 to 25. The
        // store uses 5*r + 10 because it indexes the same array from 0.
        for (std::int32_t r = 1; r <= rows; ++r)
            for (std::size_t j = 0; j < 5; ++j)
                columns_of_rows[j].push_back(word(par, static_cast<std::size_t>(5 * r + 11) + j));
        std::int32_t nout = 0;
        for (std::size_t j = 0; j < 5; ++j)
            if (status == 0) XSPRVC(kRowColumns[j], columns_of_rows[j], rows, nout, status);
        if (status == 0) XSPINT("NTz", nearest(word(par, 6)), status);
        if (status == 0) XSPALT("TzDis", nearest(word(par, 7)) == 1 ? "Log Normal" : "Normal", status);
        if (status == 0) XSPINT("NSD", nearest(word(par, 8)), status);
        const std::pair<std::string_view, std::size_t> reals[] = {{"AT", 13}, {"BT", 14}, {"Cond", 15}};
        for (const auto& [k, w] : reals)
            if (status == 0) XSPREA(k, word(par, w), status);
        if (status == 0) XSPINT("NHs", nearest(word(par, 5)), status);
        const std::pair<std::string_view, std::size_t> more[] = {{"MaxHs", 9}, {"AH", 10}, {"BH", 11}, {"Steep", 12}};
        for (const auto& [k, w] : more)
            if (status == 0) XSPREA(k, word(par, w), status);
    }
    if (status != 0) return void(status = 1);
    // The application states are sent last, once the dialog values have been put without error, so
    // a failed load does not switch them.
    status = states.apply() != 0 ? 1 : 0;
}

// ---- the default shape functions --------------------------------------------------------------

// The ISSC shape that an ISSC diagram's cells name is made as well, so that every
// cell names a function that exists.
void default_shapes(bool issc = false) {
    // A function that already exists is left as it is, so parameters given to it earlier survive.
    // Only a missing one is made, with four zero parameters.
    const std::pair<std::string_view, std::string_view> shapes[] = {
        {"PDPM1", "WAV-SHA-PM"}, {"PDTS", "WAV-SHA-TORS"}, {"PDIS", "WAV-SHA-ISSC"}};
    for (const auto& [name, type] : shapes) {
        if (name == "PDIS" && !issc) continue;
        if (function_exists(name)) continue;
        FunctionData f;
        f.name = padded(name, 8);
        f.type = padded(type, 16);
        f.parameters.assign(4, 0.0f);
        (void)put_function(f);
    }
}

void notify_new(const std::string& name) {
    std::string n = padded(name, 8);
    std::int32_t value = 0;
    GETVRI("WSSNEW", n, value);
}

// Gives a new WST record with room for the stated number of parameter words. An error status and
// an invalid record number both come back as JNOADR, so callers need just the one test for a
// number not above 0.
std::int32_t new_record(std::int32_t words) {
    auto& h = wst();
    const std::int32_t sizes[1] = {words}, fields[1] = {h.field(kPar)};
    std::int32_t rec = JNOADR, ierr = 0;
    DEVREC(h.table(), 1, sizes, fields, rec, ierr);
    return ierr == 0 && rec > 0 ? rec : JNOADR;
}

// ---- the bounds of the values --------------------------------------------------------------------

// What a value may be: greater than 0, from 0 to 1, not below 0, from 0 to 100.
enum class Bound { kPositive, kFraction, kCount, kPercent };

bool within(float v, Bound b) {
    switch (b) {
        // Infinity would pass a plain comparison with 0, so the bounds without an upper limit also
        // ask for a finite value. The two closed ranges need no such test, since infinity lies
        // outside and a comparison with NaN is false.
        case Bound::kPositive: return std::isfinite(v) && v > 0.0f;
        case Bound::kFraction: return v >= 0.0f && v <= 1.0f;
        case Bound::kCount: return std::isfinite(v) && v >= 0.0f;
        case Bound::kPercent: return v >= 0.0f && v <= 100.0f;
    }
    return false;
}

std::string_view bound_text(Bound b) {
    switch (b) {
        case Bound::kPositive: return "must be greater than 0";
        case Bound::kFraction: return "must be from 0 to 1";
        case Bound::kCount: return "must not be below 0";
        case Bound::kPercent: return "must be from 0 to 100";
    }
    return "";
}

// One column of values with its label and bound.
struct BoundColumn {
    std::string_view label;
    Bound bound;
    const std::vector<float>* values;
};

// The first value outside its bound refuses the whole input: "<Item> <k> of <name>:
// <label> <value> <bound>.", then "The <what> <name> is not stored" (severity 2). A dialog's
// bounds refuse such values as they are typed; a menu file or a journal may bring them
// all the same. False when a value was refused.
bool values_within(std::string_view item, std::string_view what, const std::string& name,
                   const std::vector<BoundColumn>& columns, std::int32_t count) {
    // Goes cell by cell and, within a cell, column by column, so the message names the first bad
    // cell even when an earlier column has a bad value further down. Each column must hold at
    // least count values.
    for (std::int32_t i = 0; i < count; ++i) {
        for (const BoundColumn& c : columns) {
            const float v = (*c.values)[static_cast<std::size_t>(i)];
            if (within(v, c.bound)) continue;
            // Occurrences were entered as integers and are shown as such, -3 rather than a real. A
            // value that is not finite cannot be converted to an integer and goes through the real
            // formatting instead.
            const std::string value = c.bound == Bound::kCount && std::isfinite(v)
                                          ? std::to_string(static_cast<std::int64_t>(v))
                                          : services::real_as_text(v);
            MSGPUT(std::string(item) + " " + std::to_string(i + 1) + " of " + trimmed(name) + ": " +
                   std::string(c.label) + " " + value + " " + std::string(bound_text(c.bound)) + ".");
            MSGPUT("The " + std::string(what) + " " + trimmed(name) + " is not stored");
            MSGUSE(2);
            return false;
        }
    }
    return true;
}

// The cells of a diagram: Hs and the period (every all-parameter value before the
// last) greater than 0; the value a probability, an occurrence or a percentage.
bool cells_within(std::int32_t kind, std::int32_t input, const std::string& name,
                  const std::vector<std::vector<float>>& cols, std::int32_t n) {
    static constexpr std::string_view kValueLabels[3] = {"probability", "occurrence", "percentage"};
    static constexpr Bound kValueBounds[3] = {Bound::kFraction, Bound::kCount, Bound::kPercent};
    const auto in = static_cast<std::size_t>(std::clamp(input, 1, 3) - 1);
    std::vector<BoundColumn> bounds;
    if (kind == 4) {
        static constexpr std::string_view kLabels[6] = {"Hs swell", "Tp swell", "shape swell",
                                                        "Hs wind",  "Tp wind",  "shape wind"};
        for (std::size_t j = 0; j < 6; ++j) bounds.push_back({kLabels[j], Bound::kPositive, &cols[j]});
    } else {
        bounds.push_back({"Hs", Bound::kPositive, &cols[0]});
        // The period of a cell means something different for each kind, so the label follows the
        // kind: T1 for ISSC, Tp for Hs-Tp and Tz for the plain scatter diagram.
        bounds.push_back({kind == 2 ? "T1" : kind == 5 ? "Tp" : "Tz", Bound::kPositive, &cols[1]});
    }
    bounds.push_back({kValueLabels[in], kValueBounds[in], &cols.back()});
    return values_within("Cell", "scatter diagram", name, bounds, n);
}

// Every cell gives a spectrum that single precision holds, with the shape the store
// gives it: Pierson-Moskowitz, ISSC or Torsethaugen by the kind, the Ochi-Hubble shape
// of its own values in an all-parameter diagram. Otherwise the refusal names the
// first cell that does not; false when refused.
bool spectra_sound(std::int32_t kind, const std::string& name, const std::vector<std::vector<float>>& cols,
                   std::int32_t n) {
    // An all-parameter diagram gets one shape per cell, while the other kinds get a single shape
    // that serves all cells.
    std::vector<environment::SpectrumShape> shapes;
    if (kind == 4) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
            shapes.push_back({"WAV-SHA-OCHIHUBB", {0.0f, cols[2][i], cols[3][i], cols[4][i], cols[5][i]}, ""});
    } else if (kind == 5) {
        // default_shapes does not overwrite an existing PDTS, so the cells will use its stored
        // parameters and the check must use them too. If it does not exist yet, the check takes
        // the type without parameters.
        shapes.push_back(function_exists("PDTS") ? stored_shape("PDTS")
                                                 : environment::SpectrumShape{"WAV-SHA-TORS", {}, ""});
    } else {
        shapes.push_back({kind == 2 ? "WAV-SHA-ISSC" : "WAV-SHA-PM", {}, ""});
    }
    const auto unsound = first_unsound_cell(cols[0], cols[1], shapes, period_label(kKindTypes[static_cast<std::size_t>(kind - 1)]), false);
    if (!unsound) return true;
    // With one shape for all cells the index is held at 0; with one per cell, cell 7 takes
    // shapes[6].
    MSGPUT("Cell " + std::to_string(unsound->cell) + " of " + trimmed(name) + ": with the " +
           environment::shape_description(shapes[std::min<std::size_t>(unsound->cell - 1, shapes.size() - 1)]) +
           " shape");
    for (const std::string& line : unsound->lines) MSGPUT(line);
    MSGPUT("The scatter diagram " + trimmed(name) + " is not stored");
    MSGUSE(2);
    return false;
}

// The Tz relation Tz = AT Tv^BT of a Nordenstroem model gives every visual period Tv
// a period that single precision holds as a normal positive number: AT greater than
// 0, BT finite, and each product within range. Otherwise every Tz level of the
// model is 0 or not a number; the refusal names both coefficients. False when refused.
bool tz_relation_within(const std::string& name, float at, float bt, const std::vector<float>& tv,
                        std::int32_t rows) {
    std::string why;
    if (!(std::isfinite(at) && at > 0.0f && std::isfinite(bt))) {
        why = "AT must be greater than 0 and BT a finite number.";
    } else {
        for (std::int32_t i = 0; i < rows && why.empty(); ++i) {
            const double v = tv[static_cast<std::size_t>(i)];
            // The product is formed in double precision so that a result too large or too small
            // for single precision can be seen and compared with the limits. The negated test also
            // catches NaN, for which both comparisons are false.
            const double tz = static_cast<double>(at) * std::pow(v, static_cast<double>(bt));
            if (!(tz >= std::numeric_limits<float>::min() && tz <= std::numeric_limits<float>::max()))
                why = "Tz = AT Tv^BT is beyond single precision at Tv " + services::real_as_text(tv[i]) + ".";
        }
    }
    if (why.empty()) return true;
    MSGPUT("Tz relation of " + trimmed(name) + ": AT " + services::real_as_text(at) + " and BT " +
           services::real_as_text(bt) + ";");
    MSGPUT(why);
    MSGPUT("The Nordenstrom model " + trimmed(name) + " is not stored");
    MSGUSE(2);
    return false;
}

// ---- store ------------------------------------------------------------------------------------

void store_nordenstroem(bool create, std::int32_t found, const std::string& name, const std::string& text,
                        std::int32_t& status) {
    auto& h = wst();
    std::vector<float> par(kNordenstroemWords, 0.0f);
    // The array has the word numbers of the load minus one: par[3] is word 4, the row count.
    // get_int and get_real below take the 1-based word number, so the numbers there can be
    // compared directly with those in change_load.
    par[0] = par[1] = par[2] = 1.0f;
    std::array<std::vector<float>, 5> rows;
    std::int32_t n = 0;
    for (std::size_t j = 0; j < 5; ++j) {
        rows[j].assign(kMaxRows, 0.0f);
        XSGRVC(kRowColumns[j], rows[j], kMaxRows, n, status);
        if (status != 0) return void(status = 1);
    }
    n = std::clamp(n, 0, kMaxRows);
    // Rows are checked before anything is written, and only Tv and its probability have a bound
    // here. The Tz relation is checked later, once its coefficients have been read, but still
    // before a record is made.
    if (!values_within("Weather data row", "Nordenstrom model", name,
                       {{"Tv", Bound::kPositive, &rows[0]}, {"probability of Tv", Bound::kFraction, &rows[1]}}, n))
        return void(status = 1);
    par[3] = static_cast<float>(n);
    for (std::int32_t r = 1; r <= n; ++r)
        for (std::size_t j = 0; j < 5; ++j)
            par[static_cast<std::size_t>(5 * r + 10) + j] = rows[j][static_cast<std::size_t>(r - 1)];
    // The two helpers do nothing but store 0 once a call has failed, so the long sequence needs a
    // single status test at its end, before the array is used.
    auto get_int = [&](std::string_view key, std::size_t w) {
        std::int32_t v = 0;
        if (status == 0) XSGINT(key, v, status);
        par[w - 1] = static_cast<float>(v);
    };
    auto get_real = [&](std::string_view key, std::size_t w) {
        float v = 0.0f;
        if (status == 0) XSGREA(key, v, status);
        par[w - 1] = v;
    };
    get_int("NTz", 6);
    if (status == 0) {
        const std::int32_t d = position_of(get_alternative("TzDis", 20, status), {"Normal", "Log Normal"});
        // The distribution is stored as 0 for "Normal" and 1 for "Log Normal", the value the load
        // tests for.
        par[6] = static_cast<float>(d - 1);
    }
    get_int("NSD", 8);
    get_real("AT", 13);
    get_real("BT", 14);
    get_real("Cond", 15);
    get_int("NHs", 5);
    get_real("MaxHs", 9);
    get_real("AH", 10);
    get_real("BH", 11);
    get_real("Steep", 12);
    if (status != 0) return void(status = 1);
    if (!tz_relation_within(name, par[12], par[13], rows[0], n)) return void(status = 1);
    // A Change writes over the record found by name, since the parameter array has the same length
    // for every model and no new record is needed.
    const std::int32_t rec = create ? new_record(kNordenstroemWords) : found;
    if (rec <= 0) return void(status = 1);
    std::string spr = "NONE";
    // The spreading assigned to the model is not part of the dialog, so a Change reads it from the
    // record before writing and puts it back. A new model, or one without a spreading name, gets
    // "NONE".
    if (!create) {
        const auto old = read_names(h, kSpr, state().nordenstroem.record > 0 ? state().nordenstroem.record : rec, 8, 1);
        if (!old.empty()) spr = old.front();
    }
    write_text(h, kNam, rec, name, 8);
    write_text(h, kTxt, rec, text, 72);
    write_text(h, kTyp, rec, "NORDENSTROM", 17);
    std::int32_t nval = kNordenstroemWords;
    RQXRA1(JPUT, h.table(), rec, h.field(kPar), par, kNordenstroemWords, nval);
    write_names(h, kSpc, rec, {padded("PDPM1", 8)}, 8);
    write_names(h, kSpr, rec, {padded(spr, 8)}, 8);
    state().nordenstroem.record = rec;
    if (create) notify_new(name);
    // The record names PDPM1 as its spectrum shape, and this makes that function if it does not
    // exist yet.
    default_shapes();
}

void store(bool create, std::int32_t& status) {
    auto& h = wst();
    auto& s = state();
    const std::string name = get_text("Name", 8, status);
    if (status != 0) return void(status = 1);
    if (standard_diagram(name)) return void(status = 1);
    const std::int32_t found = find_by_name(h, kNam, name, 8);
    // Creating needs a name not yet used and changing needs one that exists. Either mismatch ends
    // here with status 1 before anything is written.
    if ((create && found > 0) || (!create && found <= 0)) return void(status = 1);
    const std::string text = get_text("Descr", 72, status);
    if (status != 0) return void(status = 1);
    const std::int32_t kind = position_of(get_alternative("Type", 72, status), kKindLabels);
    if (status != 0 || kind == 0) return void(status = 1);
    if (kind == 3) return store_nordenstroem(create, found, name, text, status);

    // The input kind and, for an all-parameter diagram, its spectrum.
    std::int32_t input = 1;
    std::string input_label;
    if (create) {
        // The dialog has a separate input question for each kind. The third entry is empty because
        // kind 3 has already left through store_nordenstroem.
        static const std::string_view keys[] = {"Input", "IInput", "", "InpSpc", "InpTp"};
        input = position_of(get_alternative(keys[kind - 1], 20, status), kInputs);
        if (status != 0 || input == 0) return void(status = 1);
        input_label = std::string(kInputs[static_cast<std::size_t>(input - 1)]);
    } else {
        // A Change does not ask for the input kind: it is the one the load found, which also
        // decided which columns were filled. Reading other columns here would miss the user's
        // values.
        input = input_kind(s.input);
        input_label = std::string(kInputs[static_cast<std::size_t>(input - 1)]);
    }
    std::string spectrum;
    if (kind == 4) {
        spectrum = trimmed(get_alternative("SpcTyp", 20, status));
        if (status != 0 || spectrum != "Ochi Hubble") return void(status = 1);
    }

    // The cells.
    std::vector<std::vector<float>> cols;
    std::vector<std::string_view> keys;
    if (kind == 4) {
        for (const auto k : all_parameter_columns(input)) keys.push_back(k);
    } else {
        const Columns& c = columns(kind, input);
        keys = {c.hs, c.period, c.value};
    }
    std::int32_t n = 0;
    for (std::size_t j = 0; j < keys.size(); ++j) {
        // The buffer starts at zero, so a column with fewer entries than the value column leaves
        // zeros. For Hs, the period and the shape values cells_within refuses these, because they
        // must be greater than 0.
        std::vector<float> v(kMaxCells, 0.0f);
        if (j + 1 == keys.size() && input == 2) {
            std::vector<std::int32_t> iv(kMaxCells, 0);
            // Occurrences are read as integers and then converted, so that the later checks and
            // sums can treat every column as reals.
            XSGIVC(keys[j], iv, kMaxCells, n, status);
            for (std::size_t i = 0; i < iv.size(); ++i) v[i] = static_cast<float>(iv[i]);
        } else {
            XSGRVC(keys[j], v, kMaxCells, n, status);
        }
        // The count n is overwritten by each column, so the value column, read last, decides the
        // number of cells. If that column is empty, n is 0 and the store is refused further down.
        if (status == 1) status = 0, n = 0;  // an empty matrix column holds no value
        if (status != 0) return void(status = 1);
        cols.push_back(std::move(v));
    }
    n = std::clamp(n, 0, kMaxCells);
    for (auto& c : cols) c.resize(static_cast<std::size_t>(n), 0.0f);
    // Both checks come before the first write, so a refused diagram leaves the stored record and
    // its shape functions unchanged. The bounds go first, so the spectra are computed from
    // positive Hs and periods.
    if (!cells_within(kind, input, name, cols, n) || !spectra_sound(kind, name, cols, n)) return void(status = 1);
    const std::vector<float>& value = cols.back();

    // The total and the probabilities.
    double sum = 0.0;
    // The sum is in double precision because up to 625 single-precision values are added. It is in
    // the units of the input: near 1 for probabilities, near 100 for percentages, and a count for
    // occurrences.
    for (const float v : value) sum += v;
    std::vector<float> prb(static_cast<std::size_t>(n));
    const std::string n8 = padded(name, 8);
    // Builds the message from a label, the padded name and a numeric template that MSIREA fills
    // with the total. It takes sum by reference, so it must be called after the summing.
    auto total_message = [&](std::string_view label, std::string_view field, bool percent) {
        MSGPUT(label);
        MSGADD(1, n8);
        MSGADD(1, field);
        MSIREA(static_cast<float>(sum));
        if (percent) MSGADD(0, "%");
        MSGUSE(0);
    };
    if (input == 1) {
        prb = value;
        total_message(kind == 4 ? "Total probability of all parameter scatter" : "Total probability of scatter diagram",
                      "is: $$$$$$G$$$", false);
    } else if (input == 2) {
        if (kind != 5) total_message("Total Occurence of scatter diagram", "is: $$$$$$$$$.$", false);
        // The sum is the divisor in the next step, so 0 has to stop here. A diagram without cells
        // also sums to 0, but n > 0 lets it pass on to the message about missing cells.
        if (n > 0 && !(sum > 0.0)) {
            // Occurrences that sum to nothing give no probabilities.
            MSGPUT("The occurrences of scatter diagram");
            MSGADD(1, trimmed(name));
            MSGADD(1, "sum to 0. The");
            MSGPUT("scatter diagram is not stored");
            MSGUSE(2);
            return void(status = 1);
        }
        // Occurrences 10, 30 and 60 sum to 100 and are stored as 0.1, 0.3 and 0.6. The total goes
        // into the third parameter word, which is what lets the load recover the counts.
        for (std::size_t i = 0; i < prb.size(); ++i) prb[i] = static_cast<float>(value[i] / sum);
    } else {
        for (std::size_t i = 0; i < prb.size(); ++i) prb[i] = value[i] * 0.01f;
        total_message(kind == 4 ? "Total Percentage of all parameter scatter" : "Total Percentage of scatter diagram",
                      "is: $$$$$$G$$$", true);
    }
    if (n == 0) {
        MSGPUT("No cells in the diagram specified. The");
        MSGPUT("scatter diagram is not stored");
        MSGUSE(2);
        return void(status = 1);
    }
    const std::vector<float>& hs = cols[0];
    const std::vector<float>& tz = cols[1];
    // Three words describe a diagram: the numbers of Hs and period classes, and the total in input
    // units. The load depends on the total being the third word.
    std::vector<float> par = {static_cast<float>(environment::count_classes(hs)),
                              static_cast<float>(environment::count_classes(tz)), static_cast<float>(sum)};

    // The record: reused when a Change keeps the cell count.
    Remembered& kept = s.of(kind);
    const std::int32_t old = create ? JNOADR : kept.record;
    // With 12 cells loaded, 12 cells now are written over the old record, while 15 need a new one.
    // The new one is made beside the old, which is still needed for its shape and spreading names.
    const bool same_count = !create && old > 0 && n == kept.cells;
    const std::int32_t rec = same_count ? old : new_record(3);
    if (rec <= 0) return void(status = 1);
    write_text(h, kNam, rec, name, 8);
    write_text(h, kTxt, rec, text, 72);
    write_text(h, kTyp, rec, kKindTypes[static_cast<std::size_t>(kind - 1)], 17);
    if (kind == 4) write_text(h, kAsp, rec, spectrum, 20);
    write_text(h, kInp, rec, input_label, 20);
    std::int32_t nval = 3;
    RQXRA1(JPUT, h.table(), rec, h.field(kPar), par, 3, nval);
    write_reals(h, kHsi, rec, hs);
    write_reals(h, kTzi, rec, tz);
    write_reals(h, kPrb, rec, prb);

    // Spectrum-shape names of the cells.
    std::vector<std::string> shapes(static_cast<std::size_t>(n));
    if (kind == 4) {
        // The old shape names must be read before the record is written, because with an equal
        // cell count the old and the new record are the same and write_names replaces them below.
        const auto old_shapes = old > 0 ? read_names(h, kSpc, old, 8) : std::vector<std::string>{};
        std::int32_t k = static_cast<std::int32_t>(list_names("FUN.NAM", "WAV-SHA-OCHIHUBB", 8).size());
        std::int32_t next = k;
        for (std::int32_t l = 1; l <= n; ++l) {
            const auto i = static_cast<std::size_t>(l - 1);
            FunctionData f;
            // With an equal cell count each cell keeps its function name, so the edited values go
            // to the functions the record already names instead of adding a second set.
            if (same_count && i < old_shapes.size()) {
                f.name = old_shapes[i];
            } else {
                // The next number whose name no function has yet.
                std::string candidate;
                // The count of existing functions is just a starting point, since deletions can
                // leave gaps: with PDOH1 and PDOH3 present the count is 2, PDOH3 is taken, and
                // PDOH4 is used. On a Change the old record's functions still exist here, so their
                // names are avoided too.
                do {
                    candidate = "PDOH" + std::to_string(++next);
                } while (function_exists(candidate));
                f.name = padded(candidate, 8);
            }
            f.type = padded("WAV-SHA-OCHIHUBB", 16);
            // The four shape values follow the running number in the order shape swell, Hs wind,
            // Tp wind, shape wind. The load reads parameters 1 to 4 back into the same columns,
            // and spectra_sound uses this layout as well.
            f.parameters = {static_cast<float>(k + l), cols[2][i], cols[3][i], cols[4][i], cols[5][i]};
            (void)put_function(f);
            shapes[i] = f.name;
        }
    } else {
        static const std::string_view defaults[] = {"PDPM1", "PDIS", "PDPM1", "", "PDTS"};
        std::fill(shapes.begin(), shapes.end(), padded(defaults[kind - 1], 8));
    }
    std::vector<std::string> spreading(static_cast<std::size_t>(n), padded("NONE", 8));
    if (!create && old > 0) {
        const auto old_spr = read_names(h, kSpr, old, 8);
        for (std::size_t i = 0; i < spreading.size(); ++i) {
            // With more cells than before, the old names cannot be matched to the new cells, so
            // the first old spreading is given to all of them. With the same number or fewer, each
            // cell keeps the name at its position, and any without one stays "NONE".
            if (n > kept.cells) spreading[i] = old_spr.empty() ? padded("NONE", 8) : old_spr.front();
            else if (i < old_spr.size()) spreading[i] = old_spr[i];
        }
    }
    write_names(h, kSpc, rec, shapes, 8);
    write_names(h, kSpr, rec, spreading, 8);

    // A Change with another cell count: the old record goes only now that the new one
    // is complete, so that a failure cannot lose both.
    if (!create && old > 0 && !same_count) {
        // An all-parameter record has one shape function per cell, named by no other field here,
        // so these go with the old record. The names are read from it first, since deleting the
        // record would lose them.
        if (kind == 4) {
            const auto old_shapes = read_names(h, kSpc, old, 8, kept.cells);
            std::int32_t t = 0, f = 0, kd = 0, st = 0;
            RQFNAM("FUN.NAM", t, f, kd, st);
            for (const auto& nm : old_shapes) {
                // Position and record number start afresh for each name, so a name that is not
                // found cannot delete the function found before it.
                std::int32_t pos = 0, r = JNOADR;
                if (st == 0) RQFNDC(t, f, nm, pos, r);
                if (r > 0) DEDELV(t, r);
            }
        }
        DEDELV(h.table(), old);
        MSGPUT("The number of wave statistics data for");
        MSGADD(1, trimmed(name));
        MSGADD(1, "has changed. Check assigned wave spreading.");
        MSGUSE(0);
    }
    kept.record = rec;
    // Keeps the input kind for a further Change store in the same dialog, which takes it from here
    // and not from the dialog.
    s.input = input_label;
    notify_new(name);
    default_shapes(kind == 2);
}

}  // namespace

void QVCWST(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    // The lists are built anew for each call, so states moved by an earlier load do not affect
    // this one.
    AppStates states;
    if (!ready(wst())) return void(STATUS = 1);
    const std::string_view a = ACTION;
    if (a == "Cre+WSt+Upd") return create_reset(STATUS);
    if (a == "Cha+WSt+Upd") return;
    if (a == "Cha+WSt+Nam+Upd") return change_load(states, STATUS);
    // This action must be tested before the general store test below: it also contains "Cre+WSt"
    // and "Acc", and would otherwise store the diagram as soon as its name was accepted.
    if (a == "Cre+WSt+Nam+Acc") {
        const std::string name = get_text("Name", 8, STATUS);
        if (STATUS != 0) return void(STATUS = 1);
        // A name that is not in use is what a Create needs, so it returns with status 0. An
        // existing one is refused at once, before the user fills in the rest.
        if (find_by_name(wst(), kNam, name, 8) <= 0) return;
        MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
        MSITXT(trimmed(name));
        MSGUSE(2);
        new_try();
        return void(STATUS = 1);
    }
    if (a == "Cha+WSt+Nam+Fil") {
        STATUS = put_names("Name", list_names("WST.NAM", " ", 8)) != 0 ? 1 : 0;
        return;
    }
    const bool cre = a.find("Cre+WSt") != std::string_view::npos, cha = a.find("Cha+WSt") != std::string_view::npos;
    // Any other accept action of the two dialogs leads to the store, whatever stands between the
    // parts. An action that matches nothing is reported as an illegal callback.
    if ((cre || cha) && a.find("Acc") != std::string_view::npos) return store(a.substr(0, 3) == "Cre", STATUS);
    illegal_callback("QVCWST", a, STATUS);
}

namespace envcmd {
// The state and the field handles are static and last as long as the program, so record numbers
// from an earlier load would otherwise stay in use. The handles are cleared together with them,
// and QVCWST calls ready() on them at its next entry.
void reset_wave_statistics_handler() {
    state() = WaveStatisticsState{};
    wst().reset();
}
}  // namespace envcmd
