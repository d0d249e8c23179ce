// resources/menu_file_commands.hpp
//
// What only the shipped menu definition file offers, taken by the build from its
// additions (resources/menu_additions.def, resources/menu_file_commands.cmake): the
// labels of the menus it adds to the menu bar ("Response", ...) and the names of the
// built-in dialogs that only it makes reachable ("TvPriAddFat", ...). A session
// started without the menu file refuses these commands and says where they are.
#pragma once
#include <string_view>
#include <vector>

namespace resources {

// The labels of the menus that the menu file adds to the menu bar, in its order.
const std::vector<std::string_view>& menu_file_menus();
// The names of the built-in dialogs that only the menu file offers.
const std::vector<std::string_view>& menu_file_dialogs();

}  // namespace resources
