// storage/setcmd/set_display.cpp
//
// The display, drawing and plot sub-handlers of the SET command. The display and
// plot dialogs list the devices of the drawing library; choosing one also makes it
// the drawing library's current screen or plot device.
#include <array>
#include <string>
#include <vector>

#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/setcmd/set_command.hpp"
#include "storage/setcmd/set_handlers.hpp"
#include "storage/settings/dialog_fields.hpp"
#include "storage/settings/graphics_devices.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

using namespace storage;
using namespace storage::setcmd;

namespace {

// Sizes the buffers handed to the drawing library and so caps the list. For displays the cap of 50
// includes the WINDOWS entry that may be added after the library's own.
constexpr std::int32_t kMaxScreenDevices = 50;
constexpr std::int32_t kMaxPlotDevices = 10;

// A device list as the drawing library gives it.
struct DeviceList {
    // names[i] belongs to numbers[i]. Both vectors keep the full requested size, so only the first
    // count entries are devices and the rest are blank or zero filler.
    std::vector<std::string> names;
    std::vector<std::int32_t> numbers;
    std::int32_t count = 0;
    // A negative value means that the list could not be had; callers test it before they use the
    // entries.
    std::int32_t status = 0;
};

// The buffers are sized before the call because the library writes into them, with blank names of
// fixed width. A failure is not handled here but travels back in status.
DeviceList device_list(std::string_view request, std::int32_t max_count) {
    DeviceList list;
    list.names.assign(static_cast<std::size_t>(max_count), std::string(kDeviceNameLength, ' '));
    list.numbers.assign(static_cast<std::size_t>(max_count), 0);
    graphics_devices(request, list.names, list.numbers, max_count, list.count, list.status);
    // Later code indexes the vectors and takes spans with this count, so it must stay within 0 and
    // the buffer size whatever the library reports.
    list.count = std::clamp<std::int32_t>(list.count, 0, max_count);
    return list;
}

// The screen device of the window interface. Where no window layer runs (line mode)
// the drawing library does not offer it; the display list still names it, so that a
// journal of a window session sets it in line mode too, where its displays are drawn
// on DUMMY with the library's message.
constexpr std::string_view kScreenName = "WINDOWS";
// Also the number under which the choice is stored, so device_name must be able to turn it back
// into the name.
constexpr std::int32_t kScreenNumber = 72;

// The display devices: those the library offers, and the screen device after them
// when it is not among them.
DeviceList display_devices() {
    DeviceList list = device_list("DISPLAY-LIST", kMaxScreenDevices);
    if (list.status < 0) return list;
    const auto offered = static_cast<std::size_t>(list.count);
    // When the library already offers the screen device its own entry is kept, so the list does
    // not name it twice.
    for (std::size_t i = 0; i < offered; ++i)
        if (list.numbers[i] == kScreenNumber) return list;
    // With all 50 slots taken there is no room for another entry, and the list goes back as the
    // library gave it.
    if (offered >= list.names.size()) return list;
    // The new entry goes straight after the offered ones: with 3 devices offered it lands at index
    // 3 and count becomes 4. The name is padded to the width of the other entries.
    list.names[offered] = std::string(kScreenName);
    list.names[offered].resize(kDeviceNameLength, ' ');
    list.numbers[offered] = kScreenNumber;
    ++list.count;
    return list;
}

// The name of the device with that number ("UNKNOWN" when there is none).
std::string device_name(std::int32_t number) {
    // The library call works on arrays, so a single device is asked for with arrays of one
    // element: the number goes in and the name comes back in names[0].
    std::vector<std::string> names(1, std::string(kDeviceNameLength, ' '));
    std::vector<std::int32_t> numbers(1, number);
    std::int32_t count = 0, status = 0;
    graphics_devices("DEVICE-NAME", names, numbers, 1, count, status);
    // Covers the case where display_devices had to add the screen device itself: the library
    // cannot name 72 then, yet a stored 72 must still show as WINDOWS.
    if (status < 0 && number == kScreenNumber) return std::string(kScreenName);
    return field_text(names[0]);
}

// The status is not passed on, so the library's answer does not decide the dialog event. That
// matters for WINDOWS, which can be chosen where the library does not offer it.
void make_current(std::string_view request, std::int32_t number) {
    std::vector<std::string> names(1, std::string(kDeviceNameLength, ' '));
    std::vector<std::int32_t> numbers(1, number);
    std::int32_t count = 0, status = 0;
    graphics_devices(request, names, numbers, 1, count, status);
}

// Shows the stored device's name in the list field; false refuses.
bool show_device(std::string_view ident, std::string_view key) {
    // When the IDENT test gives 0 for this field, nothing is shown and the event goes on as a
    // success.
    if (XSTSTF("IDENT", ident) == 0) return true;
    std::int32_t number = 0, st = 0;
    HXGEIC(key, number);
    XSPTXT(ident, device_name(number), st);
    return st == 0;
}

// Fills the list field with the device names; false refuses.
bool fill_devices(std::string_view ident, std::string_view request, std::int32_t max_count,
                  std::string_view available, std::string_view transferred) {
    // For DISPLAY-LIST max_count plays no part, since display_devices uses its own limit. This
    // choice must match the one in accept_device, or a name shown in the list might not be found
    // on accept.
    const DeviceList list = request == "DISPLAY-LIST" ? display_devices() : device_list(request, max_count);
    if (list.status < 0) return false;
    std::int32_t nout = 0, st = 0;
    // Only the first count names are passed, which keeps the blank filler entries out of the
    // dialog's list.
    XSAPST(ident, std::span<const std::string>(list.names).first(static_cast<std::size_t>(list.count)), list.count,
           nout, st);
    // Reports both counts but does not refuse. The numbers are given in the order of the two
    // texts: first the devices available, then those transferred.
    if (st == -3) {
        MSGPUT(available);
        MSGPUT(transferred);
        MSIINT(list.count);
        MSIINT(nout);
        MSGUSE(2);
    }
    return true;
}

// Takes the chosen device into the setting and makes it current; false refuses.
bool accept_device(std::string_view ident, std::size_t length, std::string_view request,
                   std::int32_t max_count, std::string_view key, std::string_view make_default) {
    if (XSTSTF("IDENT", ident) == 0) return true;
    std::string chosen(length, ' ');
    std::int32_t st = 0;
    XSGTXT(ident, chosen, st);
    if (st != 0) return false;
    // The list is fetched again instead of being remembered from the fill event, so the chosen
    // name is matched against the devices offered now.
    const DeviceList list = request == "DISPLAY-LIST" ? display_devices() : device_list(request, max_count);
    if (list.status < 0) return false;
    // The position counts from 1, and anything below 1 means that the name is not in the list.
    // Position 3 therefore takes numbers[2].
    const std::int32_t p = TXTFND(chosen, std::span<const std::string>(list.names), list.count);
    if (p < 1) return false;
    const std::int32_t number = list.numbers[static_cast<std::size_t>(p - 1)];
    // The setting keeps the device number, not its name; show_device turns it back into a name for
    // the dialog. Nothing is stored until the name has been found.
    HXCHIC(key, number);
    make_current(make_default, number);
    return true;
}

// The handlers pass the number of alternatives as a literal beside each of these arrays, for
// example 0, 2 here and 1, 5 for the fonts. A new entry needs that literal changed in both the
// update and the accept branch.
constexpr std::array<std::string_view, 2> kDisplayDestinations = {"Screen", "File"};
constexpr std::array<std::string_view, 2> kCharacters = {"Hardware", "Software"};
constexpr std::array<std::string_view, 5> kFonts = {"Simple", "Grotesque", "Roman Normal", "Roman Italic",
                                                    "Roman Bold"};
// The order matters beyond the display: HXCSDR tests for position 1, Absolute, to decide which
// size field it takes.
constexpr std::array<std::string_view, 2> kSizes = {"Absolute", "Relative"};
constexpr std::array<std::string_view, 5> kPageSizes = {"A1", "A2", "A3", "A4", "A5"};

// Ties a dialog field to its settings key, so that update and accept walk one table and cannot
// pair them differently.
struct WindowField {
    std::string_view ident, key;
};
constexpr std::array<WindowField, 4> kWindow = {{{"Left", "DISP WI LEFT"},
                                                {"Right", "DISP WI RIGH"},
                                                {"Bottom", "DISP WI BOTT"},
                                                {"Top", "DISP WI TOP"}}};

}  // namespace

