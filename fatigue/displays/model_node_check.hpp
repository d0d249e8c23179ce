// fatigue/displays/model_node_check.hpp
//
// The model node check: counts the nodes of the current superelement on the
// results interface file, keeps the model summary's distinct thicknesses, the
// number of isotropic materials and the bounding box of the nodes, and gives the
// window cube in which the model fits in any rotation. The display command calls it
// before its first display; the initiate step calls it through the fatigue model's
// crossing when an old model is opened.
#pragma once
#include <cstdint>
#include <span>

// WINDOW (6 reals): x-, x+, y-, y+, z-, z+. STATUS 0 nodes found; 1 none; the
// library's failing status for GNODE or GCOORD.
void TVNODC(std::span<float> WINDOW, std::int32_t& STATUS);

namespace fatigue {
// Binds TVNODC to the fatigue model's node-check crossing (start-up).
void bind_model_node_check();
}  // namespace fatigue
