// drawing/views.hpp
//
// Views of the selected display: its current window together with the graphics
// package's current transformation, which the library saves into and loads from the
// display matrix. This unit holds the window-extent recorder KTWCTR (fed by the
// drawing primitives, used to frame and centre a picture), the eye position KTSPOS
// the rotations KTWROT and KTSROT, pan KTWPAN, frame KTWFRA, zoom KTWZOM and the
// character size KTSCHS of the display being drawn. Misuse of the recorder is a
// programming error and stops the program after its message.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace drawing {

// The window-extent recorder of the display being drawn.
struct KoltraExtentRecorder {
    bool recording_enabled = true;
    std::int32_t points_recorded = -1;  // -1 before the first SET or RESET
    std::int32_t points_inside = -1;    // points that fell inside the active window
    std::array<float, 6> all_extents{};     // xmin, xmax, ymin, ymax, zmin, zmax of all points
    std::array<float, 6> inside_extents{};  // the same of the points inside the window
};

KoltraExtentRecorder& extent_recorder();
void reset_views();

// The character size of the display being drawn (window units), as handed to the
// text generator (TXPAIR).
struct KoltraCharacterSize {
    float width = 0.0f;
    float height = 0.0f;
};
KoltraCharacterSize& character_size();

}  // namespace drawing

// The window-extent recorder. Options (exact): "ADD" the n points; "RESET" empties
// it; "SET" sets it to the n points; "CENTER" returns n = 1 and the centre of the
// points inside; "FRAME" returns n = 2 and the ranges of a window that frames them;
// "DISABLE" and "ENABLE" switch recording.
void KTWCTR(std::string_view option, std::int32_t& n, std::span<float> x, std::span<float> y,
            std::span<float> z);
// Eye position of the selected display: option 1 three rotation angles, option 2 an
// eye direction (from the model towards the viewer).
void KTSPOS(std::int32_t option, std::span<const float, 3> vector);
// Rotates the view of the selected display (degrees): mode 2 resets the rotation,
// mode 1 rotates about the screen axes, other modes about the model axes, through
// the window centre.
void KTWROT(std::int32_t mode, float rx, float ry, float rz);
// One-axis rotation of the selected display: options 1..3 about the model axes
// x, y, z; 4..8 about the screen axes (4/5 x down/up, 6/7 y, 8 z).
void KTSROT(std::int32_t option, float angle);
// Pans the view by the vector from p1 to p2 (viewport coordinates).
void KTWPAN(std::span<const float, 2> p1, std::span<const float, 2> p2);
// Returns the view of the selected display to its frame window.
void KTWFRA();
// Zooms with the box spanned by p1 and p2 (viewport coordinates): option 1 in, 2 out.
void KTWZOM(std::int32_t option, std::span<const float, 2> p1, std::span<const float, 2> p2);
// Character size of the display being drawn: "ABSOLUTE" sets the display's factor
// and the size from the settings times it, "RELATIVE" multiplies the current size.
void KTSCHS(std::string_view option, float factor);
