// fatigue/commands/element_selection_command.cpp
//
// TVSELE: the element selection command. The sets it edits are sets of the sets
// module whose one entry is the member table MEM of the model directory (sub-id 0);
// their names are the 8-character keys SET.NAM, right-adjusted (" DEFAULT").
#include "fatigue/commands/element_selection_command.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/lookup/name_lookup.hpp"
#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/run_state.hpp"
#include "femdb/record_reading.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "framecheck/selections/selection_options.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"

namespace fatigue_commands {

// Edits named sets of elements on behalf of the selection dialogs and stores the element count of
// the set in use. TVSELE switches to the model directory and picks the handler from the action
// text. The handlers share the state kept here, mainly the set last resolved and its name, and the
// member selection's current set. An accept finds or makes the set, then lets carry_out change its
// members, and undoes the change through put_back if that is refused. The count is taken from
// own_set, so that has to be resolved before count_and_store runs.
ElementSelectionState& element_selection_state() {
    static ElementSelectionState state;
    return state;
}
void reset_element_selection() { element_selection_state() = ElementSelectionState{}; }

namespace {

constexpr std::string_view kDefaultSet = " DEFAULT";

// Hands out the member selection's own variable, so assigning to it here changes the current set
// for that selection too.
std::int32_t& current_element_set() { return frame_selection_state().member.current_selection; }

std::int32_t member_table() { return framecheck::member_table(); }

bool set_names_resolve() { return dm_definitions().setnam > 0 && dm_definitions().set_table > 0; }

// The element set of that name (8 characters), or 0 when there is none.
std::int32_t find_element_set(std::string_view name) {
    const std::int32_t table = member_table();
    if (table <= 0 || !set_names_resolve()) return 0;
    std::int32_t set = -1, found = 0;
    // Success takes both the found flag -1 and a positive record. Names are padded on the left, so
    // DEFAULT is looked up as one blank plus DEFAULT.
    DMFNAM(right_adjusted(name, 8), table, set, found);
    return found == -1 && set > 0 ? set : 0;
}

std::string set_name_of(std::int32_t set) {
    if (set <= 0 || !set_names_resolve()) return std::string(8, ' ');
    std::string name(8, ' ');
    std::int32_t n = 8;
    RQXC1(storage::JGET, dm_definitions().set_table, set, dm_definitions().setnam, name, n);
    return name;
}

// A dialog text read right-adjusted in 8 characters; status the toolkit's.
std::string read_name(std::string_view key, std::int32_t& status) {
    std::string text(8, ' ');
    QVGTXR(key, text, status);
    return text;
}

std::string read_alternative(std::string_view key, std::size_t length, std::int32_t& status) {
    std::string text(length, ' ');
    XSGALT(key, text, status);
    return std::string(text.substr(0, text.find_last_not_of(' ') == std::string::npos ? 0 : text.find_last_not_of(' ') + 1));
}

// The member record of the element named (right-adjusted 8), or -1.
std::int32_t find_element(std::string_view name) {
    std::int32_t directory = 0, address = -1, status = 0;
    TVCADR("MEM", right_adjusted(name, 8), directory, address, status);
    return status == kNameFound ? address : -1;
}

// Only counts as adding because accept has emptied or newly made the set before carry_out runs. A
// mode that neither adds nor removes changes nothing in the helpers below.
bool adds(std::string_view mode) { return mode == "Only" || mode == "Include"; }
bool removes(std::string_view mode) { return mode == "Exclude"; }

// The calls are chosen by the effect noted beside them, which is the reverse of what their names
// suggest; swapping them would turn Include into Exclude.
void add_or_remove(std::string_view mode, std::int32_t set, std::int32_t record) {
    const std::int32_t table = member_table();
    if (adds(mode)) DMREMO(set, kModelDirectory, 0, table, record);  // adds
    else if (removes(mode)) DMADDO(set, kModelDirectory, 0, table, record);  // removes
}

// Union with / difference from another set of elements.
void combine(std::string_view mode, std::int32_t set, std::int32_t other) {
    if (adds(mode)) DMDIFF(set, other);  // the union
    else if (removes(mode)) DMUNIO(set, other);  // the difference
}

// The smallest and largest node coordinates of the model (directory 2, JNT.XYZ).
std::array<float, 6> model_bounding_box() {
    std::array<float, 6> box{};
    const Field xyz = field("JNT.XYZ");
    // The first usable node sets all six bounds. Without the flag, nodes at x = 5 and x = 9 would
    // keep the initial 0 as the low bound instead of 5. With no usable node the box stays all
    // zero.
    bool first = true;
    for (std::int32_t r : records_of(xyz)) {
        const std::vector<float> c = reals_of(xyz, r);
        if (c.size() < 3) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            // Low and high alternate, matching the order of the keys LX, HX, LY, HY, LZ, HZ in
            // update and carry_out.
            if (first || c[k] < box[2 * k]) box[2 * k] = c[k];
            if (first || c[k] > box[2 * k + 1]) box[2 * k + 1] = c[k];
        }
        first = false;
    }
    return box;
}

// Count and store: the count of the routine's own set into "ELEMENTS SO FAR", with
// the message when asked for.
void count_and_store(bool message) {
    auto& st = element_selection_state();
    if (st.own_set <= 0) return;
    const std::int32_t count = element_count_of(st.own_set);
    if (message) {
        const std::string name = trimmed(st.own_name);
        std::string text = "Number of Elements in " + name + " selection";
        // Dots fill the name up to eight characters so that the counts line up: DEFAULT gets one
        // dot.
        if (name.size() < 8) text += std::string(8 - name.size(), '.');
        text += ".............: " + std::to_string(count);
        say(text, 0);
    }
    HXCHIC("ELEMENTS SO FAR", count);
}

void fill_set_list(std::int32_t& status) {
    std::vector<std::string> names;
    if (set_names_resolve()) {
        const std::int32_t table = dm_definitions().set_table;
        std::int32_t rec = storage::JNOADR;
        for (;;) {
            RQADAD(table, storage::JALLNX, rec);
            if (rec <= 0) break;
            const std::string name = set_name_of(rec);
            if (name == kDefaultSet) continue;
            // The name must lead back to this same record. That drops sets the element lookup does
            // not find and a second record under a name already taken.
            if (find_element_set(name) == rec) names.push_back(name);
        }
    }
    std::int32_t st = 0, nout = 0;
    if (names.empty()) XSPTVL("ElementSet", st);
    else XSAPST("ElementSet", names, static_cast<std::int32_t>(names.size()), nout, st);
    if (st != 0) {
        status = st;
        return;
    }
    count_and_store(false);
}

void name_changed() {
    auto& st = element_selection_state();
    if (!set_names_resolve()) return;
    std::int32_t read = 0;
    std::string name = read_name("SetNam", read);
    if (read != 0) name = std::string(kDefaultSet);
    st.own_name = name;
    st.own_set = find_element_set(name);
    // An unknown name is remembered with own_set 0 and the stored count is left untouched; the set
    // itself is made by an accept.
    if (st.own_set <= 0) {
        st.own_set = 0;
        return;
    }
    // Takes over as current set just when there is none, so typing a name does not replace the
    // current set.
    if (current_element_set() <= 0) current_element_set() = st.own_set;
    count_and_store(false);
}

void update(std::string_view action) {
    auto& st = element_selection_state();
    std::int32_t put = 0;
    XSPALT("MemOpt", st.own_set > 0 ? "Current" : "All", put);
    if (action.find("+Set") != std::string_view::npos && set_names_resolve()) {
        std::string name(kDefaultSet);
        if (current_element_set() > 0) name = set_name_of(current_element_set());
        else if (st.own_set > 0) name = st.own_name;
        XSPTXT("SetNam", trimmed(name), put);
        st.own_name = right_adjusted(name, 8);
        st.own_set = find_element_set(st.own_name);
        if (current_element_set() <= 0 && st.own_set > 0) current_element_set() = st.own_set;
    }
    // Presets the volume fields with the extent of the model, so the user starts from bounds that
    // span its nodes.
    const std::array<float, 6> box = model_bounding_box();
    const char* keys[6] = {"LX", "HX", "LY", "HY", "LZ", "HZ"};
    for (std::size_t k = 0; k < 6; ++k) XSPREA(keys[k], box[k], put);
    count_and_store(false);
}

// Carries out the option with the mode on the set; status 1 for a refusal.
void carry_out(std::string_view option, std::string_view mode, std::int32_t set, std::int32_t& status) {
    auto& st = element_selection_state();
    const std::int32_t table = member_table();
    if (option == "All") {
        if (adds(mode)) {
            for (std::int32_t r = framecheck::next_record(table, "MEM.KEY", -1); r > 0;
                 r = framecheck::next_record(table, "MEM.KEY", r))
                DMREMO(set, kModelDirectory, 0, table, r);
        } else if (removes(mode)) {
            DMREMT(set, kModelDirectory, 0, table);
        }
    } else if (option == "Element") {
        std::int32_t read = 0;
        const std::string name = read_name("Element", read);
        const std::int32_t record = find_element(name);
        // The text is tried as an element name first and as a set name second, so an element wins
        // when both exist.
        if (record > 0) {
            add_or_remove(mode, set, record);
            return;
        }
        const std::int32_t other = find_element_set(name);
        if (other > 0) {
            combine(mode, set, other);
            return;
        }
        say("Element " + trimmed(name) + " does not exist.", 1);
        (void)XSNEWT(1);
        status = 1;
    } else if (option == "Current") {
        // Exclude empties the set; with Include there is nothing to add, as the elements are
        // already in it. For an existing set accept deals with Only before it gets here.
        if (removes(mode)) DMREMT(set, kModelDirectory, 0, table);
    } else if (option == "Set") {
        std::int32_t read = 0;
        const std::string name = read_name("SelNam", read);
        // Excluding a set from itself would empty it and including it would change nothing, so the
        // name is refused before the lookup.
        if (name == st.own_name) {
            say("Selection Name and Set Name are identical: " + trimmed(name), 1);
            (void)XSNEWT(1);
            status = 1;
            return;
        }
        const std::int32_t other = find_element_set(name);
        if (other <= 0) {
            say("Set " + trimmed(name) + " does not exist.", 1);
            (void)XSNEWT(1);
            status = 1;
            return;
        }
        combine(mode, set, other);
    } else if (option == "Group") {
        std::int32_t first = 0, last = 0, step = 0, r1 = 0, r2 = 0, r3 = 0;
        XSGINT("FirstM", first, r1);
        XSGINT("LastM", last, r2);
        XSGINT("StepM", step, r3);
        if (r1 != 0 || r2 != 0 || r3 != 0) {
            (void)XSNEWT(1);
            status = 1;
            return;
        }
        if (step <= 0) {
            say("TVSELE: Step of Group must be greater than 0.", 1);
            (void)XSNEWT(1);
            status = 1;
            return;
        }
        // Counts the numbers to visit, with last taken in when a step lands on it: 10 to 20 by 5
        // gives 15 / 5 = 3 (10, 15, 20), and 10 to 19 gives 14 / 5 = 2 (10, 15). A last below
        // first gives zero or less, so the loop does not run. The 64-bit arithmetic keeps large
        // bounds from overflowing.
        const std::int64_t n = (std::int64_t{step} + last - first) / step;
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t number = first + i * std::int64_t{step};
            // The limits are what fits in the eight characters of an element name, a minus sign
            // included.
            if (number > 99999999 || number < -9999999) break;
            const std::int32_t record = find_element(element_name(static_cast<std::int32_t>(number)));
            if (record > 0) add_or_remove(mode, set, record);
        }
    } else if (option == "Volume") {
        const char* keys[6] = {"LX", "HX", "LY", "HY", "LZ", "HZ"};
        for (std::size_t k = 0; k < 6; ++k) {
            std::int32_t read = 0;
            float v = 0.0f;
            XSGREA(keys[k], v, read);
            if (read != 0) {
                (void)XSNEWT(1);
                status = 1;
                return;
            }
            // Bounds go into the kept state one at a time; if a later field fails, put_back in
            // accept restores the old box.
            st.box[k] = v;
        }
        TVSVOL(mode, std::span<const float, 6>(st.box), set, kModelDirectory, 0);
    } else if (option == "Plane") {
        // This routine and the ones in the branches below get the set and the mode and report a
        // refusal through status, which makes accept undo the change.
        TVSelectPlane(mode, set, kModelDirectory, 0, status);
    } else if (option == "Connected to Node" || option == "Connected to node" || option == "Connected node") {
        FSMJNT(mode, set, kModelDirectory, 0, status);
    } else if (option == "Element Type") {
        TVMTYP("Typ", mode, set, kModelDirectory, 0, status);
    } else if (option == "With Material") {
        TVMTYP("Mat", mode, set, kModelDirectory, 0, status);
    } else if (option == "With Thickness") {
        TVMTYP("Thc", mode, set, kModelDirectory, 0, status);
    } else if (option == "With SN Curve") {
        TVMTYP("Snc", mode, set, kModelDirectory, 0, status);
    } else if (option == "With Section") {
        FSMSEC(mode, set, kModelDirectory, 0, status);
    } else if (option == "Line") {
        QVMSJT(mode, set, kModelDirectory, 0, status);
    } else if (option == "Window") {
        QVMSMJ(mode, set, kModelDirectory, 0, status);
    } else if (option == "Graphic Pick") {
        QVMSPK(mode, set, kModelDirectory, 0, status);
    } else {
        std::string text(option.substr(0, std::min<std::size_t>(option.size(), 20)));
        say("TVSELE Option not implemented: " + text, 1);
    }
}

