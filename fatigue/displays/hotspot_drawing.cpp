// fatigue/displays/hotspot_drawing.cpp
//
// DSPHOT, TVPELE and TVHMRK: the hot spots and member elements of the fatigue result
// display, drawn through the drawing library; the markers go straight to the
// graphics package.
#include "fatigue/displays/hotspot_drawing.hpp"

#include <algorithm>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/library_state.hpp"
#include "drawing/text_escape.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "graphics/kernel/attributes.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"

namespace {

using engine::fields::get_text;
using fatigue_displays::kLabelLength;

// Number of words in each of TVPELE's two record buffers, also passed to GRES73 as the room it may
// fill.
constexpr std::size_t kBuffer = 1100;

// The colours of the three object kinds the routines change, put back on return.
class SavedColours {
public:
    // Each text is blanked to 72 characters before KTOCOL reads the setting into it. An instance
    // has to exist before the first put_edge_colour, or the result colour itself would be saved as
    // the old one.
    SavedColours() {
        for (std::size_t k = 0; k < kObjects.size(); ++k) {
            saved_[k].assign(72, ' ');
            KTOCOL("GET", kObjects[k], 1, saved_[k]);
        }
    }
    // Runs on every way out of DSPHOT and TVPELE, so their early returns with status -1 or -3 need
    // no restoring of their own.
    ~SavedColours() {
        for (std::size_t k = 0; k < kObjects.size(); ++k) KTOCOL("PUT", kObjects[k], 1, saved_[k]);
    }
    // A copy would put the saved colours back a second time when it is destroyed, perhaps over a
    // newer setting.
    SavedColours(const SavedColours&) = delete;
    SavedColours& operator=(const SavedColours&) = delete;

private:
    // The position here is also the index into saved_, so both arrays must keep the same length.
    static constexpr std::array<std::string_view, 3> kObjects = {"Element-Edge", "Polygon-Surface", "Line"};
    std::array<std::string, 3> saved_;
};

// KTOCOL takes a modifiable text, hence the local copy. It is padded with blanks to 20 characters,
// and a longer colour name is cut there.
void put_edge_colour(std::string_view colour) {
    std::string c(colour);
    c.resize(20, ' ');
    KTOCOL("PUT", "Element-Edge", 0, c);
}

// A label text as the library takes it: at most 72 characters.
std::string label(std::string text) {
    if (text.size() > kLabelLength) text.resize(kLabelLength);
    return text;
}

// A slot's value text after one blank.
std::string slot_text(const fatigue_displays::LabelSlots& slots, std::size_t k) {
    // The leading blank counts towards the limit: a value text of 72 characters loses its last
    // one.
    std::string text(1, ' ');
    text.append(services::trim_trailing(slots.text[k]));
    return label(std::move(text));
}

// Created on first use, so a recorder can be bound at any point of the program start. While it is
// empty it tests false and the drawing routines skip it.
fatigue_displays::DrawnObjectRecorder& recorder() {
    static fatigue_displays::DrawnObjectRecorder r;
    return r;
}

std::array<float, 3> single(const std::array<double, 3>& p) {
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

}  // namespace

// Replaces the recorder bound before; an empty function switches recording off.
void fatigue_displays::bind_drawn_object_recorder(DrawnObjectRecorder r) { recorder() = std::move(r); }

void TVHMRK(std::int32_t MODE, const std::array<float, 3>& POINT, std::int32_t SYMBOL, std::int32_t& STATUS) {
    STATUS = 0;
    const drawing::KoltraLibraryState& ls = drawing::library_state();
    // Stays automatic when no valid display is selected. The range test below also keeps both
    // indexes inside the settings table.
    std::int32_t setting = drawing::kAutomaticColour;
    if (ls.selected_kind >= 1 && ls.selected_kind <= 3 && ls.selected_number >= 1 && ls.selected_number <= 6) {
        const drawing::KoltraObjectColours& c = drawing::colours().settings[static_cast<std::size_t>(
            ls.selected_kind)][static_cast<std::size_t>(ls.selected_number)];
        // The colour of one-edge polygons, the element edges' when that is unset.
        setting = c.polygon_edge[1] != drawing::kAutomaticColour ? c.polygon_edge[1] : c.element_edge;
    }
    const std::int32_t index = KTWGCO(4, setting);
    if (MODE > 0) return;
    // MRKDRW is given neither a place nor a colour, so the point and the colour index must be set
    // before it.
    PNTC3(POINT[0], POINT[1], POINT[2], 0);
    COLSEL(index);
    MRKDRW(SYMBOL);
}

void DSPHOT(std::int32_t HOTREC, bool ELEMENT_LABELS, bool NODE_LABELS, const fatigue_displays::LabelSlots& SLOTS,
            std::string_view COLOUR, std::int32_t& STATUS) {
    STATUS = 0;
    SavedColours saved;
    static storage::FieldHandles h{"HOT.NME", "HOT.COH", "HOT.COI", "HOT.COJ", "HOT.ELH", "HOT.ELI", "HOT.ELJ"};
    h.ensure();
    const std::int32_t t = h.table();
    const std::string name = get_text(t, HOTREC, h.field(0), 15);
    std::array<std::array<float, 3>, 3> points{};
    for (std::size_t p = 0; p < 3; ++p) {
        std::array<double, 3> xyz{};
        std::int32_t n = 0;
        // Without a table or field the read is skipped and the point keeps its zero coordinates.
        if (t > 0 && h.field(1 + p) > 0) RQXDA1(storage::JGET, t, HOTREC, h.field(1 + p), xyz, 3, n);
        points[p] = single(xyz);
    }
    // The labels of H, I and J: with element or node labels the name (the hot spot's
    // at H, the names of the elements holding I and J there), then the slot's value.
    std::array<std::vector<std::string>, 3> texts;
    for (std::size_t p = 0; p < 3; ++p) {
        if (ELEMENT_LABELS || NODE_LABELS) {
            const std::string own = p == 0 ? name : get_text(t, HOTREC, h.field(4 + p), 15);
            const std::string_view trimmed = services::trim_white(own);
            std::string shown(1, ' ');
            // The name is cut to 8 characters before it is escaped. Cutting afterwards could split
            // an escape sequence, so the finished label may be longer than 8.
            shown.append(drawing::escaped_text(trimmed.substr(0, std::min<std::size_t>(8, trimmed.size()))));
            texts[p].push_back(std::move(shown));
        }
        // Slot 0 belongs to an element's centre, so point p takes slot p + 1; J, with p = 2, reads
        // slot 3.
        if (SLOTS.shown[p + 1]) texts[p].push_back(slot_text(SLOTS, p + 1));
    }
    if (recorder()) {
        fatigue_displays::DrawnObject o{true, HOTREC, 0, std::string(COLOUR), {{}}, {{}}};
        for (std::size_t p = 0; p < 3; ++p) {
            o.points.push_back(points[p]);
            o.labels.push_back(texts[p]);
        }
        recorder()(o);
    }
    put_edge_colour(COLOUR);
    // The line H-I carries the labels of H and I, the line I-J those of J.
    for (std::size_t line = 0; line < 2; ++line) {
        for (std::size_t end = 0; end < 2; ++end) {
            const std::size_t p = line + end;
            if (line == 1 && end == 0) continue;
            if (!texts[p].empty())
                KTDLTX(HOTREC, static_cast<std::int32_t>(end + 1), static_cast<std::int32_t>(texts[p].size()), texts[p]);
        }
        std::array<float, 6> xyz{};
        for (std::size_t k = 0; k < 3; ++k) {
            xyz[k] = points[line][k];
            xyz[3 + k] = points[line + 1][k];
        }
        const std::array<std::int32_t, 2> nodes{static_cast<std::int32_t>(line + 1), static_cast<std::int32_t>(line + 2)};
        std::int32_t st = 0;
        KTDELE(HOTREC, 2, nodes, xyz, 15, st);
        // A failed line ends the routine before the remaining line and the markers are drawn.
        if (st != 0) {
            STATUS = -3;
            return;
        }
    }
    std::int32_t st = 0;
    TVHMRK(0, points[0], 8, st);
    TVHMRK(0, points[1], 4, st);
    TVHMRK(0, points[2], 4, st);
}

void TVPELE(std::int32_t MEMREC, bool ELEMENT_LABELS, bool MATERIAL_LABELS, bool NODE_LABELS,
            const fatigue_displays::LabelSlots& SLOTS, std::string_view COLOUR, std::int32_t& STATUS) {
    STATUS = 0;
    SavedColours saved;
    static storage::FieldHandles h{"MEM.NAM", "MEM.CON", "MEM.MAT"};
    h.ensure();
    // Common exit for a member that cannot be drawn: reports the record address in the message's $
    // field and sets status -1.
    const auto illegal = [&] {
        MSGPUT("Error in TVPELE: Member address illegal");
        MSGPUT("IARMEM=$$$$$$$$");
        MSIINT(MEMREC);
        MSGUSE(1);
        STATUS = -1;
    };
    if (MEMREC == storage::JNOADR || MEMREC <= 0 || h.table() <= 0) return illegal();
    const std::vector<std::int32_t> con = engine::fields::get_ints(h.table(), MEMREC, h.field(1), 1);
    std::vector<femdb::Word32> element(kBuffer, 0), node(kBuffer, 0);
    std::int32_t nw = 0, st = 0;
    const std::array<std::int32_t, 1> key{con.empty() ? 0 : con[0]};
    GRES73("GELMNT1", nw, key, 1, element, static_cast<std::int32_t>(kBuffer), st);
    // At least 5 words are needed for the number and type read below, and they keep the upper
    // bound of the later clamp from going negative.
    if (st != 0 || nw < 5) return illegal();
    const auto number = static_cast<std::int32_t>(femdb::int_of(element[1]));
    const auto type = static_cast<std::int32_t>(femdb::int_of(element[3]));
    std::int32_t nodes = 0, dimension = 0;
    DDNODE(type, nodes, st);
    if (st != 0) return illegal();
    DDATT3(type, dimension, st);
    if (st != 0) return illegal();
    // The node references start at word 5, so a record of nw words holds at most nw - 5 of them. A
    // type with 10 nodes and a record of 13 words gives 8. The other bound, 20, keeps k a valid
    // label slot.
    nodes = std::clamp(nodes, 0, std::min<std::int32_t>(nw - 5, static_cast<std::int32_t>(fatigue_displays::kLabelSlots) - 1));

    // The element's labels: number, material, value.
    std::vector<std::string> own;
    if (ELEMENT_LABELS) {
        std::array<char, 8> text{};
        std::int32_t length = 0;
        INTXT2(number, "L", text, 8, length);
        std::string shown(1, ' ');
        shown.append(services::trim_trailing(services::view_of(text)));
        own.push_back(std::move(shown));
    }
    if (MATERIAL_LABELS) {
        const std::string material = get_text(h.table(), MEMREC, h.field(2), 8);
        std::string shown(1, ' ');
        shown.append(drawing::escaped_text(services::trim_white(material)));
        own.push_back(std::move(shown));
    }
    // Unlike the labels above, the centre value gets no leading blank.
    if (SLOTS.shown[0]) own.push_back(label(std::string(services::trim_trailing(SLOTS.text[0]))));

    std::vector<float> xyz;
    std::vector<std::int32_t> numbers;
    // Entry 0 of the labels is a copy of the element's own texts, and entry 0 of the points is a
    // filler, so node k lands at index k in both.
    fatigue_displays::DrawnObject drawn{false, MEMREC, number, std::string(COLOUR), {{}}, {own}};
    for (std::int32_t k = 1; k <= nodes; ++k) {
        const auto internal = static_cast<std::int32_t>(femdb::int_of(element[static_cast<std::size_t>(4 + k)]));
        const std::array<std::int32_t, 1> ref{internal};
        std::int32_t nn = 0;
        GRES73("GCOORD", nn, ref, 1, node, static_cast<std::int32_t>(kBuffer), st);
        if (st != 0) return illegal();
        // Copied out at once, because the GNODE read below reuses the same buffer.
        for (std::size_t c = 2; c <= 4; ++c) xyz.push_back(femdb::real_of(node[c]));
        numbers.push_back(internal);
        std::vector<std::string> texts;
        if (NODE_LABELS) {
            GRES73("GNODE", nn, ref, 1, node, static_cast<std::int32_t>(kBuffer), st);
            // The label shows the number from the node's record, not the internal reference used
            // to look it up. If that record cannot be read, only this label is dropped and the
            // element is still drawn.
            if (st == 0) texts.push_back(std::to_string(femdb::int_of(node[1])));
        }
        if (SLOTS.shown[static_cast<std::size_t>(k)]) texts.push_back(slot_text(SLOTS, static_cast<std::size_t>(k)));
        if (!texts.empty()) KTDLTX(MEMREC, k, static_cast<std::int32_t>(texts.size()), texts);
        drawn.points.push_back({xyz[xyz.size() - 3], xyz[xyz.size() - 2], xyz[xyz.size() - 1]});
        drawn.labels.push_back(std::move(texts));
    }
    // Called ahead of the drawing, so the recorder also sees an element whose drawing then fails.
    if (recorder()) recorder()(drawn);
    put_edge_colour(COLOUR);
    // Position 0 addresses the element itself, while the loop above used k for its nodes. The
    // labels are handed over before KTDELE draws the element.
    if (!own.empty()) KTDLTX(MEMREC, 0, static_cast<std::int32_t>(own.size()), own);
    std::int32_t es = 0;
    // The coordinates lie in groups of three, in the order of the node numbers.
    KTDELE(MEMREC, static_cast<std::int32_t>(numbers.size()), numbers, xyz, type, es);
    if (es != 0) STATUS = -3;
}
