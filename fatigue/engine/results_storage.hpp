// fatigue/engine/results_storage.hpp
//
// The per-point results of a run in the results directories of the model database:
// TVDSPG puts the results of one element's check points (or one hot-spot read-out
// point) into FS1, FS2, PCS, PDS and MM0 to MM4 and reads them back; TVDSLT puts the
// long-term component data (the component moment tables and STA). Every record is
// keyed by IDT = (RUN record, element or hot-spot record, element number or read-out
// point kind[, component position]). TVDSLT also reads the component data of a point
// back, and TVDSPD is the displays' variant of TVDSPG for FS1, FS2, PCS and PDS.
// Each routine restores the caller's directory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/engine/element_check.hpp"

namespace engine {

// The key of a point's records.
struct ResultsKey {
    std::int32_t run = 0;       // RUN record
    std::int32_t object = 0;    // MEM or HOT record
    std::int32_t number = 0;    // element number or read-out point kind
};

// PUT of one checked element or read-out point. Status 0; 1 when a capacity check
// failed (the report printed, nothing more written); the kernel's status of a
// failed record creation.
std::int32_t TVDSPG_PUT(const ResultsKey& key, const ElementCheckResult& result);

// GET of a stored point: the positions' SMX, SPM (in the main-direction layout),
// WBP, part cycles and damages with their sums per main direction and per position,
// and the four moment tables. Status 0, or -1 when a record is missing (reported).
struct StoredPoint {
    std::int32_t npos = 0;
    std::vector<PositionResults> positions;
    std::vector<float> transfer;   // SPM (NFREQ, NPDIR, NPOS)
};
std::int32_t TVDSPG_GET(const ResultsKey& key, StoredPoint& point);

// PUT of the long-term component data of the point: for each kept component its M0
// and M2 records and its STA record; with no kept component and COMPONENT 0 one STA
// record of the first slot. Status 0 or the kernel's status of a failed creation.
std::int32_t TVDSLT_PUT(const ResultsKey& key, const ElementCheckResult& result, std::int32_t COMPONENT);

// The long-term data of one component of a stored point: its moments per sea state
// and position (sea state fastest), its static stress per position, its extreme sea
// states (NPDIR+1 per position) and the check-points kind of the STA record.
struct StoredComponent {
    std::int32_t npos = 0;
    std::vector<float> m0, m2;              // LongTermM0/M2, or SeaStateM0/M2 for the fatigue stress
    std::vector<float> static_stress;       // LongTermStaticStress
    std::vector<std::int32_t> extreme;      // LongTermExtremeSeaState
    std::string fcc;                        // "ELEMENT " or "HOTSPOT "
    bool fatigue_stress = false;            // the entry is the run's own fatigue stress
    bool found = false;                     // a component table was read
    std::string name;                       // the component's three-character name
};

// GET of the long-term data of the requested component: COMPONENT is the position
// (1-based) of its name in the long-term definition's component list. The kept list
// is the current run state's, or, with FROM_RUN_RECORD, the one saved in the run's
// RUN record (key word 1). Status 0 (also when the name is not kept: reported), -1
// when a record is missing (reported), -6 when the saved state cannot be read into
// memory.
std::int32_t TVDSLT_GET(const ResultsKey& key, std::int32_t COMPONENT, bool from_run_record, StoredComponent& out);
// The same GET for the component of that name (3 characters), which must be in the
// long-term definition's list and among the run's kept components, as in TVDSLT_GET.
std::int32_t long_term_component_get(const ResultsKey& key, std::string_view name, bool from_run_record,
                                     StoredComponent& out);

// The displays' storage of FS1, FS2, PCS and PDS: PUT with a capacity check before
// every table (status 1 when one fails), GET of SMX, SPM, WBP and the part cycles
// and damages with their sums (status -1 when a record is missing).
std::int32_t TVDSPD_PUT(const ResultsKey& key, const ElementCheckResult& result);
std::int32_t TVDSPD_GET(const ResultsKey& key, StoredPoint& point);

// Deletes every record of FS1 to MM4, STA and the component tables whose key
// belongs to the run record: found by their key, so that the deletion costs what the
// run's records are, whatever the other runs saved. Status 0, or the status of the
// last directory switch that failed.
void TVDeleteRunResults(std::int32_t RUNREC, std::int32_t& STATUS);
// The same for the records of one point of a run (the key's first three words): a
// point whose storage failed half-way is not left half-stored.
void delete_point_results(const ResultsKey& key);

// Forgets the resolved field handles and capacity memory (tests, a new model).
void reset_results_storage();

// Directory capacity: capacity (word limit), words in use and free words.
void TVDirectorySpace(std::int32_t DIRECTORY, std::int32_t& CAPACITY, std::int32_t& INUSE, std::int32_t& FREE,
                      std::int32_t& STATUS);

}  // namespace engine
