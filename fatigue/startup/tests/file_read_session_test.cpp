// fatigue/startup/tests/file_read_session_test.cpp
//
// FILE READ in line-mode sessions of the whole program with the shipped menu file:
// generated hydrodynamic result files of one and two bodies read into new models and
// checked against expectations worked from the generator's inputs (names, SUP fields,
// body parameters and settings, directions, Froude numbers, transfer functions,
// matrices, points and scatter diagrams); the three forms of one file giving the same
// data sets; the journal replaying the same work; the failures, each leaving the
// model as it was (or with the bodies before a failed one); a model opened again; and
// FILE READ beside a fatigue model and its run. The WAMIT path on a set of WAMIT files
// worked by hand: its data set, its reads beside the other forms and on a reopened
// model, its journal, its failures. Damage refused with nothing stored: WAMIT lines
// short of their records, geometry values and scaled values beyond single precision,
// result-file words that are not finite; WAMIT files found whatever the case of
// their extensions, and a set of too many result references.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "hydro/wamit_generator.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/hydro_generator.hpp"
#include "menu_file_session.hpp"
#include "model_session_support.hpp"
#include "numerics/table_lookup.hpp"
#include "plate_session_fixture.hpp"
#include "response/database/response_tables.hpp"
#include "response/transfer/interface_file_open.hpp"
#include "response/directories/data_sets.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using model_session::has;
using model_session::Session;

constexpr double kPi = 3.14159265358979;
constexpr double kG = 9.81;

// The one-body file of the round trip: headings 0, 90 and 180 degrees (in radians),
// five frequencies, the conditions of 0 and 2 m/s, L = 100.
interface::HydroOptions ship_options() {
    interface::HydroOptions o;
    o.headings = {0.0, kPi / 2, kPi};
    o.frequencies = {0.2, 0.4, 0.6, 0.8, 1.0};
    o.length = 100.0;
    o.gravity = kG;
    interface::HydroBody b;
    b.number = 1;
    b.name = "Ship";
    b.description = "The ship of the round trip";
    b.speeds = {0.0f, 2.0f};
    b.length = 100.0;
    b.sections = 2;
    b.panels = 2;
    b.relative_points = 1;
    b.general_responses = 1;
    b.drift = true;
    b.matrices = true;
    o.bodies = {b};
    o.dates = {"01-JAN-2026", "second date line"};
    o.texts = {"Generated for the tests of FILE READ", "", "after an empty line"};
    o.field_points = {{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}};
    o.motion_reference_points = {{1, 2, 3}, {4, 5, 6}};
    o.direction_pairs = {{1, 2}};
    o.frequency_pairs = {{0.4, 0.5}};
    o.scatters = {{"", "", interface::first_order_reference(o, 2, 1), true, {{1.5f, 5.5f, 2}, {2.5f, 6.5f, 3}, {3.5f, 7.5f, 5}}, 3, 2}};
    return o;
}

// Two bodies whose names sort the other way round than their numbers: SHIP (1), BARGE (2).
interface::HydroOptions fleet_options(bool broken_second = false) {
    interface::HydroOptions o;
    o.headings = {0.0, kPi};
    o.frequencies = {0.3, 0.6};
    o.bodies.clear();
    for (const std::int32_t n : {1, 2}) {
        interface::HydroBody b;
        b.number = n;
        b.name = n == 1 ? "SHIP" : "BARGE";
        b.description = n == 1 ? "First body" : "Second body";
        b.matrices = true;
        if (broken_second && n == 2) {
            // A forward speed but no characteristic length: no Froude number.
            b.length = 0.0;
            b.speeds = {3.0f};
        }
        o.bodies.push_back(b);
    }
    return o;
}

interface::HydroOptions barge_options() {
    interface::HydroOptions o = ship_options();
    o.bodies.front().name = "Barge";
    o.scatters.clear();
    return o;
}

// One plain body with every other option as the generator has it.
interface::HydroOptions plain_options() {
    interface::HydroOptions o;
    o.bodies.front().name = "Plain";
    return o;
}

// The formatted form of the options in the folder, and the direct-access form when asked.
void write_forms_into(const std::filesystem::path& folder, const interface::HydroOptions& o, const std::string& name,
                      bool direct_access) {
    const auto bxf = (folder / (name + ".BXF")).string();
    ASSERT_EQ(interface::write_hydro_bxf(o, bxf), 0) << name;
    if (!direct_access) return;
    std::string report;
    ASSERT_EQ(interface::convert_bxf_to_bxn(bxf, (folder / (name + ".BXN")).string(), report, 1, 1), 0) << report;
    femdb::reset_result_interface();
}

const std::filesystem::path& suite_files() {
    static const std::filesystem::path p = lmtest::fresh_folder("file_read_suite");
    return p;
}

void write_forms(const interface::HydroOptions& o, const std::string& name, bool all_forms) {
    write_forms_into(suite_files(), o, name, all_forms);
    if (!all_forms) return;
    std::string report;
    const auto bxn = (suite_files() / (name + ".BXN")).string();
    ASSERT_EQ(interface::convert_bxn_to_bxu(bxn, (suite_files() / (name + ".BXU")).string(), report), 0) << report;
    femdb::reset_result_interface();
}

// Every value of a record's fields, as text, for comparisons of whole data sets.
std::vector<std::string> dump_table(const storage::TableSchema& table, bool skip_dates) {
    std::vector<std::string> out;
    std::int32_t t = 0, first = 0, k = 0, s = 0;
    RQFNAM(table.fields.front().name, t, first, k, s);
    if (s != 0) return out;
    std::int32_t record = storage::JNOADR;
    for (;;) {
        RQADAD(t, storage::JALLNX, record);
        if (record <= 0) break;
        std::string row(table.name);
        row += ':';
        for (const storage::FieldSchema& f : table.fields) {
            if (f.kind == storage::JIARD) continue;  // record addresses
            if (skip_dates && f.name == std::string_view("SUP.DAT")) continue;
            std::int32_t tt = 0, id = 0, kd = 0, st = 0;
            RQFNAM(f.name, tt, id, kd, st);
            row += ' ';
            row += f.name;
            row += '=';
            if (f.kind == storage::JCKEY || f.kind == storage::JCVAF) {
                std::string v(static_cast<std::size_t>(f.chars), ' ');
                std::int32_t n = f.chars;
                RQXC1(storage::JGET, t, record, id, v, n);
                row += v;
            } else if (f.kind == storage::JCAFF) {
                std::string v(static_cast<std::size_t>(f.fixed * f.chars), ' ');
                std::int32_t nval = f.fixed, ncent = f.chars;
                RQXCA1(storage::JGET, t, record, id, storage::TextArray{v, f.chars}, f.fixed, nval, ncent);
                row += v;
            } else if (f.kind == storage::JIVAR || f.kind == storage::JIKEY) {
                std::int32_t v = 0;
                RQXI1(storage::JGET, t, record, id, v);
                row += std::to_string(v);
            } else if (f.kind == storage::JRVAR) {
                float v = 0;
                RQXR1(storage::JGET, t, record, id, v);
                row += std::to_string(v);
            } else if (f.kind == storage::JRARF || f.kind == storage::JIARF) {
                std::vector<float> v(static_cast<std::size_t>(f.fixed));
                std::vector<std::int32_t> iv(static_cast<std::size_t>(f.fixed));
                std::int32_t n = 0;
                if (f.kind == storage::JRARF) RQXRA1(storage::JGET, t, record, id, v, f.fixed, n);
                else RQXIA1(storage::JGET, t, record, id, iv, f.fixed, n);
                for (std::int32_t i = 0; i < n; ++i)
                    row += (f.kind == storage::JRARF ? std::to_string(v[static_cast<std::size_t>(i)])
                                                     : std::to_string(iv[static_cast<std::size_t>(i)])) + ",";
            } else if (f.kind == storage::JRARD) {
                std::vector<float> v(20000);
                std::int32_t n = 20000;
                DEDYAR(storage::JGET, t, record, id, 1, n, v);
                for (std::int32_t i = 0; i < n; ++i) row += std::to_string(v[static_cast<std::size_t>(i)]) + ",";
            } else if (f.kind == storage::JCARD) {
                std::string v(8 * 2000, ' ');
                std::int32_t n = 2000;
                DEDYAC(storage::JGET, t, record, id, 1, n, storage::TextArray{v, 8});
                row += v.substr(0, static_cast<std::size_t>(std::max(n, 0)) * 8);
            }
        }
        out.push_back(row);
    }
    return out;
}

