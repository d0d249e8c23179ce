// fatigue/commands/check_point_commands.cpp
//
// TVHOTS: the element check of CREATE FATIGUE-CHECK-POINTS (accept and dialog
// refill) and the hand-over of its Show button to the print command.
#include "fatigue/commands/check_point_commands.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <string>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/hotspot_points.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/lookup/superelement_transformation.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {

// Carries out the dialog actions for fatigue check points, from the choice of an element position
// to the storing of a named hot spot. TVHOTS matches the action text and picks the routine. Dialog
// values are read and refilled by key, choices go to the settings, and an accepted hot spot
// becomes a record of table HOT. A hot-spot accept passes through hotspot_accept, which restores
// settings after a refusal, into hotspot_accept_work, which checks and stores. The both-sides flag
// and the last dialog contents are static and carry over from one call to the next.
bool& both_sides_flag() {
    static bool flag = false;
    return flag;
}

namespace {

// One row links the dialog's wording to the stored value, so accept and refill translate through
// the same table. The views point at string literals and stay valid for the whole run.
struct CheckPosition {
    std::string_view alternative;  // the "Elpos" alternative
    std::string_view value;        // the stored position value
    std::string_view side_box;     // the side radio box, empty when none
};

// The first row doubles as the default for an unmatched text, so its place matters; the order of
// the others does not.
constexpr std::array<CheckPosition, 9> kPositions{{
    {"Element stress points", "STRS-PNT", "StrsElSide"},
    {"Element surfaces", "SURF-PNT", "SurfElSide"},
    {"Element corners", "CORN-PNT", "CornElSide"},
    {"Element middle plane", "MID-PLAN", ""},
    {"Element membrane", "MEMBRANE", ""},
    {"Centre stress points", "CENT-STRS", "CntStrElSide"},
    {"Centre surface points", "CENT-SURF", "CntSurElSide"},
    {"Centroid element", "CENT-MIDP", ""},
    {"Centroid membrane", "CENT-MEMB", ""},
}};

const CheckPosition& position_of_alternative(std::string_view alternative) {
    for (const CheckPosition& p : kPositions)
        if (p.alternative == alternative) return p;
    // An unknown or empty alternative counts as the element stress points.
    return kPositions[0];
}
const CheckPosition* position_of_value(std::string_view value) {
    for (const CheckPosition& p : kPositions)
        if (p.value == value) return &p;
    // Unlike the search by alternative, this one reports a miss and leaves the default to the
    // caller.
    return nullptr;
}

std::string read_alternative(std::string_view key, std::int32_t& status) {
    std::string text(40, ' ');
    XSGALT(key, text, status);
    return trimmed(text);
}

// Element check accept: the position, its side and the reference system. Every
// value is read before a setting is written, so that a failed read changes nothing.
void element_check_accept(std::int32_t& status) {
    std::int32_t read = 0;
    // The lookup accepts the text of a failed read, since an unmatched text gives the first row;
    // the status is tested before the row is used.
    const CheckPosition& position = position_of_alternative(read_alternative("Elpos", read));
    if (read != 0) {
        status = read;
        return;
    }
    // The side stays blank for positions without a side box, such as the middle plane, and is
    // stored that way.
    std::string side(8, ' ');
    bool both = false;
    if (!position.side_box.empty()) {
        const std::string chosen = read_alternative(position.side_box, read);
        if (read != 0) {
            status = read;
            return;
        }
        if (chosen == "+z side") {
            side = "TOP";
        } else if (chosen == "-z side") {
            side = "BOTTOM";
        } else {
            // An answer other than the two named sides counts as both.
            side = "BOTH";
            both = true;
        }
    }
    const std::string refsys = read_alternative("Refsys", read);
    if (read != 0) {
        status = read;
        return;
    }
    // Writing starts only here, after the last read that can fail. The flag is set on each accept,
    // so a one-sided choice clears an earlier "both".
    both_sides_flag() = both;
    HXCHTC("FATIGUE CHECK POINTS", position.value);
    HXCHTC("ELEMENT CHECK POSITION", position.value);
    HXCHTC("FATIGUE CHECK SIDE", side);
    HXCHTC("COORD REF SYSTEM", refsys == "Top level superelement" ? "HIGHEST-SUPERELEMENT" : "CURRENT-SUPERELEMENT");
}

// Element check refill from the newest run that is not a hot-spot run.
void element_check_update() {
    // For a new model the dialog is left as it stands.
    if (fatigue::run_state().new_model) return;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) return;
    const Field fcp = field("RUN.FCP");
    if (!fcp.exists()) return;
    const std::vector<std::int32_t> runs = records_of(fcp);
    // Walks the records backwards and stops at the first run with another position than hot spots;
    // when there is none, the dialog keeps its contents.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const std::string position = trimmed(text_of(fcp, *it, 15));
        if (position == "HOTSPOTS") continue;
        const std::string crs = trimmed(text_of(field("RUN.CRS"), *it, 72));
        const std::string fcs = trimmed(text_of(field("RUN.FCS"), *it, 8));
        const CheckPosition* p = position_of_value(position);
        // A stored position that is not in the table is shown as the first row.
        if (p == nullptr) p = &kPositions[0];
        std::int32_t put = 0;
        if (!p->side_box.empty()) {
            // A stored side other than TOP or BOTTOM, blank included, is shown as both sides.
            const char* side = fcs == "TOP" ? "+z side" : fcs == "BOTTOM" ? "-z side" : "Both sides";
            XSPALT(p->side_box, side, put);
        }
        XSPALT("Elpos", p->alternative, put);
        XSPALT("Refsys", crs == "HIGHEST-SUPERELEMENT" ? "Top level Superelement" : "Current Superelement", put);
        return;
    }
}


