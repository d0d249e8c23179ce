// The fast phase search of the fatigue stress against a plain search written here:
// TVPRIN in full at every phase of the grid, the sector test where a weld normal line
// applies, the first maximum kept on ties. Every output must agree to the last bit,
// through the argument form of TVFSTC and TVTSFC (unprepared and prepared by their
// own cache) and through a grid prepared once.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "fatigue/stress/fatigue_component.hpp"
#include "fatigue/stress/principal_stresses.hpp"

namespace {

struct Outcome {
    float value = -7.0f, phase = -7.0f;
    std::int32_t index = -7, status = -7;
    std::array<float, 3> principal{-7.0f, -7.0f, -7.0f};
    std::array<double, 9> dirs{-7, -7, -7, -7, -7, -7, -7, -7, -7};
};

// The search as the definition states it, one full evaluation per phase.
Outcome plain_search(bool keep_sign, std::int32_t wnl, std::int32_t mode, std::int32_t L,
                     const std::vector<std::int32_t>& n, const std::vector<float>& h, float angle,
                     std::array<float, 3> w, const std::vector<float>& stress) {
    Outcome r;
    r.value = -1.0f;
    r.status = 0;
    r.phase = 0.0f;
    double kept = -1.0, best = 0.0;
    auto eval = [&](double phi) {
        std::array<double, 6> s{};
        if (mode == 0) {
            for (std::size_t k = 0; k < 6; ++k) s[k] = stress[k];
        } else {
            const double c = std::cos(phi), sn = std::sin(phi);
            for (std::size_t k = 0; k < 6; ++k) s[k] = stress[2 * k] * c - stress[2 * k + 1] * sn;
        }
        std::array<double, 3> p{};
        std::array<double, 9> d{};
        TVPRIN(s, p, d);
        std::int32_t k = 1;
        if (wnl != 0) {
            std::array<float, 9> df{};
            for (std::size_t i = 0; i < 9; ++i) df[i] = static_cast<float>(d[i]);
            TVWeldNormalSector(df, w, angle, k);
            if (k == -1) {
                k = 1;
                p = {0.0, 0.0, 0.0};
            }
        }
        const double sk = p[static_cast<std::size_t>(k - 1)];
        const double threshold = keep_sign ? kept : static_cast<double>(r.value);
        if (std::abs(sk) > threshold) {
            kept = std::abs(sk);
            r.value = static_cast<float>(keep_sign ? sk : std::abs(sk));
            for (std::size_t i = 0; i < 3; ++i) r.principal[i] = static_cast<float>(p[i]);
            r.dirs = d;
            r.index = k;
            r.phase = static_cast<float>(phi);
            best = phi;
        }
    };
    if (mode == 0) {
        eval(0.0);
        return r;
    }
    if (L < 1 || n.empty() || h.empty()) return r;
    for (std::int32_t c = 1; c <= n[0]; ++c) eval(static_cast<double>(c - 1) * h[0]);
    for (std::int32_t l = 2; l <= L && l <= static_cast<std::int32_t>(n.size()) && l <= static_cast<std::int32_t>(h.size());
         ++l) {
        const std::int32_t steps = n[static_cast<std::size_t>(l - 1)];
        if (steps == 0) break;
        const double start = best - static_cast<double>(h[static_cast<std::size_t>(l - 2)]) / 2.0;
        for (std::int32_t m = 0; m <= steps; ++m) eval(start + m * static_cast<double>(h[static_cast<std::size_t>(l - 1)]));
    }
    return r;
}

template <typename T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::string differences(const Outcome& a, const Outcome& b) {
    std::string out;
    if (!same_bits(a.value, b.value)) out += " value " + std::to_string(a.value) + " vs " + std::to_string(b.value);
    if (!same_bits(a.phase, b.phase)) out += " phase " + std::to_string(a.phase) + " vs " + std::to_string(b.phase);
    if (a.index != b.index) out += " index";
    if (a.status != b.status) out += " status";
    if (!same_bits(a.principal, b.principal)) out += " principal";
    if (!same_bits(a.dirs, b.dirs)) out += " directions";
    return out;
}

struct Grid {
    const char* name;
    std::int32_t L;
    std::vector<std::int32_t> n;
    std::vector<float> h;
};

const std::vector<Grid>& grids() {
    constexpr float d = std::numbers::pi_v<float> / 180.0f;
    static const std::vector<Grid> g = {
        {"run grid", 5, {5, 3, 3, 4, 1}, {72 * d, 24 * d, 8 * d, 2 * d, 2 * d}},
        {"ten degrees and two refinements", 3, {36, 10, 10}, {10 * d, d, 0.1f * d}},
        {"negative count skips a level", 4, {8, -2, 6, 3}, {45 * d, 9 * d, 5 * d, d}},
        {"zero count ends the search", 4, {8, 6, 0, 3}, {45 * d, 9 * d, 5 * d, d}},
        {"no first level", 3, {0, 6, 4}, {45 * d, 15 * d, 3 * d}},
        {"more levels asked than given", 7, {6, 4}, {60 * d, 10 * d}},
        {"deeper than the table holds", 3, {200, 50, 50}, {1.8f * d, 0.05f * d, 0.001f * d}},
    };
    return g;
}

struct Tensor {
    const char* name;
    std::vector<float> s;  // 12 reals (re, im of each component) or 6 for a real stress
};

std::vector<Tensor> tensors() {
    std::vector<Tensor> t = {
        {"zero", std::vector<float>(12, 0.0f)},
        {"plane stress", {80, 20, -30, 45, 0, 0, 25, -60, 0, 0, 0, 0}},
        {"pure shear, real", {0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0}},
        {"pure shear, imaginary", {0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0}},
        {"hydrostatic", {40, 0, 40, 0, 40, 0, 0, 0, 0, 0, 0, 0}},
        {"hydrostatic, complex", {40, -30, 40, -30, 40, -30, 0, 0, 0, 0, 0, 0}},
        {"nearly hydrostatic", {40, -30, 40.00001f, -30, 40, -29.99999f, 1e-5f, 0, 0, 2e-6f, 0, 0}},
        {"equal first and second", {100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"equal second and third", {100, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"uniaxial in phase quadrature", {100, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"compressive", {-100, -5, -90, 3, -80, 1, 2, 0, 1, 0, 0, 1}},
        {"tiny", {1e-32f, 0, 0, 1e-33f, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"real stress", {100, 40, -10, 25, 5, -3}},
        {"real zero stress", std::vector<float>(6, 0.0f)},
        {"real hydrostatic", {7, 7, 7, 0, 0, 0}},
    };
    std::mt19937 rng(20261231);
    std::uniform_real_distribution<float> u(-100.0f, 100.0f);
    for (int k = 0; k < 150; ++k) {
        std::vector<float> s(12);
        for (float& v : s) v = u(rng);
        if (k % 3 == 1) {  // plane stress in the xy plane
            for (std::size_t j : {4u, 5u, 8u, 9u, 10u, 11u}) s[j] = 0.0f;
        } else if (k % 3 == 2) {  // a real mode: one phase for all components
            for (std::size_t j = 1; j < 12; j += 2) s[j] = 0.0f;
        }
        t.push_back({k % 3 == 0 ? "general" : k % 3 == 1 ? "random plane stress" : "random in phase", s});
    }
    return t;
}

TEST(PhaseSearch, FastSearchEqualsFullEvaluationAtEveryPhase) {
    const std::vector<Tensor> all = tensors();
    const std::array<float, 3> weld = {0.6f, 0.8f, 0.0f};
    struct Variant {
        bool keep_sign;
        std::int32_t wnl, method;
        float angle;
    };
    const Variant variants[] = {
        {false, 0, 0, 45}, {true, 0, 0, 45}, {false, 1, 0, 45}, {false, 1, 1, 30}, {true, 1, 1, 60},
    };
    int compared = 0;
    std::vector<fatigue::PhaseGrid> prepared;
    for (const Grid& g : grids()) prepared.emplace_back(g.L, g.n, g.h);
    // The grid changes innermost, so the argument form's few prepared grids are
    // replaced all the time and each of its paths is taken.
    for (const Variant& v : variants) {
        fatigue::set_weld_normal_method(v.method);
        for (const Tensor& t : all) {
            for (std::size_t gi = 0; gi < grids().size(); ++gi) {
                const Grid& g = grids()[gi];
                const std::int32_t mode = t.s.size() == 6 ? 0 : 1;
                const Outcome want = plain_search(v.keep_sign, v.wnl, mode, g.L, g.n, g.h, v.angle, weld, t.s);
                // Three calls with the arguments (the first runs unprepared, the
                // second prepares the grid, the third finds it prepared), then the
                // grid prepared once.
                for (int call = 0; call < 4; ++call) {
                    Outcome got;
                    if (call < 3) {
                        auto f = v.keep_sign ? TVTSFC : TVFSTC;
                        f(v.wnl, mode, g.L, g.n, g.h, v.angle, weld, t.s, got.value, got.principal, got.dirs,
                          got.phase, got.index, got.status);
                    } else {
                        fatigue::fatigue_stress(prepared[gi], v.keep_sign, v.wnl, mode, v.angle, weld, t.s, got.value,
                                                got.principal, got.dirs, got.phase, got.index, got.status);
                    }
                    EXPECT_EQ(differences(got, want), "")
                        << g.name << ", " << t.name << ", call " << call << ", sign " << v.keep_sign << ", wnl "
                        << v.wnl << " method " << v.method;
                    ++compared;
                }
            }
        }
    }
    fatigue::set_weld_normal_method(0);
    EXPECT_GT(compared, 20000);
}

TEST(PhaseSearch, LargestPrincipalEqualsTheFirstOfTVPRIN) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::array<double, 6>> cases = {
        {0, 0, 0, 0, 0, 0},          {1, 1, 1, 0, 0, 0},          {1, 1, 0, 0, 0, 0},
        {1, 0, 0, 0, 0, 0},          {0, 0, 0, 1, 0, 0},          {-1, -1, -1, 0, 0, 0},
        {2, -1, -1, 0, 0, 0},        {1e-40, 0, 0, 0, 0, 0},      {5, 5, 5, 1e-9, 0, 0},
        {3, 3, -1, 0, 0, 1e-12},     {1, 1 + 1e-15, 0, 0, 0, 0},
    };
    for (int k = 0; k < 20000; ++k) {
        std::array<double, 6> s{};
        for (double& v : s) v = u(rng) * 1e6;
        if (k % 4 == 1) s[0] = s[1];  // pairs near a double root
        if (k % 4 == 2) s[3] = s[4] = s[5] = 0.0;
        cases.push_back(s);
    }
    for (const auto& s : cases) {
        std::array<double, 3> p{};
        std::array<double, 9> d{};
        TVPRIN(s, p, d);
        const double q = fatigue::largest_principal(s);
        EXPECT_TRUE(same_bits(q, p[0])) << q << " vs " << p[0];
    }
}

// The polynomial test answers "within" only when the first root of TVPRIN is within
// the bound, also just below it, near double roots and near the hydrostatic limit of
// the test (the answer there must be "not certain").
TEST(PhaseSearch, PolynomialTestNeverPassesAStressAboveTheBound) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::array<double, 6>> cases;
    for (int k = 0; k < 4000; ++k) {
        std::array<double, 6> s{};
        for (double& v : s) v = u(rng) * 250.0;
        switch (k % 5) {
            case 1: s[1] = s[0]; s[3] = s[4] = s[5] = 0.0; break;           // sigma1 = sigma2
            case 2: s[2] = s[1] = s[0]; s[3] *= 0.06; s[4] = s[5] = 0.0; break;  // deviatoric radius near 0.1 t
            case 3: for (double& v : s) v = -std::abs(v); break;              // compressive
            case 4: s[2] = s[4] = s[5] = 0.0; break;                          // plane stress
            default: break;
        }
        cases.push_back(s);
    }
    int certain = 0;
    for (const auto& s : cases) {
        std::array<double, 3> p{};
        std::array<double, 9> d{};
        TVPRIN(s, p, d);
        const double v = std::abs(p[0]);
        for (double f : {0.5, 0.9, 0.99, 0.9999, 0.999999, 1.0, 1.000001, 1.0001, 1.01, 1.1, 2.0}) {
            const double T = v * f;
            if (fatigue::first_principal_within(s, T)) {
                ++certain;
                EXPECT_LE(v, T) << "factor " << f;
            }
        }
        EXPECT_FALSE(fatigue::first_principal_within(s, -1.0));
        EXPECT_FALSE(fatigue::first_principal_within(s, 0.0));
    }
    EXPECT_GT(certain, 4000);  // it does answer for most bounds clearly above the value
}

// A first level too long to hold in the prepared table: every phase is formed while
// searching, with the same results.
TEST(PhaseSearch, FirstLevelLongerThanThePreparedTable) {
    constexpr float d = std::numbers::pi_v<float> / 180.0f;
    const Grid g{"first level longer than the table", 2, {40000, 2}, {0.009f * d, 0.004f * d}};
    const fatigue::PhaseGrid prepared(g.L, g.n, g.h);
    EXPECT_FALSE(prepared.tabulated());
    const std::array<float, 3> weld = {0.6f, 0.8f, 0.0f};
    const std::vector<float> s = {80, 20, -30, 45, 10, -5, 25, -60, 3, 1, -2, 7};
    for (bool keep_sign : {false, true}) {
        const Outcome want = plain_search(keep_sign, 0, 1, g.L, g.n, g.h, 45, weld, s);
        for (int call = 0; call < 3; ++call) {
            Outcome got;
            if (call < 2) {
                auto f = keep_sign ? TVTSFC : TVFSTC;
                f(0, 1, g.L, g.n, g.h, 45, weld, s, got.value, got.principal, got.dirs, got.phase, got.index,
                  got.status);
            } else {
                fatigue::fatigue_stress(prepared, keep_sign, 0, 1, 45, weld, s, got.value, got.principal, got.dirs,
                                        got.phase, got.index, got.status);
            }
            EXPECT_EQ(differences(got, want), "") << "call " << call << ", sign " << keep_sign;
        }
    }
}

}  // namespace

namespace {

// A rotation of the plane stress of a shell into a plane of normal n: the tensor
// Q diag-block Q^T with the in-plane axes e1, e2 orthogonal to n.
std::vector<float> rotated_shell(const std::vector<float>& plane, std::array<double, 3> n) {
    const double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& v : n) v /= nn;
    std::array<double, 3> e1 = std::abs(n[0]) < 0.9 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 1, 0};
    const double dot = e1[0] * n[0] + e1[1] * n[1] + e1[2] * n[2];
    for (int i = 0; i < 3; ++i) e1[i] -= dot * n[i];
    const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    for (double& v : e1) v /= l1;
    const std::array<double, 3> e2 = {n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2], n[0] * e1[1] - n[1] * e1[0]};
    std::vector<float> out(12, 0.0f);
    for (int part = 0; part < 2; ++part) {
        const double a = plane[0 + part], b = plane[2 + part], d = plane[6 + part];
        auto S = [&](int i, int j) {
            return a * e1[i] * e1[j] + b * e2[i] * e2[j] + d * (e1[i] * e2[j] + e2[i] * e1[j]);
        };
        const int idx[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {2, 0}, {1, 2}};
        for (int k = 0; k < 6; ++k) out[static_cast<std::size_t>(2 * k + part)] = static_cast<float>(S(idx[k][0], idx[k][1]));
    }
    return out;
}

