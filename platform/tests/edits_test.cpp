// platform/tests/edits_test.cpp
//
// Tests of the Fortran edit library. The bulk of the cases is a table of results
// written once by gfortran (tools/edits_oracle, data/edits_expected.txt): every line is
// replayed through the format interpreter and must give the same text, value or status.
// The tests below the table cover the direct edit functions and the error paths.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/edits/fortran_edits.hpp"

namespace {

using platform::Blanks;
using platform::EditValue;
using platform::ReadTarget;

// ---- The gfortran table ---------------------------------------------------------

struct TableLine {
    // The line's place in the file, blank lines counted, so that a failure message leads straight
    // to it.
    int number = 0;
    // fields[0] is the kind of case: W or T (one output record), M (several records), R (formatted
    // read), L (list-directed read). What the other fields hold depends on it.
    std::vector<std::string> fields;
};

// Cuts at most max_fields pieces; the last takes the rest with any separators in it.
// split("a|b|c|d", '|', 3) gives a, b and c|d. An empty text gives one empty piece, not none.
std::vector<std::string> split(const std::string& s, char sep, std::size_t max_fields) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() + 1 < max_fields) {
        std::size_t p = s.find(sep, start);
        if (p == std::string::npos) break;
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
    out.push_back(s.substr(start));
    return out;
}

const std::vector<TableLine>& table() {
    // Read once, at the first call. A file that can't be opened gives an empty table, which the
    // size test and the minimum counts at the end of the replay tests turn into failures.
    static const std::vector<TableLine> lines = [] {
        std::vector<TableLine> v;
        std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/platform/tests/data/edits_expected.txt");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (line.empty()) continue;
            // The count of columns must be right for the kind, because only the last one may hold
            // a "|" of its own.
            std::size_t fields = line[0] == 'R' || line[0] == 'L' ? 5 : 4;
            v.push_back(TableLine{n, split(line, '|', fields)});
        }
        return v;
    }();
    return lines;
}

std::uint64_t hex64(const std::string& h) { return std::stoull(h, nullptr, 16); }
// The hex digits are the bits of the value, not its magnitude: 3FF0000000000000 gives 1.0. This
// carries every bit across, with no decimal rounding in between.
double double_of(const std::string& h) { return std::bit_cast<double>(hex64(h)); }
float float_of(const std::string& h) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(hex64(h)));
}

// The value list of a table line ("r8:HEX;i4:5;a:TEXT"); texts stay alive in store.
std::vector<EditValue> values_of(const std::string& list, std::vector<std::string>& store) {
    std::vector<EditValue> out;
    store.clear();
    // The text values are views into the strings of store. Growth of the vector would move the
    // strings, and a short one keeps its characters inside the object, so its view would dangle.
    // The reserve keeps them in place for up to 64 texts; a table line with more needs a larger
    // one.
    store.reserve(64);
    for (const std::string& item : split(list, ';', 1000)) {
        // Only the first colon parts type from payload, so a text may hold colons, but no
        // semicolon, since the list is cut there first.
        std::size_t colon = item.find(':');
        std::string type = item.substr(0, colon);
        std::string payload = item.substr(colon + 1);
        if (type == "r8") {
            out.emplace_back(double_of(payload));
        } else if (type == "r4") {
            out.emplace_back(float_of(payload));
        } else if (type == "i4") {
            out.emplace_back(static_cast<std::int32_t>(std::stol(payload)));
        } else if (type == "i8") {
            out.emplace_back(static_cast<std::int64_t>(std::stoll(payload)));
        } else if (type == "l") {
            out.emplace_back(payload == "T");
        } else {
            store.push_back(payload);
            out.emplace_back(std::string_view(store.back()));
        }
    }
    return out;
}

// F8.2 becomes (F8.2), while a format that starts with a parenthesis stays as it is. The text must
// not be empty, as front() needs a character.
std::string with_parens(const std::string& f) { return f.front() == '(' ? f : "(" + f + ")"; }

TEST(EditsTable, TableIsPresentAndLarge) {
    EXPECT_GT(table().size(), 6000u);
}

TEST(EditsTable, OutputEditsMatchGfortran) {
    int checked = 0;
    for (const TableLine& t : table()) {
        // T lines are compared without the record's trailing blanks, W lines with them.
        bool trimmed = t.fields[0] == "T";
        if (t.fields[0] != "W" && !trimmed) continue;
        ASSERT_EQ(t.fields.size(), 4u) << "line " << t.number;
        // Declared before values, which points into it, and alive until the record is written.
        std::vector<std::string> store;
        std::vector<EditValue> values = values_of(t.fields[2], store);
        std::string out;
        int status = platform::format_record(with_parens(t.fields[1]), values, out);
        const std::string& expected = t.fields[3];
        // For a record of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole text is erased.
        if (trimmed) out.erase(out.find_last_not_of(' ') + 1);
        if (expected == "ERR") {
            EXPECT_NE(status, 0) << "line " << t.number << ": " << t.fields[1] << " gave [" << out
                                 << "]";
        } else {
            EXPECT_EQ(status, 0) << "line " << t.number << ": " << t.fields[1];
            // The table stores the result in brackets, which keeps leading and trailing blanks
            // visible in the file and in a failure message.
            EXPECT_EQ("[" + out + "]", expected)
                << "line " << t.number << ": " << t.fields[1] << " " << t.fields[2];
        }
        ++checked;
    }
    EXPECT_GT(checked, 5000);
}

