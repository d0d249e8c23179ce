// bench/long_term_bench.cpp
//
// The long-term analyses of one variable:
//  - the level loop alone (the second phase, after the short-term tables are
//    filled): 36 directions of 625 sea states each (25 periods), ten response levels
//    per direction, the band check and the Weibull fit per direction, and the
//    combination of the directions with a fit (RSLTAL, GETRSP) or without one (RSLTCB
//    on the directions' exceedance tables); the short-term tables are filled with a
//    smooth made-up response, so that only the kernels are timed;
//  - the whole analyses on a model database made in the benchmark: 36 wave
//    directions, each with the same 625-cell scatter diagram of 25 periods and one
//    Hs-independent (Pierson-Moskowitz) shape, every cell short-crested with cos**2
//    spreading, one heave transfer function of 60 frequencies at the 36 directions:
//    the environment (RSENVD), the long-term response with the fit (RSLTRE) and
//    without it (RSLTRS), split into the short-term tables (phase 1) and the level
//    loop (phase 2), and the long-term fatigue (RSLTFA) of the same; the memory of the
//    direction environment and of the short-term tables as counters. The numpy program
//    bench/long_term_numpy.py does the sums of phase 1 over the same scene, to run
//    beside it (OPENBLAS_NUM_THREADS=1 for one thread).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "environment/library/environment_tables.hpp"
#include "environment/library/function_table.hpp"
#include "response/database/response_settings.hpp"
#include "response/database/response_tables.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/direction_environment.hpp"
#include "response/statistics/long_term_distributions.hpp"
#include "response/statistics/long_term_fatigue.hpp"
#include "response/statistics/long_term_response.hpp"
#include "response/statistics/short_term_distributions.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

// The 625 cells are 25 wave heights times 25 periods; the index arithmetic with 25 below depends
// on that product.
constexpr std::int32_t kDirections = 36, kCells = 625, kLevels = 10;

// Messages of the kernels are counted, not shown: a sound scene issues none.
std::int64_t g_messages = 0;
void start_messages() {
    services::reset_message_module();
    TALVUN(0, 5, 2);
    services::MessageBridge bridge;
    bridge.show = [](std::int32_t kind, std::int32_t, std::string_view) {
        // Negative kinds are passed back without being counted. The kind is returned unchanged, so
        // the caller sees the same kind that it sent.
        if (kind >= 0) ++g_messages;
        return kind;
    };
    bridge.queue = [](std::int32_t, std::string_view) {};
    services::bind_message_bridge(std::move(bridge));
}

struct Scene {
    response::ShortTermResponseTables tables;
    std::vector<float> hs, probability;
    Scene() : hs(kCells), probability(kCells) {
        for (std::int32_t d = 1; d <= kDirections; ++d)
            for (std::int32_t s = 1; s <= kCells; ++s) {
                // Sea states and directions are numbered from 1 in the tables, whereas hs and
                // probability below are indexed from 0.
                const std::size_t at = response::ShortTermResponseTables::at(s, d);
                const float period = 1.0f + static_cast<float>((s - 1) % 25) * 0.12f;
                // The sine keeps the response between 0.1 and 0.9, so it is positive in each cell;
                // it varies with both direction and period.
                tables.SigResponse[at] = 0.5f + 0.4f * std::sin(0.1f * d + 0.3f * period);
                tables.MeanPeriod[at] = period;
            }
        for (std::int32_t s = 0; s < kCells; ++s) {
            // The height changes after 25 cells while the period changes with each cell: cell 1
            // has height 0.5 and period 1.0, cell 26 has height 1.0 and period 1.0 again. The
            // largest height is 12.5, the value given to INIRSP.
            hs[s] = 0.5f + static_cast<float>(s / 25) * 0.5f;
            probability[s] = 1.0f / kCells;
        }
    }
};

