// interface/model_generator.hpp
//
// A generator of finite-element models with wave-load results, written as formatted
// interface files (".BXF"), for tests, benchmarks and examples. A model is a flat
// plate of shell elements (4-node or 8-node quadrilaterals, 3-node or 6-node
// triangles, layered 8-node quadrilaterals) or a slab of solids (8-node bricks, 4-node
// tetrahedra six to a brick, 6-node or 15-node prisms two to a brick), one block per
// element type side by side, with its nodes, material,
// thicknesses, stress points, stress-component definitions, result cases and the
// stresses of every element for every case.
//
// Stress points (RDPOINTS, a grid of slow x middle x fast levels, -1 where a grid
// place has no point; the slow direction runs through the thickness or along z):
//   4-node shell    2 x 3 x 3, per surface its corners and its centre: 1 2 (3 centre)
//                   4 5 on the bottom, 6 7 (8 centre) 9 10 on the top
//   3-node shell    2 x 3 x 3, per surface its corners and its centroid: 1 2 (3 centre)
//                   4, and 5 6 (7 centre) 8
//   8-node shell    2 x 2 x 2 Gauss points, 4 per surface
//   6-node shell    2 x 2 x 3, 3 points per surface, each near a corner
//   brick           2 x 2 x 2 Gauss points
//   tetrahedron     2 x 2 x 3, the four points of the four-point rule: three on the
//                   first level as a triangle, the fourth over its middle
//
// The stresses are a seeded pattern of base values per element, stress point and
// component, times a transfer function of the result case; the centre of a thin
// shell's surface carries the mean of that surface's corner values. With the single-degree-
// of-freedom shape the wave cases (type 2, one per direction and frequency) carry
//     H(theta, omega) = A(theta) / (1 - r^2 + 2 i zeta r),  r = omega / omega_n,
//     A(theta) = 1 + 0.5 cos(theta),
// a time-step case (type 2, real) at time t carries A(theta) cos(omega_n t), a
// static case (type 0) the base values themselves and static component k the base
// values times k (transfer_value computes the factor independently). A time-domain
// file (time_series) has its own load cases, each with its direction, time
// parameters and a history given by formula, and base values given by formula.
//
// Files of any size are written card by card (write_bxf of options): nodes,
// elements and stresses are computed as they are written, so memory does not grow
// with the model. generate_model builds the same model in memory for tests, with
// every record it writes (GeneratedModel::cards) to compare with what is read back.
// The cards are in the layout that the toolkit's copy produces from a direct-access
// file, so that a generated file copied to ".BXN" and back comes out identical.
//
// Records beyond the basic model, each written only when its option asks for it
// (words numbered from 1, word 1 the record length as the readers return it):
//   RDRESCMB  (static_combination) 2 the combination's case reference, 3 zero, 4 the
//             number of terms 2, then per term its case reference, factor and phase:
//             (static case, 2, 0) and (wave case 1, 0.5, 0).
//   BNBCD     2 node, 3 six, 4-9 the codes: 1 on the left edge of every block (and
//             the first beam node), 0 0 1 0 0 0 on the other nodes of the bottom row.
//   TDNODE, TDELEM   one name line "n<external>" / "e<external>" and one text line.
//   GELTH     2 number, 3 thickness, 4 five. Number 1 is the plate thickness (solids,
//             uniform shells); per element, shell i has number 1 + i; per node,
//             node n has number 1 + n (GELREF1 then lists one number per node).
//   GECCEN    2 number 1, 3-5 the eccentricity (0, 0, e) of every shell.
//   GSLAYER   2 layer-set number 1 (the GEONO of the layered shells), 3 number of
//             layers L, 4 on the layer numbers 1..L.
//   GSLPLATE  (odd layers) 2 layer number, 3 material, 4 number of thickness
//             numbers (1), 5 number of eccentricity numbers (1), 6 the GELTH number,
//             7 the GECC number.
//   GSLSTIFF  (even layers) 2 layer number, 3 material, 4 number of cross sections
//             (1), 5 number of eccentricity numbers (1), 6 the GBARM number (layer 2k
//             has cross section k), 7 the GECC number.
//   GECC      2 number (the layer's), 3 one (an offset along local z), 4 the offset.
//   GBARM     (no key; numbered 1, 2, ... so that a search from 1 finds each) 2
//             number, 3 height, 4 top width, 5 bottom width, 6-7 shear factors 1,
//             8-9 zero.
//   Layers lie one on the other from layer 1, which is centred on the mid-surface.
//   GSETMEMB  2 set, 3 record index in the set, 4 type (1 nodes, 2 elements), 5
//             zero, 6 on the members. Set 1 "PLATE": the elements of the first
//             block, over two or more records; set 2 "EDGE": the nodes of its bottom
//             row; set 3 "CORNER": its first element and that element's nodes.
//   TDSETNAM  per set, its name and one text line.
//   WDRESREF  per wave case with a frequency: 2 case number, 3 one (first order),
//             4 two entries, 5-7 (1, direction index, heading), 8-10 (2, frequency
//             index, omega); the case's own attributes 5 and 7 then carry value 0.
//   HIERARCH  (two levels) superelement 1, the top, with superelement 2 below it;
//             2 number, 3 type, 4 index, 5 one when the superelement has results,
//             6 zero, 7 the next-higher superelement, 8 the number n below, 9 on
//             their numbers. The model is superelement 2.
//   GUNIVEC   (beam unit vector) 2 number 1, 3-5 the vector; the beams' GELREF1
//             word 13 is then 1.
//   RSUPTRAN  (two levels) 2 one, 3-18 the 4 x 4 transformation from the top
//             superelement's system to the model's, by columns (superelement_transformation).
//   RDIELCOR  (level coordinates) 2 reference (the element type), 3 the number of
//             levels, 4 on the natural coordinates of the levels of the slow grid
//             direction (through the thickness, or z of a brick), then of the middle
//             and of the fast one (level_coordinates_of); RDPOINTS word 4 is then
//             the element type instead of 0.
#pragma once
#include <array>
#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace interface {

