// graphics/drivers/penplotter/penplotter_state.hpp
//
// The one state of the pen-plotter driver (the five device types share it) and the
// routines its units share: the order processor with the pen and coordinate writer,
// line types, markers, arcs and labels (penplotter_orders.cpp); the device control,
// initialisation, queries, page and pen changes, control requests and release
// (penplotter_control.cpp); and the national replacement table
// (penplotter_national.cpp). Internal to the driver's folder.
#pragma once
#include <array>
#include <cstdint>

#include "graphics/drivers/hpgl_output.hpp"
#include "graphics/drivers/penplotter/plotter_replies.hpp"

inline constexpr std::int32_t kPenValueLimit = 99999999;

struct PenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct PenPlotterState {
    graphics::HpglOutput out;               // the output buffer and unit
    graphics::ReplyChannel replies;
    std::int32_t unit = 1;
    std::int32_t deviceType = 0;
    std::int32_t model = 0;
    std::int32_t pens = 0;
    std::int32_t paperCode = 0;
    std::int32_t dashOption = 0;            // device option 6
    bool oneWay = true;
    bool controlOn = false;
    std::int32_t penState = -1;             // 0 up, 1 down as last sent, -1 unknown
    std::int32_t coordinateMode = 1;        // 1 next point PA, 2 next starts a PR list, 0 in a list
    std::int32_t lastX = 0, lastY = 0;
    bool movePending = false;
    PenPoint pendingMove;
    PenPoint current;                        // the current position (plotter units)
    PenPoint endPoint, referencePoint;       // orders 5/5 and 5/9
    std::int32_t lineTypeReq = 1, lineTypeCur = 1;
    float dashScale = 1.0f, lastDashScale = 1.0f;
    float baseDash = 2.0f;
    std::int32_t penReq = 1, penCur = -1;
    bool pagePending = false, penPending = false;
    std::int32_t newPages = 0;
    float markerSize = 80.0f;
    float charWidthFactor = 0.67f, charHeightFactor = 1.0f;
    std::int32_t charSetReq = 2, charSetSent = 0;
    std::array<std::int32_t, 11> nationalSets{};
    bool isoSets = false;                    // the plotter has the ISO 7-bit national sets
    // Mapping: window and viewport (x size, x centre, y size, y centre), plotter units
    // per normalised unit, origin, and the scale and offset per axis.
    std::array<float, 4> window{1.0f, 0.5f, 1.0f, 0.5f};
    std::array<float, 4> viewport{1.0f, 0.5f, 1.0f, 0.5f};
    float unitsX = 7649.0f, unitsY = 7649.0f;
    float originX = 0.0f, originY = 0.0f;
    float scaleX = 0.0f, scaleY = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
    bool mappingValid = false;
    std::int32_t openPicture = 0;
    // Dialogue.
    bool sheetFeeder = false;
    bool arcs7440 = false;
    std::int32_t limitX1 = 0, limitY1 = 0, limitX2 = 0, limitY2 = 0;
    std::array<float, 6> descReal{};
    bool penWait7470 = false;
    std::int32_t digitisedX = 0, digitisedY = 0, digitisedPen = 0;
    // Label state last sent.
    bool alternateSelected = false;
    float lastWidth = -1.0f, lastHeight = -1.0f;
    float lastRun = 1.0f, lastRise = 0.0f;
    float lastSpacing = -99.0f, lastLine = -99.0f;
    float lastSlant = 0.0f;
};

PenPlotterState& pen_state();

// --- penplotter_orders.cpp ---
void pen_order();
// Sends a pen state and a point (integer plotter units).
void PLTPEN(std::int32_t x, std::int32_t y, std::int32_t pen);
// Writes an instruction between points: a relative list open is ended first.
void pen_instruction(std::string_view text);
void PLTNUM(float value);
void pen_integer(std::int64_t value);
// A plotter coordinate: truncated toward zero and clamped to the eight digits.
std::int32_t pen_coordinate(float value);
void pen_compute_mapping();

// --- penplotter_control.cpp ---
void pen_control();
void pen_release();
void PLTONF(std::int32_t state);
void PLTPAG();
void PLTSTQ();
void PLTDIG();
// Reads one reply; false when none came (the plotter went silent: the driver is
// one-way from now on).
bool PLTRDR(graphics::PlotterNumbers& numbers);

// --- penplotter_national.cpp ---
// Writes the label character c of the requested national set: the ISO sets draw the
// national positions themselves; on the older plotters a national letter is made of its
// base letter, a backspace and an accent where the common characters have one.
void pen_label_character(std::int32_t c);
