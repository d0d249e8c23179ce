// environment/library/tests/env_test_support.hpp
//
// Helpers of the environment library tests: equidistant grids, trapezoid integrals
// and the message capture of the message module.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/tests/message_capture.hpp"

namespace env_test {

inline std::vector<float> grid(double first, double last, std::int32_t n) {
    std::vector<float> g(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) g[static_cast<std::size_t>(i)] = static_cast<float>(first + (last - first) * i / (n - 1));
    return g;
}

// Trapezoid integral of w^k s(w) in double.
inline double moment(const std::vector<float>& w, const std::vector<float>& s, int k = 0) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const double a = std::pow(double(w[i]), k) * s[i], b = std::pow(double(w[i + 1]), k) * s[i + 1];
        sum += 0.5 * (double(w[i + 1]) - w[i]) * (a + b);
    }
    return sum;
}

inline std::size_t argmax(const std::vector<float>& s) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i] > s[best]) best = i;
    return best;
}

// A message fixture that answers whether a shown message holds a line with the text.
class MessagesTest : public services_test::MessageFixture {
protected:
    bool shown_text(std::string_view text) const {
        for (const auto& m : shown_)
            for (const auto& l : m.lines)
                if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::size_t shown_count() const { return shown_.size(); }
};

}  // namespace env_test
