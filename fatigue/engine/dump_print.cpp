// fatigue/engine/dump_print.cpp
//
// TVDMPR and the output files of a run (RunOutputFiles); the headings and the
// sections are those of dump_sections.cpp.
#include "fatigue/engine/dump_print.hpp"

#include <algorithm>
#include <string>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/setting_texts.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "storage/settings/settings_access.hpp"

namespace engine {

// The open and tried flags are separate on purpose. A file that failed to open keeps tried set, so
// the next point does not attempt it again. close() clears only the open flags, so a point dumped
// after it finds no open file and does not start the file anew.
struct RunOutputFiles::State {
    std::string run;                 // the run name (8 characters)
    DumpSwitches switches;
    bool dmp_open = false, pex_open = false;
    bool dmp_tried = false, pex_tried = false;
    bool warned = false;             // a failed dump has been reported
    bool no_options_told = false;
    // TVDMPR reads the point from here, as its arguments do not carry it, so set_dump_point must
    // be called before the check that dumps the point.
    DumpPoint point;
    std::string stamp;               // date and time of the run's headings
};

namespace {

// Non-owning pointer to the object constructed last. It lets the free functions and the bound
// callbacks reach the run's files, and it is null outside a run.
RunOutputFiles*& current() {
    static RunOutputFiles* c = nullptr;
    return c;
}

using fatigue::is_on;

using fatigue::texts::trim;
using fatigue::texts::text_setting;

}  // namespace

// Each file is wanted when at least one of its own options is on. With only
// StressRangeDistribution on, dmp is false and pex is true, so just the exceedance file gets
// opened.
DumpSwitches dump_switches() {
    const fatigue::DumpPrintOptions& d = fatigue::run_state().dump;
    DumpSwitches w;
    w.dmp = is_on(d.StressTransferFunctions) || is_on(d.SpectrumMoments) || is_on(d.DamagePerSeaState) ||
            is_on(d.DamagePerHotspot) || is_on(d.DamagePerDirection);
    w.pex = is_on(d.ExceedanceProbabilities) || is_on(d.StressRangeDistribution);
    return w;
}

RunOutputFiles::RunOutputFiles() : state_(new State) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    state_->run = text_setting("RUN NAME", 8);
    state_->switches = dump_switches();
    // A run that saves its results does not dump point by point, even when the dump is requested.
    dump_wanted_ = s.DumpRequested && !s.SAVRES;
    current() = this;
}

RunOutputFiles::~RunOutputFiles() {
    close();
    // Reached with the VTF output started but neither finished nor failed, for instance when the
    // run is left early. vtf_done_ keeps an output that vtf_fail already closed from being closed
    // twice.
    if (vtf_started_ && !vtf_done_ && vtf_run_hooks().close) vtf_run_hooks().close();
    fatigue::run_state().ELMSAV = false;
    if (current() == this) current() = nullptr;
    delete state_;
}

void RunOutputFiles::vtf_fail() {
    // Setting vtf_done_ as well makes vtf_end and the destructor leave the output alone from here
    // on.
    vtf_failed_ = vtf_done_ = true;
    if (vtf_run_hooks().close) vtf_run_hooks().close();
    fatigue::run_state().ELMSAV = false;
    MSGPUT("VTF output of run " + trim(state_->run) + " failed;");
    MSGADD(1, "the results of the run are stored and can be written with PRINT FATIGUE-RESULTS-VTF-FILE.");
    MSGUSE(2);
}

