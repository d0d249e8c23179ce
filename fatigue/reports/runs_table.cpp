// fatigue/reports/runs_table.cpp
//
// The runs table. The number checked of a fatigue run is the number of its USE rows
// (elements, or hot spots and interpolation points); RUN.RWS, a list that only the
// frame code check writes, counts for runs of other check types.
#include "fatigue/reports/runs_table.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "fatigue/engine/run_record.hpp"
#include "fatigue/reports/report_support.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

using namespace fatigue_reports;

namespace {

// Prints a block of text lines for each run of the model database. TVPRRN makes sure of the model,
// switches to its directory, defines and opens the table, and reads the run number of each USE
// record once. For each run it then matches those numbers to find the kind of check and the number
// checked, and takes the rest from the RUN fields. The lines go through a local helper that
// reports a stop, and a stop ends the print at once.
constexpr std::string_view kTableName = "PRIRUN";

// The line of 72 characters with the number left-adjusted from column 55.
std::string count_line(std::string_view text, std::int32_t value) {
    // The labels are 53 characters long, so padding to 54 leaves one blank and the number starts
    // in column 55; the count 12 is followed by blanks up to column 72.
    std::string l = padded(text, 54) + padded(integer_text(value), 8);
    return padded(l, 72);
}

}  // namespace

