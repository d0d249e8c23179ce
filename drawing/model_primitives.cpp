// drawing/model_primitives.cpp
//
// State of the model drawing primitives, and the segment, point-text and
// screen-text primitives.
#include "drawing/model_primitives.hpp"

#include <algorithm>

#include "drawing/colours.hpp"
#include "drawing/displays.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/library_state.hpp"
#include "drawing/views.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/transformations.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

// Draws line segments and text in the selected display, with one static record, created on first
// use, holding the label and object-text state. KTDLIN widens the extents, tests the window and
// offers the segment to the primitive store, and KTPLIN strokes it at once when the store answers
// 1. KTDMRK takes the same route for texts through record_texts and write_point_texts. That path
// ends in write_screen_text, as does KT2TXT, and the label state set beforehand decides line
// layout and angle.
KoltraPrimitiveState& primitive_state() {
    static KoltraPrimitiveState state;
    return state;
}

void reset_primitive_state() { primitive_state() = KoltraPrimitiveState{}; }

void reset_label_state() {
    KoltraPrimitiveState& s = primitive_state();
    s.label_angle = 0.0f;
    s.label_mode = 0;
    s.label_flag = 0;
    s.node_label_mode = 1;
}

// Only the counts go to zero. The old characters stay in the slots, so a reader must go by count
// and not by the text.
void clear_object_texts() {
    KoltraPrimitiveState& s = primitive_state();
    s.object_text_owner = -1;
    for (KoltraObjectText& slot : s.object_texts) slot.count = 0;
}

}  // namespace drawing

using namespace drawing;

void KTDLIN(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::int32_t line_type, std::int32_t& status) {
    if (library_state().drawing_state <= 0) {
        MSGPUT("Programming error using KolTra routine KTDLIN");
        MSGPUT("A display is not being drawn");
        MSGUSE(2);
        status = -1;
        return;
    }
    const std::int32_t colour = KTWGCO(2, primitive_colour(2));
    // Only -1 selects the display's default; other values, 0 included, pass through as given.
    const std::int32_t ltype = line_type == -1 ? selected_display()->default_line_type : line_type;
    // Working copies for the extents and the window test; the store and KTPLIN below get the
    // caller's own coordinates.
    std::array<float, 2> wx = {x[0], x[1]}, wy = {y[0], y[1]}, wz = {z[0], z[1]};
    std::int32_t n = 2;
    KTWCTR("ADD", n, wx, wy, wz);
    if (KTWVIS(1, 2, wx, wy, wz) == -1) return;
    // The hidden display and picking record the segment; otherwise it is drawn now.
    std::int32_t recorded = 0;
    KTHLIN(id, x, y, z, colour, ltype, recorded);
    // An answer of 1 means that the segment is to be drawn here and counts as success; any other
    // answer becomes the status and nothing is drawn.
    status = recorded == 1 ? 0 : recorded;
    if (recorded == 1) KTPLIN(x, y, z, colour, ltype);
}

void KTPLIN(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, std::int32_t colour,
            std::int32_t line_type) {
    COLSEL(colour);
    // Pen value 0 sets the start point without a stroke; the line type goes with the end point.
    PNTC3(x[0], y[0], z[0], 0);
    PNTC3(x[1], y[1], z[1], line_type);
}

std::int32_t KTWVIS(std::int32_t itrf, std::int32_t n, std::span<const float> x, std::span<const float> y,
                    std::span<const float> z) {
    const KoltraDisplay* d = selected_display();
    if (d == nullptr) return 0;
    const std::array<float, 6>& w = d->current_window;
    // Each flag holds while all points so far lie strictly beyond that side, so a point on the
    // edge counts as inside. With a window of 0 to 10 both ways, (-5, 5) and (5, 20) share no side
    // and give 0, although the segment misses the window: the test drops only what is surely
    // outside.
    bool left = true, right = true, below = true, above = true;
    const auto count = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size(), z.size()});
    for (std::size_t i = 0; i < count; ++i) {
        float px = x[i], py = y[i], pz = z[i];
        if (itrf != 0) TRFPNT(x[i], y[i], z[i], px, py, pz);
        left = left && px < w[0];
        right = right && px > w[1];
        below = below && py < w[2];
        above = above && py > w[3];
        if (!left && !right && !below && !above) return 0;
    }
    // The flags start true, so without the count test an empty point list would pass for
    // invisible.
    return count > 0 && (left || right || below || above) ? -1 : 0;
}

void KTDMRK(std::int32_t id, std::span<const float, 3> p, std::span<const std::string> texts, std::int32_t count,
            std::int32_t& status) {
    (void)id;
    if (count <= 0) {
        status = -1;
        return;
    }
    const auto n = std::min(static_cast<std::size_t>(count), texts.size());
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < n; ++i) {
        // A blank text becomes an empty line but stays in the list, so the lines after it keep
        // their row.
        std::string line(services::trim_trailing(texts[i]));
        if (line.size() > 80) line.resize(80);
        lines.push_back(std::move(line));
    }
    const std::int32_t colour = KTWGCO(8, primitive_colour(8));
    // The hidden display and the pick structure keep the texts for after the faces
    // and edges.
    std::int32_t recorded = 0;
    record_texts(p, lines, colour, recorded);
    if (recorded != 1) return;
    write_point_texts(p, lines, colour);
}

namespace drawing {

void write_point_texts(std::span<const float, 3> p, std::span<const std::string> lines, std::int32_t colour) {
    char escape = '@';
    KTOESC("GET", escape);
    PNTC3(p[0], p[1], p[2], 0);
    const KoltraPrimitiveState& s = primitive_state();
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::string line = lines[i];
        // With both label settings on, later lines are placed by an offset that grows by 0.9 a
        // line, 1.8 for the third. Otherwise every line but the last ends in the escape character
        // and N: "12", "STEEL" goes out as "12@N", "STEEL" when the escape is @.
        if (s.label_mode != 0 && s.label_flag != 0) {
            if (i > 0) TXTVEC(0.5f, static_cast<float>(i) * 0.9f);
        } else if (i + 1 < n) {
            line.push_back(escape);
            line.push_back('N');
        }
        if (!line.empty()) write_screen_text(line, colour);
    }
}

void write_screen_text(std::string_view text, std::int32_t colour) {
    if (KTWCHK("Drawing DIS", false, true, "KT2TXT")) return;
    ZelgMatrix m{};
    SAVTRN(m);
    BGNTRN();
    IDEN();
    // The new matrix keeps only the translation of the old one, which drops its rotation and
    // scale. Dividing by m[15] undoes a homogeneous scale: m[12] = 4 with m[15] = 2 moves by 2. A
    // zero is replaced by 1 to avoid the division.
    const float w = m[15] != 0.0f ? m[15] : 1.0f;
    XLAT3(m[12] / w, m[13] / w, m[14] / w);
    const KoltraDisplay& d = *selected_display();
    TXATRB(d.text_font);
    COLSEL(colour == kDisplayTextColour ? KTWGCO(8, primitive_colour(8)) : colour);
    const KoltraPrimitiveState& s = primitive_state();
    if (s.label_mode == 1) CHROTD(s.label_angle);
    TXTOUT(text, static_cast<std::int32_t>(text.size()));
    ENDTRN();
}

}  // namespace drawing

void KT2TXT(std::string_view text) { write_screen_text(text, kDisplayTextColour); }
