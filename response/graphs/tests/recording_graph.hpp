// response/graphs/tests/recording_graph.hpp
//
// A recording fake of the drawing library's graph interface for the tests of the
// response-statistics graphs: while it lives it stands behind every graph routine
// and keeps what they hand over (data sets, curves with their labels and types, axis
// titles, title lines, legend title, axis limits, plot texts, viewports, contour
// levels, draws) and the call stream in order. Like the graph store it takes at
// most 100 data sets and 50 curves; a test can make the drawing fail.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "response/graphs/graph_frame.hpp"

namespace response_graphs_test {

// A curve is filled in two stages: make_curve sets the label and values, and the type stays empty
// until add_curve copies the record into the graph. The values are copies of the data sets; a list
// is empty when its set number does not exist.
struct RecordedCurve {
    std::string label;
    std::string type;
    std::vector<float> x, y, z;
};

// Data takes three steps through the fake: add_data_set hands out set numbers, make_curve joins
// sets into a record, and add_curve puts a record into the graph. Set and record numbers count
// from 1. The writing calls log a line in calls before they act, so tests can check the final
// state or the order; the readers title_line and axis_limits log nothing.
class RecordingGraph final : public response_graphs::GraphInterface {
public:
    // The interface bound before is remembered here and bound again by the destructor. Fakes must
    // therefore be destroyed in reverse order of their making, or the binding would return to an
    // object that is gone.
    RecordingGraph() { previous_ = response_graphs::bind_graph_interface(this); }
    ~RecordingGraph() override { response_graphs::bind_graph_interface(previous_); }
    // A copy would carry the same previous_ and, on its destruction, unbind the original while
    // that is still in use.
    RecordingGraph(const RecordingGraph&) = delete;
    RecordingGraph& operator=(const RecordingGraph&) = delete;

    // Recorded state.
    std::vector<std::vector<float>> data_sets;
    std::vector<RecordedCurve> records;  // graph records made (index = record - 1)
    std::vector<RecordedCurve> curves;   // curves added to the graph, in order
    std::map<std::string, std::string> axis_titles;
    std::map<std::int32_t, std::string> title_lines;
    std::string legend_title;
    // Also an input: a test can fill it beforehand to play limits fixed by the user, as
    // axis_limits reads from here.
    std::map<std::string, response_graphs::AxisLimits> limits;
    std::vector<std::string> plot_texts;
    std::vector<std::pair<std::string, std::array<float, 4>>> viewports;
    std::vector<std::array<float, 3>> contour_levels;
    std::string adjust;
    std::int32_t draws = 0;
    std::vector<std::string> calls;
    // Behaviour.
    std::size_t most_data_sets = 100;
    // Both limits are read at each call, so a test can lower them at any moment before the curves
    // are added.
    std::size_t most_curves = 50;
    std::int32_t draw_status = 0;
    std::function<void()> on_draw;  // runs at every draw (to look at the program's state then)

