// response/statistics/tests/equations_of_motion_test.cpp
//
// RSSEQM: one body with uncoupled degrees of freedom against
// xi = F / (C - w^2 (M + A) + i w B) worked in the test; two coupled bodies against
// a dense complex solve of the assembled system (Eigen); specified frequencies at a
// force frequency (the forces unchanged, the stored value there replaced) and between
// two (forces and matrices interpolated); and the failures that end the solution,
// each with its message, answering 1 with nothing stored.
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "response/database/data_set_lists.hpp"
#include "response/statistics/equations_of_motion.hpp"
#include "response/statistics/tests/statistics_fixture.hpp"
#include "response/stores/result_stores.hpp"

namespace {

using statistics_test::StatisticsTest;
using C = std::complex<double>;

// The position in this list is the degree of freedom k from 0, so it has to follow the order of
// the matrix rows and columns and of FORCE1 to FORCE6.
constexpr const char* kModes[] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
using Matrix6 = std::array<float, 36>;

// The matrices of a body, given per element (r, k) from 0 and frequency w.
struct BodyData {
    // Mass and restoring do not depend on frequency and are stored once, at frequency 0; added
    // mass, damping and force are evaluated at each frequency of w_.
    std::function<float(std::size_t, std::size_t)> mass, restoring;
    std::function<float(std::size_t, std::size_t, float)> added, damping;
    std::function<C(std::size_t, float)> force;  // of degree of freedom k at w
};

// Elements are laid out column by column: row 2, column 1 goes to 2 + 6 * 1 = 8. A diagonal matrix
// would not show a swap of r and k; the unsymmetric blocks of the two-body test do.
Matrix6 matrix_of(const std::function<float(std::size_t, std::size_t)>& e) {
    Matrix6 m{};
    for (std::size_t r = 0; r < 6; ++r)
        for (std::size_t k = 0; k < 6; ++k) m[r + 6 * k] = e(r, k);
    return m;
}

// A test fills the current data set with body(), runs RSSEQM through solve() and reads the result
// back with motion(). All three work on the data set that is current, so go() has to come first
// when there are several bodies.
class EquationsOfMotion : public StatisticsTest {
protected:
    // Frequencies at which body() stores forces, added mass and damping. The tests also compute
    // their expected values from it, so a change has to come before body() is called.
    std::vector<float> w_ = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

