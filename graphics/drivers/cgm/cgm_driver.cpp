// graphics/drivers/cgm/cgm_driver.cpp
//
// The CGM driver entry, its control requests (initialise, device inquiry, status,
// update) and the order interpreter: coordinates mapped into VDC, polylines and
// polygons gathered, line, marker, fill and text attributes chosen, and the element
// writers called.
#include "graphics/drivers/cgm/cgm_driver.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/drivers/cgm/cgm_state.hpp"
#include "graphics/kernel/package_state.hpp"

namespace {

constexpr std::int32_t kCapabilities = 1067;
constexpr std::array<std::int32_t, 24> kDescription = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                       33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0};
constexpr std::array<std::int32_t, 7> kLineTypes = {0, 1, 1, 3, 2, 4, 5};
constexpr std::array<std::int32_t, 9> kMarkers = {1, -1, -2, 2, 5, -5, -6, 4, 3};

ZelgPackageState& package() { return graphics::zelg_state(); }

void compute_mapping(CgmDriverState& d) {
    const auto& v = d.viewport;
    const auto& w = d.window;
    d.ax = v[0] / w[0] * d.square;
    d.ay = v[2] / w[2] * d.square;
    d.bx = v[1] * d.square - w[1] * d.ax;
    d.by = v[3] * d.square - w[3] * d.ay;
    d.mapping_valid = true;
}

void initialise(CgmDriverState& d, ZelgPackageState& s) {
    auto option = [&](std::int32_t k) { return s.controlData(6 + k); };
    const std::int32_t variant = s.controlData(1) & 255;
    d.default_character_set = s.controlData(3) & 255;
    // The kernel's initial character set and font (font 0 is CGM font index 1); it
    // sends their orders only when they change.
    d.character_set_code = d.default_character_set;
    d.text_font = 1;
    // A handle in option 1 is never replaced by the variant.
    d.out.channel = option(1) > 0 ? option(1) : std::max(variant, 1);
    s.controlData(4) = 0;
    s.controlData(5) = 0;
    s.controlData(6) = kCapabilities;
    const std::int32_t e = option(3);
    d.out.encoding = (e == kCgmCharacter || e == kCgmBinary || e == kCgmListing) ? e : kCgmCharacter;
    d.out.listing_status = 0;
    d.write_vdc_extent = true;
    if (option(2) > 0) {
        d.metric = true;
        d.vdc_width = option(6) == 0 ? 27.0f : static_cast<float>(std::abs(option(6)));
        d.vdc_height = option(7) == 0 ? 19.0f : static_cast<float>(std::abs(option(7)));
        if (option(6) < 0 || option(7) < 0) d.write_vdc_extent = false;
    } else {
        d.metric = false;
        d.vdc_width = option(6) > 0 ? static_cast<float>(option(6)) / 100.0f : 1.42f;
        d.vdc_height = option(7) > 0 ? static_cast<float>(option(7)) / 100.0f : 1.0f;
    }
    d.square = std::min(d.vdc_width, d.vdc_height);
    // The extent declared is the plot area widened to at least 16:9, its height kept,
    // and it is the surface the inquiry answers, so that the drawing library centres
    // its drawing in it. A reader that fits the extent to its page shows the drawing
    // as before or smaller; one that lays the extent from the top of a page of 16:9
    // and cuts what lies below it (LibreOffice's presentation import, which takes no
    // page size from the file) shows it whole only so.
    d.declared_width = d.write_vdc_extent ? std::max(d.vdc_width, kCgmWidestPage * d.vdc_height) : d.vdc_width;
    d.viewport = {1.0f, 0.5f, 1.0f, 0.5f};
    d.window = {1.0f, 0.5f, 1.0f, 0.5f};
    d.rx = option(4) != 0 ? option(4) : 512;
    d.ry = option(4) != 0 && option(5) != 0 ? option(5) : d.rx;
    d.ux = d.square / static_cast<float>(d.rx);
    d.uy = d.square / static_cast<float>(d.ry);
    d.builtin_slots.fill(0);
    d.last_pattern_size = {-1, -1};
    d.points.clear();
    d.points.point_state = 0;
    d.points.element_opened = false;
    d.mapping_valid = false;
    d.picture_open = false;
    d.picture_number = 0;
    d.status = 0;
    d.pattern_open = false;
    d.out.threshold = kCgmFlushThreshold;
    d.out.in_defaults = false;
    d.colour_inversion = option(8) != 0;
    CGBGMF(option(8));
    CGBGPC(0);
}

void inquiry(const CgmDriverState& d, ZelgPackageState& s) {
    const std::int32_t n = std::min(s.controlData(1), 24);
    for (std::int32_t i = 0; i < n; ++i) s.orderBuffer[static_cast<std::size_t>(i)] = kDescription[static_cast<std::size_t>(i)];
    std::int32_t k = std::min(s.controlData(3), 7);
    if (k < 1) k = 7;
    const std::array<float, 7> reals = {d.declared_width / d.square,
                                        d.vdc_height / d.square,
                                        10000.0f,
                                        d.metric ? d.square / 100.0f : d.square,
                                        1.0f / (static_cast<float>(d.rx) + 0.1f),
                                        10.0f,
                                        1.0f / (static_cast<float>(d.ry) + 0.1f)};
    for (std::int32_t i = 1; i <= k; ++i) s.setReplyReal(i, reals[static_cast<std::size_t>(i - 1)]);
}