// Element types the generator can write in blocks (fatigue element type numbers).
enum class ModelElement : std::int32_t {
    kShell4 = 24,    // 4-node quadrilateral shell
    kShell8 = 28,    // 8-node quadrilateral shell
    kTriangle = 25,  // 3-node triangular shell
    kSolid8 = 21,    // 8-node hexahedron
    kTetra4 = 33,    // 4-node tetrahedron, six to a brick of the slab
    kLayered8 = 35,  // 8-node layered shell: geometry and layers, no stress records
    kPrism6 = 32,    // 6-node prism, two to a brick of the slab
    kPrism15 = 30,   // 15-node prism, two to a brick of the slab
    kShell6 = 26,    // 6-node triangular thick shell, two to a cell, on the full half-step grid
};

// The two-node beam of the beams option: not a fatigue element type.
inline constexpr std::int32_t kBeamElementType = 15;

// Transfer-function shapes.
enum class TransferShape { kSdof, kUnit, kRandom };

// One term of a stress history, a function of the step k (from 1) of its series and
// of the time t = (k - 1) dt since the series' first step.
struct HistoryTerm {
    enum class Kind {
        kConstant,  // amplitude
        kSine,      // amplitude cos(2 pi t / period + phase)
        kBlock,     // the sine on the steps first..last only (last 0: to the end), else 0
        kRandom,    // amplitude u, u uniform in [-1, 1) drawn from seed and the step
    };
    Kind kind = Kind::kConstant;
    double amplitude = 0.0;
    double period = 1.0;           // seconds
    double phase = 0.0;            // radians
    std::int32_t first = 1, last = 0;
    std::uint64_t seed = 1;
};

// One time-domain load case: a series of time-step cases in one wave direction.
struct TimeSeries {
    double direction = 0.0;        // wave direction, degrees
    std::int32_t steps = 0;        // time-step cases
    double start = 0.0;            // time of the first step, seconds
    double step = 0.5;             // seconds between steps
    std::vector<HistoryTerm> terms;  // the history is their sum
};

// How the shells get their thickness.
enum class ThicknessMode {
    kUniform,     // one GELTH record for all
    kPerElement,  // one GELTH record per shell, four thicknesses in turn
    kPerNode,     // one GELTH record per node, thickness growing with x and y
};

struct ModelOptions {
    std::vector<ModelElement> element_types{ModelElement::kShell4};
    std::int32_t nx = 2;                  // elements (cells) along x per block
    std::int32_t ny = 2;                  // elements (cells) along y per block
    double element_size = 1.0;            // edge length of an element
    double thickness = 0.02;              // plate thickness (also the slab's depth / 10)
    std::int32_t directions = 2;          // wave directions, evenly over 360 degrees
    std::int32_t frequencies = 3;         // angular frequencies per direction
    double omega_min = 0.2;               // first angular frequency (rad/s)
    double omega_max = 1.6;               // last angular frequency (rad/s)
    TransferShape shape = TransferShape::kSdof;
    double natural_frequency = 0.8;       // omega_n of the sdof shape (rad/s)
    double damping = 0.05;                // zeta of the sdof shape
    bool static_case = false;             // add a static case of type 0 after the wave cases
    bool double_precision = false;        // stresses as a double-precision data group
    std::uint64_t seed = 1;               // seed of the base values (and random shape)
    std::int32_t node_offset = 1000;      // external node number = internal + offset
    std::int32_t element_offset = 5000;   // external element number = internal + offset

