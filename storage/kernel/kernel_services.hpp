// storage/kernel/kernel_services.hpp
//
// The common services the kernel uses, each behind one small function: issuing a
// message line (MSGPUT, MSGUSE), the fatal message box, the walk-back (WALK), packing
// texts into words (TXTINT, INTTXT), the date and time (DATSTR, TIMSTR), the I/O
// error text (FIOERR) and the direct-access database files by unit number (FOPENS,
// FOPENW, FCLOS3 on the record-I/O units). The message box is a hook because the
// toolkit lies above the kernel: it binds its box at start-up; in line mode the box
// is a line on standard error.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace storage {

// Hooks bound by the program; the defaults use the message module and stderr.
struct KernelHooks {
    // Issues one message line at the given severity; default MSGPUT + MSGUSE.
    std::function<void(std::string_view line, std::int32_t severity)> message;
    // Issues the lines as one message at the given severity; default one MSGPUT a
    // line and one MSGUSE.
    std::function<void(std::span<const std::string> lines, std::int32_t severity)> message_lines;
    // Shows the fatal message box; default: a line on standard error.
    std::function<void(std::string_view text)> error_box;
    // The walk-back report before a fatal stop; default WALK.
    std::function<void()> walk;
    // The text of the command in progress, which a rollback journal keeps so that the
    // next opening can name the command whose changes it undid; default none.
    std::function<std::string()> command_in_progress;
};
KernelHooks& kernel_hooks();
// Restores the default hooks.
void reset_kernel_hooks();

// Packs the text into the words, 4 characters a word, the first in the top byte,
// 7 bits a character, blanks past the end of the text.
void pack_text(std::span<std::int32_t> words, std::string_view text);
// Unpacks words into the whole text (blank-filled first).
void unpack_text(std::span<char> text, std::span<const std::int32_t> words);
std::string unpack_text(std::span<const std::int32_t> words, std::size_t length);
// The text without trailing blanks.
std::string_view trim_trailing_blanks(std::string_view text);

// The I/O error text of a status: the number in six columns, a colon and the message.
std::string io_error_text(std::int32_t status);

// Date as 11 characters "DD-MON-YYYY" and time as "HH:MM:SS".
std::string date_text();
std::string time_text();

// Direct-access files of records of 4096 words, by unit number, little-endian.
// Statuses: 0 success, the record-I/O status on failure, -3 when a read meets the
// end of the file; a short last record counts as a failed read.
namespace recfile {
// True when the status of a failed read means the record lies (partly) past the end.
bool is_end_of_file(std::int32_t status);
bool is_open(std::int32_t unit);
// Opens the file on the unit: "NEW" (an existing file is first renamed to name.bak),
// "OLD" or "SCRATCH" (an unnamed file removed at close).
std::int32_t open(std::int32_t unit, std::string_view path, std::string_view status,
                  std::int32_t record_words);
std::int32_t read(std::int32_t unit, std::int32_t record, std::span<std::int32_t> words);
std::int32_t write(std::int32_t unit, std::int32_t record, std::span<const std::int32_t> words);
// Closes the unit, keeping the file or deleting it.
std::int32_t close(std::int32_t unit, bool keep);
// Number of whole records in the file.
std::int32_t record_count(std::int32_t unit);
const std::string& file_name(std::int32_t unit);
// Closes every unit (used when the kernel is initialised again).
void close_all();
}  // namespace recfile

}  // namespace storage
