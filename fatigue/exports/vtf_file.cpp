// fatigue/exports/vtf_file.cpp
//
// TVVTFO, the writers' state and the latched line writes.
#include "fatigue/exports/vtf_file.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "fatigue/exports/saved_long_term.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_exports {
namespace {

// The function-local static is built on the first call, so vtf_writer_state and the helpers here
// share one object for the life of the program.
VtfWriterState& state() {
    static VtfWriterState s;
    return s;
}

using fatigue_reports::trim;
using fatigue_reports::padded;
// The field starts as n blanks because HXGETC fills a text of given length. The result is returned
// untrimmed, so a caller that needs the bare text trims it.
std::string text_setting(std::string_view key, std::size_t n) {
    std::string s(n, ' ');
    HXGETC(key, s);
    return s;
}
// REATXT's "Pretty" form, left-adjusted in a text of width characters, stars when
// it does not fit.
std::string pretty(float value, std::int32_t digits, std::int32_t width, std::int32_t stars) {
    std::string t(static_cast<std::size_t>(width), ' ');
    std::int32_t n = 0;
    REATXT(value, "Left", "Pretty", digits, t, stars, n);
    return t;
}

// The "Stress component" line of the long-term header.
std::string component_line(std::string_view component, bool global) {
    // The four names matched below are stresses without an axis direction, so they get fixed
    // wording. Other names depend on the axes used, so the coordinate system is added from the
    // global flag.
    const std::string c = trim(component);
    const std::string head = "# Stress component           : ";
    if (c == "Sp1") return head + "Sp1 - Maximum principal stress";
    if (c == "Sp2") return head + "Sp2 - Intermediate principal stress";
    if (c == "Sp3") return head + "Sp3 - Minimum principal stress";
    if (c == "Seq") return head + "Seq - Equivalent stress";
    return head + c + (global ? " - global (superelement system)" : " - local (BXN file system)");
}

// The name of the long-term parameter of a VTF parameter code and its note.
std::string parameter_line(std::int32_t code) {
    struct Row {
        std::int32_t code;
        std::string_view name, note;
    };
    // The rows are searched by code, not by position, so their order is free. The notes carry
    // their own leading blanks, which set the spacing in the printed line.
    static constexpr Row kRows[] = {
        {18, "MAX STRESS", "       (= static + stress amplitude)"},
        {19, "MIN STRESS", "       (= static - stress amplitude)"},
        {20, "STRESS AMPLITUDE", ""},
        {21, "PEAK FACTOR", "   (PeakAmplification=1+|static|/amplitude)"},
        {22, "RETURN PERIOD", "  (= in years)"},
        {23, "PROBABILITY LEVEL", "  (= absolute value)"},
        {24, "EXCEEDANCE", ""},
        {4, "WEIBULL SCALE", ""},
        {5, "WEIBULL SHAPE", ""},
        {25, "STATIC STRESS", ""},
        {26, "MAX AMPLITUDE POINT", ""},
    };
    std::string line = "# Parameter printed          : ";
    for (const Row& r : kRows)
        if (r.code == code) return line + std::string(r.name) + std::string(r.note);
    // A code outside the table still yields the label, with nothing after it, so the header keeps
    // its line.
    return line;
}

// Writes through vtf_write, so a failed line shows up only in the status of vtf_close. The
// identification lines are written for both kinds of file, while the long-term lines follow only
// when both long-term switches are on.
void write_header(std::string_view kind, std::string_view check_position) {
    VtfWriterState& w = state();
    fatigue::RunStateCommon& s = fatigue::run_state();
    vtf_write("#");
    vtf_write("# Fatigue check results");
    vtf_write("# =====================");
    vtf_write("# Program        : " + padded(s.program_name.view(), 11) + "  " + std::string(s.program_title.view()));
    vtf_write("# Program id     : " + std::string(s.program_version.view()));
    std::string date(s.program_date.view());
    // A day below ten may arrive with a leading blank: " 7" at the start is printed as "07".
    if (!date.empty() && date[0] == ' ') date[0] = '0';
    vtf_write("# Release date   : " + date);
    if (trim(kind) == "ContourPlot") {
        // The name is refreshed from the run state only for the run being executed. For a stored
        // run the name already in the writer state is printed, so it must be set before TVVTFO is
        // called.
        if (w.current_run) w.run_name = padded(trim(s.RUNNAM.view()), 16);
        vtf_write("# Run name       : " + w.run_name);
    }
    std::string today(11, ' '), now(8, ' ');
    DATSTR(today);
    TIMSTR(now);
    vtf_write("# Run date       : " + padded(trim(today), 11) + "  " + now);
    vtf_write("# Fatigue points : " + std::string(check_position_text(check_position)));
    vtf_write("#");
    const auto& lt = s.long_term;
    const auto& v = s.vtf;
    if (!fatigue::is_on(lt.LongTermOn) || !fatigue::is_on(v.longTermResponse)) return;
    const bool by_exponent = fatigue::is_on(v.longTermByExponent);
    // Each axis has its own fit switch, so the one that belongs to the requested axis, probability
    // or return period, decides the wording.
    const bool weibull = fatigue::is_on(by_exponent ? lt.ProbabilityWeibullFit : lt.ReturnPeriodWeibullFit);
    vtf_write(std::string("# Long term distribution fit : ") + (weibull ? "Weibull fit" : "Numerical fit"));
    // A Print of a stored run says what that run's numbers carry.
    bool factors = fatigue::is_on(lt.ApplyScf), global = fatigue::is_on(lt.GlobalSystem);
    if (!w.current_run) {
        // The current settings may have changed since the stored run was made, so both flags are
        // replaced by those saved for the record CURREC.
        const SavedLongTerm saved = saved_long_term(s.CURREC);
        factors = saved.factors;
        global = saved.global;
    }
    vtf_write(component_line(s.LTSCMP.view(), global));
    vtf_write(std::string("# SCF factors                : ") + (factors ? "Applied" : "Not applied"));
    vtf_write(std::string("# Static stresses            : ") +
              (fatigue::is_on(lt.IncludeStatic) ? "Included" : "Not included"));
    if (by_exponent)
        vtf_write("# Probability level          : " + pretty(-lt.VtfProbabilityExponent, 8, 9, 8));
    else
        vtf_write("# Return period (years)      : " + pretty(lt.VtfReturnPeriod, 8, 9, 8));
    vtf_write(parameter_line(v.parameterCode));
    vtf_write("# Wave direction             : " + trim(v.longTermDirectionText.view()));
    vtf_write("#");
}

// Only issues the message, at severity 2. The caller sets the status and the writer state.
void open_failure(std::string_view name, std::int32_t iostat, bool scratch) {
    MSGPUT("Error return from OPENSQ when opening");
    MSGADD(1, "file");
    MSGADD(1, trim(name));
    if (scratch) {
        MSGADD(0, " IOSTAT =");
        MSGINT(1, iostat);
        MSGPUT("The file may be used by another program.");
    } else {
        MSGPUT("IOSTAT =");
        MSGINT(1, iostat);
    }
    MSGUSE(2);
}

// Reads the counters back from the tail of the file open on the unit after its last
// line. False when the tail is not one this program writes.
bool read_counters_back(std::int32_t unit) {
    VtfTailCheck check;
    if (!read_vtf_tail(unit, check)) return false;
    VtfWriterState& w = state();
    // One number from the tail sets both counters, so the element blocks and the ids listed by the
    // geometry block continue in step. When the tail is refused the function has already returned
    // and the counters are unchanged.
    w.element_blocks = w.geometry_count = check.element_blocks();
    w.results_blocks = check.results_blocks();
    return true;
}

}  // namespace

