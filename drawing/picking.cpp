// drawing/picking.cpp
//
// Picking in the graphics window: switching, the pick structure in the kept
// segment 101, reading a pick back and the picked point with its cross.
#include "drawing/picking.hpp"

#include <algorithm>
#include <new>

#include "drawing/displays.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "numerics/sorting.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

namespace {

constexpr std::int32_t kDummyDeviceType = 1;
constexpr std::int32_t kTextRecord = 3;  // the record type of a text in the primitive store

void picking_disabled(std::string_view first) {
    message_line({first, "Pick in graphics window disabled."});
    MSGUSE(1);
}

// Words a record may take in the kept segment, with its groups: a generous bound,
// so that the pick structure never runs the picture buffer full.
std::int32_t words_needed(const KoltraPrimitiveRecord& r, std::size_t groups) {
    const auto points = static_cast<std::int32_t>(r.x.size());
    const auto edges = static_cast<std::int32_t>(std::max(r.edge_colours.size(), r.edge_line_types.size()));
    return 64 + 16 * (points + 1) + 8 * edges + 8 * static_cast<std::int32_t>(groups);
}

}  // namespace

KoltraPickState& pick_state() {
    static KoltraPickState state;
    return state;
}

void reset_pick_state() { pick_state() = KoltraPickState{}; }

void release_pick_buffer() {
    KoltraPickState& s = pick_state();
    if (s.buffer_lent && !s.picture_buffer.empty()) RLSBUF(s.picture_buffer);
    s.buffer_lent = false;
    std::vector<std::int32_t>().swap(s.picture_buffer);
}

bool device_takes_picks() {
    const KoltraLibraryState& s = library_state();
    return !s.plot_device_flag && s.current_device % 100 != kDummyDeviceType;
}

std::vector<std::int32_t> group_path(std::int32_t id) {
    if (id <= 0) return {};
    const std::int32_t b = id / kGroupBlock, g2 = (id / kGroupBase) % kGroupBase + 1, g3 = id % kGroupBase + 1;
    if (b > 0) return {b, g2, g3};
    return {g2, g3};
}

std::int32_t identifier_of_pick(const std::vector<std::int32_t>& codes) {
    const auto n = static_cast<std::int32_t>(codes.size());
    if (n < 1) return 0;
    const auto at = [&](std::size_t i) { return static_cast<std::int64_t>(codes[i]); };
    if (codes[0] != kPickSegment) return codes[0] != 0 && n >= 2 ? codes[1] : 0;
    std::int64_t k = 0;
    if (n >= 4)
        k = at(3) + at(1) * kGroupBlock + at(2) * kGroupBase - 4000;
    else if (n == 3)
        k = at(2) + at(1) * kGroupBase - 4000;
    else if (n == 2)
        k = at(1) - 1;
    // A path that names no identifier of this program counts as none.
    return k > 0 && k <= INT32_MAX ? static_cast<std::int32_t>(k) : 0;
}

}  // namespace drawing

using namespace drawing;

void KTSPIK(std::string_view mode, std::int32_t& status) {
    KoltraPickState& p = pick_state();
    KoltraHiddenState& h = hidden_state();
    status = 0;
    // Where nobody can pick, nothing is recorded for it and nothing is refused: a
    // hidden-surface display in line mode or to a plot file says nothing of picks.
    if (!device_takes_picks()) return;
    if (h.hidden_state != 0) {
        status = 1;
        message_line({"Interactive picking in the graphics display", "cannot be used when hidden display is enabled."});
        MSGUSE(2);
        return;
    }
    if (services::trim_trailing(mode) != "ON") {
        p.pick_state = p.pick_state == 1 ? -1 : 0;
        return;
    }
    if (p.pick_state == 0 && !p.picture_buffer.empty()) release_pick_buffer();
    if (!p.first_switch_on && h.arrays_present) {
        p.pick_state = 1;
        return;
    }
    const auto entries = static_cast<std::size_t>(kStoreGrowthStep);
    bool ready = store_may_allocate(entries) && store_may_allocate(entries);
    if (ready) {
        try {
            free_hidden_store_arrays();
            h.keys.reserve(entries);
            h.records.reserve(entries);
        } catch (const std::bad_alloc&) {
            ready = false;
        }
    }
    if (!ready) {
        free_hidden_store_arrays();
        status = -1;
        picking_disabled("Cannot allocate enough memory.");
        return;
    }
    h.arrays_present = true;
    h.capacity = kStoreGrowthStep;
    h.growth_step = kStoreGrowthStep;
    p.first_switch_on = false;
    if (library_state().drawing_state == kKind3D) {
        if (const KoltraDisplay* d = selected_display()) {
            h.depth_reference = d->frame_window[4];
            h.depth_range = d->frame_window[5] - d->frame_window[4];
        }
    }
    p.pick_state = 1;
}

