// fatigue/engine/dump_print.hpp
//
// The dump print of a run while it goes on (TVDMPR): after each check point whose
// results are not saved, the DMP file (stress transfer functions, moments of the
// response spectrum, damages per sea state, per direction and per position) and the
// PEX file (stress ranges, probabilities of exceedance, Weibull values) get that
// point's sections, written from the results the check has just left, with the
// layouts of dump_sections.hpp.
//
// The two files belong to one run: RunOutputFiles, which the run executor holds
// around the drivers, opens them at the first dumped point ("New": an existing file
// is kept as ".bak"; "Old": appended, or made new when there is none), writes their
// headings once, and closes them at the end of the run however it ends. The drivers
// only name the point under check (set_dump_point) and bind the checks' dump output
// (bind_dump_output); a failed dump is warned about once per run and the run goes
// on. The same object carries the run's VTF output (vtf_run_output.hpp): it starts
// the output before the element loop, hands the writers each element, ends the
// output after the loop, and closes the VTF files of an output that did not end
// (a driver error, a failed output) when it is destroyed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "fatigue/engine/dump_sections.hpp"
#include "fatigue/engine/element_check.hpp"
#include "fatigue/engine/response_moments.hpp"
#include "fatigue/engine/vtf_run_output.hpp"

namespace engine {

// Which files the dump switches of the run state ask for.
struct DumpSwitches {
    bool dmp = false;  // any of the stress transfer functions, moments and three damage switches
    bool pex = false;  // probabilities of exceedance or stress ranges
};
DumpSwitches dump_switches();

// The output files of one run. Constructed by the run executor before the drivers
// and destroyed after them; the one live object is the current one.
class RunOutputFiles {
public:
    RunOutputFiles();
    ~RunOutputFiles();
    RunOutputFiles(const RunOutputFiles&) = delete;
    RunOutputFiles& operator=(const RunOutputFiles&) = delete;

    // Whether the checks of the run dump their points: the dump is defined, its
    // files are wanted, and the run does not save its results.
    bool dump_wanted() const { return dump_wanted_; }
    // Closes the files that are open (also done by the destructor).
    void close();

    // The run's VTF output. vtf_begin (element driver, before its loop) decides how
    // the output goes: nothing when the VTF output is off, when it is the part
    // damage of a sea state, for hot-spot runs and while no writers are bound; the
    // values during the loop when the results are not saved (then the VTF run flag,
    // the run's VTF long-term flag and component are set and the file and model are
    // written at once); else everything from the stored results at the end.
    void vtf_begin(ElementCheckRun& run, std::string_view kind);
    // Whether the loop hands its elements to the writers (vtf_element).
    bool vtf_in_loop() const { return vtf_in_loop_ && !vtf_failed_; }
    void vtf_element(const VtfElementValues& element);
    // After the loop (between the highest usage factors and the dump): the closing
    // blocks, or the whole output from the stored results.
    void vtf_end();
    // A VTF output of this run has failed (the run goes on without it).
    bool vtf_failed() const { return vtf_failed_; }

    // Internal to the dump writer.
    struct State;
    State& state() { return *state_; }

private:
    void vtf_fail();
    State* state_;
    bool dump_wanted_ = false;
    bool vtf_started_ = false;   // the writers have opened the file for this run
    bool vtf_in_loop_ = false;   // values are written during the loop
    bool vtf_at_end_ = false;    // everything is written from the stored results at the end
    bool vtf_done_ = false;      // the output has ended or failed
    bool vtf_failed_ = false;
};

// The output files of the run going on, or null.
RunOutputFiles* current_run_outputs();

// Names the point whose check comes next (the drivers call it before each check).
void set_dump_point(const DumpPoint& point);

// Binds the dump and VTF outputs of a run's checks to the current run's files; the
// run's dump flag follows the dump switches.
void bind_dump_output(ElementCheckRun& run);

}  // namespace engine

// Writes the dump print of the point named by set_dump_point from its results, in
// the current run's files. KIND is the check points kind ("HOTSPOTS", "STRS-PNT",
// ...), MEMBER_TYPE the element type; STATUS the status of the last file operation
// (0 on success).
void TVDMPR(const engine::ElementCheckResult& result, const engine::SpectralEnvironment& env, std::string_view KIND,
            std::int32_t MEMBER_TYPE, std::int32_t& STATUS);
