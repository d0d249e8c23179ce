// fatigue/engine/response_moments.cpp
//
// TVSPMO and TVSSMO. The gamma path forms, per heading, the quadratic interval
// polynomials of the squared amplitudes once (they do not depend on the row); the
// interval sums of every gamma row and moment order are then one product of the
// headings' coefficient columns with the prepared basis, and each row adds its
// tail, whose polynomial depends on the row's exponent. A row whose quadratic
// moments come out negative is formed again, alone, with linear polynomials by the
// routines of the gamma integration.
#include "fatigue/engine/response_moments.hpp"

#include <cblas.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "environment/library/spectrum_moments.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/spectral_integration.hpp"
#include "fatigue/model/run_state.hpp"
#include "numerics/machine_constants.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace engine {

void keep_blas_in_calling_threads() {
    // OpenBLAS, when it is the BLAS: one thread for its products (set first, so that
    // nothing starts its pool again), then its pool stopped and its threads joined.
    using SetThreads = void (*)(int);
    using Shutdown = int (*)();
    // Both entry points are looked up by name in the running process, so the program still links
    // with a BLAS that has neither; a null result just skips that call. The thread count must be
    // set before the pool is stopped.
    if (void* f = dlsym(RTLD_DEFAULT, "openblas_set_num_threads")) reinterpret_cast<SetThreads>(f)(1);
    if (void* f = dlsym(RTLD_DEFAULT, "blas_thread_shutdown_")) reinterpret_cast<Shutdown>(f)();
}

namespace {

// A moment is never negative; one that is no number stays so, for the check to
// refuse it (the larger of 0 and a NaN would be 0, a false zero moment).
inline float non_negative(float m) { return std::isnan(m) ? m : std::max(0.0f, m); }

// The span borrows the array's storage, so the array must outlive it and keep its size. An
// unallocated array gives an empty span, which later code can test for with empty() or size().
template <class T, std::size_t R>
std::span<const T> view(const fatigue::WorkArray<T, R>& a) {
    return a.allocated() ? a.values() : std::span<const T>();
}

// Nearest integer, halves away from zero.
std::int64_t nint(double x) { return static_cast<std::int64_t>(std::llround(x)); }

// Threshold below which a direction's probability counts as none. The constructor of
// PreparedSpectra and TVSSMO must use the same value: a heading marked silent by one would
// otherwise still be summed by the other.
float eps() {
    static const float e = R1MACH(4);
    return e;
}

}  // namespace

// Copies the counts and takes views of the arrays; of the members set here only row_hsdp owns its
// data. The result is valid only while env stays allocated and unchanged.
SpectralEnvironment spectral_environment(const fatigue::RunEnvironment& env, const fatigue::SeaStateTables& tables,
                                         const fatigue::RunStateCommon& s) {
    SpectralEnvironment e;
    e.nwdir = s.NWDIR;
    e.nfreq = s.NFREQ;
    e.nwfreq = s.NWFREQ;
    e.nsprow = s.NSPROW;
    e.ncell = s.NCELL;
    e.npair = s.NPAIR;
    e.npdir = s.NPDIR;
    e.fwdspd = s.FWDSPD;
    e.samefq = s.SAMEFQ;
    e.eqfreq = s.EQFREQ;
    e.samews = s.SAMEWS;
    e.dir_prob = view(env.DirProb);
    e.active_index = view(env.ActiveDirectionIndex);
    e.tf_freq = view(env.TFFreq);
    e.tf_freq_d = view(env.TFFreqD);
    e.wave_freq = view(env.WaveFreq);
    e.wave_spectra = view(env.WaveSpectra);
    e.gam_l = view(env.GamExpL);
    e.gam_n = view(env.GamExpN);
    e.gam_a = view(env.GamCoefA);
    e.gam_b = view(env.GamCoefB);
    e.gam_upper = view(env.GamTailUpper);
    e.gam_lower = view(env.GamTailLower);
    e.gam_interval = view(env.GamInterval);
    // Starts at 0 for each row, so a row beyond the end of the name table, or a table that was not
    // allocated, is treated as an ordinary row.
    e.row_hsdp.assign(static_cast<std::size_t>(std::max(s.NSPROW, 0)), 0);
    if (tables.RowName.allocated())
        for (std::int32_t r = 1; r <= s.NSPROW && r <= tables.RowName.upper(0); ++r) {
            // The const_cast only reaches the accessor; the name is read and not changed. The
            // comparison takes eight characters, blanks included, so a name that goes on after the
            // four letters, such as HSDP1, does not match.
            const auto name = const_cast<fatigue::SeaStateTables&>(tables).RowName(r).view();
            e.row_hsdp[static_cast<std::size_t>(r - 1)] = name.substr(0, 8) == "HSDP    ";
        }
    e.cell_row = view(env.CellRow);
    e.cell_pair = view(env.CellPair);
    e.cell_dir = view(env.CellDir);
    e.cell_hs = view(env.CellHs);
    e.cell_prob = view(env.SeaStateProbability);
    e.cell_spectrum_index = view(env.CellSpectrumIndex);
    e.cell_spectra = view(env.CellSpectra);
    e.pair_weights = view(env.PairWeights);
    return e;
}

