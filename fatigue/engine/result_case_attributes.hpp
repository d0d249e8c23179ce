// fatigue/engine/result_case_attributes.hpp
//
// The attributes of a result case in the RES table of the model database (TVRESA):
// its name, internal result-case number (the key of its stress records), kind and
// complex flag. The transfer-function builders ask for every wave direction and
// frequency of every element, so a run keeps the answers in a cache of its own.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Attributes of the RES record IREC (-1: none, STATUS -1 and the outputs unchanged).
// Works in directory 1 and makes the caller's directory current again; STATUS is
// that of the directory switch back.
void TVRESA(std::int32_t IREC, std::int32_t& KIND, std::int32_t& ICPX, std::int32_t& IRS, std::span<char> NAME,
            std::int32_t, std::int32_t, std::int32_t, std::int32_t& STATUS, std::int32_t LNAME);

namespace engine {

struct ResultCase {
    std::int32_t kind = 0, complex = 0, number = 0, status = -1;
    std::string name;  // 8 characters
};

// TVRESA's answers for one run: each record is read once. The readings ask for the
// records of every heading and frequency in the same order for every element, so
// the cache keeps that order with the answers and finds the next one in it without
// a look-up; a record asked for out of that order is looked up and the order goes
// on from it.
class ResultCaseCache {
public:
    ResultCaseCache() = default;
    // A copy holds the answers; it takes their order again from its own (the order
    // of the original points into the original's answers).
    ResultCaseCache(const ResultCaseCache& other) : cases_(other.cases_) {}
    ResultCaseCache& operator=(const ResultCaseCache& other) {
        if (this != &other) {
            cases_ = other.cases_;
            order_.clear();
            place_.clear();
            next_ = 0;
        }
        return *this;
    }
    const ResultCase& get(std::int32_t record) {
        if (next_ < order_.size() && order_[next_].first == record) return *order_[next_++].second;
        return look_up(record);
    }
    void clear() { *this = ResultCaseCache(); }
    std::size_t size() const { return cases_.size(); }

private:
    const ResultCase& look_up(std::int32_t record);
    std::unordered_map<std::int32_t, ResultCase> cases_;   // its nodes stay put, so order_ may point at them
    std::vector<std::pair<std::int32_t, const ResultCase*>> order_;   // the records in the order first asked for
    std::unordered_map<std::int32_t, std::size_t> place_;  // a record's place in order_
    std::size_t next_ = 0;                                 // the place of the record expected next
};

}  // namespace engine
