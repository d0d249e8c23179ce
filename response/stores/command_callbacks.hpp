// response/stores/command_callbacks.hpp
//
// What the command callbacks of the response-statistics part share: the groups of
// an action text (3-letter groups at fixed positions: verb 1-3, object 5-7, third
// group 9-11, fourth 13-15), the case-blind test of its firing point, the refusal of
// an action text that no branch serves, the refusal for lack of data, and the
// module storage of the transfer options that FILE READ and the body transfer read.
// Also the list callback PCLSTF of the Froude-number list.
//
// Every callback answers 0 (done) or 1 (refused: the dialog stays open, nothing is
// journalled); an accept that answered -1 would end the program.
#pragma once
#include <cstdint>
#include <string_view>

// Fills the Froude-number list ("FroudeList") of the current data set with the
// distinct Froude numbers of its response variables, ascending; only the action
// "Froude+Fil" is served.
void PCLSTF(std::string_view ACTION, std::int32_t& STATUS);

namespace response {

// The 3-character group that starts at position (1-based) of the action text; blank
// padded when the text is shorter.
std::string_view action_group(std::string_view action, std::size_t position);
// True when the action text without its trailing blanks ends with the firing point
// (compared without regard to case); a text shorter than 3 characters never does.
bool fires(std::string_view action, std::string_view point);
// Issues "Callback to S/R <routine> is illegal. Action code:" and the action text at
// severity 5.
void report_illegal_action(std::string_view routine, std::string_view action);
// Issues the refusal (a line and a blank line at severity 2) and asks the toolkit
// for a new try.
void refuse_for_lack(std::string_view text);

// The transfer options of the RUN command's dialog, in module storage: the fluid
// kinematics switch (1 after "Yes") and the storage size of new body directories
// (in units of 2^24 words; 0 the kernel's default).
struct TransferOptions {
    std::int32_t kinematics = 0;
    std::int32_t storage_size = 0;
};
TransferOptions& transfer_options();
// Sets the options to their initial values (program start, tests).
void reset_transfer_options();

}  // namespace response
