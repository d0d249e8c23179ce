// services/environment/file_helpers.hpp
//
// File helpers of the numeric code: files are named by a prefix, a name and an
// extension, opened by a mode word on a record-I/O unit, kept as a ".bak" copy
// when they are replaced, and every failure is returned as the record-I/O
// status, which FIOERR turns into a text. Texts are blank-padded.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Status codes of these routines besides the record-I/O statuses.
inline constexpr std::int32_t kFileNameTooLong = -2;    // FRENAM: a name exceeds 255 characters
inline constexpr std::int32_t kRecordEndOfFile = -3;    // FOPENW: end of file on a record read
inline constexpr std::int32_t kUnknownOperation = -999; // FOPENW: operation neither "W" nor "R"
inline constexpr std::int32_t kRenameSourceMissing = 1; // FRENAM: the file to rename is missing

// field = prefix + name + extension, each without trailing blanks and NULs; cut at
// the end of the field.
void ENVFLD(std::string_view prefix, std::string_view name, std::string_view extension,
            std::span<char> field);

// Opens a sequential file by mode ("OLD", "READ", "APPEND", "NEW", "PRINT",
// "SCRATCH", "UNKNOWN") and form ("FORMATTED", "UNFORMATTED", a record length
// after "=", "IEEE-UNFORMATTED"). Any other mode leaves unit and status untouched.
void FOPENX(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view mode, std::string_view form,
            std::int32_t& status);

// Sequential open of the file prefix + name + extension with one of four statuses:
// "NEW" (an existing file of the name is kept as name + ".bak" first), "APPEND"
// (an existing file, positioned after its last line), "UNKNOWN" (opened, or made
// when missing) and "SCRATCH" (an unnamed file, removed when it is closed); form as
// FOPENX. Every status but "APPEND" leaves the file at its start. iostat 0, the
// record-I/O status of a failed open, or kIoKeywordValue for any other status.
void OPENSQ(std::int32_t unit, std::string_view prefix, std::string_view name, std::string_view extension,
            std::string_view file_status, std::string_view form, std::int32_t& iostat);

// Formatted sequential open: file status "NEW" becomes mode "PRINT".
void FOPENF(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view file_status, std::int32_t& status);

// Open by file status: "OLD" becomes mode "READ", any other is the mode.
void FOPENO(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view file_status, std::string_view form,
            std::int32_t& status);

// Direct-access open; the record length is in words (times 4 for "UNFORMATTED").
void FOPENS(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view file_status, std::int32_t words,
            std::string_view form, std::int32_t& status);

// "W" writes, "R" reads record number record of a direct-access unit as words.
void FOPENW(std::string_view operation, std::int32_t unit, std::int32_t record,
            std::span<std::int32_t> buffer, std::int32_t words, std::int32_t& status);

// Close the unit; status is the close status. Three names of one operation.
void FCLOSE(std::int32_t unit, std::int32_t& status);
void FCLOS2(std::int32_t unit, std::int32_t& status);
void FCLOS3(std::int32_t unit, std::int32_t& status);

// Rename a file: 0 success, -1 rename failed, 1 old file missing, -2 name too long.
void FRENAM(std::string_view old_name, std::string_view new_name, std::int32_t& status);

// The text of an I/O error number (a row of the error table, or
// "OPERATING SYSTEM MESSAGE NO.:" with the number in columns 31-36).
void FIOERR(std::int32_t error_number, std::span<char> text);

namespace services {
// The extension under which the input file PREFIX + NAME + EXTENSION (each without
// trailing blanks) is found: the extension as given when that file exists, else the
// extension of a file of the same folder and name whose extension differs from it in
// the case of its letters only (files made elsewhere spell them in either case): the
// all lower-case form, then the all upper-case form, then the first other in name
// order. The extension as given when there is none. Every file the program reads by
// its name and an extension of its own choosing is looked for so.
std::string found_extension(std::string_view prefix, std::string_view name, std::string_view extension);
}  // namespace services
