// interface/model_generator.hpp
//
// A generator of small but complete finite-element models with wave-load results,
// written as formatted interface files (".BXF"), for tests and examples. A model is
// a flat plate of shell elements (4-node or 8-node quadrilaterals, triangles) or a
// slab of 8-node solids, one block per element type side by side, with its nodes,
// material, thickness, stress points, stress-component definitions, wave result
// cases (type 2, one per direction and frequency, optionally a static case of
// type 0) and the complex stresses of every element for every case.
//
// The stresses are a seeded pattern of base values per element, stress point and
// component, times a transfer function of the wave direction and frequency. With
// the single-degree-of-freedom shape the transfer function is
//     H(theta, omega) = A(theta) / (1 - r^2 + 2 i zeta r),  r = omega / omega_n,
//     A(theta) = 1 + 0.5 cos(theta),
// so a reader can compute the expected stresses independently (transfer_value);
// the static case carries the base values themselves.
//
// The cards are written in the layout that the copy of the interface-file toolkit
// produces from a direct-access file, so that a generated file copied to ".BXN" and
// back comes out identical.
#pragma once
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace interface {

// Element types the generator can write (fatigue element type numbers).
enum class ModelElement : std::int32_t {
    kShell4 = 24,    // 4-node quadrilateral shell
    kShell8 = 28,    // 8-node quadrilateral shell
    kTriangle = 25,  // 3-node triangular shell
    kSolid8 = 21,    // 8-node hexahedron
};

// Transfer-function shapes.
enum class TransferShape { kSdof, kUnit, kRandom };

struct ModelOptions {
    std::vector<ModelElement> element_types{ModelElement::kShell4};
    std::int32_t nx = 2;                  // elements along x per block
    std::int32_t ny = 2;                  // elements along y per block
    double element_size = 1.0;            // edge length of an element
    double thickness = 0.02;              // plate thickness (also the solid's depth x 10)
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
    std::int32_t points = 0;               // defined stress points
    std::int32_t definition = 0;           // RDSTRESS reference of its components
};

struct ModelCase {
    std::int32_t reference = 0;   // record index and reference number
    std::int32_t external = 0;    // external identification
    std::int32_t type = 2;        // 2 wave case, 0 static case
    std::int32_t complex = 1;     // complex flag
    std::int32_t direction = 0;   // direction index (1..), 0 for the static case
    std::int32_t frequency = 0;   // frequency index (1..), 0 for the static case
    float heading = 0;            // wave direction, radians
    float omega = 0;              // angular frequency, rad/s
};

struct StressDefinition {
    std::int32_t reference = 0;
    std::vector<std::int32_t> codes;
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
    // (per point, per code, real and imaginary part for a complex case).
    std::vector<std::vector<std::vector<double>>> stresses;  // [case][element][value]
};

// Builds the model.
GeneratedModel generate_model(const ModelOptions& options);
// The transfer function of the options' shape at a case (1 for the static case).
std::complex<double> transfer_value(const ModelOptions& options, const ModelCase& c);
// The whole formatted file as text.
std::string bxf_text(const GeneratedModel& model);
// Writes the formatted file; 0, or the record-I/O status of a failed open or write.
std::int32_t write_bxf(const GeneratedModel& model, const std::string& path);

}  // namespace interface
