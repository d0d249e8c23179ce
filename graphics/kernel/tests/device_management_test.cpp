// graphics/kernel/tests/device_management_test.cpp
//
// Opening, selecting, clearing and releasing devices, the initialisation options and
// the inquiries, on the recording driver bound into the slots of the types it stands
// for.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"

using namespace graphics_test;

namespace {

using DeviceManagement = GraphicsTest;

// Returns the live state by reference, so an s taken once in a test shows the effect of later
// calls.
ZelgPackageState& pkg() { return graphics::zelg_state(); }

TEST_F(DeviceManagement, OpeningAVariantInitialisesTheDeviceAndMakesItCurrent) {
    bind_recording(90);
    // The answer must be in place before NITDEV, which stores it in the device record while
    // opening.
    recording_driver().caps = 1033;
    const std::array<std::int32_t, 3> options = {7, 8, 9};
    NITOPT(options, 3);
    // The hundreds give the variant and the rest the type, so 190 is variant 1 of type 90. Opening
    // makes three driver calls in a fixed order: the initialisation, then two control requests.
    NITDEV(190);

    const auto& c = recording_driver().calls;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].kind, 1);
    EXPECT_EQ(c[0].currentType, 90);
    EXPECT_EQ(c[1].kind, 4);
    // 4160 is 16 * 256 + 64, so the code in the low byte is 64, just as it is 67 in the third
    // call.
    EXPECT_EQ(c[1].controlWord, 4160);
    EXPECT_EQ(c[1].controlData[1], 1);        // variant 1, entry 1
    EXPECT_EQ(c[1].controlData[3], 90 * 256 + 2);
    // Option i travels in data word 6 + i: the three options fill words 7 to 9, and word 10 stays
    // 0 because no fourth was given.
    EXPECT_EQ(c[1].controlData[7], 7);
    EXPECT_EQ(c[1].controlData[9], 9);
    EXPECT_EQ(c[1].controlData[10], 0);
    EXPECT_EQ(c[2].controlWord, 256 + 67);
    EXPECT_EQ(c[2].controlData[1], 0);

    ZelgPackageState& s = pkg();
    EXPECT_EQ(s.currentDevice, 1);
    EXPECT_EQ(s.currentSlot, 58);
    EXPECT_EQ(s.currentType, 90);
    EXPECT_EQ(s.deviceRecord[1][kDeviceKind], 0);
    EXPECT_EQ(s.deviceRecord[1][kDeviceCaps], 1033);
    EXPECT_EQ(s.deviceRecord[1][kDevicePatternLimit], 10);
    EXPECT_EQ(s.deviceRecord[1][kDeviceHatchLimit], 127);
    EXPECT_EQ(s.deviceOptionValue[1], 1);
    EXPECT_EQ(s.deviceColourMap[1][2], 60);
    // The options applied to this initialisation only.
    for (std::int32_t i = 1; i <= 20; ++i) EXPECT_EQ(s.initOptions[static_cast<std::size_t>(i)], 0) << i;

    // Both numbers of the type select it.
    SELDEV(90);
    EXPECT_EQ(s.currentDevice, 1);
    SELDEV(190);
    EXPECT_EQ(s.currentDevice, 1);
}

