// graphics/drivers/command_store/command_store_driver.cpp
//
// The command-store file driver.
#include "graphics/drivers/command_store/command_store_driver.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/package_state.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/messages/message_module.hpp"

namespace {

constexpr std::int32_t kRecordWords = 280;
constexpr std::int32_t kTrimBit = 1024;
constexpr std::int32_t kOpenFailure = 133;  // error 13, severity 3
constexpr std::int32_t kCapabilities = 9;   // bits 0 and 3
// "SZEL" as the word whose little-endian bytes are the four characters.
constexpr std::int32_t kMarker = 'S' | ('Z' << 8) | ('E' << 16) | ('L' << 24);
constexpr std::array<float, 6> kDescription = {1.0f, 1.0f, 1.0f, 1.0f, 0.0019565641f, 0.001f};
constexpr std::string_view kPrompt = "Name of file where ZELG-F commands are to be stored:";

// The driver's one state.
struct CommandStoreState {
    std::array<std::int32_t, kRecordWords> record{};
    std::int32_t fill = 1;          // last word used, 1 = only the marker
    bool trimming = true;
    std::string name;
    std::int32_t unit = -1;         // the file's unit, -1 when no file is open
    std::int32_t stored_status = 0; // answer of the next "C"
    std::int32_t write_status = 0;  // the first failed write or close
};

CommandStoreState& driver() {
    static CommandStoreState state;
    return state;
}

ZelgPackageState& package() { return graphics::zelg_state(); }

void latch(CommandStoreState& d, std::int32_t status) {
    if (status != 0 && d.write_status == 0) d.write_status = status;
}

// Writes the record; false when it could not be written.
bool write_out(CommandStoreState& d) {
    std::int32_t status = platform::write_record(d.unit, std::as_bytes(std::span<const std::int32_t>(d.record)));
    if (status == 0) status = platform::flush_unit(d.unit);
    latch(d, status);
    return status == 0;
}

// Writes the last record, zeros after the last order, and closes the file.
void finish_file(CommandStoreState& d) {
    if (d.unit < 0) return;
    std::fill(d.record.begin() + d.fill, d.record.end(), 0);
    write_out(d);
    latch(d, platform::close_unit(d.unit));
    d.unit = -1;
    d.fill = 1;
    if (d.write_status != 0) {
        MSGPUT("Error when writing file");
        MSGPUT(d.name);
        MSGUSE(2);
    }
}

// The file name: the first device option text, the whole name when PLTFIL gave it.
std::string option_name() {
    ZelgPackageState& s = package();
    std::array<std::int32_t, 1> lengths{};
    std::array<std::string, 1> texts{};
    G1DOPT({}, 0, {}, 0, lengths, texts, 1);
    if (lengths[0] < 1) return {};
    std::string name = texts[0];
    if (s.plotTitle.size() > name.size() && s.plotTitle.compare(0, name.size(), name) == 0) name = s.plotTitle;
    s.plotTitle.clear();
    return name;
}

// A name typed at the terminal; empty when the run is not interactive.
std::string asked_name() {
    if (!platform::is_terminal(stdin)) return {};
    std::fputs(kPrompt.data(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::string line;
    std::array<char, 256> piece{};
    while (std::fgets(piece.data(), static_cast<int>(piece.size()), stdin) != nullptr) {
        line += piece.data();
        if (!line.empty() && line.back() == '\n') break;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

void open_file(CommandStoreState& d) {
    finish_file(d);
    d.name = option_name();
    if (d.name.empty()) d.name = asked_name();
    d.fill = 1;
    d.write_status = 0;
    if (!d.name.empty()) {
        platform::OpenSpec spec;
        spec.name = d.name;
        spec.status = platform::FileStatus::kReplace;
        spec.form = platform::FileForm::kUnformatted;
        const std::int32_t unit = platform::find_free_unit();
        if (unit >= 0 && platform::open_unit(unit, spec) == 0) {
            d.unit = unit;
            return;
        }
    }
    MSGPUT("Error when opening file");
    if (!d.name.empty()) MSGPUT(d.name);
    MSGUSE(2);
    d.stored_status = kOpenFailure;
}

void append_order(CommandStoreState& d) {
    ZelgPackageState& s = package();
    std::int32_t word = s.orderWord();
    if (word == 0 || d.unit < 0) return;
    std::int32_t count = std::clamp(s.orderLength, 1, kZelgOrderDataWords + 1);
    if (d.trimming && (word & 15) == kOrderCoordinates && (word & kTrimBit) == 0) {
        word += kTrimBit;
        count = std::max(count - 1, 1);
    }
    const std::int32_t before = d.fill;
    for (std::int32_t i = 0; i < count; ++i) {
        d.record[static_cast<std::size_t>(d.fill++)] = i == 0 ? word : s.orderData(i);
        if (d.fill < kRecordWords) continue;
        if (!write_out(d)) {
            // The order is dropped; the next one continues where this one began.
            d.fill = before;
            s.driverStatus = -1;
            return;
        }
        d.fill = 1;
    }
}

void control_request(CommandStoreState& d) {
    ZelgPackageState& s = package();
    switch (s.controlWord & 63) {
        case kControlInitialise & 63:
            s.controlData(6) = kCapabilities;
            if (s.controlData(9) == 1) d.trimming = false;
            open_file(d);
            break;
        case kControlDescribe & 63: {
            const std::int32_t n = std::clamp(s.controlData(3), 0, 6);
            for (std::int32_t i = 1; i <= n; ++i) s.setReplyReal(i, kDescription[static_cast<std::size_t>(i - 1)]);
            break;
        }
        case kControlStatus & 63:
            s.controlData(1) = d.stored_status;
            d.stored_status = 0;
            break;
        default: break;
    }
}

}  // namespace

namespace graphics {

void command_store_entry(std::int32_t& kind) {
    CommandStoreState& d = driver();
    switch (kind) {
        case 1:
            d.record.fill(0);
            d.record[0] = kMarker;
            d.fill = 1;
            d.trimming = true;
            break;
        case 2: append_order(d); break;
        case 3: finish_file(d); break;
        case 4: control_request(d); break;
        default: break;
    }
}

std::int32_t command_store_write_status() { return driver().write_status; }

void reset_command_store() {
    CommandStoreState& d = driver();
    // A test's leftover file: its close status does not matter.
    if (d.unit >= 0) (void)platform::close_unit(d.unit);
    d = CommandStoreState{};
    d.record[0] = kMarker;
}

}  // namespace graphics
