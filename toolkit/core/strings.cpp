// toolkit/core/strings.cpp
//
// The toolkit's string, list, file and status utilities.
#include "toolkit/core/strings.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "services/messages/message_module.hpp"
#include "services/messages/status_records.hpp"

namespace toolkit {

char upper_ascii(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool equal_no_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    return true;
}

namespace {
bool is_white(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

struct MessageBoxState {
    bool enabled = false;
    std::string program_text;
    std::function<void(std::string_view)> hook;
};
MessageBoxState& message_boxes() {
    static MessageBoxState state;
    return state;
}

std::function<int(std::string_view)>& print_window() {
    static std::function<int(std::string_view)> print;
    return print;
}

std::function<int()>& print_window_stop() {
    static std::function<int()> query;
    return query;
}
}  // namespace

void reset_message_boxes() { message_boxes() = MessageBoxState{}; }

}  // namespace toolkit

using toolkit::equal_no_case;
using toolkit::upper_ascii;

// ---- Abbreviation matching ----------------------------------------------------

int UxAbbrevMatch(std::string_view name, std::string_view typed) {
    if (equal_no_case(name, typed)) return -1;
    if (typed.empty() || name == "EXIT") return 0;
    const bool name_has_blank = name.find(' ') != std::string_view::npos;
    std::size_t i = 0;
    std::size_t matched = 0;
    for (std::size_t j = 0; j < typed.size();) {
        if (i < name.size() && upper_ascii(name[i]) == upper_ascii(typed[j])) {
            ++i;
            ++j;
            ++matched;
            continue;
        }
        if (typed[j] != '-' || name_has_blank || matched == 0) return 0;
        // Skip the rest of this part of the name up to its next "-".
        const std::size_t dash = name.find('-', i);
        if (dash == std::string_view::npos) return 0;
        i = dash;
    }
    return static_cast<int>(name.size());
}

int UxAbbrevChoose(std::span<const std::string> names, std::string_view typed) {
    if (names.empty()) return -2;
    int exact = -1, exact_count = 0, abbrev = -1, abbrev_count = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int m = UxAbbrevMatch(names[k], typed);
        if (m == -1) {
            if (exact_count++ == 0) exact = static_cast<int>(k);
        } else if (m > 0) {
            if (abbrev_count++ == 0) abbrev = static_cast<int>(k);
        }
    }
    if (exact_count == 1) return exact;
    if (exact_count > 1) return -1;
    if (abbrev_count == 1) return abbrev;
    return abbrev_count > 1 ? -1 : -2;
}

int UxListAbbrevChoose(const TextList& list, std::string_view typed) {
    return UxAbbrevChoose(std::span<const std::string>(list), typed);
}

// ---- Wildcard matching ---------------------------------------------------------

namespace {
// '*' matches any run of characters, '&' any one character. One pass with a return to
// the last '*' on a mismatch: at worst the product of the two lengths in steps, so
// a typed pattern of many stars cannot make a match run for ever.
bool wild_match(std::string_view p, std::string_view t, bool exact_case) {
    std::size_t i = 0, j = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (j < t.size()) {
        if (i < p.size() && p[i] == '*') {
            star = i++;
            resume = j;
        } else if (i < p.size() &&
                   (p[i] == '&' || (exact_case ? p[i] == t[j] : upper_ascii(p[i]) == upper_ascii(t[j])))) {
            ++i;
            ++j;
        } else if (star != std::string_view::npos) {
            i = star + 1;
            j = ++resume;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*') ++i;
    return i == p.size();
}
}  // namespace

int UxStrMatch(std::string_view pattern, std::string_view text, int case_flag) {
    return wild_match(pattern, text, case_flag != 0) ? 1 : 0;
}

bool UxStrHasWildcard(std::string_view text) {
    return text.find_first_of("*&") != std::string_view::npos;
}

bool UxStrMatchAny(std::string_view typed, std::string_view name) {
    if (UxStrHasWildcard(typed)) return UxStrMatch(typed, name, 0) == 1;
    return UxAbbrevMatch(name, typed) != 0;
}

// ---- Fixed-length texts ---------------------------------------------------------

std::string CF77StrFromF77(std::string_view text) {
    std::size_t n = text.size();
    while (n > 1 && text[n - 1] == ' ') --n;
    return std::string(text.substr(0, n));
}

int UxF77StrFromC(std::string_view text, std::span<char> target) {
    std::fill(target.begin(), target.end(), ' ');
    const std::size_t n = std::min(text.size(), target.size());
    std::copy_n(text.begin(), n, target.begin());
    return text.size() > target.size() ? 1 : 0;
}

TextList UxStrArrayFromF77(std::int32_t count, std::string_view texts, std::int32_t width) {
    TextList out;
    if (count <= 0 || width < 0 ||
        static_cast<std::size_t>(count) * static_cast<std::size_t>(width) > texts.size())
        return out;
    for (std::int32_t k = 0; k < count; ++k) {
        std::string_view field = texts.substr(static_cast<std::size_t>(k) * width, width);
        std::size_t n = field.size();
        while (n > 0 && field[n - 1] == ' ') --n;
        out.emplace_back(field.substr(0, n));
    }
    return out;
}

int UxF77FromStrArray(const TextList& texts, std::int32_t width, std::span<char> target) {
    int cut = 0;
    if (width <= 0) return 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::size_t start = k * static_cast<std::size_t>(width);
        if (start + width > target.size()) break;
        cut += UxF77StrFromC(texts[k], target.subspan(start, width));
    }
    return cut;
}

void UxMsgLineBindPrintWindow(std::function<int(std::string_view)> print_text) {
    toolkit::print_window() = std::move(print_text);
}

void UxPrintWindowBindStop(std::function<int()> query_stop) {
    toolkit::print_window_stop() = std::move(query_stop);
}

bool UxPrintWindowStopped() {
    const auto& query = toolkit::print_window_stop();
    return query && query() == 2;
}

bool UxPrintWindowBound() { return static_cast<bool>(toolkit::print_window()); }

void UxMsgLineF(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (toolkit::is_white(text[n - 1]) || text[n - 1] == '\0')) --n;
    auto& print = toolkit::print_window();
    if (!print) return;  // line mode: no print window, the line is not shown
    std::string line(text.substr(0, n));
    line += "\r\n";
    (void)print(line);
}

