// graphics/drivers/postscript/postscript_state.hpp
//
// The one state of the PostScript driver and the routines its units share: the output
// primitives and number formats (postscript_output.cpp), the set-up, control requests
// and pages (postscript_driver.cpp), the header and procedure set
// (postscript_prolog.cpp), the order interpreter with its path machinery
// (postscript_orders.cpp), texts and fonts (postscript_text.cpp) and fills, patterns
// and images (postscript_fills.cpp). Internal to the driver's folder.
//
// Units: drawing units are 1/300 inch from the page origin that PgSta sets up; the
// bounding box is kept in drawing units and written in points.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/kernel/package_state.hpp"

inline constexpr std::int32_t kPsBufferLimit = 300;
inline constexpr std::int32_t kPsPathPoints = 100;
inline constexpr std::int32_t kPsUserPatterns = 5;
inline constexpr std::int32_t kPsPatternCells = 1024;
inline constexpr std::int32_t kPsFonts = 20;
inline constexpr std::int32_t kPsUnsent = -1;   // an attribute the page has not been told
inline constexpr float kPsBaseWidth = 1.5f;     // width of a standard line, drawing units
inline constexpr float kPsMarkerDefault = 14.7f;
// Characters of the header's bounding-box field: four numbers of any 32-bit value.
inline constexpr std::size_t kPsBoxFieldWidth = 47;
// The first header line of a file of one drawing, and of one of several (DSC only).
inline constexpr std::string_view kPsEpsVersion = "%!PS-Adobe-2.0 EPSF-1.2";
inline constexpr std::string_view kPsPlainVersion = "%!PS-Adobe-2.0";
// The reach of the coordinates written, drawing units (about 850 m): lines to points
// beyond it are cut there, and the bounding box is kept within it, so that every
// number of the file stays exact for an interpreter and every box value fits its
// integer.
inline constexpr double kPsFarLimit = 1.0e7;

// A box in drawing units; empty until widened.
struct PsBox {
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    bool empty = true;
    void widen(double x, double y, double half = 0.0);
};

// The state of the driver; one for the whole program.
struct PsDriverState {
    // --- Output ---
    std::int32_t psFile = 1;                    // handle given to ZGWRIT
    std::vector<std::int32_t> psBuffer;         // pending characters, one per word
    std::int32_t psLineLength = 0;              // characters since the last line feed
    bool begun = false;                         // the header of a file has been written
    bool finished = false;                      // the trailer has been written
    // Byte position of the header's bounding-box field, reserved when the header was
    // written and filled at the trailer; -1 when the file cannot be changed in place
    // (a pipe, a device) and the header says "(atend)".
    std::int64_t psBoxField = -1;
    std::int64_t psVersionField = -1;              // where the first header line starts, -1: not rewritable

    // --- Device set-up ---
    bool psColourMode = false;
    bool psShowPage = false;
    bool psLandscape = false;
    std::int32_t psMarginX = 20, psMarginY = 25;   // points
    std::int32_t psDrawWidth = 0;                  // points
    std::int32_t psDrawHeight = 0;                 // points, along the drawing's y axis
    std::int32_t psPaperAcross = 595;              // points across the paper (its short side)
    std::int32_t psPaperAlong = 842;               // points along the paper (its long side)
    float psDotSize = 2.0f;
    float psScale = 0.0f;
    std::array<float, 7> psExtent{};               // [1..6]
    PsBox psBox;
    std::int32_t psPageCount = 0;
    std::array<std::int32_t, 256> psRed{}, psGreen{}, psBlue{};
    std::int32_t psPatternLimit = 24;
    std::int32_t psCharSet = 2;
    std::int32_t psLineCap = 0, psLineJoin = 0;
    float psMiterLimit = 2.613f;
    std::int32_t psStatus = 0;
    std::array<bool, kPsFonts> psFontDefined{};
    std::array<bool, kPsUserPatterns + 1> psUserPatternDefined{};  // [1..5]

    // --- Mapping ---
    std::array<float, 4> psViewport{1.0f, 0.5f, 1.0f, 0.5f};  // x size, x centre, y size, y centre
    std::array<float, 4> psWindow{1.0f, 0.5f, 1.0f, 0.5f};
    float psMapX = 0.0f, psMapY = 0.0f, psOffsetX = 0.0f, psOffsetY = 0.0f;
    bool psMapReady = false;

