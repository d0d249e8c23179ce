// environment/library/wave_directions.cpp
//
// QVFWDA and QVMUSE.
#include "environment/library/wave_directions.hpp"

#include <algorithm>
#include <cmath>

#include "environment/library/table_handles.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

// Reads wave headings from table FWD in key order and switches off the key sorting of table USE.
// Each table has one static handle object shared by the calls, and ensure must run before its
// table and field numbers are used. A table number below 1 ends either routine early, with no
// headings or no change.
environment::FieldHandles& fwd_handles() {
    static environment::FieldHandles h{"FWD.DIR", "FWD.ANG"};
    return h;
}
environment::FieldHandles& use_handles() {
    static environment::FieldHandles h{"USE.INT"};
    return h;
}

// nint: halves away from zero.
float rounded_degrees(float angle) {
    // Converts radians to whole hundredths of a degree before dividing: 0.5236 gives 3000 and then
    // 30.00.
    const float d = static_cast<float>(std::round(angle * 5729.5776f)) / 100.0f;
    // Also turns a negative zero into plain 0.
    return std::fabs(d) < 0.001f ? 0.0f : d;
}

}  // namespace

void QVFWDA(std::int32_t NMAX, std::int32_t& N, std::span<float> DIRS, std::int32_t& NOVER) {
    auto& h = fwd_handles();
    h.ensure(false);
    NOVER = 0;
    N = 0;
    if (h.table() < 1) return;
    std::int32_t count = 0;
    RQNREC(h.table(), count);
    const std::int32_t room = std::min<std::int32_t>(NMAX, static_cast<std::int32_t>(DIRS.size()));
    // Bounds the loop by the caller's limit, the span and the record count; a negative NMAX gives
    // no headings.
    N = std::max(0, std::min(room, count));
    for (std::int32_t i = 1; i <= N; ++i) {
        std::int32_t rec = 0;
        RQADIX(h.table(), h.field(0), storage::JNONE, i, rec);
        // A position without a record is reported as heading 0.
        float angle = 0.0f;
        if (rec > 0) RQXR1(storage::JGET, h.table(), rec, h.field(1), angle);
        DIRS[static_cast<std::size_t>(i - 1)] = rounded_degrees(angle);
    }
    if (NMAX < count) NOVER = count - std::max(NMAX, 0);
}

void QVMUSE(std::string_view KIND, std::string_view SWITCH) {
    // Other kinds and switches are ignored without a message.
    if (services::trim_trailing(KIND) != "MEMBER" || services::trim_trailing(SWITCH) != "OFF") return;
    auto& h = use_handles();
    h.ensure(false);
    if (h.table() < 1) return;
    RQSORT(h.table(), h.field(0), storage::JNONE, storage::JSTOFF);
}

namespace environment {
void reset_wave_direction_handles() {
    fwd_handles().reset();
    use_handles().reset();
}
}  // namespace environment
