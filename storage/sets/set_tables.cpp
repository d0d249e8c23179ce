// storage/sets/set_tables.cpp
//
// The SET and D1BTRE tables and the B-tree engine. A node is read into a local
// copy (its scalar fields and its two arrays through the field-access entries),
// changed there and written back whole, so no pointer into the paged work area is
// held across a kernel call.
#include "storage/sets/set_tables.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"
#include "services/versions/version_registry.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/sets/set_operations.hpp"

using namespace storage;

// Holds the one shared instance, built on the first call. Its ids are all 0 until DMDEFT and
// DMDEFB have run, so both must come before any tree call.
DmDefinitions& dm_definitions() {
    static DmDefinitions defs;
    return defs;
}

// One route shared by the whole engine: `search` rewrites it, and the split, delete and next-entry
// code reads it afterwards. It describes the last search only, so a caller must finish with it
// before another tree is searched.
D1bSearchPath& d1b_search_path() {
    static D1bSearchPath path;
    return path;
}

namespace {

// Resolves a field by its bare name; the owning table's id comes with it.
void resolve_set_field(std::string_view name, std::int32_t& table, std::int32_t& field) {
    std::int32_t kdyn = 0, istat = 0;
    RQFNAM(name, table, field, kdyn, istat);
}

std::int32_t get_int(std::int32_t tab, std::int32_t rec, std::int32_t fld) {
    std::int32_t v = 0;
    RQXI1(JGET, tab, rec, fld, v);
    return v;
}

void put_int(std::int32_t tab, std::int32_t rec, std::int32_t fld, std::int32_t value) {
    RQXI1(JPUT, tab, rec, fld, value);
}

// A node of a tree, as read from its record.
struct Node {
    // An address still at JNOADR means that no record stands behind the copy; callers of
    // create_node test for exactly this.
    std::int32_t address = JNOADR;
    // Level 1 is a leaf, whose links are the callers' addresses; a higher level is an inner node,
    // whose links are child nodes.
    std::int32_t level = 1, count = 0, key_length = 1, type = 0;
    // Both lists are circular. The all-nodes list joins every node of the tree; the info list
    // joins the leaves, with the root as its fixed point.
    std::int32_t all_prev = JNOADR, all_next = JNOADR, info_prev = JNOADR, info_next = JNOADR;
    std::vector<std::int32_t> keys;   // kD1bNodeEntries entries of stride() words
    std::vector<std::int32_t> links;  // kD1bNodeEntries addresses
    // A type 1 entry carries its tie word right behind the key. With key length 3 and type 1 the
    // stride is 4, so entry 2 fills words 4 to 7 and its tie word is word 7.
    std::int32_t stride() const { return key_length + type; }
    // Entry numbers start at 1 here and in all the node code, since position 0 means "before the
    // first entry". The span covers the tie word too, so copying an entry keeps both together.
    std::span<std::int32_t> entry(std::int32_t j) {
        return std::span<std::int32_t>(keys).subspan(static_cast<std::size_t>((j - 1) * stride()),
                                                     static_cast<std::size_t>(stride()));
    }
    std::span<const std::int32_t> key_of(std::int32_t j) const {
        return std::span<const std::int32_t>(keys).subspan(static_cast<std::size_t>((j - 1) * stride()),
                                                           static_cast<std::size_t>(key_length));
    }
    // Type 0 entries have no tie word, so 0 is answered instead of reading the first word of the
    // next entry.
    std::int32_t tie_of(std::int32_t j) const {
        return type == 1 ? keys[static_cast<std::size_t>((j - 1) * stride() + key_length)] : 0;
    }
    std::int32_t& link(std::int32_t j) { return links[static_cast<std::size_t>(j - 1)]; }
    // Clears entry j's words (keys 0, address -1).
    void clear(std::int32_t j) {
        auto e = entry(j);
        std::fill(e.begin(), e.end(), 0);
        link(j) = JNOADR;
    }
    // Copies entry `from` of node src into entry `to`.
    void copy_from(std::int32_t to, Node& src, std::int32_t from) {
        // Both nodes must have the same stride. Within one node, a run of entries has to be moved
        // starting at the end it moves towards, or entries not yet copied are overwritten.
        auto s = src.entry(from);
        std::copy(s.begin(), s.end(), entry(to).begin());
        link(to) = src.link(from);
    }
};

Node load_node(std::int32_t address) {
    const auto& d = dm_definitions();
    Node n;
    n.address = address;
    n.level = get_int(d.node_table, address, d.d1blev);
    n.count = get_int(d.node_table, address, d.d1bnum);
    n.key_length = get_int(d.node_table, address, d.d1blky);
    n.type = get_int(d.node_table, address, d.d1btyp);
    n.all_prev = get_int(d.node_table, address, d.d1bapr);
    n.all_next = get_int(d.node_table, address, d.d1basu);
    n.info_prev = get_int(d.node_table, address, d.d1bipr);
    n.info_next = get_int(d.node_table, address, d.d1bisu);
    // Tested before the arrays are sized, because stride and count drive every later index: key
    // length 1 to 10, type 0 or 1, count 0 to 22.
    if (n.key_length < 1 || n.key_length > 10 || n.type < 0 || n.type > 1 || n.count < 0 ||
        n.count > kD1bNodeEntries) {
        MSGPUT("B-TREE NODE WITH INVALID CONTROL WORDS");
        SYSERR("D1BFND");
    }
    // The arrays get room for all 22 entries whatever the count is, so an insertion can shift
    // entries up without resizing.
    n.keys.assign(static_cast<std::size_t>(kD1bNodeEntries * n.stride()), 0);
    n.links.assign(kD1bNodeEntries, JNOADR);
    std::int32_t nval = 0;
    RQXIA1(JGET, d.node_table, address, d.d1baky, n.keys, static_cast<std::int32_t>(n.keys.size()), nval);
    RQXIA1(JGET, d.node_table, address, d.d1baad, n.links, kD1bNodeEntries, nval);
    return n;
}

void store_links(const Node& n) {
    const auto& d = dm_definitions();
    put_int(d.node_table, n.address, d.d1bapr, n.all_prev);
    put_int(d.node_table, n.address, d.d1basu, n.all_next);
    put_int(d.node_table, n.address, d.d1bipr, n.info_prev);
    put_int(d.node_table, n.address, d.d1bisu, n.info_next);
}

// Writes the whole copy, links included. A link changed in the record through set_link_field after
// this copy was loaded would be undone here, so such a change must be made in the copy or before
// the load.
void store_node(Node& n) {
    const auto& d = dm_definitions();
    put_int(d.node_table, n.address, d.d1blev, n.level);
    put_int(d.node_table, n.address, d.d1bnum, n.count);
    put_int(d.node_table, n.address, d.d1blky, n.key_length);
    put_int(d.node_table, n.address, d.d1btyp, n.type);
    store_links(n);
    std::int32_t nk = static_cast<std::int32_t>(n.keys.size()), na = kD1bNodeEntries;
    RQXIA1(JPUT, d.node_table, n.address, d.d1baky, n.keys, nk, nk);
    RQXIA1(JPUT, d.node_table, n.address, d.d1baad, n.links, na, na);
}

// Creates an empty node record of the given shape; JNOADR when the kernel cannot.
Node create_node(std::int32_t level, std::int32_t key_length, std::int32_t type) {
    const auto& d = dm_definitions();
    Node n;
    n.level = level;
    n.key_length = key_length;
    n.type = type;
    n.keys.assign(static_cast<std::size_t>(kD1bNodeEntries * n.stride()), 0);
    n.links.assign(kD1bNodeEntries, JNOADR);
    // The two sizes belong to the two fields by index: key words first, then addresses. For key
    // length 1 and type 1 that is 44 words and 22 addresses.
    const std::int32_t sizes[2] = {kD1bNodeEntries * n.stride(), kD1bNodeEntries};
    const std::int32_t fields[2] = {d.d1baky, d.d1baad};
    std::int32_t address = JNOADR, ierr = 0;
    RQRECV(d.node_table, 2, sizes, fields, address, ierr);
    if (ierr != 0 || address == JNOADR) return n;
    n.address = address;
    // A new node is its own neighbour in both lists, a circle of one. Inner nodes other than the
    // root keep this state in the info list. The links and the scalar fields reach the record only
    // when the caller stores the node.
    n.all_prev = n.all_next = n.info_prev = n.info_next = address;
    return n;
}

// Frees the record only; links in neighbours and the parent entry are the caller's business.
void delete_node(std::int32_t address) { RQRECD(dm_definitions().node_table, address); }

// Changes one link in a record without loading the node. Use it only for nodes of which no copy is
// waiting to be stored.
void set_link_field(std::int32_t node, std::int32_t field, std::int32_t value) {
    put_int(dm_definitions().node_table, node, field, value);
}

// Appends a level to the search path; a deeper tree than the path holds is a
// damaged tree (a sound one stays far below ten levels).
void path_push(std::int32_t node, std::int32_t count) {
    auto& p = d1b_search_path();
    // Levels 1 to 10 fit, and the test precedes the writes because they index fixed arrays.
    if (p.levels >= D1bSearchPath::kMaxLevels) {
        MSGPUT("B-TREE DEEPER THAN THE SEARCH PATH HOLDS");
        SYSERR("D1BFND");
    }
    p.node[static_cast<std::size_t>(p.levels)] = node;
    p.count[static_cast<std::size_t>(p.levels)] = count;
    // Stays 0 for an empty node; otherwise `search` replaces it once the entry is chosen.
    p.position[static_cast<std::size_t>(p.levels)] = 0;
    ++p.levels;
}

// The search of D1BFND on a loaded tree, keeping the leaf loaded.
void search(std::int32_t root, std::span<const std::int32_t> key, std::int32_t tie, Node& leaf,
            std::int32_t& position, bool& found) {
    // Walks from the root to a leaf and records node, count and position for each level. With tie
    // word 0 any entry with the key matches, and the last of several equal ones is taken; with -1
    // nothing matches and the position is behind the last equal one.
    auto& path = d1b_search_path();
    path.levels = 0;
    found = false;
    std::int32_t address = root;
    for (;;) {
        Node n = load_node(address);
        // Must be set before D1BBIN runs, which takes its stride from here.
        if (address == root) path.tree_type = n.type;
        path_push(address, n.count);
        // An empty tree ends here with position 0 and nothing found; D1BBIN and the comparison
        // below need at least one entry.
        if (n.count == 0) {
            position = 0;
            leaf = std::move(n);
            return;
        }
        std::int32_t p = 0;
        D1BBIN(n.keys, key, n.key_length, tie == 0 ? -1 : tie, n.count, p);
        path.position[static_cast<std::size_t>(path.levels - 1)] = p;
        if (n.level <= 1) {
            // D1BBIN answers 1 even when the key lies before entry 1, so the chosen entry is
            // compared once more. In a leaf with 10, 20, 30, key 5 gets position 1 and is then
            // moved to 0, while key 25 stays at 2. The path gets the corrected position as well.
            std::int32_t r = 0;
            D1BCMP(n.entry(p), key, tie, n.key_length, r);
            if (r == 0) {
                found = true;
            } else if (r == -1) {
                p = p - 1;
                path.position[static_cast<std::size_t>(path.levels - 1)] = p;
            }
            position = p;
            leaf = std::move(n);
            return;
        }
        // The chosen entry is the last whose separator does not sort after the key. A key below
        // all separators goes to child 1, as D1BBIN never compares entry 1.
        address = n.link(p);
    }
}

// Splits node X (a full inner node or leaf, not the root) whose parent lies one
// level up the current search path at path index `level - 1`; false when no node
// could be created (X keeps its entries).
bool split_node(std::int32_t root, Node& x, std::int32_t level) {
    auto& path = d1b_search_path();
    const auto& d = dm_definitions();
    // The lower half stays in X, so the parent's present entry for X remains valid. A full node of
    // 22 gives 11 and 11; an odd count would leave the extra entry in X.
    const std::int32_t c = x.count, h1 = (c + 1) / 2, h2 = c - h1;
    const std::int32_t prev_of_root = get_int(d.node_table, root, d.d1bapr);
    // Created before anything is changed, so a failure here leaves the tree as it was.
    Node nn = create_node(x.level, x.key_length, x.type);
    if (nn.address == JNOADR) return false;
    // All-nodes list: before the root.
    nn.all_prev = prev_of_root;
    nn.all_next = root;
    // Only leaves take part in the info list. The new leaf goes directly behind X, which keeps the
    // list in key order.
    if (x.level <= 1) {
        nn.info_prev = x.address;
        nn.info_next = x.info_next;
    }
    for (std::int32_t j = 1; j <= h2; ++j) {
        nn.copy_from(j, x, h1 + j);
        x.clear(h1 + j);
    }
    nn.count = h2;
    x.count = h1;
    // Saved before the next line replaces it, since the old successor must still be pointed back
    // at the new leaf.
    const std::int32_t old_info_next = x.info_next;
    if (x.level <= 1) x.info_next = nn.address;
    store_node(nn);
    // Links of the neighbours (the root's and the predecessor's may be X itself).
    if (x.address == prev_of_root) x.all_next = nn.address;
    store_node(x);
    // When the predecessor is X, its link was already set in the copy and stored above; any other
    // node is changed in its record.
    if (prev_of_root != x.address) set_link_field(prev_of_root, d.d1basu, nn.address);
    // The link changes come before the parent is loaded. If the parent is the root, its copy then
    // holds the new predecessor, and storing it below does not bring the old one back.
    set_link_field(root, d.d1bapr, nn.address);
    if (x.level <= 1 && old_info_next != x.address) set_link_field(old_info_next, d.d1bipr, nn.address);
    // The separator goes into the parent.
    Node y = load_node(path.node[static_cast<std::size_t>(level - 2)]);
    // The separator is the new node's first entry with its tie word, so a run of equal keys may be
    // divided between two nodes and still be searched correctly.
    std::vector<std::int32_t> sep(nn.entry(1).begin(), nn.entry(1).end());
    const std::int32_t sep_tie = nn.type == 1 ? sep[static_cast<std::size_t>(nn.key_length)] : 0;
    std::int32_t p = 0;
    D1BBIN(y.keys, std::span<const std::int32_t>(sep).first(static_cast<std::size_t>(nn.key_length)),
           nn.key_length, sep_tie, y.count, p);
    // The separator sorts after X's own entry in the parent and before the next one, so the search
    // must land on X. Anything else means that path and tree disagree.
    if (p < 1 || y.link(p) != x.address) {
        MSGPUT("B-TREE PARENT DOES NOT POINT TO THE NODE BEING SPLIT");
        SYSERR("D1BPUT");
    }
    // Needs a free entry in the parent, which D1BPUT ensures by splitting full inner nodes first.
    // The shift runs from the top down so that no entry is overwritten before it is copied.
    for (std::int32_t j = y.count; j > p; --j) y.copy_from(j + 1, y, j);
    std::copy(sep.begin(), sep.end(), y.entry(p + 1).begin());
    y.link(p + 1) = nn.address;
    ++y.count;
    store_node(y);
    return true;
}

// Splits the root: its entries move into two new nodes and it becomes their parent.
bool split_root(Node& root) {
    // The root's record stays in use because its address names the tree; the tree grows by a level
    // beneath it. With 22 entries, the two new nodes get 11 each and the root keeps 2.
    const std::int32_t c = root.count, h1 = (c + 1) / 2, h2 = c - h1;
    Node l = create_node(root.level, root.key_length, root.type);
    if (l.address == JNOADR) return false;
    Node r = create_node(root.level, root.key_length, root.type);
    if (r.address == JNOADR) {
        delete_node(l.address);  // not linked into the tree: leave no orphan
        return false;
    }
    // The all-nodes circle becomes: old predecessor, left node, right node, root.
    const std::int32_t p = root.all_prev;
    l.all_prev = (p == root.address) ? root.address : p;
    l.all_next = r.address;
    r.all_prev = l.address;
    r.all_next = root.address;
    // A root that is still a leaf is the only leaf, so the info circle becomes root, left, right,
    // root. For an inner root the leaves are already linked and their list is left alone.
    const bool leaf = root.level <= 1;
    if (leaf) {
        l.info_prev = root.address;
        l.info_next = r.address;
        r.info_prev = l.address;
        r.info_next = root.address;
        root.info_prev = r.address;
        root.info_next = l.address;
    }
    for (std::int32_t j = 1; j <= h1; ++j) {
        l.copy_from(j, root, j);
        root.clear(j);
    }
    for (std::int32_t j = 1; j <= h2; ++j) {
        r.copy_from(j, root, h1 + j);
        root.clear(h1 + j);
    }
    l.count = h1;
    r.count = h2;
    root.all_prev = r.address;
    // A root that was alone is its own predecessor, so its successor is set in the copy. Otherwise
    // the predecessor is another record and is changed directly.
    if (p == root.address) {
        root.all_next = l.address;
    } else {
        set_link_field(p, dm_definitions().d1basu, l.address);
    }
    root.level += 1;
    root.count = 2;
    // Entry 1 gets the low marker in every word, tie word included, because the left child takes
    // all keys below the separator in entry 2.
    auto e1 = root.entry(1);
    std::fill(e1.begin(), e1.end(), kD1bLowKey);
    root.link(1) = l.address;
    // Copies key, tie word and link of the right node's first entry; the link is an entry's
    // address at this point and is replaced by the node's own on the next line.
    root.copy_from(2, r, 1);
    root.link(2) = r.address;
    store_node(l);
    store_node(r);
    store_node(root);
    return true;
}

}  // namespace

