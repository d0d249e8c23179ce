// numerics/machine_constants.cpp
//
// The three machine-constant tables and the version routine of PIVEN.
#include "numerics/machine_constants.hpp"

#include <array>
#include <bit>

#include "numerics/error_package.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/versions/version_registry.hpp"

namespace {

constexpr std::array<std::int32_t, 16> kIntegerConstants = {
    5,           // standard input unit
    6,           // standard output unit
    7,           // punch unit
    6,           // error-message unit
    32,          // bits per integer word
    4,           // characters per integer word
    2,           // integer base
    31,          // integer digits
    2147483647,  // largest integer
    2,           // floating-point base
    24,          // single-precision mantissa digits
    -127,        // single-precision smallest exponent
    127,         // single-precision largest exponent
    56,          // double-precision mantissa digits
    -127,        // double-precision smallest exponent
    127,         // double-precision largest exponent
};

constexpr std::array<std::uint32_t, 5> kSingleBits = {
    0x00800001u,  // smallest positive magnitude
    0x7F000000u,  // largest magnitude, 2**127
    0x33800000u,  // smallest relative spacing, 2**-24
    0x34000000u,  // largest relative spacing, 2**-23
    0x3E9A2099u,  // log10(2)
};

constexpr std::array<std::uint64_t, 5> kDoubleBits = {
    0x00100000000F383Cull,  // smallest positive magnitude
    0x7FEFFFFFFFBE12CAull,  // largest magnitude
    0x3CA0000000000002ull,  // smallest relative spacing
    0x3CB0000000000002ull,  // largest relative spacing
    0x3FD34413509F79FFull,  // log10(2)
};

}  // namespace

std::int32_t I1MACH(std::int32_t i) {
    if (i >= 1 && i <= 16) return kIntegerConstants[static_cast<std::size_t>(i - 1)];
    numerics::write_error_record("1ERROR    1 IN I1MACH - I OUT OF BOUNDS");
    numerics::issue_error_records();
    platform::stop_program(1, "I1MACH: index out of bounds");
}

float R1MACH(std::int32_t i) {
    if (i < 1 || i > 5) return 0.0f;
    return std::bit_cast<float>(kSingleBits[static_cast<std::size_t>(i - 1)]);
}

double D1MACH(std::int32_t i) {
    if (i < 1 || i > 5) return 0.0;
    return std::bit_cast<double>(kDoubleBits[static_cast<std::size_t>(i - 1)]);
}

void VERSION_11(std::span<char> module_name, std::span<char> subtitle, std::span<char> version,
                std::span<char> impl_update, std::span<char> further_text,
                std::span<char> version_date) {
    versions::answer_version("PIVEN", "", "5.4-06", __DATE__, module_name, subtitle, version,
                             impl_update, further_text, version_date);
}
