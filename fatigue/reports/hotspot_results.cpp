// fatigue/reports/hotspot_results.cpp
//
// The hot-spot results table: the rows of the hot spots of the current run in the
// order of the priority (one row per hot spot, by its own result or by the worst of
// its three points), a block naming the hot spots, then for each row its hot spot
// and its two interpolation points with the cells of the chosen layout, and the
// counts and closing line. The records of the three points of a row are found
// through one map from fatigue point to record, built once per print.
#include "fatigue/reports/hotspot_results.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fatigue/engine/run_environment.hpp"
#include "fatigue/lookup/superelement_transformation.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/member_data.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/element_results.hpp"
#include "fatigue/reports/report_support.hpp"
#include "fatigue/reports/table_cells.hpp"
#include "fatigue/reports/results_print.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_table_output.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_reports {
namespace {

// HOT.REF is read 72 characters wide, so it is trimmed before it is compared with this text.
// Another value counts as the current superelement.
constexpr std::string_view kHighest = "HIGHEST-SUPERELEMENT";

struct Alias {
    std::string_view prefix, shown;
};
// Here all five prefixes are matched on the first four characters, unlike spectrum_alias_element,
// where four of the names must match in full.
constexpr Alias kSpectrumAliases[] = {
    {"PDPM", "PM"}, {"PDJO", "Jonswap"}, {"PDGM", "GenGamma"}, {"PDIS", "ISSC"}, {"PDOH", "OchiHubb"}};

// The fields the table reads.
struct Fields {
    Field mem_nam, mem_typ, mem_con, use_mem, use_int, use_rea, use_run, use_cyc, use_wbu, use_fcp, use_hot, use_htp,
        use_snc, use_scf, use_ssu, use_ssc, use_ssi, use_ssm;
    // Resolved apart from the USE and MEM fields, by resolve_hotspots, and not used before TVPRHT
    // has found a hot-spot record.
    Field hot_nme, hot_txt, hot_ref, hot_wnl, wnl_ang;
    // Index 0 is the hot spot itself, 1 and 2 are its interpolation points, the same order as rec
    // and u in TVPRHT.
    std::array<Field, 3> hot_el, hot_co, hot_su, hot_nd;
    void resolve() {
        mem_nam = field("MEM.NAM");
        mem_typ = field("MEM.TYP");
        mem_con = field("MEM.CON");
        use_mem = field("USE.MEM");
        use_int = field("USE.INT");
        use_rea = field("USE.REA");
        use_run = field("USE.RUN");
        use_cyc = field("USE.CYC");
        use_wbu = field("USE.WBU");
        use_fcp = field("USE.FCP");
        use_hot = field("USE.HOT");
        use_htp = field("USE.HTP");
        use_snc = field("USE.SNC");
        use_scf = field("USE.SCF");
        use_ssu = field("USE.SSU");
        use_ssc = field("USE.SSC");
        use_ssi = field("USE.SSI");
        use_ssm = field("USE.SSM");
    }
    void resolve_hotspots() {
        hot_nme = field("HOT.NME");
        hot_txt = field("HOT.TXT");
        hot_ref = field("HOT.REF");
        hot_wnl = field("HOT.WNL");
        wnl_ang = field("WNL.ANG");
        const char* letters[3] = {"H", "I", "J"};
        // Builds the names from the letters: p = 0 gives HOT.ELH, HOT.COH, HOT.SUH and HOT.NDH, p
        // = 1 the same with I, p = 2 with J.
        for (std::size_t p = 0; p < 3; ++p) {
            hot_el[p] = field(std::string("HOT.EL") + letters[p]);
            hot_co[p] = field(std::string("HOT.CO") + letters[p]);
            hot_su[p] = field(std::string("HOT.SU") + letters[p]);
            hot_nd[p] = field(std::string("HOT.ND") + letters[p]);
        }
    }
};

// Reads three double values of a record. A field that does not exist or a record number below 1
// gives zeros without a read, so callers get three values in either case.
std::array<double, 3> doubles_of(const Field& f, std::int32_t record) {
    std::array<double, 3> out{};
    if (!f.exists() || record < 1) return out;
    std::vector<double> v(3, 0.0);
    std::int32_t n = 0;
    RQXDA1(storage::JGET, f.table, record, f.id, v, 3, n);
    for (std::size_t i = 0; i < 3; ++i) out[i] = v[i];
    return out;
}

// A table line that is also issued as a message of its own (a blank line and the text).
void line_and_message(std::int32_t table, const std::string& text) {
    line(table, text);
    MSGPUT(" ");
    MSGADD(0, text);
    MSGUSE(0);
}



// The transformation into the highest superelement's system, made once per print
// when a hot spot asks for it.
struct Transformation {
    bool tried = false, usable = false;
    std::array<double, 16> inverse{};
    bool make() {
        if (tried) return usable;
        tried = true;
        std::array<double, 16> t{};
        std::int32_t st = 0;
        TVCTRN(t, inverse, st);
        usable = st == 0;
        return usable;
    }
    std::array<double, 3> apply(const std::array<double, 3>& p) const {
        // The fourth component 1 lets the translation part of the 4 by 4 matrix act on the point;
        // with 0 it would only be rotated. The fourth component of the result is dropped.
        const std::array<double, 4> x = {p[0], p[1], p[2], 1.0};
        std::array<double, 4> y{};
        TVMTVC(4, inverse, x, y);
        return {y[0], y[1], y[2]};
    }
};

// One point of a row, as printed.
struct PointCells {
    std::string element, node, side, type_short, thickness, curve;
    std::string status;
    std::array<std::string, 3> k;
    std::array<double, 3> xyz{};
    double distance = 0.0;
    // usage is the value the point is judged by, from SSU under WSS and from REA otherwise; rea
    // and cyc hold the point's own result and cycles, ssc the cycles of the sea state.
    float usage = 0.0f, rea = 0.0f, cycles = 0.0f, cyc = 0.0f, ssc = 0.0f;
    double life = 0.0;
    std::int32_t sea_state = 0;
    SeaStateTexts sea;
    std::array<float, 3> wbu{};
};

}  // namespace

