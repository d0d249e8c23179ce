// response/statistics/result_records.cpp
//
// The stored function records of the analyses and their report.
#include "response/statistics/result_records.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "environment/library/function_table.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace response {

namespace {

// The numbers of the record that are not finite, as "name = value" texts.
std::vector<std::string> not_finite(const ResultRecord& r) {
    std::vector<std::string> out;
    auto text = [](float v) { return not_finite_text(v); };
    // A parameter beyond the given names is named by its position counted from 1: with five names,
    // index 5 reads "parameter 6 = NaN".
    for (std::size_t k = 0; k < r.parameters.size(); ++k)
        if (!std::isfinite(r.parameters[k]))
            out.push_back((k < r.parameter_names.size() ? std::string(r.parameter_names[k])
                                                        : "parameter " + std::to_string(k + 1)) +
                          " = " + text(r.parameters[k]));
    // A long series is summed up in one text instead of one per point. Two bad ordinates starting
    // at index 6 give "2 values (the first, 7, = +Inf)".
    for (const auto& [values, label] : {std::pair{r.abscissae, "abscissa"}, std::pair{r.ordinates, "value"}}) {
        std::size_t bad = 0, first = 0;
        // bad++ is reached only for a number that is not finite, and its old value is 0 just once,
        // which fixes the first position.
        for (std::size_t k = 0; k < values.size(); ++k)
            if (!std::isfinite(values[k]) && bad++ == 0) first = k;
        if (bad > 0)
            out.push_back(std::to_string(bad) + " " + label + (bad > 1 ? "s" : "") + " (the first, " +
                          std::to_string(first + 1) + ", = " + text(values[first]) + ")");
    }
    return out;
}

}  // namespace

// Meant for numbers already known not to be finite: a finite positive number would also read
// "+Inf".
std::string not_finite_text(double value) { return std::isnan(value) ? "NaN" : value > 0 ? "+Inf" : "-Inf"; }

bool store_result_record(const ResultRecord& r) {
    // The check comes before the first write, so a refused record leaves nothing in the function
    // table.
    if (const std::vector<std::string> wrong = not_finite(r); !wrong.empty()) {
        // The description is a text of the analysis: no "$" field follows it.
        MSGPUT(std::string(r.what) + " " + std::string(services::trim_trailing(r.text)) + " is not stored:");
        // Three values a line, so that no line is broken.
        for (std::size_t k = 0; k < wrong.size(); k += 3) {
            std::string line;
            for (std::size_t j = k; j < std::min(k + 3, wrong.size()); ++j) line += (j > k ? ", " : "") + wrong[j];
            MSGPUT(line + (k + 3 < wrong.size() ? "," : ";"));
        }
        MSGPUT("these numbers are not finite in single precision.");
        MSGUSE(2);
        return false;
    }
    std::string type = r.type, text(3 * 72, ' ');
    type.resize(16, ' ');
    // The text block has three fields of 72 characters, starting at 0, 72 and 144. Longer texts
    // are cut, shorter ones keep the trailing blanks, and the block's length stays 216.
    text.replace(0, std::min<std::size_t>(r.text.size(), 72), r.text.substr(0, 72));
    text.replace(72, std::min<std::size_t>(r.x_label.size(), 72), r.x_label.substr(0, 72));
    text.replace(144, std::min<std::size_t>(r.y_label.size(), 72), r.y_label.substr(0, 72));
    std::array<std::int32_t, 2> scales{1, 1};
    // The record is constant, while the same call with "GET" hands values back through these
    // arguments, so it receives copies.
    std::vector<float> par = r.parameters;
    std::int32_t npar = static_cast<std::int32_t>(par.size()), status = 0;
    QVFUNC("PUT", r.name, type, text, scales, npar, par, status);
    if (status == 0) {
        // The shorter of the two series sets the number of points, so neither view is read past
        // its end.
        const std::int32_t n = static_cast<std::int32_t>(std::min(r.abscissae.size(), r.ordinates.size()));
        QVFUNV(r.name, n, r.abscissae, r.ordinates, status);
    }
    // Reached by a failure of either call, since the values are written only when the first call
    // left status 0.
    if (status != 0) {
        MSGPUT("The function record $$$$$$$$ could not be stored");
        MSITXT(r.name);
        MSGUSE(2);
        return false;
    }
    return true;
}

void CreatedReport::add(std::int32_t number, std::string_view text) {
    lines_.emplace_back(number, std::string(services::trim_trailing(text)));
}

void CreatedReport::issue() {
    // A message holds 24 lines: long reports go out in parts.
    constexpr std::size_t kPerMessage = 10;
    // With 23 records the messages hold 10, 10 and 3 lines, and the heading appears in the first
    // alone. An empty list issues nothing.
    for (std::size_t start = 0; start < lines_.size(); start += kPerMessage) {
        if (start == 0) MSGPUT("Created " + what_);
        for (std::size_t i = start; i < lines_.size() && i < start + kPerMessage; ++i) {
            // The five places match the largest record number, 99999.
            MSGPUT("  Number: $$$$$");
            MSIINT(lines_[i].first);
            MSGADD(1, "using:");
            MSGADD(1, lines_[i].second);
        }
        MSGUSE(0);
    }
    // Emptied so that a second call does not repeat the same records.
    lines_.clear();
}

}  // namespace response
