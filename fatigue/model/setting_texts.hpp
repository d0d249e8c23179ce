// fatigue/model/setting_texts.hpp
//
// The blank-padded texts of the settings and the database as the fatigue code reads
// them: a text setting read into a text of n blanks, and a text without its leading
// and trailing blanks, or without its trailing ones.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "storage/settings/settings_access.hpp"

namespace fatigue::texts {

inline std::string trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}

inline std::string trim_right(std::string_view t) {
    const auto b = t.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(t.substr(0, b + 1));
}

// The text setting of the key, n characters (blank-padded).
inline std::string text_setting(std::string_view key, std::size_t n) {
    std::string s(n, ' ');
    HXGETC(key, s);
    return s;
}

}  // namespace fatigue::texts
