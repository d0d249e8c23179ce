// fatigue/geometry/tests/geometry_test_support.hpp
//
// Test support of the element geometry: a fixture with a fresh geometry context,
// the report unit, the print unit and standard output bound to files of a fresh
// folder (so that error reports can be read back) and the message module bound to
// a capture; and elements of every type of the library, at their natural
// positions or randomly distorted (but valid), with the mapping of a natural point
// of such an element to global coordinates.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fatigue/geometry/element_library.hpp"
#include "fatigue/geometry/geometry_context.hpp"
#include "fatigue/geometry/shell_geometry.hpp"
#include "fatigue/geometry/solid_shapes.hpp"
#include "fatigue/geometry/triangle_coordinates.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_module.hpp"
#include "services/tests/message_capture.hpp"

namespace geometry_test {

using Vec3 = std::array<double, 3>;

inline constexpr std::int32_t kReportUnit = 31;
inline constexpr std::int32_t kPrintUnit = 32;

// An element: node coordinates and nodal thicknesses (zero for solids).
struct Element {
    std::int32_t type = 0;
    std::vector<double> x, y, z, thk;
    std::int32_t nodes() const { return static_cast<std::int32_t>(x.size()); }
};

inline const geometry::ElementKind& kind_of(std::int32_t type) { return *geometry::find_element_kind(type); }

inline bool is_shell(std::int32_t type) { return kind_of(type).dimension == 2; }

// The element whose node n sits at the global point equal to its natural position.
inline Element reference_element(std::int32_t type, double thickness = 0.0) {
    Element e;
    e.type = type;
    for (const geometry::NaturalPoint& p : kind_of(type).positions) {
        e.x.push_back(p.a);
        e.y.push_back(p.b);
        e.z.push_back(p.c);
        e.thk.push_back(thickness);
    }
    return e;
}

// A valid but distorted element: its natural node positions moved by up to
// `wobble` (curving shells out of their plane), then rotated, scaled and shifted;
// shells get nodal thicknesses between 5 % and 20 % of their size.
inline Element distorted_element(std::int32_t type, std::mt19937& rng, double wobble = 0.08) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Element e = reference_element(type);
    const bool shell = is_shell(type);
    const double curvature = shell ? 0.15 * u(rng) : 0.0;
    for (std::size_t i = 0; i < e.x.size(); ++i) {
        e.x[i] += wobble * u(rng);
        e.y[i] += wobble * u(rng);
        e.z[i] = shell ? curvature * (e.x[i] * e.x[i] + e.y[i] * e.y[i]) + 0.3 * wobble * u(rng)
                       : e.z[i] + wobble * u(rng);
    }
    if (type == geometry::kFTRS25) std::fill(e.z.begin(), e.z.end(), 0.0);  // a flat triangle
    // Rotation from three angles, a scale and a shift.
    const double a = 3.0 * u(rng), b = 3.0 * u(rng), c = 3.0 * u(rng);
    const double scale = std::exp(1.5 * u(rng));
    const std::array<std::array<double, 3>, 3> rz = {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
    const std::array<std::array<double, 3>, 3> ry = {{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}};
    const std::array<std::array<double, 3>, 3> rx = {{{1, 0, 0}, {0, std::cos(c), -std::sin(c)}, {0, std::sin(c), std::cos(c)}}};
    const Vec3 shift = {10 * u(rng), 10 * u(rng), 10 * u(rng)};
    auto apply = [](const std::array<std::array<double, 3>, 3>& m, const Vec3& p) {
        Vec3 q{};
        for (int i = 0; i < 3; ++i) q[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
        return q;
    };
    std::uniform_real_distribution<double> t(0.05, 0.2);
    for (std::size_t i = 0; i < e.x.size(); ++i) {
        Vec3 p = apply(rx, apply(ry, apply(rz, {e.x[i], e.y[i], e.z[i]})));
        e.x[i] = scale * p[0] + shift[0];
        e.y[i] = scale * p[1] + shift[1];
        e.z[i] = scale * p[2] + shift[2];
        e.thk[i] = shell ? scale * t(rng) : 0.0;
    }
    if (type == geometry::kFTRS25) std::fill(e.thk.begin(), e.thk.end(), e.thk[0]);
    return e;
}

// Length of the diagonal of the element's node box.
inline double size_of(const Element& e) {
    Vec3 lo = {e.x[0], e.y[0], e.z[0]}, hi = lo;
    for (std::size_t i = 0; i < e.x.size(); ++i) {
        const Vec3 p = {e.x[i], e.y[i], e.z[i]};
        for (int j = 0; j < 3; ++j) lo[j] = std::min(lo[j], p[j]), hi[j] = std::max(hi[j], p[j]);
    }
    return std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
}

// A random natural point of the element's shape, as the point location returns it
// (4 values: (xi, eta, zeta, 0), (L1, L2, zeta, L3) or (RL1 .. RL4)), uniform over
// the element.
inline std::array<double, 4> random_natural(std::int32_t type, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    switch (kind_of(type).shape) {
        case geometry::ElementShape::kHexahedron:
        case geometry::ElementShape::kQuadShell:
            return {2 * u(rng) - 1, 2 * u(rng) - 1, 2 * u(rng) - 1, 0.0};
        case geometry::ElementShape::kTriangleShell:
        case geometry::ElementShape::kPrism: {
            double a = u(rng), b = u(rng);
            if (a + b > 1.0) a = 1.0 - a, b = 1.0 - b;
            return {a, b, 2 * u(rng) - 1, 1.0 - a - b};
        }
        case geometry::ElementShape::kTetrahedron: {
            double e1 = -std::log(1.0 - u(rng)), e2 = -std::log(1.0 - u(rng)), e3 = -std::log(1.0 - u(rng)),
                   e4 = -std::log(1.0 - u(rng));
            const double s = e1 + e2 + e3 + e4;
            return {e1 / s, e2 / s, e3 / s, e4 / s};
        }
    }
    return {};
}

// The global point of natural coordinates (as random_natural gives them).
inline Vec3 map_natural(const Element& e, const std::array<double, 4>& n) {
    Vec3 p{};
    std::int32_t status = 0;
    double l3 = 0.0;
    const auto& x = e.x;
    const auto& y = e.y;
    const auto& z = e.z;
    switch (e.type) {
        case 20: XYZ20(p[0], p[1], p[2], x, y, z, n[0], n[1], n[2], 0, 0, 0); break;
        case 21: XYZ08(p[0], p[1], p[2], x, y, z, n[0], n[1], n[2], 0, 0, 0); break;
        case 24: XYZ204(p[0], p[1], p[2], x, y, z, n[0], n[1], n[2], e.thk, 0, 0, 0, status); break;
        case 25: {
            double a = n[0], b = n[1], c = n[3], d = n[2];
            XHZ03(a, b, c, d, x, y, z, e.thk[0], p[0], p[1], p[2], 0, 1, 0, 0, status);
            break;
        }
        case 26: XYZ206(p[0], p[1], p[2], x, y, z, n[0], n[1], n[2], e.thk, 0, 0, 0, status); break;
        case 28: XYZ208(p[0], p[1], p[2], x, y, z, n[0], n[1], n[2], e.thk, 0, 0, 0, status); break;
        case 30: XYZ15(p[0], p[1], p[2], x, y, z, n[0], n[1], n[3], n[2], 0, 0, 0); break;
        case 31: XYZ10(p[0], p[1], p[2], x, y, z, n[0], n[1], n[2], n[3], 0, 0, 0); break;
        case 32: XYZ06(p[0], p[1], p[2], x, y, z, n[0], n[1], l3, n[2], 0, 0, 0); break;
        case 33: XYZ04(p[0], p[1], p[2], x, y, z, n[0], n[1], n[2], 0, 0, 0); break;
        default: break;
    }
    EXPECT_EQ(status, 0);
    return p;
}

inline double distance(const Vec3& a, std::span<const double> b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Each of the three coordinates within tol.
inline void expect_near3(std::span<const double> a, const Vec3& b, double tol) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

// A fresh geometry context; the report unit, the print unit and standard output on
// files of a fresh folder; the message module bound to a capture.
class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::close_all_units();
        geometry::reset_geometry_context();
        services::reset_message_module();
        services::reset_print_module();
        static int counter = 0;
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("tarvik_geometry_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        open(6, "stdout.txt");
        open(kReportUnit, "report.txt");
        open(kPrintUnit, "print.txt");
        INIUNI(kPrintUnit);
        services_test::bind_message_capture(shown_, pending_);
        TALVUN(0, 0, 0);
    }

    void TearDown() override {
        services::unbind_message_bridge();
        platform::close_all_units();
        services::reset_message_module();
        services::reset_print_module();
        geometry::reset_geometry_context();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

public:
    void open(std::int32_t unit, const std::string& name) {
        platform::OpenSpec spec;
        spec.name = (dir_ / name).string();
        spec.status = platform::FileStatus::kReplace;
        ASSERT_EQ(platform::open_unit(unit, spec), 0);
    }

    std::vector<std::string> lines_of(std::int32_t unit, const std::string& name) {
        platform::flush_unit(unit);
        std::vector<std::string> lines;
        std::ifstream in(dir_ / name);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Starts the report unit afresh (for tables of cases in one test).
    void clear_report() {
        platform::close_unit(kReportUnit);
        open(kReportUnit, "report.txt");
    }

    // Records of the report unit, the print unit and standard output so far.
    std::vector<std::string> report() { return lines_of(kReportUnit, "report.txt"); }
    std::vector<std::string> printed() { return lines_of(kPrintUnit, "print.txt"); }
    std::vector<std::string> standard_output() { return lines_of(6, "stdout.txt"); }

    // Whether some record of the report contains the text.
    bool report_has(std::string_view text) {
        for (const std::string& line : report())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Lines of the messages issued so far.
    std::vector<std::string> messages() const { return services_test::captured_lines(shown_, pending_); }

protected:
    std::filesystem::path dir_;
    std::vector<services_test::Shown> shown_;
    std::vector<std::string> pending_;
};

}  // namespace geometry_test
