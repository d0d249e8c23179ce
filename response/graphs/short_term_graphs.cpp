// response/graphs/short_term_graphs.cpp
//
// DISSTR and DISSPD.
#include "response/graphs/short_term_graphs.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/text_helpers.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/graphs/graph_frame.hpp"
#include "response/stores/result_stores.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using response_graphs::GraphCurves;
using response_graphs::LabelText;

// Characters of each of the three texts of a stored curve.
constexpr std::size_t kCurveText = 46;
// Most points of a stored curve.
constexpr std::size_t kMostPoints = 201;

// Line I (0..2) of three texts of WIDTH characters, cut to the curve text length.
std::string text_line(std::string_view texts, std::size_t i, std::size_t width) {
    if (texts.size() < (i + 1) * width) return {};
    const std::string_view line = texts.substr(i * width, std::min(width, kCurveText));
    return std::string(services::trim_trailing(line));
}

// The texts of the last curve fetched, for the axes.
struct AxisTexts {
    std::string x, y;
};

}  // namespace

// Each number is turned into a stored function name, whose points are fetched first and whose
// texts second. A response that fails one of the checks gets a message and a left_out call, and
// the loop moves on, so one bad number does not stop the others.
void DISSTR(std::int32_t BODY_COUNT, std::span<const std::string> BODIES, std::int32_t COUNT,
            std::span<const std::int32_t> NUMBERS, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    GraphCurves curves(STATUS);
    AxisTexts axes;
    // A negative COUNT becomes 0 before the cast to an unsigned type, and a COUNT beyond the list
    // is cut to its length.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(COUNT, 0)), NUMBERS.size());
    response_graphs::for_each_body(BODY_COUNT, BODIES, [&](std::string_view body) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::int32_t number = NUMBERS[k];
            std::array<char, 8> name{};
            std::int32_t ierr = 0, n = 0, st = 0;
            RGENAM(6, number, name, ierr);
            std::vector<float> x(kMostPoints), y(kMostPoints);
            std::string type(16, ' '), texts(3 * 72, ' ');
            std::array<std::int32_t, 2> scales{};
            // The parameter buffer and npar agree at 10, since the fetch is told through npar how
            // many values there are. The parameters themselves are not used for this graph.
            std::vector<float> par(10);
            std::int32_t npar = 10;
            {
                // The routine says itself what is missing.
                response_graphs::QuietFetch quiet;
                if (ierr == 0) QVFUNF(services::view_of(name), n, x, y, st);
                // The texts are fetched only for a function that has points. An existing but empty
                // function thereby keeps st at 0 and reaches the "has not been calculated" branch
                // below instead of being reported as missing.
                if (ierr == 0 && st == 0 && n > 0) QVFUNC("GET", services::view_of(name), type, texts, scales, npar, par, st);
            }
            // A failure to form the name, to read the points or to read the texts all end in the
            // same message.
            if (ierr != 0 || st != 0) {
                MSGPUT("Short term response $$$$$$ does not exist");
                MSIINT(number);
                response_graphs::message_in_body(body);
                MSGUSE(1);
                curves.left_out();
                continue;
            }
            if (n <= 0) {
                MSGPUT("Short term response $$$$$$");
                MSIINT(number);
                response_graphs::message_in_body(body);
                MSGADD(1, "has not been calculated.");
                MSGUSE(1);
                curves.left_out();
                continue;
            }
            // Used both when the limit is already reached and when curves.add turns the curve
            // down, so the two cases read the same to the user.
            const auto refused = [&] {
                MSGPUT("Too many curves. Display of short term response $$$$$$");
                MSIINT(number);
                response_graphs::message_in_body(body);
                MSGADD(1, "ignored");
                MSGUSE(1);
                curves.left_out();
            };
            // Tested before the axis texts are taken over, so a response beyond the limit does not
            // change the titles of the curves already drawn.
            if (curves.count() >= kMostStoredCurves) {
                refused();
                continue;
            }
            axes = {text_line(texts, 1, 72), text_line(texts, 2, 72)};
            LabelText label;
            if (!body.empty()) label.body(body).add(2, std::to_string(number));
            else label.add(0, std::to_string(number));
            label.add(0, ":").add(2, text_line(texts, 0, 72));
            // The buffers keep their full 201 elements, so only the filled part may be drawn: n =
            // 80 passes the first 80 values, and n above 201 is cut to 201.
            const auto points = static_cast<std::size_t>(std::min<std::int32_t>(n, kMostPoints));
            if (!curves.add(std::span<const float>(x).first(points), std::span<const float>(y).first(points),
                            label.text()))
                refused();
        }
    });
    // Reached even when every response was skipped; the last argument is the message for that
    // case.
    curves.finish({axes.x, axes.y, "", "Short Term Response", ""}, "No short term response is displayed");
}

