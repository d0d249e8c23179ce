// graphics/drivers/cgm/cgm_metafile.cpp
//
// The frame of every metafile the CGM driver writes: BEGIN METAFILE with the
// metafile descriptor and the defaults replacement (the VDC extent widened to a page
// of 16:9), each picture's BEGIN PICTURE, BACKGROUND COLOUR, SCALING MODE and
// BEGIN PICTURE BODY, END PICTURE, END METAFILE, and the colour tables (the default
// one and those of define-colours orders).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/drivers/cgm/cgm_state.hpp"
#include "graphics/kernel/device_management.hpp"

namespace {

constexpr std::string_view kDescription = "ZELG-F: CGM driver 1994-06";
// Designations of the eleven character sets of the CHARACTER SET LIST.
constexpr std::array<char, 11> kDesignations = {'B', '`', 'G', 'K', 'f', 'A', 'Y', 'Z', 'L', '`', 'H'};

std::int32_t encoding() { return cgm::state().out.encoding; }

void ints(std::initializer_list<std::int32_t> values) {
    const std::vector<std::int32_t> v(values);
    CGINTS(v.data(), static_cast<std::int32_t>(v.size()));
}

// One element of integers that differ by encoding: binary, character, listing.
void int_element(std::int32_t c, std::int32_t id, std::initializer_list<std::int32_t> binary,
                 std::initializer_list<std::int32_t> character, std::initializer_list<std::int32_t> listing) {
    CGHEAD(c, id);
    const std::int32_t e = encoding();
    ints(e == kCgmBinary ? binary : e == kCgmCharacter ? character : listing);
    CGENDE();
}

// REAL PRECISION and VDC REAL PRECISION.
void real_precision(std::int32_t c, std::int32_t id) {
    CGHEAD(c, id);
    if (encoding() == kCgmBinary) {
        ints({1, 16, 16});
    } else if (encoding() == kCgmCharacter) {
        ints({16, -16, -16, 1});
    } else {
        CGNUMB(-32767.0f);
        CGNUMB(32767.0f);
        cgm::write_int(5);
    }
    CGENDE();
}

// The metric scale factor of the pictures: millimetres a VDC unit, so that the
// declared extent, the plot area widened to 16:9 (cgm_driver.cpp), keeps the plot's
// width in millimetres.
float metric_factor(const CgmDriverState& d) { return 10.0f * d.vdc_width / d.declared_width; }

// A COLOUR TABLE element from the first index, count triples.
void colour_table(std::int32_t first, std::int32_t count, const auto& triple) {
    CgmDriverState& d = cgm::state();
    const bool bytes = encoding() != kCgmListing;
    if (!d.out.in_defaults && bytes) cgm::write_out();
    CGHEAD(5, 34);
    if (encoding() == kCgmBinary) cgm::final_header(2 + 3 * static_cast<std::size_t>(count));
    cgm::write_int(first);
    for (std::int32_t i = 0; i < count; ++i) {
        if (bytes) cgm::write_out_above_threshold();
        const std::array<std::int32_t, 3> rgb = triple(i);
        CGRGB(rgb[0], rgb[1], rgb[2]);
    }
    CGENDE();
    if (!d.out.in_defaults && bytes) cgm::write_out();
}

}  // namespace