// The WAMIT set "pontoon": the hand-written fixtures of the WAMIT readers (forces,
// matrices, motions, horizontal drift and the geometry file of ULEN 2: periods 10 and
// 5 s, headings 0 and 90 degrees), the six-degree drift and three field points of the
// generator (see hydro/wamit_generator.hpp for the closed forms of the values).
void write_wamit_set() {
    hydro::WamitOptions o;
    o.forces = o.motions = o.matrices = false;
    o.field_points = 3;
    ASSERT_EQ(hydro::write_wamit_files(o, (suite_files() / "pontoon").string()), "");
    for (const char* extension : {".3", ".1", ".4", ".8", ".GDF"})
        std::filesystem::copy_file(std::string(TARVIK_SOURCE_DIR) + "/hydro/tests/data/barge" + extension,
                                   suite_files() / (std::string("pontoon") + extension),
                                   std::filesystem::copy_options::overwrite_existing);
}

class FileReadSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        write_forms(ship_options(), "ship", true);
        write_forms(fleet_options(), "fleet", true);
        write_forms(fleet_options(true), "broken", false);
        interface::HydroOptions lonely = fleet_options(true);
        lonely.bodies.erase(lonely.bodies.begin());
        write_forms(lonely, "lonely", false);
        write_forms(barge_options(), "barge", false);
        write_forms(plain_options(), "plain", false);
        interface::ModelOptions plate;
        plate.directions = 4;
        plate.frequencies = 3;
        model_session::write_results_file(suite_files(), "plate", plate);
        write_wamit_set();
    }
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const auto& e : std::filesystem::directory_iterator(suite_files()))
            std::filesystem::copy_file(e.path(), folder_ / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        // The shipped menu file, named without a path: a slash begins a new argument.
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder_ / "tarvik.mnu",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    Session run(const std::string& commands, const std::string& status = "NEW",
                const std::function<void()>& bind = {}) {
        return model_session::run(folder_, "HYD", status, commands + "FILE EXIT\n", bind,
                                  {"/MENUFILE=tarvik.mnu"});
    }
    // The settings GRAVITY and CHAR LENGTH of the open model hold their defaults.
    static void expect_default_scaling() {
        float gravity = 0;
        HXGERC("GRAVITY", gravity);
        EXPECT_EQ(gravity, 9.81f);
        std::array<float, 1> length{};
        std::int32_t n = 0, more = 0;
        HXGERA("CHAR LENGTH", 1, 1, n, length, more);
        EXPECT_EQ(length[0], 1.0f);
    }
    // The data sets of the model as a session that reads nothing leaves it, for the
    // refusals that must leave it so. Command-file sessions: a refused command ends
    // the program with exit status 1.
    std::vector<std::string> empty_model() {
        lmtest::terminal_session() = false;
        const Session empty = run("");
        EXPECT_EQ(empty.exit_status, 0) << empty.output;
        return data_sets();
    }
    static std::string read(const std::string& name, const std::string& form) {
        const std::string words = form == "BXF" ? "BXF-FORMATTED" : form == "BXU" ? "BXU-UNFORMATTED" : "BXN-DIRECT-ACCESS";
        return "RESPONSE FILE READ './' '" + name + "' " + words + "\n";
    }
    // The data sets of the model: every record of the response tables of the
    // directories and the root's SUP (without its dates), FWD, WST and SPP records.
    std::vector<std::string> data_sets(const std::string& model = "HYD") {
        model_session::Database db(folder_ / (model + ".MOD"));
        std::vector<std::string> out;
        static constexpr storage::FieldSchema kFwd[] = {{"FWD.DIR", storage::JIKEY, 0, 0, ""},
                                                        {"FWD.TXT", storage::JCVAF, 0, 72, ""},
                                                        {"FWD.ANG", storage::JRVAR, 0, 0, ""},
                                                        {"FWD.PRB", storage::JRVAR, 0, 0, ""},
                                                        {"FWD.STA", storage::JCVAF, 0, 8, ""}};
        static constexpr storage::FieldSchema kWst[] = {{"WST.NAM", storage::JCKEY, 0, 8, ""},
                                                        {"WST.TXT", storage::JCVAF, 0, 72, ""},
                                                        {"WST.HSI", storage::JRARD, 0, 0, ""},
                                                        {"WST.TZI", storage::JRARD, 0, 0, ""},
                                                        {"WST.PRB", storage::JRARD, 0, 0, ""},
                                                        {"WST.SPC", storage::JCARD, 0, 8, ""}};
        for (const auto& rows : {dump_table(response::sup_table(), true), dump_table({"FWD", "", kFwd}, false),
                                 dump_table({"WST", "", kWst}, false)})
            out.insert(out.end(), rows.begin(), rows.end());
        const auto sup = db.records("SUP.NAM");
        std::vector<std::int32_t> directories{1};
        for (const std::int32_t r : sup)
            if (db.integer("SUP.TYP", r) == -1) directories.push_back(db.integer("SUP.DDS", r));
        for (const std::int32_t d : directories) {
            if (d > 1) db.open(d);
            db.enter(d);
            for (const storage::TableSchema* t : response::response_tables()) {
                const auto rows = dump_table(*t, false);
                for (const auto& r : rows) out.push_back(std::to_string(d) + " " + r);
            }
        }
        return out;
    }
    std::filesystem::path folder_;
};

// The single-degree-of-freedom motion of component k of body b.
std::complex<double> motion(std::int32_t k, std::int32_t b, double theta, double w) {
    const double r = w / 0.8;
    return double(k * b) * (1 + 0.5 * std::cos(theta)) / std::complex<double>(1 - r * r, 2 * 0.05 * r);
}

