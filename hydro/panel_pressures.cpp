// hydro/panel_pressures.cpp
//
// RW1PAP and RW1PAP_TNK.
#include "hydro/panel_pressures.hpp"

#include <algorithm>
#include <array>

#include "numerics/table_lookup.hpp"

namespace {

constexpr std::string_view kMessage = "panel pressures from WAMIT files.";

}  // namespace

// The file is read twice: the first pass finds the largest panel index, the second looks up a
// reference for each line. PANELS is therefore complete before matching starts and keeps its value
// if a line then finds no match.
void RW1PAP(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& PANELS,
            std::int32_t& STATUS) {
    (void)CARD;  // no record is written
    STATUS = 0;
    PANELS = 0;
    hydro::WamitFile file(UNIT);
    std::array<double, 8> v{};
    // The largest first panel index, then the match of every line.
    for (;;) {
        const hydro::LineRead got = file.read(v);
        if (got == hydro::LineRead::kEnd) break;
        // Damage is tested first, so the index is judged only on a line that was read. It must be
        // whole before the cast below, which would otherwise drop a fraction silently.
        if (hydro::damaged(got) || !hydro::whole_number(v[2])) {
            STATUS = hydro::report_abort(kMessage, [&] { hydro::detail_damaged(file, hydro::kPanelFields); });
            return;
        }
        PANELS = std::max(PANELS, static_cast<std::int32_t>(v[2]));
    }
    std::int32_t io = 0;
    hydro::ReferenceFinder finder(MATCH, 0);
    // The first pass stopped at the end of the file; without the rewind the second would end at
    // once and match nothing.
    if (!file.rewind(io)) {
        STATUS = hydro::report_abort(kMessage, [&] { hydro::detail_unreadable(file); });
        return;
    }
    for (;;) {
        const hydro::LineRead got = file.read(v);
        if (got == hydro::LineRead::kEnd) return;
        if (hydro::damaged(got)) {
            STATUS = hydro::report_abort(kMessage, [&] { hydro::detail_damaged(file, hydro::kPanelFields); });
            return;
        }
        std::int32_t reference = 0;
        // The references hold radians and rad/s, so heading and period are converted before the
        // search. The number found is not used further; only a failure matters, and the first one
        // ends the pass.
        if (finder.find(ANGCNV("D2R", static_cast<float>(v[1])), OMEGAT(static_cast<float>(v[0])), reference) != 0) {
            STATUS = hydro::report_abort(kMessage);
            return;
        }
    }
}

// No argument is used and no file is touched; STATUS 0 lets the caller go on.
void RW1PAP_TNK(std::int32_t UNIT, std::string_view PREFIX, std::string_view NAME, std::string_view CARD,
                const hydro::Matching& MATCH, std::int32_t PANELS, std::int32_t& STATUS) {
    (void)UNIT;
    (void)PREFIX;
    (void)NAME;
    (void)CARD;
    (void)MATCH;
    (void)PANELS;
    STATUS = 0;
}
