// toolkit/linemode/tokens.cpp
//
// The tokenizer of line-mode input lines.
#include "toolkit/linemode/tokens.hpp"

#include <cctype>
#include <cstdio>

#include "platform/sys/system.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/linemode/output_queue.hpp"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool all_digits_with_sign(std::string_view w) {
    std::size_t k = 0;
    if (!w.empty() && (w[0] == '+' || w[0] == '-')) k = 1;
    if (k >= w.size()) return false;
    for (; k < w.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(w[k]))) return false;
    return true;
}

bool is_name(std::string_view w) {
    if (w.empty() || !std::isalnum(static_cast<unsigned char>(w[0]))) return false;
    for (char c : w)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

namespace linemode {

std::string alternative_name(std::string_view label) {
    std::size_t a = 0, b = label.size();
    while (a < b && is_blank(label[a])) ++a;
    while (b > a && is_blank(label[b - 1])) --b;
    std::string name;
    for (std::size_t k = a; k < b; ++k) {
        const char c = label[k];
        name += c == ' ' ? '-' : toolkit::upper_ascii(c);
    }
    return name;
}

bool token_is_value(const UxTtyToken& t) {
    return t.kind == kTokInteger || t.kind == kTokReal || t.kind == kTokQuoted || t.kind == kTokName ||
           t.kind == kTokWord;
}

}  // namespace linemode

namespace {
UxTtyToken tokenize(std::string_view text, std::size_t& rest) {
    UxTtyToken t;
    std::size_t p = rest;
    for (;;) {
        while (p < text.size() && is_blank(text[p])) ++p;
        if (p >= text.size()) {
            rest = p;
            return t;  // end of line
        }
        if (text[p] != '!') break;
        // An operating-system command: the rest of the line, run at once.
        std::string_view command = text.substr(p + 1);
        p = text.size();
        if (!UxStrBlank(command)) {
            std::fflush(stdout);
            (void)platform::run_command(command, true);
        }
    }
    const char c = text[p];
    switch (c) {
        case '$': {
            const std::size_t close = text.find('$', p + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            t.kind = kTokExpression;
            t.value = std::string(text.substr(p + 1, end - p - 1));
            t.typed = std::string(text.substr(p, (close == std::string_view::npos ? end : end + 1) - p));
            rest = close == std::string_view::npos ? end : end + 1;
            return t;
        }
        case '%':
            t.kind = kTokComment;
            t.value = std::string(text.substr(p + 1));
            t.typed = std::string(text.substr(p));
            rest = text.size();
            return t;
        case '\'': {
            std::size_t q = p + 1;
            std::string value;
            bool closed = false;
            while (q < text.size()) {
                if (text[q] == '\'') {
                    if (q + 1 < text.size() && text[q + 1] == '\'') {
                        value += '\'';
                        q += 2;
                        continue;
                    }
                    closed = true;
                    ++q;
                    break;
                }
                value += text[q++];
            }
            if (!closed) {
                std::string warning = "Warning: Added missing ' at end of: ";
                warning.append(text.substr(p));
                warning += '\n';
                linemode::issue(toolkit::kChannelWarning, warning);
            }
            if (value.empty()) value.assign(1, ' ');
            t.kind = kTokQuoted;
            t.value = value;
            t.typed = std::string(text.substr(p, q - p)) + (closed ? "" : "'");
            rest = q;
            return t;
        }
        case '(':
        case ')':
        case ':':
        case ';':
            t.kind = c == '(' ? kTokOpen : c == ')' ? kTokClose : c == ':' ? kTokDefaultOne : kTokDefaults;
            t.value = std::string(1, c);
            t.typed = t.value;
            rest = p + 1;
            return t;
        default:
            break;
    }
    std::size_t e = p;
    while (e < text.size() && !is_blank(text[e])) ++e;
    std::string_view w = text.substr(p, e - p);
    if (w.size() > 1 && w.back() == ')') {
        w.remove_suffix(1);
        --e;
    }
    rest = e;
    t.typed = std::string(w);
    t.value = t.typed;
    if (w == "..") {
        t.kind = kTokAbort;
    } else if (w == "<<<") {
        t.kind = kTokAbortLoop;
    } else if (UxStrEqualNoCase(w, "LOOP")) {
        t.kind = kTokLoop;
        t.typed = "LOOP";
    } else if (UxStrEqualNoCase(w, "END")) {
        t.kind = kTokEnd;
        t.typed = "END";
    } else if (w.size() >= 2 && w.substr(w.size() - 2) == "??") {
        t.kind = kTokSpecificHelp;
        t.value = w.size() > 2 ? std::string(w.substr(0, w.size() - 2)) : std::string();
    } else if (w == "-?") {
        t.kind = kTokPrevious;
    } else if (w == "@?") {
        t.kind = kTokShowFiles;
    } else if (w == "@..") {
        t.kind = kTokCloseFile;
    } else if (w.front() == '?' || w.back() == '?') {
        t.kind = kTokHelp;
        t.value = w.size() > 1 ? std::string(w.substr(0, w.size() - 1)) : std::string();
    } else if (w.front() == '#' || w.front() == '@') {
        // The rest of the line, not only the word, is the payload.
        t.kind = w.front() == '#' ? kTokInsert : kTokCommandFile;
        t.value = std::string(text.substr(p + 1));
        t.typed = std::string(text.substr(p));
        rest = text.size();
    } else if (all_digits_with_sign(w) && UxReadInt(w, t.int_value)) {
        t.kind = kTokInteger;
    } else if (UxReadDouble(w, t.real_value)) {
        t.kind = kTokReal;
    } else if (is_name(w)) {
        t.kind = kTokName;
    } else {
        t.kind = kTokWord;
    }
    return t;
}
}  // namespace

UxTtyToken UxTtyTokenize(std::string_view text, std::size_t& rest) {
    UxTtyToken t = tokenize(text, rest);
    t.journal = t.typed;
    return t;
}
