// fatigue/stress/fatigue_component.cpp
//
// TVFSTC, TVTSFC, TVWeldNormalSector and TVCTFA over one phase-search grid, and the
// prepared form of that grid (its phases with their cosines and sines, once per run).
// Without a weld normal line the search goes level by level: the phases of a level
// are evaluated together (phase_levels.hpp) and decided on those values wherever
// their bound makes the decision the cubic's, so it keeps what a search by TVPRIN at
// every phase keeps.
#include "fatigue/stress/fatigue_component.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "environment/library/text_helpers.hpp"
#include "fatigue/stress/phase_levels.hpp"
#include "fatigue/stress/principal_stresses.hpp"

namespace fatigue {
namespace {
// Set by the run's reading thread as it reads a weld normal line and read by the
// workers that check the elements read before: one atomic word, so that neither
// sees a torn or stale-by-reordering value (every element has the same method).
std::atomic<std::int32_t> g_weld_method{0};
}
void set_weld_normal_method(std::int32_t method) { g_weld_method.store(method, std::memory_order_relaxed); }
std::int32_t weld_normal_method() { return g_weld_method.load(std::memory_order_relaxed); }
}  // namespace fatigue

namespace {

// The largest prepared grid kept in full (phases); deeper levels are formed while
// searching. The run's grid of five levels takes 2,700 phases.
constexpr std::size_t kMaxTabulatedPhases = 1u << 15;

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_grid(std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h, std::int32_t L2,
               const std::vector<std::int32_t>& n2, const std::vector<float>& h2) {
    if (L != L2 || n.size() != n2.size() || h.size() != h2.size()) return false;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (n[i] != n2[i]) return false;
    }
    for (std::size_t i = 0; i < h.size(); ++i) {
        if (!same_bits(h[i], h2[i])) return false;
    }
    return true;
}

}  // namespace

namespace fatigue {

PhaseGrid::PhaseGrid(std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h)
    : L_(L), n_(n.begin(), n.end()), h_(h.begin(), h.end()) {
    phases_.push_back(Phase{});
    if (L < 1 || n.empty() || h.empty()) {
        split_phases();
        return;
    }
    if (static_cast<std::size_t>(std::max<std::int32_t>(n[0], 0)) >= kMaxTabulatedPhases) {
        tabulated_ = false;
        split_phases();
        return;
    }
    first_count_ = std::max<std::int32_t>(n[0], 0);
    for (std::int32_t c = 1; c <= n[0]; ++c) {
        const double phi = static_cast<double>(c - 1) * h[0];
        phases_.push_back({phi, std::cos(phi), std::sin(phi)});
    }
    bool full = false;
    for (std::int32_t l = 2; l <= L && static_cast<std::size_t>(l) <= n.size() && static_cast<std::size_t>(l) <= h.size();
         ++l) {
        Level level;
        level.steps = n[static_cast<std::size_t>(l - 1)];
        if (level.steps == 0) break;
        level.half_previous = static_cast<double>(h[static_cast<std::size_t>(l - 2)]) / 2.0;
        level.step = static_cast<double>(h[static_cast<std::size_t>(l - 1)]);
        if (level.steps > 0 && !full) {
            const std::size_t parents = phases_.size();
            const std::size_t width = static_cast<std::size_t>(level.steps) + 1;
            if (parents <= kMaxTabulatedPhases / width && parents + parents * width <= kMaxTabulatedPhases) {
                level.tabulated = true;
                level.first = parents;
                level.parents = parents;
                phases_.reserve(parents + parents * width);
                for (std::size_t p = 0; p < parents; ++p) {
                    const double start = phases_[p].phi - level.half_previous;
                    for (std::int32_t m = 0; m <= level.steps; ++m) {
                        const double phi = start + m * level.step;
                        phases_.push_back({phi, std::cos(phi), std::sin(phi)});
                    }
                }
            } else {
                full = true;
            }
        }
        levels_.push_back(level);
    }
    split_phases();
}

void PhaseGrid::split_phases() {
    cos_.resize(phases_.size() + 1, 0.0);
    sin_.resize(phases_.size() + 1, 0.0);
    for (std::size_t i = 0; i < phases_.size(); ++i) {
        cos_[i] = phases_[i].c;
        sin_[i] = phases_[i].s;
    }
}

bool PhaseGrid::matches(std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h) const {
    return same_grid(L, n, h, L_, n_, h_);
}

}  // namespace fatigue

