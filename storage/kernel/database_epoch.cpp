// storage/kernel/database_epoch.cpp
//
// The database epoch, the model-change count, the unit of the open model file and the
// change stamps of the tables.
#include "storage/kernel/database_epoch.hpp"

#include <unordered_map>
#include <vector>

#include "storage/kernel/rq_common.hpp"

namespace storage {
namespace {

struct EpochState {
    std::uint64_t epoch = 1;
    std::uint64_t changes = 1;
    std::int32_t unit = 0;
    std::uint64_t commits = 0;
    // The change stamps of the tables by the opening of their directory; the stamps of
    // the directory of the last notice are kept at hand, a notice being made at every
    // write of a field.
    std::uint64_t last_stamp = 0;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> stamps;
    std::uint64_t recent_directory = 0;
    std::vector<std::uint64_t>* recent = nullptr;
};

EpochState& state() {
    static EpochState s;
    return s;
}

void advance() {
    auto& s = state();
    ++s.epoch;
    ++s.changes;
    s.stamps.clear();
    s.recent_directory = 0;
    s.recent = nullptr;
}

}  // namespace

std::uint64_t database_epoch() { return state().epoch; }
std::uint64_t model_change_count() { return state().changes; }
void note_model_change() { ++state().changes; }

void note_database_opened(std::int32_t unit) {
    advance();
    state().unit = unit;
}

void note_database_closed(std::int32_t unit) {
    advance();
    if (unit == 0 || unit == state().unit) state().unit = 0;
}

void note_kernel_reset() {
    advance();
    state().unit = 0;
}

std::int32_t model_database_unit() { return state().unit; }

std::uint64_t commit_point_count() { return state().commits; }
void note_commit_point() { ++state().commits; }

std::uint64_t table_change_stamp(std::int32_t table) {
    auto& s = state();
    const auto at = s.stamps.find(current_directory_serial());
    if (table < 0 || at == s.stamps.end() || static_cast<std::size_t>(table) >= at->second.size()) return 0;
    return at->second[static_cast<std::size_t>(table)];
}

void note_table_change(std::int32_t table) {
    auto& s = state();
    const std::uint64_t directory = current_directory_serial();
    if (!s.recent || directory != s.recent_directory) {
        s.recent = &s.stamps[directory];
        s.recent_directory = directory;
    }
    if (table < 0) return;
    std::vector<std::uint64_t>& v = *s.recent;
    if (static_cast<std::size_t>(table) >= v.size()) v.resize(static_cast<std::size_t>(table) + 1, 0);
    v[static_cast<std::size_t>(table)] = ++s.last_stamp;
}

}  // namespace storage