void CGBGMF(std::int32_t colour_inversion) {
    CgmDriverState& d = cgm::state();
    const std::int32_t first = colour_inversion == 0 ? 0 : 255;
    const std::int32_t second = colour_inversion == 0 ? 255 : 0;
    d.default_table = {{{first, first, first},
                        {second, second, second},
                        {255, 0, 0},
                        {0, 255, 0},
                        {0, 0, 255},
                        {0, 255, 255},
                        {255, 0, 255},
                        {255, 255, 0}}};
    cgm::reset_output();

    std::array<char, 24> clock{};
    std::int32_t length = 0;
    G1HTXT(5, clock, length);
    std::string identifier = "CGM " + std::string(clock.data(), static_cast<std::size_t>(std::clamp(length, 0, 24)));
    if (identifier.size() > 64) identifier.resize(64);
    CGHEAD(0, 1);
    if (encoding() == kCgmCharacter) {
        cgm::put_byte(0x1B);
        cgm::put_byte(0x5C);
    }
    cgm::write_string(identifier);
    CGENDE();

    int_element(1, 1, {1}, {1}, {1});
    CGHEAD(1, 2);
    cgm::write_string(kDescription);
    CGENDE();
    CGHEAD(1, 3);
    if (encoding() == kCgmListing) cgm::write_keyword("REAL");
    else cgm::write_int(1);
    CGENDE();
    int_element(1, 4, {16}, {16}, {-32767, 32767});
    real_precision(1, 5);
    int_element(1, 6, {16}, {14}, {-8191, 8191});
    int_element(1, 7, {8}, {8}, {255});
    int_element(1, 8, {16}, {16}, {32767});
    // The largest index the driver writes (a larger value makes common importers
    // refuse the metafile).
    int_element(1, 9, {kCgmMaxColourIndex}, {kCgmMaxColourIndex}, {kCgmMaxColourIndex});
    CGHEAD(1, 10);
    CGRGB(0, 0, 0);
    CGRGB(255, 255, 255);
    CGENDE();
    CGHEAD(1, 11);
    if (encoding() == kCgmBinary) ints({1, -1, 1});
    else if (encoding() == kCgmCharacter) cgm::write_string("A");
    else cgm::write_string("DRAWINGPLUS");
    CGENDE();
    CGHEAD(1, 14);
    for (char designation : kDesignations) {
        if (encoding() == kCgmListing) cgm::write_keyword("STD94");
        else cgm::write_int(0);
        cgm::write_string(std::string_view(&designation, 1));
    }
    CGENDE();

    CGHEAD(1, 12);
    real_precision(3, 2);
    CGHEAD(2, 4);
    if (encoding() == kCgmListing) cgm::write_keyword("ABSOLUTE");
    else cgm::write_int(0);
    CGENDE();
    if (d.write_vdc_extent) {
        CGHEAD(2, 6);
        if (encoding() == kCgmListing) {
            cgm::write_point(0.0f, 0.0f);
            cgm::write_point(d.declared_width, d.vdc_height);
        } else {
            CGNUMB(0.0f);
            CGNUMB(0.0f);
            CGNUMB(d.declared_width);
            CGNUMB(d.vdc_height);
        }
        CGENDE();
    }
    CGHEAD(5, 11);
    if (encoding() == kCgmListing) cgm::write_keyword("STROKE");
    else cgm::write_int(2);
    CGENDE();
    d.written.character_set = 1;
    CGATTR("ILANGC", d.default_character_set);
    CGCTAB(d.default_table, 8);
    CGHEAD(1, 12);
    CGENDE();
    cgm::write_out_above_threshold();
}

void CGBGPC(std::int32_t kind) {
    CgmDriverState& d = cgm::state();
    const bool bytes = encoding() != kCgmListing;
    if (d.picture_open) {
        CGHEAD(0, 5);
        CGENDE();
        d.picture_open = false;
    }
    if (kind == 255) {
        CGHEAD(0, 2);
        CGENDE();
        if (bytes) cgm::write_out();
        return;
    }
    cgm::reset_attribute_memory();
    ++d.picture_number;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", static_cast<int>(d.picture_number));
    CGHEAD(0, 3);
    cgm::write_string(std::string("PICTURE ") + number);
    CGENDE();
    CGHEAD(2, 7);
    CGRGB(d.background[0], d.background[1], d.background[2]);
    CGENDE();
    if (d.metric) {
        // The factor is a 32-bit floating-point number in the binary encoding, whatever
        // the real precision says.
        const float factor = metric_factor(d);
        CGHEAD(2, 1);
        if (encoding() == kCgmBinary) {
            cgm::put_word(1);
            const auto bits = std::bit_cast<std::uint32_t>(factor);
            for (int shift = 24; shift >= 0; shift -= 8) cgm::put_byte(static_cast<std::int32_t>((bits >> shift) & 255));
        } else if (encoding() == kCgmCharacter) {
            cgm::write_int(1);
            CGNUMB(factor);
        } else {
            cgm::write_keyword("METRIC");
            CGNUMB(factor);
        }
        CGENDE();
    }
    CGHEAD(0, 4);
    CGENDE();
    if (bytes) cgm::write_out();
    d.picture_open = true;
}

void CGCTAB(const std::array<std::array<std::int32_t, 3>, 8>& table, std::int32_t count) {
    CgmDriverState& d = cgm::state();
    const std::int32_t last = std::min({count - 1, kCgmMaxColourIndex, 7});
    if (last < 0) return;
    colour_table(0, last + 1, [&](std::int32_t i) { return table[static_cast<std::size_t>(i)]; });
    d.background = table[0];
}

void CGCOLT(std::int32_t first, const std::int32_t* colours, std::int32_t n) {
    CgmDriverState& d = cgm::state();
    if (first > kCgmMaxColourIndex || first < 0 || n < 1) return;
    const std::int32_t last = std::min(first + n - 1, kCgmMaxColourIndex);
    colour_table(first, last - first + 1, [&](std::int32_t i) {
        return std::array<std::int32_t, 3>{colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]};
    });
    if (first == 0) d.background = {colours[0], colours[1], colours[2]};
}
