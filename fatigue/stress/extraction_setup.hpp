// fatigue/stress/extraction_setup.hpp
//
// The set-up of the stress extraction of one element: what TVGLB reads of the
// element's stress-point definition and what TVEXCO reads of its grid and level
// coordinates, with the extrapolation matrices formed from them. The extraction
// keeps one such set-up of its own (the element set up last); a caller may bind a
// set-up of its own to the calling thread instead, so that an element is set up on
// the thread that reads the result file and its records are extracted on another.
// A binding that is frozen never reads the file: a record of an element or layout
// that the set-up does not hold is refused (TVGLB status kGlbNoSetup).
#pragma once
#include <array>
#include <cstdint>

#include "fatigue/stress/extrapolation_matrices.hpp"
#include "fatigue/stress/stress_point_grid.hpp"

namespace fatigue {

// What TVGLB keeps of the element set up.
struct GlbSetup {
    static constexpr std::int32_t kMaxPoints = kGridPositions;
    bool valid = false;
    std::int32_t element = 0, alternative = 0, type = 0, type_class = 0;
    StressPointGrid grid;
    std::array<std::int32_t, kMaxPoints> list{};  // stress-point numbers in reading order
    std::int32_t nsp = 0;
    std::array<float, 9 * kMaxPoints> axes{};     // by stress-point number, row n axis n
    std::array<bool, kMaxPoints> identity{};
    bool all_identity = true;
};

// The key of the kept extrapolation matrices of a layout.
struct ExtrapolationLayoutKey {
    std::int32_t type = 0, alternative = 0, face = 0;
    std::int32_t slow = 0, middle = 0, fast = 0;
    LevelCoordinates levels;
    bool operator==(const ExtrapolationLayoutKey&) const = default;
};

// What TVEXCO keeps: the element set up last and the matrices of a layout.
struct ExtrapolationSetup {
    std::int32_t element = 0, alternative = 0, type = 0;
    bool valid = false;
    std::int32_t dimension = 0, nodes = 0;
    StressPointGrid grid;
    LevelCoordinates levels;
    bool have_matrices = false;
    ExtrapolationLayoutKey matrix_key;
    std::array<float, 64> matrix{};
    std::array<float, 4> surface{};
    bool have_weights = false;
    ExtrapolationLayoutKey weight_key;
    CentreWeights weights{};
    std::int32_t builds = 0;
};

// What TVGLB and TVEXHO read of a hot spot's read-out point: the third natural
// coordinate of the point, the count of hot spots, and the corner weights of the
// interpolation to the point.
struct HotspotSetup {
    bool valid = false;                 // read for the record and selector below
    std::int32_t record = 0, selector = 0;
    double zeta = 0.0;
    std::int32_t fields_status = 0;     // kGlbHotspotFields when the fields could not be read
    std::int32_t hotspots = 0;          // hot spots in the database
    bool weights_valid = false;
    std::int32_t type = 0;              // element type of the interpolation
    std::array<float, 8> weights{};
    std::int32_t locations = 0;         // the interpolations set up (tests)
};

struct StressExtractionSetup {
    GlbSetup glb;
    ExtrapolationSetup extrapolation;
    HotspotSetup hotspot;
};

// Binds the set-up to the calling thread for the binding's lifetime (bindings do not
// nest); frozen: the file is never read, see the file comment.
class UseExtractionSetup {
public:
    UseExtractionSetup(StressExtractionSetup& setup, bool frozen);
    ~UseExtractionSetup();
    UseExtractionSetup(const UseExtractionSetup&) = delete;
    UseExtractionSetup& operator=(const UseExtractionSetup&) = delete;
};

// The set-up bound to the calling thread (nullptr: the extraction's own), and
// whether it is frozen.
StressExtractionSetup* bound_extraction_setup();
bool extraction_setup_frozen();

}  // namespace fatigue
