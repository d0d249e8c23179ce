// toolkit/tests/definition_lexical_test.cpp
//
// The lexical level of the definition language: tokens of positions, bounds and
// quoted texts, names and the keyword case note, layout variables, include files
// and their search, the main input, and the exact error report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/sys/system.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/definition/definition_scanner.hpp"
#include "definition_fixture.hpp"

namespace {

using toolkit::definition::Tok;
using toolkit::definition::Token;

// The tokens of a text as "kind:text" words (punctuation as the mark itself).
std::vector<std::string> tokens_of(const std::vector<std::string>& lines) {
    // Drives the scanner alone, without the parser. The order matters: the reset clears what an
    // earlier scan left behind, the text is set next, and opening without a file name then reads
    // that text. A text the scanner refuses leaves this function as a ProgramStop, which the
    // caller has to catch.
    toolkit::definition::reset_scanner();
    toolkit::set_definition_text(lines);
    toolkit::definition::open_main(std::nullopt);
    std::vector<std::string> out;
    for (;;) {
        Token t = toolkit::definition::next_token();
        switch (t.kind) {
            case Tok::kEnd: return out;
            case Tok::kPunct: out.push_back(std::string(1, t.punct)); break;
            case Tok::kText: out.push_back("text:" + t.text); break;
            case Tok::kName: out.push_back("name:" + t.text); break;
            case Tok::kInteger: out.push_back("int:" + std::to_string(t.integer)); break;
            // The short %g form keeps the expected words simple: 1.5e3 becomes "real:1500" without
            // trailing zeros.
            case Tok::kReal: out.push_back("real:" + toolkit::format_text("%g", t.real)); break;
            case Tok::kVariable: out.push_back("var:" + t.text); break;
            case Tok::kKeyword: out.push_back("kw:" + t.text); break;
            case Tok::kInclude: out.push_back("include"); break;
        }
    }
}

using Lexical = DefinitionTest;

TEST_F(Lexical, TokensOfPositionsBoundsAndNames) {
    // The same digits give different tokens by context: in PosLab a 1 is an integer, while inside
    // bounds a 0 is a real. A name ends at an underscore, so "Xx_1" gives the name Xx and the
    // integer 1. Predefined variables come out as their own kind with the case they were written
    // in, and "%" drops the rest of the line.
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"PosLab( 1,y1+0.2)", {"kw:PosLab", "(", "int:1", ",", "name:y1", "+", "real:0.2", ")"}},
        {"Bounds [0:*", {"kw:Bounds", "[", "real:0", ":", "*"}},
        {"Bounds <0:90]", {"kw:Bounds", "<", "real:0", ":", "real:90", "]"}},
        {"Bounds [0:*  x", {"kw:Bounds", "[", "real:0", ":", "*", "name:x"}},  // normal state after "*"
        {"Bounds [ 1 : 2 ]", {"kw:Bounds", "[", "real:1", ":", "real:2", "]"}},  // blanks skipped in a bound
        {"Xx_1", {"name:Xx", "int:1"}},
        {"1.5e3 .5 2e-1 7", {"real:1500", "real:0.5", "real:0.2", "int:7"}},
        {"hop iop HOP", {"var:hop", "var:iop", "var:HOP"}},
        {"x % comment \"not a text\"", {"name:x"}},
        {"#include \"a.def\" #INCLUDE", {"include", "text:a.def", "include"}},
        {"{ } = - + :", {"{", "}", "=", "-", "+", ":"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tokens_of({c.text}), c.tokens) << c.text;
}

TEST_F(Lexical, QuotedTextsWithDoubledQuotes) {
    // Inside quotes, two quotes in a row stand for one. In the next text of four quotes the outer
    // two are the delimiters and the inner two give a single quote character.
    EXPECT_EQ(tokens_of({"\"a\"\"b\""}), std::vector<std::string>{"text:a\"b"});
    EXPECT_EQ(tokens_of({"\"\"\"\""}), std::vector<std::string>{"text:\""});
    EXPECT_EQ(tokens_of({"\"one two\" Name"}), (std::vector<std::string>{"text:one two", "kw:Name"}));
}

TEST_F(Lexical, QuotedTextThatCannotBeTakenIsNamedWithItsLine) {
    // The last unclosed case ends the text at its doubled quote; the quote after it
    // opens a text that the line end cuts off.
    const struct {
        std::string line, what;
    } cases[] = {
        {"Label \"\" x", "A quoted text cannot be empty"},
        {"Label \"abc", "A quoted text is not closed before the end of its line"},
        {"Label \"ab\"\"cd", "A quoted text is not closed before the end of its line"},
    };
    for (const auto& c : cases) {
        // The flag is needed because a scan that ends normally would skip the catch block, and the
        // status check in it, without any failure.
        bool stopped = false;
        try {
            (void)tokens_of({"x", c.line});
        } catch (const platform::ProgramStop& stop) {
            stopped = true;
            EXPECT_EQ(stop.exit_code(), 1);
        }
        EXPECT_TRUE(stopped) << c.line;
        EXPECT_EQ(toolkit::definition_last_report(), c.what + "\nError near line 2 in menu description (C source)\n")
            << c.line;
    }
}

TEST_F(Lexical, DamagedMenuFileIsNamedWithItsLineAndWhatIsWrong) {
    const auto dir = temp_dir();
    std::string shipped;
    {
        // Opened in binary so that the characters counted below are the bytes of the file, with no
        // change of line ends.
        std::ifstream in(TARVIK_MENU_FILE, std::ios::binary);
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(shipped.size(), 5000u);
    // The expected report depends on the contents of the menu file: its first 5000 characters must
    // hold no MenuBar and must stop where the grammar can accept the end. An edit near the top of
    // that file can therefore break this case without any change to the reader.
    const std::string cut = shipped.substr(0, 5000);
    // Its last line is cut short; the report names the line after the last one read.
    ASSERT_NE(cut.back(), '\n');
    const auto cut_lines = static_cast<int>(std::count(cut.begin(), cut.end(), '\n')) + 1;
    const struct {
        // The expected reports stop just before the file name, which is added in the loop because
        // it depends on the folder of the test.
        std::string name, text, report;
    } cases[] = {
        {"quote.mnu", "TARVIK:\nMenuBar { PullDownMenu \"Fi\n",
         "A quoted text is not closed before the end of its line\nError near line 2 in "},
        {"three.mnu", "TARVIK:\nDefineList \"L\" Ident \"L\"\nDefineList \"M\" Ident \"M\"\n",
         "The menu definition ends without a menu bar (MenuBar): it offers no command\nError near line 4 in "},
        {"cut.mnu", cut,
         "The menu definition ends without a menu bar (MenuBar): it offers no command\nError near line " +
             std::to_string(cut_lines + 1) + " in "},
    };
    for (const auto& c : cases) {
        toolkit::reset_definition();
        boxes_.clear();
        write_file(dir / c.name, c.text);
        UxArgSet("MENUFILE", (dir / c.name).string());
        // The built-in text is empty here, so whatever is reported comes from the file named by
        // the MENUFILE argument.
        EXPECT_EQ(read_status({}), 1) << c.name;
        const std::string report = c.report + (dir / c.name).string() + "\n";
        EXPECT_EQ(toolkit::definition_last_report(), report) << c.name;
        // The report is shown, not only kept.
        ASSERT_FALSE(boxes_.empty()) << c.name;
        EXPECT_EQ(boxes_.back(), report) << c.name;
    }
}

TEST_F(Lexical, PredefinedLayoutVariables) {
    (void)tokens_of({"x"});
    using toolkit::definition::variable_find;
    using toolkit::definition::variable_get;
    // The leading 2.0f keeps the division in float. The sum is about 0.2857 + 3.6 + 1 = 4.8857,
    // and hpf is expected 1.3 above it.
    const float hlb = 2.0f * 3 / 21 + 6 * 0.6f + 1;
    EXPECT_FLOAT_EQ(static_cast<float>(variable_get(variable_find("hlb"))), hlb);
    EXPECT_FLOAT_EQ(static_cast<float>(variable_get(variable_find("hpf"))), hlb + 1.3f);
    EXPECT_FLOAT_EQ(static_cast<float>(variable_get(variable_find("wtb"))), 26.02f / 7);
    EXPECT_EQ(variable_get(variable_find("XAC")), 26.0);
    // An unknown name gives -1, and reading an index outside the table gives 0 instead of failing.
    EXPECT_EQ(variable_find("x1"), -1);
    EXPECT_EQ(variable_get(999), 0.0);
    // Fills the table to its limit of 200. The start at 13 stands for the 13 entries already
    // present, so the loop adds 187 and the next one is refused with -1. Whoever adds a predefined
    // variable has to raise the start by one.
    for (int k = 13; k < 200; ++k) {
        const std::string name = toolkit::format_text("v%d", k);
        EXPECT_GE(toolkit::definition::variable_create(name, k), 0);
    }
    EXPECT_EQ(toolkit::definition::variable_create("one_too_many", 1), -1);
}

TEST_F(Lexical, ErrorReportForTheBuiltInText) {
    EXPECT_EQ(read_status({"TARVIK:", "MenuBar {", "  Label", "}"}), 1);
    EXPECT_EQ(toolkit::definition_last_report(), "Error near line 4 in menu description (C source)\n");
    EXPECT_EQ(boxes_.front(), "Label must have a label.\n");
}

TEST_F(Lexical, CaseNoteBeforeTheReport) {
    // The misspelt word is not accepted as the keyword. The note only goes ahead of the usual
    // syntax error, and the status stays 1.
    EXPECT_EQ(read_status({"TARVIK:", "menubar {"}), 1);
    EXPECT_EQ(toolkit::definition_last_report(),
              "NOTE: menubar looks like MenuBar, but uses different case.\n"
              "syntax error\n"
              "Error near line 2 in menu description (C source)\n");
}

TEST_F(Lexical, OverLongTokenIsReportedNotOverflowed) {
    // The limit applies to the text between the quotes: 250 characters are refused, while 199,
    // which make 201 with their quotes, are accepted below and stored in full.
    const std::string long_text = "\"" + std::string(250, 'a') + "\"";
    EXPECT_EQ(read_status({"TARVIK:", "MenuBar { Label " + long_text + " }"}), 1);
    EXPECT_EQ(toolkit::definition_last_report(),
              "Token longer than 199 characters\nError near line 2 in menu description (C source)\n");
    // 199 characters still fit.
    toolkit::reset_definition();
    const std::string fits = "\"" + std::string(199, 'b') + "\"";
    Item* bar = read({"T:", "MenuBar { PullDownMenu \"P\" { PushButton " + fits + " } }"});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->first_child->first_child->label.front().size(), 199u);
}

TEST_F(Lexical, IncludedFileErrorReportsTheIncludeChain) {
    const auto dir = temp_dir();
    write_file(dir / "inner.def", "% inner\n\n  Label Line\n");
    write_file(dir / "menu.def",
               "T:\n% 2\n% 3\nMenuBar {\n PullDownMenu \"X\" {\n  PushButton \"A\"\n"
               "#include \"inner.def\"\n }\n}\n");
    ASSERT_TRUE(platform::set_env("BREXO_WRK", dir.string()));
    UxArgSet("MENUFILE", (dir / "menu.def").string());
    EXPECT_EQ(read_status({}), 1);
    (void)platform::unset_env("BREXO_WRK");
    // The report goes from the inside out: first the place of the error in the included file, then
    // the line of the include in the file that asked for it.
    EXPECT_EQ(toolkit::definition_last_report(),
              "Error near line 3 in " + (dir / "inner.def").string() + "\n" + "Included at line 7 in " +
                  (dir / "menu.def").string() + "\n");
    EXPECT_EQ(boxes_.front(), "Label must have a label.\n");
}

TEST_F(Lexical, IncludeReadsInPlaceAndLinesGoOn) {
    const auto dir = temp_dir();
    write_file(dir / "inner.def", "PushButton \"B\"\n");
    ASSERT_TRUE(platform::set_env("BREXO_WRK", dir.string()));
    (void)platform::unset_env("BREXO_MAIN");
    (void)platform::unset_env("BREXO_OFF");
    // The name may use backslashes; the rest of the include line is read on after it.
    EXPECT_EQ(read_status({"T:", "MenuBar { PullDownMenu \"X\" {", "#include \"inner.def\" PushButton \"C\"",
                           "}", "Label }"}),
              1);
    (void)platform::unset_env("BREXO_WRK");
    EXPECT_EQ(toolkit::definition_last_report(), "Error near line 5 in menu description (C source)\n");
}

TEST_F(Lexical, IncludeSearchSkipsUnsetVariables) {
    const auto dir = temp_dir();
    // Files below BREXO_MAIN are looked for in its "inc" folder, whereas the tests that use
    // BREXO_WRK place theirs directly in the folder named by the variable.
    std::filesystem::create_directories(dir / "inc" / "sub");
    write_file(dir / "inc" / "sub" / "b.def", "PushButton \"B\"\n");
    (void)platform::unset_env("BREXO_WRK");
    ASSERT_TRUE(platform::set_env("BREXO_MAIN", dir.string()));
    (void)platform::unset_env("BREXO_OFF");
    // The scanner sees a single backslash in the name. It must act as a folder separator for the
    // file under "sub" to be found.
    Item* bar = read({"T:", "MenuBar { PullDownMenu \"X\" {", "#include \"sub\\b.def\"", "} }"});
    (void)platform::unset_env("BREXO_MAIN");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(child(child(bar, "X"), "B"), nullptr);

    // With no variable set there is no candidate at all (no root folder is tried).
    toolkit::reset_definition();
    // The failure names the file as the include wrote it, with no folder in front, and the line of
    // the include.
    EXPECT_EQ(read_status({"T:", "MenuBar {", "#include \"b.def\"", "}"}), 1);
    EXPECT_EQ(toolkit::definition_last_report(),
              "Cannot open menu file: b.def\nError near line 3 in menu description (C source)\n");
}

// A menu file that does not exist is named and ends the start with status 1, as a
// damaged one does; an error at the end of a menu file's text (the file read to its
// end) names the file that was read, not the built-in text.
TEST_F(Lexical, AMissingOrDamagedMenuFileIsNamedAndEndsTheStart) {
    const auto dir = temp_dir();
    const std::string absent = (dir / "absent.def").string();
    UxArgSet("MENUFILE", absent);
    // The built-in text is valid on purpose: status 1 shows that a missing file is not quietly
    // replaced by it. The report has no line number because nothing was read.
    EXPECT_EQ(read_status({"T:", "MenuBar { PullDownMenu \"Builtin\" { PushButton \"B\" } }"}), 1);
    EXPECT_EQ(toolkit::definition_last_report(), "Cannot open menu file: " + absent + "\n");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.front(), "Cannot open menu file: " + absent + "\n");

