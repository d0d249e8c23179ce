// fatigue/engine/vtf_run_output.hpp
//
// The VTF output of a fatigue run, as the run engine sees it. The VTF writers live
// in a higher folder (the exports); the start-up binds their entries here, and the
// element driver calls them through RunOutputFiles (dump_print.hpp) around its
// element loop:
//   - a run that does not save its results writes its values while it runs: the
//     file and the model blocks before the loop (start), each checked point's part
//     damage (point) and each element's values (element) in element order, the
//     closing blocks after the loop (finish with values_written);
//   - a run that saves its results writes everything from the stored results after
//     the loop (finish without values_written).
// A VTF output that fails does not fail the run: the output stops with a message,
// its files are closed, and the run completes and is kept; the run command then
// marks the command failed (a command-file run ends with exit status 1).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "fatigue/engine/element_check.hpp"
#include "fatigue/engine/results_storage.hpp"

namespace engine {

// One checked element of a run whose values are written during the loop.
struct VtfElementValues {
    std::int32_t member = 0;                  // MEM record
    std::int32_t index = 0;                   // position of the element in the run's member list (from 1)
    const ElementCheckResult* result = nullptr;  // its check: usage factors, cycles, layout
    std::span<const float> thickness_factors;    // per check point
    std::array<float, 3> k_factors{};            // axial, bending, shear
    const StoredComponent* component = nullptr;  // the VTF component's long-term data (step 15), or null
};

// The entries of the VTF writers for a run. Statuses: 0 done, anything else a
// failed output (the writers have said why).
struct VtfRunHooks {
    std::function<std::int32_t()> start;
    std::function<void(std::int32_t position, const ElementCheckResult&)> point;
    std::function<std::int32_t(const VtfElementValues&)> element;
    std::function<std::int32_t(bool values_written)> finish;
    // Closes the VTF files of an output that did not finish.
    std::function<void()> close;
};

// Binds the writers (start-up); while none are bound a run writes no VTF file.
void bind_vtf_run_output(VtfRunHooks hooks);
const VtfRunHooks& vtf_run_hooks();

// Step 15 of the element check: the long-term data of the run's VTF component
// (the first kept component whose name is the VTF component, within the
// element's checked range) copied from the element's check in the layout that the
// long-term GET gives for a stored point. False when the element checked no such
// component.
bool vtf_component_copy(const ElementCheckResult& result, const fatigue::RunStateCommon& state,
                        StoredComponent& out);

}  // namespace engine
