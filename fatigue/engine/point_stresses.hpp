// fatigue/engine/point_stresses.hpp
//
// The one road from a stress record of the results interface file to the stresses
// at the check points of an element or at a hot spot's read-out point, shared by the
// transfer functions of elements (TVSTOM) and hot spots (TVSTOC) and by the static
// stresses (TVSTAR): the record's stress words are checked to be finite numbers,
// scaled by the stress scaling factor, placed by the stress extraction (TVGLB) and
// taken to the check points (TVCPST, once more for the long-term set), and every
// status on the way is examined. A failure fails the point: the caller issues the
// reason with its own heading and stops; nothing reaches the check.
//
// extract_point_stresses depends only on its arguments (and on the stress
// extraction's own set-up of the element it reads): it writes no run-state field,
// so that it can serve the time-history check of one element and the checks that
// run on the worker threads of a run.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "femdb/record_reading.hpp"

namespace engine {

class StressRecordStore;
struct ResultCase;

// The point whose stresses are extracted, and what is asked of the extraction.
struct StressPointRequest {
    std::int32_t element = 1;         // internal element number (second RVSTRESS key)
    std::int32_t member_type = 0;     // element type number
    std::string_view kind;            // "FATIGUE CHECK POINTS" (15 characters); "HOTSPOTS" for a hot spot
    std::int32_t record = 0;          // the member record, or the HOT record for "HOTSPOTS"
    std::int32_t read_out = 1;        // read-out point kind: 1 hot spot (or element), 2 t/2, 3 3t/2
    std::array<float, 3> k_factors{1.0f, 1.0f, 1.0f};
    float scaling = 1.0f;             // factor on the stress words (the callers turn 0 into 1)
    bool long_term = false;           // also the long-term set (with the K-factors when the run applies them)
    bool axes = false;                // hand out the stress-point axes (for the weld normal lines)
    std::string_view object;          // what the messages call the point, such as "element 5001"
};

// The stresses extracted from one record, and the buffers of the extraction (kept
// from call to call, so that a loop over result cases allocates nothing).
struct PointStresses {
    std::int32_t complex = 0;         // 1 when the result case is complex
    std::int32_t NV = 6;              // values per check point: 6, or 12 when complex
    std::vector<float> points;        // NV per check point of the layout
    std::vector<float> long_term;     // the same of the long-term set, when asked for
    std::vector<float> hot, hot_long_term;  // NV: the read-out point of a hot spot
    std::vector<float> axes;          // 9 per stress point, when asked for

    // Work of the extraction.
    std::vector<float> record, out_global, out_element, out_unscaled;
    std::int32_t last_L = -1;
    std::size_t last_room = 0, points_dirty = 0, long_term_dirty = 0;
};

// Extracts the stresses of the record (as read, unscaled) of the result case CASE
// with the component codes CODES. COUNTER1 and COUNTER2 are the direction and
// frequency counters of the loop (1 and 1 set the element up). Status 0, or 1 with
// the reason: a stress word that is not a finite number, stresses that overflow
// after the scaling and the K-factors, a refusal of the stress extraction or a
// failure at the check points (those two also report through the message module).
std::int32_t extract_point_stresses(const StressPointRequest& request, std::span<const float> record,
                                    std::int32_t result_case, std::int32_t complex,
                                    std::span<const std::int32_t> codes, std::int32_t counter1,
                                    std::int32_t counter2, PointStresses& out, std::string& reason);

// The longest stress record that the readings take: a longer one is refused by the
// keyed read into a buffer of this size, and so fails its element.
inline constexpr std::int32_t kStressRecordWords = 2048;

// Reads the stress records of one element result case by result case: from the
// records read ahead when they hold it (used where they lie), else from the file,
// with the component codes of the record's description (read again only when the
// description changes).
class StressRecordReader {
public:
    // Status 0, or 1 with the reason (a record that cannot be read, a description
    // without codes or with more than 20).
    std::int32_t read(const ResultCase& rc, std::int32_t element, const StressRecordStore* ahead,
                      std::string_view object, std::string& reason);
    // The component codes of a record at hand (one read ahead): status and reason as
    // read's; record() is not changed.
    std::int32_t describe(std::span<const float> record, std::string_view object, std::string& reason);
    std::span<const float> record() const { return view_; }
    std::span<const std::int32_t> codes() const {
        return std::span<const std::int32_t>(codes_.data(), static_cast<std::size_t>(ncodes_));
    }

private:
    std::vector<femdb::Word32> words_ = std::vector<femdb::Word32>(kStressRecordWords);
    std::vector<float> record_;     // a record read from the file
    std::span<const float> view_;   // the record at hand: in the records read ahead or record_
    std::array<std::int32_t, 20> codes_{};
    std::int32_t ncodes_ = 0, last_description_ = 0;
    bool first_ = true;
};

// What the messages call an element: "element" and its name (the member name,
// trimmed), or its internal number when it has no name.
std::string element_object(std::string_view member_name, std::int32_t element);

// The text of a number in the messages of the checks (a NaN or an infinity by name).
std::string number_text(double value);

}  // namespace engine
