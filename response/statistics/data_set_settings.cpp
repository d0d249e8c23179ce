// response/statistics/data_set_settings.cpp
//
// The per-data-set settings and the frequency grid.
#include "response/statistics/data_set_settings.hpp"

#include <array>

#include "environment/library/sorting_and_waves.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/settings/settings_access.hpp"

namespace response {

// Starts from 0, the value the routines below treat as no data set.
std::int32_t current_directory() {
    std::int32_t d = 0;
    RSGDIR(d);
    return d;
}

float data_set_real(std::string_view key, std::int32_t directory, float fallback) {
    // Directory numbers start at 1 and serve as places in the array, so a smaller one is answered
    // without asking the store.
    if (directory < 1) return fallback;
    std::array<float, 1> v{fallback};
    std::int32_t n = 1, more = 0;
    HXGERA(key, 1, directory, n, v, more);
    // The value counts only if exactly one was returned and the store reported no error through a
    // negative number.
    return n == 1 && more >= 0 ? v[0] : fallback;
}

std::int32_t data_set_integer(std::string_view key, std::int32_t directory, std::int32_t fallback) {
    if (directory < 1) return fallback;
    std::array<std::int32_t, 1> v{fallback};
    std::int32_t n = 1, more = 0;
    HXGEIA(key, 1, directory, n, v, more);
    return n == 1 && more >= 0 ? v[0] : fallback;
}

bool put_data_set_integer(std::string_view key, std::int32_t directory, std::int32_t value) {
    if (directory < 1) return false;
    const std::array<std::int32_t, 1> v{value};
    std::int32_t status = 0;
    HXPUIA(key, 1, v, directory, status);
    return status == 0;
}

// The fallback of -1 makes a missing setting count as no forward speed.
bool has_forward_speed() { return data_set_integer("FORWARD SPEED", current_directory(), -1) >= 1; }

std::array<float, kGridPoints> frequency_grid(std::int32_t directory) {
    const float lower = data_set_real("LOWER FREQ", directory, 0.1f);
    const float upper = data_set_real("UPPER FREQ", directory, 1.0f);
    std::array<float, kGridPoints> grid{};
    // The defaults 0.1 and 1.0 give steps of 0.9 / 200 = 0.0045, because 201 points have 200
    // intervals.
    QVLINS(upper, lower, grid, kGridPoints);
    return grid;
}

}  // namespace response
