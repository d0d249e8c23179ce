// fatigue/displays/result_display.cpp
//
// TVDRES: one USE record of the fatigue result display. The maximum usage factor is
// the record's own; the other parameters come from the per-check-point table that
// the run engine's TVUSFP forms, fed with the run's stored point results when the
// run saved them, and otherwise with the record's own check point (the worst one of
// the element, as the results print shows it).
#include "fatigue/displays/result_display.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "drawing/graph_store.hpp"
#include "fatigue/displays/hotspot_drawing.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "fatigue/engine/usage_factors.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/run_state.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/schema/field_handles.hpp"

namespace fatigue_displays {
namespace {

using engine::fields::get_int;
using engine::fields::get_ints;
using engine::fields::get_real;
using engine::fields::get_reals;
using engine::fields::get_text;

// What the display keeps between the calls of one display, and the one-time note.
struct ResultDisplayState {
    std::int32_t fetched_run = 0;   // RUN record whose state and environment were fetched
    std::int32_t fetch_status = 0;  // the status of that fetch
    bool type_noted = false;        // the note on element types without a display was given
};

// Built at the first call and shared by every later one, so it outlives a single display until one
// of the two reset functions is called.
ResultDisplayState& display_state() {
    static ResultDisplayState s;
    return s;
}

// Node of check point w (from 1) by element type.
struct NodeTable {
    std::int32_t type;
    std::array<std::int32_t, 8> nodes;
    std::int32_t count;
};
// Entry w - 1 holds the node of check point w, and the zeros after count are padding. Several
// types repeat their nodes: for type 24, points 1 and 5 both lie at node 1, so two points can
// compete for one label slot.
constexpr std::array<NodeTable, 10> kNodeTables = {{
    {20, {1, 3, 7, 5, 13, 15, 19, 17}, 8},
    {21, {3, 4, 2, 1, 7, 8, 6, 5}, 8},
    {24, {1, 2, 4, 3, 1, 2, 4, 3}, 8},
    {25, {1, 2, 3, 1, 2, 3, 0, 0}, 6},
    {26, {1, 2, 3, 1, 2, 3, 0, 0}, 6},
    {28, {1, 3, 7, 5, 1, 3, 7, 5}, 8},
    {30, {1, 3, 5, 10, 12, 14, 0, 0}, 6},
    {31, {1, 3, 5, 10, 0, 0, 0, 0}, 4},
    {32, {1, 2, 3, 4, 5, 6, 0, 0}, 6},
    {33, {1, 2, 3, 4, 0, 0, 0, 0}, 4},
}};

// Returns null for a type outside the table; node_slot accepts that and answers -1.
const NodeTable* node_table(std::int32_t type) {
    for (const NodeTable& t : kNodeTables)
        if (t.type == type) return &t;
    return nullptr;
}

// The slot (0 the centre, k node k) of check point w, -1 when the table has none.
std::int32_t node_slot(const NodeTable* table, std::int32_t w) {
    if (table == nullptr || w < 1 || w > table->count) return -1;
    return table->nodes[static_cast<std::size_t>(w - 1)];
}

// Only the first five characters are compared, so "BETWEEN" matches "BETWE". A value equal to a
// limit stays visible. An unrecognised range hides nothing here, whereas inside_range treats it as
// a range between two limits.
bool hidden_by_range(const ResultChoice& c, float v) {
    const std::string_view r = std::string_view(c.range).substr(0, 5);
    if (r == "ABOVE") return v < c.lower;
    if (r == "BELOW") return v > c.lower;
    if (r == "BETWE") return v < c.lower || v > c.upper;
    return false;
}

// The text is sized to the full width before REATXT writes into it, and the unused blanks are cut
// off afterwards.
std::string edited(float v, std::string_view format, std::int32_t digits, std::int32_t width) {
    std::string text(static_cast<std::size_t>(width), ' ');
    std::int32_t length = 0;
    REATXT(v, "Left", format, digits, text, width, length);
    return std::string(services::trim_trailing(text));
}

// Writes V into slot K, shown, and hides it again when the range rejects it.
void write_slot(LabelSlots& slots, std::size_t k, float v, float u, const ResultChoice& c) {
    slots.text[k] = value_label(v);
    slots.shown[k] = true;
    slots.value[k] = v;
    slots.usage[k] = u;
    // The value and usage factor stay in a hidden slot, but shown is false. TVDRES therefore sees
    // the slot as free, and a later check point at the same node can take it whatever its usage
    // factor.
    if (hidden_by_range(c, v)) {
        slots.text[k].clear();
        slots.shown[k] = false;
    }
}

// The fields of a USE record.
struct UseRecord {
    std::string fcp, member;
    std::int32_t pos = 1, hot = 0, srf = 0;
    std::int32_t readout = 1;  // hot spots: the read-out point of the record (1 H, 2 I, 3 J)
    float usage = 0.0f, cycles = 0.0f;
    std::array<float, 3> weibull{}, k{};
    std::array<float, 10> thickness{};
};

UseRecord read_use(std::int32_t rec) {
    // h.field(n) follows the order of the names in this list, so a new name belongs at the end
    // unless the indices below are changed too.
    static storage::FieldHandles h{"USE.FCP", "USE.MEM", "USE.POS", "USE.HOT", "USE.REA", "USE.SRF",
                                   "USE.SCF", "USE.CYC", "USE.WBU", "USE.THC", "USE.HTP"};
    h.ensure();
    const std::int32_t t = h.table();
    UseRecord u;
    u.fcp = get_text(t, rec, h.field(0), 15);
    u.member = get_text(t, rec, h.field(1), 8);
    u.pos = get_int(t, rec, h.field(2));
    u.hot = get_int(t, rec, h.field(3));
    u.usage = get_real(t, rec, h.field(4));
    u.srf = get_int(t, rec, h.field(5));
    const std::vector<float> scf = get_reals(t, rec, h.field(6), 3);
    std::copy_n(scf.begin(), 3, u.k.begin());
    u.cycles = get_real(t, rec, h.field(7));
    const std::vector<float> wbu = get_reals(t, rec, h.field(8), 3);
    std::copy_n(wbu.begin(), 3, u.weibull.begin());
    const std::vector<float> thc = get_reals(t, rec, h.field(9), 10);
    std::copy_n(thc.begin(), 10, u.thickness.begin());
    // A hot spot's records are told apart by their read-out point (point kind x 10000
    // + hot spot number); every one of them has the position 1.
    const std::int32_t htp = get_int(t, rec, h.field(10));
    // The integer division leaves the point kind: 20005 gives 2. Values below 10000 carry no kind,
    // and the position is used instead.
    u.readout = htp >= 10000 ? htp / 10000 : u.pos;
    return u;
}

// Fetches the run's state and wave environment once per display (the stored point
// results are read in it). Status 0 or the failing routine's.
std::int32_t fetch_run(std::int32_t runrec) {
    ResultDisplayState& d = display_state();
    if (d.fetched_run == runrec) return d.fetch_status;
    // The record is marked as fetched before the outcome is known, so a failed fetch is remembered
    // as well: later calls for the same run return the same status without trying again.
    d.fetched_run = runrec;
    static storage::FieldHandles h{"RUN.NAM"};
    h.ensure();
    // The texts and numbers returned through these locals are not used here; the call is made for
    // the run state it fetches, and only its status is kept.
    std::string name = get_text(h.table(), runrec, h.field(0), 8), text(72, ' '), chkpnt(15, ' '), fatchk(20, ' ');
    std::string chktyp(16, ' '), lsname(16, ' '), method(20, ' '), spectra(80, ' '), crs(72, ' ');
    float thresh = 0.0f, life = 0.0f, dfc = 0.0f;
    std::int32_t st = 0;
    TVRUNR("GET", name, text, chkpnt, fatchk, chktyp, lsname, thresh, method, spectra, life, crs, dfc, st);
    if (st == 0) {
        std::int32_t enverr = 0;
        TVGENV("GET", 0, enverr, st);
    }
    d.fetch_status = st;
    return st;
}

}  // namespace

std::string value_label(float v) {
    // The first range excludes its lower limit and the next two include theirs: exactly 1 takes
    // the compact form, exactly 10 takes "(F4.1)" and exactly 1000 is compact again. Zero and
    // negative values are compact too.
    if (v > 1.0f && v < 10.0f) return edited(v, "(F4.2)", 0, 4);
    if (v >= 10.0f && v < 100.0f) return edited(v, "(F4.1)", 0, 4);
    if (v >= 100.0f && v < 1000.0f) return edited(v, "(F4.0)", 0, 4);
    return edited(v, "Pretty", 2, 16);
}

// BELOW compares with lower, not upper; upper counts only for the range between two limits, which
// is also what any unrecognised text gets.
bool inside_range(const ResultChoice& c, float v) {
    const std::string_view r = std::string_view(c.range).substr(0, 5);
    if (r == "ABOVE") return v >= c.lower;
    if (r == "BELOW") return v <= c.lower;
    return v >= c.lower && v <= c.upper;
}

std::string_view result_colour(const ResultChoice& c, bool failed, float v) {
    // Failure is tested first, so a failed element is red even when its value lies outside the
    // range.
    if (failed) return "RED";
    return inside_range(c, v) ? "YELLOW" : "GREEN";
}

// Must run before the first TVDRES of a display, or a run fetched earlier under the same record
// number would not be fetched again. The type_noted flag is left alone, so the note on element
// types is not repeated in the next display.
void begin_result_display() {
    display_state().fetched_run = 0;
    display_state().fetch_status = 0;
}

void reset_result_display() { display_state() = ResultDisplayState{}; }

}  // namespace fatigue_displays

