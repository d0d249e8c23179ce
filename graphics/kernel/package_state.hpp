// graphics/kernel/package_state.hpp
//
// The graphics package ZELG keeps all of its state in one record, ZelgPackageState,
// shared by the kernel, the application routines, the generators, the picture buffer
// and every device driver; a routine reads and writes the fields it needs directly.
// This unit holds the record, its one accessor, the prologue G1ENTR that every
// numbered application routine runs first, the integer argument check G1CHKI, the
// one-time initialisation G1INIT, the shutdown G1STOP and two small word helpers.
//
// Layout rules of the record (kept so that every routine and driver can use the
// package's own indices):
// - a block written [1..n] is an array of n + 1 words whose word 0 is unused, so
//   field[k] is the package's word k; blocks written [3..10] or [0..7] are indexed
//   the same way (the words below the first index are unused);
// - a logical is a 32-bit word, true stored as -1 and tested on bit 0 only
//   (zelg_logical, zelg_is_true);
// - the attribute blocks textAttr, lineAttr, groupAttr and fillParam mix whole-number
//   items (codes, flags, counts) and reals; they are kept as single-precision reals,
//   whole-number items holding exact whole values;
// - the order buffer and the control area are integer words reached through 1-based
//   accessors, with std::bit_cast views for the words that carry reals.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How the package stores logicals.
inline constexpr std::int32_t kZelgTrue = -1;
inline constexpr std::int32_t kZelgFalse = 0;
constexpr bool zelg_is_true(std::int32_t word) { return (word & 1) != 0; }
constexpr std::int32_t zelg_logical(bool value) { return value ? kZelgTrue : kZelgFalse; }

inline constexpr std::int32_t kZelgDeviceTypeCount = 62;   // slots of the device-type table
inline constexpr std::int32_t kZelgOpenDeviceCount = 4;    // devices open at a time
inline constexpr std::int32_t kZelgOrderDataWords = 119;   // data words of one order
inline constexpr std::int32_t kZelgControlDataWords = 23;  // data words of the control area
inline constexpr std::int32_t kZelgReplyWords = 40;        // reals of a device-description answer
inline constexpr std::int32_t kZelgReplyStart = 80;        // replyData[1] is orderData[80]
inline constexpr std::int32_t kZelgPackageVersion = 9408;
inline constexpr std::int32_t kZelgTransformStackSize = 10;
inline constexpr std::int32_t kZelgOptionTextLength = 40;

// A 4 x 4 single-precision matrix in column order: element (i, j) is word 4(j-1)+i,
// that is index 4 * (j - 1) + (i - 1) here.
using ZelgMatrix = std::array<float, 16>;

// Words of a device record deviceRecord[e][1..5].
inline constexpr std::int32_t kDeviceKind = 1;          // how the device treats picture segments
inline constexpr std::int32_t kDeviceValue2 = 2;        // second word of the driver's reply
inline constexpr std::int32_t kDeviceCaps = 3;          // capability word (bit 0: own colour table)
inline constexpr std::int32_t kDevicePatternLimit = 4;  // bits 7-10 of the caps + 2 (127 for 2 or 17)
inline constexpr std::int32_t kDeviceHatchLimit = 5;    // bits 11-14 of the caps + 2 (127 for 2 or 17)

// The error record: seven consecutive words handed to the report as one block.
struct ZelgErrorRecord {
    std::int32_t errorNumber = 0;     // code / 10; cleared by the prologue
    std::int32_t routineNumber = 0;   // number of the application routine running
    std::int32_t argumentNumber = 0;  // position of the argument being checked, 0 otherwise
    std::int32_t errorSeverity = 0;   // code mod 10
    std::int32_t callCounter = 0;     // routine calls since the package was initialised
    std::int32_t errorValue = 0;      // the offending value given with the error
    std::int32_t packageVersion = 0;  // 9408
};

// One entry of the transformation stack: a copy of transform and transformActive.
struct ZelgTransformEntry {
    ZelgMatrix matrix{};
    std::int32_t active = kZelgFalse;
};

// The one static record of the graphics package. All of it is zero before the first
// call of any package routine; G1INIT then sets the defaults.
struct ZelgPackageState {
    // --- Character and fill tables -------------------------------------------------
    std::array<std::int32_t, 128> charCode{};                      // charCode[i] = i
    std::array<std::array<std::int32_t, 257>, 11> fillPatternCell{};  // [3..10][1..256]: pen, 0 empty
    std::array<std::int32_t, 11> fillPatternWidth{};               // [3..10]
    std::array<std::int32_t, 11> fillPatternHeight{};              // [3..10]
    std::array<float, 11> fillHatchAngle{};                        // [3..10], radians
    std::array<float, 16> fillWorkA{};
    std::array<float, 16> fillWorkB{};
    std::array<float, 11> fillParam{};  // [0..8], then [9] and [10] (fillParam9, fillParam10)