void control(CgmDriverState& d, ZelgPackageState& s) {
    switch (s.controlWord & 63) {
        case 0: initialise(d, s); break;
        case 1: inquiry(d, s); break;
        case 3:
            s.controlData(1) = d.status;
            d.status = 0;
            break;
        case 7: cgm::flush_points(); break;
        default: break;
    }
}

// Ends an open POLYGON and writes the gathered points before the picture frame
// changes, so that no element is left open across END PICTURE.
void close_open_elements(CgmDriverState& d) {
    if (d.points.element_opened) {
        CGPDAT();
        d.points.element_opened = false;
    } else {
        cgm::flush_points();
    }
}

// The length of a dot's stroke in VDC: the line width, the nominal width taken as
// 0.25 mm (a thousandth of the square of the plot area without metric scaling).
float dot_length(const CgmDriverState& d) {
    const float width = d.pending_line_width > 0.0f ? d.pending_line_width : 1.0f;
    const float nominal = d.metric && d.declared_width > 0.0f ? 0.25f * d.declared_width / (10.0f * d.vdc_width)
                                                                : 0.001f * d.square;
    return width * nominal;
}

void draw(CgmDriverState& d, CgmPoint p) {
    CgmPointBuffer& b = d.points;
    if (b.element_opened) {  // a polygon keeps every vertex
        b.add(p.x, p.y);
        d.pen = p;
        return;
    }
    if (d.colour_index != d.written.line_colour ||
        std::fabs(d.pending_line_width - d.written.line_width) > 0.00001f) {
        cgm::flush_points();
        CGATTR("IPLCOL", d.colour_index);
        CGATTR("CLWIDT", 0);
    }
    if (d.kernel_line_type == 2) {
        cgm::flush_points();
        CGATTR("IPLTYP", 1);
        b.clear();
        b.add(p.x, p.y);
        b.add(p.x, p.y);
        CGPDAT();
        // The next draw of another line type starts at this dot, as after any
        // written point list.
        d.pen = p;
        b.point_state = 2;
        return;
    }
    if (static_cast<std::int32_t>(b.count()) >= kCgmPolylinePoints) CGPDAT();
    if (d.cgm_line_type != d.written.line_type) {
        cgm::flush_points();
        CGATTR("IPLTYP", d.cgm_line_type);
    }
    if (b.point_state > 0) {
        cgm::flush_points();
        b.clear();
        b.add(d.pen.x, d.pen.y);
        // A dot (a draw back to the point moved to, as the stroke font's decimal
        // points): a stroke as long as the line is wide, since importers skip a line
        // of no length.
        if (p.x == d.pen.x && p.y == d.pen.y) p.x += dot_length(d);
    }
    b.add(p.x, p.y);
    d.pen = p;
    b.point_state = 0;
}

void marker(CgmDriverState& d, std::int32_t symbol) {
    cgm::flush_points();
    CGATTR("IMKTYP", symbol >= 0 && symbol <= 8 ? kMarkers[static_cast<std::size_t>(symbol)] : 1);
    CGATTR("IMKCOL", d.colour_index);
    CGATTR("CMARSZ", 0);
    CGHEAD(4, 3);
    cgm::write_point(d.pen.x, d.pen.y);
    CGENDE();
    d.points.point_state = 2;
}

// The i-th colour pair (a, b) of the built-in patterns: (1,1), (2,1), (2,2), (3,1) ...
std::array<std::int32_t, 2> colour_pair(std::int32_t i) {
    std::int32_t a = 1;
    while (i > a) {
        i -= a;
        ++a;
    }
    return {a, i};
}

void fill_style(CgmDriverState& d, std::int32_t p) {
    if (p <= 0) {
        if (d.points.element_opened) {
            CGPDAT();
            d.points.element_opened = false;
        } else {
            cgm::flush_points();
        }
        d.points.point_state = 2;
        return;
    }
    cgm::flush_points();
    std::int32_t s = 1;
    std::int32_t pattern_index = 0;
    if (p == 1) {
        s = 2;
    } else if (p >= 3) {
        const std::int32_t v = p > 127 ? d.fill_high * 128 + p : p;
        if (d.fill_mode == 1) {
            if (v > 127) {
                CGATTR("IHTCH", v - 127);
                s = 4;
            }
        } else if (v > 127) {
            std::int32_t k = v - 128;
            if (k > 671) k = 0;
            const std::int32_t slot = k % 24 + 1;
            const auto [a, b] = colour_pair(k / 24 + 1);
            const std::int32_t code = a + 8 * (b - 1);
            if (d.builtin_slots[static_cast<std::size_t>(slot)] != code) {
                d.builtin_slots[static_cast<std::size_t>(slot)] = code;
                CGPATT(slot, b - 1, a);
            }
            pattern_index = slot + 8;
            if (d.last_pattern_size != std::array<std::int32_t, 2>{8, 8}) {
                d.last_pattern_size = {8, 8};
                CGATTR("IPSIZ", 0);
            }
            s = 3;
        } else if (v <= 10) {
            pattern_index = v - 2;
            const auto size = d.defined_sizes[static_cast<std::size_t>(pattern_index)];
            if (d.last_pattern_size != size) {
                d.last_pattern_size = size;
                CGATTR("IPSIZ", 0);
            }
            s = 3;
        }
        if (s == 3) CGATTR("IPATT", pattern_index);
    }
    CGATTR("IFAIS", s);
    if (s != 3) CGATTR("IFACI", d.colour_index);
    CGHEAD(4, 7);
    d.points.clear();
    d.points.element_opened = true;
}

