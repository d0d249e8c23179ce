// response/statistics/tests/statistics_fixture.hpp
//
// A model database for the tests of the response computations: directory 1 (the
// COMMON area, with the wave directions, functions, wave statistics and directional
// spectra of the environment) and directory 2, the data set of the body SHIP with the
// response tables and a function table of its own, current at the start. The body's
// settings: frequencies 0.1 to 3.0 rad/s, characteristic length 100 m, no forward
// speed. Writers of transfer functions, wave spectra and spreading functions, and
// readers of the function records the computations store.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/environment_tables.hpp"
#include "environment/library/function_table.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/stores/tests/stores_fixture.hpp"
#include "response/stores/transfer_functions.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"

namespace statistics_test {

constexpr double kPi = 3.14159265358979323846;

// A function record as stored.
struct Function {
    std::string type, text, x_label, y_label;
    std::vector<float> parameters, x, y;
};

class StatisticsTest : public stores_test::StoresTest {
protected:
    // The directional wave spectra of directory 1, as the model's schema defines them.
    void more_root_tables() override {
        static constexpr storage::FieldSchema kDwc[] = {
            {"DWC.NAM", storage::JCKEY, 0, 8, "Directional wave spectrum name (JCKEY)"},
            {"DWC.TYP", storage::JCVAF, 0, 16, "Directional wave spectrum type (JCVAF)"},
            {"DWC.TXT", storage::JCAFF, 3, 72, "Directional wave spectrum text (JCAFF)"},
            {"DWC.SCL", storage::JIARF, 2, 0, "Axes scale (JIARF)"},
            {"DWC.PAR", storage::JRARV, 0, 0, "Directional wave spectrum parameters (JRARV)"},
            {"DWC.DIR", storage::JRARV, 0, 0, "Wave directions in radians (JRARV)"},
            {"DWC.WFD", storage::JIARV, 0, 0, "Record of the spectrum of each direction (JIARV)"}};
        static constexpr storage::FieldSchema kDwf[] = {
            {"DWF.FRQ", storage::JRARD, 0, 0, "Frequencies of one direction (JRARD)"},
            {"DWF.DNS", storage::JRARD, 0, 0, "Spectral densities of one direction (JRARD)"}};
        std::int32_t st = 0;
        storage::define_table({"DWC", "Directional wave spectrum table name is DWC", kDwc}, st);
        ASSERT_EQ(st, 0);
        storage::define_table({"DWF", "Directional wave spectrum density table name is DWF", kDwf}, st);
        ASSERT_EQ(st, 0);
    }
    bool body_functions() const override { return true; }
    void SetUp() override {
        StoresTest::SetUp();
        go(1);
        std::int32_t st = 0;
        RSCSUP("SHIP", -1, -1, "The ship of the tests", -1, 2, "31-DEC-2026", 0, st);
        ASSERT_EQ(st, 0);
        HXCHTC("BODY NAME", "SHIP");
        go(2);
        set_real("LOWER FREQ", 2, 0.1f);
        set_real("UPPER FREQ", 2, 3.0f);
        set_real("CHAR LENGTH", 2, 100.0f);
        set_integer("FORWARD SPEED", 2, -1);
        shown_.clear();
    }
    static void set_real(std::string_view key, std::int32_t at, float v) {
        const float values[1] = {v};
        std::int32_t st = 0;
        HXPURA(key, 1, values, at, st);
        ASSERT_EQ(st, 0);
    }
    static void set_integer(std::string_view key, std::int32_t at, std::int32_t v) {
        const std::int32_t values[1] = {v};
        std::int32_t st = 0;
        HXPUIA(key, 1, values, at, st);
        ASSERT_EQ(st, 0);
    }
    // A transfer function of the current data set (created when new) with the values
    // of one direction and Froude number.
    static void variable(const std::string& name, const std::string& type, float direction, float froude,
                         const std::vector<float>& f, const std::vector<float>& re, const std::vector<float>& im,
                         float depth = 0.0f) {
        std::string t = type, text = stores_test::lines3("Variable " + name);
        t.resize(16, ' ');
        std::int32_t cpx = 1, st = 0, n = static_cast<std::int32_t>(f.size());
        RSTRCA("PUT", name, t, text, cpx, depth, st);
        ASSERT_EQ(st, 0);
        RSTRDS(name, direction, froude, n, f, re, im, st);
        ASSERT_EQ(st, 0);
    }
    // N equally spaced frequencies from a to b.
    static std::vector<float> frequencies(float a, float b, std::int32_t n) {
        std::vector<float> f(static_cast<std::size_t>(n));
        QVLINS(b, a, f, n);
        return f;
    }
    // A function record of the current directory.
    static void put_function(const std::string& name, const std::string& type, const std::vector<float>& par,
                             const std::vector<float>& x, const std::vector<float>& y) {
        std::string t = type, text = stores_test::lines3(name);
        t.resize(16, ' ');
        std::array<std::int32_t, 2> scales{1, 1};
        std::vector<float> p = par;
        std::int32_t n = static_cast<std::int32_t>(p.size()), st = 0;
        QVFUNC("PUT", name, t, text, scales, n, p, st);
        ASSERT_EQ(st, 0);
        if (!x.empty()) {
            QVFUNV(name, static_cast<std::int32_t>(x.size()), x, y, st);
            ASSERT_EQ(st, 0);
        }
    }
    // A Pierson-Moskowitz spectrum of directory 1 on the body's 201-point grid.
    static void pm_spectrum(const std::string& name, float hs, float tz) {
        const std::array<float, 201> grid = response::frequency_grid(2);
        std::array<float, 201> s{};
        float h = hs, t = tz, alpha = 0, wp = 0;
        std::int32_t ierr = 0;
        QVWSPC(1, 201, grid, s, h, t, alpha, wp, 0, 0, 0, 0, 9.81f, ierr);
        ASSERT_EQ(ierr, 0);
        go(1);
        put_function(name, "WAV-SPC-PM", {201, hs, tz, wp}, std::vector<float>(grid.begin(), grid.end()),
                     std::vector<float>(s.begin(), s.end()));
        go(2);
    }
    // A cosine-power spreading function of directory 1.
    static void cosine_spreading(const std::string& name, float power) {
        go(1);
        put_function(name, "WAV-SPR-COS", {power}, {}, {});
        go(2);
    }
    // The function record NAME of the current directory.
    static Function function(const std::string& name) {
        Function f;
        std::string type(16, ' '), text(3 * 72, ' ');
        std::array<std::int32_t, 2> scales{};
        std::vector<float> par(10);
        std::int32_t n = 10, st = 0;
        QVFUNC("GET", name, type, text, scales, n, par, st);
        EXPECT_EQ(st, 0) << name;
        f.type = type;
        f.text = text.substr(0, 72);
        f.x_label = text.substr(72, 72);
        f.y_label = text.substr(144, 72);
        par.resize(static_cast<std::size_t>(std::max(n, 0)));
        f.parameters = par;
        std::vector<float> x(201), y(201);
        std::int32_t m = 0;
        QVFUNF(name, m, x, y, st);
        x.resize(static_cast<std::size_t>(std::max(m, 0)));
        y.resize(x.size());
        f.x = x;
        f.y = y;
        return f;
    }
    static std::string trimmed(std::string s) {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // The trapezoid integral of y(w) w^k over the points.
    static double moment(const std::vector<float>& w, const std::vector<float>& y, int k) {
        double m = 0.0;
        for (std::size_t i = 0; i + 1 < w.size(); ++i)
            m += 0.5 * (double(w[i + 1]) - w[i]) * (y[i] * std::pow(double(w[i]), k) + y[i + 1] * std::pow(double(w[i + 1]), k));
        return m;
    }
};

}  // namespace statistics_test
