// framecheck/selections/member_selections.cpp
//
// The member and joint walks, the name ordering of set walks and the copy of a
// member selection into a named set.
#include "framecheck/selections/member_selections.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/sets/set_tables.hpp"

// Walks members and joints in begin, next and end calls (QVMSBG, QVMSNX, QVMSEN and their QVJS
// counterparts), with one entry for members and one for joints in a state shared by the whole run.
// The begin call reads the specification and leaves the entry in one of three forms: a single
// record in cursor, the whole table with current_selection 0, or a set copied into the entry in
// name order. The next call hands out records until -1. QVMSNM copies a selection into a named set
// and uses the same member entry, so two member walks cannot be nested.
FrameSelectionState& frame_selection_state() {
    static FrameSelectionState state;
    return state;
}

namespace framecheck {

namespace {

constexpr std::string_view kNoMemberSelection = "A Selection of Members is not defined.";
constexpr std::string_view kNoJointSelection = "A Selection of Joints is not defined.";
// The leading blank makes the name 8 characters wide and right-adjusted, like the " CURRENT" that
// spec_kind compares with.
constexpr std::string_view kDefaultSet = " DEFAULT";

// Field handles of the two tables (resolved again when the directory changes).
storage::FieldHandles& member_fields() {
    static storage::FieldHandles h{"MEM.NAM", "MEM.KEY"};
    h.ensure();
    return h;
}
storage::FieldHandles& joint_fields() {
    static storage::FieldHandles h{"JNT.NAM", "JNT.KEY"};
    h.ensure();
    return h;
}

void report(std::string_view text) {
    MSGPUT(text);
    MSGUSE(1);
}
// The row of $ signs in the template is the place for the name, so the template is put first, the
// name second, and the message is sent last.
void report_name(std::string_view templ, std::string_view name) {
    MSGPUT(templ);
    MSITXT(name);
    MSGUSE(1);
}

std::int32_t current_directory() {
    std::int32_t d = 0;
    RSGDIR(d);
    return d;
}

// The record whose key field holds name in the current directory, or -1.
std::int32_t find_named(storage::FieldHandles& h, std::string_view name) {
    // Without a name field in the current directory there is nothing to search, and the name
    // counts as not found.
    if (!h.has(0)) return -1;
    // A short name is filled with blanks on the right and not moved: "M1" is searched as M1 and
    // six blanks. The caller has to pass it already adjusted the way the table stores it.
    std::string key(8, ' ');
    key.replace(0, std::min<std::size_t>(8, name.size()), name.substr(0, 8));
    std::int32_t pos = 0, record = -1;
    RQFNDC(h.table(), h.field(0), key, pos, record);
    return record > 0 ? record : -1;
}

// The set of objects of the table named name: its handle, or -1 when there is none.
std::int32_t find_set(std::string_view name, std::int32_t table) {
    if (table <= 0) return -1;
    std::int32_t set = -1, found = 0;
    DMFNAM(name, table, set, found);
    // DMFNAM reports a set that exists with -1 in found, so a test for a positive value would turn
    // the answer round.
    return found == -1 ? set : -1;
}

}  // namespace

// The words count only when right-adjusted in the first 8 characters: five blanks and ALL means
// all, but a plain "ALL" is filled up on the right and taken as a name. An empty or blank text
// means the current selection.
SpecKind spec_kind(std::string_view spec) {
    std::string s(8, ' ');
    s.replace(0, std::min<std::size_t>(8, spec.size()), spec.substr(0, 8));
    // A longer text is a name unless its extra characters are blank.
    if (spec.size() > 8 && spec.find_first_not_of(' ', 8) != spec.npos) return SpecKind::kName;
    if (s == "        " || s == " CURRENT" || s == " Current") return SpecKind::kCurrent;
    if (s == "     ALL" || s == "     All") return SpecKind::kAll;
    return SpecKind::kName;
}

std::int32_t member_table() { return member_fields().table(); }
std::int32_t joint_table() { return joint_fields().table(); }

// Packs the first 8 characters into two words of four, the first character highest, so comparing
// the pairs compares the names. Lower case is folded to upper: "M1" and "m1" both give 0x4D312020
// and 0x20202020. Characters past the end count as blanks, so short names need no filling.
std::array<std::int32_t, 2> name_key(std::string_view name) {
    std::array<std::int32_t, 2> key{};
    for (std::size_t w = 0; w < 2; ++w) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t at = 4 * w + i;
            unsigned char c = at < name.size() ? static_cast<unsigned char>(name[at]) : ' ';
            if (c >= 96) c = static_cast<unsigned char>(c - 32);
            word = (word << 8) | c;
        }
        // The words are signed, so one whose first character is still 128 or more after the
        // folding becomes negative and sorts before the plain letters and digits.
        key[w] = static_cast<std::int32_t>(word);
    }
    return key;
}

