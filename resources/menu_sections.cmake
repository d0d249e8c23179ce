# resources/menu_sections.cmake
#
# Included by the scripts that read the shipped menu file's additions: section(NAME
# NEXT OUT) sets OUT to the lines of the additions' section "%%%% NAME", from the line
# after its marker up to the marker of the section NEXT (its last line feed kept), or
# to the end when NEXT is empty or not there. The additions' text is ${additions}
# (read from ${ADDITIONS}); a section that is not there ends the script, named by
# ${section_script}.
function(section name next out)
    string(FIND "${additions}" "\n%%%% ${name}\n" from)
    if(from LESS 0)
        message(FATAL_ERROR "${section_script}: ${ADDITIONS} has no section %%%% ${name}")
    endif()
    math(EXPR from "${from} + 1")
    string(SUBSTRING "${additions}" ${from} -1 rest)
    string(FIND "${rest}" "\n" first_end)
    math(EXPR first_end "${first_end} + 1")
    string(SUBSTRING "${rest}" ${first_end} -1 rest)
    string(FIND "${rest}" "\n%%%% ${next}\n" stop)
    if(NOT next STREQUAL "" AND stop GREATER_EQUAL 0)
        math(EXPR stop "${stop} + 1")
        string(SUBSTRING "${rest}" 0 ${stop} rest)
    endif()
    set(${out} "${rest}" PARENT_SCOPE)
endfunction()
