// services/tests/print_output_test.cpp
//
// Print-table output: a small multi-page table printed to a print file and to the
// semicolon-separated file and compared with expected files; number fields and their
// overflow, text fields, free lines, record lines wider than the destination, the
// screen destination with its pager, the continuation option and the status texts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "platform/edits/fortran_edits.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_headings.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_table_state.hpp"
#include "services/print/print_tables.hpp"
#include "services/tests/message_capture.hpp"
#include "services/tests/print_test_support.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using print_test::PrintTest;

constexpr std::int32_t kFileUnit = 21;
constexpr std::int32_t kCsvUnit = 22;

class PrintOutput : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        std::int32_t status = -1;
        std::int32_t index = 0;
        PRIDNT("TARVIK", "TARVIK", "Fatigue assessment of welded structures", "8.4-02", "", "",
               "31-OCT-2026", 0, {}, status);
        ASSERT_EQ(status, 0);
        PRDDST("FILE", kFileUnit, 0, index, status);
        PRDDST("SCREEN", 6, 1, index, status);
        PRDDST("CSVFILE", kCsvUnit, 2, index, status);
        ASSERT_EQ(status, 0);
        const std::string prefix = dir_.string() + "/";
        PTCSVN("FILE", prefix, "REPORT", status);
        ASSERT_EQ(status, 0);
        PTCSVN("CSVFILE", prefix, "REPORT", status);
        ASSERT_EQ(status, 0);
    }

    // Runs the step with the messages it says captured (screen unit 6, as the program
    // sets it); their lines.
    static std::vector<std::string> messages_of(const std::function<void()>& step) {
        std::vector<services_test::Shown> shown;
        std::vector<std::string> pending;
        services::reset_message_module();
        services_test::bind_message_capture(shown, pending);
        TALVUN(6, 5, 2);
        MSGDSU(2);
        step();
        std::vector<std::string> lines = services_test::captured_lines(shown, pending);
        services::unbind_message_bridge();
        services::reset_message_module();
        return lines;
    }

    static void select(std::string_view name) {
        std::int32_t index = 0;
        std::int32_t status = -1;
        PRSDST(name, index, status);
        ASSERT_EQ(status, 0);
        PTRSET();
    }

    static std::int32_t open(std::string_view name) {
        std::int32_t table = 0;
        std::int32_t status = -1;
        PTOPEN(name, table, status);
        EXPECT_EQ(status, 0);
        return table;
    }

    // The records of a print file from its first page on (the header page before it
    // belongs to the banner and holds the run's identity).
    static std::vector<std::string> pages_of(const std::string& path) {
        std::vector<std::string> records = read_records(path);
        const auto first = std::find(records.begin(), records.end(), "\f");
        EXPECT_NE(first, records.begin()) << "no header page before the first page";
        return std::vector<std::string>(first, records.end());
    }

    static std::vector<std::string> expected(const std::string& name) {
        return read_records(std::string(TARVIK_SOURCE_DIR) + "/services/tests/data/print/" + name);
    }

    std::string path_of(const std::string& name) const { return (dir_ / name).string(); }
};

// The hot-spot stress table of the tests: a title, five fields on one record line.
std::int32_t define_stress_table() {
    std::int32_t table = 0;
    bool existed = true;
    std::int32_t status = -1;
    PTDEFB("STRESSES", 4, table, existed, status);
    EXPECT_EQ(status, 0);
    PTTITL(table, "Hot-spot stress ranges", status);
    PTTITL(table, "Load case 1: wave heading 90 degrees", status);
    PTCOLB(table, status);
    PTCOLD(table, 1, 1, "Element", "Element number", "I", status);
    PTCOLX(table, 1, 1, 6, 0, status);
    PTCOLD(table, 1, 2, "Node", "Node number of the hot spot", "I", status);
    PTCOLX(table, 1, 2, 5, 0, status);
    PTCOLD(table, 1, 3, "Name", "Name of the detail", "A", status);
    PTCOLX(table, 1, 3, 8, 0, status);
    PTCOLD(table, 1, 4, "Stress range", "Hot-spot stress range in MPa", "F", status);
    PTCOLX(table, 1, 4, 10, 2, status);
    PTCOLD(table, 1, 5, "Damage", "Accumulated fatigue damage", "E", status);
    PTCOLX(table, 1, 5, 11, 3, status);
    PTCOLE(table, status);
    EXPECT_EQ(status, 0);
    PTDEFE(table, status);
    EXPECT_EQ(status, 0);
    return table;
}

void print_stress_rows(std::int32_t table, int rows) {
    std::int32_t status = -1;
    for (int i = 1; i <= rows; ++i) {
        PTPIVA(table, 1, 1, 100 + i, status);
        PTPIVA(table, 1, 2, 1000 * i + 7, status);
        PTPCVA(table, 1, 3, i % 2 == 0 ? "BRACKET" : "STIFFENER-END", status);
        PTPRVA(table, 1, 4, 12.5f * static_cast<float>(i * i), status);
        PTPRVA(table, 1, 5, 1.25e-3f * static_cast<float>(i), status);
        PTROWB(table, status);
        ASSERT_EQ(status, 0);
        ASSERT_FALSE(PTPEND());
    }
}

