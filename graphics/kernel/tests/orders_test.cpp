// graphics/kernel/tests/orders_test.cpp
//
// The order encoders and the sender, the control requests and the dispatcher, the
// prologue and the argument check, the error reports and the fatal end through the
// program stop.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"

using namespace graphics_test;

namespace {

// The tests call the kernel's entry points and read back the calls that reached the recording
// driver, the reports or the package state. Code that ends the program runs through stop_status,
// which hands back the stop status so that the checks after it still run. A report holds error,
// severity, call number, routine, argument, value and version, in that order, and the indexes on
// r[0] and r.back() follow it.
class Orders : public GraphicsTest {
protected:
    // Opens device type 90 on the recording driver.
    void open_recording_device() {
        // The driver is bound before NITDEV opens the type; clearing the calls afterwards lets a
        // test count only its own requests.
        bind_recording(90);
        NITDEV(90);
        recording_driver().calls.clear();
    }
};

// An order word is code + 16 * second number + 256 * third number: G1ORD3(8, 4, 255) gives 8 + 64
// + 65280 = 65352. The length counts the word itself plus its data, so three reals give 4 and no
// data gives 1.
TEST_F(Orders, EncodersGiveThePinnedWordsAndLengths) {
    open_recording_device();
    const std::vector<float> three = {1.0f, 2.0f, 3.0f};
    const std::vector<float> six = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* what;
        void (*send)(const std::vector<float>&, const std::vector<float>&);
        std::int32_t word;
        std::int32_t length;
    };
    // In the window case the count of reals also goes into the word, 4 + 16 * 11 + 256 * 6 = 1716,
    // while the move and draw words leave it out: 5 + 16 * 3 = 53, not 821.
    const Case cases[] = {
        {"move", [](const auto& t, const auto&) { G1ORDD(5, 1, std::span<const float>(t), 3); }, 21, 4},
        {"draw", [](const auto& t, const auto&) { G1ORDD(5, 3, std::span<const float>(t), 3); }, 53, 4},
        {"window", [](const auto&, const auto& s) { G1ORDD(4, 11, std::span<const float>(s), 6); }, 1716, 7},
        {"no data", [](const auto&, const auto&) { G1ORDD(12, 0, std::span<const std::int32_t>(), 0); }, 12, 1},
        {"segment 7", [](const auto&, const auto&) { G1ORDR(10, 7); }, 122, 1},
        {"end segment", [](const auto&, const auto&) { G1ORDR(10, 0); }, 10, 1},
        {"page end", [](const auto&, const auto&) { G1ORD3(8, 4, 255); }, 65352, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recording_driver().calls.clear();
        c.send(three, six);
        ASSERT_EQ(recording_driver().calls.size(), 1u);
        EXPECT_EQ(recording_driver().calls[0].orderWord, c.word);
        EXPECT_EQ(recording_driver().calls[0].orderLength, c.length);
    }
    // The data words carry the reals unchanged.
    G1ORDD(5, 3, std::span<const float>(three), 3);
    EXPECT_EQ(graphics::zelg_state().orderReal(2), 2.0f);
}

// The control word is count * 256 + code: 16 * 256 + 64 = 4160, and with a count of 0 it is the
// bare code.
TEST_F(Orders, ControlWordsCarryCountAndCode) {
    open_recording_device();
    G1CTRL(16, 64);
    G1CTRL(0, 71);
    const auto control = recording_driver().of_kind(4);
    ASSERT_EQ(control.size(), 2u);
    EXPECT_EQ(control[0].controlWord, 4160);
    EXPECT_EQ(control[1].controlWord, 71);
}

// Both 0 and 99 count as no current slot and fall back to slot 1. No device is opened here, so the
// two direct dispatches are the only calls, in the order they were made.
TEST_F(Orders, DispatcherReachesTheMemorySlotWhenNoSlotIsCurrent) {
    bind_recording(0);  // the memory device's slot 1
    ZelgPackageState& s = graphics::zelg_state();
    s.currentSlot = 0;
    G1DRVR(3);
    s.currentSlot = 99;
    G1DRVR(4);
    ASSERT_EQ(recording_driver().calls.size(), 2u);
    EXPECT_EQ(recording_driver().calls[0].kind, 3);
    EXPECT_EQ(recording_driver().calls[1].kind, 4);
}

TEST_F(Orders, SlotWithoutEntryIsAProgrammingErrorThatStops) {
    graphics::zelg_state().currentSlot = 5;
    EXPECT_EQ(stop_status([] { G1DRVR(2); }), 1);
}

TEST_F(Orders, OrderWithoutCurrentDeviceEndsWithError4) {
    // The driver is bound but no NITDEV follows, so there is still no current device. The sender
    // must stop before it dispatches: the empty call list shows that the driver did not see the
    // order.
    bind_recording(90);
    (void)G1ENTR(1, -1);
    EXPECT_EQ(stop_status([] { G1ORDR(10, 1); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 4);
    EXPECT_EQ(r[0][1], 3);
    EXPECT_EQ(r[0][5], 0);
    EXPECT_TRUE(recording_driver().calls.empty());
}

TEST_F(Orders, DriverFailureStatusesEndWithError23) {
    // Status 1 while no segment store is in use is a failure as well.
    for (std::int32_t status : {1, -1, 7}) {
        SCOPED_TRACE(status);
        graphics::reset_package();
        open_recording_device();
        recording_driver().failing_order = zelg_parameter_order_word(10, 3);
        recording_driver().order_status = status;
        EXPECT_EQ(stop_status([] { G1ORDR(10, 3); }), 1);
        const auto r = reports();
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back()[0], 23);
        EXPECT_EQ(r.back()[1], 3);
        EXPECT_EQ(r.back()[5], status);
    }
}

TEST_F(Orders, SeverityTwoIsReportedAndTheCallerGoesOn) {
    (void)G1ENTR(7, -1);
    (void)G1ENTR(8, -1);
    // The first argument is error number * 10 + severity: 72 is error 7 with severity 2, and 130
    // is error 13 with severity 0. Call number and routine come from the latest G1ENTR, hence 2
    // and 8. Each report takes seven lines, so two give 14.
    G1ERRS(72, 5);
    G1ERRS(130, 9);  // severity 0: reported and returns
    const std::vector<std::string> lines = unit6();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], " **ZELG ERROR             7");
    EXPECT_EQ(lines[1], " * SEVERITY               2");
    EXPECT_EQ(lines[2], " * CALL NO.               2");
    EXPECT_EQ(lines[3], " * ROUTINE NO.            8");
    EXPECT_EQ(lines[4], " * ARGUMENT NO.           0");
    EXPECT_EQ(lines[5], " * VALUE                  5");
    EXPECT_EQ(lines[6], " **ZELG VERSION        9408");
    EXPECT_EQ(lines[7], " **ZELG ERROR            13");
    EXPECT_EQ(lines[8], " * SEVERITY               0");
}

