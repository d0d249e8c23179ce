// fatigue/displays/stress_transfer_file.cpp
//
// TVSTFC, the end of the stress-transfer file, and the component lookup shared by the
// stress-transfer routines.
#include "fatigue/displays/stress_transfer_file.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "fatigue/displays/stress_transfer_components.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace fatigue_displays {

// Writes stress transfer functions as 2-D plot series to a unit that the caller has opened, and
// looks up component names. Each call of TVSTFC adds one series; it starts a new block first when
// the file is new, the caller's block counter has moved, or the series differs in kind or abscissa
// from the one before. The state kept between calls holds the running numbers and what the
// previous series was, while the caller carries FILE_STATUS and BLOCK_COUNTER from call to call.
// stress_transfer_file_end writes the closing lines after the last series.
std::int32_t stress_component_index(std::string_view name) {
    std::string upper(services::trim_white(name));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Display names are raised to upper case for the comparison, while the stress names are stored
    // that way. So "sxxre" and " SIGRXX " both give 5.
    for (std::size_t k = 0; k < kComponentDisplayNames.size(); ++k) {
        std::string display(kComponentDisplayNames[k]);
        for (char& c : display) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == display || upper == kComponentStressNames[k]) return static_cast<std::int32_t>(k + 1);
    }
    return 0;
}

