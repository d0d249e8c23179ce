// fatigue/stress/fatigue_component.cpp
//
// TVFSTC, TVTSFC, TVWeldNormalSector and TVCTFA over one phase-search grid.
#include "fatigue/stress/fatigue_component.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "environment/library/text_helpers.hpp"
#include "fatigue/stress/principal_stresses.hpp"

namespace fatigue {
namespace {
std::int32_t g_weld_method = 0;
}
void set_weld_normal_method(std::int32_t method) { g_weld_method = method; }
std::int32_t weld_normal_method() { return g_weld_method; }
}  // namespace fatigue

namespace {

// The real stress at phase phi (Mode 1) or the real stress itself (Mode 0).
std::array<double, 6> stress_at(std::int32_t mode, std::span<const float> s, double phi) {
    std::array<double, 6> out{};
    if (mode == 0) {
        for (std::size_t k = 0; k < 6; ++k) out[k] = s[k];
        return out;
    }
    const double c = std::cos(phi), sn = std::sin(phi);
    for (std::size_t k = 0; k < 6; ++k) out[k] = s[2 * k] * c - s[2 * k + 1] * sn;
    return out;
}

// Calls eval(phi) over the phase grid; best() answers the best phase so far.
template <typename Eval, typename Best>
void phase_search(std::int32_t mode, std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h,
                  Eval&& eval, Best&& best) {
    if (mode == 0) {
        eval(0.0);
        return;
    }
    if (L < 1 || n.empty() || h.empty()) return;
    for (std::int32_t c = 1; c <= n[0]; ++c) eval(static_cast<double>(c - 1) * h[0]);
    for (std::int32_t l = 2; l <= L && static_cast<std::size_t>(l) <= n.size() && static_cast<std::size_t>(l) <= h.size();
         ++l) {
        const std::int32_t steps = n[static_cast<std::size_t>(l - 1)];
        if (steps == 0) break;
        const double start = best() - static_cast<double>(h[static_cast<std::size_t>(l - 2)]) / 2.0;
        for (std::int32_t m = 0; m <= steps; ++m) eval(start + m * static_cast<double>(h[static_cast<std::size_t>(l - 1)]));
    }
}

void fatigue_component(bool keep_sign, std::int32_t WnlFlag, std::int32_t Mode, std::int32_t L,
                       std::span<const std::int32_t> n, std::span<const float> h, float SectorAngle,
                       std::span<const float, 3> WnlDir, std::span<const float> Stress, float& Value,
                       std::span<float, 3> Principal, std::span<double, 9> Directions, float& Phase,
                       std::int32_t& Index, std::int32_t& Status) {
    Value = -1.0f;
    Status = 0;
    double kept = -1.0;  // magnitude of the kept evaluation
    double best_phase = 0.0;
    Phase = 0.0f;
    auto eval = [&](double phi) {
        const std::array<double, 6> s = stress_at(Mode, Stress, phi);
        std::array<double, 3> p{};
        std::array<double, 9> d{};
        // The directions are needed for the sector test and for a kept evaluation only;
        // they are the same whenever they are formed.
        fatigue::PrincipalValues values;
        fatigue::principal_values(s, values, p);
        bool have_directions = false;
        std::int32_t k = 1;
        if (WnlFlag != 0) {
            fatigue::principal_directions(values, d);
            have_directions = true;
            std::array<float, 9> df{};
            for (std::size_t i = 0; i < 9; ++i) df[i] = static_cast<float>(d[i]);
            TVWeldNormalSector(df, WnlDir, SectorAngle, k);
            if (k == -1) {
                k = 1;
                p = {0.0, 0.0, 0.0};
            }
        }
        const double sk = p[static_cast<std::size_t>(k - 1)];
        // TVFSTC compares with the stored value; TVTSFC with the kept magnitude,
        // which starts below every magnitude (a stored -1 would hide small stresses).
        const double threshold = keep_sign ? kept : static_cast<double>(Value);
        if (std::abs(sk) > threshold) {
            if (!have_directions) fatigue::principal_directions(values, d);
            kept = std::abs(sk);
            Value = static_cast<float>(keep_sign ? sk : std::abs(sk));
            for (std::size_t i = 0; i < 3; ++i) Principal[i] = static_cast<float>(p[i]);
            for (std::size_t i = 0; i < 9; ++i) Directions[i] = d[i];
            Index = k;
            best_phase = phi;
            Phase = static_cast<float>(phi);
        }
    };
    phase_search(Mode, L, n, h, eval, [&] { return best_phase; });
}

constexpr std::string_view kComponentNames = "SeqSxxSyySzzSxySzxSyz";

template <typename T>
T equivalent(const T* s) {
    return std::sqrt(T(0.5) * ((s[0] - s[1]) * (s[0] - s[1]) + (s[1] - s[2]) * (s[1] - s[2]) +
                               (s[2] - s[0]) * (s[2] - s[0]) + T(6) * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5])));
}

}  // namespace

