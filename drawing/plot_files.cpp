// drawing/plot_files.cpp
//
// The plot file of the current plot device (naming, opening, closing), the border of
// the drawing frame and the maker's block.
#include "drawing/plot_files.hpp"

#include <algorithm>
#include <array>

#include "drawing/colours.hpp"
#include "drawing/displays.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "graphics/drivers/neutral/neutral_driver.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

// Keeps the record of the one plot file that may be open, and draws the frame border and the
// maker's block. KTOFIL finds the current device in a table, builds the file name, closes a file
// open under another name, renames an earlier file of the session and opens the new one as a unit
// or a stream. The record is filled only after a successful open, and closing goes by that record
// rather than by the current device. shut_down_at_stop is the short way out, without messages.
KoltraPlotFile& plot_file() {
    static KoltraPlotFile file;
    return file;
}

// Replaces the record only: an open file is not closed here, and the list of names written in this
// session is lost with it.
void reset_plot_file() { plot_file() = KoltraPlotFile{}; }

namespace {

// One row of the plot-device table.
struct PlotDevice {
    // Includes the dot, because it is joined directly to the name.
    std::string_view extension;
    // Status and form reach FOPENX only; the stream route does not read them.
    std::string_view status;  // open status of a unit file
    std::string_view form;    // record form of a unit file
    bool file = true;         // false: the Windows printer, no file
    bool unit = false;        // true: a unit file, false: a stream file
};

// The row of a device number; false when the device is not a plot device.
bool plot_device(std::int32_t device, PlotDevice& row) {
    const std::int32_t type = device % 100;
    // A device number is variant * 100 + type, and variants below 2 count as 2. Only type 35 looks
    // at the variant: 335 gives .CGM, 435 gives .CGMT as a unit file, and plain 35 gives .CGMC.
    const std::int32_t variant = std::max(device / 100, 2);
    switch (type) {
        case 13: row = {".PLO", "NEW", "UNFORMATTED", true, true}; return true;
        case 6: row = {".WINP", "NEW", "FORMATTED", false, false}; return true;
        case 9: row = {".HP74", "NEW", "FORMATTED", true, false}; return true;
        case 80: row = {".HP70", "NEW", "FORMATTED", true, false}; return true;
        case 87: row = {".LN03", "PRINT", "FORMATTED", true, false}; return true;
        case 90: row = {".PS", "NEW", "FORMATTED", true, false}; return true;
        case 93: row = {".HPG2", "PRINT", "FORMATTED", true, false}; return true;
        case 35:
            if (variant == 3) row = {".CGM", "NEW", "UNFORMATTED", true, false};
            else if (variant == 4) row = {".CGMT", "NEW", "FORMATTED", true, true};
            else row = {".CGMC", "NEW", "FORMATTED", true, false};
            return true;
        default: return false;
    }
}

// Returns a view into the field, not a copy, so it is valid only while the field is unchanged.
std::string_view text_of(std::span<const char> field) { return services::trim_trailing(services::view_of(field)); }

// Keeps a plot file that this session wrote before under the first free numbered name
// (prefix + name + "-n" + extension), so that the file opened again under its name
// does not replace it; false (after its message) when it cannot be kept.
bool keep_earlier_file(const std::string& file, std::string_view stem, std::string_view extension) {
    const KoltraPlotFile& f = plot_file();
    // Only a name that this session has written and that still exists is moved aside. A file left
    // by an earlier session passes here without being renamed.
    if (std::find(f.written.begin(), f.written.end(), file) == f.written.end() || !platform::file_exists(file))
        return true;
    std::string kept;
    // The first free number wins: for run.PS with run-1.PS already there, the file becomes
    // run-2.PS. If all numbers up to 9999 are taken, kept stays empty and the rename counts as
    // failed.
    for (std::int32_t n = 1; n < 10000 && kept.empty(); ++n) {
        std::string candidate = std::string(stem) + "-" + std::to_string(n) + std::string(extension);
        if (!platform::file_exists(candidate)) kept = std::move(candidate);
    }
    std::int32_t status = kept.empty() ? -1 : 0;
    if (status == 0) FRENAM(file, kept, status);
    if (status != 0) {
        message_line({"The plot file", file, "of this session cannot be kept under another name:"});
        MSGPUT("the drawing is not made, so that the file is not replaced.");
        MSGUSE(2);
        return false;
    }
    message_line({"The plot file", file, "of this session is kept as", kept + ";"});
    message_line({"the drawings from now on go to a new", file + "."});
    MSGUSE(1);
    return true;
}

}  // namespace

