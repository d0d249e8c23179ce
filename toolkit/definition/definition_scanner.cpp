// toolkit/definition/definition_scanner.cpp
//
// Characters, tokens, keywords and layout variables of the definition language, the
// include files, and the error report that ends reading.
//
// The input is scanned a line at a time: no token of the language spans a line end
// (quoted texts end on their line, comments run to it), so each line is kept whole
// and the scanner backs up within it where a quoted text must end at an earlier
// quote. Reading is linear in the length of the text.
#include "toolkit/definition/definition_scanner.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "resources/builtin_definition.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/items/item_types.hpp"

namespace toolkit::definition {

namespace {

// A token holds at most this many characters (the token buffer has 200).
constexpr std::size_t kTokenMax = 199;
// The thirteen preset variables count towards this limit, so a definition can add 187 of its own
// before variable_create answers -1.
constexpr std::size_t kMaxVariables = 200;

// Kept apart from ScannerState so that reset_scanner leaves the bound outputs, the last report and
// the replacement text in place. An empty text_override means the built-in definition is read; an
// engaged one replaces it, even when it holds no lines.
struct Diagnostics {
    DefinitionDiagnostics bound;
    std::string last_report;
    std::optional<std::vector<std::string>> text_override;
};
// The object is built on the first call, so binding works no matter how early in start-up it is
// done.
Diagnostics& diagnostics() {
    static Diagnostics d;
    return d;
}

// Several item keywords share one type and differ in value_type alone: Integer, Real and Name are
// all kInputField. The kSwitch argument kind fills the field and carries no meaning for an item.
Keyword item(std::string_view name, std::int32_t type, std::int32_t value_type = 0) {
    return {name, Role::kItem, type, ArgKind::kSwitch, value_type};
}
Keyword structure(std::string_view name, std::int32_t code) {
    return {name, Role::kStructure, code, ArgKind::kSwitch, 0};
}
Keyword attribute(std::string_view name, std::int32_t code, ArgKind arg) {
    return {name, Role::kAttribute, code, arg, 0};
}

// Builds the whole keyword table. The names are views of string literals, which live as long as
// the program, so the table can be copied and sorted without owning any text. New entries may be
// written anywhere in the list, because the sort below sets the final order.
std::vector<Keyword> make_keywords() {
    using A = ArgKind;
    std::vector<Keyword> k = {
        item("AttDialogBox", kAttDialogBox), item("DialogBox", kDialogBox),
        item("Dirname", kInputField, kValueDirname), item("Double", kInputField, kValueDouble),
        item("Filename", kInputField, kValueFilename), item("FinalButtons", kFinalButtons),
        item("FixedMenu", kFixedmenu), item("Integer", kInputField, kValueInteger), item("Label", kLabel),
        item("ListBox", kListBox), item("Matrix", kMatrix), item("MenuButton", kMenuButton),
        item("MListBox", kMListBox), item("Name", kInputField, kValueName),
        item("OptionButton", kOptionButton), item("OptionMenu", kOptionMenu), item("PFListBox", kPFListBox),
        item("PullDownMenu", kPullDown), item("PushButton", kPushButton), item("RadioBox", kRadioBox),
        item("RadioButton", kRadioButton), item("Real", kInputField, kValueReal),
        item("Selection", kSelection), item("Separator", kSeparator), item("Slider", kSlider),
        item("Text", kInputField, kValueText), item("TextEdit", kTextEdit),
        item("ToggleButton", kToggleButton),
        structure("MenuBar", kMenuBarKw), structure("PopUp", kPopUpKw), structure("ToolBar", kToolBarKw),
        structure("DefineList", kDefineListKw), structure("RefCopy", kRefCopyKw),
        structure("RefJump", kRefJumpKw), structure("BrexoDbs", kBrexoDbsKw),
        structure("BrexoJnl", kBrexoJnlKw),
        attribute("Accel", kAttrAccel, A::kText), attribute("Action", kAttrAction, A::kList),
        attribute("ActTxt", kAttrActTxt, A::kText), attribute("AppDef", kAttrAppDef, A::kSwitch),
        attribute("Bitmap", kAttrBitmap, A::kList), attribute("Bounds", kAttrBounds, A::kBounds),
        attribute("CbkAcc", kAttrCbkAcc, A::kRoutine), attribute("CbkEch", kAttrCbkEch, A::kRoutine),
        attribute("CbkFil", kAttrCbkFil, A::kRoutine), attribute("CbkHlp", kAttrCbkHlp, A::kRoutine),
        attribute("CbkPck", kAttrCbkPck, A::kRoutine), attribute("CbkUpd", kAttrCbkUpd, A::kRoutine),
        attribute("Default", kAttrDefault, A::kList), attribute("Delete", kAttrDelete, A::kSwitch),
        attribute("Exit", kAttrExit, A::kSwitch), attribute("Filter", kAttrFilter, A::kSwitch),
        attribute("Graphics", kAttrGraphics, A::kSwitch), attribute("Height", kAttrHeight, A::kInteger),
        attribute("HelpKey", kAttrHelpKey, A::kList), attribute("Ident", kAttrIdent, A::kList),
        attribute("IfAppState", kAttrIfAppState, A::kList), attribute("IfFlag", kAttrIfFlag, A::kList),
        attribute("IfState", kAttrIfState, A::kList), attribute("Init", kAttrInit, A::kSwitch),
        attribute("Interrupt", kAttrInterrupt, A::kText), attribute("JnlNewline", kAttrJnlNewline, A::kSwitch),
        attribute("JnlReplace", kAttrJnlReplace, A::kList), attribute("LastAsDef", kAttrLastAsDef, A::kSwitch),
        attribute("Length", kAttrLength, A::kInteger), attribute("Line", kAttrLine, A::kSwitch),
        attribute("List", kAttrList, A::kList), attribute("Loop", kAttrLoop, A::kText),
        attribute("NoLabel", kAttrNoLabel, A::kSwitch), attribute("Nolog", kAttrNoLog, A::kSwitch),
        attribute("NotFromList", kAttrNotFromList, A::kList), attribute("Obsolete", kAttrObsolete, A::kSwitch),
        attribute("PosGlob", kAttrPosGlob, A::kPosition), attribute("PosInp", kAttrPosInp, A::kPosition),
        attribute("PosLab", kAttrPosLab, A::kPosition), attribute("Prompt", kAttrPrompt, A::kList),
        attribute("Return", kAttrReturn, A::kSwitch), attribute("Select", kAttrSelect, A::kSwitch),
        attribute("SetState", kAttrSetState, A::kText), attribute("Tip", kAttrTip, A::kText),
        attribute("TopLabel", kAttrTopLabel, A::kText), attribute("Transient", kAttrTransient, A::kSwitch),
        attribute("Transparent", kAttrTransparent, A::kSwitch), attribute("Type", kAttrType, A::kList),
        attribute("UpdateList", kAttrUpdateList, A::kList), attribute("UpperCase", kAttrUpperCase, A::kSwitch),
        attribute("Validate", kAttrValidate, A::kSwitch), attribute("Width", kAttrWidth, A::kInteger),
    };
    // next_token finds keywords by binary search with this same case-sensitive byte order; an
    // unsorted table would make some keywords read as plain names. Capitals come before small
    // letters, so "MListBox" stands before "Matrix".
    std::sort(k.begin(), k.end(), [](const Keyword& a, const Keyword& b) { return a.name < b.name; });
    return k;
}

// The cast matters for characters above 127: where char is signed they are negative, and passing a
// negative value other than EOF to isalpha or isdigit is undefined.
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The path with every backslash turned into "/".
std::string slashed(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// A quoted text that the scanner cannot take: named with its file and line, as every
// other error of the definition is.
[[noreturn]] void scan_stop(bool unclosed) {
    // Call this while s.line_number still stands at the line of the opening quote, since
    // UxDefError takes the place of the error from the scanner's state and not from an argument.
    UxDefError(unclosed ? "A quoted text is not closed before the end of its line"
                        : "A quoted text cannot be empty");
}

// Reads the next line of the current input into the scanner; false at the end.
bool fetch_line() {
    // The innermost open file supplies the next line. When it ends, its entry is popped and the
    // includer's line comes back at the place where it was left, so text after an include on the
    // same line is still read. The built-in lines are used when no file is open and no menu file
    // was named.
    auto& s = scanner();
    while (!s.includes.empty()) {
        IncludeFile& top = s.includes.back();
        if (std::getline(*top.stream, s.line)) {
            // getline removes the line feed but leaves the carriage return of a file with CRLF
            // line ends.
            if (!s.line.empty() && s.line.back() == '\r') s.line.pop_back();
            s.pos = 0;
            return true;
        }
        // top refers into the vector, so the entry has to be moved out before pop_back destroys
        // it; the saved line is needed afterwards.
        IncludeFile done = std::move(top);
        s.includes.pop_back();
        // The menu file is the bottom entry of the stack, so an empty stack here means the whole
        // definition has been read. The built-in text must not follow it.
        if (s.includes.empty() && !s.main_file.empty()) return false;  // the MENUFILE file ended
        s.line_number = s.includes.empty() ? s.builtin_line_count + 1 : s.includes.back().line_count + 1;
        if (done.saved_have) {
            s.line = std::move(done.saved_line);
            s.pos = done.saved_pos;
            return true;
        }
    }
    if (!s.main_file.empty() || s.builtin_next >= s.builtin.size()) return false;
    s.line = s.builtin[s.builtin_next++];
    s.pos = 0;
    return true;
}

// Counts the line end of the current line.
void end_of_line() {
    // Two counts move together: line_number serves the error report, while the count of the
    // current input survives an include and lets fetch_line restore line_number afterwards.
    auto& s = scanner();
    ++s.line_number;
    if (!s.includes.empty()) ++s.includes.back().line_count;
    else if (s.main_file.empty()) ++s.builtin_line_count;
}

// Takes the longest number starting at pos and moves pos past it. The caller has checked that a
// digit, or a point followed by a digit, stands there, so the text is not empty. A point or an
// exponent makes it real: "12" is whole, "12." and "1e5" are real. A sign in front is not part of
// the number.
std::string number_text(const std::string& line, std::size_t& pos, bool& real) {
    std::size_t p = pos;
    real = false;
    while (p < line.size() && is_digit(line[p])) ++p;
    if (p < line.size() && line[p] == '.') {
        real = true;
        ++p;
        while (p < line.size() && is_digit(line[p])) ++p;
    }
    if (p < line.size() && (line[p] == 'e' || line[p] == 'E')) {
        // The exponent is taken only when a digit follows the letter and its optional sign. From
        // "12em" the number is "12" and "em" is left for the next token.
        std::size_t q = p + 1;
        if (q < line.size() && (line[q] == '+' || line[q] == '-')) ++q;
        if (q < line.size() && is_digit(line[q])) {
            real = true;
            p = q;
            while (p < line.size() && is_digit(line[p])) ++p;
        }
    }
    std::string text = line.substr(pos, p - pos);
    pos = p;
    return text;
}

// A token of 199 characters passes, one of 200 ends the program. For quoted texts the length
// counts after doubled quotes have become single ones.
void check_length(std::size_t length) {
    if (length > kTokenMax)
        UxDefError(toolkit::format_text("Token longer than %d characters", static_cast<int>(kTokenMax)));
}

}  // namespace

// Token::index of a keyword is a position in this sorted table, so it has meaning only together
// with this function.
const std::vector<Keyword>& keywords() {
    static const std::vector<Keyword> k = make_keywords();
    return k;
}

// The one scanner state, shared by the token reader, the include stack, the variables and the
// error report. There is a single input at a time and no locking.
ScannerState& scanner() {
    static ScannerState s;
    return s;
}

// Drops open files, the line in hand and the variables, so indexes obtained from variable_find or
// variable_create before the reset no longer hold.
void reset_scanner() { scanner() = ScannerState{}; }
void clear_last_report() { diagnostics().last_report.clear(); }

// The text is written by length, since a string_view need not end in a null character, and no
// percent sign in it is treated as a format.
void say_out(std::string_view text) {
    auto& d = diagnostics().bound;
    if (d.out) d.out(text);
    else std::fwrite(text.data(), 1, text.size(), stdout);
}
void say_err(std::string_view text) {
    auto& d = diagnostics().bound;
    if (d.err) d.err(text);
    else std::fwrite(text.data(), 1, text.size(), stderr);
}
void say_box(std::string_view text) {
    auto& d = diagnostics().bound;
    if (d.box) {
        d.box(text);
        return;
    }
    // There are no message boxes in line mode: the text goes to standard error too.
    (void)UxMsgBox(102, 1, text);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// The report is stored before it is shown and before the program is stopped, so
// definition_last_report can answer it as soon as a bound box function runs.
void report_and_stop(const std::string& text) {
    diagnostics().last_report = text;
    say_box(text);
    platform::stop_program(1, "definition error");
}

// Prepares the input but reads no line. The position in the built-in text and the include stack
// are not cleared here, so a second reading needs reset_scanner first.
void open_main(std::optional<std::string_view> menu_file) {
    auto& s = scanner();
    if (diagnostics().text_override) {
        s.builtin = *diagnostics().text_override;
    } else {
        s.builtin.clear();
        for (auto line : resources::builtin_definition_lines()) s.builtin.emplace_back(line);
    }
    if (menu_file) {
        // A menu file that cannot be read is named and ends the start, as a damaged one
        // does: the built-in menus would offer other commands than the file asked for.
        auto stream = std::make_unique<std::ifstream>(slashed(*menu_file));
        // report_and_stop is used directly instead of UxDefError because no line has been read yet
        // that the report could name.
        if (!stream->is_open())
            report_and_stop(toolkit::format_text("Cannot open menu file: %s\n", std::string(*menu_file).c_str()));
        // The last three values say that no line is waiting to be resumed when this file ends. The
        // name is kept as given, with its backslashes, for the error report.
        s.includes.push_back(IncludeFile{std::string(*menu_file), std::move(stream), 0, {}, 0, false});
        s.main_file = std::string(*menu_file);
    }
    s.line_number = 1;
}

// Call this after the token with the file name has been taken and before the next one is asked
// for; what remains of the current line is then resumed when the file ends.
void open_include(std::string_view name) {
    const std::string file = slashed(name);
    std::vector<std::string> candidates;
    auto add = [&](const char* variable, const char* middle) {
        // An unset variable gives no candidate (it is never read as the root folder).
        auto root = platform::get_env(variable);
        if (!root || root->empty()) return;
        // Trailing slashes go so that the joined path has single ones. With BREXO_MAIN set to
        // "D:\app\" and the name "sub\a.def", the candidate is "D:/app/inc/sub/a.def".
        std::string path = slashed(*root);
        while (!path.empty() && path.back() == '/') path.pop_back();
        candidates.push_back(path + middle + file);
    };
    add("BREXO_WRK", "/");
    add("BREXO_MAIN", "/inc/");
    add("BREXO_OFF", "/inc/");
    std::string chosen;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        // The last candidate is chosen without a test; if it cannot be opened either, the check
        // after the loop reports it. With no variable set there is no candidate, chosen stays
        // empty and the same error follows.
        if (k + 1 == candidates.size() || platform::file_readable(candidates[k])) {
            chosen = candidates[k];
            break;
        }
    }
    std::unique_ptr<std::ifstream> stream;
    if (!chosen.empty()) stream = std::make_unique<std::ifstream>(chosen);
    // The scanner state is still untouched here, so the report names the line holding the include
    // and not the file that failed to open.
    if (!stream || !stream->is_open())
        UxDefError(toolkit::format_text("Cannot open menu file: %s", std::string(name).c_str()));
    auto& s = scanner();
    // The path that was found becomes the entry's name and appears in error reports. The
    // includer's line, position and have_line flag are saved before they are overwritten below.
    IncludeFile entry{chosen, std::move(stream), 0, s.line, s.pos, s.have_line};
    s.includes.push_back(std::move(entry));
    // Without this, next_token would go on with the rest of the includer's line before reading the
    // new file.
    s.have_line = false;
    s.line_number = 1;
}

// Case is ignored and the first match wins, so "HOP" finds the preset hop. Answers -1 for an
// unknown name, which variable_set and variable_get accept without effect.
std::int32_t variable_find(std::string_view name) {
    auto& s = scanner();
    for (std::size_t k = 0; k < s.variables.size(); ++k)
        if (toolkit::equal_no_case(s.variables[k].first, name)) return static_cast<std::int32_t>(k);
    return -1;
}

namespace {
// Fills in the preset variables once per scanner state, at indexes 0 to 12. The assignment
// replaces the whole list, so it must run before any variable is added; next_token and
// variable_create both call it first for that reason.
void make_variables() {
    auto& s = scanner();
    if (s.variables_made) return;
    s.variables_made = true;
    const float w = 7, h = 21, b = 3, f = 0.6f;
    // The float operands keep the division from being cut to a whole number: 6 / 21 + 3.6 + 1
    // gives about 4.886, hence about 6.186 for hpf and 8.086 for hmx. The values are rounded to
    // float before they are stored as double, so hop is not exactly equal to a 1.1 read from the
    // text.
    const float hlb = 2 * b / h + 6 * f + 1;
    s.variables = {{"iop", 0.0},
                   {"hop", 1.1f},
                   {"hpb", 1.1f},
                   {"hlb", hlb},
                   {"hpf", hlb + 1.3f},
                   {"hmx", hlb + 1 + 2.2f},
                   {"ytb", 0.5f},
                   {"wtb", 26.02f / w},
                   {"htb", 23.02f / h + 0.3f},
                   {"btm", 0.5f},
                   {"ybt", 0.2f},
                   {"xAC", 26.0f},
                   {"xOA", 40.0f}};
}
}  // namespace

// Adds without looking for an existing name. A second variable of the same name would get an index
// of its own, but variable_find would keep answering the first, so look the name up beforehand.
std::int32_t variable_create(std::string_view name, double value) {
    make_variables();
    auto& s = scanner();
    if (s.variables.size() >= kMaxVariables) return -1;
    s.variables.emplace_back(std::string(name), value);
    return static_cast<std::int32_t>(s.variables.size() - 1);
}

// An index outside the list, such as the -1 of a failed search or a full list, is ignored. The
// sign is tested before the cast, which would turn -1 into a huge number.
void variable_set(std::int32_t index, double value) {
    auto& s = scanner();
    if (index >= 0 && static_cast<std::size_t>(index) < s.variables.size())
        s.variables[static_cast<std::size_t>(index)].second = value;
}

double variable_get(std::int32_t index) {
    auto& s = scanner();
    if (index >= 0 && static_cast<std::size_t>(index) < s.variables.size())
        return s.variables[static_cast<std::size_t>(index)].second;
    return 0;
}

// Answers the next token and leaves s.pos just behind it. Each turn of the loop either returns or
// moves past at least one character or line end, so unusable input cannot hold it up. At the end
// of the input it answers a default Token, and does so again on every further call.
Token next_token() {
    auto& s = scanner();
    make_variables();
    for (;;) {
        if (!s.have_line) {
            // at_end is remembered so that later calls do not try to fetch again after the input
            // has run out.
            if (s.at_end || !fetch_line()) {
                s.at_end = true;
                return Token{};
            }
            s.have_line = true;
        }
        const std::string& line = s.line;
        // A line end is counted when the scanner moves past it, not when the last token of the
        // line is taken. An error raised right after that token therefore still names the right
        // line.
        if (s.pos >= line.size()) {
            s.have_line = false;
            end_of_line();
            continue;
        }
        const char c = line[s.pos];
        Token t;
        // The flag lives in the scanner state, so a bound may run over several lines. "[1.5:+3]"
        // gives "[", the real 1.5, ":", "+", the real 3 and "]". Whole numbers come as kReal here,
        // with the value in t.real and not in t.integer.
        if (s.range) {
            // Inside a bound: numbers are reals, ":" "+" "-" are tokens, "]" ">" "*"
            // end the bound; everything else (blanks included) is skipped.
            if (is_digit(c) || (c == '.' && s.pos + 1 < line.size() && is_digit(line[s.pos + 1]))) {
                bool real = false;
                std::string text = number_text(line, s.pos, real);
                check_length(text.size());
                t.kind = Tok::kReal;
                t.text = text;
                t.real = std::strtod(text.c_str(), nullptr);
                return t;
            }
            // The character is passed before it is examined, so the skipping path below moves on
            // as well.
            ++s.pos;
            if (c == ':' || c == '+' || c == '-') {
                t.kind = Tok::kPunct;
                t.punct = c;
                return t;
            }
            // The "*" opens a bound outside this branch and closes one inside it, which is why the
            // range case is handled before the general rules.
            if (c == ']' || c == '>' || c == '*') {
                s.range = false;
                t.kind = Tok::kPunct;
                t.punct = c;
                return t;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            ++s.pos;
            continue;
        }
        if (c == '%') {
            s.pos = line.size();
            continue;
        }
        if (c == '"') {
            // A quoted text: to the next double quote on the line, a doubled quote
            // standing for one. A line that ends inside it ends the text at the last
            // doubled quote, when there is one.
            std::string text;
            std::size_t p = s.pos + 1;
            // Position of the last doubled quote seen, with the length the text had before it. For
            // a line ending in "ab""cd without a closing quote, the text becomes ab and scanning
            // resumes at the second quote of the pair.
            std::optional<std::size_t> candidate;      // where an earlier end would close
            std::size_t candidate_length = 0;
            bool closed = false;
            while (p < line.size()) {
                if (line[p] == '"') {
                    if (p + 1 < line.size() && line[p + 1] == '"') {
                        candidate = p;
                        candidate_length = text.size();
                        text += '"';
                        p += 2;
                        continue;
                    }
                    closed = true;
                    ++p;
                    break;
                }
                text += line[p++];
            }
            if (!closed) {
                if (!candidate) scan_stop(true);
                text.resize(candidate_length);
                p = *candidate + 1;
            }
            // Covers a plain pair of quotes as well as a text cut back to nothing by the step
            // above.
            if (text.empty()) scan_stop(false);
            check_length(text.size());
            s.pos = p;
            t.kind = Tok::kText;
            t.text = text;
            return t;
        }
        if (c == '#') {
            const std::string_view rest = std::string_view(line).substr(s.pos);
            // Just these two spellings count. Any other "#" is skipped alone, so "#Include" goes
            // on as the word "Include". The file name is left for the following token.
            if (rest.substr(0, 8) == "#include" || rest.substr(0, 8) == "#INCLUDE") {
                s.pos += 8;
                t.kind = Tok::kInclude;
                return t;
            }
            ++s.pos;
            continue;
        }
        if (is_digit(c) || (c == '.' && s.pos + 1 < line.size() && is_digit(line[s.pos + 1]))) {
            bool real = false;
            std::string text = number_text(line, s.pos, real);
            check_length(text.size());
            if (real) {
                t.kind = Tok::kReal;
                t.real = std::strtod(text.c_str(), nullptr);
            } else {
                t.kind = Tok::kInteger;
                t.integer = std::strtoll(text.c_str(), nullptr, 10);
                // strtoll answers its largest value on overflow, so any number too long for it
                // ends up here as well: 3000000000 and a number of thirty digits both become
                // 2147483647.
                if (t.integer > 2147483647) t.integer = 2147483647;
            }
            t.text = text;
            return t;
        }
        // A word is a letter followed by letters and digits; an underscore ends it and is then
        // skipped. The order of the searches decides its kind: exact keyword, then variable in any
        // case, then plain name.
        if (is_letter(c)) {
            std::size_t p = s.pos;
            while (p < line.size() && (is_letter(line[p]) || is_digit(line[p]))) ++p;
            t.text = line.substr(s.pos, p - s.pos);
            s.pos = p;
            check_length(t.text.size());
            // The note belongs to the latest word alone; an older one must not turn up in a later
            // error report.
            s.note.clear();
            const auto& k = keywords();
            auto it = std::lower_bound(k.begin(), k.end(), t.text,
                                       [](const Keyword& a, const std::string& b) { return a.name < b; });
            if (it != k.end() && it->name == t.text) {
                t.kind = Tok::kKeyword;
                t.index = static_cast<std::int32_t>(it - k.begin());
                return t;
            }
            const std::int32_t v = variable_find(t.text);
            if (v >= 0) {
                t.kind = Tok::kVariable;
                t.index = v;
                return t;
            }
            // A near miss stays a plain name and nothing is printed here. For "matrix" the note
            // says that it looks like "Matrix", and UxDefError puts it in front of its message if
            // reading fails before the next word.
            for (const auto& kw : k)
                if (toolkit::equal_no_case(kw.name, t.text)) {
                    s.note = toolkit::format_text("NOTE: %s looks like %s, but uses different case.\n",
                                                  t.text.c_str(), std::string(kw.name).c_str());
                    break;
                }
            t.kind = Tok::kName;
            return t;
        }
        ++s.pos;
        switch (c) {
            case '{': case '}': case '(': case ')': case ',': case ':': case '=': case '+': case '-':
                t.kind = Tok::kPunct;
                t.punct = c;
                return t;
            case '[': case '<': case '*':
                // Must be set before the token is returned, since the very next character already
                // follows the rules of a bound.
                s.range = true;
                t.kind = Tok::kPunct;
                t.punct = c;
                return t;
            default:
                continue;  // a character without a rule is skipped
        }
    }
}

}  // namespace toolkit::definition

using namespace toolkit::definition;

void UxDefIncludeOpen(std::string_view name) { open_include(name); }

void UxDefError(std::optional<std::string_view> message) {
    auto& s = scanner();
    std::string text = s.note;
    if (message) text += std::string(*message) + "\n";
    text += toolkit::format_text("Error near line %d", s.line_number);
    if (!s.includes.empty()) {
        text += " in " + s.includes.back().name + "\n";
        // The test happens before the decrement, so k runs from the entry below the top down to 0
        // and the loop is skipped when just one file is open.
        for (std::size_t k = s.includes.size() - 1; k-- > 0;) {
            const IncludeFile& f = s.includes[k];
            text += toolkit::format_text("Included at line %d in ", f.line_count + 1) + f.name + "\n";
        }
    } else if (!s.main_file.empty()) {
        // The menu file has been read to its end (an error at the end of its text).
        text += " in " + s.main_file + "\n";
    } else {
        text += " in menu description (C source)\n";
    }
    report_and_stop(text);
}

namespace toolkit {

// Replaces all three outputs together; one left empty falls back to the standard stream handling
// of its say_ function.
void bind_definition_diagnostics(DefinitionDiagnostics d) { definition::diagnostics().bound = std::move(d); }
// The reference stays valid, but its text changes with the next report or with clear_last_report;
// copy it to keep it.
const std::string& definition_last_report() { return definition::diagnostics().last_report; }
// Takes effect at the next open_main, which copies the lines; a reading already under way keeps
// its own copy.
void set_definition_text(std::optional<std::vector<std::string>> lines) {
    definition::diagnostics().text_override = std::move(lines);
}

}  // namespace toolkit