// Status 1 is kept for a missing model, a failed directory switch, the superelement check and a
// print file that cannot be made. A stop and a database without runs both return 0.
void TVPRRN(std::int32_t& status) {
    status = 0;
    if (!model_present()) {
        warn_no_model();
        status = 1;
        return;
    }
    // Declared at function level, so it lives until whichever return is taken; the reads of RUN
    // and USE below happen while it exists.
    response::DirectoryBracket bracket;
    if (bracket.switch_to(kModelDirectory) != 0) {
        status = 1;
        return;
    }
    {
        std::int32_t check = 0;
        QVCHSE(check);
        if (check == 1) {
            status = 1;
            return;
        }
    }
    std::int32_t st = 0, table = 0;
    bool existed = false;
    PTRSET();
    PTDEFB(kTableName, 3, table, existed, st);
    // Frees the table name if a table still holds it, with a limit so that a deletion without
    // effect cannot loop for ever.
    for (int guard = 0; existed && guard < 8; ++guard) {
        PTDELN(kTableName, st);
        PTDEFB(kTableName, 3, table, existed, st);
    }
    PTTITL(table, "Print of runs", st);
    PTCOLB(table, st);
    PTCOLD(table, 1, 1, "Name", "Run name", "A", st);
    PTCOLX(table, 1, 1, 8, 0, st);
    PTCOLD(table, 1, 2, "Text", "Run text", "A", st);
    PTCOLX(table, 1, 2, 20, 0, st);
    PTCOLE(table, st);
    PTDEFE(table, st);
    PTOPEN(kTableName, table, st);
    if (st != 0) {
        // The print file could not be made; the print module has named it.
        PTDELN(kTableName, st);
        status = 1;
        return;
    }
    PTCNT(table, false, st);
    // Returns false once a stop is pending, so that calls chained with || skip the remaining lines
    // and the caller returns.
    auto line = [&](std::string_view text) {
        PTLINE(table, padded(text, 72), st);
        return !PTPEND();
    };
    if (!line(" ") || !line(" ")) return;

    const Field run_nam = field("RUN.NAM"), run_txt = field("RUN.TXT"), run_nfl = field("RUN.NFL"),
                run_lrs = field("RUN.LRS"), run_irz = field("RUN.IRZ"), run_rws = field("RUN.RWS"),
                run_typ = field("RUN.TYP");
    const Field use_int = field("USE.INT"), use_run = field("USE.RUN"), use_fcp = field("USE.FCP");
    const std::int32_t nrun = record_count(run_nam);
    // The table gets its own line and the message window tells how to make a run; the USE records
    // are not read in this case.
    if (nrun == 0) {
        line("* No runs are executed or all runs are deleted.");
        say(" ", 0);
        say_lines({"No Runs exist. To perform a fatigue check,", "use command: RUN FATIGUE-CHECK and then select",
             "the type of check to be executed."},
            1);
        return;
    }
    if (!line("Current selection of executed Runs") || !line(std::string(34, '*')) || !line(" ")) return;

    // The USE rows in falling key order, once for all runs.
    const std::vector<std::int32_t> rows = records_by_falling_key(use_int);
    // Runs parallel to rows: the same index gives the record and its run. The run numbers are thus
    // read once and not again for each run.
    std::vector<std::int32_t> row_runs;
    row_runs.reserve(rows.size());
    for (const std::int32_t r : rows) row_runs.push_back(integer_of(use_run, r));
    // The check points setting stands in for a run that has no USE records of its own.
    std::string setting(15, ' ');
    HXGETC("FATIGUE CHECK POINTS", setting);

    for (std::int32_t c = 1; c <= nrun; ++c) {
        PTROWT(table, 7, 1, st);
        if (PTPEND()) return;
        std::int32_t rec = 0;
        // Turns the running number into the record number of the run. USE.RUN is matched against
        // this record, not against c, and a result of 0 or less ends the table.
        RQADIX(run_nam.table, run_nam.id, JNONE, c, rec);
        if (rec <= 0) break;
        std::string points = setting;
        std::int32_t own_rows = 0;
        bool first = true;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (row_runs[i] != rec) continue;
            ++own_rows;
            // The rows stand in falling order of USE.INT, so the first match is the run's record
            // with the highest value, and its text decides between hot spots and elements.
            if (first) points = text_of(use_fcp, rows[i], 15);
            first = false;
        }
        const bool hot = rtrim(points) == "HOTSPOTS";
        const std::string name = trim(text_of(run_nam, rec, 8));
        const std::string text = text_of(run_txt, rec, 72);
        // The number failed is the one stored with the run; it is not counted from the USE records
        // as the number checked is.
        const std::int32_t failed = integer_of(run_nfl, rec);
        // The saved logicals: as many as the third size of RUN.IRZ, at most the
        // field's 150; the tenth says whether part results were saved.
        const auto sizes = integers_of(run_irz, rec, 4);
        // Keeps the number of values to read within bounds: a stored size of 200 becomes 150 and a
        // negative one 0.
        const std::int32_t nlog = std::clamp(sizes[2], 0, 150);
        bool saved = true;
        // Index 9 is the tenth logical, so it is read only when there are at least ten; a shorter
        // list leaves the answer at YES. A stored 1 means that part results were not saved.
        if (nlog >= 10) saved = integers_of(run_lrs, rec, nlog)[9] != 1;
        std::int32_t checked = 0;
        // The USE records also count when the database has no RUN.RWS field. Otherwise the length
        // of the stored list is taken, with a negative length counted as 0.
        if (rtrim(text_of(run_typ, rec, 16)) == "FATIGUE" || !run_rws.exists()) checked = own_rows;
        else checked = std::max(0, TVIntArrayLength(run_rws.table, rec, run_rws.id));
        // The block is built whole before its first line is printed; a stop can still cut it
        // between two lines.
        const std::vector<std::string> block = {
            "Run Name : " + name,
            "Run Text : " + text,
            "Run Type : " + std::string(hot ? "HOTSPOT FATIGUE CHECK" : "ELEMENT FATIGUE CHECK"),
            "Part results saved : " + std::string(saved ? "YES" : "NO"),
            " ",
            count_line(hot ? "Number of hotspots and interpolation points checked :"
                           : "Number of elements checked ........................ :",
                       checked),
            count_line(hot ? "Number of hotspots and interpolation points failed  :"
                           : "Number of elements failed ......................... :",
                       failed),
            std::string(53, '-'),
            " "};
        for (const std::string& l : block)
            if (!line(l)) return;
    }
    PTDELN(kTableName, st);
}