namespace {

// Limit for header and explanation lines; the two description lines may run to 100 characters and
// data lines to 80.
constexpr std::size_t kLineLength = 72;
constexpr std::size_t kDescriptionLength = 100;
// Neither kind is 0, so the initial last_kind of 0 makes the first series after a reset count as a
// different one.
constexpr std::int32_t kPhaseKind = 1, kStressKind = 2;

// What the writer keeps between calls for the program run.
struct StressTransferFileState {
    bool explanation_written = false;
    std::int32_t last_series = 0;
    // Counted apart from the caller's BLOCK_COUNTER, and it goes back to 0 only with the whole
    // state.
    std::int32_t block_name = 0;       // number of the block names given
    std::int32_t last_kind = 0;        // kind of the previous series
    std::int32_t last_counter = 0;     // block counter at the end of the previous call
    std::string last_abscissa;         // abscissa name of the previous series
    std::string marker = "NEW";
    // Three-digit block number used in the names. It keeps its last value when a number falls
    // outside 1 to 999.
    std::string block_text = "001";
};

// Created at the first call and shared by all later ones; a reset assigns a fresh state to the
// same object.
StressTransferFileState& state() {
    static StressTransferFileState s;
    return s;
}

constexpr std::array<std::string_view, 15> kExplanation{
    "# Explanation of SERIES_NAME description",
    "# Spn   : Principal stress component n",
    "# SxxRe : Real part of stress component Sxx",
    "# SxxIm  : Imaginary part of stress component Sxx",
    "# PhaSxx : Phase angle in complex plane of stress Sxx",
    "# Elnn-m : Element stresses of point m in element nn",
    "# Loc\\Glo: Stresses refered to local element\\global system",
    "# BxfData: Bxf file stresses",
    "# Hots   : Hotspot point",
    "# 1t/2   : Interpolation point t/2 of hotspot",
    "# 3t/2   : Interpolation point 3t/2 of hotspot",
    "# Elnn   : Element hotspot/interpolation point islocated in",
    "# WavDnn : Wave direction nn",
    "# StrP\\Surf\\Corn\\MidP: Stress location in element",
    "#"};

// The code goes into the series name, the text into the description. text2 replaces text1 for
// point 2 of the kinds that tell the two sides of an element apart.
struct Location {
    std::string_view kind, code, text1, text2;
};
constexpr std::array<Location, 9> kLocations{{
    {"STRS-PNT", "StrP\\", "element stress point", ""},
    {"SURF-PNT", "Surf\\", "element surface", ""},
    {"CORN-PNT", "Corn\\", "element corner", ""},
    {"MID-PLAN", "MidP\\", "element middle plane", ""},
    {"MEMBRANE", "Memb\\", "element membrane", ""},
    {"CENT-STRS", "CntStrP\\", "centre element -z stress point", "centre element +z stress point"},
    {"CENT-SURF", "CntSurf\\", "centre element -z surface", "centre element +z surface"},
    {"CENT-MIDP", "CntrEle\\", "centroid element", ""},
    {"CENT-MEMB", "CntMemb\\", "centroid element membrane", ""},
}};

// Edits the number into a blank field of the given width and strips the blanks, so that it can be
// joined into names without gaps.
std::string integer_text(std::int32_t value, std::int32_t width) {
    std::string text(static_cast<std::size_t>(width), ' ');
    std::int32_t length = 0;
    INTXT2(value, "Left", text, width, length);
    return std::string(services::trim_white(text));
}

std::string direction_text(float degrees) {
    std::string text(15, ' ');
    std::int32_t length = 0;
    REATXT(degrees, "Left", "Pretty", 5, text, 15, length);
    return std::string(services::trim_trailing(text));
}

// Writes the lines, keeping the status of the first that failed.
struct LineWriter {
    std::int32_t unit;
    std::int32_t& status;
    // Cuts the line to the length first and then drops trailing blanks. A failed write does not
    // stop the later ones; the status refers to the caller's variable, so the first failure
    // reaches the caller directly.
    void operator()(std::string_view line, std::size_t length = kLineLength) {
        std::string_view text = services::trim_trailing(line.substr(0, std::min(line.size(), length)));
        const std::int32_t st = platform::write_line(unit, text);
        if (st != 0 && status == 0) status = st;
    }
};

std::string column_header(std::string_view abscissa, bool phase) {
    return "# " + std::string(abscissa) + (phase ? "    Phase angle" : "    Stress");
}

std::string data_line(float x, float y, bool phase) {
    const std::string abscissa = stress_transfer_abscissa(x);
    // Phases have three decimals in a field of 9, which is wide enough for 0 to 360 degrees;
    // stresses use exponent form because their size is not bounded.
    const std::string value = phase ? platform::edit_f(y, 9, 3) : platform::edit_e(y, 14, 6, 1);
    std::string line;
    line.reserve(3 + abscissa.size() + value.size());
    line.append(1, ' ').append(abscissa).append(2, ' ').append(value);
    return line;
}

// Description line 1 of the component (display name) for the origin.
std::string description_one(std::string_view comp, std::int32_t origin, std::string_view frame_word,
                            std::string_view hotspot, bool phase) {
    // Splits the display name: "SxxRe" gives "Sxx" and "Re", "PhaSxx" gives "Pha" and "Sxx". The
    // size test is needed because substr throws when it starts beyond the end of the text.
    const std::string c13(comp.substr(0, std::min<std::size_t>(3, comp.size())));
    const std::string c46(comp.size() > 3 ? comp.substr(3, std::min<std::size_t>(3, comp.size() - 3)) : "");
    const std::string of_element = " of " + std::string(frame_word) + " element stresses";
    const std::string hot = std::string(hotspot);
    // Phases have to be handled first: "PhaSeq" also ends in q and would otherwise be described as
    // an equivalent stress.
    if (phase) {
        if (origin == 0) return "# Phase angle in complex plane of Bxf file stresses";
        if (origin == 1) return "# Phase angle in complex plane of " + std::string(frame_word) + " element stresses";
        return "# Phase angle in complex plane of hotspot stress " + c46 + ". Hotspot " + hot;
    }
    const char third = comp.size() > 2 ? comp[2] : ' ';
    const char last = comp.empty() ? ' ' : comp.back();
    const char fourth = comp.size() > 3 ? comp[3] : ' ';
    if (third == '1' || third == '2' || third == '3') {
        const std::string sp(1, third);
        if (origin == 0) return std::string("# Principal stress ") + (third == '1' ? "Sp" : "SP") + sp + " of Bxf file stresses";
        if (origin == 1) return "# Principal stress Sp" + sp + of_element;
        return "# Principal stress Sp" + sp + " of global hotspot stresses. Hotspot " + hot;
    }
    if (last == 'q' || last == 'Q') {
        if (origin == 0) return "# Equivalent stress Seq of Bxf file stresses";
        if (origin == 1) return "# Equivalent stress Seq" + of_element;
        return "# Equivalent stress Seq of global hotspot stresses. Hotspot " + hot;
    }
    const std::string part = fourth == 'R' ? "Real part" : (fourth == 'I' || fourth == 'C') ? "Imaginary part" : "";
    if (part.empty()) return "#";
    if (origin == 0) return "# " + part + " of stress component " + c13 + " of Bxf file stresses";
    if (origin == 1) return "# " + part + " of stress component " + c13 + of_element;
    return "# " + part + " of hotspot stress component " + c13 + ". Hotspot " + hot;
}

}  // namespace