namespace {

// The real stress at a phase of cosine c and sine sn (Mode 1) or the real stress
// itself (Mode 0).
std::array<double, 6> stress_at(std::int32_t mode, std::span<const float> s, double c, double sn) {
    std::array<double, 6> out{};
    if (mode == 0) {
        for (std::size_t k = 0; k < 6; ++k) out[k] = s[k];
        return out;
    }
    for (std::size_t k = 0; k < 6; ++k) out[k] = s[2 * k] * c - s[2 * k + 1] * sn;
    return out;
}

// Calls level(phases, cosines, sines, count) for the phases of the grid in search
// order, a level in blocks of at most kLevelBlock phases (each a Phase: phi, cos phi,
// sin phi; the cosines and sines also apart, readable one place further); level
// answers the index within the block of the phase it kept last (the best phase so
// far, which later levels refine), or -1. Mode 0 has the one phase 0. The phases come
// from the prepared grid when there is one, else they are formed here by the same
// arithmetic.
template <typename Level>
void phase_levels(const fatigue::PhaseGrid* grid, std::int32_t mode, std::int32_t L, std::span<const std::int32_t> n,
                  std::span<const float> h, Level&& level) {
    using Phase = fatigue::PhaseGrid::Phase;
    if (mode == 0) {
        const Phase zero{0.0, 1.0, 0.0};
        const double c[2] = {1.0, 0.0}, s[2] = {0.0, 0.0};
        level(&zero, c, s, 1);
        return;
    }
    if (grid != nullptr && !grid->tabulated()) {
        L = grid->L();
        n = grid->n();
        h = grid->h();
        grid = nullptr;
    }
    // Phases start + m step (m = first .. last) formed into blocks; answers the kept phase's phi.
    double best_phi = 0.0;
    auto formed_level = [&](auto&& phase_of, std::int32_t first, std::int32_t last) {
        std::array<Phase, fatigue::kLevelBlock> formed;
        double formed_c[fatigue::kLevelBlock + 1] = {}, formed_s[fatigue::kLevelBlock + 1] = {};
        for (std::int32_t m0 = first; m0 <= last; m0 += static_cast<std::int32_t>(fatigue::kLevelBlock)) {
            const std::size_t count =
                std::min<std::size_t>(fatigue::kLevelBlock, static_cast<std::size_t>(last - m0 + 1));
            for (std::size_t j = 0; j < count; ++j) {
                const double phi = phase_of(m0 + static_cast<std::int32_t>(j));
                formed[j] = {phi, std::cos(phi), std::sin(phi)};
                formed_c[j] = formed[j].c;
                formed_s[j] = formed[j].s;
            }
            const int k = level(formed.data(), formed_c, formed_s, count);
            if (k >= 0) best_phi = formed[static_cast<std::size_t>(k)].phi;
        }
    };
    if (grid != nullptr) {
        const auto& P = grid->phases();
        std::size_t best = 0;  // index of the best phase in P while the levels are tabulated
        auto tabulated_level = [&](std::size_t first, std::size_t count) {
            for (std::size_t m0 = 0; m0 < count; m0 += fatigue::kLevelBlock) {
                const std::size_t block = std::min(fatigue::kLevelBlock, count - m0);
                const int k = level(P.data() + first + m0, grid->cosines() + first + m0, grid->sines() + first + m0, block);
                if (k >= 0) {
                    best = first + m0 + static_cast<std::size_t>(k);
                    best_phi = P[best].phi;
                }
            }
        };
        tabulated_level(1, static_cast<std::size_t>(grid->first_count()));
        for (const auto& lv : grid->levels()) {
            if (lv.steps < 0) continue;
            if (lv.tabulated) {
                tabulated_level(lv.first + best * (static_cast<std::size_t>(lv.steps) + 1),
                                static_cast<std::size_t>(lv.steps) + 1);
            } else {
                const double start = best_phi - lv.half_previous;
                formed_level([&](std::int32_t m) { return start + m * lv.step; }, 0, lv.steps);
            }
        }
        return;
    }
    if (L < 1 || n.empty() || h.empty()) return;
    formed_level([&](std::int32_t c) { return static_cast<double>(c - 1) * h[0]; }, 1, n[0]);
    for (std::int32_t l = 2; l <= L && static_cast<std::size_t>(l) <= n.size() && static_cast<std::size_t>(l) <= h.size();
         ++l) {
        const std::int32_t steps = n[static_cast<std::size_t>(l - 1)];
        if (steps == 0) break;
        const double start = best_phi - static_cast<double>(h[static_cast<std::size_t>(l - 2)]) / 2.0;
        const double step = static_cast<double>(h[static_cast<std::size_t>(l - 1)]);
        formed_level([&](std::int32_t m) { return start + m * step; }, 0, steps);
    }
}

// Calls eval(phi, cos phi, sin phi) for every phase of the grid in search order; eval
// answers whether it kept the phase.
template <typename Eval>
void phase_search(const fatigue::PhaseGrid* grid, std::int32_t mode, std::int32_t L, std::span<const std::int32_t> n,
                  std::span<const float> h, Eval&& eval) {
    phase_levels(grid, mode, L, n, h, [&](const fatigue::PhaseGrid::Phase* p, const double*, const double*,
                                          std::size_t count) {
        int kept = -1;
        for (std::size_t m = 0; m < count; ++m) {
            if (eval(p[m].phi, p[m].c, p[m].s)) kept = static_cast<int>(m);
        }
        return kept;
    });
}

// A few prepared grids per thread for the callers that hand in L, n and h: a grid
// is prepared when it comes a second time among the last few unprepared ones (a run
// uses one grid for all its points), so a one-off grid costs no preparation.
class GridCache {
public:
    const fatigue::PhaseGrid* find(std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h) {
        for (const auto& g : slots_) {
            if (g && g->matches(L, n, h)) return g.get();
        }
        for (auto& m : misses_) {
            if (m.L >= 0 && same_grid(L, n, h, m.L, m.n, m.h)) {
                m.L = -1;
                auto& slot = slots_[next_slot_];
                next_slot_ = (next_slot_ + 1) % slots_.size();
                slot = std::make_unique<fatigue::PhaseGrid>(L, n, h);
                return slot.get();
            }
        }
        Key& m = misses_[next_miss_];
        next_miss_ = (next_miss_ + 1) % misses_.size();
        m.L = L;
        m.n.assign(n.begin(), n.end());
        m.h.assign(h.begin(), h.end());
        return nullptr;
    }

private:
    struct Key {
        std::int32_t L = -1;  // -1: empty
        std::vector<std::int32_t> n;
        std::vector<float> h;
    };
    std::array<std::unique_ptr<fatigue::PhaseGrid>, 4> slots_;
    std::array<Key, 4> misses_;
    std::size_t next_slot_ = 0, next_miss_ = 0;
};

const fatigue::PhaseGrid* cached_grid(std::int32_t mode, std::int32_t L, std::span<const std::int32_t> n,
                                      std::span<const float> h) {
    if (mode == 0) return nullptr;
    thread_local GridCache cache;
    return cache.find(L, n, h);
}

// The search of the first principal stress alone (no weld normal line, complex
// stress). Each level is evaluated at once (phase_levels.hpp): a value per phase and a
// bound on its distance from the cubic's. A phase is kept or passed over on the values
// where the bound makes the outcome the cubic's outcome; where it does not, the close
// form of the phase (the cubic's own steps, the series for its angle), and then the
// cubic itself. The threshold is the
// search's own (the stored single-precision value for TVFSTC, the kept magnitude for
// TVTSFC); while it is known only within a bound the decisions allow for that too.
// So the phases kept, and Value, are those of a search by TVPRIN to the last bit.
struct FirstPrincipal {
    bool found = false;
    float value = -1.0f;
    double c = 1.0, s = 0.0, phi = 0.0;
};

// The kept phase of the search and the interval [lo, hi] its threshold lies in.
class KeptPhase {
public:
    KeptPhase(bool keep_sign, std::int32_t mode, std::span<const float> stress)
        : keep_sign_(keep_sign), mode_(mode), stress_(stress) {}
    FirstPrincipal r;
    double lo = -1.0, hi = -1.0;