// ---- Hot spots ---------------------------------------------------------------------

struct HotspotPoint {
    std::string_view id, box, state_prefix, label;  // "Id-hot", element box suffix, "Hot-", report name
    // A nonzero error refuses the hot spot. The alt codes are those of alt_code: 1 node, 2
    // coordinates, 3 element coordinates, 0 none of these.
    std::int32_t node = -1, surface = -1, element = 0, internal = 0, error = 0, alt = 0;
    std::string element_text = std::string(15, ' ');
    std::array<double, 3> xyz{};
    // For a triangular element the third value is zeta and the fourth is A3, the order in which
    // hotspot_update reads them back.
    std::array<double, 4> natural{};
};

// What the hot-spot dialog keeps from one call to the next.
struct HotspotDialogState {
    std::array<std::int32_t, 3> elements{};   // the element numbers of H, I, J last held
    std::array<std::int32_t, 3> kinds{};      // their coordinate kind codes
    // A shape holds until element_labels finds a supported element for that point, and it is
    // handed to TVHPNT when the point is located.
    std::array<std::string, 3> shapes{"Quadri", "Quadri", "Quadri"};
    // Two texts per point: entry 2k holds the shape state and entry 2k + 1 the element type state,
    // each with the point's prefix.
    std::array<std::string, 6> states{};      // the IAS texts last set
    std::array<double, 3> aux{};              // the auxiliary point last held
    bool first_update = true;
};
HotspotDialogState& hotspot_dialog() {
    static HotspotDialogState s;
    return s;
}

// The code tells hotspot_update which natural coordinate fields to fill; with 0 none of them is
// filled.
std::int32_t coordinate_kind(std::int32_t type) {
    const std::string_view shape = hotspot_shape(type);
    return shape == "Quadri" ? 6 : shape == "Triang" ? 5 : shape == "Tetra" ? 4 : 0;
}