void VERSION_15(std::span<char> name, std::span<char> subtitle, std::span<char> version,
                std::span<char> text4, std::span<char> text5, std::span<char> date) {
    // The date is the build date of the module, as for the other version routines.
    versions::answer_version("LUMRA", "", "1.2-03", __DATE__, name, subtitle, version, text4, text5, date);
}

void DMDEFT(std::string_view mode) {
    auto& d = dm_definitions();
    // Trailing blanks are dropped, so a blank-padded mode still matches.
    const std::string_view m = services::trim_trailing(mode);
    if (m == "INIT") {
        std::int32_t none = JNONE;
        d.set_table = 0;  // found by name in the directory
        RQTAB(d.set_table, "DM", JINIT, "RQ implementation of set");
        struct F { std::int32_t* id; std::string_view name, text; };
        const F fields[] = {
            {&d.dmntyp, "DMNTYP", "Number of types in the set"},
            {&d.dmtyps, "DMTYPS", "Object type"},
            {&d.dmidir, "DMIDIR", "Object directory"},
            {&d.dmidr2, "DMIDR2", "Object directory sub-identificator"},
            {&d.dmnarr, "DMNARR", "Number of objects"},
            {&d.dmcmpl, "DMCMPL", "Complement"},
            {&d.dmtyid, "DMTYID", "Internal ident of typ/dir/dir2"},
            {&d.dmbtre, "DMBTRE", "B-Tree for objects"},
            {&d.dmsbtr, "DMSBTR", "Sort B-tree"},
            {&d.dmstyp, "DMSTYP", "Sort type variable"},
            {&d.dmnkey, "DMNKEY", "Number of values in sort key"},
            {&d.dmubtr, "DMUBTR", "Update B-tree"},
            {&d.dmutyp, "DMUTYP", "Update type"},
        };
        for (const F& f : fields) {
            *f.id = 0;
            // Set again for each field, since it is passed as a variable and nothing from the call
            // before should carry over.
            none = JNONE;
            RQFLD(*f.id, f.name, JIVAR, none, JNONE, JNONE, JNONE, f.text);
        }
        std::int32_t iktab = 0;
        d.setnam = 0;
        RQFLD(d.setnam, "SET.NAM", JCKEY, iktab, 100, JNONE, 8, "Name of Set.");
    } else if (m == "RESTART") {
        // Names and ids are matched by index. A field added to the INIT list needs its name and
        // its id at the same place in both of these arrays.
        std::string_view names[] = {"DMNTYP", "DMTYPS", "DMIDIR", "DMIDR2", "DMNARR", "DMCMPL", "DMTYID",
                                    "DMBTRE", "DMSBTR", "DMSTYP", "DMNKEY", "DMUBTR", "DMUTYP"};
        std::int32_t* ids[] = {&d.dmntyp, &d.dmtyps, &d.dmidir, &d.dmidr2, &d.dmnarr, &d.dmcmpl, &d.dmtyid,
                               &d.dmbtre, &d.dmsbtr, &d.dmstyp, &d.dmnkey, &d.dmubtr, &d.dmutyp};
        for (std::size_t i = 0; i < std::size(names); ++i) resolve_set_field(names[i], d.set_table, *ids[i]);
        // The name field too, so that no id of an earlier database is left behind.
        std::int32_t owner = 0;
        // The table id goes to a local variable, so set_table keeps the value the other fields
        // gave it.
        resolve_set_field("SET.NAM", owner, d.setnam);
    }
    storage::dm_free_all_slots();
}

