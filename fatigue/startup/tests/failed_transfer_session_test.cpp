// fatigue/startup/tests/failed_transfer_session_test.cpp
//
// FILE TRANSFER of results files that the model cannot take, in sessions of the
// whole program: each failure ends the command-file run with its message and exit
// status 1, keeps what the Parts keep, and leaves a model that is no dead end: it is
// entered again with what it holds, and a new FILE OPEN and FILE TRANSFER replace
// what the failed transfer left. The damaged files are made from generated ones:
// bytes of a stress-point record changed in the direct-access file, or numbers of
// the formatted file changed before its conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "bxf_cards.hpp"
#include "model_session_support.hpp"

namespace {

using model_session::Database;
using model_session::has;

const char kTransfer[] = "FILE TRANSFER 1 MODEL LOADS 'None'\n";

// A session whose commands are batch input (a command file): a failed command
// decides the exit status.
model_session::Session run(const std::filesystem::path& folder, const std::string& status, const std::string& input) {
    lmtest::terminal_session() = false;
    auto s = model_session::run(folder, "JACKET", status, input);
    lmtest::terminal_session() = true;
    return s;
}

std::string open_and_transfer(const std::string& file) {
    return "FILE OPEN BXN-DIRECT-ACCESS './' '" + file + "'\n" + kTransfer;
}

interface::ModelOptions small_plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 1;
    o.directions = 2;
    o.frequencies = 3;
    return o;
}

// The results files of the suite, written once.
const std::filesystem::path& files() {
    static const std::filesystem::path f = [] {
        const auto folder = model_session::folder("failed_transfer_files");
        auto with = [](auto change) {
            interface::ModelOptions o = small_plate();
            change(o);
            return o;
        };
        model_session::write_results_file(folder, "plate", small_plate());
        model_session::write_results_file(folder, "layered",
                                          with([](interface::ModelOptions& o) { o.element_types = {interface::ModelElement::kLayered8}; }));
        model_session::write_results_file(folder, "dirs37", with([](interface::ModelOptions& o) {
                                              o.nx = 1;
                                              o.directions = 37;
                                              o.frequencies = 2;
                                          }));
        model_session::write_results_file(folder, "unequal",
                                          with([](interface::ModelOptions& o) { o.unequal_frequencies = true; }));
        model_session::write_results_file(folder, "freq361", with([](interface::ModelOptions& o) {
                                              o.nx = 1;
                                              o.directions = 1;
                                              o.frequencies = 361;
                                          }));
        model_session::write_results_file(folder, "cases10001", with([](interface::ModelOptions& o) {
                                              o.nx = 1;
                                              o.directions = 1;
                                              o.frequencies = 10001;
                                          }));
        model_session::write_results_file(folder, "timeh37", with([](interface::ModelOptions& o) {
                                              o.nx = 1;
                                              o.directions = 37;
                                              o.time_steps = 40;
                                          }));
        // The first wave case's frequency replaced (attribute 2 of every RDRESREF
        // card is the frequency, its value the card's word 13).
        const std::pair<const char*, double> frequencies[] = {
            {"freq_nan", std::numeric_limits<double>::quiet_NaN()},
            {"freq_inf", std::numeric_limits<double>::infinity()},
            {"freq_negative", -1.0},
            {"freq_zero", 0.0},
        };
        for (const auto& [name, value] : frequencies) {
            model_session::write_results_file(folder, name, small_plate(), [value = value](const std::filesystem::path& bxf) {
                bool first = true;
                bxf_cards::change(bxf, "RDRESREF", [&](std::vector<double>& w) {
                    ASSERT_GE(w.size(), 13u);
                    ASSERT_EQ(w[10], 7.0);
                    if (first) w[12] = value;
                    first = false;
                });
            });
        }
        // Element 2 refers to material 99, which the file does not hold.
        model_session::write_results_file(folder, "material", small_plate(), [](const std::filesystem::path& bxf) {
            bxf_cards::change(bxf, "GELREF1", [](std::vector<double>& w) {
                if (w[0] == 2.0) w[1] = 99.0;  // words 2 (element) and 3 (material)
            });
        });
        return folder;
    }();
    return f;
}