TEST_F(PrintOutput, MultiPageTableToThePrintFileAndTheSemicolonFile) {
    services::print_state().page_length = 20;
    std::int32_t status = -1;
    std::int32_t index = 0;
    PRSDST("FILE", index, status);
    PTTXTL(index, 20, 0, status);
    PRSDST("CSVFILE", index, status);
    PTTXTL(index, 20, 0, status);
    const std::int32_t table = define_stress_table();

    select("FILE");
    ASSERT_EQ(open("STRESSES"), table);
    print_stress_rows(table, 12);
    PTNOMC(table, status);
    EXPECT_EQ(status, 0);

    select("CSVFILE");
    ASSERT_EQ(open("STRESSES"), table);
    print_stress_rows(table, 12);

    PTPAGE(1, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pages_of(path_of("REPORT.LIS")), expected("stress_table.LIS"));
    // The header page carries the identity texts given to PRIDNT.
    const auto records = read_records(path_of("REPORT.LIS"));
    const auto header_end = std::find(records.begin(), records.end(), "\f");
    const bool identified = std::any_of(records.begin(), header_end, [](const std::string& line) {
        return line.find("8.4-02") != std::string::npos;
    });
    EXPECT_TRUE(identified);
    EXPECT_EQ(pages_of(path_of("REPORT.csv")), expected("stress_table.csv"));
}

// A one-line table of the given fields (caption, type, width, decimals), defined afresh.
struct FieldSpec {
    std::string caption;
    std::string type;
    std::int32_t width = 0;
    std::int32_t decimals = 0;
    std::string text = "";
};

std::int32_t define_line_table(std::string_view name, const std::vector<std::vector<FieldSpec>>& lines,
                               const std::vector<std::string>& titles = {}) {
    std::int32_t table = 0;
    bool existed = true;
    std::int32_t status = -1;
    PTDEFB(name, 4, table, existed, status);
    EXPECT_EQ(status, 0);
    for (const std::string& title : titles) PTTITL(table, title, status);
    PTCOLB(table, status);
    PTCOLW(table, static_cast<std::int32_t>(lines.size()), status);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t f = 0; f < lines[l].size(); ++f) {
            const FieldSpec& spec = lines[l][f];
            const auto line = static_cast<std::int32_t>(l + 1);
            const auto field = static_cast<std::int32_t>(f + 1);
            PTCOLD(table, line, field, spec.caption, spec.text, spec.type, status);
            EXPECT_EQ(status, 0);
            if (spec.width > 0) PTCOLX(table, line, field, spec.width, spec.decimals, status);
            EXPECT_EQ(status, 0);
        }
    }
    PTCOLE(table, status);
    EXPECT_EQ(status, 0);
    PTDEFE(table, status);
    EXPECT_EQ(status, 0);
    return table;
}

// The printed text of the current row's first printed line.
std::string row_text(std::size_t line = 0) {
    return std::string(services::trim_trailing(services::print_detail::table_state().open.rows.at(line)));
}

TEST_F(PrintOutput, IntegerFieldsOverflowIntoStars) {
    const std::int32_t table = define_line_table("INTS", {{{"", "I", 5}, {"", "I", 11}}});
    select("FILE");
    open("INTS");
    struct Case {
        std::int32_t value;
        std::string shown;
    };
    for (const Case& c : {Case{12345, "12345"}, Case{-1234, "-1234"}, Case{-12345, "*****"}, Case{0, "    0"},
                          Case{99999, "99999"}, Case{100000, "*****"}}) {
        SCOPED_TRACE(c.value);
        std::int32_t status = -1;
        PTPIVA(table, 1, 1, c.value, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(row_text().substr(0, 5), c.shown);
    }
    std::int32_t status = -1;
    PTPIVA(table, 1, 2, std::numeric_limits<std::int32_t>::min(), status);
    EXPECT_EQ(row_text().substr(6), "-2147483648");
}

TEST_F(PrintOutput, RealFieldsOverflowAtTheirBounds) {
    const std::int32_t table =
        define_line_table("REALS", {{{"", "F", 6, 2}, {"", "E", 10, 3}, {"", "F", 8, 0}, {"", "E", 7, 0}}});
    select("FILE");
    open("REALS");
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::int32_t field;
        float value;
        std::string shown;
    };
    for (const Case& c : {Case{1, 999.99f, "999.99"}, Case{1, 1000.0f, "******"}, Case{1, -99.99f, "-99.99"},
                          Case{1, -100.0f, "******"}, Case{1, 0.004f, "  0.00"}, Case{1, nan, "******"},
                          Case{1, inf, "******"}, Case{1, -inf, "******"}, Case{2, 1.0f, " 1.000E+00"},
                          Case{2, -2.5e-7f, "-2.500E-07"}, Case{2, nan, "**********"},
                          Case{3, 3.14159f, "   3.142"},  // decimals 0 means 3
                          Case{4, 1.0f, "*******"}}) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " value " << c.value);
        std::int32_t status = -1;
        PTPRVA(table, 1, c.field, c.value, status);
        EXPECT_EQ(status, 0);
        const auto& place = services::print_detail::table_state().open.fields[0][static_cast<std::size_t>(c.field - 1)];
        EXPECT_EQ(row_text().substr(static_cast<std::size_t>(place.start - 1), c.shown.size()), c.shown);
    }
}

// The text of field (line, field) of the open table's current row.
std::string field_text(std::int32_t line, std::int32_t field) {
    const auto& open = services::print_detail::table_state().open;
    const auto& place = open.fields.at(static_cast<std::size_t>(line - 1)).at(static_cast<std::size_t>(field - 1));
    return open.rows.at(static_cast<std::size_t>(place.printed_line))
        .substr(static_cast<std::size_t>(place.start - 1), static_cast<std::size_t>(place.value_width));
}

