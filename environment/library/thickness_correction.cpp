// environment/library/thickness_correction.cpp
//
// QVTHCF: the S-N thickness correction.
#include "environment/library/thickness_correction.hpp"

#include <cmath>

#include "numerics/machine_constants.hpp"
#include "services/messages/message_module.hpp"

// Raises the plate thickness to at least tmin before taking the power: for tref 25, tmin 20, k
// 0.25 and T 16 the factor is (20 / 25)^0.25, about 0.946. The negated test on tref sends NaN to
// the uncorrected factor 1 as well.
void QVTHCF(std::span<const float> THI, float T, float& FACTOR, std::int32_t& IWARN) {
    const float eps = R1MACH(4);
    IWARN = 0;
    const float tref = THI[0], tmin = THI[1], k = THI[2];
    if (!(tref > eps)) {
        FACTOR = 1.0f;
        return;
    }
    if (T > eps) {
        const float t = T > tmin ? T : tmin;
        FACTOR = static_cast<float>(std::pow(double(t) / tref, double(k)));
        return;
    }
    FACTOR = 1.0f;
    MSGPUT("SN curve with thickness correction, but no nominal thickness");
    MSGUSE(2);
    IWARN = 1;
}
