// interface/integer_stack.hpp
//
// The toolkit's one integer stack (200 entries), on which the superelement walk
// keeps its place in the tree. Overflow and underflow are misuse: reported and
// fatal. Callers that walk data of a file check the depth before they push.
#pragma once
#include <cstdint>

inline constexpr std::int32_t kIntegerStackSize = 200;

// Empties the stack.
void ISCLR();
// Puts the value on top (fatal when the stack is full).
void IPUSH(std::int32_t value);
// True when the stack is empty.
bool ISEMP();
// Takes the top value off (fatal when the stack is empty).
void IPOP(std::int32_t& value);

namespace interface {
// Number of entries on the stack.
std::int32_t stack_count();
}  // namespace interface