// ---- Text routines ------------------------------------------------------------------

std::string UxStrConcat(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

void UxStrAppend(std::string& owned, std::string_view b) { owned += b; }

void UxStrTrimEnd(std::string& text) {
    while (!text.empty() && toolkit::is_white(text.back())) text.pop_back();
}

std::optional<std::string> UxStrTrim(std::string_view text) {
    std::size_t a = 0, b = text.size();
    while (a < b && toolkit::is_white(text[a])) ++a;
    while (b > a && toolkit::is_white(text[b - 1])) --b;
    if (a == b) return std::nullopt;
    return std::string(text.substr(a, b - a));
}

void UxStrCase(std::string& text, char letter) {
    if (letter == 'L' || letter == 'l') {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (letter == 'U' || letter == 'u') {
        for (char& c : text) c = upper_ascii(c);
    }
}

std::string UxStrUpper(std::string_view text) {
    std::string s(text);
    UxStrCase(s, 'U');
    return s;
}

bool UxStrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

bool UxStrBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), toolkit::is_white);
}

bool UxStrEqual(std::string_view a, std::string_view b) { return a == b; }
bool UxStrEqualNoCase(std::string_view a, std::string_view b) { return equal_no_case(a, b); }

bool UxStrPrefix(std::string_view a, std::string_view b, std::size_t n) {
    return a.substr(0, n) == b.substr(0, n);
}

bool UxStrPrefixNoCase(std::string_view a, std::string_view b, std::size_t n) {
    return equal_no_case(a.substr(0, n), b.substr(0, n));
}

