// storage/schema/field_handles.cpp
//
// Resolution of kept field handles.
#include "storage/schema/field_handles.hpp"

#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_names.hpp"

namespace storage {

// Looks up the listed names through RQFNAM when the kept ids are stale and otherwise answers from
// memory. A miss leaves id 0 and complete_ false, which makes the next call look up the whole list
// again.
bool FieldHandles::ensure(bool per_directory) {
    std::int32_t unit = 0, dir = 0;
    RQDIRG(unit, dir);
    const std::uint64_t epoch = database_epoch();
    const bool fresh =
        directory_ < 0 || !complete_ || epoch != epoch_ || (per_directory && dir != directory_);
    if (!fresh) return complete_;
    directory_ = dir;
    epoch_ = epoch;
    complete_ = true;
    table_ = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        std::int32_t idtab = 0, idfld = 0, kdyn = 0, status = 0;
        RQFNAM(names_[i], idtab, idfld, kdyn, status);
        if (status != 0 || idtab < 1 || idfld < 1) {
            ids_[i] = 0;
            complete_ = false;
            // Goes on after a miss, so later names still get their ids although the result is
            // false.
            continue;
        }
        ids_[i] = idfld;
        if (table_ < 1) table_ = idtab;
    }
    return complete_;
}

}  // namespace storage