// Keeps a pointer to env, not a copy, so env must stay alive and in place as long as this object.
// The steps depend on each other: the gamma rows are collected first, and their number then sizes
// the basis.
PreparedSpectra::PreparedSpectra(const SpectralEnvironment& env) : env_(&env) {
    keep_blas_in_calling_threads();
    const std::int32_t N = env.nfreq;
    for (std::int32_t r = 1; r <= env.nsprow; ++r) {
        const std::size_t ri = static_cast<std::size_t>(r - 1);
        // A row whose n rounds to 0 has no gamma form and is left to the tabulated path. TVSPMO
        // repeats this same test, and the two must agree or a row would be formed twice or not at
        // all. Because rows are skipped, the position g in rows_ is not the spectrum row; g.row
        // keeps that.
        if (nint(env.gam_n[ri]) == 0) continue;
        GammaRow g;
        g.row = r;
        g.l = env.gam_l[ri];
        g.n = env.gam_n[ri];
        g.A = env.gam_a[ri];
        g.B = env.gam_b[ri];
        for (std::int32_t K = 0; K <= 4; ++K) g.pref[K] = g.A * (1.0 / g.n) * std::pow(g.B, (K + 1 - g.l) / g.n);
        const double binv = 1.0 / g.B;
        const double binvpow[3] = {1.0, binv, binv * binv};
        for (std::int32_t K = 0; K <= 4; ++K)
            for (std::int32_t j = 0; j <= 2; ++j) {
                // The tail tables are (0:4, 0:3, row) with the first index fastest, 5 x 4 = 20
                // values per row. For K = 2, j = 1 in row 2 the position is 2 + 5 + 20 = 27.
                const std::size_t at = static_cast<std::size_t>(K + 5 * j) + 20 * ri;
                g.tail[K][j] = binvpow[j] * (env.gam_upper[at] - env.gam_lower[at]);
            }
        const auto W = [&](std::int32_t i) { return env.tf_freq_d[static_cast<std::size_t>(i)]; };
        g.wn_pow = std::pow(W(N), g.n);
        // With a single frequency there is none before the last, so u1 stays 0; TVSPMO then asks
        // for a tail of order 1 instead of 2.
        g.u1 = N >= 2 ? 1.0 / std::pow(W(N - 1), g.n) : 0.0;
        g.u2 = 1.0 / std::pow(W(N), g.n);
        rows_.push_back(g);
    }
    const std::size_t G = rows_.size(), n3 = 3 * static_cast<std::size_t>(N);
    // One column per gamma row and moment order, each with three blocks of N values, one block per
    // power j. Two gamma rows and N = 30 give 8 columns of 90 values.
    basis_.assign(n3 * 4 * G, 0.0);
    for (std::size_t g = 0; g < G; ++g) {
        const GammaRow& row = rows_[g];
        const std::size_t ri = static_cast<std::size_t>(row.row - 1);
        const double b1 = std::pow(row.B, 1.0 / row.n);
        const double bpow[3] = {1.0, b1, b1 * b1};
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int32_t K = kOrders[k];
            // Gamma row g = 1 with k = 2, which is order 2, goes to column 6. TVSPMO finds the
            // moment again by the same 4g + k, so the order of kOrders and this layout must change
            // together.
            double* col = basis_.data() + (4 * g + k) * n3;
            // The first index of the interval table is K + j counted from 0. It reaches at most 4
            // + 2 = 6, inside the 8 values stored per interval.
            for (std::int32_t j = 0; j <= 2; ++j)
                for (std::int32_t i = 1; i <= N; ++i)
                    col[static_cast<std::size_t>(j * N + i - 1)] =
                        bpow[j] * env.gam_interval[static_cast<std::size_t>((K + j) + 8 * (i - 1)) + 8 * static_cast<std::size_t>(N) * ri];
        }
    }
    // The headings no cell reads.
    const std::size_t und = static_cast<std::size_t>(std::max(env.nwdir, 0));
    // No heading is silent until shown to be. If the checks below fail, for instance because a
    // view is too short, the vector stays 0 and the transfer functions of all headings are kept.
    silent_.assign(und, 0);
    const bool any_hsdp = std::find(env.row_hsdp.begin(), env.row_hsdp.end(), 1) != env.row_hsdp.end();
    if (!any_hsdp && env.dir_prob.size() >= und && env.pair_weights.size() >= und * static_cast<std::size_t>(std::max(env.npair, 0))) {
        // Candidates are the headings without probability; the loop over the cells then takes back
        // each one that some cell's pair weights. Cells whose own direction has no probability
        // count as well, which can only keep more headings than needed.
        for (std::size_t k = 0; k < und; ++k) silent_[k] = env.dir_prob[k] < eps() ? 1 : 0;
        for (std::int32_t c = 1; c <= env.ncell; ++c) {
            const std::int32_t q = env.cell_pair[static_cast<std::size_t>(c - 1)];
            // A cell with a pair number out of range gives no weights to look at, so nothing can
            // be said of what it reads and no heading is left silent.
            if (q < 1 || q > env.npair) {
                std::fill(silent_.begin(), silent_.end(), 0);
                break;
            }
            const float* w = env.pair_weights.data() + und * static_cast<std::size_t>(q - 1);
            for (std::size_t k = 0; k < und; ++k)
                if (w[k] != 0.0f) silent_[k] = 0;
        }
    }
}

