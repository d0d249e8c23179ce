// fatigue/commands/weld_lines.cpp
//
// TVWLDC and TVWLDA: creation, switching and assignment of weld normal lines.
#include "fatigue/commands/weld_lines.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/lookup/superelement_transformation.hpp"
#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/run_state.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "numerics/matrix_routines.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/messages/status_records.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {

// Hands out a reference to one function-local value, so the caller that sets the method and those
// that read it share the same integer. It starts at 0, becomes 1 for "Area Stress" or 2 for
// "ZRV-RP-K518_2012" in TVWLDA, and goes back to 0 in reset_weld_lines.
std::int32_t& weld_line_method() {
    static std::int32_t method = 0;
    return method;
}

namespace {

// What the two commands carry over from one call to the next. Nothing here is stored in the
// database; reset_weld_lines puts the initial values back by assigning a fresh object.
struct WeldLineState {
    std::string text = "None";    // the description held
    // Once this is true, create_accept stops replacing the held description. The text of the first
    // line created in the run therefore stays the one create_update offers before it looks at the
    // stored lines.
    bool created = false;         // a line was created in this run
    float angle = 45.0f;          // the sector angle last read
    bool first_update = true;     // TVWLDA's first element-name update
};
WeldLineState& state() {
    static WeldLineState s;
    return s;
}

// The texts are put one after the other and a single MSGUSE then ends the group, so the severity
// belongs to the group and not to a single row.
void lines(std::initializer_list<std::string_view> texts, std::int32_t severity) {
    for (std::string_view t : texts) MSGPUT(t);
    MSGUSE(severity);
}

// Ends an accept with the verdict that goes with the status. The severity is 0 even for a refusal,
// because the message before it has already given the reason with its own severity.
void closing(std::int32_t status) {
    if (status == 0) lines({"PROCESSING OF INPUT DATA COMPLETED", "STATUS: INPUT ACCEPTED AND SAVED", " "}, 0);
    else lines({"PROCESSING OF INPUT DATA COMPLETED", "STATUS: INPUT NOT ACCEPTED. SEE MESSAGES ABOVE"}, 0);
}

// REATXT writes into a text supplied by the caller, so the string is created at its full width
// first. The result keeps its trailing blanks; its length is not cut to the digits written.
std::string pretty(float value, std::int32_t width) {
    std::string text(static_cast<std::size_t>(width), ' ');
    std::int32_t length = 0;
    REATXT(value, "L", "Pretty", 0, text, width, length);
    return text;
}

std::string e13(float value) {
    std::string text(13, ' ');
    std::int32_t length = 0;
    REATXT(value, "R", "(1PE13.6)", 0, text, 13, length);
    return text;
}

struct JointRecord {
    std::int32_t internal = 0;
    std::array<float, 3> xyz{};
};
// Looks a joint up by its external number, turned into the name form kept in JNT.NAM. The record
// starts at -1, so a search that finds nothing ends as false with the joint untouched. Coordinates
// the record does not supply stay zero.
bool find_joint(std::int32_t external, JointRecord& joint) {
    const Field nam = field("JNT.NAM"), in = field("JNT.INT"), xyz = field("JNT.XYZ");
    if (!nam.exists()) return false;
    std::int32_t pos = 0, record = -1;
    RQFNDC(nam.table, nam.id, element_name(external), pos, record);
    if (record <= 0) return false;
    joint.internal = integer_of(in, record);
    const std::vector<float> c = reals_of(xyz, record);
    for (std::size_t k = 0; k < 3 && k < c.size(); ++k) joint.xyz[k] = c[k];
    return true;
}

// The stored line printed when "Include" makes it active again.
void print_line(std::int32_t rec) {
    const Field t = field("WNL.TXT");
    const std::string text = text_of(t, rec, 132);
    // The 132 characters are printed as 67 and then the remaining 65, with the second row left out
    // when blank. Its six blanks put it under the text, past "Text: ". The split needs at least 67
    // characters from text_of, since substr throws when it starts beyond the end.
    MSGPUT("Text: " + text.substr(0, 67));
    if (!trimmed(text.substr(67)).empty()) MSGPUT(std::string(6, ' ') + text.substr(67));
    MSGPUT("Pnt    Node  X-coordinate  Y-coordinate  Z-coordinate CoordRef SectorAngl");
    const std::vector<std::int32_t> nodes = integers_of(field("WNL.NOD"), rec);
    const std::vector<float> crd = reals_of(field("WNL.CRD"), rec);
    const std::string ref = text_of(field("WNL.REF"), rec, 72).substr(0, 8);
    const float angle = real_of(field("WNL.ANG"), rec);
    for (std::size_t p = 0; p < 2; ++p) {
        // A node number of 0 marks a line given by coordinates and prints as dashes. The
        // coordinates of both points lie in one array of six: for the second point p is 1, so its
        // Y value is element 3 * 1 + 1 = 4.
        const std::int32_t node = p < nodes.size() ? nodes[p] : 0;
        std::string row = p == 0 ? " 1" : " 2";
        row += node == 0 ? std::string("      --") : element_name(node);
        for (std::size_t k = 0; k < 3; ++k) row += e13(3 * p + k < crd.size() ? crd[3 * p + k] : 0.0f);
        row += ' ';
        row += ref;
        row += ' ';
        row += pretty(angle, 10);
        MSGPUT(row);
    }
    MSGPUT(" ");
    MSGUSE(0);
}

// Fills the creation dialog from the stored lines, walking from the last record backwards. The
// first line met of each kind, by points or by nodes, fills that half of the dialog. With records
// P1, N1, N2 the walk takes the nodes and the name from N2, passes over N1 and takes the
// coordinates from P1.
void create_update() {
    auto& st = state();
    std::int32_t put = 0;
    // These defaults go in before the records are looked at, so they remain when the model is new
    // or holds no line of the kind concerned.
    XSPREA("NodSecAng", 45.0f, put);
    XSPREA("CrdSecAng", 45.0f, put);
    XSPTXT("WnlTxt", trimmed(st.text), put);
    if (fatigue::run_state().new_model) return;
    const Field nme = field("WNL.NME");
    const std::vector<std::int32_t> records = records_of(nme);
    bool points_shown = false, nodes_shown = false, named = false;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const std::vector<std::int32_t> nodes = integers_of(field("WNL.NOD"), *it);
        // create_accept leaves both node numbers 0 for a line given by coordinates, and that is
        // how the kind is recognised here. Counting a record with fewer than two numbers as one by
        // points also keeps nodes[0] and nodes[1] valid in the other branch.
        const bool by_points = nodes.size() < 2 || (nodes[0] == 0 && nodes[1] == 0);
        // The name, the description and the chosen alternative must come from the same line, so
        // the first line shown sets them and a later call returns at once.
        auto name_it = [&](std::string_view alternative) {
            if (named) return;
            XSPTXT("WldNrmlNam", trimmed(text_of(nme, *it, 15)), put);
            XSPTXT("WnlTxt", trimmed(text_of(field("WNL.TXT"), *it, 132)), put);
            XSPALT("NrmlPnts", alternative, put);
            named = true;
        };
        if (by_points && !points_shown) {
            const std::vector<float> crd = reals_of(field("WNL.CRD"), *it);
            XSPREA("CrdSecAng", real_of(field("WNL.ANG"), *it), put);
            const char* keys[6] = {"Pnt1-X", "Pnt1-Y", "Pnt1-Z", "Pnt2-X", "Pnt2-Y", "Pnt2-Z"};
            for (std::size_t k = 0; k < 6 && k < crd.size(); ++k) XSPREA(keys[k], crd[k], put);
            const std::string ref = trimmed(text_of(field("WNL.REF"), *it, 72));
            // Turns the stored codes back into the dialog's wording, the reverse of the choice in
            // create_accept. A stored "1.LevSup" falls through to "Current superelement".
            XSPALT("Refsys", ref == "HiLevSup" ? "Top level superelement" : ref == "CurEle" ? "Current element"
                                                                                           : "Current superelement",
                   put);
            points_shown = true;
            name_it("Coordinates");
        } else if (!by_points && !nodes_shown) {
            XSPINT("NodeOne", nodes[0], put);
            XSPINT("NodeTwo", nodes[1], put);
            XSPREA("NodSecAng", real_of(field("WNL.ANG"), *it), put);
            nodes_shown = true;
            name_it("Nodes");
        }
        if (points_shown && nodes_shown) break;
    }
}

