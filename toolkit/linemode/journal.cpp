// toolkit/linemode/journal.cpp
//
// The journal file: opening with its header, closing lines, pending elements, their
// composition into command lines and the quoting of values.
#include "toolkit/linemode/journal.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/file_lock.hpp"
#include "platform/sys/system.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/linemode/start_dialog.hpp"

namespace linemode {

// One state for the whole process, made on the first call; the functions of this file work on it
// instead of passing a journal around.
JournalState& journal_state() {
    static JournalState s;
    return s;
}

// The fresh state also drops the pending elements and both sync hooks, so a hook has to be set
// again after this.
void reset_journal() {
    auto& s = journal_state();
    if (s.file) std::fclose(s.file);
    s = JournalState{};
}

std::string journal_date_text() {
    static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const platform::LocalDateTime t = platform::local_date_time();
    const char* month = (t.month >= 1 && t.month <= 12) ? kMonths[t.month - 1] : "???";
    return toolkit::format_text("%02d-%s-%d  %02d:%02d:%02d", static_cast<int>(t.day), month,
                                static_cast<int>(t.year), static_cast<int>(t.hour),
                                static_cast<int>(t.minute), static_cast<int>(t.second));
}

namespace {

// The visible width of a command line (the line width limit 79 less one).
constexpr std::size_t kLineLimit = 78;

// Without an open journal the text is dropped silently, so callers need no check of their own. The
// flush hands each text to the system at once; reaching the device is left to sync_file.
void write_text(std::string_view text) {
    auto& s = journal_state();
    if (!s.file) return;
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fflush(s.file);
}

// Makes the journal's lines lasting on the device; a failure is said once, as a
// warning (the commands were done; only their record may be lost).
void sync_file() {
    auto& s = journal_state();
    // Cleared before anything can fail, so a failed sync is warned of once and not tried again by
    // the next command.
    s.sync_due = false;
    if (!s.file) return;
    // The stream's buffer has to go out first, since fdatasync covers only what the system already
    // holds. If the flush fails, the sync is left out and errno is the flush's.
    int r = std::fflush(s.file);
    if (r == 0) {
        do {
            r = ::fdatasync(fileno(s.file));
        } while (r != 0 && errno == EINTR);
    }
    if (r != 0) {
        linemode::issue(toolkit::kChannelWarning, "The journal file " + s.path + " could not be written to its disk: " +
                                                       std::string(std::strerror(errno)) + "\n");
        return;
    }
    // Reached only after a sync that succeeded; the test is needed because calling an empty
    // std::function throws.
    if (s.synced) s.synced();
}

void write_header() {
    UxStartupInfo();
    const auto& st = toolkit::startup_state();
    std::string h = "%% \n";
    h += "%% Opened   : " + journal_date_text();
    if (!st.user_name.empty()) h += "  by user: " + st.user_name;
    h += "\n";
    if (!st.module.empty()) {
        h += "%% Program  : " + st.module;
        if (!st.version_id.empty()) h += "  " + st.version_id;
        if (!st.version_date.empty()) h += "  " + st.version_date;
        h += "\n";
    }
    // The operating system is only added to an installation or computer name; alone it gives no
    // Computer line.
    if (!st.installation.empty() || !st.computer.empty()) {
        std::string line;
        for (const std::string* part : {&st.installation, &st.computer, &st.oper_system}) {
            if (part->empty()) continue;
            if (!line.empty()) line += "  ";
            line += *part;
        }
        h += "%% Computer : " + line + "\n";
    }
    h += "%% \n";
    write_text(h);
}

// Makes the name of a file just made in its folder lasting: the folder is synced. A
// failure is said once, as a warning (the journal's lines may be lost with its name
// after a power loss; the session goes on).
void sync_folder_of(const std::string& path) {
    // The platform qualifier matters: without it this function would call itself.
    if (const int error = platform::sync_folder_of(path); error != 0) {
        linemode::issue(toolkit::kChannelWarning, "The name of the journal file " + path +
                                                      " could not be written to its disk: " + std::strerror(error) + "\n");
        return;
    }
    if (journal_state().folder_synced) journal_state().folder_synced();
}

// Opens the journal with its lock, which it holds until it is closed, so that a second
// session on the same model neither empties it nor writes into it; holder: the process
// of a lock held elsewhere (-1 when the file could not be opened at all, error its
// errno then). A journal made by the opening has its name made lasting at once: the
// model's commit points may come before the next sync of the folder.
bool open_file(const std::string& path, bool overwrite, std::int32_t& holder, int& error) {
    // Expects that no journal is open, since s.file is overwritten without being closed; both
    // callers run UxJnlClose first.
    auto& s = journal_state();
    holder = -1;
    error = 0;
    struct stat before{};
    // Looked up before the lock call, because once that has succeeded the file exists either way.
    // Any failure of stat counts as a new file, which costs at most one extra folder sync.
    const bool made = ::stat(path.c_str(), &before) != 0;
    const platform::FileLockAttempt lock = platform::lock_file(path, true);
    if (lock.fd < 0) {
        if (lock.held_elsewhere) holder = lock.holder;
        error = lock.error;
        return false;
    }
    // The file is emptied only once the lock is held, so a journal in use elsewhere keeps its
    // lines. The mode "a+" puts every write at the end, and the stream takes over the descriptor,
    // so the later fclose closes both.
    if ((overwrite && ::ftruncate(lock.fd, 0) != 0) || !(s.file = ::fdopen(lock.fd, "a+"))) {
        // Saved before the unlock, which may change errno.
        error = errno;
        platform::unlock_file(lock.fd);
        return false;
    }
    s.path = path;
    if (made) sync_folder_of(path);
    write_header();
    return true;
}

// The refusal of a journal that could not be opened: one that another session holds
// names that session's process; a file system without locks is said as such.
void refuse_journal(const std::string& path, const std::string& model, std::int32_t holder, std::string_view status,
                    int error) {
    // Above 0 the holder is named by its number, 0 means the file is locked but the process is not
    // known, and -1 means that no holder was reported and the error decides the text.
    if (holder >= 0) {
        const std::string who = holder > 0 ? "process " + std::to_string(holder) : "another process";
        linemode::issue(toolkit::kChannelError, "The model\n  " + model + "\nis in use by " + who + ": its journal\n  " +
                                                    path + "\nis that session's. Nothing of it was changed.\n");
        return;
    }
    if (error == ENOLCK) {
        linemode::issue(toolkit::kChannelError,
                        "The journal file\n  " + path + "\ncannot be locked for this session: its file system gives no " +
                            "locks (ENOLCK);\non a network file system, the lock service of the server or of this " +
                            "machine is not running.\n");
        return;
    }
    // The status is copied into a string because a string_view need not end in the zero that %s
    // relies on.
    linemode::issue(toolkit::kChannelError, toolkit::format_text("Cannot open journal file: %s with status: %s\n",
                                                                 path.c_str(), std::string(status).c_str()));
}

bool is_kept_mark(const JournalElement& e) { return e.kind == kJnlLoop; }

// The kinds that compose lays out as words parted by blanks. Comments, expressions and newlines
// are handled apart from them, and the remaining kinds give no text.
bool is_word(std::int32_t kind) {
    return kind == kJnlInteger || kind == kJnlReal || kind == kJnlQuoted || kind == kJnlName ||
           kind == kJnlWord || kind == kJnlDefault || kind == kJnlOpenGroup || kind == kJnlCloseGroup ||
           kind == kJnlInsert;
}

// Composes the elements of the current command into lines.
std::string compose(bool mark_written, bool everything) {
    // Works in two parts: first it picks the element to start from, then it lays out the texts
    // from there on. With everything set, the search for an insert and the skipping of written
    // elements are left out, but a replace mark still counts.
    auto& els = journal_state().elements;
    if (els.empty()) return {};
    std::size_t start = 0;
    bool insert_in_group = false;
    if (!everything) {
        long insert = -1;
        for (long k = static_cast<long>(els.size()) - 1; k >= 0; --k)
            if (els[static_cast<std::size_t>(k)].kind == kJnlInsert) {
                insert = k;
                break;
            }
        if (insert >= 0) {
            // Counts the groups still open ahead of the last insert. For a word, "(" and "#" at 0,
            // 1 and 2, one group is open, so start is 2 and the "#" is written again; had the
            // group been closed before the "#", start would be the element after it.
            long open = 0;
            for (long k = 0; k < insert; ++k) {
                const auto kind = els[static_cast<std::size_t>(k)].kind;
                if (kind == kJnlOpenGroup) ++open;
                if (kind == kJnlCloseGroup) --open;
            }
            insert_in_group = open > 0;
            start = static_cast<std::size_t>(insert) + (insert_in_group ? 0 : 1);
        }
    }
    // A replace mark lets the texts after it stand for the command.
    for (std::size_t k = els.size(); k > start; --k)
        if (els[k - 1].kind == kJnlReplaceMark) {
            // k is already one past the mark: a mark at index 3 gives start 4. Only the last mark
            // after the start counts.
            start = k;
            break;
        }
    long open_groups = 0;
    for (std::size_t k = start; k < els.size(); ++k) {
        if (els[k].kind == kJnlOpenGroup) ++open_groups;
        if (els[k].kind == kJnlCloseGroup) --open_groups;
    }
    // Elements written earlier are left out when the command has ended or a group counted from
    // start is still open. With A and B written inside an open group and C added, only C comes
    // out. In other cases the text is composed again in full.
    const bool skip_written = !everything && (els.back().kind == kJnlEnd || open_groups > 0);

    std::string out;
    std::string line;
    bool first_word_done = false;
    bool insert_written = false;
    const std::size_t base = insert_in_group ? 4 : 0;
    // An empty line is not put out, so several newline elements in a row leave no blank lines.
    auto end_line = [&] {
        if (!line.empty()) {
            out += line;
            out += '\n';
        }
        line.clear();
    };
    auto indent = [&] {
        std::size_t n = base;
        if (first_word_done) n += 4;
        if (insert_written) n += 2;
        return std::string(n, ' ');
    };
    auto add_word = [&](const std::string& w) {
        if (line.empty()) {
            line = indent() + w;
        } else if (line.size() + 1 + w.size() > kLineLimit) {
            end_line();
            line = indent() + w;
        } else {
            line += ' ';
            line += w;
        }
        first_word_done = true;
    };
    for (std::size_t k = start; k < els.size(); ++k) {
        JournalElement& e = els[k];
        // Elements of an item with nolog give no text and are not marked as written either.
        if (e.item && e.item->nolog) continue;
        if (skip_written && e.written) continue;
        if (is_word(e.kind)) {
            if (e.kind == kJnlInsert) {
                add_word("#");
                // Set after the "#" is added, so the extra indent applies to the lines after it
                // and not to its own.
                insert_written = true;
            } else if (e.kind == kJnlOpenGroup) {
                add_word("(");
            } else if (e.kind == kJnlCloseGroup) {
                add_word(")");
            } else {
                add_word(e.text);
            }
        } else if (e.kind == kJnlComment || e.kind == kJnlExpression) {
            // A comment or expression gets a line of its own, without indent or wrapping. The
            // command's next word then starts a continuation line, since first_word_done stays
            // set.
            end_line();
            out += e.text;
            out += '\n';
        } else if (e.kind == kJnlNewline) {
            end_line();
        } else {
            // Item starts, command starts, LOOP and END give no text.
        }
        if (mark_written) e.written = true;
    }
    end_line();
    return out;
}

// Drops elements back to the last LOOP (kept) or up to and including the last insert.
void drop_to_loop_or_insert(bool keep_command_start) {
    // From LOOP, command start, word, a call with false leaves LOOP, and one with true leaves LOOP
    // and the command start. If neither a stopping mark nor an insert is found, everything is
    // dropped.
    auto& els = journal_state().elements;
    while (!els.empty()) {
        const auto& e = els.back();
        if (is_kept_mark(e) || (keep_command_start && e.kind == kJnlCommandStart)) return;
        const bool insert = e.kind == kJnlInsert;
        els.pop_back();
        if (insert) return;
    }
}

}  // namespace

std::string compose_pending(bool everything) { return compose(false, everything); }

}  // namespace linemode

