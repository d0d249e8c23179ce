// services/tests/print_module_test.cpp
//
// The low-level print module: paging of WRLINE and CHGPAG, line feeds, overlong lines,
// the page-change character, the heading layouts with date, time and page numbers, the
// screen variants, and the usage-error stops.
#include <gtest/gtest.h>

#include <array>

#include "services/print/print_headings.hpp"
#include "services/print/print_module.hpp"
#include "services/tests/print_test_support.hpp"

namespace {

using print_test::padded;
using print_test::PrintTest;

using PrintModule = PrintTest;

void write(std::string_view text) {
    std::string line(text);
    WRLINE(line);
}

TEST_F(PrintModule, FirstLineAfterStartUpStartsAPage) {
    const std::string path = open_print_unit(30, "first.lis");
    INIPAG(60, 132, 1, true);
    std::string line = padded("HELLO", 10);
    WRLINE(line);
    EXPECT_EQ(line, std::string(10, ' '));  // cleared after the write
    EXPECT_EQ(LINCNT(), 1);
    EXPECT_EQ(read_records(path, 30), (std::vector<std::string>{"\f", " HELLO     "}));
}

TEST_F(PrintModule, ChgpagStartsAPageOnlyWhenTheLinesDoNotFit) {
    struct Case {
        std::int32_t used, n;
        bool new_page;
    };
    for (const Case c : {Case{57, 3, true}, Case{56, 3, false}, Case{10, 0, true}, Case{0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "used " << c.used << " n " << c.n);
        const std::string path = open_print_unit(30, "fit.lis");
        INIPAG(60, 132, 1, true);
        services::print_state().line_counter = c.used;
        CHGPAG(c.n);
        EXPECT_EQ(LINCNT(), c.new_page ? 0 : c.used);
        EXPECT_EQ(read_records(path, 30).size(), c.new_page ? 1u : 0u);
    }
}

TEST_F(PrintModule, DoubleSpacingCountsTwoLinesAndWritesABlankRecord) {
    const std::string path = open_print_unit(30, "feeds.lis");
    INIPAG(60, 132, 2, false);
    write("A");
    write("B");
    EXPECT_EQ(LINCNT(), 4);
    EXPECT_EQ(read_records(path, 30), (std::vector<std::string>{"\f", " A", " ", " B", " "}));
}

TEST_F(PrintModule, OverlongLineIsWarnedAndCutTo131Characters) {
    const std::string path = open_print_unit(30, "long.lis");
    INIPAG(60, 132, 1, false);
    write("X");
    std::string text(140, 'a');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    WRLINE(text);
    EXPECT_EQ(LINCNT(), 1 + 5 + 1);
    const auto records = read_records(path, 30);
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[2], "");
    EXPECT_EQ(records[3], "");
    EXPECT_EQ(records[4], "");
    EXPECT_EQ(records[5], "  ***WARNING*** FROM PRINT MODULE. ");
    EXPECT_EQ(records[6], " NEXT LINE HAS  140 CHARACTERS - TRUNCATED TO 132");
    EXPECT_EQ(records[7], " " + text.substr(0, 131));
}

TEST_F(PrintModule, MainHeadingOf132CharacterPageCarriesDateTimeAndPage) {
    const std::string path = open_print_unit(30, "heading.lis");
    services::print_state().width_class = 1;
    INIPAG(60, 132, 1, false);
    const std::array<std::string_view, 1> main{"REPORT"};
    MAIHDG(main, 1, true);
    write("BODY");
    const auto records = read_records(path, 30);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], "\f");
    // Record columns are one more than heading columns (the leading blank).
    const std::string& head = records[1];
    ASSERT_EQ(head.size(), 132u);
    EXPECT_EQ(head.substr(1, 6), "DATE: ");
    EXPECT_EQ(head.substr(7, 11), "31-DEC-2026");
    EXPECT_EQ(head.substr(19, 6), "TIME: ");
    EXPECT_EQ(head.substr(25, 8), "09:05:07");
    EXPECT_EQ(head.substr(36, 6), "REPORT");
    EXPECT_EQ(head.substr(121, 5), "PAGE:");   // columns 121..125, 126 blank
    EXPECT_EQ(head.substr(126, 5), "     ");   // the number field, 126..131
    EXPECT_EQ(head[131], '1');                 // page number in column 131
    EXPECT_EQ(records[2], " BODY");
}

TEST_F(PrintModule, FormFeedArgumentChoosesThePageChangeCharacter) {
    struct Case {
        std::optional<std::string> value;
        char expected;
    };
    for (const Case& c : {Case{std::nullopt, '\f'}, Case{"fortran", '1'}, Case{"FORTRAN", '1'},
                          Case{"ascii", '\f'}, Case{"teletype", '\f'}}) {
        SCOPED_TRACE(c.value.value_or("(none)"));
        services::set_print_arguments({std::nullopt, c.value});
        PRTSET();
        const std::string path = open_print_unit(30, "ff.lis");
        INIPAG(60, 132, 1, false);
        write("A");
        EXPECT_EQ(read_records(path, 30).front(), std::string(1, c.expected));
    }
}