// Rainflow counting and forward speed are the same two conditions that turn the gamma path off in
// TVSPMO. If that choice changes there, it must change here, or headings left at 0 could hide a
// warning.
bool PreparedSpectra::silent_headings_skippable(bool rainflow, const SpectralFlags& flags) const {
    return rows_.empty() || rainflow || env_->fwdspd || flags.negative_warning_printed;
}

namespace {

// Writes the warning and then the amplitudes of the heading that caused it, one line per
// transfer-function frequency. The caller sets the flag that keeps it from being printed again.
void negative_moment_warning(const SpectralEnvironment& env, std::span<const float> amp, MessageList& m) {
    m.put(" ");
    m.use(0);
    m.put("WARNING!! Negative spectral moments");
    for (const char* piece : {"encountered when using quadratic", "interpolation of wave spectrum.",
                              "Spectral moments recalculated with", "linear interpolation. Check for",
                              "large abrupt changes in spectrum."})
        m.add(1, piece);
    m.use(1);
    m.put("Current wave spectrum");
    m.add(1, "(unit wave loads):");
    m.use(0);
    for (std::int32_t i = 1; i <= env.nfreq; ++i) {
        if (i == 1) {
            m.put("Frequency    Principal stress");
            m.put("----------   ----------------");
        }
        std::string f = platform::edit_f(static_cast<double>(env.tf_freq[static_cast<std::size_t>(i - 1)]), 9, 4);
        // The frequency is moved to the left of its nine-character column: 0.5 is edited to 0.5000
        // with leading blanks, stripped of them and filled up on the right.
        f.erase(0, f.find_first_not_of(' '));
        f.resize(9, ' ');
        std::string a = platform::edit_e(static_cast<double>(amp[static_cast<std::size_t>(i - 1)]), 11, 4, 1);
        // The subtraction is unsigned, so the edited text must not be longer than 12 characters; a
        // wider edit format needs a larger number here.
        a.insert(0, 12 - a.size(), ' ');
        const std::string num = std::to_string(i);
        // Number and gap together take four characters up to 999: 7 gets three blanks, 42 two and
        // 100 one, which keeps the frequency column aligned.
        const std::string gap(i < 10 ? 3 : i < 100 ? 2 : 1, ' ');
        m.put(" " + num + gap + f + "  " + a);
        m.use(0);
    }
}

}  // namespace

