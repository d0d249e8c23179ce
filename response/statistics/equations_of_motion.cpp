// response/statistics/equations_of_motion.cpp
//
// RSSEQM: the bodies and their matrices, the forces of a direction, the system of
// each frequency and the stored motions.
#include "response/statistics/equations_of_motion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "numerics/complex_linear.hpp"
#include "numerics/table_lookup.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using services::trim_trailing;
using Complex = std::complex<float>;

// A 6 x 6 matrix, column by column (element (r, k) at r + 6 k).
using Matrix = std::array<float, 36>;
// Leading dimension of the system matrix: three bodies of six motions. It stays 18 for one or two
// bodies, so a column starts at a multiple of 18 whatever the order n handed to the solver.
constexpr std::int32_t kLeading = 18;
// The names under which the motions are stored, in the order of the matrix rows: motion k of body
// b is unknown 6 b + k of the system.
constexpr std::string_view kMotions[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
// Capacity of a transfer function read or stored here; the buffers given to RSTRDF have this
// length, and a merged motion that exceeds it is refused.
constexpr std::int32_t kValues = response::kFirstOrderValues;

// The fetch of a matrix with the store's own messages switched off: its status.
std::int32_t quiet_fetch(std::string_view code, std::string_view kind, float frequency, Matrix& m) {
    // Messages are off just around the fetch, because a missing matrix is normal for some kinds
    // and the callers word their own error for the others. The "ON" call must follow on the
    // failing path too. A failed fetch leaves zeros, so a caller that ignores the status adds
    // nothing to the equations.
    std::int32_t rows = 6, cols = 6, status = 0;
    MSGLVL("OFF", 4);
    RSMADF(code, kind, frequency, rows, cols, m, status);
    MSGLVL("ON", 4);
    if (status != 0) m.fill(0.0f);
    return status;
}

// Adds the closing line of an error text; the caller issues the collected text with MSGUSE
// afterwards.
void terminated() { MSGPUT("The equation solver is terminated"); }

// For a matrix in a body's own block. It is needed because quiet_fetch has silenced the store's
// own message.
void report_missing(std::string_view kind, std::string_view body, float frequency) {
    MSGPUT("Matrix");
    MSGADD(1, kind);
    MSGADD(1, "of body");
    MSGADD(1, trim_trailing(body));
    MSGADD(1, "for frequency $$$$G$$$ is missing");
    MSIREA(frequency);
    terminated();
    MSGUSE(2);
}

// Counterpart of report_missing for a block that couples two bodies, naming them in row, column
// order.
void report_missing_pair(std::string_view kind, std::string_view first, std::string_view second, float frequency) {
    MSGPUT("Coupling matrix $$$$$$$$ of the bodies");
    MSITXT(kind);
    MSGADD(1, trim_trailing(first));
    MSGADD(1, "and");
    MSGADD(1, trim_trailing(second));
    MSGADD(1, "for frequency $$$$G$$$ is missing");
    MSIREA(frequency);
    terminated();
    MSGUSE(2);
}

// The bodies of the system: every body data set of the model (SUP order without the
// COMMON area) with "MULTIPLE BODY" set, else the body "BODY NAME".
std::vector<std::string> body_names() {
    // An empty list means that directory 1 or the SUP fields could not be reached, or that no data
    // set qualified; RSSEQM refuses it as a model of 0 bodies.
    std::vector<std::string> out;
    std::int32_t multiple = 0;
    HXGEIC("MULTIPLE BODY", multiple);
    if (multiple == 0) {
        std::array<char, 80> name{};
        name.fill(' ');
        HXGETC("BODY NAME", name);
        // The name is taken from the first 16 places of the 80-character buffer, the same length
        // that the data set search below uses.
        out.emplace_back(trim_trailing(std::string_view(name.data(), 16)));
        return out;
    }
    response::DirectoryBracket bracket;
    storage::FieldHandles sup{"SUP.NAM", "SUP.TYP"};
    if (bracket.switch_to(1) != 0 || !sup.ensure()) return out;
    std::vector<std::string> names(response::kMaxDataSets, std::string(16, ' '));
    std::int32_t count = 0;
    RSLNAM("SUP.NAM", " ", response::kMaxDataSets, count, names);
    for (std::int32_t k = 0; k < count; ++k) {
        const std::string& n = names[static_cast<std::size_t>(k)];
        if (trim_trailing(n) == response::kCommonArea) continue;
        // The list gives names alone, so the record is looked up again to read its type. A name
        // without a record keeps type 0 and is left out; type -1 marks the data sets taken as
        // bodies.
        const std::int32_t record = response::find_by_name(sup.table(), sup.field(0), n, 16);
        std::int32_t type = 0;
        if (record > 0) RQXI1(storage::JGET, sup.table(), record, sup.field(1), type);
        if (type == -1) out.emplace_back(trim_trailing(n));
    }
    return out;
}

// The matrices of one block at frequency 0.
struct StaticBlock {
    // Once static_blocks has run, k holds restoring plus anchoring stiffness, m the body mass and
    // v the viscous damping. In a coupling block, a matrix that could not be fetched is zero.
    Matrix k{}, m{}, v{};
};

// The six excitation forces of a body for one direction.
struct Forces {
    // One frequency list serves all six forces, so re[k][i] and im[k][i] belong to f[i]. The index
    // k is the force's place in the name list and also its equation within the body.
    std::vector<float> f;
    std::array<std::vector<float>, 6> re, im;
};

// One body of the system.
struct Body {
    std::string name;
    Forces forces;
    // Entry i of all twelve vectors belongs to solved[i]; solve appends to them together, and
    // solve_direction empties them before the next direction.
    std::array<std::vector<float>, 6> re, im;  // the solved motions
    std::vector<float> solved;                 // their frequencies
};

// State shared by the steps of one RSSEQM call. In codes and statics the first index is the body
// whose equations are meant, the second the body whose motion acts on them. The fixed size of 3
// relies on the body count being checked before anything is filled.
struct System {
    std::vector<Body> bodies;
    std::array<std::array<std::string, 3>, 3> codes;  // blank for a body's own block
    std::array<std::array<StaticBlock, 3>, 3> statics;
    // Starting value, which RSSEQM passes to HXGERC. It is the frequency distance within which two
    // values count as the same, both when choosing force frequencies and when merging stored
    // motions.
    float tolerance = 0.001f;
    std::size_t n() const { return 6 * bodies.size(); }
};

// Makes the data set of body b current (the bracket restores the caller's).
bool enter_body(response::DirectoryBracket& bracket, const std::string& name) {
    if (bracket.switch_to_data_set(name) == 0) return true;
    MSGPUT("Cannot find a body named:");
    MSGADD(1, name);
    terminated();
    MSGUSE(2);
    return false;
}

// Runs once per call, since these matrices depend on neither frequency nor direction. A body must
// have its own mass and restoring matrix; anchoring, viscous damping and all static coupling
// matrices are optional and count as zero when absent.
bool static_blocks(System& s) {
    for (std::size_t b = 0; b < s.bodies.size(); ++b) {
        for (std::size_t j = 0; j < s.bodies.size(); ++j) {
            // Declared inside the inner loop so that the switch to a body's data set ends with its
            // block. Coupling blocks make no switch: they are fetched by their code from the
            // directory that was current on entry.
            response::DirectoryBracket bracket;
            const std::string& code = s.codes[b][j];
            if (b == j && !enter_body(bracket, s.bodies[b].name)) return false;
            StaticBlock& blk = s.statics[b][j];
            Matrix anchoring{};
            const bool own = b == j;
            if (quiet_fetch(code, response::kBodyMass, 0.0f, blk.m) != 0 && own) {
                report_missing(response::kBodyMass, s.bodies[b].name, 0.0f);
                return false;
            }
            if (quiet_fetch(code, response::kRestoring, 0.0f, blk.k) != 0 && own) {
                report_missing(response::kRestoring, s.bodies[b].name, 0.0f);
                return false;
            }
            (void)quiet_fetch(code, response::kAnchoring, 0.0f, anchoring);
            (void)quiet_fetch(code, response::kViscousDamping, 0.0f, blk.v);
            // Anchoring acts as extra stiffness, so it is folded into k here and solve needs no
            // separate term for it.
            for (std::size_t e = 0; e < 36; ++e) blk.k[e] += anchoring[e];
        }
    }
    return true;
}

// The forces of every body for the direction; false (reported) when a body has not
// six or their frequencies differ.
bool read_forces(System& s, float direction) {
    for (std::size_t b = 0; b < s.bodies.size(); ++b) {
        Body& body = s.bodies[b];
        response::DirectoryBracket bracket;
        if (!enter_body(bracket, body.name)) return false;
        std::vector<std::string> names(100, std::string(8, ' '));
        std::int32_t count = 0;
        // The list has room for 100 names so that a surplus of forces is counted and refused. The
        // order of the names decides which equation a force enters.
        RSLNAM("TRC.NAM", "EXCITATION-FORCE", 100, count, names);
        if (count != 6) {
            MSGPUT("Number of excitation forces is not 6");
            terminated();
            MSGUSE(2);
            return false;
        }
        std::vector<float> f(kValues), re(kValues), im(kValues);
        for (std::size_t k = 0; k < 6; ++k) {
            std::int32_t n = 0, status = 0;
            RSTRDF(names[k], direction, 0.0f, n, f, re, im, status);
            if (status != 0) {
                terminated();
                MSGUSE(2);
                return false;
            }
            // The first force sets the body's frequency list, against which the later five are
            // compared.
            if (k == 0) body.forces.f.assign(f.begin(), f.begin() + n);
            const bool same = static_cast<std::size_t>(n) == body.forces.f.size() &&
                              (b == 0 || body.forces.f.size() == s.bodies[0].forces.f.size());
            // An empty force is refused here as well, so solve_direction can take the first and
            // last frequency without a check of its own.
            if (!same || n < 1) {
                MSGPUT("The excitation forces of body");
                MSGADD(1, body.name);
                MSGADD(1, "for wave direction $$$$G$$$");
                MSIREA(direction);
                MSGPUT("are not given at the same frequencies");
                terminated();
                MSGUSE(2);
                return false;
            }
            body.forces.re[k].assign(re.begin(), re.begin() + n);
            body.forces.im[k].assign(im.begin(), im.begin() + n);
        }
    }
    return true;
}

// The frequency-dependent matrices of every block at force frequency index i.
struct Dynamic {
    std::array<std::array<Matrix, 3>, 3> a{}, b{};
};

// Unlike the static matrices, added mass and potential damping must exist for coupling blocks too;
// the first one missing ends the run. On false, d is partly filled and must not be used.
bool dynamic_blocks(const System& s, float frequency, Dynamic& d) {
    for (std::size_t b = 0; b < s.bodies.size(); ++b) {
        for (std::size_t j = 0; j < s.bodies.size(); ++j) {
            response::DirectoryBracket bracket;
            if (b == j && !enter_body(bracket, s.bodies[b].name)) return false;
            for (const std::string_view kind : {response::kAddedMass, response::kPotentialDamping}) {
                Matrix& m = kind == response::kAddedMass ? d.a[b][j] : d.b[b][j];
                if (quiet_fetch(s.codes[b][j], kind, frequency, m) == 0) continue;
                if (b == j) {
                    report_missing(kind, s.bodies[b].name, frequency);
                } else {
                    report_missing_pair(kind, s.bodies[b].name, s.bodies[j].name, frequency);
                }
                return false;
            }
        }
    }
    return true;
}

// Solves the system at w with the dynamic matrices and the forces of every body;
// 1 on a singular system (reported), 0 when solved (the motions appended).
std::int32_t solve(System& s, float w, const Dynamic& d, const std::vector<std::array<Complex, 6>>& forces) {
    // Sets up (K - w² (M + A) + i w (B + V)) x = F, with one 6 x 6 block per pair of bodies. The
    // arrays are sized for three bodies, and n tells the solver how much of them is in use.
    const std::int32_t n = static_cast<std::int32_t>(s.n());
    std::vector<Complex> a(static_cast<std::size_t>(kLeading * kLeading)), rhs(static_cast<std::size_t>(kLeading)),
        z(static_cast<std::size_t>(kLeading));
    std::vector<std::int32_t> pivots(static_cast<std::size_t>(kLeading));
    for (std::size_t b = 0; b < s.bodies.size(); ++b) {
        for (std::size_t j = 0; j < s.bodies.size(); ++j) {
            const StaticBlock& st = s.statics[b][j];
            for (std::size_t r = 0; r < 6; ++r) {
                for (std::size_t k = 0; k < 6; ++k) {
                    const std::size_t e = r + 6 * k;
                    const float real = st.k[e] - w * w * (st.m[e] + d.a[b][j][e]);
                    const float imag = w * (d.b[b][j][e] + st.v[e]);
                    // Column-major with 18 places per column: the effect of the first body's pitch
                    // (j 0, k 4) on the second body's heave (b 1, r 2) goes to 4 * 18 + 6 + 2 =
                    // 80.
                    a[(6 * j + k) * kLeading + 6 * b + r] = Complex(real, imag);
                }
            }
        }
        for (std::size_t r = 0; r < 6; ++r) rhs[6 * b + r] = forces[b][r];
    }
    float rcond = 0.0f;
    CGECO(a, kLeading, n, pivots, rcond, z);
    // True when the reciprocal condition number is so small, below about 6e-8, that adding it to 1
    // is lost in single precision. The solution would then have no reliable digits, so the test
    // must come before CGESL.
    if (rcond + 1.0f == 1.0f) {
        MSGPUT("Singular system of equations");
        MSGADD(1, "for frequency $$$$G$$$");
        MSIREA(w);
        MSGUSE(1);
        return 1;
    }
    // Uses the factors and pivots that CGECO left in a and pivots, and overwrites rhs with the
    // motions, which are read from it below.
    CGESL(a, kLeading, n, pivots, rhs, 0);
    for (std::size_t b = 0; b < s.bodies.size(); ++b) {
        Body& body = s.bodies[b];
        body.solved.push_back(w);
        for (std::size_t r = 0; r < 6; ++r) {
            body.re[r].push_back(rhs[6 * b + r].real());
            body.im[r].push_back(rhs[6 * b + r].imag());
        }
    }
    return 0;
}

// Stores the solved motions of every body for the direction; OPTION 1 merges them
// with the stored values. False (reported) on a failed store.
bool store_motions(System& s, std::int32_t option, float direction) {
    for (Body& body : s.bodies) {
        response::DirectoryBracket bracket;
        if (!enter_body(bracket, body.name)) return false;
        for (std::size_t k = 0; k < 6; ++k) {
            // Copies, because the merge extends and reorders them for one motion while body.solved
            // is still needed unchanged for the other five.
            std::vector<float> f = body.solved, re = body.re[k], im = body.im[k];
            if (option == 1) {
                std::vector<float> of(kValues), ore(kValues), oim(kValues);
                std::int32_t n = 0, status = 0;
                // A motion that has not been stored yet is no error when merging: the failed read
                // is silenced and counts as no old values.
                MSGLVL("OFF", 4);
                RSTRDF(kMotions[k], direction, 0.0f, n, of, ore, oim, status);
                MSGLVL("ON", 4);
                if (status != 0) n = 0;
                for (std::int32_t i = 0; i < n; ++i) {
                    const float fi = of[static_cast<std::size_t>(i)];
                    // A new value wins over a stored one within the tolerance. With 0.5 and 0.8
                    // solved, 0.5004 and 0.6 stored and a tolerance of 0.001, 0.5004 is dropped
                    // and 0.6 kept.
                    const bool replaced = std::any_of(body.solved.begin(), body.solved.end(),
                                                      [&](float w) { return std::fabs(w - fi) <= s.tolerance; });
                    if (replaced) continue;
                    f.push_back(fi);
                    re.push_back(ore[static_cast<std::size_t>(i)]);
                    im.push_back(oim[static_cast<std::size_t>(i)]);
                }
                // The old values were appended after the new ones, so all three lists are put in
                // ascending frequency through one index order, which keeps each value with its
                // frequency. In the example f is 0.5, 0.8, 0.6, the order 0, 2, 1 and the result
                // 0.5, 0.6, 0.8.
                std::vector<std::size_t> order(f.size());
                std::iota(order.begin(), order.end(), std::size_t{0});
                std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return f[x] < f[y]; });
                std::vector<float> sf, sre, sim;
                for (const std::size_t i : order) {
                    sf.push_back(f[i]);
                    sre.push_back(re[i]);
                    sim.push_back(im[i]);
                }
                f = sf;
                re = sre;
                im = sim;
            }
            // Checked after the merge, since the new and the old frequencies may each fit and yet
            // exceed the capacity together.
            if (f.size() > static_cast<std::size_t>(kValues)) {
                MSGPUT("Motion");
                MSGADD(1, kMotions[k]);
                MSGADD(1, "of body");
                MSGADD(1, body.name);
                MSGADD(1, "would hold more than 201 frequencies");
                terminated();
                MSGUSE(2);
                return false;
            }
            std::int32_t n = static_cast<std::int32_t>(f.size()), status = 0;
            RSTRDS(kMotions[k], direction, 0.0f, n, f, re, im, status);
            if (status != 0) {
                terminated();
                MSGUSE(2);
                return false;
            }
        }
    }
    return true;
}