using namespace fatigue_displays;

// Both branches on value_code fill the same label slots: code 0 from the record's stored usage
// factor, higher codes from rows that TVUSFP computes. The higher codes also replace
// element_value, which the colour is chosen from. The returns before the drawing part leave the
// record undrawn. The call changes the shared run state, which TVPCCR puts back after its walk.
void TVDRES(std::int32_t COUNTER, std::int32_t USEREC, std::int32_t RUNREC, const ResultChoice& CHOICE,
            std::int32_t& STATUS) {
    (void)COUNTER;
    STATUS = 0;
    LabelSlots slots;
    const UseRecord use = read_use(USEREC);
    const bool hotspot_run = services::trim_trailing(use.fcp) == "HOTSPOTS";

    static storage::FieldHandles mem{"MEM.NAM", "MEM.TYP", "MEM.CON"};
    mem.ensure();
    std::int32_t at = 0, member = storage::JNOADR;
    RQFNDC(mem.table(), mem.field(0), use.member, at, member);
    // Type 0 stands for an element that was not found; it has no node table.
    const std::int32_t type = member > 0 ? get_int(mem.table(), member, mem.field(1)) : 0;

    static storage::FieldHandles run{"RUN.NAM", "RUN.COD", "RUN.DFL", "RUN.FCS", "RUN.LRS", "RUN.IRZ"};
    run.ensure();
    const float design_life = get_real(run.table(), RUNREC, run.field(2));
    const std::string side = get_text(run.table(), RUNREC, run.field(3), 8);

    // The run state: the displayed run and point.
    fatigue::RunStateCommon& s = fatigue::run_state();
    // Set before fetch_run and the reading of stored results, which work in this state. NPOS and
    // RDOKND change only for a hot spot run.
    s.CURREC = RUNREC;
    s.hotspot_check = hotspot_run;
    s.NPOS = hotspot_run ? 1 : s.NPOS;
    if (hotspot_run) s.RDOKND = use.readout;

    // Hot spots are drawn once, from the record of the hot spot point itself.
    if (hotspot_run && use.readout > 1) return;

    std::int32_t kind = 0, total = 0, count = 0;
    std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
    // On return, indices[k] is the position number of check point k + 1; the searches below use it
    // to turn the record's position into a check point number. For hot spots count stays 0 and
    // those searches are skipped.
    if (!hotspot_run) TVCheckPointLayout(use.fcp, type, kind, side, total, count, indices);
    const NodeTable* table = node_table(type);
    float element_value = use.usage;

    if (CHOICE.value_code > 0) {
        const std::string code = get_text(run.table(), RUNREC, run.field(1), 20);
        // The columns of the point table are shown only for runs with this code. The status -1
        // makes TVPCCR end its walk, so the message comes once and not for every record.
        if (services::trim_trailing(code) != "STOCHASTIC") {
            MSGPUT("Cannot perform display of fatigue results");
            MSGADD(1, "since fatigue check type has been set to");
            MSGADD(1, code);
            MSGUSE(2);
            STATUS = -1;
            return;
        }
        // A type without a node table is no failure: the element is left undrawn, STATUS stays 0
        // and the walk continues with the next record.
        if (!hotspot_run && table == nullptr) {
            if (!display_state().type_noted) {
                display_state().type_noted = true;
                std::int32_t nst = 0;
                const std::vector<std::int32_t> con = get_ints(mem.table(), member, mem.field(2), 1);
                MSGPUT("Element type is not available for");
                MSGADD(1, "display in TARVIK.");
                MSGPUT("         Element number:$$$$$$   Element type: $$$");
                MSIINT(fatigue::external_element_number(con.empty() ? 0 : con[0], nst));
                MSIINT(type);
                MSGUSE(0);
            }
            return;
        }
        if (const std::int32_t st = fetch_run(RUNREC); st != 0) {
            STATUS = st;
            return;
        }
        // The check points: all of the element from the stored results when the run
        // saved them, else the record's own.
        std::int32_t n = hotspot_run ? 1 : std::max(count, 1);
        std::int32_t type_class = 0, tst = 0;
        DDTYPI(type, type_class, tst);
        const std::string fcp(services::trim_trailing(use.fcp));
        // For these two layouts only the first half of the check points is used: a count of 8
        // gives 4. The lower limit of 1 keeps at least one point.
        if (!hotspot_run && type_class == 2 && (fcp == "MID-PLAN" || fcp == "MEMBRANE")) n = std::max(n / 2, 1);
        const std::vector<std::int32_t> lrs = get_ints(run.table(), RUNREC, run.field(4), 10);
        // The tenth entry of RUN.LRS tells whether point results were stored, with 1 meaning they
        // were not. A shorter list counts as not stored.
        const bool saved = lrs.size() >= 10 && lrs[9] != 1;
        std::vector<float> damage, cycles, weibull;
        std::vector<std::int32_t> points;  // the check point (from 1) of each row
        if (saved) {
            engine::StoredPoint stored;
            std::int32_t nst = 0;
            const std::vector<std::int32_t> con = get_ints(mem.table(), member, mem.field(2), 1);
            // The key has two forms: a hot spot is found by its number with a fixed 1, an element
            // by its member record with its external number.
            const engine::ResultsKey key =
                hotspot_run ? engine::ResultsKey{RUNREC, use.hot, 1}
                            : engine::ResultsKey{RUNREC, member,
                                                 fatigue::external_element_number(con.empty() ? 0 : con[0], nst)};
            if (engine::TVDSPD_GET(key, stored) == 0) {
                // Taking the smaller count keeps the loop inside the stored positions and leaves
                // out those beyond the n wanted here.
                const std::size_t np = std::min<std::size_t>(stored.positions.size(), static_cast<std::size_t>(n));
                for (std::size_t p = 0; p < np; ++p) {
                    const engine::PositionResults& x = stored.positions[p];
                    damage.push_back(x.damage);
                    cycles.push_back(x.cycles);
                    weibull.insert(weibull.end(), {x.weibull[0], x.weibull[1], x.weibull[2]});
                    points.push_back(static_cast<std::int32_t>(p + 1));
                }
            }
        }
        // Reached when nothing was stored, when the read failed or when it held no positions. The
        // record then supplies a single row. If its position is 7 and indices[2] is 7, the check
        // point is 3; a position not found in the layout is used as it stands.
        if (points.empty()) {
            std::int32_t q = use.pos;
            if (!hotspot_run)
                for (std::int32_t k = 0; k < count && k < fatigue::kLayoutIndices; ++k)
                    if (indices[static_cast<std::size_t>(k)] == use.pos) q = k + 1;
            damage.push_back(use.usage);
            cycles.push_back(use.cycles);
            weibull.insert(weibull.end(), use.weibull.begin(), use.weibull.end());
            points.push_back(hotspot_run ? 1 : q);
        }
        std::vector<float> factors;
        // The record holds ten thickness factors; a check point beyond the tenth gets the neutral
        // factor 1.
        for (std::int32_t w : points)
            factors.push_back(w >= 1 && w <= 10 ? use.thickness[static_cast<std::size_t>(w - 1)] : 1.0f);
        engine::UsageDisplayInputs in;
        in.damage = damage;
        in.cycles = cycles;
        in.weibull = weibull;
        in.thickness_factors = factors;
        in.k_factors = use.k;
        in.design_life = design_life;
        in.safety_factor = 1.0f;
        engine::UsageDisplay out;
        engine::TVUSFP(in, out);
        // Upper limit for the life shown with value code 2, where a very small usage factor gives
        // a huge number. A design life of 20 gives a limit of about 2e21, still within the range
        // of a float.
        const float cap = CHOICE.value_code == 2 ? design_life / 1.0e-20f : 0.0f;
        // Codes count from 1 and columns from 0, so code 2 reads value[1]. Codes above 30 are held
        // at the last column.
        const auto column = static_cast<std::size_t>(std::clamp(CHOICE.value_code, 1, 30) - 1);
        for (std::size_t r = 0; r < out.rows.size(); ++r) {
            float v = out.rows[r].value[column];
            const float u = out.rows[r].value[0];
            if (CHOICE.value_code == 2) v = std::min(v, cap);
            // The element's value is the worst one over the rows: the largest for code 1, the
            // smallest for code 2, so lives of 50, 12 and 30 give 12. Other codes keep the first
            // row's value. This comes before the slot test, so a row without a node still counts.
            if (r == 0) element_value = v;
            else if (CHOICE.value_code == 1) element_value = std::max(element_value, v);
            else if (CHOICE.value_code == 2) element_value = std::min(element_value, v);
            const std::int32_t k = hotspot_run ? 1 : node_slot(table, points[r]);
            if (k < 1 || k >= static_cast<std::int32_t>(kLabelSlots)) continue;
            const auto slot = static_cast<std::size_t>(k);
            if (slots.shown[slot]) {
                // The comparison uses the usage factor whatever parameter is displayed. On type
                // 24, if point 1 has 0.4 and point 5 has 0.7, node 1 shows the value of point 5;
                // on a tie the earlier point stays.
                if (u <= slots.usage[slot]) continue;  // the check point with the higher usage factor shows
            }
            write_slot(slots, slot, v, u, CHOICE);
        }
    } else {
        // The stored maximum usage factor at its check point.
        std::int32_t q = use.pos;
        // Only for these four types is the position looked up in the layout; for the others it is
        // taken directly as the check point number.
        if (!hotspot_run && (type == 24 || type == 25 || type == 30 || type == 32))
            for (std::int32_t k = 0; k < count && k < fatigue::kLayoutIndices; ++k)
                if (indices[static_cast<std::size_t>(k)] == use.pos) q = k + 1;
        const std::int32_t k = hotspot_run ? 1 : node_slot(table, q);
        if (k >= 1 && k < static_cast<std::int32_t>(kLabelSlots)) {
            write_slot(slots, static_cast<std::size_t>(k), use.usage, use.usage, CHOICE);
        } else if (!hotspot_run) {
            // When the check point has no node slot, the value goes to the centre slot. Its
            // absolute value is tested against the range, while the label keeps the sign.
            const float v = use.usage, a = std::fabs(v);
            if (inside_range(CHOICE, a)) {
                slots.text[0] = v > 1.0f && v < 10.0f ? edited(v, "(F4.2)", 0, 4) : edited(v, "Pretty", 0, 72);
                slots.shown[0] = true;
            }
        }
    }

    // Colour and drawing.
    float factor = 0.8f;
    // The factor is put back to 1 at the end of the routine. All the early returns lie above this
    // line, so none of them leaves 0.8 in force; a return added below would have to restore it.
    KTOSLP("PUT", factor);
    // With code 2 the element fails when its smallest life does not exceed the design life: 12
    // against 20 is a failure. Every other code judges by the stored usage factor, even when a
    // different parameter is displayed.
    const bool failed = CHOICE.value_code == 2 ? design_life >= std::fabs(element_value) : std::fabs(use.usage) >= 1.0f;
    std::string colour(result_colour(CHOICE, failed, element_value));
    std::int32_t st = 0;
    if (use.hot > 0) {
        float shrink = 1.0f;
        // The current shrink value is read first so that it can be put back after the hot spot has
        // been drawn with 1.
        KTOSRK("GET", shrink);
        float one = 1.0f;
        KTOSRK("PUT", one);
        DSPHOT(use.hot, CHOICE.element_labels, CHOICE.node_labels, slots, colour, st);
        // The hot spot's value sits in slot 1. Without this, TVPELE would receive the same slots
        // and label the value a second time on the element.
        slots.shown[0] = slots.shown[1] = false;
        KTOSRK("PUT", shrink);
    }
    // In a hot spot run the result colour belongs to the hot spot drawn above, so the element
    // around it gets a neutral colour.
    if (hotspot_run) colour = "ANTI-BACKGROUND";
    TVPELE(member, CHOICE.element_labels, CHOICE.material_labels, CHOICE.node_labels, slots, colour, st);
    factor = 1.0f;
    KTOSLP("PUT", factor);
}
