// graphics/drivers/tests/driver_stubs_test.cpp
//
// The drivers behind the package's slots: every slot has an entry after the install,
// the stubs answer the presence probe as missing and fail every use with error 13,
// the null device opens and takes every request, and the memory device in slot 1
// answers the probe as present.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/memory/memory_device.hpp"
#include "graphics/drivers/stubs/driver_stubs.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"

using namespace graphics_test;

namespace {

// Every test starts from the base fixture's state with all drivers installed, so it can probe,
// open or send orders at once. The tests call the package's own routines or one stub entry, then
// read the effects in the shared package state, the captured unit 6 lines and the error reports.
class Drivers : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::install_drivers();
    }
};

TEST_F(Drivers, EverySlotHasAnEntryAndEveryOtherTypeAStubCode) {
    // A set counts types with the same code once, as 86 and 19 both have CC81, so the 41 below is
    // a number of distinct codes, not of types.
    std::set<std::string> codes;
    for (std::size_t i = 0; i < ZelgDeviceTypeTable.size(); ++i) {
        const std::int32_t type = ZelgDeviceTypeTable[i];
        SCOPED_TRACE(type);
        // Slots count from 1 and the type table from 0: the type at index 0 belongs to slot 1.
        ASSERT_NE(graphics::driver_entry(static_cast<std::int32_t>(i) + 1), nullptr);
        const std::string_view code = graphics::stub_code(type);
        // An empty code does not mean that a device is present: 72 is in this list, yet the probe
        // below answers -1 for it.
        if (type == 0 || type == 1 || type == 8 || type == 13 || type == 35 || type == 95 || type == 90 || type == 93 ||
            type == 4 || type == 9 || type == 18 || type == 80 || type == 83 || type == 72 || type == 6) {
            EXPECT_TRUE(code.empty());
        } else {
            EXPECT_EQ(code.size(), 4u);
            codes.insert(std::string(code));
        }
    }
    // 41 codes for the types without a driver.
    EXPECT_EQ(codes.size(), 41u);
    EXPECT_EQ(graphics::stub_code(72), "");
    EXPECT_EQ(graphics::stub_code(6), "");
    EXPECT_EQ(graphics::stub_code(86), "CC81");
    EXPECT_EQ(graphics::stub_code(19), "CC81");
    EXPECT_EQ(graphics::stub_code(74), "REGI");
    EXPECT_EQ(graphics::stub_code(7), "");
}

TEST_F(Drivers, PresenceProbeOffersOnlyTheDevicesThatCanDraw) {
    struct Case {
        std::int32_t type;
        std::int32_t result;
    };
    // Three answers occur: 1 for present, -1 for missing and -2 for 7 and 335. 335 gets -2
    // although 35 gets 1, so the probe does not reduce the number to its last two digits.
    const Case cases[] = {
        {86, -1}, {19, -1}, {87, -1}, {72, -1}, {90, 1}, {93, 1}, {35, 1}, {95, 1}, {13, 1},
        {4, 1},   {9, 1},   {18, 1},  {80, 1},  {83, 1}, {1, 1},  {0, 1},  {8, 1},  {7, -2},  {335, -2},
    };
    for (const Case& c : cases) {
        // No case expects 0, so a probe that leaves the result untouched fails.
        std::int32_t result = 0;
        INQDRV(c.type, result);
        EXPECT_EQ(result, c.result) << c.type;
    }
    // The probe reports nothing.
    EXPECT_TRUE(unit6().empty());
}

TEST_F(Drivers, InitialisingAStubDeviceWritesItsLineAndEndsWithError13) {
    EXPECT_EQ(stop_status([] { NITDEV(87); }), 1);
    const std::vector<std::string> lines = unit6();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " LASR-Driver not impl. or at least not loaded         87");
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    // A report holds the error number at 0, the severity at 1 and here the device type at 5.
    // Opening a stub has severity 3, an order to one severity 4.
    EXPECT_EQ(r[0][0], 13);
    EXPECT_EQ(r[0][1], 3);
    EXPECT_EQ(r[0][5], 87);
    // The failed device was not left open.
    EXPECT_EQ(graphics::zelg_state().deviceSlot[1], 0);
}

TEST_F(Drivers, AnOrderToAStubEndsWithError13Severity4) {
    ZelgPackageState& s = graphics::zelg_state();
    (void)G1ENTR(1, -1);
    // The device is made current by hand, since opening a stub type already stops with error 13
    // and no order would reach the driver.
    s.currentDevice = 1;
    s.currentSlot = graphics::slot_of_type(86);
    s.currentType = 86;
    EXPECT_EQ(stop_status([] { G1ORDR(10, 1); }), 1);
    EXPECT_EQ(s.controlData(1), 133);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 13);
    EXPECT_EQ(r[0][1], 4);
}

TEST_F(Drivers, OtherStubRequestsAnswerStatus133) {
    ZelgPackageState& s = graphics::zelg_state();
    (void)G1ENTR(1, -1);
    for (std::int32_t kind : {3, 4, 9}) {
        // Cleared each round, so that every kind has to write 133 itself and cannot pass on the
        // value of the round before.
        s.controlData(1) = 0;
        std::int32_t k = kind;
        DRVNIL(k, "TEST", 4);
        EXPECT_EQ(s.controlData(1), 133) << kind;
    }
    EXPECT_TRUE(unit6().empty());
}

TEST_F(Drivers, TheDummyDeviceOpensTakesOrdersAndReleases) {
    ZelgPackageState& s = graphics::zelg_state();
    NITDEV(1);
    EXPECT_EQ(s.currentType, 1);
    EXPECT_EQ(s.deviceRecord[1][kDeviceCaps], 1);
    EXPECT_EQ(s.deviceRecord[1][kDeviceKind], 0);
    G1ORDR(10, 1);
    G1ORD3(8, 4, 0);
    UPDAT(0);
    CLRDEV(1, 0);
    RLSDEV(1);
    EXPECT_EQ(s.currentType, -1);
    EXPECT_TRUE(unit6().empty());
}

TEST_F(Drivers, InstallKeepsAnEntryBoundBefore) {
    const std::int32_t slot = graphics::slot_of_type(90);
    // The fixture has already installed once, so this replaces a bound entry, and the second
    // install must leave the replacement in place.
    graphics::bind_driver_entry(slot, &recording_entry);
    graphics::install_drivers();
    EXPECT_EQ(graphics::driver_entry(slot), &recording_entry);
    EXPECT_EQ(graphics::driver_entry(1), &graphics::memory_device_entry);
    EXPECT_EQ(graphics::driver_entry(2), &graphics::null_device_entry);
}

}  // namespace