int UxStrFind(std::string_view pattern, std::string_view text) {
    const auto p = text.find(pattern);
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

int UxStrFindNoCase(std::string_view pattern, std::string_view text) {
    return UxStrFind(UxStrUpper(pattern), UxStrUpper(text));
}

std::string UxStrQuote(std::string_view text, char quote) {
    if (text.empty()) return std::string{quote, ' ', quote};
    if (text.size() >= 2 && text.front() == quote && text.back() == quote)
        return std::string(text);
    std::string out(1, quote);
    for (char c : text) {
        out += c;
        if (c == quote) out += quote;
    }
    out += quote;
    return out;
}

std::string UxStrQuoteIfBlank(std::string_view text, char quote) {
    if (text.empty() || text.find(' ') != std::string_view::npos) return UxStrQuote(text, quote);
    return std::string(text);
}

std::string UxStrUnquote(std::string_view text, char quote, std::size_t& position) {
    std::string out;
    std::size_t k = position;
    if (k < text.size() && text[k] == quote) ++k;
    while (k < text.size()) {
        if (text[k] == quote) {
            if (k + 1 < text.size() && text[k + 1] == quote) {
                out += quote;
                k += 2;
                continue;
            }
            ++k;
            break;
        }
        out += text[k++];
    }
    position = k;
    if (out.empty()) out.push_back(' ');
    return out;
}

int UxStrCompareNatural(std::string_view a, std::string_view b) {
    auto digits_start = [](std::string_view s) {
        std::size_t k = s.size();
        while (k > 0 && std::isdigit(static_cast<unsigned char>(s[k - 1]))) --k;
        return k;
    };
    const std::size_t da = digits_start(a), db = digits_start(b);
    const std::string ha = UxStrUpper(a.substr(0, da)), hb = UxStrUpper(b.substr(0, db));
    if (ha != hb) {
        const std::string ua = UxStrUpper(a), ub = UxStrUpper(b);
        return ua < ub ? -1 : (ua > ub ? 1 : 0);
    }
    std::string_view ra = a.substr(da), rb = b.substr(db);
    if (ra.empty() || rb.empty()) return ra.empty() ? (rb.empty() ? 0 : -1) : 1;
    // Same head: the trailing digit runs compare by value (leading zeros ignored).
    while (ra.size() > 1 && ra[0] == '0') ra.remove_prefix(1);
    while (rb.size() > 1 && rb[0] == '0') rb.remove_prefix(1);
    if (ra.size() != rb.size()) return ra.size() < rb.size() ? -1 : 1;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

void UxStrSortNatural(TextList& texts) {
    const std::size_t n = texts.size();
    std::size_t gap = 1;
    while (gap * 2 + 1 < 2 * n) gap = gap * 2 + 1;
    for (; gap >= 1; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            std::string tmp = std::move(texts[i]);
            std::size_t j = i;
            while (j >= gap && UxStrCompareNatural(texts[j - gap], tmp) > 0) {
                texts[j] = std::move(texts[j - gap]);
                j -= gap;
            }
            texts[j] = std::move(tmp);
        }
        if (gap == 1) break;
    }
}

std::size_t UxStrArrayMaxLen(const TextList& texts) {
    std::size_t m = 0;
    for (const auto& t : texts) m = std::max(m, t.size());
    return m;
}

int UxStrArrayFind(std::string_view text, const TextList& texts) {
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (equal_no_case(texts[k], text)) return static_cast<int>(k);
    return -1;
}

int UxStrArrayFindExact(std::string_view text, const TextList& texts) {
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (texts[k] == text) return static_cast<int>(k);
    return -1;
}

int UxStrArrayMatchMarks(std::string_view pattern, const TextList& texts,
                         std::vector<int>& marks, int case_flag) {
    marks.assign(texts.size(), 0);
    int n = 0;
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (UxStrMatch(pattern, texts[k], case_flag)) {
            marks[k] = 1;
            ++n;
        }
    return n;
}

namespace {
bool parse_double(std::string_view text, double& value) {
    std::string s(text);
    for (char& c : s)
        if (c == 'd' || c == 'D') c = 'e';
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return false;
    while (*end && toolkit::is_white(*end)) ++end;
    return *end == '\0';
}
}  // namespace

int UxNumEqualMarks(std::string_view text, const TextList& texts, std::vector<int>& marks) {
    marks.assign(texts.size(), 0);
    double wanted = 0;
    if (!parse_double(text, wanted)) return 0;
    int n = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        double v = 0;
        if (!parse_double(texts[k], v)) continue;
        if (v == wanted || static_cast<float>(v) == static_cast<float>(wanted)) {
            marks[k] = 1;
            ++n;
        }
    }
    return n;
}

TextList UxStrSplitFixed(std::string_view line, std::span<const int> widths, int gap) {
    std::size_t total = 0;
    for (int w : widths) total += static_cast<std::size_t>(std::max(w, 0)) + std::max(gap, 0);
    std::string padded(line);
    if (padded.size() < total) padded.resize(total, ' ');
    TextList out;
    std::size_t pos = 0;
    for (int w : widths) {
        out.push_back(padded.substr(pos, static_cast<std::size_t>(std::max(w, 0))));
        pos += static_cast<std::size_t>(std::max(w, 0)) + std::max(gap, 0);
    }
    return out;
}

std::string UxStrJoinFixed(const TextList& texts, std::span<const int> widths, int gap) {
    std::string out;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        if (k > 0) out.append(static_cast<std::size_t>(std::max(gap, 0)), ' ');
        std::string field = k < texts.size() ? texts[k] : std::string();
        field.resize(static_cast<std::size_t>(std::max(widths[k], 0)), ' ');
        out += field;
    }
    return out;
}

// ---- Text lists -------------------------------------------------------------------------

int UxListFind(const TextList& list, std::string_view text, int exact) {
    return exact ? UxStrArrayFindExact(text, list) : UxStrArrayFind(text, list);
}

