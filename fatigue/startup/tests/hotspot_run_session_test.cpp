// fatigue/startup/tests/hotspot_run_session_test.cpp
//
// Sessions of a hot-spot run of RUN FATIGUE-CHECK on a transferred generated plate
// of four 4-node shells carrying a uniaxial stress (SXX only) with the single-
// degree-of-freedom transfer function, two wave directions and "ZRV-NA":
// - three hot spots made with CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK on the top
//   surface, the second of which names a t/2 element that the model does not hold
//   (the model edited between the sessions, as after a transfer of a smaller model):
//   the first and third are checked, the second is skipped with its message, which
//   is printed again after the box of the highest usage factors;
// - the usage factor of every read-out point against an independent calculation
//   written here: the stress at a read-out point interpolated bilinearly from the
//   element's corner stress points, the hot spot extrapolated linearly from t/2 and
//   3t/2, the amplitude on the run's phase grid, the moments of the interpolated
//   squared amplitude over the Pierson-Moskowitz spectrum of each cell, and the
//   Rayleigh damage over the two-slope curve summed with the cells' probabilities;
//   the points are placed where the stress is not small: the damage of a weakly
//   loaded point (usage factors of 1e-5 to 3, carried by the lower slope far below
//   the knee) agrees only to 1e-3 to 1e-2, and that end of the closed form is not
//   what this test is about;
// - the journal of the run replays to the same usage rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "environment/library/scatter_diagrams.hpp"
#include "fatigue/engine/tests/quadrature.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;
using model_session::lines_with;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    o.single_component = 1;
    o.level_coordinates = true;  // the stress-point levels, for the extrapolation to the corners
    return o;
}

// The plate with a plain static case and a static combination case (static.BXN).
interface::ModelOptions static_plate() {
    interface::ModelOptions o = plate();
    o.static_case = true;
    o.static_combination = true;
    return o;
}

// The result-case references of static_plate()'s plain static case and of its
// combination.
struct StaticCases {
    std::int32_t plain = 0, combination = 0;
};
StaticCases static_cases() {
    StaticCases s;
    for (const interface::ModelCase& c : interface::generate_model(static_plate()).cases)
        if (c.type == 0) (c.combination ? s.combination : s.plain) = c.reference;
    return s;
}

// A hot spot by the coordinates of its three points (hot spot, t/2, 3t/2) in the
// plane, each with its element; the auxiliary point moves them to the top surface.
struct HotspotInput {
    const char* name;
    double x[3], y[3];
    std::int32_t element[3];
};
const HotspotInput kHotspots[] = {
    {"H1", {0.9, 0.65, 0.4}, {0.5, 0.5, 0.5}, {5001, 5001, 5001}},
    {"H2", {1.2, 1.4, 1.8}, {0.5, 0.5, 0.5}, {5002, 5002, 5002}},
    {"H3", {0.5, 0.9, 1.3}, {1.5, 1.5, 1.5}, {5003, 5003, 5004}},
};

std::string create_commands() {
    std::ostringstream c;
    for (const HotspotInput& h : kHotspots) {
        c << "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE '" << h.name << "' 'hot spot'";
        for (int p = 0; p < 3; ++p) c << " COORDINATES " << h.x[p] << ' ' << h.y[p] << " 0 " << h.element[p];
        c << " ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n";
    }
    return c.str();
}

// In the direct-access file's bytes, the first stress record of result case CASE of
// each of the elements 1 to 4 is made to name another element (element 1 names 2,
// the others 1) in its element word; words 2 to 4 of a record are the result case,
// the element and alternative 1, after the record's length word. Gives the number of
// records changed.
std::size_t name_other_elements(std::string& bytes, std::int32_t result_case) {
    std::size_t changed = 0;
    for (std::int32_t e = 1; e <= 4; ++e) {
        const float header[3] = {static_cast<float>(result_case), static_cast<float>(e), 1.0f};
        const std::string pattern(reinterpret_cast<const char*>(header), 12);
        for (std::size_t k = bytes.find(pattern); k != std::string::npos; k = bytes.find(pattern, k + 1)) {
            float length = 0.0f;
            if (k >= 4 && k % 4 == 0) std::memcpy(&length, bytes.data() + k - 4, 4);
            if (!(length > 5.0f && length < 2048.0f && length == std::trunc(length))) continue;
            const float other = e == 1 ? 2.0f : 1.0f;
            std::memcpy(bytes.data() + k + 4, &other, 4);
            ++changed;
            break;
        }
    }
    return changed;
}

