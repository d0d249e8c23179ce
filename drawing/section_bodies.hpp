// drawing/section_bodies.hpp
//
// Member section bodies: a beam member drawn as a solid of flat quadrilateral
// panels, so that the hidden display can shade it and hide what lies behind it. A
// circular tube (KTDSC1), a tube whose radius changes linearly from end 1 to end 2
// (KTDSC2) and a thin-walled section of straight plate segments (KTDSC3), each
// extruded from member end 1 to end 2. KTSCLV grades the stations along the member:
// short panels near the ends, long ones in the middle of slender members. Panels
// grow finer with the member's size against the window's width and with the
// resolution of the hidden display (a tube has 7 facets and one length division, a
// plate section two divisions, while the hidden display has never been on).
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace drawing {

// The local frame of a member from p1 to p2: the axis a and the two square
// directions u and v (a local point (p, q, s) lies at p1 + p u + q v + s a).
struct MemberFrame {
    std::array<float, 3> origin{}, u{}, v{}, a{};
    float length = 0.0f;
    std::array<float, 3> at(float p, float q, float s) const;
};
// The frame of a tube: u square to the axis and to the coordinate axis along which
// the member has its smallest component (x, then y, then z on ties).
MemberFrame tube_frame(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z);

}  // namespace drawing

// mode 0: sets the grading up for the length t and the size s; any other mode: s
// receives the station of the parameter t (0..1).
void KTSCLV(std::int32_t mode, float t, float& s);
// Circular tube of radius rad as object id from end 1 to end 2 of x, y, z. Status -3
// for a radius not above 0, -2 for coincident ends, -1 when the store ran out of
// memory, else 0 (also when the tube lies beyond the window and nothing is drawn).
void KTDSC1(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            float rad, std::int32_t& status);
// Tube of radius rad1 at end 1 and rad2 at end 2; statuses as KTDSC1 (-3 when either
// radius is not above 0).
void KTDSC2(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            float rad1, float rad2, std::int32_t& status);
// Section of nseg plate segments: segment k from (sy[2k], sz[2k]) to (sy[2k + 1],
// sz[2k + 1]) in the section plane with thickness th[k], the section's y direction
// given by the orientation vector o; placed on the member by the centre of its plate
// area. Status -2 for coincident ends or an orientation along the member, -1 when the
// store ran out of memory, else 0.
void KTDSC3(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> o, std::int32_t nseg, std::span<const float> sy, std::span<const float> sz,
            std::span<const float> th, std::int32_t& status);
