// fatigue/startup/tests/read_only_run_session_test.cpp
//
// Commands that only read an earlier run leave the model as it was. Two runs are made
// in two sessions, one with saved results and one without, in both orders; a third
// session gives one command that reads the earlier run (the element, selected-element
// and hot-spot prints, the result display, the VTF export, the dump and the long-term
// file); a fourth prints the runs and reads the saved run. Every field of every RUN
// record is as the second session left it, word for word, after the third and after
// the fourth session; PRINT RUN prints the same pages as before; the saved run's
// exports still work.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fatigue/engine/run_record.hpp"
#include "fatigue/model/model_tables.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/variables/named_variables.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 4;
    o.level_coordinates = true;  // the hot spots extrapolate over the stress-point levels
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("read_only_run_files");
    return f;
}

// The definitions every run is made with: a dump of every section, the long-term
// response of two components.
constexpr char kDefinitions[] =
    "SELECT ELEMENTS INCLUDE ALL\n"
    "DEFINE FATIGUE-RESULTS-DUMP 'DUMP' NEW ON ON ON ON ON ON 3 ON 3\n"
    "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
    "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 Sxx ) SCF-NO LOCAL STATIC-NO\n";
constexpr char kHotspots[] =
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'first' NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 "
    "SKIP CURRENT-SUPERELEMENT\n"
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H2' 'second' NODE 1007 5003 NODE 1008 5003 NODE 1009 5004 "
    "SKIP CURRENT-SUPERELEMENT\n";

// Every field of every RUN record, word for word, by record and field name.
using RunWords = std::map<std::pair<std::int32_t, std::string>, std::vector<std::int32_t>>;

RunWords run_words(const std::filesystem::path& model) {
    model_session::Database db(model);
    db.open(2);
    RunWords out;
    for (const std::int32_t rec : db.records("RUN.NAM")) {
        for (const storage::FieldSchema& f : fatigue::run_table().fields) {
            std::int32_t t = 0, id = 0, k = 0, s = 0;
            RQFNAM(f.name, t, id, k, s);
            if (s != 0) continue;
            std::vector<std::int32_t> words;
            const auto add = [&](const void* data, std::size_t bytes) {
                std::vector<std::int32_t> w((bytes + 3) / 4, 0);
                std::memcpy(w.data(), data, bytes);
                words.insert(words.end(), w.begin(), w.end());
            };
            std::int32_t n = 0;
            switch (storage::argument_kind_of(f.kind)) {
                case 1: words.push_back(db.integer(f.name, rec)); break;
                case 2: words = db.integers(f.name, rec); break;
                case 3: {
                    n = TVIntArrayLength(t, rec, id);
                    words.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
                    if (n > 0) DEDYIA(storage::JGET, t, rec, id, 1, n, words);
                    words.insert(words.begin(), n);
                    break;
                }
                case 4: {
                    const float v = db.real(f.name, rec);
                    add(&v, sizeof v);
                    break;
                }
                case 5: {
                    const std::vector<float> v = db.reals(f.name, rec);
                    words.push_back(static_cast<std::int32_t>(v.size()));
                    add(v.data(), v.size() * sizeof(float));
                    break;
                }
                case 10: {
                    std::string v(static_cast<std::size_t>(f.chars), ' ');
                    std::int32_t chars = f.chars;
                    RQXC1(storage::JGET, t, rec, id, v, chars);
                    words.push_back(chars);
                    add(v.data(), v.size());
                    break;
                }
                case 11: {
                    std::string v(static_cast<std::size_t>(f.fixed * f.chars), ' ');
                    std::int32_t chars = f.chars;
                    RQXCA1(storage::JGET, t, rec, id, storage::TextArray{v, f.chars}, f.fixed, n, chars);
                    words.push_back(n);
                    add(v.data(), v.size());
                    break;
                }
                default: continue;  // the message array of the frame check: never written here
            }
            out[{rec, std::string(f.name)}] = words;
        }
    }
    return out;
}

// The fields that differ between two pictures of the RUN records.
std::vector<std::string> differences(const RunWords& before, const RunWords& after) {
    std::vector<std::string> out;
    for (const auto& [key, words] : before) {
        const auto it = after.find(key);
        if (it == after.end()) out.push_back(key.second + " of record " + std::to_string(key.first) + " gone");
        else if (it->second != words) out.push_back(key.second + " of record " + std::to_string(key.first));
    }
    if (after.size() != before.size()) out.push_back("the number of fields");
    return out;
}

