// graphics/drivers/tests/driver_request_support.hpp
//
// Test support of the plot-file drivers: control requests and orders put into the
// package's areas and handed straight to one driver entry, with no kernel routine in
// between, so that a test decides every word the driver sees.
#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"

namespace driver_test {

class DriverRequests {
public:
    explicit DriverRequests(ZelgDriverEntry entry) : entry_(entry) {}

    // A control request whose data the caller has put into the control area.
    void control(std::int32_t count, std::int32_t code) {
        graphics::zelg_state().controlWord = count * 256 + code;
        std::int32_t kind = 4;
        entry_(kind);
    }
    // An order with its data words.
    void order(std::int32_t word, const std::vector<std::int32_t>& data = {}) {
        ZelgPackageState& s = graphics::zelg_state();
        s.orderBuffer.fill(0);
        s.orderWord() = word;
        for (std::size_t i = 0; i < data.size(); ++i) s.orderData(static_cast<std::int32_t>(i + 1)) = data[i];
        s.orderLength = static_cast<std::int32_t>(data.size()) + 1;
        std::int32_t kind = 2;
        entry_(kind);
    }
    // An order of reals (coordinates: group 5, whose word carries no count).
    void reals(std::int32_t group, std::int32_t subtype, const std::vector<float>& values) {
        std::vector<std::int32_t> words;
        for (float v : values) words.push_back(std::bit_cast<std::int32_t>(v));
        order(group == 5 ? group + 16 * subtype : group + 16 * subtype + 256 * static_cast<std::int32_t>(values.size()),
              words);
    }
    // A text order of the character codes, two a word.
    void text(const std::vector<std::int32_t>& codes) {
        std::vector<std::int32_t> words((codes.size() + 1) / 2, 0);
        for (std::size_t i = 0; i < codes.size(); ++i) words[i / 2] |= (codes[i] & 255) << (i % 2 == 0 ? 8 : 0);
        order(7 + 16 + 256 * static_cast<std::int32_t>(codes.size()), words);
    }
    void pen(std::int32_t subtype, std::int32_t parameter) { order(8 + 16 * subtype + 256 * parameter); }
    void picture(std::int32_t n) { order(10 + 16 * n); }

private:
    ZelgDriverEntry entry_;
};

}  // namespace driver_test
