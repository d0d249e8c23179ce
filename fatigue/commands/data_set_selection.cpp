// fatigue/commands/data_set_selection.cpp
//
// TVSELF: SELECT DATA-SET. The data sets (bodies, superelements) are the SUP records
// of directory 1; directory n of 2 or more belongs to the data set at position n - 1.
// An accept makes the chosen data set's directory current, records its name in the
// setting "BODY NAME" and selects its results in the current result file.
#include "fatigue/commands/data_set_selection.hpp"

#include <cctype>
#include <string>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/model/state_refusal.hpp"
#include "femdb/superelements.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace fatigue_commands;

// The name of the data set of the current directory ("COMMON" for directory 1).
std::string current_name() {
    std::int32_t directory = 0;
    RSGDIR(directory);
    if (directory <= 1) return "COMMON";
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return "COMMON";
    // The data set whose own directory is the current one.
    const Field nam = field("SUP.NAM"), dds = field("SUP.DDS");
    for (std::int32_t r : records_of(nam))
        if (integer_of(dds, r) == directory) return trimmed(text_of(nam, r, 16));
    return "COMMON";
}

std::string sixteen(std::string text) {
    text.resize(16, ' ');
    return text;
}

}  // namespace

void TVSELF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (!storage::directory_is_current()) {
        MSGPUT("WARNING - The database containing the BXN file");
        MSGPUT("data has not been opened. Use commands");
        MSGPUT("FILE OPEN and FILE TRANSFER to read .BXN file.");
        MSGUSE(2);
        fatigue::refuse_in_model_state();
        STATUS = 1;
        return;
    }
    const std::string action = trimmed(ACTION);
    std::string last = action.size() >= 3 ? action.substr(action.size() - 3) : action;
    for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string name = current_name();
    std::int32_t put = 0;
    if (last == "UPD") {
        XSPTXT("Name", name, put);
        if (put != 0) STATUS = 1;
    } else if (last == "FIL") {
        std::vector<std::string> names;
        {
            response::DirectoryBracket bracket;
            if (bracket.switch_to(1) != 0) {
                STATUS = 1;
                return;
            }
            const Field nam = field("SUP.NAM");
            for (std::int32_t r : records_of(nam)) {
                if (names.size() >= 10000) break;
                names.push_back(text_of(nam, r, 16));
            }
        }
        std::int32_t nout = 0;
        if (names.empty()) {
            // A model without data sets shows an empty list and says so.
            XSPTVL("Name", put);
            MSGPUT("No data sets or bodies exists.");
            MSGUSE(2);
        } else {
            XSAPST("Name", names, static_cast<std::int32_t>(names.size()), nout, put);
        }
        if (put != 0) STATUS = 1;
    } else if (last == "ACC") {
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) {
            STATUS = 1;
            return;
        }
        std::string chosen(16, ' ');
        std::int32_t read = 0;
        XSGTXT("Name", chosen, read);
        if (read != 0) {
            STATUS = 1;
            return;
        }
        for (char& c : chosen) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string key = sixteen(trimmed(chosen));
        const Field nam = field("SUP.NAM");
        std::int32_t pos = 0, record = -1;
        if (nam.exists()) RQFNDC(nam.table, nam.id, key, pos, record);
        if (record <= 0) {
            say("Data set or body " + trimmed(chosen) + " does not exist.", 1);
            STATUS = 1;
            return;
        }
        const std::int32_t directory = integer_of(field("SUP.DDS"), record);
        std::int32_t reference = integer_of(field("SUP.HIE"), record);
        if (bracket.switch_to(directory) != 0) {
            STATUS = 1;
            return;
        }
        bracket.dismiss();
        HXCHTC("BODY NAME", trimmed(key));
        std::int32_t ierr = 0;
        CSEL73(reference, ierr);
        MSGPUT("Current data set or body changed from");
        MSGPUT("$$$$$$$$$$$$$$$$  to  $$$$$$$$$$$$$$$$");
        MSITXT(sixteen(name));
        MSITXT(key);
        MSGUSE(0);
    } else {
        MSGPUT("Callback to S/R TVSELF is illegal. Action code:");
        MSGPUT(action);
        MSGUSE(5);
        STATUS = 1;
    }
}
