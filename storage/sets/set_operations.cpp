// storage/sets/set_operations.cpp
//
// The set operations on SET records and their member and sort trees. Every
// operation works through a slot: the set's open slot, or a slot bound for the
// call and released before it returns. The slot keeps copies of the loaded type
// entry and the state of the walk.
#include "storage/sets/set_operations.hpp"

#include <algorithm>
#include <string>

#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_tables.hpp"

using namespace storage;

// Keeps the membership of a set in B-tree lists whose roots and counts are stored in the set
// record, and serves edits, sorts and walks from one shared table of three slots. An edit binds or
// finds a slot, loads the type entry, changes the member tree, then updates the count, which also
// drops a sort that no longer fits. A walk needs DMOPEN, then DMFIND or DMNXTT to load the entry,
// then DMNEXT until the object is -1, then DMCLOS. Union and difference are built from these same
// calls, with both sets held in slots at once.
DmSlotTable& dm_slot_table() {
    static DmSlotTable table;
    return table;
}

namespace {

// Flags here are -1 and 0, so results are compared with kTrue instead of being tested as nonzero.
// The stored mode field runs the other way: 0 there means complement mode and -1 plain mode.
constexpr std::int32_t kTrue = -1;
constexpr std::int32_t kFalse = 0;
constexpr std::int32_t kNoSlot = -1;

void say(std::string_view text) {
    MSGPUT(text);
    MSGUSE(-1);
}

// There is no range check, so a caller must rule out kNoSlot first; -1 cast to size_t would index
// far outside the table.
DmSlot& slot_at(std::int32_t s) { return dm_slot_table().slots[static_cast<std::size_t>(s)]; }

std::int32_t get_field(std::int32_t set, std::int32_t field) {
    std::int32_t v = 0;
    RQXI1(JGET, dm_definitions().set_table, set, field, v);
    return v;
}

void put_field(std::int32_t set, std::int32_t field, std::int32_t value) {
    RQXI1(JPUT, dm_definitions().set_table, set, field, value);
}

// The slot that holds the set, or kNoSlot.
std::int32_t held_slot(std::int32_t set) {
    // A free slot is marked by set -1, so without this test a search for -1 would report a free
    // slot as holding the set.
    if (set == -1) return kNoSlot;
    for (std::int32_t s = 0; s < 3; ++s)
        if (slot_at(s).set == set) return s;
    return kNoSlot;
}

void DMLNTY(std::int32_t s) {
    DmSlot& sl = slot_at(s);
    sl.entry_count = get_field(sl.set, dm_definitions().dmntyp);
    sl.count_loaded = true;
}

// Binding reads only the entry count. The type entry stays unloaded (current_entry 0) until DMLTYP
// runs, which is how load_matching and DMNXTT know that they must load it.
void DMBIND(std::int32_t set, std::int32_t s) {
    DmSlot& sl = slot_at(s);
    sl = DmSlot{};
    sl.set = set;
    DMLNTY(s);
    sl.object_type = 0;
    sl.type_id = 0;
    sl.current_entry = 0;
    sl.sort_tree = -1;
    sl.sort_type = 0;
}

// The entry count goes back to the record before the slot is wiped, because the reset also clears
// the set address that the write needs. A count that was never read is not written.
void DMFREE(std::int32_t s) {
    DmSlot& sl = slot_at(s);
    if (sl.count_loaded && sl.set != -1) {
        sl.count_loaded = false;
        put_field(sl.set, dm_definitions().dmntyp, sl.entry_count);
    }
    sl = DmSlot{};
}

// Finds or binds a slot for the set; temporary tells that it was bound for the call.
std::int32_t DMSLOT(std::int32_t set, bool& temporary) {
    temporary = false;
    if (set == -1) return kNoSlot;
    const std::int32_t held = held_slot(set);
    if (held != kNoSlot) return held;
    for (std::int32_t s = 0; s < 3; ++s) {
        if (slot_at(s).set == -1) {
            DMBIND(set, s);
            temporary = true;
            return s;
        }
    }
    say("TOO MANY OPEN SETS");
    return kNoSlot;
}

void release(std::int32_t s, bool temporary) {
    if (temporary && s != kNoSlot) DMFREE(s);
}

// Copies the stored entry into the slot and puts the walk back to its start, so every call to this
// also restarts a walk in progress. Callers pass j as 1, the only entry a set has.
void DMLTYP(std::int32_t s, std::int32_t j) {
    const auto& d = dm_definitions();
    DmSlot& sl = slot_at(s);
    sl.object_type = get_field(sl.set, d.dmtyps);
    sl.directory = get_field(sl.set, d.dmidir);
    sl.sub_id = get_field(sl.set, d.dmidr2);
    sl.object_count = get_field(sl.set, d.dmnarr);
    // The stored field is turned into the slot's flag: 0 becomes -1 (complement mode), and
    // anything else becomes 0 (plain mode).
    sl.complement = get_field(sl.set, d.dmcmpl) == 0 ? kTrue : kFalse;
    sl.type_id = get_field(sl.set, d.dmtyid);
    sl.sort_values = get_field(sl.set, d.dmnkey);
    sl.member_tree = get_field(sl.set, d.dmbtre);
    sl.sort_tree = get_field(sl.set, d.dmsbtr);
    sl.sort_type = get_field(sl.set, d.dmstyp);
    sl.update_tree = get_field(sl.set, d.dmubtr);
    sl.update_type = get_field(sl.set, d.dmutyp);
    sl.current_object = -1;
    sl.last_key = -1;
    sl.keys_fetched = 1;
    sl.current_entry = j;
    sl.walk_started = false;
    sl.walk_ended = false;
    sl.last_sort_tie = 0;
    // An odd sort type means that a usable sort tree exists. DMFILT stores 3 or 5, both odd, while
    // 0 means no sort, so the walk then follows the member tree or the object table.
    sl.sorted_walk = (sl.sort_type % 2 != 0) ? kTrue : kFalse;
    if (sl.sorted_walk == kTrue) {
        // The stored number of sort values is limited to the ten places of the key array before it
        // is used as a fill length.
        const std::int32_t n = std::clamp(sl.sort_values, 0, 10);
        std::fill_n(sl.last_sort_key.begin(), n, kD1bLowKey);
    }
}

// The record's type entry (not loaded into the slot).
struct EntryView {
    bool exists = false;
    std::int32_t type = 0, directory = 0, sub_id = 0, complement_field = 0, count = 0;
};

// Reads the stored entry without touching the loaded copies, so a question about the set does not
// disturb a walk that is under way in the same slot.
EntryView read_entry(std::int32_t s) {
    const auto& d = dm_definitions();
    DmSlot& sl = slot_at(s);
    if (!sl.count_loaded) DMLNTY(s);
    EntryView e;
    if (sl.entry_count < 1) return e;
    e.exists = true;
    e.type = get_field(sl.set, d.dmtyps);
    e.directory = get_field(sl.set, d.dmidir);
    e.sub_id = get_field(sl.set, d.dmidr2);
    e.complement_field = get_field(sl.set, d.dmcmpl);
    e.count = get_field(sl.set, d.dmnarr);
    return e;
}

bool loaded_matches(const DmSlot& sl, std::int32_t d, std::int32_t d2, std::int32_t t) {
    return sl.current_entry > 0 && sl.object_type == t && sl.directory == d && sl.sub_id == d2;
}

// With any_directory set, a requested directory of -1 matches whatever the entry holds and sub id
// d2 is ignored. Otherwise both numbers must be equal.
bool same_place(const EntryView& e, std::int32_t d, std::int32_t d2, bool any_directory) {
    return (any_directory && d == -1) || (e.directory == d && e.sub_id == d2);
}

// Loads the matching entry of type T (D -1: any directory); false when none matches.
bool load_matching(std::int32_t s, std::int32_t d, std::int32_t d2, std::int32_t t) {
    // An entry already loaded is used as it is, which keeps the walk position during edits. A
    // wildcard directory of -1 does not equal a loaded directory such as 4, so that request goes
    // on to DMLTYP and restarts the walk.
    if (loaded_matches(slot_at(s), d, d2, t)) return true;
    const EntryView e = read_entry(s);
    if (!e.exists || e.type != t || !same_place(e, d, d2, true)) return false;
    DMLTYP(s, 1);
    return true;
}

// Works on the loaded copies, so the entry must be loaded first. With a count of 0 it leaves an
// emptied tree in place; DMNBTR removes that tree when the next object is listed.
void DMRBTR(std::int32_t s) {
    DmSlot& sl = slot_at(s);
    if (sl.object_count == 0) return;
    const auto& d = dm_definitions();
    if (sl.member_tree != -1) D1BKIL(sl.member_tree);
    sl.object_count = 0;
    sl.member_tree = -1;
    put_field(sl.set, d.dmnarr, 0);
    put_field(sl.set, d.dmbtre, -1);
}

// Drops the sort and update trees and writes the cleared fields back. It looks at the slot's sort
// type, so it does nothing while no entry is loaded. Clearing sorted_walk matters too, since
// next_member would otherwise look for members in a tree that is gone.
void DMRSRT(std::int32_t s) {
    DmSlot& sl = slot_at(s);
    if (sl.sort_type == 0) return;
    const auto& d = dm_definitions();
    sl.sorted_walk = kFalse;
    if (sl.sort_tree != -1) D1BKIL(sl.sort_tree);
    sl.sort_tree = -1;
    sl.sort_type = 0;
    if (sl.update_tree != -1) D1BKIL(sl.update_tree);
    sl.update_tree = -1;
    sl.update_type = 0;
    put_field(sl.set, d.dmsbtr, sl.sort_tree);
    put_field(sl.set, d.dmstyp, sl.sort_type);
    put_field(sl.set, d.dmubtr, sl.update_tree);
    put_field(sl.set, d.dmutyp, sl.update_type);
}

// A new member tree replaces the old, emptied one; -1 when none could be made.
void DMNBTR(std::int32_t s) {
    DmSlot& sl = slot_at(s);
    if (sl.member_tree != -1) D1BKIL(sl.member_tree);
    sl.member_tree = -1;
    D1BNEW(0, 1, sl.member_tree);
    put_field(sl.set, dm_definitions().dmbtre, sl.member_tree);
}

// Changes the member count after an insertion or deletion in the member tree.
void count_change(std::int32_t s, std::int32_t change) {
    if (change == 0) return;
    DmSlot& sl = slot_at(s);
    sl.object_count += change;
    put_field(sl.set, dm_definitions().dmnarr, sl.object_count);
    DMRSRT(s);
}

// Lists the object in the member tree (making the tree when none is in use).
std::int32_t list_object(std::int32_t s, std::int32_t object) {
    DmSlot& sl = slot_at(s);
    // The test relies on the count still being the one from before the insertion; count_change
    // runs only afterwards. A set whose last listed object was removed has count 0 and gets a
    // fresh tree here.
    if (sl.object_count == 0) DMNBTR(s);
    if (sl.member_tree == -1) return 0;
    const std::int32_t key[1] = {object};
    std::int32_t inserted = 0;
    D1BPUT(sl.member_tree, key, 0, inserted);
    return inserted;
}

// Takes the object out of the member tree.
std::int32_t unlist_object(std::int32_t s, std::int32_t object) {
    DmSlot& sl = slot_at(s);
    if (sl.object_count <= 0 || sl.member_tree == -1) return 0;
    const std::int32_t key[1] = {object};
    std::int32_t tie = 0, deleted = 0;
    D1BDEL(sl.member_tree, key, tie, deleted);
    // The result is the count change itself, which is -1 for a deletion and 0 when the object was
    // not listed. It equals kTrue only by coincidence.
    return deleted == kTrue ? -1 : 0;
}

bool is_listed(const DmSlot& sl, std::int32_t object) {
    if (sl.object_count <= 0 || sl.member_tree == -1) return false;
    const std::int32_t key[1] = {object};
    std::int32_t leaf = 0, pos = 0, found = 0;
    D1BFND(sl.member_tree, key, 0, leaf, pos, found);
    return found == kTrue;
}

// Fills or empties a set without visiting its records: the list is dropped and only the mode
// differs. A plain set listing 3 records that is filled ends with count 0, no tree and mode field
// 0, which reads as every record except none.
void set_mode(std::int32_t set, std::int32_t d, std::int32_t d2, std::int32_t t, bool all) {
    bool temporary = false;
    const std::int32_t s = DMSLOT(set, temporary);
    if (s == kNoSlot) return;
    if (load_matching(s, d, d2, t)) {
        DMRBTR(s);
        // A sort of the former membership no longer describes the set.
        DMRSRT(s);
        DmSlot& sl = slot_at(s);
        put_field(set, dm_definitions().dmcmpl, all ? 0 : -1);
        sl.complement = all ? kTrue : kFalse;
    }
    release(s, temporary);
}

// The next member of the walk in slot s (-1 at the end).
std::int32_t next_member(DmSlot& sl) {
    if (sl.current_entry == 0 || sl.walk_ended) return -1;
    std::int32_t object = -1;
    if (sl.sorted_walk == kTrue) {
        std::int32_t found = 0, address = -1, tie = sl.last_sort_tie;
        const auto n = static_cast<std::size_t>(std::clamp(sl.sort_values, 1, 10));
        auto key = std::span<std::int32_t>(sl.next_sort_key).first(n);
        if (sl.sort_tree == -1) {
            found = 0;
        } else if (!sl.walk_started) {
            d1b_first(sl.sort_tree, key, tie, address, found);
        } else {
            // The search continues from the last key together with its tie word, because several
            // members can share one sort key and the key alone would not tell which of them came
            // last.
            D1BNXT(sl.sort_tree, std::span<const std::int32_t>(sl.last_sort_key).first(n), tie, key, address,
                   found);
        }
        if (found == kTrue) {
            object = address;
            std::copy(key.begin(), key.end(), sl.last_sort_key.begin());
            sl.last_sort_tie = tie;
        }
    } else if (sl.complement == kTrue) {
        // Every record of the object table that the member tree does not list.
        std::int32_t record = sl.current_object;
        // Steps through the object table from the last returned record and skips the listed ones.
        // If the table holds 1, 2, 3 and the tree lists 2, the walk gives 1, then 3, then -1.
        for (;;) {
            RQADAD(sl.object_type, JALLNX, record);
            if (record == JNOADR || record == -1) {
                record = -1;
                break;
            }
            if (!is_listed(sl, record)) break;
        }
        object = record;
    } else {
        // keys_fetched starts at 1, so it bounds the walk by the count. For members 7 and 12 the
        // search from -1 gives 7, the next gives 12, and keys_fetched is then 3, above the count
        // of 2, so the third call ends without a search.
        if (sl.keys_fetched <= sl.object_count && sl.member_tree != -1) {
            const std::int32_t key[1] = {sl.last_key};
            std::int32_t tie = 0, found = 0, address = 0, out[1] = {0};
            D1BNXT(sl.member_tree, key, tie, out, address, found);
            if (found == kTrue) {
                object = out[0];
                sl.last_key = out[0];
            }
            ++sl.keys_fetched;
        }
    }
    sl.walk_started = true;
    sl.current_object = object;
    // The end must be remembered: current_object is now -1, which is also the start value of the
    // complement walk, so another call would otherwise begin again at the first record.
    if (object == -1) sl.walk_ended = true;
    return object;
}

}  // namespace