std::string stress_transfer_abscissa(float x) {
    // A value that does not fit F10.7 widens the field until it does.
    for (int w = 10; w < 60; ++w) {
        // An asterisk marks a value too wide for the field. For example, 10 fits width 10 exactly
        // as 10.0000000, while 1234.5 needs width 12 for 1234.5000000.
        std::string s = platform::edit_f(x, w, 7);
        if (s.find('*') == std::string::npos) return s;
    }
    return platform::edit_e(x, 14, 6, 1);
}

std::int32_t stress_transfer_file_end(std::int32_t UNIT) {
    // The second line is tried only when the first was written, so the status is that of the first
    // failure.
    std::int32_t st = platform::write_line(UNIT, "");
    if (st == 0) st = platform::write_line(UNIT, " ");
    return st;
}

void reset_stress_transfer_file() { state() = StressTransferFileState{}; }

}  // namespace fatigue_displays

// FILE_STATUS, BLOCK_COUNTER and COMPONENT are changed in place. The caller has to hand the first
// two back unchanged for the next series to join the current block.
void TVSTFC(std::span<char> FILE_STATUS, std::int32_t UNIT, std::int32_t& BLOCK_COUNTER, std::int32_t ORIGIN,
            std::int32_t ELEMENT, std::string_view HOTSPOT, std::int32_t FRAME, std::string_view KIND,
            std::int32_t POINT, std::span<char> COMPONENT, float DIRECTION, std::string_view ABSCISSA_NAME,
            std::int32_t N, std::span<const float> X, std::span<const float> Y, std::int32_t& STATUS) {
    using namespace fatigue_displays;
    STATUS = 0;
    StressTransferFileState& s = state();
    const std::string file_status(services::trim_white(services::view_of(FILE_STATUS)));
    // Only a new file with a counter of 0 starts the numbering afresh. With any other counter the
    // series numbers run on and the explanation is not repeated.
    if (file_status == "NEW" && BLOCK_COUNTER == 0) s = StressTransferFileState{};

    // The pieces of the names and descriptions.
    const std::string kind(services::trim_white(KIND));
    const bool hot_class = kind == "HOTSPOTS";
    const std::string point_class = hot_class ? "Hot" : "Ele";
    const std::string element_digits = integer_text(ELEMENT, 8);
    const std::string element_text = "El" + element_digits;
    const std::string hotspot(services::trim_white(HOTSPOT));
    std::string point_text, point_number, hot_code, hot_text;
    if (ORIGIN == 2) {
        // Codes outside 1 to 3 take the nearest one: 0 is named as the hot spot, 5 as the read-out
        // point 3t/2.
        const std::int32_t p = std::clamp(POINT, 1, 3);
        hot_code = p == 1 ? "HotS\\" : p == 2 ? "1t/2\\" : "3t/2\\";
        hot_text = p == 1 ? "Hotspot point" : p == 2 ? "Integration point t/2" : "Integration point 3t/2";
        point_text = hot_code;
    } else {
        point_number = integer_text(POINT, 3);
        point_text = point_number + "\\";
    }
    // Hot spots are named as global whatever FRAME says; for the other origins only FRAME 1 is.
    const bool global = ORIGIN == 2 || FRAME == 1;
    const std::string frame_code = global ? "Glo\\" : "Loc\\";
    const std::string frame_word = global ? "global" : "local";
    const std::string direction = direction_text(DIRECTION);
    const std::int32_t index = stress_component_index(services::view_of(COMPONENT));
    // The display name must be in place before the kind is derived from its first letter:
    // "phase-xx" becomes "PhaSxx", and its capital P marks a phase series.
    if (index > 0) services::copy_padded(COMPONENT, kComponentDisplayNames[static_cast<std::size_t>(index - 1)]);
    const std::string comp(services::trim_white(services::view_of(COMPONENT)));
    const std::int32_t series_kind = !comp.empty() && comp[0] == 'P' ? kPhaseKind : kStressKind;
    const bool phase = series_kind == kPhaseKind;
    // A block holds series of one kind against one abscissa: another kind or another
    // abscissa starts the next one.
    const std::string abscissa(services::trim_white(ABSCISSA_NAME));
    // Evaluated against the previous series, so it has to come before the state is updated at the
    // end of the call.
    const bool other_series = series_kind != s.last_kind || abscissa != s.last_abscissa;

    // The block number must be settled before the series name is put together, as the name begins
    // with it. Number 7 becomes "007".
    if (s.marker == "NEW" || other_series) {
        ++s.block_name;
        s.marker = "OLD";
        if (s.block_name >= 1 && s.block_name <= 999) s.block_text = platform::edit_i(s.block_name, 3, 3);
    }

    std::string location_code, location_text;
    // A kind that is not in the table, such as "HOTSPOTS", leaves both texts empty; the hot-spot
    // names do not use them.
    for (const auto& l : kLocations)
        if (l.kind == kind) {
            location_code = std::string(l.code);
            location_text = std::string(POINT == 2 && !l.text2.empty() ? l.text2 : l.text1);
        }
    std::string name = "\"Blk" + s.block_text + "\\" + (ORIGIN == 2 ? std::string("Hot") : point_class) + "\\" + comp + "\\";
    if (ORIGIN == 0)
        name += element_text + "-" + point_text + "BxfData\\";
    else if (ORIGIN == 1)
        name += element_text + "-" + point_text + location_code + frame_code;
    else
        name += hotspot + "\\" + hot_code + element_text + "\\Glo\\";
    name += "WavD" + direction + "\"";
    std::string series_line = "%SERIES_NAME " + name;
    // Cut here to 71 characters plus a closing quote, since the line writer's own cut at 72 would
    // lose the quote.
    if (series_line.size() > kLineLength) series_line = series_line.substr(0, kLineLength - 1) + "\"";

    const std::string line1 = description_one(comp, ORIGIN, frame_word, hotspot, phase);
    std::string line2;
    if (ORIGIN == 0)
        line2 = "# Element " + element_digits + " stress point " + point_number + ". Wave direction " + direction +
                " degrees";
    else if (ORIGIN == 1)
        line2 = "# Element " + element_digits + " point " + point_number + " at " + location_text +
                ". Wave direction " + direction + " degrees";
    else
        line2 = "# " + hot_text + " in element " + element_digits + ". Wave direction " + direction + " degrees";

    LineWriter write{UNIT, STATUS};
    // The test uses the file status copied at entry. A first call with "NEW" and counter 0 opens
    // block 1; a second stress series with the counter still 1 joins it without a header; a phase
    // series after that opens block 2.
    if (file_status == "NEW" || BLOCK_COUNTER != s.last_counter || other_series) {
        ++BLOCK_COUNTER;
        services::copy_padded(FILE_STATUS, "OLD");
        if (!s.explanation_written) {
            for (const std::string_view l : kExplanation) write(l);
            s.explanation_written = true;
        }
        write("*2DPLOTSERIES " + std::to_string(BLOCK_COUNTER));
        // Here the number comes from the caller's counter, and the text stays in the state for the
        // names of later series in this block.
        if (BLOCK_COUNTER >= 1 && BLOCK_COUNTER <= 999) s.block_text = platform::edit_i(BLOCK_COUNTER, 3, 3);
        write("%NAME \"Tarvik\\TransferFunctions" + s.block_text + "\\" + point_class +
              (phase ? "PhaseAngles" : "Stresses") + "\"");
        write("%XAXIS_NAME \"" + abscissa + "\"");
        write(std::string("%YAXIS_NAME \"") + (phase ? "Angle (degree)" : "Stress") + "\"");
    }
    // Series are numbered through all blocks, not from 1 in each.
    ++s.last_series;
    write("%SERIES " + integer_text(s.last_series, 8));
    write(series_line);
    write("#");
    write(line1, kDescriptionLength);
    write(line2, kDescriptionLength);
    write("#");
    write(column_header(abscissa, phase));
    // The shortest of N and the two arrays decides: N = 30 with 25 values in Y gives 25 lines. A
    // negative N counts as 0 and leaves a series with its header lines only.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(N, 0)), X.size(), Y.size()});
    for (std::size_t k = 0; k < n; ++k) write(data_line(X[k], Y[k], phase), 80);
    // Remembered even when a write failed. The counter is stored after its increase, so an
    // unchanged counter at the next call means the same block.
    s.last_kind = series_kind;
    s.last_abscissa = abscissa;
    s.last_counter = BLOCK_COUNTER;
}
