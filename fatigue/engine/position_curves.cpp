// fatigue/engine/position_curves.cpp
//
// The run's shared table of prepared position curves; curves are compared bit for bit.
#include "fatigue/engine/position_curves.hpp"

#include <cstring>

namespace engine {

namespace {
// Comparing bits lets a NaN parameter match itself, so its curve is found again instead of being
// added at every call; 0.0 and -0.0 count as different.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

const PositionCurve& PositionCurves::get(std::span<const float> snpar, float life, bool wide_band) {
    // Held while a new curve is prepared too, so two threads asking for the same one cannot both
    // add it.
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& e : entries_) {
        if (e.wide_band != wide_band || !same_bits(e.life, life) || e.snpar.size() != snpar.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < snpar.size() && same; ++i) same = same_bits(e.snpar[i], snpar[i]);
        if (same) return *e.curve;
    }
    Entry e;
    e.snpar.assign(snpar.begin(), snpar.end());
    e.life = life;
    e.wide_band = wide_band;
    // Held by pointer, so references already handed out stay valid when entries_ grows and moves
    // its entries.
    e.curve = std::make_unique<PositionCurve>(snpar, life, wide_band, true);
    entries_.push_back(std::move(e));
    return *entries_.back().curve;
}

}  // namespace engine
