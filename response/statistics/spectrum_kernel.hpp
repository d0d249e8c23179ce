// response/statistics/spectrum_kernel.hpp
//
// The response-spectrum kernel of the response analyses and the description texts
// of what they create. A response spectrum is formed at the wave spectrum's own
// frequencies: the transfer function is brought onto them first (its amplitude
// interpolated linearly, its phase from the linear interpolation of its real and
// imaginary parts), so that every spectrum kind and both spectrum forms (auto and
// co-spectrum) see the same transfer function, and the co-spectrum of a variable
// with itself is its auto spectrum. Single precision, as the stores keep the values.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// N ordinates OUT of a response spectrum from the transfer-function values (RE1, IM1;
// RE2, IM2 the second variable's) at the N spectrum ordinates SPEC: OPTION 1 the
// auto spectrum |H1|^2 S, OPTION 2 the co-spectrum Re(H1 conj H2) S. DRIFT set (a
// mean-drift coefficient, which acts on the spectrum linearly): Re(H1) S. ROOTS set:
// SPEC holds the square roots of the spectrum (a user-tabulated spectrum as it is
// resampled), which are squared back first.
void RSRSPK(std::int32_t N, std::int32_t OPTION, std::int32_t DRIFT, std::int32_t ROOTS, std::span<const float> RE1,
            std::span<const float> IM1, std::span<const float> RE2, std::span<const float> IM2,
            std::span<const float> SPEC, std::span<float> OUT);

// The description of a created spectrum or short-term record, 72 characters: the
// variable (NAME2 not blank: "-" and NAME2), "Dir=" and the main direction as an
// integer, "Fro=" and the Froude number with two decimals when the current data set
// has forward speed, the first wave-spectrum name ("-" and LAST when it differs) and
// the spreading name unless it is "NONE", two blanks between the parts; cut at 72.
void RSDTXT(std::string_view NAME1, std::string_view NAME2, float DIRECTION, std::string_view FIRST,
            std::string_view LAST, std::string_view SPREADING, float FROUDE, std::span<char> TEXT);

namespace response {

// The NX transfer-function values (X, RE, IM) at the NG frequencies G, as the kernel
// takes them: zero outside the table (the resampling walk of the environment
// module). OUT_RE and OUT_IM hold NG values.
void transfer_on(std::int32_t NX, std::span<const float> X, std::span<const float> RE, std::span<const float> IM,
                 std::int32_t NG, std::span<const float> G, std::span<float> OUT_RE, std::span<float> OUT_IM);

// The title layout shared by the descriptions and the curve titles: NAME1 ("-" and
// NAME2 when not blank), "Dir=" and the direction text, "Fro=" and the Froude text
// when it is not empty, FIRST ("-" and LAST when not blank and different), the
// spreading name unless "NONE", two blanks between the parts; cut at width.
std::string title_layout(std::string_view name1, std::string_view name2, std::string_view direction,
                         std::string_view froude, std::string_view first, std::string_view last,
                         std::string_view spreading, std::size_t width);
// True when a title of that layout names the wave spectrum as its FIRST, as its LAST
// or, with SERIES (the title of a short-term response over the spectra of a prefix
// and a range of numbers, FIRST-LAST), as one of the series between them.
bool title_names_spectrum(std::string_view title, std::string_view spectrum, bool series);

}  // namespace response
