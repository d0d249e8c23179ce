// fatigue/displays/tests/stress_transfer_test.cpp
//
// The phase search of the stress transfer functions against a brute-force scan of
// 3600 phases (principal stresses from the test's own Jacobi rotation), and the
// stress-transfer VTF file read back by a parser written here from the file layout
// alone: block headers, block texts, series numbers over appended requests, the
// description lines, the data-line columns, no trailing blanks, cut series names and
// abscissas that do not fit F10.7.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "fatigue/displays/stress_transfer_components.hpp"
#include "fatigue/displays/stress_transfer_computation.hpp"
#include "fatigue/displays/stress_transfer_file.hpp"
#include "platform/recio/record_io.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Eigenvalues of the symmetric tensor (xx, yy, zz, xy, zx, yz) by Jacobi rotations,
// largest first.
std::array<double, 3> eigenvalues(const std::array<double, 6>& s) {
    // The input order is xx, yy, zz, xy, zx, yz, so s[4] belongs at row 0, column 2 and s[5] at
    // row 1, column 2. Swapping the two would give other eigenvalues for a general tensor.
    double a[3][3] = {{s[0], s[3], s[4]}, {s[3], s[1], s[5]}, {s[4], s[5], s[2]}};
    for (int sweep = 0; sweep < 60; ++sweep) {
        double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        // The off-diagonal sum is the convergence measure; 60 sweeps bound the loop if rounding
        // keeps it above the threshold.
        if (off < 1e-300) break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-300) continue;
                // This angle makes the rotated a[p][q] zero: tan(2 theta) = 2 a[p][q] / (a[q][q] -
                // a[p][p]). atan2 also covers equal diagonal terms: with both 0 and a[p][q] = 1,
                // theta is 45 degrees and the diagonal becomes -1 and 1.
                const double theta = 0.5 * std::atan2(2.0 * a[p][q], a[q][q] - a[p][p]);
                const double c = std::cos(theta), sn = std::sin(theta);
                double b[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) b[i][j] = a[i][j];
                // The rotation is applied in two halves. Columns p and q of the product go into
                // the copy b, and the next loop combines rows p and q of b into a, so no entry is
                // read after it was overwritten.
                for (int k = 0; k < 3; ++k) {
                    b[k][p] = c * a[k][p] - sn * a[k][q];
                    b[k][q] = sn * a[k][p] + c * a[k][q];
                }
                for (int k = 0; k < 3; ++k) {
                    a[p][k] = c * b[p][k] - sn * b[q][k];
                    a[q][k] = sn * b[p][k] + c * b[q][k];
                }
                // The row loop renewed rows p and q only. The third row still holds old values in
                // columns p and q, so they are copied across the diagonal; otherwise the next
                // rotation would work on an unsymmetric matrix.
                for (int k = 0; k < 3; ++k) {
                    if (k != p && k != q) {
                        a[k][p] = a[p][k];
                        a[k][q] = a[q][k];
                    }
                }
            }
    }
    std::array<double, 3> e{a[0][0], a[1][1], a[2][2]};
    std::sort(e.begin(), e.end(), std::greater<>());
    return e;
}

// The searched quantity of the component index at the phase (degrees).
double quantity(std::int32_t index, const std::array<float, 6>& re, const std::array<float, 6>& im, double degrees) {
    // The stress at a phase is the real part of (re + i im) times e^(i phi), that is re cos(phi) -
    // im sin(phi). At 0 degrees it is re, at 90 degrees -im.
    const double phi = degrees * kPi / 180.0;
    std::array<double, 6> s{};
    for (std::size_t c = 0; c < 6; ++c) s[c] = re[c] * std::cos(phi) - im[c] * std::sin(phi);
    // Indices 1 to 3 share the first principal stress as the searched quantity, because the second
    // and third are taken at its phase. 17 is the phase of the same search, as 18 is for the
    // equivalent stress of index 4.
    if (index <= 3 || index == 17) return eigenvalues(s)[0];
    if (index == 4 || index == 18)
        return std::sqrt(0.5 * ((s[0] - s[1]) * (s[0] - s[1]) + (s[1] - s[2]) * (s[1] - s[2]) + (s[2] - s[0]) * (s[2] - s[0]) +
                                6.0 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5])));
    // Indices 19 to 24 are the phases of the six components, so 19 reads xx and 24 reads yz.
    // Another index reaching this line would read outside s.
    return s[static_cast<std::size_t>(index - 19)];
}

