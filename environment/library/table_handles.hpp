// environment/library/table_handles.hpp
//
// Field handles of the environment tables, resolved by name once and kept together
// with the number of the directory they belong to, so that routines serving several
// directories resolve them again when the current directory has changed.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace environment {

class FieldHandles {
public:
    explicit FieldHandles(std::initializer_list<std::string_view> names) : names_(names), ids_(names.size()) {}
    // Resolves the names when the current directory differs from the remembered one
    // (always == false) or when nothing was resolved yet; true when all fields exist.
    bool ensure(bool per_directory = true);
    // Forgets the handles (the next ensure resolves again).
    void reset() { directory_ = -1; }
    std::int32_t table() const { return table_; }
    // Field id of name i of the list; 0 when that field does not exist.
    std::int32_t field(std::size_t i) const { return ids_[i]; }
    bool has(std::size_t i) const { return ids_[i] > 0; }

private:
    std::vector<std::string_view> names_;
    std::vector<std::int32_t> ids_;
    std::int32_t table_ = 0;
    std::int32_t directory_ = -1;
    bool complete_ = false;
};

// The text blank-padded (or cut) to n characters.
std::string padded_text(std::string_view text, std::size_t n);

}  // namespace environment
