// toolkit/tests/arguments_test.cpp
//
// The command-line parse against the known arguments, the answers by name and the
// argument file with its sections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "toolkit/core/arguments.hpp"
#include "toolkit/core/entry.hpp"

namespace {

class Arguments : public ::testing::Test {
protected:
    void SetUp() override { toolkit::reset_arguments(); }
    void TearDown() override { toolkit::reset_arguments(); }

    // Parses the line; answers the errors and what was written to standard output.
    std::int32_t parse(const std::string& line, std::string* out = nullptr) {
        testing::internal::CaptureStdout();
        const std::int32_t errors = UxArgParse(std::nullopt, {"tarvik", line});
        const std::string written = testing::internal::GetCapturedStdout();
        if (out) *out = written;
        return errors;
    }

    std::string text(const char* name) {
        std::int32_t status = 0;
        auto t = UxArgText(name, status);
        return status == 0 && t ? *t : std::string("<status ") + std::to_string(status) + ">";
    }

    std::int32_t keyword_index(const char* name) {
        for (const auto& g : toolkit::given_arguments())
            if (g.name == name) return g.int_value;
        return -99;
    }
};

TEST_F(Arguments, LineModeFormsStoreInterfaceLine) {
    for (const char* line : {"/INTER=L", "-l", "-LINE", "/INTERFACE=line"}) {
        toolkit::reset_arguments();
        EXPECT_EQ(parse(line), 0) << line;
        EXPECT_EQ(text("INTERFACE"), "LINE") << line;
    }
}

TEST_F(Arguments, ReportsTableOfEdgeCases) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"-LINEX", "Cmd.Line: -LINE must stand by itself.\n"},
        {"-LX", "Cmd.Line: -L must stand by itself.\n"},
        {"/NOPREFIX", "Cmd.Line: Negation (/NOPREFIX) of /PREFIX is not allowed.\n"},
        {"/PLOT=PS", "Cmd.Line: Ambiguous match: /PLOT has been ignored.\n"},
        {"/WINDOW-SIZE=12.5", "Cmd.Line: /WINDOW-SIZE(=12.5) must have an integer value.\n"},
        {"/WINDOW-SIZE", "Cmd.Line: /WINDOW-SIZE must have an integer value.\n"},
        {"/EYEDIR-X=abc", "Cmd.Line: /EYEDIR-X(=abc) must have a numerical value.\n"},
        {"/STATUS", "Cmd.Line: /STATUS must have a value.\n"},
        {"/ =1", "Cmd.Line: Missing command line argument after / \n"},
        {"/NAME=", "Cmd.Line: Missing value after /NAME= \n"},
    };
    for (const auto& c : cases) {
        toolkit::reset_arguments();
        std::string out;
        EXPECT_EQ(parse(c.line, &out), 1) << c.line;
        EXPECT_EQ(out, std::string(c.message) +
                           "Cmd.Line: 1 error in parsing of command line arguments.\n")
            << c.line;
    }
    EXPECT_FALSE(UxArgGiven("PLOT-COLOUR"));
}

