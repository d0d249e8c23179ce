// response/graphs/spectrum_graph.cpp
//
// DISRSP.
#include "response/graphs/spectrum_graph.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "environment/library/function_table.hpp"
#include "environment/library/text_helpers.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/graphs/graph_frame.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace response_graphs {

namespace {

// A shown parameter: its name and its slot (from 1).
struct Shown {
    std::string_view name;
    std::size_t slot;
};
// The last slot is the depth in both tables, and its number equals the slot count DISRSP uses: 8
// here and 6 for co-spectra. A change in one place needs the other.
constexpr std::array<Shown, 7> kResponseShown = {
    {{"m0", 2}, {"m1", 3}, {"m2", 4}, {"m4", 5}, {"Hs", 6}, {"Tz", 7}, {"Depth", 8}}};
constexpr std::array<Shown, 5> kCrossShown = {{{"m0", 2}, {"CorrCoef", 3}, {"m01", 4}, {"m02", 5}, {"Depth", 6}}};

// A block line: the name in 8 characters, the value right-justified in 12.
std::string parameter_line(std::string_view name, float value) {
    // Names are cut or padded to 8 characters so that the numbers line up; "m0" gets six blanks,
    // and the whole line is 20 characters long.
    std::string line(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    line.resize(8, ' ');
    std::string number(12, ' ');
    std::int32_t length = 0;
    REATXT(value, "Right", "Pretty", 5, number, 12, length);
    return line + number;
}

}  // namespace

bool same_parameter(float a, float b) {
    constexpr float kSmall = 1.0e-9f, kClose = 1.0e-6f;
    if (std::fabs(a) > kSmall && std::fabs(b) > kSmall) return std::fabs(a / b - 1.0f) <= kClose;
    return std::fabs(a - b) <= kClose;
}

// Lists the parameters whose slot is marked as shared, under a heading that depends on whether
// there is one curve or several. Slot numbers beyond either span are skipped, so short inputs are
// allowed.
std::vector<std::string> parameter_block(bool cross, bool one, std::span<const float> slots,
                                         std::span<const bool> shared) {
    std::vector<std::string> lines = {one ? "Parameter values" : "Identical parameters"};
    const auto add = [&](std::span<const Shown> shown) {
        for (const Shown& s : shown)
            if (s.slot <= slots.size() && s.slot <= shared.size() && shared[s.slot - 1])
                lines.push_back(parameter_line(s.name, slots[s.slot - 1]));
    };
    if (cross) add(kCrossShown);
    else add(kResponseShown);
    // A heading with no parameter under it is dropped, and the caller takes the empty list as a
    // sign to put no block.
    if (lines.size() == 1) lines.clear();
    return lines;
}

}  // namespace response_graphs

namespace {

constexpr std::size_t kMostPoints = 201;

}  // namespace