// Runs in three passes: one matrix product for the interval sums of the gamma rows, then heading
// by heading the tails and the tabulated rows, then the cells with their own spectra. It must run
// before TVSSMO for the same position, since TVSSMO only sums what is left in out.
void TVSPMO(const PreparedSpectra& prepared, std::int32_t SEL, std::span<const float> TF,
            std::span<const float> TF_FATIGUE, bool RAINFL, SpectralFlags& flags, ResponseMoments& out,
            MessageList& messages, std::int32_t& ISTAT) {
    ISTAT = 0;
    const SpectralEnvironment& env = prepared.env();
    const std::int32_t N = env.nfreq, NW = env.nwfreq, ND = env.nwdir, NR = env.nsprow;
    const std::size_t un = static_cast<std::size_t>(N), unw = static_cast<std::size_t>(NW),
                      und = static_cast<std::size_t>(ND), unr = static_cast<std::size_t>(NR);
    out.resp.assign(5 * unr * und, 0.0f);
    // Cleared only when its size changes, so the part of a gamma row may still hold values of an
    // earlier position. The tabulated flags, reset in each call, tell TVSSMO which parts are
    // current.
    if (out.spectra.size() != unw * unr * und) out.spectra.assign(unw * unr * und, 0.0f);
    out.tabulated.assign(unr, 0);
    out.amp.resize(un);
    out.y.resize(un + 1);
    out.c.resize(4 * (un + 2));
    out.w.assign(env.tf_freq_d.begin(), env.tf_freq_d.begin() + static_cast<std::ptrdiff_t>(un + 1));
    out.enc.resize(unw);
    out.work_spectrum.resize(unw);
    const bool printed = flags.negative_warning_printed;

    // Which rows take the gamma path: rows of gamma form, unless rainflow counting or
    // forward speed (whose encounter frequencies only the tabulated path uses).
    const bool row1_gamma = NR >= 1 && nint(env.gam_n[0]) != 0;
    if (row1_gamma && env.fwdspd && !flags.warned_forward_speed) {
        messages.put("Warning: Forward speed is not");
        messages.add(1, "supported with gamma integration.");
        messages.use(2);
        flags.warned_forward_speed = true;
    }
    const bool gamma_allowed = !RAINFL && !env.fwdspd;
    const auto& grows = prepared.gamma_rows();
    // With G at 0 the matrix product and the gamma loop fall away, and the test in the tabulated
    // loop lets each row through, so rows of gamma form are integrated on the grid too.
    const std::size_t G = gamma_allowed ? grows.size() : 0;
    const std::size_t n3 = 3 * un;

    // Quadratic interval coefficients of every heading, one column of 3N per heading.
    if (G > 0) {
        out.coef.assign(n3 * und, 0.0);
        for (std::int32_t d = 1; d <= ND; ++d) {
            out.y[0] = 0.0;
            for (std::int32_t i = 1; i <= N; ++i) {
                const float a = TF[static_cast<std::size_t>(i - 1) + un * static_cast<std::size_t>(d - 1)];
                // Squared in single precision and then widened, as are the end values for the tail
                // and the input of the linear pass, so that polynomials and tails start from the
                // same numbers.
                out.y[static_cast<std::size_t>(i)] = static_cast<double>(a * a);
            }
            std::fill(out.c.begin(), out.c.end(), 0.0);
            std::vector<double>& w = out.w;
            // The exponent is given as 1.0, not as a row's n, because these coefficients are
            // shared by the gamma rows. Only intervals 1 to N are copied from c; the part beyond
            // the last frequency depends on n and comes from tail_from_powers for each row.
            interpolate_squared_amplitudes(1.0, 2, N, N, env.eqfreq, w, out.y, out.c);
            double* col = out.coef.data() + n3 * static_cast<std::size_t>(d - 1);
            // The blocks follow the order of the basis rows, j first and then the interval. A
            // different order here would still multiply without an error and give wrong moments.
            for (std::int32_t j = 0; j <= 2; ++j)
                for (std::int32_t i = 1; i <= N; ++i)
                    col[static_cast<std::size_t>(j * N + i - 1)] = out.c[static_cast<std::size_t>(j + 4 * i)];
        }
        // product (4G, ND) = basis^T (4G, 3N) x coef (3N, ND).
        out.product.resize(4 * G * und);
        // The factor 0.0 on the result makes dgemm ignore what product held before, so it needs no
        // clearing. Two gamma rows and 36 headings give a result of 8 x 36.
        cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, static_cast<int>(4 * G), ND, static_cast<int>(n3), 1.0,
                    prepared.basis().data(), static_cast<int>(n3), out.coef.data(), static_cast<int>(n3), 0.0,
                    out.product.data(), static_cast<int>(4 * G));
    }

    for (std::int32_t d = 1; d <= ND; ++d) {
        const std::size_t ud = static_cast<std::size_t>(d - 1);
        for (std::int32_t i = 0; i < N; ++i) out.amp[static_cast<std::size_t>(i)] = TF[static_cast<std::size_t>(i) + un * ud];
        const double yN1 = N >= 2 ? static_cast<double>(out.amp[un - 2] * out.amp[un - 2]) : 0.0;
        const double yN = static_cast<double>(out.amp[un - 1] * out.amp[un - 1]);
        // Gamma rows from the product.
        for (std::size_t g = 0; g < G; ++g) {
            const PreparedSpectra::GammaRow& row = grows[g];
            const std::size_t ri = static_cast<std::size_t>(row.row - 1);
            float* rm = out.resp.data() + 5 * (ri + unr * ud);
            double c1 = 0.0, c2 = 0.0;
            tail_from_powers(N >= 2 ? 2 : 1, env.eqfreq, row.wn_pow, row.u1, row.u2, yN1, yN, c1, c2);
            bool negative = false;
            double m[4];
            for (std::size_t k = 0; k < 4; ++k) {
                const std::int32_t K = PreparedSpectra::kOrders[k];
                // A long-term component needs only orders 0 and 2. The others are set to 0 here,
                // and the linear pass leaves them so.
                if (SEL > 0 && (K == 1 || K == 4)) {
                    m[k] = 0.0;
                    continue;
                }
                double st = 0.0;
                // A coefficient of 0 is passed over rather than multiplied, since 0 times an
                // infinite tail factor would be a NaN and spoil the moment.
                if (c1 != 0.0) st += c1 * row.tail[K][1];
                if (c2 != 0.0) st += c2 * row.tail[K][2];
                // For G = 2, g = 1, k = 2 and the fourth heading the product is read at 2 + 4 + 24
                // = 30.
                m[k] = row.pref[K] * (st + out.product[k + 4 * g + 4 * G * ud]);
                // A NaN does not compare below 0, so it does not start the linear pass; it goes on
                // to the result, where non_negative keeps it.
                if (m[k] < 0.0) negative = true;
            }
            // One negative order is enough to form the row's other orders again too, so that its
            // moments come from one and the same polynomial.
            if (negative) {
                // Again with linear polynomials, by the routines of the gamma integration.
                if (!printed && !flags.negative_warning_printed) {
                    // Only the message depends on the flag; the row is formed again whether or not
                    // the warning has been printed.
                    negative_moment_warning(env, out.amp, messages);
                    flags.negative_warning_printed = true;
                }
                out.y[0] = 0.0;
                for (std::int32_t i = 1; i <= N; ++i) {
                    const float a = out.amp[static_cast<std::size_t>(i - 1)];
                    out.y[static_cast<std::size_t>(i)] = static_cast<double>(a * a);
                }
                std::fill(out.c.begin(), out.c.end(), 0.0);
                // This overwrites y and c, which is harmless to the rows still to come: the
                // quadratic coefficients were copied to coef and multiplied before this loop
                // began. Here the row's own n is passed, as the result serves this row alone.
                interpolate_squared_amplitudes(row.n, 1, N, N, env.eqfreq, out.w, out.y, out.c);
                const std::span<const double> gtu = env.gam_upper.subspan(20 * ri, 20);
                const std::span<const double> gtl = env.gam_lower.subspan(20 * ri, 20);
                const std::span<const double> gi = env.gam_interval.subspan(8 * un * ri, 8 * un);
                for (std::size_t k = 0; k < 4; ++k) {
                    const std::int32_t K = PreparedSpectra::kOrders[k];
                    if (SEL > 0 && (K == 1 || K == 4)) continue;
                    m[k] = gamma_moment(K, 4, row.l, row.n, 1, N, N, row.A, row.B, out.c, gtu, gtl, gi);
                }
            }
            // Positions in rm are moment orders, so m[3], which is order 4, goes to rm[4] and
            // order 3 stays 0. A moment still negative after the linear pass becomes 0.
            rm[0] = non_negative(static_cast<float>(m[0]));
            rm[1] = non_negative(static_cast<float>(m[1]));
            rm[2] = non_negative(static_cast<float>(m[2]));
            rm[3] = 0.0f;
            rm[4] = non_negative(static_cast<float>(m[3]));
        }
        // Encounter frequencies of this heading (forward speed only: they weight the
        // tabulated moments then).
        std::span<const float> q = env.wave_freq.first(unw);
        // Otherwise q stays the wave-frequency grid itself, and the moments are weighted with the
        // wave frequencies.
        if (env.fwdspd && !env.enc_freq_tf.empty()) {
            std::vector<double> wd(un);
            for (std::size_t i = 0; i < un; ++i) wd[i] = static_cast<double>(env.enc_freq_tf[i + un * ud]);
            // The encounter frequencies are given at the N transfer-function frequencies, while
            // the moments are integrated over the NW wave frequencies, so they are brought to that
            // grid first.
            QVINTD(N, env.tf_freq, wd, NW, env.wave_freq, out.enc);
            q = out.enc;
        }
        // Tabulated rows.
        for (std::int32_t r = 1; r <= NR; ++r) {
            const std::size_t ri = static_cast<std::size_t>(r - 1);
            if (G > 0 && nint(env.gam_n[ri]) != 0) continue;
            out.tabulated[ri] = 1;
            // The response spectrum is written straight to its place in out, where TVSSMO later
            // sums it over the headings.
            float* spec = out.spectra.data() + unw * (ri + unr * ud);
            QVRSPC(N, env.tf_freq, out.amp, NW, env.wave_freq, env.wave_spectra.subspan(unw * ri, unw),
                   std::span<float>(spec, unw));
            float m0, m1, m2, m4, hs, tz, ew;
            QVSMOM(NW, env.wave_freq, q, std::span<const float>(spec, unw), m0, m1, m2, m4, hs, tz, ew);
            float* rm = out.resp.data() + 5 * (ri + unr * ud);
            rm[0] = non_negative(m0);
            rm[1] = non_negative(m1);
            rm[2] = non_negative(m2);
            rm[4] = non_negative(m4);
        }
    }

    // Cells of "HSDP" rows: each heading's fatigue-stress response to the cell's own
    // spectrum.
    bool any_hsdp = false;
    for (std::uint8_t h : env.row_hsdp) any_hsdp = any_hsdp || h != 0;
    if (!any_hsdp) return;
    const std::size_t uc = static_cast<std::size_t>(env.ncell);
    if (out.cell.size() != 5 * uc * und) out.cell.assign(5 * uc * und, 0.0f);
    for (std::int32_t c = 1; c <= env.ncell; ++c) {
        const std::size_t ci = static_cast<std::size_t>(c - 1);
        const std::int32_t r = env.cell_row[ci];
        if (r < 1 || !env.row_hsdp[static_cast<std::size_t>(r - 1)]) continue;
        // Without an index table, or with a column of 0, the cell has no spectrum of its own and
        // is passed over.
        const std::int32_t col = env.cell_spectrum_index.empty() ? 0 : env.cell_spectrum_index[ci];
        if (col < 1) continue;
        const std::span<const float> spectrum = env.cell_spectra.subspan(unw * static_cast<std::size_t>(col - 1), unw);
        for (std::int32_t i = 1; i <= ND; ++i) {
            const std::size_t ui = static_cast<std::size_t>(i - 1);
            QVRSPC(N, env.tf_freq, TF_FATIGUE.subspan(un * ui, un), NW, env.wave_freq, spectrum, out.work_spectrum);
            float m0, m1, m2, m4, hs, tz, ew;
            QVSMOM(NW, env.wave_freq, env.wave_freq, out.work_spectrum, m0, m1, m2, m4, hs, tz, ew);
            float* cm = out.cell.data() + 5 * (ci + uc * ui);
            cm[0] = non_negative(m0);
            cm[1] = non_negative(m1);
            cm[2] = non_negative(m2);
            cm[3] = 0.0f;
            cm[4] = non_negative(m4);
        }
    }
}

