// response/statistics/result_records.hpp
//
// What the spectrum and short-term analyses share when they store their results:
// the function record of a created spectrum or short-term response in the function
// table of the current data set (its name from the data set's running counter), and
// the report of what one call created, which is issued once the call's work is done
// so that the messages of the work itself stay whole.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace response {

// Most records of one kind in one data set.
inline constexpr std::int32_t kMaxResultRecords = 99999;

// A function record to store: name (8), type (16), description (72), the two axis
// labels, the parameters and the values; for the refusal of numbers that are not
// finite, what the record is ("Response spectrum") and the names of its parameters.
struct ResultRecord {
    std::string name, type, text, x_label, y_label;
    std::vector<float> parameters;
    std::span<const float> abscissae, ordinates;
    std::string_view what = "Result";
    std::span<const std::string_view> parameter_names;
};
// Stores the record in the current directory's function table; false (reported)
// when the store refused it, or when one of its numbers is not finite in single
// precision ("<what> <description> is not stored:" and the values that are not).
bool store_result_record(const ResultRecord& record);
// How a refusal names a number that is not finite in single precision: "NaN" for
// not a number, else "+Inf" or "-Inf" by its sign.
std::string not_finite_text(double value);

// The report "Created <what>" with a line per record: "  Number: n using: text".
class CreatedReport {
public:
    explicit CreatedReport(std::string what) : what_(std::move(what)) {}
    void add(std::int32_t number, std::string_view text);
    bool empty() const { return lines_.empty(); }
    // Issues the report at severity 0 (nothing when no record was created).
    void issue();

private:
    std::string what_;
    std::vector<std::pair<std::int32_t, std::string>> lines_;
};

}  // namespace response
