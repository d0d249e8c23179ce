// storage/kernel/database_epoch.cpp
//
// The database epoch, the model-change count and the unit of the open model file.
#include "storage/kernel/database_epoch.hpp"

namespace storage {
namespace {

struct EpochState {
    std::uint64_t epoch = 1;
    std::uint64_t changes = 1;
    std::int32_t unit = 0;
};

EpochState& state() {
    static EpochState s;
    return s;
}

void advance() {
    auto& s = state();
    ++s.epoch;
    ++s.changes;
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

}  // namespace storage
