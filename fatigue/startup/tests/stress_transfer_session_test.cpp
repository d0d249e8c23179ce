// fatigue/startup/tests/stress_transfer_session_test.cpp
//
// Sessions of DISPLAY STRESS-TRANSFER-FUNCTION on a generated one-element plate whose
// stresses per frequency are known complex numbers (the generator's single-degree-of-
// freedom shape times fixed stress vectors): the series written for the stress
// points of the interface file against the generator's stresses, the equivalent
// stress against a scan of 3600 phases, a hot spot extrapolated from its read-out
// points by hand, the element check points in both frames, the wave-direction match,
// the limit of 10000 functions, a failing function skipped and counted, the
// refusals (nothing written, no setting changed, nothing journalled), the replay of
// the journal and a request on the reopened model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <fstream>
#include <map>
#include <sstream>

#include "export_session_support.hpp"
#include "fatigue/displays/display_command.hpp"

namespace {

using model_session::Database;
using model_session::has;

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("stress_transfer_files");
    return f;
}

interface::ModelOptions one_element(std::int32_t directions = 2) {
    interface::ModelOptions o;
    o.nx = 1;
    o.ny = 1;
    o.directions = directions;
    o.frequencies = 5;
    o.level_coordinates = true;  // the stress-point levels, for the read-out points of a hot spot
    return o;
}

// One series of the file: its abscissas and values, by series name.
struct Series {
    std::vector<double> x, y;
};
struct StfFile {
    std::vector<std::string> names;  // in file order, without %SERIES_NAME and the quotes
    std::vector<Series> ordered;     // in file order
    std::vector<std::int32_t> numbers;
    // The first series of the name.
    struct ByName {
        const StfFile* file;
        std::size_t count(const std::string& name) const {
            return std::count(file->names.begin(), file->names.end(), name) > 0 ? 1 : 0;
        }
        const Series& at(const std::string& name) const {
            const auto it = std::find(file->names.begin(), file->names.end(), name);
            if (it == file->names.end()) throw std::out_of_range(name);
            return file->ordered[static_cast<std::size_t>(it - file->names.begin())];
        }
    } series{this};
    StfFile() = default;
    StfFile(const StfFile& o) : names(o.names), ordered(o.ordered), numbers(o.numbers) {}
};
StfFile read_stf(const std::filesystem::path& path) {
    StfFile f;
    std::ifstream in(path);
    bool in_series = false;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("%SERIES ", 0) == 0) f.numbers.push_back(std::stoi(l.substr(8)));
        if (l.rfind("%SERIES_NAME \"", 0) == 0) {
            f.names.push_back(l.substr(14, l.size() - 15));
            f.ordered.emplace_back();
            in_series = true;
        } else if (in_series && l.size() > 12 && l[0] == ' ' && l != " ") {
            std::istringstream v(l);
            double x = 0, y = 0;
            v >> x >> y;
            f.ordered.back().x.push_back(x);
            f.ordered.back().y.push_back(y);
        }
    }
    return f;
}

// The stresses of the generated model: component c (1 xx ... 6 yz), part (0 real, 1
// imaginary) of stress point P of element 1 in the case of direction d and frequency k.
double generated(const interface::GeneratedModel& m, std::int32_t d, std::int32_t k, std::int32_t P, std::int32_t c,
                 std::int32_t part) {
    const interface::ModelElementData& e = m.elements.at(0);
    std::vector<std::int32_t> codes;
    for (const auto& def : m.definitions)
        if (def.reference == e.definition) codes = def.codes;
    for (std::size_t i = 0; i < m.cases.size(); ++i) {
        if (m.cases[i].direction != d || m.cases[i].frequency != k) continue;
        const std::vector<double>& v = m.stresses[i][0];
        for (std::size_t ci = 0; ci < codes.size(); ++ci)
            if (codes[ci] == c) return v.at(((static_cast<std::size_t>(P) - 1) * codes.size() + ci) * 2 + part);
        return 0.0;
    }
    ADD_FAILURE() << "no case of direction " << d << " and frequency " << k;
    return 0.0;
}

double angular_frequency(const interface::GeneratedModel& m, std::int32_t k) {
    for (const auto& c : m.cases)
        if (c.frequency == k) return c.omega;
    return 0.0;
}

