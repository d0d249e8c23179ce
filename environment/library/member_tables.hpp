// environment/library/member_tables.hpp
//
// The member tables of a superelement directory: materials (MAT), joints, that is
// the nodes of the frame model (JNT), and lists of fatigue positions along a member
// with their S-N curves and safety factors (POS, reached through the record address
// that a member holds). The definitions and the two default position records of a
// new superelement directory.
#pragma once
#include <cstdint>

#include "storage/schema/table_definitions.hpp"

// Define MAT, JNT and POS in the current directory; STATUS 0, or the definer's
// failure status.
void QVMATT(std::int32_t& STATUS);
void QVJNTT(std::int32_t& STATUS);
void QVPOST(std::int32_t& STATUS);
// Creates the two default POS records in the current directory: the three positions
// "End 1", "Midpoint", "End 2" without S-N curves, and the four chord and brace
// sides with the current "DEFAULT SN CURVE" and "DEFAULT FATIGUE SF". STATUS 0; -1
// when the current directory has no table POS.
void QVDPOS(std::int32_t& STATUS);

namespace environment {
const storage::TableSchema& material_table();
const storage::TableSchema& joint_table();
const storage::TableSchema& position_table();
}  // namespace environment
