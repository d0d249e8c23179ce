// fatigue/engine/element_check.hpp
//
// The stochastic fatigue check of all check points of one element (TVSTCE): the
// check-point layout of the element (kept while the member type and the check kind
// stay), the static stresses, the stress transfer functions of every position, and
// per position the sea-state loop (moments, damage, extreme stresses, Weibull fit);
// the worst sea state over the element's positions; then the results storage and the
// dump print of the run.
//
// The check is split in two: the reading (read_element_input: the result file, the
// static stresses and the stress extraction's element set-up, all of one thread) and
// the computing (check_element: a pure function of what was read and of the run's
// own objects, ElementCheckRun), so that a run may check several elements at once.
// Both report through message lists; the results storage, the dump print and the
// VTF records are reached through the interfaces of PointCheckOutputs, which the run
// execution binds, and are called by TVSTCE (or the run's element loop) in order.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/engine/element_transfer_functions.hpp"
#include "fatigue/engine/message_list.hpp"
#include "fatigue/engine/point_records.hpp"
#include "fatigue/engine/point_check.hpp"
#include "fatigue/engine/position_curves.hpp"
#include "fatigue/engine/response_moments.hpp"
#include "fatigue/engine/result_case_attributes.hpp"
#include "fatigue/engine/static_stresses.hpp"