// Handles both a name already in the table and a new one. For an existing line the state alone can
// change and the dialog's geometry is not read. For a new line the input is read and checked in
// full before a record is created, so refused input leaves the table as it was. A refusal sets
// status to 1.
void create_accept(std::string_view action, std::int32_t& status) {
    auto& st = state();
    // A dialog without the selection's buttons gives the action in "WnlAct".
    const std::string what = selection_action(action, "WnlAct");
    std::string raw(15, ' ');
    std::int32_t read = 0;
    XSGTXT("WldNrmlNam", raw, read);
    if (read < 0) {
        MSGPUT("TVWLDC error from WenLox  STATUS: $$$$$$$$");
        MSIINT(read);
        MSGUSE(2);
        status = 1;
        return;
    }
    std::string name = trimmed(raw);
    // Names are kept in upper case and padded to 15 characters, so "wl1" and "WL1" mean the same
    // line; assign_accept builds its search key in the same way. The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (read == 1 || name.empty()) {
        say(" ", 0);
        lines({"Command CREATE WELD-NORMAL-LINE: No name given to the WN line. Enter name."}, 1);
        status = 1;
        closing(status);
        return;
    }
    name.resize(15, ' ');
    const std::string shown = trimmed(name);
    const Field nme = field("WNL.NME"), sta = field("WNL.STA");
    // Taken before a new record is created. The list therefore holds just the older lines, which
    // the "Only" step at the end relies on when it makes them inactive.
    const std::vector<std::int32_t> records = records_of(nme);
    lines({"  ", "PROCESSING INPUT DATA FOR WN LINE: " + shown,
           "----------------------------------" + std::string(shown.size() + 1, '-')},
          0);
    auto set_state = [&](std::int32_t rec, std::string_view s) {
        std::string v(s);
        v.resize(15, ' ');
        std::int32_t n = 15;
        RQXC1(storage::JPUT, sta.table, rec, sta.id, v, n);
    };
    // The record stays at -1 when the name field does not exist, so the name is then treated as a
    // new one.
    std::int32_t pos = 0, existing = -1;
    if (nme.exists()) RQFNDC(nme.table, nme.id, name, pos, existing);
    if (existing > 0) {
        if (what == "Exclude") {
            set_state(existing, "INACTIVE");
            lines({"!! WN line " + shown + " is made inactive. To delete line use DELETE command.", " "}, 0);
        } else if (what == "Only") {
            // One pass sets both states: with lines A, B and C and the name B, A and C become
            // INACTIVE and B becomes ACTIVE, whatever they were before.
            for (std::int32_t rec : records) set_state(rec, rec == existing ? "ACTIVE" : "INACTIVE");
            lines({"!! All WN lines except " + shown + " are made inactive. To delete lines use DELETE command.",
                   " "},
                  0);
        } else if (trimmed(text_of(sta, existing, 15)) == "ACTIVE") {
            // An active line is not overwritten by a second creation under its name. An inactive
            // one is brought back below with its stored points and angle, and what the dialog now
            // shows for them is ignored.
            lines({"!! WN line " + shown + " exists. Change name!", " "}, 0);
            status = 1;
        } else {
            set_state(existing, "ACTIVE");
            lines({"!! WN line " + shown + " is made active again with original data:", " "}, 0);
            print_line(existing);
        }
        closing(status);
        return;
    }
    if (what == "Exclude") {
        lines({" ", "!! No WN line exist. Action \"Exclude\" is ignored."}, 0);
        status = 1;
        closing(status);
        return;
    }
    std::string text(132, ' ');
    XSGTXT("WnlTxt", text, read);
    // Neither case stops the creation: a text that is too long is used as cut, and a missing one
    // becomes "None".
    if (read == -4) {
        say("Text too long. Text is truncated.", 2);
    } else if (read == 1) {
        say("Undefined or too long text. Text put to 'None'.", 2);
        text = "None";
    }
    if (!st.created) st.text = trimmed(text);
    std::string alternative(20, ' ');
    XSGALT("NrmlPnts", alternative, read);
    const std::string points = trimmed(alternative);
    std::array<std::int32_t, 4> nodes{};
    std::array<float, 6> crd{};
    // This code stays for a line given by nodes and for a reference system other than the two
    // tested below.
    std::string ref = "1.LevSup";
    float angle = 0.0f;
    // Reads the sector angle under the key of the chosen alternative and returns true when the
    // value can be used; otherwise it has already given the message and set status. Both bounds
    // are included, so 0 and 90 pass and 90.5 is refused. Written as a negated range test, the
    // check also refuses a NaN.
    auto read_angle = [&](std::string_view key) {
        std::int32_t r = 0;
        XSGREA(key, angle, r);
        if (r == 1) {
            lines({" ", "!! Enter value of stress sector angle of WN line."}, 1);
            status = 1;
        } else if (r != 0) {
            TVStatusMessage("xsgrea", "Tvwldc", key, r);
            status = 1;
        } else if (!(angle >= 0.0f && angle <= 90.0f)) {
            // The dialog's bounds refuse such a value as it is typed; a menu file
            // without them, or a journal, may bring it all the same: it is refused
            // rather than changed.
            lines({" ", "!! Sector angle " + services::real_as_text(angle) +
                            " of WN line is outside 0 to 90. Input ignored."},
                  1);
            status = 1;
            return false;
        }
        return r == 0;
    };
    if (points == "Coordinates") {
        const char* keys[6] = {"Pnt1-X", "Pnt1-Y", "Pnt1-Z", "Pnt2-X", "Pnt2-Y", "Pnt2-Z"};
        for (std::size_t k = 0; k < 6; ++k) {
            std::int32_t r = 0;
            XSGREA(keys[k], crd[k], r);
            if (r == 1) {
                lines({" ", "!! Enter coordinate values for the points defining the line."}, 1);
                status = 1;
                closing(status);
                return;
            }
            if (r != 0) {
                TVStatusMessage("xsgrea", "Tvwldc", keys[k], r);
                status = 1;
                return;
            }
        }
        // The points count as equal when the difference is below 1e-5 in all three directions. A
        // distance of 0.001 in X alone is enough to make them different. The test uses the
        // coordinates as typed, before they are transformed.
        if (std::fabs(crd[3] - crd[0]) < 1e-5f && std::fabs(crd[4] - crd[1]) < 1e-5f &&
            std::fabs(crd[5] - crd[2]) < 1e-5f) {
            lines({" ", "!! The points defining the line are equal. Enter coordinates of two. different points."}, 1);
            status = 1;
            closing(status);
            return;
        }
        std::string refsys(40, ' ');
        std::int32_t r = 0;
        XSGALT("Refsys", refsys, r);
        const std::string system = trimmed(refsys);
        if (system == "Top level superelement") {
            ref = "HiLevSup";
            std::array<double, 16> t{}, inverse{};
            std::int32_t ts = 0;
            TVCTRN(t, inverse, ts);
            // The points in the current superelement's system, in single precision.
            std::array<float, 16> tf{};
            for (std::size_t k = 0; k < 16; ++k) tf[k] = static_cast<float>(t[k]);
            for (std::size_t p = 0; p < 2; ++p) {
                // The fourth component of 1 lets the translation part of the 4 by 4 matrix take
                // effect; with 0 the points would just be rotated. The first three components of
                // the product replace the typed coordinates.
                const std::array<float, 4> x{crd[3 * p], crd[3 * p + 1], crd[3 * p + 2], 1.0f};
                std::array<float, 4> y{};
                MXMULT(tf, x, y, 4, 4, 1);
                for (std::size_t k = 0; k < 3; ++k) crd[3 * p + k] = y[k];
            }
        } else if (system == "Current element") {
            ref = "CurEle";
        }
        if (!read_angle("CrdSecAng")) {
            closing(status);
            return;
        }
    } else {
        std::int32_t r1 = 0, r2 = 0;
        XSGINT("NodeOne", nodes[0], r1);
        XSGINT("NodeTwo", nodes[1], r2);
        if (r1 == 1 || r2 == 1) {
            lines({" ", "!! Enter values for the node numbers."}, 1);
            status = 1;
            closing(status);
            return;
        }
        if (r1 != 0 || r2 != 0) {
            TVStatusMessage("xsgint", "Tvwldc", r1 != 0 ? "NodeOne" : "NodeTwo", r1 != 0 ? r1 : r2);
            status = 1;
            return;
        }
        // Tested before the look-up, so the same number given twice is reported as such even when
        // the model has no such node.
        if (nodes[0] == nodes[1]) {
            lines({" ", "!! The nodes " + std::to_string(nodes[0]) + ", " + std::to_string(nodes[1]) +
                            " are equal. Enter different node numbers."},
                  1);
            status = 1;
            closing(status);
            return;
        }
        JointRecord a, b;
        const bool fa = find_joint(nodes[0], a), fb = find_joint(nodes[1], b);
        if (!fa || !fb) {
            if (!fa && !fb)
                lines({" ", "!! Nodes " + std::to_string(nodes[0]) + " and " + std::to_string(nodes[1]) +
                                " are not found in the model. Input ignored."},
                      1);
            else
                lines({" ", "!! Node " + std::to_string(fa ? nodes[1] : nodes[0]) +
                                " is not found in the model. Input ignored."},
                      1);
            status = 1;
            closing(status);
            return;
        }
        // The array holds the external numbers first and the internal ones after them, as
        // {external 1, external 2, internal 1, internal 2}. For a line given by coordinates the
        // four stay 0.
        nodes[2] = a.internal;
        nodes[3] = b.internal;
        std::copy(a.xyz.begin(), a.xyz.end(), crd.begin());
        std::copy(b.xyz.begin(), b.xyz.end(), crd.begin() + 3);
        if (!read_angle("NodSecAng")) {
            closing(status);
            return;
        }
    }
    // The direction cosines from the first point to the second. From (0, 0, 0) to (3, 4, 0) the
    // length is 5 and the cosines are 0.6, 0.8 and 0. Two different nodes may lie at the same
    // place; the length test then avoids a division by zero and the cosines stay 0.
    std::array<float, 3> cos{};
    const std::array<float, 3> d{crd[3] - crd[0], crd[4] - crd[1], crd[5] - crd[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length > 1e-5f)
        for (std::size_t k = 0; k < 3; ++k) cos[k] = d[k] / length;
    st.angle = angle;

    // The first change of the table for a new line. The checks that can refuse the input stand
    // above this point, so that no half-filled record is left behind by them.
    std::int32_t rec = storage::JNOADR, ierr = 0;
    RQRECN(nme.table, rec, ierr);
    if (ierr != 0 || rec <= 0) {
        report_storage_error("TVWLDC");
        status = 1;
        closing(status);
        return;
    }
    st.created = true;
    const std::int32_t t = nme.table;
    // The value is taken by copy because it is brought to the exact field length: a shorter text
    // is filled with blanks and a longer one is cut.
    auto put_text = [&](std::string_view f, std::string value, std::int32_t len) {
        value.resize(static_cast<std::size_t>(len), ' ');
        std::int32_t n = len;
        RQXC1(storage::JPUT, t, rec, field(f).id, value, n);
    };
    put_text("WNL.NME", name, 15);
    put_text("WNL.STA", "ACTIVE", 15);
    put_text("WNL.TXT", text, 132);
    put_text("WNL.REF", ref, 72);
    // The count is passed by reference, so it is set again before each array is written: four node
    // numbers, six coordinates, three cosines.
    std::int32_t n = 4;
    RQXIA1(storage::JPUT, t, rec, field("WNL.NOD").id, nodes, 4, n);
    n = 6;
    RQXRA1(storage::JPUT, t, rec, field("WNL.CRD").id, crd, 6, n);
    n = 3;
    RQXRA1(storage::JPUT, t, rec, field("WNL.COS").id, cos, 3, n);
    RQXR1(storage::JPUT, t, rec, field("WNL.ANG").id, angle);
    // "Only" makes the other lines inactive once the new one is stored, so that a
    // refused line leaves them as they were.
    if (what == "Only" && !records.empty()) {
        for (std::int32_t r : records) set_state(r, "INACTIVE");
        lines({"!! All WN lines except " + shown + " are made inactive. Delete lines by DELETE command.", " "}, 0);
    }
    std::int32_t put = 0;
    XSPINT("AllWNLine", 1, put);
    XSPINT("WNLine", 1, put);
    closing(status);
}