    // Keeps phase p of value `value` within `bound` of the cubic's (0: the cubic's own).
    void keep(const fatigue::PhaseGrid::Phase& p, double value, double bound, bool close) {
        r.found = true;
        r.c = p.c;
        r.s = p.s;
        r.phi = p.phi;
        v_ = value;
        e_ = bound;
        close_ = close;
        r.value = static_cast<float>(keep_sign_ ? value : std::abs(value));
        exact_ = bound == 0.0;
        if (exact_) kept_ = std::abs(value);
        update();
    }
    // The close form of the kept phase, unless its value is known closer.
    void tighten() {
        if (exact_ || close_) return;
        fatigue::close_value(real_stress(r.c, r.s), v_, e_);
        close_ = true;
        update();
    }
    // The cubic at the kept phase.
    void make_exact() {
        if (exact_) return;
        const double sk = fatigue::largest_principal(real_stress(r.c, r.s));
        v_ = sk;
        e_ = 0.0;
        kept_ = std::abs(sk);
        r.value = static_cast<float>(keep_sign_ ? sk : std::abs(sk));
        exact_ = true;
        update();
    }
    bool exact() const { return exact_; }
    std::array<double, 6> real_stress(double c, double sn) const { return stress_at(mode_, stress_, c, sn); }

private:
    // The threshold interval: the search's own threshold where it is known (the stored
    // single-precision value for TVFSTC, the kept magnitude for TVTSFC), else what the
    // bound of the kept value allows; for TVFSTC a single-precision value settles when
    // the bound holds no rounding boundary.
    void update() {
        if (!exact_ && !keep_sign_) {
            const float l = static_cast<float>(std::abs(v_) - e_), h = static_cast<float>(std::abs(v_) + e_);
            if (l == h) {
                r.value = l;
                exact_ = true;
            } else {
                lo = l;
                hi = h;
                return;
            }
        }
        if (exact_) {
            lo = hi = keep_sign_ ? kept_ : static_cast<double>(r.value);
        } else {
            lo = std::abs(v_) - e_;
            hi = std::abs(v_) + e_;
        }
    }
    bool keep_sign_;
    std::int32_t mode_;
    std::span<const float> stress_;
    double v_ = -1.0, e_ = 0.0, kept_ = -1.0;  // kept value, its bound, the kept magnitude (exact)
    bool exact_ = true, close_ = false;
};

FirstPrincipal first_principal_search(const fatigue::PhaseGrid* grid, bool keep_sign, std::int32_t Mode,
                                      std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h,
                                      std::span<const float> Stress) {
    const bool plane = fatigue::plane_transfer_function(Stress);
    KeptPhase k(keep_sign, Mode, Stress);
    double val[fatigue::kLevelBlock], bnd[fatigue::kLevelBlock];
    std::size_t count = 0;
    // The most a threshold can be once a phase of magnitude within [a - E, a + E] is kept.
    auto ceiling = [&](double a, double E) {
        return keep_sign ? a + E : static_cast<double>(static_cast<float>(a + E));
    };
    auto overruled = [&](std::size_t m, double a, double E) {
        double top = std::max(k.hi, ceiling(a, E));
        for (std::size_t j = m + 1; j < count; ++j) {
            const double aj = std::abs(val[j]), Ej = bnd[j];
            if (aj - Ej > top) return true;
            top = std::max(top, ceiling(aj, Ej));
        }
        return false;
    };
    phase_levels(grid, Mode, L, n, h, [&](const fatigue::PhaseGrid::Phase* P, const double* cs, const double* sn,
                                          std::size_t block) {
        count = block;
        if (plane) {
            fatigue::plane_level(Stress, cs, sn, count, val, bnd);
        } else {
            fatigue::solid_level(Stress, cs, sn, count, val, bnd);
        }
        int last = -1;
        for (std::size_t m = 0; m < count; ++m) {
            double a = std::abs(val[m]), E = bnd[m];
            if (a - E > k.hi) {
                k.keep(P[m], val[m], E, false);
                last = static_cast<int>(m);
                continue;
            }
            if (a + E <= k.lo) continue;
            // The kept phase again (a later level starts on it): whichever way the
            // cubic decides, nothing changes.
            if (k.r.found && P[m].phi == k.r.phi) continue;
            // A later phase of the block that is kept whatever was decided before it
            // (its value certainly above every threshold the search can hold by then)
            // makes this decision and those up to it of no account.
            if (overruled(m, a, E)) continue;
            // The close forms of both phases, then the cubic at both.
            k.tighten();
            double vm = 0.0;
            fatigue::close_value(k.real_stress(P[m].c, P[m].s), vm, E);
            a = std::abs(vm);
            if (!(a - E > k.hi) && !(a + E <= k.lo)) {
                k.make_exact();
                if (!(a - E > k.hi) && !(a + E <= k.lo)) {
                    vm = fatigue::largest_principal(k.real_stress(P[m].c, P[m].s));
                    E = 0.0;
                    a = std::abs(vm);
                }
            }
            if (a - E > k.hi) {
                k.keep(P[m], vm, E, true);
                last = static_cast<int>(m);
            }
        }
        return last;
    });
    if (k.r.found && !k.exact()) {
        k.tighten();
        k.make_exact();
    }
    return k.r;
}

void fatigue_component(const fatigue::PhaseGrid* grid, bool keep_sign, std::int32_t WnlFlag, std::int32_t Mode,
                       std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h, float SectorAngle,
                       std::span<const float, 3> WnlDir, std::span<const float> Stress, float& Value,
                       std::span<float, 3> Principal, std::span<double, 9> Directions, float& Phase,
                       std::int32_t& Index, std::int32_t& Status,
                       fatigue::SearchOutputs outputs = fatigue::SearchOutputs::all) {
    Value = -1.0f;
    Status = 0;
    double kept = -1.0;  // magnitude of the kept evaluation
    Phase = 0.0f;
    if (WnlFlag == 0 && Mode != 0) {
        // Without a weld normal line the first principal stress decides alone: the
        // search forms only that value, and the kept phase's principal stresses and
        // directions are formed once at the end, from the same tensor, so they are
        // those a full evaluation at that phase gives.
        const FirstPrincipal r = first_principal_search(grid, keep_sign, Mode, L, n, h, Stress);
        Value = r.value;
        if (r.found) {
            if (outputs != fatigue::SearchOutputs::value) {
                const std::array<double, 6> s = stress_at(Mode, Stress, r.c, r.s);
                std::array<double, 3> p{};
                fatigue::PrincipalValues values;
                fatigue::principal_values(s, values, p);
                for (std::size_t i = 0; i < 3; ++i) Principal[i] = static_cast<float>(p[i]);
                if (outputs == fatigue::SearchOutputs::all) {
                    std::array<double, 9> d{};
                    fatigue::principal_directions(values, d);
                    for (std::size_t i = 0; i < 9; ++i) Directions[i] = d[i];
                }
            }
            Index = 1;
            Phase = static_cast<float>(r.phi);
        }
        return;
    }
    auto eval = [&](double phi, double c, double sn) {
        const std::array<double, 6> s = stress_at(Mode, Stress, c, sn);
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
        if (!(std::abs(sk) > threshold)) return false;
        if (!have_directions) fatigue::principal_directions(values, d);
        kept = std::abs(sk);
        Value = static_cast<float>(keep_sign ? sk : std::abs(sk));
        for (std::size_t i = 0; i < 3; ++i) Principal[i] = static_cast<float>(p[i]);
        for (std::size_t i = 0; i < 9; ++i) Directions[i] = d[i];
        Index = k;
        Phase = static_cast<float>(phi);
        return true;
    };
    phase_search(grid, Mode, L, n, h, eval);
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
    fatigue_component(cached_grid(Mode, L, n, h), false, WnlFlag, Mode, L, n, h, SectorAngle, WnlDir, Stress, Value, Principal, Directions, Phase,
                      Index, Status);
}

void TVTSFC(std::int32_t WnlFlag, std::int32_t Mode, std::int32_t L, std::span<const std::int32_t> n,
            std::span<const float> h, float SectorAngle, std::span<const float, 3> WnlDir,
            std::span<const float> Stress, float& Value, std::span<float, 3> Principal,
            std::span<double, 9> Directions, float& Phase, std::int32_t& Index, std::int32_t& Status) {
    fatigue_component(cached_grid(Mode, L, n, h), true, WnlFlag, Mode, L, n, h, SectorAngle, WnlDir, Stress, Value, Principal, Directions, Phase,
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
    auto eval = [&](double phi, double c, double sn) {
        const std::array<double, 6> s = stress_at(Mode, Stress, c, sn);
        const double q = std::abs(which == 0 ? equivalent(s.data()) : s[static_cast<std::size_t>(which - 1)]);
        if (!(q > Value)) return false;
        Value = static_cast<float>(q);
        Phase = static_cast<float>(phi);
        return true;
    };
    phase_search(cached_grid(Mode, L, n, h), Mode, L, n, h, eval);
}

namespace fatigue {

void fatigue_stress_of(SearchOutputs outputs, bool keep_sign, std::int32_t WnlFlag, std::int32_t Mode, std::int32_t L,
                       std::span<const std::int32_t> n, std::span<const float> h, float SectorAngle,
                       std::span<const float, 3> WnlDir, std::span<const float> Stress, float& Value,
                       std::span<float, 3> Principal, std::span<double, 9> Directions, float& Phase,
                       std::int32_t& Index, std::int32_t& Status) {
    fatigue_component(cached_grid(Mode, L, n, h), keep_sign, WnlFlag, Mode, L, n, h, SectorAngle, WnlDir, Stress, Value,
                      Principal, Directions, Phase, Index, Status, outputs);
}

void fatigue_stress(const PhaseGrid& grid, bool keep_sign, std::int32_t WnlFlag, std::int32_t Mode,
                    float SectorAngle, std::span<const float, 3> WnlDir, std::span<const float> Stress, float& Value,
                    std::span<float, 3> Principal, std::span<double, 9> Directions, float& Phase,
                    std::int32_t& Index, std::int32_t& Status) {
    fatigue_component(Mode == 0 ? nullptr : &grid, keep_sign, WnlFlag, Mode, 0, {}, {}, SectorAngle, WnlDir, Stress,
                      Value, Principal, Directions, Phase, Index, Status);
}

}  // namespace fatigue
