# resources/join_menu.cmake
#
# Joins the built-in definition text with the additions of the shipped menu file
# (cmake -DBUILTIN=... -DADDITIONS=... -DOUTPUT=... -P join_menu.cmake):
#   1. the built-in text without the raw-string wrapper that compiles it in;
#   2. the dialogs named in the "%%%% REACHABLE" section lose the state "NotUsed" on
#      their menu entries ("RefCopy DialogBox NAME ... IfState "NotUsed"");
#   3. the reference definitions of the dialogs named in the "%%%% REPLACED" section
#      (from the line "NAME: {" to the next "}" at the start of a line) leave the
#      built-in text: the "%%%% DIALOGS" section holds their new definitions;
#   4. the "%%%% MENUS" section goes into the menu bar before its closing brace;
#   5. the "%%%% DIALOGS" section goes at the end.
# The texts are handled as whole strings (never as CMake lists), so that semicolons
# and brackets of the definition language pass unchanged. A section missing, or a
# reachable dialog that the built-in text does not keep under "NotUsed", or a
# replaced dialog that it does not define or that the additions do not define again,
# stops the build with a message.
cmake_minimum_required(VERSION 3.25)

foreach(v BUILTIN ADDITIONS OUTPUT)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "join_menu: ${v} is not set")
    endif()
endforeach()

file(READ "${BUILTIN}" text)
set(open_wrapper "R\"TVMENU(")
set(close_wrapper ")TVMENU\"")
string(FIND "${text}" "${open_wrapper}" at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "join_menu: ${BUILTIN} does not begin with the raw-string wrapper")
endif()
string(LENGTH "${open_wrapper}" n)
string(SUBSTRING "${text}" ${n} -1 text)
string(FIND "${text}" "${close_wrapper}" at REVERSE)
if(at LESS 0)
    message(FATAL_ERROR "join_menu: ${BUILTIN} does not end with the raw-string wrapper")
endif()
string(SUBSTRING "${text}" 0 ${at} text)

file(READ "${ADDITIONS}" additions)
# The four sections of the additions, by their marker lines.
set(section_script join_menu)
include(${CMAKE_CURRENT_LIST_DIR}/menu_sections.cmake)
section(MENUS REACHABLE menus)
section(REACHABLE REPLACED reachable)
section(REPLACED DIALOGS replaced)
section(DIALOGS "" dialogs)

# The names of the two lists: one a line; comment lines ("%" first) and blank lines
# are ignored.
string(REGEX REPLACE "(^|\n)[ \t]*%[^\n]*" "\\1" reachable "${reachable}")
string(REGEX REPLACE "(^|\n)[ \t]*%[^\n]*" "\\1" replaced "${replaced}")

# The reachable dialogs.
string(REGEX MATCHALL "[A-Za-z][A-Za-z0-9_]*" names "${reachable}")
foreach(name IN LISTS names)
    string(REGEX MATCH "RefCopy DialogBox ${name} [^\n]*IfState \"NotUsed\"" found "${text}")
    if(found STREQUAL "")
        message(FATAL_ERROR "join_menu: the built-in text keeps no dialog ${name} under the state NotUsed")
    endif()
    string(REGEX REPLACE "(RefCopy DialogBox ${name} [^\n]*) IfState \"NotUsed\"" "\\1" text "${text}")
endforeach()

# The replaced dialogs: their built-in reference definitions go; the additions must
# define each again.
string(REGEX MATCHALL "[A-Za-z][A-Za-z0-9_]*" names "${replaced}")
foreach(name IN LISTS names)
    string(FIND "${text}" "\n${name}: {\n" from)
    if(from LESS 0)
        message(FATAL_ERROR "join_menu: the built-in text defines no dialog ${name} to replace")
    endif()
    string(FIND "\n${dialogs}" "\n${name}: {\n" again)
    if(again LESS 0)
        message(FATAL_ERROR "join_menu: the dialog ${name} is replaced but the additions do not define it")
    endif()
    math(EXPR from "${from} + 1")
    string(SUBSTRING "${text}" ${from} -1 rest)
    string(FIND "${rest}" "\n}\n" stop)
    if(stop LESS 0)
        message(FATAL_ERROR "join_menu: the built-in definition of ${name} is not closed")
    endif()
    math(EXPR stop "${stop} + 3")
    string(SUBSTRING "${text}" 0 ${from} head)
    string(SUBSTRING "${rest}" ${stop} -1 tail)
    set(text "${head}${tail}")
endforeach()

# The menus before the closing brace of the menu bar: the first line that is a lone
# "}" after the line that opens it.
string(FIND "${text}" "\nMenuBar " bar)
if(bar LESS 0)
    message(FATAL_ERROR "join_menu: the built-in text has no menu bar")
endif()
string(SUBSTRING "${text}" ${bar} -1 after)
string(FIND "${after}" "\n}\n" close)
if(close LESS 0)
    message(FATAL_ERROR "join_menu: the menu bar of the built-in text is not closed")
endif()
math(EXPR cut "${bar} + ${close} + 1")
string(SUBSTRING "${text}" 0 ${cut} head)
string(SUBSTRING "${text}" ${cut} -1 tail)

set(joined "${head}\n  % ==== The menus of the shipped menu file\n${menus}${tail}\n% ==== The dialogs of the shipped menu file\n${dialogs}")
file(WRITE "${OUTPUT}.tmp" "${joined}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
