// storage/setcmd/set_handlers.hpp
//
// Helpers shared by the SET command's sub-handlers: the report of an action text a
// handler does not know, and the refusal rule (the first transfer with a positive
// status refuses).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace storage::setcmd {

// "Callback to S/R <name> is illegal. Action code:" and the text, severity 5.
void report_illegal(std::string_view routine, std::string_view action);
// A text field's value without trailing blanks.
std::string field_text(std::string_view text);

}  // namespace storage::setcmd
