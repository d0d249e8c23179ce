// services/tests/datadef_test.cpp
//
// The data definitions against the element-type table, drawing lines, face
// lists and component names kept as text in tests/data/ (in their tabular
// notation) and read here independently of the C++ tables.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/tests/message_capture.hpp"

namespace {

// TARVIK_SOURCE_DIR is expected to be a string literal supplied as a macro, so the data files are
// found by a path fixed at build time and not by a search.
std::string data_file(const std::string& name) {
    return std::string(TARVIK_SOURCE_DIR) + "/services/tests/data/" + name;
}

// EXPECT_TRUE does not end the test, and an ASSERT could not be used in a function that returns a
// value. A file that cannot be opened therefore gives a failure and an empty vector, and the
// callers go on with empty lists; the checks on 53 rows, 236 lines and 7 result types then fail
// too.
std::vector<std::string> read_lines(const std::string& name) {
    std::ifstream in(data_file(name));
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Reads the integers between separators; any character of the second argument separates. Empty
// pieces are skipped, and blanks are dropped wherever they stand, so "1 2" reads as 12 unless the
// blank is itself a separator. Anything std::stoi cannot read throws.
std::vector<int> numbers(const std::string& text, const std::string& separators) {
    std::vector<int> out;
    std::string current;
    // One separator is appended so that the last number is stored as well: "1-9-2" runs as
    // "1-9-2-" and gives 1, 9, 2. With an empty separator string the last number would be lost.
    for (char c : text + separators.substr(0, 1)) {
        if (separators.find(c) != std::string::npos) {
            if (!current.empty()) out.push_back(std::stoi(current));
            current.clear();
        } else if (c != ' ') {
            current += c;
        }
    }
    return out;
}

// The members stand in the order of the table's columns, because type_rows fills them by position.
// In lines and faces a 0 means the type has none, and the tests then expect status -2 from DDATT4
// and DDFACE.
struct TypeRow {
    int type, type_class, nodes, dimension, lines, max_line_nodes, faces;
};

// Rows of the element-type table; the general row has type 100 and nodes 21.
std::vector<TypeRow> type_rows() {
    std::vector<TypeRow> rows;
    for (const auto& line : read_lines("element_types.txt")) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        // A row that begins with '|' yields an empty first cell, so the first real column is
        // cells[1]. After the closing '|' std::getline delivers no further cell: seven columns
        // give exactly the eight cells asked for below.
        for (std::string cell; std::getline(in, cell, '|');) {
            const auto a = cell.find_first_not_of(' ');
            // Only blanks are trimmed. A cell of blanks becomes an empty string, which still
            // counts as a cell and keeps the later columns in place.
            cells.push_back(a == std::string::npos ? "" : cell.substr(a, cell.find_last_not_of(' ') - a + 1));
        }
        // Headings, rulings and running text are passed over here: a row counts only if its first
        // column begins with a digit. The cast is needed because std::isdigit is undefined for
        // negative char values.
        if (cells.size() < 8 || cells[1].empty() || !std::isdigit(static_cast<unsigned char>(cells[1][0]))) continue;
        const bool general = cells[1] == "100-163";
        // For the general row the node cell is replaced by 21, the count without optional nodes;
        // the accessor test adds the optional ones itself. An empty face cell is read as 0.
        rows.push_back({general ? 100 : std::stoi(cells[1]), std::stoi(cells[2]),
                        general ? 21 : std::stoi(cells[3]), std::stoi(cells[4]), std::stoi(cells[5]),
                        std::stoi(cells[6]), cells[7].empty() ? 0 : std::stoi(cells[7])});
    }
    return rows;
}

// A list line "- HEAD: BODY." split into its head and body; false for other lines.
bool split_item(const std::string& line, std::string& head, std::string& body) {
    const auto dash = line.find("- ");
    const auto colon = line.find(": ");
    // An empty line has no dash, so the test ends before line.back(), which must not be called on
    // an empty string. The last condition wants the dash to be the first non-blank character,
    // which keeps out sentences with a dash inside.
    if (dash == std::string::npos || colon == std::string::npos || line.back() != '.' ||
        line.find_first_not_of(' ') != dash) {
        return false;
    }
    head = line.substr(dash + 2, colon - dash - 2);
    // The length leaves out the two characters ": " and the final full stop. In "- 8: 1-5-2." the
    // colon is at 3 and the size is 11, so the body is the 5 characters from position 5, "1-5-2".
    body = line.substr(colon + 2, line.size() - colon - 3);
    return true;
}

// Drawing lines by type (general family under 100).
std::map<int, std::vector<std::vector<int>>> line_lists() {
    std::map<int, std::vector<std::vector<int>>> lists;
    for (const auto& line : read_lines("element_lines.txt")) {
        std::string head, body;
        if (!split_item(line, head, body)) continue;
        const int type = head == "100-163" ? 100 : std::stoi(head);
        std::stringstream in(body);
        // Commas part the lines and dashes the nodes of one line. The order of the text is kept,
        // since line k of a type is looked up as element k - 1.
        for (std::string item; std::getline(in, item, ',');) lists[type].push_back(numbers(item, "-"));
    }
    return lists;
}

// Face lists by type (type 20 also stands for the general family).
std::map<int, std::vector<std::vector<int>>> face_lists() {
    std::map<int, std::vector<std::vector<int>>> lists;
    for (const auto& line : read_lines("element_faces.txt")) {
        std::string head, body;
        if (!split_item(line, head, body)) continue;
        std::stringstream in(body);
        for (std::string face; std::getline(in, face, ';');) {
            // A face may carry a label before a colon, which is cut off. Without a colon find
            // returns npos, npos + 1 wraps to 0, and the whole piece is read.
            lists[std::stoi(head)].push_back(numbers(face.substr(face.find(':') + 1), ","));
        }
    }
    return lists;
}

// Result types that share one item in the text each get their own copy of the names, so the map
// has one entry per result type and not per text line. Position i in a list is component number i
// + 1.
std::map<int, std::vector<std::string>> component_lists() {
    std::map<int, std::vector<std::string>> lists;
    for (const auto& line : read_lines("component_names.txt")) {
        std::string head, body;
        if (!split_item(line, head, body)) continue;
        std::vector<std::string> names;
        // Each round takes one quoted name and moves open behind its closing quote; otherwise that
        // quote would be taken as the start of the next name. The text must hold its quotes in
        // pairs.
        for (std::size_t open = body.find('"'); open != std::string::npos; open = body.find('"', open)) {
            const auto close = body.find('"', open + 1);
            names.push_back(body.substr(open + 1, close - open - 1));
            open = close + 1;
        }
        // "1, 2 and 3" or "4 (33 names)": the result types are the numbers before "(".
        std::string types;
        // Turning each non-digit into a comma makes "1, 2 and 3" into "1,,2,,,,,3", and numbers
        // skips the empty pieces. If there is no "(", substr takes the whole head.
        for (char c : head.substr(0, head.find('('))) types += std::isdigit(static_cast<unsigned char>(c)) ? c : ',';
        for (int t : numbers(types, ",")) lists[t] = names;
    }
    return lists;
}

// Number of general type t's node n after renumbering; 0 when absent.
int general_node(int type, int node) {
    // Nodes 1 to 20 exist in each member of the family and keep their numbers.
    if (node <= 20) return node;
    int next = 21;
    for (int optional = 21; optional <= 26; ++optional) {
        // Bit 0 of type - 100 stands for node 21 and bit 5 for node 26; present nodes are numbered
        // on from 21 without gaps. Type 134 is 100 + 2 + 32, so node 22 becomes 21, node 26
        // becomes 22, and nodes 21 and 23 to 25 give 0.
        if (((type - 100) >> (optional - 21)) & 1) {
            if (optional == node) return next;
            ++next;
        }
    }
    // Node 27 is present in each member and follows the last optional one: 21 in type 100, 23 in
    // type 134, 27 in type 163.
    return node == 27 ? next : 0;
}

// The eight characters are blank-padded and have no terminating zero, hence the explicit length.
// For an all-blank name find_last_not_of gives npos, npos + 1 is 0, and the result is empty.
std::string name_text(const std::array<char, 8>& name) {
    std::string text(name.data(), name.size());
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Message state belongs to the module and not to a test, so each test starts from a reset module
// and collects its messages in shown_, where the tests look for warnings or their absence.
class DataDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        services::reset_message_module();
        TALVUN(6, 5, 2);
        MSGDSU(2);
        services_test::bind_message_capture(shown_, pending_);
    }
    // The capture refers to members of this fixture, so it has to be released before they are
    // destroyed. GoogleTest calls TearDown even after a fatal failure in the test body.
    void TearDown() override { services::unbind_message_bridge(); }

