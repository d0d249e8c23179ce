// framecheck/services/superelement_records.hpp
//
// Superelements, loadsets and results files of a model database. A model refers to
// the results interface files it was transferred from (table RIF), each loadset read
// from one of them (LST) and each superelement read from one (SUP, with a data-set
// directory of its own); all three tables live in directory 1. FILE TRANSFER lists
// and prints the superelements of the open file (SUPLST, QVPRRF) and stores a
// superelement row and a loadset row (QVCSUP, QVNLST); the initiate step and the run
// drivers check that the files are still there and make the current loadset's file
// and superelement the current ones of the result-file interface (FCSELR); SUPDIR
// finds a superelement's directory and QVSHIE selects a superelement in the current
// results file.
//
// Every routine that switches directory restores the caller's directory before it
// returns.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Length of a route text of the superelement listing.
inline constexpr std::size_t kRouteTextLength = 72;

// Hierarchy data of the superelements listed by GESLST. COUNT: in, the number of
// references in LIST (0 for a model of one level); out, the number of entries
// written (1 for one level). Per entry k (from 1): KEYS = k, the type, the index,
// the hierarchy reference and a route text of 72 characters whose first column is
// "+" when the superelement's results can be selected and "-" when not ("First
// level superelement" for one level). COUNT is cut to the room of the outputs.
// STATUS 0, or the status of the failed read or route (reported).
void SUPLST(std::int32_t& COUNT, std::span<const std::int32_t> LIST, std::span<std::int32_t> KEYS,
            std::span<std::int32_t> TYPES, std::span<std::int32_t> INDEXES, std::span<std::int32_t> REFS,
            std::span<std::string> TEXTS, std::int32_t& STATUS);

// Prints the contents table of the results file for COUNT entries and sets every
// data text (each of its string's size) to "Unknown".
void QVPRRF(std::int32_t COUNT, std::span<const std::int32_t> TYPES, std::span<const std::int32_t> INDEXES,
            std::span<const std::int32_t> REFS, std::span<const std::string> TEXTS, std::span<std::string> DATA);

// Creates a SUP row in the current directory (directory 1) with its eight fields.
void QVCSUP(std::string_view NAME, std::int32_t TYPE, std::int32_t INDEX, std::string_view TEXT,
            std::int32_t HIERARCHY, std::int32_t DIRECTORY, std::string_view DATA, std::int32_t FILE,
            std::int32_t& STATUS);

// Creates an LST row in the current directory (directory 1): name, text, type,
// complex flag, the record addresses of its load cases, usability 0 and the units
// index. STATUS 0, or the kernel's status of the record creation.
void QVNLST(std::string_view NAME, std::string_view TEXT, std::int32_t TYPE, std::int32_t COMPLEX,
            std::int32_t COUNT, std::span<const std::int32_t> RECORDS, std::int32_t& STATUS);

// Checks every results file of the model and marks its loadset usable or not; a
// non-blank NAME (16 characters) then becomes the current loadset, or is replaced
// by "** None **" when it cannot. STATUS 0, or 1 when the result-file interface
// failed to select the loadset's file or superelement (reported).
void FCSELR(std::span<char> NAME, std::int32_t& STATUS);

// OPTION "GET": DIRECTORY := the data-set directory of the superelement NAME;
// STATUS 1 (reported) when there is no such superelement. Any other option is a
// programming error and stops the program.
void SUPDIR(std::string_view OPTION, std::string_view NAME, std::int32_t& DIRECTORY, std::int32_t& STATUS);

// Selects the superelement NAME (blank: the setting "SUPERELEMENT") in the current
// results file; HIERARCHY := its hierarchy reference. STATUS 1 when it is unknown
// or its results cannot be selected.
void QVSHIE(std::string_view NAME, std::int32_t& HIERARCHY, std::int32_t& STATUS);

namespace framecheck {

// The loadset name that FCSELR gives when no loadset can be current.
inline constexpr std::string_view kNoLoadset = "** None **";

// The units index of the model, stored with materials and loadsets.
inline constexpr std::int32_t kModelUnitsIndex = 0;

// A results-file prefix as it is opened: "\" separators read as "/".
std::string file_prefix_for_open(std::string_view stored);

// The three-line report of a failed call: the heading, "<routine>, Call to
// <callee>, Status = <status>" (the callee in six and the status in five columns)
// and the contact line, issued with the severity.
void report_failed_call(std::string_view heading, std::string_view routine, std::string_view callee,
                        std::int32_t status, std::string_view contact, std::int32_t severity = 0);

inline constexpr std::string_view kContact = "Please contact your BREXO representative";
inline constexpr std::string_view kContactLocal = "Please contact your local BREXO representative";

}  // namespace framecheck
