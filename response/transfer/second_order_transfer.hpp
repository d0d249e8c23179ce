// response/transfer/second_order_transfer.hpp
//
// Second-order transfer functions of one body from the result interface file: the
// sum- and difference-frequency excitation forces and motions (W2EXFDIF, W2EXFSUM,
// W2MOTDIF, W2MOTSUM) become six second-order response variables each (FRCDIF1 to
// FRCDIF6 and so on, one per degree of freedom), stored for every pair of wave
// directions through the second-order store.
//
// Record words: 2 the body number, 3 the second-order result reference (WDRESREF of
// order 2), 4 equal to 1.0 when the values are complex, then per component 1 to 6
// the real and the imaginary part (the imaginary part 0 when word 4 is not 1.0).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Stores the body's second-order records as second-order transfer functions for the
// Froude number; DEPENDENCY is stored with each variable; LOWEST and HIGHEST widen to
// every frequency met. STATUS 0, or -1 on a failure (the records stored before stay).
void RS2TRN(float FROUDE, std::int32_t BODY, float DEPENDENCY, float& LOWEST, float& HIGHEST, std::int32_t& STATUS);
// The distinct direction pairs (degrees) of the data group's records of the body, at
// most CAPACITY, and the complex flag of its first record. STATUS 0; 1 the list is
// full; -2 the data group is absent or holds no record of the body; -1 a failure.
void RS2DIR(std::string_view CARD, std::int32_t BODY, std::int32_t CAPACITY, std::int32_t& COUNT,
            std::span<float> FIRST, std::span<float> SECOND, std::int32_t& COMPLEX, std::int32_t& STATUS);
// The entries of the body's records for the direction pair: per component a block of
// CAPACITY places in each of the four lists (component k from position k x CAPACITY).
// STATUS 0; 1 a block is full; -1 a failure.
void RS2VAL(std::string_view CARD, std::int32_t BODY, float FIRST, float SECOND, std::int32_t COMPONENTS,
            std::int32_t CAPACITY, std::int32_t& COUNT, std::span<float> FREQUENCY1, std::span<float> FREQUENCY2,
            std::span<float> REAL, std::span<float> IMAGINARY, float& LOWEST, float& HIGHEST, std::int32_t& STATUS);
