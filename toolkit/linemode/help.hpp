// toolkit/linemode/help.hpp
//
// Help: the toolkit's fixed help texts (line mode, command input files,
// programming mode) offered as a Help pull-down of the main menu bar, the optional
// help file of keyed topics with display directives, and the item help that "??"
// shows in line mode.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/strings.hpp"

struct Item;

void UxHelpMenuBuild(Item* menu_bar);
// 1 found, 0 not found, 2 when a help file was already chosen.
std::int32_t UxHelpFileFind(std::string_view name);
// 1 when no topic matched (or no help file), 0 shown, -1 a shown topic said
// "..NO MORE..". line: the line interface's lines are shown.
std::int32_t UxHelpShowKey(bool line, const TextList& keys);
// The item's help: help-file topics, then its help callback; -1 when a topic said
// "..NO MORE..".
std::int32_t UxHelpItem(Item* item);
// Queues the selection help text (the wildcard paragraph only with wildcards).
void UxHelpSelectionText(bool wildcards);

void HelpAboutCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpOverAllCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpCIFCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpLineCommCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpLineDefCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpLineSelCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpLineOtherCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpProgOverCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpProgExprCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpProgBuiltinCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void HelpProgVarCbk(std::optional<std::string_view> action_text, std::int32_t& status);

namespace linemode {

struct HelpState {
    std::optional<std::string> file;  // the help file chosen
    bool read = false;
    struct Topic {
        std::string key;
        TextList lines;
    };
    std::vector<Topic> topics;
};
HelpState& help_state();
void reset_help();

}  // namespace linemode
