// response/commands/delete_command.cpp
//
// PCDELF: the object kinds, the list fill, the top-down numbering check of the
// spectra and the deletions.
#include "response/commands/delete_command.hpp"

#include <array>
#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "response/commands/command_lists.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/named_deletion.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using response::ListPlace;
using services::trim_trailing;
namespace dialog = response::dialog;

// Finds the row of a fixed table whose code occurs in the action text, then either fills the
// dialog with that kind's objects or deletes the ones selected there. PCDELF is the entry: it
// picks the dialog field and, for kinds kept in the root, switches directory before fill or accept
// runs, since neither looks at the row's place itself. The accept holds each selected object as a
// name and a number side by side: names go to the deletion, numbers to the numbering check. One
// flag outlives a call, set by a completed accept and used up by a later fill that finds nothing.
constexpr std::int32_t kCapacity = 99999;

// One kind of object. numbering: the kind code of RGENAM for numbered objects (0:
// named only); counter: the setting that holds the highest number in use, for the
// kinds deleted from the top of their numbering only.
struct ObjectKind {
    // The listing and the deletion each take their own type text: for "SPP", "Wor" and "LTF" the
    // listing gets a blank while the deletion needs the real one.
    std::string_view code, kind_name, field, listed_type, delete_type;
    ListPlace place;
    std::int32_t numbering;
    std::string_view counter;
};
// Row order matters, because codes are searched as substrings: "LTR+RVa" also contains "RVa", so
// the long-term row must stay ahead of the plain response variable. "STR" has a numbering but no
// counter, so its objects can be deleted from anywhere in their sequence.
constexpr std::array<ObjectKind, 10> kKinds = {{
    {"LTR+RVa", "L-T-R Response Variable", "LTC.NAM", "RESPONSE", "RESPONSE", ListPlace::kDataSet, 0, {}},
    {"LTR+Sla", "L-T-R Slamming", "LTC.NAM", "SLAMMING", "SLAMMING", ListPlace::kDataSet, 0, {}},
    {"RCS", "Response Co Spectrum", "FUN.NAM", "RES-SPC-CROSS", "RES-SPC-CROSS", ListPlace::kDataSet, 4,
     "MAX_CO_SPEC"},
    {"RSp", "Response Spectrum", "FUN.NAM", "RES-SPC-AUTO", "RES-SPC-AUTO", ListPlace::kDataSet, 5, "MAX_RE_SPEC"},
    {"RVa", "Response Variable", "TRC.NAM", "RES-VAR", "RES-VAR", ListPlace::kDataSet, 0, {}},
    {"STR", "Short Term Response", "FUN.NAM", "SHO-TRM-RESP", "SHO-TRM-RESP", ListPlace::kDataSet, 6, {}},
    {"SPP", "Specific Point", "SPP.NAM", " ", "SPEC-POINT", ListPlace::kRoot, 0, {}},
    {"WSP", "Wave Spectrum", "FUN.NAM", "WAV-SPC", "WAV-SPC", ListPlace::kRoot, 0, {}},
    {"Wor", "Workability Analysis", "WAC.NAM", " ", "WORK-ANALY", ListPlace::kDataSet, 0, {}},
    {"LTF", "Long Term Fatigue", "FAC.NAM", " ", "FAT-CALC", ListPlace::kDataSet, 0, {}},
}};

// The module storage of the command.
struct DeleteCommandState {
    bool deleted = false;  // the last accept ended with status 0
};
DeleteCommandState& state() {
    static DeleteCommandState s;
    return s;
}

// The search respects case and takes the first row that matches, wherever the code stands in the
// action text.
const ObjectKind* kind_in(std::string_view action) {
    for (const ObjectKind& k : kKinds)
        if (action.find(k.code) != std::string_view::npos) return &k;
    return nullptr;
}

// The number behind a name's 3-letter prefix; -1 when it holds none.
std::int32_t number_of(std::string_view name) {
    // A failed conversion becomes -1, so the caller's list keeps one entry per name instead of
    // losing its alignment.
    std::int32_t n = 0, err = 0;
    QVNAFP(name, n, err);
    return err == 0 ? n : -1;
}

// The name of a numbered object; empty when the number is outside 1..99999.
std::string name_of(std::int32_t code, std::int32_t number) {
    // The buffer is made 8 blanks wide before the call. An empty result is kept in the accept's
    // list and is later reported as an object that cannot be deleted.
    std::string name(8, ' ');
    std::int32_t err = 0;
    RGENAM(code, number, name, err);
    return err == 0 ? name : std::string();
}

// Reads from whichever directory is current, so PCDELF must have switched to the root first for
// kinds that live there. An empty list clears the field before anything is reported, so that no
// deleted object stays on display.
void fill(const ObjectKind& k, std::string_view ident, std::int32_t& status) {
    const std::vector<std::string> names = response::list_names(k.field, k.listed_type, ListPlace::kDataSet);
    if (names.empty()) {
        if (!dialog::clear({ident})) return void(status = 1);
        // An earlier accept has probably just removed the last object: status stays 0, and the
        // flag is dropped so that the next empty fill gives the message.
        if (state().deleted) {
            state().deleted = false;
            return;
        }
        MSGPUT("No");
        MSGADD(1, k.kind_name);
        MSGADD(1, "exist, thus none can be deleted.");
        MSGUSE(1);
        status = 1;
        return;
    }
    if (ident == "Name") {
        if (!dialog::put_texts(ident, names)) status = 1;
        return;
    }
    std::vector<std::int32_t> numbers;
    numbers.reserve(names.size());
    for (const std::string& n : names) numbers.push_back(number_of(n));
    if (!dialog::put_integers(ident, numbers)) status = 1;
}

