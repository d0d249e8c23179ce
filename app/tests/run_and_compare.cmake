# app/tests/run_and_compare.cmake
#
# One end-to-end run of the program: tarvik is started in line mode in a fresh
# folder on a command file, with the start dialog answered from the command line
# (/PREFIX, /NAME, /STATUS=NEW) and standard input empty. The exit status is
# checked, and the standard output (with standard error merged in order) and the
# journal are compared with the expected files after masking what changes from run
# to run: dates, times, processor times, the user, the computer line and the run
# folder.
#
# Variables (-D): TARVIK (the program), DATA (app/tests/data), WORK (the run
# folder, made afresh), CASE (the expected files are DATA/CASE.stdout and
# DATA/CASE.journal), COMMAND_FILE (the command file, copied into WORK), NAME (the
# journal name), EXIT_STATUS (expected: 0, or "nonzero"), EXTRA (further
# arguments, separated by ";"), and optionally START (the start status, NEW when
# not given), KEEP (ON: the run folder of an earlier run is kept, not made afresh)
# and SETUP (a command, its words separated by "|", run in the folder before the
# program, such as the generator writing a results file), PRINT_AS (the case whose
# expected print files the print files are compared with, CASE when not given), and
# PRINT (the names of
# the print files the run writes, separated by "|", compared with DATA/CASE.print,
# DATA/CASE.print2 and so on from the first page heading on: the banner page, which
# names the user and the computer, is left out), and PLOT_CHECK (a command, its words
# separated by "|", run in the folder after the program to check the plot files it
# wrote: they are rendered and probed, never compared byte for byte; its failure
# fails the test with its output).
cmake_minimum_required(VERSION 3.25)

foreach(v TARVIK DATA WORK CASE COMMAND_FILE NAME EXIT_STATUS)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "run_and_compare: ${v} is not set")
    endif()
endforeach()

if(NOT DEFINED START OR START STREQUAL "")
    set(START NEW)
endif()
if(NOT KEEP)
    file(REMOVE_RECURSE "${WORK}")
endif()
file(MAKE_DIRECTORY "${WORK}")
if(DEFINED SETUP AND NOT SETUP STREQUAL "")
    string(REPLACE "|" ";" setup_command "${SETUP}")
    execute_process(COMMAND ${setup_command} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE setup_status
                    OUTPUT_QUIET ERROR_VARIABLE setup_error)
    if(NOT setup_status EQUAL 0)
        message(FATAL_ERROR "${CASE}: set-up step failed (${setup_status}): ${setup_error}")
    endif()
endif()
if(EXISTS "${COMMAND_FILE}")
    file(COPY "${COMMAND_FILE}" DESTINATION "${WORK}")
endif()
get_filename_component(command_name "${COMMAND_FILE}" NAME)

execute_process(
    COMMAND "${TARVIK}" -L "/PREFIX=${WORK}/" "/NAME=${NAME}" "/STATUS=${START}"
            "/COMMAND-FILE=${command_name}" ${EXTRA}
    WORKING_DIRECTORY "${WORK}"
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE status
    TIMEOUT 60)

# The masks.
function(mask text_var)
    set(t "${${text_var}}")
    string(REPLACE "${WORK}" "<run folder>" t "${t}")
    string(REGEX REPLACE "[0-9][0-9]-[A-Z][A-Z][A-Z]-[0-9][0-9][0-9][0-9]" "DD-MON-YYYY" t "${t}")
    string(REGEX REPLACE "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] " "YYYY-MM-DD " t "${t}")
    string(REGEX REPLACE "[0-9]+:[0-9][0-9]:[0-9][0-9]\\.[0-9]" "H:MM:SS.S" t "${t}")
    string(REGEX REPLACE "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]" "HH:MM:SS" t "${t}")
    string(REGEX REPLACE "by user: [^\n]*" "by user: USER" t "${t}")
    string(REGEX REPLACE "%% Computer : [^\n]*" "%% Computer : COMPUTER" t "${t}")
    set(${text_var} "${t}" PARENT_SCOPE)
