// drawing/tests/plot_files_test.cpp
//
// The plot file of a plot device: its name and extension by device, the open that a
// second drawing of the same name does not repeat, the change of device that closes
// one file and opens the next, unit files kept as ".bak" and stream files truncated,
// the failures of opening and closing, the close at the end of the program and at a
// fatal stop; and the border and the maker's block of the drawing frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/displays.hpp"
#include "drawing/library_state.hpp"
#include "drawing/plot_files.hpp"
#include "drawing/tests/graph_display_support.hpp"
#include "drawing/views.hpp"
#include "graphics/drivers/neutral/neutral_driver.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/core/command_status.hpp"
#include "toolkit/core/hooks.hpp"

using namespace drawing_test;

namespace {

class LibraryPlotFiles : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        graphics::reset_neutral_driver();
        for (std::int32_t type : {90, 93, 35, 6}) graphics_test::bind_recording(type);
        start_library();
        prefix_ = dir_.string() + "/";
        set_file(prefix_, "MODEL1");
        clear_messages();
    }
    void TearDown() override {
        graphics::set_plot_write_call(nullptr);
        platform::bind_stop_windup({});
        graphics::reset_neutral_driver();
        DrawingTest::TearDown();
    }
    void set_file(const std::string& prefix, const std::string& name) {
        services::copy_padded(drawing::library_state().plot_file_prefix, prefix);
        services::copy_padded(drawing::library_state().plot_file_name, name);
    }
    std::int32_t use(std::int32_t device) {
        std::int32_t status = 9;
        KTSDEV(device, status);
        EXPECT_EQ(status, 0);
        status = 9;
        KTOFIL("OPEN", status);
        return status;
    }
    std::string prefix_;
};

TEST_F(LibraryPlotFiles, NamesAndExtensionsByDevice) {
    struct Case {
        std::int32_t device;
        std::string extension;
        bool unit;
    };
    const Case cases[] = {{90, ".PS", false},   {93, ".HPG2", false}, {335, ".CGM", false},
                          {435, ".CGMT", true}, {35, ".CGMC", false}, {235, ".CGMC", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        std::int32_t status = 9;
        KTOFIL("CLOSE", status);
        clear_messages();
        ASSERT_EQ(use(c.device), 0);
        const std::string name = prefix_ + "MODEL1" + c.extension;
        EXPECT_EQ(drawing::plot_file().open_name, name);
        EXPECT_EQ(drawing::plot_file().unit_file, c.unit);
        EXPECT_TRUE(std::filesystem::exists(name));
        ASSERT_FALSE(message_lines().empty());
        EXPECT_EQ(message_lines().back(), "Opened plot file: " + name);
    }
    // The screen and the dummy device are not plot devices: nothing is done.
    clear_messages();
    EXPECT_EQ(use(72), 1);
    EXPECT_EQ(use(1), 1);
    EXPECT_TRUE(message_lines().empty());
    EXPECT_EQ(drawing::plot_file_extension(72), "");
}

TEST_F(LibraryPlotFiles, SecondOpenKeepsTheFileAndAnotherDeviceClosesIt) {
    ASSERT_EQ(use(90), 0);
    NITDEV(90);
    bool flag = true;
    KTWDEV("PUTini", flag);
    clear_messages();
    ASSERT_EQ(use(90), 0);
    EXPECT_TRUE(message_lines().empty());
    // The change to HP-GL/2 closes the PostScript file and releases its device.
    graphics_test::recording_driver().calls.clear();
    ASSERT_EQ(use(93), 0);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"Closed plot file: " + prefix_ + "MODEL1.PS",
                                                         "Opened plot file: " + prefix_ + "MODEL1.HPG2"}));
    EXPECT_EQ(graphics_test::recording_driver().of_kind(3).size(), 1u);
    EXPECT_FALSE(drawing::device_initialised(90));
    EXPECT_EQ(drawing::plot_file().file_device, 93);
}

