// response/commands/command_lists.hpp
//
// The list fills that the CREATE, CHANGE and RUN commands of the response-statistics
// part share: the names of a key field (of the data set or of directory 1) put under
// a list's identifier, refused with the command's message when there are none; the
// wave directions of the model and their names in messages; and the test whether a
// table holds a record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace response {

// Where a list's table lies.
enum class ListPlace { kDataSet, kRoot };

// The names of FIELD whose type begins with TYPE (blank: all) in the place, at most
// 99999, 72 characters each.
std::vector<std::string> list_names(std::string_view field, std::string_view type, ListPlace place);
// Puts the names under IDENT; an empty list is refused with EMPTY (a line and a blank
// line at severity 2, a new try) unless EMPTY is empty. APPEND_NONE adds the entry
// "NONE" after the names. STATUS 0, or 1 on a refusal or a failed put.
void fill_name_list(std::string_view ident, std::string_view field, std::string_view type, ListPlace place,
                    std::string_view empty, bool append_none, std::int32_t& status);
// The wave directions of the model (directory 1) in degrees as a real vector under
// IDENT; STATUS 1 when the put failed.
void fill_direction_list(std::string_view ident, std::int32_t& status);
// True when the table of FIELD in the place holds a record whose type begins with
// TYPE (blank: any record).
bool holds_record(std::string_view field, std::string_view type, ListPlace place);
// Issues the two refusal lines at severity 2 and asks for a new try.
void refuse_two(std::string_view first, std::string_view second);
// The wave directions (degrees) as the messages name them: "270.00", "0.00 and
// 90.00", "0.00, 90.00 and 180.00".
std::string direction_texts(const std::vector<float>& directions);

}  // namespace response