namespace storage {
// The slots are cleared without DMFREE, so no entry count is written back. Such a write would go
// through the table and field numbers of the new definitions.
void dm_free_all_slots() {
    for (auto& sl : dm_slot_table().slots) sl = DmSlot{};
}

// Reads the record and its member tree directly and takes no slot, so it works with all three
// slots in use and leaves an open walk alone.
SetMembership set_membership(std::int32_t set) {
    SetMembership m;
    const auto& d = dm_definitions();
    if (set <= 0 || d.set_table <= 0 || get_field(set, d.dmntyp) < 1) return m;
    m.has_entry = true;
    m.type = get_field(set, d.dmtyps);
    m.directory = get_field(set, d.dmidir);
    m.sub_id = get_field(set, d.dmidr2);
    m.complement = get_field(set, d.dmcmpl) == 0;
    const std::int32_t tree = get_field(set, d.dmbtre);
    if (get_field(set, d.dmnarr) <= 0 || tree == -1) return m;
    std::int32_t key[1] = {0}, tie = 0, address = 0, found = 0;
    d1b_first(tree, key, tie, address, found);
    while (found == kTrue) {
        m.listed.push_back(key[0]);
        // The last key is copied to its own array because key is also the output of the successor
        // search.
        const std::int32_t last[1] = {key[0]};
        tie = 0;
        D1BNXT(tree, last, tie, key, address, found);
    }
    return m;
}

// The mode is set first, since that empties the list; the listed records are then put back one by
// one. For a complement set that lists 4 and 9, DMADDA fills the set and DMADDO takes out 4 and 9,
// which lists them again.
void restore_set_membership(std::int32_t set, const SetMembership& m) {
    if (!m.has_entry) return;
    if (m.complement) {
        DMADDA(set, m.directory, m.sub_id, m.type);
        for (const std::int32_t r : m.listed) DMADDO(set, m.directory, m.sub_id, m.type, r);
    } else {
        DMREMT(set, m.directory, m.sub_id, m.type);
        for (const std::int32_t r : m.listed) DMREMO(set, m.directory, m.sub_id, m.type, r);
    }
}

void delete_set(std::int32_t set) {
    const auto& d = dm_definitions();
    if (set <= 0 || d.set_table <= 0) return;
    const std::int32_t s = held_slot(set);
    // The slot must be freed while the record still exists, because DMFREE writes the entry count
    // into it.
    if (s != kNoSlot) DMFREE(s);
    // The tree fields are read only when there is a type entry: DMCLEA sets nothing but the entry
    // count, and DMADDT is what fills the others. The trees go before the record, which holds
    // their roots.
    if (get_field(set, d.dmntyp) >= 1) {
        for (const std::int32_t f : {d.dmbtre, d.dmsbtr, d.dmubtr}) {
            const std::int32_t tree = get_field(set, f);
            if (tree != -1 && tree != 0) D1BKIL(tree);
        }
    }
    RQRECD(d.set_table, set);
}
}  // namespace storage