using linemode::journal_state;

std::int32_t UxJnlOpen(Item* start_item) {
    const std::string path = UxJnlDbsFilename(start_item) + linemode::journal_extension();
    const std::string status = start_item ? UxJnlDbsStatus(start_item) : std::string("Old");
    // Only the first three letters count, in either case: a status starting with "new" empties an
    // existing journal, any other appends to it. Without a start item the status is "Old".
    const bool fresh = status.size() >= 3 && toolkit::equal_no_case(status.substr(0, 3), "new");
    // The earlier journal is closed before the new one is tried, which also lets the same path be
    // locked again. If the opening then fails, no journal is open and later writes do nothing.
    UxJnlClose();
    std::int32_t holder = -1;
    int error = 0;
    if (!linemode::open_file(path, fresh, holder, error)) {
        linemode::refuse_journal(path, UxJnlDbsFilename(start_item), holder, status, error);
        return 0;
    }
    return 1;
}

void UxJnlOpenPath(std::string_view path, std::int32_t overwrite) {
    UxJnlClose();
    const std::string p(path);
    std::int32_t holder = -1;
    int error = 0;
    if (!linemode::open_file(p, overwrite != 0, holder, error))
        linemode::refuse_journal(p, p, holder, overwrite ? "New" : "Old", error);
}

