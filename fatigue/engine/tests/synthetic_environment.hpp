// fatigue/engine/tests/synthetic_environment.hpp
//
// A wave environment of a run made by hand, for the tests and benchmarks of the point
// checks: wave directions at equal spacing with their probabilities, transfer-
// function frequencies, Pierson-Moskowitz spectrum rows (one per distinct period,
// gamma form with its tables) or tabulated rows, sea-state cells of a scatter
// diagram per main direction, and cosine-power spreading pairs (one per main
// direction) or long-crested seas.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "fatigue/engine/gamma_tables.hpp"
#include "fatigue/engine/response_moments.hpp"
#include "fatigue/engine/spectral_integration.hpp"

namespace engine_test {

struct Cell {
    float hs, tz, prob;
};

struct EnvironmentSpec {
    std::int32_t directions = 8;              // equally spaced headings from 0 degrees
    std::vector<float> dir_prob;              // per heading (0: no cells of its own)
    std::vector<float> freq;                  // transfer-function frequencies (rad/s), rising
    std::vector<std::vector<Cell>> diagrams;  // per heading with probability, in heading order; one diagram for all when size 1
    std::int32_t spreading_power = 0;         // 0 long-crested, else cos^power
    bool tabulated = false;                   // rows on the grid (n = 0) instead of gamma form
};

inline constexpr double kPi = 3.14159265358979323846;

// Pierson-Moskowitz in Tz for Hs = 1: A w^-5 exp(-B w^-4).
inline double pm_a(double tz) { return 1.0 / (4 * kPi) * std::pow(2 * kPi / tz, 4); }
inline double pm_b(double tz) { return 1.0 / kPi * std::pow(2 * kPi / tz, 4); }

struct SyntheticEnvironment {
    std::vector<float> dir_prob, tf_freq, wave_freq, wave_spectra, cell_hs, cell_prob, pair_weights, cell_spectra,
        angles;
    std::vector<double> tf_freq_d, gl, gn, ga, gb, gu, glo, gi;
    std::vector<std::int32_t> active, cell_row, cell_pair, cell_dir, cell_spec;
    std::vector<float> row_tz;
    engine::SpectralEnvironment env;

    explicit SyntheticEnvironment(const EnvironmentSpec& s) {
        const std::int32_t nd = s.directions, nf = static_cast<std::int32_t>(s.freq.size());
        dir_prob = s.dir_prob;
        tf_freq = s.freq;
        tf_freq_d.assign(1, 0.0);
        for (float f : s.freq) tf_freq_d.push_back(f);
        for (std::int32_t j = 0; j < 201; ++j)
            wave_freq.push_back(s.freq.front() + (s.freq.back() - s.freq.front()) * static_cast<float>(j) / 200.0f);
        std::int32_t k = 0;
        for (std::int32_t d = 0; d < nd; ++d) {
            angles.push_back(static_cast<float>(2 * kPi * d / nd));
            active.push_back(dir_prob[static_cast<std::size_t>(d)] > 1.1920929e-7f ? ++k : 0);
        }
        // Cells per main direction; rows per distinct period; one pair per heading.
        std::int32_t dk = 0;
        for (std::int32_t d = 1; d <= nd; ++d) {
            if (active[static_cast<std::size_t>(d - 1)] == 0) continue;
            const auto& diagram = s.diagrams.size() == 1 ? s.diagrams[0] : s.diagrams[static_cast<std::size_t>(dk)];
            ++dk;
            for (const Cell& c : diagram) {
                std::int32_t row = 0;
                for (std::size_t r = 0; r < row_tz.size(); ++r)
                    if (row_tz[r] == c.tz) row = static_cast<std::int32_t>(r) + 1;
                if (row == 0) {
                    row_tz.push_back(c.tz);
                    row = static_cast<std::int32_t>(row_tz.size());
                }
                cell_row.push_back(row);
                cell_pair.push_back(d);
                cell_dir.push_back(d);
                cell_hs.push_back(c.hs);
                cell_prob.push_back(dir_prob[static_cast<std::size_t>(d - 1)] * c.prob);
                cell_spec.push_back(0);
            }
        }
        // Spreading pairs: pair q has main direction q.
        pair_weights.assign(static_cast<std::size_t>(nd * nd), 0.0f);
        for (std::int32_t q = 0; q < nd; ++q) {
            double sum = 0.0;
            std::vector<double> w(static_cast<std::size_t>(nd), 0.0);
            for (std::int32_t f = 0; f < nd; ++f) {
                if (s.spreading_power == 0) {
                    w[static_cast<std::size_t>(f)] = f == q ? 1.0 : 0.0;
                } else {
                    const double c = std::cos(angles[static_cast<std::size_t>(f)] - angles[static_cast<std::size_t>(q)]);
                    w[static_cast<std::size_t>(f)] = c > 1e-9 ? std::pow(c, s.spreading_power) : 0.0;
                }
                sum += w[static_cast<std::size_t>(f)];
            }
            for (std::int32_t f = 0; f < nd; ++f)
                pair_weights[static_cast<std::size_t>(f + nd * q)] = static_cast<float>(w[static_cast<std::size_t>(f)] / sum);
        }
        const std::size_t nr = row_tz.size();
        gl.assign(nr, 0.0);
        gn.assign(nr, 0.0);
        ga.assign(nr, 0.0);
        gb.assign(nr, 0.0);
        gu.assign(20 * nr, 0.0);
        glo.assign(20 * nr, 0.0);
        gi.assign(8 * static_cast<std::size_t>(nf) * nr, 0.0);
        wave_spectra.assign(201 * nr, 0.0f);
        for (std::size_t r = 0; r < nr; ++r) {
            const double A = pm_a(row_tz[r]), B = pm_b(row_tz[r]);
            for (std::size_t j = 0; j < 201; ++j) {
                const double w = wave_freq[j];
                wave_spectra[j + 201 * r] = static_cast<float>(A * std::pow(w, -5.0) * std::exp(-B * std::pow(w, -4.0)));
            }
            if (s.tabulated) continue;
            gl[r] = 5.0;
            gn[r] = 4.0;
            ga[r] = A;
            gb[r] = B;
            TVGAMF(4, nf, 3, 2, 5.0, 4.0, tf_freq_d, B, std::span<double>(gu).subspan(20 * r, 20),
                   std::span<double>(glo).subspan(20 * r, 20),
                   std::span<double>(gi).subspan(8 * static_cast<std::size_t>(nf) * r, 8 * static_cast<std::size_t>(nf)));
        }
        env.nwdir = nd;
        env.nfreq = nf;
        env.nwfreq = 201;
        env.nsprow = static_cast<std::int32_t>(nr);
        env.ncell = static_cast<std::int32_t>(cell_row.size());
        env.npair = nd;
        env.npdir = k;
        env.dir_prob = dir_prob;
        env.active_index = active;
        env.tf_freq = tf_freq;
        env.tf_freq_d = tf_freq_d;
        env.wave_freq = wave_freq;
        env.wave_spectra = wave_spectra;
        env.gam_l = gl;
        env.gam_n = gn;
        env.gam_a = ga;
        env.gam_b = gb;
        env.gam_upper = gu;
        env.gam_lower = glo;
        env.gam_interval = gi;
        env.row_hsdp.assign(nr, 0);
        env.cell_row = cell_row;
        env.cell_pair = cell_pair;
        env.cell_dir = cell_dir;
        env.cell_hs = cell_hs;
        env.cell_prob = cell_prob;
        env.cell_spectrum_index = cell_spec;
        env.pair_weights = pair_weights;
    }
    SyntheticEnvironment(const SyntheticEnvironment&) = delete;
    SyntheticEnvironment& operator=(const SyntheticEnvironment&) = delete;