// One direction's long-term exceedances of its levels and its mean response period.
float direction_exceedances(const Scene& sc, const response::ShortTermInputs& in, std::int32_t d, float scale,
                            std::vector<float>& X, std::vector<double>& q) {
    std::int32_t status = 0;
    // INIRSP sets the response levels in X for this direction. The scale argument lets the caller
    // repeat the whole sum with other levels when the band check asks for it.
    INIRSP(sc.tables, in, d, 1, kLevels, 12.5f, scale, X, status);
    q.assign(kLevels, 0.0);
    double rate = 0.0;
    float par[3];
    for (std::int32_t s = 1; s <= kCells; ++s) {
        float period = 0.0f;
        STDPAR(sc.tables, in, d, s, 1, sc.hs[static_cast<std::size_t>(s - 1)], par, period);
        // Written as a negation, the test also skips a period that is not a number. A skipped cell
        // adds neither to the exceedances nor to the rate.
        if (!(period > 0.0f)) continue;
        // A cell counts by its probability divided by its period, that is by the response cycles
        // it contributes per unit time, so short periods weigh more than long ones of equal
        // probability.
        const double w = sc.probability[static_cast<std::size_t>(s - 1)] / period;
        for (std::int32_t j = 0; j < kLevels; ++j) {
            const float f = CDFSTD(X[static_cast<std::size_t>(j)], par, 1);
            // A value below -1 ends the levels of this cell; one between -1 and 0 adds nothing,
            // but the next level is still tried. The cell's weight enters the rate in both cases.
            if (f < -1.0f) break;
            if (f >= 0.0f) q[static_cast<std::size_t>(j)] += w * f;
        }
        rate += w;
    }
    // Dividing by the total rate turns the weighted sums into exceedance probabilities per
    // response cycle.
    for (double& v : q) v /= rate;
    // The cell probabilities add up to 1, so the inverse of the rate is the mean period. If all
    // cells had period 2, the rate would be 0.5 and the result 2.
    return static_cast<float>(1.0 / rate);
}

void BM_LongTermLevelLoopWithFit(benchmark::State& state) {
    start_messages();
    g_messages = 0;
    // The scene is filled once before the loop and is not changed by it, so the iterations time
    // the kernels on equal input.
    const Scene sc;
    response::ShortTermInputs in;
    in.char_length = 100.0f;
    std::vector<float> X(kLevels), rows(4 * kDirections), T(kDirections), P(kDirections, 1.0f / kDirections);
    std::vector<double> q;
    for (auto _ : state) {
        float xmax = 0.0f;
        for (std::int32_t d = 1; d <= kDirections; ++d) {
            float scale = 1.0f;
            bool redo = true;
            std::int32_t status = 0;
            // CHCKPR may change the scale and ask for another pass, in which the levels and their
            // exceedances are computed anew. Five passes is the limit; after that the last set is
            // used as it stands.
            for (int pass = 0; pass < 5 && redo; ++pass) {
                T[static_cast<std::size_t>(d - 1)] = direction_exceedances(sc, in, d, scale, X, q);
                CHCKPR(X, q, kLevels, 0.0f, 1, 1e-9f, 1e-7f, scale, redo, status);
            }
            // The largest top level over all directions is kept, as the combination takes one
            // common upper level.
            xmax = std::max(xmax, X[kLevels - 1]);
            // Each direction owns four consecutive numbers in rows: direction 1 has entries 0 to
            // 3, direction 2 entries 4 to 7. RSLTAL reads them all, so it has to come after this
            // loop.
            FITLTD(X, q, kLevels, 0.0f, 1, std::span<float>(rows).subspan(static_cast<std::size_t>(d - 1) * 4, 4));
        }
        std::vector<float> all(4), levels(10);
        float Tall = 0.0f;
        RSLTAL(rows, T, P, kDirections, xmax, kLevels, 1, 1, all, Tall);
        // Natural logarithms of the exceedance probabilities 1e-4, 1e-6 and 1e-8, rounded.
        const std::vector<float> lnq{-9.2f, -13.8f, -18.4f};
        GETRSP(all, std::vector<float>{Tall}, 1, lnq, 3, 1, std::vector<std::int32_t>{1}, 1.0f, levels);
        benchmark::DoNotOptimize(levels.data());
    }
    state.counters["messages"] = static_cast<double>(g_messages);
    // Six float values per sea state and direction, at the full dimensions of the tables and not
    // at the 625 by 36 entries filled here.
    state.counters["tables_MB"] = 6.0 * response::ShortTermResponseTables::kSeaStates *
                                  response::ShortTermResponseTables::kDirections * sizeof(float) / 1e6;
}
BENCHMARK(BM_LongTermLevelLoopWithFit)->Unit(benchmark::kMillisecond);

