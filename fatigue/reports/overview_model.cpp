// fatigue/reports/overview_model.cpp
//
// The overviews of the model data that the input commands make: the hot spots with
// the positions of their points, the elements of the current selection, the named
// element sets, the weld normal lines with their assignments and the K-factors of
// the runs and of the current selection.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fatigue/lookup/superelement_transformation.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/overview_support.hpp"
#include "fatigue/reports/report_support.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_reports::overview {
namespace {

// Reads three doubles of one record with RQXDA1. The array starts at zero, so a field that does
// not exist or a record number of 0 or less gives the position (0, 0, 0) instead of a read.
std::array<double, 3> doubles3(const Field& f, std::int32_t record) {
    std::array<double, 3> v{};
    if (!f.exists() || record <= 0) return v;
    std::int32_t nval = 0;
    RQXDA1(JGET, f.table, record, f.id, v, 3, nval);
    return v;
}

// The names of the members of the current selection, in the order of its walk.
std::vector<std::string> selection_names() {
    // QVMSBG opens the walk, QVMSNX moves rec from 0 to the next member until it gives 0 or less,
    // and QVMSEN closes it. The close stands outside the test on first, so it also runs when first
    // stays -1 and there is nothing to walk.
    const Field mem_nam = field("MEM.NAM");
    std::vector<std::string> names;
    std::int32_t first = -1;
    QVMSBG(" ", first);
    if (first != -1)
        for (std::int32_t rec = 0;;) {
            QVMSNX(rec);
            if (rec <= 0) break;
            names.push_back(text_of(mem_nam, rec, 8));
        }
    QVMSEN();
    return names;
}


std::string count8(std::int32_t n) { return padded(digits(n), 8); }

// The hot-spot label of a USE row's point: the hot spot's name or an interpolation
// point's label.
std::string point_label(std::int32_t htp, std::int32_t hot_record) {
    // The order of the tests matters: 30001 also passes the test on 20000, so the higher limit
    // must come first. A value of exactly 20000 falls through to the hot spot's name. Each label
    // is 12 characters wide, the width of the Hotspot column in the K-factor rows.
    if (htp > 30000) return "IntpPnt 3t/2";
    if (htp > 20000) return "IntpPnt 1t/2";
    return padded(trim(text_of(field("HOT.NME"), hot_record, 15)), 12);
}

// The superelement transformation of the hot spots that refer to the highest
// superelement, read once per print.
struct Transformation {
    bool read = false;
    bool ok = false;
    std::array<double, 16> t{}, tinv{};
    // The flag read is set before the call, so a failure is remembered as well: later points get
    // false at once and TVCTRN runs at most once for each object.
    bool get() {
        if (!read) {
            read = true;
            std::int32_t st = 0;
            TVCTRN(t, tinv, st);
            ok = st == 0;
        }
        return ok;
    }
};

}  // namespace

// The same walk as in selection_names, but it keeps the record numbers so that the caller can read
// other fields of the members. The walk is finished before the caller prints a line, so a print
// that is stopped halfway leaves no walk open.
std::vector<std::int32_t> selection_records() {
    std::vector<std::int32_t> records;
    std::int32_t first = -1;
    QVMSBG(" ", first);
    if (first != -1)
        for (std::int32_t rec = 0;;) {
            QVMSNX(rec);
            if (rec <= 0) break;
            records.push_back(rec);
        }
    QVMSEN();
    return records;
}

