// response/graphs/transfer_function_graphs.cpp
//
// DISTRF and DISTFS.
#include "response/graphs/transfer_function_graphs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "drawing/text_escape.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/graphs/graph_frame.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace response_graphs {

// Each non-blank user title line moves the shared edge down by 0.05, giving the upper graph, which
// carries the titles, more height. With n = 2 the edge is 0.6 - 0.10 = 0.5, with n = 4 it is 0.4.
// Both functions must use the same expression, or the two windows overlap or leave a gap.
std::array<float, 4> amplitude_viewport(std::int32_t n) { return {0.0f, 1.0f, 0.0f, 0.6f - 0.05f * n}; }
std::array<float, 4> phase_viewport(std::int32_t n) { return {0.0f, 1.0f, 0.6f - 0.05f * n, 1.0f}; }

}  // namespace response_graphs

namespace {

using response_graphs::GraphInterface;
using response_graphs::LabelText;
using response_graphs::QuietFetch;

// Compared with the largest modulus met, after any conversion to degrees; at or below it the Y
// axis gets preset limits in finish().
constexpr float kSmallAmplitude = 1.0e-4f;
constexpr double kDegrees = 180.0 / std::numbers::pi;

// The ordinate of a transfer function graph ("ORDINATE VALUES").
enum class Ordinate { Amplitude = 1, PhaseAndAmplitude = 2, RealAndImaginary = 3 };

// The control record of a response variable as the graphs use it.
struct Control {
    // Decides whether labels and headings show the description instead of the variable name.
    bool general = false;  // type "GENERAL-RESPONSE": described by its text
    bool complex = false;
    float depth = 0.0f;
    std::string description;     // text line 1
    std::string abscissa_label;  // text line 2
};

// Reads the control record and cuts its text lines to line_length characters. That length must not
// exceed 72, since the lines lie back to back and a longer cut would run into the next one. On a
// failed read it returns false, and the caller must not use c.
bool fetch_control(std::string_view name, std::size_t line_length, Control& c) {
    std::array<char, 16> type{};
    std::string text(3 * 72, ' ');
    std::int32_t cpx = 0, st = 0;
    {
        // The inner block ends the guard's life right after the fetch, so it covers this one call
        // and nothing later.
        const QuietFetch quiet;
        RSTRCA("GET", name, type, text, cpx, c.depth, st);
    }
    if (st != 0) return false;
    c.general = services::trim_trailing(services::view_of(type)) == "GENERAL-RESPONSE";
    c.complex = cpx != 0;
    c.description = std::string(services::trim_trailing(std::string_view(text).substr(0, line_length)));
    c.abscissa_label = std::string(services::trim_trailing(std::string_view(text).substr(72, line_length)));
    return true;
}

// One transfer function of a direction and Froude number, in the graph's units.
struct Values {
    std::vector<float> x, re, im, modulus, phase;
};

// Exact comparison, so the name must arrive without trailing blanks; DISTRF trims it. A variable
// under another name keeps its stored units even when degrees are chosen.
bool rotation(std::string_view name) { return name == "ROLL" || name == "PITCH" || name == "YAW"; }

// The default case returns a view into the control record passed in, so that record must outlive
// the result.
std::string_view x_title(std::int32_t abscissa, const Control& last) {
    switch (abscissa) {
        case 2: return "Wave period (seconds)";
        case 3: return "Wave length (m)";
        case 4: return "Angular Frequency of Encounter (rad/s)";
        case 5: return "Frequency (Hz)";
        // Abscissa 1, and a setting outside 2 to 5, take the label stored with the variable that
        // was shown last.
        default: return last.abscissa_label;
    }
}

// "Too many curves. Display of NAME DIR [FRO] [in body BODY] ignored" (severity 1).
void too_many(std::string_view name, float direction, bool with_froude, float froude, std::string_view body) {
    // The template grows in the same order in which the values are inserted below. A part added
    // here without its insert, or in another order, would put values into the wrong $ fields.
    std::string line = "Too many curves. Display of $$$$$$$$ $$$.$";
    if (with_froude) line += " $$.$$";
    if (!body.empty()) line += " in body $$$$$$$$";
    line += " ignored";
    MSGPUT(line);
    MSITXT(name);
    MSIREA(direction);
    if (with_froude) MSIREA(froude);
    if (!body.empty()) MSITXT(body);
    MSGUSE(1);
}

// The user title lines 1 to 4 and how many are not blank.
struct UserTitles {
    std::array<std::string, 4> lines;
    std::int32_t count = 0;
};

// The lines are kept as read, blank ones included, so that they can be put back under their own
// numbers. Title numbers run from 1 while the array starts at 0.
UserTitles user_titles(GraphInterface& g) {
    UserTitles t;
    for (std::int32_t k = 1; k <= 4; ++k) {
        t.lines[static_cast<std::size_t>(k - 1)] = g.title_line(k);
        if (!services::trim_trailing(t.lines[static_cast<std::size_t>(k - 1)]).empty()) ++t.count;
    }
    return t;
}

// Collects the curves of one DISTRF call and draws them. The order of calls matters: the
// constructor reads the display settings, prepare_two_graphs() shrinks the window before a curve
// exists, show() runs once per combination until it returns false, and finish() draws at the end.
// With phase and amplitude, show() puts the amplitude curve into the lower display and merely
// prepares the phase curve, which finish() draws in a second display above.
class TransferGraph {
public:
    // The status is held by reference, here and through the curve collection, so the caller's
    // variable must outlive this object. DISTRF sets it to 0 before construction.
    explicit TransferGraph(std::int32_t& status) : status_(status), curves_(status) {
        abscissa_ = response_graphs::integer_setting("ABSCISSA AXIS");
        const std::int32_t ov = response_graphs::integer_setting("ORDINATE VALUES");
        // A value other than 2 or 3 falls back to the amplitude graph.
        ordinate_ = ov == 2 ? Ordinate::PhaseAndAmplitude : ov == 3 ? Ordinate::RealAndImaginary : Ordinate::Amplitude;
        degrees_ = response_graphs::integer_setting("ORDINATE UNITS") == 2;
    }