    std::vector<std::string> pending_;
    std::vector<services_test::Shown> shown_;
};

// Goes through the numbers -2 to 170, so that gaps between types, zero, negative numbers and both
// ends of the family 100 to 163 are met as well as the listed types.
TEST_F(DataDefinitions, ElementTypeAccessorsMatchTheTableRows) {
    const auto rows = type_rows();
    // The reader skips what it does not recognise, so a changed table layout could drop rows
    // unnoticed. The fixed count catches that.
    ASSERT_EQ(rows.size(), 53u);
    std::map<int, TypeRow> by_type;
    for (const auto& row : rows) by_type[row.type] = row;
    for (int t = -2; t <= 170; ++t) {
        SCOPED_TRACE(t);
        const bool general = t >= 100 && t <= 163;
        const auto it = by_type.find(general ? 100 : t);
        // The 64 numbers from 100 to 163 share the one row kept under 100; from 164 on a number is
        // unknown again.
        const bool known = it != by_type.end() && (general || t < 100);
        // 99 is neither an expected status nor an expected value here, so an output that is not
        // written shows up as a mismatch.
        std::int32_t value = 99, status = 99;
        DDTYPC(t, status);
        EXPECT_EQ(status, known ? 0 : -1);
        DDTYPX(t, value, status);
        EXPECT_EQ(status, known ? 0 : -1);
        EXPECT_EQ(value, known ? (general ? 71 : t) : 0);
        DDNODE(t, value, status);
        if (!known) {
            EXPECT_EQ(status, -1);
            // DDATT5 has no status argument: 0 is its answer both for an unknown type and for a
            // known type without faces.
            DDATT5(t, value);
            EXPECT_EQ(value, 0);
            continue;
        }
        const TypeRow& row = it->second;
        EXPECT_EQ(status, 0);
        // One node is added for each set bit of t - 100. Type 134 gives 34, two bits and 23 nodes;
        // type 163 gives 63, six bits and 27 nodes.
        EXPECT_EQ(value, general ? 21 + std::popcount(static_cast<unsigned>(t - 100)) : row.nodes);
        DDTYPI(t, value, status);
        EXPECT_EQ(value, row.type_class);
        DDATT3(t, value, status);
        EXPECT_EQ(value, row.dimension);
        DDATT4(t, value, status);
        // Status -2 means a known type that has no drawing lines, in contrast to -1 for an unknown
        // type.
        EXPECT_EQ(status, row.lines == 0 ? -2 : 0);
        EXPECT_EQ(value, row.lines);
        DDATT5(t, value);
        EXPECT_EQ(value, row.faces);
        DDFACE(t, value, status);
        EXPECT_EQ(status, row.faces == 0 ? -2 : 0);
        std::int32_t table_type = -7;
        DDTYPN(t, table_type);
        EXPECT_EQ(table_type, general ? 100 : t);
    }
    // DDTYPN reports nothing for an unknown type and leaves its output alone, which the preset -7
    // makes visible.
    std::int32_t table_type = -7;
    DDTYPN(170, table_type);
    EXPECT_EQ(table_type, -7);
}

