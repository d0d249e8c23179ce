// toolkit/tests/window_session_support.hpp
//
// Shared by the session tests of the dialog windows: the command lines of a journal
// and the item of a type with a label below a parent.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "linemode_harness.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/window/item_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace window_session {

// The journal's command lines (no "%" lines).
inline std::vector<std::string> commands(const std::string& journal) {
    std::vector<std::string> out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') out.push_back(line);
    return out;
}

// The first item of the type whose trimmed label is the one given, depth first.
inline Item* find_labelled(Item* parent, std::int32_t type, const std::string& label) {
    for (Item* c = parent->first_child; c != nullptr; c = c->next) {
        if (c->type == type && !c->label.empty() && UxStrTrim(c->label.front()).value_or("") == label) return c;
        if (Item* below = find_labelled(c, type, label)) return below;
    }
    return nullptr;
}

// The window interface after a line-mode session in the same process: the toolkit,
// line mode and the message module reset, the definition read by `prepare` into a
// new item tree, the item windows started on the fake with their slots, and the
// journal opened at `journal`, as the start-up does. Returns the root (nullptr when
// the definition does not read).
inline Item* start_window_session(window_test::RecordingWindowSystem& fake, void (*prepare)(),
                                  const std::string& journal) {
    toolkit::reset_toolkit();
    linemode::reset_line_mode();
    services::reset_message_module();
    TALVUN(0, 5, 2);
    MSGDSU(2);
    prepare();
    Item* root = UxItemCreate(kRoot, nullptr);
    Item* main = UxItemCreate(kMainWindow, root);
    if (toolkit::hooks().read_definition(*main) == nullptr) return nullptr;
    toolkit::reset_item_windows();
    toolkit::start_item_windows(fake, nullptr, fake.create_dialog("main", {600, 350}), toolkit::LayoutUnits{});
    toolkit::bind_dialog_window_hooks();
    toolkit::install_window_slots(*root, true);
    UxJnlOpenPath(journal, 1);
    return root;
}

// Ends the window session started by start_window_session: the journal closed, the
// item windows, line mode and the toolkit reset. Answers the journal's text.
inline std::string end_window_session(const std::string& journal) {
    UxJnlClose();
    toolkit::reset_item_windows();
    linemode::reset_line_mode();
    toolkit::reset_toolkit();
    return lmtest::read_file(journal);
}

}  // namespace window_session
