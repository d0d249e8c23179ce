// fatigue/engine/result_case_attributes.cpp
//
// TVRESA and its cache.
#include "fatigue/engine/result_case_attributes.hpp"

#include "response/directories/directory_bracket.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"

namespace {

// These positions must follow the order of the names given to h in res_fields, since has() and
// field() are asked by position.
enum : std::size_t { kNam, kIrs, kCal, kCpx };

storage::FieldHandles& res_fields() {
    static storage::FieldHandles h{"RES.NAM", "RES.IRS", "RES.CAL", "RES.CPX"};
    return h;
}

}  // namespace

void TVRESA(std::int32_t IREC, std::int32_t& KIND, std::int32_t& ICPX, std::int32_t& IRS, std::span<char> NAME,
            std::int32_t, std::int32_t, std::int32_t, std::int32_t& STATUS, std::int32_t LNAME) {
    response::DirectoryBracket bracket;
    std::int32_t st = bracket.switch_to(1);
    if (IREC == -1) {
        STATUS = -1;
        return;
    }
    if (st != 0) {
        STATUS = st;
        return;
    }
    storage::FieldHandles& h = res_fields();
    h.ensure();
    const std::int32_t t = h.table();
    if (h.has(kNam)) {
        std::string name(8, ' ');
        std::int32_t n = 8;
        RQXC1(storage::JGET, t, IREC, h.field(kNam), name, n);
        const std::size_t len = std::min<std::size_t>(NAME.size(), static_cast<std::size_t>(LNAME > 0 ? LNAME : 0));
        // Writes the whole requested width: NULs and positions past the 8 characters read become
        // blanks. With LNAME 12 and a NAME of 10 characters, 10 are written, the last two blank.
        for (std::size_t i = 0; i < len; ++i) NAME[i] = i < name.size() && name[i] != '\0' ? name[i] : ' ';
    }
    // Both fields must exist, as one call reads them together; otherwise ICPX and KIND keep the
    // caller's values.
    if (h.has(kCpx) && h.has(kCal)) RQXI2(storage::JGET, t, IREC, h.field(kCpx), ICPX, h.field(kCal), KIND);
    if (h.has(kIrs)) RQXI1(storage::JGET, t, IREC, h.field(kIrs), IRS);
    STATUS = bracket.restore();
}

namespace engine {

const ResultCase& ResultCaseCache::look_up(std::int32_t record) {
    auto it = cases_.find(record);
    if (it == cases_.end()) {
        ResultCase rc;
        rc.name.assign(8, ' ');
        TVRESA(record, rc.kind, rc.complex, rc.number, rc.name, 0, 0, 0, rc.status, 8);
        it = cases_.emplace(record, rc).first;
    }
    // A known record keeps its first place. With the order 10, 20, 30, a request for 20 out of
    // turn sets next_ to 2, so a following get(30) hits directly.
    const auto [at, added] = place_.try_emplace(record, order_.size());
    if (added) order_.emplace_back(record, &it->second);
    next_ = at->second + 1;
    return it->second;
}

}  // namespace engine
