// fatigue/startup/tests/response_plot_session_test.cpp
//
// PLOT of the response-statistics module on a model made by a session: a new model
// has no display to repeat; a stored display puts its values back into the dialog
// buffer before the display runs again, empty vectors as undefined fields; the
// display destination is the same after every path, also when the replay fails; an
// environment display as the last one goes to the environment module's plot.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model_session_support.hpp"
#include "drawing/library_state.hpp"
#include "response/graphs/display_commands.hpp"
#include "response/stores/result_stores.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using model_session::Database;

const std::filesystem::path& model() {
    static const std::filesystem::path folder = [] {
        const auto f = model_session::folder("response_plot");
        const auto made = model_session::run(f, "PLATE", "NEW", "FILE EXIT\n");
        EXPECT_EQ(made.exit_status, 0) << made.output;
        return f;
    }();
    return folder;
}

std::int32_t destination() {
    std::int32_t d = -1;
    HXGEIC("DISP DESTINA", d);
    return d;
}

TEST(ResponsePlotSession, EveryPathAnswersOneOrZeroAndKeepsTheDestination) {
    Database db(model() / "PLATE.MOD");
    HXCHIC("DISP DESTINA", 1);
    struct Case {
        const char* action;
        const char* origin;
        const char* last;
    };
    // None of these can repeat a display: an illegal action, a new model (blank
    // action), an environment display with nothing stored, and a stored response
    // display whose graph refuses.
    const Case cases[] = {
        {"Plo+Xyz", "", ""},
        {"Plo+Acc", "", ""},
        {"Fil+Plo+Acc", "KAVENTOR FREQ", ""},
        {"Plo+Acc", "OKLAV", ""},
        {"Dis+Ref+Acc", "OKLAV", ""},
        {"Plo+Acc", "KAVENTOR FREQ", "Dis+Mat+AdM+Acc"},
        {"Dis+Ref+Acc", "KAVENTOR FREQ", "Dis+RVa+Acc"},
    };
    for (const Case& c : cases) {
        HXCHTC("DISPLAY ORIGIN", c.origin);
        HXCHTC("DISPLAY ACTION", c.last);
        std::int32_t status = -7;
        PCPLOT(c.action, status);
        EXPECT_EQ(status, 1) << c.action << " " << c.origin << " " << c.last;
        EXPECT_EQ(destination(), 1) << c.action << " " << c.origin << " " << c.last;
    }
}