TEST_F(FileReadSession, OneBodyRoundTrip) {
    const Session s = run("SET PRINT FILE 60 24 './' 'trip' LANDSCAPE\n" + read("ship", "BXF"));
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Transferring data for body SHIP"));
    EXPECT_TRUE(has(s.output, "Current body is now: SHIP"));
    EXPECT_TRUE(has(s.journal, "RESPONSE FILE READ './' 'ship' BXF-FORMATTED"));
    model_session::Database db(folder_ / "HYD.MOD");
    // The data set: a SUP record of its own and directory 2.
    const auto sup = db.records("SUP.NAM");
    ASSERT_EQ(sup.size(), 2u);
    const std::int32_t r = sup[1];
    EXPECT_EQ(db.text("SUP.NAM", r, 16), "SHIP");
    EXPECT_EQ(db.integer("SUP.TYP", r), -1);
    EXPECT_EQ(db.integer("SUP.IDX", r), -1);
    EXPECT_EQ(db.text("SUP.TXT", r, 72), "The ship of the round trip");
    EXPECT_EQ(db.integer("SUP.HIE", r), -1);
    EXPECT_EQ(db.integer("SUP.DDS", r), 2);
    EXPECT_TRUE(std::regex_match(db.text("SUP.DAT", r, 72), std::regex("[0-9]{2}-[A-Z]{3}-[0-9]{4}")));
    EXPECT_EQ(db.integer("SUP.RIF", r), 0);
    // The settings of data set 2.
    auto real_at = [](std::string_view key, std::int32_t at) {
        std::array<float, 1> v{};
        std::int32_t n = 0, more = 0;
        HXGERA(key, 1, at, n, v, more);
        return v[0];
    };
    std::array<std::int32_t, 1> speeds{};
    std::int32_t n = 0, more = 0;
    HXGEIA("FORWARD SPEED", 1, 2, n, speeds, more);
    EXPECT_EQ(speeds[0], 2);
    EXPECT_EQ(real_at("CHAR LENGTH", 2), 100.0f);
    EXPECT_FLOAT_EQ(real_at("LOWER FREQ", 2), 0.2f);
    EXPECT_FLOAT_EQ(real_at("UPPER FREQ", 2), 1.0f);
    // The last motion reference point, at the data set's place.
    EXPECT_EQ(real_at("MRP", 4), 4.0f);
    EXPECT_EQ(real_at("MRP", 6), 6.0f);
    std::string body(80, ' ');
    HXGETC("BODY NAME", body);
    EXPECT_EQ(body.substr(0, 5), "SHIP ");
    // The wave directions, and the scatter diagram of 90 degrees attached to its own.
    std::vector<std::int32_t> keys;
    for (const std::int32_t f : db.records("FWD.DIR")) keys.push_back(db.integer("FWD.DIR", f));
    EXPECT_EQ(keys, (std::vector<std::int32_t>{36000, 45000, 54000}));
    {
        std::string text(72, ' '), sta(8, ' ');
        float p = 0;
        std::int32_t st = 0;
        RSFWDA("GET", 90.0f, text, p, sta, st);
        EXPECT_EQ(sta, "SCAT1   ");
    }
    // The body record.
    db.open(2);
    db.enter(2);
    const auto bod = db.records("BOD.NAM");
    ASSERT_EQ(bod.size(), 1u);
    std::vector<float> par = db.reals("BOD.PAR", bod[0], 31);
    std::vector<float> expected_par = {1, 100};
    for (std::int32_t k = 4; k <= 16; ++k) expected_par.push_back(k + 0.5f);
    for (std::int32_t i = 0; i < 4; ++i)
        for (std::int32_t j = 0; j < 4; ++j) expected_par.push_back(i == j ? 1.0f : 0.0f);
    EXPECT_EQ(par, expected_par);
    // The transfer functions, by their closed forms, sorted by frequency.
    const float fn = static_cast<float>(2.0 / std::sqrt(kG * 100.0));
    struct Case {
        const char* name;
        float direction, froude;
        std::function<std::complex<double>(double theta, double w)> value;
    };
    const Case cases[] = {
        {"HEAVE", 90.0f, fn, [](double t, double w) { return motion(3, 1, t, w); }},
        {"YAW", 0.0f, 0.0f, [](double t, double w) { return motion(6, 1, t, w); }},
        {"FORCE1", 180.0f, 0.0f, [](double t, double w) { return std::complex<double>(1000 * (1 + w), 100 * std::cos(t)); }},
        {"SECL23", 90.0f, fn, [](double, double w) { return std::complex<double>(200 + 30 + 2 * w, -w); }},
        {"HDRFT6", 0.0f, 0.0f, [](double, double w) { return std::complex<double>(50 * 6 * 1 * w * w, 0); }},
        {"DRIFT2", 180.0f, fn, [](double, double w) { return std::complex<double>(20 * 2 * 2 * w, 0); }},
        {"ELEV2", 0.0f, 0.0f, [](double t, double w) { return std::complex<double>(1.2 * std::cos(t), w); }},
        {"PRES1", 90.0f, 0.0f,
         [](double t, double w) { return 1025.0 * kG * std::complex<double>(1.1 * std::cos(t), w); }},
        {"GRES1", 0.0f, fn, [](double, double w) { return std::complex<double>(w, 2); }},
        {"P2", 180.0f, 0.0f, [](double, double w) { return std::complex<double>(2 + w, 0.1); }},
        {"RM-Z1", 0.0f, fn, [](double, double w) { return std::complex<double>(w, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> frq(201), re(201), im(201);
        std::int32_t count = 0, st = 0;
        RSTRDF(c.name, c.direction, c.froude, count, frq, re, im, st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(count, 5);
        for (std::int32_t k = 0; k < 5; ++k) {
            const double w = 0.2 * (k + 1);
            const std::complex<double> v = c.value(c.direction * kPi / 180.0, w);
            EXPECT_FLOAT_EQ(frq[static_cast<std::size_t>(k)], static_cast<float>(w));
            EXPECT_NEAR(re[static_cast<std::size_t>(k)], v.real(), 1e-5 * std::max(1.0, std::abs(v)));
            EXPECT_NEAR(im[static_cast<std::size_t>(k)], v.imag(), 1e-5 * std::max(1.0, std::abs(v)));
        }
    }
    // With the fluid kinematics switch off: no particle velocities, no pressure at or
    // above the water line, the elevation only there.
    for (const char* absent : {"PVE11", "PRES2", "PRES3", "ELEV1"}) {
        std::string type(16, ' '), text(3 * 72, ' ');
        std::int32_t cpx = 0, st = 0;
        float depth = 0;
        RSTRCA("GET", absent, type, text, cpx, depth, st);
        EXPECT_EQ(st, -1) << absent;
    }
    // Second order: the pair of headings 0 and 90 degrees.
    std::vector<float> a(10), b(10), c(10), d(10);
    std::int32_t count = 0, st = 0;
    RS2TDF("MOTSUM4", 0.0f, 90.0f, fn, count, a, b, c, d, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(count, 1);
    EXPECT_FLOAT_EQ(c[0], 4 * 4 * (0.4f + 0.5f));
    EXPECT_FLOAT_EQ(d[0], 4 * (0.4f - 0.5f));
    // The total damping is the potential and the viscous damping element by element.
    std::vector<float> total(36), potential(36), viscous(36);
    std::int32_t rows = 6, cols = 6;
    RSMADF(" ", response::kViscousDamping, 0.0f, rows, cols, viscous, st);
    ASSERT_EQ(st, 0);
    for (const float w : {0.2f, 0.6f, 1.0f}) {
        RSMADF(" ", response::kPotentialDamping, w, rows, cols, potential, st);
        ASSERT_EQ(st, 0);
        RSMADF(" ", response::kTotalDamping, w, rows, cols, total, st);
        ASSERT_EQ(st, 0);
        for (std::size_t e = 0; e < 36; ++e) EXPECT_FLOAT_EQ(total[e], potential[e] + viscous[e]);
        EXPECT_FLOAT_EQ(potential[0], 21.0f + 0.1f + 0.01f + 1000.0f + 100.0f + w);
    }
    // The relative-motion point in the data set, the fluid kinematics points in the root.
    EXPECT_EQ(db.records("RMP.NAM").size(), 1u);
    db.enter(1);
    EXPECT_EQ(db.records("SPP.NAM").size(), 3u);
}

TEST_F(FileReadSession, TwoBodiesAndTheirCouplingMatricesUnderTheCodesOfTheirNames) {
    const Session s = run(read("fleet", "BXN"));
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Transferring matrices for coupled bodies"));
    EXPECT_TRUE(has(s.output, "Current body is now: BARGE"));
    model_session::Database db(folder_ / "HYD.MOD");
    ASSERT_EQ(db.records("SUP.NAM").size(), 3u);
    std::int32_t multiple = 0;
    HXGEIC("MULTIPLE BODY", multiple);
    EXPECT_EQ(multiple, 1);
    for (const std::int32_t d : {2, 3}) {
        std::array<std::int32_t, 1> v{};
        std::int32_t n = 0, more = 0;
        HXGEIA("FORWARD SPEED", 1, d, n, v, more);
        EXPECT_EQ(v[0], -1) << d;
    }
    // The names list BARGE before SHIP: the pair (SHIP, BARGE) has the code " 2. 1".
    std::vector<float> m(36);
    std::int32_t rows = 6, cols = 6, st = 0;
    RSMADF(" 2. 1", response::kAddedMass, 0.3f, rows, cols, m, st);
    ASSERT_EQ(st, 0);
    EXPECT_FLOAT_EQ(m[0], 12.11f + 1000.0f + 200.0f + 0.3f);
    RSMADF(" 1. 2", response::kAddedMass, 0.3f, rows, cols, m, st);
    ASSERT_EQ(st, 0);
    EXPECT_FLOAT_EQ(m[0], 12.11f + 2000.0f + 100.0f + 0.3f);
    std::int32_t count = 0;
    for (const std::int32_t r : db.records("MAC.NAM")) count += db.text("MAC.NAM", r, 8).size() > 0 ? 1 : 0;
    EXPECT_EQ(count, 14);  // the seven kinds of both ordered pairs
}

TEST_F(FileReadSession, TheThreeFormsOfOneFileGiveTheSameDataSetsAndTheJournalReplaysThem) {
    std::vector<std::vector<std::string>> sets;
    for (const char* form : {"BXF", "BXU", "BXN"}) {
        const Session s = run(read("ship", form));
        ASSERT_EQ(s.exit_status, 0) << form << s.output;
        sets.push_back(data_sets());
        ASSERT_GT(sets.back().size(), 100u) << form;
        if (std::string(form) == "BXF") lmtest::write_file(folder_ / "replay.jnl", s.journal);
    }
    EXPECT_EQ(sets[1], sets[0]);
    EXPECT_EQ(sets[2], sets[0]);
    // The journal as the command file of a fresh model repeats the work.
    std::filesystem::remove(folder_ / "HYD.MOD");
    const Session replay = run("@replay.jnl\n");
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(data_sets(), sets[0]);
}

TEST_F(FileReadSession, FluidKinematicsSwitchedOnGivesEveryPointItsPressureAndVelocities) {
    const Session s = run(read("ship", "BXF"), "NEW", [] { response::transfer_options().kinematics = 1; });
    ASSERT_EQ(s.exit_status, 0) << s.output;
    model_session::Database db(folder_ / "HYD.MOD");
    db.open(2);
    db.enter(2);
    std::vector<std::string> names;
    for (const std::int32_t r : db.records("TRC.NAM")) {
        const std::string n = db.text("TRC.NAM", r, 8);
        if (n.starts_with("PRES") || n.starts_with("PVE") || n.starts_with("ELEV")) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ELEV2", "ELEV3", "PRES1", "PRES2", "PRES3", "PVE11", "PVE12", "PVE13",
                                               "PVE21", "PVE22", "PVE23", "PVE31", "PVE32", "PVE33"}));
}

// As batch input, where every failed command counts against the exit status. A
// command that kept nothing is not journalled; one that kept the bodies before a
// failed one is, and its journal replays the same part.
TEST_F(FileReadSession, RefusalsAndFailuresLeaveTheModelAsTheyFoundIt) {
    struct Case {
        std::string commands;
        std::string message;
        std::size_t data_sets;
        std::size_t journalled;  // FILE READ commands in the journal
        std::size_t directions;  // wave directions of the model
        std::int32_t multiple;   // the setting MULTIPLE BODY
        int replay_status;       // the exit status of the journal's replay
    };
    const Case cases[] = {
        {read("missing", "BXF"), "Cannot open Result Interface File", 1, 0, 0, 0, 0},
        // A WAMIT set of none of the first-order files.
        {"RESPONSE FILE READ './' 'missing' WAMIT\n", "Error locating WAMIT results file:", 1, 0, 0, 0, 0},
        // The first and only body fails: its wave directions go again.
        {read("lonely", "BXF"), "has a forward speed but no positive", 1, 0, 0, 0, 0},
        // The second body fails: it is dropped, the first stays (a two-body file).
        {read("broken", "BXF"), "has a forward speed but no positive", 2, 1, 2, 1, 1},
        // The same bodies read twice: the second read is refused.
        {read("ship", "BXF") + read("ship", "BXN"), "exists already: the bodies of", 2, 1, 3, 0, 0},
    };
    lmtest::terminal_session() = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove(folder_ / "HYD.MOD");
        std::filesystem::remove(folder_ / "HYD.JNL");
        const Session s = run(c.commands);
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        std::size_t journalled = 0;
        for (std::size_t at = s.journal.find("FILE READ"); at != std::string::npos;
             at = s.journal.find("FILE READ", at + 1))
            ++journalled;
        EXPECT_EQ(journalled, c.journalled) << s.journal;
        std::vector<std::string> sets;
        {
            model_session::Database db(folder_ / "HYD.MOD");
            EXPECT_EQ(db.records("SUP.NAM").size(), c.data_sets);
            EXPECT_EQ(db.records("FWD.DIR").size(), c.directions);
            EXPECT_EQ(db.setting("MULTIPLE BODY"), c.multiple);
        }
        if (c.journalled == 0) continue;
        sets = data_sets();
        lmtest::write_file(folder_ / "replay.jnl", s.journal);
        std::filesystem::remove(folder_ / "HYD.MOD");
        std::filesystem::remove(folder_ / "HYD.JNL");
        const Session replay = run("@replay.jnl\n");
        EXPECT_EQ(replay.exit_status, c.replay_status) << replay.output;
        EXPECT_EQ(data_sets(), sets);
    }
    lmtest::terminal_session() = true;
}

// A WAMIT transfer bound at start-up: it leaves the direct-access form of the
// file open and the command reads it as it reads that form.
TEST_F(FileReadSession, ABoundWamitTransferIsReadLikeTheFileItLeavesOpen) {
    std::string asked;
    const Session s = run("RESPONSE FILE READ './' 'ship' WAMIT\n", "NEW", [&] {
        response::bind_wamit_transfer([&](std::string_view prefix, std::string_view name, std::int32_t& file,
                                          std::int32_t& status) {
            asked = std::string(services::trim_trailing(prefix)) + "|" + std::string(services::trim_trailing(name));
            RSOPIF(prefix, name, "BXN", file, status);
        });
    });
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_EQ(asked, "./|ship");
    EXPECT_TRUE(has(s.output, "Current body is now: SHIP"));
    EXPECT_FALSE(has(s.output, "not available in this version"));
    const std::vector<std::string> wamit = data_sets();
    std::filesystem::remove(folder_ / "HYD.MOD");
    ASSERT_EQ(run(read("ship", "BXN")).exit_status, 0);
    EXPECT_EQ(wamit, data_sets());
}

TEST_F(FileReadSession, FortyNineDataSetsAndATwoBodyFileAreRefusedWithNothingAdded) {
    ASSERT_EQ(run("").exit_status, 0);
    {
        model_session::Database db(folder_ / "HYD.MOD");
        for (std::int32_t k = 2; k <= 49; ++k) {
            std::int32_t st = 0;
            RSCSUP("SE" + std::to_string(k), 5, k, "NONE", 0, 1, "UNKNOWN", 0, st);
            ASSERT_EQ(st, 0);
        }
    }
    const Session s = run(read("fleet", "BXN"), "OLD");
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Number of bodies or data sets stored in the same data base"));
    EXPECT_TRUE(has(s.output, "is too large. Maximum number including common area is  50"));
    EXPECT_TRUE(has(s.output, "The FILE READ command is terminated"));
    model_session::Database db(folder_ / "HYD.MOD");
    EXPECT_EQ(db.records("SUP.NAM").size(), 49u);
    EXPECT_TRUE(db.records("FWD.DIR").empty());
    std::int32_t multiple = 0;
    HXGEIC("MULTIPLE BODY", multiple);
    EXPECT_EQ(multiple, 0);
}

TEST_F(FileReadSession, TwoFormattedFilesInOneSession) {
    const Session s = run(read("ship", "BXF") + read("barge", "BXF"));
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Current body is now: BARGE"));
    model_session::Database db(folder_ / "HYD.MOD");
    EXPECT_EQ(db.records("SUP.NAM").size(), 3u);
}

TEST_F(FileReadSession, AModelOpenedAgainHasItsBodyCurrentAndPrintsIt) {
    ASSERT_EQ(run(read("ship", "BXF")).exit_status, 0);
    const Session s = run("SET PRINT FILE 60 24 './' 'again' LANDSCAPE\n"
                          "RESPONSE PRINT DATA-SETS\n"
                          "RESPONSE PRINT RESPONSE-VARIABLES FIRST-ORDER 'HEAVE' 90\n"
                          "SELECT DATA-SET 'COMMON'\n"
                          "SELECT DATA-SET 'SHIP'\n",
                          "OLD");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    const auto lines = model_session::pages(folder_ / "again.LIS");
    auto contains = [&](std::string_view part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return has(l, part); });
    };
    EXPECT_TRUE(contains("Current data set is : SHIP"));
    EXPECT_TRUE(contains("Generated for the tests of FILE READ"));
    EXPECT_FALSE(contains("after an empty line"));
    EXPECT_TRUE(contains(" HEAVE      90.00   0.000    0.200"));
    EXPECT_TRUE(has(s.output, "Current data set or body changed from"));
}

