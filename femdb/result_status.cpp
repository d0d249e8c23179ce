// femdb/result_status.cpp
//
// The status texts of the result-file interface and its timing report.
#include "femdb/result_status.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "filestore/dhs_parameters.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/sys/system.hpp"

namespace {

// Looks up the fixed text of a status code, and measures and prints run times. EMSG73 picks the
// text by the last two digits of the code, and status_text wraps it for callers that want a
// string. TIME73 reads the clocks through WALL73, CPUS73 and CHAN73, keeps start values in the
// caller's own three variables and prints through the file store. The shared TimingState carries
// the previous clock reading and the midnights passed from one call to the next.
constexpr std::string_view kUndefined = "ERROR MESSAGE NOT DEFINED, $$$$$$$$$";

// Texts of the codes 7301..7356, in order.
constexpr std::array<std::string_view, 56> kTexts = {
    "End of result file.",
    "End of superelement.",
    "End of data group type.",
    "Data group longer than buffer.",
    "Reference outside pointer table.",
    "Record is empty or not established.",
    "Record is already established with same reference.",
    "Impossible file type for operation.",
    "Pointer table is not established.",
    "Pointer table already exists.",
    "Scratch array not located.",
    "Failure to create pointer table.",
    "Error in allocation of pointer table.",
    "Error writing to pointer table.",
    "Error writing to addressable results file.",
    "Error writing to formatted results file.",
    "Error writing to unformatted results file.",
    "Error in allocation of result file record.",
    "Writing is not allowed on this file.",
    kUndefined,  // 7320
    "Pointer table is temporary and not completed.",
    "Failure to release pointer table.",
    kUndefined,  // 7323
    "Error reading pointer table.",
    "Error reading addressable result file.",
    "Error reading from formatted results file.",
    "Error reading from unformatted results file.",
    "Failure to release record.",
    kUndefined,  // 7329
    kUndefined,  // 7330
    "Unknown data group type.",
    "Pointer is outside record size.",
    "Attempt to reduce pointer table size is ignored.",
    "Maximum number of pointer table headers exceeded.",
    "Maximum reference value exceeded.",
    "Reference value is zero or negative.",
    "Pointer table is empty or corrupted.",
    "Wrong number of Reference values.",
    "Unsupported data group type.",
    kUndefined,  // 7340
    "File does not contain result data base.",
    "Result data with same reference already exists.",
    kUndefined,  // 7343
    "Impossible to update file key table.",
    "Specified Reference not found.",
    "Result data not found.",
    "Result data with same reference already exists.",
    kUndefined,  // 7348
    "Error closing direct access results file.",
    kUndefined,  // 7350
    "More records with same identification.",
    "Last record with this identification.",
    "Record type 5 cannot be extended by PREM73.",
    "Data precision has changed.",
    kUndefined,  // 7355
    "Record is empty or destroyed.",
};

// State of the timing report for the whole run.
struct TimingState {
    double previous_clock = 0.0;  // seconds since midnight at the previous reading
    double day_offset = 0.0;      // 86400 for every midnight passed
};
TimingState& timing() {
    static TimingState state;
    return state;
}

void print(std::string_view line) { filestore::dhs_print(line); }

std::string f_edit(double value, int w, int d) { return platform::edit_f(value, w, d); }

}  // namespace

// Works on the magnitude, so 7325 and -7325 give the same text: n is 7325, r is 25, and entry 24
// of the table is taken. Codes outside 7301 to 7356, 0 included, keep the undefined template.
void EMSG73(std::int32_t iflag, std::span<char> text) {
    // Widening before the sign change keeps the lowest 32-bit value from overflowing.
    const std::int64_t n = iflag < 0 ? -static_cast<std::int64_t>(iflag) : iflag;
    const std::int64_t r = n % 100;
    std::string_view chosen = kUndefined;
    if (n - r == 7300 && r >= 1 && r <= 56) chosen = kTexts[static_cast<std::size_t>(r - 1)];
    // At least 60 characters hold the longest text and the number field even when the caller's
    // text is shorter; the final copy then cuts to the caller's length.
    std::string work(std::max<std::size_t>(text.size(), 60), ' ');
    work.replace(0, chosen.size(), chosen);
    // The dollar signs mark the template, so gaps inside the table, such as 7320, get their number
    // filled in too. The field starts at offset 27, behind the wording, and takes iflag with its
    // sign.
    if (chosen.find('$') != std::string_view::npos) {
        const std::string number = platform::edit_i(iflag, 9);
        work.replace(27, 9, number);
    }
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = work[i];
}

namespace femdb {
std::string status_text(std::int32_t iflag) {
    std::string text(60, ' ');
    EMSG73(iflag, text);
    return text;
}
void reset_timing() { timing() = TimingState{}; }
}  // namespace femdb

void NOOP73() {}

