// fatigue/model/element_selection.cpp
//
// TVSelectSetArg and the box, attribute, joint and plane criteria of the element
// selection.
#include "fatigue/model/element_selection.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/lookup/name_lookup.hpp"
#include "fatigue/model/element_records.hpp"
#include "fatigue/model/run_state.hpp"
#include "femdb/record_reading.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "framecheck/selections/record_fields.hpp"
#include "framecheck/selections/selection_options.hpp"
#include "numerics/geometry.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/sets/set_operations.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using framecheck::SpecKind;

// Issues a one-line message. MSGPUT collects the text and MSGUSE sends what was collected, so each
// MSGPUT sequence here must end in a MSGUSE.
void report(std::string_view text, std::int32_t severity = 1) {
    MSGPUT(text);
    MSGUSE(severity);
}
void report_text(std::string_view templ, std::string_view value) {
    MSGPUT(templ);
    MSITXT(value);
    MSGUSE(1);
}
void report_toolkit(std::string_view text, std::int32_t status) {
    MSGPUT(text);
    MSGINT(1, status);
    MSGUSE(2);
}

using framecheck::Field;
using framecheck::resolve;
using framecheck::texts_of;

// The positive record addresses an address-array field holds.
std::vector<std::int32_t> addresses_of(const Field& f, std::int32_t record) {
    // The buffer takes the larger of the two lengths that RQFLDL reports, with a floor of 20, and
    // starts at -1. An entry that the read leaves unset is therefore dropped by the positive test
    // below, and the clamp keeps the loop inside the buffer whatever count RQXIA1 answers.
    std::vector<std::int32_t> out;
    if (!f.exists()) return out;
    std::int32_t laalc = 0, lause = 0, lsalc = 0, lsuse = 0;
    RQFLDL(f.table, record, f.id, laalc, lause, lsalc, lsuse);
    const std::int32_t n = std::max({laalc, lause, 20});
    std::vector<std::int32_t> values(static_cast<std::size_t>(n), -1);
    std::int32_t nval = 0;
    RQXIA1(JGET, f.table, record, f.id, values, n, nval);
    for (std::int32_t i = 0; i < std::clamp(nval, 0, n); ++i) {
        if (values[static_cast<std::size_t>(i)] > 0) out.push_back(values[static_cast<std::size_t>(i)]);
    }
    return out;
}

// A field absent from the schema reads as 0. Callers rely on this: type 0 is no accepted type,
// position 0 gives an empty curve list, and key 0 still counts as non-negative.
std::int32_t integer_of(const Field& f, std::int32_t record) {
    std::int32_t v = 0;
    if (f.exists()) RQXI1(JGET, f.table, record, f.id, v);
    return v;
}

// Every member with a non-negative session index, in storage order.
template <class Visit>
void for_each_member(Visit&& visit) {
    // The successor of a record is looked up after its visit, so a visitor must leave that record
    // in place. A visitor that returns false ends the whole walk.
    const std::int32_t table = framecheck::member_table();
    for (std::int32_t r = framecheck::next_record(table, "MEM.KEY", -1); r > 0;
         r = framecheck::next_record(table, "MEM.KEY", r)) {
        if (!visit(r)) return;
    }
}

// The list rule of the attribute criteria: the member matches when its list holds
// the name.
bool list_holds(const std::vector<std::string>& list, std::string_view name) {
    // Whole strings are compared, so width and adjustment count: the name must have the same form
    // as the entries that texts_of gives for the width the caller asks for.
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s == name; });
}

// The element types that the setting "TARVIK ELEMENTS" accepts (entry t holds t),
// read once per criterion.
class FatigueTypes {
public:
    FatigueTypes() {
        std::int32_t more = 0;
        HXGEIA("TARVIK ELEMENTS", 200, 1, count_, accepted_, more);
    }
    bool has(std::int32_t type) const {
        // Type 24 is accepted when entry 23 of the array holds 24. The range test has to come
        // first, because type 0 or a type above 200 would index outside the array.
        return type >= 1 && type <= std::min(count_, 200) && accepted_[static_cast<std::size_t>(type - 1)] == type;
    }

private:
    std::array<std::int32_t, 200> accepted_{};
    std::int32_t count_ = 0;
};