void DMCLEA(std::int32_t& set) {
    std::int32_t ierr = 0;
    set = -1;
    RQRECN(dm_definitions().set_table, set, ierr);
    if (ierr != 0 || set == JNOADR) {
        set = -1;
        return;
    }
    put_field(set, dm_definitions().dmntyp, 0);
}

void DMADDT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type) {
    bool temporary = false;
    const std::int32_t s = DMSLOT(set, temporary);
    if (s == kNoSlot) return;
    DmSlot& sl = slot_at(s);
    if (!sl.count_loaded) DMLNTY(s);
    if (sl.entry_count > 0) {
        MSGPUT("RQ SET MODULE HANDLES ONLY ONE DATATYPE IN THE SET");
        SYSERR("DMADDT");
    }
    const auto& d = dm_definitions();
    // The slot's count has to change along with the stored one. Otherwise releasing a temporary
    // slot would write the old 0 over the 1 stored in the next line.
    sl.entry_count = 1;
    put_field(set, d.dmntyp, 1);
    put_field(set, d.dmtyps, type);
    put_field(set, d.dmidir, directory);
    put_field(set, d.dmidr2, sub_id);
    put_field(set, d.dmnarr, 0);
    put_field(set, d.dmcmpl, -1);
    put_field(set, d.dmtyid, 1);
    put_field(set, d.dmnkey, 0);
    put_field(set, d.dmbtre, -1);
    put_field(set, d.dmsbtr, -1);
    put_field(set, d.dmstyp, 0);
    put_field(set, d.dmubtr, -1);
    put_field(set, d.dmutyp, 0);
    release(s, temporary);
}

