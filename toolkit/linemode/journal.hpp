// toolkit/linemode/journal.hpp
//
// The journal file (*.JNL): every completed command is written to it as line-mode
// command text, so that the journal read back as a command input file repeats the
// work. The journal keeps the pending elements of the command being entered, composes
// them into lines of at most 78 visible characters (continuation lines indented by
// four blanks), quotes values, writes comments and the messages issued during a
// command as "%" lines, and frames the file with "%%" header and closing lines.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Item;

// Kinds of journal elements.
enum UxJnlKind : std::int32_t {
    kJnlItemStart = 0,
    kJnlInteger,
    kJnlReal,
    kJnlQuoted,
    kJnlName,
    kJnlWord,
    kJnlDefault,       // ":" or ";"
    kJnlInsert,        // "#"
    kJnlComment,
    kJnlExpression,    // "% " and the expression
    kJnlLoop,
    kJnlEnd,
    kJnlOpenGroup,
    kJnlCloseGroup,
    kJnlCommandStart,
    kJnlReplaceMark,
    kJnlNewline,
};

// Opens the journal named by the start item's dialog; 1 opened, 0 failed.
std::int32_t UxJnlOpen(Item* start_item);
// Closes an open journal, then opens path (overwrite: from the start) with a header.
void UxJnlOpenPath(std::string_view path, std::int32_t overwrite);
void UxJnlClose();
void UxJnlAdd(std::int32_t kind, std::string_view text, Item* item);
void UxJnlCommandStart(Item* item);
// Composes the pending command, writes and flushes it; with finish, drops the
// command's elements back to the last LOOP (kept) or the last insert (dropped).
void UxJnlWrite(std::int32_t levels, std::int32_t finish);
void UxJnlDiscard(std::int32_t levels);
// The command in progress reached a commit point of the model: the journal's lines,
// its own with them, reach the device when the command's lines are written (or the
// journal is closed), so that the commands of the model's committed state are kept.
void UxJnlSyncWithCommand();
void UxJnlShowCurrent();
void UxJnlComment(std::string_view text);
// One comment per line of text, each after levels "%" signs and a blank; answers
// the level (the message hook of the output queue).
std::int32_t UxJnlCommentBlock(std::int32_t levels, std::string_view text);
std::string UxJnlQuote(std::string_view text);
void UxJnlValue(std::string_view text, Item* item);

namespace linemode {

struct JournalElement {
    std::int32_t kind = 0;
    std::string text;
    Item* item = nullptr;
    bool written = false;
};

// The journal's state.
struct JournalState {
    std::FILE* file = nullptr;
    std::string path;
    std::vector<JournalElement> elements;  // pending, oldest first
    bool sync_due = false;                 // a commit point awaits the journal's sync
    std::function<void()> synced;          // told after each sync that made the file lasting (tests)
    std::function<void()> folder_synced;   // told after the sync of its folder that made a new
                                           // file's name lasting (tests)
};
JournalState& journal_state();
// Closes the file without closing lines and empties the state (tests).
void reset_journal();

// The date text DD-MON-YYYY  HH:MM:SS of the local time now.
std::string journal_date_text();
// The composed text of the pending elements (as UxJnlWrite would write them,
// without marking anything); all elements when everything is set.
std::string compose_pending(bool everything);

}  // namespace linemode
