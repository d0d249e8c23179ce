// services/tests/versions_test.cpp
//
// The version routines, the registry slots and the start-up information.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/system.hpp"
#include "services/utility/utility_module.hpp"
#include "services/versions/version_registry.hpp"

namespace {

// Checks that version routines, reached through registry slots or by name, fill a record with the
// right texts, and that VERINF passes such a record on as start-up information. Blank-padded
// fields are compared after this helper cuts the trailing blanks; exact widths are checked
// separately where they matter. The start-up tests bind callbacks that record each key and value,
// so both the contents and the order of the output can be tested. Registry slots and bound
// callbacks outlive a test, so a test that changes them has to put them back.
std::string text_of(std::span<const char> text) {
    std::string s(text.data(), text.size());
    // For an all-blank text the search gives npos, and adding 1 wraps it to 0, which yields an
    // empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// DD-MON-YYYY with digits and an upper-case month name.
bool is_day_month_year(const std::string& text) {
    const std::string months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    auto digits = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n; ++i) {
            // The cast is needed because isdigit is undefined for negative character values.
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        }
        return true;
    };
    // The length is checked first, so the fixed positions used below exist.
    if (text.size() != 11 || text[2] != '-' || text[6] != '-') return false;
    const auto p = months.find(text.substr(3, 3));
    // The month must start at a multiple of 3: "ANF" does occur in the joined names, but at 1, and
    // is refused. The npos test is needed as well, because the largest unsigned value is itself
    // divisible by 3.
    return digits(0, 2) && digits(7, 4) && p != std::string::npos && p % 3 == 0;
}

// One expected record; an empty subtitle means that the module leaves that field blank.
struct Expected {
    int slot;
    const char* name;
    const char* subtitle;
    const char* version;
};

// Lists the slots that must be filled. The test below also requires every slot not listed here to
// be empty, so building a further module into the registry calls for a row in this table.
constexpr Expected kBuilt[] = {
    {0, "TARVIK", "Postprocessor for stochastic fatigue", "4.0-03"},
    {1, "WENLOXB", "BREXO User Interface Environment", "3.3-15"},
    {2, "KOLTRA", "", "2.3-10"},
    {4, "VEBLAND", "General Finite Element Library", "8.4-02"},
    {7, "KELPAX", "BREXO Extended Print Module", "5.5-05"},
    {8, "KELPAS", "BREXO low-level print module", "5.3-04"},
    {9, "TALVUN", "Message and simple error handling", "6.1-07"},
    {10, "KOVRIN", "BREXO data definitions", "5.5-04"},
    {13, "RASKIT", "", "2.1-04"},
    {14, "NUBRAK", "Utility module", "8.2-02"},
    {16, "WORMEL", "Text handling routines", "2.5-02"},
    {18, "HOPLIT", "", "1.3-04"},
};

TEST(VersionRegistry, BuiltModulesAnswerTheirRecords) {
    const auto registry = versions::version_registry();
    std::vector<bool> built(versions::kVersionSlots, false);
    for (const auto& e : kBuilt) {
        SCOPED_TRACE(e.name);
        built[static_cast<std::size_t>(e.slot)] = true;
        // The table's slot number is used directly as the index, and the name must carry the same
        // number.
        const auto& slot = registry[static_cast<std::size_t>(e.slot)];
        EXPECT_EQ(slot.name, "VERSION_" + std::to_string(e.slot));
        // Stops before a missing routine could be called further down.
        ASSERT_NE(slot.routine, nullptr);
        // Looking up by name must lead to the same routine as the slot itself.
        EXPECT_EQ(versions::find_version_routine(slot.name), slot.routine);
        VersionRecord record;
        versions::fill_version_record(slot.routine, record);
        EXPECT_EQ(text_of(record.module_name), e.name);
        EXPECT_EQ(text_of(record.subtitle), e.subtitle);
        EXPECT_EQ(text_of(record.version), e.version);
        EXPECT_EQ(text_of(record.impl_update), "");
        EXPECT_EQ(text_of(record.further_text), "");
        // The date depends on when the module was built, so only its form is checked: 11
        // characters of date and 9 blanks make up the field of 20.
        const std::string date(record.version_date.data(), record.version_date.size());
        EXPECT_TRUE(is_day_month_year(date.substr(0, 11))) << date;
        EXPECT_EQ(date.substr(11), std::string(9, ' '));
    }
    // The modules of later subsystems keep their slots empty until installed.
    for (int slot = 0; slot < versions::kVersionSlots; ++slot) {
        if (!built[static_cast<std::size_t>(slot)]) {
            EXPECT_EQ(registry[static_cast<std::size_t>(slot)].routine, nullptr) << slot;
        }
    }
    // Slot numbers end at 18, so 19 finds nothing, and names are matched with their exact case.
    EXPECT_EQ(versions::find_version_routine("VERSION_19"), nullptr);
    EXPECT_EQ(versions::find_version_routine("version_0"), nullptr);
}

