// environment/library/table_handles.cpp
//
// Resolution of the environment tables' field handles.
#include "environment/library/table_handles.hpp"

#include <algorithm>
#include <string>

#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_names.hpp"

namespace environment {

// Looks up the kept field names in the current directory and remembers their field numbers, so
// later calls return at once. A new lookup happens on first use, after an incomplete one, or, with
// per_directory, when the current directory has changed.
bool FieldHandles::ensure(bool per_directory) {
    std::int32_t unit = 0, dir = 0;
    RQDIRG(unit, dir);
    const bool fresh = directory_ < 0 || !complete_ || (per_directory && dir != directory_);
    if (!fresh) return complete_;
    directory_ = dir;
    complete_ = true;
    table_ = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        std::int32_t idtab = 0, idfld = 0, kdyn = 0, status = 0;
        RQFNAM(names_[i], idtab, idfld, kdyn, status);
        if (status != 0 || idtab < 1 || idfld < 1) {
            // A zero marks the unresolved name; the loop goes on, so the other handles are still
            // set.
            ids_[i] = 0;
            complete_ = false;
            continue;
        }
        ids_[i] = idfld;
        // The first name that resolves supplies the table number.
        if (table_ < 1) table_ = idtab;
    }
    return complete_;
}

std::string padded_text(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

}  // namespace environment