void BM_LongTermLevelLoopWithoutFit(benchmark::State& state) {
    start_messages();
    g_messages = 0;
    const Scene sc;
    response::ShortTermInputs in;
    in.char_length = 100.0f;
    // levels has room for 37 rows of ten and exps for 36; the loop below fills the first 36 rows
    // of each.
    std::vector<float> X(kLevels), levels((kDirections + 1) * kLevels), exps(kDirections * kLevels),
        T(kDirections), P(kDirections, 1.0f / kDirections);
    std::vector<double> q;
    for (auto _ : state) {
        float xmax = 0.0f;
        for (std::int32_t d = 1; d <= kDirections; ++d) {
            // The scale stays at 1 and the band check is left out, so each direction is computed
            // once per iteration.
            T[static_cast<std::size_t>(d - 1)] = direction_exceedances(sc, in, d, 1.0f, X, q);
            xmax = std::max(xmax, X[kLevels - 1]);
            for (std::int32_t j = 0; j < kLevels; ++j) {
                // The tables hold one direction after another: direction 2 with j = 3 lands at
                // entry 13.
                const std::size_t at = static_cast<std::size_t>(d - 1) * kLevels + static_cast<std::size_t>(j);
                levels[at] = X[static_cast<std::size_t>(j)];
                const double qj = q[static_cast<std::size_t>(j)];
                // The exceedance is stored as its negative decimal logarithm, so 1e-4 becomes 4. A
                // zero has no finite logarithm and gets 38 instead, close to the exponent limit of
                // a float.
                exps[at] = qj > 0.0 ? static_cast<float>(-std::log10(qj)) : 38.0f;
            }
        }
        float Tall = 0.0f;
        std::int32_t status = 0;
        RSLTCB(levels, exps, T, P, kDirections, xmax, kLevels, std::vector<std::int32_t>{2, 4, 6},
               std::vector<float>{3.0f, 5.0f, 7.0f}, 3, Tall, status);
        benchmark::DoNotOptimize(levels.data());
    }
    state.counters["messages"] = static_cast<double>(g_messages);
}
BENCHMARK(BM_LongTermLevelLoopWithoutFit)->Unit(benchmark::kMillisecond);

// ---- The whole analyses on a model database ----------------------------------------

constexpr std::int32_t kUnit = 21;

// The table number comes back through the second argument, the field number as the result. Zero
// stands for a name that was not found.
std::int32_t field_of(const std::string& name, std::int32_t& table) {
    std::int32_t f = 0, k = 0, st = 0;
    RQFNAM(name, table, f, k, st);
    return st == 0 ? f : 0;
}

void enter(std::int32_t d) {
    std::int32_t st = 0;
    RSCDIR(d, st);
}

void new_directory(std::int32_t d, std::int32_t& st) {
    std::string title(80, ' ');
    std::int32_t mxtab = 96, mxfld = 288, ms = 4096 * 1024, ierr = 0;
    RQDIRO(kUnit, d, storage::JNEWRW, 0, storage::JCOMON, title, mxtab, mxfld, ms, ierr);
    DEDIDT(st);
    DEDYDT(st);
    // A failure to open the directory takes precedence over the status of the two calls after it.
    if (ierr != 0) st = ierr;
}

// The name and type are padded to the fixed lengths 216 and 16 in local variables. The parameters
// come in by value, so the vector handed to QVFUNC belongs to this call.
void put_function(const std::string& name, const std::string& type, std::vector<float> par) {
    std::string t = storage::padded_text(type, 16), text = storage::padded_text(name, 216);
    std::array<std::int32_t, 2> scales{1, 1};
    std::int32_t n = static_cast<std::int32_t>(par.size()), st = 0;
    QVFUNC("PUT", name, t, text, scales, n, par, st);
}