void DMREMO(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t object) {
    bool temporary = false;
    const std::int32_t s = DMSLOT(set, temporary);
    if (s == kNoSlot) return;
    if (!load_matching(s, directory, sub_id, type)) {
        const EntryView e = read_entry(s);
        if (e.exists && e.type == type) DMADDT(set, directory, sub_id, type);  // ends the run
        release(s, temporary);
        return;
    }
    DmSlot& sl = slot_at(s);
    // In complement mode the tree lists what is left out, so adding an object means unlisting it.
    // If the tree lists only 7, adding 7 gives a change of -1, the count falls from 1 to 0, and
    // the set holds the whole table.
    const std::int32_t change = sl.complement == kTrue ? unlist_object(s, object) : list_object(s, object);
    count_change(s, change);
    release(s, temporary);
}

void DMADDO(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t object) {
    bool temporary = false;
    const std::int32_t s = DMSLOT(set, temporary);
    if (s == kNoSlot) return;
    if (load_matching(s, directory, sub_id, type)) {
        DmSlot& sl = slot_at(s);
        // The mirror of DMREMO: a complement set loses an object by listing it, a plain set by
        // unlisting it. A set without a matching entry is left unchanged.
        const std::int32_t change =
            sl.complement == kTrue ? list_object(s, object) : unlist_object(s, object);
        count_change(s, change);
    }
    release(s, temporary);
}