void DMDEFB(std::string_view mode) {
    auto& d = dm_definitions();
    const std::string_view m = services::trim_trailing(mode);
    struct F { std::int32_t* id; std::string_view name; std::int32_t kind; std::string_view text; };
    // One list serves both modes, so a node field added here is defined in a new database and
    // bound again in an opened one. Any other mode does nothing.
    const F fields[] = {
        {&d.d1blev, "D1BLEV", JIVAR, "Level of the node in the tree"},
        {&d.d1bnum, "D1BNUM", JIVAR, "Number of records in this node"},
        {&d.d1blky, "D1BLKY", JIVAR, "Length of the key"},
        {&d.d1btyp, "D1BTYP", JIVAR, "B-tree type"},
        {&d.d1bapr, "D1BAPR", JAVAR, "All-nodes two way list. Pre pointer"},
        {&d.d1basu, "D1BASU", JAVAR, "All-nodes two way list. Suc pointer"},
        {&d.d1bipr, "D1BIPR", JAVAR, "Info two way list. Pre pointer"},
        {&d.d1bisu, "D1BISU", JAVAR, "Info two way list. Suc pointer"},
        {&d.d1baky, "D1BAKY", JIARV, "Array of keys"},
        {&d.d1baad, "D1BAAD", JAARV, "Addresses of either other nodes, or objects"},
    };
    if (m == "INIT") {
        d.node_table = 0;
        RQTAB(d.node_table, "D1BTRE", JINIT, "B-Tree for key sort");
        for (const F& f : fields) {
            std::int32_t none = JNONE;
            *f.id = 0;
            RQFLD(*f.id, f.name, f.kind, none, JNONE, JNONE, JNONE, f.text);
        }
    } else if (m == "RESTART") {
        for (const F& f : fields) resolve_set_field(f.name, d.node_table, *f.id);
    }
}