// Trailing blanks of the action are dropped and the rest must match exactly. An unknown action is
// reported, but status stays 0, so it does not count as a refusal.
void HXCSDI(std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string_view a = services::trim_trailing(action);
    std::int32_t st = 0, value = 0;
    // Returns nothing, so "return refuse();" both sets the status and leaves the handler in one
    // statement.
    auto refuse = [&] { status = 1; };
    if (a == "Set+Dis+Upd") {
        HXTOLC("Colour", "DISP COLOUR", st);
        // Only a positive status refuses. A negative one lets the event go on to the next field,
        // and the same holds after the other field calls here.
        if (st > 0) return refuse();
        HXPALT("Dest", "DISP DESTINA", 0, 2, kDisplayDestinations, st);
        if (st > 0) return refuse();
        if (!show_device("Devic", "DISP DEVICE")) return refuse();
        for (const auto& w : kWindow) {
            HXTOIC(w.ident, w.key, st);
            if (st > 0) return refuse();
        }
    } else if (a == "Set+Dis+Dev+Fil") {
        if (!fill_devices("Devic", "DISPLAY-LIST", kMaxScreenDevices, "No. of screen devices available is  : $$$$$",
                          "No. of screen devices transferred is: $$$$$"))
            refuse();
    } else if (a == "Set+Dis+Acc") {
        // Fields are taken one by one with no rollback: if the device is refused, the colour and
        // destination before it have already been dealt with.
        HXFRLC("Colour", "DISP COLOUR", value, st);
        if (st > 0) return refuse();
        std::int32_t position = 0;
        HXFRAL("Dest", "DISP DESTINA", 0, 2, kDisplayDestinations, position, st);
        if (st > 0) return refuse();
        if (!accept_device("Devic", kDeviceNameLength, "DISPLAY-LIST", kMaxScreenDevices, "DISP DEVICE",
                           "DISPLAY-DEFAULT"))
            return refuse();
        for (const auto& w : kWindow) {
            HXFRIC(w.ident, w.key, value, st);
            if (st > 0) return refuse();
        }
    } else {
        report_illegal("HXCSDI", action);
    }
}

