// fatigue/startup/tests/add_fatigues_vtf_session_test.cpp
//
// The VTF branch of PRINT ADD-RUN-FATIGUES as the shipped menu file offers it: the
// dialog with the run factors as a vector item, so that an accept of several runs
// takes one factor per run. The menu file of the test is the built-in text with the
// dialog made reachable and replaced by that definition. The choice is recorded
// (the command says so) and the next fatigue run writes it; the session's journal
// replays to the same VTF file.
#include <gtest/gtest.h>

#include "export_session_support.hpp"
#include "fatigue/exports/tests/vtf_reader.hpp"

namespace {

using model_session::has;

// The dialog of the menu file: the run factors of each side are a one-column matrix.
constexpr char kDialog[] = R"(TvPriAddFat: {
  DialogBox "Add Run Fatigues" TopLabel "Print Added Fatigue Results of Executed Runs" CbkUpd TVPRAD {
    RadioBox "Fatigue Check" Ident "PriAddFatTyp" Default "Element" {
      RadioButton "Element"
      RadioButton "Hotspot"
    }
    MListBox "Element Runs" Ident "PriAddEleRunNam" Type "Text" List "EleRuns" ActTxt "+Run" CbkUpd TVPRAD IfAppState "PrintAddEle"
    Matrix ("Element Run Factors", "Factor") Ident ("PriAddEleFac") Type ("Real") IfAppState "PrintAddEle"
    Real "Element Design Fatigue Life" Ident "PriAddEleFatLif" Width 12 Default "20.0" IfAppState "PrintAddEle"
    RadioBox "Element Print" Ident "PriAddEleSel" Default "Table Print" IfAppState "PrintAddEle" {
      RadioButton "Table Print" {
        RadioBox "Element Priority" Ident "PriAddElePrior" Default "Worst usage factor" {
          RadioButton "Worst usage factor"
          RadioButton "Selected elements"
        }
      }
      RadioButton "Print to VTF File" {
        Text "VTF File Name" Ident "PriAddVtfNam" Width 72 Default "Tarvik"
        RadioBox "VTF Results" Ident "PriAddVtfRes" Default "Element Results" {
          RadioButton "Element Results" {
            RadioBox "Parameter" Ident "PriAddVtfResEle" Default "Max Usage Factor" {
              RadioButton "Max Usage Factor"
              RadioButton "Fatigue Life"
              RadioButton "Stress Cycles"
            }
          }
          RadioButton "Element Fatigue Point Results" {
            RadioBox "Damage" Ident "PriAddVtfResPnt" Default "Accumulated Damage" {
              RadioButton "Accumulated Damage" {
                RadioBox "Parameter" Ident "PriAddVtfAccDam" Default "Usage Factor" {
                  RadioButton "Usage Factor"
                  RadioButton "Fatigue Life"
                  RadioButton "Stress Cycles"
                }
              }
              RadioButton "Part Damage" {
                RadioBox "Part" Ident "PriAddVtfPartDam" Default "Wave Direction" {
                  RadioButton "Wave Direction" {
                    Real "Wave direction" Ident "PriAddVtfWavDir" Width 12
                    RadioBox "Parameter" Ident "PriAddVtfPartWav" Default "Usage Factor" {
                      RadioButton "Usage Factor"
                      RadioButton "Damage Fraction"
                      RadioButton "Stress Cycles"
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
    MListBox "Hotspot Runs" Ident "PriAddHotRunNam" Type "Text" List "HotRuns" ActTxt "+Run" CbkUpd TVPRAD IfAppState "PrintAddHot"
    Matrix ("Hotspot Run Factors", "Factor") Ident ("PriAddHotFac") Type ("Real") IfAppState "PrintAddHot"
    Real "Hotspot Design Fatigue Life" Ident "PriAddHotFatLif" Width 12 Default "20.0" IfAppState "PrintAddHot"
    RadioBox "Hotspot Priority" Ident "PriAddHotPrior" Default "Worst usage factor" IfAppState "PrintAddHot" {
      RadioButton "Worst usage factor"
      RadioButton "Selected hotspots"
    }
    FinalButtons CbkAcc TVPRAD Action ("OK", "Cancel")
  }
}
)";

// The built-in text with the dialog reachable from the Print menu and replaced.
std::function<std::string(std::string)> with_dialog() {
    auto inside = std::make_shared<bool>(false);
    return [inside](std::string l) {
        if (l.find("RefCopy DialogBox TvPriAddFat") != std::string::npos) {
            const auto at = l.find(" IfState \"NotUsed\"");
            if (at != std::string::npos) l.erase(at, 18);
            return l;
        }
        if (l.rfind("TvPriAddFat: {", 0) == 0) {
            *inside = true;
            std::string d = kDialog;
            d.pop_back();
            return d;
        }
        if (*inside) {
            if (l == "}") *inside = false;
            return std::string("%");
        }
        return l;
    };
}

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
    const auto s = export_session::run_with_menu(folder_, "NEW", with_dialog(), input);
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
    const auto replay = export_session::run_with_menu(again, "NEW", with_dialog(), s.journal + "FILE EXIT\n");
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(vtf_test::masked_lines((again / "ADDED.vtf").string()), written);
}

}  // namespace
