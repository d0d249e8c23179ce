// graphics/kernel/input_requests.cpp
//
// The input prologue, the pick request and the input exchange.
#include "graphics/kernel/input_requests.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "services/messages/message_module.hpp"

namespace {

// The limit sizes the local list in G1PICK; further tools are reported and ignored.
constexpr std::int32_t kMaxTools = 20;
constexpr std::int32_t kPickClass = 4;
constexpr std::int32_t kCharacterClass = 2;

ZelgPackageState& state() { return graphics::zelg_state(); }

// Stands in when no search is bound: it shows a message and returns 0, so REQCHR reports no codes.
std::int32_t no_search(std::span<std::int32_t> /*codes*/, std::int32_t /*wanted*/) {
    MSGPUT("Picking in stored segments is not available in this version.");
    MSGUSE(2);
    return 0;
}

// The hook is a static inside a function, so it is set on first use and can be bound even during
// the start of other modules.
graphics::StoredSegmentSearch& search_hook() {
    static graphics::StoredSegmentSearch hook = &no_search;
    return hook;
}

graphics::PointInput& point_input() {
    static graphics::PointInput input;
    return input;
}

// The device type of the graphics window, the one device a person picks on.
constexpr std::int32_t kScreenDeviceType = 72;

// The number of points a pick request of n words takes: two words a point.
std::int32_t points_of(std::int32_t n) { return n >= 4 ? 2 : (n >= 2 ? 1 : 0); }

// The first tool of a request may have switched devices, and this brings back the former one.
void reselect_if_changed(std::int32_t saved) {
    if (state().currentType == saved) return;
    std::int32_t number = saved;
    G1SELD(number);
}

}  // namespace

namespace graphics {

// A null search restores the default, so the hook can be called without a test. The former hook is
// returned so that the caller can bind it again later.
StoredSegmentSearch bind_stored_segment_search(StoredSegmentSearch search) {
    return std::exchange(search_hook(), search == nullptr ? &no_search : search);
}

bool last_pick_delivered() { return zelg_is_true(zelg_state().lastPickDelivered); }

// Unlike the search hook, the input may be bound with null functions; G1PICK tests read and record
// before each use.
PointInput bind_point_input(PointInput input) { return std::exchange(point_input(), input); }

}  // namespace graphics

bool G1INPR(std::int32_t routineNumber, std::int32_t tool, std::int32_t inputClass) {
    if (!G1ENTR(routineNumber, 1)) return false;
    ZelgPackageState& s = state();
    // The input state is set up at the first input routine and not again until the flag is
    // cleared.
    if (!zelg_is_true(s.inputInitialised)) {
        s.inputInitialised = kZelgTrue;
        s.pickList = {0, -1};
        s.inputStatus = 0;
    }
    // The class narrows the tool numbers accepted: class 4, used by REQPCK, takes 201..299. An
    // unlisted class accepts 2..999.
    std::int32_t low = 2, high = 999;
    switch (inputClass) {
        case 1: low = high = 2; break;
        case 2: low = high = 3; break;
        case 3: low = 101, high = 199; break;
        case 4: low = 201, high = 299; break;
        case 5: low = 301, high = 399; break;
        case 6: low = 400, high = 499; break;
        default: break;
    }
    s.errorRecord.argumentNumber = 1;
    (void)G1CHKI(tool & 1023, low, high);
    return true;
}

std::int32_t G1TOOL(std::int32_t tool, std::int32_t position) {
    // The low ten bits are the tool number and the next six the device: 5321 = 5 * 1024 + 201 is
    // tool 201 on device 5. Device 0 means the current one.
    const std::int32_t number = tool & 1023;
    const std::int32_t device = (tool / 1024) & 63;
    if (device != 0) {
        // Just the first tool of a list may choose the device, since one request goes to one
        // device. A device in a later tool is reported with severity 2, and the tool is then used
        // on the current device.
        if (position == 1) {
            std::int32_t select = device;
            G1SELD(select);
        } else {
            G1ERRS(412, tool);
        }
    }
    // Hundreds go into the high part and the rest into the low byte: tool 201 becomes 2 * 256 + 1
    // = 513.
    return (number / 100) * 256 + number % 100;
}

