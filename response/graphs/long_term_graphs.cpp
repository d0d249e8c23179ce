// response/graphs/long_term_graphs.cpp
//
// DISLTP, DISLTH and DISLTS: the stored long-term responses of the data sets as
// curves of the open graph display.
#include "response/graphs/long_term_graphs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "response/directories/directory_bracket.hpp"
#include "response/graphs/graph_frame.hpp"
#include "response/stores/result_stores.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using response_graphs::FroudeList;
using response_graphs::LabelText;
using response_graphs::QuietFetch;

// The entry of a result that holds all directions taken together.
constexpr float kAllDirections = 361.0f;
// Sizes the buffer that RSLTIX fills, and caps the count it gives back.
constexpr std::size_t kMostDirections = 361;
constexpr std::size_t kMostLevels = 10;
constexpr std::size_t kMostParameters = 9;
constexpr std::string_view kNothing = "No long term response is displayed";

bool all_directions(float direction) { return std::lround(direction) == 361; }

// The control record of a long-term result is there.
bool result_exists(std::string_view name) {
    std::array<char, 16> type{};
    std::array<char, 3 * 72> text{};
    std::int32_t st = 0;
    // Stays in force to the end of the function: a result that is absent is an expected answer
    // here and gives no message.
    const QuietFetch quiet;
    RSLTCA("GET", name, type, text, st);
    return st == 0;
}

// The distinct stored directions of a result (degrees).
std::vector<float> stored_directions(std::string_view name) {
    // The list starts at full size because RSLTIX writes into it, and is cut to the count found
    // afterwards.
    std::vector<float> dirs(kMostDirections, 0.0f);
    std::array<float, 10> froudes{};
    std::int32_t nd = 0, nf = 0, st = 0;
    const QuietFetch quiet;
    RSLTIX(name, nd, dirs, nf, froudes, st);
    // A failed read gives an empty list, not an error. DISLTP then adds no all-directions curve,
    // and DISLTH finds no points.
    if (st != 0) nd = 0;
    dirs.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(nd, 0, kMostDirections)));
    return dirs;
}

// One decimal: 45 gives "Dir=45.0".
std::string direction_part(float direction) { return "Dir=" + response_graphs::fixed_text(direction, 1); }
std::string froude_part(float froude) { return "Fro=" + response_graphs::fixed_text(froude, 2); }

// A label of a long-term curve: the body part, then the first part after two blanks
// when there is a body, else without blanks.
LabelText label_start(std::string_view body, std::string_view first) {
    LabelText label;
    // With body HULL and first part RES the label starts "HULL:  RES"; without a body it starts
    // "RES", so no label begins with blanks.
    label.body(body).add(body.empty() ? 0 : 2, first);
    return label;
}

response_graphs::GraphTexts long_term_texts(const LongTermKind& kind, std::string_view x_axis) {
    return {std::string(x_axis), "Response", kind.slamming ? "Specific Point" : "Response Variable",
            kind.slamming ? "Long Term Slamming Response" : "Long Term Response", ""};
}

// Keeps a caller's count within its list: a count of 5 for 3 names gives 3, and a negative count
// gives none.
std::span<const std::string> first(std::span<const std::string> list, std::int32_t count) {
    return list.first(std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), list.size()));
}

}  // namespace

// Draws one curve for each combination of body, result, Froude number and direction that has
// stored levels. Combinations without data are passed over silently and leave STATUS alone; only a
// refused curve raises it, and finish sets -1 when nothing is drawn.
void DISLTP(const LongTermKind& KIND, std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t NNAME,
            std::span<const std::string> NAMES, std::int32_t NDIR, std::span<const float> DIRECTIONS,
            std::int32_t NFRO, std::span<const float> FROUDES, std::int32_t& STATUS) {
    STATUS = 0;
    // for_each_body changes the current data set, so the bracket has to be in place before the
    // loop to bring the caller's directory back on return.
    const response::DirectoryBracket bracket;
    const FroudeList froudes = response_graphs::froude_list(NFRO, FROUDES);
    const std::vector<float> chosen(DIRECTIONS.begin(),
                                    DIRECTIONS.begin() + std::clamp<std::ptrdiff_t>(NDIR, 0, DIRECTIONS.size()));
    response_graphs::GraphCurves curves(STATUS);
    response_graphs::for_each_body(NBODY, BODIES, [&](std::string_view body) {
        for (const std::string& padded_name : first(NAMES, NNAME)) {
            const std::string_view name = services::trim_trailing(padded_name);
            if (!result_exists(name)) continue;
            // A fresh copy for each result, so that the all-directions entry added for one does
            // not carry over to the next.
            std::vector<float> directions = chosen;
            const std::vector<float> stored = stored_directions(name);
            // Only the last stored direction is looked at, so the all-directions entry is
            // recognised only at the end of the list.
            if (!stored.empty() && all_directions(stored.back())) directions.push_back(kAllDirections);
            for (const float froude : froudes.values) {
                for (const float direction : directions) {
                    std::array<float, kMostLevels> levels{}, values{};
                    std::array<float, kMostParameters> par{};
                    std::int32_t np = 0, npar = static_cast<std::int32_t>(kMostParameters), st = 0;
                    {
                        // The inner block ends the quiet state right after the read, so that a
                        // report from add_or_report further down is not held back as well.
                        const QuietFetch quiet;
                        RSLTDF(name, direction, froude, np, levels, values, npar, par, st);
                    }
                    if (st != 0 || np <= 0) continue;
                    // A fitted distribution (parameter 5 zero) is drawn at its first five
                    // levels, at most those stored.
                    std::int32_t n = np;
                    // With 8 levels stored such a curve takes 5, with 3 stored it takes 3. The
                    // count in npar is tested first, so that par[4] is read only when a fifth
                    // parameter is there.
                    if (npar >= 5 && par[4] == 0.0f) n = std::min(n, 5);
                    // Keeps the spans passed on below within the two arrays; np was positive, so
                    // at least one point remains.
                    n = std::min<std::int32_t>(n, kMostLevels);
                    LabelText label = label_start(body, name);
                    // The entry for all directions is labelled in words, since "Dir=361.0" would
                    // read like a real heading.
                    label.add(2, all_directions(direction) ? "All Inc." : direction_part(direction));
                    if (froudes.given) label.add(2, froude_part(froude));
                    const auto count = static_cast<std::size_t>(n);
                    curves.add_or_report(std::span<const float>(levels).first(count),
                                         std::span<const float>(values).first(count), label.text());
                }
            }
        }
    });
    curves.finish(long_term_texts(KIND, "-Log10(Prob)"), kNothing);
}