// With t0 = 0 the result is the plain time of day. A start before midnight is corrected by one
// day: t0 = 86390 and t = 5 give -86385 + 86400 = 15 seconds.
double WALL73(double t0) {
    const platform::LocalDateTime now = platform::local_date_time();
    const double t = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.millisecond / 1000.0;
    double d = t - t0;
    if (t < t0) d += 86400.0;
    return d;
}
double CPUS73(double t0) {
    // The reading is rounded to single precision first, the precision in which TIME73 hands start
    // values back, so its later difference is taken between like values.
    return static_cast<double>(static_cast<float>(platform::processor_seconds())) - t0;
}
double CHAN73(double t0) { return t0; }
double CLCK73(double start) { return WALL73(start); }
double CPUT73(double start) { return CPUS73(start); }

// MODE above 1 prints the report and works as MODE - 2. Working mode below -1
// prints the given values in one line; -1 prints them as the channel report;
// 0 stores the start values; 1 or more replaces them by the elapsed times.
void TIME73(float& t1, float& t2, float& t3, std::int32_t mode) {
    const bool report = mode > 1;
    // A report mode is folded onto its working mode: 2 becomes 0 and 3 becomes 1. These results
    // are 0 or more, so the two print-only branches below are reached by negative modes alone.
    const std::int32_t k = report ? mode - 2 : mode;
    // Prints the arguments as they stand, without reading a clock. This form takes processor time
    // in t1 and clock time in t2, whereas the other modes keep the real clock in t1.
    if (k < -1) {
        const std::string indent(mode == -2 ? 46 : 5, ' ');
        print(indent + "CPU Time:" + f_edit(t1, 10, 2) + "   Clock Time:" + f_edit(t2, 10, 2) +
              "   Channel Time:" + f_edit(t3, 10, 2));
        return;
    }
    const std::string indent12(12, ' ');
    if (k == -1) {
        print("");
        print("     TIME USED  (IN SECONDS)");
        print(indent12 + " CAU TIME        :" + f_edit(t2, 10, 3));
        print(indent12 + " CHANNEL TIME    :" + f_edit(t3, 10, 3));
        print(indent12 + " REAL-CLOCK TIME :" + f_edit(t1, 10, 3));
        return;
    }
    TimingState& st = timing();
    const double clock = WALL73(0.0);
    // The time of day falls back to 0 at midnight, so a reading below the previous one adds a day:
    // 86390 followed by 5 gives 86405.
    if (clock < st.previous_clock) st.day_offset += 86400.0;
    st.previous_clock = clock;
    const double real = clock + st.day_offset;
    const double cpu = CPUS73(0.0);
    const double channel = CHAN73(0.0);
    const bool with_channel = channel > 2.0;
    if (k == 0) {
        t1 = static_cast<float>(real);
        t2 = static_cast<float>(cpu);
        t3 = static_cast<float>(channel);
    } else {
        double elapsed = real - t1;
        if (elapsed < 0.0) elapsed += 86400.0;
        // From here on the arguments hold durations, so another elapsed call needs new start
        // values first.
        t1 = static_cast<float>(elapsed);
        t2 = static_cast<float>(cpu - t2);
        t3 = static_cast<float>(channel - t3);
    }
    // The arguments are already updated at this point; modes 0 and 1 do their work silently.
    if (!report) return;
    if (k == 0) {
        // Fractions of a second are cut off, and the day offset inside real becomes the day count:
        // 90061 gives 1 day and a rest of 3661, printed as 01:01:01.
        const std::int64_t whole = static_cast<std::int64_t>(real);
        const std::int64_t days = whole / 86400;
        const std::int64_t rest = whole % 86400;
        const std::string hms = platform::edit_i(rest / 3600, 2, 2) + ":" +
                                platform::edit_i(rest / 60 % 60, 2, 2) + ":" +
                                platform::edit_i(rest % 60, 2, 2);
        print("");
        print("     REAL-CLOCK TIME:" + std::string(12, ' ') + platform::edit_i(days, 2) + " " + hms);
        if (with_channel) {
            print("     TOTAL CAU TIME IN SECONDS    :   " + f_edit(cpu, 10, 3));
            print("     TOTAL CHANNEL TIME IN SECONDS:   " + f_edit(channel, 10, 3));
        } else {
            print("     TOTAL CPU TIME IN SECONDS:   " + f_edit(cpu, 10, 3));
        }
    } else {
        print("");
        print("     TIME USED  (IN SECONDS)");
        if (with_channel) {
            print(indent12 + " CAU TIME        :" + f_edit(t2, 10, 3));
            print(indent12 + " CHANNEL TIME    :" + f_edit(t3, 10, 3));
        } else {
            print(indent12 + " CPU TIME        :" + f_edit(t2, 10, 3));
        }
        print(indent12 + " REAL-CLOCK TIME :" + f_edit(t1, 10, 3));
    }
}
