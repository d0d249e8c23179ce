// storage/kernel/database_epoch.cpp
//
// The database epoch, the model-change count, the unit of the open model file and the
// change stamps of the tables.
#include "storage/kernel/database_epoch.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

namespace storage {
namespace {

// What the kernel knows of the tables of one opening of a directory: their change
// stamps and whether each is a run input (0: not yet looked at, 1: no, 2: yes).
struct DirectoryTables {
    std::vector<std::uint64_t> stamps;
    std::vector<std::int8_t> inputs;
};

struct EpochState {
    // The names of the tables registered as run inputs (register_run_input_tables).
    std::vector<std::string> run_inputs;
    std::uint64_t epoch = 1;
    std::uint64_t changes = 1;
    std::int32_t unit = 0;
    std::uint64_t commits = 0;
    // The change stamps of the tables by the opening of their directory; the stamps of
    // the directory of the last notice are kept at hand, a notice being made at every
    // write of a field.
    std::uint64_t last_stamp = 0;
    std::unordered_map<std::uint64_t, DirectoryTables> stamps;
    std::uint64_t recent_directory = 0;
    DirectoryTables* recent = nullptr;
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
    if (table < 0 || at == s.stamps.end() || static_cast<std::size_t>(table) >= at->second.stamps.size()) return 0;
    return at->second.stamps[static_cast<std::size_t>(table)];
}

namespace {

// The tables of the current directory's opening, with room for the table.
DirectoryTables& tables_with(std::size_t table) {
    auto& s = state();
    const std::uint64_t directory = current_directory_serial();
    if (!s.recent || directory != s.recent_directory) {
        s.recent = &s.stamps[directory];
        s.recent_directory = directory;
    }
    DirectoryTables& d = *s.recent;
    if (table >= d.stamps.size()) {
        d.stamps.resize(table + 1, 0);
        d.inputs.resize(table + 1, 0);
    }
    return d;
}

bool is_run_input(DirectoryTables& d, std::int32_t table) {
    std::int8_t& known = d.inputs[static_cast<std::size_t>(table)];
    if (known == 0) {
        auto& st = rq_common();
        const std::int64_t name = std::int64_t{st.cw(kOFTAB)} + 29LL * table + RqTableDescriptor::NMTAB;
        bool input = false;
        if (table >= 1 && table <= st.area(kAreaMXTAB) && st.tab(table, RqTableDescriptor::ICODE) != 0)
            for (const std::string& n : state().run_inputs) input = input || name_equals(name, n);
        known = input ? 2 : 1;
    }
    return known == 2;
}

}  // namespace

void register_run_input_tables(std::span<const std::string_view> names) {
    auto& s = state();
    bool added = false;
    for (const std::string_view n : names)
        if (std::find(s.run_inputs.begin(), s.run_inputs.end(), n) == s.run_inputs.end()) {
            s.run_inputs.emplace_back(n);
            added = true;
        }
    // A table looked at before is looked at again.
    if (added)
        for (auto& [directory, tables] : s.stamps) std::fill(tables.inputs.begin(), tables.inputs.end(), 0);
}

void note_table_change(std::int32_t table) {
    if (table < 0) return;
    DirectoryTables& d = tables_with(static_cast<std::size_t>(table));
    d.stamps[static_cast<std::size_t>(table)] = ++state().last_stamp;
    if (is_run_input(d, table)) note_model_change();
}

void note_key_order_change(std::int32_t table) {
    if (table < 0) return;
    DirectoryTables& d = tables_with(static_cast<std::size_t>(table));
    d.stamps[static_cast<std::size_t>(table)] = ++state().last_stamp;
}

}  // namespace storage
