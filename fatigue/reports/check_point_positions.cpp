// fatigue/reports/check_point_positions.cpp
//
// The check-point coordinates of the element results print from TVCPOS. A usage
// record keeps the surface code of its result points, not the stress-point
// alternative of its element, so the alternative is taken from the interface file:
// the first one whose stress-point definition of the element exists (the model
// transfer reads the same definitions for its members).
#include "fatigue/reports/check_point_positions.hpp"

#include <algorithm>

#include "femdb/record_reading.hpp"
#include "femdb/result_files.hpp"
#include "fatigue/stress/check_point_coordinates.hpp"
#include "fatigue/stress/stress_point_grid.hpp"

namespace fatigue_reports {
namespace {

constexpr std::int32_t kDefinitionWords = 1100;

// The stress-point alternative of the element; 0 when it has no definition.
std::int32_t stress_point_alternative(std::int32_t element) {
    std::int32_t nrec = 0, nref = 0, st = 0;
    std::array<std::int32_t, 6> limits{};
    GNRC73("RDPOINTS", nrec, limits, nref, st);
    if (st != 0 || nrec < 1) return 0;
    const std::int32_t last = nref >= 2 ? std::clamp(limits[0], 1, 99) : 1;
    static std::array<femdb::Word32, kDefinitionWords> buf{};
    for (std::int32_t alternative = 1; alternative <= last; ++alternative) {
        const std::array<std::int32_t, 2> key = {alternative, element};
        std::int32_t nw = 0;
        GRES73("RDPOINTS", nw, key, 2, buf, kDefinitionWords, st);
        if (st == 0) return alternative;
    }
    return 0;
}

}  // namespace

bool interface_check_point_positions(std::int32_t element, std::int32_t /*type*/, const std::string& kind,
                                     std::int32_t /*surface*/, const std::string& reference_system,
                                     std::vector<std::array<float, 3>>& points, std::vector<std::int32_t>& nodes) {
    points.clear();
    nodes.clear();
    // Without an interface file selected for reading the coordinates stay blank,
    // without a read error per printed row.
    const ResultFileSlot* input = current_input_slot();
    if (input == nullptr || !input->is(kKindVeblan)) return false;
    const std::int32_t alternative = stress_point_alternative(element);
    if (alternative < 1 && kind != "CORN-PNT") return false;
    constexpr std::size_t kPoints = fatigue::kGridPositions;
    std::vector<float> coords(3 * kPoints, 0.0f);
    std::vector<std::int32_t> node_values(kPoints, 0), corners(10, 0);
    std::int32_t ncorner = 0, status = 0;
    TVCPOS(element, kind, std::max(alternative, 1), reference_system, coords, node_values, corners, ncorner, status);
    if (status != 0) return false;
    points.resize(kPoints);
    for (std::size_t p = 0; p < kPoints; ++p) points[p] = {coords[3 * p], coords[3 * p + 1], coords[3 * p + 2]};
    nodes.assign(node_values.begin(), node_values.begin() + std::clamp<std::int32_t>(ncorner, 0, 10));
    return true;
}

}  // namespace fatigue_reports
