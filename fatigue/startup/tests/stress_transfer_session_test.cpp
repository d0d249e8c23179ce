// fatigue/startup/tests/stress_transfer_session_test.cpp
//
// Sessions of DISPLAY STRESS-TRANSFER-FUNCTION on a generated one-element plate whose
// stresses per frequency are known complex numbers (the generator's single-degree-of-
// freedom shape times fixed stress vectors).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "export_session_support.hpp"
#include "fatigue/displays/display_command.hpp"

namespace {

using model_session::has;

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("stress_transfer_files");
    return f;
}

interface::ModelOptions one_element() {
    interface::ModelOptions o;
    o.nx = 1;
    o.ny = 1;
    o.directions = 2;
    o.frequencies = 5;
    return o;
}

class StressTransferSession : public model_session::PlateSession {
protected:
    StressTransferSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", one_element()); }
    std::string read(const char* name) const {
        std::ifstream in(folder_ / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(StressTransferSession, Explore) {
    fatigue_displays::reset_display_state();
    const auto s = run("DISPLAY STRESS-TRANSFER-FUNCTION ORVIDA 'stf' NEW ANGULAR-FREQUENCY BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe PhaSxx ) ( 0 )\n");
    std::cout << s.output << "\n----JNL\n" << s.journal << "\n----VTF\n" << read("stf.vtf");
}

}  // namespace