    // The lower graph of phase and amplitude: the window below the user titles.
    bool prepare_two_graphs() {
        // The other two ordinates use one graph in the full window and need no preparation.
        if (ordinate_ != Ordinate::PhaseAndAmplitude) return true;
        GraphInterface& g = response_graphs::graph_interface();
        // Saved before the loop below blanks the titles; finish() writes them over the phase
        // graph.
        titles_ = user_titles(g);
        // The display is ended, given its smaller viewport and begun again, in that order. The
        // chain stops at the first call that fails, and DISTRF then returns -1 without drawing.
        if (g.end_display() != 0 ||
            g.set_viewport(response_graphs::kGraphDisplay, response_graphs::amplitude_viewport(titles_.count)) != 0 ||
            g.begin_display(response_graphs::kGraphDisplay) != 0)
            return false;
        for (std::int32_t k = 1; k <= 4; ++k) g.put_title_line(k, "");
        return true;
    }

    // Every combination of the loops; false once a phase or parts graph has its one curve.
    bool show(std::string_view body, std::string_view name, float direction, float froude, bool with_froude,
              const Control& c) {
        Values v;
        // A combination without stored values is passed over silently; true lets the loops go on
        // to the next one.
        if (!fetch(name, direction, froude, c, v)) return true;
        // fetch() returns true only with at least one value, so max_element has an element to
        // point to.
        largest_ = std::max(largest_, *std::max_element(v.modulus.begin(), v.modulus.end()));
        // Copied, because the caller's record belongs to one pass of its loop while finish() still
        // needs the axis label.
        last_ = c;
        switch (ordinate_) {
            case Ordinate::Amplitude: {
                LabelText label;
                // With a body the label names body and variable; without one a general response is
                // shown by its description, as its name says little to the reader.
                if (!body.empty()) label.body(body).add(2, name);
                else label.add(0, c.general ? std::string_view(c.description) : name);
                label.add(2, "Dir=" + response_graphs::fixed_text(direction, 1, 6));
                if (with_froude) label.add(2, "Fro=" + response_graphs::fixed_text(froude, 2, 6));
                // A refused curve does not stop the loops, so each further combination that finds
                // no room gets its own warning.
                if (!curves_.add(v.x, v.modulus, label.text())) return refused(name, direction, with_froude, froude, body);
                line5_ = "Amplitude of Response Variable";
                return true;
            }
            case Ordinate::PhaseAndAmplitude: {
                // The curve needs no label, since the heading lines name the single combination
                // shown.
                if (!curves_.add(v.x, v.modulus, "")) return refused(name, direction, with_froude, froude, body);
                GraphInterface& g = response_graphs::graph_interface();
                // The phase curve is built now, while the values are at hand, but is added to a
                // display in finish(), once the upper display exists. Just its record number is
                // kept. If a step fails it becomes -1, which finish() turns into a status of -1
                // after the amplitude graph has been drawn.
                std::int32_t x_set = -1, y_set = -1;
                if (g.add_data_set(v.x, x_set) != 0 || g.add_data_set(v.phase, y_set) != 0 ||
                    g.make_curve(x_set, y_set, -1, "", phase_record_) != 0)
                    phase_record_ = -1;
                headings(name, direction, with_froude, froude, body, c);
                // False ends the loops: the graph holds one combination, and its headings are
                // already set.
                return false;
            }
            case Ordinate::RealAndImaginary: {
                // The two parts are separate curves over the same x values; the imaginary part is
                // tried only after the real part was accepted.
                if (!curves_.add(v.x, v.re, "Real part") || !curves_.add(v.x, v.im, "Imaginary part"))
                    return refused(name, direction, with_froude, froude, body);
                headings(name, direction, with_froude, froude, body, c);
                return false;
            }
        }
        return true;
    }

