// window/qt/tests/qt_test_environment.hpp
//
// The Qt window system of a test program on the Qt backend: one Qt application per
// process, made when the tests run (listing them needs no display), with the Fusion
// style. Without a display named the offscreen platform is used; on_x_server() tells
// the tests that read the X server whether they can.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <string>

#include "window/layer/window_system.hpp"
#include "window/qt/qt_window_system.hpp"

namespace window_qt_test {

class QtEnvironment : public ::testing::Environment {
public:
    // `program` names the test program to Qt.
    explicit QtEnvironment(std::string program) : name_(std::move(program)) {}

    void SetUp() override {
        x_display_ = std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0';
        if (!window_qt::display_available()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        argv_[0] = name_.data();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setStyle(QStringLiteral("Fusion"));
        std::string reason;
        system_ = window_qt::open_qt_window_system(reason);
        ASSERT_NE(system_, nullptr) << reason;
    }
    void TearDown() override {
        window_layer::bind_window_system(nullptr);
        system_.reset();
        app_.reset();
    }
    static window_layer::WindowSystem& system() { return *system_; }
    // Whether the windows are on an X server (DISPLAY named and the xcb platform).
    static bool on_x_server() {
        return x_display_ && QGuiApplication::platformName() == QStringLiteral("xcb");
    }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
    static inline std::unique_ptr<window_layer::WindowSystem> system_;
    static inline bool x_display_ = false;
};

}  // namespace window_qt_test
