// fatigue/startup/tests/bounded_fields_session_test.cpp
//
// Fields whose menus give them their bounds, tried as a user gives them: from input
// read in line mode, from a command file, and through the shipped menu definition
// file. A value outside the bounds is refused by the field as every bounded field's
// is (a command-file run ends at it), and nothing is stored or journalled: the
// sector angles of a weld normal line (0 to 90), the structure orientation of the
// response part (-360 to 360) and the run factors of PRINT ADD-RUN-FATIGUES (0 to 1).
// A menu file of a user's that lacks the angles' bounds does not get a value outside
// them stored either: the accept refuses it, where it once changed it to the nearer
// end.
#include <gtest/gtest.h>

#include "export_session_support.hpp"

namespace {

using model_session::Database;
using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 3;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("bounded_field_files");
    return f;
}

// How the commands reach the program.
enum class Way { kLineMode, kCommandFile, kShippedMenuFile, kShippedMenuCommandFile };
const char* name_of(Way w) {
    switch (w) {
        case Way::kLineMode: return "line mode";
        case Way::kCommandFile: return "command file";
        case Way::kShippedMenuFile: return "line mode, shipped menu file";
        case Way::kShippedMenuCommandFile: return "command file, shipped menu file";
    }
    return "";
}

class BoundedFields : public model_session::PlateSession {
protected:
    BoundedFields() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }

    // A session on a new model PLATE in a fresh folder, with the commands and FILE EXIT.
    model_session::Session session(const std::string& name, Way way, const std::string& commands) {
        const auto folder = last_ = model_session::folder(name);
        copy_to(folder);
        const std::string all = opening_ + commands + "FILE EXIT\n";
        if (way == Way::kShippedMenuFile) return export_session::run_with_shipped_menu(folder, "NEW", all);
        if (way == Way::kLineMode) return model_session::run(folder, "PLATE", "NEW", all);
        lmtest::write_file(folder / "commands.cmd", all);
        std::vector<std::string> extra = {"/COMMAND-FILE=commands.cmd"};
        if (way == Way::kShippedMenuCommandFile) {
            std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "menu.def",
                                       std::filesystem::copy_options::overwrite_existing);
            extra.push_back("/MENUFILE=menu.def");
        }
        return model_session::run(folder, "PLATE", "NEW", "", {}, extra);
    }
    std::filesystem::path last_;  // the folder of the last session
    // The stored sector angles of the weld normal lines.
    static std::vector<float> line_angles(const std::filesystem::path& model) {
        Database db(model);
        db.open(2);
        std::vector<float> angles;
        for (const std::int32_t r : db.records("WNL.NME")) angles.push_back(db.real("WNL.ANG", r));
        return angles;
    }
};

TEST_F(BoundedFields, AWeldNormalLineTakesSectorAnglesFrom0To90Only) {
    const export_session::BatchInput batch;
    const struct {
        const char* angle;
        const char* refusal;  // empty: stored
    } angles[] = {{"-10", "Angle (deg): -10 is too small. It must be >= 0 and <= 90."},
                  {"0", ""},
                  {"90", ""},
                  {"180", "Angle (deg): 180 is too large. It must be >= 0 and <= 90."},
                  {"1000", "Angle (deg): 1000 is too large. It must be >= 0 and <= 90."}};
    const char* forms[] = {"NODES 1001 1002 ", "COORDINATES CURRENT-SUPERELEMENT 0 0 0 0 2 0 "};
    int k = 0;
    for (const Way way : {Way::kLineMode, Way::kCommandFile, Way::kShippedMenuFile, Way::kShippedMenuCommandFile})
        for (const char* form : forms)
            for (const auto& a : angles) {
                const std::string command = std::string("CREATE WELD-NORMAL-LINE INCLUDE 'WM' 'x' ") + form + a.angle;
                SCOPED_TRACE(std::string(name_of(way)) + ": " + command);
                const auto s = session("bounded_angle_" + std::to_string(k++), way, command + "\n");
                const auto model = last_ / "PLATE.MOD";
                if (*a.refusal == '\0') {
                    EXPECT_EQ(s.exit_status, 0) << s.output;
                    EXPECT_TRUE(has(s.output, "STATUS: INPUT ACCEPTED AND SAVED")) << s.output;
                    EXPECT_TRUE(has(s.journal, "CREATE WELD-NORMAL-LINE INCLUDE 'WM'")) << s.journal;
                    EXPECT_EQ(line_angles(model), std::vector<float>{std::stof(a.angle)});
                    continue;
                }
                EXPECT_EQ(s.exit_status, 1) << s.output;
                EXPECT_TRUE(has(s.output, a.refusal)) << s.output;
                EXPECT_TRUE(has(s.output, "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM")) << s.output;
                EXPECT_FALSE(has(s.journal, "WELD-NORMAL-LINE")) << s.journal;
                EXPECT_TRUE(line_angles(model).empty());
            }
}