// What an accept may change, taken before it works: a refused selection puts it all
// back, so that the refused command (which the journal leaves out) changes nothing.
struct SelectionBefore {
    ElementSelectionState state;
    std::int32_t current = 0;       // the current element set
    std::int32_t set = 0;           // the set edited, once known
    bool created = false;           // the accept made that set
    storage::SetMembership members; // the members of an existing set
};

// A set made by this accept is deleted, an existing one gets its members back, and set 0 means the
// refusal came before a set was changed.
void put_back(const SelectionBefore& before) {
    if (before.created) storage::delete_set(before.set);
    else if (before.set > 0) storage::restore_set_membership(before.set, before.members);
    current_element_set() = before.current;
    element_selection_state() = before.state;
}

void accept(std::string_view action, std::int32_t& status) {
    auto& st = element_selection_state();
    // Copied by value before the first write through st, which is a reference to the shared state.
    SelectionBefore before{st, current_element_set(), 0, false, {}};
    const bool from_select_menu = action.substr(0, 3) == "Sel";
    std::int32_t read = 0, first_flag = 0;
    XSGINT("FirstSelectn", first_flag, read);
    if (read != 0) first_flag = 0;
    const std::string option = read_alternative("MemOpt", 20, read);
    auto contains = [&](std::string_view s) { return action.find(s) != std::string_view::npos; };
    std::string mode = st.mode;
    if (contains("+Sel+Acc")) {
        std::int32_t mode_read = 0;
        mode = read_alternative("MemInc", 12, mode_read);
    } else if (contains("+Include+Acc")) {
        mode = "Include";
    } else if (contains("+Exclude+Acc")) {
        mode = "Exclude";
    } else if (contains("+Only+Acc")) {
        mode = "Only";
    } else if (contains("+Intersect+Acc")) {
        mode = "Intersection";
    }
    // Refused before the shared state or a set is written, so there is nothing to put back.
    if (mode == "Intersection") {
        say("Set intersection not implemented.", 2);
        status = 1;
        return;
    }
    // With the first-selection flag on, an Include from outside the Sel menus replaces the old
    // members instead of adding to them.
    if (mode == "Include" && first_flag != 0 && !from_select_menu) mode = "Only";
    st.mode = mode;
    st.option = option;

    std::string name(kDefaultSet);
    if (set_names_resolve() && contains("+Set")) {
        std::int32_t name_read = 0;
        name = read_name("SetNam", name_read);
        if (name_read != 0 || trimmed(name).empty()) name = std::string(kDefaultSet);
    }
    st.own_name = right_adjusted(name, 8);
    std::int32_t set = find_element_set(st.own_name);
    const std::int32_t table = member_table();
    if (set > 0) {
        // Has to come before the emptying below. The set in before is still 0 here, so put_back
        // restores the state and the current set without touching members.
        if (st.mode == "Only" && option == "Set") {
            std::int32_t r = 0;
            const std::string selected = read_name("SelNam", r);
            if (selected == st.own_name) {
                say("Selection Name and Set Name are identical: " + trimmed(st.own_name), 1);
                (void)XSNEWT(1);
                put_back(before);
                status = 1;
                return;
            }
        }
        current_element_set() = set;
        st.own_set = set;
        // Keeping only the current elements leaves the set as it is, so this returns before the
        // set is emptied.
        if (st.mode == "Only" && option == "Current") {
            count_and_store(from_select_menu && contains("+Acc"));
            return;
        }
        before.set = set;
        // The members must be saved before the emptying in the next step, or a refused Only would
        // lose them.
        before.members = storage::set_membership(set);
        if (st.mode == "Only") DMREMT(set, kModelDirectory, 0, table);
    } else {
        DMCLEA(set);
        if (set <= 0) {
            report_storage_error("TVSELE");
            put_back(before);
            status = 1;
            return;
        }
        before.set = set;
        before.created = true;
        // The edits in carry_out work on the entry of the member table, so a new set gets that
        // entry first.
        DMADDT(set, kModelDirectory, 0, table);
        current_element_set() = set;
        st.own_set = set;
        // Storing the name is what lets find_element_set find the new set on later calls.
        if (set_names_resolve()) {
            std::string key = st.own_name;
            std::int32_t n = 8;
            RQXC1(storage::JPUT, dm_definitions().set_table, set, dm_definitions().setnam, key, n);
        }
    }
    std::int32_t put = 0;
    XSPINT("ElementSet", 1, put);
    carry_out(option, st.mode, set, status);
    if (status != 0) {
        put_back(before);
        return;
    }
    count_and_store(from_select_menu);
}

}  // namespace
}  // namespace fatigue_commands

