// services/messages/message_module.hpp
//
// The message module (TALVUN): the one road by which the numeric code tells the user
// anything. A message of up to 24 lines of 80 characters is built in one shared
// buffer (MSGPUT, MSGADD, MSGINT and the "$"-field fillers of message_templates.hpp)
// and issued with a severity (MSGUSE), which becomes a star level and a class
// (information, warning, error). Issued lines go through the message bridge to the
// toolkit's queue, and every shown text is copied to the message log unit (MSGLOG).
// Misuse of the module is reported with a framed report that normally stops the
// program (MSGERR).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

// Status record: the outcome of the last toolkit service called from the numeric code.
struct StatusRecord {
    std::int32_t code = 0;                 // 0 success; otherwise the setter's code
    std::int32_t severity = 0;             // 0 OK, 1 warning, 2 error; others kept as given
    std::array<char, 40> module_name{};    // module that set the status, blank-padded
    std::array<char, 40> routine_name{};   // routine that set the status, blank-padded
};

// State of the message module; one instance, owned by message_module.cpp.
struct MsgBuffer {
    static constexpr std::int32_t kMaxLines = 24;
    static constexpr std::int32_t kLineWidth = 80;
    // Last position the "$"-field search examines.
    static constexpr std::int32_t kBufferSize = kMaxLines * kLineWidth;

    std::int32_t log_unit = 0;          // unit issued messages are copied to; <= 0: no copy
    std::int32_t line_count = 0;        // lines in use, 0..24; 0 means empty
    std::int32_t search_position = 1;   // next "$"-field search start (1..1920); star level while issuing
    std::array<std::array<char, kLineWidth>, kMaxLines> lines{};  // the message lines, blank-padded
    std::int32_t nstars = 0;            // prefix positions reserved for stars (NSTARS)
    std::int32_t mstaru = 0;            // highest star level, 0..10 (MSTARU)
    std::int32_t lstaru = 0;            // default star level, 0..MSTARU (LSTARU)
    std::array<std::int32_t, 11> level_switches{};  // a level is on while its switch is 0
    std::int32_t warning_threshold = 2; // star level from which a message is a warning
    std::int32_t error_threshold = 4;   // star level from which a message is an error
    bool initialised = false;           // set by TALVUN, tested by MSGICK
    bool report_disarmed = false;       // set by a "NO ABORT" call of MSGERR
    bool log_unit_checked = false;      // the log unit's open state has been asked
    bool log_unit_open = false;         // the answer kept from that question
    StatusRecord status;                // the status record (status_records.hpp)
};

namespace services {

struct MessageBridge;

// The message module's state.
MsgBuffer& msg_buffer();

// Puts the module back into its never-initialised state (for tests): buffer empty,
// TALVUN not run, status record and standard units as at program start.
void reset_message_module();

// The module's levels, thresholds and units as they stand, with an empty buffer: the
// settings a ThreadMessages binding starts from (taken on the thread that owns the
// module, before the other threads start).
MsgBuffer message_settings();

// For the calling thread alone and for its lifetime: a message buffer of its own,
// made from the settings, and hooks in place of the message bridge, so that a worker
// thread builds and issues its messages (MSGPUT, MSGUSE and the rest) without
// touching the module's one buffer, and the hooks hold them for the owner of the
// module to issue in its own order. Bindings do not nest.
class ThreadMessages {
public:
    ThreadMessages(const MsgBuffer& settings, MessageBridge hooks);
    ~ThreadMessages();
    ThreadMessages(const ThreadMessages&) = delete;
    ThreadMessages& operator=(const ThreadMessages&) = delete;

private:
    MsgBuffer buffer_;
    std::unique_ptr<MessageBridge> hooks_;
    MsgBuffer* previous_buffer_;
};

}  // namespace services

// Initialises (or re-initialises) the module: log unit, star field width and highest
// star level. Out-of-range settings are corrected and reported non-fatally; the
// corrected values are those kept in MsgBuffer.
void TALVUN(std::int32_t log_unit, std::int32_t nstars, std::int32_t mstaru);
// Sets the default star level (the level of severities -1 and 99).
void MSGDSU(std::int32_t lstaru);
// Switches star levels 0..level "OFF", "ON" or "RESET".
void MSGLVL(std::string_view option, std::int32_t level);
// Sets the error and warning thresholds (the warning threshold must be the smaller).
void MSGSEV(std::int32_t ierr, std::int32_t iwar);
// With 0 marks the module initialised; otherwise checks that TALVUN has run.
void MSGICK(std::int32_t flag);
// Starts a new message line with the text (longer texts continue on " &" / "& " lines,
// broken after a blank where the piece holds one).
void MSGPUT(std::string_view text);
// Appends the text to the last line after that many blanks, wrapping at word boundaries.
void MSGADD(std::int32_t nblanks, std::string_view text);
// Appends an integer after that many blanks.
void MSGINT(std::int32_t nblanks, std::int32_t value);
// Empties the buffer without showing it.
void MSGCLR();
// Issues the buffered message with severity isev and empties the buffer.
void MSGUSE(std::int32_t isev);
// Issues the buffered message with a severity taken from the status record, then
// clears the record; mode -1 discards the message.
void MSGSTA(std::int32_t mode);
// Copies a shown text (lines separated by newlines) to the message log unit.
void MSGLOG(std::string_view text);
// The misuse report; routine "NO ABORT" makes the next report non-fatal.
void MSGERR(std::string_view routine, std::string_view text, std::int32_t value);