TEST_F(Arguments, ValuesAbbreviationsAndNegations) {
    EXPECT_EQ(parse("/NOHEADER /PLOT-F=POST /PREFIX='my model' /NAME=\"\" /STATUS=MAYBE "
                    "/EYEDIR-Y=1.5d3 /FORCED-EXIT /PAR-NET=12"),
              0);
    EXPECT_EQ(text("HEADER"), "NONE");
    EXPECT_EQ(keyword_index("HEADER"), 0);
    EXPECT_EQ(text("PLOT-FORMAT"), "POSTSCRIPT");
    EXPECT_EQ(text("PREFIX"), "my model");
    EXPECT_EQ(text("NAME"), "");
    EXPECT_EQ(text("STATUS"), "MAYBE");
    EXPECT_EQ(keyword_index("STATUS"), -1);
    for (const auto& g : toolkit::given_arguments())
        if (g.name == "EYEDIR-Y") {
            EXPECT_DOUBLE_EQ(g.real_value, 1500.0);
        }
    std::int32_t status = 0;
    EXPECT_EQ(UxArgFlag("FORCED-EXIT", status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(UxArgInt("PARENT-NETADDR", status), 12);
    EXPECT_EQ(status, 0);
    // Lookups by name take abbreviations of the given names.
    EXPECT_EQ(UxArgInt("PARENT", status), 12);
    EXPECT_EQ(UxArgGiven("MENUFILE"), 0);
    (void)UxArgText("P", status);
    EXPECT_EQ(status, 2);
}

TEST_F(Arguments, UnknownNamesAndPositionalWordsAreFreeArguments) {
    EXPECT_EQ(parse("one two three four /NETDBG /PRINT-PAGESIZE=60"), 0);
    EXPECT_EQ(text("ARG1"), "one");
    EXPECT_EQ(text("ARG3"), "three");
    EXPECT_EQ(UxArgGiven("ARG4"), 0);
    EXPECT_EQ(UxArgGiven("NETDBG"), 1);
    EXPECT_EQ(text("PRINT-PAGESIZE"), "60");
    std::int32_t status = 0;
    EXPECT_EQ(UxArgInt("PRINT-PAGESIZE", status), 60);
}

TEST_F(Arguments, LaterCommandLineValueReplacesEarlier) {
    EXPECT_EQ(parse("/PREFIX=a /PREFIX=b"), 0);
    EXPECT_EQ(text("PREFIX"), "b");
}

TEST_F(Arguments, HundredAndFirstArgumentIsRefused) {
    std::string line;
    // EXECUTABLE is the first of the 100.
    for (int k = 0; k < 99; ++k) line += " /FREE" + std::to_string(k) + "=x";
    line += " /ONEMORE=y";
    std::string out;
    EXPECT_EQ(parse(line, &out), 1);
    EXPECT_NE(out.find("Cmd.Line: Too many command line arguments. Max 100 allowed.\n"),
              std::string::npos);
    EXPECT_EQ(UxArgGiven("ONEMORE"), 0);
}

TEST_F(Arguments, ArgumentFileSectionsDoNotReplaceCommandLine) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "tarvik_argfile_test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "args.txt";
    {
        std::ofstream f(path);
        f << "PREFIX=fromfile\n"           // before any section: skipped
          << "[OTHER]\n/MENUFILE=other.mnu\n"
          << "[tarvik]\n"
          << "PREFIX=fromfile\n"
          << "  HELPFILE=tarvik.hlp\n"
          << "[BREXO]\n"
          << "/WINDOW-SIZE=x\n";
    }
    EXPECT_EQ(parse("/PREFIX=cmd /ARGFILE='" + path.string() + "'"), 0);
    testing::internal::CaptureStdout();
    const std::int32_t errors = UxArgFileRead("TARVIK");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(text("PREFIX"), "cmd");
    EXPECT_EQ(text("HELPFILE"), "tarvik.hlp");
    EXPECT_EQ(UxArgGiven("MENUFILE"), 0);
    EXPECT_NE(out.find("Cmd.Line: Cannot interpret: /WINDOW-SIZE=x\n"), std::string::npos);
    // After the file, command-line arguments replace again.
    EXPECT_EQ(UxArgParseLine("/PREFIX=again"), 0);
    EXPECT_EQ(text("PREFIX"), "again");
    std::filesystem::remove_all(dir);
}

TEST_F(Arguments, NoArgumentFileAnswersMinusOne) {
    EXPECT_EQ(UxArgFileRead("TARVIK"), -1);
    EXPECT_EQ(parse("/ARGFILE='/nonexistent/args.txt'"), 0);
    EXPECT_EQ(UxArgFileRead("TARVIK"), -1);
}

TEST_F(Arguments, InfoLevelAllListsEveryStoredArgument) {
    std::string out;
    EXPECT_EQ(parse("/ARGINFO=ALL /PREFIX=p /ARGFILE", &out), 0);
    EXPECT_NE(out.find("     /PREFIX = p\n"), std::string::npos);
    EXPECT_NE(out.find("     /ARGFILE = (Not specified)\n"), std::string::npos);
    EXPECT_EQ(toolkit::arg_info_level(), 2);
    toolkit::reset_arguments();
    EXPECT_EQ(parse("/ARGINFO=NONE /WINDOW-SIZE=x", &out), 1);
    EXPECT_EQ(out, "");
}

}  // namespace