void RunOutputFiles::vtf_begin(ElementCheckRun& run, std::string_view kind) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const VtfRunHooks& h = vtf_run_hooks();
    // Both flags are cleared before the tests, so each early return below leaves the checks
    // without VTF output in the loop.
    run.vtf_long_term = false;
    s.ELMSAV = false;
    // start and finish must both be bound; the element, point and close hooks are optional and
    // tested where they are called.
    if (!is_on(s.vtf.vtfOn) || trim(kind) == "HOTSPOTS" || !h.start || !h.finish) return;
    if (is_on(s.vtf.partDamageBySeaState)) {
        // The part damage of one sea state is written from the stored results only.
        MSGPUT("The VTF output of the part damage of a sea state");
        MSGADD(1, "is written by PRINT FATIGUE-RESULTS-VTF-FILE; this run writes no VTF file.");
        MSGUSE(1);
        return;
    }
    // With saved results nothing is written in the loop; vtf_end then produces the output after
    // the last check.
    if (s.SAVRES) {
        vtf_at_end_ = true;
        return;
    }
    // The values go to the file while the run goes on: the VTF run flag, the long-term
    // flag and the VTF component of the run's checks.
    s.ELMSAV = true;
    run.vtf_long_term = true;
    run.vtf_component = std::string(s.LTSCMP.view());
    vtf_in_loop_ = vtf_started_ = true;
    if (h.start() != 0) {
        run.vtf_long_term = false;
        vtf_fail();
    }
}

void RunOutputFiles::vtf_element(const VtfElementValues& element) {
    if (!vtf_in_loop() || !vtf_run_hooks().element) return;
    if (vtf_run_hooks().element(element) != 0) vtf_fail();
}

// finish receives true when the values already went out during the loop and false when the output
// is made at the end. Does nothing after a failure or a second call, as vtf_done_ is set.
void RunOutputFiles::vtf_end() {
    const VtfRunHooks& h = vtf_run_hooks();
    if (vtf_done_ || (!vtf_in_loop_ && !vtf_at_end_) || !h.finish) return;
    vtf_started_ = true;
    if (h.finish(vtf_in_loop_) != 0) {
        vtf_fail();
        return;
    }
    vtf_done_ = true;
    fatigue::run_state().ELMSAV = false;
}

void RunOutputFiles::close() {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    std::int32_t st = 0;
    if (state_->dmp_open) FCLOSE(s.dump_units.dump, st);
    if (state_->pex_open) FCLOSE(s.dump_units.exceedance, st);
    // Clearing the flags lets the destructor call close() again after an explicit call without
    // closing a unit twice.
    state_->dmp_open = state_->pex_open = false;
}

RunOutputFiles* current_run_outputs() { return current(); }

void set_dump_point(const DumpPoint& point) {
    if (RunOutputFiles* o = current()) o->state().point = point;
}

void bind_dump_output(ElementCheckRun& run) {
    RunOutputFiles* o = current();
    // The part damage of each checked point, while the VTF values go out with the run.
    run.outputs.vtf = [](std::int32_t position, const ElementCheckResult& result) {
        // Looked up at each call instead of captured, so a callback that outlives the files object
        // finds null and does nothing.
        RunOutputFiles* files = current();
        if (files != nullptr && files->vtf_in_loop() && vtf_run_hooks().point) vtf_run_hooks().point(position, result);
    };
    run.dump = o != nullptr && o->dump_wanted();
    if (!run.dump) return;
    // The callback keeps this address, so the run must stay alive and in place while its outputs
    // are used; a copy of it would still read the original's spectra.
    const ElementCheckRun* r = &run;
    run.outputs.dump = [r](const ElementCheckResult& result, std::string_view kind, std::int32_t member_type) {
        RunOutputFiles* files = current();
        if (files == nullptr || r->spectra == nullptr) return;
        std::int32_t st = 0;
        TVDMPR(result, r->spectra->env(), kind, member_type, st);
        RunOutputFiles::State& state = files->state();
        // One message per run: later failures are silent, and the checks carry on either way.
        if (st != 0 && !state.warned) {
            state.warned = true;
            MSGPUT("The dump print of run " + trim(state.run) + " could not be written, file status");
            MSGINT(1, st);
            MSGPUT("The run goes on without its dump.");
            MSGUSE(1);
        }
    };
}

}  // namespace engine

