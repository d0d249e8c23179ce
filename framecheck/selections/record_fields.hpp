// framecheck/selections/record_fields.hpp
//
// Field handles by qualified name (such as "MEM.NAM") and the reading of a text-array
// field of one record: the small lookups that the member selections and the element
// selection criteria share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framecheck {

// A field handle: its table and field id; 0 where the name did not resolve.
struct Field {
    std::int32_t table = 0, id = 0;
    bool exists() const { return table > 0 && id > 0; }
};

// The handle of a qualified field name; an empty handle where the name is unknown.
Field resolve(std::string_view name);

// The texts of a text-array field of a record, each of width characters; none for an
// empty handle or a record number below 1.
std::vector<std::string> texts_of(const Field& f, std::int32_t record, std::int32_t width);

}  // namespace framecheck