void TVFSTC(std::int32_t WnlFlag, std::int32_t Mode, std::int32_t L, std::span<const std::int32_t> n,
            std::span<const float> h, float SectorAngle, std::span<const float, 3> WnlDir,
            std::span<const float> Stress, float& Value, std::span<float, 3> Principal,
            std::span<double, 9> Directions, float& Phase, std::int32_t& Index, std::int32_t& Status) {
    fatigue_component(false, WnlFlag, Mode, L, n, h, SectorAngle, WnlDir, Stress, Value, Principal, Directions, Phase,
                      Index, Status);
}

void TVTSFC(std::int32_t WnlFlag, std::int32_t Mode, std::int32_t L, std::span<const std::int32_t> n,
            std::span<const float> h, float SectorAngle, std::span<const float, 3> WnlDir,
            std::span<const float> Stress, float& Value, std::span<float, 3> Principal,
            std::span<double, 9> Directions, float& Phase, std::int32_t& Index, std::int32_t& Status) {
    fatigue_component(true, WnlFlag, Mode, L, n, h, SectorAngle, WnlDir, Stress, Value, Principal, Directions, Phase,
                      Index, Status);
}

void TVWeldNormalSector(std::span<const float, 9> Directions, std::span<const float, 3> WnlDir, float SectorAngle,
                        std::int32_t& Index) {
    const float c = std::abs(std::cos(std::numbers::pi_v<float> * SectorAngle / 180.0f));
    const std::int32_t method = fatigue::weld_normal_method();
    const float wn = std::sqrt(WnlDir[0] * WnlDir[0] + WnlDir[1] * WnlDir[1] + WnlDir[2] * WnlDir[2]);
    std::array<float, 3> e{};
    for (std::size_t k = 0; k < 3; ++k) {
        const float d0 = Directions[k], d1 = Directions[k + 3], d2 = Directions[k + 6];
        const float dn = std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
        const float denominator = dn * wn;
        const float ck = denominator != 0.0f ? std::abs(d0 * WnlDir[0] + d1 * WnlDir[1] + d2 * WnlDir[2]) / denominator
                                             : 0.0f;
        e[k] = ck - c;
    }
    if (method == 0) {
        Index = e[0] >= 0.0f ? 1 : -1;
    } else if (method == 1) {
        if (e[0] >= 0.0f) {
            Index = 1;
        } else if (e[1] > 0.0f) {
            Index = 2;
        } else if (e[2] > 0.0f) {
            Index = 3;
        } else {
            std::array<std::int32_t, 3> idx{};
            QVSRTP(2, 3, e, idx);
            Index = idx[0];
        }
    }
}

void TVCTFA(std::int32_t Counter1, std::int32_t Counter2, std::string_view CompName, std::int32_t Mode,
            std::int32_t L, std::span<const std::int32_t> n, std::int32_t StaticFlag, std::span<const float> h,
            std::span<const float> Stress, std::span<const float, 6> StaticStress, float& Value, float& Phase,
            float& StaticValue, std::int32_t& Status) {
    Value = Phase = StaticValue = 0.0f;
    Status = 0;
    const std::string_view name = CompName.substr(0, std::min<std::size_t>(CompName.size(), 3));
    std::int32_t which = -1;
    for (std::int32_t k = 0; k < 7; ++k) {
        if (name == kComponentNames.substr(static_cast<std::size_t>(3 * k), 3)) which = k;
    }
    if (which < 0) return;
    if (Mode == 0) {
        auto quantity = [&](const float* s) { return which == 0 ? equivalent(s) : s[which - 1]; };
        Value = quantity(Stress.data());
        if (StaticFlag != 0 && Counter1 * Counter2 == 1) StaticValue = quantity(StaticStress.data());
        return;
    }
    double best_phase = 0.0;
    auto eval = [&](double phi) {
        const std::array<double, 6> s = stress_at(Mode, Stress, phi);
        const double q = std::abs(which == 0 ? equivalent(s.data()) : s[static_cast<std::size_t>(which - 1)]);
        if (q > Value) {
            Value = static_cast<float>(q);
            Phase = static_cast<float>(phi);
            best_phase = phi;
        }
    };
    phase_search(Mode, L, n, h, eval, [&] { return best_phase; });
}
