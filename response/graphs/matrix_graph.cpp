// response/graphs/matrix_graph.cpp
//
// DISMAT.
#include "response/graphs/matrix_graph.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "response/database/data_set_lists.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/graphs/graph_frame.hpp"
#include "response/stores/result_stores.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// An absolute tolerance with two uses: how far values may differ and still count as constant, and
// how near zero the reference counts as zero.
constexpr float kConstant = 1.0e-9f;

// One matrix selection: its store key and label, and whether it names a body.
struct Selection {
    // Stays empty when no selections are given; the messages and the curve label then leave the
    // selection out.
    std::string key;
    std::string label;
    std::string text;
};

// Row 3 and column 5 give "(3,5)".
std::string term_text(std::int32_t row, std::int32_t column) {
    std::string text = "(";
    text += std::to_string(row);
    text += ',';
    text += std::to_string(column);
    text += ')';
    return text;
}

// Appends "for" and the label when the selection has a key.
void add_for(const Selection& s) {
    if (s.key.empty()) return;
    MSGADD(1, "for");
    MSGADD(1, s.label);
}

void selection_message(std::string_view text, const Selection& s) {
    MSGPUT(text);
    add_for(s);
    MSGUSE(1);
}

// The line that a term cannot be drawn, after the lines already put.
void cannot_display(std::string_view title, std::int32_t row, std::int32_t column, const Selection& s) {
    MSGPUT("Cannot display");
    MSGADD(1, title);
    MSGADD(1, term_text(row, column));
    add_for(s);
    MSGUSE(1);
}

std::string cut_line(std::span<const char> text, std::size_t line) {
    const std::string_view l = std::string_view(text.data() + line * 72, 72).substr(0, 60);
    return std::string(services::trim_trailing(l));
}

}  // namespace