    // --- Device options for the next device initialisation ----------------------------
    std::array<std::int32_t, 21> initOptions{};      // [1..20]; [1..10] travel in the "@" request
    std::array<std::int32_t, 21> deviceOptions{};    // [1..20]
    std::array<std::int32_t, 11> optionTextLength{};  // [1..10]
    std::array<std::array<char, kZelgOptionTextLength>, 11> optionText{};  // [1..10]
    std::array<std::string, 11> optionTextWhole{};   // [1..10]: the same texts uncut (file names)
    std::int64_t hostWindow = 0;                     // handle of the host window of a screen

    // --- Initialisation flags --------------------------------------------------------
    std::int32_t packageInitialised = kZelgFalse;
    std::array<std::int32_t, 10> moduleInitFlags{};  // [1..9]: first-call flags of other parts

    // --- Driver interface -------------------------------------------------------------
    std::int32_t controlWord = 0;                     // count * 256 + code (64..74)
    std::array<std::int32_t, 24> controlArea{};       // controlData[1..23] (word 0 unused)
    std::int32_t driverStatus = 0;                    // 0 done, 1 store full, other: failure
    std::int32_t orderLength = 0;                     // 1 + number of data words
    std::array<std::int32_t, 120> orderBuffer{};      // [0] orderWord, [1..119] orderData

    std::int32_t& orderWord() { return orderBuffer[0]; }
    std::int32_t orderWord() const { return orderBuffer[0]; }
    std::int32_t& orderData(std::int32_t i) { return orderBuffer.at(static_cast<std::size_t>(i)); }
    std::int32_t orderData(std::int32_t i) const { return orderBuffer.at(static_cast<std::size_t>(i)); }
    float orderReal(std::int32_t i) const { return std::bit_cast<float>(orderData(i)); }
    void setOrderReal(std::int32_t i, float v) { orderData(i) = std::bit_cast<std::int32_t>(v); }
    // replyData[1..40]: the words of orderData from word 80 on.
    std::int32_t& replyData(std::int32_t i) { return orderData(kZelgReplyStart - 1 + i); }
    float replyReal(std::int32_t i) const { return std::bit_cast<float>(orderData(kZelgReplyStart - 1 + i)); }
    void setReplyReal(std::int32_t i, float v) { replyData(i) = std::bit_cast<std::int32_t>(v); }
    std::int32_t& controlData(std::int32_t i) { return controlArea.at(static_cast<std::size_t>(i)); }
    std::int32_t controlData(std::int32_t i) const { return controlArea.at(static_cast<std::size_t>(i)); }
    float controlReal(std::int32_t i) const { return std::bit_cast<float>(controlData(i)); }
    void setControlReal(std::int32_t i, float v) { controlData(i) = std::bit_cast<std::int32_t>(v); }

    // --- Devices ----------------------------------------------------------------------
    std::int32_t currentSlot = 0;                    // slot 1..62 of the current device, 0 none
    std::array<std::int32_t, 5> deviceSlot{};        // [1..4]: slot of each open entry, 0 free
    std::array<std::array<std::int32_t, 6>, 5> deviceRecord{};  // [1..4][1..5], see kDeviceKind..
    std::int32_t deviceTypeCount = 0;
    std::array<std::int32_t, 63> deviceType{};       // [1..62]: the device-type table
    std::int32_t currentType = 0;                    // type code of the current device, -1 none
    std::int32_t currentDevice = 0;                  // entry 1..4 of the current device, 0 none
    std::int32_t backgroundType = 0;                 // -1 none
    std::array<std::int32_t, 5> deviceOptionValue{};  // [1..4]: device window selected
    std::array<std::array<std::int32_t, 8>, 5> deviceColourMap{};   // [1..4][0..7]
    std::array<std::array<std::int32_t, 11>, 5> devicePatternSent{};  // [1..4][3..10]
    std::array<std::array<std::int32_t, 11>, 5> deviceHatchSent{};    // [1..4][3..10]

    // --- Picture segments and picture buffer ---------------------------------------------
    std::int32_t openSegment = 0;           // number of the open picture segment, 0 none
    std::int32_t segmentErrorReported = 0;  // 1 after the "no segment" warning
    std::int32_t segmentRetain = 0;
    std::int32_t segmentStoreRoot = 0;      // registered picture buffers, 0 none
    std::int32_t segmentStoreBlock = 0;
    std::int32_t segmentStoreIndex = 0;
    std::int32_t segmentStoreMode = 0;      // 0 none, 1 segments stored in the picture buffers
    std::int32_t bufferKind = 0;
    std::int32_t bufferAlsoDevice = kZelgFalse;
    std::int32_t bufferStoring = kZelgFalse;
    std::int32_t bufferToDevice = kZelgFalse;

