// drawing/hidden_display.hpp
//
// State of the hidden display and its primitive store, which the picking of the
// graphics window shares. While the hidden display or picking records, primitives go
// into the store as records of reals with a depth key and are drawn later sorted by
// depth. The switching, recording and replay are still to come.
#pragma once
#include <array>
#include <cstdint>

namespace drawing {

inline constexpr std::int32_t kStoreGrowthStep = 10000;

// State of the hidden display and the primitive store.
struct KoltraHiddenState {
    std::int32_t hidden_state = 0;  // 0 off, 1 recording, -1 off with records waiting
    std::int32_t record_count = 0;
    std::int32_t key_array = 0;     // block handle of the depth keys, 0 when absent
    std::int32_t record_array = 0;  // block handle of the record locations, 0 when absent
    std::int32_t capacity = 0;      // entries of both arrays
    std::int32_t growth_step = kStoreGrowthStep;
    float depth_reference = 0.0f;   // Z0
    float depth_range = 0.0f;       // ZR
    // Shading set-up, kept between calls.
    std::int32_t shading_colours = 0;
    std::int32_t shading_grey = 0;
    std::array<float, 3> light_point{};
    std::array<float, 3> eye_point{};
    float length_tolerance = 0.0f;
    float normal_tolerance = 1.0e-5f;
    float resolution_factor = 0.0f;  // 0 until the first successful switch-on
    std::array<std::int32_t, 2> reserve_blocks{};  // block handles of the reserve, 0 when absent
};

KoltraHiddenState& hidden_state();
void reset_hidden_state();
// The hidden display off, the store empty and its key and record arrays absent.
void clear_hidden_store();
// Frees the key and record arrays of the store when they are allocated.
void free_hidden_store_arrays();

}  // namespace drawing