// Calls a version routine with fields shorter than its texts. Each field must receive the leading
// part only, for example TALV from TALVUN in four characters.
TEST(VersionRegistry, ShortTextsAreCut) {
    std::array<char, 4> name{};
    std::array<char, 5> subtitle{};
    std::array<char, 3> version{};
    // Prefilled with x to show that a field without text is blanked and not skipped.
    std::array<char, 1> update{'x'};
    std::array<char, 1> further{'x'};
    std::array<char, 6> date{};
    VERSION_9(name, subtitle, version, update, further, date);
    EXPECT_EQ(std::string(name.data(), 4), "TALV");
    EXPECT_EQ(std::string(subtitle.data(), 5), "Messa");
    EXPECT_EQ(std::string(version.data(), 3), "6.1");
    EXPECT_EQ(update[0], ' ');
    EXPECT_EQ(further[0], ' ');
    // Six characters hold the day, a hyphen and the start of the month, so the digit and the
    // hyphen can be checked without knowing the build date.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[0])));
    EXPECT_EQ(date[2], '-');
}

TEST(VersionRegistry, BuildDateBecomesDayMonthYear) {
    struct Case {
        const char* compiler;
        const char* expected;
    };
    // The input has the form of the __DATE__ macro, which pads a one-digit day with a blank. That
    // blank must become a zero: "Jan  5 2026" gives 05-JAN-2026.
    const Case cases[] = {{"Oct 31 2018", "31-OCT-2018"}, {"Jan  5 2026", "05-JAN-2026"},
                          {"Dec 31 1999", "31-DEC-1999"}};
    for (const auto& c : cases) {
        std::array<char, 20> date{};
        versions::format_build_date(c.compiler, date);
        EXPECT_EQ(text_of(date), c.expected);
        // The last of the 20 places shows that the field is padded to its end, as the array starts
        // out with NULs.
        EXPECT_EQ(date[19], ' ');
    }
}

TEST(VersionRegistry, LaterModulesInstallTheirSlots) {
    // Behaves like a module's own routine by handing fixed texts to answer_version, which fills
    // the six fields.
    auto fake = [](std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
                   std::span<char> e, std::span<char> f) {
        versions::answer_version("RQ", "", "6.5-09", "Oct 31 2018", a, b, c, d, e, f);
    };
    versions::install_version_routine(17, fake);
    VersionRecord record;
    versions::fill_version_record(versions::find_version_routine("VERSION_17"), record);
    EXPECT_EQ(text_of(record.module_name), "RQ");
    EXPECT_EQ(text_of(record.version_date), "31-OCT-2018");
    // Empties the slot again; the registry is shared, and the test of the built modules expects
    // slot 17 to have no routine.
    versions::install_version_routine(17, nullptr);
    versions::install_version_routine(19, fake);  // no such slot: ignored
    EXPECT_EQ(versions::find_version_routine("VERSION_17"), nullptr);
}

// Binds callbacks that store everything VERINF puts out. The module reset in SetUp also drops any
// identity kept from an earlier test, so the facts a test sets are the ones reported.
class StartupInfo : public ::testing::Test {
protected:
    void SetUp() override {
        services::reset_utility_module();
        versions::StartupInfoPuts puts;
        puts.put_text = [this](std::string_view key, std::string_view text) {
            order_.emplace_back(key);
            texts_[std::string(key)] = std::string(text);
        };
        puts.put_int = [this](std::string_view key, std::int32_t value) {
            order_.emplace_back(key);
            ints_[std::string(key)] = value;
        };
        puts.mark_undefined = [this](std::string_view key) {
            order_.emplace_back(key);
            undefined_.emplace_back(key);
        };
        versions::bind_startup_info_puts(puts);
    }
    void TearDown() override {
        // The callbacks hold a pointer to this fixture, so they must be unbound before it is
        // destroyed.
        versions::bind_startup_info_puts({});
        services::reset_utility_module();
    }

