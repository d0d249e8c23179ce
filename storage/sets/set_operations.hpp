// storage/sets/set_operations.hpp
//
// Named sets of database records (objects) of one table: creating a set, giving it
// its type entry, adding and removing members, clearing and filling it, union and
// difference of two sets, sorting by caller-computed keys and walking the members.
// An entry is in plain mode (its member tree lists the members) or in complement
// mode (the set holds every record of the object table except those listed). Walks
// run on one of three slots; any other operation holds a slot for its call when the
// set is not open. Truth values -1 (true) and 0 (false); -1 is no address.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// One of the three slots of open or temporarily bound sets.
struct DmSlot {
    std::int32_t set = -1;            // record address of the set held; -1 free
    std::int32_t entry_count = 0;     // copy of DMNTYP
    bool count_loaded = false;        // entry count read (written back on release)
    std::int32_t current_entry = 0;   // type entry loaded (1), 0 none
    std::int32_t object_type = 0, directory = 0, sub_id = 0;  // DMTYPS, DMIDIR, DMIDR2
    std::int32_t complement = 0;      // -1 when the loaded entry is in complement mode
    std::int32_t type_id = 0;         // DMTYID
    std::int32_t member_tree = -1;    // DMBTRE
    std::int32_t sort_tree = -1, sort_type = 0;  // DMSBTR, DMSTYP
    std::int32_t sort_values = 0;     // DMNKEY
    std::int32_t update_tree = -1, update_type = 0;  // DMUBTR, DMUTYP
    std::int32_t sorted_walk = 0;     // -1 when the sort type is odd
    std::int32_t last_key = -1;       // plain walk: last member-tree key taken
    std::int32_t current_object = -1; // last returned record address
    std::int32_t object_count = 0;    // DMNARR
    std::int32_t keys_fetched = 1;    // member-tree keys taken so far, plus 1
    std::array<std::int32_t, 10> last_sort_key{};  // key of the last returned sorted member
    std::array<std::int32_t, 10> next_sort_key{};  // buffer for the successor search
    std::int32_t last_sort_tie = 0;   // tie word of the last returned sorted member
    bool walk_started = false;        // the walk has returned a first member
    bool walk_ended = false;          // the walk has returned -1
};
struct DmSlotTable {
    std::array<DmSlot, 3> slots;
};
DmSlotTable& dm_slot_table();

// The key routine of a sort: (D, D2, T, object, user data, key out).
using DmKeyRoutine = void (*)(std::int32_t directory, std::int32_t sub_id, std::int32_t type,
                              std::int32_t object, void* user_data, std::int32_t* key);

// Creates an empty set record; -1 when the kernel cannot.
void DMCLEA(std::int32_t& set);
// Gives the set its type entry (T, D, D2), plain mode, no members.
void DMADDT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type);
// ADDS the object to the set (the name reads oddly; it is the one the callers use).
void DMREMO(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t object);
// REMOVES the object from the set (the name reads oddly; it is the one the callers use).
void DMADDO(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t object);
// Makes the set hold no record of the entry (D -1: every entry of type T).
void DMREMT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type);
// Makes the set hold every record of the entry (D -1: every entry of type T).
void DMADDA(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type);
// UNION: adds to set 1 everything set 2 holds (the name reads oddly; callers use it).
void DMDIFF(std::int32_t set1, std::int32_t set2);
// DIFFERENCE: removes from set 1 everything set 2 holds (the name reads oddly).
void DMUNIO(std::int32_t set1, std::int32_t set2);
// Builds the sort tree of the entry from n keys per member (ascending -1/0).
void DMFILT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type, std::int32_t n,
            std::int32_t ascending, std::int32_t unused, DmKeyRoutine routine, void* user_data);
// Finds the first set of that name (8 characters) with an entry of type T.
void DMFNAM(std::string_view name, std::int32_t type, std::int32_t& set, std::int32_t& found);
// Complement flag (-1 complement mode) and DMNARR of the entry; 0 and 0 without one.
void DMLOOK(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t& complement, std::int32_t& count);
// Whether the set has an entry of type T.
void DMHTYP(std::int32_t set, std::int32_t type, std::int32_t& found);
void DMOPEN(std::int32_t set);
void DMFIND(std::int32_t set, std::int32_t type);
void DMNEXT(std::int32_t set, std::int32_t& directory, std::int32_t& sub_id, std::int32_t& type,
            std::int32_t& object);
void DMCLOS(std::int32_t set);
void DMNXTT(std::int32_t set, std::int32_t& directory, std::int32_t& sub_id, std::int32_t& type);
void DMNXTD(std::int32_t set, std::int32_t& directory, std::int32_t& sub_id);
void DMALLT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t& result);
void DMHENT(std::int32_t set, std::int32_t directory, std::int32_t sub_id, std::int32_t type,
            std::int32_t& result);

namespace storage {
// Marks the three slots free (the definitions were set up afresh).
void dm_free_all_slots();

// The membership of a set as stored: its type entry, its mode and the records its
// member tree lists (the members in plain mode, the records left out in complement
// mode). A command takes it before it edits a set, so that a refusal can put the set
// back as it was.
struct SetMembership {
    bool has_entry = false;
    std::int32_t directory = 0, sub_id = 0, type = 0;
    bool complement = false;
    std::vector<std::int32_t> listed;
};
SetMembership set_membership(std::int32_t set);
// Makes the set hold that membership again (a sort of the set is dropped).
void restore_set_membership(std::int32_t set, const SetMembership& membership);
// Deletes the set record with its trees; a slot that holds the set is freed first.
void delete_set(std::int32_t set);
}  // namespace storage
