// toolkit/linemode/help.cpp
//
// The Help menu, the fixed help texts, the help file and item help.
#include "toolkit/linemode/help.hpp"

#include <cstdio>
#include <initializer_list>

#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/linemode/command_files.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/linemode/programming.hpp"

namespace linemode {

// The one help state of the program, made on the first call and shared by reference. The menu
// builder, the file search and the topic lookup all work on it, so a file found by one is seen by
// the others.
HelpState& help_state() {
    static HelpState s;
    return s;
}
// The file name, the read mark and the topics go back together; clearing only the name would leave
// topics of the old file behind a read mark that stops the new file from being read.
void reset_help() { help_state() = HelpState{}; }

namespace {

// Queues the texts in order without flushing, so a caller can mix them with headings and send the
// whole at once.
void lines(std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        // An empty string stands for a blank line. The first character is read without a null
        // test, so the list must hold real strings.
        if (*t == '\0') UxMsgQueueNewline(1);
        else UxMsgIndented(t);
    }
}

// Ends a help page: a blank line, an empty title line as the closing mark, then the flush that
// sends everything queued so far. Call it once, as the last output of a page.
void finish() {
    UxMsgQueueNewline(1);
    UxMsgTitleLine("");
    (void)UxMsgQueueFlush(toolkit::kChannelInformation, toolkit::firing_state().owner);
}

// The length is tested first, so a line shorter than the marker is simply no match and substr
// stays within the line. Text after the marker does not matter.
bool starts_no_case(std::string_view line, std::string_view prefix) {
    return line.size() >= prefix.size() && toolkit::equal_no_case(line.substr(0, prefix.size()), prefix);
}

// Loads the help file into topics on first need. Each "..KEY.." line opens a topic, and the lines
// after it belong to that topic until the next key.
void read_help_file() {
    auto& h = help_state();
    if (h.read || !h.file) return;
    // Marked before the open is tried: a file that cannot be opened is not tried again at each
    // lookup, and the topic list just stays empty until the state is reset.
    h.read = true;
    std::FILE* f = std::fopen(h.file->c_str(), "r");
    if (!f) return;
    std::string line;
    while (read_whole_line(f, line)) {
        // Longer lines are cut to 199 characters before the key test, so a key on an overlong line
        // is cut as well.
        if (line.size() > 199) line.resize(199);
        if (starts_no_case(line, "..KEY..")) {
            // The marker "..KEY.." is 7 characters, so the key is what follows it, with blanks
            // taken off both ends. "..KEY..  Line Mode " gives "Line Mode"; a bare marker gives an
            // empty key.
            std::string key = line.substr(7);
            while (!key.empty() && key.back() == ' ') key.pop_back();
            while (!key.empty() && key.front() == ' ') key.erase(0, 1);
            // A key that comes twice makes two topics, and a lookup shows both in file order.
            h.topics.push_back(HelpState::Topic{key, {}});
            continue;
        }
        // Text before the first key has no topic to go to and is dropped, which also keeps back()
        // from being called on an empty list. A "%" in the first column makes a comment line;
        // empty lines are kept as part of the topic.
        if (h.topics.empty() || (!line.empty() && line[0] == '%')) continue;
        h.topics.back().lines.push_back(line);
    }
    std::fclose(f);
}

}  // namespace
}  // namespace linemode

using linemode::finish;
using linemode::lines;

// Answers 2 when a file was already settled on (the new name is then ignored), 1 when one is found
// now, and 0 when no candidate opens.
std::int32_t UxHelpFileFind(std::string_view name) {
    auto& h = linemode::help_state();
    if (h.file) return 2;
    const std::string n(name);
    // The name as given comes first, then the two etc directories; the first that opens wins. The
    // open is only a test, since the contents are read later, at the first key lookup.
    for (const std::string& candidate : {n, "/brexo/etc/" + n, "/usr/users/brexo/etc/" + n}) {
        if (std::FILE* f = std::fopen(candidate.c_str(), "r")) {
            std::fclose(f);
            h.file = candidate;
            return 1;
        }
    }
    return 0;
}