// Every F field width and count of decimals, with the values at and around its bounds:
// PTPRVA prints what the F edit prints for the same single-precision value, so a bound
// that fits is printed and a value that rounds past it is starred.
TEST_F(PrintOutput, FixedFieldsPrintAsTheFEditAtTheirBounds) {
    select("FILE");
    // One record line per width (decimals 0 means 3), at most eight widths per table and
    // within the module's pool of fields: the narrow widths, two wider ones and the widest.
    const std::vector<std::vector<std::int32_t>> groups{{3, 4, 5, 6, 7, 8, 9, 10}, {11, 12, 20}};
    int group_number = 0;
    for (const auto& widths : groups) {
        std::vector<std::vector<FieldSpec>> lines;
        for (const std::int32_t w : widths) {
            std::vector<FieldSpec> fields;
            for (std::int32_t d = 0; d <= w - 2; ++d) fields.push_back({"", "F", w, d});
            lines.push_back(fields);
        }
        const std::string name = "FBOUNDS" + std::to_string(++group_number);
        const std::int32_t table = define_line_table(name, lines);
        open(name);
        for (std::size_t l = 0; l < widths.size(); ++l) {
            const std::int32_t w = widths[l];
            for (std::int32_t field = 1; field <= w - 1; ++field) {
                const std::int32_t d = field == 1 ? 3 : field - 1;
                const double unit = std::pow(10.0, -d);
                const double upper = (std::pow(10.0, w - 1) - 1.0) * unit;
                const double lower = (1.0 - std::pow(10.0, w - 2)) * unit;
                const float values[] = {static_cast<float>(upper), static_cast<float>(lower),
                                        std::nextafter(static_cast<float>(upper), 1e30f),
                                        std::nextafter(static_cast<float>(lower), -1e30f),
                                        static_cast<float>(upper + 0.4 * unit), static_cast<float>(upper + 0.6 * unit),
                                        static_cast<float>(lower - 0.4 * unit), static_cast<float>(lower - 0.6 * unit),
                                        static_cast<float>(upper + unit), static_cast<float>(lower - unit),
                                        static_cast<float>(0.5 * unit), static_cast<float>(-0.4 * unit), 0.0f};
                for (const float v : values) {
                    SCOPED_TRACE(testing::Message() << "F" << w << "." << d << " value " << std::setprecision(9) << v);
                    std::int32_t status = -1;
                    PTPRVA(table, static_cast<std::int32_t>(l + 1), field, v, status);
                    EXPECT_EQ(status, 0);
                    EXPECT_EQ(field_text(static_cast<std::int32_t>(l + 1), field),
                              platform::edit_f(static_cast<double>(v), w, d));
                }
                // Where single precision holds the bounds (up to 7 digits), they print and
                // one unit beyond them does not.
                if (w <= 8 && d <= w - 2) {
                    SCOPED_TRACE(testing::Message() << "F" << w << "." << d);
                    std::int32_t status = -1;
                    const std::int32_t line = static_cast<std::int32_t>(l + 1);
                    PTPRVA(table, line, field, static_cast<float>(upper), status);
                    EXPECT_EQ(field_text(line, field).find('*'), std::string::npos);
                    PTPRVA(table, line, field, static_cast<float>(lower), status);
                    EXPECT_EQ(field_text(line, field).find('*'), std::string::npos);
                    PTPRVA(table, line, field, static_cast<float>(upper + unit), status);
                    EXPECT_EQ(field_text(line, field), std::string(static_cast<std::size_t>(w), '*'));
                    PTPRVA(table, line, field, static_cast<float>(lower - unit), status);
                    EXPECT_EQ(field_text(line, field), std::string(static_cast<std::size_t>(w), '*'));
                }
            }
        }
    }
    // The bounds seen starred before, by name.
    const std::int32_t table =
        define_line_table("FNAMED", {{{"", "F", 4, 1}, {"", "F", 5, 1}, {"", "F", 7, 2}, {"", "F", 6, 3}}});
    open("FNAMED");
    const struct {
        std::int32_t field;
        float value;
        std::string shown;
    } cases[] = {{1, 99.9f, "99.9"},       {2, -99.9f, "-99.9"},   {3, 9999.99f, "9999.99"},
                 {4, 99.999f, "99.999"},   {1, 99.94f, "99.9"},    {1, 99.96f, "****"},
                 {2, -99.96f, "*****"},    {3, 10000.0f, "*******"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " value " << c.value);
        std::int32_t status = -1;
        PTPRVA(table, 1, c.field, c.value, status);
        EXPECT_EQ(field_text(1, c.field), c.shown);
    }
}

