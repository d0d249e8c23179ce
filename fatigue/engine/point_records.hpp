// fatigue/engine/point_records.hpp
//
// The values of the results records of one checked point (an element's check points
// or a hot-spot read-out point) in their stored layout, built apart from their
// storage: the thread that checked the point builds them, so that the committer of
// a run only writes them (TVDSPG_PUT and TVDSLT_PUT take them from the check's
// results when they are there, and build them themselves when not).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace fatigue {
struct RunStateCommon;
}

namespace engine {

struct ElementCheckResult;

struct PointRecords {
    bool built = false;
    std::vector<std::int32_t> extremes;       // FS1.SMX: NPDIR+1 extreme sea states per position
    std::vector<float> transfer;              // FS2.SPM: the main directions' transfer functions
    std::vector<float> weibull;               // FS2.WBP: three per position
    std::array<std::vector<float>, 6> sea;    // PCS, PDS, MM0, MM1, MM2, MM4: NCELL per position
    // The long-term data of each kept component that TVDSLT_PUT stores.
    struct Component {
        std::int32_t number = 0;              // position in the kept list, from 1
        std::vector<float> m0, m2;            // NCELL per position
        std::vector<float> static_stress;     // STA.STR: one per position
        std::vector<std::int32_t> extremes;   // STA.SMX: NPDIR+1 per position
    };
    std::vector<Component> components;
};

// Builds the records of the checked point from its results and the run state (read
// only), as TVDSPG_PUT and TVDSLT_PUT (component 0) store them.
void build_point_records(const ElementCheckResult& result, const fatigue::RunStateCommon& state, PointRecords& out);
// The long-term components alone (those of TVDSLT_PUT for component 0).
void build_component_records(const ElementCheckResult& result, const fatigue::RunStateCommon& state,
                             std::vector<PointRecords::Component>& components);

}  // namespace engine
