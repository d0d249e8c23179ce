// fuzz/plotter_replies_fuzzer.cpp
//
// The pen plotter's replies. An input is what a plotter on a port answers, byte for
// byte, after which it hangs up; its first byte picks the plotter (the 7475, 7470,
// 7580, 7586 with a sheet feeder, 7550 or 7440). The replies are parsed as numbers,
// read back line by line from a socket, and answer the whole dialogue of the driver:
// the set-up's queries, a drawing, a page change with its sheet-feeder or operator
// wait, a digitised point, a raw reply, the device inquiry and the release. The
// plotter reads everything it is sent (a thread takes it off the socket), as a plotter
// on a port does. Nothing may crash, store more than the reply buffer holds, or wait
// beyond the bound: the waits run on a clock of the harness, and the whole dialogue
// must end within a few minutes of it however the plotter answers.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/penplotter/penplotter_driver.hpp"
#include "graphics/drivers/penplotter/plotter_replies.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/messages/message_module.hpp"

namespace {

constexpr std::int64_t kDialogueBound = 5 * 60 * 1000;  // virtual milliseconds

std::int64_t& clock_ms() {
    static std::int64_t t = 0;
    return t;
}
std::int64_t now() { return clock_ms(); }
bool wait_readable(int fd, std::int32_t milliseconds) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) return true;
    clock_ms() += milliseconds;
    return false;
}
void pause(std::int32_t milliseconds) { clock_ms() += milliseconds; }

struct Plotter {
    std::int32_t type;
    std::int32_t model_option;
};
constexpr std::array<Plotter, 6> kPlotters = {{{4, 0}, {9, 0}, {18, 0}, {18, 7586}, {80, 0}, {83, 0}}};

// A socket pair whose far end has said the input and hung up.
bool plotter_saying(std::string_view said, int fds[2]) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return false;
    std::size_t done = 0;
    while (done < said.size()) {
        const ssize_t n = ::write(fds[1], said.data() + done, said.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::shutdown(fds[1], SHUT_WR);
    return true;
}

void dialogue(const Plotter& p, int handle) {
    graphics::reset_package();
    graphics::reset_penplotter_driver();
    graphics::install_drivers();
    ZELG();
    const std::vector<std::int32_t> options = {handle, 0, 0, 0, p.model_option};
    NITOPT(options, 5);
    NITDEV(p.type);
    const std::array<float, 4> window = {0.0f, 1.0f, 0.0f, 1.0f};
    WINDW(window);
    OPNPIC(1);
    PNTC2(0.1f, 0.1f, 0);
    PNTC2(0.9f, 0.4f, 1);
    COLSEL(3);
    MRKDRW(2);
    CLSPIC();
    CLRDEV(p.type, 0);
    OPNPIC(2);
    PNTC2(0.2f, 0.2f, 0);
    PNTC2(0.3f, 0.8f, 1);
    CLSPIC();
    ZelgPackageState& s = graphics::zelg_state();
    s.orderBuffer[0] = 513;  // a digitised point
    s.controlData(1) = 0;
    s.controlData(2) = 1;
    s.controlData(3) = 1;
    G1CTRL(5, 70);
    s.controlData(1) = 513;
    G1CTRL(5, 72);
    s.controlData(1) = 2325;  // a raw reply of up to 40 characters
    s.controlData(2) = 40;
    G1CTRL(5, 72);
    std::array<std::int32_t, 24> ints{};
    std::array<float, 6> reals{};
    DEVESC(ints, 24, reals, 6);
    RLSDEV(p.type);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    TALVUN(0, 5, 2);
    graphics::set_plotter_clock({&now, &wait_readable});
    graphics::set_plot_sleep_call(&pause);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const std::string_view text = fuzz::as_text(data, size);

    std::vector<std::int32_t> chars(text.begin(), text.end());
    for (std::int32_t& c : chars) c &= 255;
    const graphics::PlotterNumbers numbers = graphics::parse_plotter_reply(chars, static_cast<std::int32_t>(chars.size()));
    if (numbers.count < 0 || numbers.count > graphics::kReplyNumbers) std::abort();

    int fds[2] = {-1, -1};
    if (!plotter_saying(text, fds)) return 0;
    clock_ms() = 0;
    {
        graphics::ReplyChannel channel;
        channel.open(fds[0]);
        std::size_t lines = 0;
        while (channel.read_line(clock_ms() + 60000) == graphics::ReplyChannel::Result::kLine) {
            if (channel.length() < 0 || channel.length() > graphics::kReplyBufferLength) std::abort();
            if (++lines > size + 1) std::abort();  // every line takes at least its end
        }
    }
    ::close(fds[0]);
    ::close(fds[1]);

    if (!plotter_saying(text.substr(size > 0 ? 1 : 0), fds)) return 0;
    clock_ms() = 0;
    // The plotter takes what the driver sends until the driver's end closes.
    std::thread reader([peer = fds[1]] {
        char sink[4096];
        while (::read(peer, sink, sizeof sink) > 0) {
        }
    });
    const Plotter& plotter = kPlotters[size > 0 ? data[0] % kPlotters.size() : 0];
    try {
        dialogue(plotter, fds[0]);
    } catch (const platform::ProgramStop&) {
        std::abort();  // the replies of a plotter may never end the program
    }
    if (clock_ms() > kDialogueBound) std::abort();
    ::close(fds[0]);
    reader.join();
    ::close(fds[1]);
    return 0;
}
