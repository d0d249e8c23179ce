// fatigue/reports/column_layouts.cpp
//
// The column sets of the fatigue results table, one constant table per layout and
// kind of result, filtered by the options of the print.
#include "fatigue/reports/column_layouts.hpp"

#include <string_view>
#include <vector>

#include "fatigue/reports/report_support.hpp"
#include "services/print/print_tables.hpp"

namespace fatigue_reports {
namespace {

constexpr std::string_view kHotStatus = "= PASS or FAIL: *FAIL = UsageFactor > ";
constexpr std::string_view kElementStatus = "= PASS or FAIL: *FAIL* = UsageFactor > ";
constexpr std::string_view kWeldLine = "Sector Angle of Weld Normal Line. ";

// When a column is part of the set.
enum class When { Always, Wss, NotWss, Corner, Weibull, Wnl };

// One column: key, description (an empty description with Status or Wnl set takes
// the computed text), format letter, width, decimals.
struct Column {
    std::string_view key;
    std::string_view text;
    char format;
    std::int32_t width;
    // Counts for format 'E' only; Definer::add passes 0 for an 'A' column whatever stands here.
    std::int32_t decimals;
    // Entries that leave this out are part of the set for all options. Pairs such as Wss and
    // NotWss exclude each other, so the worst sea state columns replace the accumulated ones.
    When when = When::Always;
};

// Markers for texts that depend on the options and so cannot be constants. Definer::add compares
// the whole text with them and puts the computed description in its place. The leading control
// character keeps them apart from the real descriptions. A hex escape takes in all hex digits that
// follow, so the word after \x01 must not start with a digit or a letter from a to f.
constexpr std::string_view kStatusText = "\x01status";
constexpr std::string_view kWnlText = "\x01wnl";

// Defines the fields of a table, line by line, and adds up the width of line 1.
class Definer {
public:
    Definer(const LayoutOptions& o, bool hotspot) : o_(o), hotspot_(hotspot) {}

