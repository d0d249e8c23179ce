// environment/library/gauss_rules.hpp
//
// Fixed Gauss rules that the environment module integrates with (the 20-point
// Gauss-Laguerre rule of the incomplete gamma integral, the 60-point Gauss-Legendre
// rule of the JONSWAP normalising integrals). Each rule is computed once by GAUSSQ, on
// first use, and kept for the rest of the run.
#pragma once

#include <array>
#include <cstdint>

#include "numerics/gauss_quadrature.hpp"

namespace environment {

// Nodes and weights of an N-point Gauss rule of GAUSSQ's kind (1 Legendre, 6 Laguerre),
// with alpha = beta = 0 and no fixed end points.
template <std::int32_t Kind, std::size_t N>
struct GaussRule {
    std::array<double, N> node{}, weight{};
    GaussRule() {
        std::array<double, N> scratch{};
        std::array<double, 2> ends{};
        std::int32_t ierr = 0;
        GAUSSQ(Kind, static_cast<std::int32_t>(N), 0.0, 0.0, 0, ends, scratch, node, weight, ierr);
    }
};

// The rule, computed on first use.
template <std::int32_t Kind, std::size_t N>
const GaussRule<Kind, N>& gauss_rule() {
    static const GaussRule<Kind, N> rule;
    return rule;
}

}  // namespace environment
