// drawing/plot_files.hpp
//
// Plot files and the drawing frame. A drawing on a plot device (printer, pen
// plotters, neutral plot file, CGM, PostScript, HP-GL/2) goes to a plot file named by
// the plot-file prefix, the plot-file name and the device's extension. KTOFIL opens it
// when a drawing begins and closes it when the device is released or another file is
// needed; one file is open at a time and stays open across drawings of the same name,
// so several drawings go into one file. The drawing frame of the reserved display is
// a border round the page (KTDFRM) and, when the frame keywords ask for it, the
// maker's block (KTDZRV).
//
// Files: the neutral plot file (".PLO") and the CGM clear text (".CGMT") are unit
// files, opened "NEW" on the library's plot-file unit through the file opener, which
// keeps an existing file as ".bak"; the others are stream files of the graphics
// package (PLTFIL), created or truncated. The open name is kept whole, never cut to a
// field, so a long prefix does not make every drawing reopen the file. A plot file
// that this session wrote and closed, chosen again, is kept first under the first free
// name "<name>-<n><extension>" (n = 1, 2, ...), which a message says; the new file
// takes the name chosen. When it cannot be kept the new file is not opened.
//
// Failures: an open that fails is status -2 (unit file) or -3 (stream file) with its
// message; a close whose unit close fails, whose stream close reports a latched write
// error, or whose neutral stream could not write a record is status -4 with its
// message. The device is released before its file is closed, so a failed close still
// leaves no file open and the device not initialised.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drawing {

// The open plot file (one at a time, program-wide).
struct KoltraPlotFile {
    std::string open_name;         // full name of the open file; empty when none is open
    std::int32_t file_device = 0;  // device number the open file belongs to
    bool file_written = false;     // a file exists (false for the Windows printer)
    bool unit_file = false;        // true: on the plot-file unit; false: a package stream
    std::int32_t file_handle = 0;  // what the drivers write to: the unit or the stream handle
    std::vector<std::string> written;  // the full names of the files opened so far
};

KoltraPlotFile& plot_file();
void reset_plot_file();

// Closes the open plot file: the device that owns it is released (its driver ends
// the file), the file closed and the device marked not initialised; the current
// device stays current. Status 0, or -4 when the close failed (after its message).
void close_plot_file(std::int32_t& status);

// The extension of a plot device's file (".PS", ".HPG2", ...); empty for a device
// that is not a plot device.
std::string_view plot_file_extension(std::int32_t device);

// The shut-down of the drawing library at a program stop (part of the program's stop
// wind-up): the graphics package ends every open device's page and releases its
// driver (so a plot driver writes its trailer), and the open plot file is closed. Run
// again, it finds nothing left to do.
void shut_down_at_stop();

}  // namespace drawing

// Opens ("O...") or closes ("C...") the plot file of the current device. Status 1 the
// current device is not a plot device (nothing done); 0 done; -1 illegal option; -2 a
// unit file cannot be opened; -3 a stream file cannot be opened; -4 a close failed.
void KTOFIL(std::string_view option, std::int32_t& status);
// Draws the border of the active window of the display being drawn.
void KTDFRM();
// Draws the maker's block with the corner (or centre) named by the position at
// (x, y), its height ("H") or width ("W") given by size; returns its box. Status
// stays -1 (callers use the box).
void KTDZRV(std::string_view position, float x, float y, std::string_view mode, float size, float& x0, float& x1,
            float& y0, float& y1, std::int32_t& status);
