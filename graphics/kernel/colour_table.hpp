// graphics/kernel/colour_table.hpp
//
// Colour-table definition. COLHLS (201) takes red, green and blue components 0..1,
// COLRGB (202) hue (degrees 0..360), lightness and saturation 0..1, converted to
// red, green and blue by the kernel. A device with its own colour table gets the
// colours as orders 11/1 (first index, then 0..255 triples, at most 39 colours an
// order); for a device without one the pen values of colours 0..7 in its colour map
// change, which COLSEL uses later. Every range failure is error 11 severity 3.
#pragma once
#include <cstdint>
#include <span>

// Defines count colours from index first on from red, green, blue (routine 201).
void COLHLS(std::int32_t first, std::span<const float> red, std::span<const float> green,
            std::span<const float> blue, std::int32_t count);
// The same from hue, lightness and saturation (routine 202).
void COLRGB(std::int32_t first, std::span<const float> hue, std::span<const float> lightness,
            std::span<const float> saturation, std::int32_t count);

// The worker: model 1 red-green-blue, model 2 hue-lightness-saturation.
void G1COLD(std::int32_t first, std::span<const float> c1, std::span<const float> c2, std::span<const float> c3,
            std::int32_t count, std::int32_t model);
// Real argument check: outside low..high is error 11 severity 3 with the value -9999.
float G1RCHK(float value, float low, float high);
// Hue-lightness-saturation to red-green-blue (in place: h, l, s become r, g, b).
void G1HLS(float& h, float& l, float& s);
// Pen value of a colour 0..255 per component on a device without a colour table.
std::int32_t G1GREY(std::int32_t r, std::int32_t g, std::int32_t b);
