// response/commands/command_lists.cpp
//
// The shared list fills of the response commands.
#include "response/commands/command_lists.hpp"

#include <algorithm>
#include <cstdio>

#include "environment/library/table_access.hpp"
#include "environment/library/wave_directions.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/command_callbacks.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {
// One constant sizes the buffers and is passed as the limit to RSLNAM and QVFWDA, so buffer and
// limit cannot drift apart.
constexpr std::int32_t kListCapacity = 99999;
}  // namespace

namespace response {

std::vector<std::string> list_names(std::string_view field, std::string_view type, ListPlace place) {
    DirectoryBracket bracket;
    // A failed switch gives an empty list, which fill_name_list then treats like an empty table,
    // with the same refusal.
    if (place == ListPlace::kRoot && bracket.switch_to(1) != 0) return {};
    std::vector<std::string> names(kListCapacity, std::string(72, ' '));
    std::int32_t count = 0;
    RSLNAM(field, type, kListCapacity, count, names);
    // The clamp bounds the count before it becomes a size: -1 gives no names, and a count above
    // 99999 cannot append empty strings.
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, kListCapacity)));
    return names;
}

void fill_name_list(std::string_view ident, std::string_view field, std::string_view type, ListPlace place,
                    std::string_view empty, bool append_none, std::int32_t& status) {
    status = 0;
    std::vector<std::string> names = list_names(field, type, place);
    // Added before the test for emptiness, so with append_none a table without names gives the
    // single entry "NONE" and is not refused.
    if (append_none && names.size() < static_cast<std::size_t>(kListCapacity)) names.push_back("NONE");
    if (names.empty() && !empty.empty()) {
        refuse_for_lack(empty);
        status = 1;
        return;
    }
    if (!dialog::put_texts(ident, names)) status = 1;
}

void fill_direction_list(std::string_view ident, std::int32_t& status) {
    status = 0;
    std::vector<float> dirs(kListCapacity);
    std::int32_t n = 0, over = 0;
    {
        // The inner block ends the bracket's life before the dialog is written, so only the read
        // of the directions lies within it.
        DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) {
            status = 1;
            return;
        }
        QVFWDA(kListCapacity, n, dirs, over);
    }
    dirs.resize(static_cast<std::size_t>(std::clamp(n, 0, kListCapacity)));
    if (!dialog::put_reals(ident, dirs)) status = 1;
}

bool holds_record(std::string_view field, std::string_view type, ListPlace place) {
    DirectoryBracket bracket;
    // A failed switch answers the same as a table without a matching record.
    if (place == ListPlace::kRoot && bracket.switch_to(1) != 0) return false;
    return QVRCEX(field, type, " ") != 0;
}

std::string direction_texts(const std::vector<float>& directions) {
    std::string out;
    for (std::size_t k = 0; k < directions.size(); ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", double(directions[k]));
        // The last entry takes " and ", the ones between take a comma: with three directions k = 1
        // adds ", " and k = 2 adds " and ".
        if (k > 0) out += k + 1 == directions.size() ? " and " : ", ";
        out += text;
    }
    return out;
}

void refuse_two(std::string_view first, std::string_view second) {
    MSGPUT(first);
    MSGPUT(second);
    MSGUSE(2);
    (void)XSNEWT(1);
}

}  // namespace response
