// fatigue/exports/dialog_support.cpp
#include "fatigue/exports/dialog_support.hpp"

#include <cctype>
#include <cstdint>
#include <vector>

#include "fatigue/reports/report_support.hpp"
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

}  // namespace fatigue_exports
