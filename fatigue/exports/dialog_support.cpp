// fatigue/exports/dialog_support.cpp
#include "fatigue/exports/dialog_support.hpp"

#include <cctype>
#include <cstdint>
#include <vector>

#include "fatigue/commands/long_term_definitions.hpp"
#include "fatigue/reports/report_support.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/key_index.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_exports {

// Links the export dialogs to the toolkit, the run table and the message module. The helpers keep
// no state of their own; a failed check issues its messages first and then answers 0 or false.
// Chosen components pass from the dialog list through component_case to the component table, so
// the case of an entry does not matter and only the canonical spelling is handed on.
std::string upper_text(std::string_view text) {
    std::string s(text);
    // toupper is undefined for negative arguments, and a plain char may be negative for a letter
    // outside ASCII; hence the cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string component_case(std::string_view text) {
    std::string s = fatigue_reports::trim(text);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(s[i]))
                                        : std::tolower(static_cast<unsigned char>(s[i])));
    return s;
}

void set_app_names(std::string_view what, std::initializer_list<std::string> names) {
    std::vector<std::string> list(names);
    std::int32_t nout = 0, st = 0;
    XSAPST(what, list, static_cast<std::int32_t>(list.size()), nout, st);
}

void refill_after_update(std::initializer_list<std::string_view> lists) {
    for (const std::string_view list : lists) {
        std::int32_t st = 0;
        XSPINT(list, 1, st);
    }
}

std::int32_t existing_run_record(const std::string& name) {
    const fatigue_reports::Field run_nam = fatigue_reports::field("RUN.NAM");
    std::int32_t pos = 0, record = 0;
    RQFNDC(run_nam.table, run_nam.id, fatigue_reports::right_adjusted(name, 8), pos, record);
    if (record > 0) return record;
    MSGPUT(" ");
    MSGUSE(0);
    MSGPUT("The Run name " + name + " you have given does not exist.");
    MSGADD(1, "Please try again. If in doubt use");
    MSGADD(1, "command: PRINT RUN or PRINT RUN-");
    MSGADD(0, "OVERVIEW to see all existing runs.");
    MSGPUT(" ");
    MSGUSE(1);
    return 0;
}

namespace {

void say_pieces(const std::vector<MessagePiece>& pieces, std::string_view entry) {
    bool first = true;
    for (const MessagePiece& p : pieces) {
        // The entered text replaces the piece's own text, so one fixed list of pieces serves any
        // refused entry.
        const std::string_view text = p.entry ? entry : p.text;
        if (first) MSGPUT(text);
        else MSGADD(p.blanks, text);
        first = false;
    }
    MSGUSE(2);
}

}  // namespace

bool read_chosen_components(std::string_view key, const ComponentCheckTexts& texts, std::vector<std::string>& names) {
    std::vector<std::string> entries(10, std::string(3, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC(key, entries, 10, n, st);
    // Status -5 is accepted like 0, and the n entries delivered are then checked.
    if ((st != 0 && st != -5) || n < 1) {
        say_pieces(texts.none, {});
        return false;
    }
    bool bad = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string& entry = entries[static_cast<std::size_t>(i)];
        const std::string c = component_case(entry);
        std::string canonical;
        // An alternative form, where allowed, is also turned into the canonical name, so callers
        // see one spelling per component.
        for (const fatigue_commands::ComponentName& cn : fatigue_commands::kComponentTable)
            if (c == cn.canonical || (texts.alternatives && c == cn.alternative)) canonical = std::string(cn.canonical);
        if (canonical.empty()) {
            say_pieces(texts.illegal, fatigue_reports::trim(entry));
            bad = true;
            continue;
        }
        // Legal names are appended even when another entry is refused, so after false the list may
        // be partly filled. Duplicates are kept.
        names.push_back(canonical);
    }
    return !bad;
}

}  // namespace fatigue_exports