VtfWriterState& vtf_writer_state() { return state(); }

bool read_vtf_tail(std::int32_t unit, VtfTailCheck& check) {
    std::string line;
    // The unit stands after the last line, so one step back and a read give that line. An empty or
    // unreadable file ends here as a refusal.
    if (platform::backspace_unit(unit) != 0 || platform::read_line(unit, line) != 0) return false;
    VtfTailCheck::Step step = check.feed(line);
    while (step == VtfTailCheck::Step::kMore) {
        if (platform::backspace_unit(unit) != 0 || platform::backspace_unit(unit) != 0 ||
            platform::read_line(unit, line) != 0)
            return false;
        step = check.feed(line);
    }
    // On acceptance the unit stays just after the line fed last. Nothing may move it before the
    // next write, which continues from there.
    return step == VtfTailCheck::Step::kAccepted;
}

void say_words(std::string_view text, std::int32_t severity) {
    // The first word starts the message; the rest is appended, which the message
    // module breaks between words.
    const auto blank = text.find(' ');
    // With no blank in the text, the position is npos and substr returns the whole text, so a
    // single word is issued without a MSGADD.
    MSGPUT(text.substr(0, blank));
    if (blank != std::string_view::npos) MSGADD(1, text.substr(blank + 1));
    MSGUSE(severity);
}

