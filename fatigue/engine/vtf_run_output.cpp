// fatigue/engine/vtf_run_output.cpp
//
// The bound entries of the VTF writers, and the VTF component copy of an element's
// check.
#include "fatigue/engine/vtf_run_output.hpp"

#include <algorithm>

#include "fatigue/model/run_state.hpp"

namespace engine {
namespace {

// Holds one process-wide set of writer entries in a function-local static, created empty on first
// use; binding replaces the whole set, and readers get a reference to that same object. The
// component copy works apart from the entries: it turns one element's check, kept per position and
// component, into flat arrays in which the position index runs slowest.
VtfRunHooks& hooks() {
    static VtfRunHooks h;
    return h;
}

}  // namespace

void bind_vtf_run_output(VtfRunHooks h) { hooks() = std::move(h); }
const VtfRunHooks& vtf_run_hooks() { return hooks(); }

bool vtf_component_copy(const ElementCheckResult& result, const fatigue::RunStateCommon& state,
                        StoredComponent& out) {
    out = StoredComponent{};
    const std::size_t npos = result.positions.size();
    // c is a component number, whereas each position's list starts at c1: with c1 = 3, component 5
    // is at index 2. A c1 below 1 ends the loop at once.
    for (std::int32_t c = result.c1; c <= result.c2 && c >= 1 && c <= 10; ++c) {
        if (state.LTCNAM.view(static_cast<std::size_t>(c - 1)) != state.LTSCMP.view()) continue;
        const std::size_t at = static_cast<std::size_t>(c - result.c1);
        out.npos = static_cast<std::int32_t>(npos);
        out.found = true;
        out.name = std::string(state.LTSCMP.view());
        out.fcc = std::string(state.CHKKND.view());
        const std::size_t ncell = static_cast<std::size_t>(std::max(state.NCELL, 0));
        const std::size_t ncol = static_cast<std::size_t>(std::max(state.NPDIR, 0)) + 1;
        out.m0.assign(ncell * npos, 0.0f);
        out.m2.assign(ncell * npos, 0.0f);
        out.extreme.assign(ncol * npos, 0);
        out.static_stress.assign(npos, 0.0f);
        for (std::size_t p = 0; p < npos; ++p) {
            const auto& per = result.components[p];
            // A position without this component keeps its zeros, so the arrays hold their full
            // size.
            if (at < per.size()) {
                const ComponentResults& r = per[at];
                std::copy_n(r.m0.begin(), std::min(ncell, r.m0.size()), out.m0.begin() + static_cast<std::ptrdiff_t>(p * ncell));
                std::copy_n(r.m2.begin(), std::min(ncell, r.m2.size()), out.m2.begin() + static_cast<std::ptrdiff_t>(p * ncell));
                std::copy_n(r.extreme_sea.begin(), std::min(ncol, r.extreme_sea.size()),
                            out.extreme.begin() + static_cast<std::ptrdiff_t>(p * ncol));
            }
            // Static stresses go by the component number itself: with 4 positions, p = 1 of
            // component 3 is at 1 + 4 * 2 = 9.
            const std::size_t s = p + npos * static_cast<std::size_t>(c - 1);
            if (s < result.component_static.size()) out.static_stress[p] = result.component_static[s];
        }
        return true;
    }
    return false;
}

}  // namespace engine