void HXCSDR(std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string_view a = services::trim_trailing(action);
    std::int32_t st = 0, value = 0, position = 0;
    auto refuse = [&] { status = 1; };
    if (a == "Set+Dra+Upd") {
        HXTOLC("Grid", "DRAW GRID", st);
        if (st > 0) return refuse();
        HXTOLC("Frame", "DRAW FRAME", st);
        if (st > 0) return refuse();
        HXPALT("Char", "DRAW CHARACT", 1, 2, kCharacters, st);
        if (st > 0) return refuse();
        HXPALT("Font", "DRAW FONT", 1, 5, kFonts, st);
        if (st > 0) return refuse();
        HXPALT("Size", "DRAW FONT SZ", 0, 2, kSizes, st);
        if (st > 0) return refuse();
        // Both size fields are shown whatever the size choice is; only accept picks between them.
        HXTORC("Smm", "DRAW FONT MM", st);
        if (st > 0) return refuse();
        HXTORC("Sfa", "DRAW FONT FA", st);
        if (st > 0) return refuse();
    } else if (a == "Set+Dra+Acc") {
        HXFRLC("Grid", "DRAW GRID", value, st);
        if (st > 0) return refuse();
        HXFRLC("Frame", "DRAW FRAME", value, st);
        if (st > 0) return refuse();
        HXFRAL("Char", "DRAW CHARACT", 1, 2, kCharacters, position, st);
        if (st > 0) return refuse();
        HXFRAL("Font", "DRAW FONT", 1, 5, kFonts, position, st);
        if (st > 0) return refuse();
        // position is reused by the Char, Font and Size calls, so the test below has to follow
        // this call directly, before anything else writes to it.
        HXFRAL("Size", "DRAW FONT SZ", 0, 2, kSizes, position, st);
        if (st > 0) return refuse();
        float size = 0.0F;
        // Absolute (position 1) takes Smm alone and any other position takes Sfa alone, so the
        // size that was not asked for is left as it was.
        if (position == 1) HXFRRC("Smm", "DRAW FONT MM", size, st);
        else HXFRRC("Sfa", "DRAW FONT FA", size, st);
        if (st > 0) return refuse();
    } else {
        report_illegal("HXCSDR", action);
    }
}

void HXCSPL(std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string_view a = services::trim_trailing(action);
    std::int32_t st = 0, value = 0, position = 0;
    auto refuse = [&] { status = 1; };
    if (a == "Set+Plo+Upd") {
        HXTOLC("Colour", "PLOT COLOUR", st);
        if (st > 0) return refuse();
        if (!show_device("Form", "PLOT DEVICE")) return refuse();
        HXPALT("Page", "PLOT PAGE-SI", 0, 5, kPageSizes, st);
        if (st > 0) return refuse();
        HXTOTC("Prfx", "FIL PLO PRFX", st);
        if (st > 0) return refuse();
        HXTOTC("Name", "FIL PLO NAME", st);
        if (st > 0) return refuse();
    } else if (a == "Set+Plo+For+Fil") {
        if (!fill_devices("Form", "HARDCOPY-LIST", kMaxPlotDevices, "No. of plot formats available is  : $$$$$",
                          "No. of plot formats transferred is: $$$$$"))
            refuse();
    } else if (a == "Set+Plo+Acc") {
        HXFRLC("Colour", "PLOT COLOUR", value, st);
        if (st > 0) return refuse();
        // Works as for the screen device, but with the hardcopy requests and an 80-character
        // buffer for the chosen text.
        if (!accept_device("Form", 80, "HARDCOPY-LIST", kMaxPlotDevices, "PLOT DEVICE", "HARDCOPY-DEFAULT"))
            return refuse();
        HXFRAL("Page", "PLOT PAGE-SI", 0, 5, kPageSizes, position, st);
        if (st > 0) return refuse();
        // One buffer receives both texts in turn; its content is not used here after the calls.
        std::string text(80, ' ');
        HXFRTC("Prfx", "FIL PLO PRFX", text, st);
        if (st > 0) return refuse();
        HXFRTC("Name", "FIL PLO NAME", text, st);
        if (st > 0) return refuse();
    } else {
        report_illegal("HXCSPL", action);
    }
}
