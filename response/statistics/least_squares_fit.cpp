// response/statistics/least_squares_fit.cpp
//
// LSFIT: six weighted sums in one pass, the normal equations of the line, and the
// weighted mean square of the residuals from the sums.
#include "response/statistics/least_squares_fit.hpp"

#include <cmath>

#include "services/messages/message_module.hpp"

namespace response {

void least_squares_fit(std::span<const float> X, std::span<const float> Y, std::span<const float> W,
                       std::int32_t first, std::int32_t last, float& slope, float& intercept,
                       float& DEV, std::int32_t& STATUS) {
    float sw = 0.0f, swx = 0.0f, swxx = 0.0f, swy = 0.0f, swxy = 0.0f, swyy = 0.0f;
    for (std::int32_t i = first; i <= last; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const float w = W[k], x = X[k], y = Y[k];
        const float wx = w * x, wy = w * y;
        sw += w;
        swx += wx;
        swxx += wx * x;
        swy += wy;
        swxy += wx * y;
        swyy += wy * y;
    }
    constexpr float kTinyDivisor = 1.0e-18f;
    const float d = sw * swxx - swx * swx;
    float a = 0.0f, b = 0.0f;
    std::int32_t status = 1;
    if (!(std::fabs(d) < kTinyDivisor)) {
        a = (sw * swxy - swx * swy) / d;
        b = (swxx * swy - swx * swxy) / d;
        status = 0;
    }
    slope = a;
    intercept = b;
    // An empty range gives 0/0; the mean square is taken as 0 there.
    const float v = sw != 0.0f ? (swyy - swxy * a - swy * b) / sw : 0.0f;
    if (v < 0.0f) {
        DEV = -std::sqrt(-v);
        STATUS = 2;
        return;
    }
    DEV = std::sqrt(v);
    STATUS = status;
}

}  // namespace response

void LSFIT(std::span<const float> X, std::span<const float> Y, std::span<const float> W,
           std::int32_t first, std::int32_t last, float& slope, float& intercept, float& DEV,
           std::int32_t& STATUS) {
    response::least_squares_fit(X, Y, W, first, last, slope, intercept, DEV, STATUS);
    if (STATUS == 1) {
        MSGPUT(response::kLsfitDivisorLines[0]);
        MSGPUT(response::kLsfitDivisorLines[1]);
        MSGUSE(response::kLsfitSeverity);
    }
}
