// environment/library/tests/record_lookup.hpp
//
// Lookups of the tests that read back what the environment code stored: the table and
// field of a qualified field name, the record count of a table, a record by its key
// text, and a stored text without its trailing blanks.
#pragma once
#include <cstdint>
#include <string>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"

namespace env_test {

// The table of a qualified field name; 0 where the name is unknown.
inline std::int32_t table_of(const std::string& field) {
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM(field, t, f, k, st);
    return st == 0 ? t : 0;
}

// The field id of a qualified field name; 0 where the name is unknown.
inline std::int32_t field_of(const std::string& field) {
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM(field, t, f, k, st);
    return st == 0 ? f : 0;
}

// The number of records of the table that holds the field.
inline std::int32_t record_count(const std::string& any_field) {
    std::int32_t n = -1;
    RQNREC(table_of(any_field), n);
    return n;
}

// The record whose key field holds the key, blank-padded to length; -1 where none does.
inline std::int32_t find_record(const std::string& key_field, std::string key, std::size_t length) {
    key.resize(length, ' ');
    std::int32_t pos = 0, rec = -1;
    RQFNDC(table_of(key_field), field_of(key_field), key, pos, rec);
    return rec;
}

// The text field of a record, read n characters wide, without its trailing blanks.
inline std::string stored_text(const std::string& f, std::int32_t rec, std::size_t n) {
    std::string v(n, ' ');
    std::int32_t nchar = static_cast<std::int32_t>(n);
    RQXC1(storage::JGET, table_of(f), rec, field_of(f), v, nchar);
    return v.substr(0, v.find_last_not_of(' ') + 1);
}

}  // namespace env_test