TEST_F(DeviceManagement, OpeningAnOpenTypeAgainEndsWithError13AndReleasesTheDevices) {
    bind_recording(90);
    // The device is opened as 190 and then asked for as 90. The variant makes no difference: the
    // type counts as open already.
    NITDEV(190);
    recording_driver().calls.clear();
    EXPECT_EQ(stop_status([] { NITDEV(90); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 13);
    EXPECT_EQ(r[0][1], 3);
    EXPECT_EQ(r[0][3], 1);
    EXPECT_EQ(r[0][5], 90);
    const auto& c = recording_driver().calls;
    ASSERT_EQ(c.size(), 2u);
    // The shutdown clears the device before releasing it. The clear has the same form as the one
    // from CLRDEV, with 255 in the upper part where CLRDEV(90, 7) puts 7.
    EXPECT_EQ(c[0].orderWord, 8 + 16 * 4 + 256 * 255);
    EXPECT_EQ(c[1].kind, 3);
}

TEST_F(DeviceManagement, AFifthDeviceEndsWithError13AndTheType) {
    const std::array<std::int32_t, 5> types = {90, 13, 35, 93, 6};
    // The fifth type gets a driver as well, so its failure comes from the four entries being taken
    // and not from a missing driver.
    for (std::int32_t type : types) bind_recording(type);
    for (std::size_t i = 0; i < 4; ++i) NITDEV(types[i]);
    EXPECT_EQ(pkg().currentDevice, 4);
    recording_driver().calls.clear();
    EXPECT_EQ(stop_status([] { NITDEV(6); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 13);
    EXPECT_EQ(r[0][5], 6);
    // The error ends the program, and the shutdown releases the four open devices, one kind 3 call
    // for each.
    EXPECT_EQ(recording_driver().of_kind(3).size(), 4u);
}

TEST_F(DeviceManagement, UnknownTypeAndUnopenedSelectionEndWithError13) {
    struct Case {
        const char* what;
        void (*action)();
        std::int32_t value;
    };
    const Case cases[] = {
        {"type not in the table", [] { NITDEV(307); }, 7},
        {"select a type that is not open", [] { SELDEV(213); }, 213},
    };
    // NITDEV reports the type without its variant, 7 for 307, while SELDEV reports the number as
    // it was passed, 213.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics::reset_package();
        EXPECT_EQ(stop_status(c.action), 1);
        const auto r = reports();
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back()[0], 13);
        EXPECT_EQ(r.back()[5], c.value);
    }
}

TEST_F(DeviceManagement, FailedInitialisationFreesTheEntryAndReselectsThePreviousDevice) {
    for (std::int32_t type : {90, 13}) bind_recording(type);
    NITDEV(90);
    // A warning status keeps the device open.
    recording_driver().status_answer = 152;
    // A status is the error number times ten plus the severity: 152 is error 15 with severity 2,
    // which leaves the device open in entry 2.
    NITDEV(13);
    EXPECT_EQ(pkg().currentType, 13);
    EXPECT_EQ(pkg().deviceSlot[2], graphics::slot_of_type(13));
    // Releasing the current device leaves none selected, so 90 has to be selected again to serve
    // as the previous device in the second half.
    RLSDEV(13);
    EXPECT_EQ(pkg().currentType, -1);
    SELDEV(90);
    // A fatal status frees the entry and makes the previous device current first.
    recording_driver().status_answer = 133;
    recording_driver().calls.clear();
    // 133 splits into error 13 and severity 3, which ends the program.
    EXPECT_EQ(stop_status([] { NITDEV(13); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0], 15);  // the warning
    EXPECT_EQ(r[1][0], 13);
    EXPECT_EQ(r[1][1], 3);
    EXPECT_EQ(r[1][5], 13);
    // The shutdown released only device 90, which was current again.
    const auto released = recording_driver().of_kind(3);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].currentType, 90);
}

TEST_F(DeviceManagement, ReleaseAndClearKeepOrDropTheCurrentDevice) {
    for (std::int32_t type : {90, 13}) bind_recording(type);
    NITDEV(90);
    NITDEV(13);
    ZelgPackageState& s = pkg();

    // Clearing another device keeps the current one.
    recording_driver().calls.clear();
    CLRDEV(90, 7);
    EXPECT_EQ(s.currentType, 13);
    // The one call recorded is the clear itself, and it was made with type 90 current, so CLRDEV
    // switches devices just for that order and then goes back to 13.
    ASSERT_EQ(recording_driver().calls.size(), 1u);
    EXPECT_EQ(recording_driver().calls[0].orderWord, 8 + 64 + 256 * 7);
    EXPECT_EQ(recording_driver().calls[0].currentType, 90);

    // Releasing another device brings the current one back.
    recording_driver().calls.clear();
    RLSDEV(90);
    EXPECT_EQ(s.currentType, 13);
    // Entries do not move up: device 13 stays in entry 2 although entry 1 is now empty.
    EXPECT_EQ(s.currentDevice, 2);
    EXPECT_EQ(s.deviceSlot[1], 0);
    ASSERT_EQ(recording_driver().calls.size(), 2u);
    EXPECT_EQ(recording_driver().calls[0].orderWord, 8 + 64 + 256 * 255);
    EXPECT_EQ(recording_driver().calls[1].kind, 3);
    EXPECT_EQ(recording_driver().calls[1].currentType, 90);

    // Releasing the current device leaves none.
    RLSDEV(13);
    EXPECT_EQ(s.currentType, -1);
    EXPECT_EQ(s.currentDevice, 0);
    EXPECT_EQ(s.currentSlot, 0);
    // Its entry is free again.
    NITDEV(13);
    // With both entries free the search starts from the front, so 13 now gets entry 1 instead of
    // its earlier 2.
    EXPECT_EQ(s.currentDevice, 1);
}

TEST_F(DeviceManagement, DriverInquiryTellsPresentMissingAndUnknownTypes) {
    bind_recording(90);
    // Type 86 has a slot, but the entry bound there stands for a driver that is not present. That
    // gives -1, as opposed to -2 for a number that is no known type.
    graphics::bind_driver_entry(graphics::slot_of_type(86), &absent_entry);
    NITDEV(90);
    ZelgPackageState& s = pkg();
    struct Case {
        std::int32_t type;
        std::int32_t result;
    };
    // 190 also gives -2: the inquiry wants the plain type and does not strip the variant as NITDEV
    // does.
    for (const Case c : {Case{90, 1}, Case{86, -1}, Case{7, -2}, Case{190, -2}}) {
        // 0 is none of the expected answers, so a result that was never written would show.
        std::int32_t result = 0;
        INQDRV(c.type, result);
        EXPECT_EQ(result, c.result) << c.type;
        // The inquiry must leave the selected device as it was, whichever answer it gives.
        EXPECT_EQ(s.currentSlot, 58);
        EXPECT_EQ(s.currentType, 90);
    }
    // The probe itself reaches no driver as a recorded request.
    EXPECT_EQ(recording_driver().of_kind(2).size(), 0u);
}

TEST_F(DeviceManagement, OptionsFollowTheirCountRules) {
    ZelgPackageState& s = pkg();
    const std::array<std::int32_t, 10> values = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    NITOPT(values, 10);
    // A positive count replaces the whole list: four values are taken, and entries 5 to 10, filled
    // by the call before, go back to 0.
    NITOPT(values, 4);
    EXPECT_EQ(s.initOptions[4], 14);
    for (std::size_t i = 5; i <= 10; ++i) EXPECT_EQ(s.initOptions[i], 0) << i;

    const std::array<std::int32_t, 1> one = {99};
    const std::vector<std::string> texts = {"window title   ", std::string(50, 'x'), "third"};
    // A negative count sets a single entry: -3 puts 99 into entry 3, and entries 1 and 4 keep 11
    // and 14.
    DEVOPT(one, -3, values, 2, texts, 2);
    EXPECT_EQ(s.initOptions[3], 99);
    EXPECT_EQ(s.initOptions[1], 11);
    EXPECT_EQ(s.initOptions[4], 14);
    EXPECT_EQ(s.deviceOptions[2], 12);
    // Trailing blanks are not counted, which leaves 12 characters, and the text of 50 is cut to
    // the limit of 40.
    EXPECT_EQ(s.optionTextLength[1], 12);
    EXPECT_EQ(s.optionTextLength[2], 40);
    // A count of 0 leaves its list alone, as the 99 and 12 fetched below confirm. With -7 the
    // first text of the span, "third", goes to place 7.
    DEVOPT(values, 0, values, 0, std::span<const std::string>(texts).subspan(2), -7);
    EXPECT_EQ(s.optionTextLength[7], 5);

    // A driver fetches the block while it initialises.
    std::array<std::int32_t, 4> v1{}, v2{};
    std::array<std::int32_t, 3> lengths{};
    std::vector<std::string> got(3);
    // Element 0 of a fetched list is entry 1, so v1[2] is the 99 set as entry 3. Text 3 was never
    // set and comes back empty with length 0.
    G1DOPT(v1, 4, v2, 2, lengths, got, 3);
    EXPECT_EQ(v1[2], 99);
    EXPECT_EQ(v2[1], 12);
    EXPECT_EQ(got[0], "window title");
    EXPECT_EQ(got[1], std::string(40, 'x'));
    EXPECT_EQ(lengths[2], 0);
    EXPECT_TRUE(got[2].empty());

    // The value needs more than 32 bits, so a window handle cut to 32 bits on the way would be
    // noticed.
    G1SHWN(0x1234567890LL);
    std::int64_t window = 0;
    G1HWND(window);
    EXPECT_EQ(window, 0x1234567890LL);

    // A count out of range ends the program.
    EXPECT_EQ(stop_status([&] { DEVOPT(values, 21, values, 0, texts, 0); }), 1);
    EXPECT_EQ(reports().back()[4], 2);
}

TEST_F(DeviceManagement, HeaderTextsAndTrimmedLength) {
    // The filler is longer than the text and holds no blanks, so just the first 13 characters are
    // compared.
    std::string text(20, '#');
    std::int32_t length = 0;
    G1HTXT(1, text, length);
    EXPECT_EQ(length, 13);
    EXPECT_EQ(text.substr(0, 13), "BREXO(ZELG-F)");
    // A number without a text gives a single question mark, not an empty string.
    G1HTXT(2, text, length);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(text[0], '?');
    // The last argument limits how far the text is looked at: with 2, "abc" counts as 2, and a
    // text of blanks counts as 0.
    EXPECT_EQ(G1LENT("abc   ", 6), 3);
    EXPECT_EQ(G1LENT("      ", 6), 0);
    EXPECT_EQ(G1LENT("abc   ", 2), 2);
}

TEST_F(DeviceManagement, DeviceDescriptionAndDeviceWindow) {
    bind_recording(90);
    NITDEV(90);
    ZelgPackageState& s = pkg();
    // The nines make the clearing of the integers visible.
    std::array<std::int32_t, 3> ints{9, 9, 9};
    std::array<float, 8> reals{};
    s.orderBuffer[0] = 5;
    DEVESC(ints, 3, reals, 8);
    const auto esc = recording_driver().calls.back();
    EXPECT_EQ(esc.controlWord, 4 * 256 + 65);
    EXPECT_EQ(esc.controlData[1], 3);
    EXPECT_EQ(esc.controlData[3], 8);
    EXPECT_EQ(esc.controlData[4], 81);
    // Integers were cleared, reals preset to 1; real 7 above 0.99 takes real 5.
    EXPECT_EQ(ints[0], 0);
    // The recording driver fills in nothing, so the presets are what comes back. Real 7 is
    // reals[6]; it takes real 5, which is also 1.
    EXPECT_EQ(reals[0], 1.0f);
    EXPECT_EQ(reals[6], 1.0f);

    DEVVAL(2);
    EXPECT_EQ(s.deviceOptionValue[1], 2);
    recording_driver().status_answer = 1001;  // error 100, severity 1
    DEVVAL(3);
    // The refused value 3 is not stored, and severity 1 lets the program go on.
    EXPECT_EQ(s.deviceOptionValue[1], 2);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 100);
    EXPECT_EQ(r[0][5], 3);
    const auto orders = recording_driver().orders();
    // The last order carries 3 in its upper part, so the value did go to the device; the status
    // decided afterwards whether it was kept.
    EXPECT_EQ(orders[orders.size() - 1], 3 * 256 + 3 * 16 + 2);
}

TEST_F(DeviceManagement, ResetForgetsOpenDevicesWithoutReleasingThem) {
    bind_recording(90);
    NITDEV(90);
    recording_driver().calls.clear();
    ZELG();
    EXPECT_TRUE(recording_driver().calls.empty());
    EXPECT_EQ(pkg().currentDevice, 0);
    EXPECT_EQ(pkg().deviceSlot[1], 0);
    // The counter stands at 1 and not 0 straight after ZELG.
    EXPECT_EQ(pkg().errorRecord.callCounter, 1);
    // Type 90 opens again without error 13, because the reset emptied its entry. The driver is not
    // bound a second time, so bindings outlive the reset.
    NITDEV(90);
    EXPECT_EQ(pkg().currentDevice, 1);
}

}  // namespace