struct Scan {
    double best = 0.0;
    std::vector<double> peaks;  // phases (degrees) within 1e-4 of the best magnitude
};
// The magnitude is scanned from 0 to 359.9 degrees in steps of 0.1. A second pass collects the
// peaks because the tolerance is relative to the final best value. For a pure sinusoid, 1e-4 below
// the top reaches about 0.8 degrees to either side, so each peak gives a run of neighbouring
// phases.
Scan scan(std::int32_t index, const std::array<float, 6>& re, const std::array<float, 6>& im) {
    Scan out;
    std::vector<double> v(3600);
    for (int j = 0; j < 3600; ++j) {
        v[static_cast<std::size_t>(j)] = std::fabs(quantity(index, re, im, j * 0.1));
        out.best = std::max(out.best, v[static_cast<std::size_t>(j)]);
    }
    for (int j = 0; j < 3600; ++j)
        if (v[static_cast<std::size_t>(j)] >= out.best * (1.0 - 1e-4)) out.peaks.push_back(j * 0.1);
    return out;
}

// Distance on the circle, at most 180 degrees: 359.5 and 0.5 differ by 359 on the line, but the
// result is 1.
double angle_distance(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(StressTransferValue, PhaseSearchFindsTheLargestValueAndItsPhase) {
    // The fixed seed repeats the sequence of states, so a trial number in a failure message can be
    // run again. Adding or removing a draw changes the states of the trials after it.
    std::mt19937 random(20270101);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int trial = 0; trial < 40; ++trial) {
        std::array<float, 6> re{}, im{};
        for (std::size_t c = 0; c < 6; ++c) {
            re[c] = 1e6f * u(random);
            im[c] = 1e6f * u(random);
        }
        // Uniaxial states and states whose components are all in phase too. The first
        // principal stress of a general state can peak at two phases half a turn apart
        // (at s and at -s, where it is minus the third one of s), and the coarse level
        // of the search keeps the nearer one; it is compared with the scan only for the
        // uniaxial states, where it has one peak.
        if (trial % 4 == 3)
            for (std::size_t c = 1; c < 6; ++c) re[c] = im[c] = 0.0f;
        // With im = -0.3 re the six components share the factor cos(phi) + 0.3 sin(phi). It peaks
        // at atan(0.3), about 16.7 degrees, and in magnitude again half a turn later.
        if (trial % 4 == 2)
            for (std::size_t c = 0; c < 6; ++c) im[c] = -0.3f * re[c];
        const bool one_peak = trial % 4 == 3;
        for (const std::int32_t index : {1, 4, 19, 20, 24}) {
            if (index == 1 && !one_peak) continue;
            SCOPED_TRACE("trial " + std::to_string(trial) + " index " + std::to_string(index));
            const Scan s = scan(index, re, im);
            // Only indices 1 and 4 of this list return a stress; 19, 20 and 24 return a phase,
            // which is checked below. The lower bound allows a phase 1 degree off the peak of a
            // sinusoid, a factor of cos(1 degree) = 0.99985; the upper bound leaves room for float
            // rounding.
            if (index <= 4) {
                const float value = fatigue_displays::stress_transfer_value(index, re, im);
                EXPECT_GE(std::fabs(value), s.best * std::cos(kPi / 180.0) * (1.0 - 1e-6));
                EXPECT_LE(std::fabs(value), s.best * (1.0 + 1e-5));
            }
            // Maps a stress index to the index that returns its phase: 1 to 17, 4 to 18. The
            // component indices are phase indices already.
            const std::int32_t phase_index = index == 1 ? 17 : index == 4 ? 18 : index;
            const float phase = fatigue_displays::stress_transfer_value(phase_index, re, im);
            ASSERT_GE(phase, 0.0f);
            ASSERT_LT(phase, 360.0f);
            // The returned phase is put back into the test's own stress evaluation, so a phase
            // that merely looks plausible but belongs to a lower value fails here.
            EXPECT_GE(std::fabs(quantity(index, re, im, phase)), s.best * std::cos(kPi / 180.0) * (1.0 - 1e-6));
            // Any listed peak is accepted, since a component reaches its largest magnitude at two
            // phases half a turn apart. The start value 360 exceeds every possible distance, so an
            // empty peak list would fail too.
            double nearest = 360.0;
            for (const double p : s.peaks) nearest = std::min(nearest, angle_distance(p, phase));
            EXPECT_LE(nearest, 2.0) << "phase " << phase;
        }
    }
}