    // --- Transformation, window and viewport ----------------------------------------------
    std::int32_t transformActive = kZelgFalse;  // false while transform is the identity
    ZelgMatrix transform{};
    std::int32_t transformDepth = 0;            // entries of the stack in use, 0..10
    std::int32_t transformMode = 0;             // composition mode 0 or 1
    std::int32_t clipEnabled = kZelgFalse;
    std::int32_t windowKind = 0;                // 0 none, 2 after WINDW, 3 after WINDW3
    std::array<float, 6> window{};              // xmin, xmax, ymin, ymax, zmin, zmax
    std::array<float, 6> windowSizeCentre{};    // x size, x centre, y size, y centre, z size, z centre
    std::int32_t viewportKind = 0;              // 0 until VPORT, then 2
    std::array<float, 6> viewportSizeCentre{};
    float pointTolerance = 0.0f;                // lengths at or below it count as zero
    ZelgMatrix workMatrix{};                    // the matrix a transformation routine composes
    std::array<ZelgTransformEntry, kZelgTransformStackSize + 1> transformStack{};  // [1..10]
    std::int32_t transformModeStack = 0;        // transformMode of the pushed entries, one bit each
    ZelgMatrix inverseTransform{};              // the inverse kept by INVPNT

    // --- Current point and pen -----------------------------------------------------------
    std::array<float, 4> point{};
    std::array<float, 3> userPoint{};
    std::array<float, 4> lastPoint{};
    std::array<float, 3> segStart{};
    std::array<float, 3> segEnd{};
    std::int32_t clipResult = 0;
    std::int32_t penCode = 0;
    std::int32_t pointKind = 0;
    std::int32_t pointAux = 0;
    std::int32_t penUpPending = kZelgFalse;
    std::int32_t lastPen = 0;
    std::int32_t pickId = 0;
    std::int32_t groupDepth = 0;

    // --- Attributes ----------------------------------------------------------------------
    std::array<float, 22> textAttr{};   // [1..21]; [1] the text control character's code
    std::int32_t lineWidth = 0;         // tenths, 0..255
    float charSize = 0.0f;              // marker size
    std::int32_t markerSymbol = 0;      // set when charSize changed since the last marker
    std::array<float, 6> lineAttr{};    // [1..5]
    std::array<float, 6> groupAttr{};   // [1..5]
    std::int32_t colourIndex = 0;

    // --- Text generator ----------------------------------------------------------------
    std::int32_t textChunkCount = 0;                // codes in textChunk, 0..80
    std::array<std::int32_t, 81> textChunk{};       // [1..80]: the codes of the current chunk
    std::int32_t textStatus = 0;                    // 1 full, 2 end, 3 return, 4 new line, 6 error
    std::array<float, 2> textLineOffset{};          // from the line start to the current position
    std::array<float, 2> textAdvance{};             // advance vector of the current chunk
    std::array<float, 2> textUpVector{};            // up vector of one line
    std::array<float, 2> textPenOffset{};           // pen inside the character being stroked

    // --- Areas ----------------------------------------------------------------------
    // Vertex tables A (collected without clipping, or mapped back) and B (clipper
    // output); they grow with the polygon, so no area is cut short.
    std::vector<float> areaX, areaY, areaZ;
    std::vector<float> clipX, clipY, clipZ;

    // --- Input ----------------------------------------------------------------------
    std::int32_t inputInitialised = kZelgFalse;
    std::array<std::int32_t, 2> pickList{0, -1};     // one tool and the terminator
    std::int32_t inputStatus = 0;                    // word after the integers of the last "H"
    std::int32_t lastPickDelivered = kZelgFalse;     // whether the last REQPCK delivered a pick

    // --- Plot files -----------------------------------------------------------------
    std::string plotTitle;  // the whole title text of PLTFIL for types 3 and 8

    // --- Error record --------------------------------------------------------------------
    ZelgErrorRecord errorRecord{};

    // Set while G1STOP runs, so that an error raised by a driver during the shutdown
    // does not start the shutdown again.
    bool stopInProgress = false;
};

namespace graphics {

// The package state.
ZelgPackageState& zelg_state();

// Puts the package back to its state before the first call (everything zero, not
// initialised). Driver entries bound to the slots are kept. For tests.
void reset_package();

}  // namespace graphics

// Prologue of every numbered application routine: true when the routine may do its
// work. Modes: negative no check; 0 an open picture segment is needed; 1 a current
// device is needed; 2 as 1 and an open segment is closed first; 3 a device is
// optional and an open segment is closed first; other positive modes as 2.
bool G1ENTR(std::int32_t routineNumber, std::int32_t mode);
// Returns the value when low <= value <= high; otherwise raises error 11 severity 3
// (which ends the program). The caller sets argumentNumber first.
std::int32_t G1CHKI(std::int32_t value, std::int32_t low, std::int32_t high);
// One-time initialisation of the package defaults (called by G1ENTR only).
void G1INIT();
// Shuts the package down: closes an open segment, releases every open device.
void G1STOP();
// Loads the device-type table and marks that no device is current.
void G1DTAB();
// Copies n words from source to target (nothing when n <= 0).
void G1CPYW(std::span<const std::int32_t> source, std::span<std::int32_t> target, std::int32_t n);
void G1CPYW(std::span<const float> source, std::span<float> target, std::int32_t n);
// Sets the matrix to the identity.
void G1IDNT(ZelgMatrix& matrix);
