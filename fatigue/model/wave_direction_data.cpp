// fatigue/model/wave_direction_data.cpp
#include "fatigue/model/wave_direction_data.hpp"

#include <cmath>
#include <cstdio>

#include "services/messages/message_module.hpp"

namespace fatigue {

WaveDirectionData& wave_direction_data() {
    static WaveDirectionData data;
    return data;
}

void reset_wave_direction_data() {
    WaveDirectionData& d = wave_direction_data();
    d.angles.release();
    d.frequencies.release();
    d.references.release();
    d.time_series.release();
    d.time_cases.release();
    d = WaveDirectionData{};
}

std::optional<float> first_unusable_frequency(std::span<const float> frequencies) {
    for (const float f : frequencies) {
        if (!(std::isfinite(f) && f > 0.0f)) return f;
    }
    return std::nullopt;
}

std::optional<float> first_unusable_model_frequency() {
    const WaveDirectionData& d = wave_direction_data();
    if (!d.frequencies.allocated()) return std::nullopt;
    return first_unusable_frequency(d.frequencies.values());
}

void report_unusable_frequency(float frequency, std::int32_t severity) {
    char value[32];
    std::snprintf(value, sizeof value, "%g", double(frequency));
    MSGPUT(std::string("This model holds the wave frequency ") + value + ";");
    MSGPUT("a wave frequency must be a finite number greater than 0:");
    MSGPUT("the model's wave data must be transferred again: transfer its results file");
    MSGPUT("into a new model (FILE OPEN and FILE TRANSFER); no fatigue check can be");
    MSGPUT("run on this model until then.");
    MSGUSE(severity);
}

}  // namespace fatigue
