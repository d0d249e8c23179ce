// response/commands/create_command.hpp
//
// PCCREF, the CREATE command of the response-statistics part, which also serves the
// CHANGE dialogs of long-term response and long-term fatigue: it fills the name and
// direction lists of the dialogs, prepares them before they are shown, checks a new
// name when it is typed and on accept hands the work to a create worker: the
// wave-spectrum workers, the specific-point store and the analysis workers. The
// long-term fatigue, long-term response and workability workers are bound at
// start-up; until they are, their accepts answer that the analysis is not available.
//
// Answers 0 (done) or 1 (refused, nothing stored); a worker that kept part of its
// work marks the command failed and answers 0.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

void PCCREF(std::string_view ACTION, std::int32_t& STATUS);

namespace response {

// A create worker given the accept's action text.
using CreateWorker = std::function<void(std::string_view action, std::int32_t& status)>;
// The workers of the long-term analyses.
struct LongTermWorkers {
    CreateWorker fatigue;      // "Cre+LTF", "Cha+LTF"
    CreateWorker response;     // "Cre+LTR", "Cha+LTR"
    CreateWorker workability;  // "Cre+Wor"
};
// Binds the workers given; an empty member leaves the worker bound before as it is.
void bind_long_term_workers(LongTermWorkers workers);
// Unbinds every worker (the start of a test).
void reset_long_term_workers();

}  // namespace response
