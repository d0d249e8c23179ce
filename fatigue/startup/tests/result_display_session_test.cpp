// fatigue/startup/tests/result_display_session_test.cpp
//
// DISPLAY FATIGUE-CHECK-RESULTS in line-mode sessions on a generated plate, against
// the printed results of the same run: a recorder bound for the session collects
// every element and hot spot the display draws (its colour, and per node the
// coordinates and label texts), and each element of the print is looked up in it:
// its value label stands at the node of the printed check point and reads as the
// printed value in the label format; it is red when the printed usage factor is 1 or
// more, else yellow inside and green outside the range.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "fatigue/displays/display_command.hpp"
#include "fatigue/displays/hotspot_drawing.hpp"
#include "fatigue/displays/result_display.hpp"
#include "plate_session_fixture.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using fatigue_displays::DrawnObject;
using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 3;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    o.level_coordinates = true;  // the stress-point levels, for the hot spots' extrapolation
    return o;
}

// The stresses of the generated plate are scaled so that the usage factors spread
// over both sides of 1: 1.34 at element 5005, 0.68 to 0.78 at the others.
const std::string kRun = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                         "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.022\n"
                         "SELECT ELEMENTS INCLUDE ALL\n"
                         "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
                         "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n"
                         "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 : : :\n";

// One element row of the results print.
struct PrintedRow {
    std::int32_t element = 0;
    float usage = 0.0f, life = 0.0f;
    std::array<float, 3> xyz{};
};

std::vector<PrintedRow> printed_rows(const std::filesystem::path& file) {
    std::vector<PrintedRow> rows;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::vector<std::string> t;
        for (std::string s; w >> s;) t.push_back(s);
        if (t.size() < 8 || t[0].size() != 4 || t[0].find_first_not_of("0123456789") != std::string::npos) continue;
        PrintedRow r;
        r.element = std::stoi(t[0]);
        r.usage = std::stof(t[2]);
        r.life = std::stof(t[t.size() - 5]);
        for (std::size_t k = 0; k < 3; ++k) r.xyz[k] = std::stof(t[t.size() - 3 + k]);
        rows.push_back(r);
    }
    return rows;
}

// The value labels of a drawn object (the texts that read as numbers), by node.
std::map<std::size_t, std::string> value_labels(const DrawnObject& o) {
    std::map<std::size_t, std::string> out;
    for (std::size_t k = 1; k < o.labels.size(); ++k)
        for (const std::string& t : o.labels[k]) {
            const std::string s = t.substr(t.find_first_not_of(' ') == std::string::npos ? 0 : t.find_first_not_of(' '));
            if (s.find('.') != std::string::npos) out[k] = s;
        }
    return out;
}

// The node of the object under the check point at the coordinates (0 when none):
// the stress points lie on the shell's surfaces, half the thickness off its nodes.
std::size_t node_at(const DrawnObject& o, const std::array<float, 3>& xyz) {
    for (std::size_t k = 1; k < o.points.size(); ++k) {
        const float d = std::max(std::fabs(o.points[k][0] - xyz[0]), std::fabs(o.points[k][1] - xyz[1]));
        if (d < 2e-3f && std::fabs(o.points[k][2] - xyz[2]) < 0.011f) return k;
    }
    return 0;
}

// A label agrees with the printed value (4 digits) within the label's last digit.
void expect_label_reads(const std::string& label, float printed) {
    const float v = std::stof(label);
    const std::size_t dot = label.find('.');
    const std::size_t e = label.find('E');
    float step = 0.01f;
    if (e == std::string::npos) step = std::pow(10.0f, -static_cast<float>(label.size() - dot - 1));
    else step = std::pow(10.0f, std::stof(label.substr(e + 1)) - static_cast<float>(e - dot - 1));
    EXPECT_LE(std::fabs(v - printed), 0.5f * step + 5e-4f * std::fabs(printed)) << label << " " << printed;
}

