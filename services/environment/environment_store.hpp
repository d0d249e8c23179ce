// services/environment/environment_store.hpp
//
// Run-wide values of the numeric code that do not belong to the model database:
// the environment store of named texts (BATCH, INPNAME, INPFILE, OUTNAME, ...),
// the batch-or-interactive decision, the program-name slot, the program's
// temporary file, operating-system environment variables, the memory-size
// setting and date conversions. Texts are blank-padded with their declared lengths.
#pragma once
#include <array>
#include <map>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <string_view>

// State of the environment routines; one instance, owned by environment_store.cpp.
struct EnvironmentStore {
    static constexpr int kMaxEntries = 100;  // entries the store holds at most
    static constexpr int kTextLength = 90;   // length of each key and value
    std::int32_t count = 0;                  // entries in use, in order of first PUT
    std::array<std::array<char, kTextLength>, kMaxEntries> keys{};    // blank-padded keys
    std::array<std::array<char, kTextLength>, kMaxEntries> values{};  // blank-padded values
    std::int32_t run_mode = -1;              // -1 undecided, 0 interactive, 1 batch
    std::array<char, 20> program_slot{};     // program-name slot, blank at start
    std::string temp_name;                   // temporary file name; empty until built
    std::map<std::string, std::int32_t, std::less<>> memory_sizes;  // MSIZEG answers by use
};

// "PUT" stores value under key, "GET" returns it (blank when not stored); any
// other operation does nothing. Keys compare exactly, trailing blanks ignored.
void ENVKEY(std::string_view operation, std::string_view key, std::span<char> value);

// True for a batch or line-mode run; decided at the first call and kept.
bool RUNMOD();

// Operation beginning with "P"/"p" stores a non-blank text in the program-name
// slot; any other operation copies the slot into text.
void PRGSLT(std::string_view operation, std::span<char> text);

// Value of the operating-system environment variable name (trailing blanks
// dropped); blank when unset or when name or value exceed 255 characters.
void ENVVAR(std::string_view name, std::span<char> value);

// Name of the program's temporary file, at most 80 characters. The file is
// created (exclusively) at the first call; later calls return the same name.
void TMPDIR(std::span<char> name);

// Today's date as YYYYMMDD.
void DATTIM(std::span<char> date);

// Date conversions "FORMAT", "LONG", "SHORT", "JULIAN" and "DIF"; result -1 on
// any bad input. text2 is the second date of "DIF" and the output of "LONG" and
// "SHORT"; date1 is rewritten to YYYYMMDD when it is read.
void DATCNV(std::string_view operation, std::span<char> date1, std::span<char> text2,
            std::int32_t& result);

// Memory size setting for the named use (8 characters, e.g. "DHSBUF"); 0 when none.
void MSIZEG(std::string_view name, std::int32_t& size);

namespace environment {

// ENVKEY "PUT" of a read-only value, and ENVKEY "GET" as a string without
// trailing blanks: the forms the start-up set-up and tests use.
void put_environment_value(std::string_view key, std::string_view value);
std::string environment_value(std::string_view key);

// The maker of a temporary file as the file's first words name it (the line
// "tarvik temporary name of process PID MARK" and its newline, MARK the process's
// start mark): the process id and the mark; none when the text is not that line.
// A later start removes the file when no process of the id with the mark runs.
struct TemporaryOwner {
    std::int32_t pid = 0;
    std::string mark;
};
std::optional<TemporaryOwner> temporary_owner(std::string_view text);

// The state of the environment routines.
EnvironmentStore& environment_store();
// Sets the state afresh (empty store, undecided run mode, blank slot, no
// temporary name); the temporary file of the run, if made, is removed.
void reset_environment_store();

}  // namespace environment