// Shows the topics whose key equals one of the given keys, whole words without regard to case.
// Answers 1 when there is no file, no key or no matching topic, 0 after a match, and -1 when a
// matching topic holds "..NO MORE..". The flag tells line mode from the window.
std::int32_t UxHelpShowKey(bool line, const TextList& keys) {
    auto& h = linemode::help_state();
    linemode::read_help_file();
    if (!h.file || keys.empty()) return 1;
    bool shown_any = false, matched = false, no_more = false;
    for (const auto& topic : h.topics) {
        bool hit = false;
        // The outer loop runs over topics, so a topic named by two of the keys is still shown
        // once, and the order is that of the file, not of the keys.
        for (const auto& k : keys)
            if (toolkit::equal_no_case(k, topic.key)) hit = true;
        if (!hit) continue;
        matched = true;
        int visible = 0;  // 0 both, 1 line only, 2 window only
        for (const auto& l : topic.lines) {
            using linemode::starts_no_case;
            // The markers are tested before visibility. Otherwise a hidden section could not be
            // ended by "..ONLYOFF..", and a "..NO MORE.." inside it would be missed.
            if (starts_no_case(l, "..ONLYLINE..")) visible = 1;
            else if (starts_no_case(l, "..ONLYGRAPHICS..")) visible = 2;
            else if (starts_no_case(l, "..ONLYOFF..")) visible = 0;
            else if (starts_no_case(l, "..NO MORE..")) no_more = true;
            else {
                // In line mode (line true) a section with visible 1 gives true == true and is
                // shown, while visible 2 gives false == true and is skipped. In the window the two
                // results swap.
                const bool show = visible == 0 || (visible == 1) == line;
                if (!show) continue;
                if (starts_no_case(l, "..HEADER..")) {
                    // The offset is the length of the marker: 10 for "..HEADER..", and 13 for
                    // "..SUBHEADER.." below. A changed marker needs its offset changed too.
                    std::string rest = l.substr(10);
                    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
                    UxMsgTitleLine(rest);
                } else if (starts_no_case(l, "..SUBHEADER..")) {
                    std::string rest = l.substr(13);
                    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
                    UxMsgSubHeading(rest);
                } else {
                    UxMsgIndented(l);
                }
                shown_any = true;
            }
        }
    }
    // A matched topic may have all its lines hidden for this interface. Nothing is flushed then,
    // yet the answer still counts as a match.
    if (shown_any) (void)UxMsgQueueFlush(toolkit::kChannelInformation, toolkit::firing_state().owner);
    if (!matched) return 1;
    return no_more ? -1 : 0;
}

// Answers 1 for no item, -1 when the help hook answers -1, and 0 for any other answer of the hook;
// a caller cannot tell from 0 whether help was found.
std::int32_t UxHelpItem(Item* item) {
    if (!item) return 1;
    // The help-file topics come through the firing routine's help hook.
    const std::int32_t answer = UxCbkHelp(1, item);
    return answer == -1 ? -1 : 0;
}

// Queues the selection help with its closing lines but does not flush, so the caller decides when
// and where it goes. Without wildcards only the abbreviation and help parts are given.
void UxHelpSelectionText(bool wildcards) {
    UxMsgTitleLine("Line mode selection");
    if (wildcards) {
        lines({"Wildcards can be used to select one or more values. Abbreviation",
               "can be used to select a single value, but it cannot be mixed with",
               "wildcards. Comparison between alternatives is case independent."});
        UxMsgSubHeading("Wildcards:");
        // The example works out as follows: in xabycc1 the * takes "ab" and && takes "cc"; in
        // xy111 the * takes nothing and && takes "11". In xaby11 the && uses up both digits and no
        // 1 is left for the end.
        lines({"   *   Substitutes for any number of characters.", "   &   Substitutes for any one character.",
               "For example, x*y&&1 matches xabycc1 and xy111 but not xaby11 ."});
    }
    UxMsgSubHeading("Abbreviation:");
    lines({"Alternatives can be abbreviated up to each hyphen (-). For example,",
           "COMMAND-INPUT-FILE can be abbreviated: C-I-F or COM or C-IN .",
           "An abbreviation must be unique. An exact match is always preferred."});
    UxMsgSubHeading("Help:");
    lines({"Typing: text?   will list all alternatives matching: text .",
           "Typing: text??  may give specific info on all items matching: text ."});
    UxMsgQueueNewline(1);
    UxMsgTitleLine("");
}