// Goes over the same hot spot records twice: first one status line for each, then a block with its
// three points. Each loop tests c.stopped at its head, so a stopped print does not go on reading
// storage.
void hotspots_overview(Context& c) {
    c.line(" ");
    c.heading("Current selection of Hotspots");
    const Field nme = field("HOT.NME"), txt = field("HOT.TXT"), sta = field("HOT.STA"), ref = field("HOT.REF");
    // The arrays el, co and labels share one index: 0 is the hot spot itself, 1 the point at t/2
    // and 2 the point at 3t/2. A change of order in one must be made in the others.
    const Field el[3] = {field("HOT.ELH"), field("HOT.ELI"), field("HOT.ELJ")};
    const Field co[3] = {field("HOT.COH"), field("HOT.COI"), field("HOT.COJ")};
    const auto hots = records_of(nme);
    if (hots.empty()) {
        c.line("* No hotspots have been created");
        return;
    }
    c.line(c.csv ? "Name        ; Status  ; Description" : "Name          Status    Description", true);
    const std::string s2 = c.sep("  ", "; ");
    for (const std::int32_t h : hots) {
        if (c.stopped) return;
        // Name and status with their separators take 12 + 2 + 8 + 2 = 24 characters, so 55
        // characters of description fill the narrow line of 79 exactly. The wide line takes all
        // 72.
        c.line(padded(trim(text_of(nme, h, 15)), 12) + s2 + padded(trim(text_of(sta, h, 15)), 8) + s2 +
                   padded(text_of(txt, h, 72), c.narrow ? 55 : 72),
               true);
    }
    c.line(" ");
    c.heading("Positions of the hotspots");
    // One object serves all the hot spots, and it reads nothing until the first hot spot that
    // refers to the highest superelement asks for it.
    Transformation transformation;
    bool first = true;
    for (const std::int32_t h : hots) {
        if (c.stopped) return;
        if (!first) c.line(" ");
        first = false;
        Columns title(79);
        title.at(1, "Hotspot: " + padded(trim(text_of(nme, h, 15)), 8));
        std::string status = padded(trim(text_of(sta, h, 15)), 8);
        status.insert(status.begin(), '(');
        status.push_back(')');
        title.at(63, status);
        c.line(title.str());
        // The bracketed status is padded to 8 characters and starts in column 63, so it closes in
        // column 72 and the underline is normally 72 dashes long, whatever the length of the name.
        c.line(std::string(title.str().size(), '-'));
        Columns head(79);
        head.at(1, "Pnt").at(7, "X-coord.").at(20, "Y-coord.").at(33, "Z-coord.").at(45, "DistToHotS");
        head.at(56, "Element").at(65, "CoordRef").marks(c.csv, {5, 18, 31, 44, 55, 64});
        c.line(head.str());
        const bool highest = trim(text_of(ref, h, 72)) == "HIGHEST-SUPERELEMENT";
        bool untransformed = false;
        // The stored position of the hot spot itself is kept as the origin for the distances of
        // the two other points.
        const std::array<double, 3> hot = doubles3(co[0], h);
        const char* labels[3] = {"HotS", "t1/2", "t3/2"};
        for (int p = 0; p < 3; ++p) {
            const std::array<double, 3> x = doubles3(co[p], h);
            std::array<double, 3> shown = x;
            if (highest) {
                if (transformation.get()) {
                    // The fourth component 1.0 makes this a homogeneous vector, so that a
                    // translation in the 4 by 4 inverse matrix acts on the point as well as the
                    // rotation. Only the first three components of the result are shown.
                    const std::array<double, 4> v{x[0], x[1], x[2], 1.0};
                    std::array<double, 4> y{};
                    TVMTVC(4, transformation.tinv, v, y);
                    shown = {y[0], y[1], y[2]};
                } else {
                    // The stored coordinates stay in the row, and the flag brings the note below
                    // the block once, however many of the three points are concerned.
                    untransformed = true;
                }
            }
            Columns row(79);
            row.at(1, labels[p]);
            row.right(6, 17, edited(shown[0], "(1PE12.5)"));
            row.right(19, 30, edited(shown[1], "(1PE12.5)"));
            row.right(32, 43, edited(shown[2], "(1PE12.5)"));
            if (p > 0) {
                // The distance uses the stored coordinates x and hot, not the shown ones. Both are
                // in the same system, so the value does not depend on whether the transformation
                // could be read. For x = (3, 4, 0) and hot = (0, 0, 0) it is 5.
                const double d = std::sqrt((x[0] - hot[0]) * (x[0] - hot[0]) + (x[1] - hot[1]) * (x[1] - hot[1]) +
                                           (x[2] - hot[2]) * (x[2] - hot[2]));
                // A distance is never negative, so its 11-character edit, such as 5.0000E+00,
                // starts with a blank in column 44. That leaves the column free for the semicolon
                // that marks puts there.
                row.right(44, 54, edited(d, "(1PE11.4)"));
            }
            row.at(56, padded(trim(text_of(el[p], h, 15)), 8));
            row.at(65, highest ? "HiLevSup" : "1.LevSup");
            // The marks overwrite what stands in their columns, so they are set last, in the gaps
            // between the fields.
            row.marks(c.csv, {5, 18, 31, 44, 55, 64});
            c.line(row.str());
        }
        if (untransformed)
            c.line("Note: the superelement transformation could not be read; coordinates are untransformed.");
    }
}

