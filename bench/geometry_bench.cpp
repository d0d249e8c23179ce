// bench/geometry_bench.cpp
//
// Point location per element type, as the hotspot placement and the element-at-
// point search call it: 10^5 random points, each located in the element known to
// contain it, on a mesh of 4-node shells, of 8-node shells (both on a curved
// plate) and of 20-node bricks (a block with curved mid-edge nodes), all generated
// here. Items per second are points per second; the counter "failed" must be 0.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "fatigue/geometry/element_library.hpp"
#include "fatigue/geometry/geometry_context.hpp"
#include "fatigue/geometry/shell_geometry.hpp"
#include "fatigue/geometry/shell_location.hpp"
#include "fatigue/geometry/solid_location.hpp"
#include "fatigue/geometry/solid_shapes.hpp"

namespace {

constexpr std::size_t kPoints = 100000;

// A mesh of one element type: node coordinates element by element (nodes
// contiguous per element), nodal thicknesses for shells, and the points to locate
// with the element that holds each.
struct Mesh {
    std::int32_t type = 0;
    std::size_t nodes = 0;
    std::vector<double> x, y, z, thk;
    std::vector<std::array<double, 3>> points;
    std::vector<std::size_t> owner;

    std::span<const double> of(const std::vector<double>& v, std::size_t e) const {
        return std::span<const double>(v.data() + e * nodes, nodes);
    }
    std::size_t elements() const { return x.size() / nodes; }
};

// A gently curved plate of n x n shell elements, 1 m square each, 20 mm thick,
// with its nodes shifted a little so no two elements are alike.
Mesh shell_mesh(std::int32_t type, std::size_t n, std::mt19937& rng) {
    std::uniform_real_distribution<double> wobble(-0.05, 0.05);
    Mesh m;
    m.type = type;
    const auto positions = geometry::find_element_kind(type)->positions;
    m.nodes = positions.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (const geometry::NaturalPoint& p : positions) {
                const double u = static_cast<double>(i) + (p.a + 1.0) / 2.0 + wobble(rng);
                const double v = static_cast<double>(j) + (p.b + 1.0) / 2.0 + wobble(rng);
                m.x.push_back(u);
                m.y.push_back(v);
                m.z.push_back(0.02 * (u * u - 0.5 * v * v));
                m.thk.push_back(0.02);
            }
    return m;
}

// A block of n x n x n 20-node bricks, 0.5 m edges, its mid-edge nodes bowed.
Mesh brick_mesh(std::size_t n, std::mt19937& rng) {
    std::uniform_real_distribution<double> wobble(-0.02, 0.02);
    Mesh m;
    m.type = geometry::kIHEX20;
    const auto positions = geometry::find_element_kind(m.type)->positions;
    m.nodes = positions.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t k = 0; k < n; ++k)
                for (const geometry::NaturalPoint& p : positions) {
                    const bool mid = p.a == 0.0 || p.b == 0.0 || p.c == 0.0;
                    const double bow = mid ? 0.03 : 0.0;
                    m.x.push_back(0.5 * (static_cast<double>(i) + (p.a + 1.0) / 2.0) + bow + wobble(rng));
                    m.y.push_back(0.5 * (static_cast<double>(j) + (p.b + 1.0) / 2.0) + wobble(rng));
                    m.z.push_back(0.5 * (static_cast<double>(k) + (p.c + 1.0) / 2.0) - bow + wobble(rng));
                    m.thk.push_back(0.0);
                }
    return m;
}

// kPoints random points, each the image of a random natural point of a random element.
void add_points(Mesh& m, std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> pick(0, m.elements() - 1);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    m.points.reserve(kPoints);
    m.owner.reserve(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        const std::size_t e = pick(rng);
        const double xi = u(rng), et = u(rng), ze = u(rng);
        std::array<double, 3> p{};
        std::int32_t status = 0;
        switch (m.type) {
            case geometry::kFQUS24:
                XYZ204(p[0], p[1], p[2], m.of(m.x, e), m.of(m.y, e), m.of(m.z, e), xi, et, ze, m.of(m.thk, e), 1, 0, 0, status);
                break;
            case geometry::kSCQS28:
                XYZ208(p[0], p[1], p[2], m.of(m.x, e), m.of(m.y, e), m.of(m.z, e), xi, et, ze, m.of(m.thk, e), 1, 0, 0, status);
                break;
            default:
                XYZ20(p[0], p[1], p[2], m.of(m.x, e), m.of(m.y, e), m.of(m.z, e), xi, et, ze, 1, 0, 0);
                break;
        }
        m.points.push_back(p);
        m.owner.push_back(e);
    }
}

Mesh make_mesh(std::int32_t type) {
    std::mt19937 rng(static_cast<std::uint32_t>(type));
    Mesh m = type == geometry::kIHEX20 ? brick_mesh(20, rng) : shell_mesh(type, 100, rng);
    add_points(m, rng);
    return m;
}

void BM_LocatePoints(benchmark::State& state) {
    const auto type = static_cast<std::int32_t>(state.range(0));
    const Mesh mesh = make_mesh(type);
    const bool shell = type != geometry::kIHEX20;
    geometry::reset_geometry_context();
    std::int64_t failed = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            const std::size_t e = mesh.owner[i];
            const std::array<double, 3>& p = mesh.points[i];
            double xi = 0, et = 0, ze = 0;
            std::array<double, 3> located{};
            std::array<double, 4> natural{};
            std::int32_t moved = 0, noconv = 0, status = 0;
            if (shell) {
                XHZ230(xi, et, ze, located, 0, mesh.of(mesh.x, e), mesh.of(mesh.y, e), mesh.of(mesh.z, e),
                       mesh.of(mesh.thk, e), p[0], p[1], p[2], 1e-6, 1e-4, "Id-hot", type, 1,
                       static_cast<std::int32_t>(mesh.nodes), 0, 0, noconv, natural, moved, status);
            } else {
                XHZ330(xi, et, ze, located, 0, mesh.of(mesh.x, e), mesh.of(mesh.y, e), mesh.of(mesh.z, e),
                       p[0], p[1], p[2], 1e-6, 1e-4, "Id-hot", type, 1, static_cast<std::int32_t>(mesh.nodes),
                       0, 0, natural, moved, noconv, status);
            }
            if (status != 0 || moved != 0) ++failed;
            benchmark::DoNotOptimize(located.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPoints));
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_LocatePoints)
    ->Arg(geometry::kFQUS24)
    ->Arg(geometry::kSCQS28)
    ->Arg(geometry::kIHEX20)
    ->ArgName("type")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