    // Defines the next free field of the line and returns its number. Callers cannot choose a
    // number: the order of the calls on a line fixes the column order, and a call left out shifts
    // the fields after it to the left.
    std::int32_t add(std::int32_t line, std::string_view key, std::string_view text, char format,
                     std::int32_t width, std::int32_t decimals) {
        // Counts separately for each line, starting at 1, so element 0 of the array stays unused
        // and the line must lie between 1 and 9. The tallest row defined here has six lines, for
        // hot spots in TVPRL2 with worst sea state and Weibull values.
        const std::int32_t f = ++fields_[static_cast<std::size_t>(line)];
        std::string description(text);
        if (text == kStatusText) description = status_description(hotspot_, o_.failure_criterion);
        else if (text == kWnlText) description = weld_line_description(o_.weld_method);
        const char type[2] = {format, '\0'};
        std::int32_t st = 0;
        PTCOLD(o_.table, line, f, key, description, type, st);
        PTCOLX(o_.table, line, f, width, format == 'A' ? 0 : decimals, st);
        if (line == 1) width_ += width + 1;
        return f;
    }
    std::int32_t add(std::int32_t line, const Column& c) {
        return add(line, c.key, c.text, c.format, c.width, c.decimals);
    }
    std::int32_t blank(std::int32_t line, std::int32_t width) { return add(line, " ", " ", 'A', width, 0); }
    void align(std::int32_t line, std::int32_t field, std::int32_t method) {
        std::int32_t st = 0;
        PTCOLF(o_.table, line, field, method, 1, field, st);
    }
    std::int32_t width() const { return width_; }

private:
    const LayoutOptions& o_;
    bool hotspot_;
    std::array<std::int32_t, 10> fields_{};
    std::int32_t width_ = 0;
};

// Decides whether a column belongs to the set under the options. The priority is compared by its
// first three characters, so trailing blanks do no harm, while the check-point kind is trimmed and
// must then match in full.
bool wanted(When when, const LayoutOptions& o) {
    const bool wss = o.priority.rfind("WSS", 0) == 0;
    switch (when) {
        case When::Always: return true;
        case When::Wss: return wss;
        case When::NotWss: return !wss;
        case When::Corner: return rtrim(o.check_points) == "CORN-PNT";
        case When::Weibull: return o.weibull;
        case When::Wnl: return o.weld_lines;
    }
    // Reached only with a value outside the enumeration, since the switch returns for all of its
    // members.
    return false;
}

// Must run before the first Definer call, as it opens the column part and fixes the number of
// lines in a row. The layouts therefore work out their line count completely before they call it.
void begin(const LayoutOptions& o, std::int32_t lines) {
    std::int32_t st = 0;
    PTCOLB(o.table, st);
    PTCOLW(o.table, lines, st);
}

// Clears what an earlier pass may have left in the caller's layout, so that slots beyond the
// current count do not keep old positions.
void reset(FatigueLayout& l) {
    l = FatigueLayout{};
    // Value initialisation leaves zero characters in the array, which is no type letter. With 'C',
    // slots that a layout does not place count as text.
    l.types.fill('C');
}

bool is_wss(const LayoutOptions& o) { return o.priority.rfind("WSS", 0) == 0; }
bool is_corner(const LayoutOptions& o) { return rtrim(o.check_points) == "CORN-PNT"; }
bool is_hotspot(const LayoutOptions& o) { return rtrim(o.check_points) == "HOTSPOTS"; }
bool is_full(const LayoutOptions& o) { return o.format.rfind("FULL", 0) == 0; }

// ---- One line per row ---------------------------------------------------------------

constexpr Column kHotLine[] = {
    {"HotName ", "Name of hotspot", 'A', 8, 0},
    {"FatPt", "Fatigue Point: Hotspot, interpolation points (HotS, t/2, 3t/2)", 'A', 5, 0},
    {"SeaS", "Sea state number of worst sea state", 'A', 5, 0, When::Wss},
    {"WavDir", "Wave direction of worst sea state", 'A', 6, 0, When::Wss},
    {"HsSea ", "Significant wave height of worst sea state", 'A', 6, 0, When::Wss},
    {"TSea  ", "Wave period of worst sea state", 'A', 6, 0, When::Wss},
    {"SeaUsageFac", "Sea state usage factor (damage)", 'E', 11, 5, When::Wss},
    {"SeaFatLife ", "Fatigue life related to sea state damage (year)", 'E', 11, 5, When::Wss},
    {"SeaStrssCyc", "Number of cycles related to sea state damage", 'E', 11, 5, When::Wss},
    {"WaveStat ", "Wave Statistics", 'A', 9, 0, When::Wss},
    {"WaveSpec ", "Wave Spectrum", 'A', 9, 0, When::Wss},
    {"WaveSpre ", "Wave Spreading Function", 'A', 9, 0, When::Wss},
    {"Status", kStatusText, 'A', 6, 0, When::NotWss},
    {"UsageFactor", "Accumulated damage (Usage factor)", 'E', 11, 5, When::NotWss},
    {"FatigueLife", "Design fatigue life/usage factor (year)", 'E', 11, 5, When::NotWss},
    {"StressCycle", "Total number of stress cycles", 'E', 11, 5, When::NotWss},
    {"Element", "Name of element", 'A', 8, 0},
    {"atNode", "Point defined by node number", 'A', 8, 0},
    {"atSide", "Side of element mid plane (for shell elements)", 'A', 8, 0},
    {"ElType", "Element type", 'A', 6, 0},
    {"ElThick ", "Thickness of element", 'A', 8, 0},
    {"SNCurve", "SN curve name", 'A', 16, 0},
    {" Xcoordinate", "X coordinate of fatigue check point", 'E', 12, 5},
    {" Ycoordinate", "Y coordinate of fatigue check point", 'E', 12, 5},
    {" Zcoordinate", "Z coordinate of fatigue check point", 'E', 12, 5},
    {"DistToHotS ", "Distance of interpolation point to hotspot.", 'E', 11, 5},
    {"RefSystem", "Coordinate reference system", 'A', 9, 0},
    {"AxialScf", "Axial stress K-factor (SCF factor)", 'A', 8, 0},
    {"BendScf", "Bending stress K-factor (SCF factor)", 'A', 8, 0},
    {"ShearScf", "Shear stress K-factor (SCF factor)", 'A', 8, 0},
    {"WeibScaleQ ", "Scale parameter of Weibull distribution", 'E', 11, 5, When::Weibull},
    {"WeibShapeH ", "Shape parameter of Weibull distribution", 'E', 11, 5, When::Weibull},
    {"StressRange", "Maximum Stress Range of principal stress", 'E', 11, 5, When::Weibull},
    {"WnlAng  ", kWnlText, 'A', 8, 0, When::Wnl},
};

// Accumulated results without corner points, Weibull values or weld lines select 17 of these
// columns, with a width of 159 + 17 blanks = 176. Corner points add one column, Weibull values
// three and weld lines one, which gives 22.
constexpr Column kElementLine[] = {
    {"Element", "Name of element", 'A', 8, 0},
    {"SeaS", "Sea state number of worst sea state", 'A', 5, 0, When::Wss},
    {"WavDir", "Wave direction of worst sea state", 'A', 6, 0, When::Wss},
    {"HsSea ", "Significant wave height of worst sea state", 'A', 6, 0, When::Wss},
    {"TSea  ", "Wave period of worst sea state", 'A', 6, 0, When::Wss},
    {"Status", kStatusText, 'A', 6, 0, When::NotWss},
    {"SeaUsageFac", "Sea state usage factor (damage)", 'E', 11, 5, When::Wss},
    {"UsageFactor", "Accumulated damage (Usage factor)", 'E', 11, 5, When::NotWss},
    {"SeaFatLife ", "Fatigue life related to sea state damage (year)", 'E', 11, 5, When::Wss},
    {"FatigueLife", "Design fatigue life/usage factor (year)", 'E', 11, 5, When::NotWss},
    {"SeaStrssCyc", "Number of cycles related to sea state damage", 'E', 11, 5, When::Wss},
    {"WaveStat ", "Wave Statistics", 'A', 9, 0, When::Wss},
    {"WaveSpec ", "Wave Spectrum", 'A', 9, 0, When::Wss},
    {"WaveSpre ", "Wave Spreading", 'A', 9, 0, When::Wss},
    {"StressCycle", "Total number of stress cycles", 'E', 11, 5, When::NotWss},
    {"ElType", "Element type", 'A', 6, 0},
    {"ChkPnt", "Fatigue check point number of element", 'A', 7, 0},
    {"ChkPlace", "Stress/surface/corner/mid-plane/membrane or centre points", 'A', 8, 0},
    {"atNode", "Node number of check point", 'A', 8, 0, When::Corner},
    {"atSide", "Side of element (for shell elements)", 'A', 7, 0},
    {"ElThick ", "Thickness of element", 'A', 8, 0},
    {"SNCurve", "SN curve name", 'A', 16, 0},
    {" Xcoordinate", "X coordinate of fatigue check point", 'E', 12, 5},
    {" Ycoordinate", "Y coordinate of fatigue check point", 'E', 12, 5},
    {" Zcoordinate", "Z coordinate of fatigue check point", 'E', 12, 5},
    {"AxialScf", "Axial stress K-factor (SCF factor)", 'A', 8, 0},
    {"BendScf", "Bending stress K-factor (SCF factor)", 'A', 8, 0},
    {"ShearScf", "Shear stress K-factor (SCF factor)", 'A', 8, 0},
    {"WeibScaleQ ", "Scale parameter of Weibull distribution", 'E', 11, 5, When::Weibull},
    {"WeibShapeH ", "Shape parameter of Weibull distribution", 'E', 11, 5, When::Weibull},
    {"StressRange", "Maximum Stress Range of principal stress", 'E', 11, 5, When::Weibull},
    {"WnlAng  ", kWnlText, 'A', 8, 0, When::Wnl},
};

// A value slot of the stacked layouts: key, description, type ('E' real, 'C' text).
struct Slot {
    std::string_view key;
    std::string_view text;
    // Read for the value slots only, where anything but 'E' is defined as an 'A' column and
    // recorded as 'C' in the layout.
    char type;
};
// Stands for a slot without a value. It still receives a field, a position and a column, so the
// numbering of the slots after it does not move.
constexpr Slot kBlankSlot{" ", " ", 'C'};

constexpr std::string_view kX = "X coordinate of fatigue check point";
constexpr std::string_view kY = "Y coordinate of fatigue check point";
constexpr std::string_view kZ = "Z coordinate of fatigue check point";
constexpr std::string_view kAxial = "Resulting Axial stress K-factor (SCF factor)";
constexpr std::string_view kBend = "Resulting Bending stress K-factor (SCF factor)";
constexpr std::string_view kShear = "Resulting Shear stress K-factor (SCF factor)";
constexpr std::string_view kScale = "Scale parameter of Weibull distribution";
constexpr std::string_view kShape = "Shape parameter of Weibull distribution";
constexpr std::string_view kRange = "Maximum Stress Range of principal stress";

}  // namespace

std::string failure_text(float criterion) { return real_text(criterion, "Pretty", 3, 6); }

std::string status_description(bool hotspot, float criterion) {
    // The two texts are 38 and 39 characters long, so filling up to 40 makes the criterion start
    // at the same place for hot spots and elements. A longer text would need a larger number here.
    return padded(hotspot ? kHotStatus : kElementStatus, 40) + failure_text(criterion);
}

// Methods 0 and 1 add their name to the common text; with other values the description names no
// method.
std::string weld_line_description(std::int32_t method) {
    std::string s(kWeldLine);
    if (method == 0) s += "Sector Stress Method.";
    else if (method == 1) s += "Area Stress Method.";
    else s += " ";
    return s;
}

}  // namespace fatigue_reports