// The pending elements stay, so a journal opened afterwards can still receive them.
void UxJnlClose() {
    auto& s = journal_state();
    if (!s.file) return;
    linemode::write_text("%% \n%% Closed   : " + linemode::journal_date_text() + "\n%% \n");
    // Done whether or not a sync is due, and before fclose, because it needs the open descriptor.
    linemode::sync_file();
    std::fclose(s.file);
    // Marks the journal as closed: write_text tests this pointer, and a second close returns at
    // once.
    s.file = nullptr;
}

// Elements gather even when no journal is open. The text is copied but the item is kept as a bare
// pointer that compose reads through, so the item must live until its element is dropped.
void UxJnlAdd(std::int32_t kind, std::string_view text, Item* item) {
    linemode::JournalElement e;
    e.kind = kind;
    e.text = std::string(text);
    e.item = item;
    // A default of "(" or ")" becomes a group mark, since compose finds open groups by kind and
    // not by text.
    if (kind == kJnlDefault && (e.text == "(" || e.text == ")"))
        e.kind = e.text == "(" ? kJnlOpenGroup : kJnlCloseGroup;
    journal_state().elements.push_back(std::move(e));
}

void UxJnlCommandStart(Item* item) { UxJnlAdd(kJnlCommandStart, "", item); }

