// response/directories/directory_bracket.hpp
//
// Switching between the directories of the model database. A routine that works in
// a directory other than its caller's saves the current directory number (RSGDIR),
// makes the directory it needs current (RSCDIR by number, RSBDIR by the name of a
// data set) and restores the saved number on every way out. DirectoryBracket is
// that pattern as a scope guard: it saves on construction and restores when it goes
// out of scope, failures and early returns included; nested brackets restore in the
// reverse order of their creation.
//
// The switch goes to the model database's unit (the file opened last); a directory
// that is not open is reported and its status returned, the current directory
// staying as it was.
#pragma once
#include <cstdint>
#include <string_view>

// IDDIR := number of the current directory of the model database (0 when none).
void RSGDIR(std::int32_t& IDDIR);
// Makes directory IDDIR of the model database current; STATUS 0, or the kernel's
// negative status (reported) when that directory is not open.
void RSCDIR(std::int32_t IDDIR, std::int32_t& STATUS);
// Makes the directory of the data set NAME current. STATUS 0 done; 1 no data set of
// that name (the caller's directory is current again); otherwise the status of the
// final switch (the caller's directory is current again). On success the caller's
// directory is not restored: the caller brackets the call itself.
void RSBDIR(std::string_view NAME, std::int32_t& STATUS);

namespace response {

// The unit of the model database that the switches use: the database file opened
// last, else the unit of the current directory (0 when there is neither).
std::int32_t database_unit();
// True when directory d of the database on the unit is open in the work area or
// held by the file.
bool directory_in_use(std::int32_t unit, std::int32_t d);

class DirectoryBracket {
public:
    // Saves the current directory number.
    DirectoryBracket();
    // Makes the saved directory current again unless restore() or dismiss() did.
    ~DirectoryBracket();
    DirectoryBracket(const DirectoryBracket&) = delete;
    DirectoryBracket& operator=(const DirectoryBracket&) = delete;

    // The directory that was current at construction (0: none).
    std::int32_t saved() const { return saved_; }
    // RSCDIR to the directory; its status.
    std::int32_t switch_to(std::int32_t directory);
    // RSBDIR to the data set; its status.
    std::int32_t switch_to_data_set(std::string_view name);
    // Makes the saved directory current now and answers the status of that switch;
    // the destructor then does nothing.
    std::int32_t restore();
    // Leaves the current directory as it is at the end of the scope.
    void dismiss() { done_ = true; }

private:
    std::int32_t saved_ = 0;
    bool done_ = false;
};

}  // namespace response
