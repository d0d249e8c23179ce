// drawing/hidden_display.cpp
//
// The hidden display: switching, recording into the primitive store, the depth
// sort, the replay and the grey shades of the faces.
#include "drawing/hidden_display.hpp"

#include <algorithm>
#include <cmath>
#include <new>

#include "drawing/colours.hpp"
#include "drawing/displays.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/picking.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/transformations.hpp"
#include "numerics/geometry.hpp"
#include "numerics/matrix_routines.hpp"
#include "numerics/sorting.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

namespace {

// Keeps line segments, polygons and texts in one store shared with picking, each beside an integer
// depth key, until KTBHID sorts and draws them. KTSHID takes hidden_state from 0 to 1 for
// recording and from 1 to -1 for waiting, and KTBHID brings it back to 0. KTHLIN, KTHPOL and
// record_texts build their records through store_record, which hands them to add_record; keys and
// records share one index and grow together. Switching on also fixes the depth range and the
// shading set-up, on which depth_key and KTWSHD rely. Running out of memory while recording
// empties the whole store and gives status -1.
StoreAllocationCheck& allocation_check() {
    static StoreAllocationCheck check = nullptr;
    return check;
}

// Words of a record as the store counts them: the fields of a line record, or of a
// polygon record with its edge words and vertices, and the identifier.
std::size_t words_of(const KoltraPrimitiveRecord& r) {
    // A triangle with one edge colour counts 5 + 1 + 9 = 15 words, and 16 with an identifier.
    // Texts of 10 characters count 8 + 3 = 11, four characters to a word, rounded up.
    const std::size_t id = r.has_identifier ? 1 : 0;
    if (r.type == 2) return 7 + id;
    if (r.type == 3) {
        std::size_t characters = 0;
        for (const std::string& t : r.texts) characters += t.size();
        return 8 + (characters + 3) / 4;
    }
    return 5 + std::max(r.edge_colours.size(), r.edge_line_types.size()) + 3 * r.x.size() + id;
}

// A record could not be had: the whole store is given back and the loss reported.
void record_memory_failure(std::int32_t& status) {
    const bool hidden = hidden_state().hidden_state == 1;
    // The store is emptied but hidden_state stays as it is, so later primitives are still
    // recorded, into a store that starts again from nothing.
    KTHFRE();
    message_line({"Not enough memory.", hidden ? "Cannot complete hidden display" : "Cannot complete display"});
    MSGUSE(2);
    status = -1;
}

// Makes a record of the words the store counts for it, fills it and adds it under
// the key; the identifier is kept while picking is on or waiting. A record that
// cannot be had is a memory failure of the whole store.
template <typename Fill>
void store_record(std::size_t words, std::int32_t key, std::int32_t id, std::int32_t& status, Fill fill) {
    // While picking waits (-1) the record is marked as having an identifier but gets 0 in place of
    // the id; the given id is kept in state 1 alone.
    const std::int32_t p = pick_state().pick_state;
    std::unique_ptr<KoltraPrimitiveRecord> r;
    if (store_may_allocate(words + (p != 0 ? 1 : 0))) {
        try {
            r = std::make_unique<KoltraPrimitiveRecord>();
            fill(*r);
        } catch (const std::bad_alloc&) {
            // A record whose fill failed halfway is dropped, so a half-filled one never reaches
            // the store.
            r.reset();
        }
    }
    if (!r) return record_memory_failure(status);
    r->has_identifier = p != 0;
    r->identifier = p == 1 ? id : 0;
    add_record(key, std::move(r), status);
}

// The mean of the first v points.
std::array<float, 3> mean_point(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                std::size_t v) {
    // Divides by v, so v must be at least 1 and each span must hold v points; the callers pass
    // max(2, n) after checking the sizes.
    std::array<float, 3> m{};
    for (std::size_t i = 0; i < v; ++i) {
        m[0] += x[i];
        m[1] += y[i];
        m[2] += z[i];
    }
    const float w = static_cast<float>(v);
    return {m[0] / w, m[1] / w, m[2] / w};
}

// The waiting state -1 counts as recording too: primitives made after switching off must still go
// through the store, or they would be drawn before the faces that wait in it.
bool recording() {
    const std::int32_t h = hidden_state().hidden_state, p = pick_state().pick_state;
    return h == 1 || p == 1 || h == -1 || p == -1;
}

void load_colour_scheme(std::string_view scheme, std::int32_t n) {
    KTCOLN(scheme, n, {}, {});
    KTWCTB();
}

}  // namespace

