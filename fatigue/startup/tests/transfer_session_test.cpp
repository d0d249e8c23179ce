// fatigue/startup/tests/transfer_session_test.cpp
//
// Sessions of the whole program on a generated model: a new model, FILE OPEN and
// FILE TRANSFER, EXIT, and the model database read back record by record; the same
// model entered again as an old model; and the refusals of the two commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model_session_support.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using model_session::Database;
using model_session::has;

// The counts expected below follow from these options: 2 x 2 elements on 3 x 3 = 9 nodes, and 4
// directions x 3 frequencies = 12 load cases.
interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 4;
    o.frequencies = 3;
    o.named_sets = true;
    return o;
}

// The './' prefix makes the session open the copy of the file in its own folder, so each test must
// have copied plate.BXN there first.
const char kOpenAndTransfer[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n"
    "FILE EXIT\n";

// Each <F> in the text is replaced by the folder's path, and a text without the mark comes back as
// it was. The search starts again from the beginning after each replacement, so the path must not
// hold the mark itself.
std::string with_folder(std::string text, const std::filesystem::path& folder) {
    for (std::size_t at; (at = text.find("<F>")) != std::string::npos;) text.replace(at, 3, folder.string());
    return text;
}

// The results files of the suite, written once before the first session.
const std::filesystem::path& files() {
    // The folder is set up on the first call; later calls return the same path.
    static const std::filesystem::path f = model_session::folder("results_files");
    return f;
}

// The results files are written once for the suite and only copied afterwards. Each test works in
// a folder of its own, so no model database or journal of one test meets that of another. The
// generated model in memory is the source of the expected values.
class TransferSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The name of a variant is also the file name that FILE OPEN gives, without its extension.
        for (const auto& [name, options] : variants()) model_session::write_results_file(files(), name, options);
    }
    // Every results file the suite uses, by name.
    static std::vector<std::pair<std::string, interface::ModelOptions>> variants() {
        // Each variant starts from the plain plate and changes a copy of its options, so it
        // differs from the plate only in what its line says.
        auto with = [](auto change) {
            interface::ModelOptions o = plate();
            change(o);
            return o;
        };
        // The tests rely on the sizes chosen here. 37 directions are one more than the 36 that a
        // model takes, and 7 beams are one more than a printed line of the untreated elements
        // holds.
        return {
            {"plate", plate()},
            {"other", with([](interface::ModelOptions& o) { o.seed = 7; })},
            {"dirs37", with([](interface::ModelOptions& o) { o.directions = 37; o.frequencies = 2; o.named_sets = false; })},
            {"unequal", with([](interface::ModelOptions& o) { o.unequal_frequencies = true; })},
            {"timeh", with([](interface::ModelOptions& o) { o.directions = 1; o.time_steps = 40; o.named_sets = false; })},
            {"missing", with([](interface::ModelOptions& o) { o.set_member_missing = true; })},
            {"beams", with([](interface::ModelOptions& o) { o.beams = 7; o.named_sets = false; })},
            {"gap", with([](interface::ModelOptions& o) { o.case_gap = 3; })},
            {"twolevel", with([](interface::ModelOptions& o) { o.two_level = true; })},
            {"wdresref", with([](interface::ModelOptions& o) { o.wdresref = true; })},
            {"statics", with([](interface::ModelOptions& o) { o.static_components = 3; })},
        };
    }
    void SetUp() override {
        // The folder takes the name of the running test, so two tests of this suite cannot share
        // one.
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The options are those of the file "plate", so nodes, elements and cases can be compared
        // with the database in the generator's order. A test on another variant may use this model
        // only for what that variant leaves unchanged.
        model_ = interface::generate_model(plate());
        copy("plate");
    }
    // An empty target means the test's own folder. A file already there is replaced, so a repeated
    // run of the tests starts from the suite's file.
    void copy(const std::string& name, const std::filesystem::path& to = {}) {
        const auto target = (to.empty() ? folder_ : to) / (name + ".BXN");
        std::filesystem::copy_file(files() / (name + ".BXN"), target, std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::path folder_;
    interface::GeneratedModel model_;
};

// This is the base case of the suite: the printed counts are checked first, then the records of
// both directories against the generated model. The later tests look only at what differs from it.
TEST_F(TransferSession, NewModelOpenTransferAndExitWriteTheModelDatabase) {
    const auto s = model_session::run(folder_, "JACKET", "NEW", with_folder(kOpenAndTransfer, folder_));
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    for (const char* line : {"| Initializing the TARVIK model file       |", "Please proceed as follows:",
                             "Step 1 :........ Read a Results Interface File", "Use command FILE TRANSFER in order to select ONE superelement",
                             "THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS", "Number of Materials Transferred...... : 1",
                             "Number of Joints Transferred......... : 9", "Number of Elements Transferred....... : 4",
                             "Number of Member Sets Transferred.... : 2", "Number of Joint Sets Transferred..... : 2",
                             "Number of Loadcases Transferred...... : 12", "Number of wave directions found ..... : 4",
                             "Number of wave frequencies found .... : 3",
                             "Fatigue check type is set to ........ : STOCHASTIC",
                             "Your current superelement is......... : MODEL", "Your TARVIK session is terminated"})
        EXPECT_TRUE(has(s.output, line)) << line;
    // The journal must hold both commands with their arguments, as the replay test further down
    // feeds it back as input.
    EXPECT_TRUE(has(s.journal, "FILE OPEN BXN-DIRECT-ACCESS"));
    EXPECT_TRUE(has(s.journal, "1 MODEL LOADS 'None'"));

    // The database is opened only after the session has ended, and starts on directory 1. The
    // fields of materials, joints and members need the change to directory 2 further down.
    Database db(folder_ / "JACKET.MOD");
    // Directory 1: the file, the superelement, the load cases and the directions.
    const auto rif = db.records("RIF.IDX");
    ASSERT_EQ(rif.size(), 1u);
    EXPECT_EQ(db.integer("RIF.IDX", rif[0]), 1);
    EXPECT_EQ(db.text("RIF.NAM", rif[0]), "plate");
    EXPECT_EQ(db.text("RIF.LSN", rif[0], 16), "NONE");
    const auto sup = db.records("SUP.NAM");
    ASSERT_EQ(sup.size(), 2u);  // the common data set and the superelement
    EXPECT_EQ(db.text("SUP.NAM", sup[1], 16), "MODEL");
    EXPECT_EQ(db.integer("SUP.DDS", sup[1]), 2);
    const auto res = db.records("RES.IRS");
    ASSERT_EQ(res.size(), model_.cases.size());
    // The records stand in the order of the generated cases, and the number in a record counts
    // from 1: record 0 holds result 1, record 11 holds result 12.
    for (std::size_t k = 0; k < res.size(); ++k) {
        EXPECT_EQ(db.integer("RES.IRS", res[k]), static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(db.integer("RES.CAL", res[k]), 2);
        const std::string number = std::to_string(k + 1);
        // Names made from numbers are right-adjusted in 8 characters, so case 12 is six blanks and
        // "12".
        EXPECT_EQ(db.text("RES.NAM", res[k], 8), std::string(8 - number.size(), ' ') + number);
        EXPECT_EQ(db.text("RES.TXT", res[k], 72), "NONE");
        // The attributes of the file, then the extra entry with the frequency.
        const auto codes = db.integers("RES.ATR", res[k]);
        ASSERT_EQ(codes.size(), 3u);
        EXPECT_EQ(codes[2], 4);
        // The frequency is the last of the reference values, in step with its code, which is the
        // last of the attributes. It is compared exactly, as it must pass through the transfer
        // without rounding.
        EXPECT_EQ(db.reals("RES.REF", res[k]).back(), model_.cases[k].omega);
    }
    const auto fwd = db.records("FWD.DIR");
    ASSERT_EQ(fwd.size(), 4u);
    // The four directions have keys 9000 apart from 36000 upwards, in ascending order. The file
    // with wave references must give the same keys.
    const std::int32_t keys[] = {36000, 45000, 54000, 63000};
    for (std::size_t d = 0; d < fwd.size(); ++d) {
        EXPECT_EQ(db.integer("FWD.DIR", fwd[d]), keys[d]);
        EXPECT_EQ(db.real("FWD.PRB", fwd[d]), 0.0f);
        EXPECT_EQ(db.text("FWD.STA", fwd[d], 8), "$NONE");
        const auto omg = db.reals("FWD.OMG", fwd[d]);
        ASSERT_EQ(omg.size(), 6u);
        // The field holds six values for three frequencies; only the first three are checked for
        // ascending order here.
        EXPECT_TRUE(std::is_sorted(omg.begin(), omg.begin() + 3));
        const auto refs = db.integers("FWD.RES", fwd[d]);
        ASSERT_EQ(refs.size(), 3u);
        // The references are record addresses and not result numbers, so the number is read
        // through each of them. The cases run through the frequencies of one direction before the
        // next: the second frequency of the third direction (d = 2, j = 1) is result 3 x 2 + 1 + 1
        // = 8.
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(db.integer("RES.IRS", refs[j]), static_cast<std::int32_t>(3 * d + j + 1));
    }
    const auto lst = db.records("LST.NAM");
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(db.text("LST.NAM", lst[0], 16), "NONE");
    EXPECT_EQ(db.text_setting("FATIGUE CHECK"), "STOCHASTIC");
    EXPECT_EQ(db.text_setting("SUPERELEMENT"), "MODEL");
    // No step count is set for a file of wave cases, while the rainflow setting has the same value
    // here as after a time-history transfer.
    EXPECT_EQ(db.setting("TIME NOF STEPS"), 0);
    EXPECT_EQ(db.setting("RAINFLOW NOF STEPS"), 14);

    // Directory 2: materials, joints and members as generated.
    db.open(2);
    const auto mat = db.records("MAT.NAM");
    ASSERT_EQ(mat.size(), 1u);
    EXPECT_EQ(db.text("MAT.NAM", mat[0], 8), "       1");
    const auto pro = db.reals("MAT.PRO", mat[0]);
    ASSERT_GE(pro.size(), 7u);
    EXPECT_EQ(pro[0], 2.1e11f);
    EXPECT_EQ(pro[5], 2.0e8f);
    EXPECT_EQ(pro[6], 3.0e8f);
    const auto jnt = db.records("JNT.NAM");
    ASSERT_EQ(jnt.size(), model_.nodes.size());
    // Joints are stored in the order of the generated nodes. The name comes from the external
    // number and the integer field from the internal one; the two must not be mixed up.
    for (std::size_t k = 0; k < jnt.size(); ++k) {
        const auto& n = model_.nodes[k];
        std::string name = std::to_string(n.external);
        EXPECT_EQ(db.text("JNT.NAM", jnt[k], 8), std::string(8 - name.size(), ' ') + name);
        EXPECT_EQ(db.integer("JNT.INT", jnt[k]), n.internal);
        const auto xyz = db.reals("JNT.XYZ", jnt[k]);
        ASSERT_EQ(xyz.size(), 3u);
        EXPECT_EQ(xyz[0], n.x);
        EXPECT_EQ(xyz[1], n.y);
    }
    const auto mem = db.records("MEM.NAM");
    ASSERT_EQ(mem.size(), model_.elements.size());
    for (std::size_t k = 0; k < mem.size(); ++k) {
        const auto& e = model_.elements[k];
        const std::string name = std::to_string(e.external);
        EXPECT_EQ(db.text("MEM.NAM", mem[k], 8), std::string(8 - name.size(), ' ') + name);
        EXPECT_EQ(db.integer("MEM.TYP", mem[k]), 24);
        // Only the first value is compared: it is the element's internal number.
        EXPECT_EQ(db.integers("MEM.CON", mem[k]).front(), e.internal);
        EXPECT_EQ(db.integer("MEM.NSP", mem[k]), e.points);
        // The joints of the member, each listing the member.
        const auto joints = db.integers("MEM.JNT", mem[k]);
        // The joint list may be longer than the element has nodes, so only its leading entries are
        // compared. Each entry is the record address of a joint, and the links must hold both
        // ways: the member names the joint, and the joint lists the member.
        ASSERT_GE(joints.size(), e.nodes.size());
        for (std::size_t j = 0; j < e.nodes.size(); ++j) {
            EXPECT_EQ(db.integer("JNT.INT", joints[j]), e.nodes[j]);
            const auto members = db.integers("JNT.MEM", joints[j]);
            EXPECT_NE(std::find(members.begin(), members.end(), mem[k]), members.end());
        }
        // A plate in the x-y plane: local z is the global z.
        const auto cos = db.reals("MEM.COS", mem[k]);
        ASSERT_EQ(cos.size(), 12u);
        // The ninth cosine is the z component of the local z axis. Its absolute value is taken
        // because the normal may point up or down.
        EXPECT_NEAR(std::fabs(cos[8]), 1.0f, 1e-6f);
    }
}

// The element sets of the file hold their transferred elements: a selection by set
// takes them (the plate of 2 x 2 elements: PLATE the four of its block, CORNER one).
TEST_F(TransferSession, TransferredElementSetsHoldTheirElements) {
    // The three selections are made one after another, each on the result of the one before, so
    // their order decides the counts checked at the end.
    const std::string input = std::string("FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
                                          "FILE TRANSFER 1 MODEL LOADS 'None'\n"
                                          "SELECT ELEMENTS ONLY SET 'PLATE'\n"
                                          "SELECT ELEMENTS EXCLUDE SET 'CORNER'\n"
                                          "SELECT ELEMENTS INCLUDE SET 'CORNER'\n") +
                              "FILE EXIT\n";
    const auto s = model_session::run(folder_, "JACKET", "NEW", with_folder(input, folder_));
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Set    PLATE has      4 elements. All elements are transferred"));
    const std::string count = "Number of Elements in DEFAULT selection..............: ";
    std::vector<std::string> counts;
    // Each pass takes the text from the end of the label to the end of its line. The search then
    // goes on behind that label, so it does not find the same one twice.
    for (std::size_t at = 0; (at = s.output.find(count, at)) != std::string::npos; at += count.size())
        counts.push_back(s.output.substr(at + count.size(), s.output.find('\n', at) - at - count.size()));
    // ONLY takes the 4 elements of PLATE, EXCLUDE drops the one of CORNER and leaves 3, and
    // INCLUDE brings it back to 4.
    EXPECT_EQ(counts, (std::vector<std::string>{"4", "3", "4"}));
}

// The second session gets no open or transfer command, so whatever it reports about superelement,
// loadset and nodes comes from the database that the first one left.
TEST_F(TransferSession, OldModelReentersTheSuperelementAndCountsItsNodes) {
    ASSERT_EQ(model_session::run(folder_, "JACKET", "NEW", with_folder(kOpenAndTransfer, folder_)).exit_status, 0);
    const auto s = model_session::run(folder_, "JACKET", "OLD", "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    // The texts are matched letter for letter, with their spelling and the blanks before the
    // number, so they can change only together with the program's messages.
    for (const char* line : {"Accsessing an OLD database..... Please wait", "OLD journal file opened",
                             "Current Superelement is..... MODEL", "Current Loadset is ......... NONE",
                             "Number of Nodes......... :      9", "No Fatigue Check Results exist.",
                             "Your TARVIK session is terminated"})
        EXPECT_TRUE(has(s.output, line)) << line;
    EXPECT_FALSE(has(s.output, "An error occured"));
}

// An OLD start must not make a model by accident: it ends with status 1, says how to make a new
// one, and leaves no file behind.
TEST_F(TransferSession, OldModelThatDoesNotExistFailsTheStart) {
    const auto s = model_session::run(folder_, "NOSUCH", "OLD", "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(has(s.output, "The model file NOSUCH.MOD does not exist."));
    EXPECT_TRUE(has(s.output, "/STATUS=New makes a new model of that name."));
    // The user gets the plain message in place of the one about a failed call of the database
    // kernel.
    EXPECT_FALSE(has(s.output, "S/R TVINIT, Call to RQDBFO, Status ="));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "NOSUCH.MOD"));
}

// The model keeps its prefix and its name, each as the default of its other files'
// names: either one longer than 72 characters is refused, nothing made. The whole path
// is not kept: a model in a deep folder, its path far longer than 72 characters, starts
// new and old.
TEST_F(TransferSession, APrefixOrNameLongerThanTheModelKeepsIsRefusedALongPathIsNot) {
    const std::string deep = "./" + std::string(68, 'd') + "/";  // 72 characters
    std::filesystem::create_directories(folder_ / deep);
    struct Case {
        std::string name, prefix;
        const char* refusal;  // nullptr: accepted
    };
    // The refused cases are one character over the limit: a name of 73, and a prefix of 2 + 70 + 1
    // = 73. The accepted case has a name of exactly 72 in a deep folder.
    const Case cases[] = {
        {std::string(73, 'M'), "", "The name of the model file is longer than 72 characters:"},
        {"LONG", "./" + std::string(70, 'p') + "/", "The prefix of the model file is longer than 72 characters:"},
        {std::string(72, 'M'), deep, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + c.name);
        // An empty prefix means that no /PREFIX is given at all, not that an empty one is.
        const std::vector<std::string> extra = c.prefix.empty() ? std::vector<std::string>{}
                                                                : std::vector<std::string>{"/PREFIX='" + c.prefix + "'"};
        const auto s = model_session::run(folder_, c.name, "NEW", "FILE EXIT\n", {}, extra);
        // The prefix is joined to the name as plain text, so it must end in a slash to act as a
        // folder.
        const auto model = folder_ / (c.prefix + c.name + ".MOD");
        if (c.refusal) {
            EXPECT_EQ(s.exit_status, 1) << s.output;
            EXPECT_TRUE(has(s.output, c.refusal)) << s.output;
            EXPECT_TRUE(has(s.output, "Start the program in the model's folder with /PREFIX=./")) << s.output;
            EXPECT_FALSE(std::filesystem::exists(model));
            continue;
        }
        // This checks the premise of the accepted case, that its path really is far longer than
        // the limit. The 68 letters of the folder, a slash, the 72 of the name and the 4 of ".MOD"
        // make 145 before the test's own folder is counted.
        EXPECT_GT((folder_ / c.prefix).lexically_normal().string().size() + c.name.size() + 4, 72u + 72u);
        EXPECT_EQ(s.exit_status, 0) << s.output;
        EXPECT_TRUE(std::filesystem::exists(model));
        // The same name and prefix must also find the model again, since an old start reads back
        // what the new one stored.
        const auto old = model_session::run(folder_, c.name, "OLD", "FILE EXIT\n", {}, extra);
        EXPECT_EQ(old.exit_status, 0) << old.output;
        EXPECT_TRUE(has(old.output, "This database contains no superelements")) << old.output;
    }
}

// Refusals of the commands, each in a session of its own: the message, and the
// database left as the refusal found it.
TEST_F(TransferSession, RefusalsOfOpenAndTransferSayWhy) {
    struct Case {
        const char* what;
        const char* input;
        const char* message;
    };
    const Case cases[] = {
        {"a file that does not exist", "FILE OPEN BXN-DIRECT-ACCESS './' 'nosuch'\n", "Results file cannot be found"},
        {"a second results file",
         "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE OPEN BXN-DIRECT-ACCESS './' 'other'\n",
         "have just issued is ignored"},
        // A connected file is the model's one file: the Open dialog refuses to open.
        {"the same file again",
         "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n",
         "have just issued is ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index of the case names its folder. It comes from the address of the element, so the
        // loop has to go over the array by reference; a copy would have an address outside it.
        const auto f = model_session::folder(std::string("refusal_") + std::to_string(&c - cases));
        // Both files are put in the folder, so the second FILE OPEN is refused because the model
        // already has its file and not because the other one cannot be found.
        copy("plate", f);
        copy("other", f);
        const auto s = model_session::run(f, "JACKET", "NEW", with_folder(std::string(c.input) + "FILE EXIT\n", f));
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
    }
}

// Transfers of files that the model cannot take as they are: each ends with its
// message, and the model keeps what the transfer could store.
TEST_F(TransferSession, TransfersOfUnusualFilesEndWithTheirMessages) {
    struct Case {
        const char* file;
        std::vector<std::string> lines;  // expected in the output
        const char* check;               // "FATIGUE CHECK" afterwards
    };
    // The expected numbers follow from the variants: the set names 4 + 1 = 5 elements, of which 4
    // exist; 3 static cases raise the load cases from 12 to 15 but add no direction; the 7 beams
    // print as a line of six and a line of one, each ending in the running count. A file that
    // cannot be used for fatigue leaves the check type at NONE, yet the model is still made.
    const Case cases[] = {
        {"dirs37", {"Maximum number of wave directions exceeded ..... : 36", "You may NOT perform a fatigue analysis"}, "NONE"},
        {"unequal", {"every wave direction must have the same number of frequencies."}, "NONE"},
        {"timeh",
         {"Number of time series found ......... :     1", "Time steps of longest time series ....:    40",
          "Fatigue check type is set to ........ : TIME HISTORY"},
         "TIME HISTORY"},
        {"missing",
         {"Element 5 of set PLATE has no GELMNT1 record; it is not a member of the set.",
          "Set    PLATE has      5 elements. 4 elements are transferred"},
         "STOCHASTIC"},
        {"beams",
         {"Elements not Treated by TARVIK....... :", "Number of Non Tarvik Elements........ : 7",
          "   500515      500615      500715      500815      500915      501015         6",
          "   501115                                                                7"},
         "STOCHASTIC"},
        {"twolevel", {"|    1      1     1   + 2                          |     2    |", "Fatigue check type is set to ........ : STOCHASTIC"}, "STOCHASTIC"},
        {"wdresref", {"Number of wave directions found ..... : 4", "Number of wave frequencies found .... : 3"}, "STOCHASTIC"},
        {"statics", {"Number of Loadcases Transferred...... : 15", "Number of wave directions found ..... : 4"},
         "STOCHASTIC"},
        {"gap", {"The internal numbers of the result cases have a gap; every case is grouped.",
                 "Fatigue check type is set to ........ : STOCHASTIC"},
         "STOCHASTIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto f = model_session::folder(std::string("unusual_") + c.file);
        copy(c.file, f);
        // Each file keeps its own name in the folder, so the common command text, which opens
        // 'plate', does not fit here.
        const std::string input = std::string("FILE OPEN BXN-DIRECT-ACCESS './' '") + c.file +
                                  "'\nFILE TRANSFER 1 MODEL LOADS 'None'\nFILE EXIT\n";
        const auto s = model_session::run(f, "JACKET", "NEW", input);
        for (const auto& line : c.lines) EXPECT_TRUE(has(s.output, line)) << line << "\n" << s.output;
        Database db(f / "JACKET.MOD");
        EXPECT_EQ(db.text_setting("FATIGUE CHECK"), c.check);
        // The name is a plain character pointer; making it a string compares the text and not the
        // address.
        if (std::string(c.file) == "timeh") {
            EXPECT_EQ(db.setting("TIME NOF STEPS"), 40);
            EXPECT_EQ(db.setting("RAINFLOW NOF STEPS"), 14);
        }
        if (std::string(c.file) == "wdresref") {
            // The wave references give the directions and frequencies of the cases.
            const auto fwd = db.records("FWD.DIR");
            ASSERT_EQ(fwd.size(), 4u);
            for (std::size_t d = 0; d < fwd.size(); ++d) {
                EXPECT_EQ(db.integer("FWD.DIR", fwd[d]), 36000 + 9000 * static_cast<std::int32_t>(d));
                const auto omg = db.reals("FWD.OMG", fwd[d]);
                ASSERT_EQ(omg.size(), 6u);
                // The first three generated cases are the frequencies of one direction, and every
                // direction must have the same ones. The plain plate's model serves here because
                // the variant changes only how the waves are referred to.
                for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(omg[j], model_.cases[j].omega);
            }
        }
        if (std::string(c.file) == "gap") {
            const auto fwd = db.records("FWD.DIR");
            // The references of all directions are added up and must equal the number of load
            // cases, so the gap in the numbers may not cost a case its place in a direction.
            std::size_t grouped = 0;
            for (std::int32_t r : fwd) grouped += db.integers("FWD.RES", r).size();
            EXPECT_EQ(grouped, db.records("RES.IRS").size());
        }
    }
}

// An old model whose results directory went missing (its entry of the directory table
// unused, as a released directory leaves it): the opening falls back to creating the
// missing directory only, and the start completes.
TEST_F(TransferSession, OldModelWithAMissingResultsDirectoryCreatesItAgain) {
    ASSERT_EQ(model_session::run(folder_, "JACKET", "NEW", kOpenAndTransfer).exit_status, 0);
    {
        // The inner block ends the use of the database before the next session opens the same
        // file.
        Database db(folder_ / "JACKET.MOD");
        std::string title(80, ' ');
        std::int32_t dbdir = 0, size = 0, largest = 0, ierr = 0;
        // The first call reads entry 7 of the directory table, and the check after it shows that
        // the entry was in use. The second call writes the entry back with zeros and a blank
        // title, which makes the directory missing.
        RQIDTE(1, 9, 7, title, dbdir, size, largest, ierr);
        ASSERT_GT(dbdir, 0);
        dbdir = size = largest = 0;
        title.assign(80, ' ');
        RQIDTE(2, 9, 7, title, dbdir, size, largest, ierr);
        ASSERT_EQ(ierr, 0);
    }
    const auto s = model_session::run(folder_, "JACKET", "OLD", "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "An error occured during opening of RQ directories"));
    // The two messages differ: the one about directories is expected because the first attempt
    // fails, while the one about the database would mean that the fallback had failed as well.
    EXPECT_FALSE(has(s.output, "An error occured when opening RQ database"));
    // The next start finds every directory.
    const auto again = model_session::run(folder_, "JACKET", "OLD", "FILE EXIT\n");
    EXPECT_EQ(again.exit_status, 0) << again.output;
    EXPECT_FALSE(has(again.output, "An error occured")) << again.output;
}

// An old model with a run: the run state is restored through the run engine's
// crossings; a failing rebuild of the wave environment closes everything and the
// start fails.
TEST_F(TransferSession, OldModelWhoseRunEnvironmentFailsEndsWithAFailureStatus) {
    ASSERT_EQ(model_session::run(folder_, "JACKET", "NEW", kOpenAndTransfer).exit_status, 0);
    {
        // A record with the name of a run is written straight into the database, so the model
        // looks as if it had a run without a fatigue check being done.
        Database db(folder_ / "JACKET.MOD");
        db.open(2);
        // The address starts as "none", which makes the call below hand out a new record; the name
        // is then stored in that record.
        std::int32_t t = 0, f = 0, k = 0, st = 0, rec = storage::JNOADR;
        RQFNAM("RUN.NAM", t, f, k, st);
        ASSERT_EQ(st, 0);
        DEVREC(t, 0, {}, {}, rec, st);
        ASSERT_EQ(st, 0);
        std::string name = "RUN1";
        std::int32_t n = 4;
        RQXC1(storage::JPUT, t, rec, f, name, n);
    }
    std::vector<std::string> calls;
    // The callback puts both hooks in place for the session. They write to variables of this test,
    // which therefore have to outlive the session.
    const auto s = model_session::run(folder_, "JACKET", "OLD", "FILE EXIT\n", [&] {
        fatigue::model_hooks().run_state = [&](std::string_view mode, std::int32_t, std::int32_t& status) {
            calls.emplace_back(mode);
            status = 0;
        };
        fatigue::model_hooks().wave_environment = [&](std::string_view mode, std::int32_t& status) {
            calls.emplace_back(mode);
            status = 5;
        };
    });
    SCOPED_TRACE(s.output);
    EXPECT_NE(s.exit_status, 0);
    // The order matters: the run state is fetched first, and only then is the wave environment
    // rebuilt. The status 5 of the second hook stops the start, so no further call follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"Get", "NON"}));
    EXPECT_FALSE(has(s.output, "No Fatigue Check Results exist."));
    // The start says that the model cannot be opened, and why, before the exit.
    EXPECT_TRUE(has(s.output, "The model database JACKET.MOD cannot be opened:"));
    EXPECT_TRUE(has(s.output, "the wave environment of its last run could not be rebuilt (status 5)."));

    // With a rebuilt environment the start completes on the last run, its name
    // right-adjusted.
    std::string run_name;
    // Zero stands for "not called": the hook must be given the address of a real record, which is
    // above zero.
    std::int32_t address = 0;
    // The same database is used again, so this also shows that the failed start left it fit to be
    // opened.
    const auto ok = model_session::run(folder_, "JACKET", "OLD", "FILE EXIT\n", [&] {
        fatigue::model_hooks().run_state = [&](std::string_view, std::int32_t at, std::int32_t& status) {
            address = at;
            status = 0;
        };
        fatigue::model_hooks().wave_environment = [&](std::string_view, std::int32_t& status) {
            // The name is taken inside the hook, while the session is still starting, which shows
            // that it is already set when the environment is rebuilt. "RUN1" fills the last four
            // of eight characters.
            run_name = std::string(fatigue::run_state().RUNNAM.view());
            status = 0;
        };
    });
    EXPECT_EQ(ok.exit_status, 0) << ok.output;
    EXPECT_EQ(run_name, "    RUN1");
    EXPECT_GT(address, 0);
}

// The journal of a session replays to the same model database.
TEST_F(TransferSession, JournalOfOpenAndTransferReplaysToTheSameModel) {
    const auto first = model_session::run(folder_, "JACKET", "NEW", kOpenAndTransfer);
    ASSERT_EQ(first.exit_status, 0);
    const auto again = model_session::folder("replay_of_transfer");
    // The journal opens the file by its relative path, so the replay needs a copy in its own
    // folder.
    copy("plate", again);
    const auto replay = model_session::run(again, "JACKET", "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    // The two databases are compared by what they hold and not byte by byte: the settings, the
    // number of records per field, the wave frequencies and the member names. The frequencies are
    // compared as text with six decimals.
    auto contents = [](const std::filesystem::path& file) {
        Database db(file);
        std::vector<std::string> out{db.text_setting("FATIGUE CHECK"), db.text_setting("SUPERELEMENT")};
        for (const char* f : {"RIF.IDX", "SUP.NAM", "LST.NAM", "RES.IRS", "FWD.DIR"})
            out.push_back(f + std::string(" ") + std::to_string(db.records(f).size()));
        for (std::int32_t r : db.records("FWD.DIR"))
            for (float w : db.reals("FWD.OMG", r)) out.push_back(std::to_string(w));
        // The directory 1 fields are all read by now; the fields that follow exist for the
        // superelement and need directory 2.
        db.open(2);
        for (const char* f : {"MAT.NAM", "JNT.NAM", "MEM.NAM", "SET.NAM"})
            out.push_back(f + std::string(" ") + std::to_string(db.records(f).size()));
        for (std::int32_t r : db.records("MEM.NAM")) out.push_back(db.text("MEM.NAM", r, 8));
        return out;
    };
    EXPECT_EQ(contents(again / "JACKET.MOD"), contents(folder_ / "JACKET.MOD"));
}

// A model file that was not closed after its last use starts normally: the kernel
// reports it and repairs its counts.
TEST_F(TransferSession, OldModelThatWasNotClosedStartsNormally) {
    ASSERT_EQ(model_session::run(folder_, "JACKET", "NEW", kOpenAndTransfer).exit_status, 0);
    {
        // The kernel is called directly here, so that the test itself decides in which state the
        // file is left.
        RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
        std::int32_t mxdir = 40, ierr = 0;
        RQDBFO(9, storage::JOLD, (folder_ / "JACKET.MOD").string(), mxdir, ierr);
        ASSERT_EQ(ierr, 0);
        // The opening reaches its commit point, as the initiate step's does; then
        // the program ends without closing the file.
        ASSERT_EQ(storage::commit_databases(), 0);
        // Closing the units lets go of the file without the closing step of the database, so the
        // file still carries the mark of being open when the next session reads it.
        platform::close_all_units();
    }
    const auto s = model_session::run(folder_, "JACKET", "OLD", "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    // The report is information and not a failure: the start goes on to the superelement and ends
    // with status 0.
    EXPECT_TRUE(has(s.output, "has previously NOT BEEN CLOSED properly"));
    EXPECT_TRUE(has(s.output, "Current Superelement is..... MODEL"));
}

// A model left before its results file was transferred is entered again, says so,
// and offers FILE OPEN and FILE TRANSFER.
TEST_F(TransferSession, OldModelWithoutASuperelementOffersOpenAndTransfer) {
    ASSERT_EQ(model_session::run(folder_, "JACKET", "NEW", "FILE EXIT\n").exit_status, 0);
    // The old start gets the same commands as a new model would, so the transfer must work in a
    // database made by an earlier session.
    const auto s = model_session::run(folder_, "JACKET", "OLD", kOpenAndTransfer);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "This database contains no superelements"));
    EXPECT_TRUE(has(s.output, "Please use the commands: FILE OPEN and FILE TRANSFER"));
    // A model without a superelement has no waves to look for yet, so their absence is not
    // reported.
    EXPECT_FALSE(has(s.output, "No Wave Data found"));
    EXPECT_TRUE(has(s.output, "Fatigue check type is set to ........ : STOCHASTIC"));
}

// An old model whose results file has gone is entered: the loadset cannot be used,
// and nothing else reads the file.
TEST_F(TransferSession, OldModelWhoseResultsFileHasGoneIsEnteredWithoutItsLoadset) {
    ASSERT_EQ(model_session::run(folder_, "JACKET", "NEW", kOpenAndTransfer).exit_status, 0);
    // The file goes only after the transfer is complete, so the database holds everything except
    // the results that are read from the file itself.
    std::filesystem::remove(folder_ / "plate.BXN");
    const auto s = model_session::run(folder_, "JACKET", "OLD", "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "I Cannot Find Results File associated with Loadset NONE"));
    EXPECT_TRUE(has(s.output, "IMPORTANT : You cannot use Loadset NONE"));
    // "** None **" means that no loadset is in use. It is not the loadset NONE, which is the name
    // that the transfer gave and the messages above refer to.
    EXPECT_TRUE(has(s.output, "Current Loadset is ......... ** None **"));
    // A read of the missing file would end in this error, so its absence shows that the start left
    // the file alone.
    EXPECT_FALSE(has(s.output, "ERROR GNRC73"));
}

}  // namespace
