// graphics/kernel/device_management.cpp
//
// Opening, selecting, clearing and releasing devices, device options and inquiries.
#include "graphics/kernel/device_management.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "services/utility/text_trim.hpp"

namespace {

constexpr std::int32_t kMaxDeviceNumber = 9999;
constexpr std::int32_t kNullDeviceType = 1;
// Grey or pen value of colour indices 0..7 on a device without its own colour table.
constexpr std::array<std::int32_t, 8> kColourMap = {100, 0, 60, 30, 20, 50, 10, 40};
constexpr std::string_view kCreatorText = "BREXO(ZELG-F)";

ZelgPackageState& state() { return graphics::zelg_state(); }

void set_argument(std::int32_t position) { state().errorRecord.argumentNumber = position; }

// Tables indexed through this helper are mostly counted from 1, so the index is passed on
// unshifted.
std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// Slot of the type among the deviceTypeCount codes of the loaded table, 0 when absent.
std::int32_t find_slot(std::int32_t type) {
    const ZelgPackageState& s = state();
    // The loop is bounded by the loaded count and by the table size, so a larger count cannot lead
    // past the table.
    for (std::int32_t slot = 1; slot <= s.deviceTypeCount && slot <= kZelgDeviceTypeCount; ++slot)
        if (s.deviceType[at(slot)] == type) return slot;
    return 0;
}

// Re-selects a remembered type (none when it is -1).
void reselect(std::int32_t type) {
    // G1SELD writes the checked number back through its reference, so it gets a local copy.
    std::int32_t number = type;
    G1SELD(number);
}

// Stores one option text without trailing blanks, cut to 40 characters.
void store_option_text(std::int32_t k, std::string_view text) {
    ZelgPackageState& s = state();
    const std::string_view trimmed = text.substr(0, static_cast<std::size_t>(G1LENT(text, static_cast<std::int32_t>(text.size()))));
    const std::size_t length = std::min<std::size_t>(trimmed.size(), kZelgOptionTextLength);
    auto& target = s.optionText[at(k)];
    // Blanks first, so that a shorter text leaves no characters of the former one behind it.
    target.fill(' ');
    std::copy_n(trimmed.begin(), length, target.begin());
    s.optionTextLength[at(k)] = static_cast<std::int32_t>(length);
    // The uncut text is kept beside the 40-character one, because option_text_whole must return a
    // file name in full.
    s.optionTextWhole[at(k)].assign(trimmed);
}

// Stores integer options by the count rule of DEVOPT.
void store_options(std::array<std::int32_t, 21>& options, std::span<const std::int32_t> values, std::int32_t count) {
    if (count < 0) {
        // A count of -5 puts the first value into option 5 and leaves the other options as they
        // were.
        if (!values.empty()) options[at(-count)] = values[0];
        return;
    }
    // Values go to options 1..count; options beyond the count, or beyond the end of a shorter
    // span, keep their former values.
    for (std::int32_t i = 1; i <= count && at(i) <= values.size(); ++i) options[at(i)] = values[at(i - 1)];
}

}  // namespace

