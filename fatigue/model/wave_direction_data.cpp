// fatigue/model/wave_direction_data.cpp
#include "fatigue/model/wave_direction_data.hpp"

#include <string>

#include "environment/library/text_helpers.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"

namespace fatigue {

// A function-local static, built at the first call; all callers share and change the same object.
WaveDirectionData& wave_direction_data() {
    static WaveDirectionData data;
    return data;
}

// Numbers 4, 5, 6 with the names "4", "WAVE", "6" give {4, 5}: the first case sets both entries,
// and a later case with its own name moves the second.
std::array<std::int32_t, 2> series_references(std::span<const std::int32_t> records) {
    std::array<std::int32_t, 2> refs{};
    storage::FieldHandles res{"RES.IRS", "RES.NAM"};
    if (records.empty() || !res.ensure()) return refs;
    for (std::size_t k = 0; k < records.size(); ++k) {
        std::int32_t irs = 0;
        RQXI1(storage::JGET, res.table(), records[k], res.field(0), irs);
        std::string name(8, ' '), number(8, ' ');
        std::int32_t n8 = 8;
        RQXC1(storage::JGET, res.table(), records[k], res.field(1), name, n8);
        // A case without a name of its own is named by its number.
        QVRADJ(irs, number, 8);
        if (k == 0) refs = {irs, irs};
        if (services::trim_white(name) != services::trim_white(number)) refs[1] = irs;
    }
    return refs;
}

void reset_wave_direction_data() {
    // The arrays are released before the defaults are assigned, which also puts the previous
    // counts back to -1. References to the object stay valid.
    WaveDirectionData& d = wave_direction_data();
    d.angles.release();
    d.frequencies.release();
    d.references.release();
    d.time_series.release();
    d.time_cases.release();
    d = WaveDirectionData{};
}

}  // namespace fatigue
