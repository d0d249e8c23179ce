// fatigue/exports/tests/vtf_names_test.cpp
//
// The %NAME and %DESCRIPTION lines of the scalar blocks, one table over the naming
// rules: every parameter label of both families, the position names of the check
// positions on both passes, the examples and the departures from the pattern, and
// the run label that holds the whole run name and block number.
#include <gtest/gtest.h>

#include <string>

#include "fatigue/exports/vtf_views.hpp"

namespace {

using fatigue_exports::VtfNameInputs;

// Builds the baseline that the other builders start from: an element result of the accumulated
// damage family. It fills the text inputs whatever the code, so a case can switch family by flags
// alone. The values differ from one another, so a name that reads the wrong field shows up as a
// wrong number in the text.
VtfNameInputs element(std::int32_t code) {
    VtfNameInputs in;
    in.element_results = true;
    in.accumulated_damage = true;
    in.code = code;
    in.run_name = "R1";
    // Joined to the run name by an underscore in the run label: R1 and 3 give "R1_3".
    in.element_block = 3;
    in.component = "Sp1";
    // Long-term names print this with its sign turned: 4.0 appears as "PrbLev=-4.0".
    in.exponent = 4.0f;
    // Shows only in the case that turns by_exponent off, as "RtnPrd=20.0".
    in.period = 20.0f;
    // The wave direction is held in three forms because the names differ in which they print:
    // long-term names take this text ("WavDir=All"), while part damage names take the number
    // ("WavDir 2") or the angle ("WavDir 45.0"), depending on the code and on whether a position
    // is named.
    in.direction_text = "All";
    in.direction_number = 2;
    in.direction_degrees = 45.0f;
    in.sea_state = 12;
    // Printed with one decimal, and expected only in the principal stress names (code 17) by
    // direction that are not on the shell top.
    in.frequency = 0.8f;
    return in;
}
// Turns the baseline into a point result. A position name is expected only with shells on, and the
// pass picks the side: "SURF-PNT" gives ShlBot on pass 2 and ShlTop on pass 3. With shells off the
// position is still filled in, so those cases also show that it is ignored.
VtfNameInputs points(std::int32_t code, bool shells, std::string position = "STRS-PNT", std::int32_t pass = 2) {
    VtfNameInputs in = element(code);
    in.element_results = false;
    in.shell_elements = shells;
    in.check_position = position;
    in.pass = pass;
    return in;
}
// A part damage point result, split either by wave direction or by sea state. The defaults
// "STRS-PNT" and pass 2 give ShlBot when shells is on.
VtfNameInputs part(std::int32_t code, bool by_direction, bool shells, std::string position = "STRS-PNT",
                   std::int32_t pass = 2) {
    VtfNameInputs in = points(code, shells, position, pass);
    // points() leaves the accumulated damage flag set; it is cleared here so that one family flag
    // remains.
    in.accumulated_damage = false;
    in.part_damage = true;
    in.by_direction = by_direction;
    // The complement of by_direction, so exactly one of the two splits is set.
    in.by_sea_state = !by_direction;
    return in;
}
// Works on its own copy, so a caller's inputs stay unchanged. It clears only the accumulated
// damage flag; part_damage stays as it came, so wrap the result of element() or points(), not of
// part().
VtfNameInputs long_term(VtfNameInputs in) {
    in.accumulated_damage = false;
    in.long_term = true;
    return in;
}

// Compares whole lines, so blanks count: the doubled blank in "Run  R1_3" and the missing one in
// "RunR1_3" are part of the expected text. A code without a name for its split, such as 16 by
// direction or 17 by sea state, is expected to give "%NAME " with its trailing blank.
TEST(VtfNames, EveryRuleExampleAndDeparture) {
    struct Case {
        const char* what;
        VtfNameInputs in;
        std::string name;
    };
    VtfNameInputs period = long_term(element(18));
    // With both flags off, "PrbLev=-4.0 WeibFit" becomes "RtnPrd=20.0 NumeFit"; the other
    // long-term cases keep the defaults of these flags.
    period.by_exponent = false;
    period.period_fit = false;
    VtfNameInputs global = long_term(points(5, false));
    global.component = "Sxx";
    // Changes the system suffix after the component from "/Loc" to "/Glb".
    global.global_system = true;
    VtfNameInputs direction = long_term(points(22, true, "SURF-PNT", 3));
    direction.component = "Seq";
    // Differs from the 45.0 degrees of the baseline, so "WavDir=90" can only come from this text.
    direction.direction_text = "90";
    VtfNameInputs long_name = element(1);
    // Sixteen letters with a two-digit block: the label must keep all of it,
    // "ABCDEFGHIJKLMNOP_10".
    long_name.run_name = "ABCDEFGHIJKLMNOP";
    long_name.element_block = 10;
    const Case cases[] = {
        // Element results: the tails of the damage family.
        {"life", element(2), "%NAME \"AccuDam: FatLife Run  R1_3\""},
        {"usage", element(1), "%NAME \"AccuDam: MaxUsgFact Run R1_3\""},
        {"cycles", element(3), "%NAME \"AccuDam: StrCycle Run R1_3\""},
        {"thickness", element(7), "%NAME \"AccuDam: ThickCorr Run R1_3\""},
        {"axial", element(8), "%NAME \"AccuDam: Axial K-factor Run R1_3\""},
        {"bending", element(9), "%NAME \"AccuDam: Bending K-factor Run R1_3\""},
        {"shear", element(10), "%NAME \"AccuDam: Shear K-factor Run R1_3\""},
        {"whole run label", long_name, "%NAME \"AccuDam: MaxUsgFact Run ABCDEFGHIJKLMNOP_10\""},
        // Point results, accumulated damage, with and without a position.
        {"usage at centre surface points", points(1, true, "CENT-SURF", 2), "%NAME \"AccuDam: UsgFact CntSrfBot Run R1_3\""},
        {"life without position", points(2, false), "%NAME \"AccuDam: FatLife Run R1_3\""},
        {"cycles on top", points(3, true, "SURF-PNT", 3), "%NAME \"AccuDam: StrCycle ShlTop Run R1_3\""},
        {"Weibull N with position", points(6, true, "MID-PLAN", 2), "%NAME \"AccuDam: WeibN MidPln Run R1_3\""},
        {"Weibull N without", points(6, false), "%NAME \"AccuDam: WeibullN Run R1_3\""},
        {"thickness never positioned", points(7, true), "%NAME \"AccuDam: ThicknCorr Run R1_3\""},
        // Position names of the check positions.
        {"membrane bottom", points(1, true, "MEMBRANE", 2), "%NAME \"AccuDam: UsgFact MidPlnMbr Run R1_3\""},
        {"membrane top", points(1, true, "MEMBRANE", 3), "%NAME \"AccuDam: UsgFact ShlTop Run R1_3\""},
        {"centre stress top", points(1, true, "CENT-STRS", 3), "%NAME \"AccuDam: UsgFact CntStrTop Run R1_3\""},
        {"centroid bottom", points(1, true, "CENT-MIDP", 2), "%NAME \"AccuDam: UsgFact CntroidEle Run R1_3\""},
        {"centroid top", points(1, true, "CENT-MIDP", 3), "%NAME \"AccuDam: UsgFact ShlTop Run R1_3\""},
        {"centroid membrane bottom", points(1, true, "CENT-MEMB", 2), "%NAME \"AccuDam: UsgFact CntMidPlnMbr Run R1_3\""},
        {"corner points bottom", points(1, true, "CORN-PNT", 2), "%NAME \"AccuDam: UsgFact ShlBot Run R1_3\""},
        // Part damage by wave direction.
        {"usage, no position: Run touches the label", part(11, true, false), "%NAME \"PartDam: UsgFact WavDir 2 RunR1_3\""},
        {"usage with position", part(11, true, true), "%NAME \"PartDam: UsgFact ShlBot WavDir 45.0 Run R1_3\""},
        {"fraction without position", part(12, true, false), "%NAME \"PartDam: DamFrac WavDir 2 Run R1_3\""},
        {"fraction at centre stress", part(12, true, true, "CENT-STRS"), "%NAME \"PartDam: DamFrac CntStrBot WavDir 45.0 Run R1_3\""},
        {"probability", part(14, true, false), "%NAME \"PartDam: Prob WavDir 2 Run R1_3\""},
        {"cycles by angle", part(13, true, false), "%NAME \"PartDam: StrCycle WavDir 45.0 Run R1_3\""},
        {"principal stress, no position", part(17, true, false), "%NAME \"PartDam: PrncpStr WavDir 45.0 Freq 0.8 Run R1_3\""},
        {"principal stress on the bottom", part(17, true, true), "%NAME \"PartDam: PrncpStr ShlBot WavDir 45.0 Freq 0.8 Run R1_3\""},
        {"principal stress, mid-plane membrane", part(17, true, true, "MEMBRANE"),
         "%NAME \"PartDam: PrncpStr MidPlnMbr WavDir 45.0 Freq 0.8 Run R1_3\""},
        {"principal stress on the top", part(17, true, true, "SURF-PNT", 3), "%NAME \"PartDam: PrncpStr ShlTop WavDir 45.0 Run R1_3\""},
        {"wave height has no direction name", part(16, true, false), "%NAME "},
        // Part damage by sea state.
        {"fraction by sea state", part(12, false, false), "%NAME \"PartDam: DamFrac SeaSta 12 Run R1_3\""},
        {"usage on the top by sea state", part(11, false, true, "SURF-PNT", 3), "%NAME \"PartDam: UsgFact ShlTop SeaSta 12 Run R1_3\""},
        {"upcrossing period", part(15, false, false), "%NAME \"PartDam: UpcrPeriod SeaSta 12 Run R1_3\""},
        {"upcrossing period, centre stress top", part(15, false, true, "CENT-STRS", 3),
         "%NAME \"PartDam:  UpcrPeriod CntStrTop SeaSta 12 Run R1_3\""},
        {"wave height", part(16, false, false), "%NAME \"PartDam: WavHeight SeaSta 12 Run R1_3\""},
        {"principal stress has no sea-state name", part(17, false, false), "%NAME "},
        // Long-term response.
        {"maximum stress", long_term(element(18)), "%NAME \"LtrPar: MaxStress-Sp1/Loc PrbLev=-4.0 WeibFit WavDir=All\""},
        {"return period, numerical", period, "%NAME \"LtrPar: MaxStress-Sp1/Loc RtnPrd=20.0 NumeFit WavDir=All\""},
        {"static stress has no level", long_term(element(25)), "%NAME \"LtrPar: StaticStress-Sp1/Loc WavDir=All\""},
        {"Weibull shape of points without position", global, "%NAME \"WeibShape-Sxx/Glb PrbLev=-4.0 WeibFit WavDir=All\""},
        {"return period on the top", direction,
         "%NAME \"LtrPar: ReturnPeriod(year)-Seq/Loc PrbLev=-4.0 WeibFit WavDir=90 ShlTop\""},
        {"largest amplitude point", long_term(element(26)),
         "%NAME \"LtrPar: MaxAmplitudePoint-Sp1/Loc PrbLev=-4.0 WeibFit WavDir=All\""},
        {"probability level", long_term(element(23)), "%NAME \"LtrPar: ProbLevelExp-Sp1/Loc PrbLev=-4.0 WeibFit WavDir=All\""},
        {"Weibull scale", long_term(element(4)), "%NAME \"LtrPar: WeibScale-Sp1/Loc PrbLev=-4.0 WeibFit WavDir=All\""},
    };
    for (const Case& c : cases) EXPECT_EQ(fatigue_exports::vtf_scalar_name(c.in), c.name) << c.what;
}

// The titles follow the flags: element or point result, family and, for part damage, the split.
// Code 11 appears with both splits to show that the split alone changes the ending. Only the
// long-term point title ends with a full stop.
TEST(VtfNames, Descriptions) {
    struct Case {
        VtfNameInputs in;
        std::string title;
    };
    const Case cases[] = {
        {element(1), "Element Fatigue Results. Accumulated Damage"},
        {long_term(element(18)), "Long Term Response. Element Fatigue Results"},
        {points(1, true), "Element Fatigue Point Results. Accumulated Damage"},
        {part(11, true, true), "Element Fatigue Point Results. Part Damage Wave Direction"},
        {part(11, false, true), "Element Fatigue Point Results. Part Damage Sea State"},
        {long_term(points(18, true)), "Long Term Response. Element Fatigue Point Results."},
    };
    for (const Case& c : cases) EXPECT_EQ(fatigue_exports::vtf_scalar_description(c.in), "%DESCRIPTION \"" + c.title + "\"");
}

}  // namespace