TEST_F(FileReadSession, ThePrintsOfABodyAgainstTheirExpectedFile) {
    const Session s = run("SET PRINT FILE 60 24 './' 'prints' LANDSCAPE\n" + read("plain", "BXF") +
                          "PRINT SUPERELEMENT\n"
                          "RESPONSE PRINT DATA-SETS\n"
                          "RESPONSE PRINT OVERVIEW ALL\n"
                          "RESPONSE PRINT OVERVIEW MATRICES\n"
                          "RESPONSE PRINT RESPONSE-VARIABLES FIRST-ORDER ('SURGE' 'FORCE6') (0 180)\n"
                          "RESPONSE PRINT RESPONSE-CO-SPECTRA SPECTRUM-STATISTICS 1\n");
    EXPECT_EQ(s.exit_status, 0) << s.output;
    // The model holds no cross spectrum: the print names the missing record.
    EXPECT_TRUE(has(s.output, "Function named IRC    1 does not exist"));
    model_session::expect_print(folder_ / "prints.LIS", "file_read_prints.lis");
}

TEST_F(FileReadSession, BesideAFatigueModelItsRunGivesTheSameUsageFactors) {
    const std::string fatigue = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                "SELECT ELEMENTS INCLUDE ALL\n"
                                "RUN FATIGUE-CHECK PLATE 'Plate' ELEMENT-FATIGUE-CHECK YES ALL\n";
    const Session alone = run(fatigue);
    ASSERT_EQ(alone.exit_status, 0) << alone.output;
    std::filesystem::remove(folder_ / "HYD.MOD");
    // The wave data assigned before the read: the directions the file shares with the
    // model (0 and 180 degrees) keep their probabilities and statistics.
    const std::string with_read = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                  read("ship", "BXF") +
                                  "SELECT ELEMENTS INCLUDE ALL\n"
                                  "RUN FATIGUE-CHECK PLATE 'Plate' ELEMENT-FATIGUE-CHECK YES ALL\n";
    const Session both = run(with_read);
    ASSERT_EQ(both.exit_status, 0) << both.output;
    EXPECT_TRUE(has(both.output, "The superelement of the fatigue model stays the current data set;"));
    EXPECT_EQ(model_session::lines_with(both.output, "|  50"), model_session::lines_with(alone.output, "|  50"));
    EXPECT_FALSE(model_session::lines_with(alone.output, "|  50").empty());
}