    // Two steps per matrix: RSMACA enters its description under code and kind, then RSMADS its 36
    // values at w. An empty code means the body's own matrix, a pair code a coupling block. A
    // failed ASSERT leaves only this helper, not the test that called it.
    static void store_matrix(const std::string& code, std::string_view kind, float w, const Matrix6& m) {
        std::string text(2 * 72, ' ');
        std::array<float, 8> par{};
        std::int32_t npar = 0, st = 0;
        RSMACA("PUT", code, kind, text, par, npar, st);
        ASSERT_EQ(st, 0);
        RSMADS(code, kind, w, 6, 6, m, st);
        ASSERT_EQ(st, 0);
    }
    // The body's forces, motion records and own matrices in the current data set.
    void body(const BodyData& b, std::int32_t forces = 6, bool potential = true) {
        const std::vector<float> zero(w_.size(), 0.0f);
        // Fewer than 6 leaves out the last forces: with 5, FORCE6 is missing, which one of the
        // failure cases relies on.
        for (std::int32_t k = 0; k < forces; ++k) {
            std::vector<float> re(w_.size()), im(w_.size());
            for (std::size_t i = 0; i < w_.size(); ++i) {
                re[i] = static_cast<float>(b.force(static_cast<std::size_t>(k), w_[i]).real());
                im[i] = static_cast<float>(b.force(static_cast<std::size_t>(k), w_[i]).imag());
            }
            variable("FORCE" + std::to_string(k + 1), "EXCITATION-FORCE", 0.0f, 0.0f, w_, re, im);
        }
        // The motion records are entered without values; those come from the solution. The type is
        // padded with blanks to 16 characters.
        for (const char* m : kModes) {
            std::string type = "RIGID-MOTION", text = stores_test::lines3(m);
            type.resize(16, ' ');
            std::int32_t cpx = 1, st = 0;
            float depth = 0;
            RSTRCA("PUT", m, type, text, cpx, depth, st);
            ASSERT_EQ(st, 0);
        }
        store_matrix("", response::kBodyMass, 0.0f, matrix_of(b.mass));
        store_matrix("", response::kRestoring, 0.0f, matrix_of(b.restoring));
        for (const float w : w_) {
            store_matrix("", response::kAddedMass, w, matrix_of([&](std::size_t r, std::size_t k) { return b.added(r, k, w); }));
            if (potential)
                store_matrix("", response::kPotentialDamping, w,
                             matrix_of([&](std::size_t r, std::size_t k) { return b.damping(r, k, w); }));
        }
    }
    // Returns frequencies, real parts and imaginary parts, in that order, cut from the 201 places
    // of the buffers to the n values read. The status is checked with EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    static std::vector<std::vector<float>> motion(std::size_t k, float direction) {
        std::vector<float> f(201), re(201), im(201);
        std::int32_t n = 0, st = 0;
        RSTRDF(kModes[k], direction, 0.0f, n, f, re, im, st);
        EXPECT_EQ(st, 0);
        f.resize(static_cast<std::size_t>(n));
        re.resize(f.size());
        im.resize(f.size());
        return {f, re, im};
    }
    // Option 2 solves at the frequencies of the forces and takes an empty list; option 1 solves at
    // those in freqs. The status starts at -9, so a call that leaves it unset cannot pass for 0 or
    // 1.
    static std::int32_t solve(std::int32_t option, std::vector<float> freqs, std::vector<float> dirs,
                              std::int32_t* stored = nullptr) {
        std::int32_t st = -9;
        RSSEQM(option, freqs, static_cast<std::int32_t>(freqs.size()), dirs, static_cast<std::int32_t>(dirs.size()), st,
               stored);
        return st;
    }
};

// Uncoupled degrees of freedom: diagonal matrices, the added mass and damping
// changing with the frequency.
BodyData diagonal() {
    // Restoring and mass grow together with r, so C - w^2 (M + A) changes sign between 0.6 and 0.8
    // for all six degrees of freedom. The stored frequencies thus lie on both sides of resonance,
    // where damping matters most.
    BodyData b;
    b.mass = [](std::size_t r, std::size_t k) { return r == k ? 100.0f + 10.0f * float(r) : 0.0f; };
    b.restoring = [](std::size_t r, std::size_t k) { return r == k ? 60.0f + 5.0f * float(r) : 0.0f; };
    b.added = [](std::size_t r, std::size_t k, float w) { return r == k ? 20.0f + 4.0f * w : 0.0f; };
    b.damping = [](std::size_t r, std::size_t k, float w) { return r == k ? 8.0f + float(r) * w : 0.0f; };
    b.force = [](std::size_t k, float w) { return C(100.0 * double(k + 1) * (1 + w), 10.0 * std::cos(w)); };
    return b;
}

// Heave (k = 2) at w = 0.4: the force is 420 + 9.21i, the real part below is 70 - 0.16 * (120 +
// 21.6) = 47.344 and the imaginary part 0.4 * 8.8 = 3.52. The products with w are taken in double
// to keep float rounding out of the reference.
C uncoupled(const BodyData& b, std::size_t k, float w) {
    return b.force(k, w) / C(b.restoring(k, k) - double(w) * w * (b.mass(k, k) + b.added(k, k, w)),
                             double(w) * b.damping(k, k, w));
}