std::int32_t G1PICK(float waitTime, std::span<const std::int32_t> tools, std::span<std::int32_t> ints,
                    std::int32_t nInts, std::span<float> words, std::int32_t nWords) {
    ZelgPackageState& s = state();
    s.errorRecord.argumentNumber = 2;
    // Taken before G1TOOL runs, as the first tool can change the selection.
    const std::int32_t saved = s.currentType;
    std::array<std::int32_t, kMaxTools> forms{};
    std::int32_t count = 0;
    for (std::size_t i = 0; i < tools.size() && tools[i] != -1; ++i) {
        // Error 42 has severity 1, so the request goes on with the first twenty tools.
        if (count == kMaxTools) {
            G1ERRS(421, kMaxTools);
            break;
        }
        forms[static_cast<std::size_t>(count)] = G1TOOL(tools[i], count + 1);
        s.orderBuffer[static_cast<std::size_t>(count)] = forms[static_cast<std::size_t>(count)];
        ++count;
    }
    std::int32_t result = 0;
    // Two points are the anchor and the end of a rubber band: the words hold the end
    // first, the points are given with the anchor first.
    const std::int32_t points = std::min(points_of(nWords), points_of(static_cast<std::int32_t>(words.size())));
    auto to_points = [&](std::array<float, 4>& xy) {
        if (points == 2) xy = {words[2], words[3], words[0], words[1]};
        else xy = {words[0], words[1], 0.0f, 0.0f};
    };
    auto to_words = [&](const std::array<float, 4>& xy) {
        if (points == 2) {
            words[0] = xy[2], words[1] = xy[3], words[2] = xy[0], words[3] = xy[1];
        } else {
            words[0] = xy[0], words[1] = xy[1];
        }
    };
    const graphics::PointInput input = point_input();
    // -1 means that the bound input did not answer and the device must be asked. 1 means points
    // were given; any other value is a refusal and leaves the result at 0.
    std::int32_t given = -1;
    if (count > 0 && points > 0 && input.read != nullptr) {
        std::array<float, 4> xy{};
        // The last argument is evaluated after the tools were translated, so it describes the
        // device the first tool selected.
        given = input.read(points, std::span<float>(xy).first(static_cast<std::size_t>(2 * points)),
                           s.currentType == kScreenDeviceType);
        if (given == 1) {
            to_words(xy);
            result = 1;
        }
    }
    if (count == 0) {
        G1ERRS(403, 0);
    } else if (given != -1) {
        // The points were given, or refused, without the device.
    } else {
        s.controlData(1) = 1;
        s.controlData(2) = count;
        s.controlData(3) = 0;
        s.controlData(4) = 0;
        // The control words are integers, so the wait time travels as its unchanged bit pattern.
        s.controlData(5) = std::bit_cast<std::int32_t>(waitTime);
        G1CTRL(5, kControlPick);
        const std::int32_t k = s.controlData(3);
        if (k > 0 && k <= count) {
            const std::int32_t form = forms[static_cast<std::size_t>(k - 1)];
            // The form is turned back into a tool number, 513 into 201. The device bits are gone,
            // so G1INRQ stays on the device already selected.
            G1INRQ(kControlInput, 1, (form / 256) * 100 + form % 256, ints, nInts, words, nWords);
            result = k;
            if (points > 0 && input.record != nullptr) {
                std::array<float, 4> xy{};
                to_points(xy);
                // The record function gets a writable span, and the points are copied back, so a
                // change it makes reaches the caller.
                input.record(std::span<float>(xy).first(static_cast<std::size_t>(2 * points)));
                to_words(xy);
            }
        } else if (k != -1 && k != 0) {
            G1ERRS(193, k);
        }
    }
    reselect_if_changed(saved);
    return result;
}

