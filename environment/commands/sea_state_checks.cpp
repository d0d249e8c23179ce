// environment/commands/sea_state_checks.cpp
//
// The sea-state check of the commands that bring a spectrum into the fatigue run.
#include "environment/commands/sea_state_checks.hpp"

#include <algorithm>

#include "environment/commands/command_support.hpp"
#include "storage/settings/settings_access.hpp"

namespace envcmd {

std::string_view period_label(std::string_view diagram_type) {
    const std::string type = trimmed(diagram_type);
    if (type == "ISSC-SCATTER") return "T1";
    // Compares just the first 16 characters, so ALL-PARAM-SCATTER matches with or without its
    // final R.
    if (type == "HSTP-SCATTER" || type.rfind("ALL-PARAM-SCATTE", 0) == 0) return "Tp";
    return "Tz";
}

environment::SpectrumShape stored_shape(std::string_view name) {
    FunctionData f;
    environment::SpectrumShape shape;
    // A function that exists but can't be read also falls back to this shape, with parameters and
    // version left at their defaults.
    if (!function_exists(name) || !get_function(name, f, 8)) {
        shape.type = "WAV-SHA-PM";
        return shape;
    }
    shape.type = trimmed(f.type);
    shape.parameters = f.parameters;
    shape.version = trimmed(f.text(0));
    return shape;
}

std::optional<UnsoundCell> first_unsound_cell(const std::vector<float>& hs, const std::vector<float>& periods,
                                              const std::vector<environment::SpectrumShape>& shapes,
                                              std::string_view label, bool standard) {
    // Without any shape there is nothing to judge; the return also keeps shapes.size() - 1 below
    // from wrapping.
    if (shapes.empty()) return std::nullopt;
    float gravity = 9.81f, unit_length = 1.0f;
    HXGERC("GRAVITY", gravity);
    // For other diagrams the factor stays 1, so their heights are judged unscaled.
    if (standard) HXGERC("UNIT LEN FACTOR", unit_length);
    const std::size_t n = std::min(hs.size(), periods.size());
    for (std::size_t i = 0; i < n; ++i) {
        // With two shapes and five cells, the first cell takes the first shape and the other four
        // the second.
        const environment::SpectrumShape& shape = shapes[std::min(i, shapes.size() - 1)];
        std::vector<std::string> lines =
            environment::sea_state_fault(shape, hs[i] * unit_length, periods[i], label, gravity);
        // The search stops at the first fault; index 3 is reported as cell 4.
        if (!lines.empty()) return UnsoundCell{static_cast<std::int32_t>(i + 1), std::move(lines)};
    }
    return std::nullopt;
}

}  // namespace envcmd
