// services/print/print_bridge.cpp
//
// The hooks of the toolkit for screen print lines and paging, and the command-line
// argument values of the print module. See print_bridge.hpp.
#include "services/print/print_bridge.hpp"

#include <cstdio>
#include <utility>

namespace services {
namespace {

struct BridgeState {
    PrintBridge bridge;
    std::function<bool()> screen_stopped;
    PrintArguments arguments;
};

BridgeState& bridge_state() {
    static BridgeState state;
    return state;
}

}  // namespace

void bind_print_bridge(PrintBridge bridge) { bridge_state().bridge = std::move(bridge); }

void unbind_print_bridge() {
    bridge_state().bridge = PrintBridge{};
    bridge_state().screen_stopped = {};
}

void bind_screen_stop(std::function<bool()> stopped) { bridge_state().screen_stopped = std::move(stopped); }

void set_print_arguments(PrintArguments arguments) {
    bridge_state().arguments = std::move(arguments);
}

const PrintArguments& print_arguments() { return bridge_state().arguments; }

void send_screen_line(std::string_view line) {
    const auto& hook = bridge_state().bridge.screen_line;
    if (hook) {
        hook(line);
        return;
    }
    // Line mode without the toolkit: the screen is standard output.
    write_screen_line(line);
}

void write_screen_line(std::string_view line) {
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::int32_t ask_print_pager() {
    const auto& hook = bridge_state().bridge.pager;
    return hook ? hook() : 1;
}

bool screen_stopped() {
    const auto& hook = bridge_state().screen_stopped;
    return hook && hook();
}

}  // namespace services
