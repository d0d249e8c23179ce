// fatigue/model/layered_shells.hpp
//
// Nodal thicknesses and eccentricities of a layered shell element of the global
// model (type 34, six-node triangle; type 35, eight-node quadrilateral) from its
// layer records on the current input file. Each layer is a plate or a stiffener;
// the element's total thickness at a node spans from the lowest to the highest
// layer face there, its offset is the middle of that span, and its eccentricity
// vector is the offset along the node's unit normal, which comes from the nodal
// axes of the shell surface (RCOS30).
//
// Records read (words numbered from 1, word 1 the record length; the key is word 2):
//   GSLAYER   2 layer-set number (the element's GEONO), 3 number of layers L,
//             4 .. 3+L the layer numbers.
//   GSLPLATE  a plate layer: 2 layer number, 3 material, 4 number of thickness
//             numbers nt, 5 number of eccentricity numbers ne, 6 .. 5+nt the GELTH
//             numbers, then ne GECC numbers (0 for none).
//   GSLSTIFF  a stiffener layer: 2 layer number, 3 material, 4 number of cross
//             sections nc, 5 number of eccentricity numbers ne, 6 .. 5+nc the GBARM
//             numbers, then ne GECC numbers (0 for none).
//   GELTH     2 number, 3 thickness.
//   GECC      2 number, 3 kind (1: an offset along the local z axis), 4 the offset.
//   GBARM     2 number, 3 height (the stiffener layer's thickness); found by its
//             number through BXFGIF.
// A thickness or eccentricity list holds one number (for all nodes) or one per node.
// Both layer groups have one reference value (data-group code 21, slots 105 and 106
// of the data-group dictionary).
#pragma once
#include <cstdint>
#include <span>

namespace fatigue {
// Most layers of one layered shell element.
inline constexpr std::int32_t kMaxLayers = 100;
}  // namespace fatigue

// external, internal: the element's numbers (for the reports); type 34 or 35;
// layerRef: the GSLAYER key; superRef: the superelement's reference in the global
// model (for the reports); nodeCount: the element's nodes; xg, yg, zg: their
// coordinates. eccCount (in and out) is raised to nodeCount when a layer names an
// eccentricity. Out, one value per node: thickness (total), offsets (middle of the
// layers), eccentricity (the offset times the unit normal, x y z per node).
// status 0; -1 after the reports of a failure.
void THILAY(std::int32_t external, std::int32_t internal, std::int32_t type, std::int32_t layerRef,
            std::int32_t superRef, std::int32_t nodeCount, std::span<const double> xg, std::span<const double> yg,
            std::span<const double> zg, std::int32_t& eccCount, std::span<double> thickness,
            std::span<double> offsets, std::span<double> eccentricity, std::int32_t& status);