// Takes its directions from each stored result, not from the caller, and reads one value per
// direction at PROB. The points of one body, result and Froude number form one curve.
void DISLTH(const LongTermKind& KIND, std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t NNAME,
            std::span<const std::string> NAMES, float PROB, std::int32_t NFRO, std::span<const float> FROUDES,
            std::int32_t& STATUS) {
    STATUS = 0;
    const response::DirectoryBracket bracket;
    const FroudeList froudes = response_graphs::froude_list(NFRO, FROUDES);
    response_graphs::GraphCurves curves(STATUS);
    response_graphs::for_each_body(NBODY, BODIES, [&](std::string_view body) {
        for (const std::string& padded_name : first(NAMES, NNAME)) {
            const std::string_view name = services::trim_trailing(padded_name);
            if (!result_exists(name)) continue;
            const std::vector<float> stored = stored_directions(name);
            for (const float froude : froudes.values) {
                std::vector<float> x, y;
                for (const float direction : stored) {
                    // The entry for all directions taken together has no place on a direction
                    // axis, so it is no point of the curve.
                    if (all_directions(direction)) continue;
                    float value = 0.0f;
                    std::int32_t st = 0;
                    {
                        const QuietFetch quiet;
                        RSLTPV(name, direction, froude, PROB, value, st);
                    }
                    // A direction without a value drops only its own point. As x and y are
                    // extended together below, they stay equally long.
                    if (st != 0) continue;
                    x.push_back(direction);
                    y.push_back(value);
                }
                // Without this an empty curve would be handed to the graph store.
                if (x.empty()) continue;
                LabelText label = label_start(body, name);
                if (froudes.given) label.add(2, froude_part(froude));
                curves.add_or_report(x, y, label.text());
            }
        }
    });
    response_graphs::GraphTexts texts = long_term_texts(KIND, "Wave Direction");
    // Four decimals, so a PROB of 8 is shown as "8.0000".
    texts.line6 = "Probability level: " + response_graphs::fixed_text(PROB, 4);
    curves.finish(texts, kNothing);
}

// Checks the component and the section range before anything is opened, then builds each curve
// over the sections, with the section number as abscissa. A refused argument returns with STATUS
// -1 and does not reach finish.
void DISLTS(std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t COMPONENT, float PROB,
            std::int32_t NDIR, std::span<const float> DIRECTIONS, std::int32_t LOWER, std::int32_t UPPER,
            std::int32_t NFRO, std::span<const float> FROUDES, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string_view component = response_graphs::component_text(COMPONENT);
    // component_text is empty outside 1 to 6, so this test is also the range check that
    // sectional_name relies on below.
    if (component.empty()) {
        MSGPUT("Sectional force diagram: the component runs from 1 to 6, not");
        MSGINT(1, COMPONENT);
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    // Checking the two ends covers each section between them. An empty range such as 5 to 3 passes
    // here; its loop then does not run, and finish reports that nothing is displayed.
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
    const FroudeList froudes = response_graphs::froude_list(NFRO, FROUDES);
    const auto ndir = std::min<std::size_t>(static_cast<std::size_t>(std::max(NDIR, 0)), DIRECTIONS.size());
    response_graphs::GraphCurves curves(STATUS);
    response_graphs::for_each_body(NBODY, BODIES, [&](std::string_view body) {
        for (const float froude : froudes.values) {
            for (std::size_t d = 0; d < ndir; ++d) {
                const float direction = DIRECTIONS[d];
                std::vector<float> x, y;
                for (std::int32_t section = LOWER; section <= UPPER; ++section) {
                    // Section 12 and component 3 give "SECL123". The component is always the last
                    // digit, so names of different sections do not collide, and 999 with 6 just
                    // fills the 8 characters.
                    const std::string name = response_graphs::sectional_name(section, COMPONENT);
                    // A section without a result is left out of the curve and does not end it.
                    if (!result_exists(name)) continue;
                    float value = 0.0f;
                    std::int32_t st = 0;
                    {
                        const QuietFetch quiet;
                        RSLTPV(name, direction, froude, PROB, value, st);
                    }
                    if (st != 0) continue;
                    x.push_back(static_cast<float>(section));
                    y.push_back(value);
                }
                if (x.empty()) continue;
                LabelText label = label_start(body, direction_part(direction));
                if (froudes.given) label.add(2, froude_part(froude));
                curves.add_or_report(x, y, label.text());
            }
        }
    });
    // This line gets 72 characters instead of the default 60.
    LabelText line6(72);
    line6.add(0, component).add(1, "for probability level").add(1, response_graphs::fixed_text(PROB, 4));
    // The empty third text is the legend, which is therefore not written.
    curves.finish({"Section number", std::string(component), "", "Long Term Response, Sectional Force Diagram",
                   line6.text()},
                  kNothing);
}
