// fatigue/engine/time_history_branch.cpp
//
// TimeHistoryBranch: the file set-up, the headers and the per-member lines of a
// time-history run, and the copy of its damage result file at the end.
#include "fatigue/engine/time_history_branch.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "fatigue/engine/drivers.hpp"
#include "fatigue/engine/element_check.hpp"
#include "fatigue/engine/run_environment_reads.hpp"
#include "fatigue/engine/time_history_setup.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/setting_texts.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "framecheck/services/superelement_records.hpp"
#include "interface/result_copy.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/core/command_status.hpp"

namespace engine {
namespace {

// Units 4 and 1 share one selection in the result-file library, made through SRES73. Each path
// below that selects unit 4 selects unit 1 again before it leaves, because the rest of the run
// reads the model's file without selecting it first.
constexpr std::int32_t kDamageFileUnit = 4;     // the ".BXN" damage result file
constexpr std::int32_t kModelFileUnit = 1;      // the model's result file
constexpr std::int32_t kFormattedCopyUnit = 35;
constexpr std::int32_t kUnformattedCopyUnit = 36;

using fatigue::texts::trim;
using fatigue::texts::trim_right;
using fatigue::texts::text_setting;
// Only leading blanks go; trailing ones stay, and a text of blanks alone gives an empty string.
std::string left_adjusted(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(t.substr(a));
}

// A blank line of 132 characters with texts placed at columns (from 1).
struct Line {
    std::string text = std::string(132, ' ');
    // Columns count from 1, so at(4, "10;") fills columns 4 to 6. What would pass column 132 is
    // dropped, and a later call overwrites what an earlier one put in the same columns.
    void at(std::size_t column, std::string_view value) {
        for (std::size_t i = 0; i < value.size() && column - 1 + i < text.size(); ++i) text[column - 1 + i] = value[i];
    }
    std::string trimmed() const { return trim_right(text); }
};

// A real in a free form of at most w characters, left-adjusted.
std::string free_real(float value, int w) {
    // The digits follow from the width: 9 characters ask for 3 digits and 10 ask for 4, with 1 as
    // the least for narrow fields.
    return trim(platform::edit_g(value, w, std::max(w - 6, 1)));
}

// The separator stands between the texts and not after the last, so a semicolon file gets no empty
// last heading.
std::string joined(std::initializer_list<std::string_view> heads, char separator) {
    std::string s;
    bool first = true;
    for (std::string_view h : heads) {
        if (!first) s += separator;
        s += h;
        first = false;
    }
    return s;
}

// Writes the text after the one blank that begins every line of the dumps.
void write(TimeStressFile& file, std::string_view text) {
    std::string line(1, ' ');
    line.append(text);
    file.write(line);
}

// The header lines common to the time-damage and the time-stress dumps.
void case_header(TimeStressFile& unit, const std::string& dump_name, const TimeDomain& domain, char separator) {
    write(unit, "");
    write(unit, "TARVIK TIME HISTORY FATIGUE");
    write(unit, "==============================");
    const std::string title = "Time history data: Case " + trim(dump_name);
    write(unit, title);
    // The rule is as long as the title: the fixed words take 24 characters, so a dump name of 8
    // gives 32 dashes.
    write(unit, std::string(title.size(), '-'));
    write(unit, joined({" Steps", " Increment", " TimeStart", " TimeEnd", "   Duration", "  WaveDirection"}, separator));
    write(unit, time_domain_line(domain, separator));
}

// The time domain of the run: the window of its first load case, as the check
// takes it (time_windows), from the time key data stored with the directions.
TimeDomain time_domain() {
    TimeDomain t;
    std::vector<float> rows;
    {
        static storage::FieldHandles h{"DWD.TIM"};
        response::DirectoryBracket bracket;
        // If directory 1 cannot be selected, or the table is missing or empty, no rows are read
        // and the zero row below takes their place.
        if (bracket.switch_to(1) == 0 && h.ensure() && h.table() > 0)
            for (const std::int32_t rec : fatigue::envread::records_of(h.table())) {
                std::vector<float> v = fatigue::envread::reals_of(h, 0, rec, 15);
                // Each record must take exactly 15 places, since the rows lie one after another in
                // a single vector. A short record is filled up with zeros so that the next one
                // still starts at a multiple of 15.
                v.resize(15, 0.0f);
                rows.insert(rows.end(), v.begin(), v.end());
            }
    }
    // One row of zeros keeps the count of 1 passed to time_windows true when nothing is stored.
    if (rows.empty()) rows.assign(15, 0.0f);
    std::int32_t stored = 0;
    HXGEIC("TIME NOF STEPS", stored);
    bool defined = true;
    const TimeWindow w = time_windows(rows, 1, stored, defined).front();
    t.steps = w.n;
    t.increment = static_cast<float>(w.dTm);
    // Steps count from 1. A window without steps has no first or last time, so start and end both
    // fall back to t0 and the duration becomes 0.
    t.start = static_cast<float>(w.n > 0 ? w.time(1) : w.t0);
    t.end = static_cast<float>(w.n > 0 ? w.time(w.n) : w.t0);
    // The duration runs from the first step to the last; it is not the number of steps times the
    // increment.
    t.duration = t.end - t.start;
    const fatigue::TimeHistoryArrays& a = fatigue::time_history_arrays();
    // With no stored directions the member keeps the value it was made with.
    if (a.TimeDirAngle.size() > 0) t.direction = a.TimeDirAngle.values()[0];
    return t;
}

}  // namespace

void TimeStressFile::write(std::string_view line) {
    const std::int32_t st = platform::write_line(unit, line);
    // The first failure is kept and later lines are still tried, so callers need not test each
    // write; close_units() reports the status once, when the file is closed.
    if (st != 0 && status == 0) status = st;
}

// One switch for the whole process, off at first. Callers set it through the reference, and
// start() reads it, so it has to be set before the run starts.
bool& time_history_damage_to_file() {
    static bool on = false;
    return on;
}

// With a prefix, the letter D replaces the first character of the name and the result is cut to 8:
// "AB" and "R123456" give "ABD123456", cut to "ABD12345". Without a prefix the trimmed name is
// returned as it is.
std::string time_history_dump_name(std::string_view prefix, std::string_view name) {
    const std::string p = trim(prefix), n = trim(name);
    if (p.empty()) return n;
    std::string out = p + "D" + (n.size() > 1 ? n.substr(1) : std::string());
    out.resize(std::min<std::size_t>(out.size(), 8));
    return out;
}

// Each value carries its separator directly behind it, and the columns between stay blank. A blank
// separator after the last value is trimmed away, while a semicolon remains at the end of the
// line.
std::string time_domain_line(const TimeDomain& t, char separator) {
    Line line;
    const std::string sep(1, separator);
    line.at(4, std::to_string(t.steps) + sep);
    line.at(12, free_real(t.increment, 9) + sep);
    line.at(22, free_real(t.start, 10) + sep);
    line.at(33, free_real(t.end, 10) + sep);
    line.at(44, free_real(t.duration, 10) + sep);
    line.at(54, free_real(t.direction, 9) + sep);
    return line.trimmed();
}

// finish() leaves the dumps open and clears result_file_, so after a completed run only the dumps
// are left to close here.
TimeHistoryBranch::~TimeHistoryBranch() {
    close_units();
    if (result_file_) {
        // A run that did not reach its end (a driver error, a capacity stop) leaves
        // the damage file as it is, but closed on its unit, and the model's result
        // file selected again.
        result_file_ = false;
        std::int32_t in = kDamageFileUnit, out = kDamageFileUnit, ierr = 0;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
        // The close acts on the selected file, so it is tried only once unit 4 has been selected;
        // otherwise it could close another file.
        if (ierr == 0) CLOS73(0, ierr);
        if (ierr != 0) {
            MSGPUT("The time history damage results file " + trim(thd_name_) + ".BXN could not be closed, status");
            MSGINT(1, ierr);
            MSGUSE(2);
        }
        in = kModelFileUnit, out = kModelFileUnit;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
    }
}

void TimeHistoryBranch::close_units() {
    // A file whose lines could not all be written is incomplete: the run keeps its
    // results, but the run command is marked failed.
    auto close = [&](TimeStressFile& f) {
        // A unit of 0 or less stands for a dump that is not open, which lets this run for dumps
        // the settings did not ask for.
        if (f.unit <= 0) return;
        const std::int32_t st = platform::close_unit(f.unit);
        // An earlier write failure keeps its own status. A close that fails after good writes also
        // marks the dump as incomplete.
        if (f.status == 0 && st != 0) f.status = st;
        if (f.status != 0) {
            MSGPUT("Time history dump " + f.name + " of run " + trim(run_name_) + ": a line could not be written (status");
            MSGINT(1, f.status);
            MSGADD(0, "); the file is incomplete.");
            MSGUSE(2);
            toolkit::mark_command_failure();
        }
        f = TimeStressFile{};
    };
    close(damage_dump_);
    for (TimeStressFile& f : stress_files_) close(f);
    stress_files_.clear();
}

// Returns 0 when the dump is open and 1 when both attempts failed. The second attempt replaces the
// status of the first, so a failure cured by the retry is not reported.
std::int32_t TimeHistoryBranch::open_dump(std::int32_t unit, std::string_view extension) {
    std::int32_t status = 0;
    FOPENF(unit, "", dump_name_, extension, "NEW", status);
    if (status != 0) {
        // One retry after closing whatever holds the unit.
        std::int32_t closed = 0;
        FCLOS2(unit, closed);
        FOPENF(unit, "", dump_name_, extension, "NEW", status);
    }
    if (status != 0) {
        MSGPUT("Error when opening " + trim(dump_name_) + std::string(extension) + ", Ensure that the file is not in use");
        MSGUSE(2);
        return 1;
    }
    return 0;
}

// Resets the state of the run, then prepares the damage file and last the dumps. Trouble with the
// damage file only costs its records: every path still ends in start_files(), and only a dump that
// cannot be opened makes the result 1.
std::int32_t TimeHistoryBranch::start() {
    run_name_ = text_setting("RUN NAME", 8);
    records_stopped_ = false;
    first_member_ = true;
    // The value 3 adds a .csv file beside the .TMS one in start_files(); the check gets the number
    // as well.
    destination_ = 1;
    HXGEIC("PRINT DESTIN", destination_);
    dump_name_ = time_history_dump_name(text_setting("DMP FIL PRFX", 8), text_setting("DMP FIL NAME", 8));
    domain_ = time_domain();
    response::DirectoryBracket bracket;

    // The damage result file, filled by the check and copied at the end of the run.
    if (time_history_damage_to_file()) {
        const std::string prefix = trim(text_setting("FIL THD PRFX", 72)), name = trim(text_setting("FIL THD NAME", 72));
        thd_name_ = prefix + name;
        // Prefix and name may have 72 characters each, so together they can reach 144; the file
        // name keeps the first 72.
        thd_name_.resize(std::min<std::size_t>(thd_name_.size(), 72));
        bracket.switch_to(1);
        // This has to come before OPEN73, which would open the file as new and so could destroy
        // the model's results.
        if (std::string why = damage_file_refusal(); !why.empty()) {
            // The run goes on without its damage records; the command is marked failed.
            MSGPUT("Damage file " + trim(thd_name_) + ".BXN " + why + ":");
            MSGPUT("run " + trim(run_name_) + " writes no damage records.");
            MSGUSE(2);
            toolkit::mark_command_failure();
            return start_files();
        }
        // The text goes both ways: it carries NEW into OPEN73 and is read afterwards for the word
        // ERROR, so it is padded to a fixed 20 characters.
        std::string state = "NEW";
        state.resize(20, ' ');
        OPEN73(kDamageFileUnit, "", thd_name_, ".BXN", state);
        std::int32_t in = kDamageFileUnit, out = kDamageFileUnit, ierr = 0;
        if (trim(std::string_view(state.data(), state.size())) == "ERROR") {
            MSGPUT("Damage file " + trim(thd_name_) + ".BXN could not be opened:");
            MSGPUT("run " + trim(run_name_) + " writes no damage records.");
            MSGUSE(2);
            toolkit::mark_command_failure();
            in = kModelFileUnit, out = kModelFileUnit;
            SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
            return start_files();
        }
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
        // The identification record of the file. Its second word is the record's
        // reference, which the result-file library requires to be positive: the
        // file's superelement level 1.
        const std::array<femdb::Word32, 5> ident{femdb::word_of(5.0f), femdb::word_of(1.0f), femdb::word_of(1.0f),
                                                 femdb::word_of(0.0f), femdb::word_of(0.0f)};
        PRES73("IDENT", 5, ident, 5, ierr);
        // From here on finish() or the destructor has a file to close, and member() asks the check
        // for damage records. It is set only after the open succeeded, so a refused file is never
        // selected or closed.
        result_file_ = true;
        std::string loadset(16, ' ');
        std::int32_t st = 0;
        FCSELR(loadset, st);
        // The superelement of the run, selected by its hierarchy reference on the
        // model's result file.
        std::int32_t hierarchy = 0;
        {
            static storage::FieldHandles sup{"SUP.NAM", "SUP.HIE"};
            bracket.switch_to(1);
            std::string super = text_setting("SUPERELEMENT", 30);
            // The key is searched with exactly 16 characters: a shorter name is padded with blanks
            // and a longer one is cut.
            super.resize(16, ' ');
            std::int32_t pos = 0, rec = storage::JNOADR;
            if (sup.ensure() && sup.table() > 0) RQFNDC(sup.table(), sup.field(0), super, pos, rec);
            // When the name is not found the hierarchy stays 0, and that is what CSEL73 gets
            // below.
            if (rec > 0) RQXI1(storage::JGET, sup.table(), rec, sup.field(1), hierarchy);
        }
        in = kModelFileUnit, out = kModelFileUnit;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
        // The selection applies to the file selected at that moment, so unit 1 must come back from
        // unit 4 before this call.
        CSEL73(hierarchy, ierr);
        in = kModelFileUnit, out = kModelFileUnit;
        SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
    }
    return start_files();
}

// An empty result accepts the file. Otherwise the words continue the message in start(), after the
// name of the damage file, so they begin with a verb.
std::string TimeHistoryBranch::damage_file_refusal() const {
    // The model's results file, which a damage file of its name would replace.
    std::string prefix = trim(text_setting("FIL RIF PRFX", 72)), name = trim(text_setting("FIL RIF NAME", 72)),
                extension = trim(text_setting("FIL RIF EXT", 12));
    if (extension.empty()) extension = ".BXN";
    const std::filesystem::path results(prefix + name + extension), damage(trim(thd_name_) + ".BXN");
    std::error_code ec;
    // The two paths are compared as files and not as texts, so another spelling of the same path
    // or a link is recognised too. The comparison needs an existing damage file; one that does not
    // exist yet cannot be the results file.
    if (std::filesystem::exists(damage, ec) && std::filesystem::equivalent(results, damage, ec) && !ec)
        return "is the model's results file";
    const std::filesystem::path folder = damage.parent_path();
    // A name without a folder has an empty parent path and means the current directory, so it
    // passes.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return "is in no folder: " + folder.string();
    return {};
}

// Each dump is stored in its member right after it opens. If a later one fails and 1 is returned,
// close_units() still finds and closes those already open.
std::int32_t TimeHistoryBranch::start_files() {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const bool damage_dump = s.dump.TimeDamage != 0;
    // Stress ranges alone also need the .TMS file, although the case headers below are written
    // only for the full stress dump.
    const bool stress_dump = s.dump.TimeStressDump != 0 || s.dump.TimeStressRanges != 0;
    auto file = [&](std::int32_t unit, char separator, std::string_view extension) {
        TimeStressFile f;
        f.unit = unit;
        f.separator = separator;
        f.name = trim(dump_name_) + std::string(extension);
        return f;
    };
    if (damage_dump) {
        if (open_dump(s.dump_units.dump, ".DMP") != 0) return 1;
        damage_dump_ = file(s.dump_units.dump, ' ', ".DMP");
    }
    if (stress_dump) {
        if (open_dump(s.dump_units.exceedance, ".TMS") != 0) return 1;
        stress_files_.push_back(file(s.dump_units.exceedance, ' ', ".TMS"));
        if (destination_ == 3) {
            // A csv unit that is not set, 0 or less, is replaced by a free one.
            const std::int32_t csv = s.dump_units.csv > 0 ? s.dump_units.csv : platform::find_free_unit();
            if (open_dump(csv, ".csv") != 0) return 1;
            stress_files_.push_back(file(csv, ';', ".csv"));
        }
    }

    // The headers.
    if (damage_dump_.unit > 0) {
        case_header(damage_dump_, dump_name_, domain_, ' ');
        write(damage_dump_, "");
        write(damage_dump_, "Overall Worst Damage:");
        write(damage_dump_, "---------------------");
        // The headings begin in columns 1, 14, 25, 41 and 53. member() places its values in
        // columns 1, 16, 25, 41 and 53, so a change here needs the same change there.
        write(damage_dump_, "Elements" + std::string(5, ' ') + "Hotspot" + std::string(4, ' ') + "Damage        " +
                                std::string(2, ' ') + "Cycles    " + std::string(2, ' ') + "SN-curve");
    }
    if (s.dump.TimeStressDump != 0)
        for (TimeStressFile& f : stress_files_) case_header(f, dump_name_, domain_, f.separator);
    return 0;
}

// Writes the stress headings, runs the check and adds the member's line to the damage dump. The
// damage and cycles of the caller are replaced only when the status is 0.
std::int32_t TimeHistoryBranch::member(TimeHistoryMemberCall& call, std::span<const std::int32_t> labels,
                                       std::string_view sn_name, std::vector<float>& damage,
                                       std::vector<std::int64_t>& cycles) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    if (s.dump.TimeStressDump != 0) {
        for (TimeStressFile& unit : stress_files_) {
            const char separator = unit.separator;
            const std::string sep(1, separator);
            write(unit, "");
            write(unit, "Stress data values of current analysis:");
            write(unit, std::string(46, '-'));
            write(unit, joined({"Element", "    LC ", "          Time(s)", "        Principal Stresses - Hotspots "},
                               separator));
            Line line;
            line.at(1, trim(call.member_name) + sep);
            line.at(12, sep);
            line.at(40, sep);
            line.at(28, "T");
            // Labels stand 11 columns apart: the first at column 44, the second at 55 and the
            // eighth at 121, which still fits in 132. The last one gets no separator.
            for (std::size_t j = 1; j <= labels.size(); ++j)
                line.at(33 + 11 * j, std::to_string(labels[j - 1]) + (j < labels.size() ? sep : std::string()));
            const std::string text = line.trimmed();
            write(unit, text);
            write(unit, std::string(text.size(), '-'));
        }
    }
    call.dump_name = dump_name_;
    call.dump_name.resize(8, ' ');
    call.print_destination = destination_;
    // The check is asked for damage records only while the file is open and no earlier member has
    // failed to write to it.
    call.result_file = result_file_ && !records_stopped_ ? 1 : 0;
    call.stress_files = stress_files_;
    call.worst_damage = 0.0f;
    call.worst_cycles = 0;
    call.worst_position = 0;
    call.damage_file_failed = false;
    // True for the first member after start() and false for the later ones, even if that first
    // check fails.
    call.run_start = first_member_;
    first_member_ = false;
    // Stays 1 when no check function is set, so the member then counts as failed and not as free
    // of damage.
    std::int32_t status = 1;
    {
        response::DirectoryBracket bracket;
        if (time_history_check()) status = time_history_check()(call);
        bracket.switch_to(2);
    }
    // Directory 2 is current again after the check, as the driver expects.
    std::int32_t ierr = 0;
    RSCDIR(2, ierr);
    // The flag makes the message appear once in a run; start() clears it for the next one.
    if (call.damage_file_failed && !records_stopped_) {
        // The damage file takes no further records; the check and the run go on.
        records_stopped_ = true;
        MSGPUT("Damage file " + trim(thd_name_) + ".BXN: writing element " + trim(call.member_name) +
               " failed; no further damage records are written in run " + trim(run_name_) + ".");
        MSGUSE(2);
        toolkit::mark_command_failure();
    }
    if (status != 0) return status;
    damage = call.point_damage;
    cycles = call.point_cycles;
    if (damage_dump_.unit > 0) {
        Line line;
        std::string member = left_adjusted(call.member_name);
        member.resize(std::min<std::size_t>(member.size(), 8));
        line.at(1, member);
        line.at(16, std::to_string(call.worst_position).substr(0, 7));
        // At most 14 characters from column 25 end at column 38, clear of the cycles at 41.
        line.at(25, trim(platform::edit_e(call.worst_damage, 14, 7, 1)));
        line.at(41, std::to_string(call.worst_cycles).substr(0, 10));
        std::string sn(sn_name.substr(0, std::min<std::size_t>(sn_name.size(), 16)));
        line.at(53, sn);
        write(damage_dump_, line.trimmed());
    }
    return 0;
}

