// fatigue/geometry/solid_location.cpp
//
// Point location in solid elements.
#include "fatigue/geometry/solid_location.hpp"

#include <array>
#include <cmath>

#include "fatigue/geometry/element_library.hpp"
#include "fatigue/geometry/geometry_context.hpp"
#include "fatigue/geometry/location_support.hpp"
#include "fatigue/geometry/solid_jacobians.hpp"
#include "fatigue/geometry/solid_shapes.hpp"

namespace {

using namespace geometry::detail;
using Vec3 = std::array<double, 3>;

// Finds the natural coordinates of a global point in a solid element and, where the rules call for
// it, moves the point onto the element. XHZ330 runs passes made of iterations over a
// SolidLocation, which holds the current coordinates and selects mapping, Jacobi matrix and face
// rules by element type. An iteration maps the coordinates to the global point q, compares it with
// the target in located and corrects the coordinates with the inverse Jacobi matrix. TETR33 is
// solved directly by XHZ04 instead. Since located is both target and result, changing it redirects
// the iterations that follow.
constexpr std::string_view kName = "XHZ330";
constexpr std::string_view kWhat = "SOLID";

// Selects the coordinate domain: three coordinates from -1 to 1, area coordinates with ZE from -1
// to 1, or four volume coordinates.
enum class Family { kBrick, kPrism, kTetrahedron };

// One call of the solid point location.
class SolidLocation {
public:
    // The type must be in the element library, because the lookup result is dereferenced at once;
    // XHZ330 tests this before it constructs the object. The coordinate spans are views, so the
    // arrays must outlive the object.
    SolidLocation(std::int32_t type, std::span<const double> xg, std::span<const double> yg,
                  std::span<const double> zg, std::int32_t iel, std::int32_t iw, std::int32_t ipsw)
        : type_(type), nodes_(geometry::find_element_kind(type)->nodes), xg_(xg), yg_(yg),
          zg_(zg), iel_(iel), iw_(iw), ipsw_(ipsw) {
        switch (geometry::find_element_kind(type)->shape) {
            case geometry::ElementShape::kPrism: family_ = Family::kPrism; break;
            case geometry::ElementShape::kTetrahedron: family_ = Family::kTetrahedron; break;
            default: family_ = Family::kBrick; break;
        }
    }

    double xi = 0.0, et = 0.0, ze = 0.0;
    // This value and rl4 do not follow changes of the other coordinates. Code that changes those
    // must form them again before the mapping, the derivatives or the inside test read them.
    double l3 = 0.0;   // prisms: 1 - XI - ET
    double rl4 = 0.0;  // tetrahedra: 1 - XI - ET - ZE

    Family family() const { return family_; }

    // Starting values at the centre of the domain. The dependent coordinate is left to the
    // preparation step of XHZ330, which gives a prism 1 - 1/3 - 1/3 = 1/3 before its first
    // mapping.
    void start() {
        if (family_ == Family::kBrick) {
            xi = et = ze = 0.0;
        } else if (family_ == Family::kPrism) {
            xi = et = 1.0 / 3.0;
            ze = 0.0;
        } else {
            xi = et = ze = 0.25;
        }
    }

    // The fourth natural coordinate of the point.
    double fourth() const {
        if (family_ == Family::kPrism) return l3;
        if (family_ == Family::kTetrahedron) return rl4;
        return 0.0;
    }

    // Global point of the current natural coordinates.
    Vec3 map() {
        // TETR33 has no case and would come back as the origin, so XHZ330 calls this for the
        // iterated types alone.
        Vec3 q{};
        switch (type_) {
            case geometry::kIHEX20: XYZ20(q[0], q[1], q[2], xg_, yg_, zg_, xi, et, ze, iel_, iw_, ipsw_); break;
            case geometry::kLHEX21: XYZ08(q[0], q[1], q[2], xg_, yg_, zg_, xi, et, ze, iel_, iw_, ipsw_); break;
            case geometry::kIPRI30: XYZ15(q[0], q[1], q[2], xg_, yg_, zg_, xi, et, l3, ze, iel_, iw_, ipsw_); break;
            case geometry::kTPRI32: XYZ06(q[0], q[1], q[2], xg_, yg_, zg_, xi, et, l3, ze, iel_, iw_, ipsw_); break;
            case geometry::kITET31: XYZ10(q[0], q[1], q[2], xg_, yg_, zg_, xi, et, ze, rl4, iel_, iw_, ipsw_); break;
            default: break;
        }
        return q;
    }

