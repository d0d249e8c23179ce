// graphics/kernel/tests/graphics_test_support.hpp
//
// Test support of the graphics package, shared with the tests of the drivers and of
// the drawing library: a recording driver that tests bind into the slot of the device
// type it stands for, and a fixture that starts every test with the package in its
// state before the first call, the driver slots empty (tests bind what they need) and
// unit 6 (the fatal-report unit) written to a file that the test can read.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/tests/message_capture.hpp"

namespace graphics_test {

// One request that reached the recording driver, with the package words it saw.
struct DriverCall {
    std::int32_t kind = 0;
    std::int32_t orderWord = 0;
    std::int32_t orderLength = 0;
    std::array<std::int32_t, 120> orderData{};  // [1..119]
    std::int32_t controlWord = 0;
    std::array<std::int32_t, 17> controlData{};  // [1..16]
    std::int32_t currentType = 0;
    std::int32_t currentDevice = 0;
};

// The recording driver: answers the presence probe as present, records every other
// request, answers the status request "C" with `status_answer`, the initialise
// request "@" with `device_kind`, `value2` and `caps` in words 4, 5 and 6, an order
// whose word is `failing_order` with `order_status` in driverStatus, the pick request
// "F" with `pick_answer` in word 3, the input request "H" with `input_ints` from the
// order word on and `input_reals` in the reply area (nothing when they are empty), and
// the description request "A" with `description` in the reply area, the end of a
// segment "E" with `end_answer` in word 1 (nothing when it is negative) and the text
// extent "J" with the baseline vector sent times `extent_scale` (nothing when it is
// 0).
struct RecordingDriver {
    std::vector<DriverCall> calls;
    std::int32_t status_answer = 0;
    std::int32_t device_kind = 0;
    std::int32_t value2 = 0;
    std::int32_t caps = 0;
    std::int32_t failing_order = -1;
    std::int32_t order_status = 0;
    std::int32_t pick_answer = -1;
    std::vector<std::int32_t> input_ints;
    std::vector<float> input_reals;
    std::vector<float> description;
    std::int32_t end_answer = -1;
    float extent_scale = 0.0f;

    // The requests of one kind, in order.
    std::vector<DriverCall> of_kind(std::int32_t kind) const {
        std::vector<DriverCall> out;
        for (const DriverCall& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    // The orders (kind 2) the driver was sent, in order.
    std::vector<DriverCall> order_calls() const { return of_kind(2); }
    // The order words the driver was sent, in order.
    std::vector<std::int32_t> orders() const {
        std::vector<std::int32_t> out;
        for (const DriverCall& c : calls)
            if (c.kind == 2) out.push_back(c.orderWord);
        return out;
    }
};

inline RecordingDriver& recording_driver() {
    static RecordingDriver driver;
    return driver;
}

inline void recording_entry(std::int32_t& kind) {
    ZelgPackageState& s = graphics::zelg_state();
    RecordingDriver& d = recording_driver();
    if (kind == 2 && s.orderWord() == 0) return;  // present
    DriverCall call;
    call.kind = kind;
    call.orderWord = s.orderWord();
    call.orderLength = s.orderLength;
    for (std::int32_t i = 1; i <= 119; ++i) call.orderData[static_cast<std::size_t>(i)] = s.orderData(i);
    call.controlWord = s.controlWord;
    for (std::int32_t i = 1; i <= 16; ++i) call.controlData[static_cast<std::size_t>(i)] = s.controlData(i);
    call.currentType = s.currentType;
    call.currentDevice = s.currentDevice;
    d.calls.push_back(call);
    if (kind == 2 && s.orderWord() == d.failing_order) s.driverStatus = d.order_status;
    if (kind == 4) {
        const std::int32_t code = s.controlWord % 256;
        if (code == 64) {
            s.controlData(4) = d.device_kind;
            s.controlData(5) = d.value2;
            s.controlData(6) = d.caps;
        } else if (code == 67) {
            s.controlData(1) = d.status_answer;
        } else if (code == 70) {
            s.controlData(3) = d.pick_answer;
        } else if (code == 72) {
            for (std::size_t i = 0; i < d.input_ints.size(); ++i) s.orderBuffer[i] = d.input_ints[i];
            for (std::size_t i = 0; i < d.input_reals.size(); ++i)
                s.setReplyReal(static_cast<std::int32_t>(i) + 1, d.input_reals[i]);
        } else if (code == 65) {
            for (std::size_t i = 0; i < d.description.size(); ++i)
                s.setReplyReal(static_cast<std::int32_t>(i) + 1, d.description[i]);
        } else if (code == 69 && d.end_answer >= 0) {
            s.controlData(1) = d.end_answer;
        } else if (code == 74 && d.extent_scale != 0.0f) {
            s.setControlReal(2, s.controlReal(2) * d.extent_scale);
            s.setControlReal(3, s.controlReal(3) * d.extent_scale);
        }
    }
}

// An entry that answers the presence probe as missing (as a stub does) and does
// nothing else.
inline void absent_entry(std::int32_t& kind) {
    ZelgPackageState& s = graphics::zelg_state();
    if (kind == 2 && s.orderWord() == 0) s.orderWord() = -1;
}

// An entry that answers the presence probe as present and does nothing else.
inline void present_entry(std::int32_t& /*kind*/) {}

// Binds the recording driver into the slot of a device type.
inline void bind_recording(std::int32_t type) {
    graphics::bind_driver_entry(graphics::slot_of_type(type), &recording_entry);
}

// The package before its first call, the driver slots as the test binds them, the
// recording driver empty; every entry bound before the test is bound again after it.
class GraphicsTest : public services_test::MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        for (std::int32_t slot = 1; slot <= kZelgDeviceTypeCount; ++slot)
            saved_[static_cast<std::size_t>(slot)] = graphics::bind_driver_entry(slot, nullptr);
        graphics::reset_package();
        recording_driver() = RecordingDriver{};
    }
    void TearDown() override {
        for (std::int32_t slot = 1; slot <= kZelgDeviceTypeCount; ++slot)
            graphics::bind_driver_entry(slot, saved_[static_cast<std::size_t>(slot)]);
        graphics::reset_package();
        recording_driver() = RecordingDriver{};
        MessageFixture::TearDown();
    }

    // Runs the action, which must end the program through the program stop, and
    // returns the exit status (-1 when it did not stop).
    template <class F>
    int stop_status(F&& action) {
        try {
            action();
        } catch (const platform::ProgramStop& stop) {
            return stop.exit_code();
        }
        return -1;
    }

    // Binds unit 6 to the test's file again (appending) after a stop that closed every
    // unit.
    void reopen_unit6() {
        platform::OpenSpec spec;
        spec.name = (dir_ / "unit6.txt").string();
        spec.position = platform::FilePosition::kAppend;
        ASSERT_EQ(platform::open_unit(6, spec), 0);
    }

    // The seven-line error reports written so far: (error number, severity, call,
    // routine, argument, value, version) of each.
    std::vector<std::array<std::int32_t, 7>> reports() {
        std::vector<std::array<std::int32_t, 7>> out;
        const std::vector<std::string> lines = unit6();
        for (std::size_t i = 0; i + 6 < lines.size(); ++i) {
            if (lines[i].rfind(" **ZELG ERROR", 0) != 0) continue;
            std::array<std::int32_t, 7> r{};
            for (std::size_t k = 0; k < 7; ++k) r[k] = std::stoi(lines[i + k].substr(17));
            out.push_back(r);
        }
        return out;
    }

    std::array<ZelgDriverEntry, kZelgDeviceTypeCount + 1> saved_{};
};

}  // namespace graphics_test