TEST_F(EquationsOfMotion, OneBodyAgainstTheSingleDegreeOfFreedomFormula) {
    const BodyData b = diagonal();
    body(b);
    std::int32_t stored = 0;
    ASSERT_EQ(solve(2, {}, {0.0f}, &stored), 0);
    // One direction with five frequencies gives 1, so this is not a count of frequencies.
    EXPECT_EQ(stored, 1);
    for (std::size_t k = 0; k < 6; ++k) {
        const auto m = motion(k, 0.0f);
        // The frequencies must come back exactly. ASSERT, because the loop below indexes the
        // results by the positions of w_.
        ASSERT_EQ(m[0], w_) << kModes[k];
        for (std::size_t i = 0; i < w_.size(); ++i) {
            const C e = uncoupled(b, k, w_[i]);
            // The tolerance is relative to the modulus, not to each part, since one part can be
            // small next to the other.
            EXPECT_NEAR(m[1][i], e.real(), 1e-4 * std::abs(e)) << kModes[k] << " " << w_[i];
            EXPECT_NEAR(m[2][i], e.imag(), 1e-4 * std::abs(e)) << kModes[k] << " " << w_[i];
        }
    }
}

TEST_F(EquationsOfMotion, SpecifiedFrequenciesAtAndBetweenTheForceFrequencies) {
    const BodyData b = diagonal();
    body(b);
    // A stored heave value at 0.4 and one at 0.9 that no specified frequency matches.
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, {0.4f, 0.9f}, {7, 8}, {0, 0});
    // 0.4 within "TOLERANCE FR" of a force frequency; 0.5 halfway between two.
    ASSERT_EQ(solve(1, {0.4005f, 0.5f}, {0.0f}), 0);
    const auto m = motion(2, 0.0f);
    // The result at 0.4005 is filed under the force frequency 0.4 and replaces the 7 there, 0.5 is
    // inserted in order, and 0.9 stays.
    EXPECT_EQ(m[0], (std::vector<float>{0.4f, 0.5f, 0.9f}));
    // The expected value is taken at 0.4, not at 0.4005: within the tolerance the force frequency
    // itself is used.
    const C at = uncoupled(b, 2, 0.4f);
    EXPECT_NEAR(m[1][0], at.real(), 1e-4 * std::abs(at));
    EXPECT_NEAR(m[2][0], at.imag(), 1e-4 * std::abs(at));
    // Between: the forces and matrices of 0.4 and 0.6 halfway.
    const double w = 0.5;
    // Interpolating the motions instead would give a clearly different answer: their moduli are
    // about 8.8 at 0.4 and 24.6 at 0.6, while the system solved at 0.5 gives about 450 / 34.8 =
    // 12.9.
    const C f = 0.5 * (b.force(2, 0.4f) + b.force(2, 0.6f));
    const double added = 0.5 * (b.added(2, 2, 0.4f) + b.added(2, 2, 0.6f));
    const double damping = 0.5 * (b.damping(2, 2, 0.4f) + b.damping(2, 2, 0.6f));
    const C between = f / C(b.restoring(2, 2) - w * w * (b.mass(2, 2) + added), w * damping);
    EXPECT_NEAR(m[1][1], between.real(), 1e-4 * std::abs(between));
    EXPECT_NEAR(m[2][1], between.imag(), 1e-4 * std::abs(between));
    EXPECT_EQ(m[1][2], 8.0f);
    // A frequency outside the forces' range ends that direction after what was solved.
    shown_.clear();
    std::int32_t stored = 0;
    // 0.6 is solved and stored before 1.5 is refused, so an answer of 1 does not by itself mean
    // that nothing was stored; the stored argument tells the two apart.
    EXPECT_EQ(solve(1, {0.6f, 1.5f}, {0.0f}, &stored), 1);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(shown_line("Frequency"));
    EXPECT_TRUE(shown_line("is outside the frequency range of the excitation"));
    EXPECT_EQ(motion(2, 0.0f)[0], (std::vector<float>{0.4f, 0.5f, 0.6f, 0.9f}));
}

// A dense matrix of a block (b, j) of two bodies.
float dense(std::size_t b, std::size_t j, std::size_t r, std::size_t k, float base, float w) {
    // The base is added only on the diagonal of a body's own block. The rest differs between (r,
    // k) and (k, r) and between (b, j) and (j, b): element (0, 0) at w = 0 is 0.1 for block (0, 1)
    // but 0.15 for block (1, 0). A transposed matrix or swapped pair therefore changes the answer.
    const float own = b == j && r == k ? base : 0.0f;
    return own + 0.3f * float(1 + r + 2 * k) / (1.0f + float(b + 2 * j)) + w * 0.1f * float(r + 1);
}

