// fatigue/exports/vtf_results.cpp
//
// TVVTFR, TVVTFV and TVVTRS.
#include "fatigue/exports/vtf_results.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "fatigue/engine/long_term.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "fatigue/exports/vtf_model.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "fatigue/stress/check_point_coordinates.hpp"

namespace fatigue_exports {
namespace {

using fatigue::is_on;

using fatigue_reports::trim;

// A direction in hundredths of a degree, as the VTF command compares it.
double hundredths(float radians) {
    const double h = std::round(static_cast<double>(radians) * 5729.5776);
    const double d = h / 100.0;
    return std::fabs(d) < 0.001 ? 0.0 : d;
}

// The fatigue life of a usage factor: design life / usage, the upper limit when
// that is above zero and smaller; 0 stays 0.
float life_of(float usage, float design_life, float upper) {
    if (usage == 0.0f) return 0.0f;
    float v = design_life / usage;
    if (upper > 0.0f) v = std::min(v, upper);
    return v;
}

// The long-term inputs of the element's VTF component with the run's sea states.
engine::LongTermBlockInputs long_term_inputs(const engine::StoredComponent& c) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    engine::LongTermBlockInputs in;
    const std::size_t ncell = static_cast<std::size_t>(std::max(s.NCELL, 0));
    const std::size_t nwdir = static_cast<std::size_t>(std::max(s.NWDIR, 0));
    if (env.SeaStateProbability.allocated()) in.sea_probability = env.SeaStateProbability.values().first(ncell);
    if (env.CellDir.allocated()) in.cell_dir = env.CellDir.values().first(ncell);
    if (env.DirProb.allocated()) in.dir_probability = env.DirProb.values().first(nwdir);
    if (env.ActiveDirectionIndex.allocated()) in.active_index = env.ActiveDirectionIndex.values().first(nwdir);
    in.m0 = c.m0;
    in.m2 = c.m2;
    in.extreme = c.extreme;
    in.static_stress = c.static_stress;
    in.ndirp = s.NPDIR;
    in.levels = s.long_term.ExceedanceLevels > 0 ? s.long_term.ExceedanceLevels : 10;
    in.static_no = !is_on(s.long_term.IncludeStatic);
    in.seq = trim(c.name) == "Seq";
    return in;
}

}  // namespace

std::int32_t vtf_main_direction(float degrees) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    if (!env.ProbDirAngle.allocated()) return 0;
    for (std::int32_t k = 1; k <= s.NPDIR; ++k)
        if (std::fabs(hundredths(env.ProbDirAngle(k)) - static_cast<double>(degrees)) < 0.0001) return k;
    return 0;
}

}  // namespace fatigue_exports

void TVVTFR(std::int32_t POINT, const fatigue_exports::VtfElementData& ELEMENT, std::span<float> PARTS) {
    using namespace fatigue_exports;
    const fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::VtfOutputOptions& v = s.vtf;
    if (!is_on(v.vtfOn) || !is_on(v.pointResults) || !is_on(v.partDamage)) return;
    const std::size_t p = static_cast<std::size_t>(POINT - 1);
    if (POINT < 1 || p >= PARTS.size() || p >= ELEMENT.parts.size() || ELEMENT.parts[p] == nullptr) return;
    const engine::PositionResults& r = *ELEMENT.parts[p];
    auto at = [](const std::vector<float>& a, std::int32_t i) {
        return i >= 1 && static_cast<std::size_t>(i) <= a.size() ? a[static_cast<std::size_t>(i - 1)] : 0.0f;
    };
    float total = 0.0f;
    for (const float d : r.dir_damage) total += d;
    // A fraction of nothing is nothing.
    auto fraction = [&](float part) { return total != 0.0f ? part / total : 0.0f; };
    const std::int32_t code = v.parameterCode;
    if (is_on(v.partDamageByDirection)) {
        const std::int32_t d = vtf_main_direction(v.directionDegrees);
        float value = 0.0f;
        if (code == 11) value = at(r.dir_damage, d);
        else if (code == 12) value = fraction(at(r.dir_damage, d));
        else if (code == 13) value = at(r.dir_cycles, d);
        else if (code == 17) {
            const std::size_t npdir = static_cast<std::size_t>(std::max(s.NPDIR, 0));
            const std::size_t i = p * npdir + static_cast<std::size_t>(d - 1);
            value = d >= 1 && i < ELEMENT.principal.size() ? ELEMENT.principal[i] : 0.0f;
        } else {
            return;
        }
        PARTS[p] = value;
        return;
    }
    if (!is_on(v.partDamageBySeaState)) return;
    if (code != 11 && code != 12 && code != 13) return;
    const std::int32_t sea = v.seaStateNumber;
    auto value_of = [&](std::int32_t c) {
        if (code == 11) return at(r.sea_damage, c);
        if (code == 12) return fraction(at(r.sea_damage, c));
        return at(r.sea_cycles, c);
    };
    float value = 0.0f;
    if (s.SAMEWS) {
        // One scatter diagram for all directions: the sea state's cells of every
        // direction are summed.
        const std::int32_t ndir = s.NPDIR;
        if (ndir > 0) {
            const std::int32_t k = s.NCELL / ndir;
            for (std::int32_t j = 0; j < ndir; ++j) value += value_of(sea + j * k);
        }
    } else {
        value = value_of(sea);
    }
    PARTS[p] = value;
}

