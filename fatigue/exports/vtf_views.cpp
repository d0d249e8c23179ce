// fatigue/exports/vtf_views.cpp
//
// TVVTFB and the names of the scalar blocks.
#include "fatigue/exports/vtf_views.hpp"

#include <algorithm>

#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "fatigue/exports/vtf_results.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "framecheck/services/superelement_records.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"

namespace fatigue_exports {
namespace {

// Presents the results blocks of a VTF output and closes it with a geometry block. TVVTFB gathers
// the run state and the writers' state into one VtfNameInputs, the naming functions turn that into
// text from its fields alone, and vtf_write puts the lines out. The block numbers come from
// counters in the shared writer state, so the results blocks must already be counted when TVVTFB
// runs. With both surfaces in use, pass 2 must come before pass 3, because only pass 3 copies the
// scratch lines and goes on to the geometry block.
constexpr char kQuote = '"';

using fatigue_reports::trim;
// REATXT "Pretty", left-adjusted in width characters, stars when it does not fit;
// trimmed.
std::string pretty(float value, std::int32_t digits, std::int32_t width, std::int32_t stars) {
    // The text is sized to the full field before the call, and trim then drops the blanks the
    // number did not use.
    std::string t(static_cast<std::size_t>(width), ' ');
    std::int32_t n = 0;
    REATXT(value, "Left", "Pretty", digits, t, stars, n);
    return trim(t);
}
std::string integer(std::int32_t value) {
    std::string t(6, ' ');
    std::int32_t n = 0;
    INTXT2(value, "Left", t, 6, n);
    return trim(t);
}

// Codes 1 and 11 share a label, as do 3 and 13. In the finished name the WavDir or SeaSta
// qualifier tells the later code of each pair from the earlier one. An unlisted code gives an
// empty label.
std::string damage_label(std::int32_t code, bool position) {
    switch (code) {
        case 1: return "UsgFact";
        case 2: return "FatLife";
        case 3: return "StrCycle";
        case 6: return position ? "WeibN" : "WeibullN";
        case 7: return "ThicknCorr";
        case 11: return "UsgFact";
        case 12: return "DamFrac";
        case 13: return "StrCycle";
        case 14: return "Prob";
        case 15: return "UpcrPeriod";
        case 16: return "WavHeight";
        case 17: return "PrncpStr";
        default: return {};
    }
}

std::string long_term_label(std::int32_t code) {
    switch (code) {
        case 4: return "WeibScale";
        case 5: return "WeibShape";
        case 18: return "MaxStress";
        case 19: return "MinStress";
        case 20: return "StrAmplitude";
        case 21: return "PeakFactor";
        case 22: return "ReturnPeriod(year)";
        case 23: return "ProbLevelExp";
        case 24: return "Exceedance";
        case 25: return "StaticStress";
        case 26: return "MaxAmplitudePoint";
        default: return {};
    }
}

// Must accept exactly the codes that long_term_label has a text for. A code added here alone would
// produce a name with an empty label, "LtrPar: -".
bool long_term_code(std::int32_t code) { return code == 4 || code == 5 || (code >= 18 && code <= 26); }

// Adds the closing quote but no opening one, so the caller must have started the quoted text. Run
// name RUN1 and block 3 give RUN1_3 followed by the quote.
std::string run_label(const VtfNameInputs& in) {
    return trim(in.run_name) + "_" + std::to_string(in.element_block) + kQuote;
}

// Supplies both quotes itself, unlike run_label. Code 25 carries neither level nor fit: component
// ABC in the local system with direction text All gives "LtrPar: StaticStress-ABC/Loc WavDir=All".
std::string long_term_name(const VtfNameInputs& in, const std::string& position) {
    const std::int32_t code = in.code;
    std::string name(1, kQuote);
    const std::string component = trim(in.component) + (in.global_system ? "/Glb" : "/Loc");
    // Only point results without a position name get the short form of the shape parameter;
    // element results and named shell positions keep the "LtrPar: " prefix.
    if (code == 5 && !in.element_results && position.empty()) name += "WeibShape-";
    else name += "LtrPar: " + long_term_label(code) + "-";
    name += component;
    if (code != 25) {
        // The sign is turned for display, so an exponent of -8 is shown as level 8.
        if (in.by_exponent) name += " PrbLev=" + pretty(-in.exponent, 0, 12, 5) + (in.exponent_fit ? " WeibFit" : " NumeFit");
        else name += " RtnPrd=" + pretty(in.period, 0, 12, 5) + (in.period_fit ? " WeibFit" : " NumeFit");
    }
    name += " WavDir=" + trim(in.direction_text);
    if (!position.empty()) name += " " + position;
    return name + kQuote;
}

}  // namespace

// Several check positions share "ShlTop" on pass 3 and differ only on pass 2. A position not
// listed, such as STRS-PNT, falls through to ShlTop or ShlBot. vtf_scalar_name compares the
// returned text when it decides whether to show the frequency, so a renamed position must be
// changed there too.
std::string vtf_position_name(const VtfNameInputs& in) {
    if (in.element_results || !in.shell_elements) return {};
    const std::string p = trim(in.check_position);
    const bool top = in.pass == 3;
    if (in.pass != 2 && in.pass != 3) return {};
    if (p == "MID-PLAN") return top ? "ShlTop" : "MidPln";
    if (p == "MEMBRANE") return top ? "ShlTop" : "MidPlnMbr";
    if (p == "CENT-STRS") return top ? "CntStrTop" : "CntStrBot";
    if (p == "CENT-SURF") return top ? "CntSrfTop" : "CntSrfBot";
    if (p == "CENT-MIDP") return top ? "ShlTop" : "CntroidEle";
    if (p == "CENT-MEMB") return top ? "ShlTop" : "CntMidPlnMbr";
    return top ? "ShlTop" : "ShlBot";
}

// The order of the tests matters: element results are settled first, then long-term response, and
// only then the damage codes. Each rejected combination still returns the bare keyword, so TVVTFB
// writes a %NAME line in every scalar block.
std::string vtf_scalar_name(const VtfNameInputs& in) {
    const std::string head = "%NAME ";
    const std::int32_t code = in.code;
    if (in.element_results) {
        if (in.long_term) return long_term_code(code) ? head + long_term_name(in, "") : head;
        std::string tail;
        switch (code) {
            case 1: tail = "MaxUsgFact Run "; break;
            case 2: tail = "FatLife Run  "; break;
            case 3: tail = "StrCycle Run "; break;
            case 7: tail = "ThickCorr Run "; break;
            case 8: tail = "Axial K-factor Run "; break;
            case 9: tail = "Bending K-factor Run "; break;
            case 10: tail = "Shear K-factor Run "; break;
            default: return head;
        }
        return head + kQuote + "AccuDam: " + tail + run_label(in);
    }
    if (in.shell_elements && in.pass != 2 && in.pass != 3) return head;
    const std::string position = vtf_position_name(in);
    const bool named = !position.empty();
    if (in.long_term) return long_term_code(code) ? head + long_term_name(in, position) : head;
    const std::string prefix = std::string(1, kQuote) + (in.part_damage ? "PartDam: " : "AccuDam: ");
    if (code == 1 || code == 2 || code == 3 || code == 6) {
        const std::string label = damage_label(code, named);
        return head + prefix + label + (named ? " " + position : "") + " Run " + run_label(in);
    }
    // The thickness correction is named without its position, so the two surfaces of a shell get
    // the same text here.
    if (code == 7) return head + prefix + "ThicknCorr Run " + run_label(in);
    // Codes 11 to 17 exist only for part damage. Of these, 15 and 16 have no name by wave
    // direction and 17 has none by sea state.
    if (code < 11 || code > 17) return head;
    if (!in.part_damage) return head;
    if (in.by_direction && (code == 15 || code == 16)) return head;
    if (in.by_sea_state && code == 17) return head;
    const std::string qualifier = in.by_direction ? "WavDir" : "SeaSta";
    std::string name = damage_label(code, named) + (named ? " " + position : "") + " " + qualifier + " ";
    if (code == 15 && in.by_sea_state && in.pass == 3 && trim(in.check_position) == "CENT-STRS")
        name = " UpcrPeriod CntStrTop SeaSta ";
    const std::string angle = pretty(in.direction_degrees, 3, 12, 12);
    const std::string frequency = pretty(in.frequency, 5, 12, 12);
    std::string value;
    std::string tail = " Run ";
    if (in.by_direction) {
        if (code == 13) {
            value = angle;
        } else if (code == 17) {
            // For code 17 the frequency follows the angle only where no position is named or the
            // position is one of these three; other named positions show the angle alone.
            const bool with_frequency = !named || position == "ShlBot" || position == "MidPln" || position == "MidPlnMbr";
            value = with_frequency ? angle + " Freq " + frequency : angle;
        } else {
            // A named shell position shows the angle in degrees, while an unnamed one shows the
            // direction's number.
            value = named ? angle : integer(in.direction_number);
            if (code == 11 && !named) tail = " Run";
        }
    } else {
        value = integer(in.sea_state);
    }
    // Example: part damage by sea state, code 14, no shell elements, sea state 4, run RUN1 and
    // block 3 give %NAME "PartDam: Prob SeaSta 4 Run RUN1_3".
    return head + prefix + name + value + tail + run_label(in);
}

// The first matching flag decides, so element results win over accumulated damage, and that over
// part damage. When nothing matches, the line still has its pair of quotes with an empty title.
std::string vtf_scalar_description(const VtfNameInputs& in) {
    std::string title;
    if (in.element_results) {
        title = in.long_term ? "Long Term Response. Element Fatigue Results" : "Element Fatigue Results. Accumulated Damage";
    } else if (in.accumulated_damage) {
        title = "Element Fatigue Point Results. Accumulated Damage";
    } else if (in.part_damage && in.by_direction) {
        title = "Element Fatigue Point Results. Part Damage Wave Direction";
    } else if (in.part_damage && in.by_sea_state) {
        title = "Element Fatigue Point Results. Part Damage Sea State";
    } else if (in.long_term) {
        title = "Long Term Response. Element Fatigue Point Results.";
    }
    return "%DESCRIPTION " + std::string(1, kQuote) + title + kQuote;
}

// Takes a snapshot: the element block is the counter's value at the time of the call, so call it
// before a further element block is counted.
VtfNameInputs current_name_inputs(std::int32_t pass, std::string_view check_position) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::VtfOutputOptions& v = s.vtf;
    const VtfWriterState& w = vtf_writer_state();
    VtfNameInputs in;
    in.element_results = fatigue::is_on(v.elementResults);
    in.accumulated_damage = fatigue::is_on(v.accumulatedDamage);
    in.part_damage = fatigue::is_on(v.partDamage);
    in.by_direction = fatigue::is_on(v.partDamageByDirection);
    in.by_sea_state = fatigue::is_on(v.partDamageBySeaState);
    in.long_term = fatigue::is_on(v.longTermResponse);
    in.code = v.parameterCode;
    in.shell_elements = w.shell_elements;
    in.check_position = trim(check_position);
    in.pass = pass;
    in.run_name = trim(w.run_name);
    in.element_block = w.element_blocks;
    in.component = std::string(s.LTSCMP.view());
    in.global_system = fatigue::is_on(s.long_term.GlobalSystem);
    in.by_exponent = fatigue::is_on(v.longTermByExponent);
    in.exponent = s.long_term.VtfProbabilityExponent;
    in.period = s.long_term.VtfReturnPeriod;
    in.exponent_fit = fatigue::is_on(s.long_term.ProbabilityWeibullFit);
    in.period_fit = fatigue::is_on(s.long_term.ReturnPeriodWeibullFit);
    in.direction_text = trim(v.longTermDirectionText.view());
    in.direction_number = v.directionIndex;
    in.direction_degrees = v.directionDegrees;
    in.sea_state = v.seaStateNumber;
    in.frequency = v.frequency;
    return in;
}

}  // namespace fatigue_exports

