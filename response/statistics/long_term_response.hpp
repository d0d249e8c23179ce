// response/statistics/long_term_response.hpp
//
// The long-term response of one response variable, or of slamming in one point,
// over the sea states of the wave environment that RSENVD has built:
//  - RSLTRE fits a Weibull distribution to the long-term exceedance probabilities
//    per response cycle of ten response levels, per direction and for all
//    directions together, and stores the responses at the probability levels of
//    the setting L_T_PROBABILITY;
//  - RSLTRS computes the same probabilities on 1000 levels and reads the responses
//    at the probability levels and at the return periods of the setting RETURN
//    PERIOD by interpolation in that table, without a fit.
// Both store a long-term response (LTC/LTD) of the current data set named by the
// variable or the point: one record per direction and Froude number, plus direction
// 361 for all directions when the direction probabilities sum to 1.
//
// One pass per Froude number of the transfer function (one pass at reduced speed
// with speed reduction): phase 1 fills the short-term tables per direction and cell
// (pair, for slamming), phase 2 sums the short-term exceedances weighted by the cell
// probability over the mean period, in double precision, repeating a direction with
// a wider level range (at most five times) until its top level reaches the wanted
// probability band.
//
// STATUS 0: done, or nothing to do (a drift force, reported); -1: failed with a
// message (no transfer function, no usable Froude number, a missing spectrum, a
// failed fit or store); the records of earlier passes stay.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "response/statistics/short_term_distributions.hpp"

namespace response {

// The arguments of a long-term response run.
struct LongTermRequest {
    std::string_view name;              // the response variable, or the point of a slamming run
    std::int32_t slamming = 0;          // 1: slamming in the point from SLAM__RM and SLAM__RV
    std::int32_t speed_reduction = 0;   // the SPEED_REDUCT setting; 1: speed reduced per sea state
    float rho = 1025.0f, gravity = 9.81f, char_length = 1.0f;
    float threshold = 0.0f;             // slamming: the threshold relative velocity
    std::span<const float> directions;  // degrees, in the order of the environment
    std::span<const float> slamming_coefficients;
    std::span<const float> point_values;  // slamming: -(z / L) of the point
};

// The short-term tables of the last run (the graphs read them).
ShortTermResponseTables& long_term_tables();

// The wall time of the last run's two phases, summed over its passes, in seconds
// (read by the benchmarks).
struct LongTermPhaseTimes {
    double short_term = 0.0;  // phase 1: the short-term tables
    double levels = 0.0;      // phase 2: the level loop, fits and combinations
};
const LongTermPhaseTimes& long_term_phase_times();

}  // namespace response

void RSLTRE(const response::LongTermRequest& REQUEST, std::int32_t& STATUS);
void RSLTRS(const response::LongTermRequest& REQUEST, std::int32_t& STATUS);