TEST_F(DataDefinitions, DrawingLinesMatchTheLineListsAndAddUpTo236) {
    const auto lists = line_lists();
    std::size_t total = 0;
    for (const auto& [type, lines] : lists) total += lines.size();
    EXPECT_EQ(total, 236u);
    for (const auto& row : type_rows()) {
        const auto it = lists.find(row.type);
        // For a type without a list the count is 0, so the loop below does not run and the end
        // iterator is never followed.
        const std::size_t expected = it == lists.end() ? 0 : it->second.size();
        if (row.lines != 0) {
            EXPECT_EQ(static_cast<std::size_t>(row.lines), expected) << row.type;
        }
        for (std::size_t k = 1; k <= expected; ++k) {
            const auto& listed = it->second[k - 1];
            // The samples cover no optional node (100), the first one (101), every second one (142
            // is 100 + 2 + 8 + 32, nodes 22, 24 and 26) and all six (163).
            const std::vector<int> types = row.type == 100 ? std::vector<int>{100, 101, 142, 163}
                                                           : std::vector<int>{row.type};
            for (int t : types) {
                SCOPED_TRACE(testing::Message() << "type " << t << " line " << k);
                std::vector<int> want;
                for (int n : listed) {
                    const int mapped = row.type == 100 ? general_node(t, n) : n;
                    // A node that the type lacks is left out of the line, which then has fewer
                    // nodes; the others appear under their new numbers.
                    if (mapped != 0) want.push_back(mapped);
                }
                std::int32_t count = 0, status = 99;
                DDLSTA(t, static_cast<std::int32_t>(k), count, status);
                EXPECT_EQ(status, 0);
                EXPECT_EQ(count, static_cast<std::int32_t>(want.size()));
                std::array<std::int32_t, 3> nodes{};
                DDLSTB(t, static_cast<std::int32_t>(k), count, nodes, status);
                EXPECT_EQ(status, 0);
                EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), want);
            }
        }
        // Asks for one line past the end. A type with lines answers -3, one without any -2, and
        // the count is set back from 9 to 0 in both cases.
        std::int32_t count = 9, status = 0;
        DDLSTA(row.type, static_cast<std::int32_t>(expected) + 1, count, status);
        EXPECT_EQ(status, expected == 0 ? -2 : -3) << row.type;
        EXPECT_EQ(count, 0);
    }
}

