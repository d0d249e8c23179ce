// fatigue/engine/drivers.hpp
//
// The drivers of a fatigue run: TVFATC walks the members of the run and checks each
// element's check points, TVHotspotCheck walks the active hot spots one read-out
// point at a time. For each check object the driver sets up the member data (S-N
// curve, K-factors, thickness correction), calls the check, finds the worst
// position and enters it in the usage-factor table; after the last one it prints
// the highest usage factors. Both work on the run state, the settings store and the
// model database (directory 2 current).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "fatigue/engine/time_history_branch.hpp"

namespace engine {

// How a driver ended.
struct DriverOutcome {
    std::int32_t status = 0;        // 0 done; non-zero: a check or set-up failed (the run fails)
    bool capacity_stop = false;     // the loop ended on a shortage of database space
    std::int32_t done = 0;          // elements (hot-spot read-out points) checked and entered
    std::int32_t total = 0;         // elements (hot spots) of the run
};

// The time-history check of one member (TimeHistoryCheck), bound from the
// time-history folder; while none is bound a time-history run is refused by the
// executor.
void bind_time_history_check(TimeHistoryCheck check);
const TimeHistoryCheck& time_history_check();

// The dump print of a run's stored results (the dump and exceedance files of all its
// points), bound from the exports folder: true when it was written. A run that saves
// its results and asks for the dump calls it at its end.
using StoredDump = std::function<bool()>;
void bind_stored_dump(StoredDump dump);

}  // namespace engine

// The element driver.
engine::DriverOutcome TVFATC();
// The hot-spot driver.
engine::DriverOutcome TVHotspotCheck();
// MEM.NAM (8 characters) of a member record.
std::string TVMEMN(std::int32_t member);
