// environment/commands/tests/wave_statistics_commands_test.cpp
//
// CREATE and CHANGE WAVE-STATISTICS: the input forms and their totals, the class
// counts, the protected standard diagrams, the refusals that write nothing, the
// change with the same and with another cell count, and the Ochi-Hubble shapes.
#include <gtest/gtest.h>

#include <limits>

#include "environment/commands/tests/env_commands_fixture.hpp"

namespace {

using envcmd_test::EnvironmentCommands;

// Drives the wave statistics dialog through QVCCRE. Each diagram type and input form has its own
// column items, so a test must fill the items that belong to the type and form it selects; other
// columns keep what was typed earlier.
class WaveStatistics : public EnvironmentCommands {
protected:
    // The fields of a Nordenstroem model of two visual periods (5 s and 7 s).
    void nordenstroem_fields(const std::string& name) {
        text("Name", name);
        text("Descr", "Nordenstroem");
        alt("Type", "Nordenstrom");
        // The five columns are read as rows, the first being Tv 5, probability 0.4, H0 1, HcH0 0.5
        // and Gamma 1.5. The scalar items of the model are not typed here, so callers first run
        // Cre+WSt+Upd to fill them.
        reals("Tv", {5, 7});
        reals("ProTv", {0.4f, 0.6f});
        reals("H0", {1, 2});
        reals("HcH0", {0.5f, 0.5f});
        reals("Gamma", {1.5f, 1.6f});
    }
    // A "SCATTER" diagram of the cells entered as occurrences.
    std::int32_t create_occurrences(const std::string& name, const std::vector<float>& hs, const std::vector<float>& tz,
                                    const std::vector<std::int32_t>& occ) {
        text("Name", name);
        text("Descr", "Test diagram " + name);
        alt("Type", "Scatter Diagram");
        // The option texts, with their spelling, must match those of the dialog; the same text is
        // stored in WST.INP.
        alt("Input", "Occurence");
        reals("OccHs", hs);
        reals("OccTz", tz);
        integers("Occur", occ);
        return call(QVCCRE, "Cre+WSt+Acc");
    }
    // The keys are arguments because the same three columns have other item names for another
    // type. The values go in as parallel lists, one element for each cell.
    std::int32_t create_probabilities(const std::string& name, const std::string& type, const std::string& input_key,
                                      const std::string& hs_key, const std::string& tz_key, const std::string& p_key,
                                      const std::vector<float>& hs, const std::vector<float>& tz,
                                      const std::vector<float>& p) {
        text("Name", name);
        text("Descr", " ");
        alt("Type", type);
        alt(input_key, "Probability");
        reals(hs_key, hs);
        reals(tz_key, tz);
        reals(p_key, p);
        return call(QVCCRE, "Cre+WSt+Acc");
    }
};

TEST_F(WaveStatistics, OccurrencesAreStoredAsProbabilitiesWithTheirTotal) {
    // Taken before the command, so that the test can tell a store that was counted as a model
    // change from one that was not.
    const auto changes = storage::model_change_count();
    ASSERT_EQ(create_occurrences("OCC", {1, 2, 3}, {5, 5, 7}, {1, 2, 7}), 0);
    EXPECT_GT(storage::model_change_count(), changes);
    const std::int32_t rec = find("WST.NAM", "OCC", 8);
    ASSERT_GT(rec, 0);
    const auto prb = dynamic_of("WST.PRB", rec);
    ASSERT_EQ(prb.size(), 3u);
    // The occurrences 1, 2 and 7 add up to 10, and each is divided by that total.
    EXPECT_FLOAT_EQ(prb[0], 0.1f);
    EXPECT_FLOAT_EQ(prb[1], 0.2f);
    EXPECT_FLOAT_EQ(prb[2], 0.7f);
    const auto par = array_of("WST.PAR", rec, 3);
    ASSERT_EQ(par.size(), 3u);
    EXPECT_EQ(par[0], 3.0f);  // three Hs classes
    EXPECT_EQ(par[1], 2.0f);  // two Tz classes
    EXPECT_EQ(par[2], 10.0f);
    EXPECT_EQ(text_of("WST.INP", rec, 20), "Occurence");
    EXPECT_EQ(text_of("WST.TYP", rec, 17), "SCATTER");
    EXPECT_TRUE(shown("Total Occurence of scatter diagram OCC"));
    EXPECT_TRUE(shown("10.0"));
    // Cells made by CREATE start with a default spectrum and no spreading; each cell has its own
    // name, so three cells have three.
    EXPECT_EQ(names_of("WST.SPC", rec), (std::vector<std::string>{"PDPM1", "PDPM1", "PDPM1"}));
    EXPECT_EQ(names_of("WST.SPR", rec), (std::vector<std::string>{"NONE", "NONE", "NONE"}));
    EXPECT_GT(find("FUN.NAM", "PDTS", 8), 0);  // the default shapes exist after a store

    // Loading it back shows the occurrences again.
    text("Name", "OCC");
    // The cells are held as probabilities, so the counts come back with the help of the stored
    // total: 0.7 x 10 = 7.
    ASSERT_EQ(call(QVCCRE, "Cha+WSt+Nam+Upd"), 0);
    std::vector<std::int32_t> occ(10, 0);
    std::int32_t n = 0, st = 0;
    XSGIVC("Occur", occ, 10, n, st);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(occ[0], 1);
    EXPECT_EQ(occ[1], 2);
    EXPECT_EQ(occ[2], 7);
}

TEST_F(WaveStatistics, TotalsByKindAndInput) {
    // Heights 0.0008 apart fall into one class. The third height is 0.0012 from the second and
    // 0.002 from the first, which is enough for a class of its own.
    ASSERT_EQ(create_probabilities("PROB", "Scatter Diagram", "Input", "ProHs", "ProTz", "Prob", {1, 1.0008f, 1.002f},
                                   {5, 6, 7}, {0.25f, 0.25f, 0.25f}),
              0);
    EXPECT_TRUE(shown("Total probability of scatter diagram PROB"));
    const std::int32_t rec = find("WST.NAM", "PROB", 8);
    const auto par = array_of("WST.PAR", rec, 3);
    EXPECT_EQ(par[0], 2.0f);  // 1 and 1.0008 are one class, 1.002 another
    EXPECT_FLOAT_EQ(par[2], 0.75f);  // stored as entered, not normalised

    // Hs-Tp entered as occurrences issues no total.
    shown_.clear();
    text("Name", "HSTP");
    text("Descr", " ");
    alt("Type", "Hs-Tp Scatter");
    alt("InpTp", "Occurence");
    reals("TpOccHs", {1, 2});
    reals("TpOccTp", {6, 8});
    integers("TpOccur", {3, 1});
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    EXPECT_FALSE(shown("Total Occurence"));
    const std::int32_t h = find("WST.NAM", "HSTP", 8);
    // The default spectrum depends on the diagram type: PDTS for Hs-Tp, PDIS for ISSC and PDPM1
    // for the plain scatter diagram.
    EXPECT_EQ(names_of("WST.SPC", h), (std::vector<std::string>{"PDTS", "PDTS"}));

    // Percentages.
    text("Name", "PCT");
    alt("Type", "ISSC Scatter Diagram");
    alt("IInput", "Percentage");
    reals("IPctHs", {1, 2});
    reals("IPctT1", {5, 6});
    // Percentages are stored as fractions, 25 as 0.25, so WST.PRB has one unit for all three input
    // forms.
    reals("IPcnt", {25, 75});
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    EXPECT_TRUE(shown("Total Percentage of scatter diagram PCT"));
    const auto prb = dynamic_of("WST.PRB", find("WST.NAM", "PCT", 8));
    EXPECT_FLOAT_EQ(prb[0], 0.25f);
    EXPECT_FLOAT_EQ(prb[1], 0.75f);
    EXPECT_EQ(names_of("WST.SPC", find("WST.NAM", "PCT", 8)), (std::vector<std::string>{"PDIS", "PDIS"}));
}

TEST_F(WaveStatistics, RefusalsWriteNothingAndKeepTheCount) {
    // The model already holds standard diagrams, so the test compares the record count with its
    // starting value and not with zero.
    const std::int32_t before = [&] {
        std::int32_t n = 0;
        RQNREC(table("WST.NAM"), n);
        return n;
    }();
    struct Case {
        std::string name;
        std::vector<std::int32_t> occ;
        std::string message;
    };
    // Three different grounds: the name of a standard diagram, cells whose total is zero and so
    // cannot be turned into probabilities, and no cells at all.
    const Case cases[] = {
        {"ZRV-NA", {1}, "ZRV-NA scatter can not be changed."},
        {"ZERO", {0, 0}, "scatter diagram is not stored"},
        {"EMPTY", {}, "No cells in the diagram specified. The"},
    };
    for (const auto& c : cases) {
        shown_.clear();
        // The columns get the length of the occurrence list, so the empty case has three empty
        // columns and no mismatch of lengths.
        std::vector<float> hs(c.occ.size(), 1.0f), tz(c.occ.size(), 5.0f);
        const auto changes = storage::model_change_count();
        EXPECT_EQ(create_occurrences(c.name, hs, tz, c.occ), 1) << c.name;
        EXPECT_TRUE(shown(c.message)) << c.name;
        // An unchanged count shows that a refusal comes before the first write, not after a write
        // that was undone.
        EXPECT_EQ(storage::model_change_count(), changes) << c.name;
    }
    std::int32_t after = 0;
    RQNREC(table("WST.NAM"), after);
    EXPECT_EQ(after, before);
    // An existing name: refused silently by the store, with a message by the name check.
    ASSERT_EQ(create_occurrences("TWICE", {1}, {5}, {4}), 0);
    EXPECT_EQ(create_occurrences("TWICE", {1}, {5}, {4}), 1);
    text("Name", "TWICE");
    // With +Nam the name check runs by itself and gives the message that the plain store leaves
    // out.
    EXPECT_EQ(call(QVCCRE, "Cre+WSt+Nam+Acc"), 1);
    EXPECT_TRUE(shown("Wave statistics TWICE"));
    // The refused name also sets the flag that asks for a new try.
    EXPECT_EQ(UxNewTryGet(), 1);
    // Loading a standard diagram for change is refused.
    text("Name", "ZRV-WW");
    // Standard diagrams are stopped when they are loaded, before any cell can be edited.
    EXPECT_EQ(call(QVCCRE, "Cha+WSt+Nam+Upd"), 1);
}

// Cells outside their bounds (Hs and periods greater than 0, probabilities from 0 to
// 1, occurrences not below 0, percentages from 0 to 100, every all-parameter value
// before the last greater than 0, the weather data's Tv greater than 0 and its
// probability from 0 to 1) are refused with the cell and the bound named; nothing is
// stored, and a changed diagram keeps its cells.
TEST_F(WaveStatistics, ImpossibleCellsAreRefusedAndTheDiagramStays) {
    ASSERT_EQ(create_probabilities("BASE", "Scatter Diagram", "Input", "ProHs", "ProTz", "Prob", {1, 2}, {5, 6},
                                   {0.5f, 0.5f}),
              0);
    // The record number is kept to show at the end that the refused change left BASE in its own
    // record.
    const std::int32_t base = find("WST.NAM", "BASE", 8);
    std::int32_t before = 0;
    RQNREC(table("WST.NAM"), before);
    struct Case {
        // Holds one set of dialog columns as key and value pairs. Occurrences are integers and so
        // need a member of their own; an empty occurrence_key means that the form has no such
        // column.
        std::string kind, input_key, input;
        std::vector<std::pair<std::string, std::vector<float>>> reals;
        std::vector<std::int32_t> occurrences;  // the occurrence column, when given
        std::string occurrence_key, message;
    };
    // Cells are numbered from 1 in the messages. The percentages 150 and -50 add up to 100, so a
    // check of the total would pass them; each cell has to be tested, and the first bad one is
    // named. Likewise 3 and -1 occurrences have a positive total.
    const Case cases[] = {
        {"Scatter Diagram", "Input", "Probability", {{"ProHs", {1, -3}}, {"ProTz", {5, 6}}, {"Prob", {0.5f, 0.5f}}},
         {}, "", "Cell 2 of BAD: Hs -3.0 must be greater than 0."},
        {"Scatter Diagram", "Input", "Probability", {{"ProHs", {1, 2}}, {"ProTz", {0, 6}}, {"Prob", {0.5f, 0.5f}}},
         {}, "", "Cell 1 of BAD: Tz 0.0 must be greater than 0."},
        {"Scatter Diagram", "Input", "Probability", {{"ProHs", {1, 2}}, {"ProTz", {5, 6}}, {"Prob", {1.5f, 0.5f}}},
         {}, "", "Cell 1 of BAD: probability 1.5 must be from 0 to 1."},
        {"ISSC Scatter Diagram", "IInput", "Probability",
         {{"IProHs", {1, 2}}, {"IProT1", {5, -6}}, {"IProb", {0.5f, 0.5f}}}, {}, "",
         "Cell 2 of BAD: T1 -6.0 must be greater than 0."},
        {"Hs-Tp Scatter", "InpTp", "Occurence", {{"TpOccHs", {1, 2}}, {"TpOccTp", {8, 9}}}, {3, -1}, "TpOccur",
         "Cell 2 of BAD: occurrence -1 must not be below 0."},
        {"ISSC Scatter Diagram", "IInput", "Percentage",
         {{"IPctHs", {1, 2}}, {"IPctT1", {5, 6}}, {"IPcnt", {150, -50}}}, {}, "",
         "Cell 1 of BAD: percentage 150.0 must be from 0 to 100."},
        {"All Param Scatter", "InpSpc", "Probability",
         {{"PHss", {1}}, {"PTps", {10}}, {"PShs", {0}}, {"PHsw", {1}}, {"PTpw", {5}}, {"PShw", {1}}, {"AProb", {1}}},
         {}, "", "Cell 1 of BAD: shape swell 0.0 must be greater than 0."},
        {"Nordenstrom", "", "",
         {{"Tv", {5, 0}}, {"ProTv", {0.5f, 0.5f}}, {"H0", {1, 1}}, {"HcH0", {1, 1}}, {"Gamma", {1, 1}}}, {}, "",
         "Weather data row 2 of BAD: Tv 0.0 must be greater than 0."},
        {"Nordenstrom", "", "",
         {{"Tv", {5, 7}}, {"ProTv", {2, 0.5f}}, {"H0", {1, 1}}, {"HcH0", {1, 1}}, {"Gamma", {1, 1}}}, {}, "",
         "Weather data row 1 of BAD: probability of Tv 2.0 must be from 0 to 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        shown_.clear();
        if (c.kind == "Nordenstrom") {
            // Has to run before the columns are typed, so that the fill cannot replace them.
            // Without it the model's scalar items would hold no defaults, and the refusal could
            // come from them instead of the bad row.
            ASSERT_EQ(call(QVCCRE, "Cre+WSt+Upd"), 0);  // the scalar defaults
        }
        text("Name", "BAD");
        text("Descr", " ");
        alt("Type", c.kind);
        if (!c.input_key.empty()) alt(c.input_key, c.input);
        // The all-parameter form needs its spectrum type chosen as well.
        if (c.kind == "All Param Scatter") alt("SpcTyp", "Ochi Hubble");
        for (const auto& [key, values] : c.reals) reals(key, values);
        if (!c.occurrence_key.empty()) integers(c.occurrence_key, c.occurrences);
        const auto changes = storage::model_change_count();
        EXPECT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 1);
        EXPECT_TRUE(shown(c.message));
        EXPECT_TRUE(shown(c.kind == "Nordenstrom" ? "The Nordenstrom model BAD is not stored"
                                                  : "The scatter diagram BAD is not stored"));
        // The name must be absent and not just refused, since a half-written record would still be
        // found by name.
        EXPECT_EQ(find("WST.NAM", "BAD", 8), -1);
        EXPECT_EQ(storage::model_change_count(), changes);
    }
    std::int32_t after = 0;
    RQNREC(table("WST.NAM"), after);
    EXPECT_EQ(after, before);
    // A change with a probability above 1 keeps the diagram's cells.
    shown_.clear();
    text("Name", "BASE");
    ASSERT_EQ(call(QVCCRE, "Cha+WSt+Nam+Upd"), 0);
    // Only one column is retyped; heights and periods stay as loaded, so the probability of cell 2
    // is the one thing wrong.
    reals("Prob", {0.5f, 1.5f});
    EXPECT_EQ(call(QVCCRE, "Cha+WSt+Acc"), 1);
    EXPECT_TRUE(shown("Cell 2 of BASE: probability 1.5 must be from 0 to 1."));
    EXPECT_EQ(find("WST.NAM", "BASE", 8), base);
    EXPECT_EQ(dynamic_of("WST.PRB", base), (std::vector<float>{0.5f, 0.5f}));
    // The heights are checked too, as a store that stopped half-way could have rewritten one
    // column and not the other.
    EXPECT_EQ(dynamic_of("WST.HSI", base), (std::vector<float>{1, 2}));
}

// A cell whose spectrum single precision cannot hold (the moments its Hs and period
// stand for, or those of the shape the store gives it, not normal positive
// single-precision numbers) is refused at both ends of each value, naming the cell,
// the shape and the values; nothing is stored, and a changed diagram keeps its cells.
TEST_F(WaveStatistics, CellsWhoseSpectraSinglePrecisionCannotHoldAreRefused) {
    ASSERT_EQ(create_probabilities("BASE", "Scatter Diagram", "Input", "ProHs", "ProTz", "Prob", {1, 2}, {5, 6},
                                   {0.5f, 0.5f}),
              0);
    const std::int32_t base = find("WST.NAM", "BASE", 8);
    std::int32_t before = 0;
    RQNREC(table("WST.NAM"), before);
    // Storing a diagram can also create shape functions, so their count is taken as well: a
    // refused diagram must leave none behind.
    const std::int32_t functions = env_test::record_count("FUN.NAM");
    // The expected message is a list of fragments because it is spread over several lines; each
    // fragment is looked for separately.
    struct Case {
        std::string kind, input_key;
        std::vector<std::pair<std::string, std::vector<float>>> reals;
        std::vector<std::string> message;
    };
    // Each typed value fits single precision, but the moments use squares. With m0 = Hs^2 / 16 and
    // m2 = m0 (2 pi / Tz)^2, Hs 2 and Tz 1E30 give 0.25 and 9.87E-60, far below the smallest
    // normal number of about 1.2E-38. Hs 1E30 gives 6.25E58, above the largest of about 3.4E38. In
    // the case with swell shape 1E30 the heights and periods are ordinary, and the shape's own
    // formula fails.
    const Case cases[] = {
        {"Scatter Diagram", "Input", {{"ProHs", {1, 2}}, {"ProTz", {5, 1e30f}}, {"Prob", {0.5f, 0.5f}}},
         {"Cell 2 of BAD: with the Pierson Moskowitz shape",
          "the sea state Hs = 2, Tz = 1E+30 stands for the spectral moments",
          "m0 = 0.25 and m2 = 9.87E-60 are not normal positive", "single-precision numbers."}},
        {"Scatter Diagram", "Input", {{"ProHs", {1, 2}}, {"ProTz", {1e-30f, 6}}, {"Prob", {0.5f, 0.5f}}},
         {"Cell 1 of BAD: with the Pierson Moskowitz shape", "lie beyond single precision."}},
        {"Scatter Diagram", "Input", {{"ProHs", {1e-30f, 2}}, {"ProTz", {5, 6}}, {"Prob", {0.5f, 0.5f}}},
         {"the sea state Hs = 1E-30, Tz = 5 stands for the spectral moments"}},
        {"Scatter Diagram", "Input", {{"ProHs", {1, 1e30f}}, {"ProTz", {5, 6}}, {"Prob", {0.5f, 0.5f}}},
         {"Cell 2 of BAD", "m0 = 6.25E+58 and m2 = 6.854E+58 lie beyond single precision."}},
        {"ISSC Scatter Diagram", "IInput", {{"IProHs", {1, 2}}, {"IProT1", {5, 1e30f}}, {"IProb", {0.5f, 0.5f}}},
         {"Cell 2 of BAD: with the ISSC shape", "the sea state Hs = 2, T1 = 1E+30 stands for"}},
        {"Hs-Tp Scatter", "InpTp", {{"TpProHs", {1, 2}}, {"TpProTp", {8, 1e-30f}}, {"TpProb", {0.5f, 0.5f}}},
         {"Cell 2 of BAD: with the Torsethaugen (Simplified) shape", "Tp = 1E-30 stands for"}},
        {"All Param Scatter", "InpSpc",
         {{"PHss", {1}}, {"PTps", {10}}, {"PShs", {1e30f}}, {"PHsw", {1}}, {"PTpw", {5}}, {"PShw", {1}}, {"AProb", {1}}},
         {"Cell 1 of BAD: with the Ochi Hubble shape",
          "its formula gives no spectrum at the sea state", "Hs = 1, Tp = 10 (wind sea Hs = 1, Tp = 5)."}},
        {"All Param Scatter", "InpSpc",
         {{"PHss", {1}}, {"PTps", {10}}, {"PShs", {2}}, {"PHsw", {1e30f}}, {"PTpw", {5}}, {"PShw", {1}}, {"AProb", {1}}},
         {"the sea state Hs = 1E+30, Tp = 5 stands for the spectral moments"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.front());
        shown_.clear();
        text("Name", "BAD");
        text("Descr", " ");
        alt("Type", c.kind);
        // All the forms used here offer the same text, Probability, under an item key of their
        // own.
        alt(c.input_key, "Probability");
        if (c.kind == "All Param Scatter") alt("SpcTyp", "Ochi Hubble");
        for (const auto& [key, values] : c.reals) reals(key, values);
        const auto changes = storage::model_change_count();
        EXPECT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 1);
        for (const std::string& line : c.message) EXPECT_TRUE(shown(line)) << line;
        EXPECT_TRUE(shown("The scatter diagram BAD is not stored"));
        EXPECT_EQ(find("WST.NAM", "BAD", 8), -1);
        // The limits are tested before anything is stored, so neither the diagram nor its
        // functions count as a change.
        EXPECT_EQ(storage::model_change_count(), changes);
    }
    std::int32_t after = 0;
    RQNREC(table("WST.NAM"), after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(env_test::record_count("FUN.NAM"), functions);
    // A change to a period of 1E30 keeps the diagram's cells.
    shown_.clear();
    text("Name", "BASE");
    ASSERT_EQ(call(QVCCRE, "Cha+WSt+Nam+Upd"), 0);
    // The heights and probabilities stay as loaded; the new period alone makes the spectrum
    // impossible to hold.
    reals("ProTz", {5, 1e30f});
    EXPECT_EQ(call(QVCCRE, "Cha+WSt+Acc"), 1);
    EXPECT_TRUE(shown("Cell 2 of BASE: with the Pierson Moskowitz shape"));
    EXPECT_EQ(find("WST.NAM", "BASE", 8), base);
    EXPECT_EQ(dynamic_of("WST.TZI", base), (std::vector<float>{5, 6}));
}

TEST_F(WaveStatistics, ChangeKeepsOrCarriesTheSpreadingNames) {
    std::vector<float> hs, tz;
    std::vector<std::int32_t> occ;
    // Ten cells with heights 1 to 10, one period and one occurrence each, so each cell has
    // probability 0.1.
    for (int i = 0; i < 10; ++i) hs.push_back(1.0f + i), tz.push_back(5.0f), occ.push_back(1);
    ASSERT_EQ(create_occurrences("CHG", hs, tz, occ), 0);
    const std::int32_t first = find("WST.NAM", "CHG", 8);
    // Give the cells spreading names of their own.
    std::vector<std::string> spr;
    for (int i = 0; i < 10; ++i) spr.push_back("SPR" + std::to_string(i));
    {
        std::string buf;
        // The names are packed end to end at 8 characters each, padded with blanks; a shorter
        // entry would shift all names after it.
        for (auto& s : spr) buf += (s + "        ").substr(0, 8);
        std::int32_t n = 10;
        // CREATE gives each cell the spreading name NONE, so distinct names are written straight
        // to the record. Only then can the test tell names that were kept from names that were set
        // again.
        DEDYAC(storage::JPUT, table("WST.SPR"), first, field("WST.SPR"), 1, n, storage::TextArray{buf, 8});
    }
    // The same count rewrites in place: every cell keeps its own spreading name.
    text("Name", "CHG");
    ASSERT_EQ(call(QVCCRE, "Cha+WSt+Nam+Upd"), 0);
    // Doubling the counts changes the total from 10 to 20 but not the number of cells, which is
    // what decides between rewriting and replacing.
    integers("Occur", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    ASSERT_EQ(call(QVCCRE, "Cha+WSt+Acc"), 0);
    EXPECT_EQ(find("WST.NAM", "CHG", 8), first);
    EXPECT_EQ(names_of("WST.SPR", first), spr);
    // Twelve cells: a new record, the old one gone, every cell with the first name.
    shown_.clear();
    // Loads the diagram again before the second change, so the dialog holds the current cells
    // before two more are added.
    ASSERT_EQ(call(QVCCRE, "Cha+WSt+Nam+Upd"), 0);
    hs.push_back(11), hs.push_back(12), tz.push_back(5), tz.push_back(5);
    reals("OccHs", hs);
    reals("OccTz", tz);
    integers("Occur", std::vector<std::int32_t>(12, 1));
    ASSERT_EQ(call(QVCCRE, "Cha+WSt+Acc"), 0);
    const std::int32_t second = find("WST.NAM", "CHG", 8);
    ASSERT_GT(second, 0);
    // References to the old record number are no longer valid after a change of the cell count;
    // the diagram must be found by name again.
    EXPECT_NE(second, first);
    // Names cannot be matched to cells once the count differs, so SPR1 to SPR9 are lost and SPR0
    // goes to all twelve.
    EXPECT_EQ(names_of("WST.SPR", second), std::vector<std::string>(12, "SPR0"));
    EXPECT_TRUE(shown("The number of wave statistics data for CHG has changed."));
    std::int32_t n = 0;
    RQNREC(table("WST.NAM"), n);
    EXPECT_EQ(n, 3);  // ZRV-NA, ZRV-WW and CHG
}

TEST_F(WaveStatistics, AllParameterDiagramsNumberTheirShapeFunctions) {
    // Four functions of the shape's own type already hold numbers 1 to 4, so the new ones must
    // start at 5 or they would overwrite functions in use.
    for (int k = 1; k <= 4; ++k) {
        envcmd::FunctionData f;
        f.name = "PDOH" + std::to_string(k);
        f.type = "WAV-SHA-OCHIHUBB";
        f.parameters = {float(k), 1, 1, 1, 1};
        ASSERT_TRUE(envcmd::put_function(f));
    }
    envcmd::FunctionData gap;  // a name of the next number held by another function
    gap.name = "PDOH6";
    gap.type = "WAV-SPC-PM";
    gap.parameters = {0};
    ASSERT_TRUE(envcmd::put_function(gap));
    text("Name", "APS");
    text("Descr", "two peaks");
    alt("Type", "All Param Scatter");
    alt("InpSpc", "Probability");
    alt("SpcTyp", "Ochi Hubble");
    reals("PHss", {1, 2, 3});
    reals("PTps", {10, 11, 12});
    reals("PShs", {2, 2, 2});
    reals("PHsw", {0.5f, 0.6f, 0.7f});
    reals("PTpw", {5, 6, 7});
    reals("PShw", {1, 1, 1});
    reals("AProb", {0.2f, 0.3f, 0.5f});
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    const std::int32_t rec = find("WST.NAM", "APS", 8);
    // The three cells take 5, 7 and 8: number 6 belongs to a function of another type and is
    // passed over, not replaced.
    EXPECT_EQ(names_of("WST.SPC", rec), (std::vector<std::string>{"PDOH5", "PDOH7", "PDOH8"}));
    envcmd::FunctionData f;
    ASSERT_TRUE(envcmd::get_function("PDOH7", f, 5));
    // The last three values are the wind sea of cell 2 as typed: Hs 0.6, Tp 6 and shape 1. So the
    // second cell owns PDOH7 in spite of the gap.
    EXPECT_EQ(f.parameters, (std::vector<float>{6, 2, 0.6f, 6, 1}));
    EXPECT_EQ(text_of("WST.ASP", rec, 20), "Ochi Hubble");
}

TEST_F(WaveStatistics, NordenstroemModelFillsItsParameterWords) {
    nordenstroem_fields("NORD");
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Upd"), 0);  // the defaults of the scalar items
    // The columns are typed again because the fill in between may have replaced them; the defaults
    // of the scalar items remain.
    nordenstroem_fields("NORD");
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    const auto par = array_of("WST.PAR", find("WST.NAM", "NORD", 8), 215);
    ASSERT_EQ(par.size(), 215u);
    // The number of rows in use, here two; the array itself has a fixed length of 215 words.
    EXPECT_EQ(par[3], 2.0f);
    EXPECT_EQ(par[5], 20.0f);   // NTz
    EXPECT_EQ(par[4], 11.0f);   // NHs
    EXPECT_FLOAT_EQ(par[12], 2.83f);
    EXPECT_EQ(par[15], 5.0f);   // row 1 from word 16
    // Rows take five words each, so row 2 starts at index 20 and its probability of Tv is at 21.
    // The 200 words from index 15 have room for 40 rows.
    EXPECT_FLOAT_EQ(par[21], 0.6f);
    // The model has one spectrum name for all its rows, unlike a scatter diagram with a name for
    // each cell.
    EXPECT_EQ(names_of("WST.SPC", find("WST.NAM", "NORD", 8)), std::vector<std::string>{"PDPM1"});
}

// A Tz relation Tz = AT Tv^BT that gives some visual period no normal positive
// single-precision period is refused at CREATE and at CHANGE, naming AT and BT;
// nothing is stored and a changed model keeps its words.
TEST_F(WaveStatistics, NordenstroemTzRelationWithoutAPeriodIsRefused) {
    // Types the complete model with a given relation, so a case does not depend on the AT and BT
    // that the case before left in the dialog.
    auto fill = [&](const std::string& name, float at, float bt) {
        nordenstroem_fields(name);
        real("AT", at);
        real("BT", bt);
    };
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Upd"), 0);  // the defaults of the scalar items
    fill("GOOD", 2.83f, 0.44f);
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    const std::int32_t good = find("WST.NAM", "GOOD", 8);
    // The full parameter array serves as the reference: after each refusal it must be equal word
    // for word.
    const std::vector<float> words = array_of("WST.PAR", good, 215);
    struct Case {
        float at, bt;
        const char* values;
        const char* message;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const char* const kPositive = "AT must be greater than 0 and BT a finite number.";
    // AT zero or negative and BT infinite fail before any period is tried. The rest are products:
    // 1E30 x 5^20 is about 9.5E43, too large, and 1E-30 x 5^-20 about 1E-44, too small. With BT
    // -10, Tv 5 gives about 1.02E-37, still a normal number, but Tv 7 gives about 3.5E-39, so the
    // message names 7.
    const Case cases[] = {
        {0.0f, 0.44f, "AT 0.0 and BT 0.44;", kPositive},
        {-2.83f, 0.44f, "AT -2.83 and BT 0.44;", kPositive},
        {2.83f, inf, "AT 2.83 and BT Infinity;", kPositive},
        // Products beyond single precision at either end, at the first Tv that gives one.
        {1.0e30f, 20.0f, "AT 0.1E+31 and BT 20.0;", "Tz = AT Tv^BT is beyond single precision at Tv 5.0."},
        {1.0e-30f, -20.0f, "AT 0.1E-29 and BT -20.0;", "Tz = AT Tv^BT is beyond single precision at Tv 5.0."},
        {1.0e-30f, -10.0f, "AT 0.1E-29 and BT -10.0;", "Tz = AT Tv^BT is beyond single precision at Tv 7.0."},
    };
    // CREATE and CHANGE must apply the same rule, so the whole list runs once for each.
    for (const bool create : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(create ? "create " : "change ") + c.message);
            shown_.clear();
            const std::string name = create ? "BAD" : "GOOD";
            if (!create) {
                text("Name", name);
                // Loads GOOD afresh for each case, as the refused case before left its own values
                // in the dialog.
                ASSERT_EQ(call(QVCCRE, "Cha+WSt+Nam+Upd"), 0);
            }
            fill(name, c.at, c.bt);
            const auto changes = storage::model_change_count();
            EXPECT_EQ(call(QVCCRE, create ? "Cre+WSt+Acc" : "Cha+WSt+Acc"), 1);
            EXPECT_TRUE(shown("Tz relation of " + name + ": " + c.values)) << name;
            EXPECT_TRUE(shown(c.message));
            EXPECT_TRUE(shown("The Nordenstrom model " + name + " is not stored"));
            EXPECT_EQ(storage::model_change_count(), changes);
            EXPECT_EQ(find("WST.NAM", "BAD", 8), -1);
            EXPECT_EQ(find("WST.NAM", "GOOD", 8), good);
            // Compared after each case and in both passes, so a single wrong write shows at the
            // case that made it.
            EXPECT_EQ(array_of("WST.PAR", good, 215), words);
        }
    }
}

TEST_F(WaveStatistics, UnknownTextsAreIllegal) {
    // An unknown action on a known object is reported by QVCWST, the routine of that object. An
    // unknown object, as below, is reported by QVCCRE, which has no routine to pass it to.
    EXPECT_EQ(call(QVCCRE, "Cre+WSt+Xyz"), 1);
    EXPECT_TRUE(shown("Callback to S/R QVCWST is illegal. Action code:"));
    EXPECT_EQ(call(QVCCRE, "Cre+Abc+Acc"), 1);
    EXPECT_TRUE(shown("Callback to S/R QVCCRE is illegal. Action code:"));
}

}  // namespace
