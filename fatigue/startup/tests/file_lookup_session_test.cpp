// fatigue/startup/tests/file_lookup_session_test.cpp
//
// FILE OPEN of a results file by its name and the extension the program gives it:
// the file is found whatever the case of the extension's letters, and so again when
// the model is entered later and its run reads the file; a file that is not there
// is reported in one line that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model_session_support.hpp"

namespace {

using model_session::has;

const std::filesystem::path& files() {
    static const std::filesystem::path f = [] {
        const auto folder = model_session::folder("file_lookup_files");
        model_session::write_results_file(folder, "plate", model_session::plate_options(2, 1, 2, 3));
        return folder;
    }();
    return f;
}

model_session::Session batch(const std::filesystem::path& folder, const std::string& status, const std::string& input) {
    lmtest::terminal_session() = false;
    auto s = model_session::run(folder, "DECK", status, input);
    lmtest::terminal_session() = true;
    return s;
}

// The results file under an extension of another case: FILE OPEN and FILE TRANSFER
// take it, the model entered again opens it again, and a run there reads its stresses.
TEST(FileLookupSession, AResultsFileIsFoundWhateverTheCaseOfItsExtension) {
    for (const char* extension : {".bxn", ".Bxn", ".BXN"}) {
        SCOPED_TRACE(extension);
        const auto folder = model_session::folder(std::string("file_lookup_") + (extension + 1));
        std::filesystem::copy_file(files() / "plate.BXN", folder / (std::string("deck") + extension));
        const auto first = batch(folder, "NEW",
                                 "FILE OPEN BXN-DIRECT-ACCESS './' 'deck'\nFILE TRANSFER 1 MODEL LOADS 'None'\n"
                                 "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
                                 "ASSIGN WAVE-STATISTICS 0 ZRV-NA\nASSIGN WAVE-STATISTICS 180 ZRV-NA\n"
                                 "SELECT ELEMENTS INCLUDE ALL\nFILE EXIT\n");
        EXPECT_EQ(first.exit_status, 0) << first.output;
        EXPECT_TRUE(has(first.output, "Number of Elements Transferred....... : 2")) << first.output;
        const auto again = batch(folder, "OLD", "RUN FATIGUE-CHECK R1 'again' ELEMENT-FATIGUE-CHECK NO ALL\nFILE EXIT\n");
        EXPECT_EQ(again.exit_status, 0) << again.output;
        EXPECT_FALSE(has(again.output, "Cannot Find Results File")) << again.output;
        EXPECT_TRUE(has(again.output, "Run R1 completed.")) << again.output;
    }
}

// A results file that is not there: one line names the file looked for, without the
// file store's report of its failed open before it; the model is left without a file.
TEST(FileLookupSession, AMissingResultsFileIsNamedInOneLine) {
    const auto folder = model_session::folder("file_lookup_missing");
    const auto s = batch(folder, "NEW", "FILE OPEN BXN-DIRECT-ACCESS './' 'nosuch'\nFILE EXIT\n");
    EXPECT_EQ(s.exit_status, 1) << s.output;
    EXPECT_TRUE(has(s.output, "    ** Results file cannot be found: ./nosuch.BXN\n")) << s.output;
    for (const char* noise : {"CIO OPEN failed", "MAOP02", "ICAT00", "Error from OPEN73", "No such file or directory"})
        EXPECT_FALSE(has(s.output, noise)) << noise << "\n" << s.output;
    model_session::Database db(folder / "DECK.MOD");
    EXPECT_TRUE(db.records("RIF.IDX").empty());
}

}  // namespace