std::string number_text(double v) {
    // The format takes 17 characters for a positive value with a two-digit exponent, which leaves
    // the first of the 18 for a minus sign.
    std::string text(18, ' ');
    std::int32_t length = 0;
    DBLTXT(v, "R", "(1PE18.11)", 0, text, 18, length);
    return text;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Gives messages only and never refuses a hot spot. The tolerance of 1e-5 is absolute, in the
// length unit of the coordinates.
void geometry_notices(const HotspotPoint& h, const HotspotPoint& i, const HotspotPoint& j, bool highest) {
    const double dij = distance(i.xyz, j.xyz), dhi = distance(h.xyz, i.xyz), dhj = distance(h.xyz, j.xyz);
    auto notice = [](std::initializer_list<std::string_view> lines) {
        MSGPUT(" ");
        for (std::string_view l : lines) MSGPUT(l);
        MSGUSE(0);
    };
    // The chain gives at most one notice on coinciding points; the test on which point is closer
    // stands apart and can add a second one.
    if (dij < 1e-5 && dhi < 1e-5) notice({"!!! All points are at the same position."});
    else if (dij < 1e-5) notice({"!!! The interpolation points are at the same position."});
    else if (dhi < 1e-5) notice({"!!! Hotspot and interpolation point t/2 are at the same position."});
    else if (dhj < 1e-5) notice({"!!! Hotspot and interpolation point 3t/2 are at the same position."});
    if (dhi > dhj) notice({"!!! Interpolation point 3t/2 is closest to the hotspot."});
    // Coinciding points do not define the line and the offset used below, so the straightness test
    // is skipped.
    if (dij < 1e-5 || dhi < 1e-5 || dhj < 1e-5) return;
    std::array<double, 3> pp{};
    double dp = 0.0, rd = 0.0;
    TVLSQF(i.xyz, h.xyz, j.xyz, 3, pp, dp, rd);
    // Written as a negation so that a NaN distance ends the routine as well.
    if (!(dp > 1e-5)) return;
    if (highest) {
        std::array<double, 16> t{}, inverse{};
        std::int32_t st = 0;
        TVCTRN(t, inverse, st);
        // The fourth component of 1 lets the translation part of the 4 by 4 matrix act on the
        // point. Only the printed position is transformed; DP and RD keep the values found before.
        const std::array<double, 4> x{pp[0], pp[1], pp[2], 1.0};
        std::array<double, 4> y{};
        TVMTVC(4, inverse, x, y);
        pp = {y[0], y[1], y[2]};
    }
    notice({"!!! The hotspot and the interpolation points are not on a straight line.",
            "                    T/2                                        ",
            "                     *                                         ",
            "                +    .        +                                ",
            "            +        . DP              +                       ",
            "        +      RD    .                          +              ",
            "     *---------------|----------------------------------*      ",
            "   Hotspot           PP                                3T/2    ", " ",
            "PP: Point at Hotspot-3T/2 line with shortest distance to T/2", "DP: Distance PP - T/2",
            "RD: Relative distance of PP from Hotspot", "    (RD = 0: PP at Hotspot, RD = 1: PP at 3T/2)",
            "    DP, RD      =" + number_text(dp) + " " + number_text(rd),
            "    PP: X,Y,Z   =" + number_text(pp[0]) + " " + number_text(pp[1]) + " " + number_text(pp[2])});
}

// Only reports the outcome. The caller must set the status itself, and an accepted hot spot must
// already be stored when this is called.
void closing(bool accepted, const std::string& name) {
    const std::string n = trimmed(name);
    if (accepted) {
        MSGPUT(" ");
        MSGPUT("PROCESSING OF INPUT DATA COMPLETED FOR  HOTSPOT: " + n);
        MSGPUT("STATUS: INPUT ACCEPTED AND SAVED");
        MSGPUT(" ");
    } else {
        MSGPUT(" ");
        MSGPUT("PROCESSING OF INPUT DATA COMPLETED FOR HOTSPOT: " + n);
        MSGPUT("STATUS: INPUT NOT ACCEPTED. SEE MESSAGES ABOVE");
    }
    MSGUSE(0);
}

// The codes are stored in HOT.ALT and decoded again by hotspot_update, so changing a number
// changes the meaning of existing records. Element coordinates are not accepted for the auxiliary
// point and give 0.
std::int32_t alt_code(std::string_view alternative, bool aux) {
    if (alternative == "Node") return 1;
    if (alternative == "Coordinates") return 2;
    if (alternative == "Element Coordinates" && !aux) return 3;
    return 0;
}

// Writes the HOT record of an accepted hot spot; false when the text cannot be read.
bool write_hotspot(const std::string& name, const std::string& ref, std::int32_t trn,
                   std::array<HotspotPoint, 3>& p, const HotspotPoint& aux, std::int32_t& status) {
    // The description is read before the record is made, so a failing read leaves
    // no empty record.
    std::string text(72, ' ');
    std::int32_t read = 0;
    XSGTXT("HotTxt", text, read);
    // Only a negative status stops the storing; with a positive one the hot spot is still written.
    if (read < 0) {
        MSGPUT("TVHOTS Error from WenLox  STATUS: $$$$$$$$");
        MSIINT(read);
        MSGUSE(2);
        status = 1;
        return false;
    }
    const Field nme = field("HOT.NME");
    // The stamp must be taken before the record is created, because note_named_record_added is
    // given the state of the table from before the addition.
    const std::uint64_t before = storage::table_change_stamp(nme.table);
    std::int32_t rec = storage::JNOADR, ierr = 0;
    RQRECN(nme.table, rec, ierr);
    // Both the error code and the record number are tested, since the field writes below need a
    // real record.
    if (ierr != 0 || rec <= 0) {
        report_storage_error("TVHOTS");
        status = 1;
        return false;
    }
    const std::int32_t t = nme.table;
    auto put_text = [&](std::string_view f, std::string value, std::int32_t length) {
        // Brings the text to exactly the field length: shorter ones are padded with blanks, longer
        // ones are cut.
        value.resize(static_cast<std::size_t>(length), ' ');
        std::int32_t n = length;
        RQXC1(storage::JPUT, t, rec, field(f).id, value, n);
    };
    auto put_int = [&](std::string_view f, std::int32_t v) { RQXI1(storage::JPUT, t, rec, field(f).id, v); };
    auto put_dbls = [&](std::string_view f, std::span<const double> v) {
        // The same routine serves reading and writing, so it is given a copy of its own instead of
        // the caller's read-only values.
        std::vector<double> copy(v.begin(), v.end());
        std::int32_t n = static_cast<std::int32_t>(copy.size());
        RQXDA1(storage::JPUT, t, rec, field(f).id, copy, n, n);
    };
    put_text("HOT.STA", "ACTIVE", 15);
    put_text("HOT.NME", name, 15);
    put_text("HOT.TXT", text, 72);
    put_text("HOT.REF", ref, 72);
    put_int("HOT.TRN", trn);
    put_int("HOT.WNL", -1);
    const char* letters = "HIJ";
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string c(1, letters[k]);
        put_int("HOT.ND" + c, p[k].node);
        put_text("HOT.EL" + c, p[k].element_text, 15);
        put_dbls("HOT.CO" + c, p[k].xyz);
        put_int("HOT.SU" + c, p[k].surface);
        put_dbls("HOT.XI" + c, p[k].natural);
    }
    put_int("HOT.NDA", aux.node);
    put_dbls("HOT.COA", aux.xyz);
    // The order is H, I, J, auxiliary. A hot spot given by node, both other points by element
    // coordinates and no auxiliary point is stored as (1, 3, 3, 0).
    std::array<std::int32_t, 4> alts{p[0].alt, p[1].alt, p[2].alt, aux.alt};
    std::int32_t n4 = 4;
    RQXIA1(storage::JPUT, t, rec, field("HOT.ALT").id, alts, 4, n4);
    // The six states are joined into one text of 6 * 18 = 108 characters. The padding keeps each
    // one at its fixed offset, even when it is empty.
    std::string states;
    for (const std::string& s : hotspot_dialog().states) {
        std::string padded = s;
        padded.resize(18, ' ');
        states += padded;
    }
    std::int32_t n6 = 6, nc = 18;
    RQXCA1(storage::JPUT, t, rec, field("HOT.IAS").id, storage::TextArray{states, 18}, 6, n6, nc);
    note_named_record_added("HOT", before, rec);
    std::int32_t put = 0;
    XSPINT("AllHot", 1, put);
    XSPINT("HotLst", 1, put);
    return true;
}