void reset_vtf_writer() {
    (void)vtf_close();
    // Must follow vtf_close: the open flags are the only record that the units are in use, and
    // clearing them first would leave the files open.
    state() = VtfWriterState{};
}

std::int32_t vtf_unit() {
    // A unit number of zero or less counts as not set and falls back to the default.
    const std::int32_t u = fatigue::run_state().units.vtf;
    return u > 0 ? u : 35;
}
std::int32_t vtf_scratch_unit() {
    const std::int32_t u = fatigue::run_state().units.vtf_second;
    return u > 0 ? u : 36;
}

void vtf_write(std::string_view line) {
    VtfWriterState& w = state();
    // Without an open file the line is dropped silently, so writers may call this without testing
    // the state first.
    if (!w.open) return;
    const std::int32_t st = platform::write_line(vtf_unit(), vtf_trimmed(line));
    // Only the first failure is kept, and a later good write does not clear it. Later lines are
    // still attempted.
    if (st != 0 && w.write_status == 0) w.write_status = st;
}

// Works like vtf_write but with its own flag and latch, so a scratch failure does not hide which
// file failed first.
void vtf_write_scratch(std::string_view line) {
    VtfWriterState& w = state();
    if (!w.scratch_open) return;
    const std::int32_t st = platform::write_line(vtf_scratch_unit(), vtf_trimmed(line));
    if (st != 0 && w.scratch_status == 0) w.scratch_status = st;
}

std::int32_t vtf_close() {
    VtfWriterState& w = state();
    // Taken before the closes, because an earlier write failure outranks a close status: a latched
    // 5 is returned even when both closes give 0. A VTF file failure comes before a scratch
    // failure.
    std::int32_t status = w.write_status != 0 ? w.write_status : w.scratch_status;
    std::int32_t st = 0;
    if (w.open) {
        FCLOSE(vtf_unit(), st);
        if (status == 0) status = st;
    }
    if (w.scratch_open) {
        FCLOSE(vtf_scratch_unit(), st);
        if (status == 0) status = st;
    }
    w.open = w.scratch_open = false;
    // Clearing the latches keeps a failure of this output from being reported again by the next
    // one. A second call finds nothing open and returns 0.
    w.write_status = w.scratch_status = 0;
    return status;
}

}  // namespace fatigue_exports