using namespace fatigue_reports;

// Picks one of the two constant sets, defines its wanted columns on a single line and counts them.
// Since there is one line, the count serves both as the number of slots and as the slots per line.
void TVPRL3(LayoutOptions& o, FatigueLayout& layout) {
    reset(layout);
    // Changes the caller's options, so the format stays "FULL" for whatever the caller does with
    // them afterwards, even if "SUMMARY" was asked for.
    o.format = "FULL   ";
    const bool hot = is_hotspot(o);
    begin(o, 1);
    Definer d(o, hot);
    std::int32_t n = 0;
    // Generic because the two sets are arrays of different length and so of different type.
    auto define = [&](const auto& set) {
        for (const Column& c : set) {
            if (!wanted(c.when, o)) continue;
            d.add(1, c);
            ++n;
        }
    };
    if (hot) define(kHotLine);
    else define(kElementLine);
    // Here the count covers the whole row, names and status included, whereas the stacked layouts
    // count their value columns only. The arrays by_position and by_column stay zero and types
    // stays 'C', because no slots are placed one by one.
    layout.slot_count = n;
    layout.per_line = n;
    layout.lines = 1;
    layout.width = d.width();
}

void TVPRL2(LayoutOptions& o, FatigueLayout& layout) {
    reset(layout);
    const bool hot = is_hotspot(o), wss = is_wss(o), corner = is_corner(o), shell = o.element_class == 2;
    std::vector<Slot> slots;
    if (hot) {
        // The place in this list is the slot number by which a value reaches its column. Worst sea
        // state results take over slots 1 and 2 from the accumulated ones, so the slots from 3 to
        // 12 do not depend on the priority.
        slots = {wss ? Slot{"SeaFatLif", "Fatigue life related to worst sea state damage (year)", 'E'}
                     : Slot{"AccFatLif", "Design fatigue life/usage factor (year)", 'E'},
                 wss ? Slot{"SeaStrCyc", "Number of cycles related to worst sea state damage", 'E'}
                     : Slot{" StrCycle", "Total number of stress cycles", 'E'},
                 {" SNCurve", "SN curve name.", 'C'},
                 {" X-coord.", kX, 'E'},
                 {" Y-coord.", kY, 'E'},
                 {"Z-coordinate", kZ, 'E'},
                 {"AxialScf", kAxial, 'C'},
                 {" BendScf", kBend, 'C'},
                 {" ShearScf", kShear, 'C'},
                 {" ElThick", "Thickness of element", 'C'},
                 {" RefSyst", "Coordinate reference system", 'C'},
                 {"DistanceToHot", "Distance of interpolation point to hotspot.", 'E'}};
        // The wave slots go in before the Weibull slots, so Weibull values start at slot 13
        // without them and at slot 16 with them. The twelve basic slots fill four lines, and each
        // of the two groups adds one more.
        if (wss) {
            slots.push_back({" WaveStat", "Wave Statistics", 'C'});
            slots.push_back({" WaveSpec", "Wave Spectrums", 'C'});
            slots.push_back({" WaveSpread", "Wave Spreading", 'C'});
        }
        if (o.weibull) {
            slots.push_back({" WeiScale", kScale, 'E'});
            slots.push_back({" WeiShape", kShape, 'E'});
            slots.push_back({"StressRange", kRange, 'E'});
        }
    } else {
        slots = {wss ? Slot{" SeaFatLif", "Fatigue life related to worst sea state damage (year)", 'E'}
                     : Slot{" AccFatLif", "Design fatigue life/usage factor (year)", 'E'},
                 wss ? Slot{" SeaStrCyc", "Number of cycles related to worst sea state damage", 'E'}
                     : Slot{" StrsCycle", "Total number of stress cycles", 'E'},
                 {" SNCurve", "SN curve name.", 'C'},
                 {" X-coord.", kX, 'E'},
                 {" Y-coord.", kY, 'E'},
                 {"Z-coord.", kZ, 'E'},
                 {" AxialScf", kAxial, 'C'},
                 {" BendScf", kBend, 'C'},
                 {" ShearScf", kShear, 'C'}};
        if (wss) {
            slots.push_back({" WavStatis", "Wave Statistics", 'C'});
            slots.push_back({" WavSpectr", "Wave Spectrums", 'C'});
            slots.push_back({" WaveSpread", "Wave Spreading", 'C'});
        }
        if (o.weibull) {
            slots.push_back({" WeibScale", kScale, 'E'});
            slots.push_back({" WeibShape", kShape, 'E'});
            slots.push_back({"StressRange", kRange, 'E'});
        } else if (o.weld_lines && is_full(o) && corner && shell) {
            for (int i = 0; i < 3; ++i) slots.push_back(kBlankSlot);
        }
    }
    const auto n = static_cast<std::int32_t>(slots.size());
    // Rounds up to whole lines: 9 slots give 8 / 3 + 1 = 3 and 12 give 11 / 3 + 1 = 4. All the
    // lists above hold a multiple of three, so the last line has no gap.
    std::int32_t lines = (n - 1) / 3 + 1;
    if (!is_full(o)) lines = 1;
    begin(o, lines);
    Definer d(o, hot);
    for (std::int32_t line = 1; line <= lines; ++line) {
        const bool first = line == 1;
        // Fixed columns 1 to 5.
        if (hot) {
            // All lines go through the same five fixed columns, with a blank field where there is
            // nothing to show. The value columns then have the field numbers 6 to 8 on each line.
            if (first) d.add(1, "HotName", "Name of hotspot", 'A', 8, 0);
            else d.blank(line, 8);
            if (first) d.add(1, "FatPnt ", "Fatigue Point: Hotspot, interpolation points (HotS, t/2, 3t/2)", 'A', 7, 0);
            else if (line == 2) d.add(2, "atNode", "Input node defining the point", 'A', 7, 0);
            else d.blank(line, 7);
            if (wss) {
                // Read by line number, one entry for each of the first four lines. The type letter
                // is not used, because the format is passed to add directly.
                static constexpr Slot k3[] = {{"SeaSt", "Sea state number of worst sea state", 'A'},
                                              {"WaDir", "Wave direction of worst sea state", 'A'},
                                              {"HsSea", "Significant wave height of worst sea state", 'A'},
                                              {"TSea", "Wave period of worst sea state", 'A'}};
                // Must stay within the four entries of the table; a full worst sea state row for
                // hot spots has five lines, or six with Weibull values.
                if (line <= 4) d.add(line, k3[line - 1].key, k3[line - 1].text, 'A', 5, 0);
                else d.blank(line, 5);
            } else if (first) {
                d.add(1, "Stat ", kStatusText, 'A', 5, 0);
            } else {
                d.blank(line, 5);
            }
            if (first && wss) d.add(1, "SeaUsFac", "Usage factor (damage) of worst sea state", 'E', 8, 2);
            else if (first) d.add(1, "UsageFac", "Accumulated damage (Usage factor)", 'E', 8, 2);
            else d.blank(line, 8);
            if (first) d.add(1, "Element", "Name of element", 'A', 8, 0);
            else if (line == 2) d.add(2, "EleType", "Element type", 'A', 8, 0);
            else if (line == 3) d.add(3, "atSide", "Element side (see manual).", 'A', 8, 0);
            else if (line == 4 && o.weld_lines) d.add(4, "WnlAng  ", kWnlText, 'A', 8, 0);
            else d.blank(line, 8);
        } else {
            if (first) d.add(1, "Element", "Name of element", 'A', 7, 0);
            else d.blank(line, 7);
            if (wss) {
                static constexpr Slot k2[] = {{"SeaSt", "Sea state number of worst sea state", 'A'},
                                              {"WaDir", "Wave direction of worst sea state", 'A'},
                                              {"HSea", "Significant wave height of worst sea state", 'A'},
                                              {"TSea", "Wave period of worst sea state", 'A'}};
                // A full worst sea state row for elements has at least four lines, because nine
                // basic and three wave slots make 12, so all four entries find a place.
                if (line <= 4) d.add(line, k2[line - 1].key, k2[line - 1].text, 'A', 5, 0);
                else d.blank(line, 5);
            } else if (first) {
                d.add(1, "Stat", kStatusText, 'A', 5, 0);
            } else {
                d.blank(line, 5);
            }
            if (first && wss) d.add(1, "SeaUsgFac", "Usage factor (damage) of worst sea state", 'E', 9, 3);
            else if (first) d.add(1, "UsageFact", "Accumulated damage (Usage factor)", 'E', 9, 3);
            else d.blank(line, 9);
            // Column 4: check point, then node, side and weld-line angle as they apply.
            if (first) d.add(1, "ChkPnt", "Fatigue check point number of element", 'A', 7, 0);
            else if (line == 2 && corner) d.add(2, "atNode", "Fatigue check at position of node", 'A', 7, 0);
            else if (line == 2 && shell) d.add(2, "atSide", "-z side or +z side of shell element", 'A', 7, 0);
            else if (line == 3 && corner && shell) d.add(3, "atSide", "-z side or +z side of shell element", 'A', 7, 0);
            else if (line == 3 && o.weld_lines) d.add(3, "WnlAng  ", kWnlText, 'A', 7, 0);
            else if (line == 4 && corner && shell && o.weld_lines) d.add(4, "WnlAng  ", kWnlText, 'A', 7, 0);
            else d.blank(line, 7);
            if (first) d.add(1, "ChkPlc", "Stress/surface/corner/mid-plane/membrane or centre points", 'A', 6, 0);
            else if (line == 2) d.add(2, "ElType ", "Element type", 'A', 6, 0);
            else d.blank(line, 6);
        }
        // Value columns 6 to 8.
        for (std::int32_t p = 0; p < 3; ++p) {
            const std::int32_t k = (line - 1) * 3 + p + 1;  // slot number
            std::int32_t width = 0;
            if (hot) {
                static constexpr std::int32_t kw[] = {9, 9, 17, 9, 9, 16};
                width = k <= 3 ? kw[k - 1] : kw[3 + (k - 4) % 3];
            } else {
                static constexpr std::int32_t kw[] = {10, 10, 17, 10, 10, 11};
                width = k <= 3 ? kw[k - 1] : kw[3 + (k - 4) % 3];
            }
            const Slot s = k <= n ? slots[static_cast<std::size_t>(k - 1)] : kBlankSlot;
            // Seven characters are kept for what surrounds the decimals in a number like
            // -1.23E+05, so a width of 9 leaves 2 decimals. The third hot spot column is 16 wide
            // and gives up twelve, which leaves 4. Text slots do not use the result.
            const std::int32_t decimals = hot ? width - ((k - 1) % 3 == 2 ? 12 : 7) : width - 7;
            const std::int32_t f =
                s.type == 'E' ? d.add(line, s.key, s.text, 'E', width, decimals) : d.add(line, s.key, s.text, 'A', width, 0);
            if (line > 1) {
                std::int32_t code = 1;
                // The code depends on the column alone for hot spots, but on the slot as well for
                // elements: slots 4 and 5 get 2, slot 6 gets 1, and from slot 13 on all three
                // columns get 1.
                if (hot) code = (k - 1) % 3 == 2 ? 2 : 1;
                else code = k <= 12 ? ((k - 1) % 3 == 2 ? 1 : 2) : 1;
                d.align(line, f, code);
            }
            layout.types[static_cast<std::size_t>(k - 1)] = s.type == 'E' ? 'E' : 'C';
            // The position counts value columns only, while by_column holds the real field number
            // with the five fixed columns before it. Slot 5 has position (2, 2) and column (2, 7).
            layout.by_position[static_cast<std::size_t>(k - 1)] = {line, p + 1};
            layout.by_column[static_cast<std::size_t>(k - 1)] = {line, f};
        }
    }
    layout.lines = lines;
    layout.per_line = 3;
    // Counts the places of the printed lines, not the entries of the list, so a summary reports 3
    // even when the list holds 18.
    layout.slot_count = 3 * lines;
    layout.width = d.width();
}