const char kRun[] = "RUN FATIGUE-CHECK HR 'hot spots' HOTSPOT-FATIGUE-CHECK YES ALL\n";
const char kMissing[] = "Hotspot H2: element 9999 is not in the model; hotspot not checked.";

// The uniaxial stress of the model at a point of the top surface per unit transfer
// function: the bilinear interpolation of the element's corner stress points (the
// K-factors of the row applied as the stress extraction applies them to a shell:
// the membrane part with the axial factor, the bending part with the bending one).
double top_stress(const interface::GeneratedModel& m, std::int32_t external, double x, double y,
                  const std::vector<float>& k) {
    for (std::size_t e = 0; e < m.elements.size(); ++e) {
        const interface::ModelElementData& el = m.elements[e];
        if (el.external != external) continue;
        // The corner points of each surface (the centre points carry the mean).
        double surface[2] = {0.0, 0.0};
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const interface::ModelStressPoint& p : el.grid) {
            if (p.number < 1) continue;
            x0 = std::min(x0, double(p.x)), x1 = std::max(x1, double(p.x));
            y0 = std::min(y0, double(p.y)), y1 = std::max(y1, double(p.y));
        }
        for (const interface::ModelStressPoint& p : el.grid) {
            if (p.number < 1) continue;
            const bool cx = std::fabs(p.x - x0) < 1e-6 || std::fabs(p.x - x1) < 1e-6;
            const bool cy = std::fabs(p.y - y0) < 1e-6 || std::fabs(p.y - y1) < 1e-6;
            if (!cx || !cy) continue;
            const double wx = std::fabs(p.x - x0) < 1e-6 ? (x1 - x) / (x1 - x0) : (x - x0) / (x1 - x0);
            const double wy = std::fabs(p.y - y0) < 1e-6 ? (y1 - y) / (y1 - y0) : (y - y0) / (y1 - y0);
            // SXX is the first of the shell's three components of the point.
            const double b = m.base[e][3 * static_cast<std::size_t>(p.number - 1)];
            surface[p.z > 0.0f ? 1 : 0] += wx * wy * b;
        }
        const double mean = 0.5 * (surface[0] + surface[1]), half = 0.5 * (surface[1] - surface[0]);
        return k[0] == k[1] ? k[0] * surface[1] : k[0] * mean + k[1] * half;
    }
    ADD_FAILURE() << "no element " << external;
    return 0.0;
}

// The fatigue stress amplitude of a uniaxial complex stress z on the run's phase
// grid: the largest first principal stress max(s, 0), s = re cos(phi) - im sin(phi).
double uniaxial_amplitude(std::complex<double> z) {
    const int n[5] = {5, 3, 3, 4, 1};
    const double h[5] = {1.2566371, 0.41887903, 0.13962634, 0.034906585, 0.034906585};
    const auto value = [&](double p) { return std::max(z.real() * std::cos(p) - z.imag() * std::sin(p), 0.0); };
    double best_phase = 0.0, best = -1.0;
    for (int c = 0; c < n[0]; ++c)
        if (value(c * h[0]) > best) best = value(c * h[0]), best_phase = c * h[0];
    for (int l = 1; l < 5; ++l) {
        const double start = best_phase - h[l - 1] / 2.0;
        for (int c = 0; c <= n[l]; ++c)
            if (value(start + c * h[l]) > best) best = value(start + c * h[l]), best_phase = start + c * h[l];
    }
    return best;
}