// The level-wise search (plane stresses by the closed form, others by the series of
// the angle, the cubic only where a bound leaves a decision open) against the search
// by TVPRIN at every phase, on a million random and hard transfer functions of the
// run's grid: Value, Phase and Index to the last bit in every case, as the run calls
// it (the amplitude alone) and as TVFSTC and TVTSFC give every output.
TEST(PhaseSearch, LevelSearchAgreesWithTheCubicOnAMillionTensors) {
    const Grid& g = grids()[0];
    const fatigue::PhaseGrid prepared(g.L, g.n, g.h);
    const std::array<float, 3> none = {0, 0, 0};
    std::mt19937_64 rng(4102026);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<double> ud(-1.0, 1.0);
    auto random = [&](float scale) {
        std::vector<float> s(12);
        for (float& v : s) v = u(rng) * scale;
        return s;
    };
    auto make_plane = [](std::vector<float> s) {
        for (std::size_t j : {4u, 5u, 8u, 9u, 10u, 11u}) s[j] = 0.0f;
        return s;
    };
    const char* kinds[] = {"random",
                           "random plane",
                           "plane, equal in-plane normal stresses",
                           "plane, uniaxial with a trace of the other parts",
                           "one component dominant",
                           "components at the floor",
                           "shell in another plane",
                           "nearly hydrostatic",
                           "two equal principal values",
                           "in phase",
                           "scaled to 1e-25 and 1e25"};
    constexpr int kKinds = 11;
    std::array<int, kKinds> differing{}, seen{};
    int full_differing = 0;
    for (int i = 0; i < 1000000; ++i) {
        const int kind = i % kKinds;
        const float scale = std::pow(10.0f, static_cast<float>(static_cast<int>(ud(rng) * 8.0)));
        std::vector<float> s;
        switch (kind) {
            case 0: s = random(scale); break;
            case 1: s = make_plane(random(scale)); break;
            case 2: {
                s = make_plane(random(scale));
                s[2] = s[0];
                s[3] = s[1] * (1.0f + 1e-7f * u(rng));
                s[6] *= 1e-6f * std::abs(u(rng));
                s[7] *= 1e-6f * std::abs(u(rng));
                break;
            }
            case 3: {
                s = make_plane(random(scale));
                for (std::size_t j : {2u, 3u, 6u, 7u}) s[j] *= std::pow(10.0f, -4.0f - 5.0f * std::abs(u(rng)));
                break;
            }
            case 4: {
                s = random(scale * 1e-6f);
                s[static_cast<std::size_t>(rng() % 12)] = scale * u(rng);
                break;
            }
            case 5: {
                s = random(scale);
                // Parts near 1e-8 of the largest: floored at some phases, not at others.
                for (std::size_t j = 4; j < 12; ++j) s[j] = s[j] * 1e-8f * (1.0f + 0.5f * u(rng));
                break;
            }
            case 6: s = rotated_shell(random(scale), {ud(rng), ud(rng), ud(rng)}); break;
            case 7: {
                s = random(scale * 1e-6f);
                const float re = scale * u(rng), im = scale * u(rng);
                for (std::size_t j : {0u, 2u, 4u}) s[j] += re;
                for (std::size_t j : {1u, 3u, 5u}) s[j] += im;
                break;
            }
            case 8: {
                // diag(p, p, q) in rotated axes, in both parts.
                std::vector<float> plane = random(scale);
                plane[2] = plane[0];
                plane[3] = plane[1];
                plane[6] = plane[7] = 0.0f;
                s = rotated_shell(plane, {ud(rng), ud(rng), ud(rng)});
                break;
            }
            case 9: {
                s = random(scale);
                const float k = u(rng);
                for (std::size_t j = 1; j < 12; j += 2) s[j] = s[j - 1] * k;
                break;
            }
            default: {
                s = (i / kKinds) % 2 ? random(1e-25f) : random(1e25f);
                break;
            }
        }
        ++seen[static_cast<std::size_t>(kind)];
        const bool keep_sign = i % 7 == 3;
        const Outcome want = plain_search(keep_sign, 0, 1, g.L, g.n, g.h, 0.0f, none, s);
        Outcome got;
        got.principal = {-7, -7, -7};
        fatigue::fatigue_stress_of(fatigue::SearchOutputs::value, keep_sign, 0, 1, g.L, g.n, g.h, 0.0f, none, s,
                                   got.value, got.principal, got.dirs, got.phase, got.index, got.status);
        const bool same = same_bits(got.value, want.value) && same_bits(got.phase, want.phase) &&
                          got.index == want.index && got.status == want.status;
        if (!same) {
            if (differing[static_cast<std::size_t>(kind)]++ < 3)
                ADD_FAILURE() << kinds[kind] << ":" << differences(got, want);
        }
        if (i % 10 == 0) {
            Outcome full;
            fatigue::fatigue_stress(prepared, keep_sign, 0, 1, 0.0f, none, s, full.value, full.principal, full.dirs,
                                    full.phase, full.index, full.status);
            if (!differences(full, want).empty() && full_differing++ < 3)
                ADD_FAILURE() << kinds[kind] << ", every output:" << differences(full, want);
        }
    }
    for (int k = 0; k < kKinds; ++k)
        std::printf("[ search   ] %-48s %7d tensors, %d differ\n", kinds[k], seen[static_cast<std::size_t>(k)],
                    differing[static_cast<std::size_t>(k)]);
    EXPECT_EQ(full_differing, 0);
}

}  // namespace
