// femdb/layer_internal.cpp
//
// Shared helpers of the result-file interface.
#include "femdb/layer_internal.hpp"

#include <array>
#include <map>

#include "femdb/result_files.hpp"
#include "filestore/dhs_parameters.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace femdb {

// Gives the result-file routines their message lines and a pool of numbered scratch arrays.
// Messages run through print_line, which drops them while the quiet count is positive. A scratch
// array is taken, written, read and freed by its slot number; a bound registry chooses the number,
// otherwise the first free one is used. The local record of used slots is kept in both cases,
// because reads and writes check only that record.
void print_line(std::string_view line) {
    if (result_file_state().quiet > 0) return;
    filestore::dhs_print(line);
}
std::string fi(std::int64_t value, int width) { return platform::edit_i(value, width); }
std::string fe(double value, int width, int decimals) {
    // The last argument is the scale factor, which puts one digit before the point: 1500 with two
    // decimals prints as 1.50E+03.
    return platform::edit_e(value, width, decimals, 1);
}
void error_return(std::string_view routine, std::int64_t status) {
    print_line(std::string(" *** ERROR RETURN FROM ") + std::string(routine) + ", ERROR FLAG =" +
               fi(status, 6));
}
std::int64_t trace_level() { return result_file_state().trace; }

std::string name8(std::string_view name) {
    std::string out(name.substr(0, 8));
    out.resize(8, ' ');
    return out;
}

namespace {

constexpr std::string_view kOwner = "PTAB73";
constexpr std::string_view kDescription = "POINTER TABLE";

// Index 0 stays unused so that slot numbers 1 to 99 index both arrays directly.
struct ScratchArrays {
    std::array<bool, kScratchSlots + 1> used{};           // own record of the slots when unbound
    std::array<std::vector<std::int64_t>, kScratchSlots + 1> words;  // position p at words[p]
};
ScratchArrays& scratch() {
    static ScratchArrays s;
    return s;
}
ArrayRegistryBridge& bridge() {
    static ArrayRegistryBridge b;
    return b;
}
// Both calls must be bound, so that a slot taken from the registry can also be given back to it.
bool bridged() { return bool(bridge().reg) && bool(bridge().free); }
bool valid_slot(std::int64_t slot) { return slot >= 1 && slot <= kScratchSlots; }

}  // namespace

void bind_array_registry(const ArrayRegistryBridge& b) { bridge() = b; }
// Calling an empty std::function throws, hence the test.
std::string toolkit_module_identifier() { return bridge().module_identifier ? bridge().module_identifier() : std::string(); }

void reset_scratch_arrays() { scratch() = ScratchArrays{}; }

std::int32_t scratch_take(std::int64_t& slot) {
    ScratchArrays& s = scratch();
    if (bridged()) {
        std::int32_t got = 0;
        std::int32_t status = 0;
        bridge().reg(kOwner, kDescription, got, status);
        // A slot number outside 1..99 would index past the arrays, so it is refused like a failed
        // call.
        if (status != 0 || !valid_slot(got)) return -1;
        slot = got;
    } else {
        slot = 0;
        for (std::int64_t k = 1; k <= kScratchSlots; ++k) {
            if (!s.used[static_cast<std::size_t>(k)]) {
                slot = k;
                break;
            }
        }
        if (slot == 0) return -1;
    }
    s.used[static_cast<std::size_t>(slot)] = true;
    // One zero word replaces whatever an earlier holder of the slot left behind.
    s.words[static_cast<std::size_t>(slot)].assign(1, 0);
    return 0;
}

std::int32_t scratch_find(std::int64_t& slot) {
    ScratchArrays& s = scratch();
    if (bridge().find) {
        std::int32_t k = static_cast<std::int32_t>(valid_slot(slot) ? slot : 1);
        // Preset to not found, so a find that leaves the status alone is not taken for a hit.
        std::int32_t status = 1;
        bridge().find(kOwner, kDescription, k, status);
        if (status == 0 && valid_slot(k)) {
            slot = k;
            return 0;
        }
        return 1;
    }
    const std::int64_t start = valid_slot(slot) ? slot : 1;
    for (std::int64_t i = 0; i < kScratchSlots; ++i) {
        // The search wraps round and includes its starting slot: from 98 it visits 98, 99, 1, 2
        // and so on. To move on from a hit, pass the slot after it; 100 is out of range and starts
        // again at 1.
        const std::int64_t k = (start - 1 + i) % kScratchSlots + 1;
        if (s.used[static_cast<std::size_t>(k)]) {
            slot = k;
            return 0;
        }
    }
    return 1;
}

std::int32_t scratch_free(std::int64_t slot) {
    if (slot == -1) {
        // Slot -1 frees every slot; the single results are dropped and 0 is returned.
        for (std::int64_t k = 1; k <= kScratchSlots; ++k) scratch_free(k);
        return 0;
    }
    if (!valid_slot(slot)) return -1;
    ScratchArrays& s = scratch();
    // The status comes from the local record first; a bound registry may overwrite it.
    std::int32_t status = s.used[static_cast<std::size_t>(slot)] ? 0 : 1;
    if (bridged()) bridge().free(static_cast<std::int32_t>(slot), status);
    s.used[static_cast<std::size_t>(slot)] = false;
    s.words[static_cast<std::size_t>(slot)].clear();
    return status;
}

bool scratch_in_use(std::int64_t slot) {
    return valid_slot(slot) && scratch().used[static_cast<std::size_t>(slot)];
}

std::int64_t scratch_read(std::int64_t slot, std::int64_t position) {
    if (!scratch_in_use(slot) || position < 0) return 0;
    const auto& w = scratch().words[static_cast<std::size_t>(slot)];
    return static_cast<std::size_t>(position) < w.size() ? w[static_cast<std::size_t>(position)] : 0;
}

void scratch_write(std::int64_t slot, std::int64_t position, std::int64_t value) {
    if (!scratch_in_use(slot) || position < 0) return;
    auto& w = scratch().words[static_cast<std::size_t>(slot)];
    if (static_cast<std::size_t>(position) >= w.size()) {
        // At least doubling keeps repeated appends cheap: from 1 word, writing position 5 gives 6
        // words, and position 6 then gives 12. The added words are 0, so skipped positions read as
        // 0.
        w.resize(std::max<std::size_t>(static_cast<std::size_t>(position) + 1, w.size() * 2), 0);
    }
    w[static_cast<std::size_t>(position)] = value;
}

}  // namespace femdb
