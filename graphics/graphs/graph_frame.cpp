// graphics/graphs/graph_frame.cpp
//
// What every graph routine shares: the state record and its first-use
// initialisation, the prologue and epilogue that put the graph routines into the
// package's error report (one package call per top-level graph routine), the axis
// scaling, the polyline and pen routines, the option-keyword matcher, the rectangle
// routine and the small readers of the package's attributes.
#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/package_state.hpp"

namespace graphs {

namespace {
// Built on the first call and kept for the whole run, so the routines here all work on one shared
// record.
GraphState& the_state() {
    static GraphState state;
    return state;
}
}  // namespace

GraphState& graph_state() { return the_state(); }

// Assigns over the existing record, so references obtained earlier from graph_state() stay valid
// but see the fresh values.
void reset_graph_module() { the_state() = GraphState{}; }

// With no poll bound the answer is false, so drawing runs on.
bool drawing_interrupted() {
    const GraphState& g = the_state();
    return g.interrupt_poll != nullptr && g.interrupt_poll();
}

}  // namespace graphs

namespace {

using graphs::graph_state;
using graphs::GraphState;

ZelgPackageState& package() { return graphics::zelg_state(); }

void identity(ZelgMatrix& m) {
    m.fill(0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// The package must be set up before the first graph routine counts its call: its
// initialisation starts the error record afresh.
void ensure_package() {
    ZelgPackageState& p = package();
    if (!zelg_is_true(p.packageInitialised)) {
        // Set ahead of G1INIT, so a graph routine entered during the initialisation would not
        // start it a second time.
        p.packageInitialised = kZelgTrue;
        G1INIT();
    }
}

// Pushes the routine on a stack that fills from index 1; depth 1 is the call made from outside the
// module. Each level advances the package's call counter, but only the outermost value is
// remembered for GREXIT.
void enter(std::int32_t number) {
    ensure_package();
    GraphState& g = graph_state();
    ZelgErrorRecord& e = package().errorRecord;
    ++e.callCounter;
    e.argumentNumber = 0;
    // Code 163 is error 16 with severity 3, which ends the program, so the push below does not run
    // past the stack's limit.
    if (g.depth >= graphs::kStackDepth) G1ERRS(163, g.depth);
    ++g.depth;
    g.stack[static_cast<std::size_t>(g.depth)] = number;
    e.routineNumber = number;
    if (g.depth == 1) g.outer_call = e.callCounter;
}

}  // namespace

void GRINIT() {
    GraphState& g = graph_state();
    g.tolerance = 1.0e-6f;
    g.undefined = graphs::kUndefined;
    g.two_d = 1;
    // Reached by both prologues. On a change from 2-D to 3-D use this block is skipped, so the
    // call depth, page limits and axis definitions survive while the style defaults around it are
    // set again. The callers must therefore update first_use only after this routine returns.
    if (g.first_use == graphs::FirstUse::kNone) {
        g.depth = 0;
        for (std::size_t k = 1; k <= 3; ++k) {
            g.page_lower[k] = 0.15f;
            g.page_upper[k] = 0.85f;
            g.page_changed[k] = true;
            g.value_changed[k] = false;
            g.defined[k] = false;
        }
        g.current_kind = 0;
        g.scaled = false;
        identity(g.plot_to_page);
    }
    g.annotation = {0, 0, 0, 0};
    g.title_placement = {0, 0, 0};
    g.title_size = 1.0f;
    g.axis_pen = 1;
    g.pie_x = 0.5f;
    g.pie_y = 0.5f;
    g.pie_radius = 0.35f;
    g.pie_flags = 0;
    // Hatching, curves, bars and markers.
    g.hatch_lines = 1;
    g.hatch_width = 0.0f;
    g.hatch_lines2 = 0;
    g.hatch_width2 = 0.0f;
    g.bar_hatch_spacing = 2.0f;
    g.outline_pen = 1;
    g.marker_fill_spacing = 0.3f;
    g.coordinate_kind = {0, 1, 2, 3};
}

void GRENTR(std::int32_t number) {
    GraphState& g = graph_state();
    if (g.first_use == graphs::FirstUse::kNone) {
        GRINIT();
        g.first_use = graphs::FirstUse::kTwoD;
    }
    enter(number);
}

void GR3ENT(std::int32_t number) {
    GraphState& g = graph_state();
    // True for the first 3-D call even after 2-D work. Later 2-D calls leave kThreeD in place,
    // because GRENTR initialises only from kNone.
    if (g.first_use != graphs::FirstUse::kThreeD) {
        GRINIT();
        g.three = graphs::ThreeDState{};
        g.first_use = graphs::FirstUse::kThreeD;
    }
    enter(number);
}

void GREXIT() {
    GraphState& g = graph_state();
    ZelgErrorRecord& e = package().errorRecord;
    if (g.depth < 1) G1ERRS(163, g.depth);
    // Takes back the counts of nested routines: if the outer call was number 7 and it entered two
    // others, the counter returns from 9 to 7.
    e.callCounter = g.outer_call;
    --g.depth;
    // Names the caller again, so that its later errors are reported under its own number. After
    // the outermost exit the last number stays.
    if (g.depth > 0) e.routineNumber = g.stack[static_cast<std::size_t>(g.depth)];
    e.argumentNumber = 0;
}

void GRARGN(std::int32_t n) { package().errorRecord.argumentNumber = n; }

void GRSCAL() {
    GraphState& g = graph_state();
    // Whatever changes an axis must clear this flag as GRAXCH does, or the old scaling stays in
    // use.
    if (g.scaled) return;
    for (std::size_t k = 1; k <= 2; ++k) {
        // Error 61 with severity 3 ends the program, so the limits read below belong to a defined
        // axis.
        if (!g.defined[k]) G1ERRS(613, static_cast<std::int32_t>(k));
        if (!(g.value_changed[k] || g.page_changed[k])) continue;
        const float lower = g.value_lower[k];
        const float upper = g.value_upper[k];
        const float step = g.step[k];
        // Values 0 to 10 on the page range 0.15 to 0.85 give scale 0.07 and offset 0.15, so value
        // 5 lands at 0.5.
        const float scale = (g.page_upper[k] - g.page_lower[k]) / (upper - lower);
        g.scale[k] = scale;
        g.offset[k] = g.page_lower[k] - lower * scale;
        g.page_step[k] = step * scale;
        g.value_changed[k] = false;
        g.page_changed[k] = false;
        // The first tick is the first multiple of the step at or beyond the lower value;
        // a value a little past a multiple counts as that multiple.
        const float e = lower / step;
        // Added before truncation, this rounds up. Lower 3 with step 2 gives e = 1.5,
        // trunc(2.4999) = 2 and a first tick at 4. Truncation goes towards zero, so a negative e
        // needs one less: lower -3 gives trunc(-1.5001) = -1 and a tick at -2. Large quotients get
        // a wider margin because single precision is coarser there.
        float f = std::fabs(e) > 1000.0f ? 0.99f : 0.9999f;
        if (e < 0.0f) f -= 1.0f;
        // From a quotient of 32000 on, no multiple is sought and the lower value itself is the
        // first tick.
        const float first = std::fabs(e) < 32000.0f ? std::trunc(e + f) * step : lower;
        g.first_tick[k] = first;
        // The extra 0.0001 keeps a tick at the upper value when the division rounds slightly low:
        // first 4, upper 10 and step 2 give trunc(4.0001) = 4 ticks.
        g.tick_count[k] = static_cast<std::int32_t>(std::trunc((upper - first) / step + 1.0001f));
        g.first_offset[k] = scale * (first - lower);
        const std::size_t i = k - 1;
        // The scale goes on the diagonal (elements 0 and 5) and the offset into elements 12 and
        // 13; the rest of the matrix is untouched.
        g.plot_to_page[4 * i + i] = scale;
        g.plot_to_page[12 + i] = g.offset[k];
    }
    g.scaled = true;
}

void GRPOLY(std::span<const float> x, std::span<const float> y, std::int32_t n, bool closed, std::int32_t pen) {
    if (n < 1) return;
    const auto count = static_cast<std::size_t>(n);
    PNTC2(x[0], y[0], 0);
    for (std::size_t i = 1; i < count; ++i) PNTC2(x[i], y[i], pen);
    if (closed) PNTC2(x[0], y[0], pen);
}

std::int32_t GRKEYW(std::string_view table, std::int32_t count, std::string_view key, std::int32_t width,
                    std::int32_t key_length) {
    // Clamped to the real key size, so the comparison below cannot read past the key.
    const auto klen = static_cast<std::size_t>(std::clamp<std::int32_t>(key_length, 0, static_cast<std::int32_t>(key.size())));
    for (int pass = 0; pass < 2; ++pass) {
        for (std::int32_t w = 0; w < count; ++w) {
            const auto start = static_cast<std::size_t>(w * width);
            if (start >= table.size()) break;
            const std::string_view word = table.substr(start, static_cast<std::size_t>(width));
            std::size_t significant = word.find(' ');
            // A word ends at its first blank; one that fills the width or starts with a blank is
            // compared over its full width.
            if (significant == std::string_view::npos || significant == 0) significant = word.size();
            if (significant > klen) continue;
            bool match = true;
            for (std::size_t c = 0; c < significant && match; ++c) {
                char k = key[c];
                if (pass == 1 && k >= 'a' && k <= 'z') k = static_cast<char>(k - 'a' + 'A');
                match = k == word[c];
            }
            // The first match wins and the key may be longer than the word, so a word that is the
            // beginning of another hides it if it stands earlier in the table.
            if (match) return w + 1;
        }
    }
    return 0;
}

void GRAXCH(std::int32_t kind) {
    GraphState& g = graph_state();
    const auto k = static_cast<std::size_t>(kind);
    g.defined[k] = true;
    g.value_changed[k] = true;
    g.scaled = false;
    // The position of the axis in use is saved under its side and kind before the selection is
    // dropped below.
    if (g.current_kind != 0 && g.current_side != 0)
        g.saved_position[static_cast<std::size_t>(g.current_side)][static_cast<std::size_t>(g.current_kind)] =
            g.position;
    g.current_kind = 0;
    GRPLOT(0.5f, 1.0f, 0);
}

void GRPLOT(float x, float y, std::int32_t pen) {
    // Leaves the remembered last point as it was, too.
    if (pen == -1) return;
    PNTC2(x, y, pen == 0 ? 0 : pen);
    GraphState& g = graph_state();
    g.last_x = x;
    g.last_y = y;
}

void PLOREC(float x1, float x2, float y1, float y2, std::int32_t pen) {
    GRENTR(676);
    if (pen != 0) {
        GRARGN(5);
        pen = G1CHKI(pen, 1, 255);
        // Starts in the middle of the y1 side, so the closing draw ends within a side and all four
        // corners are interior points of the line. For x 0 to 4 and y 0 to 2 the path is (2,0),
        // (4,0), (4,2), (0,2), (0,0), (2,0).
        const std::array<float, 5> x = {(x1 + x2) / 2.0f, x2, x2, x1, x1};
        const std::array<float, 5> y = {y1, y1, y2, y2, y1};
        GRPOLY(x, y, 5, true, pen);
    }
    GREXIT();
}

namespace graphs::internal {

void read_text_attributes() {
    std::array<std::int32_t, 1> ints{};
    TXTINQ(ints, 0, graph_state().text, 10);
}

void current_point(float& x, float& y, float& z) { PNTINQ(x, y, z); }

std::int32_t current_colour() {
    std::array<std::int32_t, 5> ints{};
    std::array<float, 1> reals{};
    LINQ(ints, 5, reals, 0);
    return ints[4];
}

void measure_text(std::string_view text, float& width, std::int32_t& lines) {
    width = 0.0f;
    lines = 1;
    TXTBOX(text, static_cast<std::int32_t>(text.size()), width, lines);
}

std::int32_t trimmed_length(std::string_view text, std::int32_t length) {
    std::int32_t n = std::min<std::int32_t>(length, static_cast<std::int32_t>(text.size()));
    // Trailing null characters are dropped like blanks.
    while (n > 0 && (text[static_cast<std::size_t>(n - 1)] == ' ' || text[static_cast<std::size_t>(n - 1)] == '\0'))
        --n;
    return n;
}

std::int32_t node_state(std::span<const std::int32_t> work, std::int64_t node) {
    // Sixteen nodes share a word: node 17 has bit 34, which is word 1, shift 2. The shift is even
    // and at most 30, so a state never straddles two words.
    const std::int64_t bit = 2 * node;
    const auto word = static_cast<std::uint32_t>(work[static_cast<std::size_t>(bit / 32)]);
    return static_cast<std::int32_t>((word >> (bit % 32)) & 3u);
}

void set_node_state(std::span<std::int32_t> work, std::int64_t node, std::int32_t value) {
    const std::int64_t bit = 2 * node;
    auto& slot = work[static_cast<std::size_t>(bit / 32)];
    auto word = static_cast<std::uint32_t>(slot);
    const auto shift = static_cast<std::uint32_t>(bit % 32);
    // Clears the node's two bits before setting them, leaving its 15 neighbours alone. Only the
    // low two bits of the value are kept, so states run from 0 to 3.
    word = (word & ~(3u << shift)) | ((static_cast<std::uint32_t>(value) & 3u) << shift);
    slot = static_cast<std::int32_t>(word);
}

}  // namespace graphs::internal