class StressTransferSession : public model_session::PlateSession {
protected:
    StressTransferSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves) {}
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", one_element());
        interface::ModelOptions texts = one_element();
        texts.texts = true;
        model_session::write_results_file(files(), "texts", texts);
    }
    model_session::Session session(const std::string& commands, const char* status = "NEW", bool opening = true) {
        fatigue_displays::reset_display_state();
        return model_session::run(folder_, "PLATE", status, (opening ? opening_ : "") + commands + "FILE EXIT\n");
    }
    std::string text(const char* name) const {
        std::ifstream in(folder_ / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const interface::GeneratedModel model_ = interface::generate_model(one_element());
};

constexpr char kHotspot[] =
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'hot spot' COORDINATES 0.1 0.5 0 5001 "
    "COORDINATES 0.35 0.5 0 5001 COORDINATES 0.85 0.5 0 5001 ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n";

std::string display(const std::string& file, const std::string& status, const std::string& rest,
                    const std::string& abscissa = "ANGULAR-FREQUENCY") {
    return "DISPLAY STRESS-TRANSFER-FUNCTION ORVIDA '" + file + "' " + status + " " + abscissa + " " + rest + "\n";
}

TEST_F(StressTransferSession, InterfaceFileStressPointsGiveTheGeneratedStresses) {
    const auto s = session(display("stf", "NEW", "BXN-FILE 5001 ( 1 3 ) SELECTION ( SxxRe SxxIm SxyRe Seq ) ( 0 180 )"));
    ASSERT_TRUE(has(export_session::flat(s.output), "16 transfer functions selected")) << s.output;
    const StfFile f = read_stf(folder_ / "stf.vtf");
    ASSERT_EQ(f.names.size(), 16u);
    // Component after component (in the order of the list), direction after
    // direction, point after point.
    EXPECT_EQ(f.names[0], "Blk001\\Ele\\Seq\\El5001-1\\BxfData\\WavD0.0");
    EXPECT_EQ(f.names[1], "Blk001\\Ele\\Seq\\El5001-3\\BxfData\\WavD0.0");
    EXPECT_EQ(f.names[2], "Blk001\\Ele\\Seq\\El5001-1\\BxfData\\WavD180.0");
    EXPECT_EQ(f.names[4], "Blk001\\Ele\\SxxRe\\El5001-1\\BxfData\\WavD0.0");
    struct Part {
        const char* name;
        std::int32_t component, part;
    };
    for (const Part& p : {Part{"SxxRe", 1, 0}, Part{"SxxIm", 1, 1}, Part{"SxyRe", 4, 0}}) {
        for (const std::int32_t d : {1, 2}) {
            for (const std::int32_t P : {1, 3}) {
                const std::string name = std::string("Blk001\\Ele\\") + p.name + "\\El5001-" + std::to_string(P) +
                                         "\\BxfData\\WavD" + (d == 1 ? "0.0" : "180.0");
                ASSERT_TRUE(f.series.count(name)) << name;
                const Series& series = f.series.at(name);
                ASSERT_EQ(series.y.size(), 5u);
                for (std::int32_t k = 1; k <= 5; ++k) {
                    const double expected = generated(model_, d, k, P, p.component, p.part);
                    EXPECT_NEAR(series.y[k - 1], expected, 1e-6 * std::fabs(expected) + 1e-3) << name << " k " << k;
                    EXPECT_NEAR(series.x[k - 1], angular_frequency(model_, k), 1e-6);
                }
            }
        }
    }
    // The equivalent stress: the largest over the phases, against a scan of 3600.
    const Series& seq = f.series.at("Blk001\\Ele\\Seq\\El5001-1\\BxfData\\WavD0.0");
    for (std::int32_t k = 1; k <= 5; ++k) {
        double best = 0.0;
        for (int j = 0; j < 3600; ++j) {
            const double phi = j * 0.1 * 3.14159265358979323846 / 180.0;
            std::array<double, 6> st{};
            for (std::int32_t c = 1; c <= 6; ++c)
                st[c - 1] = generated(model_, 1, k, 1, c, 0) * std::cos(phi) - generated(model_, 1, k, 1, c, 1) * std::sin(phi);
            best = std::max(best, std::sqrt(0.5 * ((st[0] - st[1]) * (st[0] - st[1]) + (st[1] - st[2]) * (st[1] - st[2]) +
                                                   (st[2] - st[0]) * (st[2] - st[0]) +
                                                   6.0 * (st[3] * st[3] + st[4] * st[4] + st[5] * st[5]))));
        }
        EXPECT_GE(seq.y[k - 1], best * std::cos(3.14159265358979323846 / 180.0)) << k;
        EXPECT_LE(seq.y[k - 1], best * (1.0 + 1e-5)) << k;
    }
    // The request is journalled and the settings keep its file name and kind.
    EXPECT_TRUE(has(s.journal, "DISPLAY STRESS-TRANSFER-FUNCTION")) << s.journal;
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(services::trim_white(db.text_setting("VTF FIL NAME STRESS TRANSFER")), "stf");
    EXPECT_EQ(services::trim_white(db.text_setting("FATIGUE CHECK POINTS")), "STRS-PNT");
}

TEST_F(StressTransferSession, AHotspotIsExtrapolatedFromItsReadOutPoints) {
    const auto s = session(std::string(kHotspot) +
                           display("hot", "NEW", "HOTSPOT ( H1 ) ( 3t/2 Hotspot 1t/2 ) SELECTION ( SxxRe SxxIm ) ( 0 )") +
                           display("only", "NEW", "HOTSPOT ( H1 ) ( Hotspot ) SELECTION ( SxxRe ) ( 0 )"));
    ASSERT_TRUE(has(export_session::flat(s.output), "6 transfer functions selected")) << s.output;
    const StfFile f = read_stf(folder_ / "hot.vtf");
    ASSERT_EQ(f.names.size(), 6u);
    // t/2 first, then 3t/2, then the hot spot, whatever the order chosen.
    EXPECT_EQ(f.names[0], "Blk001\\Hot\\SxxRe\\H1\\1t/2\\El5001\\Glo\\WavD0.0");
    EXPECT_EQ(f.names[1], "Blk001\\Hot\\SxxRe\\H1\\3t/2\\El5001\\Glo\\WavD0.0");
    EXPECT_EQ(f.names[2], "Blk001\\Hot\\SxxRe\\H1\\HotS\\El5001\\Glo\\WavD0.0");
    for (const char* part : {"SxxRe", "SxxIm"}) {
        const std::string head = std::string("Blk001\\Hot\\") + part + "\\H1\\";
        const Series& I = f.series.at(head + "1t/2\\El5001\\Glo\\WavD0.0");
        const Series& J = f.series.at(head + "3t/2\\El5001\\Glo\\WavD0.0");
        const Series& H = f.series.at(head + "HotS\\El5001\\Glo\\WavD0.0");
        // H at x = 0.1, I at 0.35, J at 0.85 on one line: |HJ| / |IJ| = 0.75 / 0.5.
        for (std::size_t k = 0; k < 5; ++k) {
            const double expected = J.y[k] + (I.y[k] - J.y[k]) * 1.5;
            EXPECT_NEAR(H.y[k], expected, 1e-5 * (std::fabs(I.y[k]) + std::fabs(J.y[k])) + 1e-3) << part << k;
            EXPECT_NE(I.y[k], J.y[k]);
        }
    }
    const StfFile only = read_stf(folder_ / "only.vtf");
    ASSERT_EQ(only.names.size(), 1u);
    EXPECT_EQ(only.series.at(only.names[0]).y, f.series.at(f.names[2]).y);
}

TEST_F(StressTransferSession, CheckPointsOfTheElementInTheLocalAndGlobalFrames) {
    const auto s = session(display("ele", "NEW", "ELEMENT 5001 RESULT-POINT LOCAL ( 2 ) SELECTION ( SxxRe ) ( 180 )") +
                           display("ele", "OLD", "ELEMENT 5001 RESULT-POINT GLOBAL ( 2 ) SELECTION ( SxxRe SzzRe ) ( 180 )") +
                           display("ele", "OLD", "BXN-FILE 5001 ( 2 ) SELECTION ( SxxRe ) ( 180 )") +
                           display("centre", "NEW", "ELEMENT 5001 CENTRE-RESULT-POINT LOCAL ( 1 2 ) SELECTION ( SxxRe ) ( 0 )") +
                           display("centre", "OLD", "ELEMENT 5001 CENTRE-RESULT-POINT LOCAL ( 2 ) SELECTION ( SxxRe ) ( 0 )") +
                           display("centre", "OLD", "ELEMENT 5001 CENTRE-RESULT-POINT LOCAL ( 1 ) SELECTION ( SxxRe ) ( 0 )"));
    const StfFile f = read_stf(folder_ / "ele.vtf");
    ASSERT_EQ(f.names.size(), 4u) << s.output;
    EXPECT_EQ(f.names[0], "Blk001\\Ele\\SxxRe\\El5001-2\\StrP\\Loc\\WavD180.0");
    EXPECT_EQ(f.names[1], "Blk001\\Ele\\SxxRe\\El5001-2\\StrP\\Glo\\WavD180.0");
    // The series numbers run on over the appended requests, in one block of stresses.
    EXPECT_EQ(f.numbers, (std::vector<std::int32_t>{1, 2, 3, 4}));
    for (std::size_t k = 0; k < 5; ++k) {
        const double expected = generated(model_, 2, static_cast<std::int32_t>(k + 1), 2, 1, 0);
        EXPECT_NEAR(f.series.at(f.names[0]).y[k], expected, 1e-6 * std::fabs(expected) + 1e-3);
        EXPECT_NEAR(f.series.at(f.names[1]).y[k], expected, 1e-6 * std::fabs(expected) + 1e-3);
        EXPECT_EQ(f.series.at(f.names[3]).y[k], f.series.at(f.names[0]).y[k]);
    }
    // The centre of the element on each side: one side chosen alone gives the same
    // values as when both are chosen.
    const StfFile c = read_stf(folder_ / "centre.vtf");
    ASSERT_EQ(c.names.size(), 4u) << s.output;
    EXPECT_EQ(c.names[1], "Blk001\\Ele\\SxxRe\\El5001-2\\CntStrP\\Loc\\WavD0.0");
    EXPECT_EQ(c.ordered[2].y, c.ordered[1].y);
    EXPECT_EQ(c.ordered[3].y, c.ordered[0].y);
    EXPECT_NE(c.ordered[0].y, c.ordered[1].y);
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(services::trim_white(db.text_setting("FATIGUE CHECK POINTS")), "CENT-STRS");
}

TEST_F(StressTransferSession, ADirectionIsTakenWithinATenthOfADegree) {
    // A menu file whose direction is a field that takes any value, not only one of
    // the list.
    const auto free_directions = [](std::string l) {
        if (l.find("Ident \"BxnWavDir\"") != std::string::npos) l = "Real \"Wave direction\" Ident \"BxnWavDir\"";
        return l;
    };
    fatigue_displays::reset_display_state();
    const auto near = export_session::run_with_menu(
        folder_, "NEW", free_directions,
        opening_ + display("near", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe ) 180.05") +
            display("far", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe ) 180.2") + "FILE EXIT\n");
    const StfFile f = read_stf(folder_ / "near.vtf");
    ASSERT_EQ(f.names.size(), 1u) << near.output;
    EXPECT_EQ(f.names[0], "Blk001\\Ele\\SxxRe\\El5001-1\\BxfData\\WavD180.05");
    const double expected = generated(model_, 2, 1, 1, 1, 0);
    EXPECT_NEAR(f.series.at(f.names[0]).y[0], expected, 1e-6 * std::fabs(expected));
    const std::string out = export_session::flat(near.output);
    EXPECT_TRUE(has(out, "Wave direction 180.2 is undefined. Defined directions: 0.0 180.0")) << out;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "far.vtf"));
    EXPECT_EQ(export_session::count(near.journal, "DISPLAY STRESS-TRANSFER"), 1u) << near.journal;
}

