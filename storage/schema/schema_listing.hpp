// storage/schema/schema_listing.hpp
//
// A plain-text listing of the tables and fields of the current directory, in the
// order in which they were declared: per table a line with its name and title, per
// field a line with its name, kind (for a dynamic array its dynamic kind), fixed
// array length, character length, key block size and description. The listing is
// how the stored schema of a model database is compared with the one the program
// is meant to write.
#pragma once
#include <string>
#include <string_view>

namespace storage {

// The name of a field kind (101 "JIVAR" ... 128 "JCARD"), or the number as text.
std::string field_kind_name(std::int32_t kind);

// The listing of the current directory; empty when none is current. Lines:
//   table NAME | TITLE
//     FIELD | KIND | FIXED | CHARS | KEYBLOCK | DESCRIPTION
// with "-" for a size that does not apply and trailing blanks removed.
std::string schema_listing();

}  // namespace storage
