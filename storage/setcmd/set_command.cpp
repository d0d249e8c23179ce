// storage/setcmd/set_command.cpp
//
// HXCSET and its dispatch, the validation of the "Set" and "Graph" pull-downs, and
// the title, company-name and print sub-handlers.
#include "storage/setcmd/set_command.hpp"
#include "storage/kernel/directories.hpp"

#include <array>
#include <span>
#include <string>

#include "services/messages/message_module.hpp"
#include "services/print/print_destinations.hpp"
#include "services/utility/seven_bit_text.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/setcmd/set_handlers.hpp"
#include "storage/settings/dialog_fields.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"

using namespace storage::setcmd;

// Carries out the commands of the "Set" pull-down. An action text such as "Set+Pri+Acc" enters at
// HXCSET, which chooses a handler by the characters from position 5 on and passes the whole text
// along. In the title, company and print handlers "Upd" fills the dialog from the stored settings
// and "Acc" takes the dialog's values back; status 1 refuses. The print accept also remembers its
// choices in the one state object returned here, which lasts for the program run, so that a later
// accept can tell whether the print file may stay as it is.
SetCommandState& set_command_state() {
    static SetCommandState state;
    return state;
}

namespace storage {
void reset_set_command() { set_command_state() = SetCommandState{}; }
// 0 matches neither file destination (2 or 3), so the remembered code no longer speaks for keeping
// the file until accept_print sets it again.
void forget_print_file() { set_command_state().print_file_code = 0; }
}  // namespace storage

namespace storage::setcmd {

// Reports and leaves the status alone; a caller that wants a refusal sets it itself, as HXCSET
// does.
void report_illegal(std::string_view routine, std::string_view action) {
    MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(5);
}

// Returns an owned copy, so it can be applied to a temporary such as the result of text_setting.
std::string field_text(std::string_view text) { return std::string(services::trim_trailing(text)); }

}  // namespace storage::setcmd

