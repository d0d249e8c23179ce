// fatigue/model/model_transfer.hpp
//
// The transfer of the model of the selected superelement from the results
// interface file into the superelement's directory, in a fixed order: materials
// (TVCMAT, one MAT record per MISOSEL record), joints (TVCJNT, one JNT record per
// node), the default positions (QVDPOS), members (TVCMEM, one MEM record per
// element of a type the program checks) and the named sets (TVCSET). The transfer
// also keeps a summary of the model (ModelSummary) for the choice lists, the model
// check and the displays.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

// Status of the first step that failed, else that of TVCSET.
void TVTransferModel(std::int32_t& STATUS);
// Each: STATUS 0 done; TVCJNT 1 without nodes; TVCMEM 1 without elements and -1 on
// an interface or database error or after elements with an unknown material;
// TVCMAT the status of a failed read; TVCSET -1 when the interface failed.
void TVCMAT(std::int32_t& STATUS);
void TVCJNT(std::int32_t& STATUS);
void TVCMEM(std::int32_t& STATUS);
void TVCSET(std::int32_t& STATUS);

namespace fatigue {

inline constexpr std::int32_t kRecordBufferWords = 1100;
inline constexpr std::int32_t kMaxJointMembers = 80;
inline constexpr std::int32_t kMaxThicknesses = 30000;

// The summary of the transferred model.
struct ModelSummary {
    std::int32_t materials = 0;                 // MISOSEL records
    std::int32_t element_type_count = 0;        // count word of distinct element types
    std::vector<std::int32_t> element_types;    // the distinct types met
    std::vector<float> thicknesses;             // distinct element thicknesses, in the order met
    std::unordered_set<float> thickness_index;  // the same values, for the look-up
    bool thickness_list_full = false;           // the list reached its capacity
    bool plane_strain = false;                  // the model has plane-strain elements
    std::array<float, 3> minimum{1.0e10f, 1.0e10f, 1.0e10f};    // smallest x, y, z of the nodes
    std::array<float, 3> maximum{-1.0e10f, -1.0e10f, -1.0e10f}; // largest x, y, z
};
ModelSummary& model_summary();
void reset_model_summary();

// The model's current session number (at least 1), stored with the transferred records.
std::int32_t session_index();

// True when the current input file holds records of the data group (its pointer
// table exists); the text reads ask first, so that a file without names reads
// quietly.
bool group_exists(std::string_view group);

// Appends a thickness to the distinct-thickness list unless an equal value is there;
// a full list keeps its values and warns once.
void add_thickness(float thickness);

}  // namespace fatigue