TEST_F(LibraryPlotFiles, LongPrefixAndNameAreKeptWhole) {
    // The prefix and the name each fit their field of 72 characters; together they
    // do not.
    const std::string folder = prefix_ + std::string(70 - prefix_.size(), 'p') + "/";
    std::filesystem::create_directories(folder);
    set_file(folder, std::string(40, 'n'));
    ASSERT_EQ(use(90), 0);
    const std::string name = folder + std::string(40, 'n') + ".PS";
    ASSERT_GT(name.size(), 72u);
    EXPECT_EQ(drawing::plot_file().open_name, name);
    EXPECT_TRUE(std::filesystem::exists(name));
    // The next drawing of the same name keeps writing to the open file.
    clear_messages();
    ASSERT_EQ(use(90), 0);
    EXPECT_TRUE(message_lines().empty());
}

TEST_F(LibraryPlotFiles, UnitFilesAreKeptAsBakAndStreamFilesTruncated) {
    const std::string neutral = prefix_ + "MODEL1.PLO", postscript = prefix_ + "MODEL1.PS";
    for (const std::string& f : {neutral, postscript}) std::ofstream(f) << "an earlier plot\n";
    ASSERT_EQ(use(13), 0);
    EXPECT_TRUE(std::filesystem::exists(neutral + ".bak"));
    ASSERT_EQ(use(90), 0);
    EXPECT_FALSE(std::filesystem::exists(postscript + ".bak"));
    EXPECT_EQ(std::filesystem::file_size(postscript), 0u);
}

// A plot file of this session chosen again (P, Q, P, Q, P) is kept under the next free
// numbered name before the new one is opened under its name, each said: no drawing is
// lost. A stream file (PostScript) and a unit file (the neutral plot file) alike; a
// file found from before the session is handled as before (the unit file kept as
// ".bak", the stream file replaced).
TEST_F(LibraryPlotFiles, AFileOfThisSessionChosenAgainIsKeptUnderTheNextFreeName) {
    for (const auto& [device, extension] : {std::pair<std::int32_t, std::string>{90, ".PS"}, {13, ".PLO"}}) {
        SCOPED_TRACE(extension);
        std::int32_t status = 9;
        KTOFIL("CLOSE", status);
        drawing::plot_file().written.clear();
        std::ofstream(prefix_ + "P" + extension) << "an earlier session's plot\n";
        int round = 0;
        std::vector<std::string> said;
        for (const char* name : {"P", "Q", "P", "Q", "P"}) {
            set_file(prefix_, name);
            clear_messages();
            ASSERT_EQ(use(device), 0);
            for (const std::string& line : message_lines()) said.push_back(line);
            // What this drawing put into its file (appended beside the driver's output).
            platform::flush_unit(drawing::plot_file().file_handle);
            std::ofstream(prefix_ + name + extension, std::ios::app) << "drawing " << ++round << "\n";
        }
        KTOFIL("CLOSE", status);
        ASSERT_EQ(status, 0);
        auto holds = [&](const std::string& file, const std::string& text) {
            std::ifstream in(prefix_ + file);
            const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return all.find(text) != std::string::npos;
        };
        EXPECT_TRUE(holds("P-1" + extension, "drawing 1"));
        EXPECT_TRUE(holds("Q-1" + extension, "drawing 2"));
        EXPECT_TRUE(holds("P-2" + extension, "drawing 3"));
        EXPECT_TRUE(holds("Q" + extension, "drawing 4"));
        EXPECT_TRUE(holds("P" + extension, "drawing 5"));
        EXPECT_FALSE(std::filesystem::exists(prefix_ + "P-3" + extension));
        EXPECT_FALSE(std::filesystem::exists(prefix_ + "Q-2" + extension));
        // The file from before the session.
        EXPECT_EQ(std::filesystem::exists(prefix_ + "P" + extension + ".bak"), device == 13);
        const std::string p = prefix_ + "P" + extension;
        std::string all;
        for (const std::string& line : said) all += line + " ";
        EXPECT_NE(all.find("The plot file " + p + " of this session is kept as " + prefix_ + "P-2" + extension +
                           "; the drawings from now on go to a new " + p + ". Opened plot file: " + p),
                  std::string::npos)
            << all;
        for (const char* left : {"P-1", "P-2", "Q-1"}) std::filesystem::remove(prefix_ + left + extension);
    }
}

