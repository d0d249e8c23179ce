// fatigue/exports/saved_long_term.cpp
#include "fatigue/exports/saved_long_term.hpp"

#include <algorithm>
#include <memory>

#include "fatigue/engine/run_record.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"

namespace fatigue_exports {

SavedLongTerm saved_long_term(std::int32_t run) {
    SavedLongTerm out;
    // Without a saved state the numbers are described by the definition in force.
    const auto& lt = fatigue::run_state().long_term;
    out.factors = fatigue::is_on(lt.ApplyScf);
    out.global = fatigue::is_on(lt.GlobalSystem);
    const fatigue_reports::Field irz = fatigue_reports::field("RUN.IRZ"), irs = fatigue_reports::field("RUN.IRS"),
                                 lrs = fatigue_reports::field("RUN.LRS"), trs = fatigue_reports::field("RUN.TRS");
    if (run <= 0 || !irz.exists()) return out;
    auto saved = std::make_unique<fatigue::SavedRunState>();
    auto copy = std::make_unique<fatigue::RunStateCommon>(fatigue::run_state());
    engine::read_saved_run_state(irz.table, run, {irz.id, irs.id, lrs.exists() ? lrs.id : 0, trs.id}, *saved);
    // A field the record does not hold keeps the definition in force (the copy's).
    fatigue::unpack_run_state(*saved, *copy);
    for (std::int32_t c = 0; c < std::clamp(copy->NCOMP, 0, 10); ++c)
        out.components.push_back(fatigue_reports::trim(copy->LTCNAM.view(static_cast<std::size_t>(c))));
    out.factors = fatigue::is_on(copy->long_term.ApplyScf);
    out.global = fatigue::is_on(copy->long_term.GlobalSystem);
    return out;
}

}  // namespace fatigue_exports
