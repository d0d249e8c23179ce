// fatigue/reports/hotspot_results.hpp
//
// The hot-spot results table of the results print (TVPRHT, declared with the print
// driver): one row per hot spot, each printing its hot spot and its two
// interpolation points, in the order of the priority, filtered by the usage-factor
// range. The helpers here are the cell texts that the table shares with its tests.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace fatigue_reports {

// The shown name of a wave spectrum in the hot-spot table, by its first four
// characters ("PDPM" "PM", "PDJO" "Jonswap", "PDGM" "GenGamma", "PDIS" "ISSC",
// "PDOH" "OchiHubb"); any other name as stored.
std::string spectrum_alias_hotspot(std::string_view name);
// The label of a hot-spot fatigue point: 1 "HotS", 2 "t1/2", 3 "t3/2".
std::string hotspot_point_label(std::int32_t point);
// The side text of a point: shells 0 "MidPlane", 1 "-zSide", 2 "+zSide", other
// values blank; other elements 0 blank and other values their number; below 0 blank.
std::string hotspot_side_text(std::int32_t side, bool shell);

}  // namespace fatigue_reports
