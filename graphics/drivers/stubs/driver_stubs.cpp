// graphics/drivers/stubs/driver_stubs.cpp
//
// The stub table, one entry routine per code, and DRVNIL.
#include "graphics/drivers/stubs/driver_stubs.hpp"

#include <array>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/package_state.hpp"

namespace {

// A stub: its code and the device types it serves (-1 ends the list).
struct DriverStub {
    std::string_view code;
    // Unused places stay -1, so a stub can serve at most five types. The table is built at compile
    // time, so a sixth type in a row would not compile.
    std::array<std::int32_t, 5> types{-1, -1, -1, -1, -1};
    constexpr DriverStub(std::string_view c, std::initializer_list<std::int32_t> t) : code(c) {
        std::size_t i = 0;
        for (std::int32_t type : t) types[i++] = type;
    }
};

constexpr std::array<DriverStub, 41> kDriverStubs = {{
    {"SNAP", {2}},         {"META", {3}},     {"HP20", {5}},      {"TX63", {10}},     {"HP21", {11}},
    {"TX62", {12}},        {"KING", {14}},    {"VERS", {15}},     {"PRIN", {16}},     {"CC81", {19, 86}},
    {"TX14", {20, 21}},    {"TX44", {22}},    {"APOL", {33}},     {"C600", {40}},     {"ALTK", {41}},
    {"HP48", {51}},        {"RAMT", {52}},    {"TX27", {53}},     {"TX25", {54}},     {"TD22", {55}},
    {"REGI", {57, 64, 74}}, {"TX42", {58}},   {"TX43", {59}},     {"IRGW", {61}},     {"TX05", {62}},
    {"TDGO", {63}},        {"WW32", {65, 66}}, {"TX29", {67}},    {"TPAZ", {68, 70}}, {"WWGM", {69}},
    {"RUBY", {71}},        {"CPCI", {81}},    {"CNA2", {82}},     {"TA10", {84}},     {"VCOL", {85}},
    {"LASR", {87}},        {"CCOL", {88}},    {"TX45", {89}},     {"GTEC", {92}},     {"NDLA", {91}},
    {"ZGPM", {94}},
}};

constexpr std::string_view kNotLoaded = "-Driver not impl. or at least not loaded";
constexpr std::int32_t kStubStatus = 133;  // error 13, severity 3
constexpr std::int32_t kStubOrderError = 134;  // error 13, severity 4

// The entry routine of stub I.
template <std::size_t I>
void stub_routine(std::int32_t& kind) {
    // The entry differs from its neighbours only in I, which picks its code. The entry signature
    // has no room for the code, so each stub needs a function of its own.
    DRVNIL(kind, kDriverStubs[I].code, 4);
}

template <std::size_t... I>
constexpr std::array<ZelgDriverEntry, sizeof...(I)> make_entries(std::index_sequence<I...>) {
    return {&stub_routine<I>...};
}
constexpr auto kStubEntries = make_entries(std::make_index_sequence<kDriverStubs.size()>{});

// Index of the stub of a type, -1 when none.
int stub_index(std::int32_t type) {
    // -1 is the filler of the type lists: without this test, type -1 would match the second place
    // of the first row and give index 0.
    if (type < 0) return -1;
    for (std::size_t i = 0; i < kDriverStubs.size(); ++i)
        for (std::int32_t t : kDriverStubs[i].types)
            if (t == type) return static_cast<int>(i);
    return -1;
}

}  // namespace

void DRVNIL(std::int32_t& kind, std::string_view code, std::int32_t length) {
    ZelgPackageState& s = graphics::zelg_state();
    if (kind == 1) {
        // A negative length counts as 0, as it would otherwise become a huge unsigned one. A
        // length past the end of the code is cut by substr. Code SNAP with length 4 gives
        // "SNAP-Driver not impl. or at least not loaded".
        std::string line(code.substr(0, static_cast<std::size_t>(std::max(length, 0))));
        line.append(kNotLoaded);
        G1WLIN(line, s.currentType);
        s.controlData(1) = kStubStatus;
    } else if (kind == 2 && s.orderWord() == 0) {
        // This case is tested before the general kind 2 below, so that asking whether the device
        // is present raises no error.
        s.orderWord() = -1;
    } else if (kind == 2) {
        s.controlData(1) = kStubStatus;
        G1ERRS(kStubOrderError, s.currentType);
    } else {
        s.controlData(1) = kStubStatus;
    }
}

namespace graphics {

ZelgDriverEntry stub_entry(std::int32_t type) {
    const int i = stub_index(type);
    // Types without a stub give null, so a caller must test the result before calling it.
    return i < 0 ? nullptr : kStubEntries[static_cast<std::size_t>(i)];
}

std::string_view stub_code(std::int32_t type) {
    const int i = stub_index(type);
    return i < 0 ? std::string_view() : kDriverStubs[static_cast<std::size_t>(i)].code;
}

}  // namespace graphics