// Splits the range about sigma into a tension part t and a compression part c and averages the two
// factors by their size. With the default factors and a range of 100, sigma 0 gives t = c = 50 and
// 0.8, sigma 50 gives c = 0 and 1, and sigma -50 gives t = 0 and 0.6.
float static_reduction_factor(const StaticReduction& r, float range) {
    const float t = std::max(r.sigma + range / 2.0f, 0.0f);
    const float c = std::max(range / 2.0f - r.sigma, 0.0f);
    // Written as a negation so that a NaN sum also returns 1 instead of passing into the division.
    if (!(t + c > 0.0f)) return 1.0f;
    return (r.factor_tension * t + r.factor_compression * c) / (t + c);
}

// Sums the moments of one cell over the headings, weighted by its spreading pair, and then applies
// the factors. The cell's pair, direction and row numbers are used as 1-based indices without a
// check, so they must be valid.
void TVSSMO(const SpectralEnvironment& env, const ResponseMoments& moments, std::int32_t SEL, std::int32_t ICELL,
            float FACT, const StaticReduction* REDUCTION, CellSums& out, std::span<float> SPECTRUM,
            std::int32_t& ISTAT) {
    ISTAT = 0;
    // Set before the early return below, so that a cell whose direction has no probability gives
    // zero moments and a zero spectrum, while its active index is still filled in.
    out.m0 = out.m1 = out.m2 = out.m4 = 0.0f;
    std::fill(SPECTRUM.begin(), SPECTRUM.end(), 0.0f);
    const std::size_t c = static_cast<std::size_t>(ICELL - 1);
    const float g = env.cell_hs[c];
    const std::int32_t s = env.cell_pair[c], d = env.cell_dir[c], r = env.cell_row[c];
    out.iact = env.active_index.empty() ? 0 : env.active_index[static_cast<std::size_t>(d - 1)];
    if (env.dir_prob[static_cast<std::size_t>(d - 1)] < eps()) return;
    const std::size_t und = static_cast<std::size_t>(env.nwdir), unr = static_cast<std::size_t>(env.nsprow),
                      unw = static_cast<std::size_t>(env.nwfreq), uc = static_cast<std::size_t>(env.ncell);
    const float* weights = env.pair_weights.data() + und * static_cast<std::size_t>(s - 1);
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0;
    const std::size_t ri = static_cast<std::size_t>(r - 1);
    // These moments were formed from the cell's own spectrum, so the weight is used alone, without
    // the square of cell_hs. No spectrum is summed, and SPECTRUM stays 0.
    if (env.row_hsdp[ri]) {
        for (std::size_t i = 0; i < und; ++i) {
            const float w = weights[i];
            const float* cm = moments.cell.data() + 5 * (c + uc * i);
            m0 += cm[0] * w;
            m1 += cm[1] * w;
            m2 += cm[2] * w;
            m4 += cm[4] * w;
        }
    } else {
        // The stored moments belong to the row's unit spectrum and grow with the square of
        // cell_hs: a value of 3 and a pair weight of 0.25 give a heading the weight 2.25.
        const float G = g * g;
        const bool tab = moments.tabulated[ri] != 0;
        for (std::size_t i = 0; i < und; ++i) {
            const float w = weights[i] * G;
            // Headings of weight 0 are not read, which is what allows the silent headings to be
            // left at 0; it also keeps a NaN in such a heading out of the sum.
            if (w == 0.0f) continue;
            const float* rm = moments.resp.data() + 5 * (ri + unr * i);
            m0 += rm[0] * w;
            m1 += rm[1] * w;
            m2 += rm[2] * w;
            m4 += rm[4] * w;
            if (tab) {
                const float* sp = moments.spectra.data() + unw * (ri + unr * i);
                for (std::size_t j = 0; j < unw; ++j) SPECTRUM[j] += sp[j] * w;
            }
        }
    }
    float rf = 1.0f;
    // The range is taken from m0 before FACT, so the reduction does not depend on the thickness
    // factor; m0 = 1 gives a range of about 8.58. The reduction is used for the fatigue stress
    // only.
    if (SEL == 0 && REDUCTION != nullptr) rf = static_reduction_factor(*REDUCTION, 2.0f * std::sqrt(2.0f * 9.2103405f * m0));
    scale_cell_sums(m0, m1, m2, m4, FACT, rf, out);
}

void scale_cell_sums(float m0, float m1, float m2, float m4, float FACT, float rf, CellSums& out) {
    // In double: a large factor must not overflow before the cap, and a moment that
    // is no number or infinite must stay so (the check refuses it), never become the cap.
    const double f = static_cast<double>(FACT) * static_cast<double>(rf);
    const double f2 = f * f;
    // A finite 5e20 becomes 1e18. The test for finite values is needed because the minimum alone
    // would turn an infinite moment into the cap.
    const auto capped = [f2](float m) {
        const double v = static_cast<double>(m) * f2;
        return static_cast<float>(std::isfinite(v) ? std::min(v, static_cast<double>(1e18f)) : v);
    };
    out.rf = rf;
    out.f2 = static_cast<float>(f2);
    out.m0u = m0;
    out.m2u = m2;
    out.m1 = static_cast<float>(static_cast<double>(m1) * f2);
    out.m4 = static_cast<float>(static_cast<double>(m4) * f2);
    out.m0 = capped(m0);
    out.m2 = capped(m2);
}

}  // namespace engine