TEST_F(PrintModule, PageSizeArgumentSetsThePageLength) {
    struct Case {
        std::optional<std::string> value;
        std::int32_t expected;
    };
    for (const Case& c : {Case{std::nullopt, 60}, Case{"40", 40}, Case{"0", 100000}, Case{"-3", 100000}}) {
        SCOPED_TRACE(c.value.value_or("(none)"));
        services::set_print_arguments({c.value, std::nullopt});
        PRTSET();
        EXPECT_EQ(PAGLEN(), c.expected);
    }
}

TEST_F(PrintModule, HeadingsAreRepeatedOnEveryPageWithGrowingNumbers) {
    const std::string path = open_print_unit(30, "pages.lis");
    services::print_state().width_class = 1;
    INIPAG(6, 100, 1, false);
    const std::array<std::string_view, 1> main{"MAIN"};
    const std::array<std::string_view, 2> sub{"SUB ONE", "SUB TWO"};
    const std::array<std::string_view, 1> table{"CAPTIONS"};
    MAIHDG(main, 1, true);
    SUBHDG(sub, 2, true);
    TABHDG(table, 1);
    for (int i = 0; i < 3; ++i) write("ROW");
    const auto records = read_records(path, 30);
    // Page 1: change record, 4 heading lines and 2 rows; page 2: the same with 1 row.
    ASSERT_EQ(records.size(), 13u);
    EXPECT_EQ(records[0], "\f");
    EXPECT_EQ(records[1].substr(89, 5), "PAGE:");   // columns W-11 .. W-7
    EXPECT_EQ(records[1].substr(94, 6), "     1");  // the number in W-6 .. W-1
    EXPECT_EQ(records[2].substr(36, 7), "SUB ONE");
    EXPECT_EQ(records[2].find("SUB PAGE"), std::string::npos);
    EXPECT_EQ(records[3].substr(36, 7), "SUB TWO");
    EXPECT_EQ(records[3].substr(85, 10), "SUB PAGE: ");
    EXPECT_EQ(records[3].substr(95, 5), "    1");
    EXPECT_EQ(records[4].substr(0, 9), " CAPTIONS");
    EXPECT_EQ(records[5].substr(0, 4), " ROW");
    EXPECT_EQ(records[7], "\f");
    EXPECT_EQ(records[8].substr(94, 6), "     2");
    EXPECT_EQ(records[10].substr(95, 5), "    2");
    EXPECT_EQ(records[12].substr(0, 4), " ROW");
}

TEST_F(PrintModule, NewpagUsesTheNarrowLayoutOn79Columns) {
    const std::string path = open_print_unit(30, "narrow.lis");
    services::print_state().width_class = 2;
    INIPAG(24, 79, 1, false);
    const std::array<std::string_view, 2> main{"PROGRAM: TARVIK", ""};
    MAIHDG(main, 2, true);
    const std::array<std::string_view, 1> table{"CAP"};
    TABHDG(table, 1);
    NEWPAG(0, 1);
    const auto records = read_records(path, 30);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0], "\f");
    // Date in columns 1-11, hours and minutes in 13-17, caller text from 19, page 73-78.
    EXPECT_EQ(records[1], " 31-DEC-2026 09:05 PROGRAM: TARVIK" + std::string(34, ' ') + "PAGE:" +
                              std::string(5, ' ') + "1");
    EXPECT_EQ(records[2], "  ");  // blank second line, trimmed to one character
    EXPECT_EQ(records[3], " ");  // the blank record after the main heading
    EXPECT_EQ(records[4], " CAP");
    EXPECT_EQ(LINCNT(), 4);
}

TEST_F(PrintModule, NewpagWritesTheTableHeadingWhenTheLinesFitInMode2) {
    const std::string path = open_print_unit(30, "mode2.lis");
    INIPAG(60, 131, 1, false);
    const std::array<std::string_view, 1> table{"CAP"};
    TABHDG(table, 1);
    services::print_state().line_counter = 10;
    NEWPAG(3, 1);
    NEWPAG(3, 2);
    NEWPAG(3, 0);
    EXPECT_EQ(read_records(path, 30), (std::vector<std::string>{" CAP"}));
    EXPECT_EQ(LINCNT(), 11);
}