void D1BCMP(std::span<const std::int32_t> entry, std::span<const std::int32_t> key, std::int32_t tie,
            std::int32_t key_length, std::int32_t& result) {
    // The first differing word decides, and the sign is seen from the key: entry (5, 7) against
    // key (5, 9) gives 1, as the key sorts after.
    for (std::int32_t i = 0; i < key_length; ++i) {
        const std::int32_t e = entry[static_cast<std::size_t>(i)], k = key[static_cast<std::size_t>(i)];
        if (e > k) {
            result = -1;
            return;
        }
        if (e < k) {
            result = 1;
            return;
        }
    }
    // Tie word 0 asks for the key alone, so an entry matches whatever tie word it has.
    if (tie == 0) {
        result = 0;
        return;
    }
    // -2 and -1 place the key before or after every entry of its key; they are
    // decided first, so an entry without a tie word (type 0) is never read past.
    if (tie == -2) {
        result = -1;
        return;
    }
    if (tie == -1) {
        result = 1;
        return;
    }
    // Only reached with a real tie word, which requires an entry of a type 1 tree, one word longer
    // than the key.
    const std::int32_t e = entry[static_cast<std::size_t>(key_length)];
    if (tie == e) result = 0;
    else result = tie < e ? -1 : 1;
}

void D1BBIN(std::span<const std::int32_t> keys, std::span<const std::int32_t> key, std::int32_t key_length,
            std::int32_t tie, std::int32_t n, std::int32_t& position) {
    // The tree type is not a parameter: it comes from the last search, so the keys passed in must
    // belong to that same tree.
    const std::int32_t stride = key_length + d1b_search_path().tree_type;
    std::int32_t lo = 1, hi = n + 1;
    // Entries from hi on sort after the key; those up to lo do not, except that entry 1 is never
    // tested. An equal entry moves lo up, so the last equal one wins. For 10, 20, 30 and key 25:
    // mid 2 sets lo to 2, mid 3 sets hi to 3, and the position is 2.
    while (lo < hi - 1) {
        const std::int32_t mid = (lo + hi) / 2;
        std::int32_t r = 0;
        D1BCMP(keys.subspan(static_cast<std::size_t>((mid - 1) * stride), static_cast<std::size_t>(stride)), key,
               tie, key_length, r);
        if (r == -1) hi = mid;
        else lo = mid;
    }
    position = lo;
}