// A list of wave statistics filled by an ASSIGN before the read is filled again
// after it, so that the diagram just read can be assigned in the same run.
TEST_F(FileReadSession, AScatterDiagramReadCanBeAssignedAtOnce) {
    const Session s = run(std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                          read("ship", "BXF") +
                          "SELECT DATA-SET 'SHIP'\n"
                          "ASSIGN WAVE-STATISTICS 90 SCAT1\n");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_FALSE(has(s.output, "does not match alternative list")) << s.output;
    EXPECT_TRUE(has(s.journal, "ASSIGN WAVE-STATISTICS 90.0 SCAT1")) << s.journal;
}

// ---- The WAMIT path ---------------------------------------------------------------------

std::string read_wamit(const std::string& name) { return "RESPONSE FILE READ './' '" + name + "' WAMIT\n"; }

// The WAMIT set read into a data set of its own: every motion, excitation force,
// horizontal and six-degree drift force and the added-mass and potential damping
// matrices equal the values worked by hand from the files and the scaling table
// (rho = 1025, g = 9.81, A = 1, Lw = 2) at each direction and frequency.
TEST_F(FileReadSession, AWamitSetBecomesADataSetOfTheValuesWorkedByHand) {
    const Session s = run(read_wamit("pontoon"));
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Gravity and characteristic length read from WAMIT files."));
    EXPECT_TRUE(has(s.output, "WAMIT reference length:     2.00"));
    EXPECT_TRUE(has(s.output, "Current body is now: BODY1"));
    EXPECT_TRUE(has(s.journal, "RESPONSE FILE READ './' 'pontoon' WAMIT"));
    model_session::Database db(folder_ / "HYD.MOD");
    ASSERT_EQ(db.records("SUP.NAM").size(), 2u);
    std::array<float, 1> length{};
    std::int32_t n = 0, more = 0;
    HXGERA("CHAR LENGTH", 1, 2, n, length, more);
    EXPECT_EQ(length[0], 2.0f);
    float gravity = 0;
    HXGERC("GRAVITY", gravity);
    EXPECT_EQ(gravity, 9.81f);
    db.open(2);
    db.enter(2);
    const double rho_g = 1025.0 * 9.81, lw = 2.0;
    const float periods[2] = {10.0f, 5.0f};
    struct Case {
        std::string name;
        std::function<std::complex<double>(std::int32_t p, std::int32_t h)> value;
        bool heading_90 = true;  // the horizontal drift holds the pairs of heading 0 alone
    };
    std::vector<Case> cases;
    for (std::int32_t m = 1; m <= 6; ++m) {
        const bool t = m <= 3;
        static constexpr const char* kMotions[] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
        cases.push_back({kMotions[m - 1], [=](std::int32_t p, std::int32_t h) {
                             return std::complex<double>(0.1 * m + p, 0.01 * h) * (t ? 1.0 : 1.0 / lw);
                         }});
        cases.push_back({"FORCE" + std::to_string(m), [=](std::int32_t p, std::int32_t h) {
                             return std::complex<double>(m + 0.1 * p + 0.01 * h, -0.5 * m) *
                                    (rho_g * lw * lw * (t ? 1.0 : lw));
                         }});
        cases.push_back({"DRIFT" + std::to_string(m), [=](std::int32_t p, std::int32_t h) {
                             return std::complex<double>((20 + m + 0.1 * p + 0.01 * h) * rho_g * lw * (t ? 1.0 : lw), 0);
                         }});
    }
    for (const std::int32_t m : {1, 2, 6})
        cases.push_back({"HDRFT" + std::to_string(m),
                         [=](std::int32_t p, std::int32_t) {
                             return std::complex<double>((10 * m + p + 0.1) * rho_g * lw * (m < 6 ? 1.0 : lw), 0);
                         },
                         false});
    for (const Case& c : cases) {
        for (std::int32_t h = 1; h <= (c.heading_90 ? 2 : 1); ++h) {
            SCOPED_TRACE(c.name + " " + std::to_string(h));
            std::vector<float> frq(201), re(201), im(201);
            std::int32_t count = 0, st = 0;
            RSTRDF(c.name, h == 1 ? 0.0f : 90.0f, 0.0f, count, frq, re, im, st);
            ASSERT_EQ(st, 0);
            ASSERT_EQ(count, 2);
            for (std::int32_t p = 1; p <= 2; ++p) {
                // Ascending frequencies: 10 s first.
                const std::size_t k = static_cast<std::size_t>(p - 1);
                const std::complex<double> v = c.value(p, h);
                EXPECT_FLOAT_EQ(frq[k], OMEGAT(periods[p - 1]));
                EXPECT_FLOAT_EQ(re[k], static_cast<float>(v.real()));
                EXPECT_FLOAT_EQ(im[k], static_cast<float>(v.imag()));
            }
        }
    }
    // The matrices: added mass rho Lw^k by pair class, the potential damping the same
    // times the frequency.
    for (std::int32_t p = 1; p <= 2; ++p) {
        const float w = OMEGAT(periods[p - 1]);
        std::vector<float> mass(36), damping(36);
        std::int32_t rows = 6, cols = 6, st = 0;
        RSMADF(" ", response::kAddedMass, w, rows, cols, mass, st);
        ASSERT_EQ(st, 0);
        RSMADF(" ", response::kPotentialDamping, w, rows, cols, damping, st);
        ASSERT_EQ(st, 0);
        for (std::int32_t r = 1; r <= 6; ++r) {
            for (std::int32_t c = 1; c <= 6; ++c) {
                const std::int32_t tr = r <= 3 ? 1 : 0, tc = c <= 3 ? 1 : 0;
                const double factor = 1025.0 * std::pow(lw, 3 + (1 - tr) + (1 - tc));
                const std::size_t at = static_cast<std::size_t>(6 * (c - 1) + (r - 1));
                EXPECT_FLOAT_EQ(mass[at], static_cast<float>((100 * p + r + 0.01 * c) * factor)) << r << c;
                EXPECT_FLOAT_EQ(damping[at],
                                static_cast<float>((10 * p + 0.1 * r + 0.001 * c) * double(static_cast<float>(factor * w))))
                    << r << c;
            }
        }
    }
    // The field points below the water line give their pressures.
    std::vector<float> frq(201), re(201), im(201);
    std::int32_t count = 0, st = 0;
    RSTRDF("PRES2", 90.0f, 0.0f, count, frq, re, im, st);
    ASSERT_EQ(st, 0);
    EXPECT_FLOAT_EQ(re[1], static_cast<float>((2 + 0.2 + 0.02) * rho_g));
}

