// fatigue/startup/tests/kept_segments_binding_test.cpp
//
// The program's registration binds the picture buffers: after start-up a buffer
// that an application lends is laid out and keeps the segments of the memory
// device, and the stored-segment search answers a pick that a device leaves to the
// package.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fatigue/startup/registration.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/memory/memory_device.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/core/entry.hpp"

namespace {

class KeptSegmentsBinding : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::reset_toolkit();
        services::reset_message_module();
        graphics::reset_package();
        graphics::reset_word_registry();
        graphics::reset_memory_device();
        (void)TVREGI();
        graphics::install_drivers();
    }
    void TearDown() override {
        graphics::bind_picture_buffers(nullptr);
        graphics::bind_stored_segment_search(nullptr);
        graphics::reset_package();
        graphics::reset_memory_device();
        graphics::reset_word_registry();
        toolkit::reset_toolkit();
    }
};

TEST_F(KeptSegmentsBinding, ABufferLentAfterStartUpKeepsTheMemoryDevicesSegments) {
    NITDEV(0);
    std::vector<std::int32_t> buffer(800, 0);
    NITBUF(buffer, 800);
    EXPECT_EQ(graphics::zelg_state().segmentStoreMode, 1);
    EXPECT_EQ(buffer[799], 12345);
    OPNPIC(3);
    PNTC2(0.5f, 0.5f, 0);
    PNTC2(1.0f, 1.0f, 1);
    CLSPIC();
    graphics::StoredRecord record;
    ASSERT_TRUE(graphics::find_stored_segment(1, 3, record));
    EXPECT_EQ(buffer[static_cast<std::size_t>(record.start - 1)], 2 + 3 + 3);  // two orders in the record
    RLSDEV(0);
    EXPECT_FALSE(graphics::find_stored_segment(1, 3, record));  // the release deletes them
}

}  // namespace