// Runs the same steps as DISSTR with two differences: curves are looked up directly by name, and
// no directory bracket is opened, so restoring the directory is not done here.
void DISSPD(std::int32_t BODY_COUNT, std::span<const std::string> BODIES, std::span<const std::string> NAMES,
            std::int32_t COUNT, std::int32_t& STATUS) {
    STATUS = 0;
    GraphCurves curves(STATUS);
    AxisTexts axes;
    // The same guard as in DISSTR: a COUNT of -1 draws nothing, and one of 9 with 4 names handles
    // 4.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(COUNT, 0)), NAMES.size());
    response_graphs::for_each_body(BODY_COUNT, BODIES, [&](std::string_view body) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::string_view name = services::trim_trailing(NAMES[k]);
            std::string texts(3 * 72, ' ');
            std::vector<float> hs(kMostPoints), froude(kMostPoints);
            std::int32_t n = 0, st = 0;
            {
                response_graphs::QuietFetch quiet;
                // One call delivers both the texts and the points, so a single status covers the
                // two. The enclosing block ends the quiet period before the messages below are
                // put.
                RSSPDA("GET", name, texts, n, hs, froude, st);
            }
            // The names go into the messages whole: a field of fixed width would
            // hide a longer name behind stars.
            if (st != 0) {
                MSGPUT("Speed curve");
                MSGADD(1, name);
                MSGADD(1, "does not exist");
                response_graphs::message_in_body(body);
                MSGUSE(1);
                curves.left_out();
                continue;
            }
            // A curve that was found but holds no points is told apart from a missing one, so this
            // test has to come after the status test.
            if (n <= 0) {
                MSGPUT("Speed-reduction curve");
                MSGADD(1, name);
                response_graphs::message_in_body(body);
                MSGADD(1, "has not been calculated.");
                MSGUSE(1);
                curves.left_out();
                continue;
            }
            const auto refused = [&] {
                MSGPUT("Too many curves. Display of Speed-reduction curve");
                MSGADD(1, name);
                response_graphs::message_in_body(body);
                MSGADD(1, "ignored");
                MSGUSE(1);
                curves.left_out();
            };
            // Counts the curves accepted so far over all bodies, not per body, so the limit of 7
            // applies to the whole call.
            if (curves.count() >= kMostStoredCurves) {
                refused();
                continue;
            }
            axes = {text_line(texts, 1, 72), text_line(texts, 2, 72)};
            LabelText label;
            label.body(body).add(body.empty() ? 0 : 1, name).add(0, ":").add(1, text_line(texts, 0, 72));
            // Cuts the point count to the buffer size, so the spans below never run past the 201
            // elements.
            const auto points = static_cast<std::size_t>(std::min<std::int32_t>(n, kMostPoints));
            // The first array is the abscissa and the second the ordinate, drawn as stored without
            // conversion.
            if (!curves.add(std::span<const float>(hs).first(points), std::span<const float>(froude).first(points),
                            label.text()))
                refused();
        }
    });
    curves.finish({axes.x, axes.y, "", "Speed-reduction curve", ""}, "No Speed-reduction curve is displayed");
}
