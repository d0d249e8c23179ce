// graphics/drivers/hpgl2/hpgl2_state.hpp
//
// The one record of the HP-GL/2 driver, Hg2DriverState, and the routines its units
// share: the entry, control requests, set-up and pages (hpgl2_driver.cpp), the order
// interpreter with the mapping, the point writer and its polyline encoding, the
// attribute flush, markers and arcs (hpgl2_orders.cpp), and labels, colours and fills
// (hpgl2_labels.cpp). Internal to the driver's folder.
//
// Every field is zero at program start; the initialise request resets the fields that
// the design marks for it (see hpgl2_driver.cpp), the others keep their values.
#pragma once
#include <array>
#include <cstdint>

#include "graphics/drivers/hpgl_output.hpp"

inline constexpr std::int32_t kHg2CoordinateMin = -(1 << 30);
inline constexpr std::int32_t kHg2CoordinateMax = (1 << 30) - 1;

struct Hg2Point {
    float x = 0.0f;
    float y = 0.0f;
};

struct Hg2DriverState {
    graphics::HpglOutput out;          // outBuffer, outCount, outLimit and outHandle
    bool pclWrap = false;
    bool rotated = false;
    std::int32_t colourMode = 0;
    std::int32_t clipX = 0, clipY = 0;
    float unitSize = 0.0f;
    std::array<float, 7> descReal{};    // [1..6]
    std::int32_t penCount = 0;
    std::int32_t greyMax = 0;
    std::int32_t shadeCodes = 0;
    std::array<std::int32_t, 256> greyLevel{};
    std::int32_t symbolSetIndex = 0;
    std::int32_t fontIndex = 0;
    std::array<float, 4> devViewport{};  // x size, x centre, y size, y centre
    std::array<float, 4> devWindow{};
    bool mappingValid = false;
    float scaleX = 0.0f, scaleY = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
    std::int32_t penState = 0;
    std::int32_t pointX = 0, pointY = 0;
    float pointRealX = 0.0f, pointRealY = 0.0f;
    std::int32_t lastX = 0, lastY = 0;
    bool peOpen = false;
    bool penDown = false;
    bool needAbsolute = false;
    bool attrChanged = false;
    Hg2Point auxPoint5, auxPoint9;

    // Line attributes, requested and in force (-1: unknown, sent again when needed).
    std::int32_t penReq = 0, penCur = 0;
    std::int32_t greyIndex = 0;
    std::int32_t lineTypeReq = 0, lineTypeCur = 0;
    float patternReq = 0.0f, patternCur = 0.0f;
    float widthReq = 0.0f, widthCur = 0.0f;
    float widthDefault = 0.0f;
    float markerSize = 0.0f;

    // Labels, colours and fills.
    float charWidthFactor = 0.0f, charHeightFactor = 0.0f;
    std::int32_t lastSymbolSet = 0, lastTypeface = 0, lastWeight = 0, lastPosture = 0;
    float lastWidth = 0.0f, lastHeight = 0.0f;
    float lastRun = 0.0f, lastRise = 0.0f;
    float lastSpacing = 0.0f;
    float lastSlant = 0.0f;
    std::int32_t fillMode = 0;
    std::int32_t fillLevel = 0;
    std::int32_t fillCodeCur = 0;
    std::int32_t savedPen = 0;
    bool rasterOpen = false;
};

Hg2DriverState& hg2_state();

// --- hpgl2_driver.cpp ---
void HG2CTL();
void HG2INI();
void HG2INQ();
void HG2ESC();
// The page end of order 8/4 with the clear mode p.
void hg2_page_end(std::int32_t p);

// --- hpgl2_orders.cpp ---
void HG2ORD();
void HG2PNT(std::int32_t x, std::int32_t y, std::int32_t pen);
void HG2FLS();
void HG2MAP();
void HG2MRK(std::int32_t shape, std::int32_t x, std::int32_t y, std::int32_t a);
// Closes an open PE command with ";".
void hg2_close_pe();
// A plotter coordinate: the real value truncated toward zero and kept in the range.
std::int32_t hg2_coordinate(float value);

// --- hpgl2_labels.cpp ---
void HG2TXT(std::int32_t n);
void HG2COL(std::int32_t first, const std::int32_t* triples, std::int32_t count);
void hg2_fill_order(std::int32_t f);
void hg2_raster_pattern();
