// fatigue/model/set_transfer.cpp
//
// TVCSET: the named sets of the results interface file (GSETMEMB records, their
// names in TDSETNAM) become sets of the sets library whose members are the MEM
// records of an element set or the JNT records of a node set. A member is found by
// its internal number (the key of its GELMNT1 or GNODE record), never by its name:
// an element or node named by a text record keeps that text as its name.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "fatigue/model/model_transfer.hpp"
#include "femdb/card_files.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "femdb/text_records.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/sets/set_tables.hpp"

namespace {

using namespace storage;

// The counts of one set over its consecutive records.
struct SetCounts {
    // Listed counts every member number in the records, found only those with a record in the
    // model. An element_index above 0 also serves as the sign that the set has an element record,
    // and so gets an element line in the summary.
    std::int32_t elements_listed = 0, elements_found = 0, element_index = 0;
    // The node counts follow the same scheme. One set number may have both element and node
    // records, so both groups are kept side by side and reported on separate lines.
    std::int32_t nodes_listed = 0, nodes_found = 0, node_index = 0;
};

// The width of 6 is a minimum: 42 gives four blanks and "42", while a longer number takes the room
// it needs. Sixteen characters hold any 32-bit value with its sign and terminator.
std::string i6(std::int32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%6d", v);
    return b;
}

// Prints up to two lines for a set, one for elements and one for nodes, each only when its index
// is above 0. With 10 elements listed and 7 found, the line ends in "elements. 7 elements are
// transferred".
void summary_lines(const std::string& name, const SetCounts& c) {
    auto one = [&](std::int32_t listed, std::int32_t found, const char* none, const char* some_a, const char* some_b,
                   const char* all) {
        std::string line = "Set " + name + " has " + i6(listed) + " ";
        // The test for 0 comes first, so that a set with nothing listed and nothing found reads
        // "No" and not "All".
        if (found == 0) line += none + std::string(" transferred");
        else if (found < listed) line += some_a + std::string(" ") + std::to_string(found) + " " + some_b;
        else line += all + std::string(" transferred");
        MSGPUT(line);
        MSGUSE(0);
    };
    if (c.element_index > 0)
        one(c.elements_listed, c.elements_found, "elements. No  elements are", "elements.", "elements are transferred",
            "elements. All elements are");
    if (c.node_index > 0)
        one(c.nodes_listed, c.nodes_found, "joints.   No  joints   are", "joints.  ", "joints   are transferred",
            "joints.   All joints   are");
}

// The MEM record of each internal element number (the first value of MEM.CON).
std::unordered_map<std::int32_t, std::int32_t> members_by_internal_number(std::int32_t table, std::int32_t con) {
    // Built once before the records are read, so that each element of a set costs one lookup
    // instead of a search through the MEM table. Without the table or the field the map stays
    // empty, and every element is then counted as listed but not found.
    std::unordered_map<std::int32_t, std::int32_t> out;
    if (table <= 0 || con <= 0) return out;
    std::array<std::int32_t, 3> values{};
    // JNOADR starts the walk; RQADAD replaces rec with the next record at each turn, and a value
    // of 0 or less ends it.
    for (std::int32_t rec = JNOADR;;) {
        RQADAD(table, JALLNX, rec);
        if (rec <= 0) break;
        std::int32_t n = 0;
        RQXIA1(JGET, table, rec, con, values, 3, n);
        // A MEM record without any value in the field is passed over. When two records carry the
        // same number, try_emplace keeps the one met first.
        if (n >= 1) out.try_emplace(values[0], rec);
    }
    return out;
}

// Gives a name its stored form: trimmed, cut to the first width characters and filled with blanks
// on the left, so "ABC" becomes five blanks and "ABC". The search by DMFNAM and the write to
// SET.NAM both use this form, and must go on doing so for a set to be found again.
std::string right_adjusted(std::string_view text, std::size_t width = 8) {
    const std::string core(services::trim_white(text));
    const std::string cut = core.substr(0, std::min(core.size(), width));
    return std::string(width - cut.size(), ' ') + cut;
}

}  // namespace