    // The inverse Jacobi matrix at the current coordinates; status as the Jacobian
    // routines give it (-2 for a negative LHEX21 determinant).
    void inverse_jacobian(std::array<double, 9>& g, std::int32_t& status) {
        // Sized for the 20 nodes of IHEX20; JACI31 reads just the first nodes_ entries for the
        // smaller elements.
        std::array<double, 20> d1{}, d2{}, d3{};
        std::array<double, 9> aj{};
        double det = 0.0;
        switch (type_) {
            case geometry::kIHEX20:
                ElemHex20Deriv(d1, d2, d3, xi, et, ze);
                JACI31(aj, g, det, d1, d2, d3, xg_, yg_, zg_, iel_, nodes_, iw_, ipsw_, status);
                break;
            case geometry::kLHEX21:
                ElemHex8Jacobian(g, xg_, yg_, zg_, xi, et, ze, det, 1);
                // ElemHex8Jacobian has no error flag, so the sign is turned into a status here. A
                // determinant of exactly zero leaves the status unchanged and g zero, which makes
                // the correction zero; the residual check after the pass then decides.
                if (det < 0.0) status = -2;
                break;
            case geometry::kIPRI30:
                ElemPrism15Deriv(d1, d2, d3, xi, et, l3, ze);
                JACI31(aj, g, det, d1, d2, d3, xg_, yg_, zg_, iel_, nodes_, iw_, ipsw_, status);
                break;
            case geometry::kTPRI32: {
                std::array<double, 18> dn{};
                TPDE30(dn, xi, et, ze, iel_, iw_, ipsw_);
                TPJA30(xg_, yg_, zg_, dn, 1, det, g, iel_, iw_, ipsw_, status);
                break;
            }
            case geometry::kITET31:
                ElemTet10Deriv(d1, d2, d3, xi, et, ze, rl4);
                JACI31(aj, g, det, d1, d2, d3, xg_, yg_, zg_, iel_, nodes_, iw_, ipsw_, status);
                break;
            default: break;
        }
    }

    // Carries the coordinates onto the face, edge or corner of the face code.
    void apply_face(std::int32_t code) {
        switch (family_) {
            case Family::kBrick: apply_brick_face(code); break;
            case Family::kPrism: apply_prism_face(code); break;
            case Family::kTetrahedron: apply_tetrahedron_face(code); break;
        }
    }

    // The final inside test with TOL.
    bool inside(double tol) const {
        switch (family_) {
            case Family::kBrick:
                // The tolerance applies to coordinates of half-length 1 and is not doubled here,
                // unlike the widening in CHCK30.
                return std::fabs(xi) <= 1.0 + tol && std::fabs(et) <= 1.0 + tol && std::fabs(ze) <= 1.0 + tol;
            case Family::kPrism:
                // Upper limits on the area coordinates are not needed because the three sum to 1.
                // With TOL = 0.01 and none below -0.01, none can exceed 1.02.
                return xi >= -tol && et >= -tol && l3 >= -tol && std::fabs(ze) <= 1.0 + tol;
            case Family::kTetrahedron:
                return xi >= -tol && et >= -tol && ze >= -tol && rl4 >= -tol;
        }
        return false;
    }

private:
    void apply_brick_face(std::int32_t code) {
        // The two brick types number their faces differently: code 1 is XI = -1 for IHEX20 but ZE
        // = 1 for LHEX21. A code outside 1 to 6 changes nothing.
        if (type_ == geometry::kIHEX20) {
            switch (code) {
                case 1: xi = -1.0; break;
                case 2: xi = 1.0; break;
                case 3: et = -1.0; break;
                case 4: et = 1.0; break;
                case 5: ze = -1.0; break;
                case 6: ze = 1.0; break;
                default: break;
            }
        } else {
            switch (code) {
                case 1: ze = 1.0; break;
                case 2: et = 1.0; break;
                case 3: xi = -1.0; break;
                case 4: et = -1.0; break;
                case 5: xi = 1.0; break;
                case 6: ze = -1.0; break;
                default: break;
            }
        }
    }

