// fatigue/exports/dump_files.cpp
//
// TVPDMP: the choice of the points, the files, and the sections of every analysed
// entry of the run.
#include "fatigue/exports/dump_files.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <new>
#include <string>
#include <vector>

#include "fatigue/commands/run_lists.hpp"
#include "fatigue/engine/drivers.hpp"
#include "fatigue/engine/dump_sections.hpp"
#include "fatigue/engine/response_moments.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/setting_texts.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "environment/library/text_helpers.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue::is_on;

using fatigue::texts::trim;
// Prints the stored results of one run to at most two text files, DMP and PEX. The switches settle
// which files are wanted, the run's record and environment are fetched, and the points are picked.
// Each point is then looked up in the run's list of analysed entries, its stored results are
// rebuilt into the form of a fresh element check, and the section writer prints them. The shared
// run state supplies the options, the run name and the file names, while early exits rely on
// destructors for closing files and adding up the time.
std::string right_adjusted(std::string_view text, std::size_t n) {
    const std::string t = trim(text);
    // The text is cut to n characters first, so the count of leading blanks below cannot drop
    // under zero.
    std::string s = t.substr(0, std::min(t.size(), n));
    return std::string(n - s.size(), ' ') + s;
}

// A field of directory 2 by name.
struct Field {
    std::int32_t table = 0, id = 0;
    explicit Field(std::string_view name) {
        std::int32_t key = 0, st = 0;
        RQFNAM(name, table, id, key, st);
        // An unresolved name leaves both numbers 0. exists() is then false, and each reader gives
        // blanks, 0 or an empty list without calling the kernel.
        if (st != 0) table = id = 0;
    }
    bool exists() const { return table > 0 && id > 0; }
    std::string text(std::int32_t rec, std::int32_t n) const {
        std::string v(static_cast<std::size_t>(n), ' ');
        if (!exists()) return v;
        std::int32_t len = n;
        RQXC1(storage::JGET, table, rec, id, v, len);
        return v;
    }
    std::int32_t integer(std::int32_t rec) const {
        std::int32_t v = 0;
        if (exists()) RQXI1(storage::JGET, table, rec, id, v);
        return v;
    }
    std::vector<std::int32_t> records() const {
        std::vector<std::int32_t> out;
        if (!exists()) return out;
        // The scan starts at JNOADR and hands the last record back in to get the next one; a
        // result of 0 or less ends it.
        std::int32_t rec = storage::JNOADR;
        for (;;) {
            RQADAD(table, storage::JALLNX, rec);
            if (rec <= 0) break;
            out.push_back(rec);
        }
        return out;
    }
    // The whole dynamic integer list of a record.
    std::vector<std::int32_t> list(std::int32_t rec) const {
        std::vector<std::int32_t> v;
        if (!exists()) return v;
        // The length is asked first because the buffer must have its size before the read. A
        // negative length counts as an empty list.
        std::int32_t n = TVIntArrayLength(table, rec, id);
        v.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
        if (n > 0) DEDYIA(storage::JGET, table, rec, id, 1, n, v);
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
};

// Joins the pieces into one message with one blank between them, except that a piece starting with
// a colon is attached directly: "run", "R1", ":" gives "run R1:". Later pieces that are empty are
// skipped, but the first is used without a test, so the list must not be empty.
void say_after_blank(const std::vector<std::string>& pieces, std::int32_t severity, bool blank_first) {
    if (blank_first) {
        MSGPUT(" ");
        MSGUSE(0);
    }
    MSGPUT(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].empty()) continue;
        if (pieces[i].front() == ':') MSGADD(0, pieces[i]);
        else MSGADD(1, pieces[i]);
    }
    MSGUSE(severity);
}

// The number of a text (an element name), 0 when it holds none.
std::int32_t number_of(std::string_view text) {
    std::int32_t st = 0;
    const std::int32_t n = TXTINN(trim(text), st);
    // Status -2 still delivers a usable number here; any other status except 0 turns the answer
    // into 0.
    return st == 0 || st == -2 ? n : 0;
}