TEST_F(EquationsOfMotion, TwoCoupledBodiesAgainstADenseComplexSolve) {
    // BARGE in directory 3, SHIP in 2; the list of bodies is SUP's (BARGE, SHIP).
    body_directory(3, true);
    set_real("CHAR LENGTH", 3, 50.0f);
    go(1);
    std::int32_t st = 0;
    RSCSUP("BARGE", -1, -1, "The barge", -1, 3, "31-DEC-2026", 0, st);
    ASSERT_EQ(st, 0);
    HXCHIC("MULTIPLE BODY", 1);
    // The position in this list is the block number of the reference system: BARGE fills rows 0 to
    // 5 and SHIP rows 6 to 11.
    const std::vector<std::string> names = {"BARGE", "SHIP"};
    const std::array<std::int32_t, 2> directories = {3, 2};
    auto block = [&](std::size_t b, std::size_t j, float base, float w) {
        return matrix_of([&](std::size_t r, std::size_t k) { return dense(b, j, r, k, base, w); });
    };
    for (std::size_t b = 0; b < 2; ++b) {
        // body() writes to the current data set, so the body's directory has to be selected first.
        go(directories[b]);
        BodyData d;
        d.mass = [&, b](std::size_t r, std::size_t k) { return dense(b, b, r, k, 200.0f, 0.0f); };
        d.restoring = [&, b](std::size_t r, std::size_t k) { return dense(b, b, r, k, 90.0f, 0.0f); };
        d.added = [&, b](std::size_t r, std::size_t k, float w) { return dense(b, b, r, k, 30.0f, w); };
        d.damping = [&, b](std::size_t r, std::size_t k, float w) { return dense(b, b, r, k, 12.0f, w); };
        d.force = [b](std::size_t k, float w) { return C(50.0 * (k + 1) * (b + 1), 20.0 * w); };
        body(d);
    }
    // The coupling blocks under the pair codes of the names.
    for (std::size_t b = 0; b < 2; ++b)
        for (std::size_t j = 0; j < 2; ++j) {
            // The own blocks were already stored by body() under the empty code.
            if (b == j) continue;
            std::array<char, 72> code{}, first{}, second{};
            RSBLST(names[b] + "-" + names[j], code, first, second, st);
            ASSERT_EQ(st, 0);
            // Only the first five characters of the 72 returned serve as the code of the pair's
            // matrices.
            const std::string c(code.data(), 5);
            store_matrix(c, response::kBodyMass, 0.0f, block(b, j, 0.0f, 0.0f));
            store_matrix(c, response::kRestoring, 0.0f, block(b, j, 0.0f, 0.0f));
            for (const float w : w_) {
                store_matrix(c, response::kAddedMass, w, block(b, j, 0.0f, w));
                store_matrix(c, response::kPotentialDamping, w, block(b, j, 0.0f, w));
            }
        }
    // One solution started from SHIP's directory has to store the motions of both bodies; they are
    // read from each directory below.
    go(2);
    ASSERT_EQ(solve(2, {}, {0.0f}), 0);
    for (const float w : w_) {
        Eigen::MatrixXcd a(12, 12);
        Eigen::VectorXcd f(12);
        for (std::size_t b = 0; b < 2; ++b)
            for (std::size_t j = 0; j < 2; ++j)
                for (std::size_t r = 0; r < 6; ++r)
                    for (std::size_t k = 0; k < 6; ++k) {
                        const double mass = dense(b, j, r, k, b == j ? 200.0f : 0.0f, 0.0f);
                        const double restoring = dense(b, j, r, k, b == j ? 90.0f : 0.0f, 0.0f);
                        const double added = dense(b, j, r, k, b == j ? 30.0f : 0.0f, w);
                        const double damping = dense(b, j, r, k, b == j ? 12.0f : 0.0f, w);
                        // Row 6b + r is the equation of body b, column 6j + k the motion of body
                        // j: SHIP's heave is number 8.
                        a(Eigen::Index(6 * b + r), Eigen::Index(6 * j + k)) =
                            C(restoring - double(w) * w * (mass + added), double(w) * damping);
                    }
        for (std::size_t b = 0; b < 2; ++b)
            for (std::size_t k = 0; k < 6; ++k) f(Eigen::Index(6 * b + k)) = C(50.0 * (k + 1) * (b + 1), 20.0 * w);
        const Eigen::VectorXcd x = a.partialPivLu().solve(f);
        for (std::size_t b = 0; b < 2; ++b) {
            go(directories[b]);
            for (std::size_t k = 0; k < 6; ++k) {
                const auto m = motion(k, 0.0f);
                const std::size_t i = static_cast<std::size_t>(std::find(w_.begin(), w_.end(), w) - w_.begin());
                const C e = x(Eigen::Index(6 * b + k));
                // The small absolute term keeps the check meaningful where the expected motion is
                // close to zero.
                EXPECT_NEAR(m[1][i], e.real(), 1e-3 * std::abs(e) + 1e-6) << names[b] << " " << kModes[k] << " " << w;
                EXPECT_NEAR(m[2][i], e.imag(), 1e-3 * std::abs(e) + 1e-6) << names[b] << " " << kModes[k] << " " << w;
            }
        }
        go(2);
    }
}