// The forces of every body at w, interpolated between force frequencies lower and
// upper with the factor of upper.
std::vector<std::array<Complex, 6>> forces_at(const System& s, std::size_t lower, std::size_t upper, float factor) {
    // Real and imaginary parts are interpolated linearly, not amplitude and phase. When lower
    // equals upper the difference is zero and the stored force comes back unchanged.
    std::vector<std::array<Complex, 6>> out(s.bodies.size());
    for (std::size_t b = 0; b < s.bodies.size(); ++b) {
        const Forces& f = s.bodies[b].forces;
        for (std::size_t k = 0; k < 6; ++k) {
            const Complex lo(f.re[k][lower], f.im[k][lower]), hi(f.re[k][upper], f.im[k][upper]);
            out[b][k] = lo + factor * (hi - lo);
        }
    }
    return out;
}

// Works in place: d enters with the matrices of the lower frequency and leaves with those at the
// wanted one. The first argument must therefore be a copy, not the cached entry.
void interpolate(Dynamic& d, const Dynamic& hi, float factor, std::size_t nb) {
    for (std::size_t b = 0; b < nb; ++b)
        for (std::size_t j = 0; j < nb; ++j)
            for (std::size_t e = 0; e < 36; ++e) {
                d.a[b][j][e] += factor * (hi.a[b][j][e] - d.a[b][j][e]);
                d.b[b][j][e] += factor * (hi.b[b][j][e] - d.b[b][j][e]);
            }
}

