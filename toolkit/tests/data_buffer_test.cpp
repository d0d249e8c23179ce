// toolkit/tests/data_buffer_test.cpp
//
// The keyed data buffers: key modes, typed gets and puts, empty vectors, failures
// through the status record, and the text form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/messages/status_records.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit_fixture.hpp"

namespace {

class DataBuffers : public ToolkitTest {
protected:
    // The severity that STSGET also delivers is dropped, so tests compare the code alone.
    std::int32_t status_code() {
        std::int32_t code = 0, severity = 0;
        STSGET(code, severity);
        return code;
    }
};

TEST_F(DataBuffers, DefaultBufferIgnoresCaseWenLoxDoesNot) {
    EXPECT_EQ(BfPutInt("Ident", 1), 0);
    std::int32_t v = 0;
    // The key was stored as "Ident" and is found as "IDENT" while the default buffer is current.
    EXPECT_EQ(BfGetInt("IDENT", v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(toolkit::current_buffer().name, "DEFAULT");
    toolkit::select_wenlox();
    EXPECT_EQ(BfPutInt("Ident", 2), 0);
    // The same spelling change now misses. The failed get also sets v to 0, although it held 1
    // from the earlier get.
    EXPECT_EQ(BfGetInt("IDENT", v), -1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(status_code(), -1);
}

TEST_F(DataBuffers, VectorGetOfScalarAndEmptyVectors) {
    ASSERT_EQ(BfPutDbl("d", 2.5), 0);
    // The count starts at -1 so that a call leaving it untouched cannot pass as 0 or 1.
    std::int32_t n = -1;
    std::vector<double> out;
    EXPECT_EQ(BfGetDvc("d", 0, 0, n, out), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(out, std::vector<double>{2.5});
    // Raising the second number to 1 leaves nothing of a one-value entry, yet the call still
    // returns 0 with an empty vector.
    EXPECT_EQ(BfGetDvc("d", 0, 1, n, out), 0);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(out.empty());

    // A zero count succeeds even with a null pointer, and no entry is made for a new key.
    EXPECT_EQ(BfPutIvc("none", 0, nullptr), 0);
    EXPECT_EQ(BfFindEntry("none"), nullptr);
    const std::int32_t v[] = {1, 2, 3};
    EXPECT_EQ(BfPutIvc("iv", 3, v), 0);
    // For a key that already exists the zero count empties the entry but keeps it: three values
    // become none, and the key is still found.
    EXPECT_EQ(BfPutIvc("iv", 0, v), 0);
    EXPECT_NE(BfFindEntry("iv"), nullptr);
    EXPECT_EQ(BfGetNval("iv"), 0);
}

TEST_F(DataBuffers, AbsentTextAndTextLengths) {
    EXPECT_EQ(BfPutTxt("t", std::nullopt), 0);
    EXPECT_EQ(BfGetNval("t"), 1);
    // The text starts as "x" to show that the get resets it. An absent text still counts as one
    // stored value.
    std::optional<std::string> text = "x";
    EXPECT_EQ(BfGetTxt("t", text), 0);
    EXPECT_FALSE(text.has_value());
    const std::optional<std::string> tv[] = {"ab", "abcde", std::nullopt};
    EXPECT_EQ(BfPutTvc("tv", 3, tv), 0);
    // The length is that of the longest element: "ab" gives 2, "abcde" gives 5, and the absent one
    // does not matter.
    EXPECT_EQ(BfGetTxtLen("tv"), 5);
    EXPECT_EQ(BfPutInt("i", 3), 0);
    EXPECT_EQ(BfGetTxtLen("i"), 0);
    EXPECT_EQ(BfGetType("tv").value(), "TVC");
    EXPECT_FALSE(BfGetType("missing").has_value());
}

TEST_F(DataBuffers, WrongTypeLeavesEntryAndReportsTypes) {
    ASSERT_EQ(BfPutInt("k", 5), 0);
    EXPECT_EQ(BfPutTxt("k", "text"), -2);
    std::int32_t v = 0;
    EXPECT_EQ(BfGetInt("k", v), 0);
    EXPECT_EQ(v, 5);
    // The value starts at 1, so the 0 checked below proves that a get of the wrong type clears its
    // output.
    float r = 1;
    EXPECT_EQ(BfGetRea("k", r), -2);
    EXPECT_EQ(r, 0.0f);
    std::optional<std::string> one;
    EXPECT_EQ(BfGetTv1("k", 0, one), -2);
    MSGSTA(9);
    EXPECT_TRUE(shown_contains("Key: k contains INT data, not TVC or TXT data"));
    const std::optional<std::string> tv[] = {"a", "b"};
    ASSERT_EQ(BfPutTvc("tv", 2, tv), 0);
    // Indexes start at 0, so with two values index 2 is the first one outside and gives -3 rather
    // than the type failure -2.
    EXPECT_EQ(BfGetTv1("tv", 2, one), -3);
    MSGSTA(9);
    EXPECT_TRUE(shown_contains("Illegal index: 2 for TVC Key: tv"));
}

TEST_F(DataBuffers, IterationFollowsInsertionOrder) {
    (void)BfPutInt("b", 1);
    (void)BfPutInt("a", 2);
    (void)BfPutInt("c", 3);
    // Removing the middle key shows that the walk steps from "b" straight to "c" and does not sort
    // the keys.
    BfDelete("a");
    std::vector<std::string> keys;
    const std::string* key = nullptr;
    std::int32_t type = 0;
    // The loop ends when the key pointer becomes null, so an empty buffer would give no round at
    // all.
    for (BfFirst(key, type); key; BfNext(key, type)) keys.push_back(*key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "c"}));
}

TEST_F(DataBuffers, TextFormQuotesKeysAndTexts) {
    BfBufSelect("Listing");
    (void)BfPutTxt("plain", "ab");
    (void)BfPutTxt("with blank", "a b");
    (void)BfPutRea("r", 0.1);
    const std::optional<std::string> tv[] = {"x", std::nullopt};
    (void)BfPutTvc("tv", 2, tv);
    const auto dir = std::filesystem::path(testing::TempDir()) / "tarvik_bfwrite_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "buffer.txt").string();
    BfBufWrite(path);
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string written = ss.str();
    // Searching backwards from position 0 can match only at the start, so this heading must open
    // the file.
    EXPECT_EQ(written.rfind("% Format:  TYP key value            for INT DBL REA TXT\n", 0), 0u);
    EXPECT_NE(written.find(" to: " + path + "\n%\n"), std::string::npos);
    EXPECT_NE(written.find(" TXT plain ab\n"), std::string::npos);
    EXPECT_NE(written.find(" TXT \"with blank\" \"a b\"\n"), std::string::npos);
    // The value 0.1 is held as a float, about 0.10000000149, which ten significant digits show as
    // 0.1000000015.
    EXPECT_NE(written.find(" REA r 0.1000000015\n"), std::string::npos);
    // Vector elements are quoted even without blanks, unlike the single text ab above, and an
    // absent element is written as an empty pair of quotes.
    EXPECT_NE(written.find(" TVC tv     2\n     \"x\"\n     \"\"\n"), std::string::npos);
    EXPECT_NE(written.find("% End of data\n"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(DataBuffers, DumpToUnopenableFileSetsMinusEleven) {
    // The directory does not exist, so the open fails, and the test reads the failure from the
    // status record.
    BfBufDump(std::string_view("/nonexistent/dir/dump.txt"), 0);
    EXPECT_EQ(status_code(), -11);
    EXPECT_EQ(toolkit::map_status(), -90);
}

}  // namespace
