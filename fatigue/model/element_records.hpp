// fatigue/model/element_records.hpp
//
// Reading one element of the current superelement from the results interface
// file: its GELMNT1 record, the GCOORD coordinates of its nodes, and for shells the
// nodal thicknesses (GELTH through the element's GEONO references) and the nodal
// eccentricities (GECCEN through its ECCNO references). A shell that names one
// reference gives its value to every node; one reference per node gives each node
// its own. Shared by the element lookups and the member data.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace fatigue::detail {

// Most nodes of an element that the lookups handle (IHEX20).
inline constexpr std::int32_t kMaxElementNodes = 27;
// Words of the single-precision read buffer.
inline constexpr std::int32_t kReadBufferWords = 1100;

struct ElementRecord {
    std::int32_t external = 0;
    std::int32_t internal = 0;
    std::int32_t type = 0;
    std::int32_t type_class = 0;  // 2 shells, 5 solids
    std::int32_t nodes = 0;       // nodes of the type (at most kMaxElementNodes used)
    std::array<std::int32_t, kMaxElementNodes> node{};  // internal node numbers
};

struct ElementNodes {
    std::array<double, kMaxElementNodes> x{}, y{}, z{};
    std::array<double, kMaxElementNodes> thickness{};  // shells only
};

// GELMNT1 of the internal element: 0, or the status of the read (a record shorter
// than its type's nodes gives -1).
std::int32_t read_element(std::int32_t internal, ElementRecord& element);
// GCOORD of every node: 0 or the status of the failing read.
std::int32_t read_coordinates(const ElementRecord& element, ElementNodes& nodes);
// The nodal thicknesses of a shell: 0; 1 when the element has no GEONO reference
// (or BXFGF1 fails); 2 when a GELTH record cannot be read. references: the number
// of GEONO references found.
std::int32_t read_thicknesses(const ElementRecord& element, ElementNodes& nodes, std::int32_t& references);
// Adds the nodal eccentricities of a shell to its node coordinates: 0 (also when
// the element has none); 1 when BXFGF1 fails for ECCNO; 2 when a GECCEN record
// cannot be read.
std::int32_t add_eccentricities(const ElementRecord& element, ElementNodes& nodes);

}  // namespace fatigue::detail