// The spectra selected must run in steps of one up to the highest number in use.
bool from_the_top(const ObjectKind& k, const std::vector<std::int32_t>& numbers) {
    // The counter setting holds one value per data set, so the current directory number serves as
    // the position to read. This works because both kinds with a counter are kept in the data set
    // and PCDELF has not switched away from it.
    std::int32_t directory = 0;
    RSGDIR(directory);
    std::array<std::int32_t, 1> highest{};
    std::int32_t n = 1, more = 0;
    if (directory >= 1) HXGEIA(k.counter, 1, directory, n, highest, more);
    // The test for an empty list must come before back(). With a highest number of 7, the
    // selection 5, 6, 7 passes; 5, 6 fails here because it ends at 6.
    bool ok = directory >= 1 && n == 1 && !numbers.empty() && numbers.back() == highest[0];
    // Each number must follow its predecessor directly, so the order of the selection counts: with
    // 7 as the highest, 5, 7 fails because 7 is not 5 + 1.
    for (std::size_t i = 1; ok && i < numbers.size(); ++i) ok = numbers[i] == numbers[i - 1] + 1;
    if (ok) return true;
    MSGPUT("Cannot perform this delete");
    MSGADD(1, "operation.");
    MSGPUT("The response spectra to be");
    for (const std::string_view part : {"deleted have ", "to be numbered in", "stricly increasing order, up ",
                                        "to, and including, the highest", "number."})
        MSGADD(1, part);
    MSGUSE(2);
    return false;
}

// Every refusal happens before the first deletion. Once the loop starts, a failure affects only
// its own object and the status stays 0.
void accept(const ObjectKind& k, std::string_view ident, std::int32_t& status) {
    std::vector<std::string> names;
    std::vector<std::int32_t> numbers;
    if (ident == "Numb") {
        // Without a kind code, numbers cannot be turned into names, so a "Numb" dialog for such a
        // kind is refused before its values are read.
        if (k.numbering == 0) {
            MSGPUT("PROGRAMMING ERROR: PCDELF does not know which");
            MSGPUT("integer OPT value to pass to RGENAM when");
            MSGPUT("deleting:");
            MSGADD(1, k.kind_name);
            MSGUSE(5);
            return void(status = 1);
        }
        if (!dialog::integers(ident, kCapacity, numbers)) return void(status = 1);
        // A number that gives no name still adds an empty entry, so names[i] and numbers[i] go on
        // describing the same object.
        for (const std::int32_t n : numbers) names.push_back(name_of(k.numbering, n));
    } else {
        if (!dialog::texts(ident, kCapacity, 8, names)) return void(status = 1);
        for (const std::string& n : names) numbers.push_back(number_of(n));
    }
    if (names.empty()) {
        MSGPUT("No");
        MSGADD(1, k.kind_name);
        MSGADD(1, "has been selected");
        MSGPUT(" ");
        MSGUSE(2);
        (void)XSNEWT(1);
        return void(status = 1);
    }
    // Spectra chosen by name are checked by the numbers behind their names.
    if (!k.counter.empty() && !from_the_top(k, numbers)) return void(status = 1);
    // Objects go in selection order; for checked spectra that is from the lowest selected number
    // up to the highest.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Starts as failed, so an empty name, for which RSDELF is not called, is reported as
        // "Cannot delete".
        std::int32_t st = 1;
        if (!names[i].empty()) RSDELF(k.delete_type, names[i], st);
        MSGPUT(st == 0 ? "Deleted" : "Cannot delete");
        MSGADD(1, k.kind_name);
        MSGADD(0, ": $$$$$$$$");
        if (ident == "Numb") MSIINT(numbers[i]);
        else MSITXT(trim_trailing(names[i]));
        MSGUSE(0);
    }
    // Set even when single deletions failed; only the refusals above leave the flag as it was.
    state().deleted = true;
}

}  // namespace

namespace response {
void reset_delete_command() { state() = {}; }
}  // namespace response

// The update is served before the kind is looked up, so it needs no object code. An unknown kind
// gives a message but leaves STATUS at 0, whereas an unknown firing point ends with 1.
void PCDELF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    const std::string_view action = trim_trailing(ACTION);
    // "Name" wins when the dialog has both fields; "Numb" is assumed without being tested for.
    const std::string_view ident = dialog::has("Name") ? "Name" : "Numb";
    if (response::fires(action, "Upd")) {
        if (!dialog::clear({ident})) STATUS = 1;
        return;
    }
    const ObjectKind* k = kind_in(action);
    if (k == nullptr) {
        MSGPUT("The delete action:");
        MSGADD(1, action);
        MSGADD(1, "is not implemented.");
        MSGUSE(1);
        return;
    }
    // Must come before the fill and the accept, which work in the current directory. If the switch
    // fails, nothing is listed or deleted.
    if (k->place == ListPlace::kRoot && bracket.switch_to(1) != 0) {
        STATUS = 1;
        return;
    }
    std::int32_t status = 0;
    if (response::fires(action, "Fil")) {
        fill(*k, ident, status);
    } else if (response::fires(action, "Acc")) {
        accept(*k, ident, status);
    } else {
        response::report_illegal_action("PCDELF", ACTION);
        status = 1;
    }
    STATUS = status == 0 ? 0 : 1;
}