TEST_F(LibraryPlotFiles, FilesThatCannotBeOpenedAreRefused) {
    set_file(prefix_ + "no/such/folder/", "MODEL1");
    EXPECT_EQ(use(13), -2);
    EXPECT_EQ(message_lines().front(), "KolTra error: Cannot open plot file (FORTRAN/IO):");
    EXPECT_EQ(message_lines()[1], prefix_ + "no/such/folder/MODEL1.PLO");
    clear_messages();
    EXPECT_EQ(use(90), -3);
    EXPECT_EQ(message_lines().front(), "KolTra error: Cannot open plot file (C/IO):");
    EXPECT_TRUE(drawing::plot_file().open_name.empty());
    // A drawing on it does not begin.
    std::int32_t status = 0;
    KTBDRW(status);
    EXPECT_EQ(status, -2);
}

TEST_F(LibraryPlotFiles, TheWindowsPrinterHasNoFile) {
    ASSERT_EQ(use(6), 0);
    EXPECT_EQ(message_lines(), std::vector<std::string>{"Online printer connected"});
    EXPECT_FALSE(std::filesystem::exists(prefix_ + "MODEL1.WINP"));
    clear_messages();
    std::int32_t status = 9;
    KTOFIL("CLOSE", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(message_lines(), std::vector<std::string>{"Plot flushed to printer"});
    clear_messages();
    KTOFIL("X", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(message_lines(), std::vector<std::string>{"KTOFIL called with illegal OPTION: X"});
}

// A write of the plot-file services that fails, as on a full disk.
ssize_t failing_write(int, const void*, std::size_t) { return -1; }

TEST_F(LibraryPlotFiles, FailedCloseIsReportedAndLeavesNoDeviceOpen) {
    std::int32_t status = 9;
    KTSDEV(90, status);
    KTBDRW(status);
    ASSERT_EQ(status, 0);
    KTEDRW(status);
    // A write of the driver fails; the services latch it.
    graphics::set_plot_write_call(&failing_write);
    const std::array<std::int32_t, 3> chars = {'%', '!', '\n'};
    ZGWRIT(drawing::plot_file().file_handle, chars, 3);
    graphics::set_plot_write_call(nullptr);
    clear_messages();
    status = 9;
    KTOFIL("CLOSE", status);
    EXPECT_EQ(status, -4);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"KolTra error: Cannot close plot file (C/IO):",
                                                         prefix_ + "MODEL1.PS",
                                                         "A write to the file or its close failed."}));
    // The device was released with its file: the next drawing opens both again
    // instead of selecting a device the package has released.
    EXPECT_FALSE(drawing::device_initialised(90));
    EXPECT_TRUE(drawing::plot_file().open_name.empty());
    KTBDRW(status);
    EXPECT_EQ(status, 0);
    KTEDRW(status);
}

TEST_F(LibraryPlotFiles, EndOfTheProgramWithAFailedCloseFailsItsCommand) {
    // A batch run counts its failed commands.
    toolkit::ToolkitHooks& hooks = toolkit::hooks();
    const auto saved = hooks.commands_from_batch_input;
    hooks.commands_from_batch_input = [] { return true; };
    toolkit::reset_command_status();
    std::int32_t status = 9;
    KTSDEV(90, status);
    KTBDRW(status);
    KTEDRW(status);
    graphics::set_plot_write_call(&failing_write);
    const std::array<std::int32_t, 1> chars = {'x'};
    ZGWRIT(drawing::plot_file().file_handle, chars, 1);
    graphics::set_plot_write_call(nullptr);
    clear_messages();
    KTEXIT();
    EXPECT_EQ(toolkit::command_failures(), 1);
    ASSERT_FALSE(message_lines().empty());
    EXPECT_EQ(message_lines().front(), "KolTra error: Cannot close plot file (C/IO):");
    EXPECT_FALSE(drawing::device_initialised(90));
    hooks.commands_from_batch_input = saved;
    toolkit::reset_command_status();
}