// External number 1234 becomes four blanks followed by "1234", the form in which MEM.NAM stores
// element names.
std::string right_adjusted8(std::int32_t number) {
    std::string s = std::to_string(number);
    if (s.size() < 8) s.insert(0, 8 - s.size(), ' ');
    return s.substr(0, 8);
}

struct TypeName {
    std::string_view name;
    std::int32_t type;
};
// Being listed here makes a name known, not selectable: select_by_type also asks the setting
// "TARVIK ELEMENTS". No entry may use type 0, which the search takes as "no match".
constexpr TypeName kTypeNames[] = {{"FQUS24", 24}, {"FTRS25", 25}, {"SCTS26", 26}, {"SCQS28", 28},
                                   {"LHEX21", 21}, {"IHEX20", 20}, {"IPRI30", 30}, {"ITET31", 31},
                                   {"TPRI32", 32}, {"TETR33", 33}};

// Answers the reading of a criterion's value: a missing value (ierr > 0) is reported
// with its own text, a toolkit failure (ierr < 0) with its status; either sets status
// to 1 and gives false.
bool criterion_value_read(std::int32_t ierr, std::string_view missing, std::int32_t& status) {
    // On success status is left alone, so the 0 that TVMTYP sets at its start stands. On false the
    // caller returns at once, since status and message are already dealt with.
    if (ierr > 0) {
        report(missing);
        status = 1;
        return false;
    }
    if (ierr < 0) {
        report_toolkit("TVMTYP Error from WenLox  ISTAT:", ierr);
        status = 1;
        return false;
    }
    return true;
}

void select_by_material(std::string_view key, std::string_view mode, std::int32_t set, std::int32_t seta,
                        std::int32_t setb, std::int32_t& status) {
    std::string name(8, ' ');
    std::int32_t ierr = 0;
    QVGTXR(key, name, ierr);
    if (!criterion_value_read(ierr, "Material Name is not specified.", status)) return;
    std::int32_t directory = 0, address = 0, found = 0;
    TVCADR("MAT", name, directory, address, found);
    if (found != kNameFound) {
        // A deleted material is reported and still selected.
        report_text("Material $$$$$$$$ does not exist.", name);
        // Three answers are told apart: found goes on silently, not found is refused, and anything
        // else goes on after the message.
        if (found == kNameNotFound) {
            status = 1;
            return;
        }
    }
    // The field is resolved once before the walk instead of once for each member.
    const Field mat = resolve("MEM.MAT");
    for_each_member([&](std::int32_t member) {
        if (list_holds(texts_of(mat, member, 8), name))
            framecheck::apply_selection_action(mode, set, seta, setb, member, true);
        return true;
    });
}

void select_by_type(std::string_view key, std::string_view mode, std::int32_t set, std::int32_t seta,
                    std::int32_t setb, std::int32_t& status) {
    std::string text(8, ' ');
    std::int32_t ierr = 0;
    XSGTXT(key, text, ierr);
    if (!criterion_value_read(ierr, "Element Type is not specified.", status)) return;
    const std::string_view name = services::trim_white(text);
    std::int32_t type = 0;
    for (const TypeName& t : kTypeNames) {
        if (t.name == name) type = t.type;
    }
    if (type == 0) {
        MSGPUT("Element type");
        MSGADD(1, name);
        MSGADD(1, "is not a Tarvik element.");
        MSGUSE(1);
        status = 1;
        return;
    }
    // A known type that the setting does not accept selects nothing, without a message and with
    // status 0. An unknown name, by contrast, was refused above.
    if (!FatigueTypes().has(type)) return;
    const Field typ = resolve("MEM.TYP");
    for_each_member([&](std::int32_t member) {
        if (integer_of(typ, member) == type) framecheck::apply_selection_action(mode, set, seta, setb, member, true);
        return true;
    });
}

