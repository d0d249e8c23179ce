// graphics/kernel/tests/kept_segments_support.hpp
//
// Test support of the kept segments: a fixture with the picture buffers and the
// stored-segment search bound (as the start-up binds them), picture buffers owned by
// the fixture, recording devices of a chosen device kind, and readers of buffer
// words and record halves that look at the lent arrays directly.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace graphics_test {

class KeptSegmentsTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::reset_word_registry();
        graphics::bind_kept_segments();
    }
    void TearDown() override {
        graphics::bind_picture_buffers(nullptr);
        graphics::bind_stored_segment_search(nullptr);
        graphics::reset_word_registry();
        GraphicsTest::TearDown();
    }

    // Opens a recording device of the type; the driver reports the device kind, the
    // second device word and the capabilities.
    void open_recording(std::int32_t type, std::int32_t kind, std::int32_t value2 = 0, std::int32_t caps = 0) {
        RecordingDriver& d = recording_driver();
        d.device_kind = kind;
        d.value2 = value2;
        d.caps = caps;
        bind_recording(type);
        NITDEV(type);
    }

    // A new array of n words, owned by the fixture.
    std::vector<std::int32_t>& new_array(std::size_t n) {
        arrays_.push_back(std::make_unique<std::vector<std::int32_t>>(n, 0));
        return *arrays_.back();
    }
    // A new array of n words lent as picture buffer of n words.
    std::vector<std::int32_t>& lend(std::int32_t n) {
        std::vector<std::int32_t>& b = new_array(static_cast<std::size_t>(n));
        NITBUF(b, n);
        return b;
    }
    static std::int32_t handle_of(std::vector<std::int32_t>& b) { return ZGADDR(b); }
    // Word i (from 1) of an array.
    static std::int32_t word(const std::vector<std::int32_t>& b, std::int32_t i) {
        return b.at(static_cast<std::size_t>(i - 1));
    }
    static std::uint32_t uword(const std::vector<std::int32_t>& b, std::int32_t i) {
        return static_cast<std::uint32_t>(word(b, i));
    }

    // The record of a segment of a device entry; start 0 when it is not stored.
    static graphics::StoredRecord record_of(std::int32_t entry, std::int32_t segment) {
        graphics::StoredRecord r;
        if (!graphics::find_stored_segment(entry, segment, r)) r = {};
        return r;
    }
    // The halves of the record at start of an array after its word [6], up to the
    // record's length (or up to the last word given).
    static std::vector<std::int32_t> halves(const std::vector<std::int32_t>& b, std::int32_t start,
                                            std::int32_t last = 0) {
        if (last == 0) last = start + word(b, start) - 1;
        std::vector<std::int32_t> out;
        for (std::int32_t i = start + 6; i <= last; ++i) {
            out.push_back(static_cast<std::int32_t>(uword(b, i) & 0xFFFFu));
            out.push_back(static_cast<std::int32_t>(uword(b, i) >> 16));
        }
        return out;
    }

    // The control requests of a code that reached the recording driver.
    static std::vector<DriverCall> requests(std::int32_t code) {
        std::vector<DriverCall> out;
        for (const DriverCall& c : recording_driver().of_kind(4))
            if (c.controlWord % 256 == code) out.push_back(c);
        return out;
    }

    // Whether a shown or queued message line holds the text.
    bool message_shown(const std::string& text) {
        for (const std::string& line : services_test::captured_lines(shown_, pending_))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::unique_ptr<std::vector<std::int32_t>>> arrays_;
};

}  // namespace graphics_test
