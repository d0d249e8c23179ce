// fatigue/startup/tests/transfer_details_session_test.cpp
//
// What a transfer keeps of the file in the cases the plain plate does not show: the
// main job on a file whose elements and nodes are named by text records (the same
// sets, usage factors and print as without the texts, names aside), a node shared by
// more members than its member list holds, and the member names that the lookups of
// the other parts read back (QVGMEM).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "bxf_cards.hpp"
#include "environment/library/table_access.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;

using model_session::example_plate;

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The print file's pages with an element's text name ("e5035", the generator's
// texts) written as its number.
std::vector<std::string> print_lines(const std::filesystem::path& file, bool texts) {
    std::vector<std::string> out = model_session::print_pages(file);
    const std::regex name("e(50[0-9][0-9])");
    if (texts)
        for (std::string& l : out) l = std::regex_replace(l, name, "$1 ");
    return out;
}

// The main job's command file on the example plate with texts gives the same named
// sets, the same usage factors and the same print as without them: the sets find
// their members by number and the run takes each element's number from its element.
TEST(TransferDetailsSession, MainJobOnAFileWithTextsGivesTheSameSetsAndResults) {
    const std::string commands =
        read(std::filesystem::path(TARVIK_SOURCE_DIR) / "examples/plate-fatigue/fatigue.cmd");
    ASSERT_FALSE(commands.empty());
    std::vector<std::string> sets[2], boxes[2], prints[2];
    for (int texts = 0; texts < 2; ++texts) {
        SCOPED_TRACE(texts ? "with texts" : "without texts");
        const auto f = model_session::folder(texts ? "main_job_texts" : "main_job_plain");
        model_session::write_results_file(f, "example", example_plate(texts != 0));
        const auto s = model_session::run(f, "example", "NEW", commands);
        EXPECT_EQ(s.exit_status, 0) << s.output;
        EXPECT_FALSE(has(s.output, "is illegal")) << s.output;
        sets[texts] = model_session::lines_with(s.output, "Set ");
        for (const char* line : {"Number of Member Sets Transferred.... : 2", "Number of Joint Sets Transferred..... : 2",
                                 "Set    PLATE has     36 elements. All elements are transferred"})
            EXPECT_TRUE(has(s.output, line)) << line;
        boxes[texts] = model_session::lines_with(s.output, "Number of fatigue failures");
        prints[texts] = print_lines(f / "example.LIS", texts != 0);
        Database db(f / "example.MOD");
        db.open(2);
        const auto members = db.records("MEM.NAM");
        ASSERT_EQ(members.size(), 36u);
        EXPECT_EQ(db.text("MEM.NAM", members.front(), 8), texts ? "   e5001" : "    5001");
    }
    EXPECT_EQ(sets[1], sets[0]);
    EXPECT_EQ(boxes[1], boxes[0]);
    ASSERT_FALSE(prints[0].empty());
    EXPECT_EQ(prints[1], prints[0]);
}

// A node used by 81 elements keeps 80 of them in its member list; the 81st element
// is reported and still transferred. (A fan: every element of a 9 x 9 plate is given
// node 1 as its first node.)
TEST(TransferDetailsSession, ANodeOfEightyOneElementsListsEightyOfThem) {
    const auto f = model_session::folder("joint_cap");
    interface::ModelOptions o;
    o.nx = 9;
    o.ny = 9;
    o.directions = 1;
    o.frequencies = 2;
    model_session::write_results_file(f, "plate", o, [](const std::filesystem::path& bxf) {
        bxf_cards::change(bxf, "GELMNT1", [](std::vector<double>& w) {
            ASSERT_GE(w.size(), 8u);
            if (w[4] != 1.0 && w[5] != 1.0 && w[6] != 1.0 && w[7] != 1.0) w[4] = 1.0;  // word 6: the first node
        });
    });
    const auto s = model_session::run(f, "JACKET", "NEW",
                                      "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE TRANSFER 1 MODEL LOADS 'None'\nFILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, " Too many Members connected to Joint 1\n"));
    EXPECT_TRUE(has(s.output, "Number of Elements Transferred....... : 81"));
    Database db(f / "JACKET.MOD");
    db.open(2);
    const auto members = db.records("MEM.NAM");
    ASSERT_EQ(members.size(), 81u);
    std::int32_t node1 = 0;
    for (std::int32_t r : db.records("JNT.INT"))
        if (db.integer("JNT.INT", r) == 1) node1 = r;
    ASSERT_GT(node1, 0);
    const auto list = db.integers("JNT.MEM", node1);
    ASSERT_EQ(list.size(), 80u);
    EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()),
              std::vector<std::int32_t>(members.begin(), members.begin() + 80));
    // The 81st member still knows its joint.
    EXPECT_EQ(db.integers("MEM.JNT", members.back()).front(), node1);
}

// The members of a transferred model as the lookups of the other parts name them:
// QVGMEM gives a member's name (the members carry no status codes, so a kind that
// asks for them gives none), a blank for what is not a live member, and transferred
// members carry no weld normal line (0).
TEST(TransferDetailsSession, TransferredMembersAreNamedByTheirRecords) {
    const auto f = model_session::folder("member_names");
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 1;
    o.texts = true;
    model_session::write_results_file(f, "plate", o);
    ASSERT_EQ(model_session::run(f, "JACKET", "NEW",
                                 "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE TRANSFER 1 MODEL LOADS 'None'\nFILE EXIT\n")
                  .exit_status,
              0);
    Database db(f / "JACKET.MOD");
    db.open(2);
    environment::reset_table_access();
    const auto members = db.records("MEM.NAM");
    ASSERT_EQ(members.size(), 2u);
    auto name_of = [](std::int32_t rec, std::string_view kind) {
        std::string name(8, '?');
        QVGMEM(rec, kind, name);
        return name;
    };
    EXPECT_EQ(name_of(members[0], " "), "   e5001");
    EXPECT_EQ(name_of(members[1], " "), "   e5002");
    EXPECT_EQ(name_of(members[0], "C"), std::string(8, ' '));
    EXPECT_EQ(name_of(members[0], "B"), std::string(8, ' '));
    EXPECT_EQ(name_of(db.records("JNT.NAM").front(), " "), std::string(8, ' '));
    for (std::int32_t r : members) EXPECT_EQ(db.integer("MEM.WNL", r), 0);
    // A member whose session index is negative is no live member.
    std::int32_t t = 0, key = 0, k = 0, st = 0, minus = -1;
    RQFNAM("MEM.KEY", t, key, k, st);
    RQXI1(storage::JPUT, t, members[1], key, minus);
    EXPECT_EQ(name_of(members[1], " "), std::string(8, ' '));
    environment::reset_table_access();
}

}  // namespace
