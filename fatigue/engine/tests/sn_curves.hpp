// fatigue/engine/tests/sn_curves.hpp
//
// S-N parameters for the damage tests: a curve given in MPa as the ten parameters in
// N/m^2 (log a + 6 m per segment); a second slope of 0 leaves one segment, an
// intersection stress of 0 lets it reach zero stress.
#pragma once
#include <vector>

namespace engine_test {

inline std::vector<float> sn_curve(double m1, double loga1_mpa, double m2 = 0, double loga2_mpa = 0,
                                   double s1_mpa = 0) {
    std::vector<float> p(10, 0.0f);
    p[0] = static_cast<float>(m1);
    p[3] = static_cast<float>(loga1_mpa + 6.0 * m1);
    p[4] = static_cast<float>(m2);
    if (m2 > 0) p[7] = static_cast<float>(loga2_mpa + 6.0 * m2);
    p[1] = static_cast<float>(s1_mpa * 1e6);
    return p;
}

}  // namespace engine_test