// Turns an element into a call for member() and brings the answer into the element's result, one
// entry per position.
std::int32_t TimeHistoryBranch::check(const ElementUnderCheck& el, std::int32_t element_number, std::string_view kind,
                                      std::int32_t npos, std::span<const std::int32_t> points,
                                      ElementCheckResult& result) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    // The smallest of three limits holds, and a negative npos counts as 0: npos 10 with 6 points
    // gives 6 positions. The 8 is the size of the arrays filled below.
    const std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(std::max(npos, 0)), points.size(), 8});
    result.ncp = static_cast<std::int32_t>(n);
    result.points.fill(0);
    std::copy_n(points.begin(), n, result.points.begin());
    // Position labels: layout numbers, with the centre and top-side numbers.
    std::vector<std::int32_t> labels(result.points.begin(), result.points.begin() + static_cast<std::ptrdiff_t>(n));
    if (!labels.empty()) {
        const std::int32_t type = el.member_type;
        // These labels serve the stress headings only; the check itself gets the layout numbers.
        // Type 24 with a "CENT-" kind is labelled 3 and 8, type 25 is labelled 3 and 7, and other
        // types keep their second label.
        if (trim(kind).find("CENT-") != std::string::npos) {
            labels[0] = 3;
            if (labels.size() > 1) labels[1] = type == 24 ? 8 : (type == 25 ? 7 : labels[1]);
        }
        // Comes after the centre labels and so wins over them: on the top side the first label
        // becomes 8 for type 24 and 7 for type 25, while other types keep what they have.
        if (trim(s.CHKSID.view()) == "TOP") labels[0] = type == 24 ? 8 : (type == 25 ? 7 : labels[0]);
    }
    TimeHistoryMemberCall call;
    call.member_name = el.member_name;
    call.member_name.resize(8, ' ');
    call.member_record = el.member_record;
    call.element = el.element;
    call.element_number = element_number;
    call.member_type = el.member_type;
    call.member_positions = static_cast<std::int32_t>(n);
    call.run_positions = s.NPOS;
    call.check_points = std::string(kind);
    call.check_points.resize(15, ' ');
    call.k_factors = el.k_factors;
    call.nwdir = s.NWDIR;
    HXGEIC("FATIGUE TIME OPTION", call.time_option);
    call.points = std::span<const std::int32_t>(result.points.data(), n);
    std::array<std::int32_t, 8> layout{};
    // The layout takes up to 8 points whatever npos is, unlike call.points: with npos 4 and 8
    // points the layout has all 8 and call.points the first 4. Places without a point stay 0.
    std::copy_n(points.begin(), std::min<std::size_t>(points.size(), 8), layout.begin());
    call.layout = layout;
    call.element_kind = el.element_kind;
    HXGERC("FATIGUE LIFE", call.fatigue_life);
    call.sn = el.sn;
    call.thickness = el.fact;
    std::vector<float> damage;
    std::vector<std::int64_t> cycles;
    const std::int32_t status = member(call, labels, el.sn_name, damage, cycles);
    if (status != 0) return status;
    result.positions.assign(n, PositionResults{});
    for (std::size_t p = 0; p < n; ++p) {
        // A position for which the check gave no value counts as zero damage and zero cycles.
        result.positions[p].damage = p < damage.size() ? damage[p] : 0.0f;
        // The cycles are counted in 64 bits; the results keep them as a real.
        result.positions[p].cycles = p < cycles.size() ? static_cast<float>(cycles[p]) : 0.0f;
    }
    return 0;
}

