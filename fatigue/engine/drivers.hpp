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
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/engine/time_history_branch.hpp"

namespace engine {

// How a driver ended.
struct DriverOutcome {
    std::int32_t status = 0;        // 0 done; non-zero: a check or set-up failed (the run fails)
    bool capacity_stop = false;     // the loop ended on a shortage of database space
    std::int32_t done = 0;          // elements (hot-spot read-out points) checked and entered
    std::int32_t total = 0;         // elements (hot spots) of the run
    bool vtf_failed = false;        // the run's VTF output failed (the run itself completed)
};

// What the member set-up gives the check of a member: the S-N curve of each position
// with its thickness data, the thickness correction factor of each position and the
// K-factors (the member's, else those of "SHELL SCF").
struct MemberSetup {
    std::string sn_name;                         // 16 characters: the curve of position 1
    std::vector<float> sn;                       // ten values per position
    std::vector<float> thickness;                // three per position
    std::vector<float> fact;                     // thickness correction factor per position
    std::array<float, 3> k{1.0f, 1.0f, 1.0f};
};
// The member set-up of the drivers (and of the VTF export of a member without a
// usage row): element kind as DDTYPI gives it, T_CURVE the tubular-joint curve whose
// thickness exponent the K-factors above 10 set to 0.3. Status 0 or the failing
// routine's.
std::int32_t member_setup(std::int32_t member, std::string_view name, std::int32_t npos, std::int32_t element_kind,
                          std::int32_t element_number, std::string_view t_curve, MemberSetup& m);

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

// The element number of a member, the key of its stored results: the external
// number on the results file of its element, whose internal number is the first
// value of MEM.CON (never the member's name, which a text record of the file makes
// the element's text name). status 0, or the look-up's status after a message
// naming the member.
std::int32_t member_element_number(std::int32_t member, std::string_view name, std::int32_t& status);

}  // namespace engine

// The element driver.
engine::DriverOutcome TVFATC();
// The hot-spot driver.
engine::DriverOutcome TVHotspotCheck();
// MEM.NAM (8 characters) of a member record.
std::string TVMEMN(std::int32_t member);