// Indices 2 and 3 have no search of their own: both are evaluated at the phase that index 17
// returns. The test rebuilds the tensor at that phase and compares the three values with its
// eigenvalues, which are sorted largest first.
TEST(StressTransferValue, PrincipalStressesComeFromThePhaseOfTheLargestFirstOne) {
    const std::array<float, 6> re{3.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0.0f}, im{1.0f, -2.0f, 0.0f, 0.25f, 0.0f, 0.0f};
    const float phase = fatigue_displays::stress_transfer_value(17, re, im);
    const float p1 = fatigue_displays::stress_transfer_value(1, re, im);
    const float p2 = fatigue_displays::stress_transfer_value(2, re, im);
    const float p3 = fatigue_displays::stress_transfer_value(3, re, im);
    std::array<double, 6> s{};
    const double phi = phase * kPi / 180.0;
    for (std::size_t c = 0; c < 6; ++c) s[c] = re[c] * std::cos(phi) - im[c] * std::sin(phi);
    const std::array<double, 3> e = eigenvalues(s);
    EXPECT_NEAR(p1, e[0], 1e-4);
    EXPECT_NEAR(p2, e[1], 1e-4);
    EXPECT_NEAR(p3, e[2], 1e-4);
}

TEST(StressTransferValue, PartsAndNamesOfTheComponents) {
    // The imaginary parts are the negated real parts, so a mix-up of the two shows in the sign.
    const std::array<float, 6> re{1, 2, 3, 4, 5, 6}, im{-1, -2, -3, -4, -5, -6};
    for (std::int32_t index = 5; index <= 16; ++index) {
        // Indices 5 to 16 come in pairs, odd for the real part and even for the imaginary part: 5
        // and 6 give component 0 (xx), 15 and 16 give component 5 (yz).
        const auto c = static_cast<std::size_t>((index - 5) / 2);
        EXPECT_EQ(fatigue_displays::stress_transfer_value(index, re, im), (index % 2 == 1) ? re[c] : im[c]) << index;
    }
    struct Name {
        const char* name;
        std::int32_t index;
    };
    // Case and surrounding blanks do not matter, and SIGR and SIGC are other spellings of the real
    // and imaginary parts. Sxx names no part, so it gives 0, the answer for an unknown name.
    const Name names[] = {{"sxxre", 5}, {"SIGRXX", 5}, {"  SxxRe ", 5}, {"PHASE", 17}, {"phase-eq", 18},
                          {"SIGCYZ", 16}, {"Seq", 4}, {"Sxx", 0}, {"", 0}};
    for (const Name& n : names) EXPECT_EQ(fatigue_displays::stress_component_index(n.name), n.index) << n.name;
}

// ---- The stress-transfer file -------------------------------------------------------

struct Series {
    std::int32_t number = 0;
    std::string name, description1, description2, header;
    std::vector<std::pair<std::string, std::string>> data;  // abscissa and value fields
};
struct Block {
    std::int32_t number = 0;
    std::string name, xaxis, yaxis;
    std::vector<Series> series;
};
struct ParsedFile {
    std::int32_t explanations = 0;
    std::vector<Block> blocks;
    // Layout errors are collected and parsing goes on where it can, so a test can report them
    // along with its other checks. A test that leaves this list unread does not notice them.
    std::vector<std::string> problems;
};