namespace {

// Pairs a dialog item with the integer setting that holds its availability.
struct Validation {
    std::string_view ident;
    std::string_view setting;
};

constexpr std::array<Validation, 7> kSetItems = {{{"CmpNam", "VLD SET CMPNAM"},
                                                  {"Disp", "VLD SET DISPLAY"},
                                                  {"Draw", "VLD SET DRAWING"},
                                                  {"Graph", "VLD SET GRAPH"},
                                                  {"Plot", "VLD SET PLOT"},
                                                  {"Print", "VLD SET PRINT"},
                                                  {"Title", "VLD SET TITLE"}}};
constexpr std::array<Validation, 6> kGraphItems = {{{"Hist", "VLD SET GRA HIS"},
                                                    {"Line", "VLD SET GRA LIN"},
                                                    {"Pie", "VLD SET GRA PIE"},
                                                    {"XAxis", "VLD SET GRA X"},
                                                    {"YAxis", "VLD SET GRA Y"},
                                                    {"ZAxis", "VLD SET GRA Z"}}};

// Hands each present item its validation setting (-1 available, 0 not).
template <std::size_t N>
void validate(const std::array<Validation, N>& items, std::int32_t& status) {
    for (const Validation& v : items) {
        // The pull-down may lack an item; that is no error and the item is passed over.
        if (XSTSTF("IDENT", v.ident) == 0) continue;
        std::int32_t value = 0, st = 0;
        HXGEIC(v.setting, value);
        XSPAPV(v.ident, value, st);
        // The first item that cannot be set ends the loop; those before it keep their new state.
        if (st != 0) {
            status = 1;
            return;
        }
    }
}

// Characters from..to (1-based, inclusive) of the action text, blank-padded.
std::string part(std::string_view text, std::size_t from, std::size_t to) {
    // For "Set+Gra+His+Acc", 5..7 gives "Gra" and 5..11 gives "Gra+His". A text that ends early
    // leaves blanks, so the result has its full length and simply matches no handler.
    std::string p(to - from + 1, ' ');
    for (std::size_t i = from; i <= to && i <= text.size(); ++i) p[i - from] = text[i - 1];
    return p;
}

// The position in this list, from 1, is the destination number used in accept_print and stored
// under PRINT DESTIN; reordering would change the meaning of stored settings.
constexpr std::array<std::string_view, 3> kDestinations = {"Screen", "File", "Csv File"};
// Positions 1 to 3 are the cases of line_width, so both must change together.
constexpr std::array<std::string_view, 3> kOrientations = {"Landscape", "Portrait", "WideAndLong"};

std::int32_t line_width(std::int32_t orientation) {
    switch (orientation) {
        case 1: return 131;
        case 2: return 79;
        case 3: return 1310;
        default: return 0;  // unknown: the width stays as it is
    }
}

// Works on its own copy because UPCASE changes the text in place; the caller's text keeps its
// case.
std::string upper(std::string text) {
    UPCASE(text);
    return text;
}

// Reads a text setting at 256 characters.
std::string text_setting(std::string_view key) {
    std::string v(256, ' ');
    HXGETC(key, v);
    return v;
}

// The print file that the dialog names can be created (a screen destination needs
// none); otherwise the message names the file and why, before anything is changed.
bool print_file_possible() {
    std::string dest(20, ' ');
    std::int32_t st = 0;
    XSGALT("Dest", dest, st);
    const std::string d = field_text(dest);
    // When the destination cannot be read or is not a file, there is no file to test and the
    // accept goes on.
    if (st != 0 || (d != "File" && d != "Csv File")) return true;
    // Takes the text typed in the dialog, or the stored setting when the item cannot be read, so
    // the name tested is the one the accept would lead to.
    auto given = [](std::string_view ident, std::string_view key) {
        std::string v(256, ' ');
        std::int32_t read = 0;
        XSGTXT(ident, v, read);
        return read == 0 ? v : text_setting(key);
    };
    const std::string file =
        services::print_file_name(given("Prfx", "FIL PRT PRFX"), given("Name", "FIL PRT NAME"), d == "Csv File");
    const std::string problem = services::print_file_problem(file);
    if (problem.empty()) return true;
    MSGPUT("The print file " + file + " cannot be created:");
    MSGPUT(problem + ".");
    MSGUSE(2);
    return false;
}

// The accept of the Print dialog; false refuses.
bool accept_print() {
    // Has to come first: the calls below take over dialog values one after another, and a refusal
    // later on does not take them back.
    if (!print_file_possible()) return false;
    auto& mem = set_command_state();
    std::int32_t previous = 0, st = 0, position = 0, value = 0;
    // Read before HXFRAL handles the same key, since the old destination is compared with the new
    // one below.
    HXGEIC("PRINT DESTIN", previous);
    HXFRAL("Dest", "PRINT DESTIN", 0, 3, kDestinations, position, st);
    // The same pattern holds for the four choices: a positive st refuses, 0 takes the value into
    // mem, and a negative one leaves the value remembered from before.
    if (st > 0) return false;
    if (st == 0) mem.destination = position;
    HXFRAL("Page", "PRINT ORIENT", 0, 3, kOrientations, position, st);
    if (st > 0) return false;
    if (st == 0) mem.orientation = position;
    HXFRIC("Nline", "PRINT SCR-HE", value, st);
    if (st > 0) return false;
    if (st == 0) mem.screen_height = value;
    HXFRIC("Pline", "PRINT PAG-HE", value, st);
    if (st > 0) return false;
    if (st == 0) mem.page_height = value;
    // Taken from mem and not from position, so that a choice missing from the dialog still has its
    // remembered value.
    const std::int32_t d = mem.destination, width = line_width(mem.orientation);

    std::string name;
    std::int32_t kind = 0, index = 0, ignored = 0;
    if (d == 1) {
        name = "SCREEN";
        kind = 1;
    } else if (d == 2) {
        name = "FILE";
        kind = 0;
        // The stored destination was already File, so the file counts as belonging to it even if
        // mem has no record of that; the Csv File branch does the same with 3.
        if (previous == 2) mem.print_file_code = 2;
    } else if (d == 3) {
        name = "CSVFILE";
        kind = 2;
        if (previous == 3) mem.print_file_code = 3;
        std::int32_t unit = 0;
        HXGEIC("FIL PRT UNIT", unit);
        PRDDST("CSVFILE", unit, 2, index, ignored);
    }
    // The screen gets its height and width here whichever destination was chosen; PRDDST supplies
    // the index that PTTXTL needs.
    PRDDST("SCREEN", 0, 1, index, ignored);
    PTTXTL(index, mem.screen_height, width, ignored);

    // The old texts must be fetched before HXFRTC, or there would be nothing left to compare the
    // new ones with.
    const std::string old_prefix = text_setting("FIL PRT PRFX");
    std::string new_prefix(256, ' ');
    HXFRTC("Prfx", "FIL PRT PRFX", new_prefix, st);
    if (st > 0) return false;
    if (st < 0) new_prefix = old_prefix;  // no such field: the stored prefix stands
    const std::string old_name = text_setting("FIL PRT NAME");
    std::string new_name(256, ' ');
    HXFRTC("Name", "FIL PRT NAME", new_name, st);
    if (st > 0) return false;
    if (st < 0) new_name = old_name;
    std::int32_t s = 0;
    // s is the destination index that an earlier accept left under FIL PRT STAT, or 0 when there
    // is none.
    HXGEIC("FIL PRT STAT", s);

    if (d == 1) {
        PRSDST("SCREEN", index, st);
        if (st != 0) return false;
        // FIL PRT STAT and print_file_code stay untouched for the screen, so going back to the
        // same file later can continue it.
        HXCHIC("PRINT DESTIN", 1);
    } else if (d == 2 || d == 3 || s != 0) {
        // Upper and lower case count as equal, so retyping a name in another case does not start a
        // new file.
        const bool same = upper(old_prefix) == upper(new_prefix) && upper(old_name) == upper(new_name);
        const std::string prefix = field_text(text_setting("FIL PRT PRFX"));
        const std::string file = field_text(text_setting("FIL PRT NAME"));
        // Going from File to Screen and back with unchanged names finds code 2 and a nonzero s:
        // PTCSVN is skipped and the file is merely selected again.
        if (same && mem.print_file_code == d) {
            if (s == 0) {
                PTCSVN(name, prefix, file, st);
                if (st != 0) return false;
            }
        } else {
            // Another file or destination: PTPAGE is called for the old index before PTCSVN gets
            // the new name, and a failure there refuses before the new file is begun.
            if (s > 0) {
                PTPAGE(0, s, st);
                if (st != 0) return false;
                s = 0;
            }
            PTCSVN(name, prefix, file, st);
            if (st != 0) return false;
        }
        PRSDST(name, index, st);
        if (st != 0) return false;
        // Kept for the next accept, which reads it back as its s.
        s = index;
        HXCHIC("FIL PRT STAT", s);
        HXCHIC("PRINT DESTIN", d);
        // Lets the test at the end record d as the code of the print file, now that the steps that
        // can refuse are past.
        previous = d;
    }
    // The name is empty when d is none of 1 to 3; then no destination is set up.
    if (!name.empty()) {
        PRDDST(name, 0, kind, index, ignored);
        // The page length depends on the destination: 100000 lines for Csv File, the page height
        // for File, the screen height for Screen.
        const std::int32_t lines = d == 3 ? 100000 : (d == 2 ? mem.page_height : mem.screen_height);
        PTTXTL(index, lines, width, ignored);
    }
    if (d != 1 && d == previous) mem.print_file_code = d;
    return true;
}

}  // namespace

