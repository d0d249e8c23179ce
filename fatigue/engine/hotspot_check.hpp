// fatigue/engine/hotspot_check.hpp
//
// The stochastic check of one read-out point of a hot spot (TVSTCH) with the stress
// transfer functions of that point (TVSTOC). A hot spot yields its read-out points in
// the order t/2 (kind 2), 3t/2 (kind 3), hot spot (kind 1): the passes over t/2 and
// 3t/2 keep their static stresses and complex stress tensors, and the pass over 3t/2
// extrapolates the tensors to the hot spot, whose pass then reads them. Each read-out
// point is one check position. A weld normal line assigned to the hot spot is looked
// up once, at the first result case of its first read-out point, and chooses the
// principal stress of all three points.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/engine/element_check.hpp"
#include "fatigue/engine/element_transfer_functions.hpp"
#include "fatigue/stress/extraction_setup.hpp"

namespace engine {

// The buffers a hot spot's passes hand on, and the run's objects of the check.
struct HotspotCheckRun {
    ElementCheckRun base;                        // environment, settings, outputs, caches
    std::vector<float> tensor_at_i;              // (12, NFREQ, NWDIR) complex tensors at t/2
    std::vector<float> hotspot_tf;               // (NFREQ, NWDIR) amplitudes of the extrapolated hot spot
    std::vector<float> long_term_tensor_at_i;    // (12, NFREQ, NWDIR) the long-term set at t/2
    std::vector<float> component_tf;             // (NFREQ, NWDIR, NCOMP) of the current read-out point
    std::vector<float> hotspot_component_tf;     // (NFREQ, NWDIR, NCOMP) of the extrapolated hot spot
    std::array<float, 6> long_term_static{};     // long-term static stresses of the current point
    std::array<float, 6> point_static{};         // static stresses of the current point
    std::array<float, 6> static_i{}, static_j{}; // static stresses at t/2 and 3t/2
    std::array<float, 6> long_term_static_i{}, long_term_static_j{};  // the long-term set at t/2 and 3t/2
    bool static_i_formed = false, static_j_formed = false;
    // The weld normal line of the hot spot under check, found once per hot spot at
    // its first result case and direction and used by all three read-out points.
    std::int32_t wnl_hotspot = 0;                // hot-spot record the line belongs to; 0 none yet
    std::int32_t wnl_flag = 0;                   // 1 a line applies
    float wnl_sector = 0.0f;                     // sector half-angle, degrees
    std::array<float, 3> wnl_dir{};              // the line's direction in the stress system
};

// The read-out point under check.
struct HotspotPoint {
    std::int32_t member_type = 0;
    std::int32_t element = 1;          // internal element number (0 taken as 1)
    std::string member_name;           // the element's member name (8 characters), for messages
    std::int32_t hotspot_record = 0;   // HOT record
    std::string hotspot_name;          // 15 characters
    std::int32_t element_kind = 0;
    std::int32_t kind = 1;             // read-out point kind: 1 H, 2 t/2, 3 3t/2
    std::int32_t transformation = 1;   // the hot spot's transformation flag (hotspot_transformation)
    std::string sn_name;
    std::span<const float> sn;         // ten values
    float fact = 1.0f;                 // thickness correction factor
    std::array<float, 3> k_factors{1.0f, 1.0f, 1.0f};
};

// The transformation flag of a hot spot: HOT.TRN of its record, made 1 for the
// member types 20, 30 and 31 and when "COORD REF SYSTEM" is "HIGHEST-SUPERELEMENT".
// The stresses of a hot spot are always taken to the superelement system by the
// stress extraction, since its extrapolation combines read-out points of different
// elements; the flag is held with the point.
std::int32_t hotspot_transformation(std::int32_t hotspot_record, std::int32_t member_type,
                                    std::string_view coord_ref_system);

// ResultPointCode of a member type: 6 for type 20, 1 for 21, 5 for 30 and 32, else 2.
std::int32_t result_point_code_of(std::int32_t member_type);

// What the reader of a run gathers of one read-out point before its check (the
// result file and the model database serve one thread): its static stresses (t/2
// and 3t/2), the tensors of every heading and frequency that the stress extraction
// takes from the file (t/2 and 3t/2), the weld normal line looked up at its first
// result case when it is the hot spot's first read-out point that reads, and the
// distances of the hot spot's extrapolation.
struct HotspotReading {
    std::int32_t status = 0;                  // 1: the reading failed (messages say why)
    MessageList messages;                     // recorded while reading
    bool static_read = false;                 // TVSTAR ran
    std::int32_t static_status = 0;           // its status (0 formed, 1 not formed)
    std::vector<float> static_stresses, long_term_static, component_static;
    bool tensors_read = false;                // the tensors below were read (t/2, 3t/2)
    std::int32_t nfreq = 0;
    std::vector<std::uint8_t> complex;        // (NFREQ, NWDIR)
    std::vector<float> tensors, lt_tensors;   // (12, NFREQ, NWDIR); lt_tensors for the long-term components
    bool wnl_looked_up = false;               // the weld normal line was looked up here
    std::int32_t wnl_flag = 0;
    float wnl_sector = 0.0f;
    std::array<float, 3> wnl_dir{};
    double dHI = 0.0, dHJ = 0.0, dIJ = 0.0;   // hot spot to t/2 and 3t/2, and between them
    // The extraction left for the checking thread (read_hotspot_point with deferral):
    // the first record is extracted by the reader, which sets the point up in setup;
    // the others wait as read for complete_hotspot_reading.
    DeferredRecords deferred;
    fatigue::StressExtractionSetup setup;
    std::string object;                       // what the messages call the point
    float scaling = 1.0f;
    bool long_term = false;
};

// The reading half of TVSTCH: fills reading. wnl_hotspot is the reader's record of
// the hot spot whose weld normal line it looked up last (0 none), kept from point to
// point as the check's own. Status 0 or 1 (reading.status).
std::int32_t read_hotspot_point(const HotspotPoint& point, HotspotCheckRun& run, fatigue::RunStateCommon& state,
                                std::int32_t& wnl_hotspot, HotspotReading& reading, bool defer = false);

// The stress extraction that read_hotspot_point left, on any thread (neither the
// result file nor the model database is read): a failure makes the reading's status
// 1 with the reason in its messages; the extraction's own reports go through the
// calling thread's message module.
void complete_hotspot_reading(const HotspotPoint& point, HotspotReading& reading);

// The computing half of TVSTCH on what the reader gathered: reads the run state only
// and touches nothing shared but the run's own objects, so that the read-out points
// of different hot spots may be checked on different threads. The outputs of
// PointCheckOutputs are not called. Status 0 or 1.
std::int32_t check_hotspot_point(const HotspotPoint& point, const HotspotReading& reading, HotspotCheckRun& run,
                                 const fatigue::RunStateCommon& state, ElementCheckResult& result,
                                 MessageList& messages);

// The outputs of a checked read-out point as TVSTCH gives them: the results storage
// or the dump print. Status 0 or the storage's.
std::int32_t hotspot_point_outputs(const HotspotPoint& point, const HotspotCheckRun& run,
                                   const ElementCheckResult& result);

// What a hot spot's passes hand on to the next (the kept tensors, amplitudes, static
// stresses and weld normal line of HotspotCheckRun), apart from the run's other
// objects: the loop of a run on several threads carries it from the hot spot
// checked last to the next one checked in order.
struct HotspotPasses {
    std::vector<float> tensor_at_i, hotspot_tf, long_term_tensor_at_i, component_tf, hotspot_component_tf;
    std::array<float, 6> long_term_static{}, point_static{}, static_i{}, static_j{};
    std::array<float, 6> long_term_static_i{}, long_term_static_j{};
    bool static_i_formed = false, static_j_formed = false;
    std::int32_t wnl_hotspot = 0, wnl_flag = 0;
    float wnl_sector = 0.0f;
    std::array<float, 3> wnl_dir{};
    float stress_scaling = 1.0f;
};
HotspotPasses hotspot_passes(const HotspotCheckRun& run);
void put_hotspot_passes(const HotspotPasses& passes, HotspotCheckRun& run);

// TVSTOC: the amplitudes TF (NFREQ, NWDIR) of the read-out point for every heading;
// at t/2 the tensors are kept, at 3t/2 the hot spot's amplitudes are formed. Status
// 0, or 1 with "Error in TVSTOC" and the reason.
std::int32_t TVSTOC(const HotspotPoint& point, HotspotCheckRun& run, fatigue::RunStateCommon& state,
                    std::vector<float>& TF, MessageList& messages);

// TVSTCH: status 0, or 1 when the transfer functions or the rainflow damage failed
// (or a rainflow setting is out of range), or the results storage's status. The
// result holds one position.
std::int32_t TVSTCH(const HotspotPoint& point, HotspotCheckRun& run, fatigue::RunStateCommon& state,
                    ElementCheckResult& result, MessageList& messages);

}  // namespace engine