void NITDEV(std::int32_t number) {
    if (!G1ENTR(1, 3)) return;
    ZelgPackageState& s = state();
    // Remembered so that a failed initialisation can go back to the device that was current
    // before.
    const std::int32_t previous = s.currentType;
    set_argument(1);
    number = G1CHKI(number, 0, kMaxDeviceNumber);
    // The number 1072 splits into variant 10 and type 72.
    const std::int32_t variant = number / 100;
    const std::int32_t type = number % 100;

    const std::int32_t slot = find_slot(type);
    if (slot == 0) G1ERRS(133, type);
    std::int32_t entry = 0;
    // The loop runs through all entries even after a free one is found, since the same type may be
    // open in a later entry.
    for (std::int32_t e = 1; e <= kZelgOpenDeviceCount; ++e) {
        if (s.deviceSlot[at(e)] == slot) G1ERRS(133, type);
        if (entry == 0 && s.deviceSlot[at(e)] == 0) entry = e;
    }
    if (entry == 0) G1ERRS(133, type);

    // The entry must be filled before the selection, because G1SELD finds a device by searching
    // deviceSlot.
    s.deviceSlot[at(entry)] = slot;
    std::int32_t select = type;
    G1SELD(select);
    G1DRVR(1);

    // The initialise request. Word 2 would carry a reference to segmentStoreRoot;
    // drivers here reach the package state directly, so it is 0.
    s.controlData(1) = variant + 4096 * (entry - 1);
    s.controlData(2) = 0;
    s.controlData(3) = type * 256 + 2;
    // Words 4 to 6 are cleared here and read back after the request as the device's kind, second
    // value and capabilities.
    s.controlData(4) = 0;
    s.controlData(5) = 0;
    s.controlData(6) = 0;
    // The ten initialisation options follow the six fixed words, which makes the 16 words of the
    // request.
    for (std::int32_t i = 1; i <= 10; ++i) s.controlData(6 + i) = s.initOptions[at(i)];
    G1CTRL(16, kControlInitialise);

    // Word 1 is zeroed before the status request, so it stays 0 if nothing is reported there.
    s.controlData(1) = 0;
    G1CTRL(1, kControlStatus);
    const std::int32_t status = s.controlData(1);
    if (status != 0) {
        // A status is an error code, number times 10 plus severity. G1ERRS does not return for
        // severities 3 and 4, so the entry is freed and the former device selected before it is
        // called. With severity 1 or 2 the device stays open and its record is filled below.
        if (status % 10 >= 3) {
            s.deviceSlot[at(entry)] = 0;
            reselect(previous);
        }
        G1ERRS(status, type);
    }

    auto& record = s.deviceRecord[at(entry)];
    record[kDeviceKind] = s.controlData(4);
    record[kDeviceValue2] = s.controlData(5);
    // The null device is given capability 1 whatever its driver answered; G1COLD tests that bit
    // and so sends it colour orders. The pattern and hatch limits are derived from this word and
    // must come after it.
    record[kDeviceCaps] = type == kNullDeviceType ? 1 : s.controlData(6);
    record[kDevicePatternLimit] = zelg_pattern_limit(record[kDeviceCaps]);
    record[kDeviceHatchLimit] = zelg_hatch_limit(record[kDeviceCaps]);
    s.deviceOptionValue[at(entry)] = 1;
    // Each open device has its own copy of the map, because G1COLD changes pen values for one
    // device at a time.
    std::copy(kColourMap.begin(), kColourMap.end(), s.deviceColourMap[at(entry)].begin());
    // An entry can be used again after RLSDEV, so marks left by the former device are wiped.
    s.devicePatternSent[at(entry)].fill(0);
    s.deviceHatchSent[at(entry)].fill(0);

    // Options serve one opening. They are cleared after the initialise request, as drivers fetch
    // them through G1DOPT while it runs; clearing them earlier would hand the driver empty
    // options.
    s.initOptions.fill(0);
    s.deviceOptions.fill(0);
    s.optionTextLength.fill(0);
    for (std::string& text : s.optionTextWhole) text.clear();
    s.hostWindow = 0;
}

void G1SELD(std::int32_t& number) {
    ZelgPackageState& s = state();
    // Device, slot and type change together here and below; code elsewhere relies on the three
    // describing the same device.
    if (number == -1) {
        s.currentDevice = 0;
        s.currentSlot = 0;
        s.currentType = -1;
        return;
    }
    // Nothing is done when the type is already current. The test does not look at deviceSlot, so a
    // caller that frees the current entry must select -1 or another type afterwards, as RLSDEV
    // does.
    if (number == s.currentType) return;
    number = G1CHKI(number, 0, kMaxDeviceNumber);
    const std::int32_t type = number % 100;
    for (std::int32_t e = 1; e <= kZelgOpenDeviceCount; ++e) {
        const std::int32_t slot = s.deviceSlot[at(e)];
        if (slot <= 0 || s.deviceType[at(slot)] != type) continue;
        // While a segment is open, the update request is made before the current device changes,
        // so that it goes to the device being left.
        if (s.openSegment > 0 && e != s.currentDevice) G1CTRL(0, kControlUpdate);
        s.currentDevice = e;
        s.currentSlot = slot;
        s.currentType = type;
        return;
    }
    G1ERRS(133, number);
}

