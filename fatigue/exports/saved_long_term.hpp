// fatigue/exports/saved_long_term.hpp
//
// What the record of a run keeps of the long-term stress definition it ran with:
// the components whose long-term data it kept and whether the K-factors were
// applied to them, and the system they were turned to. The prints of a stored run describe its numbers by these, not by
// the definition in force when they print, which may have changed since the run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fatigue_exports {

struct SavedLongTerm {
    std::vector<std::string> components;  // the kept long-term components, canonical names
    bool factors = false;                 // the K-factors were applied to them (ApplyScf)
    bool global = false;                  // they were turned to the global system (GlobalSystem)
};

// The saved long-term definition of the run record RUN; without a saved state, no
// components and the K-factors and system of the definition in force.
SavedLongTerm saved_long_term(std::int32_t run);

}  // namespace fatigue_exports
