// fatigue/engine/static_components.hpp
//
// Two small services of the point checks: the values of the run's kept long-term
// stress components from the static stress tensor of each position (TVSTCM: the
// principal stresses, the von Mises stress or one tensor component), and the largest
// stress amplitude of a member over its result cases, stress values and phases
// (TVSMAX, mode 1), or whether any amplitude exceeds a fraction of it (mode 2).
#pragma once
#include <cstdint>
#include <span>

#include "fatigue/engine/message_list.hpp"
#include "fatigue/engine/result_case_attributes.hpp"

namespace fatigue {
struct RunStateCommon;
}

// ComponentStaticStress (NPOS, NCOMP) from the tensors (6, NPOS) of the positions,
// for the kept entries the run's flags select. STATUS is not touched.
void TVSTCM(const fatigue::RunStateCommon& state, std::span<const float> tensors, std::span<float> component_static,
            std::int32_t& STATUS);

namespace engine {

// The value of long-term component code (1..10) of a static tensor given its sorted
// principal stresses; 0 for another code.
float static_component_value(std::int32_t code, std::span<const float> tensor, const double principal[3]);

// The largest |re cos(phi) - im sin(phi)| over phi = 0, 10, ..., 350 degrees.
float phase_scan_amplitude(float re, float im);

// What TVSMAX reads of the run: the member's element number, the directions'
// probabilities and result-case references (NFREQ, NWDIR).
struct PhaseMaximumInputs {
    std::int32_t element = 1;
    std::int32_t nwdir = 0, nfreq = 0;
    std::span<const float> dir_prob;
    std::span<const std::int32_t> dir_response_ref;
};

}  // namespace engine

// Mode 1: PHMAXS := the largest amplitude of the member; mode 2: FLAG := 0 when an
// amplitude exceeds PHMFRC x PHMAXS, else -1. STATUS is TVRESA's.
void TVSMAX(std::int32_t MODE, std::int32_t& FLAG, std::int32_t& STATUS, const engine::PhaseMaximumInputs& in,
            fatigue::RunStateCommon& state, engine::ResultCaseCache& cases, engine::MessageList& messages);
