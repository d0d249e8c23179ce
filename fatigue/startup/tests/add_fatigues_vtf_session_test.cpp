// fatigue/startup/tests/add_fatigues_vtf_session_test.cpp
//
// The VTF branch of PRINT ADD-RUN-FATIGUES as the shipped menu file offers it: the
// dialog with the run factors as a vector item, so that an accept of several runs
// takes one factor per run. The session reads the shipped menu file, whose
// additions make the dialog reachable and replace it. The choice is recorded
// (the command says so) and the next fatigue run writes it; the session's journal
// replays to the same VTF file.
#include <gtest/gtest.h>

#include "export_session_support.hpp"
#include "fatigue/exports/tests/vtf_reader.hpp"

namespace {

using model_session::has;

class AddFatiguesVtfSession : public model_session::PlateSession {
protected:
    AddFatiguesVtfSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                    "SELECT ELEMENTS INCLUDE ALL\n") {}
    static const std::filesystem::path& files() {
        static const std::filesystem::path f = model_session::folder("add_fatigues_vtf_files");
        return f;
    }
    static void SetUpTestSuite() {
        interface::ModelOptions o;
        o.nx = 2;
        o.ny = 1;
        o.directions = 2;
        o.frequencies = 5;
        model_session::write_results_file(files(), "plate", o);
    }
};

// Line mode asks the hotspot items as well (the dialog's opening update makes both
// sides available); they are left empty and the element accept ignores them.
TEST_F(AddFatiguesVtfSession, SeveralRunsWithTheirFactorsRecordTheChoiceForTheNextRun) {
    const std::string input = opening_ +
                              "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                              "RUN FATIGUE-CHECK R2 'second' ELEMENT-FATIGUE-CHECK YES ALL\n"
                              "PRINT ADD-RUN-FATIGUES ELEMENT ( R1 R2 ) ( INCLUDE 0.5 0.5 ) 20.0 PRINT-TO-VTF-FILE "
                              "'ADDED' ELEMENT-RESULTS FATIGUE-LIFE ( INCLUDE ) ( INCLUDE ) 20.0 WORST-USAGE-FACTOR\n"
                              "RUN FATIGUE-CHECK R3 'third' ELEMENT-FATIGUE-CHECK YES ALL\n"
                              "FILE EXIT\n";
    const auto s = export_session::run_with_shipped_menu(folder_, "NEW", input);
    SCOPED_TRACE(s.output);
    ASSERT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(export_session::flat(s.output),
                    "The VTF choice is recorded and applies to the next fatigue run; added fatigues are not summed."));
    EXPECT_TRUE(has(s.journal, "PRINT ADD-RUN-FATIGUES"));
    const vtf_test::VtfFile f = vtf_test::read_vtf((folder_ / "ADDED.vtf").string());
    ASSERT_TRUE(f.ok()) << f.report();
    ASSERT_EQ(f.element_blocks.size(), 1u);
    EXPECT_EQ(f.element_blocks[0].name_line, "%NAME  \"Run R3_1\"");
    ASSERT_EQ(f.scalars.size(), 1u);
    EXPECT_EQ(f.scalars[0].name, "AccuDam: FatLife Run  R3_1");
    const std::vector<std::string> written = vtf_test::masked_lines((folder_ / "ADDED.vtf").string());
    // The journal replays to the same file.
    const auto again = model_session::folder("replay_of_added_fatigues");
    copy_to(again);
    const auto replay = export_session::run_with_shipped_menu(again, "NEW", s.journal + "FILE EXIT\n");
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(vtf_test::masked_lines((again / "ADDED.vtf").string()), written);
}

}  // namespace