    // Face 1, 2 or 3 of a prism: that area coordinate 0, the other two scaled.
    void prism_side(std::int32_t side) {
        double* l[3] = {&xi, &et, &l3};
        *l[side - 1] = 0.0;
        // Cyclic choice of the other two coordinates: side 2 sets ET to 0 and keeps L3 and XI. The
        // pointers let the scaling act on the members themselves.
        double* const kept[2] = {l[side % 3], l[(side + 1) % 3]};
        scale_to_sum_one(kept);
    }

    void prism_corner(double a, double b, double c) { xi = a, et = b, l3 = c; }

    void apply_prism_face(std::int32_t code) {
        // The last digits name sides and a leading 4 or 5 names the end, ZE = -1 or 1. Code 42 is
        // the edge where side 2 meets the end ZE = -1. Code 513 is the corner on sides 1 and 3 at
        // ZE = 1, where XI and L3 are 0 and ET is 1. Other codes change nothing.
        if (code >= 1 && code <= 3) {
            prism_side(code);
        } else if (code == 4 || code == 5) {
            ze = code == 4 ? -1.0 : 1.0;
        } else if ((code >= 41 && code <= 43) || (code >= 51 && code <= 53)) {
            prism_side(code % 10);
            ze = code / 10 == 4 ? -1.0 : 1.0;
        } else if (code == 412 || code == 413 || code == 423 || code == 512 || code == 513 ||
                   code == 523) {
            switch (code % 100) {
                case 12: prism_corner(0.0, 0.0, 1.0); break;
                case 13: prism_corner(0.0, 1.0, 0.0); break;
                default: prism_corner(1.0, 0.0, 0.0); break;
            }
            ze = code / 100 == 4 ? -1.0 : 1.0;
        }
    }

    void apply_tetrahedron_face(std::int32_t code) {
        // The range test also protects the index code - 1 below. TETR33 is excluded, so its
        // coordinates stay as XHZ04 computed them.
        if (type_ != geometry::kITET31 || code < 1 || code > 4) return;
        double* rl[4] = {&xi, &et, &ze, &rl4};
        *rl[code - 1] = 0.0;
        std::array<double*, 3> kept{};
        std::size_t n = 0;
        for (std::int32_t i = 0; i < 4; ++i)
            if (i != code - 1) kept[n++] = rl[i];
        scale_to_sum_one(kept);
    }

    std::int32_t type_;
    std::int32_t nodes_;
    Family family_ = Family::kBrick;
    std::span<const double> xg_, yg_, zg_;
    std::int32_t iel_, iw_, ipsw_;
};

}  // namespace