// Two WAMIT reads and a read of a formatted file in one session, the model opened
// again for one more: every read makes a data set of its own, and the journal
// replays the work.
TEST_F(FileReadSession, WamitReadsBesideAFormattedFileAndOnAReopenedModelReplayFromTheJournal) {
    const Session first = run(read_wamit("pontoon") + read("ship", "BXF") + read_wamit("pontoon"));
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const Session again = run(read_wamit("pontoon"), "OLD");
    ASSERT_EQ(again.exit_status, 0) << again.output;
    EXPECT_TRUE(has(again.output, "Current body is now: BODY4"));
    const std::vector<std::string> sets = data_sets();
    {
        model_session::Database db(folder_ / "HYD.MOD");
        std::vector<std::string> names;
        for (const std::int32_t r : db.records("SUP.NAM")) names.push_back(db.text("SUP.NAM", r, 16));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"BODY1", "BODY3", "BODY4", "COMMON", "SHIP"}));
    }
    lmtest::write_file(folder_ / "replay.jnl", first.journal + again.journal);
    std::filesystem::remove(folder_ / "HYD.MOD");
    std::filesystem::remove(folder_ / "HYD.JNL");
    const Session replay = run("@replay.jnl\n");
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(data_sets(), sets);
}

// A read that fails leaves the model as it was, the settings that the geometry file
// would have changed among it; a read whose later steps fail keeps what they read, is
// journalled, and counts as failed.
TEST_F(FileReadSession, AFailedWamitReadChangesNothingAndAnIncompleteOneIsMarkedFailed) {
    lmtest::terminal_session() = false;
    // A geometry file of other values and no first-order file: refused.
    lmtest::write_file(folder_ / "lonely.GDF", "title\n 3.0 9.5\n");
    Session s = run(read_wamit("lonely"));
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(has(s.output, "Error locating WAMIT results file:"));
    EXPECT_FALSE(has(s.journal, "FILE READ"));
    {
        model_session::Database db(folder_ / "HYD.MOD");
        EXPECT_EQ(db.records("SUP.NAM").size(), 1u);
        expect_default_scaling();
    }
    // A motion file whose heading matches no result reference: the other files are
    // read. (A damaged file, one that is not numbers, is refused whole.)
    for (const char* e : {".3", ".1", ".8", ".9", ".GDF"})
        std::filesystem::copy_file(folder_ / (std::string("pontoon") + e), folder_ / (std::string("broken") + e),
                                   std::filesystem::copy_options::overwrite_existing);
    lmtest::write_file(folder_ / "broken.4", "10.0 33.0 1 1 0 1 0\n");
    std::filesystem::remove(folder_ / "HYD.MOD");
    std::filesystem::remove(folder_ / "HYD.JNL");
    s = run(read_wamit("broken"));
    EXPECT_EQ(s.exit_status, 1) << s.output;
    EXPECT_TRUE(has(s.output, "motions from WAMIT files."));
    EXPECT_TRUE(has(s.output, "The WAMIT files are not transferred whole: 1 of their steps failed;"));
    EXPECT_TRUE(has(s.journal, "RESPONSE FILE READ './' 'broken' WAMIT"));
    {
        model_session::Database db(folder_ / "HYD.MOD");
        EXPECT_EQ(db.records("SUP.NAM").size(), 2u);
        db.open(2);
        db.enter(2);
        std::vector<std::string> names;
        for (const std::int32_t r : db.records("TRC.NAM")) names.push_back(db.text("TRC.NAM", r, 8));
        EXPECT_NE(std::find(names.begin(), names.end(), "FORCE1"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "SURGE"), names.end());
    }
    lmtest::terminal_session() = true;
}

TEST_F(FileReadSession, BesideAFatigueModelAWamitReadKeepsItsRunAndItsResultsFile) {
    const std::string fatigue = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                "SELECT ELEMENTS INCLUDE ALL\n"
                                "RUN FATIGUE-CHECK PLATE 'Plate' ELEMENT-FATIGUE-CHECK YES ALL\n";
    const Session alone = run(fatigue);
    ASSERT_EQ(alone.exit_status, 0) << alone.output;
    std::filesystem::remove(folder_ / "HYD.MOD");
    const Session both = run(std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                             read_wamit("pontoon") +
                             "SELECT ELEMENTS INCLUDE ALL\n"
                             "RUN FATIGUE-CHECK PLATE 'Plate' ELEMENT-FATIGUE-CHECK YES ALL\n");
    ASSERT_EQ(both.exit_status, 0) << both.output;
    EXPECT_TRUE(has(both.output, "The superelement of the fatigue model stays the current data set;"));
    EXPECT_EQ(model_session::lines_with(both.output, "|  50"), model_session::lines_with(alone.output, "|  50"));
    EXPECT_FALSE(model_session::lines_with(alone.output, "|  50").empty());
}

// ---- Damage and numbers that single precision cannot hold -------------------------

// The barge set of the WAMIT example: periods 20, 12, 8, 6 and 4 s, headings 0, 90
// and 180 degrees, ULEN 10, three field points (the Haskind file in place of the
// diffraction file when asked), under the name BASE in the test's folder.
void write_barge_set(const std::filesystem::path& folder, const std::string& base, bool haskind = false,
                     double ulen = 10.0, double gravity = 9.81) {
    hydro::WamitOptions o;
    o.periods = {20, 12, 8, 6, 4};
    o.headings = {0, 90, 180};
    o.ulen = ulen;
    o.gravity = gravity;
    o.field_points = 3;
    o.haskind = haskind;
    o.forces = !haskind;
    ASSERT_EQ(hydro::write_wamit_files(o, (folder / base).string()), "");
}

// The file with the last numbers of its last line cut off.
void cut_last_numbers(const std::filesystem::path& file, std::int32_t numbers) {
    std::string text = lmtest::read_file(file);
    for (std::int32_t k = 0; k < numbers; ++k) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        text.erase(text.find_last_of(' '));
    }
    lmtest::write_file(file, text + "\n");
}

