// toolkit/core/strings.hpp
//
// The toolkit's shared small routines: the crossing between the numeric code's
// fixed-length blank-padded texts and toolkit texts, the abbreviation and wildcard
// matching by which every typed word is understood, texts arrays and lists,
// file-name pieces, the bridge to the numeric code's status record, running an
// operating-system command, and the message-box and stop-poll routines.
//
// Toolkit texts are std::string; a "missing" text is std::nullopt where the
// difference matters. Lists of texts are std::vector<std::string> (TextList).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using TextList = std::vector<std::string>;

// ---- Abbreviation matching ----------------------------------------------------

// -1 when typed equals name (case ignored), the length of name when typed
// abbreviates it ("-"-separated parts may each be shortened), 0 otherwise.
// "EXIT" is never abbreviated.
int UxAbbrevMatch(std::string_view name, std::string_view typed);
// Index of the one name that typed chooses: an exact match wins (two exact: -1),
// else the single abbreviation; several abbreviations -1; none (or no list) -2.
int UxAbbrevChoose(std::span<const std::string> names, std::string_view typed);
int UxListAbbrevChoose(const TextList& list, std::string_view typed);

// ---- Wildcard matching ---------------------------------------------------------

// 1 when text matches pattern ("*" any run, "&" one character); case ignored
// unless case_flag is non-zero.
int UxStrMatch(std::string_view pattern, std::string_view text, int case_flag);
bool UxStrHasWildcard(std::string_view text);
// Wildcard match when typed has wildcards, else whether it abbreviates name.
bool UxStrMatchAny(std::string_view typed, std::string_view name);

// ---- Fixed-length texts of the numeric code -------------------------------------

// The blank-padded text without trailing blanks; its first character always stays.
std::string CF77StrFromF77(std::string_view text);
// Blank-fills target and copies text into it; 1 when the text was cut, else 0.
int UxF77StrFromC(std::string_view text, std::span<char> target);
// Texts from consecutive fixed-width fields, trailing blanks removed.
TextList UxStrArrayFromF77(std::int32_t count, std::string_view texts, std::int32_t width);
// Writes texts into consecutive blank-filled fields of width; answers the number cut.
int UxF77FromStrArray(const TextList& texts, std::int32_t width, std::span<char> target);
// A print line to the print window (trailing white space removed, CR LF added);
// without a print window (line mode) the line is not shown.
void UxMsgLineF(std::string_view text);
// Whether a print window takes the print lines (the window layer bound one).
bool UxPrintWindowBound();
// The print window's text output, bound by the window layer; none in line mode.
void UxMsgLineBindPrintWindow(std::function<int(std::string_view)> print_text);
// The print window's Stop: the query bound by the window layer answers 2 once Stop
// has been pressed in the current print job (none in line mode, where nothing stops).
void UxPrintWindowBindStop(std::function<int()> query_stop);
// Whether the print window has been stopped in the current print job.
bool UxPrintWindowStopped();

// ---- Text routines ---------------------------------------------------------------