// The file name is built from the settings, the file is opened, the tail of an appended contour
// file is checked, the headers are written, and last the scratch file is opened if needed. Writing
// starts only after the tail check, so a refused file stays as it was.
void TVVTFO(std::span<char> MODE, std::string_view KIND, std::string_view CHECK_POSITION, std::int32_t& STATUS) {
    using namespace fatigue_exports;
    VtfWriterState& w = state();
    STATUS = 0;
    w.open_failed = false;
    const std::string prefix = text_setting("VTF FIL PRFX", 72), name = text_setting("VTF FIL NAME", 72);
    std::string extension(1, '.');
    extension.append(trim(text_setting("VTF FIL EXT", 11)));
    // The extension field holds 11 characters including the dot: "vtf" becomes ".vtf", while a
    // setting that fills all 11 characters loses its last one.
    extension.resize(std::min<std::size_t>(extension.size(), 11));
    std::array<char, 255> full{};
    ENVFLD(prefix, name, extension, full);
    // The full name serves the existence test and the messages; OPENSQ gets the separate parts.
    w.file_name = trim(std::string_view(full.data(), full.size()));
    const bool contour = trim(KIND) == "ContourPlot";
    std::string status = trim(std::string_view(MODE.data(), MODE.size())) == "NEW" ? "NEW" : "APPEND";
    auto set_mode = [&](std::string_view m) {
        // MODE is a fixed-length field, so the text is padded with blanks, or cut, to the caller's
        // size.
        for (std::size_t i = 0; i < MODE.size(); ++i) MODE[i] = i < m.size() ? m[i] : ' ';
    };
    if (status == "NEW") {
        if (w.open) {
            std::int32_t st = 0;
            FCLOSE(vtf_unit(), st);
            w.open = false;
            if (st != 0) {
                // A failed close ends the call before anything is opened, with MODE left as the
                // caller gave it.
                STATUS = st;
                return;
            }
        }
        // Block numbering belongs to one file, so a new file must not continue the counts of the
        // previous one.
        w.element_blocks = w.results_blocks = w.geometry_count = 0;
    }
    // The file of an earlier output that was left open (never the case after an
    // output that ended) is closed first: the unit takes one file.
    if (w.open) (void)vtf_close();
    std::int32_t iostat = 0;
    OPENSQ(vtf_unit(), prefix, name, extension, status, "FORMATTED", iostat);
    if (iostat != 0) {
        // A missing file is made new; an existing file that cannot be opened for
        // appending is never rewritten from its start.
        const bool missing = !platform::file_exists(w.file_name);
        std::int32_t again = iostat;
        if (missing) OPENSQ(vtf_unit(), prefix, name, extension, "UNKNOWN", "FORMATTED", again);
        // For an existing file there was no second attempt, so again still holds the first failing
        // status and this branch is taken.
        if (again != 0) {
            open_failure(w.file_name, missing ? again : iostat, false);
            STATUS = missing ? again : iostat;
            // Tells the caller that the VTF file itself could not be opened, as distinct from a
            // refused tail or a scratch failure, which also give a non-zero STATUS.
            w.open_failed = true;
            set_mode("UNKNOWN");
            return;
        }
        // An append to a missing file becomes a new file: the tail check below is skipped, the
        // identification lines are written and MODE returns "NEW".
        status = "NEW";
        w.element_blocks = w.results_blocks = w.geometry_count = 0;
    }
    w.open = true;
    w.write_status = 0;
    // Must come before the first write, since it also places the unit where the old geometry block
    // is to be replaced. Curve plots are appended without this check.
    if (status == "APPEND" && contour && !read_counters_back(vtf_unit())) {
        std::int32_t st = 0;
        FCLOSE(vtf_unit(), st);
        w.open = false;
        say_words("The VTF file " + w.file_name +
                      " does not end with a geometry block written by this program; results cannot be appended. "
                      "Choose New or another file.",
                  2);
        STATUS = 1;
        set_mode(status);
        return;
    }
    // An appended file already has these lines at its start, so they are written once per file,
    // while the comment header below is written for each output.
    if (status == "NEW") {
        vtf_write("*VTF-1.00");
        vtf_write("*INTERNALSTRING 30001");
        const fatigue::RunStateCommon& s = fatigue::run_state();
        vtf_write(padded(s.program_name.view(), 11) + " " + trim(s.program_version.view()));
    }
    write_header(KIND, CHECK_POSITION);
    // The shell and two-surface flags must be set before this call; the writers that follow go by
    // both_surfaces.
    w.both_surfaces = contour && w.shell_elements && w.two_surface_request;
    if (w.both_surfaces) {
        std::int32_t st = 0;
        if (w.scratch_open) FCLOSE(vtf_scratch_unit(), st);
        w.scratch_open = false;
        OPENSQ(vtf_scratch_unit(), "", "tmp", extension, "SCRATCH", "FORMATTED", st);
        if (st != 0) {
            std::array<char, 255> scratch{};
            ENVFLD("", "tmp", extension, scratch);
            open_failure(std::string_view(scratch.data(), scratch.size()), st, true);
            // The VTF file stays open here with its flag set, so the caller's vtf_close still
            // closes it.
            STATUS = st;
            set_mode(status);
            return;
        }
        w.scratch_open = true;
        w.scratch_status = 0;
        w.scratch_lines = 0;
    }
    set_mode(status);
}