// The stored transfer functions (NFREQ, NPDIR, NPOS) in the layout of every
// direction (NFREQ, NWDIR, NPOS), zero for a direction without probability.
std::vector<float> every_direction(const std::vector<float>& stored, const engine::SpectralEnvironment& env,
                                   std::int32_t npos) {
    // Negative counts become 0 before the conversion, because as unsigned sizes they would turn
    // into huge ones.
    const std::size_t nf = static_cast<std::size_t>(std::max(env.nfreq, 0)), nw = static_cast<std::size_t>(std::max(env.nwdir, 0)),
                      np = static_cast<std::size_t>(std::max(env.npdir, 0));
    std::vector<float> tf(nf * nw * static_cast<std::size_t>(std::max(npos, 0)), 0.0f);
    for (std::size_t p = 0; p < static_cast<std::size_t>(std::max(npos, 0)); ++p)
        for (std::size_t d = 0; d < nw; ++d) {
            // active_index gives the direction's column among the stored ones, counted from 1.
            // With nf = 2, np = 2 and a = 2 for d = 3, the value of f = 1 at p = 0 is read from 1
            // + 2 * 1 = 3 and written to 1 + 2 * 3 = 7.
            const std::int32_t a = env.active_index[d];
            if (a < 1 || static_cast<std::size_t>(a) > np) continue;
            for (std::size_t f = 0; f < nf; ++f) {
                const std::size_t from = f + nf * (static_cast<std::size_t>(a - 1) + np * p);
                if (from < stored.size()) tf[f + nf * (d + nw * p)] = stored[from];
            }
        }
    return tf;
}

// A chosen point: its record (MEM or HOT) and its name.
struct Chosen {
    std::int32_t record = 0;
    std::string name;
};

}  // namespace

// One running total for the process, to which each TVPDMP call adds its time. The answer is a
// reference, so a caller can also set it back.
double& fatigue_exports::dump_print_seconds() {
    static double seconds = 0.0;
    return seconds;
}