void D1BFND(std::int32_t root, std::span<const std::int32_t> key, std::int32_t tie, std::int32_t& leaf,
            std::int32_t& position, std::int32_t& found) {
    Node n;
    bool f = false;
    // The route stays in the search path after the return, and the tie word rules of `search`
    // apply unchanged.
    search(root, key, tie, n, position, f);
    leaf = n.address;
    found = f ? -1 : 0;
}

void D1BNXT(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tie,
            std::span<std::int32_t> key_out, std::int32_t& address, std::int32_t& found) {
    found = 0;
    // With tie word 0 the walk moves past every entry of the key to the next larger one. To step
    // through equal keys, pass back the tie word the last call returned.
    if (tie < 0) tie = 0;
    Node n;
    std::int32_t position = 0;
    bool f = false;
    search(root, key, tie, n, position, f);
    auto& path = d1b_search_path();
    // The key need not be in the tree: the position is then that of the entry before it, so a walk
    // can go on after its current entry was deleted.
    std::int32_t p = position + 1;
    if (p > n.count) {
        // Climb until a level has a further entry, then descend along first children.
        std::int32_t level = path.levels - 1;
        for (;;) {
            // Level 0 is the root; when it has no further entry either, the key was the last one
            // and found stays 0. An empty tree ends here too.
            if (level < 1) return;
            --level;
            // Example: the leaf is used up and its parent stands at position 3 of 5, so p becomes
            // 4 and the answer is the first entry below the parent's entry 4.
            p = path.position[static_cast<std::size_t>(level)] + 1;
            if (p <= path.count[static_cast<std::size_t>(level)]) break;
        }
        Node up = load_node(path.node[static_cast<std::size_t>(level)]);
        std::int32_t child = up.link(p);
        for (;;) {
            n = load_node(child);
            if (n.count == 0) return;  // an empty inner root holds nothing
            if (n.level <= 1) break;
            child = n.link(1);
        }
        p = 1;
    }
    auto k = n.key_of(p);
    std::copy(k.begin(), k.end(), key_out.begin());
    // In a type 0 tree the caller's tie word is left as it is.
    if (n.type == 1) tie = n.tie_of(p);
    address = n.link(p);
    found = -1;
}