// A name longer than the prefix still matches, so "PDJO2" gives "Jonswap"; one shorter than four
// characters cannot match and comes back trimmed. TVPRHT passes this function to sea_state_texts.
std::string spectrum_alias_hotspot(std::string_view name) {
    const std::string n = rtrim(name);
    for (const Alias& a : kSpectrumAliases)
        if (n.compare(0, 4, a.prefix) == 0) return std::string(a.shown);
    return n;
}

// Takes the point number from 1, while the loops of TVPRHT count from 0 and add 1. Each label has
// four characters, and so has the blank one for other numbers.
std::string hotspot_point_label(std::int32_t point) {
    switch (point) {
        case 1: return "HotS";
        case 2: return "t1/2";
        case 3: return "t3/2";
        default: return "    ";
    }
}

// For a shell the number selects a side name, for another element the number itself is the text:
// side 2 gives "+zSide" on a shell and "2" on a solid. Negative numbers give an empty text for
// both, and so does 0 on a solid, whereas 0 on a shell is the mid-plane.
std::string hotspot_side_text(std::int32_t side, bool shell) {
    if (side < 0) return {};
    if (shell) {
        switch (side) {
            case 0: return "MidPlane";
            case 1: return "-zSide";
            case 2: return "+zSide";
            default: return {};
        }
    }
    if (side == 0) return {};
    return cut(integer_text(side), 3);
}


}  // namespace fatigue_reports

using namespace fatigue_reports;