TEST_F(Orders, ArgumentOutOfRangeReportsRoutineArgumentAndValue) {
    open_recording_device();
    const std::int32_t calls = graphics::zelg_state().errorRecord.callCounter;
    EXPECT_EQ(stop_status([] { CLRDEV(90, 300); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    const std::array<std::int32_t, 7> expected = {11, 3, calls + 1, 4, 2, 300, 9408};
    EXPECT_EQ(r[0], expected);
    // The shutdown released the open device: last page end, then release.
    const auto& c = recording_driver().calls;
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2].orderWord, 65352);
    EXPECT_EQ(c.back().kind, 3);
}

TEST_F(Orders, PrologueInitialisesOnceAndCountsEveryCall) {
    ZelgPackageState& s = graphics::zelg_state();
    EXPECT_FALSE(zelg_is_true(s.packageInitialised));
    EXPECT_TRUE(G1ENTR(14, -1));
    EXPECT_TRUE(zelg_is_true(s.packageInitialised));
    EXPECT_EQ(s.errorRecord.packageVersion, 9408);
    EXPECT_EQ(s.charCode[59], 59);
    EXPECT_EQ(s.currentType, -1);
    EXPECT_EQ(s.deviceType[58], 90);
    // A value put in by hand, so the check below shows whether the later prologues left the state
    // alone. The counter still reaches 3, because refused calls are counted too.
    s.textAttr[5] = 9.0f;  // a second call does not initialise again
    EXPECT_FALSE(G1ENTR(146, 0));  // no open segment: warning 8, answered false
    EXPECT_FALSE(G1ENTR(146, 0));  // reported once only
    EXPECT_EQ(s.textAttr[5], 9.0f);
    EXPECT_EQ(s.errorRecord.callCounter, 3);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 8);
    EXPECT_EQ(r[0][1], 2);
}

