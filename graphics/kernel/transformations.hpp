// graphics/kernel/transformations.hpp
//
// Windows, viewports and transformations of the graphics package. The application
// draws in user coordinates; a point first passes through the current 4 x 4
// transformation (column vector (x, y, z, w), transformed point = transform times it;
// modelling, rotation, axonometric or perspective projection), then the window (a box
// in transformed coordinates) is mapped onto the viewport (a part of the device
// surface, 0..1). Routines that build a transformation put it into workMatrix and
// compose it with the current one (G1CMPS): in mode 0 the new one acts first, in
// mode 1 after the ones already present. Arithmetic is single precision.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "graphics/kernel/package_state.hpp"

// 2-D window: xmin, xmax, ymin, ymax (routine 20).
void WINDW(std::span<const float, 4> window);
// 3-D window: xmin, xmax, ymin, ymax, zmin, zmax (routine 21).
void WINDW3(std::span<const float, 6> window);
// Clipping to the window: switch 1 on, 0 off (routine 22).
void CLICTL(std::int32_t onoff);
// Composition mode 0 or 1 (routine 23).
void MODTRN(std::int32_t mode);
// The transformation becomes the matrix (routine 24).
void TRAN(const ZelgMatrix& matrix);
// Composes the matrix (routine 25).
void COMP(const ZelgMatrix& matrix);
// The identity; the transformation is no longer active (routine 26).
void IDEN();
// Composes a translation (routine 28).
void XLAT3(float dx, float dy, float dz);
// Composes a scaling: axis 0 scales x, y and z, 1..3 that axis only (routine 30).
void SCAL(float factor, std::int32_t axis);
// Composes a rotation in degrees about the x (1), y (2) or z (3) axis (routine 33).
void ROTAD(float angle, std::int32_t axis);
// The matrix := the current transformation (routine 34).
void SAVTRN(ZelgMatrix& matrix);
// Pushes and pops the transformation, its active flag and its mode (routines 35, 36).
void BGNTRN();
void ENDTRN();
// Composes a perspective view from the eye point towards the origin (routine 37).
void PERS(float x, float y, float z);
// Composes a parallel view along the direction towards the origin (routine 38).
void AXON(float x, float y, float z);
// Viewport on the device surface: xmin, xmax, ymin, ymax (routine 40).
void VPORT(std::span<const float, 4> viewport);
// Viewport coordinates to window coordinates (routine 247).
void WNDNDC(float x, float y, float z, float& wx, float& wy, float& wz);
// Window coordinates to viewport coordinates (routine 248).
void NDCWND(float x, float y, float z, float& vx, float& vy, float& vz);
// Back through the inverse transformation; switch 1 inverts the current one first,
// 0 uses the inverse kept from the last switch-1 call (routine 249).
void INVPNT(std::int32_t onoff, float x, float y, float z, float& rx, float& ry, float& rz);
// Through the current transformation (routine 250).
void TRFPNT(float x, float y, float z, float& rx, float& ry, float& rz);
// The six window values (routine 306).
void WNDINQ(std::span<float, 6> window);

// Matrix helpers (no prologue).
// result = matrix times vector.
void G1MVEC(std::span<const float, 4> vector, const ZelgMatrix& matrix, std::span<float, 4> result);
// Inverts the matrix in place (Gauss-Jordan with full pivoting and scaling): status 0,
// or -1 when it is singular (the matrix is then left as it was).
void G1MINV(ZelgMatrix& matrix, std::int32_t& status);
// R = A times B (R distinct from A and B).
void G1MMUL(const ZelgMatrix& a, const ZelgMatrix& b, ZelgMatrix& r);
// Composes workMatrix into the transformation.
void G1CMPS();