void TimeHistoryBranch::finish() {
    if (!result_file_) return;
    // Cleared before the work starts, so the destructor does not select and close the same file
    // again.
    result_file_ = false;
    std::int32_t in = kDamageFileUnit, out = kDamageFileUnit, ierr = 0;
    SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
    PSEL73(1, ierr);
    // The copy reads the file's records through its superelement, selected as input:
    // without it the copy would hold the end card alone.
    std::string ext = left_adjusted(text_setting("FIL THD EXT1", 72));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    ext = trim_right(ext);
    // The setting may be shortened: "bxu" becomes "BXU" and matches "BXU UNFORMATTED". A text that
    // fits both words, such as "B", takes the formatted copy because that is tested first. An
    // empty setting matches neither, and the file is only closed.
    auto begins = [&](std::string_view word) { return !ext.empty() && word.substr(0, ext.size()) == ext; };
    // Holds the first failure of the two selections: CSEL73 is skipped when PSEL73 failed, and
    // either failure makes the copy count as failed below.
    std::int32_t reference = 1, selected = ierr;
    if (selected == 0 && (begins("BXF FORMATTED") || begins("BXU UNFORMATTED"))) CSEL73(reference, selected);
    auto copied = [](std::int32_t e) { return e == 0 || e == 7301 || e == 7302; };
    if (begins("BXF FORMATTED")) {
        std::int32_t st = 0;
        FOPENX(kFormattedCopyUnit, "", thd_name_, ".BXF", "NEW", "FORMATTED", st);
        in = kDamageFileUnit, out = kFormattedCopyUnit;
        SRES73(in, kKindVeblan, out, kKindFormatted, 0, ierr);
        MRES73(0, ierr);
        if (selected != 0 || !copied(ierr)) {
            MSGPUT("The time history damage results could not be copied to " + trim(thd_name_) + ".BXF");
            MSGUSE(2);
        }
        CLOS73(0, ierr);
        if (platform::unit_is_open(kFormattedCopyUnit)) platform::close_unit(kFormattedCopyUnit);
    } else if (begins("BXU UNFORMATTED")) {
        std::int32_t st = 0;
        FOPENX(kUnformattedCopyUnit, "", thd_name_, ".BXU", "NEW", "UNFORMATTED", st);
        in = kDamageFileUnit, out = kUnformattedCopyUnit;
        SRES73(in, kKindVeblan, out, kKindUnformatted, 0, ierr);
        MRES73(0, ierr);
        // Must be worked out before CLOS73, which overwrites ierr with its own status.
        const bool ok = st == 0 && selected == 0 && copied(ierr);
        CLOS73(0, ierr);
        if (platform::unit_is_open(kUnformattedCopyUnit)) platform::close_unit(kUnformattedCopyUnit);
        // Only a complete copy replaces the direct-access file.
        if (ok) {
            std::error_code ec;
            // With the error code a failed removal does not throw; the .BXN file then simply stays
            // beside the finished copy.
            std::filesystem::remove(trim(thd_name_) + ".BXN", ec);
        } else {
            MSGPUT("The time history damage results could not be copied to " + trim(thd_name_) +
                   ".BXU; the file " + trim(thd_name_) + ".BXN is kept");
            MSGUSE(2);
        }
    } else {
        CLOS73(0, ierr);
    }
    in = kModelFileUnit, out = kModelFileUnit;
    SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
}

}  // namespace engine