// The database of the analyses, made once per program run.
bool model_ready() {
    // The value -1 means not tried yet, 0 failed and 1 ready. It is set to 0 before the work
    // starts, so an early return counts as a failure and later benchmarks skip at once instead of
    // building again on a half-made database.
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    storage::kernel_hooks().message = [](std::string_view, std::int32_t) {};
    const auto file = std::filesystem::temp_directory_path() / "tarvik_long_term_bench.MOD";
    // The database is opened as a new one, so a file left by an earlier run has to go first;
    // removing a file that does not exist is no error.
    std::filesystem::remove(file);
    RQINIT(16, 4, 4, 8, 3, 6, 6, 4096 * 256);
    std::int32_t mxdir = 40, ierr = 0, st = 0;
    RQDBFO(kUnit, storage::JNEW, file.string(), mxdir, ierr);
    if (ierr != 0) return false;
    // Directory 1 receives the settings, the functions, the scatter diagram and the S-N curve;
    // directory 2 holds the data set with the transfer function. The enter calls below switch
    // between them, and each put goes to the directory entered last.
    new_directory(1, st);
    storage::reset_settings_directory();
    storage::reset_settings_access();
    HXDADM(st);
    HXDCTB(st);
    RSDSUP(st);
    RSDTAB(st);
    QVFWDT(st);
    QVFUNT(st);
    QVWSTT(st);
    QVSNCT(st);
    DEDCID(st);
    std::int32_t dir = 1;
    HXSDIR("INSTALL", dir);
    RSINCD(14, st);
    if (st != 0) return false;
    new_directory(2, st);
    RSDTAB(st);
    QVFUNT(st);
    DEDCID(st);
    enter(1);
    RSCSUP("SHIP", -1, -1, "The ship of the benchmark", -1, 2, "01-JAN-2027", 0, st);
    HXCHTC("BODY NAME", "SHIP");
    // The scatter diagram: 25 Hs classes of 25 periods, one shape, cos**2 spreading.
    put_function("PDPM1", "WAV-SHA-PM", {0, 0, 0, 0});
    put_function("COS2", "WAV-SPR-COS", {2});
    std::int32_t t = 0;
    // This call also sets t to the table of the WST fields, which DEVREC and the puts below need.
    // The later lookups of WST fields leave it at the same table.
    const std::int32_t par_field = field_of("WST.PAR", t);
    const std::int32_t sizes[1] = {3}, ids[1] = {par_field};
    std::int32_t rec = 0;
    // The record is made first, with WST.PAR given three elements; rec then addresses it in all
    // the puts of the diagram.
    DEVREC(t, 1, sizes, ids, rec, ierr);
    std::string nm = storage::padded_text("BIG", 8), ty = storage::padded_text("SCATTER", 16);
    std::int32_t n8 = 8, n16 = 16;
    RQXC1(storage::JPUT, t, rec, field_of("WST.NAM", t), nm, n8);
    RQXC1(storage::JPUT, t, rec, field_of("WST.TYP", t), ty, n16);
    std::vector<float> hs, tz, prb;
    std::string spc, spr;
    // The period is the outer loop here, so the first 25 cells share period 3.0 with heights from
    // 0.5 to 12.5, and the last 25 share period 15.0.
    for (int p = 0; p < 25; ++p)
        for (int h = 0; h < 25; ++h) {
            hs.push_back(0.5f + 0.5f * float(h));
            tz.push_back(3.0f + 0.5f * float(p));
            prb.push_back(1.0f / 625.0f);
            // The names are packed without separators, eight characters per cell, which gives 5000
            // characters. The TextArray below cuts them with the same width, so the two must
            // agree.
            spc += storage::padded_text("PDPM1", 8);
            spr += storage::padded_text("COS2", 8);
        }
    std::int32_t n = 625;
    DEDYAR(storage::JPUT, t, rec, field_of("WST.HSI", t), 1, n, hs);
    // The length is passed as a variable and is set again before each call, so a value that one
    // call leaves in it cannot reach the next.
    n = 625;
    DEDYAR(storage::JPUT, t, rec, field_of("WST.TZI", t), 1, n, tz);
    n = 625;
    DEDYAR(storage::JPUT, t, rec, field_of("WST.PRB", t), 1, n, prb);
    n = 625;
    DEDYAC(storage::JAPP, t, rec, field_of("WST.SPC", t), 1, n, storage::TextArray{spc, 8});
    n = 625;
    DEDYAC(storage::JAPP, t, rec, field_of("WST.SPR", t), 1, n, storage::TextArray{spr, 8});
    for (int d = 0; d < kDirections; ++d) {
        std::string text(72, ' '), name = storage::padded_text("BIG", 8);
        float probability = 1.0f / kDirections;
        // The 36 directions run from 0 to 350 degrees in steps of 10, with probabilities adding up
        // to 1, and all name the same diagram BIG stored above.
        RSFWDA("PUT", 10.0f * float(d), text, probability, name, st);
    }
    // A one-slope S-N curve.
    const std::int32_t snc_name = field_of("SNC.NAM", t);
    RQRECN(t, rec, ierr);
    // Two option texts of 20 characters each in one string, read back as a two-element array by
    // the TextArray of width 20.
    std::string sn = storage::padded_text("CURVE", 16), opt = storage::padded_text("Aligned with first", 20) +
                                                            storage::padded_text("Aligned with first", 20);
    RQXC1(storage::JPUT, t, rec, snc_name, sn, n16);
    std::int32_t two = 2, c20 = 20, ten = 10;
    RQXCA1(storage::JPUT, t, rec, field_of("SNC.OPT", t), storage::TextArray{opt, 20}, 2, two, c20);
    // The first four values are repeated in the next four, so both halves of the parameters
    // describe the same single slope.
    std::array<float, 10> snpar{3.0f, 0.0f, 0.0f, 12.164f, 3.0f, 0.0f, 0.0f, 12.164f, 0.0f, 0.0f};
    RQXRA1(storage::JPUT, t, rec, field_of("SNC.PAR", t), snpar, 10, ten);
    // The data set: its grid and length, and the heave of a damped oscillator.
    enter(2);
    // The transfer function below has frequencies from 0.1 to 2.46, which lie within this grid.
    const float low[1] = {0.1f}, high[1] = {2.5f}, length[1] = {100.0f};
    HXPURA("LOWER FREQ", 1, low, 2, st);
    HXPURA("UPPER FREQ", 1, high, 2, st);
    HXPURA("CHAR LENGTH", 1, length, 2, st);
    std::string type = storage::padded_text("RIGID-MOTION", 16), lines(3 * 72, ' ');
    std::int32_t cpx = 1;
    float depth = 0.0f;
    // The transfer function is entered under its name here, before the loop adds its values
    // direction by direction.
    RSTRCA("PUT", "HEAVE", type, lines, cpx, depth, st);
    std::vector<float> f(60), re(60), im(60);
    for (int d = 0; d < kDirections; ++d) {
        for (int k = 0; k < 60; ++k) {
            f[std::size_t(k)] = 0.1f + 0.04f * float(k);
            // The oscillator has its natural frequency at 0.8, so r is the frequency ratio. The
            // factor c varies with the heading, from 1.3 at 0 degrees to 0.7 at 180.
            const double r = f[std::size_t(k)] / 0.8, c = 1.0 + 0.3 * std::cos(d * 10.0 * 3.14159265 / 180.0);
            // The squared modulus of 1 - r*r + 0.1*r*i. The damping term keeps it above zero at
            // resonance, where r = 1 gives 0.01.
            const double den = (1 - r * r) * (1 - r * r) + 0.01 * r * r;
            re[std::size_t(k)] = static_cast<float>(c * (1 - r * r) / den);
            // Real and imaginary part together are c divided by that complex number. At r = 1 the
            // real part would be 0 and the imaginary part -10c; the grid passes this peak between
            // 0.78 and 0.82.
            im[std::size_t(k)] = static_cast<float>(-c * 0.1 * r / den);
        }
        n = 60;
        RSTRDS("HEAVE", 10.0f * float(d), 0.0f, n, f, re, im, st);
    }
    ready = st == 0 ? 1 : 0;
    return ready == 1;
}

