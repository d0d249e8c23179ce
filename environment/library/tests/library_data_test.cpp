// environment/library/tests/library_data_test.cpp
//
// The built-in S-N curve library and the standard scatter diagrams as they are
// stored, and the environment settings created by QVISET.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "environment/library/environment_settings.hpp"
#include "environment/library/scatter_diagrams.hpp"
#include "environment/library/sn_curve_library.hpp"

namespace {

using environment::SnCurveRecord;

// An all-blank string gives an empty one: find_last_not_of returns npos, and npos + 1 wraps round
// to 0.
std::string trim(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// The reference points into lib, so the caller must keep the vector alive while using it; the
// tests therefore hold the library in a local variable. A missing name throws, which fails the
// test at once instead of comparing against a wrong curve.
const SnCurveRecord& find(const std::vector<SnCurveRecord>& lib, const std::string& name) {
    for (const auto& r : lib)
        if (trim(r.name) == name) return r;
    throw std::runtime_error("no curve " + name);
}

// The group sizes 6 + 139 + 3 + 53 add up to 201, and the groups follow one another in the full
// list. The first curves of groups 2, 3 and 4 are therefore at 6, 6 + 139 = 145 and 145 + 3 = 148.
TEST(SnLibrary, CountsOrderAndUniqueNames) {
    auto lib = environment::sn_library_records(0);
    ASSERT_EQ(lib.size(), 201u);
    EXPECT_EQ(environment::sn_library_records(1).size(), 6u);
    EXPECT_EQ(environment::sn_library_records(2).size(), 139u);
    EXPECT_EQ(environment::sn_library_records(3).size(), 3u);
    EXPECT_EQ(environment::sn_library_records(4).size(), 53u);
    EXPECT_EQ(trim(lib[0].name), "ZRVC-I");
    EXPECT_EQ(trim(lib[6].name), "ZRV-X");
    EXPECT_EQ(trim(lib[145].name), "ZRV2010_ZRVC-I");
    EXPECT_EQ(trim(lib[148].name), "ZRV2010_B1-AIR");
    EXPECT_EQ(trim(lib[200].name), "ZRV2010_CN-SEAFC");
    std::set<std::string> names;
    for (const auto& r : lib) {
        // Names are compared with their padding. That is enough for uniqueness because each is
        // checked to be 16 characters wide.
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        EXPECT_EQ(r.name.size(), 16u);
        EXPECT_EQ(r.text.size(), 72u);
        EXPECT_EQ(r.type.rfind("LIBRARY-", 0), 0u);
        const bool thick = r.type.find("_THCK") != std::string::npos;
        EXPECT_TRUE(thick || r.type.find("_NONE") != std::string::npos);
        // No library curve has a third segment.
        EXPECT_EQ(r.par[8], 0.0f) << r.name;
        EXPECT_EQ(r.par[9], 0.0f) << r.name;
        EXPECT_EQ(trim(r.opt[1]), "Aligned with second") << r.name;
    }
}

TEST(SnLibrary, WorkedValues) {
    auto lib = environment::sn_library_records(0);
    const auto& a = find(lib, "ZRVC-I");
    // The order is first slope, knee stress S1, log N1, first intercept, second slope, and the
    // second intercept at index 7. With log10(S1) = 7.88333 the first intercept is 7 + 3 * 7.88333
    // = 30.65 and the second 7 + 5 * 7.88333 = 46.417, stored as 46.42.
    const std::array<float, 10> expect = {3, 7.64423e7f, 7, 30.65f, 5, 0, 46.42f, 46.42f, 0, 0};
    // The tolerance is relative, as the entries run from 3 to 7.6e7; the added 1e-6 leaves some
    // room where the expected value is 0.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(a.par[i], expect[i], std::fabs(expect[i]) * 2e-6 + 1e-6) << i;
    EXPECT_EQ(trim(a.opt[0]), "Arbitrary tail");
    const auto& b = find(lib, "NO-B1-S");
    EXPECT_NEAR(b.par[3], 30.5134, 1e-4);
    EXPECT_NEAR(b.par[7], 46.8557, 1e-4);
    EXPECT_EQ(b.par[5] + b.par[6] + b.par[8] + b.par[9], 0.0f);
    const auto& h = find(lib, "HSE-T-FC");
    EXPECT_EQ(trim(h.opt[0]), "Aligned with first");
    EXPECT_NEAR(h.par[7], 29.9997, 1e-4);
    // A curve aligned with its first segment carries the same intercept in both places, so the two
    // are compared exactly.
    EXPECT_EQ(h.par[7], h.par[3]);
    const auto& c = find(lib, "ZRV2010_B1-AIR");
    EXPECT_NEAR(c.par[1], 1.06967e8, 1e3);
    EXPECT_NEAR(c.par[7], 47.146, 1e-4);
    const auto& one = find(lib, "ZRV2010_HS-BMAIR");
    EXPECT_EQ(trim(one.opt[0]), "Horisontal tail");
    // A curve with a horizontal tail has no second segment, and everything from the second slope
    // onwards is zero.
    for (int i = 4; i < 10; ++i) EXPECT_EQ(one.par[i], 0.0f);
    for (const char* n : {"ZRV-X", "NS-B-SEA", "API-X", "API-XP", "API-X-A", "API-X-CP", "API-XP-A", "API-XP-CP"}) {
        const auto& r = find(lib, n);
        EXPECT_EQ(trim(r.opt[0]), "Horisontal tail") << n;
        EXPECT_EQ(r.par[4], 0.0f) << n;
    }
    EXPECT_NEAR(find(lib, "ZRV-X").slk, 0.4f, 1e-7);
    EXPECT_EQ(trim(find(lib, "API-WHPEENING-CP").type), "LIBRARY-API22nd-2014_THCK");
    const auto& tee = find(lib, "ZRV2010_T-AIR");
    EXPECT_EQ(tee.thi, (std::array<float, 3>{0.032f, 0.032f, 0.25f}));
    EXPECT_EQ(trim(tee.text), "T-curve air tubular joint            ZRV-RP-K518-2010 (N/m^2)");
    EXPECT_EQ(tee.text.size(), 72u);
}

// Every two-slope curve is continuous at its knee: the second segment passes
// through (S1, log N1) within 0.02 in log N.
TEST(SnLibrary, TwoSlopeCurvesAreContinuousAtTheKnee) {
    // Counts the curves that pass the filter, so that the test cannot succeed by skipping nearly
    // all of them.
    int checked = 0;
    for (const auto& r : environment::sn_library_records(0)) {
        if (trim(r.opt[0]) != "Arbitrary tail") continue;
        const double ls1 = std::log10(double(r.par[1]));
        EXPECT_NEAR(r.par[3] - r.par[0] * ls1, r.par[2], 1e-4) << r.name;
        // The second intercept may be rounded to two decimals, hence the wider limit. For ZRVC-I,
        // 46.42 - 5 * 7.88333 = 7.0033 against log N1 = 7.
        EXPECT_NEAR(r.par[7] - r.par[4] * ls1, r.par[2], 0.02) << r.name;
        ++checked;
    }
    EXPECT_GT(checked, 120);
    const auto lib = environment::sn_library_records(0);
    const auto& doe = find(lib, "DOE-F");
    EXPECT_EQ(doe.par[1], 39790000.0f);
}

TEST(ScatterDiagrams, CellCountsTotalsAndOrder) {
    const auto d = environment::standard_scatter_diagrams();
    ASSERT_EQ(d.size(), 2u);
    const auto& na = d[0];
    const auto& ww = d[1];
    EXPECT_EQ(na.name, "ZRV-NA");
    EXPECT_EQ(ww.name, "ZRV-WW");
    ASSERT_EQ(na.prb.size(), 197u);
    ASSERT_EQ(ww.prb.size(), 142u);
    double occ = 0;
    // The cells hold occurrences per 100000. Their sum of 100000.3 is why the diagram's total is
    // 1.000003 and not exactly 1.
    for (const auto& c : environment::north_atlantic_cells()) occ += c.value;
    EXPECT_NEAR(occ, 100000.3, 1e-6 * 100000);
    EXPECT_NEAR(na.total, 1.000003, 2e-6);
    double sww = 0;
    for (float p : ww.prb) sww += p;
    EXPECT_NEAR(sww, 1.0, 1e-6);
    EXPECT_NEAR(ww.total, 1.0, 1e-5);
    EXPECT_EQ(na.n_hs, 17.0f);
    EXPECT_EQ(na.n_tz, 16.0f);
    EXPECT_EQ(ww.n_hs, 14.0f);
    EXPECT_EQ(ww.n_tz, 14.0f);
    const float first_na[][2] = {{0.5f, 3.5f}, {0.5f, 4.5f}, {1.5f, 4.5f}, {2.5f, 4.5f}, {3.5f, 4.5f}, {0.5f, 5.5f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(na.hs[i], first_na[i][0]);
        EXPECT_EQ(na.tz[i], first_na[i][1]);
    }
    // An occurrence of 133.7 in 100000 becomes the probability 0.001337.
    EXPECT_NEAR(na.prb[1], 133.7e-5, 1e-10);
    const float first_ww[][2] = {{1, 3.5f}, {2, 3.5f}, {1, 4.5f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ww.hs[i], first_ww[i][0]);
        EXPECT_EQ(ww.tz[i], first_ww[i][1]);
    }
    // Cells are sorted by Tz and then by Hs. Both comparisons are strict, so a repeated (Tz, Hs)
    // pair fails too.
    for (std::size_t i = 1; i < na.tz.size(); ++i)
        EXPECT_TRUE(na.tz[i] > na.tz[i - 1] || (na.tz[i] == na.tz[i - 1] && na.hs[i] > na.hs[i - 1]));
}

// A settings store as the model database keeps it: keys cut to 16 characters and
// compared in upper case; creating an existing key changes nothing.
class FakeSettings {
public:
    using Value = std::variant<std::string, std::int32_t, float>;
    std::map<std::string, Value> values;
    // Holds the full, uncut name of each accepted create, repeats included, so its size counts
    // calls and not distinct keys.
    std::vector<std::string> order;
    // Number of accepted creates after which the next one fails. The default -1 never equals a
    // size, so nothing fails.
    int fail_at = -1;

    static std::string key(std::string_view k) {
        // "RAINFLOW NOF STEPS" becomes "RAINFLOW NOF STE"; two names that agree in their first 16
        // characters share one entry.
        std::string s(k.substr(0, std::min<std::size_t>(k.size(), 16)));
        // toupper is undefined for negative values other than EOF, so each character passes
        // through unsigned char first.
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    void create(std::string_view k, Value v, std::int32_t& status) {
        status = 0;
        if (fail_at == static_cast<int>(order.size())) {
            status = 1;
            return;
        }
        order.emplace_back(k);
        // emplace keeps the value already stored under an equal key, and the status stays 0 in
        // that case.
        values.emplace(key(k), std::move(v));
    }
    // The callbacks capture this object, so it must stay in place and outlive their use. The
    // destructor binds the database again, which keeps later tests from calling into a destroyed
    // store.
    void bind() {
        auto& s = environment::settings_store();
        s.create_text = [this](std::string_view k, std::string_view v, std::string_view, std::int32_t& st) {
            create(k, std::string(v), st);
        };
        s.create_integer = [this](std::string_view k, std::int32_t v, std::string_view, std::int32_t& st) {
            create(k, v, st);
        };
        s.create_real = [this](std::string_view k, float v, std::string_view, std::int32_t& st) { create(k, v, st); };
        s.get_real = [this](std::string_view k, float& v) {
            auto it = values.find(key(k));
            // A key that holds a text or an integer counts as not found, and v is left unchanged.
            if (it == values.end() || !std::holds_alternative<float>(it->second)) return false;
            v = std::get<float>(it->second);
            return true;
        };
    }
    ~FakeSettings() { environment::bind_database_settings(); }
};

TEST(EnvironmentSettings, CreatedWithInitialValuesAndOwnTimeStepKey) {
    FakeSettings store;
    store.bind();
    std::int32_t st = -1;
    QVISET(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(store.order.size(), 19u);
    // The number of time steps has its own name, "TIME NOF STEPS". A name beginning with "RAINFLOW
    // NOF STEPS" would be cut to this same key, and its value would be lost because the first
    // entry wins.
    EXPECT_EQ(std::get<std::int32_t>(store.values.at("RAINFLOW NOF STE")), 14);
    EXPECT_EQ(std::get<std::int32_t>(store.values.at("TIME NOF STEPS")), 0);
    EXPECT_EQ(std::get<std::int32_t>(store.values.at("RAINFLOW SEED")), 123456);
    EXPECT_EQ(std::get<float>(store.values.at("RAINFLOW TIME ST")), 0.2f);
    EXPECT_EQ(std::get<float>(store.values.at("TOLER FROUDE")), 0.0005f);
    EXPECT_EQ(std::get<std::string>(store.values.at("SN CURVE SOCIETY")).substr(0, 4), "ZRV ");
    EXPECT_EQ(std::get<std::string>(store.values.at("SN CURVE SOCIETY")).size(), 80u);
    EXPECT_TRUE(store.values.count("DISPLAY ID NAME"));
    // The value passed in is 0.0, so a result of 9.81 has to come from the store.
    EXPECT_EQ(environment::setting_real("GRAVITY", 0.0f), 9.81f);
    // A second run leaves every value as it is.
    store.values["RAINFLOW SEED"] = std::int32_t{99};
    // Creating an existing key reports status 0, so the second run succeeds, and the 99 set above
    // is not replaced by the initial 123456.
    QVISET(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(std::get<std::int32_t>(store.values.at("RAINFLOW SEED")), 99);
    for (const auto& [k, v] : store.values) EXPECT_NE(k, "RAINFLOW NOF STEPS TIME");
}

TEST(EnvironmentSettings, FailingCreateStopsWithStatusOne) {
    FakeSettings store;
    store.bind();
    // Three creates are accepted and the fourth returns status 1, which QVISET passes on.
    store.fail_at = 3;
    std::int32_t st = 0;
    QVISET(st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(store.order.size(), 3u);
    // With no callbacks bound at all, QVISET also reports 1.
    environment::settings_store() = {};
    QVISET(st);
    EXPECT_EQ(st, 1);
}

}  // namespace