void element_labels(std::string_view action, std::string_view mode, std::int32_t element, std::int32_t& status);

void hotspot_accept_work(std::string_view action, std::int32_t& status) {
    HXCHTC("FATIGUE CHECK POINTS", "HOTSPOTS");
    both_sides_flag() = false;
    // The action: "Cre+Hot+Only+Acc" and the like; a dialog without the selection's
    // buttons gives it in its radio box "HotAct".
    const std::string what = selection_action(action, "HotAct");
    std::string raw(15, ' ');
    std::int32_t read = 0;
    XSGTXT("HotNam", raw, read);
    if (read == 1 || trimmed(raw).empty()) {
        say("!!! No Hotspot name. Enter name.", 0);
        status = 1;
        closing(false, "");
        return;
    }
    if (read < 0) {
        MSGPUT("TVHOTS Error from WenLox  STATUS: $$$$$$$$");
        MSIINT(read);
        MSGUSE(2);
        status = 1;
        return;
    }
    std::string name = trimmed(raw);
    // The name is padded to the 15 characters with which HOT.NME is stored before it is used as a
    // search key.
    name.resize(15, ' ');
    std::int32_t trn = 1;
    {
        std::string yes(8, ' ');
        std::int32_t r = 0;
        XSGALT("Trans", yes, r);
        // The transformation stays on unless "No" was actually read; a failed read counts as yes.
        if (r == 0 && trimmed(yes) == "No") trn = 0;
    }
    HXCHIC("COMMON REF SYSTEM", trn);
    std::string refsys(40, ' ');
    std::int32_t r = 0;
    XSGALT("Refsys", refsys, r);
    const bool highest = trimmed(refsys) == "Top level superelement";
    const std::string ref = highest ? "HIGHEST-SUPERELEMENT" : "CURRENT-SUPERELEMENT";
    HXCHTC("COORD REF SYSTEM", ref);

    const Field nme = field("HOT.NME"), sta = field("HOT.STA");
    // The hot spots before this one, which only "Only" needs.
    const std::vector<std::int32_t> records = what == "Only" ? records_of(nme) : std::vector<std::int32_t>{};
    MSGPUT("  ");
    MSGPUT("PROCESSING INPUT DATA FOR HOTSPOT: " + trimmed(name));
    MSGPUT(std::string(43, '-'));
    MSGUSE(0);
    // Stays -1 when the table has no such field or the name is not found, which leads to the
    // creation of a new hot spot.
    std::int32_t pos = 0, existing = -1;
    if (nme.exists()) RQFNDC(nme.table, nme.id, name, pos, existing);
    auto set_state = [&](std::int32_t rec, std::string_view state) {
        std::string v(state);
        v.resize(15, ' ');
        std::int32_t n = 15;
        RQXC1(storage::JPUT, sta.table, rec, sta.id, v, n);
    };
    const std::string shown = trimmed(name);
    // For a known name only the state changes: the points in the dialog are not read and the
    // stored geometry stays.
    if (existing > 0) {
        if (what == "Exclude") {
            set_state(existing, "INACTIVE");
            say("Hotspot " + shown + " is made inactive", 0);
        } else if (what == "Only") {
            // One pass activates the named hot spot and deactivates the others, so it ends up
            // active even if it was inactive before.
            for (std::int32_t rec : records) set_state(rec, rec == existing ? "ACTIVE" : "INACTIVE");
            say("All hotspots except hotspot " + shown + " are made inactive", 0);
        } else if (trimmed(text_of(sta, existing, 15)) == "ACTIVE") {
            say("!!! Hotspot " + shown + " exists and is active. Change hotspot name!", 0);
            // This is the one refusal for a known name; the other branches leave status 0 and are
            // reported as accepted.
            status = 1;
        } else {
            set_state(existing, "ACTIVE");
            say("Hotspot " + shown + " is inactive but is made active again with the same data.", 0);
        }
        std::int32_t put = 0;
        XSPINT("AllHot", 1, put);
        XSPINT("HotLst", 1, put);
        closing(status == 0, name);
        return;
    }
    // Excluding needs a stored hot spot, so an unknown name is refused before a point is located.
    if (what == "Exclude") {
        say("!!! No Hotspots exist. Action \"Exclude\" is ignored.", 0);
        status = 1;
        closing(false, name);
        return;
    }

    auto& dialog = hotspot_dialog();
    std::array<HotspotPoint, 3> p{{{"Id-hot", "Hot", "Hot-", "Hotspot"},
                                   {"Id-t/2", "1t/2", "1t2-", "Point t/2"},
                                   {"Id-3t/2", "3t/2", "3t2-", "Point 3t/2"}}};
    HotspotPoint aux{"Id-aux", "", "", ""};
    std::int32_t last_read = 0;
    const char* label_actions[3] = {"Cre+Hot+Ele+Hot+Upd", "Cre+Hot+Ele+1t2+Upd", "Cre+Hot+Ele+3t2+Upd"};
    const char* element_fields[3] = {"EleN-hot", "EleN-t/2", "EleN-3t/2"};
    for (std::size_t k = 0; k < 3; ++k) {
        std::string alt(30, ' ');
        XSGALT(p[k].id, alt, last_read);
        p[k].surface = -1;
        const std::string a = trimmed(alt);
        if (a == "Element Coordinates") {
            // The shape of the natural coordinates follows the element's type.
            std::int32_t element = 0, r = 0, st = 0;
            XSGINT(element_fields[k], element, r);
            // Must run before TVHPNT, which is passed the shape that this call may change. "Upd"
            // makes it use the element number just read.
            if (r == 0) element_labels(label_actions[k], "Upd", element, st);
        }
        TVHPNT(p[k].id, a, p[k].node, -1, dialog.shapes[k], p[k].element_text, p[k].element, p[k].internal,
               p[k].xyz, p[k].natural, p[k].error);
        p[k].alt = alt_code(a, false);
        // Kept even if the hot spot is refused later; hotspot_update offers these numbers again
        // while no hot spot is stored.
        dialog.elements[k] = p[k].element;
    }
    std::string sel(8, ' ');
    XSGALT("Sel-aux", sel, last_read);
    const std::string sel_aux = trimmed(sel);
    if (sel_aux == "Enter") {
        std::string alt(30, ' ');
        XSGALT("Id-aux", alt, last_read);
        const std::string a = trimmed(alt);
        std::array<double, 4> unused{};
        TVHPNT("Id-aux", a, aux.node, -1, dialog.shapes[0], aux.element_text, aux.element, aux.internal, aux.xyz,
               unused, aux.error);
        aux.alt = alt_code(a, true);
        dialog.aux = aux.xyz;
    } else {
        // Without an auxiliary point the surface of the three points is 0, while the record holds
        // node -1, zero coordinates and code 0 for the point itself.
        aux.node = -1;
        for (auto& q : p) q.surface = 0;
    }
    const bool refused_read = last_read == 1;
    // The points are all located before this test, so messages for several wrong points can appear
    // in one attempt.
    const bool any_error = aux.error != 0 || p[0].error != 0 || p[1].error != 0 || p[2].error != 0;
    if (refused_read || any_error) {
        status = 1;
        closing(false, name);
        return;
    }
    // Two interpolation points in one element give a notice, not a refusal.
    if (p[1].element == p[2].element) {
        MSGPUT(" ");
        MSGPUT("!!! The integration points are located in the same element.");
        MSGPUT("    Hotspot element  : " + std::to_string(p[0].element));
        MSGPUT("    Point t/2 element: " + std::to_string(p[1].element) +
               ", Point 3t/2 element: " + std::to_string(p[2].element));
        MSGUSE(0);
    }
    // The surface can only be found once the element of each point is known, so the points are
    // located a second time, now with the surface that TVHELD derives from the auxiliary point.
    if (sel_aux == "Enter") {
        for (auto& q : p) {
            std::int32_t st = 0;
            TVHELD(q.element, q.internal, aux.xyz, q.surface, st);
            if (st != 0) {
                // When no surface is found, the point keeps the result of the first pass and is
                // marked with -1.
                q.surface = -1;
                continue;
            }
            std::string alt(30, ' ');
            std::int32_t rr = 0;
            XSGALT(q.id, alt, rr);
            const std::int32_t surface = q.surface;
            std::int32_t element = 0;
            // The distance of q from the start of p is the point's index, 0 to 2, and selects its
            // shape.
            TVHPNT(q.id, trimmed(alt), q.node, surface, dialog.shapes[&q - p.data()], q.element_text, element,
                   q.internal, q.xyz, q.natural, q.error);
            q.element = element;
        }
        if (p[0].error != 0 || p[1].error != 0 || p[2].error != 0) {
            status = 1;
            closing(false, name);
            return;
        }
    }
    geometry_notices(p[0], p[1], p[2], highest);
    // A failure in write_hotspot has already been reported there and has set the status.
    if (!write_hotspot(name, ref, trn, p, aux, status)) return;
    // "Only" makes the other hot spots inactive once the new one is stored.
    if (what == "Only" && !records.empty()) {
        // The list was made before the new record existed, so the new hot spot is not in it and
        // stays active.
        for (std::int32_t rec : records) set_state(rec, "INACTIVE");
        say("All hotspots except hotspot " + shown + " are made inactive", 0);
    }
    closing(true, name);
}

