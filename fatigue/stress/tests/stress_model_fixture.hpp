// fatigue/stress/tests/stress_model_fixture.hpp
//
// A generated model with level coordinates, transferred into a model database (the
// fixture of the fatigue model), and helpers that build stress records from fields
// of the natural coordinates of each element's stress points.
#pragma once
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "fatigue/stress/check_point_coordinates.hpp"
#include "fatigue/stress/check_point_stresses.hpp"
#include "fatigue/stress/fatigue_component.hpp"
#include "fatigue/stress/hotspot_interpolation.hpp"
#include "fatigue/stress/stress_extrapolation.hpp"
#include "fatigue/stress/weld_normal_lines.hpp"
#include "interface/model_generator.hpp"
#include "services/tests/message_capture.hpp"
#include "storage/kernel/records.hpp"

namespace stress_test {

// Natural coordinates of a stress point: K (slow), J (middle), I (fast).
struct Natural {
    double k = 0, j = 0, i = 0;
};

using Field = std::function<double(const Natural&, std::int32_t component)>;

// These modules hold state between calls, so a test would otherwise see what the one before it
// left. TVWNLR also stores the weld normal method it reads, which is why that goes back to 0 here.
inline void reset_stress_modules() {
    fatigue::reset_stress_extrapolation();
    fatigue::reset_check_point_stresses();
    fatigue::reset_hotspot_interpolation();
    fatigue::reset_check_point_coordinates();
    fatigue::reset_weld_normal_lines();
    fatigue::set_weld_normal_method(0);
    fatigue::reset_run_state();
}

class StressModel : public fatigue_test::TransferredModel {
protected:
    static interface::ModelOptions stress_options() {
        interface::ModelOptions o;
        using E = interface::ModelElement;
        o.element_types = {E::kShell4, E::kShell8, E::kTriangle, E::kSolid8};
        o.nx = 1;
        o.ny = 2;
        o.directions = 1;
        o.frequencies = 1;
        o.level_coordinates = true;
        return o;
    }
    // The base model comes first and the message capture last; TearDown undoes the steps in
    // reverse.
    void SetUp() override {
        TransferredModel::SetUp();
        reset_stress_modules();
        services_test::bind_message_capture(shown_, pending_);
    }
    void TearDown() override {
        // The captured messages live in members of this fixture, so the bridge is released before
        // they are destroyed.
        services::unbind_message_bridge();
        reset_stress_modules();
        TransferredModel::TearDown();
    }
    std::vector<std::string> messages() const { return services_test::captured_lines(shown_, pending_); }
    bool said(std::string_view text) const {
        // Matches any part of a line, in the shown messages as well as the pending ones.
        for (const std::string& l : messages())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    // A hot spot in the current directory: name, natural coordinates of its three
    // points (4 each), their global coordinates, elements and surfaces.
    struct Hotspot {
        std::string name = "HS1";
        std::array<std::array<double, 4>, 3> xi{};
        std::array<std::array<double, 3>, 3> xyz{};
        std::array<std::string, 3> element{};
        std::array<std::int32_t, 3> surface{};
        std::string reference = "";
        std::int32_t wnl = 0;  // address of a weld normal line
    };
    std::int32_t add_hotspot(const Hotspot& h) {
        std::int32_t t = 0;
        // This call also fills t with the table number that the calls below use, so it has to come
        // first.
        const std::int32_t fnme = fatigue_test::field_id("HOT.NME", &t);
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, 0, std::span<const std::int32_t>(), std::span<const std::int32_t>(), rec, ierr);
        EXPECT_EQ(ierr, 0);
        std::string key = h.name;
        // Names are stored left-adjusted in 15 characters, the form in which TVWNLR builds its
        // search key: "HS1" gets 12 blanks. A longer name is cut.
        key.resize(15, ' ');
        std::int32_t n = 15;
        RQXC1(JPUT, t, rec, fnme, key, n);
        const char* xi[3] = {"HOT.XIH", "HOT.XII", "HOT.XIJ"};
        const char* co[3] = {"HOT.COH", "HOT.COI", "HOT.COJ"};
        const char* el[3] = {"HOT.ELH", "HOT.ELI", "HOT.ELJ"};
        const char* su[3] = {"HOT.SUH", "HOT.SUI", "HOT.SUJ"};
        for (int k = 0; k < 3; ++k) {
            // Working copies are needed because h is const and the same transfer routines also
            // read into their buffers.
            std::array<double, 4> x = h.xi[static_cast<std::size_t>(k)];
            std::array<double, 3> c = h.xyz[static_cast<std::size_t>(k)];
            std::int32_t n4 = 4, n3 = 3, n15 = 15, s = h.surface[static_cast<std::size_t>(k)];
            RQXDA1(JPUT, t, rec, fatigue_test::field_id(xi[k]), x, 4, n4);
            RQXDA1(JPUT, t, rec, fatigue_test::field_id(co[k]), c, 3, n3);
            std::string e = h.element[static_cast<std::size_t>(k)];
            e.resize(15, ' ');
            RQXC1(JPUT, t, rec, fatigue_test::field_id(el[k]), e, n15);
            RQXI1(JPUT, t, rec, fatigue_test::field_id(su[k]), s);
        }
        std::string ref = h.reference;
        // TVWNLR reads the reference into a buffer of 72 characters, so it is padded to that
        // width.
        ref.resize(72, ' ');
        std::int32_t n72 = 72, wnl = h.wnl;
        RQXC1(JPUT, t, rec, fatigue_test::field_id("HOT.REF"), ref, n72);
        // The default 0 means that no line is assigned; TVWNLR accepts addresses from 1 up.
        RQXI1(JPUT, t, rec, fatigue_test::field_id("HOT.WNL"), wnl);
        return rec;
    }