TEST_F(StressTransferSession, RefusedRequestsWriteNothingAndChangeNoSetting) {
    // A folder where the file would be, and one where its back-up copy would go: the
    // file cannot be made.
    std::filesystem::create_directories(folder_ / "taken.vtf");
    std::filesystem::create_directories(folder_ / "taken.vtf.bak" / "kept");
    const auto s = session(display("taken", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe ) ( 0 )") +
                           display("none", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( Qxx ) ( 0 )") +
                           display("none", "NEW", "BXN-FILE 9999 ( 1 ) SELECTION ( SxxRe ) ( 0 )") +
                           display("none", "NEW", "HOTSPOT ( H1 ) ( Hotspot ) SELECTION ( SxxRe ) ( 0 )"));
    const std::string out = export_session::flat(s.output);
    EXPECT_TRUE(has(out, "Cannot open the stress-transfer VTF file")) << out;
    EXPECT_TRUE(has(out, "No stress component selected")) << out;
    EXPECT_TRUE(has(out, "Element 9999 is not found in current model.")) << out;
    EXPECT_TRUE(has(out, "Hotspot name list is empty")) << out;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "none.vtf"));
    EXPECT_FALSE(has(s.journal, "STRESS-TRANSFER")) << s.journal;
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(services::trim_white(db.text_setting("VTF FIL NAME STRESS TRANSFER")), "TarvikStf");
    EXPECT_EQ(services::trim_white(db.text_setting("VTF FIL NAME")), "Tarvik");
}