TEST_F(PrintOutput, PutRoutinesCheckTheTableLineFieldAndType) {
    const std::int32_t table = define_line_table("TYPES", {{{"", "I", 4}, {"", "F", 8, 2}, {"", "A", 4}, {"", "DF"}}});
    std::int32_t status = -1;
    PTPIVA(table, 1, 1, 5, status);
    EXPECT_EQ(status, 101);  // not opened yet
    select("FILE");
    open("TYPES");
    std::int32_t extent = 7;
    struct Case {
        const char* what;
        std::function<void(std::int32_t&)> call;
        std::int32_t expected;
    };
    const std::vector<Case> cases{
        {"other table", [&](std::int32_t& s) { PTPIVA(table + 1, 1, 1, 5, s); }, 101},
        {"line 2", [&](std::int32_t& s) { PTPIVA(table, 2, 1, 5, s); }, 39},
        {"field 5", [&](std::int32_t& s) { PTPIVA(table, 1, 5, 5, s); }, 45},
        {"integer into F", [&](std::int32_t& s) { PTPIVA(table, 1, 2, 5, s); }, 107},
        {"real into I", [&](std::int32_t& s) { PTPRVA(table, 1, 1, 5.0f, s); }, 113},
        {"real into DF", [&](std::int32_t& s) { PTPRVA(table, 1, 4, 5.0f, s); }, 113},
        {"text into I", [&](std::int32_t& s) { PTPCVA(table, 1, 1, "AB", s); }, 114},
        {"empty text into I", [&](std::int32_t& s) { PTPCVA(table, 1, 1, "   ", s); }, 0},
        {"empty text, line 9", [&](std::int32_t& s) { PTPCVA(table, 9, 1, "", s); }, 0},
        {"putr field 9", [&](std::int32_t& s) { PTPUTR(table, 1, 9, "X", extent, s); }, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status = -1;
        c.call(status);
        EXPECT_EQ(status, c.expected);
    }
    EXPECT_EQ(row_text(), "");
}

TEST_F(PrintOutput, TextsAreCutToTheirFieldOrTheLine) {
    const std::int32_t table = define_line_table("TEXTS", {{{"", "A", 4}, {"", "I", 3}, {"", "A", 6}}});
    select("FILE");
    open("TEXTS");
    std::int32_t status = -1;
    PTPIVA(table, 1, 2, 7, status);
    PTPCVA(table, 1, 1, "LONGER TEXT", status);
    EXPECT_EQ(row_text(), "LONG   7");
    PTPCVA(table, 1, 1, "AB  ", status);
    EXPECT_EQ(row_text(), "AB     7");  // the field is blanked first
    std::int32_t extent = 9;
    PTPUTR(table, 1, 3, "ABCDEFGHIJ", extent, status);
    EXPECT_EQ(extent, 1);
    EXPECT_EQ(row_text(), "AB     7 ABCDEF");
    extent = 2;
    PTPUTR(table, 1, 1, "SPANNING THE LINE", extent, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(row_text(), "SPANNING THE LINE");
    PTROWB(table, status);
    EXPECT_EQ(row_text(), "");  // the row is cleared after printing
}

TEST_F(PrintOutput, FreeLinesAndWideRecordsOnANarrowFile) {
    std::int32_t status = -1;
    std::int32_t index = 0;
    PRSDST("FILE", index, status);
    PTTXTL(index, 0, 79, status);
    const std::int32_t table = define_line_table(
        "WIDE", {{{"First", "I", 20}, {"Second", "I", 20}, {"Third", "I", 20}, {"Fourth", "I", 20}},
                 {{"Last", "I", 4}}});
    select("FILE");
    open("WIDE");
    PTROWT(table, 3, 1, status);  // first output: a new page with the table heading
    EXPECT_EQ(status, 0);
    PTLINE(table, "", status);
    EXPECT_EQ(status, 0);
    const std::string free_line(100, 'f');
    PTLINE(table, free_line, status);
    for (std::int32_t field = 1; field <= 4; ++field) PTPIVA(table, 1, field, field, status);
    PTPIVA(table, 2, 1, 5, status);
    PTROWB(table, status);
    EXPECT_EQ(status, 0);
    PTPAGE(0, index, status);
    EXPECT_EQ(status, 0);
    // The fourth field of line 1 continues on a second printed line, moved to column 1,
    // and so does line 2, whose only field ends beyond the width.
    const std::vector<std::string> lines = pages_of(path_of("REPORT.LIS"));
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> body(lines.begin() + 4, lines.end());
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    EXPECT_EQ(body, (std::vector<std::string>{
                        " " + blanks(15) + "First" + blanks(15) + "Second" + blanks(16) + "Third",
                        " " + blanks(14) + "Fourth", " Last", " " + std::string(62, '-'), "  ",
                        " " + free_line.substr(0, 79),
                        " " + blanks(19) + "1" + blanks(20) + "2" + blanks(20) + "3", " " + blanks(19) + "4",
                        " " + blanks(3) + "5"}));
}

TEST_F(PrintOutput, NarrowFileDestinationCutsTheIdentificationLine) {
    std::int32_t status = -1;
    std::int32_t index = 0;
    PRSDST("FILE", index, status);
    PTTXTL(index, 0, 90, status);
    define_line_table("SMALL", {{{"N", "I", 3}}});
    select("FILE");
    open("SMALL");
    const auto& first = services::print_state().main_lines[0];
    // Normal layout of width 90: the caller's text in columns 36 to 75.
    EXPECT_EQ(std::string(first.data() + 35, 40), "PROGRAM: TARVIK   TARVIK    8.4-02  31-O");
    EXPECT_EQ(std::string(first.data() + 78, 6), "PAGE: ");  // columns W-11 to W-6
}

// A file destination narrower than the heading layout opens its tables with empty
// main and sub heading blocks (no room for them), prints the rows, and never stops.
TEST_F(PrintOutput, NarrowFileDestinationsOpenWithEmptyHeadings) {
    std::int32_t status = -1;
    std::int32_t index = 0;
    PRSDST("FILE", index, status);
    const std::int32_t table =
        define_line_table("NARROW", {{{"Elem", "I", 6}, {"Range", "F", 10, 2}}}, {"Stress ranges"});
    const struct {
        std::int32_t width;
        std::int32_t main_lines, sub_lines;  // heading lines kept
    } cases[] = {{20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}, {51, 2, 0}, {53, 2, 0}, {55, 2, 1}, {79, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PTTXTL(index, 0, c.width, status);
        select("FILE");
        std::int32_t opened = 0;
        const auto [code, report] = stop_report([&] { PTOPEN("NARROW", opened, status); });
        EXPECT_EQ(code, -1) << (report.empty() ? std::string() : report.back());
        EXPECT_EQ(status, 0);
        EXPECT_EQ(services::print_state().main_count, c.main_lines);
        EXPECT_EQ(services::print_state().sub_count, c.sub_lines);
        PTPIVA(table, 1, 1, c.width, status);
        PTPRVA(table, 1, 2, 12.5f, status);
        PTROWB(table, status);
        EXPECT_EQ(status, 0);
    }
    PTPAGE(0, index, status);
    EXPECT_EQ(status, 0);
    // Every row reached the print file.
    const std::vector<std::string> lines = pages_of(path_of("REPORT.LIS"));
    for (const auto& c : cases) {
        std::string row(1, ' ');
        row += platform::edit_i(c.width, 6);
        row += "      12.50";
        EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << c.width;
    }
}

TEST_F(PrintOutput, FieldWiderThanTheDestinationIsRefused) {
    std::int32_t status = -1;
    std::int32_t index = 0;
    PRSDST("FILE", index, status);
    PTTXTL(index, 0, 20, status);
    define_line_table("TOOWIDE", {{{"", "A", 21}}});
    select("FILE");
    std::int32_t table = 0;
    PTOPEN("TOOWIDE", table, status);
    EXPECT_EQ(status, 90);
}

TEST_F(PrintOutput, OpenStatuses) {
    std::int32_t table = 0;
    std::int32_t status = -1;
    PTOPEN("", table, status);
    EXPECT_EQ(status, 4);
    PTOPEN("NOSUCH", table, status);
    EXPECT_EQ(status, 88);
    define_line_table("T", {{{"", "I"}}});
    PTOPEN("T", table, status);
    EXPECT_EQ(status, 116);  // no destination selected
    bool existed = true;
    std::int32_t other = 0;
    PTDEFB("OTHER", 4, other, existed, status);
    select("FILE");
    PTOPEN("T", table, status);
    EXPECT_EQ(status, 7);  // a table is under definition
}

TEST_F(PrintOutput, PrintFileThatCannotBeOpenedAnswers120) {
    std::int32_t status = -1;
    PTCSVN("FILE", (dir_ / "no" / "such" / "folder").string() + "/", "REPORT", status);
    ASSERT_EQ(status, 0);
    define_line_table("T", {{{"", "I"}}});
    select("FILE");
    // The message that names the file and why.
    const std::int32_t failures = services::print_file_failures();
    std::int32_t table = 0;
    const std::vector<std::string> lines = messages_of([&] { PTOPEN("T", table, status); });
    EXPECT_EQ(status, 120);
    EXPECT_EQ(services::print_file_failures(), failures + 1);
    const std::string folder = (dir_ / "no" / "such" / "folder").string();
    auto said = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("The print file " + folder + "/REPORT.LIS cannot be created:"));
    EXPECT_TRUE(said("the folder " + folder + " does not exist."));
    PTLINE(table, "LOST", status);
    EXPECT_EQ(status, 101);
}

// A page must hold a table's headings and one of its rows: the stress table's file
// page needs 10 lines (2 identification lines and a blank, 2 titles and a blank, the
// caption and its rule, one row, and the page change's own line), the screen 4 (the
// caption and its rule, one row, one more); a page shorter than that refuses the table
// (status 127) before anything is written, naming the least length, and counts as a
// refused print; the least length prints every page within its length, each with a
// row. The program goes on in every case.
TEST_F(PrintOutput, APageTooShortForTheHeadingsRefusesTheTableAndNamesTheLeast) {
    struct Case {
        std::string_view destination;
        std::int32_t lines;
        bool printed;
        std::string_view least;
    };
    const Case cases[] = {
        {"FILE", 5, false, "SET PRINT with a page height of at least 10 lines prints it."},
        {"FILE", 9, false, "SET PRINT with a page height of at least 10 lines prints it."},
        {"FILE", 10, true, ""},
        {"SCREEN", 3, false, "SET PRINT with a screen height of at least 4 lines prints it."},
        {"SCREEN", 4, true, ""},
    };
    const std::int32_t table = define_stress_table();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.destination) + " " + std::to_string(c.lines));
        std::int32_t status = -1, index = 0;
        PTPAGE(1, 0, status);
        std::filesystem::remove(path_of("REPORT.LIS"));
        PRSDST(c.destination, index, status);
        PTTXTL(index, c.lines, 0, status);
        select(c.destination);
        screen_.clear();
        const std::int32_t refused = services::print_file_failures();
        std::int32_t opened = 0;
        const std::vector<std::string> said = messages_of([&] { PTOPEN("STRESSES", opened, status); });
        if (!c.printed) {
            EXPECT_EQ(status, 127);
            EXPECT_EQ(services::print_file_failures(), refused + 1);
            ASSERT_EQ(said.size(), 2u);
            EXPECT_EQ(services::trim_white(said[0]), "** A page of " + std::to_string(c.lines) +
                                                         " lines cannot hold the headings of this print and a row of it:");
            EXPECT_EQ(services::trim_white(said[1]), c.least);
            PTLINE(table, "LOST", status);
            EXPECT_EQ(status, 101);
            EXPECT_FALSE(std::filesystem::exists(path_of("REPORT.LIS")));
            EXPECT_TRUE(screen_.empty());
            continue;
        }
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(said.empty());
        print_stress_rows(table, 6);
        PTPAGE(1, 0, status);
        if (c.destination == "SCREEN") {
            EXPECT_EQ(std::count_if(screen_.begin(), screen_.end(),
                                    [](const std::string& l) { return l.find("BRACKET") != std::string::npos; }),
                      3);
            continue;
        }
        // Every page within its length, and a row on each.
        const std::vector<std::string> records = pages_of(path_of("REPORT.LIS"));
        std::vector<std::vector<std::string>> pages;
        for (const std::string& r : records) {
            if (r == "\f") pages.emplace_back();
            pages.back().push_back(r);
        }
        EXPECT_EQ(pages.size(), 6u);
        for (const auto& page : pages) {
            EXPECT_LE(static_cast<std::int32_t>(page.size()), c.lines);
            EXPECT_TRUE(std::any_of(page.begin(), page.end(),
                                    [](const std::string& l) { return l.find("E-0") != std::string::npos; }));
        }
    }
}

