// framecheck/selections/tests/dialog_input.hpp
//
// Dialog values that a selection test sets before it calls a selection routine.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "toolkit/buffers/dialog_values.hpp"

namespace selection_test {

inline void put_dialog_text(std::string_view key, std::string_view value) {
    std::int32_t st = 0;
    XSPTXT(key, value, st);
    ASSERT_EQ(st, 0);
}

inline void put_dialog_real(std::string_view key, float value) {
    std::int32_t st = 0;
    XSPREA(key, value, st);
    ASSERT_EQ(st, 0);
}

}  // namespace selection_test
