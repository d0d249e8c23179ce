// fatigue/model/default_positions.hpp
//
// The default fatigue positions: two new records of the position table POS, the
// member ends and mid-point ("End 1", "Midpoint", "End 2") and the chord and brace
// sides with the current "DEFAULT SN CURVE" and "DEFAULT FATIGUE SF", and every
// fatigue element member of the current superelement pointed (MEM.FCK) at the
// second. The shell fatigue definition runs it when the default S-N curve changes,
// so that the members take the new curve. Earlier position records stay in the
// table; no member points at them any more.
#pragma once
#include <cstdint>

// status 0, or the status of GNRC73 when the GELMNT1 records cannot be counted.
void TVDefaultPositions(std::int32_t& status);
