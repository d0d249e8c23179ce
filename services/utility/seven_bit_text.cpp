// services/utility/seven_bit_text.cpp
#include "services/utility/seven_bit_text.hpp"

#include <algorithm>

#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace services {
namespace {

// The length of the UTF-8 character that starts at AT, or 1 when the bytes there
// are none.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    // A sequence cut off by the end of the text counts as single bytes, which also keeps the loop
    // below inside the text.
    if (n == 1 || at + n > text.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    return n;
}

std::string hex_byte(unsigned char c) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{'<', kDigits[c >> 4], kDigits[c & 15], '>'};
}

// A byte as the packing keeps it: its low 7 bits, a control character in caret
// notation.
std::string kept_byte(unsigned char c) {
    // Dropping the top bit is what changes the character: byte 0xC5 becomes 0x45, "E".
    const auto low = static_cast<char>(c & 0x7F);
    // Byte 0x86 has the low bits 0x06, and 0x06 + 0x40 is "F", so it shows as "^F".
    if (low < 0x20) return std::string{'^', static_cast<char>(low + 0x40)};
    if (low == 0x7F) return "^?";
    return std::string(1, low);
}

}  // namespace

std::vector<UnkeptCharacter> unkept_characters(std::string_view text) {
    std::vector<UnkeptCharacter> out;
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            ++at;
            continue;
        }
        const std::size_t n = utf8_length(text, at);
        UnkeptCharacter u;
        // Bytes below 0x80 were passed over above, so a length of 1 here means a byte that belongs
        // to no UTF-8 character.
        u.given = n == 1 ? hex_byte(c) : std::string(text.substr(at, n));
        // Each byte is packed on its own, so one character can turn into several: the bytes C3 A5
        // become "C%".
        for (std::size_t k = 0; k < n; ++k) u.kept += kept_byte(static_cast<unsigned char>(text[at + k]));
        // Only the given form is compared, so a repeated character is reported once, at its first
        // place.
        if (std::none_of(out.begin(), out.end(), [&](const UnkeptCharacter& o) { return o.given == u.given; }))
            out.push_back(u);
        at += n;
    }
    return out;
}

bool text_is_kept(std::string_view what, std::string_view text) {
    const std::vector<UnkeptCharacter> unkept = unkept_characters(text);
    if (unkept.empty()) return true;
    // The order of the calls is the order of the message lines; MSGUSE comes last, when the text
    // is complete, and gives the severity.
    MSGPUT(std::string(what) + " \"" + std::string(trim_trailing(text)) + "\" cannot be stored:");
    MSGADD(1, "the model keeps characters of 7-bit ASCII only, and");
    for (std::size_t i = 0; i < unkept.size(); ++i)
        MSGADD(1, "\"" + unkept[i].given + "\" would become \"" + unkept[i].kept + "\"" +
                      (i + 1 < unkept.size() ? "," : "."));
    MSGADD(1, "Nothing is stored; give the text in 7-bit ASCII characters.");
    MSGUSE(2);
    return false;
}

}  // namespace services