KoltraHiddenState& hidden_state() {
    static KoltraHiddenState state;
    return state;
}

void reset_hidden_state() { hidden_state() = KoltraHiddenState{}; }

void clear_hidden_store() {
    KoltraHiddenState& s = hidden_state();
    // The resolution factor, shading values and reserve blocks are left as they are; the switch
    // and the arrays alone are reset.
    s.hidden_state = 0;
    free_hidden_store_arrays();
}

void free_hidden_store_arrays() {
    KoltraHiddenState& s = hidden_state();
    s.records.clear();
    s.records.shrink_to_fit();
    s.keys.clear();
    s.keys.shrink_to_fit();
    s.arrays_present = false;
    // Zero capacity makes the next add_record reserve both arrays afresh, since it compares the
    // record count with this field and not with the vectors' own capacity.
    s.capacity = 0;
    s.record_words = 0;
}

std::int32_t store_record_count() { return static_cast<std::int32_t>(hidden_state().records.size()); }

// Returns the check bound before, so that a caller can put it back afterwards; binding null lets
// each request through.
StoreAllocationCheck bind_store_allocation_check(StoreAllocationCheck check) {
    const StoreAllocationCheck old = allocation_check();
    allocation_check() = check;
    return old;
}

bool store_may_allocate(std::size_t words) {
    const StoreAllocationCheck check = allocation_check();
    return check == nullptr || check(words);
}

std::int32_t depth_key(float x, float y, float z) {
    const KoltraHiddenState& s = hidden_state();
    const std::int32_t h = s.hidden_state, p = pick_state().pick_state;
    if (h == 1 || p == 1) {
        float tx = 0.0f, ty = 0.0f, tz = 0.0f;
        TRFPNT(x, y, z, tx, ty, tz);
        // Written with a negation so that a range that is not a number also gives key 0, as a zero
        // or negative range does.
        if (!(s.depth_range > 0.0f)) return 0;
        // The frame's depth maps to 0 through 10000000, larger being nearer: with reference 0 and
        // range 2, a transformed z of 0.5 gives 2500000. Points behind the frame are clamped to 0.
        const double k = std::nearbyint(static_cast<double>(tz - s.depth_reference) * 1.0e7 / s.depth_range);
        // Keys far beyond the frame stay within what the sort takes.
        return static_cast<std::int32_t>(std::clamp(k, 0.0, 1.0e9));
    }
    // One shared key for what is made after switching off; the stable sort then keeps these
    // primitives in the order they were made.
    if (h == -1) return kKeyAfterEverything;
    return 0;
}

void add_record(std::int32_t key, std::unique_ptr<KoltraPrimitiveRecord> record, std::int32_t& status) {
    KoltraHiddenState& s = hidden_state();
    status = 0;
    const auto count = static_cast<std::int32_t>(s.records.size());
    // Capacity grows by a fixed step: the first record reserves 10000 entries and the 10001st
    // raises that to 20000.
    if (count >= s.capacity) {
        const auto want = static_cast<std::size_t>(s.capacity + s.growth_step);
        // Asked once for the keys and once for the records, as the two arrays are reserved
        // separately.
        bool grown = store_may_allocate(want) && store_may_allocate(want);
        if (grown) {
            try {
                // Both arrays are reserved before anything is appended, so the two push_back calls
                // below need no memory and cannot leave the arrays with different lengths.
                s.keys.reserve(want);
                s.records.reserve(want);
            } catch (const std::bad_alloc&) {
                grown = false;
            }
        }
        if (!grown) {
            KTHFRE();
            message_line({"Cannot allocate enough memory.", "Unable to complete display"});
            MSGUSE(2);
            status = -1;
            return;
        }
        s.capacity = static_cast<std::int32_t>(want);
        s.arrays_present = true;
    }
    // Counted before the move below, which leaves the pointer empty.
    s.record_words += words_of(*record);
    s.keys.push_back(key);
    s.records.push_back(std::move(record));
}

