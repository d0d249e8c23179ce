// fatigue/engine/run_state_keeper.cpp
//
// The keeper of the run state: a copy taken when it is made, its saved fields (the
// save-slot table) copied back when it ends, but the units of the files.
#include "fatigue/engine/run_state_keeper.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/run_state.hpp"

namespace engine {
namespace {

// The slots of file units: the files a command opens or closes are its own business.
bool unit_slot(std::string_view field) {
    return field.starts_with("units.") || field.starts_with("dump_units.") || field == "DBSUNI";
}

template <class T>
void copy_back(std::span<T> (*of)(fatigue::RunStateCommon&), fatigue::RunStateCommon& from,
               fatigue::RunStateCommon& to) {
    const std::span<T> source = of(from), target = of(to);
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

}  // namespace

RunStateKeeper::RunStateKeeper() : kept_(std::make_unique<fatigue::RunStateCommon>(fatigue::run_state())) {
    const fatigue::RunEnvironment& env = fatigue::run_environment();
    environment_valid_ = env.valid;
    environment_builds_ = env.builds;
    environment_operation_ = env.cached_operation;
    environment_run_ = env.cached_run;
}

RunStateKeeper::~RunStateKeeper() {
    fatigue::RunStateCommon& state = fatigue::run_state();
    for (const fatigue::SaveSlot& slot : fatigue::save_slots()) {
        if (unit_slot(slot.field)) continue;
        if (slot.words) copy_back(slot.words, *kept_, state);
        if (slot.reals) copy_back(slot.reals, *kept_, state);
        if (slot.flags) copy_back(slot.flags, *kept_, state);
        if (slot.texts) copy_back(slot.texts, *kept_, state);
    }
    state.hotspot_check = kept_->hotspot_check;
    state.saved_sizes = kept_->saved_sizes;
    state.saved_record = kept_->saved_record;
    fatigue::RunEnvironment& env = fatigue::run_environment();
    if (env.builds != environment_builds_ || env.valid != environment_valid_ ||
        env.cached_operation != environment_operation_ || env.cached_run != environment_run_)
        env.valid = false;
}

}  // namespace engine
