// fatigue/model/member_cursor.cpp
//
// TVNXEL over the member entry of the shared selection state.
#include "fatigue/model/member_cursor.hpp"

#include <array>

#include "fatigue/model/member_data.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"

namespace {
// The model's data directory.
constexpr std::int32_t kDataDirectory = 2;
}  // namespace

void TVNXEL(std::int32_t& RECORD, std::int32_t& ELEMENT, std::int32_t& STATUS) {
    enum : std::size_t { kKey, kNam, kCon, kNsp };
    static storage::FieldHandles h{"MEM.KEY", "MEM.NAM", "MEM.CON", "MEM.NSP"};
    response::DirectoryBracket bracket;
    STATUS = 0;
    RECORD = -1;
    if (bracket.switch_to(kDataDirectory) != 0) return;
    h.ensure();
    FrameSelectionEntry& m = frame_selection_state().member;
    // In set mode a positive selection number walks that set, 0 walks the whole member table and a
    // negative one means that no selection is defined.
    if (m.set_mode) {
        if (m.current_selection > 0) {
            RECORD = framecheck::next_set_member(m);
        } else if (m.current_selection == 0) {
            RECORD = framecheck::next_record(h.table(), "MEM.KEY", m.cursor);
            // The search continues from the record handed out last, so the cursor must follow it;
            // at the end it takes the end value as well.
            m.cursor = RECORD;
        } else {
            MSGPUT("A Selection of Members is not defined.");
            MSGUSE(1);
            STATUS = 1;
            return;
        }
    } else {
        RECORD = m.cursor > 0 ? m.cursor : -1;
        // Clearing the cursor makes the next call return -1, which ends the walk after the single
        // member.
        m.cursor = -1;
    }
    // Without a MEM.CON field the record is still handed out, while ELEMENT and the stored NSP
    // keep their old values.
    if (RECORD == -1 || !h.has(kCon)) return;
    std::array<std::int32_t, 10> con{};
    std::int32_t ncon = 0, nsp = 0;
    RQXIA1(JGET, h.table(), RECORD, h.field(kCon), con, 10, ncon);
    if (h.has(kNsp)) RQXI1(JGET, h.table(), RECORD, h.field(kNsp), nsp);
    ELEMENT = con[0];
    fatigue::current_member_data().NSP = nsp;
}