void SELDEV(std::int32_t number) {
    if (!G1ENTR(3, 3)) return;
    set_argument(1);
    number = G1CHKI(number, 0, kMaxDeviceNumber);
    G1SELD(number);
}

void CLRDEV(std::int32_t number, std::int32_t mode) {
    if (!G1ENTR(4, 3)) return;
    ZelgPackageState& s = state();
    set_argument(1);
    // The variant is dropped, so 1072 and 72 clear the same device.
    std::int32_t type = G1CHKI(number, 0, kMaxDeviceNumber) % 100;
    const std::int32_t remembered = s.currentType;
    G1SELD(type);
    set_argument(2);
    mode = G1CHKI(mode, 0, 255);
    G1CLRD(mode);
    // The remembered type may be -1, in which case there is again no current device.
    reselect(remembered);
}

void G1CLRD(std::int32_t mode) {
    ZelgPackageState& s = state();
    // The page-end order comes before the deletion of the segments kept for the device.
    G1ORD3(kOrderPen, kSubtypePageEnd, mode);
    const std::int32_t kind = s.deviceRecord[at(s.currentDevice)][kDeviceKind];
    // Kind 1 has its segments deleted in any case, kinds from 3 up when a segment store exists,
    // and kind 2 not at all.
    if (kind == 1 || (kind >= 3 && s.segmentStoreRoot != 0)) G1SEGS(4, s.currentDevice);
}

void RLSDEV(std::int32_t number) {
    if (!G1ENTR(2, 3)) return;
    ZelgPackageState& s = state();
    std::int32_t remembered = s.currentType;
    set_argument(1);
    number = G1CHKI(number, 0, kMaxDeviceNumber);
    G1SELD(number);
    G1CLRD(kPageEndLast);
    // The driver is called while the entry is still filled and current; the entry is freed after
    // that.
    G1DRVR(3);
    s.deviceSlot[at(s.currentDevice)] = 0;
    // If the released device was the current one, none is current afterwards. Without this line
    // G1SELD would see an unchanged type, return at once and leave the freed entry selected.
    // Releasing another device brings back the former one.
    if (s.currentType == remembered) remembered = -1;
    reselect(remembered);
}

void INQDRV(std::int32_t type, std::int32_t& result) {
    if (!G1ENTR(5, 3)) return;
    ZelgPackageState& s = state();
    // The code is looked up as given, without taking it mod 100, so a number with a variant is not
    // reduced to its type.
    const std::int32_t slot = find_slot(type);
    if (slot == 0) {
        result = -2;
        return;
    }
    // Just the slot is switched for the inquiry, so a type can be asked about without being open.
    // It must be put back, or it would no longer match currentDevice and currentType.
    const std::int32_t saved = s.currentSlot;
    // The order word serves as the answer: it is set to 0, and a value other than 0 after the
    // driver call means that the type has no real driver.
    s.orderWord() = 0;
    s.currentSlot = slot;
    G1DRVR(2);
    result = s.orderWord() == 0 ? 1 : -1;
    s.currentSlot = saved;
}

void NITOPT(std::span<const std::int32_t> values, std::int32_t count) {
    if (!G1ENTR(14, -1)) return;
    ZelgPackageState& s = state();
    set_argument(2);
    count = G1CHKI(count, 0, 10);
    // Unlike DEVOPT, this replaces the whole block 1..10, so options from an earlier call do not
    // survive.
    for (std::int32_t i = 1; i <= 10; ++i)
        s.initOptions[at(i)] = (i <= count && at(i) <= values.size()) ? values[at(i - 1)] : 0;
}

