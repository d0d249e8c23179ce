// response/commands/tests/delete_command_test.cpp
//
// RSDELF and PCDELF: each object type deleted with its data records and nothing
// else, a missing name and an illegal type; the spectra deleted from the top of
// their numbering only, each kind with its own counter (response spectra 1 to 5 and
// cross spectra 1 to 3 in one data set); the object codes searched in their order
// ("LTR+RVa" before "RVa"); the fill after the last deletion; specific points and
// wave spectra deleted in the COMMON area from a body's data set; the refusals that
// change nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "response/commands/delete_command.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/stores/named_deletion.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/transfer_functions.hpp"
#include "toolkit/buffers/data_buffer.hpp"

namespace {

using commands_test::CommandsTest;

class DeleteCommand : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        response::reset_delete_command();
    }
    static std::int32_t call(std::string_view action) {
        std::int32_t st = -9;
        PCDELF(action, st);
        return st;
    }
    static std::int32_t rsdelf(std::string_view type, std::string_view name) {
        std::int32_t st = -9;
        RSDELF(type, name, st);
        return st;
    }
    static std::int32_t counter(std::string_view key) {
        std::array<std::int32_t, 1> v{};
        std::int32_t n = 1, more = 0;
        HXGEIA(key, 1, 2, n, v, more);
        return v[0];
    }
    // The name of a numbered object: the prefix and the number in five places.
    static std::string numbered_name(const std::string& prefix, std::int32_t n) {
        return prefix + std::string(5 - std::to_string(n).size(), ' ') + std::to_string(n);
    }
    static void numbered(const std::string& prefix, std::int32_t n, const std::string& type) {
        put_function(numbered_name(prefix, n), type, {1.0f}, {0.5f, 1.0f}, {0.1f, 0.2f});
    }
    static bool has(std::string_view field, std::string_view name) { return QVRCEX(field, " ", name) != 0; }
    // True when the numbered function of the data set exists.
    static bool spectrum(const std::string& prefix, std::int32_t n) {
        return has("FUN.NAM", numbered_name(prefix, n));
    }
    static void long_term(const std::string& name, const std::string& type, std::int32_t entries) {
        std::string t = type, text = stores_test::lines3("long term " + name);
        t.resize(16, ' ');
        std::int32_t st = 0;
        RSLTCA("PUT", name, t, text, st);
        ASSERT_EQ(st, 0);
        const std::vector<float> q{0.001f}, x{2.0f}, par{1, 2};
        for (std::int32_t k = 0; k < entries; ++k) {
            std::int32_t np = 1, npar = 2;
            RSLTDS(name, 10.0f * float(k), 0.0f, np, q, x, npar, par, st);
            ASSERT_EQ(st, 0);
        }
    }
    static void workability(const std::string& name) {
        std::string text(72, ' ');
        std::vector<float> dirs{0.0f, 90.0f}, occ{10.0f, 20.0f};
        std::vector<std::string> scatters{"ZRV-NA  ", "ZRV-WW  "};
        std::int32_t n = 2, st = 0;
        RSWACA("PUT", name, text, n, dirs, scatters, occ, st);
        ASSERT_EQ(st, 0);
        const std::vector<float> values{0.9f, 0.8f};
        for (const char* v : {"HEAVE", "PITCH"}) {
            RSWADS(name, v, 1.5f, 2, values, st);
            ASSERT_EQ(st, 0);
        }
    }
    static void fatigue(const std::string& name) {
        std::string text(72, ' '), snc = "ZRVC-I          ";
        std::vector<float> tdm{0.5f};
        std::int32_t n = 1, st = 0;
        RSFACA("PUT", name, text, snc, n, tdm, st);
        ASSERT_EQ(st, 0);
        const std::vector<float> v{1.0f};
        RSFADS(name, 90.0f, 0.0f, "ZRV-NA", 0.5f, 0.01f, 1, v, v, v, v, st);
        ASSERT_EQ(st, 0);
    }
};