void D1BNEW(std::int32_t type, std::int32_t key_length, std::int32_t& root) {
    Node n = create_node(1, key_length, type);
    // The caller's root is assigned only after the empty leaf has been stored.
    if (n.address == JNOADR) return;
    n.count = 0;
    store_node(n);
    root = n.address;
}

void D1BKIL(std::int32_t root) {
    const auto& d = dm_definitions();
    // Walks the all-nodes circle instead of the tree, so no child links are needed. The root goes
    // last because its address is what ends the loop.
    std::int32_t node = get_int(d.node_table, root, d.d1basu);
    while (node != root && node != JNOADR) {
        // Read before the record is deleted, since the link is lost with it.
        const std::int32_t next = get_int(d.node_table, node, d.d1basu);
        delete_node(node);
        node = next;
    }
    delete_node(root);
}

void D1BPUT(std::int32_t root, std::span<const std::int32_t> key, std::int32_t address,
            std::int32_t& inserted) {
    auto& path = d1b_search_path();
    // Each pass searches anew, because a split makes the recorded path stale. The loop ends with
    // the entry stored, an equal key refused or a split that failed.
    for (;;) {
        inserted = 0;
        Node leaf;
        std::int32_t p = 0;
        bool found = false;
        Node rootnode = load_node(root);
        const std::int32_t type = rootnode.type;
        // In a type 1 tree, -1 puts the new entry behind all equal keys. In a type 0 tree, 0 lets
        // an equal key be found and refused.
        search(root, key, type != 0 ? -1 : 0, leaf, p, found);
        if (type == 0 && found) return;
        // An inner node left full by an earlier failed split is split first, so that
        // a separator never lands in a full node.
        bool restarted = false;
        // Goes from the root down and leaves out the leaf, so the first full node met has a parent
        // with room for its separator.
        for (std::int32_t lv = 1; lv <= path.levels - 1; ++lv) {
            if (path.count[static_cast<std::size_t>(lv - 1)] < kD1bNodeEntries) continue;
            Node x = load_node(path.node[static_cast<std::size_t>(lv - 1)]);
            const bool ok = (lv == 1) ? split_root(x) : split_node(root, x, lv);
            if (!ok) return;
            restarted = true;
            break;
        }
        if (restarted) continue;
        inserted = 1;
        const std::int32_t n = leaf.count, k = leaf.key_length;
        if (n < kD1bNodeEntries) {
            // p entries sort before the new one, so it becomes entry p + 1 and the rest move up,
            // the last one first.
            for (std::int32_t j = n; j > p; --j) leaf.copy_from(j + 1, leaf, j);
            auto e = leaf.entry(p + 1);
            std::copy(key.begin(), key.begin() + k, e.begin());
            if (leaf.type == 1) {
                bool equal = false;
                if (p >= 1) {
                    auto prev = leaf.key_of(p);
                    equal = std::equal(prev.begin(), prev.end(), key.begin());
                }
                // Equal keys are numbered upwards from 1: behind 7 with tie words 1 and 2, another
                // 7 gets 3. The new word is higher than that of the entry before it, which keeps
                // the order strict.
                e[static_cast<std::size_t>(k)] = equal ? leaf.tie_of(p) + 1 : 1;
            }
            leaf.link(p + 1) = address;
            leaf.count = n + 1;
            store_node(leaf);
            return;
        }
        // The leaf is full: split it (the root in place) and try again.
        const bool ok = (leaf.address == root) ? split_root(leaf) : split_node(root, leaf, path.levels);
        if (!ok) {
            inserted = 0;
            return;
        }
        // A parent that has just reached 22 entries is split at once.
        for (std::int32_t lv = path.levels - 1; lv >= 1; --lv) {
            // Loaded again because the count in the path dates from before the split.
            Node y = load_node(path.node[static_cast<std::size_t>(lv - 1)]);
            if (y.count < kD1bNodeEntries) break;
            const bool split_ok = (lv == 1) ? split_root(y) : split_node(root, y, lv);
            if (!split_ok) break;  // stays full; split before its next separator
        }
    }
}

