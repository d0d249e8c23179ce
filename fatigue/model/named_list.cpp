// fatigue/model/named_list.cpp
//
// The named-entry list.
#include "fatigue/model/named_list.hpp"

#include <string>
#include <vector>

namespace {

struct NamedEntry {
    std::int32_t value = 0;
    std::string name;
};

const std::vector<NamedEntry>& entries() {
    static const std::vector<NamedEntry> list;
    return list;
}

}  // namespace

bool TVNamedListNotEmpty() { return !entries().empty(); }

// The empty test must come first, because back() on an empty vector is undefined behaviour; with
// the const list above, the answer is 0.
std::int32_t TVNamedListLastValue() { return entries().empty() ? 0 : entries().back().value; }
