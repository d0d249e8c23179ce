// fatigue/engine/time_history_branch.hpp
//
// The time-history branch of the element driver. When a run's "FATIGUE CHECK" is
// "TIME HISTORY" the element driver checks each member with the time-history check,
// which lives in a higher folder and is reached through the hook of drivers.hpp.
// Around that call the branch owns the run's time-history output: the time-damage
// dump (".DMP") and the time-stress dumps (".TMS" and, for "PRINT DESTIN" 3, the
// semicolon-separated ".csv"), their headers and the one line per member of the
// time-damage dump, and, when the damage results are wanted on file, the ".BXN"
// result file that the check fills and that is copied at the end of the run to the
// formatted (".BXF") or unformatted (".BXU") interface file.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ElementUnderCheck;
struct ElementCheckResult;

// One open time-stress file of a run (".TMS", or the ".csv" of "PRINT DESTIN" 3):
// its unit, its separator and the first of its writes that failed. The check
// writes its lines into it; a failed write is kept and the later lines are still
// tried, and the branch reports the failure when it closes the file.
struct TimeStressFile {
    std::int32_t unit = 0;
    char separator = ' ';
    std::int32_t status = 0;   // the first failed write's record-I/O status, 0 none
    std::string name;          // the file's name, for the report
    // Writes a line, keeping the first failure.
    void write(std::string_view line);
};

// What the time-history check of one member is handed, and what it gives back.
struct TimeHistoryMemberCall {
    std::string dump_name;                  // 8 characters
    std::string member_name;                // 8 characters
    std::int32_t print_destination = 1;     // "PRINT DESTIN"
    std::int32_t member_record = 0;
    std::int32_t element = 1;               // internal element number (the key of its stress records)
    std::int32_t element_number = 0;        // the element's number on the results file
    std::int32_t member_type = 0;           // element type number
    std::int32_t member_positions = 0;      // check points of the member (at most 8)
    std::int32_t run_positions = 0;         // positions of the run (NPOS)
    std::int32_t hotspot_record = -1;       // no hot spot
    std::string check_points;               // "FATIGUE CHECK POINTS", 15 characters
    std::array<float, 3> k_factors{1.0f, 1.0f, 1.0f};
    std::int32_t nwdir = 0;                 // time-history load cases
    std::int32_t time_option = 0;           // "FATIGUE TIME OPTION"
    std::int32_t constant = 20;
    std::int32_t result_file = 0;           // 1 when the damage records go to the ".BXN" damage file
    std::span<const std::int32_t> points;   // the member's check points (member_positions)
    std::span<const std::int32_t> layout;   // the whole check-point list of the layout (8 codes)
    std::int32_t element_kind = 0;
    float fatigue_life = 0.0f;              // "FATIGUE LIFE"
    std::span<const float> sn;              // S-N parameters, ten per position
    float work = 0.0f;
    std::span<const float> thickness;       // thickness correction factor per position
    std::span<TimeStressFile> stress_files; // the open time-stress files, text file first
    bool run_start = false;                 // the first member of the run
    // Returned by the check: damage and cycles per check point over the exposure
    // time, the worst of them, its position, and the reference of the last damage
    // record written. A damage record that could not be written sets
    // damage_file_failed (the run writes no further records).
    std::vector<float> point_damage;
    std::vector<std::int64_t> point_cycles;
    float worst_damage = 0.0f;
    std::int64_t worst_cycles = 0;
    std::int32_t worst_position = 0;
    std::int32_t damage_reference = 0;
    bool damage_file_failed = false;
};

// The time-history check of one member: status 0, or non-zero to end the driver.
using TimeHistoryCheck = std::function<std::int32_t(TimeHistoryMemberCall&)>;

// The switch of the time-history file dialog: the damage results go to a result file.
bool& time_history_damage_to_file();

// The values line and the dump name of a run, as the branch derives them.
struct TimeDomain {
    std::int32_t steps = 0;
    float increment = 0.0f, start = 0.0f, end = 0.0f, duration = 0.0f, direction = 0.0f;
};
// Dump name: "DMP FIL NAME", or with "DMP FIL PRFX" the prefix, "D" and the name from
// its second character on, cut to 8 characters.
std::string time_history_dump_name(std::string_view prefix, std::string_view name);
// The values line of the time domain with the separator (written trimmed).
std::string time_domain_line(const TimeDomain& t, char separator);

// The run's time-history output, from the start of the element loop to its end.
// Files it opened are closed when it goes out of scope, the damage result file of a
// run that did not finish too; a dump file whose writes failed is reported then, and
// the run command is marked failed (the run and its results stay).
class TimeHistoryBranch {
public:
    TimeHistoryBranch() = default;
    TimeHistoryBranch(const TimeHistoryBranch&) = delete;
    TimeHistoryBranch& operator=(const TimeHistoryBranch&) = delete;
    ~TimeHistoryBranch();

    // The start of the run and the headers of the dumps: status 0, or 1 when a dump
    // file could not be opened (reported; the driver ends).
    std::int32_t start();
    // One member: the time-stress headers of its check points, the time-history
    // check and the member's line of the time-damage dump. POINTS are the member's
    // check points, LABELS their position labels. Status of the check (non-zero:
    // the driver ends). DAMAGE and CYCLES receive the check's values per position.
    std::int32_t member(TimeHistoryMemberCall& call, std::span<const std::int32_t> labels, std::string_view sn_name,
                        std::vector<float>& damage, std::vector<std::int64_t>& cycles);
    // The element driver's call for one member of check-point kind KIND, with its
    // NPOS check points POINTS: the call of the check made from the member's data,
    // and the result's check points, damage and cycles per position filled for the
    // worst-position search.
    std::int32_t check(const ElementUnderCheck& el, std::int32_t element_number, std::string_view kind,
                       std::int32_t npos, std::span<const std::int32_t> points, ElementCheckResult& result);
    // The end of a run that was not stopped by the database capacity: the ".BXN"
    // file is copied as "FIL THD EXT1" asks and closed.
    void finish();

    const std::string& dump_name() const { return dump_name_; }
    std::int32_t print_destination() const { return destination_; }
    bool result_file() const { return result_file_; }

private:
    std::int32_t open_dump(std::int32_t unit, std::string_view extension);
    void close_units();
    // The dump files and their headers, after the damage file of start().
    std::int32_t start_files();
    // Why the damage file cannot be written (it is the model's results file, or its
    // folder does not exist); empty when it can.
    std::string damage_file_refusal() const;

    std::int32_t destination_ = 1;
    std::string dump_name_, thd_name_, run_name_;
    bool result_file_ = false;
    bool records_stopped_ = false;                 // a damage record failed: no further ones
    bool first_member_ = true;                     // no member checked yet
    TimeDomain domain_;
    TimeStressFile damage_dump_;                   // the open ".DMP" file, unit 0 none
    std::vector<TimeStressFile> stress_files_;     // the open ".TMS"/".csv" files
};

}  // namespace engine
