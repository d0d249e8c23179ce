// fatigue/reports/element_results.cpp
//
// The element results table: selection and order of the USE records of the run,
// the range filter, the cell texts of a row in each of the three layouts, and the
// counts and closing line.
#include "fatigue/reports/element_results.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/member_data.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "fatigue/reports/table_cells.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_table_output.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_reports {
namespace {

// The static sits inside the function, so it is constructed at the first call and a start-up
// routine in another source can bind to it whatever the order of static initialisation. Until then
// the std::function is empty, and calling it would throw std::bad_function_call, so TVPREL tests
// it first.
CheckPointPositions& positions_hook() {
    static CheckPointPositions hook;
    return hook;
}

struct TypeLabel {
    std::int32_t type;
    std::string_view label;
};
// Each label is six characters long, like the six blanks that element_type_label returns for a
// number outside the table, so the text has one width for known and unknown types. A new entry
// should keep to that length.
constexpr TypeLabel kTypeLabels[] = {{20, "IHEX20"}, {21, "LHEX21"}, {24, "FQUS24"}, {25, "FTRS25"},
                                     {26, "SCTS26"}, {28, "SCQS28"}, {30, "IPRI30"}, {31, "ITET31"},
                                     {32, "TPRI32"}, {33, "TETR33"}};

struct PlaceLabel {
    std::string_view kind, long_label, short_label;
};
// Long labels have at most 8 characters, short ones at most 6. The kinds stand without trailing
// blanks, because check_place_label trims its argument and then compares whole strings.
constexpr PlaceLabel kPlaceLabels[] = {
    {"STRS-PNT", "StrsPnt", "StrsPt"},   {"CORN-PNT", "CornPnt", "CornPt"},   {"SURF-PNT", "SurfPnt", "SurfPt"},
    {"MID-PLAN", "MidPlane", "MidPln"},  {"MEMBRANE", "Membrane", "Membrn"},  {"CENT-STRS", "CntStrPt", "CntStr"},
    {"CENT-SURF", "CntSrfPt", "CntSrf"}, {"CENT-MIDP", "CntrEle", "CntrEl"},  {"CENT-MEMB", "CntMmbrn", "CntMbr"}};

// Kinds whose point lies in the middle of the thickness: TVPREL gives them "(z=0)" and "MidPlane"
// without looking at the point number. CENT-STRS and CENT-SURF are left out on purpose, as their
// side follows from the run's CHKSID. The comparison is exact, so the kind must come in trimmed.
bool mid_plane_kind(std::string_view k) {
    return k == "MID-PLAN" || k == "MEMBRANE" || k == "CENT-MIDP" || k == "CENT-MEMB";
}

// What the table reads of a USE row and of a member record, read once in file order
// (read_in_file_order) and walked in print order.
struct UseRow {
    // For a record of another run the reader fills in run and returns, so the other members keep
    // these defaults. Test run against CURREC before using them.
    std::int32_t run = 0, pos = 0, srf = 0, ssm = 0;
    float rea = 0.0f, cyc = 0.0f, ssu = 0.0f, ssc = 0.0f;
    // Both are read with a count of 3, and the print indexes wbu[0] to wbu[2] directly.
    std::vector<float> wbu, scf;
    std::string mem, fcp, snc;
};
struct MemberRow {
    std::int32_t type = 0, nsp = 0, wnl = 0;
    // The first entry is the element's internal number, which orders the interface-file reads; an
    // empty list counts as element 0.
    std::vector<std::int32_t> con;
};

// What a printed row reads of the interface file: its check point's coordinates and
// node number (by the hook), its shell's mean thickness.
struct InterfaceFacts {
    // Three separate flags, since a row can have one fact without the others: a solid element has
    // coordinates but no thickness, and a stress point has no node number. A flag left false makes
    // the cell blank instead of printing the zero default.
    bool have_points = false, have_node = false, have_thickness = false;
    std::array<float, 3> xyz{};
    std::int32_t node = 0;
    float thickness = 0.0f;
};

// The fields the table reads.
struct Fields {
    Field mem_nam, mem_con, mem_typ, mem_nsp, mem_wnl, wnl_ang;
    Field use_mem, use_int, use_rea, use_run, use_cyc, use_pos, use_wbu, use_fcp, use_srf, use_snc, use_scf,
        use_ssu, use_ssc, use_ssi, use_ssm;
    // Assigns every member anew. TVPREL keeps its Fields object static but calls this at the start
    // of each print, so no field handle from an earlier print is used again.
    void resolve() {
        mem_nam = field("MEM.NAM");
        mem_con = field("MEM.CON");
        mem_typ = field("MEM.TYP");
        mem_nsp = field("MEM.NSP");
        mem_wnl = field("MEM.WNL");
        wnl_ang = field("WNL.ANG");
        use_mem = field("USE.MEM");
        use_int = field("USE.INT");
        use_rea = field("USE.REA");
        use_run = field("USE.RUN");
        use_cyc = field("USE.CYC");
        use_pos = field("USE.POS");
        use_wbu = field("USE.WBU");
        use_fcp = field("USE.FCP");
        use_srf = field("USE.SRF");
        use_snc = field("USE.SNC");
        use_scf = field("USE.SCF");
        use_ssu = field("USE.SSU");
        use_ssc = field("USE.SSC");
        use_ssi = field("USE.SSI");
        use_ssm = field("USE.SSM");
    }
};

}  // namespace