// Writes status only on failure (-4), so the caller must set it to 0 first; the message test
// further down relies on that too.
void close_plot_file(std::int32_t& status) {
    KoltraPlotFile& f = plot_file();
    const KoltraLibraryState& s = library_state();
    if (f.open_name.empty()) return;
    // Taken from the record, since the current device may have changed after the file was opened.
    const std::int32_t device = f.file_device;
    const std::int32_t type = device % 100;
    // The device is released while its file is still open, so that anything it writes on release
    // still has a file to go to.
    if (device_initialised(device)) {
        SELDEV(type);
        RLSDEV(type);
    }
    if (f.file_written) {
        if (f.unit_file) {
            std::int32_t iostat = 0;
            FCLOSE(f.file_handle, iostat);
            // Type 13 keeps a write status of its own, so an earlier failed write is reported even
            // when the close itself succeeds.
            const std::int32_t written = type == 13 ? graphics::neutral_write_status() : 0;
            if (iostat != 0 || written != 0) {
                MSGPUT("KolTra error: Cannot close plot file (FORTRAN/IO):");
                MSGPUT(f.open_name);
                MSGPUT("FORTRAN plot file unit = $$$$$");
                MSIINT(f.file_handle);
                MSGOPR(iostat != 0 ? iostat : written);
                MSGUSE(2);
                status = -4;
            }
        } else if (ZGCLOS(f.file_handle) != 0) {
            MSGPUT("KolTra error: Cannot close plot file (C/IO):");
            MSGPUT(f.open_name);
            MSGPUT("A write to the file or its close failed.");
            MSGUSE(2);
            status = -4;
        }
        if (status != -4) {
            message_line({"Closed plot file:", f.open_name});
            MSGUSE(0);
        }
    } else {
        MSGPUT("Plot flushed to printer");
        MSGUSE(0);
    }
    // Cleared after a failed close as well, so the same handle is not closed twice and a later
    // open can go ahead.
    f.open_name.clear();
    f.file_device = 0;
    set_device_initialised(device, false);
    // The release above may have selected the file's device; this selects the current one again if
    // it is another and is initialised.
    if (s.current_device != device && device_initialised(s.current_device)) SELDEV(s.current_device % 100);
}

// The view refers to a string literal in the table, so it outlives the local row; it is empty for
// a device that is not in the table.
std::string_view plot_file_extension(std::int32_t device) {
    PlotDevice row;
    return plot_device(device, row) ? row.extension : std::string_view();
}

void shut_down_at_stop() {
    // The graphics package stops first, while the plot file is still open. The close results after
    // it are dropped.
    G1STOP();
    KoltraPlotFile& f = plot_file();
    if (f.open_name.empty()) return;
    if (f.file_written) {
        if (f.unit_file) {
            std::int32_t iostat = 0;
            FCLOSE(f.file_handle, iostat);
        } else {
            (void)ZGCLOS(f.file_handle);
        }
    }
    f.open_name.clear();
    f.file_device = 0;
}

}  // namespace drawing

using namespace drawing;