// The count c.so_far, filled by TVPROW, only decides whether there is anything to list. The number
// printed under the grid is that of the names the walk really gave.
void elements_overview(Context& c) {
    c.line(" ");
    c.line(" ");
    c.heading("Current selection of elements");
    if (c.so_far == 0) {
        c.line("* No elements have been selected");
        return;
    }
    const auto names = selection_names();
    name_grid(c, names, GridKind::kSelection);
    c.line("Number of elements in selection = " + count8(static_cast<std::int32_t>(names.size())));
}

// Each set is looked up again by its name before it is listed, and its members are collected in
// full before the first line about it is printed.
void named_sets_overview(Context& c) {
    c.line(" ");
    c.line(" ");
    c.heading("Current selection of named element sets");
    const Field set_nam = field("SET.NAM"), mem_nam = field("MEM.NAM");
    const auto sets = records_of(set_nam);
    if (sets.empty()) {
        c.line("* No named sets are present");
        return;
    }
    bool printed = false;
    for (const std::int32_t s : sets) {
        if (c.stopped) return;
        const std::string name = text_of(set_nam, s, 8);
        // Blank names and the sets for the current and for all elements are left out. The
        // comparison is with the untrimmed name of 8 characters, so only the right-adjusted
        // spellings with their leading blanks match.
        if (trim(name).empty() || name == " CURRENT" || name == " Current" || name == "     ALL" ||
            name == "     All")
            continue;
        // The name must lead back to this very record in the table of MEM.NAM. A set whose name
        // finds another record, for instance a duplicate name, is passed over. With no such table
        // found stays 0, and the set is passed over too.
        std::int32_t set = -1, found = 0;
        if (mem_nam.table > 0) DMFNAM(name, mem_nam.table, set, found);
        if (found != -1 || set != s) continue;
        std::vector<std::string> names;
        FrameSelectionEntry walk;
        framecheck::open_set_walk(walk, set, mem_nam.table, "MEM.NAM");
        for (std::int32_t rec = framecheck::next_set_member(walk); rec > 0; rec = framecheck::next_set_member(walk))
            names.push_back(text_of(mem_nam, rec, 8));
        // The walk is closed before any output, so neither the empty-set branch nor a stopped
        // print can leave it open.
        framecheck::close_set_walk(walk);
        printed = true;
        c.line(" ");
        c.line("Elements of set " + trim(name) + ":");
        // The fixed text "Elements of set " and the colon make 17 characters, so a set named DECK
        // gets 21 dashes.
        c.line(std::string(trim(name).size() + 17, '-'));
        if (names.empty()) {
            c.line("No elements in set");
            continue;
        }
        name_grid(c, names, GridKind::kSetOrLine);
        c.line("Number of elements in set = " + count8(static_cast<std::int32_t>(names.size())));
    }
    // Reached when sets exist but all were passed over above. A set without elements does not lead
    // here, because printed is set before its names are looked at.
    if (!printed) {
        c.line(" ");
        c.line("* Print overview Named Element Sets: No named element sets are present");
    }
}

