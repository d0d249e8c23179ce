// toolkit/tests/window_session_support.hpp
//
// Shared by the session tests of the dialog windows: the command lines of a journal
// and the item of a type with a label below a parent.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/core/items.hpp"
#include "toolkit/core/strings.hpp"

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

}  // namespace window_session