class ResultDisplaySession : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        model_session::write_results_file(folder_, "plate", plate());
    }
    void TearDown() override { fatigue_displays::bind_drawn_object_recorder({}); }
    model_session::Session run(const std::string& commands) {
        drawn_.clear();
        return model_session::run(folder_, "PLATE", "NEW", commands + "FILE EXIT\n", [this] {
            // A program start: the display command remembers no display yet.
            fatigue_displays::reset_display_state();
            fatigue_displays::reset_result_display();
            fatigue_displays::bind_drawn_object_recorder([this](const DrawnObject& o) { drawn_.push_back(o); });
        });
    }
    const DrawnObject* element(std::int32_t number) const {
        const DrawnObject* found = nullptr;
        for (const DrawnObject& o : drawn_)
            if (!o.hotspot && o.element == number) found = &o;
        return found;
    }
    std::filesystem::path folder_;
    std::vector<DrawnObject> drawn_;
};

TEST_F(ResultDisplaySession, UsageFactorsLabelAndColourEachElementAsPrinted) {
    const auto s = run(kRun + "DISPLAY LABEL ON OFF OFF\n"
                              "DISPLAY FATIGUE-CHECK-RESULTS R1 MAX-USAGE-FACTOR ABOVE 0.75 : : :\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const std::vector<PrintedRow> rows = printed_rows(folder_ / "RESULTS.LIS");
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_EQ(drawn_.size(), 6u);
    std::size_t red = 0, yellow = 0, green = 0;
    for (const PrintedRow& r : rows) {
        SCOPED_TRACE(r.element);
        const DrawnObject* o = element(r.element);
        ASSERT_NE(o, nullptr);
        ASSERT_FALSE(o->labels[0].empty());
        EXPECT_EQ(o->labels[0][0], " " + std::to_string(r.element));
        const auto labels = value_labels(*o);
        const std::string colour = r.usage >= 1.0f ? "RED" : r.usage >= 0.75f ? "YELLOW" : "GREEN";
        EXPECT_EQ(o->colour, colour);
        (colour == "RED" ? red : colour == "YELLOW" ? yellow : green) += 1;
        if (r.usage < 0.75f) {
            EXPECT_TRUE(labels.empty());
            continue;
        }
        ASSERT_EQ(labels.size(), 1u);
        std::ostringstream where;
        for (std::size_t k = 1; k < o->points.size(); ++k)
            where << " (" << o->points[k][0] << ' ' << o->points[k][1] << ' ' << o->points[k][2] << ')';
        EXPECT_EQ(labels.begin()->first, node_at(*o, r.xyz))
            << r.xyz[0] << ' ' << r.xyz[1] << ' ' << r.xyz[2] << " nodes" << where.str();
        expect_label_reads(labels.begin()->second, r.usage);
    }
    EXPECT_EQ(red, 1u);
    EXPECT_EQ(yellow, 3u);
    EXPECT_EQ(green, 2u);
    EXPECT_TRUE(has(s.journal, "DISPLAY FATIGUE-CHECK-RESULTS")) << s.journal;
    const std::vector<DrawnObject> first = drawn_;

    // The same display on the model opened again, and from the session's journal on
    // a fresh model.
    const auto reopened = model_session::run(folder_, "PLATE", "OLD",
                                             "DISPLAY LABEL ON OFF OFF\n"
                                             "DISPLAY FATIGUE-CHECK-RESULTS R1 MAX-USAGE-FACTOR ABOVE 0.75 : : :\n"
                                             "FILE EXIT\n",
                                             [this] {
                                                 drawn_.clear();
                                                 fatigue_displays::reset_display_state();
                                                 fatigue_displays::bind_drawn_object_recorder(
                                                     [this](const DrawnObject& o) { drawn_.push_back(o); });
                                             });
    EXPECT_EQ(reopened.exit_status, 0) << reopened.output;
    ASSERT_EQ(drawn_.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(drawn_[i].labels, first[i].labels);
        EXPECT_EQ(drawn_[i].colour, first[i].colour);
    }
    std::string commands;
    std::istringstream in(s.journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%' && line.rfind("FILE EXIT", 0) != 0) commands += line + "\n";
    std::filesystem::remove(folder_ / "PLATE.MOD");
    const auto replay = run(commands);
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    ASSERT_EQ(drawn_.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(drawn_[i].labels, first[i].labels);
        EXPECT_EQ(drawn_[i].colour, first[i].colour);
    }
}

// The parameters of every check point (the run saved its results): the usage factor
// of each node is the higher of its two surfaces' and the printed worst check point's
// stands at its node; the fatigue life is the shortest, red at most the design life.
TEST_F(ResultDisplaySession, CheckPointParametersFromTheSavedResults) {
    const auto s = run(kRun + "DISPLAY FATIGUE-CHECK-RESULTS R1 USAGE-FACTOR BETWEEN : : 0.7 0.8\n"
                              "PLOT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const std::vector<PrintedRow> rows = printed_rows(folder_ / "RESULTS.LIS");
    ASSERT_EQ(rows.size(), 6u);
    // PLOT draws the display again: each element twice, the same both times.
    ASSERT_EQ(drawn_.size(), 12u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(drawn_[i].labels, drawn_[i + 6].labels);
        EXPECT_EQ(drawn_[i].colour, drawn_[i + 6].colour);
    }
    for (const PrintedRow& r : rows) {
        SCOPED_TRACE(r.element);
        const DrawnObject* o = element(r.element);
        ASSERT_NE(o, nullptr);
        const bool inside = r.usage >= 0.7f && r.usage <= 0.8f;
        EXPECT_EQ(o->colour, r.usage >= 1.0f ? "RED" : inside ? "YELLOW" : "GREEN");
        const auto labels = value_labels(*o);
        const std::size_t worst = node_at(*o, r.xyz);
        ASSERT_GT(worst, 0u);
        if (inside) {
            ASSERT_TRUE(labels.count(worst));
            expect_label_reads(labels.at(worst), r.usage);
        } else {
            EXPECT_FALSE(labels.count(worst));
        }
        // Every label lies in the range, and none exceeds the worst check point.
        for (const auto& [node, text] : labels) {
            EXPECT_GE(std::stof(text), 0.695f) << node;
            EXPECT_LE(std::stof(text), std::min(r.usage, 0.8f) * 1.005f) << node;
        }
    }

    const auto life = run(kRun + "DISPLAY FATIGUE-CHECK-RESULTS R1 FATIGUE-LIFE ABOVE 0 : : :\n");
    SCOPED_TRACE(life.output);
    EXPECT_EQ(life.exit_status, 0);
    ASSERT_EQ(drawn_.size(), 6u);
    for (const PrintedRow& r : rows) {
        SCOPED_TRACE(r.element);
        const DrawnObject* o = element(r.element);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->colour, r.usage >= 1.0f ? "RED" : "YELLOW");
        const auto labels = value_labels(*o);
        const std::size_t worst = node_at(*o, r.xyz);
        ASSERT_TRUE(labels.count(worst));
        expect_label_reads(labels.at(worst), r.life);
    }
}

// Of two runs in the usage-factor table, the display of one draws its own elements
// only, with its own values.
TEST_F(ResultDisplaySession, DisplayOfOneRunSkipsTheRecordsOfAnother) {
    const auto s = run(kRun + "SELECT ELEMENTS ONLY GROUP 5002 5003 1\n"
                              "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.018\n"
                              "RUN FATIGUE-CHECK R2 'second run' ELEMENT-FATIGUE-CHECK NO ALL\n"
                              "DISPLAY FATIGUE-CHECK-RESULTS R2 MAX-USAGE-FACTOR ABOVE 0 : : :\n"
                              "DISPLAY FATIGUE-CHECK-RESULTS R1 MAX-USAGE-FACTOR ABOVE 0 : : :\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    ASSERT_EQ(drawn_.size(), 8u);
    EXPECT_EQ(drawn_[0].element, 5002);
    EXPECT_EQ(drawn_[1].element, 5003);
    // The weaker stresses of R2 give smaller values than R1's at the same elements.
    const auto r2 = value_labels(drawn_[0]), r1 = value_labels(*element(5002));
    ASSERT_EQ(r2.size(), 1u);
    ASSERT_EQ(r1.size(), 1u);
    EXPECT_LT(std::stof(r2.begin()->second), std::stof(r1.begin()->second));
}

// Before any run the run list offers nothing: the display is refused, draws nothing
// and is not journalled.
TEST_F(ResultDisplaySession, RefusedDisplaysChangeNothing) {
    const lmtest::BatchInput batch;
    const auto before = run(std::string(model_session::kOpenAndTransfer) +
                            "DISPLAY FATIGUE-CHECK-RESULTS R1 MAX-USAGE-FACTOR ABOVE 0.5 : : :\n");
    EXPECT_TRUE(has(before.output, "There is nothing to select.")) << before.output;
    EXPECT_NE(before.exit_status, 0);
    EXPECT_FALSE(has(before.journal, "DISPLAY FATIGUE-CHECK-RESULTS")) << before.journal;
    EXPECT_TRUE(drawn_.empty());
}

// A hot-spot run draws each hot spot once, its value at H, the element it lies in
// in the anti-background colour; without label switches H carries its value alone.
TEST_F(ResultDisplaySession, HotspotRunDrawsEachHotspotOnce) {
    const std::string hotspots =
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'hot spot' COORDINATES 0.9 0.5 0 5001"
        " COORDINATES 0.65 0.5 0 5001 COORDINATES 0.4 0.5 0 5001 ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n"
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H2' 'hot spot' COORDINATES 1.2 1.5 0 5005"
        " COORDINATES 1.4 1.5 0 5005 COORDINATES 1.8 1.5 0 5005 ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n";
    const auto s = run(std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                       "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.022\n" + hotspots +
                       "RUN FATIGUE-CHECK HR 'hot spots' HOTSPOT-FATIGUE-CHECK YES ALL\n"
                       "DISPLAY LABEL ON OFF OFF\n"
                       "DISPLAY FATIGUE-CHECK-RESULTS HR MAX-USAGE-FACTOR ABOVE 0 : : :\n"
                       "DISPLAY LABEL OFF OFF OFF\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    model_session::Database db(folder_ / "PLATE.MOD");
    db.open(2);
    // Hot spot record -> usage factor at H (the read-out point kind 1 of USE.HTP).
    std::map<std::int32_t, float> usage;
    std::size_t readouts = 0;
    for (std::int32_t r : db.records("USE.HOT")) {
        ++readouts;
        if (db.integer("USE.HTP", r) / 10000 == 1) usage[db.integer("USE.HOT", r)] = db.real("USE.REA", r);
    }
    EXPECT_EQ(readouts, 6u);
    ASSERT_EQ(usage.size(), 2u);
    // DISPLAY LABEL drew the display again without names: only H carries a label,
    // its value.
    ASSERT_EQ(drawn_.size() % 2, 0u);
    const std::vector<DrawnObject> unnamed(drawn_.begin() + static_cast<std::ptrdiff_t>(drawn_.size() / 2),
                                           drawn_.end());
    drawn_.resize(drawn_.size() / 2);
    for (const DrawnObject& o : unnamed) {
        if (!o.hotspot) continue;
        ASSERT_EQ(o.labels.size(), 4u);
        EXPECT_EQ(o.labels[1], std::vector<std::string>{" " + fatigue_displays::value_label(usage.at(o.record))});
        EXPECT_TRUE(o.labels[2].empty());
        EXPECT_TRUE(o.labels[3].empty());
    }
    std::map<std::int32_t, int> seen;
    for (const DrawnObject& o : drawn_) {
        if (!o.hotspot) {
            EXPECT_EQ(o.colour, "ANTI-BACKGROUND");
            continue;
        }
        ++seen[o.record];
        ASSERT_EQ(o.labels.size(), 4u);
        ASSERT_EQ(o.labels[1].size(), 2u);  // the name and the value at H
        EXPECT_EQ(o.labels[1][0].substr(0, 2), " H");
        EXPECT_EQ(o.labels[1][1], " " + fatigue_displays::value_label(usage.at(o.record)));
        EXPECT_EQ(o.labels[2].size(), 1u);  // the names of the elements holding I and J
        EXPECT_EQ(o.labels[3].size(), 1u);
        EXPECT_EQ(o.colour, usage.at(o.record) >= 1.0f ? "RED" : "YELLOW");
    }
    EXPECT_EQ(seen.size(), 2u);
    for (const auto& [rec, n] : seen) EXPECT_EQ(n, 1) << rec;
}

}  // namespace

namespace {

// The hidden-surface presentation records the result display's elements and labels
// and draws them sorted by depth: one hidden display per drawing (the display and its
// PLOT), the same elements with the same colours and labels as the wire frame, and
// a wire frame again after switching back.
TEST_F(ResultDisplaySession, HiddenSurfaceResultDisplayIsBuiltOncePerHiddenDrawing) {
    const std::string display = "DISPLAY FATIGUE-CHECK-RESULTS R1 MAX-USAGE-FACTOR ABOVE 0.75 : : :\n";
    const auto wire = run(kRun + "DISPLAY LABEL ON OFF OFF\n" + display);
    ASSERT_EQ(wire.exit_status, 0) << wire.output;
    const std::vector<DrawnObject> wire_drawn = drawn_;
    ASSERT_EQ(wire_drawn.size(), 6u);
    EXPECT_TRUE(model_session::lines_with(wire.output, "Hidden display created using").empty());
    std::int32_t destination = 0;
    {
        model_session::Database db(folder_ / "PLATE.MOD");
        destination = db.setting("DISP DESTINA");
    }
    EXPECT_NE(destination, 2);

    const auto s = run(kRun + "SET PLOT OFF './' 'RESHID' POSTSCRIPT A4\n"
                              "DISPLAY LABEL ON OFF OFF\n"
                              "DISPLAY PRESENTATION HIDDEN-SURFACE 1.0\n" +
                       display + "PLOT\nDISPLAY PRESENTATION WIREFRAME 1.0\n" + display);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_FALSE(has(s.output, "not available"));
    const std::vector<std::string> built = model_session::lines_with(s.output, "Hidden display created using");
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0], built[1]);
    EXPECT_NE(built[0].find("polygons"), std::string::npos);
    // Line mode has no pick input: nothing is said of picking.
    EXPECT_FALSE(has(s.output, "picking")) << s.output;
    // The display, its PLOT, the redisplay in wire frame and the wire-frame display.
    ASSERT_EQ(drawn_.size(), 24u);
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn_[i].element, wire_drawn[i % 6].element);
        EXPECT_EQ(drawn_[i].colour, wire_drawn[i % 6].colour);
        EXPECT_EQ(drawn_[i].labels, wire_drawn[i % 6].labels);
    }
    const std::vector<std::string> plot = model_session::masked_lines(folder_ / "RESHID.PS");
    EXPECT_NE(std::find(plot.begin(), plot.end(), "%%Trailer"), plot.end());
    // The plot leaves the display destination as the display had it.
    model_session::Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(db.setting("DISP DESTINA"), destination);
}

}  // namespace

