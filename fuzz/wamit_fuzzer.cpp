// fuzz/wamit_fuzzer.cpp
//
// The WAMIT transfer: the input is a set of WAMIT output files, one text with a line
// "@@ EXTENSION" before each file (".GDF", ".1", ".2", ".3", ".4", ".5p", ".fpt",
// ".6", ".7x", ".7y", ".7z", ".8", ".9"; text before the first such line is the ".3"
// file). The files are read as FILE READ's WAMIT path reads them, into a direct-access
// file of the tests' memory word store with the hydrodynamic data groups declared:
// the geometry file, the result references of the first-order file, then the
// transfer driver. Nothing may crash; the statuses are those the routines may give,
// no unit stays open, and every record written has the length and the fixed words of
// its layout, its references within the result references.
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "femdb/record_reading.hpp"
#include "femdb/result_files.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/hydro_scratch.hpp"
#include "hydro/transfer_driver.hpp"
#include "hydro/wamit_lines.hpp"
#include "platform/recio/record_io.hpp"
#include "response/transfer/hydro_records.hpp"
#include "response/transfer/result_references.hpp"

namespace {

constexpr std::int32_t kCapacity = 3600;
constexpr std::array<std::int32_t, 3> kUnits = {36, 37, 38};
constexpr std::string_view kExtensions[] = {".GDF", ".1", ".2",  ".3",  ".4",  ".5p", ".fpt",
                                            ".6",   ".7x", ".7y", ".7z", ".8", ".9"};

// The files of the input by extension.
std::map<std::string, std::string> split(std::string_view text) {
    std::map<std::string, std::string> files;
    std::string current = ".3";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        bool marker = false;
        if (line.starts_with("@@ ")) {
            for (const std::string_view e : kExtensions)
                if (line.substr(3) == e) {
                    current = std::string(e);
                    marker = true;
                }
        }
        if (!marker) files[current].append(line).append("\n");
        at = end + 1;
    }
    return files;
}

// A record of the card with the reference values: its words, empty when absent.
std::vector<float> read(std::string_view card, std::vector<std::int32_t> refs) {
    std::vector<femdb::Word32> buffer(64, 0);
    std::int32_t nw = 0, status = 0;
    GRES73(card, nw, refs, static_cast<std::int32_t>(refs.size()), buffer, 64, status);
    if (status < 0) std::abort();
    if (status != 0) return {};
    std::vector<float> w;
    for (std::int32_t k = 0; k < nw && k < 64; ++k) w.push_back(femdb::real_of(buffer[static_cast<std::size_t>(k)]));
    return w;
}

// Checks every record of a data group of two reference values: its length and the
// words that repeat its reference values; the second reference value a result
// reference (first: the body or the condition) or, for WFLUIDKN, the first.
void check_group(std::string_view card, std::size_t length, std::int32_t count) {
    const response::GroupSize size = response::group_size(card);
    if (response::is_absent(size.status) || size.records == 0) return;
    if (size.status != 0) std::abort();
    std::int64_t reads = 0;
    for (std::int32_t a = 1; a <= size.highest[0]; ++a) {
        for (std::int32_t b = 1; b <= size.highest[1] && reads < 20000; ++b, ++reads) {
            const std::vector<float> w = read(card, {a, b});
            if (w.empty()) continue;
            if (w.size() != length || w[0] != static_cast<float>(length)) std::abort();
            if (w[1] != static_cast<float>(a) || w[2] != static_cast<float>(b)) std::abort();
            const std::int32_t reference = card == "WFLUIDKN" ? a : b;
            if (reference < 1 || reference > count) std::abort();
        }
    }
}

void check_records(std::int32_t count) {
    check_group("W1EXFORC", 16, count);
    check_group("W1MOTION", 16, count);
    check_group("W2HDRIFT", 6, count);
    check_group("W2MDRIFT", 9, count);
    check_group("WFLUIDKN", 12, count);
    // The matrices: numbered from 1 without a gap, added mass odd and damping even.
    const response::GroupSize size = response::group_size("W1MATRIX");
    if (size.status == 0) {
        for (std::int32_t n = 1; n <= size.highest[0] && n <= 20000; ++n) {
            const std::vector<float> w = read("W1MATRIX", {n});
            if (w.size() != 42 || w[0] != 42.0f || w[1] != static_cast<float>(n)) std::abort();
            if (w[5] != (n % 2 == 1 ? 12.0f : 21.0f)) std::abort();
            if (w[2] < 1 || w[2] > 50 || w[3] < 1 || w[3] > 50 || w[4] < 1 || w[4] > count) std::abort();
        }
    }
    const response::GroupSize points = response::group_size("WFKPOINT");
    if (points.status == 0) {
        for (std::int32_t k = 1; k <= points.highest[0] && k <= 20000; ++k) {
            const std::vector<float> w = read("WFKPOINT", {k});
            if (!w.empty() && (w.size() != 5 || w[0] != 5.0f || w[1] != static_cast<float>(k))) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    fuzz::drop_messages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clear_scratch();
    const std::map<std::string, std::string> files = split(fuzz::as_text(data, size));
    for (const auto& [extension, text] : files)
        fuzz::write_input("w" + extension, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const std::string prefix = fuzz::scratch().string() + "/";

    const fuzz::HydroScratch scratch;
    std::int32_t status = 0;

    float length = 1.0f, gravity = 9.81f, wamit_length = 1.0f;
    {
        hydro::InputFile gdf(kUnits[0], prefix, "w", ".GDF");
        if (gdf.open()) {
            const hydro::Geometry g = hydro::read_geometry(kUnits[0]);
            // A refused geometry file ends the transfer before anything is written.
            if (!g.usable()) return 0;
            length = static_cast<float>(g.length);
            gravity = static_cast<float>(g.gravity);
            if (!std::isnormal(length) || !std::isnormal(gravity) || !(length > 0.0f) || !(gravity > 0.0f))
                std::abort();
            wamit_length = length;
        }
    }
    std::vector<response::ResultReference> references(kCapacity);
    std::int32_t count = 0;
    std::string_view excitation = " ";
    bool found = false;
    for (const std::string_view e : {".3", ".2", ".4"}) {
        hydro::InputFile first(kUnits[0], prefix, "w", e);
        if (!first.open()) continue;
        found = true;
        if (e != ".4") excitation = e;
        status = 99;
        RWRREF(kUnits[0], 0.005f, 0.001f, kCapacity, count, references, status);
        if (status != 0 && status != -1) std::abort();
        if (count < 0 || count > kCapacity) std::abort();
        break;
    }
    if (found && status == 0) {
        hydro::TransferFiles in_files;
        in_files.prefix = prefix;
        in_files.name = "w";
        in_files.units = kUnits;
        in_files.excitation = excitation;
        in_files.match = {std::span<const response::ResultReference>(references).first(static_cast<std::size_t>(count)),
                          0.005f, 0.001f};
        in_files.density = 1025.0f;
        in_files.gravity = gravity;
        in_files.length = length;
        in_files.wamit_length = wamit_length;
        hydro::TransferCounts counts;
        status = 99;
        RWTRAN(in_files, counts, status);
        if (status != 0 && status != -10) std::abort();
        if (counts.bodies < 0 || counts.bodies > 50 || counts.failed_steps < 0 || counts.failed_steps > 8) std::abort();
        check_records(count);
    }
    for (const std::int32_t u : kUnits)
        if (platform::unit_is_open(u)) std::abort();
    return 0;
}