// How the solution of a direction ended.
enum class Ended { kComplete, kOutOfRange, kFailed };

// Solves one direction; stored tells whether motions of the direction were stored.
Ended solve_direction(System& s, std::int32_t option, std::span<const float> freqs, float direction, bool& stored) {
    stored = false;
    // The bodies are reused from one direction to the next, so motions left here would be stored
    // again under the wrong direction.
    for (Body& b : s.bodies) {
        b.solved.clear();
        for (std::size_t k = 0; k < 6; ++k) b.re[k].clear(), b.im[k].clear();
    }
    if (!read_forces(s, direction)) return Ended::kFailed;
    // The first body's frequencies serve for the whole system; an index into them addresses the
    // forces of every body.
    const std::vector<float>& ff = s.bodies[0].forces.f;
    const std::size_t nf = ff.size();
    // Keeps the matrices by force frequency index, so that neighbouring wanted frequencies do not
    // fetch them again. It lives for one direction because the index refers to that direction's
    // force frequencies. A map keeps its entries in place as it grows, so the pointer to the lower
    // entry stays valid while the upper one is added.
    std::map<std::size_t, Dynamic> cache;
    auto dynamic_at = [&](std::size_t i, Dynamic*& out) {
        auto it = cache.find(i);
        if (it == cache.end()) {
            Dynamic d;
            if (!dynamic_blocks(s, ff[i], d)) return false;
            it = cache.emplace(i, d).first;
        }
        out = &it->second;
        return true;
    };
    bool complete = true;
    // Option 2 solves at the force frequencies themselves and ignores freqs; no interpolation is
    // needed, as lower and upper are the same index.
    const std::size_t count = option == 2 ? nf : freqs.size();
    for (std::size_t q = 0; q < count; ++q) {
        float w = 0.0f;
        std::size_t lower = 0, upper = 0;
        float factor = 0.0f;
        if (option == 2) {
            w = ff[q];
            lower = upper = q;
        } else {
            w = freqs[q];
            // The range test comes before the tolerance is applied: with a last force frequency of
            // 2.0, a wanted 2.0005 is refused even at a tolerance of 0.001. The frequencies after
            // a refused one are not tried.
            if (w < ff.front() || w > ff.back()) {
                MSGPUT("Frequency $$$$G$$$ is outside the");
                MSIREA(w);
                MSGADD(1, "frequency range of the excitation forces");
                MSGUSE(2);
                complete = false;
                break;
            }
            const std::int32_t interval = TBINTV("[+", w, static_cast<std::int32_t>(nf), ff);
            // The interval number counts from 1 and is clamped before it becomes an index. At the
            // last force frequency upper falls back to lower, and the tolerance test below then
            // takes that frequency, so the division for factor does not meet a zero difference.
            lower = static_cast<std::size_t>(std::clamp<std::int32_t>(interval, 1, static_cast<std::int32_t>(nf)) - 1);
            upper = std::min(lower + 1, nf - 1);
            // Close to a force frequency, w itself is moved onto it, so the motion is solved and
            // stored there without interpolation: 0.6004 becomes 0.6 at a tolerance of 0.001.
            if (std::fabs(w - ff[lower]) <= s.tolerance) {
                w = ff[lower];
                upper = lower;
            } else if (std::fabs(w - ff[upper]) <= s.tolerance) {
                w = ff[upper];
                lower = upper;
            } else {
                // Share of the upper frequency: 0.53 between 0.5 and 0.6 gives 0.3, used alike for
                // the matrices and the forces.
                factor = (w - ff[lower]) / (ff[upper] - ff[lower]);
            }
        }
        Dynamic* lo = nullptr;
        Dynamic* hi = nullptr;
        if (!dynamic_at(lower, lo) || !dynamic_at(upper, hi)) return Ended::kFailed;
        // A copy, since interpolate changes it and the cached matrices must stay those of the
        // force frequency.
        Dynamic d = *lo;
        if (upper != lower) interpolate(d, *hi, factor, s.bodies.size());
        // A singular system leaves before store_motions, so the frequencies already solved for
        // this direction are not stored.
        if (solve(s, w, d, forces_at(s, lower, upper, factor)) != 0) return Ended::kFailed;
    }
    // All bodies have solved the same frequencies, so the first one answers for them. Nothing is
    // stored when the first wanted frequency was out of range or none was given. The flag is set
    // after the motions of all bodies have gone in.
    if (!s.bodies[0].solved.empty()) {
        if (!store_motions(s, option, direction)) return Ended::kFailed;
        stored = true;
    }
    return complete ? Ended::kComplete : Ended::kOutOfRange;
}

}  // namespace