void DMREMT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type) {
    set_mode(set, directory, sub_id, type, false);
}

void DMADDA(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type) {
    set_mode(set, directory, sub_id, type, true);
}

void DMDIFF(std::int32_t set1, std::int32_t set2) {
    if (set1 == set2) return;  // a set united with itself is unchanged
    bool temporary = false;
    // Set 1 stays in its slot for the whole call, so the edits below find it there and need no
    // further slot. With neither set open beforehand, the call needs two free slots.
    const std::int32_t s1 = DMSLOT(set1, temporary);
    if (s1 == kNoSlot) return;
    if (!slot_at(s1).count_loaded) DMLNTY(s1);
    DMRSRT(s1);
    // Remembers whether the caller had set 2 open, so that only a slot opened here is closed at
    // the end.
    const bool open_before = held_slot(set2) != kNoSlot;
    if (!open_before) DMOPEN(set2);
    const std::int32_t s2 = held_slot(set2);
    if (s2 != kNoSlot) {
        if (!slot_at(s2).count_loaded) DMLNTY(s2);
        if (slot_at(s2).entry_count > 0) {
            std::int32_t d = 0, d2 = 0, t = 0;
            DMNXTT(set2, d, d2, t);
            while (t != -1) {
                std::int32_t all = 0;
                DMALLT(set2, d, d2, t, all);
                // Only a complement set with nothing left out takes this short way. A complement
                // set that leaves out even one record is walked below, and each of its members is
                // added singly.
                if (all == kTrue) {
                    // A first set without an entry receives the whole table.
                    if (!read_entry(s1).exists) DMADDT(set1, d, d2, t);
                    DMADDA(set1, d, d2, t);
                } else {
                    std::int32_t has = 0;
                    DMHENT(set1, d, d2, t, has);
                    if (has != kTrue) DMADDT(set1, d, d2, t);
                    std::int32_t od = 0, od2 = 0, ot = 0, object = 0;
                    for (;;) {
                        DMNEXT(set2, od, od2, ot, object);
                        if (object == -1) break;
                        DMREMO(set1, od, od2, ot, object);
                    }
                }
                // With the single entry loaded, DMNXTT returns type -1 and DMNXTD then returns
                // directory -1, so the loop body runs once.
                DMNXTT(set2, d, d2, t);
                if (t == -1) {
                    DMNXTD(set2, d, d2);
                    if (d != -1) t = slot_at(s2).object_type;
                }
            }
        }
        if (!open_before) DMCLOS(set2);
    }
    release(s1, temporary);
}

