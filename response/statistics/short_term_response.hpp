// response/statistics/short_term_response.hpp
//
// RSSTRE: the short-term response curves of one response variable. For each main
// direction that the variable's transfer function has and each of its Froude numbers
// one function record "SHO-TRM-RESP" of the current data set, named "ISR" with its
// number from the data set's counter "MAX_ST_RESP": per wave spectrum, in the order
// given, the sea state's zero up-crossing period 2 pi sqrt(m0 / m2) of the spectrum's
// ordinates (the abscissa) and the response (the ordinate): the significant response
// per unit Hs, or for a drift force the expected value per unit Hs^2 (RSSEAS). One
// parameter: the number of wave spectra.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The variable NAME, the NDIR main directions DIRS (degrees), the NSPEC wave spectra
// (each entry's first 8 characters the name) and the spreading function ("NONE" for
// a long-crested sea). STATUS 0; -1 when the variable is missing or a sea state,
// a store or the 99999th record failed, with the records stored before kept. A main
// direction that the variable's values do not cover makes nothing and is passed over
// without a word; LACKING, when given, receives those directions (each once).
void RSSTRE(std::string_view NAME, std::int32_t NDIR, std::int32_t NSPEC, std::span<const float> DIRS,
            std::span<const std::string> SPECTRA, std::string_view SPREADING, std::int32_t& STATUS,
            std::vector<float>* LACKING = nullptr);

namespace response {
// The zero up-crossing period of the sea state of a wave spectrum (directory 1): the
// period its record holds (the ISSC form's mean period T1 turned into Tz by the
// ratio of its moments), else 2 pi sqrt(m0 / m2) of its own ordinates; false when
// the spectrum cannot be read (reported).
bool sea_state_period(std::string_view spectrum, float& tz);
// Tz / T1 of the Pierson-Moskowitz form S = A w^-5 exp(-B w^-4) of the ISSC spectrum:
// Gamma(3/4) / sqrt(Gamma(1/2)).
inline constexpr float kZeroCrossingPerMeanPeriod = 0.92044179f;
}  // namespace response
