// interface/model_generator.cpp
//
// The model generator: geometry, stress points, result cases and stresses of a
// small plate or slab model, and its formatted interface file.
#include "interface/model_generator.hpp"

#include <cmath>
#include <numbers>
#include <span>
#include <sstream>

#include "femdb/layer_internal.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"

namespace interface {
namespace {

// A small deterministic generator (splitmix64), the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi).
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::uint64_t state_;
};

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// Bilinear map of natural coordinates (xi, eta in -1..1) over four corners.
Point3 bilinear(const Point3 c[4], double xi, double eta) {
    const double n[4] = {0.25 * (1 - xi) * (1 - eta), 0.25 * (1 + xi) * (1 - eta), 0.25 * (1 + xi) * (1 + eta),
                         0.25 * (1 - xi) * (1 + eta)};
    Point3 p;
    for (int k = 0; k < 4; ++k) {
        p.x += n[k] * c[k].x;
        p.y += n[k] * c[k].y;
        p.z += n[k] * c[k].z;
    }
    return p;
}

ModelStressPoint point_at(std::int32_t& number, const Point3& p) {
    return ModelStressPoint{++number, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

bool is_solid(std::int32_t type) { return type == static_cast<std::int32_t>(ModelElement::kSolid8); }

// Adds the stress-point grid of an element whose corner positions (in the plane,
// z of the mid-surface or bottom face) are corners.
void add_stress_points(ModelElementData& e, const Point3 corners[4], double depth, bool triangle) {
    std::int32_t number = 0;
    const double g2 = 1.0 / std::sqrt(3.0);
    if (triangle) {
        // Two layers; per layer a 2 x 3 grid with three points at area coordinates.
        e.grid_a = 2;
        e.grid_b = 2;
        e.grid_c = 3;
        const double l1 = 1.0 / 6.0, l2 = 2.0 / 3.0;
        const double area[3][2] = {{l1, l1}, {l2, l1}, {l1, l2}};
        for (int i = 0; i < 2; ++i) {
            const double z = corners[0].z + (i == 0 ? -0.5 : 0.5) * depth;
            for (int j = 0; j < 2; ++j) {
                for (int k = 0; k < 3; ++k) {
                    int which = -1;
                    if (j == 0 && k == 0) which = 0;
                    if (j == 0 && k == 2) which = 1;
                    if (j == 1 && k == 1) which = 2;
                    if (which < 0) {
                        e.grid.push_back(ModelStressPoint{-1, 0, 0, 0});
                        continue;
                    }
                    const double s = area[which][0], t = area[which][1];
                    Point3 p{corners[0].x + s * (corners[1].x - corners[0].x) + t * (corners[2].x - corners[0].x),
                             corners[0].y + s * (corners[1].y - corners[0].y) + t * (corners[2].y - corners[0].y), z};
                    e.grid.push_back(point_at(number, p));
                }
            }
        }
    } else {
        const bool eight = e.type == static_cast<std::int32_t>(ModelElement::kShell8);
        const std::vector<double> gauss = eight ? std::vector<double>{-std::sqrt(0.6), 0.0, std::sqrt(0.6)}
                                                : std::vector<double>{-g2, g2};
        const auto n = static_cast<std::int32_t>(gauss.size());
        e.grid_a = 2;
        e.grid_b = n;
        e.grid_c = n;
        for (int i = 0; i < 2; ++i) {
            double z = 0;
            if (is_solid(e.type)) {
                z = corners[0].z + 0.5 * (1.0 + (i == 0 ? -g2 : g2)) * depth;
            } else {
                z = corners[0].z + (i == 0 ? -0.5 : 0.5) * depth;
            }
            for (int j = 0; j < n; ++j) {
                for (int k = 0; k < n; ++k) {
                    Point3 p = bilinear(corners, gauss[static_cast<std::size_t>(k)], gauss[static_cast<std::size_t>(j)]);
                    p.z = z;
                    e.grid.push_back(point_at(number, p));
                }
            }
        }
    }
    e.points = number;
}

// Builds one block of elements of one type with its lower-left corner at x0.
void add_block(GeneratedModel& m, ModelElement kind, double x0) {
    const ModelOptions& o = m.options;
    const double h = o.element_size;
    const auto type = static_cast<std::int32_t>(kind);
    const std::int32_t nx = o.nx, ny = o.ny;
    auto add_node = [&](double x, double y, double z) {
        ModelNode n;
        n.internal = static_cast<std::int32_t>(m.nodes.size()) + 1;
        n.external = n.internal + o.node_offset;
        n.x = static_cast<float>(x);
        n.y = static_cast<float>(y);
        n.z = static_cast<float>(z);
        m.nodes.push_back(n);
        return n.internal;
    };
    auto add_element = [&](std::vector<std::int32_t> nodes) -> ModelElementData& {
        ModelElementData e;
        e.internal = static_cast<std::int32_t>(m.elements.size()) + 1;
        e.external = e.internal + o.element_offset;
        e.type = type;
        e.nodes = std::move(nodes);
        m.elements.push_back(std::move(e));
        return m.elements.back();
    };
    auto corner = [&](std::int32_t node) {
        const ModelNode& n = m.nodes[static_cast<std::size_t>(node - 1)];
        return Point3{n.x, n.y, n.z};
    };

    if (kind == ModelElement::kShell8) {
        // Node grid in half steps, without the element centres.
        std::vector<std::int32_t> id(static_cast<std::size_t>((2 * nx + 1) * (2 * ny + 1)), 0);
        for (std::int32_t j = 0; j <= 2 * ny; ++j) {
            for (std::int32_t i = 0; i <= 2 * nx; ++i) {
                if (i % 2 == 1 && j % 2 == 1) continue;
                id[static_cast<std::size_t>(j * (2 * nx + 1) + i)] = add_node(x0 + 0.5 * h * i, 0.5 * h * j, 0.0);
            }
        }
        auto at = [&](std::int32_t i, std::int32_t j) { return id[static_cast<std::size_t>(j * (2 * nx + 1) + i)]; };
        for (std::int32_t j = 0; j < ny; ++j) {
            for (std::int32_t i = 0; i < nx; ++i) {
                const std::int32_t a = 2 * i, b = 2 * j;
                ModelElementData& e = add_element({at(a, b), at(a + 1, b), at(a + 2, b), at(a + 2, b + 1),
                                                   at(a + 2, b + 2), at(a + 1, b + 2), at(a, b + 2), at(a, b + 1)});
                const Point3 c[4] = {corner(e.nodes[0]), corner(e.nodes[2]), corner(e.nodes[4]), corner(e.nodes[6])};
                add_stress_points(e, c, o.thickness, false);
            }
        }
        return;
    }

    const std::int32_t layers = kind == ModelElement::kSolid8 ? 2 : 1;
    const double depth = kind == ModelElement::kSolid8 ? 10.0 * o.thickness : o.thickness;
    std::vector<std::int32_t> id(static_cast<std::size_t>((nx + 1) * (ny + 1) * layers), 0);
    for (std::int32_t l = 0; l < layers; ++l) {
        for (std::int32_t j = 0; j <= ny; ++j) {
            for (std::int32_t i = 0; i <= nx; ++i) {
                id[static_cast<std::size_t>((l * (ny + 1) + j) * (nx + 1) + i)] = add_node(x0 + h * i, h * j, l * depth);
            }
        }
    }
    auto at = [&](std::int32_t i, std::int32_t j, std::int32_t l) {
        return id[static_cast<std::size_t>((l * (ny + 1) + j) * (nx + 1) + i)];
    };
    for (std::int32_t j = 0; j < ny; ++j) {
        for (std::int32_t i = 0; i < nx; ++i) {
            if (kind == ModelElement::kTriangle) {
                for (int half = 0; half < 2; ++half) {
                    std::vector<std::int32_t> nodes = half == 0 ? std::vector<std::int32_t>{at(i, j, 0), at(i + 1, j, 0), at(i + 1, j + 1, 0)}
                                                                : std::vector<std::int32_t>{at(i, j, 0), at(i + 1, j + 1, 0), at(i, j + 1, 0)};
                    ModelElementData& e = add_element(nodes);
                    const Point3 c[4] = {corner(e.nodes[0]), corner(e.nodes[1]), corner(e.nodes[2]), corner(e.nodes[2])};
                    add_stress_points(e, c, depth, true);
                }
                continue;
            }
            std::vector<std::int32_t> nodes{at(i, j, 0), at(i + 1, j, 0), at(i + 1, j + 1, 0), at(i, j + 1, 0)};
            if (kind == ModelElement::kSolid8) {
                for (std::int32_t k = 0; k < 4; ++k) nodes.push_back(nodes[static_cast<std::size_t>(k)] + (nx + 1) * (ny + 1));
            }
            ModelElementData& e = add_element(nodes);
            const Point3 c[4] = {corner(e.nodes[0]), corner(e.nodes[1]), corner(e.nodes[2]), corner(e.nodes[3])};
            add_stress_points(e, c, depth, false);
        }
    }
}

std::vector<std::int32_t> codes_of(std::int32_t type) {
    if (is_solid(type)) return {1, 2, 3, 4, 5, 6};
    return {1, 2, 4};
}

// ---- Card text ----------------------------------------------------------------

// One card: the first line with the name and up to four values, continuation
// lines with up to four values each (the last holds the rest).
void put_card(std::ostringstream& out, std::string_view name, std::span<const double> values, int width,
              bool single = true) {
    const int decimals = width == 24 ? 16 : 8;
    for (std::size_t i = 0; i < values.size() || i == 0; i += 4) {
        out << (i == 0 ? femdb::name8(name) : std::string(8, ' '));
        for (std::size_t k = i; k < values.size() && k < i + 4; ++k) {
            // Values of a single-precision card are single-precision values.
            const double v = width == 24 || !single ? values[k] : static_cast<double>(static_cast<float>(values[k]));
            out << platform::edit_e(v, width, decimals, 1);
        }
        out << '\n';
        if (values.empty()) break;
    }
}

// A control card: the name and four fixed-point values of 16 columns (24 while the
// file is at width 24).
void put_control(std::ostringstream& out, std::string_view name, std::span<const double> values, int width = 16) {
    out << femdb::name8(name);
    for (double v : values) out << std::string(static_cast<std::size_t>(width - 8), ' ') << platform::edit_f(v, 8, 2);
    out << '\n';
}

double f32(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

std::complex<double> transfer_value(const ModelOptions& o, const ModelCase& c) {
    if (c.type != 2) return {1.0, 0.0};
    switch (o.shape) {
        case TransferShape::kUnit:
            return {1.0, 0.0};
        case TransferShape::kRandom: {
            Random r(o.seed * 7919 + static_cast<std::uint64_t>(c.direction) * 104729 + static_cast<std::uint64_t>(c.frequency));
            const double re = r.uniform(-1.0, 1.0);
            const double im = r.uniform(-1.0, 1.0);
            return {re, im};
        }
        case TransferShape::kSdof:
        default: {
            const double r = static_cast<double>(c.omega) / o.natural_frequency;
            const double a = 1.0 + 0.5 * std::cos(static_cast<double>(c.heading));
            return a / std::complex<double>(1.0 - r * r, 2.0 * o.damping * r);
        }
    }
}

GeneratedModel generate_model(const ModelOptions& options) {
    GeneratedModel m;
    m.options = options;
    const ModelOptions& o = m.options;
    double x0 = 0.0;
    for (ModelElement kind : o.element_types) {
        add_block(m, kind, x0);
        x0 += o.element_size * (o.nx + 2);
    }
    // Stress-component definitions in order of first use.
    for (ModelElementData& e : m.elements) {
        const std::vector<std::int32_t> codes = codes_of(e.type);
        for (const StressDefinition& d : m.definitions) {
            if (d.codes == codes) e.definition = d.reference;
        }
        if (e.definition == 0) {
            e.definition = static_cast<std::int32_t>(m.definitions.size()) + 1;
            m.definitions.push_back(StressDefinition{e.definition, codes});
        }
    }
    // Result cases: direction outer, frequency inner; then the static case.
    std::int32_t ref = 0;
    for (std::int32_t d = 1; d <= o.directions; ++d) {
        const double heading = 2.0 * std::numbers::pi * (d - 1) / std::max(o.directions, 1);
        for (std::int32_t f = 1; f <= o.frequencies; ++f) {
            const double omega = o.frequencies > 1 ? o.omega_min + (o.omega_max - o.omega_min) * (f - 1) / (o.frequencies - 1)
                                                   : o.omega_min;
            ModelCase c;
            c.reference = ++ref;
            c.external = 100 + c.reference;
            c.direction = d;
            c.frequency = f;
            c.heading = static_cast<float>(heading);
            c.omega = static_cast<float>(omega);
            m.cases.push_back(c);
        }
    }
    if (o.static_case) {
        ModelCase c;
        c.reference = ++ref;
        c.external = 100 + c.reference;
        c.type = 0;
        c.complex = 0;
        m.cases.push_back(c);
    }
    // Base values and stresses.
    Random rnd(o.seed);
    for (const ModelElementData& e : m.elements) {
        const std::size_t n = static_cast<std::size_t>(e.points) * codes_of(e.type).size();
        std::vector<float> b(n);
        for (float& v : b) v = static_cast<float>(std::round(rnd.uniform(-50.0, 50.0) * 1000.0) * 1000.0);
        m.base.push_back(std::move(b));
    }
    for (const ModelCase& c : m.cases) {
        const std::complex<double> h = transfer_value(o, c);
        std::vector<std::vector<double>> per_element;
        for (std::size_t e = 0; e < m.elements.size(); ++e) {
            std::vector<double> values;
            for (float b : m.base[e]) {
                const std::complex<double> s = static_cast<double>(b) * h;
                if (c.complex != 0) {
                    values.push_back(o.double_precision ? s.real() : f32(s.real()));
                    values.push_back(o.double_precision ? s.imag() : f32(s.imag()));
                } else {
                    values.push_back(o.double_precision ? s.real() : f32(s.real()));
                }
            }
            per_element.push_back(std::move(values));
        }
        m.stresses.push_back(std::move(per_element));
    }
    return m;
}

std::string bxf_text(const GeneratedModel& m) {
    const ModelOptions& o = m.options;
    std::ostringstream out;
    auto card = [&](std::string_view name, std::vector<double> v, int width = 16) { put_card(out, name, v, width); };

    // Identification: level 1, type 1, a three-dimensional model.
    card("IDENT", {1, 1, 3, 0});
    // Material 1: E, Poisson's ratio, density, damping, thermal expansion.
    card("MISOSEL", {1, 2.1e11, 0.3, 7850, 0, f32(1.2e-5), 0, 0});
    for (const ModelNode& n : m.nodes) card("GNODE", {double(n.external), double(n.internal), 6, 123456});
    for (const ModelNode& n : m.nodes) card("GCOORD", {double(n.internal), n.x, n.y, n.z});
    for (const ModelElementData& e : m.elements) {
        std::vector<double> v{double(e.external), double(e.internal), double(e.type), 0};
        for (std::int32_t node : e.nodes) v.push_back(node);
        while (v.size() % 4 != 0) v.push_back(0);
        card("GELMNT1", v);
    }
    for (const ModelElementData& e : m.elements) {
        // Material 1 and geometry 1; no other references.
        card("GELREF1", {double(e.internal), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    }
    card("GELTH", {1, f32(o.thickness), 5, 0});

    const auto nel = static_cast<double>(m.elements.size());
    card("RDPOINTS", {-4, 2, 1, nel});
    for (const ModelElementData& e : m.elements) {
        std::vector<double> v{0, 1, double(e.internal), 0, double(e.type), double(e.points),
                              double(e.grid_a * 10000 + e.grid_b * 100 + e.grid_c), 0, 0};
        for (const ModelStressPoint& p : e.grid) {
            v.push_back(p.number);
            if (p.number != -1) {
                v.push_back(p.x);
                v.push_back(p.y);
                v.push_back(p.z);
            }
        }
        v[0] = static_cast<double>(v.size());
        card("RDPOINTS", v);
    }
    for (const StressDefinition& d : m.definitions) {
        std::vector<double> v{0, double(d.reference), double(d.codes.size())};
        for (std::int32_t c : d.codes) v.push_back(c);
        v[0] = static_cast<double>(v.size());
        card("RDSTRESS", v);
    }
    for (const ModelCase& c : m.cases) {
        std::vector<double> v{0, double(c.reference), 0, double(c.external), double(c.type), double(c.complex)};
        if (c.type == 2) {
            v.insert(v.end(), {2, 5, double(c.direction), c.heading, 7, double(c.frequency), c.omega});
        } else {
            v.push_back(0);
        }
        v[0] = static_cast<double>(v.size());
        card("RDRESREF", v);
    }
    const auto ncases = static_cast<double>(m.cases.size());
    int width = 16;
    if (o.double_precision) {
        // The declaration of a double-precision group carries its values unrounded.
        const std::vector<double> declaration{-5, 202, ncases, nel, 24.16};
        put_card(out, "RVSTRESS", declaration, 16, false);
        const double f24[] = {2.0, 24.16, 0.0, 0.0};
        put_control(out, "FORMAT24", f24);
        width = 24;
    } else {
        card("RVSTRESS", {-4, 2, ncases, nel});
    }
    for (std::size_t c = 0; c < m.cases.size(); ++c) {
        for (std::size_t e = 0; e < m.elements.size(); ++e) {
            const std::vector<double>& s = m.stresses[c][e];
            std::vector<double> v{double(5 + s.size()), double(m.cases[c].reference), double(m.elements[e].internal), 1,
                                  double(m.elements[e].definition)};
            v.insert(v.end(), s.begin(), s.end());
            card("RVSTRESS", v, width);
        }
    }
    if (o.double_precision) {
        const double f16[] = {2.0, 16.8};
        put_control(out, "FORMAT16", f16);
    }
    const double iend[] = {1.0, 0.0, 0.0, 0.0};
    put_control(out, "IEND", iend);
    return out.str();
}

std::int32_t write_bxf(const GeneratedModel& model, const std::string& path) {
    const std::int32_t unit = platform::find_free_unit();
    if (unit < 0) return unit;
    platform::OpenSpec spec;
    spec.name = path;
    spec.status = platform::FileStatus::kReplace;
    std::int32_t status = platform::open_unit(unit, spec);
    if (status != 0) return status;
    const std::string text = bxf_text(model);
    std::size_t begin = 0;
    while (begin < text.size() && status == 0) {
        const std::size_t end = text.find('\n', begin);
        status = platform::write_line(unit, std::string_view(text).substr(begin, end - begin));
        begin = end + 1;
    }
    const std::int32_t close_status = platform::close_unit(unit);
    return status != 0 ? status : close_status;
}

}  // namespace interface