// Without finish the elements stay, marked as written, so that a later call can add just the rest.
// They are marked even when no journal is open.
void UxJnlWrite(std::int32_t levels, std::int32_t finish) {
    (void)levels;
    const std::string text = linemode::compose(true, false);
    linemode::write_text(text);
    // Comes after write_text so that the sync covers this command's own lines. Without finish a
    // due sync stays due.
    if (finish && journal_state().sync_due) linemode::sync_file();
    if (finish) linemode::drop_to_loop_or_insert(false);
}

void UxJnlSyncWithCommand() { journal_state().sync_due = true; }

// -2 drops through the last insert, passing over LOOP and command starts; -1 stops at a command
// start or LOOP and keeps it; 0 drops as a finished write does; a positive number takes back that
// many entries. Lower numbers change nothing.
void UxJnlDiscard(std::int32_t levels) {
    auto& els = journal_state().elements;
    if (levels == -2) {
        while (!els.empty()) {
            const bool insert = els.back().kind == kJnlInsert;
            els.pop_back();
            if (insert) return;
        }
        return;
    }
    if (levels == -1) {
        linemode::drop_to_loop_or_insert(true);
        return;
    }
    if (levels == 0) {
        linemode::drop_to_loop_or_insert(false);
        return;
    }
    std::int32_t steps = levels;
    while (steps > 0 && !els.empty()) {
        const auto kind = els.back().kind;
        // Steps do not go past an insert, which is kept here.
        if (kind == kJnlInsert) return;
        // These marks are dropped on the way without counting as a step.
        if (kind == kJnlLoop || kind == kJnlCommandStart) {
            els.pop_back();
            continue;
        }
        Item* item = els.back().item;
        els.pop_back();
        // Neighbouring elements of one item are one step. With A of item x, then B and 5 of item
        // y, one step drops both B and 5 and leaves A. Elements without an item go one at a time.
        while (item && !els.empty() && els.back().item == item && els.back().kind != kJnlInsert &&
               els.back().kind != kJnlLoop && els.back().kind != kJnlCommandStart)
            els.pop_back();
        --steps;
    }
}