bool sort_records() {
    KoltraHiddenState& s = hidden_state();
    const auto n = static_cast<std::int32_t>(s.records.size());
    if (n < 2) return true;
    if (!store_may_allocate(static_cast<std::size_t>(n)) || !store_may_allocate(static_cast<std::size_t>(n)))
        return false;
    try {
        // The sort works on a copy of the keys, so a failure leaves the store's own keys and
        // records in their old order.
        std::vector<std::int32_t> keys = s.keys, places(static_cast<std::size_t>(n)), keyw(places.size()),
                                  placew(places.size());
        // Places carry each record's old index through the sort: keys 5, 2, 5 give places 1, 0, 2,
        // and the records are then moved in that order.
        for (std::int32_t i = 0; i < n; ++i) places[static_cast<std::size_t>(i)] = i;
        std::int32_t st = 0;
        RXSRTI(n, keys, places, keyw, placew, st);
        if (st != 0) return false;
        // The target is allocated before the first record moves; running out of memory here
        // therefore cannot leave records split between two vectors.
        std::vector<std::unique_ptr<KoltraPrimitiveRecord>> sorted(places.size());
        for (std::size_t i = 0; i < places.size(); ++i)
            sorted[i] = std::move(s.records[static_cast<std::size_t>(places[i])]);
        s.records = std::move(sorted);
        s.keys = std::move(keys);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void record_texts(std::span<const float, 3> p, const std::vector<std::string>& lines, std::int32_t colour,
                  std::int32_t& status) {
    // The texts are kept while a hidden display or the pick structure records the
    // primitives, so that they are drawn after those.
    if (hidden_state().hidden_state != 1 && pick_state().pick_state != 1) {
        status = 1;
        return;
    }
    status = 0;
    const KoltraPrimitiveState& ps = primitive_state();
    std::size_t characters = 0;
    for (const std::string& t : lines) characters += t.size();
    // The key of the texts is one above that of primitives made after switching off, so texts
    // follow those as well.
    store_record(8 + (characters + 3) / 4, kKeyOfTexts, 0, status, [&](KoltraPrimitiveRecord& r) {
        r.type = 3;
        r.colour = colour;
        r.x = {p[0]};
        r.y = {p[1]};
        r.z = {p[2]};
        r.texts = lines;
        // The label state is copied now because it may have changed by the time KTBHID replays the
        // record.
        r.label_mode = ps.label_mode;
        r.label_flag = ps.label_flag;
        r.label_angle = ps.label_angle;
    });
}

void replay_record(const KoltraPrimitiveRecord& r) {
    if (r.type == 1) {
        KTPPOL(r.x, r.y, r.z, r.edge_count, r.mode, r.colour, static_cast<std::int32_t>(r.edge_colours.size()),
               r.edge_colours, static_cast<std::int32_t>(r.edge_line_types.size()), r.edge_line_types);
    } else if (r.type == 2) {
        KTPLIN(std::span<const float, 2>(r.x.data(), 2), std::span<const float, 2>(r.y.data(), 2),
               std::span<const float, 2>(r.z.data(), 2), r.colour, r.line_type);
    } else if (r.type == 3) {
        KoltraPrimitiveState& ps = primitive_state();
        // The record's label state is put in place for the call, then the three label fields are
        // restored one by one, so other changes made to the primitive state during the call
        // survive.
        const KoltraPrimitiveState kept = ps;
        ps.label_mode = r.label_mode;
        ps.label_flag = r.label_flag;
        ps.label_angle = r.label_angle;
        write_point_texts(std::array<float, 3>{r.x[0], r.y[0], r.z[0]}, r.texts, r.colour);
        ps.label_mode = kept.label_mode;
        ps.label_flag = kept.label_flag;
        ps.label_angle = kept.label_angle;
    }
}

}  // namespace drawing

using namespace drawing;

void KTSHID(std::string_view mode, float resolution, std::int32_t& status) {
    KoltraHiddenState& s = hidden_state();
    // Picking and the hidden display fill the same store, so one is refused while the other is on
    // or waiting.
    if (pick_state().pick_state != 0) {
        status = 1;
        message_line({"Hidden display cannot be used when interactive", "picking in the graphics display is enabled."});
        MSGUSE(2);
        return;
    }
    status = 0;
    if (services::trim_trailing(mode) == "ON") {
        // The two blocks are taken once and kept, so a later switch-on skips this step while both
        // are present.
        if (s.reserve_blocks[0].empty() || s.reserve_blocks[1].empty()) {
            bool taken = store_may_allocate(kReserveWords) && store_may_allocate(kReserveWords);
            if (taken) {
                try {
                    for (std::vector<std::int32_t>& block : s.reserve_blocks)
                        if (block.empty()) block.assign(static_cast<std::size_t>(kReserveWords), 0);
                } catch (const std::bad_alloc&) {
                    taken = false;
                }
            }
            if (!taken) {
                // Swapping with an empty vector gives the memory back, which clear() would not do.
                // Both blocks go, even if the first one was obtained.
                for (std::vector<std::int32_t>& block : s.reserve_blocks) std::vector<std::int32_t>().swap(block);
                message_line({"Cannot allocate enough memory.", "Hidden display disabled."});
                MSGUSE(1);
                status = -1;
                return;
            }
        }
        // The fineness of curved faces and member bodies follows the resolution of
        // each switch-on.
        s.resolution_factor = std::sqrt(std::max(resolution, 1.0e-20f));
        s.growth_step = kStoreGrowthStep;
        if (const KoltraDisplay* d = selected_display()) {
            s.depth_reference = d->frame_window[4];
            s.depth_range = d->frame_window[5] - d->frame_window[4];
        }
        s.hidden_state = 1;
        // The scheme must be loaded before KTWSHD below, which derives the grey ramp from the
        // number of colours in the table.
        if (!s.keep_colours) load_colour_scheme("Mono-Grey", 125);
        std::int32_t unused = 0;
        KTWSHD(0, 0, {}, {}, {}, unused);
        return;
    }
    // A switch-off when not recording just sets the state to 0, after which KTBHID returns at
    // once.
    if (s.hidden_state != 1) {
        s.hidden_state = 0;
        return;
    }
    if (!s.keep_colours) load_colour_scheme("Default", 0);
    // The records stay for KTBHID to draw; until then new primitives join them with the key that
    // sorts after the faces.
    s.hidden_state = -1;
}

void KTBHID() {
    KoltraHiddenState& s = hidden_state();
    if (s.hidden_state == 0) return;
    // Taken before the replay. In state -1 KTSHID has already loaded the default scheme, so it
    // need not be loaded again at the end.
    const bool shaded = s.hidden_state == 1 && !s.keep_colours;
    MSGPUT("Hidden display created using $$$$$$ polygons");
    MSIINT(store_record_count());
    MSGUSE(0);
    // A failed sort is reported but does not stop the drawing: the records are replayed in the
    // order they were made.
    if (!sort_records()) {
        MSGPUT("Cannot allocate enough memory for sorting.");
        MSGPUT("Hidden display feature not used.");
        MSGUSE(1);
    }
    for (const std::unique_ptr<KoltraPrimitiveRecord>& r : s.records)
        if (r) replay_record(*r);
    // The grey shades are drawn; what follows (titles, the drawing frame) takes the
    // display's own colours again.
    if (shaded) load_colour_scheme("Default", 0);
    UPDAT(0);
    KTHFRE();
    s.hidden_state = 0;
}

void KTHLIN(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::int32_t colour, std::int32_t line_type, std::int32_t& status) {
    if (!recording()) {
        status = 1;
        return;
    }
    status = 0;
    // A segment is sorted as a whole by its midpoint: ends at z 1 and 3 take the key of z 2.
    const std::int32_t key = depth_key(0.5f * (x[0] + x[1]), 0.5f * (y[0] + y[1]), 0.5f * (z[0] + z[1]));
    store_record(7, key, id, status, [&](KoltraPrimitiveRecord& r) {
        r.type = 2;
        r.colour = colour;
        r.line_type = line_type;
        r.x.assign(x.begin(), x.end());
        r.y.assign(y.begin(), y.end());
        r.z.assign(z.begin(), z.end());
    });
}

void KTHPOL(std::int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z,
            std::int32_t n, std::int32_t mode, std::int32_t colour, std::int32_t nc, std::span<const std::int32_t> ecol,
            std::int32_t nl, std::span<const std::int32_t> elt, std::int32_t& status) {
    if (!recording()) {
        status = 1;
        return;
    }
    status = 0;
    // A polygon of one edge still has two points. If a span holds fewer than v, nothing is
    // recorded and status stays 0.
    const auto v = static_cast<std::size_t>(std::max(2, n));
    if (x.size() < v || y.size() < v || z.size() < v) return;
    const std::array<float, 3> m = mean_point(x, y, z, v);
    const std::int32_t key = depth_key(m[0], m[1], m[2]);
    // The counts are held to what the spans contain: nc 5 with three colours given stores 3, and a
    // negative count stores none.
    const auto ncol = static_cast<std::size_t>(std::clamp<std::int32_t>(nc, 0, static_cast<std::int32_t>(ecol.size())));
    const auto nlt = static_cast<std::size_t>(std::clamp<std::int32_t>(nl, 0, static_cast<std::int32_t>(elt.size())));
    store_record(5 + std::max(ncol, nlt) + 3 * v, key, id, status, [&](KoltraPrimitiveRecord& r) {
        r.type = 1;
        r.mode = mode;
        r.colour = colour;
        // Kept as given, so that a replay passes the original count although max(2, n) points are
        // stored.
        r.edge_count = n;
        r.edge_colours.assign(ecol.begin(), ecol.begin() + static_cast<std::ptrdiff_t>(ncol));
        r.edge_line_types.assign(elt.begin(), elt.begin() + static_cast<std::ptrdiff_t>(nlt));
        r.x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(v));
        r.y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(v));
        r.z.assign(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(v));
    });
}