    // Phase and separate parts need an imaginary part, so DISTRF skips variables stored without
    // one when this is true.
    bool wants_complex() const { return ordinate_ != Ordinate::Amplitude; }

    void finish() {
        if (curves_.count() == 0) {
            MSGPUT("No Response variable is displayed");
            MSGUSE(2);
            status_ = -1;
            return;
        }
        GraphInterface& g = response_graphs::graph_interface();
        // A response that is practically zero gets an axis from 0 to 1 in steps of 0.25, so that
        // tiny values do not fill the graph as if they mattered. Limits fixed by the user stay.
        if (largest_ <= kSmallAmplitude) response_graphs::limits_unless_fixed("Y", 0.0f, 1.0f, 0.25f);
        // Made once and used for both graphs, so that the two stacked X axes carry the same title.
        const std::string x_axis = drawing_text(x_title(abscissa_, last_));
        g.put_axis_title("X", x_axis);
        g.put_axis_title("Y", ordinate_ == Ordinate::RealAndImaginary ? "Real / Imaginary part" : "Amplitude");
        if (ordinate_ == Ordinate::PhaseAndAmplitude) {
            // The headings belong to the phase graph above.
            g.put_title_line(5, "");
            g.put_title_line(6, "");
        } else {
            g.put_title_line(5, drawing_text(line5_));
            g.put_title_line(6, drawing_text(line6_));
        }
        if (g.draw() != 0) {
            status_ = -1;
            return;
        }
        // What follows draws the phase graph. The amplitude graph must be complete by now, because
        // its display is ended next.
        if (ordinate_ != Ordinate::PhaseAndAmplitude) return;
        // Ends the amplitude display, then creates and places the upper one. The graph display
        // gets its full window back here, after its drawing, so that the reduced viewport does not
        // remain for the next graph.
        if (g.end_display() != 0 || g.initiate_display(response_graphs::kPhaseDisplay) != 0 ||
            g.set_viewport(response_graphs::kPhaseDisplay, response_graphs::phase_viewport(titles_.count)) != 0 ||
            g.set_viewport(response_graphs::kGraphDisplay, {0.0f, 1.0f, 0.0f, 1.0f}) != 0 ||
            g.begin_display(response_graphs::kPhaseDisplay) != 0) {
            status_ = -1;
            return;
        }
        g.put_adjust("Adjust");
        // The user titles return to the upper graph, each under its old number, so blank lines
        // between them are kept.
        for (std::int32_t k = 1; k <= 4; ++k) g.put_title_line(k, titles_.lines[static_cast<std::size_t>(k - 1)]);
        g.put_title_line(5, drawing_text(line5_));
        g.put_title_line(6, drawing_text(line6_));
        // A record of -1 means that show() could not build the phase curve; the amplitude graph
        // stays drawn but the call reports failure.
        if (phase_record_ < 0 || g.add_curve(phase_record_, "Points") != 0) {
            status_ = -1;
            return;
        }
        // Covers the whole range fetch() can produce, with marks at -180, -90, 0, 90 and 180
        // degrees.
        g.put_axis_limits("Y", {true, -180.0f, 180.0f, 90.0f});
        g.put_axis_title("X", x_axis);
        g.put_axis_title("Y", "Phase");
        if (g.draw() != 0) status_ = -1;
    }

private:
    static std::string drawing_text(std::string_view text) { return drawing::escaped_text(text); }

