// response/graphs/point_plot.hpp
//
// The specific-point plot: the chosen specific points as single marks in one
// coordinate plane of the open graph display.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Plots COUNT points named in NAMES in the plane PLANE ("XY", "XZ" or "YZ": the
// coordinates along the graph's X and Y axes). STATUS 0, raised by one for each point
// the drawing library refused; -1 when no point was drawn or the drawing failed.
void DISSPP(std::int32_t COUNT, std::span<const std::string> NAMES, std::string_view PLANE, std::int32_t& STATUS);