void TVDMPR(const engine::ElementCheckResult& result, const engine::SpectralEnvironment& env, std::string_view KIND,
            std::int32_t MEMBER_TYPE, std::int32_t& STATUS) {
    using namespace engine;
    (void)MEMBER_TYPE;  // the positions come with the results, formed for the member type
    STATUS = 0;
    RunOutputFiles* files = current_run_outputs();
    if (files == nullptr) return;
    RunOutputFiles::State& st = files->state();
    fatigue::RunStateCommon& s = fatigue::run_state();
    fatigue::DumpPrintOptions& d = s.dump;
    float life = 0.0f;
    HXGERC("FATIGUE LIFE", life);
    const DumpPoint& pt = st.point;
    const bool hot = pt.hotspot;
    const DumpSwitches sw = st.switches;
    // Not an error: the message appears once per run and STATUS stays 0.
    if (!sw.dmp && !sw.pex) {
        if (!st.no_options_told) {
            st.no_options_told = true;
            MSGPUT(" ");
            MSGUSE(0);
            MSGPUT("Dump Print of Fatigue Results for run" + std::string(st.run) + ":");
            MSGADD(1, "No print options turned on. Use command");
            MSGADD(1, "DEFINE FATIGUE-RESULTS-DUMP");
            MSGUSE(1);
        }
        return;
    }
    if (d.LevelCount <= 0) {
        std::int32_t n = 0;
        HXGEIC("EXCEEDENCE LEVELS", n);
        // Stored back in the run state, so a positive count is looked up only once. A setting of 0
        // gives nlev 1 and is read again at the next point.
        d.LevelCount = n;
    }
    const std::int32_t nlev = std::max(d.LevelCount, 1);
    // Taken once, so the headings of both files show the same date and time.
    if (st.stamp.empty()) st.stamp = dump_stamp();
    // The files of the run, opened at its first dumped point; a file that cannot be
    // opened is tried once, and the other is written without it.
    if (sw.dmp && !st.dmp_open && !st.dmp_tried) {
        st.dmp_tried = true;
        const std::int32_t o = open_dump_file(s.dump_units.dump, "DMP FIL PRFX", "DMP FIL NAME", "DMP FIL EXT",
                                              s.DumpFileNew, s.DumpFileName.all());
        if (o != 0) {
            // The failure is reported for this point only. Later points skip the open and return 0
            // unless writing the other file fails.
            STATUS = o;
        } else {
            st.dmp_open = true;
            DumpOut out(s.dump_units.dump, true);
            write_dmp_heading(out, d, hot, KIND, st.run, st.stamp);
            if (out.status() != 0) STATUS = out.status();
        }
    }
    if (sw.pex && !st.pex_open && !st.pex_tried) {
        st.pex_tried = true;
        const std::int32_t o = open_dump_file(s.dump_units.exceedance, "PEX FIL PRFX", "PEX FIL NAME", "PEX FIL EXT",
                                              s.DumpFileNew, s.ExceedanceFileName.all());
        if (o != 0) {
            STATUS = o;
        } else {
            st.pex_open = true;
            DumpOut out(s.dump_units.exceedance, true);
            write_pex_heading(out, d, hot, KIND, st.run, st.stamp);
            if (out.status() != 0) STATUS = out.status();
        }
    }
    if (!st.dmp_open && !st.pex_open) return;
    DumpOut dmp(s.dump_units.dump, st.dmp_open), pex(s.dump_units.exceedance, st.pex_open);
    DumpSectionInputs in;
    in.form = DumpForm::kDuringRun;
    in.options = &d;
    in.point = &pt;
    in.result = &result;
    in.env = &env;
    in.life = life;
    in.nlev = nlev;
    in.weibull_fit = s.WBLOPT > 0;
    // Tells what was requested, not whether the file opened; the open state travels in the DumpOut
    // objects.
    in.pex = sw.pex;
    write_point_sections(in, dmp, pex);
    // An opening or heading error from above is kept; otherwise the dump file's status comes
    // before that of the exceedance file.
    if (STATUS == 0) STATUS = dmp.status() != 0 ? dmp.status() : pex.status();
}