void XHZ330(double& xi, double& et, double& ze, std::span<double> located, std::int32_t face,
            std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            double x, double y, double z, double eps, double tol, std::string_view kind,
            std::int32_t ityp, std::int32_t iel, std::int32_t, std::int32_t iw,
            std::int32_t ipsw, std::span<double> natural, std::int32_t& moved,
            std::int32_t& noconv, std::int32_t& status) {
    // The outputs set here are what a rejected type returns along with status -1: the given point,
    // zero natural coordinates and no move. XI, ET and ZE are not written on that exit.
    status = 0;
    located[0] = x, located[1] = y, located[2] = z;
    moved = 0;
    noconv = 0;
    for (std::size_t i = 0; i < 4; ++i) natural[i] = 0.0;

    const geometry::ElementKind* element = geometry::find_element_kind(ityp);
    if (element == nullptr || element->dimension != 3) {
        status = -1;
        location_heading(iw, kName, status, true);
        leaving_line(iw, kName, kWhat, iel, ityp);
        return;
    }

    // A reference into the geometry context, not a local value, so what the convergence test
    // stores in it outlasts this call.
    double& previous = geometry::geometry_context().solid_location.epsq;
    SolidLocation s(ityp, xg, yg, zg, iel, iw, ipsw);
    s.start();
    const bool auxiliary = is_auxiliary_point(kind);
    const bool direct = ityp == geometry::kTETR33;
    const double diagonal = box_diagonal(xg, yg, zg, static_cast<std::size_t>(element->nodes));
    Vec3 q{};
    int restarts = 0;
    bool face_pass = false;

    // The working coordinates live in s, so an exit after this point must copy them out or the
    // caller keeps its old XI, ET and ZE.
    auto sync_out = [&] { xi = s.xi, et = s.et, ze = s.ze; };
    auto set_located = [&](const Vec3& p) { located[0] = p[0], located[1] = p[1], located[2] = p[2]; };
    auto set_natural = [&] {
        natural[0] = s.xi, natural[1] = s.et, natural[2] = s.ze, natural[3] = s.fourth();
    };
    // Expects status to hold the nonzero value from the Jacobian routine or XHZ04, since the
    // heading prints it.
    auto error_exit = [&] {
        sync_out();
        location_heading(iw, kName, status, true);
        not_found_lines(iw, kDeterminantZero, s.xi, s.et, s.ze, x, y, z);
        leaving_line(iw, kName, kWhat, iel, ityp);
    };
    // Does not set status, which is 0 at both calls because a nonzero value has already led to
    // error_exit.
    auto point_not_found = [&] {
        sync_out();
        location_heading(iw, kName, 0, true);
        not_found_lines(iw, kNotConverging, s.xi, s.et, s.ze, x, y, z);
        leaving_line(iw, kName, kWhat, iel, ityp);
    };
    auto iteration_limit = [&] {
        sync_out();
        bool match = false;
        std::int32_t ierr = 0;
        // The wide tolerance of 1/3 separates a point near the element from one far away: bricks
        // pass up to 5/3 in magnitude, volume coordinates from -1/3 to 4/3. Near the element
        // located and natural stay as they are; otherwise they take the last mapped point and
        // coordinates, and the point counts as moved. Both cases return the limit status and
        // noconv = -1.
        CHCK30(match, s.xi, s.et, s.ze, 1.0 / 3.0, ityp, iel, iw, ipsw, ierr);
        status = kIterationLimitStatus;
        noconv = -1;
        if (!match) {
            set_natural();
            moved = -1;
            set_located(q);
        }
    };

    for (;;) {  // one pass
        // A new pass gets a fresh convergence test and counter but continues from the coordinates
        // in s, because start() runs just once per call.
        PassConvergence convergence;
        int k = 0;
        for (;;) {  // one iteration
            ++k;
            if (k > kMaxIterations) {
                iteration_limit();
                return;
            }
            double epsq = 0.0;
            if (direct) {
                // The mapping is linear, so one solution is exact up to rounding and epsq stays 0.
                // Status is tested before the coordinates are used, since a failed XHZ04 does not
                // write them.
                XHZ04(s.xi, s.et, s.ze, s.rl4, xg, yg, zg, x, y, z, iel, iw, ipsw, status);
                if (status != 0) {
                    error_exit();
                    return;
                }
                set_located({x, y, z});
                set_natural();
                if (face_pass) {
                    sync_out();
                    return;
                }
                // Outside by more than EPS ends the search with moved = -1, while located remains
                // the given point. Face -2 skips this test and accepts the coordinates wherever
                // they lie.
                if (face != -2 && (s.xi < -eps || s.et < -eps || s.ze < -eps || s.rl4 < -eps)) {
                    moved = -1;
                    sync_out();
                    return;
                }
                q = {x, y, z};
            } else {
                // Preparation.
                if (s.family() == Family::kPrism) s.l3 = 1.0 - s.xi - s.et;
                if (s.family() == Family::kTetrahedron) s.rl4 = 1.0 - s.xi - s.et - s.ze;
                if (face_pass) {
                    // The target is replaced before the coordinates go onto the face; otherwise
                    // the Newton correction would pull them back towards the old point. In
                    // iteration 1 the target is set again after the mapping, so the residual is
                    // zero and the coordinates stay on the face.
                    set_located(q);
                    s.apply_face(face);
                }
                if (s.family() == Family::kBrick) {
                    // The first iteration has to run unscaled, because its correction from the
                    // centre supplies the coordinates from which the divisor is formed. The target
                    // then becomes the mapped point of the scaled coordinates.
                    if (auxiliary && k == 2) {
                        const double d = auxiliary_divisor(s.xi, s.et, s.ze);
                        s.xi /= d, s.et /= d, s.ze /= d;
                    }
                    if (moved != 0 && (std::fabs(s.xi) > 1.0 || std::fabs(s.et) > 1.0 || std::fabs(s.ze) > 1.0)) {
                        set_located(q);
                        clamp_unit(s.ze), clamp_unit(s.xi), clamp_unit(s.et);
                    }
                } else if (moved != 0 || auxiliary) {
                    if (s.family() == Family::kPrism) {
                        move_into_triangle(s.xi, s.et, s.l3, eps);
                        clamp_unit(s.ze);
                    } else {
                        // The helper works on one array of four, so the coordinates are gathered
                        // and copied back.
                        std::array<double, 4> rl = {s.xi, s.et, s.ze, s.rl4};
                        move_into_tetrahedron(rl, eps);
                        s.xi = rl[0], s.et = rl[1], s.ze = rl[2], s.rl4 = rl[3];
                    }
                }
                q = s.map();
                std::array<double, 9> g{};
                s.inverse_jacobian(g, status);
                if (status != 0) {
                    error_exit();
                    return;
                }
                // Must follow the mapping and precede the residual: it makes the present point the
                // target, so r is zero in this iteration.
                if (((moved != 0 || face_pass) && k == 1) || (auxiliary && k == 2)) set_located(q);
                // Newton correction with the inverse exactly as the Jacobian routine gives it.
                const Vec3 r = {q[0] - located[0], q[1] - located[1], q[2] - located[2]};
                Vec3 d{};
                // Entry j + 3 i of g is the derivative of natural coordinate i with respect to
                // global coordinate j, so column i is multiplied by r. On an axis-parallel cube of
                // edge 4 that derivative is 0.5: from the centre to a target at 1, r = -1, d =
                // -0.5 and the coordinate becomes 0.5.
                for (std::size_t i = 0; i < 3; ++i)
                    d[i] = g[0 + 3 * i] * r[0] + g[1 + 3 * i] * r[1] + g[2 + 3 * i] * r[2];
                s.xi -= d[0], s.et -= d[1], s.ze -= d[2];
                // The dependent coordinates are renewed after the correction because the residual
                // check and the inside test read them without a new preparation step.
                if (s.family() == Family::kPrism) s.l3 = 1.0 - s.xi - s.et;
                if (s.family() == Family::kTetrahedron) s.rl4 = 1.0 - s.xi - s.et - s.ze;
                epsq = std::pow(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 0.5);
            }
            if (convergence.converged(epsq, eps, previous)) break;
        }

        // The pass converged by its test; make sure it really reached its target.
        if (!direct && residual_too_large(s.map(), located, diagonal)) {
            iteration_limit();
            return;
        }
        // Keeps the solution found before any restart, which later passes that move the point do
        // not overwrite here.
        if (restarts == 0) {
            set_natural();
            set_located(q);
        }
        if (face == -2) break;
        const bool inside = s.inside(tol);
        // Tetrahedra outside by more than TOL end here, so next_pass decides about restarts for
        // bricks and prisms, and for tetrahedra that are inside.
        if (!inside && s.family() == Family::kTetrahedron) {  // no restart
            moved = -1;
            point_not_found();
            return;
        }
        const NextPass next = next_pass(inside, face, restarts, face_pass, moved);
        if (next == NextPass::kRestartLimit) {
            point_not_found();
            return;
        }
        if (next != NextPass::kFinish) continue;
        if (face_pass || moved != 0) set_located(q);
        // After a face pass natural keeps the coordinates stored earlier, while XI, ET and ZE
        // return those on the face.
        if (!face_pass) natural[0] = s.xi, natural[1] = s.et, natural[2] = s.ze;
        break;
    }
    sync_out();
}
