# resources/menu_file_commands.cmake
#
# Writes the C++ table of what only the shipped menu file offers, from its additions
# (cmake -DADDITIONS=menu_additions.def -DOUTPUT=<file> -P menu_file_commands.cmake):
# the labels of the menus of its "%%%% MENUS" section (each a first word of a command
# that only the menu file defines) and the names of the dialogs of its "%%%% REACHABLE"
# section (built-in dialogs that only the menu file offers). Line mode names them
# when it refuses such a word without the menu file.
file(READ "${ADDITIONS}" additions)
set(section_script menu_file_commands)
include(${CMAKE_CURRENT_LIST_DIR}/menu_sections.cmake)
section(MENUS REACHABLE menus)
section(REACHABLE REPLACED reachable)

set(labels "")
string(REGEX MATCHALL "\n  PullDownMenu \"[^\"]+\"" found "\n${menus}")
foreach(entry IN LISTS found)
    string(REGEX REPLACE "\n  PullDownMenu \"([^\"]+)\"" "\\1" label "${entry}")
    string(APPEND labels "    \"${label}\",\n")
endforeach()
string(REGEX REPLACE "(^|\n)[ \t]*%[^\n]*" "\\1" reachable "${reachable}")
string(REGEX MATCHALL "[A-Za-z][A-Za-z0-9_]*" names "${reachable}")
set(dialogs "")
foreach(name IN LISTS names)
    string(APPEND dialogs "    \"${name}\",\n")
endforeach()

set(text "// Made by the build from resources/menu_additions.def: do not edit.\n")
string(APPEND text "#include \"resources/menu_file_commands.hpp\"\n\nnamespace resources {\n\n")
string(APPEND text "const std::vector<std::string_view>& menu_file_menus() {\n")
string(APPEND text "    static const std::vector<std::string_view> labels = {\n${labels}    };\n    return labels;\n}\n\n")
string(APPEND text "const std::vector<std::string_view>& menu_file_dialogs() {\n")
string(APPEND text "    static const std::vector<std::string_view> names = {\n${dialogs}    };\n    return names;\n}\n\n")
string(APPEND text "}  // namespace resources\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
