// fatigue/startup/tests/print_file_reopened_session_test.cpp
//
// The print file of a model opened again: the model keeps the print file's prefix and
// name of the session before, and SET PRINT FILE in the new session, naming that file
// again or another one, sends the prints there; without it the prints go to the
// screen and no file is made.
#include <gtest/gtest.h>

#include "model_session_support.hpp"

namespace {

using model_session::has;

const char kFirstSession[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n"
    "SET PRINT FILE 60 24 './' 'first' LANDSCAPE\n"
    "PRINT RUN-OVERVIEW ALL\n"
    "FILE EXIT\n";

TEST(PrintFileOfAReopenedModel, GoesWhereTheNewSessionSendsIt) {
    struct Case {
        const char* what;
        const char* input;
        const char* file;  // the print file of the second session, none for the screen
    };
    const Case cases[] = {
        {"the name the model has", "SET PRINT FILE 60 24 './' 'first' LANDSCAPE\n", "first.LIS"},
        {"another name", "SET PRINT FILE 60 24 './' 'second' LANDSCAPE\n", "second.LIS"},
        {"no print file set", "", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = model_session::folder("print_file_reopened_" + std::to_string(n++));
        model_session::write_results_file(folder, "plate", model_session::plate_options(2, 1, 2, 3));
        ASSERT_EQ(model_session::run(folder, "JACKET", "NEW", kFirstSession).exit_status, 0);
        const auto first_pages = model_session::print_pages(folder / "first.LIS");
        ASSERT_FALSE(first_pages.empty());
        std::filesystem::rename(folder / "first.LIS", folder / "first-session.LIS");

        const auto s = model_session::run(folder, "JACKET", "OLD",
                                          std::string(c.input) + "PRINT RUN-OVERVIEW ALL\nFILE EXIT\n");
        ASSERT_EQ(s.exit_status, 0) << s.output;
        EXPECT_FALSE(std::filesystem::exists(folder / "KELPAX.LIS"));
        if (c.file != nullptr) {
            // The same overview as in the first session, in the file named.
            EXPECT_EQ(model_session::print_pages(folder / c.file), first_pages) << s.output;
            EXPECT_TRUE(has(s.journal, "SET PRINT FILE")) << s.journal;
        } else {
            // The print went to the screen: the only print file is the first session's.
            EXPECT_TRUE(has(s.output, "Print Run Overview All finished")) << s.output;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.path().extension() == ".LIS") { EXPECT_EQ(entry.path().filename(), "first-session.LIS"); }
            }
        }
    }
}

}  // namespace