void UxListAddUnique(TextList& list, std::string_view text, int exact, int& added) {
    added = 0;
    if (UxListFind(list, text, exact) >= 0) return;
    list.emplace_back(text);
    added = 1;
}

void UxListDelete(TextList& list, std::string_view text, int exact, int& removed) {
    removed = 0;
    const int k = UxListFind(list, text, exact);
    if (k < 0) return;
    list.erase(list.begin() + k);
    removed = 1;
}

int UxListCount(const TextList& list) { return static_cast<int>(list.size()); }

int UxListSearchSub(const TextList& list, std::string_view pattern, int case_flag,
                    int& position) {
    for (std::size_t k = 0; k < list.size(); ++k) {
        const int p = case_flag ? UxStrFind(pattern, list[k]) : UxStrFindNoCase(pattern, list[k]);
        if (p >= 0) {
            position = p;
            return static_cast<int>(k);
        }
    }
    position = -1;
    return -1;
}

int UxListMatchMarks(std::string_view pattern, const TextList& list, std::vector<int>& marks,
                     int case_flag) {
    return UxStrArrayMatchMarks(pattern, list, marks, case_flag);
}

// ---- Files -------------------------------------------------------------------------------

std::string UxCwd() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

bool UxFileAccess(std::string_view path, std::string_view modes) {
    int mode = 0;
    for (char c : modes) {
        const char u = upper_ascii(c);
        if (u == 'R' || u == 'X') mode |= R_OK;
        if (u == 'W') mode |= W_OK;
    }
    const std::string p(path);
    return ::access(p.c_str(), mode == 0 ? F_OK : mode) == 0;
}

// Path separators: this system writes "/", the definition files of the product
// family may still write "\"; both separate folders.
int UxLastBackslash(std::string_view path) {
    const auto p = path.find_last_of("\\/");
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

int UxExtensionPos(std::string_view path) {
    const int slash = UxLastBackslash(path);
    const auto p = path.find('.', static_cast<std::size_t>(slash + 1));
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

std::optional<std::string> UxFileDir(std::string_view path) {
    const int k = UxLastBackslash(path);
    if (k < 0) return std::nullopt;
    return std::string(path.substr(0, static_cast<std::size_t>(k) + 1));
}

std::string UxFileBaseName(std::string_view path) {
    const std::size_t start = static_cast<std::size_t>(UxLastBackslash(path) + 1);
    const int ext = UxExtensionPos(path);
    const std::size_t end = ext < 0 ? path.size() : static_cast<std::size_t>(ext);
    return std::string(path.substr(start, end - start));
}

// ---- Status record --------------------------------------------------------------------------

std::int32_t UxStatusCode() {
    std::int32_t code = 0, severity = 0;
    STSGET(code, severity);
    return code;
}

std::int32_t UxStatusSeverity() {
    std::int32_t code = 0, severity = 0;
    STSGET(code, severity);
    return severity;
}

bool UxStatusFailed() { return UxStatusSeverity() != 0; }
bool UxStatusIsError() { return UxStatusSeverity() == 2; }

void UxStatusSet(std::string_view text, std::string_view routine, std::int32_t code,
                 std::int32_t severity) {
    STSSET(text.empty() ? " " : text, routine.empty() ? " " : routine, code, severity);
}

void UxTraceTexts(std::string_view a, std::string_view b, std::string_view c) {
    STSTRC(a, b, c);
}

void UxMsgStatus(std::int32_t severity) { MSGSTA(severity); }

// ---- Operating-system commands -----------------------------------------------------------------

int UxSystem(std::string_view command, int no_wait) {
    const std::string text(command);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The command text is one argument of the shell, never re-parsed here.
        ::execl("/bin/sh", "sh", "-c", text.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (no_wait) {
        // Reap finished children so that no-wait commands leave no zombies.
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        return 0;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- Message boxes -------------------------------------------------------------------------------

void UxMsgBoxInit(std::string_view text, int kind) {
    (void)kind;
    auto& mb = toolkit::message_boxes();
    mb.program_text = std::string(text);
    mb.enabled = true;
}

int UxMsgBox(int kind, std::intptr_t owner, std::string_view text) {
    auto& mb = toolkit::message_boxes();
    if (!mb.enabled) return 0;
    if (mb.hook) mb.hook(text);
    (void)kind;
    (void)owner;
    // There is no window layer: a box of kinds 100 to 110 with an owner would be
    // shown here; the text has already reached the message log and the hook.
    return 1;
}

void UxMsgBoxHook(std::function<void(std::string_view)> hook) {
    toolkit::message_boxes().hook = std::move(hook);
}

int UxStopPoll() { return 0; }
