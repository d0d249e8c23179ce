// fatigue/exports/vtf_driver.hpp
//
// TVVTFF, the VTF output driver: one VTF output of the element results of one run
// for one parameter selection. The Print calls it in mode 0 (everything from the
// stored results of an executed run); a fatigue run calls it, through the engine's
// VTF hooks that bind_vtf_run_writers binds, in mode 1 before its element loop (the
// file and the model blocks), hands it each element while the loop runs, and ends
// it in mode 3 (the scalar and geometry blocks), or in mode 0 when it saves its
// results.
//
// An output that fails ends at once with its message; the VTF file and the scratch
// file are closed on every way out except after a successful mode 1, which leaves
// them open for the run. The blocks written before a failure stay in the file.
#pragma once
#include <cstdint>

// CALL_COUNT: outputs so far in the command (the progress report's case number);
// MODE 0, 1 or 3; COMPONENT: the position of the long-term component in the
// output's component list (1 otherwise); PARAMETER: the long-term parameter's
// position (1 computes the long-term values); LAST non-zero on the last output of
// the command. STATUS 0 done (also a hot-spot run, refused with its message); -1
// the run has no elements, an element's stored results are missing, or no usage
// factors are stored for thickness corrections and K-factors; 2 no room for the
// member list; otherwise the failing open, write or close status.
void TVVTFF(std::int32_t CALL_COUNT, std::int32_t MODE, std::int32_t COMPONENT, std::int32_t PARAMETER,
            std::int32_t LAST, std::int32_t& STATUS);

namespace fatigue_exports {

// Binds the VTF writers to the run engine's hooks (start-up).
void bind_vtf_run_writers();

// Where the outputs from stored results spent their time, in seconds: reading the
// stored results of the elements, and valuing and writing them (the interface file's
// elements and the text of the file), for the benchmark.
struct VtfOutputTimes {
    double reading = 0.0;
    double writing = 0.0;
    std::int64_t elements = 0;
};
VtfOutputTimes& vtf_output_times();

// Forgets the run fetched last and the writers' state (tests, a new model).
void reset_vtf_driver();

}  // namespace fatigue_exports