// A print file chosen again in the session (FILE: REPORT, OTHER, REPORT, OTHER,
// REPORT) is appended to: its prints follow each other after its one header page,
// its pages numbered on, and no copy is made of it; a file the session finds from
// before is kept as ".bak" once, as it always was.
TEST_F(PrintOutput, APrintFileChosenAgainInTheSessionIsAppendedTo) {
    {
        std::ofstream before(path_of("OTHER.LIS"));
        before << "an earlier session's print\n";
    }
    std::int32_t status = -1, index = 0;
    PRSDST("FILE", index, status);
    PTTXTL(index, 20, 0, status);
    const std::int32_t table = define_stress_table();
    const std::string prefix = dir_.string() + "/";
    const char* files[] = {"REPORT", "OTHER", "REPORT", "OTHER", "REPORT"};
    int round = 0;
    for (const char* file : files) {
        PTCSVN("FILE", prefix, file, status);
        ASSERT_EQ(status, 0);
        select("FILE");
        ASSERT_EQ(open("STRESSES"), table);
        PTLINE(table, "Print " + std::to_string(++round), status);
        print_stress_rows(table, 4);
    }
    PTPAGE(1, 0, status);
    ASSERT_EQ(status, 0);
    auto check = [&](const std::string& name, const std::vector<std::string>& prints, int pages) {
        SCOPED_TRACE(name);
        const std::vector<std::string> records = read_records(path_of(name));
        EXPECT_EQ(std::count_if(records.begin(), records.end(),
                                [](const std::string& l) { return l.find("8.4-02") != std::string::npos &&
                                                                  l.find("PAGE:") == std::string::npos; }),
                  1);  // one header page
        std::vector<std::string> found;
        std::vector<int> numbers;
        for (const std::string& l : records) {
            if (l.rfind(" Print ", 0) == 0) found.push_back(l.substr(1));
            if (const auto at = l.find("PAGE:"); at != std::string::npos && l.find("SUB PAGE:") == std::string::npos)
                numbers.push_back(std::stoi(l.substr(at + 5)));
        }
        EXPECT_EQ(found, prints);
        std::vector<int> expected_numbers(static_cast<std::size_t>(pages));
        for (int i = 0; i < pages; ++i) expected_numbers[static_cast<std::size_t>(i)] = i + 1;
        EXPECT_EQ(numbers, expected_numbers);
    };
    check("REPORT.LIS", {"Print 1", "Print 3", "Print 5"}, 3);
    check("OTHER.LIS", {"Print 2", "Print 4"}, 2);
    EXPECT_FALSE(std::filesystem::exists(path_of("REPORT.LIS.bak")));
    EXPECT_EQ(read_records(path_of("OTHER.LIS.bak")), std::vector<std::string>{"an earlier session's print"});
}

