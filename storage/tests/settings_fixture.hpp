// storage/tests/settings_fixture.hpp
//
// A fresh kernel with one in-file directory, the message module set up as the
// program does it, and the lines it shows captured: the base of the tests of the
// settings store, the SET command and the sets module.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/environment/system_services.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "storage/tests/kernel_fixture.hpp"
#include "toolkit/core/strings.hpp"

namespace storage_test {

class StoreTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        services::reset_message_module();
        TALVUN(0, 5, 2);
        MSGDSU(2);
        services::MessageBridge bridge;
        bridge.show = [this](std::int32_t kind, std::int32_t, std::string_view text) {
            if (kind == -1) {
                pending_.push_back(services::queued_line_text(text));
            } else if (kind >= 0) {
                for (auto& l : pending_) shown_.push_back(l);
                pending_.clear();
            }
            return kind;
        };
        bridge.queue = [](std::int32_t, std::string_view) {};
        services::bind_message_bridge(std::move(bridge));
        // The wildcard match of the text routines is the toolkit's, as at start-up.
        services::ToolkitServices toolkit_services;
        toolkit_services.str_match = [](std::string_view text, std::string_view pattern, std::int32_t mode) {
            return UxStrMatch(pattern, text, mode);
        };
        services::bind_toolkit_services(std::move(toolkit_services));
        init(128, 4, 3);
        create_database(21, "store.MOD", 4096 * 512, 40, 160);
    }
    void TearDown() override {
        services::unbind_toolkit_services();
        services::unbind_message_bridge();
        KernelTest::TearDown();
    }
    bool shown(std::string_view part) const {
        for (const auto& l : shown_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> shown_;

private:
    std::vector<std::string> pending_;
};

}  // namespace storage_test
