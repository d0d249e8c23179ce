// environment/library/scatter_diagram_records.cpp
//
// The standard scatter diagrams as they are stored.
#include <cmath>

#include "environment/library/scatter_diagrams.hpp"

namespace environment {

// Builds two scatter diagrams from cell tables, splitting each cell into parallel lists of height,
// period and probability, then derives the total and the class counts from those lists. Values
// within 0.001 of a class's first value join that class, so 0.5, 0.5005 and 1.5 count as two.
std::int32_t count_classes(std::span<const float> values) {
    std::vector<float> classes;
    for (const float v : values) {
        bool fresh = true;
        for (const float c : classes)
            if (!(std::fabs(v - c) > 0.001f)) fresh = false;
        if (fresh) classes.push_back(v);
    }
    return static_cast<std::int32_t>(classes.size());
}

std::vector<ScatterDiagram> standard_scatter_diagrams() {
    std::vector<ScatterDiagram> out(2);
    auto fill = [](ScatterDiagram& d, std::span<const ScatterCell> cells, float divisor) {
        for (const auto& c : cells) {
            d.hs.push_back(c.hs);
            d.tz.push_back(c.tz);
            // The divisor turns table values into probabilities: 250 with divisor 100000 is stored
            // as 0.0025, while divisor 1 keeps the value unchanged.
            d.prb.push_back(c.value / divisor);
        }
        d.type = "SCATTER";
        float sum = 0.0f;
        for (const float p : d.prb) sum += p;
        d.total = sum;
        d.n_hs = static_cast<float>(count_classes(d.hs));
        d.n_tz = static_cast<float>(count_classes(d.tz));
    };
    out[0].name = "ZRV-NA";
    out[0].text = "ZRV North Atlantic";
    fill(out[0], north_atlantic_cells(), 100000.0f);
    out[1].name = "ZRV-WW";
    out[1].text = "ZRV World Wide trade";
    fill(out[1], world_wide_cells(), 1.0f);
    return out;
}

}  // namespace environment