// Every type deletes its control record and its data records, and leaves the other
// objects of the data set alone.
TEST_F(DeleteCommand, EachTypeDeletesItsRecordAndItsDataRecords) {
    const std::vector<float> f = {0.5f, 1.0f};
    for (const float dir : {0.0f, 90.0f, 180.0f}) variable("HEAVE", "RIGID-MOTION", dir, 0.0f, f, {1, 1}, {0, 0});
    variable("PITCH", "RIGID-MOTION", 0.0f, 0.0f, f, {1, 1}, {0, 0});
    variable("COMB", "RES-VAR-GENERAL", 0.0f, 0.0f, f, {1, 1}, {0, 0});
    // 45 entries: more than two blocks of twenty addresses.
    long_term("LTR1", "RESPONSE", 45);
    long_term("LTR2", "RESPONSE", 1);
    workability("WOR1");
    fatigue("FAT1");
    put_function("JS1", "WAV-SPC-JONSWAP", {1.0f}, {0.5f}, {0.1f});
    ASSERT_EQ(records_of("TRD"), 5);
    ASSERT_EQ(records_of("LTD"), 46);

    struct Case {
        const char* type;
        const char* name;
        const char* field;
        const char* data;
        std::int32_t data_left;
    };
    const Case cases[] = {
        {"RES-VAR", "HEAVE", "TRC.NAM", "TRD", 2},
        {"RES-VAR-GENERAL", "COMB", "TRC.NAM", "TRD", 1},
        {"RESPONSE", "LTR1", "LTC.NAM", "LTD", 1},
        {"WORK-ANALY", "WOR1", "WAC.NAM", "WAD", 0},
        {"FAT-CALC", "FAT1", "FAC.NAM", "FAD", 0},
        {"WAV-SPC-JONSWAP", "JS1", "FUN.NAM", "FUN", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(rsdelf(c.type, c.name), 0);
        EXPECT_FALSE(has(c.field, c.name));
        EXPECT_EQ(records_of(c.data), c.data_left);
    }
    EXPECT_TRUE(has("TRC.NAM", "PITCH"));
    EXPECT_TRUE(has("LTC.NAM", "LTR2"));
    // The deleted variable is gone for the store too.
    std::string type(16, ' '), text(216, ' ');
    std::int32_t cpx = 0, st = 0;
    float depth = 0;
    RSTRCA("GET", "HEAVE", type, text, cpx, depth, st);
    EXPECT_EQ(st, -1);

    // A name the table lacks: 1, silently; an illegal type: -1 with its message.
    shown_.clear();
    EXPECT_EQ(rsdelf("RES-VAR", "NOSUCH"), 1);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(rsdelf("MATRIX", "PITCH"), -1);
    EXPECT_TRUE(shown_line("RSDELF called with illegal type: MATRIX"));
    EXPECT_TRUE(has("TRC.NAM", "PITCH"));
}

// Response spectra 1 to 5, cross spectra 1 to 3 and short-term responses 1 and 2 in
// one data set, each kind deleted by number from the top.
TEST_F(DeleteCommand, SpectraGoFromTheTopOfTheirOwnNumbering) {
    for (std::int32_t n = 1; n <= 5; ++n) numbered("IRS", n, "RES-SPC-AUTO");
    for (std::int32_t n = 1; n <= 3; ++n) numbered("IRC", n, "RES-SPC-CROSS");
    for (std::int32_t n = 1; n <= 2; ++n) numbered("ISR", n, "SHO-TRM-RESP");
    set_integer("MAX_RE_SPEC", 2, 5);
    set_integer("MAX_CO_SPEC", 2, 3);
    set_integer("MAX_ST_RESP", 2, 2);

    // The fill lists the numbers.
    clear("Numb");
    ASSERT_EQ(call("Del+RSp+Fil"), 0);
    std::array<std::int32_t, 10> listed{};
    std::int32_t n = 0, st = 0;
    XSGIVC("Numb", listed, 10, n, st);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(listed[0], 1);
    EXPECT_EQ(listed[4], 5);

    // Not up to the highest, or not in steps of one: refused, nothing deleted.
    for (const std::vector<std::int32_t>& chosen : {std::vector<std::int32_t>{3, 5}, {4}, {5, 4}, {4, 5, 6}}) {
        shown_.clear();
        XSPTVL("Numb", st);
        std::int32_t out = 0;
        XSPIVC("Numb", chosen, static_cast<std::int32_t>(chosen.size()), out, st);
        EXPECT_EQ(call("Del+RSp+Acc"), 1);
        EXPECT_TRUE(shown_line("Cannot perform this delete operation."));
        EXPECT_TRUE(shown_line("The response spectra to be deleted have to be numbered in"));
    }
    for (std::int32_t k = 1; k <= 5; ++k) EXPECT_TRUE(spectrum("IRS", k));
    EXPECT_EQ(counter("MAX_RE_SPEC"), 5);

    // Cross spectra 2 and 3: their own counter goes down, the response counter stays.
    const std::vector<std::int32_t> cross = {2, 3};
    std::int32_t out = 0;
    XSPIVC("Numb", cross, 2, out, st);
    shown_.clear();
    EXPECT_EQ(call("Del+RCS+Acc"), 0);
    EXPECT_TRUE(shown_line("Deleted Response Co Spectrum:"));
    EXPECT_FALSE(spectrum("IRC", 2));
    EXPECT_FALSE(spectrum("IRC", 3));
    EXPECT_TRUE(spectrum("IRC", 1));
    EXPECT_EQ(counter("MAX_CO_SPEC"), 1);
    EXPECT_EQ(counter("MAX_RE_SPEC"), 5);

    const std::vector<std::int32_t> top = {4, 5};
    XSPIVC("Numb", top, 2, out, st);
    EXPECT_EQ(call("Del+RSp+Acc"), 0);
    EXPECT_FALSE(spectrum("IRS", 4));
    EXPECT_FALSE(spectrum("IRS", 5));
    EXPECT_TRUE(spectrum("IRS", 3));
    EXPECT_EQ(counter("MAX_RE_SPEC"), 3);

    // A short-term response leaves every counter as it was.
    const std::vector<std::int32_t> first = {1};
    XSPIVC("Numb", first, 1, out, st);
    EXPECT_EQ(call("Del+STR+Acc"), 0);
    EXPECT_FALSE(spectrum("ISR", 1));
    EXPECT_EQ(counter("MAX_ST_RESP"), 2);
    EXPECT_EQ(counter("MAX_RE_SPEC"), 3);
}

// A dialog that offers spectra by name: the numbering check takes the numbers behind
// the names.
TEST_F(DeleteCommand, SpectraChosenByNameAreCheckedByTheirNumbers) {
    for (std::int32_t n = 1; n <= 3; ++n) numbered("IRS", n, "RES-SPC-AUTO");
    set_integer("MAX_RE_SPEC", 2, 3);
    clear("Name");
    ASSERT_EQ(call("Del+RSp+Fil"), 0);
    EXPECT_EQ(get_texts("Name"), (std::vector<std::string>{"IRS    1", "IRS    2", "IRS    3"}));
    texts("Name", {"IRS    2"});
    EXPECT_EQ(call("Del+RSp+Acc"), 1);
    EXPECT_TRUE(spectrum("IRS", 2));
    texts("Name", {"IRS    2", "IRS    3"});
    EXPECT_EQ(call("Del+RSp+Acc"), 0);
    EXPECT_FALSE(spectrum("IRS", 2));
    EXPECT_EQ(counter("MAX_RE_SPEC"), 1);
}

TEST_F(DeleteCommand, ObjectCodesAreFoundInTheirOrder) {
    const std::vector<float> f = {0.5f};
    variable("HEAVE", "RES-VAR-GENERAL", 0.0f, 0.0f, f, {1}, {0});
    long_term("HEAVE", "RESPONSE", 1);
    long_term("POINT1", "SLAMMING", 1);
    // "LTR+RVa" deletes the long-term response, not the variable of that name.
    texts("Name", {"HEAVE"});
    EXPECT_EQ(call("Del+LTR+RVa+Acc"), 0);
    EXPECT_FALSE(has("LTC.NAM", "HEAVE"));
    EXPECT_TRUE(has("TRC.NAM", "HEAVE"));
    // The slamming list holds slamming results only.
    clear("Name");
    ASSERT_EQ(call("Del+LTR+Sla+Fil"), 0);
    EXPECT_EQ(get_texts("Name"), (std::vector<std::string>{"POINT1"}));
    texts("Name", {"HEAVE"});
    EXPECT_EQ(call("Del+RVa+Acc"), 0);
    EXPECT_FALSE(has("TRC.NAM", "HEAVE"));
    // No code at all: not implemented, answered 0.
    shown_.clear();
    EXPECT_EQ(call("Del+Xyz+Acc"), 0);
    EXPECT_TRUE(shown_line("The delete action: Del+Xyz+Acc is not implemented."));
    // An illegal firing point of a known kind.
    EXPECT_EQ(call("Del+Wor+Xyz"), 1);
    EXPECT_TRUE(shown_line("Callback to S/R PCDELF is illegal. Action code:"));
}

TEST_F(DeleteCommand, FillAfterTheLastDeletionAndTheRefusals) {
    workability("WOR1");
    clear("Name");
    ASSERT_EQ(call("Del+Wor+Fil"), 0);
    EXPECT_EQ(get_texts("Name"), (std::vector<std::string>{"WOR1"}));
    // Nothing selected: refused with a new try; nothing deleted.
    clear("Name");
    shown_.clear();
    EXPECT_EQ(call("Del+Wor+Acc"), 1);
    EXPECT_TRUE(shown_line("No Workability Analysis has been selected"));
    EXPECT_EQ(UxNewTryGet(), 1);
    EXPECT_TRUE(has("WAC.NAM", "WOR1"));
    // A name that is not there is reported and the others go on.
    workability("WOR2");
    texts("Name", {"NOSUCH", "WOR1", "WOR2"});
    shown_.clear();
    EXPECT_EQ(call("Del+Wor+Acc"), 0);
    EXPECT_TRUE(shown_line("Cannot delete Workability Analysis: NOSUCH"));
    EXPECT_TRUE(shown_line("Deleted Workability Analysis: WOR1"));
    EXPECT_EQ(records_of("WAD"), 0);
    // The first fill after the last deletion closes quietly; the next one refuses.
    shown_.clear();
    EXPECT_EQ(call("Del+Wor+Fil"), 0);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(call("Del+Wor+Fil"), 1);
    EXPECT_TRUE(shown_line("No Workability Analysis exist, thus none can be deleted."));
    // The update empties the selection.
    texts("Name", {"X"});
    EXPECT_EQ(call("Del+Wor+Upd"), 0);
    EXPECT_TRUE(get_texts("Name").empty());
    // Numbers for a named kind: a programming error, answered 1.
    BfBufClear();
    integer("Numb", 1);
    shown_.clear();
    EXPECT_EQ(call("Del+LTF+Acc"), 1);
    EXPECT_TRUE(shown_line("PROGRAMMING ERROR: PCDELF does not know which"));
}

// Specific points and wave spectra are deleted in the COMMON area whichever data set
// is current, and the data set is current again afterwards.
TEST_F(DeleteCommand, PointsAndWaveSpectraGoFromTheCommonArea) {
    go(1);
    const std::array<float, 3> at = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(response::store_point("SPP", "BOW", "Bow", at));
    ASSERT_TRUE(response::store_point("SPP", "STERN", "Stern", at));
    go(2);
    pm_spectrum("PM1", 2.0f, 8.0f);
    cosine_spreading("COS2", 2.0f);
    clear("Name");
    ASSERT_EQ(call("Del+WSP+Fil"), 0);
    EXPECT_EQ(get_texts("Name"), (std::vector<std::string>{"PM1"}));
    texts("Name", {"BOW"});
    EXPECT_EQ(call("Del+SPP+Acc"), 0);
    EXPECT_EQ(current(), 2);
    texts("Name", {"PM1"});
    EXPECT_EQ(call("Del+WSP+Acc"), 0);
    go(1);
    EXPECT_FALSE(has("SPP.NAM", "BOW"));
    EXPECT_TRUE(has("SPP.NAM", "STERN"));
    EXPECT_FALSE(has("FUN.NAM", "PM1"));
    EXPECT_TRUE(has("FUN.NAM", "COS2"));
}

}  // namespace