void DMUNIO(std::int32_t set1, std::int32_t set2) {
    if (set1 == set2) {
        // A set less itself holds nothing.
        bool temporary = false;
        const std::int32_t s = DMSLOT(set1, temporary);
        if (s == kNoSlot) return;
        const EntryView e = read_entry(s);
        release(s, temporary);
        if (e.exists) DMREMT(set1, e.directory, e.sub_id, e.type);
        return;
    }
    bool temporary = false;
    const std::int32_t s1 = DMSLOT(set1, temporary);
    if (s1 == kNoSlot) return;
    if (!slot_at(s1).count_loaded) DMLNTY(s1);
    const bool open_before = held_slot(set2) != kNoSlot;
    if (!open_before) DMOPEN(set2);
    const std::int32_t s2 = held_slot(set2);
    if (s2 != kNoSlot && slot_at(s1).entry_count > 0) {
        std::int32_t d = 0, d2 = 0, t = 0;
        // DMNXTT hands out the entry only while none is loaded, so an entry loaded earlier has to
        // be forgotten or the loop would not start.
        slot_at(s1).current_entry = 0;
        DMNXTT(set1, d, d2, t);
        while (t != -1) {
            DMRSRT(s1);
            std::int32_t all = 0;
            DMALLT(set2, d, d2, t, all);
            if (all == kTrue) {
                DMREMT(set1, d, d2, t);
            } else {
                // DMALLT only looks at set 2; this loads its entry and starts the walk afresh. If
                // set 2 has no entry of this type, DMNEXT gives -1 at once and nothing is removed.
                DMFIND(set2, t);
                for (;;) {
                    std::int32_t od = 0, od2 = 0, ot = 0, object = 0;
                    DMNEXT(set2, od, od2, ot, object);
                    if (object != -1) {
                        DMADDO(set1, od, od2, ot, object);
                        continue;
                    }
                    std::int32_t nd = 0, nd2 = 0;
                    DMNXTD(set2, nd, nd2);
                    if (nd == -1) break;
                }
            }
            DMNXTT(set1, d, d2, t);
        }
    }
    if (s2 != kNoSlot && !open_before) DMCLOS(set2);
    if (temporary) DMCLOS(set1);
}