TEST_F(BoundedFields, AMenuFileWithoutTheAngleBoundsStillStoresNoAngleOutsideThem) {
    const export_session::BatchInput batch;
    const auto without_bounds = [](std::string line) {
        const std::string bounds = " Bounds [0:90]";
        if (line.find("SecAng") != std::string::npos)
            if (const auto at = line.find(bounds); at != std::string::npos) line.erase(at, bounds.size());
        return line;
    };
    const struct {
        const char* command;
        const char* value;
    } cases[] = {
        {"CREATE WELD-NORMAL-LINE INCLUDE 'WM' 'x' NODES 1001 1002 -10", "-10.0"},
        {"CREATE WELD-NORMAL-LINE INCLUDE 'WM' 'x' COORDINATES CURRENT-SUPERELEMENT 0 0 0 0 2 0 180", "180.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto folder = model_session::folder("unbounded_angle");
        copy_to(folder);
        const auto s = export_session::run_with_menu(folder, "NEW", without_bounds,
                                                     opening_ + c.command + "\nFILE EXIT\n");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, std::string("!! Sector angle ") + c.value +
                                      " of WN line is outside 0 to 90. Input ignored."))
            << s.output;
        EXPECT_FALSE(has(s.output, "INPUT ACCEPTED AND SAVED")) << s.output;
        EXPECT_FALSE(has(s.journal, "WELD-NORMAL-LINE")) << s.journal;
        EXPECT_TRUE(line_angles(folder / "PLATE.MOD").empty());
    }
}

TEST_F(BoundedFields, TheStructureOrientationIsAnAngleOfAtMostAFullTurn) {
    const export_session::BatchInput batch;
    const struct {
        const char* value;
        const char* refusal;  // empty: taken
    } cases[] = {{"1E30", "Orientation in degrees: 1E30 is too large. It must be >= -360 and <= 360."},
                 {"-1E30", "Orientation in degrees: -1E30 is too small. It must be >= -360 and <= 360."},
                 {"361", "is too large"},
                 {"-360", ""},
                 {"30", ""},
                 {"360", ""}};
    // The response part's commands are the menu file's.
    for (const Way way : {Way::kShippedMenuFile, Way::kShippedMenuCommandFile}) {
        for (const auto& c : cases) {
            const std::string command = std::string("RESPONSE DEFINE STRUCTURE-ORIENTATION ") + c.value;
            SCOPED_TRACE(std::string(name_of(way)) + ": " + command);
            const auto s = session("orientation", way, command + "\n");
            if (*c.refusal == '\0') {
                EXPECT_EQ(s.exit_status, 0) << s.output;
                EXPECT_TRUE(has(s.journal, command)) << s.journal;
                continue;
            }
            EXPECT_EQ(s.exit_status, 1) << s.output;
            EXPECT_TRUE(has(s.output, c.refusal)) << s.output;
            EXPECT_FALSE(has(s.journal, "STRUCTURE-ORIENTATION")) << s.journal;
        }
    }
}

TEST_F(BoundedFields, TheRunFactorsOfAddedFatiguesRangeFrom0To1) {
    const export_session::BatchInput batch;
    const std::string runs = std::string(model_session::kTwoDirectionWaves) +
                             "SELECT ELEMENTS INCLUDE ALL\n"
                             "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                             "RUN FATIGUE-CHECK R2 'second' ELEMENT-FATIGUE-CHECK YES ALL\n";
    const struct {
        const char* factors;
        const char* refusal;  // empty: taken
    } cases[] = {{"1.5 0.5", "1.5 is too large"}, {"0.5 -0.1", "-0.1 is too small"}, {"0 1", ""}};
    // PRINT ADD-RUN-FATIGUES is a command of the menu file.
    for (const Way way : {Way::kShippedMenuFile, Way::kShippedMenuCommandFile}) {
        for (const auto& c : cases) {
            const std::string command = std::string("PRINT ADD-RUN-FATIGUES ELEMENT ( R1 R2 ) ( INCLUDE ") + c.factors +
                                        " ) 20.0 TABLE-PRINT WORST-USAGE-FACTOR ( INCLUDE ) ( INCLUDE ) 20.0 "
                                        "WORST-USAGE-FACTOR";
            SCOPED_TRACE(std::string(name_of(way)) + ": " + command);
            const auto s = session("run_factors", way, runs + command + "\n");
            if (*c.refusal == '\0') {
                EXPECT_EQ(s.exit_status, 0) << s.output;
                EXPECT_TRUE(has(s.journal, "PRINT ADD-RUN-FATIGUES")) << s.journal;
                continue;
            }
            EXPECT_EQ(s.exit_status, 1) << s.output;
            EXPECT_TRUE(has(s.output, c.refusal)) << s.output;
            EXPECT_TRUE(has(s.output, "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM")) << s.output;
            EXPECT_FALSE(has(s.journal, "ADD-RUN-FATIGUES")) << s.journal;
        }
    }
}

}  // namespace