// Reads the file by its layout; what does not fit is listed in problems.
ParsedFile parse(const std::filesystem::path& file) {
    ParsedFile out;
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // A data line: one blank, the abscissa (F10.7, or wider when it does not fit), two
    // blanks, the value (1PE14.6 for stresses, F9.3 for phase angles).
    const std::regex abscissa(R"( *-?\d+\.\d{7})"), stress(R"( *-?\d\.\d{6}E[+-]\d\d)"), phase(R"( *-?\d+\.\d{3})");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // A line of exactly one blank is exempt, because the end of the file is written that way.
        if (!l.empty() && l.back() == ' ' && l != " ") out.problems.push_back("trailing blank: " + l);
        // The 72-character limit is checked for lines that start with neither a blank nor "# ",
        // which leaves out data and description lines.
        if (l.size() > 72 && l.rfind(" ", 0) != 0 && l.rfind("# ", 0) != 0) out.problems.push_back("long: " + l);
        if (l == "# Explanation of SERIES_NAME description") ++out.explanations;
        if (l.rfind("*2DPLOTSERIES ", 0) == 0) {
            Block b;
            // The number follows the 14 characters of "*2DPLOTSERIES ". The three lines after it
            // are the name, x-axis and y-axis lines, and i += 3 below steps over them.
            b.number = std::stoi(l.substr(14));
            if (i + 3 >= lines.size()) break;
            b.name = lines[i + 1];
            b.xaxis = lines[i + 2];
            b.yaxis = lines[i + 3];
            out.blocks.push_back(b);
            i += 3;
        } else if (l.rfind("%SERIES ", 0) == 0) {
            // The blank in "%SERIES " keeps the %SERIES_NAME line from matching. A series takes
            // six more lines before its data: name, "#", two descriptions, "#" and the column
            // header.
            if (out.blocks.empty() || i + 6 >= lines.size()) {
                out.problems.push_back("series outside a block");
                break;
            }
            Series s;
            s.number = std::stoi(l.substr(8));
            s.name = lines[i + 1];
            if (lines[i + 2] != "#" || lines[i + 5] != "#") out.problems.push_back("comment lines of series " + l);
            s.description1 = lines[i + 3];
            s.description2 = lines[i + 4];
            s.header = lines[i + 6];
            i += 7;
            // The y-axis title of the open block decides how wide the value field is and which
            // pattern it must match.
            const bool is_phase = out.blocks.back().yaxis == "%YAXIS_NAME \"Angle (degree)\"";
            while (i < lines.size() && !lines[i].empty() && lines[i][0] == ' ') {
                const std::string& d = lines[i];
                const std::size_t w = is_phase ? 9 : 14;
                // A data line is 1 blank + abscissa + 2 blanks + value, so the abscissa has size -
                // w - 3 characters: a stress line of 27 gives 27 - 14 - 3 = 10. A line too short
                // for this gets an empty abscissa and is reported by the size test, which comes
                // first and so skips the later substr.
                const std::string x = d.size() > w + 3 ? d.substr(1, d.size() - w - 3) : "";
                const std::string y = d.size() > w + 3 ? d.substr(d.size() - w) : d;
                if (x.size() < 10 || !std::regex_match(x, abscissa) || d.substr(1 + x.size(), 2) != "  " ||
                    !std::regex_match(y, is_phase ? phase : stress))
                    out.problems.push_back("data: " + d);
                s.data.emplace_back(x, y);
                ++i;
            }
            // The data loop stops on the first line that is not data. Stepping back lets the ++i
            // of the outer loop land on it; without this the next %SERIES or block line would be
            // skipped.
            --i;
            out.blocks.back().series.push_back(s);
        }
    }
    return out;
}