// The usage factor of a read-out point of stress value B (per unit transfer
// function) with thickness factor f over the curve, both directions at 0.5.
double usage_factor(const interface::GeneratedModel& m, double B, double f, const std::vector<float>& curve) {
    const interface::ModelOptions& o = m.options;
    std::vector<double> w{0.0};
    std::vector<std::vector<double>> y(2, std::vector<double>{0.0});
    for (const interface::ModelCase& c : m.cases) {
        if (c.type != 2) continue;
        if (c.direction == 1) w.push_back(static_cast<double>(c.omega));
        const std::complex<double> H = interface::transfer_value(o, c);
        const double a = static_cast<float>(uniaxial_amplitude(static_cast<double>(static_cast<float>(B)) * H));
        y[static_cast<std::size_t>(c.direction - 1)].push_back(static_cast<float>(a * a));
    }
    std::map<float, std::array<double, 4>> rows;  // moments m0, m2 per direction by Tz
    double damage = 0.0;
    for (const environment::ScatterCell& cell : environment::north_atlantic_cells()) {
        auto it = rows.find(cell.tz);
        if (it == rows.end()) {
            const double wz = 2.0 * 3.14159265358979323846 / cell.tz, B4 = std::pow(wz, 4.0);
            const double Bs = B4 / 3.14159265358979323846, A = B4 / (4.0 * 3.14159265358979323846);
            std::array<double, 4> r{};
            for (int d = 0; d < 2; ++d) {
                r[2 * d] = engine_test::gamma_spectrum_moment(0, 2, 5, 4, A, Bs, w, y[d]);
                r[2 * d + 1] = engine_test::gamma_spectrum_moment(2, 2, 5, 4, A, Bs, w, y[d]);
            }
            it = rows.emplace(cell.tz, r).first;
        }
        const double hs2 = double(cell.hs) * cell.hs * f * f, p = 0.5 * (cell.value / 100000.0f);
        for (int d = 0; d < 2; ++d) {
            const double m0 = std::min(hs2 * it->second[2 * d], 1e18), m2 = std::min(hs2 * it->second[2 * d + 1], 1e18);
            damage += p * engine_test::rayleigh_damage(m0, m2, 20.0, curve[0], curve[3], curve[4], curve[7], curve[1]);
        }
    }
    return damage;
}

class HotspotRunSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", plate());
        interface::ModelOptions thick = plate();
        thick.thickness = 0.1;
        model_session::write_results_file(files(), "thick", thick);
        model_session::write_results_file(files(), "static", static_plate());
    }
    static const std::filesystem::path& files() {
        static const std::filesystem::path f = model_session::folder("hotspot_run_files");
        return f;
    }
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::copy_file(files() / "plate.BXN", folder_ / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The hot spots made and H2's t/2 element renamed to one the model lacks.
    void make_model() {
        const auto s = model_session::run(folder_, "PLATE", "NEW",
                                          std::string(model_session::kOpenAndTransfer) +
                                              model_session::kTwoDirectionWaves + create_commands() + "FILE EXIT\n");
        ASSERT_EQ(s.exit_status, 0) << s.output;
        ASSERT_EQ(lines_with(s.output, "STATUS: INPUT ACCEPTED AND SAVED").size(), 3u) << s.output;
        Database db(folder_ / "PLATE.MOD");
        db.open(2);
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM("HOT.ELI", t, f, k, st);
        ASSERT_EQ(st, 0);
        for (std::int32_t r : db.records("HOT.NME")) {
            if (db.text("HOT.NME", r, 15) != "H2") continue;
            std::string name = "    9999";
            name.resize(15, ' ');
            std::int32_t n = 15;
            RQXC1(storage::JPUT, t, r, f, name, n);
        }
    }
    // The usage rows of the model: (hot spot name, point kind) -> usage factor.
    struct Row {
        float usage = 0.0f, fact = 1.0f;
        std::vector<float> k;
        std::string curve;
    };
    std::map<std::pair<std::string, std::int32_t>, Row> rows(const std::filesystem::path& folder) {
        Database db(folder / "PLATE.MOD");
        db.open(2);
        std::map<std::int32_t, std::string> names;
        for (std::int32_t r : db.records("HOT.NME")) names[r] = db.text("HOT.NME", r, 15);
        std::map<std::pair<std::string, std::int32_t>, Row> out;
        for (std::int32_t r : db.records("USE.MEM")) {
            Row row;
            row.usage = db.real("USE.REA", r);
            row.k = db.reals("USE.SCF", r, 3);
            row.fact = db.reals("USE.THC", r, 10).at(0);
            row.curve = db.text("USE.SNC", r, 16);
            out[{names[db.integer("USE.HOT", r)], db.integer("USE.HTP", r) / 10000}] = row;
        }
        return out;
    }
    std::filesystem::path folder_;
};