// A second call replaces the routine bound before, and binding an empty function unbinds it, after
// which coordinates and corner node numbers stay blank.
void bind_check_point_positions(CheckPointPositions positions) { positions_hook() = std::move(positions); }

std::string element_type_label(std::int32_t type) {
    for (const TypeLabel& t : kTypeLabels)
        if (t.type == type) return std::string(t.label);
    return std::string(6, ' ');
}

std::string check_place_label(std::string_view kind, bool short_label) {
    const std::string k = rtrim(kind);
    for (const PlaceLabel& p : kPlaceLabels)
        if (p.kind == k) return std::string(short_label ? p.short_label : p.long_label);
    return {};
}

// PDPM is matched as a prefix, so "PDPM4" becomes "PM", while the other four must match the whole
// trimmed name: "PDJO" becomes "Jonswap" but "PDJO2" comes back unchanged. TVPREL hands this
// function to sea_state_texts as the naming rule of the element table; the hot-spot table has its
// own.
std::string spectrum_alias_element(std::string_view name) {
    const std::string n = rtrim(name);
    if (n.rfind("PDPM", 0) == 0) return "PM";
    if (n == "PDJO") return "Jonswap";
    if (n == "PDGM") return "GenGamma";
    if (n == "PDIS") return "ISSC";
    if (n == "PDOH") return "OchiHubb";
    return n;
}

}  // namespace fatigue_reports

using namespace fatigue_reports;