void G1INRQ(std::int32_t code, std::int32_t argumentBase, std::int32_t tool, std::span<std::int32_t> ints,
            std::int32_t n, std::span<float> reals, std::int32_t m) {
    ZelgPackageState& s = state();
    // The argument numbers follow the calling routine: base 1 reports n as argument 4 and m as
    // argument 6.
    s.errorRecord.argumentNumber = argumentBase + 3;
    n = G1CHKI(n, 0, 80);
    s.errorRecord.argumentNumber += 2;
    m = G1CHKI(m, 0, kZelgReplyWords);
    const std::int32_t saved = s.currentType;
    s.errorRecord.argumentNumber = 1;
    s.controlData(1) = G1TOOL(tool, 1);
    for (std::int32_t i = 0; i < n; ++i) {
        // The caller's values are sent for a tool input. For other codes the words start at 0, so
        // old buffer contents are not taken for an answer.
        const bool given = code == kControlInputTool && static_cast<std::size_t>(i) < ints.size();
        s.orderBuffer[static_cast<std::size_t>(i)] = given ? ints[static_cast<std::size_t>(i)] : 0;
    }
    for (std::int32_t i = 1; i <= m; ++i) {
        const bool given = code == kControlInputTool && static_cast<std::size_t>(i - 1) < reals.size();
        s.setReplyReal(i, given ? reals[static_cast<std::size_t>(i - 1)] : 0.0f);
    }
    // The word after the n integers is preset to 1 and read back below as the input status, so the
    // buffer is used up to n + 1 words.
    s.orderBuffer[static_cast<std::size_t>(n)] = 1;
    s.controlData(2) = n;
    s.controlData(3) = 1;
    s.controlData(4) = m;
    s.controlData(5) = 81;
    G1CTRL(5, code);
    if (code == kControlInput) {
        for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < ints.size(); ++i)
            ints[static_cast<std::size_t>(i)] = s.orderBuffer[static_cast<std::size_t>(i)];
        for (std::int32_t i = 1; i <= m && static_cast<std::size_t>(i - 1) < reals.size(); ++i)
            reals[static_cast<std::size_t>(i - 1)] = s.replyReal(i);
        s.inputStatus = s.orderBuffer[static_cast<std::size_t>(n)];
    }
    // Word 1 held the tool form, so it must be zeroed before it can serve as the status.
    s.controlData(1) = 0;
    G1CTRL(0, kControlStatus);
    if (s.controlData(1) != 0) G1ERRS(s.controlData(1), 0);
    reselect_if_changed(saved);
}

void REQPCK(std::int32_t tool, float& a, float& b) {
    // The outputs are set before the prologue, so they hold 0 on every path that delivers no pick.
    a = 0.0f;
    b = 0.0f;
    if (!G1INPR(223, tool, kPickClass)) return;
    ZelgPackageState& s = state();
    s.pickList = {tool, -1};
    std::array<float, 2> words{};
    const std::array<std::int32_t, 2> list = s.pickList;
    const std::int32_t result = G1PICK(-1.0f, list, {}, 0, words, 2);
    // The flag tells a pick at (0, 0) from no pick, which the two outputs alone cannot do.
    s.lastPickDelivered = zelg_logical(result > 0);
    if (result > 0) {
        a = words[0];
        b = words[1];
    }
}

void REQCHR(std::int32_t tool, std::int32_t wanted, std::span<std::int32_t> codes, std::int32_t& count) {
    count = 0;
    if (!G1INPR(226, tool, kCharacterClass)) return;
    ZelgPackageState& s = state();
    s.errorRecord.argumentNumber = 2;
    // The limit of 10 matches the answer array below.
    wanted = G1CHKI(wanted, 1, 10);
    std::array<std::int32_t, 10> answer{};
    G1INRQ(kControlInput, 1, tool, answer, wanted, {}, 0);
    // A first code of -1 hands the request to the bound stored-segment search, which fills the
    // codes and returns their count.
    if (answer[0] == -1) {
        count = search_hook()(codes, wanted);
        return;
    }
    for (std::int32_t i = 0; i < wanted; ++i) {
        const std::int32_t code = answer[static_cast<std::size_t>(i)];
        // Zero codes are skipped and the rest move up: 65, 0, 66 gives 65, 66 and count 2. Codes
        // beyond the caller's span are dropped.
        if (code == 0 || static_cast<std::size_t>(count) >= codes.size()) continue;
        codes[static_cast<std::size_t>(count++)] = code;
    }
}
