// fatigue/stress/fatigue_component.hpp
//
// The one scalar stress that a fatigue check works on per check point: the first
// principal stress maximised in magnitude over the phase of a complex stress (a
// transfer function), or, when a weld normal line applies, the principal stress
// whose direction lies within the line's sector (TVFSTC; TVTSFC keeps its sign for
// the time-history check), the sector test itself (TVWeldNormalSector), and a named
// component or the equivalent stress at its most unfavourable phase (TVCTFA).
//
// A stress is six reals SXX, SYY, SZZ, SXY, SZX, SYZ (Mode 0), or twelve reals, the
// real and imaginary part of each component in turn (Mode 1); at phase phi the real
// stress is re cos(phi) - im sin(phi), in double precision. The phase search runs
// level by level: level 1 at phi = (c - 1) h(1), c = 1 .. n(1); each later level l
// from the best phase so far minus h(l - 1) / 2 in n(l) + 1 steps of h(l), the
// search ending at the first level with n(l) = 0 (a negative n(l) skips its level).
// The grid is part of the results and is kept exactly.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The fatigue stress component (see the file comment). Value the largest magnitude,
// Principal the principal stresses at the chosen phase, Directions (9, by columns,
// row k the direction of sigma k), Phase, Index (1..3) the principal stress taken.
void TVFSTC(std::int32_t WnlFlag, std::int32_t Mode, std::int32_t L, std::span<const std::int32_t> n,
            std::span<const float> h, float SectorAngle, std::span<const float, 3> WnlDir,
            std::span<const float> Stress, float& Value, std::span<float, 3> Principal,
            std::span<double, 9> Directions, float& Phase, std::int32_t& Index, std::int32_t& Status);

// As TVFSTC, but Value is the signed principal stress of largest magnitude.
void TVTSFC(std::int32_t WnlFlag, std::int32_t Mode, std::int32_t L, std::span<const std::int32_t> n,
            std::span<const float> h, float SectorAngle, std::span<const float, 3> WnlDir,
            std::span<const float> Stress, float& Value, std::span<float, 3> Principal,
            std::span<double, 9> Directions, float& Phase, std::int32_t& Index, std::int32_t& Status);

// Which principal stress lies within the sector of half-angle SectorAngle (degrees)
// around the weld normal WnlDir, by the method of the setting "WELD NORMAL LINE
// METHOD" (0 sector stress: 1 or -1 for none; 1 area stress: the first inside, else
// the one nearest to the line; another method leaves Index as it came).
void TVWeldNormalSector(std::span<const float, 9> Directions, std::span<const float, 3> WnlDir, float SectorAngle,
                        std::int32_t& Index);

// A named stress component ("Seq" the equivalent stress, "Sxx" .. "Syz") of a real
// stress, or its largest magnitude over the phase search of a complex one. An
// unknown name gives zeros. StaticValue: the same quantity of StaticStress for a
// real stress when StaticFlag is set and Counter1 Counter2 = 1.
void TVCTFA(std::int32_t Counter1, std::int32_t Counter2, std::string_view CompName, std::int32_t Mode,
            std::int32_t L, std::span<const std::int32_t> n, std::int32_t StaticFlag, std::span<const float> h,
            std::span<const float> Stress, std::span<const float, 6> StaticStress, float& Value, float& Phase,
            float& StaticValue, std::int32_t& Status);

namespace fatigue {

// What a caller takes of the search beside Value, Phase and Index: the principal
// stresses at the kept phase, and their directions too. Forming them costs about as
// much as the search of a plane stress itself; outputs not taken are left as they came.
enum class SearchOutputs { value, principal, all };

// TVFSTC (keep_sign false) or TVTSFC (true) with the outputs the caller takes; with a
// weld normal line, or for a real stress, every output is formed.
void fatigue_stress_of(SearchOutputs outputs, bool keep_sign, std::int32_t WnlFlag, std::int32_t Mode, std::int32_t L,
                       std::span<const std::int32_t> n, std::span<const float> h, float SectorAngle,
                       std::span<const float, 3> WnlDir, std::span<const float> Stress, float& Value,
                       std::span<float, 3> Principal, std::span<double, 9> Directions, float& Phase,
                       std::int32_t& Index, std::int32_t& Status);

// A phase-search grid prepared once for a run: every phase the search can try, with
// its cosine and sine, laid out as a tree (the phases of a later level hang below the
// best phase so far). The phases are formed by the same arithmetic as the search
// itself, so a prepared search tries the same phases in the same order and gives the
// same results to the last bit. Levels that would take the tree past a size limit
// are left out and formed while searching.
class PhaseGrid {
public:
    PhaseGrid(std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h);
    // Whether this grid was prepared from exactly these arguments.
    bool matches(std::int32_t L, std::span<const std::int32_t> n, std::span<const float> h) const;

    struct Phase {
        double phi = 0.0, c = 1.0, s = 0.0;
    };
    struct Level {
        std::int32_t steps = 0;     // phases tried are steps + 1
        double half_previous = 0.0; // h(l - 1) / 2
        double step = 0.0;          // h(l)
        std::size_t first = 0;      // first phase of the level in phases(), when tabulated
        std::size_t parents = 0;    // phases before the level (the possible best phases)
        bool tabulated = false;
    };
    // false when even the first level is too long to hold: the search then forms
    // every phase itself from the grid's L, n and h.
    bool tabulated() const { return tabulated_; }
    std::int32_t L() const { return L_; }
    std::span<const std::int32_t> n() const { return n_; }
    std::span<const float> h() const { return h_; }
    std::int32_t first_count() const { return first_count_; }
    const std::vector<Level>& levels() const { return levels_; }
    const std::vector<Phase>& phases() const { return phases_; }
    // The cosines and sines of phases(), each array one place longer (the level
    // evaluations read phases in pairs).
    const double* cosines() const { return cos_.data(); }
    const double* sines() const { return sin_.data(); }

private:
    std::int32_t L_ = 0;
    std::vector<std::int32_t> n_;
    std::vector<float> h_;
    bool tabulated_ = true;
    std::int32_t first_count_ = 0;   // level-1 phases (phases()[1 .. first_count])
    std::vector<Level> levels_;      // levels 2 .. in search order
    std::vector<Phase> phases_;      // [0] the start phase 0, not tried itself
    std::vector<double> cos_, sin_;  // of phases_, and a last 0
    void split_phases();
};

// TVFSTC and TVTSFC on a prepared grid (the grid stands for L, n and h).
void fatigue_stress(const PhaseGrid& grid, bool keep_sign, std::int32_t WnlFlag, std::int32_t Mode,
                    float SectorAngle, std::span<const float, 3> WnlDir, std::span<const float> Stress, float& Value,
                    std::span<float, 3> Principal, std::span<double, 9> Directions, float& Phase,
                    std::int32_t& Index, std::int32_t& Status);

// The method of TVWeldNormalSector, read from the setting "WELD NORMAL LINE METHOD"
// by TVWNLR when it finds a line for a member or hot spot; 0 at start.
void set_weld_normal_method(std::int32_t method);
std::int32_t weld_normal_method();
}  // namespace fatigue
