// framecheck/selections/record_fields.cpp
//
// Field handles by name and text-array reads of one record.
#include "framecheck/selections/record_fields.hpp"

#include <algorithm>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/rq_common.hpp"

namespace framecheck {

Field resolve(std::string_view name) {
    Field f;
    std::int32_t k = 0, st = 0;
    RQFNAM(name, f.table, f.id, k, st);
    // A nonzero status clears both numbers, whatever the lookup left in them, so exists() is false
    // and texts_of returns an empty list.
    if (st != 0) f = Field{};
    return f;
}

std::vector<std::string> texts_of(const Field& f, std::int32_t record, std::int32_t width) {
    std::vector<std::string> out;
    if (!f.exists() || record <= 0) return out;
    std::int32_t laalc = 0, lause = 0, lsalc = 0, lsuse = 0;
    RQFLDL(f.table, record, f.id, laalc, lause, lsalc, lsuse);
    const std::int32_t n = std::max(laalc, lause);
    if (n <= 0) return out;
    // One blank-filled block holds all the texts end to end: with n = 3 and width = 8 it has 24
    // characters, and text 2 starts at 16.
    std::string buffer(static_cast<std::size_t>(n * width), ' ');
    std::int32_t nval = 0, ncent = width;
    RQXCA1(JGET, f.table, record, f.id, storage::TextArray{buffer, width}, n, nval, ncent);
    // The second bound keeps substr within the buffer even if nval comes back larger than n.
    for (std::int32_t i = 0; i < nval && i < n; ++i)
        out.push_back(buffer.substr(static_cast<std::size_t>(i * width), static_cast<std::size_t>(width)));
    return out;
}

}  // namespace framecheck