    // Reads the values and brings them into the units of the graph. The steps depend on each
    // other: rotations are converted first, modulus and phase follow from the converted parts, and
    // the abscissa changes last. Returns false when nothing is stored, and v is then unchanged.
    bool fetch(std::string_view name, float direction, float froude, const Control& c, Values& v) const {
        std::vector<float> f(response::kFirstOrderValues), re(f.size()), im(f.size());
        std::int32_t n = 0, st = 0;
        {
            const QuietFetch quiet;
            RSTRDF(name, direction, froude, n, f, re, im, st);
        }
        // A successful read without values counts as missing; later code relies on at least one
        // point.
        if (st != 0 || n <= 0) return false;
        // The count is held to the buffer size, so the resizing below can shorten the lists but
        // not add invented zeros.
        const auto count = static_cast<std::size_t>(std::min<std::int32_t>(n, response::kFirstOrderValues));
        f.resize(count);
        re.resize(count);
        im.resize(count);
        // Scaling both parts by the same factor scales the modulus and leaves the phase as it was.
        // Parts of 0.03 and 0.04 rad become 1.72 and 2.29 degrees, with modulus 2.86 instead of
        // 0.05.
        if (degrees_ && rotation(name)) {
            for (float& r : re) r = static_cast<float>(r * kDegrees);
            for (float& i : im) i = static_cast<float>(i * kDegrees);
        }
        v.modulus.resize(count);
        for (std::size_t k = 0; k < count; ++k) v.modulus[k] = static_cast<float>(std::hypot(double(re[k]), double(im[k])));
        if (ordinate_ == Ordinate::PhaseAndAmplitude) {
            // For a floating type min() is the smallest positive normal number, about 1.2e-38, and
            // not the most negative one. The test therefore catches zero and denormal amplitudes.
            constexpr float kZero = std::numeric_limits<float>::min();
            v.phase.resize(count);
            for (std::size_t k = 0; k < count; ++k) {
                // atan2 gives (-180, 180]; a vanishing amplitude has no phase.
                v.phase[k] = v.modulus[k] <= kZero ? 0.0f
                                                   : static_cast<float>(std::atan2(double(im[k]), double(re[k])) * kDegrees);
                // A negative real part with an imaginary part of -0.0, or one so small that the
                // result rounds, gives exactly -180. Moving it to 180 keeps such points together
                // with those whose imaginary part is +0.0; otherwise the curve would jump across
                // the full height.
                if (v.phase[k] <= -180.0f) v.phase[k] = 180.0f;
            }
        }
        // The encounter frequencies replace the wave frequencies in f. The direction is held in
        // degrees and converted to radians for this call.
        if (abscissa_ == 4) {
            RSENCF(static_cast<std::int32_t>(count), froude, static_cast<float>(direction * std::numbers::pi / 180.0), f);
        } else if (abscissa_ == 5) {
            // Hertz is the angular frequency divided by 2 pi: 1 rad/s becomes about 0.159 Hz.
            for (float& w : f) w = static_cast<float>(w * 0.5 / std::numbers::pi);
        } else if (ordinate_ == Ordinate::PhaseAndAmplitude) {
            // The lists drawn against x go into the call together with it. The real and imaginary
            // parts are not drawn in this mode and are left out.
            response_graphs::convert_abscissa(abscissa_, c.depth, f, {&v.modulus, &v.phase});
        } else {
            response_graphs::convert_abscissa(abscissa_, c.depth, f, {&v.modulus, &re, &im});
        }
        // The buffers are moved out, so f, re and im must not be used after these lines.
        v.x = std::move(f);
        v.re = std::move(re);
        v.im = std::move(im);
        return true;
    }