// Prints three parts from one list of line records: names with descriptions, the coordinates of
// the two points with the angle, and the elements and hot spots that carry each line.
void weld_lines_overview(Context& c) {
    c.line(" ");
    c.heading("Current selection of Weld Normal (WN) lines:");
    const Field nme = field("WNL.NME"), txt = field("WNL.TXT"), sta = field("WNL.STA"), nod = field("WNL.NOD"),
                crd = field("WNL.CRD"), ang = field("WNL.ANG"), ref = field("WNL.REF"), set = field("WNL.SET");
    const auto lines = records_of(nme);
    if (lines.empty()) {
        c.line("* No lines have been created");
        return;
    }
    c.line(c.csv ? "Name        ; Status  ; Description" : "Name          Status    Description", true);
    for (const std::int32_t w : lines) {
        if (c.stopped) return;
        // Padded to the full 132 characters so that the substr calls below, which start as far in
        // as 106, can never begin past the end of the string and throw.
        const std::string description = padded(text_of(txt, w, 132), 132);
        const std::string s2 = c.sep("  ", "; ");
        const std::string head = padded(trim(text_of(nme, w, 15)), 12) + s2 + padded(trim(text_of(sta, w, 15)), 8) + s2;
        // A continuation line is printed only when it carries description text.
        auto continuation = [&](std::size_t from, std::size_t n) {
            if (trim(description.substr(from, n)).empty()) return;
            Columns more(131);
            // Column 25 is where the description starts after the 24 characters of head, and the
            // marks in 13 and 23 repeat the semicolons of head, so a continuation keeps the same
            // fields.
            more.at(25, rtrim(description.substr(from, n))).marks(c.csv, {13, 23});
            c.line(more.str(), true);
        };
        // The pieces add up to the whole description in both layouts: 48 + 48 + 36 = 132 and 106 +
        // 26 = 132. With the 24 characters in front the longest lines are 72 and 130, within the
        // limits of 79 and 131.
        if (c.narrow) {
            c.line(head + rtrim(description.substr(0, 48)), true);
            continuation(48, 48);
            continuation(96, 36);
        } else {
            c.line(head + rtrim(description.substr(0, 106)), true);
            continuation(106, 26);
        }
    }
    c.line(" ");
    c.heading("Data of WN lines and angles of related stress sectors:");
    {
        Columns h1(79), h2(79);
        h1.at(15, "NodePnt1").at(65, "Sector");
        h2.at(1, "Name").at(15, "NodePnt2").at(25, "XYZ-CoordPnt1").at(40, "XYZ-CoordPnt2").at(55, "CoordRef");
        h2.at(65, "Angle");
        c.line(h1.str());
        c.line(h2.str());
    }
    for (const std::int32_t w : lines) {
        if (c.stopped) return;
        const auto nodes = integers_of(nod, w, 4);
        const auto xyz = reals_of(crd, w, 6);
        // One row for each of x, y and z. The first three reals belong to point 1 and the next
        // three to point 2, so row k = 1 shows xyz[1] and xyz[4] beside the second node. Name,
        // reference and angle stand only in the first row, and a node number of 0 or less prints
        // as dashes.
        for (int k = 0; k < 3; ++k) {
            Columns row(79);
            if (k == 0) row.at(1, padded(trim(text_of(nme, w, 15)), 12));
            if (k < 2) row.right(15, 22, nodes[static_cast<std::size_t>(k)] > 0 ? digits(nodes[static_cast<std::size_t>(k)]) : "---");
            row.right(25, 37, edited_single(xyz[static_cast<std::size_t>(k)], "(1PE13.6)"));
            row.right(40, 52, edited_single(xyz[static_cast<std::size_t>(3 + k)], "(1PE13.6)"));
            if (k == 0) {
                row.at(55, padded(trim(text_of(ref, w, 72)), 8));
                row.at(65, compact(real_of(ang, w)));
            }
            row.marks(c.csv, {13, 23, 38, 53, 63});
            c.line(row.str());
        }
        c.line(" ");
    }
    c.heading("Current assigments of WN lines to elements and hotspots:");
    // The switch in the run state decides, not the stored fields: while it is off, assignments
    // still held by members or hot spots are not listed.
    if (!fatigue::run_state().WNLON) {
        c.line("!! Assignments turned off, deleted or not defined. No WN lines are applied.");
        return;
    }
    const Field mem_nam = field("MEM.NAM"), mem_wnl = field("MEM.WNL"), hot_nme = field("HOT.NME"),
                hot_wnl = field("HOT.WNL");
    // Both record lists are read once before the loop, because each weld line goes through all of
    // them again. The assignment is kept on the member or hot spot as the record number of its
    // line.
    const auto members = records_of(mem_nam);
    const auto hots = records_of(hot_nme);
    bool first = true;
    for (const std::int32_t w : lines) {
        if (c.stopped) return;
        if (!first) c.line(" ");
        first = false;
        const std::string name = trim(text_of(nme, w, 15));
        c.line("Assigments of WN line " + name + ":");
        c.line(std::string(name.size() + 23, '-'));
        std::string set_name = text_of(set, w, 15);
        // NUL characters in the stored name become blanks first, so that the trim can take them
        // off the end and the colon follows the name.
        std::replace(set_name.begin(), set_name.end(), '\0', ' ');
        c.line("Assigned elements of set " + trim(set_name) + ":");
        std::vector<std::string> names;
        // Without the field MEM.WNL the list stays empty and the line reports no assignments.
        // HOT.WNL is treated in the same way below.
        if (mem_wnl.exists())
            for (const std::int32_t m : members)
                if (integer_of(mem_wnl, m) == w) names.push_back(text_of(mem_nam, m, 8));
        if (names.empty()) {
            c.line("!! No assignments.");
        } else {
            name_grid(c, names, GridKind::kSetOrLine);
            c.line("Number of elements in set = " + count8(static_cast<std::int32_t>(names.size())));
        }
        c.line(" ");
        c.line("Hotspots:");
        std::vector<std::string> hot_names;
        if (hot_wnl.exists())
            for (const std::int32_t h : hots)
                if (integer_of(hot_wnl, h) == w) hot_names.push_back(text_of(hot_nme, h, 15));
        if (hot_names.empty()) {
            c.line("!! No assignments.");
        } else {
            name_grid(c, hot_names, GridKind::kHotspots);
            c.line("Number of hotspots = " + count8(static_cast<std::int32_t>(hot_names.size())));
        }
    }
}

