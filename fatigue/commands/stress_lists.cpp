// fatigue/commands/stress_lists.cpp
//
// TVFTXT and TVCLSP: the stress component names and the stress-point numbers of the
// stress-transfer-function display's dialog.
#include "fatigue/commands/stress_lists.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "fatigue/model/run_state.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {
namespace {

// Set 1: the thin shells 24 and 25 in their local system.
constexpr std::array<std::string_view, 15> kSetOne{"Sp1",   "Sp2",   "Sp3",   "Seq",    "SxxRe",
                                                   "SxxIm", "SyyRe", "SyyIm", "SxyRe",  "SxyIm",
                                                   "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSxy"};
// Set 2: the thick shells 26 and 28, with the transverse shear.
constexpr std::array<std::string_view, 21> kSetTwo{
    "Sp1",   "Sp2",   "Sp3",   "Seq",   "SxxRe",  "SxxIm",  "SyyRe",  "SyyIm",  "SxyRe",  "SxyIm", "SzxRe",
    "SzxIm", "SyzRe", "SyzIm", "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSxy", "PhaSzx", "PhaSyz"};
// Set 3: every component, for hot spots, the global system and the other types.
constexpr std::array<std::string_view, 24> kSetThree{
    "Sp1",   "Sp2",   "Sp3",   "Seq",   "SxxRe", "SxxIm",  "SyyRe",  "SyyIm",  "SzzRe",  "SzzIm",  "SxyRe",  "SxyIm",
    "SzxRe", "SzxIm", "SyzRe", "SyzIm", "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSzz", "PhaSxy", "PhaSzx", "PhaSyz"};

// The name set the display calls for; the one chosen last while no element type is
// known (0 before any choice).
std::int32_t name_set(const fatigue::StressTransferDisplayState& d) {
    // The order of the tests decides the result. A hot spot takes set 3 whatever element type is
    // left in the state, and an unknown type (0) is met before the reference system, so a global
    // display with no element keeps the earlier set instead of moving to 3.
    if (d.object_kind == 2) return 3;
    if (d.element_type == 0) return d.name_set;
    if (d.reference == 1) return 3;
    if (d.element_type == 24 || d.element_type == 25) return 1;
    if (d.element_type == 26 || d.element_type == 28) return 2;
    return 3;
}

void tell_cut(std::initializer_list<std::string_view> lines, std::int32_t count, std::string_view unit) {
    MSGPUT(" ");
    MSGUSE(1);
    for (const std::string_view l : lines) MSGPUT(l);
    MSGADD(1, std::to_string(count));
    MSGADD(1, unit);
    MSGUSE(0);
}

}  // namespace

// The spans point into the constant arrays above, which live as long as the program, so a caller
// may keep them and frees nothing.
std::span<const std::string_view> stress_component_names(std::int32_t set) {
    switch (set) {
        case 1: return kSetOne;
        case 2: return kSetTwo;
        case 3: return kSetThree;
        default: return {};
    }
}

}  // namespace fatigue_commands

void TVFTXT(std::string_view KIND, std::int32_t TEXT_LENGTH, std::int32_t CAPACITY, std::int32_t& COUNT,
            std::span<std::string> NAMES, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    // Another kind returns with STATUS 0 but leaves COUNT and NAMES as the caller had them.
    if (KIND.substr(0, 3) != "Str") return;
    const auto length = static_cast<std::size_t>(std::max(TEXT_LENGTH, 0));
    // A negative CAPACITY or TEXT_LENGTH is raised to 0 before the cast, since as an unsigned size
    // it would become huge. The smaller of CAPACITY and the span's size bounds the writes below.
    const std::size_t room = std::min(NAMES.size(), static_cast<std::size_t>(std::max(CAPACITY, 0)));
    // The slots are blanked before the set is known, so those past the last name, or all of them
    // when there is no set, hold blanks and no old names.
    for (std::size_t k = 0; k < room; ++k) NAMES[k].assign(length, ' ');
    COUNT = 0;
    auto& display = fatigue::run_state().stress_display;
    const std::int32_t set = name_set(display);
    // Kept for the next call, which falls back on it when the element type is 0.
    display.name_set = set;
    const std::span<const std::string_view> names = stress_component_names(set);
    if (names.empty()) return;
    const std::size_t written = std::min(names.size(), room);
    std::int32_t characters = 0;
    for (std::size_t k = 0; k < written; ++k) {
        const std::string_view name = names[k];
        // Characters are counted for the names written, not for those dropped whole. With a length
        // of 5, "PhaSp1" is stored as "PhaSp" and adds 1.
        if (name.size() > length) characters += static_cast<std::int32_t>(name.size() - length);
        NAMES[k].replace(0, std::min(name.size(), length), name.substr(0, std::min(name.size(), length)));
    }
    COUNT = static_cast<std::int32_t>(written);
    const auto values = static_cast<std::int32_t>(names.size() - written);
    if (values > 0)
        tell_cut({"Message from subroutine TVFTXT. Text vector too", "small to take all fill-in values of",
                  "stress component names."},
                 values, "values ignored.");
    if (characters > 0)
        tell_cut({"Message from subroutine TVFTXT. Character", "length of text vector too small to take",
                  "whole length of", "stress component names."},
                 characters, "characters ignored.");
    // The sum does not tell the two cuts apart. Set 1 with CAPACITY 12 and TEXT_LENGTH 5 drops 3
    // of its 15 names and one character each of "PhaSp1" and "PhaSeq", so STATUS is 3 + 2 = 5.
    STATUS = values + characters;
}

void TVCLSP(std::int32_t& STATUS) {
    STATUS = 0;
    // An element with 12 points is listed as 1 to 10; a count of 0 or less clears the item below.
    const std::int32_t points = std::min(fatigue::run_state().stress_display.stress_points, 10);
    std::int32_t st = 0;
    if (points < 1) {
        XSPTVL("ElStrPnt", st);
        return;
    }
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(points));
    for (std::int32_t k = 0; k < points; ++k) numbers[static_cast<std::size_t>(k)] = k + 1;
    std::int32_t nout = 0;
    XSPIVC("ElStrPnt", numbers, points, nout, st);
}
