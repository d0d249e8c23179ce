// toolkit/core/arguments.cpp
//
// The table of known arguments, the parse of a command line, the store of given
// arguments, the answers by name, and the argument file.
#include "toolkit/core/arguments.hpp"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"

namespace toolkit {
namespace {

// Turns a command line, and then an argument file, into a store of named arguments that the UxArg
// routines answer from. UxArgParseLine cuts the text into words, UxArgSet matches a name against
// the known table, SetKnownArg checks and converts the value by the row's type, and the result is
// stored under the full name. Unknown names are kept as plain texts. The state is one shared
// object, and parsing must come before the queries. The file is read last with replacing switched
// off, so what the command line gave wins.
constexpr std::int32_t kMaxArguments = 100;

// Each row gives the name, whether "NO" may precede it, the type and the keywords. Order matters:
// rows 0 (EXECUTABLE) and 6 (INTERFACE) are addressed by index, and a keyword's position becomes
// its integer value. ARGINFO's NONE, ERROR, ALL are thus the levels 0, 1, 2, and the negatable
// keyword rows have NONE first because negation picks the first keyword.
std::vector<KnownArgument> make_table() {
    return {
        {"EXECUTABLE", false, kArgFile, {}},
        {"HEADER", true, kArgKeyword, {"NONE", "SHORT"}},
        {"PREFIX", false, kArgFile, {}},
        {"NAME", false, kArgFile, {}},
        {"STATUS", false, kArgKeyword, {"OLD", "NEW", "UNKNOWN"}},
        {"ARGFILE", true, kArgFile, {}},
        {"INTERFACE", false, kArgKeyword, {"LINE", "WINDOWS", "PICK", "COMMAND"}},
        {"COMPANY-NAME", true, kArgText, {}},
        {"DISPLAY-DEVICE", false, kArgKeyword,
         {"3279", "APOLLO", "CDC-721", "DUMMY", "EGA", "SVGA-600x800", "SVGA-1024x768", "TDV-2200",
          "TPAZ-MONO", "TPAZ-COLOUR", "TX4014-15-16-54", "TX4105", "TX4107-09-13-15", "VT125",
          "VT240", "VT340", "VGA", "WESTWARD-3219", "WESTWARD-3220", "X-WINDOW"}},
        {"DISPLAY-COLOUR", false, kArgKeyword, {"ON", "OFF"}},
        {"PLOT-COLOUR", false, kArgKeyword, {"ON", "OFF", "GREYSCALE"}},
        {"PLOT-FORMAT", false, kArgKeyword,
         {"CGM-BINARY", "HPGL-2", "HPGL-7470", "HPGL-7550", "LN03-PLUS", "POSTSCRIPT",
          "BREXO-NEUTRAL", "WINDOWS-PRINTER"}},
        {"PLOT-PAGE-SIZE", false, kArgKeyword, {"A0", "A1", "A2", "A3", "A4", "A5"}},
        {"PLOT-ORIENTATION", false, kArgKeyword, {"PORTRAIT", "LANDSCAPE"}},
        {"READ-SUPERELEMENT", true, kArgInteger, {}},
        {"WRITE-SUPERELEMENT", true, kArgInteger, {}},
        {"COMMAND-FILE", true, kArgFile, {}},
        {"FORCED-EXIT", true, kArgSwitch, {}},
        {"MENUFILE", true, kArgFile, {}},
        {"HELPFILE", true, kArgFile, {}},
        {"ARGINFO", true, kArgKeyword, {"NONE", "ERROR", "ALL"}},
        {"STRUCTURE-TYPE", false, kArgText, {}},
        {"EYEDIR-X", false, kArgReal, {}},
        {"EYEDIR-Y", false, kArgReal, {}},
        {"EYEDIR-Z", false, kArgReal, {}},
        {"PROGRAM", true, kArgText, {}},
        {"VERSION", true, kArgText, {}},
        {"MODE", true, kArgText, {}},
        {"PARENT-NETADDR", false, kArgInteger, {}},
        {"PARENT-NODE", false, kArgText, {}},
        {"NETDEBUG", true, kArgSwitch, {}},
        {"WINDOW-SIZE", false, kArgInteger, {}},
        {"PRINT-FORMFEED", false, kArgKeyword, {"ASCII", "FORTRAN"}},
        {"INPUT-FILE", true, kArgFile, {}},
    };
}

struct ArgumentState {
    std::vector<KnownArgument> table = make_table();
    std::vector<std::string> match_names;   // the names, then "NO" + negatable names
    std::vector<std::int32_t> match_rows;   // table row of each match name
    std::vector<GivenArgument> given;
    // The position of ERROR in ARGINFO's keywords: messages are written, the echo of stored values
    // is not.
    std::int32_t info_level = 1;
    // False while the argument file is read; store then leaves arguments already given unchanged.
    bool replace = true;
    std::int32_t errors = 0;                // messages reported so far
};

ArgumentState& state() {
    static ArgumentState s;
    // Built on first use, and again after a reset has emptied the lists. The plain names come
    // first, so a match index below the table size is also the row. With 34 rows, index 33 is
    // INPUT-FILE and index 34 is "NOHEADER", which refers to row 1.
    if (s.match_names.empty()) {
        for (std::size_t k = 0; k < s.table.size(); ++k) {
            s.match_names.emplace_back(s.table[k].name);
            s.match_rows.push_back(static_cast<std::int32_t>(k));
        }
        for (std::size_t k = 0; k < s.table.size(); ++k) {
            if (!s.table[k].negatable) continue;
            s.match_names.push_back("NO" + std::string(s.table[k].name));
            s.match_rows.push_back(static_cast<std::int32_t>(k));
        }
    }
    return s;
}

// The cast is needed because isspace is undefined for negative values, which a plain char can
// hold.
bool white(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// One reported message: counted, and written when the level is at least ERROR.
void report(const std::string& message) {
    auto& s = state();
    ++s.errors;
    if (s.info_level >= 1) {
        std::fputs("Cmd.Line: ", stdout);
        std::fputs(message.c_str(), stdout);
        std::fflush(stdout);
    }
}

// Stores or replaces a given argument; answers its store index, or -2 when full.
std::int32_t store(std::string_view name, std::int32_t type, std::int32_t int_value,
                   double real_value, std::optional<std::string_view> text) {
    auto& s = state();
    std::int32_t index = -1;
    // Whole names are compared, ignoring case, with no abbreviations, so storing one name does not
    // overwrite a longer one.
    for (std::size_t k = 0; k < s.given.size(); ++k)
        if (equal_no_case(s.given[k].name, name)) index = static_cast<std::int32_t>(k);
    // The kept argument's index is answered as a success: with /HEADER=SHORT on the command line,
    // a HEADER=NONE in the file changes nothing and is no error.
    if (index >= 0 && !s.replace) return index;
    if (index < 0) {
        // Tested for new names only; an argument already in the store can still be replaced when
        // it is full.
        if (static_cast<std::int32_t>(s.given.size()) >= kMaxArguments) {
            report(format_text("Too many command line arguments. Max %d allowed.\n", kMaxArguments));
            return -2;
        }
        s.given.push_back(GivenArgument{std::string(name), 0, 0, 0, std::nullopt});
        index = static_cast<std::int32_t>(s.given.size()) - 1;
    }
    GivenArgument& g = s.given[static_cast<std::size_t>(index)];
    g.type = type;
    g.int_value = int_value;
    g.real_value = real_value;
    g.text = text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
    // At level ALL each value is echoed as it is stored.
    if (s.info_level >= 2) {
        std::fputs(format_text("     /%s = ", g.name.c_str()).c_str(), stdout);
        std::fputs(g.text ? (*g.text + "\n").c_str() : "(Not specified)\n", stdout);
    }
    return index;
}

// Matches an abbreviation against the given arguments, not the known table, so a short form need
// only be unique among those given. Answers the store index, -1 when ambiguous and -2 when nothing
// matches.
std::int32_t find_given(std::string_view name) {
    auto& s = state();
    std::vector<std::string> names;
    names.reserve(s.given.size());
    for (const auto& g : s.given) names.push_back(g.name);
    return UxAbbrevChoose(names, name);
}

}  // namespace

std::vector<KnownArgument>& known_arguments() { return state().table; }
const std::vector<GivenArgument>& given_arguments() { return state().given; }
std::int32_t arg_info_level() { return state().info_level; }
void reset_arguments() { state() = ArgumentState{}; }

}  // namespace toolkit

using toolkit::format_text;
using toolkit::report;

// Checks and converts a value by the type of its row, then stores it under the row's full name.
// Answers 0, -1 when the index, the negation or the value is refused, and -2 when the store is
// full.
std::int32_t SetKnownArg(std::int32_t index, std::int32_t negated,
                         std::optional<std::string_view> value) {
    auto& s = toolkit::state();
    if (index < 0 || index >= static_cast<std::int32_t>(s.table.size())) {
        report(format_text("SetKnownArg called with illegal index: %d\n", index));
        return -1;
    }
    KnownArgument& row = s.table[static_cast<std::size_t>(index)];
    const std::string name(row.name);
    if (negated && !row.negatable) {
        report(format_text("Negation (/NO%s) of /%s is not allowed.\n", name.c_str(), name.c_str()));
        return -1;
    }
    std::int32_t int_value = 0;
    double real_value = 0;
    // Left empty, this records an argument that was given without a value.
    std::optional<std::string> text;
    const std::string v = value ? std::string(*value) : std::string();
    switch (row.type) {
        case kArgSwitch:
            // A switch takes its value from the negation alone; a value written after it is not
            // looked at.
            int_value = negated ? 0 : 1;
            text = negated ? "OFF" : "ON";
            break;
        case kArgKeyword:
            // Negation stands for the first keyword: /NOHEADER stores 0 and "NONE".
            if (negated) {
                int_value = 0;
                text = row.keywords.front();
                break;
            }
            if (!value) {
                report(format_text("/%s must have a value.\n", name.c_str()));
                return -1;
            } else {
                const std::int32_t k = UxAbbrevChoose(row.keywords, v);
                if (k == -1) return -1;
                // -1 is an ambiguous keyword and is refused, while -2 is an unknown one and is
                // kept as typed with the integer -1. So STATUS=NEW stores 1 and "NEW", and
                // STATUS=ABC stores -1 and "ABC".
                if (k == -2) {
                    int_value = -1;
                    text = v;
                } else {
                    int_value = k;
                    text = row.keywords[static_cast<std::size_t>(k)];
                }
            }
            break;
        case kArgInteger:
            // A negated integer is stored as 0 without a text. UxArgInt still answers it with
            // status 0, because it looks at the type first.
            if (negated) break;
            if (!value) {
                report(format_text("/%s must have an integer value.\n", name.c_str()));
                return -1;
            }
            if (!UxReadInt(v, int_value)) {
                report(format_text("/%s(=%s) must have an integer value.\n", name.c_str(), v.c_str()));
                return -1;
            }
            text = v;
            break;
        case kArgReal:
            if (negated) break;
            if (!value) {
                report(format_text("/%s must have a numerical value.\n", name.c_str()));
                return -1;
            }
            if (!UxReadDouble(v, real_value)) {
                report(format_text("/%s(=%s) must have a numerical value.\n", name.c_str(), v.c_str()));
                return -1;
            }
            text = v;
            break;
        case kArgFile:
        case kArgText:
            // A file or text argument may lack a value. It then counts as given, while UxArgText
            // answers status 1.
            if (!negated && value) text = v;
            break;
        default:
            report(format_text("Illegal argument type for: /%s\n", name.c_str()));
            return -1;
    }
    const std::int32_t at = toolkit::store(name, row.type, int_value, real_value,
                                           text ? std::optional<std::string_view>(*text) : std::nullopt);
    if (at < 0) return at;
    // Stays valid as the store grows, because given arguments are appended or changed in place.
    row.store_index = at;
    // Takes effect at once, so it governs the messages for the rest of the line. The test keeps
    // the -1 of an unknown keyword from becoming a level.
    if (row.name == "ARGINFO" && int_value >= 0) s.info_level = int_value;
    return 0;
}

// Settles a name in steps: a known name or its "NO" form goes to SetKnownArg, an ambiguous one is
// reported and dropped, and an unknown one is stored as a text argument under the name as typed.
void UxArgSet(std::string_view name, std::optional<std::string_view> value) {
    auto& s = toolkit::state();
    const std::int32_t k = UxAbbrevChoose(s.match_names, name);
    if (k >= 0) {
        // Indexes from the table size on belong to the "NO" names, so the position alone tells
        // whether the argument is negated.
        const bool negated = static_cast<std::size_t>(k) >= s.table.size();
        (void)SetKnownArg(s.match_rows[static_cast<std::size_t>(k)], negated ? 1 : 0, value);
        return;
    }
    if (k == -1) {
        report(format_text("Ambiguous match: /%s has been ignored.\n", std::string(name).c_str()));
        return;
    }
    // "NO" in front of a known name that may not be negated is reported as such.
    if (name.size() > 2 && toolkit::equal_no_case(name.substr(0, 2), "NO")) {
        std::vector<std::string> names;
        for (const auto& row : s.table) names.emplace_back(row.name);
        const std::int32_t row = UxAbbrevChoose(names, name.substr(2));
        // For /NOPREFIX the rest matches row 2, which may not be negated; SetKnownArg is called to
        // issue that message. Other names starting with "NO" fall through and are stored as texts.
        if (row >= 0 && !s.table[static_cast<std::size_t>(row)].negatable) {
            (void)SetKnownArg(row, 1, value);
            return;
        }
    }
    (void)toolkit::store(name, kArgText, 0, 0, value);
}

// Parses /NAME, /NAME=value, -L or -LINE, and bare words from left to right, and answers the
// number of messages reported on the way.
std::int32_t UxArgParseLine(std::string_view text) {
    auto& s = toolkit::state();
    // The counter runs on over calls, so the result is the difference from this starting point.
    const std::int32_t before = s.errors;
    std::int32_t positional = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Finds the end of a word from `from`: the next white space, the end of the text or, where
    // asked, a "/" or "=". An answer equal to `from` means an empty word.
    auto word_end = [&](std::size_t from, bool stop_at_slash, bool stop_at_equals) {
        std::size_t e = from;
        while (e < n && !toolkit::white(text[e]) && !(stop_at_slash && text[e] == '/') &&
               !(stop_at_equals && text[e] == '='))
            ++e;
        return e;
    };
    while (i < n) {
        if (toolkit::white(text[i])) {
            ++i;
            continue;
        }
        // -L or -LINE alone is a short way to write /INTERFACE=LINE. A longer word is reported
        // under the form it began with: "-LINES" as -LINE, "-LX" as -L. Words with another letter
        // after the dash are treated as bare words below.
        if (text[i] == '-' && i + 1 < n && toolkit::upper_ascii(text[i + 1]) == 'L') {
            const std::size_t e = word_end(i, false, false);
            const std::string_view word = text.substr(i, e - i);
            if (toolkit::equal_no_case(word, "-L") || toolkit::equal_no_case(word, "-LINE")) {
                (void)SetKnownArg(6, 0, "LINE");
            } else {
                const bool long_form = word.size() >= 5 && toolkit::equal_no_case(word.substr(0, 5), "-LINE");
                const std::string shown(word.substr(0, long_form ? 5 : 2));
                report(format_text("%s must stand by itself.\n", shown.c_str()));
            }
            i = e;
            continue;
        }
        if (text[i] != '/') {
            const std::size_t e = word_end(i, true, false);
            // The first three bare words are stored as ARG1 to ARG3; later ones are passed over
            // without a message. A "/" ends the word, so "model/HEADER=NONE" gives ARG1 "model"
            // and then HEADER.
            if (positional < 3) {
                ++positional;
                (void)toolkit::store(format_text("ARG%d", positional), kArgText, 0, 0,
                                     text.substr(i, e - i));
            }
            i = e;
            continue;
        }
        ++i;  // the "/"
        const std::size_t name_end = word_end(i, true, true);
        // Nothing stands between the "/" and the next delimiter. Parsing goes on from there, so
        // "//HEADER=NONE" gives one message and still sets HEADER.
        if (name_end == i) {
            report("Missing command line argument after / \n");
            continue;
        }
        const std::string name(text.substr(i, name_end - i));
        i = name_end;
        // Looks ahead past blanks for an "=" without moving i. Thus "/HEADER = SHORT" takes its
        // value, while in "/FORCED-EXIT model" the word is left to be read as a bare word.
        std::size_t j = i;
        while (j < n && toolkit::white(text[j])) ++j;
        std::optional<std::string> value;
        if (j < n && text[j] == '=') {
            ++j;
            while (j < n && toolkit::white(text[j])) ++j;
            if (j < n && (text[j] == '\'' || text[j] == '"')) {
                const char quote = text[j];
                // A quoted value may hold blanks and slashes and ends at the next quote of the
                // same kind, or at the end of the text when there is none. With the opening quote
                // at 10 and the closing one at 14, the three characters from 11 are taken.
                const std::size_t close = text.find(quote, j + 1);
                const std::size_t stop = close == std::string_view::npos ? n : close;
                value = std::string(text.substr(j + 1, stop - j - 1));
                j = close == std::string_view::npos ? n : close + 1;
            } else {
                const std::size_t e = word_end(j, true, false);
                if (e == j) {
                    report(format_text("Missing value after /%s= \n", name.c_str()));
                    // Ends the whole line: the argument is not stored and what follows is not
                    // read.
                    break;
                }
                value = std::string(text.substr(j, e - j));
                j = e;
            }
            i = j;
        }
        UxArgSet(name, value ? std::optional<std::string_view>(*value) : std::nullopt);
    }
    return s.errors - before;
}

// Stores argv[0] as EXECUTABLE, parses the rest and then reads the argument file. The answer
// counts the errors of the command line; those of the file are not added.
std::int32_t UxArgParse(std::optional<std::string_view> program,
                        const std::vector<std::string>& argv) {
    auto& s = toolkit::state();
    if (!argv.empty()) (void)SetKnownArg(0, 0, argv[0]);
    std::int32_t errors = 0;
    if (argv.size() > 1) {
        std::string line;
        // The elements are joined by blanks before parsing, so an argument may be spread over
        // several: "/HEADER", "=", "SHORT" reads as one.
        for (std::size_t k = 1; k < argv.size(); ++k) {
            if (k > 1) line += ' ';
            line += argv[k];
        }
        errors = UxArgParseLine(line);
    }
    if (errors > 0 && s.info_level >= 1) {
        const std::string summary =
            errors == 1 ? std::string("1 error in parsing of command line arguments.\n")
                        : format_text("%d errors in parsing of command line arguments.\n", errors);
        std::fputs("Cmd.Line: ", stdout);
        std::fputs(summary.c_str(), stdout);
        std::fflush(stdout);
    }
    // Comes after the command line, because that is where ARGFILE is given and because its values
    // take precedence.
    if (program) (void)UxArgFileRead(*program);
    return errors;
}

std::int32_t UxArgFileRead(std::string_view program) {
    auto& s = toolkit::state();
    std::int32_t status = 0;
    const auto path = UxArgText("ARGFILE", status);
    // No ARGFILE, an ambiguous one, or one without a text such as /NOARGFILE: there is nothing to
    // read.
    if (status != 0 || !path) return -1;
    std::ifstream file(*path);
    if (!file) {
        if (s.info_level >= 2) std::printf("Arg. file : %s not found\n", path->c_str());
        return -1;
    }
    if (s.info_level >= 2) std::printf("Reading arg. file: %s\n", path->c_str());
    // Holds until the end of the loop, where it is switched back. There is no return in between; a
    // new one would have to restore it, or later settings would not replace earlier values.
    s.replace = false;
    std::int32_t errors = 0;
    // False at first, so lines before the first section heading are skipped.
    bool applied = false;
    std::string line;
    while (std::getline(file, line)) {
        // Removes the carriage return left by files with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Characters beyond the 255th are cut off before the line is interpreted.
        if (line.size() > 255) line.resize(255);
        std::size_t a = 0;
        while (a < line.size() && toolkit::white(line[a])) ++a;
        if (a == line.size()) continue;
        if (line[a] == '[') {
            const std::size_t close = line.find(']', a + 1);
            const std::string section =
                line.substr(a + 1, (close == std::string::npos ? line.size() : close) - a - 1);
            // A section applies when it carries the program's name or the one fixed name that is
            // accepted for all programs; case does not matter.
            applied = toolkit::equal_no_case(section, program) || toolkit::equal_no_case(section, "BREXO");
            continue;
        }
        if (!applied) continue;
        // The leading "/" is optional in the file: HEADER=SHORT is parsed as /HEADER=SHORT.
        std::string command = line[a] == '/' ? std::string() : std::string(1, '/');
        command.append(line, a, std::string::npos);
        const std::int32_t e = UxArgParseLine(command);
        if (e > 0) {
            errors += e;
            if (s.info_level >= 1) {
                std::fputs("Cmd.Line: ", stdout);
                std::fputs(format_text("Cannot interpret: %s\n", line.c_str()).c_str(), stdout);
                std::fflush(stdout);
            }
        }
    }
    s.replace = true;
    return errors;
}

// An ambiguous abbreviation answers 0, just like an argument that was not given.
std::int32_t UxArgGiven(std::string_view name) { return toolkit::find_given(name) >= 0 ? 1 : 0; }

// Status 0 comes with a text, 1 means not given or given without a text, and 2 means the
// abbreviation fits several given arguments.
std::optional<std::string> UxArgText(std::string_view name, std::int32_t& status) {
    const std::int32_t k = toolkit::find_given(name);
    if (k == -1) {
        status = 2;
        return std::nullopt;
    }
    if (k < 0) {
        status = 1;
        return std::nullopt;
    }
    const auto& g = toolkit::state().given[static_cast<std::size_t>(k)];
    status = g.text ? 0 : 1;
    return g.text;
}

std::int32_t UxArgInt(std::string_view name, std::int32_t& status) {
    const std::int32_t k = toolkit::find_given(name);
    if (k < 0) {
        status = k == -1 ? 2 : 1;
        return 0;
    }
    const auto& g = toolkit::state().given[static_cast<std::size_t>(k)];
    // Integer arguments answer the converted value. Others are read from their text, so an unknown
    // /LIMIT=12, stored as text, gives 12; a text that is no integer gives status -1.
    if (g.type == kArgInteger) {
        status = 0;
        return g.int_value;
    }
    if (!g.text) {
        status = 1;
        return 0;
    }
    std::int32_t v = 0;
    if (!UxReadInt(*g.text, v)) {
        status = -1;
        return 0;
    }
    status = 0;
    return v;
}

// Answers the stored integer whatever the type: 1 or 0 for a switch, the position for a keyword
// (-1 if unknown), and 0 for a text argument.
std::int32_t UxArgFlag(std::string_view name, std::int32_t& status) {
    const std::int32_t k = toolkit::find_given(name);
    if (k < 0) {
        status = k == -1 ? 2 : 1;
        return 0;
    }
    status = 0;
    return toolkit::state().given[static_cast<std::size_t>(k)].int_value;
}

void UxArgSetPointer(std::string_view name, std::intptr_t value) {
    (void)toolkit::store(name, kArgInteger, static_cast<std::int32_t>(value), 0, std::nullopt);
}