// The settings that a hot-spot accept writes before it locates the points (the point
// input reads them); a refused hot spot puts them back, so it changes nothing.
void hotspot_accept(std::string_view action, std::int32_t& status) {
    SettingsKept kept;
    kept.text("FATIGUE CHECK POINTS", 15);
    kept.text("COORD REF SYSTEM", 72);
    kept.integer("COMMON REF SYSTEM");
    // The flag is a variable of this module and not a setting, so it is saved and restored
    // separately.
    const bool both = both_sides_flag();
    hotspot_accept_work(action, status);
    // Status 0 also covers an excluded or reactivated hot spot; the settings written for it then
    // stay in force.
    if (status == 0) return;
    kept.put_back();
    both_sides_flag() = both;
}

// The labels of a point given by element coordinates ("Cre+Hot+Ele+Hot+Upd" and
// the like): the shape and type states of the element, set as application states.
void element_labels(std::string_view action, std::string_view mode, std::int32_t element, std::int32_t& status) {
    status = 0;
    auto& dialog = hotspot_dialog();
    std::size_t k = 0;
    std::string prefix = "Hot-", key = "EleN-hot";
    if (action.find("Ele+1t2") != std::string_view::npos) {
        k = 1;
        prefix = "1t2-";
        key = "EleN-t/2";
    } else if (action.find("Ele+3t2") != std::string_view::npos) {
        k = 2;
        prefix = "3t2-";
        key = "EleN-3t/2";
    } else if (action.find("Ele+Hot") == std::string_view::npos) {
        // An action that names none of the three points changes nothing and returns status 0.
        return;
    }
    // "Acc" takes the element number from the dialog; otherwise the number passed in is used.
    if (mode == "Acc") {
        std::int32_t r = 0;
        XSGINT(key, element, r);
        if (r != 0) status = r;
    }
    if (status == 0) {
        std::int32_t ext = 0, internal = 0, type = 0, cls = 0, nodes = 0, dim = 0, checks = 0, st = 0;
        TVELCH(element, ext, internal, type, cls, nodes, dim, checks, st);
        const std::string_view shape = st == 0 ? hotspot_shape(type) : std::string_view();
        if (!shape.empty()) {
            // For the point t/2 on a quadrilateral element, k is 1 and entry 2 becomes
            // "1t2-Quadri", with the type state in entry 3.
            dialog.states[2 * k] = prefix + std::string(shape);
            dialog.states[2 * k + 1] = prefix + trimmed(element_type_label(type));
            dialog.shapes[k] = std::string(shape);
        } else {
            // An element that is not found or has no supported shape gets this state. The type
            // state is cleared so that the previous element's type does not linger, while the
            // shape in shapes is kept.
            dialog.states[2 * k] = prefix + "NoTarvikEle";
            dialog.states[2 * k + 1].clear();
        }
    }
    std::int32_t put = 0;
    XSPTXT("ElNum", std::to_string(element), put);
    XSPINT(key.replace(0, 4, "ElN-"), element, put);
    std::vector<std::string> in_use(dialog.states.begin(), dialog.states.end());
    for (auto& s : in_use) s.resize(18, ' ');
    std::vector<std::string> labels(static_cast<std::size_t>(fatigue::kHotspotStates), std::string(18, ' '));
    std::int32_t count = 0, nout = 0;
    TVHotspotLabel(in_use, 6, labels, count);
    std::vector<std::string> clear;
    // The label array has a fixed size and is only partly filled, so the blank entries are
    // dropped.
    for (const auto& l : labels)
        if (!trimmed(l).empty()) clear.push_back(trimmed(l));
    // Clearing comes before setting, so a state that is in both lists ends up set.
    if (!clear.empty()) XSAPST("ClrAppState", clear, static_cast<std::int32_t>(clear.size()), nout, put);
    std::vector<std::string> set;
    // The states of the three points are set again, not just those of the point that changed.
    for (const auto& s : dialog.states)
        if (!trimmed(s).empty()) set.push_back(trimmed(s));
    if (!set.empty()) XSAPST("SetAppState", set, static_cast<std::int32_t>(set.size()), nout, put);
    if (status != 0) {
        MSGPUT("Error return from TVHNCO.");
        MSGINT(1, status);
        MSGUSE(2);
    }
}

