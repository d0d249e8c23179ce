// interface/integer_stack.cpp
//
// The integer stack of the superelement walk.
#include "interface/integer_stack.hpp"

#include <array>

#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

// Single process-wide state behind all five functions below, so a caller that clears or pops
// affects every other user. count is both the depth and the index of the next free slot: pushing 7
// on an empty stack stores it in entries[0] and makes count 1.
struct IntegerStack {
    std::int32_t count = 0;                              // entries in use; 0 empty
    std::array<std::int32_t, kIntegerStackSize> entries{};  // entries 1..200 at 0..199
};

IntegerStack& stack() {
    static IntegerStack s;
    return s;
}

}  // namespace

void ISCLR() { stack().count = 0; }

void IPUSH(std::int32_t value) {
    IntegerStack& s = stack();
    // The bounds are tested before the store because count indexes the array directly; flag -1
    // reports a negative count, -2 a full stack.
    if (s.count >= kIntegerStackSize || s.count < 0) {
        MSGPUT("ERROR RETURN FROM IPUSH, ERROR FLAG= $$$$$");
        MSIINT(s.count < 0 ? -1 : -2);
        MSGUSE(2);
        SYSERR("IPUSH");
    }
    s.entries[static_cast<std::size_t>(s.count)] = value;
    ++s.count;
}

bool ISEMP() { return stack().count <= 0; }

void IPOP(std::int32_t& value) {
    IntegerStack& s = stack();
    if (s.count <= 0 || s.count > kIntegerStackSize) {
        MSGPUT("ERROR RETURN FROM IPOP, ERROR FLAG= $$$$$ ");
        MSIINT(s.count <= 0 ? -1 : -2);
        MSGUSE(2);
        SYSERR("IPOP");
    }
    --s.count;
    value = s.entries[static_cast<std::size_t>(s.count)];
}

namespace interface {
std::int32_t stack_count() { return stack().count; }
}  // namespace interface