void KTHFRE() { free_hidden_store_arrays(); }

void KTWSHD(std::int32_t imode, std::int32_t n, std::span<const float> x, std::span<const float> y,
            std::span<const float> z, std::int32_t& colour) {
    KoltraHiddenState& s = hidden_state();
    if (imode != 1) {
        const KoltraDisplay* d = selected_display();
        if (d == nullptr) return;
        const std::array<float, 6>& b = d->current_window;
        // The ramp of the grey scheme: the table's colours after the background and
        // foreground.
        s.shading_colours = std::max(colours().table.count - 2, 0);
        s.shading_grey = static_cast<std::int32_t>(std::lround(0.75 * s.shading_colours));
        // Both light and eye lie outside the window when its upper limits are positive, the eye
        // straight in front of the centre.
        s.light_point = {3.0f * b[1], 2.0f * b[3], 2.0f * b[5]};
        s.eye_point = {0.5f * (b[0] + b[1]), 0.5f * (b[2] + b[3]), 5.0f * b[5]};
        const float dx = b[1] - b[0], dy = b[3] - b[2], dz = b[5] - b[4];
        s.length_tolerance = 1.0e-9f * std::sqrt(dx * dx + dy * dy + dz * dz);
        s.normal_tolerance = 1.0e-5f;
        return;
    }
    const auto v = static_cast<std::size_t>(std::max(2, n));
    if (x.size() < v || y.size() < v || z.size() < v) return;
    std::array<std::array<float, 3>, 3> q{};
    // The plane is taken from the first, middle and last points: 0, 2 and 3 for a quadrilateral.
    const std::array<std::size_t, 3> at = {0, v / 2, v - 1};
    for (std::size_t k = 0; k < 3; ++k) TRFPNT(x[at[k]], y[at[k]], z[at[k]], q[k][0], q[k][1], q[k][2]);
    std::array<float, 4> plane{};
    std::int32_t flag = 0;
    PTTRIA(q[0], q[1], q[2], s.length_tolerance, s.normal_tolerance, flag, plane);
    // No usable plane came out of the three points, so the caller's colour stays unchanged.
    if (flag != -1) return;
    std::array<float, 3> foot{};
    float dist = 0.0f, light_side = 0.0f, eye_side = 0.0f;
    VPROJC(s.light_point, plane, 3, foot, dist, light_side);
    VPROJC(s.eye_point, plane, 3, foot, dist, eye_side);
    const std::array<float, 3> m = mean_point(x, y, z, v);
    std::array<float, 3> c{};
    TRFPNT(m[0], m[1], m[2], c[0], c[1], c[2]);
    std::array<float, 3> d = {s.light_point[0] - c[0], s.light_point[1] - c[1], s.light_point[2] - c[2]};
    VNORML(d, 3, d);
    // The absolute value ignores which way the normal points, which depends on the order of the
    // points, and keeps the angle within 0 to 90 degrees.
    const float dot = std::fabs(d[0] * plane[0] + d[1] * plane[1] + d[2] * plane[2]);
    // Rounding can lift the product just above 1, where acos gives no number, hence the limit.
    const float a = std::acos(std::min(dot, 1.0f)) * 180.0f / 3.1415927f;
    const auto nc = static_cast<float>(s.shading_colours), g = static_cast<float>(s.shading_grey);
    // Two ramps meet at the grazing angle. A table of 125 colours gives nc 123 and g 92: with
    // light and eye on the same side the shade runs from 2 at 0 degrees to 94 at 90, otherwise
    // from 123 down to 94.
    if (light_side == eye_side)
        colour = static_cast<std::int32_t>(std::lround(g * a / 90.0f + 2.0f));
    else
        colour = static_cast<std::int32_t>(std::lround(nc - (nc - g - 2.0f) * a / 90.0f));
}