namespace engine {

struct ElementCheckResult;

// The outputs of a check that the run execution binds: the results storage (the
// point results and the long-term tables of component 0; a non-zero status ends the
// run's loop), the dump print of a point when the results are not saved, and the VTF
// record of a check point (its position, from 1, in the element's check). Unbound
// outputs do nothing (status 0).
struct PointCheckOutputs {
    std::function<std::int32_t(const ElementCheckResult&)> store;
    std::function<void(const ElementCheckResult&, std::string_view kind, std::int32_t member_type)> dump;
    std::function<void(std::int32_t position, const ElementCheckResult&)> vtf;
};

// The run's own objects of the element checks (one per thread of a run).
struct ElementCheckRun {
    const PreparedSpectra* spectra = nullptr;
    TransferEnvironment transfer;
    PointCheckSettings settings;
    std::string kind = "STRS-PNT";   // "FATIGUE CHECK POINTS"
    std::string side = "BOTH";       // fatigue check side of shells
    float stress_scaling = 1.0f;     // "STRESS SCALING FACTOR"
    bool save_results = false;       // the run's results are saved
    bool dump = false;               // the dump print is on (and the dump of stored results not asked for)
    bool vtf_long_term = false;      // the VTF long-term flag of the run
    std::string vtf_component;       // the VTF component code (3 characters) of the run
    PointCheckOutputs outputs;
    const StressRecordStore* records = nullptr;  // stress records read ahead by the reader, when any
    StressRecordReader record_reader;            // the reader's buffers of one record
    // The static load case: the run-local switch (StaticLoadCaseOn at the run's
    // start), its reference and factor; and whether the reduction method applies
    // (StaticAddMethod 0) with its limit factors.
    StaticCase static_case;
    bool static_reduction = false;
    float factor_compression = 0.6f, factor_tension = 1.0f;
    ResultCaseCache cases;
    std::shared_ptr<PositionCurves> curves = std::make_shared<PositionCurves>();  // shared by the run's copies
    PointWork work;
    SpectralFlags flags;
    PhaseSearchGrid grid;
    // Layout cache: the kind, side and member type it was formed for.
    std::string layout_kind, layout_side;
    std::int32_t layout_type = -1;
    std::int32_t layout_total = 0, layout_count = 0, result_point_code = 2;
    std::array<std::int32_t, 8> layout_points{};
    // Seconds spent by check_element with this object: forming the transfer functions,
    // and the checks of the positions (moments, damage, extremes, Weibull fit).
    double transfer_seconds = 0.0, check_seconds = 0.0;
    double extract_seconds = 0.0;   // the stress extraction left by the reader (complete_element_input)
};

// The element under check.
struct ElementUnderCheck {
    std::int32_t member_type = 0;
    std::int32_t element = 1;          // internal element number of its first result point (0 taken as 1)
    std::int32_t member_record = 0;
    std::string member_name;           // 8 characters
    std::int32_t element_kind = 0;     // class of the element type
    std::string sn_name;               // 16 characters
    std::span<const float> sn;         // ten values per position
    std::span<const float> fact;       // thickness correction factor per position
    std::array<float, 3> k_factors{1.0f, 1.0f, 1.0f};
};

struct ElementCheckResult {
    std::int32_t ncp = 0;                        // check points
    std::array<std::int32_t, 8> points{};         // element result-point index of each
    std::int32_t result_point_code = 2;
    std::vector<PositionResults> positions;       // per check point
    std::vector<std::int32_t> marks;              // worst-position marks
    WorstSeaState worst;                          // over the element's check points
    ElementTransferFunctions transfer;            // every heading
    std::int32_t c1 = 1, c2 = 0;                  // the long-term components checked
    std::vector<std::vector<ComponentResults>> components;  // [check point][component - c1]
    bool static_formed = false;                   // static stresses were formed
    std::vector<float> static_stresses;           // (6, ncp)
    std::vector<float> long_term_static;          // (6, ncp) when the long-term output needs them
    std::vector<float> component_static;          // ComponentStaticStress (ncp, NCOMP)
    PointRecords saved;                           // the results records, when the checking thread built them
};

// What the reader gathers of one element before its check: the check-point layout,
// the static stresses, the long-term components to check and the stresses of every
// heading and frequency. Filling it needs the result file and the stress
// extraction's element set-up, which serve one thread; the check itself does not.
struct ElementInput {
    std::int32_t status = 0;                      // 0, or 1 when reading failed (messages say why)
    std::string kind;                             // "FATIGUE CHECK POINTS" (15 characters)
    std::int32_t ncp = 0, total = 0, result_point_code = 2;
    std::array<std::int32_t, 8> points{};
    bool static_formed = false;
    std::vector<float> static_stresses, long_term_static, component_static;
    std::int32_t c1 = 1, c2 = 0;
    float stress_scaling = 1.0f;
    ElementStressInput stresses;
    MessageList messages;                         // recorded while reading
};

// The reading half of TVSTCE: fills input (its status tells whether the check can
// go on). Sets the run state's NPOS to the element's check points. With
// defer_extraction the stress extraction of all records but the first is left for
// complete_element_input (read_element_stresses).
void read_element_input(const ElementUnderCheck& element, ElementCheckRun& run, fatigue::RunStateCommon& state,
                        ElementInput& input, bool defer_extraction = false);

// The stress extraction that read_element_input left, on any thread (the result file
// is not read): a failure makes the input's status 1, with the reason in messages
// and the extraction's own reports through the calling thread's message module.
// Adds its time to the run's extract_seconds.
void complete_element_input(ElementInput& input, ElementCheckRun& run, MessageList& messages);

// The computing half of TVSTCE on what the reader gathered: reads the run state
// only and touches no other shared state, so that elements may be checked on
// several threads, each with its own ElementCheckRun. positions_done is the count of
// check points whose check succeeded (the VTF records due). Status 0 or 1; the
// outputs of PointCheckOutputs are not called.
std::int32_t check_element(const ElementUnderCheck& element, const ElementInput& input, ElementCheckRun& run,
                           const fatigue::RunStateCommon& state, ElementCheckResult& result, MessageList& messages,
                           std::int32_t& positions_done);

// Runs a check with the stopping errors of the numerical library trapped: such an
// error fails the check (status 1) with the library's message and a line naming
// WHAT was checked ("element 5012"), instead of stopping the program. Otherwise the
// check's own status.
std::int32_t trap_numerical_errors(MessageList& messages, std::string_view what,
                                   const std::function<std::int32_t()>& check);

// The outputs of a checked element as TVSTCE gives them: the VTF records of the
// positions done, then, when the check succeeded, the results storage and the dump
// print. Status 0 or the storage's.
std::int32_t element_check_outputs(const ElementUnderCheck& element, const ElementCheckRun& run,
                                   const ElementCheckResult& result, std::int32_t positions_done,
                                   std::int32_t check_status);

// TVSTCE. Status 0, or 1 when the transfer functions or the rainflow damage failed
// (or a setting of the rainflow option is out of range), or the results storage's
// status. Messages go to the list.
std::int32_t TVSTCE(const ElementUnderCheck& element, ElementCheckRun& run, fatigue::RunStateCommon& state,
                    ElementCheckResult& result, MessageList& messages);

}  // namespace engine
