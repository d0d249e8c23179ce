// filestore/dhs_messages.cpp
//
// Message routine of the file store.
#include "filestore/dhs_messages.hpp"

#include <string>

#include "filestore/dhs_parameters.hpp"

// Sends each message at once through dhs_print to the unit held in IW at that moment, so a change
// of IW redirects the very next line.
void CMSG00(std::string_view text) {
    filestore::dhs_print("   ");
    std::string line(1, ' ');
    line.append(text);
    filestore::dhs_print(line);
}

void MSGA00(std::string_view text) {
    filestore::dhs_print(" ROUTINE MSGA00 CALLED:");
    filestore::dhs_print(std::string(text));
}

std::int64_t MSGW00() {
    filestore::dhs_print(" DUMMY ROUTINE MSGW00 CALLED:");
    return 0;
}