void D1BDEL(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tie, std::int32_t& deleted) {
    deleted = 0;
    if (tie < 0) tie = 0;
    Node x;
    std::int32_t p = 0;
    bool found = false;
    // With tie word 0 in a type 1 tree, the last of the equal entries is the one deleted.
    search(root, key, tie, x, p, found);
    if (!found) return;
    deleted = -1;
    auto& path = d1b_search_path();
    const auto& d = dm_definitions();
    std::int32_t level = path.levels;  // path level of X, from 1 at the root
    std::int32_t c = x.count;
    // Empty nodes go, upwards while the parent empties too.
    while (c == 1) {
        // The root is emptied but kept, since its address names the tree.
        if (x.address == root) {
            x.clear(1);
            x.count = 0;
            x.level = 1;  // an emptied inner root is a leaf again
            store_node(x);
            return;
        }
        // Unlink from both lists and delete the node.
        if (x.all_prev != x.address) set_link_field(x.all_prev, d.d1basu, x.all_next);
        if (x.all_next != x.address) set_link_field(x.all_next, d.d1bapr, x.all_prev);
        if (x.info_prev != x.address) set_link_field(x.info_prev, d.d1bisu, x.info_next);
        if (x.info_next != x.address) set_link_field(x.info_next, d.d1bipr, x.info_prev);
        delete_node(x.address);
        --level;
        // Loaded after the unlinking, because the parent may itself be a neighbour whose links
        // were just changed, and it is stored again below.
        x = load_node(path.node[static_cast<std::size_t>(level - 1)]);
        c = x.count;
        p = path.position[static_cast<std::size_t>(level - 1)];
    }
    for (std::int32_t j = p; j < c; ++j) x.copy_from(j, x, j + 1);
    x.clear(c);
    x.count = c - 1;
    if (x.address == root && x.level > 1 && x.count == 0) x.level = 1;
    store_node(x);
    // Separators repeat the first entry of a child, so only the loss of entry 1 calls for more
    // work, and the root has no parent.
    if (p != 1 || x.address == root) return;
    // Separator upkeep along a first branch that is not the leftmost one.
    bool leftmost = true;
    // When every position above is 1, no separator was made from this node's first entry, so there
    // is none to renew.
    for (std::int32_t lv = 1; lv < level; ++lv)
        if (path.position[static_cast<std::size_t>(lv - 1)] != 1) leftmost = false;
    if (leftmost) return;
    std::vector<std::int32_t> first(x.entry(1).begin(), x.entry(1).end());
    // Replaces the separator in each parent until one is reached through an entry other than its
    // first. If a leaf's first key changes from 40 to 45 and the positions above are 3 in the root
    // and 1 in the parent, both entries become 45.
    for (std::int32_t lv = level - 1; lv >= 1; --lv) {
        Node y = load_node(path.node[static_cast<std::size_t>(lv - 1)]);
        const std::int32_t q = path.position[static_cast<std::size_t>(lv - 1)];
        std::copy(first.begin(), first.end(), y.entry(q).begin());
        store_node(y);
        if (q != 1) break;
    }
}