class FailedTransferSession : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void copy(const std::string& name, const std::filesystem::path& to = {}) const {
        std::filesystem::copy_file(files() / (name + ".BXN"), (to.empty() ? folder_ : to) / (name + ".BXN"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::path folder_;
};

// The failed load-case and grouping steps: each prints its refusal, says that the
// model has no wave data and how to go on, counts only what was transferred, and
// ends the run with exit status 1. The model part stays; the command is journalled
// as done with a failure, so that its journal replays the same partial work.
TEST_F(FailedTransferSession, FailedLoadCaseAndGroupingStepsEndWithStatusOne) {
    struct Case {
        const char* file;
        const char* refusal;
        const char* step;          // what could not be done
        bool counted;              // "Number of Loadcases Transferred" printed
        std::size_t load_cases;    // RES records kept
    };
    const Case cases[] = {
        {"dirs37", "Maximum number of wave directions exceeded ..... : 36",
         "The load cases could not be grouped into wave directions:", true, 74},
        {"unequal", "every wave direction must have the same number of frequencies.",
         "The load cases could not be grouped into wave directions:", true, 5},
        {"freq361", "Max number of frequencies exceeded for", "The load cases could not be grouped into wave directions:",
         true, 361},
        {"cases10001", "More than  10000 result cases on the results file:",
         "The load cases of the results file could not be transferred:", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto f = model_session::folder(std::string("grouping_") + c.file);
        copy(c.file, f);
        const auto s = run(f, "NEW", open_and_transfer(c.file) + "FILE EXIT\n");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        for (const char* line : {c.refusal, c.step, "the model has no wave data, and no fatigue check can be run on it.",
                                 "model database or into this one (FILE OPEN and FILE TRANSFER",
                                 "Transfer of Superelement Geometry Completed"})
            EXPECT_TRUE(has(s.output, line)) << line << "\n" << s.output;
        EXPECT_EQ(has(s.output, "Number of Loadcases Transferred"), c.counted) << s.output;
        EXPECT_TRUE(has(s.journal, "1 MODEL LOADS 'None'")) << s.journal;
        Database db(f / "JACKET.MOD");
        EXPECT_EQ(db.text_setting("SUPERELEMENT"), "MODEL");
        EXPECT_EQ(db.records("RES.IRS").size(), c.load_cases);
        EXPECT_TRUE(db.records("FWD.DIR").empty());
        EXPECT_TRUE(db.records("DWD.DIR").empty());
    }
}

// The bytes of the suite's sound direct-access file.
std::string plate_file() {
    std::ifstream in(files() / "plate.BXN", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// The byte offset of word 7 of the RDPOINTS record of element 2 in the file: the
// point counts, 20303 for the 2 x 3 x 3 grid of a four-node shell, the second such
// word of the file (npos when there is none).
std::size_t layout_word_of_element_2(const std::string& file) {
    const float packed = 20303.0f;
    std::string pattern(4, '\0');
    std::memcpy(pattern.data(), &packed, 4);
    const std::size_t first = file.find(pattern);
    return first == std::string::npos ? first : file.find(pattern, first + 1);
}

// The file with the word at the byte offset replaced by the value.
std::string with_word(std::string file, std::size_t at, float value) {
    std::memcpy(file.data() + at, &value, 4);
    return file;
}

// The transfer of the sound file with the word at the byte offset replaced: it fails
// naming element 2's RDPOINTS record and the damage, with exit status 1, and the
// model database still opens.
void expect_damaged_stress_points(const std::string& name, const std::string& good, std::size_t at, float value,
                                  const std::string& damage) {
    const auto f = model_session::folder(name);
    std::ofstream(f / "plate.BXN", std::ios::binary) << with_word(good, at, value);
    const auto s = run(f, "NEW", open_and_transfer("plate") + "FILE EXIT\n");
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(has(s.output, "The RDPOINTS record of element 5002 (internal number 2) is damaged:")) << s.output;
    EXPECT_TRUE(has(s.output, "it " + damage + ";")) << s.output;
    EXPECT_TRUE(has(s.output, "the model is not transferred.")) << s.output;
    EXPECT_FALSE(has(s.output, "RDPOINTS missing on BXN-file")) << s.output;
    EXPECT_FALSE(has(s.output, "Transfer of Superelement Geometry Completed"));
    const auto again = run(f, "OLD", "FILE EXIT\n");
    EXPECT_EQ(again.exit_status, 0) << again.output;
    EXPECT_TRUE(has(again.output, "This database contains no superelements"));
}

// A stress-point record that the result-file library cannot read is damage, never
// an element without stress points: the transfer fails with the record named and
// exit status 1, and the model database still opens.
TEST_F(FailedTransferSession, DamagedStressPointRecordsFailTheTransfer) {
    const std::string good = plate_file();
    // The record's length word is six words before its word 7.
    const std::size_t second = layout_word_of_element_2(good);
    ASSERT_NE(second, std::string::npos);
    const std::size_t length_word = second - 24;
    float length = 0.0f;
    std::memcpy(&length, good.data() + length_word, 4);
    ASSERT_EQ(length, 57.0f);
    struct Case {
        const char* what;
        float length;
        const char* status;
    };
    const Case cases[] = {
        {"longer than the buffer", 2.0e9f, "cannot be read (status 7304)"},
        {"negative length", -5.0f, "cannot be read (status -7356)"},
        {"zero length", 0.0f, "cannot be read (status -7356)"},
        {"no number", std::numeric_limits<float>::quiet_NaN(), "cannot be read (status -7356)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_damaged_stress_points("points_" + std::to_string(&c - cases), good, length_word, c.length, c.status);
    }
}

// The stress-point count (word 6) and layout (word 7: the three point counts packed
// as I * 10000 + J * 100 + K) of an RDPOINTS record that no grid of stress points can
// have are damage: the transfer fails naming the record and the word, with exit
// status 1, and the model database still opens. A model transferred before its
// results file was damaged so does not pass its elements: the run fails at the
// element whose definition has no stress point left, naming it.
TEST_F(FailedTransferSession, DamagedStressPointLayoutAndCountWordsFailTheTransfer) {
    const std::string good = plate_file();
    // Word 7 of element 2's record; word 6 before it.
    const std::size_t layout_word = layout_word_of_element_2(good);
    ASSERT_NE(layout_word, std::string::npos);
    const std::size_t count_word = layout_word - 4;
    float count = 0.0f;
    std::memcpy(&count, good.data() + count_word, 4);
    ASSERT_EQ(count, 10.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::size_t at;
        float value;
        const char* damage;
    };
    const Case cases[] = {
        {"layout not a number", layout_word, nan, "has the stress-point layout word NaN"},
        {"layout 0", layout_word, 0.0f, "has the stress-point layout word 0"},
        {"a grid smaller than the count", layout_word, 10101.0f, "has a 1 x 1 x 1 grid for 10 stress points"},
        {"a negative factor", layout_word, -20303.0f, "has the stress-point layout word -20303"},
        {"a factor of 0", layout_word, 20003.0f, "has the stress-point layout word 20003"},
        {"layout not a whole number", layout_word, 20303.5f, "has the stress-point layout word 20303.5"},
        {"count not a number", count_word, nan, "has the stress-point count word NaN"},
        {"count not a whole number", count_word, 9.5f, "has the stress-point count word 9.5"},
        {"count 0", count_word, 0.0f, "has the stress-point count word 0"},
        {"a negative count", count_word, -1.0f, "has the stress-point count word -1"},
        {"a count above the points listed", count_word, 11.0f,
         "has the stress-point count word 11 for a grid of 10 stress points"},
        {"a count below the points listed", count_word, 1.0f,
         "has the stress-point count word 1 for a grid of 10 stress points"},
        {"the grid of fewer points than listed", layout_word, 20302.0f,
         "has the stress-point count word 10 for a grid of 7 stress points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_damaged_stress_points("layout_" + std::to_string(&c - cases), good, c.at, c.value, c.damage);
    }

    // The run on the model of the sound file, its results file damaged since.
    const auto f = model_session::folder("layout_after_transfer");
    copy("plate", f);
    const std::string waves =
        "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
        "ASSIGN WAVE-STATISTICS 0 ZRV-NA\nASSIGN WAVE-STATISTICS 180 ZRV-NA\nSELECT ELEMENTS INCLUDE ALL\n";
    ASSERT_EQ(run(f, "NEW", open_and_transfer("plate") + waves + "FILE EXIT\n").exit_status, 0);
    std::ofstream(f / "plate.BXN", std::ios::binary) << with_word(good, layout_word, 0.0f);
    const auto s = run(f, "OLD", "RUN FATIGUE-CHECK R1 'damaged' ELEMENT-FATIGUE-CHECK YES ALL\nFILE EXIT\n");
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(has(s.output, "NO STRESS POINT IN THE STRESS POINT DEF.")) << s.output;
    EXPECT_TRUE(has(s.output, "The stress extraction refused element 5002")) << s.output;
    EXPECT_TRUE(has(s.output, "Run attempt R1 failed!!.")) << s.output;
    EXPECT_FALSE(has(s.output, "All elements in the check have passed")) << s.output;
}

// A model whose model transfer failed ("No Elements Transferred") is entered again,
// and the advice it gives works: FILE OPEN of another file and FILE TRANSFER make
// the model as a new model would have it.
TEST_F(FailedTransferSession, ModelLeftByAFailedModelTransferTakesANewOpenAndTransfer) {
    copy("layered");
    copy("plate");
    const auto failed = run(folder_, "NEW", open_and_transfer("layered") + "FILE EXIT\n");
    EXPECT_EQ(failed.exit_status, 1);
    EXPECT_TRUE(has(failed.output, "No Elements Transferred"));
    EXPECT_TRUE(has(failed.output, "and FILE TRANSFER of a corrected file replace what this transfer left."));

    const auto again = run(folder_, "OLD", open_and_transfer("plate") + "FILE EXIT\n");
    SCOPED_TRACE(again.output);
    EXPECT_EQ(again.exit_status, 0);
    for (const char* line : {"This database contains no superelements",
                             "Please use the commands: FILE OPEN and FILE TRANSFER",
                             "Use command FILE TRANSFER in order to select ONE superelement",
                             "The superelement left by a transfer that did not complete is removed.",
                             "Number of Elements Transferred....... : 2", "Fatigue check type is set to ........ : STOCHASTIC"})
        EXPECT_TRUE(has(again.output, line)) << line;
    EXPECT_FALSE(has(again.output, "is ignored"));
    EXPECT_FALSE(has(again.output, "already present"));
    {
        Database db(folder_ / "JACKET.MOD");
        const auto rif = db.records("RIF.NAM");
        ASSERT_EQ(rif.size(), 1u);
        EXPECT_EQ(db.text("RIF.NAM", rif[0]), "plate");
        EXPECT_EQ(db.records("SUP.NAM").size(), 2u);
        EXPECT_EQ(db.records("FWD.DIR").size(), 2u);
        EXPECT_EQ(db.records("RES.IRS").size(), 6u);
        db.open(2);
        EXPECT_EQ(db.records("MEM.NAM").size(), 2u);
        EXPECT_EQ(db.records("JNT.NAM").size(), 6u);
    }
    // A complete model keeps its one file and superelement: its menus offer neither
    // command, and the model stays as it is.
    const auto third = run(folder_, "OLD", open_and_transfer("layered") + "FILE EXIT\n");
    EXPECT_EQ(third.exit_status, 1);
    EXPECT_TRUE(has(third.output, "Current Superelement is..... MODEL"));
    Database db(folder_ / "JACKET.MOD");
    EXPECT_EQ(db.text("RIF.NAM", db.records("RIF.NAM").front()), "plate");
    db.open(2);
    EXPECT_EQ(db.records("MEM.NAM").size(), 2u);
}

// A model left after FILE OPEN alone is entered again and takes FILE OPEN (of the
// same file or of another one) and FILE TRANSFER, as its advice says; in the session
// that opened a file, a second file stays refused.
TEST_F(FailedTransferSession, ModelLeftAfterItsOpenTakesTheOpenAgain) {
    copy("plate");
    copy("layered");
    const auto opened = run(folder_, "NEW",
                            "FILE OPEN BXN-DIRECT-ACCESS './' 'layered'\n"
                            "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE EXIT\n");
    EXPECT_EQ(opened.exit_status, 1);
    EXPECT_TRUE(has(opened.output, "have just issued is ignored"));
    const auto again = run(folder_, "OLD", open_and_transfer("plate") + "FILE EXIT\n");
    SCOPED_TRACE(again.output);
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_TRUE(has(again.output, "Please use the commands: FILE OPEN and FILE TRANSFER"));
    EXPECT_TRUE(has(again.output, "Number of Elements Transferred....... : 2"));
    Database db(folder_ / "JACKET.MOD");
    const auto rif = db.records("RIF.NAM");
    ASSERT_EQ(rif.size(), 1u);
    EXPECT_EQ(db.text("RIF.NAM", rif[0]), "plate");
    EXPECT_EQ(db.integer("RIF.IDX", rif[0]), 1);
}

// The same in one session: the failed transfer, a FILE OPEN of another file and its
// transfer; the journal of the session replays to the same model.
TEST_F(FailedTransferSession, FailedTransferRetriedInOneSessionReplaysFromItsJournal) {
    copy("layered");
    copy("plate");
    const std::string input = open_and_transfer("layered") + open_and_transfer("plate") + "FILE EXIT\n";
    const auto s = run(folder_, "NEW", input);
    EXPECT_EQ(s.exit_status, 1);  // the first transfer failed
    EXPECT_TRUE(has(s.output, "Number of Elements Transferred....... : 2")) << s.output;
    const auto replay_folder = model_session::folder("failed_transfer_replay");
    copy("layered", replay_folder);
    copy("plate", replay_folder);
    const auto replay = run(replay_folder, "NEW", s.journal + "FILE EXIT\n");
    EXPECT_EQ(replay.exit_status, 1) << replay.output;
    auto contents = [](const std::filesystem::path& file) {
        Database db(file);
        std::vector<std::string> out{db.text_setting("FATIGUE CHECK"), db.text_setting("SUPERELEMENT")};
        for (const char* f : {"RIF.IDX", "SUP.NAM", "LST.NAM", "RES.IRS", "FWD.DIR"})
            out.push_back(f + std::string(" ") + std::to_string(db.records(f).size()));
        for (std::int32_t r : db.records("RIF.NAM")) out.push_back(db.text("RIF.NAM", r));
        db.open(2);
        for (const char* f : {"MAT.NAM", "JNT.NAM", "MEM.NAM"})
            out.push_back(f + std::string(" ") + std::to_string(db.records(f).size()));
        return out;
    };
    EXPECT_EQ(contents(replay_folder / "JACKET.MOD"), contents(folder_ / "JACKET.MOD"));
}

// An old model whose wave data are incomplete (its grouping failed) is entered with
// what it holds, says so, and takes a new FILE OPEN and FILE TRANSFER; then it is a
// model like any other.
TEST_F(FailedTransferSession, ModelWithoutWaveDataIsEnteredAndTakesANewTransfer) {
    copy("dirs37");
    copy("plate");
    ASSERT_EQ(run(folder_, "NEW", open_and_transfer("dirs37") + "FILE EXIT\n").exit_status, 1);
    const auto entered = run(folder_, "OLD", "FILE EXIT\n");
    EXPECT_EQ(entered.exit_status, 0) << entered.output;
    for (const char* line : {"Reading OLD file. No Wave Data found.", "Current Superelement is..... MODEL",
                             "This database holds no wave data: its transfer did not complete.",
                             "Please use the commands: FILE OPEN and FILE TRANSFER", "Your TARVIK session is terminated"})
        EXPECT_TRUE(has(entered.output, line)) << line << "\n" << entered.output;

    // FILE TRANSFER before FILE OPEN says what to do first and changes nothing.
    const auto early = run(folder_, "OLD", std::string(kTransfer) + "FILE EXIT\n");
    EXPECT_EQ(early.exit_status, 1) << early.output;
    EXPECT_TRUE(has(early.output, "Use command File Open to identify file.")) << early.output;
    {
        Database db(folder_ / "JACKET.MOD");
        EXPECT_EQ(db.records("RES.IRS").size(), 74u);
    }

    const auto retried = run(folder_, "OLD", open_and_transfer("plate") + "FILE EXIT\n");
    SCOPED_TRACE(retried.output);
    EXPECT_EQ(retried.exit_status, 0);
    EXPECT_TRUE(has(retried.output, "The superelement left by a transfer that did not complete is removed."));
    EXPECT_TRUE(has(retried.output, "Fatigue check type is set to ........ : STOCHASTIC"));
    {
        Database db(folder_ / "JACKET.MOD");
        EXPECT_EQ(db.text_setting("FATIGUE CHECK"), "STOCHASTIC");
        EXPECT_EQ(db.text_setting("LOADSET"), "NONE");
        EXPECT_EQ(db.records("SUP.NAM").size(), 2u);
        EXPECT_EQ(db.records("LST.NAM").size(), 1u);
        EXPECT_EQ(db.records("RES.IRS").size(), 6u);
        EXPECT_EQ(db.records("FWD.DIR").size(), 2u);
        db.open(2);
        EXPECT_EQ(db.records("MEM.NAM").size(), 2u);
    }
    const auto last = run(folder_, "OLD", "FILE EXIT\n");
    EXPECT_EQ(last.exit_status, 0);
    EXPECT_FALSE(has(last.output, "No Wave Data"));
    EXPECT_FALSE(has(last.output, "An error occured"));
}

// A time-history transfer switches rainflow counting on (the setting stays on in
// the model whose grouping then failed); the stochastic transfer that replaces it
// gives the option the value of a new model. A stochastic transfer keeps a choice
// the user made before it.
TEST_F(FailedTransferSession, TimeHistoryTransferGivesRainflowBackToTheStochasticOneAfterIt) {
    copy("timeh37");
    copy("plate");
    ASSERT_EQ(run(folder_, "NEW", open_and_transfer("timeh37") + "FILE EXIT\n").exit_status, 1);
    {
        Database db(folder_ / "JACKET.MOD");
        EXPECT_EQ(db.setting("RAINFLOW OPTION"), 1);
        EXPECT_EQ(db.setting("TIME NOF STEPS"), 37 * 40);
        EXPECT_EQ(db.text_setting("FATIGUE CHECK"), "NONE");
    }
    ASSERT_EQ(run(folder_, "OLD", open_and_transfer("plate") + "FILE EXIT\n").exit_status, 0);
    {
        Database db(folder_ / "JACKET.MOD");
        EXPECT_EQ(db.setting("RAINFLOW OPTION"), 0);
        EXPECT_EQ(db.setting("TIME NOF STEPS"), 0);
        EXPECT_EQ(db.text_setting("FATIGUE CHECK"), "STOCHASTIC");
    }
    const auto chosen = model_session::folder("rainflow_chosen");
    copy("plate", chosen);
    ASSERT_EQ(run(chosen, "NEW",
                                 "DEFINE FATIGUE-RAINFLOW-COUNTING ON 0.5 14 7\n" + open_and_transfer("plate") + "FILE EXIT\n")
                  .exit_status,
              0);
    Database db(chosen / "JACKET.MOD");
    EXPECT_EQ(db.setting("RAINFLOW OPTION"), 1);
}

// A wave frequency that is not a finite positive number is damage of the file: the
// transfer names the case and the record, keeps no load case and ends with status 1.
TEST_F(FailedTransferSession, FrequenciesThatAreNotFinitePositiveNumbersAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"freq_nan", "the wave frequency nan (attribute 2 of its RDRESREF record);"},
        {"freq_inf", "the wave frequency inf (attribute 2 of its RDRESREF record);"},
        {"freq_negative", "the wave frequency -1 (attribute 2 of its RDRESREF record);"},
        {"freq_zero", "the wave frequency 0 (attribute 2 of its RDRESREF record);"},
    };
    for (const auto& [file, line] : cases) {
        SCOPED_TRACE(file);
        const auto f = model_session::folder(file);
        copy(file, f);
        const auto s = run(f, "NEW", open_and_transfer(file) + "FILE EXIT\n");
        EXPECT_EQ(s.exit_status, 1);
        for (const char* l : {"Result case        1 of the results file has an unusable wave frequency:", line,
                              "The results file is damaged; its load cases are not transferred.",
                              "No load cases are transferred."})
            EXPECT_TRUE(has(s.output, l)) << l << "\n" << s.output;
        EXPECT_FALSE(has(s.output, "Number of Loadcases Transferred"));
        Database db(f / "JACKET.MOD");
        EXPECT_TRUE(db.records("RES.IRS").empty());
        EXPECT_NE(db.text_setting("FATIGUE CHECK"), "STOCHASTIC");
    }
}

// A results file that is there but cannot be read is reported as damaged and why,
// after the message of a file that cannot be found; a missing file keeps that message
// alone.
TEST_F(FailedTransferSession, DamagedOrTruncatedResultsFilesSayWhyTheyCannotBeOpened) {
    std::ifstream in(files() / "plate.BXN", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 8192u);
    std::string damaged = good;
    for (std::size_t k = 0; k < 64; ++k) damaged[k] = static_cast<char>(0xA5);
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        const char* why;    // nullptr: no second line
    };
    const Case cases[] = {
        {"truncated", good.substr(0, 3000), "it is truncated: its 3000 bytes are not a whole number of 4096-byte pages."},
        {"damaged", damaged, "it is damaged: its control information is not that of a results file."},
        {"missing", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto f = model_session::folder(std::string("unreadable_") + c.what);
        if (!c.bytes.empty()) std::ofstream(f / "plate.BXN", std::ios::binary) << c.bytes;
        const auto s = run(f, "NEW", "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE EXIT\n");
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_TRUE(has(s.output, "Results file cannot be found")) << s.output;
        EXPECT_EQ(has(s.output, "is there but cannot be read:"), c.why != nullptr) << s.output;
        if (c.why) {
            EXPECT_TRUE(has(s.output, c.why)) << s.output;
        }
        Database db(f / "JACKET.MOD");
        EXPECT_TRUE(db.records("RIF.IDX").empty());
    }
}

// An element whose material the file does not hold is reported by name, every
// element is still written, and the model transfer fails with the note on the
// materials the program reads.
TEST_F(FailedTransferSession, AnUnknownMaterialFailsTheModelTransfer) {
    copy("material");
    const auto s = run(folder_, "NEW", open_and_transfer("material") + "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 1);
    for (const char* line : {"Material reference number 99 for element 5002 is not found!!",
                             "Erroneus material reference number for 1 elements read by Tarvik.",
                             "Note that Tarvik reads only the MISOSEL material", "Number of Elements Transferred....... : 2"})
        EXPECT_TRUE(has(s.output, line)) << line;
    EXPECT_FALSE(has(s.output, "Transfer of Superelement Geometry Completed"));
    Database db(folder_ / "JACKET.MOD");
    EXPECT_EQ(db.text_setting("SUPERELEMENT"), "$NONE");
    db.open(2);
    EXPECT_EQ(db.records("MEM.NAM").size(), 2u);
}

}  // namespace
