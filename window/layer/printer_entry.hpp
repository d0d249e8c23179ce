// window/layer/printer_entry.hpp
//
// The default-printer entry of the window layer: "device,driver,port", kept as the
// key "device" of section "windows" in the layer's own settings file in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config: tarvik/window.ini). The
// device name runs up to the first comma and may hold blanks; the driver name and the
// port each end at a comma or a blank. Printer set-up writes the entry; without one the
// system's default print queue is used, read once per program run.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "window/layer/window_system.hpp"

namespace window_layer {

// Splits an entry; nothing when a part is missing.
std::optional<PrinterSpec> parse_printer_entry(std::string_view entry);
// The value of key "device" of section "windows" in the text of a settings file
// (default ",,,"; at most 120 characters are kept).
std::string printer_entry_of(std::string_view settings_text);
// The settings file of the layer.
std::filesystem::path layer_settings_file();
// The default printer: the entry of the settings file, else the system's default
// queue (asked once per program run); nothing when neither names a printer.
std::optional<PrinterSpec> default_printer(WindowSystem& system);
// Writes the entry into the settings file; false when the file cannot be written.
bool write_printer_entry(std::string_view entry);
// Forgets the queue read from the system (tests).
void reset_default_printer();

}  // namespace window_layer
