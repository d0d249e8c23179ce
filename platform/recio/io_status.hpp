// platform/recio/io_status.hpp
//
// Status numbers of the record I/O layer. Every operation answers 0 on success,
// -1 at the end of a file, or a positive error number. The error numbers are the
// ones the program's own I/O error text table (FIOERR) explains, so a status can
// be passed on unchanged and turned into a text there.
#pragma once
#include <cstdint>

namespace platform {

inline constexpr std::int32_t kIoOk = 0;
inline constexpr std::int32_t kIoEnd = -1;  // end of file on a read

// Error numbers (with their table texts).
inline constexpr std::int32_t kIoDuplicateFile = 21;      // DUPLICATE FILE SPECIFICATIONS: file open on another unit
inline constexpr std::int32_t kIoBackspaceError = 23;     // BACKSPACE ERROR
inline constexpr std::int32_t kIoEndDuringRead = 24;      // END-OF-FILE DURING READ: a record cut short by the end
inline constexpr std::int32_t kIoRecordNumber = 25;       // RECORD NUMBER OUTSIDE RANGE: direct record number < 1
inline constexpr std::int32_t kIoNotOpen = 26;            // OPEN OR DEFINE FILE REQUIRED: unit not open
inline constexpr std::int32_t kIoCloseError = 28;         // CLOSE ERROR
inline constexpr std::int32_t kIoFileNotFound = 29;       // FILE NOT FOUND
inline constexpr std::int32_t kIoOpenFailure = 30;        // OPEN FAILURE: any other failed open
inline constexpr std::int32_t kIoMixedAccess = 31;        // MIXED FILE ACCESS MODE: operation of another access or form
inline constexpr std::int32_t kIoInvalidUnit = 32;        // INVALID LOGICAL UNIT NUMBER
inline constexpr std::int32_t kIoUnitAlreadyOpen = 34;    // UNIT ALREADY OPEN
inline constexpr std::int32_t kIoNonExistentRecord = 36;  // ATTEMPT TO ACCESS NON-EXISTENT RECORD (direct)
inline constexpr std::int32_t kIoRecordLength = 37;       // INCONSISTENT RECORD LENGTH: direct open without one
inline constexpr std::int32_t kIoWriteError = 38;         // ERROR DURING WRITE
inline constexpr std::int32_t kIoReadError = 39;          // ERROR DURING READ
inline constexpr std::int32_t kIoNoMemory = 41;           // INSUFFICIENT VIRTUAL MEMORY
inline constexpr std::int32_t kIoFileName = 43;           // FILE NAME SPECIFICATION ERROR: blank or unusable name
inline constexpr std::int32_t kIoKeywordValue = 45;       // KEYWORD VALUE ERROR IN OPEN STATEMENT: unknown keyword text
inline constexpr std::int32_t kIoInconsistentOpen = 46;   // INCONSISTENT OPEN/CLOSE PARAMETERS
inline constexpr std::int32_t kIoWriteReadOnly = 47;      // WRITE TO READONLY FILE: write on a read-only unit or standard input
inline constexpr std::int32_t kIoRecordOverflow = 66;     // OUTPUT STATEMENT OVERFLOWS RECORD: direct write > record length
inline constexpr std::int32_t kIoTooMuchData = 67;        // INPUT STATEMENT REQUIRES TOO MUCH DATA: read > record
inline constexpr std::int32_t kIoAccessDenied = 600;      // ACCESS NOT ALLOWED
inline constexpr std::int32_t kIoFileExists = 601;        // FILE ALREADY EXISTS: status NEW on an existing file
inline constexpr std::int32_t kIoTooManyFiles = 603;      // TOO MANY OPEN FILES
inline constexpr std::int32_t kIoBadUnformatted = 605;    // ILLEGAL STRUCTURE FOR UNFORMATTED FILE: record markers
inline constexpr std::int32_t kIoReadOnlyFile = 607;      // FILE READ-ONLY OR LOCKED AGAINST WRITING (file system)
inline constexpr std::int32_t kIoNoSpace = 608;           // NO SPACE LEFT ON DEVICE
inline constexpr std::int32_t kIoNotForReading = 612;     // FILE NOT OPEN FOR READING: read on standard output

// The status number for an operating-system error number (errno) of a failed
// operation; fallback is the status to use for any error without its own number.
std::int32_t io_status_from_errno(int error_number, std::int32_t fallback);

}  // namespace platform
