// fatigue/exports/dialog_support.cpp
#include "fatigue/exports/dialog_support.hpp"

#include <cctype>
#include <cstdint>
#include <vector>

#include "fatigue/reports/report_support.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/key_index.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_exports {

std::string upper_text(std::string_view text) {
    std::string s(text);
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

}  // namespace fatigue_exports
