// fatigue/startup/tests/seven_bit_texts_session_test.cpp
//
// Texts of a model with characters outside 7-bit ASCII, which the packing of the
// model database would change: the command language's text input refuses them for
// every command (SET COMPANY-NAME, SET TITLE, the title of RUN FATIGUE-CHECK, the
// names and descriptions of the environment, the axis titles), naming the characters
// and what they would become, and the command stores nothing; the model opened again
// holds the texts given before, the journal holds only the accepted commands and
// replays to the same model, on a results file with texts.
#include <gtest/gtest.h>

#include "export_session_support.hpp"

namespace {

using model_session::Database;
using model_session::has;

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("seven_bit_texts_files");
    return f;
}

class SevenBitTextsSession : public model_session::PlateSession {
protected:
    SevenBitTextsSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                    "SELECT ELEMENTS INCLUDE ALL\n") {}
    static void SetUpTestSuite() {
        interface::ModelOptions o;
        o.nx = 2;
        o.ny = 1;
        o.texts = true;
        model_session::write_results_file(files(), "plate", o);
    }
};

TEST_F(SevenBitTextsSession, TextsThePackingWouldChangeAreRefusedAndNothingIsStored) {
    const export_session::BatchInput batch;
    const std::string accepted =
        "SET COMPANY-NAME 'Acme Offshore'\n"
        "SET TITLE 'Jacket' 'Legs' 'Braces' 'Nodes'\n"
        "RUN FATIGUE-CHECK R1 'Plate of shells' ELEMENT-FATIGUE-CHECK YES ALL\n";
    const auto s = run(accepted +
                       "SET COMPANY-NAME 'St\xC3\xA5lverk \xC3\x86r\xC3\xB8 M\xC3\xBCller'\n"
                       "SET TITLE 'Platform' 'Br\xC3\xB8nn' 'Braces' 'Nodes'\n"
                       "RUN FATIGUE-CHECK R2 'B\xC3\xB8lge' ELEMENT-FATIGUE-CHECK YES ALL\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 1);
    const std::string said = export_session::flat(s.output);
    for (const char* part :
         {"Company Name: \"St\xC3\xA5lverk \xC3\x86r\xC3\xB8 M\xC3\xBCller\" cannot be stored: the model keeps "
          "characters of 7-bit ASCII only, and \"\xC3\xA5\" would become \"C%\", \"\xC3\x86\" would become \"C^F\", "
          "\"\xC3\xB8\" would become \"C8\", \"\xC3\xBC\" would become \"C<\". Nothing is stored; give the text in "
          "7-bit ASCII characters.",
          "Line 2: \"Br\xC3\xB8nn\" cannot be stored", "Give Run Description: \"B\xC3\xB8lge\" cannot be stored"})
        EXPECT_TRUE(has(said, part)) << part;
    // Only the accepted commands are journalled.
    EXPECT_FALSE(has(s.journal, "\xC3")) << s.journal;
    EXPECT_TRUE(has(s.journal, "SET COMPANY-NAME 'Acme Offshore'")) << s.journal;
    // The model opened again holds the texts given before the refusals, and one run.
    const auto again = model_session::run(folder_, "PLATE", "OLD", "PRINT RUN\nFILE EXIT\n");
    EXPECT_EQ(again.exit_status, 0) << again.output;
    {
        Database db(folder_ / "PLATE.MOD");
        EXPECT_EQ(services::trim_white(db.text_setting("COMPANY NAME")), "Acme Offshore");
        EXPECT_EQ(services::trim_white(db.text_setting("TITLE USER 1")), "Jacket");
        EXPECT_EQ(services::trim_white(db.text_setting("TITLE USER 2")), "Legs");
        db.open(2);
        EXPECT_EQ(db.records("RUN.NAM").size(), 1u);
    }
    // The journal replays to the same texts on a fresh model.
    const auto replay_folder = model_session::folder("seven_bit_texts_replay");
    copy_to(replay_folder);
    const auto replay = model_session::run(replay_folder, "PLATE", "NEW", s.journal + "FILE EXIT\n");
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    Database db(replay_folder / "PLATE.MOD");
    EXPECT_EQ(services::trim_white(db.text_setting("COMPANY NAME")), "Acme Offshore");
    EXPECT_EQ(services::trim_white(db.text_setting("TITLE USER 2")), "Legs");
}

// Every command that takes a text (a name, a description, a title line, an axis
// title) refuses one that the packing would change, at the text, naming its
// characters: the command is dropped, the commands after it run, and nothing of it is
// stored or journalled. The same command with the text in 7-bit ASCII is then taken,
// as a second object of the same name could not be if the first had been stored.
TEST_F(SevenBitTextsSession, EveryTextTakingCommandRefusesTheTextAndStoresNothing) {
    const export_session::BatchInput batch;
    const std::string ae_ro = "\xC3\x86r\xC3\xB8";  // "Ærø"
    const struct {
        const char* label;   // the field that the refusal names
        std::string before;  // the command up to the text
        std::string after;   // the rest of the command
    } cases[] = {
        {"Description", "CREATE SN-CURVE AERO USER '", "' 3 100 7 DEFAULT-TAIL ALIGNED-WITH-SECOND"},
        {"Name", "CREATE SN-CURVE '", "' USER 'x' 3 100 7 DEFAULT-TAIL ALIGNED-WITH-SECOND"},
        {"Description", "CREATE WAVE-STATISTICS OCC '",
         "' SCATTER-DIAGRAM OCCURENCE ( ONLY 1 5 25 2 6 75 3 7 100 )"},
        {"Description", "CREATE WAVE-SPREADING-FUNCTION COS2 '", "' COSINE-POWER 2"},
        {"Line 1", "SET TITLE '", "' 'b' 'c' 'd'"},
        {"Company Name", "SET COMPANY-NAME '", "'"},
        {"X Title", "SET GRAPH XAXIS-ATTRIBUTES GENERAL FREE LINEAR SPECIFIED '", "'"},
        {"Give Run Description", "RUN FATIGUE-CHECK R1 '", "' ELEMENT-FATIGUE-CHECK YES ALL"},
    };
    std::string input, accepted;
    for (const auto& c : cases) {
        input += c.before + ae_ro + c.after + "\n";
        accepted += c.before + (std::string(c.before).find("SN-CURVE '") != std::string::npos ? "AERO2" : "Aero") +
                    c.after + "\n";
    }
    const auto s = run(input + accepted);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 1) << "the refused commands count as failed";
    EXPECT_FALSE(has(s.output, "INPUT FILE ERROR")) << "a refused text does not end the run";
    const std::string said = export_session::flat(s.output);
    for (const auto& c : cases) {
        const std::string message = std::string(c.label) + ": \"" + ae_ro +
                                    "\" cannot be stored: the model keeps characters of 7-bit ASCII only, and \"\xC3\x86\" "
                                    "would become \"C^F\", \"\xC3\xB8\" would become \"C8\". Nothing is stored";
        EXPECT_TRUE(has(said, message)) << c.before;
    }
    EXPECT_FALSE(has(s.journal, "\xC3")) << s.journal;
    for (const auto& line : {"CREATE SN-CURVE AERO USER 'Aero'", "CREATE SN-CURVE 'AERO2' USER 'x'",
                             "CREATE WAVE-STATISTICS OCC 'Aero'", "CREATE WAVE-SPREADING-FUNCTION COS2 'Aero'",
                             "SET TITLE 'Aero'", "RUN FATIGUE-CHECK R1 'Aero'"})
        EXPECT_EQ(model_session::lines_with(s.journal, line).size(), 1u) << line << "\n" << s.journal;
    // Each accepted command after its refusal made the only object of its name.
    for (const char* refusal : {"already exists", "already defined", "is not unique"})
        EXPECT_FALSE(has(said, refusal)) << refusal;
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(services::trim_white(db.text_setting("TITLE USER 1")), "Aero");
    EXPECT_EQ(services::trim_white(db.text_setting("COMPANY NAME")), "Aero");
    db.open(2);
    EXPECT_EQ(db.records("RUN.NAM").size(), 1u);
}

}  // namespace