// The bytes that the direction environment holds.
double environment_megabytes() {
    const response::DirectionEnvironment& env = response::direction_environment();
    double bytes = sizeof(env);
    for (const response::DirectionTables& t : env.directions) {
        // Capacities are counted instead of sizes, because they are what the vectors have
        // allocated; each number takes 4 bytes.
        bytes += double(t.cellPair.capacity()) * 4 + double(t.cellHs.capacity() + t.cellProbability.capacity()) * 4 +
                 double(t.pairPeriod.capacity()) * 4;
        // Strings count with the size of their objects; text that a string keeps in separate
        // memory is not included.
        bytes += double(t.cellSpreading.capacity() + t.cellSpectrum.capacity() + t.pairSpectrum.capacity()) *
                 sizeof(std::string);
        // Each inner vector adds its own object as well as its numbers.
        for (const auto& c : t.pairCells) bytes += sizeof(c) + double(c.capacity()) * 4;
    }
    return bytes / 1e6;
}

std::vector<float> all_directions() {
    std::vector<float> d;
    // The same 10-degree steps as in model_ready, so that each requested direction has a stored
    // scatter diagram and transfer function.
    for (int k = 0; k < kDirections; ++k) d.push_back(10.0f * float(k));
    return d;
}

double build_environment(std::int32_t kind, std::vector<std::string>& names) {
    const std::vector<float> dirs = all_directions();
    // RSENVD gets one name of eight blanks per direction. The fatigue benchmark passes the same
    // list on to RSLTFA afterwards.
    names.assign(dirs.size(), std::string(8, ' '));
    std::vector<float> par3(dirs.size());
    std::int32_t st = 0;
    const auto start = std::chrono::steady_clock::now();
    RSENVD(kind, kDirections, dirs, 0.01f, 9.81f, 100.0f, names, par3, st);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Elapsed time on a steady clock cannot be negative, so -1 is free to mark a failure, and the
    // callers test for a value below zero.
    return st == 0 ? s : -1.0;
}