void select_by_thickness(std::string_view key, std::string_view mode, std::int32_t set, std::int32_t seta,
                         std::int32_t setb, std::int32_t& status) {
    float value = 0.0f;
    std::int32_t ierr = 0;
    XSGREA(key, value, ierr);
    if (!criterion_value_read(ierr, "Element thickness is not specified.", status)) return;
    std::int32_t count = 0, nref = 0, st = 0;
    std::array<std::int32_t, 6> ranges{};
    // This criterion walks the elements of the interface file instead of the member table, because
    // the thicknesses are held there. The matching member is looked up by name at the end.
    GNRC73("GELMNT1", count, ranges, nref, st);
    if (st != 0) {
        MSGPUT("Routine TVMTYP, Call to GNRC73, Status = $$$$$");
        MSIINT(st);
        MSGUSE(2);
        status = 1;
        return;
    }
    const Field nam = resolve("MEM.NAM");
    if (!nam.exists()) return;
    const FatigueTypes fatigue_types;
    // The records in reference order: internal numbers 1 to the highest one.
    const std::int32_t last = std::max(ranges[0], count);
    for (std::int32_t internal = 1; internal <= last; ++internal) {
        fatigue::detail::ElementRecord element;
        // A failed element read ends the loop quietly: status stays 0 and the elements already
        // handled keep their change. A failed thickness read below skips just that element.
        if (fatigue::detail::read_element(internal, element) != 0) return;
        // The shell test must precede read_thicknesses, which is meant for shells; solids have no
        // nodal thickness to compare.
        if (element.type_class != 2 || !fatigue_types.has(element.type)) continue;
        fatigue::detail::ElementNodes nodes;
        std::int32_t references = 0;
        if (fatigue::detail::read_thicknesses(element, nodes, references) != 0) continue;
        bool equal = false;
        for (std::int32_t k = 0; k < element.nodes && k < fatigue::detail::kMaxElementNodes; ++k) {
            // The stored double is narrowed to float because the dialog value is a float. An
            // entered 0.1 is held as about 0.1000000015, which would differ from a double 0.1. One
            // node with the thickness is enough, so a shell of varying thickness can match several
            // values.
            if (static_cast<float>(nodes.thickness[static_cast<std::size_t>(k)]) == value) equal = true;
        }
        if (!equal) continue;
        std::int32_t pos = 0, member = -1;
        // The position and record start at 0 and -1, so an element without a member of that name
        // fails the positive test and is passed over.
        RQFNDC(nam.table, nam.id, right_adjusted8(element.external), pos, member);
        if (member > 0) framecheck::apply_selection_action(mode, set, seta, setb, member, true);
    }
}

void select_by_curve(std::string_view key, std::string_view mode, std::int32_t set, std::int32_t seta,
                     std::int32_t setb, std::int32_t& status) {
    std::string name(16, ' ');
    std::int32_t ierr = 0;
    XSGTXT(key, name, ierr);
    if (!criterion_value_read(ierr, "SN curve is not specified.", status)) return;
    // The name is left-adjusted before both the lookup and the list comparison; with leading
    // blanks it would not equal a left-adjusted entry.
    QVLADJ(name);
    std::int32_t directory = 0, address = 0, found = 0;
    TVCADR("SNC", name, directory, address, found);
    // Only a name that is not found is refused. Any other answer goes on without a message, unlike
    // the material criterion, which reports it.
    if (found == kNameNotFound) {
        MSGPUT("SN curve");
        MSGADD(1, services::trim_trailing(name));
        MSGADD(1, "does not exist.");
        MSGUSE(1);
        status = 1;
        return;
    }
    const Field fck = resolve("MEM.FCK");
    const Field pos_snc = resolve("POS.SNC");
    const Field mem_snc = resolve("MEM.SNC");
    for_each_member([&](std::int32_t member) {
        std::vector<std::string> list;
        // The source of the list depends on the schema, not on the member. Where MEM.FCK exists, a
        // member whose position is 0 gets an empty list and does not match; there is no fallback
        // to MEM.SNC.
        if (fck.exists()) {
            const std::int32_t position = integer_of(fck, member);
            if (position > 0) list = texts_of(pos_snc, position, 16);
        } else {
            list = texts_of(mem_snc, member, 16);
        }
        if (list_holds(list, name)) framecheck::apply_selection_action(mode, set, seta, setb, member, true);
        return true;
    });
}

}  // namespace