// Works in passes: candidates in print order, their USE rows read in file order, the selection
// with its members, the interface-file facts in element order, and last the print itself. The
// passes are joined by record number (use_rows, member_rows) or by position in the selection
// (member_records, facts). The status values of the inner calls stay local, so status is 0 on each
// return, including the early ones.
void TVPREL(ResultsRequest& rq, std::int32_t& status) {
    status = 0;
    const std::int32_t t = rq.table;
    const FatigueLayout& layout = rq.layout;
    const auto [orientation, full, fail_text, priority] = table_opening(rq);
    static Fields f;
    f.resolve();
    const auto& state = fatigue::run_state();

    if (!use_records_present(t, f.use_run)) return;
    if (record_count(f.mem_nam) == 0) {
        keep(t);
        line(t, "The MEMBER table contains no records");
        return;
    }

    // Selection in print order.
    const std::vector<std::int32_t> candidates = use_records_by_priority(priority, f.use_ssi, f.use_int, f.use_run);
    // The members by name, once for the print.
    const auto members = records_by_text(f.mem_nam, 8);
    // Gives the member's record number, or 0 when no member has that name. The selection loop
    // takes a result above 0 as found.
    auto member_record = [&](const std::string& name) {
        const auto it = members.find(name);
        return it == members.end() ? 0 : it->second;
    };
    // When the USE table has no SNC field the curve is not read, and the print shows the default
    // S-N curve instead.
    const bool with_curve = f.use_snc.exists();
    const auto use_rows = read_in_file_order<UseRow>(candidates, [&](std::int32_t rec) {
        UseRow r;
        r.run = integer_of(f.use_run, rec);
        if (r.run != state.CURREC) return r;  // not printed: the run is all that is asked
        r.mem = text_of(f.use_mem, rec, 8);
        // Trimmed here once, because the kind is compared as a whole string further down, as in
        // kind == "CORN-PNT".
        r.fcp = rtrim(text_of(f.use_fcp, rec, 15));
        r.pos = integer_of(f.use_pos, rec);
        r.rea = real_of(f.use_rea, rec);
        r.wbu = reals_of(f.use_wbu, rec, 3);
        r.scf = reals_of(f.use_scf, rec, 3);
        r.cyc = real_of(f.use_cyc, rec);
        r.srf = integer_of(f.use_srf, rec);
        r.ssu = real_of(f.use_ssu, rec);
        r.ssc = real_of(f.use_ssc, rec);
        r.ssm = integer_of(f.use_ssm, rec);
        if (with_curve) r.snc = text_of(f.use_snc, rec, 16);
        return r;
    });
    // selection and member_records grow together: entry i of both belongs to the same printed row,
    // and facts later uses the same index. Push to or remove from them only in step.
    std::vector<std::int32_t> selection;
    selection.reserve(candidates.size());
    std::vector<std::int32_t> member_records;
    for (const std::int32_t rec : candidates) {
        const UseRow& r = use_rows.at(rec);
        // Rows of other runs were read no further than their run number, so this test has to come
        // before r.mem is used.
        if (r.run != state.CURREC) continue;
        const std::int32_t mrec = member_record(r.mem);
        if (mrec > 0) {
            selection.push_back(rec);
            member_records.push_back(mrec);
        }
    }
    const auto member_rows = read_in_file_order<MemberRow>(member_records, [&](std::int32_t mrec) {
        MemberRow m;
        m.type = integer_of(f.mem_typ, mrec);
        m.con = integers_of(f.mem_con, mrec, 10);
        m.nsp = integer_of(f.mem_nsp, mrec);
        // Without weld lines wnl stays 0 and is never looked up, since the angle text is then
        // empty.
        if (state.WNLON) m.wnl = integer_of(f.mem_wnl, mrec);
        return m;
    });
    const std::string run = trim(rq.run_name);
    // No USE record of the current run has a member that still exists. A run whose rows are all
    // outside the range gets past this point and is answered after the print loop.
    if (selection.empty()) {
        keep(t);
        const std::vector<std::string> note = {
            " ", "** Run " + run + ": No results exist since no elements are available.",
            "   Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs",
            "   Command PRINT RUN-OVERVIEW ELEMENTS prints overview of selected elements"};
        // Each line goes into the table and is also issued as a message of its own, headed by a
        // blank line.
        for (const std::string& l : note) {
            line(t, l);
            MSGPUT(" ");
            MSGADD(0, l);
            MSGUSE(0);
        }
        return;
    }

    // Header lines.
    line(t, " ");
    line(t, trim(rq.reference_system) == "HIGHEST-SUPERELEMENT"
                ? "Coordinate reference system    : Highest superelement"
                : "Coordinate reference system    : Current superelement");
    // The comparison in the print loop is strict as well: a usage factor equal to the criterion
    // passes.
    line(t, "Status on failure              : *FAIL when UsageFactor > " + fail_text);
    life_and_method_lines(t, rq, 31);
    if (state.WBLOPT == 2 && state.NSPEXP >= 1) {
        std::string exps;
        // At most five exponents are shown. With NSPEXP = 7 the first five are printed, parted by
        // single blanks.
        for (std::int32_t i = 0; i < std::min(state.NSPEXP, 5); ++i) {
            if (!exps.empty()) exps += ' ';
            exps += integer_text(state.stress_range_exponents[static_cast<std::size_t>(i)]);
        }
        line(t, "Stress range probability levels: Exponents " + exps);
    }
    line(t, " ");
    {
        std::int32_t mode = 1, st = 0;
        PTROWE(t, mode, st);
    }

    const PrintDefaults defaults = print_defaults();
    const bool weibull_values = state.WBLOPT == 1;
    const std::string side_of_run = rtrim(state.CHKSID.view());
    std::string place;  // carried over a kind outside the label table
    // printed counts the rows that pass the range, failed those among them above the failure
    // criterion. Rows left out by the range enter neither.
    std::int32_t printed = 0, failed = 0;
    const bool wss = priority == "WSS";
    const std::string reference_system = rtrim(rq.reference_system);
    // The one range test for both the facts pass and the print loop. They must agree: a row
    // printed without having passed here in the facts pass would show blank coordinates, node and
    // thickness. With priority WSS it judges the sea state's usage factor, otherwise the result
    // itself.
    const auto in_range = [&](const UseRow& row) {
        return usage_in_range(rq.range, rq.thresholds[0], rq.thresholds[1], wss ? row.ssu : row.rea);
    };

    // The interface-file facts of the printed rows, read first in the order of their
    // elements' internal numbers, the order in which the element, stress-point and
    // thickness records lie in the file, and kept for the print order: read in usage
    // order, nearly every row would read its pages again. A few numbers per row.
    std::vector<InterfaceFacts> facts(selection.size());
    {
        std::vector<std::pair<std::int32_t, std::size_t>> order;  // internal element, row
        order.reserve(selection.size());
        for (std::size_t i = 0; i < selection.size(); ++i) {
            if (!in_range(use_rows.at(selection[i]))) continue;
            const MemberRow& mem = member_rows.at(member_records[i]);
            order.emplace_back(mem.con.empty() ? 0 : mem.con[0], i);
        }
        // Pairs sort by internal number first and then by row index, so rows of the same element
        // follow each other in print order and the reading order is the same on each print.
        std::sort(order.begin(), order.end());
        std::vector<std::array<float, 3>> points;
        std::vector<std::int32_t> nodes;
        for (const auto& [internal, i] : order) {
            const UseRow& row = use_rows.at(selection[i]);
            const MemberRow& mem = member_rows.at(member_records[i]);
            InterfaceFacts& x = facts[i];
            const std::int32_t pos = row.pos;
            // The two vectors are reused from row to row. Without clearing them, an unbound or
            // failing routine would leave the previous element's nodes to be taken for this row.
            points.clear();
            nodes.clear();
            if (positions_hook())
                x.have_points = positions_hook()(internal, mem.type, row.fcp, row.srf, reference_system, points, nodes);
            // Point numbers count from 1. With 8 points, pos 3 takes points[2], while pos 0 or 9
            // turns have_points off even though the routine succeeded, so the cells stay blank.
            if (x.have_points && pos >= 1 && pos <= static_cast<std::int32_t>(points.size()))
                x.xyz = points[static_cast<std::size_t>(pos - 1)];
            else
                x.have_points = false;
            // Tests the size of nodes and not have_points, so the node number stands on its own:
            // it is shown whenever the list reaches pos.
            if (row.fcp == "CORN-PNT" && pos >= 1 && pos <= static_cast<std::int32_t>(nodes.size())) {
                x.have_node = true;
                x.node = nodes[static_cast<std::size_t>(pos - 1)];
            }
            // The element's number on the results file, from its internal number (a
            // member named by a text record has no number in its name).
            std::int32_t st = 0, type_class = 0, dst = 0;
            const std::int32_t element = fatigue::external_element_number(mem.con.empty() ? 0 : internal, st);
            DDTYPI(mem.type, type_class, dst);
            // Class 2 marks shells, the class the print loop tests as well. Elements without a
            // positive number on the results file are not asked for a thickness.
            if (type_class == 2 && element > 0) {
                std::array<float, 10> th{};
                std::int32_t tst = 0;
                TVELTH2(element, th, x.thickness, tst);
                x.have_thickness = tst == 0;
            }
        }
    }

    for (std::size_t index = 0; index < selection.size(); ++index) {
        const UseRow& row = use_rows.at(selection[index]);
        const std::string& member = row.mem;
        const std::string& kind = row.fcp;
        const std::int32_t pos = row.pos;
        const float rea = row.rea;
        const auto& wbu = row.wbu;
        const auto& scf = row.scf;
        const float cyc = row.cyc;
        const float ssu = row.ssu;
        const float ssc = row.ssc;
        const std::int32_t ssm = row.ssm;

        SeaStateTexts sea;
        // Outside WSS the sea-state texts stay empty and are not put into any cell.
        if (wss) sea = sea_state_texts(ssm, orientation, spectrum_alias_element);
        const std::string& curve = with_curve ? row.snc : defaults.sn_curve;
        const std::string member_left = trim(member);

        // K-factors.
        const std::array<float, 3> k = row_k_factors(scf, defaults);
        std::array<std::string, 3> ktext;
        for (std::size_t i = 0; i < 3; ++i) {
            std::string s = cut(trimmed_number(real_text(k[i], "(F9.5)", 5, 9)), 9);
            // Orientations 1 and 2 put a blank before the factor and allow 9 characters,
            // orientation 3 allows 8 without the blank.
            if (orientation != 3) s = cut(" " + s, 9);
            else s = cut(s, 8);
            ktext[i] = s;
        }

        // The value the row is judged by: status, fatigue life and the range all use it, so the
        // printed status agrees with the printed usage factor.
        const float u = wss ? ssu : rea;
        if (!in_range(row)) continue;
        ++printed;
        // The leading blank makes the text as long as "*FAIL", so the words line up and the star
        // stands out.
        std::string status_text = " PASS";
        if (u > rq.failure_criterion) {
            status_text = "*FAIL";
            ++failed;
        }

        // The element.
        const MemberRow& mem = member_rows.at(member_records[index]);
        const std::int32_t type = mem.type;
        std::int32_t type_class = 0, dst = 0;
        DDTYPI(type, type_class, dst);
        const bool shell = type_class == 2;
        const InterfaceFacts& fact = facts[index];
        const bool have_points = fact.have_points;
        const std::array<float, 3> xyz = fact.xyz;
        std::string thickness;
        if (shell) {
            const float mean = fact.thickness;
            if (fact.have_thickness) {
                thickness = trimmed_number(real_text(mean, "(F11.5)", 5, 11));
                if (orientation == 2) {
                    // Orientation 2 has a narrower cell: a text "0.75" becomes ".75" before it is
                    // cut to 7 characters. The size test keeps a lone "0" from turning into an
                    // empty text.
                    if (mean < 1.0f && thickness.size() > 1 && thickness[0] == '0') thickness.erase(0, 1);
                    thickness = cut(thickness, 7);
                } else {
                    thickness = cut(thickness, 8);
                }
            }
        }
        const std::string type_label = element_type_label(type);
        const std::int32_t nsp = mem.nsp;

        // Fatigue life.
        double life = 0.0;
        // A usage factor of practically zero is replaced by 1e-12, which avoids a division by zero
        // and gives a very long life instead. With a design life of 20, usage 0.5 gives 40 and
        // usage 0 gives 2e13.
        if (std::fabs(u) > 1e-12f) life = rq.design_life / u;
        else life = rq.design_life / 1e-12;

        const std::string wnl = state.WNLON ? weld_line_angle(f.wnl_ang, mem.wnl) : std::string();

        // Check-point number text.
        std::string chk = padded(integer_text(pos), 8);
        if (shell) {
            std::string mark;
            if (mid_plane_kind(kind)) mark = "(z=0)";
            else if (kind == "CENT-STRS" || kind == "CENT-SURF") {
                if (side_of_run == "BOTH") mark = (pos == 7 || pos == 8) ? "(+z) " : "(-z) ";
                else if (side_of_run == "TOP") mark = "(+z) ";
                else mark = "(-z) ";
            } else {
                // The first half of the points lies on the -z side, the second on the +z side.
                // With nsp = 8, points 1 to 4 get "(-z)" and 5 to 8 "(+z)".
                mark = pos > nsp / 2 ? "(+z) " : "(-z) ";
            }
            chk.replace(2, 5, mark);
        }
        std::string side;
        if (shell) {
            if (mid_plane_kind(kind)) side = "MidPlane";
            else if (kind == "CENT-STRS" || kind == "CENT-SURF")
                side = (side_of_run == "TOP" || (side_of_run == "BOTH" && pos == 2)) ? "+zSide" : "-zSide";
            else
                side = pos > nsp / 2 ? "+zSide" : "-zSide";
        }
        std::string node;
        if (fact.have_node) node = integer_text(fact.node);
        const std::string label = check_place_label(kind, orientation == 2);
        if (!label.empty()) place = label;
        else place.clear();

        // Value slots.
        std::array<float, kMaxSlots> real_slot{};
        std::array<std::string, kMaxSlots> text_slot;
        // Each real slot starts as its own number. For a slot of type C that number is the index
        // of the text to print, so T(3, ...) alone is enough to show text 3 in slot 3; calling R
        // on such a slot would point it to another text.
        for (std::int32_t i = 0; i < kMaxSlots; ++i) {
            real_slot[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
            text_slot[static_cast<std::size_t>(i)] = std::string(17, ' ');
        }
        // Marks real slots whose cell has to stay empty. XYZ sets it when the row has no
        // coordinates; otherwise zeros would look like a real position.
        std::array<bool, kMaxSlots> blank_real{};
        // R, T and XYZ take slot numbers from 1, as the layouts count them, and convert to array
        // indices here.
        auto R = [&](int i, float v) { real_slot[static_cast<std::size_t>(i - 1)] = v; };
        auto T = [&](int i, const std::string& v) { text_slot[static_cast<std::size_t>(i - 1)] = v; };
        auto XYZ = [&](int first) {
            for (int j = 0; j < 3; ++j) {
                R(first + j, xyz[static_cast<std::size_t>(j)]);
                blank_real[static_cast<std::size_t>(first + j - 1)] = !have_points;
            }
        };
        const float cycles = wss ? ssc : cyc;
        if (orientation == 2) {
            R(1, static_cast<float>(life));
            R(2, cycles);
            std::string c = rtrim(curve);
            // A curve name over 11 characters is cut to 11, except when its eighth character is an
            // underscore; such a name keeps its full length.
            if (c.size() > 11 && !(c.size() >= 8 && c[7] == '_')) c.resize(11);
            T(3, " " + c);
            XYZ(4);
            T(7, ktext[0]);
            T(8, ktext[1]);
            T(9, ktext[2]);
            // The sea-state texts take slots 10 to 12 under WSS, so the three Weibull values move
            // from 10-12 to 13-15.
            int next = 10;
            if (wss) {
                T(10, sea.stat);
                T(11, sea.spec);
                T(12, sea.spread);
                next = 13;
            }
            if (weibull_values) {
                R(next, wbu[0]);
                R(next + 1, wbu[1]);
                R(next + 2, wbu[2]);
            }
        } else if (orientation == 1) {
            R(1, static_cast<float>(life));
            R(2, cycles);
            if (!wss) {
                XYZ(3);
                T(7, ktext[0]);
                T(8, ktext[1]);
                T(9, ktext[2]);
                if (weibull_values) {
                    R(6, wbu[2]);
                    R(10, wbu[0]);
                    R(11, wbu[1]);
                }
            } else {
                T(3, sea.stat);
                T(4, sea.spec);
                T(5, sea.spread);
                XYZ(7);
                T(10, ktext[0]);
                T(11, ktext[1]);
                T(12, ktext[2]);
                if (weibull_values) {
                    R(6, wbu[2]);
                    R(17, wbu[0]);
                    R(18, wbu[1]);
                }
            }
        }

        auto put_text = [&](std::int32_t ln, std::int32_t col, const std::string& v) {
            // Lines beyond the layout's line count are dropped here, so the blocks below can stack
            // node, side and angle without checking whether the layout has room.
            if (ln > layout.lines) return;
            std::int32_t s = 0;
            PTPCVA(t, ln, col, v, s);
        };
        auto put_real = [&](std::int32_t ln, std::int32_t col, float v) {
            std::int32_t s = 0;
            PTPRVA(t, ln, col, v, s);
        };
        const std::string ssm_text = cut(integer_text(ssm), 4);
        if (orientation == 1) {
            put_text(1, 1, member_left);
            if (wss) {
                put_text(1, 2, ssm_text);
                put_text(1, 3, sea.hs);
                put_real(1, 4, ssu);
                put_text(1, 5, chk);
                put_text(1, 6, place);
                put_text(1, 7, rtrim(curve));
            } else {
                put_text(1, 2, status_text);
                put_real(1, 3, rea);
                put_text(1, 4, chk);
                put_text(1, 5, place);
                put_text(1, 6, rtrim(curve));
            }
            if (full) {
                // Under WSS the row has one more column before the check point, the Hs text, so
                // the second-line cells move one to the right.
                const std::int32_t c = wss ? 5 : 4;
                if (wss) {
                    put_text(2, 2, sea.direction);
                    put_text(2, 3, sea.period);
                }
                std::int32_t ln = 2;
                if (kind == "CORN-PNT") put_text(ln++, c, node);
                if (state.WNLON) put_text(ln++, c, wnl);
                put_text(2, c + 1, type_label);
                if (shell) put_text(2, c + 2, thickness);
            }
        } else if (orientation == 2) {
            put_text(1, 1, member_left);
            put_text(1, 2, wss ? ssm_text : status_text);
            put_real(1, 3, u);
            put_text(1, 4, chk);
            put_text(1, 5, place);
            if (full) {
                if (wss) {
                    put_text(2, 2, sea.direction);
                    put_text(3, 2, sea.hs);
                    put_text(4, 2, sea.period);
                }
                std::int32_t ln = 2;
                if (kind == "CORN-PNT") put_text(ln++, 4, node);
                if (shell) put_text(ln++, 4, side);
                if (state.WNLON) put_text(ln++, 4, wnl);
                put_text(2, 5, type_label);
                if (shell) put_text(3, 5, thickness);
            }
        } else {
            // Orientation 3 has a single line per row, and c counts its columns. The order of the
            // calls is the order of the columns, so a cell added or removed here moves everything
            // after it and has to match the layout.
            std::int32_t c = 0;
            put_text(1, ++c, member_left);
            if (wss) {
                put_text(1, ++c, cut(integer_text(ssm), 5));
                put_text(1, ++c, sea.direction);
                put_text(1, ++c, sea.hs);
                put_text(1, ++c, sea.period);
                put_real(1, ++c, ssu);
                put_real(1, ++c, static_cast<float>(life));
                put_real(1, ++c, ssc);
                put_text(1, ++c, sea.stat);
                put_text(1, ++c, sea.spec);
                put_text(1, ++c, sea.spread);
            } else {
                put_text(1, ++c, status_text);
                put_real(1, ++c, rea);
                put_real(1, ++c, static_cast<float>(life));
                put_real(1, ++c, cyc);
            }
            put_text(1, ++c, trim(type_label));
            put_text(1, ++c, cut(chk, 7));
            put_text(1, ++c, place);
            if (kind == "CORN-PNT") put_text(1, ++c, node);
            put_text(1, ++c, side);
            put_text(1, ++c, thickness);
            put_text(1, ++c, rtrim(curve));
            for (std::size_t j = 0; j < 3; ++j) {
                // The column is counted even when no coordinate is put, so the K-factors stay in
                // their own columns.
                ++c;
                if (have_points) put_real(1, c, xyz[j]);
            }
            for (std::size_t j = 0; j < 3; ++j) put_text(1, ++c, ktext[j]);
            if (state.WBLOPT >= 1)
                for (std::size_t j = 0; j < 3; ++j) put_real(1, ++c, wbu[j]);
            if (state.WNLON) put_text(1, ++c, wnl);
        }

        std::int32_t s = 0;
        if (orientation != 3) {
            // The slots serve orientations 1 and 2; orientation 3 has written its values above.
            // The smaller of the two counts keeps idx inside the slot arrays.
            for (std::int32_t i = 1; i <= std::min(layout.slot_count, kMaxSlots); ++i) {
                const auto idx = static_cast<std::size_t>(i - 1);
                const auto [ln, col] = layout.by_column[idx];
                // Column 0 marks a slot that this layout does not show.
                if (col == 0) continue;
                const char type_code = layout.types[idx];
                if (type_code == 'C') {
                    const long n = std::lround(real_slot[idx]);
                    // The number in the real slot selects the text, and the range test keeps a
                    // value outside 1 to kMaxSlots from indexing past the array.
                    if (n >= 1 && n <= kMaxSlots) put_text(ln, col, rtrim(text_slot[static_cast<std::size_t>(n - 1)]));
                } else if (type_code == 'I') {
                    PTPIVA(t, ln, col, static_cast<std::int32_t>(std::lround(real_slot[idx])), s);
                } else if (!blank_real[idx]) {
                    put_real(ln, col, real_slot[idx]);
                }
            }
            PTROWT(t, 1, 1, s);
            // Once PTPEND reports the end, the routine leaves at once, without the counts and the
            // closing line.
            if (PTPEND()) return;
        }
        PTROWB(t, s);
        if (PTPEND()) return;
    }

    // Rows were selected but the range left out every one of them; the counts are then replaced by
    // this one line.
    if (printed == 0) {
        keep(t);
        line(t, "No elements have usage factor within defined range for print-out");
        return;
    }
    line(t, padded("Number of elements printed : ", 29) + cut(integer_text(printed), 6));
    line(t, padded("Number of elements failed  : ", 29) + cut(integer_text(failed), 6));
    closing_rule(t, orientation, layout.width);
}
