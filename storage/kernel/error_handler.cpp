// storage/kernel/error_handler.cpp
//
// The message table of the kernel and the handler that builds, fills and issues
// its lines (RQERRO, RQERPR).
#include "storage/kernel/error_handler.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/recio/io_status.hpp"
#include "platform/stop/program_stop.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/kernel_dump.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

// Formed lines of the table.
constexpr std::string_view kText = "\x01";      // the text argument
// Each marker is a single control character that stands for a whole line of a row. RQERRO compares
// the entire line with it, so a marker placed among other words in a line would not be replaced by
// its formed text.
constexpr std::string_view kIllegal = "\x02";   // "Illegal value of " + text
constexpr std::string_view kIoError = "\x03";   // I/O error text of value 1
constexpr std::string_view kReadError = "\x04"; // as kIoError; -1 is an empty file

// Short names that keep the table rows narrow. The numeric order of the classes behind them
// matters: RQERRO treats every class from kRqProgrammingError upwards as fatal.
constexpr std::int32_t kInfo = kRqInformation;
constexpr std::int32_t kTable = kRqTableError;
constexpr std::int32_t kField = kRqFieldError;
constexpr std::int32_t kProg = kRqProgrammingError;
constexpr std::int32_t kIntern = kRqInternalError;
constexpr std::int32_t kFailure = kRqDatabaseFailure;

// One row of the message table (RqMessage).
struct RqMessage {
    std::int32_t number;
    std::int32_t message_class;
    // How many "$"-fields RQERRO fills, not how many values a caller may pass. Rows -15 to -11
    // have 0 here and still use the first value, as the I/O status from which their last line is
    // formed.
    std::int32_t values;
    // The text ends at the first empty entry, so a row with fewer than six lines needs no count,
    // and an empty line in the middle would cut off the rest.
    std::array<std::string_view, 6> lines;
};

