// The stochastic check of an element on a generated model against an independent
// calculation written here: uniaxial single-degree-of-freedom stresses read from the
// results interface file, the "ZRV-NA" diagram on two directions, Pierson-Moskowitz
// rows, and a bilinear S-N curve. The test forms each check position's amplitude on
// the phase grid, its moments by quadrature of the interpolated squared amplitudes
// times each row's spectrum, the Rayleigh damage of each cell over the curve, and the
// probability-weighted sum.
#include "fatigue/engine/element_check.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "environment/library/scatter_diagrams.hpp"
#include "fatigue/engine/tests/quadrature.hpp"
#include "fatigue/engine/tests/synthetic_environment.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "fatigue/engine/static_components.hpp"
#include "fatigue/stress/check_point_stresses.hpp"

namespace {

// The bilinear curve: m1 = 3, log a1 = 12.164, m2 = 5, log a2 = 15.606 in MPa.
const std::vector<float> kCurve{3.0f, 52.6017e6f, 0.0f, 30.164f, 5.0f, 0.0f, 0.0f, 45.606f, 0.0f, 0.0f};

// prepare builds the model, environment, run and element; check then runs the check as often as a
// test asks. run_ lasts between those calls, so a setting changed in it, by the test or by the
// check itself, still holds at the next one.
class ElementCheck : public fatigue_test::TransferredModel {
protected:
    // The check-point stresses are kept outside the fixture, so they are reset before the base
    // class takes the model down, and the next test starts without this one's values.
    void TearDown() override {
        fatigue::reset_check_point_stresses();
        TransferredModel::TearDown();
    }

    // The order follows from what each step reads: the frequencies and the reference table come
    // from the loaded model's cases, the spectra from the environment, and the run points to the
    // spectra.
    void prepare(bool with_static, std::vector<float> dir_prob = {0.5f, 0.5f}) {
    interface::ModelOptions& o = options_;
    o = {};
    o.element_types = {interface::ModelElement::kSolid8};
    o.nx = 1;
    o.ny = 1;
    o.directions = 2;
    o.frequencies = 16;
    o.omega_min = 0.2;
    o.omega_max = 2.0;
    o.single_component = 1;
    o.damping = 0.1;
    o.static_case = with_static;
    load(o);
    const std::vector<std::int32_t> res = add_result_cases();
    const interface::ModelElementData& e = model_.elements.at(0);

    // The environment: "ZRV-NA" on both directions, probability 0.5 each, long-crested.
    engine_test::EnvironmentSpec spec;
    spec.directions = 2;
    spec.dir_prob = std::move(dir_prob);
    for (const interface::ModelCase& c : model_.cases)
        if (c.type == 2 && c.direction == 1) spec.freq.push_back(c.omega);
    std::vector<engine_test::Cell> cells;
    for (const auto& c : environment::north_atlantic_cells()) cells.push_back({c.hs, c.tz, c.value / 100000.0f});
    spec.diagrams = {cells};
    env_ = std::make_unique<engine_test::SyntheticEnvironment>(spec);
    prepared_ = std::make_unique<engine::PreparedSpectra>(env_->env);
    auto& env = *env_;
    dir_ref_.assign(spec.freq.size() * 2, -1);
    for (std::size_t n = 0; n < model_.cases.size(); ++n) {
        const interface::ModelCase& c = model_.cases[n];
        // Case numbers start at 1 and frequency runs fastest: with 16 frequencies, frequency 4 of
        // direction 2 goes to 3 + 16 * 1 = 19. A pair without a result case keeps -1.
        if (c.type == 2) dir_ref_[(c.frequency - 1) + spec.freq.size() * (c.direction - 1)] = res[n];
    }

    run_ = std::make_unique<engine::ElementCheckRun>();
    auto& run = *run_;
    run.spectra = prepared_.get();
    run.transfer = {2, static_cast<std::int32_t>(spec.freq.size()), env.dir_prob, dir_ref_};
    run.kind = "STRS-PNT";
    auto& el = el_;
    el.member_type = e.type;
    el.element = e.internal;
    el.member_record = records_.at(0);
    el.member_name = fatigue_test::member_name(e.external);
    el.element_kind = 1;
    sn_.clear();
    fact_.clear();
    auto& sn = sn_;
    auto& fact = fact_;
    for (int k = 0; k < 8; ++k) {
        sn.insert(sn.end(), kCurve.begin(), kCurve.end());
        fact.push_back(1.0f);
    }
    el.sn = sn;
    el.fact = fact;
    spec_ = spec;
    }

