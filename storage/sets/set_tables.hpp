// storage/sets/set_tables.hpp
//
// Storage of the sets module: the set table SET (one record per named set) and the
// node table D1BTRE (one record per B-tree node), their definition in a new model
// database and re-binding in an opened one, and the B-tree engine on D1BTRE records.
// A set keeps two kinds of trees: the member tree (record addresses, key length 1,
// no duplicates, type 0) and the sort tree (caller-computed integer keys, equal keys
// kept apart by a tie word, type 1). A tree is named by its root's record address,
// which never changes. Truth values are -1 (true) and 0 (false).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Table and field ids of SET and D1BTRE, set by DMDEFT and DMDEFB.
struct DmDefinitions {
    std::int32_t set_table = 0;
    std::int32_t dmntyp = 0, dmtyps = 0, dmidir = 0, dmidr2 = 0, dmnarr = 0, dmcmpl = 0, dmtyid = 0,
                 dmbtre = 0, dmsbtr = 0, dmstyp = 0, dmnkey = 0, dmubtr = 0, dmutyp = 0, setnam = 0;
    std::int32_t node_table = 0;
    std::int32_t d1blev = 0, d1bnum = 0, d1blky = 0, d1btyp = 0, d1bapr = 0, d1basu = 0, d1bipr = 0,
                 d1bisu = 0, d1baky = 0, d1baad = 0;
};
DmDefinitions& dm_definitions();

// Route of the last search from the root down (module memory).
struct D1bSearchPath {
    static constexpr std::int32_t kMaxLevels = 10;
    std::int32_t levels = 0;                       // levels visited, 1..10
    std::array<std::int32_t, kMaxLevels> node{};   // node address per level, root first
    std::array<std::int32_t, kMaxLevels> count{};  // the node's entry count
    std::array<std::int32_t, kMaxLevels> position{};  // position chosen in it
    std::int32_t tree_type = 0;                    // D1BTYP of the tree searched last
};
D1bSearchPath& d1b_search_path();

// Entries per node and the lower-than-every-key marker of an inner root's entry 1.
inline constexpr std::int32_t kD1bNodeEntries = 22;
inline constexpr std::int32_t kD1bLowKey = -2147483646;

// Module version texts.
void VERSION_15(std::span<char> name, std::span<char> subtitle, std::span<char> version,
                std::span<char> text4, std::span<char> text5, std::span<char> date);

// "INIT" defines the table in the current directory, "RESTART" re-binds the ids of
// the table an opened database holds; DMDEFT frees the three set slots in any mode.
void DMDEFT(std::string_view mode);
void DMDEFB(std::string_view mode);

// Creates an empty tree (type 0 or 1, key length); root unchanged on failure.
void D1BNEW(std::int32_t type, std::int32_t key_length, std::int32_t& root);
// Deletes every node of the tree.
void D1BKIL(std::int32_t root);
// Inserts (key, address); inserted 1 when added, 0 when an equal key was refused
// (type 0) or no node could be created for a split.
void D1BPUT(std::int32_t root, std::span<const std::int32_t> key, std::int32_t address,
            std::int32_t& inserted);
// Deletes the entry found for (key, tie word); a negative tie word becomes 0.
void D1BDEL(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tie, std::int32_t& deleted);
// Searches (key, tie word): leaf and position of the match, or of the entry after
// which the key belongs (0: before the first); found -1 or 0.
void D1BFND(std::int32_t root, std::span<const std::int32_t> key, std::int32_t tie, std::int32_t& leaf,
            std::int32_t& position, std::int32_t& found);
// The first entry after (key, tie word): its key, tie word (type 1) and address.
void D1BNXT(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tie,
            std::span<std::int32_t> key_out, std::int32_t& address, std::int32_t& found);
// Node search over the n entries of a node (stride: key length + tree type).
void D1BBIN(std::span<const std::int32_t> keys, std::span<const std::int32_t> key, std::int32_t key_length,
            std::int32_t tie, std::int32_t n, std::int32_t& position);
// Compares the key (with tie word) with an entry: -1 the key sorts before, 0 equal, +1 after.
void D1BCMP(std::span<const std::int32_t> entry, std::span<const std::int32_t> key, std::int32_t tie,
            std::int32_t key_length, std::int32_t& result);

namespace storage {
// The first entry of the tree in key order (found -1), for walks that must not
// depend on a key below every possible key.
void d1b_first(std::int32_t root, std::span<std::int32_t> key_out, std::int32_t& tie,
               std::int32_t& address, std::int32_t& found);
// Number of entries and node count of a tree, and whether its structure holds
// together (entries ordered, counts in range, lists closed); for tests and checks.
struct D1bTreeCheck {
    bool sound = true;
    std::int32_t entries = 0;
    std::int32_t nodes = 0;
    std::int32_t height = 0;
};
D1bTreeCheck d1b_check(std::int32_t root);
}  // namespace storage
