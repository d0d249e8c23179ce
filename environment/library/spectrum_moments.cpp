// environment/library/spectrum_moments.cpp
//
// The grid walk of the resampling routines and the trapezoid moments. The grid step
// is taken from the grid's end points; a grid value g counts as not beyond an
// abscissa x when (g - x) * step <= eps (eps = R1MACH(4)).
#include "environment/library/spectrum_moments.hpp"

#include <cmath>
#include <cstddef>

#include "numerics/machine_constants.hpp"

namespace {

enum class Form { kSquaredWeighted, kWeighted, kPlain };

float form_value(Form form, float w, float y) {
    switch (form) {
        case Form::kSquaredWeighted: return w * y * y;
        case Form::kWeighted: return w * y;
        case Form::kPlain: break;
    }
    return y;
}

// The shared walk. yv(i) gives ordinate i (0-based) as float; interp(i, g) the
// interpolated value in the interval (i-1, i) at g.
template <typename Ordinate, typename Interp>
void grid_walk(Form form, bool interpolate_first, std::int32_t NX, std::span<const float> X,
               std::int32_t NG, std::span<const float> G, std::span<const float> W,
               std::span<float> S, Ordinate yv, Interp interp) {
    if (NG < 1) return;
    for (std::int32_t j = 0; j < NG; ++j) S[j] = 0.0f;
    if (NX < 1 || NG < 2) return;
    const float delta = (G[NG - 1] - G[0]) / static_cast<float>(NG - 1);
    const float eps = R1MACH(4);
    auto weight = [&](std::int32_t j) { return W.empty() ? 1.0f : W[j]; };

    // Leading point: the smallest K (1-based) with G(K+1) reaching X(1).
    std::int32_t k = 0;
    for (std::int32_t kk = 1; kk <= NG - 1; ++kk) {
        if ((X[0] - G[kk]) * delta <= eps) {
            k = kk;
            break;
        }
    }
    if (k == 0) return;
    S[k - 1] = form_value(form, weight(k - 1), yv(0));
    std::int32_t j = k + 1;  // 1-based next grid point
    std::int32_t start = 2;  // 1-based first interval end
    if (interpolate_first && k == 1 && X[0] <= G[0] && G[0] < X[NX - 1]) {
        std::int32_t i = 2;
        while (i <= NX && !(X[i - 1] > G[0])) ++i;
        if (i <= NX) {
            S[0] = form_value(form, weight(0), interp(i - 1, G[0]));
            start = i;
        }
    }
    for (std::int32_t i = start; i <= NX; ++i) {
        while (j <= NG && (G[j - 1] - X[i - 1]) * delta <= eps) {
            S[j - 1] = form_value(form, weight(j - 1), interp(i - 1, G[j - 1]));
            ++j;
        }
    }
}

auto float_interp(std::span<const float> X, std::span<const float> Y) {
    return [X, Y](std::int32_t i, float g) {
        return Y[i - 1] + (Y[i] - Y[i - 1]) * (g - X[i - 1]) / (X[i] - X[i - 1]);
    };
}

}  // namespace

void QVRSPC(std::int32_t NX, std::span<const float> X, std::span<const float> Y, std::int32_t NG,
            std::span<const float> G, std::span<const float> W, std::span<float> S) {
    grid_walk(Form::kSquaredWeighted, true, NX, X, NG, G, W, S,
              [Y](std::int32_t i) { return Y[i]; }, float_interp(X, Y));
}

namespace environment {
void grid_amplitudes(std::int32_t NX, std::span<const float> X, std::span<const float> Y, std::int32_t NG,
                     std::span<const float> G, std::span<float> A) {
    grid_walk(Form::kPlain, true, NX, X, NG, G, {}, A, [Y](std::int32_t i) { return Y[i]; }, float_interp(X, Y));
}
}  // namespace environment

void QVRSPW(std::int32_t NX, std::span<const float> X, std::span<const float> Y, std::int32_t NG,
            std::span<const float> G, std::span<const float> W, std::span<float> S) {
    grid_walk(Form::kWeighted, false, NX, X, NG, G, W, S, [Y](std::int32_t i) { return Y[i]; },
              float_interp(X, Y));
}

void QVRSPL(std::int32_t NX, std::span<const float> X, std::span<const float> Y, std::int32_t NG,
            std::span<const float> G, std::span<float> S) {
    grid_walk(Form::kPlain, false, NX, X, NG, G, {}, S, [Y](std::int32_t i) { return Y[i]; },
              float_interp(X, Y));
}

void QVINTD(std::int32_t NX, std::span<const float> X, std::span<const double> YD, std::int32_t NG,
            std::span<const float> G, std::span<float> S) {
    auto interp = [X, YD](std::int32_t i, float g) {
        // Abscissa differences in single precision, the interpolation in double.
        const double num = static_cast<double>(g - X[i - 1]);
        const double den = static_cast<double>(X[i] - X[i - 1]);
        return static_cast<float>(YD[i - 1] + (YD[i] - YD[i - 1]) * num / den);
    };
    grid_walk(Form::kPlain, false, NX, X, NG, G, {}, S,
              [YD](std::int32_t i) { return static_cast<float>(YD[i]); }, interp);
}

void QVSMOM(std::int32_t N, std::span<const float> F, std::span<const float> Q,
            std::span<const float> S, float& M0, float& M1, float& M2, float& M4, float& HS,
            float& TZ, float& EPS) {
    M0 = M1 = M2 = M4 = 0.0f;
    HS = TZ = EPS = 0.0f;
    if (N < 2) return;
    for (std::int32_t i = 0; i + 1 < N; ++i) {
        const float h = std::fabs(F[i + 1] - F[i]) / 2.0f;
        const float qa = std::fabs(Q[i]);
        const float qb = std::fabs(Q[i + 1]);
        const float qa2 = Q[i] * Q[i];
        const float qb2 = Q[i + 1] * Q[i + 1];
        M0 += h * (S[i] + S[i + 1]);
        M1 += h * (qa * S[i] + qb * S[i + 1]);
        M2 += h * (qa2 * S[i] + qb2 * S[i + 1]);
        M4 += h * (qa2 * qa2 * S[i] + qb2 * qb2 * S[i + 1]);
    }
    if (M2 >= 1e-15f || M4 >= 1e-15f) {
        HS = M0 < 0.0f ? 0.0f : 4.0f * std::sqrt(M0);
        // A zero M2 or M4 leaves its ratio undefined: the value derived from it is 0.
        if (M2 > 0.0f) {
            const float ratio = M0 / M2;
            TZ = ratio < 0.0f ? 0.0f : 6.2831855f * std::sqrt(ratio);
        }
        if (M0 > 0.0f && M4 > 0.0f) {
            const float radicand = 1.0f - (M2 / M0) * (M2 / M4);
            EPS = radicand < 0.0f ? 0.0f : std::sqrt(radicand);
        }
    }
}