TEST_F(DataDefinitions, LineAccessorsAtTheEdges) {
    std::array<std::int32_t, 3> nodes{};
    std::int32_t count = 0, status = 0;
    DDLSTB(101, 21, count, nodes, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), (std::vector<int>{12, 21, 9}));
    DDLSTB(100, 21, count, nodes, status);
    EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), (std::vector<int>{12, 9}));
    DDLSTA(100, 21, count, status);
    EXPECT_EQ(count, 2);
    std::int32_t lines = 0;
    DDATT4(2, lines, status);
    EXPECT_EQ(status, -2);
    // Line numbers count from 1, so for type 24 both 5 and 0 are refused with -3. An unknown type
    // such as 4 is answered with -1 whatever the line.
    DDLSTA(24, 5, count, status);
    EXPECT_EQ(status, -3);
    DDLSTA(24, 0, count, status);
    EXPECT_EQ(status, -3);
    DDLSTA(4, 1, count, status);
    EXPECT_EQ(status, -1);
    // A collapsed transition line is returned as it stands.
    DDLSTB(36, 6, count, nodes, status);
    EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), (std::vector<int>{9, 9, 9}));
}

TEST_F(DataDefinitions, RenumberingDropsAbsentOptionalNodes) {
    const std::array<std::int32_t, 8> in = {1, 20, 21, 22, 23, 24, 26, 27};
    std::array<std::int32_t, 8> out{};
    std::int32_t count = 0;
    // Type 100 has no optional node: 21 to 26 disappear from the list and 27 moves up to 21.
    // Entries of out behind count are not cleared between calls, so only the first count entries
    // are compared.
    DDRNUM(100, in, 8, out, count);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + count), (std::vector<int>{1, 20, 21}));
    DDRNUM(100 + 2 + 32, in, 8, out, count);  // nodes 22 and 26 present
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + count), (std::vector<int>{1, 20, 21, 22, 23}));
    DDRNUM(163, in, 8, out, count);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + count), (std::vector<int>(in.begin(), in.end())));
    // For a type outside the family the list passes through unchanged, although it holds numbers
    // from 21 on.
    DDRNUM(20, in, 8, out, count);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + count), (std::vector<int>(in.begin(), in.end())));
}