void TVSelectSetArg(std::string_view ARGUMENT, std::int32_t& MEMBER) {
    FrameSelectionEntry& m = frame_selection_state().member;
    MEMBER = 0;
    // The walk of the previous selection is closed before the argument is examined, so this
    // happens even when the argument is then refused.
    framecheck::close_set_walk(m);
    const std::int32_t table = framecheck::member_table();
    // Selection 0 in set mode stands for all members, and cursor -1 places the walk before the
    // first record.
    auto walk_all = [&] {
        m.current_selection = 0;
        m.set_mode = true;
        m.cursor = -1;
    };
    auto prepare = [&](std::int32_t set) {
        m.current_selection = set;
        m.cursor = -1;
        framecheck::open_set_walk(m, set, table, "MEM.NAM");
        MEMBER = 0;
    };
    auto find_set = [&](std::string_view name) {
        std::int32_t set = -1, found = 0;
        if (table > 0) DMFNAM(name, table, set, found);
        // DMFNAM signals a hit with -1 in found. Every other outcome, including a missing member
        // table, becomes -1, so callers need just test for a positive handle.
        return found == -1 ? set : -1;
    };
    switch (framecheck::spec_kind(ARGUMENT)) {
    case SpecKind::kCurrent:
        // The stored selection has three states: 0 for none chosen, positive for a set handle,
        // negative for undefined. Taking the " DEFAULT" set stores its handle, so the next
        // current-set argument goes through the positive branch; walk_all keeps 0, so the default
        // set is looked for again next time.
        if (m.current_selection == 0) {
            const std::int32_t set = find_set(" DEFAULT");
            if (set > 0) {
                prepare(set);
            } else {
                walk_all();
            }
        } else if (m.current_selection > 0) {
            prepare(m.current_selection);
        } else {
            const fatigue::RunStateCommon& run = fatigue::run_state();
            // The hot-spot test silences the message and nothing else; MEMBER is -1 either way,
            // and the caller must check it.
            const bool hotspot_run = run.hotspot_check || services::trim_trailing(run.CHKKND.view()) == "HOTSPOT";
            if (!hotspot_run) report("A Selection of Elements is not defined.");
            MEMBER = -1;
        }
        return;
    case SpecKind::kAll:
        walk_all();
        return;
    case SpecKind::kName: {
        std::string name(8, ' ');
        // The name is brought to exactly 8 characters: "DECK" gains four trailing blanks and a
        // longer argument is cut.
        name.replace(0, std::min<std::size_t>(8, ARGUMENT.size()), ARGUMENT.substr(0, 8));
        std::int32_t record = -1, pos = 0;
        const Field nam = resolve("MEM.NAM");
        // Members are tried before sets, so a name borne by both selects the single member.
        if (nam.exists()) RQFNDC(nam.table, nam.id, name, pos, record);
        if (record > 0) {
            // One member is recorded through the cursor with set mode off. The current selection
            // handle is not written here, so a set chosen earlier is not replaced by this one.
            m.cursor = record;
            m.set_mode = false;
            MEMBER = record;
            return;
        }
        const std::int32_t set = find_set(name);
        if (set > 0) {
            prepare(set);
            return;
        }
        report_text("Element $$$$$$$$ does not exist.", name);
        MEMBER = -1;
        return;
    }
    }
}

