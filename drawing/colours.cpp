// drawing/colours.cpp
//
// The colour table, the object colours of the displays and the primitive bindings.
#include "drawing/colours.hpp"

#include <algorithm>
#include <vector>

#include "drawing/displays.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/colour_table.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

// Keeps one program-wide colour state and answers which package colour index an object or
// primitive gets. KTCOLN fills the table, KTWCTB converts it and loads it into the graphics
// package, and KTOCOL and KTWCIN record settings and bindings for the selected display. Settings
// are package indices, one less than the table position, or negative for automatic. KTWGCO turns a
// setting into a usable index and KTWSCO selects it. KTOCOL looks names up in the table as it
// stands at that moment, so the table has to be built before a named colour can be set.
KoltraColours& colours() {
    static KoltraColours c;
    return c;
}

// Assigns in place, so references from colours() stay valid. The bindings become 0 rather than -1,
// and primitive_colour treats both as unbound.
void reset_colours() { colours() = KoltraColours{}; }

// Looks at the binding first and at the primitive's own setting only when there is none. Settings
// are kept by display kind and number, but bindings by number alone, so displays of different
// kinds with the same number share them. The result can still be -1, which KTWGCO has to resolve.
std::int32_t primitive_colour(std::int32_t primitive) {
    const KoltraLibraryState& s = library_state();
    const KoltraObjectColours& c =
        colours().settings.at(static_cast<std::size_t>(s.selected_kind)).at(static_cast<std::size_t>(s.selected_number));
    const std::int32_t bound =
        colours().bindings.at(static_cast<std::size_t>(primitive)).at(static_cast<std::size_t>(s.selected_number));
    switch (bound) {
        case 5: return c.element_centroid;
        case 6: return c.element_node;
        case 7: return c.element_edge;
        default: break;
    }
    switch (primitive) {
        case 1: return c.point;
        case 2: return c.line;
        case 3: return c.polygon_surface;
        case 4: return c.polygon_edge[1];
        default: return c.text;
    }
}

}  // namespace drawing

using namespace drawing;

