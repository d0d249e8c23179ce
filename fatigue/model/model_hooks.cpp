// fatigue/model/model_hooks.cpp
//
// The crossings of the fatigue model and their unbound answers.
#include "fatigue/model/model_hooks.hpp"

namespace fatigue {

ModelHooks& model_hooks() {
    static ModelHooks hooks;
    return hooks;
}

void reset_model_hooks() { model_hooks() = ModelHooks{}; }

void TVRESV(std::string_view mode, std::int32_t address, std::int32_t& status) {
    status = 0;
    if (model_hooks().run_state) model_hooks().run_state(mode, address, status);
}

void TVGENV(std::string_view mode, std::int32_t& status) {
    status = 0;
    if (model_hooks().wave_environment) model_hooks().wave_environment(mode, status);
}

}  // namespace fatigue
