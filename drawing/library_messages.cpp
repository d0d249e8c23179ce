// drawing/library_messages.cpp
//
// Message lines of the drawing library.
#include "drawing/library_messages.hpp"

#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

// Builds a message line by giving the first text to MSGPUT and the others to MSGADD, so an empty
// list starts no line; neither function calls MSGUSE, which is left to the caller.
void message_line(std::initializer_list<std::string_view> parts) {
    bool first = true;
    for (std::string_view part : parts) {
        if (first) {
            MSGPUT(services::trim_trailing(part));
            first = false;
        } else {
            MSGADD(1, services::trim_trailing(part));
        }
    }
}

void message_append(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) MSGADD(1, services::trim_trailing(part));
}

}  // namespace drawing
