// environment/commands/sn_curve_display.cpp
//
// QVDSNC: S-N curves on the environment graph display, number of cycles against stress
// range on logarithmic axes. Each curve is a polyline of 3 or 4 points: the stress
// 10 S0 on the first branch, the intersection S0, then either the end of the second
// branch at 0.1 S0 (or a horizontal piece when the second branch has no slope) or
// the second intersection S1 and the end of the third branch at 0.1 S1 (or its
// horizontal piece). A stochastic curve shown alone is drawn twice: deterministic,
// and shifted to its stochastic mean by 10^(2 s / M0) in stress. A single curve gets
// the block of its parameters. Arithmetic is single precision.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/graph_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "environment/commands/command_dispatch.hpp"
#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_displays.hpp"
#include "numerics/machine_constants.hpp"
#include "numerics/matrix_routines.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

using namespace envcmd;

enum Snc : std::size_t { kNam, kPar, kSlk };
storage::FieldHandles& snc() {
    static storage::FieldHandles h{"SNC.NAM", "SNC.PAR", "SNC.SLK"};
    return h;
}
storage::FieldHandles& sn2() {
    static storage::FieldHandles h{"SN2.NAM"};
    return h;
}

// The labels of the parameter words 1..10, five characters each.
constexpr std::string_view kWordLabels = "M0   S0   logN0logA0M1   S1   logN1logA1M2   logA2";

// A parameter line: the label in characters 1 to 5 (or 6), the value right aligned
// in the 12 characters from character 8.
std::string parameter_line(std::string_view label, float value) {
    std::string line(20, ' ');
    line.replace(0, label.size(), label);
    std::string number(12, ' ');
    std::int32_t length = 0;
    REATXT(value, "Right", "Pretty", 5, number, 12, length);
    line.replace(7, 12, number);
    return line;
}

// Adds the curve; on a full graph store or graph the message, and false.
bool add_curve(const std::vector<float>& cycles, const std::vector<float>& stresses, const std::string& label) {
    std::int32_t x_set = -1, y_set = -1, record = -1, status = 0;
    KTGRPR(static_cast<std::int32_t>(cycles.size()), cycles, stresses, label, "Points", x_set, y_set, record, status);
    if (status == 0) return true;
    MSGPUT("Too many curves. Display of " + trimmed(label) + " ignored.");
    MSGUSE(1);
    return false;
}

}  // namespace

namespace envcmd {

// The points (cycles, stresses) of an S-N curve from its ten parameter words.
void sn_curve_points(const std::array<float, 10>& p, std::vector<float>& cycles, std::vector<float>& stresses) {
    const float eps = R1MACH(1);
    const float m0 = p[0], s0 = p[1], log_n0 = p[2], log_a0 = p[3], m1 = p[4], s1 = p[5], log_n1 = p[6],
                log_a1 = p[7], m2 = p[8], log_a2 = p[9];
    auto ten = [](float e) { return std::pow(10.0f, e); };
    stresses = {10.0f * s0, s0};
    cycles = {ten(log_a0 - m0 * std::log10(10.0f * s0)), ten(log_n0)};
    if (s1 < eps) {
        if (m1 < eps) {
            stresses.push_back(s0);
            cycles.push_back(ten(std::trunc(log_n0 + 2.0f)));
        } else {
            stresses.push_back(0.1f * s0);
            cycles.push_back(ten(log_a1 - m1 * std::log10(0.1f * s0)));
        }
        return;
    }
    stresses.push_back(s1);
    cycles.push_back(ten(log_n1));
    if (m2 < eps) {
        stresses.push_back(s1);
        cycles.push_back(ten(std::trunc(log_n1 + 2.0f)));
    } else {
        stresses.push_back(0.1f * s1);
        cycles.push_back(ten(log_a2 - m2 * std::log10(0.1f * s1)));
    }
}

}  // namespace envcmd

void QVDSNC(std::int32_t COUNT, std::span<const std::string> NAMES, std::int32_t& STATUS) {
    STATUS = 0;
    storage::FieldHandles& h = snc();
    (void)h.ensure(true);  // SNC.SLK is missing in older model databases
    std::int32_t flag = 0;
    QVSTOC("GET", flag);
    const bool stochastic = flag == 1;
    std::string log = "LOG";
    KTOASP("PUT", "X", log);
    KTOASP("PUT", "Y", log);
    std::int32_t counted = 0;
    std::array<float, 10> words{};
    float s = 0.0f, log_k0 = 0.0f;
    for (std::int32_t k = 0; k < COUNT && static_cast<std::size_t>(k) < NAMES.size(); ++k) {
        const std::string name = padded(NAMES[static_cast<std::size_t>(k)], 16);
        const std::int32_t record = h.has(kNam) && h.has(kPar) ? find_by_name(h, kNam, name, 16) : -1;
        if (record <= 0) {
            const bool has_sn2 = sn2().ensure(true);
            if (has_sn2 && find_by_name(sn2(), 0, name, 16) > 0) {
                MSGPUT("SN curve $$$$$$$$ belongs to the elevation");
                MSITXT(trimmed(name));
                MSGPUT("dependent type that is not supported ");
                MSGPUT("in Display feature.");
            } else {
                MSGPUT("SN curve $$$$$$$$ does not exist.");
                MSITXT(trimmed(name));
            }
            MSGUSE(1);
            ++STATUS;
            continue;
        }
        std::array<float, 10> par{};
        std::int32_t n = 0;
        RQXRA1(storage::JGET, h.table(), record, h.field(kPar), par, 10, n);
        s = 0.0f;
        if (stochastic && COUNT == 1 && h.has(kSlk)) RQXR1(storage::JGET, h.table(), record, h.field(kSlk), s);
        words = par;
        log_k0 = par[3] + 2.0f * s;
        std::vector<float> cycles, stresses;
        sn_curve_points(par, cycles, stresses);
        const bool mean = stochastic && s > 0.0f;
        const std::string base = trimmed(name);
        if (!add_curve(cycles, stresses, mean ? base + ", Deterministic" : base)) {
            ++STATUS;
            continue;
        }
        ++counted;
        if (!mean) continue;
        VSCALR(static_cast<std::int32_t>(stresses.size()), std::pow(10.0f, 2.0f * s / par[0]), stresses, 1);
        if (!add_curve(cycles, stresses, base + ", Stochastic mean")) {
            ++STATUS;
            continue;
        }
        ++counted;
    }
    if (counted == 0) {
        MSGPUT("No SN curve is displayed");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    if (counted == 1 || (counted == 2 && COUNT == 1)) {
        std::vector<std::string> block = {padded("Parameter values", 20)};
        for (std::size_t w = 0; w < 10; ++w)
            if (words[w] > 0.0f) block.push_back(parameter_line(kWordLabels.substr(5 * w, 5), words[w]));
        if (stochastic) {
            block.push_back(parameter_line("logK0", log_k0));
            block.push_back(parameter_line("S(lK0)", s));
        }
        auto lines = static_cast<std::int32_t>(block.size());
        KTOPTX("PUT", lines, block);
    }
    std::string x_title = padded("Number of cycles", 60), y_title = padded("Stress", 60), title = padded("SN curve", 60);
    KTOATI("PUT", "X", x_title);
    KTOATI("PUT", "Y", y_title);
    KTOTIT("PUT", 5, title);
    STATUS = draw_graph(STATUS);
}

namespace envcmd {

void reset_sn_curve_display() {
    snc().reset();
    sn2().reset();
}

}  // namespace envcmd
