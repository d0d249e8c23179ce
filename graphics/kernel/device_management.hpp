// graphics/kernel/device_management.hpp
//
// Device management of the graphics package: the numbered routines with which an
// application opens, selects, clears and releases graphics devices, hands them
// initialisation options and asks them about themselves, and the small services that
// drivers call back while they initialise (options, header texts, host window).
//
// A device number is a device-type code plus 100 times a variant (0..9999); the type
// must be one of the 62 codes of ZelgDeviceTypeTable. At most four devices are open
// at a time, no two of the same type. The current device is the triple currentDevice
// (entry 1..4), currentSlot (driver slot) and currentType (type code), kept together.
//
// Errors go through G1ERRS: an argument out of range is error 11 severity 3, an
// unknown, doubly opened or unopened device and a full device table are error 13
// severity 3; both end the program.
//
// Plot files: PLTFIL opens the plot file of a plot device before NITDEV through the
// plot-file services (graphics/plotfile/plot_files.hpp). The whole name without
// trailing blanks is used, never cut at a blank or at a length: a name built from a
// prefix that is a folder path with blanks must not create or truncate another file.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Opens and initialises a device; it becomes the current device (routine 1).
void NITDEV(std::int32_t number);
// Clears and releases an open device (routine 2).
void RLSDEV(std::int32_t number);
// Makes an open device the current device (routine 3).
void SELDEV(std::int32_t number);
// Clears an open device with a clear mode 0..255; the current device is kept (routine 4).
void CLRDEV(std::int32_t number, std::int32_t mode);
// Driver inquiry (routine 5): result 1 a driver is present for the type, -1 the type
// has only the stub, -2 the code is not in the device-type table.
void INQDRV(std::int32_t type, std::int32_t& result);
// initOptions[1..count] from the values, the rest of [1..10] zero (routine 14).
void NITOPT(std::span<const std::int32_t> values, std::int32_t count);
// Brings the current device up to date (routine 15).
void UPDAT(std::int32_t mode);
// Resets the package: the next prologue runs the initialisation again (routine 17).
void ZELG();
// Stores device options (routine 19): a count -k stores the first value as option k
// only, a positive count options 1..count; texts are kept without trailing blanks,
// cut to 40 characters.
void DEVOPT(std::span<const std::int32_t> values1, std::int32_t count1, std::span<const std::int32_t> values2,
            std::int32_t count2, std::span<const std::string> texts, std::int32_t count3);
// Selects a device window on the current device (routine 403).
void DEVVAL(std::int32_t window);
// Asks the current device for its description: n integers and m reals (routine 300).
void DEVESC(std::span<std::int32_t> ivalues, std::int32_t n, std::span<float> rvalues, std::int32_t m);

// Driver services (no prologue, no argument checks).
// Copies the option block: initOptions[1..min(count1, 20)], deviceOptions[1..min(count2,
// 20)], and for i = 1..min(count3, 10) the option text's length and characters.
void G1DOPT(std::span<std::int32_t> values1, std::int32_t count1, std::span<std::int32_t> values2,
            std::int32_t count2, std::span<std::int32_t> lengths, std::span<std::string> texts,
            std::int32_t count3);
namespace graphics {
// Option text k (1..10) as DEVOPT was given it, without trailing blanks and not cut
// to 40 characters (a file name must be used whole); empty when absent.
std::string option_text_whole(std::int32_t k);
}  // namespace graphics
// Header text of a plot file: kind 1 the creator text "BREXO(ZELG-F)"; from the
// platform clock kind 3 the date "Www Mmm dd yyyy", kind 4 the time "hh:mm:ss", kind 5
// the 24-character "Www Mmm dd hh:mm:ss yyyy"; other kinds "?" with length 1.
void G1HTXT(std::int32_t kind, std::span<char> text, std::int32_t& length);
// Plot-file naming (routine 0). For device types 3 and 8 the name is kept as the
// picture title (optionText[1], cut to 40; the whole text in plotTitle, which the
// command-store file takes as its file name) and the result is 99. For any other
// type the file of that whole name (trailing blanks removed) is created or
// truncated and opened; the result is its handle, negative when it cannot be opened.
std::int32_t PLTFIL(std::int32_t type, std::string_view name);
// Stores and returns the host window.
void G1SHWN(std::int64_t window);
void G1HWND(std::int64_t& window);
// Length of the first declaredLength characters without trailing blanks.
std::int32_t G1LENT(std::string_view text, std::int32_t declaredLength);

// Device selection: -1 no current device; otherwise the open entry of the type
// number mod 100 becomes current (the checked number is written back).
void G1SELD(std::int32_t& number);
// Clear request to the current device: the page-end order with the mode, and the
// deletion of the segments the device kind keeps.
void G1CLRD(std::int32_t mode);
