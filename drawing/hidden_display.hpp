// drawing/hidden_display.hpp
//
// The hidden display and its primitive store, which the picking of the graphics
// window shares. While the hidden display (or picking) records, the line segments
// and polygons of the model primitives go into the store, each with a depth key;
// KTBHID then sorts them by key and draws them from the farthest to the nearest
// (the painter's method), the faces in grey shades that follow their angle to a
// light. Records are typed: identifiers, colours, modes, counts and line types are
// integers, coordinates single-precision reals, so an identifier comes back exactly
// whatever its size.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drawing {

inline constexpr std::int32_t kStoreGrowthStep = 10000;
inline constexpr std::int32_t kReserveWords = 50000;
inline constexpr std::int32_t kKeyAfterEverything = 10000000;

inline constexpr std::int32_t kKeyOfTexts = kKeyAfterEverything + 1;

// One recorded primitive: a polygon (type 1), a line segment (type 2) or the texts
// written at a 3-D point (type 3, kept by the hidden display so that labels are not
// painted over by the faces drawn after them).
struct KoltraPrimitiveRecord {
    std::int32_t type = 0;
    std::int32_t mode = 0;       // polygon mode
    std::int32_t colour = 0;     // surface colour of a polygon, the colour of a line
    std::int32_t line_type = 0;  // of a line
    std::vector<std::int32_t> edge_colours;
    std::vector<std::int32_t> edge_line_types;
    std::vector<float> x, y, z;  // max(2, edges) points of a polygon, 2 of a line
    std::int32_t identifier = 0;
    bool has_identifier = false;  // recorded while picking was on or waiting
    std::int32_t edge_count = 0;  // the polygon's edge count as given (1 for one segment)
    // Texts: the lines as written, and the label state they were written with.
    std::vector<std::string> texts;
    std::int32_t label_mode = 0, label_flag = 0;
    float label_angle = 0.0f;
};

// State of the hidden display and the primitive store.
struct KoltraHiddenState {
    std::int32_t hidden_state = 0;  // 0 off, 1 recording, -1 off with records waiting
    std::vector<std::int32_t> keys;  // depth keys of records 1..C (capacity grows by steps)
    std::vector<std::unique_ptr<KoltraPrimitiveRecord>> records;
    bool arrays_present = false;
    std::int32_t capacity = 0;  // entries of both arrays
    std::int32_t growth_step = kStoreGrowthStep;
    float depth_reference = 0.0f;  // Z0
    float depth_range = 0.0f;      // ZR
    // Shading set-up, kept between calls.
    std::int32_t shading_colours = 0;
    std::int32_t shading_grey = 0;
    std::array<float, 3> light_point{};
    std::array<float, 3> eye_point{};
    float length_tolerance = 0.0f;
    float normal_tolerance = 1.0e-5f;
    float resolution_factor = 0.0f;  // 0 until the first successful switch-on
    std::int32_t shade = 2;          // the last shade given, kept by a degenerate polygon
    // The faces keep their own colours, unshaded, in the display's colour scheme (a
    // display whose colours are its result, as the fatigue result display's are).
    bool keep_colours = false;
    std::array<std::vector<std::int32_t>, 2> reserve_blocks;  // empty when absent
    std::size_t record_words = 0;  // words held by the records (for the benchmark)
};

KoltraHiddenState& hidden_state();
void reset_hidden_state();
// The hidden display off, the store empty and its key and record arrays absent.
void clear_hidden_store();
// Frees the key and record arrays of the store and the records.
void free_hidden_store_arrays();
// The number of records in the store.
std::int32_t store_record_count();

// Whether the store may take an allocation of the number of words (key and record
// arrays, records, the sort's work arrays, the reserve and the pick buffer ask
// before they take memory). Tests bind a check that refuses to stand for a machine
// out of memory; unbound, every allocation is tried and a failure caught.
using StoreAllocationCheck = bool (*)(std::size_t words);
StoreAllocationCheck bind_store_allocation_check(StoreAllocationCheck check);
bool store_may_allocate(std::size_t words);

// The depth key of a reference point by the current states (computed, or the key of
// a primitive made after switching off).
std::int32_t depth_key(float x, float y, float z);
// Adds a record with its key (KTHKEY).
void add_record(std::int32_t key, std::unique_ptr<KoltraPrimitiveRecord> record, std::int32_t& status);
// Sorts the records by key, ascending and stable (false when the work arrays cannot
// be had; the records then stay in the order they were made).
bool sort_records();
// Records the texts at the point while the hidden display is on (status 1 when it
// is not, -1 out of memory, else 0); they are drawn after every face.
void record_texts(std::span<const float, 3> p, const std::vector<std::string>& lines, std::int32_t colour,
                  std::int32_t& status);
// Draws one record at once (KTPPOL, KTPLIN or the texts).
void replay_record(const KoltraPrimitiveRecord& record);

}  // namespace drawing

// Switches the hidden display on ("ON") with the resolution or off (anything else).
// Status 1 while picking is on or waiting, -1 when the reserve cannot be had, else 0.
void KTSHID(std::string_view mode, float resolution, std::int32_t& status);
// Sorts the recorded primitives by depth and draws them farthest first; ends with an
// empty store and the hidden display off.
void KTBHID();
// Records a line segment (status 1 when the store is not recording, -1 out of
// memory, else 0).
void KTHLIN(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::int32_t colour, std::int32_t line_type, std::int32_t& status);
// Records a polygon of n edges with its mode, surface colour and edge lists (nc
// colours, nl line types), the same way.
void KTHPOL(std::int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z,
            std::int32_t n, std::int32_t mode, std::int32_t colour, std::int32_t nc, std::span<const std::int32_t> ecol,
            std::int32_t nl, std::span<const std::int32_t> elt, std::int32_t& status);
// Gives back every record and both arrays of the store.
void KTHFRE();
// imode 1: the grey shade of a polygon of n edges into colour (left as it was for a
// degenerate polygon); any other imode: the shading set-up from the current window.
void KTWSHD(std::int32_t imode, std::int32_t n, std::span<const float> x, std::span<const float> y,
            std::span<const float> z, std::int32_t& colour);