void interpret(CgmDriverState& d, ZelgPackageState& s) {
    const std::int32_t word = s.orderWord();
    const std::int32_t group = word & 15;
    const std::int32_t subtype = (word >> 4) & 15;
    const std::int32_t parameter = word >> 8;
    auto real = [&](std::int32_t i) { return s.orderReal(i); };
    auto data = [&](std::int32_t i) { return s.orderData(i); };
    switch (group) {
        case 4:
            if (subtype == 6) {
                const float v = real(1) * d.square;
                const float base = d.metric ? 0.3f : 0.003f;
                d.pending_marker_size = v >= base / 3.1f ? v : base;
            } else if (subtype == 7) {
                d.character_box = {real(1), real(2)};
            } else if (subtype == 8 || subtype == 9) {
                d.viewport = {real(1), real(2), real(3), real(4)};
                d.mapping_valid = false;
            } else if (subtype == 10 || subtype == 11) {
                d.window = {real(1), real(2), real(3), real(4)};
                compute_mapping(d);
            }
            break;
        case 5: {
            const CgmPoint p{real(1) * d.ax + d.bx, real(2) * d.ay + d.by};
            d.current = p;
            if (subtype <= 2) {
                d.pen = p;
                d.points.point_state = 2;
            } else if (subtype == 3) {
                draw(d, p);
            } else if (subtype == 5) {
                d.end_point = p;
            } else if (subtype == 9) {
                d.reference = p;
            }
            break;
        }
        case 7:
            if (subtype == 1) CGTEXT(&s.orderBuffer[1], word / 256);
            break;
        case 8:
            switch (subtype) {
                case 0: marker(d, parameter); break;
                case 1:
                    d.kernel_line_type = parameter;
                    d.cgm_line_type = parameter >= 0 && parameter <= 6 ? kLineTypes[static_cast<std::size_t>(parameter)]
                                                                        : -parameter;
                    break;
                case 2:
                    d.pending_line_width = parameter <= 128 ? static_cast<float>(parameter) / 128.0f
                                                            : 1.0f + static_cast<float>(parameter - 127) / 16.0f;
                    break;
                case 4:
                    close_open_elements(d);
                    CGBGPC(parameter);
                    break;
                case 8:
                case 9: CGCIRC(parameter); break;
                case 11: fill_style(d, parameter); break;
                case 12: d.character_set_code = parameter; break;
                case 13: d.text_font = parameter + 1; break;
                default: break;
            }
            break;
        case 10:
            if ((word >> 4) > 0) {
                if (!d.mapping_valid) compute_mapping(d);
                d.kernel_line_type = 1;
                d.cgm_line_type = 1;
                d.colour_index = 1;
                d.pending_line_width = 1.0f;
            } else {
                cgm::flush_points();
                cgm::write_out();
            }
            break;
        case 11: {
            const std::int32_t words = s.orderLength;
            if (subtype == 0) {
                d.colour_index = data(1) <= kCgmMaxColourIndex && data(1) >= 0 ? data(1) : 1;
            } else if (subtype == 1) {
                CGCOLT(data(1), &s.orderBuffer[2], (words - 2) / 3);
            } else if (subtype == 2) {
                const std::int32_t number = data(1) % 256;
                if (number >= 3 && number <= 10) CGUPAT(data(1), data(2), data(3), &s.orderBuffer[4], words - 4);
            } else if (subtype == 6) {
                CGCELA(data(1), data(2), &s.orderBuffer[3], words - 3);
            }
            break;
        }
        case 12:
            if (subtype == 1) {
                d.fill_high = word >> 10;
                d.fill_mode = (word >> 8) & 3;
            } else if (subtype == 2) {
                d.pending_line_width = std::max(static_cast<float>(parameter) * 0.1f, 0.1f);
            }
            break;
        default:
            break;
    }
}

}  // namespace

CgmDriverState& cgm::state() {
    static CgmDriverState driver;
    return driver;
}

namespace graphics {

void cgm_driver_entry(std::int32_t& kind) {
    CgmDriverState& d = cgm::state();
    ZelgPackageState& s = package();
    if (kind == 2) {
        if (s.orderWord() != 0) interpret(d, s);
    } else if (kind == 4) {
        control(d, s);
    }
}

std::int32_t cgm_listing_write_status() { return cgm::state().out.listing_status; }

void reset_cgm_driver() { cgm::state() = CgmDriverState{}; }

}  // namespace graphics
