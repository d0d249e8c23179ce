// storage/settings/default_settings.cpp
//
// The default settings table and HXINCD, which creates its settings in a new model
// database. The devices come from the drawing library through the graphics device
// crossing; the dump unit is the standard punch unit.
#include "storage/settings/default_settings.hpp"

#include <array>
#include <string>
#include <vector>

#include "services/utility/numeric_utilities.hpp"
#include "storage/settings/graphics_devices.hpp"
#include "storage/settings/settings_access.hpp"

namespace storage {
namespace {

using K = DefaultKind;
using S = DefaultSource;

// key, kind, integer value, real/double value, text, option, source, goes on.
constexpr DefaultSetting kDefaults[] = {
    {"COMPANY NAME", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"DISP COLOUR", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"DISP DESTINA", K::Integer, 1, 0.0, "", "RESET", S::Fixed, false},
    {"DISP WI LEFT", K::Integer, 60, 0.0, "", "", S::Fixed, false},
    {"DISP WI RIGH", K::Integer, 120, 0.0, "", "", S::Fixed, false},
    {"DISP WI BOTT", K::Integer, 40, 0.0, "", "", S::Fixed, false},
    {"DISP WI TOP", K::Integer, 100, 0.0, "", "", S::Fixed, false},
    {"DISP DEVICE", K::Integer, 0, 0.0, "", "", S::DisplayDevice, false},
    {"DISPLAY ACTION", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"DISPLAY GRAPHNAM", K::Text, 0, 0.0, "GRAPH COMMON", "", S::Fixed, false},
    {"DISPLAY ORIGIN", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"DRAW EYE X", K::Real, 0, 0.6, "", "", S::Fixed, false},
    {"DRAW EYE Y", K::Real, 0, -1.0, "", "", S::Fixed, false},
    {"DRAW EYE Z", K::Real, 0, 0.5, "", "", S::Fixed, false},
    {"DRAW CHARACT", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"DRAW FONT", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"DRAW FONT SZ", K::Integer, 2, 0.0, "", "", S::Fixed, false},
    {"DRAW FONT MM", K::Real, 0, 2.0, "", "", S::Fixed, false},
    {"DRAW FONT FA", K::Real, 0, 1.0, "", "", S::Fixed, false},
    {"DRAW FRAME", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"DRAW GRID", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"FIL DBS UNIT", K::Integer, 0, 0.0, "", "", S::DatabaseUnit, false},
    {"FIL DMP UNIT", K::Integer, 0, 0.0, "", "", S::DumpUnit, false},
    {"FIL JNL EXT", K::Text, 0, 0.0, ".jnl", "", S::Fixed, false},
    {"FIL JNL UNIT", K::Integer, 9, 0.0, "", "", S::Fixed, false},
    {"FIL PLO PRFX", K::Text, 0, 0.0, "", "", S::FilePrefix, false},
    {"FIL PLO NAME", K::Text, 0, 0.0, "", "", S::FileName, false},
    {"FIL PRT PRFX", K::Text, 0, 0.0, "", "", S::FilePrefix, false},
    {"FIL PRT NAME", K::Text, 0, 0.0, "", "", S::FileName, false},
    {"FIL PRT STAT", K::Integer, 0, 0.0, "", "RESET", S::Fixed, false},
    {"FIL PRT UNIT", K::Integer, 4, 0.0, "", "", S::Fixed, false},
    {"FIL PRT EXT", K::Text, 0, 0.0, ".lis", "", S::Fixed, false},
    {"FIL RIF PRFX", K::Text, 0, 0.0, "", "", S::FilePrefix, false},
    {"FIL RIF NAME", K::Text, 0, 0.0, "R1", "", S::Fixed, false},
    {"FIL RIF EXT", K::Text, 0, 0.0, ".bxn", "", S::Fixed, false},
    {"FIL THD FRST", K::Integer, 0, 0.0, "", "", S::Fixed, true},
    {"FIL THD PRFX", K::Text, 0, 0.0, "", "", S::FilePrefix, false},
    {"FIL THD NAME", K::Text, 0, 0.0, "", "", S::FileName, false},
    {"FIL THD EXT1", K::Text, 0, 0.0, "BXN Direct Access", "", S::Fixed, false},
    {"FIL THD EXT2", K::Text, 0, 0.0, "XML Formatted", "", S::Fixed, false},
    {"GRA BAR 3D-O", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA BAR ABSC", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA BAR ANNO", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA BAR FILL", K::Integer, -1, 0.0, "", "", S::Fixed, false},
    {"GRA BAR WIDT", K::Double, 0, 0.8, "", "", S::Fixed, false},
    {"GRA BAR WIDT", K::Real, 0, 0.8, "", "", S::Fixed, false},
    {"GRA HIS COLU", K::Integer, 20, 0.0, "", "", S::Fixed, false},
    {"GRA HIS FILL", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"GRA LIN L-TY", K::IntegerArray, -1, 0.0, "", "", S::Fixed, false},
    {"GRA LIN MARK", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA LIN M-SI", K::Double, 0, 2.0, "", "", S::Fixed, false},
    {"GRA LIN M-SI", K::Real, 0, 2.0, "", "", S::Fixed, false},
    {"GRA LIN M-TY", K::IntegerArray, -1, 0.0, "", "", S::Fixed, false},
    {"GRA PIE FILL", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"GRA PIE EXPL", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA PIE SEGM", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"GRA PIE LAB VIS", K::Integer, 2, 0.0, "", "", S::Fixed, false},
    {"GRA PIE LAB ORI", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA PIE LAB VAL", K::Integer, 2, 0.0, "", "", S::Fixed, false},
    {"GRA PIE LAB POS", K::Integer, 2, 0.0, "", "", S::Fixed, false},
    {"GRA X DEC-FO", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"GRA X FIX/FR", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"GRA X LOGLIN", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA X MIN", K::Double, 0, 0.0, "", "", S::Fixed, false},
    {"GRA X MIN", K::Real, 0, 0.0, "", "", S::Fixed, false},
    {"GRA X MAX", K::Double, 0, 1.0, "", "", S::Fixed, false},
    {"GRA X MAX", K::Real, 0, 1.0, "", "", S::Fixed, false},
    {"GRA X TITLE", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA X TITLE", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Y DEC-FO", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Y FIX/FR", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Y LOGLIN", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA Y MIN", K::Double, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Y MIN", K::Real, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Y MAX", K::Double, 0, 1.0, "", "", S::Fixed, false},
    {"GRA Y MAX", K::Real, 0, 1.0, "", "", S::Fixed, false},
    {"GRA Y TITLE", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA Y TITLE", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Z DEC-FO", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Z FIX/FR", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Z LOGLIN", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA Z MIN", K::Double, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Z MIN", K::Real, 0, 0.0, "", "", S::Fixed, false},
    {"GRA Z MAX", K::Double, 0, 1.0, "", "", S::Fixed, false},
    {"GRA Z MAX", K::Real, 0, 1.0, "", "", S::Fixed, false},
    {"GRA Z TITLE", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"GRA Z TITLE", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"PLOT COLOUR", K::Integer, 0, 0.0, "", "KEEP", S::Fixed, false},
    {"PLOT DEVICE", K::Integer, 0, 0.0, "", "", S::PlotDevice, false},
    {"PLOT PAGE-SI", K::Integer, 4, 0.0, "", "", S::Fixed, false},
    {"PLOT ORIENT", K::Integer, 2, 0.0, "", "", S::Fixed, false},
    {"PRINT DEC-FO", K::Integer, 1, 0.0, "", "", S::Fixed, false},
    {"PRINT DESTIN", K::Integer, 1, 0.0, "", "RESET", S::Fixed, false},
    {"PRINT ORIENT", K::Integer, 2, 0.0, "", "", S::Fixed, false},
    {"PRINT SCR-HE", K::Integer, 24, 0.0, "", "RESET", S::ScreenHeight, false},
    {"PRINT PAG-HE", K::Integer, 60, 0.0, "", "RESET", S::Fixed, false},
    {"PROGRAM NAME", K::Text, 0, 0.0, "", "", S::ProgramName, false},
    {"SYSTEM NAME", K::Text, 0, 0.0, "BREXO", "", S::Fixed, false},
    {"VERSION DATE", K::Text, 0, 0.0, "", "", S::VersionDate, false},
    {"VERSION ID", K::Text, 0, 0.0, "", "", S::VersionId, false},
    {"TITLE PROG 1", K::Text, 0, 0.0, "", "RESET", S::Fixed, false},
    {"TITLE PROG 2", K::Text, 0, 0.0, "", "RESET", S::Fixed, false},
    {"TITLE PROG 3", K::Text, 0, 0.0, "", "RESET", S::Fixed, false},
    {"TITLE PROG 4", K::Text, 0, 0.0, "", "RESET", S::Fixed, false},
    {"TITLE USER 1", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"TITLE USER 2", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"TITLE USER 3", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"TITLE USER 4", K::Text, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET CMPNAM", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET DISPLAY", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET DRAWING", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET GRA BAR", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET GRA HIS", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET GRA LIN", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET GRA PIE", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET GRA X", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET GRA Y", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET GRA Z", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET GRAPH", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET PLOT", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET PRINT", K::Integer, 0, 0.0, "", "", S::Fixed, false},
    {"VLD SET TITLE", K::Integer, 0, 0.0, "", "", S::Fixed, false},
};

// The standard punch unit of the machine constants (integer constant number 3),
// which the kernel dump of a model uses.
constexpr std::int32_t kStandardPunchUnit = 7;
// The device number first tried for the display device.
constexpr std::int32_t kPreferredDisplayDevice = 72;

// The device number that the drawing library answers for a request with number 0.
std::int32_t default_device(std::string_view request) {
    // The request is made for a single device, so names and numbers have one slot each and the
    // maximum count is 1. The name slot starts as 20 blanks, the width that the device service
    // works with.
    std::vector<std::string> names(1, std::string(kDeviceNameLength, ' '));
    // Number 0 goes in with the request and is also what comes back if the service leaves the slot
    // alone. With no service bound, the answer is the name "UNKNOWN" and status -2 while numbers
    // is untouched, so the result is 0.
    std::array<std::int32_t, 1> numbers{0};
    std::int32_t count = 0, status = 0;
    graphics_devices(request, names, numbers, 1, count, status);
    // Status, count and name are dropped here. A caller sees a failed request just as whatever
    // number the slot holds, and 0 in the unbound case.
    return numbers[0];
}

// Picks the display device in two steps: it asks for the name of the preferred number 72 and keeps
// 72 if the request is answered without an error, else it takes the library's own default display.
// Unbound, the name request gives -3 and the default request leaves 0, so the setting becomes 0.
std::int32_t display_device() {
    std::vector<std::string> names(1, std::string(kDeviceNameLength, ' '));
    // For a "DEVICE-NAME" request the number is the input: it says which device is being asked
    // about.
    std::array<std::int32_t, 1> numbers{kPreferredDisplayDevice};
    std::int32_t count = 0, status = 0;
    graphics_devices("DEVICE-NAME", names, numbers, 1, count, status);
    // Any status from 0 upwards counts as a known device, and the constant is returned rather than
    // numbers[0], so a number changed by the service has no effect here.
    if (status >= 0) return kPreferredDisplayDevice;
    return default_device("DISPLAY-DEFAULT");
}

}  // namespace

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it and its string views. Row order is the order in which HXINCD works, and so decides which
// settings exist already when a row fails.
std::span<const DefaultSetting> default_settings() { return kDefaults; }

}  // namespace storage

// Walks the table once. For each row the first switch settles the initial value from the row, an
// argument or a device request, and the second hands it to the create routine of the row's kind.
// The text arguments are views that are read during the call, so they need to stay valid just
// until it returns. The names K, S and the constants come from the unnamed namespace above through
// the using directive.
void HXINCD(std::string_view file_prefix, std::string_view file_name, std::string_view program_name,
            std::string_view version_id, std::string_view version_date, std::string_view /*unused*/,
            std::int32_t database_unit, std::int32_t& status) {
    using namespace storage;
    // Status is an output; whatever the caller had in it is cleared before the first row.
    status = 0;
    for (const DefaultSetting& d : default_settings()) {
        // The rows are constant, so the value and text that a source may replace are taken into
        // locals. A source that sets the integer leaves the text as in the row, and the other way
        // round; the row's kind must therefore match what its source supplies.
        std::int32_t ivalue = d.ivalue;
        std::string_view text = d.text;
        switch (d.source) {
            case S::Fixed: break;
            // The row's own 0 is a placeholder and is replaced by the unit the caller passed.
            case S::DatabaseUnit: ivalue = database_unit; break;
            case S::DumpUnit: ivalue = kStandardPunchUnit; break;
            // Four rows share this prefix: those for PLO, PRT, RIF and THD. A new row with this
            // source gets the same text without any change here.
            case S::FilePrefix: text = file_prefix; break;
            // Used by the PLO, PRT and THD name rows. The RIF name row is Fixed and keeps "R1"
            // whatever file name is passed.
            case S::FileName: text = file_name; break;
            case S::ProgramName: text = program_name; break;
            case S::VersionId: text = version_id; break;
            case S::VersionDate: text = version_date; break;
            // The height starts at 0 so that an unanswered request can be told from a real one.
            // For example, a height of 50 is stored as 50, while 0 falls back to the row's 24.
            case S::ScreenHeight: {
                std::int32_t height = 0;
                CLRINT(height);
                ivalue = height == 0 ? d.ivalue : height;
                break;
            }
            case S::DisplayDevice:
            case S::PlotDevice:
                // The drawing library is asked for a device just when the setting is missing, so
                // an existing device setting costs no request. The continue belongs to the for
                // loop, not to the switch: it skips the creation and the status test for this row.
                // The code "IC" fits because both device rows are of kind Integer; a device row of
                // another kind would need its own table code.
                if (HXEXIS("IC", d.key)) continue;
                // Both sources share this branch and differ in the question asked. The plot device
                // has no preferred number to try first and goes straight to the library's
                // hard-copy default, which is 0 when no service is bound.
                ivalue = d.source == S::DisplayDevice ? display_device() : default_device("HARDCOPY-DEFAULT");
                break;
        }
        // Kind selects the settings table as well as the type, so one key may appear in several
        // rows. "GRA X TITLE" is created once as an integer and once as a text, and these are two
        // separate settings. Fields of the row that its kind does not use are ignored.
        switch (d.kind) {
            case K::Integer: HXCRIC(d.key, ivalue, d.option, status); break;
            // The table holds real and double defaults in the same double field. A value such as
            // 0.6 is rounded to the nearest float here, so the Real and Double settings of "GRA
            // BAR WIDT", both 0.8 in the table, are not bit for bit the same number.
            case K::Real: HXCRRC(d.key, static_cast<float>(d.dvalue), d.option, status); break;
            case K::Double: HXCRDC(d.key, d.dvalue, d.option, status); break;
            case K::Text: HXCRTC(d.key, text, d.option, status); break;
            // An array default has no list in the row: its one integer is repeated over all
            // kDefaultArrayLength entries. "GRA LIN L-TY" with -1 becomes 20 entries of -1, stored
            // from position 1. Arrays have neither a default field nor a reset flag, so the row's
            // option is not passed on.
            case K::IntegerArray: {
                std::array<std::int32_t, kDefaultArrayLength> values;
                values.fill(ivalue);
                HXPUIA(d.key, kDefaultArrayLength, values, 1, status);
                break;
            }
        }
        // A failing row ends the run and its status goes back to the caller; settings created by
        // earlier rows stay. The one row marked to go on is "FIL THD FRST", whose failure is
        // forgotten because the next create call starts by clearing the status.
        if (status != 0 && !d.goes_on_after_failure) return;
    }
    // A tolerated failure must not reach the caller, so the status is cleared even if such a row
    // were the last one in the table.
    status = 0;
}