TEST_F(DataDefinitions, SolidFacesMatchTheFaceLists) {
    const auto lists = face_lists();
    // 137 is 100 + 1 + 4 + 32, with nodes 21, 23 and 26. The members of the family are compared
    // with list 20 as it stands, without general_node, because optional nodes do not change the
    // faces.
    for (int t : {20, 21, 30, 31, 32, 33, 36, 37, 38, 100, 137, 163}) {
        const auto& faces = lists.at(t >= 100 ? 20 : t);
        std::int32_t column = 0, status = 0;
        DDFACE(t, column, status);
        EXPECT_EQ(static_cast<std::size_t>(column), faces.size()) << t;
        for (std::size_t f = 1; f <= faces.size(); ++f) {
            std::array<std::int32_t, 27> nodes{};
            std::int32_t count = 0;
            ELBNSD(t, static_cast<std::int32_t>(f), count, nodes, status);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), faces[f - 1])
                << "type " << t << " face " << f;
        }
        std::array<std::int32_t, 27> nodes{};
        // The preset 5 lets the last check show that the count is set to 0 when a face number is
        // refused.
        std::int32_t count = 5;
        ELBNSD(t, static_cast<std::int32_t>(faces.size()) + 1, count, nodes, status);
        EXPECT_EQ(status, -3) << t;
        ELBNSD(t, 0, count, nodes, status);
        EXPECT_EQ(status, -3) << t;
        EXPECT_EQ(count, 0);
    }
}

// Surface types return their nodes in an order of their own: types 8 and 6 interleave two runs of
// numbers (1, 5, 2, 6, ...), type 61 counts straight on. Face 2 of type 57 starts at node 9, but
// that of type 58 at node 10. Type 70 succeeds with an empty list.
TEST_F(DataDefinitions, SurfaceFaceNodeOrders) {
    struct Case {
        int type, face;
        std::int32_t status;
        std::vector<int> nodes;
    };
    const Case cases[] = {
        {8, 1, 0, {1, 5, 2, 6, 3, 7, 4, 8}},
        {6, 1, 0, {1, 4, 2, 5, 3, 6}},
        {61, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {9, 1, 0, {1, 2, 3, 4}},
        {57, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {57, 2, 0, {9, 10, 11, 12, 13, 14, 15, 16}},
        {58, 2, 0, {10, 11, 12, 13, 14, 15, 16, 17}},
        {56, 2, 0, {5, 6, 7, 8}},
        {70, 1, 0, {}},
    };
    for (const auto& c : cases) {
        std::array<std::int32_t, 27> nodes{};
        std::int32_t count = -1, status = 99;
        ELBNSD(c.type, c.face, count, nodes, status);
        EXPECT_EQ(status, c.status) << c.type;
        EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), c.nodes) << c.type;
    }
    std::array<std::int32_t, 27> nodes{};
    std::int32_t count = 0, status = 0;
    // Status 1 is no refusal: the type is known and the count is still delivered, here 4, but
    // there is no face order for it.
    ELBNSD(5, 1, count, nodes, status);  // a surface type without a face order
    EXPECT_EQ(status, 1);
    EXPECT_EQ(count, 4);
    ELBNSD(2, 1, count, nodes, status);  // a line type
    EXPECT_EQ(status, 1);
    ELBNSD(4, 1, count, nodes, status);
    EXPECT_EQ(status, -1);
}

