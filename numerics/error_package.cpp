// numerics/error_package.cpp
//
// The error state of the special functions and its reports.
#include "numerics/error_package.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/stop/program_stop.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace numerics {

namespace {

SpecialFunctionErrors fresh_errors() {
    SpecialFunctionErrors e;
    e.saved_message.fill(' ');
    return e;
}

thread_local SpecialFunctionErrors g_errors = fresh_errors();

thread_local std::int32_t g_pending_records = 0;  // records written and not yet issued

// A stopping report met while the work of this thread is trapped.
class TrappedFailure : public std::exception {
public:
    const char* what() const noexcept override { return "numerical library error"; }
};

thread_local std::int32_t g_trap_depth = 0;          // trapped works running on this thread
thread_local std::vector<std::string> g_trapped;     // the records of the report being made

// Text of the saved message record: "+", 14 blanks and the saved message (trailing
// blanks do not reach the message line).
std::string saved_message_record() {
    std::string record(15, ' ');
    record[0] = '+';
    record.append(g_errors.saved_message.data(), g_errors.saved_message.size());
    return record;
}

// Writes the two records of the saved message when an error is pending.
void print_saved_message() {
    if (I8SAVE(1, 0, false) == 0) return;
    char head[32];
    std::snprintf(head, sizeof head, " ERROR %4d IN ", static_cast<int>(g_errors.saved_number));
    write_error_record(head);
    write_error_record(saved_message_record());
}

// Writes a SETERR failure text, one empty record, the heading text and three empty
// records.
void write_package_error(std::string_view text, std::string_view heading) {
    write_error_record(text);
    write_error_record("");
    write_error_record(heading);
    for (int i = 0; i < 3; ++i) write_error_record("");
}

// The dump step: shows what was written and ends the program with a failure status,
// or, with the failures trapped, the trapped work.
[[noreturn]] void stop_after_report(std::string_view messg) {
    if (g_trap_depth > 0) throw TrappedFailure();
    issue_error_records();
    std::string reason = "SETERR: ";
    reason.append(messg);
    platform::stop_program(1, reason);
}

}  // namespace

SpecialFunctionErrors& special_function_errors() { return g_errors; }

void reset_special_function_errors() {
    g_errors = fresh_errors();
    g_pending_records = 0;
    g_trapped.clear();
}

std::optional<std::vector<std::string>> run_trapping_failures(const std::function<void()>& work) {
    const std::vector<std::string> outer = std::move(g_trapped);
    g_trapped.clear();
    ++g_trap_depth;
    std::optional<std::vector<std::string>> failure;
    try {
        work();
    } catch (const TrappedFailure&) {
        failure = std::move(g_trapped);
        ERROFF();
    } catch (...) {
        --g_trap_depth;
        g_trapped = outer;
        throw;
    }
    --g_trap_depth;
    g_trapped = outer;
    return failure;
}

void write_error_record(std::string_view record) {
    if (g_trap_depth > 0) {
        // As the message would show it: without the blanks that pad it.
        g_trapped.emplace_back(services::trim_trailing(record));
        return;
    }
    MSGPUT(record);
    ++g_pending_records;
}

void issue_error_records() {
    if (g_trap_depth > 0) return;  // the records go with the trapped failure
    if (g_pending_records == 0) return;
    g_pending_records = 0;
    MSGUSE(-100);
}

}  // namespace numerics

void SETERR(std::string_view messg, std::int32_t nmessg, std::int32_t nerr, std::int32_t iopt) {
    using numerics::write_error_record;
    if (nmessg < 1) {
        write_error_record("ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE.");
        numerics::stop_after_report(messg);
    }
    const std::int32_t nw = std::min<std::int32_t>(nmessg, 72);
    if (nerr == 0) {
        numerics::write_package_error("ERROR    2 IN SETERR - CANNOT HAVE NERR=0",
                                      " THE CURRENT ERROR MESSAGE FOLLOWS");
        E9RINT(messg, nw, nerr, true);
        I8SAVE(1, 1, true);
        numerics::print_saved_message();
        numerics::stop_after_report(messg);
    }
    if (I8SAVE(1, nerr, true) != 0) {
        // An earlier error was never cleared.
        numerics::write_package_error(
            "ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.",
            " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.");
        numerics::print_saved_message();
        E9RINT(messg, nw, nerr, true);
        numerics::print_saved_message();
        numerics::stop_after_report(messg);
    }
    E9RINT(messg, nw, nerr, true);
    if (iopt != 1 && iopt != 2) {
        numerics::write_package_error("ERROR    4 IN SETERR - BAD VALUE FOR IOPT",
                                      " THE CURRENT ERROR MESSAGE FOLLOWS");
        numerics::print_saved_message();
        numerics::stop_after_report(messg);
    }
    if (iopt == 1 && I8SAVE(2, 0, false) == 1) return;
    numerics::print_saved_message();
    numerics::stop_after_report(messg);
}

std::int32_t I8SAVE(std::int32_t isw, std::int32_t ivalue, bool set) {
    auto& e = numerics::special_function_errors();
    std::int32_t* item = nullptr;
    if (isw == 1) {
        item = &e.error_number;
    } else if (isw == 2) {
        item = &e.recovery_mode;
    } else {
        return 0;
    }
    const std::int32_t old = *item;
    if (set) *item = ivalue;
    return old;
}

void ERROFF() { I8SAVE(1, 0, true); }

void E9RINT(std::string_view messg, std::int32_t /*nw*/, std::int32_t nerr, bool save) {
    auto& e = numerics::special_function_errors();
    if (save) {
        e.saved_number = nerr;
        e.saved_message.fill(' ');
        const std::size_t n = std::min(messg.size(), e.saved_message.size());
        std::copy_n(messg.begin(), n, e.saved_message.begin());
        return;
    }
    numerics::print_saved_message();
    numerics::issue_error_records();
}

// The message and number passed are placeholders; only the saved message is printed.
void EPRINT() { E9RINT(" ", 1, 1, false); }