namespace storage {

void d1b_first(std::int32_t root, std::span<std::int32_t> key_out, std::int32_t& tie, std::int32_t& address,
               std::int32_t& found) {
    found = 0;
    std::int32_t node = root;
    for (;;) {
        Node n = load_node(node);
        // An empty tree leaves the outputs untouched and found at 0.
        if (n.count == 0) return;
        if (n.level <= 1) {
            auto k = n.key_of(1);
            std::copy(k.begin(), k.end(), key_out.begin());
            tie = n.tie_of(1);
            address = n.link(1);
            found = -1;
            return;
        }
        node = n.link(1);
    }
}

D1bTreeCheck d1b_check(std::int32_t root) {
    D1bTreeCheck check;
    Node r = load_node(root);
    check.height = r.level;
    std::vector<std::int32_t> last;
    std::int32_t last_tie = 0;
    bool have_last = false;
    // Depth-first walk in key order.
    struct Frame { std::int32_t address; std::int32_t level; };
    // Each frame carries the level its node must have, one less than its parent's, so a child hung
    // at the wrong height is noticed.
    std::vector<Frame> stack{{root, r.level}};
    std::vector<std::int32_t> seen;
    while (!stack.empty()) {
        Frame f = stack.back();
        stack.pop_back();
        Node n = load_node(f.address);
        ++check.nodes;
        seen.push_back(f.address);
        if (n.level != f.level) check.sound = false;
        // Only the root may be empty, as D1BDEL removes any other node with its last entry.
        if (f.address != root && n.count < 1) check.sound = false;
        if (n.level <= 1) {
            for (std::int32_t j = 1; j <= n.count; ++j) {
                auto k = n.key_of(j);
                std::vector<std::int32_t> kv(k.begin(), k.end());
                const std::int32_t t = n.tie_of(j);
                if (have_last) {
                    // Order is checked across leaf borders too. Equal keys are wrong in a type 0
                    // tree; in a type 1 tree their tie words must rise.
                    if (kv < last || (kv == last && (n.type == 0 || t <= last_tie))) check.sound = false;
                }
                last = kv;
                last_tie = t;
                have_last = true;
                ++check.entries;
            }
        } else {
            // Pushed last to first, so child 1 is taken off the stack first and the leaves come up
            // in key order.
            for (std::int32_t j = n.count; j >= 1; --j) stack.push_back({n.link(j), n.level - 1});
        }
    }
    // The all-nodes circle holds exactly the nodes reached.
    std::int32_t circle = 1;
    for (std::int32_t a = r.all_next; a != root; a = load_node(a).all_next) {
        // Stops a list that never comes back to the root: with 3 nodes reached, the walk gives up
        // at a count of 5, which then differs from 3.
        if (++circle > check.nodes + 1) break;
    }
    if (circle != check.nodes) check.sound = false;
    return check;
}

}  // namespace storage