TEST_F(HotspotRunSession, RunChecksTheValidHotspotsAgainstAnIndependentCalculation) {
    make_model();
    ASSERT_FALSE(HasFatalFailure());
    // A copy of the model before the run, for the replay of its journal.
    const auto replay_folder = model_session::folder("hotspot_run_replay");
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        std::filesystem::copy_file(entry.path(), replay_folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    const auto s = model_session::run(folder_, "PLATE", "OLD", std::string(kRun) + "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Run HR completed."));
    EXPECT_FALSE(has(s.output, "failed!!."));
    // The skipped hot spot's message, when it is met and again after the box.
    const auto box = s.output.find("H I G H E S T  U S A G E  F A C T O R S");
    ASSERT_NE(box, std::string::npos);
    const auto first = s.output.find(kMissing);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, box);
    // After the box the run's stored message line, cut to 60 characters.
    EXPECT_NE(s.output.find(std::string(kMissing).substr(0, 60), box), std::string::npos);
    EXPECT_EQ(s.output.find(kMissing, box), std::string::npos);

    // Three rows for each checked hot spot, none for the skipped one.
    const auto use = rows(folder_);
    ASSERT_EQ(use.size(), 6u);
    for (const char* h : {"H1", "H3"})
        for (std::int32_t kind = 1; kind <= 3; ++kind) EXPECT_EQ(use.count({h, kind}), 1u) << h << kind;

    // The curve of the rows from the common directory.
    const interface::GeneratedModel model = interface::generate_model(plate());
    std::vector<float> curve;
    {
        Database db(folder_ / "PLATE.MOD");
        const std::string name = use.begin()->second.curve;
        for (std::int32_t r : db.records("SNC.NAM"))
            if (db.text("SNC.NAM", r, 16) == name) curve = db.reals("SNC.PAR", r, 10);
    }
    ASSERT_GE(curve.size(), 8u);
    double worst = 0.0, worst_independent = 0.0;
    for (const HotspotInput& h : kHotspots) {
        if (std::string(h.name) == "H2") continue;
        const Row& any = use.at({h.name, 1});
        double at[3];
        for (int p = 0; p < 3; ++p) at[p] = top_stress(model, h.element[p], h.x[p], h.y[p], any.k);
        // The hot spot from t/2 and 3t/2: sigma_J + (sigma_I - sigma_J) dHJ / dIJ.
        const double dHJ = std::hypot(h.x[2] - h.x[0], h.y[2] - h.y[0]), dIJ = std::hypot(h.x[2] - h.x[1], h.y[2] - h.y[1]);
        at[0] = at[2] + (at[1] - at[2]) * dHJ / dIJ;
        for (std::int32_t kind = 1; kind <= 3; ++kind) {
            SCOPED_TRACE(std::string(h.name) + " kind " + std::to_string(kind));
            const Row& row = use.at({h.name, kind});
            const double expected = usage_factor(model, at[kind - 1], row.fact, curve);
            ASSERT_GT(expected, 0.0);
            EXPECT_NEAR(row.usage, expected, 1e-4 * expected);
            if (row.usage > worst) worst = row.usage, worst_independent = expected;
        }
    }
    EXPECT_NEAR(worst, worst_independent, 1e-4 * worst_independent);

    // The run's journal on the model as it was before the run gives the same rows.
    std::string commands;
    std::istringstream in(s.journal);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("RUN FATIGUE-CHECK", 0) == 0) commands += line + "\n";
    ASSERT_FALSE(commands.empty()) << s.journal;
    const auto r = model_session::run(replay_folder, "PLATE", "OLD", commands + "FILE EXIT\n");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    const auto again = rows(replay_folder);
    ASSERT_EQ(again.size(), use.size());
    for (const auto& [key, row] : use) EXPECT_EQ(again.at(key).usage, row.usage) << key.first << key.second;
}

}  // namespace