// Works like TVPRL2 but with five to seven value columns per line, so the number of fixed columns
// and of slots per line varies with the options. The slot numbers differ from those of TVPRL2, and
// a row must be filled according to the layout that defined it.
void TVPRL1(LayoutOptions& o, FatigueLayout& layout) {
    reset(layout);
    const bool hot = is_hotspot(o), wss = is_wss(o), corner = is_corner(o), shell = o.element_class == 2;
    std::vector<Slot> slots;
    std::int32_t per_line = 0;
    if (hot) {
        per_line = 7;
        // The priority moves values to other slots here: the X coordinate is slot 4 for
        // accumulated results and slot 9 for the worst sea state, where the wave data take slots 4
        // to 6.
        if (!wss) {
            slots = {{"SNCurve", "SN curve name", 'C'},
                     {" FatigLife", "Design fatigue life/usage factor (year)", 'E'},
                     {" StrsCycle", "Total number of stress cycles", 'E'},
                     {" X-coord.", kX, 'E'},
                     {" Y-coord.", kY, 'E'},
                     {" Z-coord.", kZ, 'E'},
                     {" DistToHot", "Distance of interpolation point to hotspot.", 'E'},
                     {"ElThickn", "Thickness of element", 'C'},
                     {" AxialScf", kAxial, 'C'},
                     {" BendngScf", kBend, 'C'},
                     {" ShearScf", kShear, 'C'}};
            if (o.weibull) {
                slots.push_back({" WeiScaleQ", kScale, 'E'});
                slots.push_back({" WeiShapeH", kShape, 'E'});
                slots.push_back({" StrsRange", kRange, 'E'});
            } else {
                // Fills slots 12 to 14, which the Weibull values would take, so that the list
                // holds two full lines of seven in both cases.
                for (int i = 0; i < 3; ++i) slots.push_back(kBlankSlot);
            }
        } else {
            slots = {{"SNCurve", "SN curve name", 'C'},
                     {" SeaFaLife", "Fatigue life related to worst sea state damage (year)", 'E'},
                     {" SeaStrCyc", "Number of cycles related to worst sea state damage", 'E'},
                     {" WaveStati", "Wave Statistics", 'C'},
                     {" WaveSpect", "Wave Spectrum", 'C'},
                     {" WaveSprea", "Wave Spreading", 'C'},
                     {" DistToHot", "Distance of interpolation point to hotspot.", 'E'},
                     {"ElThickn", "Thickness of element", 'C'},
                     {" X-coord.", kX, 'E'},
                     {" Y-coord.", kY, 'E'},
                     {" Z-coord.", kZ, 'E'},
                     {" AxialScf", kAxial, 'C'},
                     {" BendngScf", kBend, 'C'},
                     {" ShearScf", kShear, 'C'}};
            if (o.weibull) {
                for (int i = 0; i < 4; ++i) slots.push_back(kBlankSlot);
                slots.push_back({" WeiScaleQ", kScale, 'E'});
                slots.push_back({" WeiShapeH", kShape, 'E'});
                slots.push_back({" StrsRange", kRange, 'E'});
            }
        }
    } else {
        const std::int32_t options = (wss ? 1 : 0) + (o.weibull ? 1 : 0);
        per_line = options == 0 ? 5 : 6;
        const Slot range = o.weibull ? Slot{" StrsRange", kRange, 'E'} : kBlankSlot;
        if (wss) {
            slots = {{" SeaFaLife", "Fatigue life related to worst sea state damage (year)", 'E'},
                     {" SeaStrCyc", "Number of cycles related to worst sea state damage", 'E'},
                     {" WaveStat", "Wave Statistics", 'C'},
                     {" WaveSpec", "Wave Spectrum", 'C'},
                     {" WaveSprea", "Wave Spreading", 'C'},
                     range,
                     {" X-coord.", kX, 'E'},
                     {" Y-coord.", kY, 'E'},
                     {" Z-coord.", kZ, 'E'},
                     {" AxialScf", kAxial, 'C'},
                     {" BendngScf", kBend, 'C'},
                     {" ShearScf", kShear, 'C'}};
            if (o.weibull) {
                for (int i = 0; i < 4; ++i) slots.push_back(kBlankSlot);
                slots.push_back({" WeibScale", kScale, 'E'});
                slots.push_back({" WeibShape", kShape, 'E'});
            }
        } else {
            slots = {{" FatigLife", "Design fatigue life/usage factor (year)", 'E'},
                     {" StrsCycle", "Total number of stress cycles", 'E'},
                     {" X-coord.", kX, 'E'},
                     {" Y-coord.", kY, 'E'},
                     {" Z-coord.", kZ, 'E'},
                     range,
                     {" AxialScf", kAxial, 'C'},
                     {" BendngScf", kBend, 'C'},
                     {" ShearScf", kShear, 'C'}};
            if (o.weibull) {
                slots.push_back({" WeibScale", kScale, 'E'});
                slots.push_back({" WeibShape", kShape, 'E'});
            }
            // Fills up two whole lines: with Weibull values 11 slots become 12 at six per line,
            // without them 9 become 10 at five per line.
            const std::size_t want = o.weibull ? 12 : 10;
            while (slots.size() < want) slots.push_back(kBlankSlot);
        }
    }
    const auto n = static_cast<std::int32_t>(slots.size());
    std::int32_t lines = (n - 1) / per_line + 1;
    if (lines == 2 && o.weld_lines && (hot || corner)) lines = 3;
    // Must come after the step above, or a summary with weld lines could get three lines.
    if (!is_full(o)) lines = 1;
    begin(o, lines);
    Definer d(o, hot);
    for (std::int32_t line = 1; line <= lines; ++line) {
        const bool first = line == 1;
        if (hot) {
            if (first) d.add(1, "HotName", "Name of hotspot", 'A', 8, 0);
            else d.blank(line, 8);
            if (first) d.add(1, "FatP", "Fatigue Point: Hotspot, interpolation points (HotS, t/2, 3t/2)", 'A', 8, 0);
            else if (line == 2) d.add(2, "atNode", "Input node defining the point", 'A', 8, 0);
            else d.blank(line, 8);
            // The worst sea state needs two narrow columns where the status needs one, so hot
            // spots have six fixed columns here instead of five. The value columns start one field
            // later as a result.
            if (wss) {
                if (first) d.add(1, "SeaSt", "Sea state number of worst sea state", 'A', 5, 0);
                else if (line == 2) d.add(2, "WaDir", "Wave direction of worst sea state", 'A', 5, 0);
                else d.blank(line, 5);
                if (first) d.add(1, "HsSea", "Significant wave height of worst sea state", 'A', 5, 0);
                else if (line == 2) d.add(2, "TSea", "Wave period of worst sea state", 'A', 5, 0);
                else d.blank(line, 5);
                if (first) d.add(1, "SeaUsgFac", "Usage factor (damage) of worst sea state", 'E', 9, 3);
                else d.blank(line, 9);
            } else {
                if (first) d.add(1, "Status", kStatusText, 'A', 5, 0);
                else d.blank(line, 5);
                if (first) d.add(1, "UsageFac", "Accumulated damage (Usage factor)", 'E', 9, 3);
                else d.blank(line, 9);
            }
            if (first) d.add(1, "Element", "Name of element", 'A', 8, 0);
            else if (line == 2) d.add(2, "EleType", "Element type", 'A', 8, 0);
            else if (line == 3 && o.weld_lines) d.add(3, "WnlAng  ", kWnlText, 'A', 8, 0);
            else d.blank(line, 8);
        } else {
            if (first) d.add(1, "Element", "Name of element", 'A', 8, 0);
            else d.blank(line, 8);
            if (wss) {
                if (first) d.add(1, "SeaSt", "Sea state number of worst sea state", 'A', 5, 0);
                else if (line == 2) d.add(2, "WDair", "Wave direction of worst sea state", 'A', 5, 0);
                else d.blank(line, 5);
                if (first) d.add(1, "HsSea", "Significant wave height of worst sea state", 'A', 5, 0);
                else if (line == 2) d.add(2, "TSea", "Wave period of worst sea state", 'A', 5, 0);
                else d.blank(line, 5);
                if (first) d.add(1, "SeaUsgFac", "Usage factor (damage) of worst sea state", 'E', 10, 4);
                else d.blank(line, 10);
            } else {
                if (first) d.add(1, "Status", kStatusText, 'A', 5, 0);
                else d.blank(line, 5);
                if (first) d.add(1, "UsageFactor", "Accumulated damage (Usage factor)", 'E', 10, 4);
                else d.blank(line, 10);
            }
            if (first) d.add(1, "ChkPnt", "Fatigue check point number of element", 'A', 8, 0);
            else if (line == 2 && corner) d.add(2, "atNode", "Fatigue check at position of node", 'A', 8, 0);
            else if (line == 2 && o.weld_lines) d.add(2, "WnlAng  ", kWnlText, 'A', 8, 0);
            else if (line == 3 && corner && shell && o.weld_lines) d.add(3, "WnlAng  ", kWnlText, 'A', 8, 0);
            else d.blank(line, 8);
            if (first) d.add(1, "ChkPlc", "Stress/surface/corner/mid-plane/membrane or centre points", 'A', 7, 0);
            else if (line == 2) d.add(2, "ElType ", "Element type", 'A', 7, 0);
            else d.blank(line, 7);
            // SN curve and thickness are fixed columns for elements and therefore missing from the
            // slot lists above; for hot spots they are slots 1 and 8.
            if (first) d.add(1, "SNCurve ", "SN curve name", 'A', 16, 0);
            else if (line == 2) d.add(2, "ElThick ", "Element thickness", 'A', 16, 0);
            else d.blank(line, 16);
        }
        for (std::int32_t p = 0; p < per_line; ++p) {
            const std::int32_t k = (line - 1) * per_line + p + 1;
            // Keeps the index inside the layout arrays. The present lists reach 21 at most, with
            // three lines of seven, so this takes effect only if lines or slots are added.
            if (k > kMaxSlots) break;
            const Slot s = k <= n ? slots[static_cast<std::size_t>(k - 1)] : kBlankSlot;
            std::int32_t width = 10;
            if (hot) {
                width = (k == 1 || k == 8 || k == 15) ? 16 : 10;
                // Makes up for the additional fixed column. That column costs 5 + 1 characters and
                // the seven value columns save 7, so the row is 125 wide instead of 126. Real
                // values lose a decimal by it, with 2 instead of 3.
                if (wss) width -= 1;
            }
            const std::int32_t f =
                s.type == 'E' ? d.add(line, s.key, s.text, 'E', width, width - 7) : d.add(line, s.key, s.text, 'A', width, 0);
            layout.types[static_cast<std::size_t>(k - 1)] = s.type == 'E' ? 'E' : 'C';
            layout.by_position[static_cast<std::size_t>(k - 1)] = {line, p + 1};
            // Uses the number returned by add, since the count of fixed columns varies. For hot
            // spots slot 8 is at position (2, 1) in both cases, but in column 6 for accumulated
            // results and column 7 for the worst sea state.
            layout.by_column[static_cast<std::size_t>(k - 1)] = {line, f};
        }
    }
    layout.lines = lines;
    layout.per_line = per_line;
    // Limited in the same way as the loop, so that the count never goes beyond the slots that have
    // a place in the arrays.
    layout.slot_count = std::min(lines * per_line, kMaxSlots);
    layout.width = d.width();
}

