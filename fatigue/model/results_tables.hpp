// fatigue/model/results_tables.hpp
//
// The results tables of checked points, each in a results directory of its own:
// principal stresses per wave direction and sea state (FS1, FS2), part cycles and
// part damage of the sea states (PCS, PDS), the spectral moments of the response
// (MM0, MM1, MM2, MM4), the static stress components (STA) and, for the long-term
// statistics, one spectral-moment table of one stress component per directory
// (TVDMXX, moments M0 and M2 of ten components). Every table starts with the
// integer-array key IDT (run, element or hot spot, point; STA and the component
// tables add the position in the run's list of kept components), the fatigue check
// case FCC and the array dimension NSZ.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "storage/schema/table_definitions.hpp"

// Each defines its table in the current directory; status 0, or the definer's
// failure status.
void TVDFS1(std::int32_t& status);
void TVDFS2(std::int32_t& status);
void TVDPCS(std::int32_t& status);
void TVDPDS(std::int32_t& status);
void TVDMM0(std::int32_t& status);
void TVDMM1(std::int32_t& status);
void TVDMM2(std::int32_t& status);
void TVDMM4(std::int32_t& status);
void TVDSTA(std::int32_t& status);
// Defines the spectral-moment table k = number - base (1 to 20) named name (three
// characters): moment M0 for odd k, M2 for even k, of the stress component
// (k+1)/2 of the component list. Status 0; -1 (nothing defined) for a k outside
// 1 to 20; else the definer's failure status.
void TVDMXX(std::int32_t number, std::int32_t base, std::string_view name, std::int32_t& status);

namespace fatigue {

// The ten stress components in the order of the moment tables.
inline constexpr std::array<std::string_view, 10> kStressComponentNames = {
    "Sp1", "Seq", "Sxx", "Syy", "Szz", "Sxy", "Szx", "Syz", "Sp2", "Sp3"};
// Table names of the moment directories of component i: M0 and M2. The seventh and
// eighth codes are YZ and ZX while the seventh and eighth names are Szx and Syz;
// both lists are used as they stand.
inline constexpr std::array<std::string_view, 10> kMomentM0Codes = {"P10", "EQ0", "XX0", "YY0", "ZZ0",
                                                                     "XY0", "YZ0", "ZX0", "P20", "P30"};
inline constexpr std::array<std::string_view, 10> kMomentM2Codes = {"P12", "EQ2", "XX2", "YY2", "ZZ2",
                                                                     "XY2", "YZ2", "ZX2", "P22", "P32"};

// The schemas of the nine per-point results tables, FS1 ... STA.
const storage::TableSchema& results_table(std::string_view name);

}  // namespace fatigue