    // Warns, counts the curve as left out and returns true, so that show() can hand the result
    // straight back to the loops.
    bool refused(std::string_view name, float direction, bool with_froude, float froude, std::string_view body) {
        too_many(name, direction, with_froude, froude, body);
        curves_.left_out();
        return true;
    }

    // The heading lines of the phase and parts graphs.
    void headings(std::string_view name, float direction, bool with_froude, float froude, std::string_view body,
                  const Control& c) {
        LabelText five;
        if (ordinate_ == Ordinate::PhaseAndAmplitude) {
            if (c.general) five.add(0, "Phase and Amplitude of").add(1, c.description);
            else five.add(0, "Phase and Amplitude of Response Variable:").add(1, name);
        } else {
            if (c.general) five.add(0, "Real and Imaginary part of").add(1, c.description);
            else five.add(0, "Real and Imaginary part of Response").add(1, "Variable:").add(1, name);
        }
        line5_ = five.text();
        LabelText six;
        six.add(0, "for Direction:").add(1, response_graphs::free_text(direction));
        if (with_froude) {
            // The edit routine writes into an existing string, so the field of 13 characters must
            // be there beforehand; the number gets two decimals.
            std::string field(13, ' ');
            platform::edit_f(field, froude, 2);
            six.add(1, "and Froude number:").add(1, field);
        }
        if (!body.empty()) six.add(1, "and Body:").add(1, body);
        line6_ = six.text();
    }

    std::int32_t& status_;
    response_graphs::GraphCurves curves_;
    std::int32_t abscissa_ = 1;
    Ordinate ordinate_ = Ordinate::Amplitude;
    bool degrees_ = false;
    // Largest modulus over the combinations fetched so far; it decides about the preset Y limits.
    float largest_ = 0.0f;
    Control last_;
    UserTitles titles_;
    // Curve record of the phase graph; -1 until show() has built it, and again when building
    // fails.
    std::int32_t phase_record_ = -1;
    std::string line5_, line6_;
};

// Holds the count between 0 and the list length before cutting: 5 asked of a list of 3 gives 3,
// and -1 gives an empty list. The negative case must be caught before the cast to an unsigned
// type.
std::span<const std::string> first(std::span<const std::string> list, std::int32_t count) {
    return list.first(std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), list.size()));
}

}  // namespace

void DISTRF(std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t NNAME,
            std::span<const std::string> NAMES, std::int32_t NDIR, std::span<const float> DIRECTIONS,
            std::int32_t NFRO, std::span<const float> FROUDES, std::int32_t& STATUS) {
    STATUS = 0;
    // Declared before the graph, so it is destroyed after it and covers the drawing as well as the
    // reading.
    const response::DirectoryBracket bracket;
    TransferGraph graph(STATUS);
    if (!graph.prepare_two_graphs()) {
        STATUS = -1;
        return;
    }
    const response_graphs::FroudeList froudes = response_graphs::froude_list(NFRO, FROUDES);
    const std::span<const float> directions =
        DIRECTIONS.first(std::min<std::size_t>(static_cast<std::size_t>(std::max(NDIR, 0)), DIRECTIONS.size()));
    // Shared by the calls of the lambda. A return from the lambda ends just the current body, so
    // the flag is tested again at each name to let the remaining bodies pass without further
    // curves.
    bool more = true;
    response_graphs::for_each_body(NBODY, BODIES, [&](std::string_view body) {
        for (const std::string& padded_name : first(NAMES, NNAME)) {
            if (!more) return;
            // Names may come padded with blanks; the comparison with the rotation names needs them
            // trimmed.
            const std::string_view name = services::trim_trailing(padded_name);
            Control c;
            // Names without a control record are skipped without a message. Descriptions are cut
            // to 46 characters to keep labels and headings short.
            if (!fetch_control(name, 46, c)) continue;
            if (graph.wants_complex() && !c.complex) continue;
            for (const float direction : directions) {
                for (const float froude : froudes.values) {
                    more = graph.show(body, name, direction, froude, froudes.given, c);
                    if (!more) return;
                }
            }
        }
    });
    // Reached also when nothing was shown; it then gives the message and sets the status to -1.
    graph.finish();
}

