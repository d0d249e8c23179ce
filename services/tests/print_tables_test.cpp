// services/tests/print_tables_test.cpp
//
// Print destinations and print-table definitions: the destination list and its
// defaults, the definition calls and their statuses, the field layout of the record
// modes, the pools and the sixth table replacing a slot.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "services/print/print_destinations.hpp"
#include "services/print/print_table_state.hpp"
#include "services/print/print_tables.hpp"
#include "services/tests/print_test_support.hpp"

namespace {

using print_test::PrintTest;
using services::print_detail::table_state;

using PrintDestinations = PrintTest;
using PrintTableDefinitions = PrintTest;

// ---- Destinations -----------------------------------------------------------------------

TEST_F(PrintDestinations, DefinitionsTakeTheDefaultsOfTheirKind) {
    // Index and status start at values the call must replace, so the checks below can't pass on
    // leftovers.
    std::int32_t index = 0;
    std::int32_t status = -1;
    PRDDST("FILE", 21, 0, index, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(index, 1);
    PRDDST("SCREEN", 6, 1, index, status);
    EXPECT_EQ(index, 2);
    PRDDST("CSVFILE", 22, 2, index, status);
    EXPECT_EQ(index, 3);
    // The list keeps the order of definition, so list[0] is the index 1 that PRDDST returned. Size
    // is asserted first because the checks below index the list directly.
    const auto& list = table_state().destinations;
    ASSERT_EQ(list.size(), 3u);
    // Kind 0 gives 131 columns, 60 lines and .LIS. Kind 1 gives 79 columns and 24 lines, and kind
    // 2 gives 131 columns and .csv.
    EXPECT_EQ(list[0].width, 131);
    EXPECT_EQ(list[0].page_length, 60);
    EXPECT_EQ(list[0].extension, ".LIS");
    EXPECT_EQ(list[1].width, 79);
    EXPECT_EQ(list[1].page_length, 24);
    EXPECT_EQ(list[2].width, 131);
    EXPECT_EQ(list[2].extension, ".csv");
    EXPECT_EQ(list[0].file_name, "KELPAX");
    EXPECT_EQ(list[0].prefix, "[]");

    std::int32_t unit = 0;
    // PTFIND goes from name to unit, so 22 is the unit passed to the third PRDDST and not the
    // index 3.
    PTFIND("CSVFILE", unit, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(unit, 22);
}

TEST_F(PrintDestinations, ScreenKeepsItsSizeWhateverThePrintPageLength) {
    // The order matters: the argument is set, PRTSET takes it over, and only then are destinations
    // defined, because each one gets its page length at definition. With "40" the file gets 40
    // lines instead of 60, while the screen stays at 24.
    services::set_print_arguments({"40", std::nullopt});
    PRTSET();
    std::int32_t index = 0;
    std::int32_t status = -1;
    PRDDST("SCREEN", 6, 1, index, status);
    PRDDST("FILE", 21, 0, index, status);
    EXPECT_EQ(table_state().destinations[0].page_length, 24);
    EXPECT_EQ(table_state().destinations[1].page_length, 40);
}

TEST_F(PrintDestinations, DefinitionAndSelectionStatuses) {
    std::int32_t index = 0;
    std::int32_t status = -1;
    PRDDST("FILE", 21, 0, index, status);
    // Clearing the index shows that a duplicate name still returns the index of the existing
    // entry. The new unit 23 and kind 2 are dropped, and unit 21 stays.
    index = 0;
    PRDDST("FILE", 23, 2, index, status);
    EXPECT_EQ(status, 95);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(table_state().destinations[0].unit, 21);
    struct Case {
        std::string name;
        std::int32_t kind, expected;
    };
    // An empty name, one of 11 characters and an all-blank one each have their own status. PLOT
    // has a valid name, so 62 comes from kinds 3 and -1.
    for (const Case& c : {Case{"", 0, 92}, Case{"ELEVENCHARS", 0, 93}, Case{"    ", 0, 94}, Case{"PLOT", 3, 62},
                          Case{"PLOT", -1, 62}}) {
        SCOPED_TRACE(c.name);
        PRDDST(c.name, 30, c.kind, index, status);
        EXPECT_EQ(status, c.expected);
    }
    // FILE holds the first place, so these four bring the list to five. They all succeed only
    // because the refused calls above added no entry. Sharing unit 30 is accepted.
    for (const char* name : {"D2", "D3", "D4", "D5"}) {
        PRDDST(name, 30, 0, index, status);
        EXPECT_EQ(status, 0);
    }
    // The list is full at five, so a sixth new name is refused with status 1 and the size doesn't
    // change.
    PRDDST("D6", 30, 0, index, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(table_state().destinations.size(), 5u);

    PRSDST("NOWHERE", index, status);
    EXPECT_EQ(status, 89);
    // Trailing blanks don't count in the comparison. D3 is third, after FILE and D2.
    PRSDST("D3  ", index, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(index, 3);
    std::int32_t unit = 0;
    // An unknown name gives 125 here but 89 from PRSDST, so a caller can't test both calls for the
    // same number.
    PTFIND("NOWHERE", unit, status);
    EXPECT_EQ(status, 125);
    // Index 6 lies past the five destinations and is refused with 2.
    PTTXTL(6, 10, 10, status);
    EXPECT_EQ(status, 2);
    // A page length of 0 keeps the current 60 lines, and a width of 5000 is cut to 1310 while the
    // status stays 0.
    PTTXTL(1, 0, 5000, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(table_state().destinations[0].width, 1310);
    EXPECT_EQ(table_state().destinations[0].page_length, 60);
}

TEST_F(PrintDestinations, NoDestinationsAnswers126) {
    std::int32_t unit = 0;
    std::int32_t status = 0;
    // An empty list has its own status, 126, distinct from the 125 for a name missing from a
    // filled list.
    PTFIND("FILE", unit, status);
    EXPECT_EQ(status, 126);
}

TEST_F(PrintDestinations, PrintFileOnlyForFileDestinations) {
    std::int32_t index = 0;
    std::int32_t status = -1;
    PRDDST("SCREEN", 6, 1, index, status);
    PRDDST("CSVFILE", 22, 2, index, status);
    PRDDST("FILE", 21, 0, index, status);
    // Three refusals with different causes: a screen destination (118), an unknown name (89) and a
    // blank file name (117).
    PTCSVN("SCREEN", "", "OUT", status);
    EXPECT_EQ(status, 118);
    PTCSVN("PLOTTER", "", "OUT", status);
    EXPECT_EQ(status, 89);
    PTCSVN("CSVFILE", "  /tmp/", "   ", status);
    EXPECT_EQ(status, 117);
    // Blanks on both sides of the prefix and the file name are removed before they are stored.
    PTCSVN("CSVFILE", "  /tmp/  ", "  RESULTS  ", status);
    EXPECT_EQ(status, 0);
    const auto& csv = table_state().destinations[1];
    EXPECT_EQ(csv.prefix, "/tmp/");
    EXPECT_EQ(csv.file_name, "RESULTS");
    EXPECT_EQ(csv.extension, ".csv");
    // The same file name is accepted for kind 0 too. The extension follows the kind of the
    // destination, so the two files differ only in .csv and .LIS.
    PTCSVN("FILE", "", "RESULTS", status);
    EXPECT_EQ(table_state().destinations[2].extension, ".LIS");
}

TEST_F(PrintDestinations, SelectionSetsTheWidthClass) {
    std::int32_t index = 0;
    std::int32_t status = -1;
    PRDDST("SCREEN", 6, 1, index, status);
    PRDDST("FILE", 21, 0, index, status);
    struct Case {
        const char* name;
        std::int32_t width, width_class;
    };
    // The cases sit on the class borders: 80 is still class 2, 81 to 132 is class 1, and 150 is
    // class 3.
    for (const Case c : {Case{"SCREEN", 79, 2}, Case{"FILE", 80, 2}, Case{"FILE", 81, 1}, Case{"FILE", 132, 1},
                         Case{"FILE", 150, 3}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.width);
        // PRSDST selects the destination and returns its index, which PTTXTL needs to set the
        // width. PTRSET comes last so that the class is read for the new width.
        PRSDST(c.name, index, status);
        PTTXTL(index, 0, c.width, status);
        // A counter other than zero makes the reset visible: PTRSET clears it for the screen and
        // leaves 7 for the file.
        services::print_state().line_counter = 7;
        PTRSET();
        EXPECT_EQ(services::print_state().width_class, c.width_class);
        EXPECT_EQ(services::print_state().line_counter, std::string_view(c.name) == "SCREEN" ? 0 : 7);
    }
    // The wide class lets the page take the destination's width.
    INIPAG(60, 150, 1, false);
    // This depends on the last case of the loop, which leaves FILE selected with width 150 and
    // class 3.
    EXPECT_EQ(services::print_state().line_width, 150);
}

// ---- Table definitions ------------------------------------------------------------------

// Begins a table with one record line of the given fields (caption, type, width, decimals).
struct FieldSpec {
    std::string caption;
    std::string type;
    // Zero means the width is not set, so the field keeps the default of its type. The decimals
    // are then not passed on either.
    std::int32_t width = 0;
    std::int32_t decimals = 0;
};

// Runs the whole sequence from PTDEFB to PTDEFE and returns the table number. Status comes back
// from the last call made, so a caller has to check it before relying on the table.
std::int32_t define_table(std::string_view name, std::int32_t mode,
                          const std::vector<std::vector<FieldSpec>>& lines, std::int32_t& status) {
    std::int32_t table = 0;
    bool existed = true;
    PTDEFB(name, mode, table, existed, status);
    if (status != 0) return table;
    EXPECT_FALSE(existed);
    PTCOLB(table, status);
    PTCOLW(table, static_cast<std::int32_t>(lines.size()), status);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t f = 0; f < lines[l].size(); ++f) {
            const FieldSpec& spec = lines[l][f];
            // The calls count lines and fields from 1, the vectors from 0.
            const auto line = static_cast<std::int32_t>(l + 1);
            const auto field = static_cast<std::int32_t>(f + 1);
            PTCOLD(table, line, field, spec.caption, "", spec.type, status);
            EXPECT_EQ(status, 0);
            if (spec.width > 0) {
                PTCOLX(table, line, field, spec.width, spec.decimals, status);
                EXPECT_EQ(status, 0);
            }
        }
    }
    // Closing the record works out the column positions of the fields. Returning on failure keeps
    // this status from being overwritten by PTDEFE.
    PTCOLE(table, status);
    if (status != 0) return table;
    PTDEFE(table, status);
    return table;
}

// The slot is the space reserved for a field in the line, and start and width give the value
// inside it. Columns count from 1. A narrow value in a wide slot has a start beyond slot_start.
struct Place {
    std::int32_t slot_start, slot_width, start, width;
    bool operator==(const Place&) const = default;
};

// Takes the table number as the calls return it, from 1, but line and field from 0. Place {1, 7,
// 3, 5} means slot columns 1 to 7 with the value in columns 3 to 7.
Place place_of(std::int32_t table, std::size_t line, std::size_t field) {
    const auto& f = table_state().tables[static_cast<std::size_t>(table - 1)].lines[line][field];
    return {f.slot_start, f.slot_width, f.start, f.value_width};
}

TEST_F(PrintTableDefinitions, FieldNumbersComeInSequence) {
    std::int32_t table = 0;
    bool existed = true;
    std::int32_t status = -1;
    PTDEFB("SEQ", 4, table, existed, status);
    ASSERT_EQ(status, 0);
    PTCOLD(table, 1, 1, "A", "", "I", status);
    EXPECT_EQ(status, 35);  // the record is not open yet
    PTCOLB(table, status);
    EXPECT_EQ(status, 0);
    // A record can be opened once only; the second PTCOLB gives 28 and leaves the first one open
    // for the cases below.
    PTCOLB(table, status);
    EXPECT_EQ(status, 28);
    struct Case {
        std::int32_t line, field;
        const char* type;
        std::int32_t expected;
    };
    for (const Case c : {Case{1, 1, "I", 0}, Case{1, 3, "I", 43}, Case{1, 37, "I", 40}, Case{1, 0, "I", 41},
                         Case{1, 1, "I", 42}, Case{2, 1, "I", 39}, Case{1, 2, "X", 26}, Case{1, 2, "DE", 0}}) {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.field << " " << c.type);
        PTCOLD(table, c.line, c.field, "CAP", "", c.type, status);
        EXPECT_EQ(status, c.expected);
    }
    // Field 3 is next in sequence here, so the refusals come from the lengths: 61 characters of
    // caption, then 1311 of text.
    PTCOLD(table, 1, 3, std::string(61, 'c'), "", "A", status);
    EXPECT_EQ(status, 47);
    PTCOLD(table, 1, 3, "CAP", std::string(1311, 't'), "A", status);
    EXPECT_EQ(status, 53);
    // Nine lines are one more than a record can have.
    PTCOLW(table, 9, status);
    EXPECT_EQ(status, 30);
    PTCOLD(table + 1, 1, 3, "CAP", "", "A", status);
    EXPECT_EQ(status, 17);
}

TEST_F(PrintTableDefinitions, FieldWidthsAndDecimalsAreChecked) {
    std::int32_t table = 0;
    bool existed = true;
    std::int32_t status = -1;
    PTDEFB("WIDTHS", 4, table, existed, status);
    PTCOLB(table, status);
    for (const char* type : {"I", "A", "F", "E", "DF"}) {
        // The next field number is taken from the current size, so the types become fields 1 to 5
        // in list order.
        PTCOLD(table, 1, static_cast<std::int32_t>(table_state().tables[0].lines[0].size() + 1), type, "",
               type, status);
        ASSERT_EQ(status, 0);
    }
    struct Case {
        std::int32_t field, width, decimals, expected;
    };
    for (const Case c : {Case{1, 20, 0, 0}, Case{1, 21, 0, 31}, Case{1, 0, 0, 31}, Case{2, 72, 0, 0},
                         Case{2, 73, 0, 34}, Case{3, 5, 4, 67}, Case{3, 5, 3, 0}, Case{3, 2, 0, 33},
                         Case{4, 6, 2, 33}, Case{4, 7, 2, 0}, Case{5, 21, 2, 33}, Case{6, 8, 2, 45}}) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " width " << c.width);
        PTCOLX(table, 1, c.field, c.width, c.decimals, status);
        EXPECT_EQ(status, c.expected);
    }
}

TEST_F(PrintTableDefinitions, TitlesAreLimitedInLengthAndNumber) {
    std::int32_t table = 0;
    bool existed = true;
    std::int32_t status = -1;
    PTDEFB("TITLES", 4, table, existed, status);
    PTTITL(table, std::string(1310, 't'), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(table_state().texts_used, 10);  // 1310 characters in pieces of 131
    PTTITL(table, std::string(1311, 't'), status);
    EXPECT_EQ(status, 10);
    PTTITL(table, "   ", status);
    EXPECT_EQ(status, 6);
    // The long title counts as one title although it fills ten text pieces, and the refused ones
    // don't count. Nine more therefore reach the limit of ten.
    for (int i = 0; i < 9; ++i) PTTITL(table, "T", status);
    EXPECT_EQ(status, 0);
    PTTITL(table, "ELEVENTH", status);
    EXPECT_EQ(status, 9);
    PTTITL(0, "T", status);
    EXPECT_EQ(status, 17);
}

TEST_F(PrintTableDefinitions, DefinitionCallsNeedATableUnderDefinition) {
    std::int32_t status = -1;
    // With no table under definition the answer is 8, whatever number is passed.
    PTCOLB(1, status);
    EXPECT_EQ(status, 8);
    PTTITL(1, "T", status);
    EXPECT_EQ(status, 8);
    std::int32_t table = 0;
    bool existed = true;
    PTDEFB("ONE", 4, table, existed, status);
    // Only one table can be under definition at a time. The refusal leaves ONE open, and the calls
    // below go on with it.
    PTDEFB("TWO", 4, table, existed, status);
    EXPECT_EQ(status, 7);
    PTDEFE(table, status);
    EXPECT_EQ(status, 74);  // no record yet
    PTCOLB(table, status);
    PTCOLE(table, status);
    EXPECT_EQ(status, 55);  // a line without fields
    PTDEFE(table, status);
    EXPECT_EQ(status, 74);  // the record is still open
}

TEST_F(PrintTableDefinitions, NameAndModeAreChecked) {
    std::int32_t table = 0;
    bool existed = true;
    std::int32_t status = -1;
    PTDEFB("", 4, table, existed, status);
    EXPECT_EQ(status, 4);
    PTDEFB("ELEVENCHARS", 4, table, existed, status);
    EXPECT_EQ(status, 4);
    PTDEFB("NAME      ", 4, table, existed, status);  // declared length 10
    EXPECT_EQ(status, 0);
    // PTDEFE can't finish a table without a record, so the definition stays open. PTDELN ends it,
    // which lets the next PTDEFB reach the check of the mode instead of answering 7.
    PTDEFE(table, status);
    PTDELN("NAME", status);
    PTDEFB("NAME", 0, table, existed, status);
    EXPECT_EQ(status, 5);
    PTDEFB("NAME", 5, table, existed, status);
    EXPECT_EQ(status, 5);
    PTDEFB("     ", 4, table, existed, status);
    EXPECT_EQ(status, 6);
}

TEST_F(PrintTableDefinitions, AnExistingTableIsFoundByName) {
    std::int32_t status = -1;
    const std::int32_t first = define_table("NODES", 4, {{{"Node", "I"}}}, status);
    ASSERT_EQ(status, 0);
    std::int32_t table = 0;
    // Starts as false, the opposite of the expected answer.
    bool existed = false;
    PTDEFB("NODES", 4, table, existed, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(existed);
    EXPECT_EQ(table, first);
    // Finding an existing table opens no definition, so no PTDEFE is due after it.
    EXPECT_EQ(table_state().defining, 0);
}

TEST_F(PrintTableDefinitions, SixthTableReplacesTheSlotAfterTheLastDefined) {
    std::int32_t status = -1;
    for (const char* name : {"T1", "T2", "T3", "T4", "T5"}) define_table(name, 4, {{{"A", "I"}}}, status);
    // Each table takes its one field plus four default fields from the pool, which makes 25 for
    // five tables.
    EXPECT_EQ(table_state().fields_used, 5 * 5);
    std::int32_t deleted = 0;
    PTDELN("T2", deleted);
    EXPECT_EQ(deleted, 0);
    // A free slot is taken first.
    EXPECT_EQ(define_table("T6", 4, {{{"A", "I"}}}, status), 2);
    // Then the slot after the most recently defined one (slot 2): slot 3.
    EXPECT_EQ(define_table("T7", 4, {{{"A", "I"}, {"B", "I"}}}, status), 3);
    std::int32_t table = 0;
    bool existed = true;
    PTDEFB("T3", 4, table, existed, status);
    EXPECT_FALSE(existed);  // T3 was deleted by the replacement
    EXPECT_EQ(table, 4);    // and defining it again replaces the next slot, T4
    PTDEFE(table, status);
    EXPECT_EQ(status, 74);
    PTDELN("T4", status);
    EXPECT_EQ(status, 121);
    // From slot 5 the replacement wraps round to slot 1.
    PTDELN("T3", status);
    // Deleting T3 freed slot 4, and T8 takes it. That makes slot 4 the most recently defined, so
    // T9 replaces slot 5 and T10 goes on to slot 1, where T1 was.
    define_table("T8", 4, {{{"A", "I"}}}, status);
    EXPECT_EQ(define_table("T9", 4, {{{"A", "I"}}}, status), 5);
    EXPECT_EQ(define_table("T10", 4, {{{"A", "I"}}}, status), 1);
    PTDELN("T1", status);
    EXPECT_EQ(status, 121);
}

TEST_F(PrintTableDefinitions, PoolsAreSharedAndFreedOnDelete) {
    std::int32_t status = -1;
    std::int32_t table = 0;
    bool existed = true;
    PTDEFB("BIG", 4, table, existed, status);
    PTCOLB(table, status);
    PTCOLW(table, 8, status);
    // 4 default fields + 196 defined fields fill the pool of 200.
    int defined = 0;
    for (std::int32_t line = 1; line <= 8 && status == 0; ++line)
        for (std::int32_t field = 1; field <= 36 && defined < 196; ++field, ++defined) {
            PTCOLD(table, line, field, "", "", "I", status);
            ASSERT_EQ(status, 0);
        }
    PTCOLD(table, 6, 17, "", "", "I", status);
    EXPECT_EQ(status, 44);
    EXPECT_EQ(table_state().fields_used, 200);
    // Deletion also works while the table is still under definition: it returns all 200 fields and
    // closes the definition.
    PTDELN("BIG", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(table_state().fields_used, 0);
    EXPECT_EQ(table_state().defining, 0);
}

TEST_F(PrintTableDefinitions, Mode4RightAlignsTheLinesAndTheValuesInTheirSlots) {
    std::int32_t status = -1;
    const std::int32_t table = define_table(
        "MODE4", 4, {{{"Element", "I", 5}, {"Stress", "F", 10, 2}, {"Name", "A", 4}}, {{"Node", "I", 6}}}, status);
    ASSERT_EQ(status, 0);
    // Line 1: slots 7, 10 and 4 wide; line 2 ends in the same column as line 1.
    EXPECT_EQ(place_of(table, 0, 0), (Place{1, 7, 3, 5}));
    // A slot is as wide as the larger of caption and value, with one blank between slots.
    // "Element" needs 7 columns for a value of 5, so that value starts at 1 + 7 - 5 = 3 and the
    // next slot at 9.
    EXPECT_EQ(place_of(table, 0, 1), (Place{9, 10, 9, 10}));
    EXPECT_EQ(place_of(table, 0, 2), (Place{20, 4, 20, 4}));
    EXPECT_EQ(place_of(table, 1, 0), (Place{18, 6, 18, 6}));
    EXPECT_EQ(table_state().tables[static_cast<std::size_t>(table - 1)].table_width, 23);
}

TEST_F(PrintTableDefinitions, DefaultWidthsApplyUntilSet) {
    std::int32_t status = -1;
    const std::int32_t table =
        define_table("DEFAULTS", 4, {{{"", "I"}, {"", "F"}, {"", "E"}, {"", "A"}, {"", "DE"}}}, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(place_of(table, 0, 0).width, 8);
    EXPECT_EQ(place_of(table, 0, 1).width, 10);
    EXPECT_EQ(place_of(table, 0, 2).width, 10);
    EXPECT_EQ(place_of(table, 0, 3).width, 8);
    EXPECT_EQ(place_of(table, 0, 4).width, 10);
}

TEST_F(PrintTableDefinitions, Mode3FormsColumnsFromTheRight) {
    std::int32_t status = -1;
    const std::int32_t table =
        define_table("MODE3", 3, {{{"A", "I", 4}, {"B", "I", 4}, {"C", "I", 4}}, {{"Long", "I", 2}, {"DD", "I", 8}}},
                     status);
    ASSERT_EQ(status, 0);
    // Columns of widths 4, 4 and 8 (from the left); the fields centred in them.
    EXPECT_EQ(place_of(table, 0, 0), (Place{1, 4, 1, 4}));
    EXPECT_EQ(place_of(table, 0, 1), (Place{6, 4, 6, 4}));
    // Columns are matched from the right, so C shares its column with DD, 8 wide. Its 4 columns
    // leave 4 over, two on each side, and the value starts at 11 + 2 = 13.
    EXPECT_EQ(place_of(table, 0, 2), (Place{11, 8, 13, 4}));
    EXPECT_EQ(place_of(table, 1, 0), (Place{6, 4, 7, 2}));
    EXPECT_EQ(place_of(table, 1, 1), (Place{11, 8, 11, 8}));
}

TEST_F(PrintTableDefinitions, Mode2AlignsAFieldWithItsReference) {
    std::int32_t status = -1;
    std::int32_t table = 0;
    bool existed = true;
    PTDEFB("MODE2", 2, table, existed, status);
    PTCOLB(table, status);
    PTCOLW(table, 2, status);
    PTCOLD(table, 1, 1, "Elem", "", "I", status);
    PTCOLX(table, 1, 1, 6, 0, status);
    PTCOLD(table, 1, 2, "Stress", "", "F", status);
    PTCOLX(table, 1, 2, 10, 2, status);
    PTCOLD(table, 2, 1, "Node", "", "I", status);
    PTCOLX(table, 2, 1, 4, 0, status);
    PTCOLD(table, 2, 2, "Value", "", "F", status);
    PTCOLX(table, 2, 2, 8, 2, status);
    // The last two numbers before the status are the line and field referred to. The refused calls
    // from here on leave no reference behind, as the layout at the end shows.
    PTCOLF(table, 1, 1, 1, 2, 1, status);
    EXPECT_EQ(status, 66);
    PTCOLF(table, 2, 2, 6, 1, 2, status);
    EXPECT_EQ(status, 54);
    PTCOLF(table, 2, 2, 3, 2, 1, status);
    EXPECT_EQ(status, 59);
    PTCOLF(table, 2, 1, 4, 2, 1, status);
    EXPECT_EQ(status, 60);
    PTCOLF(table, 2, 2, 5, 2, 2, status);
    EXPECT_EQ(status, 61);
    PTCOLF(table, 2, 2, 3, 1, 2, status);  // right edge under the stress field
    EXPECT_EQ(status, 0);
    PTCOLF(table, 1, 2, 3, 2, 2, status);
    EXPECT_EQ(status, 68);  // would refer back to the field itself
    // The positions are ready once the record is closed, so the checks below need no PTDEFE.
    PTCOLE(table, status);
    ASSERT_EQ(status, 0);
    // Elem takes columns 1 to 6 and column 7 is blank, so Stress runs from 8 to 17. Value, 8 wide
    // with the same right edge, starts at 17 - 8 + 1 = 10.
    EXPECT_EQ(place_of(table, 0, 1), (Place{8, 10, 8, 10}));
    EXPECT_EQ(place_of(table, 1, 1), (Place{10, 8, 10, 8}));  // ends in column 17 as well
    EXPECT_EQ(place_of(table, 1, 0), (Place{5, 4, 5, 4}));    // chained in front, one blank apart
}

TEST_F(PrintTableDefinitions, Mode1NeedsAbsoluteLocations) {
    std::int32_t status = -1;
    std::int32_t table = 0;
    bool existed = true;
    PTDEFB("MODE1", 1, table, existed, status);
    PTCOLB(table, status);
    PTCOLD(table, 1, 1, "A", "", "I", status);
    PTCOLD(table, 1, 2, "B", "", "I", status);
    // Mode 1 refuses this placement relative to another field with 71. Both fields then have no
    // location, and PTCOLE can't close the record.
    PTCOLF(table, 1, 2, 5, 1, 1, status);
    EXPECT_EQ(status, 71);
    PTCOLE(table, status);
    EXPECT_EQ(status, 64);
}

TEST_F(PrintTableDefinitions, PageChangeSwitchNeedsADefinedTable) {
    std::int32_t status = -1;
    // The switch can't be set ahead of the definition: table 1 doesn't exist yet, which gives 15.
    PTCNT(1, false, status);
    EXPECT_EQ(status, 15);
    const std::int32_t table = define_table("SW", 4, {{{"A", "I"}}}, status);
    PTCNT(table, false, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(table_state().tables[static_cast<std::size_t>(table - 1)].page_change);
}

}  // namespace