// A plot device that owns the open file and is replaced in the full device list
// (its tenth entry) closes its file with it; a close that fails fails the command.
TEST_F(LibraryPlotFiles, ReplacedTenthDeviceClosesItsPlotFile) {
    toolkit::ToolkitHooks& hooks = toolkit::hooks();
    const auto saved = hooks.commands_from_batch_input;
    hooks.commands_from_batch_input = [] { return true; };
    std::int32_t status = 9;
    for (std::int32_t d = 2; drawing::library_state().device_count < 9; ++d) KTSDEV(100 * d + 1, status);
    for (const bool write_fails : {false, true}) {
        SCOPED_TRACE(write_fails);
        toolkit::reset_command_status();
        KTSDEV(90, status);
        ASSERT_EQ(drawing::library_state().device_count, 10);
        ASSERT_EQ(drawing::library_state().device_list[10], 90);
        KTBDRW(status);
        ASSERT_EQ(status, 0);
        KTEDRW(status);
        if (write_fails) {
            graphics::set_plot_write_call(&failing_write);
            const std::array<std::int32_t, 1> chars = {'x'};
            ZGWRIT(drawing::plot_file().file_handle, chars, 1);
            graphics::set_plot_write_call(nullptr);
        }
        clear_messages();
        KTSDEV(5, status);
        EXPECT_EQ(drawing::library_state().device_list[10], 5);
        EXPECT_TRUE(drawing::plot_file().open_name.empty());
        EXPECT_FALSE(drawing::device_initialised(90));
        ASSERT_FALSE(message_lines().empty());
        EXPECT_EQ(message_lines().front(), write_fails ? "KolTra error: Cannot close plot file (C/IO):"
                                                       : "Closed plot file: " + prefix_ + "MODEL1.PS");
        EXPECT_EQ(toolkit::command_failures(), write_fails ? 1 : 0);
    }
    hooks.commands_from_batch_input = saved;
    toolkit::reset_command_status();
}

TEST_F(LibraryPlotFiles, EndOfTheProgramClosesThePlotFile) {
    std::int32_t status = 9;
    KTSDEV(90, status);
    KTBDRW(status);
    KTEDRW(status);
    clear_messages();
    graphics_test::recording_driver().calls.clear();
    KTEXIT();
    EXPECT_EQ(message_lines(), std::vector<std::string>{"Closed plot file: " + prefix_ + "MODEL1.PS"});
    EXPECT_EQ(graphics_test::recording_driver().of_kind(3).size(), 1u);
    EXPECT_FALSE(drawing::device_initialised(90));
}

// Runs the Fortran reader of the neutral plot file on the file.
std::string read_neutral(const std::string& path) {
    const std::string command = std::string(NEUTRAL_READER) + " '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    if (::pclose(pipe) != 0) out += "EXIT FAILED";
    return out;
}