    // Keys from all three callbacks in the order of the calls, which the separate maps could not
    // show.
    std::vector<std::string> order_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::int32_t> ints_;
    // Keys reported as having no value; they get no entry in the other two maps.
    std::vector<std::string> undefined_;
};

TEST_F(StartupInfo, FlagOnePutsOnlyTheIdentification) {
    VERINF(1, &VERSION_0);
    // The undefined item still takes its place in the order, so a blank field does not shorten the
    // list.
    EXPECT_EQ(order_, (std::vector<std::string>{"Module", "Subtitle", "Version ID", "Version Date", "Impl Update"}));
    // Texts are passed at full field width with their padding: 6 letters and 14 blanks for the
    // name, 80 characters for the subtitle.
    EXPECT_EQ(texts_["Module"], "TARVIK" + std::string(14, ' '));
    EXPECT_EQ(texts_["Subtitle"].size(), 80u);
    EXPECT_EQ(text_of(texts_["Subtitle"]), "Postprocessor for stochastic fatigue");
    EXPECT_EQ(text_of(texts_["Version ID"]), "4.0-03");
    EXPECT_EQ(texts_["Version Date"].size(), 20u);
    EXPECT_EQ(undefined_, (std::vector<std::string>{"Impl Update"}));
}

TEST_F(StartupInfo, BlankSubtitleIsMarkedUndefined) {
    VERINF(1, &VERSION_2);
    // This module has neither a subtitle nor an update text, so both keys are marked, in their
    // normal order.
    EXPECT_EQ(undefined_, (std::vector<std::string>{"Subtitle", "Impl Update"}));
    // A blank field is marked instead of being put as text, not in addition.
    EXPECT_EQ(texts_.count("Subtitle"), 0u);
}

TEST_F(StartupInfo, FlagZeroAddsTheComputerIdentity) {
    platform::SystemFacts facts;
    facts.local_time = platform::LocalDateTime{2018, 10, 31, 9, 5, 7, 0};
    facts.user_name = "anna";
    facts.computer_name = "dock7";
    facts.processor_type = "8664";
    facts.os_text = "Linux 6.1 [0]";
    facts.computer_id = 4711;
    // Must be in force before VERINF runs, because the identity is read during that call.
    platform::ScopedSystemFacts fixed(facts);
    VERINF(0, &VERSION_0);
    // Flag 0 gives the same five items as flag 1 and then six about the computer and user.
    EXPECT_EQ(order_, (std::vector<std::string>{"Module", "Subtitle", "Version ID", "Version Date", "Impl Update",
                                                "Access Time", "Computer", "Oper System", "Installation", "CPU Id",
                                                "User Name"}));
    // Date and time are joined by one blank: 11 + 1 + 8 characters.
    EXPECT_EQ(texts_["Access Time"], "31-OCT-2018 09:05:07");
    EXPECT_EQ(text_of(texts_["Computer"]), "8664");
    EXPECT_EQ(texts_["Computer"].size(), 25u);
    EXPECT_EQ(text_of(texts_["Oper System"]), "Linux 6.1 [0]");
    EXPECT_EQ(text_of(texts_["Installation"]), " dock7");
    // A nonzero computer number is passed on as it is, with no fallback to the date.
    EXPECT_EQ(ints_["CPU Id"], 4711);
    EXPECT_EQ(text_of(texts_["User Name"]), "anna");
}

TEST_F(StartupInfo, UnboundPutsAreSkipped) {
    // Replaces the fixture's callbacks with empty ones. Calling an empty std::function would
    // throw, so VERINF has to test each one first.
    versions::bind_startup_info_puts({});
    VERINF(1, &VERSION_0);
    EXPECT_TRUE(order_.empty());
}

}  // namespace