    std::vector<services_test::Shown> shown_;
    std::vector<std::string> pending_;

    // The natural coordinates of stress point number p of element e.
    static Natural natural_of(const interface::ModelElementData& e, std::int32_t p) {
        const auto levels = interface::level_coordinates_of(e.type);
        // n runs through the grid with f fastest: n = (s·grid_b + m)·grid_c + f. In a 2 x 2 x 2
        // grid, s = 1, m = 0, f = 1 gives entry 5. The point number is stored in that entry and
        // need not follow its position, hence the search.
        std::size_t n = 0;
        for (std::int32_t s = 0; s < e.grid_a; ++s) {
            for (std::int32_t m = 0; m < e.grid_b; ++m) {
                for (std::int32_t f = 0; f < e.grid_c; ++f, ++n) {
                    if (e.grid[n].number == p) return {levels[0][s], levels[1][m], levels[2][f]};
                }
            }
        }
        // An unknown number fails the test but does not stop it; the caller goes on with
        // coordinates of zero.
        ADD_FAILURE() << "no stress point " << p;
        return {};
    }

    // A real stress record of element e: six components per point from the field.
    static std::vector<float> record_of(const interface::ModelElementData& e, const Field& field) {
        // Five header values come before the stresses; the first is a placeholder until the length
        // is known. Component c of point p then sits at index 5 + 6·(p - 1) + c - 1, so point 2
        // starts at 11.
        std::vector<float> r = {0, 1, float(e.internal), 1, float(e.type)};
        // Points are written in order of their number, not of their place in the grid.
        for (std::int32_t p = 1; p <= e.points; ++p) {
            const Natural x = natural_of(e, p);
            for (std::int32_t c = 1; c <= 6; ++c) r.push_back(static_cast<float>(field(x, c)));
        }
        // The length counts the header too: 8 points give 5 + 48 = 53.
        r[0] = static_cast<float>(r.size());
        return r;
    }
};

}  // namespace stress_test