// Copies the object numbers out of the set and closes it before the walk starts. The walk then
// runs on the copy, so a caller may change the set between two steps without disturbing it.
void open_set_walk(FrameSelectionEntry& entry, std::int32_t set, std::int32_t table, std::string_view name_field) {
    close_set_walk(entry);
    std::vector<std::int32_t> members;
    DMOPEN(set);
    DMFIND(set, table);
    for (;;) {
        std::int32_t d = 0, d2 = 0, t = 0, object = -1;
        DMNEXT(set, d, d2, t, object);
        if (object <= 0) break;
        members.push_back(object);
    }
    DMCLOS(set);
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM(name_field, t, f, k, st);
    // When the name field is not found, the sort is skipped and the walk follows the set's own
    // order.
    if (st == 0 && f > 0) {
        // Each name is read once; equal keys keep the set's own order.
        std::vector<std::pair<std::array<std::int32_t, 2>, std::int32_t>> keyed;
        keyed.reserve(members.size());
        std::string name(8, ' ');
        for (const std::int32_t object : members) {
            // The buffer is reused, so it is blanked to keep the end of a longer name out of the
            // next key.
            std::fill(name.begin(), name.end(), ' ');
            std::int32_t nchar = 8;
            RQXC1(JGET, table, object, f, name, nchar);
            keyed.emplace_back(name_key(name), object);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) members[i] = keyed[i].second;
    }
    entry.set_members = std::move(members);
    entry.set_next = 0;
    entry.open_set = set;
    entry.set_mode = true;
}

// At the end the position does not move, so further calls keep giving -1. The same answer comes
// when no set walk is open.
std::int32_t next_set_member(FrameSelectionEntry& entry) {
    if (entry.open_set <= 0 || entry.set_next >= entry.set_members.size()) return -1;
    return entry.set_members[entry.set_next++];
}

// Leaves current_selection, set_mode and cursor as they are. The begin calls depend on this: they
// close the old walk first and still find the selection that CURRENT refers to.
void close_set_walk(FrameSelectionEntry& entry) {
    entry.open_set = 0;
    entry.set_members.clear();
    entry.set_next = 0;
}

namespace {

// The key field's id for the walks below, 0 when the name is not found.
std::int32_t walk_key(std::string_view key_field) {
    std::int32_t t = 0, key = 0, k = 0, st = 0;
    RQFNAM(key_field, t, key, k, st);
    return st == 0 && key > 0 ? key : 0;
}

// The step of the walk: the record after cursor (-1: the first) whose key (field id
// key, 0: none) is not negative; -1 after the last.
std::int32_t walk_step(std::int32_t table, std::int32_t key, std::int32_t cursor) {
    std::int32_t record = cursor > 0 ? cursor : -1;
    for (;;) {
        // Steps over records with a negative key. With records 1, 2 and 3 holding the keys 5, -1
        // and 0, the walk gives 1, then 3, then -1.
        RQADAD(table, JALLNX, record);
        if (record <= 0) return -1;
        std::int32_t session = 0;
        if (key > 0) RQXI1(JGET, table, record, key, session);
        if (session >= 0) return record;
    }
}

}  // namespace

// Looks the key field up again on every step, unlike walk_records, which does it once for the
// whole table. A cursor of -1 starts from the first record, so a caller has to stop at the -1 it
// gets after the last.
std::int32_t next_record(std::int32_t table, std::string_view key_field, std::int32_t cursor) {
    if (table <= 0) return -1;
    return walk_step(table, walk_key(key_field), cursor);
}

// Gathers all record numbers before the caller sees the first, so work done on them cannot disturb
// the stepping.
std::vector<std::int32_t> walk_records(std::int32_t table, std::string_view key_field) {
    std::vector<std::int32_t> records;
    if (table <= 0) return records;
    const std::int32_t key = walk_key(key_field);
    for (std::int32_t r = walk_step(table, key, -1); r > 0; r = walk_step(table, key, r)) records.push_back(r);
    return records;
}

void reset_selections() {
    frame_selection_state() = FrameSelectionState{};
}

}  // namespace framecheck

using framecheck::SpecKind;

