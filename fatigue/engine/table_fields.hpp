// fatigue/engine/table_fields.hpp
//
// Small typed accessors of one record's fields in the current directory, for the
// run routines that write and read the RUN, USE and HOT tables: a value is read or
// written by field handle, texts blank-padded to their declared length.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"

namespace engine::fields {

inline std::string get_text(std::int32_t t, std::int32_t rec, std::int32_t f, std::int32_t length) {
    std::string s(static_cast<std::size_t>(length), ' ');
    std::int32_t n = length;
    if (t > 0 && f > 0 && rec > 0) RQXC1(storage::JGET, t, rec, f, s, n);
    return s;
}
inline void put_text(std::int32_t t, std::int32_t rec, std::int32_t f, std::string_view text, std::int32_t length) {
    std::string s(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(length))));
    s.resize(static_cast<std::size_t>(length), ' ');
    std::int32_t n = length;
    RQXC1(storage::JPUT, t, rec, f, s, n);
}
inline std::int32_t get_int(std::int32_t t, std::int32_t rec, std::int32_t f) {
    std::int32_t v = 0;
    if (t > 0 && f > 0 && rec > 0) RQXI1(storage::JGET, t, rec, f, v);
    return v;
}
inline void put_int(std::int32_t t, std::int32_t rec, std::int32_t f, std::int32_t v) {
    RQXI1(storage::JPUT, t, rec, f, v);
}
inline float get_real(std::int32_t t, std::int32_t rec, std::int32_t f) {
    float v = 0.0f;
    if (t > 0 && f > 0 && rec > 0) RQXR1(storage::JGET, t, rec, f, v);
    return v;
}
inline void put_real(std::int32_t t, std::int32_t rec, std::int32_t f, float v) { RQXR1(storage::JPUT, t, rec, f, v); }
// The arrays are handed to the kernel as they lie: a put only reads the caller's
// array (the kernel's entries take one mutable array for both directions).
inline void put_reals(std::int32_t t, std::int32_t rec, std::int32_t f, std::span<const float> v) {
    auto n = static_cast<std::int32_t>(v.size());
    std::int32_t nv = n;
    if (n > 0) RQXRA1(storage::JPUT, t, rec, f, std::span<float>(const_cast<float*>(v.data()), v.size()), n, nv);
}
inline void put_ints(std::int32_t t, std::int32_t rec, std::int32_t f, std::span<const std::int32_t> v) {
    auto n = static_cast<std::int32_t>(v.size());
    std::int32_t nv = n;
    if (n > 0)
        RQXIA1(storage::JPUT, t, rec, f, std::span<std::int32_t>(const_cast<std::int32_t*>(v.data()), v.size()), n, nv);
}
inline std::vector<float> get_reals(std::int32_t t, std::int32_t rec, std::int32_t f, std::int32_t n) {
    std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    std::int32_t got = 0;
    if (n > 0) RQXRA1(storage::JGET, t, rec, f, v, n, got);
    return v;
}
inline std::vector<std::int32_t> get_ints(std::int32_t t, std::int32_t rec, std::int32_t f, std::int32_t n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(n, 0)), 0);
    std::int32_t got = 0;
    if (n > 0) RQXIA1(storage::JGET, t, rec, f, v, n, got);
    return v;
}

}  // namespace engine::fields