// The hot-spot dialog refilled from the newest hot spot.
void hotspot_update() {
    auto& dialog = hotspot_dialog();
    std::int32_t put = 0;
    const char* suffixes[3] = {"-hot", "-t/2", "-3t/2"};
    // The first refill for a new model puts in fixed start values, and first_update keeps this
    // from happening again.
    if (fatigue::run_state().new_model && dialog.first_update) {
        for (const char* s : suffixes) {
            XSPINT(std::string("Elno") + s, 0, put);
            XSPINT(std::string("Elco") + s, 0, put);
            XSPINT(std::string("EleN") + s, 1, put);
        }
        dialog.first_update = false;
        return;
    }
    const Field nme = field("HOT.NME");
    std::int32_t rec = storage::JNOADR;  // the newest hot spot: the last record
    if (nme.table > 0) RQADAD(nme.table, storage::JALLPV, rec);
    if (rec <= 0) {
        for (std::size_t k = 0; k < 3; ++k) {
            // Without a stored hot spot the last held element numbers are offered, kept at 0 or
            // above, and at 1 or above for the element coordinate field.
            XSPINT(std::string("Elno") + suffixes[k], std::max(dialog.elements[k], 0), put);
            XSPINT(std::string("Elco") + suffixes[k], std::max(dialog.elements[k], 0), put);
            XSPINT(std::string("EleN") + suffixes[k], std::max(dialog.elements[k], 1), put);
        }
        dialog.first_update = false;
        return;
    }
    XSPTXT("HotNam", trimmed(text_of(nme, rec, 15)), put);
    XSPTXT("HotTxt", trimmed(text_of(field("HOT.TXT"), rec, 72)), put);
    XSPALT("Refsys", trimmed(text_of(field("HOT.REF"), rec, 72)) == "HIGHEST-SUPERELEMENT" ? "Top level superelement"
                                                                                          : "Current superelement",
           put);
    const std::vector<std::int32_t> alts = integers_of(field("HOT.ALT"), rec);
    const char* letters = "HIJ";
    const char* boxes[3] = {"Hot", "1t/2", "3t/2"};
    const char* actions[3] = {"Cre+Hot+Ele+Hot+Upd", "Cre+Hot+Ele+1t2+Upd", "Cre+Hot+Ele+3t2+Upd"};
    const Field mnam = field("MEM.NAM"), mtyp = field("MEM.TYP");
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string c(1, letters[k]), s(suffixes[k]);
        const std::string text = trimmed(text_of(field("HOT.EL" + c), rec, 15));
        const std::int32_t element = text.empty() ? 0 : std::atoi(text.c_str());
        std::int32_t pos = 0, member = -1;
        // The member key is compared right-adjusted in 8 characters, while HOT keeps the element
        // text in 15.
        if (mnam.exists()) RQFNDC(mnam.table, mnam.id, right_adjusted(text, 8), pos, member);
        const std::int32_t type = member > 0 ? integer_of(mtyp, member) : 0;
        // When the element is no longer found, the kind from an earlier refill stays in use.
        if (type > 0) dialog.kinds[k] = coordinate_kind(type);
        // A record with fewer codes than points reads as 0, which the branches below show as
        // "Node".
        const std::int32_t alt = k < alts.size() ? alts[k] : 0;
        if (alt == 2) {
            XSPALT("Id" + s, "Coordinates", put);
        } else if (alt == 3) {
            std::int32_t st = 0;
            // "Upd" passes the stored element number, so the labels follow the record and not what
            // the dialog holds.
            element_labels(actions[k], "Upd", element, st);
            XSPALT(std::string("GivEle") + boxes[k], "Element", put);
            XSPALT(std::string("GivCrd") + boxes[k], "Coordinates", put);
            XSPALT("Id" + s, "Element Coordinates", put);
        } else {
            XSPALT("Id" + s, "Node", put);
        }
        XSPINT("Elno" + s, element, put);
        XSPINT("Elco" + s, element, put);
        XSPINT("EleN" + s, element, put);
        XSPINT("Nodn" + s, integer_of(field("HOT.ND" + c), rec), put);
        std::vector<double> xyz(3), nat(4);
        std::int32_t n = 0;
        RQXDA1(storage::JGET, nme.table, rec, field("HOT.CO" + c).id, xyz, 3, n);
        RQXDA1(storage::JGET, nme.table, rec, field("HOT.XI" + c).id, nat, 4, n);
        XSPDBL("X" + s, xyz[0], put);
        XSPDBL("Y" + s, xyz[1], put);
        XSPDBL("Z" + s, xyz[2], put);
        if (dialog.kinds[k] == 6) {
            XSPDBL("Xi" + s, nat[0], put);
            XSPDBL("Eta" + s, nat[1], put);
            XSPDBL("Zeta" + s, nat[2], put);
        } else if (dialog.kinds[k] == 5) {
            XSPDBL("A1" + s, nat[0], put);
            XSPDBL("A2" + s, nat[1], put);
            // A3 comes from the fourth stored value and zeta from the third, so the indices do not
            // run in sequence here.
            XSPDBL("A3" + s, nat[3], put);
            XSPDBL("Zeta " + s, nat[2], put);
        } else if (dialog.kinds[k] == 4) {
            for (std::size_t v = 0; v < 4; ++v) XSPDBL("V" + std::to_string(v + 1) + s, nat[v], put);
        }
    }
    const std::int32_t aux_alt = alts.size() > 3 ? alts[3] : 0;
    if (aux_alt == 1 || aux_alt == 2) {
        XSPALT("Sel-aux", "Enter", put);
        XSPALT("Id-aux", aux_alt == 2 ? "Coordinates" : "Node", put);
    } else {
        // Codes other than 1 and 2 mean that no auxiliary point was given.
        XSPALT("Sel-aux", "Skip", put);
    }
    XSPINT("Nodn-aux", integer_of(field("HOT.NDA"), rec), put);
    std::vector<double> coa(3);
    std::int32_t n = 0;
    RQXDA1(storage::JGET, nme.table, rec, field("HOT.COA").id, coa, 3, n);
    XSPDBL("X-aux", coa[0], put);
    XSPDBL("Y-aux", coa[1], put);
    XSPDBL("Z-aux", coa[2], put);
}

}  // namespace

