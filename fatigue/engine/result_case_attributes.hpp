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

// TVRESA's answers for one run: each record is read once. The readings ask for every
// heading and frequency of every element, so the answers of records 1 to kDirect are
// found by their place, the others by a look-up.
class ResultCaseCache {
public:
    ResultCaseCache() = default;
    // A copy holds the answers; its places are found again from its own (direct_ of
    // the original points into the original's answers).
    ResultCaseCache(const ResultCaseCache& other) : cases_(other.cases_) {}
    ResultCaseCache& operator=(const ResultCaseCache& other) {
        if (this != &other) {
            cases_ = other.cases_;
            direct_.clear();
        }
        return *this;
    }
    const ResultCase& get(std::int32_t record) {
        const auto at = static_cast<std::size_t>(record);
        if (record >= 1 && at < direct_.size() && direct_[at] != nullptr) return *direct_[at];
        return look_up(record);
    }
    void clear() {
        cases_.clear();
        direct_.clear();
    }
    std::size_t size() const { return cases_.size(); }

private:
    static constexpr std::int32_t kDirect = 1 << 16;
    const ResultCase& look_up(std::int32_t record);
    std::unordered_map<std::int32_t, ResultCase> cases_;   // its nodes stay put, so direct_ may point at them
    std::vector<const ResultCase*> direct_;
};

}  // namespace engine