// The first update after a reset shows " Current" whatever the dialog holds. Later ones write back
// the name found there, and use " Current" again when it is blank.
void member_name_update(std::int32_t& status) {
    auto& st = state();
    std::string name = " Current";
    if (!st.first_update) {
        std::string text(8, ' ');
        std::int32_t r = 0;
        QVGTXR("MemNam", text, r);
        if (!trimmed(text).empty()) name = text;
    }
    st.first_update = false;
    std::int32_t put = 0;
    XSPTXT("MemNam", name, put);
    if (put != 0) {
        report_storage_error("TVWLDA");
        status = 1;
    }
}

// Gives the line to the members selected by the dialog's name. MEM.WNL holds the record number of
// the line, with 0 for none, so a member carries one line at a time and a new assignment replaces
// the earlier one.
void assign_to_members(std::int32_t line, std::int32_t& status) {
    std::string name(8, ' ');
    std::int32_t r = 0;
    QVGTXR("MemNam", name, r);
    const Field wnl = field("MEM.WNL"), nam = field("MEM.NAM"), set = field("WNL.SET");
    // The line goes to the members that the name selects: one element, a set (which
    // becomes current) or the current selection. (Reopening the current selection
    // after an element name would give the line to that selection's members.) A name
    // that selects nothing refuses the command and leaves the selection and the line
    // as they were.
    fatigue::MemberSelectionKeeper selection;
    // The first member is fetched before anything is written, which is what allows an empty
    // selection to be refused without a change. That path still ends the walk with QVMSEN, and it
    // returns without calling accept() on the keeper.
    std::int32_t first = -1;
    QVMSBG(name, first);
    std::int32_t record = -1;
    if (first != -1) QVMSNX(record);
    if (first == -1 || record <= 0) {
        QVMSEN();
        status = 1;
        say(" ", 0);
        if (trimmed(name).empty()) say("Element selected does not exists.", 1);
        else if (trimmed(name) == "DEFAULT") say("Current element selection is empty.", 1);
        else say("Element " + trimmed(name) + " does not exists.", 1);
        return;
    }
    {
        std::string stored = trimmed(name);
        stored.resize(15, ' ');
        std::int32_t n = 15;
        if (set.exists()) RQXC1(storage::JPUT, set.table, line, set.id, stored, n);
    }
    // Takes the line away from its earlier members, so that an assignment replaces the last one
    // and does not add to it. If members 1 and 2 had the line and 2 and 3 are now selected, 1 ends
    // with 0 and 2 and 3 with the line.
    for (std::int32_t m : records_of(nam))
        if (integer_of(wnl, m) == line) {
            std::int32_t zero = 0;
            RQXI1(storage::JPUT, wnl.table, m, wnl.id, zero);
        }
    std::int32_t count = 0;
    std::string last;
    // The loop starts with the member already fetched above and advances after the write; fetching
    // again at the start would leave that member without the line. The switch is turned on here,
    // where a member has really received it.
    for (; record > 0; QVMSNX(record)) {
        std::int32_t v = line;
        RQXI1(storage::JPUT, wnl.table, record, wnl.id, v);
        fatigue::run_state().WNLON = true;
        last = text_of(nam, record, 8);
        ++count;
    }
    QVMSEN();
    selection.accept();
    const std::string line_name = trimmed(text_of(field("WNL.NME"), line, 15));
    if (count == 1) say("Assigment of " + line_name + " to element " + trimmed(last), 0);
    else say(line_name + " line assigned to " + std::to_string(count) + " elements in element set " + trimmed(name), 0);
}

