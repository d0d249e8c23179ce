// response/commands/dialog_access.hpp
//
// The dialog values of the response commands, read and written by identifier
// through the toolkit's value routines. Every reader answers false when the toolkit
// refused the exchange (the caller ends its action with status 1); a value that the
// dialog does not hold reads as absent where the command allows it (an empty list,
// a blank text). Texts are returned blank-padded to the length asked for.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace response::dialog {

// A text or an alternative of LENGTH characters; an absent value fails.
bool text(std::string_view key, std::size_t length, std::string& out);
// The same, an absent value reading as blank.
bool optional_text(std::string_view key, std::size_t length, std::string& out);
bool real(std::string_view key, float& out);
bool integer(std::string_view key, std::int32_t& out);
// Vectors of at most CAPACITY values; an absent value reads as an empty vector. A
// vector longer than the capacity fails (the toolkit reports it).
bool reals(std::string_view key, std::int32_t capacity, std::vector<float>& out);
bool integers(std::string_view key, std::int32_t capacity, std::vector<std::int32_t>& out);
bool texts(std::string_view key, std::int32_t capacity, std::size_t length, std::vector<std::string>& out);

// True when the dialog holds an item of that identifier, with a value or without.
bool has(std::string_view key);

// Writers; false when the toolkit refused the exchange.
bool put_text(std::string_view key, std::string_view value);
bool put_real(std::string_view key, float value);
bool put_reals(std::string_view key, std::span<const float> values);
bool put_integers(std::string_view key, std::span<const std::int32_t> values);
bool put_texts(std::string_view key, std::span<const std::string> values);
// Marks the fields empty; false at the first refusal.
bool clear(std::initializer_list<std::string_view> keys);
// The validation state of an item: -1 enables it, 0 or 1 disables it.
bool validate(std::string_view key, std::int32_t state);
// Sets or clears application states (the "IfAppState" of the items).
bool app_states(std::initializer_list<std::string_view> set, std::initializer_list<std::string_view> cleared);

// The position (from 1) of TEXT in the list, without regard to case and trailing
// blanks; 0 when it is not in the list.
std::int32_t position(std::string_view text, std::initializer_list<std::string_view> list);

}  // namespace response::dialog