void TVVTFB(std::int32_t PASS, std::string_view CHECK_POSITION, std::int32_t& STATUS) {
    using namespace fatigue_exports;
    VtfWriterState& w = vtf_writer_state();
    const fatigue::VtfOutputOptions& v = fatigue::run_state().vtf;
    STATUS = 0;
    std::int32_t id = 0;
    // The superelement is selected before anything is written, so a failure leaves no
    // half-finished block behind. Whatever the failing status was, the caller sees 1.
    QVSHIE(" ", id, STATUS);
    if (STATUS != 0) {
        STATUS = 1;
        return;
    }
    const VtfNameInputs in = current_name_inputs(PASS, CHECK_POSITION);
    // The same number goes into the header and the id line, which ties the scalar block to one
    // *RESULTS block.
    auto scalar_block = [&](std::int32_t block) {
        vtf_write("*GLVIEWSCALAR " + std::to_string(block));
        vtf_write(vtf_scalar_name(in));
        vtf_write(vtf_scalar_description(in));
        vtf_write("%STEP 1");
        vtf_write(vtf_scalar_id_line(block));
    };
    const bool points = fatigue::is_on(v.pointResults);
    if (fatigue::is_on(v.elementResults)) {
        scalar_block(w.results_blocks);
    } else if (points && PASS == 2) {
        // With both surfaces the counter already includes the second surface's block. If it stands
        // at 6, pass 2 presents block 5 and pass 3 presents block 6.
        scalar_block(w.both_surfaces ? w.results_blocks - 1 : w.results_blocks);
    } else if (points && PASS == 3) {
        if (w.both_surfaces && w.scratch_open) {
            // The second surface's *RESULTS block, collected in the scratch file.
            const std::int32_t unit = vtf_scratch_unit();
            // Copying stops at the recorded line count, so anything beyond it in the scratch file
            // is ignored. A failed rewind leaves the count at 0 and is caught by the same
            // comparison as a short file.
            std::int32_t copied = 0;
            std::string line;
            if (platform::rewind_unit(unit) == 0)
                while (copied < w.scratch_lines && platform::read_line(unit, line) == 0) {
                    vtf_write(line);
                    ++copied;
                }
            // Lines copied so far stay in the output, but the return skips both the scalar and the
            // geometry block.
            if (copied < w.scratch_lines) {
                MSGPUT("The VTF scratch file holds");
                MSGINT(1, copied);
                MSGADD(1, "of the");
                MSGINT(1, w.scratch_lines);
                MSGADD(1, "lines of the second surface's results; the VTF output of run " + trim(w.run_name) +
                              " is not complete.");
                MSGUSE(2);
                STATUS = 1;
                return;
            }
        }
        scalar_block(w.results_blocks);
    }
    // The geometry block follows the last pass.
    if (w.both_surfaces && points && PASS == 2) return;
    // The counter goes up once per geometry block written, and its new value is also how many ids
    // the block lists.
    const std::int32_t n = ++w.geometry_count;
    // Four fixed lines plus the id lines at ten ids each: 10 ids give 5 and 11 give 6. Keep this
    // in step with the lines written below.
    w.geometry_lines = (n - 1) / 10 + 5;
    vtf_write("*GLVIEWGEOMETRY 1");
    vtf_write("%NAME \"Superelement " + integer(id) + "\"");
    vtf_write("%DESCRIPTION \"Fatigue check model\"");
    vtf_write("%ELEMENTS");
    for (const std::string& line : vtf_id_list_lines(n)) vtf_write(line);
}
