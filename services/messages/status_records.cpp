// services/messages/status_records.cpp
//
// The status record and the reporter of failed getters and record readers.
#include "services/messages/status_records.hpp"

#include <string>

#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

// Overwrites the whole record, so just the latest outcome is kept and a later call hides an
// earlier error. Code and severity are stored as given, without a range check.
void STSSET(std::string_view module_name, std::string_view routine_name, std::int32_t code,
            std::int32_t severity) {
    StatusRecord& s = services::msg_buffer().status;
    services::copy_padded(s.module_name, module_name);
    services::copy_padded(s.routine_name, routine_name);
    s.code = code;
    s.severity = severity;
}

// Copies the values out and leaves the record as it is, so asking twice gives the same answer.
void STSGET(std::int32_t& code, std::int32_t& severity) {
    const StatusRecord& s = services::msg_buffer().status;
    code = s.code;
    severity = s.severity;
}

// Tests for exactly 2: a warning (1) gives false, and so does a stored 3, since STSSET does not
// limit the severity.
bool STSERR() { return services::msg_buffer().status.severity == 2; }

void STSTRC(std::string_view, std::string_view, std::string_view) {}

namespace {

// A row is chosen by routine and status together, because a status alone is ambiguous: 7309 has
// one text under GRES73 and another under GNRC73.
struct StatusText {
    std::string_view routine;
    std::int32_t status;
    bool warning;
    std::string_view text;
};

constexpr StatusText kRecordReaderTexts[] = {
    {"GRES73", 7304, true, "Record is too long to fit in record array, only part of record was retrieved"},
    {"GRES73", 7305, true, "Reference outside pointer table"},
    {"GRES73", 7306, true, "Record is empty or not established"},
    {"GRES73", 7309, true, "Pointer table is not established"},
    {"GRES73", 7338, true, "Wrong number of Reference  value"},
    {"GRES73", 7351, true, "More records with same identification"},
    {"GRES73", 7352, true, "Last record with this identification"},
    {"GRES73", -7308, false, "Impossible file type of operation"},
    {"GRES73", -7324, false, "Error reading from pointer table"},
    {"GRES73", -7356, false, "Record is empty or destroyed"},
    {"GNRC73", 7309, true, "No record of this type"},
    {"GNRC73", 7331, true, "Unknown data group type"},
    {"GNRC73", -7308, false, "Impossible file for operation"},
    {"GNRC73", -7324, false, "Error reaqding pointer table"},
};

// Compares whole names, so a blank-padded routine name must be trimmed first, as TVStatusMessage
// does.
bool is_getter(std::string_view routine) {
    return routine == "XSGINT" || routine == "XSGREA" || routine == "XSGTXT" || routine == "XSGDBL";
}

}  // namespace

void TVStatusMessage(std::string_view routine, std::string_view caller, std::string_view identifier,
                     std::int32_t status) {
    const std::string_view name = services::trim_trailing(routine);
    bool warning = false;
    // A status with no text of its own keeps this blank and the false above, so it is still
    // reported, as an error with a blank second line.
    std::string text = " ";
    if (is_getter(name)) {
        switch (status) {
            case 1: text = "The Id value is undefined"; break;
            case -1: text = "The Id identifier is not recognized"; break;
            case -2: text = "Id holds a value of the wrong type"; break;
            case -3: text = "The string holding value of Id is too short. The value is truncated"; break;
            case -99: text = "Out of memory"; break;
            default: break;
        }
    } else {
        for (const StatusText& entry : kRecordReaderTexts) {
            if (entry.routine == name && entry.status == status) {
                warning = entry.warning;
                text = entry.text;
                break;
            }
        }
    }
    // MSGPUT opens the first line and the MSGADD calls extend it: GRES73 called by ABC with Id X
    // and status 7306 gives "WARNING FROM GRES73 CALLED BY ABC, Id = X:".
    MSGPUT(warning ? "WARNING FROM" : "ERROR MESSAGE FROM");
    MSGADD(1, name);
    MSGADD(1, "CALLED BY");
    MSGADD(1, services::trim_trailing(caller));
    MSGADD(0, ", Id =");
    MSGADD(1, services::trim_trailing(identifier));
    MSGADD(0, ":");
    MSGPUT(text);
    MSGUSE(warning ? 0 : 2);
}