void HXBIND() { AIRGCB(1, UxRoutineOf(&HXCSET), "HXCSET"); }

void HXCSET(std::string_view action, std::int32_t& status) {
    status = 0;
    // The settings live in the model database: without one the command is refused
    // with a message and nothing is journalled.
    if (!storage::directory_is_current()) {
        MSGPUT("No model database is open: the SET command needs one.");
        MSGUSE(2);
        status = 1;
        return;
    }
    const std::string_view whole = services::trim_trailing(action);
    // The two pull-down updates are compared as whole texts first: their characters from position
    // 5 ("Upd", "Gra+Upd") match no handler below and would be reported as illegal.
    if (whole == "Set+Upd") return validate(kSetItems, status);
    if (whole == "Set+Gra+Upd") return validate(kGraphItems, status);
    // Three characters are enough except for the graph dialogs, which share "Gra" and need seven
    // to be told apart.
    const std::string p3 = part(action, 5, 7), p7 = part(action, 5, 11);
    if (p3 == "Dis") return HXCSDI(action, status);
    if (p3 == "Dra") return HXCSDR(action, status);
    if (p7 == "Gra+His") return HXCSGH(action, status);
    if (p7 == "Gra+LOp") return HXCSGL(action, status);
    if (p7 == "Gra+Pie") return HXCSGP(action, status);
    if (p7 == "Gra+Xax") return HXCSGX(action, status);
    if (p7 == "Gra+Yax") return HXCSGY(action, status);
    if (p7 == "Gra+Zax") return HXCSGZ(action, status);
    if (p3 == "Plo") return HXCSPL(action, status);
    if (p3 == "Pri") return HXCSPR(action, status);
    if (p3 == "Cmp" || p3 == "Tit") return HXCSTX(action, status);
    report_illegal("HXCSET", action);
    status = 1;
}

