// services/messages/fatal_stops.cpp
//
// SYSERR, the wind-up routines every fatal stop runs, the program end with an exit
// code and the pair of standard units.
#include "services/messages/fatal_stops.hpp"

#include <algorithm>
#include <string>

#include "platform/recio/record_io.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_internal.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace services {
namespace {

struct StandardUnits {
    std::int32_t first = 5;
    std::int32_t second = 6;
};

StandardUnits& standard_units() {
    static StandardUnits units;
    return units;
}

}  // namespace

std::int32_t fatal_report_unit() { return standard_units().second; }

void reset_standard_units() { standard_units() = StandardUnits{}; }

void fatal_stop_sequence() {
    WINDUP();
    WALK();
    STOPRG(1);
}

}  // namespace services

void SYSERR(std::string_view routine) {
    const MsgBuffer& b = services::msg_buffer();
    const std::string stars(static_cast<std::size_t>(std::max(b.nstars, 0)), '*');
    std::string first = stars + " SYSTEM ERROR IN ROUTINE: " + std::string(routine) + " " + stars;
    first.resize(100, ' ');
    UxMsgShowF(-1, -1, first);
    for (std::int32_t i = 0; i < b.line_count; ++i) {
        const auto& line = b.lines[static_cast<std::size_t>(i)];
        std::string rendered(static_cast<std::size_t>(b.nstars + 1), ' ');
        rendered.append(services::trim_keep_first(std::string_view(line.data(), line.size())));
        rendered.resize(100, ' ');
        UxMsgShowF(-1, -1, rendered);
    }
    UxMsgShowF(-1, -1, std::string(100, ' '));
    UxMsgShowF(102, -1, " ");
    services::empty_buffer();
    services::fatal_stop_sequence();
}

void WINDUP() { platform::write_line(services::fatal_report_unit(), " ***** WINDUP DUMMY ROUTINE CALLED"); }

void WALK() {
    const std::int32_t unit = services::fatal_report_unit();
    platform::write_line(unit, "        ");
    platform::write_line(unit, "        ");
    platform::write_line(unit, " %PROGRAM WALKBACK BY NUBRAK:WALK:");
    platform::write_line(unit, " _________________________________");
    platform::write_line(unit, "        ");
    platform::write_line(unit, " %NOT IMPLEMENTED");
}

void STOPRG(std::int32_t exit_code) {
    // The program's wind-up closes what it owns (the model first) while the units
    // are still open; it finds nothing left to do when the stop runs it again.
    platform::wind_up(exit_code);
    platform::close_all_units();
    platform::stop_program(exit_code, "STOPRG");
}

void STDUNT(std::int32_t operation, std::int32_t& first, std::int32_t& second) {
    auto& units = services::standard_units();
    if (operation == 1) {
        units.first = first;
        units.second = second;
    } else if (operation == 2) {
        first = units.first;
        second = units.second;
    }
}
