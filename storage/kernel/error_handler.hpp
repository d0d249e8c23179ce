// storage/kernel/error_handler.hpp
//
// The kernel's one error handler. Every kernel routine reports a problem by a
// negative message number, its six-character name, values for the "$"-fields and a
// text. Information and description errors return to the caller; programming and
// internal errors, and a database that fails (a damaged file, a page that cannot be
// provided), write the kernel dump, save every directory, close the database files,
// show the fatal message box and stop the program with exit status 1.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Class of a message (RqMessageClass).
enum RqMessageClass : std::int32_t {
    kRqInformation = 1,
    kRqTableError = 2,
    kRqFieldError = 3,
    kRqProgrammingError = 4,
    kRqInternalError = 5,
    // The database cannot serve the run: a structure read from the file is impossible
    // (the file is damaged), or a page cannot be provided (no free frame, a failed
    // read). Fatal like classes 4 and 5, but not the program's fault.
    kRqDatabaseFailure = 6,
};

// Reports message NUMBER from ROUTINE with the values and the text; returns only for
// the non-fatal classes 1 to 3.
void RQERRO(std::int32_t NUMBER, std::string_view ROUTINE, std::span<const std::int32_t> VALUES,
            std::string_view TEXT);
// Issues the lines; for a fatal message saves, closes and stops.
void RQERPR(bool FATAL, std::int32_t NLINES, std::span<const std::string> LINES);

namespace storage {

// The class of a message number, 0 when the table has no such row.
std::int32_t message_class(std::int32_t number);

// RQERRO with the values given in place.
void rq_error(std::int32_t number, std::string_view routine,
              std::initializer_list<std::int32_t> values = {}, std::string_view text = " ");
// RQERRO for a fatal message: never returns.
[[noreturn]] void rq_fatal(std::int32_t number, std::string_view routine,
                           std::initializer_list<std::int32_t> values = {},
                           std::string_view text = " ");

// Message -77 for the current directory's file: a word read from it (value, found in
// the record or block at address where) is impossible. Never returns.
[[noreturn]] void rq_damaged(std::string_view routine, std::int64_t value, std::int64_t where);

// The disk space that the work in progress (a run) was estimated to need, in bytes
// (0: no estimate); the message of a full disk gives it.
void note_space_needed(std::int64_t bytes);
// The lines that say that the disk of the file on the unit is full: the whole path of
// the file and the space that the work in progress was estimated to need.
std::vector<std::string> disk_full_lines(std::int32_t unit);
// The end of the program on a full disk: a page of the file on the unit could not be
// written. Said once; the database files are left as they are, each keeping its
// journal, so that the next opening finds them as at their last commit point; no dump
// is written (there is no room for it). Exit status 1. Never returns.
[[noreturn]] void disk_full_stop(std::int32_t unit);

// The checking level in force (ICHCK); one outside 1..5 is reported as error -2 of the
// routine and taken as 5.
std::int32_t checking_level(std::string_view routine);

}  // namespace storage