namespace {

// Weld normal lines assigned to hot spots: the fatigue stress is the principal stress
// whose direction lies within the line's sector. The stress is SXX alone, so a line
// along x keeps every value, while a line along y leaves only principal stresses of
// 0 within its sector and the hot spot's usage factors are 0.
// The stress records of result case 1 each filed under one element and naming
// another (elements 1 and 2 exchange their element words, the others name element
// 1): the hot-spot run, whose records are read ahead in batches, fails at the first
// record it reads, which the library names once, on one thread and on fifteen.
TEST_F(HotspotRunSession, StressRecordsThatNameAnotherElementFailTheRun) {
    make_model();
    ASSERT_FALSE(HasFatalFailure());
    std::ifstream in(folder_ / "plate.BXN", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    ASSERT_EQ(name_other_elements(bytes, 1), 4u);
    std::ofstream(folder_ / "plate.BXN", std::ios::binary) << bytes;
    const auto model = folder_ / "PLATE.MOD";
    const std::string before = lmtest::read_file(model);
    const char* given = std::getenv("TARVIK_THREADS");
    const std::string previous = given != nullptr ? given : "";
    for (const char* threads : {"1", "15"}) {
        SCOPED_TRACE(threads);
        setenv("TARVIK_THREADS", threads, 1);
        lmtest::write_file(model, before);
        lmtest::terminal_session() = false;   // a command file: the failure decides the exit status
        const auto s = model_session::run(folder_, "PLATE", "OLD", std::string(kRun) + "FILE EXIT\n");
        lmtest::terminal_session() = true;
        if (given != nullptr) setenv("TARVIK_THREADS", previous.c_str(), 1);
        else unsetenv("TARVIK_THREADS");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "     The RVSTRESS record filed under result case 1 and element 500")) << s.output;
        const std::size_t first = s.output.find("filed under");
        ASSERT_NE(first, std::string::npos) << s.output;
        EXPECT_EQ(s.output.find("filed under", first + 1), std::string::npos) << s.output;
        EXPECT_TRUE(has(s.output, "     names result case 1 and element 500")) << s.output;
        EXPECT_TRUE(has(s.output, "Run attempt HR failed!!.")) << s.output;
        EXPECT_FALSE(has(s.output, "Run HR completed.")) << s.output;
    }
}

TEST_F(HotspotRunSession, WeldNormalLinesChooseThePrincipalStress) {
    make_model();
    ASSERT_FALSE(HasFatalFailure());
    const auto plain_folder = model_session::folder("hotspot_run_without_lines");
    const auto off_folder = model_session::folder("hotspot_run_lines_off");
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        for (const auto& f : {plain_folder, off_folder})
            std::filesystem::copy_file(entry.path(), f / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    const auto plain = model_session::run(plain_folder, "PLATE", "OLD", std::string(kRun) + "FILE EXIT\n");
    ASSERT_TRUE(has(plain.output, "Run HR completed.")) << plain.output;
    const auto s = model_session::run(
        folder_, "PLATE", "OLD",
        std::string("CREATE WELD-NORMAL-LINE INCLUDE 'WY' 'across' COORDINATES CURRENT-SUPERELEMENT 0 0 0 0 2 0 30\n"
                    "CREATE WELD-NORMAL-LINE INCLUDE 'WX' 'along' COORDINATES CURRENT-SUPERELEMENT 0 0 0 2 0 0 30\n"
                    "ASSIGN WELD-NORMAL-LINE ON WY HOTSPOT ( H1 )\n"
                    "ASSIGN WELD-NORMAL-LINE ON WX HOTSPOT ( H3 )\n") +
            kRun + "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Weld Normal Line WY assigned to hotspot H1"));
    EXPECT_TRUE(has(s.output, "Run HR completed."));
    const auto with_lines = rows(folder_), without = rows(plain_folder);
    ASSERT_EQ(with_lines.size(), 6u);
    ASSERT_EQ(without.size(), 6u);
    for (std::int32_t kind = 1; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_GT(without.at({"H1", kind}).usage, 0.0f);
        EXPECT_EQ(with_lines.at({"H1", kind}).usage, 0.0f);
        const float along = without.at({"H3", kind}).usage;
        EXPECT_NEAR(with_lines.at({"H3", kind}).usage, along, 1e-6f * along);
    }
    // Switched off, the lines stay assigned but the run does not use them.
    const auto off = model_session::run(
        off_folder, "PLATE", "OLD",
        std::string("CREATE WELD-NORMAL-LINE INCLUDE 'WY' 'across' COORDINATES CURRENT-SUPERELEMENT 0 0 0 0 2 0 30\n"
                    "ASSIGN WELD-NORMAL-LINE ON WY HOTSPOT ( H1 )\n"
                    "ASSIGN WELD-NORMAL-LINE OFF\n") +
            kRun + "FILE EXIT\n");
    EXPECT_TRUE(has(off.output, "Run HR completed.")) << off.output;
    const auto switched_off = rows(off_folder);
    ASSERT_EQ(switched_off.size(), 6u);
    for (const auto& [key, row] : without) EXPECT_EQ(switched_off.at(key).usage, row.usage) << key.first << key.second;
}

}  // namespace

