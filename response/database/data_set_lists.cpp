// response/database/data_set_lists.cpp
//
// RSLNAM and RSBLST.
#include "response/database/data_set_lists.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "environment/library/name_lists.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using services::trim_trailing;

// Lists the groups of the types into NAMES; true when every group was listed
// without the list filling up before the last.
bool list_groups(std::span<const std::string_view> types, std::int32_t capacity, std::int32_t& count,
                 std::span<std::string> names, std::int32_t& count_after_two) {
    count = 0;
    count_after_two = 0;
    for (std::size_t g = 0; g < types.size(); ++g) {
        // With capacity 10 and groups of 6 and 4, the third group has no room and the answer is
        // false, which keeps RSLNAM from sorting.
        if (g > 0 && count >= capacity) return false;
        const std::int32_t room = capacity - count;
        std::int32_t n = 0;
        QVFLNA("TRC.NAM", types[g], room, n, names.subspan(static_cast<std::size_t>(count)), 0);
        count += n;
        if (g == 1) count_after_two = count;
    }
    return true;
}

}  // namespace

void RSLNAM(std::string_view FIELD, std::string_view TYPE, std::int32_t CAPACITY, std::int32_t& COUNT,
            std::span<std::string> NAMES) {
    COUNT = 0;
    // Limited to the size of NAMES as well, so that the subspans taken from it stay in range; a
    // negative capacity becomes 0.
    const std::int32_t capacity = std::clamp<std::int32_t>(CAPACITY, 0, static_cast<std::int32_t>(NAMES.size()));
    const std::string_view field = trim_trailing(FIELD);
    const std::string_view type = trim_trailing(TYPE);
    if (field == "TRC.NAM" && (type.empty() || type == "BASIC")) {
        std::int32_t after_two = 0;
        if (type.empty()) {
            // The first two groups keep their place and listing order; the other eight are sorted
            // as one run. With 7 names in the first two and 12 in all, the 5 from index 7 on are
            // sorted.
            if (list_groups(response::kResponseTypes, capacity, COUNT, NAMES, after_two) && COUNT > after_two)
                QVSRTN(COUNT - after_two,
                       NAMES.subspan(static_cast<std::size_t>(after_two), static_cast<std::size_t>(COUNT - after_two)));
        } else {
            (void)list_groups(response::kBasicResponseTypes, capacity, COUNT, NAMES, after_two);
        }
        return;
    }
    QVFLNA(FIELD, TYPE, capacity, COUNT, NAMES, 0);
    if (field == "SPP.NAM" && COUNT > 0) QVSRTN(COUNT, NAMES.first(static_cast<std::size_t>(COUNT)));
}

void RSBLST(std::string_view NAME, std::span<char> CODE, std::span<char> FIRST, std::span<char> SECOND,
            std::int32_t& STATUS) {
    STATUS = 0;
    services::blank(CODE);
    services::blank(FIRST);
    services::blank(SECOND);
    std::vector<std::string> names(static_cast<std::size_t>(response::kMaxDataSets), std::string(17, ' '));
    std::int32_t count = 0;
    {
        response::DirectoryBracket bracket;
        // If the switch fails the count stays 0, so no body can match and STATUS becomes -1.
        if (bracket.switch_to(1) == 0) QVFLNA("SUP.NAM", " ", response::kMaxDataSets, count, names, 0);
    }
    names.resize(static_cast<std::size_t>(count));
    const auto common = std::find_if(names.begin(), names.end(), [](const std::string& n) {
        return trim_trailing(n) == response::kCommonArea;
    });
    // The COMMON area is no body, and taking it out also keeps it from counting in the positions
    // put into CODE. Erasing at end() would be undefined, hence the test.
    if (common != names.end()) names.erase(common);

    const std::string_view name = NAME;
    std::size_t first = names.size(), second = names.size(), h = 0;
    for (std::size_t e = 0; e < names.size(); ++e) {
        const std::string_view body = trim_trailing(names[e]);
        // The first entry in list order that begins NAME is taken. A blank entry would match any
        // name, so it is passed over.
        if (!body.empty() && name.substr(0, body.size()) == body) {
            first = e;
            h = body.size() + 1;  // one character after the first name is skipped
            break;
        }
    }
    if (first == names.size()) {
        STATUS = -1;
        return;
    }
    // For "HULL-BARGE" and the body "HULL", h is 5 and the rest is "BARGE". The length test
    // matters because substr throws when h lies beyond the end.
    const std::string_view rest = h < name.size() ? trim_trailing(name.substr(h)) : std::string_view{};
    for (std::size_t j = 0; j < names.size(); ++j)
        if (!rest.empty() && trim_trailing(names[j]) == rest) second = j;
    services::copy_padded(FIRST, trim_trailing(names[first]));
    // A rest that is empty or names no body makes NAME a single body: CODE gets the name itself
    // and SECOND stays blank.
    if (second == names.size()) {
        services::copy_padded(CODE, name);
        return;
    }
    services::copy_padded(SECOND, trim_trailing(names[second]));
    char code[8];
    // Positions count from 1 in the list without COMMON: indexes 2 and 11 give " 3.12".
    std::snprintf(code, sizeof code, "%2d.%2d", static_cast<int>(first + 1), static_cast<int>(second + 1));
    services::copy_padded(CODE, code);
}