TEST_F(PrintModule, MainHeadingLineFitsItsRoomExactly) {
    struct Case {
        std::int32_t width, width_class, length;
        bool fits;
        std::int32_t column;
    };
    for (const Case c : {Case{131, 1, 81, true, 36}, Case{131, 1, 82, false, 0}, Case{79, 2, 48, true, 19},
                         Case{79, 2, 49, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " length " << c.length);
        services::reset_print_module();
        services::print_state().width_class = c.width_class;
        INIPAG(60, c.width, 1, false);
        const std::string text(static_cast<std::size_t>(c.length), 'M');
        const std::array<std::string_view, 1> main{text};
        if (c.fits) {
            MAIHDG(main, 1, false);
            const auto& line = services::print_state().main_lines[0];
            EXPECT_EQ(std::string(line.data() + c.column - 1, text.size()), text);
            EXPECT_EQ(line[static_cast<std::size_t>(c.column - 2)], ' ');
        } else {
            const auto [code, report] = stop_report([&] { MAIHDG(main, 1, false); });
            EXPECT_EQ(code, 1);
            ASSERT_GE(report.size(), 2u);
            EXPECT_EQ(report[0], " ***** ILLEGAL USE OF \"KELPAS\" MODULE *****");
            EXPECT_EQ(report[1], "       SUBROUTINE: MAIHDG     MAIN HEADING LINE TOO LONG " +
                                     std::to_string(c.length));
        }
    }
}

TEST_F(PrintModule, EmptyMainHeadingPrintsNoDateOrPage) {
    const std::string path = open_print_unit(30, "nomain.lis");
    INIPAG(60, 131, 1, false);
    const std::array<std::string_view, 1> main{"MAIN"};
    MAIHDG(main, 1, false);
    MAIHDG({}, 0, false);
    NEWPAG(0, 0);
    write("BODY");
    EXPECT_EQ(read_records(path, 30), (std::vector<std::string>{"\f", " BODY"}));
    EXPECT_EQ(services::print_state().heading_size, 0);
}

TEST_F(PrintModule, FewerMainLinesMakeASmallerPageAcceptable) {
    INIPAG(60, 131, 1, false);
    const std::array<std::string_view, 5> main{"A", "B", "C", "D", "E"};
    MAIHDG(main, 5, false);
    EXPECT_EQ(stop_report([] { INIPAG(5, 131, 1, false); }).first, 1);
    INIUNI(6);
    INIPAG(60, 131, 1, false);
    MAIHDG(main, 2, false);
    EXPECT_EQ(services::print_state().heading_size, 2);
    INIPAG(5, 131, 1, false);
    EXPECT_EQ(PAGLEN(), 5);
}

TEST_F(PrintModule, UsageErrorsStopWithTheirMessages) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string line;
    };
    const std::array<std::string_view, 6> six{"1", "2", "3", "4", "5", "6"};
    const std::vector<Case> cases{
        {"unit 100", [] { INIUNI(100); }, "INIUNI     IMPERMISSIBLE FORTRAN UNIT NO. 100"},
        {"unit 0", [] { INIUNI(0); }, "INIUNI     IMPERMISSIBLE FORTRAN UNIT NO. 0"},
        {"wide line", [] { INIPAG(60, 133, 1, false); }, "INIPAG     TOO MANY CHARACTERS PER LINE 133"},
        {"line feeds", [] { INIPAG(60, 80, 0, false); }, "INIPAG     IMPERMISSIBLE NO. OF LINFEEDS 0"},
        {"page size", [] { INIPAG(0, 80, 1, false); }, "INIPAG     PAGE SIZE LESS THAN HEADING SIZE 0"},
        {"six main", [&] { MAIHDG(six, 6, false); }, "MAIHDG     TOO MANY LINES IN MAIN HEADING 6"},
        {"six sub", [&] { SUBHDG(six, 6, false); }, "SUBHDG     TOO MANY LINES IN SUB HEADING 6"},
        {"no unit", [] { services::print_state().print_unit = 0; CHGPAG(0); },
         "CHGPAG     IMPERMISSIBLE FORTRAN UNIT NO. 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services::reset_print_module();
        services::print_state().width_class = 2;
        const auto [code, report] = stop_report(c.call);
        EXPECT_EQ(code, 1);
        ASSERT_GE(report.size(), 3u);
        EXPECT_EQ(report[0], " ***** ILLEGAL USE OF \"KELPAS\" MODULE *****");
        EXPECT_EQ(report[1], "       SUBROUTINE: " + c.line);
        EXPECT_EQ(report[2], " ***** WINDUP DUMMY ROUTINE CALLED");
    }
}

TEST_F(PrintModule, ScreenLinesArePagedWithTheTableHeading) {
    INIPAG(4, 20, 1, false);
    const std::array<std::string_view, 1> table{"CAPTION"};
    TABHDG(table, 1);
    for (const char* text : {"ONE", "TWO", "THREE", "FOUR"}) {
        std::string line(text);
        WRSCR(line);
    }
    std::string overlong(25, 'x');
    WRSCR(overlong);
    EXPECT_EQ(screen_, (std::vector<std::string>{"CAPTION", "ONE", "TWO", "THREE", "CAPTION", "FOUR",
                                                 "CAPTION", "** Print WARNING: Next line truncated",
                                                 "CAPTION", std::string(20, 'x')}));
}

TEST_F(PrintModule, ScreenLinesGoToStandardOutputWithoutTheToolkit) {
    services::unbind_print_bridge();
    INIPAG(24, 79, 1, false);
    testing::internal::CaptureStdout();
    std::string line = padded("ON THE SCREEN", 30);
    WRSCR(line);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ON THE SCREEN\n");
}

}  // namespace
