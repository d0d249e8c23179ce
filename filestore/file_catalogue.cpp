// filestore/file_catalogue.cpp
//
// File catalogue and unit transfers of the file store.
#include "filestore/file_catalogue.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "filestore/buffer_area.hpp"
#include "filestore/cio_primitives.hpp"
#include "filestore/control_data.hpp"
#include "filestore/dhs_messages.hpp"
#include "filestore/dhs_parameters.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/environment_store.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/environment/system_services.hpp"
#include "services/print/print_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using filestore::dhs_print;
using filestore::fi;
using filestore::word;

// Descriptors and sequential units the catalogue has opened and not yet closed, and
// the pad buffer for the last sector of a write.
struct CatalogueState {
    std::set<std::int64_t> descriptors;
    std::set<std::int64_t> sequential_units;
    std::vector<std::int64_t> pad;
};

CatalogueState& catalogue_state() {
    static CatalogueState state;
    return state;
}

// Identification word of an interface file: "VEBL" and four blanks.
std::int64_t identification_word() {
    std::int64_t w;
    std::memcpy(&w, "VEBL    ", 8);
    return w;
}

// One message line: to the message routine and to the print module.
void message(const std::string& line) {
    CMSG00(line);
    std::string copy = line;
    if (copy.empty()) copy = " ";
    WRLINE(std::span<char>(copy.data(), copy.size()));
}

std::string errno_text(std::int64_t err) {
    std::array<char, 120> text{};
    UxStrError(static_cast<std::int32_t>(err), std::span<char>(text.data(), text.size()),
               static_cast<std::int32_t>(text.size()));
    std::string s(text.data(), text.size());
    s.erase(std::find(s.begin(), s.end(), '\0'), s.end());
    return std::string(services::trim_trailing(s));
}

std::string four_digits(std::int64_t unit) { return fi(unit, 4).replace(0, 0, ""), platform_pad(unit); }

}  // namespace