// FIRST tells the caller what has begun: a positive number is the one record named by SPEC, 0
// means a walk over a set or the table that QVMSNX will hand out, and -1 means a message was given
// and there is nothing to walk.
void QVMSBG(std::string_view SPEC, std::int32_t& FIRST) {
    FrameSelectionEntry& m = frame_selection_state().member;
    FIRST = 0;
    storage::FieldHandles& h = framecheck::member_fields();
    const std::int32_t table = h.table();
    framecheck::close_set_walk(m);
    auto walk_all = [&] {
        m.current_selection = 0;
        m.set_mode = true;
        m.cursor = -1;
    };
    switch (framecheck::spec_kind(SPEC)) {
    case SpecKind::kCurrent:
        // A selection of 0 stands both for none chosen yet and for all members. In either case the
        // set DEFAULT is looked for first, and the whole table is walked only when there is no
        // such set.
        if (m.current_selection == 0) {
            const std::int32_t set = framecheck::find_set(framecheck::kDefaultSet, table);
            if (set <= 0) {
                walk_all();
                return;
            }
            m.current_selection = set;
        } else if (m.current_selection < 0) {
            framecheck::report(framecheck::kNoMemberSelection);
            FIRST = -1;
            return;
        }
        break;
    case SpecKind::kAll:
        walk_all();
        return;
    case SpecKind::kName: {
        // A member is looked for before a set, so a member hides a set of the same name.
        const std::int32_t record = framecheck::find_named(h, SPEC);
        m.cursor = record;
        if (record > 0) {
            // current_selection is not touched here, so naming one member leaves the selection
            // that a later CURRENT will use.
            m.set_mode = false;
            FIRST = record;
            return;
        }
        m.current_selection = framecheck::find_set(SPEC, table);
        if (m.current_selection <= 0) {
            // The -1 stays after the call: a later CURRENT is refused until ALL or the name of an
            // existing set replaces it.
            m.current_selection = -1;
            framecheck::report_name("Member $$$$$$$$ does not exist.", SPEC.substr(0, 8));
            FIRST = -1;
            return;
        }
        break;
    }
    }
    framecheck::open_set_walk(m, m.current_selection, table, "MEM.NAM");
    FIRST = 0;
}

void QVMSNX(std::int32_t& RECORD) {
    FrameSelectionEntry& m = frame_selection_state().member;
    if (!m.set_mode) {
        // A single record is handed out once; the cursor then holds -1, which is the answer to the
        // next call.
        RECORD = m.cursor;
        m.cursor = -1;
        return;
    }
    if (m.current_selection > 0) {
        RECORD = framecheck::next_set_member(m);
        return;
    }
    if (m.current_selection == 0) {
        RECORD = framecheck::next_record(framecheck::member_table(), "MEM.KEY", m.cursor);
        // The -1 after the last record is kept as the cursor too, and another call would begin the
        // table again. The caller has to stop at the first -1.
        m.cursor = RECORD;
        return;
    }
    framecheck::report(framecheck::kNoMemberSelection);
    RECORD = -1;
}

// Ends the walk but keeps current_selection, so the next CURRENT walks the same set again. After a
// walk over the whole table the cursor is also put back to -1.
void QVMSEN() {
    FrameSelectionEntry& m = frame_selection_state().member;
    if (!m.set_mode) return;
    if (m.current_selection > 0) {
        framecheck::close_set_walk(m);
        m.set_mode = false;
    } else if (m.current_selection == 0) {
        m.set_mode = false;
        m.cursor = -1;
    }
}

void QVJSBG(std::string_view SPEC, std::int32_t& FIRST) {
    FrameSelectionEntry& j = frame_selection_state().joint;
    FIRST = 0;
    storage::FieldHandles& h = framecheck::joint_fields();
    const std::int32_t table = h.table();
    framecheck::close_set_walk(j);
    switch (framecheck::spec_kind(SPEC)) {
    case SpecKind::kCurrent:
        // Differs from members in two ways: a selection refused earlier (-1) is also given another
        // try with the set DEFAULT, and when that set is missing the call fails instead of walking
        // all joints.
        if (j.current_selection <= 0) {
            // With no name field for sets, no set can be found by name, so the search for DEFAULT
            // is not tried.
            if (dm_definitions().setnam == 0) {
                j.cursor = -1;
                framecheck::report(framecheck::kNoJointSelection);
                FIRST = -1;
                return;
            }
            const std::int32_t set = framecheck::find_set(framecheck::kDefaultSet, table);
            if (set == -1) {
                framecheck::report(framecheck::kNoJointSelection);
                FIRST = -1;
                return;
            }
            j.current_selection = set;
        }
        break;
    case SpecKind::kAll:
        j.current_selection = 0;
        j.set_mode = true;
        j.cursor = -1;
        return;
    case SpecKind::kName: {
        const std::int32_t record = framecheck::find_named(h, SPEC);
        j.cursor = record;
        if (record > 0) {
            j.set_mode = false;
            FIRST = record;
            return;
        }
        j.current_selection = framecheck::find_set(SPEC, table);
        if (j.current_selection <= 0) {
            j.current_selection = -1;
            framecheck::report_name("Joint $$$$$$$$ does not exist.", SPEC.substr(0, 8));
            FIRST = -1;
            return;
        }
        break;
    }
    }
    framecheck::open_set_walk(j, j.current_selection, table, "JNT.NAM");
    FIRST = 0;
}