    // --- Points and path ---
    double psCurrentX = 0.0, psCurrentY = 0.0;
    double psTextEndX = 0.0, psTextEndY = 0.0;   // point kind 5
    double psAuxX = 0.0, psAuxY = 0.0;           // point kind 9
    std::vector<double> psPointX, psPointY;      // the path buffer (a fill polygon grows whole)
    std::int32_t psPathMode = -1;
    std::int32_t psPathTotal = 0;
    double psPathEndX = 0.0, psPathEndY = 0.0;
    std::int32_t psContinuity = 2;
    bool psStrokePending = false;
    bool psImagePending = false;
    // The direction of the last segment of the stroked subpath, for the miter tip of
    // the next vertex in the bounding box; none after a move.
    bool segmentKnown = false;
    double segmentDX = 0.0, segmentDY = 0.0;

    // --- Attributes ---
    std::int32_t psColourWanted = 1, psColourSent = kPsUnsent;
    std::int32_t psLineTypeWanted = 1, psLineTypeSent = 999;
    float psDashWanted = 1.0f, psDashSent = -1.0f;
    float psLineWidthWanted = kPsBaseWidth, psLineWidthSent = -1.0f;
    float psBaseWidth = kPsBaseWidth;
    float psMarkerSize = kPsMarkerDefault;

    // --- Text ---
    float psJustify = 0.0f;
    float psTextWidthFactor = 0.7f, psTextHeightFactor = 0.5f;
    std::int32_t psFont = 0;
    std::int32_t psLastFont = -1;
    float psLastWidth = 0.0f, psLastHeight = 0.0f, psLastSlant = 0.0f, psLastAngle = 0.0f;

    // --- Fills, patterns and images ---
    std::int32_t psFillStyle = 0;
    std::int32_t psFillExtension = 0;
    PsBox psFillBox;
    std::array<std::int32_t, kPsUserPatterns + 1> psPatternWidth{}, psPatternHeight{}, patternCellCount{};
    std::array<bool, kPsUserPatterns + 1> patternOpen{};  // a definition continues in the next order
    std::array<std::array<std::int32_t, kPsPatternCells>, kPsUserPatterns + 1> psPatternCells{};
    bool psImageOpen = false;
    std::int32_t psImageColumns = 0, psImageCells = 0, psImageBytes = 0;
};

// The driver state.
PsDriverState& ps_state();
// The paper x of a landscape drawing's y = 0 (in points): the drawing turned a
// quarter counter-clockwise and mirrored about the paper, so that it keeps the margin
// from the paper's right edge as from its bottom.
inline std::int64_t landscape_origin(const PsDriverState& d) {
    return static_cast<std::int64_t>(d.psPaperAcross) - d.psMarginX;
}

// --- Output primitives and number formats (postscript_output.cpp) ---
// Appends one character code (a code below 128 through the package's charCode table).
void ps_put(std::int32_t code);
// Appends a literal; "^" is a line end, written only when the line is not empty.
void PSWTXT(std::string_view text, std::int32_t n);
void ps_text(std::string_view text);
// Appends an integer with all its digits and one blank.
void PSWINT(std::int64_t value);
// Appends a real with at most n decimals (1..3), trailing zeros dropped, and one blank.
void PSWREA(double value, std::int32_t n);
// A line end when the line is longer than count characters.
void ps_break_after(std::int32_t count);
// Appends a byte as two lower-case hexadecimal digits.
void ps_hex_byte(std::int32_t byte);
// Hands the buffer to the writer and empties it.
void ps_flush();
// The text of a real with at most n decimals, without the trailing blank.
std::string_view ps_real_text(double value, std::int32_t n, std::array<char, 64>& room);

// --- Set-up and pages (postscript_driver.cpp) ---
void PSENDP(std::int32_t value);

// --- Header and procedure set (postscript_prolog.cpp) ---
void PSPROL();

// --- Orders and paths (postscript_orders.cpp) ---
void PSORDR();
void PSPATH(std::int32_t flag);
void PSATTR(std::int32_t what);
// Closes the pending output: the buffered path, a pending arc stroke or a pixel-row block.
void ps_close_pending();
// Resets the mapping, attributes and path state of a new file.
void ps_reset_orders();
// Writes a polygon of buffered points psPointX/Y[first..last] as one piece of a path:
// the start (modes 0 and 10), the flag, the steps, the count and the procedure.
void ps_write_piece(std::size_t first, std::size_t last, std::int32_t flag, std::int32_t mode);
// Rounds a coordinate to 0.1 drawing unit.
double ps_round(double v);
// Half the width of the line in force, in drawing units.
double ps_half_width();

// --- Text (postscript_text.cpp) ---
void PSTEXT(std::int32_t n);

// --- Fills, patterns and images (postscript_fills.cpp) ---
void ps_fill_order(std::int32_t value);
void PSFILL();
void ps_pattern_cells();
void ps_image_start();
void ps_image_end();
void PSROWS(std::int32_t x, std::int32_t y, std::int32_t first, std::int32_t n);