TEST_F(LibraryPlotFiles, FatalStopInTheMiddleOfADrawingLeavesAClosedReadableFile) {
    platform::bind_stop_windup([](int) { drawing::shut_down_at_stop(); });
    std::int32_t status = 9;
    KTSDEV(13, status);
    KTNDIS("GRAPH", "G", status);
    KTBDRW(status);
    ASSERT_EQ(status, 0);
    KTBDIS("GRAPH", "G", status);
    PNTC2(0.1f, 0.1f, 0);
    PNTC2(0.9f, 0.9f, 1);
    // A programming error in the middle of the drawing: the stop closes the file.
    const int exit_code = stop_status([] {
        const std::array<float, 4> empty = {0.0f, 0.0f, 0.0f, 1.0f};
        std::array<float, 6> window = {0, 1, 0, 1, 0, 1};
        KTWSWI(empty, window);
    });
    EXPECT_EQ(exit_code, 1);
    EXPECT_TRUE(drawing::plot_file().open_name.empty());
    const std::string out = read_neutral(prefix_ + "MODEL1.PLO");
    EXPECT_NE(out.find("STREAM 1 STARTS 1"), std::string::npos) << out;
    EXPECT_NE(out.find("FILLER T BAD 0"), std::string::npos) << out;
    EXPECT_EQ(out.find("EXIT FAILED"), std::string::npos) << out;
}

TEST_F(LibraryPlotFiles, FatalGraphicsErrorEndsTheDevicesPage) {
    platform::bind_stop_windup([](int) { drawing::shut_down_at_stop(); });
    std::int32_t status = 9;
    KTSDEV(13, status);
    KTNDIS("GRAPH", "G", status);
    KTBDRW(status);
    KTBDIS("GRAPH", "G", status);
    PNTC2(0.1f, 0.1f, 0);
    PNTC2(0.9f, 0.9f, 1);
    // An axis of equal bounds is error 62, which ends the program: the package's
    // shut-down releases the neutral driver, which ends its stream, and the stop's
    // wind-up closes the file.
    const int exit_code = stop_status([] { GRAXFX(1.0f, 1.0f, 0.0f, 1); });
    EXPECT_EQ(exit_code, 1);
    EXPECT_TRUE(drawing::plot_file().open_name.empty());
    const std::string out = read_neutral(prefix_ + "MODEL1.PLO");
    EXPECT_NE(out.find("FILLER T BAD 0"), std::string::npos) << out;
    EXPECT_EQ(out.find("EXIT FAILED"), std::string::npos) << out;
}

using Frame = GraphDisplayTest;

TEST_F(Frame, BorderOfTheActiveWindowAndTheMakersBlock) {
    begin();
    const std::array<float, 6> w = drawing::display_table().active_window;
    graphics_test::recording_driver().calls.clear();
    KTDFRM();
    graph_test::Picture p = picture();
    ASSERT_EQ(p.lines.size(), 1u);
    ASSERT_EQ(p.lines[0].points.size(), 5u);
    EXPECT_NEAR(p.lines[0].points[0].x, w[0], 1e-6);
    EXPECT_NEAR(p.lines[0].points[1].x, w[1], 1e-6);
    EXPECT_NEAR(p.lines[0].points[2].y, w[3], 1e-6);
    EXPECT_NEAR(p.lines[0].points[4].y, w[2], 1e-6);
    // The block: height 1.3 h from its upper left corner, width 376 / 588 of it, all
    // its shapes inside the returned box.
    const float h = drawing::character_size().height;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::int32_t status = 0;
    graphics_test::recording_driver().calls.clear();
    KTDZRV("UL", 0.1f, 0.9f, "H", 1.3f * h, x0, x1, y0, y1, status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(y1 - y0, 1.3f * h, 1e-6);
    EXPECT_NEAR(x1 - x0, 1.3f * h * 376.0f / 588.0f, 1e-6);
    EXPECT_FLOAT_EQ(x0, 0.1f);
    EXPECT_FLOAT_EQ(y1, 0.9f);
    p = picture();
    EXPECT_FALSE(p.polygons.empty());
    for (const graph_test::Polygon& polygon : p.polygons)
        for (const graph_test::Pt& q : polygon.points) {
            EXPECT_GE(q.x, x0 - 1e-5f);
            EXPECT_LE(q.x, x1 + 1e-5f);
            EXPECT_GE(q.y, y0 - 1e-5f);
            EXPECT_LE(q.y, y1 + 1e-5f);
        }
    end();
}

}  // namespace