void TVSVOL(std::string_view MODE, std::span<const float, 6> BOX, std::int32_t SET, std::int32_t SETA,
            std::int32_t SETB) {
    const Field con = resolve("MEM.CON");
    for_each_member([&](std::int32_t member) {
        std::array<std::int32_t, 10> elements{};
        std::int32_t n = 0;
        if (con.exists()) RQXIA1(JGET, con.table, member, con.id, elements, 10, n);
        fatigue::detail::ElementRecord element;
        fatigue::detail::ElementNodes nodes;
        // The element record must be read first, since it supplies the node numbers that
        // read_coordinates needs. Its internal number is the first entry of MEM.CON, or 0 when
        // that field is absent.
        if (fatigue::detail::read_element(elements[0], element) != 0 ||
            fatigue::detail::read_coordinates(element, nodes) != 0) {
            MSGPUT("Error in TVSVOL");
            MSGPUT("Element $$$$$$$$");
            MSIINT(elements[0]);
            MSGUSE(1);
            // Ending the walk does not undo anything: members visited before the failing one keep
            // the action applied to them.
            return false;
        }
        // Starting from the node count keeps an element without nodes from passing the test merely
        // because no node failed it.
        bool inside = element.nodes > 0;
        for (std::int32_t k = 0; k < element.nodes && k < fatigue::detail::kMaxElementNodes && inside; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            const double x = nodes.x[i], y = nodes.y[i], z = nodes.z[i];
            // With x bounds 0 and 10, a node at x = 10 is inside and one at 10.5 is not. The first
            // node outside ends the loop.
            inside = BOX[0] <= x && x <= BOX[1] && BOX[2] <= y && y <= BOX[3] && BOX[4] <= z && z <= BOX[5];
        }
        if (inside) framecheck::apply_selection_action(MODE, SET, SETA, SETB, member, false);
        return true;
    });
}

void TVMTYP(std::string_view KEY, std::string_view MODE, std::int32_t SET, std::int32_t SETA, std::int32_t SETB,
            std::int32_t& STATUS) {
    STATUS = 0;
    // The comparison is case-sensitive, and the full KEY is passed on because it names the dialog
    // field to read. A KEY with another prefix changes nothing and leaves STATUS 0.
    const std::string_view criterion = KEY.substr(0, 3);
    if (criterion == "Mat") {
        select_by_material(KEY, MODE, SET, SETA, SETB, STATUS);
    } else if (criterion == "Typ") {
        select_by_type(KEY, MODE, SET, SETA, SETB, STATUS);
    } else if (criterion == "Thc") {
        select_by_thickness(KEY, MODE, SET, SETA, SETB, STATUS);
    } else if (criterion == "Snc") {
        select_by_curve(KEY, MODE, SET, SETA, SETB, STATUS);
    }
}

void FSMJNT(std::string_view MODE, std::int32_t SET, std::int32_t SETA, std::int32_t SETB, std::int32_t& STATUS) {
    STATUS = 0;
    std::string spec(8, ' ');
    std::int32_t ierr = 0;
    QVGTXR("JntCon", spec, ierr);
    if (ierr < 0) {
        report_toolkit("FSMJNT Error from WenLox  STATUS:", ierr);
        STATUS = 1;
        return;
    }
    // A missing value is no error here: the specification is made blank again and QVJSBG decides
    // what it selects.
    if (ierr > 0) spec.assign(8, ' ');
    std::int32_t first = 0;
    QVJSBG(spec, first);
    if (first == -1) {
        // Once QVJSBG has been called, each way out passes through QVJSEN, the refused start
        // included. The return above needs none because the joint walk has not begun.
        QVJSEN();
        STATUS = 1;
        return;
    }
    const Field jmem = resolve("JNT.MEM");
    const Field key = resolve("MEM.KEY");
    std::int32_t joints = 0;
    for (std::int32_t joint = 0;;) {
        QVJSNX(joint);
        if (joint == -1) break;
        ++joints;
        for (std::int32_t member : addresses_of(jmem, joint)) {
            // The members come from the joint's own address list and not from for_each_member, so
            // the test for a negative key has to be repeated. A member connected to two selected
            // joints gets the action once for each.
            if (integer_of(key, member) >= 0) framecheck::apply_selection_action(MODE, SET, SETA, SETB, member, true);
        }
    }
    QVJSEN();
    // Joints are counted, not members: a selected joint with no members still gives STATUS 0.
    if (joints == 0) STATUS = 1;
}