    // The 100th set gets the number 100 and the 101st returns 1 with the identifier left as it
    // was. The attempt is logged before the check, so refused sets appear in calls too.
    std::int32_t add_data_set(std::span<const float> values, std::int32_t& identifier) override {
        calls.push_back("data set " + std::to_string(values.size()));
        if (data_sets.size() >= most_data_sets) return 1;
        data_sets.emplace_back(values.begin(), values.end());
        identifier = static_cast<std::int32_t>(data_sets.size());
        return 0;
    }
    // Making a record does not fail here: an unknown set number gives an empty list, and there is
    // no limit on records. Whether the graph is full is judged in add_curve.
    std::int32_t make_curve(std::int32_t x_set, std::int32_t y_set, std::int32_t z_set, std::string_view label,
                            std::int32_t& record) override {
        calls.push_back("curve " + std::string(label));
        RecordedCurve c;
        c.label = label;
        c.x = set(x_set);
        c.y = set(y_set);
        c.z = set(z_set);
        records.push_back(c);
        record = static_cast<std::int32_t>(records.size());
        return 0;
    }
    // A full graph and an unknown record number both return 1. A refused record stays in records,
    // so that list can be longer than curves.
    std::int32_t add_curve(std::int32_t record, std::string_view curve_type) override {
        calls.push_back("add " + std::to_string(record) + " " + std::string(curve_type));
        if (curves.size() >= most_curves || record < 1 || record > static_cast<std::int32_t>(records.size()))
            return 1;
        RecordedCurve c = records[static_cast<std::size_t>(record - 1)];
        c.type = curve_type;
        curves.push_back(c);
        return 0;
    }
    void put_axis_title(std::string_view axis, std::string_view title) override {
        calls.push_back("axis " + std::string(axis) + " " + std::string(title));
        axis_titles[std::string(axis)] = title;
    }
    void put_title_line(std::int32_t line, std::string_view text) override {
        calls.push_back("title " + std::to_string(line) + " " + std::string(text));
        title_lines[line] = text;
    }
    // The lookup uses find so that reading an unwritten line makes no entry; tests count entries
    // to see whether a line was written.
    std::string title_line(std::int32_t line) override {
        const auto it = title_lines.find(line);
        return it == title_lines.end() ? std::string() : it->second;
    }
    void put_legend_title(std::string_view text) override {
        calls.push_back("legend " + std::string(text));
        legend_title = text;
    }
    response_graphs::AxisLimits axis_limits(std::string_view axis) override {
        const auto it = limits.find(std::string(axis));
        return it == limits.end() ? response_graphs::AxisLimits{} : it->second;
    }
    // The logged numbers have six decimals, as in "limits Y 0.000000 10.000000 1.000000".
    void put_axis_limits(std::string_view axis, const response_graphs::AxisLimits& l) override {
        calls.push_back("limits " + std::string(axis) + " " + std::to_string(l.low) + " " + std::to_string(l.high) +
                        " " + std::to_string(l.step));
        limits[std::string(axis)] = l;
    }
    void put_plot_texts(std::span<const std::string> lines) override {
        calls.push_back("plot texts " + std::to_string(lines.size()));
        plot_texts.assign(lines.begin(), lines.end());
    }
    // Levels are appended, unlike the plot texts, which are replaced, so a test can count how
    // often they were set.
    void put_contour_levels(float low, float high, float step) override {
        calls.push_back("contour");
        contour_levels.push_back({low, high, step});
    }
    void put_adjust(std::string_view mode) override {
        calls.push_back("adjust " + std::string(mode));
        adjust = mode;
    }
    std::int32_t set_viewport(std::string_view display, const std::array<float, 4>& viewport) override {
        calls.push_back("viewport " + std::string(display));
        viewports.emplace_back(std::string(display), viewport);
        return 0;
    }
    // This call and the next two leave no trace except in the call stream, and they report
    // success.
    std::int32_t end_display() override {
        calls.push_back("end display");
        return 0;
    }
    std::int32_t initiate_display(std::string_view display) override {
        calls.push_back("initiate " + std::string(display));
        return 0;
    }
    std::int32_t begin_display(std::string_view display) override {
        calls.push_back("begin " + std::string(display));
        return 0;
    }
    // The count rises before the hook runs and whatever status is returned, so a failed draw
    // counts as well.
    std::int32_t draw() override {
        calls.push_back("draw");
        ++draws;
        if (on_draw) on_draw();
        return draw_status;
    }

    // The curve with the label (nullptr when there is none).
    const RecordedCurve* curve(const std::string& label) const {
        for (const RecordedCurve& c : curves)
            if (c.label == label) return &c;
        return nullptr;
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> l;
        for (const RecordedCurve& c : curves) l.push_back(c.label);
        return l;
    }

private:
    // A number outside 1 to the count of sets, 0 included, gives an empty list.
    std::vector<float> set(std::int32_t id) const {
        if (id < 1 || id > static_cast<std::int32_t>(data_sets.size())) return {};
        return data_sets[static_cast<std::size_t>(id - 1)];
    }
    response_graphs::GraphInterface* previous_ = nullptr;
};

}  // namespace response_graphs_test
