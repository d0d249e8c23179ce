// fatigue/model/wave_direction_data.cpp
#include "fatigue/model/wave_direction_data.hpp"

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

}  // namespace fatigue
