// window/layer/tests/printer_entry_test.cpp
//
// The default-printer entry: splitting "device,driver,port", the key of the settings
// file, and the entry written by printer set-up read back as the default printer
// (else the system's queue).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "window/layer/printer_entry.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using window_layer::PrinterSpec;

// Each row pairs an entry with the expected parts, or with nothing when the entry must be
// rejected.
TEST(PrinterEntry, SplitsDeviceDriverAndPort) {
    struct Case {
        const char* entry;
        std::optional<PrinterSpec> spec;
    };
    const Case cases[] = {
        {"HP LaserJet 4,PCL5,LPT1:", PrinterSpec{"HP LaserJet 4", "PCL5", "LPT1:"}},  // blanks in the device name
        {"plotter,PDF,/tmp/out.pdf", PrinterSpec{"plotter", "PDF", "/tmp/out.pdf"}},
        {"a,b c,d", PrinterSpec{"a", "b", "c"}},  // the driver ends at a blank
        {"a,b,c d", PrinterSpec{"a", "b", "c"}},  // so does the port
        {",,,", std::nullopt},
        {",drv,port", std::nullopt},
        {"dev,drv", std::nullopt},
        {"dev,drv,", std::nullopt},
        {"no commas at all", std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the entry to failure messages, since all rows share the same assertions.
        SCOPED_TRACE(c.entry);
        const std::optional<PrinterSpec> got = window_layer::parse_printer_entry(c.entry);
        // Must be an ASSERT: it leaves the test before the lines below read a value that one side
        // lacks.
        ASSERT_EQ(got.has_value(), c.spec.has_value());
        if (!got) continue;
        EXPECT_EQ(got->device, c.spec->device);
        EXPECT_EQ(got->driver, c.spec->driver);
        EXPECT_EQ(got->port, c.spec->port);
    }
}

TEST(PrinterEntry, TheKeyOfTheWindowsSectionIsRead) {
    EXPECT_EQ(window_layer::printer_entry_of(""), ",,,");
    EXPECT_EQ(window_layer::printer_entry_of("[other]\ndevice=x,y,z\n"), ",,,");
    // Covers a section name in another case, "\r\n" line ends and blanks around key and value, and
    // checks that a "device" key in an earlier section is skipped.
    EXPECT_EQ(window_layer::printer_entry_of("[other]\ndevice=x,y,z\n[Windows]\r\n  Device = p q,PDF,/a.pdf \r\n"),
              "p q,PDF,/a.pdf");
    // The value of 200 characters is cut to 120.
    EXPECT_EQ(window_layer::printer_entry_of("[windows]\ndevice=" + std::string(200, 'd')).size(), 120u);
}

// Points the settings folder at a scratch directory for each test and puts the environment back
// afterwards.
class PrinterSettings : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied before setenv, which may invalidate the pointer. It stays empty when the variable
        // was not set, and TearDown then unsets it.
        if (old != nullptr) saved_ = old;
        // The process number keeps test processes running at the same time out of each other's
        // folder.
        dir_ = std::filesystem::path(::testing::TempDir()) / ("tarvik_printer_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        // The queue is remembered in a static object, so without this an earlier test's answer
        // would carry over.
        window_layer::reset_default_printer();
    }
    void TearDown() override {
        if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        window_layer::reset_default_printer();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::optional<std::string> saved_;
};

TEST_F(PrinterSettings, WithoutAnEntryTheSystemQueueIsAskedOnce) {
    window_test::RecordingWindowSystem ws;
    ws.queue = "office";
    const auto first = window_layer::default_printer(ws);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->device, "office");
    ws.queue = "elsewhere";
    // The remembered answer is returned although the system would now name another queue.
    EXPECT_EQ(window_layer::default_printer(ws)->device, "office");
    ws.queue = "";
    window_layer::reset_default_printer();
    EXPECT_FALSE(window_layer::default_printer(ws));
}

TEST_F(PrinterSettings, TheWrittenEntryIsTheDefaultPrinterAndKeepsTheRestOfTheFile) {
    // An output stream does not create missing folders, so the parent must exist first.
    std::filesystem::create_directories(window_layer::layer_settings_file().parent_path());
    {
        // The inner scope closes the stream, so the text is on file before the entry is written.
        std::ofstream out(window_layer::layer_settings_file());
        out << "[fonts]\nface=x\n[windows]\nother=1\n";
    }
    ASSERT_TRUE(window_layer::write_printer_entry("my printer,PDF,/tmp/page.pdf"));
    window_test::RecordingWindowSystem ws;
    const auto spec = window_layer::default_printer(ws);
    ASSERT_TRUE(spec);
    // The recorder's own queue is "office", so this also shows that the entry takes precedence.
    EXPECT_EQ(spec->device, "my printer");
    EXPECT_EQ(spec->port, "/tmp/page.pdf");
    ASSERT_TRUE(window_layer::write_printer_entry("second,PDF,/tmp/b.pdf"));
    std::ifstream in(window_layer::layer_settings_file());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second write replaces the "device" line instead of adding another, and the other lines
    // keep their order.
    EXPECT_EQ(text, "[fonts]\nface=x\n[windows]\nother=1\ndevice=second,PDF,/tmp/b.pdf\n");
}

}  // namespace