// Draws the chosen spectra and collects, along the way, which parameters they have in common. The
// first accepted curve sets the reference values and later ones can only strike parameters off, so
// the block of texts can be built only after the loop.
void DISRSP(bool CROSS, std::int32_t BODY_COUNT, std::span<const std::string> BODIES, std::int32_t COUNT,
            std::span<const std::int32_t> NUMBERS, std::int32_t& STATUS) {
    using namespace response_graphs;
    STATUS = 0;
    response::DirectoryBracket bracket;
    const std::int32_t abscissa = integer_setting("ABSCISSA AXIS");
    if (abscissa == 4) {
        // Nothing is drawn, and the display before stays the one PLOT repeats.
        MSGPUT("Display of response-spectra is not available");
        MSGADD(1, "versus frequency of encounter");
        MSGUSE(1);
        STATUS = -1;
        return;
    }
    // The number of parameters compared per spectrum, with the depth in the last slot.
    const std::size_t slot_count = CROSS ? 6 : 8;
    GraphCurves curves(STATUS);
    std::vector<float> first(slot_count, 0.0f);
    // Sized for the larger case; co-spectra use the first 6 flags. All start true, so with a
    // single curve, where nothing is compared, every listed parameter is shown.
    std::array<bool, 8> shared{};
    shared.fill(true);
    std::string x_label, y_label;
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(COUNT, 0)), NUMBERS.size());
    // "Response", "Co" for co-spectra, then TAIL with the number in its field.
    const auto begin_message = [&](std::string_view head, std::string_view tail, std::int32_t number) {
        std::string line(head);
        // The capital follows the position in the sentence: "Response Co spectrum" at the start,
        // "Display of response co spectrum" further in.
        if (CROSS) line += head == "Response" ? " Co" : " co";
        line += " ";
        line += tail;
        MSGPUT(line);
        MSIINT(number);
    };
    for_each_body(BODY_COUNT, BODIES, [&](std::string_view body) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::int32_t number = NUMBERS[k];
            std::array<char, 8> name{};
            std::int32_t ierr = 0, n = 0, st = 0;
            RGENAM(CROSS ? 4 : 5, number, name, ierr);
            std::vector<float> x(kMostPoints), y(kMostPoints);
            // Skipped when no name could be formed; the test below then catches the case through
            // ierr.
            if (ierr == 0) QVFUNF(services::view_of(name), n, x, y, st);
            if (ierr != 0 || st != 0) {
                begin_message("Response", "spectrum $$$$$$$$ does not exist", number);
                response_graphs::message_in_body(body);
                MSGUSE(1);
                curves.left_out();
                continue;
            }
            // Must follow the status test, since a zero count also stands there when the fetch was
            // never made.
            if (n <= 0) {
                begin_message("Response", "spectrum $$$$$$$$", number);
                response_graphs::message_in_body(body);
                MSGADD(1, "has not been calculated.");
                MSGUSE(1);
                curves.left_out();
                continue;
            }
            std::string type(16, ' '), texts(3 * 72, ' ');
            std::array<std::int32_t, 2> scales{};
            std::vector<float> par(10, 0.0f);
            std::int32_t npar = 10;
            QVFUNC("GET", services::view_of(name), type, texts, scales, npar, par, st);
            if (st != 0) {
                curves.left_out();  // the function table has said why
                continue;
            }
            std::vector<float> slots(par.begin(), par.begin() + static_cast<std::ptrdiff_t>(slot_count));
            // The depth is the ninth stored value, outside the range copied above, so it is
            // written over the last copied slot. The copy is thereby in the order the tables of
            // shown parameters expect.
            slots[slot_count - 1] = par[8];  // the water depth
            const float depth = par[8];
            x_label = std::string(services::trim_trailing(std::string_view(texts).substr(72, 72)));
            y_label = std::string(services::trim_trailing(std::string_view(texts).substr(144, 72)));
            const std::string_view record_type = services::trim_trailing(type);
            // Records of this type are left out by name, before the limit test, so they do not use
            // up a place among the curves.
            if (record_type == "RES-SPC-QUADR") {
                MSGPUT("Response spectrum $$$$$$$$");
                MSIINT(number);
                response_graphs::message_in_body(body);
                MSGADD(1, record_type);
                MSGADD(1, "is of type and will not be displayed");
                MSGUSE(1);
                curves.left_out();
                continue;
            }
            const auto refused = [&] {
                begin_message("Too many curves. Display of response", "spectrum $$$$$$$$", number);
                response_graphs::message_in_body(body);
                MSGADD(1, "ignored");
                MSGUSE(1);
                curves.left_out();
            };
            // Checked before the conversion and the label, which would be wasted work for a
            // spectrum that cannot be shown.
            if (curves.count() >= kMostSpectra) {
                refused();
                continue;
            }
            const auto points = static_cast<std::size_t>(std::min<std::int32_t>(n, kMostPoints));
            // Shortened to the filled part first, so that the unused zeros at the end are neither
            // converted nor drawn.
            x.resize(points);
            y.resize(points);
            // Works in place on both arrays and takes the depth of this spectrum, so spectra
            // stored for different depths are each converted with their own.
            convert_abscissa(abscissa, depth, x, {&y});
            LabelText label;
            label.body(body).add(body.empty() ? 0 : 2, std::to_string(number)).add(0, ":");
            label.add(2, std::string_view(texts).substr(0, 72));
            if (!curves.add(x, y, label.text())) {
                refused();
                continue;
            }
            // The count is 1 right after the first accepted curve, whichever number that was;
            // earlier skipped ones do not matter. It has nothing to be compared with yet.
            if (curves.count() == 1) {
                first = slots;
                continue;
            }
            // Comparison is with the first curve and not the one before, so small steps cannot add
            // up unnoticed. A flag once cleared is never set again: Hs values of 3, 4 and 3 leave
            // Hs out of the block.
            for (std::size_t s = 0; s < slot_count; ++s)
                if (!same_parameter(first[s], slots[s])) shared[s] = false;
        }
    });
    // Handled before the block is built, because the reference values are still all zero when no
    // curve was accepted.
    if (curves.count() == 0) {
        MSGPUT(std::string("No Response") + (CROSS ? " Co" : "") + " spectrum is displayed");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    const std::vector<std::string> block =
        parameter_block(CROSS, curves.count() == 1, first, std::span<const bool>(shared.data(), slot_count));
    // The texts are handed to the graph before curves.finish completes the display.
    if (!block.empty()) graph_interface().put_plot_texts(block);
    // Period and wave length have fixed titles because the axis was converted; otherwise the
    // stored label still fits.
    const std::string x_title = abscissa == 2 ? "Wave period (seconds)" : abscissa == 3 ? "Wave length (m)" : x_label;
    curves.finish({x_title, y_label, "", CROSS ? "Response Co Spectrum" : "Response Spectrum", ""}, "");
}