TEST(EditsTable, MultiRecordOutputMatchesGfortran) {
    int checked = 0;
    for (const TableLine& t : table()) {
        if (t.fields[0] != "M") continue;
        std::vector<std::string> store;
        std::vector<EditValue> values = values_of(t.fields[2], store);
        std::vector<std::string> records;
        EXPECT_EQ(platform::format_records(t.fields[1], values, records), 0) << "line " << t.number;
        std::string joined;
        // Taken by value because it is trimmed. Records "  1" and "  2 " join to "[  1][  2]", so
        // a missing or extra record changes the text as well.
        for (std::string r : records) {
            r.erase(r.find_last_not_of(' ') + 1);
            joined += "[" + r + "]";
        }
        EXPECT_EQ(joined, t.fields[3]) << "line " << t.number << ": " << t.fields[1];
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

TEST(EditsTable, FormattedReadsMatchGfortran) {
    int checked = 0;
    for (const TableLine& t : table()) {
        if (t.fields[0] != "R") continue;
        ASSERT_EQ(t.fields.size(), 5u) << "line " << t.number;
        const std::string& format = t.fields[1];
        const std::string& text = t.fields[2];
        const std::string& type = t.fields[3];
        const std::string& expected = t.fields[4];
        std::string where = "line " + std::to_string(t.number) + ": " + format + " [" + text + "]";
        int status = 0;
        std::string got;
        if (type == "r8") {
            double v = 0;
            status = platform::read_record(format, text, {ReadTarget(v)});
            // The value is compared only after a good read that was expected; a status that
            // disagrees with the table is reported by the check after the branches.
            if (status == 0 && expected != "ERR") {
                // A NaN has many bit patterns, so being one is enough. Any other value must agree
                // in all 64 bits, which also tells -0.0 from 0.0 and catches an error of one last
                // place.
                if (std::isnan(double_of(expected))) {
                    EXPECT_TRUE(std::isnan(v)) << where;
                } else {
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(v), hex64(expected)) << where << " " << v;
                }
            }
        } else if (type == "r4") {
            float v = 0;
            status = platform::read_record(format, text, {ReadTarget(v)});
            if (status == 0 && expected != "ERR") {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(v), hex64(expected)) << where << " " << v;
            }
        } else if (type == "i4") {
            std::int32_t v = 0;
            status = platform::read_record(format, text, {ReadTarget(v)});
            if (status == 0 && expected != "ERR") {
                EXPECT_EQ(std::to_string(v), expected) << where;
            }
        } else if (type == "l") {
            bool v = false;
            status = platform::read_record(format, text, {ReadTarget(v)});
            if (status == 0 && expected != "ERR") {
                EXPECT_EQ(v ? "T" : "F", expected) << where;
            }
        } else {
            std::string v = "xxxxxxxx";
            status = platform::read_record(format, text, {ReadTarget(v)});
            if (status == 0 && expected != "ERR") {
                EXPECT_EQ("[" + v + "]", expected) << where;
            }
        }
        if (expected == "ERR") {
            EXPECT_NE(status, 0) << where;
        } else {
            EXPECT_EQ(status, 0) << where;
        }
        ++checked;
    }
    EXPECT_GT(checked, 400);
}