// The rows are found by a search from the top, so their order is free, but each number may appear
// once only: a second row with the same number would never be reached. Each run of "$" is one
// field and its length is the field's width. In row -106, "range $ to $$$$$$$$" holds a field of
// one column and one of eight. The fields of a row take the caller's values from left to right and
// from line to line, so rewording a row must keep their order.
constexpr RqMessage kMessages[] = {
    {-110, kProg, 2, {"FIELD kind = $$$$$$$$ is not implemented", "IDFLD = $$$$$$$$ cannot be accessed"}},
    {-106, kProg, 5, {"Illegal character string length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {-104, kProg, 5, {"Illegal array length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {-103, kProg, 2, {"Argument of entry point = $$$$ is of wrong kind", "IDFLD = $$$$$$$$ cannot be accessed"}},
    {-102, kProg, 2, {"Entry point $$$$", "Illegal value of JXXX = $$$$$$$$"}},
    {-101, kProg, 0, {"\"CALL RQXXXX\" is illegal"}},
    {-98, kProg, 1, {"KEY IDFLD = $$$$$$$$ is not sorted"}},
    {-97, kProg, 4, {"Length of used integer KEY array = $$$$$$$$ is", "less than declared integer KEY array length = $$$$$$$$", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {-96, kProg, 4, {"Length of used character KEY variable = $$$$$$$$", "is less than declared character KEY length = $$$$$$$$", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {-95, kProg, 1, {"IDFLD = $$$$$$$$ is not an integer array KEY"}},
    {-94, kProg, 1, {"IDFLD = $$$$$$$$ is not a character KEY"}},
    {-93, kProg, 1, {"IDFLD = $$$$$$$$ is not an integer KEY"}},
    {-92, kProg, 1, {"IDFLD = $$$$$$$$ is not a KEY"}},
    {-91, kProg, 3, {"IXKEY = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDTAB = $$$$$$$$"}},
    {-90, kProg, 1, {"Illegal value of JKSIGN = $$$$$$$$"}},
    {-89, kProg, 1, {"Illegal value of JDIRCT = $$$$$$$$"}},
    {-87, kProg, 3, {"IDFLD = $$$$$$$$ is repeated", "in location $$ and $$ of AIDFLD array"}},
    {-86, kProg, 2, {"$$$$ is incorrect value of NVFLD - should be $$$$"}},
    {-85, kProg, 3, {"Illegal value of ASZFLD($$) = $$$$$$$$", "IDFLD = $$$$$$$$"}},
    {-84, kProg, 2, {"IDFLD = $$$$$$$$ does not belong to IDTAB = $$$$$$"}},
    {-83, kProg, 1, {"IDFLD = $$$$$$$$ is not \"variable length\" kind"}},
    {-82, kProg, 1, {"Use \"CALL RQRECN\"", "IDTAB = $$$$$$$$ is \"fixed length\" kind"}},
    {-81, kProg, 1, {"Use \"CALL RQRECV\"", "IDTAB = $$$$$$$$ is \"variable length\" kind"}},
    {-76, kProg, 3, {"IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$ mismatch", "RECORD at given address has IDTAB = $$$$$$$$"}},
    {-75, kProg, 2, {"No RECORD with this address", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
    {-74, kProg, 2, {"Attempt to access deleted RECORD", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
    {-78, kFailure, 1, {"Page of IAREC = $$$$$$$$$$$$ cannot be provided", kText}},
    {-77, kFailure, 2, {"DATABASE file is DAMAGED", kText, "Impossible value $$$$$$$$$$$$ at IAREC = $$$$$$$$$$$$"}},
    {-72, kProg, 1, {"IAREC = $$$$$$$$$$$$$$$$ is out of range"}},
    {-71, kProg, 0, {"No current DIRECTORY", "Use \"CALL RQDIRO\" or \"CALL RQDIRC\" first"}},
    {-69, kProg, 0, {"Sorry - DIRECTORY copying not implemented"}},
    {-67, kProg, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is NOT OPEN"}},
    {-66, kProg, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is already OPEN"}},
    {-65, kProg, 1, {"No DIRECTORY to be processed", "on DATABASE file DBUNI = $$$$$$$$"}},
    {-64, kProg, 3, {"Creating DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "Too many DIRECTORIES in COMMON maximum is $$$$$$$$"}},
    {-63, kProg, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY NOT defined on DATABASE file"}},
    {-62, kProg, 4, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "IDDIR = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-61, kProg, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY ALREADY defined on DATABASE file"}},
    {-60, kInfo, 3, {"$$$$$$ TABLE and FIELD description errors detected", "DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$ CLOSED"}},
    {-59, kField, 1, {"Variable length FIELD must be last in TABLE", "Detected at IDFLD = $$$$$$$$"}},
    {-57, kField, 1, {"IDFLD = $$$$$$$$ is undefined"}},
    {-56, kField, 1, {"IDFLD = $$$$$$$$ has already been defined"}},
    {-55, kField, 2, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-54, kField, 3, {kIllegal, "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDFLD = $$$$$$$$"}},
    {-53, kField, 2, {"Illegal value of LSFLD = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"fixed length character\" kind"}},
    {-52, kField, 2, {"Illegal value of LSFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length character\" kind"}},
    {-51, kField, 3, {"LSFLD = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDFLD = $$$$$$$$ is \"character string KEY\" kind"}},
    {-50, kField, 2, {"Illegal value of LAFLD = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"fixed length array\" kind"}},
    {-49, kField, 2, {"Illegal value of LAFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length array\" kind"}},
    {-48, kField, 2, {"Illegal value of LBLCK = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
    {-47, kField, 2, {"Illegal value of IKTAB = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
    {-46, kField, 2, {"Illegal value of LBLCK = $$$$$$$$ < 2", "IDFLD = $$$$$$$$ is \"KEY\" or \"dynamic\" kind"}},
    {-45, kField, 2, {"Illegal value of KDFLD = $$$$$$$$", "IDFLD = $$$$$$$$"}},
    {-44, kField, 0, {"\"CALL RQTAB\" before \"CALL RQFLD\""}},
    {-42, kProg, 1, {"IDFLD = $$$$$$$$ is undefined"}},
    {-41, kProg, 2, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-40, kProg, 2, {"Record $$$$$$$$$$ Page $$$$$$$$ is not available"}},
    {-39, kProg, 3, {"Illegal value of MSDIR = $$$$$$$$$$$$", "is greater than 2**(8*JNBYIN-JNGBTS-1)", "JNBYIN = $$$$    JNGBTS = $$$$"}},
    {-38, kProg, 1, {"Illegal value of JSORT = $$$$$$$$"}},
    {-37, kProg, 1, {"IDTAB = $$$$$$$$ is undefined"}},
    {-36, kProg, 2, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-35, kTable, 3, {kIllegal, "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDTAB = $$$$$$$$"}},
    {-34, kTable, 2, {"Illegal value of INIST = $$$$$$$$", "IDTAB = $$$$$$$$"}},
    {-33, kTable, 1, {"IDTAB = $$$$$$$$ is undefined"}},
    {-32, kTable, 1, {"IDTAB = $$$$$$$$ has already been defined"}},
    {-31, kTable, 2, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-30, kProg, 1, {"Illegal value of PARAM = $$$$"}},
    {-29, kProg, 1, {"DBUNI = $$$$$$$$ is already in use"}},
    {-28, kProg, 1, {"DBUNI = $$$$$$$$ has to be positive"}},
    {-27, kProg, 1, {"Illegal value of xxSTAT = $$$$"}},
    {-26, kProg, 1, {"MXDIR = $$$$$$$$ has to be positive"}},
    {-25, kProg, 3, {"MCDIR = $$$$$$$$ is too large", "Size of RQ COMMON block control table = $$$$$$$$$$$$", "would exceeds size of RQ COMMON block = $$$$$$$$$$$$"}},
    {-24, kProg, 1, {"MCDIR = $$$$$$$$ has to be positive"}},
    {-23, kProg, 2, {"Number of bytes per DOUBLE PRECISION do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
    {-22, kProg, 2, {"Number of bytes per REAL do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
    {-21, kProg, 2, {"Number of bytes per INTEGER do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
    {-79, kInfo, 2, {"Failed to OPEN DATABASE file", kText, "DATABASE file is DAMAGED", "Impossible value $$$$$$$$$$$$ at word $$$$$$$$ of the file"}},
    {-19, kInfo, 2, {"DATABASE file", kText, "has previously NOT BEEN CLOSED properly", "DATABASE file may be incorrect or incomplete", "No. times opened = $$$$$$ and closed = $$$$$$"}},
    {-18, kInfo, 12, {"Failed to OPEN DATABASE file", kText, "Illegal parameter value in DATABASE file", "Parameter:  NBYIN  NBYRE  NBYDP  NALLO  NGBTS  LNPAG", "DATABASE:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$", "Required:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$"}},
    {-17, kInfo, 2, {"Failed to OPEN DATABASE file", kText, "DATABASE file has to be converted", "DATABASE file version = $$$$$$  RQ version = $$$$$$"}},
    {-16, kInfo, 0, {"Failed to OPEN DATABASE file", kText, "File is not a DATABASE file created by RQ"}},
    {-15, kInfo, 0, {"Failed to CLOSE DATABASE file", kText, kIoError}},
    {-14, kInfo, 0, {"Failed to WRITE to DATABASE file", kText, kIoError}},
    {-13, kInfo, 0, {"Failed to READ from DATABASE file", kText, kReadError}},
    {-12, kInfo, 0, {"Failed to ALLOCATE DISC SPACE for DATABASE file", kText, kIoError}},
    {-11, kInfo, 0, {"Failed to OPEN DATABASE file", kText, kIoError}},
    {-10, kInfo, 1, {"Failed to ALLOCATE space", "Insufficient contiguous FREE PAGES in RQ COMMON block", "Size of requested area = $$$$$$$$$$$$ integer words"}},
    {-9, kInfo, 2, {"Failed to ALLOCATE space", "Requested RECORD size = $$$$$$$$$$$$ would exceed", "max. DIRECTORY size MSDIR = $$$$$$$$$$$$ integer words"}},
    {-6, kIntern, 2, {"JLNPAG has to be dividable by JLNFRC", "JLNPAG = $$$$$$$$ and JLNFRC = $$$$$$$$"}},
    {-4, kIntern, 4, {"Illegal value of parameter JNALLO = $$$$", "JNALLO*JNBYIN is not divisible by JNBYRE and JNBYDP", "JNBYIN = $$$$    JNBYRE = $$$$    JNBYDP = $$$$"}},
    {-3, kIntern, 2, {"Addressing error  $$$$$$$$$$$$  $$$$$$$$$$$$"}},
    {-2, kIntern, 0, {"Incorrect computed goto branching or", "other error which should not occur"}},
};

// Stands in for a number that the table does not hold. It is kept outside the table so that
// find_message still answers null for such a number; RQERRO puts the number itself into the field.
constexpr RqMessage kIllegalNumber = {0, kIntern, 1, {"Illegal error number = $$$$"}};

// The two header prefixes, "%RQ--------INFO:  " and "%RQ--------FATAL: ", are 18 characters long,
// which is why the text begins at 0-based column 18. That leaves 79 - 18 = 61 columns for the text
// of a line.
constexpr std::size_t kLineLength = 79;
constexpr std::size_t kTextColumn = 18;  // 0-based column 19
constexpr std::size_t kTextWidth = kLineLength - kTextColumn;

// Null means an unknown number. The two callers treat it differently: message_class answers 0,
// while RQERRO goes on with kIllegalNumber.
const RqMessage* find_message(std::int32_t number) {
    for (const auto& m : kMessages)
        if (m.number == number) return &m;
    return nullptr;
}

// Overwrites as many characters as it inserts, so the line keeps its 79 columns. Text beyond 61
// characters is cut at the right: of 70 characters the last 9 are lost. The line must already be
// filled with blanks, because replace throws when its start lies past the end of the string.
void place_text(std::string& line, std::string_view text) {
    std::size_t n = std::min(text.size(), kTextWidth);
    line.replace(kTextColumn, n, text.substr(0, n));
}

// Writes the value right-justified into columns [first, last) of the line, or
// asterisks when it does not fit.
void star_line(std::string& line, std::size_t first, std::size_t last, std::int32_t value) {
    // The sign counts as a digit here. The value -67 in a field of eight columns becomes five
    // blanks and "-67"; 12345 in a field of four becomes "****". The field is overwritten
    // completely in both cases, so no "$" of it remains.
    std::string digits = std::to_string(value);
    std::size_t width = last - first;
    if (digits.size() > width) {
        std::fill(line.begin() + first, line.begin() + last, '*');
    } else {
        std::fill(line.begin() + first, line.begin() + last, ' ');
        std::copy(digits.begin(), digits.end(), line.begin() + (last - digits.size()));
    }
}

}  // namespace

namespace storage {

// Gives 0 for a number without a row, although RQERRO would issue that same number as an internal
// error.
std::int32_t message_class(std::int32_t number) {
    const RqMessage* m = find_message(number);
    return m == nullptr ? 0 : m->message_class;
}

void rq_error(std::int32_t number, std::string_view routine,
              std::initializer_list<std::int32_t> values, std::string_view text) {
    // The span only refers to the initializer list, which lives until this call ends. RQERRO
    // copies the values before it uses them.
    RQERRO(number, routine, std::span<const std::int32_t>(values.begin(), values.size()), text);
}

void rq_fatal(std::int32_t number, std::string_view routine,
              std::initializer_list<std::int32_t> values, std::string_view text) {
    // For a fatal class the program ends inside this call, in RQERPR, after the message is out and
    // the databases are abandoned.
    RQERRO(number, routine, std::span<const std::int32_t>(values.begin(), values.size()), text);
    // Only reached when a non-fatal number was passed by mistake.
    platform::stop_program(1, "kernel error " + std::to_string(number));
}

void rq_damaged(std::string_view routine, std::int64_t value, std::int64_t where) {
    auto& st = rq_common();
    // This name stays when there is no file to point to: the kernel is not ready, no directory is
    // current, or the current directory has unit 0 because it lives in memory only.
    std::string name = "(database held in memory)";
    if (st.ready && st.cw(kCCDIR) >= 1) {
        const std::int32_t unit = st.slot(kUNDIR, st.cw(kCCDIR));
        if (unit > 0) name = recfile::file_name(unit);
    }
    // A long path keeps its end, where the file's own name is.
    if (name.size() > kTextWidth) name = "..." + name.substr(name.size() - (kTextWidth - 3));
    // The damaged value and its address may need 64 bits while the message takes 32-bit values.
    // Clamping shows an oversized one as kJMXINT or -kJMXINT, where a plain conversion could turn
    // it into an unrelated number that looks plausible.
    auto clamp = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kJMXINT, kJMXINT)); };
    // The order of the values follows row -77: first the impossible value, then the address where
    // it was found.
    rq_fatal(-77, routine, {clamp(value), clamp(where)}, name);
}

namespace {
std::int64_t& space_needed() {
    return rq_common().space_needed;
}
}  // namespace

// A negative amount is stored as 0, and 0 means that no figure is known: disk_full_lines then
// leaves out the two lines about space. The figure is kept in the kernel's common state, so a
// later call replaces an earlier one.
void note_space_needed(std::int64_t bytes) { space_needed() = std::max<std::int64_t>(bytes, 0); }

std::vector<std::string> disk_full_lines(std::int32_t unit) {
    // The conditional yields a temporary string, because one of its branches is a new std::string.
    // Binding it to a const reference keeps it alive until the function returns. A unit of 0 or
    // below gives an empty name, shown as "(unnamed)".
    const std::string& name = unit > 0 ? recfile::file_name(unit) : std::string();
    std::vector<std::string> lines = {"The disk is full: the model file",
                                      "  " + (name.empty() ? std::string("(unnamed)") : name),
                                      "could not be written (" + io_error_text(platform::kIoNoSpace) + ")."};
    if (const std::int64_t bytes = space_needed(); bytes > 0) {
        char mb[32];
        // One MB is 1024 * 1024 bytes here, so 5242880 bytes print as "5.0". A small amount such
        // as 10000 bytes prints as "0.0", but the next line gives the exact count.
        std::snprintf(mb, sizeof mb, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
        // The capacity check counts the words of the results the run saves; the pages
        // that hold them, their indexes and the journal of what they overwrite take
        // more of the disk, so the figure is the least the run needs.
        lines.push_back("The run's saved results alone need at least " + std::string(mb) + " MB of disk");
        lines.push_back("space (" + std::to_string(bytes) + " bytes); their pages and the journal need more.");
    }
    return lines;
}

void disk_full_stop(std::int32_t unit) {
    auto& st = rq_common();
    auto& hooks = kernel_hooks();
    // The lines are built before abandon_databases runs, since the file's name is looked up by its
    // unit and abandoning closes the files.
    std::vector<std::string> lines = disk_full_lines(unit);
    lines.push_back("The model opens again as it was after the last completed command.");
    hooks.message_lines(lines, 2);
    // Abandoning comes after the message and before the stop. The files keep their journals, and
    // the promise in the last line, that the model opens as it was after the last completed
    // command, rests on that.
    if (st.ready) abandon_databases();
    platform::stop_program(1, "disk full");
}

std::int32_t checking_level(std::string_view routine) {
    // Accepts levels 1 to 5. Any other value, for example 0 or 6, is reported under number -2, an
    // internal error, and 5, the top of the range, is the value given should that report return.
    const std::int32_t level = rq_common().cw(kICHCK);
    if (level >= 1 && level <= 5) return level;
    rq_error(-2, routine);
    return 5;
}

}  // namespace storage

// Builds the message in the shared buffer st.message in a fixed order: blank lines, text, field
// values, header, then the dump, and last RQERPR, which issues it. RQERPR also reads the class
// from that buffer, so the class must be set before the call. A call with a fatal class does not
// return to the caller.
void RQERRO(std::int32_t NUMBER, std::string_view ROUTINE, std::span<const std::int32_t> VALUES,
            std::string_view TEXT) {
    auto& st = storage::rq_common();
    auto& buf = st.message;
    // Blanking every line to full width removes what the previous message left and gives
    // place_text and star_line columns to write into.
    for (auto& line : buf.lines) line.assign(kLineLength, ' ');

    std::vector<std::int32_t> values(VALUES.begin(), VALUES.end());
    const RqMessage* row = find_message(NUMBER);
    if (row == nullptr) {
        row = &kIllegalNumber;
        // An unknown number may come without values, so a first one is made before it is
        // overwritten. Number 5 gives "Illegal error number =    5". Further values of the caller
        // are ignored, since this row fills one field.
        if (values.empty()) values.push_back(0);
        values[0] = NUMBER;
    }

    // Text lines; class 1 shares line 1 with its header.
    std::size_t first_line = row->message_class == kRqInformation ? 0 : 1;
    std::size_t text_lines = 0;
    for (std::size_t i = 0; i < row->lines.size() && !row->lines[i].empty(); ++i) {
        std::string_view t = row->lines[i];
        std::string formed;
        // The formed I/O lines read the first value as a status, whether or not the row has a
        // field for it. Without values the status is 0.
        std::int32_t v1 = values.empty() ? 0 : values[0];
        if (t == kText) {
            formed = std::string(TEXT);
        } else if (t == kIllegal) {
            formed = "Illegal value of " + std::string(TEXT);
        } else if (t == kIoError) {
            formed = storage::io_error_text(v1);
        } else if (t == kReadError) {
            // The status -1 has its own wording only in rows that use kReadError; in a kIoError
            // row it goes to io_error_text like any other status.
            formed = v1 == -1 ? "DATABASE file is empty or incomplete"
                                            : storage::io_error_text(v1);
        } else {
            formed = std::string(t);
        }
        place_text(buf.lines[first_line + i], formed);
        ++text_lines;
    }
    buf.message_class = row->message_class;
    // Row -67 has two text lines and a header of its own, so it counts 3. Row -16 also counts 3:
    // its three text lines include the one that shares its line with the header.
    buf.line_count = static_cast<std::int32_t>(text_lines + first_line);
    buf.value_count = row->values;

    // Fill the "$"-fields in order.
    std::size_t line = 0, col = 0;
    // For row -67 with values 12 and 3, the first field is found at columns 36 to 43 of the second
    // line, and "12" lands in columns 42 and 43. The search goes on from column 44 and finds the
    // next field at 57 to 64, where "3" takes column 64. All this happens before the header is
    // written, so no character of the header can be taken for a field.
    for (std::int32_t k = 0; k < row->values && line < buf.lines.size(); ++k) {
        // A caller that passes too few values gets 0 in the remaining fields; values beyond the
        // row's count are not used.
        std::int32_t value = static_cast<std::size_t>(k) < values.size() ? values[k] : 0;
        bool placed = false;
        // Steps over lines without a field until one is found. When the lines run out, the values
        // still left are dropped.
        while (line < buf.lines.size() && !placed) {
            std::size_t p = buf.lines[line].find('$', col);
            if (p == std::string::npos) {
                ++line;
                col = 0;
                continue;
            }
            std::size_t e = p;
            while (e < kLineLength && buf.lines[line][e] == '$') ++e;
            star_line(buf.lines[line], p, e, value);
            placed = true;
            if (e >= kLineLength) {
                ++line;
                col = 0;
            } else {
                col = e;
            }
        }
    }

    // Header of line 1.
    if (row->message_class == kRqInformation) {
        // The prefix replaces exactly the 18 columns before the text, so the first text line of an
        // informative message stays where it is.
        buf.lines[0].replace(0, kTextColumn, "%RQ--------INFO:  ");
    } else {
        std::string header;
        switch (row->message_class) {
            case kRqTableError: header = "%RQ--------ERROR: TABLE description ERROR detected in "; break;
            case kRqFieldError: header = "%RQ--------ERROR: FIELD description ERROR detected in "; break;
            case kRqProgrammingError: header = "%RQ--------FATAL: PROGRAMMING ERROR detected in "; break;
            case kRqDatabaseFailure: header = "%RQ--------FATAL: DATABASE FAILURE detected in "; break;
            default: header = "%RQ--------FATAL: INTERNAL RQ ERROR detected in "; break;
        }
        // The routine name always takes six columns: a longer one is cut, so "rq_damaged" appears
        // as "rq_dam", and a shorter one is padded with blanks.
        std::string name(ROUTINE.substr(0, 6));
        name.resize(6, ' ');
        header += name;
        header.resize(kLineLength, ' ');
        // The whole line can be replaced because the text of these classes starts one line lower.
        buf.lines[0] = header;
    }
    buf.fatal = row->message_class >= kRqProgrammingError;

    // The dump of a fatal message, unless one is already being handled or written. A
    // database failure is damage found in the file, not a fault of the program: the
    // work area says nothing of it.
    if (buf.fatal && row->message_class != kRqDatabaseFailure && !buf.recursion && !st.dumping && st.ready) {
        // kIDUNI counts words from 1, hence the index minus one. A work area too short to hold
        // that word gives unit 0.
        std::int32_t unit = st.iw.size() >= static_cast<std::size_t>(storage::kIDUNI)
                                ? st.iw[storage::kIDUNI - 1] : 0;
        // The dump has to come before RQERPR, which abandons the databases and stops the program
        // on a fatal message.
        RQDUMP(unit, 0);
    }
    // RQERPR gets copies of the used lines only. Should a hook raise another message while these
    // are being issued, RQERRO blanks the shared buffer but not the lines in hand.
    std::vector<std::string> lines(buf.lines.begin(), buf.lines.begin() + buf.line_count);
    RQERPR(buf.fatal, buf.line_count, lines);
}

void RQERPR(bool FATAL, std::int32_t NLINES, std::span<const std::string> LINES) {
    auto& st = storage::rq_common();
    auto& hooks = storage::kernel_hooks();
    // Stops at the smaller of NLINES and the number of lines supplied, so too large a count reads
    // nothing past the end.
    auto issue = [&] {
        for (std::int32_t i = 0; i < NLINES && static_cast<std::size_t>(i) < LINES.size(); ++i)
            hooks.message(LINES[i], 0);
    };
    // A second fatal error can come from the hooks or from abandoning the databases while the
    // first is being handled. It is issued and the program stops at once, without another attempt
    // to abandon, which could fail again in the same way without end.
    if (FATAL && st.message.recursion) {
        hooks.message("%RQ--------FATAL: Recursive CALL RQERRO", 5);
        issue();
        hooks.walk();
        platform::stop_program(1, "recursive fatal kernel error");
    }
    // Set before anything is issued, so that a fatal error raised from here on takes the branch
    // above and RQERRO writes no dump for it. Nothing here clears it, because a fatal call ends in
    // a stop.
    if (FATAL) st.message.recursion = true;
    issue();
    if (!FATAL) return;
    // The work area is not to be trusted after a fatal error: nothing of it is saved.
    // Each database file is closed as it is and keeps its journal, so that the next
    // opening finds it as at its last commit point.
    if (st.ready) storage::abandon_databases();
    // Damage found in a database file is said as such; the walkback of the routines
    // is for the program's own faults.
    if (st.message.message_class == kRqDatabaseFailure) {
        hooks.message("The model file is damaged: nothing more is written to it, and", 0);
        hooks.message("what the command in progress wrote is undone at its next opening.", 0);
        hooks.error_box("DATABASE FILE DAMAGED");
        platform::stop_program(1, "damaged database file");
    }
    hooks.walk();
    hooks.error_box("FATAL SYSTEM ERROR FROM RQERRO");
    platform::stop_program(1, "fatal kernel error");
}