TEST_F(Orders, NeedingADeviceWithoutOneEndsWithError4) {
    EXPECT_EQ(stop_status([] { UPDAT(0); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 4);
    EXPECT_EQ(r[0][3], 15);
}

TEST_F(Orders, ArgumentCheckAcceptsItsBounds) {
    (void)G1ENTR(1, -1);
    EXPECT_EQ(G1CHKI(5, 5, 5), 5);
    EXPECT_EQ(G1CHKI(0, 0, 9999), 0);
    EXPECT_EQ(G1CHKI(9999, 0, 9999), 9999);
    EXPECT_EQ(stop_status([] { (void)G1CHKI(10000, 0, 9999); }), 1);
}

TEST_F(Orders, DriverErrorDuringShutdownEndsOnceWithoutLooping) {
    // The device fails the last page end that the shutdown sends it: the error that
    // this raises inside the shutdown is reported and the program ends once.
    open_recording_device();
    recording_driver().failing_order = 65352;
    recording_driver().order_status = 5;
    // Opening type 90 a second time is error 13, which starts the shutdown. Its page end then
    // fails with status 5 and raises error 23. The single order recorded shows that the second
    // error did not run the shutdown again.
    EXPECT_EQ(stop_status([] { NITDEV(90); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0], 13);
    EXPECT_EQ(r[1][0], 23);
    EXPECT_EQ(r[1][5], 5);
    EXPECT_EQ(recording_driver().orders().size(), 1u);
}

TEST_F(Orders, ShutdownReleasesEveryOpenDeviceAndTheNextCallStartsAfresh) {
    // Type 90 is opened before 13, and the expected calls follow that order, not the type numbers:
    // page end and release for 90, then the same pair for 13.
    for (std::int32_t type : {90, 13}) bind_recording(type);
    NITDEV(90);
    NITDEV(13);
    recording_driver().calls.clear();
    G1STOP();
    const auto& c = recording_driver().calls;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].orderWord, 65352);
    EXPECT_EQ(c[0].currentType, 90);
    EXPECT_EQ(c[1].kind, 3);
    EXPECT_EQ(c[2].currentType, 13);
    EXPECT_EQ(c[3].kind, 3);
    ZelgPackageState& s = graphics::zelg_state();
    EXPECT_EQ(s.currentDevice, 0);
    EXPECT_EQ(s.currentType, -1);
    (void)G1ENTR(5, -1);
    EXPECT_EQ(s.errorRecord.callCounter, 1);
    EXPECT_EQ(s.deviceSlot[1], 0);
}

TEST_F(Orders, TextControlCharacterIsTheFirstCharacterCode) {
    // Only the first character counts, so the blanks after @ are ignored. 126 is the last
    // printable ASCII code and is accepted; the tab is refused as argument 1, and its code 9
    // becomes the reported value.
    TXCSET("@   ");
    EXPECT_EQ(graphics::zelg_state().textAttr[1], 64.0f);
    TXCSET("~");
    EXPECT_EQ(graphics::zelg_state().textAttr[1], 126.0f);
    EXPECT_EQ(stop_status([] { TXCSET("\t"); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 11);
    EXPECT_EQ(r[0][3], 91);
    EXPECT_EQ(r[0][4], 1);
    EXPECT_EQ(r[0][5], 9);
}

}  // namespace