TEST_F(StressTransferSession, BeforeAModelIsTransferredTheRequestIsRefused) {
    const export_session::BatchInput batch;  // a refused command fails the batch run
    const auto s = session(display("early", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe ) ( 0 )"), "NEW", false);
    EXPECT_TRUE(has(s.output, "WARNING - This database does not contain any superelements.")) << s.output;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "early.vtf"));
    EXPECT_FALSE(has(s.journal, "STRESS-TRANSFER")) << s.journal;
    EXPECT_NE(s.exit_status, 0) << s.output;
}

TEST_F(StressTransferSession, AFailingFunctionIsSkippedAndCounted) {
    // The stresses of direction 180 at the first frequency hold a word that is no number.
    std::int32_t reference = 0;
    for (const auto& c : model_.cases)
        if (c.direction == 2 && c.frequency == 1) reference = c.reference;
    ASSERT_GT(reference, 0);
    const float first = static_cast<float>(generated(model_, 2, 1, 1, 1, 0));
    std::ifstream in(folder_ / "plate.BXN", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    char pattern[4];
    std::memcpy(pattern, &first, 4);
    const std::size_t at = bytes.find(std::string(pattern, 4));
    ASSERT_NE(at, std::string::npos);
    const std::uint32_t nan = 0x7fc00000u;
    bytes.replace(at, 4, reinterpret_cast<const char*>(&nan), 4);
    std::ofstream(folder_ / "plate.BXN", std::ios::binary) << bytes;

    const auto s = session(display("half", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe SyyIm ) ( 0 180 )") +
                           display("none", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe ) ( 180 )"));
    const std::string out = export_session::flat(s.output);
    EXPECT_TRUE(has(out, "2 of 4 transfer functions could not be computed.")) << out;
    EXPECT_TRUE(has(out, "not a finite number")) << out;
    EXPECT_TRUE(has(out, "Element 5001 at wave frequency number 1.")) << out;
    const StfFile f = read_stf(folder_ / "half.vtf");
    EXPECT_EQ(f.names, (std::vector<std::string>{"Blk001\\Ele\\SxxRe\\El5001-1\\BxfData\\WavD0.0",
                                                 "Blk001\\Ele\\SyyIm\\El5001-1\\BxfData\\WavD0.0"}));
    EXPECT_TRUE(has(out, "1 of 1 transfer functions could not be computed.")) << out;
    // The request whose only function failed is refused: the journal holds the first.
    std::size_t journalled = 0;
    for (std::size_t p = s.journal.find("STRESS-TRANSFER"); p != std::string::npos; p = s.journal.find("STRESS-TRANSFER", p + 1))
        ++journalled;
    EXPECT_EQ(journalled, 1u) << s.journal;
}

// A stress record filed under one result case whose own result-case word names
// another is damage: the display reads it through the library, which names the
// record, the case and element it should hold and those it names, and its functions
// are counted as not computed.
TEST_F(StressTransferSession, AStressRecordThatNamesAnotherResultCaseIsRefusedNamingIt) {
    std::int32_t filed = 0, named = 0;
    for (const auto& c : model_.cases) {
        if (c.direction == 2 && c.frequency == 1) filed = c.reference;
        if (c.direction == 1 && c.frequency == 1) named = c.reference;
    }
    ASSERT_GT(filed, 0);
    ASSERT_GT(named, 0);
    std::ifstream in(folder_ / "plate.BXN", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // Words 2 to 4 of the record: the result case, element 1 and alternative 1.
    const float header[3] = {static_cast<float>(filed), 1.0f, 1.0f};
    std::size_t at = std::string::npos;
    for (std::size_t k = bytes.find(std::string(reinterpret_cast<const char*>(header), 12)); k != std::string::npos;
         k = bytes.find(std::string(reinterpret_cast<const char*>(header), 12), k + 1)) {
        float length = 0.0f;
        if (k >= 4 && k % 4 == 0) std::memcpy(&length, bytes.data() + k - 4, 4);
        if (length > 5.0f && length == std::trunc(length)) at = k;
    }
    ASSERT_NE(at, std::string::npos);
    const float other = static_cast<float>(named);
    std::memcpy(bytes.data() + at, &other, 4);
    std::ofstream(folder_ / "plate.BXN", std::ios::binary) << bytes;

    const auto s = session(display("half", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe SyyIm ) ( 0 180 )"));
    EXPECT_TRUE(has(s.output, "     The RVSTRESS record filed under result case " + std::to_string(filed) +
                                  " and element 5001\n     names result case " + std::to_string(named) +
                                  " and element 5001: the results file is damaged.\n"))
        << s.output;
    EXPECT_TRUE(has(export_session::flat(s.output), "2 of 4 transfer functions could not be computed.")) << s.output;
    const StfFile f = read_stf(folder_ / "half.vtf");
    EXPECT_EQ(f.names, (std::vector<std::string>{"Blk001\\Ele\\SxxRe\\El5001-1\\BxfData\\WavD0.0",
                                                 "Blk001\\Ele\\SyyIm\\El5001-1\\BxfData\\WavD0.0"}));
}

TEST_F(StressTransferSession, TheJournalReplaysAndTheReopenedModelAppends) {
    const auto first = session(display("stf", "NEW", "BXN-FILE 5001 ( 2 ) SELECTION ( SxxRe PhaSxx ) ( 0 )", "PERIOD"));
    ASSERT_TRUE(has(first.journal, "STRESS-TRANSFER")) << first.output;
    const std::string written = text("stf.vtf");
    ASSERT_FALSE(written.empty());
    // The journal replayed on a fresh folder writes the same series.
    const auto replay_folder = model_session::folder("stress_transfer_replay");
    std::filesystem::copy_file(folder_ / "plate.BXN", replay_folder / "plate.BXN");
    std::string journal = first.journal, commands;
    std::istringstream lines(journal);
    for (std::string l; std::getline(lines, l);)
        if (!l.empty() && l[0] != '%' && l.rfind("FILE EXIT", 0) != 0) commands += l + "\n";
    fatigue_displays::reset_display_state();
    const auto replay = model_session::run(replay_folder, "PLATE", "NEW", commands + "FILE EXIT\n");
    const StfFile a = read_stf(folder_ / "stf.vtf"), b = read_stf(replay_folder / "stf.vtf");
    ASSERT_EQ(a.names.size(), 2u);
    EXPECT_EQ(a.names, b.names) << replay.output;
    for (const std::string& n : a.names) EXPECT_EQ(a.series.at(n).y, b.series.at(n).y) << n;
    // Period as abscissa: 2 pi / omega.
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(a.series.at(a.names[0]).x[k], 6.2831855 / angular_frequency(model_, static_cast<std::int32_t>(k + 1)), 1e-6);
    // On the reopened model (no run made) the environment is there again, and an
    // appended request continues the file after a new comment header.
    const auto again = session(display("stf", "OLD", "BXN-FILE 5001 ( 2 ) SELECTION ( SxxRe ) ( 180 )", "PERIOD"), "OLD", false);
    const StfFile c = read_stf(folder_ / "stf.vtf");
    ASSERT_EQ(c.names.size(), 3u) << again.output;
    EXPECT_EQ(c.names[2], "Blk001\\Ele\\SxxRe\\El5001-2\\BxfData\\WavD180.0");
    EXPECT_EQ(text("stf.vtf").substr(0, written.size()), written);
}

// A request appended with another abscissa in the same session starts a block of
// its own: its periods are not drawn against the angular frequencies of the block
// before.
TEST_F(StressTransferSession, AnAppendedRequestWithAnotherAbscissaStartsABlock) {
    const auto s = session(display("stf", "NEW", "BXN-FILE 5001 ( 2 ) SELECTION ( SxxRe ) ( 0 )") +
                           display("stf", "OLD", "BXN-FILE 5001 ( 2 ) SELECTION ( SxxRe ) ( 180 )", "PERIOD"));
    ASSERT_EQ(s.exit_status, 0) << s.output;
    std::vector<std::string> blocks, axes;
    std::istringstream lines(text("stf.vtf"));
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("*2DPLOTSERIES", 0) == 0) blocks.push_back(l);
        if (l.rfind("%XAXIS_NAME", 0) == 0) axes.push_back(l);
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{"*2DPLOTSERIES 1", "*2DPLOTSERIES 2"}));
    EXPECT_EQ(axes, (std::vector<std::string>{"%XAXIS_NAME \"Angular Frequency\"", "%XAXIS_NAME \"Period\""}));
    const StfFile f = read_stf(folder_ / "stf.vtf");
    ASSERT_EQ(f.names.size(), 2u);
    EXPECT_EQ(f.names[1], "Blk002\\Ele\\SxxRe\\El5001-2\\BxfData\\WavD180.0");
    EXPECT_NEAR(f.series.at(f.names[1]).x[0], 6.2831855 / angular_frequency(model_, 1), 1e-6);
}

TEST_F(StressTransferSession, AfterAFatigueRunOnAFileWithTexts) {
    copy_to(folder_, "texts");
    const auto s = session("SELECT ELEMENTS INCLUDE ALL\n"
                           "RUN FATIGUE-CHECK R1 'run' ELEMENT-FATIGUE-CHECK YES ALL\n" +
                           display("run", "NEW", "BXN-FILE 5001 ( 4 ) SELECTION ( SyyIm ) ( 0 180 )"));
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    const StfFile f = read_stf(folder_ / "run.vtf");
    ASSERT_EQ(f.names.size(), 2u) << s.output;
    for (std::int32_t d = 1; d <= 2; ++d)
        for (std::int32_t k = 1; k <= 5; ++k) {
            const double expected = generated(model_, d, k, 4, 2, 1);
            EXPECT_NEAR(f.ordered[static_cast<std::size_t>(d - 1)].y[static_cast<std::size_t>(k - 1)], expected,
                        1e-6 * std::fabs(expected) + 1e-3);
        }
}

TEST_F(StressTransferSession, AtMostTenThousandFunctionsAreComputed) {
    // 125 hot spots, two of their points, twenty components and two directions:
    // exactly 10000 functions; one component more is refused before anything is done.
    std::string hotspots, names;
    for (int h = 1; h <= 125; ++h) {
        hotspots += "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H" + std::to_string(h) +
                    "' 'hot spot' COORDINATES 0.1 0.5 0 5001 COORDINATES 0.35 0.5 0 5001 COORDINATES 0.85 0.5 0 5001 "
                    "ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n";
        names.append(1, 'H').append(std::to_string(h)).append(1, ' ');
    }
    const std::string components = "Sp1 Sp2 Sp3 Seq SxxRe SxxIm SyyRe SyyIm SzzRe SzzIm SxyRe SxyIm SzxRe SzxIm SyzRe SyzIm "
                                   "PhaSp1 PhaSeq PhaSxx PhaSyy";
    const auto s = session(hotspots +
                           display("all", "NEW", "HOTSPOT ( " + names + ") ( Hotspot 1t/2 ) SELECTION ( " + components +
                                                     " PhaSzz ) ( 0 180 )") +
                           display("all", "NEW", "HOTSPOT ( " + names + ") ( Hotspot 1t/2 ) SELECTION ( " + components +
                                                     " ) ( 0 180 )"));
    const std::string out = export_session::flat(s.output);
    EXPECT_TRUE(has(out, "10500 transfer functions selected. The number cannot exceed 10000.")) << out.substr(out.size() - 3000);
    EXPECT_TRUE(has(out, "Function: 10000 transfer functions selected")) << out.substr(out.size() - 3000);
    EXPECT_EQ(read_stf(folder_ / "all.vtf").names.size(), 10000u);
}

// The stress transfer functions are written to their file, not drawn: REFRESH and
// PLOT after them accept, draw nothing, write no plot page and compute nothing again.
TEST_F(StressTransferSession, RefreshAndPlotAfterTransferFunctionsDoNothing) {
    const auto s = session(display("stf", "NEW", "BXN-FILE 5001 ( 1 ) SELECTION ( SxxRe ) ( 0 )") +
                           "SET PLOT ON './' 'AFTERSTF' POSTSCRIPT A4\n"
                           "DISPLAY REFRESH\n"
                           "PLOT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(read_stf(folder_ / "stf.vtf").names.size(), 1u);
    EXPECT_EQ(export_session::count(s.output, "transfer functions selected"), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "AFTERSTF.PS"));
    EXPECT_TRUE(has(s.journal, "DISPLAY REFRESH")) << s.journal;
}

}  // namespace