// Status is 1 when the current device is no plot device, -1 for an illegal option, -2 or -3 when a
// unit or stream file cannot be opened or its forerunner kept, -4 when a close fails, else 0.
void KTOFIL(std::string_view option, std::int32_t& status) {
    KoltraLibraryState& s = library_state();
    PlotDevice row;
    if (!plot_device(s.current_device, row)) {
        status = 1;
        return;
    }
    status = 0;
    KoltraPlotFile& f = plot_file();
    // Only the first letter counts, in either case. An empty option becomes a blank and ends in
    // the illegal-option branch.
    const char letter = option.empty() ? ' ' : option[0];
    if (letter == 'O' || letter == 'o') {
        const std::string_view prefix = text_of(s.plot_file_prefix);
        const std::string_view name = text_of(s.plot_file_name);
        const std::string new_name = std::string(prefix) + std::string(name) + std::string(row.extension);
        // The same name is already open, so further drawings go on into that file.
        if (new_name == f.open_name) return;
        if (!f.open_name.empty()) {
            close_plot_file(status);
            // A failed close stops the open. The old record is gone by then, so a repeated call
            // can open the new file.
            if (status != 0) return;
        }
        // Must come before the open, which could otherwise replace the earlier drawing. The
        // printer has no file and skips it.
        if (row.file && !keep_earlier_file(new_name, std::string(prefix) + std::string(name), row.extension)) {
            status = row.unit ? -2 : -3;
            return;
        }
        std::int32_t handle = 0;
        if (row.file && row.unit) {
            std::int32_t iostat = 0;
            FOPENX(s.plot_file_unit, prefix, name, row.extension, row.status, row.form, iostat);
            if (iostat != 0) {
                MSGPUT("KolTra error: Cannot open plot file (FORTRAN/IO):");
                MSGPUT(new_name);
                MSGOPR(iostat);
                MSGUSE(2);
                status = -2;
                return;
            }
            handle = s.plot_file_unit;
        } else if (row.file) {
            handle = PLTFIL(s.current_device % 100, new_name);
            if (handle < 0) {
                MSGPUT("KolTra error: Cannot open plot file (C/IO): ");
                MSGPUT(new_name);
                MSGPUT("Error from ZELG:NITTTY = $$$$$$$");
                MSIINT(handle);
                MSGUSE(2);
                status = -3;
                return;
            }
        }
        // The record is set only now, so a failed open leaves no name behind. The printer gets a
        // name too, with handle 0, so that it can be closed later like a file.
        f.open_name = new_name;
        if (row.file && std::find(f.written.begin(), f.written.end(), new_name) == f.written.end())
            f.written.push_back(new_name);
        f.file_device = s.current_device;
        f.file_written = row.file;
        f.unit_file = row.unit;
        f.file_handle = handle;
        if (row.file) {
            message_line({"Opened plot file:", new_name});
        } else {
            MSGPUT("Online printer connected");
        }
        MSGUSE(0);
    } else if (letter == 'C' || letter == 'c') {
        close_plot_file(status);
    } else {
        message_line({"KTOFIL called with illegal OPTION:", option});
        MSGUSE(2);
        status = -1;
    }
}

void KTDFRM() {
    if (KTWCHK("Drawing", false, true, "KTDFRM")) return;
    KTWSCO(0, colours().table.foreground);
    const std::array<float, 6>& w = display_table().active_window;
    // The border lies halfway through the window's depth: limits -1 and 3 give z = 1. The fifth
    // point repeats the first to close the rectangle.
    const float z = (w[4] + w[5]) / 2.0f;
    PNTC3(w[0], w[2], z, 0);
    PNTC3(w[1], w[2], z, 1);
    PNTC3(w[1], w[3], z, 1);
    PNTC3(w[0], w[3], z, 1);
    PNTC3(w[0], w[2], z, 1);
}

void KTDZRV(std::string_view position, float x, float y, std::string_view mode, float size, float& x0, float& x1,
            float& y0, float& y1, std::int32_t& status) {
    status = -1;
    if (KTWCHK("Drawing DIS", false, true, "KTDZRV")) return;
    // Yields the block's limits in x0 to y1, which the caller also gets back.
    ZRVSIZ(position, x, y, mode, size, x0, x1, y0, y1);
    // The open picture is closed around KTMKBL and picture 1 is opened again at the end, so that
    // later drawing has a picture to go into.
    CLSPIC();
    const KoltraLibraryState& s = library_state();
    const KoltraColourTable& t = colours().table;
    if (s.colour_drawing) {
        // A table of 256 colours has no room for the block's own two colours.
        const std::int32_t first = t.extra_indices[0] >= 0 ? t.extra_indices[0] : t.foreground;
        // A negative index means that the colour table has no entry for this colour, and the
        // foreground takes its place.
        const std::int32_t second = t.extra_indices[1] >= 0 ? t.extra_indices[1] : t.foreground;
        KTMKBL(x0, x1, y0, y1, first, second, s.plot_device_flag ? t.background : t.foreground);
    } else {
        // Without colour both block colours are the foreground, and the last argument is the
        // background on screen as well as on a plot device.
        KTMKBL(x0, x1, y0, y1, t.foreground, t.foreground, t.background);
    }
    OPNPIC(1);
}