    // Makes every row an "HSDP" row whose cells carry their own spectrum: the row's PM
    // shape for the cell's Hs times `factor`.
    void make_cells_own_spectra(float factor) {
        cell_spectra.assign(201 * cell_row.size(), 0.0f);
        for (std::size_t c = 0; c < cell_row.size(); ++c) {
            const std::size_t r = static_cast<std::size_t>(cell_row[c] - 1);
            for (std::size_t j = 0; j < 201; ++j)
                cell_spectra[j + 201 * c] = wave_spectra[j + 201 * r] * cell_hs[c] * cell_hs[c] * factor;
            cell_spec[c] = static_cast<std::int32_t>(c) + 1;
        }
        env.row_hsdp.assign(row_tz.size(), 1);
        env.cell_spectra = cell_spectra;
    }
};

// A single-degree-of-freedom stress transfer function of amplitude `scale` at
// resonance `wn` with damping ratio 0.1, per heading scaled by |cos| + 0.2 of the
// heading angle plus the phase `shift`.
inline std::vector<float> sdof_transfer_functions(const SyntheticEnvironment& e, float scale, float wn, float shift) {
    std::vector<float> tf;
    for (std::size_t d = 0; d < e.angles.size(); ++d)
        for (float w : e.tf_freq) {
            const double r = w / wn;
            const double h = 1.0 / std::sqrt((1 - r * r) * (1 - r * r) + (0.2 * r) * (0.2 * r));
            tf.push_back(static_cast<float>(scale * h * (std::fabs(std::cos(e.angles[d] + shift)) + 0.2)));
        }
    return tf;
}

// The equally spaced frequencies lo..hi.
inline std::vector<float> frequencies(std::int32_t n, float lo, float hi) {
    std::vector<float> f;
    for (std::int32_t i = 0; i < n; ++i) f.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n - 1));
    return f;
}

// m_K of heading d and gamma row r by the gamma integration routines, one row and
// heading at a time (the straightforward chain).
inline double straight_gamma(const SyntheticEnvironment& e, const std::vector<float>& tf, int d, int r, int K,
                             int order) {
    const int N = e.env.nfreq;
    std::vector<double> w(e.tf_freq_d), y(static_cast<std::size_t>(N + 1), 0.0), c(static_cast<std::size_t>(4 * (N + 2)), 0.0);
    for (int i = 1; i <= N; ++i) {
        const float a = tf[static_cast<std::size_t>((i - 1) + N * (d - 1))];
        y[static_cast<std::size_t>(i)] = static_cast<double>(a * a);
    }
    engine::interpolate_squared_amplitudes(4.0, order, N, N, false, w, y, c);
    const std::size_t ri = static_cast<std::size_t>(r - 1), n = static_cast<std::size_t>(N);
    return engine::gamma_moment(K, 4, 5.0, 4.0, order, N, N, e.ga[ri], e.gb[ri], c,
                                std::span<const double>(e.gu).subspan(20 * ri, 20),
                                std::span<const double>(e.glo).subspan(20 * ri, 20),
                                std::span<const double>(e.gi).subspan(8 * n * ri, 8 * n));
}

}  // namespace engine_test
