// fatigue/exports/vtf_model.hpp
//
// The model blocks of a VTF output: TVVTFM decides whether the output carries both
// shell surfaces, opens the file (TVVTFO), has TVVTFP write the *NODES block of the
// analysed superelement into a new file and TVVTFE the *ELEMENTS block of the run.
// The nodes and elements are read from the open results interface file (GNODE,
// GCOORD, GELMNT1 of the superelement named by the setting SUPERELEMENT); the
// element-type census and the member list are the current run's.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// Opens the VTF file of an output and writes its model blocks. STATUS 0, the
// failing open's status, or TVVTFE's.
void TVVTFM(std::string_view CHECK_POSITION, std::int32_t& STATUS);
// The *NODES block. STATUS 0, the superelement selection's or the file's failure,
// or 1 when no node was found.
void TVVTFP(std::int32_t& STATUS);
// The *ELEMENTS block (MODE 2: the current run's census). STATUS 0, -1 no elements
// or an element that cannot be read, 2 no room for the member list.
void TVVTFE(std::int32_t MODE, std::int32_t& STATUS);

namespace fatigue_exports {

// One element of the interface file: its external number, type and internal node
// numbers (GELMNT1). False when the record cannot be read.
struct InterfaceElement {
    std::int32_t external = 0;
    std::int32_t type = 0;
    std::vector<std::int32_t> nodes;
};
bool read_interface_element(std::int32_t internal, InterfaceElement& element);

// The internal element number of a member (first value of MEM.CON); 0 when none.
std::int32_t member_element(std::int32_t member);

// Forgets the node numbers kept from the interface file (a new model, tests).
void reset_vtf_model();

}  // namespace fatigue_exports
