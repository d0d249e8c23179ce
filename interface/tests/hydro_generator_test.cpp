// interface/tests/hydro_generator_test.cpp
//
// The options that the hydrodynamic generator refuses, and that no file is written
// for them; the pointer declaration of a group ahead of its first record.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>
#include <sstream>
#include <string>

#include "interface/hydro_generator.hpp"

namespace {

using interface::HydroOptions;

TEST(HydroGenerator, RefusesOptionsThatCannotMakeAFileAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(HydroOptions&)> change;
    };
    const Case cases[] = {
        {"at least one heading", [](HydroOptions& o) { o.headings.clear(); }},
        {"at least one heading", [](HydroOptions& o) { o.frequencies.clear(); }},
        {"at least one body", [](HydroOptions& o) { o.bodies.clear(); }},
        {"at least one condition", [](HydroOptions& o) { o.bodies.front().speeds.clear(); }},
        {"begin at 1", [](HydroOptions& o) { o.bodies.front().number = 0; }},
        // Two bodies of one number would give their records the same keys.
        {"two bodies have the number 1", [](HydroOptions& o) { o.bodies.push_back(o.bodies.front()); }},
        {"not there", [](HydroOptions& o) { o.direction_pairs = {{1, 4}}; o.frequency_pairs = {{0.2, 0.4}}; }},
        {"frequency pairs", [](HydroOptions& o) { o.direction_pairs = {{1, 2}}; }},
    };
    const auto file = std::filesystem::temp_directory_path() / "hydro_generator_refused.BXF";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HydroOptions o;
        c.change(o);
        EXPECT_NE(interface::check_hydro_options(o).find(c.what), std::string::npos)
            << interface::check_hydro_options(o);
        std::filesystem::remove(file);
        EXPECT_EQ(interface::write_hydro_bxf(o, file.string()), -1);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(interface::check_hydro_options(HydroOptions{}), "");
}

// A declaration far ahead of its group's records is what a copy of the file through
// the toolkit trips over: each one stands right before the group's first record.
TEST(HydroGenerator, DeclaresEachGroupRightBeforeItsFirstRecord) {
    HydroOptions o;
    o.bodies.front().drift = true;
    o.bodies.front().sections = 2;
    o.bodies.front().matrices = true;
    o.field_points = {{0, 0, -1}};
    o.direction_pairs = {{1, 2}};
    o.frequency_pairs = {{0.2, 0.4}};
    o.scatters = {{"S1", "", 0, false, {{1, 4, 0.5f}, {2, 5, 0.5f}}, 3, 0}};
    std::istringstream text(interface::hydro_bxf_text(o));
    std::vector<std::string> cards;  // the first line of each card
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && line[0] != ' ') cards.push_back(line);
    std::map<std::string, std::size_t> declared;
    std::size_t records_checked = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string name = cards[i].substr(0, 8);
        if (name.starts_with("IDENT") || name.starts_with("DATE") || name.starts_with("TEXT") || name.starts_with("IEND"))
            continue;
        const double first = std::stod(cards[i].substr(8, 16));
        if (first < 0) {
            EXPECT_FALSE(declared.contains(name)) << name << " declared twice";
            declared[name] = i;
            continue;
        }
        ASSERT_TRUE(declared.contains(name)) << name << " has no declaration";
        if (i > 0 && cards[i - 1].substr(0, 8) != name) {
            // The first record of a run of cards of another name: its declaration is
            // the card before, unless an earlier run of the group came first.
            if (declared[name] + 1 != i) {
                bool earlier = false;
                for (std::size_t k = declared[name] + 1; k < i; ++k) earlier |= cards[k].substr(0, 8) == name;
                EXPECT_TRUE(earlier) << name << " declared at card " << declared[name] << ", first record at " << i;
            }
        }
        ++records_checked;
    }
    EXPECT_GE(declared.size(), 15u);
    EXPECT_GT(records_checked, 100u);
}

}  // namespace