void UPDAT(std::int32_t mode) {
    if (!G1ENTR(15, 1)) return;
    set_argument(1);
    (void)G1CHKI(mode, 0, 1);
    G1CTRL(0, kControlUpdate);
}

void ZELG() {
    ZelgPackageState& s = state();
    // The flags must be cleared before G1ENTR is called, because that call is itself the next
    // prologue.
    s.packageInitialised = kZelgFalse;
    s.moduleInitFlags.fill(kZelgFalse);
    (void)G1ENTR(17, -1);
}

void DEVOPT(std::span<const std::int32_t> values1, std::int32_t count1, std::span<const std::int32_t> values2,
            std::int32_t count2, std::span<const std::string> texts, std::int32_t count3) {
    if (!G1ENTR(19, -1)) return;
    ZelgPackageState& s = state();
    set_argument(2);
    // Both signs are allowed within the 20 options, which keeps the index -count inside the
    // 21-element arrays.
    count1 = G1CHKI(count1, -20, 20);
    store_options(s.initOptions, values1, count1);
    set_argument(4);
    count2 = G1CHKI(count2, -20, 20);
    store_options(s.deviceOptions, values2, count2);
    set_argument(6);
    count3 = G1CHKI(count3, -10, 10);
    // Texts follow the same count rule as the integers: -3 stores the first text as option 3
    // alone.
    if (count3 < 0) {
        if (!texts.empty()) store_option_text(-count3, texts[0]);
    } else {
        for (std::int32_t i = 1; i <= count3 && at(i) <= texts.size(); ++i) store_option_text(i, texts[at(i - 1)]);
    }
}

void DEVVAL(std::int32_t window) {
    if (!G1ENTR(403, 2)) return;
    ZelgPackageState& s = state();
    s.orderLength = 1;
    s.orderWord() = zelg_subtype_order_word(kOrderDeviceOption, kSubtypeSelectWindow, window);
    G1SEND();
    // The window order itself returns no result, so the device status is asked for right after it
    // is sent.
    s.controlData(1) = 0;
    G1CTRL(1, kControlStatus);
    const std::int32_t status = s.controlData(1);
    if (status != 0) {
        set_argument(1);
        G1ERRS(status, window);
        // After a severity 1 or 2 report the routine ends here, and the window recorded for the
        // device stays the former one.
        return;
    }
    s.deviceOptionValue[at(s.currentDevice)] = window;
}

void DEVESC(std::span<std::int32_t> ivalues, std::int32_t n, std::span<float> rvalues, std::int32_t m) {
    if (!G1ENTR(300, 1)) return;
    ZelgPackageState& s = state();
    set_argument(2);
    n = G1CHKI(n, 0, 80);
    set_argument(4);
    m = G1CHKI(m, 0, kZelgReplyWords);
    // Fields the driver does not fill come back as 0 for integers and 1.0 for reals.
    std::fill_n(s.orderBuffer.begin(), n, 0);
    for (std::int32_t i = 1; i <= m; ++i) s.setReplyReal(i, 1.0f);
    s.controlData(1) = n;
    s.controlData(2) = 1;
    s.controlData(3) = m;
    s.controlData(4) = 81;
    G1CTRL(4, kControlDescribe);
    // Real 7 was preset to 1.0, so a value still above 0.99 is replaced by real 5. For m below 7
    // it was not preset and is left alone.
    if (m >= 7 && s.replyReal(7) > 0.99f) s.setReplyReal(7, s.replyReal(5));
    for (std::int32_t i = 0; i < n && at(i) < ivalues.size(); ++i) ivalues[at(i)] = s.orderBuffer[at(i)];
    for (std::int32_t i = 1; i <= m && at(i) <= rvalues.size(); ++i) rvalues[at(i - 1)] = s.replyReal(i);
}

