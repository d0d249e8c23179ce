// response/transfer/scatter_transfer.hpp
//
// The scatter diagrams of a result interface file (data group WSCATTER, keyed by the
// diagram number and a part number) stored as wave statistics of the current (root)
// directory: one record per diagram, its cells with the shape "PDPM1" and no
// spreading, and a diagram of a global wave direction attached to the model's wave
// direction record of that direction (turned by "STRUCT ORIENT").
//
// Part 1 of a diagram: word 4 the result reference of its direction (0 or less for
// an omnidirectional diagram), 5 the value kind (2.0 numbers of occurrences, else
// probabilities), 6 the number of rows, 7 the rows held by part 1, 8 the number of
// columns (3: Hs, Tz, value), the rows from word 9; further parts hold further rows
// from their word 9. Text record TDSCATTE: the diagram's name and text.
#pragma once
#include <cstdint>

// Stores the diagrams. A diagram that cannot be stored (a name that exists, a column
// count other than 3, occurrences that sum to 0, a cell outside the bounds of wave
// statistics, a direction reference without a direction) is reported and passed
// over. STATUS 0; -1 when a record of the file is damaged (the diagrams stored
// before stay).
void RSTSCD(std::int32_t& STATUS);