void assign_to_hotspots(std::int32_t line, std::int32_t& status) {
    const Field hnme = field("HOT.NME"), hwnl = field("HOT.WNL");
    const std::vector<std::int32_t> records = records_of(hnme);
    for (std::int32_t h : records)
        if (integer_of(hwnl, h) == line) {
            std::int32_t zero = 0;
            RQXI1(storage::JPUT, hwnl.table, h, hwnl.id, zero);
        }
    if (records.empty()) {
        say(" ", 0);
        say("Assign Weld Normal Lines to hotspots: Hotspot table is empty. Input ignored", 1);
        return;
    }
    // Room for as many names as there are hot spots, each blank and 15 characters long, for XSGTVC
    // to fill.
    std::vector<std::string> names(records.size(), std::string(15, ' '));
    std::int32_t n = 0, r = 0;
    XSGTVC("HotNam", names, static_cast<std::int32_t>(names.size()), n, r);
    if (r == 1 || (r == 0 && n <= 0)) {
        say(" ", 0);
        say("Assign Weld Normal Lines to hotspots: No hotspots have been selected. Input ignored.", 1);
        return;
    }
    if (r != 0) {
        say("Assignment of Weld Normal Line: No name selected or erroneous name.", 2);
        status = 1;
        return;
    }
    std::int32_t count = 0;
    std::string last;
    for (std::int32_t k = 0; k < n; ++k) {
        std::string hot = trimmed(names[static_cast<std::size_t>(k)]);
        for (char& c : hot) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string key = hot;
        key.resize(15, ' ');
        std::int32_t pos = 0, rec = -1;
        RQFNDC(hnme.table, hnme.id, key, pos, rec);
        // An unknown name is reported and passed over; the remaining names are still handled and
        // status is not changed.
        if (rec <= 0) {
            say(" ", 0);
            say("Assign Weld Normal Lines to hotspots: Hotspot " + trimmed(names[static_cast<std::size_t>(k)]) +
                    " does not exists. Input name ignored",
                1);
            continue;
        }
        std::int32_t v = line;
        RQXI1(storage::JPUT, hwnl.table, rec, hwnl.id, v);
        fatigue::run_state().WNLON = true;
        last = hot;
        ++count;
    }
    const std::string line_name = trimmed(text_of(field("WNL.NME"), line, 15));
    // With a count of 0 nothing more is said, because the loop has already reported each of the
    // names.
    if (count == 1) say("Weld Normal Line " + line_name + " assigned to hotspot " + last, 0);
    else if (count > 1) say("Weld Normal Line " + line_name + " assigned to " + std::to_string(count) + " hotspots.", 0);
}