// The static matrices are read once and then each direction is solved on its own. STATUS stays 1
// once a direction has ended early, even if later ones complete. STORED may be null; it also
// counts directions that stopped at an out-of-range frequency after storing some motions.
void RSSEQM(std::int32_t OPTION, std::span<const float> FREQS, std::int32_t NFREQ, std::span<const float> DIRS,
            std::int32_t NDIR, std::int32_t& STATUS, std::int32_t* STORED) {
    STATUS = 0;
    if (STORED != nullptr) *STORED = 0;
    // Held for the whole call, so the caller's directory comes back on the early returns as well.
    response::DirectoryBracket bracket;
    System s;
    HXGERC("TOLERANCE FR", s.tolerance);
    const std::vector<std::string> names = body_names();
    // Must precede the loops below, which index the 3 x 3 tables by body number.
    if (names.empty() || static_cast<std::int32_t>(names.size()) > response::kMaxCoupledBodies) {
        MSGPUT("The equations of motion are solved for one to three bodies;");
        MSGPUT("the model holds $$ bodies. The equation solver is terminated");
        MSIINT(static_cast<std::int32_t>(names.size()));
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    for (const std::string& n : names) {
        Body b;
        b.name = n;
        s.bodies.push_back(b);
    }
    for (std::size_t b = 0; b < names.size(); ++b) {
        for (std::size_t j = 0; j < names.size(); ++j) {
            if (b == j) {
                s.codes[b][j].clear();
                continue;
            }
            std::array<char, 72> code{}, first{}, second{};
            std::int32_t status = 0;
            std::string pair = names[b];
            // The two orders of a pair are looked up separately, as "A-B" and "B-A", because each
            // fills its own block of the system; the coupling matrices are not assumed to mirror
            // each other.
            pair.append("-").append(names[j]);
            RSBLST(pair, code, first, second, status);
            if (status != 0) {
                STATUS = 1;
                return;
            }
            s.codes[b][j] = std::string(trim_trailing(std::string_view(code.data(), code.size())));
        }
    }
    if (!static_blocks(s)) {
        STATUS = 1;
        return;
    }
    // A negative count becomes 0 and one beyond the span is cut to its length, since first(nfreq)
    // and DIRS[d] do not check their bounds.
    const std::size_t nfreq = static_cast<std::size_t>(std::clamp<std::int32_t>(NFREQ, 0, static_cast<std::int32_t>(FREQS.size())));
    const std::size_t ndir = static_cast<std::size_t>(std::clamp<std::int32_t>(NDIR, 0, static_cast<std::int32_t>(DIRS.size())));
    for (std::size_t d = 0; d < ndir; ++d) {
        bool stored = false;
        const Ended ended = solve_direction(s, OPTION, FREQS.first(nfreq), DIRS[d], stored);
        if (stored && STORED != nullptr) ++*STORED;
        if (ended == Ended::kComplete) continue;
        STATUS = 1;
        // A frequency outside the forces' range ends only its direction.
        if (ended == Ended::kFailed) break;
    }
}