// The fixture plays the caller of TVSTFC: status_ and counter_ are passed in and out and live
// across the writes of one test, while the numbering is kept by the writer itself.
class StressTransferFile : public ::testing::Test {
protected:
    static constexpr std::int32_t kUnit = 41;
    void SetUp() override {
        // The writer's state outlives a test, so it is cleared first; otherwise series numbers and
        // the open block could carry over.
        fatigue_displays::reset_stress_transfer_file();
        path_ = std::filesystem::temp_directory_path() /
                ("tarvik_stf_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".vtf");
        // The unit is opened for appending, so a file left by an earlier run of the same test has
        // to go before the opening.
        std::filesystem::remove(path_);
        open();
    }
    // Frees the unit number for the next test. The file itself stays on disk.
    void TearDown() override { platform::close_unit(kUnit); }
    void open() {
        platform::OpenSpec spec;
        spec.name = path_.string();
        spec.position = platform::FilePosition::kAppend;
        // A failed ASSERT leaves only this helper; the calling test continues.
        ASSERT_EQ(platform::open_unit(kUnit, spec), 0);
    }
    void write(std::int32_t origin, const char* component, float direction = 0.0f, const char* hotspot = "",
               std::int32_t point = 1, const char* kind = "STRS-PNT", std::vector<float> x = {0.5f, 1.0f},
               const char* abscissa = "Angular Frequency") {
        // The component is a blank-padded field of 8 characters that TVSTFC overwrites with the
        // display name, so it cannot be a literal.
        std::array<char, 8> comp{};
        comp.fill(' ');
        std::copy_n(component, std::min<std::size_t>(8, std::strlen(component)), comp.begin());
        std::vector<float> y(x.size());
        // A name starting with P or p gets phase angles 0, 12.5, 25 and so on; other names get
        // stresses -1.5e6, -3.0e6 and so on. The sign tests that the value field has room for a
        // minus.
        for (std::size_t k = 0; k < y.size(); ++k) y[k] = comp[0] == 'P' || comp[0] == 'p' ? 12.5f * k : -1.5e6f * (k + 1);
        // Starts at 1 so that the 0 expected below must come from the call.
        std::int32_t st = 1;
        TVSTFC(status_, kUnit, counter_, origin, 5001, hotspot, 0, kind, point, comp, direction, abscissa,
               static_cast<std::int32_t>(x.size()), x, y, st);
        EXPECT_EQ(st, 0);
        last_component_ = std::string(comp.data(), 8);
    }
    // Sets the two values by which the writer recognises a new opening. The file on disk is not
    // emptied, so later lines are still appended to it.
    void new_file() {
        counter_ = 0;
        std::fill(status_.begin(), status_.end(), ' ');
        std::copy_n("NEW", 3, status_.begin());
    }
    // Changes the status text only; counter_ keeps its value, which lets the next request join the
    // open block.
    void old_file() {
        std::fill(status_.begin(), status_.end(), ' ');
        std::copy_n("OLD", 3, status_.begin());
    }
    ParsedFile parsed() {
        // The unit is closed before the file is read through a separate stream, so that the
        // written lines are in it, and opened again for appending, so that a test may go on
        // writing.
        platform::close_unit(kUnit);
        ParsedFile p = parse(path_);
        open();
        return p;
    }
    std::filesystem::path path_;
    std::array<char, 20> status_{};
    std::int32_t counter_ = 0;
    std::string last_component_;
};

TEST_F(StressTransferFile, StressesAndPhasesOfOneRequestMakeTwoBlocks) {
    new_file();
    write(0, "sigrxx");
    EXPECT_EQ(last_component_, "SxxRe   ");
    write(0, "PhaSxx");
    const ParsedFile f = parsed();
    // The streamed front() is evaluated only when the expectation fails, so it is not called on an
    // empty list.
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(f.explanations, 1);
    ASSERT_EQ(f.blocks.size(), 2u);
    EXPECT_EQ(f.blocks[0].number, 1);
    EXPECT_EQ(f.blocks[0].name, "%NAME \"Tarvik\\TransferFunctions001\\EleStresses\"");
    EXPECT_EQ(f.blocks[0].xaxis, "%XAXIS_NAME \"Angular Frequency\"");
    EXPECT_EQ(f.blocks[0].yaxis, "%YAXIS_NAME \"Stress\"");
    EXPECT_EQ(f.blocks[1].name, "%NAME \"Tarvik\\TransferFunctions002\\ElePhaseAngles\"");
    EXPECT_EQ(f.blocks[1].yaxis, "%YAXIS_NAME \"Angle (degree)\"");
    const Series& s = f.blocks[0].series.at(0);
    EXPECT_EQ(s.name, "%SERIES_NAME \"Blk001\\Ele\\SxxRe\\El5001-1\\BxfData\\WavD0.0\"");
    EXPECT_EQ(s.description1, "# Real part of stress component Sxx of Bxf file stresses");
    EXPECT_EQ(s.description2, "# Element 5001 stress point 1. Wave direction 0.0 degrees");
    EXPECT_EQ(s.header, "# Angular Frequency    Stress");
    ASSERT_EQ(s.data.size(), 2u);
    // Ten characters as F10.7 demands: 0.5000000 has nine, so one blank precedes it.
    EXPECT_EQ(s.data[0].first, " 0.5000000");
    EXPECT_EQ(s.data[0].second, " -1.500000E+06");
    const Series& p = f.blocks[1].series.at(0);
    // The first series of the second block has number 2, because series numbers do not restart
    // with a block.
    EXPECT_EQ(p.number, 2);
    EXPECT_EQ(p.name, "%SERIES_NAME \"Blk002\\Ele\\PhaSxx\\El5001-1\\BxfData\\WavD0.0\"");
    EXPECT_EQ(p.data[1].second, "   12.500");
}

TEST_F(StressTransferFile, AnAppendedRequestContinuesTheNumberingAndTheLastBlock) {
    new_file();
    write(1, "SxxRe", 90.0f, "", 2, "CENT-STRS");
    write(1, "SyyIm", 90.0f, "", 2, "CENT-STRS");
    old_file();  // the next request appends in the same program run
    write(1, "Seq", 180.0f, "", 1, "CORN-PNT");
    write(1, "PhaSeq", 180.0f, "", 1, "CORN-PNT");
    const ParsedFile f = parsed();
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(f.explanations, 1);
    // Seq is a stress too and the counter has not moved, so it joins the block of SxxRe and SyyIm
    // although it belongs to the second request. PhaSeq changes the kind and opens block 2.
    ASSERT_EQ(f.blocks.size(), 2u);
    ASSERT_EQ(f.blocks[0].series.size(), 3u);
    std::vector<std::int32_t> numbers;
    for (const Block& b : f.blocks)
        for (const Series& s : b.series) numbers.push_back(s.number);
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(f.blocks[0].series[0].name, "%SERIES_NAME \"Blk001\\Ele\\SxxRe\\El5001-2\\CntStrP\\Loc\\WavD90.0\"");
    EXPECT_EQ(f.blocks[0].series[0].description2,
              "# Element 5001 point 2 at centre element +z stress point. Wave direction 90.0 degrees");
    EXPECT_EQ(f.blocks[0].series[1].description1, "# Imaginary part of stress component Syy of local element stresses");
    EXPECT_EQ(f.blocks[0].series[2].description1, "# Equivalent stress Seq of local element stresses");
    EXPECT_EQ(f.blocks[1].series[0].description1, "# Phase angle in complex plane of local element stresses");
}

// A request appended with another abscissa starts a block of its own, labelled with
// its abscissa, though its kind is that of the last block; the same abscissa again
// joins the open block.
TEST_F(StressTransferFile, AnAppendedRequestOfAnotherAbscissaStartsABlock) {
    new_file();
    write(1, "SxxRe", 0.0f, "", 1, "STRS-PNT", {0.5f, 1.0f}, "Angular Frequency");
    old_file();
    // These are the periods of the frequencies 0.5 and 1.0: 2 pi / 0.5 = 12.566 and 2 pi / 1.0 =
    // 6.283.
    write(1, "SxxRe", 0.0f, "", 1, "STRS-PNT", {12.566371f, 6.2831855f}, "Period");
    write(1, "SyyRe", 0.0f, "", 1, "STRS-PNT", {12.566371f, 6.2831855f}, "Period");
    old_file();
    // Going back to the first abscissa opens a third block; the comparison is with the last block,
    // not with earlier ones.
    write(1, "SxxRe", 0.0f, "", 1, "STRS-PNT", {0.5f, 1.0f}, "Angular Frequency");
    const ParsedFile f = parsed();
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    ASSERT_EQ(f.blocks.size(), 3u);
    EXPECT_EQ(f.blocks[0].xaxis, "%XAXIS_NAME \"Angular Frequency\"");
    EXPECT_EQ(f.blocks[1].xaxis, "%XAXIS_NAME \"Period\"");
    EXPECT_EQ(f.blocks[2].xaxis, "%XAXIS_NAME \"Angular Frequency\"");
    EXPECT_EQ(f.blocks[1].name, "%NAME \"Tarvik\\TransferFunctions002\\EleStresses\"");
    ASSERT_EQ(f.blocks[1].series.size(), 2u);
    // The first 21 characters end just after the block number and its backslash.
    EXPECT_EQ(f.blocks[1].series[0].name.substr(0, 21), "%SERIES_NAME \"Blk002\\");
    EXPECT_EQ(f.blocks[1].series[1].header, "# Period    Stress");
    EXPECT_EQ(f.blocks[2].series.at(0).number, 4);
}

TEST_F(StressTransferFile, HotspotSeriesAreGlobalAndLongNamesKeepTheirClosingQuote) {
    new_file();
    // The helper passes frame 0, which gives Loc for an element point, yet a hot-spot series is
    // labelled Glo. Point 2 is the t/2 point.
    write(2, "SxyRe", 45.0f, "H1", 2, "HOTSPOTS");
    write(2, "PhaSzz", 45.0f, "ABCDEFGHIJKLMNO", 3, "HOTSPOTS");
    const ParsedFile f = parsed();
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    ASSERT_EQ(f.blocks.size(), 2u);
    const Series& s = f.blocks[0].series.at(0);
    EXPECT_EQ(f.blocks[0].name, "%NAME \"Tarvik\\TransferFunctions001\\HotStresses\"");
    EXPECT_EQ(s.name, "%SERIES_NAME \"Blk001\\Hot\\SxyRe\\H1\\1t/2\\El5001\\Glo\\WavD45.0\"");
    EXPECT_EQ(s.description1, "# Real part of hotspot stress component Sxy. Hotspot H1");
    EXPECT_EQ(s.description2, "# Integration point t/2 in element 5001. Wave direction 45.0 degrees");
    const Series& p = f.blocks[1].series.at(0);
    // The full name line with WavD45.0 would be 73 characters, one too many. The last character
    // before the closing quote is dropped to reach 72, so the check on the beginning below stops
    // at WavD.
    EXPECT_EQ(p.name.size(), 72u);
    EXPECT_EQ(p.name.back(), '"');
    EXPECT_EQ(p.name.rfind("%SERIES_NAME \"Blk002\\Hot\\PhaSzz\\ABCDEFGHIJKLMNO\\3t/2\\El5001\\Glo\\WavD", 0), 0u) << p.name;
    EXPECT_EQ(p.description1, "# Phase angle in complex plane of hotspot stress Szz. Hotspot ABCDEFGHIJKLMNO");
}

TEST_F(StressTransferFile, PeriodsThatDoNotFitTheFieldAreWrittenInFull) {
    new_file();
    write(0, "SxxRe", 0.0f, "", 1, "STRS-PNT", {250.0f, 10000.0f, 12.566371f}, "Period");
    const ParsedFile f = parsed();
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    const Series& s = f.blocks.at(0).series.at(0);
    EXPECT_EQ(f.blocks[0].xaxis, "%XAXIS_NAME \"Period\"");
    EXPECT_EQ(s.header, "# Period    Stress");
    ASSERT_EQ(s.data.size(), 3u);
    // 250 with 7 decimals needs 11 characters and 10000 needs 13, so the field grows; 12.5663710
    // fills the normal 10 exactly.
    EXPECT_EQ(s.data[0].first, "250.0000000");
    EXPECT_EQ(s.data[1].first, "10000.0000000");
    EXPECT_EQ(s.data[2].first, "12.5663710");
}

TEST_F(StressTransferFile, BlockTextsStopAtTheLastThreeDigitNumber) {
    new_file();
    // Stress and phase alternate, so each write changes the kind and starts a block: k = 998 makes
    // block 999 and k = 1000 makes block 1001.
    for (int k = 0; k < 1001; ++k) write(0, k % 2 == 0 ? "SxxRe" : "PhaSxx", 0.0f, "", 1, "STRS-PNT", {1.0f});
    const ParsedFile f = parsed();
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    ASSERT_EQ(f.blocks.size(), 1001u);
    EXPECT_EQ(f.blocks[998].name, "%NAME \"Tarvik\\TransferFunctions999\\EleStresses\"");
    // The number on the header line runs on to 1000, while the three-digit number in the block and
    // series names stays at 999. Names therefore repeat from here on, and the header and series
    // numbers tell the blocks apart.
    EXPECT_EQ(f.blocks[999].number, 1000);
    EXPECT_EQ(f.blocks[999].name, "%NAME \"Tarvik\\TransferFunctions999\\ElePhaseAngles\"");
    EXPECT_EQ(f.blocks[1000].series.at(0).name.substr(0, 21), "%SERIES_NAME \"Blk999\\");
    EXPECT_EQ(f.blocks[1000].series.at(0).number, 1001);
}

TEST_F(StressTransferFile, ANewFileInTheSameRunStartsTheNumberingAgain) {
    new_file();
    write(0, "SxxRe");
    new_file();  // the same file opened new again
    write(0, "SxxRe");
    const ParsedFile f = parsed();
    // The fixture appends, so both beginnings stand in one file: the explanation lines occur twice
    // and the second block is again number 1.
    EXPECT_EQ(f.explanations, 2);
    ASSERT_EQ(f.blocks.size(), 2u);
    EXPECT_EQ(f.blocks[1].number, 1);
    EXPECT_EQ(f.blocks[1].series.at(0).number, 1);
}

}  // namespace
