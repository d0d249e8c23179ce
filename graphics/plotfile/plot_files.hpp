// graphics/plotfile/plot_files.hpp
//
// Plot-file and memory services of the graphics package, shared by the kernel (the
// plot-file naming of PLTFIL), by the byte-stream drivers (PostScript, HP-GL/2, CGM,
// SVG, pen plotter) and by the segment storage: open, write, read and close a plot
// file; the date and time texts of plot-file headers; a pause for plotter replies;
// and word-addressed access to arrays.
//
// Calling convention of the package: characters travel one per 32-bit word (the
// character in the low byte), which is how the drivers build their output.
//
// The output-file table. Every handle that ZGOPEN hands out has an entry that
// latches the first failed or short write: ZGWRIT keeps going after a failure (the
// drivers do not look at its result), and ZGCLOS answers a failure when any write on
// the handle failed or the close itself failed, so a full disk never yields a
// truncated plot that is reported as written.
//
// Memory: no machine address is ever put into a 32-bit word. ZGADDR registers the
// caller's word array in a small registry and answers a non-zero 32-bit handle (the
// same handle again for the same array); ZGMOVW moves words between such an array and
// the caller with bounds checks (an access outside the array is a programming error
// and stops the program). ZGALOC and ZGFREE allocate and free word blocks in the
// same registry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

// Opens (creates or truncates) the file named by the low bytes of the first length
// words for reading and writing, binary, permission 0644. The whole name is used.
// Returns the handle, -1 when the file cannot be opened.
std::int32_t ZGOPEN(std::span<const std::int32_t> name, std::int32_t length);
// Writes the low byte of each of the first count words (in pieces of at most 80
// bytes); handle 0 is standard output. Returns count (0 when count <= 0). A failed
// or short write is latched in the handle's entry.
std::int32_t ZGWRIT(std::int32_t handle, std::span<const std::int32_t> chars, std::int32_t count);
// Reads one line (a plotter reply) of at most maximum characters into chars, one per
// word; the newline is not stored, characters beyond the maximum are consumed and
// dropped. Handle 1 is standard input. Returns the number of characters stored.
std::int32_t ZGREAD(std::int32_t handle, std::span<std::int32_t> chars, std::int32_t maximum);
// Closes the handle: 0, or -1 when the close failed or any write on it had failed.
std::int32_t ZGCLOS(std::int32_t handle);
// Date and time texts from the platform clock, one character per word: kind 3 the
// date "Www Mmm dd yyyy" (15), 4 the time "hh:mm:ss" (8), 5 the 24-character
// "Www Mmm dd hh:mm:ss yyyy"; other kinds nothing (length 0).
void ZGDATE(std::int32_t kind, std::span<std::int32_t> chars, std::int32_t& length);
// Pauses: 1..10000 milliseconds as given, 0 one second, anything else ten seconds.
void ZGSLEP(std::int32_t milliseconds);
// Registers the caller's word array and returns its handle (non-zero; the same for
// the same array).
std::int32_t ZGADDR(std::span<std::int32_t> words);
// Allocates a block of at least bytes bytes (whole words, zeroed); handle 0 when
// none can be had.
void ZGALOC(std::int32_t bytes, std::int32_t& handle);
// Frees a block of ZGALOC (a handle of ZGADDR is only forgotten).
void ZGFREE(std::int32_t handle);
// Moves count words between word index (from 1) of the array of handle and the
// caller's array: direction non-zero stores into the array, 0 fetches from it.
void ZGMOVW(std::int32_t handle, std::int32_t index, std::span<std::int32_t> caller, std::int32_t count,
            std::int32_t direction);

namespace graphics {

// The 24-character clock text of ZGDATE kind 5, "Www Mmm dd hh:mm:ss yyyy".
std::string clock_text();

// The low-level write and pause that the services use, replaceable for tests.
using PlotWriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
using PlotSleepCall = void (*)(std::int32_t milliseconds);
PlotWriteCall set_plot_write_call(PlotWriteCall call);
PlotSleepCall set_plot_sleep_call(PlotSleepCall call);

// Whether a write on the handle has failed since it was opened (false for unknown
// handles).
bool plot_write_failed(std::int32_t handle);

// The byte position at which the next write on the handle lands, when what is written
// there may be changed in place later: a regular file that was not opened for
// appending. -1 for a pipe, a terminal, a device or a handle that is not open.
std::int64_t plot_file_position(std::int32_t handle);
// Writes the bytes at the byte position of the handle's file, leaving the position of
// the next write where it was. A failed or short write is latched in the handle's
// entry, as ZGWRIT's are. False when it failed.
bool plot_file_overwrite(std::int32_t handle, std::int64_t position, std::string_view bytes);

// Forgets every registered array and allocated block (the plot files stay open).
// For tests.
void reset_word_registry();

}  // namespace graphics