// Reads the GSETMEMB records one after another, gets the name of each new set number, looks every
// listed member up in the model and adds it to the set of that name. Counts are gathered over
// consecutive records of one set and printed when the set number changes. STATUS is 0, also when
// there are no sets, and -1 after an interface error; sets filled before the error stay.
void TVCSET(std::int32_t& STATUS) {
    static FieldHandles h{"SET.NAM", "MEM.CON", "MEM.KEY", "JNT.INT", "JNT.KEY"};
    STATUS = 0;
    std::int32_t directory = 0;
    RSGDIR(directory);
    h.ensure();
    std::int32_t mem_table = 0, jnt_table = 0, set_table = 0;
    {
        std::int32_t f = 0, k = 0, s = 0;
        RQFNAM("MEM.CON", mem_table, f, k, s);
        RQFNAM("JNT.INT", jnt_table, f, k, s);
        RQFNAM("SET.NAM", set_table, f, k, s);
    }
    MSGPUT("Transferring Named Sets.............. : Please wait");
    MSGUSE(0);
    std::int32_t element_sets = 0, node_sets = 0;
    // Reports the status and sets STATUS, but does not leave the routine: each caller returns
    // right after it, without the final summary.
    auto interface_error = [&](std::int32_t status) {
        MSGPUT("TVCSET Error from BXFTOOL: Status = $$$$$$$$");
        MSIINT(status);
        MSGUSE(1);
        STATUS = -1;
    };
    // Counts the sets created in this run, not those that already existed under the name and were
    // only added to.
    auto final_summary = [&] {
        if (element_sets + node_sets > 0) {
            MSGPUT("Number of Member Sets Transferred.... :");
            MSGINT(1, element_sets);
            MSGPUT("Number of Joint Sets Transferred..... :");
            MSGINT(1, node_sets);
        } else {
            MSGPUT("No Sets Transferred");
        }
        MSGPUT(" ");
        MSGUSE(0);
    };
    std::array<std::int32_t, 6> ranges{};
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    GNRC73("GSETMEMB", nrec, ranges, nref, ierr);
    // No GSETMEMB group, or an empty one, is a normal outcome: the summary says that no sets were
    // transferred and STATUS stays 0.
    if (ierr != 0 || nrec == 0) {
        final_summary();
        return;
    }
    std::int32_t type = 0;
    // GREC73 below reads sequentially, so the group is first set back to its start.
    RWND73("GSETMEMB", 0, type, ierr);
    if (ierr < 0) {
        interface_error(ierr);
        return;
    }
    const auto members = members_by_internal_number(mem_table, h.field(1));
    std::vector<femdb::Word32> buffer(fatigue::kRecordBufferWords, 0), member(fatigue::kRecordBufferWords, 0);
    // The interface records hold their integers as reals; k counts from 1 as in the record layout.
    // A position outside the buffer gives 0.
    auto word = [&](const std::vector<femdb::Word32>& b, std::int32_t k) {
        return k >= 1 && k <= fatigue::kRecordBufferWords
                   ? femdb::round_half_away32(femdb::real_of(b[static_cast<std::size_t>(k - 1)]))
                   : 0;
    };
 const bool set_names = fatigue::group_exists("TDSETNAM");
    std::int32_t named = -1;           // set number whose name was read last
    std::string set_name(8, ' ');
    std::int32_t previous = 1;          // set number of the record before
    SetCounts counts;
    std::string counts_name;
    bool any = false;
    for (;;) {
        std::string name = "GSETMEMB";
        std::int32_t nw = 0;
        GREC73(name, nw, buffer, fatigue::kRecordBufferWords, ierr);
        // 7303 is the regular end of the records; any other nonzero status is an error.
        if (ierr == 7303) break;
        if (ierr != 0) {
            interface_error(ierr);
            return;
        }
        // The buffer is reused, so the words after the nw just read are cleared; otherwise a short
        // record would show the tail of a longer one before it.
        std::fill(buffer.begin() + std::clamp(nw, 0, fatigue::kRecordBufferWords), buffer.end(), 0u);
        const std::int32_t s = word(buffer, 2), index = word(buffer, 3), t = word(buffer, 4);
        // Word 1 is the record's own length, and the members run from word 6 up to it. With word 1
        // and nw both 9, words 6 to 9 give four members. Taking the smallest of the three limits
        // keeps the loop inside what was read.
        const std::int32_t last = std::min(word(buffer, 1), std::min(nw, fatigue::kRecordBufferWords));
        // Consecutive records of the same set reuse the name already read.
        if (s != named) {
            std::string n(8, ' ');
            std::vector<std::string> lines(50, std::string(72, ' '));
            std::int32_t nname = 0, ntext = 0;
            const std::array<std::int32_t, 1> key{s};
            // Preset to a positive status, so that without a TDSETNAM group the set takes the path
            // of a missing name below; only a negative status ends the transfer.
            ierr = 7309;
            if (set_names) GTXT73("TDSETNAM", key, 1, n, nname, 50, lines, ntext, ierr);
            if (ierr < 0) {
                interface_error(ierr);
                return;
            }
            if (ierr != 0 || nname <= 0) {
                // No name: the set is not stored (never under a stale name).
                MSGPUT("Missing name for set number");
                MSGINT(1, s);
                MSGADD(1, ", set will not be stored.");
                MSGPUT(" ");
                MSGUSE(1);
                continue;
            }
            set_name = right_adjusted(n);
            // Noted only once a name was found, so the next record of a nameless set asks for the
            // name again instead of taking the one before.
            named = s;
        }
        SetCounts here;
        std::int32_t set = 0;
        bool have_set = false;
        const bool element_set = t == 2, node_set = t == 1;
        if (element_set || node_set) {
            const std::string_view group = element_set ? "GELMNT1" : "GNODE";
            const std::int32_t table = element_set ? mem_table : jnt_table;
            for (std::int32_t k = 6; k <= last; ++k) {
                const std::int32_t number = word(buffer, k);
                element_set ? ++here.elements_listed : ++here.nodes_listed;
                const std::array<std::int32_t, 1> key{number};
                std::int32_t mw = 0, rerr = 0;
                GRES73(group, mw, key, 1, member, fatigue::kRecordBufferWords, rerr);
                if (rerr != 0) {
                    // A member without its record is reported and counted as not found.
                    MSGPUT(std::string(element_set ? "Element " : "Node ") + std::to_string(number) + " of set " +
                           std::string(services::trim_white(set_name)) + " has no " + std::string(group) +
                           " record; it is not a member of the set.");
                    MSGUSE(1);
                    continue;
                }
                // The element of the set is the MEM record of its internal number; the
                // node the JNT record of the node's internal number (word 3).
                std::int32_t rec = JNOADR;
                // An element's number in the record is itself the key of the map. For a node the
                // GNODE record just read supplies the internal number to search for in JNT.INT.
                if (element_set) {
                    const auto at = members.find(number);
                    if (at != members.end()) rec = at->second;
                } else if (table > 0) {
                    std::int32_t pos = 0;
                    RQFNDI(table, h.field(3), word(member, 3), pos, rec);
                }
                // The member has its interface record but no counterpart in the model: it stays
                // listed and not found, which the summary shows, without a message of its own.
                if (rec <= 0) continue;
                element_set ? ++here.elements_found : ++here.nodes_found;
                // The set is looked up or made at the first member found, so a set with no member
                // in the model is not created. A later record of the same set finds it by name and
                // adds to it, and it is counted once.
                if (!have_set) {
                    std::int32_t found = 0;
                    DMFNAM(set_name, table, set, found);
                    if (found == 0 || set <= 0) {
                        element_set ? ++element_sets : ++node_sets;
                        DMCLEA(set);
                        if (set <= 0) break;
                        DMADDT(set, directory, 0, table);
                        std::string nm = set_name;
                        std::int32_t nchar = 8;
                        RQXC1(JPUT, set_table, set, h.field(0), nm, nchar);
                    }
                    have_set = true;
                }
                DMREMO(set, directory, 0, table, rec);  // adds the record to the set
            }
            if (element_set) here.element_index = index;
            else here.node_index = index;
        }
        // A set too long for one record continues in the next. Records of 100 listed and 98 found,
        // then 20 and 20, add up to 120 and 118. Only neighbouring records are joined.
        if (any && s == previous) {
            counts.elements_listed += here.elements_listed;
            counts.elements_found += here.elements_found;
            counts.nodes_listed += here.nodes_listed;
            counts.nodes_found += here.nodes_found;
            counts.element_index = std::max(counts.element_index, here.element_index);
            counts.node_index = std::max(counts.node_index, here.node_index);
        } else {
            if (any) summary_lines(counts_name, counts);
            counts = here;
            counts_name = set_name;
        }
        any = true;
        previous = s;
    }
    // The loop prints a set when the next one begins, so the last set is still due here.
    if (any) summary_lines(counts_name, counts);
    final_summary();
}
