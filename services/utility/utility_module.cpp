// services/utility/utility_module.cpp
//
// Date and time texts, the kept identity values of the computer and the user, and
// the installation configuration.
#include "services/utility/utility_module.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/edits/fortran_edits.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/system_services.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// Three letters a month without separators: March has the index 2 and starts at 3 * 2 = 6.
constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The values asked for once and then kept for the whole program; an empty optional means not yet
// asked for, so a blank answer is kept too.
struct KeptValues {
    std::optional<std::string> computer_name;  // 80 characters
    std::optional<std::string> processor_text; // 80
    std::optional<std::string> os_text;        // 80
    std::int32_t identifier = -9999;           // -9999: not yet asked for
    std::optional<std::string> login_name;     // 20
    bool identity_kept = false;
    std::string installation;                  // 50
    bool upper_case = false;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::vector<std::string>, std::less<>> configuration;
};

// The values are created at the first call, so no other static object can meet them before they
// exist.
KeptValues& kept() {
    static KeptValues values;
    return values;
}

// The characters of a word-array text filled by a system service, blank-padded.
std::string from_words(void (*service)(std::span<std::int32_t>, std::int32_t&), std::size_t capacity) {
    std::vector<std::int32_t> words(capacity, 0);
    // The length goes in as the capacity and comes back as the number of characters; it is limited
    // at both ends before it is used.
    auto length = static_cast<std::int32_t>(capacity);
    service(words, length);
    std::string text(capacity, ' ');
    const auto n = std::min(static_cast<std::size_t>(std::max(length, 0)), capacity);
    // Each word carries one character in its low 8 bits.
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(words[i] & 0xFF);
    return text;
}

// The reference points into the kept values and must not be held across reset_utility_module.
const std::string& computer_name() {
    auto& k = kept();
    if (!k.computer_name) k.computer_name = from_words(UxComputerNameF, 80);
    return *k.computer_name;
}

const std::string& processor_text() {
    auto& k = kept();
    if (!k.processor_text) k.processor_text = from_words(UxCpuTypeF, 80);
    return *k.processor_text;
}

const std::string& os_text() {
    auto& k = kept();
    if (!k.os_text) k.os_text = from_words(UxOsTextF, 80);
    return *k.os_text;
}

std::string two_digits(std::int32_t v) { return platform::edit_i(v, 2, 2); }

// Case and surrounding white space do not matter; any other word, or an empty text, counts as no.
bool is_yes(std::string_view value) {
    std::string v(services::trim_white(value));
    UPCASE(v);
    return v == "YES" || v == "TRUE" || v == "ON" || v == "Y";
}

}  // namespace

void UPCASE(std::span<char> text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

std::int32_t LENTRM(std::string_view text) { return services::trimmed_length(text); }

void DATSTR(std::span<char> text) {
    services::blank(text);
    // The date, such as 05-MAR-2024, needs 11 characters; a shorter text is left blank rather than
    // given a cut date.
    if (text.size() <= 10) return;
    const platform::LocalDateTime now = platform::local_date_time();
    // The clamp keeps the place in the month table valid whatever month is reported.
    const auto month = static_cast<std::size_t>(std::clamp(now.month, 1, 12) - 1);
    const std::string date = two_digits(now.day) + "-" + std::string(kMonths.substr(3 * month, 3)) + "-" +
                             platform::edit_i(now.year, 4, 4);
    services::copy_padded(text, date);
}

void DATYMD(std::span<char> text) {
    const platform::LocalDateTime now = platform::local_date_time();
    // The form is 20240305, so such texts sort by date; a text below 8 characters gets it cut.
    services::copy_padded(text, platform::edit_i(now.year, 4, 4) + two_digits(now.month) + two_digits(now.day));
}

void TIMSTR(std::span<char> text) {
    const platform::LocalDateTime now = platform::local_date_time();
    services::copy_padded(text, two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second));
}

void USRNAM(std::span<char> text) {
    auto& k = kept();
    if (!k.login_name) k.login_name = from_words(UxUserNameF, 20);
    services::copy_padded(text, *k.login_name);
}

void SYSIDS(std::span<char> installation, std::span<char> processor, std::span<char> os,
            std::int32_t& identifier, bool& upper_case) {
    auto& k = kept();
    // The identity is put together at the first call only. NAME and UPPERCASE must be set before
    // it; later changes have no effect until reset_utility_module.
    if (!k.identity_kept) {
        const std::vector<std::string> name = services::installation_values("NAME");
        std::string text = name.empty() ? std::string() : std::string(services::trim_trailing(name.front()));
        // The blank stands even without a NAME value, so the text then begins with it.
        text += ' ';
        text += services::trim_trailing(computer_name());
        // The first call cuts a long text, the second fills a short one, so that 50 characters are
        // kept.
        if (text.size() > 50) text.resize(50);
        text.resize(50, ' ');
        k.installation = text;
        std::int32_t id = 0;
        UxAdapterIdF(id, std::span<const std::int32_t>());
        if (id == 0) {
            const platform::LocalDateTime now = platform::local_date_time();
            // Without an adapter number the day of the first call serves: 5 March 2024 gives
            // 20240305.
            id = now.year * 10000 + now.month * 100 + now.day;
        }
        // The smallest integer has no positive counterpart, and std::abs would overflow on it; the
        // identifier is thus never negative.
        k.identifier = id == INT32_MIN ? INT32_MAX : std::abs(id);
        const std::vector<std::string> upper = services::installation_values("UPPERCASE");
        k.upper_case = !upper.empty() && is_yes(upper.front());
        // The mark is set last, so a call that ends early by an exception is repeated in full the
        // next time.
        k.identity_kept = true;
    }
    services::copy_padded(installation, k.installation);
    // 80 characters are kept, but only the first 50 are handed out.
    services::copy_padded(processor, std::string_view(processor_text()).substr(0, 50));
    services::copy_padded(os, std::string_view(os_text()).substr(0, 50));
    identifier = k.identifier;
    upper_case = k.upper_case;
}

namespace services {

std::vector<std::string> installation_values(std::string_view key) {
    const auto& config = kept().configuration;
    const auto it = config.find(key);
    // The caller gets a copy; an unknown key gives an empty list.
    return it == config.end() ? std::vector<std::string>() : it->second;
}

void set_installation_values(std::string_view key, std::vector<std::string> values) {
    auto& config = kept().configuration;
    if (values.empty()) {
        // Setting an empty list removes the key, so a key in the map has at least one value.
        const auto it = config.find(key);
        if (it != config.end()) config.erase(it);
        return;
    }
    // Values after the 30th and characters after the 50th are dropped without notice.
    if (values.size() > 30) values.resize(30);
    for (std::string& v : values) {
        if (v.size() > 50) v.resize(50);
    }
    config[std::string(key)] = std::move(values);
}

// The configuration goes too, so it must be set again before SYSIDS is next called.
void reset_utility_module() { kept() = KeptValues{}; }

}  // namespace services
