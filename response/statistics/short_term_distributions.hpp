// response/statistics/short_term_distributions.hpp
//
// The short-term kernel of the long-term analyses: the response kind of a variable
// with its scale factor (RSTYPE), the response levels at which a direction's
// long-term distribution is evaluated (INIRSP), the distribution parameters of one
// sea state (STDPAR) and the exceedance probability of a level in one sea state
// (CDFSTD). Two short-term kinds: 1 Rayleigh amplitudes (PARSTD = Rayleigh scale,
// mean zero-crossing period), 2 slamming, an exponential distribution of the
// pressure above a threshold (PARSTD = PSCALE, PSTAR, mean period between slams).
// Single precision throughout.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace response {

// Per wave direction (at most 36) and sea state (at most 2500) the values the
// analyses store before calling the kernel, each indexed (sea state, direction)
// from 1: the significant response per unit significant wave height times the kind's
// scale factor, for the current and the previous (lower) forward speed; the mean
// zero-crossing period times sqrt(g / L); and for slamming the significant relative
// velocity, scaled like the response.
struct ShortTermResponseTables {
    static constexpr std::int32_t kSeaStates = 2500;
    static constexpr std::int32_t kDirections = 36;
    std::vector<float> SigResponse, SigResponsePrev, MeanPeriod, MeanPeriodPrev, SigVelocity, SigVelocityPrev;

    ShortTermResponseTables();
    // Every table set to 0.
    void clear();
    static std::size_t at(std::int32_t sea_state, std::int32_t dir) {
        return static_cast<std::size_t>(dir - 1) * kSeaStates + static_cast<std::size_t>(sea_state - 1);
    }
};

// What INIRSP and STDPAR read besides the tables.
struct ShortTermInputs {
    std::int32_t ISLAM = 0;              // slamming point, 0: no slamming analysis
    std::int32_t speed_reduction = 0;    // 1: on
    float gravity = 9.80665f;
    float char_length = 1.0f;            // L
    float v_threshold = 0.0f;            // threshold relative velocity
    std::span<const float> slam_coef;    // per slamming point, from 1
    std::span<const float> depths;       // immersion depths per slamming point, from 1
};

}  // namespace response

// Response kind and scale factor of a variable of the type (16 characters) and name;
// both left unchanged for an unknown type.
void RSTYPE(std::string_view name, std::string_view type, float rho, float g, float L, std::int32_t& kind,
            float& scale);

// The NX response levels X of direction dir; status 0, or -1 with a message for an
// unknown kind (levels 0).
void INIRSP(const response::ShortTermResponseTables& tables, const response::ShortTermInputs& in, std::int32_t dir,
            std::int32_t ISWSTD, std::int32_t NX, float HsMax, float level_scale, std::span<float> X,
            std::int32_t& status);

// The distribution parameters of the sea state and the mean period (seconds) that
// weights it, 0 when it is to be skipped.
void STDPAR(const response::ShortTermResponseTables& tables, const response::ShortTermInputs& in, std::int32_t dir,
            std::int32_t sea_state, std::int32_t ISWSTD, float Hs, std::span<float> PARSTD, float& mean_period);

// Probability that a response maximum of the sea state exceeds X, or a negative code
// with a message: -1 a negative level, -2 a bad Rayleigh scale, -3 a bad PSCALE, -4 a
// negative PSTAR, -5 an unknown kind.
float CDFSTD(float X, std::span<const float> PARSTD, std::int32_t ISWSTD);