class ReadOnlyRunSession : public model_session::PlateSession {
protected:
    ReadOnlyRunSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
    model_session::Session old_session(const std::string& commands) {
        return model_session::run(folder_, "PLATE", "OLD", commands + "FILE EXIT\n");
    }
    std::filesystem::path model() const { return folder_ / "PLATE.MOD"; }
};

struct ReadCase {
    const char* name;
    bool hotspots;            // the runs check hot spots, else elements
    const char* command;      // the read of the earlier run; "@" stands for its name
};

std::string with_run(std::string command, const std::string& run) {
    for (std::size_t at; (at = command.find('@')) != std::string::npos;) command.replace(at, 1, run);
    return command;
}

// The commands that read an earlier run.
const ReadCase kReads[] = {
    {"element print", false, "PRINT FATIGUE-CHECK-RESULTS @ ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n"},
    {"selected-element print", false,
     "PRINT FATIGUE-CHECK-RESULTS @ ELEMENT SELECTED-ELEMENTS FULL ABOVE 0.0 : : :\n"},
    {"result display", false, "DISPLAY FATIGUE-CHECK-RESULTS @ MAX-USAGE-FACTOR ABOVE 0 : : :\n"},
    {"VTF export", false,
     "PRINT FATIGUE-RESULTS-VTF-FILE ( @ ) 'READ' NEW ELEMENT-FATIGUE-POINT-RESULTS ACCUMULATED-DAMAGE "
     "USAGE-FACTOR\n"},
    {"dump", false, "PRINT FATIGUE-RESULTS-DUMP @ ELEMENT DEFAULT\n"},
    {"long-term file", false,
     "PRINT LONG-TERM-RESPONSE 'READ' NEW ( @ ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) ( ALL ) "
     "( 'Max Stress' )\n"},
    {"hot-spot print", true,
     "PRINT FATIGUE-CHECK-RESULTS @ HOTSPOT WORST-USAGE-FACTOR HOTSPOTS-AND-INTERPOLATION-POINTS FULL ABOVE 0 "
     ": : :\n"},
    {"hot-spot dump", true, "PRINT FATIGUE-RESULTS-DUMP @ HOTSPOT ( H1 H2 )\n"},
};

TEST_F(ReadOnlyRunSession, ACommandThatReadsAnEarlierRunLeavesEveryRunRecordAsItWas) {
    for (const ReadCase& c : kReads) {
        for (const bool saved_first : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (saved_first ? ", saved run first" : ", unsaved run first"));
            folder_ = model_session::folder(std::string("read_only_") + (saved_first ? "saved_" : "unsaved_") +
                                            (c.hotspots ? "hot" : "element"));
            copy_to(folder_);
            const char* kind = c.hotspots ? "HOTSPOT-FATIGUE-CHECK" : "ELEMENT-FATIGUE-CHECK";
            const std::string saved = std::string("RUN FATIGUE-CHECK SAVED 'saved' ") + kind + " YES ALL\n";
            const std::string unsaved = std::string("RUN FATIGUE-CHECK UNSAVED 'not saved' ") + kind + " NO ALL\n";
            const auto first = run(kDefinitions + std::string(c.hotspots ? kHotspots : "") +
                                   (saved_first ? saved : unsaved));
            ASSERT_EQ(first.exit_status, 0) << first.output;
            const auto second = old_session((saved_first ? unsaved : saved) +
                                            "SET PRINT FILE 60 24 './' 'BEFORE' LANDSCAPE\nPRINT RUN\n");
            ASSERT_EQ(second.exit_status, 0) << second.output;
            const RunWords before = run_words(model());
            ASSERT_EQ(before.size(), 2 * (fatigue::run_table().fields.size() - 1));

            const std::string earlier = saved_first ? "SAVED" : "UNSAVED";
            const auto read = old_session("SET PRINT FILE 60 24 './' 'READ' LANDSCAPE\n" + with_run(c.command, earlier));
            EXPECT_EQ(differences(before, run_words(model())), std::vector<std::string>{}) << read.output;
            if (!saved_first && std::string_view(c.name) == "VTF export") {
                // The refusal names the run given, not the last run and a record.
                EXPECT_TRUE(has(read.output, "Cannot match: UNSAVED")) << read.output;
                EXPECT_TRUE(has(read.output, "UNSAVED are not saved.")) << read.output;
                EXPECT_FALSE(has(read.output, "Run name =")) << read.output;
            }

            const std::string exports =
                c.hotspots ? "PRINT FATIGUE-RESULTS-DUMP SAVED HOTSPOT ( H1 H2 )\n"
                           : "PRINT FATIGUE-RESULTS-VTF-FILE ( SAVED ) 'AFTER' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n"
                             "PRINT FATIGUE-RESULTS-DUMP SAVED ELEMENT DEFAULT\n";
            const auto after = old_session("SET PRINT FILE 60 24 './' 'AFTER' LANDSCAPE\nPRINT RUN\n" + exports);
            EXPECT_EQ(after.exit_status, 0) << after.output;
            EXPECT_EQ(model_session::print_pages(folder_ / "AFTER.LIS"), model_session::print_pages(folder_ / "BEFORE.LIS"));
            if (!c.hotspots) {
                EXPECT_TRUE(has(after.output, "Print of fatigue results to VTF file for run SAVED completed"))
                    << after.output;
            }
            EXPECT_TRUE(has(after.output, "Dump print of fatigue results for run SAVED completed")) << after.output;
            EXPECT_EQ(differences(before, run_words(model())), std::vector<std::string>{});
        }
    }
}

