// response/graphs/tests/display_dispatch_test.cpp
//
// The graph the accept of a DISPLAY action runs: the action parts are tested in the
// order of the dispatch table, so a long-term action that also holds a transfer-
// function part runs the long-term graph, and an "Order" or "2ndType" that matches no
// alternative still names a graph.
#include <gtest/gtest.h>

#include "response/graphs/display_commands.hpp"

namespace {

struct Case {
    const char* action;
    const char* order;
    const char* second_type;
    const char* abscissa;
    const char* graph;
};

TEST(DisplayDispatch, ActionsRunTheGraphOfTheirFirstMatchingRow) {
    const Case cases[] = {
        {"Dis+LTR+RVa+Acc", "First Order", "", "Log-Q", "DISLTP"},
        {"Dis+LTR+Sla+Acc", "", "", "Wave Direction", "DISLTH"},
        {"Dis+LTR+SFD+Acc", "", "", "", "DISLTS"},        // not the sectional transfer function
        {"Dis+Mat+AdM+Acc", "", "", "", "DISMAT"},
        {"Dis+RCS+Acc", "", "", "", "DISRSP"},
        {"Dis+RSp+Acc", "", "", "", "DISRSP"},
        {"Dis+STR+Acc", "", "", "", "DISSTR"},
        {"Dis+SPC+Acc", "", "", "", "DISSPD"},
        {"Dis+RVa+Acc", "First Order", "Surface", "", "DISTRF"},
        {"Dis+RVa+Acc", "Second Order", "Surface", "", "DISRC2"},
        {"Dis+RVa+Acc", "Second Order", "Contour", "", "DISRC2"},
        {"Dis+RVa+Acc", "Second Order", "Graph", "", "DISRV2"},
        {"Dis+RVa+Acc", "", "", "", "DISRV2"},              // neither alternative: second order, "Graph"
        {"Dis+SFD+Acc", "First Order", "", "", "DISTFS"},
        {"Dis+SPP+Acc", "", "", "", "DISSPP"},
        {"Dis+Xyz+Acc", "", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(response_graphs::graph_of(c.action, c.order, c.second_type, c.abscissa), c.graph)
            << c.action << " / " << c.order << " / " << c.second_type;
}

}  // namespace
