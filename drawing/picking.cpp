// drawing/picking.cpp
//
// State of picking in the graphics window.
#include "drawing/picking.hpp"

#include "drawing/library_state.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/transformations.hpp"

namespace drawing {

KoltraPickState& pick_state() {
    static KoltraPickState state;
    return state;
}

void reset_pick_state() { pick_state() = KoltraPickState{}; }

void release_pick_buffer() {
    KoltraPickState& s = pick_state();
    s.picture_buffer.clear();
    s.picture_buffer.shrink_to_fit();
}

}  // namespace drawing

void KTGPCK(std::string_view kind, float& x, float& y, std::int32_t& code) {
    (void)kind;
    code = -1;
    const drawing::KoltraLibraryState& s = drawing::library_state();
    // A plot device and a device never started take no picks.
    if (s.plot_device_flag || KTWCHK("Device Init", false, false, "KTGPCK")) return;
    float a = 0.0f, b = 0.0f;
    REQPCK(201, a, b);
    if (!graphics::last_pick_delivered()) return;
    float wz = 0.0f;
    NDCWND(a, b, 0.0f, x, y, wz);
    code = 0;
}