namespace {

// With all three label switches on, each element carries its number and material
// name at its centre, its node numbers at its nodes, and the value at the node of
// its check point (the plate's check points lie at nodes, so the centre shows no
// value).
TEST_F(ResultDisplaySession, AllThreeLabelSwitchesLabelEveryElement) {
    const auto s = run(kRun + "DISPLAY LABEL ON ON ON\n"
                              "DISPLAY FATIGUE-CHECK-RESULTS R1 MAX-USAGE-FACTOR ABOVE 0 : : :\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    ASSERT_EQ(drawn_.size(), 6u);
    for (const DrawnObject& o : drawn_) {
        SCOPED_TRACE(o.element);
        ASSERT_EQ(o.labels.size(), 5u);
        ASSERT_EQ(o.labels[0].size(), 2u);
        EXPECT_EQ(services::trim_white(o.labels[0][0]), std::to_string(o.element));
        // The generated plate's members name no material: the material label is blank.
        EXPECT_TRUE(services::trim_white(o.labels[0][1]).empty());
        std::size_t values = 0;
        for (std::size_t k = 1; k < o.labels.size(); ++k) {
            ASSERT_FALSE(o.labels[k].empty()) << k;
            EXPECT_EQ(o.labels[k][0].find_first_not_of("0123456789"), std::string::npos) << o.labels[k][0];
            values += o.labels[k].size() - 1;
        }
        EXPECT_EQ(values, 1u);
        EXPECT_EQ(value_labels(o).size(), 1u);
    }
}

}  // namespace