// Marks nothing as written, so showing the command does not change what the journal receives
// later.
void UxJnlShowCurrent() {
    const std::string text = linemode::compose(false, true);
    linemode::issue(toolkit::kChannelInformation, text.empty() ? std::string(1, '\n') : text);
}

void UxJnlComment(std::string_view text) {
    std::string t(text);
    // compose ends the comment with its own newline; keeping this one would add an empty line.
    if (!t.empty() && t.back() == '\n') t.back() = ' ';
    UxJnlAdd(kJnlComment, t, nullptr);
}

std::int32_t UxJnlCommentBlock(std::int32_t levels, std::string_view text) {
    // A negative level or an empty text adds nothing, and the level is answered unchanged.
    if (levels < 0 || text.empty()) return levels;
    // Level 2 gives "%% " before each line; level 0 gives no prefix at all.
    const std::string prefix = levels == 0 ? std::string() : std::string(static_cast<std::size_t>(levels), '%') + " ";
    std::string_view rest = text;
    // One closing newline is taken off so that it does not yield an extra empty comment. At level
    // 1, "a", an empty line and "b" become "% a", "%" and "% b", the blank after the middle sign
    // being trimmed.
    if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
    for (;;) {
        const std::size_t nl = rest.find('\n');
        std::string line = prefix + std::string(rest.substr(0, nl));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        UxJnlAdd(kJnlComment, line, nullptr);
        // Has to come before the prefix is removed: npos + 1 wraps to 0, and the loop would not
        // end.
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return levels;
}

// Quotes only where needed: "1.5" stays as it is, while "1..5" and a text with a blank are
// enclosed. An empty text becomes a quoted blank.
std::string UxJnlQuote(std::string_view text) {
    std::string t(text);
    if (!t.empty() && t.back() == '\n') t.back() = ' ';
    if (t.empty()) return "' '";
    const bool special = t.find_first_of("()?#$!;:%@\\") != std::string::npos || t.find("..") != std::string::npos;
    // A text already between quotes is returned untouched, so it is not quoted twice.
    const bool enclosed = t.size() >= 2 && t.front() == '\'' && t.back() == '\'';
    if ((special || t.find(' ') != std::string::npos) && !enclosed) {
        std::string q = "'";
        for (char c : t) {
            // A quote inside an enclosed text is doubled: it's here becomes 'it''s here'. Without
            // a blank or special character, it's stays unchanged.
            if (c == '\'') q += '\'';
            q += c;
        }
        q += '\'';
        return q;
    }
    return t;
}

// The value is quoted before it is stored, as compose writes element texts just as they stand.
void UxJnlValue(std::string_view text, Item* item) { UxJnlAdd(kJnlQuoted, UxJnlQuote(text), item); }