// "Off" turns the switch off but keeps the assignments in the records, while "Delete Assignments"
// also sets them to 0 for members and hot spots. "On" does not set the switch itself: that happens
// when a member or hot spot receives the line.
void assign_accept(std::int32_t& status) {
    std::string sw(30, ' ');
    std::int32_t r = 0;
    XSGALT("WldnSwt", sw, r);
    const std::string choice = trimmed(sw);
    auto& rs = fatigue::run_state();
    if (choice == "Off") {
        rs.WNLON = false;
        return;
    }
    if (choice == "Delete Assignments") {
        rs.WNLON = false;
        for (std::string_view f : {"MEM.WNL", "HOT.WNL"}) {
            const Field w = field(f);
            for (std::int32_t rec : records_of(w)) {
                std::int32_t zero = 0;
                RQXI1(storage::JPUT, w.table, rec, w.id, zero);
            }
        }
        return;
    }
    if (choice != "On") return;
    const Field nme = field("WNL.NME");
    if (records_of(nme).empty()) {
        say("Assign Weld Normal Line: Name list is empty", 2);
        status = 1;
        return;
    }
    std::string line_name(15, ' ');
    XSGTXT("WnlNam", line_name, r);
    if (r != 0) {
        say("Assignment of Weld Normal Line: No name selected or erroneous name.", 2);
        status = 1;
        return;
    }
    std::string key = trimmed(line_name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string shown = key;
    key.resize(15, ' ');
    std::int32_t pos = 0, line = -1;
    RQFNDC(nme.table, nme.id, key, pos, line);
    if (line <= 0) {
        say(" ", 0);
        say("The weld normal line " + shown + " does not exits. Input ignored", 1);
        return;
    }
    std::string target(20, ' ');
    XSGALT("EleHotSpc", target, r);
    // Any answer other than "Hotspot", a blank one included, goes to the members.
    if (trimmed(target) == "Hotspot") assign_to_hotspots(line, status);
    else assign_to_members(line, status);
}

}  // namespace