namespace {

// The thickness exponent of the tubular-joint T curve in a hot-spot check: a K-factor
// above 10 on "ZRV2010_T-AIR" makes the exponent 0.3, a K-factor of 10 keeps the
// curve's own. The thickness correction factor (t / tref)^k of the usage rows tells
// the two apart: the logarithms of the factors are as the exponents.
TEST_F(HotspotRunSession, KFactorAboveTenGivesTheTCurveExponent) {
    const auto& folder = files();
    auto factors = [&](const char* kfactors, std::vector<float>& curve_thickness) {
        const auto run_folder = model_session::folder(std::string("hotspot_run_thickness_") + kfactors[0] + kfactors[1]);
        std::filesystem::copy_file(folder / "thick.BXN", run_folder / "thick.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
        const auto s = model_session::run(
            run_folder, "PLATE", "NEW",
            std::string("FILE OPEN BXN-DIRECT-ACCESS './' 'thick'\nFILE TRANSFER 1 MODEL LOADS 'None'\n") +
                model_session::kTwoDirectionWaves +
                "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'hot spot' COORDINATES 0.1 0.5 0 5001 "
                "COORDINATES 0.35 0.5 0 5001 COORDINATES 0.85 0.5 0 5001 ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n"
                "ASSIGN SN-CURVE ALL ZRV2010_T-AIR\n"
                "ASSIGN STRESS-TYPE-K-FACTORS 5001 1 " + kfactors + "\n" + kRun + "FILE EXIT\n");
        EXPECT_TRUE(has(s.output, "Run HR completed.")) << s.output;
        Database db(run_folder / "PLATE.MOD");
        for (std::int32_t r : db.records("SNC.NAM"))
            if (db.text("SNC.NAM", r, 16).substr(0, 13) == "ZRV2010_T-AIR") curve_thickness = db.reals("SNC.THI", r, 3);
        db.open(2);
        std::vector<float> out;
        for (std::int32_t r : db.records("USE.MEM")) {
            EXPECT_EQ(db.text("USE.SNC", r, 16).substr(0, 13), "ZRV2010_T-AIR");
            out.push_back(db.reals("USE.THC", r, 10).at(0));
        }
        return out;
    };
    std::vector<float> thi;
    const std::vector<float> t_curve = factors("12 1 1 1 0 1 1 1 1 0 1 1 1 1", thi);
    const std::vector<float> own = factors("10 1 1 1 0 1 1 1 1 0 1 1 1 1", thi);
    ASSERT_GE(thi.size(), 3u);
    ASSERT_EQ(t_curve.size(), 3u);
    ASSERT_EQ(own.size(), 3u);
    ASSERT_NE(thi[2], 0.3f);
    for (std::size_t p = 0; p < 3; ++p) {
        ASSERT_GT(own[p], 1.0f) << p;
        EXPECT_NEAR(std::log(t_curve[p]) / std::log(own[p]), 0.3 / thi[2], 1e-4) << p;
    }
}

}  // namespace

namespace {

// A static load case formed by combination in a hot-spot run with the reduction
// method: the combination is twice the plain static case (its wave-case term is
// skipped), so the combination at factor 1 gives the usage rows of the plain case at
// factor 2, bit for bit, and both differ from the run without static stresses.
TEST_F(HotspotRunSession, StaticCombinationEqualsItsScaledTerm) {
    const auto [plain, combination] = static_cases();
    ASSERT_GT(plain, 0);
    ASSERT_GT(combination, 0);
    auto usage = [&](const std::string& name, const std::string& definition) {
        const auto folder = model_session::folder("hotspot_run_static_" + name);
        std::filesystem::copy_file(files() / "static.BXN", folder / "static.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
        const auto s = model_session::run(
            folder, "PLATE", "NEW",
            std::string("FILE OPEN BXN-DIRECT-ACCESS './' 'static'\nFILE TRANSFER 1 MODEL LOADS 'None'\n") +
                model_session::kTwoDirectionWaves + create_commands() + definition + kRun + "FILE EXIT\n");
        EXPECT_TRUE(has(s.output, "Run HR completed.")) << s.output;
        return rows(folder);
    };
    const auto none = usage("none", "");
    const auto doubled = usage("plain", "DEFINE STATIC-LOAD-CASE ON " + std::to_string(plain) + " 2.0 0.6 1.0\n");
    const auto combined = usage("combined", "DEFINE STATIC-LOAD-CASE ON " + std::to_string(combination) + " 1.0 0.6 1.0\n");
    ASSERT_EQ(none.size(), 9u);
    ASSERT_EQ(doubled.size(), 9u);
    ASSERT_EQ(combined.size(), 9u);
    std::size_t reduced = 0;
    for (const auto& [key, row] : none) {
        SCOPED_TRACE(key.first + " " + std::to_string(key.second));
        EXPECT_EQ(combined.at(key).usage, doubled.at(key).usage);
        EXPECT_LE(combined.at(key).usage, row.usage);
        if (combined.at(key).usage < row.usage) ++reduced;
    }
    EXPECT_GT(reduced, 0u);
}

// The records of the static load case filed under one element and naming another:
// the static stresses cannot be read, whether the case is the run's static load case
// or the term of its combination, and the run fails naming the record, never going
// on without its static stresses.
TEST_F(HotspotRunSession, StaticStressRecordsThatNameAnotherElementFailTheRun) {
    const auto [plain, combination] = static_cases();
    ASSERT_GT(plain, 0);
    ASSERT_GT(combination, 0);
    std::ifstream in(files() / "static.BXN", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    ASSERT_EQ(name_other_elements(bytes, plain), 4u);
    for (const std::int32_t defined : {plain, combination}) {
        SCOPED_TRACE(defined);
        const auto folder = model_session::folder("hotspot_run_static_damaged_" + std::to_string(defined));
        std::ofstream(folder / "static.BXN", std::ios::binary) << bytes;
        lmtest::terminal_session() = false;
        const auto s = model_session::run(
            folder, "PLATE", "NEW",
            std::string("FILE OPEN BXN-DIRECT-ACCESS './' 'static'\nFILE TRANSFER 1 MODEL LOADS 'None'\n") +
                model_session::kTwoDirectionWaves + create_commands() + "DEFINE STATIC-LOAD-CASE ON " +
                std::to_string(defined) + " 1.0 0.6 1.0\n" + kRun + "FILE EXIT\n");
        lmtest::terminal_session() = true;
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "     The RVSTRESS record filed under result case " + std::to_string(plain) +
                                      " and element 500"))
            << s.output;
        EXPECT_TRUE(has(s.output, "Error in TVSTAR")) << s.output;
        EXPECT_TRUE(has(s.output, "the results file is damaged.")) << s.output;
        EXPECT_TRUE(has(s.output, "Run attempt HR failed!!.")) << s.output;
        EXPECT_FALSE(has(s.output, "Run HR completed.")) << s.output;
        EXPECT_FALSE(has(s.output, "Static stresses is not included")) << s.output;
    }
}

}  // namespace
