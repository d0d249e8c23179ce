// platform/edits/edit_core.hpp
//
// Inner layer of the Fortran edit library, shared by the public edit functions and the
// format interpreter: the output edits with sign control and a result that tells a value
// that did not fit apart from an edit that is not valid. Not for use outside
// platform/edits.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/edits/fortran_edits.hpp"

namespace platform::edits_core {

enum class PutResult : std::uint8_t {
    Fit,       // the value was written
    Overflow,  // the field is asterisks: the value did not fit
    Bad,       // the edit itself is not valid (e.g. scale factor for E); asterisks
};

// Sign control of the output edits: plus = true is SP (a '+' before non-negative
// values); false is S/SS (no plus sign).
struct OutSign {
    bool plus = false;
};

// Output edits into a field of field.size() characters. Letter is 'E' or 'D' for the
// exponent edit; es selects the ES edit (scale factor ignored).
PutResult put_i(std::span<char> field, std::int64_t value, int m, OutSign sign);
PutResult put_f(std::span<char> field, double value, int d, int scale, OutSign sign);
PutResult put_e(std::span<char> field, double value, int d, int scale, int e, char letter,
                bool es, OutSign sign);
// single: the value is single precision (the G range test then runs in float).
PutResult put_g(std::span<char> field, double value, int d, int scale, int e, OutSign sign,
                bool single);
PutResult put_l(std::span<char> field, bool value);
void put_a(std::span<char> field, std::string_view text);

// Minimal-width forms (I0, F0.d, L0), appended to out.
void append_i0(std::string& out, std::int64_t value, int m, OutSign sign);
void append_f0(std::string& out, double value, int d, int scale, OutSign sign);

}  // namespace platform::edits_core
