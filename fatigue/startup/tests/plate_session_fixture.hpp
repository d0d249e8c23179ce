// fatigue/startup/tests/plate_session_fixture.hpp
//
// The shared set-up of the line-mode session tests on a generated plate: the opening
// commands that transfer it, the wave statistics of two opposite directions, and a
// fixture that gives each test a fresh folder holding the suite's results file as
// "plate.BXN" and runs a session there on a new model, ending it with FILE EXIT.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model_session_support.hpp"

namespace model_session {

// Opens the generated results file "plate" and transfers its superelement.
inline constexpr char kOpenAndTransfer[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n";

// Even probabilities and one scatter diagram for the directions 0 and 180.
inline constexpr char kTwoDirectionWaves[] =
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
    "ASSIGN WAVE-STATISTICS 0 ZRV-NA\n"
    "ASSIGN WAVE-STATISTICS 180 ZRV-NA\n";

// A generated plate of nx by ny shells with wave data of two directions and two
// frequencies.
inline interface::ModelOptions two_direction_plate(std::int32_t nx, std::int32_t ny) {
    interface::ModelOptions o;
    o.nx = nx;
    o.ny = ny;
    o.directions = 2;
    o.frequencies = 2;
    return o;
}

// The lines of the output that hold the text, each from the text on, in order.
inline std::vector<std::string> lines_with(const std::string& output, std::string_view part) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(part);
        if (at != std::string::npos) out.push_back(line.substr(at));
    }
    return out;
}

// The lines of a file, the date and time of the dump files' banners masked.
inline std::vector<std::string> masked_lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) {
        if (const auto at = l.find("DATE/TIME: "); at != std::string::npos) l.replace(at + 11, 19, "yyyy-mm-dd hh:mm:ss");
        out.push_back(l);
    }
    return out;
}

// What the run named R1 left in the model database: its RUN records, the USE rows
// of the table and the element sets of its name.
struct RunTraces {
    std::size_t runs = 0, uses = 0, r1_sets = 0;
};
inline RunTraces run_traces(const std::filesystem::path& model) {
    Database db(model);
    db.open(2);
    RunTraces t;
    t.runs = db.records("RUN.NAM").size();
    t.uses = db.records("USE.MEM").size();
    for (std::int32_t r : db.records("SET.NAM"))
        if (db.text("SET.NAM", r, 8) == "      R1") ++t.r1_sets;
    return t;
}

// A session test on a results file of the suite's folder; the commands of every
// session begin with the fixture's opening commands.
class PlateSession : public ::testing::Test {
protected:
    PlateSession(std::filesystem::path files, std::string opening)
        : files_(std::move(files)), opening_(std::move(opening)) {}
    void SetUp() override {
        folder_ = folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        copy_to(folder_);
    }
    // The suite's results file of that name into the folder, as "plate.BXN".
    void copy_to(const std::filesystem::path& folder, const char* name = "plate") const {
        std::filesystem::copy_file(files_ / (std::string(name) + ".BXN"), folder / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    Session run(const std::string& commands) {
        return model_session::run(folder_, "PLATE", "NEW", opening_ + commands + "FILE EXIT\n");
    }
    std::filesystem::path files_;
    std::string opening_;
    std::filesystem::path folder_;
};

}  // namespace model_session