// Walks the unsorted membership, asks the routine for n values per member and stores them as the
// key, with the record address as the tree's data. next_member later returns that address as the
// member.
void DMFILT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type, std::int32_t n,
            std::int32_t ascending, std::int32_t /*unused*/, DmKeyRoutine routine, void* user_data) {
    if (n < 1 || n > 10 || routine == nullptr) return;
    bool temporary = false;
    const std::int32_t s = DMSLOT(set, temporary);
    if (s == kNoSlot) return;
    if (!slot_at(s).count_loaded) DMLNTY(s);
    const EntryView e = read_entry(s);
    if (!e.exists || e.type != type || !same_place(e, directory, sub_id, true)) {
        release(s, temporary);
        return;
    }
    DMLTYP(s, 1);
    DmSlot& sl = slot_at(s);
    const auto& d = dm_definitions();
    // A sort that still stands is kept, and the routine, n and direction of this call are not
    // used. Since each change of membership drops the sort, a standing one still covers the
    // current members.
    if (sl.sorted_walk != kTrue) {
        if (sl.sort_tree != -1) D1BKIL(sl.sort_tree);
        sl.sort_tree = -1;
        D1BNEW(1, n, sl.sort_tree);
        put_field(set, d.dmsbtr, sl.sort_tree);
        if (sl.sort_tree == -1) {
            release(s, temporary);
            return;
        }
        std::array<std::int32_t, 10> key{};
        for (;;) {
            const std::int32_t object = next_member(sl);
            if (object == -1) break;
            // Values the routine does not set count as 0 rather than carrying over from the
            // previous member. For a descending sort, keys 5 and 9 are stored as -6 and -10, so 9
            // comes first.
            key.fill(0);
            routine(sl.directory, sl.sub_id, sl.object_type, object, user_data, key.data());
            // Descending: the one's complement reverses the order and, unlike the
            // negation, has no value that overflows.
            if (ascending == kFalse)
                for (std::int32_t i = 0; i < n; ++i) key[static_cast<std::size_t>(i)] = ~key[static_cast<std::size_t>(i)];
            std::int32_t inserted = 0;
            D1BPUT(sl.sort_tree, std::span<const std::int32_t>(key).first(static_cast<std::size_t>(n)), object,
                   inserted);
        }
        sl.sort_type = ascending == kFalse ? 5 : 3;
        sl.sort_values = n;
        put_field(set, d.dmsbtr, sl.sort_tree);
        put_field(set, d.dmstyp, sl.sort_type);
        put_field(set, d.dmnkey, sl.sort_values);
    }
    DMLTYP(s, 1);  // a walk begins afresh, in sorted order
    release(s, temporary);
}

// Names are compared over 8 characters with blanks filled in. Equal names lie next to each other
// in the name index, so the search steps forward from the first match and stops at the first
// different name. Callers should go by found, since set also holds the record being examined.
void DMFNAM(std::string_view name, std::int32_t type, std::int32_t& set, std::int32_t& found) {
    const std::int32_t name_table = dm_definitions().set_table, name_field = dm_definitions().setnam;
    found = kFalse;
    set = -1;
    if (name_field == 0) return;
    std::int32_t nrec = 0;
    RQNREC(name_table, nrec);
    if (nrec == 0) return;
    std::string wanted(8, ' ');
    services::copy_padded(wanted, name);
    std::int32_t pos = 0, record = JNOADR;
    RQFNDC(name_table, name_field, wanted, pos, record);
    if (record == JNOADR) return;
    std::string stored(8, ' ');
    for (;;) {
        std::int32_t nchar = 8;
        // The buffer is blanked for each record so that no characters of the previous name remain
        // in the comparison.
        std::fill(stored.begin(), stored.end(), ' ');
        RQXC1(JGET, name_table, record, name_field, stored, nchar);
        set = record;
        if (stored != wanted) {
            set = -1;
            return;
        }
        std::int32_t has = 0;
        DMHTYP(record, type, has);
        if (has == kTrue) {
            found = kTrue;
            return;
        }
        ++pos;
        if (pos > nrec) return;
        RQADIX(name_table, name_field, JNONE, pos, record);
        if (record == JNOADR) return;
    }
}

void DMLOOK(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t& complement, std::int32_t& count) {
    complement = 0;
    count = 0;
    bool temporary = false;
    const std::int32_t s = DMSLOT(set, temporary);
    if (s == kNoSlot) return;
    const DmSlot& sl = slot_at(s);
    if (loaded_matches(sl, directory, sub_id, type)) {
        complement = sl.complement;
        count = sl.object_count;
    } else {
        const EntryView e = read_entry(s);
        // The directory must match exactly here; -1 is no wildcard as it is in the editing calls.
        if (e.exists && e.type == type && same_place(e, directory, sub_id, false)) {
            complement = e.complement_field == 0 ? kTrue : kFalse;
            count = e.count;
        }
    }
    release(s, temporary);
}

void DMHTYP(std::int32_t set, std::int32_t type, std::int32_t& found) {
    found = kFalse;
    bool temporary = false;
    const std::int32_t s = DMSLOT(set, temporary);
    if (s == kNoSlot) return;
    const EntryView e = read_entry(s);
    if (e.exists && e.type == type) found = kTrue;
    release(s, temporary);
}