void QVJSNX(std::int32_t& RECORD) {
    FrameSelectionEntry& j = frame_selection_state().joint;
    if (!j.set_mode) {
        // The value 0 is neither a record number nor the -1 of a finished walk, so it is reported
        // as a missing selection.
        if (j.cursor == 0) {
            framecheck::report(framecheck::kNoJointSelection);
            RECORD = -1;
            return;
        }
        RECORD = j.cursor;
        j.cursor = -1;
        return;
    }
    if (j.current_selection > 0) {
        RECORD = framecheck::next_set_member(j);
        return;
    }
    if (j.current_selection == 0) {
        RECORD = framecheck::next_record(framecheck::joint_table(), "JNT.KEY", j.cursor);
        j.cursor = RECORD;
        return;
    }
    framecheck::report(framecheck::kNoJointSelection);
    RECORD = -1;
}

void QVJSEN() {
    FrameSelectionEntry& j = frame_selection_state().joint;
    framecheck::close_set_walk(j);
    j.set_mode = false;
}

// Finds or creates the set SETNAME first and then adds what SPEC stands for. The member entry is
// used only for its current selection; no walk is opened, but a SPEC that is not a member's name
// can change that selection.
void QVMSNM(std::string_view SPEC, std::string_view SETNAME, std::int32_t& STATUS) {
    STATUS = 0;
    FrameSelectionEntry& m = frame_selection_state().member;
    storage::FieldHandles& h = framecheck::member_fields();
    const std::int32_t table = h.table();
    const std::int32_t directory = framecheck::current_directory();
    if (table <= 0) {
        framecheck::report(framecheck::kNoMemberSelection);
        STATUS = -1;
        return;
    }
    std::int32_t set = framecheck::find_set(SETNAME, table);
    if (set > 0) {
        // When the target is the current selection itself the call ends here with STATUS 0, before
        // SPEC is looked at.
        if (set == m.current_selection) return;
        DMREMT(set, directory, 0, table);
    } else {
        // The search has left -1 in set; DMCLEA replaces it with the number of a new set, and a
        // value that is still not positive means that none could be made.
        DMCLEA(set);
        if (set <= 0) {
            STATUS = -1;
            return;
        }
        DMADDT(set, directory, 0, table);
        const std::int32_t name_field = dm_definitions().setnam;
        if (name_field > 0) {
            std::string name(8, ' ');
            name.replace(0, std::min<std::size_t>(8, SETNAME.size()), SETNAME.substr(0, 8));
            std::int32_t nchar = 8;
            // The set's number serves as its record number in the set table, which is where the
            // name is written so that find_set can find it later.
            RQXC1(JPUT, dm_definitions().set_table, set, name_field, name, nchar);
        }
    }
    switch (framecheck::spec_kind(SPEC)) {
    case SpecKind::kCurrent:
        // Stricter than QVMSBG: 0 is refused as well, so neither the set DEFAULT nor the whole
        // table stands in for a missing selection.
        if (m.current_selection > 0) {
            DMDIFF(set, m.current_selection);  // the union: set gets what the selection holds
        } else {
            framecheck::report(framecheck::kNoMemberSelection);
            STATUS = -1;
        }
        return;
    case SpecKind::kAll:
        for (std::int32_t r = framecheck::next_record(table, "MEM.KEY", -1); r > 0;
             r = framecheck::next_record(table, "MEM.KEY", r)) {
            DMREMO(set, directory, 0, table, r);  // adds the member
        }
        return;
    case SpecKind::kName: {
        const std::int32_t record = framecheck::find_named(h, SPEC);
        if (record > 0) {
            DMREMO(set, directory, 0, table, record);
            return;
        }
        // As in QVMSBG, a set named here becomes the current selection, and an unknown name leaves
        // -1 in its place.
        m.current_selection = framecheck::find_set(SPEC, table);
        if (m.current_selection > 0) {
            DMDIFF(set, m.current_selection);
            return;
        }
        m.current_selection = -1;
        framecheck::report_name("Member $$$$$$$$ does not exist.", SPEC.substr(0, 8));
        STATUS = -1;
        return;
    }
    }
}
