// fatigue/model/status_reports.hpp
//
// Small helpers of the element lookups and of the readers of stress records: the
// framed report of a failed or questionable step (ReportRoutineStatus), the
// two-line report of a failed call (ReportCallError), and the unpacking of a stress
// record: the valid stress-component codes of a record (FilterStressComponentCodes)
// and the placing of a record's values into the slots that the codes name
// (ScatterComponentValues).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Prints, when status is not 0, the framed report: "*** ERROR *** " (status below
// 0) or "** WARNING ** " with title1, then title2, then up to six labelled values
// (the first count of labels and values; labels of 60 characters, trailing blanks
// dropped), then the line naming the called routine (or, when called is blank, the
// caller) with caller and status. Every line is issued with severity 0.
void ReportRoutineStatus(std::string_view called, std::string_view caller, std::string_view title1,
                         std::string_view title2, std::span<const std::string_view> labels,
                         std::span<const std::int32_t> values, std::int32_t count, std::int32_t status);

// When error is not 0 issues "Error occured during <activity>:" and "Routine
// <routine>, call to <callee>, IERR = <error>" (severity 3); result 0 when error is
// 0, else -1.
void ReportCallError(std::int32_t error, std::string_view callee, std::string_view routine,
                     std::string_view activity, std::int32_t& result);

// out(i) := codes(i) for a code below 7 (a stress component 1..6), -1 otherwise,
// i = 1..n; count := the number of codes below 7 (0 for n of 0 or less); status 0.
void FilterStressComponentCodes(std::span<const std::int32_t> codes, std::int32_t n, std::int32_t& count,
                                std::span<std::int32_t> out, std::int32_t& status);

// Places value i (i = 1..count; with pairs, the pair of words 2i-1, 2i) into slot
// slots(i) of target, which holds size words (with pairs, size pairs) and is
// cleared first; a slot of 0 or less is skipped. values holds nValues values (with
// pairs, nValues pairs). status 0; -1 (nothing done) when nValues or size is below
// 1; -2 (nothing done) when count exceeds nValues or the arrays are shorter than
// their counts; -3 at a slot beyond size (the values placed before it stay).
void ScatterComponentValues(std::span<const float> values, std::int32_t nValues, std::int32_t count,
                            std::span<const std::int32_t> slots, bool pairs, std::int32_t size,
                            std::span<float> target, std::int32_t& status);
