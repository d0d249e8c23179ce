// drawing/element_drawing.hpp
//
// The element primitives of the model displays: polygons and polylines (KTDPOL,
// drawn at once by KTPPOL), the texts attached to the next element drawn (KTDLTX), the
// label modes (KTSLMD, KTSNLM), one finite element (KTDELE) and the boxed block of
// text lines laid over the picture (KTDMON). While the hidden display or picking is
// on, the primitive store records the polygons and segments and draws them later;
// otherwise they are drawn at once. Elements are drawn as outlines unless the hidden
// display is on: then volume elements lose their back faces, faces are filled in
// grey shades and curved faces are cut into flat pieces (KTDFAC).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Polygon of n edges (n points; n = 1 is the one segment through points 1 and 2) as
// object id, with nv vertex identifiers iv. Mode 1..1000 fills, 1001..2000 fills with
// mode - 1000 and outlines, 2001 outlines only (the only mode that takes n outside
// 3..10), 0 the display's default. Status 0 drawn; untouched when refused or beyond
// the window.
void KTDPOL(std::int32_t id, std::int32_t nv, std::span<const std::int32_t> iv, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, std::int32_t n, std::int32_t mode,
            std::int32_t& status);
// Draws the polygon at once with the surface colour and the edge colour and line-type
// lists (ncol and nlt entries; 0 for none).
void KTPPOL(std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
            std::int32_t mode, std::int32_t colour, std::int32_t ncol, std::span<const std::int32_t> ecol,
            std::int32_t nlt, std::span<const std::int32_t> elt);
// Attaches ntext texts (at most three kept) to slot 0 (the centroid) or 1..20 (the
// nodes) of element id, drawn next.
void KTDLTX(std::int32_t id, std::int32_t slot, std::int32_t ntext, std::span<const std::string> texts);
// Label mode and node-label mode: 0 or 1, other values ignored.
void KTSLMD(std::int32_t mode);
void KTSNLM(std::int32_t mode);
// Draws element id of the element type from its node coordinates xyz (x, y, z per
// node; shrunk in place by the display's shrink factor) with nv node values.
// Status -2 when no 3-D display is being drawn, 0 drawn or a type not in the tables.
void KTDELE(std::int32_t id, std::int32_t nv, std::span<const std::int32_t> vals, std::span<float> xyz,
            std::int32_t type, std::int32_t& status);
// Lays a box with nline texts over the current display at the relative position
// (px, py), its top-left corner; moved inside the window when it would end outside.
// Status -1 when no display is being drawn, else 0.
void KTDMON(float px, float py, std::int32_t nline, std::span<const std::string> texts, std::int32_t& status);
// As KTDELE, with the line width lw for a line element.
void KTDELX(std::int32_t id, std::int32_t nv, std::span<const std::int32_t> vals, std::span<float> xyz,
            std::int32_t type, float lw, std::int32_t& status);
// Draws one face of nn nodes. Without the hidden display the face is one polygon;
// with it a face of 3 or 4 nodes is one piece, one of 6 four triangles, one of 8 the
// quadrilateral of its corners when flat, else a grid of quadrilaterals; status -1
// for any other node count or when the store ran out of memory, else 0.
void KTDFAC(std::int32_t id, std::int32_t nv, std::span<const std::int32_t> vals, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, std::int32_t nn, std::int32_t mode,
            std::int32_t& status);

namespace drawing {

// The point of an eight-node face (nodes in the face's order: corners at odd
// positions) at the parameters (xi, eta).
std::array<float, 3> eight_node_point(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                      float xi, float eta);
// How far an eight-node face bulges: the distances of its centre from the lines
// through opposite midside nodes, summed and divided by the longer corner diagonal
// (0 for a flat face, the same for a moved or scaled one).
float eight_node_curvature(std::span<const float> x, std::span<const float> y, std::span<const float> z);

}  // namespace drawing