    // Further records and cases, all off by default (the file is then unchanged).
    std::int32_t beams = 0;               // two-node beams (type 15) in a line below the first block
    ThicknessMode thickness_mode = ThicknessMode::kUniform;
    double eccentricity = 0.0;            // GECCEN offset along z of every shell; 0 none
    std::int32_t shell_layers = 2;        // layers of the layered shells (plate, stiffener, ...)
    bool boundary_codes = false;          // BNBCD records
    bool texts = false;                   // TDNODE and TDELEM records
    bool named_sets = false;              // GSETMEMB and TDSETNAM records
    bool set_member_missing = false;      // set 1 also lists an element that does not exist
    std::int32_t static_components = 0;   // 1-6: static cases with attribute 11, slot 1..n, in
                                          // place of the plain static case
    std::vector<std::int32_t> external_loads;  // one external load per entry, after the other
                                          // cases: static cases with attribute 11 in the
                                          // slots 1 to the entry (1-6), value 10 x (its
                                          // position from 1) + slot, external number that
                                          // of its first case
    bool wdresref = false;                // WDRESREF records for the wave cases
    std::int32_t time_steps = 0;          // time-step cases per direction in place of the
                                          // frequency cases (attribute 2, real stresses)
    double time_step = 0.5;               // seconds between time steps
    bool unequal_frequencies = false;     // the last direction has one frequency fewer
    std::int32_t case_gap = 0;            // case numbers after the first direction's skip this many
    bool two_level = false;               // HIERARCH and RSUPTRAN: the model is superelement 2
    std::array<double, 3> beam_unit_vector{0, 0, 0};  // when not zero: GUNIVEC 1 holds it and the
                                          // beams' GELREF1 word 13 refers to it
    bool level_coordinates = false;       // RDIELCOR records of the stress-point levels, named
                                          // by RDPOINTS word 4 (the element type as reference)
    std::int32_t single_component = 0;    // 1-6: only this stress component carries the base
                                          // values (a uniaxial stress state), the others are 0
    bool stress_point_axes = false;       // RDPOINTS word 8 = 1 and one axis system behind the
                                          // grid (by columns): axis 1 = y, axis 2 = -x, axis 3 = z
    bool second_alternative = false;      // 4-node shells and bricks of even internal number use
                                          // stress-point alternative 2: in-plane levels at +-0.7
                                          // (and 0 for the shell's centre), RDIELCOR reference
                                          // type + 100
    bool static_combination = false;      // with static_case: one more case of type 0 after it, a
                                          // combination with no stresses of its own (RDRESCMB:
                                          // twice the static case plus half of wave case 1,
                                          // which the static stresses skip)
    bool stresses = true;                 // RVSTRESS records (off: the model and its cases only,
                                          // for transfers of large models)

    // A time-domain interface file: when not empty, these load cases replace the
    // wave cases (and time_steps): series s has its own direction (direction index s,
    // the series key of its cases), start, step and history h_s(k). Every stress of
    // element e at stress point p (from 1) and step k is then
    //     components[code - 1] x (1 + element_gain (e - 1)) x (1 + point_gain (p - 1)) x h_s(k)
    // with e the internal element number; the centre point of a thin shell's surface
    // carries the mean of its corners, as with the seeded base values.
    std::vector<TimeSeries> time_series;
    std::array<double, 6> components{1, 0, 0, 0, 0, 0};  // SXX, SYY, SZZ, SXY, SZX, SYZ
    double point_gain = 0.0;
    double element_gain = 0.0;
};

struct ModelNode {
    std::int32_t external = 0;
    std::int32_t internal = 0;
    float x = 0, y = 0, z = 0;
};

struct ModelStressPoint {
    std::int32_t number = 0;  // point number, -1 for an empty grid position
    float x = 0, y = 0, z = 0;
};

struct ModelElementData {
    std::int32_t external = 0;
    std::int32_t internal = 0;
    std::int32_t type = 0;                 // element type number
    std::vector<std::int32_t> nodes;       // internal node numbers
    std::int32_t grid_a = 0, grid_b = 0, grid_c = 0;  // stress-point grid counts
    std::vector<ModelStressPoint> grid;    // a x b x c entries, c fastest
    std::int32_t points = 0;               // defined stress points (0: no stress records)
    std::int32_t definition = 0;           // RDSTRESS reference of its components (0: none)
    std::vector<std::int32_t> geono;       // GELREF1 geometry numbers: one, or one per node
    std::int32_t eccno = 0;                // GELREF1 eccentricity number, 0 none
    std::int32_t alternative = 1;          // stress-point alternative of its RDPOINTS and stresses
};