void KTBPCK() {
    KoltraPickState& p = pick_state();
    KoltraHiddenState& h = hidden_state();
    if (p.pick_state == 0) return;
    const std::int32_t count = store_record_count();
    if (count > 0) {
        if (!sort_records()) {
            message_line({"Cannot allocate enough memory for sorting.", "Picks are not ordered by depth."});
            MSGUSE(1);
        }
        if (p.picture_buffer.empty()) {
            std::int32_t length = std::max(2000, 50 * count);
            for (;;) {
                bool taken = store_may_allocate(static_cast<std::size_t>(length));
                if (taken) {
                    try {
                        p.picture_buffer.assign(static_cast<std::size_t>(length), 0);
                    } catch (const std::bad_alloc&) {
                        taken = false;
                    }
                }
                if (taken) {
                    CLSPIC();
                    NITBUF(p.picture_buffer, length);
                    p.buffer_lent = true;
                    PICATR(1);
                    OPNPIC(kPickSegment);
                    break;
                }
                if (10 * count >= length || length <= 4000) {
                    picking_disabled("Cannot allocate enough memory.");
                    break;
                }
                length /= 2;
            }
        }
        // Nearest first, each primitive inside the groups of its identifier. The pick
        // segment takes records only while the buffer has room for them; the rest is
        // drawn into the display's picture without groups and the pick structure is
        // given up, never run over.
        bool structure = !p.picture_buffer.empty();
        // The texts (labels) come after everything else, as the plot draws them: no
        // edge is drawn over a label.
        std::vector<std::int32_t> order;
        order.reserve(static_cast<std::size_t>(count));
        for (const bool texts : {false, true})
            for (std::int32_t i = count; i >= 1; --i) {
                const KoltraPrimitiveRecord* r = h.records[static_cast<std::size_t>(i - 1)].get();
                if (r != nullptr && (r->type == kTextRecord) == texts) order.push_back(i);
            }
        for (std::size_t k = 0; k < order.size(); ++k) {
            const KoltraPrimitiveRecord* r = h.records[static_cast<std::size_t>(order[k] - 1)].get();
            const bool last = k + 1 == order.size();
            const std::vector<std::int32_t> path = group_path(r->identifier);
            if (structure) {
                graphics::SegmentStoreRoom room;
                if (!graphics::segment_store_room(p.picture_buffer, room) ||
                    room.available < words_needed(*r, path.size())) {
                    structure = false;
                    CLSPIC();
                    PICATR(0);
                    OPNPIC(1);
                    message_line({"The pick structure does not fit into the picture buffer.",
                                  "Pick in graphics window disabled."});
                    MSGUSE(1);
                }
            }
            if (structure)
                for (const std::int32_t g : path) BGNGRP(g);
            replay_record(*r);
            if (structure)
                for (std::size_t j = 0; j < path.size(); ++j) ENDGRP();
            if (last && structure) {
                PICCTL(kPickSegment, 1);
                CLSPIC();
                PICATR(0);
                OPNPIC(1);
            }
        }
    }
    KTHFRE();
    p.pick_state = 0;
}

void KTGPKL(float pick_x, float pick_y, std::int32_t want, std::int32_t& hit, std::int32_t& id) {
    (void)pick_x;
    (void)pick_y;
    hit = 0;
    // Where nobody picks (a plot device, DUMMY, no device started) there is no pick.
    if (!device_takes_picks() || KTWCHK("Device Init", false, false, "KTGPKL")) return;
    std::array<std::int32_t, 4> list{};
    std::int32_t n = 0;
    REQCHR(3, 4, list, n);
    if (n <= 0) return;
    const std::int32_t k = identifier_of_pick(std::vector<std::int32_t>(list.begin(), list.begin() + std::min(n, 4)));
    if (want > 0 && k != 0) {
        hit = 1;
        id = k;
    }
}

void KTGPCK(std::string_view kind, float& x, float& y, std::int32_t& code) {
    code = -1;
    const drawing::KoltraLibraryState& s = drawing::library_state();
    // A plot device and a device never started take no picks.
    if (s.plot_device_flag || KTWCHK("Device Init", false, false, "KTGPCK")) return;
    float a = 0.0f, b = 0.0f;
    REQPCK(201, a, b);
    if (!graphics::last_pick_delivered()) return;
    const std::string_view name = services::trim_trailing(kind);
    if (name != "None") {
        MSGPUT("Error in KTGPCK : ");
        if (name.empty())
            MSGPUT("OBJECT type not specified.");
        else
            message_line({"Pick of", name, "not implemented."});
        MSGUSE(102);
        code = 0;
        return;
    }
    // The point is given as picked, in normalised device coordinates: the view
    // routines (zoom, pan) take their points so.
    x = a;
    y = b;
    code = 0;
    // The cross: two strokes through the point, 0.01 each way in normalised units.
    OPNPIC(1);
    BGNTRN();
    IDEN();
    const std::array<std::array<float, 4>, 2> strokes = {{{a - 0.01f, b, a + 0.01f, b}, {a, b - 0.01f, a, b + 0.01f}}};
    bool first = true;
    for (const auto& st : strokes)
        for (std::int32_t end = 0; end < 2; ++end) {
            float wx = 0.0f, wy = 0.0f, ww = 0.0f, mx = 0.0f, my = 0.0f, mz = 0.0f;
            NDCWND(st[static_cast<std::size_t>(2 * end)], st[static_cast<std::size_t>(2 * end + 1)], 0.5f, wx, wy, ww);
            INVPNT(first ? 1 : 0, wx, wy, ww, mx, my, mz);
            first = false;
            PNTC3(mx, my, mz, end == 0 ? 0 : 1);
        }
    ENDTRN();
    CLSPIC();
}