void G1DOPT(std::span<std::int32_t> values1, std::int32_t count1, std::span<std::int32_t> values2,
            std::int32_t count2, std::span<std::int32_t> lengths, std::span<std::string> texts,
            std::int32_t count3) {
    const ZelgPackageState& s = state();
    for (std::int32_t i = 1; i <= std::min(count1, 20) && at(i) <= values1.size(); ++i)
        values1[at(i - 1)] = s.initOptions[at(i)];
    for (std::int32_t i = 1; i <= std::min(count2, 20) && at(i) <= values2.size(); ++i)
        values2[at(i - 1)] = s.deviceOptions[at(i)];
    // A length is delivered even when it is 0, but the text itself is then left untouched, so a
    // driver must look at the length first.
    for (std::int32_t i = 1; i <= std::min(count3, 10); ++i) {
        const std::int32_t length = s.optionTextLength[at(i)];
        if (at(i) <= lengths.size()) lengths[at(i - 1)] = length;
        if (length >= 1 && at(i) <= texts.size())
            texts[at(i - 1)].assign(s.optionText[at(i)].data(), static_cast<std::size_t>(length));
    }
}

namespace graphics {

std::string option_text_whole(std::int32_t k) {
    const ZelgPackageState& s = state();
    // The stored length decides whether an option exists; NITDEV resets it together with the
    // texts.
    if (k < 1 || k > 10 || s.optionTextLength[at(k)] <= 0) return {};
    return s.optionTextWhole[at(k)];
}

}  // namespace graphics

void G1HTXT(std::int32_t kind, std::span<char> text, std::int32_t& length) {
    std::string answer(kind == 1 ? kCreatorText : std::string_view());
    if (kind >= 3 && kind <= 5) {
        std::array<std::int32_t, 24> words{};
        std::int32_t n = 0;
        // The date service delivers character codes as integers, and n says how many of them
        // count.
        ZGDATE(kind, words, n);
        for (std::int32_t i = 0; i < n; ++i) answer.push_back(static_cast<char>(words[static_cast<std::size_t>(i)]));
    }
    if (answer.empty()) answer.assign(1, '?');
    services::copy_padded(text, answer);
    // The length is cut to the room in the caller's span: a 24-character answer in a span of 10
    // reports 10.
    length = static_cast<std::int32_t>(std::min(answer.size(), text.size()));
}

std::int32_t PLTFIL(std::int32_t type, std::string_view name) {
    (void)G1ENTR(0, -1);
    ZelgPackageState& s = state();
    const auto length = static_cast<std::size_t>(G1LENT(name, static_cast<std::int32_t>(name.size())));
    const std::string_view whole = name.substr(0, length);
    // These types open no file here. The name waits as option text 1 for the next NITDEV, so
    // PLTFIL has to be called before it.
    if (type == 3 || type == 8) {
        s.plotTitle.assign(whole);
        store_option_text(1, whole);
        return 99;
    }
    std::vector<std::int32_t> words(whole.begin(), whole.end());
    // A plain char may be signed, so a byte above 127 could arrive negative; the mask turns -28
    // into 228.
    for (std::int32_t& w : words) w &= 255;
    return ZGOPEN(words, static_cast<std::int32_t>(words.size()));
}

void G1SHWN(std::int64_t window) { state().hostWindow = window; }

void G1HWND(std::int64_t& window) { window = state().hostWindow; }

std::int32_t G1LENT(std::string_view text, std::int32_t declaredLength) {
    // A negative declared length counts as 0 and one beyond the text is cut to its size. "AB  "
    // with declared length 3 gives 2, and an all-blank text gives 0.
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(declaredLength, 0)));
    while (n > 0 && text[n - 1] == ' ') --n;
    return static_cast<std::int32_t>(n);
}
