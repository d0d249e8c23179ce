// fatigue/model/named_list.hpp
//
// A list of named integer entries kept for the program run, which the long-term
// distribution dialogs ask whether it holds entries and for the value of its last
// entry. No operation of the program adds an entry, so it stays empty and the two
// questions answer false and 0.
#pragma once
#include <cstdint>

// True when the list holds entries.
bool TVNamedListNotEmpty();
// The value of the last entry; 0 when the list is empty.
std::int32_t TVNamedListLastValue();