// A line of fewer numbers than its record, in each file the transfer reads, refuses
// the whole read: the file, the line and what it lacks are named, the command is not
// journalled, the model holds what it held (the geometry file's values are not
// stored) and the program ends with exit status 1. The model opened again then
// reads the sound set.
TEST_F(FileReadSession, AWamitLineShortOfItsRecordIsRefusedInEveryFileWithNothingStored) {
    const std::vector<std::string> before = empty_model();
    struct Case {
        std::string extension, lacks;
        bool haskind = false;
        std::int32_t cut = 1;  // numbers cut from the last line
    };
    const Case cases[] = {
        {".1", "It lacks the damping."},
        {".2", "It lacks the imaginary part.", true},
        {".3", "It lacks the imaginary part."},
        {".4", "It lacks the imaginary part."},
        // Its lines hold an imaginary part that the record does not read.
        {".8", "It lacks the real part.", false, 2},
        {".fpt", "It lacks the z."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string base = "short" + c.extension.substr(1);
        write_barge_set(folder_, base, c.haskind);
        cut_last_numbers(folder_ / (base + c.extension), c.cut);
        const Session s = run(read_wamit(base), "OLD");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, base + c.extension)) << s.output;
        EXPECT_TRUE(has(s.output, "holds fewer than")) << s.output;
        EXPECT_TRUE(has(s.output, c.lacks)) << s.output;
        EXPECT_TRUE(has(s.output, "The operation has been aborted."));
        EXPECT_FALSE(has(s.output, "Transferring data for body"));
        EXPECT_FALSE(has(s.journal, "FILE READ"));
        EXPECT_EQ(data_sets(), before);
    }
    write_barge_set(folder_, "sound");
    const Session again = run(read_wamit("sound"), "OLD");
    EXPECT_EQ(again.exit_status, 0) << again.output;
    EXPECT_TRUE(has(again.output, "Current body is now: BODY1"));
    lmtest::terminal_session() = true;
}

// A geometry file whose length or gravity single precision cannot hold as a normal
// positive number, and one whose length scales the values beyond single precision,
// are refused with their values named and nothing stored: the settings GRAVITY and
// CHAR LENGTH keep their values.
TEST_F(FileReadSession, AGeometryFileOrScaledValuesBeyondSinglePrecisionAreRefusedWithNothingStored) {
    const std::vector<std::string> before = empty_model();
    struct Case {
        std::string name, second_line;
        std::vector<std::string> message;
    };
    const Case cases[] = {
        {"tiny", "1e-300 9.81", {"gives the characteristic length 1e-300 and gravity 9.81:"}},
        {"weak", "10.0 2.6e-56", {"gives the characteristic length 10 and gravity 2.6e-56:"}},
        {"huge", "1e39 9.81", {"gives the characteristic length 1e+39 and gravity 9.81:"}},
        {"denormal", "1e-40 9.81",
         {"gives the characteristic length 1e-40 and gravity 9.81:\n"
          "       single precision cannot hold them as positive numbers (1.18E-38 to\n"
          "       3.40E+38); it must give two positive numbers on its second line:\n"
          "       the WAMIT files are not transferred.\n"}},
        {"no numbers", "length gravity",
         {"does not give the characteristic length and gravity as two positive\n"
          "       numbers on its second line:\n       the WAMIT files are not transferred.\n"}},
        {"vast", "1e20 9.81",
         {"do not fit in single precision:", "excitation forces from WAMIT files.", "data from WAMIT files."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_barge_set(folder_, c.name);
        lmtest::write_file(folder_ / (c.name + ".GDF"), "Geometry of the test\n" + c.second_line + "\n0 0\n");
        const Session s = run(read_wamit(c.name), "OLD");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        for (const std::string& m : c.message) EXPECT_TRUE(has(s.output, m)) << m << "\n" << s.output;
        // Every line of the message whole: none is broken with continuation marks.
        EXPECT_FALSE(has(s.output, " &\n")) << s.output;
        EXPECT_FALSE(has(s.journal, "FILE READ"));
        EXPECT_EQ(data_sets(), before);
        model_session::Database db(folder_ / "HYD.MOD");
        expect_default_scaling();
    }
    lmtest::terminal_session() = true;
}

// WAMIT's own output on this system spells extensions in lower case: the set is found
// whatever the case of each extension (the form spelled first), and the geometry file
// read is named. A set of more result references than the transfer keeps is refused
// with the file, its counts and the limit.
TEST_F(FileReadSession, WamitFilesAreFoundWhateverTheCaseOfTheirExtensionsAndTooManyReferencesAreNamed) {
    write_barge_set(folder_, "cased", false, 4.0);
    for (const char* e : {".GDF", ".fpt"}) {
        std::string other = e;
        TXTADJ(other, e[1] == 'G' ? "Lower" : "Upper");
        std::filesystem::rename(folder_ / (std::string("cased") + e), folder_ / ("cased" + other));
    }
    const Session s = run(read_wamit("cased"));
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Gravity and characteristic length read from WAMIT files."));
    EXPECT_TRUE(has(s.output, "Geometry file:          ./cased.gdf"));
    EXPECT_TRUE(has(s.output, "WAMIT reference length:     4.00"));
    {
        model_session::Database db(folder_ / "HYD.MOD");
        std::array<float, 1> length{};
        std::int32_t n = 0, more = 0;
        HXGERA("CHAR LENGTH", 1, 2, n, length, more);
        EXPECT_EQ(length[0], 4.0f);
        db.open(2);
        db.enter(2);
        std::vector<std::string> names;
        for (const std::int32_t r : db.records("TRC.NAM")) names.push_back(db.text("TRC.NAM", r, 8));
        // The pressures of the field points below the water line: the ".FPT" file was read.
        EXPECT_NE(std::find(names.begin(), names.end(), "PRES1"), names.end());
    }
    // 100 periods x 37 headings = 3700 references against the 3600 the transfer keeps.
    hydro::WamitOptions many;
    many.periods.clear();
    many.headings.clear();
    for (std::int32_t p = 1; p <= 100; ++p) many.periods.push_back(2.0 + 0.25 * p);
    for (std::int32_t h = 0; h <= 36; ++h) many.headings.push_back(5.0 * h);
    many.motions = many.matrices = many.drift = false;
    ASSERT_EQ(hydro::write_wamit_files(many, (folder_ / "many").string()), "");
    lmtest::terminal_session() = false;
    const Session full = run(read_wamit("many"), "OLD");
    EXPECT_EQ(full.exit_status, 1);
    EXPECT_TRUE(has(full.output, "./many.3 holds 3700 result references")) << full.output;
    EXPECT_TRUE(has(full.output, "(100 periods x 37 headings); the transfer keeps at most 3600.")) << full.output;
    EXPECT_FALSE(has(full.journal, "'many'"));
    lmtest::terminal_session() = true;
}

// The gravity and the water density of a file's WGLOBDEF record are its own: read
// into the settings when they are normal positive numbers; a gravity or density of
// NaN, 0, below 0 or below the normal single-precision range is refused naming it,
// in the formatted and the direct-access form, with nothing stored and the settings
// as they were.
TEST_F(FileReadSession, TheGravityAndDensityOfWglobdefAreTakenOnlyAsPositiveNumbers) {
    const std::vector<std::string> before = empty_model();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double gravity, density;
        std::string message;
        bool direct_access;  // the converted form too
    };
    const Case cases[] = {
        {"gravity 0", 0.0, 1025.0, "gives the gravity 0.0:\n       the gravity must be a positive number", true},
        {"a negative gravity", -9.81, 1025.0, "gives the gravity -9.81:\n       the gravity must", true},
        {"a gravity below the normal range", 1e-40, 1025.0, "gives the gravity 0.999995E-40:", true},
        {"a gravity that is no number", nan, 1025.0, "gives the gravity NaN:\n       the gravity must", false},
        {"density 0", 9.81, 0.0, "gives the water density 0.0:\n       the water density must", true},
        {"a negative density", 9.81, -1.0, "gives the water density -1.0:", true},
        {"a density that is no number", 9.81, nan, "gives the water density NaN:", false},
    };
    for (const Case& c : cases) {
        interface::HydroOptions o = plain_options();
        o.gravity = c.gravity;
        o.density = c.density;
        write_forms_into(folder_, o, "globals", c.direct_access);
        for (const char* form : {"BXF", "BXN"}) {
            if (std::string(form) == "BXN" && !c.direct_access) continue;
            SCOPED_TRACE(std::string(c.what) + " " + form);
            const Session s = run(read("globals", form), "OLD");
            EXPECT_EQ(s.exit_status, 1) << s.output;
            EXPECT_TRUE(has(s.output, "The WGLOBDEF record of the result interface file\n       " + c.message)) << s.output;
            EXPECT_TRUE(has(s.output, "(1.18E-38 to 3.40E+38).\n       The FILE READ command is terminated")) << s.output;
            EXPECT_FALSE(has(s.output, "Reference is zero or negative")) << s.output;
            EXPECT_FALSE(has(s.journal, "FILE READ"));
            EXPECT_EQ(data_sets(), before);
            model_session::Database db(folder_ / "HYD.MOD");
            float gravity = 0, density = 0;
            HXGERC("GRAVITY", gravity);
            HXGERC("WATER DENSITY", density);
            EXPECT_EQ(gravity, 9.81f);
            EXPECT_EQ(density, 1025.0f);
        }
    }
    // A sound record of its own values: the settings take them.
    interface::HydroOptions o = plain_options();
    o.gravity = 9.80665;
    o.density = 1030.0;
    write_forms_into(folder_, o, "globals", true);
    for (const char* form : {"BXF", "BXN"}) {
        SCOPED_TRACE(form);
        const Session s = run(read("globals", form), "NEW");
        EXPECT_EQ(s.exit_status, 0) << s.output;
        model_session::Database db(folder_ / "HYD.MOD");
        float gravity = 0, density = 0;
        HXGERC("GRAVITY", gravity);
        HXGERC("WATER DENSITY", density);
        EXPECT_EQ(gravity, 9.80665f);
        EXPECT_EQ(density, 1030.0f);
    }
    lmtest::terminal_session() = true;
}

// A result interface file is found whatever the case of its extension's letters in
// each of its three forms, as a WAMIT set is; one that is not there is named in one
// line, without the file store's report of its failed open.
TEST_F(FileReadSession, AResultFileIsFoundWhateverTheCaseOfItsExtensionAndAMissingOneIsNamed) {
    const std::vector<std::string> expected = [&] {
        const Session s = run(read("ship", "BXF"));
        EXPECT_EQ(s.exit_status, 0) << s.output;
        return data_sets();
    }();
    for (const char* form : {"BXF", "BXN", "BXU"}) {
        SCOPED_TRACE(form);
        std::string lower = std::string(".") + form;
        TXTADJ(lower, "Lower");
        std::filesystem::copy_file(folder_ / (std::string("ship.") + form), folder_ / ("cased" + lower),
                                   std::filesystem::copy_options::overwrite_existing);
        const Session s = run(read("cased", form));
        EXPECT_EQ(s.exit_status, 0) << s.output;
        EXPECT_TRUE(has(s.output, "Transfer of body data completed")) << s.output;
        EXPECT_EQ(data_sets(), expected);
    }
    const std::vector<std::string> before = empty_model();
    for (const char* form : {"BXF", "BXN", "BXU"}) {
        SCOPED_TRACE(form);
        const Session s = run(read("nosuch", form), "OLD");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "Cannot open Result")) << s.output;
        EXPECT_TRUE(has(s.output, std::string("./nosuch.") + form)) << s.output;
        for (const char* noise : {"CIO OPEN failed", "MAOP02", "Error from OPEN73"})
            EXPECT_FALSE(has(s.output, noise)) << noise << "\n" << s.output;
        EXPECT_EQ(data_sets(), before);
    }
    lmtest::terminal_session() = true;
}