void DISTFS(std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t NFREQ,
            std::span<const float> FREQUENCIES, std::int32_t COMPONENT, float DIRECTION, std::int32_t LOWER,
            std::int32_t UPPER, std::int32_t NFRO, std::span<const float> FROUDES, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string_view component = response_graphs::component_text(COMPONENT);
    // An empty text is the range test for the component, made before a directory or curve is
    // touched.
    if (component.empty()) {
        MSGPUT("Sectional force diagram: the component runs from 1 to 6, not");
        MSGINT(1, COMPONENT);
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    // The limits are checked only for a range that holds sections. With UPPER below LOWER the
    // section loop does not run, and the call ends with the message that no diagram is displayed.
    if (UPPER >= LOWER && (LOWER < 0 || UPPER > response_graphs::kMaxSection)) {
        MSGPUT("Sectional force diagram: the sections run from 0 to 999, not");
        MSGINT(1, LOWER);
        MSGADD(1, "to");
        MSGINT(1, UPPER);
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    const response::DirectoryBracket bracket;
    const response_graphs::FroudeList froudes = response_graphs::froude_list(NFRO, FROUDES);
    const std::span<const float> frequencies =
        FREQUENCIES.first(std::min<std::size_t>(static_cast<std::size_t>(std::max(NFREQ, 0)), FREQUENCIES.size()));
    response_graphs::GraphCurves curves(STATUS);
    response_graphs::for_each_body(NBODY, BODIES, [&](std::string_view body) {
        for (const float frequency : frequencies) {
            // Reset for each frequency. Once set, it ends the remaining Froude numbers of that
            // frequency, while the next frequency starts afresh.
            bool abandoned = false;
            for (std::size_t f = 0; f < froudes.values.size() && !abandoned; ++f) {
                const float froude = froudes.values[f];
                std::vector<float> x, y;
                for (std::int32_t section = LOWER; section <= UPPER; ++section) {
                    const std::string name = response_graphs::sectional_name(section, COMPONENT);
                    Control c;
                    // A section without its transfer function ends this frequency.
                    if (!fetch_control(name, 72, c)) {
                        // The points collected so far for this curve are dropped too, because the
                        // flag is tested before the curve is added.
                        abandoned = true;
                        break;
                    }
                    float re = 0.0f, im = 0.0f;
                    std::int32_t st = 0;
                    {
                        const QuietFetch quiet;
                        RSTRSF(name, DIRECTION, froude, frequency, re, im, st);
                    }
                    // A section that has its control record but no values at this frequency leaves
                    // out one point; the curve continues with the next section.
                    if (st != 0) continue;
                    x.push_back(static_cast<float>(section));
                    // The diagram shows the modulus of the complex force: parts 3 and 4 give 5.
                    y.push_back(static_cast<float>(std::hypot(double(re), double(im))));
                }
                // A curve without a point is not added, so it uses no place among the curves and
                // gets no label.
                if (abandoned || x.empty()) continue;
                LabelText label;
                label.body(body).add(body.empty() ? 0 : 2, "Freq=" + response_graphs::fixed_text(frequency, 3));
                if (froudes.given) label.add(2, "Fro=" + response_graphs::fixed_text(froude, 2));
                curves.add_or_report(x, y, label.text());
            }
        }
    });
    LabelText line6;
    line6.add(0, component).add(1, "for Direction").add(1, response_graphs::fixed_text(DIRECTION, 1));
    curves.finish({"Section number", std::string(component), "Sectional Force Diagram", "Sectional Force Diagram",
                   line6.text()},
                  "No Sectional force diagram is displayed");
}
