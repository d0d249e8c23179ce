// services/utility/seven_bit_text.hpp
//
// Texts that the model database can keep. Its texts are packed four characters a
// word with 7 bits a character, so a byte above 127 (every character outside 7-bit
// ASCII, a UTF-8 character being two to four such bytes) would be kept as another
// character. The commands that store a text of the model (the company name, the
// title lines, run names and titles) check it here first and refuse a text that
// would change, saying which characters it cannot keep and what they would become.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace services {

// A character that the packing cannot keep: as given (a UTF-8 character, or one
// byte shown as "<E5>" when the bytes are no UTF-8 character) and as it would be kept
// (a control character in caret notation, "^F").
struct UnkeptCharacter {
    std::string given, kept;
};

// The characters of the text that the packing cannot keep, each once, in order.
std::vector<UnkeptCharacter> unkept_characters(std::string_view text);

// True when every character of the text is kept. Otherwise false after the message
// (severity 2): WHAT (such as "The company name") and the text cannot be stored,
// which characters it cannot keep and what they would become, and that nothing was
// stored.
bool text_is_kept(std::string_view what, std::string_view text);

}  // namespace services