TEST(ResponsePlotSession, StoredValuesComeBackIntoTheDialogBuffer) {
    Database db(model() / "PLATE.MOD");
    std::int32_t st = 0;
    HXCHTC("DISPLAY ID Order", "First Order");
    HXCHRC("DISPLAY ID Prob", 0.0001f);
    HXCHIC("DISPLAY ID DoF", 4);
    const std::vector<std::string> names = {"HEAVE", "PITCH"};
    HXPUTA("DISPLAY ID RVar", 2, names, 1, st);
    ASSERT_EQ(st, 0);
    const std::array<float, 2> directions = {0.0f, 45.0f};
    HXPURA("DISPLAY ID MWavDir", 2, directions, 1, st);
    ASSERT_EQ(st, 0);
    HXCHTC("DISPLAY ORIGIN", "KAVENTOR FREQ");
    HXCHTC("DISPLAY ACTION", "Dis+RVa+Acc");
    BfBufClear();
    XSPINT("Stale", 3, st);  // a value of an earlier dialog does not survive the replay
    std::int32_t status = 0;
    PCPLOT("Plo+Acc", status);
    EXPECT_EQ(status, 1);  // the transfer-function graph is not built: refused

    std::array<char, 20> order{};
    XSGALT("Order", order, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(services::trim_trailing(services::view_of(order)), "First Order");
    float prob = 0.0f;
    XSGREA("Prob", prob, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(prob, 0.0001f);
    std::int32_t dof = 0;
    XSGINT("DoF", dof, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(dof, 4);
    std::vector<std::string> got(5, std::string(16, ' '));
    std::int32_t n = 0;
    XSGTVC("RVar", got, 5, n, st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(services::trim_trailing(got[0]), "HEAVE");
    EXPECT_EQ(services::trim_trailing(got[1]), "PITCH");
    std::array<float, 5> dirs{};
    XSGRVC("MWavDir", dirs, 5, n, st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(n, 2);
    EXPECT_FLOAT_EQ(dirs[1], 45.0f);
    EXPECT_EQ(BfFindEntry("Stale"), nullptr);
}

TEST(ResponseDisplaySession, FillsAndUpdatesOfTheDisplayDialogs) {
    Database db(model() / "PLATE.MOD");
    std::int32_t st = 0, status = -7;
    // The matrix elements: row times 10 plus column of a 6 by 6 matrix.
    BfBufClear();
    PCDISF("Dis+Mat+Ele+Fil", status);
    EXPECT_EQ(status, 0);
    std::array<std::int32_t, 40> elements{};
    std::int32_t n = 0;
    XSGIVC("Elem", elements, 40, n, st);
    ASSERT_EQ(n, 36);
    EXPECT_EQ(elements[0], 11);
    EXPECT_EQ(elements[6], 21);
    EXPECT_EQ(elements[35], 66);
    // An update empties the selection fields the dialog holds and leaves the others
    // away; a model without forward speed does not offer the Froude numbers.
    BfBufClear();
    const std::array<float, 2> directions = {0.0f, 90.0f};
    std::int32_t nout = 0;
    XSPRVC("MWavDir", directions, 2, nout, st);
    XSPRVC("Froude", directions, 2, nout, st);
    ASSERT_EQ(st, 0);
    PCDISF("Dis+RVa+Upd", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(BfGetNval("MWavDir"), 0);
    EXPECT_EQ(BfFindEntry("RVar"), nullptr);
    // Unknown firing points and fills answer 1.
    for (const char* action : {"Dis+RVa+Xyz", "Dis+Xyz+Fil", "Dis+Xyz+Acc"}) {
        status = 0;
        PCDISF(action, status);
        EXPECT_EQ(status, 1) << action;
    }
}

std::string stored_action() {
    std::array<char, 60> last{};
    HXGETC("DISPLAY ACTION", last);
    return std::string(services::trim_trailing(services::view_of(last)));
}

TEST(ResponseDisplaySession, SpecificPointPlotIsStoredAndRepeatedByPlot) {
    Database db(model() / "PLATE.MOD");
    std::int32_t st = 0;
    KTINIT("TARVIK", "1.0-01", "BREXO PROG VERS DATE", 18, st);
    db.enter(1);
    // The point list of the dialog: refused while the model has no points, then the
    // names of the stored points.
    BfBufClear();
    std::int32_t filled = 0;
    PCDISF("Dis+SPP+Fil", filled);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(BfFindEntry("Spec"), nullptr);
    const std::array<float, 3> at = {5.0f, -3.0f, 12.0f};
    ASSERT_TRUE(response::store_point("SPP", "P1", "Bow point", at));
    const std::array<float, 3> aft = {-4.0f, 1.0f, 2.0f};
    ASSERT_TRUE(response::store_point("SPP", "P2", "Stern point", aft));
    BfBufClear();
    PCDISF("Dis+SPP+Fil", filled);
    EXPECT_EQ(filled, 0);
    {
        std::vector<std::string> listed(4, std::string(8, ' '));
        std::int32_t count = 0;
        XSGTVC("Spec", listed, 4, count, st);
        EXPECT_EQ(st, 0);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(services::trim_trailing(listed[0]), "P1");
        EXPECT_EQ(services::trim_trailing(listed[1]), "P2");
    }
    HXCHTC("DISPLAY ACTION", "");
    HXCHIC("DISP DESTINA", 1);

    // A point that does not exist: nothing is displayed and nothing is stored.
    BfBufClear();
    const std::vector<std::string> missing = {"NOPOINT"};
    std::int32_t nout = 0;
    XSAPST("Spec", missing, 1, nout, st);
    XSPALT("Plane", "XZ Plane", st);
    std::int32_t status = 0;
    PCDISF("Dis+SPP+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(stored_action(), "");

    // A plane that is none of the three is refused.
    BfBufClear();
    const std::vector<std::string> names = {"P1"};
    XSAPST("Spec", names, 1, nout, st);
    XSPALT("Plane", "XW Plane", st);
    PCDISF("Dis+SPP+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(stored_action(), "");

    BfBufClear();
    XSAPST("Spec", names, 1, nout, st);
    XSPALT("Plane", "XZ Plane", st);
    PCDISF("Dis+SPP+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stored_action(), "Dis+SPP+Acc");
    std::array<char, 20> origin{};
    HXGETC("DISPLAY ORIGIN", origin);
    EXPECT_EQ(services::trim_trailing(services::view_of(origin)), "KAVENTOR FREQ");

    // PLOT puts the point and the plane back and draws again; the destination stays.
    BfBufClear();
    PCPLOT("Dis+Ref+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(destination(), 1);
    std::vector<std::string> got(3, std::string(8, ' '));
    std::int32_t n = 0;
    XSGTVC("Spec", got, 3, n, st);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(services::trim_trailing(got[0]), "P1");
    KTEXIT();
}

}  // namespace
