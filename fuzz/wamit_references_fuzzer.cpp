// fuzz/wamit_references_fuzzer.cpp
//
// The reading of a first-order WAMIT file into result references (RWRREF): the input
// is the file. It is read on a unit into a direct-access file of the tests' memory
// word store with the hydrodynamic data groups declared, as the WAMIT path of FILE
// READ reads it. Nothing may crash; the count stays within the capacity and the
// lists' bounds, a refusal answers -1, and every reference written can be read back
// with the values handed to the caller.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "femdb/result_files.hpp"
#include "filestore/dhs_parameters.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/hydro_scratch.hpp"
#include "platform/recio/record_io.hpp"
#include "response/transfer/hydro_records.hpp"
#include "response/transfer/result_references.hpp"

namespace {

constexpr std::int32_t kUnit = 36;
constexpr std::int32_t kCapacity = 3600;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    fuzz::drop_messages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clear_scratch();
    const auto path = fuzz::write_input("wamit.3", data, size);
    const fuzz::HydroScratch scratch;
    std::int32_t status = 0;

    platform::OpenSpec spec;
    spec.name = path.string();
    spec.status = platform::FileStatus::kOld;
    spec.action = platform::FileAction::kRead;
    if (platform::open_unit(kUnit, spec) != 0) std::abort();
    std::vector<response::ResultReference> references(kCapacity);
    std::int32_t count = -7;
    status = 99;
    RWRREF(kUnit, 0.005f, 0.001f, kCapacity, count, references, status);
    platform::close_unit(kUnit);

    if (status != 0 && status != -1) std::abort();
    if (count < 0 || count > kCapacity) std::abort();
    if (status == 0 && count == 0) std::abort();
    // Every reference made was written as its WDRESREF record.
    for (std::int32_t n = 1; n <= count; ++n) {
        const std::int32_t refs[1] = {n};
        response::HydroRecord rec;
        if (rec.read("WDRESREF", refs) != 0 || rec.size() != 10) std::abort();
        const response::ResultReference& r = references[static_cast<std::size_t>(n - 1)];
        const float direction = rec.real(7), frequency = rec.real(10);
        const bool same = (direction == r.direction || (std::isnan(direction) && std::isnan(r.direction))) &&
                          (frequency == r.frequency || (std::isnan(frequency) && std::isnan(r.frequency)));
        if (!same) std::abort();
    }
    return 0;
}
