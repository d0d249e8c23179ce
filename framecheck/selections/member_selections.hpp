// framecheck/selections/member_selections.hpp
//
// Member and joint selections: the walks through which every command, print, export
// and run reaches the members (the elements of the fatigue model, table MEM) and the
// joints (table JNT) of the current data-set directory, opened by a selection text
// (CURRENT, ALL, a member or joint name, or the name of a set), and the copy of a
// member selection into a named set.
//
// Names and selection texts are 8-character texts, right-adjusted: blank, " CURRENT"
// and " Current" name the current selection, "     ALL" and "     All" every object;
// anything else is a name. A selection set holds objects of one type, identified by
// (table id of MEM or JNT, directory, sub-directory 0). The walk of a set hands its
// objects out in ascending order of their upper-cased names; the walk of all objects
// in storage order, skipping objects whose session index (MEM.KEY, JNT.KEY) is
// negative.
//
// Calling order: QVMSBG; when first is not -1, QVMSNX until it returns -1; QVMSEN
// (also after an early exit). One member walk and one joint walk can be open at a
// time; opening a walk closes the set that the previous walk of its kind left open.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// The selection of one object kind.
struct FrameSelectionEntry {
    bool set_mode = false;            // true: a walk through a set or all records; false: one record
    std::int32_t cursor = 0;          // single mode: the record found; all records: the last returned; -1 none
    std::int32_t current_selection = 0;  // handle of the current selection set; 0 none chosen; -1 failed lookup
    std::int32_t open_set = 0;        // the set this walk goes through (0 none)
    std::vector<std::int32_t> set_members;  // that set's objects, in the order of the walk
    std::size_t set_next = 0;         // the position of the next of them
};

// State of the frame and fatigue selections; one per program.
struct FrameSelectionState {
    FrameSelectionEntry loadcase;
    // The member entry starts with no member (cursor -1), so that a walk step before
    // any selection hands out nothing.
    FrameSelectionEntry member = [] {
        FrameSelectionEntry m;
        m.cursor = -1;
        return m;
    }();
    FrameSelectionEntry joint;
};
FrameSelectionState& frame_selection_state();

// Opens a member walk. first: -1 when the selection text names nothing (reported),
// else 0 (a set or all members) or the record of the one member named.
void QVMSBG(std::string_view SPEC, std::int32_t& FIRST);
// The next member record of the walk, -1 at the end.
void QVMSNX(std::int32_t& RECORD);
// Closes the member walk.
void QVMSEN();
// The same for joints.
void QVJSBG(std::string_view SPEC, std::int32_t& FIRST);
void QVJSNX(std::int32_t& RECORD);
void QVJSEN();
// Makes the named set hold the members that the selection text names. STATUS 0, or
// -1 when the selection text names nothing (reported). The set is created when no set
// of members has that name; it is left as it is when it is the current selection.
void QVMSNM(std::string_view SPEC, std::string_view SETNAME, std::int32_t& STATUS);

namespace framecheck {

// Kinds of selection text.
enum class SpecKind { kCurrent, kAll, kName };
SpecKind spec_kind(std::string_view spec);

// Table id of MEM / JNT in the current directory (0 when it has none).
std::int32_t member_table();
std::int32_t joint_table();

// The two key words of a name (8 characters): every character of code 96 or above
// lowered by 32, four characters to a word, the first most significant.
std::array<std::int32_t, 2> name_key(std::string_view name);

// Reads the set's objects of the table and orders them by name (name_field); the walk
// of the entry then goes through them. The order is made in memory: a walk writes
// nothing, so that a command that only reads a selection leaves the model as it was.
void open_set_walk(FrameSelectionEntry& entry, std::int32_t set, std::int32_t table, std::string_view name_field);
// The next object of the entry's set walk, -1 after the last (or with no set walk).
std::int32_t next_set_member(FrameSelectionEntry& entry);
// Ends the entry's set walk, if any.
void close_set_walk(FrameSelectionEntry& entry);
// The next record of the walk of all records of the table after cursor (-1: from the
// first), skipping records whose key_field is negative; -1 after the last.
std::int32_t next_record(std::int32_t table, std::string_view key_field, std::int32_t cursor);
// The records of that whole walk, in order, the key field looked up once.
std::vector<std::int32_t> walk_records(std::int32_t table, std::string_view key_field);

// Puts the selections back to their start (tests and a new model database).
void reset_selections();

}  // namespace framecheck
