// storage/kernel/directories.hpp
//
// Directories: self-contained databases inside a database file, each with its own
// address space, tables, fields and records, held in a slot of the work area while
// open. Creating, opening, saving, releasing and querying them, and switching the
// current directory.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Words of a directory area (RqDirectoryArea), counted from 1 at its first word;
// the descriptors, record control words and maps follow the 30 fixed words.
struct RqDirectoryArea {
    static constexpr std::int32_t kFixedWords = 30;
    // Length of the control part for the given numbers of table and field slots.
    static constexpr std::int64_t control_words(std::int64_t mxtab, std::int64_t mxfld) {
        return 39 * mxtab + 31 * mxfld + 30;
    }
};

// Creates (JNEWRW) or opens (JOLDRW, JOLDR) directory IDDIR of the file on DBUNI and
// makes it current; DBUNI 0 with JNEWRW gives a directory held only in memory.
void RQDIRO(std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t STAT, std::int32_t XXUNI,
            std::int32_t PARAM, std::span<char> TITLE, std::int32_t& MXTAB, std::int32_t& MXFLD,
            std::int32_t& MSDIR, std::int32_t& IERR);
// Ends the definition phase; with description errors the directory is released.
void RQDIRU(std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t KSTAT, std::string_view TEXT,
            std::int32_t& IERR);
// Saves and/or releases a directory (MODE 0, 1, 2, 3, 5).
void RQDIRS(std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t MODE, std::int32_t& IERR);
// Title, stamps and sizes of the current directory.
void RQDIRQ(std::span<char> TITLE, std::span<char> ITIME, std::span<char> CTIME,
            std::span<char> WTIME, std::span<char> RTIME, std::int32_t& MXTAB, std::int32_t& MXFLD,
            std::int32_t& MSDIR, std::int32_t& SZDIR, std::int32_t& SDDIR, std::int32_t& NDDIR);
// Unit and number of the current directory (0, 0 when none).
void RQDIRG(std::int32_t& DBUNI, std::int32_t& IDDIR);
// Makes the open directory (DBUNI, IDDIR) current again; (0, 0) changes nothing.
void RQDIRM(std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t& IERR);
// Finds the slot of an open directory (STAT 0) or a free slot (STAT 55-57, negated).
void RQIDRL(std::int32_t STAT, std::int32_t DBUNI, std::int32_t IDDIR, std::int32_t& ISLOT,
            std::int32_t& IERR);
// Reads (OP 1) or writes (OP 2) entry IDDIR of the file's directory table.
void RQIDTE(std::int32_t OP, std::int32_t DBUNI, std::int32_t IDDIR, std::span<char> TITLE,
            std::int32_t& DBDIR, std::int32_t& SZDDT, std::int32_t& MSDIR, std::int32_t& IERR);

namespace storage {
// True when the kernel is initialised and a database directory is current, so that
// commands can refuse with a message instead of reaching the kernel without one.
bool directory_is_current();
// Whether an entry of the directory table (its first record, control part length and
// largest size) describes an area that lies inside a file of the given records.
bool directory_entry_sound(std::int32_t dbdir, std::int32_t szddt, std::int32_t msdir, std::int32_t records);
// Whether the area of a sound entry, read from the file on the unit, describes a
// directory of the entry's sizes whose pages lie inside the file of the given records:
// -1 when it does; -2 when it cannot be read (the file ends inside it); 0 when it is
// no directory's area; else the 1-based word of the area, a page-map word, that names
// a record past the file's end (its value in bad_value).
std::int64_t unsound_directory_area(std::int32_t unit, std::int32_t dbdir, std::int32_t szddt, std::int32_t msdir,
                                    std::int32_t records, std::int32_t& bad_value);
}  // namespace storage