// Flushes directly instead of through finish(), because the selection text already ends with the
// blank line and the empty title; finish() would add them a second time.
void HelpLineSelCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxHelpSelectionText(true);
    (void)UxMsgQueueFlush(toolkit::kChannelInformation, toolkit::firing_state().owner);
    status = 0;
}

void HelpAboutCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("About Help");
    UxMsgSubHeading("The Help Menu:");
    // The names after "Select:" repeat the labels given in UxHelpMenuBuild, so a renamed entry
    // must be changed here too.
    lines({"Select: About Help              to produce this message.",
           "Select: Command Input File      to get information about using",
           "                                command input files.",
           "Select: Line Mode               to get information about how to use",
           "                                line mode.",
           "Select: Programming Mode        to get information about how to use",
           "                                programming mode."});
    // The F1 advice is given only under the window interface; the "?" advice that follows is given
    // in both.
    if (toolkit::interface_is_window()) {
        UxMsgSubHeading("Context sensitive help using the mouse:");
        lines({"Help may be accessed on the currently selected item by pressing", "the Help key: (F1)"});
    }
    UxMsgSubHeading("Context sensitive help in line mode:");
    lines({"Type: ?    to get basic information about the type of input expected.",
           "Type: ??   to get more specific information."});
    finish();
    status = 0;
}

// The answer of the item help is dropped and the status is 0 in every case, even when there is no
// menu bar.
void HelpOverAllCbk(std::optional<std::string_view>, std::int32_t& status) {
    (void)UxHelpItem(toolkit::startup_state().menu_bar);
    status = 0;
}

void HelpCIFCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("Command Input Files");
    // Each string is one output line. A comma lost between two of them still compiles, as adjacent
    // literals are joined, and two lines would come out as one.
    lines({"A command input file may contain any command, which is acceptable in ",
           "line mode, and may also contain comments and programming expressions.", "",
           "More than one command input file may be open at the same time.",
           "A command input file may open and read another command input file.", "",
           "Reading stops at the end of a file (unless it was opened during the",
           "present reading process) or it stops after the requested number of", "lines has been read.", "",
           "Command input files are manipulated using the prefix: @", "",
           "Type: @filename      to open the named file and read it.",
           "Type: @filename <n>  to open the named file and read <n> lines.",
           "Type: @   or: @ <n>  to continue reading the open input file(s).",
           "                     Note however that the character: @  alone on a ",
           "                     line in a file will halt reading of the file.",
           "Type: @..            to close the last opened input file.",
           "Type: @?             to show name(s) of open command input file(s).", "",
           "When a command input file is read, the lines read are echoed on the",
           "screen and logged on the journal file. Programming expressions are",
           "logged as comments and the resulting values are logged as part of", "the command.", "",
           "In a command input file, ? lists what may be typed and leaves the",
           "command open: the next line answers it. .. drops the command: the",
           "next line begins a new one.", "",
           "The command file given at start, and input that is not a terminal,",
           "end the run at the first mistake in the words (a word not in its",
           "list, a value its field refuses, an answer left without input). At a",
           "terminal the mistake is said and the question asked again."});
    finish();
    status = 0;
}

void HelpLineCommCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("Line mode - Manipulation of commands");
    lines({"Type: #      to suspend the current command and start a new command.",
           "             The # need not be followed by a blank space. The current",
           "             command resumes when the inserted command is done.",
           "Type: -?     to show the previous input of the current command.", "",
           "Type: LOOP   to initiate a loop. The prompt will return to this point",
           "             when the following command or loop is completed.",
           "             Loop cannot be abbreviated.",
           "Type: END    to terminate the last loop. Must be given at the point",
           "             where the loop was initiated. End cannot be abbreviated.", "",
           "Type: ..     to abort the current command.",
           "Type: <<<    to abort the current input back to the previous loop or",
           "             or to the point of the last paranthesis: ) .",
           "Type: CtrlC  during input to drop the line being typed; the question",
           "             is asked again.",
           "Type: CtrlC  during processing of a command to abort processing of", "             the command.",
           "             A CtrlC that comes when no command is running is ignored."});
    finish();
    status = 0;
}

void HelpLineDefCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("Line mode - Default values");
    // These texts restate the rules for ":", ";", the empty line and ' ' that head
    // command_handling.hpp. A change of those rules has to be made here as well.
    lines({"Defaults are always presented after the prompt like this: /Default/", "",
           "Type: :         to accept one default. Where there is none, a field",
           "                is left empty and any other answer refuses the",
           "                command.",
           "Type: <Return>  (an empty line) to accept one default, if it exists;",
           "                where there is none the question is asked again.",
           "Type: ;         to accept the defaults of all the answers left, each",
           "                answer without one as with : , to the end of the",
           "                command.",
           "Type: ' '       to leave an answer empty.", "",
           "A command that needs an answer left empty is refused, naming it:",
           "No input to: <the answer>.", "",
           "A numerical default can be accessed in programming mode as a variable", "named: default"});
    finish();
    status = 0;
}

void HelpLineOtherCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("Line mode - Special facilities");
    // The doubled backslash in the last entry is a C++ escape; the reader sees a single one.
    lines({"Type: !   as the first character of the input line to initiate an",
           "          operating system command. The remaining part of the line",
           "          is sent to the operating system.",
           "Type: %   to initiate a comment, spanning the rest of the line",
           "Type: $   to change to or from programming mode. Must be preceeded",
           "          by a blank space, tabulation or newline if changing to", "          programming mode.",
           "Type: \\   as the last character in the command line to suspend",
           "          execution of the line. This will connect two input lines."});
    finish();
    status = 0;
}

// Only the first line and the headings are fixed text. The names are listed by UxTtySymList for
// each kind, so a new builtin needs no change here.
void HelpProgBuiltinCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("Programming mode - Builtin facilities");
    lines({"show <name>    or: ? <name>   gives a description of <name>."});
    UxMsgSubHeading("Constants:");
    UxTtySymList(kSymConstant);
    UxMsgSubHeading("Functions:");
    UxTtySymList(kSymFunction);
    UxMsgSubHeading("Procedures:");
    UxTtySymList(kSymProcedure);
    finish();
    status = 0;
}

void HelpProgExprCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("Programming mode - Expressions");
    lines({"", "The following operators are available inside numerical expressions:",
           "   +   -   /   *   ** (exponentiation)", "( ) may be used to control the order of evaluation of expressions.",
           "", "In addition, variables may be defined or changed using the syntax:", "   name = expression", "",
           "To show the value of a variable or of a calculated expression without",
           "using it as a part of a command, prefix the variable or expression",
           "with a question mark  (?)  or the keyword:  show"});
    UxMsgSubHeading("Examples:");
    // The lines of the example hang together: log is to base ten, so x is 1 and (2+x)/exp(x+1) is
    // 3/exp(2) = 0.4060058497. Changing the first line makes the printed result wrong.
    lines({"$ x = log(10)", "$ show min( ((x+2)/(sin(0.55)-sin(0.40))-sin(x)), 1 )", "$ ? x", "",
           "<command> $(2+x)/exp(x+1)$ <command> $ 2.111**3", "translates to:",
           "<command> 0.4060058497 <command> 9.407293631"});
    finish();
    status = 0;
}

void HelpProgOverCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("Programming mode");
    lines({"Programming mode allows you to use calculation expressions whenever a",
           "numerical value is required. It is also possible to define variables",
           "for use in calculation expressions at a later stage.", "",
           "Programming mode is activated by typing a dollar ($). The dollar must",
           "be prefixed by a blank space or tabulation character or be the first",
           "typed character. Leave programming mode again by typing another dollar",
           "or by finishing the input line.", "",
           "Usage of numerical expressions is described under the  Expressions",
           "option of the  Help  Programming Mode  menu.", "",
           "A number of constants, functions and procedures have been defined for",
           "your convenience. You may get an overview of these using the  Built In",
           "option in the  Help  Programming Mode  menu.", "",
           "The  Variables option in the  Help  Programming Mode  menu lists all",
           "defined variables and explains the rules for using variables."});
    finish();
    status = 0;
}

