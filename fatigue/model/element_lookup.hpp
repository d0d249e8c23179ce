// fatigue/model/element_lookup.hpp
//
// Elements of the current superelement on the results interface file, as the
// fatigue checks and the hot-spot input need them: TVELCH finds an element by its
// external number and tells whether it is one of the fatigue elements; TVHXYZ gives
// the global point of natural coordinates in an element; TVSMEL finds the elements
// of the current member selection that hold a point in space; TVHotspotLabel lists
// the hot-spot choice states that the hot-spot dialog clears.
//
// Element data come from GELMNT1 (data words 1 external number, 2 internal number,
// 3 type, 5 on the internal node numbers), GCOORD (2-4 x, y, z), GELREF1 (through
// BXFGF1: the GEONO and ECCNO references), GELTH (2 thickness) and GECCEN (2-4 the
// eccentricity ex, ey, ez) of the current input file, read into a buffer of 1100
// single-precision words whose word 1 precedes the data; integers are rounded to
// the nearest integer. A shell's nodes take the thickness of their own GELTH
// record when the element names one per node, else the first one's, and are moved
// by their eccentricities in the same way.
//
// TVELCH keeps an index from external to internal element number, built once per
// superelement on first use (from every GELMNT1 record up to the highest internal
// number, so that a gap in the numbers hides no element) and built again when a
// database is opened or closed, when another file is opened or another input file
// or superelement selected, and after fatigue::clear_element_index (the results-
// file commands' reset); a lookup costs no file read then. TVSMEL builds
// the coordinate transformation of the setting "COORD REF SYSTEM" (TVCTRN) once per
// open model, and walks the current member selection with TVNXEL.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Statuses of TVELCH.
inline constexpr std::int32_t kElchNoModel = -1;        // no superelement, or element below 1
inline constexpr std::int32_t kElchNotFatigue = 7200;   // found, not a fatigue element type
inline constexpr std::int32_t kElchNotFound = 7210;     // no element with that number
inline constexpr std::int32_t kElchReadError = 7220;    // the element records could not be read

// Finds the element with external number `element`. On success externalFound =
// element, its internal number, type, class, number of nodes, dimension and number
// of check values (2-dimensional: 10 for 4 nodes, 6 for 6 nodes, 8 for 3 or 8 nodes;
// the solids 31 and 33 4; every other element 8), status 0. 7200 still returns the
// internal number and type. Fatigue types are those whose entry of the setting
// "TARVIK ELEMENTS" holds the type itself.
void TVELCH(std::int32_t element, std::int32_t& externalFound, std::int32_t& internal, std::int32_t& type,
            std::int32_t& type_class, std::int32_t& nodes, std::int32_t& dimension, std::int32_t& checkValues,
            std::int32_t& status);

// Global point of the natural point of internal element `internal`: natural holds 4
// values, (xi, eta, zeta, -) for types 20, 21, 24 and 28, (L1, L2, L3, zeta) for
// 25, 30 and 32 (26 uses L1, L2 and zeta), (L1, L2, L3, L4) for 31 and (L1, L2, L3,
// -) for 33. Shells are mapped with their nodal thicknesses and eccentricities.
// global receives 3 values; status 0, or 1 after any failure (reported).
void TVHXYZ(std::int32_t internal, std::span<const double> natural, std::span<double> global, std::int32_t& status);

// The element that holds a point. label (12 characters, e.g. "Id-aux") names the
// point in the location's messages; tolerance is the inside tolerance (divided by
// the element's box diagonal); point the global point (3 values).
// mode 1 tries the internal element `element` first (and returns after it, unless
// its type is not a fatigue type: then the whole member selection is searched);
// mode 0 searches the current member selection. control: the surface code of the
// shell location (1 bottom, 2 top); a negative value forces the location even
// outside the element's enlarged bounding box, and -1 with mode 1 returns at the
// first hit without shape values.
// found receives the external numbers of the elements that hold the point (it is
// cleared first and grows with every hit); natural (4) the last hit as (L1, L2,
// zeta, L3) or (xi, eta, zeta, 1 - xi - eta) (tetrahedra: the fourth is
// 1 - L1 - L2 - L3), rawNatural (4) the coordinates as located, both with values
// below 1e-6 in magnitude set to 0; projected (3) the point the location reached;
// shape (8) the corner weights of the hit of mode 1; best (14) the element nearest
// to the point so far: external number, distance, projected x, y, z, natural (4),
// rawNatural (4), type. locFlagA and locFlagB are the moved and non-convergence
// flags of the location. status: the status of the set-up (directory switches,
// the coordinate transformation); failures of the search are reported by messages.
void TVSMEL(std::string_view label, double tolerance, std::span<const double> point, std::int32_t element,
            std::int32_t mode, std::int32_t control, std::vector<std::int32_t>& found, std::span<double> natural,
            std::span<double> rawNatural, std::span<double> projected, std::span<double> shape,
            std::span<double> best, std::int32_t& locFlagA, std::int32_t& locFlagB, std::int32_t& status);

// Fills list with the 42 hot-spot choice states (the prefixes "Hot-", "1t2-",
// "3t2-", each followed by the 14 element kinds "NoTarvikEle", "Quadri", "Triang",
// "Tetra" and the ten type names), each blank-padded to 18 characters, and blanks
// the first entry equal to each non-blank entry of inUse (inUseCount entries).
// listCount returns 42.
void TVHotspotLabel(std::span<const std::string> inUse, std::int32_t inUseCount, std::span<std::string> list,
                    std::int32_t& listCount);

namespace fatigue {

// Number of hot-spot choice states and their length.
inline constexpr std::int32_t kHotspotStates = 42;
inline constexpr std::int32_t kHotspotStateLength = 18;
// Entries of TVSMEL's closest-element record.
inline constexpr std::int32_t kBestEntries = 14;

// Forgets the external-number index of TVELCH (for FILE OPEN and FILE TRANSFER).
void clear_element_index();
// The external number of the element with internal number `internal` (the first
// value of its member's MEM.CON), from the same index; status 0, kElchNotFound when
// the superelement has no such element, or the status of the failed read (0 is then
// returned). A member's name is never its number: with a text record it is the
// element's text name.
std::int32_t external_element_number(std::int32_t internal, std::int32_t& status);
// Number of times the index was built since program start (tests and benchmarks).
std::int64_t element_index_builds();
// Forgets the coordinate transformation of TVSMEL (tests).
void reset_point_search();

}  // namespace fatigue
