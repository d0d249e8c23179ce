// services/messages/status_records.hpp
//
// The status record beside the message buffer: the outcome of the last toolkit
// service called from the numeric code, with the names of the module and routine
// that set it. The toolkit reads it after each call and turns it into a message
// (MSGSTA). Also the reporter of a failed dialog-value getter or record reader.
#pragma once
#include <cstdint>
#include <string_view>

// Stores module name, routine name (blank-padded to 40), code and severity.
void STSSET(std::string_view module_name, std::string_view routine_name, std::int32_t code,
            std::int32_t severity);
// Returns the stored code and severity.
void STSGET(std::int32_t& code, std::int32_t& severity);
// True when the stored severity is 2 (error).
bool STSERR();
// The toolkit's trace entry; it has no effect.
void STSTRC(std::string_view module_name, std::string_view routine_name, std::string_view text);
// Reports the failure of a getter (XSGINT, XSGREA, XSGTXT, XSGDBL) or record reader
// (GRES73, GNRC73) as a two-line message.
void TVStatusMessage(std::string_view routine, std::string_view caller, std::string_view identifier,
                     std::int32_t status);
