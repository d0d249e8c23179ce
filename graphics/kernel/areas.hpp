// graphics/kernel/areas.hpp
//
// Coordinate tables and areas: the worker of PLYTAB and PLYTBR (G1TBLS), the
// polygon clipper (G1PCLP), the device-side area orders and the choice between
// device filling and the software fill (software_fill.hpp).
//
// Style codes: 1 and 2 are outline areas (the device fills them or draws a closed
// line between 8/11 s and 8/11 0); 3..127 are hatched or patterned: the area is
// collected (vertex tables A and B of the package state, which grow with the
// polygon: a clipped area may have more vertices than its input and is never cut
// short), then drawn by G1HATA or G1PATA, by the device when its capability word
// says it can, else by the software fill. Hatch and pattern styles 3..10 are
// defined on a device at their first use (11/3, 11/2) and remembered per device.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Draws the closed polygon of n points with the style code; z is empty for the 2-D
// routine (134), whose vertices keep the current z.
void G1TBLS(std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
            std::int32_t code);
// Defines hatch style (kind 1) or pattern (kind 2) s on the current device.
void G1DFST(std::int32_t kind, std::int32_t style);
// Draws a hatched or a patterned area of n vertices (user coordinates).
void G1HATA(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, std::int32_t n);
void G1PATA(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, std::int32_t n);

namespace graphics {

// The re-entrant polygon clipper in homogeneous coordinates against the 4 (2-D
// window) or 6 window planes. Feed points with pen 0 (start), 1 (next) and -1 (close:
// the point is not used). Collecting, the clipped vertices (divided by w) go to the
// output table, the first repeated at the end; otherwise they are sent as 5/1 and
// 5/3. Order 8/1 1 precedes the first output vertex when lastPen is not 1.
class PolygonClipper {
public:
    PolygonClipper(bool collect, std::vector<float>& bx, std::vector<float>& by, std::vector<float>& bz);
    void feed(std::int32_t pen, const std::array<float, 4>& point);
    std::int32_t output_count() const { return outputs_; }

private:
    void pass(std::int32_t plane, const std::array<float, 4>& p);
    void emit(const std::array<float, 4>& p);
    bool inside(std::int32_t plane, const std::array<float, 4>& p) const;
    std::array<float, 4> cut(std::int32_t plane, const std::array<float, 4>& p, const std::array<float, 4>& s) const;

    bool collect_;
    std::vector<float>& bx_;
    std::vector<float>& by_;
    std::vector<float>& bz_;
    std::int32_t planes_;
    std::array<bool, 7> has_{};
    std::array<bool, 7> side_{};
    std::array<std::array<float, 4>, 7> first_{};
    std::array<std::array<float, 4>, 7> previous_{};
    std::int32_t outputs_ = 0;
    std::array<float, 3> first_output_{};
};

}  // namespace graphics
