// fatigue/displays/hotspot_drawing.hpp
//
// The drawing routines of the fatigue result display: DSPHOT draws a hot spot (the
// lines H-I and I-J with a marker at each point and its labels), TVPELE the finite
// element of a member with its element, material, node and value labels, TVHMRK a
// marker symbol at a point. They draw into the display that the display command has
// begun; the element colour is the result colour, put as the element-edge colour and
// restored afterwards.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_displays {

inline constexpr std::size_t kLabelSlots = 21;
inline constexpr std::size_t kLabelLength = 72;

// The label slots of one drawn record: slot 0 the element's centre, slot k the node
// k of the element or the point k of a hot spot (1 H, 2 I, 3 J).
struct LabelSlots {
    std::array<bool, kLabelSlots> shown{};
    std::array<std::string, kLabelSlots> text;
    std::array<float, kLabelSlots> value{};
    std::array<float, kLabelSlots> usage{};
    void clear() { *this = LabelSlots{}; }
};

// What DSPHOT and TVPELE hand to the drawing library for one object: its record,
// its colour and, per point (0 the element or the hot spot itself, k node k or hot
// spot point k), the point's coordinates and label texts.
struct DrawnObject {
    bool hotspot = false;
    std::int32_t record = 0;
    std::int32_t element = 0;                    // the element's number (elements)
    std::string colour;
    std::vector<std::array<float, 3>> points;    // [0] unused, [k] node or point k
    std::vector<std::vector<std::string>> labels;
};
// Sees every object the two routines draw (a recording test driver; unbound in the
// program).
using DrawnObjectRecorder = std::function<void(const DrawnObject&)>;
void bind_drawn_object_recorder(DrawnObjectRecorder recorder);

}  // namespace fatigue_displays

// Draws the hot spot of HOT record HOTREC with the labels of SLOTS in COLOUR. Status
// 0, or -3 when the drawing library failed.
void DSPHOT(std::int32_t HOTREC, bool ELEMENT_LABELS, bool NODE_LABELS, const fatigue_displays::LabelSlots& SLOTS,
            std::string_view COLOUR, std::int32_t& STATUS);
// Draws the element of MEM record MEMREC with its labels in COLOUR. Status 0, -1
// when the member or its element cannot be read (reported), -3 when the drawing
// library failed.
void TVPELE(std::int32_t MEMREC, bool ELEMENT_LABELS, bool MATERIAL_LABELS, bool NODE_LABELS,
            const fatigue_displays::LabelSlots& SLOTS, std::string_view COLOUR, std::int32_t& STATUS);
// Marker SYMBOL at POINT in the colour of the element objects of the selected display
// (MODE above 0: only the colour is chosen). Status 0.
void TVHMRK(std::int32_t MODE, const std::array<float, 3>& POINT, std::int32_t SYMBOL, std::int32_t& STATUS);
