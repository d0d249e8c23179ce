// fatigue/engine/static_stresses.hpp
//
// The static stresses of the member under check (TVSTAR): the run's static load case
// is found among the result cases of the results interface file (a plain load case
// of kind 0, or a combination of kind-0 cases), the element's stress record read (or
// the combination's records summed with their factors), scaled by the static load
// factor and taken to the six tensor components at every check position; when the
// long-term stress output needs them, a second set for the long-term components.
// The static stresses serve the static reduction factor of the sea-state moments and
// the long-term components.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fatigue/engine/message_list.hpp"

namespace fatigue {
struct RunStateCommon;
}

namespace engine {

// The static load case of a run: the run-local copy of the switch (an unusable case
// switches it off for the rest of the run, never the user's setting), its reference
// number and its factor.
struct StaticCase {
    bool on = false;
    std::int32_t reference = 0;
    float factor = 1.0f;
};

struct StaticInputs {
    std::int32_t element = 1;
    std::int32_t member_type = 0;
    std::int32_t P = 1;                    // positions
    std::int32_t element_kind = 0;
    std::int32_t member_record = 0;        // hot-spot or member record for the stress extraction
    std::string_view kind;                 // "FATIGUE CHECK POINTS"
    std::array<float, 3> k_factors{1.0f, 1.0f, 1.0f};
    std::span<const std::int32_t> positions;  // check point of each position
    std::string_view object = "element";   // what the messages call the point
};

// TVSTAR: STATIC (6, P) and, when the long-term output needs it, LONG_TERM (6, P)
// with the long-term component values of those (TVSTCM) in COMPONENT_STATIC (P,
// NCOMP) when that is given. Status 0, 1 when no static stresses were formed (the
// outputs untouched; the check goes on without them: the case or a record of it is
// not on the file), or 2 when the stresses of the static case could not be read (a
// record the library finds damaged) or extracted ("Error in TVSTAR" and the reason;
// the point fails).
std::int32_t TVSTAR(const StaticInputs& in, StaticCase& sc, const fatigue::RunStateCommon& state,
                    std::span<float> STATIC, std::span<float> LONG_TERM, MessageList& messages,
                    std::span<float> COMPONENT_STATIC = {});

// The principal static stress of largest magnitude of a tensor (6 components).
float principal_of_largest_magnitude(std::span<const float> tensor);

}  // namespace engine