// A read of an earlier run in the session of the next run leaves that run the
// definitions made for it: the Weibull option defined after the first run is the
// second run's, and the first run keeps its own.
TEST_F(ReadOnlyRunSession, AReadOfAnEarlierRunKeepsTheDefinitionsOfTheNextRun) {
    for (const ReadCase& c : kReads) {
        if (c.hotspots) continue;
        SCOPED_TRACE(c.name);
        folder_ = model_session::folder("read_only_definitions");
        copy_to(folder_);
        const auto s = run(kDefinitions + std::string("RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n") +
                           "DEFINE WEIBULL-PARAMETERS ON\n" + with_run(c.command, "R1") +
                           "RUN FATIGUE-CHECK R2 'second' ELEMENT-FATIGUE-CHECK YES ALL\n");
        EXPECT_EQ(s.exit_status, 0) << s.output;
        model_session::Database db(model());
        db.open(2);
        std::map<std::string, std::int32_t> weibull;
        for (const std::int32_t r : db.records("RUN.NAM")) weibull[db.text("RUN.NAM", r, 8)] = db.integer("RUN.WBL", r);
        EXPECT_EQ(weibull, (std::map<std::string, std::int32_t>{{"      R1", 0}, {"      R2", 1}}));
    }
}

// FILE EXIT saves the run state into the run it belongs to only: when that run is
// deleted, in its own session or a later one, the run left keeps its saved state
// (its saved results stay listed and exported).
TEST_F(ReadOnlyRunSession, TheStateOfADeletedRunIsNotSavedIntoTheRunLeft) {
    const struct {
        const char* name;
        const char* second;  // the second session, after the run SAVED of the first
        const char* third;   // a third session, or nothing
    } cases[] = {
        {"deleted in its own session",
         "RUN FATIGUE-CHECK UNSAVED 'not saved' ELEMENT-FATIGUE-CHECK NO ALL\nDELETE RUN ( UNSAVED )\n", nullptr},
        {"deleted in the next session", "RUN FATIGUE-CHECK UNSAVED 'not saved' ELEMENT-FATIGUE-CHECK NO ALL\n",
         "DELETE RUN ( UNSAVED )\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder_ = model_session::folder("read_only_deleted");
        copy_to(folder_);
        ASSERT_EQ(run(kDefinitions + std::string("RUN FATIGUE-CHECK SAVED 'saved' ELEMENT-FATIGUE-CHECK YES ALL\n"))
                      .exit_status,
                  0);
        const RunWords first = run_words(model());
        const auto second = old_session(c.second);
        EXPECT_EQ(second.exit_status, 0) << second.output;
        if (c.third) {
            EXPECT_EQ(old_session(c.third).exit_status, 0);
        }
        EXPECT_EQ(differences(first, run_words(model())), std::vector<std::string>{});
        const auto after = old_session(
            "PRINT FATIGUE-RESULTS-VTF-FILE ( SAVED ) 'AFTER' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n");
        EXPECT_EQ(after.exit_status, 0) << after.output;
    }
}

}  // namespace