// A table refused for a page too short changes nothing of the print state: a print
// file chosen again after it (FILE: REPORT, then a CSVFILE print, then FILE refused
// at 5 lines, then OTHER and REPORT again) numbers its pages on from its own last one,
// and the continuation of the refused table is left for the next.
TEST_F(PrintOutput, ATableRefusedForItsPageChangesNoPageNumber) {
    std::int32_t status = -1, file = 0, csv = 0;
    PRSDST("FILE", file, status);
    PTTXTL(file, 20, 0, status);
    PRSDST("CSVFILE", csv, status);
    PTTXTL(csv, 20, 0, status);
    const std::int32_t table = define_stress_table();
    const std::string prefix = dir_.string() + "/";
    auto print = [&](const char* destination, const std::string& text, int rows) {
        select(destination);
        ASSERT_EQ(open("STRESSES"), table);
        PTLINE(table, text, status);
        print_stress_rows(table, rows);
    };
    // REPORT reaches a later page than the CSV file, so that a page number taken from
    // the wrong destination shows.
    print("FILE", "Print 1", 30);
    print("CSVFILE", "Print 2", 4);
    PTTXTL(file, 5, 0, status);
    select("FILE");
    std::int32_t opened = 0;
    (void)messages_of([&] { PTOPEN("STRESSES", opened, status); });
    ASSERT_EQ(status, 127);
    PTTXTL(file, 20, 0, status);
    PTCSVN("FILE", prefix, "OTHER", status);
    ASSERT_EQ(status, 0);
    print("FILE", "Print 3", 4);
    PTCSVN("FILE", prefix, "REPORT", status);
    ASSERT_EQ(status, 0);
    print("FILE", "Print 4", 4);
    PTPAGE(1, 0, status);
    ASSERT_EQ(status, 0);
    auto numbers = [&](const std::string& name) {
        std::vector<int> found;
        for (const std::string& l : read_records(path_of(name)))
            if (const auto at = l.find("PAGE:"); at != std::string::npos && l.find("SUB PAGE:") == std::string::npos)
                found.push_back(std::stoi(l.substr(at + 5)));
        return found;
    };
    const std::vector<int> report = numbers("REPORT.LIS");
    ASSERT_GE(report.size(), 4u);
    for (std::size_t i = 0; i < report.size(); ++i) EXPECT_EQ(report[i], static_cast<int>(i) + 1) << "page " << i;
    EXPECT_EQ(numbers("OTHER.LIS"), (std::vector<int>{1}));
}