TEST_F(DataDefinitions, SolidWithoutFaceListStopsAsInconsistentTables) {
    std::array<std::int32_t, 27> nodes{};
    std::int32_t count = 0, status = 0;
    try {
        ELBNSD(22, 1, count, nodes, status);
        // FAIL records the failure and returns from the test; it is not caught by the handler
        // below, which takes only the program stop.
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 1);
    }
    // Needed before shown_.back(), which is undefined on an empty vector. The stop is expected to
    // have left its report as the last message.
    ASSERT_FALSE(shown_.empty());
    bool reported = false;
    for (const auto& line : shown_.back().lines) {
        if (line.find("KOVRIN INCONSISTENT - ELEMENT TYPE     22") != std::string::npos) reported = true;
    }
    EXPECT_TRUE(reported);
}

TEST_F(DataDefinitions, ComponentNamesMatchTheNameLists) {
    const auto lists = component_lists();
    ASSERT_EQ(lists.size(), 7u);
    for (const auto& [type, names] : lists) {
        std::vector<std::int32_t> numbers(names.size());
        // The components are asked for backwards, with 33 names as 33, 32, ..., 1. A routine that
        // ignored the numbers and copied its table from the start would then fail.
        for (std::size_t i = 0; i < names.size(); ++i) numbers[i] = static_cast<std::int32_t>(names.size() - i);
        std::vector<std::array<char, 8>> out(names.size());
        std::int32_t status = 99;
        CMPNAM(type, static_cast<std::int32_t>(numbers.size()), numbers, out, status);
        EXPECT_EQ(status, 0);
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(name_text(out[i]), names[static_cast<std::size_t>(numbers[i] - 1)]) << type;
        }
    }
    EXPECT_EQ(lists.at(4).size(), 33u);
    EXPECT_EQ(lists.at(5).size(), 26u);
    EXPECT_EQ(lists.at(6).size(), 19u);
    // Valid requests, up to the last component of each list, must not produce a message.
    EXPECT_TRUE(shown_.empty());
}

TEST_F(DataDefinitions, ComponentOutOfRangeGetsDummyNameAndWarning) {
    const std::array<std::int32_t, 3> numbers = {31, 40, 1};
    std::array<std::array<char, 8>, 3> names;
    for (auto& n : names) n.fill('?');
    std::int32_t status = 0;
    // Component 31 is valid, 40 lies beyond the 33 names of result type 4 and gets a name made
    // from its number. Work ends there: component 1 would be valid, but its entry keeps the
    // question marks. Names before the bad number remain usable.
    CMPNAM(4, 3, numbers, names, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(name_text(names[0]), "SIGP1");
    EXPECT_EQ(name_text(names[1]), "COMP40");
    EXPECT_EQ(std::string(names[2].data(), 8), "????????");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, 0);  // severity 1: information
    ASSERT_EQ(shown_[0].lines.size(), 2u);
    EXPECT_NE(shown_[0].lines[0].find("KOVRIN::CMPNAM WARNING: Comp. 40, result type 4 is out of range [1,33]."),
              std::string::npos);
    EXPECT_NE(shown_[0].lines[1].find("Dummy component name generated: COMP40"), std::string::npos);
}

TEST_F(DataDefinitions, UnknownResultTypeIsReportedAndLeavesNames) {
    const std::array<std::int32_t, 1> numbers = {1};
    std::array<std::array<char, 8>, 1> names;
    names[0].fill('?');
    std::int32_t status = 0;
    // The result type is checked before any name is written: 8 is above the highest type, 7, so
    // the entry keeps its question marks even though component 1 is an ordinary number.
    CMPNAM(8, 1, numbers, names, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(std::string(names[0].data(), 8), "????????");
    ASSERT_EQ(shown_.size(), 1u);
    ASSERT_EQ(shown_[0].lines.size(), 3u);
    EXPECT_NE(shown_[0].lines[0].find("SPECIFIED RESULT TYPE:        8 IS UNKNOWN,"), std::string::npos);
    EXPECT_NE(shown_[0].lines[1].find("IT SHOULD BE IN THE REGION [1,7]."), std::string::npos);
    EXPECT_NE(shown_[0].lines[2].find("REPORTED BY ROUTINE \"CMPNAM\"."), std::string::npos);
}

}  // namespace