void TVVTFV(const fatigue_exports::VtfElementData& ELEMENT, std::int32_t PARAMETER_INDEX, float DESIGN_LIFE,
            std::span<const float> PARTS, fatigue_exports::VtfValueVector& VECTOR, std::int32_t& STATUS) {
    using namespace fatigue_exports;
    fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::VtfOutputOptions& v = s.vtf;
    STATUS = 0;
    const std::int32_t n = std::clamp(ELEMENT.npos, 0, 12);
    const auto un = static_cast<std::size_t>(n);
    auto& x = VECTOR.values;
    // The first of the largest values (1 for none).
    auto first_largest = [](std::span<const float> a) {
        std::size_t at = 0;
        for (std::size_t i = 1; i < a.size(); ++i)
            if (a[i] > a[at]) at = i;
        return static_cast<std::int32_t>(at) + 1;
    };
    if (is_on(v.partDamage)) {
        for (std::size_t i = 0; i < un && i < PARTS.size(); ++i) x[i] = PARTS[i];
        VECTOR.governing = first_largest(std::span<const float>(PARTS).first(std::min<std::size_t>(PARTS.size(), 10)));
    } else {
        const std::size_t nu = std::min(un, ELEMENT.usage.size());
        VECTOR.governing = nu > 0 ? first_largest(std::span<const float>(ELEMENT.usage).first(nu)) : 1;
        const std::int32_t code = v.parameterCode;
        auto copy = [&](const std::vector<float>& from) {
            for (std::size_t i = 0; i < un && i < from.size(); ++i) x[i] = from[i];
        };
        switch (code) {
            case 1:
            case 2: copy(ELEMENT.usage); break;
            case 3: copy(ELEMENT.cycles); break;
            case 7:
                copy(ELEMENT.thickness);
                VECTOR.governing = 1;
                break;
            case 8:
            case 9:
            case 10:
                for (std::size_t i = 0; i < un; ++i) x[i] = ELEMENT.k_factors[static_cast<std::size_t>(code - 8)];
                VECTOR.governing = 1;
                break;
            case 4:
            case 5:
            case 18:
            case 19:
            case 20:
            case 21:
            case 22:
            case 23:
            case 24:
            case 25:
            case 26: {
                if (ELEMENT.component == nullptr) break;
                const bool weibull = is_on(is_on(v.longTermByExponent) ? s.long_term.ProbabilityWeibullFit
                                                                        : s.long_term.ReturnPeriodWeibullFit);
                const engine::LongTermBlockInputs in = long_term_inputs(*ELEMENT.component);
                const std::span<float> out(x.data(), un);
                std::int32_t st = 0;
                if (weibull) engine::TVLTSP(in, n, PARAMETER_INDEX, ELEMENT.index, out, st);
                else engine::TVLTSR(in, n, PARAMETER_INDEX, ELEMENT.index, out, st);
                if (st != 0) {
                    STATUS = st;
                    return;
                }
                // The governing point of a long-term value is the point of the
                // largest maximum stress.
                VECTOR.governing = engine::long_term_largest_maximum_point();
                if (code == engine::kLargestAmplitudePoint && n > 0) {
                    const auto k = static_cast<std::int32_t>(x[0]);
                    const float number = k >= 1 && k <= n ? static_cast<float>(ELEMENT.points[static_cast<std::size_t>(k - 1)]) : 0.0f;
                    for (std::size_t i = 0; i < un; ++i) x[i] = number;
                }
                break;
            }
            default: break;
        }
    }
    TVVTRS(ELEMENT, DESIGN_LIFE, VECTOR, STATUS);
}