// A word of a hydrodynamic result file that is NaN, infinite or beyond single
// precision, in a motion, a force or a matrix record, in each of the three forms of
// the file: FILE READ refuses the record as damage, naming it and the word, with
// nothing stored and exit status 1.
TEST_F(FileReadSession, AResultFileWordThatIsNotFiniteIsRefusedAsDamageOfItsRecordInEveryForm) {
    const std::vector<std::string> before = empty_model();
    const std::string sound = lmtest::read_file(folder_ / "ship.BXF");
    // Replaces the first number of continuation line `line` (1: the line after the
    // card's line) of the first record of the card whose first word is `length`.
    auto damaged = [&](std::string_view card, std::string_view length, std::int32_t line, std::string_view value) {
        std::string text = sound;
        std::size_t at = 0;
        for (;;) {
            at = text.find(std::string("\n") + std::string(card), at);
            if (at == std::string::npos) return std::string();
            at += 1;
            if (text.compare(at + 8, 16, std::string(16 - length.size(), ' ') + std::string(length)) == 0) break;
        }
        for (std::int32_t k = 0; k < line; ++k) at = text.find('\n', at) + 1;
        std::string field(16 - value.size(), ' ');
        text.replace(at + 8, 16, field + std::string(value));
        return text;
    };
    struct Case {
        std::string card, length, value;
        std::int32_t line = 1;
        std::string shown;
    };
    const Case cases[] = {
        {"W1MOTION", "1.60000000E+01", "NaN", 1, "is NaN: not a number."},
        {"W1EXFORC", "1.60000000E+01", "Infinity", 2, "is +Inf: infinite or beyond the single-precision range."},
        {"W1MATRIX", "4.20000000E+01", "-1.00000000E+39", 3, "is -Inf: infinite or beyond the single-precision range."},
    };
    for (const Case& c : cases) {
        const std::string text = damaged(c.card, c.length, c.line, c.value);
        ASSERT_FALSE(text.empty()) << c.card;
        lmtest::write_file(folder_ / "bad.BXF", text);
        std::string report;
        ASSERT_EQ(interface::convert_bxf_to_bxn((folder_ / "bad.BXF").string(), (folder_ / "bad.BXN").string(), report,
                                                1, 1),
                  0)
            << report;
        ASSERT_EQ(interface::convert_bxn_to_bxu((folder_ / "bad.BXN").string(), (folder_ / "bad.BXU").string(), report),
                  0)
            << report;
        femdb::reset_result_interface();
        for (const char* form : {"BXF", "BXN", "BXU"}) {
            SCOPED_TRACE(c.card + " " + form);
            const Session s = run(read("bad", form), "OLD");
            EXPECT_EQ(s.exit_status, 1) << s.output;
            EXPECT_TRUE(has(s.output, "Damaged record in the result interface file: data group " + c.card)) << s.output;
            EXPECT_TRUE(has(s.output, c.shown)) << s.output;
            EXPECT_TRUE(has(s.output, "its data set is not kept."));
            EXPECT_FALSE(has(s.journal, "FILE READ"));
            EXPECT_EQ(data_sets(), before);
        }
    }
    lmtest::terminal_session() = true;
}

// A damaged WAMIT set read into a fatigue model is refused and leaves the model's run
// as it was: the same run then gives the same usage factors as without the read.
TEST_F(FileReadSession, BesideAFatigueModelADamagedWamitSetIsRefusedAndTheRunStaysTheSame) {
    const std::string setup = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                              "SELECT ELEMENTS INCLUDE ALL\n";
    const std::string check = "RUN FATIGUE-CHECK PLATE 'Plate' ELEMENT-FATIGUE-CHECK YES ALL\n";
    const Session alone = run(setup + check);
    ASSERT_EQ(alone.exit_status, 0) << alone.output;
    std::filesystem::remove(folder_ / "HYD.MOD");
    write_barge_set(folder_, "cut");
    cut_last_numbers(folder_ / "cut.4", 1);
    lmtest::terminal_session() = false;
    const Session both = run(setup + read_wamit("cut") + check);
    EXPECT_EQ(both.exit_status, 1) << both.output;
    EXPECT_TRUE(has(both.output, "It lacks the imaginary part."));
    EXPECT_EQ(model_session::lines_with(both.output, "|  50"), model_session::lines_with(alone.output, "|  50"));
    EXPECT_FALSE(model_session::lines_with(alone.output, "|  50").empty());
    model_session::Database db(folder_ / "HYD.MOD");
    EXPECT_EQ(db.records("SUP.NAM").size(), 2u);  // COMMON and the fatigue superelement
    lmtest::terminal_session() = true;
}

}  // namespace