void HelpProgVarCbk(std::optional<std::string_view>, std::int32_t& status) {
    UxMsgTitleLine("Programming mode - Variables");
    UxTtySymList(kSymVariable);
    finish();
    status = 0;
}

// Adds the standard entries to the "Help" menu of the bar, making that menu if there is none.
// Entries already present are not looked for, so a second call on the same bar would add them
// again.
void UxHelpMenuBuild(Item* menu_bar) {
    if (!menu_bar) return;
    Item* help = nullptr;
    // Only the first label of each child is compared, with exact case, and a child without labels
    // is passed over, since front() needs an element.
    for (Item* c = menu_bar->first_child; c; c = c->next)
        if (!c->label.empty() && c->label.front() == "Help") {
            // A "Help" of another type cannot hold the entries; the application's item is left as
            // it is and nothing is added.
            if (c->type != kPullDown) return;
            help = c;
            break;
        }
    if (!help) {
        help = UxItemCreate(kPullDown, menu_bar);
        help->label = {"Help"};
        help->act_txt = "Hlp";
    }
    // Makes one button. The routine is installed under its name and the button holds only that
    // name, so both must come from the same argument for the button to reach its routine.
    auto entry = [](Item* parent, const char* label, const char* act, CbkToolkitRoutine routine, const char* name) {
        (void)UxCbkInstall(routine, name);
        Item* b = UxItemCreate(kMenuButton, parent);
        b->label = {label};
        b->act_txt = act;
        b->cbk_acc = name;
        b->nolog = true;
    };
    entry(help, "About Help", "+Abo", HelpAboutCbk, "HelpAboutCbk");
    // "Overall" appears only if it has something to show: a help file together with a help key on
    // the bar, or a help routine of the bar's own. UxHelpFileFind must therefore run before the
    // menu is built.
    if ((linemode::help_state().file && !menu_bar->help_key.empty()) || menu_bar->cbk_hlp)
        entry(help, "Overall", "+Ove", HelpOverAllCbk, "HelpOverAllCbk");
    entry(help, "Command Input File", "+CIF", HelpCIFCbk, "HelpCIFCbk");
    Item* line = UxItemCreate(kPullDown, help);
    line->label = {"Line Mode"};
    line->act_txt = "+Lin";
    line->nolog = true;
    entry(line, "Commands", "+Com", HelpLineCommCbk, "HelpLineCommCbk");
    entry(line, "Defaults", "+Def", HelpLineDefCbk, "HelpLineDefCbk");
    entry(line, "Selecting", "+Sel", HelpLineSelCbk, "HelpLineSelCbk");
    entry(line, "Other facilities", "+Oth", HelpLineOtherCbk, "HelpLineOtherCbk");
    // The program named STATUS gets no "Programming Mode" submenu. The program name must be set by
    // the time the menu is built.
    if (toolkit::startup_state().program_name != "STATUS") {
        Item* prog = UxItemCreate(kPullDown, help);
        prog->label = {"Programming Mode"};
        prog->act_txt = "+Pro";
        prog->nolog = true;
        // "+Ove" also serves "Overall" above; the two do not clash within one menu because this
        // one hangs under the submenu.
        entry(prog, "Overview", "+Ove", HelpProgOverCbk, "HelpProgOverCbk");
        entry(prog, "Expressions", "+Exp", HelpProgExprCbk, "HelpProgExprCbk");
        entry(prog, "Built In", "+Blt", HelpProgBuiltinCbk, "HelpProgBuiltinCbk");
        entry(prog, "Variables", "+Var", HelpProgVarCbk, "HelpProgVarCbk");
    }
    // Set outside the creating branch, so that a Help menu brought by the application is marked as
    // well as one made here.
    help->nolog = true;
}