namespace {

// Together with the two leading colours this gives 258, the last index of the table arrays, so a
// larger limit here needs a larger kMaxColours.
constexpr std::int32_t kMaxRamp = 256;

struct NamedColour {
    std::string_view name;
    float hue, lightness, saturation;
};
// The order matters: entry k becomes package index k, and KTWGCO names its automatic colours by
// index. RED is entry 2 and so index 2, and the first curve colour, 7, is YELLOW in this set.
constexpr std::array<NamedColour, 34> kDefaultSet = {{
    {"BACKGROUND", 0, 0, 0},         {"ANTI-BACKGROUND", 0, 100, 0},   {"RED", 120, 50, 100},
    {"GREEN", 240, 50, 100},         {"BLUE", 0, 50, 100},             {"CYAN", 300, 50, 100},
    {"MAGENTA", 60, 50, 100},        {"YELLOW", 180, 50, 100},         {"ORANGE", 150, 50, 100},
    {"YELLOW-GREEN", 210, 50, 100},  {"TURQUOISE", 270, 50, 100},      {"CYAN-BLUE", 330, 50, 100},
    {"VIOLET", 30, 50, 100},         {"PURPLE", 90, 50, 100},          {"DARK-GREY", 0, 33, 0},
    {"LIGHT-GREY", 0, 66, 0},        {"REDDISH-BROWN", 120, 50, 50},   {"ABSINTHE", 180, 50, 50},
    {"GREYISH-GREEN", 240, 50, 50},  {"STEEL-GREY", 300, 50, 50},      {"LAVENDER", 0, 50, 50},
    {"GREYISH-MAGENTA", 60, 50, 50}, {"DARK-RED", 120, 25, 100},       {"DARK-GREEN", 240, 25, 100},
    {"DARK-BLUE", 0, 25, 100},       {"DIM-RED", 120, 75, 100},        {"DIM-GREEN", 240, 75, 100},
    {"DIM-BLUE", 0, 75, 100},        {"VERY-DARK-GREY", 0, 14, 0},     {"MEDIUM-DARK-GREY", 0, 44, 0},
    {"MEDIUM-LIGHT-GREY", 0, 56, 0}, {"VERY-LIGHT-GREY", 0, 86, 0},    {"BLACK", 0, 0, 0},
    {"WHITE", 0, 100, 0},
}};

// Object kinds of KTOCOL, in list order.
enum ObjectKind { kPoint = 1, kLine, kSurface, kEdge, kCentroid, kNode, kElementEdge, kText, kCurve, kDefault };
// The position in this list, counted from 1, is used as the ObjectKind value, so the list and the
// enum must change together.
constexpr std::array<std::string_view, 10> kObjects = {"POINT",        "LINE",         "POLYGON-SURFACE",
                                                       "POLYGON-EDGE", "ELEMENT-CENTROID", "ELEMENT-NODE",
                                                       "ELEMENT-EDGE", "TEXT",         "CURVE",
                                                       "DEFAULT"};
constexpr std::array<std::string_view, 5> kPrimitives = {"POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE", "TEXT"};
// Runs parallel to kPrimitives and gives the first index into the bindings; TEXT is fifth in the
// list but has code 8.
constexpr std::array<std::int32_t, 5> kPrimitiveCodes = {1, 2, 3, 4, 8};
constexpr std::array<std::string_view, 4> kHighLevel = {"DEFAULT", "ELEMENT-CENTROID", "ELEMENT-NODE", "ELEMENT-EDGE"};
// Runs parallel to kHighLevel; 5, 6 and 7 are the values primitive_colour tests for.
constexpr std::array<std::int32_t, 4> kHighLevelCodes = {-1, 5, 6, 7};

// Hue and saturation of a Mono set from its colour word (characters 6 on).
std::array<float, 2> mono_hue_saturation(std::string_view set) {
    // Skips "Mono-", so "Mono-Red" leaves "Red". The length test comes first because substr throws
    // when it starts beyond the end.
    const std::string_view word = set.size() > 5 ? set.substr(5) : std::string_view();
    if (word.substr(0, 4) == "Grey") return {0.0f, 0.0f};
    if (word.substr(0, 3) == "Red") return {120.0f, 100.0f};
    if (word.substr(0, 5) == "Green") return {240.0f, 100.0f};
    if (word.substr(0, 4) == "Blue") return {0.0f, 100.0f};
    return {0.0f, 0.0f};
}

// Lightness of ramp colour i of a ramp ending at colour d = m + 2: from 86 at colour
// 3 down to 14 at colour d; a ramp of one colour is that first colour.
float ramp_lightness(std::int32_t i, std::int32_t d) {
    // A ramp of one colour would divide by zero below. For ten colours d is 12 and the divisor -9:
    // colour 3 gives -24 + 110 = 86 and colour 12 gives -96 + 110 = 14, in steps of 8.
    if (d == 3) return 86.0f;
    const float denominator = static_cast<float>(3 - d);
    return static_cast<float>(i) * 72.0f / denominator + (42.0f - 86.0f * static_cast<float>(d)) / denominator;
}

// The text without trailing blanks, in upper case.
std::string upper_case(std::string_view text) {
    std::string upper(services::trim_trailing(text));
    TXTADJ(upper, "Upper");
    return upper;
}

std::string_view name_of(const std::array<char, kColourNameLength>& name) {
    // The stored names are padded to full length and have no terminator, so the view takes the
    // whole array and is then trimmed. It points into the table and follows later changes there.
    return services::trim_trailing(std::string_view(name.data(), name.size()));
}

// The settings of the selected display.
KoltraObjectColours& selected_settings() {
    const KoltraLibraryState& s = library_state();
    return colours().settings.at(static_cast<std::size_t>(s.selected_kind)).at(static_cast<std::size_t>(s.selected_number));
}

// The curve slot of the selected graph display that shows the record, or null.
KoltraCurveSlot* curve_of_record(std::int32_t record) {
    const KoltraLibraryState& s = library_state();
    KoltraGraphOptions& options = graph_state().options.at(static_cast<std::size_t>(s.selected_number));
    // Slots count from 1. The second test keeps the index inside the array whatever the count
    // says, and the first matching slot wins.
    for (std::int32_t k = 1; k <= options.curve_count && k <= kMaxCurves; ++k)
        if (options.curves[static_cast<std::size_t>(k)].graph_record == record) return &options.curves[static_cast<std::size_t>(k)];
    return nullptr;
}

// The setting a colour name stands for; false after the message when it is unknown.
bool colour_setting(std::string_view colour, std::int32_t& setting) {
    const KoltraColourTable& t = colours().table;
    std::vector<std::string_view> names;
    names.reserve(static_cast<std::size_t>(t.count));
    for (std::int32_t k = 1; k <= t.count; ++k) names.push_back(name_of(t.names[static_cast<std::size_t>(k)]));
    const std::int32_t p = TXTFND(colour, names, t.count);
    if (p > 0) {
        // Table position 3, RED in the default set, becomes package index 2.
        setting = p - 1;
        return true;
    }
    // Tried only after the table, so a table colour of that name would take precedence.
    if (upper_case(colour) == "DEFAULT") {
        setting = kAutomaticColour;
        return true;
    }
    message_line({"KTOCOL called with illegal COLOUR:", colour});
    MSGUSE(2);
    return false;
}

// The colour text of a setting: "DEFAULT" for -1, blank for other negative values,
// else the name of colour setting + 1.
void colour_text(std::int32_t setting, std::span<char> colour) {
    const KoltraColourTable& t = colours().table;
    if (setting == kAutomaticColour) {
        services::copy_padded(colour, "DEFAULT");
    } else if (setting < 0 || setting + 1 > kMaxColours) {
        services::blank(colour);
    } else {
        services::copy_padded(colour, name_of(t.names[static_cast<std::size_t>(setting + 1)]));
    }
}

}  // namespace