namespace {

// Whether the model keeps the texts of the dialog items as given (said when not):
// a title line or the company name that the 7-bit packing of the database would
// change is refused before anything is stored.
bool texts_kept(std::span<const std::string_view> idents, std::span<const std::string_view> names) {
    // The two lists run in parallel, so names needs an entry for each ident. An item that cannot
    // be read is passed over.
    for (std::size_t i = 0; i < idents.size(); ++i) {
        std::string text(80, ' ');
        std::int32_t st = 0;
        XSGTXT(idents[i], text, st);
        if (st == 0 && !services::text_is_kept(names[i], text)) return false;
    }
    return true;
}

}  // namespace

void HXCSTX(std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string_view a = services::trim_trailing(action);
    constexpr std::array<std::string_view, 4> lines = {"Line1", "Line2", "Line3", "Line4"};
    constexpr std::array<std::string_view, 4> keys = {"TITLE USER 1", "TITLE USER 2", "TITLE USER 3",
                                                      "TITLE USER 4"};
    constexpr std::array<std::string_view, 4> line_names = {"Title line 1", "Title line 2", "Title line 3",
                                                            "Title line 4"};
    constexpr std::array<std::string_view, 1> company_item = {"Name"}, company_name = {"The company name"};
    std::int32_t st = 0;
    if (a == "Set+Tit+Upd") {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            HXTOTC(lines[i], keys[i], st);
            // Only a positive st refuses; a negative one, as for a line the dialog does not have,
            // lets the loop go on.
            if (st > 0) return void(status = 1);
        }
    } else if (a == "Set+Cmp+Upd") {
        HXTOTC("Name", "COMPANY NAME", st);
        if (st > 0) status = 1;
    } else if (a == "Set+Tit+Acc") {
        if (!texts_kept(lines, line_names)) return void(status = 1);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string text(80, ' ');
            HXFRTC(lines[i], keys[i], text, st);
            if (st > 0) return void(status = 1);
        }
    } else if (a == "Set+Cmp+Acc") {
        if (!texts_kept(company_item, company_name)) return void(status = 1);
        std::string text(80, ' ');
        HXFRTC("Name", "COMPANY NAME", text, st);
        if (st > 0) status = 1;
    } else {
        report_illegal("HXCSTX", action);
    }
}

// The update fills the six dialog items in turn and stops at the first positive st, with the
// earlier items already filled; the accept is left entirely to accept_print.
void HXCSPR(std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string_view a = services::trim_trailing(action);
    std::int32_t st = 0;
    if (a == "Set+Pri+Upd") {
        HXPALT("Dest", "PRINT DESTIN", 0, 3, kDestinations, st);
        if (st > 0) return void(status = 1);
        HXPALT("Page", "PRINT ORIENT", 0, 3, kOrientations, st);
        if (st > 0) return void(status = 1);
        HXTOIC("Pline", "PRINT PAG-HE", st);
        if (st > 0) return void(status = 1);
        HXTOIC("Nline", "PRINT SCR-HE", st);
        if (st > 0) return void(status = 1);
        HXTOTC("Prfx", "FIL PRT PRFX", st);
        if (st > 0) return void(status = 1);
        HXTOTC("Name", "FIL PRT NAME", st);
        if (st > 0) status = 1;
    } else if (a == "Set+Pri+Acc") {
        if (!accept_print()) status = 1;
    } else {
        report_illegal("HXCSPR", action);
    }
}
