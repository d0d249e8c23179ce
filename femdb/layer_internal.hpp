// femdb/layer_internal.hpp
//
// Helpers shared by the routines of the result-file interface: message lines on
// the file store's print unit, the trace level, names of data groups as
// eight-character texts, the scratch arrays of temporary pointer tables and the
// bridge to the interface-file toolkit's array registry.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "femdb/record_words.hpp"

namespace femdb {

// One line on the file store's print unit (none inside a QuietReads scope).
void print_line(std::string_view line);
// Iw edit of an integer.
std::string fi(std::int64_t value, int width);
// 1PEw.d edit of a real.
std::string fe(double value, int width, int decimals);
// " *** ERROR RETURN FROM <routine>, ERROR FLAG =" and the status (6 columns).
void error_return(std::string_view routine, std::int64_t status);
// The trace level given to SRES73 (the library's print switch).
std::int64_t trace_level();

// The name cut or blank-padded to 8 characters.
std::string name8(std::string_view name);
// Names compared as texts of unequal length, the shorter padded with blanks.
inline bool same_name(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (a.compare(0, b.size(), b) != 0) return false;
    for (std::size_t i = b.size(); i < a.size(); ++i) {
        if (a[i] != ' ') return false;
    }
    return true;
}
// The text without trailing blanks.
inline std::string_view trimmed(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

// Scratch arrays of temporary pointer tables, numbered 1..99 as the array
// registry's slots. Reads beyond the written part give 0; writes grow the array.
inline constexpr std::int64_t kScratchSlots = 99;
// Takes a slot through the array registry (owner "PTAB73", description "POINTER
// TABLE"). 0 and the slot, or -1 when all slots are taken.
std::int32_t scratch_take(std::int64_t& slot);
// Finds a used slot of another temporary pointer table, searching from slot on.
// 0 when found (slot set), 1 otherwise.
std::int32_t scratch_find(std::int64_t& slot);
// Frees the slot: 0 freed, 1 already free, -1 outside 1..99, -2 internal.
std::int32_t scratch_free(std::int64_t slot);
std::int64_t scratch_read(std::int64_t slot, std::int64_t position);
void scratch_write(std::int64_t slot, std::int64_t position, std::int64_t value);
bool scratch_in_use(std::int64_t slot);

// The interface-file toolkit's array registry, bound by the toolkit at start-up.
// Unbound, the layer keeps its own record of the 99 slots.
struct ArrayRegistryBridge {
    // BXFREG(owner, description, slot out, status out)
    std::function<void(std::string_view, std::string_view, std::int32_t&, std::int32_t&)> reg;
    // BXFFND(owner, description, slot in/out, status out)
    std::function<void(std::string_view, std::string_view, std::int32_t&, std::int32_t&)> find;
    // BXFFRE(slot, status out)
    std::function<void(std::int32_t, std::int32_t&)> free;
    // The toolkit's module identifier (the first text of BXFVER), for CLOS73.
    std::function<std::string()> module_identifier;
};
// The toolkit's module identifier; empty when the bridge is not bound.
std::string toolkit_module_identifier();
void bind_array_registry(const ArrayRegistryBridge& bridge);

// Sets the scratch arrays afresh (part of the layer's reset).
void reset_scratch_arrays();

}  // namespace femdb