TEST_F(EquationsOfMotion, FailuresEndTheSolutionWithTheirMessages) {
    struct Case {
        const char* name;
        const char* message;
    };
    // The name labels the case and also selects its set-up in the loop below.
    const Case cases[] = {
        {"five forces", "Number of excitation forces is not 6"},
        {"singular", "Singular system of equations for frequency"},
        {"no potential damping", "Matrix POTENTIA of body SHIP for frequency"},
        {"four bodies", "the model holds  4 bodies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, so each case renews it by hand to start
        // without the records of the case before. w_ is set again below because the singular case
        // changes it.
        TearDown();
        SetUp();
        const std::string name = c.name;
        w_ = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        BodyData b = diagonal();
        std::vector<float> freqs;
        std::int32_t option = 2;
        if (name == "singular") {
            // No mass and no restoring: the system is zero at w = 0.
            w_ = {0.0f, 0.5f};
            // With no mass, restoring, added mass or damping, C - w^2 (M + A) + i w B is zero in
            // every element, while the forces are not.
            b.mass = b.restoring = [](std::size_t, std::size_t) { return 0.0f; };
            b.added = b.damping = [](std::size_t, std::size_t, float) { return 0.0f; };
            option = 1;
            freqs = {0.0f};
        }
        body(b, name == "five forces" ? 5 : 6, name != "no potential damping");
        if (name == "four bodies") {
            go(1);
            std::int32_t st = 0;
            // Three more bodies beside the one already in the model make the 4 of the message.
            for (const char* extra : {"B2", "B3", "B4"}) RSCSUP(extra, -1, -1, "", -1, 2, "31-DEC-2026", 0, st);
            HXCHIC("MULTIPLE BODY", 1);
            go(2);
        }
        // Starting from -1 shows that the call itself sets 0 when it fails.
        std::int32_t stored = -1;
        EXPECT_EQ(solve(option, freqs, {0.0f}, &stored), 1);
        EXPECT_EQ(stored, 0);
        EXPECT_TRUE(shown_line(c.message));
        std::vector<float> f(201), re(201), im(201);
        std::int32_t n = 0, st = 0;
        // Read directly, because motion() expects a status of 0 and here the read has to fail: the
        // heave record exists but holds no values.
        RSTRDF("HEAVE", 0.0f, 0.0f, n, f, re, im, st);
        EXPECT_NE(st, 0);
        // A failed solution must also leave the caller's directory current.
        EXPECT_EQ(current(), 2);
    }
}

}  // namespace
