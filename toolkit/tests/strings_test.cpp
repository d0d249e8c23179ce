// toolkit/tests/strings_test.cpp
//
// The matching rules by which typed words are understood, and the text crossings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/strings.hpp"

TEST(AbbrevMatch, TableOfTypedWords) {
    struct Case {
        const char* name;
        const char* typed;
        int expected;
    };
    // A match by abbreviation gives the length of the full name, not of what was typed: L gives 4
    // for LINE. A complete word in either case gives -1, and 0 means no match. Parts between
    // hyphens are shortened separately, so P-F fits PLOT-FORMAT, but a blank does not divide a
    // name and an empty first part, as in -NET, fits nothing. EXIT is not accepted as EX.
    const Case cases[] = {
        {"LINE", "L", 4},
        {"LINE", "line", -1},
        {"LINE", "LINEX", 0},
        {"EXIT", "EX", 0},
        {"EXIT", "exit", -1},
        {"PARENT-NETADDR", "PAR-NET", 14},
        {"PARENT-NETADDR", "-NET", 0},
        {"PLOT-FORMAT", "PLOT-F", 11},
        {"PLOT-FORMAT", "P-F", 11},
        {"PLOT FORMAT", "P-F", 0},
        {"PLOT", "PLOT-F", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UxAbbrevMatch(c.name, c.typed), c.expected) << c.name << " / " << c.typed;
}

TEST(AbbrevChoose, ExactBeatsAbbreviationAndAmbiguityIsMinusOne) {
    const std::vector<std::string> plot = {"PLOT-COLOUR", "PLOT-FORMAT"};
    // The answer is an index from 0, -1 when several names fit and -2 when none does.
    EXPECT_EQ(UxAbbrevChoose(plot, "PLOT"), -1);
    EXPECT_EQ(UxAbbrevChoose(plot, "PLOT-F"), 1);
    EXPECT_EQ(UxAbbrevChoose(plot, "XYZ"), -2);
    const std::vector<std::string> all = {"ALLOW", "ALL"};
    // ALL also abbreviates ALLOW, which stands first, but the exact name wins wherever it is in
    // the list.
    EXPECT_EQ(UxAbbrevChoose(all, "ALL"), 1);
    const std::vector<std::string> twice = {"ALL", "all"};
    // Two names that differ only in case are both exact, so neither can be chosen.
    EXPECT_EQ(UxAbbrevChoose(twice, "ALL"), -1);
    EXPECT_EQ(UxAbbrevChoose({}, "ALL"), -2);
}

TEST(StrMatch, WildcardsStarAndAmpersand) {
    EXPECT_EQ(UxStrMatch("S*", "SNCurve", 0), 1);
    EXPECT_EQ(UxStrMatch("S&C", "SNC", 0), 1);
    // An ampersand stands for exactly one character and a star for any number, including none. The
    // last argument makes case count when it is 1.
    EXPECT_EQ(UxStrMatch("S&C", "SC", 0), 0);
    EXPECT_EQ(UxStrMatch("*", "", 0), 1);
    EXPECT_EQ(UxStrMatch("*ve", "SNCurve", 0), 1);
    EXPECT_EQ(UxStrMatch("s*", "SNCurve", 1), 0);
    EXPECT_EQ(UxStrMatch("s*", "SNCurve", 0), 1);
    EXPECT_TRUE(UxStrMatchAny("S*", "SNCURVE"));
    // Without a wildcard, UxStrMatchAny also accepts the beginning of the text.
    EXPECT_TRUE(UxStrMatchAny("SN", "SNCURVE"));
    EXPECT_FALSE(UxStrMatchAny("SX", "SNCURVE"));
}

TEST(StrMatch, StarsBacktrackToTheLastStarOnly) {
    struct Case {
        std::string pattern, text;
        int match;
    };
    const std::string stars(60, '*'), long_text(200, 'A');
    const Case cases[] = {
        {"*A*B", "AXAYB", 1},   {"*A*B", "AXAYBC", 0}, {"A*&B", "AXB", 1},     {"A*&B", "AB", 0},
        {"**", "", 1},          {"&", "", 0},          {"*&*", "X", 1},        {"S*C*E", "SNCURVE", 1},
        {"S*C*X", "SNCURVE", 0}, {"*CURVE*", "SNCURVE", 1},
        // Many stars against a long text that does not match: a backtracking search
        // tried every way of splitting the text between the stars (found by fuzzing
        // a command file with a line of stars).
        {stars + "B", long_text, 0}, {stars + "A", long_text, 1}, {"*A" + stars + "AB", long_text, 0},
    };
    // The text is cut to 20 characters in the failure message to keep the long case readable.
    for (const Case& c : cases) EXPECT_EQ(UxStrMatch(c.pattern, c.text, 0), c.match) << c.pattern << " / " << c.text.substr(0, 20);
}

TEST(StrQuote, QuoteAndUnquoteRoundTrip) {
    EXPECT_EQ(UxStrQuote("ab'c", '\''), "'ab''c'");
    // An empty text is written as a quoted blank, and reading two adjacent quotes gives a blank
    // too. A text already in quotes is not quoted again.
    EXPECT_EQ(UxStrQuote("", '\''), "' '");
    EXPECT_EQ(UxStrQuote("'x'", '\''), "'x'");
    std::size_t pos = 0;
    EXPECT_EQ(UxStrUnquote("'ab''c' rest", '\'', pos), "ab'c");
    // The position ends just past the closing quote, after the 7 characters of the quoted text, so
    // reading can go on from there. It is also where reading starts, hence the reset below.
    EXPECT_EQ(pos, 7u);
    pos = 0;
    EXPECT_EQ(UxStrUnquote("''", '\'', pos), " ");
    EXPECT_EQ(UxStrQuoteIfBlank("a b", '"'), "\"a b\"");
    EXPECT_EQ(UxStrQuoteIfBlank("ab", '"'), "ab");
}

TEST(StrNatural, TrailingDigitsCompareByValue) {
    // The final digits compare as numbers, 2 before 10, where a plain character comparison would
    // put HOT10 first. The text before them decides first, and case and leading zeros make no
    // difference.
    EXPECT_LT(UxStrCompareNatural("HOT2", "HOT10"), 0);
    EXPECT_LT(UxStrCompareNatural("hot3", "HOT4"), 0);
    EXPECT_GT(UxStrCompareNatural("B1", "A9"), 0);
    EXPECT_EQ(UxStrCompareNatural("hot01", "HOT1"), 0);
    TextList t = {"HOT10", "hot3", "HOT2", "A", "HOT4"};
    UxStrSortNatural(t);
    EXPECT_EQ(t, (TextList{"A", "HOT2", "hot3", "HOT4", "HOT10"}));
}

TEST(F77Texts, TrailingBlanksAndCuts) {
    EXPECT_EQ(CF77StrFromF77("AB   "), "AB");
    // Trailing blanks are dropped, but an all-blank field keeps one.
    EXPECT_EQ(CF77StrFromF77("    "), " ");
    std::string target(4, 'x');
    // The target's size is the field width: shorter texts are padded with blanks, longer ones are
    // cut and reported by a 1.
    EXPECT_EQ(UxF77StrFromC("AB", target), 0);
    EXPECT_EQ(target, "AB  ");
    EXPECT_EQ(UxF77StrFromC("ABCDEF", target), 1);
    EXPECT_EQ(target, "ABCD");
    EXPECT_EQ(UxStrArrayFromF77(2, "AB  CD  ", 4), (TextList{"AB", "CD"}));
    std::string out(8, 'x');
    // Each text gets 4 places, so ABCDE loses its E and the answer is 1 although X fits.
    EXPECT_EQ(UxF77FromStrArray({"ABCDE", "X"}, 4, out), 1);
    EXPECT_EQ(out, "ABCDX   ");
}

TEST(StrLists, UniqueAddDeleteAndSearch) {
    TextList list;
    int added = 0, removed = 0;
    UxListAddUnique(list, "One", 0, added);
    EXPECT_EQ(added, 1);
    UxListAddUnique(list, "ONE", 0, added);
    EXPECT_EQ(added, 0);
    UxListAddUnique(list, "ONE", 1, added);
    EXPECT_EQ(added, 1);
    // With case ignored both One and ONE fit, but only the first is removed.
    UxListDelete(list, "one", 0, removed);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(list, (TextList{"ONE"}));
    int pos = 0;
    EXPECT_EQ(UxListSearchSub({"abc", "xyzNE"}, "ne", 0, pos), 1);
    // Found in the second text, index 1, at offset 3, both counted from 0.
    EXPECT_EQ(pos, 3);
}

TEST(FileNames, PiecesOfAPath) {
    EXPECT_EQ(UxFileBaseName("dir/sub/model.MOD"), "model");
    // The directory keeps its final slash, and a bare file name has none at all.
    EXPECT_EQ(UxFileDir("dir/sub/model.MOD").value(), "dir/sub/");
    EXPECT_FALSE(UxFileDir("model").has_value());
    EXPECT_EQ(UxExtensionPos("a.b/c"), -1);
    // The extension starts at the first dot of the file name, and dots in directory names do not
    // count.
    EXPECT_EQ(UxExtensionPos("a/c.d.e"), 3);
}

TEST(UxSystem, RunsTheTextAsOneShellArgument) {
    // The answer is the command's own exit code.
    EXPECT_EQ(UxSystem("exit 3", 0), 3);
    EXPECT_EQ(UxSystem("true; exit 0", 0), 0);
}