// Opening loads no entry, so DMFIND or DMNXTT has to come before DMNEXT. The slot stays taken
// until DMCLOS.
void DMOPEN(std::int32_t set) {
    if (set == -1) {
        say("CANNOT OPEN NONE-SET");
        return;
    }
    if (held_slot(set) != kNoSlot) {
        say("SET ALREADY OPENED");
        return;
    }
    for (std::int32_t s = 0; s < 3; ++s) {
        if (slot_at(s).set == -1) {
            DMBIND(set, s);
            return;
        }
    }
    say("TOO MANY OPENED SETS");
}

void DMFIND(std::int32_t set, std::int32_t type) {
    const std::int32_t s = held_slot(set);
    if (s == kNoSlot) {
        say("SET NOT OPEN");
        return;
    }
    const EntryView e = read_entry(s);
    if (e.exists && e.type == type) {
        DMLTYP(s, 1);
        return;
    }
    // Without an entry of that type the slot is left with none loaded, so a following DMNEXT
    // returns object -1 instead of going on with an earlier walk.
    DmSlot& sl = slot_at(s);
    sl.object_type = -1;
    sl.directory = -1;
    sl.sub_id = -1;
    sl.object_count = 0;
    sl.type_id = 0;
    sl.complement = 0;
    sl.current_entry = 0;
    sl.sorted_walk = kFalse;
}

void DMNEXT(std::int32_t set, std::int32_t& directory, std::int32_t& sub_id, std::int32_t& type,
            std::int32_t& object) {
    const std::int32_t s = held_slot(set);
    if (s == kNoSlot) {
        say("SET NOT OPEN");
        directory = sub_id = type = object = -1;
        return;
    }
    DmSlot& sl = slot_at(s);
    if (sl.current_entry == 0) {
        object = -1;
        directory = -1;
        sub_id = -1;
        type = 0;
        return;
    }
    object = next_member(sl);
    directory = sl.directory;
    sub_id = sl.sub_id;
    type = sl.object_type;
}

void DMCLOS(std::int32_t set) {
    const std::int32_t s = held_slot(set);
    if (s == kNoSlot) {
        say("SET NOT OPEN");
        return;
    }
    DMFREE(s);
}

// The first call loads the entry and returns it, and the next returns type -1. The set must have a
// type entry; DMDIFF and DMUNIO check the entry count before they call this.
void DMNXTT(std::int32_t set, std::int32_t& directory, std::int32_t& sub_id, std::int32_t& type) {
    const std::int32_t s = held_slot(set);
    if (s == kNoSlot) {
        say("SET NOT OPEN");
        directory = sub_id = type = -1;
        return;
    }
    DmSlot& sl = slot_at(s);
    if (sl.current_entry == 0) {
        if (!sl.count_loaded) DMLNTY(s);
        DMLTYP(s, 1);
        directory = sl.directory;
        sub_id = sl.sub_id;
        type = sl.object_type;
        return;
    }
    // A set holds one type entry, so there is no further type.
    directory = sub_id = type = -1;
}

void DMNXTD(std::int32_t set, std::int32_t& directory, std::int32_t& sub_id) {
    const std::int32_t s = held_slot(set);
    if (s == kNoSlot) {
        say("SET NOT OPEN");
        directory = -1;
        return;
    }
    // No entry follows the one entry of a set.
    directory = -1;
    // Forgetting the loaded entry lets a later DMNXTT deliver it again from the start.
    slot_at(s).current_entry = 0;
    (void)sub_id;
}

void DMALLT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t& result) {
    result = kFalse;
    const std::int32_t s = held_slot(set);
    if (s == kNoSlot) {
        say("SET NOT OPEN");
        return;
    }
    const DmSlot& sl = slot_at(s);
    if (loaded_matches(sl, directory, sub_id, type)) {
        // The answer comes from mode and count alone. A plain set that happens to list every
        // record of the table still gives false.
        if (sl.complement == kTrue && sl.object_count == 0) result = kTrue;
        return;
    }
    const EntryView e = read_entry(s);
    if (e.exists && e.type == type && same_place(e, directory, sub_id, false) && e.complement_field == 0 &&
        e.count == 0)
        result = kTrue;
}

void DMHENT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t& result) {
    result = kFalse;
    const std::int32_t s = held_slot(set);
    if (s == kNoSlot) {
        say("SET NOT OPEN");
        return;
    }
    const EntryView e = read_entry(s);
    if (e.exists && e.type == type && same_place(e, directory, sub_id, false)) result = kTrue;
}