namespace fatigue_commands {
std::int32_t element_count_of(std::int32_t set) {
    if (set <= 0) return 0;
    std::int32_t complement = 0, count = 0;
    DMLOOK(set, kModelDirectory, 0, member_table(), complement, count);
    // A flag of -1 means the set is stored as the elements left out; otherwise count is already
    // the number of members. With 500 elements in the model and 20 left out, 500 - 20 = 480 is
    // returned, and with none left out the answer is the total.
    if (complement != -1) return count;
    std::array<std::int32_t, 6> ranges{};
    std::int32_t total = 0, nref = 0, ierr = 0;
    GNRC73("GELMNT1", total, ranges, nref, ierr);
    if (ierr != 0) total = 0;
    return count > 0 ? total - count : total;
}
}  // namespace fatigue_commands

void TVSELE(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    // Cleared before command_entry, so a status left by an earlier command is not carried into
    // this one.
    STATUS = 0;
    if (!command_entry(STATUS)) return;
    // Declared at this level so that it lives to the end of the call, as the handlers read their
    // records with the model directory selected.
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) {
        STATUS = 1;
        return;
    }
    auto has = [&](std::string_view s) { return ACTION.find(s) != std::string_view::npos; };
    // A pick in an element-name field (whose pick routine this is) is answered by the
    // member pick, which names the element drawn where the user clicked; it changes
    // no set.
    if (ACTION.ends_with("+Pck")) {
        if (UxCbkCall("FCXMEM", ACTION, STATUS) != 0) STATUS = 1;
        return;
    }
    if (has("+Fil")) {
        fill_set_list(STATUS);
    } else if (has("+Nam")) {
        name_changed();
    } else if (has("+Upd")) {
        if (fatigue::run_state().new_model) return;
        update(ACTION);
    } else if (has("+Acc")) {
        accept(ACTION, STATUS);
    } else {
        report_not_implemented("TVSELE", ACTION);
    }
}
