// fatigue/model/status_reports.cpp
//
// The framed status report, the call-error report and the stress-record helpers.
#include "fatigue/model/status_reports.hpp"

#include <algorithm>
#include <string>

#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// As wide as "*** ERROR *** " and "** WARNING ** ", so that the second title and the lines after
// it start below the first title's text.
constexpr std::string_view kPrefix = "              ";  // 14 blanks
constexpr std::int32_t kMaxLabels = 6;

std::string prefixed(std::string_view text) { return std::string(kPrefix) + std::string(text); }

}  // namespace

// Issues the report in blocks, each built with MSGPUT and closed by MSGUSE(0): blank line, titles,
// labelled values, routine line, blank line. The sign of status picks the wording, below 0 for an
// error and above 0 for a warning.
void ReportRoutineStatus(std::string_view called, std::string_view caller, std::string_view title1,
                         std::string_view title2, std::span<const std::string_view> labels,
                         std::span<const std::int32_t> values, std::int32_t count, std::int32_t status) {
    if (status == 0) return;
    const bool error = status < 0;
    MSGPUT(kPrefix);
    MSGUSE(0);

    MSGPUT(std::string(error ? "*** ERROR *** " : "** WARNING ** ") + std::string(title1));
    MSGPUT(prefixed(title2));
    MSGUSE(0);

    // The smallest of the four limits guards both spans: a count of 5 with 3 labels and 4 values
    // prints 3 lines. A negative count prints none.
    const std::int32_t n = std::min({count, kMaxLabels, static_cast<std::int32_t>(labels.size()),
                                     static_cast<std::int32_t>(values.size())});
    if (n > 0) {
        for (std::int32_t k = 0; k < n; ++k) {
            // The eight "$" after the label are the field that the MSIINT on the next line fills,
            // so each label must be followed by its value.
            MSGPUT(prefixed(std::string(services::trim_trailing(labels[static_cast<std::size_t>(k)])) + "$$$$$$$$"));
            MSIINT(values[static_cast<std::size_t>(k)]);
        }
        MSGUSE(0);
    }

    // The called routine's name is filled in here, before the next MSGPUT. Both branches then
    // leave the same two fields open, the caller and the status, which the shared lines below fill
    // in that order.
    if (!services::trim_trailing(called).empty()) {
        MSGPUT(prefixed(error ? "ERROR STATUS RETURNED FROM ROUTINE $$$$$$$$$$$$$$$,"
                              : "WARNING STATUS RETURNED FROM ROUTINE $$$$$$$$$$$$$$$,"));
        MSITXT(services::trim_trailing(called));
        MSGPUT(prefixed("CALLED FROM $$$$$$$$$$$$$$ . STATUS FLAG = $$$$$$$$"));
    } else {
        MSGPUT(prefixed(error ? "ERROR IN ROUTINE $$$$$$$$$$$$$$ . STATUS FLAG = $$$$$$$$"
                              : "WARNING IN ROUTINE $$$$$$$$$$$$$$ . STATUS FLAG = $$$$$$$$"));
    }
    MSITXT(services::trim_trailing(caller));
    MSIINT(status);
    MSGUSE(0);

    MSGPUT(kPrefix);
    MSGUSE(0);
}

void ReportCallError(std::int32_t error, std::string_view callee, std::string_view routine,
                     std::string_view activity, std::int32_t& result) {
    // Set before the early return, so result is defined on both paths. A positive error also gives
    // -1.
    result = error == 0 ? 0 : -1;
    if (error == 0) return;
    MSGPUT("Error occured during $$$$$$$$$$$$$$$$$$$$$$$$$:");
    MSITXT(services::trim_trailing(activity));
    MSGPUT("Routine $$$$$$$$$$$$$$, call to $$$$$$$$$$$$$$, IERR = $$$$$$$");
    MSITXT(services::trim_trailing(routine));
    MSITXT(services::trim_trailing(callee));
    MSIINT(error);
    MSGUSE(3);
}

// Keeps every code at its own position instead of closing the gaps: codes 3, 9, 5 give 3, -1, 5
// and a count of 2. Count is therefore not the length of out. The -1 entries are ones that
// ScatterComponentValues skips when out serves as its slots.
void FilterStressComponentCodes(std::span<const std::int32_t> codes, std::int32_t n, std::int32_t& count,
                                std::span<std::int32_t> out, std::int32_t& status) {
    status = 0;
    count = 0;
    // The shortest of n and the two spans bounds the loop; entries of out beyond it are left as
    // they were.
    const std::int32_t m = std::min({n, static_cast<std::int32_t>(codes.size()), static_cast<std::int32_t>(out.size())});
    for (std::int32_t i = 0; i < m; ++i) {
        const std::int32_t code = codes[static_cast<std::size_t>(i)];
        if (code < 7) {
            out[static_cast<std::size_t>(i)] = code;
            ++count;
        } else {
            out[static_cast<std::size_t>(i)] = -1;
        }
    }
}

void ScatterComponentValues(std::span<const float> values, std::int32_t nValues, std::int32_t count,
                            std::span<const std::int32_t> slots, bool pairs, std::int32_t size,
                            std::span<float> target, std::int32_t& status) {
    if (nValues < 1 || size < 1) {
        status = -1;
        return;
    }
    const std::size_t width = pairs ? 2 : 1;
    const std::size_t placed = static_cast<std::size_t>(std::max(count, 0));
    // All lengths are checked before target is touched, so -1 and -2 leave its old contents. With
    // pairs, values and target must hold two words per entry, slots still one.
    if (count > nValues || values.size() < placed * width || slots.size() < placed ||
        target.size() < static_cast<std::size_t>(size) * width) {
        status = -2;
        return;
    }
    std::fill_n(target.begin(), static_cast<std::size_t>(size) * width, 0.0f);
    for (std::size_t i = 0; i < placed; ++i) {
        const std::int32_t s = slots[i];
        // Found only while placing, so at -3 target is already cleared and holds the values placed
        // earlier.
        if (s > size) {
            status = -3;
            return;
        }
        if (s < 1) continue;
        // With pairs, the first entry (i = 0) in slot 2 copies words 0 and 1 of values to words 2
        // and 3 of target. When a slot occurs twice, the later value stays.
        for (std::size_t w = 0; w < width; ++w)
            target[(static_cast<std::size_t>(s) - 1) * width + w] = values[i * width + w];
    }
    status = 0;
}