TEST(EditsTable, ListDirectedReadsMatchGfortran) {
    int checked = 0;
    for (const TableLine& t : table()) {
        if (t.fields[0] != "L") continue;
        ASSERT_EQ(t.fields.size(), 5u) << "line " << t.number;
        const std::string& text = t.fields[1];
        const std::string& types = t.fields[2];
        const std::string& expected_status = t.fields[3];
        std::vector<std::string> expected = split(t.fields[4], ';', 10);
        std::string where = "line " + std::to_string(t.number) + ": [" + text + "]";
        int status = 0;
        std::vector<std::string> got;
        if (types == "r8;r8;r8") {
            // A null value in the list leaves its target as it was, so -9 in the expected values
            // marks an item that was skipped or not reached.
            std::array<double, 3> x{-9, -9, -9};
            status = platform::read_list(text, std::span<double>(x));
            for (double v : x) {
                char h[20];
                std::snprintf(h, sizeof h, "%016llX",
                              static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
                // All NaNs are written as one pattern, so the comparison does not hang on their
                // payload or sign.
                got.push_back(std::isnan(v) ? "7FF8000000000000" : h);
            }
        } else if (types == "i4;i4;i4") {
            std::array<std::int32_t, 3> j{-9, -9, -9};
            status = platform::read_list(text, {ReadTarget(j[0]), ReadTarget(j[1]), ReadTarget(j[2])});
            for (std::int32_t v : j) got.push_back(std::to_string(v));
        } else {
            std::int32_t j = -9;
            double x = -9;
            std::string a = "xxxxxxxx";
            bool l = false;
            status = platform::read_list(text, {ReadTarget(j), ReadTarget(x), ReadTarget(a), ReadTarget(l)});
            char h[20];
            std::snprintf(h, sizeof h, "%016llX",
                          static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
            got = {std::to_string(j), h, "[" + a + "]", l ? "T" : "F"};
        }
        std::string st = status == 0 ? "OK" : status < 0 ? "EOF" : "ERR";
        EXPECT_EQ(st, expected_status) << where;
        // After an error gfortran leaves the targets in an unspecified state; compare
        // the values only for complete or ended reads.
        if (expected_status != "ERR") {
            EXPECT_EQ(got, expected) << where;
        }
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// ---- Direct edit functions ------------------------------------------------------

TEST(EditFunctions, StringFormsMatchTheFormatInterpreter) {
    EXPECT_EQ(platform::edit_f(3.14159, 8, 3), "   3.142");
    // The last argument is the scale factor. With F it changes the number shown, here by 10: 0.05
    // gives 0.500.
    EXPECT_EQ(platform::edit_f(0.05, 10, 3, 1), "     0.500");
    EXPECT_EQ(platform::edit_e(1234.5, 12, 5), " 0.12345E+04");
    // With E a scale factor of 1 moves one digit in front of the point and lowers the exponent to
    // match, so the value stays the same.
    EXPECT_EQ(platform::edit_e(1234.5, 12, 5, 1), " 1.23450E+03");
    // An exponent of three digits takes the place of the letter E in the two-digit form; an
    // explicit exponent width of 3, as in the next case, keeps the letter.
    EXPECT_EQ(platform::edit_e(1e-100, 12, 4, 1), "  1.0000-100");
    EXPECT_EQ(platform::edit_e(1e-100, 13, 4, 1, 3), "  1.0000E-100");
    EXPECT_EQ(platform::edit_d(1234.5, 12, 5), " 0.12345D+04");
    EXPECT_EQ(platform::edit_es(1234.5, 12, 4), "  1.2345E+03");
    // 1234.5 lies below 10^5, so G with five digits shows it as F, in the first eight columns, and
    // leaves four blanks where the exponent would be. The next case, 1.2345E+13, is too large for
    // that and takes the E form with its scale factor.
    EXPECT_EQ(platform::edit_g(1234.5, 12, 5), "  1234.5    ");
    EXPECT_EQ(platform::edit_g(1234.5e10, 12, 5, 1), " 1.23450E+13");
    EXPECT_EQ(platform::edit_i(-42, 6, 3), "  -042");
    EXPECT_EQ(platform::edit_i(0, 4, 0), "    ");
    EXPECT_EQ(platform::edit_l(true, 3), "  T");
    // A field shorter than the text keeps its first characters; a wider one puts the blanks in
    // front.
    EXPECT_EQ(platform::edit_a("HELLO", 3), "HEL");
    EXPECT_EQ(platform::edit_a("HI", 4), "  HI");
}

TEST(EditFunctions, ZeroWidthGivesMinimalFields) {
    EXPECT_EQ(platform::edit_i(-17, 0), "-17");
    EXPECT_EQ(platform::edit_i(5, 0, 3), "005");
    // At width 0 the optional zero before the point goes, but 0. below keeps its digit because
    // nothing else would be left.
    EXPECT_EQ(platform::edit_f(-0.1, 0, 3), "-.100");
    EXPECT_EQ(platform::edit_f(12.6, 0, 0), "13.");
    EXPECT_EQ(platform::edit_f(0.0, 0, 0), "0.");
    EXPECT_EQ(platform::edit_f(HUGE_VAL, 0, 2), "Inf");
    EXPECT_EQ(platform::edit_l(false, 0), "F");
}

TEST(EditFunctions, SpanFormsFillTheFieldAndReportOverflow) {
    // The width is the size of the span. The one array serves all the calls, so each must fill all
    // six places for its check to hold.
    std::array<char, 6> field{};
    EXPECT_TRUE(platform::edit_f(field, 2.5, 2));
    EXPECT_EQ(std::string(field.data(), field.size()), "  2.50");
    // 12345.00 needs eight columns; the field is filled with stars and the result is false, so
    // nothing of the former text is left to be taken for a number.
    EXPECT_FALSE(platform::edit_f(field, 12345.0, 2));
    EXPECT_EQ(std::string(field.data(), field.size()), "******");
    EXPECT_FALSE(platform::edit_i(field, 1234567));
    EXPECT_EQ(std::string(field.data(), field.size()), "******");
    EXPECT_TRUE(platform::edit_i(field, -12345));
    EXPECT_EQ(std::string(field.data(), field.size()), "-12345");

    // A slice of a larger record: only the slice is written.
    std::string record = "abcdefghij";
    // -0.5E+00 needs eight characters and the slice has seven, so the zero before the point is
    // dropped. The letters a, b and j around the slice must survive.
    EXPECT_TRUE(platform::edit_e(std::span<char>(record).subspan(2, 7), -0.5, 1));
    EXPECT_EQ(record, "ab-.5E+00j");
}

TEST(EditFunctions, ScaleFactorOutsideTheRangeOfEGivesStars) {
    std::string field(12, ' ');
    EXPECT_FALSE(platform::edit_e(field, 1.5, 5, 7));   // k must be below d + 2
    EXPECT_EQ(field, "************");
    EXPECT_FALSE(platform::edit_e(field, 1.5, 5, -5));  // k must be above -d
    EXPECT_FALSE(platform::edit_e(field, 1.5, 0, 0));   // E12.0 has no digit to show
    // A scale factor of 1 gives E12.0 one digit before the point, so it becomes valid; 1.5 rounds
    // to 2.
    EXPECT_TRUE(platform::edit_e(field, 1.5, 0, 1));
    EXPECT_EQ(field, "      2.E+00");
    EXPECT_FALSE(platform::edit_g(field, 1.5, 0));
}

TEST(EditFunctions, VeryWideFieldsAreExact) {
    // 2**-60 has 60 decimals; all of them are shown with F80.70.
    std::string s = platform::edit_f(std::ldexp(1.0, -60), 80, 70);
    EXPECT_EQ(s, "        0.0000000000000000008673617379884035472059622406959533691406250000000000");
    std::string big = platform::edit_f(1e300, 400, 1);
    // 1e300 has 301 digits; with the point and one decimal that is 303 characters, leaving 97
    // blanks, which is where the next check starts reading.
    EXPECT_EQ(big.find_first_not_of(' '), 400u - 303u);
    EXPECT_EQ(big.substr(97, 20), "10000000000000000525");  // exact digits of 1e300
    EXPECT_EQ(big.substr(big.size() - 2), ".0");
    EXPECT_EQ(platform::edit_i(7, 60, 50), std::string(10, ' ') + std::string(49, '0') + "7");
}

// ---- Format interpreter -----------------------------------------------------------

TEST(FormatInterpreter, BuildsTheRecordOfAMixedList) {
    std::string out;
    EXPECT_EQ(platform::format_record("(1X,A,I5,1PE12.5,F8.2,2X,'text')",
                                      {"NODE", 42, 1.5, 2.25f}, out),
              0);
    // The 1P before E12.5 stays in force for the edits after it, so F8.2 shows 2.25 as 22.50.
    EXPECT_EQ(out, " NODE   42 1.50000E+00   22.50  text");
}

TEST(FormatInterpreter, StopsAtTheFirstDataEditWithoutValue) {
    std::string out;
    EXPECT_EQ(platform::format_record("('A=',I3,' B=',I3,' end')", {7}, out), 0);
    // The literal before the second I3 is still written; the record ends at the edit that finds no
    // value, so ' end' is missing.
    EXPECT_EQ(out, "A=  7 B=");
    EXPECT_EQ(platform::format_record("('only text')", {}, out), 0);
    EXPECT_EQ(out, "only text");
}

TEST(FormatInterpreter, RecordIntoFixedLengthText) {
    std::array<char, 8> rec{};
    EXPECT_EQ(platform::format_record("(I3)", {std::size_t{5}}, std::span<char>(rec)), 0);
    EXPECT_EQ(std::string(rec.data(), rec.size()), "  5     ");
    // F10.3 makes ten columns, five blanks and 5.000, for a record of eight. The status reports it
    // and the first eight columns are kept.
    EXPECT_EQ(platform::format_record("(F10.3)", std::vector<EditValue>{5.0}, rec),
              platform::kEditRecordOverflow);
    EXPECT_EQ(std::string(rec.data(), rec.size()), "     5.0");
}

TEST(FormatInterpreter, SecondRecordIsAnOverflowOfASingleRecord) {
    std::string out;
    // The slash asks for a second record, which format_record has no place for; the first one
    // stays in out. In the last case no slash is needed: the second value sends the format back to
    // its start, and that begins a record too.
    EXPECT_EQ(platform::format_record("(I3/I3)", {1, 2}, out), platform::kEditRecordOverflow);
    EXPECT_EQ(out, "  1");
    EXPECT_EQ(platform::format_record("(I3)", {1, 2}, out), platform::kEditRecordOverflow);
}

TEST(FormatInterpreter, BadFormatsGiveStatusesNotCrashes) {
    struct Case {
        const char* format;
        int status;
    };
    // Each format meets the single real value 1.5. That makes A and L type mismatches, and it lets
    // 'no data' repeat without end, since no edit in it can take the value.
    const Case cases[] = {
        {"", platform::kEditFormatSyntax},
        {"I5", platform::kEditFormatSyntax},
        {"(I5", platform::kEditFormatSyntax},
        {"(2(I5)", platform::kEditFormatSyntax},
        {"(Q5)", platform::kEditFormatSyntax},
        {"(F5)", platform::kEditFormatSyntax},
        {"(E12.5E)", platform::kEditFormatSyntax},
        {"(E0.3)", platform::kEditFormatSyntax},
        {"(EN12.3)", platform::kEditFormatSyntax},
        {"('open", platform::kEditFormatSyntax},
        {"(5Habc)", platform::kEditFormatSyntax},
        {"(-2X)", platform::kEditFormatSyntax},
        {"(0I5)", platform::kEditFormatSyntax},
        {"(T0,I5)", platform::kEditFormatSyntax},
        {"(99999999999I5)", platform::kEditFormatSyntax},
        {"(7PE12.5)", platform::kEditFormatSyntax},
        {"(G12.0)", platform::kEditFormatSyntax},
        {"(A)", platform::kEditTypeMismatch},
        {"(L2)", platform::kEditTypeMismatch},
        {"('no data')", platform::kEditInfiniteLoop},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(platform::format_record(c.format, {1.5}, out), c.status) << c.format;
    }
    // Deep nesting is refused, not recursed into without limit.
    std::string deep(200, '(');
    deep += "I5";
    deep += std::string(200, ')');
    std::string out;
    EXPECT_EQ(platform::format_record(deep, {1}, out), platform::kEditFormatSyntax);
}

TEST(FormatInterpreter, MangledFormatsNeverCrashOrHang) {
    // Deterministic mutations of real formats: every result is a status, the record
    // stays bounded, and runaway repeat counts stop instead of hanging.
    const std::string seeds[] = {
        "(1X,A,I5,1PE12.5,F8.2,2X,'text')", "(A8,1P4E16.8)", "(2(I3,1X),F6.2)",
        "(T5,I2,TL3,A,TR2,G12.5E3)", "(SP,ES10.3E2,:,BZ,L3/5HHELLO)", "(3(2(I2)))"};
    const std::string alphabet = "()',.:/0123456789EFGILAPXTHS+- \"";
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods; the shift drops eight of
        // them and leaves values from 0 to 65535.
        return (seed >> 8) & 0xFFFF;
    };
    const std::vector<EditValue> values{"ab", 1, 2.5, true, -3, 1e30f, 7.0};
    int checked = 0;
    for (const std::string& base : seeds) {
        for (int round = 0; round < 600; ++round) {
            std::string f = base;
            int edits = 1 + static_cast<int>(next() % 4);
            for (int e = 0; e < edits; ++e) {
                // The position may be one past the last character: an insertion there appends,
                // while erase and replace are skipped by the size test below.
                std::size_t at = next() % (f.size() + 1);
                char c = alphabet[next() % alphabet.size()];
                std::uint32_t op = next() % 3;
                if (op == 0) {
                    f.insert(at, 1, c);
                } else if (at < f.size()) {
                    if (op == 1) {
                        f.erase(at, 1);
                    } else {
                        f[at] = c;
                    }
                }
            }
            std::string out;
            int status = platform::format_record(f, values, out);
            // A write has no input to run out of, so a negative status would be wrong here; the
            // read below may give -1.
            EXPECT_TRUE(status == 0 || status > 0) << f;
            // 2^20, or 1048576 characters, is the most a record may reach whatever its repeat
            // counts and tab positions ask for.
            EXPECT_LE(out.size(), std::size_t{1} << 20) << f;
            std::int32_t i = 0;
            double x = 0;
            std::string a(4, ' ');
            bool l = false;
            status = platform::read_record(f, "  12 3.5E1 T abcd 99",
                                           {ReadTarget(i), ReadTarget(x), ReadTarget(a), ReadTarget(l)});
            EXPECT_TRUE(status >= -1) << f;
            ++checked;
        }
    }
    std::string out;
    EXPECT_EQ(platform::format_record("(999999(999999(999999('x'))))", {}, out),
              platform::kEditRecordOverflow);
    // SP writes nothing, so the length of the record can't stop this one; the repetitions
    // themselves have to be counted.
    EXPECT_EQ(platform::format_record("(999999(999999(999999(SP))))", {}, out),
              platform::kEditRecordOverflow);
    EXPECT_EQ(checked, 3600);
}

TEST(FormatInterpreter, RunawayRepetitionsStopWithTheirStatus) {
    // Repetitions that take no item (empty groups, blank-only groups) and repeated
    // record ends are counted like items: none of these may hang or fill memory.
    struct Case {
        const char* format;
        int single;   // status of a one-record write
        int records;  // status of a many-record write
    };
    // What differs between the two statuses is (3/) with a value waiting: one record overflows at
    // the first slash, while many records end in a loop that takes no value. (2(),I2) shows that
    // empty groups with small counts are valid.
    const Case cases[] = {
        {"(1000000(1000000()))", platform::kEditRecordOverflow, platform::kEditRecordOverflow},
        {"(1000000(1000000(1000000(,))))", platform::kEditRecordOverflow, platform::kEditRecordOverflow},
        {"(1000000(1000000(0P)))", platform::kEditRecordOverflow, platform::kEditRecordOverflow},
        {"(1000000(1000000/))", platform::kEditRecordOverflow, platform::kEditRecordOverflow},
        {"(1000000/)", platform::kEditRecordOverflow, platform::kEditRecordOverflow},
        {"(70000(/))", platform::kEditRecordOverflow, platform::kEditRecordOverflow},
        {"(3/)", platform::kEditRecordOverflow, platform::kEditInfiniteLoop},
        {"(2(),I2)", platform::kEditOk, platform::kEditOk},
        // A field that would end past the record's limit (found by the fuzz harness:
        // the edit was handed an empty field and wrote through it).
        {"(TR1000000,G52313 2.4)", platform::kEditRecordOverflow, platform::kEditRecordOverflow},
        {"(4G52313 2.4)", platform::kEditOk, platform::kEditOk},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(platform::format_record(c.format, {7}, out), c.single) << c.format;
        std::vector<std::string> records;
        const std::vector<EditValue> seven{7};
        EXPECT_EQ(platform::format_records(c.format, seven, records), c.records) << c.format;
        EXPECT_LE(records.size(), std::size_t{1} << 16) << c.format;
        std::int32_t i = 0;
        const int read = platform::read_record(c.format, " 12", {ReadTarget(i)});
        EXPECT_TRUE(read == platform::kEditOk || read == platform::kEditEnd ||
                    read == platform::kEditRecordOverflow) << c.format << " " << read;
    }
    // A real through a G field that would end past the record's limit (found by the
    // fuzz harness: the edit was handed an empty field and wrote through it).
    for (const char* f : {"(TR1000000,G52313 2.4)", "(TR1000000,F52313.2)", "(TR1000000,E52313.2)"}) {
        std::string out;
        EXPECT_EQ(platform::format_record(f, {2.5}, out), platform::kEditRecordOverflow) << f;
    }
    std::vector<std::string> records;
    EXPECT_EQ(platform::format_records("(3/)", std::span<const EditValue>(), records), platform::kEditOk);
    // Three slashes end three records, and the one open at the end of the format is the fourth.
    EXPECT_EQ(records.size(), 4u);
}

TEST(FormatInterpreter, RepeatedGroupsAndReversionGiveRecords) {
    std::vector<std::string> records;
    std::vector<EditValue> values{"TITLE", 1.0, 2.0, 3.0, 4.0, 5.0};
    // The first record takes TITLE, 1.0 and 2.0. Three values are left, so the group runs again
    // for 3.0 and 4.0, and a third record ends after 5.0 at the first edit without a value.
    EXPECT_EQ(platform::format_records("(A8,2(1X,F4.1))", values, records), 0);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], "   TITLE  1.0  2.0");
    // Reversion goes back to the last group with its repeat count.
    EXPECT_EQ(records[1], "  3.0  4.0");
    EXPECT_EQ(records[2], "  5.0");
}

// ---- Input ------------------------------------------------------------------------

// A field read in both precisions at once gives, bit for bit, what the two single reads
// give (or both refuse it): the common forms of the interface files, every other form,
// the ends of single precision and decimals next to a midpoint between two single-
// precision values, then a sweep of random fields of the 16- and 24-column forms.
TEST(ReadFields, RealPairReadsWhatTheTwoSingleReadsRead) {
    const auto check = [](std::string_view field, int d) {
        float f = 0.0f, pf = 0.0f;
        double v = 0.0, pv = 0.0;
        const int sf = platform::read_real(field, d, f), sv = platform::read_real(field, d, v);
        const int sp = platform::read_real_pair(field, d, pf, pv);
        // Both single reads are taken first as the reference. The pair must refuse the field as
        // soon as one of them does, and then its values are not compared.
        EXPECT_EQ(sp, sf != 0 || sv != 0 ? platform::kEditInputConversion : 0) << field;
        if (sp != 0) return;
        // Bits are compared, since == would take -0.0 for 0.0 and would reject two equal NaNs.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(pf), std::bit_cast<std::uint32_t>(f)) << field;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(pv), std::bit_cast<std::uint64_t>(v)) << field;
    };
    for (const char* field :
         {"  1.00000000E+00", " -1.23456789E+05", "  2.10000003E+11", "-0.00000000E+00", "  7.85000000e-03",
          "+1.5E+2", "1.", ".5", "  1234", "1.5+3", "1.0D+02", "1.0Q+02", "1 .5", "", "        ", "-", "INF", " -Inf",
          "NaN", "1.2.3", "1.0E", "1.0E+", "1.0E+99999", "1.0E+9999", "0.0E+10000", "1.0E+39", "3.40282357E+38",
          "3.40282346E+38", "1.17549435E-38", "1.17549430E-38", "1.0E-40", "1.0E-46", "1.0E-400",
          "1.2345678901234567E+00", "  1.0000000000000000E+00", "1.0000000596046447753906250E+00",
          "1.00000005960464477539062E+00", "1.000000059604645E+00", "1.000000059604644E+00",
          // Above the midpoint 1 + 2^-24 by less than half a double unit: its double is
          // the midpoint, which rounds down to single precision, the decimal up.
          "1.00000005960464478E+00", "-1.00000005960464478E+00", "1.0E+3333333333333", "+-1.0", "-+1.0", "--1.0", "16777217.0",
          "16777216.5", "9.99999999999999999999E+00", "123456789012345678901.0", "1.5e-1x"})
        check(field, 8);
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    char text[64];
    for (int k = 0; k < 200000; ++k) {
        // From 0 to 9.99999999 in steps of 1e-8. With exponents from -45 to 44 the products run
        // past both ends of single precision, so overflow and underflow are met as well.
        const double mantissa = double(next() % 1000000000ULL) / 1e8;
        const int exponent = int(next() % 90) - 45;
        const bool wide = k % 4 == 0;
        std::snprintf(text, sizeof text, wide ? "%24.16E" : "%16.8E", (next() & 1 ? -mantissa : mantissa) *
                                                                          std::pow(10.0, exponent));
        check(text, wide ? 16 : 8);
    }
}

TEST(ReadFields, RealFieldRules) {
    double v = -1;
    // Without a point in the field the last two digits are decimals: 1234 is read as 12.34. Under
    // Blanks::Zero, in the next read, the blank is a digit, so 12 34 is 12034 and gives 120.34.
    EXPECT_EQ(platform::read_real("  1234", 2, v), 0);
    EXPECT_DOUBLE_EQ(v, 12.34);
    EXPECT_EQ(platform::read_real("12 34", 2, v, 0, Blanks::Zero), 0);
    EXPECT_DOUBLE_EQ(v, 120.34);
    EXPECT_EQ(platform::read_real("1.5+3", 0, v), 0);
    EXPECT_DOUBLE_EQ(v, 1500.0);
    EXPECT_EQ(platform::read_real("2.5", 0, v, 2), 0);  // a typed point: scale still divides
    EXPECT_DOUBLE_EQ(v, 0.025);
    EXPECT_EQ(platform::read_real("2.5E1", 0, v, 2), 0);  // with an exponent: no scale
    EXPECT_DOUBLE_EQ(v, 25.0);
    v = 7;
    EXPECT_EQ(platform::read_real("1.2.3", 0, v), platform::kEditInputConversion);
    EXPECT_EQ(v, 7);
    float f = 0;
    EXPECT_EQ(platform::read_real("0.1", 0, f), 0);
    EXPECT_EQ(f, 0.1f);
    // Exponents and blanks around them, as gfortran reads them: an exponent value
    // above 9999 is a conversion error (never an overflow of the accumulator); within
    // that range a value beyond the type overflows to infinity or underflows to 0.
    // Blanks between the letter and the sign are skipped; under BZ the blanks after
    // an exponent sign are its digits.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        Blanks blanks;
        int status;
        double value;
    };
    // A 7 as the expected value is the preset of the loop below, that is, a target that was not
    // written. "E -16 " has no digits before the exponent and reads as 0.
    const Case cases[] = {
        {"1E9999", Blanks::Null, 0, inf},
        {"1E+09999", Blanks::Null, 0, inf},
        {"1E-9999", Blanks::Null, 0, 0.0},
        {"1E400", Blanks::Null, 0, inf},
        {"1E10000", Blanks::Null, platform::kEditInputConversion, 7},
        {"1E-10000", Blanks::Null, platform::kEditInputConversion, 7},
        {"0E99999", Blanks::Null, platform::kEditInputConversion, 7},
        {"1e99999999999999999999", Blanks::Null, platform::kEditInputConversion, 7},
        {"1e-99999999999999999999", Blanks::Null, platform::kEditInputConversion, 7},
        {"5E -2", Blanks::Null, 0, 0.05},
        {"5D -2", Blanks::Null, 0, 0.05},
        {"5E -2", Blanks::Zero, 0, 0.05},
        {"E -16 ", Blanks::Null, 0, 0.0},
        {"5- ", Blanks::Zero, 0, 5.0},
        {"5E+ ", Blanks::Zero, 0, 5.0},
        {"5- ", Blanks::Null, platform::kEditInputConversion, 7},
        {"5E+ ", Blanks::Null, platform::kEditInputConversion, 7},
        {"5E    ", Blanks::Zero, platform::kEditInputConversion, 7},
        {"5E+", Blanks::Zero, platform::kEditInputConversion, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"" + (c.blanks == Blanks::Zero ? " BZ" : ""));
        v = 7;
        EXPECT_EQ(platform::read_real(c.text, 0, v, 0, c.blanks), c.status);
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}

TEST(ReadFields, IntegerAndLogicalFields) {
    std::int32_t i = 0;
    // The negative end lies one further from zero than the positive: -2147483648 is read,
    // 2147483648 is refused. The 64-bit reads below test the same pair of limits.
    EXPECT_EQ(platform::read_int(" -2147483648", i), 0);
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_EQ(platform::read_int("2147483648", i), platform::kEditInputConversion);
    std::int64_t j = 0;
    EXPECT_EQ(platform::read_int("-9223372036854775808", j), 0);
    EXPECT_EQ(j, INT64_MIN);
    EXPECT_EQ(platform::read_int("9223372036854775808", j), platform::kEditInputConversion);
    // The blanks after the 1 count as zeros, so the digits are 1, 0, 2, 0; the one in front adds
    // nothing.
    EXPECT_EQ(platform::read_int(" 1 2 ", i, Blanks::Zero), 0);
    EXPECT_EQ(i, 1020);
    bool l = false;
    EXPECT_EQ(platform::read_logical("  .TRUE.", l), 0);
    EXPECT_TRUE(l);
    EXPECT_EQ(platform::read_logical("yes", l), platform::kEditInputConversion);
}

TEST(ReadRecord, SeveralFieldsWithPositioning) {
    std::int32_t n = 0;
    double x = 0;
    std::array<char, 4> name{};
    // I3 takes columns 1 to 3, T8 moves to the A of ABCD and A4 ends at column 11. TL9 then goes
    // from 12 to 3, where F4.1 reads four columns and, with no point in them, makes the last digit
    // a decimal: 712 gives 71.2.
    EXPECT_EQ(platform::read_record("(I3,T8,A4,TL9,F4.1)", "  7 123ABCD",
                                    {ReadTarget(n), ReadTarget(std::span<char>(name)), ReadTarget(x)}),
              0);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(std::string(name.data(), 4), "ABCD");
    EXPECT_DOUBLE_EQ(x, 71.2);  // TL9 goes back to column 3: "7 12", blanks ignored
}

TEST(ReadRecord, NeedsOfANewRecordAreEndOfFile) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    // read_record has a single record, so the slash finds none to go on with. The values read
    // before it stay set, as a shows.
    EXPECT_EQ(platform::read_record("(I2/I2)", " 1 2", {ReadTarget(a), ReadTarget(b)}),
              platform::kEditEnd);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(platform::read_record("(I2)", " 1 2", {ReadTarget(a), ReadTarget(b)}),
              platform::kEditEnd);
    EXPECT_EQ(platform::read_record("('x',I2)", " 1", {ReadTarget(a)}), platform::kEditFormatSyntax);
}

TEST(ReadList, CountsValuesAndNulls) {
    std::array<double, 4> x{0, 0, 0, 0};
    int count = -1;
    EXPECT_EQ(platform::read_list("1.5, ,2*3", std::span<double>(x), &count), 0);
    EXPECT_EQ(count, 4);  // 1.5, a null, 3 twice
    EXPECT_EQ(x[0], 1.5);
    // The null between the commas leaves x[1] at its first value of 0.0, yet it is included in the
    // count.
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(x[3], 3.0);
    // Two values for four targets end the input early; count tells how many were read, here and
    // after the error in the next read, where it is 1.
    EXPECT_EQ(platform::read_list("1 2", std::span<double>(x), &count), platform::kEditEnd);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(platform::read_list("1 abc", std::span<double>(x), &count),
              platform::kEditInputConversion);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(platform::read_list("0*5", std::span<double>(x), &count), platform::kEditListSyntax);
}

}  // namespace
