// fatigue/engine/hotspot_points.cpp
//
// TVNXHP. The walk keeps its place in the caller's hot-spot record and in the run
// state's read-out point kind; a new pass and the end both set the kind to 1 and the
// count to 0, so that an interrupted pass does not leave the next one mid-way.
#include "fatigue/engine/hotspot_points.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "fatigue/engine/run_environment_reads.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/schema/field_handles.hpp"

namespace {

// The values index the field list in hot(), so the two must keep the same order.
enum : std::size_t { kNme, kSta, kElh, kEli, kElj };

storage::FieldHandles& hot() {
    static storage::FieldHandles h{"HOT.NME", "HOT.STA", "HOT.ELH", "HOT.ELI", "HOT.ELJ"};
    return h;
}
storage::FieldHandles& mem() {
    static storage::FieldHandles h{"MEM.NAM"};
    return h;
}

void cannot_execute(const char* why) {
    MSGPUT(" ");
    MSGUSE(0);
    MSGPUT("Cannot Execute Hotspot Fatigue Check.");
    MSGADD(1, why);
    MSGUSE(1);
}

}  // namespace

// Each call delivers one read-out point, and three successive calls serve one hot spot. With
// active records 4 and 7, HOTREC runs 4, 4, 4, 7, 7, 7 while RDOKND runs 2, 3, 1, 2, 3, 1. MEMREC
// of -1 on entry starts a new pass.
void TVNXHP(std::int32_t& MEMREC, std::span<char> NAME, std::int32_t& HOTREC, std::int32_t& COUNT,
            std::int32_t& STATUS, engine::HotspotWalk* WALK) {
    namespace er = fatigue::envread;
    STATUS = 0;
    response::DirectoryBracket bracket;
    bracket.switch_to(2);
    fatigue::RunStateCommon& rs = fatigue::run_state();
    storage::FieldHandles& h = hot();
    h.ensure();
    mem().ensure();
    engine::HotspotWalk own;
    engine::HotspotWalk& walk = WALK != nullptr ? *WALK : own;
    // A caller's WALK keeps the record list until a new pass begins. Without one, the local walk
    // is empty on entry, so the list is gathered again on every call.
    if (!walk.taken || MEMREC == -1) {
        walk.records = h.has(kNme) ? er::records_of(h.table()) : std::vector<std::int32_t>{};
        walk.taken = true;
        walk.at = 0;
    }
    const std::vector<std::int32_t>& records = walk.records;
    if (records.empty()) {
        cannot_execute("NO Hotpots are present!!!");
        STATUS = -1;
        return;
    }
    if (MEMREC == -1) {
        const bool any_active = std::any_of(records.begin(), records.end(), [&](std::int32_t r) {
            // The status is compared at its full 15 characters, so the literal is blank-padded: 6
            // + 9 here, 8 + 7 for "INACTIVE" below.
            return er::text_of(h, kSta, r, 15) == std::string("ACTIVE").append(9, ' ');
        });
        if (!any_active) {
            cannot_execute("NO Hotpots are active!!!");
            STATUS = -1;
            return;
        }
        rs.RDOKND = 1;
        HOTREC = 0;
        COUNT = 0;
    }
    std::size_t field = kElh;
    // RDOKND still holds the kind delivered last. After kinds 2 and 3 the same hot spot continues,
    // so HOTREC and COUNT stay as they are.
    if (rs.RDOKND == 2) {
        field = kElj;
        rs.RDOKND = 3;
    } else if (rs.RDOKND == 3) {
        field = kElh;
        rs.RDOKND = 1;
    } else {
        // The next hot spot that is not "INACTIVE", after the current one.
        auto it = records.begin();
        if (HOTREC > 0) {
            // The remembered index spares a search, but counts only if it still points at HOTREC;
            // otherwise the record is searched for, and one that is not in the list ends the pass.
            const bool in_place = walk.at < records.size() && records[walk.at] == HOTREC;
            it = in_place ? records.begin() + static_cast<std::ptrdiff_t>(walk.at)
                          : std::find(records.begin(), records.end(), HOTREC);
            if (it != records.end()) ++it;
        }
        const std::string inactive = std::string("INACTIVE").append(7, ' ');
        while (it != records.end() && er::text_of(h, kSta, *it, 15) == inactive) ++it;
        if (it == records.end()) {
            // The end leaves STATUS at 0 and HOTREC at -1, which tells it from an element name
            // without a member record, where STATUS is 1 and HOTREC stays valid.
            MEMREC = -1;
            HOTREC = -1;
            COUNT = 0;
            rs.RDOKND = 1;
            return;
        }
        HOTREC = *it;
        walk.at = static_cast<std::size_t>(it - records.begin());
        // COUNT rises once per hot spot, not per read-out point.
        ++COUNT;
        field = kEli;
        rs.RDOKND = 2;
    }
    const std::string name = er::text_of(h, kNme, HOTREC, 15);
    // NAME is blank-filled to its full length, without a terminating null; a longer name is cut.
    for (std::size_t i = 0; i < NAME.size(); ++i) NAME[i] = i < name.size() ? name[i] : ' ';
    const std::string element = er::text_of(h, field, HOTREC, 15).substr(0, 8);
    const std::int32_t rec = er::find_by_name(mem(), 0, element, 8);
    MEMREC = rec > 0 ? rec : -1;
    if (MEMREC == -1) STATUS = 1;
}
