// hydro/tests/record_layouts.hpp
//
// A reader of the hydrodynamic records that the WAMIT transfer writes, made from
// their layouts alone (record lengths, reference values, word meanings) and read
// back through the result-file library: each record kind is read by its reference
// values, its length word and its fixed words are checked, and its values come
// back by meaning. The tests of the readers, of the command worker and of FILE READ
// compare them with values worked by hand.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"

namespace layouts {

// The words of the record (word 1 at index 0); empty when the library has none.
inline std::vector<float> words(std::string_view card, std::vector<std::int32_t> refs) {
    std::vector<femdb::Word32> buffer(200, 0);
    std::int32_t nw = 0, status = 0;
    GRES73(card, nw, refs, static_cast<std::int32_t>(refs.size()), buffer, 200, status);
    if (status != 0) return {};
    std::vector<float> out;
    for (std::int32_t w = 0; w < nw && w < 200; ++w) out.push_back(femdb::real_of(buffer[static_cast<std::size_t>(w)]));
    return out;
}

// The first record of a data group read in sequence: the record of a group without
// reference values (WGLOBDEF), which is not read by reference.
inline std::vector<float> first_in_sequence(std::string card) {
    card.resize(8, ' ');
    std::int32_t type = 0, status = 0;
    RWND73(card, 1, type, status);
    if (status != 0) return {};
    std::vector<femdb::Word32> buffer(200, 0);
    std::int32_t nw = 0;
    GREC73(card, nw, buffer, 200, status);
    if (status != 0) return {};
    std::vector<float> out;
    for (std::int32_t w = 0; w < nw && w < 200; ++w) out.push_back(femdb::real_of(buffer[static_cast<std::size_t>(w)]));
    return out;
}

// The number of records of a data group (0 when it has no pointer table).
inline std::int32_t count(std::string_view card) {
    std::int32_t n = 0, nref = 0, status = 0;
    std::array<std::int32_t, 3> highest{};
    GNRC73(card, n, highest, nref, status);
    return status == 0 ? n : 0;
}

// W1EXFORC and W1MOTION: 16.0, body, reference, 1.0, six complex values.
struct Modes {
    std::array<std::complex<float>, 6> value;
};
inline std::optional<Modes> first_order(std::string_view card, std::int32_t body, std::int32_t reference) {
    const std::vector<float> w = words(card, {body, reference});
    if (w.empty()) return std::nullopt;
    EXPECT_EQ(w.size(), 16u) << card;
    if (w.size() != 16) return std::nullopt;
    EXPECT_EQ(w[0], 16.0f);
    EXPECT_EQ(w[1], float(body));
    EXPECT_EQ(w[2], float(reference));
    EXPECT_EQ(w[3], 1.0f) << "the complex flag";
    Modes m;
    for (std::size_t k = 0; k < 6; ++k) m.value[k] = {w[4 + 2 * k], w[5 + 2 * k]};
    return m;
}

// W1MATRIX: 42.0, n, column body, row body, reference, kind (12 or 21), 36 values
// column by column.
struct Block {
    std::int32_t column_body = 0, row_body = 0, reference = 0, kind = 0;
    std::array<float, 36> values{};
    // Row mode r and column mode c (1 .. 6) of the block.
    float at(std::int32_t r, std::int32_t c) const { return values[static_cast<std::size_t>(6 * (c - 1) + (r - 1))]; }
};
inline std::optional<Block> matrix(std::int32_t n) {
    const std::vector<float> w = words("W1MATRIX", {n});
    if (w.empty()) return std::nullopt;
    EXPECT_EQ(w.size(), 42u);
    if (w.size() != 42) return std::nullopt;
    EXPECT_EQ(w[0], 42.0f);
    EXPECT_EQ(w[1], float(n));
    Block b;
    b.column_body = static_cast<std::int32_t>(w[2]);
    b.row_body = static_cast<std::int32_t>(w[3]);
    b.reference = static_cast<std::int32_t>(w[4]);
    b.kind = static_cast<std::int32_t>(w[5]);
    for (std::size_t k = 0; k < 36; ++k) b.values[k] = w[6 + k];
    return b;
}

// WFKPOINT: 5.0, point, x, y, z.
inline std::optional<std::array<float, 3>> field_point(std::int32_t point) {
    const std::vector<float> w = words("WFKPOINT", {point});
    if (w.empty()) return std::nullopt;
    EXPECT_EQ(w.size(), 5u);
    if (w.size() != 5) return std::nullopt;
    EXPECT_EQ(w[0], 5.0f);
    EXPECT_EQ(w[1], float(point));
    return std::array<float, 3>{w[2], w[3], w[4]};
}

// WFLUIDKN: 12.0, reference, point, 1.0, pressure, velocity x, y, z (complex).
struct Fluid {
    std::complex<float> pressure;
    std::array<std::complex<float>, 3> velocity;
};
inline std::optional<Fluid> fluid(std::int32_t reference, std::int32_t point) {
    const std::vector<float> w = words("WFLUIDKN", {reference, point});
    if (w.empty()) return std::nullopt;
    EXPECT_EQ(w.size(), 12u);
    if (w.size() != 12) return std::nullopt;
    EXPECT_EQ(w[0], 12.0f);
    EXPECT_EQ(w[1], float(reference));
    EXPECT_EQ(w[2], float(point));
    EXPECT_EQ(w[3], 1.0f);
    Fluid f;
    f.pressure = {w[4], w[5]};
    for (std::size_t c = 0; c < 3; ++c) f.velocity[c] = {w[6 + 2 * c], w[7 + 2 * c]};
    return f;
}

// W2HDRIFT: 6.0, 1.0, reference, surge force, sway force, yaw moment.
inline std::optional<std::array<float, 3>> horizontal_drift(std::int32_t reference) {
    const std::vector<float> w = words("W2HDRIFT", {1, reference});
    if (w.empty()) return std::nullopt;
    EXPECT_EQ(w.size(), 6u);
    if (w.size() != 6) return std::nullopt;
    EXPECT_EQ(w[0], 6.0f);
    EXPECT_EQ(w[1], 1.0f);
    EXPECT_EQ(w[2], float(reference));
    return std::array<float, 3>{w[3], w[4], w[5]};
}

// W2MDRIFT: 9.0, body, reference, modes 1 to 6 of the body.
inline std::optional<std::array<float, 6>> drift(std::int32_t body, std::int32_t reference) {
    const std::vector<float> w = words("W2MDRIFT", {body, reference});
    if (w.empty()) return std::nullopt;
    EXPECT_EQ(w.size(), 9u);
    if (w.size() != 9) return std::nullopt;
    EXPECT_EQ(w[0], 9.0f);
    EXPECT_EQ(w[1], float(body));
    EXPECT_EQ(w[2], float(reference));
    return std::array<float, 6>{w[3], w[4], w[5], w[6], w[7], w[8]};
}

}  // namespace layouts