void long_term_response(benchmark::State& state, bool fit) {
    start_messages();
    if (!model_ready()) return state.SkipWithError("the model database could not be made");
    // The analyses read HEAVE from the data set in directory 2. It is entered here again because
    // model_ready returns at once when the database already exists.
    enter(2);
    const std::vector<float> dirs = all_directions();
    double env_s = 0, short_s = 0, level_s = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        // The environment has to be in place before the analysis runs. It is built outside the
        // reported time and shown as a counter of its own.
        env_s = build_environment(1, names);
        if (env_s < 0) return state.SkipWithError("the environment failed");
        response::LongTermRequest q;
        q.name = "HEAVE";
        q.char_length = 100.0f;
        q.directions = dirs;
        std::int32_t st = 0;
        const auto start = std::chrono::steady_clock::now();
        if (fit) RSLTRE(q, st);
        else RSLTRS(q, st);
        // The benchmark is registered with manual time, so this value, the analysis alone, is what
        // gets reported.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (st != 0) return state.SkipWithError("the long-term response failed");
        // The phase times are copied directly after the analysis they belong to, and the counters
        // show those of the last iteration.
        short_s = response::long_term_phase_times().short_term;
        level_s = response::long_term_phase_times().levels;
        (void)response::delete_temporary_spectra();
    }
    state.counters["environment_s"] = env_s;
    state.counters["phase1_short_term_s"] = short_s;
    state.counters["phase2_levels_s"] = level_s;
    // The memory is measured after the loop, on the direction environment as the last iteration
    // left it.
    state.counters["environment_MB"] = environment_megabytes();
    state.counters["short_term_tables_MB"] = 6.0 * response::ShortTermResponseTables::kSeaStates *
                                             response::ShortTermResponseTables::kDirections * sizeof(float) / 1e6;
    state.counters["messages"] = static_cast<double>(g_messages);
}

void BM_LongTermResponseWithFit(benchmark::State& state) { long_term_response(state, true); }
BENCHMARK(BM_LongTermResponseWithFit)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_LongTermResponseWithoutFit(benchmark::State& state) { long_term_response(state, false); }
BENCHMARK(BM_LongTermResponseWithoutFit)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_LongTermFatigue(benchmark::State& state) {
    start_messages();
    if (!model_ready()) return state.SkipWithError("the model database could not be made");
    enter(2);
    const std::vector<float> dirs = all_directions();
    double env_s = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        // Kind 2 is asked for here, where the response benchmarks ask for kind 1; the names it
        // delivers are input to RSLTFA.
        env_s = build_environment(2, names);
        if (env_s < 0) return state.SkipWithError("the environment failed");
        std::int32_t st = 0;
        const auto start = std::chrono::steady_clock::now();
        // CURVE is the S-N curve and HEAVE the transfer function, both stored by model_ready; the
        // directions and names must be in the same order.
        RSLTFA("", "HEAVE", "CURVE", kDirections, dirs, names, 0, st);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (st != 0) return state.SkipWithError("the long-term fatigue failed");
    }
    state.counters["environment_s"] = env_s;
    state.counters["messages"] = static_cast<double>(g_messages);
}
// One iteration with manual time: the reported seconds are those of a single RSLTFA call, without
// the building of the database and the environment.
BENCHMARK(BM_LongTermFatigue)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