namespace {

// The three K-factors left-adjusted in 12 characters from columns 24, 37 and 50.
void put_factors(Columns& row, const std::vector<float>& k) {
    // Each factor takes 12 columns and one for the separator, so the semicolons fall in 36, 49 and
    // 62. A vector with fewer than three values fills only the columns it has.
    for (std::size_t i = 0; i < 3 && i < k.size(); ++i)
        row.at(24 + 13 * i, padded(trim(edited_single(k[i], "(1PE10.4)")), 12));
}

}  // namespace

// Prints the defaults, then the factors used by the executed runs unless this is a Show print, and
// last the factors now assigned to the selected elements.
void kfactors_overview(Context& c) {
    c.line(" ");
    c.line(" ");
    c.heading("K-factors (SCFs) of the elements");
    c.line("Default values applies for elements which have no assigned K-factors.");
    c.line("Only SHELL elements may have stress type dependent K-factors.");
    c.line(" ");
    c.line("Current default values of K-factors:");
    {
        Columns h(79);
        if (c.csv) h.at(24, "Axial       ;Bending     ;Shear      ;").marks(true, {13, 23});
        else h.at(24, "Axial        Bending      Shear");
        c.line(h.str());
    }
    std::vector<float> scf(24, 0.0f);
    {
        std::int32_t got = 0, more = 0;
        HXGERA("SHELL SCF", 24, 1, got, scf, more);
        Columns row(79);
        // Of the 24 values of the setting, those with index 6, 12 and 18 are shown as axial,
        // bending and shear. The buffer starts at zero, so a value that HXGERA does not fill
        // prints as zero.
        put_factors(row, {scf[6], scf[12], scf[18]});
        row.marks(c.csv, {13, 23, 36, 49, 62});
        c.line(row.str());
    }
    c.line(" ");
    if (c.show) {
        c.heading("Assigned K-factors of current element selection:", '-');
    } else {
        c.heading("K-factors of executed runs and assignments to elements of current selection:", '-');
    }
    // The headings of the factor rows; in the semicolon file one heading field per
    // column of the rows, "Run" and "Element" each in its own.
    auto factor_heading = [&](bool hot) {
        Columns h(79);
        h.at(1, "Run").at(14, "Element");
        if (c.csv) h.at(24, hot ? "Axial       ;Bending     ;Shear       ;Hotspot     ;" : "Axial       ;Bending     ;Shear       ;");
        else h.at(24, hot ? "Axial        Bending      Shear        Hotspot      " : "Axial        Bending      Shear        ");
        h.marks(c.csv, {13, 23});
        c.line(h.str());
    };
    if (!c.show) {
        const Field run_nam = field("RUN.NAM"), use_run = field("USE.RUN"), use_fcp = field("USE.FCP"),
                    use_mem = field("USE.MEM"), use_scf = field("USE.SCF"), use_htp = field("USE.HTP"),
                    use_hot = field("USE.HOT");
        const auto rows = records_of(use_run);
        std::vector<std::int32_t> row_run;
        row_run.reserve(rows.size());
        // The run of each USE row is read once into row_run, so the loop below can go through all
        // rows for every run without going back to storage each time.
        for (const std::int32_t r : rows) row_run.push_back(integer_of(use_run, r));
        for (const std::int32_t run : records_of(run_nam)) {
            // A break and not a return: the code below still runs, but Context::line drops its
            // text once the print is stopped.
            if (c.stopped) break;
            bool started = false, hot = false;
            for (std::size_t i = 0; i < rows.size() && !c.stopped; ++i) {
                if (row_run[i] != run) continue;
                const std::int32_t r = rows[i];
                // The heading waits for the first row of the run, so a run without rows prints
                // nothing. That first row also decides for the whole run whether the hot spot
                // column is there.
                if (!started) {
                    started = true;
                    hot = trim(text_of(use_fcp, r, 15)) == "HOTSPOTS";
                    c.line(" ");
                    if (hot) {
                        c.line("Hotspot fatigue check: K-factors of elements related to ");
                        c.line("                       Hotspots and Interpolation points");
                    } else {
                        c.line("Element fatigue check:");
                    }
                    factor_heading(hot);
                }
                const auto k = reals_of(use_scf, r, 3);
                // A row counts as assigned only when all three factors are above zero: (1.5, 1.2,
                // 0) is left out. Written as a negation, the test also leaves out a NaN. The
                // heading is already printed by then and may stand without rows.
                if (!(k[0] > 0.0f && k[1] > 0.0f && k[2] > 0.0f)) continue;
                Columns row(79);
                row.at(1, padded(trim(text_of(run_nam, run, 8)), 12));
                row.at(14, trim(text_of(use_mem, r, 8)));
                put_factors(row, k);
                if (hot) row.at(63, point_label(integer_of(use_htp, r), integer_of(use_hot, r)));
                row.marks(c.csv, {13, 23, 36, 49, 62});
                c.line(row.str());
            }
        }
    }
    if (c.so_far == 0) {
        c.line(" ");
        c.line("* No elements in current element selection");
    } else {
        const Field mem_nam = field("MEM.NAM"), mem_kfc = field("MEM.KFC");
        bool any = false;
        for (const std::int32_t m : selection_records()) {
            if (c.stopped) break;
            const auto k = reals_of(mem_kfc, m, 3);
            if (!(k[0] > 0.0f && k[1] > 0.0f && k[2] > 0.0f)) continue;
            // Here the heading comes after the test on the factors, so it appears only with the
            // first element that has its own. If none has, the closing message stands in its
            // place.
            if (!any) {
                c.line(" ");
                Columns h(79);
                h.at(1, "Run").at(14, "Element");
                if (c.csv) h.at(24, "Axial       ;Bending     ;Shear       ;");
                else h.at(24, "Axial        Bending      Shear");
                h.marks(c.csv, {13, 23});
                c.line(h.str());
            }
            any = true;
            Columns row(79);
            row.at(1, "Current").at(14, trim(text_of(mem_nam, m, 8)));
            put_factors(row, k);
            row.marks(c.csv, {13, 23, 36, 49, 62});
            c.line(row.str());
        }
        if (!any) {
            c.line(" ");
            c.line("* No assigned K-factors to elements of current selection. Default values apply.");
        }
    }
}

}  // namespace fatigue_reports::overview