    engine::ElementCheckResult check() {
        engine::ElementCheckResult result;
        engine::MessageList messages;
        const std::int32_t st = engine::TVSTCE(el_, *run_, fatigue::run_state(), result, messages);
        // A failure here is not fatal, because an ASSERT cannot be used in a function that returns
        // a value. The test goes on with whatever the result holds.
        EXPECT_EQ(st, 0) << (messages.recorded().empty() ? "" : messages.recorded()[0].pieces.back());
        return result;
    }

    interface::ModelOptions options_;
    engine_test::EnvironmentSpec spec_;
    std::unique_ptr<engine_test::SyntheticEnvironment> env_;
    std::unique_ptr<engine::PreparedSpectra> prepared_;
    std::vector<std::int32_t> dir_ref_;
    // Holds a plain pointer to the object of prepared_. Members are destroyed in reverse order of
    // declaration, so run_ must stay declared after prepared_.
    std::unique_ptr<engine::ElementCheckRun> run_;
    engine::ElementUnderCheck el_;
    std::vector<float> sn_, fact_;
};

// The one number taken from the engine is the scale B of each position, from its first frequency
// and heading. That amplitude agrees by construction; the other 31 of the 32, the moments and the
// damage are what test the engine.
TEST_F(ElementCheck, WholeElementAgreesWithAnIndependentCalculation) {
    prepare(false);
    const engine::ElementCheckResult result = check();
    ASSERT_GE(result.ncp, 2);
    const interface::ModelOptions& o = options_;
    const engine_test::EnvironmentSpec& spec = spec_;
    const engine_test::SyntheticEnvironment& env = *env_;
    const std::size_t nf = spec.freq.size();
    for (std::int32_t k = 1; k <= std::min(result.ncp, 2); ++k) {
        const std::size_t ki = static_cast<std::size_t>(k - 1);
        // The check point's stress is B h(w, heading): B from the first value.
        const auto h = [&](std::size_t i, std::size_t d) {
            const double r = spec.freq[i] / o.natural_frequency;
            const double a = 1.0 + 0.5 * std::cos(env.angles[d]);
            // The response of a damped oscillator with one degree of freedom: at r = 1 the real
            // part is 0, and with damping 0.1 the magnitude is a / 0.2, five times a.
            return a / std::complex<double>(1.0 - r * r, 2.0 * o.damping * r);
        };
        // Divided by grid_amplitude and not by the modulus of h, because the engine's value is the
        // largest found on the phase grid, which can lie slightly below the modulus.
        const double B = result.transfer.tf[0 + nf * 2 * ki] / engine_test::grid_amplitude(h(0, 0));
        ASSERT_GT(std::fabs(B), 1e5);
        // The extra first entry is a zero amplitude at frequency 0, so the interpolation also
        // covers the stretch below the first model frequency. The computed squares therefore go to
        // i + 1.
        std::vector<std::vector<double>> y(2, std::vector<double>(nf + 1, 0.0));
        std::vector<double> w{0.0};
        for (float f : spec.freq) w.push_back(f);
        for (std::size_t d = 0; d < 2; ++d)
            for (std::size_t i = 0; i < nf; ++i) {
                const double amp = std::fabs(B) * engine_test::grid_amplitude(h(i, d));
                EXPECT_NEAR(result.transfer.tf[i + nf * (d + 2 * ki)], amp, 2e-6 * amp) << k << " " << d << " " << i;
                y[d][i + 1] = amp * amp;
            }
        // Moments of each row and direction, then each cell and its damage.
        std::vector<std::array<double, 3>> row(env.env.nsprow * 2);
        for (int r = 1; r <= env.env.nsprow; ++r)
            for (int d = 0; d < 2; ++d) {
                const double A = env.ga[r - 1], Bs = env.gb[r - 1];
                // The moments of order 0 and 2 for a wave height of 1; 5 and 4 are the exponents
                // of the Pierson-Moskowitz form. The third entry is not used.
                row[(r - 1) + env.env.nsprow * d] = {engine_test::gamma_spectrum_moment(0, 2, 5, 4, A, Bs, w, y[d]),
                                                     engine_test::gamma_spectrum_moment(2, 2, 5, 4, A, Bs, w, y[d]), 0.0};
            }
        double damage = 0.0;
        for (int c = 0; c < env.env.ncell; ++c) {
            const int r = env.cell_row[c], d = env.cell_dir[c] - 1;
            const double hs2 = double(env.cell_hs[c]) * env.cell_hs[c];
            // The spectrum grows with the square of the wave height, so one row serves cells of
            // different heights: a height of 2 takes 4 times the row's moments.
            const double m0 = hs2 * row[(r - 1) + env.env.nsprow * d][0], m2 = hs2 * row[(r - 1) + env.env.nsprow * d][1];
            EXPECT_NEAR(result.positions[ki].m0[c], m0, 1e-4 * m0) << c;
            // The curve is in Pa instead of MPa, so log a rises by 6 m: 12.164 + 18 = 30.164 at
            // slope 3 and 15.606 + 30 = 45.606 at slope 5. The two lines meet at 52.6017e6 Pa, at
            // about 10^7 cycles: 12.164 - 3 * 1.721 and 15.606 - 5 * 1.721 both give 7.001.
            damage += env.cell_prob[c] * engine_test::rayleigh_damage(m0, m2, 20.0, 3, 30.164, 5, 45.606, 52.6017e6);
        }
        ASSERT_GT(damage, 0.0);
        EXPECT_NEAR(result.positions[ki].damage, damage, 1e-4 * damage) << k;
    }
    EXPECT_GT(result.worst.damage, 0.0f);
    EXPECT_EQ(result.marks[0], result.points[0]);
}

// The checks of this test share run_ and the run state, so their order matters: first without a
// static case as the reference, then with it added, with long-term results, with reduction, and
// last with a case that cannot be used.
TEST_F(ElementCheck, StaticCaseAndTheReductionFactor) {
    prepare(true);
    const engine::ElementCheckResult plain = check();
    // The static case: the record after the wave cases, of kind 0.
    std::int32_t stalcn = 0;
    for (const interface::ModelCase& c : model_.cases)
        if (c.type == 0) stalcn = c.reference;
    ASSERT_GT(stalcn, 0);
    run_->static_case = {true, stalcn, 2.0f};
    const engine::ElementCheckResult added = check();
    ASSERT_TRUE(added.static_formed);
    // The static case is the base values themselves (uniaxial), times the factor: its
    // magnitude is twice the check point's amplitude per unit response.
    const double r0 = spec_.freq[0] / options_.natural_frequency;
    // 1.5 is the factor of the first heading, 1 + 0.5 cos 0, so h0 is the same divisor as h(0, 0)
    // in the first test.
    const double h0 = engine_test::grid_amplitude(1.5 / std::complex<double>(1.0 - r0 * r0, 2.0 * options_.damping * r0));
    for (std::int32_t k = 0; k < added.ncp; ++k) {
        const double B = added.transfer.tf[0 + spec_.freq.size() * 2 * k] / h0;
        EXPECT_NEAR(std::fabs(added.static_stresses[6 * k]), 2.0 * B, 1e-5 * 2.0 * B) << k;
        for (int c = 1; c < 6; ++c) EXPECT_EQ(added.static_stresses[6 * k + c], 0.0f);
    }
    // The add method reduces nothing.
    EXPECT_EQ(added.positions[0].damage, plain.positions[0].damage);
    // With saved long-term results the static component values are formed too.
    {
        fatigue::RunStateCommon& rs = fatigue::run_state();
        rs.LTSON = true;
        rs.SAVRES = true;
        rs.NCOMP = 1;
        rs.KeptComponents[0] = 3;
        rs.LTCNAM.assign("SXX", 0);
        run_->static_case = {true, stalcn, 2.0f};
        const engine::ElementCheckResult lt = check();
        ASSERT_EQ(lt.component_static.size(), static_cast<std::size_t>(lt.ncp));
        for (std::int32_t k = 0; k < lt.ncp; ++k) EXPECT_EQ(lt.component_static[k], lt.long_term_static[6 * k]) << k;
        EXPECT_NEAR(std::fabs(lt.component_static[0]), std::fabs(added.static_stresses[0]), 1e-6f * std::fabs(added.static_stresses[0]));
        // The run state is shared, so the long-term settings are put back before the checks that
        // follow.
        rs.LTSON = false;
        rs.SAVRES = false;
        rs.NCOMP = 0;
        run_->static_case = {true, stalcn, 2.0f};
    }
    // The reduction method: tension factor 1, compression 0.6.
    run_->static_reduction = true;
    const engine::ElementCheckResult reduced = check();
    for (std::int32_t k = 0; k < reduced.ncp; ++k) {
        EXPECT_LT(reduced.positions[k].damage, plain.positions[k].damage) << k;
        // A factor of 0.6 on the whole range leaves 0.6^3 = 0.216 of the damage at slope 3, but
        // about 0.078 at slope 5. The bound of half 0.216, 0.108, leaves room for the small ranges
        // on the slope 5 part.
        EXPECT_GT(reduced.positions[k].damage, 0.6f * 0.6f * 0.6f * plain.positions[k].damage * 0.5f) << k;
    }
    // An unusable case switches the run-local flag off and leaves the user's setting.
    fatigue::run_state().StaticLoadCaseOn = fatigue::kTrueWord;
    run_->static_case = {true, 9999, 1.0f};
    // check expects status 0, so a static case that cannot be used must not end the element's
    // check.
    const engine::ElementCheckResult missing = check();
    EXPECT_FALSE(missing.static_formed);
    EXPECT_FALSE(run_->static_case.on);
    EXPECT_TRUE(fatigue::is_on(fatigue::run_state().StaticLoadCaseOn));
    // static_reduction is still on from the check before; the damage equals the plain one because
    // no static stress was formed for the reduction to work on.
    EXPECT_EQ(missing.positions[0].damage, plain.positions[0].damage);
}

TEST_F(ElementCheck, LongTermComponentOfSavedResults) {
    prepare(false);
    fatigue::RunStateCommon& rs = fatigue::run_state();
    rs.LTSON = true;
    rs.NCOMP = 1;
    rs.KeptComponents[0] = 1;
    rs.LTCNAM.assign("S1 ", 0);
    // Results not saved: no component is checked.
    const engine::ElementCheckResult unsaved = check();
    EXPECT_EQ(unsaved.c2, 0);
    rs.SAVRES = true;
    run_->save_results = true;
    std::int32_t stored = 0;
    run_->outputs.store = [&](const engine::ElementCheckResult& r) {
        ++stored;
        return r.ncp > 0 ? 0 : 1;
    };
    const engine::ElementCheckResult saved = check();
    EXPECT_EQ(stored, 1);
    ASSERT_EQ(saved.c1, 1);
    ASSERT_EQ(saved.c2, 1);
    const std::size_t ncell = static_cast<std::size_t>(env_->env.ncell);
    for (std::int32_t k = 0; k < saved.ncp; ++k) {
        ASSERT_EQ(saved.components[k].size(), 1u);
        const engine::ComponentResults& c = saved.components[k][0];
        ASSERT_EQ(c.m0.size(), ncell);
        EXPECT_EQ(c.extreme_stress.size(), static_cast<std::size_t>(env_->env.npdir + 1));
        // The largest principal stress of a uniaxial stress never exceeds its magnitude.
        for (std::size_t s = 0; s < ncell; ++s) EXPECT_LE(c.m0[s], saved.positions[k].m0[s] * (1 + 1e-5f) + 1e-30f);
    }
    // A storage failure ends the check with its status.
    run_->outputs.store = [](const engine::ElementCheckResult&) { return 7; };
    engine::ElementCheckResult failed;
    engine::MessageList messages;
    // Called directly, since check would report the expected status 7 as a failure.
    EXPECT_EQ(engine::TVSTCE(el_, *run_, rs, failed, messages), 7);
}

TEST_F(ElementCheck, MissingResultCaseFailsThePointInsteadOfReusingStresses) {
    prepare(false);
    // This is the entry of frequency 4 in direction 1. The other cases stay readable, so stresses
    // of another case could be at hand and must not stand in for the missing ones.
    dir_ref_[3] = -1;
    run_->transfer.dir_response_ref = dir_ref_;
    engine::ElementCheckResult result;
    engine::MessageList messages;
    EXPECT_EQ(engine::TVSTCE(el_, *run_, fatigue::run_state(), result, messages), 1);
    ASSERT_FALSE(messages.recorded().empty());
    EXPECT_EQ(messages.recorded()[0].pieces[0], "Error in TVSTOM");
    EXPECT_EQ(messages.recorded()[0].severity, 2);
}

TEST_F(ElementCheck, PhaseMaximumOfAMemberOverItsResultCases) {
    prepare(false);
    // The largest amplitude over the 10-degree phases of every stored value, here.
    float expected = 0.0f;
    for (std::size_t n = 0; n < model_.cases.size(); ++n) {
        if (model_.cases[n].type != 2) continue;
        const std::vector<double>& v = model_.stresses[n][0];
        // The values lie in pairs, real then imaginary part; the loop bound drops an odd last
        // value and copes with an empty list.
        for (std::size_t b = 0; b + 1 < v.size(); b += 2)
            expected = std::max(expected, engine::phase_scan_amplitude(static_cast<float>(v[b]), static_cast<float>(v[b + 1])));
    }
    ASSERT_GT(expected, 0.0f);
    fatigue::RunStateCommon& rs = fatigue::run_state();
    engine::PhaseMaximumInputs in{el_.element, 2, static_cast<std::int32_t>(spec_.freq.size()), env_->dir_prob, dir_ref_};
    engine::ResultCaseCache cases;
    engine::MessageList messages;
    // Neither outcome of the second call gives 7, so the value shows that the first call leaves
    // the flag alone.
    std::int32_t flag = 7, st = 0;
    TVSMAX(1, flag, st, in, rs, cases, messages);
    EXPECT_EQ(flag, 7);
    EXPECT_FLOAT_EQ(rs.PHMAXS, expected);
    rs.PHMFRC = 0.5f;
    // This call uses PHMAXS from the one before. The element itself set that maximum, so PHMFRC
    // decides: 0.5 gives flag 0, and 1.0, where its largest amplitude just equals PHMAXS, gives
    // -1.
    TVSMAX(2, flag, st, in, rs, cases, messages);
    EXPECT_EQ(flag, 0);
    rs.PHMFRC = 1.0f;
    TVSMAX(2, flag, st, in, rs, cases, messages);
    EXPECT_EQ(flag, -1);
    EXPECT_TRUE(messages.empty());
}

// The run is given neither spectra nor a transfer table and the element is empty, so the step
// count has to be refused before the check needs them.
TEST_F(ElementCheck, RainflowStepsOutsideTheirRangeFailThePoint) {
    engine::ElementCheckRun run;
    run.settings.rainflow = true;
    engine::MessageList messages;
    engine::ElementCheckResult result;
    for (std::int32_t steps : {0, 25}) {
        run.settings.rainflow_steps = steps;
        messages.clear();
        EXPECT_EQ(engine::TVSTCE(engine::ElementUnderCheck{}, run, fatigue::run_state(), result, messages), 1);
        ASSERT_EQ(messages.recorded().size(), 1u);
        EXPECT_NE(messages.recorded()[0].pieces[0].find("RAINFLOW NOF STEPS"), std::string::npos);
    }
}

// A direction without probability that no spreading reaches is silent: once nothing
// it could print is left (here: the negative-moment warning already given), its
// amplitudes are not searched and stay 0, and every result of the element is the
// same to the last bit as with them searched.
TEST_F(ElementCheck, SilentDirectionIsLeftOutWithTheSameResults) {
    prepare(false, {1.0f, 0.0f});
    ASSERT_EQ(prepared_->silent_headings().size(), 2u);
    EXPECT_EQ(prepared_->silent_headings()[0], 0);
    EXPECT_EQ(prepared_->silent_headings()[1], 1);
    // While this warning can still be printed, the second direction may have something to report
    // and is searched.
    run_->flags.negative_warning_printed = false;
    const engine::ElementCheckResult searched = check();
    run_->flags.negative_warning_printed = true;
    const engine::ElementCheckResult left_out = check();
    const std::size_t nfreq = spec_.freq.size();
    ASSERT_EQ(searched.transfer.tf.size(), left_out.transfer.tf.size());
    bool searched_second = false;
    for (std::size_t p = 0; p < searched.positions.size(); ++p)
        for (std::size_t i = 0; i < nfreq; ++i) {
            // With 16 frequencies, position 1 and i = 3, the two directions stand at 3 + 32 = 35
            // and 3 + 16 * 3 = 51.
            const std::size_t first = i + 2 * nfreq * p, second = i + nfreq * (1 + 2 * p);
            EXPECT_EQ(searched.transfer.tf[first], left_out.transfer.tf[first]);
            // Without a nonzero amplitude in the first run, both runs would have left the
            // direction out and the comparison would prove nothing.
            searched_second = searched_second || searched.transfer.tf[second] != 0.0f;
            EXPECT_EQ(left_out.transfer.tf[second], 0.0f);
        }
    EXPECT_TRUE(searched_second);
    ASSERT_EQ(searched.positions.size(), left_out.positions.size());
    for (std::size_t p = 0; p < searched.positions.size(); ++p) {
        const engine::PositionResults& a = searched.positions[p];
        const engine::PositionResults& b = left_out.positions[p];
        EXPECT_EQ(a.damage, b.damage);
        EXPECT_EQ(a.cycles, b.cycles);
        EXPECT_EQ(a.m0, b.m0);
        EXPECT_EQ(a.m2, b.m2);
        EXPECT_EQ(a.sea_damage, b.sea_damage);
        EXPECT_EQ(a.dir_extreme_sea, b.dir_extreme_sea);
        // The three values are copied into vectors because comparing the bare members would
        // compare their addresses.
        EXPECT_EQ(std::vector<float>(a.weibull, a.weibull + 3), std::vector<float>(b.weibull, b.weibull + 3));
    }
}

}  // namespace
