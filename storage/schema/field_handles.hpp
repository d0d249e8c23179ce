// storage/schema/field_handles.hpp
//
// Field handles resolved by name once and kept: a routine lists the fields it uses
// and asks ensure() before each use. The handles belong to one open database (its
// epoch) and, unless a routine serves one directory only, to one directory: they
// are resolved again when either has changed, so a second model of one program
// run, and every test, reads the right fields.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace storage {

class FieldHandles {
public:
    explicit FieldHandles(std::initializer_list<std::string_view> names) : names_(names), ids_(names.size()) {}
    // Resolves the names when nothing was resolved yet, when a name was missing at
    // the last try, when the database epoch has changed or (per_directory) when the
    // current directory differs from the remembered one; true when all fields exist.
    bool ensure(bool per_directory = true);
    // Forgets the handles (the next ensure resolves again).
    void reset() { directory_ = -1; }
    // Table of the first field that exists (0 when none).
    std::int32_t table() const { return table_; }
    // Field id of name i of the list; 0 when that field does not exist.
    std::int32_t field(std::size_t i) const { return ids_[i]; }
    bool has(std::size_t i) const { return ids_[i] > 0; }

private:
    std::vector<std::string_view> names_;
    std::vector<std::int32_t> ids_;
    std::int32_t table_ = 0;
    std::int32_t directory_ = -1;
    std::uint64_t epoch_ = 0;
    bool complete_ = false;
};

}  // namespace storage
