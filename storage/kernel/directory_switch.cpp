// storage/kernel/directory_switch.cpp
//
// The soft directory switch.
#include "storage/kernel/directory_switch.hpp"

#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/rq_common.hpp"

namespace storage {

// Searches slots 1 to kMCDIR for one that holds both numbers. A kernel that is not ready, or an
// IDDIR below 1, gives false before any slot is read.
bool directory_open(std::int32_t dbuni, std::int32_t iddir) {
    auto& st = rq_common();
    if (!st.ready || iddir < 1) return false;
    const std::int32_t slots = st.cw(kMCDIR);
    for (std::int32_t s = 1; s <= slots; ++s)
        if (st.slot(kIDDIR, s) == iddir && st.slot(kUNDIR, s) == dbuni) return true;
    return false;
}

std::int32_t switch_directory(std::int32_t dbuni, std::int32_t iddir) {
    // The pair (0, 0), which RQDIRM takes as no change, is refused here too, since directory_open
    // rejects an IDDIR below 1.
    if (!directory_open(dbuni, iddir)) {
        MSGPUT("DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$");
        MSIINT(dbuni);
        MSIINT(iddir);
        MSGPUT("DIRECTORY is NOT OPEN");
        MSGUSE(2);
        return kDirectoryNotOpen;
    }
    std::int32_t ierr = 0;
    RQDIRM(dbuni, iddir, ierr);
    return ierr;
}

}  // namespace storage