// Walks the USE records once to collect the rows and the record of each fatigue point, prints the
// block naming the hot spots, then prints up to three table rows per hot spot. A row stands for a
// hot spot, and its points are found again by number through point_record. The inner calls have
// their own status variables, so status is 0 on each return.
void TVPRHT(ResultsRequest& rq, std::int32_t& status) {
    status = 0;
    const std::int32_t t = rq.table;
    const FatigueLayout& layout = rq.layout;
    const auto [orientation, full, fail_text, priority] = table_opening(rq);
    static Fields f;
    f.resolve();
    const auto& state = fatigue::run_state();
    const bool wss = priority == "WSS";

    if (!use_records_present(t, f.use_run)) return;
    bool any_hot = false;
    // Looks for one hot-spot record of whatever run and stops at the first. Whether the current
    // run has some is decided later, when rows is empty.
    for (const std::int32_t rec : records_by_falling_key(f.use_int)) {
        if (rtrim(text_of(f.use_fcp, rec, 15)) == "HOTSPOTS") {
            any_hot = true;
            break;
        }
    }
    // The order matters: the HOT fields are resolved after a hot-spot record was found, and the ||
    // in the next test stops before record_count when none was.
    if (any_hot) f.resolve_hotspots();
    if (!any_hot || record_count(f.hot_nme) == 0) {
        keep(t);
        line_and_message(t, "The HOTSPOT table contains no records");
        return;
    }

    // The walk of the priority, used for the rows and for the points of a row.
    const std::vector<std::int32_t> walk = use_records_by_priority(priority, f.use_ssi, f.use_int, f.use_run);
    const auto hot_records = records_of(f.hot_nme);
    // USE.HOT holds a record number of the HOTSPOT table. The set lets the walk drop results whose
    // hot spot no longer exists, before its fields are read.
    const std::unordered_set<std::int32_t> hot_exists(hot_records.begin(), hot_records.end());
    // The first record of the run of each fatigue point, in the order of the walk.
    std::unordered_map<std::int32_t, std::int32_t> point_record;
    // key is the number of the hot spot's own point, record the USE record that brought the row
    // into the list. With sort target 2 that may be the record of an interpolation point.
    struct Row {
        std::int32_t key = 0, record = 0;
    };
    std::vector<Row> rows;
    // Hot spots already in rows; filled for sort target 2, where three points lead to one row.
    std::unordered_set<std::int32_t> listed;
    for (const std::int32_t rec : walk) {
        if (integer_of(f.use_run, rec) != state.CURREC) continue;
        const std::int32_t htp = integer_of(f.use_htp, rec);
        // emplace keeps an entry that is already there, so the first record in the walk stands for
        // the point. An assignment with [] would keep the last one instead.
        point_record.emplace(htp, rec);
        if (rtrim(text_of(f.use_fcp, rec, 15)) != "HOTSPOTS") continue;
        const std::int32_t hot = integer_of(f.use_hot, rec);
        if (hot == -1 || hot == 0 || hot_exists.count(hot) == 0) continue;
        if (rq.sort_target == 2) {
            // Sort target 2 places the hot spot where the first of its three points turns up in
            // the walk. If 20007 comes first, the key is 10007, and the later 10007 and 30007 are
            // refused by the set. The row so takes the rank of its highest-ranked point.
            const std::int32_t key = 10000 + htp % 10000;
            // insert() returns false in second for a key already listed, so test and entry are one
            // step.
            if (listed.insert(key).second) rows.push_back({key, rec});
        } else if (htp / 10000 == 1) {
            rows.push_back({htp, rec});
        }
    }

    const std::string run = padded(trim(rq.run_name), 8);
    if (rows.empty()) {
        keep(t);
        line(t, " ");
        line_and_message(t, "** Run " + run + ": No results exist since no hotspots are available.");
        line_and_message(t, "   Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs");
        line_and_message(t, "   Command PRINT RUN-OVERVIEW HOTSPOTS prints overview of thehotspots");
        return;
    }

    // The hot-spot block.
    Transformation transformation;
    bool untransformed_note = false;
    line(t, " ");
    // Names the hot spot of every row, before the usage range is applied, so a hot spot can appear
    // here and have no row in the table.
    for (const Row& r : rows) {
        const std::int32_t hot = integer_of(f.use_hot, r.record);
        const std::string ref = text_of(f.hot_ref, hot, 72);
        rq.reference_system = ref;
        const bool highest = rtrim(ref) == kHighest;
        line(t, "Hotspot name                 : " + text_of(f.hot_nme, hot, 15));
        // The description is shortened to 48 characters in orientation 2 and may take 72 in the
        // others.
        line(t, "Description of hotspot       : " +
                    cut(text_of(f.hot_txt, hot, 72), orientation == 2 ? 48 : 72));
        line(t, highest ? "Coordinate reference system  : Highest superelement"
                        : "Coordinate reference system  : Current superelement");
        // The transformation is asked for here, ahead of the rows, so that a failure can be
        // announced before the first coordinate is printed. Hot spots in the current
        // superelement's system do not ask for it.
        if (highest && !transformation.make()) untransformed_note = true;
    }
    // One note is enough for the table however many hot spots are affected, since the
    // transformation is made once.
    if (untransformed_note) {
        // The coordinates cannot be reported in the highest superelement's system.
        line(t, " ");
        line_and_message(t, "Note: the transformation to the highest superelement could not be made;");
        line_and_message(t, "      coordinates are printed in the current superelement's system.");
    }
    line(t, " ");
    line(t, "Status on failure            : *FAIL* when UsageFactor > " + padded(fail_text, 6));
    life_and_method_lines(t, rq, 29);
    line(t, " ");
    {
        std::int32_t mode = 1, st = 0;
        PTROWE(t, mode, st);
    }

    const PrintDefaults defaults = print_defaults();
    const auto members = records_by_text(f.mem_nam, 8);
    const bool weibull_values = state.WBLOPT == 1;
    // printed and failed count hot spots by their own point, points_failed the interpolation
    // points above the criterion.
    std::int32_t printed = 0, failed = 0, points_failed = 0;

    auto put_text = [&](std::int32_t ln, std::int32_t col, const std::string& v) {
        if (ln > layout.lines) return;
        std::int32_t s = 0;
        PTPCVA(t, ln, col, v, s);
    };
    auto put_real = [&](std::int32_t ln, std::int32_t col, float v) {
        if (ln > layout.lines) return;
        std::int32_t s = 0;
        PTPRVA(t, ln, col, v, s);
    };

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int32_t h = rows[r].key % 10000;
        std::array<std::int32_t, 3> rec{};
        std::array<float, 3> u{};
        for (std::size_t p = 0; p < 3; ++p) {
            // Rebuilds the three point numbers from the key: h = 7 asks for 10007, 20007 and
            // 30007. A point without a record of this run gets -1, and its usage factor stays 0.
            const auto it = point_record.find(static_cast<std::int32_t>(10000 * (p + 1)) + h);
            rec[p] = it == point_record.end() ? -1 : it->second;
            if (rec[p] > 0) u[p] = wss ? real_of(f.use_ssu, rec[p]) : real_of(f.use_rea, rec[p]);
        }
        if (rec[0] < 1) break;
        // The range, on the hot spot alone or on any of its points.
        bool pass = usage_in_range(rq.range, rq.thresholds[0], rq.thresholds[1], u[0]);
        // For sort target 2 one point inside the range is enough. With usage factors 0.4, 1.2 and
        // 0.9 and a range that takes 1.2 alone, the hot spot is kept and its three points are
        // printed. Points without a record are left out of the test, as their usage 0 is not a
        // result.
        if (rq.sort_target == 2)
            for (std::size_t p = 1; p < 3; ++p)
                if (rec[p] > 0) pass = pass || usage_in_range(rq.range, rq.thresholds[0], rq.thresholds[1], u[p]);
        if (!pass) continue;

        const std::int32_t hot = integer_of(f.use_hot, rec[0]);
        const std::string hot_name = text_of(f.hot_nme, hot, 15);
        const std::string ref = text_of(f.hot_ref, hot, 72);
        rq.reference_system = ref;
        const bool highest = rtrim(ref) == kHighest;
        const std::string wnl = state.WNLON ? weld_line_angle(f.wnl_ang, integer_of(f.hot_wnl, hot)) : std::string();
        // The hot spot's coordinates as stored, before a transformation. The distances below are
        // measured from here.
        const std::array<double, 3> reference_point = doubles_of(f.hot_co[0], hot);

        // Each point with a result becomes a table row of its own, closed by PTROWB at the end of
        // the loop body.
        for (std::size_t p = 0; p < 3; ++p) {
            const std::int32_t prec = rec[p];
            if (prec < 1) continue;  // a point without results prints nothing
            PointCells c;
            // The printed element name comes from the hot-spot record, whereas type and thickness
            // below come from the member named in the point's USE record.
            c.element = cut(trim(text_of(f.hot_el[p], hot, 15)), 8);
            c.xyz = doubles_of(f.hot_co[p], hot);
            const std::int32_t side = integer_of(f.hot_su[p], hot);
            const std::int32_t node = integer_of(f.hot_nd[p], hot);
            // Both points are still in their stored system at this step. The distance has to be
            // taken before c.xyz is transformed further down, or it would mix coordinates of two
            // systems.
            if (p > 0) {
                const double dx = c.xyz[0] - reference_point[0], dy = c.xyz[1] - reference_point[1],
                             dz = c.xyz[2] - reference_point[2];
                c.distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            }
            // Read 8 characters wide to match the keys of members.
            const std::string member = text_of(f.use_mem, prec, 8);
            c.rea = real_of(f.use_rea, prec);
            c.wbu = {};
            {
                const auto w = reals_of(f.use_wbu, prec, 3);
                for (std::size_t j = 0; j < 3; ++j) c.wbu[j] = w[j];
            }
            const auto scf = reals_of(f.use_scf, prec, 3);
            c.cyc = real_of(f.use_cyc, prec);
            c.ssc = real_of(f.use_ssc, prec);
            c.curve = f.use_snc.exists() ? text_of(f.use_snc, prec, 16) : padded(defaults.sn_curve, 16);

            const std::array<float, 3> k = row_k_factors(scf, defaults);
            for (std::size_t j = 0; j < 3; ++j) {
                const std::string s = trimmed_number(real_text(k[j], "(F9.5)", 5, 9));
                // As in the element table, orientation 3 allows 8 characters, while the others
                // take a leading blank and 9.
                c.k[j] = orientation == 3 ? cut(s, 8) : cut(" " + s, 9);
            }

            // Status and counts.
            c.usage = u[p];
            if (p == 0) ++printed;
            c.status = " PASS ";
            // A usage factor equal to the criterion passes. Both status texts have six characters,
            // so the cell does not change its width.
            if (rq.failure_criterion < c.usage) {
                c.status = "*FAIL ";
                if (p == 0) ++failed;
                else ++points_failed;
            }

            // The element.
            const auto m = members.find(member);
            const std::int32_t mrec = m == members.end() ? 0 : m->second;
            const std::int32_t type = integer_of(f.mem_typ, mrec);
            // The element's number on the results file, from its internal number (a
            // member named by a text record has no number in its name).
            std::int32_t st = 0;
            // Without a member record the list is empty, the element number is asked for internal
            // number 0, and a result of 0 means that no thickness is read.
            const std::vector<std::int32_t> con = mrec > 0 ? integers_of(f.mem_con, mrec, 3) : std::vector<std::int32_t>{};
            const std::int32_t element_number = fatigue::external_element_number(con.empty() ? 0 : con[0], st);
            std::int32_t type_class = 0, dst = 0;
            // An unknown type gives class 0 (no thickness, the side texts of other
            // elements); its status is not passed on, since the driver reads -1 as a
            // stopped print.
            DDTYPI(type, type_class, dst);
            const bool shell = type_class == 2;
            c.type_short = element_type_label(type);
            if (shell && element_number > 0) {
                std::array<float, 10> th{};
                float mean = 0.0f;
                std::int32_t tst = 0;
                TVELTH2(element_number, th, mean, tst);
                // A thickness that could not be read leaves the cell empty.
                if (tst == 0) {
                    const std::string s = trimmed_number(real_text(mean, "(F11.5)", 5, 11));
                    c.thickness = orientation == 2 ? cut(" " + s, 9) : cut(s, orientation == 1 ? 9 : 8);
                }
            }

            // Fatigue life.
            c.life = std::fabs(c.usage) <= 0.001f ? rq.design_life / 0.001 : rq.design_life / c.usage;
            // Costs one call per print, since make() returns the remembered answer. If it failed,
            // the stored coordinates are printed, as the note above the table says.
            if (highest && transformation.make()) c.xyz = transformation.apply(c.xyz);
            // A node number of 0 or below means no node, and the cell stays empty.
            c.node = node > 0 ? cut(integer_text(node), 8) : std::string();
            c.side = hotspot_side_text(side, shell);
            if (wss) {
                c.sea_state = integer_of(f.use_ssm, prec);
                c.sea = sea_state_texts(c.sea_state, orientation, spectrum_alias_hotspot);
            }
            // The number of cycles that belongs to the usage factor shown: the sea state's own
            // under WSS, otherwise the total of the point.
            c.cycles = wss ? c.ssc : c.cyc;
            const std::string label = hotspot_point_label(static_cast<std::int32_t>(p + 1));
            const std::string name8 = cut(rtrim(hot_name), 8);
            const std::string ssm_text = cut(integer_text(c.sea_state), orientation == 3 ? 5 : 6);
            const std::string ref_text = highest ? "TopLevSup" : "CurrSupEl";

            // A blank line goes before the first point of a hot spot, so its three points stay
            // together as a group. The first entry of rows gets none.
            if (p == 0 && r > 0) line(t, " ");

            // Fixed cells.
            if (orientation == 1) {
                put_text(1, 1, name8);
                put_text(1, 2, label);
                // Under WSS the Hs text takes column 4, so the usage factor moves from column 4 to
                // 5 and the element from 5 to 6, and the cells below the element move with it.
                if (wss) {
                    put_text(1, 3, ssm_text);
                    put_text(1, 4, c.sea.hs);
                    put_real(1, 5, c.usage);
                    put_text(1, 6, c.element);
                    if (full) {
                        put_text(2, 2, c.node);
                        put_text(2, 3, c.sea.direction);
                        put_text(2, 4, c.sea.period);
                        put_text(2, 6, c.type_short);
                        if (state.WNLON) put_text(3, 6, wnl);
                    }
                } else {
                    put_text(1, 3, c.status);
                    put_real(1, 4, c.rea);
                    put_text(1, 5, c.element);
                    if (full) {
                        put_text(2, 2, c.node);
                        put_text(2, 5, c.type_short);
                        if (state.WNLON) put_text(3, 5, wnl);
                    }
                }
            } else if (orientation == 2) {
                put_text(1, 1, name8);
                put_text(1, 2, label);
                put_text(1, 3, wss ? ssm_text : c.status);
                put_real(1, 4, wss ? c.usage : c.rea);
                put_text(1, 5, c.element);
                if (full) {
                    put_text(2, 2, c.node);
                    put_text(2, 5, c.type_short);
                    put_text(3, 5, c.side);
                    if (state.WNLON) put_text(4, 5, wnl);
                    if (wss) {
                        put_text(2, 3, c.sea.direction);
                        put_text(3, 3, c.sea.hs);
                        put_text(4, 3, c.sea.period);
                    }
                }
            } else {
                // col counts the columns of the single line, so the calls must stay in the order
                // of the layout's columns. Texts that may be empty, such as node or thickness, are
                // still put, which keeps the columns after them in place.
                std::int32_t col = 0;
                put_text(1, ++col, name8);
                put_text(1, ++col, label);
                if (wss) {
                    put_text(1, ++col, ssm_text);
                    put_text(1, ++col, c.sea.direction);
                    put_text(1, ++col, c.sea.hs);
                    put_text(1, ++col, c.sea.period);
                    put_real(1, ++col, c.usage);
                    put_real(1, ++col, static_cast<float>(c.life));
                    put_real(1, ++col, c.ssc);
                    put_text(1, ++col, c.sea.stat);
                    put_text(1, ++col, c.sea.spec);
                    put_text(1, ++col, c.sea.spread);
                } else {
                    put_text(1, ++col, c.status);
                    put_real(1, ++col, c.rea);
                    put_real(1, ++col, static_cast<float>(c.life));
                    put_real(1, ++col, c.cyc);
                }
                put_text(1, ++col, c.element);
                put_text(1, ++col, c.node);
                put_text(1, ++col, c.side);
                put_text(1, ++col, c.type_short);
                put_text(1, ++col, c.thickness);
                put_text(1, ++col, rtrim(c.curve));
                for (std::size_t j = 0; j < 3; ++j) put_real(1, ++col, static_cast<float>(c.xyz[j]));
                put_real(1, ++col, static_cast<float>(c.distance));
                put_text(1, ++col, ref_text);
                for (std::size_t j = 0; j < 3; ++j) put_text(1, ++col, c.k[j]);
                if (weibull_values)
                    for (std::size_t j = 0; j < 3; ++j) put_real(1, ++col, c.wbu[j]);
                if (state.WNLON) put_text(1, ++col, wnl);
            }

            std::int32_t s = 0;
            if (orientation != 3) {
                // Value slots: real slot i starts as i, text slot i blank.
                std::array<float, kMaxSlots> real_slot{};
                std::array<std::string, kMaxSlots> text_slot;
                for (std::int32_t i = 0; i < kMaxSlots; ++i) real_slot[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
                // Takes double because life, coordinates and distance are held in double, and
                // narrows to the float that the table takes. Slot numbers count from 1.
                auto R = [&](int i, double v) { real_slot[static_cast<std::size_t>(i - 1)] = static_cast<float>(v); };
                auto T = [&](int i, const std::string& v) { text_slot[static_cast<std::size_t>(i - 1)] = v; };
                // The slot numbers differ between the three forms, and each has to agree with the
                // column layout of its orientation and priority. A slot that is not set keeps its
                // own number as its value.
                if (orientation == 2) {
                    R(1, c.life);
                    R(2, c.cycles);
                    T(3, std::string(" ").append(rtrim(c.curve)));
                    for (int j = 0; j < 3; ++j) R(4 + j, c.xyz[static_cast<std::size_t>(j)]);
                    for (int j = 0; j < 3; ++j) T(7 + j, c.k[static_cast<std::size_t>(j)]);
                    T(10, c.thickness);
                    T(11, " " + ref_text);
                    R(12, c.distance);
                    // The sea-state texts fill slots 13 to 15 under WSS, so the Weibull values
                    // start at 16 there and at 13 otherwise.
                    int next = 13;
                    if (wss) {
                        T(13, c.sea.stat);
                        T(14, c.sea.spec);
                        T(15, c.sea.spread);
                        next = 16;
                    }
                    if (weibull_values)
                        for (int j = 0; j < 3; ++j) R(next + j, c.wbu[static_cast<std::size_t>(j)]);
                } else if (!wss) {
                    T(1, rtrim(c.curve));
                    R(2, c.life);
                    R(3, c.cyc);
                    for (int j = 0; j < 3; ++j) R(4 + j, c.xyz[static_cast<std::size_t>(j)]);
                    R(7, c.distance);
                    T(8, c.thickness);
                    for (int j = 0; j < 3; ++j) T(9 + j, c.k[static_cast<std::size_t>(j)]);
                    if (weibull_values)
                        for (int j = 0; j < 3; ++j) R(12 + j, c.wbu[static_cast<std::size_t>(j)]);
                } else {
                    T(1, rtrim(c.curve));
                    R(2, c.life);
                    R(3, c.ssc);
                    T(4, c.sea.stat);
                    T(5, c.sea.spec);
                    T(6, c.sea.spread);
                    R(7, c.distance);
                    T(8, c.thickness);
                    for (int j = 0; j < 3; ++j) R(9 + j, c.xyz[static_cast<std::size_t>(j)]);
                    for (int j = 0; j < 3; ++j) T(12 + j, c.k[static_cast<std::size_t>(j)]);
                    if (weibull_values)
                        for (int j = 0; j < 3; ++j) R(19 + j, c.wbu[static_cast<std::size_t>(j)]);
                }
                for (std::int32_t i = 1; i <= std::min(layout.slot_count, kMaxSlots); ++i) {
                    const auto idx = static_cast<std::size_t>(i - 1);
                    const auto [ln, col] = layout.by_column[idx];
                    if (col == 0) continue;
                    const char type_code = layout.types[idx];
                    if (type_code == 'C') {
                        // For a slot of type C the real value is the number of the text to show.
                        // It still equals the slot's own number unless R was called on it, and the
                        // range test protects the array.
                        const long n = std::lround(real_slot[idx]);
                        if (n >= 1 && n <= kMaxSlots) put_text(ln, col, cut(text_slot[static_cast<std::size_t>(n - 1)], 17));
                    } else if (type_code == 'I') {
                        // The integer cell does not go through put_text or put_real, so it needs
                        // the line test of its own.
                        if (ln <= layout.lines) PTPIVA(t, ln, col, static_cast<std::int32_t>(std::lround(real_slot[idx])), s);
                    } else {
                        put_real(ln, col, real_slot[idx]);
                    }
                }
                PTROWT(t, 1, 1, s);
                // When PTPEND reports the end, the print stops in the middle of a hot spot, and
                // the counts and the closing line are left out.
                if (PTPEND()) return;
            }
            PTROWB(t, s);
            if (PTPEND()) return;
        }
    }

    // Hot spots were listed in the block above, but none passed the range.
    if (printed == 0) {
        keep(t);
        line(t, "No hotspots have usage factor within defined range for print-out");
        return;
    }
    line(t, "Number of hotspots printed           : " + cut(integer_text(printed), 6));
    line(t, "Number of hotspots failed            : " + cut(integer_text(failed), 6));
    line(t, "Number of interpolation points failed: " + cut(integer_text(points_failed), 6));
    closing_rule(t, orientation, layout.width);
}
