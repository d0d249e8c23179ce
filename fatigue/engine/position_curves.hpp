// fatigue/engine/position_curves.hpp
//
// The S-N curves of a run's check positions, each distinct curve (its ten parameters,
// the fatigue life and the wide-band switch) prepared once for the closed-form damage
// (its gamma terms tabulated, damage_table.hpp) and shared by the run's threads: a
// position takes the prepared curve of its parameters whichever thread checks it, so
// the damage is the same at any thread count.
#pragma once
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "fatigue/engine/point_check.hpp"

namespace engine {

class PositionCurves {
public:
    // The prepared curve of these parameters (formed on first use; it lives as long
    // as this object).
    const PositionCurve& get(std::span<const float> snpar, float life, bool wide_band);

private:
    struct Entry {
        std::vector<float> snpar;
        float life = 0.0f;
        bool wide_band = false;
        std::unique_ptr<PositionCurve> curve;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace engine