// For each selection it finds the data set, reads the matrix record and its frequencies, then
// collects one value per frequency for each term. A selection or term that fails is skipped,
// mostly with a message, and the rest go on; STATUS turns negative only through finish.
void DISMAT(std::int32_t NSEL, std::span<const std::string> SELECTIONS, std::string_view KIND, std::int32_t NTERM,
            std::span<const std::int32_t> TERMS, std::int32_t& STATUS) {
    STATUS = 0;
    // Selections move the current data set as the loop runs. The bracket remembers the starting
    // place, which a coupling goes back to, even after a body selection before it.
    response::DirectoryBracket bracket;
    // The kinds 2 and 3 choose period and wave length; any other value, including the 0 of an
    // unreadable setting, keeps the angular frequency.
    const std::int32_t abscissa = response_graphs::integer_setting("ABSCISSA AXIS");
    const auto nsel = std::min<std::size_t>(static_cast<std::size_t>(std::max(NSEL, 0)), SELECTIONS.size());
    const auto nterm = std::min<std::size_t>(static_cast<std::size_t>(std::max(NTERM, 0)), TERMS.size());
    response_graphs::GraphCurves curves(STATUS);
    std::string title, units;
    // Both are shared by all selections and terms: the reference is the first value of the first
    // accepted curve, and one value away from it anywhere clears the flag for good.
    bool have_reference = false, constant = true;
    float reference = 0.0f;
    // At least one pass is made: without selections the body lookup is skipped and the matrix is
    // read with an empty key where the call started.
    for (std::size_t k = 0; k < std::max<std::size_t>(nsel, 1); ++k) {
        Selection s;
        if (nsel > 0) {
            s.text = std::string(services::trim_trailing(SELECTIONS[k]));
            std::array<char, 8> code{};
            std::array<char, 17> one{}, two{};
            std::int32_t st = 0;
            RSBLST(s.text, code, one, two, st);
            if (st != 0) {
                MSGPUT("Cannot identify body selection:");
                MSGADD(1, s.text);
                MSGUSE(1);
                continue;
            }
            s.key = std::string(services::trim_trailing(services::view_of(code)));
            const std::string_view first = services::trim_trailing(services::view_of(one));
            const std::string_view second = services::trim_trailing(services::view_of(two));
            // The label is a copy, needed because the two name views end with this block while
            // later messages still use the label.
            s.label = std::string(first);
            if (!second.empty()) {
                s.label += '-';
                s.label += second;
            }
            // A body's matrices live in its data set; a coupling is read where the
            // call started.
            const std::int32_t entered = second.empty() ? bracket.switch_to_data_set(first)
                                                        : bracket.switch_to(bracket.saved());
            if (entered != 0) {
                if (second.empty()) {
                    MSGPUT("Cannot find a body named:");
                    MSGADD(1, first);
                    MSGUSE(1);
                }
                continue;
            }
        }
        std::array<char, 2 * 72> text{};
        std::array<float, 8> par{};
        std::int32_t npar = 8, st = 0;
        RSMACA("GET", s.key, KIND, text, par, npar, st);
        if (st != 0) {
            selection_message("Cannot access matrix data", s);
            continue;
        }
        std::array<char, 60> heading{};
        const std::string line1 = cut_line(text, 0);
        std::copy_n(line1.begin(), line1.size(), heading.begin());
        // The array starts out with null characters, so the rest of the field is filled with
        // blanks before TXTADJ changes it in place.
        std::fill(heading.begin() + static_cast<std::ptrdiff_t>(line1.size()), heading.end(), ' ');
        TXTADJ(heading, "Upper");
        TXTADJ(heading, "Initial");
        // Title and units are overwritten by each selection that gets this far, so the last one
        // supplies the axis and heading texts at the end.
        title = std::string(services::trim_trailing(services::view_of(heading)));
        units = cut_line(text, 1);
        std::vector<float> frequencies(response::kMaxMatrixFrequencies, 0.0f);
        std::int32_t nf = response::kMaxMatrixFrequencies;
        RSMACK(s.key, KIND, nf, frequencies, st);
        if (st != 0) {
            selection_message("Cannot find frequency data", s);
            continue;
        }
        frequencies.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(nf, 0, response::kMaxMatrixFrequencies)));
        bool selection_ended = false;
        for (std::size_t t = 0; t < nterm && !selection_ended; ++t) {
            // 35 is row 3, column 5. Terms such as 30, 37 or 71, and negative ones, fall outside 1
            // to 6 in row or column and are refused below.
            const std::int32_t row = TERMS[t] / 10, column = TERMS[t] % 10;
            if (row < 1 || row > 6 || column < 1 || column > 6) {
                cannot_display(title, row, column, s);
                continue;
            }
            std::vector<float> x, y;
            bool failed = false;
            for (const float f : frequencies) {
                std::array<float, 36> matrix{};
                std::int32_t nrow = 6, ncol = 6;
                RSMADF(s.key, KIND, f, nrow, ncol, matrix, st);
                // A status below -1 gives up the whole selection with its remaining terms; any
                // other nonzero status gives up this term only.
                if (st < -1) {
                    selection_ended = true;
                    break;
                }
                if (st != 0) {
                    failed = true;
                    break;
                }
                x.push_back(f);
                // The matrix is stored column by column: term (3,5) is at index 4 * 6 + 2 = 26.
                y.push_back(matrix[static_cast<std::size_t>((column - 1) * 6 + (row - 1))]);
            }
            if (selection_ended) break;
            if (failed) {
                cannot_display(title, row, column, s);
                continue;
            }
            if (y.empty()) {
                // Only puts the first line; cannot_display adds the second and issues the message.
                MSGPUT("Cannot find any matrix data.");
                cannot_display(title, row, column, s);
                continue;
            }
            // Comes after the reads, because RSMADF needs the stored frequencies and not periods
            // or lengths. The first parameter serves as the depth, or 0 when there are none.
            response_graphs::convert_abscissa(abscissa, npar > 0 ? par[0] : 0.0f, x, {&y});
            response_graphs::LabelText label;
            label.add(0, term_text(row, column));
            if (!s.key.empty()) label.add(1, s.text);
            // Uses add and not add_or_report, so a refused curve is reported with its term and
            // does not raise STATUS. It also takes no part in the constant test below.
            if (!curves.add(x, y, label.text())) {
                MSGPUT("Too many curves.");
                cannot_display(title, row, column, s);
                continue;
            }
            if (!have_reference) {
                reference = y.front();
                have_reference = true;
            }
            for (const float v : y)
                if (std::fabs(v - reference) > kConstant) constant = false;
        }
    }
    if (curves.count() > 0 && constant) {
        // A term that is the same at every frequency still gets a range around it.
        const float twice = 2.0f * reference;
        // A reference of 5 gives limits 0 to 10 in steps of 1, and -5 gives -10 to 0, also in
        // steps of 1. A reference of practically zero would give no range, so it gets -1 to 1.
        if (reference < -kConstant) response_graphs::limits_unless_fixed("Y", twice, 0.0f, -0.1f * twice);
        else if (reference > kConstant) response_graphs::limits_unless_fixed("Y", 0.0f, twice, 0.1f * twice);
        else response_graphs::limits_unless_fixed("Y", -1.0f, 1.0f, 0.25f);
    }
    const char* x_axis = abscissa == 2   ? "Wave period (seconds)"
                         : abscissa == 3 ? "Wave length (m)"
                                         : "Angular Frequency (rad/s)";
    curves.finish({x_axis, units, "Matrix Element", title, ""}, "No matrix element is displayed");
    // STATUS changed through the reference that curves holds. With curves present a negative value
    // means that the drawing failed; the case without curves has already been reported by finish.
    if (curves.count() > 0 && STATUS < 0) {
        MSGPUT("Display of matrix elements failed");
        MSGUSE(2);
    }
}