std::string_view check_position_value(std::string_view alternative) {
    // An unknown alternative returns "STRS-PNT", the value of the first row.
    return position_of_alternative(alternative).value;
}

}  // namespace fatigue_commands

// Routes by parts of the action text, and the order of the tests counts. "Cre+Hot+Ele+Hot+Upd" is
// not taken as a refill, since the text after "Cre" starts "+Hot+Ele"; it reaches the label branch
// through "Ele+Hot". An action that matches nothing returns status 0 without effect.
void TVHOTS(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    // A refused entry returns with whatever status command_entry has set.
    if (!command_entry(STATUS)) return;
    const std::string action = trimmed(ACTION);
    if (action == "Cre+Elm+Upd") {
        element_check_update();
    } else if (action == "Cre+Elm+Acc") {
        element_check_accept(STATUS);
    } else if (action.size() >= 7 && action.substr(3, 4) == "+Hot" && action.find("+Sho") != std::string::npos) {
        // The Show button: the print command shows the hot spots.
        hand_to_print(ACTION, STATUS);
    } else if (action.size() >= 11 && action.substr(3, 8) == "+Hot+Upd") {
        response::DirectoryBracket bracket;
        // If the model directory cannot be entered, the dialog is not refilled and the status
        // stays 0; an accept in the same situation returns 1.
        if (bracket.switch_to(kModelDirectory) == 0) hotspot_update();
    } else if (action.substr(0, std::min<std::size_t>(action.size(), 7)) == "Cre+Hot" &&
               (action.find("Ele+Hot") != std::string::npos || action.find("Ele+1t2") != std::string::npos ||
                action.find("Ele+3t2") != std::string::npos)) {
        // The element number 0 is a placeholder, because "Acc" reads the number from the dialog.
        element_labels(action, "Acc", 0, STATUS);
    } else if (action == "Cre+Hot+Only+Acc" || action == "Cre+Hot+Include+Acc" || action == "Cre+Hot+Exclude+Acc" ||
               action == "Cre+Hot+Acc") {
        response::DirectoryBracket bracket;
        if (bracket.switch_to(kModelDirectory) != 0) {
            STATUS = 1;
            return;
        }
        hotspot_accept(action, STATUS);
    }
}
