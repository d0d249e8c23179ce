// fatigue/reports/tests/report_texts_test.cpp
//
// The small texts of the results tables: trimmed numbers, element-type and
// check-point labels and the shown names of the wave spectra.
#include <gtest/gtest.h>

#include "fatigue/reports/element_results.hpp"
#include "fatigue/reports/report_support.hpp"

namespace {

TEST(ReportTexts, TrimmedNumbers) {
    // One decimal is kept when zeros are dropped, so 12.000 becomes 12.0 and not 12 with a bare
    // point, while "3." has nothing to drop and comes back unchanged. Blanks alone give an empty
    // text.
    const std::pair<const char*, const char*> cases[] = {
        {"2.500", "2.5"}, {"12.000", "12.0"}, {"0.500", "0.5"}, {"1.25000", "1.25"}, {"3.", "3."}, {"  ", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(fatigue_reports::trimmed_number(in), out) << in;
}

TEST(ReportTexts, ElementTypeAndPlaceLabels) {
    using fatigue_reports::check_place_label;
    using fatigue_reports::element_type_label;
    EXPECT_EQ(element_type_label(20), "IHEX20");
    EXPECT_EQ(element_type_label(24), "FQUS24");
    // Type numbers without a label give six blanks, the width of IHEX20 and FQUS24, not an empty
    // text.
    for (int t : {22, 23, 27, 29}) EXPECT_EQ(element_type_label(t), "      ") << t;
    EXPECT_EQ(check_place_label("CENT-MIDP", false), "CntrEle");
    EXPECT_EQ(check_place_label("CENT-MIDP", true), "CntrEl");
    // Trailing blanks of the stored text do not count in the comparison.
    EXPECT_EQ(check_place_label("MID-PLAN       ", false), "MidPlane");
    EXPECT_EQ(check_place_label("ODD", false), "");
}

TEST(ReportTexts, SpectrumAliasesOfTheElementTable) {
    using fatigue_reports::spectrum_alias_element;
    EXPECT_EQ(spectrum_alias_element("PDOH"), "OchiHubb");
    EXPECT_EQ(spectrum_alias_element("PDPM1"), "PM");
    EXPECT_EQ(spectrum_alias_element("PDJO"), "Jonswap");
    // The whole name must match: PDJO has an alias, but PDJO2 passes through like a user's own
    // name.
    EXPECT_EQ(spectrum_alias_element("PDJO2"), "PDJO2");
    EXPECT_EQ(spectrum_alias_element("MYSPEC"), "MYSPEC");
}

}  // namespace