struct ModelCase {
    std::int32_t reference = 0;   // record index and reference number
    std::int32_t external = 0;    // external identification
    std::int32_t type = 2;        // 2 wave case, 0 static case
    std::int32_t complex = 1;     // complex flag
    std::int32_t direction = 0;   // direction index (1..), 0 for a static case
    std::int32_t frequency = 0;   // frequency index (1..), 0 for other cases
    float heading = 0;            // wave direction, radians
    float omega = 0;              // angular frequency, rad/s
    std::int32_t step = 0;        // time-step index (1..), 0 for other cases
    float time = 0;               // time of a time-step case, s
    std::int32_t component = 0;   // slot (1..6) of a static component, 0 for other cases
    float component_value = 0;    // the value of its attribute 11
    bool combination = false;     // a combination of other cases (RDRESCMB), no stresses of its own
};

struct StressDefinition {
    std::int32_t reference = 0;
    std::vector<std::int32_t> codes;
};

// One data record as written, in the form the readers return it.
struct ModelCard {
    std::string name;                 // data-group name
    std::vector<double> words;        // word 1 the record length, then the data words
    std::vector<std::string> lines;   // the name and text lines of a text record
};

struct GeneratedModel {
    ModelOptions options;
    std::vector<ModelNode> nodes;
    std::vector<ModelElementData> elements;
    std::vector<StressDefinition> definitions;
    std::vector<ModelCase> cases;
    // Base values per element: points x codes, point-major (as stored in a record).
    std::vector<std::vector<float>> base;
    // Stresses per case and element: the values as stored in RVSTRESS from word 6
    // (per point, per code, real and imaginary part for a complex case); empty for
    // an element without stress records.
    std::vector<std::vector<std::vector<double>>> stresses;  // [case][element][value]
    // Every data record of the file in file order (pointer-table and control cards
    // are not records).
    std::vector<ModelCard> cards;
    // The superelement reference the model is saved under in a direct-access file.
    std::int32_t superelement = 1;
};

// Why the options cannot make a model (a count out of range, numbers that single-
// precision words cannot hold exactly); empty when they can.
std::string check_options(const ModelOptions& options);
// Builds the model in memory (for models of test size).
GeneratedModel generate_model(const ModelOptions& options);
// The transfer function of the options' shape at a case (a time-domain case: the
// history of its series at its step).
std::complex<double> transfer_value(const ModelOptions& options, const ModelCase& c);
// The history of a time-domain load case at its step k (from 1).
double history_value(const TimeSeries& series, std::int32_t k);
// The natural coordinates of the stress-point levels of an element type, slow
// direction first (empty for a type without level coordinates): shells through the
// thickness at -1 and 1, bricks and prisms at +-1/sqrt(3) in z; in the plane (the
// middle and the fast direction, eta and xi) the corners and the centre of the 4-node
// shell (-1, 0, 1), the Gauss points +-1/sqrt(3) of the 8-node shell and the brick,
// and for triangles the coordinates p (middle) and -q (fast) of the triangle whose
// nodes 1, 2, 3 lie at (p, q) = (-1, 1), (-1, -1), (1, 0): the corners and the
// centroid (p = -1/3) of the 3-node shell, the points at area coordinate 2/3 of a node
// of the 6-node shell and the prisms. Alternative 2 (second_alternative) has the
// in-plane levels -0.7, 0, 0.7 for the 4-node shell and -0.7, 0.7 for the brick.
std::vector<std::vector<double>> level_coordinates_of(std::int32_t type, std::int32_t alternative = 1);
// The RSUPTRAN matrix of a two-level model, by columns.
std::array<double, 16> superelement_transformation();
// The superelement reference the options' model is saved under (2 for two levels).
std::int32_t superelement_reference(const ModelOptions& options);
// The whole formatted file as text.
std::string bxf_text(const GeneratedModel& model);
// Writes the formatted file card by card, under a temporary name renamed over path
// when complete; 0, the record-I/O status of a failed open or write, or -1 for
// options that cannot make a model (see check_options) or a failed rename.
std::int32_t write_bxf(const ModelOptions& options, const std::string& path);
std::int32_t write_bxf(const GeneratedModel& model, const std::string& path);
// A card value in its field of 1PEw.d (w the field's size), as the E edit writes it.
void put_card_value(std::span<char> field, double value, int d);

}  // namespace interface