void KTCOLN(std::string_view set, std::int32_t n, std::span<const std::string> names,
            std::span<const float> values) {
    KoltraColourTable& t = colours().table;
    // Cleared first so that a table of 256 or more colours ends without extra indices, which makes
    // KTWCTB skip KTMKCL.
    t.extra_indices = {-1, -1};
    std::int32_t m = std::min(n, kMaxRamp);
    const std::string_view name = services::trim_trailing(set);
    // Set names are compared with case. A name that matches no branch leaves the colours and the
    // count as they were.
    if (name == "Default") {
        for (std::size_t k = 0; k < kDefaultSet.size(); ++k) {
            services::copy_padded(t.names[k + 1], kDefaultSet[k].name);
            t.values[k + 1] = {kDefaultSet[k].hue, kDefaultSet[k].lightness, kDefaultSet[k].saturation};
        }
        t.count = static_cast<std::int32_t>(kDefaultSet.size());
    } else if (name.substr(0, 4) == "Mono") {
        const std::array<float, 2> hs = mono_hue_saturation(name);
        // The ramp starts at colour 3 because 1 and 2 are the background and foreground. A zero or
        // negative n writes nothing and gives a count of 2.
        for (std::int32_t i = 3; i <= m + 2; ++i)
            t.values[static_cast<std::size_t>(i)] = {hs[0], ramp_lightness(i, m + 2), hs[1]};
        t.count = std::max(m, 0) + 2;
    } else if (name == "Specified") {
        // Only the colours the caller gave.
        m = std::min({m, static_cast<std::int32_t>(names.size()), static_cast<std::int32_t>(values.size() / 3)});
        // Values come as flat triples: the second colour reads values[3] to values[5] and goes to
        // table row 4. Names are stored in upper case.
        for (std::int32_t i = 1; i <= m; ++i) {
            const auto k = static_cast<std::size_t>(i);
            services::copy_padded(t.names[k + 2], upper_case(names[k - 1]));
            t.values[k + 2] = {values[3 * (k - 1)], values[3 * (k - 1) + 1], values[3 * (k - 1) + 2]};
        }
        t.count = std::max(m, 0) + 2;
    }
    // The default set has 34 colours at package indices 0 to 33, and its extra indices are 35 and
    // 36.
    if (t.count < kMaxRamp) t.extra_indices = {t.count + 1, t.count + 2};
    t.foreground = 1;
    t.background = 0;
}

// The colour span is input when writing and output when reading. Object and colour are both
// checked before a setting is touched, so a refused call changes none.
void KTOCOL(std::string_view option, std::string_view object, std::int32_t key, std::span<char> colour) {
    if (KTWCHK("Selected DIS", false, true, "KTOCOL")) return;
    const std::int32_t kind = TXTFND(object, kObjects, static_cast<std::int32_t>(kObjects.size()));
    if (kind <= 0) {
        message_line({"KTOCOL called with illegal OBJECT:", object});
        MSGUSE(2);
        return;
    }
    // Only "GET" in capitals reads; any other spelling, "get" included, is a write.
    const bool reading = services::trim_trailing(option) == "GET";
    std::int32_t setting = kAutomaticColour;
    if (!reading && !colour_setting(services::view_of(colour), setting)) return;

    if (kind == kCurve || kind == kDefault) {
        if (KTWCHK("Selected GRA", false, true, "KTOCOL")) return;
        // The key is a graph record here, not a curve number. If no curve shows it, a read returns
        // blanks and a write does nothing.
        KoltraCurveSlot* curve = curve_of_record(key);
        if (reading) {
            colour_text(curve != nullptr ? curve->colour : kNoColour, colour);
        } else if (curve != nullptr) {
            curve->colour = setting;
        }
        return;
    }
    KoltraObjectColours& c = selected_settings();
    if (kind == kEdge) {
        if (reading) {
            if (key < 1 || key > kEdgeCount) {
                MSGPUT("KTOCOL called with GET and illegal polygon");
                MSGADD(1, "edge number:");
                MSGINT(1, key);
                MSGUSE(2);
                colour_text(kNoColour, colour);
            } else {
                colour_text(c.polygon_edge[static_cast<std::size_t>(key)], colour);
            }
        } else if (key < 1) {
            // A write with a key below 1 sets all ten edges, skipping the unused element 0; a key
            // above 10 is ignored. A read accepts only 1 to 10.
            std::fill(c.polygon_edge.begin() + 1, c.polygon_edge.end(), setting);
        } else if (key <= kEdgeCount) {
            c.polygon_edge[static_cast<std::size_t>(key)] = setting;
        }
        return;
    }
    // One pointer serves both reading and writing. Curves, the default object and edges have
    // returned by now, which leaves ELEMENT-EDGE for the default case.
    std::int32_t* field = nullptr;
    switch (kind) {
        case kPoint: field = &c.point; break;
        case kLine: field = &c.line; break;
        case kSurface: field = &c.polygon_surface; break;
        case kText: field = &c.text; break;
        case kCentroid: field = &c.element_centroid; break;
        case kNode: field = &c.element_node; break;
        default: field = &c.element_edge; break;
    }
    if (reading) {
        colour_text(*field, colour);
    } else {
        *field = setting;
    }
}