std::string UxStrConcat(std::string_view a, std::string_view b);
void UxStrAppend(std::string& owned, std::string_view b);
void UxStrTrimEnd(std::string& text);
// Copy without leading and trailing white space; none when nothing is left.
std::optional<std::string> UxStrTrim(std::string_view text);
void UxStrCase(std::string& text, char letter);
std::string UxStrUpper(std::string_view text);
bool UxStrEmpty(const std::optional<std::string>& text);
bool UxStrBlank(std::string_view text);
bool UxStrEqual(std::string_view a, std::string_view b);
bool UxStrEqualNoCase(std::string_view a, std::string_view b);
bool UxStrPrefix(std::string_view a, std::string_view b, std::size_t n);
bool UxStrPrefixNoCase(std::string_view a, std::string_view b, std::size_t n);
int UxStrFind(std::string_view pattern, std::string_view text);
int UxStrFindNoCase(std::string_view pattern, std::string_view text);
// The text in quotes with inner quotes doubled; empty gives quote, blank, quote;
// an already enclosed text is copied.
std::string UxStrQuote(std::string_view text, char quote);
std::string UxStrQuoteIfBlank(std::string_view text, char quote);
// The quoted text starting at position (inner doubled quotes made single);
// position advances past it; an empty quoted text gives " ".
std::string UxStrUnquote(std::string_view text, char quote, std::size_t& position);
// Order ignoring case with trailing digit runs compared by value; negative when a
// comes first.
int UxStrCompareNatural(std::string_view a, std::string_view b);
void UxStrSortNatural(TextList& texts);
std::size_t UxStrArrayMaxLen(const TextList& texts);
int UxStrArrayFind(std::string_view text, const TextList& texts);
int UxStrArrayFindExact(std::string_view text, const TextList& texts);
int UxStrArrayMatchMarks(std::string_view pattern, const TextList& texts,
                         std::vector<int>& marks, int case_flag);
int UxNumEqualMarks(std::string_view text, const TextList& texts, std::vector<int>& marks);
TextList UxStrSplitFixed(std::string_view line, std::span<const int> widths, int gap);
std::string UxStrJoinFixed(const TextList& texts, std::span<const int> widths, int gap);

// ---- Text lists ----------------------------------------------------------------------

// Appends text unless present (exact or ignoring case); added is 1 when appended.
void UxListAddUnique(TextList& list, std::string_view text, int exact, int& added);
// Index of the first entry equal to text, -1 when none.
int UxListFind(const TextList& list, std::string_view text, int exact);
// Removes the first such entry; removed is 1 when one was removed.
void UxListDelete(TextList& list, std::string_view text, int exact, int& removed);
int UxListCount(const TextList& list);
// Index of the first entry that contains pattern, and the position within it.
int UxListSearchSub(const TextList& list, std::string_view pattern, int case_flag,
                    int& position);
int UxListMatchMarks(std::string_view pattern, const TextList& list,
                     std::vector<int>& marks, int case_flag);

// ---- Files ----------------------------------------------------------------------------

std::string UxCwd();
// Whether path is accessible for the letters ("R"/"X" read, "W" write; none: exists).
bool UxFileAccess(std::string_view path, std::string_view modes);
std::optional<std::string> UxFileDir(std::string_view path);
std::string UxFileBaseName(std::string_view path);
int UxLastBackslash(std::string_view path);
int UxExtensionPos(std::string_view path);

// ---- Status record of the numeric code -------------------------------------------------

std::int32_t UxStatusCode();
std::int32_t UxStatusSeverity();
bool UxStatusFailed();
bool UxStatusIsError();
void UxStatusSet(std::string_view text, std::string_view routine, std::int32_t code,
                 std::int32_t severity);
void UxTraceTexts(std::string_view a, std::string_view b, std::string_view c);
void UxMsgStatus(std::int32_t severity);

// ---- Operating-system commands ------------------------------------------------------------

// Runs the command through the shell ("sh -c" with the command as one argument);
// unless no_wait, waits for it and answers its exit status (-1 when it could not run).
int UxSystem(std::string_view command, int no_wait);

// ---- Message boxes and stop polling --------------------------------------------------------

// Stores the program's text for message boxes and enables them.
void UxMsgBoxInit(std::string_view text, int kind);
// 1 when message boxes are enabled: the hook receives the text first; kinds 100,
// 101, 102, 110 with an owner would show a box (there is no window layer).
int UxMsgBox(int kind, std::intptr_t owner, std::string_view text);
void UxMsgBoxHook(std::function<void(std::string_view)> hook);
// Always 0: the interrupt dialog is never shown in this system.
int UxStopPoll();

namespace toolkit {
// Case-insensitive compare helpers used across the toolkit.
char upper_ascii(char c);
bool equal_no_case(std::string_view a, std::string_view b);
// Resets the message-box state (tests).
void reset_message_boxes();
}  // namespace toolkit
