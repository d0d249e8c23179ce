// fatigue/engine/worst_values.hpp
//
// The rule by which the worst of a run's values is chosen (worst position, worst
// sea state, largest usage factor): the first value strictly larger than the worst
// so far. A value that is no number is worse than every number, so that a point
// whose result is not a number is never passed over in favour of one that passes;
// the checks refuse such a point with a message.
#pragma once
#include <cmath>

namespace engine {

inline bool worse_than(float candidate, float worst) {
    return candidate > worst || (std::isnan(candidate) && !std::isnan(worst));
}

}  // namespace engine
