// graphics/kernel/attributes.hpp
//
// Points, markers, colours, attributes and inquiries: the numbered package routines
// with which an application draws points, lines, polygons, markers and texts, and
// sets and inquires the attributes that drawing uses. Most are short: they check
// their arguments (error 11; severity 3 ends the program), update the attribute
// fields of the package state and, where the attribute goes to the device at once,
// send one order. The heavy work is elsewhere: the point path (point_path.hpp), the
// areas (areas.hpp), the text generator (text_generator.hpp), the colour table
// (colour_table.hpp) and the input requests (input_requests.hpp).
//
// Routines of mode 0 need an open picture segment: without one, warning 8 is
// reported once per closed period and the routine does nothing.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Absolute 3-D point: move (pen 0) or draw with line kind pen 1..255 (routine 104).
void PNTC3(float x, float y, float z, std::int32_t pen);
// Absolute 2-D point; z stays the current z (routine 106).
void PNTC2(float x, float y, std::int32_t pen);
// Relative 2-D step (routine 107).
void PNTC2R(float dx, float dy, std::int32_t pen);
// Closed polygon of n = 3..10000 vertices with the style 1..127 (routine 132).
void PLYTAB(std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
            std::int32_t style);
// The same in 2-D; z stays the current z (routine 134).
void PLYTBR(std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t style);
// Text at the current point (routine 145); every character of the length is read.
void TXTOUT(std::string_view text, std::int32_t length);
// Marker symbol 0..255 at the current pen position (routine 146).
void MRKDRW(std::int32_t symbol);
// Line width (1.0 normal); stored in tenths 0..255 and sent as order 12/2 (routine 188).
void LWIDTH(float width);
// Text font: 0 device characters, 1 stroke characters (routine 90).
void TXFONT(std::int32_t font);
// The code of the text's first character (checked 32..127) becomes the text control
// character textAttr[1] (routine 91).
void TXCSET(std::string_view text);
// Character width and height in user units; later windows no longer resize text
// (routine 190).
void TXPAIR(float width, float height);
// Character rotation in radians (193) and in degrees (194).
void CHROTR(float angle);
void CHROTD(float angle);
// Text alignment pair: shift back by a text lengths and b line heights (routine 195).
void TXTVEC(float a, float b);
// Text attribute 0..127; 1..7 select the proportional stroke styles (routine 196).
void TXATRB(std::int32_t value);
// Marker size (>= 0; a negative size is warning 11 and changes nothing) (routine 198).
void CHSIZE(float size);
// Selects colour index 0..32767 (routine 200): order 11/0 on a device with its own
// colour table, else the pen value of the colour map (index > 7 becomes 1) as 8/3.
void COLSEL(std::int32_t index);
// Line inquiry: integers lineAttr[2..5], colourIndex (at most 5); reals lineAttr[1],
// lineWidth / 10 (routine 310).
void LINQ(std::span<std::int32_t> ints, std::int32_t n, std::span<float> reals, std::int32_t m);
// Group attributes groupAttr[1] and groupAttr[5] (routine 311).
void GRPINQ(float& a, float& b);
// Text inquiry (routine 313): integers font, control character as a four-character
// text (the character and three blanks, first in the low byte), textAttr[16],
// textAttr[18]; reals textAttr[2..8], then the angle and the alignment pair.
void TXTINQ(std::span<std::int32_t> ints, std::int32_t n, std::span<float> reals, std::int32_t m);
// Width of the longest line and the line count of a text, without drawing (316).
void TXTBOX(std::string_view text, std::int32_t length, float& width, std::int32_t& lines);
// Marker size (routine 318).
void CHSINQ(float& size);
// The current user point while a segment is open, else zeros (routine 320).
void PNTINQ(float& x, float& y, float& z);