void TVSelectPlane(std::string_view MODE, std::int32_t SET, std::int32_t SETA, std::int32_t SETB,
                   std::int32_t& STATUS) {
    STATUS = 0;
    const Field jnam = resolve("JNT.NAM"), xyz = resolve("JNT.XYZ");
    std::array<std::array<float, 3>, 3> points{};
    const std::array<std::string_view, 3> keys{"Pnt1", "Pnt2", "Pnt3"};
    // All three points must resolve before anything is selected, so a refusal in this loop leaves
    // the set as it was.
    for (std::size_t k = 0; k < 3; ++k) {
        std::string name(8, ' ');
        std::int32_t ierr = 0;
        QVGTXR(keys[k], name, ierr);
        if (ierr != 0) {
            report("Node name not specified.");
            STATUS = 1;
            return;
        }
        std::int32_t pos = 0, joint = -1;
        if (jnam.exists()) RQFNDC(jnam.table, jnam.id, name, pos, joint);
        if (joint <= 0 || !xyz.exists()) {
            MSGPUT("No node with this name:");
            MSGADD(1, services::trim_white(name));
            MSGUSE(1);
            STATUS = 1;
            return;
        }
        std::int32_t n = 0;
        RQXRA1(JGET, xyz.table, joint, xyz.id, points[k], 3, n);
    }
    float tol = 1.0f;
    std::int32_t ierr = 0;
    XSGREA("PntTol", tol, ierr);
    if (ierr < 0) {
        report("Tolerance not specified.");
        STATUS = 1;
        return;
    }
    // The default is set again because a missing value need not have left the variable untouched.
    if (ierr > 0) tol = 1.0f;
    std::array<float, 4> plane{};
    std::int32_t iflag = 0;
    PTTRIA(points[0], points[1], points[2], tol, 0.05f, iflag, plane);
    // PTTRIA answers -1 when the three points define a plane; nothing after this may use the plane
    // otherwise.
    if (iflag != -1) {
        report("Nodes does Not define a Plane.");
        STATUS = 1;
        return;
    }
    const Field typ = resolve("MEM.TYP"), mjnt = resolve("MEM.JNT");
    const FatigueTypes fatigue_types;
    for_each_member([&](std::int32_t member) {
        if (!fatigue_types.has(integer_of(typ, member))) return true;
        const std::vector<std::int32_t> joints = addresses_of(mjnt, member);
        // A member without joints is not near, for the same reason as an element without nodes in
        // TVSVOL.
        bool near = !joints.empty();
        for (std::size_t i = 0; i < joints.size() && near; ++i) {
            std::array<float, 3> p{};
            std::int32_t n = 0;
            RQXRA1(JGET, xyz.table, joints[i], xyz.id, p, 3, n);
            // The first three plane values are the normal and the fourth is the offset. For the
            // plane z = 5, held as (0, 0, 1, 5), a joint at z = 5.8 gives |5 - 5.8| = 0.8 and
            // passes a tolerance of 1.0. The result is a distance only for a normal of unit
            // length.
            const double d = double(plane[0]) * p[0] + double(plane[1]) * p[1] + double(plane[2]) * p[2];
            near = std::fabs(double(plane[3]) - d) <= tol;
        }
        if (near) framecheck::apply_selection_action(MODE, SET, SETA, SETB, member, true);
        return true;
    });
}

// The handle is copied at construction, so the keeper must be created before the command starts
// its walk.
fatigue::MemberSelectionKeeper::MemberSelectionKeeper()
    : selection_(frame_selection_state().member.current_selection) {}

fatigue::MemberSelectionKeeper::~MemberSelectionKeeper() {
    // Running in the destructor covers early returns as well. Only the selection handle is put
    // back; the cursor, the set mode and any open set walk stay as they are.
    if (!accepted_) frame_selection_state().member.current_selection = selection_;
}
