// graphics/drivers/national_sets.cpp
//
// The replacement table of the national character sets.
#include "graphics/drivers/national_sets.hpp"

#include <array>

namespace graphics {
namespace {

// Holds the replaceable codes and, per national set, a row of replacements in the same column
// order; the lookup finds the column by code and the row by set. Both tables must keep that order
// in step.
constexpr std::array<std::int32_t, 12> kNationalCodes = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// Rows of sets 2..11.
constexpr std::array<std::array<std::int32_t, 12>, 10> kReplacements = {{
    {35, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 175},
    {35, 164, 64, 196, 214, 197, 94, 96, 228, 246, 229, 175},
    {35, 36, 167, 196, 214, 220, 94, 96, 228, 246, 252, 223},
    {163, 36, 224, 176, 231, 167, 94, 96, 233, 249, 232, 168},
    {163, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 175},
    {163, 36, 167, 176, 231, 233, 94, 249, 224, 242, 232, 236},
    {163, 36, 167, 161, 209, 191, 94, 96, 176, 241, 231, 126},
    {35, 36, 167, 195, 199, 213, 94, 96, 227, 231, 245, 176},
    {167, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 126},
    {35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},
}};

}  // namespace

std::int32_t national_character(std::int32_t code, std::int32_t set) {
    // Rows start at set 2, hence the index set - 2: code 91 sits in column 3, so set 2 turns it
    // into 198. Sets without a row return the code unchanged.
    if (set < 2 || set > 11) return code;
    for (std::size_t k = 0; k < kNationalCodes.size(); ++k)
        if (kNationalCodes[k] == code) return kReplacements[static_cast<std::size_t>(set - 2)][k];
    // A code outside the twelve is the same in every set.
    return code;
}

}  // namespace graphics