TEST_F(PrintOutput, LongTitlesAreCutToTheSubHeading) {
    std::int32_t table = 0;
    bool existed = true;
    std::int32_t status = -1;
    PTDEFB("TITLED", 4, table, existed, status);
    const std::string title(200, 'T');
    PTTITL(table, title, status);
    PTCOLB(table, status);
    PTCOLD(table, 1, 1, "N", "", "I", status);
    PTCOLE(table, status);
    PTDEFE(table, status);
    select("FILE");
    open("TITLED");
    const auto& sub = services::print_state().sub_lines[0];
    EXPECT_EQ(std::string(sub.data() + 35, 77), std::string(77, 'T'));  // columns 36 to W-19
    EXPECT_EQ(sub[35 + 77], ' ');
}

TEST_F(PrintOutput, ContinuationOptionKeepsTablesOnOnePage) {
    const std::int32_t first = define_line_table("FIRST", {{{"A", "I", 3}}});
    const std::int32_t second = define_line_table("SECOND", {{{"B", "I", 3}}});
    select("FILE");
    std::int32_t status = -1;
    PTSUNT(2);  // new page now, continue later
    open("FIRST");
    PTPIVA(first, 1, 1, 1, status);
    PTROWB(first, status);
    open("SECOND");
    std::int32_t mode = 2;
    PTROWE(second, mode, status);  // room for the heading, printed there
    PTPIVA(second, 1, 1, 2, status);
    PTROWB(second, status);
    PTSUNT(0);
    open("FIRST");
    PTLINE(first, "NEW PAGE", status);
    PTPAGE(1, 0, status);
    const std::vector<std::string> lines = pages_of(path_of("REPORT.LIS"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
    ASSERT_EQ(lines.size(), 15u);
    const std::vector<std::string> body(lines.begin() + 4, lines.end());
    EXPECT_EQ(body, (std::vector<std::string>{"   A", " ---", "   1", "   B", " ---", "   2", "\f", lines[11],
                                              "  ", " ", " NEW PAGE"}));
    EXPECT_EQ(lines[11].substr(0, 7), " DATE: ");
    EXPECT_EQ(lines[11].back(), '2');  // page 2
}

TEST_F(PrintOutput, RowEndModesControlThePage) {
    const std::int32_t table = define_line_table("ROWE", {{{"A", "I", 3}}});
    select("FILE");
    open("ROWE");
    std::int32_t status = -1;
    PTPIVA(table, 1, 1, 1, status);
    PTROWB(table, status);  // page 1 with the heading
    std::int32_t mode = 0;
    PTROWE(table, mode, status);  // room only
    mode = 2;
    PTROWE(table, mode, status);  // the heading again, on the same page
    mode = 7;
    PTROWE(table, mode, status);  // acts as 1: a new page with the heading
    EXPECT_EQ(mode, 1);
    PTCNT(table, false, status);
    mode = 2;
    PTROWE(table, mode, status);  // without the switch only mode 1 acts
    mode = 1;
    PTROWE(table, mode, status);  // a new page without the heading
    PTPAGE(1, 0, status);
    std::vector<std::string> lines = pages_of(path_of("REPORT.LIS"));
    std::vector<std::string> shape;
    for (const std::string& line : lines)
        if (line == "\f" || line == "   A" || line == " ---" || line == "   1") shape.push_back(line);
    EXPECT_EQ(shape, (std::vector<std::string>{"\f", "   A", " ---", "   1", "   A", " ---", "\f", "   A",
                                               " ---", "\f"}));
}

TEST_F(PrintOutput, NomenclatureWrapsTheExplanatoryTexts) {
    std::int32_t status = -1;
    std::int32_t index = 0;
    PRSDST("FILE", index, status);
    PTTXTL(index, 0, 79, status);
    const std::int32_t table = define_line_table(
        "NOMC", {{{"Sx", "F", 8, 2,
                   "Normal stress in the x direction of the element coordinate system, positive in "
                   "tension, in MPa; see also the well-known hot-spot-extrapolation rules"},
                  {"Sxy", "F", 8, 2, "Shear stress.br.Second line.SP.After an empty line"},
                  {"", "I", 3, 0, "No caption: not listed"},
                  {"Id", "I", 4, 0, ""}}});
    select("FILE");
    open("NOMC");
    PTNOMC(table, status);
    EXPECT_EQ(status, 0);
    PTPAGE(0, index, status);
    const std::vector<std::string> lines = pages_of(path_of("REPORT.LIS"));
    const auto start = std::find(lines.begin(), lines.end(), " NOMENCLATURE:");
    ASSERT_NE(start, lines.end());
    EXPECT_EQ(std::vector<std::string>(start - 2, lines.end()),
              (std::vector<std::string>{"  ", "  ", " NOMENCLATURE:", "  ",
                                        " Sx      Normal stress in the x direction of the element coordinate system,",
                                        "         positive in tension, in MPa; see also the well-known hot-spot-",
                                        "         extrapolation rules",
                                        " Sxy     Shear stress", "         Second line", "  ",
                                        "         After an empty line", " Id"}));
}

TEST_F(PrintOutput, UnbreakableWordInTheNomenclatureAnswers103) {
    std::int32_t status = -1;
    std::int32_t index = 0;
    PRSDST("FILE", index, status);
    PTTXTL(index, 0, 79, status);
    const std::int32_t table = define_line_table("NOWRAP", {{{"S", "F", 8, 2, "A " + std::string(74, 'x')}}});
    select("FILE");
    open("NOWRAP");
    PTNOMC(table, status);
    EXPECT_EQ(status, 103);
}

TEST_F(PrintOutput, ScreenShowsRowsWithoutPageHeadings) {
    const std::int32_t table = define_line_table("SCR", {{{"Value", "I", 5}}});
    select("SCREEN");
    open("SCR");
    std::int32_t status = -1;
    std::int32_t mode = 1;
    PTROWE(table, mode, status);
    for (int i = 1; i <= 2; ++i) {
        PTPIVA(table, 1, 1, i, status);
        PTROWB(table, status);
    }
    PTNOMC(table, status);  // nothing on the screen
    EXPECT_EQ(screen_, (std::vector<std::string>{"Value", "-----", "    1", "    2"}));
}

TEST_F(PrintOutput, StoppedScreenPrintingStaysStoppedUntilTheNextOpen) {
    const std::int32_t table = define_line_table("STOP", {{{"Value", "I", 5}}});
    select("SCREEN");
    open("STOP");
    int asked = 0;
    pager_answer_ = [&] {
        ++asked;
        return 2;
    };
    std::int32_t status = -1;
    for (int i = 1; i <= 30; ++i) {
        PTPIVA(table, 1, 1, i, status);
        PTROWB(table, status);
        EXPECT_EQ(status, 0);
    }
    // 23 rows fill the 24-line screen page; the pager then stops the printing.
    EXPECT_EQ(screen_.size(), 23u);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(PTPEND());
    PTLINE(table, "NOT SHOWN", status);
    EXPECT_EQ(screen_.size(), 23u);
    EXPECT_TRUE(PTPEND());
    pager_answer_ = [] { return 1; };
    open("STOP");
    EXPECT_FALSE(PTPEND());
    PTLINE(table, "SHOWN", status);
    EXPECT_EQ(screen_.back(), "SHOWN");
}

// A screen that stops taking lines (the print window's Stop) ends the printing at the
// line it refused, not at the next page, and only until the next table is opened; a
// print file never asks.
TEST_F(PrintOutput, AStoppedScreenEndsThePrintAtOnceUntilTheNextOpen) {
    const std::int32_t table = define_line_table("HALT", {{{"Value", "I", 5}}});
    select("SCREEN");
    open("HALT");
    bool stopped = false;
    services::bind_screen_stop([&stopped] { return stopped; });
    std::int32_t status = -1;
    for (int i = 1; i <= 10; ++i) {
        if (i == 4) stopped = true;  // the press came while row 3 was shown
        PTPIVA(table, 1, 1, i, status);
        PTROWB(table, status);
        EXPECT_EQ(status, 0);
        if (PTPEND()) break;
    }
    EXPECT_TRUE(PTPEND());
    EXPECT_EQ(screen_.size(), 4u) << "rows 1 to 4, the fourth being the one the screen refused";
    stopped = false;
    open("HALT");
    EXPECT_FALSE(PTPEND());
    PTLINE(table, "SHOWN", status);
    EXPECT_EQ(screen_.back(), "SHOWN");

    stopped = true;
    select("FILE");
    open("HALT");
    PTLINE(table, "TO THE FILE", status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(PTPEND()) << "the screen's stop is not the file's";
    services::bind_screen_stop({});
}

TEST_F(PrintOutput, StatusTexts) {
    struct Case {
        std::int32_t status;
        std::string text;
    };
    for (const Case& c : {Case{1, "Number of logical devices req. exceed number of available"},
                          Case{-1, "Data base application is not implemented."},
                          Case{-9, "KELPAX module ERROR detected in routine PTPFTX"},
                          Case{90, "Field in selected table is wider than output device width"},
                          Case{126, "No logical device names exist"}, Case{48, ""},
                          Case{0, "MESSAGE OUT OF RANGE, REQUESTED NR =         0"},
                          Case{127, "Page length is less than the table heading and one row"},
                          Case{128, "MESSAGE OUT OF RANGE, REQUESTED NR =       128"},
                          Case{-10, "MESSAGE OUT OF RANGE, REQUESTED NR =       -10"}}) {
        SCOPED_TRACE(c.status);
        std::string text(80, '#');
        PTPFTX(c.status, text);
        EXPECT_EQ(text, print_test::padded(c.text, 80));
    }
    std::string short_text(10, '#');
    PTPFTX(2, short_text);
    EXPECT_EQ(short_text, "Requested ");
}

TEST_F(PrintOutput, IdentificationBlockTakesUpToFourExtraLines) {
    std::int32_t status = -1;
    const std::array<std::string_view, 5> extra{"Project: jacket", "E2", "E3", "E4", "E5"};
    PRIDNT("SYS", "PROG", "", "1.0-00", "", "", "01-JAN-2026", 5, extra, status);
    EXPECT_EQ(status, 3);  // the block stays as it was
    const auto& id = services::print_detail::table_state().identification;
    EXPECT_EQ(id.lines[0], print_test::padded("PROGRAM: TARVIK   TARVIK    8.4-02  31-OCT-2026", 60));
    PRIDNT("LONGSYSTEMNAME", "PROGRAMNAME", "", "12.34-567", "", "", "01-JAN-2026", 1, extra, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(id.count, 3);
    EXPECT_EQ(id.lines[0], print_test::padded("PROGRAM: LONGSYST PROGRAMNA 12.34-5 01-JAN-2026", 60));
    define_line_table("ID", {{{"N", "I", 3}}});
    select("FILE");
    open("ID");
    EXPECT_EQ(services::print_state().main_count, 3);
    const auto& third = services::print_state().main_lines[2];
    EXPECT_EQ(std::string(third.data() + 35, 15), "Project: jacket");
}

TEST_F(PrintOutput, DefaultPrefixIsTheCurrentFolder) {
    std::int32_t status = -1;
    std::int32_t index = 0;
    PTINIT(0, status);
    PRDDST("FILE", kFileUnit, 0, index, status);
    define_line_table("HERE", {{{"N", "I", 3}}});
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    select("FILE");
    std::int32_t table = 0;
    PTOPEN("HERE", table, status);
    PTPAGE(1, 0, status);
    std::filesystem::current_path(previous);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "KELPAX.LIS"));
}

}  // namespace