endfunction()

set(failures "")

if(EXIT_STATUS STREQUAL "nonzero")
    if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
        string(APPEND failures "exit status: expected non-zero, got '${status}'\n")
    endif()
elseif(NOT status STREQUAL "${EXIT_STATUS}")
    string(APPEND failures "exit status: expected ${EXIT_STATUS}, got '${status}'\n")
endif()

mask(output)
file(WRITE "${WORK}/${CASE}.stdout.actual" "${output}")
set(journal_file "${WORK}/${NAME}.JNL")
if(EXISTS "${journal_file}")
    file(READ "${journal_file}" journal)
else()
    set(journal "(no journal file ${NAME}.JNL)\n")
endif()
mask(journal)
file(WRITE "${WORK}/${CASE}.journal.actual" "${journal}")

foreach(kind stdout journal)
    set(expected_file "${DATA}/${CASE}.${kind}")
    if(NOT EXISTS "${expected_file}")
        string(APPEND failures "missing expected file ${expected_file}\n")
        continue()
    endif()
    file(READ "${expected_file}" expected)
    if(kind STREQUAL "stdout")
        set(actual "${output}")
    else()
        set(actual "${journal}")
    endif()
    if(NOT actual STREQUAL expected)
        execute_process(COMMAND diff -u "${expected_file}" "${WORK}/${CASE}.${kind}.actual"
                        OUTPUT_VARIABLE difference)
        string(APPEND failures "${kind} differs from ${expected_file}:\n${difference}\n")
    endif()
endforeach()

if(NOT DEFINED PRINT_AS OR PRINT_AS STREQUAL "")
    set(PRINT_CASE "${CASE}")
else()
    set(PRINT_CASE "${PRINT_AS}")
endif()
if(DEFINED PRINT AND NOT PRINT STREQUAL "")
    string(REPLACE "|" ";" print_files "${PRINT}")
    set(print_index 0)
    foreach(print_name IN LISTS print_files)
        math(EXPR print_index "${print_index} + 1")
        if(print_index EQUAL 1)
            set(suffix print)
        else()
            set(suffix print${print_index})
        endif()
        set(print_file "${WORK}/${print_name}")
        set(expected_file "${DATA}/${PRINT_CASE}.${suffix}")
        if(NOT EXISTS "${print_file}")
            string(APPEND failures "no print file ${print_name}\n")
        else()
            file(READ "${print_file}" printed)
            string(FIND "${printed}" " DATE:" first_page)
            if(first_page GREATER -1)
                string(SUBSTRING "${printed}" ${first_page} -1 printed)
            endif()
            mask(printed)
            file(WRITE "${WORK}/${CASE}.${suffix}.actual" "${printed}")
        endif()
        if(NOT EXISTS "${expected_file}")
            string(APPEND failures "missing expected file ${expected_file}\n")
        elseif(EXISTS "${print_file}")
            file(READ "${expected_file}" expected)
            if(NOT printed STREQUAL expected)
                execute_process(COMMAND diff -u "${expected_file}" "${WORK}/${CASE}.${suffix}.actual"
                                OUTPUT_VARIABLE difference)
                string(APPEND failures "${print_name} differs from ${expected_file}:\n${difference}\n")
            endif()
        endif()
    endforeach()
endif()

if(DEFINED PLOT_CHECK AND NOT PLOT_CHECK STREQUAL "")
    string(REPLACE "|" ";" plot_command "${PLOT_CHECK}")
    execute_process(COMMAND ${plot_command} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE plot_status
                    OUTPUT_VARIABLE plot_output ERROR_VARIABLE plot_output)
    if(NOT plot_status EQUAL 0)
        string(APPEND failures "plot check failed (${plot_status}):\n${plot_output}\n")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${CASE}:\n${failures}")
endif()
message(STATUS "${CASE}: exit status ${status}, output and journal as expected")