void TVVTRS(const fatigue_exports::VtfElementData& ELEMENT, float DESIGN_LIFE, fatigue_exports::VtfValueVector& VECTOR,
            std::int32_t& STATUS) {
    using namespace fatigue_exports;
    fatigue::RunStateCommon& s = fatigue::run_state();
    const fatigue::VtfOutputOptions& v = s.vtf;
    VtfWriterState& w = vtf_writer_state();
    STATUS = 0;
    InterfaceElement element;
    if (!read_interface_element(member_element(ELEMENT.member), element)) {
        STATUS = -1;
        return;
    }
    const VtfElementType* type = vtf_element_type(element.type);
    if (type == nullptr) {
        STATUS = -1;
        return;
    }
    w.governing_point = VECTOR.governing;
    const std::int32_t code = v.parameterCode;
    const float upper = v.lifeUpperLimit;
    auto value_line = [&](float value) {
        return code == 26 ? vtf_integer_value_line(static_cast<std::int32_t>(value)) : vtf_real_value_line(value);
    };
    auto header = [&](bool scratch) {
        ++w.results_blocks;
        const std::string lines[] = {"*RESULTS " + std::to_string(w.results_blocks), "%DIMENSION 1",
                                     (is_on(v.elementResults) ? "%PER_ELEMENT #" : "%PER_ELEMENT_NODE #") +
                                         std::to_string(w.element_blocks)};
        for (const std::string& l : lines) {
            if (scratch) vtf_write_scratch(l);
            else vtf_write(l);
        }
    };
    const std::int32_t n = std::clamp(ELEMENT.npos, 0, 12);
    if (is_on(v.elementResults)) {
        if (w.first_results) {
            header(false);
            w.first_results = false;
        }
        const std::int32_t g = std::clamp(VECTOR.governing, 1, std::max(n, 1));
        float value = VECTOR.values[static_cast<std::size_t>(g - 1)];
        if (code == 2) {
            value = life_of(value, DESIGN_LIFE, upper);
            VECTOR.values[static_cast<std::size_t>(g - 1)] = value;
        }
        vtf_write(value_line(value));
        return;
    }
    if (!is_on(v.pointResults)) return;
    if (w.first_results) {
        header(false);
        if (w.both_surfaces) {
            header(true);
            w.scratch_lines = 3;
        }
        w.first_results = false;
    }
    // The check points onto the element's nodes (positions in its node list).
    std::array<std::int32_t, 10> corners{};
    std::int32_t ncorner = 0;
    if (!fatigue::corner_entry_table(element.type, ELEMENT.result_points, corners, ncorner)) {
        STATUS = -1;
        return;
    }
    auto node_of = [&](std::int32_t result_point) {
        return result_point >= 1 && result_point <= ncorner ? corners[static_cast<std::size_t>(result_point - 1)] : 0;
    };
    std::array<float, 20> first{}, second{};
    auto put = [](std::array<float, 20>& a, std::int32_t node, float value) {
        if (node >= 1 && node <= 20) a[static_cast<std::size_t>(node - 1)] = value;
    };
    auto value_at = [&](std::int32_t l) { return l >= 1 && l <= n ? VECTOR.values[static_cast<std::size_t>(l - 1)] : 0.0f; };
    const std::string kind = trim(w.surface);
    const std::string check = trim(w.check_position);
    const bool centre = check.find("CENT-") != std::string::npos;
    if (centre) {
        // Every corner of the full layout takes the value of its centre point: the
        // first (bottom) half 1, the second half 2 when there are two centre points.
        std::int32_t code_out = 2, total = 0, count = 0;
        std::array<std::int32_t, fatigue::kLayoutIndices> full{};
        TVCheckPointLayout("STRS-PNT", element.type, code_out, "BOTH", total, count, full);
        for (std::int32_t i = 1; i <= count; ++i) {
            const std::int32_t node = node_of(full[static_cast<std::size_t>(i - 1)]);
            if (type->shell) {
                if (i > count / 2) continue;
                put(first, node, value_at(1));
                put(second, node, value_at(kind == "BOTH" && n >= 2 ? 2 : 1));
            } else {
                const float value = value_at(n >= 2 && i > count / 2 ? 2 : 1);
                put(first, node, value);
                put(second, node, value);
            }
        }
    } else {
        const bool single = !type->shell || check == "MID-PLAN" || check == "MEMBRANE" || kind == "BOTTOM" ||
                            kind == "TOP" || n < 2;
        if (single) {
            for (std::int32_t l = 1; l <= n; ++l) {
                const std::int32_t node = node_of(ELEMENT.points[static_cast<std::size_t>(l - 1)]);
                put(first, node, value_at(l));
                put(second, node, value_at(l));
            }
        } else {
            const std::int32_t half = n / 2;
            for (std::int32_t l = 1; l <= half; ++l) {
                put(first, node_of(ELEMENT.points[static_cast<std::size_t>(l - 1)]), value_at(l));
                put(second, node_of(ELEMENT.points[static_cast<std::size_t>(l + half - 1)]), value_at(half + l));
            }
        }
    }
    for (const VtfElementType::MidSide& m : type->mid_sides)
        for (auto* a : {&first, &second})
            (*a)[static_cast<std::size_t>(m.mid - 1)] =
                0.5f * ((*a)[static_cast<std::size_t>(m.corner_a - 1)] + (*a)[static_cast<std::size_t>(m.corner_b - 1)]);
    if (code == 2)
        for (auto* a : {&first, &second})
            for (std::int32_t k = 0; k < type->nodes; ++k)
                (*a)[static_cast<std::size_t>(k)] = life_of((*a)[static_cast<std::size_t>(k)], DESIGN_LIFE, upper);
    for (const std::int32_t p : type->order) vtf_write(value_line(first[static_cast<std::size_t>(p - 1)]));
    if (w.both_surfaces) {
        for (const std::int32_t p : type->order) {
            vtf_write_scratch(value_line(second[static_cast<std::size_t>(p - 1)]));
            ++w.scratch_lines;
        }
    }
}
