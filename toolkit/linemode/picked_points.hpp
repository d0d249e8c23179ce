// toolkit/linemode/picked_points.hpp
//
// Points picked in the graphics window, in the command language. A point is given as
// two reals X Y, normalised device coordinates of the graphics window's drawing area
// (0 to 1 each way, from its lower left corner), the numbers a pick in the window
// delivers. How a command uses it: the command asks for its points through the
// graphics package's pick request (REQPCK, or G1PICK with four words for the two
// corners of a rubber band), after its own message ("Mark point 1 of 2 within
// graphics display."); it does nothing else. The start-up binds the routines below as
// the package's point input (graphics::bind_point_input), and then:
//   - the numbers that follow the command's words on its line are the points
//     (VIEW ZOOM IN 0.25 0.30 0.70 0.75), in the window interface's command line as
//     in line mode; a command file's lines give them so too;
//   - in line mode, where no device takes picks, the numbers not on the line are
//     asked for ("X Y? ") and read from the command input like any prompted value;
//   - in the window interface the window is picked on, and every point it delivers is
//     rounded to four decimals, used so, and appended to the command's journal line;
//     the journal line is the command as a line-mode user types it.
// A number that is not one, or lies outside 0 to 1, is refused with its message, and
// so is the request: the command refuses and changes nothing. ".." ends the request
// without a point, as Escape ends a pick in the window. A refused or cancelled
// command journals nothing.
#pragma once
#include <cstdint>
#include <span>
#include <string>

struct Item;

namespace linemode {

// The answers of read_picked_points.
enum PickedPointsAnswer : std::int32_t {
    kPointsNotGiven = -1,  // the command input holds none: the device is to be picked on
    kPointsRefused = 0,    // refused (said why) or cancelled: no point
    kPointsGiven = 1,
};

// Reads count points (X and Y of each in turn into xy) from the command input: the
// numbers queued on the command's line, then, when device_picks is false and line
// mode has an input to read, the lines it prompts for.
std::int32_t read_picked_points(std::int32_t count, std::span<float> xy, bool device_picks);
// A point picked on the device (X and Y of each in turn): put within 0 to 1, rounded
// in place to the journal's four decimals and kept for the command's journal line.
void record_picked_points(std::span<float> xy);
// Appends the kept coordinates of the command's points to its pending journal
// elements (the item is the one that completed the command) and forgets them.
void journal_picked_points(Item* item);
// The journal's text of a picked coordinate: fixed, four decimals.
std::string picked_point_text(float value);

}  // namespace linemode