    struct Case {
        const char* name;
        const char* text;
        std::string report;
    };
    const std::string cut = (dir / "cut.def").string(), wrong = (dir / "wrong.def").string();
    const Case cases[] = {
        {"cut.def", "FILE:\nMenuBar { PullDownMenu \"A\" {\n  PushButton \"B\"\n", "Error near line 4 in " + cut + "\n"},
        {"wrong.def", "FILE:\nMenuBar { PullDownMenu \"A\" {\n  Label Line\n} }\n", "Error near line 3 in " + wrong + "\n"},
    };
    for (const Case& c : cases) {
        toolkit::reset_definition();
        boxes_.clear();
        write_file(dir / c.name, c.text);
        UxArgSet("MENUFILE", (dir / c.name).string());
        EXPECT_EQ(read_status({"T:", "MenuBar { PullDownMenu \"Builtin\" { PushButton \"B\" } }"}), 1) << c.name;
        const std::string& report = toolkit::definition_last_report();
        // Searched for and not compared whole, because the position may follow a message such as a
        // syntax error. The check after it makes sure that the built-in text is not blamed for a
        // fault in the file.
        EXPECT_NE(report.find(c.report), std::string::npos) << c.name << ": " << report;
        EXPECT_EQ(report.find("C source"), std::string::npos) << c.name << ": " << report;
    }
}

TEST_F(Lexical, MenuFileReplacesTheBuiltInText) {
    const auto dir = temp_dir();
    // The lines end in carriage return and newline, so the test also shows that the extra
    // character disturbs neither the label nor the menu.
    write_file(dir / "menu.def", "FILE:\r\nMenuBar { PullDownMenu \"FromFile\" { PushButton \"B\" } }\r\n");
    UxArgSet("MENUFILE", (dir / "menu.def").string());
    Item* bar = read({"T:", "MenuBar { PullDownMenu \"Builtin\" { PushButton \"B\" } }"});
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(child(bar, "FromFile"), nullptr);
    // Nothing of the built-in text may be mixed in: its pull-down is absent, and the label on the
    // root is the one from the file.
    EXPECT_EQ(child(bar, "Builtin"), nullptr);
    EXPECT_EQ(root_->definition_label, "FILE");
}

}  // namespace