// Brings both the held state and the method back to their starting values, so the next update
// shows " Current" and the description "None" again.
void reset_weld_lines() {
    state() = WeldLineState{};
    weld_line_method() = 0;
}

}  // namespace fatigue_commands

// Actions without "+Wld+Nrml" are left alone with STATUS still as command_entry set it. The rest
// run with the model directory current, since the field look-ups follow the current directory.
// "+Sho" is tested first, so an action that also holds the update part is printed and not carried
// out.
void TVWLDC(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    if (!command_entry(STATUS)) return;
    const std::string action = trimmed(ACTION);
    if (action.find("+Wld+Nrml") == std::string::npos) return;
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) {
        STATUS = 1;
        return;
    }
    if (action.find("+Sho") != std::string::npos) hand_to_print(ACTION, STATUS);
    else if (action.find("+Wld+Nrml+Upd") != std::string::npos) create_update();
    else create_accept(action, STATUS);
}

// The parts of the action are searched as plain substrings, so the order of the tests decides.
// "Upd" comes before the accepts, and "WNL+Met+Acc" must come before "Acc", which it contains;
// otherwise choosing a method would run an assignment.
void TVWLDA(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    if (!command_entry(STATUS)) return;
    const std::string action = trimmed(ACTION);
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) {
        STATUS = 1;
        return;
    }
    auto has = [&](std::string_view s) { return action.find(s) != std::string::npos; };
    if (has("Upd")) {
        if (has("Wld+Nrml+Upd") || has("Wld+Nrml+Mem+Upd")) {
            member_name_update(STATUS);
        } else if (has("Sel+Upd")) {
            std::int32_t put = 0;
            XSPTXT("MemNam", " DEFAULT", put);
        } else if (has("+Sho")) {
            hand_to_print(ACTION, STATUS);
        } else {
            std::string text(8, ' ');
            std::int32_t r = 0;
            QVGTXR("MemNam", text, r);
        }
    } else if (has("WNL+Met+Acc")) {
        std::string m(30, ' ');
        std::int32_t r = 0;
        XSGALT("WNLMSwt", m, r);
        const std::string method = trimmed(m);
        weld_line_method() = method == "Area Stress" ? 1 : method == "ZRV-RP-K518_2012" ? 2 : 0;
        HXCHIC("WELD NORMAL LINE METHOD", weld_line_method());
    } else if (has("Acc")) {
        assign_accept(STATUS);
    } else {
        report_not_implemented("TVWLDA", ACTION);
    }
}