// Answers true only when both files were written and closed without error. STATUS is left
// untouched on success and on several refusals, such as no print options or an empty choice, so
// the caller must set it beforehand and look at both results.
bool TVPDMP(std::int32_t& STATUS) {
    using namespace engine;
    // The destructor adds the elapsed time, so every way out of the function is counted, refusals
    // included. steady_clock does not jump when the system time is changed.
    struct Timer {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~Timer() {
            fatigue_exports::dump_print_seconds() +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    } timer;
    fatigue::RunStateCommon& s = fatigue::run_state();
    fatigue::DumpPrintOptions& d = s.dump;
    response::DirectoryBracket bracket;
    bracket.switch_to(2);
    const std::string run = trim(s.RUNNAM.view());

    // What the switches ask for: the DMP file for any of its sections or the Weibull
    // values, the PEX file for the probabilities of exceedance or the stress ranges.
    const bool pex_wanted = is_on(d.ExceedanceProbabilities) || is_on(d.StressRangeDistribution);
    // StressRangeDistribution asks for both files, whereas ExceedanceProbabilities alone asks for
    // the PEX file only.
    const bool dmp_wanted = is_on(d.WeibullParameters) || is_on(d.StressTransferFunctions) ||
                            is_on(d.SpectrumMoments) || is_on(d.DamagePerSeaState) || is_on(d.DamagePerHotspot) ||
                            is_on(d.DamagePerDirection) || is_on(d.HotspotStressRange) ||
                            is_on(d.DetDamagePerDirection) || is_on(d.DetDamagePerHotspot) ||
                            is_on(d.DetStressRangeDistribution) || is_on(d.StressRangeDistribution);
    if (!pex_wanted && !dmp_wanted) {
        say_after_blank({"Dump Print of Fatigue Results for run", run, ":"}, 1, true);
        MSGPUT("No print options turned on. Use command");
        MSGADD(1, "DEFINE FATIGUE-RESULTS-DUMP");
        MSGUSE(1);
        return false;
    }

    // The run: its record and its environment.
    std::string name = right_adjusted(run, 8), text(72, ' '), check_points(15, ' '), check(20, ' '), type(16, ' '),
                lsn(16, ' '), method(20, ' '), spectra(80, ' '), crs(72, ' ');
    float threshold = 0.0f, life = 0.0f, dfc = 1.0f;
    std::int32_t st = 0;
    TVRUNR("GET", name, text, check_points, check, type, lsn, threshold, method, spectra, life, crs, dfc, st);
    s.RUNNAM.assign(right_adjusted(run, 8));
    std::int32_t enverr = 0, envst = 0;
    TVGENV("GET", 0, enverr, envst);
    // Directory 2 is selected again after the environment has been fetched, since the field
    // lookups below depend on it.
    bracket.switch_to(2);
    // This flag decides which run list is read, how the points are chosen and which of the two
    // dump loops runs.
    const bool hotspots = trim(s.CHKKND.view()) == "HOTSPOT";
    // The setting is read only while no level count is present, and the result stays in the run
    // state for later calls. A count of 0 still gives nlev = 1.
    if (d.LevelCount <= 0) {
        std::int32_t n = 0;
        HXGEIC("EXCEEDENCE LEVELS", n);
        d.LevelCount = n;
    }
    const std::int32_t nlev = std::max(d.LevelCount, 1);
    QVMSEN();
    std::int32_t first = 0;
    TVSelectSetArg(" ", first);
    const std::string stamp = dump_stamp();
    const std::int32_t run_record = s.CURREC;
    const bool saved = fatigue_commands::run_results_saved(run_record);

    // A run without analysed points has nothing to dump.
    if (trim(check_points) != "HOTSPOTS" && s.NRUNEL <= 0 && !hotspots) {
        STATUS = -1;
        return false;
    }
    if (hotspots && s.NRUNHS <= 0) {
        say_after_blank({"Dump print of fatigue results for run", run, ": The run has no hotspots, results can not be",
                         "printed"},
                        1, true);
        STATUS = -1;
        return false;
    }

    // The points, chosen before a file is opened: a refused choice touches no file.
    const Field mem_nam("MEM.NAM"), mem_typ("MEM.TYP"), hot_nme("HOT.NME"), run_list(hotspots ? "RUN.HOT" : "RUN.MEM");
    const std::array<Field, 3> hot_elements{Field("HOT.ELH"), Field("HOT.ELI"), Field("HOT.ELJ")};
    std::vector<Chosen> chosen;
    std::vector<std::int32_t> analysed;
    bool from_names = false;  // hot spots chosen by name, looked up one by one
    std::vector<std::string> hot_names;
    try {
        analysed = run_list.list(run_record);
        if (!hotspots) {
            // A request without a dialog takes the run's whole list; otherwise the entered name
            // decides. The dump loop prints a chosen element once per occurrence in the run's
            // list, so dropping duplicates here keeps an element listed twice at two prints
            // instead of four.
            if (s.DumpRequested && !s.DumpDialogSelection) {
                // The end of a run: all its elements, in the run's order.
                for (std::int32_t m : analysed)
                    if (std::none_of(chosen.begin(), chosen.end(), [&](const Chosen& c) { return c.record == m; }))
                        chosen.push_back({m, mem_nam.text(m, 8)});
            } else {
                std::string member(8, ' ');
                std::int32_t rst = 0;
                QVGTXR("MemNam", member, rst);
                // Only status 1 is remembered; it reaches STATUS only if no element is found for
                // the name.
                if (rst != 1) rst = 0;
                QVMSEN();
                std::int32_t one = 0, rec = 0;
                // The print reads the elements of the name: the selection is as before.
                const fatigue::MemberSelectionKeeper selection;
                QVMSBG(member, one);
                if (one >= 0) {
                    // QVMSNX puts the next record into rec, and 0 or less ends the walk. When
                    // QVMSBG answers with a negative number the walk is skipped, so the choice
                    // stays empty and the message below follows.
                    for (QVMSNX(rec); rec > 0; QVMSNX(rec)) chosen.push_back({rec, mem_nam.text(rec, 8)});
                }
                QVMSEN();
                if (chosen.empty()) {
                    const std::string m = trim(member);
                    if (m.empty()) say_after_blank({"Element selected does not exists."}, 1, true);
                    else if (m == "DEFAULT") say_after_blank({"Current element selection is empty."}, 1, true);
                    else say_after_blank({"Element", m, "does not exists."}, 1, true);
                    if (rst != 0) STATUS = rst;
                    return false;
                }
            }
        } else {
            const std::vector<std::int32_t> all = hot_nme.records();
            if (all.empty()) {
                say_after_blank({"Dump print of fatigue results for run", run, ": No hotspots in hotspot tables,",
                                 "results can not be printed"},
                                1, false);
                return false;
            }
            // One blank entry of 15 characters per hot spot in the table, which also sets the
            // upper limit for the number of names a dialog can deliver.
            hot_names.assign(all.size(), std::string(15, ' '));
            if (s.DumpRequested && !s.DumpDialogSelection) {
                // The names come from the whole hot-spot table, not from the run's list; those
                // that the run did not analyse get a note in the dump loop.
                for (std::size_t k = 0; k < all.size(); ++k) hot_names[k] = hot_nme.text(all[k], 15);
            } else if (s.DumpDialogSelection) {
                std::int32_t count = 0, gst = 0;
                XSGTVC("PriDmpHotNam", hot_names, static_cast<std::int32_t>(all.size()), count, gst);
                // The delivered count is forced into the range from 0 to the table size before it
                // is used: 5 delivered for 3 hot spots leaves 3 names.
                hot_names.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<std::int32_t>(all.size()))));
                if (hot_names.empty()) {
                    say_after_blank({"No hotspots have been selected.", "Input ignored."}, 1, true);
                    return false;
                }
            } else {
                hot_names.clear();
            }
            from_names = true;
        }
    } catch (const std::bad_alloc&) {
        say_after_blank({"Error in dynamic allocation of arraysin TVPDMP."}, 2, true);
        STATUS = 1;
        return false;
    }

    // The files; whatever happens from here, they are closed on the way out.
    struct Files {
        DumpOut dmp{0, false}, pex{0, false};
        // Unit 0 means that the file is not open. close() sets it back to 0, so the destructor
        // does nothing after an explicit close.
        std::int32_t dmp_unit = 0, pex_unit = 0;
        ~Files() { close(); }
        // Closes what is open; the status of the first failed close.
        std::int32_t close() {
            std::int32_t first = 0, c = 0;
            if (pex_unit > 0) FCLOS2(pex_unit, c), first = c, pex_unit = 0;
            // The second close is tried even when the first failed. A PEX status of 5 is kept
            // although the DMP close then gives 0.
            if (dmp_unit > 0) FCLOS2(dmp_unit, c), first = first != 0 ? first : c, dmp_unit = 0;
            dmp = DumpOut{0, false};
            pex = DumpOut{0, false};
            return first;
        }
    } files;
    // One file opened with its heading; false (and the status) when it cannot be.
    auto open_file = [&](std::int32_t unit, std::string_view prefix, std::string_view name, std::string_view ext,
                         std::span<char> full_name, std::string_view what, DumpOut& out, std::int32_t& opened,
                         auto heading) {
        if ((st = open_dump_file(unit, prefix, name, ext, s.DumpFileNew, full_name)) != 0) {
            MSGPUT("Dump print of fatigue results for run " + run + ": the " + std::string(what) + " " +
                   trim(std::string_view(full_name.data(), full_name.size())) + " cannot be opened, status");
            MSGINT(1, st);
            MSGUSE(2);
            STATUS = st;
            return false;
        }
        // The unit is recorded before the heading is written, so the destructor of Files closes
        // the file even if the heading throws.
        opened = unit;
        out = DumpOut(unit, true);
        heading(out, d, hotspots, check_points, run, stamp);
        return true;
    };
    if (dmp_wanted && !open_file(s.dump_units.dump, "DMP FIL PRFX", "DMP FIL NAME", "DMP FIL EXT", s.DumpFileName.all(),
                                 "dump file", files.dmp, files.dmp_unit, write_dmp_heading))
        return false;
    // If this file cannot be opened, a DMP file opened just before is closed by the destructor of
    // Files.
    if (pex_wanted &&
        !open_file(s.dump_units.exceedance, "PEX FIL PRFX", "PEX FIL NAME", "PEX FIL EXT", s.ExceedanceFileName.all(),
                   "exceedance file", files.pex, files.pex_unit, write_pex_heading))
        return false;

    // The environment of the run, as TVGENV left it.
    const SpectralEnvironment env = spectral_environment(fatigue::run_environment(), fatigue::sea_state_tables(), s);
    // Filled once for the whole run; dump_entry exchanges only the point and the result for each
    // entry.
    DumpSectionInputs in;
    in.form = DumpForm::kStored;
    in.options = &d;
    in.life = life;
    in.nlev = nlev;
    in.weibull_fit = s.WBLOPT > 0;
    in.pex = files.pex.open();
    in.env = &env;
    auto not_analysed = [&](std::string_view what, std::string_view point) {
        if (what == "element") {
            say_after_blank({"Dump Print of Fatigue Results for run", run, ":", "Input element", trim(point),
                             "is not among elements analysed in", "requested run. No dump print for this", "element."},
                            0, true);
        } else {
            MSGPUT("Dump Print of Fatigue Results for run");
            MSGADD(1, run);
            MSGADD(0, ":");
            MSGPUT("Input hotspot");
            MSGADD(1, trim(point));
            MSGADD(1, "is not among hotspots analysed in");
            MSGADD(1, "requested run. No dump print for this");
            MSGADD(1, "hotspot.");
            MSGUSE(0);
        }
        std::string line = (what == "element" ? " Element " : " Hotspot ") + trim(point) + " is not analysed in run " + run;
        // The line has a fixed width of 72 characters: a shorter one is padded with blanks, a
        // longer one is cut.
        line.resize(72, ' ');
        files.pex.line(line);
        files.dmp.line(line);
    };
    auto dump_entry = [&](DumpPoint& pt, const ResultsKey& key, std::int32_t member_type) {
        // Only saved results can be printed. Without them, or when the read for this point fails,
        // no section is written and the loop goes on to the next point.
        if (!saved) return;
        StoredPoint stored;
        if (TVDSPG_GET(key, stored) != 0) return;
        ElementCheckResult result;
        result.ncp = stored.npos;
        if (!pt.hotspot) {
            // The check points of an element are worked out again from the run's check settings
            // and the element type. A hot-spot read-out point skips this, so the member type of 0
            // passed for it is never used.
            std::int32_t code = 2, total = 0, count = 0;
            std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
            TVCheckPointLayout(check_points, member_type, code, s.CHKSID.view(), total, count, indices);
            result.points = indices;
        }
        // The positions are moved out, so stored.positions must not be read after this line; npos
        // is a count of its own and stays valid for the next one.
        result.positions = std::move(stored.positions);
        result.transfer.tf = every_direction(stored.transfer, env, stored.npos);
        // Both pointers refer to objects that end with the current entry, so they hold only for
        // the call below.
        in.point = &pt;
        in.result = &result;
        write_point_sections(in, files.dmp, files.pex);
    };

    if (!hotspots) {
        for (const Chosen& c : chosen) {
            bool found = false;
            for (std::int32_t e : analysed) {
                if (e != c.record) continue;
                found = true;
                DumpPoint pt;
                pt.hotspot = false;
                pt.name = trim(c.name);
                std::int32_t nst = 0;
                pt.element = member_element_number(c.record, c.name, nst);
                // found is already true here, so an element whose number cannot be determined is
                // passed over without being reported as not analysed.
                if (nst != 0) continue;
                dump_entry(pt, ResultsKey{run_record, c.record, pt.element}, mem_typ.integer(c.record));
            }
            if (!found) not_analysed("element", c.name);
        }
    } else if (from_names) {
        for (const std::string& hname : hot_names) {
            std::int32_t pos = 0, rec = storage::JNOADR;
            std::string key = hname;
            // The lookup key gets the full 15 characters of the name field, since a name from the
            // dialog may be shorter.
            key.resize(15, ' ');
            if (hot_nme.exists()) RQFNDC(hot_nme.table, hot_nme.id, key, pos, rec);
            // A name that no longer exists ends the dump.
            if (rec <= 0) break;
            // The hot spot's read-out points: the run lists a hot spot once after its
            // three read-out points (a list that repeats it, once per read-out point,
            // counts as one entry), and each read-out point with stored results is
            // dumped, the hot spot itself, t/2 and 3t/2 in this order.
            bool found = false;
            // Only neighbouring repeats are dropped: in the list 7, 7, 7, 9 the 7 counts once, but
            // in 7, 9, 7 it counts twice. The starting value 0 cannot hide a match, as rec is
            // above 0 here.
            std::int32_t previous = 0;
            for (std::int32_t e : analysed) {
                const bool repeated = e == previous;
                previous = e;
                if (e != rec || repeated) continue;
                found = true;
                for (std::int32_t position = 1; position <= 3; ++position) {
                    DumpPoint pt;
                    pt.hotspot = true;
                    pt.name = trim(hot_nme.text(rec, 15));
                    pt.readout_kind = position;
                    // Each read-out point has its own element field. position counts from 1 and
                    // the array from 0, so position 2 takes HOT.ELI.
                    pt.element = number_of(hot_elements[static_cast<std::size_t>(position - 1)].text(rec, 15));
                    // The third part of the key is the read-out position for a hot spot, but the
                    // element number for an element.
                    dump_entry(pt, ResultsKey{run_record, rec, position}, 0);
                }
            }
            if (!found) not_analysed("hotspot", hname);
        }
    }

    // The end: both files closed, and the completion message.
    const std::int32_t written = std::max(files.dmp.status(), files.pex.status());
    // The write statuses must be taken before this call, because close() replaces both outputs
    // with new ones. Closing here rather than in the destructor lets a failed close be reported.
    const std::int32_t closed = files.close();
    if (written != 0 || closed != 0) {
        MSGPUT("Dump print of fatigue results for run " + run + ": the files could not be written, status");
        // A failed write takes precedence over a failed close, both in the message and in STATUS.
        MSGINT(1, written != 0 ? written : closed);
        MSGUSE(2);
        STATUS = written != 0 ? written : closed;
        return false;
    }
    MSGPUT(" ");
    MSGPUT("Dump print of fatigue results for run");
    MSGADD(1, run);
    MSGADD(1, "completed");
    MSGUSE(0);
    return true;
}