void KTWCIN(std::string_view primitive, std::string_view object) {
    if (KTWCHK("Selected DIS", false, true, "KTWCIN")) return;
    const std::int32_t p = TXTFND(primitive, kPrimitives, static_cast<std::int32_t>(kPrimitives.size()));
    if (p <= 0) {
        message_line({"KTWCIN called with illegal primitive:", primitive});
        MSGUSE(2);
        return;
    }
    const std::int32_t o = TXTFND(object, kHighLevel, static_cast<std::int32_t>(kHighLevel.size()));
    if (o <= 0) {
        message_line({"KTWCIN called with illegal high-level object:", object});
        MSGUSE(2);
        return;
    }
    const std::int32_t number = library_state().selected_number;
    // Binding TEXT to ELEMENT-NODE finds positions 5 and 3, so bindings[8][number] becomes 6.
    colours().bindings.at(static_cast<std::size_t>(kPrimitiveCodes[static_cast<std::size_t>(p - 1)]))
        .at(static_cast<std::size_t>(number)) = kHighLevelCodes[static_cast<std::size_t>(o - 1)];
}

void KTWCTB() {
    if (KTWCHK("Colour Init", false, true, "KTWCTB")) return;
    const KoltraColourTable& t = colours().table;
    // The first two colours are not loaded, so the default set sends 32. Table row k + 3 goes to
    // package index k + 2, which is why COLRGB starts at 2.
    const std::int32_t n = t.count - 2;
    if (n > 0) {
        std::vector<float> hue(static_cast<std::size_t>(n)), lightness(hue.size()), saturation(hue.size());
        for (std::int32_t k = 0; k < n; ++k) {
            const std::array<float, 3>& v = t.values[static_cast<std::size_t>(k + 3)];
            // Moves the hue origin from blue to red: red 120 becomes 0, green 240 becomes 120, and
            // blue 0 becomes -120 and wraps to 240.
            float h = v[0] - 120.0f;
            if (h < 0.0f) h += 360.0f;
            hue[static_cast<std::size_t>(k)] = h;
            lightness[static_cast<std::size_t>(k)] = v[1] / 100.0f;
            saturation[static_cast<std::size_t>(k)] = v[2] / 100.0f;
        }
        COLRGB(2, hue, lightness, saturation, n);
    }
    if (t.extra_indices[0] >= 0 && t.extra_indices[1] >= 0) KTMKCL(t.extra_indices[0], t.extra_indices[1]);
}

std::int32_t KTWGCO(std::int32_t object, std::int32_t setting) {
    const KoltraColourTable& t = colours().table;
    // With colour drawing off, everything becomes foreground except an explicit background
    // setting, which the next line returns, so erasing in the background colour still works.
    if (!library_state().colour_drawing && setting != t.background) return t.foreground;
    if (setting >= 0) return setting;
    if (object < 0) {
        static constexpr std::array<std::int32_t, 13> kCurveCycle = {7, 5, 3, 1, 6, 2, 4, 8, 9, 10, 11, 12, 13};
        // Curve -1 takes the first entry, 7. Curve -14 gives 13 % 13 = 0 and starts the cycle
        // again.
        return kCurveCycle[static_cast<std::size_t>((-object - 1) % 13)];
    }
    static constexpr std::array<std::int32_t, 8> kObjectColours = {1, 1, 1, 1, 7, 5, 2, 1};
    // Object 5 gets index 7, object 6 gets 5 and object 7 gets 2; the others get 1. Object 0 and
    // numbers above 8 fall through to the message and the foreground.
    if (object >= 1 && object <= 8) return kObjectColours[static_cast<std::size_t>(object - 1)];
    message_line({"Illegal use of KTWGCO: Trying to get a", "default colour for an unknown object", "number:"});
    MSGINT(1, object);
    MSGUSE(2);
    return t.foreground;
}

void KTWSCO(std::int32_t object, std::int32_t setting) { COLSEL(KTWGCO(object, setting)); }
